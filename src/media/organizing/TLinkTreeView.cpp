/*
 * Shows links between recordings and entries as a tree that is loaded piece by piece. Each item
 * carries its complete TLinkNode in data roles, and the functions of the link model are asked with
 * the node read back from there. Fill creates the top nodes; children are listed on first
 * expansion, and until then only the expand indicator announces them. Relist, InsertTop, Resort
 * and RecheckFlags update parts of the tree without a new Fill. A drag remembers its node in
 * m_dragged, looks for its target among all trees in DropTrees and hands the drop to OnDrop, so
 * the tree changes no links itself.
 */
#include "TLinkTreeView.h"

#include "Collation.h"
#include "EventGuard.h"
#include "FocusFrame.h"
#include "NodePictures.h"
#include "TDMPiktogramme.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace {

// makeNode writes these five roles and NodeOf reads them back in the order of TLinkNode's members,
// so a new member has to be added in both places.
constexpr int KindRole = Qt::UserRole;
constexpr int RecordingRole = Qt::UserRole + 1;
constexpr int RefRole = Qt::UserRole + 2;
constexpr int CategoryRole = Qt::UserRole + 3;
constexpr int FktRole = Qt::UserRole + 4;

// Strictly less, as std::stable_sort demands: two equal texts give false in both directions.
bool TextBefore(const QString &a, const QString &b)
{
    return engine::compareGerman(a, b) < 0;
}

} // namespace

TLinkTreeView::TLinkTreeView(TLinkPage page, TLinkSide side, QWidget *parent)
    : QTreeWidget(parent)
    , m_page(page)
    , m_side(side)
    , m_drag(this)
{
    setIconSize(QSize(PictogramSize, PictogramSize));
    // Empty (no keyword or person yet) the tree has no row to frame.
    ShowFocusFrame(this);
    DropTrees.append(this);
    // The pressed node is remembered even if no drag follows. A drag starts only when that node is
    // also the selected one, and never from empty space, where NodeOf gives a node that is none.
    m_drag.CanStart = [this](QTreeWidgetItem *pressed) {
        m_dragged = NodeOf(pressed);
        return SelectedNode() == m_dragged && !m_dragged.IsNone();
    };
    m_drag.Accepts = [this](const QPoint &pos) { return DropAcceptedAt(pos); };
    m_drag.Drop = [this](const QPoint &pos) {
        TLinkNode onto;
        TLinkTreeView *target = treeAt(pos, onto);
        if (target && OnDrop)
            OnDrop(this, m_dragged, target, onto);
    };
    // Loads the children on first expansion. A top node is then opened completely through
    // ExpandAll, which blocks the signals while expanding and so does not call this handler again
    // for each node.
    Connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (item->childCount() == 0)
            listChildren(item);
        // A top node opens with everything below it.
        if (!item->parent())
            ExpandAll(item);
    });
}

// A null item gives a default node, so callers may pass the result of a search or selection
// without testing it.
TLinkNode TLinkTreeView::NodeOf(const QTreeWidgetItem *item)
{
    if (!item)
        return {};
    return { static_cast<TLinkKind>(item->data(0, KindRole).toInt()), item->data(0, RecordingRole).toInt(),
        item->data(0, RefRole).toInt(), item->data(0, CategoryRole).toInt(), item->data(0, FktRole).toInt() };
}

QTreeWidgetItem *TLinkTreeView::SelectedItem() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

TLinkNode TLinkTreeView::SelectedNode() const
{
    return NodeOf(SelectedItem());
}

// Asked anew for every listing, so changed filters take effect with the next Fill or expansion.
// Without a callback the default filters apply.
TLinkFilters TLinkTreeView::filters() const
{
    return Filters ? Filters() : TLinkFilters();
}

// Creates an item that belongs to no tree yet; the caller has to insert it. The data must be set
// before setHasChildren, which reads the node back from the item. The flags leave out Qt's own
// dragging and dropping, since m_drag does that work.
QTreeWidgetItem *TLinkTreeView::makeNode(const TLinkNode &node)
{
    auto *item = new QTreeWidgetItem(QStringList(LinkNodeText(m_page, m_side, node)));
    item->setIcon(0, NodePictures::Icon(NodePictures::LinkNodeImage(m_page, node)));
    item->setData(0, KindRole, static_cast<int>(node.kind));
    item->setData(0, RecordingRole, node.recording);
    item->setData(0, RefRole, node.ref);
    item->setData(0, CategoryRole, node.category);
    item->setData(0, FktRole, node.fkt);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setHasChildren(item, LinkNodeHasChildren(m_page, m_side, node));
    return item;
}

// With has set, the indicator is shown although no children are loaded, and this is what lets the
// user expand the node and trigger the loading.
void TLinkTreeView::setHasChildren(QTreeWidgetItem *item, bool has)
{
    item->setChildIndicatorPolicy(
        has ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // A keyword of the left tree carries the used mark while it has links,
    // which is what its children are.
    if (m_page == TLinkPage::Keywords && m_side == TLinkSide::Left && NodeOf(item).kind == TLinkKind::Entry)
        item->setIcon(0, NodePictures::Icon(PicStichwort, has));
}

// Deletes all items first, so pointers to earlier ones are invalid afterwards. The new ones are
// collected, sorted outside the tree and added in one step. The stable sort keeps entries with
// equal text in the order the model gave them.
void TLinkTreeView::Fill(const std::function<void()> &step)
{
    clear();
    std::vector<std::pair<QString, QTreeWidgetItem *>> items;
    for (const TLinkNode &node : LinkTopNodes(m_page, m_side, filters(), step)) {
        QTreeWidgetItem *item = makeNode(node);
        items.emplace_back(item->text(0), item);
    }
    // The right tree keeps the title order; the left one is sorted by text.
    if (m_side == TLinkSide::Left)
        std::stable_sort(items.begin(), items.end(),
            [](const auto &a, const auto &b) { return TextBefore(a.first, b.first); });
    QList<QTreeWidgetItem *> list;
    list.reserve(qsizetype(items.size()));
    for (const auto &entry : items)
        list.append(entry.second);
    addTopLevelItems(list);
}

// Appends without looking for duplicates, so the item must have no children: callers test
// childCount() or have removed the children before.
void TLinkTreeView::listChildren(QTreeWidgetItem *item)
{
    QList<QTreeWidgetItem *> children;
    for (const TLinkNode &child : LinkChildNodes(m_page, m_side, NodeOf(item), filters()))
        children.append(makeNode(child));
    if (children.isEmpty()) {
        // An expansion that finds nothing clears the flag.
        setHasChildren(item, false);
        item->setExpanded(false);
        return;
    }
    item->addChildren(children);
}

// Rebuilds one node after its links have changed. The old child items are deleted, so pointers to
// them must not be kept. A collapsed node gets only its text and indicator, and its children are
// loaded at the next expansion; an expanded one is listed and opened again down to the lowest
// level.
void TLinkTreeView::Relist(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const bool expanded = item->isExpanded();
    qDeleteAll(item->takeChildren());
    item->setText(0, LinkNodeText(m_page, m_side, NodeOf(item)));
    setHasChildren(item, LinkNodeHasChildren(m_page, m_side, NodeOf(item)));
    if (expanded) {
        listChildren(item);
        for (int i = 0; i < item->childCount(); ++i)
            ExpandAll(item->child(i));
        // If the last link has gone, no children come back and the node is collapsed.
        item->setExpanded(item->childCount() > 0);
    }
}

// Puts the node before the first top node whose text is not smaller, which assumes top nodes
// sorted by text. Between "Abend" and "Musik", for example, "Film" stops at index 1. An equal text
// ends up behind the new node.
QTreeWidgetItem *TLinkTreeView::InsertTop(const TLinkNode &node)
{
    QTreeWidgetItem *item = makeNode(node);
    int at = 0;
    while (at < topLevelItemCount() && TextBefore(topLevelItem(at)->text(0), item->text(0)))
        ++at;
    insertTopLevelItem(at, item);
    return item;
}

// Gives a top node its new text and moves it to the matching place; nodes further down are
// ignored. The item is taken out first, so that it is not compared with itself, and keeps its
// children. Taking it out loses its expansion and selection, which are therefore saved and set
// again. The signals are blocked because to the user nothing was opened or chosen.
void TLinkTreeView::Resort(QTreeWidgetItem *item, const QString &text)
{
    if (!item || item->parent())
        return;
    const bool expanded = item->isExpanded();
    const bool selected = item->isSelected();
    const QSignalBlocker blocker(this);
    takeTopLevelItem(indexOfTopLevelItem(item));
    item->setText(0, text);
    int at = 0;
    while (at < topLevelItemCount() && TextBefore(topLevelItem(at)->text(0), text))
        ++at;
    insertTopLevelItem(at, item);
    item->setExpanded(expanded);
    if (selected) {
        setCurrentItem(item);
        item->setSelected(true);
    }
}

// Only items without loaded children are checked, as the others prove by their children that they
// have some.
void TLinkTreeView::RecheckFlags()
{
    for (QTreeWidgetItem *item : NodesWhere([](const TLinkNode &) { return true; }))
        if (item->childCount() == 0)
            setHasChildren(item, LinkNodeHasChildren(m_page, m_side, NodeOf(item)));
}

QTreeWidgetItem *TLinkTreeView::TopOfEntry(TPoolRef ref) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const TLinkNode node = NodeOf(topLevelItem(i));
        if (node.kind == TLinkKind::Entry && node.ref == ref)
            return topLevelItem(i);
    }
    return nullptr;
}

QTreeWidgetItem *TLinkTreeView::TopOfRecording(int recording) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const TLinkNode node = NodeOf(topLevelItem(i));
        if (node.kind == TLinkKind::Recording && node.recording == recording)
            return topLevelItem(i);
    }
    return nullptr;
}

// Searches parents before their children, but only among loaded items: what lies below a node that
// was never expanded is not found.
QList<QTreeWidgetItem *> TLinkTreeView::NodesWhere(const std::function<bool(const TLinkNode &)> &test) const
{
    QList<QTreeWidgetItem *> found;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        if (test(NodeOf(item)))
            found.append(item);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    return found;
}

// Opens a node and everything below it, loading missing children on the way. The model is asked
// first, so that nodes without children are not listed in vain. The scroll position is put back at
// the end, because the growing tree could otherwise move the view.
void TLinkTreeView::ExpandAll(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int scroll = verticalScrollBar()->value();
    std::function<void(QTreeWidgetItem *)> open = [&](QTreeWidgetItem *node) {
        if (node->childCount() == 0 && LinkNodeHasChildren(m_page, m_side, NodeOf(node)))
            listChildren(node);
        if (node->childCount() > 0) {
            // Blocked only around this call, since the itemExpanded handler would otherwise start
            // another ExpandAll for a top node.
            const QSignalBlocker blocker(this);
            node->setExpanded(true);
        }
        for (int i = 0; i < node->childCount(); ++i)
            open(node->child(i));
    };
    open(item);
    verticalScrollBar()->setValue(scroll);
}

void TLinkTreeView::Select(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The ancestors have to be open before scrolling, as a hidden row cannot be brought into view.
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
    setFocus();
}

// The position is relative to this tree's viewport, even if the pointer is over another tree. Over
// the free area of a tree the tree is returned and onto is the empty node; with no tree there the
// result is null.
TLinkTreeView *TLinkTreeView::treeAt(const QPoint &viewportPos, TLinkNode &onto) const
{
    QTreeWidgetItem *item = nullptr;
    TLinkTreeView *tree = TreeUnder(DropTrees, viewport(), viewportPos, item);
    onto = NodeOf(item);
    return tree;
}

// Only asks for the plan and changes nothing, so it can be called repeatedly while the pointer
// moves. Without a tree under the pointer the answer is no.
bool TLinkTreeView::DropAcceptedAt(const QPoint &viewportPos) const
{
    TLinkNode onto;
    const TLinkTreeView *tree = treeAt(viewportPos, onto);
    return tree && PlanLinkDrop(m_page, m_side, m_dragged, tree->Side(), onto).Accepted();
}

bool TLinkTreeView::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        // The drag helper sees events of the viewport first, and one it consumes goes no further.
        // Everything else takes Qt's normal way.
        if (watched == viewport() && m_drag.Filter(event))
            return true;
        return QTreeWidget::eventFilter(watched, event);
    });
}
