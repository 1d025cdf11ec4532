/*
 * Checks two text helpers of the lending code without a database: the page text stays empty for a
 * single page, and a typed medium number is split under the global prefix settings, which the
 * second test changes and puts back.
 */
#include "LendingSupport.h"
#include "DatabaseSettings.h"

#include <gtest/gtest.h>

TEST(LendingListPages, TheHeaderNamesThePageOnlyForListsOfSeveralPages)
{
    EXPECT_EQ(LendingPageText(1, 1), "");
    EXPECT_EQ(LendingPageText(3, 7), "Seite 3/7");
    EXPECT_EQ(LendingPageText(101, 101), "Seite 101/101");
}

TEST(LendingSupport, ATypedMediumNumberGivesItsPrefixAndNumber)
{
    const TDatabaseSettings saved = DatabaseSettings;
    struct Case
    {
        bool prefixes;
        const char *text;
        const char *prefix;
        int number;
    };
    // Lower-case letters count as a prefix only before the separator: "x-3" gives "x", "kl5" gives
    // none.
    const Case cases[] = {
        { true, "K007", "K", 7 },
        { true, "ÄB12", "ÄB", 12 },
        { true, "AB-012", "AB", 12 },
        { true, "x-3", "x", 3 },
        { true, "42", "", 42 },
        { true, " 42 ", "", 42 },
        { true, "kl5", "", 5 },
        { false, "K007", "", 7 },
        { true, "", "", 0 },
    };
    for (const Case &c : cases) {
        DatabaseSettings.Prefix = c.prefixes;
        DatabaseSettings.Separator = "-";
        QString prefix;
        // Starts at -1 so that the 0 expected for an empty text proves a write.
        int number = -1;
        SplitTypedMediumNumber(c.text, prefix, number);
        EXPECT_EQ(prefix, QString::fromUtf8(c.prefix)) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
    DatabaseSettings = saved;
}
