/*
 * Places text items over a column or bar chart, so that marks and names are not bound to the
 * chart's own label layout. The constructor makes the items once; arrange then sets font, text,
 * place and visibility afresh whenever the plot area changes. For horizontal bars reserveNameRoom
 * first widens the chart's left margin, which moves the plot area and so leads back to arrange.
 * Points, marks, mark fonts and names share one index, the point order.
 */
#include "BarMarks.h"

#include "EventGuard.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

// The gap between a name or a mark and what it stands beside.
constexpr qreal Gap = 4;
// The smallest letters still read at a glance.
constexpr int LeastPixelSize = 8;

QGraphicsTextItem *TextItem(QGraphicsItem *parent, const QFont &font)
{
    auto *item = new QGraphicsTextItem(parent);
    // Without the document's own margin the bounding rectangles measured in arrange are those of
    // the text alone and agree with the heights FitHeight tests.
    item->document()->setDocumentMargin(0);
    item->setFont(font);
    item->setAcceptHoverEvents(false);
    return item;
}

// The font shrunk until a line of it fits the height, down to the least
// size; false when it does not fit even then.
bool FitHeight(QFont &font, qreal height)
{
    // A font set in points reports a pixel size of -1, so the size really used comes from
    // QFontInfo. A font already at or below the least size is left as it is.
    int size = QFontInfo(font).pixelSize();
    font.setPixelSize(size);
    while (QFontMetricsF(font).height() > height && size > LeastPixelSize)
        font.setPixelSize(--size);
    return QFontMetricsF(font).height() <= height;
}

} // namespace

// The points must come in the order of the series' bar sets, and the axes must be attached
// already, since the name font is read from them. m_margins records the margins on entry, so
// ShowChart puts back the plain ones before it makes a new item; otherwise the name room would add
// up. The series is only borrowed: ShowChart deletes this item before it removes the series.
BarMarks::BarMarks(QChart *chart, QAbstractBarSeries *series, bool columns, const QList<Point> &points)
    : QGraphicsObject(chart)
    , m_chart(chart)
    , m_series(series)
    , m_columns(columns)
    , m_points(points)
    , m_margins(chart->margins())
{
    setFlag(ItemHasNoContents);
    // Raised above the bars, as many marks stand within them.
    setZValue(10);
    const QList<QBarSet *> sets = series->barSets();
    for (qsizetype i = 0; i < points.size(); ++i) {
        QGraphicsTextItem *mark = TextItem(this, sets.value(i) ? sets.value(i)->labelFont() : chart->font());
        mark->setPlainText(points.at(i).Mark);
        m_marks.append(mark);
        m_markFonts.append(mark->font());
    }
    if (!columns) {
        QFont font = chart->font();
        for (QAbstractAxis *axis : series->attachedAxes())
            if (qobject_cast<QBarCategoryAxis *>(axis))
                font = axis->labelsFont();
        m_nameFont = font;
        for (const Point &p : points) {
            QGraphicsTextItem *name = TextItem(this, font);
            name->setPlainText(p.Name);
            m_names.append(name);
        }
        Connect(chart, &QChart::geometryChanged, this, &BarMarks::reserveNameRoom);
        reserveNameRoom();
    }
    Connect(chart, &QChart::plotAreaChanged, this, &BarMarks::arrange);
    // A series just added has its place on the chart once the chart has
    // laid it out.
    QTimer::singleShot(0, this, Guarded(this, &BarMarks::arrange));
    arrange();
}

BarMarks::~BarMarks() = default;

QList<QRectF> BarMarks::NameRects() const
{
    QList<QRectF> rects;
    for (const QGraphicsTextItem *name : m_names)
        rects.append(name->isVisible() ? name->sceneBoundingRect() : QRectF());
    return rects;
}

QList<QRectF> BarMarks::MarkRects() const
{
    QList<QRectF> rects;
    for (const QGraphicsTextItem *mark : m_marks)
        rects.append(mark->isVisible() ? mark->sceneBoundingRect() : QRectF());
    return rects;
}

QRectF BarMarks::boundingRect() const
{
    return {};
}

void BarMarks::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) { }

// The names' margin: as wide as the longest name, but no more than a third
// of the chart, so that the bars keep the larger part.
void BarMarks::reserveNameRoom()
{
    if (m_names.isEmpty())
        return;
    qreal longest = 0;
    for (const Point &p : m_points)
        longest = std::max(longest, QFontMetricsF(m_nameFont).horizontalAdvance(p.Name));
    // On a chart 600 wide, a longest name of 100 gets 108, one of 300 gets 200 and is cut in
    // arrange.
    const qreal room = std::min(longest + 2 * Gap, m_chart->size().width() / 3);
    // Starts from the recorded margins, not the current ones, so repeated calls do not widen the
    // margin further.
    QMargins margins = m_margins;
    margins.setLeft(m_margins.left() + int(std::ceil(room)));
    if (m_chart->margins() != margins)
        m_chart->setMargins(margins);
}

QRectF BarMarks::barRect(const Point &point) const
{
    const qreal half = m_series->barWidth() / 2;
    const QPointF from = m_columns ? QPointF(point.Place - half, 0) : QPointF(0, point.Place - half);
    const QPointF to
        = m_columns ? QPointF(point.Place + half, point.Value) : QPointF(point.Value, point.Place + half);
    return QRectF(m_chart->mapToPosition(from, m_series), m_chart->mapToPosition(to, m_series)).normalized();
}

void BarMarks::arrange()
{
    const QRectF plot = m_chart->plotArea();
    // Also keeps the division below from a count of zero.
    if (plot.isEmpty() || m_points.isEmpty())
        return;
    // The room of one point across the bars: its row, or its column.
    const qreal pitch = (m_columns ? plot.width() : plot.height()) / m_points.size();

    if (!m_columns) {
        QFont font = m_nameFont;
        FitHeight(font, pitch);
        const qreal left = m_chart->rect().left() + m_margins.left();
        const qreal room = plot.left() - Gap - left;
        const QFontMetricsF metrics(font);
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            QGraphicsTextItem *name = m_names.at(i);
            name->setFont(font);
            // Cut anew from the full name, so that letters return when the margin grows.
            name->setPlainText(
                metrics.elidedText(m_points.at(i).Name, Qt::ElideRight, std::max<qreal>(room, 0)));
            const QRectF text = name->boundingRect();
            const qreal centre = barRect(m_points.at(i)).center().y();
            name->setPos(plot.left() - Gap - text.width(), centre - text.height() / 2);
        }
    }

    QList<QFont> fonts;
    bool fits = true;
    for (QFont font : m_markFonts) {
        // FitHeight stands first so that it shrinks each font even after an earlier one failed. A
        // single failure hides all marks.
        fits = FitHeight(font, pitch) && fits;
        fonts.append(font);
    }
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        QGraphicsTextItem *mark = m_marks.at(i);
        mark->setFont(fonts.at(i));
        mark->setPlainText(m_points.at(i).Mark);
        const QRectF text = mark->boundingRect();
        const QRectF bar = barRect(m_points.at(i));
        // Upright columns carry their marks turned to read upwards.
        const qreal along = text.width();
        const qreal across = text.height();
        const qreal length = m_columns ? bar.height() : bar.width();
        const qreal thickness = m_columns ? bar.width() : bar.height();
        bool shown = fits;
        // A mark 40 wide and 12 high needs a bar 48 long and 12 thick. A row of 15 may admit a
        // font 14 high whose bar, at 0.8 of the row, is only 12 thick; that mark goes beside the
        // bar however long it is.
        bool inside = length >= along + 2 * Gap && thickness >= across;
        QRectF at;
        if (inside) {
            at = m_columns
                ? QRectF(bar.center().x() - across / 2, bar.center().y() - along / 2, across, along)
                : QRectF(bar.center().x() - along / 2, bar.center().y() - across / 2, along, across);
        } else if (m_columns) {
            at = QRectF(bar.center().x() - across / 2, bar.top() - Gap - along, across, along);
            shown = shown && at.top() >= plot.top();
        } else {
            // A point of 0 has a bar without length, so its mark starts one gap right of the axis.
            at = QRectF(bar.right() + Gap, bar.center().y() - across / 2, along, across);
            shown = shown && at.right() <= plot.right();
        }
        mark->setVisible(shown);
        mark->setDefaultTextColor(inside ? m_points.at(i).Inside : QColor(Qt::black));
        if (m_columns) {
            mark->setRotation(-90);
            // The item turns about its top left corner, the text then running up and its height to
            // the right, so it is set at the bottom left: 40 by 12 at (100, 200) covers x 100 to
            // 112 and y 160 to 200.
            mark->setPos(at.left(), at.bottom());
        } else {
            mark->setRotation(0);
            mark->setPos(at.topLeft());
        }
    }
}
