/*
 * Exercises a list of untyped pointers that can sort itself, look items up, free what it owns and
 * fill string lists with display names. The records come from the fixture's Pool, which keeps
 * owning them, while RecordFree only notes the address it is given, so a test can read from
 * g_freed what the list released and in which order. That log and g_failOn are globals and are
 * reset before each test. The one test that lets the list really delete allocates its records
 * itself.
 */
#include "TSortList.h"
#include "EListError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct Rec
{
    int key = 0;
    QString name;
};

// Compares instead of subtracting, because the difference of two distant ints can overflow.
// Different records with the same key count as equal, which the tests for equal keys and for
// lookups with a temporary key record build on.
int CompareKeys(const void *a, const void *b, intptr_t)
{
    const int ka = static_cast<const Rec *>(a)->key;
    const int kb = static_cast<const Rec *>(b)->key;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

// Descending when the user value is 1, so tests can see it passed through.
int CompareByUserValue(const void *a, const void *b, intptr_t userValue)
{
    const int c = CompareKeys(a, b, 0);
    return userValue == 1 ? -c : c;
}

void NameOf(const void *item, QString &text)
{
    text = static_cast<const Rec *>(item)->name;
}

// Records of a test and the ones freed so far.
class Pool
{
public:
    // Each record gets its own heap block, so the pointers handed to a list stay valid while the
    // vector grows.
    Rec *make(int key, const QString &name = QString())
    {
        records.push_back(std::make_unique<Rec>(Rec { key, name }));
        return records.back().get();
    }
    // Deletes the records when the fixture goes, after the lists local to a test body. A list
    // filled from here must not be given a free routine that really deletes.
    std::vector<std::unique_ptr<Rec>> records;
};

// Global because RecordFree receives nothing but the item and so cannot reach the fixture.
std::vector<const void *> g_freed;
const void *g_failOn = nullptr;

// The throw comes before the entry is added, so an item that failed to free is missing from
// g_freed.
void RecordFree(void *item)
{
    if (item == g_failOn)
        throw std::runtime_error("cannot free");
    g_freed.push_back(item);
}

// Reads through each entry, so the list must hold no null items.
std::vector<int> Keys(const TSortList &list)
{
    std::vector<int> keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.push_back(list.Item<Rec>(i)->key);
    return keys;
}

class TSortListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pool is new with each fixture object, but the globals keep their values from the
        // test before.
        g_freed.clear();
        g_failOn = nullptr;
    }
    Pool pool;
};

TEST_F(TSortListTest, AddKeepsTheListSortedByItsComparer)
{
    // Passing a comparer to the constructor is enough to switch sorting on; the plain list below
    // has none and keeps the order of the adds.
    TSortList list(CompareKeys);
    EXPECT_TRUE(list.Sorted());
    for (int key : { 5, 1, 4, 2, 3 })
        list.Add(pool.make(key));
    EXPECT_EQ(Keys(list), (std::vector<int> { 1, 2, 3, 4, 5 }));

    TSortList plain;
    EXPECT_FALSE(plain.Sorted());
    for (int key : { 5, 1, 4 })
        plain.Add(pool.make(key));
    EXPECT_EQ(Keys(plain), (std::vector<int> { 5, 1, 4 }));
}

// The binary search stops at the first equal item it meets, and the new item
// goes directly before that one, not at either end of the run.
TEST_F(TSortListTest, EqualKeyGoesBeforeTheEqualItemTheSearchMeets)
{
    struct Case
    {
        std::vector<int> keys;
        int newKey;
        int expectedIndex;
    };
    // The search halves between the first and last index, rounding down. For { 2, 2, 2, 2 } it
    // looks at (0 + 3) / 2 = 1 and stops there. For { 1, 1, 1, 2, 2 } it sees the 1 at index 2,
    // goes on with 3 to 4 and stops at 3.
    const Case cases[] = {
        { {}, 2, 0 },
        { { 1, 3 }, 2, 1 },
        { { 2, 2 }, 2, 0 },
        { { 2, 2, 2, 2 }, 2, 1 },
        { { 1, 2, 2, 2, 3 }, 2, 2 },
        { { 1, 1, 1, 2, 2 }, 2, 3 },
        { { 2, 2, 2, 2, 2, 2, 2, 2 }, 2, 3 },
        { { 1, 2, 2, 2, 2, 2, 2, 9 }, 2, 3 },
    };
    for (const Case &c : cases) {
        TSortList list(CompareKeys);
        // Insert takes the position from the caller, so the starting list is laid out as the table
        // has it, without using the search under test.
        for (int key : c.keys)
            list.Insert(list.Count(), pool.make(key));
        Rec *added = pool.make(c.newKey, QStringLiteral("new"));
        const int index = list.Add(added);
        EXPECT_EQ(index, c.expectedIndex) << "keys " << ::testing::PrintToString(c.keys);
        EXPECT_EQ(list.Items(c.expectedIndex), added);
        int found = -1;
        // Find may stop at another item of the same key than the one just added, so the key is
        // checked and not the pointer.
        EXPECT_TRUE(list.Find(added, found));
        EXPECT_EQ(list.Item<Rec>(found)->key, c.newKey);
    }
}

TEST_F(TSortListTest, SwitchingSortingOffAppendsAndScansLinearly)
{
    TSortList list(CompareKeys);
    for (int key : { 3, 1, 2 })
        list.Add(pool.make(key));
    // Switching off leaves the present order alone and affects later adds and searches.
    list.SetSorted(false);
    Rec *first = pool.make(0, QStringLiteral("a"));
    Rec *second = pool.make(0, QStringLiteral("b"));
    list.Add(first);
    list.Add(second);
    EXPECT_EQ(Keys(list), (std::vector<int> { 1, 2, 3, 0, 0 }));

    // Unsorted: the first equal item from the start, not a halving search.
    Rec key { 0, {} };
    // Halving over 1, 2, 3, 0, 0 would look at 3 and then at 1 and miss both zeros.
    EXPECT_EQ(list.IndexOfKey(&key), 3);
    EXPECT_EQ(list.ItemByKey(&key), first);

    // Switching on sorts at once, so the appended zeros move to the front.
    list.SetSorted(true);
    EXPECT_EQ(Keys(list), (std::vector<int> { 0, 0, 1, 2, 3 }));
    EXPECT_TRUE(list.Sorted());
}

TEST_F(TSortListTest, SortingWithoutAComparerLeavesTheListAsItIs)
{
    TSortList list;
    for (int key : { 3, 1, 2 })
        list.Add(pool.make(key));
    list.SetSorted(true);
    list.Add(pool.make(0));
    EXPECT_EQ(Keys(list), (std::vector<int> { 3, 1, 2, 0 }));
    EXPECT_FALSE(list.HasComparer());
    Rec key { 1, {} };
    EXPECT_EQ(list.IndexOfKey(&key), -1);
    // The odd start value shows that a failed Find leaves the index argument untouched.
    int index = 42;
    EXPECT_FALSE(list.Find(&key, index));
    EXPECT_EQ(index, 42);
    // With nothing to compare by, the keys 3 and 1 come out as equal.
    EXPECT_EQ(list.Compare(list.Items(0), list.Items(1)), 0);
    list.Resort();
    EXPECT_FALSE(list.Sorted());
}

TEST_F(TSortListTest, CompareMethodAndUserValue)
{
    TSortList list;
    list.SetUserValue(1);
    int calls = 0;
    list.SetCompareMethod([&calls](const void *a, const void *b, intptr_t user) {
        ++calls;
        return CompareByUserValue(a, b, user);
    });
    for (int key : { 1, 3, 2 })
        list.Add(pool.make(key));
    // Setting a compare method does not start sorting by itself; Resort orders the list and turns
    // the flag on.
    EXPECT_EQ(Keys(list), (std::vector<int> { 1, 3, 2 })); // sorted flag still off
    list.Resort();
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(Keys(list), (std::vector<int> { 3, 2, 1 }));
    EXPECT_GT(calls, 0);
    // With user value 1 the order is descending, so the largest key goes to the front.
    list.Add(pool.make(4));
    EXPECT_EQ(Keys(list), (std::vector<int> { 4, 3, 2, 1 }));

    // A one-off sort with its own function and user value keeps the stored order rules.
    EXPECT_TRUE(list.SortWith(CompareByUserValue, 0));
    EXPECT_EQ(Keys(list), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_TRUE(list.Sorted());
    // The comparer was set as a method, and the function given to SortWith was used for that one
    // sort without being stored.
    EXPECT_EQ(list.CompareFunc(), nullptr);
    EXPECT_FALSE(list.SortWith(nullptr, 0));
    EXPECT_FALSE(list.SortWithMethod(nullptr, 0));
}

TEST_F(TSortListTest, ResortOrdersAnyMixOfKeys)
{
    TSortList list;
    // A fixed seed gives the same keys in each run, the first being 32. Unsigned arithmetic wraps
    // by definition, so the multiplication may overflow. The keys lie between 0 and 49, so 500 of
    // them are sure to contain duplicates.
    unsigned seed = 7;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 1103515245u + 12345u;
        list.Add(pool.make(int((seed >> 16) % 50)));
    }
    list.SetCompareFunc(CompareKeys);
    list.Resort();
    const std::vector<int> keys = Keys(list);
    // Checked first because an empty or shortened list could pass as sorted, too.
    ASSERT_EQ(keys.size(), 500u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST_F(TSortListTest, LookupsNeverRaise)
{
    Rec fallback { -1, QStringLiteral("none") };
    TSortList list(CompareKeys);
    list.SetDefaultItem(&fallback);
    // An empty list has no first or last item and answers with the default item instead of
    // throwing.
    EXPECT_EQ(list.First(), &fallback);
    EXPECT_EQ(list.Last(), &fallback);
    Rec *one = pool.make(1);
    Rec *three = pool.make(3);
    list.Add(three);
    list.Add(one);
    EXPECT_EQ(list.First(), one);
    EXPECT_EQ(list.Last(), three);

    Rec missing { 2, {} };
    EXPECT_EQ(list.IndexOfKey(&missing), -1);
    EXPECT_EQ(list.ItemByKey(&missing), &fallback);
    EXPECT_EQ(list.FindWith(&missing, CompareKeys), &fallback);
    Rec wanted { 3, {} };
    EXPECT_EQ(list.ItemByKey(&wanted), three);
    EXPECT_EQ(list.FindWith(&wanted, CompareKeys), three);
    // A separate record with key 3 is found by ItemByKey but not by IndexOf, which compares
    // addresses until an equality function is set.
    EXPECT_EQ(list.IndexOf(&wanted), -1); // by identity
    EXPECT_EQ(list.IndexOf(three), 1);

    list.SetEqualFunc([](const void *item, const void *key) {
        return static_cast<const Rec *>(item)->key == static_cast<const Rec *>(key)->key;
    });
    EXPECT_EQ(list.IndexOf(&wanted), 1);
    list.AddUnique(&wanted); // equal by the equality function: not added
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(TSortListTest, DeleteOutsideTheListRaisesTheListError)
{
    TSortList list;
    list.Add(pool.make(1));
    // With one item, 0 is the valid index; these are one below, one past the end and one far
    // outside.
    for (int index : { -1, 1, 5 }) {
        try {
            list.Delete(index);
            // Without this the loop would pass silently if Delete threw nothing.
            ADD_FAILURE() << "no error for " << index;
        } catch (const EListError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Der Index %1 liegt außerhalb der Grenzen").arg(index));
        }
    }
    EXPECT_THROW(list.Items(1), EListError);
    EXPECT_EQ(list.Count(), 1);
}

// Clear, Delete and destruction free what the list owns, but never the
// default item (the shared "none" entry), even when it is listed too.
TEST_F(TSortListTest, OwningListFreesItemsButNeverTheDefaultItem)
{
    Rec fallback { -1, {} };
    Rec *a = pool.make(1);
    Rec *b = pool.make(2);
    Rec *c = pool.make(3);
    {
        // No comparer is given, so the items stay in the order they were added and the order in
        // g_freed can be predicted.
        TSortList list(nullptr, true, RecordFree);
        list.SetDefaultItem(&fallback);
        list.Add(&fallback);
        list.Add(a);
        list.Add(b);
        // A null entry is put in as well; g_freed must show no trace of it after Clear.
        list.Insert(list.Count(), nullptr);
        list.Delete(list.IndexOf(&fallback));
        EXPECT_TRUE(g_freed.empty());
        list.Remove(a);
        EXPECT_EQ(g_freed, (std::vector<const void *> { a }));
        list.Add(&fallback);
        list.Clear();
        EXPECT_EQ(g_freed, (std::vector<const void *> { a, b }));
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.Capacity(), 0);
        // These two stay in the list until the block ends, so the destructor has to free c and
        // spare the default item.
        list.Add(c);
        list.Add(&fallback);
    }
    EXPECT_EQ(g_freed, (std::vector<const void *> { a, b, c }));

    // A list that does not own its items frees nothing.
    {
        TSortList list(CompareKeys, false, RecordFree);
        list.Add(a);
        list.Delete(0);
        list.Add(b);
    }
    EXPECT_EQ(g_freed.size(), 3u);
}

TEST_F(TSortListTest, AnItemThatFailsToFreeDoesNotStopTheOthers)
{
    Rec *a = pool.make(1);
    Rec *b = pool.make(2);
    Rec *c = pool.make(3);
    TSortList list(CompareKeys, true, RecordFree);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    // The failing item sits between the others, so c shows up in g_freed only if Clear carries on
    // after the error.
    g_failOn = b;
    list.Clear();
    EXPECT_EQ(g_freed, (std::vector<const void *> { a, c }));
    EXPECT_EQ(list.Count(), 0);

    // g_failOn still points to b, so Delete runs into the same error as Clear did.
    list.Add(b);
    list.Delete(0); // the error is swallowed and the slot goes
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(TSortListTest, FreeFunctionComesBeforeFreeMethodBeforeFreeProcedure)
{
    // Lambdas without captures can reach this only if it is static. It then outlives the test
    // body, hence the clear before use.
    static std::vector<QString> calls;
    calls.clear();
    Rec *a = pool.make(1);
    TSortList list(nullptr, true, [](void *) { calls.push_back(QStringLiteral("procedure")); });
    list.SetFreeMethod([](void *&item) {
        calls.push_back(QStringLiteral("method"));
        item = nullptr;
    });
    list.SetFreeFunc([](void *&item) {
        calls.push_back(QStringLiteral("function"));
        item = nullptr;
    });
    list.Add(a);
    list.Clear();
    // The highest-ranking routine is removed after each round, so the next one gets its turn. The
    // same record can be listed again because none of the three really frees it.
    list.SetFreeFunc(nullptr);
    list.Add(a);
    list.Clear();
    list.SetFreeMethod(nullptr);
    list.Add(a);
    list.Clear();
    EXPECT_EQ(calls, (std::vector<QString> { "function", "method", "procedure" }));
}

TEST_F(TSortListTest, FillOperations)
{
    Rec *named = pool.make(1, QStringLiteral("Eins"));
    Rec *unnamed = pool.make(2, QString());
    Rec *other = pool.make(3, QStringLiteral("Drei"));
    Rec *leading = pool.make(0, QStringLiteral("Vorne"));
    TSortList list(CompareKeys, false, nullptr, NameOf);
    list.Add(named);
    list.Add(unnamed);
    list.Add(other);
    // The null entry has no name to show, and the expected lists below skip it.
    list.Insert(1, nullptr);

    using Entry = ObjectStringList::Entry;
    ObjectStringList strings;
    strings.AddObject(QStringLiteral("alt"), nullptr);
    list.FillStrings(strings, leading, true);
    // The leading item comes first, an empty name turns into a single blank, and the old entry is
    // gone because the last argument asks for clearing.
    EXPECT_EQ(strings.Entries(),
        (QList<Entry> { { "Vorne", leading }, { "Eins", named }, { " ", unnamed }, { "Drei", other } }));

    list.FillStrings(strings, nullptr, false);
    // Without clearing and without a leading item, the three named records join the four entries
    // already there.
    EXPECT_EQ(strings.Count(), 7);

    // The given text stands in for the leading item's own name, while the entry still carries that
    // item as its object.
    list.FillStringsWithText(strings, QStringLiteral("(alle)"), leading, true);
    EXPECT_EQ(strings.Texts(), (QStringList { "(alle)", "Eins", " ", "Drei" }));
    EXPECT_EQ(strings.At(0).object, leading);

    list.FillStringsExcept(strings, unnamed, true);
    EXPECT_EQ(strings.Texts(), (QStringList { "Eins", "Drei" }));

    ObjectStringList items;
    items.AddObject(QStringLiteral("alt"), nullptr);
    // Takes no clear flag and replaces the old contents regardless; the second argument is the
    // item to leave out.
    list.FillListItems(items, other);
    EXPECT_EQ(items.Entries(), (QList<Entry> { { "Eins", named }, { " ", unnamed } }));

    // Without a display-name function nothing happens, not even the clearing.
    TSortList nameless(CompareKeys);
    nameless.Add(named);
    ObjectStringList untouched;
    untouched.AddObject(QStringLiteral("bleibt"), nullptr);
    nameless.FillStrings(untouched, leading, true);
    nameless.FillStringsWithText(untouched, QStringLiteral("x"), nullptr, true);
    nameless.FillStringsExcept(untouched, nullptr, true);
    nameless.FillListItems(untouched, nullptr);
    EXPECT_EQ(untouched.Texts(), QStringList { "bleibt" });
}

TEST_F(TSortListTest, CopyListReplacesTheTargetInSourceOrder)
{
    Rec *a = pool.make(3);
    Rec *b = pool.make(1);
    Rec *old = pool.make(9);
    TSortList source;
    source.Add(a);
    source.Add(b);
    TSortList target(CompareKeys, true, RecordFree);
    target.Add(old);
    // The target frees its own items first and then takes the pointers in source order: 3 stays
    // before 1 although the target has a comparer.
    CopyList(source, target);
    EXPECT_EQ(g_freed, (std::vector<const void *> { old }));
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Items(0), a);
    EXPECT_EQ(target.Items(1), b);
    // Both lists now hold the same pointers, so the target gives up ownership before its
    // destructor runs.
    target.SetOwnsItems(false);
}

TEST_F(TSortListTest, DeleteRecordReleasesTypedRecords)
{
    // Under the address sanitizer a leak or a double free here fails the run.
    TSortList list(CompareKeys, true, DeleteRecord<Rec>);
    // DeleteRecord really deletes, so these records come from new; pool records would be deleted a
    // second time by the pool. The two that Delete leaves behind are freed by the list's
    // destructor.
    for (int key : { 2, 1, 3 })
        list.Add(new Rec { key, {} });
    list.Delete(0);
    EXPECT_EQ(Keys(list), (std::vector<int> { 2, 3 }));
}

} // namespace
