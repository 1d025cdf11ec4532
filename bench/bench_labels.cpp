// Cassette labels: the labels of 1,000 queued media printed to PDF, back
// and top label of each (ten media to a sheet, so 100 sheets), through the
// label print run at 600 dpi; and one top-label design preview repainted.
// Goals: at least 20 sheets a second; a preview repaint in at most 15 ms.
#include "BenchSupport.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "HeapTuning.h"
#include "LabelDrawing.h"
#include "LabelPrintRun.h"
#include "MediaModel.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TPreview.h"
#include "TPrintDesign.h"
#include "TPrinter.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

// The sheet rate printed in main assumes 100 sheets, that is 1,000 media at ten to a sheet. Both
// must change together.
constexpr int mediaCount = 1000;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// Both benchmarks call this, and a set DatabaseIni marks the catalogue as already open, so the
// sample is made just once. The program aborts if the tables fail to open, as there would be
// nothing to measure.
void openCatalogue()
{
    if (DatabaseIni)
        return;
    const QString name = QStringLiteral("Etiketten");
    const QString folder = scratch().filePath(name) + QLatin1Char('/');
    MakeSampleCatalogue(folder, name, mediaCount, mediaCount * 4);
    SetCurrentDatabase(folder, name);
    OpenDatabaseIni(folder, name);
    if (OpenDatabaseFiles(CurrentDBTablesFolder) != OpenResultOK)
        std::abort();
}

// Collects at most mediaCount media in number order, even if the list holds more. The pointers
// belong to the model and are valid while the catalogue is open.
std::vector<TMediumInfo *> media()
{
    std::vector<TMediumInfo *> all;
    TSortList &list = MediaInNumberOrder();
    for (int i = 0; i < list.Count() && int(all.size()) < mediaCount; ++i)
        all.push_back(list.Item<TMediumInfo>(i));
    return all;
}

// Starts from the default design and switches on the number, title, norm, length, cut lines and a
// blended background, so that drawing a label involves all of these.
TPrintDesign design(TPrintDesignKind kind)
{
    TPrintDesign d = DefaultPrintDesign(kind);
    d.Flags[TPrintDesign::ShowNumber] = true;
    d.Flags[TPrintDesign::ShowTitle] = true;
    d.Flags[TPrintDesign::ShowNorm] = true;
    d.Flags[TPrintDesign::ShowLength] = true;
    d.Flags[TPrintDesign::CutLines] = true;
    d.Background.Enabled = true;
    d.Background.BlendFill = bfVert;
    return d;
}

// Ten spine labels in one column, ten top labels in two columns below.
TLabelRun labelRun(const std::vector<TMediumInfo *> &all, const TPrintDesign &back, const TPrintDesign &top)
{
    TLabelRun run;
    // The page is A4 in hundredths of a millimetre: 21000 x 29700 stands for 210 x 297 mm.
    run.Page = TPageFormat { 2, 2, 21000, 29700, 0 };
    run.Back = TLabelFormat { 1300, 14700, 1, 10, 500, 3000, 0, 0, 1, 1, false };
    run.Top = TLabelFormat { 2800, 8000, 2, 5, 14000, 2000, 500, 0, 1, 1, false };
    // The run keeps the addresses of the two designs, so they must outlive it. The benchmark holds
    // them as locals beside the run.
    run.BackDesign = &back;
    run.TopDesign = &top;
    run.Title = QStringLiteral("Etiketten");
    run.Media = all;
    run.Count = int(all.size());
    return run;
}

void BM_PrintLabelsOf1000Media(benchmark::State &state)
{
    openCatalogue();
    const std::vector<TMediumInfo *> all = media();
    const TPrintDesign back = design(pdBackLabel);
    const TPrintDesign top = design(pdTopLabel);
    const TLabelRun run = labelRun(all, back, top);
    for (auto _ : state) {
        // The output is set again before each run; each iteration writes to the same file name.
        ZorPrinter().SetPdfOutput(scratch().filePath(QStringLiteral("etiketten.pdf")), 600);
        benchmark::DoNotOptimize(PrintLabelRun(ZorPrinter(), run));
    }
    // kIsRate divides the value by the elapsed time. 1,000 media over 2 iterations count as 200
    // sheets.
    state.counters["sheets/s"] = benchmark::Counter(
        double(all.size()) / 10 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The top-label page's preview (86 x 50 mm) of 420 x 250 pixels.
void BM_PreviewRepaint(benchmark::State &state)
{
    openCatalogue();
    const std::vector<TMediumInfo *> all = media();
    // Picks the medium with the most recordings, the fullest label in the sample; on a tie the
    // earlier one stays. The list must not be empty, since front() is taken unchecked.
    TMediumInfo *medium = all.front();
    for (TMediumInfo *m : all)
        if (m->AufnListe.Count() > medium->AufnListe.Count())
            medium = m;
    const TPrintDesign top = design(pdTopLabel);
    TPreview preview;
    preview.resize(420, 250);
    preview.SetPrinterPage(false);
    preview.SetUserWidth(86);
    preview.SetUserHeight(50);
    // The handler captures medium and top by reference, and both live until the function ends,
    // past the last Render. The second rectangle is the label grown by 100 on each side, from 8000
    // x 4600 to 8200 x 4800.
    preview.OnPaint = [&](TPreview *sender) {
        const QRect label(300, 0, 8000, 4600);
        DrawTopLabel(
            *sender->Canvas(), medium, true, true, 0, label.adjusted(-100, -100, 100, 100), label, top);
    };
    // Each pass renders the whole preview into an image, without a window being shown; passing on
    // its pixel pointer keeps the result in use.
    for (auto _ : state)
        benchmark::DoNotOptimize(preview.Render().constBits());
}

} // namespace

BENCHMARK(BM_PrintLabelsOf1000Media)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PreviewRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Milliseconds for 100 sheets become sheets per second: 5,000 ms give 20, just meeting the
    // goal. A benchmark left out by a filter has no positive time and prints nothing.
    if (const double ms = reporter.time("BM_PrintLabelsOf1000Media"); ms > 0)
        benchsupport::printGoal("label sheets of 1,000 media to PDF", 100 / (ms / 1000),
            benchsupport::Bound::AtLeast, 20, "sheets/s", 1);
    if (const double ms = reporter.time("BM_PreviewRepaint"); ms > 0)
        benchsupport::printGoal(
            "a label design preview repainted", ms, benchsupport::Bound::AtMost, 15, "ms", 1);
    FreeZorPrinter();
    // DatabaseIni is set just when a benchmark has opened the catalogue, so a run whose filter
    // matched none has nothing to close.
    if (DatabaseIni)
        CloseDatabaseFiles();
    benchmark::Shutdown();
    return 0;
}
