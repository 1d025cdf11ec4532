// The search window as a keyboard user meets it: on every tab, Tab and
// Shift+Tab reach each control of the window once, in screen order, the
// buttons and the filter row above and beside the page included.
#include "FocusFrameStyle.h"
#include "InstallSearchWindow.h"
#include "PersonSearch.h"
#include "ShellFixture.h"
#include "TDlgSucheStw.h"
#include "TFrmMenue.h"
#include "TFrmPersonenSuchen.h"
#include "TFrmSuchen.h"
#include "TPersPool.h"
#include "TView.h"
#include "TabChainWalk.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace {

class SearchWindowKeyboardTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallSearchWindow();
    }
};

TEST_F(SearchWindowKeyboardTest, TabReachesEveryControlOfEachTabOnceInScreenOrder)
{
    start();
    Recording(Cassette(1), QStringLiteral("Das Boot"), 0, 3600);
    form->resize(1024, 740);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (int page : { PageTitel, PageStichworte, PagePersonen, PageInhalt, PageExtra, PageSzenen, PageMusik,
             PageFilter }) {
        SCOPED_TRACE(page);
        form->ShowViewNumber(ViewSuchen, page);
        TFrmSuchen *w = FrmSuchen();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->ActivePage(), page);
        tabchain::checkBothWays(w);
    }
}

// The sets of the keyword page (the person page's are built by the same
// routine) are stops while they are empty too: Tab onto one shows where the
// focus is.
TEST_F(SearchWindowKeyboardTest, AnEmptySetShowsTheFocusTabGivesIt)
{
    start();
    form->resize(1024, 740);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    {
        form->ShowViewNumber(ViewSuchen, PageStichworte);
        TFrmSuchen *w = FrmSuchen();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        const auto chain = tabchain::screenOrder(w);
        std::vector<QWidget *> sets;
        for (QWidget *stop : chain)
            if (auto *list = qobject_cast<QListWidget *>(stop);
                list && list->objectName().contains(QLatin1String("Menge")) && list->count() == 0)
                sets.push_back(stop);
        ASSERT_FALSE(sets.empty());
        const QStringList faults = tabchain::stopsShowingNoFocus(chain);
        for (QWidget *set : sets)
            EXPECT_FALSE(faults.contains(tabchain::describe(set) + QStringLiteral(" shows no focus")))
                << tabchain::describe(set).toStdString();
    }
}

// Tab and Shift+Tab over a window: every control once, in screen order,
// each looking otherwise once Tab has brought the focus to it.
void WalkShowingFocus(QWidget *window)
{
    const auto expected = tabchain::checkBothWays(window).expected;
    // Each stop looks otherwise once Tab has brought the focus to it.
    EXPECT_EQ(tabchain::stopsShowingNoFocus(expected), QStringList());
}

// The extended keyword search by keyboard: Tab order and focus; Space
// ticks, the arrows choose the position, Return searches, Escape leaves.
TEST(SucheStwKeyboard, WorksByKeyboardAlone)
{
    // The program's style, which shows the focus on a default button too.
    InstallFocusFrameStyle();
    {
        TDlgSucheStw dialog;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClicks(dialog.EdtSuch, "Krimi");
        WalkShowingFocus(&dialog);
        EXPECT_EQ(tabchain::names(tabchain::screenOrder(&dialog)),
            QStringList({ "EdtSuch", "CBGanz", "CBKlein", "RBBeliebig", "BtnSuchen", "BtnAbbrechen" }));
        dialog.CBGanz->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.CBGanz, Qt::Key_Space);
        EXPECT_TRUE(dialog.CBGanz->isChecked());
        dialog.Modes[3]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.Modes[3], Qt::Key_Left);
        EXPECT_TRUE(dialog.Modes[2]->isChecked());
        dialog.EdtSuch->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.EdtSuch, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    }
    TDlgSucheStw dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClicks(dialog.EdtSuch, "Krimi");
    QTest::keyClick(dialog.EdtSuch, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
}

// The person search by keyboard: with a result listed, Tab reaches every
// control once, in screen order, each showing its focus.
TEST_F(SearchWindowKeyboardTest, ThePersonSearchWorksByKeyboardAlone)
{
    // The program's style, which shows the focus on a default button too.
    InstallFocusFrameStyle();
    start();
    TPersInfo *group = DefaultPersCategory();
    ASSERT_TRUE(group && group->pool);
    const int meier = group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Meier"));
    group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Maier"));
    TFrmPersonenSuchen window;
    bool seen = false;
    TFrmPersonenSuchen::SetRunner([&](TFrmPersonenSuchen &w) {
        seen = true;
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(w.LVErgebnis->count(), 2);
        w.LVErgebnis->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.LVErgebnis, Qt::Key_Down);
        WalkShowingFocus(&w);
        // The result's menu, the only way to flag a person, opens from the
        // keyboard too: the menu key as the window system delivers it, to
        // the focused list.
        w.LVErgebnis->setFocus(Qt::TabFocusReason);
        const QPoint at = w.LVErgebnis->visualItemRect(w.LVErgebnis->currentItem()).center();
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, w.LVErgebnis->mapToGlobal(at));
        QApplication::sendEvent(w.LVErgebnis, &menuKey);
        EXPECT_TRUE(w.PMErgebnis->isVisible());
        w.PMErgebnis->hide();
        QTest::keyClick(w.EdtNachname, Qt::Key_Escape);
        return w.result();
    });
    TPoolRef ref = MakePoolRef(group->number, meier);
    EXPECT_FALSE(window.Execute(ref, 3));
    TFrmPersonenSuchen::SetRunner({});
    EXPECT_TRUE(seen);
}

} // namespace
