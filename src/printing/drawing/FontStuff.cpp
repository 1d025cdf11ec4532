/*
 * Converts fonts between point sizes, Windows-style descriptions and the metric units of a page.
 * For drawing, AssignPrintFont leads through AssignFontForMapping, which substitutes the family,
 * and SetMetricFontHeight, which replaces the point size by a height from MetricFontHeight.
 */
#include "FontStuff.h"

#include "FontSubstitution.h"

#include <QPainter>

#include <cmath>

TLogFont FontToLogFont(const QFont &font)
{
    TLogFont log;
    // QFont reports -1 for the size unit it was not set in, so the pixel size is tried first.
    log.Height = font.pixelSize() > 0 ? -font.pixelSize() : -font.pointSize();
    log.Weight = font.bold() ? 700 : 400;
    log.Italic = font.italic();
    log.Underline = font.underline();
    log.StrikeOut = font.strikeOut();
    log.Pitch = font.fixedPitch() ? FixedPitch : VariablePitch;
    log.FaceName = font.family().compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("MS Sans Serif")
        : font.family();
    return log;
}

TLogFont CreateRotatedFont(const QFont &font, int angle)
{
    TLogFont log = FontToLogFont(font);
    log.Escapement = angle;
    log.Orientation = angle;
    return log;
}

QFont NewFont(const QString &name, int size, int style)
{
    TFont font;
    font.Name = name;
    font.Size = size;
    font.Style = style;
    QFont result = font.ToQFont();
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

int MetricFontHeight(int points, int mode)
{
    switch (mode) {
    case 2:
        // An inch has 72 points or 254 tenths of a millimetre: 10 points give 35.28, so -35; mode
        // 3 gives 352.78, so -353.
        return -int(std::abs(std::nearbyint(points * 254.0 / 72)));
    case 3:
        return -int(std::abs(std::nearbyint(points * 2540.0 / 72)));
    default:
        return 0;
    }
}

void SetMetricFontHeight(QFont &font, int mode)
{
    // Must be read before setPixelSize, after which pointSize is -1. That also makes a second call
    // on the same font return early.
    const int points = font.pointSize();
    const int height = MetricFontHeight(points, mode);
    if (height == 0 || points <= 0)
        return;
    font.setPixelSize(-height);
    // Unhinted, so that a preview and the printed page measure alike.
    font.setHintingPreference(QFont::PreferNoHinting);
}

void AssignFontForMapping(QPainter &painter, const QFont &font, int mode)
{
    // Works on a copy, so the caller's font keeps its family and point size.
    QFont copy = font;
    copy.setFamily(SubstituteFontFamily(font.family()));
    SetMetricFontHeight(copy, mode);
    painter.setFont(copy);
}

void AssignPrintFont(QPainter &painter, const QFont &font)
{
    AssignFontForMapping(painter, font, 3);
}

int EffectiveTextAngle(const QPainter &painter, int angle)
{
    const QTransform &t = painter.worldTransform();
    // Both scales negative mean a half turn: 900 becomes 2700, and 2700 wraps round to 900. A
    // single negative scale leaves the angle as it is.
    if (t.m11() < 0 && t.m22() < 0)
        return (angle + 1800) % 3600;
    return angle;
}
