#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;
struct TAufnInfo;

// The recording information view as the main window hosts it
// (TFrmMenue::RunRecordingInfo): the media library registers it; the main
// window parents its form into the client panel while it runs.
class TRecordingInfoView
{
public:
    virtual ~TRecordingInfoView() = default;

    virtual QWidget *Form() = 0;
    // The window's caption for the main window's title.
    virtual QString Caption() const = 0;
    // Stops the timer that frees the hidden view.
    virtual void StopReleaseTimer() { }
    // TFrmAufnInfo.ShowRecording: runs until the user leaves the view; the
    // variable holds the recording shown last. Result codes as
    // ShowRecordingInfo's (RecordingEntry.h).
    virtual quint8 ShowRecording(TAufnInfo *&recording) = 0;
};

// Gives the view made on first use (the media library owns it and keeps it
// until it frees itself); empty until the library registers.
using TRecordingInfoViewFactory = std::function<TRecordingInfoView *()>;
void SetRecordingInfoViewFactory(TRecordingInfoViewFactory factory);
TRecordingInfoView *RecordingInfoView();
bool RecordingInfoViewRegistered();
