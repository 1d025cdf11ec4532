#pragma once

#include "ListKeys.h"
#include "MediaModel.h"
#include "TDynSet.h"

#include <QString>

#include <vector>

struct TAufnInfo;
struct TMediumInfo;

// The six filter boxes of the list tabs as sets of numbers: categories,
// classes and recording devices by their record numbers, projects and
// locations by theirs, video norms by their lookup numbers. Projects are
// kept by number, never by their place in a box, so a project added or
// deleted later does not move the choice.
struct TListFilters
{
    TDynSet Categories;
    TDynSet Classes;
    TDynSet Devices;
    TDynSet Projects;
    TDynSet Norms;
    TDynSet Locations;
    TMediumKinds Kinds = AllMediumKinds;
};

// The boxes in the order their emptiness is reported.
enum TListFilterBox { lfCategories, lfClasses, lfDevices, lfNorms, lfLocations, lfProjects, lfNone };

// The first empty box in the reporting order; lfNone when every box has a
// choice.
TListFilterBox FirstEmptyFilter(const TListFilters &filters);
// The arguments of the warning: name, plural ending, article ending.
void FilterWarningParts(TListFilterBox box, QString &name, QString &plural, QString &article);

// Whether the medium passes the location, project and video norm sets
// (internal data carriers pass the location set unasked).
bool MediumPassesFilters(const TMediumInfo *medium, const TListFilters &filters);
// Whether the recording passes the category, class and device sets; free
// LongPlay areas never pass.
bool RecordingPassesFilters(const TAufnInfo *recording, const TListFilters &filters);

// The rows of the media from `from` to `to` in number order (none when to
// comes first) whose kind is chosen: the passing recordings themselves, or
// for a scene or music list one row per scene or music title of each, in
// time order per recording.
std::vector<TListRow> CollectListRecordings(
    const TMediumInfo *from, const TMediumInfo *to, const TListFilters &filters, TListKind kind);
