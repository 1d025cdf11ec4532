/*
 * Checks how the search finds keyword texts in a chosen set of keyword categories and how it words
 * a query in German. The keyword test fills two categories in SetUp and puts their numbers into
 * groups; Find packs its arguments into a TextSearchTerm and searches the categories named there.
 * The description test is a plain TEST, as it passes in the values it needs and opens no
 * catalogue.
 */
#include "SearchCatalogueFixture.h"

#include "KeywordTextSearch.h"
#include "SearchDescription.h"
#include "TDynSet.h"
#include "TStwPool.h"

namespace {

class KeywordTextSearchTest : public SearchCatalogueFixture
{
protected:
    void SetUp() override
    {
        SearchCatalogueFixture::SetUp();
        themen = AddStwCategory(QStringLiteral("Themen"));
        orte = AddStwCategory(QStringLiteral("Orte"));
        for (const char *text : { "Äpfel", "Apfelbaum", "Birnen", "Hafen" })
            themen->pool->FindOrAdd(QString::fromUtf8(text));
        // "apfelbaum" differs from the "Apfelbaum" of the other category in case alone, so one
        // query can meet the same word twice.
        for (const char *text : { "Hafenstadt", "apfelbaum" })
            orte->pool->FindOrAdd(QString::fromUtf8(text));
        groups.Include(themen->number);
        groups.Include(orte->number);
    }

    QStringList Find(
        const char *text, quint8 mode = SuchModusBeliebig, bool ignoreCase = true, bool whole = false)
    {
        TextSearchTerm t;
        t.Text = QString::fromUtf8(text);
        t.Mode = mode;
        t.IgnoreCase = ignoreCase;
        t.WholeWord = whole;
        return FindKeywordTexts(t, groups);
    }

    TStwInfo *themen = nullptr;
    TStwInfo *orte = nullptr;
    TDynSet groups;
};

TEST_F(KeywordTextSearchTest, FindsTheMatchingTextsOfTheChosenGroups)
{
    // "A = a" folds umlauts as the text search does.
    EXPECT_EQ(Find("äpfel"), QStringList({ "Äpfel" }));
    // With case kept, the small "ä" of the query no longer meets the "Ä" of the stored text.
    EXPECT_EQ(Find("äpfel", SuchModusBeliebig, false), QStringList());
    // Both spellings of the word match, yet one comes back, here the one from Themen. "Äpfel"
    // stays out: folding case does not turn "ä" into "a".
    EXPECT_EQ(Find("apfel"), QStringList({ "Apfelbaum" }));
    EXPECT_EQ(Find("hafen", SuchModusAnfang), QStringList({ "Hafen", "Hafenstadt" }));
    EXPECT_EQ(Find("hafen", SuchModusExakt), QStringList({ "Hafen" }));
    // "Hafenstadt" holds the word only as part of a longer one, so the whole-word flag drops it.
    EXPECT_EQ(Find("hafen", SuchModusBeliebig, true, true), QStringList({ "Hafen" }));
    // Blanks count as no query and yield nothing, not the whole pool.
    EXPECT_EQ(Find("   "), QStringList());
    groups.Clear();
    groups.Include(orte->number);
    // With Themen out of the set, the spelling stored in Orte comes to light.
    EXPECT_EQ(Find("apfel"), QStringList({ "apfelbaum" }));
}

TEST(SearchDescription, TermsSetsPeriodAndFilters)
{
    EXPECT_EQ(DescribeTerm(QString(), 4, false), QStringLiteral("<beliebiger Text>"));
    EXPECT_EQ(DescribeTerm(QStringLiteral("abc"), 1, false), QStringLiteral("\"abc\""));
    // The dots stand on the side where the text may go on: after it in mode 2, before it in mode
    // 3, on both sides in mode 4.
    EXPECT_EQ(DescribeTerm(QStringLiteral("abc"), 2, false), QStringLiteral("\"abc...\""));
    EXPECT_EQ(DescribeTerm(QStringLiteral("abc"), 3, true), QStringLiteral("NICHT \"...abc\""));
    EXPECT_EQ(DescribeTerm(QStringLiteral("abc"), 4, false), QStringLiteral("\"...abc...\""));
    EXPECT_EQ(JoinDescriptions(QStringLiteral("\"a\""), QStringLiteral("\"b\""), false),
        QStringLiteral("\"a\" ODER \"b\""));
    // Joined by UND, a term that accepts any text restricts nothing, so it is left out.
    EXPECT_EQ(JoinDescriptions(QStringLiteral("\"a\""), QStringLiteral("<beliebiger Text>"), true),
        QStringLiteral("\"a\""));
    // One unit per character makes the limits 40 and 14 below plain character counts.
    auto width = [](const QString &text) { return int(text.size()); };
    EXPECT_EQ(DescribeSetList({}, false, width, 40), QString());
    EXPECT_EQ(DescribeSetList({ QStringLiteral("Hafen"), QStringLiteral("Meer") }, true, width, 40),
        QStringLiteral("NICHT \"Hafen; Meer\""));
    // All three names would take 19 characters, over the limit of 14. "Hafen; Meer" takes 11, so
    // the list is cut there and the dots mark the rest.
    EXPECT_EQ(DescribeSetList({ QStringLiteral("Hafen"), QStringLiteral("Meer"), QStringLiteral("Strand") },
                  false, width, 14),
        QStringLiteral("\"Hafen; Meer; ... \""));
    TDateFilter dates { MakePartialDate(1990, 5, 0), MakePartialDate(1991, 0, 0), 4, 1 };
    EXPECT_EQ(DescribePeriod(false, dates), QStringLiteral("Aufnahme-Zeitraum: < beliebig >"));
    QString d1, d2;
    // The expected dates come from the formatter itself, so the test fixes the wording around them
    // and not the date format.
    FormatPartialDate(dates.D1, false, d1);
    FormatPartialDate(dates.D2, false, d2);
    EXPECT_EQ(
        DescribePeriod(true, dates), QStringLiteral("Aufnahme-Zeitraum: ") + d1 + QLatin1Char('-') + d2);
    // D2 is still set, but mode 2 words D1 alone.
    dates.M = 2;
    EXPECT_EQ(DescribePeriod(true, dates), QStringLiteral("Aufnahme-Zeitraum: bis ") + d1);
    EXPECT_EQ(DescribeActiveFilters({}), QStringLiteral("Aktive Filter: < Keine >"));
    // Five filters go in and four names come out: FltSprachen adds no word to this text.
    EXPECT_EQ(DescribeActiveFilters({ FltKategorien, FltMedienArt, FltLongPlay, FltTonQ, FltSprachen }),
        QStringLiteral("Aktive Filter: Kategorie Medien-Art Kein \"LongPlay\" Ton-Qualität"));
}

} // namespace
