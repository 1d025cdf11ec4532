/*
 * Checks the named colour table and the colour arithmetic around it. Colours are looked up by grid
 * cell and by index and turned back into names. System colours must be resolved through the
 * application palette first, so that test replaces the global palette for a while. The rest covers
 * blending, luminance and the HSV conversion, where the tables fix the rounding as well as the
 * plain values.
 */
#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(NamedColors, GridNamesAndValues)
{
    struct Case
    {
        int column, row;
        const char *name;
        quint32 rrggbb;
    };
    const Case cases[] = {
        { 0, 0, "Kastanienbraun", 0x800000 },
        { 12, 0, "Helles Korallenrot", 0xF08080 },
        { 11, 1, "Navajo-Weiß", 0xFFDEAD },
        { 6, 2, "Orange", 0xFF8000 },
        { 9, 3, "Burlywood", 0xDED887 },
        { 10, 4, "Mittleres Frühlingsgrün", 0x00FA9A },
        { 4, 5, "Helles Lindgrün", 0x7FFF7F },
        { 8, 6, "Mittleres Cyan", 0x00F0F0 },
        { 8, 7, "Königsblau", 0x4169E1 },
        { 5, 8, "Inidigo", 0x4B0082 },
        { 11, 9, "Gespenter-Weiß", 0xF8F8FF },
        { 0, 10, "Schwarz", 0x000000 },
        { 12, 10, "Weiß", 0xFFFFFF },
    };
    for (const Case &c : cases) {
        const TColor color = NamedGridColor(c.column, c.row);
        // The casts keep the low byte of each shift, so 0xF08080 gives F0, 80 and 80.
        EXPECT_EQ(color, RGBToColor(quint8(c.rrggbb >> 16), quint8(c.rrggbb >> 8), quint8(c.rrggbb)))
            << c.name;
        EXPECT_EQ(ColorToName(color), QString::fromUtf8(c.name));
    }
    // The cells from 0,0 to 12,10 make 13 * 11 = 143, numbered 0 to 142, so entry 143 lies behind
    // the grid and is reached by index.
    EXPECT_EQ(NamedColorName(143), QStringLiteral("Mattes Grau"));
    EXPECT_EQ(ColorToName(RGBToColor(0x69, 0x69, 0x69)), QStringLiteral("Mattes Grau"));
}

// ColorToName searches by colour, so two entries with the same colour would make one of the names
// unreachable.
TEST(NamedColors, AllColoursAndNamesDiffer)
{
    QSet<TColor> colours;
    QSet<QString> names;
    for (const TNamedColor &entry : NamedColors()) {
        colours.insert(entry.Color);
        names.insert(QString::fromUtf8(entry.Name));
    }
    EXPECT_EQ(colours.size(), NamedColorCount);
    EXPECT_EQ(names.size(), NamedColorCount);
}

TEST(NamedColors, SpecialAndUnnamedColours)
{
    EXPECT_EQ(ColorToName(clBlack), QStringLiteral("Schwarz"));
    EXPECT_EQ(ColorToName(RGBToColor(1, 2, 3)), QStringLiteral("<Ohne Namen>"));
    EXPECT_EQ(ColorToName(clNone), QStringLiteral("(keine)"));
    EXPECT_EQ(ColorToName(clDefault), QStringLiteral("Automatisch"));
}

TEST(NamedColors, SystemColoursComeFromThePalette)
{
    // The palette belongs to the whole process and must be put back below. The checks in between
    // are EXPECT, not ASSERT, so that a failure cannot skip the restore.
    const QPalette saved = QGuiApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(255, 0, 0));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(palette);
    // System colour 13 resolves to the highlight colour set above, and the name is then found for
    // the resolved value.
    EXPECT_EQ(ColorToName(MakeSystemColor(13)), QStringLiteral("Rot"));
    EXPECT_EQ(ColorToRGB(MakeSystemColor(15)), RGBToColor(0x12, 0x34, 0x56));
    quint8 r, g, b;
    ColorToRGBBytes(MakeSystemColor(15), r, g, b);
    EXPECT_EQ(r, 0x12);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x56);
    // An index without a palette role falls back to black.
    EXPECT_EQ(ColorToRGB(MakeSystemColor(200)), clBlack);
    QGuiApplication::setPalette(saved);
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
    EXPECT_EQ(ColorToQColor(clTransparent).alpha(), 0);
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
}

TEST(NamedColors, BlendByPercentage)
{
    struct Case
    {
        TColor c1, c2;
        int percent;
        TColor expected;
    };
    // The half at 50 percent depends on the order: black to white gives 127, white to black 128.
    // Swapping the colours and using 100 - percent is therefore not the same call. In the last row
    // blue is exactly 22.5 and must become 22.
    const Case cases[] = {
        { clBlack, clWhite, 0, clBlack },
        { clBlack, clWhite, 100, clWhite },
        { clBlack, clWhite, 50, RGBToColor(127, 127, 127) },
        { clRed, clBlue, 50, RGBToColor(128, 0, 127) },
        { clWhite, clBlack, 50, RGBToColor(128, 128, 128) },
        { RGBToColor(10, 20, 30), RGBToColor(110, 20, 0), 25, RGBToColor(35, 20, 22) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(BlendColors(c.c1, c.c2, c.percent), c.expected) << c.percent;
}

TEST(NamedColors, LuminanceChoosesAReadableText)
{
    EXPECT_EQ(ColorLuminance(clWhite), 255);
    // Pure red, lime and blue give 76 + 150 + 27 = 253, but white must give 255, so adding up
    // separately rounded channels would not pass.
    EXPECT_EQ(ColorLuminance(clRed), 76);
    EXPECT_EQ(ColorLuminance(clLime), 150);
    EXPECT_EQ(ColorLuminance(clBlue), 27);
    EXPECT_EQ(ColorLuminance(clBlack), 0);
    // The boundary of "light": 128 or more.
    EXPECT_GE(ColorLuminance(RGBToColor(128, 128, 128)), 128);
    EXPECT_LT(ColorLuminance(RGBToColor(127, 127, 127)), 128);
}

TEST(NamedColors, RgbToHsvAndBack)
{
    struct Case
    {
        quint8 r, g, b;
        qint16 h, s, v;
        // What the way back yields. It can differ from the input because the full circle is
        // squeezed into 0 to 255: orange has a hue near 21.3, is stored as 21, and returns with
        // green 0x7E instead of 0x80.
        quint8 backR, backG, backB;
    };
    const Case cases[] = {
        { 255, 0, 0, 0, 255, 255, 255, 0, 0 },
        { 0, 255, 0, 85, 255, 255, 0, 255, 0 },
        { 0, 0, 255, 170, 255, 255, 0, 0, 255 },
        { 128, 128, 128, 0, 0, 128, 128, 128, 128 },
        { 0, 0, 0, 0, 0, 0, 0, 0, 0 },
        { 255, 255, 255, 0, 0, 255, 255, 255, 255 },
        // Hue 60 degrees is 42.5 on the 0..255 scale: rounded to the even 42,
        // which comes back as 59.3 degrees.
        { 255, 255, 0, 42, 255, 255, 255, 252, 0 },
        { 255, 0, 255, 212, 255, 255, 252, 0, 255 },
        { 0x41, 0x69, 0xE1, 159, 181, 225, 65, 107, 225 },
        { 0xFF, 0x80, 0x00, 21, 255, 255, 0xFF, 0x7E, 0x00 },
    };
    for (const Case &c : cases) {
        qint16 h, s, v;
        RGBToHSV(c.r, c.g, c.b, h, s, v);
        // The casts to int make the bytes print as numbers instead of characters.
        EXPECT_EQ(h, c.h) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(s, c.s) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(v, c.v) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        quint8 r, g, b;
        HSVToRGB(h, s, v, r, g, b);
        EXPECT_EQ(r, c.backR) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(g, c.backG) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(b, c.backB) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(HSVToColor(h, s, v), RGBToColor(r, g, b));
    }
}

// The top of the hue scale is 360 degrees and must wrap round to red.
TEST(NamedColors, HueOf255IsZeroDegrees)
{
    quint8 r, g, b;
    HSVToRGB(255, 255, 255, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    // Without saturation the hue of 100 has no effect and each channel equals the value.
    HSVToRGB(100, 0, 77, r, g, b);
    EXPECT_EQ(r, 77);
    EXPECT_EQ(g, 77);
    EXPECT_EQ(b, 77);
}

} // namespace
