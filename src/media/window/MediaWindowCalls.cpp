#include "MediaWindowCalls.h"

namespace {

TMediaWindowCalls &calls()
{
    static TMediaWindowCalls installed;
    return installed;
}

template<class F> void take(F &target, const F &source)
{
    if (source)
        target = source;
}

} // namespace

void SetMediaWindowCalls(const TMediaWindowCalls &c)
{
    TMediaWindowCalls &t = calls();
    take(t.newMedium, c.newMedium);
    take(t.askDeleteMedium, c.askDeleteMedium);
    take(t.askDeleteRecording, c.askDeleteRecording);
    take(t.queueLabelPrint, c.queueLabelPrint);
    take(t.queueInlayPrint, c.queueInlayPrint);
    take(t.showMediumQuickInfo, c.showMediumQuickInfo);
    take(t.showRecordingQuickInfo, c.showRecordingQuickInfo);
    take(t.fillMediumQuickInfo, c.fillMediumQuickInfo);
    take(t.lendMedium, c.lendMedium);
    take(t.copyRecording, c.copyRecording);
    take(t.copyMedium, c.copyMedium);
    take(t.exportRecordingXml, c.exportRecordingXml);
    take(t.importRecordingsXml, c.importRecordingsXml);
    take(t.saveFileName, c.saveFileName);
    take(t.openFileName, c.openFileName);
}

void ClearMediaWindowCalls()
{
    calls() = TMediaWindowCalls {};
}

const TMediaWindowCalls &MediaWindowCalls()
{
    return calls();
}
