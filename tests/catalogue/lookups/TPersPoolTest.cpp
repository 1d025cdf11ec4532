/*
 * Exercises person categories, their pools of names and the links between recordings and persons
 * on a real catalogue in a temporary folder. The fixture builds the tables, writes three built-in
 * categories and loads them; the tests then work mostly on the second one, held in actors. A
 * typical test adds persons, links them to recordings by number, calls the free functions and
 * reads the link rows back, so that stored state is compared and not just return values.
 * Categories, hook and open tables are global, so the fixture releases them after each test.
 */
#include "TPersPool.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "EngineError.h"
#include "Sqlite.h"
#include "TLookupClass.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// Joins last and first name in a display name, so that no line break falls between them. The space
// inside "Rainer Werner" stays an ordinary one.
const QChar Nbsp(0x00A0);

// A catalogue with built-in person categories, as a new database has them.
class PersPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        db = engine::Database::open(folder, engine::Database::Mode::Create);
        db->createTable(CatalogueTable(QStringLiteral("TVX2-Pers_Infos")));
        const QStringList names { QStringLiteral("Regisseure"), QStringLiteral("Darsteller"),
            QStringLiteral("Musiker") };
        // The table numbers must match the numbers the rows below receive: the rows leave field 0
        // unset and are numbered 1, 2, 3 in the order they are posted, so "Darsteller" gets the
        // tables made for n = 2.
        for (int n = 1; n <= names.size(); ++n) {
            db->createTable(PersPoolTableDef(n));
            db->createTable(PersLinkTableDef(n));
        }
        SetTablesFolder(folder);
        TMyTable *t = OpenDBTable(QStringLiteral("TVX2-Pers_Infos"), QString(), true, false, false);
        for (const QString &name : names) {
            t->append();
            t->setValue(1, name);
            t->setValue(2, true);
            t->post();
        }
        CloseTable(t);
        OpenPersCategories(false);
        actors = PersCategoryByNumber(2);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // actors->pool without a check of their own.
        ASSERT_NE(actors->pool, nullptr);
    }

    void TearDown() override
    {
        // A test's hook captures local variables by reference, and these are gone by now, so it is
        // dropped first.
        PersLinkHook = nullptr;
        ClearPersCategories();
        CloseAllTables();
    }

    // One link row without its recording: the members follow fields 1 to 4 of the table. Scene 0
    // marks a link of the whole recording, another number a link of that scene.
    struct Link
    {
        int scene;
        int fkt;
        int position;
        int person;
        bool operator==(const Link &) const = default;
    };
    // Reads the links of one recording from the table itself. No index name is given, so they come
    // in primary order: scene, then function, then position. A link added last can therefore stand
    // first, as a director's link (function 1) does before an actor's (function 2).
    std::vector<Link> linksOf(TPersInfo *category, int recording)
    {
        std::vector<Link> links;
        TMyTable *t = OpenDBTable(PersLinkTableName(category->number), QString(), true, false, false);
        t->setRange({ recording }, { recording });
        for (t->first(); !t->eof(); t->next())
            links.push_back(
                { int(t->asInteger(1)), int(t->asInteger(2)), int(t->asInteger(3)), int(t->asInteger(4)) });
        CloseTable(t);
        return links;
    }

    testsupport::TempFolder temp;
    QString folder;
    std::shared_ptr<engine::Database> db;
    TPersInfo *actors = nullptr;
    // Function numbers as stored in a link. They are independent of the category number: a person
    // of category 2 can be linked as Director as well as Actor.
    static constexpr int Director = 1;
    static constexpr int Actor = 2;
};

TEST_F(PersPoolTest, CategoriesOfANewDatabase)
{
    EXPECT_EQ(PersCategoryCount(), 4); // the none category and three
    EXPECT_EQ(DefaultPersCategory(), PersCategoryByNumber(1));
    EXPECT_EQ(DefaultPersCategory()->name, QStringLiteral("Regisseure"));
    EXPECT_TRUE(actors->system);
    EXPECT_EQ(PersCategoryByName(QStringLiteral("darsteller")), actors);
    EXPECT_EQ(PersCategoryByNumber(0), PersNoneCategory());
    EXPECT_EQ(PersNoneCategory()->name, QStringLiteral("<nicht verwendet>"));
    EXPECT_EQ(PersRefText(MakePoolRef(9, 1), true), QStringLiteral("???"));
}

// Person category names are held whole, and their row keeps 24
// characters: a longer name is refused, so that no name shows whole until
// the next start and cut after it.
TEST_F(PersPoolTest, AddedCategoriesKeepTheirWholeNameAndTheirTables)
{
    const QString name = QStringLiteral("Kameraleute, Beleuchter"); // beyond 20 characters
    TPersInfo *category = AddPersCategory(name);
    EXPECT_EQ(category->number, 4);
    EXPECT_EQ(category->name, name);
    EXPECT_FALSE(category->system);
    EXPECT_EQ(PersCategoryByName(name), category);
    EXPECT_EQ(PersCategoryByName(name.left(20)), PersNoneCategory());
    EXPECT_TRUE(db->hasTable(QStringLiteral("TVX2-Pers_P0004")));
    EXPECT_TRUE(db->hasTable(QStringLiteral("TVX2-Pers_L0004")));
    EXPECT_EQ(AddPersCategoryIfNew(name), nullptr);

    const QString tooLong = name + QStringLiteral(" (alle)");
    EXPECT_THROW(AddPersCategory(tooLong), EDBEngineError);
    EXPECT_FALSE(db->hasTable(QStringLiteral("TVX2-Pers_P0005"))) << "no tables without their row";
    EXPECT_EQ(PersCategoryByName(tooLong), PersNoneCategory());
    EXPECT_THROW(RenamePersCategory(category, tooLong), EDBEngineError);
    EXPECT_EQ(category->name, name) << "memory claims no name the row does not hold";

    const QString renamed = QStringLiteral("Kamera und Licht (alle)");
    RenamePersCategory(category, renamed);
    EXPECT_EQ(category->name, renamed);
    // After this the name must come from the row and not from memory. The categories are built
    // anew, so actors and category have to be fetched again.
    ClearPersCategories();
    OpenPersCategories(false);
    actors = PersCategoryByNumber(2);
    category = PersCategoryByNumber(4);
    EXPECT_EQ(category->name, renamed) << "the whole name after a fresh load";

    ObjectStringList strings;
    FillPersCategoryStrings(strings, actors);
    EXPECT_EQ(strings.Texts(), QStringList({ "<nicht verwendet>", renamed, "Musiker", "Regisseure" }));

    DeletePersCategory(category);
    EXPECT_FALSE(db->hasTable(QStringLiteral("TVX2-Pers_P0004")));
    EXPECT_FALSE(db->hasTable(QStringLiteral("TVX2-Pers_L0004")));
    EXPECT_EQ(PersCategoryByNumber(4), PersNoneCategory());
}

TEST_F(PersPoolTest, DisplayNames)
{
    struct Case
    {
        QString last;
        QString first;
        bool lastFirst;
        QString expected;
    };
    const Case cases[] = {
        { "Fassbinder", "Rainer Werner", true, QStringLiteral("Fassbinder,") + Nbsp + "Rainer Werner" },
        { "Fassbinder", "Rainer Werner", false, QStringLiteral("Rainer Werner") + Nbsp + "Fassbinder" },
        { "Loriot", "", true, "Loriot" },
        { "Loriot", "", false, "Loriot" },
    };
    TPersPool &pool = *actors->pool;
    for (const Case &c : cases) {
        // The first name is passed first, the reverse of the order in Case. The second case of
        // each pair finds the person the first one added, hence a count of 2 after four calls.
        const int number = pool.FindOrAdd(c.first, c.last);
        EXPECT_EQ(pool.NameOf(number, c.lastFirst), c.expected);
        EXPECT_EQ(PersRefText(MakePoolRef(2, number), c.lastFirst), c.expected);
    }
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.NameOf(99, true), QString());
    const int heinz = pool.FindOrAdd(QStringLiteral("Heinz"), QStringLiteral("Rühmann"));
    EXPECT_FALSE(pool.NameOf(heinz, true).contains(QLatin1Char(' ')));

    QString first, last;
    EXPECT_TRUE(PersRefNameParts(MakePoolRef(2, 1), first, last));
    EXPECT_EQ(first, QStringLiteral("Rainer Werner"));
    EXPECT_EQ(last, QStringLiteral("Fassbinder"));
    EXPECT_FALSE(PersRefNameParts(MakePoolRef(2, 99), first, last));
    EXPECT_FALSE(PersRefNameParts(MakePoolRef(2, 0), first, last));
    EXPECT_FALSE(PersRefNameParts(MakePoolRef(8, 1), first, last));
}

TEST_F(PersPoolTest, FillByPrefix)
{
    TPersPool &pool = *actors->pool;
    pool.FindOrAdd(QStringLiteral("Gert"), QStringLiteral("Fröbe"));
    pool.FindOrAdd(QStringLiteral("Ulrich"), QStringLiteral("Mühe"));
    const int mey = pool.FindOrAdd(QStringLiteral("Reinhard"), QStringLiteral("Mey"));
    pool.FindOrAdd(QStringLiteral("Heinz"), QStringLiteral("Meier"));

    ObjectStringList strings;
    // "Me" takes in Meier and Mey but not Mühe. Each line carries the pool number as its object,
    // and its parts are joined with an ordinary space, unlike a display name.
    pool.FillByPrefix(strings, QStringLiteral("Me"));
    EXPECT_EQ(strings.Texts(), QStringList({ "Meier, Heinz", "Mey, Reinhard" }));
    EXPECT_EQ(DataToPoolNumber(strings.At(1).object), mey);

    pool.FillByPrefix(strings, QStringLiteral("x,"));
    EXPECT_EQ(
        strings.Texts(), QStringList({ "Fröbe, Gert", "Meier, Heinz", "Mey, Reinhard", "Mühe, Ulrich" }));
    // The pool's other calls work on the same table, so the fill must leave it in primary order.
    EXPECT_TRUE(pool.Table()->indexName().isEmpty());
    EXPECT_EQ(pool.Count(), 4);
}

TEST_F(PersPoolTest, OnePersonInTwoFunctions)
{
    TPersPool &pool = *actors->pool;
    const int person = pool.FindOrAdd(QStringLiteral("Erich"), QStringLiteral("Ponto"));
    QList<TPoolRef> hooked;
    PersLinkHook = [&](TPoolRef ref) { hooked.append(ref); };
    // AddPersToRecording counts positions from 1 and separately for each function, so both links
    // get position 1.
    AddPersToRecording(actors, person, 10, Director);
    AddPersToRecording(actors, person, 10, Actor);
    EXPECT_EQ(
        linksOf(actors, 10), (std::vector<Link> { { 0, Director, 1, person }, { 0, Actor, 1, person } }));
    EXPECT_EQ(hooked.size(), 2);

    const TPoolRef ref = MakePoolRef(2, person);
    EXPECT_TRUE(RecordingHasPersRef(10, Actor, ref));
    EXPECT_FALSE(RecordingHasPersRef(10, 3, ref));
    EXPECT_EQ(PersRefUseCount(ref), 2);
    EXPECT_TRUE(RecordingHasPers(10));
    EXPECT_FALSE(RecordingHasPers(11));

    hooked.clear();
    RemovePersFromRecording(ref, 10, Actor);
    RemovePersFromRecording(ref, 10, Actor); // gone: no hook
    EXPECT_EQ(linksOf(actors, 10), (std::vector<Link> { { 0, Director, 1, person } }));
    EXPECT_EQ(hooked, QList<TPoolRef>({ ref }));

    // Add leaves an existing link alone and gives a function's first link position 0, where
    // AddPersToRecording begins at 1. The director's link therefore keeps its 1 while the new
    // actor's link gets 0.
    actors->links->Add(10, person, Director); // there already
    actors->links->Add(10, person, Actor);
    EXPECT_EQ(
        linksOf(actors, 10), (std::vector<Link> { { 0, Director, 1, person }, { 0, Actor, 0, person } }));

    actors->links->CopyLinks(10, 20, Actor);
    EXPECT_EQ(linksOf(actors, 20), (std::vector<Link> { { 0, Actor, 0, person } }));
    DeletePersLinksOfRecording(actors, 10);
    EXPECT_TRUE(linksOf(actors, 10).empty());

    DeletePersRef(ref);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_TRUE(linksOf(actors, 20).empty());
}

TEST_F(PersPoolTest, ReplacePersInLinksVisitsEveryLink)
{
    TPersPool &pool = *actors->pool;
    const int twin = pool.FindOrAdd(QStringLiteral("H."), QStringLiteral("Albers"));
    const int hans = pool.FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Albers"));
    AddPersToRecording(actors, twin, 10, Actor);
    AddPersToRecording(actors, twin, 10, Director);
    AddPersToRecording(actors, twin, 20, Actor);
    AddPersToRecording(actors, hans, 30, Actor);

    // The links are found on "IdxIDFkt", whose key the change rewrites.
    QList<int> visited;
    // The callback runs once per link, so recording 10, where twin has two functions, is reported
    // twice. The numbers are sorted because the visiting order is not part of what is tested.
    ReplacePersInLinks(actors, twin, hans, [&](int recording) { visited.append(recording); });
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited, QList<int>({ 10, 10, 20 }));
    EXPECT_EQ(PersRefUseCount(MakePoolRef(2, twin)), 0);
    EXPECT_EQ(PersRefUseCount(MakePoolRef(2, hans)), 4);
    EXPECT_TRUE(actors->links->Table()->indexName().isEmpty());

    visited.clear();
    ReplacePersInLinks(actors, hans, hans, [&](int recording) { visited.append(recording); });
    ReplacePersInLinks(actors, twin, hans, nullptr);
    EXPECT_TRUE(visited.isEmpty());
    EXPECT_EQ(PersRefUseCount(MakePoolRef(2, hans)), 4);
}

TEST_F(PersPoolTest, MovingAPersonWithinAFunction)
{
    // The pool stays empty here: links hold bare person numbers, and a move needs no person rows.
    // Add gives the three positions 0, 1 and 2.
    for (int person : { 3, 5, 7 })
        actors->links->Add(10, person, Actor);
    actors->links->Add(10, 7, Director);
    // The fourth argument names the person to stand behind, or is -1 for the front. Here 7 goes
    // behind 3, so 3, 5, 7 becomes 3, 7, 5 and is numbered 0 to 2 again. The director's link of
    // the same person is not touched.
    MovePersInRecording(MakePoolRef(2, 7), 10, Actor, 3, false);
    EXPECT_EQ(linksOf(actors, 10),
        (std::vector<Link> {
            { 0, Director, 0, 7 }, { 0, Actor, 0, 3 }, { 0, Actor, 1, 7 }, { 0, Actor, 2, 5 } }));
    MovePersInRecording(MakePoolRef(2, 5), 10, Actor, -1, false);
    EXPECT_EQ(linksOf(actors, 10),
        (std::vector<Link> {
            { 0, Director, 0, 7 }, { 0, Actor, 0, 5 }, { 0, Actor, 1, 3 }, { 0, Actor, 2, 7 } }));
    // With true the person is not linked yet, and a link is added behind the target, here behind 7
    // at position 0.
    MovePersInRecording(MakePoolRef(2, 9), 10, Director, 7, true);
    EXPECT_EQ(linksOf(actors, 10).size(), 5u);
    EXPECT_EQ(linksOf(actors, 10)[1], (Link { 0, Director, 1, 9 }));
}

TEST_F(PersPoolTest, AFailedMoveLeavesEveryLinkAsItWas)
{
    // These links must exist before the trigger does, since adding 7 at position 2 would set it
    // off.
    for (int person : { 3, 5, 7 })
        actors->links->Add(10, person, Actor);
    const std::vector<Link> before = linksOf(actors, 10);
    // The last link written back fails.
    db->connection().exec(QStringLiteral("CREATE TRIGGER fail_move BEFORE INSERT ON \"%1\" "
                                         "WHEN NEW.\"ID\" = 7 AND NEW.\"Position\" = 2 "
                                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                              .arg(PersLinkTableName(2)));
    // Moving 5 to the front writes 5, 3, 7 at positions 0, 1, 2, so the abort hits the last
    // insert. In SQLite, ABORT takes back just the failing statement; the steps before it are
    // undone only if the whole move is one transaction.
    EXPECT_THROW(MovePersInRecording(MakePoolRef(2, 5), 10, Actor, -1, false), engine::EngineError);
    EXPECT_EQ(linksOf(actors, 10), before);
}

TEST_F(PersPoolTest, DeletingEntryZeroDeletesNobody)
{
    TPersPool &pool = *actors->pool;
    const int first = pool.FindOrAdd(QStringLiteral("Erich"), QStringLiteral("Ponto"));
    const int second = pool.FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Albers"));
    AddPersToRecording(actors, first, 10, Actor);
    AddPersToRecording(actors, second, 10, Actor);
    const std::vector<Link> before = linksOf(actors, 10);
    // The pool's cursor stands on a person, as after any look-up.
    ASSERT_FALSE(pool.Table()->isEmpty());

    // No person has number 0, so a look-up finds nothing and the cursor may still stand on
    // somebody. Deleting must depend on the result of the look-up, or that person's row would go.
    DeletePersRef(MakePoolRef(2, 0));
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(linksOf(actors, 10), before);
}

TEST_F(PersPoolTest, TextsNodesAndSearches)
{
    TPersPool &pool = *actors->pool;
    const int a = pool.FindOrAdd(QStringLiteral("Heinz"), QStringLiteral("Rühmann"));
    const int b = pool.FindOrAdd(QString(), QStringLiteral("Loriot"));
    const int c = pool.FindOrAdd(QStringLiteral("Liselotte"), QStringLiteral("Pulver"));
    AddPersToRecording(actors, a, 10, Actor);
    AddPersToRecording(actors, b, 10, Actor);
    AddPersToRecording(actors, c, 10, Actor);
    AddPersToRecording(actors, c, 20, Director);
    actors->links->Insert(30, 4, Actor, 0, b); // a scene's person

    TLookupInfo actor { Actor, 2, QStringLiteral("Darsteller"), 0, 17 };
    TLookupInfo none;
    // With both flags set, last names come first and a carriage return separates the persons. With
    // both clear, first names come first and "; " separates them.
    EXPECT_EQ(PersTextsOfRecording(actors, 10, &actor, true, true),
        QStringLiteral("Rühmann,") + Nbsp + "Heinz\rLoriot\rPulver," + Nbsp + "Liselotte");
    EXPECT_EQ(PersTextsOfRecording(actors, 10, &actor, false, false),
        QStringLiteral("Heinz") + Nbsp + "Rühmann; Loriot; Liselotte" + Nbsp + "Pulver");
    EXPECT_EQ(PersTextsOfRecording(actors, 10, &none, false, false), QString());
    EXPECT_EQ(PersTextsOfRecording(actors, 10, nullptr, false, false), QString());
    EXPECT_EQ(
        PersTextsLimited(actors, 10, &actor, 2), QStringLiteral("Heinz") + Nbsp + "Rühmann, Loriot, ...");
    EXPECT_EQ(PersTextsOfRecording(actors, 30, &actor, false, false), QString()); // scene links only

    PlainTreeNode root;
    AddRecordingPersNodes(actors, 10, &none, &root, 30, 5, true);
    AddRecordingPersNodes(actors, 20, &actor, &root, 30, 5, true);
    EXPECT_EQ(root.Count(), 0);
    AddRecordingPersNodes(actors, 30, &actor, &root, 30, 5, true); // any scene
    ASSERT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Child(0).text, QStringLiteral("Darsteller"));
    EXPECT_EQ(root.Child(0).data, &actor);
    EXPECT_EQ(root.Child(0).imageIndex, 47);
    ASSERT_EQ(root.Child(0).Count(), 1);
    EXPECT_EQ(root.Child(0).Child(0).text, QStringLiteral("Loriot"));
    // A person's node carries the full reference, category and number. The items in chosen below
    // carry the pool number alone.
    EXPECT_EQ(DataToPoolNumber(root.Child(0).Child(0).data), MakePoolRef(2, b));
    EXPECT_EQ(root.Child(0).Child(0).imageIndex, 5);

    ListViewItemList chosen;
    chosen.Add(QStringLiteral("Pulver, Liselotte"), PoolNumberToData(c));
    TDynSet fkts;
    // Pulver is director in recording 20 and actor in 10, so the set of functions decides:
    // Director gives 20, both functions give 10 and 20.
    fkts.Include(Director);
    TDynSet result;
    CollectRecordingsByPersons(chosen, actors, fkts, result);
    EXPECT_EQ(result.Count(), 1);
    EXPECT_TRUE(result.Contains(20));
    fkts.Include(Actor);
    CollectRecordingsByPersons(chosen, actors, fkts, result);
    EXPECT_EQ(result.Count(), 2);
    EXPECT_TRUE(result.Contains(10));
}

// 40000 does not fit a signed 16-bit number, where it would read as -25536.
TEST_F(PersPoolTest, AReferenceAbove32767NamesExactlyItsPerson)
{
    TPersPool &pool = *actors->pool;
    const int first = pool.FindOrAdd(QStringLiteral("Karl"), QStringLiteral("Valentin"));
    // The row is written by hand because FindOrAdd chooses the number itself.
    TMyTable *t = pool.Table();
    t->append();
    t->setValue(0, 40000);
    t->setValue(1, QStringLiteral("Karlstadt"));
    t->setValue(2, QStringLiteral("Liesl"));
    t->post();
    AddPersToRecording(actors, 40000, 10, Actor);

    const TPoolRef ref = MakePoolRef(2, 40000);
    // Puts the pool's cursor on person 1. If 40000 were not found, a call that read the current
    // row would show Karl Valentin, and the delete further down would remove him.
    pool.NameOf(first, true);
    EXPECT_EQ(PersRefText(ref, false), QStringLiteral("Liesl") + Nbsp + "Karlstadt");
    EXPECT_TRUE(RecordingHasPersRef(10, Actor, ref));
    pool.NameOf(first, true);
    DeletePersRef(ref);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.NameOf(first, false), QStringLiteral("Karl") + Nbsp + "Valentin");
    EXPECT_TRUE(linksOf(actors, 10).empty());

    // Cut to 16 bits, 65536 would read 0. It is refused, and no link is left behind.
    EXPECT_THROW(AddPersToRecording(actors, 65536, 10, Actor), EPoolRefError);
    EXPECT_TRUE(linksOf(actors, 10).empty());
}

} // namespace
