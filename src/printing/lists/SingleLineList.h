#pragma once

#include "ListKeys.h"
#include "ListPage.h"

#include "TFont.h"

#include <QFont>
#include <QString>

#include <array>
#include <vector>

class TPrinter;

// One column of a single-line list: its key, font attribute (0 "Vorgabe",
// 1 "Normal", 2 "Fett", 3 "Kursiv", 4 "Fett/Kursiv"), colour item (0 to 15
// the named colours, 16 "Vorgabe") and width (item 0 "Automatisch", 1
// "Überschrift", or a whole number of millimetres).
struct TListColumn
{
    int Key = 0;
    int Attribute = 0;
    int Colour = 16;
    enum TWidth { wAuto = 0, wCaption = 1, wFixed = 2 };
    TWidth Width = wAuto;
    int WidthMM = 0;
};

struct TSingleLineListOptions
{
    TListKind Kind = lkNormal;
    std::array<TListColumn, 6> Columns;
    bool Descending1 = false;
    bool Descending2 = false;
    bool Heads = false;
    bool AlphaSort = false;
    double MarginLeft = 0;
    double MarginRight = 0;
    TFont LabelFont;
    TFont ValueFont;
    QString FromNumber;
    QString ToNumber;
};

// The list value font with the column's colour and style.
TFont MakeColumnFont(const TFont &valueFont, int attribute, int colour);
// The sort caption: the names of the two sort keys joined by " / ".
QString SortCaption(int key1, int key2);
QString SingleLineListTitle(const TSingleLineListOptions &options);

// Rows of one page; 0 when the page has no room for a row.
int SingleLineRowsPerPage(const TListPage &page, bool heads);
// The pages the rows take, exactly as they are laid out.
int SingleLinePageCount(int rows, int rowsPerPage);

// The six widths in 0.01 mm (-1: a blank column) for the rows.
std::array<int, 6> MeasureColumnWidths(
    const std::vector<TListRow> &rows, const TSingleLineListOptions &options);

// Sorts the rows by the first two columns and prints them on the printer
// (the printer's PDF or device is chosen by the caller), within the page
// selection; the job is begun and ended here. The page frame must have
// room (ListPageHasRoom).
void PrintSingleLineList(
    TPrinter &printer, std::vector<TListRow> &rows, const TSingleLineListOptions &options);
