#include "SingleLineList.h"

#include "Colors.h"
#include "OutStuff.h"
#include "PageSelection.h"
#include "StringHelpers.h"
#include "TPrinter.h"

#include <QPainter>

#include <algorithm>

namespace {

bool hasSortOrder(int key)
{
    return key > 0 && key < 40 && key != 3 && key != 4 && key != 9 && key != 10;
}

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

TFont MakeColumnFont(const TFont &valueFont, int attribute, int colour)
{
    TFont font = valueFont;
    if (colour >= 0 && colour <= 15)
        font.Color = ColorChoices[size_t(colour) + 1].Color;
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

int SingleLineRowsPerPage(const TListPage &page, bool heads)
{
    if (page.L <= 0)
        return 0;
    return std::max(0, (page.Bottom - page.Top) / page.L - (heads ? 1 : 0));
}

int SingleLinePageCount(int rows, int rowsPerPage)
{
    if (rowsPerPage <= 0)
        return 0;
    return std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
}

std::array<int, 6> MeasureColumnWidths(
    const std::vector<TListRow> &rows, const TSingleLineListOptions &options)
{
    std::array<int, 6> widths {};
    std::array<QFont, 6> fonts;
    std::array<bool, 6> measured {};
    const QFont head = ListFontStyled(options.LabelFont.ToQFont(), true, 8);
    for (size_t c = 0; c < 6; ++c) {
        const TListColumn &column = options.Columns[c];
        fonts[c] = ListFont(MakeColumnFont(options.ValueFont, column.Attribute, column.Colour).ToQFont());
        if (column.Key == 0)
            widths[c] = -1;
        else if (column.Width == TListColumn::wFixed)
            widths[c] = std::max(0, column.WidthMM) * 100;
        else {
            widths[c]
                = column.Width == TListColumn::wCaption ? ListTextWidth(head, ListKeyCaption(column.Key)) : 0;
            measured[c] = true;
        }
    }
    for (const TListRow &row : rows) {
        if (!row.Recording)
            continue;
        for (size_t c = 0; c < 6; ++c)
            if (measured[c])
                widths[c]
                    = std::max(widths[c], ListTextWidth(fonts[c], ListCellText(options.Columns[c].Key, row)));
    }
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
    printer.SetOrientation(poPortrait);
    printer.BeginDoc();
    const TListPage page = SetupListPage(printer, options.MarginRight, options.MarginLeft, label, value);
    const std::array<int, 6> widths = MeasureColumnWidths(rows, options);
    const int gap = ListTextWidth(ListFont(value), QStringLiteral("  "));
    const int firstY = options.Heads ? page.Top + page.L : page.Top;
    auto finishPage = [&] {
        QPainter &painter = printer.GetCanvas().Painter();
        PrintListHeader(painter, page, headerOf(options, widths, gap), label);
        PrintListPageHeader(painter, page, false, nullptr, label, value);
    };

    int y = firstY;
    PageIsSelected(true);
    for (const TListRow &row : rows) {
        if (printer.Aborted() || PagesPastRange())
            break;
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
        if (!PageSelected) {
            y += page.L;
            continue;
        }
        if (!row.Recording)
            continue;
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
            if (r > page.Right) {
                TextOutInColumn(
                    painter, x, page.Right, y, ListCellText(options.Columns[c].Key, row), aligns[c], true);
                break;
            }
            TextOutInColumn(painter, x, r, y, ListCellText(options.Columns[c].Key, row), aligns[c], true);
            x = r + gap;
        }
        y += page.L;
    }
    // The cancel button has aborted the job already.
    if (printer.Aborted())
        return;
    if (PageSelected && !PagesPastRange())
        finishPage();
    printer.EndDoc();
}
