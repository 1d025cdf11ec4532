#include "ListCatalogueFixture.h"

#include "FreeCapacity.h"
#include "FreeCapacityList.h"

namespace {

using FreeCapacityListTest = ListCatalogueFixture;

TEST(FreeCapacityPageCount, CountsThePagesAsTheRowsAreLaidOut)
{
    // Rows 15 units apart from 100; a page ends when a row follows and
    // fewer than 30 units are left above 400.
    struct Case
    {
        int rows, pages;
    };
    // y after row k is 100 + 15 k; 400 - y < 30 from k = 19 on.
    const Case cases[] = { { 0, 1 }, { 1, 1 }, { 19, 1 }, { 20, 2 }, { 38, 2 }, { 39, 3 }, { 95, 5 } };
    for (const Case &c : cases)
        EXPECT_EQ(FreeCapacityPageCount(c.rows, 10, 100, 400), c.pages) << c.rows;
}

TEST_F(FreeCapacityListTest, EveryPageNumberedOfTheTrueCount)
{
    std::vector<TFreeStretch> stretches;
    for (int i = 0; i < 200; ++i)
        stretches.push_back({ i % 2 ? k2 : k3, double(i * 60), 5400 + i, 0 });
    const QString file = PdfFile(QStringLiteral("free"));
    PrintFreeCapacityList(ZorPrinter(), stretches, 90);
    const int pages = testsupport::pdfPageCount(file);
    ASSERT_GE(pages, 3);
    const QStringList sheets = testsupport::pdfText(file).split(QChar('\f'), Qt::SkipEmptyParts);
    for (int p = 1; p <= pages; ++p) {
        const QString &sheet = sheets.value(p - 1);
        EXPECT_TRUE(sheet.contains(QStringLiteral("Seite %1/%2").arg(p).arg(pages))) << p;
        EXPECT_TRUE(sheet.contains("Freie Kapazitäten / Leerstellen"));
        EXPECT_TRUE(sheet.contains("(Gesucht wurden Leerstellen >= 90 Minuten)"));
        EXPECT_TRUE(sheet.contains("Standort")) << sheet.toStdString();
    }
}

// One stretch past two full pages: a third page with that stretch, and
// every page says so.
TEST_F(FreeCapacityListTest, OneStretchPastTwoPagesPrintsThreeAndSaysSo)
{
    auto stretches = [this](int count) {
        std::vector<TFreeStretch> list;
        for (int i = 0; i < count; ++i)
            list.push_back({ k2, double(i * 60), 5400 + i * 60, 0 });
        return list;
    };
    // The rows a page holds, counted on the first page of a longer list.
    FromPage = ToPage = 1;
    const QString probe = PdfFile(QStringLiteral("probe"));
    PrintFreeCapacityList(ZorPrinter(), stretches(120), 90);
    FromPage = ToPage = 0;
    int perPage = 0;
    for (const auto &word : testsupport::pdfWords(probe))
        perPage += word.text == QStringLiteral("Kass.");
    ASSERT_GT(perPage, 10);

    const int count = 2 * perPage + 1;
    const QString file = PdfFile(QStringLiteral("three"));
    PrintFreeCapacityList(ZorPrinter(), stretches(count), 90);
    ASSERT_EQ(testsupport::pdfPageCount(file), 3);
    const QStringList sheets = testsupport::pdfText(file).split(QChar('\f'));
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(sheets.value(p - 1).contains(QStringLiteral("Seite %1/3").arg(p)))
            << sheets.value(p - 1).toStdString();
    // The last stretch, the longest, alone on the third page.
    const QString last = QString::number((5400 + (count - 1) * 60) / 60);
    EXPECT_TRUE(sheets.value(2).contains(last)) << sheets.value(2).toStdString();
}

TEST_F(FreeCapacityListTest, OneStretchPerRowWithoutPageNumber)
{
    const std::vector<TFreeStretch> stretches = LeerstellenListe(k2, 90 * 60);
    ASSERT_EQ(stretches.size(), 1u);
    const QString file = PdfFile(QStringLiteral("one"));
    PrintFreeCapacityList(ZorPrinter(), stretches, 90);
    EXPECT_EQ(testsupport::pdfPageCount(file), 1);
    const QString text = testsupport::pdfText(file);
    EXPECT_FALSE(text.contains("Seite"));
    // 230 free minutes on cassette 2 after Zorro's ten, one title.
    EXPECT_TRUE(text.contains(QRegularExpression("230 +002 +Kass\\. +<keine Zuordnung> +1 +0:10:00")))
        << text.toStdString();
}

} // namespace
