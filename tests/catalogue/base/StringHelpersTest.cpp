/*
 * Pins the exact results of the free helper functions for references, numbers, times, characters,
 * fields, formatting, code pages, rectangles and the shared tables. Most tests run a local table
 * of cases through one or two helpers and print the failing input. The tests share no state and
 * can run in any order. Within a test, order matters where a variable is handed on from call to
 * call, as with the field position and the counter.
 */
#include "StringHelpers.h"

#include "EConvertError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(StringHelpers, References)
{
    EXPECT_EQ(MakeRef(3, 12), 0x0003000C);
    // 0x12345 is cut to 0x2345 before it joins the 1 in the upper half. Were the spilled bit added
    // instead, the result would be 0x00022345.
    EXPECT_EQ(MakeRef(1, 0x12345), 0x00012345); // the number keeps 16 bits
    // The lower half is read as a signed 16-bit number, so 0xFFFF is -1; the upper half is
    // unsigned and gives 65535 for the same bits.
    EXPECT_EQ(LoWordOf(0x0003FFFF), -1);
    EXPECT_EQ(LoWordOf(0x00037FFF), 32767);
    EXPECT_EQ(HiWordOf(static_cast<qint32>(0xFFFF0001u)), 65535);
    EXPECT_EQ(HiWordOf(MakeRef(7, 9)), 7);
}

TEST(StringHelpers, NumbersToText)
{
    struct Case
    {
        qint64 value;
        // The least number of digits, with the sign not counted: -7 with 3 gives "-007". Longer
        // numbers are never cut.
        int digits;
        const char *padded;
        const char *grouped;
    } cases[] = {
        { 7, 3, "007", "7" },
        { -7, 3, "-007", "-7" },
        { 12345, 3, "12345", "12.345" },
        { -1234567, 0, "-1234567", "-1.234.567" },
        { 0, 2, "00", "0" },
        { 999, 4, "0999", "999" },
        { 1000, 1, "1000", "1.000" },
        { std::numeric_limits<qint64>::min(), 1, "-9223372036854775808", "-9.223.372.036.854.775.808" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZeroPad(c.value, c.digits), c.padded) << c.value;
        // The smallest qint64 is among the cases because its magnitude does not fit into a qint64,
        // so simply negating it would overflow.
        EXPECT_EQ(FormatThousands(c.value), c.grouped) << c.value;
    }
}

TEST(StringHelpers, NumbersFromText)
{
    struct Case
    {
        const char *text;
        // Only the digits at the very end count, without sign or thousands dot: "Teil 1.234" gives
        // 234 and "--5" gives 5. Without such digits the result is 0.
        int trailing;
        // Here a dot between digits is passed over, so "1.234 m" gives 1234, and one minus in
        // front is taken. A minus after the digits, as in "5-3", gives the default and not 5.
        int leading; // default -99
    } cases[] = {
        { "Kassette 12", 12, -99 }, { "12a", 0, 12 }, { "1.234 m", 0, 1234 }, { "Teil 1.234", 234, -99 },
        { "-45 Min.", 0, -45 }, { "--5", 5, -99 }, { "5-3", 3, -99 }, { "", 0, -99 },
        { " 7", 7, -99 }, // a leading blank stops at once
        { "Nr. 99999999999", 0, -99 }, // too large for a number
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TrailingNumber(c.text), c.trailing) << c.text;
        EXPECT_EQ(LeadingInt(c.text, -99), c.leading) << c.text;
    }
}

TEST(StringHelpers, TrailingSlash)
{
    EXPECT_EQ(WithTrailingSlash(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
    EXPECT_EQ(WithTrailingSlash(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    EXPECT_EQ(WithTrailingSlash(QString()), QString()) << "no folder is not the root";
}

TEST(StringHelpers, SmallArithmetic)
{
    quint16 q = 0, r = 0;
    // The dividend may exceed 16 bits as long as the quotient fits: 3 * 23333 = 69999, remainder
    // 1. Divided by 1, the quotient 70000 is above 65535 and throws, as does a divisor of zero.
    DivMod(70000, 3, q, r);
    EXPECT_EQ(q, 23333);
    EXPECT_EQ(r, 1);
    EXPECT_THROW(DivMod(70000, 1, q, r), std::overflow_error);
    EXPECT_THROW(DivMod(5, 0, q, r), std::overflow_error);

    int counter = 2;
    // The counter is lowered first and then tested for zero or less: 2 becomes 1 (false), then 0
    // and -1 (both true).
    EXPECT_FALSE(DecAndTest(counter));
    EXPECT_TRUE(DecAndTest(counter));
    EXPECT_TRUE(DecAndTest(counter));
    EXPECT_EQ(counter, -1);

    EXPECT_EQ(MaxOf(-1, 3), 3);
    EXPECT_EQ(MinOf(-1, 3), -1);
    EXPECT_EQ(IfThenStr(false, "a", "b"), "b");
    EXPECT_EQ(IfThenInt(true, 1, 2), 1);
    EXPECT_EQ(IfThenFloat(false, 1.5, 2.5), 2.5);
}

TEST(StringHelpers, TimesOfDay)
{
    EXPECT_EQ(TimeOfDayToSeconds(QTime(1, 2, 3)), 3723);
    EXPECT_EQ(TimeOfDayToSeconds(QDateTime(QDate(2001, 2, 3), QTime(23, 59, 59))), 86399);
    struct Case
    {
        int seconds;
        // A fraction of a day. Whole days are dropped, so 90000 - 86400 = 3600 seconds give 1/24
        // and 86400 gives 0; a negative input gives -1.
        double days;
    } cases[] = { { -5, -1.0 }, { 0, 0.0 }, { 3600, 1.0 / 24 }, { 90000, 1.0 / 24 }, { 86400, 0.0 } };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(SecondsToTime(c.seconds), c.days) << c.seconds;
}

TEST(StringHelpers, Characters)
{
    // Includes the ASCII neighbours of the digit and letter ranges, such as '/' and ':' around 0
    // to 9, and the signs 0xD7 and 0xF7, which lie among the Latin-1 letters.
    const char16_t delimiters[] = { 0, ' ', '/', ':', '@', '[', '`', '{', 0xA0, 0xBF, 0xD7, 0xF7, 0x2014 };
    const char16_t letters[] = { '0', '9', 'A', 'z', 0xC0, 0xC4, 0xD6, 0xD8, 0xDF, 0xE4, 0xF8, 0xFF, 0x0141 };
    for (const char16_t c : delimiters)
        EXPECT_TRUE(IsWordDelimiter(QChar(c))) << int(c);
    for (const char16_t c : letters)
        EXPECT_FALSE(IsWordDelimiter(QChar(c))) << int(c);
    EXPECT_TRUE(IsDigitChar('5'));
    EXPECT_FALSE(IsDigitChar(QChar(0x0663))); // other scripts' digits are no digits here

    // Positions count from 1; those outside the text give the null character instead of failing.
    EXPECT_EQ(CharAt("abc", 1), 'a');
    EXPECT_EQ(CharAt("abc", 3), 'c');
    EXPECT_EQ(CharAt("abc", 0), QChar(0));
    EXPECT_EQ(CharAt("abc", 4), QChar(0));
    EXPECT_EQ(AddTrailing("/a", "/"), "/a/");
    EXPECT_EQ(AddTrailing("/a/", "/"), "/a/");
    // Unlike WithTrailingSlash, an empty text gets the ending too.
    EXPECT_EQ(AddTrailing("", "/"), "/");
    EXPECT_EQ(RemoveTrailing("/a/", '/'), "/a");
    EXPECT_EQ(RemoveTrailing("/a", '/'), "/a");
}

TEST(StringHelpers, Fields)
{
    // The position counts from 1 and moves past the separator: the first field ends at the
    // semicolon in place 4, so the next call starts at 5. Blanks around a field are trimmed.
    int position = 1;
    EXPECT_EQ(NextField(" a ;b;; c", position), "a");
    EXPECT_EQ(position, 5);
    EXPECT_EQ(NextField(" a ;b;; c", position), "b");
    // An empty field looks the same as the end of the text, so the result alone does not tell a
    // caller when to stop.
    EXPECT_EQ(NextField(" a ;b;; c", position), "");
    EXPECT_EQ(NextField(" a ;b;; c", position), "c");
    EXPECT_EQ(NextField(" a ;b;; c", position), "");

    position = 1;
    // "x" is no number, counts as the default 0 and is passed over like a field that holds 0. Once
    // the text is used up, the default itself comes back.
    EXPECT_EQ(NextIntField("x; 5;7", position, 0), 5);
    EXPECT_EQ(NextIntField("x; 5;7", position, 0), 7);
    EXPECT_EQ(NextIntField("x; 5;7", position, 0), 0);
    position = 1;
    EXPECT_EQ(NextIntField("0;0;3", position, 0), 3); // fields equal to the default are passed

    struct Case
    {
        // Fields count from 1; 0 and numbers past the last field give an empty text.
        int n;
        const char *piece;
    } cases[] = { { 0, "" }, { 1, "a" }, { 2, "b" }, { 3, "c;d" }, { 4, "" } };
    for (const Case &c : cases)
        EXPECT_EQ(NthField("a|b|c;d", c.n, '|'), c.piece) << c.n;
    EXPECT_EQ(NthField("a;b;c", 3, ';'), "c");
    EXPECT_EQ(NthField("a;b;c", 4, ';'), "");
    EXPECT_EQ(NthField("a;;c", 2, ';'), "");
}

TEST(StringHelpers, FormatWithList)
{
    const QStringList arguments { "Kassette", "12", "rot" };
    struct Case
    {
        // Width pads but never cuts, while precision cuts. An index before the colon counts from 0
        // and also moves the running position: after "%0:s" a plain "%s" takes argument 1, "12".
        const char *pattern;
        const char *text;
    } cases[] = {
        { "%s Nr. %s", "Kassette Nr. 12" },
        { "[%5s|%-5s]", "[Kassette|12   ]" },
        { "[%1:6s]", "[    12]" },
        { "%.3s", "Kas" },
        { "%2:s %0:s %s", "rot Kassette 12" },
        { "100%%", "100%" },
        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatWithList(c.pattern, arguments), c.text) << c.pattern;

    // In turn: more placeholders than the three arguments, a type other than s, two patterns that
    // break off, and an index past the last argument, 2.
    const char *errors[] = { "%s %s %s %s", "%d", "%", "%5", "%3:s" };
    for (const char *pattern : errors)
        EXPECT_THROW(FormatWithList(pattern, arguments), EConvertError) << pattern;
    // The loop above already demands the exception for this pattern; this second call checks only
    // its message.
    try {
        FormatWithList("%s %s %s %s", arguments);
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), "Kein Argument für Format '%s'");
    }
}

TEST(StringHelpers, CodePagesAndLineBreaks)
{
    EXPECT_EQ(ToOem("Äöü ß é"), QByteArray("\x8E\x94\x81 \xE1 \x82"));
    EXPECT_EQ(ToOem("A€"), QByteArray("A?")); // CP850 has no euro sign
    EXPECT_EQ(ToOem("x").size(), 1);
    // Codes are truncated, not rounded: 86.9 becomes 86, "V", where rounding would give "W".
    EXPECT_EQ(CodesToString({ 84.0f, 86.9f, 88.2f }), "TVX");

    // Each pipe becomes LF followed by CR, the reverse of the usual CR LF.
    EXPECT_EQ(PipesToLineBreaks("a|b||c"), "a\n\rb\n\r\n\rc");
    struct Case
    {
        const char *text;
        const char *single;
    } cases[] = {
        { "Zeile 1\r\nZeile 2", "Zeile 1 Zeile 2" },
        { "a|b\r\nc|d", "a|b c|d" }, // with a line break the pipes stay
        { "a|b|c", "a b c" }, { "a\nb", "a\nb" }, // a lone LF is no line break here
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToSingleLine(c.text), c.single) << c.text;
}

TEST(StringHelpers, Rectangles)
{
    const QRect bounds(10, 20, 100, 50);
    EXPECT_EQ(RectWidth(bounds), 100);
    EXPECT_EQ(RectHeight(bounds), 50);
    struct Case
    {
        // The two codes differ in meaning: horizontally 1 is right and 2 is centred, vertically 1
        // is centred and 2 is bottom. Right gives 10 + 100 - 30 = 80, bottom 20 + 50 - 20 = 50.
        int horizontal, vertical;
        QPoint topLeft;
    } cases[] = {
        { 0, 0, { 10, 20 } },
        { 1, 0, { 80, 20 } },
        { 2, 0, { 45, 20 } },
        { 0, 1, { 10, 35 } },
        { 0, 2, { 10, 50 } },
        { 2, 1, { 45, 35 } },
    };
    for (const Case &c : cases) {
        const QRect placed = AlignRectIn(QRect(0, 0, 30, 20), bounds, c.horizontal, c.vertical);
        EXPECT_EQ(placed.topLeft(), c.topLeft) << c.horizontal << "," << c.vertical;
        EXPECT_EQ(placed.size(), QSize(30, 20));
    }
    // Odd leftovers round down: (100 - 31) / 2 gives 34 and (50 - 21) / 2 gives 14, added to the
    // corner at 10, 20.
    EXPECT_EQ(AlignRectIn(QRect(0, 0, 31, 21), bounds, 2, 1).topLeft(), QPoint(44, 34));
    // The square's side is the shorter side of the bounds, here 50, and the codes place it as in
    // AlignRectIn: 10 + (100 - 50) / 2 = 35.
    EXPECT_EQ(FitSquareInRect(bounds, 2, 1), QRect(35, 20, 50, 50));
    EXPECT_EQ(FitSquareInRect(QRect(0, 0, 40, 90), 0, 2), QRect(0, 50, 40, 40));
}

TEST(StringHelpers, SharedTables)
{
    // The table is indexed by a bool, so "Nein" must stay first.
    EXPECT_EQ(NoYesTexts[false], "Nein");
    EXPECT_EQ(NoYesTexts[true], "Ja");
    EXPECT_EQ(ColorChoices[0].Name, "");
    EXPECT_EQ(ColorChoices[3].Name, "Dunkelgrün");
    EXPECT_EQ(ColorChoices[10].Color, 0x0000FF);
    EXPECT_EQ(ColorChoices[16].Name, "Weiß");
    EXPECT_EQ(ColorChoices[17].Color, 0x1FFFFFFF);
    // The cast compares the bit pattern, as a value with its top bit set is negative in a signed
    // 32-bit type.
    EXPECT_EQ(static_cast<quint32>(ColorChoices[18].Color), 0xFF000008u);
}

} // namespace
