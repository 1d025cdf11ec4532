// The quick title search over the sample catalogue of 100,000 recordings,
// one search per keystroke: the texts a user types letter by letter, short
// ones with thousands of hits and long ones with few. Goal: at most 2 ms a
// keystroke. Measured on their own: single texts, the popup list's tagged
// texts for the hits of a short text (made on Enter or the search button
// only), and the first search after a change of the titles, which builds
// the lowered copy of the titles again.
#include "BenchSupport.h"
#include "HeapTuning.h"

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "Session.h"
#include "TAufnInfo.h"
#include "TDMPiktogramme.h"
#include "TFrmMenue.h"
#include "TSortList.h"
#include "TablePassword.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Each keystroke of the text, searched in turn; one iteration types it all.
void Type(benchmark::State &state, const QString &text)
{
    benchsupport::openSampleCatalogue(false);
    TSortList hits;
    QuickSearchTitles(QStringLiteral("x"), hits); // the lowered copy exists
    qint64 found = 0;
    for (auto _ : state) {
        for (qsizetype n = 1; n <= text.size(); ++n) {
            const QString typed = text.left(n);
            QuickSearchTitles(typed, hits);
            found += hits.Count();
        }
    }
    state.counters["keystrokes"] = double(text.size());
    state.counters["hits/keystroke"] = double(found) / double(state.iterations()) / double(text.size());
    state.SetItemsProcessed(qint64(state.iterations()) * text.size());
}

void BM_KeystrokeShortText(benchmark::State &state)
{
    Type(state, QStringLiteral("ta"));
}
void BM_KeystrokeLongText(benchmark::State &state)
{
    Type(state, QStringLiteral("Tatort: Reifezeugnis (4711"));
}
void BM_KeystrokeUmlautText(benchmark::State &state)
{
    Type(state, QStringLiteral("ein käfig voller"));
}

void BM_PopupTextsOfAShortText(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(false);
    TSortList hits;
    QuickSearchTitles(QStringLiteral("ta"), hits);
    for (auto _ : state) {
        for (int i = 0; i < hits.Count(); ++i)
            benchmark::DoNotOptimize(HighlightQuickSearchMatch(
                RecordingColumnText(107, hits.Item<TAufnInfo>(i), DatabaseSettings.TitleSort, false),
                QStringLiteral("ta")));
    }
    state.counters["hits"] = hits.Count();
}

void BM_OneText(benchmark::State &state, const char *text)
{
    benchsupport::openSampleCatalogue(false);
    TSortList hits;
    for (auto _ : state) {
        QuickSearchTitles(QString::fromUtf8(text), hits);
        benchmark::DoNotOptimize(hits.Count());
    }
    state.counters["hits"] = hits.Count();
}
BENCHMARK_CAPTURE(BM_OneText, t, "t")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneText, ta, "ta")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneText, x, "x")->Unit(benchmark::kMillisecond);

void BM_FirstSearchAfterAChange(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(false);
    TSortList hits;
    for (auto _ : state) {
        TitlesChanged();
        QuickSearchTitles(QStringLiteral("boot"), hits);
        benchmark::DoNotOptimize(hits.Count());
    }
}

BENCHMARK(BM_KeystrokeShortText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeLongText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeUmlautText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopupTextsOfAShortText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSearchAfterAChange)->Unit(benchmark::kMillisecond);

// Per keystroke, from the time per iteration.
void PrintGoal(const benchsupport::RatioReporter &reporter, const char *name, int keystrokes)
{
    const double perIteration = reporter.time(name); // milliseconds
    if (perIteration <= 0)
        return;
    const double perKeystroke = perIteration / keystrokes;
    benchsupport::printGoal(
        std::string(name) + ", a keystroke", perKeystroke, benchsupport::Bound::AtMost, 2.0, "ms", 3);
}

} // namespace

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TDMPiktogramme pictograms;
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("recordings searched: %d\n", RecordingsByLfdNr().Count());
    PrintGoal(reporter, "BM_KeystrokeShortText", 2);
    PrintGoal(reporter, "BM_KeystrokeLongText", 26);
    PrintGoal(reporter, "BM_KeystrokeUmlautText", 16);
    benchmark::Shutdown();
    FreeCatalogue();
    CloseAllTables();
    return 0;
}
