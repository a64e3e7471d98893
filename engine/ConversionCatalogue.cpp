// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConversionCatalogue.h"

// A constant table: complete before the first deal and never changed afterwards.
const std::array<TConversionPair, RowCount> ConversionPairs = {{
    {u"celé číslo", u"desetinné číslo"},
    {u"desetinné číslo", u"celé číslo"},
    {u"celé číslo", u"znakový řetězec"},
    {u"desetinné číslo", u"znakový řetězec"},
    {u"desetinné číslo", u"form. znak. řetězec"},
    {u"měna", u"znakový řetězec"},
    {u"měna", u"form. znakový řetězec"},
    {u"datum", u"znakový řetězec"},
    {u"čas", u"znakový řetězec"},
    {u"datum a čas", u"znakový řetězec"},
    {u"znakový řetězec", u"celé číslo"},
    {u"znakový řetězec", u"desetinné číslo"},
    {u"znakový řetězec", u"měna"},
    {u"znakový řetězec", u"datum"},
    {u"znakový řetězec", u"čas"},
    {u"znakový řetězec", u"datum a čas"},
    {u"znak", u"hodnota ASCII"},
    {u"hodnota ASCII", u"znak"},
    {u"číslo", u"řetězec (procedura)"},
    {u"řetězec", u"číslo s ošetřením"},
    {u"celé číslo", u"číslo hexadecimálně"},
    {u"stupně", u"radiány"},
}};
