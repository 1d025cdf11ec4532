// The bulk path of an import: rows written several to a statement are the
// rows the table object's append and post write, numbered one after the
// other in the order they were queued, and a refused row anywhere writes
// none of the rows flushed with it.
#include "EngineFixture.h"

#include "BulkInsert.h"
#include "Sqlite.h"

#include <QDateTime>

using namespace enginetest;
using engine::EngineError;

namespace {

class BulkInsertTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        titles = openTable("Titel");
    }

    // The i-th test row: every kind of field, some left unset.
    template<class Row> static void fill(Row &row, int i)
    {
        row.setValue(1, QStringLiteral("T%1").arg(i));
        row.setValue(2, i % 7 - 3);
        if (i % 3 != 0)
            row.setValue(3, 100000 + i);
        row.setValue(4, i / 4.0);
        row.setValue(5, i % 2 == 0);
        if (i % 5 == 0)
            row.setValue(7, QString(i, QLatin1Char('n')));
    }

    // Every row as the file holds it, read through a cursor of its own.
    QStringList stored()
    {
        auto other = openTable("Titel", false);
        QStringList rows;
        for (other->first(); !other->eof(); other->next()) {
            QStringList cells;
            for (int field = 0; field < 8; ++field)
                cells << (other->isNull(field) ? QStringLiteral("<null>") : other->asString(field));
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    void refuseFrom(int rows)
    {
        titles->database()->connection().exec(
            QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.\"Titel\" WHEN (SELECT "
                           "count(*) FROM main.\"Titel\") >= %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(rows));
    }
    void stopRefusing() { titles->database()->connection().exec("DROP TRIGGER IF EXISTS temp.refuse"); }

    std::unique_ptr<engine::Table> titles;
};

} // namespace

// One row, a statement's worth, one more and several statements' worth.
TEST_F(BulkInsertTest, QueuedRowsAreTheRowsAPostWrites)
{
    for (const int count : { 1, 16, 17, 40 }) {
        SCOPED_TRACE(count);
        titles->database()->connection().exec("DELETE FROM \"Titel\"");
        for (int i = 0; i < count; ++i) {
            titles->append();
            fill(*titles, i);
            titles->post();
        }
        const QStringList posted = stored();
        const std::int64_t highest = titles->asInteger(0);
        titles->database()->connection().exec("DELETE FROM \"Titel\"");

        std::vector<std::int64_t> identities;
        {
            engine::BulkInsert bulk(*titles);
            for (int i = 0; i < count; ++i) {
                fill(bulk, i);
                bulk.queue();
            }
            identities = bulk.flush();
        }
        ASSERT_EQ(identities.size(), std::size_t(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(identities[std::size_t(i)], highest + 1 + i);
        // The numbers aside, the same rows.
        QStringList bulkRows = stored();
        ASSERT_EQ(bulkRows.size(), posted.size());
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(bulkRows[i].section(QLatin1Char('|'), 0, 0).toLongLong(), identities[std::size_t(i)]);
            EXPECT_EQ(bulkRows[i].section(QLatin1Char('|'), 1), posted[i].section(QLatin1Char('|'), 1));
        }
    }
}

// The refused row first, in the first statement, in a later statement:
// nothing of the flush is written, the queue is empty, and the next flush
// writes its own rows only.
TEST_F(BulkInsertTest, ARefusedRowWritesNoneOfItsFlush)
{
    for (const int refusedAt : { 0, 5, 20, 39 }) {
        SCOPED_TRACE(refusedAt);
        titles->database()->connection().exec("DELETE FROM \"Titel\"");
        engine::BulkInsert bulk(*titles);
        for (int i = 0; i < 40; ++i) {
            fill(bulk, i);
            bulk.queue();
        }
        refuseFrom(refusedAt);
        try {
            bulk.flush();
            ADD_FAILURE() << "the refused flush reported success";
        } catch (const EngineError &error) {
            EXPECT_FALSE(error.message().contains(QLatin1String("refused"))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String("Titel"))) << error.message().toStdString();
        }
        EXPECT_TRUE(stored().isEmpty());
        stopRefusing();

        fill(bulk, 99);
        bulk.queue();
        EXPECT_EQ(bulk.flush().size(), 1u);
        const QStringList rows = stored();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].section(QLatin1Char('|'), 1, 1), QStringLiteral("T99"));
    }
}

// A value the field cannot take is refused when it is set, as setValue
// refuses it, and what was queued before stays queued until discarded.
TEST_F(BulkInsertTest, RefusedValuesAndDiscardedRowsReachNothing)
{
    engine::BulkInsert bulk(*titles);
    fill(bulk, 1);
    bulk.queue();
    EXPECT_THROW(bulk.setValue(1, QStringLiteral("elf Zeichen")), EngineError);
    EXPECT_THROW(bulk.setValue(2, 40000), EngineError);
    bulk.discard();
    fill(bulk, 2);
    // insert writes its own row, never one queued and not flushed.
    bulk.queue();
    fill(bulk, 3);
    bulk.insert();
    EXPECT_TRUE(bulk.flush().empty());
    const QStringList rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 1, 1), QStringLiteral("T3"));
}

// Numbers past the auto field's range refuse the rows that would take
// them, all of a flush, whether it needs one statement or several.
TEST_F(BulkInsertTest, AnExhaustedCounterWritesNoneOfItsFlush)
{
    for (const int count : { 3, 20 }) {
        SCOPED_TRACE(count);
        auto &connection = titles->database()->connection();
        connection.exec("DELETE FROM \"Titel\"");
        connection.exec("DELETE FROM sqlite_sequence WHERE name = 'Titel'");
        engine::BulkInsert bulk(*titles);
        fill(bulk, 0);
        bulk.insert();
        connection.exec("DELETE FROM \"Titel\"");
        // Two numbers left: the third row has none.
        connection.exec("UPDATE sqlite_sequence SET seq = 2147483645 WHERE name = 'Titel'");
        for (int i = 0; i < count; ++i) {
            fill(bulk, i);
            bulk.queue();
        }
        try {
            bulk.flush();
            ADD_FAILURE() << "the flush past the counter's end reported success";
        } catch (const EngineError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("erschöpft")))
                << error.message().toStdString();
        }
        EXPECT_TRUE(stored().isEmpty());
    }
}
