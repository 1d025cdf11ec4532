/*
 * Saves one edited recording with its links, scenes and music titles, and keeps memory in step
 * with the tables. The recording is overwritten with the new values first, the tables are written
 * from it inside one transaction, and copies taken beforehand are put back if a step throws. Link
 * hooks, sorted lists and cassette occupancy follow only after the commit. The link deletions at
 * the end also clear the groups a changed category no longer names.
 */
#include "RecordingSave.h"

#include "AutoBackupSettings.h"
#include "CassetteOccupancy.h"
#include "CatalogueSchema.h"
#include "Database.h"
#include "ModelTables.h"
#include "RecordingsModel.h"
#include "StringHelpers.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TSortList.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <tuple>
#include <utility>

namespace {

// What a batch save of scenes or music titles changes in memory, to put
// back when the transaction around it fails later on.
template<class T> struct ItemSnapshot
{
    // The pointers are borrowed: the items must outlive the snapshot, and items added to the list
    // later are not covered.
    std::vector<std::tuple<T *, qint32, bool>> items;
    TSortList *byNumber = nullptr;

    explicit ItemSnapshot(TSortList &list)
        : byNumber(&list)
    {
        for (int i = 0; i < list.Count(); ++i) {
            T *item = list.Item<T>(i);
            items.emplace_back(item, item->LfdNr, item->Geaendert);
        }
    }
    void Restore()
    {
        for (auto &[item, number, changed] : items) {
            item->LfdNr = number;
            item->Geaendert = changed;
        }
        byNumber->Resort();
    }
};

// Group and function must match in the same slot. With G/3 in slot 0 and H/5 in slot 1, asking for
// G/5 gives false although both occur.
bool sameGroupAndFunction(const TKategorie *category, const TPersInfo *group, const TLookupInfo *function)
{
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        if (category->PersGrp(slot) == group && category->PersFkt(slot) == function)
            return true;
    }
    return false;
}

bool usesPersGroup(const TKategorie *category, const TPersInfo *group)
{
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        if (category->PersGrp(slot) == group)
            return true;
    }
    return false;
}

bool usesStwGroup(const TKategorie *category, const TStwInfo *group)
{
    for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
        if (category->StwGrp(slot) == group)
            return true;
    }
    return false;
}

// A person group that the new category uses with another function than the
// old one: the old function's links are shown no more.
void DeleteLinksOfOldFunctions(const TKategorie *oldCategory, const TKategorie *newCategory, int recording)
{
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        TPersInfo *group = oldCategory->PersGrp(slot);
        TLookupInfo *function = oldCategory->PersFkt(slot);
        // Groups the new category dropped altogether are skipped here, as DeleteRecordingPersLinks
        // has dealt with them. If G changes from function 3 to 5, its links under 3 are rewritten
        // to an empty list; if G/3 merely moves to another slot, they stay.
        if (group && group->number > 0 && group->links && usesPersGroup(newCategory, group) && function
            && function->LfdNr > 0 && !sameGroupAndFunction(newCategory, group, function))
            group->links->Rewrite(recording, function->LfdNr, {});
    }
}

// A link hook to call once the transaction is committed: keyword or person,
// and the entry of the group that gained or lost a link.
using ChangedLinks = std::vector<std::pair<bool, TPoolRef>>;

void WholeRecordingLinks(const std::vector<int> &entries, std::vector<PoolLinkEntry> &rows)
{
    for (int entry : entries)
        rows.push_back({ entry, 0 });
}

// The box's entries become the recording's whole-recording links; the
// links of single scenes follow them in their order.
void RewriteLinks(const TRecordingLinks &links, int recording, ChangedLinks &changed)
{
    std::vector<PoolLinkEntry> old;
    std::vector<PoolLinkEntry> rows;
    int groupNumber = 0;
    if (links.keywordGroup) {
        TStwLink *table = links.keywordGroup->links.get();
        if (!table)
            return;
        groupNumber = links.keywordGroup->number;
        WholeRecordingLinks(links.entries, rows);
        // Scene 0 marks a link to the whole recording. With entries 7 and 9 given and links 4/0
        // and 5/2 stored, the table gets 7/0, 9/0, 5/2, and 4 is kept in old for its hook.
        for (const PoolLinkEntry &link : table->LinksOf(recording)) {
            if (link.scene == 0)
                old.push_back(link);
            else
                rows.push_back(link);
        }
        table->Rewrite(recording, rows);
    } else if (links.personGroup) {
        TPersLink *table = links.personGroup->links.get();
        if (!table)
            return;
        groupNumber = links.personGroup->number;
        old = table->LinksOf(recording, links.function, true);
        WholeRecordingLinks(links.entries, rows);
        table->Rewrite(recording, links.function, rows);
    } else {
        return;
    }
    const bool keyword = links.keywordGroup != nullptr;
    // Old and new entries are both reported without comparing them: old 4, 7 and new 7, 9 give
    // four calls, two of them for 7.
    for (const PoolLinkEntry &link : old)
        changed.emplace_back(keyword, MakeRef(groupNumber, link.entry));
    for (int entry : links.entries)
        changed.emplace_back(keyword, MakeRef(groupNumber, entry));
}

} // namespace

void SaveRecordingWithLists(const TRecordingSave &save)
{
    TAufnInfo *recording = save.recording;
    // Needed after the overwrite below, to find the old category's links and to undo it. The whole
    // struct is replaced, so for a stored recording the values must carry its number.
    const TAufnInfo before = *recording;
    const QString oldTitle = JoinTitle(before.Artikel, before.Titel, false);
    const bool categoryChanged
        = !save.isNew && before.LfdNr > 0 && before.Kategorie && before.Kategorie != save.values.Kategorie;

    ItemSnapshot<TSzeneInfo> scenes(SzenenByNumber());
    ItemSnapshot<TMusikInfo> music(MusikByNumber());
    // The organizing window hears of changed links once they are committed.
    ChangedLinks changedLinks;

    *recording = save.values;
    try {
        // Declared inside the try, so it has ended before the handler restores the memory.
        engine::Transaction transaction(*ModelTable(TableNames::Aufnahmen)->database());
        if (categoryChanged) {
            DeleteRecordingPersLinks(&before, recording->Kategorie);
            DeleteRecordingStwLinks(&before, recording->Kategorie);
            DeleteLinksOfOldFunctions(before.Kategorie, recording->Kategorie, before.LfdNr);
        }
        SaveRecording(recording, save.isNew);
        SaveSzenenList();
        SaveMusikList();
        // Must follow SaveRecording, which gives a new recording the number these rows are stored
        // under, and the deletions above, which could otherwise remove rows just written.
        for (const TRecordingLinks &links : save.links)
            RewriteLinks(links, recording->LfdNr, changedLinks);
        transaction.commit();
    } catch (...) {
        *recording = before;
        scenes.Restore();
        music.Restore();
        throw;
    }

    // The rows are committed, so an exception from here on restores nothing.
    for (const auto &[keyword, ref] : changedLinks) {
        const TPoolLinkHook &hook = keyword ? StwLinkHook : PersLinkHook;
        if (hook)
            hook(ref);
    }
    if (save.isNew) {
        // The lists sort by number and title, so both must be final. The number list owns the
        // recording from now on.
        EnterRecording(recording);
        AttachRecordingToMedium(recording, false);
        CountNewRecording();
    } else {
        if (JoinTitle(recording->Artikel, recording->Titel, false) != oldTitle)
            RecordingsByTitle().Resort();
        if (recording->TimeCode != before.TimeCode && recording->Medium)
            recording->Medium->AufnListe.Resort();
    }
    UpdateCassetteOccupancy(save.medium);
}

void DeleteRecordingPersLinks(const TAufnInfo *recording, const TKategorie *kept)
{
    if (recording->LfdNr <= 0)
        return;
    // Only the group decides, not its function: a kept group with a changed function is left to
    // DeleteLinksOfOldFunctions.
    for (int i = 0; i < PersCategoryCount(); ++i) {
        TPersInfo *group = PersCategoryAt(i);
        if (!kept || !usesPersGroup(kept, group))
            DeletePersLinksOfRecording(group, recording->LfdNr);
    }
}

void DeleteRecordingStwLinks(const TAufnInfo *recording, const TKategorie *kept)
{
    if (recording->LfdNr <= 0)
        return;
    // Keyword links carry no function, so here the group alone settles what goes.
    for (int i = 0; i < StwCategoryCount(); ++i) {
        TStwInfo *group = StwCategoryAt(i);
        if (!kept || !usesStwGroup(kept, group))
            DeleteStwLinksOfRecording(group, recording->LfdNr);
    }
}
