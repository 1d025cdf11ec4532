#pragma once

#include "StringHelpers.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class TDynSet;
struct TKategorie;

// What the organizing window's keyword and person trees are made of,
// without widgets. Each page has two trees: the left one lists the entries
// (keywords or persons) with the recordings that carry them, the right one
// the recordings with their entries, grouped by keyword group or by person
// function. A node names its objects by number (recording LfdNr, packed
// reference, category and function numbers) and is looked up whenever it
// is used, so a node whose object went finds nothing.

enum class TLinkPage { Keywords, Persons };
enum class TLinkSide { Left, Right };
// Group: a keyword group (right keyword tree) or a person function (both
// person trees).
enum class TLinkKind { None, Entry, Recording, Group };

struct TLinkNode
{
    TLinkKind kind = TLinkKind::None;
    qint32 recording = 0; // the node's recording, or its branch's (right tree)
    TPoolRef ref = 0; // the node's keyword or person, or its branch's (left tree)
    qint32 category = 0; // keyword or person category of the node or its branch
    qint32 fkt = 0; // person function of the node or its branch

    bool operator==(const TLinkNode &other) const = default;
    bool IsNone() const { return kind == TLinkKind::None; }
};

// The filters of a page; nullptr lets everything through.
struct TLinkFilters
{
    const TDynSet *categories = nullptr; // recording categories
    const TDynSet *groups = nullptr; // keyword groups, or person functions
    bool onlyUsedEntries = false; // left tree: only entries with links
    bool onlyLinkedRecordings = false; // right tree: only recordings with links
};

// The top nodes of a tree, in the tree's order: the left tree's entries
// unsorted (the tree sorts them by text), the right tree's recordings in
// title order. `step` is called once per entry or recording looked at.
QList<TLinkNode> LinkTopNodes(
    TLinkPage page, TLinkSide side, const TLinkFilters &filters, const std::function<void()> &step = {});
// Whether an entry passes the left tree's filters; nullptr or false for an
// entry of an unknown category, or of a group left out.
bool LinkEntryShown(TLinkPage page, TPoolRef ref, const TLinkFilters &filters);
// Whether a recording passes the right tree's filters (and is ever listed).
bool LinkRecordingShown(TLinkPage page, int recording, const TLinkFilters &filters);
// The children of a node, listed on its first expansion. Link rows whose
// recording no longer exists are deleted on the way.
QList<TLinkNode> LinkChildNodes(
    TLinkPage page, TLinkSide side, const TLinkNode &node, const TLinkFilters &filters);
// Whether the node has anything to list, by the tables.
bool LinkNodeHasChildren(TLinkPage page, TLinkSide side, const TLinkNode &node);
QString LinkNodeText(TLinkPage page, TLinkSide side, const TLinkNode &node);

// The functions a person can be linked in at a recording: those of the
// recording category's person groups of the person's category, none entry
// left out, each once, in slot order.
QList<int> PersonFunctionsAt(const TKategorie *category, TPoolRef ref);
QString PersonFunctionName(int fkt);

// What a drop does. Position: -2 at the end, -1 at the front of its group,
// else directly after that entry (its pool number).
struct TLinkDrop
{
    enum Action {
        Refused,
        Nothing, // accepted, but the recording has the link already
        Link, // links the entry (function: `fkt`, or asked from `functions`)
        Move, // moves the entry within the recording
    };
    Action action = Refused;
    int recording = 0;
    TPoolRef ref = 0;
    int fkt = 0; // 0: asked from `functions`
    int position = -2;
    QList<int> functions;

    bool Accepted() const { return action != Refused; }
};

// The drop table of the two pages: what dropping `dragged` of one tree onto
// `onto` of the same page's tree does.
TLinkDrop PlanLinkDrop(
    TLinkPage page, TLinkSide from, const TLinkNode &dragged, TLinkSide to, const TLinkNode &onto);
