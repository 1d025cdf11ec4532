/*
 * Checks the table layer over the engine: how tables are opened, registered, copied, packed,
 * protected and closed, and how engine failures become ETabError with a kind. Each test works on a
 * real database with two small tables in a temporary folder. Tables opened through OpenTable or
 * OpenDBTable enter a global register, which CloseTable and CloseAllTables work on and which
 * TearDown empties. Locking needs a second process, so one test starts a child routine and reads
 * its answer from the output.
 */
#include "TMyTable.h"

#include "Database.h"
#include "ProgressIndicator.h"
#include "Session.h"
#include "TableWrites.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using engine::FieldType;

// Unlike starts, steps is one running total: Start does not reset it. Opening a table also steps,
// so a test sets it to 0 by hand before it counts something else.
class RecordingProgress : public ProgressIndicator
{
public:
    void Start(int count, bool, bool) override { starts.append(count); }
    void Step() override { ++steps; }
    void SetPosition(int) override { }
    void Finish() override { }
    QList<int> starts;
    int steps = 0;
};

// Gives each test a new folder with TVX2-Medien, numbered by an Auto field, and TVX2-Etiketten,
// whose key spans two Long fields.
class TableLayerTest : public ::testing::Test
{
protected:
    // Opening in Create mode makes the database. In both tables the index with the empty name is
    // the primary one, which some tests drop by that empty name. The local database object is gone
    // when SetUp returns, so it holds nothing while a test runs.
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        auto db = engine::Database::open(folder, engine::Database::Mode::Create);
        engine::TableDef media { QStringLiteral("TVX2-Medien"),
            { { QStringLiteral("LfdNr"), FieldType::Auto, 0 },
                { QStringLiteral("Titel"), FieldType::Alpha, 50 },
                { QStringLiteral("Nummer"), FieldType::Short, 0 } },
            { { QString(), { QStringLiteral("LfdNr") }, false, true, true },
                { QStringLiteral("IdxTitel"), { QStringLiteral("Titel") }, true, false, false } } };
        engine::TableDef links { QStringLiteral("TVX2-Etiketten"),
            { { QStringLiteral("LayoutNr"), FieldType::Long, 0 },
                { QStringLiteral("KassNr"), FieldType::Long, 0 } },
            { { QString(), { QStringLiteral("LayoutNr"), QStringLiteral("KassNr") }, false, true, true } } };
        db->createTable(media);
        db->createTable(links);
        // Sets the folder in which OpenTable and OpenDBTable look, as they are given a table name
        // only.
        SetTablesFolder(folder);
    }

    // Also closes what a test left open, so tests may end without closing their tables.
    void TearDown() override
    {
        CloseAllTables();
        SetProgressLine(nullptr);
        engine::Session::instance().removeAllPasswords();
    }

    // Counts open tables, because GetActiveTables leaves out those that were closed but still
    // exist.
    static size_t registered()
    {
        QList<TMyTable *> list;
        GetActiveTables(list);
        return static_cast<size_t>(list.size());
    }

    // Field 0 is not set because the engine numbers it. After fillMedia(2) the table holds 1,
    // "Medium 1", 1 and 2, "Medium 2", 2.
    void fillMedia(int count)
    {
        TMyTable *t = OpenTable("TVX2-Medien");
        for (int i = 1; i <= count; ++i) {
            t->append();
            t->setValue(1, QStringLiteral("Medium %1").arg(i));
            t->setValue(2, i);
            t->post();
        }
        CloseTable(t);
    }

    testsupport::TempFolder temp;
    QString folder;
};

// What openError gives for a table that opened: no kind the layer raises.
constexpr quint8 OpenedKind = 255;

// Turns the result of an open into a value: the ETabError raised, or one of OpenedKind when the
// table opened. A table that opened is closed again at once, so the register is as before. Other
// exceptions pass through and fail the test.
ETabError openError(const QString &folder, const QString &name, const QString &index = QString())
{
    try {
        TMyTable *t = OpenTableAt(folder, name, index, false, false, false);
        CloseTable(t);
    } catch (const ETabError &error) {
        return error;
    }
    return ETabError(OpenedKind, QString(), QString(), QStringLiteral("opened"));
}

// Kind 0 covers a missing table or folder, kind 2 a missing index, be it the primary one or one
// asked for by name.
TEST_F(TableLayerTest, OpenFailuresBecomeTableErrorsByKind)
{
    ETabError missing = openError(folder, "TVX2-Musik");
    EXPECT_EQ(missing.Kind, 0);
    EXPECT_EQ(missing.message(), QStringLiteral("Tabelle \"TVX2-Musik.DB\" nicht gefunden!"));
    EXPECT_EQ(missing.TableName, QStringLiteral("TVX2-Musik"));

    ETabError noFolder = openError(temp.path() + "/nirgends", "TVX2-Medien");
    EXPECT_EQ(noFolder.Kind, 0);

    // The database object is a temporary and is released at the end of the statement, before the
    // table is opened again.
    engine::Database::open(folder)->dropIndex("TVX2-Medien", QString());
    ETabError noPrimary = openError(folder, "TVX2-Medien");
    EXPECT_EQ(noPrimary.Kind, 2);
    EXPECT_EQ(noPrimary.message(), QStringLiteral("Primary-Index nicht gefunden!"));
    EXPECT_EQ(noPrimary.TableName, QStringLiteral("TVX2-Medien"));

    ETabError badIndex = openError(folder, "TVX2-Etiketten", "IdxFehlt");
    EXPECT_EQ(badIndex.Kind, 2) << "an index problem is damage";
    EXPECT_EQ(registered(), 0u) << "no failed open leaves a table registered";
}

// NoIndexName skips the check for the primary index. The same table opened with an empty index
// name fails with kind 2.
TEST_F(TableLayerTest, WithoutIndexOpensDespiteAMissingPrimaryIndex)
{
    engine::Database::open(folder)->dropIndex("TVX2-Medien", QString());
    TMyTable *t = OpenTableAt(folder, "TVX2-Medien", NoIndexName, false, false, false);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->active());
    EXPECT_EQ(t->indexName(), QString()) << "the active index stays as it was";
    CloseTable(t);
}

TEST_F(TableLayerTest, FileThatIsNotATableIsDamage)
{
    // A plain text takes the place of the catalogue file, so the open finds a file but no database
    // in it.
    QFile::remove(engine::Database::catalogueFile(folder));
    QFile file(engine::Database::catalogueFile(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Das ist keine Tabelle, sondern ein Brief.");
    file.close();
    EXPECT_EQ(openError(folder, "TVX2-Medien").Kind, 2);
}

TEST_F(TableLayerTest, MissingFieldIsKindThreeWhenItMustExist)
{
    TMyTable *t = OpenTable("TVX2-Medien");
    // Positions count from 0, so Titel, the second field, is 1. An absent field gives -1 when it
    // may be missing and raises kind 3 when it must exist.
    EXPECT_EQ(t->FieldIndex("Titel", true), 1);
    EXPECT_EQ(t->FieldIndex("titel", true), 1) << "field names ignore case";
    EXPECT_EQ(t->FieldIndex("Standort", false), -1);
    try {
        FieldIndexOf(t, "Standort", true);
        FAIL();
    } catch (const ETabError &error) {
        EXPECT_EQ(error.Kind, 3);
        // Here the name carries the ending .DB, whereas the errors from opening carry it without.
        EXPECT_EQ(error.TableName, QStringLiteral("TVX2-Medien.DB"));
        EXPECT_EQ(error.FieldName, QStringLiteral("Standort"));
        EXPECT_EQ(error.message(),
            QStringLiteral("Feld \"Standort\" in Tabelle \"TVX2-Medien.DB\" nicht gefunden!"));
    }
    CloseTable(t);
}

TEST_F(TableLayerTest, ClosedTableRaisesTheDatabaseError)
{
    // With the last argument true the table object comes back closed. It is not in the register,
    // so the test has to delete it itself.
    TMyTable *t = OpenTableAt(folder, "TVX2-Medien", QString(), false, false, true);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->active());
    try {
        t->first();
        FAIL();
    } catch (const EDatabaseError &error) {
        EXPECT_EQ(error.message(),
            QStringLiteral(
                "Tabelle \"TVX2-Medien.DB\": Operation bei geschlossener Datenmenge nicht ausführbar"));
    }
    delete t;
}

TEST_F(TableLayerTest, RegisterHoldsWhatTheOpeningRoutinesKeepOpen)
{
    RecordingProgress progress;
    SetProgressLine(&progress);

    EXPECT_EQ(OpenTableAt(folder, "TVX2-Medien", QString(), false, true, false), nullptr)
        << "free after opening gives nothing back";
    TMyTable *closed = OpenTableAt(folder, "TVX2-Medien", QString(), false, false, true);
    EXPECT_EQ(registered(), 0u);
    // Neither table stayed open, yet both opens are counted.
    EXPECT_EQ(progress.steps, 2) << "every open advances the progress indicator";

    TMyTable *media = OpenTable("TVX2-Medien");
    TMyTable *labels = OpenDBTable("TVX2-Etiketten", QString(), true, false, false);
    QList<TMyTable *> active;
    GetActiveTables(active);
    EXPECT_EQ(active, QList<TMyTable *>({ media, labels }));

    // CloseTable takes the pointer by reference and clears it for a table it closes, as seen with
    // media below. The copy shows that nothing was cleared here, and closed remains valid for the
    // delete.
    TMyTable *alias = closed;
    CloseTable(alias);
    EXPECT_EQ(alias, closed) << "a table the register does not hold is left alone";
    delete closed;

    // Closed directly and not through CloseTable, so the object lives on and has to be deleted
    // later.
    labels->close();
    GetActiveTables(active);
    EXPECT_EQ(active, QList<TMyTable *>({ media })) << "closed tables are not active";

    CloseTable(media);
    EXPECT_EQ(media, nullptr);
    delete labels; // its destructor leaves the register
    GetActiveTables(active);
    EXPECT_TRUE(active.isEmpty());

    // The returned pointers are dropped on purpose: CloseAllTables must find both tables through
    // the register alone.
    OpenTable("TVX2-Medien");
    OpenTable("TVX2-Etiketten");
    CloseAllTables();
    EXPECT_EQ(registered(), 0u);
}

TEST_F(TableLayerTest, DuplicateRecordCopiesEveryFieldUnderANewNumber)
{
    fillMedia(2);
    TMyTable *t = OpenTable("TVX2-Medien");
    t->first();
    // With -1 the Auto field picks the next number. Rows 1 and 2 exist, so the copy of row 1
    // becomes 3 and keeps the other values, "Medium 1" and 1.
    EXPECT_EQ(t->DuplicateRecord(-1), 3);
    EXPECT_EQ(t->recordCount(), 3);
    t->last();
    EXPECT_EQ(t->asInteger(0), 3);
    EXPECT_EQ(t->asString(1), QStringLiteral("Medium 1"));
    EXPECT_EQ(t->asInteger(2), 1);

    TMyTable *labels = OpenTable("TVX2-Etiketten");
    labels->append();
    labels->setValue(0, 1);
    labels->setValue(1, 7);
    labels->post();
    // This table has no Auto field, so the caller supplies the key. The copy of (1, 7) becomes (2,
    // 7), which does not clash with the primary key over both fields.
    EXPECT_EQ(labels->DuplicateRecord(2), 2) << "a new key goes into the first field";
    EXPECT_EQ(labels->recordCount(), 2);
}

TEST_F(TableLayerTest, PackingKeepsTheOpenStateAndCanProtect)
{
    fillMedia(5);
    TMyTable *open = OpenTable("TVX2-Medien");
    open->last();
    open->remove();
    // Packing has to close the table in between, so the position at the last row is lost and the
    // table stands at the first row again.
    PackTablePlain(open);
    EXPECT_TRUE(open->active());
    EXPECT_EQ(open->asInteger(0), 1) << "reopened at the first row";

    TMyTable *closed = OpenTableAt(folder, "TVX2-Etiketten", QString(), false, false, true);
    ProtectTable(closed, QStringLiteral("Kennwort"));
    // A table handed over closed stays closed after packing.
    EXPECT_FALSE(closed->active());
    delete closed;
    const ETabError refused = openError(folder, "TVX2-Etiketten");
    // A missing password must not be taken for damage, which would be kind 2.
    EXPECT_EQ(refused.Kind, 0) << "a protected table needs its password";
    EXPECT_NE(refused.message(), QStringLiteral("opened"));
    engine::Session::instance().addPassword(QStringLiteral("Kennwort"));
    EXPECT_EQ(openError(folder, "TVX2-Etiketten").Kind, OpenedKind);
}

TEST_F(TableLayerTest, PackAllTablesStepsOncePerTable)
{
    RecordingProgress progress;
    SetProgressLine(&progress);
    // The register is empty here, so one step is announced and none is taken.
    PackAllTables();
    EXPECT_EQ(progress.starts, QList<int>({ 1 })) << "an empty register still starts one step";
    EXPECT_EQ(progress.steps, 0);

    OpenTable("TVX2-Medien");
    OpenTable("TVX2-Etiketten");
    // The two opens above advanced the indicator as well and must not be counted with the packing.
    progress.steps = 0;
    PackAllTables();
    EXPECT_EQ(progress.starts.last(), 2);
    EXPECT_EQ(progress.steps, 2);
}

// Runs in the child process that runChild starts, with the folder as its first argument. It prints
// the error kind or "opened" and returns 0 either way, so another exit code means that the child
// itself failed.
TVX_CHILD_ROUTINE(openMediaAndReportKind)
{
    try {
        TMyTable *t = OpenTableAt(args.value(0), "TVX2-Medien", QString(), false, false, false);
        CloseTable(t);
        std::printf("opened\n");
    } catch (const ETabError &error) {
        std::printf("%d\n", error.Kind);
    }
    return 0;
}

TEST_F(TableLayerTest, DatabaseHeldByAnotherProgramIsKindOne)
{
    // A child that crashed reports nothing and never passes.
    const auto answer = [&] {
        const testsupport::ChildResult result = testsupport::runChild("openMediaAndReportKind", { folder });
        if (result.signal != 0 || result.exitCode != 0)
            return QStringLiteral("crashed");
        return result.output.trimmed();
    };
    // The held table is not the one the child opens: one open table is enough to lock the whole
    // database against another process. Once it is closed, the same child call succeeds.
    TMyTable *held = OpenTable("TVX2-Etiketten");
    EXPECT_EQ(answer(), QStringLiteral("1"));
    CloseTable(held);
    EXPECT_EQ(answer(), QStringLiteral("opened"));
}

TEST_F(TableLayerTest, AFailedWriteLeavesNoRowPending)
{
    fillMedia(1);
    TMyTable *t = OpenTable("TVX2-Medien");
    // The number field refuses a value out of its range while the row is prepared.
    EXPECT_THROW(PostRow(t,
                     [&] {
                         t->append();
                         t->setValue(1, QStringLiteral("neu"));
                         // 1 << 20 is 1048576, far above 32767, the largest value of a 16-bit
                         // Short field. The error thus comes after append has begun a row and
                         // before it is posted.
                         t->setValue(2, 1 << 20);
                     }),
        engine::EngineError);
    // PostRow has to drop the half-filled row before it passes the error on; otherwise the table
    // would stay in its append state and the next write would meet that row.
    EXPECT_EQ(t->state(), engine::Table::State::Browse);
    EXPECT_EQ(t->recordCount(), 1);

    PostRow(t, [&] {
        t->append();
        t->setValue(1, QStringLiteral("zweites"));
    });
    EXPECT_EQ(t->recordCount(), 2);

    t->edit();
    CancelPendingRow(t);
    EXPECT_EQ(t->state(), engine::Table::State::Browse);
    // Closes the table but keeps the object, which is why t can still be asked for its state.
    CloseOperationTable(*t);
    EXPECT_FALSE(t->active());
}

TEST(TableErrorKinds, EngineCodesHaveOneClassification)
{
    // Three groups: held by someone else, damaged, and everything else. A missing or outdated
    // index belongs to damage, in line with the open test for a dropped primary index.
    const std::pair<int, quint8> cases[] {
        { engine::ErrorCode::TableBusy, TabErrorKind::Locked },
        { engine::ErrorCode::FileLocked, TabErrorKind::Locked },
        { NetControlFilesInUse, TabErrorKind::Locked },
        { engine::ErrorCode::Damaged, TabErrorKind::Damaged },
        { engine::ErrorCode::TableCorrupt, TabErrorKind::Damaged },
        { engine::ErrorCode::IndexMissing, TabErrorKind::Damaged },
        { engine::ErrorCode::IndexOutOfDate, TabErrorKind::Damaged },
        { engine::ErrorCode::TableMissing, TabErrorKind::Other },
        { engine::ErrorCode::NotSufficientRights, TabErrorKind::Other },
        { engine::ErrorCode::General, TabErrorKind::Other },
    };
    for (const auto &[code, kind] : cases)
        EXPECT_EQ(TabErrorKindOfEngineCode(code), kind) << code;
}

} // namespace
