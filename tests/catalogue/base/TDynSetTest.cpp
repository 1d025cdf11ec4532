/*
 * Pins how the integer set stores and finds its values: ten or fewer stay in insertion order, the
 * eleventh sorts them, and repeated values are dropped. The tests read a set back through Count
 * and Items, so what they compare is the stored order.
 */
#include "TDynSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<qint32> ItemsOf(const TDynSet &set)
{
    std::vector<qint32> items;
    for (int i = 0; i < set.Count(); ++i)
        items.push_back(set.Items(i));
    return items;
}

// Small sets keep their insertion order, so IndexOf cannot search by
// halving there: every element must be found where Items shows it.
TEST(TDynSet, IndexOfFindsEveryElementInSmallAndLargeSets)
{
    // Sizes 1 to 14 lie on both sides of the change at eleven values, so the lookup runs on
    // unsorted and sorted contents.
    for (int size = 1; size <= 14; ++size) {
        TDynSet set;
        // Size 3 adds 1, -6 and -13.
        for (int i = 0; i < size; ++i)
            set.Include((size - i) * 7 - 20); // descending, negatives included
        for (int i = 0; i < set.Count(); ++i) {
            EXPECT_EQ(set.IndexOf(set.Items(i)), i) << "size " << size << " value " << set.Items(i);
            EXPECT_TRUE(set.Contains(set.Items(i)));
        }
        EXPECT_EQ(set.IndexOf(1000), -1);
        EXPECT_EQ(set.IndexOf(-1000), -1);
        EXPECT_FALSE(set.Contains(1000));
    }
}

TEST(TDynSet, TheEleventhValueSortsTheSet)
{
    TDynSet set;
    for (qint32 value = 10; value >= 1; --value)
        set.Include(value);
    EXPECT_EQ(ItemsOf(set), (std::vector<qint32> { 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 }));
    EXPECT_EQ(set.Items(0), 10);
    set.Include(0);
    EXPECT_EQ(set.Items(0), 0);
    EXPECT_EQ(ItemsOf(set), (std::vector<qint32> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    set.Include(-5);
    set.Include(100);
    set.Include(50);
    EXPECT_EQ(ItemsOf(set), (std::vector<qint32> { -5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 50, 100 }));
}

TEST(TDynSet, IncludingTwiceKeepsOneCopy)
{
    TDynSet set;
    set.Include(4);
    set.Include(4);
    EXPECT_EQ(set.Count(), 1);
    for (qint32 value = 0; value < 20; ++value)
        set.Include(value);
    // Both values repeat after the set has passed ten elements; the pair of 4s above covers the
    // small set.
    set.Include(4);
    set.Include(19);
    EXPECT_EQ(set.Count(), 20);
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_FALSE(set.Contains(4));
}

TEST(TDynSet, ItemsOutsideTheSetAreZero)
{
    TDynSet set;
    // A 0 from Items may be a stored 0 or a bad index, so callers need Count to tell them apart.
    EXPECT_EQ(set.Items(0), 0);
    set.Include(7);
    EXPECT_EQ(set.Items(0), 7);
    EXPECT_EQ(set.Items(-1), 0);
    EXPECT_EQ(set.Items(1), 0);
}

} // namespace
