#pragma once

#include "TColor.h"

#include <QFont>
#include <QString>

// Style bits of a stored font.
enum TFontStyleBit : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font as the settings files and layouts keep it: face name, size in
// points, style bits and colour. Drawing code turns it into a QFont (the
// colour goes to the pen).
struct TFont
{
    QString Name = QStringLiteral("Arial");
    int Size = 8;
    int Style = 0;
    TColor Color = 0;

    QFont ToQFont() const;
    // The style bits of a QFont, and the colour given.
    static TFont FromQFont(const QFont &font, TColor color = 0);

    bool operator==(const TFont &) const = default;
};
