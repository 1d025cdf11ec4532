/*
 * Checks how TPreview places a sheet in the control and converts between pixels and logical units.
 * The sheet keeps its proportions, is centred, and at normal zoom leaves at least four pixels on
 * each side. Render calls OnPaint with a canvas already scaled to units, and mouse positions go
 * back through the same mapping. Without a printer the page comes from the user sizes and borders;
 * with one it is the printer's page.
 */
#include "TPreview.h"
#include "FakePrinters.h"
#include "testsupport.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The scope is declared first so that it is in force when the preview is constructed. The default
// page is square, so a control of 400 by 400 gives a square sheet.
struct PreviewTest : ::testing::Test
{
    PrinterScope scope; // no printer: the user page
    TPreview preview;
    void SetUp() override { preview.resize(400, 400); }
};

} // namespace

TEST_F(PreviewTest, AUserPageFitsTheControlWithFourPixelsToSpare)
{
    EXPECT_FALSE(preview.PrinterPage());
    ASSERT_TRUE(preview.HasSheet());
    EXPECT_EQ(preview.SheetRect(), QRect(4, 4, 392, 392));
    // One logical unit is 1/100 of a page unit: 5000 is half the sheet.
    int drawnAt = -1;
    preview.OnPaint = [&](TPreview *sender) {
        drawnAt = sender->Canvas()->combinedTransform().map(QPointF(5000, 0)).toPoint().x();
        sender->Canvas()->fillRect(QRect(0, 0, 5000, 5000), Qt::black);
    };
    const QImage &picture = preview.Render();
    // 5000 of 10000 units is half of the 392 pixels, 196, after the left margin of 4.
    EXPECT_EQ(drawnAt, 4 + 196);
    EXPECT_EQ(qGray(picture.pixel(10, 10)), 0);
    EXPECT_EQ(qGray(picture.pixel(210, 10)), 255) << "the sheet right of the half";
    EXPECT_NE(picture.pixel(2, 2), picture.pixel(210, 10)) << "the border around the sheet";
    EXPECT_EQ(preview.ScreenToUnitsX(4 + 196), 5000);
    preview.SetPrinterPage(true);
    EXPECT_FALSE(preview.PrinterPage()) << "no printer: it stays the user page";
}

TEST_F(PreviewTest, ResizedAndZoomed)
{
    preview.SetUserWidth(200);
    preview.SetUserHeight(100);
    preview.resize(600, 400);
    // The width decides: 600 - 8 = 592, half of that is 296 high, and (400 - 296) / 2 = 52 is the
    // top.
    EXPECT_EQ(preview.SheetRect(), QRect(4, 52, 592, 296));
    preview.SetZoom(30);
    // A zoom of 30 is raised to 50. The sheet is then 296 by 148, centred at (600 - 296) / 2 = 152
    // and (400 - 148) / 2 = 126.
    EXPECT_EQ(preview.Zoom(), 50);
    EXPECT_EQ(preview.SheetRect(), QRect(152, 126, 296, 148));
    preview.resize(400, 400);
    preview.SetUserWidth(100);
    preview.SetUserHeight(100);
    preview.SetZoom(200);
    // Twice as large: the corner stays at the control's, the rest is cut.
    EXPECT_EQ(preview.SheetRect(), QRect(0, 0, 400, 400));
    preview.SetUserWidth(0);
    EXPECT_EQ(preview.UserWidth(), 1);
}

TEST_F(PreviewTest, ThePrintableRectangleOfTheUserBorders)
{
    preview.SetUserBorderX(10);
    preview.SetUserBorderY(10);
    preview.SetShowPrintRect(true);
    const QRect sheet = preview.SheetRect();
    // A border of 10 on a page of 100 is a tenth of 392 pixels, rounded to 39; 392 - 2 * 39 leaves
    // 314.
    EXPECT_EQ(preview.PrintRect(), QRect(sheet.left() + 39, sheet.top() + 39, 314, 314));
    const QRect units = preview.GetPrintRectUnits();
    // One pixel is about 25.5 units, and 39 pixels come to about 995, so the tolerance has to
    // allow for whole pixels.
    EXPECT_NEAR(units.left(), 1000, 5);
    EXPECT_NEAR(units.left() + units.width(), 9000, 5);
    const QImage &picture = preview.Render();
    // The unprintable border is hatched red on white, the printable part white.
    bool red = false;
    // The hatching leaves white gaps, so one red pixel anywhere in the row is enough.
    for (int x = sheet.left(); x < sheet.left() + 39; ++x)
        red = red || (qRed(picture.pixel(x, 100)) > 200 && qGreen(picture.pixel(x, 100)) < 80);
    EXPECT_TRUE(red);
    EXPECT_EQ(picture.pixel(200, 200), qRgb(255, 255, 255));
}

TEST_F(PreviewTest, AClickReportsLogicalUnits)
{
    preview.show();
    QList<QPoint> downs;
    int clicks = 0;
    preview.OnMouseDown
        = [&](TPreview *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { downs << QPoint(x, y); };
    preview.OnClick = [&](TPreview *) { ++clicks; };
    QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(200, 396));
    ASSERT_EQ(downs.size(), 2);
    EXPECT_EQ(downs[0], QPoint(0, 0));
    // (200 - 4) / 392 is half the width, and (396 - 4) / 392 the full height.
    EXPECT_EQ(downs[1], QPoint(5000, 10000));
    EXPECT_EQ(clicks, 2);
    preview.RawMousePos = true;
    QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(50, 60));
    EXPECT_EQ(downs.last(), QPoint(50, 60));
}

TEST_F(PreviewTest, AControlOfEightPixelsOrLessPaintsNoSheet)
{
    int painted = 0;
    preview.OnPaint = [&](TPreview *) { ++painted; };
    // The two margins of four pixels use up eight, so nothing is left for a sheet. At nine, one
    // pixel remains.
    for (const QSize size : { QSize(400, 8), QSize(400, 5), QSize(8, 400), QSize(3, 3) }) {
        preview.resize(size);
        EXPECT_FALSE(preview.HasSheet()) << size.width() << "x" << size.height();
        preview.Render();
        EXPECT_EQ(preview.ScreenToUnitsX(5), 0);
    }
    EXPECT_EQ(painted, 0);
    preview.resize(9, 9);
    EXPECT_TRUE(preview.HasSheet());
}

TEST_F(PreviewTest, APdfPrinterGivesThePrinterPage)
{
    testsupport::TempFolder temp;
    ZorPrinter().SetPdfOutput(temp.file("p.pdf"), 600);
    // Created after the PDF output is set, so that it starts with the printer's page; the
    // fixture's preview was built without a printer.
    TPreview page;
    page.resize(400, 400);
    EXPECT_TRUE(page.PrinterPage());
    // A4 upright: 210 by 297 millimetres.
    EXPECT_EQ(page.SheetRect().height(), 392);
    EXPECT_NEAR(page.SheetRect().width(), 392 * 210 / 297, 2);
}
