#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"

#include <QWidget>

#include <functional>

class QTimer;

// A painted arrow button that repeats while it is held: once at the press,
// again after 400 ms, then every 100 ms. All spin buttons share one timer.
class TSpinBtn : public QWidget
{
    Q_OBJECT

public:
    enum Kinds { KindUp = 0, KindDown = 1, KindRight = 2, KindLeft = 3 };
    enum States { StateNormal = 0, StateHot = 1, StatePressed = 2, StateDisabled = 3 };

    // CreateKind: kinds right and left are 11 x 22, up and down 14 x 11.
    TSpinBtn(QWidget *owner, int kind);

    bool AutoRepeat = true;
    int Kind() const { return m_kind; }
    void SetKind(int kind)
    {
        m_kind = kind;
        update();
    }
    int State() const { return m_state; }
    void SetState(int state);
    bool Pressed() const { return m_pressed; }

    TNotifyEvent OnClick;
    std::function<void(TSpinBtn *button)> OnPress;
    std::function<void(TSpinBtn *button)> OnRelease;

    // The shared repeat timer, or null before the first press.
    static QTimer *SpinRepeatTimer();
    // What a tick of the repeat timer does.
    static void RepeatTick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void click();

    int m_kind = KindUp;
    int m_state = StateNormal;
    bool m_pressed = false;
    bool m_mouseInside = false;
};
