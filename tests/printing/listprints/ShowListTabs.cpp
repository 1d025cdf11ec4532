// Shows the contents and list tabs inside the print window one after the
// other on a real display, the main window filling the screen, so that they
// can be looked at:
//   TVX_SHOW_MS=3000 QT_QPA_PLATFORM=xcb printing_listprints_tests
//       --gtest_filter=ShowListTabs.*
// Without TVX_SHOW_MS the test does nothing.
#include "ListPrintWindowFixture.h"

namespace {

class ShowListTabs : public ListPrintWindowFixture
{
};

TEST_F(ShowListTabs, EveryTabInTurn)
{
    const int ms = qEnvironmentVariableIntValue("TVX_SHOW_MS");
    if (ms <= 0)
        GTEST_SKIP() << "TVX_SHOW_MS not set";
    start();
    const auto tapes = Cassettes(4);
    form->showMaximized();
    TFrmDrucken *w = Open(TFrmDrucken::TabInhalt);
    ASSERT_NE(w, nullptr);
    ShowFor(ms);
    for (int tab : { TFrmDrucken::TabMListen, TFrmDrucken::TabEListen }) {
        w->ShowTab(tab);
        ShowFor(ms);
    }
}

} // namespace
