/*
 * Checks the packing of a category and an entry into one reference number, the reordering of link
 * lists, and the shortened joining of texts. References must unpack to the same pair, keep the
 * stored bit layout and survive the trip through item data. Pairs that do not fit are refused with
 * an exception instead of being cut to size. The last two groups are plain tables of input and
 * expected result.
 */
#include "PoolTables.h"

#include <gtest/gtest.h>

namespace {

TEST(PoolRefTest, EveryRepresentableEntryReadsBackExactly)
{
    struct Case
    {
        int category;
        int entry;
    };
    // From 32768 on, an entry uses the top bit of its 16, where handling it as a signed number
    // would make it negative or spill into the category.
    const Case cases[] = { { 1, 1 }, { 3, 32767 }, { 3, 32768 }, { 7, 40000 }, { 65535, 65535 }, { 0, 0 } };
    for (const Case &c : cases) {
        const TPoolRef ref = MakePoolRef(c.category, c.entry);
        EXPECT_EQ(PoolRefCategory(ref), c.category) << c.category << "/" << c.entry;
        EXPECT_EQ(PoolRefEntry(ref), c.entry) << c.category << "/" << c.entry;
    }
}

TEST(PoolRefTest, KeepsTheStoredLayout)
{
    // Category in the high, entry in the low 16 bits, as stored references have it.
    EXPECT_EQ(MakePoolRef(2, 40000), static_cast<TPoolRef>((2u << 16) | 40000u));
    EXPECT_EQ(MakePoolRef(2, 40000), MakeRef(2, 40000));
}

TEST(PoolRefTest, RefusesWhatCannotBeRepresented)
{
    // Both halves take 0 to 65535; each pair breaks one limit in one half.
    const std::pair<int, int> cases[] = { { 1, 65536 }, { 1, -1 }, { 65536, 1 }, { -1, 5 } };
    for (const auto &[category, entry] : cases) {
        EXPECT_FALSE(IsPoolRefRepresentable(category, entry));
        try {
            MakePoolRef(category, entry);
            ADD_FAILURE() << category << "/" << entry << " accepted";
        } catch (const EPoolRefError &error) {
            EXPECT_TRUE(error.message().contains(QString::number(entry))) << error.message().toStdString();
        }
    }
}

TEST(PoolRefTest, TravelsAsItemData)
{
    // The largest pair sets all 32 bits, the case most easily damaged by a change of number type.
    const TPoolRef ref = MakePoolRef(65535, 65535);
    EXPECT_EQ(DataToPoolNumber(PoolNumberToData(ref)), ref);
    EXPECT_EQ(DataToPoolNumber(PoolNumberToData(-1)), -1);
}

TEST(MovedLinkOrderTest, Cases)
{
    using Links = std::vector<PoolLinkEntry>;
    struct Case
    {
        const char *name;
        Links links;
        int moved;
        int target;
        bool isNew;
        Links expected;
    };
    // The moved links are taken out and put back behind the target, in their old relative order.
    // Target -1 means the front, and an unknown target the end. Without isNew, an entry that is
    // not in the list changes nothing.
    const Case cases[] = {
        { "behind the target", { { 3, 0 }, { 5, 0 }, { 7, 0 } }, 7, 3, false,
            { { 3, 0 }, { 7, 0 }, { 5, 0 } } },
        { "first", { { 3, 0 }, { 5, 0 }, { 7, 0 } }, 7, -1, false, { { 7, 0 }, { 3, 0 }, { 5, 0 } } },
        { "backwards", { { 3, 0 }, { 5, 0 }, { 7, 0 } }, 3, 7, false, { { 5, 0 }, { 7, 0 }, { 3, 0 } } },
        { "new", { { 3, 0 }, { 5, 0 } }, 9, 3, true, { { 3, 0 }, { 9, 0 }, { 5, 0 } } },
        { "new into an empty list", {}, 9, -1, true, { { 9, 0 } } },
        { "scenes go along", { { 3, 2 }, { 5, 0 }, { 7, 4 } }, 7, 3, false,
            { { 3, 2 }, { 7, 4 }, { 5, 0 } } },
        { "every link of the moved entry", { { 7, 0 }, { 3, 0 }, { 7, 5 } }, 7, 3, false,
            { { 3, 0 }, { 7, 0 }, { 7, 5 } } },
        { "unknown target loses nothing", { { 3, 0 }, { 7, 0 } }, 3, 99, false, { { 7, 0 }, { 3, 0 } } },
        { "not linked, not new", { { 3, 0 } }, 9, -1, false, { { 3, 0 } } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(MovedLinkOrder(c.links, c.moved, c.target, c.isNew), c.expected) << c.name;
}

TEST(JoinTextsLimitedTest, Cases)
{
    struct Case
    {
        QStringList texts;
        int maximum;
        QString expected;
    };
    // The dots appear as soon as the number of texts reaches the maximum: two texts with maximum 2
    // already end in "...", one does not.
    const Case cases[] = {
        { { "a", "b", "c" }, 2, "a, b, ..." },
        { { "a", "b" }, 2, "a, b, ..." },
        { { "a" }, 2, "a" },
        { {}, 2, "" },
        { { "a", "b", "c" }, 5, "a, b, c" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(JoinTextsLimited(c.texts, c.maximum), c.expected) << c.texts.join('|').toStdString();
}

} // namespace
