#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The sort keys of a list's items, each made once, and the items' order by
// them: keys compare byte by byte, the shorter first where one begins the
// other, and items of equal keys keep their order. The list view sorts a
// column through one when its owner gives keys; the keys go with it.
class SortKeyTable
{
public:
    using MakeKey = std::function<bool(void *item, std::string &key)>;

    // Asks for every item's key once, in the order the items lie in memory:
    // items allocated one after the other keep what they point to near
    // each other too, so the memory reads ahead of the owner instead of
    // answering every row from afar. False as soon as one has no key.
    bool Make(const std::vector<void *> &items, const MakeKey &makeKey);
    // The items in the keys' order, or in its reverse; equal keys keep
    // their items' order either way.
    std::vector<void *> Sorted(const std::vector<void *> &items, bool descending);
    // What the keys take now, in bytes.
    std::size_t Memory() const;

    struct Row
    {
        std::uint64_t head; // eight key bytes as a number, from the depth sorted by
        std::uint32_t restOffset; // where the key's bytes beyond the first eight lie in m_block
        std::uint32_t size;
        std::uint32_t index; // the item's place before the sort
    };

private:
    void SortRun(Row *rows, std::size_t count, std::size_t depth);

    std::vector<Row> m_rows;
    std::vector<Row> m_buffer;
    std::string m_block;
};
