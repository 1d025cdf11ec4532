/*
 * Runs the steps around creating, editing, deleting and showing a recording, while the windows
 * themselves are called through installed callbacks. Creating and editing call the window first
 * and send notices only if it reports success. Deletion goes the other way round: rows are removed
 * in a transaction, and after the commit ForgetDeletedRecording tells the views and releases the
 * object. The installed callbacks and the changed flag are shared by the whole program, and no
 * lock guards them here.
 */
#include "RecordingEntry.h"

#include "CassetteOccupancy.h"
#include "CatalogueSchema.h"
#include "ChangeHub.h"
#include "Database.h"
#include "DeletionCounters.h"
#include "LongPlayAreas.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TMyTable.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <vector>

namespace {

TRecordingEntryWindows installed;
bool catalogueChanged = false;

// The hourglass for the time the entry window takes to come up and save;
// restored whatever happens.
class WaitCursor
{
public:
    WaitCursor()
    {
        // The cast gives null without a GUI application, for instance in a console program, where
        // an override cursor cannot be set.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
    // Qt stacks override cursors, so a copy would pop one more than was pushed.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

void SetRecordingEntryWindows(const TRecordingEntryWindows &windows)
{
    // An empty std::function tests false and is skipped, so passing one cannot uninstall a
    // callback; ClearRecordingEntryWindows does that, for all members together.
    if (windows.addRecording)
        installed.addRecording = windows.addRecording;
    if (windows.changeRecording)
        installed.changeRecording = windows.changeRecording;
    if (windows.runRecordingInfo)
        installed.runRecordingInfo = windows.runRecordingInfo;
    if (windows.showRecordingQuickInfo)
        installed.showRecordingQuickInfo = windows.showRecordingQuickInfo;
}

void ClearRecordingEntryWindows()
{
    installed = {};
}

const TRecordingEntryWindows &RecordingEntryWindows()
{
    return installed;
}

TAufnInfo *NewRecording(TMediumInfo *medium, int start, int length, bool longPlay)
{
    if (!installed.addRecording)
        return nullptr;
    WaitCursor wait;
    // The callback takes the flag before the times, and start and length widen from int to double;
    // -1 passes through unchanged.
    TAufnInfo *recording = installed.addRecording(medium, longPlay, start, length);
    if (!recording)
        return nullptr;
    // A new free area needs no room cut out for it. The split precedes the notices, so listeners
    // see the areas already adjusted.
    if (!IsFreeLongPlayArea(recording))
        SplitLongPlayFreeArea(recording);
    NotifyRecordingAdded(recording);
    UpdateCassetteOccupancy(medium);
    NotifyMediumChanged(medium);
    return recording;
}

bool EditRecording(TAufnInfo *recording, bool copy)
{
    if (!installed.changeRecording || !installed.changeRecording(recording, copy))
        return false;
    NotifyRecordingChanged(recording);
    if (installed.showRecordingQuickInfo)
        installed.showRecordingQuickInfo(recording);
    return true;
}

namespace {

// The table must already exist: the pointer is dereferenced unchecked.
engine::Database &CatalogueDatabase()
{
    return *ModelTable(TableNames::Aufnahmen)->database();
}

// A recording never stored, and the placeholder of unknown ones, have no
// rows: deleting them touches no table.
bool IsStored(const TAufnInfo *recording)
{
    return recording != UnknownRecording() && recording->LfdNr != -1;
}

} // namespace

// Opens no transaction itself; the caller must commit before passing the result to
// ForgetDeletedRecording.
bool DeleteStoredRecording(TAufnInfo *recording)
{
    if (!IsStored(recording))
        return false;
    // The rows go with the recording's links in every group.
    return DeleteRecordingRows(recording);
}

void ForgetDeletedRecording(TAufnInfo *recording, bool rowDeleted)
{
    // The notice goes out while the object can still be read.
    NotifyRecordingDeleted(recording);
    // Fetched now, because the recording must not be touched after ForgetRecording.
    TMediumInfo *medium = recording->Medium;
    if (recording != UnknownRecording()) {
        // A recording that was never stored is forgotten too, but does not count as deleted.
        if (rowDeleted)
            CountDeletedRecording();
        ForgetRecording(recording);
        if (medium && medium != PseudoMedium())
            UpdateCassetteOccupancy(medium);
    }
    if (medium)
        UpdateCassetteOccupancy(medium);
    UpdateShellStatus();
}

void DeleteRecording(TAufnInfo *recording)
{
    bool rowDeleted = false;
    if (IsStored(recording)) {
        engine::Transaction transaction(CatalogueDatabase());
        rowDeleted = DeleteStoredRecording(recording);
        transaction.commit();
    }
    ForgetDeletedRecording(recording, rowDeleted);
}

void DeleteRecordingsOfMedium(TMediumInfo *medium)
{
    // The last one first, as a user deleting them one by one would.
    std::vector<TAufnInfo *> recordings;
    // The pointers are copied first, so the loops below do not depend on the medium's list while
    // recordings are being forgotten.
    for (int i = medium->AufnListe.Count() - 1; i >= 0; --i)
        recordings.push_back(medium->AufnListe.Item<TAufnInfo>(i));
    std::vector<bool> rowDeleted(recordings.size(), false);
    // Without any stored recording there are no rows to delete, so no transaction is opened.
    if (std::any_of(recordings.begin(), recordings.end(), IsStored)) {
        engine::Transaction transaction(CatalogueDatabase());
        for (std::size_t i = 0; i < recordings.size(); ++i)
            rowDeleted[i] = DeleteStoredRecording(recordings[i]);
        transaction.commit();
    }
    for (std::size_t i = 0; i < recordings.size(); ++i)
        ForgetDeletedRecording(recordings[i], rowDeleted[i]);
}

void DeleteRecordingOnMedium(TAufnInfo *recording)
{
    // Read before the deletion, since the recording is gone afterwards. The pseudo medium becomes
    // null and so gets neither merge nor notice.
    TMediumInfo *medium = recording->Medium == PseudoMedium() ? nullptr : recording->Medium;
    DeleteRecording(recording);
    if (medium) {
        MergeFreeLongPlayAreas(medium);
        NotifyMediumChanged(medium);
    }
}

void KeepPlaceAsFreeArea(TAufnInfo *recording)
{
    MarkAsFreeLongPlayArea(recording);
    // Sent before the merge, so the views hear of this recording before its area can be joined
    // with others.
    NotifyRecordingChanged(recording);
    if (recording->Medium && recording->Medium != PseudoMedium())
        MergeFreeLongPlayAreas(recording->Medium);
}

quint8 ShowRecordingInfo(TAufnInfo *&recording)
{
    if (!installed.runRecordingInfo)
        return 0;
    const quint8 code = installed.runRecordingInfo(recording);
    // The callback may have replaced the pointer, so the notice concerns the recording it left
    // there, not necessarily the one passed in.
    if (code == 1)
        NotifyRecordingChanged(recording);
    return code;
}

bool CatalogueChanged()
{
    return catalogueChanged;
}

void SetCatalogueChanged(bool changed)
{
    catalogueChanged = changed;
}
