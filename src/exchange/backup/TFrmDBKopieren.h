#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QProgressBar;
class QTimer;

// The file-copy animation: a sheet that travels from one folder to the
// other, drawn by the program (stop frame 34 shows it resting).
class TCopyAnimation : public QWidget
{
    Q_OBJECT

public:
    explicit TCopyAnimation(QWidget *parent = nullptr);
    void Start();
    void Stop();
    bool Active() const;
    int Frame() const { return FFrame; }
    QSize sizeHint() const override { return QSize(272, 60); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *FTimer;
    int FFrame = 34;
};

// The small window that shows a running backup or restore.
class TFrmDBKopieren : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmDBKopieren(QWidget *parent = nullptr);

    QLabel *LbQuelle = nullptr;
    QLabel *LbZiel = nullptr;
    TCopyAnimation *Animate1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    bool Restore = false;
    // Ours: long work can be stopped; the running step ends at its next
    // progress call and nothing half-done is kept.
    QPushButton *BtnAbbruch = nullptr;
    bool AbortRequested = false;
    // Whether the work should stop now: "Abbrechen" was pressed, or the
    // desktop asks the program to end while "Abbrechen" can still stop it.
    bool StopWanted();

    void ShowBackup(const QString &target);
    void ShowRestore(const QString &source);
    void StartAnimation();
    void StopAnimation();
    // Hides the window and keeps processing events for one second, so that
    // the last state can be seen.
    void HideWindow();
    // Tests set it to 0.
    int HideDelayMs = 1000;

    // Escape and the window's close button are "Abbrechen": the window
    // stays until the stopped work hides it.
    void reject() override;

protected:
    // The animation runs while the window is the active one.
    bool event(QEvent *event) override;
};
