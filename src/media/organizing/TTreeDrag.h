#pragma once

#include "EventGuard.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

class QEvent;

// The dragging of the organizing window's trees, their own and not Qt's:
// a drop must be able to end on the page's other tree and to ask its
// questions before anything changes. It follows the mouse events of one
// tree's viewport; the tree says whether the pressed node may travel, which
// positions accept it (the cursor shows it) and what a drop does. It also
// gives the tree the settings every organizing tree shares: one column
// without header, single selection, no editing unless the tree allows it.
class TTreeDrag
{
public:
    // The tree's eventFilter must pass its viewport's events to Filter.
    explicit TTreeDrag(QTreeWidget *tree);

    // At the drag distance: whether the pressed node may be dragged.
    std::function<bool(QTreeWidgetItem *pressed)> CanStart;
    // Whether the viewport position accepts the dragged node.
    std::function<bool(const QPoint &viewportPos)> Accepts;
    // Released over a position that accepts it.
    std::function<void(const QPoint &viewportPos)> Drop;

    // The viewport's mouse events; true when the drag consumed the event.
    bool Filter(QEvent *event);
    bool Dragging() const { return m_dragging; }

private:
    void end();

    QTreeWidget *m_tree;
    QTreeWidgetItem *m_pressed = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
};

// The tree among `trees` (shown ones only) under a position of the viewport,
// and the item there (nullptr when none).
template<class Tree>
Tree *TreeUnder(const QList<QPointer<Tree>> &trees, const QWidget *viewport, const QPoint &viewportPos,
    QTreeWidgetItem *&item)
{
    const QPoint global = viewport->mapToGlobal(viewportPos);
    for (const QPointer<Tree> &tree : trees) {
        if (!tree || !tree->isVisible())
            continue;
        const QPoint local = tree->viewport()->mapFromGlobal(global);
        if (tree->viewport()->rect().contains(local)) {
            item = tree->itemAt(local);
            return tree;
        }
    }
    item = nullptr;
    return nullptr;
}
