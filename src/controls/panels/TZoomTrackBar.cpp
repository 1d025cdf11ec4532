/*
 * Places a Qt slider inside a panel and paints value labels along its tick marks. The slider holds
 * the range, the steps and the value, while orientation, tick side, thumb length and label texts
 * live in the panel. Setters that change the geometry go through ArrangeTrackBar, which places the
 * slider and asks for a repaint. Each painting works the labels out afresh from the slider's
 * geometry, its range and FFrequency. User moves and SetPosition both report through OnScroll, but
 * only SetPosition writes the handler's position back to the slider.
 */
#include "TZoomTrackBar.h"

#include "EventGuard.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionSlider>

// The inner track bar; it lends its style option for the tick positions.
class TZoomSlider : public QSlider
{
public:
    using QSlider::QSlider;

    // The option is filled afresh on each call, so it carries the slider's present range,
    // orientation and size. initStyleOption is protected in QSlider, which is why this takes a
    // subclass.
    QStyleOptionSlider Option() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return option;
    }
};

TZoomTrackBar::TZoomTrackBar(QWidget *parent)
    : TCustomZorPanel(parent)
    , FTrackBar(new TZoomSlider(Qt::Horizontal, this))
{
    SetParentBackground(true);
    FTrackBar->setRange(0, 100);
    // Has to match the starting value of FFrequency: the slider draws its ticks by this interval,
    // the labels follow FFrequency.
    FTrackBar->setTickInterval(20);
    FTrackBar->setSingleStep(10);
    FTrackBar->setPageStep(20);
    FTrackBar->setTickPosition(QSlider::TicksBelow);
    Connect(FTrackBar, &QAbstractSlider::actionTriggered, this, &TZoomTrackBar::UserScrolled);
    // The moves of a drag arrive through actionTriggered; the release is a signal of its own and
    // closes the series with the end code.
    Connect(FTrackBar, &QAbstractSlider::sliderReleased, this, [this] {
        int position = FTrackBar->value();
        if (OnScroll)
            OnScroll(this, TScrollCode::scEndScroll, position);
    });
    resize(200, 60);
    // A hidden widget gets its resize event only once it is shown, so the bar is placed here to
    // have its geometry before that.
    ArrangeTrackBar();
}

QSlider *TZoomTrackBar::TrackBar() const
{
    return FTrackBar;
}

int TZoomTrackBar::Min() const
{
    return FTrackBar->minimum();
}

void TZoomTrackBar::SetMin(int value)
{
    // Qt keeps the range valid: a minimum above the maximum pulls the maximum up with it, and the
    // value moves into the new range. OnScroll does not hear of such a move.
    FTrackBar->setMinimum(value);
    update();
}

int TZoomTrackBar::Max() const
{
    return FTrackBar->maximum();
}

void TZoomTrackBar::SetMax(int value)
{
    FTrackBar->setMaximum(value);
    update();
}

void TZoomTrackBar::SetFrequency(int value)
{
    // Kept in step with the slider's tick interval, since LabelPlaces computes the label values
    // from this field. With 0 or less there are no labels.
    FFrequency = value;
    FTrackBar->setTickInterval(value);
    update();
}

int TZoomTrackBar::LineSize() const
{
    return FTrackBar->singleStep();
}

void TZoomTrackBar::SetLineSize(int value)
{
    FTrackBar->setSingleStep(value);
}

int TZoomTrackBar::PageSize() const
{
    return FTrackBar->pageStep();
}

void TZoomTrackBar::SetPageSize(int value)
{
    FTrackBar->setPageStep(value);
}

int TZoomTrackBar::Position() const
{
    return FTrackBar->value();
}

void TZoomTrackBar::SetPosition(int value)
{
    // The comparison uses the value as passed, before Qt limits it: with Max 100 and the bar on
    // 100, a call with 150 goes on and OnScroll hears 100.
    if (FTrackBar->value() == value)
        return;
    FTrackBar->setValue(value);
    int position = FTrackBar->value();
    if (OnScroll)
        OnScroll(this, TScrollCode::scEndScroll, position);
    // This comes last, so it also overrides a position the handler gave the bar directly; Qt
    // limits the value to the range once more.
    FTrackBar->setValue(position);
}

// Runs on actionTriggered, which Qt emits after moving sliderPosition but before value follows.
// The position is therefore read from sliderPosition; value would still be the old one. The Down
// codes stand for growing values, the Up codes for falling ones, and an action without a case of
// its own is reported as scPosition.
void TZoomTrackBar::UserScrolled(int action)
{
    TScrollCode code = TScrollCode::scPosition;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = TScrollCode::scLineDown;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = TScrollCode::scLineUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = TScrollCode::scPageDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = TScrollCode::scPageUp;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = TScrollCode::scTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = TScrollCode::scBottom;
        break;
    case QAbstractSlider::SliderMove:
        code = TScrollCode::scTrack;
        break;
    default:
        break;
    }
    // The handler hears the new position; a value it changes is not applied.
    int position = FTrackBar->sliderPosition();
    if (OnScroll)
        OnScroll(this, code, position);
}

void TZoomTrackBar::SetOrientation(TTrackBarOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    FTrackBar->setOrientation(value == TTrackBarOrientation::trVertical ? Qt::Vertical : Qt::Horizontal);
    ArrangeTrackBar();
}

void TZoomTrackBar::SetTickMarks(TTickMark value)
{
    if (value == FTickMarks)
        return;
    FTickMarks = value;
    ArrangeTrackBar();
}

void TZoomTrackBar::SetTickStyle(TTickStyle value)
{
    // The layout only asks whether this is tsNone; tsAuto and tsManual give the same ticks.
    FTickStyle = value;
    ArrangeTrackBar();
}

void TZoomTrackBar::SetThumbLength(int value)
{
    // Goes into the bar's depth across its direction; the thumb itself is drawn by the style.
    FThumbLength = value;
    ArrangeTrackBar();
}

void TZoomTrackBar::SetLabels(const QStringList &value)
{
    FLabels = value;
    update();
}

void TZoomTrackBar::SetLabelsVisible(bool value)
{
    FLabelsVisible = value;
    update();
}

void TZoomTrackBar::SetEnabled(bool value)
{
    TCustomZorPanel::SetEnabled(value);
    // PaintContent chooses plain or embossed labels by the slider's own enabled state, so the
    // slider has to be switched before the repaint.
    FTrackBar->setEnabled(value);
    update();
}

void TZoomTrackBar::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        TCustomZorPanel::resizeEvent(event);
        ArrangeTrackBar();
    });
}

void TZoomTrackBar::ArrangeTrackBar()
{
    QSlider::TickPosition ticks = QSlider::NoTicks;
    if (FTickStyle != TTickStyle::tsNone) {
        switch (FTickMarks) {
        case TTickMark::tmBottomRight:
            ticks = QSlider::TicksBelow;
            break;
        case TTickMark::tmTopLeft:
            ticks = QSlider::TicksAbove;
            break;
        case TTickMark::tmBoth:
            ticks = QSlider::TicksBothSides;
            break;
        }
    }
    FTrackBar->setTickPosition(ticks);
    const QRect inner = GetInnerRect();
    const bool horizontal = FOrientation == TTrackBarOrientation::trHorizontal;
    // Room for the ticks, added to the thumb length. It depends on the tick side alone, so the bar
    // keeps its depth when tsNone hides the ticks. By default a horizontal bar is 20 + 7 = 27
    // pixels deep.
    int extra = 0;
    switch (FTickMarks) {
    case TTickMark::tmBottomRight:
        extra = horizontal ? 7 : 9;
        break;
    case TTickMark::tmTopLeft:
        extra = horizontal ? 10 : 12;
        break;
    case TTickMark::tmBoth:
        extra = 15;
        break;
    }
    const int thickness = FThumbLength + extra;
    // The bar sits on the side away from its tick marks (on the top or left
    // with marks on both sides), the labels go beside the marks.
    const bool farSide = FTickMarks == TTickMark::tmTopLeft;
    if (horizontal) {
        // QRect::bottom is the last row inside, hence the + 1. With an inner area of rows 0 to 59
        // and a thickness of 30 the bar starts at 60 - 30 = 30 and ends flush on row 59.
        const int top = farSide ? inner.bottom() + 1 - thickness : inner.top();
        FTrackBar->setGeometry(inner.left(), top, inner.width(), thickness);
    } else {
        const int left = farSide ? inner.right() + 1 - thickness : inner.left();
        FTrackBar->setGeometry(left, inner.top(), thickness, inner.height());
    }
    update();
}

// Gives the middle of the thumb for a value, in the slider's own coordinates along its direction,
// or -1 outside the range. The thumb's middle cannot reach the ends of the groove: with a groove
// of 200 pixels from 0 and a thumb of 10, the span is 190, so value 20 of 0..100 lies at 38 + 5 =
// 43 and value 100 at 195.
int TZoomTrackBar::TickPosition(int value) const
{
    if (value < Min() || value > Max())
        return -1;
    const QStyleOptionSlider option = FTrackBar->Option();
    const QRect groove
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, FTrackBar);
    const QRect handle
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, FTrackBar);
    const bool horizontal = FOrientation == TTrackBarOrientation::trHorizontal;
    const int handleLength = horizontal ? handle.width() : handle.height();
    const int span = (horizontal ? groove.width() : groove.height()) - handleLength;
    // The last argument turns the direction round for a vertical bar, whose larger values are
    // nearer the top.
    const int offset = QStyle::sliderPositionFromValue(Min(), Max(), value, qMax(0, span), !horizontal);
    return (horizontal ? groove.left() : groove.top()) + offset + handleLength / 2;
}

QList<TZoomTrackBar::Label> TZoomTrackBar::LabelPlaces() const
{
    QList<Label> places;
    if (!FLabelsVisible || FFrequency <= 0)
        return places;
    QStringList texts = FLabels;
    if (texts.isEmpty()) {
        // Counted in 64 bits, as adding the step near the largest int would overflow. Range 0..100
        // with step 20 gives the six texts 0 to 100.
        for (qint64 v = Min(); v <= Max(); v += FFrequency)
            texts << QString::number(v);
    }
    const QFontMetrics metrics(font());
    const QRect bar = FTrackBar->geometry();
    const bool horizontal = FOrientation == TTrackBarOrientation::trHorizontal;
    for (int k = 0; k < texts.size(); ++k) {
        // Text k belongs to the k-th tick from Min, whatever it says. Texts beyond Max are
        // dropped, and ticks without a text stay bare.
        const qint64 value = qint64(Min()) + qint64(k) * FFrequency;
        if (value > Max())
            break;
        const int p = TickPosition(int(value));
        if (p < 0)
            continue;
        const QString &text = texts.at(k);
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        QRect r;
        if (horizontal) {
            const int x = bar.left() + p;
            const int top = FTickMarks == TTickMark::tmTopLeft ? bar.top() - h : bar.bottom() + 1;
            r = QRect(x - w / 2, top, w, h);
            // The outer labels stay whole inside the panel.
            const QRect inner = GetInnerRect();
            // The left edge is checked last and wins, so a label wider than the panel shows its
            // beginning.
            if (r.right() > inner.right())
                r.moveRight(inner.right());
            if (r.left() < inner.left())
                r.moveLeft(inner.left());
        } else {
            const int y = bar.top() + p - h / 2;
            const int left = FTickMarks == TTickMark::tmTopLeft ? bar.left() - w : bar.right() + 1;
            r = QRect(left, y, w, h);
        }
        places.append({ text, r });
    }
    return places;
}

void TZoomTrackBar::PaintContent(QPainter &painter)
{
    TCustomZorPanel::PaintContent(painter);
    painter.setFont(font());
    const bool enabled = FTrackBar->isEnabled();
    for (const Label &label : LabelPlaces()) {
        const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
        if (enabled) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(label.Rect, flags, label.Text);
        } else {
            DrawEmbossedText(painter, label.Rect, flags, label.Text, palette());
        }
    }
}
