#pragma once

class QAbstractScrollArea;

// Lets a scroll area that shows nothing of its own focus (a read-only text
// box, which has no caret; a list without a current row, where Qt frames
// no item) frame its viewport with a dotted line while it has the focus,
// as the program's own lists do. A list with a current row is left to
// Qt's frame on that row.
void ShowFocusFrame(QAbstractScrollArea *area);
