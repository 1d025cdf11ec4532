/*
 * Tests TNumUpDown through focus changes, typing and mouse clicks on a shown form, and TMyUpDown
 * mainly through direct calls. The tests that move the focus first show the form, then build the
 * control with its limits, enter its edit, type or press keys, and read the text, the value and
 * the focus. Error sounds are collected in the fixture's beeps, which a test compares or expects
 * to stay empty. The TMyUpDown tests hang lambdas on its events and check which values, directions
 * and buttons these receive.
 */
#include "InputFixture.h"
#include "TNumUpDown.h"
#include "TSpinBtn.h"

#include <QPushButton>

namespace {

class NumUpDownTest : public InputFixture
{
protected:
    // The form is the parent and so the owner of the control. A test that builds several in a loop
    // deletes each one itself.
    TNumUpDown *numUpDown(int min, int max)
    {
        auto *control = new TNumUpDown(form.get());
        control->move(10, 10);
        control->SetMax(max);
        control->SetMin(min);
        control->show();
        return control;
    }
    // Relies on the up button being the first TSpinBtn found below the up/down. The btNext check
    // in the click test fails if that order changes.
    static QWidget *upButton(TNumUpDown *control) { return control->UpDown()->findChildren<TSpinBtn *>()[0]; }
};

TEST_F(NumUpDownTest, EmptyFieldTakesTheMinimum)
{
    show();
    TNumUpDown *control = numUpDown(1, 10);
    control->Edit()->setText("");
    enter(control->Edit());
    EXPECT_EQ(control->Edit()->text(), "1");
    // Emptied a second time while the edit has the focus, so this time leaving has to fill in the
    // minimum, not entering.
    control->Edit()->setText("");
    leave();
    EXPECT_EQ(control->Edit()->text(), "1");
    EXPECT_EQ(control->Value(), 1);
}

// Each case types 25 into a control limited to 1..10 and then tries to leave it.
TEST_F(NumUpDownTest, OutOfRangeOnLeaving)
{
    show();
    struct Case
    {
        bool autoRange;
        bool handler;
        const char *shown;
        bool focusStays;
        std::vector<unsigned> beeps;
    };
    // With AutoRange the 25 is cut to 10 and the focus may go. Without it the 25 stays and so does
    // the focus. Both beep. The handler case ends with the handler's 7, keeps the focus and makes
    // no sound.
    const Case cases[] = {
        { true, false, "10", false, { 0x30 } },
        { false, false, "25", true, { 0x30 } },
        { false, true, "7", true, {} },
    };
    for (const Case &c : cases) {
        beeps.clear();
        TNumUpDown *control = numUpDown(1, 10);
        control->AutoRange = c.autoRange;
        control->SoundOnError = TSoundType::sndWarning;
        if (c.handler)
            control->OnRangeError = [](QObject *, int &value, bool &accept) {
                EXPECT_EQ(value, 25);
                value = 7;
                // The refusal alone holds the focus here: 7 would be within 1..10.
                accept = false;
            };
        enter(control->Edit());
        typeText(control->Edit(), "25");
        leave();
        EXPECT_EQ(control->Edit()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(control->Edit()->hasFocus(), c.focusStays);
        EXPECT_EQ(beeps, c.beeps);
        // All cases place their control at the same spot, so the old one must go before the next
        // is built.
        delete control;
    }
}

// Same input as in the test above, 25 with a maximum of 10, but the focus goes to the button named
// as CancelButton. The user must be able to give up without first correcting the value.
TEST_F(NumUpDownTest, LeavingTowardsTheCancelButtonDoesNotCheck)
{
    show();
    TNumUpDown *control = numUpDown(1, 10);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), form.get());
    cancel->move(150, 10);
    cancel->show();
    control->CancelButton = cancel;
    control->SoundOnError = TSoundType::sndWarning;
    enter(control->Edit());
    typeText(control->Edit(), "25");
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(beeps.empty());
    EXPECT_TRUE(cancel->hasFocus());
}

TEST_F(NumUpDownTest, EscapeAndPageKeys)
{
    show();
    TNumUpDown *control = numUpDown(0, 50);
    // SetValue also sets the committed value, and Escape has to come back to this 20.
    control->SetValue(20);
    enter(control->Edit());
    QTest::keyClick(control->Edit(), Qt::Key_PageUp);
    EXPECT_EQ(control->Edit()->text(), "50");
    QTest::keyClick(control->Edit(), Qt::Key_PageDown);
    EXPECT_EQ(control->Edit()->text(), "0");
    QTest::keyClick(control->Edit(), Qt::Key_Up);
    QTest::keyClick(control->Edit(), Qt::Key_Up);
    // Two steps up from the 0 that Page Down left. Stepping and typing change the shown value
    // only; none of it is committed before Escape.
    EXPECT_EQ(control->Value(), 2);
    typeText(control->Edit(), "33");
    QTest::keyClick(control->Edit(), Qt::Key_Escape);
    EXPECT_EQ(control->Edit()->text(), "20");
    EXPECT_EQ(control->CommittedValue(), 20);
}

// A click leaves the text grouped, as 12.346, and marks the click as pending. The next key takes
// the grouping out, giving 12346, and clears the mark.
TEST_F(NumUpDownTest, AfterAClickTypingStartsFromPlainDigits)
{
    show();
    TNumUpDown *control = numUpDown(0, 100000);
    control->SetValue(12345);
    EXPECT_EQ(control->Edit()->text(), "12.345");
    int clicks = 0;
    control->OnBtnClick = [&](QObject *, TUDBtnType button) {
        ++clicks;
        EXPECT_EQ(button, TUDBtnType::btNext);
    };
    QWidget *up = upButton(control);
    QTest::mouseClick(up, Qt::LeftButton, {}, up->rect().center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(control->Edit()->text(), "12.346");
    EXPECT_TRUE(control->BtnClickPending());
    EXPECT_TRUE(control->Edit()->hasFocus());
    // End inserts nothing by itself, so the change of text comes from the control alone.
    QTest::keyClick(control->Edit(), Qt::Key_End);
    EXPECT_EQ(control->Edit()->text(), "12346");
    EXPECT_FALSE(control->BtnClickPending());
}

TEST_F(NumUpDownTest, ChangingExTellsTheDirection)
{
    TMyUpDown upDown;
    upDown.SetMax(10);
    std::vector<std::pair<int, TUpDownDirection>> asked;
    upDown.OnChangingEx = [&](QObject *, bool &, int value, TUpDownDirection direction) {
        asked.emplace_back(value, direction);
    };
    // SetPosition is asked about too and fills asked[0], which is why the steps are checked from
    // index 1.
    upDown.SetPosition(9);
    upDown.Step(+1);
    upDown.Step(+1);
    upDown.Step(-1);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[1], std::make_pair(10, TUpDownDirection::updUp));
    // The handler gets the value the step would reach, 11, even though it is above the maximum of
    // 10. The position stays at 10, so the following step down asks for 9.
    EXPECT_EQ(asked[2], std::make_pair(11, TUpDownDirection::updNone)) << "a step that ends above Max";
    EXPECT_EQ(asked[3], std::make_pair(9, TUpDownDirection::updDown));
    EXPECT_EQ(upDown.Position(), 9);
}

TEST_F(NumUpDownTest, ARefusedChangeKeepsThePosition)
{
    TMyUpDown upDown;
    bool firstAsked = false;
    upDown.OnChanging = [&](QObject *, bool &allow) {
        firstAsked = true;
        allow = false;
    };
    bool secondAsked = false;
    upDown.OnChangingEx = [&](QObject *, bool &allow, int, TUpDownDirection) {
        secondAsked = true;
        // The refusal from OnChanging is already in allow when OnChangingEx is called, so the
        // second handler sees the first one's answer.
        EXPECT_FALSE(allow);
    };
    upDown.Step(+1);
    EXPECT_TRUE(firstAsked && secondAsked) << "both are asked";
    EXPECT_EQ(upDown.Position(), 0);
}

TEST_F(NumUpDownTest, WrapAndClickDirection)
{
    TMyUpDown upDown;
    upDown.SetMax(3);
    upDown.SetWrap(true);
    std::vector<TUDBtnType> clicks;
    upDown.OnClick = [&](QObject *, TUDBtnType button) { clicks.push_back(button); };
    upDown.SetPosition(3);
    upDown.Step(+1);
    EXPECT_EQ(upDown.Position(), 0);
    // The step was +1, yet the click counts as btPrev, because wrapping takes the position down
    // from 3 to 0. The single entry also shows that SetPosition reports no click.
    EXPECT_EQ(clicks, std::vector<TUDBtnType> { TUDBtnType::btPrev });
}

TEST_F(NumUpDownTest, OrientationSwapsTheSize)
{
    TMyUpDown upDown;
    upDown.resize(17, 30);
    upDown.SetOrientation(TUDOrientation::udHorizontal);
    EXPECT_EQ(upDown.size(), QSize(30, 17));
}

TEST_F(NumUpDownTest, OneEditOneUpDown)
{
    auto *edit = new TNumEdit(form.get());
    edit->setObjectName(QStringLiteral("EdtSeiten"));
    auto *first = new TMyUpDown(form.get());
    first->setObjectName(QStringLiteral("UDSeiten"));
    first->SetAssociate(edit);
    auto *second = new TMyUpDown(form.get());
    // The edit already belongs to the first up/down, so the second is turned away with an
    // exception instead of taking it over.
    EXPECT_THROW(second->SetAssociate(edit), EUpDownAssociateError);
}

} // namespace
