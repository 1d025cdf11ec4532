/*
 * Keeps a Qt scroll bar inside a limit set by a page size and reports its moves to one handler.
 * User actions, which arrive through actionTriggered, and SetPosition both go through Limit, which
 * clamps the position and then calls OnScroll. ApplyRange carries FMax and FPageSize over into
 * Qt's own range and must run after either changes.
 */
#include "TScrollBar95.h"

#include "EventGuard.h"

TScrollBar95::TScrollBar95(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSingleStep(1);
    ApplyRange();
    // Every scrolling by the user passes the same limit and handler.
    Connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (FLimiting)
            return;
        TScrollCode code = TScrollCode::scTrack;
        switch (action) {
        case SliderSingleStepAdd:
            code = TScrollCode::scLineDown;
            break;
        case SliderSingleStepSub:
            code = TScrollCode::scLineUp;
            break;
        case SliderPageStepAdd:
            code = TScrollCode::scPageDown;
            break;
        case SliderPageStepSub:
            code = TScrollCode::scPageUp;
            break;
        default:
            break;
        }
        // Qt has moved the slider but not yet the value when actionTriggered arrives, so the
        // slider position set here still decides the value.
        setSliderPosition(Limit(sliderPosition(), code));
    });
}

int TScrollBar95::Limit(int position, TScrollCode code)
{
    if (FMax < FPageSize)
        position = 0;
    else if (position > FMax - FPageSize + 1)
        position = FMax - FPageSize + 1;
    if (OnScroll)
        OnScroll(this, code, position);
    return position;
}

void TScrollBar95::ApplyRange()
{
    FLimiting = true;
    setPageStep(qMax(1, FPageSize));
    setRange(0, qMax(0, FMax - qMax(FPageSize, 1) + 1));
    FLimiting = false;
}

void TScrollBar95::SetMax(int value)
{
    if (value == FMax)
        return;
    // Pulls the position in before the range shrinks, so that OnScroll hears of it. With a page of
    // 10 and a position of 91, a new maximum of 50 first moves the bar to 41.
    if (value - FPageSize + 1 < Position())
        SetPosition(value - FPageSize + 1);
    FMax = value;
    ApplyRange();
}

void TScrollBar95::SetPageSize(int value)
{
    if (value == FPageSize)
        return;
    FPageSize = value;
    ApplyRange();
}

void TScrollBar95::SetPosition(int position)
{
    if (position < 0)
        position = 0;
    position = Limit(position, TScrollCode::scPosition);
    FLimiting = true;
    setValue(position);
    FLimiting = false;
}

void TScrollBar95::SetFocus(bool value)
{
    FFocus = value;
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}
