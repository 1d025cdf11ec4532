/*
 * Prints a list as a table with one line per recording and up to six columns. PrintSingleLineList
 * drives it: it sorts the rows by the keys of the first two columns, opens the job, measures the
 * column widths over all rows and then walks down the page row by row. The page number and the
 * decision to draw live in the shared PageCounter and PageSelected, which change only through
 * PageIsSelected, so a skipped page is still counted. Each page's header is drawn after its rows,
 * just before the counter moves on.
 */
#include "SingleLineList.h"

#include "Colors.h"
#include "OutStuff.h"
#include "PageSelection.h"
#include "StringHelpers.h"
#include "TPrinter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Keys that fail this test add no name to the sort caption: with keys 5 and 3 the title holds the
// caption of 5 alone, without a slash.
bool hasSortOrder(int key)
{
    return key > 0 && key < 40 && key != 3 && key != 4 && key != 9 && key != 10;
}

// Takes the page number from PageCounter at the moment of the call, so it must run before
// PageIsSelected moves to the next page. Without heads, the column captions and the gap keep their
// defaults.
TListHeader headerOf(const TSingleLineListOptions &options, const std::array<int, 6> &widths, int gap)
{
    TListHeader header;
    header.Title = SingleLineListTitle(options);
    header.FromNumber = options.FromNumber;
    header.ToNumber = options.ToNumber;
    header.Page = PageCounter;
    if (options.Heads) {
        for (size_t c = 0; c < widths.size(); ++c)
            header.Heads.push_back({ ListKeyCaption(options.Columns[c].Key), widths[c],
                ColumnAlignment(options.Columns[c].Key) });
        header.Gap = gap;
    }
    return header;
}

} // namespace

// Starts from a copy of the value font, so a colour outside 0 to 15 or an attribute outside 1 to 4
// keeps what that font has. Colour items sit one place further on in ColorChoices: item 0 reads
// entry 1.
TFont MakeColumnFont(const TFont &valueFont, int attribute, int colour)
{
    TFont font = valueFont;
    if (colour >= 0 && colour <= 15)
        font.Color = ColorChoices[size_t(colour) + 1].Color;
    // Each case replaces the whole style instead of adding to it: an italic value font with
    // attribute 2 becomes bold only.
    switch (attribute) {
    case 1:
        font.Style = 0;
        break;
    case 2:
        font.Style = fsBold;
        break;
    case 3:
        font.Style = fsItalic;
        break;
    case 4:
        font.Style = fsBold | fsItalic;
        break;
    default:
        break;
    }
    return font;
}

QString SortCaption(int key1, int key2)
{
    QStringList names;
    for (int key : { key1, key2 })
        if (hasSortOrder(key))
            names << ListKeyCaption(key);
    return names.join(QStringLiteral(" / "));
}

QString SingleLineListTitle(const TSingleLineListOptions &options)
{
    const QString kind = options.Kind == lkScenes ? QStringLiteral("Szenen-Liste ")
        : options.Kind == lkMusic                 ? QStringLiteral("Musik-Liste ")
                                                  : QStringLiteral("Liste ");
    return kind + SortCaption(options.Columns[0].Key, options.Columns[1].Key);
}

// Must agree with the page break in PrintSingleLineList, where the heads take one line and a row
// ending exactly at Bottom still fits. A frame 25700 high with lines of 500 gives 51 rows, or 50
// with heads.
int SingleLineRowsPerPage(const TListPage &page, bool heads)
{
    if (page.L <= 0)
        return 0;
    return std::max(0, (page.Bottom - page.Top) / page.L - (heads ? 1 : 0));
}

// Rounds up: 101 rows at 50 per page give (101 + 49) / 50 = 3. No rows still make one page,
// because the header is printed even for an empty list.
int SingleLinePageCount(int rows, int rowsPerPage)
{
    if (rowsPerPage <= 0)
        return 0;
    return std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
}

namespace {

// The widest of a column's texts. Shaping a hundred thousand titles costs
// seconds; the sum of a text's character advances is a close estimate
// (shaping moves a text's width by a few percent at most, through kerning
// and ligatures), so only the texts whose estimate comes near the widest
// are shaped.
class WidestText
{
public:
    explicit WidestText(const QFont &font)
        : m_metrics(font)
    { }

    void Add(const QString &text)
    {
        // Numbers, dates and lookup entries repeat: each text once.
        if (m_seen.contains(text))
            return;
        m_seen.insert(text);
        qreal estimate = 0;
        for (const QChar c : text)
            estimate += Advance(c);
        m_candidates.push_back({ estimate, text });
    }

    // Goes from the largest estimate down and stops once even the margin cannot lift a text above
    // the widest shaped so far. With 1000 found, an estimate of 810 is still shaped (1012.5),
    // while 790 (987.5) ends the search, since all later ones are no larger. Without texts the
    // width is 0.
    int Width()
    {
        std::sort(m_candidates.begin(), m_candidates.end(),
            [](const Candidate &a, const Candidate &b) { return a.estimate > b.estimate; });
        qreal widest = 0;
        for (const Candidate &candidate : m_candidates) {
            if (candidate.estimate * margin < widest)
                break;
            widest = std::max(widest, m_metrics.horizontalAdvance(candidate.text));
        }
        // Rounded up: a column as wide as its widest text must not cut it.
        return int(std::ceil(widest));
    }

private:
    // Shaped widths stay within this factor of the estimate.
    static constexpr qreal margin = 1.25;

    struct Candidate
    {
        qreal estimate;
        QString text;
    };

    // Measures each UTF-16 unit once and keeps its advance, so estimating a long list costs mostly
    // lookups.
    qreal Advance(QChar c)
    {
        auto found = m_advances.find(c.unicode());
        if (found == m_advances.end())
            found = m_advances.emplace(c.unicode(), m_metrics.horizontalAdvance(c)).first;
        return found->second;
    }

    QFontMetricsF m_metrics;
    std::unordered_map<char16_t, qreal> m_advances;
    QSet<QString> m_seen;
    std::vector<Candidate> m_candidates;
};

} // namespace

// Only automatic and caption columns get a WidestText; for blank and fixed ones the pointer stays
// null and their cell texts are never built. A caption column starts at the width of its caption,
// which acts as a minimum, while an automatic one starts at 0 and may end up narrower than its
// caption.
std::array<int, 6> MeasureColumnWidths(
    const std::vector<TListRow> &rows, const TSingleLineListOptions &options)
{
    std::array<int, 6> widths {};
    std::array<std::unique_ptr<WidestText>, 6> measured;
    const QFont head = ListFontStyled(options.LabelFont.ToQFont(), true, 8);
    for (size_t c = 0; c < 6; ++c) {
        const TListColumn &column = options.Columns[c];
        // Key 0 is tested first, so a blank column ignores its width setting. A fixed width is
        // kept at 0 or more because a negative value marks a blank column; 25 mm become 2500.
        if (column.Key == 0)
            widths[c] = -1;
        else if (column.Width == TListColumn::wFixed)
            widths[c] = std::max(0, column.WidthMM) * 100;
        else {
            widths[c]
                = column.Width == TListColumn::wCaption ? ListTextWidth(head, ListKeyCaption(column.Key)) : 0;
            measured[c] = std::make_unique<WidestText>(
                ListFont(MakeColumnFont(options.ValueFont, column.Attribute, column.Colour).ToQFont()));
        }
    }
    for (const TListRow &row : rows) {
        if (!row.Recording)
            continue;
        for (size_t c = 0; c < 6; ++c)
            if (measured[c])
                measured[c]->Add(ListCellText(options.Columns[c].Key, row));
    }
    for (size_t c = 0; c < 6; ++c)
        if (measured[c])
            widths[c] = std::max(widths[c], measured[c]->Width());
    return widths;
}

void PrintSingleLineList(
    TPrinter &printer, std::vector<TListRow> &rows, const TSingleLineListOptions &options)
{
    TListSortState state;
    state.PrimaryKey = options.Columns[0].Key;
    state.PrimaryDescending = options.Descending1;
    state.SecondaryKey = options.Columns[1].Key;
    state.SecondaryDescending = options.Descending2;
    state.SceneList = options.Kind == lkScenes;
    state.MusicList = options.Kind == lkMusic;
    state.AlphaSort = options.AlphaSort;
    SortListRows(rows, state);

    std::array<QFont, 6> fonts;
    std::array<QColor, 6> colours;
    std::array<int, 6> aligns {};
    for (size_t c = 0; c < 6; ++c) {
        const TFont font
            = MakeColumnFont(options.ValueFont, options.Columns[c].Attribute, options.Columns[c].Colour);
        fonts[c] = ListFont(font.ToQFont());
        colours[c] = ColorToQColor(font.Color);
        aligns[c] = ColumnAlignment(options.Columns[c].Key);
    }
    const QFont label = options.LabelFont.ToQFont();
    const QFont value = options.ValueFont.ToQFont();

    printer.Title = SingleLineListTitle(options);
    printer.SetUnits(3);
    printer.BeginDoc();
    const TListPage page = SetupListPage(printer, options.MarginRight, options.MarginLeft, label, value);
    const std::array<int, 6> widths = MeasureColumnWidths(rows, options);
    const int gap = ListTextWidth(ListFont(value), QStringLiteral("  "));
    const int firstY = options.Heads ? page.Top + page.L : page.Top;
    // Completes the current page. It is called only for selected pages, and before PageIsSelected
    // changes the number that the header shows.
    auto finishPage = [&] {
        QPainter &painter = printer.GetCanvas().Painter();
        PrintListHeader(painter, page, headerOf(options, widths, gap), label);
        PrintListPageHeader(painter, page, false, nullptr, label, value);
    };

    int y = firstY;
    // PageSelected still holds the answer from an earlier print, so the count has to restart
    // before the first row is looked at.
    PageIsSelected(true);
    for (const TListRow &row : rows) {
        if (printer.Aborted() || PagesPastRange())
            break;
        // A new sheet is opened only after a selected page that has content. With odd pages only,
        // page 1 is finished and a sheet opened, page 2 draws nothing, and page 3 goes on that
        // same sheet.
        if (y + page.L > page.Bottom) {
            if (PageSelected && !printer.PageEmpty()) {
                finishPage();
                printer.NewPage(false);
            }
            PageIsSelected(false);
            y = firstY;
            if (PagesPastRange())
                break;
        }
        // Rows of a skipped page still move y down; without that the page would never fill and the
        // count would not reach the next selected page.
        if (!PageSelected) {
            y += page.L;
            printer.Step();
            continue;
        }
        if (!row.Recording) {
            printer.Step();
            continue;
        }
        QPainter &painter = printer.GetCanvas().Painter();
        int x = page.Left;
        for (size_t c = 0; c < 6; ++c) {
            painter.setFont(fonts[c]);
            painter.setPen(colours[c]);
            if (widths[c] < 0) {
                x += gap - 1;
                continue;
            }
            const int r = x + widths[c];
            // A column that would cross the right edge is cut there and ends the row: with x at
            // 17000, a width of 3000 and the edge at 19000, it gets 2000 and the columns after it
            // are left out.
            if (r > page.Right) {
                TextOutInColumn(
                    painter, x, page.Right, y, ListCellText(options.Columns[c].Key, row), aligns[c], true);
                break;
            }
            TextOutInColumn(painter, x, r, y, ListCellText(options.Columns[c].Key, row), aligns[c], true);
            x = r + gap;
        }
        y += page.L;
        printer.Step();
    }
    // The cancel button has aborted the job already.
    if (printer.Aborted())
        return;
    // The loop finishes a page only when a further row needs room, so the last page, or the single
    // page of an empty list, gets its header here.
    if (PageSelected && !PagesPastRange())
        finishPage();
    printer.EndDoc();
}
