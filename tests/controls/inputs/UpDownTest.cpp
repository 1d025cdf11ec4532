/*
 * Tests TUpDownInt and TUpDownFloat, mostly tied to an edit, and the TSpinBtn buttons they are
 * made of. Steps come in by direct call, arrow key or mouse button; each test then compares the
 * position, the text of the edit and the events. Several tests depend on the order of events:
 * every step reports its value, while OnAfterChanging waits until the key or button is released.
 * Held keys and buttons are played by hand, without waiting for real repeats.
 */
#include "InputFixture.h"
#include "NumEdit.h"
#include "TSpinBtn.h"
#include "TUpDownFloat.h"
#include "TUpDownInt.h"

#include <QKeyEvent>
#include <QTimer>

#include <cmath>

namespace {

class UpDownTest : public InputFixture
{
protected:
    TNumEdit *numEdit(int min = 0, int max = 100)
    {
        auto *edit = new TNumEdit(form.get());
        // The name matters: the message of the refused association quotes it.
        edit->setObjectName(QStringLiteral("EdtZahl"));
        edit->SetMinValue(min);
        edit->SetMaxValue(max);
        edit->setGeometry(10, 10, 60, 22);
        edit->show();
        return edit;
    }
    // The up/down is tied to the edit but not shown; a test that clicks its buttons has to show
    // it.
    TUpDownInt *intUpDown(QLineEdit *edit, int min = 0, int max = 100)
    {
        auto *upDown = new TUpDownInt(form.get());
        upDown->setObjectName(QStringLiteral("UpDown1"));
        upDown->SetMin(min);
        upDown->SetMax(max);
        upDown->SetAssociate(edit);
        return upDown;
    }
    // QTest::keyClick cannot mark a key as auto-repeated, so the event is built here. sendEvent
    // delivers it at once, and the result can be read on the next line.
    static void keyWithRepeat(QWidget *target, QEvent::Type type, int key, bool autoRepeat)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }
};

struct IntStepCase
{
    int increment;
    Qt::KeyboardModifiers modifiers;
    bool up;
    bool wrap;
    int start;
    int expected;
};

TEST_F(UpDownTest, IntegerStepsAndLimits)
{
    // Shift takes ten times the increment: 20 + 50 = 70. Ctrl takes a tenth in whole numbers: 25 /
    // 10 = 2, so 50 becomes 52. For an increment of 5 that would be 0, and the full step is used:
    // 55. Without wrap the limits hold, as in 30 - 100, which ends at 0; with wrap 100 goes on to
    // 0 and 0 to 100.
    const IntStepCase cases[] = {
        { 5, Qt::NoModifier, true, false, 50, 55 },
        { 5, Qt::ShiftModifier, true, false, 20, 70 },
        { 5, Qt::ControlModifier, true, false, 50, 55 },
        { 25, Qt::ControlModifier, true, false, 50, 52 },
        { 1, Qt::NoModifier, true, false, 100, 100 },
        { 1, Qt::NoModifier, true, true, 100, 0 },
        { 1, Qt::NoModifier, false, true, 0, 100 },
        { 10, Qt::ShiftModifier, false, false, 30, 0 },
    };
    for (const IntStepCase &c : cases) {
        TNumEdit *edit = numEdit();
        TUpDownInt *upDown = intUpDown(edit);
        upDown->SetIncrement(c.increment);
        upDown->SetWrap(c.wrap);
        upDown->SetPosition(c.start);
        if (c.up)
            upDown->StepUp(c.modifiers);
        else
            upDown->StepDown(c.modifiers);
        EXPECT_EQ(upDown->Position(), c.expected) << "increment " << c.increment << " from " << c.start;
        EXPECT_EQ(edit->text(), QString::number(c.expected));
        // The up/down goes before the edit it is tied to. Both must go, since the next case builds
        // a new pair at the same place.
        delete upDown;
        delete edit;
    }
}

// A limit that would cross the other one is not taken as given but set one beside it.
TEST_F(UpDownTest, LimitsThatCrossEachOther)
{
    TUpDownInt upDown;
    upDown.SetMin(10);
    upDown.SetMax(5);
    // 5 lies below the minimum of 10, so the maximum becomes 10 + 1.
    EXPECT_EQ(upDown.Max(), 11);
    upDown.SetMin(50);
    // 50 lies above the maximum of 11, so the minimum becomes 11 - 1.
    EXPECT_EQ(upDown.Min(), 10);
    TUpDownFloat floatUpDown;
    floatUpDown.SetMax(-3.0);
    // The same rule with the starting minimum of 0: the maximum becomes 1, and a minimum of 7 then
    // falls back to 0.
    EXPECT_DOUBLE_EQ(floatUpDown.Max(), 1.0);
    floatUpDown.SetMin(7.0);
    EXPECT_DOUBLE_EQ(floatUpDown.Min(), 0.0);
}

TEST_F(UpDownTest, SecondUpDownForOneEditIsRefused)
{
    TNumEdit *edit = numEdit();
    intUpDown(edit);
    auto *second = new TUpDownInt(form.get());
    second->setObjectName(QStringLiteral("UpDown2"));
    // Caught by hand rather than with EXPECT_THROW, because the text is checked too. It is put
    // together from the names of the edit and of the up/down that already has it.
    try {
        second->SetAssociate(edit);
        FAIL() << "no exception";
    } catch (const EUpDownAssociateError &error) {
        EXPECT_EQ(error.message(), "EdtZahl ist bereits mit UpDown1 verknüpft");
    }
    // After the refusal the second up/down is tied to nothing.
    EXPECT_EQ(second->Associate(), nullptr);
}

TEST_F(UpDownTest, FloatCtrlStepDependsOnPrecision)
{
    struct Case
    {
        int precision;
        double increment;
        double step;
    };
    // For precisions 0 to 3 Ctrl takes a tenth of the increment if that is at least one unit of
    // the last decimal place. With precision 2, 0.25 gives 0.025, which is above 0.01; 0.05 would
    // give 0.005, so the full step stays. With precision 4 the full step of 1.0 is expected.
    const Case cases[] = {
        { 2, 0.25, 0.025 },
        { 2, 0.05, 0.05 },
        { 0, 10.0, 1.0 },
        { 0, 5.0, 5.0 },
        { 1, 1.0, 0.1 },
        { 3, 0.01, 0.001 },
        { 4, 1.0, 1.0 },
    };
    for (const Case &c : cases) {
        TUpDownFloat upDown;
        upDown.SetPrecision(c.precision);
        upDown.SetIncrement(c.increment);
        EXPECT_DOUBLE_EQ(upDown.StepSize(Qt::ControlModifier), c.step) << c.precision << " " << c.increment;
        EXPECT_DOUBLE_EQ(upDown.StepSize(Qt::ShiftModifier), 10 * c.increment);
    }
}

// Adding 0.025 again and again would pile up rounding errors. Each position is therefore compared
// with k * 0.025, and the ends with exactly 1.0 and 0.0.
TEST_F(UpDownTest, RepeatedCtrlStepsLandOnExactMultiples)
{
    show();
    auto *edit = new TFloatEdit(form.get());
    edit->setGeometry(10, 10, 60, 22);
    edit->show();
    auto *upDown = new TUpDownFloat(form.get());
    upDown->SetMax(5.0);
    upDown->SetIncrement(0.25);
    upDown->SetAssociate(edit);
    enter(edit);
    for (int k = 1; k <= 40; ++k) {
        QTest::keyClick(edit, Qt::Key_Up, Qt::ControlModifier);
        ASSERT_DOUBLE_EQ(upDown->Position(), k * 0.025) << "step " << k;
    }
    EXPECT_EQ(upDown->Position(), 1.0);
    // The text has only two decimals, so a position such as 0.025 must be kept beside it and
    // cannot be read back from it.
    EXPECT_EQ(edit->text(), "1,00");
    for (int k = 0; k < 40; ++k)
        QTest::keyClick(edit, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(upDown->Position(), 0.0);
}

TEST_F(UpDownTest, TypedValueIsTakenOverWhenTheFocusLeaves)
{
    show();
    TNumEdit *edit = numEdit();
    TUpDownInt *upDown = intUpDown(edit);
    upDown->SetPosition(50);
    // Handlers are set after SetPosition(50), so the list holds only what typing and leaving
    // cause.
    QStringList events;
    upDown->OnChangeText = [&](QObject *) { events << "text"; };
    upDown->OnChangeValue = [&](QObject *) { events << "value"; };
    upDown->OnAfterChanging = [&](QObject *) { events << "after"; };
    enter(edit);
    typeText(edit, "250");
    leave();
    EXPECT_EQ(upDown->Position(), 100);
    EXPECT_EQ(edit->text(), "100");
    // How many text events there are is left open. All but the last two must be text events, and
    // those two are the value and then the end of the change.
    EXPECT_EQ(events.filter("text").size(), events.size() - 2);
    EXPECT_EQ(events.mid(events.size() - 2), QStringList({ "value", "after" }));
}

// The edit's own handler refuses 250 and keeps the focus, yet the up/down has already taken the
// value, cut to its maximum of 100.
TEST_F(UpDownTest, WithTheEditsRangeCheckTheEditDecidesFirst)
{
    show();
    TNumEdit *edit = numEdit(0, 100);
    edit->SetCheckRange(true);
    bool accept = false;
    edit->OnRangeError = [&](QObject *, int &, bool &ok) { ok = accept; };
    TUpDownInt *upDown = intUpDown(edit);
    upDown->SetPosition(50);
    enter(edit);
    typeText(edit, "250");
    leave();
    EXPECT_TRUE(edit->hasFocus()) << "the refused value keeps the focus";
    EXPECT_EQ(upDown->Position(), 100);
}

TEST_F(UpDownTest, HeldArrowKeyReportsEveryStepAndOneAfterChanging)
{
    show();
    TNumEdit *edit = numEdit();
    TUpDownInt *upDown = intUpDown(edit);
    upDown->SetPosition(10);
    int values = 0;
    int after = 0;
    upDown->OnChangeValue = [&](QObject *) { ++values; };
    upDown->OnAfterChanging = [&](QObject *) { ++after; };
    enter(edit);
    // One real press and two repeats make three steps, from 10 to 13. The button is drawn pressed
    // for as long as the key is down.
    keyWithRepeat(edit, QEvent::KeyPress, Qt::Key_Up, false);
    EXPECT_EQ(upDown->UpButton()->State(), TSpinBtn::StatePressed);
    keyWithRepeat(edit, QEvent::KeyPress, Qt::Key_Up, true);
    keyWithRepeat(edit, QEvent::KeyPress, Qt::Key_Up, true);
    // Nothing is reported as finished before the key is released, however many steps were made.
    EXPECT_EQ(after, 0);
    keyWithRepeat(edit, QEvent::KeyRelease, Qt::Key_Up, false);
    EXPECT_EQ(upDown->Position(), 13);
    EXPECT_EQ(values, 3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(upDown->UpButton()->State(), TSpinBtn::StateNormal);
    QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
    // Shift makes ten steps of one: 13 - 10 = 3. The click includes the release, so it adds one
    // more report.
    EXPECT_EQ(upDown->Position(), 3);
    EXPECT_EQ(after, 2);
}

TEST_F(UpDownTest, HeldSpinButtonRepeatsUntilRelease)
{
    show();
    TNumEdit *edit = numEdit();
    TUpDownInt *upDown = intUpDown(edit);
    upDown->show();
    int after = 0;
    std::vector<TUDBtnType> clicks;
    upDown->OnAfterChanging = [&](QObject *) { ++after; };
    upDown->OnClick = [&](QObject *, TUDBtnType button) { clicks.push_back(button); };
    TSpinBtn *up = upDown->UpButton();
    QTest::mousePress(up, Qt::LeftButton, {}, up->rect().center());
    EXPECT_EQ(upDown->Position(), 1) << "one step at once";
    // Asserted, because the next lines use the pointer. The timer is reached through the class,
    // not through one button.
    ASSERT_NE(TSpinBtn::SpinRepeatTimer(), nullptr);
    EXPECT_TRUE(TSpinBtn::SpinRepeatTimer()->isActive());
    EXPECT_EQ(TSpinBtn::SpinRepeatTimer()->interval(), 400);
    // The tick is called directly instead of waiting for the timer. The first wait is 400 ms, so
    // that a short click makes one step; after that the pace is 100 ms.
    TSpinBtn::RepeatTick();
    EXPECT_EQ(TSpinBtn::SpinRepeatTimer()->interval(), 100);
    TSpinBtn::RepeatTick();
    EXPECT_EQ(upDown->Position(), 3);
    EXPECT_EQ(after, 0) << "no report while held";
    QTest::mouseRelease(up, Qt::LeftButton, {}, up->rect().center());
    EXPECT_FALSE(TSpinBtn::SpinRepeatTimer()->isActive());
    // A tick that arrives late, after the release, must change nothing.
    TSpinBtn::RepeatTick();
    EXPECT_EQ(upDown->Position(), 3) << "no step after release";
    EXPECT_EQ(after, 1);
    // Every step of the held button counts as a click of its own: one for the press and two for
    // the ticks.
    EXPECT_EQ(clicks, std::vector<TUDBtnType>(3, TUDBtnType::btNext));
    EXPECT_TRUE(edit->hasFocus()) << "a click gives the edit the focus";

    // A click back to the value of the previous press is still reported.
    TSpinBtn *down = upDown->DownButton();
    upDown->SetPosition(1);
    QTest::mouseClick(up, Qt::LeftButton, {}, up->rect().center());
    QTest::mouseClick(down, Qt::LeftButton, {}, down->rect().center());
    EXPECT_EQ(upDown->Position(), 1);
    // One report from the held button and one from each of the two clicks; SetPosition adds none.
    EXPECT_EQ(after, 3);
    EXPECT_EQ(clicks.back(), TUDBtnType::btPrev);
}

TEST_F(UpDownTest, BeforeChangingCanRefuseAStep)
{
    TNumEdit *edit = numEdit();
    TUpDownInt *upDown = intUpDown(edit);
    upDown->SetPosition(5);
    // The handler gets the value the step would reach and allows even ones only: 5 to 6 passes, 6
    // to 7 is refused.
    upDown->OnBeforeChanging = [](QObject *, bool &allow, int value) { allow = value % 2 == 0; };
    upDown->StepUp(Qt::NoModifier);
    EXPECT_EQ(upDown->Position(), 6);
    upDown->StepUp(Qt::NoModifier);
    EXPECT_EQ(upDown->Position(), 6);
}

TEST_F(UpDownTest, ButtonsHalveTheHeight)
{
    TUpDownInt upDown;
    // Shown first, because Qt delivers resize events to a hidden widget only once it is shown.
    upDown.show();
    upDown.resize(13, 20);
    // Each button is (height - 1) / 2 high and the lower one is aligned to the bottom. Height 20
    // gives 9 each with two free rows between them, height 21 gives 10 each with one.
    EXPECT_EQ(upDown.UpButton()->geometry(), QRect(0, 0, 13, 9));
    EXPECT_EQ(upDown.DownButton()->geometry(), QRect(0, 11, 13, 9));
    upDown.resize(13, 21);
    EXPECT_EQ(upDown.UpButton()->geometry(), QRect(0, 0, 13, 10));
    EXPECT_EQ(upDown.DownButton()->geometry(), QRect(0, 11, 13, 10));
}

} // namespace

namespace {

// Disabling a button while it is held must end the press: the pressed state goes and further ticks
// do not click.
TEST_F(UpDownTest, SpinButtonStates)
{
    show();
    auto *button = new TSpinBtn(form.get(), TSpinBtn::KindLeft);
    EXPECT_EQ(button->size(), QSize(11, 22));
    button->show();
    int clicks = 0;
    button->OnClick = [&](QObject *) { ++clicks; };
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->State(), TSpinBtn::StatePressed);
    EXPECT_TRUE(button->Pressed());
    button->setEnabled(false);
    EXPECT_EQ(button->State(), TSpinBtn::StateDisabled);
    EXPECT_FALSE(button->Pressed());
    TSpinBtn::RepeatTick();
    // The one click comes from the press itself.
    EXPECT_EQ(clicks, 1) << "a disabled button does not repeat";
    // The release arrives while the button is disabled. Enabled again, it must be back to normal
    // and not still pressed.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    button->setEnabled(true);
    EXPECT_EQ(button->State(), TSpinBtn::StateNormal);
    EXPECT_EQ(TSpinBtn(nullptr, TSpinBtn::KindUp).size(), QSize(14, 11));
}

} // namespace
