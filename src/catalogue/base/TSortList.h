#pragma once

#include "ObjectStrings.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

// Comparison of a list item (always the first argument) with another item or
// a key record; negative: a before b, 0: equal, positive: a after b.
using TSortCompare = int (*)(const void *a, const void *b, intptr_t userValue);
using TSortCompareMethod = std::function<int(const void *a, const void *b, intptr_t userValue)>;
// The text under which an item is listed in list controls.
using TSortDisplayName = void (*)(const void *item, QString &text);
// Destroys an owned item. C++ cannot release a block of unknown type, so
// unlike a finalizer this routine releases the item itself (see DeleteRecord).
using TSortFreeProc = void (*)(void *item);
// Alternatives that free the item and clear the reference.
using TSortFreeFunc = void (*)(void *&item);
using TSortFreeMethod = std::function<void(void *&item)>;
// Identity of an item for IndexOf, when pointer identity is not enough.
using TSortEqual = bool (*)(const void *item, const void *key);

// A free procedure for records allocated with `new T`.
template<class T> void DeleteRecord(void *item)
{
    delete static_cast<T *>(item);
}

// A list of record pointers that keeps itself sorted by a compare function,
// optionally owns (and frees) its records, and fills list controls with the
// records' display names. Every in-memory catalogue list is one. Look-ups
// never raise: they give -1 or the default item, which the list never frees.
// An owning list frees through its free function, free method or free
// procedure, in that order; with none of them set it releases nothing, since
// it cannot know the records' type.
class TSortList
{
public:
    // Sorted starts true exactly when a compare function is given.
    explicit TSortList(TSortCompare compare = nullptr, bool ownsItems = false,
        TSortFreeProc freeProc = nullptr, TSortDisplayName displayName = nullptr);
    virtual ~TSortList();
    TSortList(const TSortList &) = delete;
    TSortList &operator=(const TSortList &) = delete;

    // Sorted with a comparer: inserts at the position Find reports; else appends.
    virtual int Add(void *item);
    // Frees the owned items, then empties the list and its capacity.
    virtual void Clear();

    void AddUnique(void *item);
    // Raises EListError for an index outside the list.
    void Delete(int index);
    void Remove(void *item);
    // Takes the item out without freeing it; nullptr when it is not listed.
    void *Extract(void *item);
    void Insert(int index, void *item);
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);

    int Count() const { return int(m_items.size()); }
    int Capacity() const { return int(m_items.capacity()); }
    // Raises EListError for an index outside the list.
    void *Items(int index) const;
    void SetItem(int index, void *item);
    template<class T> T *Item(int index) const { return static_cast<T *>(Items(index)); }
    void *First() const;
    void *Last() const;

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    // Sorted again without sorting: for a caller that knows the items are
    // in strict order already.
    void MarkSorted() { m_sorted = HasComparer(); }
    void Resort();
    bool SortWith(TSortCompare compare, intptr_t userValue);
    bool SortWithMethod(const TSortCompareMethod &compare, intptr_t userValue);
    bool HasComparer() const;
    int Compare(const void *a, const void *b) const;

    // Binary search; on a tie it stops at the first equal item it meets.
    bool Find(const void *key, int &index) const;
    int IndexOf(const void *item) const;
    int IndexOfKey(const void *key) const;
    void *ItemByKey(const void *key) const;
    void *FindWith(const void *key, TSortCompare compare) const;

    // The fill operations do nothing at all (not even clear) without a
    // display-name function.
    void FillStrings(ObjectStrings &strings, void *leadingItem, bool clear) const;
    void FillStringsWithText(
        ObjectStrings &strings, const QString &leadingText, void *leadingObject, bool clear) const;
    void FillStringsExcept(ObjectStrings &strings, void *excluded, bool clear) const;
    void FillListItems(ObjectStrings &items, void *excluded) const;

    bool OwnsItems() const { return m_ownsItems; }
    void SetOwnsItems(bool owns) { m_ownsItems = owns; }
    TSortCompare CompareFunc() const { return m_compare; }
    void SetCompareFunc(TSortCompare compare) { m_compare = compare; }
    const TSortCompareMethod &CompareMethod() const { return m_compareMethod; }
    void SetCompareMethod(TSortCompareMethod compare) { m_compareMethod = std::move(compare); }
    TSortDisplayName DisplayNameFunc() const { return m_displayName; }
    void SetDisplayNameFunc(TSortDisplayName displayName) { m_displayName = displayName; }
    TSortFreeProc FreeProc() const { return m_freeProc; }
    void SetFreeProc(TSortFreeProc freeProc) { m_freeProc = freeProc; }
    void SetFreeFunc(TSortFreeFunc freeFunc) { m_freeFunc = freeFunc; }
    void SetFreeMethod(TSortFreeMethod freeMethod) { m_freeMethod = std::move(freeMethod); }
    void SetEqualFunc(TSortEqual equal) { m_equal = equal; }
    void *DefaultItem() const { return m_defaultItem; }
    void SetDefaultItem(void *item) { m_defaultItem = item; }
    intptr_t UserValue() const { return m_userValue; }
    void SetUserValue(intptr_t value) { m_userValue = value; }

protected:
    void FreeItem(void *&item);
    void FreeItems();

private:
    void AddDisplayName(ObjectStrings &strings, void *item) const;

    QList<void *> m_items;
    bool m_ownsItems = false;
    bool m_sorted = false;
    TSortCompare m_compare = nullptr;
    TSortDisplayName m_displayName = nullptr;
    TSortFreeProc m_freeProc = nullptr;
    TSortFreeFunc m_freeFunc = nullptr;
    TSortEqual m_equal = nullptr;
    TSortCompareMethod m_compareMethod;
    TSortFreeMethod m_freeMethod;
    void *m_defaultItem = nullptr;
    intptr_t m_userValue = 0;
};

// Empties the target (freeing what it owns) and appends the source's
// pointers in their order.
void CopyList(const TSortList &source, TSortList &target);

// -1, 0 or 1 as a is below, equal to or above b; never by subtraction,
// which overflows.
// A pass over a hundred thousand records in an order other than memory's
// waits on memory at every record; asking for the record some steps ahead
// while this one is worked on hides most of that wait.
template<class T> void PrefetchAhead(const TSortList &list, int index, int distance = 16)
{
    if (index + distance < list.Count()) {
        const char *item = static_cast<const char *>(list.Items(index + distance));
        for (std::size_t line = 0; line < sizeof(T); line += 64)
            __builtin_prefetch(item + line);
    }
}

template<class T> constexpr int CompareThreeWay(const T &a, const T &b)
{
    return int(b < a) - int(a < b);
}

// The compare procedure of lists in ascending LfdNr order, the order
// FindByLfdNr searches.
template<class T> int CompareByLfdNr(const void *a, const void *b, intptr_t)
{
    return CompareThreeWay(static_cast<const T *>(a)->LfdNr, static_cast<const T *>(b)->LfdNr);
}

// Binary search of a list kept in ascending LfdNr order (records with an
// LfdNr field); nullptr when no record has the number.
template<class T> T *FindByLfdNr(const TSortList &list, int number)
{
    int low = 0;
    int high = list.Count() - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        T *item = list.Item<T>(mid);
        if (item->LfdNr < number)
            low = mid + 1;
        else if (item->LfdNr > number)
            high = mid - 1;
        else
            return item;
    }
    return nullptr;
}
