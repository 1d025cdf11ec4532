// The range controls on every tab of the print window: the buttons for the
// first and the last medium, clicked as a user would, and numbers of four
// digits shown whole.
#include "ListPrintWindowFixture.h"

#include "DatabaseSettings.h"
#include "TDataComboBox.h"
#include "TImgSpeedBtn.h"
#include "TabChainWalk.h"

#include <QLabel>
#include <QStyle>
#include <QTabBar>

#include <functional>

namespace {

class RangeControlsTest : public ListPrintWindowFixture
{
protected:
    // The tabs that show a range, with their captions.
    struct Tab
    {
        int tab;
        const char *name;
    };
    static constexpr Tab Tabs[] = { { TFrmDrucken::TabEtiketten, "Etiketten" },
        { TFrmDrucken::TabEinleger, "Einleger" }, { TFrmDrucken::TabInhalt, "Inhaltsverzeichnis" },
        { TFrmDrucken::TabMListen, "Mehrzeilige Listen" }, { TFrmDrucken::TabEListen, "Einzeilige Listen" } };

    static TQDLKassVonBis *RangeOn(TFrmDrucken *w, int tab)
    {
        const QString name
            = tab <= TFrmDrucken::TabEinleger ? QStringLiteral("KassVonBis1") : QStringLiteral("KassVonBis2");
        for (auto *range : w->findChildren<TQDLKassVonBis *>(name))
            if (w->Register->widget(tab)->isAncestorOf(range))
                return range;
        return nullptr;
    }

    // Shows each tab in turn and hands its range to the check; the first
    // fatal failure ends the walk.
    static void OnEveryTab(TFrmDrucken *w, const std::function<void(TQDLKassVonBis *)> &check)
    {
        for (const Tab &t : Tabs) {
            SCOPED_TRACE(t.name);
            w->ShowTab(t.tab);
            QCoreApplication::processEvents();
            TQDLKassVonBis *range = RangeOn(w, t.tab);
            ASSERT_NE(range, nullptr);
            check(range);
            if (HasFatalFailure())
                return;
        }
    }
};

TEST_F(RangeControlsTest, FirstAndLastMediumButtonsSetTheRangeOnEveryTab)
{
    start();
    const std::vector<TMediumInfo *> tapes = Cassettes(5);
    CurrentMedium = tapes[2];
    form->show();
    TFrmDrucken *w = Open(TFrmDrucken::TabEtiketten);
    ASSERT_NE(w, nullptr);
    for (const Tab &t : Tabs) {
        SCOPED_TRACE(t.name);
        QTabBar *bar = w->Register->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(t.tab).center());
        ASSERT_EQ(w->ActiveTab(), t.tab);
        TQDLKassVonBis *range = RangeOn(w, t.tab);
        ASSERT_NE(range, nullptr);
        ASSERT_TRUE(range->isVisible());
        ASSERT_FALSE(range->Checked());
        // A single medium: "→|" makes it the last, "|←" the first.
        QTest::mouseClick(range->BtnNrLast, Qt::LeftButton);
        EXPECT_EQ(range->FromMedium, tapes[4]);
        EXPECT_EQ(range->ToMedium, tapes[4]);
        EXPECT_EQ(range->FromNumber(), 5);
        QTest::mouseClick(range->BtnNrFirst, Qt::LeftButton);
        EXPECT_EQ(range->FromMedium, tapes[0]);
        EXPECT_EQ(range->ToMedium, tapes[0]);
        EXPECT_EQ(range->FromNumber(), 1);
        // With "bis" on, "→|" moves the end and leaves the start.
        QTest::mouseClick(range->CBBis, Qt::LeftButton);
        ASSERT_TRUE(range->Checked());
        QTest::mouseClick(range->BtnNrLast, Qt::LeftButton);
        EXPECT_EQ(range->FromMedium, tapes[0]);
        EXPECT_EQ(range->ToMedium, tapes[4]);
        EXPECT_EQ(range->ToNumber(), 5);
        // The status bar counts the range the buttons made.
        EXPECT_EQ(w->SBStatus[1]->text(), QStringLiteral("5"));
        QTest::mouseClick(range->CBBis, Qt::LeftButton);
        ASSERT_FALSE(range->Checked());
    }
}

TEST_F(RangeControlsTest, FourDigitNumbersShowWholeInEveryRangeField)
{
    start();
    DatabaseSettings.Digits = 4;
    const std::vector<TMediumInfo *> tapes = Cassettes(2, 1001);
    CurrentMedium = tapes[0];
    form->resize(1024, 768);
    form->show();
    TFrmDrucken *w = Open(TFrmDrucken::TabEtiketten);
    ASSERT_NE(w, nullptr);
    OnEveryTab(w, [](TQDLKassVonBis *range) {
        QTest::mouseClick(range->CBBis, Qt::LeftButton);
        QTest::mouseClick(range->BtnNrLast, Qt::LeftButton);
        for (QLineEdit *edit : { range->EdtVonNummer->NumEdit(), range->EdtBisNummer->NumEdit() }) {
            SCOPED_TRACE(edit->text().toStdString());
            ASSERT_EQ(edit->text().size(), 4);
            ASSERT_TRUE(edit->isVisible());
            // What the frame, the margins and Qt's 2 pixels each side leave.
            const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
            const QMargins margins = edit->textMargins() + edit->contentsMargins();
            const int room = edit->width() - 2 * frame - margins.left() - margins.right() - 4;
            EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(edit->text()));
            EXPECT_LE(range->geometry().right(), range->parentWidget()->width());
        }
        QTest::mouseClick(range->CBBis, Qt::LeftButton);
    });
}

// The range fields on every tab show no up-down buttons: the navigation
// buttons and the arrow keys step through the media.
TEST_F(RangeControlsTest, TheNumberInputsShowNoUpDownButtons)
{
    start();
    Cassettes(2);
    form->resize(1024, 768);
    form->show();
    TFrmDrucken *w = Open(TFrmDrucken::TabEtiketten);
    ASSERT_NE(w, nullptr);
    OnEveryTab(w, [](TQDLKassVonBis *range) {
        for (TIntInput *input : { range->EdtVonNummer, range->EdtBisNummer }) {
            EXPECT_FALSE(input->UpDownInt()->isVisible());
            // The edit takes the whole input.
            EXPECT_GE(input->NumEdit()->width(), input->width() - 4);
        }
    });
}

// A keyboard user chooses the media of every tab: from the tab row Tab
// reaches the from-number, the check box and the to-number, and the typed
// numbers make the range.
TEST_F(RangeControlsTest, TabReachesBothNumbersAndTheTypedNumbersMakeTheRange)
{
    start();
    const std::vector<TMediumInfo *> tapes = Cassettes(6);
    CurrentMedium = tapes[0];
    form->resize(1024, 768);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TFrmDrucken *w = Open(TFrmDrucken::TabEtiketten);
    ASSERT_NE(w, nullptr);
    OnEveryTab(w, [&](TQDLKassVonBis *range) {
        ASSERT_FALSE(range->Checked());
        QTabBar *row = w->Register->tabBar();
        row->setFocus(Qt::TabFocusReason);
        QLineEdit *from = range->EdtVonNummer->NumEdit();
        for (int press = 0; press < 12 && QApplication::focusWidget() != from; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), from) << "Tab never reached the from-number";
        QTest::keyClicks(from, QStringLiteral("3"));
        QTest::keyClick(from, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), range->CBBis);
        QTest::keyClick(range->CBBis, Qt::Key_Space);
        ASSERT_TRUE(range->Checked());
        QTest::keyClick(range->CBBis, Qt::Key_Tab);
        if (DatabaseSettings.Prefix) {
            ASSERT_EQ(QApplication::focusWidget(), range->CBBisPraefix);
            QTest::keyClick(range->CBBisPraefix, Qt::Key_Tab);
        }
        QLineEdit *to = range->EdtBisNummer->NumEdit();
        ASSERT_EQ(QApplication::focusWidget(), to)
            << tabchain::describe(QApplication::focusWidget()).toStdString();
        QTest::keyClicks(to, QStringLiteral("5"));
        QTest::keyClick(to, Qt::Key_Tab);
        EXPECT_EQ(range->FromMedium, tapes[2]);
        EXPECT_EQ(range->ToMedium, tapes[4]);
        EXPECT_EQ(w->SBStatus[1]->text(), QStringLiteral("3"));
        // Shift+Tab goes back the same way, to the tab row.
        to->setFocus(Qt::TabFocusReason);
        for (int press = 0; press < 12 && QApplication::focusWidget() != row; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), row) << "Shift+Tab never reached the tab row";
        range->CBBis->setFocus(Qt::TabFocusReason);
        QTest::keyClick(range->CBBis, Qt::Key_Space);
    });
}

} // namespace
