/*
 * Connects the entry and information windows to the program through callbacks that fetch the
 * window when called, so none of them holds a pointer across a database change.
 */
#include "MediaEntry.h"

#include "RecordingEntry.h"
#include "RecordingInfoHost.h"
#include "ShellCommands.h"
#include "TDlgPersonen.h"
#include "TFrmAufnInfo.h"
#include "TFrmEingabe.h"

void InstallMediaEntry()
{
    TRecordingEntryWindows windows;
    windows.addRecording = [](TMediumInfo *medium, bool longPlay, double start, double length) {
        return FrmEingabe()->AddRecording(medium, longPlay, start, length);
    };
    windows.changeRecording
        = [](TAufnInfo *recording, bool copy) { return FrmEingabe()->ChangeRecording(recording, copy); };
    SetRecordingEntryWindows(windows);
    SetRecordingInfoViewFactory([]() -> TRecordingInfoView * { return FrmAufnInfo(); });
    // The windows keep the closing database's records and defaults.
    AddDatabaseClosedHandler([] {
        CloseMediaEntryWindows();
        FreePickDialogs();
    });
}

void CloseMediaEntryWindows()
{
    // Neither window survives this call; the next request through FrmAufnInfo builds a new one for
    // the database open by then.
    FreeFrmEingabe();
    FreeFrmAufnInfo();
}
