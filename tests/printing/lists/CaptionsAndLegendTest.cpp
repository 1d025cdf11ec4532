// What the list and contents pages print at their edges: the whole legend
// of a multi-line list inside the page, the medium header's captions clear
// of their values, dotted leaders, and single-line heads that stop at the
// right margin.
#include "ListCatalogueFixture.h"

#include "MediumContents.h"
#include "MultiLineList.h"
#include "ProgramIdentity.h"
#include "SingleLineList.h"
#include "TMediumInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// A4 in points, as pdftotext gives the boxes.
constexpr double PageWidth = 210 / 25.4 * 72;
constexpr double PageHeight = 297 / 25.4 * 72;

class CaptionsAndLegendTest : public ListCatalogueFixture
{
protected:
    void SetUp() override
    {
        ListCatalogueFixture::SetUp();
        fields = VarSetCreate(255);
        ProgramVersionText = QStringLiteral("2.15");
    }
    void TearDown() override
    {
        ProgramVersionText.clear();
        VarSetFree(fields);
        ListCatalogueFixture::TearDown();
    }
    TVarSet fields = nullptr;
};

TEST_F(CaptionsAndLegendTest, TheMultiLineLegendHoldsEveryAbbreviationInsideThePage)
{
    for (int field : { 102, 103, 130, 110, 114, 111, 113, 112 })
        VarSetInclude(fields, quint16(field));
    const struct
    {
        const char *font;
        int points;
    } fonts[] = { { "Times New Roman", 10 }, { "Arial", 10 }, { "Arial", 12 } };
    int n = 0;
    for (const auto &font : fonts) {
        SCOPED_TRACE(std::string(font.font) + " " + std::to_string(font.points));
        TMultiLineListOptions options;
        options.Fields = fields;
        options.LabelFont = TFont { QString::fromLatin1(font.font), font.points, 0, 0 };
        options.ValueFont = TFont { QString::fromLatin1(font.font), font.points, 0, 0 };
        options.FromNumber = MediumNumberText(k1);
        options.ToNumber = MediumNumberText(intern);
        const QString file = PdfFile(QStringLiteral("legend%1").arg(n++));
        std::vector<TListRow> rows = CollectListRecordings(k1, intern, AllFilters(), lkNormal);
        PrintMultiLineList(ZorPrinter(), rows, options);
        const auto words = testsupport::pdfWords(file);
        const testsupport::PdfWord *footer = nullptr;
        for (const auto &word : words)
            if (word.page == 1 && word.text == QStringLiteral("[2.15]"))
                footer = &word;
        ASSERT_NE(footer, nullptr);
        EXPECT_LE(footer->yMax, PageHeight);
        // Each abbreviation once on the first page, followed by its "=",
        // below the page's body and above the footer, inside the paper.
        for (const char *abbreviation : { "TC", "L", "LP", "AG", "TQ", "TI", "BQ", "BI" }) {
            SCOPED_TRACE(abbreviation);
            const testsupport::PdfWord *found = nullptr;
            for (size_t i = 0; i + 1 < words.size(); ++i)
                if (words[i].page == 1 && words[i].text == QString::fromLatin1(abbreviation)
                    && words[i + 1].text == QStringLiteral("="))
                    found = &words[i];
            ASSERT_NE(found, nullptr);
            EXPECT_LE(found->yMax, footer->yMin + 0.1);
            EXPECT_GE(found->xMin, 0);
            EXPECT_LE(found->xMax, PageWidth);
        }
        const testsupport::PdfWord *last = testsupport::findWord(words, QStringLiteral("Bild-Info;"));
        ASSERT_NE(last, nullptr);
        EXPECT_LE(last->xMax, PageWidth);
    }
}

// The medium header's values stand after the widest caption of their
// column: "Verzeichnis:" of an internal medium and "Bezeichnung:" of a
// DVD do not run into a long folder or label.
TEST_F(CaptionsAndLegendTest, HeaderCaptionsStandClearOfTheirValues)
{
    const QString folder = QStringLiteral("/home/video/Archiv/Filme/Klassiker/Schwarzweiss");
    intern->IntMed()->Verzeichnis = folder;
    SaveMedium(intern);
    dvd->ExtMed()->Bezeichnung = QStringLiteral("FILMABEND_2026");
    SaveMedium(dvd);
    for (int field : { 30, 50, 16, 6 })
        VarSetInclude(fields, quint16(field));
    const struct
    {
        TMediumInfo *medium;
        const char *caption;
    } cases[] = { { intern, "Verzeichnis:" }, { dvd, "Bezeichnung:" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        TContentsOptions options;
        options.Fields = fields;
        const QString file = PdfFile(QString::fromLatin1(c.caption).chopped(1));
        ASSERT_TRUE(PrintContents(ZorPrinter(), c.medium, c.medium, options));
        const auto words = testsupport::pdfWords(file);
        const testsupport::PdfWord *caption = testsupport::findWord(words, QString::fromLatin1(c.caption));
        ASSERT_NE(caption, nullptr) << testsupport::pdfText(file).toStdString();
        const testsupport::PdfWord *value = nullptr;
        for (const auto &word : words)
            if (word.xMin > caption->xMin && std::abs(word.yMin - caption->yMin) < 2 && !value)
                value = &word;
        ASSERT_NE(value, nullptr);
        // At least 1 mm between the caption and its value.
        EXPECT_GE(value->xMin - caption->xMax, 72 / 25.4) << value->text.toStdString();
        // The other captions of the column have their values in line.
        for (const char *other : { "Med.-Art:", "Art:" }) {
            const testsupport::PdfWord *o = testsupport::findWord(words, QString::fromLatin1(other));
            ASSERT_NE(o, nullptr) << other;
            for (const auto &word : words)
                if (word.xMin > o->xMax && std::abs(word.yMin - o->yMin) < 2 && word.xMin < PageWidth / 3) {
                    EXPECT_NEAR(word.xMin, value->xMin, 1) << other;
                    break;
                }
        }
    }
}

// A leader of a recording block is dotted: along it ink and paper take
// turns, where a solid line would be one stretch of ink.
TEST_F(CaptionsAndLegendTest, TheLeadersAreDotted)
{
    VarSetInclude(fields, 117); // "Generation:" is far shorter than "Klassifizierung:"
    TContentsOptions options;
    options.Fields = fields;
    const QString file = PdfFile(QStringLiteral("leaders"));
    ASSERT_TRUE(PrintContents(ZorPrinter(), k1, k1, options));
    const auto words = testsupport::pdfWords(file);
    const testsupport::PdfWord *caption = testsupport::findWord(words, QStringLiteral("Generation:"));
    ASSERT_NE(caption, nullptr);
    const int dpi = 300;
    const QImage page = testsupport::pdfPageImage(file, 1, dpi);
    ASSERT_FALSE(page.isNull());
    const double k = dpi / 72.0;
    // The leader runs at mid-line from 1 mm after the caption for about
    // the width "Klassifizierung:" adds; look along the first 3 mm of it.
    const int x0 = int(std::lround((caption->xMax + 72 / 25.4 * 1.5) * k));
    const int x1 = x0 + int(std::lround(3 / 25.4 * dpi));
    const double yMid = (caption->yMin + caption->yMax) / 2 * k;
    int bestRuns = 0;
    int bestInk = 0;
    for (int y = int(yMid) - 6; y <= int(yMid) + 6; ++y) {
        int runs = 0, ink = 0;
        bool inInk = false;
        for (int x = x0; x < x1; ++x) {
            const bool dark = qGray(page.pixel(x, y)) < 160;
            ink += dark;
            if (dark && !inInk)
                ++runs;
            inInk = dark;
        }
        if (ink > bestInk) {
            bestInk = ink;
            bestRuns = runs;
        }
    }
    ASSERT_GT(bestInk, 0) << "no leader found";
    EXPECT_GE(bestRuns, 3) << "a solid line";
    EXPECT_LT(bestInk, x1 - x0);
}

// Heads of columns that pass the right margin are cut there, as their rows
// are; none stands beyond it.
TEST_F(CaptionsAndLegendTest, SingleLineHeadsEndAtTheRightMargin)
{
    TSingleLineListOptions options;
    options.Kind = lkNormal;
    int c = 0;
    for (int key : { 17, 12, 19, 18, 19 })
        options.Columns[size_t(c++)].Key = key;
    options.Heads = true;
    options.MarginRight = 20;
    options.Columns[2].Width = TListColumn::wFixed;
    options.Columns[2].WidthMM = 160;
    const QString file = PdfFile(QStringLiteral("heads"));
    std::vector<TListRow> rows = CollectListRecordings(k1, intern, AllFilters(), lkNormal);
    PrintSingleLineList(ZorPrinter(), rows, options);
    const auto words = testsupport::pdfWords(file);
    ASSERT_NE(testsupport::findWord(words, QStringLiteral("Aufn.-Titel")), nullptr);
    const double margin = PageWidth - 20 / 25.4 * 72;
    for (const auto &word : words)
        EXPECT_LE(word.xMax, margin + 0.5) << word.text.toStdString();
}

// The list title is centred on the line of the media and the page number;
// with wide list margins it keeps clear of both and of the margins, cut
// when the room between them is too narrow for it.
TEST_F(CaptionsAndLegendTest, TheListTitleKeepsClearOfTheMediaAndThePageNumber)
{
    const struct
    {
        double margin;
        bool whole;
    } cases[] = { { 0, true }, { 55, true }, { 75, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.margin);
        TSingleLineListOptions options;
        options.Kind = lkNormal;
        options.Columns[0].Key = 12;
        options.Columns[1].Key = 17;
        options.MarginLeft = c.margin;
        options.MarginRight = c.margin;
        options.FromNumber = MediumNumberText(k1);
        options.ToNumber = MediumNumberText(intern);
        const QString file = PdfFile(QStringLiteral("title%1").arg(c.margin));
        std::vector<TListRow> rows = CollectListRecordings(k1, intern, AllFilters(), lkNormal);
        PrintSingleLineList(ZorPrinter(), rows, options);
        const auto words = testsupport::pdfWords(file);
        const testsupport::PdfWord *media = testsupport::findWord(words, QStringLiteral("Medien:"));
        ASSERT_NE(media, nullptr) << testsupport::pdfText(file).toStdString();
        ASSERT_NE(testsupport::findWord(words, QStringLiteral("Liste")), nullptr);
        EXPECT_EQ(testsupport::findWord(words, QStringLiteral("Aufn.-Titel")) != nullptr, c.whole);
        std::vector<testsupport::PdfWord> line;
        for (const auto &word : words)
            if (word.page == 1 && word.yMax <= media->yMax + 1)
                line.push_back(word);
        const double left = c.margin / 25.4 * 72;
        const double right = PageWidth - left;
        for (size_t i = 0; i < line.size(); ++i) {
            EXPECT_GE(line[i].xMin, left - 0.5) << line[i].text.toStdString();
            EXPECT_LE(line[i].xMax, right + 0.5) << line[i].text.toStdString();
            for (size_t j = i + 1; j < line.size(); ++j) {
                const bool sameBand = line[i].yMin < line[j].yMax && line[j].yMin < line[i].yMax;
                const bool apart = line[i].xMax <= line[j].xMin + 0.1 || line[j].xMax <= line[i].xMin + 0.1;
                EXPECT_TRUE(!sameBand || apart)
                    << line[i].text.toStdString() << " overlaps " << line[j].text.toStdString();
            }
        }
    }
}

} // namespace
