/*
 * Prints the multi-line list for the recordings of all five media and checks sort keys, block
 * order, letter breaks, legend, line wrapping and page selection. Options builds the settings for
 * one order and its choice; Print collects the rows anew and hands them to PrintMultiLineList,
 * which puts them in order. Many checks rest on word positions in the PDF, where a larger yMin is
 * lower on the page. Options made before a VarSetInclude see the new field too, as they share the
 * field handle.
 */
#include "ListCatalogueFixture.h"

#include "MultiLineList.h"
#include "ProgramIdentity.h"
#include "TKategorie.h"

#include <algorithm>

namespace {

class MultiLineListTest : public ListCatalogueFixture
{
protected:
    void SetUp() override
    {
        ListCatalogueFixture::SetUp();
        fields = VarSetCreate(255);
    }
    void TearDown() override
    {
        VarSetFree(fields);
        ListCatalogueFixture::TearDown();
    }
    TMultiLineListOptions Options(TMultiLineOrder primary, int item)
    {
        TMultiLineListOptions options;
        options.Primary = primary;
        // Each order has its own page of choices, and the order's value serves as the index into
        // PageItem.
        options.PageItem[size_t(primary)] = item;
        options.Fields = fields;
        // Print collects this same range from k1 to intern itself; the two texts do not choose its
        // rows.
        options.FromNumber = MediumNumberText(k1);
        options.ToNumber = MediumNumberText(intern);
        return options;
    }
    QString Print(const QString &name, const TMultiLineListOptions &options)
    {
        const QString file = PdfFile(name);
        // Collected anew for each print with nothing filtered out, so an earlier print's order has
        // no effect on this one.
        std::vector<TListRow> rows = CollectListRecordings(k1, intern, AllFilters(), lkNormal);
        PrintMultiLineList(ZorPrinter(), rows, options);
        return file;
    }
    TVarSet fields = nullptr;
};

TEST_F(MultiLineListTest, EachOrderTakesTheKeyItsCaptionNames)
{
    struct Case
    {
        TMultiLineOrder primary;
        int item;
        int primaryKey, secondaryKey;
    };
    // The same item means another key on another page: item 3 gives 33 for categories and classes
    // but 19 for projects and dates.
    const Case cases[] = {
        { moNumbers, 0, 12, 15 },
        { moNumbers, 1, 12, 17 },
        { moTitles, 3, 17, 12 },
        { moCategories, 0, 18, 12 },
        { moCategories, 1, 18, 17 },
        { moCategories, 2, 18, 19 },
        // "nach Projekten" and "nach Aufnahme-Datum" of the categories.
        { moCategories, 3, 18, 33 },
        { moCategories, 4, 18, 21 },
        { moClasses, 2, 19, 18 },
        { moClasses, 3, 19, 33 },
        // The projects and the recording dates read their own page.
        { moProjects, 3, 33, 19 },
        { moProjects, 4, 33, 21 },
        { moDates, 3, 21, 19 },
        { moDates, 4, 21, 33 },
        { moNorms, 5, 31, 21 },
        { moKinds, 4, 34, 33 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.primary << "/" << c.item);
        // For item 3 the other pages, apart from the titles, are set to 5 - 3 % 5 = 2 below. Read
        // from the categories page, that would mean key 19 and not 33.
        TMultiLineListOptions options = Options(c.primary, c.item);
        // Another page's choice must not count.
        for (int page = 0; page < 8; ++page)
            if (page != int(c.primary) && page != moTitles)
                options.PageItem[size_t(page)] = 5 - c.item % 5;
        // Zero is none of the expected keys, so a key that is not written shows up. letterMode has
        // to become -1 for orders other than titles, where it is the item.
        int primary = 0, secondary = 0, letterMode = 0;
        MultiLineSortKeys(options, primary, secondary, letterMode);
        EXPECT_EQ(primary, c.primaryKey);
        EXPECT_EQ(secondary, c.secondaryKey);
        EXPECT_EQ(letterMode, c.primary == moTitles ? c.item : -1);
    }
    EXPECT_EQ(MultiLineListTitle(Options(moKinds, 0)), "Liste Medienart / Medien-Nr.");
}

TEST_F(MultiLineListTest, BlocksInTheOrderOfTheKeys)
{
    struct Case
    {
        TMultiLineOrder primary;
        int item;
        QStringList order;
    };
    // Number order with item 1 sorts by title within a medium, so Alien comes before Das Boot on
    // cassette 1 while the other media keep their places.
    const Case cases[] = {
        { moNumbers, 0, { "Boot", "Alien", "Zorro", "Casablanca", "Brazil", "Heimat" } },
        { moNumbers, 1, { "Alien", "Boot", "Zorro", "Casablanca", "Brazil", "Heimat" } },
        // Titles sort with their articles: "Das Boot" under D.
        { moTitles, 0, { "Alien", "Brazil", "Casablanca", "Boot", "Heimat", "Zorro" } },
        // Category 1 before 2, by project within (Urlaub after none).
        { moCategories, 3, { "Boot", "Alien", "Brazil", "Heimat", "Zorro", "Casablanca" } },
    };
    VarSetInclude(fields, 109);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.primary << "/" << c.item);
        const QString file
            = Print(QStringLiteral("order%1-%2").arg(c.primary).arg(c.item), Options(c.primary, c.item));
        // Page and height form one sort key: a word at 50 on page 2 gets 20050 and follows one at
        // 700 on page 1 with 10700. This holds while heights stay below 10000.
        std::vector<std::pair<double, QString>> found;
        for (const testsupport::PdfWord &w : testsupport::pdfWords(file))
            if (c.order.contains(w.text))
                found.push_back({ w.page * 10000 + w.yMin, w.text });
        std::sort(found.begin(), found.end());
        QStringList order;
        for (const auto &f : found)
            order << f.second;
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(MultiLineListTest, LetterModesSetOffEachFirstLetter)
{
    // Alien, Brazil, Casablanca, Das Boot, Heimat, Zorro.
    const QString newPages = Print(QStringLiteral("newpage"), Options(moTitles, 3));
    EXPECT_EQ(testsupport::pdfPageCount(newPages), 6);
    const QStringList sheets = testsupport::pdfText(newPages).split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(sheets.size(), 6);
    // The brackets give the first and last letter on the page, while the page numbers run on
    // through the document.
    EXPECT_TRUE(sheets[0].contains("Liste Aufn.-Titel / Medien-Nr. [A - A]")) << sheets[0].toStdString();
    EXPECT_TRUE(sheets[1].contains("[B - B]")) << sheets[1].toStdString();
    EXPECT_TRUE(sheets[3].contains("[D - D]")) << sheets[3].toStdString();
    EXPECT_TRUE(sheets[5].contains("Seite 6"));

    for (int mode : { 0, 1, 2 }) {
        SCOPED_TRACE(mode);
        const QString file = Print(QStringLiteral("letters%1").arg(mode), Options(moTitles, mode));
        EXPECT_EQ(testsupport::pdfPageCount(file), 1);
        const QString text = testsupport::pdfText(file);
        EXPECT_TRUE(text.contains("[A - Z]")) << text.toStdString();
        // Only "Trennlinie" writes the letters as headings.
        const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(file);
        // findWord takes whole words, so the H of Heimat does not count; a heading is a word by
        // itself.
        EXPECT_EQ(testsupport::findWord(words, "H") != nullptr, mode == 1);
    }
    // "Lücke" leaves more room than "normal weiter".
    const auto lastY = [](const QString &file) {
        // Zorro is the last title, so its height adds up the gaps before it. 0 stands for a word
        // not found.
        const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(file);
        const testsupport::PdfWord *word = testsupport::findWord(words, "Zorro");
        return word ? word->yMin : 0.0;
    };
    EXPECT_GT(lastY(temp.file("letters2.pdf")), lastY(temp.file("letters0.pdf")));
}

TEST_F(MultiLineListTest, LegendAndTechnicalLineWithTheGeneration)
{
    for (int field : { 102, 103, 130, 110, 111, 117 })
        VarSetInclude(fields, quint16(field));
    TLookupInfo *stereo = TonInfosLookup->Add(QStringLiteral("Stereo"));
    boot->TonInfo = stereo;
    boot->Generation = 2;
    SaveRecording(boot, false);
    const QString text = testsupport::pdfText(Print(QStringLiteral("legend"), Options(moNumbers, 0)));
    for (const char *part : { "TC = Zeitindex", "L = Länge", "LP = LongPlay;", "AG = Aufn.-Gerät;",
             "TI = Ton-Info;", "Techn.-Daten: TI: Stereo", "Generation:", "Aufn.-Daten: TC:" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("BQ ="));
}

// The legend line lies between the page's rule and its footer notice and
// touches neither, whatever the size of the value font.
TEST_F(MultiLineListTest, TheLegendStandsClearOfTheFooterNotice)
{
    // Gives the footer a word of its own, [2.15], by which the notice can be found.
    ProgramVersionText = QStringLiteral("2.15");
    for (int field : { 102, 103, 130 })
        VarSetInclude(fields, quint16(field));
    for (int points : { 8, 10, 12 }) {
        SCOPED_TRACE(points);
        TMultiLineListOptions options = Options(moNumbers, 0);
        options.ValueFont.Size = points;
        options.LabelFont.Size = points;
        const auto words = testsupport::pdfWords(Print(QStringLiteral("legend%1").arg(points), options));
        const testsupport::PdfWord *footer = testsupport::findWord(words, QStringLiteral("[2.15]"));
        ASSERT_NE(footer, nullptr);
        // yMax grows downwards, so the largest value is the lower edge of the legend.
        double legendBottom = 0;
        for (const char *part : { "TC", "Zeitindex", "LP", "LongPlay;" }) {
            const testsupport::PdfWord *legend = testsupport::findWord(words, QString::fromLatin1(part));
            ASSERT_NE(legend, nullptr) << part;
            legendBottom = std::max(legendBottom, legend->yMax);
        }
        // Word boxes run from ascent to descent: boxes that meet leave the
        // glyphs apart.
        EXPECT_GE(footer->yMin, legendBottom - 0.1);
    }
    ProgramVersionText.clear();
}

// Body lines stay on the paper: an item that no longer fits its line goes
// on on the next one, where the line's items begin, and a value longer than
// a whole line is wrapped at its blanks; nothing is lost.
TEST_F(MultiLineListTest, ItemsThatNoLongerFitContinueOnTheNextLine)
{
    for (int field : { 3, 60, 64, 69, 71, 72, 73, 110, 111, 117 })
        VarSetInclude(fields, quint16(field));
    k1->Titel = QStringLiteral("Alte Filme des Vereins, Wochenschauen und Schluss");
    SaveMedium(k1);
    TLookupInfo *stereo = TonInfosLookup->Add(QStringLiteral("Zweikanalton Stereo"));
    boot->TonInfo = stereo;
    boot->Generation = 2;
    SaveRecording(boot, false);
    TMultiLineListOptions options = Options(moNumbers, 0);
    // Large fonts and wide margins leave a narrow print area, in which the long title and the many
    // items cannot share one line.
    options.ValueFont.Size = 12;
    options.LabelFont.Size = 12;
    options.MarginLeft = 50;
    options.MarginRight = 60;
    const QString pdf = Print(QStringLiteral("wrap"), options);
    const auto words = testsupport::pdfWords(pdf);
    // "Seite 1" ends at the right edge of the print area.
    double right = 0;
    // The page number is the word after Seite, so the loop stops one short of the end to be able
    // to read it.
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == QStringLiteral("Seite") && words[i].page == 1)
            right = words[i + 1].xMax;
    ASSERT_GT(right, 0);
    for (const testsupport::PdfWord &word : words)
        EXPECT_LE(word.xMax, right + 0.5) << word.text.toStdString();
    // Every item is there: the cassette's last item and the title's end.
    const QString text = testsupport::pdfText(pdf).simplified();
    for (const char *part : { "LP-Fak.:", "Max. frei:", "Schluss", "Generation: 2;", "Zweikanalton Stereo" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // A continued line starts where its items begin, after "Kassette: ".
    const testsupport::PdfWord *caption = testsupport::findWord(words, QStringLiteral("Kassette:"));
    const testsupport::PdfWord *last = testsupport::findWord(words, QStringLiteral("LP-Fak.:"));
    ASSERT_TRUE(caption && last);
    // LP-Fak.: has to stand below the caption's lower edge, thus on a later line, and not left of
    // the end of Kassette:, give or take 0.5.
    EXPECT_GT(last->yMin, caption->yMax);
    EXPECT_GE(last->xMin, caption->xMax - 0.5);
}

TEST_F(MultiLineListTest, OnlyTheChosenPageOfARange)
{
    // The episodes start at 6000, where Casablanca ends, and follow each other without a gap: the
    // last one runs from 10740 to 10800, within the 240 minutes of the cassette.
    for (int i = 0; i < 80; ++i)
        Recording(k3, QStringLiteral("Folge %1").arg(i, 3, 10, QChar('0')), 6000 + i * 60, 60);
    VarSetInclude(fields, 102);
    // Printed whole first: with three pages or more, page 2 has a page on either side.
    const int all = testsupport::pdfPageCount(Print(QStringLiteral("all"), Options(moNumbers, 0)));
    ASSERT_GE(all, 3);
    FromPage = ToPage = 2;
    const QString second = Print(QStringLiteral("second"), Options(moNumbers, 0));
    EXPECT_EQ(testsupport::pdfPageCount(second), 1);
    const QString text = testsupport::pdfText(second);
    // The page keeps the number it has in the full list. Alien, on cassette 1, belongs to page 1
    // and must be gone.
    EXPECT_TRUE(text.contains("Seite 2")) << text.toStdString();
    EXPECT_FALSE(text.contains("Alien"));
}

} // namespace
