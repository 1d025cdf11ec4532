// The dialogs the print window opens, as a keyboard user meets them: Tab
// and Shift+Tab reach every control once, in screen order, in each mode a
// dialog has.
#include "PrintWindowFixture.h"

#include "DialogSeam.h"
#include "InputEvents.h"
#include "TFrmEtikettenStart.h"
#include "TFrmLayoutDefDlg.h"
#include "TFrmMerkliste.h"
#include "TabChainWalk.h"

#include <QListWidget>
#include <QRadioButton>

#include <algorithm>
#include <functional>

namespace {

class PrintDialogsKeyboardTest : public PrintWindowFixture
{
protected:
    void TearDown() override
    {
        TFrmLayoutDefDlg::SetExecHook({});
        TFrmMerkliste::SetExecHook({});
        TFrmEtikettenStart::SetExecHook({});
        PrintWindowFixture::TearDown();
    }

    // The dialog's chain both ways against its screen order; and every
    // choice that offers an enabled button is reached at one of them.
    static void WalkBothWays(QWidget *dialog)
    {
        const auto reached = tabchain::checkBothWays(dialog).forward;
        for (QRadioButton *radio : dialog->findChildren<QRadioButton *>()) {
            if (!radio->isVisibleTo(dialog) || !radio->isEnabled())
                continue;
            QWidget *choice = radio->parentWidget();
            EXPECT_TRUE(std::any_of(reached.begin(), reached.end(), [choice](QWidget *w) {
                return w->parentWidget() == choice;
            })) << choice->objectName().toStdString();
        }
    }

    TFrmDrucken *Shown(int tab, int labels, int inlays)
    {
        form->resize(1024, 740);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return Open(tab, labels, inlays);
    }
};

TEST_F(PrintDialogsKeyboardTest, TabWalksTheLayoutDialogInScreenOrderShownAndWhileEditing)
{
    start();
    const int labels = LabelLayout(QStringLiteral("Beide"), 2, 5, 2);
    const int inlays = InlayLayout(QStringLiteral("Hülle"), 1400);
    CurrentLabelLayout = LabelLayoutByNumber(labels);
    CurrentInlayLayout = InlayLayoutByNumber(inlays);
    for (const bool forLabels : { true, false }) {
        SCOPED_TRACE(forLabels ? "labels" : "inlays");
        TFrmDrucken *w = Shown(forLabels ? 0 : 1, labels, inlays);
        ASSERT_NE(w, nullptr);
        bool ran = false;
        TFrmLayoutDefDlg::SetExecHook([&](TFrmLayoutDefDlg &dialog) {
            ran = true;
            dialog.resize(dialog.sizeHint());
            QApplication::setActiveWindow(&dialog);
            QApplication::processEvents();
            {
                SCOPED_TRACE("Anzeige");
                WalkBothWays(&dialog);
            }
            // "Neu" and Escape at its question: nothing begins.
            DialogAnswers answers;
            answers.Escape();
            dialog.BtnNeu->setFocus(Qt::TabFocusReason);
            QTest::keyClick(dialog.BtnNeu, Qt::Key_Space);
            ASSERT_EQ(answers.Asked().size(), 1);
            EXPECT_EQ(answers.Last().name, QStringLiteral("DlgKlonen"));
            EXPECT_FALSE(dialog.Editing);
            // "Neu", a copy of the shown layout: every input of the kind is
            // open to the keyboard.
            answers.Answer(2);
            dialog.BtnNeu->setFocus(Qt::TabFocusReason);
            QTest::keyClick(dialog.BtnNeu, Qt::Key_Space);
            QApplication::processEvents();
            ASSERT_TRUE(dialog.Editing);
            {
                SCOPED_TRACE("Bearbeiten");
                WalkBothWays(&dialog);
            }
            QTest::keyClick(&dialog, Qt::Key_Escape);
            EXPECT_FALSE(dialog.Editing);
            inputevents::click(dialog.BtnClose);
        });
        inputevents::click(forLabels ? w->BtnEtiDefinieren : w->BtnEinDefinieren);
        EXPECT_TRUE(ran);
    }
}

TEST_F(PrintDialogsKeyboardTest, TabWalksTheQueueListAndTheStartLabelPicture)
{
    start();
    const int labels = LabelLayout(QStringLiteral("Rücken"), 0, 10, 1);
    const int inlays = InlayLayout(QStringLiteral("Hülle"), 0);
    const std::vector<TMediumInfo *> tapes = Cassettes(3);
    TFrmDrucken *w = Shown(0, labels, inlays);
    ASSERT_NE(w, nullptr);
    // The note beside the list is read, not a stop; an empty list shows no
    // focus and is passed: the dialog opens on "Schließen" then.
    for (const bool queued : { true, false }) {
        SCOPED_TRACE(queued ? "three queued" : "none queued");
        ClearLayoutQueue(false, labels);
        if (queued)
            QueueMediaForLayout(false, labels, Numbers(tapes));
        bool ran = false;
        TFrmMerkliste::SetExecHook([&](TFrmMerkliste &list) {
            ran = true;
            list.show();
            QApplication::setActiveWindow(&list);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(),
                queued ? static_cast<QWidget *>(list.LVMerkListe)
                       : static_cast<QWidget *>(list.BtnSchliessen));
            const auto stops = tabchain::names(tabchain::screenOrder(&list));
            EXPECT_FALSE(stops.contains(QStringLiteral("Memo1")));
            EXPECT_EQ(stops.contains(QStringLiteral("LVMerkListe")), queued);
            WalkBothWays(&list);
            return int(QDialog::Rejected);
        });
        w->BtnEtiListeSehen->click();
        EXPECT_TRUE(ran);
    }

    TFrmEtikettenStart start;
    start.show();
    QApplication::setActiveWindow(&start);
    QApplication::processEvents();
    WalkBothWays(&start);
}

} // namespace
