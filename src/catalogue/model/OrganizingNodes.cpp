/*
 * Turns a node's level and number into the live object at each call, and answers what the trees
 * ask about it: its text, whether it has children, and which drops it takes. The look-ups give
 * nullptr both for a wrong level and for a number no longer found, and the functions built on them
 * test for that instead of keeping pointers. A level 0 node does not say whether it names a
 * location or a project, so the tree argument has to decide. One filter, ListedInTrees, serves
 * both the medium nodes and the class lists.
 */
#include "OrganizingNodes.h"

#include "CassetteOccupancy.h"
#include "Collation.h"
#include "DatabaseSettings.h"
#include "MediaModel.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TMediumInfo.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Compares the numbers one by one and so takes time linear in the count of places; the result does
// not depend on how the list is sorted at the moment.
template<typename Place> Place *FindPlace(const TSortList &byNumber, qint32 number)
{
    for (int i = 0; i < byNumber.Count(); ++i) {
        Place *place = byNumber.Item<Place>(i);
        if (place->LfdNr == number)
            return place;
    }
    return nullptr;
}

} // namespace

TStandortInfo *NodeStandort(const TOrgNode &node)
{
    return node.level == 0 ? FindPlace<TStandortInfo>(StandorteByNr, node.number) : nullptr;
}

TProjektInfo *NodeProjekt(const TOrgNode &node)
{
    return node.level == 0 ? FindPlace<TProjektInfo>(ProjekteByNr, node.number) : nullptr;
}

TMediumInfo *NodeMedium(const TOrgNode &node)
{
    if (node.level != 1)
        return nullptr;
    TMediumInfo *medium = MediumByLfdNr(node.number);
    // The number is compared again, so that only a medium carrying exactly the node's number
    // passes, whatever the look-up returned.
    return medium && medium->LfdNr == node.number ? medium : nullptr;
}

TAufnInfo *NodeRecording(const TOrgNode &node)
{
    return node.level == 2 ? FindRecordingByLfdNr(node.number) : nullptr;
}

// A missing medium and a medium without a place both give -1, so callers need no null check of
// their own.
qint32 PlaceNumberOf(TPlaceTree tree, const TMediumInfo *medium)
{
    if (!medium)
        return -1;
    if (tree == TPlaceTree::Locations)
        return medium->Standort ? medium->Standort->LfdNr : -1;
    return medium->Projekt ? medium->Projekt->LfdNr : -1;
}

bool ListedInTrees(const TAufnInfo *recording)
{
    return recording && recording->LfdNr > 0 && !IsFreeLongPlayArea(recording);
}

QString PlaceNodeText(TPlaceTree tree, const TOrgNode &node)
{
    if (tree == TPlaceTree::Locations) {
        const TStandortInfo *location = NodeStandort(node);
        return location ? location->Name : QString();
    }
    const TProjektInfo *project = NodeProjekt(node);
    return project ? project->Bezeichnung : QString();
}

QString MediumNodeText(const TMediumInfo *medium)
{
    return MediumSummaryText(medium);
}

QString RecordingNodeText(const TAufnInfo *recording)
{
    // The number is padded with a space on the left, so 3 gives " 3: " and 12 gives "12: ". It is
    // filled in before the text, so a "%1" inside a title stays as it is.
    return QStringLiteral("%1: %2").arg(recording->LaufNr, 2).arg(RecordingListText(recording));
}

bool PlaceHasMedia(TPlaceTree tree, const TOrgNode &node)
{
    if (tree == TPlaceTree::Locations) {
        const TStandortInfo *location = NodeStandort(node);
        return location && location->Medien.Count() > 0;
    }
    const TProjektInfo *project = NodeProjekt(node);
    return project && project->Medien.Count() > 0;
}

int MediaKeepingPlace(TPlaceTree tree, const TOrgNode &node)
{
    if (tree == TPlaceTree::Locations) {
        const TStandortInfo *location = NodeStandort(node);
        int count = 0;
        // Each comparison adds 0 or 1: three media of which one is internal give 2. The test of
        // location in the loop condition makes a location that is gone count as 0.
        for (int i = 0; location && i < location->Medien.Count(); ++i)
            count += location->Medien.Item<TMediumInfo>(i)->MedienArt != MediumKindInternal;
        return count;
    }
    const TProjektInfo *project = NodeProjekt(node);
    return project ? project->Medien.Count() : 0;
}

bool MediumHasListedRecordings(const TMediumInfo *medium)
{
    if (!medium)
        return false;
    // A medium whose list holds nothing but free areas or unsaved recordings gives false although
    // the list is not empty.
    for (int i = 0; i < medium->AufnListe.Count(); ++i)
        if (ListedInTrees(medium->AufnListe.Item<TAufnInfo>(i)))
            return true;
    return false;
}

bool AcceptsPlaceDrop(TPlaceTree tree, const TOrgNode &dragged, const TOrgNode &target)
{
    // A level 0 number is looked up in the list of the given tree only, as the same number may
    // name a location and a project. A default node has level -1 and is refused here.
    const auto exists = [tree](const TOrgNode &node) {
        switch (node.level) {
        case 0:
            return tree == TPlaceTree::Locations ? NodeStandort(node) != nullptr
                                                 : NodeProjekt(node) != nullptr;
        case 1:
            return NodeMedium(node) != nullptr;
        case 2:
            return NodeRecording(node) != nullptr;
        default:
            return false;
        }
    };
    // This must come first: the cases below use the results of NodeMedium and NodeRecording
    // without a null check.
    if (!exists(dragged) || !exists(target))
        return false;
    switch (dragged.level) {
    case 0:
        return target.level == 0 && target.number != dragged.number;
    case 1: {
        const TMediumInfo *medium = NodeMedium(dragged);
        // Internal media never get a real location.
        if (tree == TPlaceTree::Locations && medium->MedienArt == MediumKindInternal)
            return false;
        return target.level == 0 && target.number != PlaceNumberOf(tree, medium);
    }
    case 2: {
        // Both targets are compared by medium, so a recording dropped on its own medium or on a
        // neighbour from the same medium is refused.
        const TMediumInfo *own = NodeRecording(dragged)->Medium;
        if (target.level == 1)
            return NodeMedium(target) != own;
        if (target.level == 2)
            return NodeRecording(target)->Medium != own;
        return false;
    }
    default:
        return false;
    }
}

QList<TAufnInfo *> RecordingsOfKlasse(const TLookupInfo *classEntry)
{
    std::vector<std::pair<QString, TAufnInfo *>> found;
    // Without this test a null class would match the recordings that have no class.
    if (classEntry) {
        const TSortList &all = RecordingsByTitle();
        for (int i = 0; i < all.Count(); ++i) {
            auto *recording = all.Item<TAufnInfo>(i);
            if (recording->Klasse == classEntry && ListedInTrees(recording))
                found.emplace_back(KlasseRecordingText(recording), recording);
        }
    }
    // The texts are built once for each recording, not at every comparison. The stable sort leaves
    // recordings with equal texts in the order RecordingsByTitle gave them.
    std::stable_sort(found.begin(), found.end(),
        [](const auto &a, const auto &b) { return engine::compareGerman(a.first, b.first) < 0; });
    QList<TAufnInfo *> recordings;
    for (const auto &entry : found)
        recordings.append(entry.second);
    return recordings;
}

// Serves as node text and as sort key in RecordingsOfKlasse; a change here therefore changes the
// order as well.
QString KlasseRecordingText(const TAufnInfo *recording)
{
    return ToSingleLine(RecordingTitleText(recording, DatabaseSettings.TitleSort));
}
