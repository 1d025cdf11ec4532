#include "TExtProgressBar.h"

#include "EventGuard.h"

#include <QFont>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// Qt's classic "Windows" style stands for a desktop without visual themes.
bool ThemedStyle(const QWidget *widget)
{
    return widget->style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

} // namespace

TMarqueeTimer::TMarqueeTimer(TExtProgressBar *bar)
    : QObject(bar)
    , FBar(bar)
    , FTimer(new QTimer(this))
    , FTrackWidth(std::max(0, bar->width() - 2))
    , FTrackHeight(std::max(0, bar->height() - 2))
    , FBlockLeft(FTrackWidth)
{
    Connect(FTimer, &QTimer::timeout, this, &TMarqueeTimer::Advance);
    FTimer->start(Interval());
}

int TMarqueeTimer::Interval() const
{
    return FBar->MarqueeInterval() == 0 ? 10 : int(std::min(FBar->MarqueeInterval(), 0x7FFFFFFFu));
}

void TMarqueeTimer::Advance()
{
    ++FBlockLeft;
    if (FBlockLeft > FTrackWidth)
        FBlockLeft = -(FTrackWidth / 4);
    FBar->update();
}

TExtProgressBar::TExtProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    // The bar draws no text of its own unless one is given.
    setTextVisible(false);
    QProgressBar::setRange(FMin, FMax);
    QProgressBar::setValue(FPosition);
    resize(150, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

TExtProgressBar::~TExtProgressBar()
{
    // The marquee is a child and goes with the bar; stop it first so no
    // frame is asked for while the bar is half destroyed.
    delete FMarqueeTimer;
}

void TExtProgressBar::SetMin(int value)
{
    SetRange(value, FMax);
}

void TExtProgressBar::SetMax(int value)
{
    SetRange(FMin, value);
}

void TExtProgressBar::SetRange(int newMin, int newMax)
{
    if (newMax < newMin)
        throw EInvalidOperation(QStringLiteral("Eigenschaft %1 außerhalb des gültigen Bereichs")
                                    .arg(QString::fromLatin1(metaObject()->className())));
    if (newMin == FMin && newMax == FMax)
        return;
    FMin = newMin;
    FMax = newMax;
    FPosition = std::clamp(FPosition, FMin, FMax);
    applyRange();
}

void TExtProgressBar::SetPosition(int value)
{
    FPosition = std::clamp(value, FMin, FMax);
    if (!FMarquee)
        QProgressBar::setValue(FPosition);
}

void TExtProgressBar::StepIt()
{
    const qint64 next = qint64(FPosition) + FStep;
    SetPosition(next > FMax ? FMin : int(next));
}

void TExtProgressBar::SetOrientation(TProgressBarOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    setOrientation(value == TProgressBarOrientation::pbVertical ? Qt::Vertical : Qt::Horizontal);
}

void TExtProgressBar::SetState(TProgressBarState value)
{
    if (value == FState)
        return;
    FState = value;
    QPalette pal = palette();
    switch (value) {
    case TProgressBarState::pbsNormal:
        pal.setColor(QPalette::Highlight, QPalette().color(QPalette::Highlight));
        break;
    case TProgressBarState::pbsError:
        pal.setColor(QPalette::Highlight, QColor(0xD0, 0x20, 0x20));
        break;
    case TProgressBarState::pbsPaused:
        pal.setColor(QPalette::Highlight, QColor(0xD8, 0xB0, 0x00));
        break;
    }
    setPalette(pal);
}

void TExtProgressBar::SetText(const QString &value)
{
    if (value == FText)
        return;
    FText = value;
    update();
}

void TExtProgressBar::SetMarquee(bool value)
{
    if (value == FMarquee)
        return;
    FMarquee = value;
    applyRange();
    UpdateMarquee();
}

void TExtProgressBar::SetAnimateMarquee(bool value)
{
    // Qt animates its busy mode on its own; without themes the block moves
    // whenever the marquee is on. The flag is only kept.
    if (value == FAnimateMarquee)
        return;
    FAnimateMarquee = value;
    UpdateMarquee();
}

void TExtProgressBar::SetMarqueeInterval(unsigned value)
{
    if (value == FMarqueeInterval)
        return;
    FMarqueeInterval = value;
    // A running block takes the new pace from its next start.
    if (FMarqueeTimer) {
        delete FMarqueeTimer;
        UpdateMarquee();
    }
}

bool TExtProgressBar::OwnMarquee() const
{
    return FMarquee && !ThemedStyle(this);
}

void TExtProgressBar::UpdateMarquee()
{
    if (!OwnMarquee()) {
        delete FMarqueeTimer;
        update();
        return;
    }
    if (!FMarqueeTimer)
        FMarqueeTimer = new TMarqueeTimer(this);
}

void TExtProgressBar::applyRange()
{
    if (OwnMarquee() || !FMarquee) {
        QProgressBar::setRange(FMin, FMax);
        QProgressBar::setValue(FPosition);
        return;
    }
    QProgressBar::setRange(0, 0);
}

void TExtProgressBar::paintEvent(QPaintEvent *event)
{
    RunGuardedDeferred([&] {
        if (FMarqueeTimer) {
            // The own marquee: the frame of the bar stays, inside it the face
            // colour with the green block at its place.
            QProgressBar::paintEvent(event);
            QPainter painter(this);
            const QRect track(1, 1, FMarqueeTimer->TrackWidth(), FMarqueeTimer->TrackHeight());
            painter.setClipRect(track);
            painter.fillRect(track, palette().color(QPalette::Button));
            painter.fillRect(QRect(track.left() + FMarqueeTimer->BlockLeft(), track.top(),
                                 FMarqueeTimer->BlockWidth(), track.height()),
                QColor(0x00, 0x80, 0x00));
        } else {
            QProgressBar::paintEvent(event);
        }
        if (FText.isEmpty())
            return;
        QPainter painter(this);
        QFont bold(QStringLiteral("Arial"), font().pointSize());
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FText);
    });
}
