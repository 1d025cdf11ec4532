/*
 * Plays a clip frame by frame, with a timer stepping through images that standardanimations
 * supplies. A clip must be open before a frame can be shown, so Seek and Play open it through
 * CheckOpen, which throws when that fails. Play then starts the timer, NextFrame advances or
 * repeats, and the run ends either by itself on the last frame or through Stop on the start frame.
 * While FLoading is set, activation and the opening of a clip by SetCommonAVI wait for Loaded.
 */
#include "TWin7Animate.h"

#include "EventGuard.h"

#include <QPainter>
#include <QTimer>

TWin7Animate::TWin7Animate(QWidget *parent)
    : QWidget(parent)
    , FTimer(new QTimer(this))
{
    FTimer->setInterval(standardanimations::FrameInterval);
    Connect(FTimer, &QTimer::timeout, this, &TWin7Animate::NextFrame);
    resize(100, 80);
}

int TWin7Animate::FrameInterval() const
{
    return FTimer->interval();
}

void TWin7Animate::SetFrameInterval(int ms)
{
    FTimer->setInterval(qMax(1, ms));
}

int TWin7Animate::ClipResource() const
{
    return standardanimations::ResourceNumber(FCommonAVI);
}

QSize TWin7Animate::sizeHint() const
{
    return FIsOpen ? QSize(FFrameWidth, FFrameHeight) : QSize(100, 80);
}

void TWin7Animate::SetActive(bool value)
{
    if (FLoading) {
        if (value)
            FPlayAfterLoading = true;
        return;
    }
    if (value)
        Play(FStartFrame, FStopFrame, FRepetitions);
    else
        Stop();
}

void TWin7Animate::Loaded()
{
    // Must be cleared first, since Reset and SetActive hold back while it is set.
    FLoading = false;
    if (FCommonAVI != TCommonAVI::aviNone)
        Reset();
    if (FPlayAfterLoading) {
        FPlayAfterLoading = false;
        SetActive(true);
    }
}

void TWin7Animate::SetCommonAVI(TCommonAVI value)
{
    if (value == FCommonAVI)
        return;
    // Closed while FCommonAVI still names the old clip, because Stop shows a frame of it.
    if (FIsOpen)
        SetOpen(false);
    FCommonAVI = value;
    if (value != TCommonAVI::aviNone)
        Reset();
}

// A running clip is stopped; the new count holds from the next SetActive(true).
void TWin7Animate::SetRepetitions(int value)
{
    FRepetitions = value;
    if (!FLoading && FActive)
        Stop();
}

void TWin7Animate::SetStartFrame(int value)
{
    FStartFrame = value;
    if (FLoading)
        return;
    if (FActive)
        Stop();
    if (FIsOpen)
        ShowFrame(value);
}

void TWin7Animate::SetStopFrame(int value)
{
    FStopFrame = value;
    if (!FLoading && FActive)
        Stop();
}

void TWin7Animate::SetAutoSize(bool value)
{
    FAutoSize = value;
    if (value && FIsOpen)
        resize(FFrameWidth, FFrameHeight);
}

void TWin7Animate::SetCenter(bool value)
{
    FCenter = value;
    update();
}

void TWin7Animate::SetTransparent(bool value)
{
    FTransparent = value;
    update();
}

void TWin7Animate::SetOpen(bool value)
{
    if (value == FIsOpen)
        return;
    if (value) {
        const int frames = standardanimations::FrameCount(FCommonAVI);
        // A clip without frames leaves the control closed; CheckOpen turns that into an exception.
        if (frames <= 0)
            return;
        FIsOpen = true;
        FFrameCount = frames;
        const QSize size = standardanimations::FrameSize(FCommonAVI);
        FFrameWidth = size.width();
        FFrameHeight = size.height();
        // Opening overwrites earlier start and stop frames with the whole clip, so set them
        // afterwards.
        FStartFrame = 1;
        FStopFrame = FFrameCount;
        DoOpen();
        if (FAutoSize)
            resize(FFrameWidth, FFrameHeight);
        return;
    }
    if (FActive)
        Stop();
    FIsOpen = false;
    FFrame = QImage();
    FCurrentFrame = 0;
    DoClose();
    update();
}

void TWin7Animate::CheckOpen()
{
    SetOpen(true);
    if (!FIsOpen)
        throw EAnimateError(QStringLiteral("AVI kann nicht geöffnet werden"));
}

void TWin7Animate::Reset()
{
    if (FLoading)
        return;
    SetOpen(false);
    Seek(1);
}

void TWin7Animate::ShowFrame(int frame)
{
    // Clamped to the clip: of 30 frames, 99 shows 30 and 0 shows 1.
    FCurrentFrame = qBound(1, frame, qMax(1, FFrameCount));
    FFrame = standardanimations::Frame(FCommonAVI, FCurrentFrame);
    update();
}

void TWin7Animate::Seek(int frame)
{
    CheckOpen();
    ShowFrame(frame);
}

void TWin7Animate::Play(int firstFrame, int lastFrame, int count)
{
    CheckOpen();
    FPlayFirst = qBound(1, firstFrame, FFrameCount);
    // A last frame of 0 or less means the end of the clip, and the end never precedes the start:
    // first 5 and last 3 play frame 5 alone.
    FPlayLast = lastFrame <= 0 ? FFrameCount : qBound(FPlayFirst, lastFrame, FFrameCount);
    // A count of 0 or less becomes -1 and repeats without end, as NextFrame counts down only
    // positive values.
    FPlaysLeft = count <= 0 ? -1 : count;
    FActive = true;
    ShowFrame(FPlayFirst);
    FTimer->start();
    DoStart();
}

void TWin7Animate::NextFrame()
{
    if (FCurrentFrame < FPlayLast) {
        ShowFrame(FCurrentFrame + 1);
        return;
    }
    // Counts down once per run through the frames: with frames 1 to 3 and a count of 2, it shows
    // 1, 2, 3, 1, 2, 3 and stops.
    if (FPlaysLeft > 0 && --FPlaysLeft == 0) {
        // The clip ended by itself after its repetitions; the last frame stays.
        FTimer->stop();
        DoStop();
        return;
    }
    ShowFrame(FPlayFirst);
}

void TWin7Animate::Stop()
{
    FTimer->stop();
    if (FIsOpen)
        ShowFrame(FStartFrame);
    // Stopping an idle clip shows the start frame again but does not call OnStop.
    const bool wasActive = FActive;
    FActive = false;
    if (wasActive)
        DoStop();
}

void TWin7Animate::DoOpen()
{
    if (OnOpen)
        OnOpen(this);
}

void TWin7Animate::DoClose()
{
    if (OnClose)
        OnClose(this);
}

void TWin7Animate::DoStart()
{
    if (OnStart)
        OnStart(this);
}

void TWin7Animate::DoStop()
{
    // Needed for the end in NextFrame, which does not go through Stop. Cleared before the handler
    // runs, so that the handler may start the clip again.
    FActive = false;
    if (OnStop)
        OnStop(this);
}

void TWin7Animate::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        if (!FTransparent)
            painter.fillRect(rect(), palette().color(QPalette::Window));
        if (FFrame.isNull())
            return;
        const QPoint at
            = FCenter ? QPoint((width() - FFrame.width()) / 2, (height() - FFrame.height()) / 2) : QPoint();
        painter.drawImage(at, FFrame);
    });
}
