// Draws the built-in button pictures and message symbols: the fallback the
// program shows when the desktop's icon theme has no picture of that name.
// Everything is drawn here from simple shapes on a 32-unit grid and written
// as PNG with alpha, so the edges stay soft at every size.
//
//   make_control_art <buttons folder> <dialogs folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

using Draw = std::function<void(QPainter &)>;

// Base tones for the drawing functions below. fillShape derives the light end, the dark end and
// the outline from the one colour it is given, so changing a value here shifts all three. Folder
// is a colour too; the folder as a ready-made part is ClosedFolder.
const QColor Green(0x2e, 0x9e, 0x3c);
const QColor Red(0xd0, 0x31, 0x2d);
const QColor Blue(0x2f, 0x6f, 0xc8);
const QColor Yellow(0xf2, 0xc2, 0x1b);
const QColor Orange(0xe8, 0x7d, 0x1e);
const QColor Grey(0x70, 0x76, 0x7e);
const QColor Dark(0x3a, 0x3f, 0x47);
const QColor Paper(0xfb, 0xfb, 0xf8);
const QColor Folder(0xe9, 0xb9, 0x4a);
const QColor Violet(0x8a, 0x4f, 0xc0);
const QColor Teal(0x1f, 0x9a, 0x9a);

QPen pen(const QColor &c, double w)
{
    // Round caps reach half the width past each end point, so a 4-unit stroke is 2 units longer at
    // either end than its coordinates say. The gaps between the strokes and dots of the glyphs
    // depend on this.
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Fills a path with a vertical gradient, lighter at the top, and outlines it in a darker tone of
// the same colour. The painter's pen and brush stay changed afterwards, so code that draws after
// it has to set its own.
void fillShape(QPainter &p, const QPainterPath &path, const QColor &c)
{
    // The gradient is laid out in the path's own coordinates and therefore turns with the painter:
    // an arrow rotated by 180 degrees has its light edge at the bottom. The outline width is
    // scaled by the painter as well.
    QLinearGradient g(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, c.darker(110));
    p.setPen(pen(c.darker(150), 1.2));
    p.setBrush(g);
    p.drawPath(path);
}

// A closed outline through the points, in order.
QPainterPath outline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    // Needs at least one point, because the first is read without a check.
    path.moveTo(*points.begin());
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        path.lineTo(*it);
    // Closing joins the last point to the first with a proper corner, so callers don't repeat the
    // first point.
    path.closeSubpath();
    return path;
}

// A radius of 13 leaves 3 units to the edge of the grid. With the 14 used for message symbols, the
// disc and half its outline end at 16 + 14 + 0.6 = 30.6, still inside the 32 units.
void disc(QPainter &p, const QColor &c, double r = 13)
{
    QPainterPath path;
    path.addEllipse(QPointF(16, 16), r, r);
    fillShape(p, path, c);
}

// Glyphs in white (or a given colour) over the middle of the grid.
void check(QPainter &p, const QColor &c = Qt::white, double w = 4)
{
    p.setPen(pen(c, w));
    // A polyline is stroked but not filled, so a brush left over from the disc below does no harm
    // here.
    p.drawPolyline(QPolygonF({ QPointF(9, 16.5), QPointF(14, 21.5), QPointF(23, 10.5) }));
}
void cross(QPainter &p, const QColor &c = Qt::white, double w = 4)
{
    p.setPen(pen(c, w));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}
// The parameter dy moves the whole mark down. The warning triangle passes 2.5 because it is widest
// at its base: the dot's centre goes from 23 to 25.5 and its lower edge to 27.8, just above the
// base at 28.
void exclamation(QPainter &p, const QColor &c = Qt::white, double dy = 0)
{
    p.setPen(pen(c, 4));
    // With its round cap the stroke ends at 17 + 2 = 19 and the dot begins at 23 - 2.3 = 20.7,
    // which leaves a gap of 1.7 units. A wider pen would close it.
    p.drawLine(QPointF(16, 8.5 + dy), QPointF(16, 17 + dy));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(16, 23 + dy), 2.3, 2.3);
}
void information(QPainter &p, const QColor &c = Qt::white)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(16, 9.5), 2.4, 2.4);
    // The pen has to be set again because the dot was drawn without one, to keep its radius at
    // exactly 2.4.
    p.setPen(pen(c, 4));
    p.drawLine(QPointF(16, 15), QPointF(16, 23));
}
void question(QPainter &p, const QColor &c = Qt::white)
{
    QPainterPath path;
    path.moveTo(11.5, 12.5);
    path.cubicTo(11.5, 6.5, 21, 6.5, 20.5, 12);
    path.cubicTo(20.2, 15.5, 16, 15.5, 16, 19);
    p.setPen(pen(c, 3.6));
    // The hook is an open path, and drawPath would fill it with whatever brush is set, such as the
    // gradient left by the disc underneath.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(16, 24), 2.2, 2.2);
}
// The parameter s is half the length of an arm, without the caps. The magnifier asks for 5 with a
// pen of 3, so the sign reaches 6.5 units from its centre and fits the lens of radius 9.5.
void plus(QPainter &p, const QColor &c = Qt::white, QPointF at = QPointF(16, 16), double s = 6, double w = 4)
{
    p.setPen(pen(c, w));
    p.drawLine(at + QPointF(-s, 0), at + QPointF(s, 0));
    p.drawLine(at + QPointF(0, -s), at + QPointF(0, s));
}
void minus(QPainter &p, const QColor &c = Qt::white, QPointF at = QPointF(16, 16), double s = 6, double w = 4)
{
    p.setPen(pen(c, w));
    p.drawLine(at + QPointF(-s, 0), at + QPointF(s, 0));
}

// An arrow pointing right, turned by `degrees` about the middle.
void arrow(QPainter &p, const QColor &c, double degrees, double shift = 0, double scale = 1)
{
    // Transforms apply to the shape in reverse order of the calls: it is scaled, shifted along its
    // own direction, turned, and then moved to the middle. The shift is therefore in unscaled
    // units and always runs along the arrow. The restore lets callers wrap this in a transform of
    // their own.
    p.save();
    p.translate(16, 16);
    p.rotate(degrees);
    p.translate(shift, 0);
    p.scale(scale, scale);
    // The arrow is drawn around the origin, from -11 to 12, so that turning it keeps it in the
    // middle.
    const QPainterPath path = outline({ QPointF(-11, -4), QPointF(1, -4), QPointF(1, -10), QPointF(12, 0),
        QPointF(1, 10), QPointF(1, 4), QPointF(-11, 4) });
    fillShape(p, path, c);
    p.restore();
}
void doubleArrow(QPainter &p, const QColor &c, double degrees)
{
    p.save();
    p.translate(16, 16);
    p.rotate(degrees);
    // Two chevrons, one from -12 to 0 and one from -2 to 10. They nest without touching: the tip
    // of the first is at 0 and the notch of the second at 3 + 1 = 4.
    for (double x : { -7.0, 3.0 }) {
        const QPainterPath path = outline({ QPointF(x - 5, -11), QPointF(x + 7, 0), QPointF(x - 5, 11),
            QPointF(x - 5, 5), QPointF(x + 1, 0), QPointF(x - 5, -5) });
        fillShape(p, path, c);
    }
    p.restore();
}
// An arrow that runs into a bar (to the top, bottom, start or end).
void arrowToBar(QPainter &p, const QColor &c, double degrees)
{
    // Shrunk and pulled back to make room for the bar: the tip lands at 12 * 0.85 - 2 = 8.2, and
    // the bar starts at 11.
    arrow(p, c, degrees, -2, 0.85);
    // The arrow has already restored the painter, so the same turn is set up once more for the
    // bar, this time without shift or scale.
    p.save();
    p.translate(16, 16);
    p.rotate(degrees);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(11, -12, 3.5, 24), 1, 1);
    fillShape(p, bar, Dark);
    p.restore();
}

// A sheet with a folded corner that fits any rectangle. The fold stays 6 units and the line
// spacing 4 whatever the size, so a smaller sheet gets fewer lines, not finer ones.
void document(QPainter &p, QRectF r = QRectF(7, 3, 18, 26))
{
    const QPainterPath path = outline({ QPointF(r.left(), r.top()), QPointF(r.right() - 6, r.top()),
        QPointF(r.right(), r.top() + 6), QPointF(r.right(), r.bottom()), QPointF(r.left(), r.bottom()) });
    p.setPen(pen(Grey, 1.2));
    p.setBrush(Paper);
    p.drawPath(path);
    p.setPen(pen(QColor(0xb8, 0xbc, 0xc2), 1.4));
    // Starts below the fold and stops 3 units above the lower edge. The default sheet runs from 3
    // to 29 and gets lines at 13, 17, 21 and 25; the clipboard's sheet, from 9 to 28, gets only 19
    // and 23.
    for (double y = r.top() + 10; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3.5, y), QPointF(r.right() - 3.5, y));
    p.setPen(pen(Grey, 1.2));
    p.setBrush(QColor(0xdd, 0xdf, 0xe2));
    p.drawPolygon(QPolygonF({ QPointF(r.right() - 6, r.top()), QPointF(r.right() - 6, r.top() + 6),
        QPointF(r.right(), r.top() + 6) }));
}
void folder(QPainter &p, bool open = false)
{
    const QPainterPath back = outline({ QPointF(3, 7), QPointF(12, 7), QPointF(14.5, 10), QPointF(29, 10),
        QPointF(29, 26), QPointF(3, 26) });
    // The back is darker than the front so that the two stay distinct where the front covers it.
    fillShape(p, back, Folder.darker(115));
    QPainterPath front;
    if (open) {
        // The open front is a slanted flap: its top edge is moved 4 units to the right of its
        // bottom edge and sticks out past the back.
        front.moveTo(7, 14);
        front.lineTo(31, 14);
        front.lineTo(27, 26);
        front.lineTo(3, 26);
    } else {
        front.addRoundedRect(QRectF(3, 13, 26, 13), 1.5, 1.5);
    }
    // Matters for the open flap, which still lacks its left edge from (3, 26) to (7, 14). The
    // rounded rectangle is closed already.
    front.closeSubpath();
    fillShape(p, front, Folder);
}
void printer(QPainter &p)
{
    QPainterPath paper;
    // The sheet reaches down to 14 and the body starts at 12, so the body, drawn later, hides its
    // lower end and the paper seems to stand in the feeder. The second sheet is drawn after the
    // body and lies in front of it.
    paper.addRect(QRectF(9, 4, 14, 10));
    p.setPen(pen(Grey, 1.2));
    p.setBrush(Paper);
    p.drawPath(paper);
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 12, 26, 11), 2.5, 2.5);
    fillShape(p, body, QColor(0x9a, 0xa0, 0xa8));
    QPainterPath out;
    out.addRect(QRectF(8, 19, 16, 9));
    p.setPen(pen(Grey, 1.2));
    p.setBrush(Paper);
    p.drawPath(out);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawEllipse(QPointF(25, 15.5), 1.4, 1.4);
}
void floppy(QPainter &p, const QColor &c = Blue)
{
    const QPainterPath body
        = outline({ QPointF(4, 4), QPointF(24, 4), QPointF(28, 8), QPointF(28, 28), QPointF(4, 28) });
    fillShape(p, body, c);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xec, 0xf0));
    // Starts at 4.6 because the outline of the body, 1.2 wide and centred on 4, ends there. The
    // label below stops at 27.4 for the same reason.
    p.drawRect(QRectF(9, 4.6, 13, 8));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(8, 17, 16, 10.4), 1, 1);
    p.setBrush(c.darker(130));
    p.drawRect(QRectF(17, 6, 3, 5));
}
// Only the sign of the argument counts: positive draws a plus in the lens, negative a minus, and
// zero leaves it empty.
void magnifier(QPainter &p, int sign)
{
    p.setPen(pen(Dark, 4.5));
    // The handle comes before the lens, as its round inner end reaches under the rim: it starts
    // 9.9 units from the lens centre, less 2.25 for the cap, against a radius of 9.5.
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    QPainterPath lens;
    lens.addEllipse(QPointF(13, 13), 9.5, 9.5);
    p.setPen(pen(Grey, 2.4));
    QRadialGradient g(QPointF(10, 10), 12);
    // The glass is slightly see-through, with alpha 240 in the highlight and 230 towards the rim.
    g.setColorAt(0, QColor(0xff, 0xff, 0xff, 240));
    g.setColorAt(1, QColor(0xb9, 0xd8, 0xf2, 230));
    p.setBrush(g);
    p.drawPath(lens);
    if (sign > 0)
        plus(p, Blue, QPointF(13, 13), 5, 3);
    else if (sign < 0)
        minus(p, Blue, QPointF(13, 13), 5, 3);
}
void star(QPainter &p, const QColor &c)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The
        // first is at -90 degrees, which is straight up because y grows downwards: (16, 16.5 -
        // 13.5) = (16, 3).
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2) ? 5.8 : 13.5;
        poly << QPointF(16 + r * std::cos(a), 16.5 + r * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    fillShape(p, path, c);
}
void gear(QPainter &p, const QColor &c, QPointF at = QPointF(16, 16), double scale = 1)
{
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * 2 * M_PI / (teeth * 4);
        // Four points make one tooth and the gap after it. Halving i groups the points in pairs: 0
        // and 1 lie on the outer radius, 2 and 3 on the inner one, 4 and 5 on the outer again.
        // That gives the teeth flat tops.
        const double r = ((i / 2) % 2 ? 9.5 : 13) * scale;
        const QPointF pt = at + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    path.addEllipse(at, 4 * scale, 4 * scale);
    // With the odd-even rule the inner ellipse is a hole through which the background shows, not a
    // second filled area.
    path.setFillRule(Qt::OddEvenFill);
    fillShape(p, path, c);
}
void refresh(QPainter &p, const QColor &c)
{
    p.setPen(pen(c.darker(115), 4));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // runs from 100 to 380 degrees, that is to 20, and leaves a gap of 80 degrees at the upper
    // right.
    p.drawArc(QRectF(6, 6, 20, 20), 100 * 16, 280 * 16);
    // The head sits on the arc's starting end, near (14.3, 6.2), and points right into the gap, so
    // the arrow reads as turning clockwise. Moving the arc's start means moving the head too.
    const QPainterPath head = outline({ QPointF(14, 1.5), QPointF(22, 6.5), QPointF(14, 11.5) });
    fillShape(p, head, c);
}
void pencil(QPainter &p, const QColor &c = Orange)
{
    p.save();
    p.translate(16, 16);
    // The pencil is laid out lying flat with its point to the right. The turn puts the point, 14
    // units from the middle, at about (25.9, 6.1) in the upper right.
    p.rotate(-45);
    QPainterPath body;
    body.addRect(QRectF(-9, -3.5, 17, 7));
    fillShape(p, body, c);
    const QPainterPath tip = outline({ QPointF(8, -3.5), QPointF(14, 0), QPointF(8, 3.5) });
    p.setPen(pen(Grey, 1));
    p.setBrush(QColor(0xf0, 0xd9, 0xb5));
    p.drawPath(tip);
    p.setPen(Qt::NoPen);
    p.setBrush(Dark);
    p.drawEllipse(QPointF(13, 0), 1.2, 1.2);
    p.setBrush(QColor(0xe3, 0x8d, 0x9a));
    p.drawRect(QRectF(-13, -3.5, 4, 7));
    p.restore();
}
void picture(QPainter &p)
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(3, 6, 26, 21), 2, 2);
    p.setPen(pen(Grey, 1.4));
    // The gradient uses the same 6 to 27 as the frame and has to follow if the frame is moved.
    QLinearGradient sky(0, 6, 0, 27);
    sky.setColorAt(0, QColor(0x9c, 0xcc, 0xf4));
    sky.setColorAt(1, QColor(0xe4, 0xf2, 0xfc));
    p.setBrush(sky);
    p.drawPath(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(Yellow);
    p.drawEllipse(QPointF(22, 12), 3, 3);
    p.setBrush(Green);
    p.drawPolygon(
        QPolygonF({ QPointF(4, 26), QPointF(12, 14), QPointF(19, 22), QPointF(22, 19), QPointF(28, 26) }));
}
void scissors(QPainter &p)
{
    p.setPen(pen(Grey, 2.6));
    p.drawLine(QPointF(9, 4), QPointF(20, 21));
    p.drawLine(QPointF(23, 4), QPointF(12, 21));
    p.setPen(pen(Red, 2.6));
    // Without this the finger rings would be filled with whatever brush is still set. Each blade
    // ends inside the ring on the other side: (20, 21) is about 3.6 units from the centre (22, 24)
    // of a ring with radius 4.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 24), 4, 4);
    p.drawEllipse(QPointF(22, 24), 4, 4);
}
void clipboard(QPainter &p)
{
    QPainterPath board;
    board.addRoundedRect(QRectF(5, 5, 22, 25), 2, 2);
    fillShape(p, board, QColor(0xb0, 0x7a, 0x45));
    document(p, QRectF(8, 9, 16, 19));
    // Drawn last, so that the clip lies over the top edge of the board.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(11, 2.5, 10, 5), 1.5, 1.5);
    fillShape(p, clip, Grey);
}
void trash(QPainter &p)
{
    const QPainterPath can = outline({ QPointF(8, 9), QPointF(24, 9), QPointF(22.5, 29), QPointF(9.5, 29) });
    fillShape(p, can, QColor(0x8a, 0x92, 0x9c));
    p.setPen(pen(QColor(0xdd, 0xe1, 0xe5), 1.6));
    for (double x : { 13.0, 16.0, 19.0 })
        p.drawLine(QPointF(x, 13), QPointF(x, 26));
    QPainterPath lid;
    lid.addRoundedRect(QRectF(6, 5, 20, 4), 1.5, 1.5);
    // The lid ends at 9, exactly where the can begins, and covers the can's upper outline because
    // it is drawn later.
    fillShape(p, lid, Dark);
    p.setPen(pen(Dark, 2));
    p.drawLine(QPointF(13, 4), QPointF(19, 4));
}
void thumb(QPainter &p, const QColor &c, bool up)
{
    p.save();
    if (!up) {
        // Half a turn about the middle of the grid, not a mirror image: the cuff moves from the
        // left side, 4 to 10, to the right side, 22 to 28.
        p.translate(16, 16);
        p.rotate(180);
        p.translate(-16, -16);
    }
    QPainterPath hand;
    hand.moveTo(11, 14);
    hand.lineTo(15, 4);
    hand.cubicTo(18, 3, 19, 6, 18.5, 8);
    hand.lineTo(17.5, 12.5);
    hand.lineTo(26, 12.5);
    hand.cubicTo(29, 13, 28.5, 16, 27, 16.5);
    hand.cubicTo(28.5, 18, 27.5, 20, 26.3, 20.5);
    hand.cubicTo(27, 22, 26, 24, 25, 24.3);
    hand.cubicTo(25, 26.5, 24, 28, 22, 28);
    hand.lineTo(11, 28);
    hand.closeSubpath();
    fillShape(p, hand, c);
    QPainterPath cuff;
    cuff.addRoundedRect(QRectF(4, 13, 6, 16), 1.5, 1.5);
    fillShape(p, cuff, Blue);
    p.restore();
}
void download(QPainter &p, const QColor &c)
{
    const QPainterPath tray = outline({ QPointF(3, 20), QPointF(8, 20), QPointF(8, 24), QPointF(24, 24),
        QPointF(24, 20), QPointF(29, 20), QPointF(29, 29), QPointF(3, 29) });
    fillShape(p, tray, Grey);
    p.save();
    // The arrow positions itself on the middle of the grid, so it is raised from outside. Its tip
    // comes to 16 + 12 * 0.8 - 3.5 = 22.1 and stays above the tray's floor at 24.
    p.translate(0, -3.5);
    arrow(p, c, 90, 0, 0.8);
    p.restore();
}
void letterA(QPainter &p, const QColor &c)
{
    QPainterPath a = outline({ QPointF(4, 28), QPointF(13, 4), QPointF(19, 4), QPointF(28, 28),
        QPointF(22.5, 28), QPointF(20.5, 22), QPointF(11.5, 22), QPointF(9.5, 28) });
    a.addPath(outline({ QPointF(13, 17.5), QPointF(19, 17.5), QPointF(16, 9) }));
    // The triangle added to the path lies inside the letter, and the odd-even rule turns it into
    // the opening of the A.
    a.setFillRule(Qt::OddEvenFill);
    fillShape(p, a, c);
}
void palette(QPainter &p)
{
    QPainterPath board;
    board.addEllipse(QRectF(3, 5, 26, 22));
    QPainterPath hole;
    hole.addEllipse(QPointF(20, 21), 3, 3);
    // The thumb hole is cut out of the shape itself, so it stays transparent and gets an outline
    // like the outer edge.
    fillShape(p, board.subtracted(hole), QColor(0xd9, 0xb3, 0x82));
    const QColor colours[] = { Red, Yellow, Green, Blue, Violet };
    const QPointF at[] = { { 10, 11 }, { 16, 9 }, { 22, 11 }, { 9, 18 }, { 24, 16 } };
    p.setPen(Qt::NoPen);
    // The bound belongs to both arrays above: a further dab of paint needs a colour, a position
    // and a higher limit.
    for (int i = 0; i < 5; ++i) {
        p.setBrush(colours[i]);
        p.drawEllipse(at[i], 2.6, 2.6);
    }
}
void sortLines(QPainter &p)
{
    const double widths[] = { 8, 12, 16, 20 };
    p.setPen(pen(Blue, 3));
    // Four lines, 6 units apart from 7 to 25, each 4 units longer than the one above. The limit
    // has to match the number of widths.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(4, 7 + i * 6), QPointF(4 + widths[i], 7 + i * 6));
    arrow(p, Green, 90, 0, 0.55);
    p.save();
    p.translate(9, 0);
    arrow(p, Green, 90, 0, 0.55);
    p.restore();
}
void door(QPainter &p)
{
    QPainterPath frame;
    frame.addRect(QRectF(5, 3, 14, 26));
    fillShape(p, frame, QColor(0xa8, 0x6f, 0x3c));
    p.setPen(Qt::NoPen);
    p.setBrush(Yellow);
    p.drawEllipse(QPointF(16, 16), 1.3, 1.3);
    p.save();
    p.translate(6, 0);
    arrow(p, Red, 0, 4, 0.6);
    p.restore();
}
void scanner(QPainter &p)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 14, 26, 12), 2.5, 2.5);
    fillShape(p, body, QColor(0x9a, 0xa0, 0xa8));
    const QPainterPath lid = outline({ QPointF(4, 13), QPointF(26, 5), QPointF(28, 9), QPointF(7, 13) });
    fillShape(p, lid, Dark);
    p.setPen(pen(QColor(0x6c, 0xe0, 0x8c), 2));
    p.drawLine(QPointF(7, 18), QPointF(25, 18));
}
void wrench(QPainter &p, const QColor &c)
{
    p.save();
    p.translate(16, 16);
    p.rotate(45);
    QPainterPath w;
    w.addRoundedRect(QRectF(-3, -4, 6, 17), 2, 2);
    QPainterPath head;
    head.addEllipse(QPointF(0, -8), 7, 7);
    QPainterPath jaw;
    jaw.addRect(QRectF(-2.5, -17, 5, 8));
    // The parts are combined into one path before drawing. Filled one by one they would show
    // outlines where the handle meets the head. The jaw cuts in from beyond the top of the head at
    // -15 down to -9.
    fillShape(p, w.united(head).subtracted(jaw), c);
    p.restore();
}
void bolt(QPainter &p, const QColor &c)
{
    const QPainterPath path = outline({ QPointF(19, 2), QPointF(7, 18), QPointF(15, 18), QPointF(12, 30),
        QPointF(25, 13), QPointF(17, 13) });
    fillShape(p, path, c);
}
void curvedArrow(QPainter &p, const QColor &c, bool mirrored)
{
    p.save();
    if (mirrored) {
        // Maps x to 32 - x, which mirrors within the grid: the tip of the head moves from 4 to 28,
        // and the arrow that points left points right.
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QPainterPath path;
    path.moveTo(26, 26);
    path.cubicTo(27, 14, 20, 10, 12, 11);
    p.setPen(pen(c.darker(110), 4));
    // The shaft is an open curve, and a brush would fill the area between it and the line joining
    // its ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    const QPainterPath head = outline({ QPointF(13, 3), QPointF(4, 11), QPointF(13, 19) });
    fillShape(p, head, c);
    p.restore();
}
// Draws a disc and a glyph in the lower right corner. Both keep using the full 32-unit grid, which
// is shrunk to 17.6 units starting at 14, so a glyph made for a full-size disc fits unchanged. The
// disc itself ends up centred on 22.8 with a radius of 7.7.
void badge(QPainter &p, const QColor &c, const std::function<void(QPainter &)> &glyph)
{
    p.save();
    p.translate(14, 14);
    p.scale(0.55, 0.55);
    disc(p, c, 14);
    glyph(p);
    p.restore();
}

// Pictures made of parts: the parts with their own defaults, and one laid
// over another.
Draw over(Draw below, Draw above)
{
    // The returned function owns both parts, so temporaries can be passed in and the result can be
    // nested or stored. Nothing is reset between the two calls: the upper part has to set its own
    // pen and brush, and the lower one must undo its transforms.
    return [below = std::move(below), above = std::move(above)](QPainter &p) {
        below(p);
        above(p);
    };
}
Draw Disc(const QColor &c, double r = 13)
{
    // Copies the colour, since the reference may name a temporary that is gone by the time the
    // picture is drawn.
    return [c, r](QPainter &p) { disc(p, c, r); };
}
Draw Star(const QColor &c)
{
    return [c](QPainter &p) { star(p, c); };
}
Draw Badge(const QColor &c, Draw glyph)
{
    return [c, glyph = std::move(glyph)](QPainter &p) { badge(p, c, glyph); };
}
// The lambdas supply the default arguments, which are lost when a function is turned into a Draw
// directly. Printer and Picture take nothing but the painter and need no lambda.
const Draw Check = [](QPainter &p) { check(p); };
const Draw Cross = [](QPainter &p) { cross(p); };
const Draw Exclamation = [](QPainter &p) { exclamation(p); };
const Draw Information = [](QPainter &p) { information(p); };
const Draw Question = [](QPainter &p) { question(p); };
const Draw Plus = [](QPainter &p) { plus(p); };
const Draw Minus = [](QPainter &p) { minus(p); };
const Draw Document = [](QPainter &p) { document(p); };
const Draw Pencil = [](QPainter &p) { pencil(p); };
const Draw Floppy = [](QPainter &p) { floppy(p); };
const Draw ClosedFolder = [](QPainter &p) { folder(p); };
const Draw Printer = printer;
const Draw Picture = picture;

// The 77 button pictures, in the order of the button kinds (bkOK first).
std::vector<Draw> buttonPictures()
{
    // The position in this list becomes the number in the file name, so an entry put in the middle
    // renumbers all that follow. main refuses to write anything if the count is not 77.
    return {
        /* bkOK */ [](QPainter &p) { check(p, Green, 5); },
        /* bkCancel */ [](QPainter &p) { cross(p, Red, 5); },
        /* bkHelp */ over(Disc(Blue), Question),
        /* bkYes */ over(Disc(Green), Check),
        /* bkNo */ over(Disc(Red), Cross),
        /* bkClose */ [](QPainter &p) { door(p); },
        /* bkAbort */
        [](QPainter &p) {
            QPolygonF oct;
            for (int i = 0; i < 8; ++i) {
                // Starting at 22.5 degrees places the corners on either side of the axes, so the
                // octagon stands on a flat side, not on a corner.
                const double a = M_PI / 8 + i * M_PI / 4;
                oct << QPointF(16 + 13.5 * std::cos(a), 16 + 13.5 * std::sin(a));
            }
            QPainterPath path;
            path.addPolygon(oct);
            path.closeSubpath();
            fillShape(p, path, Red);
            p.setPen(pen(Qt::white, 4));
            p.drawLine(QPointF(10, 16), QPointF(22, 16));
        },
        /* bkRetry */ [](QPainter &p) { refresh(p, Green); },
        /* bkIgnore */
        [](QPainter &p) {
            arrow(p, Blue, 0);
            p.setPen(pen(Grey, 2));
            p.drawLine(QPointF(16, 3), QPointF(16, 29));
        },
        /* bkAll */
        [](QPainter &p) {
            for (int i = 0; i < 3; ++i) {
                p.save();
                // Three ticks, stepped diagonally by -6, 0 and 6. After scaling by 0.8, the inner
                // shift of 4 counts as 3.2 and recentres the tick: 16 * 0.8 + 3.2 = 16. The
                // middles lie at 10, 16 and 22.
                p.translate(-6 + i * 6, -6 + i * 6);
                p.scale(0.8, 0.8);
                p.translate(4, 4);
                check(p, Green, 4);
                p.restore();
            }
        },
        /* bkBack */ [](QPainter &p) { arrow(p, Blue, 180); },
        /* bkExit */ [](QPainter &p) { door(p); },
        /* bkDelete */ over(Disc(Red), Minus),
        /* bkErase */ [](QPainter &p) { trash(p); },
        /* bkNew */ over(Disc(Green), Plus),
        /* bkEdit */ over(Document, Pencil),
        /* bkInfo */ over(Disc(Blue), Information),
        /* bkHelpNew */ over(Disc(Violet), Question),
        /* bkColor */ [](QPainter &p) { palette(p); },
        /* bkQuestion */ over(Disc(Teal), Information),
        /* bkChkMarkGreen */ [](QPainter &p) { check(p, Green, 5.5); },
        /* bkChkMarkYellow */ [](QPainter &p) { check(p, Yellow.darker(110), 5.5); },
        /* bkArrowUp */ [](QPainter &p) { arrow(p, Blue, -90); },
        /* bkArrowDown */ [](QPainter &p) { arrow(p, Blue, 90); },
        /* bkArrowLeft */ [](QPainter &p) { arrow(p, Blue, 180); },
        /* bkArrowRight */ [](QPainter &p) { arrow(p, Blue, 0); },
        /* bkPrinter */ [](QPainter &p) { printer(p); },
        /* bkPrntChoise */ over(Printer, Badge(Blue, Check)),
        /* bkPrntProp */
        [](QPainter &p) {
            printer(p);
            // At half scale the teeth reach 6.5 units from the centre, so the gear covers 17.5 to
            // 30.5 and stays inside the grid.
            gear(p, Grey, QPointF(24, 24), 0.5);
        },
        /* bkStartPrint */
        [](QPainter &p) {
            printer(p);
            p.save();
            // Shrinks the arrow's whole grid, so its middle moves from 16 to 9 + 8 = 17 in both
            // directions.
            p.translate(9, 9);
            p.scale(0.5, 0.5);
            arrow(p, Green, 0);
            p.restore();
        },
        /* bkOptions */ [](QPainter &p) { gear(p, Grey); },
        /* bkFont */ [](QPainter &p) { letterA(p, Blue); },
        /* bkArrowTop */ [](QPainter &p) { arrowToBar(p, Blue, -90); },
        /* bkArrowBottom */ [](QPainter &p) { arrowToBar(p, Blue, 90); },
        /* bkFileNew */ over(Document, Star(Yellow)),
        /* bkFileOpen */ [](QPainter &p) { folder(p, true); },
        /* bkFileSave */ [](QPainter &p) { floppy(p); },
        /* bkFileAs */ over(Floppy, Pencil),
        /* bkUndo */ [](QPainter &p) { curvedArrow(p, Blue, false); },
        /* bkCut */ [](QPainter &p) { scissors(p); },
        /* bkCopy */
        [](QPainter &p) {
            // The second sheet is as large as the first and is drawn over it, 9 units to the right
            // and 6 down.
            document(p, QRectF(3, 2, 16, 22));
            document(p, QRectF(12, 8, 16, 22));
        },
        /* bkPaste */ [](QPainter &p) { clipboard(p); },
        /* bkArrowStart */ [](QPainter &p) { arrowToBar(p, Blue, 180); },
        /* bkArrowEnd */ [](QPainter &p) { arrowToBar(p, Blue, 0); },
        /* bkEditDelete */
        [](QPainter &p) {
            document(p);
            cross(p, Red, 4.5);
        },
        /* bkRedo */ [](QPainter &p) { curvedArrow(p, Blue, true); },
        /* bkRefresh */ [](QPainter &p) { refresh(p, Blue); },
        /* bkAlphaSort */ [](QPainter &p) { sortLines(p); },
        /* bkFolderNew */ over(ClosedFolder, Star(Yellow)),
        /* bkFolderFind */ over(ClosedFolder, Badge(Blue, Check)),
        /* bkHelpContext */ over(Document, Badge(Blue, Question)),
        /* bkOptions2 */ [](QPainter &p) { gear(p, Blue); },
        /* bkOptions3 */ [](QPainter &p) { gear(p, Green); },
        /* bkGoBack */ [](QPainter &p) { curvedArrow(p, Green, false); },
        /* bkImage */ [](QPainter &p) { picture(p); },
        /* bkImageAdd */ over(Picture, Badge(Green, Plus)),
        /* bkImageDel */ over(Picture, Badge(Red, Minus)),
        /* bkImageEdit */ over(Picture, Pencil),
        /* bkScanner */ [](QPainter &p) { scanner(p); },
        /* bkDblArrowLeft */ [](QPainter &p) { doubleArrow(p, Blue, 180); },
        /* bkDblArrowRight */ [](QPainter &p) { doubleArrow(p, Blue, 0); },
        /* bkDblArrowUp */ [](QPainter &p) { doubleArrow(p, Blue, -90); },
        /* bkDblArrowDown */ [](QPainter &p) { doubleArrow(p, Blue, 90); },
        /* bkZoomIn */ [](QPainter &p) { magnifier(p, 1); },
        /* bkZoomOut */ [](QPainter &p) { magnifier(p, -1); },
        /* bkYellowStar */ [](QPainter &p) { star(p, Yellow); },
        /* bkBlueChkMark */ [](QPainter &p) { check(p, Blue, 5.5); },
        /* bkRefresh2 */ [](QPainter &p) { refresh(p, Green); },
        /* bkRefresh3 */ [](QPainter &p) { refresh(p, Orange); },
        /* bkReplace */
        [](QPainter &p) {
            document(p, QRectF(3, 2, 15, 20));
            p.save();
            // Puts the middle of the arrow at 6 + 16 * 0.8 = 18.8 in both directions, so it runs
            // from the sheet towards the lower right.
            p.translate(6, 6);
            p.scale(0.8, 0.8);
            arrow(p, Green, 45);
            p.restore();
        },
        /* bkYellowRefresh */ [](QPainter &p) { refresh(p, Yellow); },
        /* bkDownload1 */ [](QPainter &p) { download(p, Green); },
        /* bkDownload2 */ [](QPainter &p) { download(p, Blue); },
        /* bkThumbUp */ [](QPainter &p) { thumb(p, QColor(0xf0, 0xc8, 0x9a), true); },
        /* bkThumbDown */ [](QPainter &p) { thumb(p, QColor(0xf0, 0xc8, 0x9a), false); },
        /* bkTools */ [](QPainter &p) { wrench(p, Grey); },
        /* bkAction */ [](QPainter &p) { bolt(p, Yellow); },
    };
}

void triangle(QPainter &p, const QColor &c)
{
    const QPainterPath path = outline({ QPointF(16, 2.5), QPointF(30, 28), QPointF(2, 28) });
    fillShape(p, path, c);
}
void rounded(QPainter &p, const QColor &c)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
    fillShape(p, path, c);
}
void shield(QPainter &p, const QColor &c)
{
    QPainterPath path;
    path.moveTo(16, 2);
    path.lineTo(28, 6);
    path.cubicTo(28, 18, 24, 25, 16, 30);
    path.cubicTo(8, 25, 4, 18, 4, 6);
    path.closeSubpath();
    fillShape(p, path, c);
}

// The 43 message symbols. The first four are the symbols of the dialog
// types (warning, error, information, question).
std::vector<Draw> messageSymbols()
{
    std::vector<Draw> symbols {
        [](QPainter &p) {
            triangle(p, Yellow);
            exclamation(p, Dark, 2.5);
        },
        over(Disc(Red, 14), Cross),
        over(Disc(Blue, 14), Information),
        over(Disc(Blue, 14), Question),
    };
    using Shape = void (*)(QPainter &, const QColor &);
    // A lambda without captures converts to a plain function pointer. That gives the disc, whose
    // radius is a further parameter, the same signature as the other shapes.
    const Shape shapes[] = { [](QPainter &p, const QColor &c) { disc(p, c, 14); }, rounded, shield };
    const QColor colours[] = { Green, Orange, Violet, Teal, Grey };
    const Draw glyphs[] = { Check, Exclamation, Information, Question, Cross };
    for (const Shape shape : shapes)
        for (const QColor &colour : colours)
            for (int g = 0; g < 5 && symbols.size() < 43; ++g) {
                if ((g + int(symbols.size())) % 2)
                    continue;
                // Shape and colour are captured by value, because the finished pictures outlive
                // the loop variables and the local arrays.
                symbols.push_back(over([shape, colour](QPainter &p) { shape(p, colour); }, glyphs[g]));
            }
    // Pictures for the rest: the button artwork's everyday subjects.
    const std::vector<Draw> extra = buttonPictures();
    const int fill[] = { 26, 34, 35, 36, 38, 47, 54, 58, 63, 64, 75, 76 };
    for (int i = 0; symbols.size() < 43; ++i)
        symbols.push_back(extra[size_t(fill[i % 12])]);
    return symbols;
}

// Renders one picture at the given pixel size and saves it as PNG. It returns false, after a
// message on stderr, if the file can't be written; the caller decides whether to go on.
bool writePicture(const Draw &draw, int size, const QString &file)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it has to be cleared before anything is drawn with
    // soft edges.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit grid to the pixel size, for example 18 / 32.0 = 0.5625. The divisor has to
    // be a floating-point number, as 18 / 32 in integers would be 0.
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    // Painting has to be finished before the image is saved, while the painter itself would live
    // on to the end of the function.
    p.end();
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Comes before the argument check because Qt takes the options it knows out of argc and argv.
    // What is left should be the two folders.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_control_art <buttons folder> <dialogs folder>\n");
        return 2;
    }
    const QString buttons = QString::fromLocal8Bit(argv[1]);
    const QString dialogs = QString::fromLocal8Bit(argv[2]);
    // A folder that can't be created isn't reported here. It shows up as failed writes further
    // down, which turn the exit code to 1.
    QDir().mkpath(buttons);
    QDir().mkpath(dialogs);
    const auto pictures = buttonPictures();
    // Checked before the first file is written, because a missing or surplus entry would put
    // pictures under the wrong numbers.
    if (pictures.size() != 77) {
        std::fprintf(stderr, "expected 77 button pictures, have %zu\n", pictures.size());
        return 1;
    }
    // Combined with &=, which doesn't short-circuit: after a failure the remaining pictures are
    // still written, and the exit code tells that at least one is missing.
    bool ok = true;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Pads to two digits, so picture 5 at size 22 becomes STDIMAGE22E05.png.
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        for (int size : { 22, 32 })
            ok &= writePicture(
                pictures[i], size, QStringLiteral("%1/STDIMAGE%2E%3.png").arg(buttons).arg(size).arg(n));
        // Only numbers 0 to 43, up to bkArrowEnd, also get the 18-pixel size. That makes 77 * 2 +
        // 44 = 198 files in the buttons folder.
        if (i < 44)
            ok &= writePicture(pictures[i], 18, QStringLiteral("%1/STDIMAGE18E%2.png").arg(buttons, n));
    }
    // The symbols are written at 32 pixels only, numbered from 00 by their position in the list,
    // so the order in messageSymbols decides the file names.
    const auto symbols = messageSymbols();
    for (size_t i = 0; i < symbols.size(); ++i)
        ok &= writePicture(symbols[i], 32,
            QStringLiteral("%1/EXTDLGICON%2.png").arg(dialogs).arg(i, 2, 10, QLatin1Char('0')));
    // Exit code 0 means every file was written, 1 a failed write or a wrong picture count, and 2
    // wrong arguments.
    return ok ? 0 : 1;
}
