// The list prints over the sample catalogue of 100,000 recordings. Goals:
// the single-line list of all recordings collected and sorted by two keys
// in at most 1 s; printed into a PDF at least 60 pages a second; a
// multi-line list at least 20 pages a second; the contents preview of a
// cassette of 50 recordings drawn in at most 50 ms.
#include "BenchSupport.h"
#include "HeapTuning.h"

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "ListRecordings.h"
#include "MediaModel.h"
#include "MediumContents.h"
#include "MultiLineList.h"
#include "PageSelection.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "Session.h"
#include "SingleLineList.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"
#include "TPrinter.h"
#include "TSortList.h"
#include "TablePassword.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Puts the numbers from -1 to 400 into each of the six sets, so that the filters hold back no
// recording of the sample. Numbers beyond 400 would not be covered.
TListFilters everything()
{
    TListFilters filters;
    for (int n = -1; n <= 400; ++n)
        for (TDynSet *set : { &filters.Categories, &filters.Classes, &filters.Devices, &filters.Projects,
                 &filters.Norms, &filters.Locations })
            set->Include(n);
    return filters;
}

TSingleLineListOptions singleLine()
{
    TSingleLineListOptions options;
    // The array gives each of the six columns its key by position. The first two, 19 and 17, are
    // also the sort keys in collectAndSort.
    for (int c = 0; c < 6; ++c)
        options.Columns[size_t(c)].Key = std::array { 19, 17, 12, 18, 21, 23 }[size_t(c)];
    options.Heads = true;
    // The range runs from the first medium to the last, so the catalogue must be open before this
    // function is called.
    options.FromNumber = MediumNumberText(FirstMedium());
    options.ToNumber = MediumNumberText(LastMedium());
    return options;
}

// Collects from scratch on each call and sorts by 19, then 17, so an iteration never gets rows
// that are already sorted.
std::vector<TListRow> collectAndSort()
{
    std::vector<TListRow> rows = CollectListRecordings(FirstMedium(), LastMedium(), everything(), lkNormal);
    TListSortState state;
    state.PrimaryKey = 19;
    state.SecondaryKey = 17;
    SortListRows(rows, state);
    return rows;
}

void BM_CollectAndSortAllRecordings(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(true);
    size_t rows = 0;
    for (auto _ : state)
        rows = collectAndSort().size();
    state.counters["rows"] = double(rows);
}

// Used both as the last page printed and as the page count in main's pages per second, so the two
// always agree.
constexpr int printedPages = 100;

void BM_SingleLineListPdf(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(true);
    const TSingleLineListOptions options = singleLine();
    // The rows are collected once before the loop, which leaves printing as the measured work.
    std::vector<TListRow> rows = CollectListRecordings(FirstMedium(), LastMedium(), everything(), lkNormal);
    for (auto _ : state) {
        FromPage = 1;
        ToPage = printedPages;
        ZorPrinter().SetPdfOutput(benchsupport::scratchFolder().filePath(QStringLiteral("single.pdf")), 600);
        PrintSingleLineList(ZorPrinter(), rows, options);
    }
    // The page range is global, so it is set back to 0 to keep the limit from carrying over into a
    // later print.
    FromPage = ToPage = 0;
}

void BM_MultiLineListPdf(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(true);
    TVarSet fields = VarSetCreate(255);
    for (int field : { 109, 102, 103, 106, 110, 111, 114, 18, 5, 7, 3 })
        VarSetInclude(fields, quint16(field));
    TMultiLineListOptions options;
    options.Primary = moTitles;
    options.Fields = fields;
    std::vector<TListRow> rows = CollectListRecordings(FirstMedium(), LastMedium(), everything(), lkNormal);
    for (auto _ : state) {
        FromPage = 1;
        ToPage = printedPages;
        ZorPrinter().SetPdfOutput(benchsupport::scratchFolder().filePath(QStringLiteral("multi.pdf")), 600);
        PrintMultiLineList(ZorPrinter(), rows, options);
    }
    FromPage = ToPage = 0;
    // Frees the set made by VarSetCreate above. This has to wait until the last print, as the
    // options were given the same set.
    VarSetFree(fields);
}

// A cassette of 50 recordings: the sample's first cassette and 40 more in
// memory.
TMediumInfo *fiftyRecordings()
{
    // The static keeps the cassette between calls, so the recordings are added once however often
    // this runs. The sample must hold a cassette with at least one recording, whose category the
    // added ones take.
    static TMediumInfo *cassette = nullptr;
    if (cassette)
        return cassette;
    TSortList &media = MediaInNumberOrder();
    for (int i = 0; i < media.Count() && !cassette; ++i)
        if (media.Item<TMediumInfo>(i)->MedienArt == MediumKindCassette)
            cassette = media.Item<TMediumInfo>(i);
    const TAufnInfo *model = cassette->AufnListe.Item<TAufnInfo>(0);
    // Fills up to 50 from whatever is there: with 10 present, i runs from 10 to 49. The new
    // recordings are neither saved nor passed to EnterRecording; they join the cassette's list
    // alone.
    for (int i = cassette->AufnListe.Count(); i < 50; ++i) {
        TAufnInfo *r = NewAufnInfo(model->Kategorie);
        r->Medium = cassette;
        r->Titel = QStringLiteral("Nachtrag %1").arg(i);
        // The added recordings follow one another without gaps: number 10 starts at 100600 and
        // ends at 100660, where number 11 starts.
        r->TimeCode = 100000 + i * 60;
        r->Laenge = 60;
        r->Inhalt = QStringLiteral(
            "Eine kurze Inhaltsangabe, die über zwei Zeilen läuft, weil sie etwas länger ist.");
        AddRecordingToMediumList(r);
    }
    return cassette;
}

void BM_ContentsPreview(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(true);
    TMediumInfo *cassette = fiftyRecordings();
    TVarSet fields = VarSetCreate(255);
    for (int field : { 7, 3, 5, 97, 109, 102, 103, 110, 123, 124 })
        VarSetInclude(fields, quint16(field));
    TContentsOptions options;
    options.Fields = fields;
    QImage image(600, 850, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // Lets the drawing code work in hundredths of a millimetre on an A4 page while the image
        // has 600 x 850 pixels. One pixel covers about 35 units both ways, so the page isn't
        // distorted.
        painter.setWindow(0, 0, 21000, 29700);
        painter.setViewport(0, 0, 600, 850);
        // Declared after the painter it draws with, so it is destroyed first, and the painter ends
        // before the next pass fills the image.
        TPreviewContentsSheet sheet(painter);
        DrawMediumContents(sheet, ContentsPreviewPage(QRect(0, 0, 21000, 29700), options), cassette, options);
    }
    VarSetFree(fields);
}

} // namespace

BENCHMARK(BM_CollectAndSortAllRecordings)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SingleLineListPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultiLineListPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
// By default benchmarks run in the order they are registered. This one adds recordings to a
// cassette in memory, so it stands after those that work on the sample as it was loaded.
BENCHMARK(BM_ContentsPreview)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    using benchsupport::Bound;
    if (const double t = reporter.time("BM_CollectAndSortAllRecordings"); t > 0)
        benchsupport::printGoal("single-line list of 100,000 recordings collected and sorted by two keys", t,
            Bound::AtMost, 1000, "ms", 0);
    // Turns the time of one print into pages per second: 100 pages in 2,000 ms are 50, which would
    // miss the goal of 60.
    if (const double t = reporter.time("BM_SingleLineListPdf"); t > 0)
        benchsupport::printGoal(
            "single-line list printed to PDF", printedPages / (t / 1000), Bound::AtLeast, 60, "pages/s", 0);
    if (const double t = reporter.time("BM_MultiLineListPdf"); t > 0)
        benchsupport::printGoal(
            "multi-line list printed to PDF", printedPages / (t / 1000), Bound::AtLeast, 20, "pages/s", 0);
    if (const double t = reporter.time("BM_ContentsPreview"); t > 0)
        benchsupport::printGoal("contents preview of a 50-recording cassette", t, Bound::AtMost, 50, "ms", 1);
    // The printer is freed here, while the application object still exists.
    FreeZorPrinter();
    benchmark::Shutdown();
    return 0;
}
