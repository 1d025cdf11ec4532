// The print window as a keyboard user meets it: Tab and Shift+Tab reach
// every control of each tab, and of each design page, once, in screen
// order.
#include "ListPrintWindowFixture.h"

#include "TIntInput.h"
#include "TMyCheckBox.h"
#include "TQDLLayoutItem.h"
#include "TabChainWalk.h"

#include <QScrollArea>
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
    static void WalkBothWays(TFrmDrucken *w) { tabchain::checkBothWays(w); }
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

// On a small screen the window scrolls to the control Tab reaches; coming
// back in from the main window, Tab finds the top row ("Drucken", "Drucker
// einrichten") whole again, not the window still scrolled down to the line
// layout.
TEST_F(PrintWindowKeyboardTest, TabBackIntoTheScrolledWindowShowsItsTopRowWhole)
{
    start();
    const int labels = LabelLayout(QStringLiteral("Etiketten"), 2, 8, 4);
    Cassettes(3);
    TFrmDrucken *w = Shown(TFrmDrucken::TabEtiketten);
    ASSERT_NE(w, nullptr);
    Choose(w->CBEtikettName, labels);
    // The room a main window leaves the view on a screen of 1024 x 768.
    form->resize(1024, 600);
    QApplication::processEvents();
    // Whole: inside the part of the window its scroll box shows.
    QWidget *shown = w->findChild<QScrollArea *>(QStringLiteral("SCMain"))->viewport();
    auto whole = [shown](QWidget *control) {
        return shown->rect().contains(QRect(control->mapTo(shown, QPoint(0, 0)), control->size()));
    };
    ASSERT_TRUE(whole(w->BtnDrucker));
    // Tab down to the last line's width: the window scrolls there.
    QWidget *last = w->LIItems[LayoutItemCount - 1]->WidthInput()->NumEdit();
    w->LIItems[LayoutItemCount - 1]->CheckBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), last);
    ASSERT_TRUE(whole(last));
    ASSERT_FALSE(whole(w->BtnDrucker)) << "the window is too tall to show both";
    // From the quick search of the main window Tab goes on into the window.
    form->EdtSchnellSuche->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 40 && !w->isAncestorOf(QApplication::focusWidget()); ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *entered = QApplication::focusWidget();
    ASSERT_TRUE(w->isAncestorOf(entered)) << tabchain::describe(entered).toStdString();
    EXPECT_TRUE(whole(entered)) << tabchain::describe(entered).toStdString();
    EXPECT_TRUE(whole(w->BtnDrucken));
    EXPECT_TRUE(whole(w->BtnDrucker));
}

} // namespace
