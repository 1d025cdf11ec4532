#pragma once

#include "EmptyViewFocus.h"

#include <QTreeWidget>

// A list of the entry window's pages that shows the focus Tab brings it
// while it is empty.
class FocusFramedTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTreeWidget::paintEvent(event);
        PaintEmptyViewFocus(this);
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
