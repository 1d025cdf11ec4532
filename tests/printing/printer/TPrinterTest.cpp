/*
 * Drives the one global printer object through selection, units, fonts, page breaks and text
 * output, and checks the page selection that decides which pages are printed. A PrinterScope sets
 * up the queues a test sees, and output goes to PDF files that are read back. A job runs from
 * BeginDoc to EndDoc or Abort. Printer, unit and margins are set before it, while fonts and
 * drawing need it running. The page selection lives in global variables that outlast a test.
 */
#include "TPrinter.h"
#include "EPrinter.h"
#include "FakePrinters.h"
#include "PageSelection.h"
#include "PdfReader.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// Turns the outcome into a text, so that one comparison checks both that an error came and which
// one. An action that does not throw gives "(no error)", which matches no expected message.
// Exceptions of other types pass through.
QString printerError(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EPrinter &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(TPrinterTest, WithoutAnyPrinterTheObjectIsMadeButPrintingSaysWhyAndWritesNothing)
{
    PrinterScope scope;
    TPrinter *printer = nullptr;
    EXPECT_NO_THROW(printer = &ZorPrinter());
    EXPECT_FALSE(PrinterAvailable());
    EXPECT_EQ(printer->GetPrinterIndex(), -1);
    EXPECT_EQ(printer->PrinterName(), QString());
    EXPECT_EQ(printerError([&] { printer->BeginDoc(); }), "Zur Zeit ist kein Standard-Drucker gewählt");
    // The failed BeginDoc must leave the object idle, or later calls would take a job to be
    // running.
    EXPECT_FALSE(printer->Printing());
    EXPECT_EQ(printerError([&] { printer->GetOrientation(); }),
        "Operation auf ausgewähltem Drucker nicht verfügbar");
}

TEST(TPrinterTest, TheDefaultPrinterIsSelectedAndAFaxIsPassedOver)
{
    struct Case
    {
        QStringList names;
        QSet<QString> unusable;
        bool found;
        QString selected;
    };
    // The search begins at the default, the first name of each case. "Büro-FAX" shows that the
    // word may stand anywhere in the name and in either case. In the second row Laser is no fax
    // but unusable, so the search goes on to Tinte.
    const Case cases[] = {
        { { "Fax", "Laser" }, {}, true, "Laser" },
        { { "Büro-FAX", "Laser", "Tinte" }, { "Laser" }, true, "Tinte" },
        { { "Fax", "Fax 2" }, {}, false, "Fax 2" }, // the last one tried stays
    };
    for (const Case &c : cases) {
        PrinterScope scope(c.names, c.names.first(), c.unusable);
        EXPECT_EQ(ZorPrinter().GetPrinterIndex(), 0);
        EXPECT_EQ(SelectNonFaxPrinter(), c.found) << c.names.join(",").toStdString();
        EXPECT_EQ(ZorPrinter().PrinterName(), c.selected);
    }
}

TEST(TPrinterTest, AQueueNamedPdfIsAPrinterAndTheProgramsPdfFileIsADeviceOfItsOwn)
{
    // Debian's cups-pdf names its queue "PDF" and makes it the default.
    testsupport::TempFolder temp;
    PrinterScope scope({ "Laser", "PDF", "Fax" }, "PDF", {}, temp.path());
    TPrinter &printer = ZorPrinter();
    // Prints one word as a whole job on whatever device is selected at that moment. The word then
    // shows which file the job reached.
    const auto print = [&](const char *word) {
        printer.BeginDoc();
        printer.TextOutAligned(300, 300, QString::fromUtf8(word), 0);
        printer.EndDoc();
    };
    const QString queueJobs = temp.file("PDF.job");
    ASSERT_TRUE(PrinterAvailable());
    EXPECT_EQ(printer.PrinterName(), "PDF");
    EXPECT_FALSE(printer.IsPdfOutput());
    EXPECT_NO_THROW(printer.GetOrientation());
    ASSERT_NO_THROW(print("Warteschlange"));
    EXPECT_TRUE(testsupport::pdfText(queueJobs).contains("Warteschlange"));

    const QString file = temp.file("liste.pdf");
    printer.SetPdfOutput(file);
    // The file output is added behind the three queues, so it gets index 3 and the queues keep
    // their places.
    EXPECT_EQ(printer.GetPrinters(), QStringList({ "Laser", "PDF", "Fax", "PDF an " + file }));
    EXPECT_EQ(printer.GetPrinterIndex(), 3);
    EXPECT_TRUE(printer.IsPdfOutput());
    ASSERT_NO_THROW(print("Datei"));
    EXPECT_TRUE(testsupport::pdfText(file).contains("Datei"));
    EXPECT_FALSE(testsupport::pdfText(queueJobs).contains("Datei"));

    // The queue by its names or its place in the list is the queue again.
    printer.SetPrinter("PDF", QString(), QString());
    EXPECT_EQ(printer.GetPrinterIndex(), 1);
    EXPECT_FALSE(printer.IsPdfOutput());
    // Setting the same file again selects the entry already listed instead of adding a fifth. The
    // queue is then chosen by its place, and the next job must not touch the PDF file.
    printer.SetPdfOutput(file);
    printer.SetPrinterIndex(1);
    ASSERT_NO_THROW(print("Zurück"));
    EXPECT_TRUE(testsupport::pdfText(queueJobs).contains("Zurück"));
    EXPECT_TRUE(testsupport::pdfText(file).contains("Datei")) << "the file output kept its file";
    EXPECT_EQ(printer.GetPrinters().size(), 4) << "the file output is listed once";

    // A queue added since the list was read is listed by its name alone.
    printer.SetPrinter("Buero_PDF", QString(), QString());
    EXPECT_EQ(printer.PrinterName(), "Buero_PDF");
}

TEST(TPrinterTest, SelectionErrorsAndDocumentStateErrors)
{
    PrinterScope scope({ "Laser" }, "Laser");
    TPrinter &printer = ZorPrinter();
    // With one printer in the list, index 1 is already past the end. -1 is not tried, as
    // GetPrinterIndex reports it when no printer is selected.
    EXPECT_EQ(
        printerError([&] { printer.SetPrinterIndex(1); }), "Druckerindex außerhalb des zulässigen Bereichs");
    EXPECT_EQ(
        printerError([&] { printer.SetPrinterIndex(-2); }), "Druckerindex außerhalb des zulässigen Bereichs");
    EXPECT_EQ(printerError([&] { printer.NewPage(); }), "Der Drucker druckt aktuell nicht");
    EXPECT_EQ(printerError([&] { printer.EndDoc(); }), "Der Drucker druckt aktuell nicht");
    EXPECT_EQ(printerError([&] { printer.SetFontSize(10); }), "Der Drucker druckt aktuell nicht");
    EXPECT_EQ(printerError([&] { printer.GetCanvas().Painter(); }), "Der Drucker druckt aktuell nicht");

    testsupport::TempFolder temp;
    printer.SetPdfOutput(temp.file("doc.pdf"));
    EXPECT_EQ(printer.PrinterName(), "PDF an " + temp.file("doc.pdf"));
    printer.BeginDoc();
    // These refusals must not harm the running job: the EndDoc below is not wrapped, so an
    // exception from it would fail the test.
    EXPECT_EQ(printerError([&] { printer.BeginDoc(); }), "Druckvorgang läuft");
    EXPECT_EQ(printerError([&] { printer.SetPrinterIndex(0); }), "Druckvorgang läuft");
    EXPECT_EQ(printerError([&] { printer.SetOrientation(poLandscape); }), "Druckvorgang läuft");
    printer.EndDoc();
}

TEST(TPrinterTest, MarginsSurviveAChangeOfUnitUpToRounding)
{
    PrinterScope scope;
    testsupport::TempFolder temp;
    TPrinter &printer = ZorPrinter();
    printer.SetPdfOutput(temp.file("m.pdf"), 600);
    ASSERT_EQ(printer.PixelsPerInchX(), 600);
    // The unit is still pixels here: 10 mm are 10 / 25.4 * 600 = 236.2 pixels, kept as 236.
    // Changing the unit converts this rounded value, not the 10 mm first given.
    printer.SetMarginsMM(10, 10, 10, 10);
    EXPECT_EQ(printer.MarginLeft(), 236);
    printer.SetUnits(3);
    // 236 pixels are 999 hundredths of a millimetre, not 1000.
    EXPECT_EQ(printer.MarginLeft(), 999);
    EXPECT_EQ(printer.MarginBottom(), 999);
    EXPECT_EQ(printer.GetPrintLeft(), 999);
    EXPECT_EQ(printer.GetPrintRight(), printer.GetPageWidth() - 999);
    EXPECT_EQ(printer.GetPrintWidth(), printer.GetPrintRight() - 999);
    EXPECT_EQ(printer.GetPageWidth(), printer.PhysicalWidth() * 2540 / 600);
    // 595 points are about 20990 hundredths of a millimetre, and whole pixels take off a little
    // more, hence the tolerance.
    EXPECT_NEAR(printer.GetPageWidth(), 21000, 15); // A4 (595 points)
    // The unit already set, or a change while printing, changes nothing.
    printer.SetUnits(3);
    EXPECT_EQ(printer.MarginLeft(), 999);
    printer.BeginDoc();
    // A change of unit during a job is ignored without an error, unlike a change of orientation,
    // which throws.
    printer.SetUnits(0);
    EXPECT_EQ(printer.Units(), 3);
    EXPECT_EQ(printer.MarginLeft(), 999);
    printer.Abort();
    EXPECT_FALSE(QFile::exists(temp.file("m.pdf"))) << "an aborted job leaves no file";
}

TEST(TPrinterTest, FontSizesInEveryUnit)
{
    PrinterScope scope;
    testsupport::TempFolder temp;
    TPrinter &printer = ZorPrinter();
    printer.SetPdfOutput(temp.file("f.pdf"), 600);
    // The height is the size over 72 times the units per inch, cut to a whole number. For 10
    // points, unit 3 gives 10 / 72 * 2540 = 352.8, so 352; unit 2 gives 35 and unit 1 gives 138.
    struct Case
    {
        quint8 unit;
        int height;
    };
    // Negative heights are the em size without leading.
    for (const Case c : { Case { 3, -352 }, Case { 2, -35 }, Case { 1, -138 } }) {
        // The unit has to come before BeginDoc, and the Abort at the end of each round makes the
        // next change possible.
        printer.SetUnits(c.unit);
        printer.BeginDoc();
        printer.SetFontSize(10);
        EXPECT_EQ(printer.GetCanvas().FontHeight(), c.height) << int(c.unit);
        EXPECT_EQ(printer.GetCanvas().FontSize(), 10);
        printer.Abort();
    }
    printer.SetUnits(0);
    printer.BeginDoc();
    printer.SetFontSize(10);
    EXPECT_EQ(printer.GetCanvas().FontSize(), 10);
    EXPECT_EQ(printer.GetCanvas().FontHeight(), -83); // 10 points at 600 dpi
    printer.Abort();
}

TEST(TPrinterTest, ConversionsOfTheUnits)
{
    PrinterScope scope;
    testsupport::TempFolder temp;
    TPrinter &printer = ZorPrinter();
    printer.SetPdfOutput(temp.file("c.pdf"), 600);
    EXPECT_EQ(printer.PixelsToUnitsX(600), 600);
    printer.SetUnits(1);
    EXPECT_EQ(printer.PixelsToUnitsX(600), 1000);
    EXPECT_DOUBLE_EQ(printer.UnitsToPixelsY(1000), 600.0);
    printer.SetUnits(2);
    // -601 * 254 / 600 is -254.4; rounding down would give -255.
    EXPECT_EQ(printer.PixelsToUnitsY(-601), -254); // truncated toward zero
    EXPECT_EQ(printer.MMToPixelsX(25.4), 600);
    EXPECT_EQ(printer.UnitsPerInch(), 254);
    // An unknown unit counts as one per inch, which keeps divisions by this value away from zero.
    printer.SetUnits(7);
    EXPECT_EQ(printer.UnitsPerInch(), 1);
}

TEST(TPrinterTest, DeferredPageBreaksLeaveNoBlankSheet)
{
    PrinterScope scope;
    testsupport::TempFolder temp;
    TPrinter &printer = ZorPrinter();
    printer.SetUnits(3);
    struct Case
    {
        const char *name;
        std::function<void()> body;
        int pages;
        int pageNumber;
    };
    const auto text = [&](const char *t) { printer.TextOutAligned(1000, 1000, QString::fromLatin1(t), 0); };
    // NewPage(false) only notes the break, and the next output carries it out. The page number
    // moves on at once, so a break at the end gives number 2 but one sheet. A second break while
    // one is pending changes nothing.
    const Case cases[] = {
        { "break at the end",
            [&] {
                text("eins");
                printer.NewPage(false);
            },
            1, 2 },
        { "two breaks count once",
            [&] {
                text("eins");
                printer.NewPage(false);
                printer.NewPage(false);
                text("zwei");
            },
            2, 2 },
        { "an immediate break",
            [&] {
                text("eins");
                printer.NewPage(true);
                text("zwei");
            },
            2, 2 },
    };
    for (const Case &c : cases) {
        const QString file = temp.file(QString::fromLatin1(c.name) + ".pdf");
        printer.SetPdfOutput(file);
        printer.BeginDoc();
        EXPECT_TRUE(printer.PageEmpty());
        c.body();
        // Has to be read before EndDoc, which sets the number back to 0.
        EXPECT_EQ(printer.PageNumber(), c.pageNumber) << c.name;
        printer.EndDoc();
        EXPECT_EQ(printer.PageNumber(), 0);
        EXPECT_EQ(testsupport::pdfPageCount(file), c.pages) << c.name;
    }
    // A document on which nothing was drawn is no job at all.
    const QString empty = temp.file("empty.pdf");
    printer.SetPdfOutput(empty);
    printer.BeginDoc();
    printer.NewPage(false);
    printer.EndDoc();
    EXPECT_FALSE(QFile::exists(empty));
}

TEST(TPrinterTest, TextOutputAtTabStopsAndInColumns)
{
    PrinterScope scope;
    testsupport::TempFolder temp;
    TPrinter &printer = ZorPrinter();
    printer.SetPdfOutput(temp.file("t.pdf"), 600);
    printer.SetUnits(3);
    printer.SetMarginsMM(0, 0, 0, 0);
    printer.SetMargins(2000, 2000, 2000, 2000);
    printer.BeginDoc();
    printer.SetFontSize(10);
    // The painter exists only while a job runs, and the font size must be set first, or the widths
    // would belong to another font.
    const QFontMetricsF metrics(printer.GetCanvas().Painter().font());
    const auto width = [&](const QString &t) { return int(std::lround(metrics.horizontalAdvance(t))); };

    printer.SetTabs({ 300, -200 });
    const int x = 1000;
    // Each tab is the distance to the next text, and the sign does not change that distance:
    // "Dritter" starts at 1000 + 300 + 200 = 1500. The result is the end of the last text.
    EXPECT_EQ(printer.TextOutTabs(x, 0, { "a", "b", "Dritter" }), x + 500 + width("Dritter"));
    EXPECT_EQ(printer.TextOutTabs(x, 0, {}), x);
    // Only left-aligned text (0) moves the position to its end. Centred (1), right-aligned (2) and
    // unknown alignments return the x they were given.
    EXPECT_EQ(printer.TextOutAligned(0, 0, "Mitte", 1), 0);
    EXPECT_EQ(printer.TextOutAligned(4000, 0, "Rechts", 2), 4000);
    EXPECT_EQ(printer.TextOutAligned(4000, 0, "Links", 0), 4000 + width("Links"));
    EXPECT_EQ(printer.TextOutAligned(4000, 0, "Nichts", 7), 4000);
    // Columns advance by exactly their widths, whatever the text.
    printer.SetTabs({ 1500, -800 });
    EXPECT_EQ(
        printer.TextOutColumns(x, 2000, true, { "Ein sehr langer Titel, der nicht passt", "12" }), x + 2300);
    // Without tabs each column is as wide as its own text.
    printer.SetTabs({});
    EXPECT_EQ(printer.TextOutColumns(x, 3000, false, { "a", "b" }), x + width("a") + width("b"));
    printer.EndDoc();
    const QString text = testsupport::pdfText(temp.file("t.pdf"));
    EXPECT_TRUE(text.contains("Mitte"));
    EXPECT_TRUE(text.contains("Ein")) << text.toStdString();
    EXPECT_FALSE(text.contains("passt")) << "cut at the column's edge";
}

TEST(TPrinterTest, UnitsDrawFromThePaperCorner)
{
    PrinterScope scope;
    testsupport::TempFolder temp;
    TPrinter &printer = ZorPrinter();
    const QString file = temp.file("corner.pdf");
    printer.SetPdfOutput(file, 600);
    printer.SetUnits(3);
    printer.BeginDoc();
    printer.SetFontSize(12);
    printer.TextOutAligned(2540, 5080, "Zoll", 0); // one inch from the left, two from the top
    printer.EndDoc();
    const auto words = testsupport::pdfWords(file);
    const testsupport::PdfWord *word = testsupport::findWord(words, "Zoll");
    ASSERT_NE(word, nullptr);
    // PDF positions count 72 points to the inch, so 2540 and 5080 units become 72 and 144. The
    // margins do not shift the text.
    EXPECT_NEAR(word->xMin, 72, 1.5);
    EXPECT_NEAR(word->yMin, 144, 3);
}

TEST(PageSelectionTest, PagesOfRangesAndOddOrEven)
{
    struct Case
    {
        int from, to;
        bool odd, even;
        QList<int> selected; // of pages 1 to 10
    };
    // A 0 leaves that end of the range open, so 4 to 0 runs to the last page, while 3 to 2 selects
    // nothing. Odd and even are switched separately, and with both off no page is left.
    const Case cases[] = {
        { 0, 0, true, true, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        { 3, 2, true, true, {} },
        { 2, 3, true, true, { 2, 3 } },
        { 0, 0, false, false, {} },
        { 0, 0, true, false, { 1, 3, 5, 7, 9 } },
        { 0, 0, false, true, { 2, 4, 6, 8, 10 } },
        { 4, 0, true, true, { 4, 5, 6, 7, 8, 9, 10 } },
    };
    for (const Case &c : cases) {
        FromPage = c.from;
        ToPage = c.to;
        OddPages = c.odd;
        EvenPages = c.even;
        QList<int> selected;
        // PageIsSelected counts the pages itself: true starts again at page 1, false moves one on.
        // It must be called once for each page, in order. The answer is also left in PageSelected.
        for (int page = 1; page <= 10; ++page) {
            if (PageIsSelected(page == 1))
                selected << page;
            EXPECT_EQ(PageSelected, selected.contains(page));
        }
        EXPECT_EQ(selected, c.selected) << c.from << "-" << c.to;
    }
    // An open range has no last page: page 10000 is printed too.
    FromPage = 0;
    ToPage = 0;
    OddPages = EvenPages = true;
    PageCounter = 9999;
    EXPECT_TRUE(PageIsSelected(false));
    EXPECT_EQ(PageCounter, 10000);
    EXPECT_FALSE(PagesPastRange());
    ToPage = 5;
    EXPECT_TRUE(PagesPastRange());
    // Opens the range again, since it is global and would limit what later prints put out.
    FromPage = ToPage = 0;
}

// A job for a print system's queue is spooled into a file of the temporary
// folder that the print system takes when the job ends. Cancelled, or with
// nothing drawn, that file goes before it is handed over, so no job reaches
// the queue; any other file opened meanwhile stays.
TEST(TPrinterTest, ASpooledJobCancelledOrEmptyLeavesNoJobAndTakesNoOtherFile)
{
    PrinterScope scope({ "PDF" }, "PDF", {}, {}, true);
    TPrinter &printer = ZorPrinter();
    const QString spool = QDir::tempPath() + "/PDF.job";
    struct Case
    {
        const char *what;
        bool draw;
        bool cancel;
        bool jobLeft;
        // True only for a job that ended with nothing drawn. A cancelled job does not count as
        // one, though it leaves no file either.
        bool nothingPrinted;
    };
    const Case cases[] = {
        { "cancelled", true, true, false, false },
        { "nothing drawn", false, false, false, true },
        { "printed", true, false, true, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A file left by an earlier round or run would satisfy the check after BeginDoc without
        // anything having been spooled.
        QFile::remove(spool);
        printer.BeginDoc();
        ASSERT_TRUE(QFile::exists(spool)) << "the job is spooled while it runs";
        QFile other(QDir::tempPath() + "/anderes.tmp");
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("bleibt");
        other.flush();
        if (c.draw)
            printer.TextOutAligned(300, 300, QStringLiteral("Seite"), 0);
        printer.NewPage(false);
        if (c.cancel)
            printer.Abort();
        else
            printer.EndDoc();
        EXPECT_EQ(QFile::exists(spool), c.jobLeft);
        EXPECT_EQ(printer.NothingPrinted(), c.nothingPrinted);
        other.close();
        EXPECT_TRUE(QFile::exists(other.fileName())) << "a file the job did not open was taken";
        EXPECT_TRUE(other.remove());
    }
    // Reads the file of the last case, so "printed" must stay last in the table. Its deferred
    // break at the end added no second page.
    EXPECT_EQ(testsupport::pdfPageCount(spool), 1);
}
