// Opening a database of 10,000 media and 100,000 recordings through the
// database session, as the main window opens one: version check, every
// table, the whole catalogue loaded. Compared with a raw SQLite read of
// every row of every table of the same file. Both start cold where the
// system lets us drop the file's pages from the page cache.
#include "BenchSupport.h"
#include "HeapTuning.h"
#include "SampleCatalogue.h"

#include "CatalogueSchema.h"
#include "CreateDatabase.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "Session.h"
#include "TDMPiktogramme.h"
#include "TMyTable.h"
#include "TSortList.h"
#include "TablePassword.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

using benchsupport::mediaCount;
using benchsupport::recordingCount;
using benchsupport::recordingsPerMedium;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString databaseFolder()
{
    return scratch().filePath(QStringLiteral("Bench")) + QLatin1Char('/');
}

// Rows as the model writes them, straight into the tables in one
// transaction: the benchmark measures opening, not the model's saves.
void BuildCatalogue()
{
    MakeSampleCatalogue(databaseFolder(), QStringLiteral("Bench"), mediaCount, recordingsPerMedium);
}

const QString &CatalogueFile()
{
    static const QString file = [] {
        BuildCatalogue();
        return engine::Database::catalogueFile(CurrentDBTablesFolder);
    }();
    return file;
}

bool coldPossible = true;

// Drops the file's pages from the page cache, so the next read comes from
// the disk (or whatever lies below the cache). The pages are clean: the
// catalogue writes with synchronous=FULL.
void DropFromPageCache(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        coldPossible = false;
        return;
    }
    ::fdatasync(fd);
    if (::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0)
        coldPossible = false;
    ::close(fd);
}

void BM_OpenDatabaseFilesCold(benchmark::State &state)
{
    const QString file = CatalogueFile();
    for (auto _ : state) {
        state.PauseTiming();
        OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
        DropFromPageCache(file);
        state.ResumeTiming();

        const quint8 result = OpenDatabaseFiles(CurrentDBTablesFolder);

        state.PauseTiming();
        if (result != OpenResultOK)
            state.SkipWithError(("open failed: " + OpenErrorMessage).toUtf8().constData());
        else if (RecordingsByLfdNr().Count() != recordingCount)
            state.SkipWithError("recordings missing");
        CloseDatabaseFiles();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (mediaCount + recordingCount));
}
BENCHMARK(BM_OpenDatabaseFilesCold)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every column of every row of every table, into the values the program
// keeps: integers, doubles, QStrings and byte arrays.
void BM_RawReadAllTablesCold(benchmark::State &state)
{
    const QString file = CatalogueFile();
    qint64 checksum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DropFromPageCache(file);
        state.ResumeTiming();

        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        QStringList tables;
        sqlite3_stmt *list = nullptr;
        sqlite3_prepare_v2(db,
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1, &list,
            nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
        sqlite3_finalize(list);

        for (const QString &table : tables) {
            const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\"").arg(table).toUtf8();
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
            checksum += benchsupport::readEveryValue(stmt);
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * (mediaCount + recordingCount));
}
BENCHMARK(BM_RawReadAllTablesCold)->Unit(benchmark::kMillisecond)->Iterations(5);

// One more open, timing each loading step through the session's observer,
// so that a missed goal shows where the time goes.
void PrintStepTimes()
{
    QElapsedTimer clock;
    QList<QPair<QString, qint64>> steps;
    SetCatalogueLoadObserver([&](const QString &step) {
        steps.append({ step, clock.nsecsElapsed() });
        clock.restart();
    });
    OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
    DropFromPageCache(CatalogueFile());
    QElapsedTimer total;
    total.start();
    clock.start();
    OpenDatabaseFiles(CurrentDBTablesFolder);
    const qint64 all = total.nsecsElapsed();
    SetCatalogueLoadObserver({});
    CloseDatabaseFiles();
    // The first step's time is the version check and the opening of the tables.
    std::printf("one open, %.1f ms in all:", all / 1e6);
    for (const auto &[step, nsecs] : steps)
        std::printf(" %s %.1f", qPrintable(step), nsecs / 1e6);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    // The heap policy the program sets at start.
    platform::tuneHeapForCatalogue();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The pictograms load with the catalogue, as in the program.
    TDMPiktogramme pictograms;
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintStepTimes();
    std::printf("page cache dropped before each run: %s\n", coldPossible ? "yes (cold)" : "no (warm)");
    reporter.printRatio("open / raw read", "BM_OpenDatabaseFilesCold", "BM_RawReadAllTablesCold", 2.0);
    std::printf("peak resident memory: %ld KB\n", benchsupport::peakRssKb());
    benchmark::Shutdown();
    return 0;
}
