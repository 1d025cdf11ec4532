// The table engine against raw SQLite: bulk appends, single durable posts,
// and a full scan through the cursor compared with a plain SELECT.
#include "BenchSupport.h"
#include "HeapTuning.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

namespace {

// Row count shared by the bulk append, the two scans and the append-and-update pair, which keeps
// their figures comparable.
constexpr int bulkRows = 100000;
const QString recordings = QStringLiteral("TVX2-Aufnahmen");

// Deletes whatever an earlier iteration left in the folder, so the caller gets an empty recordings
// table. Returns the folder it was given, for use in an initialiser.
QString makeCatalogue(const QString &folder)
{
    QDir(folder).removeRecursively();
    auto db = engine::Database::open(folder, engine::Database::Mode::Create);
    db->createTable(CatalogueTable(recordings));
    return folder;
}

std::unique_ptr<engine::Table> openRecordings(const QString &folder)
{
    auto t = std::make_unique<engine::Table>();
    t->setDatabaseName(folder);
    t->setTableName(recordings);
    t->open();
    return t;
}

// Fills every field of a recording-shaped row the way the model would.
void fillRecording(engine::Table &t, int i)
{
    const engine::TableDef &def = t.definition();
    // Field 0 is never set here, and the raw insert leaves it out of its column list as well.
    for (int f = 1; f < def.fields.size(); ++f) {
        // RawAppendUpdateSeconds binds the same values type by type. A change to one switch has to
        // be made in the other too, or the two sides no longer write the same rows.
        switch (def.fields[f].type) {
        case engine::FieldType::Alpha:
            t.setValue(f, QStringLiteral("Aufnahme Nummer %1 mit Überlänge").arg(i));
            break;
        case engine::FieldType::Short:
            t.setValue(f, i % 100);
            break;
        case engine::FieldType::Long:
            t.setValue(f, i);
            break;
        case engine::FieldType::Number:
            t.setValue(f, i * 1.5);
            break;
        case engine::FieldType::FormattedMemo:
        case engine::FieldType::Memo:
            // Every fourth row gets a text: i = 8 does, i = 9 leaves the memo fields unset.
            if (i % 4 == 0)
                t.setValue(f, QStringLiteral("Ein kurzer Kommentar zur Aufnahme %1.").arg(i));
            break;
        default:
            break;
        }
    }
}

// Opens the table, appends count rows and commits once at the end. When a benchmark times this
// call, opening the table and the commit count as well.
void appendRows(const QString &folder, int count)
{
    auto t = openRecordings(folder);
    engine::Transaction bulk(*t->database());
    for (int i = 0; i < count; ++i) {
        t->append();
        fillRecording(*t, i);
        t->post();
    }
    bulk.commit();
}

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const QString &scanFolder()
{
    // Filled once on first use. Both scan benchmarks read this folder, so they go over the same
    // rows, and whichever runs first builds it ahead of its loop.
    static const QString folder = [] {
        const QString f = makeCatalogue(scratch().filePath("scan"));
        appendRows(f, bulkRows);
        return f;
    }();
    return folder;
}

void BM_BulkAppend100k(benchmark::State &state)
{
    for (auto _ : state) {
        // Creating the empty catalogue is left out of the time. Each iteration needs a new one, or
        // it would append to a table that already holds the rows of the last.
        state.PauseTiming();
        const QString folder = makeCatalogue(scratch().filePath("bulk"));
        state.ResumeTiming();
        appendRows(folder, bulkRows);
    }
    state.SetItemsProcessed(state.iterations() * bulkRows);
}
BENCHMARK(BM_BulkAppend100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SinglePosts1000(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = makeCatalogue(scratch().filePath("single"));
        auto t = openRecordings(folder);
        state.ResumeTiming();
        // No transaction surrounds these posts, unlike in appendRows, so the cost of making each
        // post durable shows up on its own.
        for (int i = 0; i < 1000; ++i) {
            t->append();
            fillRecording(*t, i);
            t->post();
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SinglePosts1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Both scans read every field of every row into the values the program
// works with: integers, doubles and QStrings.
void BM_CursorScan100k(benchmark::State &state)
{
    const QString folder = scanFolder();
    qint64 checksum = 0;
    for (auto _ : state) {
        // The table is opened anew in each iteration and closed at its end, inside the time, as
        // the raw scan does with its connection.
        auto t = openRecordings(folder);
        const engine::TableDef &def = t->definition();
        // Each field is read through the accessor that fits its type, so the conversion is part of
        // the measured work. The sum exists just to make use of the values; cutting a double down
        // to an integer for it does no harm.
        for (t->first(); !t->eof(); t->next()) {
            for (int f = 0; f < def.fields.size(); ++f) {
                switch (def.fields[f].type) {
                case engine::FieldType::Number:
                    checksum += static_cast<qint64>(t->asFloat(f));
                    break;
                case engine::FieldType::Alpha:
                case engine::FieldType::Memo:
                case engine::FieldType::FormattedMemo:
                    checksum += t->asString(f).size();
                    break;
                default:
                    checksum += t->asInteger(f);
                    break;
                }
            }
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * bulkRows);
}
// No iteration count is given, so the library chooses one from the running time. The appends above
// fix theirs, since each of their iterations rebuilds a catalogue.
BENCHMARK(BM_CursorScan100k)->Unit(benchmark::kMillisecond);

void BM_RawSelectScan100k(benchmark::State &state)
{
    const QString folder = scanFolder();
    const engine::TableDef def = CatalogueTable(recordings);
    QStringList columns;
    for (const auto &field : def.fields)
        columns << QLatin1Char('"') + field.name + QLatin1Char('"');
    // The column list comes from the table definition, so the SELECT reads the same fields as the
    // cursor scan, field 0 included.
    const QByteArray sql = QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"LfdNr\"")
                               .arg(columns.join(", "), recordings)
                               .toUtf8();
    qint64 checksum = 0;
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(
            engine::Database::catalogueFile(folder).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        checksum += benchsupport::readEveryValue(stmt);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * bulkRows);
}
BENCHMARK(BM_RawSelectScan100k)->Unit(benchmark::kMillisecond);

// Appends and then updates every row in one transaction, through the
// table object and through raw SQLite with the same values: what the
// object adds to a post.
int firstFieldOf(const engine::TableDef &def, engine::FieldType type)
{
    // The search starts after field 0 and gives -1 when no field has the type. The callers use the
    // result as an index straight away, so the recordings table must have an Alpha and a Long
    // field.
    for (int f = 1; f < def.fields.size(); ++f) {
        if (def.fields[f].type == type)
            return f;
    }
    return -1;
}

// The seconds of 100,000 appends and as many updates through a table
// object, the catalogue's making left out.
double TableAppendUpdateSeconds()
{
    const QString folder = makeCatalogue(scratch().filePath("tablewrite"));
    auto t = openRecordings(folder);
    const int text = firstFieldOf(t->definition(), engine::FieldType::Alpha);
    const int number = firstFieldOf(t->definition(), engine::FieldType::Long);
    // Just the body of the lambda is timed; making the catalogue and looking up the two fields
    // happen before it.
    return benchsupport::secondsOf([&] {
        engine::Transaction transaction(*t->database());
        for (int i = 0; i < bulkRows; ++i) {
            t->append();
            fillRecording(*t, i);
            t->post();
        }
        int i = 0;
        // Walks the rows by cursor and edits each in place, with i counting along for the values.
        // The first row gets the text with 0 and the number 1, as in the raw update.
        for (t->first(); !t->eof(); t->next(), ++i) {
            t->edit();
            t->setValue(text, QStringLiteral("Geänderte Aufnahme %1").arg(i));
            t->setValue(number, i + 1);
            t->post();
        }
        // The commit has to come before the table is reset, as the transaction was begun on the
        // database the table gave out.
        transaction.commit();
        // Closed inside the time, as the raw side closes its connection.
        t.reset();
    });
}

void bindText(sqlite3_stmt *stmt, int parameter, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes. The array dies when this function returns,
    // before the statement is stepped, so a pointer kept without a copy would dangle. The length
    // is in bytes, not characters: "Überlänge" has 9 letters but 11 bytes in UTF-8.
    sqlite3_bind_text(stmt, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The same writes as raw SQLite statements.
double RawAppendUpdateSeconds()
{
    const engine::TableDef def = CatalogueTable(recordings);
    QStringList columns;
    QStringList marks;
    // Starting at field 1 makes the field index equal the parameter number, as SQLite counts
    // parameters from 1. The binds below rely on this and pass f for both.
    for (int f = 1; f < def.fields.size(); ++f) {
        columns << QLatin1Char('"') + def.fields[f].name + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QByteArray insertSql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                     .arg(recordings, columns.join(", "), marks.join(", "))
                                     .toUtf8();
    const int text = firstFieldOf(def, engine::FieldType::Alpha);
    const int number = firstFieldOf(def, engine::FieldType::Long);
    const QByteArray updateSql = QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?, \"%3\" = ? WHERE rowid = ?")
                                     .arg(recordings, def.fields[text].name, def.fields[number].name)
                                     .toUtf8();
    const QString folder = makeCatalogue(scratch().filePath("rawwrite"));
    return benchsupport::secondsOf([&] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(engine::Database::catalogueFile(folder).toUtf8().constData(), &db,
            SQLITE_OPEN_READWRITE, nullptr);
        // One transaction covers the inserts and the updates, as on the table side. IMMEDIATE
        // takes the write lock at once instead of at the first insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, insertSql.constData(), -1, &insert, nullptr);
        for (int i = 0; i < bulkRows; ++i) {
            for (int f = 1; f < def.fields.size(); ++f) {
                switch (def.fields[f].type) {
                case engine::FieldType::Alpha:
                    bindText(insert, f, QStringLiteral("Aufnahme Nummer %1 mit Überlänge").arg(i));
                    break;
                case engine::FieldType::Short:
                    sqlite3_bind_int64(insert, f, i % 100);
                    break;
                case engine::FieldType::Long:
                    sqlite3_bind_int64(insert, f, i);
                    break;
                case engine::FieldType::Number:
                    sqlite3_bind_double(insert, f, i * 1.5);
                    break;
                case engine::FieldType::FormattedMemo:
                case engine::FieldType::Memo:
                    // The null must be bound explicitly, because sqlite3_reset keeps the old
                    // bindings. Without it the text of row 4 would be written again for rows 5, 6
                    // and 7.
                    if (i % 4 == 0)
                        bindText(insert, f, QStringLiteral("Ein kurzer Kommentar zur Aufnahme %1.").arg(i));
                    else
                        sqlite3_bind_null(insert, f);
                    break;
                default:
                    sqlite3_bind_null(insert, f);
                    break;
                }
            }
            sqlite3_step(insert);
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_stmt *update = nullptr;
        sqlite3_prepare_v2(db, updateSql.constData(), -1, &update, nullptr);
        for (int i = 0; i < bulkRows; ++i) {
            bindText(update, 1, QStringLiteral("Geänderte Aufnahme %1").arg(i));
            sqlite3_bind_int64(update, 2, i + 1);
            // The inserts give no key, and SQLite numbers the rows of an empty table from 1, so
            // the row written as i has rowid i + 1.
            sqlite3_bind_int64(update, 3, i + 1);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        // Both statements are finalised before the close; sqlite3_close refuses to close a
        // connection that still has open statements.
        sqlite3_finalize(update);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
}

// Filled by the benchmark below and read by main, which prints the goal only if there are
// measurements; a filter can leave the benchmark out.
benchsupport::TimesInTurn appendUpdateTimes;

void BM_TableAppendUpdate100kBesideRaw(benchmark::State &state)
{
    // Both functions return seconds, and the benchmark is registered with UseManualTime, so the
    // reported time comes from those measurements and not from the library's own clock around the
    // loop.
    benchsupport::timeInTurn(state, TableAppendUpdateSeconds, RawAppendUpdateSeconds, appendUpdateTimes, "");
    // Converts seconds to milliseconds: a median of 0.25 shows as 250.
    state.counters["raw_ms"] = benchsupport::median(appendUpdateTimes.reference) * 1e3;
    // Each row is written twice, once as an append and once as an update, which makes 200,000
    // items per iteration.
    state.SetItemsProcessed(state.iterations() * bulkRows * 2);
}
// Pairs enough for their medians to stand for the middle of the load.
BENCHMARK(BM_TableAppendUpdate100kBesideRaw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Comes first in main, ahead of the Qt application and the benchmark objects, so that their
    // allocations already use this heap.
    platform::startWithCatalogueHeap(argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("cursor scan / raw SELECT", "BM_CursorScan100k", "BM_RawSelectScan100k", 1.5);
    if (!appendUpdateTimes.measured.empty())
        benchsupport::printGoal("table appends and updates / raw SQLite", appendUpdateTimes.ratio(),
            benchsupport::Bound::AtMost, 2.0, "");
    benchmark::Shutdown();
    return 0;
}
