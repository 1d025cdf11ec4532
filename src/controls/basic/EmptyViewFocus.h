#pragma once

#include <QAbstractItemView>
#include <QPainter>
#include <QPen>

// Qt shows a list's focus on its current row, and Tab makes the first row
// current: an empty list would take the focus and show none. A focused list
// without a current row frames its whole rows area with a dotted line, so
// that Tab into it changes the screen. Called at the end of the list's
// paint event; the list repaints its viewport when the focus comes and goes.
inline void PaintEmptyViewFocus(QAbstractItemView *view)
{
    if (!view->hasFocus() || view->currentIndex().isValid())
        return;
    QPainter painter(view->viewport());
    QPen pen(view->palette().color(QPalette::Text));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(view->viewport()->rect().adjusted(1, 1, -2, -2));
}
