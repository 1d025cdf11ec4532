#include "MediaEntry.h"

#include "RecordingEntry.h"
#include "RecordingInfoHost.h"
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
}

void CloseMediaEntryWindows()
{
    FreeFrmEingabe();
    FreeFrmAufnInfo();
}
