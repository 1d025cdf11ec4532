#pragma once

#include <QString>
#include <QtGlobal>

#include <QList>

struct TAufnInfo;
struct TLookupInfo;
struct TMediumInfo;
struct TProjektInfo;
struct TStandortInfo;

// What the organizing window's location and project trees are made of,
// without widgets: a node names its object by number and level, and is
// looked up again whenever it is used, so a node never outlives its object
// as a dangling pointer; a node whose object went finds nothing.

// The two trees whose levels are place, medium, recording.
enum class TPlaceTree { Locations, Projects };

struct TOrgNode
{
    int level = -1; // 0 place (location or project), 1 medium, 2 recording; -1 none
    qint32 number = 0; // LfdNr of the location, project, medium or recording

    bool operator==(const TOrgNode &other) const = default;
};

TStandortInfo *NodeStandort(const TOrgNode &node);
TProjektInfo *NodeProjekt(const TOrgNode &node);
TMediumInfo *NodeMedium(const TOrgNode &node);
TAufnInfo *NodeRecording(const TOrgNode &node);
// The number of the place of a medium in that tree (-1 without one).
qint32 PlaceNumberOf(TPlaceTree tree, const TMediumInfo *medium);

// Whether the tree lists the recording: never a free LongPlay area, never
// one without a stored number.
bool ListedInTrees(const TAufnInfo *recording);
// Node texts: the place's name, the medium's summary, and the recording's
// running number (two places) with its list text.
QString PlaceNodeText(TPlaceTree tree, const TOrgNode &node);
QString MediumNodeText(const TMediumInfo *medium);
QString RecordingNodeText(const TAufnInfo *recording);
// Whether a place node has anything to list: its media by the model's list,
// never by what a tree happens to show. A medium node: its listed recordings.
bool PlaceHasMedia(TPlaceTree tree, const TOrgNode &node);
bool MediumHasListedRecordings(const TMediumInfo *medium);
// The media that keep a place from being deleted: every medium of a
// project; of a location every one but its internal media, which go to
// "(internes Medium)" when it is deleted (DeleteStandortWithInternalMedia).
int MediaKeepingPlace(TPlaceTree tree, const TOrgNode &node);

// Whether dragging `dragged` onto `target` is accepted: a place onto another
// place (merge), a medium onto a place other than its own (move), a
// recording onto another medium or onto a recording of another medium (copy,
// move or replace). Anything else is refused, as is a node whose object is
// gone, and an internal medium onto a location (it never gets a real one).
bool AcceptsPlaceDrop(TPlaceTree tree, const TOrgNode &dragged, const TOrgNode &target);

// The classification tree: a class's listed recordings ordered by their node
// text (the title with its article in the database's title order, on one
// line), and whether it has any, both by the model's recordings.
QList<TAufnInfo *> RecordingsOfKlasse(const TLookupInfo *classEntry);
QString KlasseRecordingText(const TAufnInfo *recording);
