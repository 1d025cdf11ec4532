#include "ControlTag.h"
#include "RenderSupport.h"
#include "TMultiSpeedBtn.h"
#include "TPanels.h"

#include <QCoreApplication>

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

} // namespace
