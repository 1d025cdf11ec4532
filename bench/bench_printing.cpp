// A long list printed through the printer object: 1,000 pages of 60 rows in
// six columns into a PDF file, in device pixels at 600 dpi, through the page
// protocol of every list print. Goals: at least 100 pages a second; only
// page 1,000 of the same list (the other pages skipped, leaving no sheet) in
// at most 1/20 of that time; and that page drawn in a preview in at most
// 20 ms.
#include "BenchSupport.h"
#include "HeapTuning.h"
#include "OutStuff.h"
#include "PageSelection.h"
#include "TListPrintRun.h"
#include "TPreview.h"
#include "TPrinter.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <vector>

namespace {

constexpr int pageCount = 1000;
constexpr int rowsPerPage = 60;
constexpr int columnCount = 6;

// The 60,000 rows are made once, at the first call, and shared from then on by the prints and the
// preview, so both draw the same texts.
const std::vector<QStringList> &rows()
{
    static const std::vector<QStringList> all = [] {
        std::vector<QStringList> made;
        const QStringList &titles = benchsupport::sampleTitles();
        // The last row, i = 59,999, reads K-6000/10, Folge 499, 24.12.1998 and Sammlung 5. Days
        // stop at 28, so the date exists in every month.
        for (int i = 0; i < pageCount * rowsPerPage; ++i)
            made.push_back({ QStringLiteral("K-%1/%2").arg(i / 10 + 1).arg(i % 10 + 1),
                titles[i % titles.size()] + QStringLiteral(" Folge %1").arg(i % 700), QStringLiteral("Krimi"),
                QStringLiteral("%1.%2.1998").arg(i % 28 + 1).arg(i % 12 + 1), QStringLiteral("1:29:00"),
                QStringLiteral("Sammlung %1").arg(i % 9) });
        return made;
    }();
    return all;
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The list through the protocol; columns of 20, 60, 30, 25, -20 and 30 mm.
void printList(int from, int to)
{
    // These globals choose the pages, counted from 1: 0 and 0 print the whole list, 1000 and 1000
    // only its last page. They are set before the run begins.
    FromPage = from;
    ToPage = to;
    TPrinter &printer = ZorPrinter();
    printer.SetPdfOutput(folder().filePath(QStringLiteral("liste.pdf")), 600);
    printer.SetUnits(0);
    printer.SetMarginsMM(8, 15, 8, 10);
    TListPrintRun run(printer);
    run.Begin();
    printer.SetFontSize(8);
    const int mm = printer.MMToPixelsX(1);
    printer.SetTabs({ 20 * mm, 60 * mm, 30 * mm, 25 * mm, -20 * mm, 30 * mm });
    // Points to pixels at 600 dpi, plus a fifth for line spacing. Evaluated from left to right in
    // whole numbers: 8 * 600 = 4800, / 72 = 66, * 6 = 396, / 5 = 79. The font size must be set
    // before this.
    const int rowHeight = printer.GetCanvas().FontSize() * 600 / 72 * 6 / 5;
    const std::vector<QStringList> &all = rows();
    for (int page = 0; page < pageCount && !run.Done(); ++page) {
        int y = printer.GetPrintTop();
        // A page that is not selected still walks its rows and advances y, but draws no text.
        for (int r = 0; r < rowsPerPage; ++r) {
            if (run.Selected())
                printer.TextOutColumns(printer.GetPrintLeft(), y, true, all[size_t(page * rowsPerPage + r)]);
            y += rowHeight;
        }
        // Called only between pages, 999 times for the whole list, so that no further page is
        // begun after the last.
        if (page + 1 < pageCount)
            run.NextPage();
    }
    run.End();
    // Back to "all pages", so that the chosen range does not leak into the next print.
    FromPage = ToPage = 0;
}

void BM_PrintAllPages(benchmark::State &state)
{
    for (auto _ : state)
        printList(0, 0);
    state.counters["pages/s"]
        = benchmark::Counter(double(pageCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PrintOnlyTheLastPage(benchmark::State &state)
{
    for (auto _ : state)
        printList(pageCount, pageCount);
}

// Page 1,000 in a preview of 600 x 850 pixels, in 0.01 mm.
void BM_PreviewOfTheLastPage(benchmark::State &state)
{
    TPreview preview;
    preview.resize(600, 850);
    preview.SetPrinterPage(false);
    preview.SetUserWidth(210);
    preview.SetUserHeight(297);
    const std::vector<QStringList> &all = rows();
    // Runs inside Render(), so it has to be set before the timed loop.
    preview.OnPaint = [&](TPreview *sender) {
        QPainter &painter = *sender->Canvas();
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(282); // 8 points in 0.01 mm
        font.setHintingPreference(QFont::PreferNoHinting);
        painter.setFont(font);
        // The column widths of printList in 0.01 mm. They add up to 18,500, so from x = 800 the
        // table ends at 19,300 of the page's 21,000.
        static const int widths[columnCount] = { 2000, 6000, 3000, 2500, 2000, 3000 };
        int y = 1500;
        for (int r = 0; r < rowsPerPage; ++r) {
            const QStringList &texts = all[size_t((pageCount - 1) * rowsPerPage + r)];
            int x = 800;
            for (int c = 0; c < columnCount; ++c) {
                // The text area ends 1.5 mm before the next column: the first runs from 800 to
                // 2650, the second starts at 2800.
                TextOutInColumn(painter, x, x + widths[c] - 150, y, texts[c], c == 4 ? 1 : 0, true);
                x += widths[c];
            }
            y += 400;
        }
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(preview.Render().constBits());
}

} // namespace

BENCHMARK(BM_PrintAllPages)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PrintOnlyTheLastPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewOfTheLastPage)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    // Qt picks its platform when the application object is made, so this has to be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double all = reporter.time("BM_PrintAllPages");
    if (all > 0) {
        // The time is in milliseconds for one print of 1,000 pages: 10,000 ms would be exactly the
        // 100 pages a second of the goal.
        const double pagesPerSecond = pageCount / (all / 1000);
        benchsupport::printGoal(
            "pages printed a second, all pages", pagesPerSecond, benchsupport::Bound::AtLeast, 100, "", 0);
    }
    reporter.printRatio(
        "only page 1,000 against all pages", "BM_PrintOnlyTheLastPage", "BM_PrintAllPages", 0.05);
    const double preview = reporter.time("BM_PreviewOfTheLastPage");
    if (preview > 0)
        benchsupport::printGoal("preview of page 1,000", preview, benchsupport::Bound::AtMost, 20, "ms", 1);
    FreeZorPrinter();
    benchmark::Shutdown();
    return 0;
}
