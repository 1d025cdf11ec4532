// The search and the statistics over the sample catalogue of 100,000
// recordings. Goals: a full search pass with every filter active at most
// 20 ms (the title test over it is shown beside, without a goal of its own); the statistics' recording and
// media counts at most 20 ms; a tab change of the statistics window drawn at most 100 ms; 100,000 hits listed
// in the search window at most 300 ms.
#include "BenchSupport.h"
#include "HeapTuning.h"

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "InstallSearchWindow.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "SearchFilterPass.h"
#include "SearchTabTests.h"
#include "Session.h"
#include "StatisticsCounts.h"
#include "TDMPiktogramme.h"
#include "TFilterBox.h"
#include "TFrmStatistik.h"
#include "TFrmSuchen.h"
#include "TSortList.h"
#include "TSortListView.h"
#include "TablePassword.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Every filter chosen and activated, each box with every entry selected
// but one that no recording has, so every test runs and most recordings pass.
SearchFilterPass EveryFilter()
{
    TSet40 all;
    for (int n = 1; n <= FilterCount; ++n)
        all.Include(n);
    TSet40 kinds { 1, 2, 3, 4 };
    TDateFilter dates;
    dates.D1 = MakePartialDate(1900, 0, 0);
    dates.M = 3;
    SearchFilterPass pass;
    pass.FilterEinrichten(
        all, all,
        [](int, TDynSet &set) {
            for (int v = -1; v < 400; ++v)
                set.Include(v);
        },
        kinds, dates);
    return pass;
}

// The pass alone: what every tab's search costs before its own test.
void BM_SearchPassEveryFilter(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(true);
    const SearchFilterPass pass = EveryFilter();
    qint64 passed = 0;
    for (auto _ : state) {
        pass.FilterDurchlauf([&](TAufnInfo *) { ++passed; });
        benchmark::DoNotOptimize(passed);
    }
    state.counters["passed"] = double(passed) / double(state.iterations());
}
BENCHMARK(BM_SearchPassEveryFilter)->Unit(benchmark::kMillisecond);

// The pass with the title tab's test of a word in every passing title.
void BM_TitleSearchEveryFilter(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(true);
    const SearchFilterPass pass = EveryFilter();
    const TextSearch search(TextSearchTerm { QStringLiteral("rose"), false, false, true, 4 }, true, {});
    qint64 hits = 0;
    for (auto _ : state) {
        pass.FilterDurchlauf([&](TAufnInfo *r) { hits += TitleMatches(search, r) ? 1 : 0; });
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_TitleSearchEveryFilter)->Unit(benchmark::kMillisecond);

void BM_StatisticsCounts(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(true);
    StatisticsCounts counts;
    for (auto _ : state) {
        counts.CountRecordings(nullptr);
        counts.CountMedia();
        benchmark::DoNotOptimize(counts.RecordingsCounted);
    }
}
BENCHMARK(BM_StatisticsCounts)->Unit(benchmark::kMillisecond);

void BM_StatisticsTabChangeDrawn(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(true);
    TFrmStatistik window;
    window.resize(1000, 700);
    window.ShowView(0);
    window.show();
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % 4;
        window.TCRegister->setCurrentIndex(tab);
        window.grab();
    }
}
BENCHMARK(BM_StatisticsTabChangeDrawn)->Unit(benchmark::kMillisecond);

void BM_HundredThousandHitsListed(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(true);
    TFrmSuchen window;
    window.resize(1000, 700);
    window.ShowView(PageTitel);
    window.show();
    for (auto _ : state) {
        window.SearchStart();
        window.grab();
    }
    state.counters["hits"] = window.LVTitel->GetItemCount();
}
BENCHMARK(BM_HundredThousandHitsListed)->Unit(benchmark::kMillisecond);

void PrintGoal(const benchsupport::RatioReporter &reporter, const char *name, const char *what, double goal)
{
    const double ms = reporter.time(name);
    if (ms > 0)
        benchsupport::printGoal(what, ms, benchsupport::Bound::AtMost, goal, "ms");
}

} // namespace

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TDMPiktogramme pictograms;
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("recordings: %d\n", RecordingsByLfdNr().Count());
    PrintGoal(
        reporter, "BM_SearchPassEveryFilter", "search pass of 100,000 recordings with every filter", 20);
    if (const double ms = reporter.time("BM_TitleSearchEveryFilter"); ms > 0)
        std::printf("the same pass with a title search: %.1f ms\n", ms);
    PrintGoal(reporter, "BM_StatisticsCounts", "statistics counts of 100,000 recordings", 20);
    PrintGoal(reporter, "BM_StatisticsTabChangeDrawn", "statistics tab change drawn", 100);
    PrintGoal(reporter, "BM_HundredThousandHitsListed", "100,000 hits listed in the search window", 300);
    benchmark::Shutdown();
    FreeCatalogue();
    CloseAllTables();
    return 0;
}
