/*
 * Turns the stored layout values into rectangles, lines and turn counts, without painting or
 * changing anything. The label functions build on LabelSizeOnSheet and LabelsOfFormat, the inlay
 * functions on InlayExtent and InlaysPerPage, so the places, the grid outline and the marks of a
 * layout come from the same sizes. The place lists are empty when a count is below 1, and their
 * order is the order in which the print runs fill a sheet. The two problem functions test a
 * layout's counts and sizes first and then its grid against the page.
 */
#include "LabelGeometry.h"

#include <algorithm>

namespace {

// Cut to the range 0 to LabelBleed: a gap of 400 gives 200, one of 1000 gives 300, and a negative
// one gives 0.
int halfGap(int gap)
{
    return std::clamp(gap / 2, 0, LabelBleed);
}

// The four values count outwards, which is why left and top are negated for adjusted(); a 0 leaves
// that side on the outline.
QRect grown(const QRect &rect, int left, int top, int right, int bottom)
{
    return rect.adjusted(-left, -top, right, bottom);
}

// The page as it lies in the printer: turned pages swap their sides.
QSize pageSize(const TPageFormat &page)
{
    return page.Orientierung == 1 ? QSize(page.SeitenHoehe, page.SeitenBreite)
                                  : QSize(page.SeitenBreite, page.SeitenHoehe);
}

bool fitsOnPage(const QRect &grid, const TPageFormat &page)
{
    const QSize size = pageSize(page);
    // A page without a stored size (free format not yet measured) is not
    // checked: the printer's own page decides.
    if (size.width() <= 0 || size.height() <= 0)
        return true;
    // Adds the width instead of using right(), which in QRect is left + width - 1. A grid that
    // ends exactly on the page's edge still fits.
    return grid.left() >= 0 && grid.top() >= 0 && grid.left() + grid.width() <= size.width()
        && grid.top() + grid.height() <= size.height();
}

} // namespace

bool BackLabelsInUse(const TPageFormat &page)
{
    return page.Typ == 0 || page.Typ == 2;
}

bool TopLabelsInUse(const TPageFormat &page)
{
    return page.Typ == 1 || page.Typ == 2;
}

QSize LabelSizeOnSheet(const TLabelFormat &format)
{
    return format.Gedreht ? QSize(format.Hoehe, format.Breite) : QSize(format.Breite, format.Hoehe);
}

int LabelsOfFormat(const TLabelFormat &format)
{
    // Tested one by one because two negative counts would multiply to a positive number.
    if (format.Spalten < 1 || format.Reihen < 1 || format.HGruppe < 1 || format.VGruppe < 1)
        return 0;
    return format.Spalten * format.HGruppe * format.Reihen * format.VGruppe;
}

int LabelsPerSheet(const TPageFormat &page, const TLabelFormat &back, const TLabelFormat &top)
{
    // The 99 lets the other format decide the minimum: 10 back labels with Typ 0 give min(10, 99)
    // = 10. With Typ 2 the format with fewer labels limits both, as one position serves a back and
    // a top label.
    const int r = BackLabelsInUse(page) ? LabelsOfFormat(back) : 99;
    const int o = TopLabelsInUse(page) ? LabelsOfFormat(top) : 99;
    return std::min(r, o);
}

std::vector<TLabelPlace> LabelPlaces(const TLabelFormat &f)
{
    std::vector<TLabelPlace> places;
    if (LabelsOfFormat(f) == 0)
        return places;
    const QSize size = LabelSizeOnSheet(f);
    // c and r count the groups, h and v the labels inside a group; the gaps lie between groups
    // only. With RandLinks 500, HGruppe 2, labels 1000 wide and SpAbst 400, c = 1 and h = 1 give x
    // = 500 + 2400 + 1000 = 3900.
    auto place = [&](int c, int h, int r, int v) {
        const int x = f.RandLinks + c * (f.HGruppe * size.width() + f.SpAbst) + h * size.width();
        const int y = f.RandOben + r * (f.VGruppe * size.height() + f.ReiAbst) + v * size.height();
        const QRect rect(x, y, size.width(), size.height());
        // Labels of one group touch each other, so only sides on the group's outer edge start with
        // a bleed.
        int left = h == 0 ? LabelBleed : 0;
        int right = h == f.HGruppe - 1 ? LabelBleed : 0;
        int top = v == 0 ? LabelBleed : 0;
        int bottom = v == f.VGruppe - 1 ? LabelBleed : 0;
        // The full bleed remains only at the grid's edge. With SpAbst 400 the right side of one
        // group and the left side of the next both drop to 200 and meet in the middle of the gap.
        if (left && c > 0)
            left = halfGap(f.SpAbst);
        if (right && c < f.Spalten - 1)
            right = halfGap(f.SpAbst);
        if (top && r > 0)
            top = halfGap(f.ReiAbst);
        if (bottom && r < f.Reihen - 1)
            bottom = halfGap(f.ReiAbst);
        places.push_back({ rect, grown(rect, left, top, right, bottom), c, r });
    };
    // A place's index in the list is the position PrintLabelRun counts, so this order decides
    // where the next medium goes. With two columns and three rows of single labels, the second
    // place is column 1, row 0 on a plain sheet, but column 0, row 1 on a turned one.
    if (!f.Gedreht) {
        for (int r = 0; r < f.Reihen; ++r)
            for (int v = 0; v < f.VGruppe; ++v)
                for (int c = 0; c < f.Spalten; ++c)
                    for (int h = 0; h < f.HGruppe; ++h)
                        place(c, h, r, v);
    } else {
        for (int c = 0; c < f.Spalten; ++c)
            for (int h = 0; h < f.HGruppe; ++h)
                for (int r = 0; r < f.Reihen; ++r)
                    for (int v = 0; v < f.VGruppe; ++v)
                        place(c, h, r, v);
    }
    return places;
}

QRect LabelGridRect(const TLabelFormat &f)
{
    const QSize size = LabelSizeOnSheet(f);
    // There is one gap fewer than groups, and std::max keeps a count of 0 from subtracting one.
    // Three groups of two labels 1000 wide with SpAbst 400 give 6000 + 800 = 6800.
    const int width = f.Spalten * f.HGruppe * size.width() + std::max(0, f.Spalten - 1) * f.SpAbst;
    const int height = f.Reihen * f.VGruppe * size.height() + std::max(0, f.Reihen - 1) * f.ReiAbst;
    return QRect(f.RandLinks, f.RandOben, width, height);
}

QSize InlayExtent(const TInlayFormat &f)
{
    // The areas lie side by side, so their widths add up; an area C too narrow to exist must not
    // widen the inlay.
    const int across = f.BreiteA + f.BreiteB + (InlayHasAreaC(f) ? f.BreiteC : 0);
    return f.Drehung == 1 ? QSize(f.Hoehe, across) : QSize(across, f.Hoehe);
}

int InlaysPerPage(const TInlayFormat &f)
{
    return f.Spalten < 1 || f.Reihen < 1 ? 0 : f.Spalten * f.Reihen;
}

int InlayQuarterTurn(int textTurn, int drehung)
{
    // Text turn 4 on a turned inlay gives 3 + 1 = 4, which the modulo brings back to 0.
    const int own = textTurn >= 1 && textTurn <= 4 ? textTurn - 1 : 0;
    return (own + (drehung == 1 ? 1 : 0)) % 4;
}

std::vector<TInlayPlace> InlayPlaces(const TInlayFormat &f)
{
    std::vector<TInlayPlace> places;
    const int count = InlaysPerPage(f);
    if (count == 0)
        return places;
    const bool turned = f.Drehung == 1;
    const bool hasC = InlayHasAreaC(f);
    const QSize extent = InlayExtent(f);
    for (int row = 0; row < f.Reihen; ++row) {
        for (int c = 0; c < f.Spalten; ++c) {
            const int x = f.RandLinks + c * (extent.width() + f.SpAbst);
            const int y = f.RandOben + row * (extent.height() + f.ReiAbst);
            // The bleed of each side of the inlay's outline, halved towards
            // a neighbouring inlay.
            const int left = c > 0 ? halfGap(f.SpAbst) : LabelBleed;
            const int right = c < f.Spalten - 1 ? halfGap(f.SpAbst) : LabelBleed;
            const int top = row > 0 ? halfGap(f.ReiAbst) : LabelBleed;
            const int bottom = row < f.Reihen - 1 ? halfGap(f.ReiAbst) : LabelBleed;
            TInlayPlace p;
            p.HasC = hasC;
            if (!turned) {
                p.A = QRect(x, y, f.BreiteA, f.Hoehe);
                // Half of MinderungB comes off above, so B stays centred beside A: with Hoehe
                // 10000 and MinderungB 200 it starts 100 lower and is 9800 high. Area C does the
                // same with MinderungC.
                p.B = QRect(x + f.BreiteA, y + f.MinderungB / 2, f.BreiteB, f.Hoehe - f.MinderungB);
                if (hasC)
                    p.C = QRect(
                        x + f.BreiteA + f.BreiteB, y + f.MinderungC / 2, f.BreiteC, f.Hoehe - f.MinderungC);
                // The folds get no bleed: a background stops at its fold.
                p.BackgroundA = grown(p.A, left, top, 0, bottom);
                // B's right side is an outer edge only when there is no area C; otherwise it is a
                // second fold.
                p.BackgroundB = grown(p.B, 0, top, hasC ? 0 : right, bottom);
                if (hasC)
                    p.BackgroundC = grown(p.C, 0, top, right, bottom);
            } else {
                // Turned, the areas lie one below the other and Hoehe runs across the sheet. The
                // reductions therefore narrow B and C, and the sides without bleed are top and
                // bottom ones.
                p.A = QRect(x, y, f.Hoehe, f.BreiteA);
                p.B = QRect(x + f.MinderungB / 2, y + f.BreiteA, f.Hoehe - f.MinderungB, f.BreiteB);
                if (hasC)
                    p.C = QRect(
                        x + f.MinderungC / 2, y + f.BreiteA + f.BreiteB, f.Hoehe - f.MinderungC, f.BreiteC);
                p.BackgroundA = grown(p.A, left, top, right, 0);
                p.BackgroundB = grown(p.B, left, 0, right, hasC ? 0 : bottom);
                if (hasC)
                    p.BackgroundC = grown(p.C, left, 0, right, bottom);
            }
            places.push_back(p);
        }
    }
    return places;
}

QRect InlaySheetRect(const TInlayFormat &f)
{
    // Covers the inlays alone; the marks from InlayPageMarks lie outside it and do not count in
    // the page check.
    const QSize extent = InlayExtent(f);
    return QRect(f.RandLinks, f.RandOben, f.Spalten * extent.width() + std::max(0, f.Spalten - 1) * f.SpAbst,
        f.Reihen * extent.height() + std::max(0, f.Reihen - 1) * f.ReiAbst);
}

TInlayMarks InlayPageMarks(const TInlayFormat &f)
{
    TInlayMarks marks;
    if (InlaysPerPage(f) == 0)
        return marks;
    const QSize extent = InlayExtent(f);
    const int x0 = f.RandLinks;
    const int y0 = f.RandOben;
    const int x1 = x0 + f.Spalten * extent.width() + (f.Spalten - 1) * f.SpAbst;
    const int y1 = y0 + f.Reihen * extent.height() + (f.Reihen - 1) * f.ReiAbst;
    if (f.SchnittMarken) {
        // Both edges of a gap are listed, as the inlays beside it each end at their own. Two
        // columns 9000 wide with x0 1000 and SpAbst 500 give 1000, 10000, 10500 and 19500.
        QVector<int> columnEdges { x0 };
        for (int c = 1; c < f.Spalten; ++c) {
            const int gapStart = x0 + c * extent.width() + (c - 1) * f.SpAbst;
            columnEdges << gapStart << gapStart + f.SpAbst;
        }
        columnEdges << x1;
        // Each edge is marked at both ends, from 100 to 600 outside the grid, so no cut mark runs
        // through an inlay.
        for (int x : columnEdges)
            marks.CutMarks << QLine(x, y0 - 100, x, y0 - 600) << QLine(x, y1 + 100, x, y1 + 600);
        QVector<int> rowEdges { y0 };
        for (int r = 1; r < f.Reihen; ++r) {
            const int gapStart = y0 + r * extent.height() + (r - 1) * f.ReiAbst;
            rowEdges << gapStart << gapStart + f.ReiAbst;
        }
        rowEdges << y1;
        for (int y : rowEdges)
            marks.CutMarks << QLine(x0 - 100, y, x0 - 600, y) << QLine(x1 + 100, y, x1 + 600, y);
    }
    QVector<int> folds;
    const bool turned = f.Drehung == 1;
    // Folds run in one direction only, so one set per column, or per row when turned, serves all
    // inlays lying along it.
    const int groups = turned ? f.Reihen : f.Spalten;
    for (int g = 0; g < groups; ++g) {
        const int start
            = turned ? y0 + g * (extent.height() + f.ReiAbst) : x0 + g * (extent.width() + f.SpAbst);
        folds << start + f.BreiteA;
        if (InlayHasAreaC(f))
            folds << start + f.BreiteA + f.BreiteB;
    }
    for (int fold : folds) {
        if (f.KnickMarken) {
            if (!turned) {
                marks.FoldMarks << QLine(fold, y0 - 100, fold, y0 - 600)
                                << QLine(fold, y1 + 100, fold, y1 + 600);
                // The direction code depends on the side of the grid: 3 above, 2 below, 1 on the
                // left and 0 on the right.
                marks.FoldTriangles << TFoldTriangle { QPoint(fold, y0 - 300), 3 }
                                    << TFoldTriangle { QPoint(fold, y1 + 300), 2 };
            } else {
                marks.FoldMarks << QLine(x0 - 100, fold, x0 - 600, fold)
                                << QLine(x1 + 100, fold, x1 + 600, fold);
                marks.FoldTriangles << TFoldTriangle { QPoint(x0 - 300, fold), 1 }
                                    << TFoldTriangle { QPoint(x1 + 300, fold), 0 };
            }
        }
        // Unlike the marks, these run through the inlays themselves and 500 past the grid at both
        // ends.
        if (f.KnickLinien)
            marks.FoldLines << (turned ? QLine(x0 - 500, fold, x1 + 500, fold)
                                       : QLine(fold, y0 - 500, fold, y1 + 500));
    }
    return marks;
}

QString LabelLayoutProblem(
    const QString &name, const TPageFormat &page, const TLabelFormat &back, const TLabelFormat &top)
{
    for (const TLabelFormat *format : { &back, &top }) {
        // The loop runs over the parameters' addresses, so comparing with &back tells which test
        // applies. A format not in use is skipped, whatever values it holds.
        if (format == &back ? !BackLabelsInUse(page) : !TopLabelsInUse(page))
            continue;
        // LabelsOfFormat looks at the counts alone, so the sizes are tested here. This comes
        // before the page test, which a grid of size 0 could pass.
        if (LabelsOfFormat(*format) == 0 || format->Hoehe <= 0 || format->Breite <= 0)
            return QStringLiteral("Das Layout \"%1\" enthält keine Etiketten: Höhe, Breite, Spalten, Reihen "
                                  "und Gruppen müssen größer als 0 sein.")
                .arg(name);
        if (!fitsOnPage(LabelGridRect(*format), page))
            return QStringLiteral("Die Etiketten des Layouts \"%1\" reichen über das Blatt hinaus.")
                .arg(name);
    }
    return QString();
}

QString InlayLayoutProblem(const QString &name, const TPageFormat &page, const TInlayFormat &format)
{
    // BreiteB is not tested, and a narrow BreiteC only means that the inlay has no area C.
    if (InlaysPerPage(format) == 0 || format.Hoehe <= 0 || format.BreiteA <= 0)
        return QStringLiteral("Das Layout \"%1\" enthält keine Einleger: Höhe, Breite A, Spalten und Reihen "
                              "müssen größer als 0 sein.")
            .arg(name);
    if (!fitsOnPage(InlaySheetRect(format), page))
        return QStringLiteral("Die Einleger des Layouts \"%1\" reichen über das Blatt hinaus.").arg(name);
    return QString();
}
