#include "LabelGeometry.h"
#include "SymbolText.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TLabelFormat grid(int spalten, int hgruppe, int reihen, int vgruppe, bool gedreht = false)
{
    TLabelFormat f;
    f.Breite = 10000;
    f.Hoehe = 2000;
    f.Spalten = spalten;
    f.HGruppe = hgruppe;
    f.Reihen = reihen;
    f.VGruppe = vgruppe;
    f.RandLinks = 1000;
    f.RandOben = 1500;
    f.SpAbst = 400;
    f.ReiAbst = 1000;
    f.Gedreht = gedreht;
    return f;
}

QStringList corners(const std::vector<TLabelPlace> &places)
{
    QStringList list;
    for (const TLabelPlace &p : places)
        list << QStringLiteral("%1,%2").arg(p.Rect.left()).arg(p.Rect.top());
    return list;
}

TEST(LabelGeometry, PlacesRunAcrossOnAPlainSheetAndDownWhenTurned)
{
    // Two column groups of one label, two row groups of two labels each.
    const TLabelFormat plain = grid(2, 1, 2, 2);
    EXPECT_EQ(corners(LabelPlaces(plain)),
        QStringList({ "1000,1500", "11400,1500", "1000,3500", "11400,3500", "1000,6500", "11400,6500",
            "1000,8500", "11400,8500" }));
    // Turned labels lie 20 x 100 mm and are counted down the columns.
    const TLabelFormat turned = grid(2, 1, 2, 2, true);
    EXPECT_EQ(LabelSizeOnSheet(turned), QSize(2000, 10000));
    EXPECT_EQ(corners(LabelPlaces(turned)),
        QStringList({ "1000,1500", "1000,11500", "1000,22500", "1000,32500", "3400,1500", "3400,11500",
            "3400,22500", "3400,32500" }));
}

TEST(LabelGeometry, BleedsStopHalfwayToTheNeighbouringGroup)
{
    const std::vector<TLabelPlace> places = LabelPlaces(grid(2, 1, 2, 2));
    auto bleed = [&](int i) {
        const TLabelPlace &p = places[size_t(i)];
        return QStringList({ QString::number(p.Rect.left() - p.Background.left()),
                               QString::number(p.Rect.top() - p.Background.top()),
                               QString::number(p.Background.right() - p.Rect.right()),
                               QString::number(p.Background.bottom() - p.Rect.bottom()) })
            .join(QLatin1Char(' '));
    };
    // left top right bottom: the gap between the column groups is 4 mm, so
    // 2 mm each; between row groups 10 mm gives the full 3 mm; inside a
    // vertical group the labels touch and get no bleed.
    EXPECT_EQ(bleed(0), QStringLiteral("300 300 200 0"));
    EXPECT_EQ(bleed(1), QStringLiteral("200 300 300 0"));
    EXPECT_EQ(bleed(2), QStringLiteral("300 0 200 300"));
    EXPECT_EQ(bleed(7), QStringLiteral("200 0 300 300"));
}

TEST(LabelGeometry, CapacityIsTheSmallerFormatInUse)
{
    TPageFormat page;
    const TLabelFormat back = grid(1, 1, 5, 2); // 10
    const TLabelFormat top = grid(2, 1, 6, 1); // 12
    const struct
    {
        int typ;
        int capacity;
    } cases[] = { { 0, 10 }, { 1, 12 }, { 2, 10 } };
    for (const auto &c : cases) {
        page.Typ = c.typ;
        EXPECT_EQ(LabelsPerSheet(page, back, top), c.capacity) << c.typ;
    }
    EXPECT_EQ(LabelsOfFormat(grid(0, 1, 5, 1)), 0);
}

TEST(LabelGeometry, LayoutsThatCannotPrintAreNamed)
{
    TPageFormat a4;
    a4.Typ = 0;
    a4.SeitenBreite = 21000;
    a4.SeitenHoehe = 29700;
    const TLabelFormat fine = grid(1, 1, 5, 2);
    EXPECT_EQ(LabelLayoutProblem(QStringLiteral("Rücken"), a4, fine, TLabelFormat()), QString());
    // Zero counts would divide by zero when the sheet is filled.
    for (TLabelFormat broken : { grid(0, 1, 5, 2), grid(1, 0, 5, 2), grid(1, 1, 0, 2), grid(1, 1, 5, 0) })
        EXPECT_EQ(LabelLayoutProblem(QStringLiteral("Rücken"), a4, broken, TLabelFormat()),
            QStringLiteral("Das Layout \"Rücken\" enthält keine Etiketten: Höhe, Breite, Spalten, Reihen und "
                           "Gruppen müssen größer als 0 sein."));
    // 3 columns of 100 mm do not fit on 210 mm.
    EXPECT_EQ(LabelLayoutProblem(QStringLiteral("Breit"), a4, grid(3, 1, 1, 1), TLabelFormat()),
        QStringLiteral("Die Etiketten des Layouts \"Breit\" reichen über das Blatt hinaus."));
    // ... but do on the page turned.
    a4.Orientierung = 1;
    EXPECT_EQ(LabelLayoutProblem(QStringLiteral("Breit"), a4, grid(2, 1, 1, 1), TLabelFormat()), QString());
    // The top format is not in use for back labels only.
    a4.Orientierung = 0;
    EXPECT_EQ(LabelLayoutProblem(QStringLiteral("Rücken"), a4, fine, grid(0, 0, 0, 0)), QString());

    TInlayFormat inlay;
    inlay.Hoehe = 9000;
    inlay.BreiteA = 6000;
    inlay.BreiteB = 1600;
    EXPECT_EQ(InlayLayoutProblem(QStringLiteral("VHS"), a4, inlay),
        QStringLiteral(
            "Das Layout \"VHS\" enthält keine Einleger: Höhe, Breite A, Spalten und Reihen müssen größer "
            "als 0 sein."));
    inlay.Spalten = 3;
    inlay.Reihen = 1;
    EXPECT_EQ(InlayLayoutProblem(QStringLiteral("VHS"), a4, inlay),
        QStringLiteral("Die Einleger des Layouts \"VHS\" reichen über das Blatt hinaus."));
}

TEST(LabelGeometry, InlayQuarterTurnsFollowTheLayoutDialog)
{
    // Text turn items 1 "0°", 2 "-90°", 3 "180°", 4 "90°"; a turned inlay
    // adds one quarter turn. "0°" on a plain inlay prints upright.
    const struct
    {
        int textTurn, drehung, q;
    } cases[] = { { 1, 0, 0 }, { 2, 0, 1 }, { 3, 0, 2 }, { 4, 0, 3 }, { 1, 1, 1 }, { 2, 1, 2 }, { 3, 1, 3 },
        { 4, 1, 0 }, { 0, 0, 0 } };
    for (const auto &c : cases)
        EXPECT_EQ(InlayQuarterTurn(c.textTurn, c.drehung), c.q) << c.textTurn << "/" << c.drehung;
}

TInlayFormat inlayOf(int breiteC, int drehung)
{
    TInlayFormat f;
    f.Hoehe = 9400;
    f.BreiteA = 6200;
    f.BreiteB = 1600;
    f.BreiteC = breiteC;
    f.MinderungB = 400;
    f.Drehung = drehung;
    f.RandOben = 1000;
    f.RandLinks = 1000;
    f.Spalten = 2;
    f.Reihen = 2;
    f.SpAbst = 400;
    f.ReiAbst = 600;
    f.SchnittMarken = f.KnickMarken = f.KnickLinien = true;
    return f;
}

TEST(LabelGeometry, InlayAreasLieSideBySideOrBelowWhenTurned)
{
    const auto plain = InlayPlaces(inlayOf(1400, 0));
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(plain[0].A, QRect(1000, 1000, 6200, 9400));
    EXPECT_EQ(plain[0].B, QRect(7200, 1200, 1600, 9000));
    EXPECT_TRUE(plain[0].HasC);
    EXPECT_EQ(plain[0].C, QRect(8800, 1000, 1400, 9400));
    // The next row starts one whole inlay plus the gap lower, whatever B's
    // reduction.
    EXPECT_EQ(plain[2].A.top(), 1000 + 9400 + 600);
    EXPECT_EQ(plain[1].A.left(), 1000 + 9200 + 400);
    const auto turned = InlayPlaces(inlayOf(0, 1));
    EXPECT_FALSE(turned[0].HasC);
    EXPECT_EQ(turned[0].A, QRect(1000, 1000, 9400, 6200));
    EXPECT_EQ(turned[0].B, QRect(1200, 7200, 9000, 1600));
    // Without area C, B bleeds 3 mm at its free end; the fold gets none.
    EXPECT_EQ(turned[2].BackgroundB.bottom() - turned[2].B.bottom(), 300);
    EXPECT_EQ(turned[0].BackgroundB.bottom() - turned[0].B.bottom(), 300);
    EXPECT_EQ(turned[0].BackgroundB.top(), turned[0].B.top());
    EXPECT_EQ(turned[0].BackgroundA.bottom(), turned[0].A.bottom());
    EXPECT_EQ(InlaysPerPage(inlayOf(0, 0)), 4);
}

// An area bleeds at the inlay's outer edges and not at its folds, whichever
// way the inlay lies.
TEST(LabelGeometry, InlayAreasBleedAtTheOuterEdgesOnly)
{
    auto bleed = [](const QRect &area, const QRect &background) {
        return QStringLiteral("%1/%2/%3/%4")
            .arg(area.left() - background.left())
            .arg(area.top() - background.top())
            .arg(background.right() - area.right())
            .arg(background.bottom() - area.bottom());
    };
    TInlayFormat f;
    f.Hoehe = 9400;
    f.BreiteA = 6200;
    f.BreiteB = 1600;
    f.RandOben = f.RandLinks = 1000;
    f.Spalten = f.Reihen = 1;
    const struct
    {
        int breiteC, drehung;
        const char *a, *b, *c;
    } cases[] = {
        { 0, 0, "300/300/0/300", "0/300/300/300", "" },
        { 1400, 0, "300/300/0/300", "0/300/0/300", "0/300/300/300" },
        { 0, 1, "300/300/300/0", "300/0/300/300", "" },
        { 1400, 1, "300/300/300/0", "300/0/300/0", "300/0/300/300" },
    };
    for (const auto &c : cases) {
        f.BreiteC = c.breiteC;
        f.Drehung = c.drehung;
        const auto places = InlayPlaces(f);
        ASSERT_EQ(places.size(), 1u);
        const TInlayPlace &p = places[0];
        EXPECT_EQ(bleed(p.A, p.BackgroundA), QString::fromLatin1(c.a)) << c.breiteC << "/" << c.drehung;
        EXPECT_EQ(bleed(p.B, p.BackgroundB), QString::fromLatin1(c.b)) << c.breiteC << "/" << c.drehung;
        if (p.HasC) {
            EXPECT_EQ(bleed(p.C, p.BackgroundC), QString::fromLatin1(c.c)) << c.breiteC << "/" << c.drehung;
        }
    }
}

TEST(LabelGeometry, InlayMarksSitOutsideTheSheet)
{
    const TInlayMarks marks = InlayPageMarks(inlayOf(1400, 0));
    // Cut marks at x0, both sides of the one column gap and x1, up and down;
    // at y0, both sides of the row gap and y1, left and right.
    EXPECT_EQ(marks.CutMarks.size(), 4 * 2 + 4 * 2);
    EXPECT_TRUE(marks.CutMarks.contains(QLine(1000, 900, 1000, 400)));
    const int x1 = 1000 + 2 * 9200 + 400;
    const int y1 = 1000 + 2 * 9400 + 600;
    EXPECT_TRUE(marks.CutMarks.contains(QLine(x1, y1 + 100, x1, y1 + 600)));
    // Two folds per inlay column with area C.
    EXPECT_EQ(marks.FoldLines.size(), 4);
    EXPECT_TRUE(marks.FoldLines.contains(QLine(7200, 500, 7200, y1 + 500)));
    EXPECT_TRUE(marks.FoldTriangles.contains(TFoldTriangle { QPoint(8800, 700), 3 }));
    EXPECT_TRUE(marks.FoldTriangles.contains(TFoldTriangle { QPoint(8800, y1 + 300), 2 }));
    // Without area C one fold per column; turned, the folds run across.
    const TInlayMarks turned = InlayPageMarks(inlayOf(0, 1));
    EXPECT_EQ(turned.FoldLines.size(), 2);
    EXPECT_EQ(turned.FoldLines.first(), QLine(500, 7200, 1000 + 2 * 9400 + 400 + 500, 7200));
}

TEST(SymbolText, PairsBecomeSymbolsOnlyWhenComplete)
{
    using P = TSymbolPiece;
    const struct
    {
        QString text;
        std::vector<P> pieces;
    } cases[] = {
        { QStringLiteral("Film ®º"), { { P::Text, QStringLiteral("Film "), 0 }, { P::Option, {}, 2 } } },
        { QStringLiteral("©’x"), { { P::Option, {}, 17 }, { P::Text, QStringLiteral("x"), 0 } } },
        { QStringLiteral("©‘"), { { P::Option, {}, 16 } } },
        { QStringLiteral("®ˆ©ª"), { { P::Option, {}, 6 }, { P::Option, {}, 15 } } },
        // As typed: an unknown code, an escape at the end, the yen sign.
        { QStringLiteral("© 2024 Studio"), { { P::Text, QStringLiteral("© 2024 Studio"), 0 } } },
        { QStringLiteral("Marke®"), { { P::Text, QStringLiteral("Marke®"), 0 } } },
        { QStringLiteral("100 ¥"), { { P::Text, QStringLiteral("100 ¥"), 0 } } },
        { QStringLiteral("¤"), { { P::Text, QStringLiteral("¤"), 0 } } },
        // "¤(" is the Wingdings telephone.
        { QStringLiteral("Tel ¤("),
            { { P::Text, QStringLiteral("Tel "), 0 }, { P::Wingdings, QStringLiteral("☎"), 0 } } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitSymbolText(c.text), c.pieces) << c.text.toStdString();
}

} // namespace
