#pragma once

#include "ControlEvents.h"
#include "StandardAnimations.h"

#include <QImage>
#include <QWidget>

#include <stdexcept>

class QTimer;

// The clip could not be opened (no animation chosen).
class EAnimateError : public std::runtime_error
{
public:
    explicit EAnimateError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Plays one of the program's standard animations (find folder, copy files
// and so on) while a long operation runs; the forms switch it with Active.
// Stopping, also when the clip ends after its repetitions, clears Active.
class TWin7Animate : public QWidget
{
    Q_OBJECT

public:
    explicit TWin7Animate(QWidget *parent = nullptr);

    bool Active() const { return FActive; }
    void SetActive(bool value);
    TCommonAVI CommonAVI() const { return FCommonAVI; }
    void SetCommonAVI(TCommonAVI value);
    // 0 plays endlessly.
    int Repetitions() const { return FRepetitions; }
    void SetRepetitions(int value);
    int StartFrame() const { return FStartFrame; }
    void SetStartFrame(int value);
    // 0 until a clip is open, then its last frame.
    int StopFrame() const { return FStopFrame; }
    void SetStopFrame(int value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool Timers() const { return FTimers; }
    void SetTimers(bool value) { FTimers = value; }
    // Milliseconds between two frames; the standard clips' pace by default.
    int FrameInterval() const;
    void SetFrameInterval(int ms);

    bool IsOpen() const { return FIsOpen; }
    int FrameCount() const { return FFrameCount; }
    int FrameWidth() const { return FFrameWidth; }
    int FrameHeight() const { return FFrameHeight; }
    // The number of the clip in the program's animations; 0 when none.
    int ClipResource() const;
    // The frame on show (1-based), 0 when none.
    int CurrentFrame() const { return FCurrentFrame; }

    // Plays the frames first..last count times (0: endlessly); raises
    // "AVI kann nicht geöffnet werden" when no clip can be opened.
    void Play(int firstFrame, int lastFrame, int count);
    // Shows the start frame and clears Active.
    void Stop();
    void Seek(int frame);

    // While a form builds the control, Active only marks the clip to play
    // once the form is done (Loaded).
    void BeginLoading() { FLoading = true; }
    void Loaded();

    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;
    TNotifyEvent OnStart;
    TNotifyEvent OnStop;

    QSize sizeHint() const override;

protected:
    virtual void DoOpen();
    virtual void DoClose();
    virtual void DoStart();
    virtual void DoStop();
    void paintEvent(QPaintEvent *event) override;

private:
    void SetOpen(bool value);
    void CheckOpen();
    void Reset();
    void ShowFrame(int frame);
    void NextFrame();

    bool FActive = false;
    TCommonAVI FCommonAVI = TCommonAVI::aviNone;
    int FRepetitions = 0;
    int FStartFrame = 1;
    int FStopFrame = 0;
    bool FAutoSize = true;
    bool FCenter = true;
    bool FTransparent = true;
    bool FTimers = false;
    bool FIsOpen = false;
    bool FLoading = false;
    bool FPlayAfterLoading = false;
    int FFrameCount = 0;
    int FFrameWidth = 0;
    int FFrameHeight = 0;

    int FCurrentFrame = 0;
    int FPlayFirst = 0;
    int FPlayLast = 0;
    int FPlaysLeft = 0; // -1 endless
    QImage FFrame;
    QTimer *FTimer;
};
