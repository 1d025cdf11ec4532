/*
 * The tests cover the layouts for labels and inlays, the print queues that hang on them, and the
 * values of the layout currently loaded. Layout rows are written straight into the tables, and
 * LoadLayoutLists then turns them into the lists sorted by name and by number and picks the
 * current layout from the settings. Much of the state is global: the current layouts, the loaded
 * numbers, the table pointers and the page, label and inlay formats. Labels and inlays have
 * separate tables and queues but share the page format. Results are therefore checked both in
 * these globals and in the raw table rows.
 */
#include "MediaTestFixture.h"

#include "LayoutEditing.h"

namespace {

class LayoutQueuesTest : public MediaTestFixture
{
protected:
    // The base fixture has to be set up first, as the layout tables are opened on top of what it
    // provides.
    void SetUp() override
    {
        MediaTestFixture::SetUp();
        OpenLayoutTables(QStringLiteral("TVX2"));
    }

    // Writes only the name and returns the number of the new row. The row bypasses the layout
    // lists, so a test has to call LoadLayoutLists afterwards to see it there.
    int AddLabelLayoutRow(const char *name)
    {
        return AppendRow(QStringLiteral("TVX2-EtiLayouts"), { { "Name", QString::fromUtf8(name) } });
    }

    int AddInlayLayoutRow(const char *name)
    {
        return AppendRow(QStringLiteral("TVX2-EinLayouts"), { { "Name", QString::fromUtf8(name) } });
    }

    // The queue as "layout:medium" pairs in key order.
    QStringList Queue(const char *table)
    {
        QStringList rows;
        // Reads the whole table rather than asking QueuedMedia for one layout, so rows left under
        // a wrong or unknown layout show up too. Field 0 is the layout number and field 1 the
        // medium number.
        auto queue = RawTable(QString::fromLatin1(table));
        for (queue->first(); !queue->eof(); queue->next())
            rows << QStringLiteral("%1:%2").arg(queue->asInteger(0)).arg(queue->asInteger(1));
        return rows;
    }

    // Takes effect on the current layout when the lists are next loaded, so it is called before
    // LoadLayoutLists.
    static void SetLayoutSetting(const char *section, int number)
    {
        DatabaseIni->WriteInteger(QString::fromLatin1(section), QStringLiteral("Layout"), number);
    }
};

QStringList Names(const TSortList &list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Item<TLayoutInfo>(i)->Name;
    return names;
}

} // namespace

TEST_F(LayoutQueuesTest, TheCurrentLayoutComesFromTheSettings)
{
    const int wide = AddLabelLayoutRow("Zweckform breit");
    const int narrow = AddLabelLayoutRow("avery schmal");
    const int inlay = AddInlayLayoutRow("Standard");
    const struct
    {
        int setting;
        int expectedLabel;
    } cases[] = {
        { narrow, narrow },
        { wide, wide },
        { 999, wide }, // no such layout: the first by number
        { 0, wide },
    };
    for (const auto &c : cases) {
        // Both kinds get the same number, though it is a label number. As there is just one inlay
        // layout, it is current whether the number happens to match it or the first layout is used
        // instead.
        SetLayoutSetting("Drucken\\Etiketten", c.setting);
        SetLayoutSetting("Drucken\\Einleger", c.setting);
        // Passing true makes each pass take up the setting just written, although the lists were
        // already loaded by the pass before.
        LoadLayoutLists(true);
        EXPECT_EQ(CurrentLabelLayout->LfdNr, c.expectedLabel) << c.setting;
        EXPECT_EQ(CurrentInlayLayout->LfdNr, inlay) << c.setting;
    }
    // Names are sorted without regard to case. By character code "Zweckform" would come first,
    // since a capital Z sorts before a small a.
    EXPECT_EQ(Names(LabelLayoutsByName()), QStringList({ "avery schmal", "Zweckform breit" }));
    EXPECT_EQ(LabelLayoutsByNumber().Count(), 2);
    EXPECT_EQ(LabelLayoutByNumber(narrow)->Name, QStringLiteral("avery schmal"));
    // An unknown number gives the NoLayout object and not a null pointer, so callers can read its
    // number and name without a check.
    EXPECT_EQ(LabelLayoutByNumber(4711), NoLayout);
    EXPECT_EQ(NoLayout->LfdNr, -1);
    EXPECT_EQ(NoLayout->Name, QStringLiteral("<nicht angegeben>"));

    // Loading again does not add the layouts twice.
    LoadLayoutLists(false);
    EXPECT_EQ(LabelLayoutsByNumber().Count(), 2);
}

TEST_F(LayoutQueuesTest, WithoutLayoutsTheCurrentLayoutIsNoLayout)
{
    // The setting names a layout, but there are none to fall back on, so both current layouts must
    // end up as NoLayout.
    SetLayoutSetting("Drucken\\Etiketten", 3);
    LoadLayoutLists(false);
    EXPECT_EQ(CurrentLabelLayout, NoLayout);
    EXPECT_EQ(CurrentInlayLayout, NoLayout);
    // Nothing is queued then: a row under no layout would never print.
    EXPECT_EQ(QueueMediumForLabel(7, 5), NoLayout);
    EXPECT_EQ(QueueMediumForInlay(7, 5), NoLayout);
    // The first argument of the calls shared by both kinds is false for labels and true for
    // inlays. The result counts the rows added.
    EXPECT_EQ(QueueMediaForLayout(false, -1, { 5, 6 }), 0);
    EXPECT_TRUE(Queue("TVX2-Etiketten").isEmpty());
    EXPECT_TRUE(Queue("TVX2-Einleger").isEmpty());
}

TEST_F(LayoutQueuesTest, RowsUnderNoLayoutJoinTheLayoutThatLoads)
{
    const int layout = AddLabelLayoutRow("Erstes");
    LoadLayoutLists(false);
    // Rows an older version wrote without a layout, one of them a medium
    // queued under the layout already.
    AppendRow(QStringLiteral("TVX2-Etiketten"), { { "LayoutNr", -1 }, { "KassNr", 5 } });
    AppendRow(QStringLiteral("TVX2-Etiketten"), { { "LayoutNr", -1 }, { "KassNr", 6 } });
    // Medium 6 counts as added although it already has a row under -1, because rows are told apart
    // by layout and medium together.
    EXPECT_EQ(QueueMediaForLayout(false, layout, { 6, 7 }), 2);
    // Only medium 5 moves to the layout. The row of medium 6 under -1 would become a duplicate, so
    // it is dropped and not counted, and the four rows become three.
    EXPECT_EQ(AdoptUnknownQueueRows(false, layout), 1);
    EXPECT_EQ(QueuedMedia(false, layout), std::vector<int>({ 5, 6, 7 }));
    EXPECT_EQ(Queue("TVX2-Etiketten").size(), 3);
    RemoveQueueRows(false, layout, { 6 });
    EXPECT_EQ(QueuedMedia(false, layout), std::vector<int>({ 5, 7 }));
    ClearLayoutQueue(false, layout);
    EXPECT_TRUE(Queue("TVX2-Etiketten").isEmpty());
}

TEST_F(LayoutQueuesTest, QueueingAMediumTwiceGivesOneRow)
{
    const int first = AddLabelLayoutRow("Erstes");
    const int second = AddLabelLayoutRow("Zweites");
    const int inlay = AddInlayLayoutRow("Einleger");
    // The second layout is made current so that the fallback for an unknown number can be told
    // from simply taking the first layout.
    SetLayoutSetting("Drucken\\Etiketten", second);
    LoadLayoutLists(false);

    // An unknown layout number queues under the current layout.
    EXPECT_EQ(QueueMediumForLabel(999, 5)->LfdNr, second);
    EXPECT_EQ(QueueMediumForLabel(999, 5)->LfdNr, second);
    // The same medium may wait under several layouts. Six calls for medium 5 leave two label rows,
    // one for each layout, and one inlay row.
    EXPECT_EQ(QueueMediumForLabel(first, 5)->LfdNr, first);
    EXPECT_EQ(QueueMediumForLabel(first, 5)->LfdNr, first);
    EXPECT_EQ(QueueMediumForInlay(inlay, 5)->Name, QStringLiteral("Einleger"));
    EXPECT_EQ(QueueMediumForInlay(inlay, 5)->LfdNr, inlay);
    EXPECT_EQ(Queue("TVX2-Etiketten"),
        QStringList({ QStringLiteral("%1:5").arg(first), QStringLiteral("%1:5").arg(second) }));
    EXPECT_EQ(Queue("TVX2-Einleger"), QStringList({ QStringLiteral("%1:5").arg(inlay) }));
}

TEST_F(LayoutQueuesTest, RemovingAMediumClearsBothQueuesUnderEveryLayout)
{
    const int a = AddLabelLayoutRow("A");
    const int b = AddLabelLayoutRow("B");
    const int inlay = AddInlayLayoutRow("E");
    LoadLayoutLists(false);
    for (int medium : { 5, 6 }) {
        QueueMediumForLabel(a, medium);
        QueueMediumForLabel(b, medium);
        QueueMediumForInlay(inlay, medium);
    }
    // Takes only the medium number. Of the six rows, the three of medium 5 go, and those of medium
    // 6 stay under their layouts.
    RemoveMediumFromPrintQueues(5);
    EXPECT_EQ(Queue("TVX2-Etiketten"),
        QStringList({ QStringLiteral("%1:6").arg(a), QStringLiteral("%1:6").arg(b) }));
    EXPECT_EQ(Queue("TVX2-Einleger"), QStringList({ QStringLiteral("%1:6").arg(inlay) }));
}

TEST_F(LayoutQueuesTest, DeletingALayoutRemovesOnlyTheQueueRowsOfItsKind)
{
    const int label = AddLabelLayoutRow("Etikett");
    const int keep = AddLabelLayoutRow("Bleibt");
    const int inlay = AddInlayLayoutRow("Einleger");
    // With equal numbers, a delete that cleared the wrong queue, or both, would also take the
    // inlay row checked at the end.
    ASSERT_EQ(label, inlay); // the same number in both kinds
    SetLayoutSetting("Drucken\\Etiketten", label);
    LoadLayoutLists(false);
    QueueMediumForLabel(label, 5);
    QueueMediumForLabel(keep, 5);
    QueueMediumForInlay(inlay, 5);
    // Loading the layout first makes the delete responsible for resetting LoadedLabelLayoutNr as
    // well, which would otherwise name a row that is gone.
    ASSERT_TRUE(LoadLabelLayout(label));

    DeleteLabelLayout(LabelLayoutByNumber(label));

    EXPECT_EQ(LoadedLabelLayoutNr, -1);
    // The layout is looked up again by number, because the entry passed to DeleteLabelLayout must
    // not be used after the call.
    EXPECT_EQ(LabelLayoutByNumber(label), NoLayout);
    EXPECT_EQ(Names(LabelLayoutsByName()), QStringList({ "Bleibt" }));
    // The delete itself does not choose a successor, even though "Bleibt" is still there.
    // RemoveCurrentLayout is the call that does.
    EXPECT_EQ(CurrentLabelLayout, NoLayout); // never left pointing at the freed entry
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-EtiLayouts")), 1);
    EXPECT_EQ(Queue("TVX2-Etiketten"), QStringList({ QStringLiteral("%1:5").arg(keep) }));
    EXPECT_EQ(Queue("TVX2-Einleger"), QStringList({ QStringLiteral("%1:5").arg(inlay) }));
}

TEST_F(LayoutQueuesTest, AFailureWhileDeletingALayoutKeepsItAndItsQueue)
{
    const int label = AddLabelLayoutRow("Etikett");
    LoadLayoutLists(false);
    QueueMediumForLabel(label, 5);
    // Makes the delete of the layout row fail. The list entry and the queue rows must both
    // survive, so the deletion has to be all or nothing: a queue emptied before the failure has to
    // come back.
    FailOn(QStringLiteral("TVX2-EtiLayouts"), "DELETE");
    EXPECT_THROW(DeleteLabelLayout(LabelLayoutByNumber(label)), std::exception);
    EXPECT_EQ(LabelLayoutByNumber(label)->Name, QStringLiteral("Etikett"));
    EXPECT_EQ(Queue("TVX2-Etiketten"), QStringList({ QStringLiteral("%1:5").arg(label) }));
}

TEST_F(LayoutQueuesTest, ClosingAllTablesClearsTheLayoutTablePointers)
{
    const int layout = AddLabelLayoutRow("Erstes");
    LoadLayoutLists(false);
    ASSERT_NE(LabelQueueTable, nullptr);
    ASSERT_NE(InlayLayoutTable, nullptr);
    // Closing must also reset the global pointers, or later code would take them for open tables.
    CloseAllTables();
    for (TMyTable *table : { LabelQueueTable, InlayQueueTable, InlayLayoutTable, LabelLayoutTable })
        EXPECT_EQ(table, nullptr);
    // They come back when the layouts are used again.
    EXPECT_EQ(QueueMediumForLabel(layout, 7)->LfdNr, layout);
    EXPECT_NE(LabelQueueTable, nullptr);
    EXPECT_EQ(Queue("TVX2-Etiketten"), QStringList({ QStringLiteral("%1:7").arg(layout) }));
}

TEST_F(LayoutQueuesTest, LayoutValuesRoundTripThroughTheirTables)
{
    LoadLayoutLists(false);
    LabelLayoutName = QStringLiteral("Rücken und Oben");
    PageFormat = { 2, 2, 21000, 29700, 1 };
    BackLabelFormat = { 1500, 9000, 2, 10, 1200, 800, 300, 0, 1, 1, true };
    TopLabelFormat = { 4500, 7000, 3, 4, 1000, 500, 200, 100, 2, 1, false };
    // Saves the global name and formats as a new row and returns its number, which also becomes
    // the loaded number.
    const int label = SaveLabelLayout(true);
    ASSERT_GE(label, 0);
    EXPECT_EQ(LoadedLabelLayoutNr, label);

    InlayLayoutName = QStringLiteral("Einleger");
    PageFormat = { 0, 1, 14800, 21000, 0 };
    InlayFormat
        = { 10000, 6500, 1500, 1200, 300, 400, 1, 1, 2, 4, 500, 600, 2, 1, 50, 60, true, false, true };
    const int inlay = SaveInlayLayout(true);
    ASSERT_GE(inlay, 0);

    // Clears the globals so that the checks below can pass only with values read back from the
    // tables.
    BackLabelFormat = {};
    TopLabelFormat = {};
    PageFormat = {};
    InlayFormat = {};
    ASSERT_TRUE(LoadLabelLayout(label));
    EXPECT_EQ(LabelLayoutName, QStringLiteral("Rücken und Oben"));
    EXPECT_EQ(PageFormat.Typ, 2);
    EXPECT_EQ(PageFormat.SeitenHoehe, 29700);
    EXPECT_EQ(BackLabelFormat.Breite, 9000);
    EXPECT_EQ(BackLabelFormat.Reihen, 10);
    EXPECT_TRUE(BackLabelFormat.Gedreht);
    EXPECT_EQ(TopLabelFormat.HGruppe, 2);
    EXPECT_EQ(TopLabelFormat.ReiAbst, 100);

    // An inlay layout replaces the page values but keeps the label formats
    // and the label kind.
    ASSERT_TRUE(LoadInlayLayout(inlay));
    EXPECT_EQ(PageFormat.SeitenFormat, 1);
    EXPECT_EQ(PageFormat.SeitenBreite, 14800);
    EXPECT_EQ(PageFormat.Typ, 2);
    EXPECT_EQ(BackLabelFormat.Breite, 9000);
    EXPECT_EQ(InlayFormat.TextDrehungC, 4);
    EXPECT_EQ(InlayFormat.ReiAbst, 60);
    EXPECT_TRUE(InlayFormat.KnickLinien);
    EXPECT_FALSE(InlayFormat.KnickMarken);
    // A failed load returns false and leaves the loaded number alone, so a later save still goes
    // to the right row.
    EXPECT_FALSE(LoadInlayLayout(4711));
    EXPECT_EQ(LoadedInlayLayoutNr, inlay);

    // Saving the loaded layout edits its row; a loaded row that is gone
    // writes nothing.
    InlayFormat.Hoehe = 9999;
    // With false the save goes to the row named by LoadedInlayLayoutNr. If there is no such row it
    // returns -1 and does not add one, which is why the number is set to 4711 below.
    EXPECT_EQ(SaveInlayLayout(false), inlay);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-EinLayouts")), 1);
    LoadedInlayLayoutNr = 4711;
    EXPECT_EQ(SaveInlayLayout(false), -1);
    ASSERT_TRUE(LoadInlayLayout(inlay));
    EXPECT_EQ(InlayFormat.Hoehe, 9999);
}

TEST_F(LayoutQueuesTest, StoringALayoutMakesItCurrentAndARenameKeepsTheNamesInOrder)
{
    const int alpha = AddLabelLayoutRow("Alpha");
    AddLabelLayoutRow("Beta");
    LoadLayoutLists(false);
    ASSERT_TRUE(LoadLabelLayout(alpha));
    // Works on a copy, so the edits reach the globals and the table only through StoreLayout.
    TLayoutValues values = LoadedLayoutValues(false);
    values.Name = QStringLiteral("Zeta");
    values.Back.Reihen = 7;
    // Edits the loaded row in place, so the number stays. The changed name has to move the entry
    // in the sorted list: Alpha was before Beta, Zeta comes after it.
    TLayoutInfo *renamed = StoreLayout(false, values, false);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->LfdNr, alpha);
    EXPECT_EQ(CurrentLabelLayout, renamed);
    EXPECT_EQ(Names(LabelLayoutsByName()), QStringList({ "Beta", "Zeta" }));

    values.Name = QStringLiteral("Gamma");
    // The last argument true adds a row instead. The renamed layout stays, and the new one becomes
    // current.
    TLayoutInfo *added = StoreLayout(false, values, true);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added->LfdNr, alpha);
    EXPECT_EQ(CurrentLabelLayout, added);
    EXPECT_EQ(Names(LabelLayoutsByName()), QStringList({ "Beta", "Gamma", "Zeta" }));
    ASSERT_TRUE(LoadLabelLayout(added->LfdNr));
    EXPECT_EQ(BackLabelFormat.Reihen, 7);

    // An inlay layout leaves the label kind of the shared page alone.
    const int gamma = added->LfdNr;
    const int inlay = AddInlayLayoutRow("Einleger");
    LoadLayoutLists(true);
    ASSERT_TRUE(LoadLabelLayout(gamma));
    PageFormat.Typ = 1;
    ASSERT_TRUE(LoadInlayLayout(inlay));
    TLayoutValues inlayValues = LoadedLayoutValues(true);
    // Differs from the 1 set in PageFormat on purpose: after the store PageFormat must still hold
    // 1, not this 0.
    inlayValues.Page.Typ = 0;
    inlayValues.Inlay.Spalten = 2;
    ASSERT_NE(StoreLayout(true, inlayValues, false), nullptr);
    EXPECT_EQ(PageFormat.Typ, 1);
    ASSERT_TRUE(LoadInlayLayout(inlay));
    EXPECT_EQ(InlayFormat.Spalten, 2);
}

TEST_F(LayoutQueuesTest, AFailedStoreLeavesTheLayoutsAsTheyWere)
{
    const int shown = AddLabelLayoutRow("Gezeigt");
    LoadLayoutLists(false);
    ASSERT_TRUE(LoadLabelLayout(shown));
    const TLayoutValues before = LoadedLayoutValues(false);
    TLayoutInfo *current = CurrentLabelLayout;
    for (bool asNew : { true, false }) {
        // Storing as new inserts a row and storing in place updates one, so each way is made to
        // fail at its own statement.
        FailOn(QStringLiteral("TVX2-EtiLayouts"), asNew ? "INSERT" : "UPDATE");
        TLayoutValues values = before;
        values.Name = QStringLiteral("Neu");
        values.Top.Spalten = 4;
        // After the exception the name list, the current layout, the loaded number and the global
        // formats must all be unchanged. New values may therefore not stay in the globals when the
        // write fails.
        EXPECT_THROW(StoreLayout(false, values, asNew), std::exception) << asNew;
        EXPECT_EQ(Names(LabelLayoutsByName()), QStringList({ "Gezeigt" }));
        EXPECT_EQ(CurrentLabelLayout, current);
        EXPECT_EQ(LoadedLabelLayoutNr, shown);
        EXPECT_EQ(LabelLayoutName, QStringLiteral("Gezeigt"));
        EXPECT_EQ(TopLabelFormat.Spalten, before.Top.Spalten);
    }
    // A layout whose row went meanwhile is not written anew.
    LoadedLabelLayoutNr = shown + 100;
    // A missing row is reported by a null result and not by an exception.
    EXPECT_EQ(StoreLayout(false, before, false), nullptr);
    EXPECT_EQ(LoadedLabelLayoutNr, shown + 100);
}

TEST_F(LayoutQueuesTest, RemovingTheCurrentLayoutShowsTheFirstByName)
{
    const int zweck = AddLabelLayoutRow("Zweckform");
    const int avery = AddLabelLayoutRow("avery");
    LoadLayoutLists(false);
    CurrentLabelLayout = LabelLayoutByNumber(zweck);
    QueueMediumForLabel(zweck, 3);
    // Deletes the current layout with its queue rows, then makes the first remaining one by name
    // current and loads its values too. Here "avery" follows although its number is higher.
    TLayoutInfo *next = RemoveCurrentLayout(false);
    EXPECT_EQ(next->LfdNr, avery);
    EXPECT_EQ(CurrentLabelLayout, next);
    EXPECT_EQ(LoadedLabelLayoutNr, avery);
    EXPECT_EQ(LabelLayoutName, QStringLiteral("avery"));
    EXPECT_TRUE(Queue("TVX2-Etiketten").isEmpty());
    // Removing the last layout gives NoLayout, and calling again with nothing left gives the same
    // result without failing.
    EXPECT_EQ(RemoveCurrentLayout(false), NoLayout);
    EXPECT_EQ(CurrentLabelLayout, NoLayout);
    EXPECT_EQ(LabelLayoutsByName().Count(), 0);
    EXPECT_EQ(RemoveCurrentLayout(false), NoLayout);
}
