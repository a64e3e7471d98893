// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// By the byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE); with no mark as Windows-1250.
// After a mark, each ill-formed sequence becomes one U+FFFD (a maximal subpart of bad UTF-8,
// a surrogate without its partner) and the rest is decoded as it stands.
QString DecodeText(QByteArrayView bytes);

// The item-list rule: CR LF, LF and CR each end a line; LF CR ends a line and an empty line;
// a final break adds no line; the first NUL ends the text.
QStringList SplitLines(QStringView text);

// The memo rule: the text is cut at the first NUL, then every CR LF, lone CR and lone LF becomes CR LF.
QString NormaliseLineBreaks(QStringView text);
