// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Application.h"

#include <QApplication>
#include <QtTest>

// A run meant for twice the size that silently ran at the normal size would prove nothing.
inline void RequireExpectedScale(const QApplication &application)
{
    const QByteArray expected = qgetenv("TYVOREL_EXPECTED_DPR");
    if (!expected.isEmpty() && !qFuzzyCompare(application.devicePixelRatio(), expected.toDouble()))
        qFatal("device-pixel ratio %g, expected %s", application.devicePixelRatio(), expected.constData());
}

// Each window test class is its own program, so a crash in one hides nothing of the
// others. The application is set up as the program sets it up: style, font and icon.
#define WINDOW_TEST_MAIN(TestClass)                                                                                    \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication application(argc, argv);                                                                          \
        SetUpApplication();                                                                                            \
        RequireExpectedScale(application);                                                                             \
        TestClass tests;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tests, argc, argv);                                                                       \
    }
