#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QPainterPath>

class QChart;
class QGraphicsTextItem;
class QPieSeries;

// The marks of a pie, drawn beside it by the window: the chart sets each
// mark at its own slice, so the marks of neighbouring small slices print
// over each other. Here they stand in a column left and right of the pie,
// moved apart where they would meet, each tied to its slice by a leader
// line. The item lies on the chart and follows its plot area.
class PieMarks : public QGraphicsObject
{
    Q_OBJECT

public:
    // One mark per slice of the series, in slice order.
    PieMarks(QChart *chart, QPieSeries *series, const QStringList &marks);

    // Where each mark is drawn, in the chart's scene, in slice order (empty
    // for a mark that has no room on the chart).
    QList<QRectF> MarkRects() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void arrange();

    QChart *m_chart;
    QPieSeries *m_series;
    qreal m_pieSize; // the share of the plot the pie takes where its marks have room
    QList<QGraphicsTextItem *> m_marks;
    QPainterPath m_lines;
};
