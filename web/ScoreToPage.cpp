// SPDX-License-Identifier: GPL-3.0-or-later
// Hands the result of every check to the page, which passes it on to a learning management
// system when one launched the drill (tyvorel-lms.js). Linked only into the browser build.
#include "TForm1.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <emscripten/val.h>

#include <chrono>
#include <string>

namespace {

// The page's function that takes a check's result; a page without it takes nothing.
constexpr char PageFunction[] = "tyvorelCheckGraded";

void HandToPage(const TCheckGrades &grades)
{
    using emscripten::val;
    const val take = val::global(PageFunction);
    if (take.typeOf().as<std::string>() != "function")
        return;
    val rows = val::array();
    for (const TCheckGrades::TRow &row : grades.Rows) {
        val graded = val::object();
        graded.set("pair", row.PairIndex);
        graded.set("chosen", row.ChosenIndex);
        graded.set("right", row.Right);
        rows.call<void>("push", graded);
    }
    val result = val::object();
    result.set("rows", rows);
    result.set("percent", grades.Percent);
    result.set("firstOfDeal", grades.FirstOfDeal);
    take(result);
}

// The form comes after the application object, and a box shown at start (a missing data file)
// can run events before it is there: the connection waits for it.
void ConnectOnceTheFormIsThere()
{
    using namespace std::chrono_literals;
    if (Form1)
        QObject::connect(Form1, &TForm1::CheckGraded, Form1, &HandToPage);
    else
        QTimer::singleShot(50ms, QCoreApplication::instance(), &ConnectOnceTheFormIsThere);
}

void ConnectAtStart()
{
    QTimer::singleShot(0, QCoreApplication::instance(), &ConnectOnceTheFormIsThere);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ConnectAtStart)
