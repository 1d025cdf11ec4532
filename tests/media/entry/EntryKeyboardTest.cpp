// The entry window as a keyboard user meets it: on each page, for a
// category with keyword groups and for one without any, Tab and Shift+Tab
// reach every control once, in the order the screen shows them, and each
// shows that it has the focus.

#include "EntryFixture.h"

#include "ImageButtonKinds.h"

#include "TDataComboBox.h"
#include "TSetsBox.h"

#include "TabChainWalk.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace {

class EntryKeyboardTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        InstallMediaEntry();
        DatabaseSettings.TitleCheck = false;
    }

    static void PickCategory(TFrmEingabe *w, int index)
    {
        w->CBKategorie->setCurrentIndex(index);
        emit w->CBKategorie->activated(index);
        QApplication::processEvents();
    }

    // Whether the category shown offers no keyword and no person group.
    static bool NoGroupsShown(TFrmEingabe *w)
    {
        const QList<TSetsBox *> boxes = w->TSStwPers->findChildren<TSetsBox *>();
        return std::none_of(boxes.begin(), boxes.end(), [](TSetsBox *b) { return !b->isHidden(); });
    }

    // Tab and Shift+Tab over the whole window on the page shown.
    static void WalkBothWays(TFrmEingabe *w)
    {
        QApplication::processEvents();
        const auto expected = tabchain::screenOrder(w);
        ASSERT_FALSE(expected.empty());
        // A scroll box that holds a whole form is no stop of its own: it
        // would show no focus, least of all when it holds no control.
        for (QWidget *stop : expected)
            EXPECT_EQ(qobject_cast<QScrollArea *>(stop), nullptr) << tabchain::describe(stop).toStdString();
        tabchain::checkBothWays(w);
        // Each stop looks otherwise once Tab has brought the focus to it.
        EXPECT_EQ(tabchain::stopsShowingNoFocus(expected), QStringList());
    }
};

TEST_F(EntryKeyboardTest, TabFollowsTheScreenOnEveryPageWithAndWithoutGroups)
{
    TMediumInfo *cassette = MediumOfKind(MediumKindCassette);
    ASSERT_NE(cassette, nullptr);
    bool seen = false;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        seen = true;
        w->resize(1000, 700);
        int withGroups = -1;
        int withoutGroups = -1;
        for (int i = 0; i < w->CBKategorie->count(); ++i) {
            PickCategory(w, i);
            if (!w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TSStwPers)))
                continue; // a free LongPlay area
            (NoGroupsShown(w) ? withoutGroups : withGroups) = i;
        }
        ASSERT_GE(withGroups, 0);
        ASSERT_GE(withoutGroups, 0) << "every category names a group";
        for (int category : { withGroups, withoutGroups }) {
            PickCategory(w, category);
            SCOPED_TRACE(w->CBKategorie->currentText().toStdString());
            for (QWidget *page : { w->TSAufnahme, w->TSInhalt, w->TSStwPers, w->TSMusik }) {
                SCOPED_TRACE(page->objectName().toStdString());
                w->PageControl1->setCurrentWidget(page);
                WalkBothWays(w);
            }
        }
        w->hide();
    });
    DialogAnswers answers;
    answers.SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(mrYes); });
    NewRecording(cassette, -1, -1, false);
    EXPECT_TRUE(seen);
}

} // namespace
