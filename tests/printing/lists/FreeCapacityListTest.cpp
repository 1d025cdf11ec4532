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
