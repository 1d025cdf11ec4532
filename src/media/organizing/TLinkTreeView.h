#pragma once

#include "EventGuard.h"
#include "TLinkNode.h"
#include "TTreeDrag.h"

#include <QPoint>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

// One tree of the keyword or person page: entries with their recordings
// (left) or recordings with their entries (right). Nodes carry the numbers
// of their objects (TLinkNode), never pointers; children are listed on the
// first expansion. Dragging is the tree's own, from the mouse events of its
// viewport, so that a drag can end on the page's other tree.
class TLinkTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    TLinkTreeView(TLinkPage page, TLinkSide side, QWidget *parent = nullptr);

    TLinkPage Page() const { return m_page; }
    TLinkSide Side() const { return m_side; }
    static TLinkNode NodeOf(const QTreeWidgetItem *item);
    TLinkNode SelectedNode() const;
    QTreeWidgetItem *SelectedItem() const;

    // The page's filters, asked whenever nodes are listed.
    std::function<TLinkFilters()> Filters;

    // Every top node anew; the left tree sorted by text.
    void Fill(const std::function<void()> &step = {});
    // The node's children dropped, its has-children flag from the tables,
    // listed again when it was expanded.
    void Relist(QTreeWidgetItem *item);
    // A top node at its sorted place (by text).
    QTreeWidgetItem *InsertTop(const TLinkNode &node);
    // Sets the text of a top node and moves it to its sorted place,
    // keeping its children, expansion and selection.
    void Resort(QTreeWidgetItem *item, const QString &text);
    // Load state 2: the has-children flags of unlisted nodes again.
    void RecheckFlags();

    // The top node of the entry (left) or recording (right).
    QTreeWidgetItem *TopOfEntry(TPoolRef ref) const;
    QTreeWidgetItem *TopOfRecording(int recording) const;
    // Every listed node the test accepts.
    QList<QTreeWidgetItem *> NodesWhere(const std::function<bool(const TLinkNode &)> &test) const;
    // Expands the node and every node below it, keeping the scroll position.
    void ExpandAll(QTreeWidgetItem *item);
    // Selects the node, scrolled into view, and focuses the tree.
    void Select(QTreeWidgetItem *item);

    // The trees a drag started here may end on (this one included).
    QList<QPointer<TLinkTreeView>> DropTrees;
    // A drop the table accepts.
    std::function<void(
        TLinkTreeView *source, const TLinkNode &dragged, TLinkTreeView *target, const TLinkNode &onto)>
        OnDrop;
    bool DropAcceptedAt(const QPoint &viewportPos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *makeNode(const TLinkNode &node);
    void listChildren(QTreeWidgetItem *item);
    void setHasChildren(QTreeWidgetItem *item, bool has);
    TLinkFilters filters() const;
    TLinkTreeView *treeAt(const QPoint &viewportPos, TLinkNode &onto) const;

    TLinkPage m_page;
    TLinkSide m_side;
    TLinkNode m_dragged;
    TTreeDrag m_drag;
};
