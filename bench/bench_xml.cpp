// The XML exchange at size: the sample catalogue of 10,000 media with
// 100,000 recordings written as one "tvx2-datenbank" file, and that file
// read (check pass and import pass) into an empty database. Prints the
// export's rate in MB of XML per second, the import's time and its ratio to
// the export's time against their goals.
#include "BenchSupport.h"
#include "HeapTuning.h"

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "MediaModel.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "TMediumInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"
#include "XMLExport.h"
#include "XMLImport.h"
#include "XMLParser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using benchsupport::mediaCount;
using benchsupport::recordingsPerMedium;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString exportFile()
{
    return scratch().filePath(QStringLiteral("katalog.xml"));
}

int databases = 0;

// The plain sample keeps its folders at the default location, as catalogues
// made before folders always stood at "(internes Medium)" do; an import puts
// them there, so the round trip starts from a catalogue as the program
// stores it now.
void MoveFoldersToTheirPseudoLocation()
{
    QList<TMediumInfo *> folders;
    for (int i = 0; i < MediaByLfdNr().Count(); ++i) {
        TMediumInfo *medium = MediaByLfdNr().Item<TMediumInfo>(i);
        if (medium->MedienArt == MediumKindInternal && medium->Standort != StandortInternesMedium())
            folders.append(medium);
    }
    MoveMediaToStandort(folders, StandortInternesMedium());
}

// The sample catalogue of that many media opened, made first unless made
// already in this run.
void OpenDatabase(const QString &name, int media)
{
    static QSet<QString> made;
    CloseDatabaseFiles();
    const QString folder = scratch().filePath(name) + QLatin1Char('/');
    const bool fresh = !made.contains(name);
    if (fresh) {
        MakeSampleCatalogue(folder, name, media, recordingsPerMedium);
        made.insert(name);
    } else {
        SetCurrentDatabase(folder, name);
    }
    const QString tables = CurrentDBTablesFolder;
    OpenDatabaseIni(folder, name);
    if (OpenDatabaseFiles(tables) != OpenResultOK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(name));
        std::exit(1);
    }
    if (fresh)
        MoveFoldersToTheirPseudoLocation();
}

void BM_ExportCatalogue(benchmark::State &state)
{
    OpenDatabase(QStringLiteral("Probe"), mediaCount);
    for (auto _ : state)
        ExportDatenbankXML(exportFile());
    state.SetBytesProcessed(state.iterations() * QFileInfo(exportFile()).size());
    state.counters["MB"] = double(QFileInfo(exportFile()).size()) / 1e6;
}
BENCHMARK(BM_ExportCatalogue)->Unit(benchmark::kMillisecond)->Iterations(5);

// The parser alone over the exported file, with callbacks that do
// nothing: what the check pass costs at least.
void BM_ParseCatalogue(benchmark::State &state)
{
    TXMLParser parser(2048);
    for (const char *name : { "tvx2-datenbank", "kategorien", "kategorie", "medium", "aufnahmen", "aufnahme",
             "kassette", "dvdcd", "extmedium", "intmedium", "titel", "timecode", "aufnlaenge" })
        parser.AddTag(QString::fromLatin1(name), 0);
    std::size_t bytes = 0;
    parser.OnText = [&](int, const std::string &text) { bytes += text.size(); };
    for (auto _ : state) {
        QFile file(exportFile());
        file.open(QIODevice::ReadOnly);
        parser.Parse(file);
    }
    benchmark::DoNotOptimize(bytes);
    state.SetBytesProcessed(state.iterations() * QFileInfo(exportFile()).size());
}
BENCHMARK(BM_ParseCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);

std::vector<double> exportSeconds;
std::vector<double> importSeconds;

// Each import into an empty database is timed beside an export of the
// sample catalogue, the two in turn and the first of each pair taking turns
// too: on a shared machine the load changes within seconds, and a ratio of
// runs next to each other measures the code rather than the load. The
// benchmark's time is the import's; the last step leaves the imported
// catalogue open.
void BM_ImportBesideExport(benchmark::State &state)
{
    bool exportFirst = true;
    const QString again = scratch().filePath(QStringLiteral("beside.xml"));
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 exportNs = 0;
        qint64 importNs = 0;
        QString error;
        bool imported = false;
        const auto exportOnce = [&] {
            OpenDatabase(QStringLiteral("Probe"), mediaCount);
            clock.start();
            ExportDatenbankXML(again);
            exportNs = clock.nsecsElapsed();
        };
        const auto importOnce = [&] {
            OpenDatabase(QStringLiteral("Leer%1").arg(++databases), 0);
            clock.start();
            imported = !ImportDatenbankXML(exportFile(), error);
            importNs = clock.nsecsElapsed();
        };
        if (exportFirst) {
            exportOnce();
            importOnce();
        } else {
            importOnce();
            exportOnce();
            // The imported catalogue is what the round trip exports again.
            OpenDatabase(QStringLiteral("Leer%1").arg(databases), 0);
        }
        exportFirst = !exportFirst;
        if (!imported) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        exportSeconds.push_back(exportNs / 1e9);
        importSeconds.push_back(importNs / 1e9);
        state.SetIterationTime(importNs / 1e9);
    }
    state.counters["recordings"] = RecordingsByLfdNr().Count();
    state.counters["export_ms"] = benchsupport::median(exportSeconds) * 1e3;
}
BENCHMARK(BM_ImportBesideExport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double exportMs = reporter.time("BM_ExportCatalogue");
    const double importMs = benchsupport::median(importSeconds) * 1e3;
    const double exportBesideMs = benchsupport::median(exportSeconds) * 1e3;
    const double megabytes = double(QFileInfo(exportFile()).size()) / 1e6;
    if (exportMs > 0) {
        const double rate = megabytes / (exportMs / 1000.0);
        std::printf("export: %.1f MB of XML in %.0f ms\n", megabytes, exportMs);
        benchsupport::printGoal("export rate", rate, benchsupport::Bound::AtLeast, 100, "MB/s", 1);
    }
    if (importMs > 0)
        benchsupport::printGoal(
            "import of 100,000 recordings", importMs / 1000.0, benchsupport::Bound::AtMost, 2, "s");
    // Both measured in turn, so that a loaded machine slows both alike: the
    // import writes what the export reads, and may cost a few times it.
    if (importMs > 0 && exportBesideMs > 0) {
        std::printf("import %.0f ms beside export %.0f ms (medians of %zu pairs)\n", importMs, exportBesideMs,
            importSeconds.size());
        benchsupport::printGoal("import against the export of the same catalogue", importMs / exportBesideMs,
            benchsupport::Bound::AtMost, 6, "");
    }
    // The imported catalogue written again: the same file.
    if (importMs > 0 && RecordingsByLfdNr().Count() > 0) {
        const QString again = scratch().filePath(QStringLiteral("wieder.xml"));
        ExportDatenbankXML(again);
        QFile a(exportFile());
        QFile b(again);
        const bool same
            = a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
        benchsupport::printCheck(
            "round trip (export, import into an empty database, export) gives the same file", same);
    }
    std::printf("peak resident memory: %ld KB\n", benchsupport::peakRssKb());
    CloseDatabaseFiles();
    benchmark::Shutdown();
    return 0;
}
