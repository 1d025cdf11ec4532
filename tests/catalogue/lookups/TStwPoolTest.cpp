/*
 * Takes keyword categories through adding, renaming, loading, linking, moving, searching and
 * deleting on a real catalogue in a temporary folder. The fixture starts with an empty info table,
 * so each test adds the categories it needs, and AddStwCategory makes the pool and link tables the
 * rest works on. Tests act through the free functions or a category's pool and links, then read
 * rows back. Some plant rows by hand or make SQLite abort a write, to show that number limits hold
 * and a failed step changes nothing. Hook, progress line, categories and open tables are global
 * and released after each test.
 */
#include "TStwPool.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "EngineError.h"
#include "ProgressIndicator.h"
#include "Sqlite.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// Counts the steps reported while tables are opened and ignores the other calls. The counter is a
// local object of a test, registered by address, so TearDown has to unregister it.
class StepCounter : public ProgressIndicator
{
public:
    void Start(int, bool, bool) override { }
    void Step() override { ++steps; }
    void SetPosition(int) override { }
    void Finish() override { }
    int steps = 0;
};

class StwPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        db = engine::Database::open(folder, engine::Database::Mode::Create);
        db->createTable(CatalogueTable(QStringLiteral("TVX2-Stw_Infos")));
        SetTablesFolder(folder);
        // With no rows yet, this leaves just the none category. The first category a test adds
        // therefore gets number 1, on which references such as MakePoolRef(1, 8) rely.
        OpenStwCategories(false);
    }

    void TearDown() override
    {
        // The hook and the progress object refer to locals of the test body that has just ended,
        // so both are dropped before the categories are cleared.
        StwLinkHook = nullptr;
        SetProgressLine(nullptr);
        ClearStwCategories();
        CloseAllTables();
    }

    // The links of the recording in order: keyword, scene and position.
    struct Link
    {
        int keyword;
        int scene;
        int position;
        bool operator==(const Link &) const = default;
    };
    // No index name is given, so the links come in primary order: scene, then position. The
    // keyword is field 3 of the row but the first member of Link.
    std::vector<Link> linksOf(TStwInfo *category, int recording)
    {
        std::vector<Link> links;
        TMyTable *t = OpenDBTable(StwLinkTableName(category->number), QString(), true, false, false);
        t->setRange({ recording }, { recording });
        for (t->first(); !t->eof(); t->next())
            links.push_back({ int(t->asInteger(3)), int(t->asInteger(1)), int(t->asInteger(2)) });
        CloseTable(t);
        return links;
    }

    // Writes a link with the scene and position it is given, where Add chooses the position itself
    // and skips a keyword already linked.
    void insertLink(TStwInfo *category, int recording, int scene, int position, int keyword)
    {
        category->links->Insert(recording, scene, position, keyword);
    }

    // A keyword row with a given number, as an old or large pool holds it.
    void insertKeyword(TStwInfo *category, int number, const QString &text)
    {
        TMyTable *t = category->pool->Table();
        t->append();
        t->setValue(0, number);
        t->setValue(1, text);
        t->post();
    }

    // Counts the stored categories. The none category has no row, so StwCategoryCount is one
    // higher.
    int infoRows()
    {
        TMyTable *t = OpenDBTable(QStringLiteral("TVX2-Stw_Infos"), QString(), true, false, false);
        const int n = int(t->recordCount());
        CloseTable(t);
        return n;
    }

    testsupport::TempFolder temp;
    QString folder;
    std::shared_ptr<engine::Database> db;
};

TEST_F(StwPoolTest, AddingAndDeletingACategoryMakesAndRemovesItsTables)
{
    TStwInfo *genres = AddStwCategory(QStringLiteral("Genres"));
    ASSERT_EQ(genres->number, 1);
    EXPECT_TRUE(db->hasTable(QStringLiteral("TVX2-Stw_P0001")));
    EXPECT_TRUE(db->hasTable(QStringLiteral("TVX2-Stw_L0001")));
    EXPECT_FALSE(genres->system);
    EXPECT_EQ(StwCategoryByNumber(1), genres);
    EXPECT_EQ(StwCategoryByName(QStringLiteral("GENRES")), genres);

    TStwInfo *countries = AddStwCategory(QStringLiteral("Länder"));
    EXPECT_EQ(countries->number, 2);
    EXPECT_EQ(infoRows(), 2);

    DeleteStwCategory(genres);
    EXPECT_FALSE(db->hasTable(QStringLiteral("TVX2-Stw_P0001")));
    EXPECT_FALSE(db->hasTable(QStringLiteral("TVX2-Stw_L0001")));
    EXPECT_TRUE(db->hasTable(QStringLiteral("TVX2-Stw_P0002")));
    EXPECT_EQ(StwCategoryByNumber(1), StwNoneCategory());
    EXPECT_EQ(infoRows(), 1);

    // What was added and kept is there again after loading.
    LoadStwCategories();
    ASSERT_EQ(StwCategoryCount(), 2);
    EXPECT_EQ(StwCategoryAt(0), StwNoneCategory());
    EXPECT_EQ(StwCategoryAt(1)->name, QStringLiteral("Länder"));
    EXPECT_NE(StwCategoryAt(1)->pool, nullptr);
}

TEST_F(StwPoolTest, AFailedAddLeavesNoRowAndNoTable)
{
    // Making the category's link table fails, after its row and its pool.
    db->connection().exec(QStringLiteral("CREATE TRIGGER fail_add BEFORE INSERT ON tvx_tables "
                                         "WHEN NEW.name LIKE '%Stw_L%' "
                                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The row and the pool table are already written when the trigger stops the link table. Both
    // must go again, and no category may stay in memory.
    EXPECT_ANY_THROW(AddStwCategory(QStringLiteral("Genres")));
    EXPECT_EQ(infoRows(), 0);
    EXPECT_FALSE(db->hasTable(QStringLiteral("TVX2-Stw_P0001")));
    EXPECT_EQ(StwCategoryByName(QStringLiteral("Genres")), StwNoneCategory());

    db->connection().exec("DROP TRIGGER fail_add");
    TStwInfo *genres = AddStwCategory(QStringLiteral("Genres"));
    EXPECT_EQ(genres->number, 1) << "the failed add used no number";
    EXPECT_EQ(infoRows(), 1);
    EXPECT_TRUE(db->hasTable(QStringLiteral("TVX2-Stw_L0001")));
}

TEST_F(StwPoolTest, TheNoneCategory)
{
    TStwInfo *none = StwNoneCategory();
    EXPECT_EQ(none->number, -1);
    EXPECT_EQ(none->name, QStringLiteral("<nicht verwendet>"));
    EXPECT_TRUE(none->system);
    // The none category has no tables behind it, so code that reaches a category through a
    // reference must expect null here and in links.
    EXPECT_EQ(none->pool, nullptr);
    EXPECT_EQ(none->links, nullptr);

    AddStwCategory(QStringLiteral("Genres"));
    EXPECT_EQ(StwCategoryByNumber(-5), none); // looked up as 0
    EXPECT_EQ(StwCategoryByNumber(55), none);
    EXPECT_EQ(StwCategoryByName(QStringLiteral("Unbekannt")), none);
    int counter = 0;
    StwCategoryByNumberCounted(55, counter);
    StwCategoryByNumberCounted(1, counter);
    EXPECT_EQ(counter, 1);

    // Deleting or renaming the none category changes nothing.
    DeleteStwCategory(none);
    RenameStwCategory(none, QStringLiteral("x"));
    EXPECT_EQ(none->name, QStringLiteral("<nicht verwendet>"));
    EXPECT_EQ(StwRefText(MakePoolRef(0, 1), false), QStringLiteral("???"));
    EXPECT_EQ(StwRefText(MakePoolRef(55, 1), true), QStringLiteral("???"));
}

TEST_F(StwPoolTest, NamesAreStoredWith24AndHeldWith20Characters)
{
    const QString name = QStringLiteral("Abcdefghijklmnopqrstuvwxyz1234"); // 30 characters
    TStwInfo *category = AddStwCategory(name);
    // Three lengths meet here: 30 characters are given, 20 are held in memory and 24 are stored in
    // the row. The next search succeeds with all 30, so it must shorten its argument before
    // comparing.
    EXPECT_EQ(category->name, name.left(20));
    EXPECT_EQ(StwCategoryByName(name), category);

    TMyTable *t = OpenDBTable(QStringLiteral("TVX2-Stw_Infos"), QString(), true, false, false);
    t->first();
    EXPECT_EQ(t->asString(1), name.left(24));
    CloseTable(t);

    EXPECT_EQ(AddStwCategoryIfNew(name.left(20).toLower()), nullptr);
    EXPECT_EQ(FindOrAddStwCategory(name), category);
    EXPECT_EQ(infoRows(), 1);
}

TEST_F(StwPoolTest, RenameWritesTheRowAndRefusesAMissingOne)
{
    TStwInfo *a = AddStwCategory(QStringLiteral("Bbb"));
    TStwInfo *b = AddStwCategory(QStringLiteral("Ccc"));
    RenameStwCategory(b, QStringLiteral("Aaa"));
    EXPECT_EQ(b->name, QStringLiteral("Aaa"));
    ObjectStringList strings;
    // The list goes by name, so the renamed category 2 stands before category 1. A category passed
    // as second argument is left out, and each line carries its category as object.
    FillStwCategoryStrings(strings, nullptr);
    EXPECT_EQ(strings.Texts(), QStringList({ "<nicht verwendet>", "Aaa", "Bbb" }));
    FillStwCategoryStrings(strings, a);
    EXPECT_EQ(strings.Texts(), QStringList({ "<nicht verwendet>", "Aaa" }));
    EXPECT_EQ(strings.At(1).object, b);

    // The row has gone behind our back: memory keeps the old name.
    TMyTable *t = OpenDBTable(QStringLiteral("TVX2-Stw_Infos"), QString(), true, false, false);
    ASSERT_TRUE(t->findKey({ a->number }));
    t->remove();
    CloseTable(t);
    EXPECT_THROW(RenameStwCategory(a, QStringLiteral("Neu")), EDBEngineError);
    EXPECT_EQ(a->name, QStringLiteral("Bbb"));
}

TEST_F(StwPoolTest, LoadingOpensTheExistingTablesAndAdvancesTheProgress)
{
    AddStwCategory(QStringLiteral("Genres"));
    StepCounter progress;
    SetProgressLine(&progress);
    OpenStwCategories(true);
    // Every table opened is a step of its own (the info table once, the
    // pool and the link table), and loading adds one.
    EXPECT_EQ(progress.steps, 4);
    ASSERT_EQ(StwCategoryCount(), 2);
    EXPECT_NE(StwCategoryByNumber(1)->pool, nullptr);

    // A category whose pool table is missing cannot be loaded.
    ClearStwCategories();
    db->dropTable(QStringLiteral("TVX2-Stw_P0001"));
    try {
        LoadStwCategories();
        FAIL() << "loaded without its pool table";
    } catch (const ETabError &error) {
        EXPECT_EQ(error.Kind, 0);
    }
}

TEST_F(StwPoolTest, PoolOperations)
{
    TStwInfo *category = AddStwCategory(QStringLiteral("Genres"));
    TStwPool &pool = *category->pool;
    // An empty text is no keyword: nothing is added and -1 comes back, as it does from FindText
    // when it finds nothing.
    EXPECT_EQ(pool.FindOrAdd(QString()), -1);
    const int krimi = pool.FindOrAdd(QStringLiteral("Krimi"));
    const int drama = pool.FindOrAdd(QStringLiteral("Drama"));
    EXPECT_EQ(pool.FindOrAdd(QStringLiteral("KRIMI")), krimi);
    EXPECT_EQ(pool.FindText(QStringLiteral("drama")), drama);
    EXPECT_EQ(pool.FindText(QStringLiteral("Western")), -1);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.TextOf(krimi), QStringLiteral("Krimi"));
    EXPECT_EQ(pool.TextOf(99), QString());
    EXPECT_TRUE(pool.Table()->indexName().isEmpty());

    // A keyword as long as its field is kept whole; a longer one is
    // refused rather than cut, and the pool goes on as before.
    const QString longText = QString(39, QLatin1Char('x')) + QLatin1Char('Z');
    // 39 x and a Z make the 40 characters of the field. The Z stands at the end, so a text that
    // had lost its last character would not match on the second call and would be added again.
    const int longNumber = pool.FindOrAdd(longText);
    EXPECT_EQ(pool.FindOrAdd(longText), longNumber);
    EXPECT_THROW(pool.FindOrAdd(longText + QLatin1Char('!')), EDBEngineError);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.FindOrAdd(QStringLiteral("Western")), longNumber + 1);

    QStringList texts { QStringLiteral("drama") };
    // Texts already in the list are skipped without regard to case, so Drama is not added beside
    // drama. The others are appended in number order: 1, 3 and 4.
    pool.AddTextsTo(texts);
    EXPECT_EQ(texts, QStringList({ "drama", "Krimi", longText, "Western" }));

    pool.Delete(drama);
    pool.Delete(1234);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(StwTotalCount(), 3);
}

TEST_F(StwPoolTest, LinkingKeywordsToRecordings)
{
    TStwInfo *category = AddStwCategory(QStringLiteral("Genres"));
    QList<TPoolRef> hooked;
    StwLinkHook = [&](TPoolRef ref) { hooked.append(ref); };

    category->links->Add(10, 4);
    category->links->Add(10, 4); // already linked: nothing
    category->links->Add(10, 6);
    EXPECT_EQ(linksOf(category, 10), (std::vector<Link> { { 4, 0, 0 }, { 6, 0, 1 } }));

    AddStwToRecording(category, 8, 20); // first link of the recording at position 1
    AddStwToRecording(category, 8, 20); // no check: a second link
    EXPECT_EQ(linksOf(category, 20), (std::vector<Link> { { 8, 0, 1 }, { 8, 0, 2 } }));
    // AddStwToRecording calls the hook and links->Add does not: its three calls above left no
    // entry.
    EXPECT_EQ(hooked, QList<TPoolRef>({ MakePoolRef(1, 8), MakePoolRef(1, 8) }));

    EXPECT_TRUE(RecordingHasStwRef(10, MakePoolRef(1, 6)));
    EXPECT_FALSE(RecordingHasStwRef(10, MakePoolRef(1, 8)));
    EXPECT_TRUE(RecordingHasStw(20));
    EXPECT_FALSE(RecordingHasStw(30));
    EXPECT_EQ(StwRefUseCount(MakePoolRef(1, 8)), 2);
    EXPECT_EQ(category->links->CountOfRecording(10), 2);

    hooked.clear();
    // Of the two equal links just the first goes, the one at position 1; the other keeps position
    // 2.
    RemoveStwFromRecording(MakePoolRef(1, 8), 20);
    RemoveStwFromRecording(MakePoolRef(1, 4), 20); // not linked: no hook
    EXPECT_EQ(linksOf(category, 20), (std::vector<Link> { { 8, 0, 2 } }));
    EXPECT_EQ(hooked, QList<TPoolRef>({ MakePoolRef(1, 8) }));

    TDynSet recordings;
    category->links->CopyLinks(10, 30);
    category->links->CollectRecordings(4, recordings);
    EXPECT_EQ(recordings, ([] {
        TDynSet s;
        s.Include(10);
        s.Include(30);
        return s;
    }()));

    DeleteStwLinksOfRecording(category, 10);
    EXPECT_TRUE(linksOf(category, 10).empty());
    EXPECT_EQ(linksOf(category, 30).size(), 2u);
}

TEST_F(StwPoolTest, AWholeRecordingLinkAfterSceneLinksTakesAFreePosition)
{
    TStwInfo *category = AddStwCategory(QStringLiteral("Genres"));
    insertLink(category, 10, 0, 0, 3);
    insertLink(category, 10, 0, 1, 4);
    insertLink(category, 10, 0, 2, 5);
    insertLink(category, 10, 7, 0, 6); // a scene's link ends the primary order
    // Scene 7's link comes last in primary order, at position 0. Counting on from it would give 1,
    // which keyword 4 already holds in scene 0. The new links must follow the highest position of
    // the whole-recording links, 2, and so get 3 and 4.
    AddStwToRecording(category, 9, 10);
    category->links->Add(10, 11);
    const std::vector<Link> links = linksOf(category, 10);
    ASSERT_EQ(links.size(), 6u);
    EXPECT_EQ(links[3], (Link { 9, 0, 3 }));
    EXPECT_EQ(links[4], (Link { 11, 0, 4 }));
}

TEST_F(StwPoolTest, MovingAKeywordWithinARecording)
{
    struct Case
    {
        int moved;
        int target;
        bool isNew;
        std::vector<Link> expected;
    };
    // Keywords 3, 5, 7 start at positions 0, 1, 2. The moved one goes behind the target, or to the
    // front for -1, and is newly linked when isNew is set; then all are numbered again from 0. A
    // keyword moved behind itself stays where it is.
    const Case cases[] = {
        { 7, 3, false, { { 3, 0, 0 }, { 7, 0, 1 }, { 5, 0, 2 } } },
        { 7, -1, false, { { 7, 0, 0 }, { 3, 0, 1 }, { 5, 0, 2 } } },
        { 9, 5, true, { { 3, 0, 0 }, { 5, 0, 1 }, { 9, 0, 2 }, { 7, 0, 3 } } },
        { 7, 7, false, { { 3, 0, 0 }, { 5, 0, 1 }, { 7, 0, 2 } } },
    };
    TStwInfo *category = AddStwCategory(QStringLiteral("Genres"));
    int recording = 100;
    for (const Case &c : cases) {
        // A separate recording for each case, 101 to 104, keeps the links of one case out of the
        // next.
        ++recording;
        for (int keyword : { 3, 5, 7 })
            category->links->Add(recording, keyword);
        MoveStwInRecording(MakePoolRef(1, c.moved), recording, c.target, c.isNew);
        EXPECT_EQ(linksOf(category, recording), c.expected) << c.moved << " to " << c.target;
    }

    // The none category moves nothing.
    MoveStwInRecording(MakePoolRef(9, 7), recording, -1, false);
    // Category 9 does not exist, so its reference leads to the none category. The recording is
    // still 104, with its three links.
    EXPECT_EQ(linksOf(category, recording).size(), 3u);
}

TEST_F(StwPoolTest, AMoveKeepsScenesAndLosesNoLinkWhenItFails)
{
    TStwInfo *category = AddStwCategory(QStringLiteral("Genres"));
    insertLink(category, 10, 0, 0, 3);
    insertLink(category, 10, 0, 1, 7);
    insertLink(category, 10, 4, 2, 5);
    // Read in key order (scene, then position), 7 goes behind 5 and keeps
    // its scene, as 5 keeps its own.
    MoveStwInRecording(MakePoolRef(1, 7), 10, 5, false);
    // The move reads 3, 7, 5 and writes 3, 5, 7 at positions 0, 1, 2. Scenes are kept, so reading
    // in key order shows 7 at position 2 of scene 0 ahead of 5 at position 1 of scene 4.
    const std::vector<Link> moved { { 3, 0, 0 }, { 7, 0, 2 }, { 5, 4, 1 } };
    EXPECT_EQ(linksOf(category, 10), moved);

    // The last link written back fails: every link must be as before.
    db->connection().exec(QStringLiteral("CREATE TRIGGER fail_move BEFORE INSERT ON \"TVX2-Stw_L0001\" "
                                         "WHEN NEW.\"ID\" = 5 AND NEW.\"Position\" = 2 "
                                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // Moving 5 behind 7 writes 3, 7, 5, so 5 gets position 2 and the trigger aborts that insert.
    // The links already rewritten must be undone with it, which takes one transaction around the
    // whole move.
    EXPECT_THROW(MoveStwInRecording(MakePoolRef(1, 5), 10, 7, false), engine::EngineError);
    EXPECT_EQ(linksOf(category, 10), moved);
}

TEST_F(StwPoolTest, AReferenceAbove32767NamesExactlyItsEntry)
{
    TStwInfo *category = AddStwCategory(QStringLiteral("Genres"));
    const int first = category->pool->FindOrAdd(QStringLiteral("Erster"));
    insertKeyword(category, 40000, QStringLiteral("Vierzigtausend"));
    category->links->Add(10, first);
    category->links->Add(10, 40000);

    const TPoolRef ref = MakePoolRef(category->number, 40000);
    category->pool->TextOf(first); // leaves keyword 1 as the current row
    EXPECT_EQ(StwRefText(ref, true), QStringLiteral("Vierzigtausend [aus Genres]"));
    EXPECT_EQ(StwRefUseCount(ref), 1);
    EXPECT_TRUE(RecordingHasStwRef(10, ref));

    // The cursor goes back to keyword 1, so a delete that hit the current row instead of number
    // 40000 would take "Erster".
    category->pool->TextOf(first);
    DeleteStwRef(ref);
    EXPECT_EQ(category->pool->TextOf(first), QStringLiteral("Erster"));
    EXPECT_EQ(category->pool->TextOf(40000), QString());
    EXPECT_EQ(linksOf(category, 10), (std::vector<Link> { { first, 0, 0 } }));

    // Entry 0 names no keyword: nothing is deleted.
    DeleteStwRef(MakePoolRef(category->number, 0));
    EXPECT_EQ(category->pool->Count(), 1);
    // In a category that exists, entry 0 gives an empty text; the question marks are for a missing
    // category.
    EXPECT_EQ(StwRefText(MakePoolRef(category->number, 0), false), QString());

    PlainTreeNode root;
    // Keyword 40000 has no row any more, yet its link still makes a node. The number comes back
    // whole from the node's data, not as a negative 16-bit value.
    category->links->Add(11, 40000);
    AddRecordingStwNodes(category, 11, &root, 1, 2);
    ASSERT_EQ(root.Count(), 1);
    ASSERT_EQ(root.Child(0).Count(), 1);
    EXPECT_EQ(PoolRefEntry(DataToPoolNumber(root.Child(0).Child(0).data)), 40000);
}

TEST_F(StwPoolTest, EntriesNoReferenceCanNameAreRefused)
{
    TStwInfo *category = AddStwCategory(QStringLiteral("Genres"));
    // The pool now holds the highest number a reference can carry, so the next keyword would need
    // one more. It is refused and no row stays.
    insertKeyword(category, MaxPoolRefNumber, QStringLiteral("Letzter"));
    EXPECT_THROW(category->pool->FindOrAdd(QStringLiteral("Zu viel")), EPoolRefError);
    EXPECT_EQ(category->pool->Count(), 1);
    EXPECT_EQ(category->pool->FindText(QStringLiteral("Zu viel")), -1);

    EXPECT_THROW(AddStwToRecording(category, 70000, 10), EPoolRefError);
    EXPECT_TRUE(linksOf(category, 10).empty());
}

TEST_F(StwPoolTest, TextsOfARecording)
{
    TStwInfo *category = AddStwCategory(QStringLiteral("Genres"));
    TStwPool &pool = *category->pool;
    const int a = pool.FindOrAdd(QStringLiteral("Krimi"));
    const int b = pool.FindOrAdd(QStringLiteral("Drama"));
    const int c = pool.FindOrAdd(QStringLiteral("Western"));
    insertLink(category, 10, 0, 0, a);
    insertLink(category, 10, 0, 1, b);
    insertLink(category, 10, 3, 2, c); // a scene's keyword
    insertLink(category, 20, 0, 0, a);
    insertLink(category, 20, 0, 1, b);

    // The full text takes just the links of the whole recording, so Western, linked to scene 3, is
    // missing.
    EXPECT_EQ(StwTextsOfRecording(category, 10), QStringLiteral("Krimi; Drama"));
    EXPECT_EQ(StwTextsOfRecording(category, 30), QString());
    // The limited text counts scene links too: with a limit of 5, Western appears. The dots are
    // added once the limit is reached, as recording 20 shows with exactly two keywords and a limit
    // of 2.
    EXPECT_EQ(StwTextsLimited(category, 10, 2), QStringLiteral("Krimi, Drama, ..."));
    EXPECT_EQ(StwTextsLimited(category, 20, 2), QStringLiteral("Krimi, Drama, ..."));
    EXPECT_EQ(StwTextsLimited(category, 10, 5), QStringLiteral("Krimi, Drama, Western"));
    EXPECT_EQ(StwTextsOfRecording(StwNoneCategory(), 10), QString());

    PlainTreeNode root;
    AddRecordingStwNodes(category, 30, &root, 1, 2); // no links: no node
    EXPECT_EQ(root.Count(), 0);
    AddRecordingStwNodes(category, 10, &root, 1, 2);
    ASSERT_EQ(root.Count(), 1);
    const PlainTreeNode &node = root.Child(0);
    EXPECT_EQ(node.text, QStringLiteral("Genres"));
    // The parent node carries the category itself, while a keyword's node carries a reference made
    // from category and number.
    EXPECT_EQ(node.data, category);
    EXPECT_EQ(node.imageIndex, 1);
    EXPECT_EQ(node.selectedIndex, 1);
    ASSERT_EQ(node.Count(), 3);
    EXPECT_EQ(node.Child(2).text, QStringLiteral("Western"));
    EXPECT_EQ(DataToPoolNumber(node.Child(2).data), MakePoolRef(1, c));
    EXPECT_EQ(node.Child(2).imageIndex, 2);
}

TEST_F(StwPoolTest, ChoiceListsAndSearchByTexts)
{
    TStwInfo *genres = AddStwCategory(QStringLiteral("Genres"));
    TStwInfo *countries = AddStwCategory(QStringLiteral("Länder"));
    const int krimi = genres->pool->FindOrAdd(QStringLiteral("Krimi"));
    genres->pool->FindOrAdd(QStringLiteral("Drama"));
    const int italien = countries->pool->FindOrAdd(QStringLiteral("Italien"));
    countries->pool->FindOrAdd(QStringLiteral("krimi"));
    genres->links->Add(10, krimi);
    genres->links->Add(11, krimi);
    countries->links->Add(12, italien);

    ObjectStringList strings;
    // With no category chosen, the list holds just the blank entry that also begins the fuller
    // lists below.
    FillStwChoice(strings, TDynSet(), nullptr);
    EXPECT_EQ(strings.Texts(), QStringList({ " " }));

    TDynSet both;
    both.Include(1);
    both.Include(2);
    // Keywords come category by category, and a text already listed is left out whatever its case:
    // krimi of category 2 does not appear beside Krimi of category 1.
    FillStwChoice(strings, both, nullptr);
    EXPECT_EQ(strings.Texts(), QStringList({ " ", "Krimi", "Drama", "Italien" }));

    ListViewItemList shown;
    shown.Add(QStringLiteral("Italien"));
    shown.Add(QStringLiteral("Gibt es nicht"));
    // The shown list works both ways. Italien is in it and so drops out of the choice, while a
    // shown text that no pool holds is removed from the shown list itself.
    FillStwChoice(strings, both, &shown);
    EXPECT_EQ(strings.Texts(), QStringList({ " ", "Krimi", "Drama" }));
    ASSERT_EQ(shown.Count(), 1);
    EXPECT_EQ(shown.Caption(0), QStringLiteral("Italien"));

    ListViewItemList chosen;
    chosen.Add(QStringLiteral("Krimi"));
    chosen.Add(QStringLiteral("Italien"));
    TDynSet result;
    // A leftover entry, to show that the search empties the result first.
    result.Include(99);
    // The chosen items carry no number, so each text is looked up in the pools of both categories:
    // Krimi gives recordings 10 and 11, Italien gives 12.
    CollectRecordingsByStwTexts(chosen, both, result);
    EXPECT_EQ(result.Count(), 3);
    EXPECT_TRUE(result.Contains(10) && result.Contains(11) && result.Contains(12));
    EXPECT_FALSE(result.Contains(99));
}

TEST_F(StwPoolTest, DeletingAKeywordRemovesItsLinksAndRow)
{
    TStwInfo *category = AddStwCategory(QStringLiteral("Genres"));
    const int krimi = category->pool->FindOrAdd(QStringLiteral("Krimi"));
    const int drama = category->pool->FindOrAdd(QStringLiteral("Drama"));
    category->links->Add(10, krimi);
    category->links->Add(10, drama);
    category->links->Add(11, krimi);
    DeleteStwRef(MakePoolRef(1, krimi));
    EXPECT_EQ(category->pool->Count(), 1);
    EXPECT_EQ(StwRefUseCount(MakePoolRef(1, krimi)), 0);
    // The remaining link keeps position 1: deleting a keyword leaves a gap and does not number the
    // others again.
    EXPECT_EQ(linksOf(category, 10), (std::vector<Link> { { drama, 0, 1 } }));
    EXPECT_TRUE(linksOf(category, 11).empty());
}

} // namespace
