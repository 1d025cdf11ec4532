/*
 * Adds, moves, removes and deletes the links between recordings and pool entries: keywords in the
 * first half, persons in the second, where a person's links are kept apart by function. An
 * operation resolves the ref to its group, whose link table does the writing, and stops or skips
 * the ref when that fails. After the write, adding or removing a link calls the entry's link hook,
 * and the change hub hears of the recordings concerned. Recordings are passed by number and looked
 * up again for the notification, so no pointer to one is held across a write.
 */
#include "LinkEditing.h"

#include "ChangeHub.h"
#include "Database.h"
#include "PoolTables.h"
#include "RecordingsModel.h"
#include "TPersPool.h"
#include "TStwPool.h"

#include <optional>
#include <set>

namespace {

// Null unless the ref names a known group with a positive number and a link table, and an entry
// number above 0. Callers can therefore use group->links without testing it again.
TStwInfo *KeywordGroup(TPoolRef ref)
{
    TStwInfo *group = StwCategoryByNumber(PoolRefCategory(ref));
    return group && group->number > 0 && group->links && PoolRefEntry(ref) > 0 ? group : nullptr;
}

TPersInfo *PersonGroup(TPoolRef ref)
{
    TPersInfo *group = PersCategoryByNumber(PoolRefCategory(ref));
    return group && group->number > 0 && group->links && PoolRefEntry(ref) > 0 ? group : nullptr;
}

engine::Database &DatabaseOf(TPoolLinkTable *links)
{
    return *links->Table()->database();
}

void CallLinkHook(const TPoolLinkHook &hook, TPoolRef ref)
{
    if (hook)
        hook(ref);
}

// The set lets each recording hear once, however many of its links changed. A number that no
// longer finds a recording is passed over.
void NotifyRecordings(const std::set<int> &recordings)
{
    for (const int number : recordings)
        if (TAufnInfo *recording = FindRecordingByLfdNr(number))
            NotifyRecordingChanged(recording);
}

void NotifyRecording(int number)
{
    NotifyRecordings({ number });
}

} // namespace

bool LinkKeyword(TPoolRef ref, int recording, int position)
{
    TStwInfo *group = KeywordGroup(ref);
    if (!group || !FindRecordingByLfdNr(recording) || RecordingHasStwRef(recording, ref))
        return false;
    const int keyword = PoolRefEntry(ref);
    {
        engine::Transaction transaction(DatabaseOf(group->links.get()));
        // A negative last position means that the recording has no link in this group yet, so
        // numbering starts at 1; with a last position of 4 the new link gets 5.
        const int last = group->links->LastPosition(recording);
        group->links->Insert(recording, 0, last < 0 ? 1 : last + 1, keyword);
        // The link is appended first because MovedLinkOrder reorders a list that already holds it.
        // For -2 it stands at the end already, so no rewrite is needed.
        if (position != -2)
            group->links->Rewrite(
                recording, MovedLinkOrder(group->links->LinksOf(recording), keyword, position, false));
        transaction.commit();
    }
    CallLinkHook(StwLinkHook, ref);
    NotifyRecording(recording);
    return true;
}

int LinkKeywords(const QList<TPoolRef> &refs, int recording)
{
    QList<TPoolRef> added;
    if (!FindRecordingByLfdNr(recording))
        return 0;
    {
        // Opened at the first ref that qualifies, because the database is reached through a
        // group's link table. A call that links nothing opens no transaction, and all groups
        // written here rely on sharing that database.
        std::optional<engine::Transaction> transaction;
        for (const TPoolRef ref : refs) {
            TStwInfo *group = KeywordGroup(ref);
            // The check of the added list catches a keyword that was picked twice in the same
            // call.
            if (!group || added.contains(ref) || RecordingHasStwRef(recording, ref))
                continue;
            if (!transaction)
                transaction.emplace(DatabaseOf(group->links.get()));
            // Asked again for each ref, so that two keywords of one group line up: after position
            // 4 they get 5 and 6.
            const int last = group->links->LastPosition(recording);
            group->links->Insert(recording, 0, last < 0 ? 1 : last + 1, PoolRefEntry(ref));
            added.append(ref);
        }
        if (transaction)
            transaction->commit();
    }
    for (const TPoolRef ref : added)
        CallLinkHook(StwLinkHook, ref);
    if (!added.isEmpty())
        NotifyRecording(recording);
    return int(added.size());
}

bool UnlinkKeyword(TPoolRef ref, int recording)
{
    TStwInfo *group = KeywordGroup(ref);
    if (!group || !group->links->RemoveFirst(recording, PoolRefEntry(ref)))
        return false;
    CallLinkHook(StwLinkHook, ref);
    NotifyRecording(recording);
    return true;
}

bool MoveKeyword(TPoolRef ref, int recording, int position)
{
    TStwInfo *group = KeywordGroup(ref);
    const int keyword = PoolRefEntry(ref);
    // A position equal to the keyword itself would mean "directly after itself", which is no move.
    if (!group || position == keyword || !RecordingHasStwRef(recording, ref))
        return false;
    group->links->Rewrite(
        recording, MovedLinkOrder(group->links->LinksOf(recording), keyword, position, false));
    // The link hook is not called for a move: the keyword keeps the same recordings, only their
    // order of links differs.
    NotifyRecording(recording);
    return true;
}

void DeleteKeyword(TPoolRef ref)
{
    TStwInfo *group = KeywordGroup(ref);
    if (!group)
        return;
    // Collected before the deletion, since afterwards no link is left that would tell which
    // recordings had the keyword.
    const std::vector<int> linked = group->links->RecordingsOf(PoolRefEntry(ref));
    DeleteStwRef(ref);
    NotifyRecordings({ linked.begin(), linked.end() });
}

bool LinkPerson(TPoolRef ref, int recording, int fkt, int position)
{
    TPersInfo *group = PersonGroup(ref);
    // The same person may be linked to a recording in several functions; only a second link in
    // this one function is refused.
    if (!group || fkt <= 0 || !FindRecordingByLfdNr(recording) || RecordingHasPersRef(recording, fkt, ref))
        return false;
    const int person = PoolRefEntry(ref);
    {
        engine::Transaction transaction(DatabaseOf(group->links.get()));
        // Positions are numbered per function, so the last position of another function plays no
        // part.
        const int last = group->links->LastPosition(recording, fkt);
        group->links->Insert(recording, 0, fkt, last < 0 ? 1 : last + 1, person);
        if (position != -2)
            group->links->Rewrite(recording, fkt,
                MovedLinkOrder(group->links->LinksOf(recording, fkt), person, position, false));
        transaction.commit();
    }
    CallLinkHook(PersLinkHook, ref);
    NotifyRecording(recording);
    return true;
}

int LinkPersons(const QList<TPoolRef> &refs, int recording, int fkt)
{
    QList<TPoolRef> added;
    if (fkt <= 0 || !FindRecordingByLfdNr(recording))
        return 0;
    {
        std::optional<engine::Transaction> transaction;
        for (const TPoolRef ref : refs) {
            TPersInfo *group = PersonGroup(ref);
            if (!group || added.contains(ref) || RecordingHasPersRef(recording, fkt, ref))
                continue;
            if (!transaction)
                transaction.emplace(DatabaseOf(group->links.get()));
            const int last = group->links->LastPosition(recording, fkt);
            group->links->Insert(recording, 0, fkt, last < 0 ? 1 : last + 1, PoolRefEntry(ref));
            added.append(ref);
        }
        if (transaction)
            transaction->commit();
    }
    for (const TPoolRef ref : added)
        CallLinkHook(PersLinkHook, ref);
    if (!added.isEmpty())
        NotifyRecording(recording);
    return int(added.size());
}

bool UnlinkPerson(TPoolRef ref, int recording, int fkt)
{
    TPersInfo *group = PersonGroup(ref);
    if (!group || !group->links->RemoveFirst(recording, fkt, PoolRefEntry(ref)))
        return false;
    CallLinkHook(PersLinkHook, ref);
    NotifyRecording(recording);
    return true;
}

bool MovePerson(TPoolRef ref, int recording, int fkt, int position)
{
    TPersInfo *group = PersonGroup(ref);
    const int person = PoolRefEntry(ref);
    if (!group || position == person || !RecordingHasPersRef(recording, fkt, ref))
        return false;
    group->links->Rewrite(
        recording, fkt, MovedLinkOrder(group->links->LinksOf(recording, fkt), person, position, false));
    NotifyRecording(recording);
    return true;
}

bool ChangePersonFunction(TPoolRef ref, int recording, int oldFkt, int newFkt)
{
    TPersInfo *group = PersonGroup(ref);
    if (!group || newFkt <= 0 || oldFkt == newFkt || !RecordingHasPersRef(recording, oldFkt, ref))
        return false;
    const int person = PoolRefEntry(ref);
    {
        engine::Transaction transaction(DatabaseOf(group->links.get()));
        // A person the new function has already is not linked there twice.
        if (!RecordingHasPersRef(recording, newFkt, ref)) {
            // The link goes to the end of the new function's list. Insertion and removal share the
            // transaction, so the person cannot end up in both functions or in neither.
            const int last = group->links->LastPosition(recording, newFkt);
            group->links->Insert(recording, 0, newFkt, last < 0 ? 1 : last + 1, person);
        }
        // RemoveFirst takes one link at a time and returns false when none is left, so repeated
        // links in the old function go as well.
        while (group->links->RemoveFirst(recording, oldFkt, person)) { }
        transaction.commit();
    }
    CallLinkHook(PersLinkHook, ref);
    NotifyRecording(recording);
    return true;
}

void DeletePerson(TPoolRef ref)
{
    TPersInfo *group = PersonGroup(ref);
    if (!group)
        return;
    std::set<int> linked;
    // The second value of each pair is the recording's number. A person linked to one recording in
    // two functions yields that number once in the set.
    for (const auto &link : group->links->FunctionLinksOf(PoolRefEntry(ref)))
        linked.insert(link.second);
    DeletePersRef(ref);
    NotifyRecordings(linked);
}

void MergePerson(TPoolRef from, TPoolRef to)
{
    TPersInfo *group = PersonGroup(from);
    // Both persons must be in the same category, because the merge runs on the one link table of
    // that group.
    if (!group || PoolRefCategory(to) != group->number || PoolRefEntry(to) <= 0 || from == to)
        return;
    std::set<int> changed;
    // MergePersons reports the recordings it changes through the callback; they are only gathered
    // here and notified once the merge has returned.
    MergePersons(
        group, PoolRefEntry(from), PoolRefEntry(to), [&](int recording) { changed.insert(recording); });
    CallLinkHook(PersLinkHook, to);
    NotifyRecordings(changed);
}
