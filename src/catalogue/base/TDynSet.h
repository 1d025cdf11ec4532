#pragma once

#include <QtGlobal>

#include <vector>

// A set of 32-bit integers (record, lookup or category numbers) for filter
// selections and chosen items. Up to 10 values stay in the order they were
// included; from the eleventh on the values are kept ascending.
class TDynSet
{
public:
    void Clear() { m_values.clear(); }
    int Count() const { return int(m_values.size()); }
    // 0 for an index outside the set.
    qint32 Items(int index) const;
    void Include(qint32 value);
    bool Contains(qint32 value) const;
    // Position of the value in Items order; -1 when absent.
    int IndexOf(qint32 value) const;

    bool operator==(const TDynSet &) const = default;

private:
    void Sort();

    std::vector<qint32> m_values;
};
