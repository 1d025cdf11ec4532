/*
 * Builds the nodes of the keyword and person trees from the entry pools and their link tables, and
 * works out what a drop between these trees does. The trees are filled level by level:
 * LinkTopNodes gives the first level, LinkChildNodes the children of a node already made, and
 * LinkNodeHasChildren tells whether a node can be expanded. Nodes carry numbers only, so the
 * helpers at the top look up group, function and recording afresh and answer null or false for
 * what is gone. PlanLinkDrop returns a plan for its caller and changes no links itself.
 */
#include "TLinkNode.h"

#include "LookupCaches.h"
#include "OrganizingNodes.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TDynSet.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TPersPool.h"
#include "TSortList.h"
#include "TStwPool.h"

#include <algorithm>
#include <set>

namespace {

// Checks the pool and the link table as well, so callers may use both of a returned group without
// asking again. A category whose own number is not positive is treated as unknown.
TStwInfo *StwGroupOf(int number)
{
    TStwInfo *group = StwCategoryByNumber(number);
    return group && group->number > 0 && group->pool && group->links ? group : nullptr;
}

TPersInfo *PersGroupOf(int number)
{
    TPersInfo *group = PersCategoryByNumber(number);
    return group && group->number > 0 && group->pool && group->links ? group : nullptr;
}

// An entry found under the number must itself have a positive number. Before the lookup list
// exists no function is known, and person links then get no function nodes.
bool IsFunctionNumber(int fkt)
{
    if (fkt <= 0 || !PersFktsLookup)
        return false;
    const TLookupInfo *entry = PersFktsLookup->ByNumber(fkt);
    return entry && entry->LfdNr > 0;
}

// A recording the trees list, with a real category.
const TAufnInfo *ListedRecording(int number)
{
    const TAufnInfo *recording = FindRecordingByLfdNr(number);
    if (!recording || !ListedInTrees(recording) || !recording->Kategorie || recording->Kategorie->LfdNr <= 0)
        return nullptr;
    return recording;
}

// A filter that is set but empty lets nothing through, unlike a null one.
bool Passes(const TDynSet *filter, int number)
{
    return !filter || filter->Contains(number);
}

// Each link pairs the function (first) with the recording (second). Without a function filter one
// link of any kind is enough; with one, at least one link must be in a function of the set.
bool PersonUsedIn(TPersInfo *group, int person, const TDynSet *fkts)
{
    const std::vector<std::pair<int, int>> links = group->links->FunctionLinksOf(person);
    if (!fkts)
        return !links.empty();
    return std::any_of(
        links.begin(), links.end(), [&](const auto &link) { return fkts->Contains(link.first); });
}

// Link rows of the entry whose recording went are deleted: the tree omits them.
void DropLinksOfMissingRecordings(TPoolLinkTable *links, const std::vector<int> &recordings)
{
    // The callers pass a list of their own, fetched beforehand, so deleting rows does not disturb
    // this loop.
    for (const int recording : recordings)
        if (!FindRecordingByLfdNr(recording))
            links->DeleteRecording(recording);
}

bool RecordingHasLinks(TLinkPage page, int recording)
{
    return page == TLinkPage::Keywords ? RecordingHasStw(recording) : RecordingHasPers(recording);
}

} // namespace

bool LinkEntryShown(TLinkPage page, TPoolRef ref, const TLinkFilters &filters)
{
    const int entry = PoolRefEntry(ref);
    if (page == TLinkPage::Keywords) {
        TStwInfo *group = StwGroupOf(PoolRefCategory(ref));
        if (!group || !Passes(filters.groups, group->number))
            return false;
        return !filters.onlyUsedEntries || group->links->UseCount(entry) > 0;
    }
    // On the person page filters.groups holds functions, not categories, so it must not be tested
    // against the group's number as it is for keywords.
    TPersInfo *group = PersGroupOf(PoolRefCategory(ref));
    if (!group)
        return false;
    // A person without links has no function to test, so the function filter does not hide such a
    // person; only onlyUsedEntries does. A person who has links, but none in a chosen function, is
    // hidden in either case.
    if (group->links->UseCount(entry) == 0)
        return !filters.onlyUsedEntries;
    return PersonUsedIn(group, entry, filters.groups);
}

bool LinkRecordingShown(TLinkPage page, int number, const TLinkFilters &filters)
{
    const TAufnInfo *recording = ListedRecording(number);
    if (!recording || !Passes(filters.categories, recording->Kategorie->LfdNr))
        return false;
    // The link tables are asked last, and only if the filter needs them, after the cheaper tests
    // have passed.
    return !filters.onlyLinkedRecordings || RecordingHasLinks(page, number);
}

QList<TLinkNode> LinkTopNodes(
    TLinkPage page, TLinkSide side, const TLinkFilters &filters, const std::function<void()> &step)
{
    QList<TLinkNode> nodes;
    if (side == TLinkSide::Right) {
        const TSortList &byTitle = RecordingsByTitle();
        for (int i = 0; i < byTitle.Count(); ++i) {
            // Called before the filter test, so that progress also counts the recordings left out.
            if (step)
                step();
            const int number = byTitle.Item<TAufnInfo>(i)->LfdNr;
            if (LinkRecordingShown(page, number, filters))
                nodes.append({ TLinkKind::Recording, number, 0, 0, 0 });
        }
        return nodes;
    }
    // The first category is the none category "<nicht verwendet>".
    const int count = page == TLinkPage::Keywords ? StwCategoryCount() : PersCategoryCount();
    for (int i = 1; i < count; ++i) {
        TPoolTable *pool = nullptr;
        int number = 0;
        if (page == TLinkPage::Keywords) {
            TStwInfo *group = StwCategoryAt(i);
            if (!StwGroupOf(group->number) || !Passes(filters.groups, group->number))
                continue;
            pool = group->pool.get();
            number = group->number;
        } else {
            TPersInfo *group = PersCategoryAt(i);
            // No filter test here: the person page filters by function, which LinkEntryShown
            // checks for each person.
            if (!PersGroupOf(group->number))
                continue;
            pool = group->pool.get();
            number = group->number;
        }
        for (const int entry : pool->Numbers()) {
            if (step)
                step();
            // Category and entry number are packed into one reference. A pair that does not fit is
            // left out, since its reference could not name the entry.
            if (!IsPoolRefRepresentable(number, entry))
                continue;
            const TPoolRef ref = MakePoolRef(number, entry);
            if (LinkEntryShown(page, ref, filters))
                nodes.append({ TLinkKind::Entry, 0, ref, number, 0 });
        }
    }
    return nodes;
}

QList<TLinkNode> LinkChildNodes(
    TLinkPage page, TLinkSide side, const TLinkNode &node, const TLinkFilters &filters)
{
    QList<TLinkNode> children;
    const int entry = PoolRefEntry(node.ref);
    if (side == TLinkSide::Left && node.kind == TLinkKind::Entry && page == TLinkPage::Keywords) {
        TStwInfo *group = StwGroupOf(node.category);
        if (!group)
            return children;
        // The children in the left tree are not filtered: a shown keyword lists its recordings
        // whatever their category, as long as they are listed in the trees at all.
        const std::vector<int> recordings = group->links->RecordingsOf(entry);
        DropLinksOfMissingRecordings(group->links.get(), recordings);
        for (const int recording : recordings)
            if (ListedRecording(recording))
                children.append({ TLinkKind::Recording, recording, node.ref, node.category, 0 });
        return children;
    }
    if (side == TLinkSide::Left && page == TLinkPage::Persons
        && (node.kind == TLinkKind::Entry || node.kind == TLinkKind::Group)) {
        TPersInfo *group = PersGroupOf(node.category);
        if (!group)
            return children;
        std::vector<std::pair<int, int>> links = group->links->FunctionLinksOf(entry);
        // Dead rows are cleared when the person is expanded, not again for each function below.
        // The links fetched above still contain them, but the loop skips them because
        // ListedRecording finds nothing.
        if (node.kind == TLinkKind::Entry) {
            std::vector<int> recordings;
            for (const auto &link : links)
                recordings.push_back(link.second);
            DropLinksOfMissingRecordings(group->links.get(), recordings);
        }
        // Relies on the links of one function standing together. Links (2,10), (2,11), (5,10) give
        // a person the function nodes 2 and 5, and the node of function 2 the recordings 10 and
        // 11. Starting with 0 is possible because 0 is never a valid function.
        int lastFkt = 0;
        for (const auto &[fkt, recording] : links) {
            if (!IsFunctionNumber(fkt) || !ListedRecording(recording))
                continue;
            if (node.kind == TLinkKind::Entry && fkt != lastFkt)
                children.append({ TLinkKind::Group, 0, node.ref, node.category, fkt });
            else if (node.kind == TLinkKind::Group && fkt == node.fkt)
                children.append({ TLinkKind::Recording, recording, node.ref, node.category, fkt });
            // Reached only for links that can be shown, so a function whose first recording is not
            // listed still gets its node from a later one.
            lastFkt = fkt;
        }
        return children;
    }
    if (side != TLinkSide::Right)
        return children;
    const TAufnInfo *recording = ListedRecording(node.recording);
    if (!recording)
        return children;
    const TKategorie *category = recording->Kategorie;
    if (node.kind == TLinkKind::Recording) {
        // Keeps a group, or a group with the same function, from appearing twice when several
        // slots of the category name it. One person group with two functions gives two nodes.
        std::set<std::pair<int, int>> added;
        if (page == TLinkPage::Keywords) {
            for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
                // The slots decide which groups appear and in which order; links in a group the
                // category has no slot for get no node. The group is looked up again by number to
                // make sure that its tables are there.
                const TStwInfo *slotGroup = category->StwGrp(slot);
                TStwInfo *group = slotGroup ? StwGroupOf(slotGroup->number) : nullptr;
                if (!group || !Passes(filters.groups, group->number)
                    || !added.insert({ group->number, 0 }).second)
                    continue;
                if (!group->links->LinksOf(node.recording).empty())
                    children.append({ TLinkKind::Group, node.recording, 0, group->number, 0 });
            }
        } else {
            for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
                const TPersInfo *slotGroup = category->PersGrp(slot);
                const TLookupInfo *fkt = category->PersFkt(slot);
                TPersInfo *group = slotGroup ? PersGroupOf(slotGroup->number) : nullptr;
                if (!group || !fkt || !IsFunctionNumber(fkt->LfdNr) || !Passes(filters.groups, fkt->LfdNr)
                    || !added.insert({ group->number, fkt->LfdNr }).second)
                    continue;
                if (!group->links->LinksOf(node.recording, fkt->LfdNr).empty())
                    children.append({ TLinkKind::Group, node.recording, 0, group->number, fkt->LfdNr });
            }
        }
        return children;
    }
    if (node.kind != TLinkKind::Group)
        return children;
    // An entry linked by several rows is listed once, at the place of its first row.
    std::set<int> added;
    std::vector<PoolLinkEntry> links;
    if (page == TLinkPage::Keywords) {
        if (TStwInfo *group = StwGroupOf(node.category))
            links = group->links->LinksOf(node.recording);
    } else if (TPersInfo *group = PersGroupOf(node.category)) {
        links = group->links->LinksOf(node.recording, node.fkt);
    }
    for (const PoolLinkEntry &link : links)
        if (IsPoolRefRepresentable(node.category, link.entry) && added.insert(link.entry).second)
            children.append({ TLinkKind::Entry, node.recording, MakePoolRef(node.category, link.entry),
                node.category, node.fkt });
    return children;
}

// Asks the link tables without the filters, so a node reported as having children may still list
// none. Group nodes need no question, because LinkChildNodes makes them only where it found a
// link.
bool LinkNodeHasChildren(TLinkPage page, TLinkSide side, const TLinkNode &node)
{
    switch (node.kind) {
    case TLinkKind::Entry:
        if (side == TLinkSide::Right)
            return false;
        return page == TLinkPage::Keywords ? StwRefUseCount(node.ref) > 0 : PersRefUseCount(node.ref) > 0;
    case TLinkKind::Recording:
        return side == TLinkSide::Right && RecordingHasLinks(page, node.recording);
    case TLinkKind::Group:
        return true;
    case TLinkKind::None:
        break;
    }
    return false;
}

QString PersonFunctionName(int fkt)
{
    // Function 0, as keyword nodes carry it, gives an empty name.
    return PersFktsLookup && fkt > 0 ? PersFktsLookup->NameOf(fkt) : QString();
}

QString LinkNodeText(TLinkPage page, TLinkSide side, const TLinkNode &node)
{
    switch (node.kind) {
    case TLinkKind::Entry:
        // The left tree names the keyword's group; it lists persons last name first.
        if (page == TLinkPage::Keywords)
            return StwRefText(node.ref, side == TLinkSide::Left);
        return PersRefText(node.ref, side == TLinkSide::Left);
    case TLinkKind::Recording: {
        const TAufnInfo *recording = FindRecordingByLfdNr(node.recording);
        return recording ? RecordingListText(recording) : QString();
    }
    case TLinkKind::Group:
        if (page == TLinkPage::Keywords) {
            const TStwInfo *group = StwGroupOf(node.category);
            return group ? group->name : QString();
        }
        return PersonFunctionName(node.fkt);
    case TLinkKind::None:
        break;
    }
    return {};
}

QList<int> PersonFunctionsAt(const TKategorie *category, TPoolRef ref)
{
    QList<int> functions;
    if (!category || !PersGroupOf(PoolRefCategory(ref)))
        return functions;
    // With slots (group 3, function 1), (group 4, function 2) and (group 3, function 5), a person
    // of category 3 gets the functions 1 and 5.
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        const TPersInfo *group = category->PersGrp(slot);
        const TLookupInfo *fkt = category->PersFkt(slot);
        if (group && group->number == PoolRefCategory(ref) && fkt && IsFunctionNumber(fkt->LfdNr)
            && !functions.contains(fkt->LfdNr))
            functions.append(fkt->LfdNr);
    }
    return functions;
}

TLinkDrop PlanLinkDrop(
    TLinkPage page, TLinkSide from, const TLinkNode &dragged, TLinkSide to, const TLinkNode &onto)
{
    TLinkDrop drop;
    const bool keywords = page == TLinkPage::Keywords;
    // The recording the drop links to, and the entry it links.
    const TLinkNode &recordingNode = from == TLinkSide::Right ? dragged : onto;
    // Only a recording dragged to the left tree finds its entry in the target. Within the right
    // tree the dragged entry node supplies both, as it also carries the recording of its branch.
    const TLinkNode &entryNode = from == TLinkSide::Right && to == TLinkSide::Left ? onto : dragged;
    const TAufnInfo *recording = ListedRecording(recordingNode.recording);
    const TPoolRef ref = entryNode.ref;
    const bool entryKnown = keywords ? StwGroupOf(PoolRefCategory(ref)) != nullptr
                                     : PersGroupOf(PoolRefCategory(ref)) != nullptr;
    // The plan is still Refused here, so every early return turns the drop down.
    if (!recording || !entryKnown || onto.IsNone())
        return drop;
    const TKategorie *category = recording->Kategorie;
    // The recording's category must have the entry's group, and for a person at least one usable
    // function, before the kinds of the two nodes matter.
    const bool groupRule
        = keywords ? CategoryHasStwGroup(category, ref) : CategoryHasPersGroup(category, ref);
    const QList<int> functions = keywords ? QList<int>() : PersonFunctionsAt(category, ref);
    if (!groupRule || (!keywords && functions.isEmpty()))
        return drop;
    drop.recording = recording->LfdNr;
    drop.ref = ref;
    const int entryCategory = PoolRefCategory(ref);
    const auto has = [&](int fkt) {
        return keywords ? RecordingHasStwRef(drop.recording, ref)
                        : RecordingHasPersRef(drop.recording, fkt, ref);
    };
    // Links in a known function, or asks for one.
    const auto link = [&](int fkt, int position) {
        drop.position = position;
        // With the function still open, an existing link cannot be checked for; the caller gets
        // the possible functions to choose from.
        if (!keywords && fkt == 0) {
            drop.action = TLinkDrop::Link;
            drop.functions = functions;
            return drop;
        }
        // Returns a fresh plan, because the shared one already holds recording and reference.
        if (!keywords && !functions.contains(fkt))
            return TLinkDrop();
        drop.fkt = fkt;
        drop.action = has(fkt) ? TLinkDrop::Nothing : TLinkDrop::Link;
        return drop;
    };

    if (from == TLinkSide::Right && to == TLinkSide::Left) {
        // A recording onto an entry (or a person's function).
        if (dragged.kind != TLinkKind::Recording)
            return {};
        if (onto.kind == TLinkKind::Entry)
            return link(0, -2);
        if (!keywords && onto.kind == TLinkKind::Group)
            return link(onto.fkt, -2);
        return {};
    }
    if (from == TLinkSide::Left && to == TLinkSide::Right) {
        if (dragged.kind != TLinkKind::Entry)
            return {};
        if (onto.kind == TLinkKind::Recording)
            return link(0, -2);
        // Groups and entries accept only entries of their own category; a drop on the recording
        // itself is not bound to one.
        if (onto.category != entryCategory)
            return {};
        if (onto.kind == TLinkKind::Group)
            return link(onto.fkt, -1);
        // The target also settles the function. A person dropped on person 7 under function 2 is
        // linked in function 2, directly after 7.
        if (onto.kind == TLinkKind::Entry)
            return link(onto.fkt, PoolRefEntry(onto.ref));
        return {};
    }
    if (from == TLinkSide::Right && to == TLinkSide::Right) {
        // Within one recording: an entry onto its recording, its group, or
        // another entry of its group.
        if (dragged.kind != TLinkKind::Entry || onto.recording != dragged.recording)
            return {};
        if (onto.kind == TLinkKind::Recording) {
            // A keyword below its recording is linked already. A person may be linked again in
            // another function, so the function is asked.
            if (keywords) {
                drop.action = TLinkDrop::Nothing;
                return drop;
            }
            return link(0, -2);
        }
        // A move stays within one group and one function, and an entry cannot be dropped on
        // itself. A group node passes the last test because its reference is 0.
        if (onto.category != entryCategory || onto.fkt != dragged.fkt || onto.ref == dragged.ref)
            return {};
        drop.fkt = dragged.fkt;
        drop.action = TLinkDrop::Move;
        drop.position = onto.kind == TLinkKind::Group ? -1 : PoolRefEntry(onto.ref);
        return drop;
    }
    return {};
}
