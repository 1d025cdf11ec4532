/*
 * Shows classes and their recordings as a tree and turns the mouse events of its viewport into
 * drags of a class. A press on a class remembers it, a move past the drag distance starts the
 * drag, and the release reports both numbers through OnDrop. No node is moved here; the receiver
 * of OnDrop has to do that. Level and number come from item data that the code filling the tree
 * must set.
 */
#include "TClassTreeView.h"

#include "EventGuard.h"
#include "TDMPiktogramme.h"

#include <QApplication>
#include <QMouseEvent>

TClassTreeView::TClassTreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(PictogramSize, PictogramSize));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
}

int TClassTreeView::LevelOf(const QTreeWidgetItem *item)
{
    // Gives -1 without an item, so a position over empty space fails the level tests of the drag
    // code.
    return item ? item->data(0, Qt::UserRole + 1).toInt() : -1;
}

qint32 TClassTreeView::NumberOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

QTreeWidgetItem *TClassTreeView::ClassNode(qint32 number) const
{
    // Searches the top nodes only, as a recording further down may carry the same number as a
    // class.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (NumberOf(topLevelItem(i)) == number)
            return topLevelItem(i);
    return nullptr;
}

bool TClassTreeView::viewportEvent(QEvent *event)
{
    return RunGuarded(true, [&] {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Clears what an earlier press left. Recordings and other buttons leave m_pressed
            // null, so no drag starts from them.
            m_dragging = false;
            m_pressed = nullptr;
            if (mouse->button() == Qt::LeftButton) {
                QTreeWidgetItem *item = itemAt(mouse->position().toPoint());
                if (LevelOf(item) == 0) {
                    m_pressed = item;
                    m_pressPos = mouse->position().toPoint();
                }
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
                break;
            // The distance is the sum of both axes: with a start distance of 10, a move of 6 right
            // and 5 down gives 11 and starts the drag.
            if (!m_dragging
                && (mouse->position().toPoint() - m_pressPos).manhattanLength()
                    >= QApplication::startDragDistance())
                m_dragging = true;
            if (m_dragging) {
                QTreeWidgetItem *onto = itemAt(mouse->position().toPoint());
                viewport()->setCursor(
                    LevelOf(onto) == 0 && onto != m_pressed ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const bool dragged = m_dragging;
            QTreeWidgetItem *from = m_pressed;
            // Cleared before OnDrop runs, so a handler that refills the tree leaves no pointer to
            // a deleted item behind.
            m_dragging = false;
            m_pressed = nullptr;
            if (dragged) {
                viewport()->unsetCursor();
                QTreeWidgetItem *onto = itemAt(mouse->position().toPoint());
                if (LevelOf(onto) == 0 && onto != from && OnDrop)
                    OnDrop(NumberOf(from), NumberOf(onto));
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QTreeWidget::viewportEvent(event);
    });
}
