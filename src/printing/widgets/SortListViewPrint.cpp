#include "SortListViewPrint.h"

#include "DialogSeam.h"
#include "FontStuff.h"
#include "OutStuff.h"
#include "PageSelection.h"
#include "TExtDialog.h"
#include "TFrmPrintOptions.h"
#include "TListPrintRun.h"
#include "TPrintProgress.h"
#include "TPrinter.h"
#include "TSortListView.h"
#include "ZorRowPrinter.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// 1 landscape, 2 keep portrait, anything else cancels.
int askOrientation(QWidget *owner, const TSortListViewPrint &how)
{
    TExtDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("DlgOrientierung"));
    dialog.Title = QStringLiteral("Drucken der Ergebnisliste ...");
    dialog.DialogType = mtConfirmation;
    dialog.AddButton(QStringLiteral("&Querformat"), true, -1, -1);
    dialog.AddButton(QStringLiteral("&Hochformat"), true, -1, -1);
    dialog.AddButton(how.CancelCaption, true, -1, -1);
    dialog.DlgButtons.last().Cancel = true;
    dialog.SetBtnSystem({});
    dialog.Info
        = { QStringLiteral("Die Seite(n) soll(en) im \"Hochformat\" ausgedruckt werden,"), how.TooWideLine,
              QString(), QStringLiteral("Soll(en) die Seite(n) im \"Querformat\" ausgedruckt werden"),
              QStringLiteral("oder soll die Ausrichtung beibehalten werden, auch wenn"),
              QStringLiteral("dann die Zeilen ggf. rechts abgeschnitten werden?") };
    if (how.CancelCaption == QLatin1String("&Abbruch"))
        dialog.Info << QString() << QStringLiteral("Sie können den Druck auch abbrechen und Spalten")
                    << QStringLiteral("der Ergebnisliste ausblenden bzw. deren Breite verringern.");
    return dialog.Execute();
}

void setListFont(TPrinter &printer, int points, int style)
{
    printer.GetCanvas().SetFont(NewFont(QStringLiteral("Arial"), points, style));
    printer.SetFontSize(points);
    printer.RefreshFont();
}

bool printList(QWidget *owner, TSortListView &list, const TSortListViewPrint &how)
{
    if (!AskPrintOptions())
        return false;
    TPrinter &printer = ZorPrinter();
    printer.SetUnits(0);
    const double scale = double(printer.PixelsPerInchX()) / std::max(1, list.logicalDpiX());
    TSLVHeaderSections &columns = list.Columns();
    int listWidth = 0;
    for (int i = 0; i < columns.Count(); ++i)
        listWidth += columns[i]->Width();
    if (printer.GetOrientation() == poPortrait && listWidth * scale > printer.PrintableWidth()) {
        switch (askOrientation(owner, how)) {
        case 1:
            printer.SetOrientation(poLandscape);
            break;
        case 2:
            break;
        default:
            return false;
        }
    }
    printer.Title = how.Title;
    printer.SetMarginsMM(8, 15, 15, 20);

    // Nothing is printed past the right margin: the column that reaches
    // past it is cut there, and the columns after it are left out, as the
    // print window's lists do.
    std::vector<int> widths;
    QStringList captions;
    const int room = printer.GetPrintWidth();
    int x = 0;
    for (int i = 0; i < columns.Count(); ++i) {
        const TSLVHeaderSection *column = columns[i];
        const int width = std::clamp(int(std::lround(column->Width() * scale)), 0, std::max(0, room - x));
        x += width;
        widths.push_back(column->ColAlignment & Qt::AlignRight ? -width : width);
        captions << column->Caption();
    }

    // The search, organizing and lending windows have no print panel: the
    // run shows its own box with the bar and "Druck abbrechen".
    TPrintProgress progress(owner, list.GetItemCount());
    TListPrintRun run(printer);
    run.Begin();
    if (!printer.Printing())
        return true;
    setListFont(printer, 8, 0);
    // Measured without the painter, whose every use counts as drawing: a
    // first page outside the chosen pages must stay empty.
    const int lineHeight
        = int(std::lround(QFontMetricsF(printer.GetCanvas().Font(), &printer.GetHandle()).height()));
    const int top = printer.GetPrintTop();
    const int firstRow = top + (how.CaptionLine + 2) * lineHeight;
    const int bottom = printer.GetPrintBottom();
    const int pages = ListPageCount(list.GetItemCount(), lineHeight, firstRow, bottom);
    const QString printedAt = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);

    // Drawn after the page's rows, as the fonts of the rows must not change
    // between them.
    auto header = [&] {
        setListFont(printer, 14, fsBold);
        printer.TextOutAligned(0, top - 3 * lineHeight, how.Title, 1);
        setListFont(printer, 9, 0);
        if (pages > 1)
            printer.TextOutAligned(printer.GetPrintLeft(), top - 3 * lineHeight,
                QStringLiteral("Seite %1/%2").arg(PageCounter).arg(pages), 0);
        printer.TextOutAligned(printer.GetPrintRight(), top - 3 * lineHeight, printedAt, 2);
        if (how.DrawHeaderLines) {
            how.DrawHeaderLines(printer, top, lineHeight);
            setListFont(printer, 9, 0);
        }
        printer.SetTabs(widths);
        const int captionsY = top + how.CaptionLine * lineHeight;
        printer.TextOutColumns(printer.GetPrintLeft(), captionsY, true, captions);
        printer.HorzLine(printer.GetPrintLeft(), printer.GetPrintRight(), captionsY + lineHeight * 3 / 2, 2);
        setListFont(printer, 8, 0);
    };

    ZorRowPrinter rows(printer);
    int y = firstRow;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (run.Selected())
            list.PrintRow(rows, printer.GetPrintLeft(), y, widths, row);
        y += lineHeight;
        printer.Step();
        if (printer.Aborted())
            break;
        if (row + 1 < list.GetItemCount() && y + lineHeight > bottom) {
            if (run.Selected())
                header();
            run.NextPage();
            if (run.Done())
                break;
            if (printer.Printing())
                setListFont(printer, 8, 0);
            y = firstRow;
        }
    }
    if (run.Selected() && PageInRange())
        header();
    run.End();
    return true;
}

} // namespace

bool PrintSortListView(QWidget *owner, TSortListView &list, const TSortListViewPrint &how)
{
    // Told once the run's box is gone, so that the user can answer.
    return printList(owner, list, how) && ConfirmJobPrinted(owner);
}

int ListPageCount(int rows, int lineHeight, int firstRowTop, int printBottom)
{
    if (rows <= 0 || lineHeight <= 0)
        return 1;
    // A row is printed at the position, which then advances one line; the
    // page ends when the next line would pass the bottom.
    const int room = printBottom - firstRowTop;
    const int perPage = room >= lineHeight ? room / lineHeight : 1;
    return (rows + perPage - 1) / perPage;
}
