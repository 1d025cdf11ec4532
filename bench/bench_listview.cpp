// The sortable list view at size: 1,000 and 100,000 rows filled, sorted,
// and one page painted into an image. Sorted by a text column in the
// catalogue's German order and by a number column, with keys the owner
// makes once per row, and by the text column through the owner's
// comparison as before, for the difference. Goals: 100,000 rows sorted by
// the text column in at most 50 ms and by the number column in at most 15
// ms (medians of 7 runs), their keys at most 10 MB while they last, the
// order the owner's comparison gives (checked once), and a page painted in
// the same time at both sizes.
#include "BenchSupport.h"
#include "Collation.h"
#include "HeapTuning.h"
#include "TSortListView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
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

// The owner's comparison: the title (ties by the number) or the number.
std::unique_ptr<TSortListView> makeView(bool keys)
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
            compare = engine::compareGerman(ra->title, rb->title);
        else
            compare = 0;
        if (compare == 0)
            compare = ra->number < rb->number ? -1 : (ra->number > rb->number ? 1 : 0);
        if (sender->SortDescending)
            compare = -compare;
    };
    // The same order as keys made once per row.
    if (keys) {
        view->OnGetSortKey = [](TSortListView *sender, void *item, std::string &key) {
            const Row *r = static_cast<const Row *>(item);
            if (sender->Columns()[sender->SortColumn]->Tag == titleTag)
                engine::appendGermanSortKey(r->title, key);
            engine::appendSortNumber(r->number, key);
            return true;
        };
    }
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
    auto view = makeView(true);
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

bool inGermanOrder(const TSortListView &view)
{
    for (int i = 1; i < view.GetItemCount(); ++i) {
        const Row *a = static_cast<const Row *>(view.GetItem(i - 1));
        const Row *b = static_cast<const Row *>(view.GetItem(i));
        const int c = engine::compareGerman(a->title, b->title);
        if (c > 0 || (c == 0 && a->number > b->number))
            return false;
    }
    return true;
}

// Sorts shuffled rows by a column, timing the sort alone.
void sortBy(benchmark::State &state, int column, bool keys)
{
    auto rows = makeRows(int(state.range(0)));
    auto view = makeView(keys);
    std::mt19937 random(2);
    for (auto _ : state) {
        state.PauseTiming();
        view->SortColumn = -1;
        view->BeginUpdate();
        view->Clear();
        view->AddItems(shuffled(rows, random));
        view->EndUpdate();
        for (int c = 0; c < view->Columns().Count(); ++c)
            view->Columns()[c]->SetImageIndex(-1);
        state.ResumeTiming();
        view->SortByColumn(column);
        benchmark::DoNotOptimize(view->GetItem(0));
    }
    if (column == 1 && !inGermanOrder(*view))
        state.SkipWithError("not in German order");
}

void BM_SortByTitleKeys(benchmark::State &state)
{
    sortBy(state, 1, true);
}

void BM_SortByNumberKeys(benchmark::State &state)
{
    sortBy(state, 0, true);
}

// Through the owner's comparison, as before the keys.
void BM_SortByTitleOnCompare(benchmark::State &state)
{
    sortBy(state, 1, false);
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

// A list of that many rows sorted by title and scrolled to a page of its
// middle that shows the same titles at both sizes (the middle row's title is
// another at each size, and a longer text takes longer to draw whatever the
// size of the list).
struct PaintedPage
{
    std::vector<Row> rows;
    std::unique_ptr<TSortListView> view;
    QImage image;

    explicit PaintedPage(int count)
        : rows(makeRows(count))
        , view(makeView(true))
    {
        std::mt19937 random(3);
        view->AddItems(shuffled(rows, random));
        view->SortByColumn(1);
        int first = 0;
        while (first < view->GetItemCount()
            && !static_cast<const Row *>(view->GetItem(first))
                    ->title.startsWith(QStringLiteral("Lola rennt")))
            ++first;
        view->verticalScrollBar()->setValue(first);
        view->SetSelectedIndex(view->GetTopIndex() + 3);
        image = QImage(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    // The seconds of one page painted, of the best of several paints (a
    // page takes about a millisecond).
    double paintSeconds()
    {
        constexpr int paints = 20;
        double best = 0;
        for (int i = 0; i < paints; ++i) {
            const double seconds = benchsupport::secondsOf([this] {
                QPainter painter(&image);
                view->PaintRows(painter);
                painter.end();
                benchmark::DoNotOptimize(image.constBits());
            });
            best = i == 0 ? seconds : std::min(best, seconds);
        }
        return best;
    }
};

benchsupport::TimesInTurn paintTimes;

// The page of 100,000 rows painted in turn with the page of 1,000 rows.
void BM_PaintPageBesideSmallList(benchmark::State &state)
{
    PaintedPage large(100000);
    PaintedPage small(1000);
    benchsupport::timeInTurn(
        state, [&] { return large.paintSeconds(); }, [&] { return small.paintSeconds(); }, paintTimes, "");
    state.counters["rows"] = large.view->GetVisibleEnd() - large.view->GetTopIndex();
    state.counters["small_ms"] = benchsupport::median(paintTimes.reference) * 1e3;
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
BENCHMARK(BM_SortByTitleKeys)->Apply(sizes);
BENCHMARK(BM_SortByNumberKeys)->Apply(sizes);
BENCHMARK(BM_SortByTitleOnCompare)->Apply(sizes);
BENCHMARK(BM_SortBaselineWithoutControl)->Apply(sizes);
BENCHMARK(BM_PaintPageBesideSmallList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);

std::vector<const void *> itemsOf(const TSortListView &view)
{
    std::vector<const void *> items;
    for (int i = 0; i < view.GetItemCount(); ++i)
        items.push_back(view.GetItem(i));
    return items;
}

// Once: 100,000 rows sorted by keys and by the owner's comparison, every
// column both ways, come out in one order; and what the keys took.
void checkKeysAgainstOnCompare()
{
    auto rows = makeRows(100000);
    std::mt19937 random(4);
    const auto items = shuffled(rows, random);
    auto byKeys = makeView(true);
    auto byCompare = makeView(false);
    byKeys->AddItems(items);
    byCompare->AddItems(items);
    bool same = true;
    std::size_t keyMemory = 0;
    for (const int column : { 1, 1, 0, 0 }) {
        byKeys->SortByColumn(column);
        byCompare->SortByColumn(column);
        same = same && itemsOf(*byKeys) == itemsOf(*byCompare);
        if (column == 1)
            keyMemory = std::max(keyMemory, byKeys->SortKeyMemory());
    }
    benchsupport::printCheck(
        "100,000 rows sorted by keys in the order of OnCompare (text and number, both ways)", same);
    benchsupport::printGoal("memory of the keys of 100,000 titles while sorting", double(keyMemory) / 1e6,
        benchsupport::Bound::AtMost, 10, "MB");
}

int main(int argc, char **argv)
{
    // The heap the program has from its start.
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double ms = reporter.time("BM_SortByTitleKeys/100000"); ms > 0)
        benchsupport::printGoal("100,000 rows sorted by a text column (median of 7)", ms,
            benchsupport::Bound::AtMost, 50, "ms", 1);
    if (const double ms = reporter.time("BM_SortByNumberKeys/100000"); ms > 0)
        benchsupport::printGoal("100,000 rows sorted by a number column (median of 7)", ms,
            benchsupport::Bound::AtMost, 15, "ms", 1);
    checkKeysAgainstOnCompare();
    if (!paintTimes.measured.empty())
        benchsupport::printGoal("page painted, 100,000 rows against 1,000", paintTimes.ratio(),
            benchsupport::Bound::AtMost, 1.5, "");
    benchmark::Shutdown();
    return 0;
}
