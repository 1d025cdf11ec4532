// Music titles and scenes: the twin modules run through one set of typed
// tests, each over its own table.
#include "TMusikInfo.h"
#include "TSzeneInfo.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "EngineError.h"
#include "RecordingsModel.h"
#include "Sqlite.h"
#include "TMyTable.h"
#include "TSortList.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Maps one module's free functions and its text field to neutral static names, so a typed test can
// drive either module through TypeParam. Both structs must offer the same names with matching
// signatures, because each test body is compiled once per struct.
struct MusikModule
{
    using Item = TMusikInfo;
    static QString Table() { return QStringLiteral("TVX2-Musik"); }
    static QString TextField() { return QStringLiteral("Titel"); }
    // Returns a reference so that tests can assign the text as well as read it.
    static QString &Text(Item &item) { return item.Titel; }
    static Item *New(TAufnInfo *r) { return NewMusikInfo(r); }
    static void Add(Item *item) { AddMusikInfo(item); }
    static void Load(TAufnInfo *r) { LoadMusikList(r); }
    static void Save() { SaveMusikList(); }
    static void Clear() { ClearMusikList(); }
    static void LoadAll() { LoadAllMusik(); }
    static Item *ByLfdNr(int n) { return MusikInfoByLfdNr(n); }
    static TSortList &ByNumber() { return MusikByNumber(); }
    static TSortList &ByPosition() { return MusikByPosition(); }
    static TSortList &ByText() { return MusikByTitle(); }
};

struct SzenenModule
{
    using Item = TSzeneInfo;
    static QString Table() { return QStringLiteral("TVX2-Szenen"); }
    static QString TextField() { return QStringLiteral("Beschreibung"); }
    static QString &Text(Item &item) { return item.Beschreibung; }
    static Item *New(TAufnInfo *r) { return NewSzeneInfo(r); }
    static void Add(Item *item) { AddSzeneInfo(item); }
    static void Load(TAufnInfo *r) { LoadSzenenList(r); }
    static void Save() { SaveSzenenList(); }
    static void Clear() { ClearSzenenList(); }
    static void LoadAll() { LoadAllSzenen(); }
    static Item *ByLfdNr(int n) { return SzeneInfoByLfdNr(n); }
    static TSortList &ByNumber() { return SzenenByNumber(); }
    static TSortList &ByPosition() { return SzenenByPosition(); }
    static TSortList &ByText() { return SzenenByDescription(); }
};

// One stored row as the tests compare it. The defaulted equality compares timeCode exactly, which
// works because the compared rows hold whole seconds such as 10 or 40.
struct Row
{
    int lfdNr;
    int aufnNr;
    double timeCode;
    QString text;
    bool operator==(const Row &) const = default;
};

template<class Module> class RecordingItemsTest : public ::testing::Test
{
protected:
    using Item = typename Module::Item;

    // Creates a database holding just the table of the module under test. SetTablesFolder has to
    // come before the first OpenDBTable, which is given a table name but no folder. The recording
    // numbered 7 is the one whose rows the tests load.
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        db = engine::Database::open(folder, engine::Database::Mode::Create);
        db->createTable(CatalogueTable(Module::Table()));
        SetTablesFolder(folder);
        recording.LfdNr = 7;
        other.LfdNr = 8;
    }

    // The module's records go first, while the recordings their Aufnahme points to still exist.
    // The lists are global, so records left here would show up in the next test.
    void TearDown() override
    {
        Module::Clear();
        FreeRecordingLists();
        CloseAllTables();
    }

    // Stores a row directly, past the model, and returns the number the table gave it. LfdNr is
    // not set here; field 0 is read after post, when the number has been assigned. Several tests
    // rely on these numbers rising by one from row to row.
    int Insert(int aufnNr, double timeCode, const QString &text)
    {
        TMyTable *t = OpenDBTable(Module::Table(), QString(), false, false, true);
        std::unique_ptr<TMyTable> table(t);
        table->open();
        table->append();
        table->setValue(table->FieldIndex(QStringLiteral("AufnNr"), true), aufnNr);
        table->setValue(table->FieldIndex(QStringLiteral("TimeCode"), true), timeCode);
        table->setValue(table->FieldIndex(QStringLiteral("Laenge"), true), 60.0);
        table->setValue(table->FieldIndex(Module::TextField(), true), text);
        table->post();
        return int(table->asInteger(0));
    }

    // Reads the stored rows through a table object of its own, so a test sees what reached the
    // database and not what the model holds in memory.
    QList<Row> Rows()
    {
        std::unique_ptr<TMyTable> table(OpenDBTable(Module::Table(), QString(), false, false, true));
        table->open();
        QList<Row> rows;
        const int aufnNr = table->FieldIndex(QStringLiteral("AufnNr"), true);
        const int timeCode = table->FieldIndex(QStringLiteral("TimeCode"), true);
        const int text = table->FieldIndex(Module::TextField(), true);
        for (table->first(); !table->eof(); table->next())
            rows.append({ int(table->asInteger(0)), int(table->asInteger(aufnNr)), table->asFloat(timeCode),
                table->asString(text) });
        return rows;
    }

    static QStringList Texts(const TSortList &list)
    {
        QStringList texts;
        for (int i = 0; i < list.Count(); ++i)
            texts << Module::Text(*list.Item<Item>(i));
        return texts;
    }

    // Finds a listed record by its present text, so after a text change it must be looked up by
    // the new one. The result is null when nothing matches, and callers dereference it unchecked:
    // the text has to be in the list.
    Item *Loaded(const QString &text)
    {
        for (int i = 0; i < Module::ByNumber().Count(); ++i) {
            Item *item = Module::ByNumber().template Item<Item>(i);
            if (Module::Text(*item) == text)
                return item;
        }
        return nullptr;
    }

    // Any write of the text "Fehler" fails inside the engine.
    void InjectFailure()
    {
        // A TEMP trigger exists just for the connection that created it, so it has to be made on
        // the connection the model writes through. RAISE(ABORT) takes back the failing statement
        // alone; earlier writes of the same transaction stay until someone rolls them back, and
        // that is what the failure test looks at.
        for (const char *event : { "INSERT", "UPDATE" }) {
            db->connection().exec(QStringLiteral("CREATE TEMP TRIGGER \"fail_%1\" BEFORE %1 ON main.\"%2\" "
                                                 "WHEN NEW.\"%3\" = 'Fehler' BEGIN SELECT RAISE(ABORT, "
                                                 "'injected failure'); END")
                                      .arg(QLatin1String(event), Module::Table(), Module::TextField()));
        }
    }

    // Declared before db and therefore destroyed after it, so the database reference is released
    // before the folder object goes.
    testsupport::TempFolder temp;
    QString folder;
    std::shared_ptr<engine::Database> db;
    TAufnInfo recording;
    TAufnInfo other;
};

using Modules = ::testing::Types<MusikModule, SzenenModule>;
TYPED_TEST_SUITE(RecordingItemsTest, Modules);

TYPED_TEST(RecordingItemsTest, LoadTakesTheRecordingsRowsIntoThreeSortedLists)
{
    using Item = typename TypeParam::Item;
    TypeParam::Load(&this->recording);
    EXPECT_EQ(TypeParam::ByNumber().Count(), 0);
    EXPECT_EQ(TypeParam::ByPosition().Count(), 0);
    EXPECT_EQ(TypeParam::ByText().Count(), 0);

    this->Insert(7, 300, QStringLiteral("Coda"));
    // This row belongs to recording 8 and has the smallest time code. If loading did not filter by
    // recording, it would head the position list.
    this->Insert(8, 5, QStringLiteral("Fremd"));
    this->Insert(7, 10, QStringLiteral("bolero"));
    this->Insert(7, 100.4, QStringLiteral("Arie"));
    TypeParam::Load(&this->recording);

    // Number order equals the order of insertion. By position the times 10, 100.4 and 300 decide.
    // By text case is ignored: "bolero" stands between "Arie" and "Coda", where a plain character
    // comparison would put it last.
    EXPECT_EQ(this->Texts(TypeParam::ByNumber()), QStringList({ "Coda", "bolero", "Arie" }));
    EXPECT_EQ(this->Texts(TypeParam::ByPosition()), QStringList({ "bolero", "Arie", "Coda" }));
    EXPECT_EQ(this->Texts(TypeParam::ByText()), QStringList({ "Arie", "bolero", "Coda" }));
    Item *first = TypeParam::ByNumber().template Item<Item>(0);
    EXPECT_EQ(first->Aufnahme, &this->recording);
    EXPECT_FALSE(first->Geaendert);
    EXPECT_FALSE(first->Geloescht);

    // A record added later lands at its place in every list.
    Item *added = TypeParam::New(&this->recording);
    TypeParam::Text(*added) = QStringLiteral("Duett");
    added->TimeCode = 50;
    TypeParam::Add(added);
    EXPECT_TRUE(added->Geaendert);
    // Time 50 falls between 10 and 100.4, so the new record comes second.
    EXPECT_EQ(this->Texts(TypeParam::ByPosition()), QStringList({ "bolero", "Duett", "Arie", "Coda" }));
    EXPECT_EQ(this->Texts(TypeParam::ByText()), QStringList({ "Arie", "bolero", "Coda", "Duett" }));
}

TYPED_TEST(RecordingItemsTest, PositionsLessThanHalfASecondApartAreEqual)
{
    using Item = typename TypeParam::Item;
    struct Case
    {
        double a, b;
        int sign;
    };
    // The pair 10 and 10.5 fixes the boundary: a difference of exactly half a second still counts
    // as equal, while 0.6 gives an order. The last two cases check the opposite sign.
    const Case cases[] = { { 10, 10.4, 0 }, { 10, 10.5, 0 }, { 10, 10.6, -1 }, { 11.5, 10, 1 }, { 3, 1, 1 } };
    for (const Case &c : cases) {
        Item a, b;
        a.TimeCode = c.a;
        b.TimeCode = c.b;
        const int result = TypeParam::ByPosition().Compare(&a, &b);
        // Reduces the result to -1, 0 or 1, since a comparison promises a sign and not a
        // particular magnitude.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TYPED_TEST(RecordingItemsTest, SaveWritesChangedNewAndDeletedRecordsOnce)
{
    using Item = typename TypeParam::Item;
    const int kept = this->Insert(7, 10, QStringLiteral("Bleibt"));
    const int changed = this->Insert(7, 20, QStringLiteral("Alt"));
    const int deleted = this->Insert(7, 30, QStringLiteral("Weg"));
    TypeParam::Load(&this->recording);

    TypeParam::Text(*this->Loaded(QStringLiteral("Alt"))) = QStringLiteral("Neu");
    // The record already carries its new text, so it is looked up as "Neu". Assigning the text
    // does not mark it; Geaendert has to be set by hand for Save to write it.
    this->Loaded(QStringLiteral("Neu"))->Geaendert = true;
    this->Loaded(QStringLiteral("Weg"))->Geloescht = true;
    Item *added = TypeParam::New(&this->recording);
    TypeParam::Text(*added) = QStringLiteral("Dazu");
    added->TimeCode = 40;
    TypeParam::Add(added);
    Item *dropped = TypeParam::New(&this->recording);
    TypeParam::Text(*dropped) = QStringLiteral("Nie");
    TypeParam::Add(dropped);
    // New and deleted at once: there is no row to remove and none may be created, so the record
    // keeps number -1.
    dropped->Geloescht = true;

    TypeParam::Save();
    // A new record has number -1 and is written ahead of the others, while the row to be deleted
    // still exists. With rows 1, 2 and 3 it therefore gets 4, not the freed 3.
    const int addedNumber = deleted + 1;
    EXPECT_EQ(added->LfdNr, addedNumber);
    EXPECT_FALSE(added->Geaendert);
    EXPECT_EQ(dropped->LfdNr, -1);
    EXPECT_EQ(this->Rows(),
        QList<Row>({ { kept, 7, 10, "Bleibt" }, { changed, 7, 20, "Neu" }, { addedNumber, 7, 40, "Dazu" } }));
    // The records stay listed, the number order takes the new number.
    EXPECT_EQ(TypeParam::ByNumber().Count(), 5);
    // The record moved from -1 to the highest number, so the list must have been sorted again
    // after saving.
    EXPECT_EQ(TypeParam::ByNumber().Last(), added);

    // Nothing is left to write: a row changed behind the model's back stays.
    {
        std::unique_ptr<TMyTable> table(OpenDBTable(TypeParam::Table(), QString(), false, false, true));
        table->open();
        ASSERT_TRUE(table->findKey({ changed }));
        table->edit();
        table->setValue(table->FieldIndex(TypeParam::TextField(), true), QStringLiteral("Extern"));
        table->post();
    }
    TypeParam::Save();
    // Had the changed record still been pending, the second Save would have put "Neu" back over
    // "Extern". Index 1 is the changed row, after the untouched one.
    EXPECT_EQ(this->Rows()[1].text, QStringLiteral("Extern"));
}

TYPED_TEST(RecordingItemsTest, RecordsOfARecordingNeverStoredAreRefused)
{
    TAufnInfo unsaved; // LfdNr -1
    auto *item = TypeParam::New(&unsaved);
    TypeParam::Text(*item) = QStringLiteral("Vorab");
    TypeParam::Add(item);
    // The row's AufnNr comes from the recording, which has no number yet. The refused record stays
    // pending, so a later Save can pick it up unaltered.
    EXPECT_THROW(TypeParam::Save(), EDatabaseError);
    EXPECT_TRUE(this->Rows().isEmpty());
    EXPECT_EQ(item->LfdNr, -1);
    EXPECT_TRUE(item->Geaendert);

    // Once the recording has its number the same records are written.
    unsaved.LfdNr = 12;
    TypeParam::Save();
    ASSERT_EQ(this->Rows().size(), 1);
    // The number is read from the recording when saving, not when the record was made; otherwise
    // the row would carry -1 here.
    EXPECT_EQ(this->Rows()[0].aufnNr, 12);
}

TYPED_TEST(RecordingItemsTest, AFailureInTheMiddleLeavesRowsAndListsWhole)
{
    using Item = typename TypeParam::Item;
    const int first = this->Insert(7, 10, QStringLiteral("Eins"));
    const int second = this->Insert(7, 20, QStringLiteral("Zwei"));
    const int third = this->Insert(7, 30, QStringLiteral("Drei"));
    TypeParam::Load(&this->recording);
    const QList<Row> before = this->Rows();

    // In number order: the new record is written first, then the first row
    // changed, the second deleted, and the third fails.
    Item *added = TypeParam::New(&this->recording);
    TypeParam::Text(*added) = QStringLiteral("Neu");
    TypeParam::Add(added);
    Item *one = this->Loaded(QStringLiteral("Eins"));
    TypeParam::Text(*one) = QStringLiteral("Eins*");
    one->Geaendert = true;
    Item *two = this->Loaded(QStringLiteral("Zwei"));
    two->Geloescht = true;
    Item *three = this->Loaded(QStringLiteral("Drei"));
    TypeParam::Text(*three) = QStringLiteral("Fehler");
    three->Geaendert = true;
    this->InjectFailure();

    EXPECT_THROW(TypeParam::Save(), EDBEngineError);
    // The insert, the update and the delete had gone through before the third row failed, so equal
    // rows mean that the whole batch was rolled back.
    EXPECT_EQ(this->Rows(), before);
    // The number from the undone insert must not stick, as it would name a row that does not
    // exist. The flags likewise stay set so that the next Save repeats the work.
    EXPECT_EQ(added->LfdNr, -1);
    EXPECT_TRUE(added->Geaendert);
    EXPECT_TRUE(one->Geaendert);
    EXPECT_TRUE(two->Geloescht);
    EXPECT_TRUE(three->Geaendert);
    EXPECT_EQ(TypeParam::ByNumber().Count(), 4);

    // Corrected, the same batch goes through.
    TypeParam::Text(*three) = QStringLiteral("Drei*");
    TypeParam::Save();
    // "Neu" has time 0 because its TimeCode was not set. The row of "Zwei" is absent, which shows
    // that the pending deletion survived the failed attempt.
    EXPECT_EQ(this->Rows(),
        QList<Row>({ { first, 7, 10, "Eins*" }, { third, 7, 30, "Drei*" }, { third + 1, 7, 0, "Neu" } }));
    EXPECT_EQ(added->LfdNr, third + 1);
    Q_UNUSED(second)
}

TYPED_TEST(RecordingItemsTest, TheAllRowsCacheLivesUntilTheNextSave)
{
    TAufnInfo *known = new TAufnInfo;
    known->LfdNr = 7;
    // LoadAll is given no recording, so it has to find number 7 among the entered ones to fill
    // Aufnahme.
    EnterRecording(known);
    const int a = this->Insert(7, 10, QStringLiteral("Bekannt"));
    const int b = this->Insert(99, 10, QStringLiteral("Verwaist"));

    EXPECT_EQ(TypeParam::ByLfdNr(a), nullptr);
    TypeParam::LoadAll();
    ASSERT_NE(TypeParam::ByLfdNr(a), nullptr);
    EXPECT_EQ(TypeParam::ByLfdNr(a)->Aufnahme, known);
    ASSERT_NE(TypeParam::ByLfdNr(b), nullptr);
    // No recording has number 99. The row is cached all the same, so users of this cache must
    // expect a null Aufnahme.
    EXPECT_EQ(TypeParam::ByLfdNr(b)->Aufnahme, nullptr);
    EXPECT_EQ(TypeParam::ByLfdNr(b + 1), nullptr);

    TypeParam::Save();
    // Save drops the cache even though no record was pending, and lookups give null until the next
    // LoadAll. Pointers taken from the cache must not be kept across a Save.
    EXPECT_EQ(TypeParam::ByLfdNr(a), nullptr);
    TypeParam::LoadAll();
    EXPECT_NE(TypeParam::ByLfdNr(a), nullptr);
    TypeParam::Clear();
    EXPECT_EQ(TypeParam::ByLfdNr(a), nullptr);
}

} // namespace
