/*
 * Checks the conversion of a length in seconds to text and back, controlled by a format code from
 * 0 to 11 and a frame rate mode. Codes 0 to 2 and 8 are plain numbers that a digit count can pad,
 * the others are split by colons, and codes 8 to 11 end in a frame count. After fixed tables for
 * both directions, a loop sends values through formatting and parsing to show that the two agree.
 * The rest covers the suffixes, edit masks and option captions that belong to the codes.
 */
#include "TTimeIndexFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr TFrameRateMode NoFrames = 0, Fps24 = 1, Fps25 = 2, Fps30 = 3;

TEST(TimeIndexFormat, FormatsEveryCode)
{
    struct Case
    {
        TTimeIndexFormat code;
        double seconds;
        const char *text;
        // The fixed-width form pads the leading field, hours to two digits and minutes to three,
        // so 65 seconds in code 3 read "001:05" instead of "01:05". Plain numbers stay as they
        // are.
        const char *fixedText;
    };
    // 6330 seconds are 1 h 45 min 30 s, or 105 min 30 s. Code 2 rounds to the nearest minute, so
    // 89 gives 1 and 90 gives 2, while codes 6 and 7 cut the seconds off. A code above 11 gives an
    // empty text.
    const Case cases[] = {
        { 0, 6330, "6330", "6330" },
        { 1, 6330, "6330", "6330" },
        { 2, 6330, "106", "106" }, // 105.5 minutes rounded up
        { 3, 6330, "105:30", "105:30" },
        { 4, 6330, "1:45:30", "01:45:30" },
        { 5, 6330, "01:45:30", "01:45:30" },
        { 6, 6330, "1:45", "01:45" },
        { 7, 6330, "01:45", "01:45" },
        { 8, 6330, "6330.00", "6330.00" },
        { 9, 6330, "105:30.00", "105:30.00" },
        { 10, 6330, "1:45:30.00", "01:45:30.00" },
        { 11, 6330, "01:45:30.00", "01:45:30.00" },
        { 3, 65, "01:05", "001:05" },
        { 9, 65, "01:05.00", "001:05.00" },
        { 6, 3599, "0:59", "00:59" }, // the seconds are dropped, not rounded
        { 2, 89, "1", "1" },
        { 2, 90, "2", "2" },
        { 12, 6330, "", "" },
        { 200, 6330, "", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatTimeIndex(NoFrames, c.code, 0, c.seconds, false), QString::fromLatin1(c.text))
            << int(c.code);
        EXPECT_EQ(FormatTimeIndex(NoFrames, c.code, 0, c.seconds, true), QString::fromLatin1(c.fixedText))
            << int(c.code);
    }
}

TEST(TimeIndexFormat, DigitCountPadsThePlainNumbers)
{
    EXPECT_EQ(FormatTimeIndex(NoFrames, 0, 6, 1234, false), QStringLiteral("001234"));
    EXPECT_EQ(FormatTimeIndex(NoFrames, 1, 5, 42, false), QStringLiteral("00042"));
    EXPECT_EQ(FormatTimeIndex(NoFrames, 2, 3, 90, false), QStringLiteral("002"));
    // The digit count applies to the part before the point, and the frames keep their two digits.
    // Half a second at 25 frames is 12.5, which goes to the even 12.
    EXPECT_EQ(FormatTimeIndex(Fps25, 8, 4, 5.5, false), QStringLiteral("0005.12"));
    // The count is a minimum width; a longer number is not cut.
    EXPECT_EQ(FormatTimeIndex(NoFrames, 1, 2, 123456, false), QStringLiteral("123456"));
    EXPECT_EQ(FormatTimeIndex(NoFrames, 5, 6, 60, false), QStringLiteral("00:01:00")); // not a plain number
}

TEST(TimeIndexFormat, FramesAndRoundingHalfToEven)
{
    struct Case
    {
        TFrameRateMode mode;
        TTimeIndexFormat code;
        double seconds;
        const char *text;
    };
    // The digits after the point count frames and are not a decimal fraction: 0.92 s at 25 frames
    // per second is frame 23. Since 0.99 * 25 = 24.75 rounds to 25, that field can reach the rate
    // itself without carrying into the seconds. Forms without frames round the seconds instead, so
    // 59.9 becomes a full minute there. NaN formats like 0.
    const Case cases[] = {
        { Fps25, 11, 6330.92, "01:45:30.23" },
        { NoFrames, 11, 6330.92, "01:45:30.00" },
        { 7, 11, 6330.92, "01:45:30.00" }, // an unknown mode shows no frames
        { Fps25, 8, 0.99, "0.25" }, // rounds up to the frame rate itself
        { Fps25, 8, 0.5, "0.12" }, // 12.5 frames: to the even 12
        { Fps30, 8, 0.25, "0.08" }, // 7.5 frames: to the even 8
        { Fps24, 8, 0.5, "0.12" },
        { Fps24, 9, 60 + 23.0 / 24, "01:00.23" },
        { Fps30, 10, 3600 + 29.0 / 30, "1:00:00.29" },
        { NoFrames, 1, 2.5, "2" }, // whole seconds round half to even as well
        { NoFrames, 1, 3.5, "4" },
        { NoFrames, 5, 59.5, "00:01:00" },
        { NoFrames, 5, 58.5, "00:00:58" },
        { NoFrames, 4, 59.9, "0:01:00" },
        { Fps25, 10, 59.9, "0:00:59.22" }, // the frame forms truncate the seconds
        { NoFrames, 4, -5, "0:00:00" }, // negative seconds format like 0
        { Fps25, 11, -1.5, "00:00:00.00" },
        { NoFrames, 3, -0.4, "00:00" },
        { NoFrames, 1, std::nan(""), "0" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatTimeIndex(c.mode, c.code, 0, c.seconds, false), QString::fromLatin1(c.text))
            << int(c.mode) << "/" << int(c.code) << "/" << c.seconds;
}

TEST(TimeIndexFormat, ParsesEveryCode)
{
    struct Case
    {
        TFrameRateMode mode;
        TTimeIndexFormat code;
        const char *text;
        double seconds;
    };
    // Text that does not fit the code gives 0 instead of an error, so the result alone cannot tell
    // bad input from a true zero. Fields are read from the left: "1:45" in code 4 is hours and
    // minutes, (60 + 45) * 60 = 6300, while "001:05" in code 3 is minutes and seconds. Frames are
    // divided by the rate, so ".23" at 25 adds 0.92.
    const Case cases[] = {
        { NoFrames, 0, "1234", 1234 },
        { NoFrames, 1, "6330", 6330 },
        { NoFrames, 1, " 6330 ", 6330 },
        { NoFrames, 1, "63x0", 0 },
        { NoFrames, 1, "", 0 },
        { NoFrames, 2, "106", 6360 },
        { NoFrames, 3, "105:30", 6330 },
        { NoFrames, 3, "001:05", 65 },
        { NoFrames, 4, "1:45:30", 6330 },
        { NoFrames, 4, "1:45", 6300 },
        { NoFrames, 5, "01:45:30", 6330 },
        { NoFrames, 5, " 1: 45 :30 ", 6330 },
        { NoFrames, 6, "1:45", 6300 },
        { NoFrames, 7, "01:45", 6300 },
        { NoFrames, 5, "1:60:00", 0 }, // minutes and seconds stay below 60
        { NoFrames, 5, "1:00:60", 0 },
        { NoFrames, 5, "1:45:30x", 0 },
        { NoFrames, 5, "-1:00:00", 0 },
        { NoFrames, 5, "", 0 },
        { Fps25, 10, "1:45:30.23", 6330.92 },
        { Fps24, 11, "01:45:30.12", 6330.5 },
        { Fps30, 11, "01:45:30.15", 6330.5 },
        { NoFrames, 11, "01:45:30.23", 6330 }, // frames ignored without a frame rate
        { Fps25, 8, "120.23", 120.92 },
        { Fps25, 9, "105:30.05", 6330.2 },
        { Fps25, 12, "105:30.05", 0 },
        { NoFrames, 12, "6330", 0 },
    };
    // Fractions such as 23/25 have no exact binary form, so a small tolerance is needed.
    for (const Case &c : cases)
        EXPECT_NEAR(ParseTimeIndex(QString::fromLatin1(c.text), c.mode, c.code), c.seconds, 1e-9)
            << int(c.mode) << "/" << int(c.code) << "/" << c.text;
    EXPECT_EQ(ParseSecondsFromTimeIndex(QStringLiteral("105:30"), 3), 6330);
}

// A length of a day or more is written by the hour forms with its full hour
// count and must read back as the same length, not as an invalid time of day.
TEST(TimeIndexFormat, LengthsOfADayOrMoreSurviveTheHourForms)
{
    struct Case
    {
        TTimeIndexFormat code;
        double seconds;
        const char *text;
    };
    // The hours are not wrapped at 24: 90061 is 25 * 3600 + 61, and 4000000 is 1111 hours with 400
    // seconds left, written as 06:40.
    const Case cases[] = {
        { 4, 86400, "24:00:00" },
        { 5, 90000, "25:00:00" },
        { 6, 90000, "25:00" },
        { 7, 360000, "100:00" },
        { 10, 90061, "25:01:01.00" },
        { 11, 4000000, "1111:06:40.00" },
    };
    for (const Case &c : cases) {
        const QString text = FormatTimeIndex(NoFrames, c.code, 0, c.seconds, false);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // Exact comparison works because the values are whole seconds, and whole minutes for codes
        // 6 and 7.
        EXPECT_EQ(ParseTimeIndex(text, NoFrames, c.code), c.seconds) << c.text;
    }
}

// Every format reads its own text back, in every frame mode, in the
// ordinary and the fixed-width form, for values the format can show exactly.
TEST(TimeIndexFormat, EveryFormatReadsItsOwnTextInEveryFrameMode)
{
    // The values sit on and next to the changes of minute, hour and day; 359999 is 99:59:59, the
    // last length with two-digit hours.
    const std::vector<double> wholeSeconds
        = { 0, 1, 59, 60, 65, 3599, 3600, 6330, 36000, 86399, 86400, 90061, 359999, 3932160, 4000000 };
    for (int code = 0; code <= 11; ++code) {
        for (TFrameRateMode mode : { NoFrames, Fps24, Fps25, Fps30 }) {
            // A rate of 0 marks the mode without frames and keeps the divisions below from running
            // with it.
            const int rate = mode == Fps24 ? 24 : (mode == Fps25 ? 25 : (mode == Fps30 ? 30 : 0));
            const bool frames = code >= 8;
            // These forms show no seconds, so the values are first cut to full minutes, 6330 to
            // 6300. Left alone, code 2 would round 6330 up and read back 6360.
            const bool wholeMinutes = code == 2 || code == 6 || code == 7;
            std::vector<double> values;
            for (double s : wholeSeconds) {
                const double whole = wholeMinutes ? std::floor(s / 60) * 60 : s;
                values.push_back(whole);
                if (frames && rate) {
                    // The first and the last frame of a second: at 25 frames these are 0.04 and
                    // 0.96, shown as .01 and .24.
                    values.push_back(whole + 1.0 / rate);
                    values.push_back(whole + double(rate - 1) / rate);
                }
            }
            for (bool fixed : { false, true }) {
                // With four digits the plain numbers get leading zeros, which the parser has to
                // accept.
                for (int digits : { 0, 4 }) {
                    for (double value : values) {
                        const QString text
                            = FormatTimeIndex(mode, TTimeIndexFormat(code), digits, value, fixed);
                        // The tolerance covers rounding errors in the fractions but lies far below
                        // one frame, which lasts at least 1/30 s.
                        EXPECT_NEAR(ParseTimeIndex(text, mode, TTimeIndexFormat(code)), value, 1e-6)
                            << "code " << code << " mode " << int(mode) << " fixed " << fixed << " text "
                            << text.toStdString();
                    }
                }
            }
        }
    }
}

TEST(TimeIndexFormat, SuffixesAndEditMasks)
{
    struct Case
    {
        int code;
        const char *suffix;
        const char *mask; // with digit count 0
    };
    // In the last row 133 has bit 7 set; without it 5 is left, so suffix and mask are those of
    // code 5.
    const Case cases[] = {
        { 0, "", "999999;0; " }, { 1, " (in Sek.)", "999999;0; " }, { 2, " (in Min.)", "999999;0; " },
        { 3, " ([M]MM:SS)", "!000:00;1; " }, { 4, " (H:MM:SS)", "00:00:00;1; " },
        { 5, " (HH:MM:SS)", "00:00:00;1; " }, { 6, " (H:MM)", "00:00;1; " }, { 7, " (HH:MM)", "00:00;1; " },
        { 8, " (SS.FF)", "999999.00;0; " }, { 9, " ([M]MM:SS.FF)", "!000:00.00;1; " },
        { 10, " (H:MM:SS.FF)", "00:00:00.00;1; " }, { 11, " (HH:MM:SS.FF)", "00:00:00.00;1; " },
        { 128 + 5, " (HH:MM:SS)", "00:00:00;1; " }, // only the low 7 bits count
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TimeFormatSuffix(TTimeIndexFormat(c.code)), QString::fromLatin1(c.suffix)) << c.code;
        EXPECT_EQ(TimeFormatEditMask(TTimeIndexFormat(c.code), 0), QString::fromLatin1(c.mask)) << c.code;
    }
    for (int code : { 12, 127, 128 + 12 }) {
        EXPECT_TRUE(TimeFormatSuffix(TTimeIndexFormat(code)).isEmpty());
        // The check asks for a null string, which is stricter than an empty one, because null is
        // the sign for leaving the mask alone.
        EXPECT_TRUE(TimeFormatEditMask(TTimeIndexFormat(code), 0).isNull()); // keep the edit's mask
    }
    EXPECT_EQ(TimeFormatEditMask(1, 4), QStringLiteral("0000;0; "));
    // The digit count is capped at six places, so 9 gives six zeros; 0 means no count and gives
    // the nines of the table above.
    EXPECT_EQ(TimeFormatEditMask(0, 9), QStringLiteral("000000;0; "));
    EXPECT_EQ(TimeFormatEditMask(8, 3), QStringLiteral("000;0; "));
    EXPECT_EQ(TimeFormatEditMask(8, 9), QStringLiteral("000000.00;0; "));
    // Forms with colons ignore the digit count.
    EXPECT_EQ(TimeFormatEditMask(5, 4), QStringLiteral("00:00:00;1; "));
}

TEST(TimeIndexFormat, CaptionListsForTheOptions)
{
    // The position in the list is not the code: the first caption belongs to code 11 and the last
    // to code 0. A selection has to be translated through the entry's code field.
    const std::vector<TTimeIndexFormat> order = { 11, 5, 7, 10, 4, 6, 9, 3, 2, 8, 1, 0 };
    // Stops the test on a wrong size, because the checks below read entries up to index 11.
    ASSERT_EQ(TimeIndexFormatTexts.size(), 12);
    ASSERT_EQ(TimeLengthFormatTexts.size(), 12);
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(TimeIndexFormatTexts.at(qsizetype(i)).code, order[i]);
        EXPECT_EQ(TimeLengthFormatTexts.at(qsizetype(i)).code, order[i]);
    }
    EXPECT_EQ(TimeIndexFormatTexts.at(0).text,
        QStringLiteral("als Zeitindex im Format \"HH:MM:SS.FF\" (z.B. \"11:45:30.23\")"));
    // The captions are compared character by character, including the colon in "z.B:", where the
    // other entries have "z.B.".
    EXPECT_EQ(TimeIndexFormatTexts.at(7).text,
        QStringLiteral("als Zeitindex im Format \"[M]MM:SS\" (z.B: \"105:30\")"));
    EXPECT_EQ(TimeIndexFormatTexts.at(8).text, QStringLiteral("als Zeitindex nur in Minuten (z.B. \"105\")"));
    EXPECT_EQ(TimeIndexFormatTexts.at(11).text, QStringLiteral("als Umdrehungen (z.B. \"1234\")"));
    EXPECT_EQ(
        TimeLengthFormatTexts.at(0).text, QStringLiteral("im Format \"HH:MM:SS.FF\" (z.B. \"11:45:30.23\")"));
    EXPECT_EQ(TimeLengthFormatTexts.at(7).text, QStringLiteral("im Format \"[M]MM:SS\" (z.B: \"105:30\")"));
    EXPECT_EQ(TimeLengthFormatTexts.at(8).text, QStringLiteral("in Minuten (z.B. \"105\")"));
    EXPECT_EQ(TimeLengthFormatTexts.at(9).text, QStringLiteral("im Format \"[S]SS.FF\" (z.B. \"120.23\")"));
    EXPECT_EQ(TimeLengthFormatTexts.at(10).text, QStringLiteral("in Sekunden (z.B. \"6330\")"));
    // Code 0 counts turns, not seconds, although formatting and parsing handle it as a plain
    // number just like code 1.
    EXPECT_EQ(TimeLengthFormatTexts.at(11).text, QStringLiteral("in Umdrehungen (z.B. \"1234\")"));
}

} // namespace
