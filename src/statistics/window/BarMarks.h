#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QList>
#include <QMargins>

class QAbstractBarSeries;
class QChart;
class QGraphicsTextItem;

// The marks of a column or bar chart and, for bars, the names beside them,
// drawn by the window. The chart clips its marks to the plot area and
// centres them on their bars: the mark of a short bar lost its ends ("33 %"
// of "0,833 %"). Here a mark stands in its bar where it fits whole, else
// beside the bar's end (above a column), else it is left out. The chart
// also gives each name of a bar's axis no more height than a row less its
// paddings, so with many points every name read "…": the names stand in a
// margin of their own, each in its row, cut at their end where the margin
// is too narrow.
class BarMarks : public QGraphicsObject
{
    Q_OBJECT

public:
    struct Point
    {
        QString Name;
        QString Mark;
        int Place = 0; // the point's category on the axis
        double Value = 0; // the bar's length
        QColor Inside; // the mark's colour within the bar
    };

    // columns: upright bars, named by the chart's own axis; else bars
    // from the left, named here.
    BarMarks(QChart *chart, QAbstractBarSeries *series, bool columns, const QList<Point> &points);
    ~BarMarks() override;

    // Where each name and each mark is drawn, in the chart's scene, in
    // point order; an empty rectangle for one that is not shown.
    QList<QRectF> NameRects() const;
    QList<QRectF> MarkRects() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void reserveNameRoom();
    void arrange();
    QRectF barRect(const Point &point) const;

    QChart *m_chart;
    QAbstractBarSeries *m_series;
    bool m_columns;
    QList<Point> m_points;
    QList<QGraphicsTextItem *> m_names;
    QList<QGraphicsTextItem *> m_marks;
    // The fonts as given: each arrangement shrinks them anew for its rows.
    QFont m_nameFont;
    QList<QFont> m_markFonts;
    QMargins m_margins; // the chart's margins before the names' room
};
