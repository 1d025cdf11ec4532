/*
 * Tests the drawing helpers in three ways: by their computed numbers, by pixels in an image, and
 * by what reaches a printed page or a recording paint device. Angles are tenths of a degree, and
 * turns are quarter turns. Lengths in unit mode 3 are hundredths of a millimetre. The colour
 * substitution lives in global variables, so the test that changes them also puts them back.
 */
#include "OutStuff.h"
#include "Colors.h"
#include "FakePrinters.h"
#include "FontStuff.h"
#include "PdfReader.h"
#include "QStringPrinter.h"
#include "TPrinter.h"
#include "WingdingsSymbols.h"
#include "testsupport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

TEST(FontStuffTest, MetricHeightsAndLogFonts)
{
    // A point is 1/72 inch. Mode 2 counts tenths of a millimetre, 10 / 72 * 254 = 35.28, and mode
    // 3 hundredths, so 8 points give 8 / 72 * 2540 = 282.2. The minus sign follows the LOGFONT
    // rule that a negative height means the character height without the internal leading.
    EXPECT_EQ(MetricFontHeight(10, 2), -35);
    EXPECT_EQ(MetricFontHeight(10, 3), -353); // 352.78 rounded
    EXPECT_EQ(MetricFontHeight(8, 3), -282);
    EXPECT_EQ(MetricFontHeight(10, 0), 0);
    QFont font = NewFont("Arial", 10, fsBold);
    SetMetricFontHeight(font, 0);
    EXPECT_EQ(font.pointSize(), 10) << "mode 0 leaves the font alone";
    SetMetricFontHeight(font, 3);
    EXPECT_EQ(font.pixelSize(), 353);
    EXPECT_EQ(FontToLogFont(font).Height, -353);
    EXPECT_EQ(FontToLogFont(font).Weight, 700);
    EXPECT_EQ(FontToLogFont(QFont("default")).FaceName, "MS Sans Serif");
    EXPECT_EQ(CreateRotatedFont(font, 900).Escapement, 900);
}

TEST(FontStuffTest, APageTurnedThroughItsMappingTurnsTheText)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_EQ(EffectiveTextAngle(painter, 900), 900);
    // Mirroring both axes is a half turn, so 1800 is added to the angle: 900 becomes 2700, while
    // 1800 becomes 3600, which wraps to 0.
    painter.scale(-1, -1);
    EXPECT_EQ(EffectiveTextAngle(painter, 900), 2700);
    EXPECT_EQ(EffectiveTextAngle(painter, 1800), 0);
}

TEST(OutStuffTest, TurnedRectanglesAndTheirInverse)
{
    const QRect src(100, 200, 300, 400); // left 100, top 200, right 400, bottom 600
    struct Case
    {
        int turns;
        QRect ccw;
    };
    const Case cases[] = {
        { 0, src },
        { 1, QRect(200, -400, 400, 300) }, // (top, -right, bottom, -left)
        { 2, QRect(-400, -600, 300, 400) },
        { 3, QRect(-600, 100, 400, 300) },
        { 5, QRect(200, -400, 400, 300) },
    };
    // The edges are meant as left plus width, so the right edge is 400, although QRect::right()
    // would say 399. A second turn applies the same rule to the first result: (200, -400, 400,
    // 300) has its right edge at 600 and its bottom at -100, giving (-400, -600, 300, 400). Five
    // turns equal one.
    for (const Case &c : cases) {
        EXPECT_EQ(RotateRectCCW(src, c.turns), c.ccw) << c.turns;
        EXPECT_EQ(RotateRectCW(RotateRectCCW(src, c.turns), c.turns), src) << c.turns;
    }
}

TEST(OutStuffTest, TurnedBitmapsPixelByPixel)
{
    // Width and height differ and each pixel has its own colour, so a swapped axis or a wrong
    // direction shows at once.
    QImage src(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.setPixel(x, y, qRgb(x * 50, y * 100, 7));
    // One turn goes clockwise: target pixel (x, y) comes from source (y, height - 1 - x). For (1,
    // 2) that is (2, 2 - 1 - 1) = (2, 0).
    const QImage one = RotateBitmap(src, 1);
    ASSERT_EQ(one.size(), QSize(2, 3));
    EXPECT_EQ(one.pixel(0, 0), src.pixel(0, 1)) << "top-left is the source's bottom-left";
    EXPECT_EQ(one.pixel(1, 2), src.pixel(2, 0));
    const QImage two = RotateBitmap(src, 2);
    EXPECT_EQ(two.pixel(0, 0), src.pixel(2, 1));
    const QImage three = RotateBitmap(src, 3);
    ASSERT_EQ(three.size(), QSize(2, 3));
    EXPECT_EQ(three.pixel(0, 0), src.pixel(2, 0));
    EXPECT_EQ(RotateBitmap(RotateBitmap(src, 1), 3), src);
    EXPECT_EQ(RotateBitmap(src, 0), src);
}

TEST(OutStuffTest, FontColoursAreSubstitutedOnlyWhenSwitchedOnAndSet)
{
    EXPECT_EQ(SubstituteFontColor(clRed), clRed);
    FontColorSubstitution = true;
    EXPECT_EQ(SubstituteFontColor(clRed), clRed) << "no substitute set";
    SubstituteRed = clGreen;
    SubstituteBlue = clNavy;
    EXPECT_EQ(SubstituteFontColor(clRed), clGreen);
    EXPECT_EQ(SubstituteFontColor(clBlue), clNavy);
    EXPECT_EQ(SubstituteFontColor(clMaroon), clMaroon);
    EXPECT_EQ(SubstituteFontColor(clBlack), clBlack);
    FontColorSubstitution = false;
    EXPECT_EQ(SubstituteFontColor(clRed), clRed);
    // ReplaceFontColor does not look at the switch, so it still gives the substitute after
    // substitution was turned off.
    EXPECT_EQ(ReplaceFontColor(clRed), clGreen);
    // Back to "no substitute", which the check near the top of this test relies on and other tests
    // may too.
    SubstituteRed = clNone;
    SubstituteBlue = clNone;
}

TEST(OutStuffTest, AlignedTextAndLineCounts)
{
    QImage image(2000, 2000, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(NewFont("Arial", 10, 0));
    const int w = TextWidth(painter, "Text");
    // With alignment 0 the result is the x where the text ends, so further text can follow it;
    // with 1 and 2 it is the x passed in.
    EXPECT_EQ(CanvasTextOutAligned(painter, 100, 10, "Text", 0), 100 + w);
    EXPECT_EQ(CanvasTextOutAligned(painter, 100, 10, "Text", 1), 100);
    EXPECT_EQ(CanvasTextOutAligned(painter, 100, 10, "Text", 2), 100);
    EXPECT_EQ(DrawTextInRect(painter, QRect(0, 0, 1000, 300), "A\r\nB", 0, 2, false), 2);
    // The result is the number of lines. A lone CR and a lone LF each end a line, giving 3 here,
    // while the CR LF pair above counts once and gives 2.
    EXPECT_EQ(DrawTextInRect(painter, QRect(0, 0, 1000, 300), "A\rB\nC", 1, 0, false), 3);
    EXPECT_EQ(DrawTextInRect(painter, QRect(0, 0, 1000, 300), "A", 0, 0, true), 1);
    // Turns run clockwise but escapements counter-clockwise, hence the minus. Three turns would be
    // -2700, which is the same direction as 900.
    EXPECT_EQ(TurnsToEscapement(1), -900);
    EXPECT_EQ(TurnsToEscapement(3), 900);
}

TEST(OutStuffTest, WingdingsCodesBecomeUnicodeSymbols)
{
    EXPECT_EQ(WingdingsSymbol(232), QString(QChar(0x2794))); // the location mark
    EXPECT_EQ(WingdingsSymbol(0xFC), QString(QChar(0x2714)));
    EXPECT_EQ(WingdingsSymbol(0x20), QString());
}

namespace {

// The bounding box of the dark pixels inside a region of a page image.
QRect inkIn(const QImage &page, const QRect &region)
{
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. Without dark
    // pixels it stays empty, which the caller checks for.
    QRect ink;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

TEST(OutStuffTest, TextInRectanglesInFourTurnsOnAPrintedPage)
{
    PrinterScope scope;
    testsupport::TempFolder temp;
    const QString file = temp.file("turns.pdf");
    TPrinter &printer = ZorPrinter();
    // File and units are set before BeginDoc, and the page is read back only after EndDoc, when
    // the PDF is complete.
    printer.SetPdfOutput(file, 600);
    printer.SetUnits(3);
    printer.BeginDoc();
    QPainter &painter = printer.GetCanvas().Painter();
    AssignPrintFont(painter, NewFont("Arial", 14, 0));
    painter.setPen(Qt::black);
    // Four boxes of 6 x 6 cm, text aligned left (0).
    const QRect boxes[4] = { QRect(1000, 1000, 6000, 6000), QRect(8000, 1000, 6000, 6000),
        QRect(1000, 8000, 6000, 6000), QRect(8000, 8000, 6000, 6000) };
    for (int turns = 0; turns < 4; ++turns)
        EXPECT_EQ(DrawTextInRect(painter, boxes[turns], "MMMM", turns, 0, false), 1);
    printer.EndDoc();

    const int dpi = 50;
    const QImage page = testsupport::pdfPageImage(file, 1, dpi);
    ASSERT_FALSE(page.isNull());
    // An inch has 2540 units, so at 50 dpi a box of 6000 units is 118.1 pixels, cut to 118. This
    // cutting and the blurred edges of letters are why the checks below allow two or three pixels.
    const auto px = [&](int units) { return int(units / 2540.0 * dpi); };
    QRect ink[4];
    for (int i = 0; i < 4; ++i) {
        const QRect box(px(boxes[i].left()), px(boxes[i].top()), px(6000), px(6000));
        ink[i] = inkIn(page, box);
        ASSERT_FALSE(ink[i].isEmpty()) << i;
    }
    const QPoint centre0 = QRect(px(1000), px(1000), px(6000), px(6000)).center();
    // Upright and upside down run across, the quarter turns along the height.
    EXPECT_GT(ink[0].width(), ink[0].height());
    EXPECT_GT(ink[2].width(), ink[2].height());
    EXPECT_GT(ink[1].height(), ink[1].width());
    EXPECT_GT(ink[3].height(), ink[3].width());
    // Left-aligned text starts where its own direction begins: upright at the
    // left, turned clockwise at the top, upside down at the right, turned
    // counter-clockwise at the bottom; each centred across.
    EXPECT_LE(ink[0].left() - px(1000), 2);
    EXPECT_NEAR(ink[0].center().y(), centre0.y(), 3);
    EXPECT_LE(ink[1].top() - px(1000), 2);
    EXPECT_NEAR(ink[1].center().x(), px(8000) + px(6000) / 2, 3);
    // Box 2 begins at 1000 and is 6000 wide, so its right edge is at 7000; in the same way box 3
    // ends at 8000 + 6000 = 14000 at the bottom.
    EXPECT_LE(px(7000) - ink[2].right(), 3);
    EXPECT_LE(px(14000) - ink[3].bottom(), 3);
}

namespace {

// A paint device that keeps, for every text drawn on it, whether the
// painter clipped it: a text laid out in a rectangle is clipped to it.
class TextRecorder : public QPaintDevice
{
public:
    struct Engine : QPaintEngine
    {
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            // The clip is asked for at the moment the text arrives, because the painter may drop
            // it again right afterwards.
            texts.push_back({ item.text(), painter()->hasClipping() });
        }
        Type type() const override { return User; }
        std::vector<std::pair<QString, bool>> texts;
    };

    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        // Qt asks for these values when a painter begins and when it sizes fonts. At 600 dpi a 10
        // point font is about 83 pixels high, and the large area leaves room for the wide columns
        // used below.
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 20000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 600;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt reads this metric as the pixel ratio multiplied by a fixed factor, so a ratio of
            // 1 is the factor itself.
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    // Mutable because paintEngine() is const but has to hand out a pointer through which Qt
    // changes the engine.
    mutable Engine engine;
};

} // namespace

// A list prints each cell into a row as high as TextHeight gives it (the
// font's height rounded): a text that fits it is drawn as it is, without a
// clip or a text layout, whichever way its font's height rounds; only a
// text wider than its column is cut.
TEST(OutStuffTest, ATextThatFitsItsRowIsDrawnUnclippedWhicheverWayTheHeightRounds)
{
    int roundedDown = 0;
    int roundedUp = 0;
    // Counts half points, so the sizes run from 6 to 16 points in steps of 0.5.
    for (int halves = 12; halves <= 32; ++halves) {
        SCOPED_TRACE(halves / 2.0);
        TextRecorder device;
        QPainter painter(&device);
        QFont font = NewFont("Arial", 10, 0);
        font.setPointSizeF(halves / 2.0);
        painter.setFont(font);
        // Notes which way the row height rounds at this size; a height that is already whole
        // counts as rounded up.
        const double height = QFontMetricsF(painter.font()).height();
        (std::lround(height) < height ? roundedDown : roundedUp) += 1;
        TextOutInColumn(painter, 100, 10000, 100, "Der Name der Rose", 0, true);
        TextOutInColumn(painter, 100, 10000, 500, "1:29:00", 1, true);
        TextOutInColumn(painter, 100, 400, 900, "Ein viel zu langer Titel", 0, true);
        painter.end();
        // Exactly three entries also means that each call drew its text in one piece; the lines
        // below index them.
        ASSERT_EQ(device.engine.texts.size(), 3u);
        EXPECT_EQ(device.engine.texts[0], std::make_pair(QStringLiteral("Der Name der Rose"), false));
        EXPECT_EQ(device.engine.texts[1], std::make_pair(QStringLiteral("1:29:00"), false));
        // The text that is too long has to end in the ellipsis character U+2026. Whether it was
        // clipped is left open, as only the fitting texts must go without a clip.
        EXPECT_TRUE(device.engine.texts[2].first.endsWith(QChar(0x2026)))
            << "a text wider than its column is cut";
    }
    // The sizes hold both kinds of height, or the table shows nothing.
    EXPECT_GT(roundedDown, 0);
    EXPECT_GT(roundedUp, 0);
}
