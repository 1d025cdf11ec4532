/*
 * Paints a bar of segments with a minute scale below and turns mouse positions into hints and
 * callbacks. The geometry starts from InnerRect: the frame lies around it, SegmentArea is one
 * pixel larger on each side, and the scale hangs below it. The inherited UseBarModel lays out the
 * segments, supplies ticks and found frames, and answers which segment lies under a point.
 * Painting goes from frame to scale to segments, with the found frames last so that they lie on
 * top.
 */
#include "TUseBar.h"
#include "EventGuard.h"

#include "DrawColors.h"
#include "TCustomZorPanel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Hatching leaves gaps through which the colour painted before stays visible, so the order of
// fills matters.
void FillPattern(QPainter &painter, const QRect &rect, const QColor &colour, Qt::BrushStyle style)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.fillRect(rect, QBrush(colour, style));
}

} // namespace

TUseBar::TUseBar(QWidget *parent)
    : QWidget(parent)
{
    resize(100, 34);
    // Without tracking, moves would arrive only while a button is held, and the hint would not
    // follow the mouse.
    setMouseTracking(true);
}

void TUseBar::SetColor(TColor &field, TColor value)
{
    if (field == value)
        return;
    field = value;
    update();
}

QRect TUseBar::InnerRect() const
{
    // The bar takes the upper half of the area between the 7-pixel margins;
    // its outline and the two-pixel sunken frame lie inside.
    const QRect work = rect().adjusted(7, 0, -7, 0);
    const int barBottom = (work.top() + work.top() + work.height()) / 2; // exclusive
    const QRect bar(work.left(), work.top(), work.width(), barBottom - work.top());
    // A widget of 100 x 34 gives a bar of 86 x 17 at (7, 0) and an inner rectangle of 80 x 11 at
    // (10, 3).
    return bar.adjusted(3, 3, -3, -3);
}

void TUseBar::LayoutNow()
{
    LayoutSegments(SegmentArea());
}

void TUseBar::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        const QPalette &pal = palette();
        painter.setFont(font());
        QRect bar = InnerRect().adjusted(-3, -3, 3, 3);
        painter.fillRect(bar, ToQColor(clBtnHighlight, pal));
        {
            QRect frame = bar;
            const QColor outline = ToQColor(clWindowFrame, pal);
            Frame3D(painter, frame, outline, outline, 1);
            frame = bar;
            Frame3D(painter, frame, ToQColor(clBtnShadow, pal), ToQColor(clBtnHighlight, pal), 1);
            Frame3D(painter, frame, QColor(Qt::black), ToQColor(clBtnFace, pal), 1);
        }
        const QRect inner = InnerRect();
        const int innerRight = inner.left() + inner.width();
        const int innerBottom = inner.top() + inner.height();

        const QFontMetrics metrics(font());
        const auto ticks = ScaleTicks(
            inner.left(), innerRight, [&](const QString &text) { return metrics.horizontalAdvance(text); });
        for (size_t i = 0; i < ticks.size(); ++i) {
            const UseBarTick &tick = ticks[i];
            // The last tick gets no etched mark, only its label.
            const bool edgeLabel = i + 1 == ticks.size();
            if (!edgeLabel) {
                painter.fillRect(tick.X - 1, innerBottom + 4, 1, 4, ToQColor(clBtnShadow, pal));
                painter.fillRect(tick.X, innerBottom + 4, 1, 4, ToQColor(clBtnHighlight, pal));
            }
            if (tick.Label.isEmpty())
                continue;
            const int textWidth = metrics.horizontalAdvance(tick.Label);
            painter.setPen(pal.color(QPalette::WindowText));
            painter.drawText(QRect(ScaleLabelLeft(tick.X, textWidth, width()), innerBottom + 9, textWidth + 1,
                                 metrics.height()),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, tick.Label);
        }
        DrawSegments(painter);
    });
}

void TUseBar::DrawSegments(QPainter &painter)
{
    const QPalette &pal = palette();
    const QRect area = SegmentArea();
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, ToQColor(FColorFreeStd, pal));
    QFont segmentFont(QStringLiteral("Arial"));
    // One point smaller than the widget's font; qMax keeps the size above 0, which setPointSizeF
    // requires.
    segmentFont.setPointSizeF(qMax(1.0, font().pointSizeF() - 1));
    painter.setFont(segmentFont);
    const QFontMetrics metrics(segmentFont);
    const int areaRight = area.left() + area.width();
    const QColor blue = ToQColor(clBlue, pal);

    auto drawNumber = [&](const QRect &rect, const QString &text, TColor colour) {
        // A number needs more than 4 pixels beyond its own width: one 12 wide is left out at 16
        // and drawn at 17.
        if (metrics.horizontalAdvance(text) + 4 >= rect.width())
            return;
        painter.setPen(ToQColor(colour, pal));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    };

    for (const UseBarSegmentPaint &paint : LayoutSegments(area)) {
        const TUsedInfo &segment = *paint.Segment;
        const QRect &r = paint.Rect;
        const int right = r.left() + r.width();
        if (segment.Free) {
            // The whole area already has the standard free colour, so only long play needs a fill.
            if (segment.LongPlay)
                painter.fillRect(r, ToQColor(FColorFreeLP, pal));
            if (paint.Overlap > 0)
                FillPattern(painter, QRect(r.left(), r.top(), qMin(paint.Overlap, r.width()), r.height()),
                    blue, Qt::DiagCrossPattern);
            // Rounds to the nearest whole: a Length of 89 shows 1, 90 shows 2.
            drawNumber(r, QString::number((segment.Length + 30) / 60), FFontColorFree);
            continue;
        }
        const QColor colour = ToQColor(segment.LongPlay ? FColorUsedLP : FColorUsedStd, pal);
        const QRect fill(paint.FillLeft, r.top(), qMin(right, areaRight) - paint.FillLeft, r.height());
        // Cut wins over Erasable, so a cut erasable segment gets only the diagonal hatching.
        if (paint.Cut)
            FillPattern(painter, fill, colour, Qt::BDiagPattern);
        else if (segment.Erasable)
            FillPattern(painter, fill, colour, Qt::VerPattern);
        else if (fill.width() > 0)
            painter.fillRect(fill, colour);
        if (paint.Overlap > 0)
            FillPattern(painter, QRect(r.left(), r.top(), qMin(paint.Overlap, r.width()), r.height()), blue,
                Qt::DiagCrossPattern);
        // The closing line is held inside the area, so a segment running past the end still shows
        // it: with areaRight at 91 and right at 120 it lies at 90.
        if (r.width() > 0)
            painter.fillRect(
                QRect(qMin(right, areaRight) - 1, r.top(), 1, r.height()), ToQColor(FFontColorUsed, pal));
        drawNumber(r, QString::number(segment.Number), FFontColorUsed);
    }

    const QColor found = ToQColor(FColorFound, pal);
    for (const QRect &frame : FoundFrames(area)) {
        FillPattern(painter, frame, found, Qt::FDiagPattern);
        QRect edge = frame;
        Frame3D(painter, edge, found, found, 2);
    }
    painter.restore();
}

void TUseBar::mouseMoveEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const int index = IndexAt(event->position().toPoint());
        // FHintIndex starts at -2, so the first move sets a hint even over the bar itself, which
        // counts as -1. While the index stays the same, the text is not fetched again.
        if (index != FHintIndex) {
            setToolTip(HintText(index));
            FHintIndex = index;
            // Cancels the hint on show, so the new one comes up.
            QToolTip::hideText();
        }
        QWidget::mouseMoveEvent(event);
    });
}

void TUseBar::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QWidget::mouseReleaseEvent(event);
        // A button released outside the bar does not count as a click. A left double click also
        // ends in a release, so OnClick is called both before and after OnDblClick.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
            OnClick(this, SegmentAt(event->position().toPoint()));
    });
}

void TUseBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QWidget::mouseDoubleClickEvent(event);
        if (OnDblClick)
            OnDblClick(this, SegmentAt(event->position().toPoint()));
    });
}
