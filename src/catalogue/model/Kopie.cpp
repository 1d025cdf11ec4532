/*
 * Puts recordings on other media, either as copies with their keyword and person links or by
 * moving the record itself. Except for a recording not yet stored, the rows are written first, and
 * the rest follows only after the commit: list order, cassette occupancy, the removal of a
 * replaced recording and the notices to the views. CopyInside is the step shared by the copying
 * functions; it registers each copy with CopiesInProgress, which takes it out of memory again if
 * the commit is not reached. Moving and assigning change an existing record, so they keep its old
 * values and put them back on an exception.
 */
#include "Kopie.h"

#include "CassetteOccupancy.h"
#include "ChangeHub.h"
#include "Database.h"
#include "ModelTables.h"
#include "RecordingEntry.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TSortList.h"
#include "TStwPool.h"

#include <QList>
#include <QSet>

#include <vector>

namespace {

engine::Database &CatalogueDatabase()
{
    return *ModelTable(QStringLiteral("TVX2-Aufnahmen"))->database();
}

// The copies made inside one transaction, taken out of memory again when it
// does not commit.
class CopiesInProgress
{
public:
    // Undoes the copies newest first unless Committed() was called. The medium is read beforehand
    // because the copy is not touched again after ForgetRecording; its occupancy is then computed
    // without the copy.
    ~CopiesInProgress()
    {
        if (m_committed)
            return;
        for (auto it = m_copies.rbegin(); it != m_copies.rend(); ++it) {
            TMediumInfo *medium = (*it)->Medium;
            ForgetRecording(*it);
            if (medium)
                ComputeCassetteOccupancy(medium);
        }
    }
    void Add(TAufnInfo *copy) { m_copies.push_back(copy); }
    void Committed() { m_committed = true; }

private:
    std::vector<TAufnInfo *> m_copies;
    bool m_committed = false;
};

void CopyLinksOf(const TAufnInfo *source, const TAufnInfo *copy)
{
    // The category decides which link tables are involved, so a recording without one gets no
    // links copied.
    const TKategorie *category = source->Kategorie;
    if (!category)
        return;
    for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
        TStwInfo *group = category->StwGrp(slot);
        if (group && group != StwNoneCategory() && group->links)
            group->links->CopyLinks(source->LfdNr, copy->LfdNr);
    }
    // Person links are copied per function as well as per group, so a group that stands in two
    // slots with different functions has each function's links copied on its own. A slot without a
    // function is skipped.
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        TPersInfo *group = category->PersGrp(slot);
        const TLookupInfo *fkt = category->PersFkt(slot);
        if (group && group != PersNoneCategory() && group->links && fkt)
            group->links->CopyLinks(source->LfdNr, copy->LfdNr, fkt->LfdNr);
    }
}

// Inside the caller's transaction: the row, its file row and its links.
TAufnInfo *CopyInside(TAufnInfo *recording, TMediumInfo *target, CopiesInProgress &copies)
{
    TAufnInfo *copy = CopyRecordingToMedium(recording, target);
    if (!copy)
        return nullptr;
    // Registered before the links are copied, so that a failure in CopyLinksOf also takes this
    // copy out of memory.
    copies.Add(copy);
    CopyLinksOf(recording, copy);
    return copy;
}

// Where a recording put after the medium's last one starts: the end of the
// last one other than the recording about to be replaced.
double EndPositionWithout(const TMediumInfo *medium, const TAufnInfo *replaced)
{
    if (!medium)
        return 0;
    // Relies on the list being in order of position. With recordings at 0 (length 30) and 30
    // (length 45) the result is 75; if the second one is being replaced it is skipped and the
    // result is 30. An empty list, or one holding only the replaced recording, gives 0.
    for (int i = medium->AufnListe.Count() - 1; i >= 0; --i) {
        const auto *last = medium->AufnListe.Item<TAufnInfo>(i);
        if (last != replaced)
            return last->TimeCode + last->Laenge;
    }
    return 0;
}

} // namespace

TAufnInfo *CopyRecordingWithLinks(TAufnInfo *recording, TMediumInfo *target)
{
    // Declared before the transaction so that it is destroyed after it: on an exception the
    // transaction ends first, then the copies leave memory. The other copying functions keep the
    // same order.
    CopiesInProgress copies;
    engine::Transaction transaction(CatalogueDatabase());
    TAufnInfo *copy = CopyInside(recording, target, copies);
    transaction.commit();
    copies.Committed();
    UpdateCassetteOccupancy(target);
    return copy;
}

TAufnInfo *KopiereAufnahme(TAufnInfo *recording, TMediumInfo *target, TAufnInfo *replaced)
{
    // Worked out before the copy is made, because the copy joins the target's list and would
    // otherwise count as its last recording.
    const double start = EndPositionWithout(target, replaced);
    TAufnInfo *copy = nullptr;
    bool replacedRow = false;
    {
        // The block ends both guards before the replaced recording leaves memory and the views are
        // told.
        CopiesInProgress copies;
        engine::Transaction transaction(CatalogueDatabase());
        copy = CopyInside(recording, target, copies);
        if (copy) {
            // Only the stored row gets the new position here; the record in memory follows after
            // the commit.
            UpdateRecordingFields(
                copy->LfdNr, { RecordingFieldIndex(QStringLiteral("TimeCode")) }, { start });
            // The recording replaced goes only with a copy that was made.
            if (replaced)
                replacedRow = DeleteStoredRecording(replaced);
        }
        transaction.commit();
        copies.Committed();
    }
    if (copy) {
        // The copy still has the source's position in memory, so the list must be sorted again
        // once this is set.
        copy->TimeCode = start;
        if (target)
            target->AufnListe.Resort();
        if (replaced)
            ForgetDeletedRecording(replaced, replacedRow);
    }
    UpdateCassetteOccupancy(target);
    if (copy) {
        NotifyRecordingAdded(copy);
        NotifyMediumChanged(target);
    }
    return copy;
}

void VerschiebeAufnahme(TAufnInfo *recording, TMediumInfo *target, TAufnInfo *replaced)
{
    // Kept for the catch block and for deciding below whether the recording changes lists.
    TMediumInfo *old = recording->Medium;
    const double oldStart = recording->TimeCode;
    const double start = EndPositionWithout(target, replaced);
    bool replacedRow = false;
    // The record takes its new medium and position before the save, because SaveRecording is
    // handed nothing but the record. The media's lists stay untouched until the commit.
    recording->Medium = target;
    recording->TimeCode = start;
    try {
        engine::Transaction transaction(CatalogueDatabase());
        if (replaced)
            replacedRow = DeleteStoredRecording(replaced);
        // Medium, position and the file row the target keeps or drops.
        if (recording->LfdNr != -1)
            SaveRecording(recording, false);
        transaction.commit();
    } catch (...) {
        // The transaction has already been destroyed when the handler runs, so only the two fields
        // changed in memory are left to put back.
        recording->Medium = old;
        recording->TimeCode = oldStart;
        throw;
    }
    if (replaced)
        ForgetDeletedRecording(replaced, replacedRow);
    if (old && old != target)
        old->AufnListe.Remove(recording);
    // Attaching is needed when the medium changed or its list lacks the recording. Otherwise the
    // recording is already in the list and only its position is new, so sorting suffices.
    if (old != target || target->AufnListe.IndexOf(recording) < 0)
        AttachRecordingToMedium(recording, true);
    else
        ResortMediumRecordings(target);
    if (old && old != target)
        UpdateCassetteOccupancy(old);
    UpdateCassetteOccupancy(target);
    NotifyRecordingChanged(recording);
    if (old && old != target)
        NotifyMediumChanged(old);
    NotifyMediumChanged(target);
}

void CopyAllRecordings(TMediumInfo *source, TMediumInfo *target)
{
    // Remembers what the target held already, so that only the new copies are announced at the
    // end.
    QSet<TAufnInfo *> before;
    for (int i = 0; i < target->AufnListe.Count(); ++i)
        before.insert(target->AufnListe.Item<TAufnInfo>(i));
    // A fixed list of the sources: if source and target are the same medium, a loop over the live
    // list would keep meeting its own copies.
    QList<TAufnInfo *> recordings;
    for (int i = 0; i < source->AufnListe.Count(); ++i)
        recordings.append(source->AufnListe.Item<TAufnInfo>(i));
    {
        CopiesInProgress copies;
        engine::Transaction transaction(CatalogueDatabase());
        // A recording whose row does not exist yields no copy and is passed over; the others still
        // go across. An exception undoes all of them.
        for (TAufnInfo *recording : recordings)
            CopyInside(recording, target, copies);
        transaction.commit();
        copies.Committed();
    }
    UpdateCassetteOccupancy(target);
    for (int i = 0; i < target->AufnListe.Count(); ++i) {
        TAufnInfo *copy = target->AufnListe.Item<TAufnInfo>(i);
        if (!before.contains(copy))
            NotifyRecordingAdded(copy);
    }
    NotifyMediumChanged(target);
}

void AssignRecordingToMedium(TAufnInfo *recording, TMediumInfo *target)
{
    TMediumInfo *old = recording->Medium;
    // A number of -1 marks a recording without a row, for which there is nothing to save.
    if (recording->LfdNr != -1) {
        recording->Medium = target;
        try {
            // The row with the new medium and the file row the new kind keeps
            // or drops, as one transaction; the recording changes only after.
            SaveRecording(recording, false);
        } catch (...) {
            recording->Medium = old;
            throw;
        }
    } else {
        recording->Medium = target;
    }
    if (old && old != target) {
        old->AufnListe.Remove(recording);
        UpdateCassetteOccupancy(old);
    }
    // An orphan whose medium had gone joins the catalogue's lists again.
    if (OrphanRecordings().IndexOf(recording) >= 0) {
        // Extract takes the record off the orphan list but leaves it usable, as it is entered into
        // the catalogue's lists right after.
        OrphanRecordings().Extract(recording);
        EnterRecording(recording);
    }
    if (old != target || target->AufnListe.IndexOf(recording) < 0)
        AttachRecordingToMedium(recording, true);
    else
        ResortMediumRecordings(target);
}
