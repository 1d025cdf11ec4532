/*
 * Keeps the free areas of a LongPlay cassette in step with the recordings on it: cuts them around
 * a recording, joins those that touch, shifts what follows and turns a recording into a free area.
 * Splitting and merging first plan their changes without touching the records, then write the rows
 * in one transaction, and only after the commit change memory. Shifting also changes memory last,
 * whereas marking must change the record first, because it is saved from memory, and restores it
 * from a copy on failure. Views are told of a removed area while its record still exists.
 */
#include "LongPlayAreas.h"

#include "CassetteOccupancy.h"
#include "CatalogueSchema.h"
#include "ChangeHub.h"
#include "Database.h"
#include "DeletionCounters.h"
#include "ModelTables.h"
#include "RecordingSave.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "TableWrites.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The column indexes of the recordings table, looked up by name once per operation instead of for
// each row written.
struct RecordingColumns
{
    explicit RecordingColumns(const TMyTable &table)
        : MediumNr(table.FieldIndex(QStringLiteral("MediumNr"), true))
        , TimeCode(table.FieldIndex(QStringLiteral("TimeCode"), true))
        , Laenge(table.FieldIndex(QStringLiteral("Laenge"), true))
        , AufnOpts(table.FieldIndex(QStringLiteral("AufnOpts"), true))
        , Titel(table.FieldIndex(QStringLiteral("Titel"), true))
        , Kategorie(table.FieldIndex(QStringLiteral("Kategorie"), true))
        , LfdNr(table.FieldIndex(QStringLiteral("LfdNr"), true))
    { }
    int MediumNr, TimeCode, Laenge, AufnOpts, Titel, Kategorie, LfdNr;
};

// Writes columns of a stored recording's row; a recording without a row is
// changed in memory only.
void WriteColumns(TMyTable &table, const TAufnInfo *recording, const QList<std::pair<int, QVariant>> &values)
{
    if (recording->LfdNr == -1 || !table.findKey({ recording->LfdNr }))
        return;
    // The row has been found by its key above, so the edit applies to this recording and touches
    // only the columns passed in.
    PostRow(table, [&] {
        table.edit();
        for (const auto &[field, value] : values)
            table.setValue(field, value);
    });
}

// A change planned for memory, applied once the rows are committed.
struct AreaChange
{
    // Time code and length are the complete new values, not differences. The area is not owned.
    TAufnInfo *area = nullptr;
    double timeCode = 0;
    double laenge = 0;
};

} // namespace

QString FreeLongPlayAreaTitle()
{
    return QStringLiteral("[\"freier\" LongPlay-Bereich]");
}

void SplitLongPlayFreeArea(TAufnInfo *recording)
{
    TMediumInfo *medium = recording ? recording->Medium : nullptr;
    if (!medium || !medium->Kassette())
        return;
    // The recording covers the stretch from s to e, each area below the one from as to ae.
    // Stretches that only meet at an end, such as e equal to as, leave the area alone.
    const double s = recording->TimeCode;
    const double e = s + recording->Laenge;

    // Plan first: which areas go, which change, and the part behind the
    // recording when it lies inside an area.
    std::vector<TAufnInfo *> removed;
    std::vector<AreaChange> changed;
    std::vector<std::unique_ptr<TAufnInfo>> added;
    for (TAufnInfo *area : RecordingsOf(medium)) {
        if (area == recording || !IsFreeLongPlayArea(area))
            continue;
        const double as = area->TimeCode;
        const double ae = as + area->Laenge;
        // The recording covers the whole area, so nothing of it remains.
        if (s <= as && e >= ae) {
            removed.push_back(area);
        } else if (s <= as && as < e && e < ae) {
            // The front is covered: an area from 600 to 1200 under a recording from 500 to 700 now
            // starts at 700 with length 500.
            changed.push_back({ area, e, ae - e });
        } else if (as < s && e < ae) {
            // The recording lies inside: an area from 0 to 3600 with a recording from 1000 to 1600
            // keeps 0 to 1000, and a new area takes 1600 to 3600 with length 2000.
            changed.push_back({ area, as, s - as });
            // Held by a unique_ptr until the commit, so a failed transaction frees the new record,
            // which no list knows yet.
            std::unique_ptr<TAufnInfo> behind(NewAufnInfo(area->Kategorie));
            behind->Titel = FreeLongPlayAreaTitle();
            behind->Medium = medium;
            behind->TimeCode = e;
            behind->Laenge = ae - e;
            SetOptionBit(behind->AufnOpts, AufnOptLongPlay, true);
            SetOptionBit(behind->AufnOpts, AufnOptErasable, true);
            added.push_back(std::move(behind));
        } else if (as < s && s < ae && ae <= e) {
            // The tail is covered: an area from 0 to 3600 with a recording from 3000 to 4000 keeps
            // its start and shrinks to length 3000.
            changed.push_back({ area, as, s - as });
        }
    }
    // The list of added areas needs no test, since each added one comes with a shortened one in
    // changed.
    if (removed.empty() && changed.empty())
        return;

    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    const RecordingColumns c(*table);
    std::vector<int> addedNumbers;
    int deletedRows = 0;
    try {
        engine::Transaction transaction(*table->database());
        // Rows that really went are only counted here. The deletion counter is raised after the
        // commit, so a rollback leaves it correct.
        for (const TAufnInfo *area : removed) {
            if (DeleteRecordingRows(area))
                ++deletedRows;
        }
        for (const AreaChange &change : changed) {
            // The time code is written only when the front was cut off; in the other cases the
            // area keeps its start.
            if (change.timeCode != change.area->TimeCode)
                WriteColumns(
                    *table, change.area, { { c.TimeCode, change.timeCode }, { c.Laenge, change.laenge } });
            else
                WriteColumns(*table, change.area, { { c.Laenge, change.laenge } });
        }
        for (const auto &area : added) {
            PostRow(table, [&] {
                table->append();
                table->setValue(c.MediumNr, medium->LfdNr);
                table->setValue(c.TimeCode, area->TimeCode);
                table->setValue(c.Laenge, area->Laenge);
                table->setValue(c.AufnOpts, qint32(area->AufnOpts));
                // Kept with the row, so that the area reads back as it is shown.
                table->setValue(c.Kategorie, area->Kategorie ? area->Kategorie->LfdNr : 0);
                table->setValue(c.Titel, area->Titel);
            });
            // The table gives the number when the row is posted, so it can be read only now. It is
            // kept aside, in the same order as added, until the commit.
            addedNumbers.push_back(int(table->asInteger(c.LfdNr)));
        }
        transaction.commit();
    } catch (...) {
        // Drops a row left half edited by the failure, so that the shared table object can be used
        // again.
        CancelPendingRow(table);
        throw;
    }

    for (int i = 0; i < deletedRows; ++i)
        CountDeletedRecording();
    // Open views and the quick-search hits hold the areas: they hear of
    // each one before it is freed.
    for (TAufnInfo *area : removed) {
        NotifyRecordingDeleted(area);
        ForgetRecording(area);
    }
    for (const AreaChange &change : changed) {
        change.area->TimeCode = change.timeCode;
        change.area->Laenge = change.laenge;
    }
    std::vector<TAufnInfo *> entered;
    for (size_t i = 0; i < added.size(); ++i) {
        // From here the model owns the record. The number must be set before EnterRecording, which
        // lists the recording.
        TAufnInfo *area = added[i].release();
        area->LfdNr = addedNumbers[i];
        EnterRecording(area);
        medium->AufnListe.Add(area);
        entered.push_back(area);
    }
    // Changed start times and new areas can alter the order on the cassette, so it is sorted
    // before the views hear of the changes and read it.
    ResortMediumRecordings(medium);
    for (const AreaChange &change : changed)
        NotifyRecordingChanged(change.area);
    for (TAufnInfo *area : entered)
        NotifyRecordingAdded(area);
    // The status line counts the titles: areas that went leave it short.
    if (!removed.empty())
        UpdateShellStatus();
}

void MergeFreeLongPlayAreas(TMediumInfo *medium)
{
    if (!medium)
        return;
    std::vector<TAufnInfo *> recordings = RecordingsOf(medium);
    std::vector<AreaChange> changed;
    std::vector<TAufnInfo *> removed;
    if (recordings.size() > 1) {
        size_t first = 0;
        double firstLength = recordings[0]->Laenge;
        bool firstChanged = false;
        // Ends the current run of joined areas: if it grew, its final length is planned as a
        // change of its first area. It has to run at each break and once more after the loop, or
        // the last run would be lost.
        const auto closeFirst = [&] {
            if (firstChanged)
                changed.push_back({ recordings[first], recordings[first]->TimeCode, firstLength });
            firstChanged = false;
        };
        for (size_t next = 1; next < recordings.size(); ++next) {
            TAufnInfo *a = recordings[first];
            TAufnInfo *b = recordings[next];
            // Uses the length gathered so far, not the stored one, so that a chain joins up: 0 to
            // 600, 600 to 1500 and 1400 to 1600 become one area of length 1600.
            const double firstEnd = a->TimeCode + firstLength;
            if (IsFreeLongPlayArea(a) && IsFreeLongPlayArea(b) && firstEnd >= b->TimeCode) {
                // The union of both stretches: an overlap counts once.
                firstLength = std::max(firstEnd, b->TimeCode + b->Laenge) - a->TimeCode;
                firstChanged = true;
                removed.push_back(b);
            } else {
                closeFirst();
                first = next;
                firstLength = b->Laenge;
            }
        }
        closeFirst();
    }
    // What would be left on the cassette after the joins. Two touching areas alone on a tape leave
    // one, which then goes too, so the tape ends up without recordings.
    const size_t remaining = recordings.size() - removed.size();
    TAufnInfo *lastArea = nullptr;
    if (remaining == 1) {
        for (TAufnInfo *r : recordings) {
            if (std::find(removed.begin(), removed.end(), r) == removed.end())
                lastArea = IsFreeLongPlayArea(r) ? r : nullptr;
        }
        if (lastArea) {
            removed.push_back(lastArea);
            // The last area's row is about to be deleted, so a planned new length for it is
            // dropped; otherwise it would be notified as changed after it had been freed.
            changed.erase(std::remove_if(changed.begin(), changed.end(),
                              [&](const AreaChange &change) { return change.area == lastArea; }),
                changed.end());
        }
    }

    if (!removed.empty() || !changed.empty()) {
        TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
        const RecordingColumns c(*table);
        int deletedRows = 0;
        try {
            engine::Transaction transaction(*table->database());
            // Only the length is written: a joined area starts where its first part started.
            for (const AreaChange &change : changed)
                WriteColumns(*table, change.area, { { c.Laenge, change.laenge } });
            for (const TAufnInfo *area : removed) {
                if (DeleteRecordingRows(area))
                    ++deletedRows;
            }
            transaction.commit();
        } catch (...) {
            CancelPendingRow(table);
            throw;
        }
        for (int i = 0; i < deletedRows; ++i)
            CountDeletedRecording();
        for (const AreaChange &change : changed)
            change.area->Laenge = change.laenge;
        // Open views and the quick-search hits hold the merged areas: they
        // hear of each one before it is freed.
        for (TAufnInfo *area : removed) {
            NotifyRecordingDeleted(area);
            ForgetRecording(area);
        }
        for (const AreaChange &change : changed)
            NotifyRecordingChanged(change.area);
        if (!removed.empty())
            UpdateShellStatus();
    }
    // Runs even when no area was joined or removed, so the occupancy is brought up to date by
    // every call with a medium.
    UpdateCassetteOccupancy(medium);
}

void ShiftFollowingRecordings(TMediumInfo *medium, TAufnInfo *recording, int amount, bool up)
{
    if (!medium)
        return;
    const std::vector<TAufnInfo *> recordings = RecordingsOf(medium);
    auto position = std::find(recordings.begin(), recordings.end(), recording);
    if (position == recordings.end())
        return;
    // Step past the recording itself, then past at most one free area, which keeps its place while
    // everything behind it moves.
    ++position;
    if (position != recordings.end() && IsFreeLongPlayArea(*position))
        ++position;
    // Moving down is a negative shift: with an amount of 30, a recording at 600 goes to 570.
    const double delta = up ? amount : -amount;

    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    const RecordingColumns c(*table);
    std::vector<TAufnInfo *> shifted;
    try {
        engine::Transaction transaction(*table->database());
        for (auto it = position; it != recordings.end(); ++it) {
            TAufnInfo *r = *it;
            // A recording without a row is left out of shifted too, so its time code in memory
            // does not change either.
            if (r->LfdNr == -1 || !table->findKey({ r->LfdNr }))
                continue;
            PostRow(table, [&] {
                table->edit();
                table->setValue(c.TimeCode, r->TimeCode + delta);
            });
            shifted.push_back(r);
        }
        transaction.commit();
    } catch (...) {
        CancelPendingRow(table);
        throw;
    }
    // Done after the commit and only for rows that were written, so memory and table agree whether
    // the transaction succeeds or fails.
    for (TAufnInfo *r : shifted)
        r->TimeCode += delta;
}

void MarkAsFreeLongPlayArea(TAufnInfo *recording)
{
    if (!recording)
        return;
    // A copy of the whole record, from which every field is put back if any step below fails.
    const TAufnInfo before = *recording;
    // A new recording of the free area category serves as the source of the blank lookup values.
    // It is never listed and is freed on leaving the function.
    const std::unique_ptr<TAufnInfo> blank(NewAufnInfo(FreeLongPlayCategory()));
    TMyTable *table = ModelTableByKey(TableNames::Aufnahmen);
    try {
        engine::Transaction transaction(*table->database());
        // A recording that was never stored has no rows of links, scenes or music to delete.
        if (recording->LfdNr > 0) {
            // Also the links in groups its category named before a change
            // of the category: a free area has none.
            DeleteRecordingPersLinks(recording);
            DeleteRecordingStwLinks(recording);
            DeleteScenesAndMusicRows(recording->LfdNr);
        }
        // The record is changed inside the transaction because SaveRecording writes what it holds.
        // Time code, length and options are deliberately not assigned, as the area keeps them.
        recording->Kategorie = blank->Kategorie;
        recording->Titel = FreeLongPlayAreaTitle();
        recording->Artikel.clear();
        recording->VonDatum = 0;
        recording->BisDatum = 0;
        recording->Klasse = blank->Klasse;
        recording->AufnGeraet = blank->AufnGeraet;
        recording->TonInfo = blank->TonInfo;
        recording->BildInfo = blank->BildInfo;
        recording->BildQualitaet = blank->BildQualitaet;
        recording->TonQualitaet = blank->TonQualitaet;
        recording->TonKanalA = blank->TonKanalA;
        recording->TonKanalB = blank->TonKanalB;
        recording->Generation = 0;
        recording->ExtraTextA.clear();
        recording->ExtraTextB.clear();
        recording->ExtraTextC.clear();
        recording->ExtraTextD.clear();
        recording->TechInfos.clear();
        recording->Inhalt.clear();
        recording->Kommentar.clear();
        recording->Dateiname.clear();
        recording->Groesse = 0;
        SaveRecording(recording, false);
        transaction.commit();
    } catch (...) {
        *recording = before;
        // Called after the restore, when the old title is back in the record.
        TitlesChanged();
        throw;
    }
}
