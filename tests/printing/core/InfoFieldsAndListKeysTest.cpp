/*
 * Checks the trees of info fields a user can tick and the keys by which list rows are shown and
 * sorted. A tree is built from the global DatabaseSettings, and the ticked fields travel from one
 * tree to another as a set of field numbers. List rows only point at recordings, scenes and music
 * entries that the test owns, and a TListSortState says which keys and directions apply. As the
 * settings are shared, several tests begin by resetting them.
 */
#include "DatabaseSettings.h"
#include "InfoFieldTree.h"
#include "ListKeys.h"
#include "TAufnInfo.h"
#include "TMusikInfo.h"
#include "TPartialDate.h"
#include "TSzeneInfo.h"
#include "TVarSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Ties the set to a scope, so it is freed even when a failed ASSERT leaves the test early.
struct VarSet
{
    TVarSet set = VarSetCreate(208);
    ~VarSet() { VarSetFree(set); }
};

// The node stays owned by the tree, so the pointer must not be used after the tree is rebuilt or
// destroyed. A wrong index throws from at() instead of reading past the end.
TFieldNode *group(TFieldTree &tree, int root, int index)
{
    return tree.Roots.at(size_t(root))->Children.at(size_t(index)).get();
}

} // namespace

TEST(InfoFieldTreeTest, TheTwoTreesOfferTheirOwnFields)
{
    DatabaseSettings = TDatabaseSettings();
    // Slot 1 appears as field 11 in both trees under the name given here, while field 10 is
    // expected in neither.
    DatabaseSettings.MediumInfoInUse[1] = true;
    DatabaseSettings.MediumInfoName[1] = "Regal";
    TFieldTree contents;
    TFieldTree multi;
    BuildFieldTree(contents, ftContents);
    BuildFieldTree(multi, ftMultiLine);
    // An ASSERT, because the lines below index both roots.
    ASSERT_EQ(contents.Roots.size(), 2u);
    EXPECT_EQ(contents.Roots[0]->Caption, "Medien-Infos");
    EXPECT_EQ(contents.Roots[1]->Caption, "Titel- / Aufnahme-Infos");
    struct Case
    {
        int number;
        bool inContents, inMulti;
    };
    for (const Case c : { Case { 16, true, false }, Case { 71, false, true }, Case { 74, true, false },
             Case { 69, false, true }, Case { 18, true, true }, Case { 122, true, false },
             Case { 131, false, true }, Case { 11, true, true }, Case { 10, false, false },
             Case { 118, false, false } }) {
        EXPECT_EQ(FindFieldNode(contents, c.number) != nullptr, c.inContents) << c.number;
        EXPECT_EQ(FindFieldNode(multi, c.number) != nullptr, c.inMulti) << c.number;
    }
    EXPECT_EQ(FindFieldNode(contents, 11)->Caption, "Regal");
    EXPECT_EQ(FindFieldNode(contents, 102)->Caption, "Zeitindex");
    // The caption depends on this setting when the tree is built, so contents is built again.
    // Field 102 then reads "Zählerstand" where it was "Zeitindex" before.
    DatabaseSettings.RecordingPositionFormat = 0;
    BuildFieldTree(contents, ftContents);
    EXPECT_EQ(FindFieldNode(contents, 102)->Caption, "Zählerstand");
    EXPECT_EQ(FindFieldNode(contents, 184)->Caption, "Stichworte #4 (falls verwendet)");
    // The settings are global, so the changed values would otherwise reach the tests that run
    // after this one.
    DatabaseSettings = TDatabaseSettings();
}

TEST(InfoFieldTreeTest, CheckingAGroupChecksItsFieldsAndTheRootShowsPartly)
{
    DatabaseSettings = TDatabaseSettings();
    TFieldTree tree;
    BuildFieldTree(tree, ftMultiLine);
    TFieldNode *dvd = group(tree, 0, 2); // "DVD/CDs"
    ASSERT_EQ(dvd->Caption, "DVD/CDs");
    // State 3 is checked, 2 partly checked and 1 unchecked. A click is imitated in two directions:
    // the group and its children are set first, then the states are worked out again from the
    // root. The root comes out as 2 because its other groups are still unchecked.
    dvd->State = 3;
    SetChildStates(dvd, 3);
    EXPECT_EQ(UpdateNodeState(RootNodeOf(dvd)), 2);
    EXPECT_EQ(dvd->State, 3);
    VarSet set;
    CollectCheckedFields(tree, set.set);
    for (int n : { 50, 51, 57 })
        EXPECT_TRUE(VarSetContains(quint16(n), set.set)) << n;
    EXPECT_FALSE(VarSetContains(40, set.set));

    // Applied to a fresh tree: a field without a node (a user info not in
    // use) is ignored and leaves no trace once the choice is collected again.
    VarSetInclude(set.set, 12);
    TFieldTree again;
    BuildFieldTree(again, ftMultiLine);
    ApplyCheckedFields(again, set.set);
    EXPECT_EQ(group(again, 0, 2)->State, 3);
    EXPECT_EQ(again.Roots[0]->State, 2);
    EXPECT_EQ(again.Roots[1]->State, 1);
    // The set still holds 12 from above, so collecting has to clear what was there and not just
    // add the checked fields.
    CollectCheckedFields(again, set.set);
    EXPECT_FALSE(VarSetContains(12, set.set));
    // Every field checked: everything shows checked.
    for (TFieldNode *node : FieldNodes(again))
        VarSetInclude(set.set, quint16(node->Number));
    ApplyCheckedFields(again, set.set);
    EXPECT_EQ(again.Roots[0]->State, 3);
    EXPECT_EQ(again.Roots[1]->State, 3);
}

TEST(ListKeysTest, CaptionsAlignmentsAndOfferedKeys)
{
    EXPECT_EQ(ListKeyCaption(0), "(leer)");
    EXPECT_EQ(ListKeyCaption(13), "Medien-Nr./Pos.");
    EXPECT_EQ(ListKeyCaption(34), "Medienart");
    // Key 34 still has a caption; 35 has none and gives an empty string, not an error.
    EXPECT_EQ(ListKeyCaption(35), QString());
    for (int key : { 8, 9, 10, 13, 14, 15, 23 })
        EXPECT_EQ(ColumnAlignment(key), 1) << key;
    EXPECT_EQ(ColumnAlignment(24), 2);
    for (int key : { 2, 3, 4, 17 })
        EXPECT_EQ(ColumnAlignment(key), 0) << key;
    EXPECT_EQ(ListKeysOfKind(lkNormal).size(), 24);
    EXPECT_EQ(ListKeysOfKind(lkScenes).mid(0, 5), (QList<int> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(ListKeysOfKind(lkMusic).at(7), 11);
    EXPECT_EQ(FillListKeys({ 0, 12 }), (QStringList { "0", "12" }));
}

TEST(ListKeysTest, MusicAndSceneRowsSortAndShowByTheirKeys)
{
    DatabaseSettings = TDatabaseSettings();
    TAufnInfo recording;
    recording.TimeCode = 600;
    // Both rows share one recording, so the difference can only come from the music entries. Their
    // titles run against the Gema order: "b" has Gema and "a" has not, so a comparison by title
    // would give the opposite sign.
    TMusikInfo with;
    with.Gema = true;
    with.Titel = "b";
    TMusikInfo without;
    without.Titel = "a";
    const TListRow rowWith { &recording, nullptr, &with };
    const TListRow rowWithout { &recording, nullptr, &without };
    EXPECT_EQ(ListCellText(11, rowWith), "Gema");
    EXPECT_EQ(ListCellText(11, rowWithout), "-");
    EXPECT_EQ(ListCellText(5, rowWith), "b");
    TListSortState state;
    state.MusicList = true;
    state.PrimaryKey = 11;
    EXPECT_LT(CompareListRows(rowWith, rowWithout, state), 0) << "Gema first when ascending";
    state.PrimaryDescending = true;
    EXPECT_GT(CompareListRows(rowWith, rowWithout, state), 0);

    // Start[abs] and S-Länge compare equal: the secondary key decides.
    TSzeneInfo early;
    early.Beschreibung = "Zweite";
    early.TimeCode = 10;
    TSzeneInfo late;
    late.Beschreibung = "Erste";
    late.TimeCode = 20;
    TListSortState scenes;
    scenes.SceneList = true;
    scenes.PrimaryKey = 3;
    // The times 10 and 20 would put the first scene in front. As key 3 ties, key 1 compares the
    // descriptions, and "Zweite" comes after "Erste", hence a result above zero.
    scenes.SecondaryKey = 1;
    const TListRow a { &recording, &early, nullptr };
    const TListRow b { &recording, &late, nullptr };
    EXPECT_GT(CompareListRows(a, b, scenes), 0);
    EXPECT_FALSE(ListCellText(3, a).isEmpty());
    // A missing scene row compares equal.
    EXPECT_EQ(CompareListRowsByKey(1, a, TListRow { &recording, nullptr, nullptr }, scenes), 0);
}

// Sorting by keys made once per row gives the order the row comparison
// gives, for each pair of sort keys, both directions of each, over titles
// with umlauts, "ß", case and digits, ties and dates.
TEST(ListKeysTest, KeyedSortGivesTheOrderOfTheComparison)
{
    const QString titles[] = { QStringLiteral("Ärzte"), QStringLiteral("Arzte"), QStringLiteral("Straße"),
        QStringLiteral("strasse"), QStringLiteral("STRASSE"), QStringLiteral("Folge 12"),
        QStringLiteral("Folge 2"), QString(), QStringLiteral("Zoo"), QStringLiteral("zoo") };
    // Sized once and never grown, because the rows keep pointers to its elements and a
    // reallocation would leave them dangling.
    std::vector<TAufnInfo> recordings(60);
    std::vector<TListRow> rows;
    for (size_t i = 0; i < recordings.size(); ++i) {
        // The differing remainders mix the values and give many ties. For i = 13 the title is
        // "strasse", LaufNr 1, Generation 1, Laenge 180, the first date February 1991 and the
        // second just the year 2001. Where i is a multiple of 7 or of 5, the respective date is 0,
        // so missing dates are sorted too.
        TAufnInfo &r = recordings[i];
        r.Titel = titles[i % std::size(titles)];
        r.LaufNr = int(i % 4);
        r.Generation = int(i % 3);
        r.Laenge = double(60 * (i % 5));
        r.VonDatum = i % 7 ? MakePartialDate(1990 + int(i % 4), int(i % 12) + 1, 0) : 0;
        r.BisDatum = i % 5 ? MakePartialDate(2000 + int(i % 3), 0, 0) : 0;
        rows.push_back({ &r, nullptr, nullptr });
    }
    struct Case
    {
        int primary;
        int secondary;
    };
    // Nine pairs in four combinations of direction make 36 orders, each compared in full.
    for (const Case c : { Case { 17, 0 }, Case { 15, 17 }, Case { 29, 17 }, Case { 21, 15 }, Case { 22, 23 },
             Case { 23, 17 }, Case { 24, 29 }, Case { 0, 17 }, Case { 16, 17 } }) {
        for (const bool down1 : { false, true }) {
            for (const bool down2 : { false, true }) {
                TListSortState state;
                state.PrimaryKey = c.primary;
                state.PrimaryDescending = down1;
                state.SecondaryKey = c.secondary;
                state.SecondaryDescending = down2;
                std::vector<TListRow> keyed = rows;
                SortListRows(keyed, state);
                std::vector<TListRow> compared = rows;
                // The reference sort has to be stable: with std::sort, rows that tie on both keys
                // could come out in another order and the comparison would fail for no reason.
                std::stable_sort(compared.begin(), compared.end(),
                    [&](const TListRow &a, const TListRow &b) { return CompareListRows(a, b, state) < 0; });
                std::vector<const TAufnInfo *> byKeys, byComparing;
                for (size_t i = 0; i < rows.size(); ++i) {
                    // Rows are compared by the address of their recording. Comparing contents
                    // would miss two equal-looking rows that had changed places.
                    byKeys.push_back(keyed[i].Recording);
                    byComparing.push_back(compared[i].Recording);
                }
                EXPECT_EQ(byKeys, byComparing)
                    << c.primary << (down1 ? " down, " : " up, ") << c.secondary << (down2 ? " down" : " up");
            }
        }
    }
}

TEST(ListKeysTest, RowsEqualOnBothKeysKeepTheirOrder)
{
    std::vector<TAufnInfo> recordings(40);
    std::vector<TListRow> rows;
    for (size_t i = 0; i < recordings.size(); ++i) {
        recordings[i].LaufNr = int(i % 3); // many ties
        rows.push_back({ &recordings[i], nullptr, nullptr });
    }
    TListSortState state;
    // Key 15 sorts by LaufNr. With 40 recordings and three values, 13 or 14 rows share each
    // number.
    state.PrimaryKey = 15;
    SortListRows(rows, state);
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_LE(rows[i - 1].Recording->LaufNr, rows[i].Recording->LaufNr);
        if (rows[i - 1].Recording->LaufNr == rows[i].Recording->LaufNr) {
            // The recordings lie in one vector, so a lower address means an earlier original place
            // and shows whether a tie was kept in order.
            EXPECT_LT(rows[i - 1].Recording, rows[i].Recording) << "a tie keeps its order";
        }
    }
}
