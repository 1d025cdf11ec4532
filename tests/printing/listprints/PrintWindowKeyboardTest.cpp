// The print window as a keyboard user meets it: Tab and Shift+Tab reach
// every control of each tab, and of each design page, once, in screen
// order.
#include "ListPrintWindowFixture.h"

#include "TabChainWalk.h"

#include <QTabBar>

#include <algorithm>

namespace {

class PrintWindowKeyboardTest : public ListPrintWindowFixture
{
protected:
    TFrmDrucken *Shown(int tab)
    {
        form->resize(1024, 740);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        TFrmDrucken *w = Open(tab);
        if (w)
            w->ShowTab(tab);
        QApplication::processEvents();
        return w;
    }

    // The window's chain both ways against its screen order.
    static void WalkBothWays(TFrmDrucken *w)
    {
        const auto expected = tabchain::screenOrder(w);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(tabchain::names(tabchain::walk(expected.front(), w)), tabchain::names(expected));
        auto backwards = expected;
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(tabchain::names(tabchain::walk(backwards.front(), w, true)), tabchain::names(backwards));
    }
};

TEST_F(PrintWindowKeyboardTest, TabReachesEveryControlOfEachTabOnceInScreenOrder)
{
    start();
    const int labels = LabelLayout(QStringLiteral("Etiketten"), 2, 8, 4);
    const int inlays = InlayLayout(QStringLiteral("Einleger"), 1600);
    const auto tapes = Cassettes(3);
    struct
    {
        int tab;
        QTabWidget *TFrmDrucken::*designs;
    } const cases[] = { { TFrmDrucken::TabEtiketten, &TFrmDrucken::PCEtiketten },
        { TFrmDrucken::TabEinleger, &TFrmDrucken::PCEinleger }, { TFrmDrucken::TabInhalt, nullptr },
        { TFrmDrucken::TabMListen, nullptr }, { TFrmDrucken::TabEListen, nullptr } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        TFrmDrucken *w = Shown(c.tab);
        ASSERT_NE(w, nullptr);
        Choose(w->CBEtikettName, labels);
        Choose(w->CBEinlegerName, inlays);
        QApplication::processEvents();
        if (!c.designs) {
            WalkBothWays(w);
            continue;
        }
        // Each design page as its tab shows it.
        QTabWidget *pages = w->*c.designs;
        for (int page = 0; page < pages->count(); ++page) {
            if (!pages->isTabVisible(page))
                continue;
            SCOPED_TRACE(pages->tabText(page).toStdString());
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
            QApplication::processEvents();
            ASSERT_EQ(pages->currentIndex(), page);
            WalkBothWays(w);
        }
    }
}

} // namespace
