// Shows the print window's tabs and pages one after the other on a real
// display, so that they can be looked at:
//   TVX_SHOW_MS=3000 QT_QPA_PLATFORM=xcb tvx_printing_window_tests
//       --gtest_filter=ShowPrintWindow.*
// Without TVX_SHOW_MS the test does nothing.
#include "PrintWindowFixture.h"

#include "TFrmEtikettenStart.h"
#include "TFrmLayoutDefDlg.h"
#include "TFrmMerkliste.h"
#include "TQDLKassVonBis.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace {

using ShowPrintWindow = PrintWindowFixture;

// Checks nothing and passes if it runs through; its worth is in what can be seen.
TEST_F(ShowPrintWindow, EveryPageInTurn)
{
    // An unset or unreadable variable gives 0 and skips the test before a window is made.
    const int ms = qEnvironmentVariableIntValue("TVX_SHOW_MS");
    if (ms <= 0)
        GTEST_SKIP() << "TVX_SHOW_MS not set";
    start();
    const int labels = LabelLayout(QStringLiteral("Kombi 5+6"), 2, 5, 3);
    const int inlays = InlayLayout(QStringLiteral("Video8"), 1400);
    const auto tapes = Cassettes(12);
    QueueMediaForLayout(false, labels, Numbers(tapes));
    form->showMaximized();
    // The designs are filled before Open(), so the window meets them when it appears.
    for (TPrintDesignKind kind : { pdBackLabel, pdTopLabel, pdInlayA, pdInlayB, pdInlayC }) {
        TPrintDesign &d = PrintDesigns()[kind];
        d.Flags[TPrintDesign::ShowNumber] = d.Flags[TPrintDesign::ShowTitle] = true;
        d.Flags[TPrintDesign::CutLines] = d.Flags[TPrintDesign::ShowNorm] = true;
        d.Background = TColorBlendInfo { 0xF0E0C0, 255, 0xFFFFFF, 255, bfVert, true };
    }
    TFrmDrucken *w = Open(0, labels, inlays);
    w->PCEtiketten->setCurrentIndex(1);
    w->Entwurf[pdBackLabel]->setChecked(true);
    w->Entwurf[pdTopLabel]->setChecked(true);
    w->Zeilen[pdTopLabel]->setValue(5);
    for (int page = 0; page < 2; ++page) {
        w->PCEtiketten->setCurrentIndex(page);
        ShowFor(ms);
    }
    w->ShowTab(TFrmDrucken::TabEinleger);
    for (int page = 0; page < 3; ++page) {
        w->PCEinleger->setCurrentIndex(page);
        // Relies on pdInlayA, pdInlayB and pdInlayC following each other in the order of the
        // pages.
        w->Entwurf[pdInlayA + page]->setChecked(true);
        ShowFor(ms);
    }
    w->ShowTab(TFrmDrucken::TabEtiketten);
    // From here on this local hides the fixture's start().
    TFrmEtikettenStart start(w);
    start.Choose(4);
    start.show();
    ShowFor(ms);
    start.hide();
    // Takes the place of the modal call and returns after ms, so nobody has to close the list.
    TFrmMerkliste::SetExecHook([ms](TFrmMerkliste &list) {
        list.show();
        ShowFor(ms);
        return int(QDialog::Accepted);
    });
    w->BtnEtiListeSehen->click();
    TFrmMerkliste::SetExecHook({});
    // The layout dialog of each kind, shown and while editing with a
    // measure marked.
    TFrmLayoutDefDlg::SetExecHook([ms](TFrmLayoutDefDlg &dialog) {
        ShowFor(ms);
        dialog.BtnAendern->click();
        // One hook serves both dialogs; ForLabels tells which of them is open.
        QDoubleSpinBox *measure = dialog.ForLabels ? dialog.Ruecken.Hoehe : dialog.BereichB.Breite;
        measure->setFocus();
        ShowFor(ms);
        // Ends the editing begun with BtnAendern before the hook returns.
        dialog.BtnCancel->click();
    });
    w->BtnEtiDefinieren->click();
    w->ShowTab(TFrmDrucken::TabEinleger);
    w->BtnEinDefinieren->click();
    // The fixture's TearDown leaves this static hook alone, so it is cleared here.
    TFrmLayoutDefDlg::SetExecHook({});
}

} // namespace
