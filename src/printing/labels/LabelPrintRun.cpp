/*
 * Prints media onto label sheets or inlay pages by pairing each medium with the next place from
 * the geometry functions and handing both to the drawing functions. Both runs set up the printer,
 * open the job, fill places until the media or the requested count run out, and close through
 * endRun. They start a new page only while media are left, so no blank sheet follows the last one.
 * Step is asked after each place and can stop the run.
 */
#include "LabelPrintRun.h"

#include "LabelDrawing.h"
#include "LabelGeometry.h"
#include "OutStuff.h"
#include "TPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr quint8 HundredthMillimetre = 3;
const QColor Maroon(128, 0, 0);

// A stopped run leaves no output.
int endRun(TPrinter &printer, bool stopped, int printed)
{
    // The -1 replaces the count, so a run stopped after three media does not return 3.
    if (stopped) {
        printer.Abort();
        return -1;
    }
    printer.EndDoc();
    return printed;
}

} // namespace

bool PrinterPrintsColour(TPrinter &printer)
{
    QPrinter &handle = printer.GetHandle();
    // The order matters: PDF output is settled before any device is asked, and a chosen grey scale
    // wins over what the device could do.
    if (handle.outputFormat() == QPrinter::PdfFormat)
        return true;
    if (handle.colorMode() == QPrinter::GrayScale)
        return false;
    const QPrinterInfo info(handle);
    // Without information about the device, colour is assumed.
    if (info.isNull())
        return true;
    return info.supportedColorModes().contains(QPrinter::Color);
}

int PrintLabelRun(TPrinter &printer, const TLabelRun &run)
{
    const int capacity = LabelsPerSheet(run.Page, run.Back, run.Top);
    // Returns before BeginDoc, so nothing to print means no job at all.
    if (capacity <= 0 || run.Count <= 0 || run.Media.empty())
        return 0;
    struct Format
    {
        std::vector<TLabelPlace> places;
        // Dereferenced while drawing, so the design of each format in use must be set.
        const TPrintDesign *design;
        bool back;
        int q;
    };
    std::vector<Format> formats;
    if (BackLabelsInUse(run.Page))
        formats.push_back({ LabelPlaces(run.Back), run.BackDesign, true, LabelQuarterTurn(run.Back) });
    if (TopLabelsInUse(run.Page))
        formats.push_back({ LabelPlaces(run.Top), run.TopDesign, false, LabelQuarterTurn(run.Top) });

    printer.Title = run.Title;
    // Sheets are laid out upright; a list printed across the page before
    // would leave the printer turned and cut the sheet at its right edge.
    printer.SetOrientation(poPortrait);
    printer.SetUnits(HundredthMillimetre);
    printer.BeginDoc();
    int n = std::min<int>(run.Count, int(run.Media.size()));
    // Kept on the sheet: with 10 labels per sheet, a Start of 12 becomes 9.
    int start = std::clamp(run.Start, 0, capacity - 1);
    size_t current = 0;
    int printed = 0;
    int position = 0;
    bool stopped = false;
    while (n > 0 && current < run.Media.size()) {
        // Places before start pass without using up a medium. With capacity 4, Start 2 and three
        // media, positions 2 and 3 take the first two, and the third goes to position 0 of the
        // next sheet.
        if (position >= start) {
            QPainter &painter = printer.GetCanvas().Painter();
            for (const Format &f : formats) {
                // The index is valid for both formats because capacity is the smaller of their
                // counts.
                const TLabelPlace &place = f.places[size_t(position)];
                if (f.back)
                    DrawBackLabel(painter, run.Media[current], true, run.Colour, f.q, place.Background,
                        place.Rect, *f.design);
                else
                    DrawTopLabel(painter, run.Media[current], true, run.Colour, f.q, place.Background,
                        place.Rect, *f.design);
            }
            --n;
            ++current;
            ++printed;
        }
        ++position;
        if (position == capacity && n > 0) {
            printer.NewPage();
            position = 0;
            // The skipped places belong to the first sheet only.
            start = 0;
        }
        // Also asked after the last medium, so a false there still aborts the whole job.
        if (run.Step && !run.Step()) {
            stopped = true;
            break;
        }
    }
    return endRun(printer, stopped, printed);
}

void DrawInlayPageMarks(QPainter &painter, const TInlayFormat &format)
{
    // Spares building the marks when none of the three kinds is switched on.
    if (!format.SchnittMarken && !format.KnickMarken && !format.KnickLinien)
        return;
    const TInlayMarks marks = InlayPageMarks(format);
    painter.save();
    painter.setPen(QPen(Maroon, 1, Qt::SolidLine));
    painter.drawLines(marks.CutMarks);
    painter.drawLines(marks.FoldMarks);
    // The brush fills the fold triangles; save and restore keep it and the pens from reaching
    // later drawing.
    painter.setBrush(Maroon);
    for (const TFoldTriangle &t : marks.FoldTriangles)
        DrawFoldTriangle(painter, t.Tip, t.Direction);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::white);
    painter.drawLines(marks.FoldLines);
    painter.restore();
}

int PrintInlayRun(TPrinter &printer, const TInlayRun &run)
{
    const std::vector<TInlayPlace> places = InlayPlaces(run.Format);
    const int capacity = int(places.size());
    if (capacity == 0 || run.Count <= 0 || run.Media.empty())
        return 0;
    const int drehung = run.Format.Drehung;
    const int qA = InlayQuarterTurn(run.Format.TextDrehungA, drehung);
    const int qB = InlayQuarterTurn(run.Format.TextDrehungB, drehung);
    const int qC = InlayQuarterTurn(run.Format.TextDrehungC, drehung);

    printer.Title = run.Title;
    // Sheets are laid out upright; a list printed across the page before
    // would leave the printer turned and cut the sheet at its right edge.
    printer.SetOrientation(poPortrait);
    printer.SetUnits(HundredthMillimetre);
    printer.BeginDoc();
    int n = std::min<int>(run.Count, int(run.Media.size()));
    int position = 0;
    int printed = 0;
    bool stopped = false;
    for (size_t i = 0; i < run.Media.size() && n > 0; ++i) {
        QPainter &painter = printer.GetCanvas().Painter();
        const TInlayPlace &p = places[size_t(position)];
        TMediumInfo *medium = run.Media[i];
        DrawTopLabel(painter, medium, false, run.Colour, qA, p.BackgroundA, p.A, *run.DesignA);
        DrawBackLabel(painter, medium, false, run.Colour, qB, p.BackgroundB, p.B, *run.DesignB);
        // DesignC is needed only for a format with an area C, while DesignA and DesignB must
        // always be set.
        if (p.HasC)
            DrawBackLabel(painter, medium, false, run.Colour, qC, p.BackgroundC, p.C, *run.DesignC);
        --n;
        ++printed;
        ++position;
        // The marks come after the page's inlays, whose backgrounds can reach 300 outwards and
        // would otherwise cover the start of marks beginning at 100.
        if (position == capacity && n > 0) {
            DrawInlayPageMarks(printer.GetCanvas().Painter(), run.Format);
            printer.NewPage();
            position = 0;
        }
        if (run.Step && !run.Step()) {
            stopped = true;
            break;
        }
    }
    // Marks the last page, full or not, since the loop marks a page only when another follows.
    // With two places and four media, the loop marks page one and this call page two.
    if (!stopped)
        DrawInlayPageMarks(printer.GetCanvas().Painter(), run.Format);
    return endRun(printer, stopped, printed);
}
