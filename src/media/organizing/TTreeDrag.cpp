/*
 * Turns the press, move and release events of a tree's viewport into a drag. A press remembers the
 * node, and moving far enough asks CanStart. From then on moves only set the cursor, until the
 * release calls Drop or the next press ends the drag.
 */
#include "TTreeDrag.h"

#include <QApplication>
#include <QMouseEvent>

TTreeDrag::TTreeDrag(QTreeWidget *tree)
    : m_tree(tree)
{
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setDragEnabled(false);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setMouseTracking(true);
    // The tree hands its viewport's events to Filter.
    tree->viewport()->installEventFilter(tree);
}

void TTreeDrag::end()
{
    if (m_dragging)
        m_tree->viewport()->unsetCursor();
    m_dragging = false;
    m_pressed = nullptr;
}

bool TTreeDrag::Filter(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        end();
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = m_tree->itemAt(mouse->position().toPoint());
            m_pressPos = mouse->position().toPoint();
        }
        // Not consumed, so the tree still selects the pressed node, which CanStart may depend on.
        return false;
    }
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // The distance adds both axes: 6 across and 4 down count as 10.
        if (m_pressed && !m_dragging
            && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = CanStart && CanStart(m_pressed);
            // A refusal is final until the next press.
            if (!m_dragging)
                m_pressed = nullptr;
        }
        if (!m_dragging)
            return false;
        m_tree->viewport()->setCursor(Accepts && Accepts(pos) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        // The selection stays on the dragged node while it travels.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragging) {
            m_pressed = nullptr;
            return false;
        }
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // The state is reset first, so Drop may open dialogs without a drag still running.
        end();
        if (Accepts && Accepts(pos) && Drop)
            Drop(pos);
        return true;
    }
    default:
        return false;
    }
}
