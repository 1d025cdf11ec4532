#pragma once

class QAbstractButton;
class QSize;
class QStyleOptionButton;

// Check boxes and radio buttons whose caption wraps onto further lines when
// it does not fit (what the Windows button style BS_MULTILINE does). The
// callers fill the style option (initStyleOption is protected in Qt).
namespace MultilineCaption {

// The height the button needs at a given width.
int HeightForWidth(const QAbstractButton *button, const QStyleOptionButton &option, bool radio, int width);
QSize SizeHint(const QAbstractButton *button, const QStyleOptionButton &option, bool radio);
// Draws the indicator and the wrapped caption.
void Paint(QAbstractButton *button, QStyleOptionButton option, bool radio);

} // namespace MultilineCaption
