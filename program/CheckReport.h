// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "CommandLine.h"
#include "FileCheck.h"

#include <QString>

// Vets the drill's three files in the current directory and reports them as the drill will
// use them: the answer key pair by pair, what was read how, and every problem by file and
// line, in the language of messages. folderShown names the folder in the report's first line.
TCommandLineAnswer CheckDataFiles(const QString &folderShown);

// One problem of a checked file as the report states it, with its file and line.
QString DescribeProblem(const TFileCheck &check, const TFileProblem &problem);
