/*
 * Checks how a list view writes its column order, widths and sorting to a byte stream, stores it
 * in a settings file under the names of form and list, and applies it again. Loading is tried with
 * matching streams, with streams from lists of fewer or more columns, and with damaged ones, which
 * must end in the design layout. The last test prints rows to a PDF and reads position and text of
 * the words back.
 */
#include "ListViewFixture.h"
#include "PdfReader.h"
#include "RowPrinter.h"
#include "TMyMemIniFile.h"
#include "testsupport.h"

#include <QPainter>
#include <QPrinter>

using namespace listfixture;

namespace {

class ListViewLayoutTest : public ListViewFixture
{
protected:
    // Called again inside some tests to get a new form and view in the design state.
    void SetUp() override
    {
        ListViewFixture::SetUp();
        // A fourth column that starts hidden.
        view->AddColumn("Kommentar", 120, Qt::AlignLeft, 13, false);
        fill(10);
        view->Loaded();
    }

    std::vector<QString> captions() const
    {
        std::vector<QString> result;
        for (int i = 0; i < view->Columns().Count(); ++i)
            result.push_back(view->Columns()[i]->Caption());
        return result;
    }

    std::vector<int> widths() const
    {
        std::vector<int> result;
        for (int i = 0; i < view->Columns().Count(); ++i)
            result.push_back(view->Columns()[i]->Width());
        return result;
    }

    // A hidden column has width 0 and keeps in OldWidth the width it gets back when shown.
    void expectDesignLayout()
    {
        EXPECT_EQ(captions(), (std::vector<QString> { "Nr.", "Titel", "Ort", "Kommentar" }));
        EXPECT_EQ(widths(), (std::vector<int> { 50, 150, 100, 0 }));
        EXPECT_EQ(view->Columns()[3]->OldWidth, 120);
    }

    testsupport::TempFolder temp;
};

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    // Narrows each value to one byte, so negative entries can be written as they are: -1 becomes
    // ff.
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

TEST(ListViewLayoutStream, TheSharedFormatByteForByte)
{
    QWidget form;
    form.setObjectName("FrmTest");
    TSortListView view(&form);
    view.setObjectName("LvTest");
    view.AddColumn("A", 80);
    view.AddColumn("B", 250);
    view.Loaded();
    view.SortByColumn(1);
    // Shows B first. The sort column is a display position, so sorting by B moves from 1 to 0 with
    // it.
    view.Header()->ApplyOrder({ 1, 0 });
    ASSERT_EQ(view.Columns()[0]->Caption(), "B");
    ASSERT_EQ(view.SortColumn, 0);
    // The stream speaks of columns in the order they were added: A's width 80 (50) comes before
    // B's 250 (fa 00), and the sort column is written as 1 although B is displayed at 0.
    EXPECT_EQ(
        view.WriteLayout().toHex(' '), QByteArray("02 02 02 01 02 00 02 50 02 00 03 fa 00 02 00 02 01 08"));
    // Writing leaves the display order as it was.
    EXPECT_EQ(view.Columns()[0]->Caption(), "B");
    EXPECT_EQ(view.SortColumn, 0);
}

TEST_F(ListViewLayoutTest, NeverStoredShowsDesignWidthsWithHiddenColumns)
{
    TMyMemIniFile ini(temp.file("Test.tx2db"));
    // The file has no entry for this list, so the load must leave the design layout in place.
    view->LoadLayout(&ini);
    expectDesignLayout();
}

TEST_F(ListViewLayoutTest, StoredPerListAndRestored)
{
    // Reorder, size, hide, show and sort through the control.
    view->Header()->ApplyOrder({ 2, 0, 1, 3 });
    // Positions are those after the reordering: 1 is now "Nr.", 2 is "Titel" and 3 is "Kommentar".
    view->Columns()[1]->SetWidth(70);
    view->SetColumnShown(3, true);
    view->SetColumnShown(2, false);
    view->SortByColumn(2);
    // Sorting by the same column a second time turns the direction to descending.
    view->SortByColumn(2);
    const auto savedCaptions = captions();
    const auto savedWidths = widths();
    const auto savedOrder = order();
    ASSERT_EQ(savedCaptions, (std::vector<QString> { "Ort", "Nr.", "Titel", "Kommentar" }));

    const QString fileName = temp.file("Test.tx2db");
    {
        TMyMemIniFile ini(fileName);
        view->SaveLayout(&ini);
        view->SaveLayout(nullptr); // no settings file: nothing happens
        // Writes the file to disk, so the second object below reads what was really stored.
        ini.UpdateFile();
    }
    TMyMemIniFile ini(fileName);
    EXPECT_GT(ini.ReadBinarySize("FrmTest", "LvTest"), 0);

    // A second list of the same form keeps its own layout.
    SetUp();
    auto *other = new TSortListView(form.get());
    other->setObjectName("LvAndere");
    other->AddColumn("X", 40);
    other->Loaded();
    // Nothing is stored under this list's name, so its width stays 40 although the file holds a
    // layout for the same form.
    other->LoadLayout(&ini);
    EXPECT_EQ(other->Columns()[0]->Width(), 40);

    view->LoadLayout(&ini);
    EXPECT_EQ(captions(), savedCaptions);
    EXPECT_EQ(widths(), savedWidths);
    EXPECT_EQ(view->Columns()[2]->Width(), 0);
    // "Titel" was hidden when saved, and its width of 150 must survive the file for a later
    // showing.
    EXPECT_EQ(view->Columns()[2]->OldWidth, 150);
    EXPECT_EQ(view->SortColumn, 2);
    EXPECT_TRUE(view->SortDescending);
    EXPECT_EQ(view->Columns()[2]->ImageIndex(), 1);
    // The new view was filled in design order, so equality shows that loading also sorted the rows
    // again.
    EXPECT_EQ(order(), savedOrder);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view->Columns()[i]->NewIndex, i);
}

TEST_F(ListViewLayoutTest, LayoutOfAListWithFewerColumnsKeepsNewColumnsAtTheirDesignPlace)
{
    // Stored when the list had two columns: "Titel" first (width 90), then "Nr." (60).
    TMyMemIniFile ini(temp.file("Test.tx2db"));
    // Sort column 1 in the stream means "Titel" as the second column added. It is displayed first
    // after loading, hence position 0 below.
    const QByteArray stream = bytes({ 2, 2, 2, 1, 2, 0, 2, 60, 2, 0, 2, 90, 2, 0, 2, 1, 9 });
    ini.WriteBinary("FrmTest", "LvTest", stream.constData(), int(stream.size()));
    view->LoadLayout(&ini);
    EXPECT_EQ(captions(), (std::vector<QString> { "Titel", "Nr.", "Ort", "Kommentar" }));
    // "Ort" and "Kommentar" have no stored width. "Kommentar" appears at 120 here, although it
    // starts hidden by design.
    EXPECT_EQ(widths(), (std::vector<int> { 90, 60, 100, 120 }));
    EXPECT_EQ(view->SortColumn, 0);
    EXPECT_TRUE(view->SortDescending);
}

TEST_F(ListViewLayoutTest, LayoutOfAListWithMoreColumnsDropsTheExtraEntries)
{
    TMyMemIniFile ini(temp.file("Test.tx2db"));
    // Five columns stored; the fifth (order entry 4, its width pair) is dropped.
    const QByteArray stream = bytes({ 2, 5, 2, 1, 2, 0, 2, 2, 2, 3, 2, 4, 2, 60, 2, 0, 2, 90, 2, 0, 2, 80, 2,
        0, 2, 0, 2, 120, 2, 77, 2, 0, 2, -1, 8 });
    ini.WriteBinary("FrmTest", "LvTest", stream.constData(), int(stream.size()));
    view->LoadLayout(&ini);
    EXPECT_EQ(captions(), (std::vector<QString> { "Titel", "Nr.", "Ort", "Kommentar" }));
    // "Kommentar" has a stored width of 0 and stays hidden, unlike in a stream that does not know
    // the column.
    EXPECT_EQ(widths(), (std::vector<int> { 90, 60, 80, 0 }));
    EXPECT_EQ(view->SortColumn, 1); // none stored: the default sort, "Nr."
}

TEST_F(ListViewLayoutTest, DamagedLayoutsFallBackToTheDesignLayout)
{
    struct Case
    {
        // Labels the case in a failure message and tells what is wrong with its stream.
        const char *name;
        QByteArray stream;
    };
    const Case cases[] = {
        { "order index at the column count",
            bytes({ 2, 4, 2, 4, 2, 0, 2, 1, 2, 2, 2, 50, 2, 0, 2, 50, 2, 0, 2, 50, 2, 0, 2, 50, 2, 0, 2, 0,
                8 }) },
        { "negative order index",
            bytes({ 2, 4, 2, -1, 2, 0, 2, 1, 2, 2, 2, 50, 2, 0, 2, 50, 2, 0, 2, 50, 2, 0, 2, 50, 2, 0, 2, 0,
                8 }) },
        { "an index named twice",
            bytes({ 2, 4, 2, 1, 2, 1, 2, 2, 2, 3, 2, 50, 2, 0, 2, 50, 2, 0, 2, 50, 2, 0, 2, 50, 2, 0, 2, 0,
                8 }) },
        { "fewer columns naming a new one", bytes({ 2, 2, 2, 3, 2, 0, 2, 50, 2, 0, 2, 50, 2, 0, 2, 0, 8 }) },
        { "unexpected tag", bytes({ 2, 1, 6, 0, 2, 50, 2, 0, 2, 0, 8 }) },
        { "Boolean with a foreign tag", bytes({ 2, 1, 2, 0, 2, 50, 2, 0, 2, 0, 2 }) },
        { "cut short", bytes({ 2, 4, 2, 3, 2, 2 }) },
        { "half an integer", bytes({ 3, 1 }) },
        { "absurd count", bytes({ 4, 0, 0, 0, 1 }) },
        { "negative count", bytes({ 2, -3, 2, 0, 8 }) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Disturbs order and widths first, so a load that merely gives up and changes nothing
        // would fail the check.
        view->Header()->ApplyOrder({ 3, 2, 1, 0 });
        view->Columns()[1]->SetWidth(33);
        TMyMemIniFile ini(temp.file("Test.tx2db"));
        ini.WriteBinary("FrmTest", "LvTest", c.stream.constData(), int(c.stream.size()));
        // Damaged data must be dealt with inside LoadLayout and not reach the caller as an
        // exception.
        EXPECT_NO_THROW(view->LoadLayout(&ini));
        expectDesignLayout();
        EXPECT_EQ(view->SortColumn, 0);
    }
}

TEST_F(ListViewLayoutTest, StandardViewRestoresDesignOrderAndWidthsAndKeepsTheSort)
{
    view->SortByColumn(1);
    view->Header()->ApplyOrder({ 3, 1, 0, 2 });
    // After the reordering, position 0 is "Kommentar" and position 2, hidden next, is "Nr.".
    view->Columns()[0]->SetWidth(200);
    view->SetColumnShown(2, false);
    const auto sorted = order();
    view->StandardView();
    expectDesignLayout();
    // "Titel" is back at position 1 and still the sorted column: resetting the layout leaves the
    // row order alone.
    EXPECT_EQ(view->SortColumn, 1);
    EXPECT_EQ(order(), sorted);
}

using testsupport::findWord;
using testsupport::PdfWord;
using testsupport::pdfWords;

TEST_F(ListViewLayoutTest, PrintedRowsReadBackFromPdf)
{
    // Texts found nowhere else in the records, so a hit in the PDF can only come from these two
    // rows.
    records[0].title = "Stadtansichten";
    records[1].place = "Düsseldorf";
    const QString pdf = temp.file("rows.pdf");
    double pointsPerPixel = 0;
    double margin = 0; // the canvas starts inside the page margins
    int columnStart = 0, columnEnd = 0, titleStart = 0;
    {
        // Lives in its own block, so the printer is gone before the PDF is read.
        QtRowPrinter printer(pdf);
        ASSERT_TRUE(printer.BeginDoc());
        QPainter *canvas = printer.GetCanvas();
        canvas->setFont(QFont("Liberation Sans", 10));
        const int resolution = printer.Printer().resolution();
        // A PDF measures in points, 72 to the inch, while the canvas works in device pixels.
        pointsPerPixel = 72.0 / resolution;
        margin = printer.Printer().pageLayout().paintRect(QPageLayout::Point).left();
        // Pixels per millimetre as a whole number: a resolution of 1200 gives 12000 / 254 = 47.
        // The expected positions use the same rounded value.
        const int mm = resolution * 10 / 254;
        // The width of an "n" is the space a right-aligned text leaves free at the end of its
        // column.
        const int gap = canvas->fontMetrics().horizontalAdvance('n');
        // Nr. right-aligned in 15 mm, Titel 50 mm, Ort skipped (0), Kommentar
        // beyond the widths: printed after the previous text.
        const std::vector<int> widths { -15 * mm, 50 * mm, 0 };
        columnStart = 10 * mm;
        columnEnd = columnStart + 15 * mm - gap;
        titleStart = columnStart + 15 * mm;
        view->PrintRow(printer, columnStart, 10 * mm, widths, 0);
        view->PrintRow(printer, columnStart, 20 * mm, widths, 1);
        printer.NewPage();
        // Prints row 1 again, now with a width for all four columns, so its place appears on this
        // page only.
        view->PrintRow(printer, columnStart, 10 * mm, { 20 * mm, 20 * mm, 30 * mm, 20 * mm }, 1);
        printer.EndDoc();
    }
    const auto words = pdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext gave nothing";
    const PdfWord *title = findWord(words, "Stadtansichten");
    ASSERT_NE(title, nullptr);
    // Allows 1.5 points for rounding and for the space beside the letter's outline.
    EXPECT_NEAR(title->xMin, margin + titleStart * pointsPerPixel, 1.5);
    // The right-aligned number ends at its column's end.
    const PdfWord *one = findWord(words, "1");
    ASSERT_NE(one, nullptr);
    EXPECT_NEAR(one->xMax, margin + columnEnd * pointsPerPixel, 1.5);
    EXPECT_LT(one->xMax, title->xMin);
    // Width 0: the place of the first page's rows is not printed.
    int koeln = 0, duesseldorf = 0;
    for (const PdfWord &w : words) {
        // Adds 1 for a match and 0 otherwise, counting over both pages.
        koeln += w.text == "Köln";
        duesseldorf += w.text == "Düsseldorf";
    }
    EXPECT_EQ(koeln, 0);
    EXPECT_EQ(duesseldorf, 1); // on the second page, where its column has a width
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 2);
}
