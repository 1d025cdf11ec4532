#pragma once

#include <QString>

#include <functional>

class QWidget;
class TPrinter;
class TSortListView;

// How a list view is printed as a table: its title, the question asked when
// the list is wider than a portrait page, and what the page header shows
// between the title line and the column captions.
struct TSortListViewPrint
{
    QString Title;
    // The second line of "Drucken der Ergebnisliste ..." and the caption of
    // its third button: the lists word them apart.
    QString TooWideLine
        = QStringLiteral("die Liste passt aber von der Breite nicht vollständig auf eine Seite.");
    QString CancelCaption = QStringLiteral("&Abbrechen");
    // Lines of the header below the print area's top (top) where the
    // captions stand; the rows begin two lines below them.
    int CaptionLine = 0;
    // Draws the header's own lines (the font is Arial 9 and stays for the
    // captions); lineHeight is the row line's height.
    std::function<void(TPrinter &printer, int top, int lineHeight)> DrawHeaderLines;
};

// The pages a list of that many rows prints on: each page holds the rows
// whose line ends above the print bottom (printBottom), starting at the
// first row's position; a page is begun only for a row that follows (so the
// last page is never empty, and the header never reads "Seite 11/10"), and a
// list without rows is one page. A line taller than the room still gets a
// page of its own.
int ListPageCount(int rows, int lineHeight, int firstRowTop, int printBottom);

// Prints the list as shown (rows in their order, the visible columns in
// their order and widths, scaled from the screen to the printer) through the
// printer object, after the page-range dialog. Returns false when the user
// cancelled; nothing is printed then.
bool PrintSortListView(QWidget *owner, TSortListView &list, const TSortListViewPrint &how);
