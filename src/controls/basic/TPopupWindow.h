#pragma once

#include <QFrame>
#include <QPointer>

class QPropertyAnimation;

// A borderless window that pops up under a control without taking the
// activation from its form (the hit lists of the quick search and the
// like). It stays on the desktop and on top, and slides in and out when
// the desktop animates tool tips.
class TPopupWindow : public QFrame
{
    Q_OBJECT

public:
    // The window is owned by the control and lives as long as it does.
    explicit TPopupWindow(QWidget *owner);

    // Pops up at a rectangle given in the control's coordinates; the window
    // is 4 pixels higher than the rectangle, for its border.
    void PopupUnder(QWidget *control, const QRect &rect);
    void HidePopup();

    // Where a window of these bounds stands: moved up or left so that it
    // stays wholly on the desktop, and never above its top or left of its
    // left.
    static QRect KeepOnDesktop(const QRect &bounds, const QRect &desktop);

private:
    static bool animated();

    QPointer<QPropertyAnimation> FAnimation;
};
