/*
 * Checks dates whose month or day may be unknown, packed into one integer with 0 for an unknown
 * part. Free text is parsed into such a value, which is then formatted, converted to QDate or
 * compared, either in strict sort order or with unknown parts as wildcards. The year source and
 * the display format are global state that parsing and formatting read, so the fixture sets them
 * before a test body runs and resets them afterwards.
 */
#include "TPartialDate.h"
#include "EConvertError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Year, month and day take the bits from 16, 8 and 0 up, so D(1987, 3, 12) is 0x07C3030C. Ranges
// are not checked, which lets the tests build impossible dates such as D(1987, 13). A month or day
// above 255 would spill into the part above it.
constexpr TPartialDate D(int year, int month = 0, int day = 0)
{
    return TPartialDate((year << 16) | (month << 8) | day);
}

// Makes failure messages readable: D(1987, 3) prints as "1987-3-0" instead of a packed number.
std::string Show(TPartialDate date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(PartialDateYear(date))
        .arg(PartialDateMonth(date))
        .arg(PartialDateDay(date))
        .toStdString();
}

// The current year is pinned to 2026 and the display format to the start
// value, whatever the machine's clock and locale say.
class PartialDateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentYearSource([] { return quint16(2026); });
        PartialDateDisplayFormat = QStringLiteral("dd.MM.yyyy");
    }
    // Both settings outlive the test that changed them. Without this reset the year 2100 or a
    // display format set in one test would reach whatever runs next in the process.
    void TearDown() override
    {
        SetCurrentYearSource({});
        PartialDateDisplayFormat = QStringLiteral("dd.MM.yyyy");
    }
    static QString Format(TPartialDate date, bool shortMonth)
    {
        // Starting from a non-empty text proves that the formatter overwrites it: date 0 must give
        // an empty string, not leave "stale" behind.
        QString text = QStringLiteral("stale");
        FormatPartialDate(date, shortMonth, text);
        return text;
    }
    static QString FormatRange(TPartialDate from, TPartialDate to, bool shortMonth)
    {
        QString text;
        FormatPartialDateRange(from, to, shortMonth, text);
        return text;
    }
};

TEST_F(PartialDateTest, ParsesFreeText)
{
    struct Case
    {
        const char *text;
        TPartialDate expected;
    };
    // With 2026 as the current year, two-digit years fall between 1976 and 2075, which is 50 years
    // back to 49 ahead. That is why "75" gives 2075 but "76" gives 1976, and why a bare "Mär",
    // read as year 0, gives 2000.
    const Case cases[] = {
        { "", 0 },
        { "   ", 0 },
        { "1987", D(1987) },
        { " 1987 ", D(1987) },
        { "87", D(1987) },
        { "12", D(2012) },
        { "5", D(2005) },
        { "75", D(2075) },
        { "76", D(1976) },
        // month names, in any case, as long or three-letter forms
        { "März 87", D(1987, 3) },
        { "12. März 1987", D(1987, 3, 12) },
        { "12. MÄRZ 1987", D(1987, 3, 12) },
        { "Mär", D(2000, 3) }, // no year: 0 goes through the two-digit rule
        { "1. Mai 2000", D(2000, 5, 1) },
        { "dezember 1999", D(1999, 12) },
        { "Okt 05", D(2005, 10) },
        // full dates in the day-month-year order, any of the separators
        { "12.03.1987", D(1987, 3, 12) },
        { "12-03-1987", D(1987, 3, 12) },
        { "12 03 1987", D(1987, 3, 12) },
        { "12/03/1987", D(1987, 3, 12) },
        { "12.03.87", D(1987, 3, 12) },
        { "1.2.3", D(2003, 2, 1) },
        { "12.03", D(2026, 3, 12) }, // a missing year is the current one
        { "29.02.1988", D(1988, 2, 29) },
        // not a date: the leading number is the month, the trailing digits the year
        { "3/1987", D(1987, 3) },
        { "3.1987", D(1987, 3) },
        { "11-86", D(1986, 11) },
        // separators followed by blanks count once
        { "12. 3. 1987", D(1987, 3, 12) },
        { "1. 12. 2001", D(2001, 12, 1) },
        { "3 / 1987", D(1987, 3) },
        // an impossible date keeps no impossible month
        { "31.02.1987", D(1987) },
        { "30.13.1987", D(1987) },
    };
    // The table is UTF-8, so it must be decoded as such for the umlaut in "März" to match.
    // Comparing through Show costs nothing in strictness, since it prints all three parts.
    for (const Case &c : cases)
        EXPECT_EQ(Show(ParsePartialDate(QString::fromUtf8(c.text))), Show(c.expected)) << c.text;
}

TEST_F(PartialDateTest, TwoDigitYearsFollowTheCurrentYear)
{
    // Replaces the fixture's 2026. The window moves along to 2050 to 2149, so "87" now lies in the
    // 2000s and "49" in the 2100s.
    SetCurrentYearSource([] { return quint16(2100); });
    EXPECT_EQ(Show(ParsePartialDate(QStringLiteral("87"))), Show(D(2087)));
    EXPECT_EQ(Show(ParsePartialDate(QStringLiteral("49"))), Show(D(2149)));
    EXPECT_EQ(Show(ParsePartialDate(QStringLiteral("1.2.49"))), Show(D(2149, 2, 1)));
    // A missing year skips the two-digit rule and takes the current year as it is.
    EXPECT_EQ(Show(ParsePartialDate(QStringLiteral("1.2"))), Show(D(2100, 2, 1)));
    EXPECT_EQ(CurrentYear(), 2100);
}

TEST_F(PartialDateTest, FormatsSingleDates)
{
    struct Case
    {
        TPartialDate date;
        const char *shortText;
        const char *longText;
    };
    // Formatting falls back one part at a time: a valid full date uses the display format, a day
    // the month does not have leaves month and year, and a month outside 1 to 12 leaves the year.
    // 29 February tells the leap years apart: 1988 and 2000 have it, 1987 and 1900 do not.
    const Case cases[] = {
        { 0, "", "" },
        { D(1987), "1987", "1987" },
        { D(1987, 3), "Mär 1987", "März 1987" },
        { D(1987, 3, 12), "12.03.1987", "12.03.1987" },
        { D(1987, 2, 31), "Feb 1987", "Februar 1987" }, // a day beyond the month is ignored
        { D(1987, 2, 29), "Feb 1987", "Februar 1987" },
        { D(1988, 2, 29), "29.02.1988", "29.02.1988" },
        { D(1900, 2, 29), "Feb 1900", "Februar 1900" },
        { D(2000, 2, 29), "29.02.2000", "29.02.2000" },
        { D(1987, 12), "Dez 1987", "Dezember 1987" },
        { D(1987, 13), "1987", "1987" },
        { D(1987, 13, 5), "1987", "1987" }, // no such month: the year alone
        { D(1987, 0, 5), "1987", "1987" },
    };
    // The flag chooses between short and long month names, so the two columns differ just where a
    // month name is written.
    for (const Case &c : cases) {
        EXPECT_EQ(Format(c.date, true), QString::fromUtf8(c.shortText)) << Show(c.date);
        EXPECT_EQ(Format(c.date, false), QString::fromUtf8(c.longText)) << Show(c.date);
    }
}

TEST_F(PartialDateTest, DisplayFormatOfCompleteDates)
{
    struct Case
    {
        const char *format;
        const char *expected;
    };
    // The letters work in either case, so "MM" and "mm" both mean the month. The number of d's
    // selects the form: one or two give the day number, three or four the weekday name, five the
    // short date and six the long one. Text in single or double quotes is copied without its
    // quotes.
    const Case cases[] = {
        { "dd.mm.yy", "12.03.87" }, // the form "/DATE=dd.mm.yy" sets
        { "d.m.yyyy", "12.3.1987" },
        { "d. mmmm yyyy", "12. März 1987" },
        { "dd/mm/yyyy", "12.03.1987" }, // "/" is the date separator
        { "yyyy-mm-dd", "1987-03-12" },
        { "ddd, d. mmm", "Do, 12. Mär" },
        { "dddd", "Donnerstag" },
        { "ddddd", "12.03.1987" },
        { "dddddd", "Donnerstag, 12. März 1987" },
        { "'Tag' d \"im\" mmmm", "Tag 12 im März" },
        { "DD.MM.YYYY", "12.03.1987" },
    };
    for (const Case &c : cases) {
        PartialDateDisplayFormat = QString::fromUtf8(c.format);
        EXPECT_EQ(Format(D(1987, 3, 12), true), QString::fromUtf8(c.expected)) << c.format;
    }
    PartialDateDisplayFormat = QStringLiteral("d.m.yy");
    // The year must keep its leading zero: 2005 gives "05", not "5".
    EXPECT_EQ(Format(D(2005, 1, 2), false), QStringLiteral("2.1.05"));
    EXPECT_EQ(Format(D(2005, 1), false), QStringLiteral("Januar 2005")); // incomplete dates keep their form
}

TEST_F(PartialDateTest, FormatsRanges)
{
    struct Case
    {
        TPartialDate from, to;
        const char *shortText;
        const char *longText;
    };
    // Parts that both ends share are written once, after the second end: 5 and 12 March 1987
    // become "05.-12.03.1987". This needs both ends to be equally complete within a month;
    // otherwise each end is written in full. An impossible day counts as unknown, so 30 February
    // is treated as February, and an end of 0 leaves the range open.
    const Case cases[] = {
        { D(1987, 3, 12), D(1987, 3, 12), "12.03.1987", "12.03.1987" },
        { D(1987, 3), D(1987, 3), "Mär 1987", "März 1987" },
        { D(1986, 12, 30), D(1987, 1, 2), "30.12.1986-02.01.1987", "30.12.1986-02.01.1987" },
        { D(1986), D(1987, 4), "1986-Apr 1987", "1986-April 1987" },
        // same year and month
        { D(1987, 3, 5), D(1987, 3, 12), "05.-12.03.1987", "05.-12.03.1987" },
        { D(1987, 3), D(1987, 3, 12), "Mär 1987-12.03.1987", "März 1987-12.03.1987" },
        { D(1987, 3, 5), D(1987, 3), "05.03.1987-Mär 1987", "05.03.1987-März 1987" },
        // same year, different months
        { D(1987, 3, 5), D(1987, 4, 12), "05.03.-12.04.1987", "05.03.-12.04.1987" },
        { D(1987, 3), D(1987, 4), "Mär-Apr 1987", "März-April 1987" },
        { D(1987, 3), D(1987, 4, 12), "Mär-12.04.1987", "März-12.04.1987" },
        { D(1987, 3, 5), D(1987, 4), "05.03.-Apr 1987", "05.03.-April 1987" },
        { D(1987, 2, 30), D(1987, 4, 1), "Feb-01.04.1987", "Februar-01.04.1987" },
        // one side with no month in the same year: both written out
        { D(1987), D(1987, 4), "1987-Apr 1987", "1987-April 1987" },
        { D(1987, 4, 2), D(1987), "02.04.1987-1987", "02.04.1987-1987" },
        { D(1987), 0, "1987-", "1987-" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatRange(c.from, c.to, true), QString::fromUtf8(c.shortText))
            << Show(c.from) << Show(c.to);
        EXPECT_EQ(FormatRange(c.from, c.to, false), QString::fromUtf8(c.longText))
            << Show(c.from) << Show(c.to);
    }
}

TEST_F(PartialDateTest, ParsedTextFormatsBackToItsDate)
{
    for (const char *text :
        { "12.03.1987", "März 1987", "1987", "01.01.2000", "Dezember 1899", "31.12.9999" }) {
        const TPartialDate date = ParsePartialDate(QString::fromUtf8(text));
        // The long form must return the very same text, which works because the pinned format has
        // four-digit years; with "yy" the century of 1899 would be lost.
        EXPECT_EQ(Format(date, false), QString::fromUtf8(text));
        // The short form may differ from the input, "Mär 1987" for "März 1987", so here the dates
        // are compared instead of the texts.
        EXPECT_EQ(ParsePartialDate(Format(date, true)), date) << text;
    }
}

TEST_F(PartialDateTest, MonthFromText)
{
    struct Case
    {
        const char *text;
        int month;
    };
    // The name may stand anywhere in the text, as "xDEZx" shows, and its first three letters are
    // enough. "Mrz" does not contain "Mär" and gives 0, the result for no month.
    const Case cases[] = {
        { "Januar", 1 },
        { "MÄRZ", 3 },
        { "mär", 3 },
        { "im Mai", 5 },
        { "juli", 7 },
        { "Juni", 6 },
        { "xDEZx", 12 },
        { "Mrz", 0 },
        { "", 0 },
        { "1987", 0 },
        { "Okt", 10 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(MonthFromText(QString::fromUtf8(c.text)), c.month) << c.text;
}

TEST_F(PartialDateTest, ConversionToAndFromDates)
{
    EXPECT_EQ(DateToPartialDate(QDate(1987, 3, 12)), D(1987, 3, 12));
    EXPECT_EQ(DateToPartialDate(QDate()), 0);
    // The value 0 means no date and converts to a null QDate without an error, unlike the
    // impossible dates below.
    EXPECT_TRUE(PartialDateToDate(0).isNull());
    EXPECT_EQ(PartialDateToDate(D(1987, 3, 12)), QDate(1987, 3, 12));
    // Unknown parts become 1, so March 1987 turns into its first day and 1987 into 1 January.
    // Converting back therefore gives a complete date, not the partial one.
    EXPECT_EQ(PartialDateToDate(D(1987, 3)), QDate(1987, 3, 1));
    EXPECT_EQ(PartialDateToDate(D(1987)), QDate(1987, 1, 1));
    // Conversion is strict where formatting falls back: a wrong day, a wrong month, a month and
    // day without a year, and a year above 9999 each throw.
    for (TPartialDate impossible : { D(1987, 2, 30), D(1987, 13), D(0, 5, 5), D(10000, 1, 1) })
        EXPECT_THROW(PartialDateToDate(impossible), EConvertError) << Show(impossible);
}

TEST_F(PartialDateTest, SortingPutsNoDateLast)
{
    std::vector<TPartialDate> dates = { 0, D(1987, 3, 12), D(1950), 0, D(1987, 3), D(1987) };
    // std::sort needs a strict order, so two equal dates, including two 0s, must not count as less
    // than each other.
    std::sort(dates.begin(), dates.end(),
        [](TPartialDate a, TPartialDate b) { return ComparePartialDates(a, b) < 0; });
    // Within a year an unknown part sorts as 0, before the known ones: 1987, then March 1987, then
    // 12 March. The value 0 is the exception and goes behind everything.
    EXPECT_EQ(dates, (std::vector<TPartialDate> { D(1950), D(1987), D(1987, 3), D(1987, 3, 12), 0, 0 }));
    EXPECT_EQ(ComparePartialDates(0, 0), 0);
    EXPECT_GT(ComparePartialDates(0, D(9999, 12, 31)), 0);
    EXPECT_LT(ComparePartialDates(D(1), 0), 0);
    // Here an unknown day is smaller than day 1, so 1 March comes after March. The wildcard
    // comparisons in the next test would call these two a match.
    EXPECT_TRUE(PartialDateAfter(D(1987, 3, 1), D(1987, 3)));
    EXPECT_FALSE(PartialDateAfter(D(1987), D(1987, 1)));
}

// Unknown parts act as wildcards in the comparisons of the search filters.
TEST_F(PartialDateTest, WildcardComparisons)
{
    struct Case
    {
        TPartialDate a, b;
        bool match, notAfter, notBefore;
    };
    // Parts are compared from the year down until one is unknown or differs. March against April
    // 1987 differs at the month, so it is not after and no match; 1987 against 12 March stops at
    // the unknown month and passes all three. In each row a match is the same as notAfter and
    // notBefore together.
    const Case cases[] = {
        { D(1987), D(1987, 3, 12), true, true, true },
        { D(1987, 3), D(1987, 3, 12), true, true, true },
        { D(1987, 3), D(1987, 4), false, true, false },
        { D(1987, 4), D(1987, 3), false, false, true },
        { D(1987, 3, 12), D(1987, 3, 12), true, true, true },
        { D(1987, 3, 11), D(1987, 3, 12), false, true, false },
        { D(1987, 3, 13), D(1987, 3, 12), false, false, true },
        { D(1986, 12, 31), D(1987), false, true, false },
        { D(1988, 1, 1), D(1987), false, false, true },
        { 0, 0, true, true, true },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PartialDatesMatch(c.a, c.b), c.match) << Show(c.a) << " " << Show(c.b);
        // The unknown part may be on either side, so a match must not depend on the order of the
        // arguments. The other two comparisons have a direction and are checked one way.
        EXPECT_EQ(PartialDatesMatch(c.b, c.a), c.match) << Show(c.a) << " " << Show(c.b);
        EXPECT_EQ(PartialDateNotAfter(c.a, c.b), c.notAfter) << Show(c.a) << " " << Show(c.b);
        EXPECT_EQ(PartialDateNotBefore(c.a, c.b), c.notBefore) << Show(c.a) << " " << Show(c.b);
    }
    // March 1987 lies in the range since its day is unknown, and so does 1987 alone in the last
    // check. February 1987 fails because its month is known and too early.
    EXPECT_TRUE(PartialDateInRange(D(1987, 3), D(1987, 3, 1), D(1987, 3, 31)));
    EXPECT_TRUE(PartialDateInRange(D(1987, 3, 31), D(1987, 3, 1), D(1987, 3, 31)));
    EXPECT_FALSE(PartialDateInRange(D(1987, 4, 1), D(1987, 3, 1), D(1987, 3, 31)));
    EXPECT_FALSE(PartialDateInRange(D(1987, 2), D(1987, 3, 1), D(1987, 3, 31)));
    EXPECT_TRUE(PartialDateInRange(D(1987), D(1987, 6, 1), D(1987, 6, 30)));
}

} // namespace
