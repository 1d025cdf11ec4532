#include "ControlTag.h"
#include "FocusShown.h"
#include "RenderSupport.h"
#include "TMultiSpeedBtn.h"
#include "TPanels.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MultiSpeedBtn, OneButtonPerVisiblePanelFollowsTheScrolling)
{
    TPanels stack;
    stack.resize(200, 180);
    stack.SetCount(2);
    auto *button = new TMultiSpeedBtn(&stack);
    EXPECT_EQ(button->RecordCount(), 2); // one per existing panel
    button->setGeometry(150, 10, 25, 25);
    button->SetDefaultImages(true);
    button->SetEnabledIndex(14);
    EXPECT_TRUE(button->isHidden());
    stack.SetCount(0);
    stack.SetCount(10); // new records take the template's settings
    EXPECT_TRUE(button->GetInfo(9)->DefaultImages);
    EXPECT_EQ(button->GetInfo(9)->EnabledIndex, 14);
    EXPECT_EQ(button->RecordCount(), 10);
    for (int i = 0; i < 10; ++i)
        button->GetInfo(i)->Hint = QStringLiteral("Aufnahme %1").arg(i);
    button->GetInfo(1)->Enabled = false;
    stack.SetTopIndex(0);
    stack.SetCount(10); // unchanged: nothing
    button->UpdateButtons();
    stack.ScrollDown();
    stack.ScrollUp();
    auto instances = button->Instances();
    ASSERT_EQ(instances.size(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(ControlTag(instances[slot]), slot);
        EXPECT_EQ(instances[slot]->toolTip(), QStringLiteral("Aufnahme %1").arg(slot));
        EXPECT_EQ(instances[slot]->geometry(), QRect(150, 10 + slot * 50, 25, 25));
    }
    EXPECT_FALSE(instances[1]->isEnabled());

    auto *label = new TMultiLabel(&stack);
    label->setGeometry(10, 15, 130, 20);
    label->SetCaption(QStringLiteral("Aufnahme"));
    label->SetVisible(true);
    stack.ScrollDown();
    Render(stack, QStringLiteral("panels-buttons"));
    instances = button->Instances();
    ASSERT_EQ(instances.size(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(ControlTag(instances[slot]), slot + 1);
        EXPECT_EQ(instances[slot]->toolTip(), QStringLiteral("Aufnahme %1").arg(slot + 1));
    }
    EXPECT_FALSE(instances[0]->isEnabled());
    EXPECT_TRUE(instances[1]->isEnabled());

    QObject *sender = nullptr;
    button->OnClick = [&](QObject *s) { sender = s; };
    instances[2]->Click();
    EXPECT_EQ(sender, instances[2]);
    EXPECT_EQ(ControlTag(static_cast<QWidget *>(sender)), 3);

    stack.SetCount(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(button->Instances().size(), 1);
}

// The current panel's button is a stop: focused, it shows the focus (the
// style draws none on an image button); when the panels shrink under it,
// the focus stays with the recordings, not with the next control.
TEST(MultiSpeedBtn, AFocusedButtonShowsItsFocusAndAGoneOneLeavesTheFocusInTheStack)
{
    QWidget window;
    window.resize(220, 260);
    auto *before = new QLineEdit(&window);
    before->setGeometry(0, 0, 200, 24);
    auto *stack = new TPanels(&window);
    stack->setGeometry(0, 30, 200, 180);
    stack->SetCount(3);
    auto *button = new TMultiSpeedBtn(stack);
    button->setGeometry(150, 10, 25, 25);
    button->SetDefaultImages(true);
    button->SetEnabledIndex(14);
    // Flat: no frame of the style marks its focus, only its own ring.
    button->SetFlat(true);
    auto *after = new QLineEdit(&window);
    after->setGeometry(0, 220, 200, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    stack->SetCurrent(2);
    button->UpdateButtons();
    const auto instances = button->Instances();
    ASSERT_EQ(instances.size(), 3);
    TImgSpeedBtn *current = instances[2];
    ASSERT_TRUE(current->focusPolicy() & Qt::TabFocus);
    // Tab to the stack (which presses the current panel), then onto the
    // panel's button.
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(stack->hasFocus());
    const focusshown::Look look = focusshown::tabThrough(current);
    ASSERT_TRUE(look.reached);
    EXPECT_NE(look.focused, look.before) << "the focused button looks as without the focus";

    current->setFocus(Qt::TabFocusReason);
    stack->SetCount(1);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), stack);
    EXPECT_FALSE(after->hasFocus());
}

} // namespace
