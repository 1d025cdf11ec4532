// The search window as a keyboard user meets it: on every tab, Tab and
// Shift+Tab reach each control of the window once, in screen order, the
// buttons and the filter row above and beside the page included.
#include "InstallSearchWindow.h"
#include "ShellFixture.h"
#include "TFrmMenue.h"
#include "TFrmSuchen.h"
#include "TView.h"
#include "TabChainWalk.h"

#include <QApplication>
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
        QApplication::processEvents();
        const auto expected = tabchain::screenOrder(w);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(tabchain::names(tabchain::walk(expected.front(), w)), tabchain::names(expected));
        auto backwards = expected;
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(tabchain::names(tabchain::walk(backwards.front(), w, true)), tabchain::names(backwards));
    }
}

} // namespace
