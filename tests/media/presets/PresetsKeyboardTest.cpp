// The presets window as a keyboard user meets it: on every page, and on
// both pages of a category, shown and edited, Tab and Shift+Tab reach each
// control once, in screen order.
#include "PresetsFixture.h"

#include "TabChainWalk.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

namespace {

class PresetsKeyboardTest : public PresetsFixture
{
protected:
    void WalkBothWays()
    {
        QApplication::processEvents();
        // Once round first: a list that takes the focus chooses its first
        // entry, which enables the controls for it.
        const auto before = tabchain::screenOrder(window.get());
        ASSERT_FALSE(before.empty());
        tabchain::walk(before.front(), window.get());
        const auto expected = tabchain::checkBothWays(window.get()).expected;
        // Each stop looks otherwise once Tab has brought the focus to it.
        EXPECT_EQ(tabchain::stopsShowingNoFocus(expected), QStringList());
    }
};

TEST_F(PresetsKeyboardTest, TabReachesEveryControlOfEachPageOnceInScreenOrder)
{
    window->resize(1024, 740);
    for (int page = 0; page < TFrmVorgaben::PageCount; ++page) {
        SCOPED_TRACE(page);
        Show(page);
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_EQ(window->ActivePage(), page);
        if (page != TFrmVorgaben::PgKategorien) {
            WalkBothWays();
            continue;
        }
        for (int inner = 0; inner < window->PCKategorie->count(); ++inner) {
            SCOPED_TRACE(window->PCKategorie->tabText(inner).toStdString());
            window->PCKategorie->setCurrentIndex(inner);
            WalkBothWays();
        }
        // While a category is edited its fields are the page's controls,
        // the person functions' pictograms among them.
        window->LVKategorien->setCurrentRow(1);
        window->BtnKatAendern->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window->BtnKatAendern, Qt::Key_Space);
        ASSERT_TRUE(window->BtnKatOK->isEnabled());
        for (int inner = 0; inner < window->PCKategorie->count(); ++inner) {
            SCOPED_TRACE("editing " + window->PCKategorie->tabText(inner).toStdString());
            window->PCKategorie->setCurrentIndex(inner);
            WalkBothWays();
        }
        window->BtnKatCancel->click();
    }
}

} // namespace
