/*
 * Draws a sheet of label or inlay outlines, and the red measure that shows which distance on that
 * sheet a value stands for. DrawLayoutSheet chooses between labels and inlays, and
 * PrintLayoutTestPage runs the same drawing inside a print job. LayoutDimension turns an input's
 * tag into two points without needing a painter, and DrawLayoutDimension paints such a pair. All
 * lengths are 0.01 mm and nothing here sets a scale, so the painter handed in must already count
 * in that unit.
 */
#include "LayoutSheet.h"

#include "FontStuff.h"
#include "LabelGeometry.h"
#include "LabelPrintRun.h"
#include "OutStuff.h"
#include "TPrinter.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr quint8 HundredthMillimetre = 3;
const QColor BackLabelPen(Qt::blue);
const QColor TopLabelPen(0, 128, 0);
const QColor DimensionPen(Qt::red);

void useFont(QPainter &painter, int height)
{
    // The pixel size set below decides the height in the painter's own units, so 400 gives letters
    // 4 mm high on a sheet counted in 0.01 mm.
    QFont font = NewFont(QStringLiteral("Arial"), 10, 0);
    font.setPixelSize(height);
    painter.setFont(font);
}

// Lines of text in a label from its top-left corner, each one font height
// further in; turned labels read downwards from their right edge.
void labelLines(QPainter &painter, const QRect &label, bool turned, const QStringList &lines)
{
    const int height = TextHeight(painter);
    for (int i = 0; i < lines.size(); ++i) {
        if (turned) {
            // Lines of turned text are upright strips that move left. In a label at 0 that is 5000
            // wide, with a height of 400, the first strip runs from 4450 to 4850 and the second
            // from 4050 to 4450.
            const int right = label.left() + label.width() - 150 - i * height;
            DrawTextInRect(painter, QRect(right - height, label.top() + 150, height, label.height() - 150),
                lines[i], 1, 0, false);
        } else {
            DrawTextInRect(painter,
                QRect(label.left() + 150, label.top() + 150 + i * height, label.width() - 150, height),
                lines[i], 0, 0, false);
        }
    }
}

void drawLabels(QPainter &painter, const TLayoutValues &v, bool testPage)
{
    painter.setBrush(Qt::NoBrush);
    // Both kinds can be in use on one sheet; they are then drawn over each other, told apart by
    // pen colour.
    const struct
    {
        bool used;
        const TLabelFormat *format;
        QColor pen;
        const char *name;
    } kinds[] = { { BackLabelsInUse(v.Page), &v.Back, BackLabelPen, "Rücken" },
        { TopLabelsInUse(v.Page), &v.Top, TopLabelPen, "Oberseite" } };
    for (const auto &kind : kinds) {
        if (!kind.used)
            continue;
        // Width 0 is Qt's cosmetic pen: the outline stays one device pixel wide at any scale of
        // the painter.
        painter.setPen(QPen(kind.pen, 0));
        // Numbering starts again at 1 for each kind.
        int number = 0;
        for (const TLabelPlace &place : LabelPlaces(*kind.format)) {
            painter.drawRoundedRect(place.Rect, 150, 150);
            ++number;
            // Column and Row count from 0 and are shown from 1: the fifth place, with Column 0 and
            // Row 2, reads "#5 [1.3]".
            const QStringList lines = testPage ? QStringList { QString::fromUtf8(kind.name),
                QStringLiteral("#%1 [%2.%3]").arg(number).arg(place.Column + 1).arg(place.Row + 1) }
                                               : QStringList { QStringLiteral("Text") };
            labelLines(painter, place.Rect, kind.format->Gedreht, lines);
        }
    }
}

void drawInlays(QPainter &painter, const TInlayFormat &f)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(BackLabelPen, 0));
    // The turns depend on the format alone, so one set serves every inlay. They must keep the
    // order A, B, C of the areas and names below, as one index reads all three.
    const int turns[] = { InlayQuarterTurn(f.TextDrehungA, f.Drehung),
        InlayQuarterTurn(f.TextDrehungB, f.Drehung), InlayQuarterTurn(f.TextDrehungC, f.Drehung) };
    for (const TInlayPlace &p : InlayPlaces(f)) {
        // An inlay without a C area gets a null pointer here, which the loop skips.
        const QRect *areas[] = { &p.A, &p.B, p.HasC ? &p.C : nullptr };
        const char *names[] = { "Bereich A", "Bereich B", "Bereich C" };
        for (int i = 0; i < 3; ++i) {
            // Too small to show anything in.
            if (!areas[i] || areas[i]->width() < 500 || areas[i]->height() < 500)
                continue;
            painter.drawRect(*areas[i]);
            DrawTextInRect(painter, *areas[i], QString::fromLatin1(names[i]), turns[i], 2, false);
        }
    }
    DrawInlayPageMarks(painter, f);
}

// Rounds to the nearest full millimetre, halves away from zero: 1249 becomes 1200 and 1250 becomes
// 1300.
int wholeMillimetres(int value)
{
    return int(std::lround(value / 100.0)) * 100;
}

// Puts a triangle at each end of a level or upright measure. The ends are first sorted to
// left/right or top/bottom, because the direction codes belong to a side: 0 and 1 for level
// measures, 2 and 3 for upright ones. Inward arrows use the same pair exchanged.
void arrows(QPainter &painter, QPoint from, QPoint to, bool outwards)
{
    const bool horizontal = from.y() == to.y();
    if (from.x() > to.x() || from.y() > to.y())
        std::swap(from, to);
    if (horizontal) {
        DrawFoldTriangle(painter, from, outwards ? 0 : 1);
        DrawFoldTriangle(painter, to, outwards ? 1 : 0);
    } else {
        DrawFoldTriangle(painter, from, outwards ? 2 : 3);
        DrawFoldTriangle(painter, to, outwards ? 3 : 2);
    }
}

} // namespace

QSize LayoutPageSize(const TPageFormat &page)
{
    return page.Orientierung == 1 ? QSize(page.SeitenHoehe, page.SeitenBreite)
                                  : QSize(page.SeitenBreite, page.SeitenHoehe);
}

void DrawLayoutSheet(QPainter &painter, bool inlays, const TLayoutValues &values, bool testPage)
{
    painter.save();
    // The size also applies to the inlay names; apart from it, testPage makes no difference to an
    // inlay sheet.
    useFont(painter, testPage ? 400 : 1000);
    if (inlays)
        drawInlays(painter, values.Inlay);
    else
        drawLabels(painter, values, testPage);
    painter.restore();
}

// Tags 1 and 2 are the page, 3 to 8 the back label, 9 to 14 the top label, 15 to 18 the margins
// and gaps of the inlay, 19 to 24 height and width of its areas A, B and C. Any other tag gives
// two equal points, which DrawLayoutDimension leaves out.
TLayoutDimension LayoutDimension(int tag, const TLayoutValues &v)
{
    const QSize page = LayoutPageSize(v.Page);
    const bool pageTurned = v.Page.Orientierung == 1;
    auto vertical = [](int x, int y, int length) { return TLayoutDimension { { x, y }, { x, y + length } }; };
    auto horizontal = [](int x, int y, int length) {
        return TLayoutDimension { { x, y }, { x + length, y } };
    };
    // Start and gap are rounded separately, so the measure itself is a whole number of
    // millimetres: a start of 1234 with a gap of 260 runs from 1200 to 1500.
    auto spacingAcross = [](int y, int x1, int gap) {
        const int from = wholeMillimetres(x1);
        return TLayoutDimension { { from, y }, { from + wholeMillimetres(gap), y }, true };
    };
    auto spacingDown = [](int x, int y1, int gap) {
        const int from = wholeMillimetres(y1);
        return TLayoutDimension { { x, from }, { x, from + wholeMillimetres(gap) }, true };
    };
    // Tag 1 measures SeitenHoehe and tag 2 SeitenBreite however the page lies; on a turned page
    // they only change direction.
    if (tag == 1)
        return pageTurned ? horizontal(0, 500, page.width()) : vertical(500, 0, page.height());
    if (tag == 2)
        return pageTurned ? vertical(500, 0, page.height()) : horizontal(0, 500, page.width());
    if (tag >= 3 && tag <= 14) {
        const TLabelFormat &f = tag <= 8 ? v.Back : v.Top;
        const QSize label = LabelSizeOnSheet(f);
        // Both label kinds use the same six inputs in the same order: tag 10 gives 7 % 6 = 1, the
        // width of the top label.
        switch ((tag - 3) % 6) {
        case 0: // height
            return f.Gedreht ? horizontal(f.RandLinks, f.RandOben + 500, f.Hoehe)
                             : vertical(f.RandLinks + 500, f.RandOben, f.Hoehe);
        case 1: // width
            return f.Gedreht ? vertical(f.RandLinks + 500, f.RandOben, f.Breite)
                             : horizontal(f.RandLinks, f.RandOben + 500, f.Breite);
        case 2:
            return horizontal(0, f.RandOben + 500, f.RandLinks);
        case 3:
            return vertical(f.RandLinks + 500, 0, f.RandOben);
        // The gap starts behind the first group. With a left margin of 1000 and two labels of 5000
        // in the group, it starts at 11000.
        case 4:
            return spacingAcross(f.RandOben, f.RandLinks + f.HGruppe * label.width(), f.SpAbst);
        default:
            return spacingDown(f.RandLinks, f.RandOben + f.VGruppe * label.height(), f.ReiAbst);
        }
    }
    const TInlayFormat &f = v.Inlay;
    const bool turned = f.Drehung == 1;
    const QSize extent = InlayExtent(f);
    // B and C are lower than the inlay by their MinderungB and MinderungC and sit centred on it: a
    // Hoehe of 10000 with 1000 taken off leaves 9000, starting 500 in.
    const int heightB = f.Hoehe - f.MinderungB;
    const int heightC = f.Hoehe - f.MinderungC;
    // Along the inlay: across the sheet when plain, down it when turned.
    auto area = [&](int start, int offset, int height, bool measureHeight, int width) {
        if (measureHeight)
            return turned ? horizontal(f.RandLinks + offset, f.RandOben + start + 500, height)
                          : vertical(f.RandLinks + start + 500, f.RandOben + offset, height);
        return turned ? vertical(f.RandLinks + offset + 500, f.RandOben + start, width)
                      : horizontal(f.RandLinks + start, f.RandOben + offset + 500, width);
    };
    switch (tag) {
    case 15:
        return horizontal(0, f.RandOben + 500, f.RandLinks);
    case 16:
        return vertical(f.RandLinks + 500, 0, f.RandOben);
    case 17:
        return spacingAcross(f.RandOben, f.RandLinks + extent.width(), f.SpAbst);
    case 18:
        return spacingDown(f.RandLinks, f.RandOben + extent.height(), f.ReiAbst);
    case 19:
        return area(0, 0, f.Hoehe, true, 0);
    case 20:
        return area(0, 0, 0, false, f.BreiteA);
    case 21:
        return area(f.BreiteA, (f.Hoehe - heightB) / 2, heightB, true, 0);
    case 22:
        return area(f.BreiteA, (f.Hoehe - heightB) / 2, 0, false, f.BreiteB);
    case 23:
        return area(f.BreiteA + f.BreiteB, (f.Hoehe - heightC) / 2, heightC, true, 0);
    case 24:
        return area(f.BreiteA + f.BreiteB, (f.Hoehe - heightC) / 2, 0, false, f.BreiteC);
    default:
        return {};
    }
}

void DrawLayoutDimension(QPainter &painter, const TLayoutDimension &d)
{
    // This also drops a gap that was rounded down to nothing, such as 40.
    if (d.From == d.To)
        return;
    painter.save();
    painter.setPen(QPen(DimensionPen, 1));
    painter.setBrush(DimensionPen);
    const bool horizontal = d.From.y() == d.To.y();
    if (!d.Spacing) {
        painter.drawLine(d.From, d.To);
        arrows(painter, d.From, d.To, true);
    } else {
        // Extension lines up from a gap across, to the left of a gap down;
        // the measure 5 mm along them.
        const QPoint out = horizontal ? QPoint(0, -1000) : QPoint(-1000, 0);
        const QPoint along = horizontal ? QPoint(0, -500) : QPoint(-500, 0);
        painter.drawLine(d.From, d.From + out);
        painter.drawLine(d.To, d.To + out);
        const QPoint a = d.From + along;
        const QPoint b = d.To + along;
        // From 10 mm on, the arrows fit between the extension lines. A narrower gap gets them from
        // outside, pointing inwards on 10 mm tails: for a gap from 1200 to 1500 the tails run from
        // 200 to 1200 and from 1500 to 2500.
        const int gap = horizontal ? std::abs(b.x() - a.x()) : std::abs(b.y() - a.y());
        if (gap >= 1000) {
            painter.drawLine(a, b);
            arrows(painter, a, b, true);
        } else {
            const QPoint step = horizontal ? QPoint(1000, 0) : QPoint(0, 1000);
            const QPoint low = horizontal ? (a.x() < b.x() ? a : b) : (a.y() < b.y() ? a : b);
            const QPoint high = low == a ? b : a;
            painter.drawLine(low - step, low);
            painter.drawLine(high, high + step);
            arrows(painter, low, high, false);
        }
    }
    painter.restore();
}

void PrintLayoutTestPage(TPrinter &printer, bool inlays, const TLayoutValues &values)
{
    printer.Title = inlays ? QStringLiteral("Testdruck - Einleger-Layout")
                           : QStringLiteral("Testdruck - Etiketten-Layout");
    // The unit is set before the job begins, as the drawing relies on it for its scale.
    printer.SetUnits(HundredthMillimetre);
    printer.BeginDoc();
    // A failure while drawing aborts the job before the exception goes on to the caller, so EndDoc
    // is reached only by a complete page.
    try {
        DrawLayoutSheet(printer.GetCanvas().Painter(), inlays, values, true);
    } catch (...) {
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}
