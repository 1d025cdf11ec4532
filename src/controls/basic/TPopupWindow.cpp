/*
 * Shows and hides a frameless tool window, either at once or by animating its geometry. PopupUnder
 * maps the rectangle to the screen, adds the border, moves the result onto the desktop and shows
 * it; HidePopup shrinks the window to one pixel and hides it when the animation has finished. Both
 * first stop the animation held in FAnimation, so that two never drive the geometry together.
 */
#include "TPopupWindow.h"

#include "EventGuard.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QScreen>

namespace {
constexpr int animationMs = 200;
constexpr int borderHeight = 4;
} // namespace

TPopupWindow::TPopupWindow(QWidget *owner)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setLineWidth(2);
}

// The left and top checks come last and win when the window is larger than the desktop: a width of
// 1200 on a desktop from 0 to 1000 is first moved to -200 and then back to 0.
QRect TPopupWindow::KeepOnDesktop(const QRect &bounds, const QRect &desktop)
{
    QRect placed = bounds;
    const int desktopBottom = desktop.top() + desktop.height();
    const int desktopRight = desktop.left() + desktop.width();
    if (placed.top() + placed.height() > desktopBottom)
        placed.moveTop(desktopBottom - placed.height());
    if (placed.left() + placed.width() > desktopRight)
        placed.moveLeft(desktopRight - placed.width());
    if (placed.left() < desktop.left())
        placed.moveLeft(desktop.left());
    if (placed.top() < desktop.top())
        placed.moveTop(desktop.top());
    return placed;
}

bool TPopupWindow::animated()
{
    return QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
}

void TPopupWindow::PopupUnder(QWidget *control, const QRect &rect)
{
    const QPoint topLeft = control->mapToGlobal(rect.topLeft());
    QRect bounds(topLeft, QSize(rect.width(), rect.height() + borderHeight));
    QScreen *screen = control->screen() ? control->screen() : QGuiApplication::primaryScreen();
    if (screen)
        bounds = KeepOnDesktop(bounds, screen->virtualGeometry());
    // An animation stopped midway does not emit finished, so an interrupted HidePopup cannot hide
    // the window that is being shown here.
    if (FAnimation)
        FAnimation->stop();
    if (animated()) {
        // Slides downwards into its place.
        auto *animation = new QPropertyAnimation(this, "geometry", this);
        animation->setDuration(animationMs);
        animation->setStartValue(QRect(bounds.topLeft(), QSize(bounds.width(), 1)));
        animation->setEndValue(bounds);
        FAnimation = animation;
        // Set before show(), so that the window appears one pixel high and not for a moment at its
        // previous size.
        setGeometry(animation->startValue().toRect());
        show();
        // The animation deletes itself when it stops, and the QPointer FAnimation then becomes
        // null.
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        setGeometry(bounds);
        show();
    }
    raise();
    update();
}

void TPopupWindow::HidePopup()
{
    if (FAnimation)
        FAnimation->stop();
    if (!isVisible())
        return;
    if (!animated()) {
        hide();
        return;
    }
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(animationMs);
    animation->setStartValue(geometry());
    animation->setEndValue(QRect(geometry().topLeft(), QSize(width(), 1)));
    Connect(animation, &QPropertyAnimation::finished, this, &QWidget::hide);
    FAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
