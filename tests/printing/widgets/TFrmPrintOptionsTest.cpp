/*
 * Runs the print options dialog without a modal loop and checks how page ranges and the odd/even
 * choice go in and come out. A test installs an exec hook; Execute fills the controls from its
 * four arguments, calls the hook in place of the user, and writes the answer back to the arguments
 * when the hook returns mrOk. A range of 0 to 0 stands for all pages. The test of AskPrintOptions
 * works on the program's own dialog and global options instead, and puts those globals back at its
 * end. Focus matters throughout, because the number inputs take effect as the user types or leaves
 * them.
 */
#include "TFrmPrintOptions.h"
#include "FakePrinters.h"
#include "ImageButtonKinds.h"
#include "NumEdit.h"
#include "PageSelection.h"
#include "ProgramSettings.h"
#include "TImgButton.h"
#include "TMemIniFile.h"
#include "TMyMemIniFile.h"
#include "TMyRadioButton.h"
#include "TMyRadioGroup.h"
#include "TMyUpDown.h"
#include "TZorPrinterSetup.h"
#include "TabChainWalk.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// What the dialog showed when it opened.
struct Shown
{
    // Stays empty if none of the three buttons is checked, so such a state fails the comparison.
    QString range; // the checked range button's name
    int pages = 0, from = 0, to = 0;
    int item = 0;
};

// Only reads the controls. It has to run inside the exec hook, after Execute has filled them and
// before the test's actions change them.
Shown shownOf(TFrmPrintOptions &form)
{
    Shown shown;
    for (TMyRadioButton *button : { form.RBBereichAlles, form.RBBereichNur, form.RBBereichVonBis })
        if (button->isChecked())
            shown.range = button->objectName();
    shown.pages = form.UDSeiten->Position();
    shown.from = form.UDVonSeite->Position();
    shown.to = form.UDBisSeite->Position();
    shown.item = form.RGDrucken->ItemIndex();
    return shown;
}

// Types a number into an input as the user would: focus in, text, focus out.
void typeInto(TNumEdit *edit, int value)
{
    // The focus is left in the input. Its exit runs when something else takes the focus: the next
    // typeInto, or the Drucken button in run.
    edit->setFocus();
    QTest::qWait(0);
    // With everything selected the digits replace the old number. Without this, typing 5 into an
    // input showing 1 could give 15 or 51.
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(value));
}

// One dialog for each test, shown and made the active window, because focus changes and key input
// depend on that. Several calls of run in one test share this dialog, so each Execute has to set
// up its controls afresh.
struct PrintOptionsTest : ::testing::Test
{
    TFrmPrintOptions form;
    void SetUp() override
    {
        form.show();
        QApplication::setActiveWindow(&form);
    }
    // Runs the dialog with the user's actions; OK with the Drucken button.
    bool run(int &from, int &to, bool &odd, bool &even, const std::function<void()> &actions, bool ok = true,
        Shown *shown = nullptr)
    {
        // The hook refers to this call's arguments and is valid only while run is active. That is
        // why every run installs its own before calling Execute.
        form.SetExecHook([&](TFrmPrintOptions &f) {
            // Taken before the actions, so it holds what Execute put into the controls and not
            // what the user made of it.
            if (shown)
                *shown = shownOf(f);
            actions();
            f.BtnDrucken->setFocus(); // leaving the last input runs its exit
            QTest::qWait(0);
            return ok ? mrOk : mrCancel;
        });
        // True for mrOk and false for mrCancel, as the callers expect.
        return form.Execute(from, to, odd, even);
    }
};

} // namespace

TEST_F(PrintOptionsTest, TheDialogShowsTheValuesItIsGiven)
{
    struct Case
    {
        int from, to;
        bool odd, even;
        QString range;
        int pages, shownFrom, shownTo, item;
    };
    // The range picks the button: 0-0 is everything, a start at page 1 is "the first n", and any
    // other start is from-to. So 1-5 shows 5 pages, while 3-8 selects from-to and its page count
    // follows the last page, 8. In 4-2 the end is raised to 4. The last column is the choice in
    // RGDrucken: 0 for both, 1 for odd, 2 for even pages.
    const Case cases[] = {
        { 0, 0, true, true, "RBBereichAlles", 1, 1, 1, 0 },
        { 1, 5, true, false, "RBBereichNur", 5, 1, 5, 1 },
        { 3, 8, false, true, "RBBereichVonBis", 8, 3, 8, 2 },
        { 4, 2, true, true, "RBBereichVonBis", 4, 4, 4, 0 },
    };
    for (const Case &c : cases) {
        int from = c.from, to = c.to;
        bool odd = c.odd, even = c.even;
        Shown shown;
        // Ends with mrCancel and does nothing in between, so shown holds the opening state alone.
        EXPECT_FALSE(run(
            from, to, odd, even, [] {}, false, &shown));
        EXPECT_EQ(shown.range, c.range) << c.from << "-" << c.to;
        EXPECT_EQ(shown.pages, c.pages);
        EXPECT_EQ(shown.from, c.shownFrom);
        EXPECT_EQ(shown.to, c.shownTo);
        EXPECT_EQ(shown.item, c.item);
        // Cancelled: nothing changes, but a To below From has become From.
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, std::max(c.to, c.from));
        EXPECT_EQ(odd, c.odd);
        EXPECT_EQ(even, c.even);
    }
}

TEST_F(PrintOptionsTest, TheAnswersOfTheUsersChoices)
{
    struct Case
    {
        const char *name;
        std::function<void()> actions;
        int from, to;
        bool odd, even;
    };
    // The cases run one after the other on the same dialog. Each passes 0-0 with both flags on, so
    // a choice left by the case before must not show through.
    const Case cases[] = {
        { "all pages", [&] { QTest::mouseClick(form.RBBereichAlles, Qt::LeftButton); }, 0, 0, true, true },
        { "the first five", [&] { typeInto(form.EdtSeiten, 5); }, 1, 5, true, true },
        { "only even with the first one",
            [&] {
                // Typing here also selects the "first n" range, which is why no range button is
                // clicked. With page 1 alone, "only even" would leave nothing to print, and the
                // answer has both flags on again.
                typeInto(form.EdtSeiten, 1);
                QTest::mouseClick(form.RGDrucken->Buttons(2), Qt::LeftButton);
            },
            1, 1, true, true }, // the only page, page 1, is odd
        { "only odd from 6 to 6",
            [&] {
                // The same from the other side: 6 is even, so "only odd" would select no page and
                // is dropped from the answer. The first entry already lifts the last page to 6.
                typeInto(form.EdtVonSeite, 6);
                typeInto(form.EdtBisSeite, 6);
                QTest::mouseClick(form.RGDrucken->Buttons(1), Qt::LeftButton);
            },
            6, 6, true, true },
        { "from 3 to 7",
            [&] {
                // The end goes first: 1-7, then the start makes it 3-7. Neither step crosses the
                // other input, so nothing is adjusted.
                typeInto(form.EdtBisSeite, 7);
                typeInto(form.EdtVonSeite, 3);
            },
            3, 7, true, true },
        { "a last page below the first",
            [&] {
                // The start of 5 lifts the end to 5. The end of 2 then lies below the start and
                // pulls it down, which gives 2-2: the input changed last wins.
                typeInto(form.EdtVonSeite, 5);
                typeInto(form.EdtBisSeite, 2);
            },
            2, 2, true, true },
    };
    for (const Case &c : cases) {
        int from = 0, to = 0;
        bool odd = true, even = true;
        ASSERT_TRUE(run(from, to, odd, even, c.actions)) << c.name;
        EXPECT_EQ(from, c.from) << c.name;
        EXPECT_EQ(to, c.to) << c.name;
        EXPECT_EQ(odd, c.odd) << c.name;
        EXPECT_EQ(even, c.even) << c.name;
    }
}

TEST_F(PrintOptionsTest, TheUpDownsKeepEachOtherConsistent)
{
    int from = 0, to = 0;
    bool odd = true, even = true;
    // OnChange is called by hand after each SetPosition to run the dialog's handler. A count of 4
    // gives 1-4. A start of 9 passes the end and lifts end and count to 9; an end of 7 then pulls
    // the start down to 7. The count follows the last page throughout.
    ASSERT_TRUE(run(from, to, odd, even, [&] {
        form.UDSeiten->SetPosition(4);
        form.UDSeiten->OnChange(form.UDSeiten);
        EXPECT_TRUE(form.RBBereichNur->isChecked());
        EXPECT_EQ(form.UDVonSeite->Position(), 1);
        EXPECT_EQ(form.UDBisSeite->Position(), 4);
        form.UDVonSeite->SetPosition(9);
        form.UDVonSeite->OnChange(form.UDVonSeite);
        EXPECT_TRUE(form.RBBereichVonBis->isChecked());
        EXPECT_EQ(form.UDBisSeite->Position(), 9);
        EXPECT_EQ(form.UDSeiten->Position(), 9);
        form.UDBisSeite->SetPosition(7);
        form.UDBisSeite->OnChange(form.UDBisSeite);
        EXPECT_EQ(form.UDVonSeite->Position(), 7);
        EXPECT_EQ(form.UDSeiten->Position(), 7);
    }));
    EXPECT_EQ(from, 7);
    EXPECT_EQ(to, 7);
}

TEST_F(PrintOptionsTest, DontShowAgainSwitchesTheOptionOffOnlyWhenPrinting)
{
    testsupport::TempFolder temp;
    // Puts the settings file into the temporary folder, so the option is written there and can be
    // read back below.
    ProgramIni = std::make_unique<TMyMemIniFile>(temp.file("TVX2_Main.inf"));
    ProgramOptions.PrintDialog = true;
    form.SetExecHook([](TFrmPrintOptions &f) {
        f.CBDialog->setChecked(true);
        return int(mrCancel);
    });
    // AskPrintOptions uses the program's one dialog.
    FrmPrintOptions()->SetExecHook([](TFrmPrintOptions &f) {
        f.CBDialog->setChecked(true);
        return int(mrCancel);
    });
    // The box was ticked, but the dialog was cancelled, so the tick must not reach the option.
    EXPECT_FALSE(AskPrintOptions());
    EXPECT_TRUE(ProgramOptions.PrintDialog);
    FrmPrintOptions()->SetExecHook([](TFrmPrintOptions &f) {
        f.CBDialog->setChecked(true);
        return int(mrOk);
    });
    EXPECT_TRUE(AskPrintOptions());
    EXPECT_FALSE(ProgramOptions.PrintDialog);
    // A second reader opens the file while ProgramIni is still alive, so the value must already be
    // on disk. The default of true means that a missing entry fails the test too.
    TMemIniFile written(temp.file("TVX2_Main.inf"));
    EXPECT_FALSE(written.ReadBool("Optionen", "DlgDruck", true)) << "written at once";
    // With the option off the print starts at once.
    FrmPrintOptions()->SetExecHook([](TFrmPrintOptions &) -> int { throw std::logic_error("not asked"); });
    // The hook throws if the dialog is run, so a plain true shows that nobody was asked.
    EXPECT_TRUE(AskPrintOptions());
    // These are globals that other tests in the same process would see. ProgramIni is released
    // here, while the temporary folder still exists.
    ProgramOptions.PrintDialog = true;
    ProgramIni.reset();
    FromPage = ToPage = 0;
    OddPages = EvenPages = true;
}

TEST_F(PrintOptionsTest, TheSetUpButtonRunsThePrinterSetUp)
{
    PrinterScope scope;
    int asked = 0;
    // Takes the place of the real printer dialog, which would wait for a user. It counts the calls
    // and cancels.
    TZorPrinterSetup::SetRunner([&](QPrintDialog &) {
        ++asked;
        return int(mrCancel);
    });
    int from = 0, to = 0;
    bool odd = true, even = true;
    run(
        from, to, odd, even, [&] { QTest::mouseClick(form.BtnEinrichten, Qt::LeftButton); }, false);
    EXPECT_EQ(asked, 1);
    // The runner is static and refers to the local counter, so it has to be removed before this
    // test ends.
    TZorPrinterSetup::SetRunner(nullptr);
    EXPECT_EQ(form.windowTitle(), "Druckoptionen");
    EXPECT_EQ(HelpContextOf(&form), 4200);
}

// Only the keyboard: the focus where the dialog opens it, Tab, the arrow
// keys within a choice, digits, and Space on "Drucken".
TEST_F(PrintOptionsTest, ByKeyboardTabPassesThePageInputsAndTypingChoosesTheirRange)
{
    // Sends Tab to whatever has the focus, at most 20 times, so a target outside the chain ends in
    // a failure and not in an endless loop. A failed ASSERT leaves only this lambda; the case
    // itself goes on.
    auto tabTo = [](QWidget *target) {
        for (int i = 0; i < 20 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), target);
    };
    const struct
    {
        const char *name;
        std::function<void(TFrmPrintOptions &)> keys;
        int from, to;
    } cases[] = {
        // Straight to "Drucken": every page, as shown.
        { "every page", [&](TFrmPrintOptions &f) { tabTo(f.BtnDrucken); }, 0, 0 },
        { "the first three",
            [&](TFrmPrintOptions &f) {
                tabTo(f.EdtSeiten);
                QTest::keyClicks(f.EdtSeiten, QStringLiteral("3"));
                tabTo(f.BtnDrucken);
            },
            1, 3 },
        { "pages two to four",
            [&](TFrmPrintOptions &f) {
                tabTo(f.EdtVonSeite);
                QTest::keyClicks(f.EdtVonSeite, QStringLiteral("2"));
                tabTo(f.EdtBisSeite);
                QTest::keyClicks(f.EdtBisSeite, QStringLiteral("4"));
                tabTo(f.BtnDrucken);
            },
            2, 4 },
        { "a range chosen with the arrows",
            [&](TFrmPrintOptions &f) {
                // Each Down moves both the check mark and the focus to the next button: all, first
                // n, from-to. The second key therefore goes to the new focus widget. The inputs
                // still show 1 and 1, hence the answer 1-1.
                QTest::keyClick(f.RBBereichAlles, Qt::Key_Down);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                ASSERT_TRUE(f.RBBereichVonBis->isChecked());
                tabTo(f.BtnDrucken);
            },
            1, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case, so no focus or typed number carries over. It has to be the
        // active window, as the fixture's own dialog is on screen as well.
        TFrmPrintOptions dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        int from = 0, to = 0;
        bool odd = true, even = true;
        dialog.SetExecHook([&](TFrmPrintOptions &f) {
            // The dialog opens with the focus on its first control.
            f.RBBereichAlles->setFocus(Qt::TabFocusReason);
            QTest::qWait(0);
            c.keys(f);
            // Space is pressed only if the walk really ended on the button. The hook then returns
            // the result set by the button itself, so a walk that went astray shows up as a failed
            // Execute.
            if (QApplication::focusWidget() == f.BtnDrucken)
                QTest::keyClick(f.BtnDrucken, Qt::Key_Space);
            return f.result();
        });
        ASSERT_TRUE(dialog.Execute(from, to, odd, even));
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
        EXPECT_TRUE(odd && even);
    }
}

TEST_F(PrintOptionsTest, TabAndShiftTabReachEveryControlOnceInScreenOrder)
{
    // Tab moves the focus only within the active window, so the walk must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    tabchain::checkBothWays(&form);
    // Walking changed no choice.
    EXPECT_TRUE(form.RBBereichAlles->isChecked());
}
