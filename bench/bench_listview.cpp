// The sortable list view at size: 1,000 and 100,000 rows filled, sorted by a
// text column through the owner's comparison in the catalogue's German
// order, and one page painted into an image. Goal: sorting 100,000 rows in
// at most 150 ms, and a page painted in the same time at both sizes. The
// sort runs twice: with engine::compareGerman over the whole titles, and
// with the same order compared from the first differing character.
#include "BenchSupport.h"
#include "Collation.h"
#include "TSortListView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Row
{
    int number;
    QString title;
    QString place;
};

constexpr int titleTag = 1;

std::vector<Row> makeRows(int count)
{
    const QStringList &stems = benchsupport::sampleTitles();
    static const char *places[] = { "Köln", "Düsseldorf", "Aachen", "Münster", "Bonn" };
    std::vector<Row> rows;
    rows.reserve(size_t(count));
    std::mt19937 random(42);
    for (int i = 0; i < count; ++i)
        rows.push_back({ i + 1,
            stems[int(random() % unsigned(stems.size()))] + QStringLiteral(" Folge %1").arg(random() % 5000),
            QString::fromUtf8(places[i % 5]) });
    return rows;
}

// The German order of two texts, comparing only from the first code unit
// where they differ: equal units have equal weights, so the result is
// engine::compareGerman's. Titles of a catalogue share long beginnings
// ("Tatort: ..."), which the plain comparison walks twice.
int compareGermanFromDifference(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype k = 0;
    while (k < n && a[k] == b[k])
        ++k;
    if (k > 0 && k < n && a[k - 1].isHighSurrogate())
        --k; // never split a surrogate pair
    return engine::compareGerman(QStringView(a).mid(k), QStringView(b).mid(k));
}

bool prefixSkip = false;

std::unique_ptr<TSortListView> makeView()
{
    auto view = std::make_unique<TSortListView>();
    view->resize(800, 600);
    view->AddColumn(QStringLiteral("Nr."), 60, Qt::AlignRight, 0);
    view->AddColumn(QStringLiteral("Titel"), 300, Qt::AlignLeft, titleTag);
    view->AddColumn(QStringLiteral("Ort"), 150, Qt::AlignLeft, 2);
    view->OnGetCellText = [](TSortListView *sender, int col, int row, bool, QString &text) {
        const Row *r = static_cast<const Row *>(sender->GetItem(row));
        switch (sender->Columns()[col]->Tag) {
        case 0:
            text = QString::number(r->number);
            break;
        case titleTag:
            text = r->title;
            break;
        default:
            text = r->place;
        }
    };
    view->OnCompare = [](TSortListView *sender, void *a, void *b, int &compare) {
        const Row *ra = static_cast<const Row *>(a);
        const Row *rb = static_cast<const Row *>(b);
        if (sender->Columns()[sender->SortColumn]->Tag == titleTag)
            compare = prefixSkip ? compareGermanFromDifference(ra->title, rb->title)
                                 : engine::compareGerman(ra->title, rb->title);
        else
            compare = 0;
        if (compare == 0)
            compare = ra->number < rb->number ? -1 : (ra->number > rb->number ? 1 : 0);
        if (sender->SortDescending)
            compare = -compare;
    };
    view->DefaultSort = -1;
    view->Loaded();
    return view;
}

std::vector<void *> shuffled(std::vector<Row> &rows, std::mt19937 &random)
{
    std::vector<void *> items;
    items.reserve(rows.size());
    for (Row &row : rows)
        items.push_back(&row);
    std::shuffle(items.begin(), items.end(), random);
    return items;
}

void BM_Fill(benchmark::State &state)
{
    auto rows = makeRows(int(state.range(0)));
    auto view = makeView();
    std::mt19937 random(1);
    const auto items = shuffled(rows, random);
    for (auto _ : state) {
        view->BeginUpdate();
        view->Clear();
        for (void *item : items)
            view->AddItem(item);
        view->EndUpdate();
        benchmark::DoNotOptimize(view->GetItemCount());
    }
}

void BM_SortByTitle(benchmark::State &state)
{
    auto rows = makeRows(int(state.range(0)));
    auto view = makeView();
    std::mt19937 random(2);
    for (auto _ : state) {
        state.PauseTiming();
        view->SortColumn = -1;
        view->BeginUpdate();
        view->Clear();
        view->AddItems(shuffled(rows, random));
        view->EndUpdate();
        view->Columns()[0]->SetImageIndex(-1);
        state.ResumeTiming();
        view->SortByColumn(1);
        benchmark::DoNotOptimize(view->GetItem(0));
        state.PauseTiming();
        // Whatever the handler, the result is the plain German order.
        for (int i = 1; i < view->GetItemCount(); ++i) {
            const Row *a = static_cast<const Row *>(view->GetItem(i - 1));
            const Row *b = static_cast<const Row *>(view->GetItem(i));
            const int c = engine::compareGerman(a->title, b->title);
            if (c > 0 || (c == 0 && a->number > b->number)) {
                state.SkipWithError("not in German order");
                break;
            }
        }
        state.ResumeTiming();
    }
}

// The same with a comparison that starts where the titles differ.
void BM_SortByTitleFromDifference(benchmark::State &state)
{
    prefixSkip = true;
    BM_SortByTitle(state);
    prefixSkip = false;
}

// The same sort without the control: the owner's comparison called directly
// by the same algorithm, to tell the control's share from the comparer's.
void BM_SortBaselineWithoutControl(benchmark::State &state)
{
    auto rows = makeRows(int(state.range(0)));
    std::mt19937 random(2);
    for (auto _ : state) {
        state.PauseTiming();
        auto items = shuffled(rows, random);
        state.ResumeTiming();
        std::stable_sort(items.begin(), items.end(), [](void *a, void *b) {
            const Row *ra = static_cast<const Row *>(a);
            const Row *rb = static_cast<const Row *>(b);
            int compare = engine::compareGerman(ra->title, rb->title);
            if (compare == 0)
                compare = ra->number < rb->number ? -1 : (ra->number > rb->number ? 1 : 0);
            return compare < 0;
        });
        benchmark::DoNotOptimize(items.front());
    }
}

void BM_PaintPage(benchmark::State &state)
{
    auto rows = makeRows(int(state.range(0)));
    auto view = makeView();
    std::mt19937 random(3);
    view->AddItems(shuffled(rows, random));
    view->SortByColumn(1);
    // A page of the middle of the list that shows the same titles at both
    // sizes (the middle row's title is another at each size, and a longer
    // text takes longer to draw whatever the size of the list).
    int first = 0;
    while (first < view->GetItemCount()
        && !static_cast<const Row *>(view->GetItem(first))->title.startsWith(QStringLiteral("Lola rennt")))
        ++first;
    view->verticalScrollBar()->setValue(first);
    view->SetSelectedIndex(view->GetTopIndex() + 3);
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        view->PaintRows(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = view->GetVisibleEnd() - view->GetTopIndex();
}

double minOf(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

double maxOf(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", minOf)->ComputeStatistics("max", maxOf);
}

} // namespace

BENCHMARK(BM_Fill)->Apply(sizes);
BENCHMARK(BM_SortByTitle)->Apply(sizes);
BENCHMARK(BM_SortByTitleFromDifference)->Apply(sizes);
BENCHMARK(BM_SortBaselineWithoutControl)->Apply(sizes);
BENCHMARK(BM_PaintPage)->Apply(sizes);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio(
        "page painted, 100,000 rows against 1,000", "BM_PaintPage/100000", "BM_PaintPage/1000", 1.5);
    benchmark::Shutdown();
    return 0;
}
