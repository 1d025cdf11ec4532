#pragma once

#include "TColor.h"

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QString>

#include <array>

class QPainter;
class TMyGraphics;

// A blend fill paints an area with two colours in one of 31 shapes. Two
// painters share the shapes: BlendFillRect with plain brushes on any painter
// (printers included), handling a transparent colour itself, and
// BlendFillGP with gradients and colours with alpha.

enum TBlendFillType : quint8 {
    bfColor1,
    bfColor2,
    bfVert,
    bfVertM,
    bfHorz,
    bfHorzM,
    bfSquareM,
    bfSquareTL,
    bfSquareTR,
    bfSquareBL,
    bfSquareBR,
    bfRectM,
    bfRectTL,
    bfRectTR,
    bfRectBL,
    bfRectBR,
    bfCircular,
    bfElliptic,
    bfRounded,
    bfOval,
    bfConic,
    bfDiagTL,
    bfDiagTR,
    bfDiagBL,
    bfDiagBR,
    bfVertR,
    bfHorzR,
    bfToOuter,
    bfToInner,
    bfDiagForew,
    bfDiagBackw,
};
inline constexpr int BlendFillTypeCount = 31;

// The German display name of each fill type, in value order.
QString BlendFillName(TBlendFillType type);
// The order in which the fill types are offered.
const std::array<TBlendFillType, BlendFillTypeCount> &BlendFillListOrder();

// Paints `rect` (logical units), clipped to `clipRect` as well as to the
// painter's own clipping, which is left as it was. The transparent value
// ($10FFFFFF) and the none value let the background show. `steps` is the
// ramp length (3..255), `factor` divides the ring width of the centred
// shapes. An empty `rect` fills the clip rectangle.
void BlendFillRect(QPainter &dc, const QRect &clipRect, const QRect &rect, TColor color1, TColor color2,
    TBlendFillType fillType, int steps, int factor);

// Paints `rect` with gradients; the colours carry their alpha. The painter's
// state is left as it was.
void BlendFillGP(TMyGraphics &graphics, const QRectF &rect, const QColor &color1, const QColor &color2,
    TBlendFillType fillType, bool useFocusScales = false, float focusScaleX = 0.75f,
    float focusScaleY = 0.75f);
