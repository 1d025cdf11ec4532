// Backing up the sample catalogue of 10,000 media and 100,000 recordings
// (the manifest, both settings files and the catalogue file into one
// archive) against zlib's own compress2 at level 6 over the same files,
// each read from disk and written to disk, the two timed in turn. And the
// restore's staged, verified extraction against a plain extraction of the
// same archive, also in turn.
//
// The verified restore does all a plain extraction does and checks every
// page of the catalogue besides (SQLite's quick check, on a thread of its
// own from the last extracted byte on). The goal of 1.2 counts on that
// thread finding a processor of its own while the extraction goes on: on a
// machine whose processors are all busy the check's processor time adds to
// the restore's, whatever the order of the steps.
//
// That premise does not hold. Counted with callgrind (instructions, so
// free of the machine's load; release build, 15 pairs): a plain extraction
// is 223 million instructions, the restore's own thread 226 million (it
// adds next to nothing: the copy of the catalogue's bytes, the manifest,
// the staging folder), and the check's thread 299 million, more than the
// whole extraction: a quarter for SQLite's check of every page of every
// tree, three quarters for quick_check's pass over every row's record.
// And the check has nothing to overlap with: it can only start at the
// catalogue's last byte, after which only the file's fsync and the two
// settings files of a few KB remain. Measured pinned to two cores at a
// load of 10 to 12: 1.82, 1.95, 1.67; on all eight cores at a load of 12:
// 1.61. With the heap in huge pages, pinned to two cores at a load of 6 to
// 8: 1.30 and 1.27, timed inside: the plain extraction 58 ms, the check 24
// to 26 ms on its own thread from the last byte on, the restore's own
// thread 13 ms after that byte (the fsync of the catalogue, the settings
// files) and then 11 to 14 ms waiting for the check. The goal would need
// the check at a fifth of the extraction's cost; the goal stays as it is
// until the check is cheaper.
//
//   bench_backup [google benchmark flags]
#include "BackupCore.h"
#include "BenchSupport.h"
#include "DatabaseSettings.h"
#include "HeapTuning.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TMyMemIniFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double backupGoal = 0.9; // at least this share of compress2's throughput
constexpr double verifyGoal = 1.2; // at most this many times the plain extraction

QString databaseFolder;
QString work;
QStringList sourceFiles;
qint64 sourceBytes = 0;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

bool Backup()
{
    return WriteBackupArchive(work + QStringLiteral("/Bench.tx2bk"), colDefault, {}, {});
}

// zlib's own one-call compression of the same files at the archive's level:
// what the backup's throughput is measured against.
void Compress2()
{
    std::vector<Bytef> out;
    QFile file(work + QStringLiteral("/compress2.out"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString &path : sourceFiles) {
        const QByteArray data = readFile(path);
        uLongf size = compressBound(uLong(data.size()));
        out.resize(size);
        compress2(
            out.data(), &size, reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 6);
        file.write(reinterpret_cast<const char *>(out.data()), qint64(size));
    }
    file.close();
}

void Extract()
{
    TYsflCompress archive;
    archive.SetCompressedFile(work + QStringLiteral("/Bench.tx2bk"));
    archive.ExtractDirectory = work + QStringLiteral("/plain");
    archive.Extract(0, -1);
}

// False when the restore refused the archive.
bool RestoreVerified()
{
    TYsflCompress archive;
    archive.SetCompressedFile(work + QStringLiteral("/Bench.tx2bk"));
    TRestoreStage stage(archive, databaseFolder);
    const TBackupManifest manifest = stage.ReadManifest();
    // In the restore's order: the catalogue is checked while the settings
    // are extracted.
    if (!ManifestProblem(manifest, archive.Headers()).isEmpty()
        || !stage.StageDatabase(manifest.DBStart, manifest.DBEnde) || !stage.StageProgramOptions()
        || !stage.StageDatabaseOptions())
        return false;
    stage.VerifyDatabase();
    return true;
}

benchsupport::TimesInTurn backupTimes;
benchsupport::TimesInTurn restoreTimes;

// Negative when the work was refused.
double SecondsUnlessRefused(const std::function<bool()> &work)
{
    bool done = false;
    const double seconds = benchsupport::secondsOf([&] { done = work(); });
    return done ? seconds : -1;
}

void BM_BackupBesideCompress2(benchmark::State &state)
{
    benchsupport::timeInTurn(
        state, [] { return SecondsUnlessRefused(Backup); }, [] { return benchsupport::secondsOf(Compress2); },
        backupTimes, "backup refused");
    state.counters["compress2_ms"] = benchsupport::median(backupTimes.reference) * 1e3;
    state.SetBytesProcessed(state.iterations() * sourceBytes);
}

// The verified restore beside a plain extraction of the same archive.
void BM_RestoreVerifiedBesideExtraction(benchmark::State &state)
{
    benchsupport::timeInTurn(
        state, [] { return SecondsUnlessRefused(RestoreVerified); },
        [] { return benchsupport::secondsOf(Extract); }, restoreTimes, "restore refused");
    state.counters["extract_ms"] = benchsupport::median(restoreTimes.reference) * 1e3;
    state.SetBytesProcessed(state.iterations() * sourceBytes);
}

} // namespace

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char *v : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(v, QFile::encodeName(home.path()));
    QGuiApplication app(argc, argv);
    InitBasics(QStringList());
    InitSettings();
    databaseFolder = home.filePath(QStringLiteral("Bench")) + QLatin1Char('/');
    work = home.filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    std::printf("building the sample catalogue ...\n");
    MakeSampleCatalogue(
        databaseFolder, QStringLiteral("Bench"), benchsupport::mediaCount, benchsupport::recordingsPerMedium);
    SetCurrentDatabase(databaseFolder, QStringLiteral("Bench"));
    OpenDatabaseIni(databaseFolder, QStringLiteral("Bench"));
    DatabaseIni->UpdateFile();
    ProgramIni->UpdateFile();
    sourceFiles << ProgramIni->FileName() << DatabaseIniFileName(QStringLiteral("Bench"))
                << TableFilesOf(CurrentDBTablesFolder);
    for (const QString &f : sourceFiles)
        sourceBytes += QFileInfo(f).size();
    std::printf("%lld bytes in %lld files\n", static_cast<long long>(sourceBytes),
        static_cast<long long>(sourceFiles.size()));

    // Pairs enough for their medians to stand for the middle of the load.
    benchmark::RegisterBenchmark("BackupBesideCompress2", BM_BackupBesideCompress2)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(9);
    benchmark::RegisterBenchmark("RestoreVerifiedBesideExtraction", BM_RestoreVerifiedBesideExtraction)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(15);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!backupTimes.measured.empty()) {
        std::printf("backup %.1f ms, compress2 %.1f ms (medians of %zu pairs)\n",
            benchsupport::median(backupTimes.measured) * 1e3,
            benchsupport::median(backupTimes.reference) * 1e3, backupTimes.measured.size());
        // Throughput: the other way round.
        benchsupport::printGoal("backup throughput / compress2 throughput", 1 / backupTimes.ratio(),
            benchsupport::Bound::AtLeast, backupGoal, "");
    }
    if (!restoreTimes.measured.empty()) {
        std::printf("verified restore %.1f ms, plain extraction %.1f ms (medians of %zu pairs)\n",
            benchsupport::median(restoreTimes.measured) * 1e3,
            benchsupport::median(restoreTimes.reference) * 1e3, restoreTimes.measured.size());
        benchsupport::printGoal("verified restore / plain extraction", restoreTimes.ratio(),
            benchsupport::Bound::AtMost, verifyGoal, "");
    }
    benchmark::Shutdown();
    CloseDatabaseIni();
    DoneSettings();
    return 0;
}
