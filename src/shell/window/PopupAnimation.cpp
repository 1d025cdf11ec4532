/*
 * Plays a popup's show or hide as a property animation that belongs to the window and deletes
 * itself when stopped. The hide variants hide the window at the end and then restore the property
 * they changed, so the next show starts from normal values.
 */
#include "PopupAnimation.h"

#include "EventGuard.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QWidget>

namespace {
constexpr int kDuration = 200;
}

bool PopupAnimationsEnabled()
{
    return QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
}

void AnimatePopup(QWidget *window, PopupAnimation animation)
{
    // With animations off even the hide variants leave the window visible; hiding it is then up to
    // the caller.
    if (!window || !PopupAnimationsEnabled())
        return;
    auto *run = new QPropertyAnimation(window, nullptr, window);
    run->setDuration(kDuration);
    const QRect end = window->geometry();
    switch (animation) {
    case PopupAnimation::GrowFromCentre:
        run->setPropertyName("geometry");
        run->setStartValue(QRect(end.center(), QSize(1, 1)));
        run->setEndValue(end);
        break;
    case PopupAnimation::FadeOut:
        run->setPropertyName("windowOpacity");
        run->setStartValue(1.0);
        run->setEndValue(0.0);
        Connect(run, &QPropertyAnimation::finished, window, [window] {
            window->hide();
            window->setWindowOpacity(1.0);
        });
        break;
    case PopupAnimation::SlideInFromLeft:
        run->setPropertyName("geometry");
        run->setStartValue(QRect(end.topLeft(), QSize(1, end.height())));
        run->setEndValue(end);
        break;
    case PopupAnimation::SlideOutToRight:
        run->setPropertyName("geometry");
        run->setStartValue(end);
        // QRect::topRight is the last column inside the window: with x 100 and width 300 the strip
        // ends at x 399.
        run->setEndValue(QRect(end.topRight(), QSize(1, end.height())));
        Connect(run, &QPropertyAnimation::finished, window, [window, end] {
            window->hide();
            window->setGeometry(end);
        });
        break;
    }
    run->start(QAbstractAnimation::DeleteWhenStopped);
}
