#pragma once

#include <QProgressBar>

// The program's progress bar: a range with a position that survives the
// bar's marquee (busy) mode, as the status and welcome popups use it both
// for "something is going on" and for percentages.
class TExtProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit TExtProgressBar(QWidget *parent = nullptr);

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    void SetRange(int newMin, int newMax);

    // Kept within Min..Max, also while the marquee runs.
    int Position() const { return FPosition; }
    void SetPosition(int value);

    // Qt's busy mode (a range of 0..0) stands in for the marquee; the real
    // range and position come back when it is switched off.
    bool Marquee() const { return FMarquee; }
    void SetMarquee(bool value);
    bool AnimateMarquee() const { return FAnimateMarquee; }
    void SetAnimateMarquee(bool value);

    // The bar's own flag, whatever its parents' visibility.
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool value) { setVisible(value); }

private:
    void applyRange();

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    bool FMarquee = false;
    bool FAnimateMarquee = false;
};
