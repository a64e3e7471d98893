// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

// The item-list rule's walk, the one place that says where a line ends: CR LF, LF and CR each
// end a line (LF CR ends a line and an empty line), a final break adds no line, and the first
// NUL ends the text. The units are a text's UTF-16 units or a file's raw bytes or units: line
// breaks and NUL are single units in every encoding read here and never inside a sequence, so
// both split into the same lines.
//
// Calls line(start, length) for each line in order and returns where the text ends: the
// first NUL's place, or size.
template <typename Unit, typename Line>
qsizetype ForEachLine(const Unit *units, qsizetype size, Line &&line)
{
    qsizetype position = 0;
    while (position < size && units[position] != 0) {
        const qsizetype start = position;
        while (position < size && units[position] != '\r' && units[position] != '\n' && units[position] != 0)
            ++position;
        line(start, position - start);
        if (position < size && units[position] == '\r')
            ++position;
        if (position < size && units[position] == '\n')
            ++position;
    }
    return position;
}
