#pragma once

#include "TAufnInfo.h"

#include <vector>

struct TKategorie;
struct TMediumInfo;
struct TPersInfo;
struct TStwInfo;

// The whole-recording links of one keyword group, or of one person group
// with one function, in their order.
struct TRecordingLinks
{
    TStwInfo *keywordGroup = nullptr;
    TPersInfo *personGroup = nullptr;
    int function = 0;
    std::vector<int> entries;
};

// What the entry window collected for one save of a recording: the values,
// the links of the boxes the user changed, and the medium whose occupancy
// follows. The loaded scene and music lists go along as they stand.
struct TRecordingSave
{
    TAufnInfo *recording = nullptr;
    TAufnInfo values;
    bool isNew = false;
    TMediumInfo *medium = nullptr;
    std::vector<TRecordingLinks> links;
};

// Saves a recording with everything the entry window edits, as one engine
// transaction: the link rows a category change leaves behind, the
// recording's row and file row, its scenes and music titles, and the links
// given. On failure the tables, the recording and the scene and music lists
// are as they were, no link hook fires and the error reaches the caller.
// After the commit the link hooks fire, a new recording enters the lists
// and its medium, and the lists follow a changed title or position.
void SaveRecordingWithLists(const TRecordingSave &save);

// The recording's link rows in the link tables of every person group,
// respectively keyword group, that the kept category does not name; without
// one, in every group. Not only the groups of the recording's category: a
// change of a category's groups leaves its recordings' links in the groups
// it named before, which no window shows any more.
void DeleteRecordingPersLinks(const TAufnInfo *recording, const TKategorie *kept = nullptr);
void DeleteRecordingStwLinks(const TAufnInfo *recording, const TKategorie *kept = nullptr);
