#include "InstallMediaWindow.h"

#include "MediaWindowCalls.h"
#include "TDlgVerleih.h"
#include "TFrmKopierZiel.h"
#include "TFrmMedienVerw.h"
#include "TFrmMenue.h"
#include "TView.h"

void InstallMediaWindow()
{
    // The window is made on first use and kept until the program ends: the
    // main window owns it from then on and never frees it before.
    RegisterView(ViewMedienVerw, [] { return static_cast<TView *>(new TFrmMedienVerw); });

    // The main window's routines, looked up when called: the window is
    // registered before the main window exists.
    TMediaWindowCalls calls;
    calls.newMedium = [] { return FrmMenue() && FrmMenue()->NewMedium(); };
    calls.askDeleteMedium
        = [](TMediumInfo *&medium) { return FrmMenue() && FrmMenue()->AskDeleteMedium(medium); };
    calls.askDeleteRecording
        = [](TAufnInfo *recording) { return FrmMenue() && FrmMenue()->AskDeleteRecording(recording); };
    calls.queueLabelPrint = [](TMediumInfo *medium, bool note) {
        if (FrmMenue())
            FrmMenue()->QueueLabelPrint(medium, note);
    };
    calls.queueInlayPrint = [](TMediumInfo *medium, bool note) {
        if (FrmMenue())
            FrmMenue()->QueueInlayPrint(medium, note);
    };
    calls.showMediumQuickInfo = [](TMediumInfo *medium) {
        if (FrmMenue())
            FrmMenue()->ShowMediumQuickInfo(medium);
    };
    calls.showRecordingQuickInfo = [](TAufnInfo *recording) {
        if (FrmMenue())
            FrmMenue()->ShowRecordingQuickInfo(recording, nullptr);
    };
    calls.fillMediumQuickInfo = [](TMediumInfo *medium) {
        if (FrmMenue())
            FrmMenue()->FillMediumQuickInfo(medium);
    };
    calls.lendMedium = [](TMediumInfo *medium) { return LendMedium(medium); };
    // A copy-target dialog made for each call and freed after it.
    calls.copyRecording = [](TAufnInfo *&recording) {
        TFrmKopierZiel dialog(FrmMedienVerw());
        return dialog.AufnahmeKopieren(recording, true);
    };
    calls.copyMedium = [](TMediumInfo *&medium) {
        TFrmKopierZiel dialog(FrmMedienVerw());
        return dialog.MediumKopieren(medium);
    };
    SetMediaWindowCalls(calls);
}
