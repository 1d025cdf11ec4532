#pragma once

#include "TColor.h"

#include <QString>

// The colour texts of the settings files: the names of the standard and
// system colours ("clRed", "clBtnFace", "clNone") and, for any other
// colour, "$" followed by eight hexadecimal digits, as the forms' colour
// conversion wrote them.

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// "clRed" and the like for a named colour, else "$" and eight upper-case
// hexadecimal digits ("$00C0FFEE", "$FF00001E").
QString ColorToString(TColor color);
// The colour of a colour name, compared without regard to case.
bool IdentToColor(const QString &ident, TColor &color);
// A colour name or a number (decimal, or hexadecimal after "$" or "0x");
// any other text gives the default.
TColor StringToColor(const QString &text, TColor defaultColor);
