#include "Application.h"

#include <QApplication>

// The window's test classes, each in its own file, run in one application.
int RunFormTests(int argc, char *argv[]);
int RunKeyboardTests(int argc, char *argv[]);
int RunBadFileTests(int argc, char *argv[]);
int RunDecorationTests(int argc, char *argv[]);
int RunIconTests(int argc, char *argv[]);

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SetUpApplication();
    int failed = 0;
    for (auto run : {RunFormTests, RunKeyboardTests, RunBadFileTests, RunDecorationTests, RunIconTests})
        failed += run(argc, argv);
    return failed == 0 ? 0 : 1;
}
