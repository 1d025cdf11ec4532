#pragma once

#include "ColorText.h"
#include "SystemColors.h"
#include "TColor.h"

#include <QColor>
#include <QString>

#include <array>

// The program's vocabulary of colours: 144 named colours with German names,
// blending, luminance, and the conversions between colours, red-green-blue
// bytes and hue-saturation-value triples on 0..255 scales.

inline constexpr TColor clTransparent = 0x10FFFFFF;

// A system colour: the high byte set, the index (the Windows numbering) in
// the low byte; the names (clBtnFace and the like) are in SystemColors.h.
inline constexpr TColor MakeSystemColor(int index)
{
    return SystemColor(index);
}

struct TNamedColor
{
    const char *Name; // UTF-8
    TColor Color;
};

inline constexpr int NamedColorGridColumns = 13;
inline constexpr int NamedColorGridRows = 11;
inline constexpr int NamedColorCount = 144;

// All named colours: the grid row by row, then "Mattes Grau", which has a
// name but no cell.
const std::array<TNamedColor, NamedColorCount> &NamedColors();
// The colour in the colour dialog's grid (column 0..12, row 0..10).
TColor NamedGridColor(int column, int row);
QString NamedColorName(int index);

// A plain colour for any colour: a system colour becomes the colour of its
// palette role in the application's palette; every other value is returned
// as it is.
TColor ColorToRGB(TColor color);
// The colour to draw with: system colours through the palette; the none and
// the transparent value are fully transparent; alpha 0..255.
QColor ColorToQColor(TColor color, int alpha = 255);
TColor QColorToColor(const QColor &color);

// "(keine)", "Automatisch", the name of the colour, or "<Ohne Namen>".
QString ColorToName(TColor color);
TColor BlendColors(TColor color1, TColor color2, int percent);
// 0..255; at 128 or more a colour counts as light.
quint8 ColorLuminance(TColor color);
void ColorToRGBBytes(TColor color, quint8 &r, quint8 &g, quint8 &b);
inline constexpr TColor RGBToColor(quint8 r, quint8 g, quint8 b)
{
    return TColor(r) + TColor(g) * 256 + TColor(b) * 65536;
}
void RGBToHSV(quint8 r, quint8 g, quint8 b, qint16 &h, qint16 &s, qint16 &v);
void HSVToRGB(qint16 h, qint16 s, qint16 v, quint8 &r, quint8 &g, quint8 &b);
TColor HSVToColor(qint16 h, qint16 s, qint16 v);

// Rounding as the stored values were made: to the nearest integer, halves
// to the even neighbour.
int RoundHalfEven(double value);
