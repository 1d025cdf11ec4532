// Backing up the sample catalogue of 10,000 media and 100,000 recordings
// (the manifest, both settings files and the catalogue file into one
// archive) against zlib's own compress2 at level 6 over the same files,
// each read from disk and written to disk. And the restore's staged,
// verified extraction against a plain extraction of the same archive.
//
//   bench_backup [google benchmark flags]
#include "BackupCore.h"
#include "BenchSupport.h"
#include "DatabaseSettings.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TMyMemIniFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstdio>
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

void BM_Backup(benchmark::State &state)
{
    const QString target = work + QStringLiteral("/Bench.tx2bk");
    for (auto _ : state) {
        if (!WriteBackupArchive(target, colDefault, {}, {}))
            state.SkipWithError("backup refused");
    }
    state.SetBytesProcessed(state.iterations() * sourceBytes);
}

void BM_Compress2(benchmark::State &state)
{
    const QString target = work + QStringLiteral("/compress2.out");
    std::vector<Bytef> out;
    for (auto _ : state) {
        QFile file(target);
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
    state.SetBytesProcessed(state.iterations() * sourceBytes);
}

void BM_Extract(benchmark::State &state)
{
    const QString archivePath = work + QStringLiteral("/Bench.tx2bk");
    for (auto _ : state) {
        TYsflCompress archive;
        archive.SetCompressedFile(archivePath);
        archive.ExtractDirectory = work + QStringLiteral("/plain");
        archive.Extract(0, -1);
    }
    state.SetBytesProcessed(state.iterations() * sourceBytes);
}

void BM_RestoreVerified(benchmark::State &state)
{
    const QString archivePath = work + QStringLiteral("/Bench.tx2bk");
    for (auto _ : state) {
        TYsflCompress archive;
        archive.SetCompressedFile(archivePath);
        TRestoreStage stage(archive, databaseFolder);
        const TBackupManifest manifest = stage.ReadManifest();
        // In the restore's order: the catalogue is checked while the
        // settings are extracted.
        if (!ManifestProblem(manifest, archive.Headers()).isEmpty()
            || !stage.StageDatabase(manifest.DBStart, manifest.DBEnde) || !stage.StageProgramOptions()
            || !stage.StageDatabaseOptions())
            state.SkipWithError("restore refused");
        stage.VerifyDatabase();
    }
    state.SetBytesProcessed(state.iterations() * sourceBytes);
}

} // namespace

int main(int argc, char **argv)
{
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

    benchmark::RegisterBenchmark("Backup", BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Compress2Level6", BM_Compress2)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Extract", BM_Extract)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("RestoreVerified", BM_RestoreVerified)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double backup = reporter.time("Backup");
    const double zlib = reporter.time("Compress2Level6");
    if (backup > 0 && zlib > 0)
        benchsupport::printGoal("backup throughput / compress2 throughput", zlib / backup,
            benchsupport::Bound::AtLeast, backupGoal, "");
    reporter.printRatio("verified restore / plain extraction", "RestoreVerified", "Extract", verifyGoal);
    benchmark::Shutdown();
    CloseDatabaseIni();
    DoneSettings();
    return 0;
}
