#pragma once

class QWidget;

// Whether a window is in the middle of being shown: from the start of its
// show until its own show handling has run. Controls that must not change
// while their form is being shown (TMyRadioButton) ask this.
bool IsFormShowing(const QWidget *form);

// Starts watching the windows of the application; controls that ask
// IsFormShowing call it once when they are made.
void TrackFormShowing();
