/*
 * Drives the lend dialog and the lending window through their widgets, with real clicks and keys
 * where focus and caret matter, and checks what arrives in the tables. A typical test stores
 * media, borrowers and lendings with the fixture's helpers, acts on the window or, through a
 * callback, on the modal dialog, then calls Reopen and reads the lending back. Answers to
 * questions are queued in DialogAnswers before the step that asks, and are used in the order they
 * were queued. The last group makes writes fail and compares the lists before and after.
 */
#include "LendingFixture.h"

#include "InstallMediaLending.h"
#include "RefusedWrites.h"
#include "TDataComboBox.h"
#include "TDateEdit.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TSortList.h"
#include "TSortListView.h"
#include "TView.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

namespace {

class LendDialogTest : public LendingFixture
{
protected:
    // LendMedia blocks while its dialog is open, so the timer with the callback is armed first. A
    // failed ASSERT in the callback leaves only the callback: WhenShown then rejects the dialog
    // and Lend returns false, which the caller's EXPECT_TRUE reports as well. When LendMedia
    // returns without a dialog, the timer dies with this scope and the callback never runs.
    bool Lend(const QList<TMediumInfo *> &media, std::function<void(TDlgVerleih &)> user)
    {
        QTimer timer;
        WhenShown<TDlgVerleih>(timer, std::move(user));
        return LendMedia(media);
    }
};

// Adds nothing to the fixture; the name of its own lets the window's tests be filtered and run
// apart from those of the dialog.
class LendingWindowTest : public LendingFixture
{
};

// Goes through all lendings instead of asking the medium, which can point to one lending only, so
// a second open lending of the same medium is found too. Media are compared by address: m must
// come from the same opening of the database as the list.
QList<TVerlInfo *> OpenLendingsOf(const TMediumInfo *m)
{
    QList<TVerlInfo *> result;
    for (int i = 0; i < LendingsByNumber().Count(); ++i) {
        auto *l = LendingsByNumber().Item<TVerlInfo>(i);
        if (l->Medium == m && l->Status == LendingLent)
            result.append(l);
    }
    return result;
}

// Finds media without a prefix only, which is what the fixture's Medium makes unless it is given
// one.
TMediumInfo *ByNumber(int number)
{
    return MediumByNumber(QString(), number);
}

// A click into the picker's text where it puts the caret at the position;
// -1: right of the text.
void ClickIntoPicker(QDateEdit *picker, int position)
{
    auto *text = picker->findChild<QLineEdit *>();
    // Without a position the click lands two pixels inside the right edge at half height, beyond
    // the text of a date that does not fill the field.
    QPoint at(text->width() - 2, text->height() / 2);
    if (position >= 0) {
        // The middle of the stretch of points that put the caret there.
        QList<int> xs;
        // Several neighbouring points give the same caret position, so all of them are collected
        // and the middle one is clicked, away from the borders to the next position. In
        // "17.03.2026" position 1 lies between the day's digits, 4 between the month's, and 8
        // between the "20" and the "26" of the year.
        for (int x = 0; x < text->width(); ++x)
            if (text->cursorPositionAt(QPoint(x, at.y())) == position)
                xs.append(x);
        // Leaves only this helper when no point fits: no click is sent then, and the caller goes
        // on with its own check of the focus.
        ASSERT_FALSE(xs.isEmpty());
        at.setX(xs.at(xs.size() / 2));
    }
    QTest::mouseClick(text, Qt::LeftButton, {}, at);
}

// Every row of both tabs as the list shows it, each cell; the tab shown
// before is shown again (the selection goes with the change of tab).
QStringList Shown(TFrmVerleihVerw &w)
{
    QStringList rows;
    const int tab = w.TCUebersicht->currentIndex();
    for (const int t : { 0, 1 }) {
        w.TCUebersicht->setCurrentIndex(t);
        for (int row = 0; row < w.ListedCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 10; ++column)
                cells << w.LVVerlInfos->GetCellText(column, row, false);
            // The tab's name goes in front of the cells, so that a lending which moved from one
            // tab to the other changes the result even if its cells read the same.
            rows << w.TCUebersicht->tabText(t) + ": " + cells.join(" | ");
        }
    }
    w.TCUebersicht->setCurrentIndex(tab);
    return rows;
}

TVerlPerson *BorrowerNamed(const QString &first)
{
    // Returns the first match in the order of the borrowers' numbers, or nullptr. Tests that
    // reopen the database look a borrower up here each time instead of keeping a pointer from
    // before.
    for (int i = 0; i < BorrowersByNumber().Count(); ++i) {
        auto *b = BorrowersByNumber().Item<TVerlPerson>(i);
        if (b->Vorname == first)
            return b;
    }
    return nullptr;
}

} // namespace

// ---- the lend dialog ----------------------------------------------------------------

TEST_F(LendDialogTest, LendingAMediumStoresAnOpenLendingWithTheChosenBorrowerAndDates)
{
    TMediumInfo *m = Medium(7, "Urlaub");
    Borrower("Meier", "Anna", "Bonn");
    TVerlPerson *bert = Borrower("Berger", "Bert");
    // Set in the callback and checked after Lend, since the expectations inside would pass
    // unnoticed if the dialog never came up and the callback never ran.
    bool shown = false;
    EXPECT_TRUE(Lend({ m }, [&](TDlgVerleih &d) {
        shown = true;
        EXPECT_EQ(d.windowTitle(), "Verleihen an ...");
        EXPECT_EQ(d.LbMsg->text(), "Das ausgewählte Medium \"007\" wird verliehen an:");
        EXPECT_EQ(d.CBAusleiher->count(), 2);
        // The names are sorted, not listed as stored: Meier was saved first but comes second. The
        // place follows in brackets only for a borrower who has one.
        EXPECT_EQ(d.CBAusleiher->itemText(0), "Berger, Bert");
        EXPECT_EQ(d.CBAusleiher->itemText(1), "Meier, Anna (Bonn)");
        EXPECT_EQ(d.DTPVon->date(), today);
        EXPECT_EQ(d.DTPBis->date(), today.addDays(7));
        d.CBAusleiher->SetSelectedData(bert);
        d.DTPVon->setDate(today.addDays(-1));
        // The test calls the handler for leaving the start date itself. It moves the due date
        // along and keeps the length of the lending: the start goes from 10 to 9 March, so the due
        // date goes from 17 to 16 March.
        d.DTPVonExit();
        EXPECT_EQ(d.DTPBis->date(), today.addDays(6));
        d.BtnOK->click();
    }));
    ASSERT_TRUE(shown);
    Reopen();
    // The medium is fetched again after the reopening, so the expectations below read what was
    // loaded from the table and not the object the dialog worked on.
    m = ByNumber(7);
    ASSERT_NE(m->Ausleihe, nullptr);
    EXPECT_EQ(m->Ausleihe->Ausleiher->Nachname, "Berger");
    EXPECT_EQ(LendingDate(m->Ausleihe->Von), today.addDays(-1));
    EXPECT_EQ(LendingDate(m->Ausleihe->Bis), today.addDays(6));
    EXPECT_EQ(MediumBorrowerText(m, false), "Berger, Bert");

    // The next use keeps the borrower and the dates, also across a reopening.
    Lend({ Medium(8) }, [&](TDlgVerleih &d) {
        EXPECT_EQ(d.CBAusleiher->currentText(), "Berger, Bert");
        EXPECT_EQ(d.DTPVon->date(), today.addDays(-1));
        d.reject();
    });
}

// The lend dialog's dates are typed as in the lending window: after a
// click right of the date (which put the caret behind the year, where the
// digits were lost), or after Tab through the date before; and a second
// click right of the date into the picker that has the focus goes on with
// the first part not yet typed (the day, when nothing was typed). A second
// click into a part (which left the caret between its digits, where every
// digit typed was refused) types that part over and goes on with the next.
TEST_F(LendDialogTest, ADateTypedIntoTheDueDateIsStoredHoweverItGotTheFocus)
{
    struct Case
    {
        const char *how;
        int number;
        bool click;
        const char *typedBeforeSecondClick; // nullptr: no second click
        int secondClickAt; // the caret position the second click points at; -1: right of the text
        const char *typed;
        QDate expected;
    };
    // The cases build on each other through the dates the dialog keeps, so their order matters:
    // the last one types only "2027" over the year of 29.12.2026 and expects 29.12.2027. Each case
    // has a medium number of its own, because a medium used before would still be lent. Eight
    // digits run through the parts without points: "24032026" becomes 24, 03 and 2026.
    const Case cases[]
        = { { "click right of the text", 7, true, nullptr, -1, "24032026", QDate(2026, 3, 24) },
              { "Tab through Ab", 8, false, nullptr, -1, "31032026", QDate(2026, 3, 31) },
              { "click, then a second click", 9, true, "", -1, "17122026", QDate(2026, 12, 17) },
              { "Tab, then a click", 10, false, "", -1, "18122026", QDate(2026, 12, 18) },
              { "Tab, the day typed, a click", 11, false, "19", -1, "122026", QDate(2026, 12, 19) },
              { "click, then a second click between the day's digits", 12, true, "", 1, "29122026",
                  QDate(2026, 12, 29) },
              { "click, then a second click between the year's digits", 13, true, "", 8, "2027",
                  QDate(2027, 12, 29) } }; // the dialog keeps the day and month of the case before
    const auto clickAt = ClickIntoPicker;
    const auto clickRightOfText = [&clickAt](QDateEdit *picker) { clickAt(picker, -1); };
    Borrower("Berger", "Bert");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        TMediumInfo *m = Medium(c.number);
        EXPECT_TRUE(Lend({ m }, [&](TDlgVerleih &d) {
            d.CBAusleiher->setCurrentIndex(0);
            QDateEdit *bis = d.DTPBis;
            // A widget has the keyboard focus only in the active window; without this step the
            // focus checks below would fail however well the picker behaves.
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            if (c.click) {
                clickRightOfText(bis);
            } else {
                // Tab walks the day, month and year of "Ab:" first.
                d.DTPVon->setFocus();
                // The first two Tabs go on to the month and the year, the third leaves the start
                // date for the due date. Each key is sent to whichever widget has the focus at
                // that moment.
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            ASSERT_TRUE(bis->hasFocus());
            // An empty string still means a second click, with nothing typed before it; only
            // nullptr leaves the click out. With "19" typed first, the click behind the text goes
            // on at the month, so that "122026" completes 19.12.2026.
            if (c.typedBeforeSecondClick) {
                QTest::keyClicks(bis, c.typedBeforeSecondClick);
                clickAt(bis, c.secondClickAt);
                ASSERT_TRUE(bis->hasFocus());
            }
            QTest::keyClicks(bis, c.typed);
            EXPECT_EQ(bis->date(), c.expected);
            d.BtnOK->click();
            // The dialog must have closed by itself here, because WhenShown rejects one that is
            // still open, and the lending would then be missing below.
            EXPECT_FALSE(d.isVisible());
        }));
        Reopen();
        m = ByNumber(c.number);
        ASSERT_NE(m->Ausleihe, nullptr);
        EXPECT_EQ(LendingDate(m->Ausleihe->Bis), c.expected);
    }
}

// A whole date typed after a second click into a picker stands as typed,
// in both pickers: behind the year the part clicked took the date's first
// digits as its own (a due date of "29.12.3012" went unwarned and was
// stored), and so did the year clicked into.
TEST_F(LendDialogTest, AWholeDateTypedAfterASecondClickStandsAsTyped)
{
    struct Case
    {
        const char *how;
        int number;
        bool due; // the due date's picker, else the start's
        const char *typedFirst; // after the first click, right of the text
        int secondClickAt; // the caret position the second click points at; -1: right of the text
        const char *typed;
        QDate expected;
    };
    // In each case the second text is a whole date and has to replace the first from the day on:
    // "29122026", a click, then "30122026" gives 30.12.2026. A typed point ends a part early, so
    // "7.3.2026" is 7 March. The start dates lie before the fixed today, 10 March, and so raise no
    // question about a start in the future.
    const Case cases[] = {
        { "due: a date, a click behind it, another", 21, true, "29122026", -1, "30122026",
            QDate(2026, 12, 30) },
        { "due: the same once more", 22, true, "29122026", -1, "31122026", QDate(2026, 12, 31) },
        { "due: a click into the year, a date with points", 23, true, "24122026", 8, "27.12.2026",
            QDate(2026, 12, 27) },
        { "start: nothing typed, a click into the year", 24, false, "", 8, "09032026", QDate(2026, 3, 9) },
        { "start: a date, a click into the month", 25, false, "01032026", 4, "08032026", QDate(2026, 3, 8) },
        { "start: a date, a click behind it, a date with points", 26, false, "01032026", -1, "7.3.2026",
            QDate(2026, 3, 7) },
    };
    Borrower("Berger", "Bert");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        TMediumInfo *m = Medium(c.number);
        // A new collector for each case, so that the check for no questions after the dialog
        // covers this case alone.
        DialogAnswers answers;
        EXPECT_TRUE(Lend({ m }, [&](TDlgVerleih &d) {
            d.CBAusleiher->setCurrentIndex(0);
            QDateEdit *picker = c.due ? d.DTPBis : d.DTPVon;
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            ClickIntoPicker(picker, -1);
            ASSERT_TRUE(picker->hasFocus());
            QTest::keyClicks(picker, c.typedFirst);
            ClickIntoPicker(picker, c.secondClickAt);
            ASSERT_TRUE(picker->hasFocus());
            QTest::keyClicks(picker, c.typed);
            EXPECT_EQ(picker->date(), c.expected);
            // Sends the press and release a user would make, where click() would call the button
            // directly and pass by the mouse handling.
            QTest::mouseClick(d.BtnOK, Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        }));
        EXPECT_TRUE(answers.Asked().isEmpty()) << "no date asked about";
        Reopen();
        m = ByNumber(c.number);
        ASSERT_NE(m->Ausleihe, nullptr);
        EXPECT_EQ(LendingDate(c.due ? m->Ausleihe->Bis : m->Ausleihe->Von), c.expected);
    }
}

// A year typed with two digits is stored as the picker shows it once left,
// its year in the 50-year window: the picker put back the year it had
// before (a due date of 05.01.2028 stayed when "27" was typed over it), and
// "OK" asked about a due date of the year before while the picker showed
// the year typed.
TEST_F(LendDialogTest, ATwoDigitYearIsStoredAsThePickerShowsItOnceLeft)
{
    // The century of a two-digit year depends on the current year, so that is fixed at 2026 as
    // well; the fixture's clock is set separately from it.
    SetCurrentYearSource([] { return quint16(2026); });
    // The ways to finish typing. Tab leaves the picker before OK is pressed, a click on OK does
    // both at once, and Alt+O presses the button by its letter while the caret is still in the
    // picker.
    enum class Leave { Tab, OkClick, OkMnemonic };
    struct Case
    {
        const char *how;
        int number;
        bool due; // the due date's picker, else the start's
        QDate before; // the picker's date when the dialog shows
        int clickAt; // the caret position the click points at
        int secondClickAt; // -1: none
        const char *typed;
        Leave leave;
        const char *shown; // once left
        QDate expected;
        const char *asked; // the due date the question names; nullptr: none
    };
    // Seen from 2026, "27" is 2027 and "75" is 2075, but "80" is 1980. Only the date in 1980 lies
    // before the start of the lending, so only that case expects a question. The cases with two
    // digits click into the year twice and type over that part alone, which leaves day and month:
    // 05.01.2028 becomes 05.01.2027.
    const Case cases[] = {
        { "due: six digits into the day, Tab", 31, true, QDate(2028, 1, 5), 1, -1, "050127", Leave::Tab,
            "05.01.2027", QDate(2027, 1, 5), nullptr },
        { "due: two digits over the year, OK", 32, true, QDate(2028, 1, 5), 8, 8, "27", Leave::OkClick,
            nullptr, QDate(2027, 1, 5), nullptr },
        { "due: six digits into a date of this year, OK", 33, true, QDate(2026, 3, 17), 1, -1, "100127",
            Leave::OkClick, nullptr, QDate(2027, 1, 10), nullptr },
        { "due: 80 is 1980, which is asked about", 34, true, QDate(2026, 3, 17), 1, -1, "100180",
            Leave::OkClick, nullptr, QDate(1980, 1, 10), "10.01.1980" },
        { "due: 75 is 2075", 35, true, QDate(2026, 3, 17), 8, 8, "75", Leave::OkMnemonic, nullptr,
            QDate(2075, 3, 17), nullptr },
        { "due: six digits after a click behind the year, Alt+O", 36, true, QDate(2026, 3, 17), -1, -1,
            "311227", Leave::OkMnemonic, nullptr, QDate(2027, 12, 31), nullptr },
        { "start: six digits into the day, Tab", 37, false, QDate(2026, 3, 17), 1, -1, "100326", Leave::Tab,
            "10.03.2026", QDate(2026, 3, 10), nullptr },
    };
    Borrower("Berger", "Bert");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        TMediumInfo *m = Medium(c.number);
        DialogAnswers answers;
        // Queued in each case, also where no question is expected; the texts collected after the
        // dialog tell whether one came.
        answers.Answer(mrYes);
        EXPECT_TRUE(Lend({ m }, [&](TDlgVerleih &d) {
            d.CBAusleiher->setCurrentIndex(0);
            // The dialog still holds the dates of the case before, so both are set anew. The start
            // picker's own date comes last, after the due date has its value, and differs from the
            // expected one so that the typing must change it.
            d.DTPVon->setDate(today);
            d.DTPBis->setDate(c.due ? c.before : today.addDays(7));
            if (!c.due)
                d.DTPVon->setDate(c.before);
            QDateEdit *picker = c.due ? d.DTPBis : d.DTPVon;
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            ClickIntoPicker(picker, c.clickAt);
            if (c.secondClickAt >= 0)
                ClickIntoPicker(picker, c.secondClickAt);
            ASSERT_TRUE(picker->hasFocus());
            QTest::keyClicks(picker, c.typed);
            switch (c.leave) {
            case Leave::Tab:
                QTest::keyClick(picker, Qt::Key_Tab);
                // Only the Tab way reads the shown text, since the picker is still on the screen
                // after it; the other cases therefore hold nullptr there.
                EXPECT_EQ(picker->findChild<QLineEdit *>()->text(), c.shown);
                QTest::mouseClick(d.BtnOK, Qt::LeftButton);
                break;
            case Leave::OkClick:
                QTest::mouseClick(d.BtnOK, Qt::LeftButton);
                break;
            case Leave::OkMnemonic:
                // The click comes only after the button's animation, so the dialog is still open
                // when this call returns. The loop after it lets events run for at most 100 times
                // 10 ms, about a second, until the dialog has closed.
                QTest::keyClick(picker, Qt::Key_O, Qt::AltModifier);
                // Qt animates a button's click by its letter before it reports it.
                for (int waited = 0; d.isVisible() && waited < 100; ++waited)
                    QTest::qWait(10);
                break;
            }
            EXPECT_EQ(picker->date(), c.expected);
            EXPECT_FALSE(d.isVisible());
        }));
        QStringList asked;
        // The texts are copied out first, so that a failed expectation can print all the questions
        // that came and not only their number.
        for (const AskedDialog &a : answers.Asked())
            asked << a.text;
        if (c.asked) {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Der Termin (%1)").arg(c.asked)))
                << asked.first().toStdString();
        } else {
            EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
        }
        Reopen();
        m = ByNumber(c.number);
        ASSERT_NE(m->Ausleihe, nullptr);
        EXPECT_EQ(LendingDate(c.due ? m->Ausleihe->Bis : m->Ausleihe->Von), c.expected);
    }
    // The year source outlives the fixture, so the fixed year is taken back for the tests that
    // follow.
    SetCurrentYearSource({});
}

// Keys that name a day that cannot be are said, as in the other date
// fields, and taken back: the picker had made another day of them (31.02
// became 28.02, and a year that made it no day was dropped). A date picked
// from the calendar is typed over from its day.
TEST_F(LendDialogTest, ADayThatCannotBeIsSaidAndAPickedDateIsTypedOverFromItsDay)
{
    SetCurrentYearSource([] { return quint16(2026); });
    // None stands for a date that is complete with its last digit: the message has to come while
    // typing, without the picker being left.
    enum class Leave { Tab, OkClick, Return, None };
    struct Case
    {
        const char *how;
        int number;
        bool pick; // the date is picked from the calendar first: the day after the one shown
        const char *typed;
        Leave leave;
        const char *refused; // the date the message names; nullptr: none
        const char *typedAgain; // after the message
        QDate expected;
    };
    const QDate october(2026, 10, 17);
    // The refused cases name a day their month does not have: "310275" reads as 31.02.2075 and is
    // taken back to 17.10.2026. An empty second typing keeps that date, "311027" replaces it with
    // 31.10.2027. In the picked cases the calendar first moves the date to 18.10.2026; "27" then
    // changes the day alone, and "050127" the whole date.
    const Case cases[] = {
        { "six digits, Tab", 51, false, "310275", Leave::Tab, "31.02.2075", "311027", QDate(2027, 10, 31) },
        { "six digits, OK", 52, false, "310275", Leave::OkClick, "31.02.2075", "", october },
        { "six digits, Return", 53, false, "300226", Leave::Return, "30.02.2026", "", october },
        { "eight digits", 54, false, "31042027", Leave::None, "31.04.2027", "300427", QDate(2027, 4, 30) },
        { "picked, then a day", 55, true, "27", Leave::OkClick, nullptr, "", QDate(2026, 10, 27) },
        { "picked, then a whole date", 56, true, "050127", Leave::OkClick, nullptr, "", QDate(2027, 1, 5) },
    };
    Borrower("Berger", "Bert");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        TMediumInfo *m = Medium(c.number);
        DialogAnswers answers;
        answers.Answer(mrOk);
        EXPECT_TRUE(Lend({ m }, [&](TDlgVerleih &d) {
            d.CBAusleiher->setCurrentIndex(0);
            d.DTPVon->setDate(today);
            d.DTPBis->setDate(october);
            QDateEdit *picker = d.DTPBis;
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            if (c.pick) {
                // The drop-down arrow at the right end opens the calendar.
                QTest::mouseClick(
                    picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
                QCalendarWidget *calendar = picker->calendarWidget();
                ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 2000));
                // The keys go to the table of days inside the calendar: Right moves one day ahead,
                // Return picks that day and closes the calendar.
                auto *days = calendar->findChild<QAbstractItemView *>();
                ASSERT_NE(days, nullptr);
                QTest::keyClick(days, Qt::Key_Right);
                QTest::keyClick(days, Qt::Key_Return);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }, 2000));
                // The calendar hands the focus back as it closes; the
                // offscreen platform leaves that to the test.
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                if (!picker->hasFocus())
                    picker->setFocus(Qt::PopupFocusReason);
                QApplication::processEvents();
                // Confirms the pick before anything is typed: 18 October. If it had failed, the
                // case with a whole date typed afterwards would pass without showing anything
                // about a picked date.
                EXPECT_EQ(picker->date(), october.addDays(1));
                ASSERT_TRUE(picker->hasFocus());
            } else {
                ClickIntoPicker(picker, 1);
            }
            QTest::keyClicks(picker, c.typed);
            switch (c.leave) {
            case Leave::Tab:
                QTest::keyClick(picker, Qt::Key_Tab);
                break;
            case Leave::OkClick:
                QTest::mouseClick(d.BtnOK, Qt::LeftButton);
                break;
            case Leave::Return:
                QTest::keyClick(picker, Qt::Key_Return);
                break;
            case Leave::None:
                break;
            }
            if (c.refused) {
                // One message only, although pressing OK both leaves the picker and asks the
                // dialog to close; a second one would mean that the same keys were checked twice.
                ASSERT_EQ(answers.Asked().size(), 1);
                EXPECT_EQ(answers.Asked().first().name, "DlgDatumFehler");
                EXPECT_EQ(answers.Asked().first().title, "Fehler");
                EXPECT_EQ(answers.Asked().first().text,
                    QStringLiteral("\"%1\" ist kein gültiges Datum!").arg(c.refused));
                EXPECT_TRUE(d.isVisible());
                EXPECT_TRUE(picker->hasFocus());
                EXPECT_EQ(picker->date(), october);
                // With the old date back and the day selected, the next digits start at the day.
                // The second typing relies on this, as it begins without another click.
                EXPECT_EQ(picker->currentSection(), QDateTimeEdit::DaySection);
                QTest::keyClicks(picker, c.typedAgain);
                // This second OK closes the dialog. The first one, in the case that used it, was
                // stopped by the refused date.
                QTest::mouseClick(d.BtnOK, Qt::LeftButton);
            } else {
                EXPECT_TRUE(answers.Asked().isEmpty());
            }
            EXPECT_FALSE(d.isVisible());
        }));
        Reopen();
        m = ByNumber(c.number);
        ASSERT_NE(m->Ausleihe, nullptr);
        EXPECT_EQ(LendingDate(m->Ausleihe->Bis), c.expected);
    }
    SetCurrentYearSource({});
}

// The first click into a picker selects the part under the pointer (behind
// the year: the year), as a later click does: a click behind the year
// selected the day, and Backspace erased the day.
TEST_F(LendDialogTest, TheFirstClickSelectsThePartUnderThePointer)
{
    struct Case
    {
        int clickAt; // the caret position; -1: right of the text
        const char *afterBackspace;
    };
    // Backspace empties the selected part of 17.03.2026 and leaves the points, so the remaining
    // text tells which part the click selected: "17..2026" means the month was. A click behind the
    // text counts as one into the year.
    const Case cases[] = { { -1, "17.03." }, { 8, "17.03." }, { 4, "17..2026" }, { 1, ".03.2026" } };
    Borrower("Berger", "Bert");
    // One medium is enough for all cases, because each ends with reject and nothing is lent.
    TMediumInfo *m = Medium(41);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clickAt);
        Lend({ m }, [&](TDlgVerleih &d) {
            d.DTPVon->setDate(today);
            d.DTPBis->setDate(today.addDays(7));
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            // The picker must not have the focus yet, or the click under test would be a second
            // click, which follows other rules.
            d.CBAusleiher->setFocus();
            ASSERT_FALSE(d.DTPBis->hasFocus());
            ClickIntoPicker(d.DTPBis, c.clickAt);
            ASSERT_TRUE(d.DTPBis->hasFocus());
            QTest::keyClick(d.DTPBis, Qt::Key_Backspace);
            EXPECT_EQ(d.DTPBis->findChild<QLineEdit *>()->text(), c.afterBackspace);
            d.reject();
        });
    }
}

TEST_F(LendDialogTest, ALentMediumIsTakenBackFromItsPreviousBorrower)
{
    TMediumInfo *a = Medium(1);
    TMediumInfo *b = Medium(2);
    TMediumInfo *c = Medium(3);
    TVerlPerson *anna = Borrower("Meier", "Anna");
    TVerlPerson *bert = Borrower("Berger", "Bert");
    // Medium 1 is lent from 18 February, 20 days before the fixed today, and is the only one of
    // the three the dialog has to take back.
    TVerlInfo *old = Lending(a, anna, today.addDays(-20), today.addDays(-13));
    ASSERT_TRUE(Lend({ a, b, c }, [&](TDlgVerleih &d) {
        EXPECT_EQ(d.LbMsg->text(),
            "Das Medium \"001\" ist noch an Meier, Anna verliehen (seit dem 18.02.2026).\n"
            "Mit \"OK\" wird diese Ausleihe mit der Rückgabe heute abgeschlossen.\n\n"
            "Die ausgewählten 3 Medien werden verliehen an:");
        d.CBAusleiher->SetSelectedData(bert);
        d.BtnOK->click();
    }));
    EXPECT_EQ(old->Status, LendingReturned);
    // The return is stored with the time of day, 15:00 by the fixed clock, and not just as the
    // date. The old lending is read before the reopening, while its pointer still belongs to the
    // loaded data.
    EXPECT_DOUBLE_EQ(old->Rueckgabe, LendingDays(now));
    Reopen();
    for (int n : { 1, 2, 3 }) {
        TMediumInfo *m = ByNumber(n);
        // Exactly one open lending for each medium: the new one must not stand beside an old one
        // left open.
        ASSERT_EQ(OpenLendingsOf(m).size(), 1) << n;
        EXPECT_EQ(m->Ausleihe->Ausleiher->Nachname, "Berger");
        EXPECT_EQ(LendingDate(m->Ausleihe->Bis), today.addDays(7));
    }
    // Four lendings in all, the closed one of Anna and three new ones for Bert; only those three
    // are open.
    EXPECT_EQ(LendingsByNumber().Count(), 4);
    EXPECT_EQ(OpenLendings().Count(), 3);
}

// A medium still lent says to whom and since when before OK replaces its
// lending.
TEST_F(LendDialogTest, TheDialogSaysToWhomAndSinceWhenAMediumIsStillLent)
{
    TMediumInfo *a = Medium(1);
    TMediumInfo *b = Medium(2);
    TVerlPerson *anna = Borrower("Meier", "Anna");
    TVerlPerson *bert = Borrower("Berger", "Bert");
    Lending(a, anna, today.addDays(-20), today.addDays(-13));
    // The number of chosen media decides the last sentence, while the part before it speaks of the
    // lending still open. Both name medium 001 here, because it is the only one chosen.
    ASSERT_TRUE(Lend({ a }, [&](TDlgVerleih &d) {
        EXPECT_EQ(d.LbMsg->text(),
            "Das Medium \"001\" ist noch an Meier, Anna verliehen (seit dem 18.02.2026).\n"
            "Mit \"OK\" wird diese Ausleihe mit der Rückgabe heute abgeschlossen.\n\n"
            "Das ausgewählte Medium \"001\" wird verliehen an:");
        d.CBAusleiher->SetSelectedData(bert);
        d.BtnOK->click();
    }));
    ASSERT_TRUE(Lend({ a, b }, [&](TDlgVerleih &d) {
        // The first call has replaced Anna's lending, so the text now names Bert and today, the
        // start date the dialog proposed and nobody changed.
        EXPECT_TRUE(
            d.LbMsg->text().startsWith("Das Medium \"001\" ist noch an Berger, Bert verliehen (seit dem "
                                       "10.03.2026).\n"))
            << d.LbMsg->text().toStdString();
        EXPECT_TRUE(d.LbMsg->text().endsWith("Die ausgewählten 2 Medien werden verliehen an:"));
        d.reject();
    }) == false);
    ASSERT_TRUE(Lend({ b }, [&](TDlgVerleih &d) {
        EXPECT_EQ(d.LbMsg->text(), "Das ausgewählte Medium \"002\" wird verliehen an:")
            << "not lent: as before";
        d.reject();
    }) == false);
    Reopen();
    // Neither of the two rejected dialogs touched the lending of medium 1; it is still the one
    // made by the first.
    EXPECT_EQ(ByNumber(1)->Ausleihe->Ausleiher->Nachname, "Berger");
}

TEST_F(LendDialogTest, DatesInTheFutureOrThePastAreAskedAbout)
{
    TMediumInfo *m = Medium(1);
    Borrower("Meier", "Anna");
    struct Case
    {
        // Days from the fixed today, 10 March: 2 is the 12th and -1 the 9th.
        int from, until;
        QList<int> answers;
        QStringList asked;
        bool lent;
    };
    const QString future
        = "Der Beginn der Ausleihe (12.03.2026)\nliegt in der Zukunft!\n\nAngabe dennoch übernehmen?";
    const QString past
        = "Der Termin (09.03.2026) der vorgesehenen Rückgabe\nliegt in der Vergangenheit oder \n"
          "vor dem Beginn (10.03.2026) der Ausleihe.\n\nAngabe dennoch übernehmen?";
    // The clock stands at 15:00, so 11 March begins 9 hours ahead and passes, while 12 March
    // begins 33 hours ahead and is asked about. In the last case both dates are questioned, the
    // start first: it is the 15th, and the due date on the 13th lies ahead of today but before
    // that start. One No is enough to keep the medium from being lent.
    const Case cases[] = {
        { 1, 8, {}, {}, true }, // tomorrow: less than a day ahead
        { 2, 9, { mrNo },
            { "Der Beginn der Ausleihe (12.03.2026)\nliegt in der Zukunft!\n\nAngabe dennoch übernehmen?" },
            false },
        { 0, -1, { mrNo }, { past }, false },
        { 0, -1, { mrYes }, { past }, true },
        { 5, 3, { mrYes, mrYes },
            { "Der Beginn der Ausleihe (15.03.2026)\nliegt in der Zukunft!\n\nAngabe dennoch übernehmen?",
                "Der Termin (13.03.2026) der vorgesehenen Rückgabe\nliegt in der Vergangenheit oder \n"
                "vor dem Beginn (15.03.2026) der Ausleihe.\n\nAngabe dennoch übernehmen?" },
            true },
    };
    Q_UNUSED(future);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        DialogAnswers answers;
        for (int a : c.answers)
            answers.Answer(a);
        bool stayedOpen = false;
        // All cases lend the same medium, so once a case has gone through, the later ones start
        // from a medium that is already lent; the questions about the dates are the same.
        const bool lent = Lend({ m }, [&](TDlgVerleih &d) {
            d.CBAusleiher->SetItemIndex(0);
            d.DTPVon->setDate(today.addDays(c.from));
            d.DTPBis->setDate(today.addDays(c.until));
            d.BtnOK->click();
            // Read inside the callback: after it returns, WhenShown rejects an open dialog, and
            // the answer would be lost.
            stayedOpen = d.isVisible();
        });
        EXPECT_EQ(lent, c.lent);
        EXPECT_EQ(stayedOpen, !c.lent);
        QStringList texts;
        for (const AskedDialog &a : answers.Asked()) {
            texts << a.text;
            EXPECT_EQ(a.title, "Warnung!");
        }
        EXPECT_EQ(texts, c.asked);
    }
}

TEST_F(LendDialogTest, WithoutBorrowersNothingIsLentAndCancellingKeepsANewBorrower)
{
    TMediumInfo *m = Medium(1);
    DialogAnswers answers;
    answers.Answer(mrOk);
    // No dialog opens without a borrower, only the message, so LendMedia is called directly and no
    // timer is needed. The empty list of media returns false without any message, which is why a
    // single one is counted.
    EXPECT_FALSE(LendMedia({ m }));
    EXPECT_FALSE(LendMedia({}));
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgKeineAusleiher");
    EXPECT_EQ(answers.Last().title, "Hinweis!");
    EXPECT_EQ(answers.Last().text,
        "Es sind keine Ausleiher eingegeben worden!\n\n"
        "Bitte geben Sie zunächst mindestens einen Ausleiher\n"
        "in der \"Verleihverwaltung\" ein und rufen Sie dann diese\nFunktion erneut auf.");

    Borrower("Meier", "Anna");
    // Declared outside the callback, because it has to live on while the second dialog is open on
    // top of the first.
    QTimer inner;
    EXPECT_FALSE(Lend({ m }, [&](TDlgVerleih &d) {
        // Armed before the button is clicked, since the click blocks in the inner dialog. Until
        // that one shows, the active modal widget is the lend dialog, the cast to the other type
        // fails and the timer keeps waiting.
        WhenShown<TDlgVerlVerwAusleiher>(inner, [](TDlgVerlVerwAusleiher &n) {
            EXPECT_EQ(n.windowTitle(), "Neuen Ausleiher anlegen ...");
            EXPECT_FALSE(n.BtnUebernehmen->isEnabled());
            n.EdtVorname->setText("  ");
            n.EdtNachname->setText("Zander");
            EXPECT_FALSE(n.BtnUebernehmen->isEnabled()) << "blanks are no name";
            n.EdtVorname->setText("Zoe");
            EXPECT_TRUE(n.BtnUebernehmen->isEnabled());
            n.EdtOrt->setText("Köln");
            n.EdtEMail->setText("zoe@example.org");
            n.BtnUebernehmen->click();
        });
        d.BtnNeuerAusleiher->click();
        // The lend dialog takes the new borrower into its list and selects him at once, so OK
        // could be pressed without another choice.
        EXPECT_EQ(d.CBAusleiher->currentText(), "Zander, Zoe (Köln)");
        EXPECT_TRUE(d.BtnOK->isEnabled());
        d.BtnCancel->click();
    }));
    // Cancel gives up the lending only. The borrower was stored when the inner dialog was accepted
    // and is still there after the reopening.
    EXPECT_EQ(m->Ausleihe, nullptr);
    EXPECT_EQ(LendingsByNumber().Count(), 0);
    Reopen();
    ASSERT_EQ(BorrowersByNumber().Count(), 2);
    // In the order of names Meier stands at 0 and Zander at 1.
    const auto *zoe = BorrowersByName().Item<TVerlPerson>(1);
    EXPECT_EQ(zoe->Nachname, "Zander");
    EXPECT_EQ(zoe->EMail, "zoe@example.org");
    EXPECT_EQ(zoe->Firma, "");
}

// ---- the lending window -----------------------------------------------------------------

TEST_F(LendingWindowTest, TheBorrowerCardCreatesChangesAndDeletesBorrowers)
{
    TMediumInfo *m = Medium(1);
    TVerlPerson *anna = Borrower("Meier", "Anna");
    TFrmVerleihVerw &w = Window();
    // With a single borrower stored, the window opens with that one shown and nothing has to be
    // chosen first.
    EXPECT_EQ(w.ShownBorrower, anna);
    EXPECT_EQ(w.EdtNachname->text(), "Meier");

    // New: empty names are refused with the message.
    DialogAnswers answers;
    answers.Answer(mrOk);
    w.BtnAuslNew->click();
    EXPECT_TRUE(w.EditingBorrower);
    EXPECT_FALSE(w.BtnAuslDelete->isEnabled());
    w.EdtVorname->setText("Carl");
    w.BtnAuslUebernehmen->click();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgNameLeer");
    EXPECT_EQ(answers.Last().title, "Fehler!");
    EXPECT_EQ(answers.Last().text,
        "Das Feld \"Vorname\" bzw. \"Nachname\"\ndarf nicht leer bleiben!\n\n"
        "Bitte geben Sie dort etwas ein oder\nverlassen den Eingabe-Modus mit \"Verwerfen\".");
    EXPECT_TRUE(w.EditingBorrower);
    // The last name gets blanks on both sides; the list shows "Ahrens, Carl" later, so they are
    // taken off when the card is stored.
    w.EdtNachname->setText("  Ahrens ");
    // The firm is limited to what the table keeps.
    QTest::keyClicks(w.EdtFirma, QString(40, QLatin1Char('F')));
    // Forty characters are typed and thirty stay. The same thirty are expected after the
    // reopening, so the field and the table agree and nothing is cut off on storing.
    EXPECT_EQ(w.EdtFirma->text().size(), 30);
    w.MmKommentare->setPlainText("kommt oft");
    w.BtnAuslUebernehmen->click();
    EXPECT_FALSE(w.EditingBorrower);
    EXPECT_EQ(w.CBAusleiher->currentText(), "Ahrens, Carl [" + QString(30, QLatin1Char('F')) + "]");
    // Ahrens sorts before Meier, so the new borrower is the first entry: there is none to go back
    // to, and one step forward leads to Anna at the end.
    EXPECT_EQ(w.CBAusleiher->currentIndex(), 0);

    // Back and forward through the borrowers.
    EXPECT_FALSE(w.BtnAuslZurueck->isEnabled());
    w.BtnAuslWeiter->click();
    EXPECT_EQ(w.ShownBorrower, anna);
    EXPECT_FALSE(w.BtnAuslWeiter->isEnabled());

    // Anna has an open lending: she cannot be deleted until it is returned.
    TVerlInfo *open = Lending(m, anna, today.addDays(-3), today.addDays(4));
    // A returned lending beside the open one: it does not keep Anna from being deleted, but it has
    // to vanish together with her.
    Lending(Medium(2), anna, today.addDays(-30), today.addDays(-20), true);
    // The two lendings were stored past the window, so the card is shown anew here and the list is
    // filled again below before a row can be selected.
    w.ShowBorrower(anna);
    EXPECT_FALSE(w.BtnAuslDelete->isEnabled());
    w.FillList();
    w.LVVerlInfos->SetSelectedItem(open);
    // The argument counts the days back from now: 0 is returned today. After that no open lending
    // stands in the way and the delete button comes on.
    w.ReturnShownLending(0);
    w.ShowBorrower(anna);
    EXPECT_TRUE(w.BtnAuslDelete->isEnabled());
    answers.Answer(mrYes);
    w.BtnAuslDelete->click();
    EXPECT_EQ(answers.Last().name, "DlgAuslLoeschen");
    EXPECT_EQ(answers.Last().text,
        "Soll der angezeigte Ausleiher gelöscht werden?\n\n"
        "(Dabei werden alle historisierten Informationen\nzu diesem Ausleiher ebenfalls gelöscht!)");
    EXPECT_EQ(answers.Last().defaultButton, 2);
    EXPECT_EQ(w.ShownBorrower, nullptr);

    Reopen();
    ASSERT_EQ(BorrowersByNumber().Count(), 1);
    const auto *carl = BorrowersByNumber().Item<TVerlPerson>(0);
    EXPECT_EQ(carl->Nachname, "Ahrens");
    EXPECT_EQ(carl->Firma, QString(30, QLatin1Char('F')));
    EXPECT_EQ(carl->Kommentar, "kommt oft");
    // Both of Anna's lendings are gone, the one returned long ago and the one returned a moment
    // before.
    EXPECT_EQ(LendingsByNumber().Count(), 0) << "her history went with her";
}

TEST_F(LendingWindowTest, TabLeavesTheBorrowersCommentsAndStoresNoTab)
{
    TFrmVerleihVerw &w = Window();
    w.BtnAuslNew->click();
    w.EdtVorname->setText("Carl");
    w.EdtNachname->setText("Ahrens");
    w.MmKommentare->setFocus();
    QTest::keyClicks(w.MmKommentare, "Notiz");
    // A plain text edit by default takes Tab as a character of its text. Here the key has to move
    // on to the next field, so the comment must read "Notiz" without a tab, on the screen and in
    // the table.
    QTest::keyClick(w.MmKommentare, Qt::Key_Tab);
    EXPECT_EQ(w.MmKommentare->toPlainText(), "Notiz");
    EXPECT_FALSE(w.MmKommentare->hasFocus());
    w.BtnAuslUebernehmen->click();
    Reopen();
    ASSERT_EQ(BorrowersByNumber().Count(), 1);
    EXPECT_EQ(BorrowersByNumber().Item<TVerlPerson>(0)->Kommentar, "Notiz");
}

TEST_F(LendingWindowTest, LendExtendRemindReturnAndDeleteInTheEditor)
{
    DatabaseSettings.Prefix = true;
    DatabaseSettings.UpdateDerived();
    TMediumInfo *k7 = Medium(7, "Urlaub", "K");
    // K7 and K9 both exist and K8 lies between them, one away from each; the message has to name
    // one of the two, and it offers 007.
    Medium(9, "Hochzeit", "K");
    TVerlPerson *anna = Borrower("Meier", "Anna");
    TFrmVerleihVerw &w = Window();
    ASSERT_EQ(w.ShownBorrower, anna);

    // A number that does not exist: the nearest medium is offered.
    DialogAnswers answers;
    // The No answers the question about K8: the suggestion is not taken, and the field's check
    // returns false.
    answers.Answer(mrNo).Answer(mrYes);
    w.BtnInfoNewClick();
    EXPECT_EQ(w.DEInfoVon->GetDate(), today);
    EXPECT_EQ(w.DEInfoBis->GetDate(), today.addDays(7));
    w.EdtInfoMedium->setText("K8");
    EXPECT_FALSE(w.EdtInfoMediumExit());
    EXPECT_EQ(answers.Last().name, "MsgKeinMedium");
    EXPECT_EQ(answers.Last().text,
        "Das angegeben Medium \"K8\" gibt es nicht!\n\nEs muss die Nummer eines existrierenden\n"
        "Mediums eingegeben werden!\n\nOder meinten Sie die Medien-Nummer \"K-007\"?");
    // Two buttons, since there is a suggestion to accept or turn down. When no medium can be
    // suggested, the message has one.
    EXPECT_EQ(answers.Last().buttons.size(), 2);
    // Typed without the separator, the number still finds the medium the list shows as "K-007".
    w.EdtInfoMedium->setText("K7");
    EXPECT_TRUE(w.EdtInfoMediumExit());
    EXPECT_EQ(w.ChosenMedium, k7);
    w.BtnInfoUebernehmenClick();
    EXPECT_FALSE(w.EditingLending);
    ASSERT_NE(k7->Ausleihe, nullptr);
    EXPECT_EQ(w.ListedCount(), 1);
    EXPECT_EQ(w.LVVerlInfos->GetCellText(1, 0, false), "K-007");
    EXPECT_EQ(w.LVVerlInfos->GetCellText(2, 0, false), "Urlaub");

    // Reminders and extensions.
    w.BtnInfoEditClick();
    w.DEInfoMahn1->SetDate(today.addDays(8));
    w.DEInfoVerl1->SetDate(today.addDays(14));
    w.DEInfoMahn2->SetDate(today.addDays(15));
    w.DEInfoVerl2->SetDate(today.addDays(21));
    w.BtnInfoUebernehmenClick();
    // Taken from the medium after the change was stored, and used below once more when the lending
    // has been returned and the medium no longer points to it.
    TVerlInfo *l = k7->Ausleihe;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(LendingDate(l->Verl2), today.addDays(21));
    EXPECT_EQ(MediumReminder1Text(k7), "18.03.2026");

    // Returned yesterday: to the exact moment, and onto "Historie".
    w.ReturnShownLending(1);
    EXPECT_EQ(k7->Ausleihe, nullptr);
    EXPECT_DOUBLE_EQ(l->Rueckgabe, LendingDays(now.addDays(-1)));
    // The window still stands on the tab of open lendings, so the returned one drops out of the
    // list there and turns up on the second tab.
    EXPECT_EQ(w.ListedCount(), 0);
    // The closed lending left the tab and the details with it.
    EXPECT_EQ(w.ShownLending, nullptr);
    EXPECT_FALSE(w.BtnInfoEdit->isEnabled());
    EXPECT_FALSE(w.BtnInfoDelete->isEnabled());
    EXPECT_TRUE(w.EdtInfoMedium->text().isEmpty());
    w.TCUebersicht->setCurrentIndex(1);
    ASSERT_EQ(w.ListedCount(), 1);
    EXPECT_EQ(w.LVVerlInfos->GetCellText(5, 0, false), "09.03.2026");
    EXPECT_FALSE(w.MIRueckHeute->isVisible());

    Reopen();
    w.TCUebersicht->setCurrentIndex(1);
    ASSERT_EQ(w.ListedCount(), 1);
    // Fetched from the list again, because the database was reopened; the second reminder is
    // compared as loaded from the table.
    l = w.Listed(0);
    EXPECT_EQ(LendingDate(l->Mahn2), today.addDays(15));
    EXPECT_EQ(l->Status, LendingReturned);

    // Delete, with its question.
    w.LVVerlInfos->SetSelectedItem(l);
    answers.Answer(mrYes);
    w.BtnInfoDelete->click();
    EXPECT_EQ(answers.Last().name, "DlgInfoLoeschen");
    EXPECT_EQ(answers.Last().title, "Löschen?");
    EXPECT_EQ(answers.Last().text,
        "Sollen die aktuell angezeigten \nInformationen zur Ausleihe\nwirklich gelöscht werden? ");
    EXPECT_EQ(w.ListedCount(), 0);
    Reopen();
    EXPECT_EQ(LendingsByNumber().Count(), 0);
}

TEST_F(LendingWindowTest, ANewLendingOfALentMediumClosesTheOldOneOrStoresNothing)
{
    TMediumInfo *m = Medium(5);
    TVerlPerson *anna = Borrower("Meier", "Anna");
    TVerlPerson *bert = Borrower("Berger", "Bert");
    TVerlInfo *old = Lending(m, anna, today.addDays(-10), today.addDays(-3));
    TFrmVerleihVerw &w = Window();
    // Berger is chosen so that the new lending goes to someone other than the one who has the
    // medium. The test calls the change handler itself after setting the selection.
    w.CBAusleiher->SetSelectedData(bert);
    w.CBAusleiherChange();
    DialogAnswers answers;
    // The first press of the accept button is answered with No, the second with Yes.
    answers.Answer(mrNo).Answer(mrYes);
    w.BtnInfoNewClick();
    w.EdtInfoMedium->setText("5");
    w.BtnInfoUebernehmenClick();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "DlgSchonVerliehen");
    EXPECT_EQ(answers.Last().text,
        "Das Medium \"005\" ist noch an\nMeier, Anna verliehen.\n\n"
        "Soll diese Ausleihe mit der Rückgabe heute\nabgeschlossen werden? (Sonst wird nichts gespeichert.)");
    EXPECT_TRUE(w.EditingLending) << "No: nothing stored";
    EXPECT_EQ(LendingsByNumber().Count(), 1);
    // The fields still hold what was entered, so pressing the button again is enough. This time
    // the old lending is closed before the new one counts as the only open one.
    w.BtnInfoUebernehmenClick();
    EXPECT_FALSE(w.EditingLending);
    EXPECT_EQ(old->Status, LendingReturned);
    Reopen();
    m = MediumByNumber(QString(), 5);
    ASSERT_EQ(OpenLendingsOf(m).size(), 1);
    EXPECT_EQ(m->Ausleihe->Ausleiher->Nachname, "Berger");
    EXPECT_EQ(OpenLendings().Count(), 1);
}

TEST_F(LendingWindowTest, TheListsShowTheirStatusTheChosenBorrowerAndSortByDueDate)
{
    TVerlPerson *anna = Borrower("Meier", "Anna");
    TVerlPerson *bert = Borrower("Berger", "Bert");
    // Due on 12, 19 and 19 March. The lendings of media 2 and 3 share their due date and started
    // on 6 and 8 March, so the start has to decide between them.
    TVerlInfo *a = Lending(Medium(1), anna, today.addDays(-5), today.addDays(2));
    TVerlInfo *b = Lending(Medium(2), bert, today.addDays(-4), today.addDays(9));
    TVerlInfo *c = Lending(Medium(3), anna, today.addDays(-2), today.addDays(9));
    TVerlInfo *d = Lending(Medium(4), anna, today.addDays(-9), today.addDays(-1), true);
    // A lending with a return date is stored directly as returned.
    TFrmVerleihVerw &w = Window();
    w.BtnInfoNewClick();
    w.EdtInfoMedium->setText("4");
    // A lending entered afterwards, already returned when it is stored: the medium must not point
    // to it as lent, and it belongs on the second tab at once.
    w.DEInfoRueckgabe->SetDate(today);
    w.BtnInfoUebernehmenClick();
    EXPECT_EQ(MediumByNumber(QString(), 4)->Ausleihe, nullptr);

    auto listed = [&] {
        QList<TVerlInfo *> result;
        for (int i = 0; i < w.ListedCount(); ++i)
            result << w.Listed(i);
        return result;
    };
    w.LVVerlInfos->SortByColumn(4); // "Bis": latest first, then by start (latest first)
    // Latest due date first, and for the 19th the later start first: medium 3 (8 March), medium 2
    // (6 March), then medium 1.
    EXPECT_EQ(listed(), (QList<TVerlInfo *> { c, b, a }));
    w.LVVerlInfos->SortByColumn(0);
    EXPECT_EQ(listed().first()->Ausleiher, bert);
    w.TCUebersicht->setCurrentIndex(1);
    // The returned lending stored at the start and the one just entered with its return date.
    EXPECT_EQ(w.ListedCount(), 2);
    EXPECT_TRUE(listed().contains(d));
    w.TCUebersicht->setCurrentIndex(0);
    w.CBAusleiher->SetSelectedData(bert);
    w.CBAusleiherChange();
    w.RBNurAusleiher->click();
    // Of the three open lendings only one is Bert's; the other radio button brings all three back.
    EXPECT_EQ(listed(), (QList<TVerlInfo *> { b }));
    w.RBAlleInfos->click();
    EXPECT_EQ(w.ListedCount(), 3);
    EXPECT_FALSE(w.BtnInfoDrucken->isEnabled()) << "printing waits for the printing library";
    EXPECT_EQ(w.ListTitle(), "Liste der ausgeliehenen Medien");
}

TEST_F(LendingWindowTest, TheTitleColumnSortsNumbersByTheirValue)
{
    TVerlPerson *anna = Borrower("Meier", "Anna");
    // Compared as plain text, "10" and "250" would come before "3", and "Folge 10" before "folge
    // 9". Expected are the bare numbers first, by value, then the texts without regard to case,
    // with the numbers inside them compared by value too.
    const char *titles[] = { "250", "Folge 10", "10", "folge 9", "3", "Abend" };
    for (int i = 0; i < int(std::size(titles)); ++i)
        Lending(Medium(i + 1, titles[i]), anna, today.addDays(-1), today.addDays(7));
    TFrmVerleihVerw &w = Window();
    w.LVVerlInfos->SortByColumn(2);
    QStringList shown;
    for (int i = 0; i < w.ListedCount(); ++i)
        shown << w.LVVerlInfos->GetCellText(2, i, false);
    EXPECT_EQ(shown, (QStringList { "3", "10", "250", "Abend", "folge 9", "Folge 10" }));
}

TEST_F(LendingWindowTest, TheWindowIsViewSixOfTheMainWindow)
{
    // Goes through the main window's registry instead of the fixture's Window(), so the form made
    // here belongs to the view.
    InstallMediaLending();
    ASSERT_TRUE(ViewRegistered(ViewVerleihVerw));
    std::unique_ptr<TView> view(MakeView(ViewVerleihVerw));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Form()->objectName(), "FrmVerleihVerw");
    EXPECT_EQ(FrmVerleihVerw(), view->Form());
    view->ShowView(-1);
    view->HideView();
    // Hiding the view leaves the timer running, with its interval of one minute; only the end of
    // the view ends the form.
    EXPECT_TRUE(FrmVerleihVerw()->Timer1->isActive());
    EXPECT_EQ(FrmVerleihVerw()->Timer1->interval(), 60000);
    view.reset();
    // The global access has to give nullptr once the form is gone, or a later caller would get a
    // form that no longer exists.
    EXPECT_EQ(FrmVerleihVerw(), nullptr);
    // The registry outlives the test, so the entry is replaced with an empty one.
    RegisterView(ViewVerleihVerw, {});
}

TEST_F(LendingWindowTest, AUserLendsACassetteWithKeysAndClicks)
{
    Medium(12, "Omas Geburtstag");
    TFrmVerleihVerw &w = Window();
    QTest::mouseClick(w.BtnAuslNew, Qt::LeftButton);
    QTest::keyClicks(w.EdtVorname, "Dora");
    QTest::mouseClick(w.EdtNachname, Qt::LeftButton);
    QTest::keyClicks(w.EdtNachname, "Dietz");
    QTest::mouseClick(w.EdtOrt, Qt::LeftButton);
    QTest::keyClicks(w.EdtOrt, "Ulm");
    QTest::mouseClick(w.BtnAuslUebernehmen, Qt::LeftButton);
    ASSERT_NE(w.ShownBorrower, nullptr);
    QTest::mouseClick(w.BtnInfoNew, Qt::LeftButton);
    QTest::keyClicks(w.EdtInfoMedium, "12");
    QTest::mouseClick(w.BtnInfoUebernehmen, Qt::LeftButton);
    EXPECT_FALSE(w.EditingLending);
    // A picture to look at; whether it could be saved is not checked.
    w.grab().save(QStringLiteral(TVX_SHOTS_DIR "/lending-window.png"));
    Reopen();
    TMediumInfo *m = MediumByNumber(QString(), 12);
    ASSERT_NE(m->Ausleihe, nullptr);
    EXPECT_EQ(MediumBorrowerText(m, false), "Dietz, Dora (Ulm)");
    // Nobody typed a date, so the proposed one is stored: 10 March plus seven days.
    EXPECT_EQ(MediumLentUntilText(m), "17.03.2026");
    // The window stayed open across the reopening; its list has been filled again from the tables.
    EXPECT_EQ(w.ListedCount(), 1);
}

// "Verwerfen" is the cancel button of a lending being changed: one Esc in
// the date field discards the whole change, whether the field holds a
// typed date or a day that does not exist (after its error); the field
// shows the stored date again and the database keeps it.
TEST_F(LendingWindowTest, OneEscInADateFieldDiscardsTheChangedLending)
{
    struct Case
    {
        int number;
        const char *typed;
        int errors;
    };
    // "31022027" is 31 February, which the field refuses once; "24032026" is a real date and
    // raises no message.
    const Case cases[] = { { 12, "24032026", 0 }, { 13, "31022027", 1 } };
    TVerlPerson *dora = Borrower("Dietz", "Dora");
    for (const Case &c : cases)
        Lending(Medium(c.number, "Omas Geburtstag"), dora, today, today.addDays(7));
    TFrmVerleihVerw &w = Window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Looked up in each round, since the round before ended with a reopening.
        TVerlInfo *stored = MediumByNumber(QString(), c.number)->Ausleihe;
        ASSERT_NE(stored, nullptr);
        // Keys and focus as the user has them: in the active window.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        DialogAnswers answers;
        w.LVVerlInfos->SetSelectedItem(stored);
        ASSERT_EQ(w.ShownLending, stored);
        QTest::mouseClick(w.BtnInfoEdit, Qt::LeftButton);
        ASSERT_TRUE(w.EditingLending);
        w.DEInfoBis->setFocus();
        // From the first position the eight digits replace the shown date one after another, and
        // the points are passed over.
        w.DEInfoBis->setCursorPosition(0);
        QTest::keyClicks(w.DEInfoBis, c.typed);
        if (c.errors) {
            answers.Answer(mrOk);
            QTest::keyClick(w.DEInfoBis, Qt::Key_Tab);
            ASSERT_EQ(answers.Asked().size(), 1);
            EXPECT_EQ(answers.Last().text, TDateEdit::ValidationErrorText());
            // The focus stays in the refused field, so the Esc below reaches it and not the field
            // Tab was heading for.
            EXPECT_TRUE(w.DEInfoBis->hasFocus());
            // The message names Esc as the way back to the field's text
            // before the typing: the change goes on.
            QTest::keyClick(w.DEInfoBis, Qt::Key_Escape);
            EXPECT_TRUE(w.EditingLending);
            EXPECT_EQ(w.DEInfoBis->text(), "17.03.2026");
        }
        // Without an error this is the first Esc, after one it is the second: the first was used
        // up on taking back the field's text, and only now does the change end.
        QTest::keyClick(w.DEInfoBis, Qt::Key_Escape);
        EXPECT_FALSE(w.EditingLending) << "one Esc ends the change";
        EXPECT_TRUE(w.BtnInfoEdit->isEnabled());
        EXPECT_FALSE(w.BtnInfoUebernehmen->isEnabled());
        EXPECT_EQ(w.DEInfoBis->text(), "17.03.2026") << "the stored date shows again";
        EXPECT_EQ(answers.Asked().size(), qsizetype(c.errors)) << "discarding asks nothing";

        Reopen();
        const TMediumInfo *m = MediumByNumber(QString(), c.number);
        ASSERT_NE(m->Ausleihe, nullptr);
        EXPECT_EQ(LendingDate(m->Ausleihe->Bis), today.addDays(7)) << "the stored date is kept";
    }
}

// Esc after a date field's error takes back only that field's typing, as
// the message says: the whole change was discarded, the due date typed
// before among it. The other fields keep their changes until "Verwerfen".
TEST_F(LendingWindowTest, EscAfterADateFieldsErrorTakesBackOnlyThatField)
{
    TVerlPerson *dora = Borrower("Dietz", "Dora");
    Lending(Medium(4, "Omas Geburtstag"), dora, today, today.addDays(7));
    TFrmVerleihVerw &w = Window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.LVVerlInfos->SetSelectedItem(MediumByNumber(QString(), 4)->Ausleihe);
    QTest::mouseClick(w.BtnInfoEdit, Qt::LeftButton);
    ASSERT_TRUE(w.EditingLending);
    w.DEInfoBis->setFocus();
    w.DEInfoBis->setCursorPosition(0);
    QTest::keyClicks(w.DEInfoBis, "13012028");
    DialogAnswers answers;
    answers.Answer(mrOk);
    // Leaving the due date by a click on the next field accepts it, because 13.01.2028 is a
    // complete date. It is then the other change that Esc must not touch.
    QTest::mouseClick(w.DEInfoMahn1, Qt::LeftButton);
    ASSERT_TRUE(w.DEInfoMahn1->hasFocus());
    // A single digit is no date, so Tab raises the message and the focus stays in the reminder's
    // field.
    QTest::keyClicks(w.DEInfoMahn1, "5");
    QTest::keyClick(w.DEInfoMahn1, Qt::Key_Tab);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().text, TDateEdit::ValidationErrorText());
    ASSERT_TRUE(w.DEInfoMahn1->hasFocus());
    QTest::keyClick(w.DEInfoMahn1, Qt::Key_Escape);
    EXPECT_TRUE(w.EditingLending) << "the change goes on";
    EXPECT_EQ(w.DEInfoMahn1->text(), "00.00.0000") << "the field's text before the typing";
    EXPECT_EQ(w.DEInfoBis->text(), "13.01.2028");
    QTest::mouseClick(w.BtnInfoUebernehmen, Qt::LeftButton);
    EXPECT_FALSE(w.EditingLending);
    // Still the one message: the reminder is empty again, so accepting finds nothing to refuse.
    EXPECT_EQ(answers.Asked().size(), 1);
    Reopen();
    const TMediumInfo *m = MediumByNumber(QString(), 4);
    ASSERT_NE(m->Ausleihe, nullptr);
    EXPECT_EQ(LendingDate(m->Ausleihe->Bis), QDate(2028, 1, 13));
    // An empty date field, shown as "00.00.0000", is stored as 0.
    EXPECT_EQ(m->Ausleihe->Mahn1, 0.0);
}

// A year typed with two digits into the editor's date fields is stored as
// the field shows it once left, in the 50-year window: over a four-digit
// year the field put back the year it had.
TEST_F(LendingWindowTest, ATwoDigitYearIsStoredAsTheDateFieldShowsItOnceLeft)
{
    SetCurrentYearSource([] { return quint16(2026); });
    struct Case
    {
        const char *how;
        int number;
        // A pointer to member names the field of the window, and stored below names the member of
        // the lending it ends up in, so that one loop can serve all the date fields.
        TDateEdit *TFrmVerleihVerw::*field;
        bool overTheYear; // End and four Backspaces first, else from the start
        const char *typed;
        double TVerlInfo::*stored;
        QDate expected;
    };
    // From the lending's own dates, 10.03.2026 to 17.03.2026: "27" over the year of the due date
    // gives 17.03.2027, and "80" over that of the start gives 10.03.1980. The cases with six
    // digits replace the whole date from the day on.
    const Case cases[] = {
        { "Bis: 27 over 2026", 51, &TFrmVerleihVerw::DEInfoBis, true, "27", &TVerlInfo::Bis,
            QDate(2026, 3, 17).addYears(1) },
        { "Bis: six digits", 52, &TFrmVerleihVerw::DEInfoBis, false, "050127", &TVerlInfo::Bis,
            QDate(2027, 1, 5) },
        { "1. Mahnung: six digits into the empty field", 53, &TFrmVerleihVerw::DEInfoMahn1, false, "100127",
            &TVerlInfo::Mahn1, QDate(2027, 1, 10) },
        { "Ab: 80 is 1980", 54, &TFrmVerleihVerw::DEInfoVon, true, "80", &TVerlInfo::Von,
            QDate(1980, 3, 10) },
    };
    TVerlPerson *dora = Borrower("Dietz", "Dora");
    for (const Case &c : cases)
        Lending(Medium(c.number, "Omas Geburtstag"), dora, today, today.addDays(7));
    TFrmVerleihVerw &w = Window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.LVVerlInfos->SetSelectedItem(MediumByNumber(QString(), c.number)->Ausleihe);
        QTest::mouseClick(w.BtnInfoEdit, Qt::LeftButton);
        ASSERT_TRUE(w.EditingLending);
        TDateEdit *field = w.*c.field;
        field->setFocus();
        if (c.overTheYear) {
            // Removes the four digits of the year from the end and leaves day and month, so the
            // two digits typed next stand alone as the year.
            QTest::keyClick(field, Qt::Key_End);
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            field->setCursorPosition(0);
        }
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);
        // Checked before accepting: Tab alone must already show the year with four digits, and the
        // table has to hold the same date afterwards.
        EXPECT_EQ(field->text(), c.expected.toString("dd.MM.yyyy"));
        QTest::mouseClick(w.BtnInfoUebernehmen, Qt::LeftButton);
        EXPECT_FALSE(w.EditingLending);
        Reopen();
        const TVerlInfo *stored = nullptr;
        for (int i = 0; i < LendingsByNumber().Count(); ++i) {
            auto *l = LendingsByNumber().Item<TVerlInfo>(i);
            // Each medium of this test has a single lending, so its number is enough to find the
            // right one.
            if (l->Medium && l->Medium->Nummer == c.number)
                stored = l;
        }
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(LendingDate(stored->*c.stored), c.expected);
    }
    SetCurrentYearSource({});
}

// A date typed into the editor's date fields is stored however the field
// got the focus: the change button puts it on "Rückgabe:", a click right of
// an empty field's text, Tab from the field before. The caret stood at the
// end of "00.00.0000", where the mask took no digit. A click right of the
// text into the field that has the focus already goes on with the first
// digit not yet typed, also after some were typed.
TEST_F(LendingWindowTest, ADateTypedIntoADateFieldIsStoredHoweverItGotTheFocus)
{
    enum class Focus { ChangeButton, ClickRightOfText, TabFromBefore };
    struct Case
    {
        const char *how;
        int number;
        Focus focus;
        TDateEdit *TFrmVerleihVerw::*field;
        TDateEdit *TFrmVerleihVerw::*before;
        const char *typedBeforeClick; // then a click right of the text; nullptr: none
        const char *typed;
        double TVerlInfo::*stored;
        QDate expected;
    };
    // The ways of getting the focus are spread over the return date, both reminders and both
    // extensions, all of them empty at first. "19", a click and "122026" make 19.12.2026, since
    // the click goes on after the digits typed. After a whole date the next one starts from the
    // front: "30122026" replaces 29.12.2026.
    const Case cases[] = {
        { "change button, Rückgabe", 12, Focus::ChangeButton, &TFrmVerleihVerw::DEInfoRueckgabe, nullptr,
            nullptr, "20122026", &TVerlInfo::Rueckgabe, QDate(2026, 12, 20) },
        { "click, 1. Mahnung", 13, Focus::ClickRightOfText, &TFrmVerleihVerw::DEInfoMahn1, nullptr, nullptr,
            "18.12.2026", &TVerlInfo::Mahn1, QDate(2026, 12, 18) },
        { "Tab, verl. bis", 15, Focus::TabFromBefore, &TFrmVerleihVerw::DEInfoVerl1,
            &TFrmVerleihVerw::DEInfoMahn1, nullptr, "24032026", &TVerlInfo::Verl1, QDate(2026, 3, 24) },
        { "change button, then a click into the focused Rückgabe", 16, Focus::ChangeButton,
            &TFrmVerleihVerw::DEInfoRueckgabe, nullptr, "", "17122026", &TVerlInfo::Rueckgabe,
            QDate(2026, 12, 17) },
        { "Tab, the day typed, then a click into the focused 2. Mahnung", 17, Focus::TabFromBefore,
            &TFrmVerleihVerw::DEInfoMahn2, &TFrmVerleihVerw::DEInfoVerl1, "19", "122026", &TVerlInfo::Mahn2,
            QDate(2026, 12, 19) },
        { "click, then a second click into the focused verl. bis", 18, Focus::ClickRightOfText,
            &TFrmVerleihVerw::DEInfoVerl2, nullptr, "", "21122026", &TVerlInfo::Verl2, QDate(2026, 12, 21) },
        { "click, a whole date, then a second click and another whole date", 19, Focus::ClickRightOfText,
            &TFrmVerleihVerw::DEInfoMahn1, nullptr, "29122026", "30122026", &TVerlInfo::Mahn1,
            QDate(2026, 12, 30) },
    };
    const auto clickRightOfText = [](TDateEdit *field) {
        // Four pixels inside the right edge, beyond the end of the text "00.00.0000".
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
    };
    TVerlPerson *dora = Borrower("Dietz", "Dora");
    for (const Case &c : cases)
        Lending(Medium(c.number, "Omas Geburtstag"), dora, today, today.addDays(7));
    TFrmVerleihVerw &w = Window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        TVerlInfo *lending = MediumByNumber(QString(), c.number)->Ausleihe;
        ASSERT_NE(lending, nullptr);
        w.LVVerlInfos->SetSelectedItem(lending);
        ASSERT_EQ(w.ShownLending, lending);
        QTest::mouseClick(w.BtnInfoEdit, Qt::LeftButton);
        ASSERT_TRUE(w.EditingLending);
        TDateEdit *field = w.*c.field;
        switch (c.focus) {
        // Nothing to do: the click on the change button above has already put the focus on the
        // return date, which the check below confirms.
        case Focus::ChangeButton:
            break;
        case Focus::ClickRightOfText:
            clickRightOfText(field);
            break;
        case Focus::TabFromBefore:
            // A click gives the field before it the focus, and one Tab has to lead from there to
            // the field under test.
            QTest::mouseClick((w.*c.before), Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        }
        ASSERT_TRUE(field->hasFocus());
        // The field shows its empty form, so each digit of the result comes from the typing below.
        EXPECT_EQ(field->text(), "00.00.0000");
        if (c.typedBeforeClick) {
            QTest::keyClicks(field, c.typedBeforeClick);
            clickRightOfText(field);
            ASSERT_TRUE(field->hasFocus());
        }
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.expected.toString("dd.MM.yyyy"));
        QTest::mouseClick(w.BtnInfoUebernehmen, Qt::LeftButton);
        EXPECT_FALSE(w.EditingLending);
        Reopen();
        const TVerlInfo *stored = nullptr;
        for (int i = 0; i < LendingsByNumber().Count(); ++i) {
            // Looked for among all lendings, because one that got a return date is closed and its
            // medium no longer points to it.
            auto *l = LendingsByNumber().Item<TVerlInfo>(i);
            if (l->Medium && l->Medium->Nummer == c.number)
                stored = l;
        }
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(LendingDate(stored->*c.stored), c.expected);
    }
}

// A wide window's lending list has no empty room after its last column:
// the borrower and the medium title take it, and give it back down to
// their first widths when the window narrows again.
TEST_F(LendingWindowTest, TheTextColumnsTakeTheRoomOfAWideListAndGiveItBack)
{
    Lending(Medium(12, "Omas Geburtstag"), Borrower("Dietz", "Dora"), today, today.addDays(7));
    TFrmVerleihVerw &w = Window();
    // Columns() is indexed by place in the list, so a column's number is first turned into its
    // place.
    const auto width = [&w](int column) {
        return w.LVVerlInfos->Columns()[w.LVVerlInfos->ColumnPosition(column)]->Width();
    };
    const auto used = [&w] {
        int sum = 0;
        for (int i = 0; i < w.LVVerlInfos->Columns().Count(); ++i)
            sum += w.LVVerlInfos->Columns()[i]->Width();
        return sum;
    };
    // The narrow window comes first, to learn the widths the columns must return to at the end.
    w.resize(700, 640);
    QApplication::processEvents();
    const int borrower = width(0);
    const int title = width(2);
    const int date = width(4);
    w.resize(1600, 640);
    QApplication::processEvents();
    // The widths of all columns add up to exactly the visible width: a smaller sum would leave a
    // gap, a larger one would need a scroll bar.
    EXPECT_EQ(used(), w.LVVerlInfos->viewport()->width()) << "no empty room after the last column";
    // The window grew by 900 pixels. Both text columns must get a good share of them, so that one
    // alone taking all the room would fail.
    EXPECT_GT(width(0), borrower + 100);
    EXPECT_GT(width(2), title + 100);
    EXPECT_EQ(width(4), date) << "a date column keeps its width";
    w.resize(700, 640);
    QApplication::processEvents();
    EXPECT_EQ(width(0), borrower);
    EXPECT_EQ(width(2), title);
}

TEST_F(LendingWindowTest, RenderTheWindowAndTheDialogs)
{
    // Makes pictures only and expects nothing; the folder is created here because saving into one
    // that does not exist would fail silently.
    QDir().mkpath(TVX_SHOTS_DIR);
    TVerlPerson *anna = Borrower("Meier", "Anna", "Bonn");
    Lending(Medium(1, "Urlaub 2024"), anna, today.addDays(-3), today.addDays(4));
    TFrmVerleihVerw &w = Window();
    QApplication::processEvents();
    w.grab().save(QStringLiteral(TVX_SHOTS_DIR "/lending-window-list.png"));
    // Both dialogs are made directly and never shown modally: grab() draws a hidden widget as
    // well, so no timer has to close anything.
    TDlgVerleih dialog;
    dialog.LbMsg->setText("Das ausgewählte Medium \"001\" wird verliehen an:");
    dialog.adjustSize();
    dialog.grab().save(QStringLiteral(TVX_SHOTS_DIR "/lend-dialog.png"));
    TDlgVerlVerwAusleiher borrower;
    borrower.adjustSize();
    borrower.grab().save(QStringLiteral(TVX_SHOTS_DIR "/new-borrower.png"));
}

TEST_F(LendingWindowTest, WithoutAnyMediumTheMessageOnlyTellsAndNoLendingIsStored)
{
    Borrower("Meier", "Anna");
    TFrmVerleihVerw &w = Window();
    DialogAnswers answers;
    answers.Answer(mrOk);
    w.BtnInfoNewClick();
    // The blanks around the number do not reach the message, which quotes "3".
    w.EdtInfoMedium->setText(" 3 ");
    EXPECT_TRUE(w.BtnInfoUebernehmen->isEnabled());
    w.BtnInfoUebernehmenClick();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().text,
        "Das angegeben Medium \"3\" gibt es nicht!\n\nEs muss die Nummer eines existrierenden\n"
        "Mediums eingegeben werden!\n");
    // No medium is stored, so there is none to suggest: the sentence with the suggestion is left
    // out and a single button remains.
    EXPECT_EQ(answers.Last().buttons.size(), 1);
    EXPECT_TRUE(w.EditingLending);
    EXPECT_EQ(LendingsByNumber().Count(), 0);
    w.EdtInfoMedium->clear();
    // The accept button follows the text of the field: no number, nothing to accept.
    EXPECT_FALSE(w.BtnInfoUebernehmen->isEnabled());
    w.BtnInfoVerwerfenClick();
    EXPECT_FALSE(w.EditingLending);
}

TEST_F(LendingWindowTest, TheColumnMenuHidesAndShowsColumnsAndKeepsTheLastOne)
{
    TFrmVerleihVerw &w = Window();
    QMenu *menu = w.PMListViewCols;
    // The signal is sent by hand, because the menu brings its entries up to date when it is about
    // to show, and really opening it would wait for a choice.
    emit menu->aboutToShow();
    QList<QAction *> items;
    for (QAction *a : menu->actions()) {
        // Only the column entries can be checked; the standard view at the end of the menu is a
        // plain command and stays out of the count.
        if (a->isCheckable())
            items << a;
    }
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[6]->text(), "1. Mahnug");
    EXPECT_FALSE(items[6]->isChecked());
    EXPECT_TRUE(items[4]->isChecked());
    items[6]->trigger();
    EXPECT_GT(w.LVVerlInfos->Columns()[w.LVVerlInfos->ColumnPosition(6)]->Width(), 0);
    const int width = w.LVVerlInfos->Columns()[w.LVVerlInfos->ColumnPosition(4)]->Width();
    items[4]->trigger();
    // A hidden column has width 0, and showing it again restores the width it had before, not a
    // standard one.
    EXPECT_EQ(w.LVVerlInfos->Columns()[w.LVVerlInfos->ColumnPosition(4)]->Width(), 0);
    items[4]->trigger();
    EXPECT_EQ(w.LVVerlInfos->Columns()[w.LVVerlInfos->ColumnPosition(4)]->Width(), width);
    // Hides the columns from 1 to 9 one by one and leaves column 0. The pointers in items are used
    // throughout, so the menu has to update its entries when it shows and must not replace them.
    for (int i = 1; i < 10; ++i) {
        emit menu->aboutToShow();
        if (items[i]->isChecked())
            items[i]->trigger();
    }
    emit menu->aboutToShow();
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[0]->isEnabled()) << "the last visible column stays";
    EXPECT_EQ(menu->actions().last()->text(), "&Standard-Ansicht");
}

// ---- refused writes ------------------------------------------------------------------

// After a write the catalogue refuses (read-only, a full disk), the window
// shows what the table holds, and a later save that changes nothing stores
// nothing of what was refused and discarded.

TEST_F(LendingWindowTest, ARefusedChangeOfALendingIsDiscardedAndNotStoredByTheNextSave)
{
    Lending(Medium(5, "Urlaub"), Borrower("Meier", "Anna"), QDate(2030, 3, 1), QDate(2030, 3, 20));
    TFrmVerleihVerw &w = Window();
    const QStringList stored = Shown(w);
    ASSERT_EQ(stored.size(), 1);
    // Collects what the program reports instead of showing it; Take hands the texts over and
    // empties the collection, so each round counts only its own.
    testsupport::CaughtReports reports;
    for (const testsupport::WriteRefusal &refusal : testsupport::WriteRefusals()) {
        SCOPED_TRACE(refusal.what);
        w.LVVerlInfos->SetSelectedItem(w.Listed(0));
        QTest::mouseClick(w.BtnInfoEdit, Qt::LeftButton);
        ASSERT_TRUE(w.EditingLending);
        w.DEInfoBis->SetDate(QDate(2031, 3, 20));
        {
            // Writes are refused as long as this guard lives. The inner block ends it right after
            // the click, so that discarding, saving again and reopening work on a healthy table.
            const std::shared_ptr<void> fault = refusal.refuse();
            QTest::mouseClick(w.BtnInfoUebernehmen, Qt::LeftButton);
        }
        const QStringList said = reports.Take();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(refusal.said)) << said[0].toStdString();
        EXPECT_TRUE(w.EditingLending) << "the change stays to be accepted again or discarded";
        QTest::mouseClick(w.BtnInfoVerwerfen, Qt::LeftButton);
        // Discarding must show 20.03.2030 again, not the 2031 that was set and refused.
        EXPECT_EQ(w.DEInfoBis->GetDate(), QDate(2030, 3, 20));
        EXPECT_EQ(Shown(w), stored);

        // Saves the lending without touching a field. If the refused due date had stayed in the
        // object behind the list, this save would now write it, and the lists after the reopening
        // would differ.
        w.LVVerlInfos->SetSelectedItem(w.Listed(0));
        QTest::mouseClick(w.BtnInfoEdit, Qt::LeftButton);
        QTest::mouseClick(w.BtnInfoUebernehmen, Qt::LeftButton);
        EXPECT_TRUE(reports.Take().isEmpty());
        Reopen();
        EXPECT_EQ(Shown(w), stored);
    }
}

TEST_F(LendingWindowTest, ARefusedChangeOfTheBorrowerCardIsDiscardedAndNotStoredByTheNextSave)
{
    Borrower("Berger", "Bert");
    TFrmVerleihVerw &w = Window();
    testsupport::CaughtReports reports;
    for (const testsupport::WriteRefusal &refusal : testsupport::WriteRefusals()) {
        SCOPED_TRACE(refusal.what);
        QTest::mouseClick(w.BtnAuslEdit, Qt::LeftButton);
        ASSERT_TRUE(w.EditingBorrower);
        // The caret goes to the end first, so that the letter is added to the name: "Bert" becomes
        // "BertZ".
        QTest::keyClick(w.EdtVorname, Qt::Key_End);
        QTest::keyClicks(w.EdtVorname, "Z");
        ASSERT_EQ(w.EdtVorname->text(), "BertZ");
        {
            const std::shared_ptr<void> fault = refusal.refuse();
            QTest::mouseClick(w.BtnAuslUebernehmen, Qt::LeftButton);
        }
        const QStringList said = reports.Take();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(refusal.said)) << said[0].toStdString();
        EXPECT_TRUE(w.EditingBorrower);
        QTest::mouseClick(w.BtnAuslVerwerfen, Qt::LeftButton);
        // The card and the list of borrowers both have to be back at the stored name, as either
        // could have kept the refused one.
        EXPECT_EQ(w.EdtVorname->text(), "Bert");
        EXPECT_EQ(w.CBAusleiher->currentText(), "Berger, Bert");

        // An unchanged save once more: it would store "BertZ" if the borrower's object still held
        // it.
        QTest::mouseClick(w.BtnAuslEdit, Qt::LeftButton);
        QTest::mouseClick(w.BtnAuslUebernehmen, Qt::LeftButton);
        EXPECT_TRUE(reports.Take().isEmpty());
        Reopen();
        EXPECT_EQ(w.EdtVorname->text(), "Bert");
        EXPECT_NE(BorrowerNamed("Bert"), nullptr);
    }
}

// "Ja" to closing the medium's other lending, then the new one refused: the
// old lending is still lent, in the lists, on the medium and in the table.
TEST_F(LendingWindowTest, ARefusedNewLendingOfALentMediumLeavesTheOldOneLent)
{
    TMediumInfo *m = Medium(5);
    Borrower("Meier", "Anna");
    Borrower("Berger", "Bert");
    Lending(m, BorrowerNamed("Anna"), today.addDays(-10), today.addDays(-3));
    TFrmVerleihVerw &w = Window();
    const QStringList stored = Shown(w);
    testsupport::CaughtReports reports;
    DialogAnswers answers;
    for (const testsupport::WriteRefusal &refusal : testsupport::WriteRefusals()) {
        SCOPED_TRACE(refusal.what);
        // Berger is the first in the order of names and therefore shown; the new lending would go
        // to him, while Anna has the medium. It is checked in each round, because the round before
        // reopened the database.
        ASSERT_EQ(w.ShownBorrower, BorrowerNamed("Bert"));
        QTest::mouseClick(w.BtnInfoNew, Qt::LeftButton);
        QTest::keyClicks(w.EdtInfoMedium, "5");
        // One Yes for each round, as the question comes again every time: the refusal has to leave
        // Anna's lending open.
        answers.Answer(mrYes);
        {
            const std::shared_ptr<void> fault = refusal.refuse();
            QTest::mouseClick(w.BtnInfoUebernehmen, Qt::LeftButton);
        }
        EXPECT_EQ(answers.Last().name, "DlgSchonVerliehen");
        const QStringList said = reports.Take();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(refusal.said)) << said[0].toStdString();
        QTest::mouseClick(w.BtnInfoVerwerfen, Qt::LeftButton);
        // Closing the old lending and storing the new one must fail together. Were only the second
        // taken back, the medium would be shown as free although Anna has it.
        EXPECT_EQ(MediumBorrowerText(ByNumber(5), false), "Meier, Anna");
        EXPECT_EQ(Shown(w), stored);
        // The refused lending must not stay behind in memory, where the lists would still count
        // it.
        EXPECT_EQ(LendingsByNumber().Count(), 1);

        // The old lending saved as it shows stays lent.
        ASSERT_EQ(w.ListedCount(), 1);
        // Saves Anna's lending as it is: a status of returned left over in the object would reach
        // the table here.
        w.LVVerlInfos->SetSelectedItem(w.Listed(0));
        QTest::mouseClick(w.BtnInfoEdit, Qt::LeftButton);
        QTest::mouseClick(w.BtnInfoUebernehmen, Qt::LeftButton);
        EXPECT_TRUE(reports.Take().isEmpty());
        Reopen();
        EXPECT_EQ(Shown(w), stored);
        EXPECT_EQ(MediumBorrowerText(ByNumber(5), false), "Meier, Anna");
    }
}

// The list's own commands on a lending and the delete of a borrower: a
// refusal leaves the list, the medium and the table as they were.
TEST_F(LendingWindowTest, RefusedReturnsAndDeletesLeaveTheListAsStored)
{
    Lending(Medium(5), Borrower("Meier", "Anna"), today.addDays(-10), today.addDays(-3));
    Lending(Medium(6), Borrower("Berger", "Bert"), today.addDays(-30), today.addDays(-20), true);
    TFrmVerleihVerw &w = Window();
    // Covers both tabs, Anna's open lending and Bert's returned one, so each refusal below is
    // compared against the two of them.
    const QStringList stored = Shown(w);
    ASSERT_EQ(stored.size(), 2);
    testsupport::CaughtReports reports;
    DialogAnswers answers;
    for (const testsupport::WriteRefusal &refusal : testsupport::WriteRefusals()) {
        SCOPED_TRACE(refusal.what);
        // "Rückgabe heute" (the menu entry's own call).
        w.LVVerlInfos->SetSelectedItem(w.Listed(0));
        {
            const std::shared_ptr<void> fault = refusal.refuse();
            // Called directly, the function passes the error on to the test. The two deletions
            // below go through a button click, where the error is reported instead, so the round
            // collects two reports for its three refusals.
            EXPECT_ANY_THROW(w.ReturnShownLending(0));
        }
        EXPECT_EQ(MediumBorrowerText(ByNumber(5), false), "Meier, Anna");
        EXPECT_EQ(Shown(w), stored);

        // "Löschen" of the lending.
        w.LVVerlInfos->SetSelectedItem(w.Listed(0));
        answers.Answer(mrYes);
        {
            const std::shared_ptr<void> fault = refusal.refuse();
            QTest::mouseClick(w.BtnInfoDelete, Qt::LeftButton);
        }
        EXPECT_EQ(answers.Last().name, "DlgInfoLoeschen");
        EXPECT_EQ(w.ListedCount(), 1) << "still listed";
        EXPECT_EQ(MediumBorrowerText(ByNumber(5), false), "Meier, Anna");
        EXPECT_EQ(Shown(w), stored);

        // Bert, with his returned lending.
        w.CBAusleiher->SetSelectedData(BorrowerNamed("Bert"));
        w.CBAusleiherChange();
        w.TCUebersicht->setCurrentIndex(1);
        answers.Answer(mrYes);
        {
            const std::shared_ptr<void> fault = refusal.refuse();
            QTest::mouseClick(w.BtnAuslDelete, Qt::LeftButton);
        }
        EXPECT_EQ(answers.Last().name, "DlgAuslLoeschen");
        EXPECT_EQ(w.ListedCount(), 1) << "his lending is still listed";
        EXPECT_EQ(w.CBAusleiher->count(), 2);
        // The card still shows him, and as the same object the list of borrowers holds, not a copy
        // left over from the attempt.
        EXPECT_EQ(w.ShownBorrower, BorrowerNamed("Bert"));
        w.TCUebersicht->setCurrentIndex(0);
        EXPECT_EQ(Shown(w), stored);
        const QStringList said = reports.Take();
        ASSERT_EQ(said.size(), 2);
        for (const QString &text : said)
            EXPECT_TRUE(text.contains(refusal.said)) << text.toStdString();

        Reopen();
        EXPECT_EQ(Shown(w), stored);
        // Also after loading from the table both borrowers are there, so no part of the refused
        // deletion was written.
        EXPECT_EQ(BorrowersByNumber().Count(), 2);
    }
}

// The lend dialog hands a lent medium to another borrower, refused: the
// old lending is not shown returned, the medium stays with its borrower.
TEST_F(LendDialogTest, ARefusedLendingLeavesTheMediumWithItsBorrower)
{
    Lending(Medium(5), Borrower("Meier", "Anna"), today.addDays(-10), today.addDays(-3));
    Borrower("Berger", "Bert");
    // The window is open beside the dialog, so its lists can show whether the refused lending left
    // a trace.
    TFrmVerleihVerw &w = Window();
    const QStringList stored = Shown(w);
    for (const testsupport::WriteRefusal &refusal : testsupport::WriteRefusals()) {
        SCOPED_TRACE(refusal.what);
        QString said;
        {
            const std::shared_ptr<void> fault = refusal.refuse();
            // LendMedia lets the error out to its caller, so it is caught here and its text kept
            // for the check below. If nothing were thrown, the text would stay empty and that
            // check would fail.
            try {
                Lend({ ByNumber(5) }, [&](TDlgVerleih &d) {
                    d.CBAusleiher->SetSelectedData(BorrowerNamed("Bert"));
                    QTest::mouseClick(d.BtnOK, Qt::LeftButton);
                });
            } catch (const engine::DatabaseError &error) {
                said = error.message();
            }
        }
        EXPECT_TRUE(said.contains(refusal.said)) << said.toStdString();
        EXPECT_EQ(MediumBorrowerText(ByNumber(5), false), "Meier, Anna");
        // Still one open lending, and by the line before it is Anna's: neither closed nor joined
        // by one for Bert.
        EXPECT_EQ(OpenLendings().Count(), 1);
        EXPECT_EQ(Shown(w), stored);
        // The second comparison is made with the data loaded anew, since the first could only show
        // that the objects in memory were put back.
        Reopen();
        EXPECT_EQ(Shown(w), stored);
    }
}
