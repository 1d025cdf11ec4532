#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;
class TCustomZorPanel;
class TExtProgressBar;
class TInfoLabel;

// The progress of a long action in a small borderless popup: a message, a
// bar for the current item ("Aktuell:") and one for the whole action
// ("Gesamt:"). After its first use it shows only when the action takes a
// noticeable time: one second after the start, unless the work is already
// past 60 %.
//
// The static operations work on the one window, made by the first Start;
// before that every other one does nothing (Finish still lets pending
// events through).
class TFrmActionStatus : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmActionStatus(QWidget *parent = nullptr);
    ~TFrmActionStatus() override;

    TCustomZorPanel *PnStatus = nullptr;
    TInfoLabel *TxtMessage = nullptr;
    QWidget *PnItem = nullptr;
    TExtProgressBar *PBItem = nullptr;
    QWidget *PnTotal = nullptr;
    TExtProgressBar *PBTotal = nullptr;
    QTimer *Timer1 = nullptr;

    // The window while it exists; nullptr before the first Start.
    static TFrmActionStatus *Instance();
    // Frees the window (program end, tests).
    static void Release();

    static void Start(const QString &caption, int itemSteps, int totalSteps);
    static void SetMessage(const QString &text, bool showNow);
    static void SetItemSteps(int steps);
    static void StepIt();
    static void StepTotal();
    static void Finish();

    // What the timer does: shows the window while less than 60 % is done.
    void Timer1Timer();
    // How much of a bar is done, 0 to 1; a bar without steps counts as done.
    static double DoneFraction(const TExtProgressBar *bar);

protected:
    // The window stays while its work lets messages run.
    void closeEvent(QCloseEvent *event) override;

private:
    void showAnimated();
    void hideAnimated();
};
