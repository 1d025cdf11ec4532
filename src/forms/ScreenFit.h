#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Every window of the program lies wholly on the screen that shows its
// owner, and lands at the same place at each opening.

// The size the form's frame will have: its own once the window manager
// framed it, before that its client size with the frame margins of a framed
// window of the program (the main window's), so that a form placed before
// its first show lands where it lands at every later opening.
QSize ExpectedFrameSize(const QWidget *form);
// Runs the layout requests waiting in the form, so that its size is the one
// it will be shown with: a window that grows only after it is shown grows
// at its left and top edges fixed, past the screen and off the centre.
void SettleLayouts(QWidget *form);
// The available rectangle of the screen that shows the form's owner (its
// parent's window, else the main window, else the form's own screen).
QRect OwnerScreenRect(const QWidget *form);
// Moves the form, and shrinks it where it is larger, so that its frame lies
// wholly inside the screen rectangle. Maximized, minimized and full-screen
// windows are the window manager's.
void FitOnScreen(QWidget *form, const QRect &screen);
void FitOnScreen(QWidget *form);
// Centres the form's frame on the reference rectangle, fitted onto the
// screen; a form not shown yet is centred again as it is shown, by the size
// and the frame it is shown with.
void CentreOn(QWidget *form, const QRect &reference);
// From now on every window is fitted onto its owner's screen as it is
// shown: dialogs, message boxes, tool windows, the main window.
void KeepWindowsOnScreen();
