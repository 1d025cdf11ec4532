// Opening a database of 10,000 media and 100,000 recordings through the
// database session, as the main window opens one: version check, every
// table, the whole catalogue loaded. Compared with a raw SQLite read of
// every row of every table of the same file, in two cases: the first open
// of a fresh process (a child process per run, as the program opens its
// database at start) and an open in a process that has opened a few times
// already. Both start cold where the system lets us drop the file's pages
// from the page cache.
//
//   bench_open [--media=N[,N...]] [--runs=N] [--warm] [google benchmark flags]
//
// --media gives the catalogue sizes (media; ten recordings each) to measure,
// so that the cost per recording can be compared across sizes. --warm
// leaves the file in the page cache: the disk's noise then hides no change
// of the processor's share.
#include "BenchSupport.h"
#include "HeapTuning.h"
#include "SampleCatalogue.h"

#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "TDMPiktogramme.h"
#include "TSortList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr double settledGoal = 1.5;
constexpr double firstOpenGoal = 2.0;
// Opens before the settled case is timed.
constexpr int settlingOpens = 3;

bool coldPossible = true;

// Drops the file's pages from the page cache, so the next read comes from
// the disk (or whatever lies below the cache). The pages are clean: the
// catalogue writes with synchronous=FULL.
void DropFromPageCache(const QString &file)
{
    if (qEnvironmentVariableIsSet("TVX_BENCH_WARM")) {
        coldPossible = false;
        return;
    }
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

// Every column of every row of every table, into the values the program
// keeps: integers, doubles, QStrings and byte arrays.
qint64 RawReadAllTables(const QString &file)
{
    qint64 checksum = 0;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QStringList tables;
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
        -1, &list, nullptr);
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
    return checksum;
}

struct Catalogue
{
    int media = 0;
    QString databaseFolder;
    QString name;
    QString tablesFolder;
    QString file;
    int recordings() const { return media * benchsupport::recordingsPerMedium; }
};

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

Catalogue Build(int media)
{
    Catalogue c;
    c.media = media;
    c.name = QStringLiteral("Bench%1").arg(media);
    c.databaseFolder = scratch().filePath(c.name) + QLatin1Char('/');
    MakeSampleCatalogue(c.databaseFolder, c.name, media, benchsupport::recordingsPerMedium);
    c.tablesFolder = CurrentDBTablesFolder;
    c.file = engine::Database::catalogueFile(c.tablesFolder);
    return c;
}

// Opens and closes the catalogue once; the open's time in nanoseconds, or
// -1 when it failed.
qint64 TimedOpen(const Catalogue &c)
{
    SetCurrentDatabase(c.databaseFolder, c.name);
    OpenDatabaseIni(c.databaseFolder, c.name);
    DropFromPageCache(c.file);
    QElapsedTimer clock;
    clock.start();
    const quint8 result = OpenDatabaseFiles(c.tablesFolder);
    const qint64 elapsed = clock.nsecsElapsed();
    const bool complete = result == OpenResultOK && RecordingsByLfdNr().Count() == c.recordings();
    if (!complete)
        std::fprintf(stderr, "open failed (%d): %s\n", result, qPrintable(OpenErrorMessage));
    CloseDatabaseFiles();
    return complete ? elapsed : -1;
}

qint64 TimedRawRead(const Catalogue &c)
{
    DropFromPageCache(c.file);
    QElapsedTimer clock;
    clock.start();
    benchmark::DoNotOptimize(RawReadAllTables(c.file));
    return clock.nsecsElapsed();
}

// The child's side of a fresh-process run: the program's start (heap
// policy, application, pictograms), then one timed open or raw read. It
// prints the time and its peak resident memory, and for an open the time
// of each loading step on a second line (the first step holds the version
// check and the opening of the tables).
int RunChild(const char *what, const Catalogue &c, int argc, char **argv)
{
    // The huge pages of the heap come with the parent's environment.
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TDMPiktogramme pictograms;
    const bool open = std::strcmp(what, "open") == 0;
    QElapsedTimer clock;
    QByteArray steps;
    if (open) {
        SetCatalogueLoadObserver([&](const QString &step) {
            steps += step.toLatin1() + ' ' + QByteArray::number(clock.nsecsElapsed()) + ' ';
            clock.restart();
        });
    }
    clock.start();
    const qint64 nsecs = open ? TimedOpen(c) : TimedRawRead(c);
    SetCatalogueLoadObserver({});
    std::printf("%lld %ld %d\n%s\n", static_cast<long long>(nsecs), benchsupport::peakRssKb(),
        coldPossible ? 1 : 0, steps.trimmed().constData());
    return nsecs < 0 ? 1 : 0;
}

struct ChildResult
{
    double seconds = -1;
    long peakKb = 0;
    QList<QPair<QByteArray, double>> steps; // seconds
};

ChildResult RunInChild(const char *what, const Catalogue &c)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({ QStringLiteral("--child"), QString::fromLatin1(what), c.databaseFolder, c.name,
        c.tablesFolder, QString::number(c.media) });
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    child.waitForFinished(-1);
    ChildResult result;
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> words = lines.value(0).split(' ');
    if (child.exitCode() != 0 || words.size() < 3)
        return result;
    const QList<QByteArray> steps = lines.value(1).split(' ');
    for (qsizetype i = 0; i + 1 < steps.size(); i += 2)
        result.steps.append({ steps[i], steps[i + 1].toLongLong() / 1e9 });
    result.seconds = words[0].toLongLong() / 1e9;
    result.peakKb = words[1].toLong();
    if (words[2] != "1")
        coldPossible = false;
    return result;
}

struct Samples
{
    std::vector<double> seconds;
    double min() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double max() const { return *std::max_element(seconds.begin(), seconds.end()); }
    double median() const { return benchsupport::median(seconds); }
};

struct SizeResults
{
    Catalogue catalogue;
    Samples firstOpen, firstRaw, settledOpen, settledRaw;
    // The first opens' loading steps, in their order.
    QList<QPair<QByteArray, Samples>> firstOpenSteps;
    long firstOpenPeakKb = 0;
};

std::vector<SizeResults> results;

// Each open is timed beside a raw read of the same file, in turn
// (benchsupport::timeInTurn): on a shared machine the load changes from
// second to second, and two runs next to each other meet about the same
// load, where all opens first and all reads after did not. The benchmark's
// time is the open's; the reads go to their own samples.
template<typename Open, typename Read>
void TimeInPairs(benchmark::State &state, Samples &opens, Samples &reads, Open open, Read read)
{
    benchsupport::TimesInTurn times;
    benchsupport::timeInTurn(state, open, read, times, "open failed");
    opens.seconds.insert(opens.seconds.end(), times.measured.begin(), times.measured.end());
    reads.seconds.insert(reads.seconds.end(), times.reference.begin(), times.reference.end());
    if (!reads.seconds.empty())
        state.counters["raw_ms"] = reads.median() * 1e3;
}

void RegisterSize(int runs, SizeResults &r)
{
    const QByteArray suffix = "/media:" + QByteArray::number(r.catalogue.media);
    benchmark::RegisterBenchmark(("BM_FirstOpenFreshProcessBesideRawRead" + suffix).constData(),
        [&r](benchmark::State &state) {
            TimeInPairs(
                state, r.firstOpen, r.firstRaw,
                [&r] {
                    const ChildResult child = RunInChild("open", r.catalogue);
                    r.firstOpenPeakKb = std::max(r.firstOpenPeakKb, child.peakKb);
                    for (qsizetype i = 0; i < child.steps.size(); ++i) {
                        if (r.firstOpenSteps.size() <= i)
                            r.firstOpenSteps.append({ child.steps[i].first, Samples() });
                        r.firstOpenSteps[i].second.seconds.push_back(child.steps[i].second);
                    }
                    return child.seconds;
                },
                [&r] { return RunInChild("raw", r.catalogue).seconds; });
            state.SetItemsProcessed(state.iterations() * r.catalogue.recordings());
        })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::RegisterBenchmark(("BM_SettledOpenBesideRawRead" + suffix).constData(),
        [&r](benchmark::State &state) {
            for (int i = 0; i < settlingOpens; ++i)
                TimedOpen(r.catalogue);
            TimedRawRead(r.catalogue);
            TimeInPairs(
                state, r.settledOpen, r.settledRaw, [&r] { return TimedOpen(r.catalogue) / 1e9; },
                [&r] { return TimedRawRead(r.catalogue) / 1e9; });
            state.SetItemsProcessed(state.iterations() * r.catalogue.recordings());
        })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
}

// One more open, timing each loading step through the session's observer,
// so that a missed goal shows where the time goes.
void PrintStepTimes(const Catalogue &c)
{
    QElapsedTimer clock;
    QList<QPair<QString, qint64>> steps;
    SetCatalogueLoadObserver([&](const QString &step) {
        steps.append({ step, clock.nsecsElapsed() });
        clock.restart();
    });
    SetCurrentDatabase(c.databaseFolder, c.name);
    OpenDatabaseIni(c.databaseFolder, c.name);
    DropFromPageCache(c.file);
    QElapsedTimer total;
    total.start();
    clock.start();
    OpenDatabaseFiles(c.tablesFolder);
    const qint64 all = total.nsecsElapsed();
    SetCatalogueLoadObserver({});
    CloseDatabaseFiles();
    // The first step's time is the version check and the opening of the tables.
    std::printf("one settled open of %d recordings, %.1f ms in all:", c.recordings(), all / 1e6);
    for (const auto &[step, nsecs] : steps)
        std::printf(" %s %.1f", qPrintable(step), nsecs / 1e6);
    std::printf("\n");
}

void PrintSamples(const char *label, const Samples &s, int recordings)
{
    if (s.seconds.empty())
        return;
    std::printf("  %-22s min %8.1f  median %8.1f  max %8.1f ms  (%.2f us/recording)\n", label, s.min() * 1e3,
        s.median() * 1e3, s.max() * 1e3, s.median() * 1e6 / recordings);
}

void PrintRatio(const char *label, int recordings, const Samples &open, const Samples &raw, double goal)
{
    if (open.seconds.empty() || raw.seconds.empty())
        return;
    const double ratio = open.median() / raw.median();
    std::printf("  %s / raw read: min/min %.2f, max/max %.2f\n", label, open.min() / raw.min(),
        open.max() / raw.max());
    benchsupport::printGoal(QStringLiteral("%1 of %2 recordings / raw read (medians)")
                                .arg(QString::fromUtf8(label))
                                .arg(recordings)
                                .toStdString(),
        ratio, benchsupport::Bound::AtMost, goal, "");
}

void PrintSummary()
{
    double loadAverage[3] = {};
    getloadavg(loadAverage, 3);
    std::printf("\nload average now: %.2f %.2f %.2f\n", loadAverage[0], loadAverage[1], loadAverage[2]);
    std::printf("page cache dropped before each run: %s\n", coldPossible ? "yes (cold)" : "no (warm)");
    for (const SizeResults &r : results) {
        const int n = r.catalogue.recordings();
        std::printf("%d media, %d recordings:\n", r.catalogue.media, n);
        PrintSamples("first open (fresh)", r.firstOpen, n);
        PrintSamples("raw read (fresh)", r.firstRaw, n);
        PrintSamples("settled open", r.settledOpen, n);
        PrintSamples("raw read (settled)", r.settledRaw, n);
        if (!r.firstOpenSteps.isEmpty()) {
            std::printf("  first open by loading step (medians, ms):");
            for (const auto &[step, samples] : r.firstOpenSteps)
                if (samples.median() >= 0.0005)
                    std::printf(" %s %.1f", step.constData(), samples.median() * 1e3);
            std::printf("\n");
        }
        PrintRatio("first open", n, r.firstOpen, r.firstRaw, firstOpenGoal);
        PrintRatio("settled open", n, r.settledOpen, r.settledRaw, settledGoal);
        // The goal of 1 KB a recording is what a large catalogue adds; below
        // 100,000 recordings the program's own memory outweighs it.
        if (r.firstOpenPeakKb > 0)
            std::printf("  peak resident memory of a fresh open: %ld KB\n", r.firstOpenPeakKb);
        if (r.firstOpenPeakKb > 0 && n >= 100000) {
            benchsupport::printGoal(
                QStringLiteral("peak memory of a fresh open of %1 recordings, per recording")
                    .arg(n)
                    .toStdString(),
                r.firstOpenPeakKb * 1024.0 / n, benchsupport::Bound::AtMost, 1024, "bytes", 0);
        }
    }
    // The cost each further recording adds, between neighbouring sizes:
    // equal figures mean the open grows linearly.
    for (size_t i = 1; i < results.size(); ++i) {
        const SizeResults &a = results[i - 1];
        const SizeResults &b = results[i];
        const int added = b.catalogue.recordings() - a.catalogue.recordings();
        if (added <= 0 || a.settledOpen.seconds.empty() || b.settledOpen.seconds.empty())
            continue;
        const auto per = [added](const Samples &x, const Samples &y) {
            return x.seconds.empty() || y.seconds.empty() ? 0.0 : (y.median() - x.median()) * 1e6 / added;
        };
        std::printf(
            "per added recording %d -> %d: settled open %.2f us, raw %.2f us; first open %.2f us, raw "
            "%.2f us (goal: the same at every size)\n",
            a.catalogue.recordings(), b.catalogue.recordings(), per(a.settledOpen, b.settledOpen),
            per(a.settledRaw, b.settledRaw), per(a.firstOpen, b.firstOpen), per(a.firstRaw, b.firstRaw));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 7 && std::strcmp(argv[1], "--child") == 0) {
        Catalogue c;
        c.databaseFolder = QString::fromLocal8Bit(argv[3]);
        c.name = QString::fromLocal8Bit(argv[4]);
        c.tablesFolder = QString::fromLocal8Bit(argv[5]);
        c.media = std::atoi(argv[6]);
        c.file = engine::Database::catalogueFile(c.tablesFolder);
        int childArgc = 1;
        return RunChild(argv[2], c, childArgc, argv);
    }

    std::vector<int> sizes;
    // Pairs of runs: the median of nine stands for the middle of what the
    // machine's load did meanwhile.
    int runs = 9;
    std::vector<char *> rest { argv[0] };
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--media=", 8) == 0) {
            for (const QByteArray &n : QByteArray(argv[i] + 8).split(','))
                sizes.push_back(n.toInt());
        } else if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::max(1, std::atoi(argv[i] + 7));
        } else if (std::strcmp(argv[i], "--warm") == 0) {
            // The children read it too.
            qputenv("TVX_BENCH_WARM", "1");
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (sizes.empty())
        sizes.push_back(benchsupport::mediaCount);
    int restArgc = int(rest.size());

    // The heap the program has from its start.
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The pictograms load with the catalogue, as in the program.
    TDMPiktogramme pictograms;

    results.resize(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        results[i].catalogue = Build(sizes[i]);
        RegisterSize(runs, results[i]);
    }
    benchmark::Initialize(&restArgc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    PrintStepTimes(results.back().catalogue);
    PrintSummary();
    std::printf("peak resident memory of this process: %ld KB\n", benchsupport::peakRssKb());
    benchmark::Shutdown();
    return 0;
}
