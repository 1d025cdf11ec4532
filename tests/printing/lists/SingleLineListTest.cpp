/*
 * Prints the fixture's catalogue as one-line-per-row lists into PDF files and checks the words,
 * page counts and pixels read back from them. Tests that print build their options with one helper
 * and pass them to a second, which collects the rows, prints them and returns the file. Other
 * checks call the layout functions for widths, rows per page, fonts and captions directly. The
 * printer and the page range are global state, so they must be set before the print they are meant
 * for.
 */
#include "ListCatalogueFixture.h"

#include "ListKeys.h"
#include "ListPage.h"
#include "SingleLineList.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>

namespace {

class SingleLineListTest : public ListCatalogueFixture
{
protected:
    // Keys fill the columns from the left, and columns without a key keep their defaults. The
    // index is not checked against the number of columns, so callers must not pass too many keys.
    TSingleLineListOptions Options(TListKind kind, std::initializer_list<int> keys)
    {
        TSingleLineListOptions options;
        options.Kind = kind;
        int c = 0;
        for (int key : keys)
            options.Columns[size_t(c++)].Key = key;
        options.LabelFont = { QStringLiteral("Times New Roman"), 10, 0, 0 };
        options.ValueFont = { QStringLiteral("Arial"), 10, 0, 0 };
        options.FromNumber = MediumNumberText(k1);
        options.ToNumber = MediumNumberText(intern);
        return options;
    }
    // The kind is needed twice: options.Kind goes to the print, the parameter decides which rows
    // are collected. For scenes and music a caller must give both alike, since the parameter falls
    // back to lkNormal.
    QString Print(const QString &name, TSingleLineListOptions options, TListKind kind = lkNormal)
    {
        const QString file = PdfFile(name);
        std::vector<TListRow> rows = CollectListRecordings(k1, intern, AllFilters(), kind);
        PrintSingleLineList(ZorPrinter(), rows, options);
        return file;
    }
    // The rows' words of the first column, top to bottom.
    static QStringList Column(const QString &file, const QStringList &words)
    {
        std::vector<std::pair<double, QString>> found;
        // The page outweighs the height on it: a word at 50 on page 2 sorts as 20050, after one at
        // 800 on page 1 with 10800. A word printed twice is listed twice, so a repeated row fails
        // the comparison.
        for (const testsupport::PdfWord &w : testsupport::pdfWords(file))
            if (words.contains(w.text))
                found.push_back({ w.page * 10000 + w.yMin, w.text });
        std::sort(found.begin(), found.end());
        QStringList order;
        for (const auto &f : found)
            order << f.second;
        return order;
    }
};

TEST_F(SingleLineListTest, SortsByTheFirstTwoColumnsInEitherDirection)
{
    const QStringList titles { "Boot", "Alien", "Zorro", "Casablanca", "Brazil", "Heimat" };
    struct Case
    {
        bool desc1, desc2;
        QStringList order;
    };
    // Class first (Krimi, Doku, then none), titles within.
    const Case cases[] = {
        { false, false, { "Brazil", "Casablanca", "Heimat", "Alien", "Boot", "Zorro" } },
        { true, false, { "Boot", "Zorro", "Alien", "Brazil", "Casablanca", "Heimat" } },
        { false, true, { "Heimat", "Casablanca", "Brazil", "Alien", "Zorro", "Boot" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.desc1 << c.desc2);
        // The class (19) and the title (17) make the sort order; the medium number (12) is only
        // printed. Ascending gives groups of three, one and two titles. Descending1 turns the
        // groups round, Descending2 the titles inside each group.
        TSingleLineListOptions options = Options(lkNormal, { 19, 17, 12 });
        options.Descending1 = c.desc1;
        options.Descending2 = c.desc2;
        options.AlphaSort = true;
        const QString file = Print(QStringLiteral("sort%1%2").arg(c.desc1).arg(c.desc2), options);
        EXPECT_EQ(Column(file, titles), c.order);
        const QString text = testsupport::pdfText(file);
        EXPECT_TRUE(text.contains("Liste Klassifizierung / Aufn.-Titel")) << text.toStdString();
        EXPECT_TRUE(text.contains("Seite 1"));
        EXPECT_TRUE(text.contains("Medien: 001 bis 005")) << text.toStdString();
    }
}

TEST_F(SingleLineListTest, WidthsHeadsAndTheRightEdge)
{
    TSingleLineListOptions options = Options(lkNormal, { 17, 12, 0, 19, 18 });
    options.Heads = true;
    options.Columns[1].Width = TListColumn::wCaption;
    options.Columns[3].Width = TListColumn::wFixed;
    options.Columns[3].WidthMM = 30;
    // Too wide for the page: cut at the right edge, the columns after it left out.
    options.Columns[4].Width = TListColumn::wFixed;
    options.Columns[4].WidthMM = 400;
    const std::vector<TListRow> rows = CollectListRecordings(k1, intern, AllFilters(), lkNormal);
    // Widths are in hundredths of a millimetre, so 30 mm give 3000. The 400 mm column is measured
    // in full as 40000, and the page edge matters only when printing. A column without a key gets
    // -1.
    const std::array<int, 6> widths = MeasureColumnWidths(rows, options);
    // "Automatisch": as wide as the widest title shaped as it prints.
    const QFont titleFont = ListFont(
        MakeColumnFont(options.ValueFont, options.Columns[0].Attribute, options.Columns[0].Colour).ToQFont());
    int widest = 0;
    for (const TListRow &row : rows) {
        if (row.Recording)
            widest = std::max(widest, ListTextWidth(titleFont, ListCellText(17, row)));
    }
    EXPECT_GT(widest, 0);
    EXPECT_EQ(widths[0], widest);
    EXPECT_EQ(widths[2], -1);
    EXPECT_EQ(widths[3], 3000);
    EXPECT_EQ(widths[4], 40000);
    EXPECT_EQ(widths[5], -1);
    // "Überschrift" is at least as wide as "Medien-Nr." in the head font.
    EXPECT_GE(
        widths[1], ListTextWidth(ListFontStyled(options.LabelFont.ToQFont(), true, 8), "Medien-Nr.") - 1);

    const QString file = Print(QStringLiteral("widths"), options);
    const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(file);
    for (const char *head : { "Aufn.-Titel", "Medien-Nr.", "Klassifizierung", "Kategorie" })
        EXPECT_NE(testsupport::findWord(words, QString::fromUtf8(head)), nullptr) << head;
    const testsupport::PdfWord *head = testsupport::findWord(words, "Aufn.-Titel");
    const testsupport::PdfWord *first = testsupport::findWord(words, "Alien");
    ASSERT_TRUE(head && first);
    // The heads stand above the first row, which starts one line lower.
    EXPECT_LT(head->yMax, first->yMin + 1);
    const testsupport::PdfWord *krimiWord = testsupport::findWord(words, "Krimi");
    const testsupport::PdfWord *category = testsupport::findWord(words, "Spielfilm");
    ASSERT_TRUE(krimiWord);
    // The class column starts 30 mm and a gap after the number column.
    if (category) {
        // The class column is 30 mm wide, so the next one starts at least 30 / 25.4 * 72 = 85
        // points further right, less one point of tolerance. The page width is converted from
        // hundredths of a millimetre to points.
        EXPECT_GT(category->xMin - krimiWord->xMin, 30 / 25.4 * 72 - 1);
        EXPECT_LT(category->xMax, ZorPrinter().GetPageWidth() / 2540.0 * 72);
    }
}

TEST_F(SingleLineListTest, SceneListWithAbsoluteStart)
{
    TSingleLineListOptions options = Options(lkScenes, { 1, 3, 17 });
    const QString file = Print(QStringLiteral("scenes"), options, lkScenes);
    const QString text = testsupport::pdfText(file);
    EXPECT_TRUE(text.contains("Szenen-Liste Szenentitel")) << text.toStdString();
    EXPECT_EQ(Column(file, { "Abfahrt", "Tauchfahrt", "Wasserbomben" }),
        QStringList({ "Abfahrt", "Tauchfahrt", "Wasserbomben" }));
    // Alien starts at one hour: the scene at 10 minutes stands at 1:10.
    const QString absolute = ListCellText(3, { alien, SzeneInfoByLfdNr(-1), nullptr });
    EXPECT_TRUE(absolute.isEmpty());
    std::vector<TListRow> rows = CollectListRecordings(k1, intern, AllFilters(), lkScenes);
    ASSERT_EQ(rows.size(), 3u);
    // Both keys show the start of the same scene, but key 3 adds the start of the recording. Equal
    // texts would mean that this addition was lost.
    EXPECT_NE(ListCellText(3, rows[1]), ListCellText(2, rows[1]));
    EXPECT_TRUE(text.contains(ListCellText(3, rows[1]))) << text.toStdString();
}

TEST_F(SingleLineListTest, MusicListSortsGemaFirst)
{
    const QString file = Print(QStringLiteral("music"), Options(lkMusic, { 11, 5 }), lkMusic);
    EXPECT_EQ(Column(file, { "Marsch", "Vorspann" }), QStringList({ "Marsch", "Vorspann" }));
    EXPECT_TRUE(testsupport::pdfText(file).contains("Musik-Liste Gema / Musiktitel"));
}

TEST_F(SingleLineListTest, PagesCountedExactlyAndOnlyTheRangePrinted)
{
    // Folge 000 to Folge 149 each start where the one before ends. With the fixture's six
    // recordings the list has 156 rows, the figure used for the page count below.
    for (int i = 0; i < 150; ++i)
        Recording(k3, QStringLiteral("Folge %1").arg(i, 3, 10, QChar('0')), 6000 + i * 60, 60);
    TSingleLineListOptions options = Options(lkNormal, { 17 });
    const QString all = Print(QStringLiteral("all"), options);
    const int pages = testsupport::pdfPageCount(all);
    ASSERT_GE(pages, 3);
    const TListPage page
        = SetupListPage(ZorPrinter(), 0, 0, options.LabelFont.ToQFont(), options.ValueFont.ToQFont());
    // The count is rounded up: 20 rows at 10 a page take 2 pages, 21 take 3. An empty list still
    // takes one page.
    EXPECT_EQ(SingleLinePageCount(156, SingleLineRowsPerPage(page, false)), pages);
    EXPECT_EQ(SingleLinePageCount(0, 10), 1);
    EXPECT_EQ(SingleLinePageCount(20, 10), 2);
    EXPECT_EQ(SingleLinePageCount(21, 10), 3);

    // The range is global, so it is set only after the full print is done. Skipped pages still
    // count, which is why the single page printed is numbered 2.
    FromPage = ToPage = 2;
    const QString second = Print(QStringLiteral("second"), options);
    EXPECT_EQ(testsupport::pdfPageCount(second), 1);
    const QString text = testsupport::pdfText(second);
    EXPECT_TRUE(text.contains("Seite 2")) << text.toStdString();
    EXPECT_FALSE(text.contains("Alien"));
}

TEST_F(SingleLineListTest, NarrowPagesOrLargeFontsLeaveNoRoom)
{
    QPrinter &qt = ZorPrinter().GetHandle();
    qt.setPageSize(QPageSize(QPageSize::A5));
    ZorPrinter().SetUnits(3);
    const QFont font("Arial", 10);
    EXPECT_TRUE(ListPageHasRoom(SetupListPage(ZorPrinter(), 0, 0, font, font)));
    EXPECT_FALSE(ListPageHasRoom(SetupListPage(ZorPrinter(), 100, 100, font, font)));
    // Only 100 units lie between Top and Bottom, too little for one row. The rows per page are
    // then 0, and the page count must answer 0 too instead of dividing by it, unlike the one page
    // of an empty list.
    TListPage flat;
    flat.Top = 0;
    flat.Bottom = 100;
    flat.L = 400;
    flat.InnerRight = 1000;
    EXPECT_FALSE(ListPageHasRoom(flat));
    EXPECT_EQ(SingleLineRowsPerPage(flat, false), 0);
    EXPECT_EQ(SingleLinePageCount(5, 0), 0);
}

TEST_F(SingleLineListTest, ColumnColoursAndStyles)
{
    const TFont value { QStringLiteral("Arial"), 10, fsItalic, 0x123456 };
    struct Case
    {
        int attribute, colour;
        int style;
        TColor color;
    };
    // Attribute 0 and colour 16 keep what the value font has. The other attributes here replace
    // the style instead of adding to it, so 1 clears the italics and 2 leaves only bold. TColor
    // holds red in its lowest byte: 0x0000FF is red, 0xFF0000 blue.
    const Case cases[] = { { 0, 16, fsItalic, 0x123456 }, { 1, 9, 0, 0x0000FF }, { 2, 12, fsBold, 0xFF0000 },
        { 4, 0, fsBold | fsItalic, 0 } };
    for (const Case &c : cases) {
        const TFont font = MakeColumnFont(value, c.attribute, c.colour);
        EXPECT_EQ(font.Style, c.style);
        EXPECT_EQ(font.Color, c.color);
    }
    TSingleLineListOptions options = Options(lkNormal, { 17 });
    options.Columns[0].Colour = 9; // "Rot"
    options.Columns[0].Attribute = 2;
    const QString file = Print(QStringLiteral("red"), options);
    const QImage image = testsupport::pdfPageImage(file, 1, 50);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // Adds 1 for each clearly red pixel. Pale pixels at the edges of a stroke, where it
            // blends into the paper, do not count.
            red += p.red() > 180 && p.green() < 100 && p.blue() < 100;
        }
    EXPECT_GT(red, 20);
}

TEST(SortCaption, NamesOnlyKeysWithAnOrder)
{
    EXPECT_EQ(SortCaption(17, 12), "Aufn.-Titel / Medien-Nr.");
    EXPECT_EQ(SortCaption(0, 12), "Medien-Nr.");
    // Keys without an order drop out together with their slash, and two of them give an empty
    // caption. The scene list with keys 1 and 3 in front is therefore headed by Szenentitel alone.
    EXPECT_EQ(SortCaption(3, 4), "");
    EXPECT_EQ(SortCaption(17, 0), "Aufn.-Titel");
}

} // namespace
