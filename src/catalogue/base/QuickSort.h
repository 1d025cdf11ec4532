#pragma once

#include <utility>

// The partition sort the catalogue's lists have always used: middle element
// as pivot, Hoare partitioning, recursion on the left part and a loop on the
// right. Kept instead of std::sort because the order in which it leaves equal
// items is visible (lists with ties are shown and stored in that order).
// `compare(x, pivot)` returns a negative number, 0 or a positive number. The
// bounds checks in the scans never fire for a consistent order; they keep an
// inconsistent comparer from running the scans off the array.
template<class T, class Compare> void QuickSortRange(T *items, int left, int right, Compare compare)
{
    if (left >= right)
        return;
    int i;
    do {
        i = left;
        int j = right;
        const T pivot = items[(left + right) >> 1];
        do {
            while (i < right && compare(items[i], pivot) < 0)
                ++i;
            while (j > left && compare(items[j], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(items[i], items[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j)
            QuickSortRange(items, left, j, compare);
        left = i;
    } while (i < right);
}
