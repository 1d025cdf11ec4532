/*
 * Checks the measures that explain a layout's fields on a sheet: first where each one starts and
 * ends, then how it is painted. LayoutDimension turns a field's tag and the layout values into two
 * points and a spacing flag, and DrawLayoutDimension paints that result. Lengths are in hundredths
 * of a millimetre, so 21000 is the 210 mm width of the page.
 */
#include "LayoutSheet.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TLayoutValues Sheet(bool turnedPage, bool turnedLabels, bool turnedInlays)
{
    TLayoutValues v;
    // Turning changes only the last value; width and height stay as they are. The 29700 measure of
    // tag 1 then runs across instead of down.
    v.Page = TPageFormat { 2, 2, 21000, 29700, turnedPage ? 1 : 0 };
    // The row gap of 450 is no whole millimetre: tag 8 expects it drawn from 3000 to 3500.
    v.Back = TLabelFormat { 2000, 14700, 1, 10, 1000, 3000, 0, 450, 2, 1, turnedLabels };
    // The column gap of 1260 is likewise rounded, to 1300: the first label ends at 2000 + 8000 =
    // 10000 and tag 13 runs to 11300.
    v.Top = TLabelFormat { 4600, 8000, 2, 3, 12000, 2000, 1260, 0, 1, 1, false };
    // Across the plain inlay, A starts at 1500, B at 1500 + 6200 = 7700 and C at 9300; it ends at
    // 10700, where the gap of tag 17 begins.
    v.Inlay = TInlayFormat { 9400, 6200, 1600, 1400, 400, 1000, turnedInlays ? 1 : 0, 1, 4, 4, 1000, 1500, 3,
        2, 500, 0, true, true, false };
    return v;
}

TEST(LayoutSheet, EachMeasureStandsForItsDistance)
{
    const struct
    {
        int tag;
        bool turnedPage, turnedLabels, turnedInlays;
        TLayoutDimension expected;
    } cases[] = {
        { 1, false, false, false, { { 500, 0 }, { 500, 29700 } } },
        { 1, true, false, false, { { 0, 500 }, { 29700, 500 } } },
        { 2, false, false, false, { { 0, 500 }, { 21000, 500 } } },
        // Back label height: down the plain label, across the turned one.
        { 3, false, false, false, { { 3500, 1000 }, { 3500, 3000 } } },
        { 3, false, true, false, { { 3000, 1500 }, { 5000, 1500 } } },
        { 4, false, false, false, { { 3000, 1500 }, { 17700, 1500 } } },
        { 5, false, false, false, { { 0, 1500 }, { 3000, 1500 } } },
        { 6, false, false, false, { { 3500, 0 }, { 3500, 1000 } } },
        // The column gap of a group of two, in whole millimetres.
        { 7, false, false, false, { { 32400, 1000 }, { 32400, 1000 }, true } },
        { 8, false, false, false, { { 3000, 3000 }, { 3000, 3500 }, true } },
        { 13, false, false, false, { { 10000, 12000 }, { 11300, 12000 }, true } },
        { 17, false, false, false, { { 10700, 1000 }, { 11200, 1000 }, true } },
        { 19, false, false, false, { { 2000, 1000 }, { 2000, 10400 } } },
        { 19, false, false, true, { { 1500, 1500 }, { 10900, 1500 } } },
        // B is centred on A: (94 - 90) / 2 mm lower.
        { 21, false, false, false, { { 8200, 1200 }, { 8200, 10200 } } },
        { 22, false, false, false, { { 7700, 1700 }, { 9300, 1700 } } },
        { 24, false, false, false, { { 9300, 2000 }, { 10700, 2000 } } },
        { 24, false, false, true, { { 2500, 8800 }, { 2500, 10200 } } },
        { 0, false, false, false, {} },
    };
    for (const auto &c : cases) {
        // The sheet is built anew for each case, so no turn carries over to the next.
        const TLayoutDimension d
            = LayoutDimension(c.tag, Sheet(c.turnedPage, c.turnedLabels, c.turnedInlays));
        EXPECT_EQ(d.From, c.expected.From) << c.tag << c.turnedLabels << c.turnedInlays;
        EXPECT_EQ(d.To, c.expected.To) << c.tag << c.turnedLabels << c.turnedInlays;
        EXPECT_EQ(d.Spacing, c.expected.Spacing) << c.tag;
    }
}

// Red pixels of the measure drawn at 0.1 mm a pixel; columns left of x.
int RedPixels(const TLayoutDimension &d, int leftOfX = 1 << 30)
{
    // At this scale the image shows 40 mm each way, and a coordinate of 2000 falls on pixel 200.
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.scale(0.1, 0.1);
        DrawLayoutDimension(painter, d);
    }
    // Only pure red counts, not blended shades. The default limit lies far beyond the image, so
    // std::min then takes in the full width.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < std::min(image.width(), leftOfX); ++x)
            n += image.pixelColor(x, y) == QColor(Qt::red);
    return n;
}

TEST(LayoutSheet, AMeasureIsDrawnOnlyWhereItHasALengthAndANarrowGapFromOutside)
{
    EXPECT_EQ(RedPixels({ { 1000, 1000 }, { 1000, 1000 } }), 0);
    EXPECT_GT(RedPixels({ { 1000, 1000 }, { 3000, 1000 } }), 20);
    // A 3 mm gap from 20 mm: its measure comes in from 10 mm before it.
    const TLayoutDimension narrow { { 2000, 2000 }, { 2300, 2000 }, true };
    // The gap starts at pixel 200. Stopping at 195 leaves out what is drawn right at its edge, so
    // red found here comes from a line outside the gap.
    EXPECT_GT(RedPixels(narrow, 195), 0);
    // 15 mm is wide enough for the measure to stay inside, so nothing red may appear to the left.
    const TLayoutDimension wide { { 2000, 2000 }, { 3500, 2000 }, true };
    EXPECT_EQ(RedPixels(wide, 195), 0);
}

} // namespace
