/*
 * Tests the date field from its building blocks up to the running widget. The first tests need no
 * window: they check how Forms edit masks become Qt input masks, how layout strings are built from
 * a sample date, and how texts become partial dates, in which a day or month of zero stands for a
 * part left open. The later tests type into a TDateEdit on the fixture's form and then move the
 * focus to the second edit, since leaving the field is what checks and stores the input. Two-digit
 * years depend on the current year, so the fixtures pin it to 2026 and release it afterwards.
 */
#include "EditMask.h"
#include "InputFixture.h"
#include "TDateEdit.h"
#include "TExtDialog.h"

namespace {

// A Forms mask has up to three parts split by semicolons: the mask, 0 or 1 for saving the
// literals, and the character for blank places. The digit codes swap on the way to Qt, because 0
// is the required digit in Forms and 9 is the required one in Qt.
TEST(EditMaskTest, FormsMasksBecomeQtMasks)
{
    struct Case
    {
        const char *mask;
        const char *qtMask;
        bool saveLiterals;
    };
    // Masks without the second and third part get saved literals and the underscore. The leading
    // "!" is dropped, "<>" becomes Qt's "!" (case conversion off), and an underscore in the mask
    // becomes a space. An escaped semicolon does not end the mask, and a plain D must gain a
    // backslash because Qt would read it as a digit place.
    const Case cases[] = {
        { "!00/00/0000;0;_", "99.99.9999;_", false },
        { "!99/99/00;1;_", "00.00.99;_", true },
        { "00:00;1;_", "99:99;_", true },
        { ">LL-0000;1;*", ">AA-9999;*", true },
        { "<>ll aa cc", "!aa nn xx;_", true },
        { "AACC", "NNXX;_", true },
        { "\\A0\\;9", "\\A9\\;0;_", true },
        { "D-#_9", "\\D-# 0;_", true },
        { "(000) 000-0000;0; ", "(999) 999-9999; ", false },
    };
    for (const Case &c : cases) {
        const TQtEditMask translated = TranslateEditMask(QString::fromUtf8(c.mask));
        EXPECT_EQ(translated.InputMask, QString::fromUtf8(c.qtMask)) << c.mask;
        EXPECT_EQ(translated.SaveLiterals, c.saveLiterals) << c.mask;
    }
}

TEST(DateEditMasksTest, GermanLayout)
{
    const TDateEditMasks &masks = DateEditMasks();
    EXPECT_EQ(masks.DisplayFormat, "dd.mm.yyyy");
    EXPECT_EQ(masks.ZeroText, "00.00.0000");
    EXPECT_EQ(masks.BlankText, "  .  .    ");
    EXPECT_EQ(masks.Mask, "!00/00/0000;0;_");
    // The starts count from 1, as the month of "dd.mm.yyyy" begins at the fourth character; Qt's
    // caret positions elsewhere in these tests count from 0.
    EXPECT_EQ(masks.FieldStart, (std::array<int, 3> { 1, 4, 7 }));
    EXPECT_EQ(masks.FieldLength, (std::array<int, 3> { 2, 2, 4 }));
    // The entries go by place in the text: 0 is the day, 1 the month, 2 a two-digit year and 3 a
    // four-digit year.
    EXPECT_EQ(masks.Order, (std::array<int, 3> { 0, 1, 3 }));
}

// The argument is 20 October 2005 written in the wanted layout. Its day, month and year all
// differ, so the sample alone tells which field stands where, how long the year is and which
// separator is used.
TEST(DateEditMasksTest, OtherOrdersOfTheFields)
{
    const TDateEditMasks ymd = BuildDateEditMasks("2005-10-20");
    EXPECT_EQ(ymd.Order, (std::array<int, 3> { 3, 1, 0 }));
    EXPECT_EQ(ymd.DisplayFormat, "yyyy-mm-dd");
    EXPECT_EQ(ymd.FieldStart, (std::array<int, 3> { 1, 6, 9 }));
    EXPECT_EQ(ymd.Mask, "!0000/00/00;0;_");
    const TDateEditMasks mdy = BuildDateEditMasks("10/20/05");
    EXPECT_EQ(mdy.Order, (std::array<int, 3> { 1, 0, 2 }));
    EXPECT_EQ(mdy.DisplayFormat, "mm/dd/yy");
    EXPECT_EQ(mdy.ZeroText, "00/00/00");
}

// Keeps the 50-year window fixed at 1976 to 2075 whatever year the tests run in.
class PinnedYear : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentYearSource([] { return quint16(2026); });
    }
    // An empty function takes the pinned source away again; without this, 2026 would carry over
    // into tests that run later in the same process.
    void TearDown() override { SetCurrentYearSource({}); }
};

class ParseEditDateTest : public PinnedYear
{
};

// The day is checked against its month and the leap year, but only as far as the parts are given:
// with month 0 even day 31 passes.
TEST_F(ParseEditDateTest, FieldsAndTheirLimits)
{
    struct Case
    {
        const char *text;
        bool ok;
        int year, month, day;
    };
    // A year below 100 is moved into the window around 2026: 0075 becomes 2075, its last year, and
    // 0076 becomes 1976, its first.
    const Case cases[] = {
        { "31.04.2006", false, 0, 0, 0 },
        { "29.02.2004", true, 2004, 2, 29 },
        { "29.02.2005", false, 0, 0, 0 },
        { "00.05.1998", true, 1998, 5, 0 },
        { "00.00.1998", true, 1998, 0, 0 },
        { "15.13.2000", false, 0, 0, 0 },
        { "31.00.1990", true, 1990, 0, 31 },
        { "01.01.0080", true, 1980, 1, 1 },
        { "01.01.0020", true, 2020, 1, 1 },
        { "01.01.0076", true, 1976, 1, 1 },
        { "01.01.0075", true, 2075, 1, 1 },
        { "29.02.0004", true, 2004, 2, 29 },
    };
    for (const Case &c : cases) {
        // No case expects -1, so a parse that reports success without writing its result fails the
        // comparison below. After a refused text the value is not looked at.
        TPartialDate date = -1;
        EXPECT_EQ(ParseEditPartialDate(QString::fromUtf8(c.text), date), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(date, MakePartialDate(c.year, c.month, c.day)) << c.text;
        }
    }
}

// The TDateZero argument only matters for a missing date, which shows as nothing, as blanks
// between the points or as zeros. The last argument of PartialDateToEditText picks the form: true
// gives the digits to edit, false the display text that FormatPartialDate makes.
TEST_F(ParseEditDateTest, TextsOfDates)
{
    EXPECT_EQ(DateToText(TDateZero::dzZeros, QDate(2006, 4, 3)), "03.04.2006");
    EXPECT_EQ(DateToText(TDateZero::dzClear, QDate()), "");
    EXPECT_EQ(DateToText(TDateZero::dzBlanks, QDate()), "  .  .    ");
    EXPECT_EQ(DateToText(TDateZero::dzZeros, QDate()), "00.00.0000");
    EXPECT_EQ(PartialDateToEditText(MakePartialDate(1998, 5, 0), TDateZero::dzZeros, true), "00.05.1998");
    QString display;
    FormatPartialDate(MakePartialDate(1998, 5, 0), true, display);
    EXPECT_EQ(PartialDateToEditText(MakePartialDate(1998, 5, 0), TDateZero::dzZeros, false), display);
    EXPECT_EQ(PartialDateToEditText(0, TDateZero::dzClear, false), "");
}

class DateEditTest : public InputFixture
{
protected:
    // The base SetUp has to run first, because it creates the form that becomes the parent of the
    // edit.
    void SetUp() override
    {
        InputFixture::SetUp();
        SetCurrentYearSource([] { return quint16(2026); });
        show();
        edit = new TDateEdit(form.get());
        edit->move(10, 10);
        edit->resize(100, 22);
        // The form is already visible here, and Qt leaves a child added to a visible parent hidden
        // until it is shown itself. A hidden edit could not take the focus.
        edit->show();
    }
    // The base TearDown comes last: it destroys the form and with it the edit.
    void TearDown() override
    {
        SetCurrentYearSource({});
        InputFixture::TearDown();
    }
    // Types digits into the fields from the start, as the mask takes them.
    void typeDate(const QString &digits)
    {
        // Focus comes first, since the mask is set only while the field has it. With an empty
        // string the call just enters the field and puts the caret at the start.
        enter(edit);
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, digits);
    }
    // Owned by the form as its child, so no test deletes it.
    TDateEdit *edit = nullptr;
};

TEST_F(DateEditTest, FullDateTypedAndShown)
{
    EXPECT_EQ(edit->text(), "00.00.0000");
    // Only digits are typed; the mask steps over the points by itself.
    typeDate("24121999");
    EXPECT_EQ(edit->text(), "24.12.1999");
    leave();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(edit->DateValue(), QDate(1999, 12, 24));
    EXPECT_EQ(edit->PartialDate(), MakePartialDate(1999, 12, 24));
    EXPECT_EQ(edit->text(), "24.12.1999");
    EXPECT_TRUE(edit->inputMask().isEmpty()) << "the mask only while focused";
}

// A whole date typed after a second click stands as typed: the mask types
// over from the caret, and behind a click into the year the day and month
// of the date went into the year and the year was lost.
TEST_F(DateEditTest, AWholeDateTypedAfterASecondClickStandsAsTyped)
{
    struct Case
    {
        const char *how;
        QDate own; // the field's date before; invalid: none
        const char *typedFirst; // after the click that brings the focus
        int secondClickAt; // the caret position the second click points at; -1: right of the text
        const char *typed;
        QDate expected;
    };
    // In the second case the caret stands at 8, in the middle of the year of 18.12.2026. The eight
    // digits 19122026 must still replace the whole date instead of filling up from there. The
    // third case does the same with the points typed as well.
    const Case cases[] = {
        { "a date, a click behind it, another", QDate(), "29122026", -1, "30122026", QDate(2026, 12, 30) },
        { "its own date, a click into the year", QDate(2026, 12, 18), "", 8, "19122026",
            QDate(2026, 12, 19) },
        { "its own date, a click into the month, points typed", QDate(2026, 12, 18), "", 4, "07.03.2026",
            QDate(2026, 3, 7) },
        { "a date, a click into the day's digits", QDate(), "01032026", 1, "24122026", QDate(2026, 12, 24) },
    };
    // Clicks where the caret lands at the given position, or right of the text for -1. A failed
    // ASSERT in here leaves only the lambda, so the test goes on without the click.
    const auto clickAt = [this](int position) {
        QPoint at(edit->width() - 4, edit->height() / 2);
        if (position >= 0) {
            // The middle of the stretch of points that put the caret there.
            QList<int> xs;
            // Which points belong to a caret position depends on the font, so the edit itself is
            // asked for every x across its width.
            for (int x = 0; x < edit->width(); ++x)
                if (edit->cursorPositionAt(QPoint(x, at.y())) == position)
                    xs.append(x);
            ASSERT_FALSE(xs.isEmpty());
            at.setX(xs.at(xs.size() / 2));
        }
        QTest::mouseClick(edit, Qt::LeftButton, {}, at);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        edit->SetDate(c.own);
        clickAt(-1);
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, c.typedFirst);
        clickAt(c.secondClickAt);
        QTest::keyClicks(edit, c.typed);
        // Checked before the focus leaves, so the text must be right while typing and not only
        // after the field has reformatted it.
        EXPECT_EQ(edit->text(), c.expected.toString(QStringLiteral("dd.MM.yyyy")));
        leave();
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(edit->DateValue(), c.expected);
    }
}

// A year typed with two digits is, once the field is left, its year in the
// 50-year window, as the field then shows it: the mask refused the two
// places left blank, and a whole date of six digits lost its year to the
// date before. The field keeps its date in either mode.
TEST_F(DateEditTest, ATwoDigitYearIsItsYearInTheWindowOnceTheFieldIsLeft)
{
    // Takes the middle of the points that give this caret position, so that a click does not fall
    // on the border to the next one.
    const auto clickAt = [this](int position) {
        QList<int> xs;
        for (int x = 0; x < edit->width(); ++x)
            if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == position)
                xs.append(x);
        ASSERT_FALSE(xs.isEmpty());
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(xs.at(xs.size() / 2), edit->height() / 2));
    };
    struct Case
    {
        const char *how;
        bool partial;
        QDate own; // invalid: none
        int clickAt; // after Tab, a click at this caret position; -1: none
        bool overTheYear; // End and four Backspaces first
        const char *typed;
        const char *shown; // once left
        TPartialDate stored;
    };
    // In "050127" the digits fill day 05, month 01 and the first two places of the year, and
    // leaving turns 27 into 2027. The partial cases have day 0 and are shown as month name and
    // year.
    const Case cases[] = {
        { "six digits", false, QDate(), -1, false, "050127", "05.01.2027", MakePartialDate(2027, 1, 5) },
        { "six digits over a date of 2028", false, QDate(2028, 1, 5), -1, false, "100127", "10.01.2027",
            MakePartialDate(2027, 1, 10) },
        { "75 is the window's last year", false, QDate(), -1, false, "311275", "31.12.2075",
            MakePartialDate(2075, 12, 31) },
        { "76 its first", false, QDate(), -1, false, "010176", "01.01.1976", MakePartialDate(1976, 1, 1) },
        { "two digits over a four-digit year", false, QDate(2028, 1, 5), -1, true, "27", "05.01.2027",
            MakePartialDate(2027, 1, 5) },
        { "six digits after a click into the year", false, QDate(2026, 12, 18), 7, false, "050180",
            "05.01.1980", MakePartialDate(1980, 1, 5) },
        { "a partial date over a four-digit year", true, QDate(2028, 1, 5), -1, true, "30", "Jan 2030",
            MakePartialDate(2030, 1, 0) },
        { "a partial date of six digits", true, QDate(), -1, false, "000599", "Mai 1999",
            MakePartialDate(1999, 5, 0) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        edit->SetUseMyDate(c.partial);
        // The partial mode gets its earlier date with day 0, and plain 0 stands for no date.
        if (c.partial)
            edit->SetPartialDate(c.own.isValid() ? MakePartialDate(c.own.year(), c.own.month(), 0) : 0);
        else
            edit->SetDate(c.own);
        // Only enters the field, as Tab would; the digits follow after the optional click or the
        // emptying of the year.
        typeDate(QString());
        if (c.clickAt >= 0)
            clickAt(c.clickAt);
        if (c.overTheYear) {
            // The four Backspaces from the end clear just the four places of the year, so day and
            // month stay and the two new digits begin at the year.
            QTest::keyClick(edit, Qt::Key_End);
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(edit, Qt::Key_Backspace);
        }
        QTest::keyClicks(edit, c.typed);
        leave();
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(edit->PartialDate(), c.stored);
        // GetDate is compared only for full dates, as the partial cases have day 0 and there is no
        // such QDate.
        if (!c.partial) {
            EXPECT_EQ(edit->GetDate(),
                QDate(PartialDateYear(c.stored), PartialDateMonth(c.stored), PartialDateDay(c.stored)));
        }
    }
}

// A click starts a new run of keys: the digits typed before it and after it
// are no whole date of their own.
TEST_F(DateEditTest, AClickIntoTheFieldStartsANewRunOfTypedDigits)
{
    // The digits 0104 and 0205 make eight together. Counted as one run they would read as
    // 01.04.0205, whereas two runs each replace day and month and keep 2026.
    edit->SetDate(QDate(2026, 3, 17));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "0104");
    EXPECT_EQ(edit->text(), "01.04.2026");
    QList<int> xs;
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == 0)
            xs.append(x);
    ASSERT_FALSE(xs.isEmpty());
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(xs.at(xs.size() / 2), edit->height() / 2));
    QTest::keyClicks(edit, "0205");
    EXPECT_EQ(edit->text(), "02.05.2026") << "the day and month typed over, not a date of the year 205";
    leave();
    EXPECT_EQ(edit->DateValue(), QDate(2026, 5, 2));
}

// One field serves all cases, so each date is typed over the one before. The expected text comes
// from FormatPartialDate, which ties the widget to the same display form.
TEST_F(DateEditTest, PartialDatesTypedAndShown)
{
    edit->SetUseMyDate(true);
    struct Case
    {
        const char *digits;
        TPartialDate date;
    };
    const Case cases[] = {
        { "00051998", MakePartialDate(1998, 5, 0) },
        { "00001998", MakePartialDate(1998, 0, 0) },
        { "17031987", MakePartialDate(1987, 3, 17) },
        { "01010080", MakePartialDate(1980, 1, 1) },
    };
    for (const Case &c : cases) {
        typeDate(QString::fromUtf8(c.digits));
        leave();
        EXPECT_EQ(edit->PartialDate(), c.date) << c.digits;
        QString shown;
        FormatPartialDate(c.date, true, shown);
        EXPECT_EQ(edit->text(), shown) << c.digits;
    }
    EXPECT_TRUE(messages().isEmpty());
    // Entering again shows the edit form of the partial date.
    edit->SetPartialDate(MakePartialDate(1998, 5, 0));
    enter(edit);
    EXPECT_EQ(edit->text(), "00.05.1998");
}

// After a refusal the focus returns, the typed text stays, and Esc brings back the last valid
// value. Leaving again must then raise no new error and keep that value, for full and partial
// dates alike.
TEST_F(DateEditTest, InvalidDateIsRefusedWithAMessageAndKeptAsTyped)
{
    edit->SetDate(QDate(2006, 4, 1));
    for (const char *digits : { "31042006", "29022005" }) {
        // Messages and beeps add up over a test, so both are emptied for the count of exactly one
        // per attempt.
        answers->ClearAsked();
        beeps.clear();
        typeDate(QString::fromUtf8(digits));
        const QString typed = edit->text();
        leave();
        // An ASSERT, because Last() below needs a message to look at.
        ASSERT_EQ(messages().size(), 1) << digits;
        const AskedDialog &message = answers->Last();
        EXPECT_EQ(message.title, "Fehler!");
        EXPECT_EQ(message.dialogType, mtError);
        EXPECT_EQ(message.buttons.size(), 1);
        EXPECT_EQ(message.text, TDateEdit::ValidationErrorText());
        // The wording is spelled out besides the comparison with ValidationErrorText, so that a
        // change to that text itself is noticed.
        EXPECT_EQ(
            message.text, "Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig.");
        EXPECT_EQ(beeps, std::vector<unsigned> { 0x10 });
        EXPECT_TRUE(edit->hasFocus()) << digits;
        EXPECT_EQ(edit->text(), typed) << "nothing typed is lost";
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_EQ(edit->text(), "01.04.2006") << "Esc undoes the typing";
        leave();
        EXPECT_EQ(edit->text(), "01.04.2006") << "what Esc showed again is the value: " << digits;
        EXPECT_EQ(edit->DateValue(), QDate(2006, 4, 1)) << digits;
        EXPECT_EQ(edit->GetDate(), QDate(2006, 4, 1)) << digits;
    }
    edit->SetUseMyDate(true);
    edit->SetPartialDate(MakePartialDate(1998, 5, 0));
    answers->ClearAsked();
    typeDate("31021998");
    leave();
    ASSERT_EQ(messages().size(), 1);
    QTest::keyClick(edit, Qt::Key_Escape);
    leave();
    EXPECT_EQ(edit->PartialDate(), MakePartialDate(1998, 5, 0)) << "a partial date stays as well";
    edit->SetUseMyDate(false);
    // The same 29 February that was refused for 2005 is taken for the leap year 2004, which also
    // shows that the field still works after its refusals.
    typeDate("29022004");
    leave();
    EXPECT_EQ(edit->DateValue(), QDate(2004, 2, 29));
}

TEST_F(DateEditTest, IncompleteDateIsRefused)
{
    enter(edit);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "1203");
    // Position 6 is the first digit of the year. Deleting it leaves a gap inside the date, unlike
    // a two-digit year, whose blank places are accepted.
    edit->setCursorPosition(6);
    QTest::keyClick(edit, Qt::Key_Delete);
    leave();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), 6) << "the caret at the missing digit";
}

TEST_F(DateEditTest, ErrorHandlerMayResetTheText)
{
    edit->SetDate(QDate(2010, 1, 2));
    QString input;
    // The handler gets the refused text and answers through doReset: true puts the last valid
    // date, 02.01.2010, back into the field.
    edit->OnError = [&](TDateEdit *, const QString &text, bool &doReset) {
        input = text;
        doReset = true;
    };
    typeDate("31112010");
    leave();
    EXPECT_TRUE(messages().isEmpty()) << "the handler replaces the message";
    EXPECT_EQ(input, "31.11.2010");
    EXPECT_EQ(edit->text(), "02.01.2010");
}

TEST_F(DateEditTest, ZerosClearTheDate)
{
    edit->SetDate(QDate(2001, 2, 3));
    // Decides how the cleared date is shown once the field is left. Setting another mode later
    // redraws the text at once, but on entering, zeros appear in any case, to be typed over.
    edit->SetDateZero(TDateZero::dzClear);
    typeDate("00000000");
    leave();
    EXPECT_FALSE(edit->DateValue().isValid());
    EXPECT_EQ(edit->PartialDate(), 0);
    EXPECT_EQ(edit->text(), "");
    edit->SetDateZero(TDateZero::dzBlanks);
    EXPECT_EQ(edit->text(), "  .  .    ");
    enter(edit);
    EXPECT_EQ(edit->text(), "00.00.0000");
}

TEST_F(DateEditTest, GetDateReadsTheShownText)
{
    // The text is set without focus and typing, so GetDate must read it from the field. A text
    // that is no date gives an invalid QDate and no message is needed for that.
    edit->setText("05.06.2007");
    EXPECT_EQ(edit->GetDate(), QDate(2007, 6, 5));
    edit->setText("kein Datum");
    EXPECT_FALSE(edit->GetDate().isValid());
    EXPECT_FALSE(edit->DateValue().isValid());
}

} // namespace
