/*
 * Selects what goes into a list. CollectListRecordings walks the media between two limits in
 * number order, tests first the medium and then each of its recordings against the filter sets,
 * and emits rows that point to the records. For scene and music lists it first groups those items
 * by recording, so that each passing recording finds its own by a lookup. FirstEmptyFilter and
 * FilterWarningParts serve a check beforehand: an empty set lets nothing through where it is
 * tested, so the user can be told which box has no choice.
 */
#include "ListRecordings.h"

#include "MediumDetails.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"
#include "TSzeneInfo.h"

#include <algorithm>
#include <unordered_map>

namespace {

// A missing entry counts as -1, so records without a class, device or norm pass when the set
// contains -1. Projects and locations use 0 for this instead.
qint32 numberOf(const TLookupInfo *entry)
{
    return entry ? entry->LfdNr : -1;
}

// The scene or music rows of the collected recordings, in time order per
// recording (the order of the index over recording and time code).
template<class Item>
std::unordered_map<const TAufnInfo *, std::vector<const Item *>> itemsByRecording(TSortList *all)
{
    std::unordered_map<const TAufnInfo *, std::vector<const Item *>> map;
    if (!all)
        return map;
    for (int i = 0; i < all->Count(); ++i) {
        const Item *item = all->Item<Item>(i);
        // Items without a recording are dropped; no row could refer to them.
        if (item->Aufnahme)
            map[item->Aufnahme].push_back(item);
    }
    // The stable sort keeps items with the same time code in the order of the source list.
    for (auto &[recording, items] : map)
        std::stable_sort(items.begin(), items.end(),
            [](const Item *a, const Item *b) { return a->TimeCode < b->TimeCode; });
    return map;
}

} // namespace

TListFilterBox FirstEmptyFilter(const TListFilters &filters)
{
    if (filters.Categories.Count() == 0)
        return lfCategories;
    if (filters.Classes.Count() == 0)
        return lfClasses;
    if (filters.Devices.Count() == 0)
        return lfDevices;
    if (filters.Norms.Count() == 0)
        return lfNorms;
    if (filters.Locations.Count() == 0)
        return lfLocations;
    if (filters.Projects.Count() == 0)
        return lfProjects;
    return lfNone;
}

void FilterWarningParts(TListFilterBox box, QString &name, QString &plural, QString &article)
{
    struct Parts
    {
        const char *name, *plural, *article;
    };
    // Indexed directly by the enum value, so the rows must keep the order of TListFilterBox:
    // lfNorms is 3 and gives "Videonorm", "en", "e". There is no row for lfNone, which is why it
    // is handled before the access.
    static const Parts parts[]
        = { { "Kategorie", "n", "e" }, { "Klassifizierung", "en", "e" }, { "Aufn.-Gerät", "e", "" },
              { "Videonorm", "en", "e" }, { "Standort", "e", "en" }, { "Projekt", "e", "" } };
    if (box == lfNone) {
        name = plural = article = QString();
        return;
    }
    name = QString::fromUtf8(parts[box].name);
    plural = QString::fromUtf8(parts[box].plural);
    article = QString::fromUtf8(parts[box].article);
}

bool MediumPassesFilters(const TMediumInfo *medium, const TListFilters &filters)
{
    if (medium->MedienArt != MediumKindInternal) {
        // A medium without a location is tested as the "no assignment" location; if that record is
        // missing too, as number 0.
        const TStandortInfo *location = medium->Standort ? medium->Standort : StandortKeineZuordnung();
        if (!filters.Locations.Contains(location ? location->LfdNr : 0))
            return false;
    }
    if (!filters.Projects.Contains(medium->Projekt ? medium->Projekt->LfdNr : 0))
        return false;
    // The norm is asked of cassettes alone; other kinds pass whatever norms are chosen.
    if (medium->MedienArt == MediumKindCassette && !filters.Norms.Contains(numberOf(KassVideonormOf(medium))))
        return false;
    return true;
}

bool RecordingPassesFilters(const TAufnInfo *recording, const TListFilters &filters)
{
    // Tested before the sets, so a category number of 0 is refused even if the set contains it.
    if (!recording->Kategorie || recording->Kategorie->LfdNr == 0)
        return false;
    return filters.Categories.Contains(recording->Kategorie->LfdNr)
        && filters.Classes.Contains(numberOf(recording->Klasse))
        && filters.Devices.Contains(numberOf(recording->AufnGeraet));
}

std::vector<TListRow> CollectListRecordings(
    const TMediumInfo *from, const TMediumInfo *to, const TListFilters &filters, TListKind kind)
{
    std::vector<TListRow> rows;
    const int first = MediumNumberOrderIndex(from);
    const int last = MediumNumberOrderIndex(to);
    // A negative index means that the medium has no place in the order. A missing end is caught as
    // well, since last then lies below first.
    if (first < 0 || last < first)
        return rows;
    // These maps stay empty for a plain list, so the loading of scenes or music is done just for
    // the lists that need it.
    std::unordered_map<const TAufnInfo *, std::vector<const TSzeneInfo *>> scenes;
    std::unordered_map<const TAufnInfo *, std::vector<const TMusikInfo *>> music;
    if (kind == lkScenes) {
        LoadAllSzenen();
        scenes = itemsByRecording<TSzeneInfo>(AllSzenen());
    } else if (kind == lkMusic) {
        LoadAllMusik();
        music = itemsByRecording<TMusikInfo>(AllMusik());
    }
    TSortList &media = MediaInNumberOrder();
    for (int m = first; m <= last && m < media.Count(); ++m) {
        const TMediumInfo *medium = media.Item<TMediumInfo>(m);
        // Medium tests come first, so that a rejected medium costs no pass over its recordings.
        if (!(filters.Kinds & MediumKindBit(medium->MedienArt)) || !MediumPassesFilters(medium, filters))
            continue;
        for (int r = 0; r < medium->AufnListe.Count(); ++r) {
            const TAufnInfo *recording = medium->AufnListe.Item<TAufnInfo>(r);
            if (!RecordingPassesFilters(recording, filters))
                continue;
            if (kind == lkScenes) {
                // A recording without scenes gives no row; the music branch does the same for
                // titles.
                if (auto it = scenes.find(recording); it != scenes.end())
                    for (const TSzeneInfo *scene : it->second)
                        rows.push_back({ recording, scene, nullptr });
            } else if (kind == lkMusic) {
                if (auto it = music.find(recording); it != music.end())
                    for (const TMusikInfo *title : it->second)
                        rows.push_back({ recording, nullptr, title });
            } else {
                rows.push_back({ recording, nullptr, nullptr });
            }
        }
    }
    return rows;
}
