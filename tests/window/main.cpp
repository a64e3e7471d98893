// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include <QApplication>
#include <QMetaObject>
#include <QtTest>

#include <memory>

// The window's test classes, each in its own file, run in one application.
std::unique_ptr<QObject> CreateFormTests();
std::unique_ptr<QObject> CreateKeyboardTests();
std::unique_ptr<QObject> CreateBadFileTests();
std::unique_ptr<QObject> CreateDecorationTests();
std::unique_ptr<QObject> CreateIconTests();

namespace {

bool HasTestFunction(const QObject &tests, const QString &argument)
{
    // A function may be named with a data tag: "geometry:row 1 input".
    const QString function = argument.section(QLatin1Char(':'), 0, 0);
    return tests.metaObject()->indexOfMethod(QString(function + QStringLiteral("()")).toLatin1()) >= 0;
}

} // namespace

// Test functions named on the command line go to the classes that have them, and a
// class with none of them is skipped; options go to every class.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SetUpApplication();

    std::vector<std::unique_ptr<QObject>> classes;
    for (auto create : {CreateFormTests, CreateKeyboardTests, CreateBadFileTests, CreateDecorationTests, CreateIconTests})
        classes.push_back(create());
    const QStringList arguments = application.arguments();
    const auto namesAFunction = [&classes](const QString &argument) {
        for (const auto &tests : classes)
            if (HasTestFunction(*tests, argument))
                return true;
        return false;
    };

    int failed = 0;
    for (const auto &tests : classes) {
        QStringList own{arguments.first()};
        bool functionsNamed = false;
        bool ownFunctionNamed = false;
        for (const QString &argument : arguments.mid(1)) {
            if (!argument.startsWith(QLatin1Char('-')) && namesAFunction(argument)) {
                functionsNamed = true;
                if (!HasTestFunction(*tests, argument))
                    continue;
                ownFunctionNamed = true;
            }
            own << argument;
        }
        if (functionsNamed && !ownFunctionNamed)
            continue;
        failed += QTest::qExec(tests.get(), own) != 0;
    }
    return failed == 0 ? 0 : 1;
}
