// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramSystem.h"

#include <QString>

// The program's messages are written in English where they are said and looked up in the
// catalogue of the user's language (translations/tyvorel_<language>.ts, embedded in this
// library). Qt's own tr() reaches a catalogue only through the application object, but the
// command line is answered, and a start without a display is told, before one exists; so the
// catalogue is held here and asked directly. lupdate reads Translated as QCoreApplication's
// translate and TYVOREL_TR_FUNCTIONS as Q_DECLARE_TR_FUNCTIONS.

// Loads the catalogue of language, or none: English needs none. Done once at the start, before
// any message is looked up (a test may switch between its cases); false where the catalogue
// cannot be loaded, memory having run out too, and the messages stay English.
bool UseMessageLanguage(TLanguage language) noexcept;

// sourceText (UTF-8) as the catalogue says it in context, or as written where it has no
// translation. With a count n, "%n" stands for it, and the catalogue holds a form for each of the
// language's plural forms ("1 řádek", "2 řádky", "5 řádků"); the English text is written as
// "%n line(s)", which reads "1 line" and "2 lines" where no catalogue is loaded.
QString Translated(const char *context, const char *sourceText, const char *disambiguation = nullptr, int n = -1);

// The title of every box: the program file's name without its folder, cut at its
// first ".", every character after the first in lower case. Nothing ever sets another.
QString ApplicationTitle(const QString &programFile);
QString ApplicationTitle();

// An error's text as the error box and --check show it: one "." after a message whose last
// character sorts above it, none after ". ,)".
QString ErrorBoxText(const QString &message);

// Gives a class a static tr() that looks its texts up in context.
#define TYVOREL_TR_FUNCTIONS(context)                                                                                  \
public:                                                                                                                \
    static QString tr(const char *sourceText, const char *disambiguation = nullptr, int n = -1)                        \
    {                                                                                                                  \
        return Translated(#context, sourceText, disambiguation, n);                                                    \
    }                                                                                                                  \
                                                                                                                       \
private:
