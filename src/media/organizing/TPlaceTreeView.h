#pragma once

#include "EventGuard.h"
#include "OrganizingNodes.h"
#include "TTreeDrag.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

struct TMediumInfo;

// A tree of places (locations or projects) with their media and the media's
// recordings, the lower levels listed when a node is first expanded. Nodes
// carry the level and number of their object (TOrgNode), never a pointer.
// Dragging is the tree's own, driven by the mouse events of its viewport, so
// a drag can end on another tree of the same page.
class TPlaceTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    TPlaceTreeView(TPlaceTree kind, QWidget *parent = nullptr);

    TPlaceTree Kind() const { return m_kind; }
    static TOrgNode NodeOf(const QTreeWidgetItem *item);
    TOrgNode SelectedNode() const;

    // Every place as a top node, the lower levels waiting for expansion.
    void Fill();
    // The node's children listed again (once they were listed, or when
    // `always`), its has-children flag from the model, its expansion kept.
    void RelistPlace(QTreeWidgetItem *place, bool always = false);
    void RelistMedium(QTreeWidgetItem *medium, bool always = false);
    // After a medium changed, came or is about to go: the place nodes that
    // hold it now or held it (by the tree) are listed again.
    void RefreshMedium(const TMediumInfo *medium, bool going = false);
    // After a recording on the medium came, changed or is about to go.
    void RefreshRecordingsOf(const TMediumInfo *medium);
    // Removes every node of the object (and its children).
    void RemoveNodes(const TOrgNode &node);
    // Load state 2: only the has-children flags of unlisted nodes again.
    void RecheckFlags();
    // A place's node at its place in the name order (the location hooks).
    QTreeWidgetItem *InsertPlace(const TOrgNode &node);
    void SetNodeText(const TOrgNode &node, const QString &text);

    // The node anywhere in the tree, listing the way down to it.
    QTreeWidgetItem *FindNode(const TOrgNode &node);
    // Finds the node, selects it (expanded when asked) and focuses the tree.
    QTreeWidgetItem *SelectNode(const TOrgNode &node, bool expand);

    // The trees a drag started here may end on (this one included).
    QList<QPointer<TPlaceTreeView>> DropTrees;
    // A drop the tables accept: what was dragged and where it went.
    std::function<void(
        TPlaceTreeView *source, const TOrgNode &dragged, TPlaceTreeView *target, const TOrgNode &onto)>
        OnDrop;
    bool Dragging() const { return m_drag.Dragging(); }
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    // Whether the node under the viewport position (of the tree it lies in)
    // accepts the node being dragged: the cursor shows it.
    bool DropAcceptedAt(const QPoint &viewportPos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *makeNode(const TOrgNode &node, const QString &text);
    void listChildren(QTreeWidgetItem *item);
    void setHasChildren(QTreeWidgetItem *item, bool hasChildren);
    bool hasChildren(const TOrgNode &node) const;
    // The tree and node under a position of this viewport.
    TPlaceTreeView *treeAt(const QPoint &viewportPos, TOrgNode &onto) const;

    TPlaceTree m_kind;
    TOrgNode m_dragged;
    TTreeDrag m_drag;
};
