#include "PieMarks.h"

#include "EventGuard.h"

#include <QChart>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>

#include <algorithm>

namespace {

// One mark on its side of the pie.
struct Placed
{
    int index;
    QPointF rim; // where the leader line leaves the slice
    QPointF elbow; // where it bends towards the mark
    qreal top;
    qreal height;
};

// Moves the marks of one side apart where they would meet, as little as
// it can: down from the top, then up from the foot when the last ones run
// past it; when there is not room for all, they begin at the top.
void spread(QList<Placed> &side, qreal top, qreal bottom)
{
    if (side.isEmpty())
        return;
    std::sort(side.begin(), side.end(), [](const Placed &a, const Placed &b) { return a.top < b.top; });
    const auto down = [&side] {
        for (qsizetype i = 1; i < side.size(); ++i)
            side[i].top = std::max(side[i].top, side[i - 1].top + side[i - 1].height);
    };
    down();
    if (side.last().top + side.last().height > bottom) {
        side.last().top = bottom - side.last().height;
        for (qsizetype i = side.size() - 2; i >= 0; --i)
            side[i].top = std::min(side[i].top, side[i + 1].top - side[i].height);
    }
    if (side.first().top < top) {
        side.first().top = top;
        down();
    }
}

} // namespace

PieMarks::PieMarks(QChart *chart, QPieSeries *series, const QStringList &marks)
    : QGraphicsObject(chart)
    , m_chart(chart)
    , m_series(series)
    , m_pieSize(series->pieSize())
{
    const QList<QPieSlice *> slices = series->slices();
    for (qsizetype i = 0; i < slices.size(); ++i) {
        auto *mark = new QGraphicsTextItem(this);
        // Plain text: a name such as "<ohne Angabe>" is shown as written.
        mark->setPlainText(marks.value(i));
        mark->setFont(slices.at(i)->labelFont());
        mark->setDefaultTextColor(slices.at(i)->labelColor());
        m_marks.append(mark);
    }
    Connect(chart, &QChart::plotAreaChanged, this, &PieMarks::arrange);
    arrange();
}

QList<QRectF> PieMarks::MarkRects() const
{
    QList<QRectF> rects;
    for (const QGraphicsTextItem *mark : m_marks)
        rects.append(mark->isVisible() ? mark->sceneBoundingRect() : QRectF());
    return rects;
}

QRectF PieMarks::boundingRect() const
{
    return m_lines.boundingRect().adjusted(-1, -1, 1, 1);
}

void PieMarks::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::darkGray, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(m_lines);
}

void PieMarks::arrange()
{
    const QList<QPieSlice *> slices = m_series->slices();
    const QRectF plot = m_chart->plotArea();
    if (plot.isEmpty() || slices.size() != m_marks.size())
        return;
    // The pie's place as the chart draws it: centred at the series'
    // position in the plot area, its radius a share of the shorter side.
    const QPointF centre(plot.left() + plot.width() * m_series->horizontalPosition(),
        plot.top() + plot.height() * m_series->verticalPosition());
    const qreal shorter = std::min(plot.width(), plot.height()) / 2;
    const qreal wanted = shorter * m_pieSize;
    const qreal arm = std::max<qreal>(8, wanted * 0.08);
    // The marks stand beside the pie, so long names on a narrow chart ran
    // past its edge and were cut: the pie gives up room to them, down to
    // half its size. A mark that still does not fit is not shown.
    const QRectF room = m_chart->rect().adjusted(2, 2, -2, -2);
    qreal widestLeft = 0, widestRight = 0;
    QList<QPointF> directions;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        // The chart counts angles clockwise from twelve o'clock.
        const qreal angle = qDegreesToRadians(slices.at(i)->startAngle() + slices.at(i)->angleSpan() / 2);
        directions.append(QPointF(std::sin(angle), -std::cos(angle)));
        qreal &widest = directions.last().x() >= 0 ? widestRight : widestLeft;
        widest = std::max(widest, m_marks.at(i)->boundingRect().width());
    }
    const qreal radius = std::max(wanted / 2,
        std::min({ wanted, centre.x() - room.left() - 2 * arm - widestLeft,
            room.right() - centre.x() - 2 * arm - widestRight }));
    if (shorter > 0 && !qFuzzyCompare(m_series->pieSize(), radius / shorter))
        m_series->setPieSize(radius / shorter);
    QList<Placed> left, right;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        const QPointF direction = directions.at(i);
        const QPointF elbow = centre + direction * (radius + arm);
        const qreal height = m_marks.at(i)->boundingRect().height();
        Placed placed { int(i), centre + direction * radius, elbow, elbow.y() - height / 2, height };
        (direction.x() >= 0 ? right : left).append(placed);
    }
    spread(left, plot.top(), plot.bottom());
    spread(right, plot.top(), plot.bottom());

    prepareGeometryChange();
    m_lines = QPainterPath();
    const auto place = [this, &centre, &room, radius, arm](const QList<Placed> &side, bool onTheRight) {
        for (const Placed &p : side) {
            QGraphicsTextItem *mark = m_marks.at(p.index);
            const qreal width = mark->boundingRect().width();
            const qreal x
                = onTheRight ? centre.x() + radius + 2 * arm : centre.x() - radius - 2 * arm - width;
            mark->setPos(x, p.top);
            const bool whole = room.contains(QRectF(x, p.top, width, p.height));
            mark->setVisible(whole);
            if (!whole)
                continue;
            m_lines.moveTo(p.rim);
            m_lines.lineTo(p.elbow);
            m_lines.lineTo(onTheRight ? x : x + width, p.top + p.height / 2);
        }
    };
    place(left, false);
    place(right, true);
    update();
}
