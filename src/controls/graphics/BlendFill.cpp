/*
 * Fills a rectangle with a blend of two colours in one of the TBlendFillType shapes, by two
 * separate routes. BlendFillRect turns the colours into a stepped ramp, and PaintShape passes it
 * to painters that lay down flat rings, bands or wedges; if one colour is transparent, the same
 * shape is painted as a grey mask first and becomes the other colour's alpha. BlendFillGP uses
 * Qt's linear gradients where they fit and otherwise asks a Gauge for the blend at each device
 * pixel. Both routes share the conic and the diagonal-to-middle painter, and both save and restore
 * the painter, so no state outlives a call.
 */
#include "BlendFill.h"

#include "Colors.h"
#include "TMyGraphics.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Indexed directly by the enum value, so the entries must stand in the enum's order, which is not
// that of listOrder. A type added without a name here still compiles and leaves a null pointer in
// the last slot.
const char *const fillNames[BlendFillTypeCount] = {
    "einfarbig 1",
    "einfarbig 2",
    "vertikal",
    "vert. zur Mitte",
    "horizontal",
    "horz. zur Mitte",
    "Quadrat mittig",
    "Q obenlinks",
    "Q obenrechts",
    "Q untenlinks",
    "Q untenrechts",
    "Rechteck mittig",
    "R obenlinks",
    "R obenrechts",
    "R untenlinks",
    "R untenrechts",
    "Kreis",
    "Ellipse",
    "Abgr. Rechteck",
    "Oval",
    "konisch",
    "diag. von obenlinks",
    "diag. von obenrechts",
    "diag. von untenlinks",
    "diag. von untenrechts",
    "vertikal (umgekehrt)",
    "horizontal (umgekehrt)",
    "nach außen",
    "nach innen",
    "diag. / nach innen",
    " diag. \\ nach innen",
};

// The order offered to callers that list the types, with related shapes next to each other. Too
// few entries still compile: the rest of the array would be filled with the value 0, so a new type
// has to be added by hand.
constexpr std::array<TBlendFillType, BlendFillTypeCount> listOrder = { bfColor1, bfColor2, bfVert, bfVertR,
    bfVertM, bfHorz, bfHorzR, bfHorzM, bfToOuter, bfToInner, bfDiagForew, bfDiagBackw, bfSquareM, bfSquareTL,
    bfSquareTR, bfSquareBL, bfSquareBR, bfRectM, bfRectTL, bfRectTR, bfRectBL, bfRectBR, bfCircular,
    bfElliptic, bfRounded, bfOval, bfConic, bfDiagTL, bfDiagTR, bfDiagBL, bfDiagBR };

// n + 1 colours from `first` to `second`, alpha included.
std::vector<QColor> Ramp(const QColor &first, const QColor &second, int n)
{
    // `n` must be above 0, as it divides below; BlendFillRect bounds it to 3..255 and BlendFillGP
    // passes 128.
    std::vector<QColor> ramp(size_t(n) + 1);
    // Each step is worked out from the start value, not from the step before, so rounding errors
    // don't add up and both ends are exact. From 0 to 255 with n = 3 the values are 0, 85, 170,
    // 255.
    const auto channel = [n](int a, int b, int i) { return RoundHalfEven(a + double(i) * (b - a) / n); };
    for (int i = 0; i <= n; ++i) {
        ramp[size_t(i)]
            = QColor(channel(first.red(), second.red(), i), channel(first.green(), second.green(), i),
                channel(first.blue(), second.blue(), i), channel(first.alpha(), second.alpha(), i));
    }
    return ramp;
}

// Mixes all four channels: t = 0 gives `a`, t = 1 gives `b`, and 200 to 100 at t = 0.25 gives 175.
// The bound keeps a channel valid for QColor even if `t` leaves 0..1.
QColor Lerp(const QColor &a, const QColor &b, double t)
{
    const auto mix = [t](int x, int y) { return qBound(0, int(std::lround(x + (y - x) * t)), 255); };
    return QColor(
        mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

// A rectangle as the shape routines see it: right and bottom exclusive.
struct Box
{
    // Kept apart from QRect because QRect::right() and bottom() name the last pixel inside, one
    // less than here. Shrinking may carry the edges past each other; width and height then turn
    // negative and empty() reports it, which is what ends the loop in PaintRings.
    int l, t, r, b;
    int width() const { return r - l; }
    int height() const { return b - t; }
    int shorter() const { return std::min(width(), height()); }
    int longer() const { return std::max(width(), height()); }
    bool empty() const { return l >= r || t >= b; }
    QRect rect() const { return QRect(l, t, r - l, b - t); }
};

// The four corners must stay in the order top left, top right, bottom left, bottom right:
// PaintShape gets an anchor by adding the offset of the fill type to TopLeft.
enum class Anchor { Centre, TopLeft, TopRight, BottomLeft, BottomRight };

// The centred square whose side is about the mean of width and height.
Box MeanSquare(Box box)
{
    // The shorter side is first widened to the longer one about the middle, then all sides move in
    // by a quarter of the difference. A box of 100 x 60 at 0,0 has diff 40: top and bottom become
    // -20 and 80, the inset is 10, and the result runs from 10,-10 to 90,70, a square of side 80.
    // It therefore reaches past the box on the shorter axis.
    const int diff = std::abs(box.height() - box.width());
    if (box.width() > box.height()) {
        box.t -= diff / 2;
        box.b = box.t + box.width();
    } else {
        box.l -= diff / 2;
        box.r = box.l + box.height();
    }
    const int inset = diff / 4;
    return { box.l + inset, box.t + inset, box.r - inset, box.b - inset };
}

// The largest square that fits the box, pushed into the anchor's corner. Callers pass corner
// anchors; the default branch serves BottomRight.
Box CornerSquare(const Box &box, Anchor anchor)
{
    const int side = box.shorter();
    switch (anchor) {
    case Anchor::TopLeft:
        return { box.l, box.t, box.l + side, box.t + side };
    case Anchor::TopRight:
        return { box.r - side, box.t, box.r, box.t + side };
    case Anchor::BottomLeft:
        return { box.l, box.b - side, box.l + side, box.b };
    default:
        return { box.r - side, box.b - side, box.r, box.b };
    }
}

// The width by which one ring shrinks the next. A centred ring loses it on both sides, so for side
// 600 and n = 100, factor 1 gives 6 and the shape closes after 50 rings, half the ramp; factor 2
// gives 3 and uses the whole ramp; factor 3 gives 2 and leaves a flat core in the last colour.
// Small sides round to 0, which PaintRings handles.
int RingStep(int side, int n, int factor)
{
    return RoundHalfEven(double(side) / n / factor);
}

enum class RingShape { Rect, Ellipse, Rounded };

// Rings from the outside in, each with the next ramp colour; the innermost
// ring never reads beyond the ramp.
void PaintRings(QPainter &dc, Box box, int g, Anchor anchor, RingShape shape, int cornerDiameter,
    const std::vector<QColor> &ramp, int shorterSide)
{
    // A step of 0 would leave the box unchanged and the loop below would never end, so it becomes
    // 2.
    const int n = int(ramp.size()) - 1;
    if (g <= 0)
        g = 2;
    // A side with fewer pixels than the ramp has steps gives too few rings to show every colour,
    // so colours are skipped: side 20 with n = 255 gives 255 / 21 = 12, and the rings take colours
    // 0, 12, 24 and so on.
    const int advance = shorterSide < n ? std::max(1, n / (shorterSide + 1)) : 1;
    int index = 0;
    while (!box.empty()) {
        // Each ring is a filled shape and not an outline; the next, smaller one covers its inside.
        // That is why the rings have to be drawn from the outside in. Once the ramp is used up,
        // its last colour is repeated.
        dc.setBrush(ramp[size_t(std::min(index, n))]);
        const QRect rect = box.rect();
        switch (shape) {
        case RingShape::Rect:
            dc.drawRect(rect);
            break;
        case RingShape::Ellipse:
            dc.drawEllipse(rect);
            break;
        case RingShape::Rounded:
            dc.drawRoundedRect(rect, cornerDiameter / 2.0, cornerDiameter / 2.0);
            break;
        }
        index += advance;
        // A centred box shrinks on all four sides. A corner anchor keeps its two sides fixed and
        // moves the other two, so the rings close in on that corner and the end of the ramp lies
        // there.
        switch (anchor) {
        case Anchor::Centre:
            box = { box.l + g, box.t + g, box.r - g, box.b - g };
            break;
        case Anchor::TopLeft:
            box = { box.l, box.t, box.r - g, box.b - g };
            break;
        case Anchor::TopRight:
            box = { box.l + g, box.t, box.r, box.b - g };
            break;
        case Anchor::BottomLeft:
            box = { box.l, box.t + g, box.r - g, box.b };
            break;
        case Anchor::BottomRight:
            box = { box.l + g, box.t + g, box.r, box.b };
            break;
        }
    }
}

// Lays the ramp out as overlapping stripes, running down the box if `vertical`, else across it.
// With `toMiddle` the ramp runs in from both edges at once, so the last colour meets in the
// middle.
void PaintBands(QPainter &dc, const Box &box, const std::vector<QColor> &ramp, bool vertical, bool toMiddle)
{
    const int n = int(ramp.size()) - 1;
    const int length = vertical ? box.height() : box.width();
    // The step stays a fraction, and each start is rounded on its own. One extra pixel of
    // thickness closes the gaps that rounding would leave, and the next band covers the surplus: a
    // length of 100 with n = 10 gives bands 11 thick at 0, 10, 20 and so on.
    const double h = toMiddle ? double(length) / (2 * n) : double(length) / n;
    const int thickness = RoundHalfEven(h) + 1;
    for (int i = 0; i <= n; ++i) {
        const QColor &colour = ramp[size_t(i)];
        const int from = RoundHalfEven(i * h);
        if (vertical)
            dc.fillRect(box.l, box.t + from, box.width(), thickness, colour);
        else
            dc.fillRect(box.l + from, box.t, thickness, box.height(), colour);
        // The second half is counted back from the far edge. With length 100 and n = 10 the step
        // is 5, so band 3 starts at 15 and its partner at 85.
        if (toMiddle) {
            if (vertical)
                dc.fillRect(box.l, RoundHalfEven(box.b - i * h), box.width(), thickness, colour);
            else
                dc.fillRect(RoundHalfEven(box.r - i * h), box.t, thickness, box.height(), colour);
        }
    }
}

// Triangles from the centre, sweeping from the right over the top and
// mirrored over the bottom to the left, ramp[0] at the right.
void PaintConic(QPainter &dc, const Box &box, const std::vector<QColor> &ramp)
{
    const int n = int(ramp.size()) - 1;
    // This is the longer side times the root of 2, about 141 for 100, while a corner of the box is
    // at most about 71 from the centre. The wedges thus cover the corners too, and reach well
    // beyond the box.
    const double radius = RoundHalfEven(std::sqrt(2.0 * double(box.longer()) * box.longer()));
    const QPointF centre(RoundHalfEven((box.l + box.r) / 2.0), RoundHalfEven((box.t + box.b) / 2.0));
    QPointF previous(centre.x() + radius / 2, centre.y());
    for (int k = 0; k <= n; ++k) {
        // The angle is negative because y grows downwards, so the sweep goes over the top. At k =
        // 0 the three points lie on one line and the triangle has no area; it only sets `previous`
        // for the first real wedge.
        const double angle = -k * std::numbers::pi / n;
        const QPointF next(centre.x() + RoundHalfEven(radius * std::cos(angle)),
            centre.y() + RoundHalfEven(radius * std::sin(angle)));
        const auto mirrored = [&centre](const QPointF &p) { return QPointF(p.x(), 2 * centre.y() - p.y()); };
        dc.setBrush(ramp[size_t(k)]);
        dc.drawPolygon(QPolygonF({ centre, previous, next }));
        dc.drawPolygon(QPolygonF({ centre, mirrored(previous), mirrored(next) }));
        previous = next;
    }
}

// Parallel bands at `a` degrees (y downwards), the first ramp colour at the
// corner the bands start from; the last ramp colour is not used.
void PaintDiagonal(QPainter &dc, const Box &box, double a, const std::vector<QColor> &ramp)
{
    // The angle counts anticlockwise on the screen and points the way the ramp travels: -45 starts
    // at the top left and goes down to the right, 45 starts at the bottom left and goes up.
    // Callers pass only 45 and 135 with either sign, for which `phi` is 45.
    const int n = int(ramp.size()) - 1;
    QPointF anchor;
    double phi;
    if (a > 0 && a < 90) {
        anchor = QPointF(box.l, box.b);
        phi = 90 - a;
    } else if (a > 90 && a < 180) {
        anchor = QPointF(box.r, box.b);
        phi = a - 90;
    } else if (a < 0 && a >= -89) {
        anchor = QPointF(box.l, box.t);
        phi = a + 90;
    } else {
        anchor = QPointF(box.r, box.t);
        phi = -a - 90;
    }
    const auto rad = [](double degrees) { return degrees * std::numbers::pi / 180.0; };
    const auto direction
        = [&rad](double degrees) { return QPointF(std::cos(rad(degrees)), std::sin(rad(degrees))); };
    // The distance between the starting corner and the opposite one, measured along the direction
    // of travel, so that n bands just cover the box. A box of 100 x 50 at 45 degrees gives about
    // 106.
    const double length = box.width() * std::sin(rad(phi)) + box.height() * std::cos(rad(phi));
    // The bands run across the direction of travel and extend by more than the box's diagonal to
    // both sides of the starting corner, so no part of the box is missed. The overhang is left to
    // the painter's clip.
    const double d = RoundHalfEven(std::hypot(box.width(), box.height())) + 1;
    const QPointF base1 = anchor + direction(-a - 90) * d;
    const QPointF base2 = anchor + direction(90 - a) * d;
    const QPointF step = direction(-a) * (length / n);
    for (int k = 1; k <= n; ++k) {
        dc.setBrush(ramp[size_t(k - 1)]);
        dc.drawPolygon(QPolygonF(
            { base1 + step * (k - 1), base2 + step * (k - 1), base2 + step * k, base1 + step * k }));
    }
}

// The two diagonal shapes towards the middle: the colours along a diagonal
// with the blend factors 0, 0.5, 0.8, 0.5, 0.
void PaintDiagonalToMiddle(QPainter &dc, const QRectF &rect, const QColor &c1, const QColor &c2, bool forward)
{
    // In ObjectMode the points are fractions of the filled rectangle, so the gradient goes from
    // corner to corner whatever its proportions. The middle is mixed at 0.8, so the second colour
    // is never reached in full: from 0 to 255 the peak is 204.
    QLinearGradient gradient(
        forward ? QPointF(0, 0) : QPointF(1, 0), forward ? QPointF(1, 1) : QPointF(0, 1));
    gradient.setCoordinateMode(QGradient::ObjectMode);
    const double positions[] = { 0, 0.2, 0.5, 0.8, 1 };
    const double factors[] = { 0, 0.5, 0.8, 0.5, 0 };
    for (int i = 0; i < 5; ++i)
        gradient.setColorAt(positions[i], Lerp(c1, c2, factors[i]));
    dc.fillRect(rect, QBrush(gradient));
}

// Paints one shape with opaque colours.
void PaintShape(
    QPainter &dc, const Box &box, const QColor &c1, const QColor &c2, TBlendFillType type, int n, int factor)
{
    // The ramp is built only in the cases that need it, and swapping its arguments reverses a
    // shape without another painter.
    const auto ramp = [&](const QColor &a, const QColor &b) { return Ramp(a, b, n); };
    const int shorter = box.shorter();
    switch (type) {
    case bfColor1:
        dc.fillRect(box.rect(), c1);
        break;
    case bfColor2:
        dc.fillRect(box.rect(), c2);
        break;
    case bfVert:
        PaintBands(dc, box, ramp(c1, c2), true, false);
        break;
    case bfVertR:
        PaintBands(dc, box, ramp(c2, c1), true, false);
        break;
    case bfVertM:
        PaintBands(dc, box, ramp(c1, c2), true, true);
        break;
    case bfHorz:
        PaintBands(dc, box, ramp(c1, c2), false, false);
        break;
    case bfHorzR:
        PaintBands(dc, box, ramp(c2, c1), false, false);
        break;
    case bfHorzM:
        PaintBands(dc, box, ramp(c1, c2), false, true);
        break;
    case bfSquareM:
    case bfToInner:
    // Types bfSquareM and bfToInner give the same picture here, bfToOuter the same with the
    // colours reversed. BlendFillGP differs: there bfToInner follows the whole rectangle instead
    // of a square.
    case bfToOuter: {
        const Box square = MeanSquare(box);
        const bool outer = type == bfToOuter;
        PaintRings(dc, square, RingStep(square.width(), n, factor), Anchor::Centre, RingShape::Rect, 0,
            outer ? ramp(c2, c1) : ramp(c1, c2), square.width());
        break;
    }
    case bfSquareTL:
    case bfSquareTR:
    case bfSquareBL:
    case bfSquareBR: {
        // This relies on the four corner types following each other in the same order as in
        // Anchor; the same holds for bfRectTL and its neighbours below.
        const Anchor anchor = Anchor(int(Anchor::TopLeft) + (type - bfSquareTL));
        const Box square = CornerSquare(box, anchor);
        PaintRings(dc, square, RingStep(square.width(), n, 1), anchor, RingShape::Rect, 0, ramp(c1, c2),
            square.width());
        break;
    }
    case bfRectM:
        PaintRings(
            dc, box, RingStep(shorter, n, factor), Anchor::Centre, RingShape::Rect, 0, ramp(c1, c2), shorter);
        break;
    case bfRectTL:
    case bfRectTR:
    case bfRectBL:
    case bfRectBR: {
        const Anchor anchor = Anchor(int(Anchor::TopLeft) + (type - bfRectTL));
        PaintRings(dc, box, RingStep(shorter, n, 1), anchor, RingShape::Rect, 0, ramp(c1, c2), shorter);
        break;
    }
    case bfCircular: {
        // The rings cover only the ellipse, so the rest of the box gets the first colour
        // beforehand. It matches the outermost ring, which starts with the same colour.
        dc.fillRect(box.rect(), c1);
        const Box square = MeanSquare(box);
        PaintRings(dc, square, RingStep(square.width(), n, factor), Anchor::Centre, RingShape::Ellipse, 0,
            ramp(c1, c2), square.width());
        break;
    }
    case bfElliptic:
        dc.fillRect(box.rect(), c1);
        PaintRings(dc, box, RingStep(shorter, n, factor), Anchor::Centre, RingShape::Ellipse, 0, ramp(c1, c2),
            shorter);
        break;
    case bfRounded:
    case bfOval:
        // The corner diameter is a tenth or half of the shorter side, 10 or 50 for 100, and is the
        // same for every ring however small it gets.
        PaintRings(dc, box, RingStep(shorter, n, factor), Anchor::Centre, RingShape::Rounded,
            shorter / (type == bfRounded ? 10 : 2), ramp(c1, c2), shorter);
        break;
    case bfConic:
        PaintConic(dc, box, ramp(c2, c1));
        break;
    case bfDiagTL:
        PaintDiagonal(dc, box, -45, ramp(c1, c2));
        break;
    case bfDiagTR:
        PaintDiagonal(dc, box, -135, ramp(c1, c2));
        break;
    case bfDiagBL:
        PaintDiagonal(dc, box, 45, ramp(c1, c2));
        break;
    case bfDiagBR:
        PaintDiagonal(dc, box, 135, ramp(c1, c2));
        break;
    case bfDiagForew:
    case bfDiagBackw:
        PaintDiagonalToMiddle(dc, box.rect(), c1, c2, type == bfDiagForew);
        break;
    }
}

// Either of the two special values counts as "let the background show"; neither may reach
// PaintShape as a colour to paint.
bool IsTransparent(TColor color)
{
    return color == clTransparent || color == clNone;
}

} // namespace

// Gives a null string for a value past the table instead of reading beyond it. The names hold
// non-ASCII letters, hence the conversion from UTF-8.
QString BlendFillName(TBlendFillType type)
{
    if (int(type) >= BlendFillTypeCount)
        return {};
    return QString::fromUtf8(fillNames[type]);
}

// The reference is to a constant with static lifetime, so callers may keep it.
const std::array<TBlendFillType, BlendFillTypeCount> &BlendFillListOrder()
{
    return listOrder;
}

// Paints the stepped blend in whole logical units. An empty `rect` means the whole of `clipRect`.
// Nothing is drawn if both colours are transparent, or if the only colour a plain fill uses is;
// the return comes before save(), so the painter's state stays balanced.
void BlendFillRect(QPainter &dc, const QRect &clipRect, const QRect &rect, TColor color1, TColor color2,
    TBlendFillType fillType, int steps, int factor)
{
    const bool clear1 = IsTransparent(color1);
    const bool clear2 = IsTransparent(color2);
    if (int(fillType) >= BlendFillTypeCount || (fillType == bfColor1 && clear1)
        || (fillType == bfColor2 && clear2) || (clear1 && clear2))
        return;
    // Both limits protect divisions: `n` divides in the ramp and the steps, `factor` in RingStep.
    // A `steps` of 0 becomes 3 and 1000 becomes 255.
    const int n = qBound(3, steps, 255);
    factor = std::max(1, factor);
    const QRect area = rect.isEmpty() ? clipRect : rect;
    const Box box { area.left(), area.top(), area.left() + area.width(), area.top() + area.height() };

    dc.save();
    // Several shapes reach past their box, such as the mean square and the diagonal bands. The
    // clip is intersected, so a narrower one already set by the caller stays in force.
    dc.setClipRect(clipRect, Qt::IntersectClip);
    // With antialiasing, the edges of adjoining pieces would be half covered and show as fine
    // lines; a pen would outline every piece.
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(Qt::NoPen);
    if (!clear1 && !clear2) {
        PaintShape(dc, box, ColorToQColor(color1), ColorToQColor(color2), fillType, n, factor);
    } else if (fillType == bfColor1 || fillType == bfColor2) {
        dc.fillRect(area, ColorToQColor(fillType == bfColor1 ? color1 : color2));
    } else if (!box.empty()) {
        // The shape painted as a mask, black where the opaque colour goes and
        // white where the background shows, becomes the opaque colour's alpha;
        // so a printer's page blends as a screen does, without reading back.
        QImage mask(area.size(), QImage::Format_RGB32);
        mask.fill(Qt::white);
        {
            // The inner block ends the mask's painter before its pixels are read. The mask has its
            // own origin, so the box starts at 0,0. The ring factor is the fixed 5 here; the
            // caller's `factor` counts only when both colours are opaque.
            QPainter maskPainter(&mask);
            maskPainter.setRenderHint(QPainter::Antialiasing, false);
            maskPainter.setPen(Qt::NoPen);
            const QColor black(0, 0, 0);
            const QColor white(255, 255, 255);
            const Box local { 0, 0, area.width(), area.height() };
            PaintShape(maskPainter, local, clear1 ? white : black, clear1 ? black : white, fillType, n, 5);
        }
        const QColor opaque = ColorToQColor(clear1 ? color2 : color1);
        QImage overlay(area.size(), QImage::Format_ARGB32);
        for (int y = 0; y < mask.height(); ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
            QRgb *out = reinterpret_cast<QRgb *>(overlay.scanLine(y));
            // The mask is grey, so one channel is enough: black gives alpha 255, grey 64 gives
            // 191, and white, also where nothing was painted, gives 0. The format is not
            // premultiplied, so the colour goes in at full strength.
            for (int x = 0; x < mask.width(); ++x)
                out[x] = qRgba(opaque.red(), opaque.green(), opaque.blue(), 255 - qRed(in[x]));
        }
        dc.drawImage(area.topLeft(), overlay);
    }
    dc.restore();
}

namespace {

// How far a point lies from the gradient's centre towards the path's edge:
// 0 at the centre, 1 on the edge, above 1 outside.
using Gauge = std::function<double(double x, double y)>;

// Measures each side of the centre on its own, because the centre may lie in a corner. With x from
// 0 to 100 and the centre at 0, x = 50 gives 0.5, while x = -1 has no room on that side and counts
// as far outside. The larger axis decides, which makes the contours rectangles. The closure
// outlives the call, so it copies its arguments.
Gauge RectGauge(const QRectF &rect, const QPointF &centre)
{
    return [rect, centre](double x, double y) {
        const auto part = [](double d, double low, double high) {
            if (d > 0)
                return high > 0 ? d / high : 1e9;
            if (d < 0)
                return low > 0 ? -d / low : 1e9;
            return 0.0;
        };
        const double tx = part(x - centre.x(), centre.x() - rect.left(), rect.right() - centre.x());
        const double ty = part(y - centre.y(), centre.y() - rect.top(), rect.bottom() - centre.y());
        return std::max(tx, ty);
    };
}

// The distance from the middle in units of the two half axes, so the contours are ellipses of the
// same proportions. A rectangle without width or height puts every point outside and avoids a
// division by zero.
Gauge EllipseGauge(const QRectF &rect)
{
    const QPointF c = rect.center();
    const double a = rect.width() / 2;
    const double b = rect.height() / 2;
    return [c, a, b](double x, double y) {
        if (a <= 0 || b <= 0)
            return 1e9;
        return std::hypot((x - c.x()) / a, (y - c.y()) / b);
    };
}

// A rounded rectangle has no closed form: the scale at which the point
// reaches the edge is found by halving.
Gauge RoundedGauge(const QRectF &rect, double cornerDiameter)
{
    const QPointF c = rect.center();
    const double hw = rect.width() / 2;
    const double hh = rect.height() / 2;
    const double radius = std::min({ cornerDiameter / 2, hw, hh });
    // Folds the point into one quarter of the shape by its absolute offsets. Beyond both straight
    // parts only the corner's circle decides; the radius is capped above so that it fits into half
    // of either side.
    const auto inside = [hw, hh, radius](double dx, double dy) {
        dx = std::abs(dx);
        dy = std::abs(dy);
        if (dx > hw || dy > hh)
            return false;
        const double cx = hw - radius;
        const double cy = hh - radius;
        if (dx <= cx || dy <= cy)
            return true;
        return std::hypot(dx - cx, dy - cy) <= radius;
    };
    return [c, inside](double x, double y) {
        const double dx = x - c.x();
        const double dy = y - c.y();
        if (!inside(dx, dy))
            return 2.0;
        // Looks for the smallest scale at which the shape, shrunk about its centre, still holds
        // the point; `high` is such a scale throughout. With a half width of 50, a point 25 to the
        // right is inside at 0.5 but not at 0.25, and the search closes in on 0.5. Sixteen
        // halvings leave an error of at most 1/65536.
        double low = 0;
        double high = 1;
        for (int i = 0; i < 16; ++i) {
            const double mid = (low + high) / 2;
            if (mid > 0 && inside(dx / mid, dy / mid))
                high = mid;
            else
                low = mid;
        }
        return high;
    };
}

// A path gradient as GDI+ paints one: the centre colour at the centre point,
// the surround colour on the path and outside it. Qt has no such gradient,
// so it is painted pixel by pixel at the device's resolution.
void PaintPathGradient(QPainter &painter, const QRectF &rect, const Gauge &gauge, const QColor &centreColour,
    const QColor &surroundColour, double focus)
{
    // The gauge works in logical units and the image in device pixels, so each pixel's centre is
    // mapped back. A transform that can't be inverted has no such way back, and nothing is
    // painted.
    const QTransform toDevice = painter.deviceTransform();
    const QRect deviceRect = toDevice.mapRect(rect).toAlignedRect();
    if (deviceRect.isEmpty() || !toDevice.isInvertible())
        return;
    const QTransform toLogical = toDevice.inverted();
    QImage image(deviceRect.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QPointF p = toLogical.map(QPointF(deviceRect.left() + x + 0.5, deviceRect.top() + y + 0.5));
            double t = std::min(1.0, gauge(p.x(), p.y()));
            // The focus is the inner part that keeps the plain centre colour; the blend is
            // squeezed into the rest. With a focus of 0.5, t = 0.4 becomes 0 and 0.75 becomes 0.5.
            // From 1 upwards the division would fail, so the colour changes abruptly at the edge.
            if (focus > 0)
                t = focus < 1 ? std::max(0.0, (t - focus) / (1 - focus)) : (t < 1 ? 0.0 : 1.0);
            line[x] = Lerp(centreColour, surroundColour, t).rgba();
        }
    }
    painter.save();
    // The image is already at device resolution; with the transform left on, its scaling would be
    // applied a second time.
    painter.resetTransform();
    painter.drawImage(deviceRect.topLeft(), image);
    painter.restore();
}

// Runs the gradient through the centre at the given angle, clockwise on the screen as y grows
// downwards. Its ends are the outermost projections of the four corners, so both colours are
// reached exactly at corners: for 100 x 50 at 45 degrees that is about 53 to either side of the
// centre.
void PaintAngleGradient(
    QPainter &painter, const QRectF &rect, double degrees, const QColor &c1, const QColor &c2)
{
    const double rad = degrees * std::numbers::pi / 180.0;
    const QPointF d(std::cos(rad), std::sin(rad));
    const QPointF c = rect.center();
    double low = 0;
    double high = 0;
    for (const QPointF &corner : { rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight() }) {
        const double projection = QPointF::dotProduct(corner - c, d);
        low = std::min(low, projection);
        high = std::max(high, projection);
    }
    QLinearGradient gradient(c + d * low, c + d * high);
    gradient.setColorAt(0, c1);
    gradient.setColorAt(1, c2);
    painter.fillRect(rect, QBrush(gradient));
}

// The gradient line follows the left or the top edge and holds across the whole rectangle. With
// `toMiddle` the second colour sits at the half and the first one returns at the far end.
void PaintLinear(
    QPainter &painter, const QRectF &rect, bool vertical, bool toMiddle, const QColor &c1, const QColor &c2)
{
    QLinearGradient gradient(rect.topLeft(), vertical ? rect.bottomLeft() : rect.topRight());
    gradient.setColorAt(0, c1);
    if (toMiddle) {
        gradient.setColorAt(0.5, c2);
        gradient.setColorAt(1, c1);
    } else {
        gradient.setColorAt(1, c2);
    }
    painter.fillRect(rect, QBrush(gradient));
}

} // namespace

// Paints the smooth blend. The focus scales set how much of the middle stays in the centre colour
// and affect only the shapes drawn as path gradients; rectangles use one scale per axis, round
// shapes the mean of both. An unknown type returns before save().
void BlendFillGP(TMyGraphics &graphics, const QRectF &rect, const QColor &color1, const QColor &color2,
    TBlendFillType fillType, bool useFocusScales, float focusScaleX, float focusScaleY)
{
    if (int(fillType) >= BlendFillTypeCount)
        return;
    graphics.save();
    graphics.setClipRect(rect, Qt::IntersectClip);
    graphics.setPen(Qt::NoPen);
    // The shapes are laid out one unit larger on each side than the clip, so their outer edge
    // falls outside the visible area.
    const QRectF r = rect.adjusted(-1, -1, 1, 1);
    const double shorter = std::min(r.width(), r.height());
    const double focus = useFocusScales ? (double(focusScaleX) + focusScaleY) / 2 : 0.0;
    // The side is the shorter one, so the square lies wholly within `r`. BlendFillRect's centred
    // square uses about the mean of both sides instead, so the same type comes out larger there in
    // a box that isn't square.
    const auto squareAt = [&r](Qt::Alignment where) {
        const double side = std::min(r.width(), r.height());
        QRectF square(0, 0, side, side);
        if (where == Qt::AlignCenter)
            square.moveCenter(r.center());
        else {
            square.moveLeft(where & Qt::AlignRight ? r.right() - side : r.left());
            square.moveTop(where & Qt::AlignBottom ? r.bottom() - side : r.top());
        }
        return square;
    };
    const auto corner = [](const QRectF &box, Qt::Alignment where) {
        return QPointF(where & Qt::AlignRight ? box.right() : box.left(),
            where & Qt::AlignBottom ? box.bottom() : box.top());
    };
    // Rectangles take each focus scale along its own axis.
    const auto rectFocus = [&](const QRectF &box, const QPointF &centre) -> Gauge {
        const Gauge plain = RectGauge(box, centre);
        if (!useFocusScales)
            return plain;
        const double fx = focusScaleX;
        const double fy = focusScaleY;
        // Holding one coordinate at the centre makes its part of the gauge 0, so each call yields
        // the share of a single axis. With a scale of 0.5 a share of 0.75 becomes 0.5; a scale of
        // 1 or more takes that axis out of the blend. The captures are copies because the closure
        // is used after this lambda has returned.
        return [plain, centre, fx, fy](double x, double y) {
            const auto scaled
                = [](double t, double f) { return f < 1 ? std::max(0.0, (t - f) / (1 - f)) : 0.0; };
            return std::max(scaled(plain(x, centre.y()), fx), scaled(plain(centre.x(), y), fy));
        };
    };
    // Indexed by the distance from bfSquareTL or bfRectTL, so the order must match that of the
    // corner types.
    const Qt::Alignment corners[] = { Qt::AlignLeft | Qt::AlignTop, Qt::AlignRight | Qt::AlignTop,
        Qt::AlignLeft | Qt::AlignBottom, Qt::AlignRight | Qt::AlignBottom };
    switch (fillType) {
    case bfColor1:
        graphics.fillRect(r, color1);
        break;
    case bfColor2:
        graphics.fillRect(r, color2);
        break;
    case bfVert:
    case bfVertM:
        PaintLinear(graphics, r, true, fillType == bfVertM, color1, color2);
        break;
    case bfHorz:
    case bfHorzM:
        PaintLinear(graphics, r, false, fillType == bfHorzM, color1, color2);
        break;
    case bfVertR:
        PaintLinear(graphics, r, true, false, color2, color1);
        break;
    case bfHorzR:
        PaintLinear(graphics, r, false, false, color2, color1);
        break;
    case bfDiagTL:
        PaintAngleGradient(graphics, r, 45, color1, color2);
        break;
    case bfDiagTR:
        PaintAngleGradient(graphics, r, 135, color1, color2);
        break;
    case bfDiagBL:
        PaintAngleGradient(graphics, r, -45, color1, color2);
        break;
    case bfDiagBR:
        PaintAngleGradient(graphics, r, 225, color1, color2);
        break;
    case bfDiagForew:
    case bfDiagBackw:
        PaintDiagonalToMiddle(graphics, r, color1, color2, fillType == bfDiagForew);
        break;
    case bfConic: {
        // The conic wedges are flat triangles side by side and would show seams if antialiased.
        // They also need whole coordinates, so the rectangle is rounded outwards.
        graphics.setRenderHint(QPainter::Antialiasing, false);
        const QRect box = r.toAlignedRect();
        PaintConic(graphics,
            Box { box.left(), box.top(), box.left() + box.width(), box.top() + box.height() },
            Ramp(color2, color1, 128));
        break;
    }
    case bfToOuter:
        // The first colour is in the centre here; the other path shapes below pass the colours the
        // other way round, with the second colour inside.
        PaintPathGradient(graphics, r, rectFocus(r, r.center()), color1, color2, 0);
        break;
    case bfToInner:
        PaintPathGradient(graphics, r, rectFocus(r, r.center()), color2, color1, 0);
        break;
    case bfSquareM: {
        const QRectF square = squareAt(Qt::AlignCenter);
        PaintPathGradient(graphics, r, rectFocus(square, square.center()), color2, color1, 0);
        break;
    }
    case bfSquareTL:
    case bfSquareTR:
    case bfSquareBL:
    case bfSquareBR: {
        const Qt::Alignment where = corners[fillType - bfSquareTL];
        const QRectF square = squareAt(where);
        // The gradient covers all of `r` though the gauge belongs to the square: points outside
        // the square measure above 1 and are held at the surround colour, so the rest is filled
        // with the first colour.
        PaintPathGradient(graphics, r, rectFocus(square, corner(r, where)), color2, color1, 0);
        break;
    }
    case bfRectM:
        PaintPathGradient(graphics, r, rectFocus(r, r.center()), color2, color1, 0);
        break;
    case bfRectTL:
    case bfRectTR:
    case bfRectBL:
    case bfRectBR: {
        const Qt::Alignment where = corners[fillType - bfRectTL];
        PaintPathGradient(graphics, r, rectFocus(r, corner(r, where)), color2, color1, 0);
        break;
    }
    case bfCircular:
        PaintPathGradient(graphics, r, EllipseGauge(squareAt(Qt::AlignCenter)), color2, color1, focus);
        break;
    case bfElliptic:
        PaintPathGradient(graphics, r, EllipseGauge(r), color2, color1, focus);
        break;
    case bfRounded:
    case bfOval:
        PaintPathGradient(
            graphics, r, RoundedGauge(r, shorter / (fillType == bfRounded ? 10 : 2)), color2, color1, focus);
        break;
    }
    graphics.restore();
}
