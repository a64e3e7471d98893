// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QStringView>

// The form as the designer stored it: what every control has before FormCreate
// runs, and what stays visible when construction stops early.
namespace StoredForm {

inline constexpr QSize ClientSize{990, 806};
inline constexpr QStringView Title = u"Form1";
inline constexpr QStringView FontFamily = u"Tahoma";
inline constexpr int FontPixelSize = 11;

inline constexpr QRect GroupBox1{72, 16, 121, 545};
inline constexpr QRect GroupBox2{342, 16, 121, 545};
inline constexpr QRect GroupBox3{199, 16, 137, 545};

// Row controls are placed by FormCreate before any file is read; only row 1's input
// field and answer box carry a left of their own, which the other rows copy.
inline constexpr QSize EditSize{105, 21};
inline constexpr QSize AnswerBoxSize{121, 21};
inline constexpr int RowOneLeft = 8;
inline constexpr QStringView InputFieldText = u"Edit1";
inline constexpr QStringView OutputFieldText = u"Edit25";
inline constexpr QStringView AnswerBoxText = u"ComboBox1";

inline constexpr QPoint Label4{904, 648};
inline constexpr QRect Memo1{640, 40, 161, 377};
inline constexpr QRect Memo2{400, 416, 385, 105};
inline constexpr QStringView Memo2Text = u"Memo2";
inline constexpr QRect Button1{653, 526, 133, 25};
inline constexpr QRect Button2{400, 526, 133, 25};
inline constexpr QStringView Button1Hint = u"Vygeneruje nové zadání testu";
inline constexpr QStringView Button2Hint = u"Provede kontrolu správnosti nastavených voleb";

inline constexpr int Timer1Interval = 1000; // the form gives Timer1 none: the timer's default
inline constexpr int Timer2Interval = 100;

} // namespace StoredForm
