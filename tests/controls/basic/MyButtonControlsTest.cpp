// Check boxes, radio buttons and radio groups of the control library.
#include "InputEvents.h"
#include "QStringPrinter.h"
#include "TMultilineCheckBox.h"
#include "TMultilineRadioButton.h"
#include "TMyCheckBox.h"
#include "TMyRadioButton.h"
#include "TMyRadioGroup.h"

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace inputevents;

namespace {

// A shown window holding the control under test, so that clicks land.
struct Window
{
    // The layout belongs to the form and is reached later through form.layout(). The form stays
    // hidden until the first control is added.
    Window()
    {
        form.setObjectName(QStringLiteral("FrmTest"));
        new QVBoxLayout(&form);
        form.resize(300, 200);
    }
    // The layout makes the form the control's parent, so a control made with new is deleted
    // together with the Window. Showing the form lets the layout set the control's size, which is
    // why the resize comes afterwards. The pointer keeps its own type, so callers can set handlers
    // without a cast.
    template<class T> T *add(T *control)
    {
        form.layout()->addWidget(control);
        form.show();
        control->resize(200, 30);
        return control;
    }
    QWidget form;
};

// Qt hides a tool tip only after a moment; wait for it so that each
// question starts without one.
void waitForNoToolTip()
{
    QToolTip::hideText();
    QElapsedTimer timer;
    timer.start();
    // Handles events in slices of up to 20 ms until the tip is gone. The limit of two seconds
    // keeps a tip that stays from hanging the test.
    while (QToolTip::isVisible() && timer.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Where a click lands on a box: on its indicator.
QPoint indicator(QWidget *box)
{
    // For a box 30 pixels high this gives the point (5, 15).
    return QPoint(5, box->height() / 2);
}

// Returns the text of the tip that the control shows when asked, or an empty string if it shows
// none. The event is sent directly, without waiting for the mouse to rest. An old tip has to be
// gone first, or its text would be taken for the answer.
QString askHint(QWidget *control)
{
    waitForNoToolTip();
    const QPoint pos = control->rect().center();
    QHelpEvent event(QEvent::ToolTip, pos, control->mapToGlobal(pos));
    QApplication::sendEvent(control, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

TEST(MultilineCheckBox, DontUncheckIgnoresTheUserButNotCode)
{
    Window window;
    auto *box = window.add(new TMultilineCheckBox(QStringLiteral("Lange Beschriftung über zwei Zeilen")));
    int clicks = 0;
    box->OnClick = [&](QObject *) { ++clicks; };

    // The flag works in both directions: it stops the user from unchecking and from checking.
    // SetChecked passes it, as the code's own changes below show.
    box->SetDontUncheck(true);
    box->SetChecked(true);
    click(box, indicator(box));
    EXPECT_TRUE(box->Checked()) << "a click must not uncheck it";
    typeKey(box, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(box->Checked()) << "the space bar must not uncheck it";
    box->SetChecked(false);
    EXPECT_FALSE(box->Checked());
    click(box, indicator(box));
    EXPECT_FALSE(box->Checked()) << "nor check it";
    // Three attempts by the user and two changes from code have gone by without running OnClick.
    EXPECT_EQ(clicks, 0);

    box->SetDontUncheck(false);
    // The box is unchecked at this point, so the click checks it and the space bar clears it
    // again: two changes, two events.
    click(box, indicator(box));
    EXPECT_TRUE(box->Checked());
    typeKey(box, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2) << "user changes run OnClick";
    box->SetChecked(true);
    EXPECT_EQ(clicks, 2) << "setting Checked from code never runs OnClick";
}

TEST(MultilineCheckBox, CaptionWrapsInsteadOfWidening)
{
    TMultilineCheckBox box(QStringLiteral("Dies ist eine Beschriftung, die nicht in eine Zeile passt"));
    // Layouts consult heightForWidth only if this is true; without it the caption could not claim
    // a second line.
    EXPECT_TRUE(box.hasHeightForWidth());
    // At 80 pixels the caption needs several lines, at 2000 it fits in one.
    EXPECT_GT(box.heightForWidth(80), box.heightForWidth(2000));
}

TEST(MyCheckBox, OnClickFollowsEveryChangeOfState)
{
    Window window;
    auto *box = window.add(new TMyCheckBox(QStringLiteral("&Anzeigen")));
    int clicks = 0;
    box->OnClick = [&](QObject *sender) {
        EXPECT_EQ(sender, box);
        ++clicks;
    };
    // Three calls but two changes: the second SetChecked(true) finds the box checked already and
    // must stay silent. Unlike in TMultilineCheckBox, a change made from code counts here.
    box->SetChecked(true);
    box->SetChecked(true);
    click(box, indicator(box));
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
}

// Every control with OnGetHintStr: the handler sees the prepared hint and
// what it leaves is what shows; an empty text shows nothing.
TEST(ButtonHints, HandlerDecidesTheShownHint)
{
    struct Case
    {
        const char *name;
        // Makes the control and hands it the handler while its concrete type is still known; the
        // loop then sees it as a QWidget.
        std::function<QWidget *(TOnGetHintStr)> make;
    };
    const Case cases[] = {
        { "TMyCheckBox",
            [](TOnGetHintStr h) {
                auto *c = new TMyCheckBox;
                c->OnGetHintStr = h;
                return c;
            } },
        { "TMyRadioButton",
            [](TOnGetHintStr h) {
                auto *c = new TMyRadioButton;
                c->OnGetHintStr = h;
                return c;
            } },
        { "TMultilineCheckBox",
            [](TOnGetHintStr h) {
                auto *c = new TMultilineCheckBox;
                c->OnGetHintStr = h;
                return c;
            } },
        { "TMultilineRadioButton",
            [](TOnGetHintStr h) {
                auto *c = new TMultilineRadioButton;
                c->OnGetHintStr = h;
                return c;
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        QString seen;
        QString answer;
        // Keeps the hint as it arrived, then replaces it. The answer is read by reference, so one
        // handler serves both questions below.
        QWidget *control = window.add(c.make([&](QWidget *, QString &hint) {
            seen = hint;
            hint = answer;
        }));
        control->setToolTip(QStringLiteral("Vorbereiteter Hinweis"));

        answer.clear();
        // An empty answer must suppress the tip even though the control has one of its own. The
        // check of seen proves that the handler ran, and that the silence was its doing.
        EXPECT_EQ(askHint(control), QString());
        EXPECT_EQ(seen, QStringLiteral("Vorbereiteter Hinweis"));

        answer = QStringLiteral("Berechneter Hinweis");
        EXPECT_EQ(askHint(control), answer);
        // Lets the tip go before the window with its control is destroyed at the end of this pass.
        waitForNoToolTip();
    }
}

namespace {

// A form whose show handler tries to change a radio button.
class ShowingForm : public QWidget
{
public:
    std::function<void()> onShow;

protected:
    // Runs the handler in the middle of showing, before show() has returned to the test.
    void showEvent(QShowEvent *) override
    {
        // Calling an empty std::function throws, so a form without a handler has to skip the call.
        if (onShow)
            onShow();
    }
};

} // namespace

TEST(MyRadioButton, IgnoresCheckedWhileItsFormIsBeingShown)
{
    ShowingForm form;
    new QVBoxLayout(&form);
    auto *mine = new TMyRadioButton(QStringLiteral("Eins"), &form);
    auto *plain = new QRadioButton(QStringLiteral("Zwei"), &form);
    auto *other = new TMyRadioButton(QStringLiteral("Drei"), &form);
    // With auto-exclusion left on, checking the plain button would uncheck the other one, and the
    // test could not tell an ignored call from one undone.
    mine->setAutoExclusive(false);
    plain->setAutoExclusive(false);
    form.layout()->addWidget(mine);
    form.layout()->addWidget(plain);
    form.layout()->addWidget(other);
    form.onShow = [&] {
        mine->SetChecked(true);
        plain->setChecked(true);
    };
    form.show();
    EXPECT_FALSE(mine->Checked()) << "set in the form's show handler";
    EXPECT_TRUE(plain->isChecked()) << "a plain radio button takes it (the handler did run)";

    mine->SetChecked(true);
    EXPECT_TRUE(mine->Checked()) << "after the show it works";

    // Showing again (after hiding) is a show of the form again.
    form.hide();
    // This time the handler tries to uncheck. The button staying checked shows that calls are
    // ignored in both directions, and on a repeated show too.
    form.onShow = [&] { mine->SetChecked(false); };
    form.show();
    EXPECT_TRUE(mine->Checked());
}

TEST(MyRadioButton, CodeCanUncheckTheChosenButtonOfItsGroup)
{
    Window window;
    // Both buttons end up with the form as their parent, and Qt's auto-exclusion works among the
    // buttons of one parent.
    auto *first = window.add(new TMyRadioButton(QStringLiteral("Eins")));
    auto *second = window.add(new TMyRadioButton(QStringLiteral("Zwei")));
    int clicks = 0;
    first->OnClick = [&](QObject *) { ++clicks; };
    first->SetChecked(true);
    EXPECT_EQ(clicks, 1) << "becoming checked by code runs OnClick";
    second->SetChecked(true);
    EXPECT_FALSE(first->Checked()) << "the buttons of one parent stay exclusive";
    // Qt's own radio button refuses to be unchecked while it is the chosen one of an exclusive
    // group. Here the call must work and leave both buttons clear, without giving the check back
    // to the first.
    second->SetChecked(false);
    EXPECT_FALSE(second->Checked());
    EXPECT_FALSE(first->Checked());
    first->SetChecked(true);
    EXPECT_FALSE(second->Checked()) << "still exclusive afterwards";
}

TEST(MyRadioGroup, ItemIndexAndOnClick)
{
    Window window;
    auto *group = window.add(new TMyRadioGroup(QStringLiteral("Sicherungszeitpunkt: ")));
    group->resize(260, 160);
    group->SetItems({ QStringLiteral("&Deaktiviert"), QStringLiteral("beim Programm-&Start"),
        QStringLiteral("beim Programm-&Ende") });
    std::vector<int> clicked;
    // Records the index as seen from inside the handler, so the group has to update ItemIndex
    // before it runs OnClick.
    group->OnClick = [&](QObject *) { clicked.push_back(group->ItemIndex()); };

    EXPECT_EQ(group->ItemIndex(), -1);
    group->SetItemIndex(2);
    EXPECT_TRUE(group->Buttons(2)->isChecked());
    // Repeats the index already chosen, which must not add a second 2 to the record.
    group->SetItemIndex(2);
    click(group->Buttons(0), QPoint(5, group->Buttons(0)->height() / 2));
    EXPECT_EQ(group->ItemIndex(), 0);
    group->SetItemIndex(-1);
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_FALSE(group->Buttons(0)->isChecked()) << "no item chosen";
    group->SetItemIndex(7);
    EXPECT_EQ(group->ItemIndex(), -1) << "an index outside the items chooses none";
    // The 2 came from code and the 0 from the mouse. The repeated 2, the -1 and the 7 left no
    // trace.
    EXPECT_EQ(clicked, (std::vector<int> { 2, 0 }));

    group->SetItemIndex(1);
    // Index 1 fits into two items just as it did into three. The button is fetched afresh below,
    // since the old pointers may not outlast new items.
    group->SetItems({ QStringLiteral("a"), QStringLiteral("b") });
    EXPECT_EQ(group->ItemIndex(), 1) << "new items keep a choice that still fits";
    EXPECT_TRUE(group->Buttons(1)->isChecked());
}
