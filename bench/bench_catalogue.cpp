// The catalogue model at size: 10,000 media with 100,000 recordings built
// through the model routines in one bulk transaction, then loaded cold
// (model freed, every table closed) and compared with raw SQLite reads of
// the same rows. Prints the load times, their ratios to the raw reads and
// the memory the recordings take.
#include "BenchSupport.h"
#include "HeapTuning.h"

#include "CatalogueSchema.h"
#include "CreateDatabase.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "RecordingsModel.h"
#include "Session.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "TablePassword.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>

namespace {

using benchsupport::mediaCount;
using benchsupport::recordingCount;
using benchsupport::recordingsPerMedium;

// The function-local static is made on the first call and shared by the benchmarks in this
// program. QTemporaryDir deletes the folder with its contents when the static is destroyed at
// exit.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString tablesFolder()
{
    return scratch().filePath(QStringLiteral("DB"));
}

// The database session's opening and closing, without its dialogs.
void OpenModel()
{
    OpenDatabaseTables();
    LoadCatalogue(false);
}

// Undoes OpenModel in reverse: the model goes first, then the tables it was loaded from. After
// this a new OpenModel starts cold.
void CloseModel()
{
    FreeCatalogue();
    CloseAllTables();
}

// Builds the catalogue on disk and leaves it closed. The folder is emptied first, so the tables
// are created afresh; password and folder are set before OpenModel, which takes neither as an
// argument.
void BuildCatalogue()
{
    const QString folder = tablesFolder();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    CreateDatabaseTables(folder);
    engine::Session::instance().addPassword(CatalogueTablePassword());
    SetTablesFolder(folder);
    OpenModel();

    // The lookup entries are added before the clock starts, so the printed build time covers media
    // and recordings alone.
    QList<TLookupInfo *> classes;
    for (int i = 0; i < 20; ++i)
        classes << KlassenLookup->Add(QStringLiteral("Klasse %1").arg(i));
    TLookupInfo *german = SprachenLookup->Add(QStringLiteral("Deutsch"));

    // The clock runs from before the transaction opens until after its commit, so the cost of the
    // commit is part of the printed time.
    const auto start = std::chrono::steady_clock::now();
    auto database = engine::Database::open(folder);
    engine::Transaction bulk(*database);
    for (int m = 0; m < mediaCount; ++m) {
        TMediumInfo *medium = NewMediumInfo(benchsupport::sampleMediumKind(m));
        medium->Nummer = m + 1;
        medium->Titel = QStringLiteral("Medium %1").arg(m + 1);
        if (TKassettenInfo *cassette = medium->Kassette())
            cassette->Laenge = 240 * 60;
        InsertMedium(medium);
        for (int k = 0; k < recordingsPerMedium; ++k) {
            // A running number over the whole catalogue. With ten recordings to a medium, m = 3
            // and k = 4 give 34. The values below derive from it, so each build yields the same
            // rows.
            const int i = m * recordingsPerMedium + k;
            // Cycles through the category numbers 1 to 14: i = 13 gives 14, i = 14 gives 1 again.
            TAufnInfo *r = NewAufnInfo(CategoryByNumber(1 + i % 14));
            r->Medium = medium;
            // The running number in brackets keeps the titles distinct although the sample titles
            // repeat. SplitArticle writes its result into the last two arguments.
            SplitArticle(QStringLiteral("%1 (%2)")
                             .arg(benchsupport::sampleTitles()[i % benchsupport::sampleTitles().size()])
                             .arg(i),
                r->Artikel, r->Titel);
            // Recordings start 1200 apart and last 1100 to 1160, so they never overlap. The tenth
            // starts at 10800 and ends by 11960 at the latest, within the 14400 given to a
            // cassette.
            r->TimeCode = k * 1200.0;
            r->Laenge = 1100.0 + (i % 7) * 10;
            // Puts a number from 1980 to 2019 into the upper bits and leaves the lower 16 bits
            // zero.
            r->VonDatum = (1980 + i % 40) << 16;
            r->Klasse = classes[i % classes.size()];
            r->TonKanalA = german;
            if (i % 5 == 0)
                SetRecordingOption(r, AufnOptLongPlay, true);
            if (i % 4 == 0)
                r->Inhalt = QStringLiteral("Kurzer Inhalt der Aufnahme %1 mit ein paar Worten.").arg(i);
            // Multiples of 8 are multiples of 4 too, so a recording with a Kommentar has an Inhalt
            // as well: i = 8 gets both, i = 4 the Inhalt alone.
            if (i % 8 == 0)
                r->Kommentar = QStringLiteral("Kommentar %1").arg(i);
            if (medium->MedienArt == MediumKindInternal || medium->MedienArt == MediumKindExternal) {
                r->Dateiname = QStringLiteral("aufnahme-%1.mkv").arg(i);
                r->Groesse = 700000 + i;
            }
            // Medium must be set by now, as AddRecordingToMediumList is handed nothing but the
            // recording. The row is written first, then the recording joins the lists in memory.
            SaveRecording(r, true);
            EnterRecording(r);
            AddRecordingToMediumList(r);
        }
    }
    bulk.commit();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "built %d media and %d recordings in one transaction: %.2f s\n", mediaCount, recordingCount, seconds);
    // Frees what the build left in memory, so that the first measured load starts from closed
    // tables.
    CloseModel();
}

// The static's initialiser runs the build on the first call; later calls just return the folder.
// The benchmarks call this ahead of their loops, which keeps the build out of the measured time.
const QString &Built()
{
    static const QString folder = [] {
        BuildCatalogue();
        return tablesFolder();
    }();
    return folder;
}

// Heap in use, in bytes.
size_t HeapInUse()
{
    // uordblks counts the blocks in use within malloc's arenas, hblkhd the bytes in blocks mapped
    // separately by mmap. Large allocations may land in the second, so both are needed for the
    // total.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_LoadCatalogueCold(benchmark::State &state)
{
    Built();
    for (auto _ : state) {
        OpenModel();
        state.PauseTiming();
        // A load that dropped rows would otherwise pass for a fast one.
        if (RecordingsByLfdNr().Count() != recordingCount)
            state.SkipWithError("recordings missing");
        // Closing happens while the timer is paused and makes the next iteration cold again.
        CloseModel();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (mediaCount + recordingCount));
}
BENCHMARK(BM_LoadCatalogueCold)->Unit(benchmark::kMillisecond)->Iterations(5);

// Set by BM_LoadRecordingsCold and read by main. It stays 0 when a filter leaves that benchmark
// out, and main then prints no memory goal.
size_t recordingBytes = 0;

void BM_LoadRecordingsCold(benchmark::State &state)
{
    Built();
    // Loads the full model once, untimed; the loop then drops and reloads the recordings alone.
    OpenModel();
    for (auto _ : state) {
        state.PauseTiming();
        // Cold: no recording in memory, every table opened afresh as the
        // session opens them.
        FreeRecordingLists();
        CloseAllTables();
        OpenDatabaseTables();
        // Taken with the tables already open and the recording lists freed, so the difference
        // after the load is what the recordings add.
        const size_t before = HeapInUse();
        state.ResumeTiming();
        CreateRecordingLists();
        LoadRecordings();
        state.PauseTiming();
        // Each pass overwrites the figure, so the one reported comes from the last iteration.
        recordingBytes = HeapInUse() - before;
        state.ResumeTiming();
    }
    state.counters["bytes/recording"] = double(recordingBytes) / recordingCount;
    CloseModel();
    state.SetItemsProcessed(state.iterations() * recordingCount);
}
BENCHMARK(BM_LoadRecordingsCold)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reads every column of every row into the values the model keeps:
// integers, doubles and QStrings.
qint64 RawRead(sqlite3 *db, const QString &table)
{
    const engine::TableDef def = CatalogueTable(table);
    QStringList columns;
    for (const auto &field : def.fields)
        columns << QLatin1Char('"') + field.name + QLatin1Char('"');
    // The identifiers need their double quotes: SQLite would read the hyphen in a name such as
    // TVX2-Aufnahmen as a minus sign. Rows are ordered by the table's first field.
    const QByteArray sql = QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"%3\"")
                               .arg(columns.join(QLatin1Char(',')), table, def.fields[0].name)
                               .toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    const qint64 checksum = benchsupport::readEveryValue(stmt);
    sqlite3_finalize(stmt);
    return checksum;
}

void RawReadTables(benchmark::State &state, const QStringList &tables)
{
    const QString file = engine::Database::catalogueFile(Built());
    qint64 checksum = 0;
    // Each iteration opens its own connection, so the time includes the opening and SQLite's page
    // cache starts empty, much as the model load reopens its tables.
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        for (const QString &table : tables)
            checksum += RawRead(db, table);
        sqlite3_close(db);
    }
    // Uses the sum, so that the compiler can't drop the reads as dead code.
    benchmark::DoNotOptimize(checksum);
}

void BM_RawReadRecordings(benchmark::State &state)
{
    // Two tables are read, but the items count recordings, the same unit as in
    // BM_LoadRecordingsCold.
    RawReadTables(state, { QStringLiteral("TVX2-Aufnahmen"), QStringLiteral("TVX2-AufnDateien") });
    state.SetItemsProcessed(state.iterations() * recordingCount);
}
BENCHMARK(BM_RawReadRecordings)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RawReadCatalogue(benchmark::State &state)
{
    RawReadTables(state,
        { QStringLiteral("TVX2-Medien"), QStringLiteral("TVX2-Kassetten"), QStringLiteral("TVX2-ExtMedien"),
            QStringLiteral("TVX2-IntMedien"), QStringLiteral("TVX2-Aufnahmen"),
            QStringLiteral("TVX2-AufnDateien") });
    state.SetItemsProcessed(state.iterations() * (mediaCount + recordingCount));
}
BENCHMARK(BM_RawReadCatalogue)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // The heap the program has from its start.
    platform::startWithCatalogueHeap(argv);
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // before it. The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The benchmarks are looked up by name, so these strings must follow any renaming of the
    // functions above.
    reporter.printRatio("recordings load / raw read", "BM_LoadRecordingsCold", "BM_RawReadRecordings", 2.0);
    reporter.printRatio("catalogue load / raw read", "BM_LoadCatalogueCold", "BM_RawReadCatalogue", 2.0);
    if (recordingBytes > 0)
        benchsupport::printGoal("memory the recordings add, per recording",
            double(recordingBytes) / recordingCount, benchsupport::Bound::Under, 1024, "bytes", 0);
    std::printf("peak resident memory: %ld KB\n", benchsupport::peakRssKb());
    benchmark::Shutdown();
    return 0;
}
