/*
 * Supplies mouse cursors by number, partly from Qt's standard shapes and partly drawn on
 * transparent 32 x 32 pixmaps. A drawing function collects its shape in one path, has it stroked
 * with an outline and sets the hot spot. ProgramCursor keeps each finished cursor in a map, so
 * later requests for the same number draw nothing.
 */
#include "ProgramCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>

namespace {

// Our own artwork, drawn once: black strokes with a white outline so that the
// cursor shows on any background.
QPixmap canvas()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void strokeOutlined(QPainter &painter, const QPainterPath &path)
{
    // No brush, so that circles and boxes stay see-through. The white stroke must come first: it
    // is 4 wide and the black one on top is 2 wide, which leaves a white edge of 1 on either side.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

QPainterPath cross(QPointF centre, qreal arm)
{
    QPainterPath path;
    path.moveTo(centre.x() - arm, centre.y());
    path.lineTo(centre.x() + arm, centre.y());
    path.moveTo(centre.x(), centre.y() - arm);
    path.lineTo(centre.x(), centre.y() + arm);
    return path;
}

// The lens is a circle of radius 8 around (12, 12), which is also the hot spot, so the zoom point
// lies in the middle of the glass. The vertical bar is all that tells plus from minus.
QCursor magnifier(bool plus)
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), 8, 8);
    path.moveTo(18, 18);
    path.lineTo(28, 28);
    path.moveTo(8, 12);
    path.lineTo(16, 12);
    if (plus) {
        path.moveTo(12, 8);
        path.lineTo(12, 16);
    }
    strokeOutlined(painter, path);
    return QCursor(pixmap, 12, 12);
}

QCursor rotate()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Moves to the arc's first point; without it arcTo would draw a line there from the path's
    // origin. The sweep of 300 degrees leaves a gap of 60.
    path.arcMoveTo(QRectF(6, 6, 20, 20), 60);
    path.arcTo(QRectF(6, 6, 20, 20), 60, 300);
    // the arrow head at the arc's end
    path.moveTo(20, 4);
    path.lineTo(22, 9);
    path.lineTo(17, 11);
    strokeOutlined(painter, path);
    return QCursor(pixmap, 16, 16);
}

QCursor centre()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path = cross(QPointF(16, 16), 12);
    path.addEllipse(QPointF(16, 16), 6, 6);
    strokeOutlined(painter, path);
    return QCursor(pixmap, 16, 16);
}

QCursor addObject()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    // The large cross marks the hot spot at (10, 10). The box with its small plus spans 18 to 28,
    // to the lower right, so it does not cover the point being clicked.
    QPainterPath path = cross(QPointF(10, 10), 8);
    path.addRect(18, 18, 10, 10);
    path.addPath(cross(QPointF(23, 23), 3));
    strokeOutlined(painter, path);
    return QCursor(pixmap, 10, 10);
}

QCursor make(int number)
{
    switch (number) {
    case 98:
        return QCursor(Qt::ClosedHandCursor);
    case 99:
        return QCursor(Qt::OpenHandCursor);
    case 100:
        return QCursor(Qt::SizeAllCursor);
    case 101:
        return rotate();
    case 102:
        return addObject();
    case 103:
        return centre();
    case 104:
        return magnifier(true);
    case 105:
        return magnifier(false);
    case 106:
        return QCursor(Qt::CrossCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace

QCursor ProgramCursor(int number)
{
    // Kept to the end of the process: cursors must not outlive the GUI
    // application in a static destructor.
    static auto *made = new std::map<int, QCursor>;
    auto it = made->find(number);
    // Looked up first so that make runs only for a missing number; an unknown number gets an arrow
    // entry of its own.
    if (it == made->end())
        it = made->emplace(number, make(number)).first;
    return it->second;
}
