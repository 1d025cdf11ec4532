#pragma once

namespace engine {
class Database;
}

#include "RecordingTitles.h"
#include "TAufnInfo.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <vector>

class TSortList;
struct TKategorie;
struct TLookupInfo;
struct TMediumInfo;

// The recordings of the open database, held in memory: loaded whole when
// the database opens and written back row by row. Three lists hold them:
// by record number (owning), by display title (the same recordings), and
// the orphans whose medium no longer exists (owning, in no other list).
// Each recording of a real medium is also in its medium's AufnListe.
// Look-ups by number never fail: they give the unknown recording.

// The lists; valid between CreateRecordingLists and FreeRecordingLists.
TSortList &RecordingsByLfdNr();
// The title list is sorted on the reader's thread after loading and filled
// on the first call after an open: ask for it afresh rather than keep the
// reference across an open.
TSortList &RecordingsByTitle();
TSortList &OrphanRecordings();
// The placeholder "?? Aufnahme unbekannt!"; nullptr before the first
// CreateRecordingLists.
TAufnInfo *UnknownRecording();

// A new record of the category: number -1, every lookup at its none entry.
// It belongs to the caller until it is entered into the lists.
TAufnInfo *NewAufnInfo(TKategorie *category);
void FreeRecordingInfo(TAufnInfo *&recording);

void CreateRecordingLists();
void FreeRecordingLists();
// Reads every row of "TVX2-Aufnahmen" into the lists and the media's
// recording lists in one pass, then sorts each list once and computes the
// occupancy of every medium that got recordings.
void LoadRecordings();
// Starts reading the recordings on a thread of their own, for the
// LoadRecordings that follows: called once the articles are padded and
// while the rest of the catalogue loads. Reading never changes what the
// lists show before LoadRecordings; freeing the lists stops it.
void StartReadingRecordings();
// The same before the tables are opened, on the database once it is held
// and its version checked: the reader reads while the tables open and the
// lookups load, and StartReadingRecordings gives it the articles.
void StartReadingRecordingsEarly(engine::Database &database);
void StopReadingRecordings();

// Writes the recording's row and its file row as one transaction. A file
// row exists only for media of kinds 1 and 4; on other kinds it is deleted
// and the file name and size are cleared. On failure the tables and the
// recording are left as they were and the error reaches the caller.
// Sizes are whole KB; the 32-bit column holds them unsigned, so up to
// 4 TiB - 1 KB; a larger size is refused with EConvertError.
void SaveRecording(TAufnInfo *recording, bool isNew);
// The position of a column of "TVX2-Aufnahmen", for UpdateRecordingFields.
int RecordingFieldIndex(const QString &fieldName);
// Edits the stored row: each value goes to the field at the same position
// of the list. Returns the row's number; -1 for number -1 or a missing row,
// which is never appended.
int UpdateRecordingFields(int number, const QList<int> &fields, const QVariantList &values);
// Deletes the recording's row and its file row (when they exist), takes it
// off its medium (whose occupancy is recomputed) and out of the lists, and
// frees it.
void DeleteRecordingRow(TAufnInfo *recording);
void AttachRecordingToMedium(TAufnInfo *recording, bool resort);
void DetachRecordingFromMedium(TAufnInfo *recording);
// Writes the new medium's number into the recording's row first; only when
// that succeeded does the recording change media in memory.
void MoveRecordingToMedium(TMediumInfo *oldMedium, TMediumInfo *newMedium, TAufnInfo *recording);
// Duplicates the recording's row onto the medium, with its file row when
// the medium keeps files, as one transaction, and enters the copy into the
// lists. nullptr when the recording's row is missing.
TAufnInfo *CopyRecordingToMedium(TAufnInfo *recording, TMediumInfo *medium);
// The in-memory copy with the given number on the medium, entered into both
// lists and the medium's list. File name and size go along only to media of
// kinds 1 and 4. Counts as a new recording for the automatic backup.
TAufnInfo *CopyAufnInfo(TAufnInfo *recording, TMediumInfo *medium, int newNumber);

TAufnInfo *RecordingByLfdNr(int number);
// nullptr when absent.
TAufnInfo *FindRecordingByLfdNr(int number);

// A field of the stored row as text; empty when the row is missing.
QString ReadRecordingText(int field, int number);
QString ReadInhalt(int number);
QString ReadKommentar(int number);
QString ReadTechInfos(int number);

// Every recording of the old class gets the new one, written as one
// transaction.
void ReplaceKlasseInRecordings(TLookupInfo *oldClass, TLookupInfo *newClass);
bool KlasseIsUsed(const TLookupInfo *classEntry);

// The quick search: fills the (non-owning) list, in title order, with the
// recordings whose title with its article in front contains the text, both
// lower-cased; free LongPlay areas are never hits. An empty text lists
// every recording.
void QuickSearchTitles(const QString &text, TSortList &list);
// Tells the quick search that a title was changed in memory without
// SaveRecording (which tells it itself).
void TitlesChanged();
// Answers whether any matched.
bool FindRecordingsByTitle(const QString &text, TSortList &list);

// Splits every title again with the current articles.
void ResplitArticles();
// Building blocks of the routines that change several recordings as one
// transaction and touch memory only once it is committed.
// Deletes the recording's row, file row, music titles and scenes; true when
// the row existed. Runs inside the caller's transaction when there is one.
bool DeleteRecordingRows(const TAufnInfo *recording);
// The music titles and scenes stored for the recording of that number.
void DeleteScenesAndMusicRows(int recordingNumber);
// Takes the recording off its medium and out of the lists and frees it;
// nothing is written and no occupancy recomputed.
void ForgetRecording(TAufnInfo *recording);
// Enters a recording into the list by number and the title list.
void EnterRecording(TAufnInfo *recording);
// EnterRecording for each, in their sequence, at the cost of one sort for
// many: they may come in any order. On failure none of them is listed.
void EnterRecordings(const std::vector<TAufnInfo *> &recordings);
