#pragma once

#include "TLayoutInfo.h"

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <vector>

// Where the labels and inlay areas of a layout lie on their sheet, in
// 0.01 mm from the paper's corner. Pure functions of the layout values, so
// the print runs, the start-label picture and the tests agree.

// The bleed: how far a background may reach beyond a label's outline.
inline constexpr int LabelBleed = 300;

bool BackLabelsInUse(const TPageFormat &page);
bool TopLabelsInUse(const TPageFormat &page);

// Width x height of one label on the sheet (Hoehe x Breite when Gedreht).
QSize LabelSizeOnSheet(const TLabelFormat &format);
// Spalten x HGruppe x Reihen x VGruppe; 0 when any of them is below 1.
int LabelsOfFormat(const TLabelFormat &format);
// The smaller count of the formats in use; a format not in use counts 99.
int LabelsPerSheet(const TPageFormat &page, const TLabelFormat &back, const TLabelFormat &top);
// The quarter turn of a label's texts.
inline int LabelQuarterTurn(const TLabelFormat &format)
{
    return format.Gedreht ? 1 : 0;
}

// One label place: its outline and the area its background may cover.
struct TLabelPlace
{
    QRect Rect;
    QRect Background;
    // The group's column and row on the sheet, from 0.
    int Column = 0;
    int Row = 0;
};

// The places of one format in print order: across first on a plain sheet,
// down first when the labels lie turned. A bleed stops halfway to a
// neighbouring group, so that no background reaches another label.
std::vector<TLabelPlace> LabelPlaces(const TLabelFormat &format);

// The sheet outline of the format's grid.
QRect LabelGridRect(const TLabelFormat &format);

// One inlay on its page: areas A, B and (when HasC) C with their bleeds and
// the quarter turns of their texts.
struct TInlayPlace
{
    QRect A, B, C;
    QRect BackgroundA, BackgroundB, BackgroundC;
    bool HasC = false;
};

// Area C exists only when it is wider than 1 mm.
inline bool InlayHasAreaC(const TInlayFormat &format)
{
    return format.BreiteC > 100;
}
QSize InlayExtent(const TInlayFormat &format);
// Spalten x Reihen; 0 when either is below 1.
int InlaysPerPage(const TInlayFormat &format);
// The quarter turn of an area whose text turn is textTurn (1 "0°", 2
// "-90°", 3 "180°", 4 "90°"; anything else counts as "0°"): the turn of
// the text itself plus one when the inlay lies turned.
int InlayQuarterTurn(int textTurn, int drehung);
// The places of all inlays of one page, in print order (row by row).
std::vector<TInlayPlace> InlayPlaces(const TInlayFormat &format);
QRect InlaySheetRect(const TInlayFormat &format);

// The marks of an inlay page: maroon cut and fold marks with their fold
// triangles (tip and the direction code of DrawFoldTriangle), black
// dotted fold lines.
struct TFoldTriangle
{
    QPoint Tip;
    int Direction = 0;
    bool operator==(const TFoldTriangle &) const = default;
};
struct TInlayMarks
{
    QVector<QLine> CutMarks;
    QVector<QLine> FoldMarks;
    QVector<TFoldTriangle> FoldTriangles;
    QVector<QLine> FoldLines;
};
TInlayMarks InlayPageMarks(const TInlayFormat &format);

// Why a stored layout cannot be printed, naming it; empty when it can. A
// layout without a label (or inlay) per sheet would print nothing and
// divide by zero, one whose grid reaches past its page would print off the
// sheet.
QString LabelLayoutProblem(
    const QString &name, const TPageFormat &page, const TLabelFormat &back, const TLabelFormat &top);
QString InlayLayoutProblem(const QString &name, const TPageFormat &page, const TInlayFormat &format);
