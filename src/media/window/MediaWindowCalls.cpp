/*
 * Keeps the one process-wide table of callbacks through which the media window reaches its
 * neighbours. Installers merge their parts into it with SetMediaWindowCalls, and readers get a
 * reference to that same table, so a part installed later also shows through a reference taken
 * earlier.
 */
#include "MediaWindowCalls.h"

namespace {

TMediaWindowCalls &calls()
{
    static TMediaWindowCalls installed;
    return installed;
}

} // namespace

void SetMediaWindowCalls(const TMediaWindowCalls &c)
{
    TMediaWindowCalls &t = calls();
    TakeInstalledCall(t.newMedium, c.newMedium);
    TakeInstalledCall(t.askDeleteMedium, c.askDeleteMedium);
    TakeInstalledCall(t.askDeleteRecording, c.askDeleteRecording);
    TakeInstalledCall(t.queueLabelPrint, c.queueLabelPrint);
    TakeInstalledCall(t.queueInlayPrint, c.queueInlayPrint);
    TakeInstalledCall(t.showMediumQuickInfo, c.showMediumQuickInfo);
    TakeInstalledCall(t.showRecordingQuickInfo, c.showRecordingQuickInfo);
    TakeInstalledCall(t.fillMediumQuickInfo, c.fillMediumQuickInfo);
    TakeInstalledCall(t.lendMedium, c.lendMedium);
    TakeInstalledCall(t.copyRecording, c.copyRecording);
    TakeInstalledCall(t.copyMedium, c.copyMedium);
    TakeInstalledCall(t.exportRecordingXml, c.exportRecordingXml);
    TakeInstalledCall(t.importRecordingsXml, c.importRecordingsXml);
    TakeInstalledCall(t.saveFileName, c.saveFileName);
    TakeInstalledCall(t.openFileName, c.openFileName);
}

void ClearMediaWindowCalls()
{
    // Assigning a fresh table empties every member, which installing an empty table could not do,
    // since the merge skips empty members.
    calls() = TMediaWindowCalls {};
}

const TMediaWindowCalls &MediaWindowCalls()
{
    return calls();
}
