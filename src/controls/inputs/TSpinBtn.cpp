/*
 * Paints an arrow button and turns mouse events into clicks, the first from the press itself and
 * the later ones from a timer. The timer and its target are shared by all buttons, so a new press
 * takes the repeat over from the button before. m_pressed says that the mouse button went down
 * here and is still held, while m_state says how the button looks. A repeat needs both to say
 * pressed.
 */
#include "TSpinBtn.h"

#include "EventGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QTimer>

namespace {
// Both pointers clear themselves when their object is destroyed, so a tick after the target has
// gone finds null and does nothing.
QPointer<QTimer> repeatTimer;
QPointer<TSpinBtn> repeatTarget;
} // namespace

TSpinBtn::TSpinBtn(QWidget *owner, int kind)
    : QWidget(owner)
    , m_kind(kind)
{
    // Qt does not clear the background with this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click leaves the focus where it is, for example in the edit beside the button.
    setFocusPolicy(Qt::NoFocus);
    if (kind == KindRight || kind == KindLeft)
        resize(11, 22);
    else
        resize(14, 11);
}

QTimer *TSpinBtn::SpinRepeatTimer()
{
    return repeatTimer;
}

void TSpinBtn::RepeatTick()
{
    if (!repeatTimer)
        return;
    // The press starts the timer with the longer first delay, and from the first tick on the short
    // interval holds.
    repeatTimer->setInterval(100);
    TSpinBtn *button = repeatTarget;
    // With the mouse dragged off the button the ticks go on but do nothing, so stepping resumes
    // when it comes back.
    if (!button || button->m_state != StatePressed || !button->m_pressed)
        return;
    try {
        button->click();
    } catch (...) {
        // A click that throws ends the repeat. Otherwise the same error would come back with every
        // tick while the button is held.
        repeatTimer->stop();
        throw;
    }
}

void TSpinBtn::SetState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

void TSpinBtn::click()
{
    if (OnClick)
        OnClick(this);
}

void TSpinBtn::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QWidget::mousePressEvent(event);
        if (!isEnabled())
            return;
        if (event->button() == Qt::LeftButton && !m_pressed) {
            m_pressed = true;
            SetState(StatePressed);
            // The press is reported before its first step, so that the position
            // at the press is the one before the step.
            if (OnPress)
                OnPress(this);
            click();
            update();
        }
        // The timer starts only after the first click has returned, so an exception from that
        // click leaves it unstarted.
        if (AutoRepeat) {
            if (!repeatTimer) {
                repeatTimer = new QTimer(qApp);
                Connect(repeatTimer, &QTimer::timeout, [] { TSpinBtn::RepeatTick(); });
            }
            repeatTarget = this;
            repeatTimer->setInterval(400);
            repeatTimer->start();
        }
    });
}

void TSpinBtn::mouseMoveEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QWidget::mouseMoveEvent(event);
        if (!isEnabled() || !m_pressed)
            return;
        // While held, the button shows pressed only with the mouse over it, and
        // only then does the timer repeat.
        SetState(rect().contains(event->position().toPoint()) ? StatePressed : StateNormal);
    });
}

void TSpinBtn::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QWidget::mouseReleaseEvent(event);
        // The timer is stopped before the enabled check, because a click may have disabled the
        // button while it was held.
        if (repeatTimer)
            repeatTimer->stop();
        if (!isEnabled())
            return;
        m_pressed = false;
        SetState(rect().contains(event->position().toPoint()) ? StateHot : StateNormal);
        update();
        if (OnRelease)
            OnRelease(this);
    });
}

void TSpinBtn::enterEvent(QEnterEvent *event)
{
    RunGuarded([&] {
        QWidget::enterEvent(event);
        if (m_mouseInside)
            return;
        m_mouseInside = true;
        // Coming back with the mouse still held shows the button pressed again, since leaveEvent
        // resets the look but keeps m_pressed.
        if (isEnabled())
            SetState(m_pressed ? StatePressed : StateHot);
    });
}

void TSpinBtn::leaveEvent(QEvent *event)
{
    RunGuarded([&] {
        QWidget::leaveEvent(event);
        m_mouseInside = false;
        if (isEnabled())
            SetState(StateNormal);
    });
}

void TSpinBtn::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::EnabledChange)
            return;
        if (isEnabled()) {
            m_state = m_pressed ? StatePressed : StateNormal;
        } else {
            m_state = StateDisabled;
            // Disabling ends the press, so a button enabled again under a held mouse does not go
            // on stepping.
            m_pressed = false;
        }
        update();
    });
}

void TSpinBtn::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        QStyleOptionButton frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.state &= ~(QStyle::State_Sunken | QStyle::State_Raised | QStyle::State_MouseOver);
        if (m_state == StatePressed)
            frame.state |= QStyle::State_Sunken;
        else
            frame.state |= QStyle::State_Raised;
        if (m_state == StateHot)
            frame.state |= QStyle::State_MouseOver;
        if (m_state == StateDisabled)
            frame.state &= ~QStyle::State_Enabled;
        painter.fillRect(rect(), palette().button());
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &frame, &painter, this);

        // The copy carries over the state and palette, so the arrow is drawn disabled together
        // with the bevel.
        QStyleOption arrow = frame;
        arrow.rect = rect().adjusted(2, 2, -2, -2);
        if (m_state == StatePressed)
            arrow.rect.translate(1, 1);
        // The order matches the Kinds values, so KindLeft, 3, picks the left arrow. The mask keeps
        // the index within the four entries.
        static const QStyle::PrimitiveElement elements[] = { QStyle::PE_IndicatorArrowUp,
            QStyle::PE_IndicatorArrowDown, QStyle::PE_IndicatorArrowRight, QStyle::PE_IndicatorArrowLeft };
        style()->drawPrimitive(elements[m_kind & 3], &arrow, &painter, this);
    });
}
