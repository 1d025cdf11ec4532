#pragma once

#include <QtGlobal>

#include <functional>

struct TAufnInfo;
struct TMediumInfo;

// The one door through which every window creates, changes, deletes or
// shows a recording. It owns no window: the entry window and the
// information view install themselves (SetRecordingEntryWindows) when their
// library starts; until then NewRecording and EditRecording change nothing
// and ShowRecordingInfo reports 0.

struct TRecordingEntryWindows
{
    // TFrmEingabe.AddRecording: the medium, the LongPlay flag, start and
    // length in seconds (-1 to let the window propose). The stored recording
    // or nullptr when the user cancelled.
    std::function<TAufnInfo *(TMediumInfo *medium, bool longPlay, double start, double length)> addRecording;
    // TFrmEingabe.ChangeRecording: true when the user saved.
    std::function<bool(TAufnInfo *recording, bool copy)> changeRecording;
    // TFrmMenue.RunRecordingInfo: hosts the information view; the variable
    // holds the recording shown last on return. Result codes as
    // ShowRecordingInfo's.
    std::function<quint8(TAufnInfo *&recording)> runRecordingInfo;
    // TFrmMenue.ShowRecordingQuickInfo after a saved change.
    std::function<void(TAufnInfo *recording)> showRecordingQuickInfo;
};

// Installs (or with empty members removes) the windows' parts. Members left
// empty keep what another library installed.
void SetRecordingEntryWindows(const TRecordingEntryWindows &windows);
void ClearRecordingEntryWindows();
const TRecordingEntryWindows &RecordingEntryWindows();

// Start and length in whole seconds, -1 to let the entry window propose.
// The new, stored recording, or nullptr when cancelled.
TAufnInfo *NewRecording(TMediumInfo *medium, int start, int length, bool longPlay);
// True when the user saved.
bool EditRecording(TAufnInfo *recording, bool copy);
// Deletes the recording with all its links and frees it; the caller must
// not use it afterwards. Asking the user is the caller's task. The rows and
// links go in one transaction; only after its commit do the views hear of
// it and memory let it go, so a failure leaves both as they were and tells
// nobody.
void DeleteRecording(TAufnInfo *recording);
// DeleteRecording in two halves, for operations that delete a recording in
// their own transaction: the rows and links inside it (true when the row
// existed), and after its commit the notices and the freeing.
bool DeleteStoredRecording(TAufnInfo *recording);
void ForgetDeletedRecording(TAufnInfo *recording, bool rowDeleted);
// DeleteRecording for every recording of the medium, the last first, with
// all their rows in one transaction.
void DeleteRecordingsOfMedium(TMediumInfo *medium);
// The user's deletion of a recording: DeleteRecording, then the free
// LongPlay areas of its medium merged and the views told that it changed.
void DeleteRecordingOnMedium(TAufnInfo *recording);
// The user's deletion that keeps the place on the tape: the recording
// becomes a free LongPlay area (MarkAsFreeLongPlayArea), the views hear of
// the change, and the areas of its medium are merged.
void KeepPlaceAsFreeArea(TAufnInfo *recording);
// 0 nothing changed, 1 the shown recording was changed, 2 moved to another
// position, 3 a copy was made and is to be edited.
quint8 ShowRecordingInfo(TAufnInfo *&recording);

// Set whenever the entry window saved a recording; the free-capacity search
// reads it to know that its results may be stale, and clears it.
bool CatalogueChanged();
void SetCatalogueChanged(bool changed);
