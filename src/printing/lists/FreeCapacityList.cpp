/*
 * Prints the free stretches as a portrait table in device pixels. The number of pages is worked
 * out first, by stepping through the rows with the same arithmetic as the print loop, because the
 * page header shows it as "Seite n/m". The loop then places the rows and draws the header and
 * footer of a page after its rows, once that page is full or the list ends. Whether anything is
 * drawn depends on the shared PageSelected state, while the row position advances on skipped pages
 * too, so the page breaks don't depend on the selection.
 */
#include "FreeCapacityList.h"

#include "DatabaseSettings.h"
#include "FontSubstitution.h"
#include "FreeCapacity.h"
#include "MediaModel.h"
#include "OutStuff.h"
#include "PageSelection.h"
#include "ProgressIndicator.h"
#include "TPrinter.h"
#include "TSortList.h"
#include "TStandortInfo.h"
#include "TTimeIndexFormat.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>

#include <algorithm>

namespace {

const QString title = QStringLiteral("Freie Kapazitäten / Leerstellen");

// Measured without the painter, which would count as drawing on the page.
QFontMetrics metricsOf(TPrinter &printer)
{
    QFont font = printer.GetCanvas().Font();
    font.setFamily(SubstituteFontFamily(font.family()));
    return QFontMetrics(font);
}

int textWidth(TPrinter &printer, const QString &text)
{
    return metricsOf(printer).horizontalAdvance(text);
}

// Ties the progress display to the scope, so that Finish also runs on the early return after an
// abort.
struct ProgressGuard
{
    explicit ProgressGuard(int count) { ProgressLine->Start(count); }
    ~ProgressGuard() { ProgressLine->Finish(); }
};

} // namespace

// Works with plain numbers, so it needs no printer. With a line height of 20, a first row at 100
// and a bottom of 250 the step is 30. After the fourth row y is 220 and 30 is less than 60, so a
// page holds four rows: four stretches give 1 page, five give 2. No stretches still give 1.
int FreeCapacityPageCount(int stretches, int lineHeight, int firstRowTop, int printBottom)
{
    // Integer division cuts the half: a height of 15 gives a step of 22. The print loop must use
    // the same expression, or the announced number of pages no longer matches the printed ones.
    const int step = lineHeight * 15 / 10;
    int pages = 1;
    int y = firstRowTop;
    for (int i = 0; i < stretches; ++i) {
        y += step;
        // A break needs a following row, so a last row that just fills the page opens no empty
        // one.
        if (i + 1 < stretches && printBottom - y < 3 * lineHeight) {
            ++pages;
            y = firstRowTop;
        }
    }
    return pages;
}

void PrintFreeCapacityList(TPrinter &printer, const std::vector<TFreeStretch> &stretches, int neededMinutes)
{
    ProgressGuard progress(int(stretches.size()));
    printer.SetUnits(0);
    printer.Title = title;
    printer.SetOrientation(poPortrait);
    printer.BeginDoc();
    printer.SetMarginsMM(8, 15, 8, 10);
    const int top = printer.MMToPixelsY(30) + printer.GetMinMarginTop();
    const int bottom = printer.GetPageHeight() - printer.GetMinMarginTop() - printer.GetMinMarginBottom()
        - printer.MMToPixelsY(10);
    const int left = printer.MMToPixelsX(8) + printer.GetMinMarginLeft();
    const int right = printer.GetPageWidth() - printer.GetMinMarginLeft() - printer.GetMinMarginRight()
        - printer.MMToPixelsX(8);
    // The header switches to 14 points bold. Without this reset the following rows would be drawn
    // in that font and would no longer fit the widths and the line height measured at 9 points.
    auto resetFont = [&] {
        QFont font = printer.GetCanvas().Font();
        font.setFamily(QStringLiteral("Arial"));
        font.setBold(false);
        font.setItalic(false);
        printer.GetCanvas().SetFont(font);
        printer.SetFontSize(9);
    };
    resetFont();
    // Measured after the font is set, as the row step, the header offsets and the page count all
    // derive from it.
    const int L = metricsOf(printer).height();

    // Takes the widest name among the stored locations, not just those in the list, with the
    // column head as the minimum.
    int locationWidth = textWidth(printer, QStringLiteral("Standort"));
    TSortList &locations = StandorteByNr;
    for (int i = 0; i < locations.Count(); ++i)
        locationWidth = std::max(locationWidth, textWidth(printer, locations.Item<TStandortInfo>(i)->Name));
    // Eight stops serve the nine texts of the head and of each row. The dash strings are mere
    // gaps, matched by the empty texts in third, fifth and eighth place, so both text lists must
    // keep this order.
    TabStops = { -textWidth(printer, QStringLiteral("Frei in Min.")),
        -textWidth(printer, QStringLiteral(" WWW-0000 ")), textWidth(printer, QStringLiteral("-----")),
        textWidth(printer, QStringLiteral(" DVDR ")), textWidth(printer, QStringLiteral("--")),
        locationWidth + textWidth(printer, QStringLiteral("---")),
        -textWidth(printer, QStringLiteral(" Aufn.")), textWidth(printer, QStringLiteral("-----")) };

    const int firstRow = top + 4 * L;
    const int pages = FreeCapacityPageCount(int(stretches.size()), L, firstRow, bottom);
    // Runs when the rows of the page are done but before PageIsSelected moves on, so that
    // PageCounter still names the page being finished.
    auto header = [&] {
        QFont font = printer.GetCanvas().Font();
        font.setBold(true);
        printer.GetCanvas().SetFont(font);
        printer.SetFontSize(14);
        const int h = metricsOf(printer).height();
        printer.TextOutAligned((left + right) / 2, top - 2 * h, title, 1);
        resetFont();
        if (pages > 1)
            printer.TextOutAligned(
                left, top - L, QStringLiteral("Seite %1/%2").arg(PageCounter).arg(pages), 0);
        const QString now = QLocale(QLocale::German, QLocale::Germany)
                                .toString(QDateTime::currentDateTime(), QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                                .left(20);
        printer.TextOutAligned(right, top - L, now, 2);
        printer.TextOutAligned((left + right) / 2, top - L,
            QStringLiteral("(Gesucht wurden Leerstellen >= %1 Minuten)").arg(neededMinutes), 1);
        printer.HorzLine(left, right, top + L / 2, 2);
        printer.TextOutTabs(left, top + 2 * L,
            { QStringLiteral("Frei"), QStringLiteral("Med-Nr."), QString(), QStringLiteral("Art"), QString(),
                QStringLiteral("Standort"), QStringLiteral("Aufn."), QString(), QStringLiteral("Start") });
        printer.HorzLine(left, right, top + L * 35 / 10, 1);
        // The footer call gets no frame of its own, so these shared values have to be set before
        // it.
        PrintFrameLeft = left;
        PrintFrameTop = top;
        PrintFrameRight = right;
        PrintFrameBottom = bottom;
        PrintPageFooter(printer.GetCanvas().Painter(), 0, 0);
        resetFont();
    };

    PageIsSelected(true);
    int y = firstRow;
    for (size_t i = 0; i < stretches.size(); ++i) {
        if (printer.Aborted())
            return;
        const TFreeStretch &stretch = stretches[i];
        // On a page outside the selection just the drawing is left out; y and the break test below
        // go on as usual.
        if (PageSelected) {
            const TMediumInfo *medium = stretch.medium;
            const QString start = FormatTimeIndex(TFrameRateMode(stretch.timeFormat),
                DatabaseSettings.RecordingPositionFormat, 0, stretch.start, false);
            const int end = printer.TextOutTabs(left, y,
                { QString::number(stretch.length / 60), MediumNumberText(medium), QString(),
                    MediumKindShortText(medium->MedienArt), QString(),
                    medium->Standort ? medium->Standort->Name : QString(),
                    QString::number(RealRecordingCount(medium)), QString(), start + QStringLiteral("   ") });
            printer.HorzLine(end, right, y + L, 1);
        }
        ProgressLine->Step();
        printer.Step();
        y += L * 15 / 10;
        // The same condition as in FreeCapacityPageCount; change both together.
        if (i + 1 < stretches.size() && bottom - y < 3 * L) {
            if (PageSelected) {
                header();
                if (!printer.PageEmpty())
                    printer.NewPage(false);
            }
            PageIsSelected(false);
            // Later pages can't be selected any more, so the rest of the rows need no layout.
            if (PagesPastRange())
                break;
            resetFont();
            y = firstRow;
        }
    }
    // The last page meets no break in the loop, so its header is drawn here. With an empty list
    // this yields a page holding just the header and footer.
    if (PageSelected && PageInRange())
        header();
    printer.EndDoc();
}
