#include "DatabaseSettings.h"
#include "InfoFieldTree.h"
#include "ListKeys.h"
#include "TAufnInfo.h"
#include "TMusikInfo.h"
#include "TSzeneInfo.h"
#include "TVarSet.h"

#include <gtest/gtest.h>

namespace {

struct VarSet
{
    TVarSet set = VarSetCreate(208);
    ~VarSet() { VarSetFree(set); }
};

TFieldNode *group(TFieldTree &tree, int root, int index)
{
    return tree.Roots.at(size_t(root))->Children.at(size_t(index)).get();
}

} // namespace

TEST(InfoFieldTreeTest, TheTwoTreesOfferTheirOwnFields)
{
    DatabaseSettings = TDatabaseSettings();
    DatabaseSettings.MediumInfoInUse[1] = true;
    DatabaseSettings.MediumInfoName[1] = "Regal";
    TFieldTree contents;
    TFieldTree multi;
    BuildFieldTree(contents, ftContents);
    BuildFieldTree(multi, ftMultiLine);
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
    DatabaseSettings.RecordingPositionFormat = 0;
    BuildFieldTree(contents, ftContents);
    EXPECT_EQ(FindFieldNode(contents, 102)->Caption, "Zählerstand");
    EXPECT_EQ(FindFieldNode(contents, 184)->Caption, "Stichworte #4 (falls verwendet)");
    DatabaseSettings = TDatabaseSettings();
}

TEST(InfoFieldTreeTest, CheckingAGroupChecksItsFieldsAndTheRootShowsPartly)
{
    DatabaseSettings = TDatabaseSettings();
    TFieldTree tree;
    BuildFieldTree(tree, ftMultiLine);
    TFieldNode *dvd = group(tree, 0, 2); // "DVD/CDs"
    ASSERT_EQ(dvd->Caption, "DVD/CDs");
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
    scenes.SecondaryKey = 1;
    const TListRow a { &recording, &early, nullptr };
    const TListRow b { &recording, &late, nullptr };
    EXPECT_GT(CompareListRows(a, b, scenes), 0);
    EXPECT_FALSE(ListCellText(3, a).isEmpty());
    // A missing scene row compares equal.
    EXPECT_EQ(CompareListRowsByKey(1, a, TListRow { &recording, nullptr, nullptr }, scenes), 0);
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
    state.PrimaryKey = 15;
    SortListRows(rows, state);
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_LE(rows[i - 1].Recording->LaufNr, rows[i].Recording->LaufNr);
        if (rows[i - 1].Recording->LaufNr == rows[i].Recording->LaufNr) {
            EXPECT_LT(rows[i - 1].Recording, rows[i].Recording) << "a tie keeps its order";
        }
    }
}
