/*
 * Tests the colour dialog through its window: which page it opens on, how grid, name label, number
 * fields and picking areas follow one model, and what Execute hands back. Most tests fill a dialog
 * with ShowColor and then act on its parts directly. Those that need a result or real keyboard
 * focus go through RunDialog, which acts from inside the modal loop. There OK or Return takes the
 * colour, while Cancel or Escape leaves the caller's variable as it was.
 */
#include "TDlgColors.h"
#include "TImgButton.h"
#include "TInfoLabel.h"
#include "TMyImageList.h"
#include "TMyPageControl.h"
#include "TNumUpDown.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "TabChainWalk.h"

#include <algorithm>

#include <functional>

#include <gtest/gtest.h>

namespace {

void Key(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // Sent straight to the target, so the dialog needs neither to be visible nor to have the
    // focus. The keyboard tests further down use QTest and real focus instead.
    QApplication::sendEvent(target, &press);
}

QString Shown(const TDlgColors &dialog)
{
    return dialog.PageControl()->currentWidget()->objectName();
}

QString NameLabel(const TDlgColors &dialog)
{
    return dialog.findChild<TInfoLabel *>(QStringLiteral("TxtFarbe"))->text();
}

void Save(QWidget &widget, const char *name)
{
    const QByteArray dir = qgetenv("TVX_PICTURE_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

// Runs Execute and acts on the dialog once it is shown.
bool RunDialog(TColor &color, bool allowTransparent, const std::function<void(TDlgColors &)> &act)
{
    // Execute blocks, so the action is queued beforehand and runs once the dialog's own event loop
    // turns. Capturing by reference is fine because RunDialog does not return before Execute does.
    // act has to close the dialog, or Execute keeps waiting.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TDlgColors *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    return TDlgColors::Execute(color, allowTransparent);
}

TEST(TDlgColors, OpensOnTheRightPage)
{
    TDlgColors dialog;
    dialog.ShowColor(NamedGridColor(3, 8), false);
    EXPECT_EQ(Shown(dialog), QStringLiteral("TSStandard"));
    EXPECT_EQ(dialog.Model().Column(), 3);
    EXPECT_EQ(dialog.Model().Row(), 8);
    EXPECT_EQ(NameLabel(dialog), QStringLiteral("Mittleres Purpurrot"));
    Save(dialog, "colordialog-standard.png");

    TDlgColors other;
    // This colour has no cell in the grid, so the dialog opens on the page where it can be mixed,
    // and the label says that it has no name.
    other.ShowColor(RGBToColor(10, 200, 30), false);
    EXPECT_EQ(Shown(other), QStringLiteral("TSErweitert"));
    EXPECT_EQ(other.Model().Column(), -1);
    EXPECT_EQ(NameLabel(other), QStringLiteral("<Ohne Namen>"));
    Save(other, "colordialog-extended.png");
}

TEST(TDlgColors, KeysSelectCells)
{
    TDlgColors dialog;
    dialog.ShowColor(RGBToColor(0, 0, 1), false);
    // The colour shown has no cell and opens the other page, so the grid page is chosen by hand
    // before keys are sent.
    dialog.PageControl()->setCurrentIndex(0);
    QWidget *grid = dialog.findChild<QWidget *>(QStringLiteral("DGColors"));
    Key(grid, Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(dialog.Model().Column(), 2);
    EXPECT_EQ(dialog.Model().Row(), 0);
    Key(grid, Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(dialog.Model().Row(), 3);
    EXPECT_EQ(NameLabel(dialog), QStringLiteral("Helles Goldgelb"));
    Key(grid, Qt::Key_M, QStringLiteral("m"));
    Key(grid, Qt::Key_Right, QString());
    // M had already chosen the last column, 12, so the arrow to the right stays there.
    EXPECT_EQ(dialog.Model().Column(), 12);
    EXPECT_EQ(dialog.ResultColor(), NamedGridColor(12, 3));
    // On the other page the keys are the editor's.
    dialog.PageControl()->setCurrentIndex(1);
    Key(grid, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(dialog.Model().Column(), 12);
}

TEST(TDlgColors, TransparencyHidesTheEditor)
{
    TDlgColors dialog;
    dialog.ShowColor(clTransparent, true);
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("CBTransparent"));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(dialog.TransparentChecked());
    EXPECT_EQ(NameLabel(dialog), QStringLiteral("Transparent"));
    // A transparent choice has no channels to edit, so the editor's tab is hidden. Pressing a cell
    // below clears the box and brings the tab back.
    EXPECT_FALSE(dialog.PageControl()->isTabVisible(1));
    EXPECT_EQ(dialog.ResultColor(), clTransparent);
    Save(dialog, "colordialog-transparent.png");
    dialog.PressCell(0, 0);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(dialog.PageControl()->isTabVisible(1));
    EXPECT_EQ(NameLabel(dialog), QStringLiteral("Kastanienbraun"));

    // Without transparency allowed the box's page is not shown.
    TDlgColors plain;
    plain.ShowColor(clTransparent, false);
    EXPECT_FALSE(plain.TransparentChecked());
    // When transparency is not allowed, clTransparent is replaced by white, so the dialog cannot
    // return a value the caller excluded.
    EXPECT_EQ(plain.ResultColor(), clWhite);
}

TEST(TDlgColors, PickingOnTheEditor)
{
    TDlgColors dialog;
    dialog.ShowColor(RGBToColor(1, 2, 3), false);
    ASSERT_EQ(Shown(dialog), QStringLiteral("TSErweitert"));
    dialog.PickSpace(QPoint(170, 200));
    EXPECT_EQ(dialog.Model().S(), 255);
    // Lower half of the space: 255 - 2 * (200 - 128) = 111, with full saturation.
    EXPECT_EQ(dialog.Model().V(), 111);
    EXPECT_EQ(dialog.ResultColor(), HSVToColor(170, 255, 111));
    dialog.PickSlider(2 + 64);
    EXPECT_EQ(dialog.Model().H(), 170);
    // The slider begins at 2, so this is position 64 in the upper half: saturation 2 * 64 = 128 at
    // full value. The hue stays.
    EXPECT_EQ(dialog.Model().S(), 128);
    EXPECT_EQ(dialog.Model().V(), 255);
    // Back on the grid page the colour is looked up again.
    dialog.PageControl()->setCurrentIndex(0);
    // The mixed colour matches no cell, so the grid has no selection. White, picked next, is found
    // again at column 12, row 10.
    EXPECT_EQ(dialog.Model().Column(), -1);
    dialog.PageControl()->setCurrentIndex(1);
    dialog.PickSpace(QPoint(0, 0));
    EXPECT_EQ(NameLabel(dialog), QStringLiteral("Weiß"));
    dialog.PageControl()->setCurrentIndex(0);
    EXPECT_EQ(dialog.Model().Column(), 12);
    EXPECT_EQ(dialog.Model().Row(), 10);
}

TEST(TDlgColors, ExecuteReturnsTheChosenColour)
{
    TColor color = clBlack;
    EXPECT_TRUE(RunDialog(color, false, [](TDlgColors &dialog) {
        dialog.PressCell(7, 7);
        dialog.findChild<TImgButton *>(QStringLiteral("BtnOK"))->click();
    }));
    EXPECT_EQ(color, NamedGridColor(7, 7));

    color = clLime;
    // Cancel makes Execute return false and leaves the variable alone, even though a cell was
    // pressed before.
    EXPECT_FALSE(RunDialog(color, false, [](TDlgColors &dialog) {
        dialog.PressCell(1, 1);
        dialog.findChild<TImgButton *>(QStringLiteral("BtnCancel"))->click();
    }));
    EXPECT_EQ(color, clLime);

    color = clRed;
    EXPECT_TRUE(RunDialog(color, true, [](TDlgColors &dialog) {
        // Checking the box is enough: OK then returns clTransparent in place of the red the dialog
        // was opened with.
        dialog.findChild<QCheckBox *>(QStringLiteral("CBTransparent"))->setChecked(true);
        dialog.findChild<TImgButton *>(QStringLiteral("BtnOK"))->click();
    }));
    EXPECT_EQ(color, clTransparent);
}

} // namespace

namespace {

TEST(TDlgColors, NumberFieldsFollowAndLead)
{
    TDlgColors dialog;
    dialog.ShowColor(RGBToColor(1, 2, 3), false);
    const auto spin = [&](const char *name) { return dialog.Spin(QString::fromLatin1(name)); };
    EXPECT_EQ(spin("NUDColorR")->Value(), 1);
    EXPECT_EQ(spin("NUDColorB")->Value(), 3);
    // Value is the largest of the three channels, here max(1, 2, 3) = 3.
    EXPECT_EQ(spin("NUDColorV")->Value(), 3);
    dialog.PickSpace(QPoint(40, 200));
    EXPECT_EQ(spin("NUDColorH")->Value(), 40);
    EXPECT_EQ(spin("NUDColorS")->Value(), 255);
    EXPECT_EQ(spin("NUDColorV")->Value(), 111);
    EXPECT_EQ(spin("NUDColorR")->Value(), dialog.Model().R());

    // A field's value counts when it is left or stepped.
    const auto enter = [&](const char *name, int value) {
        TNumUpDown *field = spin(name);
        field->SetValue(value);
        field->OnExit(field);
    };
    enter("NUDColorS", 100);
    // Saturation 100 lifts the value from 111 to 255, and value 50 then lifts the saturation back
    // to 255. The fields show these changes made by the model.
    EXPECT_EQ(spin("NUDColorV")->Value(), 255);
    enter("NUDColorV", 50);
    EXPECT_EQ(spin("NUDColorS")->Value(), 255);
    enter("NUDColorR", 0);
    enter("NUDColorG", 0);
    enter("NUDColorB", 255);
    EXPECT_EQ(spin("NUDColorH")->Value(), 170);
    EXPECT_EQ(spin("NUDColorS")->Value(), 255);
    EXPECT_EQ(spin("NUDColorV")->Value(), 255);
    EXPECT_EQ(dialog.ResultColor(), clBlue);
    spin("NUDColorH")->SetValue(0);
    // The handler takes the number that stands in the field and does not step it further: hue 0 at
    // full saturation and value is red.
    spin("NUDColorH")->OnBtnClick(spin("NUDColorH"), TUDBtnType::btNext);
    EXPECT_EQ(dialog.ResultColor(), clRed);
    Save(dialog, "colordialog-fields.png");
}

} // namespace

namespace {

void Activate(TDlgColors &dialog)
{
    dialog.activateWindow();
    // Keyboard focus goes to the active window only, so the key tests wait for activation first. A
    // failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// On each page Tab and Shift+Tab reach every control once, in screen
// order: the number fields row by row, as they line up.
TEST(TDlgColorsKeyboard, TabFollowsTheScreenOnBothPages)
{
    TColor color = NamedGridColor(2, 2);
    RunDialog(color, true, [](TDlgColors &dialog) {
        Activate(dialog);
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page);
            dialog.PageControl()->setCurrentIndex(page);
            tabchain::checkBothWays(&dialog);
        }
        // Ends the modal loop; without it Execute would not return. The result is of no interest
        // here.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
    });
}

// The colour grid is a stop of its own and shows that it has the focus;
// its keys choose the colour that Return takes, and Escape keeps the one
// passed in.
TEST(TDlgColorsKeyboard, TheGridShowsItsFocusAndReturnTakesTheKeysColour)
{
    TColor color = NamedGridColor(2, 2);
    EXPECT_TRUE(RunDialog(color, true, [](TDlgColors &dialog) {
        Activate(dialog);
        auto *grid = dialog.findChild<QWidget *>(QStringLiteral("DGColors"));
        const auto shot = [grid] {
            // Lets pending events run first, so that the picture shows the grid as it is after the
            // latest focus change.
            QApplication::processEvents();
            return grid->grab().toImage();
        };
        // As a keyboard user comes to it: from the page bar by Tab, and on
        // to the check box.
        QWidget *bar = dialog.PageControl()->tabBar();
        bar->setFocus(Qt::TabFocusReason);
        // The picture without focus is the measure for both later ones: it has to differ while the
        // grid has the focus and be identical again after leaving it.
        const QImage unfocused = shot();
        QTest::keyClick(bar, Qt::Key_Tab);
        ASSERT_TRUE(grid->hasFocus());
        EXPECT_NE(shot(), unfocused) << "the grid shows no focus";
        QTest::keyClick(grid, Qt::Key_Tab);
        ASSERT_FALSE(grid->hasFocus());
        EXPECT_EQ(shot(), unfocused);
        // Back from the check box with Shift+Tab. The arrow then moves from column 2 to 3, and
        // Return takes that cell.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_TRUE(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Return);
    }));
    EXPECT_EQ(color, NamedGridColor(3, 2));
    EXPECT_FALSE(RunDialog(color, true, [](TDlgColors &dialog) {
        Activate(dialog);
        // Down moves the selection inside the dialog, but Escape throws it away, so the colour
        // stays at cell (3, 2).
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Down);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
    }));
    EXPECT_EQ(color, NamedGridColor(3, 2));
}

// Tabbing through the number fields without typing leaves the colour as
// it was: a field left unchanged is no change.
TEST(TDlgColorsKeyboard, TabbingThroughTheFieldsKeepsTheColour)
{
    // Saturation and value both below 255, and not in the grid: the
    // dialog opens on "Erweitert".
    const TColor passed = RGBToColor(120, 90, 60);
    TColor color = passed;
    EXPECT_TRUE(RunDialog(color, false, [](TDlgColors &dialog) {
        Activate(dialog);
        ASSERT_EQ(Shown(dialog), QStringLiteral("TSErweitert"));
        const auto stops = tabchain::screenOrder(&dialog);
        // Forwards from the first stop and backwards from the last, so the fields are entered and
        // left in both directions without a value being typed.
        tabchain::walk(stops.front(), &dialog);
        tabchain::walk(stops.back(), &dialog, true);
        auto *ok = dialog.findChild<TImgButton *>(QStringLiteral("BtnOK"));
        ok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ok, Qt::Key_Return);
    }));
    // This colour has value 120 and a saturation of about 127. If leaving the saturation field
    // counted as a change, the value would jump to 255 and the colour would come back brighter.
    EXPECT_EQ(color, passed);
}

} // namespace
