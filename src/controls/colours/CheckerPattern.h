#pragma once

#include <QColor>
#include <QPainter>
#include <QPixmap>

// The tile that stands for "transparent" behind a colour: white with two
// diagonal cells of `cell` pixels in the given grey.
inline QPixmap CheckerPattern(int cell, const QColor &grey)
{
    QPixmap pixmap(2 * cell, 2 * cell);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, cell, cell, grey);
    painter.fillRect(cell, cell, cell, cell, grey);
    return pixmap;
}
