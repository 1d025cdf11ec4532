#pragma once

#include <QPainter>
#include <QPen>
#include <QTreeWidget>

// A list of the entry window's pages. A focused list without a current
// row (an empty one: Qt makes the first row current when Tab comes to a
// filled one) frames its whole rows area with a dotted line, so that Tab
// into it changes the screen, as the other lists do.
class FocusFramedTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTreeWidget::paintEvent(event);
        if (!hasFocus() || currentIndex().isValid())
            return;
        QPainter painter(viewport());
        QPen pen(palette().color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(viewport()->rect().adjusted(1, 1, -2, -2));
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QTreeWidget::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QTreeWidget::focusOutEvent(event);
        viewport()->update();
    }
};
