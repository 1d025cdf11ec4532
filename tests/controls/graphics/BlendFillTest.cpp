/*
 * Paints every fill shape on a red 200 by 150 canvas, once with BlendFillRect on a plain QPainter
 * and once with BlendFillGP on TMyGraphics, and compares seven sample points with tables of
 * expected greys. Shapes on which both painters agree share one table. The nested shapes have one
 * table per painter, because one draws stepped rings and the other smooth path gradients. Further
 * tests pin down the step arithmetic, transparent colours, clipping and alpha. The last test
 * paints a picture sheet that is saved only on request.
 */
#include "BlendFill.h"
#include "Colors.h"
#include "TMyGraphics.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The shapes are painted black (first colour) to white (second colour) on
// red; the table gives the grey expected at seven points, -1 where the
// background shows through.
constexpr int W = 200;
constexpr int H = 150;
// Each point lies two pixels inside the border, so 197 is 200 - 3 and 147 is 150 - 3. The order is
// shared with pointNames and ShapeCase::grey; changing one means changing all three.
const QPoint points[]
    = { { 2, 2 }, { 197, 2 }, { 2, 147 }, { 197, 147 }, { 100, 75 }, { 100, 2 }, { 2, 75 } };
const char *const pointNames[]
    = { "top left", "top right", "bottom left", "bottom right", "centre", "top edge", "left edge" };
// Marks a point that is not compared. Like Bg it is negative, so it cannot be mistaken for a grey
// of 0 to 255.
constexpr int Any = -2;
constexpr int Bg = -1;

struct ShapeCase
{
    TBlendFillType type;
    int grey[7]; // top left, top right, bottom left, bottom right, centre, top edge, left edge
};

const QColor background(255, 0, 0);

// Looks up each expected value by point index and reports every miss, since EXPECT_LE lets the
// loop go on to the remaining points.
void ExpectPoints(const QImage &image, const ShapeCase &c, const char *painter)
{
    for (int i = 0; i < 7; ++i) {
        if (c.grey[i] == Any)
            continue;
        const QColor actual = image.pixelColor(points[i]);
        const QColor expected = c.grey[i] == Bg ? background : QColor(c.grey[i], c.grey[i], c.grey[i]);
        // The worst channel decides. The tolerance of 40 absorbs the stepping of the ramp, yet the
        // red background can never pass for a grey: against 128 it is already off by 128 in green,
        // and every other grey is further away in red or green.
        const int diff = std::max({ std::abs(actual.red() - expected.red()),
            std::abs(actual.green() - expected.green()), std::abs(actual.blue() - expected.blue()) });
        EXPECT_LE(diff, 40) << painter << " " << BlendFillName(c.type).toStdString() << " at "
                            << pointNames[i] << ": " << actual.name().toStdString() << ", expected "
                            << expected.name().toStdString();
    }
}

// A new QImage holds undefined pixels, so the fill is needed before anything is compared with the
// background.
QImage Canvas()
{
    QImage image(W, H, QImage::Format_ARGB32);
    image.fill(background);
    return image;
}

// Uses 16 steps. By the ramp rule checked in VerticalBandsFollowTheRamp the last step stops at 255
// * 15 / 16 = 239, which still passes for the 255 in the table.
QImage PaintRect(TBlendFillType type, TColor c1 = clBlack, TColor c2 = clWhite)
{
    QImage image = Canvas();
    QPainter painter(&image);
    BlendFillRect(painter, QRect(0, 0, W, H), QRect(0, 0, W, H), c1, c2, type, 16, 2);
    return image;
}

// Takes QColor instead of TColor, so a caller can give each colour its own alpha.
QImage PaintGP(TBlendFillType type, const QColor &c1 = Qt::black, const QColor &c2 = Qt::white)
{
    QImage image = Canvas();
    TMyGraphics graphics(&image, true, false);
    BlendFillGP(graphics, QRectF(0, 0, W, H), c1, c2, type);
    return image;
}

// Shapes both painters paint alike.
const ShapeCase commonCases[] = {
    { bfColor1, { 0, 0, 0, 0, 0, 0, 0 } },
    { bfColor2, { 255, 255, 255, 255, 255, 255, 255 } },
    { bfVert, { 0, 0, 255, 255, 128, 0, 128 } },
    { bfVertR, { 255, 255, 0, 0, 128, 255, 128 } },
    { bfVertM, { 0, 0, 0, 0, 255, 0, 255 } },
    { bfHorz, { 0, 255, 0, 255, 128, 128, 0 } },
    { bfHorzR, { 255, 0, 255, 0, 128, 128, 255 } },
    { bfHorzM, { 0, 0, 0, 0, 255, 255, 0 } },
    { bfConic, { 48, 191, 48, 191, Any, 128, 0 } },
    { bfDiagTL, { 0, 143, 96, 239, 120, 64, 48 } },
    { bfDiagTR, { 143, 0, 239, 96, 120, 64, 191 } },
    { bfDiagBL, { 96, 239, 0, 143, 120, 175, 48 } },
    { bfDiagBR, { 239, 96, 143, 0, 120, 175, 191 } },
    { bfDiagForew, { 0, 204, 204, 0, 204, 142, 140 } },
    { bfDiagBackw, { 204, 0, 0, 204, 204, 142, 141 } },
};

// The nested shapes: rings of plain colours.
const ShapeCase ringCases[] = {
    { bfSquareM, { Bg, Bg, Bg, Bg, 223, 32, Bg } },
    { bfToInner, { Bg, Bg, Bg, Bg, 223, 32, Bg } },
    { bfToOuter, { Bg, Bg, Bg, Bg, 32, 223, Bg } },
    { bfSquareTL, { 255, Bg, 0, Bg, 80, 80, 128 } },
    { bfSquareTR, { Bg, 255, Bg, 0, 80, 80, Bg } },
    { bfSquareBL, { 0, Bg, 255, Bg, 80, 0, 128 } },
    { bfSquareBR, { Bg, 0, Bg, 255, 80, 0, Bg } },
    { bfRectM, { 0, 0, 0, 0, 239, 0, 0 } },
    { bfRectTL, { 255, 0, 0, 0, 128, 175, 128 } },
    { bfRectTR, { 0, 255, 0, 0, 128, 175, 0 } },
    { bfRectBL, { 0, 0, 255, 0, 128, 0, 128 } },
    { bfRectBR, { 0, 0, 0, 255, 128, 0, 0 } },
    { bfCircular, { 0, 0, 0, 0, 223, 32, 0 } },
    { bfElliptic, { 0, 0, 0, 0, 239, 0, 0 } },
    { bfRounded, { Any, Any, Any, Any, 239, 0, 0 } }, // corners cut by under a pixel
    { bfOval, { Bg, Bg, Bg, Bg, 239, 0, 0 } },
};

// The nested shapes as path gradients: the second colour at the centre point,
// the first on the path and around it.
const ShapeCase pathCases[] = {
    { bfToOuter, { 250, 250, 250, 250, 0, 245, 247 } },
    { bfToInner, { 5, 5, 5, 5, 255, 10, 8 } },
    { bfSquareM, { 0, 0, 0, 0, 255, 10, 0 } },
    { bfSquareTL, { 250, 0, 7, 0, 86, 86, 128 } },
    { bfSquareTR, { 0, 250, 0, 7, 86, 86, 0 } },
    { bfSquareBL, { 5, 0, 250, 0, 86, 5, 128 } },
    { bfSquareBR, { 0, 5, 0, 250, 86, 5, 0 } },
    { bfRectM, { 0, 0, 0, 0, 255, 10, 8 } },
    { bfRectTL, { 250, 5, 7, 0, 128, 128, 128 } },
    { bfRectTR, { 4, 250, 0, 7, 128, 128, 4 } },
    { bfRectBL, { 5, 0, 250, 5, 128, 5, 128 } },
    { bfRectBR, { 0, 5, 4, 250, 128, 5, 4 } },
    { bfCircular, { 0, 0, 0, 0, 255, 10, 0 } },
    { bfElliptic, { 0, 0, 0, 0, 255, 10, 8 } },
    { bfRounded, { 0, 0, 0, 0, 255, 10, 8 } },
    { bfOval, { 0, 0, 0, 0, 255, 10, 8 } },
};

// Names are compared character by character, and the list order is checked at three zero-based
// positions.
TEST(BlendFill, NamesAndListOrder)
{
    EXPECT_EQ(BlendFillName(bfColor1), QStringLiteral("einfarbig 1"));
    EXPECT_EQ(BlendFillName(bfToOuter), QStringLiteral("nach außen"));
    // The leading space belongs to the name, and the escape stands for one backslash.
    EXPECT_EQ(BlendFillName(bfDiagBackw), QStringLiteral(" diag. \\ nach innen"));
    const auto &order = BlendFillListOrder();
    // The set drops repeated types, so a type listed twice cannot make up for one that is missing.
    QSet<int> seen;
    for (TBlendFillType type : order)
        seen.insert(type);
    EXPECT_EQ(seen.size(), BlendFillTypeCount);
    EXPECT_EQ(order[3], bfVertR);
    EXPECT_EQ(order[8], bfToOuter);
    EXPECT_EQ(order[30], bfDiagBR);
}

// Guards the tables themselves: 15 common shapes plus 16 nested ones give 31 for each painter. A
// new fill type without a row in the tables makes this fail instead of going untested.
TEST(BlendFill, EveryShapeIsInOneTable)
{
    QSet<int> rect, gp;
    for (const ShapeCase &c : commonCases)
        rect.insert(c.type), gp.insert(c.type);
    for (const ShapeCase &c : ringCases)
        rect.insert(c.type);
    for (const ShapeCase &c : pathCases)
        gp.insert(c.type);
    EXPECT_EQ(rect.size(), BlendFillTypeCount);
    EXPECT_EQ(gp.size(), BlendFillTypeCount);
}

TEST(BlendFill, PlainPainterColoursAtChosenPoints)
{
    for (const ShapeCase &c : commonCases)
        ExpectPoints(PaintRect(c.type), c, "BlendFillRect");
    for (const ShapeCase &c : ringCases)
        ExpectPoints(PaintRect(c.type), c, "BlendFillRect");
}

// The nested shapes need their own expectations here. For bfToOuter the rings leave the top left
// corner red, while the path gradient fills it with 250.
TEST(BlendFill, GradientPainterColoursAtChosenPoints)
{
    for (const ShapeCase &c : commonCases)
        ExpectPoints(PaintGP(c.type), c, "BlendFillGP");
    for (const ShapeCase &c : pathCases)
        ExpectPoints(PaintGP(c.type), c, "BlendFillGP");
}

TEST(BlendFill, VerticalBandsFollowTheRamp)
{
    // Four steps on 100 pixels: bands at 0, 25, 50, 75 and 100, each 26 high,
    // so the rows 0..24 show the first colour and 75..99 the fourth.
    QImage image(10, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        BlendFillRect(painter, image.rect(), image.rect(), clBlack, RGBToColor(0, 0, 200), bfVert, 4, 1);
    }
    // Band k shows k * 200 / 4, so the ramp ends at 150 and the second colour itself, 200, is not
    // reached.
    const int expected[] = { 0, 50, 100, 150 };
    for (int band = 0; band < 4; ++band) {
        EXPECT_EQ(image.pixelColor(5, band * 25).blue(), expected[band]) << band;
        // Checks the last row that belongs to the band alone. The next row, for example 25, is
        // covered by two bands of 26 rows, and the later one must win there: row 25 is expected to
        // be 50, not 0.
        EXPECT_EQ(image.pixelColor(5, band * 25 + 24).blue(), expected[band]) << band;
    }
}

// Step counts below 3 must act like 3. The bands are then 30 rows high and rise by 210 / 3 = 70,
// so row 45 lies in the second band with 70 and row 89 in the third with 140.
TEST(BlendFill, FewStepsCountAsThree)
{
    for (int steps : { 0, 1, 2, 3 }) {
        // The image is not filled beforehand, so the result depends on the fill covering all of
        // it.
        QImage image(10, 90, QImage::Format_RGB32);
        QPainter painter(&image);
        BlendFillRect(painter, image.rect(), image.rect(), clBlack, RGBToColor(0, 0, 210), bfVert, steps, 1);
        painter.end();
        EXPECT_EQ(image.pixelColor(5, 45).blue(), 70) << steps;
        EXPECT_EQ(image.pixelColor(5, 89).blue(), 140) << steps;
    }
}

TEST(BlendFill, TransparentColoursLetTheBackgroundShow)
{
    // bfColor1 uses the first colour alone, so a transparent first colour paints nothing although
    // the second is blue.
    QImage nothing = PaintRect(bfColor1, clTransparent, clBlue);
    EXPECT_EQ(nothing.pixelColor(100, 75), background);
    // Both special values count as transparent, and with nothing opaque left the canvas must stay
    // untouched.
    nothing = PaintRect(bfVert, clTransparent, clNone);
    EXPECT_EQ(nothing.pixelColor(100, 75), background);

    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        BlendFillRect(painter, image.rect(), image.rect(), clBlue, clTransparent, bfHorz, 128, 2);
    }
    EXPECT_EQ(image.pixelColor(0, 10), QColor(0, 0, 255));
    // Half-covering blue over white gives red near 128. Blue stays at exactly 255 because both
    // colours have it in full.
    const QColor middle = image.pixelColor(100, 10);
    EXPECT_NEAR(middle.red(), 128, 6);
    EXPECT_EQ(middle.blue(), 255);
    // The last of 128 steps may still hold a trace of blue: 255 * 127 / 128 is about 253, hence
    // 250 as the limit instead of pure white.
    EXPECT_GE(image.pixelColor(199, 10).red(), 250);
}

TEST(BlendFill, RingsNeverRunPastTheRamp)
{
    // With one colour transparent the mask is painted with the ring factor 5:
    // two and a half times as many rings as ramp colours. The inner rings
    // keep the last colour, so the middle shows the background.
    for (TBlendFillType type : { bfRectM, bfSquareM, bfCircular, bfElliptic, bfRounded, bfOval, bfToInner }) {
        QImage image = Canvas();
        {
            QPainter painter(&image);
            BlendFillRect(painter, image.rect(), image.rect(), clBlack, clTransparent, type, 16, 2);
        }
        // The types in the loop all carry the second colour in the middle. bfToOuter is absent
        // because its centre shows the first colour.
        EXPECT_EQ(image.pixelColor(100, 75), background) << BlendFillName(type).toStdString();
        // The outermost ring is the opaque colour (the centred squares and the
        // circle begin above the area).
        if (type == bfRectM || type == bfElliptic || type == bfRounded || type == bfOval) {
            // Red alone tells the two apart: 0 for the black ring, 255 for the background.
            EXPECT_EQ(image.pixelColor(100, 1).red(), 0) << BlendFillName(type).toStdString();
        }
    }
}

// The fill has a clip of its own, x from 50 to 199, which must be intersected with the painter's
// clip, x from 0 to 99. Only columns 50 to 99 may turn black, and afterwards the painter must have
// its old clip back.
TEST(BlendFill, PainterClippingStaysAsItWas)
{
    QImage image = Canvas();
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, 100, 150));
    BlendFillRect(painter, QRect(50, 0, 150, 150), QRect(0, 0, W, H), clBlack, clBlack, bfColor1, 16, 2);
    EXPECT_TRUE(painter.hasClipping());
    EXPECT_EQ(painter.clipBoundingRect().toRect(), QRect(0, 0, 100, 150));
    TMyGraphics graphics(&image, true, false);
    // Ends painting before the pixels are read.
    painter.end();
    EXPECT_EQ(image.pixelColor(20, 20), background); // outside the fill's clip
    EXPECT_EQ(image.pixelColor(70, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(150, 20), background); // outside the painter's clip
}

// Both colours are the same half-transparent blue, so the position in the gradient does not
// matter. One coat over red leaves 255 - 128 = 127 red and 128 blue. Painting an area twice would
// bring red down to about 63 and fail.
TEST(BlendFill, GradientColoursKeepTheirAlpha)
{
    QImage image = Canvas();
    {
        TMyGraphics graphics(&image, true, false);
        BlendFillGP(graphics, QRectF(0, 0, W, H), QColor(0, 0, 255, 128), QColor(0, 0, 255, 128), bfRectM);
        // A clip set for the shape must not stay behind on the graphics object.
        EXPECT_FALSE(graphics.hasClipping());
    }
    const QColor blended = image.pixelColor(100, 75);
    EXPECT_NEAR(blended.red(), 127, 3);
    EXPECT_NEAR(blended.blue(), 128, 3);
}

TEST(BlendFill, SheetOfAllShapes)
{
    // Both painters side by side for every shape; kept for a look when
    // TVX_PICTURE_DIR names a folder.
    const QByteArray dir = qgetenv("TVX_PICTURE_DIR");
    // Each row is 70 high for pictures of 60. The columns start at 5 and 120 and are 100 wide,
    // which leaves a margin of 10 on the right.
    QImage sheet(2 * 110 + 10, BlendFillTypeCount * 70, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < BlendFillTypeCount; ++i) {
        // Relies on the enum values running from 0 without gaps up to BlendFillTypeCount.
        const auto type = TBlendFillType(i);
        const QRect left(5, i * 70 + 5, 100, 60);
        BlendFillRect(painter, left, left, RGBToColor(0, 0, 160), RGBToColor(255, 255, 0), type, 32, 2);
        QImage gp(100, 60, QImage::Format_ARGB32);
        gp.fill(Qt::white);
        {
            // The inner block ends the graphics object before gp is drawn onto the sheet.
            TMyGraphics graphics(&gp, true, false);
            BlendFillGP(graphics, QRectF(0, 0, 100, 60), QColor(0, 0, 160), QColor(255, 255, 0), type);
        }
        painter.drawImage(120, i * 70 + 5, gp);
    }
    painter.end();
    // An unset variable and an empty one both skip saving, but the painting above runs in any
    // case.
    if (!dir.isEmpty())
        sheet.save(QString::fromLocal8Bit(dir) + "/blendfills.png");
    // No pixel is compared here; the test shows that every shape can be painted with both painters
    // at this size.
    SUCCEED();
}

} // namespace
