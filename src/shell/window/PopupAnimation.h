#pragma once

class QWidget;

// The popups' show and hide animations (200 ms), played only where the
// desktop animates tooltips; the setting is read anew at every show.
enum class PopupAnimation { GrowFromCentre, FadeOut, SlideInFromLeft, SlideOutToRight };

bool PopupAnimationsEnabled();
// Runs the animation on the window; does nothing when animations are off.
void AnimatePopup(QWidget *window, PopupAnimation animation);
