/*
 * Tests the integer and decimal edits, TNumEdit and TFloatEdit, and the pattern functions behind
 * the decimal texts. Plain tests set a text or value and read the other back; the tests on
 * InputFixture send real keys and focus changes, because filtering, reformatting and range checks
 * happen at those moments. Texts are German, with a point between thousands and a decimal comma,
 * while the patterns use the point for decimals.
 */
#include "NumEdit.h"
#include "FloatPattern.h"
#include "InputFixture.h"

#include <QClipboard>

#include <climits>

namespace {

// Settings, a text and the value TNumEdit should read from it.
struct IntValueCase
{
    bool blankAllowed;
    bool blankIsMaxInt;
    int min;
    int max;
    const char *text;
    int expected;
};

TEST(TNumEditTest, ValueReadFromText)
{
    // An empty text gives 0 if the range contains it, otherwise the minimum: 0 for -5 to 5, but 1
    // for 1 to 10. With BlankIsMaxInt it gives INT_MAX even though the maximum is 100. Grouping
    // points are skipped, "12abc" is read up to the first letter, and a text without a leading
    // number gives the minimum.
    const IntValueCase cases[] = {
        { true, false, 1, 10, "", 1 },
        { true, false, -5, 5, "", 0 },
        { true, true, 0, 100, "", INT_MAX },
        { false, false, 0, 100000, "1.234", 1234 },
        { false, false, 0, 100, "12abc", 12 },
        { false, false, 7, 100, "abc", 7 },
        { false, false, 3, 100, "-", 3 },
        { false, false, -100, 100, "-42", -42 },
        { false, false, 0, 100, "", 0 },
    };
    for (const IntValueCase &c : cases) {
        TNumEdit edit;
        edit.SetMinValue(c.min);
        edit.SetMaxValue(c.max);
        edit.SetBlankAllowed(c.blankAllowed);
        edit.SetBlankIsMaxInt(c.blankIsMaxInt);
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(edit.Value(), c.expected) << "text \"" << c.text << "\"";
    }
}

TEST(TNumEditTest, NewEditsShowZero)
{
    TNumEdit numEdit;
    TFloatEdit floatEdit;
    EXPECT_EQ(numEdit.text(), "0");
    // Two decimals are the default, and the point of the pattern appears as a comma in the text.
    EXPECT_EQ(floatEdit.text(), "0,00");
    EXPECT_EQ(floatEdit.DisplayPattern, "#0.00");
}

// INT_MAX stands for "no value" in both directions: setting it empties the text, and the empty
// text reads as INT_MAX again.
TEST(TNumEditTest, BlankIsMaxIntEmptiesTheText)
{
    TNumEdit edit;
    edit.SetBlankAllowed(true);
    edit.SetBlankIsMaxInt(true);
    edit.SetValue(INT_MAX);
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(edit.Value(), INT_MAX);
}

TEST(TNumEditTest, ValueFormsOfTheText)
{
    TNumEdit edit;
    edit.SetMaxValue(999999);
    edit.SetValue(12345);
    EXPECT_EQ(edit.text(), "12345");
    edit.SetThousands(true);
    EXPECT_EQ(edit.text(), "12.345");
    // Leading zeros and grouping exclude each other, so this switches Thousands off. The width
    // comes from the digits of the maximum: 999999 has six, so 12345 becomes 012345.
    edit.SetLeadingZeros(true);
    EXPECT_FALSE(edit.Thousands());
    EXPECT_EQ(edit.text(), "012345");
    edit.SetCheckRange(true);
    edit.SetMaxValue(100);
    EXPECT_EQ(edit.text(), "100") << "a new limit clamps at once";
}

struct TypingCase
{
    const char *typed;
    int maxValue;
    const char *expected;
};

class TypingTest : public InputFixture
{
};

TEST_F(TypingTest, OnlyNumberCharactersGetThrough)
{
    show();
    // A minus is taken only at the start, and the integer edit drops a comma, so "1,5" becomes 15.
    // The length follows the digits of the maximum: 9999 leaves room for four, although the
    // minimum is longer.
    const TypingCase cases[] = {
        { "12-", 100000, "12" },
        { "-12", 100000, "-12" },
        { "1a2b3", 100000, "123" },
        { "1,5", 100000, "15" },
        { "123456", 9999, "1234" },
    };
    for (const TypingCase &c : cases) {
        auto *edit = new TNumEdit(form.get());
        edit->SetMinValue(-100000);
        edit->SetMaxValue(c.maxValue);
        edit->show();
        enter(edit);
        typeText(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.expected)) << "typed " << c.typed;
        delete edit;
    }
}

TEST_F(TypingTest, FloatEditTakesTheDecimalComma)
{
    show();
    auto *edit = new TFloatEdit(form.get());
    edit->show();
    enter(edit);
    typeText(edit, "12,5x");
    // While the focus stays, the text is left as typed; the second decimal is added only on
    // leaving.
    EXPECT_EQ(edit->text(), "12,5");
    EXPECT_DOUBLE_EQ(edit->Value(), 12.5);
    leave();
    EXPECT_EQ(edit->text(), "12,50");
}

TEST_F(TypingTest, EnterSelectsAllAndPadsLeadingZeros)
{
    show();
    auto *edit = new TNumEdit(form.get());
    edit->SetMaxValue(9999);
    edit->SetLeadingZeros(true);
    edit->show();
    enter(edit);
    typeText(edit, "42");
    int changes = 0;
    // Set after the typing, so that only the Return key can raise the count.
    edit->OnChange = [&](QObject *) { ++changes; };
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "0042");
    EXPECT_EQ(edit->selectedText(), "0042");
    EXPECT_GE(changes, 1) << "an accepted key reports a change";
}

// "1.234" has five characters and the maximum only four digits. A limit of four would cut the
// paste to "1.23", so the grouping point needs room before it is removed.
TEST_F(TypingTest, PasteOfAGroupedNumberFitsTheWidenedLimit)
{
    show();
    auto *edit = new TNumEdit(form.get());
    edit->SetMaxValue(9999);
    edit->SetThousands(true);
    edit->show();
    enter(edit);
    edit->selectAll();
    QApplication::clipboard()->setText("1.234");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "1234");
    EXPECT_EQ(edit->Value(), 1234);
}

// A paste is brought into the display pattern at once and selected, whereas typed text waits until
// the field is left.
TEST_F(TypingTest, FloatPasteIsReformatted)
{
    show();
    auto *edit = new TFloatEdit(form.get());
    edit->show();
    enter(edit);
    edit->selectAll();
    QApplication::clipboard()->setText("7,5");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "7,50");
    EXPECT_EQ(edit->selectedText(), "7,50");
}

// What is typed, how the range handler answers, and the text, focus and beeps expected after
// leaving; handlerAccepts has no effect without a handler.
struct ExitCase
{
    const char *typed;
    bool withHandler;
    bool handlerAccepts;
    const char *shown;
    bool focusStays;
    std::vector<unsigned> beeps;
};

class RangeOnExitTest : public InputFixture
{
};

TEST_F(RangeOnExitTest, IntegerRangeCheckedWhenTheFocusLeaves)
{
    show();
    // In every case the text ends within 0 to 100. Without a handler 250 is clamped with a beep
    // and the focus moves on. A handler replaces the beep, and its answer decides about the focus:
    // refusing keeps it in the field, accepting lets it go.
    const ExitCase cases[] = {
        { "250", false, false, "100", false, { 0x30 } },
        { "250", true, false, "100", true, {} },
        { "250", true, true, "100", false, {} },
        { "-3", false, false, "0", false, { 0x30 } },
        { "50", false, false, "50", false, {} },
    };
    for (const ExitCase &c : cases) {
        beeps.clear();
        auto *edit = new TNumEdit(form.get());
        edit->SetMinValue(-100);
        edit->SetMaxValue(100);
        edit->SetMinValue(0);
        edit->SetCheckRange(true);
        edit->SetSoundOnError(TSoundType::sndWarning);
        int handled = 0;
        if (c.withHandler)
            edit->OnRangeError = [&](QObject *, int &value, bool &accept) {
                ++handled;
                // The handler sees the typed number and not the clamped 100.
                EXPECT_EQ(value, 250);
                accept = c.handlerAccepts;
            };
        edit->show();
        enter(edit);
        typeText(edit, QString::fromUtf8(c.typed));
        leave();
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(edit->hasFocus(), c.focusStays) << c.typed;
        EXPECT_EQ(beeps, c.beeps) << c.typed;
        EXPECT_EQ(handled, c.withHandler ? 1 : 0);
        delete edit;
    }
}

TEST_F(RangeOnExitTest, FloatRangeAndSilentSound)
{
    show();
    auto *edit = new TFloatEdit(form.get());
    // The error sound is not set here, so the clamping to 5,00 has to stay silent.
    edit->SetMaxValue(5.0);
    edit->SetMinValue(1.0);
    edit->SetCheckRange(true);
    edit->show();
    enter(edit);
    typeText(edit, "7,5");
    leave();
    EXPECT_EQ(edit->text(), "5,00");
    EXPECT_TRUE(beeps.empty()) << "sndNone gives no beep";
}

// The first argument is the number of decimals, and the second puts a comma in front of the
// pattern, which turns on the grouping.
TEST(FloatPatternTest, PatternsAndTheirTexts)
{
    EXPECT_EQ(BuildFloatPattern(0, false), "#0");
    EXPECT_EQ(BuildFloatPattern(2, false), "#0.00");
    EXPECT_EQ(BuildFloatPattern(2, true), ",#0.00");
    EXPECT_EQ(BuildFloatPattern(7, false), "#0.0000000");
    struct Case
    {
        const char *pattern;
        double value;
        const char *text;
    };
    // Values are rounded to the decimals of the pattern. -0.001 rounds to zero and must then lose
    // its minus, so it shows as "0,00".
    const Case cases[] = {
        { "#0.00", 0.0, "0,00" },
        { "#0.00", 2.5, "2,50" },
        { "#0", 2.4, "2" },
        { ",#0.00", 1234567.891, "1.234.567,89" },
        { "#0.00", 1234567.891, "1234567,89" },
        { "#0.00", -0.001, "0,00" },
        { "#0.000", -1.25, "-1,250" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloatPattern(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text))
            << c.pattern << " " << c.value;
}

TEST(FloatPatternTest, FloatEditValueFromText)
{
    struct Case
    {
        const char *text;
        double value;
    };
    // Unlike the integer edit, which reads leading digits, this one takes the text as a whole:
    // "1,2,3" gives 0 and not 1.2. Spaces around the number and grouping points do not disturb it.
    const Case cases[] = {
        { "-", 0.0 },
        { "abc", 0.0 },
        { "", 0.0 },
        { "2,50", 2.5 },
        { " 1.234,5 ", 1234.5 },
        { "-0,75", -0.75 },
        { "1,2,3", 0.0 },
    };
    for (const Case &c : cases) {
        TFloatEdit edit;
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit.Value(), c.value) << "text \"" << c.text << "\"";
    }
    // The precision and grouping setters rebuild DisplayPattern themselves.
    TFloatEdit edit;
    edit.SetPrecision(0);
    EXPECT_EQ(edit.DisplayPattern, "#0");
    edit.SetPrecision(2);
    edit.SetThousands(true);
    EXPECT_EQ(edit.DisplayPattern, ",#0.00");
}

} // namespace
