/*
 * Prints a seven-page list into PDF files and reads them back to check which pages reached a
 * sheet, the order of the rows, the footer and the ink. The page selection travels through
 * globals, which have to be set before printing starts; the run then answers page by page whether
 * rows are drawn. Row texts carry their page and row number, so a sheet in the PDF can be traced
 * to the list page it came from.
 */
#include "TListPrintRun.h"
#include "FakePrinters.h"
#include "OutStuff.h"
#include "PageSelection.h"
#include "PdfReader.h"
#include "ProgramIdentity.h"
#include "TPrinter.h"
#include "testsupport.h"

#include <QFile>
#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// A list of `pages` pages of ten rows, "Zeile p.r", in device pixels as the
// list prints draw, through the page protocol.
void printList(TPrinter &printer, int pages)
{
    printer.SetUnits(0);
    printer.SetMarginsMM(8, 15, 15, 20);
    TListPrintRun run(printer);
    run.Begin();
    printer.SetFontSize(10);
    const int rowHeight = printer.MMToPixelsY(6);
    int y = printer.GetPrintTop();
    int row = 0;
    // Done() can end the loop before `pages` is reached, once NextPage has moved past the selected
    // range.
    for (int page = 1; page <= pages && !run.Done(); ++page) {
        for (int r = 1; r <= 10; ++r, ++row) {
            // Only the drawing depends on the selection; y moves on either way, so a skipped page
            // runs through the same layout as a printed one.
            if (run.Selected())
                printer.TextOutTabs(
                    printer.GetPrintLeft(), y, { QStringLiteral("Zeile %1.%2").arg(page).arg(r) });
            y += rowHeight;
        }
        // The page changes only between pages. A call after the last one would announce a page the
        // list does not have.
        if (page < pages) {
            run.NextPage();
            y = printer.GetPrintTop();
        }
    }
    run.End();
}

struct ListPrintTest : ::testing::Test
{
    PrinterScope scope;
    testsupport::TempFolder temp;
    void SetUp() override
    {
        // Title and version come back in the footer that the first test expects, as "Zorva`s
        // Tramvex [2.15]".
        ProgramTitle = "Zorva`s Tramvex";
        ProgramVersionText = "2.15";
        ProgramCopyright = QString::fromUtf8(ProgramNoticeLine);
    }
    void TearDown() override
    {
        // These globals outlive the fixture, so a range left here would cut the lists of later
        // tests. 0 and 0 with both parities on selects every page.
        FromPage = ToPage = 0;
        OddPages = EvenPages = true;
        ClearProgramIdentity();
    }
    QString print(int from, int to, bool odd, bool even)
    {
        FromPage = from;
        ToPage = to;
        OddPages = odd;
        EvenPages = even;
        // The selection is part of the name, so prints with different selections in one test do
        // not overwrite each other.
        const QString file
            = temp.file(QStringLiteral("list-%1-%2-%3%4.pdf").arg(from).arg(to).arg(odd).arg(even));
        ZorPrinter().SetPdfOutput(file, 600);
        printList(ZorPrinter(), 7);
        return file;
    }
};

} // namespace

TEST_F(ListPrintTest, SevenPagesInOrderWithTheFooterOnEach)
{
    const QString file = print(0, 0, true, true);
    EXPECT_EQ(testsupport::pdfPageCount(file), 7);
    const QString text = testsupport::pdfText(file);
    const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
    // The loop below indexes up to pages.at(6), so a shorter text has to stop the test here.
    ASSERT_GE(pages.size(), 7);
    for (int p = 1; p <= 7; ++p) {
        const QString &page = pages.at(p - 1);
        int last = -1;
        for (int r = 1; r <= 10; ++r) {
            // The line end keeps "Zeile 1.1" from matching inside "Zeile 1.10".
            const int at = page.indexOf(QStringLiteral("Zeile %1.%2").arg(p).arg(r) + QChar('\n'));
            // One check covers both presence and order: a missing row gives -1, which is never
            // greater than last.
            EXPECT_GT(at, last) << "page " << p << " row " << r;
            last = at;
        }
        EXPECT_TRUE(page.contains("Zorva`s Tramvex [2.15] - Freie Software, GNU GPL Version 3 oder später"))
            << page.toStdString();
    }
}

TEST_F(ListPrintTest, PageRangesLeaveNoSheetForSkippedPages)
{
    struct Case
    {
        int from, to;
        bool odd, even;
        QStringList firstRows; // the first row of each printed sheet
    };
    // A 0 as the end leaves the range open: from 6 to 0 prints pages 6 and 7 of the seven.
    const Case cases[] = {
        { 2, 3, true, true, { "Zeile 2.1", "Zeile 3.1" } },
        { 0, 0, true, false, { "Zeile 1.1", "Zeile 3.1", "Zeile 5.1", "Zeile 7.1" } },
        { 0, 0, false, true, { "Zeile 2.1", "Zeile 4.1", "Zeile 6.1" } },
        { 6, 0, true, true, { "Zeile 6.1", "Zeile 7.1" } },
        // "Nur die ersten" 1 with even pages only: the dialog makes the one
        // page printable.
        { 1, 1, true, true, { "Zeile 1.1" } },
    };
    for (const Case &c : cases) {
        const QString file = print(c.from, c.to, c.odd, c.even);
        EXPECT_EQ(testsupport::pdfPageCount(file), c.firstRows.size()) << c.from << "-" << c.to;
        const auto words = testsupport::pdfWords(file);
        for (int i = 0; i < c.firstRows.size(); ++i) {
            // Drops "Zeile " and keeps "2.1", since the PDF is searched word by word.
            const QString number = c.firstRows.at(i).mid(6);
            bool found = false;
            // The page compared is the sheet in the file, not the list page: for 2 to 3, "3.1" has
            // to stand on sheet 2.
            for (const auto &w : words)
                found = found || (w.text == number && w.page == i + 1);
            EXPECT_TRUE(found) << c.firstRows.at(i).toStdString() << " on sheet " << i + 1;
        }
    }
    // From 3 to 2 selects nothing: no sheet and no file at all.
    EXPECT_FALSE(QFile::exists(print(3, 2, true, true)));
}

TEST_F(ListPrintTest, APrintStopsPastTheLastPageOfItsRange)
{
    FromPage = 1;
    ToPage = 2;
    const QString file = temp.file("stop.pdf");
    ZorPrinter().SetPdfOutput(file, 600);
    printList(ZorPrinter(), 7);
    EXPECT_EQ(PageCounter, 3) << "the third page was announced, then the print stopped";
    EXPECT_EQ(testsupport::pdfPageCount(file), 2);
}

// Every list starts in black, whatever ink the document before it ended
// with (the footer's grey): the rows of the second list are as dark as the
// first's.
TEST_F(ListPrintTest, AListStartsInBlackAfterTheFooterOfTheListBefore)
{
    // A missing row yields 255, the lightest grey, so the comparison with 64 fails as well.
    auto darkest = [](const QString &file) {
        const auto words = testsupport::pdfWords(file);
        const testsupport::PdfWord *row = testsupport::findWord(words, QStringLiteral("1.1"));
        EXPECT_NE(row, nullptr);
        if (!row)
            return 255;
        const int dpi = 150;
        const QImage page
            = testsupport::pdfPageImage(file, 1, dpi).convertToFormat(QImage::Format_Grayscale8);
        // Word boxes are in points, 72 to the inch, and the image has 150 pixels to the inch: 36
        // points become pixel 75. Both corners belong to the QRect, hence the <= in the loops.
        const QRect box(QPoint(int(row->xMin * dpi / 72), int(row->yMin * dpi / 72)),
            QPoint(int(row->xMax * dpi / 72), int(row->yMax * dpi / 72)));
        int least = 255;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                least = std::min(least, qGray(page.pixel(x, y)));
        return least;
    };
    const int first = darkest(print(0, 0, true, true));
    // Has to follow the first print, whose footer leaves its ink behind. Page 1 is in both ranges,
    // so row 1.1 is found in either file.
    const int second = darkest(print(1, 2, true, true));
    EXPECT_LT(first, 64);
    EXPECT_LT(second, 64);
}
