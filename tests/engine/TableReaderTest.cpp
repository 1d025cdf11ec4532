/*
 * Holds engine::TableReader against the table object: rows are written through tables, read back
 * both ways, turned into strings of one shape and compared. The reader runs forward by next()
 * until it returns false, fetching in batches whose size the tests vary so that batch ends fall in
 * different places. Further tests split a table by key ranges, provoke refusals in the
 * constructor, write from one thread while another reads, and overwrite part of a page on the
 * disk. Tables are filled inside blocks of their own, so that the writing table object is gone
 * before the rows are read back.
 */
#include "TableReader.h"
#include "EngineFixture.h"
#include "Sqlite.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace enginetest {
namespace {

// Every field of the rows as the table object gives them, in its order.
QStringList CursorRows(engine::Table &t)
{
    QStringList rows;
    // Leaves the cursor at the end. Reading a field as integer, float and string makes a
    // difference in conversion show up as well as one in the value.
    for (t.first(); !t.eof(); t.next()) {
        QString row;
        for (int f = 0; f < t.fieldCount(); ++f)
            row += QStringLiteral("%1/%2/%3|").arg(t.asInteger(f)).arg(t.asFloat(f)).arg(t.asString(f));
        rows << row;
    }
    return rows;
}

// Uses the reader up: it starts wherever the reader stands and runs to the end. Fields are
// numbered by their place in the list the reader was given, and the row format must stay the same
// as in CursorRows, or the comparisons fail for no real reason.
QStringList ReaderRows(engine::TableReader &reader, int fieldCount)
{
    QStringList rows;
    while (reader.next()) {
        QString row;
        for (int f = 0; f < fieldCount; ++f)
            row += QStringLiteral("%1/%2/%3|")
                       .arg(reader.asInteger(f))
                       .arg(reader.asFloat(f))
                       .arg(reader.asString(f));
        rows << row;
    }
    return rows;
}

QStringList FieldNames(const engine::TableDef &def)
{
    QStringList names;
    for (const engine::FieldDef &field : def.fields) {
        // Leaving a field out moves later ones down a place, so reader and table numbers agree
        // only as long as the picture column comes after the others.
        if (field.type != FieldType::Graphic)
            names << field.name;
    }
    return names;
}

TEST_F(EngineTest, TableReaderGivesTheCursorsRowsAndValuesAcrossBatches)
{
    {
        auto titles = openTable(QStringLiteral("Titel"));
        const QStringList texts { "Zebra", "äpfel", "Apfel", "", "Birne", "apfel", "Öl", "zz", "Mitte", "x" };
        for (int i = 0; i < texts.size(); ++i) {
            titles->append();
            titles->setValue(1, texts[i]);
            // Gives -3 to 6, so negative numbers and zero are covered.
            titles->setValue(2, i - 3);
            // Rows 0, 3, 6 and 9 leave the field unset, which the reader has to render just as the
            // cursor does.
            if (i % 3 != 0)
                titles->setValue(3, i * 100000);
            titles->setValue(4, i * 1.25);
            titles->setValue(5, i % 2 == 0);
            titles->setValue(6, engine::Table::toDays(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))));
            if (i % 2)
                titles->setValue(7, QStringLiteral("Notiz %1\nzweite Zeile").arg(i));
            titles->post();
        }
        // Keys out of the order they were written in, over two fields.
        auto links = openTable(QStringLiteral("Links"));
        for (const auto &[recording, position] : { std::pair { 5, 2 }, { 1, 9 }, { 5, 1 }, { 3, 0 }, { 1, 1 },
                 { 9, 4 }, { 2, 2 }, { 5, 0 }, { 4, 4 } })
            appendLink(*links, recording, position, recording * 10 + position);
    }
    auto db = engine::Database::open(folder);
    // Ten titles and nine links: a batch of 3 divides the links evenly, so the end must be found
    // after a full batch; 4 leaves a short last one (4+4+1); 1000 takes everything at once.
    for (const int batch : { 1, 3, 4, 1000 }) {
        SCOPED_TRACE(batch);
        for (const QString &name : { QStringLiteral("Titel"), QStringLiteral("Links") }) {
            auto table = openTable(name, false);
            QStringList expected = CursorRows(*table);
            const QStringList fields = FieldNames(table->definition());
            // The cursor's rows without the picture column, which the reader is not asked for.
            if (name == QStringLiteral("Titel")) {
                // section() drops the bar after the last part it keeps, so one is put back:
                // "a|b|c|" cut to two fields gives "a|b" and then "a|b|".
                for (QString &row : expected)
                    row = row.section(QLatin1Char('|'), 0, int(fields.size()) - 1) + QLatin1Char('|');
            }
            engine::TableReader reader(*db, name, fields, batch);
            EXPECT_EQ(ReaderRows(reader, int(fields.size())), expected) << name.toStdString();
            // Asking again after the end must neither start over nor throw.
            EXPECT_FALSE(reader.next());
        }
    }
    // An empty table ends at once.
    {
        auto links = openTable(QStringLiteral("Links"));
        while (!links->isEmpty()) {
            links->first();
            links->remove();
        }
    }
    engine::TableReader empty(*db, QStringLiteral("Links"), { QStringLiteral("ID") }, 2);
    EXPECT_FALSE(empty.next());
}

// Readers that share a table by ranges of its first key field give every
// row once, in order, across batches: a batch must never end a range early
// nor run into the next one.
TEST_F(EngineTest, TableReadersOverKeyRangesTogetherGiveEveryRowOnce)
{
    auto db = engine::Database::open(folder);
    // No rows are told as a low bound above the high one, an empty range.
    EXPECT_EQ(engine::TableReader::keyBounds(*db, QStringLiteral("Links")),
        (std::pair<std::int64_t, std::int64_t> { 0, -1 }));
    {
        auto links = openTable(QStringLiteral("Links"));
        for (const auto &[recording, position] : { std::pair { 5, 2 }, { 1, 9 }, { 5, 1 }, { 3, 0 }, { 1, 1 },
                 { 9, 4 }, { 2, 2 }, { 5, 0 }, { 4, 4 }, { 5, 7 } })
            appendLink(*links, recording, position, recording * 10 + position);
    }
    EXPECT_EQ(engine::TableReader::keyBounds(*db, QStringLiteral("Links")),
        (std::pair<std::int64_t, std::int64_t> { 1, 9 }));
    auto table = openTable(QStringLiteral("Links"), false);
    const QStringList expected = CursorRows(*table);
    const QStringList fields = FieldNames(table->definition());
    // Both ends of a range are inclusive. The ranges ascend without gap or overlap, so joining
    // their rows must give the cursor's order.
    const QList<QList<std::pair<int, int>>> splits
        = { { { 1, 9 } }, { { 1, 4 }, { 5, 9 } }, { { 1, 3 }, { 4, 4 }, { 5, 5 }, { 6, 9 } } };
    // Key 5 has four rows. With a batch of 3 the range 5 to 5 is read as 3+1, so the second batch
    // must resume within the same first key; with 2 a batch ends exactly where the range does.
    for (const int batch : { 1, 2, 3, 1000 }) {
        for (const auto &split : splits) {
            SCOPED_TRACE(testing::Message() << "batch " << batch << ", " << split.size() << " ranges");
            QStringList rows;
            for (const auto &[low, high] : split) {
                engine::TableReader reader(*db, QStringLiteral("Links"), fields, batch);
                reader.setKeyRange(low, high);
                reader.setCacheKiB(64);
                rows << ReaderRows(reader, int(fields.size()));
            }
            EXPECT_EQ(rows, expected);
        }
    }
}

TEST_F(EngineTest, TableReaderRefusesWhatATableObjectRefuses)
{
    auto db = engine::Database::open(folder);
    // No row is read here: the constructor itself must refuse. 0 stands for success.
    const auto codeOf = [&](const QString &table, const QStringList &fields) {
        try {
            engine::TableReader reader(*db, table, fields);
            return 0;
        } catch (const engine::EngineError &error) {
            return error.code();
        }
    };
    EXPECT_EQ(codeOf(QStringLiteral("Fehlt"), { QStringLiteral("ID") }), engine::ErrorCode::TableMissing);
    EXPECT_EQ(codeOf(QStringLiteral("Links"), { QStringLiteral("Fehlt") }), engine::ErrorCode::General);
    db->setTablePassword(QStringLiteral("Links"), QStringLiteral("geheim"));
    EXPECT_EQ(
        codeOf(QStringLiteral("Links"), { QStringLiteral("ID") }), engine::ErrorCode::NotSufficientRights);
    engine::Session::instance().addPassword(QStringLiteral("geheim"));
    EXPECT_EQ(codeOf(QStringLiteral("Links"), { QStringLiteral("ID") }), 0);
    // The session is shared by the whole process, so a password left in it would open the table
    // for later tests too.
    engine::Session::instance().removeAllPasswords();
}

// The reader holds the file's read lock for one batch at a time: writes on
// the database's connection meanwhile wait for a batch at most, never fail.
TEST_F(EngineTest, TableReaderOnAnotherThreadLetsTheDatabaseWrite)
{
    {
        auto links = openTable(QStringLiteral("Links"));
        engine::Transaction bulk(*links->database());
        for (int i = 0; i < 20000; ++i)
            appendLink(*links, i, 0, i);
        bulk.commit();
    }
    auto db = engine::Database::open(folder);
    auto titles = openTable(QStringLiteral("Titel"));
    engine::TableReader reader(*db, QStringLiteral("Links"), { QStringLiteral("AufnNr") }, 64);
    std::atomic<int> rows = 0;
    std::atomic<bool> started = false;
    std::atomic<bool> failed = false;
    std::thread worker([&] {
        try {
            // A slow reader: read whole, it would hold the lock far longer
            // than a write waits.
            while (reader.next()) {
                started = true;
                // 2000 pauses of a millisecond stretch the reading to at least two seconds, while
                // the 50 writes below pause for one second in total, so the two overlap.
                if (++rows % 10 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (...) {
            // An exception leaving a thread's function would end the whole process, so it is kept
            // as a flag.
            failed = true;
        }
        // Set here too, in case the reader throws before its first row; the loop below would
        // otherwise spin forever.
        started = true;
    });
    while (!started)
        std::this_thread::yield();
    for (int i = 0; i < 50; ++i) {
        EXPECT_NO_THROW(appendTitle(*titles, QStringLiteral("T%1").arg(i)));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Must be reached on every path, since destroying a joinable thread terminates the program;
    // hence EXPECT and not ASSERT in the loop above. After it the counters are final.
    worker.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(rows, 20000);
}

// A page of the table overwritten on the disk: whoever reads over it, the
// table object or the reader, gets the damage as this table's, named, so
// that the dialogs that report it can say which table is damaged.
TEST_F(EngineTest, ADamagedPageMetWhileReadingNamesItsTable)
{
    {
        auto t = openTable(QStringLiteral("Titel"));
        engine::Transaction bulk(*t->database());
        for (int i = 0; i < 60; ++i)
            appendTitle(*t, QStringLiteral("Titel %1").arg(i), i);
        bulk.commit();
    }
    const QString file = engine::Database::catalogueFile(folder);
    {
        engine::sqlite::Connection raw(file, true, false);
        // dbstat has a row for each page; the lowest leaf page of the table is taken.
        engine::sqlite::Statement page(raw,
            QStringLiteral("SELECT pageno, pgsize FROM dbstat WHERE name = 'Titel' AND pagetype = 'leaf' "
                           "ORDER BY pageno LIMIT 1"));
        ASSERT_TRUE(page.step());
        const qint64 number = page.columnInt(0);
        const qint64 size = page.columnInt(1);
        page.reset();
        QFile bytes(file);
        ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
        // Pages are numbered from 1: page 5 of 4096 bytes begins at byte 16384.
        ASSERT_TRUE(bytes.seek((number - 1) * size));
        const QByteArray content = bytes.read(size);
        // The cells begin where the page's header says (its bytes 5 and 6).
        const qint64 cells = (quint8(content[5]) << 8) | quint8(content[6]);
        // Keeps the 200 bytes inside this page, so that no neighbour belonging to something else
        // is hit.
        ASSERT_LE(cells + 200, size);
        // The page's header stays intact; what gets overwritten is the start of its cell content.
        ASSERT_TRUE(bytes.seek((number - 1) * size + cells));
        ASSERT_EQ(bytes.write(QByteArray(200, '\xA5')), 200);
    }
    struct Case
    {
        const char *reader;
        std::function<void()> read;
    };
    const Case cases[] = {
        { "table object",
            [&] {
                auto t = openTable(QStringLiteral("Titel"));
                for (t->first(); !t->eof(); t->next())
                    t->asString(1);
            } },
        { "table reader",
            [&] {
                auto db = engine::Database::open(folder);
                // The name is given in lower case on purpose: the error must still carry "Titel",
                // as the table is defined.
                engine::TableReader reader(*db, QStringLiteral("titel"), { QStringLiteral("Text") });
                while (reader.next())
                    reader.asString(0);
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reader);
        try {
            c.read();
            ADD_FAILURE() << "the damage was not met";
        } catch (const engine::EngineError &error) {
            EXPECT_EQ(error.code(), engine::ErrorCode::Damaged);
            EXPECT_EQ(error.table(), QStringLiteral("Titel"));
            EXPECT_TRUE(error.message().contains(QStringLiteral("\"Titel.DB\"")))
                << error.message().toStdString();
        }
    }
}

} // namespace
} // namespace enginetest
