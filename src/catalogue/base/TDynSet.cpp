/*
 * Keeps distinct integers in one vector that is searched linearly while small and by halving once
 * it is sorted; the size tests in Include and IndexOf must use the same limit.
 */
#include "TDynSet.h"

#include "QuickSort.h"
#include "TSortList.h"

#include <algorithm>

namespace {

constexpr int UnsortedLimit = 10;

} // namespace

qint32 TDynSet::Items(int index) const
{
    if (index < 0 || index >= Count())
        return 0;
    return m_values[size_t(index)];
}

void TDynSet::Include(qint32 value)
{
    if (Contains(value))
        return;
    m_values.push_back(value);
    // Sorting follows each insertion above the limit, since push_back puts the new value at the
    // end and lower_bound needs ascending order.
    if (Count() > UnsortedLimit)
        Sort();
}

bool TDynSet::Contains(qint32 value) const
{
    return IndexOf(value) >= 0;
}

int TDynSet::IndexOf(qint32 value) const
{
    // Small sets keep their insertion order, so only a large set can be
    // searched by halving.
    if (Count() <= UnsortedLimit) {
        const auto it = std::find(m_values.begin(), m_values.end(), value);
        return it == m_values.end() ? -1 : int(it - m_values.begin());
    }
    const auto it = std::lower_bound(m_values.begin(), m_values.end(), value);
    return it != m_values.end() && *it == value ? int(it - m_values.begin()) : -1;
}

void TDynSet::Sort()
{
    QuickSortRange(m_values.data(), 0, Count() - 1, CompareThreeWay<qint32>);
}
