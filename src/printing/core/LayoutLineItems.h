#pragma once

#include <QtGlobal>

#include <vector>

class QIODevice;

// One item of a label's recording line: kind 0 title, 1 position number,
// 2 time index, 3 category, 4 recording period, 5 recording length,
// 6 picture info, 7 sound info, 8 generation. Even positions 2, 4, 6, ...
// give the order in the line; the width is in 0.01 mm, 0 for none.
struct TLayoutLineItem
{
    int Kind = 0;
    bool Checked = false;
    int Position = 0;
    int Width = 0;

    bool operator==(const TLayoutLineItem &) const = default;
};

inline constexpr int LayoutItemCount = 9;

// The items of a design, held in kind order (item i is kind i).
using TLayoutItems = std::vector<TLayoutLineItem>;

TLayoutLineItem NewLayoutItem(int kind, int position, int width, bool checked);
// The default line: the position number (5 mm) first, then title, length,
// picture info, time index, category, period, sound info, generation; all
// checked.
void InitLayoutItems(TLayoutItems &items);
// The items in line order: by position, equal positions by kind, so the
// order never depends on how the items were sorted before.
std::vector<TLayoutLineItem *> ItemsByPosition(TLayoutItems &items);
// Gives the items the positions 2, 4, 6, ... in their line order.
void RenumberLayoutItems(TLayoutItems &items);
// Moves the item of the kind to the line place (1-based): behind the item
// now there when it moves down the line, in front of it when it moves up;
// then renumbers.
void MoveLayoutItem(TLayoutItems &items, int kind, int newPlace);

// Count, then position, width and checked per item in kind order.
void WriteLayoutItems(QIODevice &writer, const TLayoutItems &items);
// Item i of the stream becomes kind i; kinds a shorter list lacks come from
// the default line. Raises EReadError; the items are changed only when the
// whole list was read.
void ReadLayoutItems(QIODevice &reader, TLayoutItems &items);
