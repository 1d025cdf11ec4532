/*
 * Prints the contents sheets of one medium or a range into PDF files and checks the text, word
 * positions and page counts read back from them. A test chooses field numbers and options, then
 * calls Print, which goes through the printer object and PrintContents, or Preview, which draws a
 * single page with DrawMediumContents. The field set is shared by handle between the fixture and
 * options, so a change through Choose or VarSetClear takes effect at the next print without
 * setting options again.
 */
#include "ListCatalogueFixture.h"

#include "MediumContents.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

class MediumContentsTest : public ListCatalogueFixture
{
protected:
    void SetUp() override
    {
        ListCatalogueFixture::SetUp();
        fields = VarSetCreate(255);
        options.Fields = fields;
    }
    void TearDown() override
    {
        // options.Fields still holds this handle, so nothing may be printed with options after
        // this.
        VarSetFree(fields);
        ListCatalogueFixture::TearDown();
    }
    void Choose(std::initializer_list<int> numbers)
    {
        // Adds to the numbers already chosen; a test that wants another selection calls
        // VarSetClear first.
        for (int n : numbers)
            VarSetInclude(fields, quint16(n));
    }
    QString Print(const QString &name, const TMediumInfo *from, const TMediumInfo *to)
    {
        const QString file = PdfFile(name);
        // PrintContents returns false when no medium of the range has a chosen kind, so the test
        // of that case calls it directly and not through Print.
        EXPECT_TRUE(PrintContents(ZorPrinter(), from, to, options));
        return file;
    }
    // The contents preview of the medium on an A4 page of 0.01 mm.
    QString Preview(const QString &name, const TMediumInfo *medium)
    {
        const QString file = temp.file(name + QStringLiteral(".pdf"));
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the writer's width and height are those of the whole sheet, so the
        // window of 21000 x 29700 maps to 210 x 297 mm.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        QPainter painter(&writer);
        painter.setWindow(0, 0, 21000, 29700);
        painter.setViewport(0, 0, writer.width(), writer.height());
        TPreviewContentsSheet sheet(painter);
        DrawMediumContents(sheet, ContentsPreviewPage(QRect(0, 0, 21000, 29700), options), medium, options);
        // Ending the painter completes the PDF, which the caller reads as soon as it has the name.
        painter.end();
        return file;
    }
    TVarSet fields = nullptr;
    TContentsOptions options;
};

TEST_F(MediumContentsTest, HeaderRowsByTheChosenFields)
{
    struct Case
    {
        std::initializer_list<int> fields;
        QStringList shown, hidden;
    };
    const Case cases[] = {
        { { 7 }, { "Standort:", "Keller" }, { "Titel:", "Kap./Frei:", "System:" } },
        // Only "Kap./Frei" of its row still prints the row.
        { { 97 }, { "Kap./Frei:" }, { "System:", "Projekt:", "Standort:" } },
        { { 64, 3 }, { "V-Norm:", "PAL", "Titel:" }, { "Art:", "Standort:" } },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        VarSetClear(fields);
        Choose(c.fields);
        const QString text = testsupport::pdfText(Print(QStringLiteral("header%1").arg(n++), k1, k1));
        EXPECT_TRUE(text.contains("001")) << text.toStdString();
        for (const QString &s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.hidden)
            EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
}

TEST_F(MediumContentsTest, RecordingBlocksWithTheirFieldsAndTexts)
{
    Choose({ 109, 103, 123, 124 });
    boot->Inhalt = QStringLiteral("Ein U-Boot im Atlantik.");
    boot->Kommentar = QStringLiteral("Director's Cut");
    SaveRecording(boot, false);
    const QString text = testsupport::pdfText(Print(QStringLiteral("blocks"), k1, k1));
    for (const char *part : { "Das Boot", "1/2", "Alien", "2/2", "Klassifizierung:", "Krimi",
             "Aufn.-Länge:", "Inhalt:", "Ein U-Boot im Atlantik.", "Kommentar:", "Director's Cut" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // The free LongPlay area is no title.
    EXPECT_FALSE(text.contains("3/")) << text.toStdString();

    // Empty values keep their caption unless "Bei leeren Angaben keine Bezeichnungen ausgeben".
    VarSetClear(fields);
    // Neither recording on the cassette has a recording period, so the caption stands there
    // without a value until SkipEmpty drops it.
    Choose({ 106 });
    EXPECT_TRUE(testsupport::pdfText(Print(QStringLiteral("empty"), k1, k1)).contains("Aufn.-Zeitraum:"));
    options.SkipEmpty = true;
    EXPECT_FALSE(testsupport::pdfText(Print(QStringLiteral("skipped"), k1, k1)).contains("Aufn.-Zeitraum:"));
}

// The values stand in one column behind the widest caption printed, also
// when a caption is longer than "Klassifizierung:".
TEST_F(MediumContentsTest, EveryValueStartsBehindTheWidestCaption)
{
    Choose({ 109, 106, 110 });
    boot->AufnGeraet = AufnGeraeteLookup->Add(QStringLiteral("Videorecorder"));
    // A date with month and day 0 is known to the year only and prints as 1980.
    boot->VonDatum = boot->BisDatum = MakePartialDate(1980, 0, 0);
    SaveRecording(boot, false);
    const auto words = testsupport::pdfWords(Print(QStringLiteral("column"), k1, k1));
    const struct
    {
        const char *caption, *value;
    } rows[] = { { "Klassifizierung:", "Krimi" }, { "Aufnahme-Gerät:", "Videorecorder" },
        { "Aufn.-Zeitraum:", "1980" } };
    double captionsEnd = 0;
    std::vector<double> valuesStart;
    for (const auto &row : rows) {
        const testsupport::PdfWord *caption = testsupport::findWord(words, QString::fromUtf8(row.caption));
        ASSERT_NE(caption, nullptr) << row.caption;
        captionsEnd = std::max(captionsEnd, caption->xMax);
        const testsupport::PdfWord *value = nullptr;
        // A value belongs to the caption when their tops differ by less than 2, which tells it
        // apart from the same word on another line. With several matches the last one counts.
        for (const auto &word : words)
            if (word.text.contains(QString::fromUtf8(row.value)) && std::abs(word.yMin - caption->yMin) < 2)
                value = &word;
        ASSERT_NE(value, nullptr) << row.value;
        valuesStart.push_back(value->xMin);
    }
    // The widest caption decides for all three rows: a value must start more than 1 behind its end
    // and within 2 of the first value's start.
    for (double x : valuesStart) {
        EXPECT_GT(x, captionsEnd + 1) << "a value touches the widest caption";
        EXPECT_NEAR(x, valuesStart.front(), 2) << "the values stand in one column";
    }
}

TEST_F(MediumContentsTest, ARangeIsOneDocumentWithEachMediumOnItsOwnSheets)
{
    options.NewPagePerRecording = true;
    const QString file = Print(QStringLiteral("range"), k1, intern);
    // Two blocks on cassette 1, one on each other medium.
    EXPECT_EQ(testsupport::pdfPageCount(file), 6);
    const QStringList sheets = testsupport::pdfText(file).split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), 6);
    // Every page of a medium begins with its header.
    EXPECT_TRUE(sheets[0].contains("001") && sheets[0].contains("Das Boot"));
    EXPECT_TRUE(sheets[1].contains("001") && sheets[1].contains("Alien"));
    EXPECT_TRUE(sheets[5].contains("005") && sheets[5].contains("Heimat"));

    // Page 1 of each medium: its numbering starts again.
    FromPage = ToPage = 1;
    // Five media give five pages; with numbering running through the document the selection would
    // leave one.
    EXPECT_EQ(testsupport::pdfPageCount(Print(QStringLiteral("firsts"), k1, intern)), 5);
}

TEST_F(MediumContentsTest, OnlyTheChosenKindsArePrinted)
{
    options.Kinds = MediumKindBit(MediumKindDvd) | MediumKindBit(MediumKindInternal);
    const QString text = testsupport::pdfText(Print(QStringLiteral("kinds"), k1, intern));
    EXPECT_TRUE(text.contains("Brazil"));
    EXPECT_TRUE(text.contains("Heimat"));
    EXPECT_FALSE(text.contains("Alien"));
    options.Kinds = MediumKindBit(MediumKindExternal);
    // The catalogue has no external medium, so the print reports false. Below, ContentsMedia finds
    // nothing for a range whose start number is above its end.
    EXPECT_FALSE(PrintContents(ZorPrinter(), k1, intern, options));
    EXPECT_TRUE(ContentsMedia(k3, k1, AllMediumKinds).empty());
}

TEST_F(MediumContentsTest, ABlockTallerThanAPageIsMarkedIncomplete)
{
    Choose({ 123 });
    QString longText;
    for (int i = 0; i < 900; ++i)
        longText += QStringLiteral("Wort%1 ").arg(i);
    alien->Inhalt = longText;
    SaveRecording(alien, false);
    const QString text = testsupport::pdfText(Print(QStringLiteral("tall"), k1, k1));
    EXPECT_TRUE(text.contains("[Informationen nicht vollständig ausgedruckt!]")) << text.toStdString();
    // The tall block is cut off and does not run on over further pages, so the cassette takes two
    // pages in all.
    EXPECT_EQ(testsupport::pdfPageCount(temp.file("tall.pdf")), 2);
    // The text stops at the page's foot with an ellipsis: what is not shown
    // is not in the file either, and no word before it is missing.
    const qsizetype cut = text.indexOf(QChar(0x2026));
    // Has to stop here on failure, since left(-1) would return the whole text.
    ASSERT_GE(cut, 0) << text.toStdString();
    EXPECT_FALSE(text.contains("Wort899"));
    // simplified turns line breaks into single blanks, so that word i of the list below has to be
    // Wort followed by i.
    const QString shown = text.left(cut).simplified();
    const QStringList words = shown.mid(shown.indexOf("Wort0 ")).split(QLatin1Char(' '));
    ASSERT_GT(words.size(), 50);
    // The last word is left out, as the ellipsis may have cut it short.
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        ASSERT_EQ(words.at(i), QStringLiteral("Wort%1").arg(i));
}

TEST_F(MediumContentsTest, ThePreviewStopsAtTheFirstBlockThatNeedsAPage)
{
    // A preview has one page. The second recording asks for a new one, so drawing ends before
    // Alien and the incomplete mark appears; without the option both blocks fit.
    options.NewPagePerRecording = true;
    const QString text = testsupport::pdfText(Preview(QStringLiteral("preview"), k1));
    EXPECT_TRUE(text.contains("Das Boot"));
    EXPECT_FALSE(text.contains("Alien"));
    EXPECT_TRUE(text.contains("[Informationen nicht vollständig ausgedruckt!]")) << text.toStdString();
    options.NewPagePerRecording = false;
    const QString all = testsupport::pdfText(Preview(QStringLiteral("all"), k1));
    EXPECT_TRUE(all.contains("Alien"));
    EXPECT_FALSE(all.contains("nicht vollständig"));
}

} // namespace
