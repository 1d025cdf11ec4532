// The media window showing one medium of many recordings: the panels, their
// information fields and the occupancy bar filled, and the visible panels
// painted. Goal: a medium of 999 recordings shown and painted in at most
// 100 ms, so that even the largest medium opens at once, and at most four
// times the time of a medium of 10 (the fill grows with the recordings,
// the painting only with the visible panels).
#include "BenchSupport.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "HeapTuning.h"
#include "MediaModel.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TFrmMedienVerw.h"
#include "TPanels.h"

#include <QApplication>
#include <QPixmap>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// Five media (an internal one, an external one, two DVDs and a cassette),
// each with that many recordings; the database stays open.
void OpenCatalogue(int recordings)
{
    static int opened = -1;
    if (opened == recordings)
        return;
    if (DatabaseIni)
        CloseDatabaseFiles();
    const QString name = QStringLiteral("Bench%1").arg(recordings);
    const QString folder = scratch().filePath(name) + QLatin1Char('/');
    static QSet<int> built;
    if (!built.contains(recordings)) {
        MakeSampleCatalogue(folder, name, 5, recordings);
        built.insert(recordings);
    }
    SetCurrentDatabase(folder, name);
    OpenDatabaseIni(folder, name);
    if (OpenDatabaseFiles(CurrentDBTablesFolder) != OpenResultOK)
        std::abort();
    opened = recordings;
}

void BM_ShowMedium(benchmark::State &state)
{
    OpenCatalogue(int(state.range(0)));
    TFrmMedienVerw window;
    window.resize(1000, 760);
    window.show();
    window.ShowView(-1);
    TMediumInfo *cassette = MediumByNumber(QString(), 5);
    TMediumInfo *dvd = MediumByNumber(QString(), 4);
    bool flip = false;
    for (auto _ : state) {
        window.ShowMedium(flip ? dvd : cassette);
        flip = !flip;
    }
    state.counters["panels"] = window.Panels1->Count();
}

void BM_ShowAndPaint(benchmark::State &state)
{
    OpenCatalogue(int(state.range(0)));
    TFrmMedienVerw window;
    window.resize(1000, 760);
    window.show();
    window.ShowView(-1);
    TMediumInfo *cassette = MediumByNumber(QString(), 5);
    TMediumInfo *dvd = MediumByNumber(QString(), 4);
    bool flip = false;
    for (auto _ : state) {
        window.ShowMedium(flip ? dvd : cassette);
        flip = !flip;
        benchmark::DoNotOptimize(window.grab());
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int n : { 10, 100, 500, 999 })
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ShowMedium)->Apply(sizes);
BENCHMARK(BM_ShowAndPaint)->Apply(sizes);

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double ms = reporter.time("BM_ShowAndPaint/999"); ms > 0)
        benchsupport::printGoal(
            "a medium of 999 recordings shown and painted", ms, benchsupport::Bound::AtMost, 100, "ms", 1);
    reporter.printRatio(
        "999 recordings against 10, shown and painted", "BM_ShowAndPaint/999", "BM_ShowAndPaint/10", 4);
    if (DatabaseIni)
        CloseDatabaseFiles();
    benchmark::Shutdown();
    return 0;
}
