#include "TExtProgressBar.h"

#include <QStyle>

#include <algorithm>

TExtProgressBar::TExtProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    // The bar draws no text of its own unless one is given.
    setTextVisible(false);
    QProgressBar::setRange(FMin, FMax);
    QProgressBar::setValue(FPosition);
    resize(150, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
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
    if (newMax < newMin || (newMin == FMin && newMax == FMax))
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

void TExtProgressBar::SetMarquee(bool value)
{
    if (value == FMarquee)
        return;
    FMarquee = value;
    applyRange();
}

void TExtProgressBar::SetAnimateMarquee(bool value)
{
    // Qt animates its busy mode on its own; the flag is only kept.
    FAnimateMarquee = value;
}

void TExtProgressBar::applyRange()
{
    if (FMarquee) {
        QProgressBar::setRange(0, 0);
        return;
    }
    QProgressBar::setRange(FMin, FMax);
    QProgressBar::setValue(FPosition);
}
