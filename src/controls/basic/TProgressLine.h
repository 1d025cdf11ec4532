#pragma once

#include "ProgressIndicator.h"
#include "TExtProgressBar.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class ProgressLineOverlay;

// The program-wide progress indicator: turns the steps of a long operation
// into a percentage and shows it either on the popups' bar
// (GlobalProgressBar) or as a thin red line along the top of a form, its
// focused control or a panel. Every change of the percentage lets the
// application process pending events, so the interface stays alive.
class TProgressLine final : public ProgressIndicator
{
public:
    TProgressLine();
    ~TProgressLine() override;
    TProgressLine(const TProgressLine &) = delete;
    TProgressLine &operator=(const TProgressLine &) = delete;

    void Start(int count, bool onForm = true, bool processMsgs = true) override;
    // Panel must not be null; a null one only disables the line.
    void StartOnPanel(int count, QWidget *panel, bool processMsgs = true);
    void Step() override;
    void SetPosition(int value) override;
    void Finish() override;

    int GetPercent() const;

    int Position() const { return FPosition; }
    int Count() const { return FCount; }
    QWidget *Control() const { return FControl; }
    int LineWidth() const { return FLineWidth; }
    QColor LineColor() const { return FLineColor; }
    QColor BackColor() const { return FBackColor; }

private:
    void beginRun(int count);
    void startBar(bool resetPosition);
    void startLine(QWidget *control, bool processMsgs);
    void DrawLine(bool erase);
    QColor ReadBackColor() const;
    void hideLine();
    static void processMessages();

    int FPosition = 0;
    QColor FLineColor;
    QColor FBackColor;
    int FCount = 1;
    // Forms and panels may close in the middle of a run (events are
    // processed between steps); a vanished control simply ends the line.
    QPointer<QWidget> FControl;
    int FLineWidth = 0;
    QPointer<ProgressLineOverlay> FOverlay;
};

// The bar of the status or welcome popup while one of them shows; not owned.
extern QPointer<TExtProgressBar> GlobalProgressBar;

// The single indicator of the program, made on first use.
TProgressLine &TheProgressLine();
// Makes it the catalogue's ProgressLine; call once at start.
void InstallProgressLine();
