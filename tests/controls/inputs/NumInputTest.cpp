/*
 * Tests TIntInput and TFloatInput, which join an inner edit, spin buttons and a bar showing where
 * the value lies between Min and Max. The value can be changed by typing, spinning, keys or
 * dragging on the bar, and the tests check that each way ends in the same value and text. Typed
 * input is checked when the inner edit loses the focus, which is why many tests type and then move
 * to another widget. Counters in the callbacks show how often a change is reported.
 */
#include "Colors.h"
#include "InputFixture.h"
#include "TFloatInput.h"
#include "TIntInput.h"
#include "TSpinBtn.h"

#include <QPushButton>

namespace {

class NumInputTest : public InputFixture
{
protected:
    // Builds an input on the form and shows it, which is needed because the tests show the form
    // first. The form owns it, but a loop may delete it earlier to make room for the next case.
    TIntInput *intInput(int min, int max)
    {
        auto *input = new TIntInput(form.get());
        input->setGeometry(10, 10, 120, 22);
        input->SetMax(max);
        input->SetMin(min);
        input->show();
        return input;
    }
    TFloatInput *floatInput(double min, double max)
    {
        auto *input = new TFloatInput(form.get());
        input->setGeometry(10, 40, 120, 22);
        input->SetMax(max);
        input->SetMin(min);
        input->show();
        return input;
    }
    // A point at the bar's mid height. The x may lie outside the bar, as in the drag to -40.
    static QPoint barPoint(TCustomInput *input, int x) { return QPoint(x, input->BarRect().center().y()); }
};

TEST_F(NumInputTest, BarShowsWhereTheValueLies)
{
    show();
    TIntInput *input = intInput(0, 99);
    input->SetValue(33);
    EXPECT_EQ(input->GetPercent(), 33);
    const QRect bar = input->BarRect();
    ASSERT_FALSE(bar.isEmpty());
    const QImage image = input->grab().toImage();
    // The filled part is 33 percent of the width. One sample lies in its middle and has the blend
    // of both bar colours at 33 percent; the other lies just past its end and has the plain button
    // face.
    const int filled = 33 * bar.width() / 100;
    EXPECT_EQ(image.pixelColor(bar.x() + filled / 2, bar.center().y()),
        ColorToQColor(BlendColors(input->SBColorMin(), input->SBColorMax(), 33)));
    EXPECT_EQ(image.pixelColor(bar.x() + filled + 2, bar.center().y()), ColorToQColor(clBtnFace));

    struct Case
    {
        int min, max, value, percent;
    };
    // The percentage is cut off, not rounded: 2 of 3 is 66. Equal limits give 0 instead of a
    // division by zero, and with -50 to 50 the value 0 lies at 50.
    const Case cases[] = {
        { 0, 100, 100, 100 },
        { 10, 10, 10, 0 },
        { 0, 3, 2, 66 },
        { -50, 50, 0, 50 },
    };
    for (const Case &c : cases) {
        // Hides the fixture's second edit of the same name inside this loop.
        TIntInput *other = intInput(c.min, c.max);
        other->SetValue(c.value);
        EXPECT_EQ(other->GetPercent(), c.percent) << c.min << ".." << c.max << " " << c.value;
        other->grab(); // an empty range paints without fault
        delete other;
    }
}

// Rounding halves up would turn 0.5 into 1. Rounding to the even neighbour gives 0 for 0.5 and 2
// for 1.5.
TEST_F(NumInputTest, FloatPercentRoundsHalvesToEven)
{
    show();
    TFloatInput *input = floatInput(0.0, 200.0);
    input->SetValue(1.0); // 0.5 %
    EXPECT_EQ(input->GetPercent(), 0);
    input->SetValue(3.0); // 1.5 %
    EXPECT_EQ(input->GetPercent(), 2);
}

TEST_F(NumInputTest, ClickingAndDraggingTheBar)
{
    show();
    TIntInput *input = intInput(0, 50);
    int after = 0;
    input->OnAfterChanging = [&](QObject *) { ++after; };
    const QRect bar = input->BarRect();
    QTest::mouseClick(input, Qt::LeftButton, {}, barPoint(input, bar.right()));
    EXPECT_EQ(input->Value(), 50);
    EXPECT_EQ(after, 1);
    QTest::mousePress(input, Qt::LeftButton, {}, barPoint(input, bar.center().x()));
    EXPECT_TRUE(input->Dragging());
    // Built by hand so that the move carries the left button as held down, which makes it part of
    // the drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(barPoint(input, -40)),
        input->mapToGlobal(QPointF(barPoint(input, -40))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(input, &move);
    EXPECT_EQ(input->Value(), 0) << "dragging past the start stops at Min";
    QTest::mouseRelease(input, Qt::LeftButton, {}, barPoint(input, -40));
    EXPECT_FALSE(input->Dragging());
    EXPECT_TRUE(input->Edit()->hasFocus());
}

TEST_F(NumInputTest, OutOfRangeOnLeaving)
{
    show();
    struct Case
    {
        bool autoRange;
        bool handler;
        const char *shown;
        bool focusStays;
    };
    // AutoRange clamps 150 to 100 and lets the focus go. Otherwise the text stays as typed and the
    // focus returns, with or without a handler, which is only told and has no say.
    const Case cases[] = {
        { false, true, "150", true },
        { true, false, "100", false },
        { false, false, "150", true },
    };
    for (const Case &c : cases) {
        TIntInput *input = intInput(0, 100);
        input->AutoRange = c.autoRange;
        QStringList reported;
        if (c.handler)
            input->OnRangeError
                = [&](QObject *, const QString &min, const QString &max, const QString &value) {
                      reported = QStringList { min, max, value };
                  };
        int values = 0;
        // Counts accepted values: none while the input is refused, one once it has been clamped.
        input->OnChangeValue = [&](QObject *) { ++values; };
        enter(input->Edit());
        typeText(input->Edit(), "150");
        leave();
        EXPECT_EQ(input->Text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(input->Edit()->hasFocus(), c.focusStays);
        if (c.focusStays) {
            EXPECT_EQ(input->Edit()->selectedText(), "150") << "the refused text is selected";
        }
        if (c.handler) {
            EXPECT_EQ(reported, QStringList({ "0", "100", "150" }));
        }
        EXPECT_EQ(values, c.focusStays ? 0 : 1);
        delete input;
    }
}

TEST_F(NumInputTest, FloatRangeErrorTextsInTheDisplayPattern)
{
    show();
    TFloatInput *input = floatInput(1.0, 5.0);
    QStringList reported;
    input->OnRangeError = [&](QObject *, const QString &min, const QString &max, const QString &value) {
        reported = QStringList { min, max, value };
    };
    enter(input->Edit());
    typeText(input->Edit(), "7,5");
    leave();
    // The limits and the value reach the handler as texts with two decimals, so the typed "7,5"
    // arrives as "7,50".
    EXPECT_EQ(reported, QStringList({ "1,00", "5,00", "7,50" }));
    EXPECT_TRUE(input->Edit()->hasFocus());
}

// Esc goes back to the value before the whole run of spin clicks: two clicks lead from 40 to 42,
// and one Esc returns to 40, not 41. PageUp and PageDown jump to the limits.
TEST_F(NumInputTest, EscapeAfterASpinAndPageUp)
{
    show();
    TIntInput *input = intInput(0, 100);
    input->SetValue(40);
    enter(input->Edit());
    TSpinBtn *up = input->UpDown()->UpButton();
    QTest::mouseClick(up, Qt::LeftButton, {}, up->rect().center());
    QTest::mouseClick(up, Qt::LeftButton, {}, up->rect().center());
    EXPECT_EQ(input->Value(), 42);
    EXPECT_TRUE(input->BtnClickPending());
    QTest::keyClick(input->Edit(), Qt::Key_Escape);
    EXPECT_EQ(input->Value(), 40);
    int after = 0;
    // Set after the clicks and Esc, so the count of one belongs to PageUp alone.
    input->OnAfterChanging = [&](QObject *) { ++after; };
    QTest::keyClick(input->Edit(), Qt::Key_PageUp);
    EXPECT_EQ(input->Value(), 100);
    EXPECT_EQ(after, 1);
    QTest::keyClick(input->Edit(), Qt::Key_PageDown);
    EXPECT_EQ(input->Value(), 0);
    EXPECT_TRUE(input->BtnClickPending()) << "Esc and the page keys keep it";
    QTest::keyClick(input->Edit(), Qt::Key_Home);
    EXPECT_FALSE(input->BtnClickPending());
}

TEST_F(NumInputTest, EnterCommitsTheTypedValue)
{
    show();
    TIntInput *input = intInput(0, 100);
    input->SetValue(10);
    int values = 0;
    input->OnChangeValue = [&](QObject *) { ++values; };
    enter(input->Edit());
    typeText(input->Edit(), "64");
    QTest::keyClick(input->Edit(), Qt::Key_Return);
    EXPECT_EQ(values, 1);
    EXPECT_EQ(input->CommittedValue, 64);
    // After Return the committed value is 64, so Esc now returns to 64 and no longer to the 10 set
    // at the start.
    QTest::keyClick(input->Edit(), Qt::Key_Escape);
    EXPECT_EQ(input->Value(), 64);
}

TEST_F(NumInputTest, LeavingTowardsCancelDoesNotValidate)
{
    show();
    TIntInput *input = intInput(0, 100);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), form.get());
    cancel->move(150, 100);
    cancel->show();
    // Tells the input which button may take the focus without a range check. With the check, 150
    // would pull the focus back and the dialog could not be cancelled before the number was
    // corrected.
    input->CancelButton = cancel;
    int reports = 0;
    input->OnRangeError = [&](QObject *, const QString &, const QString &, const QString &) { ++reports; };
    enter(input->Edit());
    typeText(input->Edit(), "150");
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(cancel->hasFocus());
}

TEST_F(NumInputTest, BlankValueStaysBlank)
{
    show();
    TIntInput *input = intInput(1, 10);
    input->SetBlankAllowed(true);
    input->SetBlankIsMaxInt(true);
    // INT_MAX lies far above the maximum of 10 but stands for blank here, so it must not be
    // clamped. Entering and leaving must not turn the empty text into a number either.
    input->SetValue(INT_MAX);
    EXPECT_EQ(input->Text(), "");
    EXPECT_EQ(input->Value(), INT_MAX);
    const QImage image = input->grab().toImage();
    const QRect bar = input->BarRect();
    EXPECT_EQ(image.pixelColor(bar.x() + 1, bar.center().y()), ColorToQColor(clBtnFace)) << "an empty bar";
    enter(input->Edit());
    EXPECT_EQ(input->Text(), "");
    leave();
    EXPECT_EQ(input->Text(), "");
}

TEST_F(NumInputTest, FloatStepsOfAQuarter)
{
    show();
    TFloatInput *input = floatInput(1.0, 5.0);
    input->SetIncrement(0.25);
    input->SetValue(2.0);
    EXPECT_EQ(input->Text(), "2,00");
    enter(input->Edit());
    QTest::keyClick(input->Edit(), Qt::Key_Up);
    EXPECT_EQ(input->Text(), "2,25");
    // Shift takes ten steps at once: 2.25 plus 10 times 0.25 is 4.75. The next step reaches 5.00,
    // and one more stays at that maximum.
    QTest::keyClick(input->Edit(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(input->Text(), "4,75");
    QTest::keyClick(input->Edit(), Qt::Key_Up);
    QTest::keyClick(input->Edit(), Qt::Key_Up);
    EXPECT_EQ(input->Text(), "5,00");
    input->SetText("abc");
    EXPECT_EQ(input->Text(), "");
    input->SetText("3,5");
    EXPECT_DOUBLE_EQ(input->Value(), 3.5);
}

TEST_F(NumInputTest, IntegerTextIsReadUpToTheFirstNonDigit)
{
    TIntInput input;
    struct Case
    {
        const char *text;
        const char *shown;
    };
    // Digits count up to the first other character, so a text that begins with a letter is shown
    // as empty. "-5" ends as 0 in an input whose limits are left at their defaults.
    const Case cases[] = { { "42abc", "42" }, { "x42", "" }, { "  ", "" }, { "-5", "0" } };
    for (const Case &c : cases) {
        // Gives each case an earlier value, so a text that was merely ignored would show up as 7.
        input.SetValue(7);
        input.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(input.Text(), QString::fromUtf8(c.shown)) << c.text;
    }
}

} // namespace
