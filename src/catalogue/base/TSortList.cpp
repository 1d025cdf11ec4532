/*
 * Keeps a list of untyped pointers that may own its items and may hold them in the order of a
 * stored comparison. While m_sorted is set, Add and IndexOfKey rely on binary search, so calls
 * that place items by index must leave that order intact or be followed by Resort. Freeing runs
 * through FreeItem, with null slots and m_defaultItem left alone. The Fill methods pass the items
 * on to string lists under their display names.
 */
#include "TSortList.h"

#include "EListError.h"
#include "QuickSort.h"

namespace {

[[noreturn]] void RaiseIndexError(int index)
{
    throw EListError(QStringLiteral("Der Index %1 liegt außerhalb der Grenzen").arg(index));
}

} // namespace

TSortList::TSortList(
    TSortCompare compare, bool ownsItems, TSortFreeProc freeProc, TSortDisplayName displayName)
    : m_ownsItems(ownsItems)
    , m_sorted(compare != nullptr)
    , m_compare(compare)
    , m_displayName(displayName)
    , m_freeProc(freeProc)
{ }

TSortList::~TSortList()
{
    FreeItems();
}

int TSortList::Add(void *item)
{
    // SetSorted can leave the flag set without a comparison, hence the second test. Find supplies
    // the insertion point whether or not an equal item exists, so duplicates are inserted too.
    if (m_sorted && HasComparer()) {
        int index = 0;
        Find(item, index);
        m_items.insert(index, item);
        return index;
    }
    m_items.append(item);
    return Count() - 1;
}

void TSortList::Clear()
{
    FreeItems();
    m_items.clear();
    m_items.squeeze();
}

void TSortList::AddUnique(void *item)
{
    // Duplicates are judged by m_equal or the pointer, not by the sort comparison.
    if (IndexOf(item) == -1)
        Add(item);
}

void TSortList::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    void *item = m_items.at(index);
    if (m_ownsItems && item && item != m_defaultItem) {
        try {
            FreeItem(item);
        } catch (...) {
            // The slot goes away all the same; a record that cannot be
            // finalized must not keep the list from shrinking.
        }
    }
    m_items.removeAt(index);
}

void TSortList::Remove(void *item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
}

// Gives the item back without freeing it, so ownership passes to the caller. The pointer itself is
// looked up, whereas Remove goes through IndexOf and may hit a different item that m_equal
// accepts.
void *TSortList::Extract(void *item)
{
    const int index = int(m_items.indexOf(item));
    if (index < 0)
        return nullptr;
    m_items.removeAt(index);
    return item;
}

// The position is taken as given and m_sorted stays as it is, so on a sorted list the caller must
// choose an index that fits the order.
void TSortList::Insert(int index, void *item)
{
    if (index < 0 || index > Count())
        RaiseIndexError(index);
    m_items.insert(index, item);
}

void TSortList::Exchange(int index1, int index2)
{
    if (index1 < 0 || index1 >= Count())
        RaiseIndexError(index1);
    if (index2 < 0 || index2 >= Count())
        RaiseIndexError(index2);
    m_items.swapItemsAt(index1, index2);
}

void TSortList::Move(int curIndex, int newIndex)
{
    if (curIndex < 0 || curIndex >= Count())
        RaiseIndexError(curIndex);
    if (newIndex < 0 || newIndex >= Count())
        RaiseIndexError(newIndex);
    m_items.move(curIndex, newIndex);
}

void *TSortList::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    return m_items.at(index);
}

void TSortList::SetItem(int index, void *item)
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    // The previous pointer is overwritten without being freed, even when the list owns its items.
    m_items[index] = item;
}

void *TSortList::First() const
{
    return m_items.isEmpty() ? m_defaultItem : m_items.first();
}

void *TSortList::Last() const
{
    return m_items.isEmpty() ? m_defaultItem : m_items.last();
}

void TSortList::SetSorted(bool sorted)
{
    // A list already flagged as sorted is not sorted again; Resort does that regardless of the
    // flag.
    if (sorted && !m_sorted)
        Resort();
    m_sorted = sorted;
}

void TSortList::Resort()
{
    // The precedence must match that in Compare, or binary search would follow a different order
    // from the sort.
    if (m_compare)
        SortWith(m_compare, m_userValue);
    else if (m_compareMethod)
        SortWithMethod(m_compareMethod, m_userValue);
    m_sorted = HasComparer();
}

// Changes neither the stored comparison nor m_sorted. After sorting by another order, Resort has
// to run before Find can be relied on.
bool TSortList::SortWith(TSortCompare compare, intptr_t userValue)
{
    if (!compare)
        return false;
    QuickSortRange(m_items.data(), 0, Count() - 1,
        [&](const void *a, const void *b) { return compare(a, b, userValue); });
    return true;
}

bool TSortList::SortWithMethod(const TSortCompareMethod &compare, intptr_t userValue)
{
    if (!compare)
        return false;
    QuickSortRange(m_items.data(), 0, Count() - 1,
        [&](const void *a, const void *b) { return compare(a, b, userValue); });
    return true;
}

bool TSortList::HasComparer() const
{
    return m_compare || m_compareMethod;
}

int TSortList::Compare(const void *a, const void *b) const
{
    if (m_compare)
        return m_compare(a, b, m_userValue);
    if (m_compareMethod)
        return m_compareMethod(a, b, m_userValue);
    return 0;
}

bool TSortList::Find(const void *key, int &index) const
{
    if (!HasComparer())
        return false;
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        const int c = Compare(m_items.at(mid), key);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            // A match ends the loop, as hi is now below lo. Among equal items the index is the
            // first one met, not necessarily the leftmost: 3, 3, 3, 5 gives 1 for key 3. Without a
            // match lo is the insertion point: 1, 3, 5 gives 2 for key 4.
            if (c == 0) {
                lo = mid;
                found = true;
            }
        }
    }
    index = lo;
    return found;
}

int TSortList::IndexOf(const void *item) const
{
    for (int i = 0; i < Count(); ++i) {
        void *candidate = m_items.at(i);
        if (m_equal ? m_equal(candidate, item) : candidate == item)
            return i;
    }
    return -1;
}

int TSortList::IndexOfKey(const void *key) const
{
    if (!HasComparer())
        return -1;
    if (m_sorted) {
        int index = -1;
        return Find(key, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
        if (Compare(m_items.at(i), key) == 0)
            return i;
    }
    return -1;
}

void *TSortList::ItemByKey(const void *key) const
{
    const int index = IndexOfKey(key);
    return index >= 0 ? m_items.at(index) : m_defaultItem;
}

void *TSortList::FindWith(const void *key, TSortCompare compare) const
{
    if (compare) {
        // Searched linearly, because the comparison passed in need not agree with the order of the
        // list.
        for (void *item : m_items) {
            if (compare(item, key, m_userValue) == 0)
                return item;
        }
    }
    return m_defaultItem;
}

void TSortList::AddDisplayName(ObjectStrings &strings, void *item) const
{
    QString text;
    // Callers check m_displayName first. An item with an empty name still gets an entry, with a
    // blank as its text.
    m_displayName(item, text);
    if (text.isEmpty())
        text = QStringLiteral(" ");
    strings.AddObject(text, item);
}

void TSortList::FillStrings(ObjectStrings &strings, void *leadingItem, bool clear) const
{
    if (!m_displayName)
        return;
    if (clear)
        strings.Clear();
    if (leadingItem)
        AddDisplayName(strings, leadingItem);
    // Null slots are skipped, so positions in the strings can differ from those in the list; the
    // attached object identifies the item.
    for (void *item : m_items) {
        if (item)
            AddDisplayName(strings, item);
    }
}

void TSortList::FillStringsWithText(
    ObjectStrings &strings, const QString &leadingText, void *leadingObject, bool clear) const
{
    if (!m_displayName)
        return;
    if (clear)
        strings.Clear();
    // Added even with a null object, unlike the leading item of FillStrings.
    strings.AddObject(leadingText, leadingObject);
    for (void *item : m_items) {
        if (item)
            AddDisplayName(strings, item);
    }
}

void TSortList::FillStringsExcept(ObjectStrings &strings, void *excluded, bool clear) const
{
    if (!m_displayName)
        return;
    if (clear)
        strings.Clear();
    for (void *item : m_items) {
        if (item && item != excluded)
            AddDisplayName(strings, item);
    }
}

void TSortList::FillListItems(ObjectStrings &items, void *excluded) const
{
    FillStringsExcept(items, excluded, true);
}

void TSortList::FreeItem(void *&item)
{
    // The first callback that is set wins. With none set, the item is not freed even in an owning
    // list.
    if (m_freeFunc) {
        m_freeFunc(item);
    } else if (m_freeMethod) {
        m_freeMethod(item);
    } else if (m_freeProc) {
        m_freeProc(item);
        item = nullptr;
    }
}

void TSortList::FreeItems()
{
    if (!m_ownsItems)
        return;
    for (void *&slot : m_items) {
        if (!slot || slot == m_defaultItem)
            continue;
        try {
            // A local copy is passed, so the slot is cleared only after freeing has succeeded.
            void *item = slot;
            FreeItem(item);
            slot = nullptr;
        } catch (...) {
            // One record that fails to free must not keep the others alive;
            // its slot keeps the pointer.
        }
    }
}

// Copies pointers, so at most one of the two lists may own the items, and they must be different
// lists because target is emptied first. Insert at the end keeps the source order where Add could
// sort.
void CopyList(const TSortList &source, TSortList &target)
{
    target.Clear();
    for (int i = 0; i < source.Count(); ++i)
        target.Insert(target.Count(), source.Items(i));
}
