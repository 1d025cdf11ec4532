/*
 * Keeps the items of a printed line in a vector indexed by kind, while their order in the line
 * comes from each item's Position. Sorting works on pointers, so a new line order changes
 * positions and leaves the vector as it is. InitLayoutItems and MoveLayoutItem set provisional
 * positions and let RenumberLayoutItems close them up. The stream carries no kinds, so writing and
 * reading both depend on the vector being in kind order.
 */
#include "LayoutLineItems.h"

#include "EReadError.h"
#include "ValueStream.h"

#include <algorithm>

TLayoutLineItem NewLayoutItem(int kind, int position, int width, bool checked)
{
    return { kind, checked, position, width };
}

void InitLayoutItems(TLayoutItems &items)
{
    items.clear();
    for (int kind = 0; kind < LayoutItemCount; ++kind)
        items.push_back(NewLayoutItem(kind, (kind + 1) * 10, 0, false));
    // Kind and position of the default line, in line order.
    static const int order[LayoutItemCount][2]
        = { { 1, 2 }, { 0, 4 }, { 5, 6 }, { 6, 8 }, { 2, 10 }, { 3, 12 }, { 4, 14 }, { 7, 16 }, { 8, 18 } };
    for (const auto &entry : order) {
        TLayoutLineItem &item = items[size_t(entry[0])];
        item.Position = entry[1];
        item.Checked = true;
        item.Width = entry[0] == 1 ? 500 : 0;
    }
    RenumberLayoutItems(items);
}

std::vector<TLayoutLineItem *> ItemsByPosition(TLayoutItems &items)
{
    // The pointers lead into items, so they are good only until that vector grows or is replaced.
    std::vector<TLayoutLineItem *> sorted;
    for (TLayoutLineItem &item : items)
        sorted.push_back(&item);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TLayoutLineItem *a, const TLayoutLineItem *b) {
        return a->Position != b->Position ? a->Position < b->Position : a->Kind < b->Kind;
    });
    return sorted;
}

void RenumberLayoutItems(TLayoutItems &items)
{
    int position = 2;
    for (TLayoutLineItem *item : ItemsByPosition(items)) {
        item->Position = position;
        position += 2;
    }
}

void MoveLayoutItem(TLayoutItems &items, int kind, int newPlace)
{
    for (TLayoutLineItem &item : items) {
        if (item.Kind != kind)
            continue;
        // Even positions leave odd gaps for the moved item, provided the list was renumbered
        // before. From place 1 to 3, 2 < 6 gives 7, just behind the item at 6; from place 3 to 1,
        // 6 gives 1, in front of the item at 2.
        item.Position = item.Position < newPlace * 2 ? newPlace * 2 + 1 : newPlace * 2 - 1;
        break;
    }
    RenumberLayoutItems(items);
}

void WriteLayoutItems(QIODevice &writer, const TLayoutItems &items)
{
    WriteStreamInteger(writer, qint32(items.size()));
    for (const TLayoutLineItem &item : items) {
        WriteStreamInteger(writer, item.Position);
        WriteStreamInteger(writer, item.Width);
        WriteStreamBoolean(writer, item.Checked);
    }
}

void ReadLayoutItems(QIODevice &reader, TLayoutItems &items)
{
    const int count = ReadStreamInteger(reader);
    // The line has nine kinds; a count beyond that is no list of ours.
    if (count < 0 || count > LayoutItemCount)
        throw EReadError(QStringLiteral("Ungültiger Eigenschaftswert"));
    TLayoutItems read;
    for (int kind = 0; kind < count; ++kind) {
        TLayoutLineItem item;
        item.Kind = kind;
        item.Position = ReadStreamInteger(reader);
        item.Width = ReadStreamInteger(reader);
        item.Checked = ReadStreamBoolean(reader);
        read.push_back(item);
    }
    // A shorter list leaves the later kinds as the default line has them,
    // so that a design always holds all nine.
    if (count < LayoutItemCount) {
        // With seven stored items at 2 to 14, kinds 7 and 8 join at 16 and 18. A default position
        // that equals a stored one is settled by kind in ItemsByPosition.
        TLayoutItems defaults;
        InitLayoutItems(defaults);
        for (int kind = count; kind < LayoutItemCount; ++kind)
            read.push_back(defaults[size_t(kind)]);
    }
    items = std::move(read);
}
