#include "SortKeyTable.h"

#include <algorithm>
#include <cstring>

// A most-significant-first radix sort over eight key bytes at a time: the
// rows sort by their first eight bytes (held in the row, as a number),
// each run of rows equal so far by the next eight, and so on. A depth
// where a run's bytes are all equal (the shared beginnings of a series'
// titles) costs one pass, and the block of key bytes is read once per
// row and depth instead of once per comparison. Every step is stable, so
// equal keys keep the rows' order.

namespace {

using Row = SortKeyTable::Row;

constexpr std::size_t headSize = 8;
// Runs up to this size are sorted by insertion.
constexpr std::size_t smallRun = 24;

std::uint64_t LoadHead(const char *bytes, std::size_t available)
{
    unsigned char buffer[headSize] = {};
    std::memcpy(buffer, bytes, std::min(available, headSize));
    std::uint64_t head = 0;
    for (const unsigned char b : buffer)
        head = head << 8 | b;
    return head;
}

// Stable: by head, least significant byte first, leaving out the bytes in
// which all rows agree.
void RadixSortByHead(Row *rows, Row *buffer, std::size_t count)
{
    std::size_t counts[headSize][256] = {};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t head = rows[i].head;
        for (std::size_t b = 0; b < headSize; ++b)
            ++counts[b][(head >> (8 * b)) & 0xFF];
    }
    Row *from = rows;
    Row *to = buffer;
    for (std::size_t b = 0; b < headSize; ++b) {
        std::size_t *c = counts[b];
        if (c[(from[0].head >> (8 * b)) & 0xFF] == count)
            continue;
        std::size_t offset = 0;
        for (int digit = 0; digit < 256; ++digit) {
            const std::size_t n = c[digit];
            c[digit] = offset;
            offset += n;
        }
        for (std::size_t i = 0; i < count; ++i)
            to[c[(from[i].head >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != rows)
        std::copy(from, from + count, rows);
}

// Two rows equal in their first depth * 8 bytes, by the rest.
int CompareFrom(const Row &a, const Row &b, std::size_t depth, const char *block)
{
    const std::size_t start = depth * headSize;
    if (depth == 0 && a.head != b.head)
        return a.head < b.head ? -1 : 1;
    const std::size_t from = std::max(start, headSize);
    const std::size_t common = std::min(a.size, b.size);
    if (common > from) {
        const std::size_t skip = from - headSize;
        if (const int c
            = std::memcmp(block + a.restOffset + skip, block + b.restOffset + skip, common - from))
            return c;
    }
    return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
}

void InsertionSort(Row *rows, std::size_t count, std::size_t depth, const char *block)
{
    for (std::size_t i = 1; i < count; ++i) {
        const Row row = rows[i];
        std::size_t j = i;
        while (j > 0 && CompareFrom(row, rows[j - 1], depth, block) < 0) {
            rows[j] = rows[j - 1];
            --j;
        }
        rows[j] = row;
    }
}

// The items' places in the order they lie in memory, to the nearest of
// 65,536 stretches of their range (a cache line for items in one array):
// one counting pass, where sorting the addresses took as long as making
// number keys.
std::vector<std::uint32_t> MemoryOrder(const std::vector<void *> &items)
{
    const std::size_t count = items.size();
    std::vector<std::uint32_t> order(count);
    const auto address = [&items](std::size_t i) { return reinterpret_cast<std::uintptr_t>(items[i]); };
    const auto [low, high] = std::minmax_element(items.begin(), items.end(), [](void *a, void *b) {
        return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
    });
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(*low);
    const std::uintptr_t range = reinterpret_cast<std::uintptr_t>(*high) - first;
    int shift = 0;
    while ((range >> shift) >= 65536)
        ++shift;
    std::vector<std::uint32_t> starts((range >> shift) + 2, 0);
    for (std::size_t i = 0; i < count; ++i)
        ++starts[((address(i) - first) >> shift) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    for (std::size_t i = 0; i < count; ++i)
        order[starts[(address(i) - first) >> shift]++] = std::uint32_t(i);
    return order;
}

} // namespace

bool SortKeyTable::Make(const std::vector<void *> &items, const MakeKey &makeKey)
{
    const std::size_t count = items.size();
    m_rows.resize(count);
    m_buffer.resize(count);
    // A short list is near at hand in any order.
    std::vector<std::uint32_t> visits;
    if (count > 4096)
        visits = MemoryOrder(items);
    std::string key;
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t i = visits.empty() ? n : visits[n];
        key.clear();
        if (!makeKey(items[i], key))
            return false;
        m_rows[i] = { LoadHead(key.data(), key.size()), std::uint32_t(m_block.size()),
            std::uint32_t(key.size()), std::uint32_t(i) };
        if (key.size() > headSize)
            m_block.append(key, headSize);
        // The first rows tell the block's size (with an eighth to spare),
        // so that it does not grow to twice what it needs.
        if (n + 1 == 256 && count > 512) {
            const std::size_t expected = m_block.size() / 256 * count;
            m_block.reserve(expected + expected / 8 + 64);
        }
    }
    return true;
}

std::size_t SortKeyTable::Memory() const
{
    return (m_rows.capacity() + m_buffer.capacity()) * sizeof(Row) + m_block.capacity();
}

std::vector<void *> SortKeyTable::Sorted(const std::vector<void *> &items, bool descending)
{
    // Descending: the rows sorted stably from the reverse order, then
    // taken from the end, keep equal keys in their order.
    if (descending)
        std::reverse(m_rows.begin(), m_rows.end());
    SortRun(m_rows.data(), m_rows.size(), 0);
    std::vector<void *> sorted;
    sorted.reserve(m_rows.size());
    if (descending) {
        for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row)
            sorted.push_back(items[row->index]);
    } else {
        for (const Row &row : m_rows)
            sorted.push_back(items[row.index]);
    }
    return sorted;
}

// The rows are equal in their first depth * 8 bytes; at depth 0 their
// heads are loaded, below it they are loaded here.
void SortKeyTable::SortRun(Row *rows, std::size_t count, std::size_t depth)
{
    if (count < 2)
        return;
    const char *block = m_block.data();
    if (count <= smallRun) {
        InsertionSort(rows, count, depth, block);
        return;
    }
    if (depth > 0) {
        // Keys that end within the bytes compared so far begin the others
        // and come first, the shorter first.
        const std::size_t start = depth * headSize;
        Row *longer
            = std::stable_partition(rows, rows + count, [start](const Row &r) { return r.size <= start; });
        const std::size_t ended = std::size_t(longer - rows);
        if (ended > 1 && !std::all_of(rows, longer, [rows](const Row &r) { return r.size == rows[0].size; }))
            std::stable_sort(rows, longer, [](const Row &a, const Row &b) { return a.size < b.size; });
        rows = longer;
        count -= ended;
        if (count < 2)
            return;
        for (std::size_t i = 0; i < count; ++i)
            rows[i].head = LoadHead(block + rows[i].restOffset + (start - headSize), rows[i].size - start);
    }
    RadixSortByHead(rows, m_buffer.data(), count);
    for (std::size_t first = 0; first < count;) {
        std::size_t last = first + 1;
        while (last < count && rows[last].head == rows[first].head)
            ++last;
        if (last - first > 1)
            SortRun(rows + first, last - first, depth + 1);
        first = last;
    }
}
