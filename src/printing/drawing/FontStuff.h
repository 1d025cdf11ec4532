#pragma once

#include "TFont.h"

#include <QFont>
#include <QString>

class QPainter;

// Fonts for the metric units of printed pages and previews. Sizes stay in
// points where the page is unscaled (device pixels); on a scaled page a
// font is given its em height in logical units (QFont::setPixelSize), never
// a point size that the scale would distort.

// What a Windows font description held: the em height (negative), weight,
// style, quality and pitch, the face; rotation as escapement in tenths of a
// degree.
struct TLogFont
{
    int Height = 0;
    int Width = 0;
    int Escapement = 0;
    int Orientation = 0;
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Quality = 2; // proof quality
    int Pitch = 0; // 0 default, 1 fixed, 2 variable
    QString FaceName;
};

inline constexpr int DefaultPitch = 0;
inline constexpr int FixedPitch = 1;
inline constexpr int VariablePitch = 2;

// "Default" (any case) becomes "MS Sans Serif".
TLogFont FontToLogFont(const QFont &font);
// The description of a font turned by angle tenths of a degree.
TLogFont CreateRotatedFont(const QFont &font, int angle);
QFont NewFont(const QString &name, int size, int style);

// The em height in logical units of a point size: mode 2 (0.1 mm)
// -|size * 254 / 72|, mode 3 (0.01 mm) -|size * 2540 / 72|, rounded halves
// to even; 0 for any other mode (the font keeps its point size).
int MetricFontHeight(int points, int mode);
// Gives the font its metric height for modes 2 and 3; other modes leave it.
void SetMetricFontHeight(QFont &font, int mode);
// The painter's font becomes the font, made metric for the mode.
void AssignFontForMapping(QPainter &painter, const QFont &font, int mode);
// Mode 3: the 0.01 mm pages of the print window and the layout dialog.
void AssignPrintFont(QPainter &painter, const QFont &font);

// The angle a turned text is drawn at: a page turned by 180 degrees through
// its mapping (both scales negative) turns the text with it.
int EffectiveTextAngle(const QPainter &painter, int angle);
