/*
 * Exercises the table engine through its public cursor calls, working on real catalogue files in
 * the fixture's folder. Tests mostly open "Titel", whose number field is filled by the engine, or
 * "Links", keyed by its first two fields, append a few rows, then check what the same cursor, a
 * second cursor or the raw file shows. Fields are addressed by position, so expectations depend on
 * the column order of both definitions. Errors are checked by code where callers can tell them
 * apart. Passwords live in one process-wide session, which password tests clear before they end or
 * go on to unprotected tables.
 */
#include "EngineFixture.h"

#include "Sqlite.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <optional>

using namespace enginetest;
using engine::EngineError;

namespace {

// Writes one row with values at the edge of what the fields hold and reads it back through the
// cursor that posted it. The refused text comes first, so the same append also proves that an
// error in setValue leaves the row usable for further assignments.
TEST_F(EngineTest, FieldTypesKeepTheirValuesAndLimits)
{
    auto t = openTable("Titel");
    t->append();
    try {
        t->setValue(1, QStringLiteral("Überlänge mit Rest"));
        // Non-fatal on purpose: the rest of the test still runs and reports on the other fields
        // even if the long text is accepted.
        ADD_FAILURE() << "a text longer than its field was taken";
    } catch (const EngineError &error) {
        EXPECT_EQ(error.code(), 15361);
        EXPECT_EQ(
            error.message(), QStringLiteral("Der Text für das Feld \"Text\" ist länger als 10 Zeichen."));
    }
    EXPECT_TRUE(t->isNull(1)) << "nothing of it was assigned";
    t->setValue(1, QStringLiteral("Überlänge "));
    // The lowest 16-bit and the highest 32-bit signed value, so a field stored or read one size
    // too small shows up here. The first values beyond the limits are tried in
    // OutOfRangeIntegersRaiseAndLeaveTheRowUnchanged.
    t->setValue(2, -32768);
    t->setValue(3, 2147483647);
    t->setValue(4, 1.25);
    t->setValue(5, true);
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 30));
    t->setValue(6, when);
    t->setValue(7, QStringLiteral("Zeile 1\r\nZeile 2"));
    // The length is given because the data starts with a zero byte; taken as a C string it would
    // be empty, and the test would no longer cover zeros inside binary fields.
    t->setValue(8, QByteArray("\x00\x01\xFF", 3));
    t->post();

    EXPECT_EQ(t->asString(1), QStringLiteral("Überlänge "))
        << "alpha 10 keeps ten characters, blanks included, and refuses an eleventh";
    EXPECT_EQ(t->asInteger(2), -32768);
    EXPECT_EQ(t->asInteger(3), 2147483647);
    EXPECT_DOUBLE_EQ(t->asFloat(4), 1.25);
    EXPECT_TRUE(t->asBoolean(5));
    EXPECT_EQ(t->asDateTime(6), when);
    EXPECT_EQ(t->asString(7), QStringLiteral("Zeile 1\r\nZeile 2"));
    EXPECT_EQ(t->asBytes(8), QByteArray("\x00\x01\xFF", 3));

    // The stored text is exactly the first ten characters of the long key. A find that cut its key
    // to the field size would therefore hit this row, which the second expectation rules out.
    auto byText = openTable("Titel", false, QStringLiteral("IdxText"));
    EXPECT_TRUE(byText->findKey({ QStringLiteral("Überlänge ") }));
    EXPECT_FALSE(byText->findKey({ QStringLiteral("Überlänge mit Rest") }))
        << "a key longer than its field names no row, least of all the one it would be cut to";
}

// A posted row is the current row without being read again: what it shows
// must be what the file keeps, blank, empty and odd values included, and
// what another cursor changed meanwhile.
TEST_F(EngineTest, APostedRowShowsWhatTheFileKeeps)
{
    // Turns the current row into one string per field: null flag, text, integer and type name of
    // the value. Comparing all four catches rows that read alike as text but differ in being null
    // or in type. Case texts should hold no marker such as %3, since the next arg call would fill
    // it in.
    const auto fields = [](engine::Table &t) {
        QStringList shown;
        for (int f = 0; f < t.fieldCount(); ++f)
            shown << QStringLiteral("%1/%2/%3/%4")
                         .arg(t.isNull(f))
                         .arg(t.asString(f))
                         .arg(t.asInteger(f))
                         .arg(t.value(f).typeName() ? QString::fromLatin1(t.value(f).typeName()) : QString());
        return shown;
    };
    struct Case
    {
        const char *name;
        std::function<void(engine::Table &)> fill;
    };
    const Case cases[] = {
        { "blank", [](engine::Table &) {} },
        { "empty texts and bytes",
            [](engine::Table &t) {
                t.setValue(1, QString(QLatin1String("")));
                t.setValue(7, QString(QLatin1String("")));
                t.setValue(8, QByteArray(""));
            } },
        { "every field",
            [](engine::Table &t) {
                t.setValue(1, QStringLiteral("Ölkanne ist zu lang"));
                t.setValue(2, -7);
                t.setValue(3, 123456);
                t.setValue(4, 2.0);
                t.setValue(5, true);
                t.setValue(6, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
                t.setValue(7, QStringLiteral("a\u0000b"));
                t.setValue(8, QByteArray("\x00\xff", 2));
            } },
        { "a number that is none", [](engine::Table &t) { t.setValue(4, std::nan("")); } },
        { "its own auto number", [](engine::Table &t) { t.setValue(0, 777); } },
    };
    // The writer shows its row straight after posting, while the reader has to look the same row
    // up by key. Any difference between the two lists is something the writer shows but the file
    // does not keep.
    auto writer = openTable("Titel");
    auto reader = openTable("Titel", false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writer->append();
        try {
            c.fill(*writer);
        } catch (const EngineError &) {
            // The append is still pending after a refused value. Cancelling drops it, so the next
            // case starts its own append from a clean cursor.
            writer->cancel();
            continue; // a value the field refuses is no row
        }
        writer->post();
        // Taken before the reader looks the row up, so it holds what the writer shows directly
        // after post().
        const QStringList shown = fields(*writer);
        ASSERT_TRUE(reader->findKey({ qlonglong(writer->asInteger(0)) }));
        EXPECT_EQ(shown, fields(*reader));

        // Changed through the writer alone, then once more after the
        // reader changed another field of the row.
        writer->edit();
        writer->setValue(2, 11);
        writer->setValue(7, QStringLiteral("geändert"));
        writer->post();
        ASSERT_TRUE(reader->findKey({ qlonglong(writer->asInteger(0)) }));
        EXPECT_EQ(fields(*writer), fields(*reader)) << "changed by the writer";
        reader->edit();
        reader->setValue(3, 999);
        reader->post();
        // The reader has just put 999 into field 3 behind the writer's back. Editing another field
        // now must neither write the writer's older value of field 3 back nor go on showing it,
        // hence the check for 999 after the post.
        writer->edit();
        writer->setValue(1, QStringLiteral("zuletzt"));
        writer->post();
        EXPECT_EQ(writer->asInteger(3), 999) << "the reader's change shows";
        ASSERT_TRUE(reader->findKey({ qlonglong(writer->asInteger(0)) }));
        EXPECT_EQ(fields(*writer), fields(*reader)) << "changed by both";
    }
}

// Each value lies one step outside its field: 16 bits end at 32767 and -32768, 32 bits at
// 2147483647 and -2147483648. The values are passed as 64-bit integers, so the range check has to
// happen in setValue and not in the conversion at the call.
TEST_F(EngineTest, OutOfRangeIntegersRaiseAndLeaveTheRowUnchanged)
{
    auto t = openTable("Titel");
    appendTitle(*t, "a", 5);
    struct Case
    {
        int field;
        qlonglong value;
    };
    for (const Case c :
        { Case { 2, 32768 }, Case { 2, -32769 }, Case { 3, 2147483648LL }, Case { 3, -2147483649LL } }) {
        // Edit mode is entered and cancelled once per value, so no case builds on the state a
        // refused one left behind. The 5 from the append must survive all four rounds.
        t->edit();
        try {
            t->setValue(c.field, c.value);
            FAIL() << "no error for " << c.value;
        } catch (const EngineError &error) {
            EXPECT_EQ(error.code(), engine::ErrorCode::OutOfRange);
        }
        t->cancel();
    }
    EXPECT_EQ(t->asInteger(2), 5);
}

// Posts a row without assigning anything. The typed getters answer with an empty or zero value
// instead of raising, so callers that must tell blank from zero have to ask isNull().
TEST_F(EngineTest, BlankFieldsReadAsZeroValues)
{
    auto t = openTable("Titel");
    t->append();
    t->post();
    EXPECT_EQ(t->asString(1), QString());
    EXPECT_EQ(t->asInteger(3), 0);
    EXPECT_EQ(t->asFloat(4), 0.0);
    EXPECT_FALSE(t->asBoolean(5));
    EXPECT_TRUE(t->isNull(7));
    EXPECT_TRUE(t->asBytes(8).isEmpty());
}

// Appends 1, 2 and 3, deletes 3 and packs the table. The highest number left is 2, so a counter
// derived from the remaining rows would hand out 3 again; the expected 4 shows that the count
// itself is kept through the pack.
TEST_F(EngineTest, AutoNumbersAreReadBackAndSurvivePacking)
{
    auto t = openTable("Titel");
    for (int i = 1; i <= 3; ++i) {
        appendTitle(*t, QStringLiteral("t%1").arg(i));
        EXPECT_EQ(t->asInteger(0), i);
    }
    t->last();
    t->remove();
    t->close();
    engine::Database::open(folder)->pack("Titel");
    t = openTable("Titel");
    appendTitle(*t, "t4");
    EXPECT_EQ(t->asInteger(0), 4) << "a deleted number is not given again";
}

// Both rows have the key 1, 1 and differ only in the third field, 10 against 11. That difference
// tells afterwards which of the two rows the cursor stands on.
TEST_F(EngineTest, DuplicatePrimaryKeyIsAKeyViolation)
{
    auto t = openTable("Links");
    appendLink(*t, 1, 1, 10);
    try {
        appendLink(*t, 1, 1, 11);
        FAIL() << "duplicate accepted";
    } catch (const EngineError &error) {
        EXPECT_EQ(error.code(), engine::ErrorCode::KeyViolation);
        EXPECT_EQ(error.message(),
            QStringLiteral("Schlüsselverletzung: Doppelter Schlüssel in Tabelle \"Links.DB\"."));
    }
    // Unlike a value refused by setValue, a post refused for its key ends the append by itself; no
    // cancel() is needed before the cursor can be used again.
    EXPECT_EQ(t->state(), engine::Table::State::Browse) << "the rejected row is not kept for a later post";
    EXPECT_EQ(t->asInteger(2), 10) << "the cursor stands on the row it stood on";
    EXPECT_EQ(t->recordCount(), 1);
}

// The appended texts mix case and umlauts so that plain byte order would fail: it would put "Zug"
// before "arzt" and the umlauts last. Here "Öl" sorts before "oma" because l comes before m, and
// "Apfel" precedes "äpfel" although it was appended later, so ties are not left to the order of
// entry.
TEST_F(EngineTest, CaseInsensitiveIndexOrdersGermanTextAndFindsPrefixes)
{
    auto t = openTable("Titel", true, "IdxText");
    for (const char *text :
        { "Zug", "äpfel", "Apfel", "arzt", "Öl", "oma", "Text", "textil", "Textübung", "texu" })
        appendTitle(*t, QString::fromUtf8(text));
    EXPECT_EQ(column(*t, 1),
        QStringList({ "Apfel", "äpfel", "arzt", "Öl", "oma", "Text", "textil", "Textübung", "texu", "Zug" }));

    // Finds a prefix by a range: the tilde sorts behind the letters that may follow, so "textil"
    // and "Textübung" fall below the upper bound. "texu" lies beyond it, as its fourth letter is
    // already past the t. The record count then covers the range only, 3 instead of 10.
    t->setRange({ QStringLiteral("text") }, { QStringLiteral("text~") });
    EXPECT_EQ(column(*t, 1), QStringList({ "Text", "textil", "Textübung" }));
    EXPECT_EQ(t->recordCount(), 3);
    t->cancelRange();
    EXPECT_EQ(t->recordCount(), 10);

    ASSERT_TRUE(t->findKey({ QStringLiteral("ÖL") }));
    EXPECT_EQ(t->asString(1), QStringLiteral("Öl"));
    t->next();
    EXPECT_EQ(t->asString(1), QStringLiteral("oma")) << "moving on from a found row follows the index";
    EXPECT_FALSE(t->findKey({ QStringLiteral("Birne") }));
    EXPECT_EQ(t->asString(1), QStringLiteral("oma")) << "a failed find leaves the cursor alone";
    // No text starts with B, so the cursor goes to the first row behind that place in the order.
    // "arzt" sorts before B, which makes "Öl" the next one.
    t->findNearest({ QStringLiteral("B") });
    EXPECT_EQ(t->asString(1), QStringLiteral("Öl"));
}

// The rows are appended out of order, and the third field encodes the key (12 is the row 1, 2), so
// a single column shows both the order and the rows selected.
TEST_F(EngineTest, RangesAndFindsOnCompositeKeys)
{
    auto t = openTable("Links");
    appendLink(*t, 2, 1, 20);
    appendLink(*t, 1, 2, 12);
    appendLink(*t, 1, 1, 11);
    appendLink(*t, 3, 1, 30);
    EXPECT_EQ(column(*t, 2), QStringList({ "11", "12", "20", "30" }));

    // Only the first of the two key fields is given. Both bounds then take in the rows starting
    // with 1, whatever their second field holds.
    t->setRange({ 1 }, { 1 });
    EXPECT_EQ(column(*t, 2), QStringList({ "11", "12" }));
    EXPECT_TRUE(t->findKey({ 1, 2 }));
    EXPECT_FALSE(t->findKey({ 2, 1 })) << "finds stay inside the range";
    t->cancelRange();
    EXPECT_TRUE(t->findKey({ 2, 1 }));
    EXPECT_EQ(t->asInteger(2), 20);

    // IdxID orders by the third field: the find for 30 below succeeds although no row has 30 as
    // its first key field. Find values must match the index selected at the moment.
    t->setIndexName("IdxID");
    EXPECT_EQ(t->asInteger(2), 20) << "changing the index keeps the current row";
    EXPECT_TRUE(t->findKey({ 30 }));
}

// Follows one cursor through the rows 1 to 5. Each step starts from where the one before left the
// cursor, so steps cannot be moved or dropped without recalculating the later expectations.
TEST_F(EngineTest, CursorFollowsEditsAppendsAndDeletes)
{
    auto t = openTable("Links");
    EXPECT_TRUE(t->eof() && t->bof()) << "an empty table is at both ends";
    for (int i = 1; i <= 5; ++i)
        appendLink(*t, i, 1, i * 10);
    t->first();
    EXPECT_TRUE(t->bof());
    t->prior();
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->asInteger(0), 1);

    ASSERT_TRUE(t->findKey({ 3, 1 }));
    t->remove();
    EXPECT_EQ(t->asInteger(0), 4) << "after a delete the cursor stands on the next row";
    EXPECT_FALSE(t->eof());

    // Row 3 is gone, and the cursor stands on 4. Changing that key to 9 moves the row to the end,
    // giving the order 1, 2, 5, 9, and so prior() must reach 5 and not 2, the neighbour of the old
    // place.
    t->edit();
    t->setValue(0, 9);
    t->post();
    EXPECT_EQ(t->asInteger(0), 9) << "after a post the cursor stands on the posted row";
    t->prior();
    EXPECT_EQ(t->asInteger(0), 5) << "and moves from its new place in the order";

    // The last row is now 9. With no next row to move to, the cursor falls back to 5 and still
    // reports eof(). The loop below depends on that: it calls no next(), because remove() already
    // moves on, and an extra step would skip rows.
    t->last();
    t->remove();
    EXPECT_TRUE(t->eof()) << "deleting the last row leaves the cursor at the end";
    EXPECT_EQ(t->asInteger(0), 5);

    // A loop that deletes as it goes visits every row.
    for (t->first(); !t->eof();)
        t->remove();
    EXPECT_EQ(t->recordCount(), 0);
    EXPECT_TRUE(t->bof() && t->eof());
}

// next() is called with the edit still open and no post(). Coming back with first() reads the row
// anew, so "neu" can only appear if the move itself saved it.
TEST_F(EngineTest, MovingWhileEditingPostsTheChange)
{
    auto t = openTable("Titel");
    appendTitle(*t, "a");
    appendTitle(*t, "b");
    t->first();
    t->edit();
    t->setValue(1, QStringLiteral("neu"));
    t->next();
    t->first();
    EXPECT_EQ(t->asString(1), QStringLiteral("neu"));
    EXPECT_THROW(t->setValue(1, QStringLiteral("x")), engine::DatabaseError) << "writes need edit mode";
}

// The cursors use different orders over the same two rows: by number "m" comes before "c", by text
// "c" before "m". Each must see rows appended or removed through the other once it moves.
TEST_F(EngineTest, TwoCursorsOverOneTableSeeEachOthersChanges)
{
    auto a = openTable("Titel");
    auto b = openTable("Titel", true, "IdxText");
    appendTitle(*a, "m");
    appendTitle(*b, "c");
    b->first();
    EXPECT_EQ(b->asString(1), QStringLiteral("c"));
    a->first();
    EXPECT_EQ(a->asString(1), QStringLiteral("m"));
    a->next();
    EXPECT_EQ(a->asString(1), QStringLiteral("c"));
    a->remove();
    b->first();
    EXPECT_EQ(b->recordCount(), 1);
    EXPECT_EQ(b->asString(1), QStringLiteral("m"));
}

// Closed table objects leave their statements to the next ones over the
// same database: none may be handed to two cursors at once, and none may
// outlive the table it was made for.
TEST_F(EngineTest, StatementsOfClosedTablesServeLaterOnesAlone)
{
    const auto database = engine::Database::open(folder);
    {
        // The block closes this table, so the two cursors opened next find statements left behind.
        // Moving one to "c" while the other stays on "a" would fail if both were given the same
        // statement.
        auto writer = openTable("Titel");
        for (const char *text : { "a", "b", "c" })
            appendTitle(*writer, QString::fromLatin1(text));
    }
    auto first = openTable("Titel");
    auto second = openTable("Titel");
    first->next();
    first->next();
    EXPECT_EQ(first->asString(1), QStringLiteral("c"));
    EXPECT_EQ(second->asString(1), QStringLiteral("a")) << "each cursor reads a statement of its own";
    second->next();
    EXPECT_EQ(second->asString(1), QStringLiteral("b"));
    // Both cursors are gone before the table is dropped. The table made next has the same name and
    // fields, so a statement wrongly kept from the old one would not be noticed by its text; it
    // has to show in the rows.
    first.reset();
    second.reset();

    database->dropTable(QStringLiteral("Titel"));
    database->createTable(titlesDef());
    auto remade = openTable("Titel");
    EXPECT_TRUE(remade->eof()) << "the new table is empty";
    appendTitle(*remade, QStringLiteral("neu"));
    remade->first();
    EXPECT_EQ(remade->asString(1), QStringLiteral("neu"));
    EXPECT_EQ(remade->recordCount(), 1);
    remade.reset();

    auto links = openTable("Links");
    appendLink(*links, 1, 0, 1);
    // Runs an insert and a delete before closing, so statements that write are among those left
    // behind when the pack starts.
    links->remove();
    links.reset();
    EXPECT_NO_THROW(database->pack(QStringLiteral("Links"))) << "kept statements never hold a pack up";
    EXPECT_EQ(openTable("Links")->recordCount(), 0);
}

// Scans a table that grows while it is read, through two cursors over the same database. The added
// keys lie behind the scan position, so a cursor working from a fixed snapshot would miss them,
// and one that lost its place after a write would repeat or skip rows.
TEST_F(EngineTest, LongScanContinuesAfterWritesThroughAnotherCursor)
{
    auto reader = openTable("Links");
    auto writer = openTable("Links");
    {
        // The transaction is opened on the reader's database but covers the writer's appends.
        // Leaving the block without commit() would undo all 200 rows.
        engine::Transaction bulk(*reader->database());
        for (int i = 0; i < 200; ++i)
            appendLink(*writer, i, 0, i);
        bulk.commit();
    }
    QList<qint64> seen;
    for (reader->first(); !reader->eof(); reader->next()) {
        seen << reader->asInteger(0);
        // Adds a row after 50, 100, 150 and 200 rows read, with the keys 1050, 1100, 1150 and
        // 1200. The last is added while the cursor stands on 199, the final row so far, so next()
        // must look for new rows before it reports the end.
        if (seen.size() % 50 == 0 && seen.size() <= 200)
            appendLink(*writer, 1000 + static_cast<int>(seen.size()), 0, 0);
    }
    QList<qint64> expected;
    for (int i = 0; i < 200; ++i)
        expected << i;
    expected << 1050 << 1100 << 1150 << 1200;
    EXPECT_EQ(seen, expected) << "rows added behind the scan are met, none is read twice";
}

// Builds the table object by hand because it has to be used before it is opened. It also shows
// that a table name with the .DB ending opens.
TEST_F(EngineTest, ClosedTableRefusesAccess)
{
    engine::Table t;
    t.setDatabaseName(folder);
    t.setTableName("Titel.DB");
    EXPECT_THROW(t.first(), engine::DatabaseError);
    t.open();
    EXPECT_TRUE(t.active());
    t.close();
    EXPECT_THROW(t.asString(0), engine::DatabaseError);
}

TEST_F(EngineTest, OpenFailuresCarryTheirCodes)
{
    // Opens by hand to get at the error code. An unexpected success is reported without ending the
    // test, so the remaining calls still run, and a failed open must leave the table inactive.
    auto expectCode = [&](const QString &table, const QString &index, int code) {
        engine::Table t;
        t.setDatabaseName(folder);
        t.setTableName(table);
        t.setIndexName(index);
        try {
            t.open();
            ADD_FAILURE() << table.toStdString() << " opened";
        } catch (const EngineError &error) {
            EXPECT_EQ(error.code(), code) << error.message().toStdString();
        }
        EXPECT_FALSE(t.active());
    };
    expectCode("Fehlt", QString(), engine::ErrorCode::TableMissing);
    expectCode("Titel", "IdxGibtEsNicht", engine::ErrorCode::IndexMissing);
    // An index that once existed and was dropped must give the same code as one that never did.
    engine::Database::open(folder)->dropIndex("Titel", "IdxText");
    expectCode("Titel", "IdxText", engine::ErrorCode::IndexMissing);
}

// Two kinds of wrong file stand where the catalogue is expected: one that is no database at all
// and one that is a database with other content. tableMayExist() answers without raising; only
// open() reports the damage.
TEST_F(EngineTest, ForeignOrDamagedFileIsReportedAsDamaged)
{
    const QString other = temp.path() + QStringLiteral("/Other");
    QDir().mkpath(other);
    {
        QFile file(engine::Database::catalogueFile(other));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    EXPECT_TRUE(engine::Database::tableMayExist(other, "Titel")) << "an unreadable file may hold the table";
    try {
        engine::Database::open(other);
        FAIL();
    } catch (const EngineError &error) {
        EXPECT_EQ(error.code(), engine::ErrorCode::Damaged);
    }
    // A valid SQLite file that is not a catalogue is foreign as well.
    QFile::remove(engine::Database::catalogueFile(other));
    {
        // The block closes the connection before the engine opens the same file, so the refusal
        // comes from the content and not from a file still in use.
        engine::sqlite::Connection c(engine::Database::catalogueFile(other), false, true);
        c.exec("CREATE TABLE x (a)");
    }
    EXPECT_THROW(engine::Database::open(other), EngineError);
}

// The permission is taken before the table is opened. Opening still succeeds, and append() is
// refused at once, without waiting for post().
TEST_F(EngineTest, ReadOnlyCatalogueRefusesWrites)
{
    QFile::setPermissions(engine::Database::catalogueFile(folder), QFile::ReadOwner);
    auto t = openTable("Titel");
    EXPECT_FALSE(t->canModify());
    EXPECT_THROW(t->append(), EngineError);
}

// Write permission taken while the catalogue is open, from its file or its
// folder: the next write of every kind is refused before anything is
// written, for root too, and once the permission is back writes go through.
// Inside a transaction the verdict is kept for its later writes, but each
// transaction's first write judges again, a nested one's (a model operation
// inside an import) too.
TEST_F(EngineTest, PermissionTakenWhileOpenRefusesTheNextWrite)
{
    const QString file = engine::Database::catalogueFile(folder);
    using Step = std::function<void(engine::Table &, engine::Database &)>;
    // One kind of write to be refused. A case must leave the table usable for the next ones, as
    // all of them share one cursor and one database and run twice, once for each path.
    struct Case
    {
        const char *name;
        Step write;
        // Run while the catalogue may still be written.
        Step prepare = {};
    };
    // Lives outside the cases because it has to stay open from the prepare step of the nested case
    // until after the refused write, across two separate calls.
    std::optional<engine::Transaction> outer;
    // Differs from the stored definition only in the size of the text field, 20 instead of 10, so
    // widening has real work to do and cannot pass by finding nothing to change.
    const auto widerTitles = [] {
        engine::TableDef wider = titlesDef();
        wider.fields[1].size = 20;
        return wider;
    };
    const Case cases[] = {
        { "append", [](engine::Table &t, engine::Database &) { appendTitle(t, QStringLiteral("neu"), 9); } },
        { "edit",
            [](engine::Table &t, engine::Database &) {
                // No value is set and nothing is posted: edit() itself must already be refused.
                t.first();
                t.edit();
            } },
        { "delete",
            [](engine::Table &t, engine::Database &) {
                t.first();
                t.remove();
            } },
        { "drop index", [](engine::Table &, engine::Database &db) { db.dropIndex("Titel", QString()); } },
        { "pack", [](engine::Table &, engine::Database &db) { db.pack("Titel"); } },
        { "drop table", [](engine::Table &, engine::Database &db) { db.dropTable("Links"); } },
        { "set table password",
            [](engine::Table &, engine::Database &db) {
                db.setTablePassword("Titel", QStringLiteral("Geheim!Wort42"));
            } },
        // A missing index, so that rebuilding has something to write.
        { "rebuild indexes", [](engine::Table &, engine::Database &db) { db.rebuildIndexes("Titel"); },
            [](engine::Table &, engine::Database &db) { db.dropIndex("Titel", "IdxText"); } },
        { "rebuild index",
            [](engine::Table &, engine::Database &db) { db.rebuildIndex("Titel", QString()); } },
        { "create table",
            [](engine::Table &, engine::Database &db) {
                // A new name, since creating a table that exists is refused for that reason and
                // would hide the permission check.
                engine::TableDef other = linksDef();
                other.name = QStringLiteral("Neu");
                db.createTable(other);
            } },
        { "widen alpha fields",
            [&](engine::Table &, engine::Database &db) { db.widenAlphaFields(widerTitles()); } },
        // A transaction that wrote while the catalogue was writable leaves
        // no verdict behind for the next one.
        { "first write of a transaction",
            [](engine::Table &t, engine::Database &db) {
                engine::Transaction transaction(db);
                appendTitle(t, QStringLiteral("neu"), 9);
                transaction.commit();
            },
            [](engine::Table &t, engine::Database &db) {
                // This row is committed and stays. The case runs once for the file and once for
                // the folder, which accounts for the two "davor" rows expected at the end.
                engine::Transaction transaction(db);
                appendTitle(t, QStringLiteral("davor"), 8);
                transaction.commit();
            } },
        { "first write of a nested transaction",
            [](engine::Table &t, engine::Database &db) {
                engine::Transaction transaction(db);
                appendTitle(t, QStringLiteral("neu"), 9);
                transaction.commit();
            },
            [&](engine::Table &t, engine::Database &db) {
                // Leaves the transaction open, so the case's own transaction becomes a nested one.
                // This "davor" is rolled back by the reset further down and never shows in the
                // final rows.
                outer.emplace(db);
                appendTitle(t, QStringLiteral("davor"), 8);
            } },
    };
    auto t = openTable("Titel");
    appendTitle(*t, QStringLiteral("alt"), 1);
    const auto db = t->database();
    for (const QString &path : { file, folder }) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " " << path.toStdString());
            if (c.prepare)
                c.prepare(*t, *db);
            // Read after the prepare step, so its changes belong to the starting state and only
            // the refused write can make the bytes differ.
            QFile bytes(file);
            ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
            const QByteArray before = bytes.readAll();
            bytes.close();
            const QFile::Permissions writable = QFile::permissions(path);
            // The same call serves file and folder. The folder needs the execute right, because
            // without it the files inside could not be reached at all and the error would no
            // longer be about writing.
            ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
            EXPECT_FALSE(t->canModify());
            try {
                c.write(*t, *db);
                ADD_FAILURE() << "a read-only catalogue was written";
            } catch (const EngineError &error) {
                EXPECT_EQ(error.code(), engine::ErrorCode::ReadOnly);
                // Said in German, umlauts as written.
                static const QRegularExpression said(
                    QStringLiteral("kann nicht (geändert|gelöscht|angelegt|angepasst|gepackt) werden: "));
                EXPECT_TRUE(said.match(error.message()).hasMatch()) << error.message().toStdString();
            }
            // The permission comes back before the outer transaction is undone, so the rollback
            // runs on a writable catalogue. It also has to be back before the next round, whose
            // prepare step may write.
            ASSERT_TRUE(QFile::setPermissions(path, writable));
            outer.reset();
            ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
            EXPECT_EQ(bytes.readAll(), before);
            bytes.close();
            EXPECT_TRUE(t->canModify());
        }
    }
    // The comparisons above cover the file's bytes; these lines ask the still open database, which
    // must not have taken over the password, the new table or the wider field from the refused
    // calls either.
    EXPECT_FALSE(db->isProtected("Titel"));
    EXPECT_FALSE(db->hasTable("Neu"));
    EXPECT_EQ(db->tableDef("Titel")->fields[1].size, 10);
    appendTitle(*t, QStringLiteral("wieder"), 2);
    EXPECT_EQ(column(*t, 1), QStringList({ "alt", "davor", "davor", "wieder" }));
}

// Looks the table up as "titel" although it is stored as "Titel", so names are matched without
// regard to case. The definition is copied, so the comparison does not depend on the catalogue's
// own object.
TEST_F(EngineTest, DefinitionsSurviveReopening)
{
    auto db = engine::Database::open(folder);
    const engine::TableDef stored = *db->tableDef("titel");
    EXPECT_EQ(stored, titlesDef());
    EXPECT_EQ(db->tableNames(), QStringList({ "Links", "Titel" }));
    db->dropTable("Links");
    EXPECT_FALSE(db->hasTable("Links"));
    EXPECT_THROW(db->createTable(titlesDef()), EngineError);
}

// An empty index name stands for the primary index. pack() is not told that it is missing; it has
// to restore it from the table definition.
TEST_F(EngineTest, PackRebuildsAMissingPrimaryIndex)
{
    auto db = engine::Database::open(folder);
    db->dropIndex("Titel", QString());
    EXPECT_FALSE(engine::Database::primaryIndexMayExist(folder, "Titel"));
    db->pack("Titel");
    EXPECT_TRUE(db->hasIndex("Titel", QString()));
}

// The password is set by packing the table with it. From then on, opening depends on the passwords
// the session holds, since the table object itself is given none.
TEST_F(EngineTest, ProtectedTableOpensOnlyWithItsPassword)
{
    const QString password = QStringLiteral("Geheim!Wort42");
    engine::Database::open(folder)->pack("Titel", password);
    {
        // Opened by hand to check the code: a missing password must be told apart from a missing
        // or damaged table.
        auto t = std::make_unique<engine::Table>();
        t->setDatabaseName(folder);
        t->setTableName("Titel");
        try {
            t->open();
            FAIL() << "opened without password";
        } catch (const EngineError &error) {
            EXPECT_EQ(error.code(), engine::ErrorCode::NotSufficientRights);
        }
    }
    // The wrong password stays in the session when the right one is added. The open that follows
    // therefore also shows that one password that does not fit does not spoil another that does.
    engine::Session::instance().addPassword(QStringLiteral("falsch"));
    EXPECT_THROW(openTable("Titel"), EngineError);
    engine::Session::instance().addPassword(password);
    auto t = openTable("Titel");
    appendTitle(*t, "geschützt");
    t->close();
    engine::Session::instance().removeAllPasswords();
    EXPECT_NO_THROW(openTable("Links")) << "unprotected tables need no password";

    QFile file(engine::Database::catalogueFile(folder));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the whole catalogue file for the password as UTF-8, as its hex digits and as the
    // UTF-16 that Qt uses in memory, so storing it in one of these plain forms would be noticed.
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    EXPECT_FALSE(bytes.contains(password.toUtf8().toHex()));
    // The size is doubled because the string counts 16-bit units while the byte array counts
    // bytes; without that only the first half would be searched for.
    QByteArray utf16(reinterpret_cast<const char *>(password.utf16()), password.size() * 2);
    EXPECT_FALSE(bytes.contains(utf16));
}

// Two tables get the same password and a third a different one. The salts are then read straight
// from the catalogue's own table, past the engine, since what matters here is what was stored.
TEST_F(EngineTest, TablesProtectedWithOnePasswordShareOneSaltedHash)
{
    // One slow hash opens them all; a second password gets its own salt.
    {
        auto db = engine::Database::open(folder);
        db->setTablePassword("Titel", QStringLiteral("Geheim!Wort42"));
        db->setTablePassword("Links", QStringLiteral("Geheim!Wort42"));
        auto other = engine::TableDef(linksDef());
        other.name = QStringLiteral("Andere");
        db->createTable(other);
        db->setTablePassword("Andere", QStringLiteral("anderes"));
    }
    QMap<QString, QByteArray> salts;
    {
        engine::sqlite::Connection c(engine::Database::catalogueFile(folder), false, true);
        engine::sqlite::Statement rows(c, QStringLiteral("SELECT name, salt FROM tvx_tables"));
        while (rows.step()) {
            // Name and salt are copied with their sizes, because a salt is raw bytes and may
            // contain zeros that would cut a C string short.
            const auto name = rows.columnBytes(0);
            const auto salt = rows.columnBytes(1);
            salts.insert(QString::fromUtf8(name.data(), qsizetype(name.size())),
                QByteArray(salt.data(), qsizetype(salt.size())));
        }
    }
    // Must come first and be fatal: the map returns an empty array for a name it does not hold,
    // and two empty salts would pass the equality check below.
    ASSERT_EQ(salts.value("Titel").size(), 16);
    EXPECT_EQ(salts.value("Titel"), salts.value("Links"));
    EXPECT_NE(salts.value("Titel"), salts.value("Andere"));
}

// The first open succeeds and may leave a remembered match behind. Taking the password out of the
// session must make the next open fail in spite of it, a wrong password must not revive it, and
// adding the right one again must.
TEST_F(EngineTest, AMatchOutlivesItsPasswordOnlyUntilItIsNeededAgain)
{
    const QString password = QStringLiteral("Geheim!Wort42");
    engine::Database::open(folder)->setTablePassword("Titel", password);
    auto &session = engine::Session::instance();
    session.addPassword(password);
    EXPECT_NO_THROW(openTable("Titel"));
    session.removePassword(password);
    EXPECT_THROW(openTable("Titel"), EngineError) << "a remembered match must not stand in for the password";
    session.addPassword(QStringLiteral("falsch"));
    EXPECT_THROW(openTable("Titel"), EngineError);
    session.addPassword(password);
    EXPECT_NO_THROW(openTable("Titel"));
    session.removeAllPasswords();
}

// The exception leaves the block before any commit(), so the transaction's destructor has to undo
// the work: two appends in different tables and an edit of a row that existed before.
TEST_F(EngineTest, TransactionRollsBackEveryTable)
{
    auto titles = openTable("Titel");
    auto links = openTable("Links");
    appendTitle(*titles, "alt");
    try {
        engine::Transaction transaction(*titles->database());
        appendTitle(*titles, "neu");
        appendLink(*links, 1, 1, 1);
        titles->first();
        titles->edit();
        titles->setValue(1, QStringLiteral("geändert"));
        titles->post();
        throw std::runtime_error("injected failure");
    } catch (const std::runtime_error &) { }
    EXPECT_EQ(column(*titles, 1), QStringList({ "alt" }));
    EXPECT_EQ(links->recordCount(), 0);
    appendTitle(*titles, "danach");
    // "alt" had number 1 and the lost "neu" number 2, so "danach" gets 2 again. This differs from
    // a deleted row, whose number stays used, because here the counter is rolled back as well.
    EXPECT_EQ(titles->asInteger(0), 2) << "numbers given inside the failed transaction are free again";
}

// The cursor keeps its prepared statements while its order stays; writes
// keep theirs across index changes. Seeks and finds must still follow the
// order the cursor has at the moment, and writes land where they should.
TEST_F(EngineTest, WritesAndSeeksFollowIndexChangesBetweenPosts)
{
    // The numbers are c 1, a 2 and b 3. Later edits turn b into d and a into e while the index is
    // switched between them, so the final lists show whether each write reached the row it was
    // meant for.
    auto t = openTable("Titel");
    appendTitle(*t, "c");
    appendTitle(*t, "a");
    t->setIndexName("IdxText");
    appendTitle(*t, "b");
    EXPECT_EQ(column(*t, 1), QStringList({ "a", "b", "c" }));
    ASSERT_TRUE(t->findKey({ QStringLiteral("B") })) << "the text index ignores case";
    t->edit();
    t->setValue(1, QStringLiteral("d"));
    t->post();

    t->setIndexName(QString());
    EXPECT_EQ(column(*t, 1), QStringList({ "c", "a", "d" }));
    t->setIndexName(QString());
    // The key is a number again, although the previous find used a text. A seek statement left
    // over from the text index would find nothing here.
    ASSERT_TRUE(t->findKey({ 2 })) << "selecting the same index again keeps finding by number";
    EXPECT_EQ(t->asString(1), QStringLiteral("a"));
    t->edit();
    t->setValue(1, QStringLiteral("e"));
    t->post();
    t->append();
    // Sets the number by hand, which skips 4 to 9. The next automatic number must follow the
    // highest one used, so "g" gets 11.
    t->setValue(0, 10);
    t->setValue(1, QStringLiteral("f"));
    t->post();
    EXPECT_EQ(t->asInteger(0), 10) << "an insert that sets the auto field has a shape of its own";
    appendTitle(*t, "g");
    EXPECT_EQ(t->asInteger(0), 11);

    t->setIndexName("IdxText");
    EXPECT_EQ(column(*t, 1), QStringList({ "c", "d", "e", "f", "g" }));
    t->setIndexName(QString());
    EXPECT_EQ(column(*t, 0), QStringList({ "1", "2", "3", "10", "11" }));
}

// The serial lets code that caches field positions notice that a table was closed and opened again
// in between. Zero is reserved for closed tables, so it can never match an open one.
TEST_F(EngineTest, EveryOpenHasASerialOfItsOwn)
{
    auto a = openTable("Titel");
    auto b = openTable("Titel");
    EXPECT_NE(a->openSerial(), 0u);
    EXPECT_NE(a->openSerial(), b->openSerial());
    const auto first = a->openSerial();
    a->close();
    EXPECT_EQ(a->openSerial(), 0u) << "a closed table has none";
    a->open();
    EXPECT_NE(a->openSerial(), first) << "field positions resolved before must be resolved again";
}

} // namespace
