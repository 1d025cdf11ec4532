// The organizing window's import options and location dialogs as a
// keyboard user meets them: Tab and Shift+Tab reach every control once, in
// screen order, each showing its focus; the arrows choose within a group,
// Return takes what is chosen and Escape leaves.

#include "OrganizingFixture.h"

#include "TDlgImport.h"
#include "TDlgStandort.h"
#include "TImgButton.h"
#include "TStandortInfo.h"
#include "XMLImport.h"

#include "TabChainWalk.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace {

class OrganizingDialogsKeyboardTest : public OrganizingFixture
{
protected:
    static void Activate(QWidget *dialog)
    {
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }

    // Tab and Shift+Tab over the dialog as it stands, and each stop looks
    // otherwise once Tab has brought the focus to it.
    static void WalkShowingFocus(QWidget *dialog)
    {
        const auto expected = tabchain::checkBothWays(dialog).expected;
        // Each stop looks otherwise once Tab has brought the focus to it.
        EXPECT_EQ(tabchain::stopsShowingNoFocus(expected), QStringList());
    }
};

TEST_F(OrganizingDialogsKeyboardTest, TheImportOptionsWorkByKeyboard)
{
    WhenShown<TDlgImport>([](TDlgImport &d) {
        Activate(&d);
        WalkShowingFocus(&d);
        // Down in the project group chooses the next option; its combo
        // follows it and is the next stop.
        d.RBZuProjekt->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.RBZuProjekt, Qt::Key_Down);
        ASSERT_TRUE(d.RBGgfProjekt->isChecked());
        ASSERT_EQ(QApplication::focusWidget(), d.RBGgfProjekt);
        WalkShowingFocus(&d);
        d.RBGgfProjekt->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.RBGgfProjekt, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.CBProjekt);
        QTest::keyClick(d.CBProjekt, Qt::Key_Return);
    });
    EXPECT_TRUE(AskImportOptions(nullptr, nullptr, nullptr));
    EXPECT_EQ(MediaImportOptions.ProjectMode, TImportPlaceMode::KeepUnlessMissing);
    WhenShown<TDlgImport>([](TDlgImport &d) {
        Activate(&d);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_FALSE(AskImportOptions(nullptr, nullptr, nullptr));
}

TEST_F(OrganizingDialogsKeyboardTest, TheLocationDialogWorksByKeyboard)
{
    WhenShown<TDlgStandort>([](TDlgStandort &d) {
        Activate(&d);
        WalkShowingFocus(&d);
        EXPECT_EQ(QStringList(tabchain::names(tabchain::screenOrder(&d))),
            QStringList({ "CBStandorte", "BtnOK", "BtnCancel" }));
        d.CBStandorte->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(d.CBStandorte->currentText(), "Keller");
        QTest::keyClick(d.CBStandorte, Qt::Key_Down);
        QTest::keyClick(d.CBStandorte, Qt::Key_Return);
    });
    TStandortInfo *chosen = AskMoveToLocation(nullptr, 1);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Name, "Regal");
    WhenShown<TDlgStandort>([](TDlgStandort &d) {
        Activate(&d);
        QTest::keyClick(d.CBStandorte, Qt::Key_Escape);
    });
    EXPECT_EQ(AskMoveToLocation(nullptr, 1), nullptr);
}

} // namespace
