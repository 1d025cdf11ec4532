#pragma once

#include <QPointer>
#include <QProgressBar>
#include <QString>

#include <stdexcept>

class QTimer;
class TExtProgressBar;

// A control was asked for something it cannot do (a range whose maximum
// lies below its minimum).
class EInvalidOperation : public std::runtime_error
{
public:
    explicit EInvalidOperation(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};

enum class TProgressBarOrientation { pbHorizontal, pbVertical };
enum class TProgressBarState { pbsNormal, pbsError, pbsPaused };

// The moving block of a marquee on a desktop without visual themes: a
// green block a quarter of the bar wide that moves one pixel per frame and
// re-enters from the left. It runs on a timer in the GUI thread and only
// asks its bar to repaint; the bar draws the block in its paint event. It
// is the bar's child, so it ends with the bar.
class TMarqueeTimer : public QObject
{
    Q_OBJECT

public:
    explicit TMarqueeTimer(TExtProgressBar *bar);

    // The track is taken when the marquee starts: the bar's client area
    // less one pixel on every side.
    int TrackWidth() const { return FTrackWidth; }
    int TrackHeight() const { return FTrackHeight; }
    int BlockWidth() const { return FTrackWidth / 4; }
    int BlockLeft() const { return FBlockLeft; }
    int Interval() const;
    // One frame: the block moves on by a pixel.
    void Advance();

private:
    TExtProgressBar *FBar;
    QTimer *FTimer;
    int FTrackWidth;
    int FTrackHeight;
    int FBlockLeft;
};

// The program's progress bar: a range with a position that survives the
// bar's marquee (busy) mode, as the status and welcome popups use it both
// for "something is going on" and for percentages; a step, a state shown
// by the bar's colour, and a text over the bar.
class TExtProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit TExtProgressBar(QWidget *parent = nullptr);
    ~TExtProgressBar() override;

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    // Raises EInvalidOperation when the maximum lies below the minimum; the
    // range then stays as it was.
    void SetRange(int newMin, int newMax);

    // Kept within Min..Max, also while the marquee runs.
    int Position() const { return FPosition; }
    void SetPosition(int value);
    int Step() const { return FStep; }
    void SetStep(int value) { FStep = value; }
    // Position + Step; past Max the bar starts over at Min.
    void StepIt();

    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation value);
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool value) { FSmooth = value; }
    bool SmoothReverse() const { return FSmoothReverse; }
    void SetSmoothReverse(bool value) { FSmoothReverse = value; }
    TProgressBarState State() const { return FState; }
    void SetState(TProgressBarState value);
    QString Text() const { return FText; }
    void SetText(const QString &value);

    // With visual themes Qt's busy mode (a range of 0..0) is the marquee;
    // without them the bar's own moving block. The real range and position
    // come back when it is switched off.
    bool Marquee() const { return FMarquee; }
    void SetMarquee(bool value);
    bool AnimateMarquee() const { return FAnimateMarquee; }
    void SetAnimateMarquee(bool value);
    // Milliseconds between two frames of the own marquee; 0 gives 10.
    unsigned MarqueeInterval() const { return FMarqueeInterval; }
    void SetMarqueeInterval(unsigned value);
    // The running own marquee; null with themes or while none runs.
    TMarqueeTimer *MarqueeTimer() const { return FMarqueeTimer; }

    // The bar's own flag, whatever its parents' visibility.
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool value) { setVisible(value); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyRange();
    void UpdateMarquee();
    bool OwnMarquee() const;

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
    TProgressBarOrientation FOrientation = TProgressBarOrientation::pbHorizontal;
    bool FSmooth = false;
    bool FSmoothReverse = false;
    bool FMarquee = false;
    bool FAnimateMarquee = false;
    unsigned FMarqueeInterval = 0;
    TProgressBarState FState = TProgressBarState::pbsNormal;
    QString FText;
    QPointer<TMarqueeTimer> FMarqueeTimer;
};
