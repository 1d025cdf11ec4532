/*
 * Converts colours between the packed TColor form, QColor, single bytes, HSV and German display
 * names. ColorToRGB is the common step: it turns a system colour into the plain colour of the
 * current application palette, and the QColor, byte, luminance and name functions go through it
 * before they look at channels. BlendColors and the HSV functions work on the values as given. The
 * name table serves both as a list addressed by index or grid cell and as the lookup for
 * ColorToName. No function keeps state between calls.
 */
#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace {

// Lets the table be written in the usual RRGGBB order although TColor holds red in its lowest
// byte: 0x8B0000 becomes the value 0x00008B.
constexpr TColor rgb(quint32 hex)
{
    return RGBToColor(quint8(hex >> 16), quint8(hex >> 8), quint8(hex));
}

// The order is part of the behaviour: NamedColorName and NamedGridColor address entries by
// position, and ColorToName returns the first match, so of two entries with equal colours only the
// earlier could be found by colour. Inserting or moving an entry shifts every index after it.
// Names are UTF-8 bytes and need fromUtf8 when read.
constexpr std::array<TNamedColor, NamedColorCount> namedColors = { {
    { "Kastanienbraun", rgb(0x800000) },
    { "Dunkelrot", rgb(0x8B0000) },
    { "Rot", rgb(0xFF0000) },
    { "Orangerot", rgb(0xFF4500) },
    { "Schamotte", rgb(0xB22222) },
    { "Karmesinrot", rgb(0xDC143C) },
    { "Tomatenrot", rgb(0xFF6347) },
    { "Korallenrot", rgb(0xFF7F50) },
    { "Indian-Red", rgb(0xCD5C5C) },
    { "Salmrot", rgb(0xFA8072) },
    { "Dunkeles Salmrot", rgb(0xE9967A) },
    { "Helles Salmrot", rgb(0xFFA07A) },
    { "Helles Korallenrot", rgb(0xF08080) },

    { "Rostbraun", rgb(0xBC8F8F) },
    { "Leichtrosa", rgb(0xFFE4E1) },
    { "Blassrosa", rgb(0xFFF0F5) },
    { "Sattelbraun", rgb(0x8B4513) },
    { "Sienna", rgb(0xA0522D) },
    { "Braun", rgb(0xA52A2A) },
    { "Schokoladenbraun", rgb(0xD2691E) },
    { "Dunkles Goldgelb", rgb(0xB8860B) },
    { "Peru", rgb(0xCD853F) },
    { "Goldgelb", rgb(0xDAA520) },
    { "Gelbbraun", rgb(0xD2B48C) },
    { "Navajo-Weiß", rgb(0xFFDEAD) },
    { "Weizen-Gelb", rgb(0xF5DEB3) },

    { "Mokasin-Braun", rgb(0xFFE4B5) },
    { "Bisque", rgb(0xFFE4C4) },
    { "Mandelfarben", rgb(0xFFEBCD) },
    { "Altweiß", rgb(0xFAEBD7) },
    { "Beige", rgb(0xF5F5DC) },
    { "Leinen", rgb(0xFAF0E6) },
    { "Orange", rgb(0xFF8000) },
    { "Dunkelorange", rgb(0xFF8C00) },
    { "Hellorange", rgb(0xFFA500) },
    { "Sandbraun", rgb(0xF4A460) },
    { "Gold", rgb(0xFFD700) },
    { "Khaki", rgb(0xF0E68C) },
    { "Gelb", rgb(0xFFFF00) },

    { "Blasses Goldgelb", rgb(0xEEE8AA) },
    { "Zitronen-Chiffon", rgb(0xFFFACD) },
    { "Helles Goldgelb", rgb(0xFAFAD2) },
    { "Papaya", rgb(0xFFEFD5) },
    { "Zartpfirsich", rgb(0xFFDAB9) },
    { "Maisgelb", rgb(0xFFF8DC) },
    { "Hellgelb", rgb(0xFFFFE0) },
    { "Altrosa", rgb(0xFFF5EE) },
    { "Hellbeige", rgb(0xFDF5E6) },
    { "Burlywood", rgb(0xDED887) },
    { "Dunkelkhaki", rgb(0xBDB76B) },
    { "Dunkelgelb", rgb(0xBFBF00) },
    { "Olive", rgb(0x808000) },

    { "Dunkelgrün", rgb(0x006400) },
    { "Olivgrün", rgb(0x6B8E23) },
    { "Dunkles Olivgrün", rgb(0x556B2F) },
    { "Grün", rgb(0x008000) },
    { "Waldgrün", rgb(0x228B22) },
    { "Meeresgrün", rgb(0x2E8B57) },
    { "Mittleres Meeresgrün", rgb(0x3CB371) },
    { "Dunkeles Lindgrün", rgb(0x32CD32) },
    { "Gelbgrün", rgb(0x9ACD32) },
    { "Hellgrün", rgb(0x90EE90) },
    { "Mittleres Frühlingsgrün", rgb(0x00FA9A) },
    { "Blassgrün", rgb(0x98FB98) },
    { "Rasengrün", rgb(0x7CFC00) },

    { "Lindgrün", rgb(0x00FF00) },
    { "Grüngelb", rgb(0xADFF2F) },
    { "Chartreuse", rgb(0x7FFF00) },
    { "Frühlingsgrün", rgb(0x00FF7F) },
    { "Helles Lindgrün", rgb(0x7FFF7F) },
    { "Dunkles Meeresgrün", rgb(0x8FBC8B) },
    { "Honigtau", rgb(0xF0FFF0) },
    { "Blasslila", rgb(0xE6E6FA) },
    { "Helles Minzgrün", rgb(0xF5FFFA) },
    { "Blassblau", rgb(0xF0F8FF) },
    { "Blaugrün", rgb(0x008080) },
    { "Dunkles Cyan", rgb(0x008B8B) },
    { "Kadetten Blau", rgb(0x5F9EA0) },

    { "Helles Meeresgrün", rgb(0x20B2AA) },
    { "Mittleres Aquamarin", rgb(0x66CDAA) },
    { "Mittleres Türkis", rgb(0x48D1CC) },
    { "Türkis", rgb(0x40E0D0) },
    { "Dunkles Türkis", rgb(0x00CED1) },
    { "Helles Himmelblau", rgb(0x87CEFA) },
    { "Himmelblau", rgb(0x87CEEB) },
    { "Aquamarin", rgb(0x7FFFD4) },
    { "Mittleres Cyan", rgb(0x00F0F0) },
    { "Cyan", rgb(0x00FFFF) },
    { "Blasstürkis", rgb(0xAFEEEE) },
    { "Helles Cyan", rgb(0xE0FFFF) },
    { "Azurblau", rgb(0xF0FFFF) },

    { "Mitternachtsblau", rgb(0x191970) },
    { "Marineblau", rgb(0x000080) },
    { "Dunkelblau", rgb(0x00008B) },
    { "Dunkles Schieferblau", rgb(0x483D8B) },
    { "Mittleres Blau", rgb(0x0000CD) },
    { "Schieferblau", rgb(0x6A5ACD) },
    { "Stahlblau", rgb(0x4682B4) },
    { "Blau", rgb(0x0000FF) },
    { "Königsblau", rgb(0x4169E1) },
    { "Mittleres Schieferblau", rgb(0x7B68EE) },
    { "Kornblumenblau", rgb(0x6495ED) },
    { "Hellblau", rgb(0xADD8E6) },
    { "Dodger Blau", rgb(0x1E90FF) },

    { "Dunkles Himmelblau", rgb(0x00BFFF) },
    { "Helles Stahlblau", rgb(0xB0C4DE) },
    { "Puderblau", rgb(0xB0E0E6) },
    { "Mittleres Purpurrot", rgb(0x9370DB) },
    { "Blauviolett", rgb(0x8A2BE2) },
    { "Inidigo", rgb(0x4B0082) },
    { "Purpurrot", rgb(0x800080) },
    { "Dunkles Magenta", rgb(0x8B008B) },
    { "Orchidee (dunkel)", rgb(0x9932CC) },
    { "Dunkles Violett", rgb(0x9400D3) },
    { "Orchidee (mittel)", rgb(0xBA55D3) },
    { "Fuchsie", rgb(0xFF00FF) },
    { "Orchidee", rgb(0xDA70D6) },

    { "Violett", rgb(0xEE82EE) },
    { "Pflaume", rgb(0xDDA0DD) },
    { "Hellviolett", rgb(0xD8BFD8) },
    { "Hellrosa", rgb(0xFFB6C1) },
    { "Rosa", rgb(0xFFC0CB) },
    { "Intensivrosa", rgb(0xFF69B4) },
    { "Blasses Violettrot", rgb(0xDB7093) },
    { "Dunkelrosa", rgb(0xFF1493) },
    { "Mittleres Violettrot", rgb(0xC71585) },
    { "Gainsboro", rgb(0xDCDCDC) },
    { "Blütenweiß", rgb(0xFFFAF0) },
    { "Gespenter-Weiß", rgb(0xF8F8FF) },
    { "Elfenbein", rgb(0xFFFFF0) },

    { "Schwarz", rgb(0x000000) },
    { "Dunkles Schiefergrau", rgb(0x2F4F4F) },
    { "Dunkelgrau", rgb(0x555555) },
    { "Grau", rgb(0x808080) },
    { "Schiefergrau", rgb(0x708090) },
    { "Helles Schiefergrau", rgb(0x778899) },
    { "Mittleres Grau", rgb(0xA9A9A9) },
    { "Silbern", rgb(0xC0C0C0) },
    { "Hellgrau", rgb(0xD3D3D3) },
    { "Dreckiges Weiss", rgb(0xEEEEEE) },
    { "Weißer Rauch", rgb(0xF5F5F5) },
    { "Schneeweiß", rgb(0xFFFAFA) },
    { "Weiß", rgb(0xFFFFFF) },

    { "Mattes Grau", rgb(0x696969) },
} };

// The palette role of each system colour index (the Windows COLOR_*
// numbering), with the colour group where the role's inactive or disabled
// look is meant.
struct SystemRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
// ColorToRGB indexes this array directly, so an entry's position is its meaning and none may be
// left out. Several indices share a role (0, 10 and 15 all give the active Button colour), so a
// system index cannot be recovered from the resulting colour.
constexpr SystemRole systemRoles[] = {
    { QPalette::Active, QPalette::Button }, // 0 scroll bar
    { QPalette::Active, QPalette::Dark }, // 1 desktop
    { QPalette::Active, QPalette::Highlight }, // 2 active caption
    { QPalette::Inactive, QPalette::Highlight }, // 3 inactive caption
    { QPalette::Active, QPalette::Window }, // 4 menu
    { QPalette::Active, QPalette::Base }, // 5 window
    { QPalette::Active, QPalette::Shadow }, // 6 window frame
    { QPalette::Active, QPalette::WindowText }, // 7 menu text
    { QPalette::Active, QPalette::Text }, // 8 window text
    { QPalette::Active, QPalette::HighlightedText }, // 9 caption text
    { QPalette::Active, QPalette::Button }, // 10 active border
    { QPalette::Inactive, QPalette::Button }, // 11 inactive border
    { QPalette::Active, QPalette::Dark }, // 12 application work space
    { QPalette::Active, QPalette::Highlight }, // 13 highlight
    { QPalette::Active, QPalette::HighlightedText }, // 14 highlighted text
    { QPalette::Active, QPalette::Button }, // 15 button face
    { QPalette::Active, QPalette::Dark }, // 16 button shadow
    { QPalette::Disabled, QPalette::Text }, // 17 grey text
    { QPalette::Active, QPalette::ButtonText }, // 18 button text
    { QPalette::Inactive, QPalette::HighlightedText }, // 19 inactive caption text
    { QPalette::Active, QPalette::Light }, // 20 button highlight
    { QPalette::Active, QPalette::Shadow }, // 21 3-D dark shadow
    { QPalette::Active, QPalette::Midlight }, // 22 3-D light
    { QPalette::Active, QPalette::ToolTipText }, // 23 info text
    { QPalette::Active, QPalette::ToolTipBase }, // 24 info background
    { QPalette::Active, QPalette::Mid }, // 25 (unused by Windows)
    { QPalette::Active, QPalette::Link }, // 26 hot light
    { QPalette::Active, QPalette::Highlight }, // 27 gradient active caption
    { QPalette::Inactive, QPalette::Highlight }, // 28 gradient inactive caption
    { QPalette::Active, QPalette::Highlight }, // 29 menu highlight
    { QPalette::Active, QPalette::Window }, // 30 menu bar
};

} // namespace

const std::array<TNamedColor, NamedColorCount> &NamedColors()
{
    return namedColors;
}

TColor NamedGridColor(int column, int row)
{
    // The column needs its own test: one that is too large would otherwise land on a valid cell of
    // a later row. Cells are counted row by row from the start of the table.
    if (column < 0 || column >= NamedColorGridColumns || row < 0 || row >= NamedColorGridRows)
        return clBlack;
    return namedColors[size_t(row * NamedColorGridColumns + column)].Color;
}

QString NamedColorName(int index)
{
    if (index < 0 || index >= NamedColorCount)
        return {};
    return QString::fromUtf8(namedColors[size_t(index)].Name);
}

TColor ColorToRGB(TColor color)
{
    // System colours have the top bit set and are therefore negative; everything else passes
    // through unchanged, including bits above the 24 colour bits. Callers that need pure channels
    // must mask the result.
    if (color >= 0)
        return color;
    // The low byte is the system index: 0x80000005 gives 5, the active Base colour. An index past
    // the end of the table gives black.
    const int index = int(quint32(color) & 0xFF);
    if (index >= int(std::size(systemRoles)))
        return clBlack;
    // The palette is fetched on each call, so a changed application palette takes effect at once;
    // a result stored by a caller does not follow it.
    const QPalette palette = QGuiApplication::palette();
    const SystemRole &entry = systemRoles[index];
    return QColorToColor(palette.color(entry.group, entry.role));
}

QColor ColorToQColor(TColor color, int alpha)
{
    // These markers must be caught before the channels are masked out. The transparent value
    // 0x10FFFFFF would otherwise lose its top byte and come out as white. They give alpha 0
    // whatever `alpha` says.
    if (color == clNone || color == clTransparent)
        return QColor(0, 0, 0, 0);
    const quint32 plain = quint32(ColorToRGB(color));
    return QColor(
        int(plain & 0xFF), int((plain >> 8) & 0xFF), int((plain >> 16) & 0xFF), qBound(0, alpha, 255));
}

TColor QColorToColor(const QColor &color)
{
    // A QColor may be held in another model such as HSV, so it is brought to RGB first. Alpha is
    // dropped: the fully transparent QColor that ColorToQColor gives for clNone comes back as
    // black, not as clNone.
    const QColor rgb = color.toRgb();
    return RGBToColor(quint8(rgb.red()), quint8(rgb.green()), quint8(rgb.blue()));
}

QString ColorToName(TColor color)
{
    if (color == clNone)
        return QStringLiteral("(keine)");
    if (color == clDefault)
        return QStringLiteral("Automatisch");
    // A system colour is named after the colour it currently resolves to, so its name can change
    // with the palette. The match is exact; a colour one step away from an entry counts as
    // unnamed.
    const TColor plain = ColorToRGB(color);
    for (const TNamedColor &entry : namedColors) {
        if (entry.Color == plain)
            return QString::fromUtf8(entry.Name);
    }
    return QStringLiteral("<Ohne Namen>");
}

int RoundHalfEven(double value)
{
    // Relies on the default floating-point rounding mode, in which halves go to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4. std::round would give 3 for the first.
    return int(std::nearbyint(value));
}

TColor BlendColors(TColor color1, TColor color2, int percent)
{
    // The colours are not resolved here, so pass system colours through ColorToRGB first;
    // otherwise their index byte is blended as if it were red. The top byte of the result is zero.
    TColor result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c1 = (color1 >> shift) & 0xFF;
        const int c2 = (color2 >> shift) & 0xFF;
        // The step is held in single precision: black to white at 50 % gives
        // 127, not 128, as the stored layouts were drawn.
        const float step = float(c2 - c1) / 100.0f;
        // With channels 200 and 100 at 25 percent the step is -1 and the result 175. The mask
        // wraps instead of clamping, so `percent` belongs in 0..100: channels 0 and 100 at 300
        // percent would give 300, which wraps to 44.
        const int channel = RoundHalfEven(double(c1) + double(percent) * double(step)) & 0xFF;
        result |= TColor(channel) << shift;
    }
    return result;
}

quint8 ColorLuminance(TColor color)
{
    quint8 r, g, b;
    ColorToRGBBytes(color, r, g, b);
    // The weights add up to 256, so the shift by 8 is the matching division and the result stays
    // within a byte: white gives 255, pure green 151 * 255 >> 8 = 150.
    return quint8((77 * r + 151 * g + 28 * b) >> 8);
}

void ColorToRGBBytes(TColor color, quint8 &r, quint8 &g, quint8 &b)
{
    // The masks below discard anything above 24 bits, so a marker such as the transparent value is
    // not recognised here and yields plain channel bytes.
    const quint32 plain = quint32(ColorToRGB(color));
    r = quint8(plain & 0xFF);
    g = quint8((plain >> 8) & 0xFF);
    b = quint8((plain >> 16) & 0xFF);
}

// All three results run from 0 to 255, the hue too, where 255 stands for 360 degrees. Pure green
// gives sector value 2, thus 120 degrees and h = 85.
void RGBToHSV(quint8 R, quint8 G, quint8 B, qint16 &h, qint16 &s, qint16 &v)
{
    const double r = R / 255.0;
    const double g = G / 255.0;
    const double b = B / 255.0;
    const double max = std::max({ r, g, b });
    const double min = std::min({ r, g, b });
    v = qint16(RoundHalfEven(max * 255.0));
    s = max != 0.0 ? qint16(RoundHalfEven((max - min) / max * 255.0)) : qint16(0);
    // Greys have no hue and get 0. Leaving here also keeps the divisions by d below from dividing
    // by zero.
    if (s == 0) {
        h = 0;
        return;
    }
    const double d = max - min;
    double hue;
    // Comparing doubles for equality works because max is a copy of one of the three. On a tie the
    // earlier branch wins, so magenta is handled as red.
    if (max == r)
        hue = (g - b) / d;
    else if (max == g)
        hue = (b - r) / d + 2.0;
    else
        hue = (r - g) / d + 4.0;
    double degrees = hue * 60.0;
    // Only the red branch can go negative, when blue exceeds green: magenta gives -1, thus -60
    // degrees, which becomes 300.
    if (degrees < 0.0)
        degrees += 360.0;
    h = qint16(RoundHalfEven(degrees / 360.0 * 255.0));
}

void HSVToRGB(qint16 H, qint16 S, qint16 V, quint8 &r, quint8 &g, quint8 &b)
{
    double degrees = H / 255.0 * 360.0;
    // Hue 255 is the full circle and means the same red as hue 0. RGBToHSV can return it for a red
    // with a trace of blue, since hues just under 360 degrees round up.
    if (degrees == 360.0)
        degrees = 0.0;
    if (S == 0) {
        r = g = b = quint8(V);
        return;
    }
    const double sector = degrees / 60.0;
    const int i = int(std::floor(sector));
    const double f = sector - i;
    const double vv = V / 255.0;
    const double ss = S / 255.0;
    // Clamping covers p, q and t only; V itself is narrowed to a byte as it is, so it must already
    // lie in 0..255.
    const auto byte = [](double x) { return quint8(qBound(0, RoundHalfEven(x * 255.0), 255)); };
    const quint8 p = byte(vv * (1.0 - ss));
    const quint8 q = byte(vv * (1.0 - ss * f));
    const quint8 t = byte(vv * (1.0 - ss * (1.0 - f)));
    const quint8 value = quint8(V);
    // The sector decides which channel holds the full value, which the lowest (p), and which is
    // falling (q) or rising (t). H = 30 with S and V at 255 gives sector 0 and f of about 0.706,
    // thus r = 255, g = 180, b = 0.
    switch (i) {
    case 0:
        r = value, g = t, b = p;
        break;
    case 1:
        r = q, g = value, b = p;
        break;
    case 2:
        r = p, g = value, b = t;
        break;
    case 3:
        r = p, g = q, b = value;
        break;
    case 4:
        r = t, g = p, b = value;
        break;
    // Sector 5, from magenta back to red; a hue outside 0..255 also ends up here.
    default:
        r = value, g = p, b = q;
        break;
    }
}

// The hue is expected on the 0..255 scale of RGBToHSV, so an angle must be scaled first: 120
// degrees is passed as 85.
TColor HSVToColor(qint16 h, qint16 s, qint16 v)
{
    quint8 r, g, b;
    HSVToRGB(h, s, v, r, g, b);
    return RGBToColor(r, g, b);
}
