/*
 * Prints a sort list view as a table with one line per row, with title, captions and footer on
 * each page printed. PrintListView settles options and orientation, scales the columns from screen
 * to printer and then walks through all rows, drawing only those on selected pages. A page's
 * header is drawn after its rows, when the page is left, so the shared page state must still
 * describe that page at that moment. The column widths and the frame also reach the drawing
 * routines through shared variables.
 */
#include "ListViewPrint.h"

#include "FontSubstitution.h"
#include "LendingSupport.h"
#include "MessageParts.h"
#include "OutStuff.h"
#include "PageSelection.h"
#include "TFrmPrintOptions.h"
#include "TPrinter.h"
#include "TSLVHeader.h"
#include "TSortListView.h"
#include "ZorRowPrinter.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>

#include <cmath>
#include <memory>

namespace {

void setFont(TPrinter &printer, int points, bool bold)
{
    QFont font = printer.GetCanvas().Font();
    font.setFamily(QStringLiteral("Arial"));
    font.setBold(bold);
    font.setItalic(false);
    printer.GetCanvas().SetFont(font);
    printer.SetFontSize(points);
}

// Measured without the painter, which would count as drawing on the page.
int lineHeight(TPrinter &printer)
{
    QFont font = printer.GetCanvas().Font();
    font.setFamily(SubstituteFontFamily(font.family()));
    return QFontMetrics(font).height();
}

// "&Querformat" 1, "&Hochformat" 2, "&Abbrechen" 3.
int askOrientation(QWidget *owner)
{
    std::unique_ptr<TExtDialog> dialog(
        MakeMessage(owner, "DlgOrientierung", QStringLiteral("Drucken der Ergebnisliste ..."), mtConfirmation,
            { QStringLiteral("Die Seite(n) soll(en) im \"Hochformat\" ausgedruckt werden,"),
                QStringLiteral("die Liste passt aber von der Breite nicht vollständig auf eine Seite."),
                QString(), QStringLiteral("Soll(en) die Seite(n) im \"Querformat\" ausgedruckt werden"),
                QStringLiteral("oder soll die Ausrichtung beibehalten werden, auch wenn"),
                QStringLiteral("dann die Zeilen ggf. rechts abgeschnitten werden?") },
            QStringList { QStringLiteral("&Querformat"), QStringLiteral("&Hochformat"),
                QStringLiteral("&Abbrechen") }));
    return dialog->Execute();
}

} // namespace

void PrintListView(QWidget *owner, const QString &title, TSortListView *list)
{
    if (!list || !AskPrintOptions())
        return;
    TPrinter &printer = ZorPrinter();
    printer.SetUnits(0);
    // Screen pixels to printer pixels: 600 dpi against 96 dpi gives 6.25, so a column 100 wide
    // prints 625 wide. The lower limit of 1 prevents a division by zero.
    const double scale = double(printer.PixelsPerInchX()) / std::max(1, list->logicalDpiX());
    TSLVHeaderSections &columns = list->Columns();
    int listWidth = 0;
    for (int i = 0; i < columns.Count(); ++i)
        listWidth += columns[i]->Visible() ? columns[i]->Width() : 0;
    if (printer.GetOrientation() == poPortrait && printer.PrintableWidth() < listWidth * scale) {
        const int answer = askOrientation(owner);
        // An answer of 0 counts as "&Abbrechen". "&Hochformat" matches neither test and goes on in
        // portrait, where wide rows may be cut off.
        if (answer == 3 || answer == 0)
            return;
        if (answer == 1)
            printer.SetOrientation(poLandscape);
    }
    printer.Title = title;
    // Orientation and margins are set before the job begins, because the print edges read below
    // depend on them.
    printer.SetMarginsMM(8, 15, 15, 20);
    printer.BeginDoc();
    const int top = printer.GetPrintTop();
    const int bottom = printer.GetPrintBottom();
    const int left = printer.GetPrintLeft();
    const int right = printer.GetPrintRight();
    setFont(printer, 8, false);
    const int L = lineHeight(printer);
    // Two row heights are kept free for the captions and the rule 1.5 heights down. L belongs to
    // the 8 point font set just before and serves as the line step for the whole page.
    const int firstRow = top + 2 * L;
    const int rows = list->GetItemCount();
    const int pages = LendingListPageCount(rows, L, firstRow, bottom);

    std::vector<int> widths;
    QStringList captions;
    for (int i = 0; i < columns.Count(); ++i) {
        const TSLVHeaderSection *column = columns[i];
        const int width = column->Visible() ? int(std::lround(column->Width() * scale)) : 0;
        // A negative width marks a right-aligned column. Hidden columns stay in with width 0 and
        // an empty caption, so that positions still match the list's columns.
        widths.push_back(column->ColAlignment & Qt::AlignRight ? -width : width);
        captions << (column->Visible() ? column->Caption() : QString());
    }

    // Title, page text and date go three row heights above the print area, into the top margin.
    // The row font is set again at the end, since rows follow on the next page.
    auto header = [&] {
        setFont(printer, 14, true);
        printer.TextOutAligned((left + right) / 2, top - 3 * L, title, 1);
        setFont(printer, 9, false);
        const QString page = LendingPageText(PageCounter, pages);
        if (!page.isEmpty())
            printer.TextOutAligned(left, top - 3 * L, page, 0);
        printer.TextOutAligned(right, top - 3 * L,
            QLocale(QLocale::German, QLocale::Germany)
                .toString(QDateTime::currentDateTime(), QStringLiteral("dd.MM.yyyy HH:mm")),
            2);
        TabStops = widths;
        printer.TextOutColumns(left, top, true, captions);
        printer.HorzLine(left, right, top + L * 15 / 10, 2);
        PrintFrameLeft = left;
        PrintFrameTop = top;
        PrintFrameRight = right;
        PrintFrameBottom = bottom;
        PrintPageFooter(printer.GetCanvas().Painter(), false, 0);
        setFont(printer, 8, false);
    };

    ZorRowPrinter rowPrinter(printer);
    PageIsSelected(true);
    int y = firstRow;
    for (int row = 0; row < rows; ++row) {
        // An aborted job is left without EndDoc.
        if (printer.Aborted())
            return;
        if (PageSelected) {
            printer.GetCanvas().UpdateFont();
            list->PrintRow(rowPrinter, left, y, widths, row);
        }
        // Moves on for rows of unselected pages too, so the page breaks fall the same whatever
        // range is printed.
        y += L;
        // Breaks only if another row follows, so a full last page brings no empty one after it.
        // With L 100, first row at 200 and bottom at 1000, eight rows fit: after the eighth, y is
        // 1000 and 1100 is past the bottom.
        if (row + 1 < rows && y + L > bottom) {
            if (PageSelected) {
                header();
                if (!printer.PageEmpty())
                    printer.NewPage(false);
            }
            setFont(printer, 8, false);
            y = firstRow;
            // Has to come after header(), which still needs the page state of the page just
            // filled.
            PageIsSelected(false);
            if (PagesPastRange())
                break;
        }
    }
    // The last page has no break to draw its header. An empty list also comes here and prints its
    // captions alone, while after leaving the loop past the range the test keeps a further header
    // from being drawn.
    if (PageSelected && PageInRange())
        header();
    printer.EndDoc();
}
