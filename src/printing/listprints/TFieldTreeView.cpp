/*
 * Shows a field tree as check boxes and keeps a set of the checked fields in step with it. The
 * nodes in m_tree hold the states that count; the widget items only point to them and are redrawn
 * from them after a click. Rebuild has to run first: it makes nodes and items and fills m_fields,
 * which Toggle then renews before it calls OnChange. The set belongs to the view and is freed with
 * it.
 */
#include "TFieldTreeView.h"

#include "EventGuard.h"

#include <QHeaderView>

namespace {

Qt::CheckState checkState(int state)
{
    // States repeat in threes: 1 and 4 are unchecked, 2 and 5 partial, 3 and 6 checked. For 6, (6
    // - 1) % 3 + 1 gives 3.
    switch ((state - 1) % 3 + 1) {
    case 3:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

TFieldNode *nodeOf(QTreeWidgetItem *item)
{
    return item ? static_cast<TFieldNode *>(item->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

} // namespace

TFieldTreeView::TFieldTreeView(TFieldTreeKind kind, QWidget *parent)
    : QTreeWidget(parent)
    , m_kind(kind)
    , m_fields(VarSetCreate(255))
{
    setObjectName(kind == ftContents ? QStringLiteral("TVInhalt") : QStringLiteral("TVMZListe"));
    setHeaderHidden(true);
    Connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        if (m_updating)
            return;
        // The check box of the item was clicked: the tree's rules decide.
        Toggle(item);
    });
}

TFieldTreeView::~TFieldTreeView()
{
    VarSetFree(m_fields);
}

void TFieldTreeView::show(QTreeWidgetItem *item, const TFieldNode *node)
{
    item->setText(0, node->Caption);
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(const_cast<TFieldNode *>(node))));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checkState(node->State));
    for (const auto &child : node->Children)
        show(new QTreeWidgetItem(item), child.get());
}

void TFieldTreeView::Rebuild(TVarSet fields)
{
    m_updating = true;
    // The items go before the nodes are rebuilt, because they hold bare pointers into m_tree.
    // Filling the new ones sends itemChanged, which m_updating keeps from being taken for clicks.
    clear();
    BuildFieldTree(m_tree, m_kind);
    if (fields)
        ApplyCheckedFields(m_tree, fields);
    for (const auto &root : m_tree.Roots) {
        auto *item = new QTreeWidgetItem(this);
        show(item, root.get());
        item->setExpanded(true);
    }
    m_updating = false;
    // The passed set has been read by now, so a caller may hand in the view's own Fields().
    CollectCheckedFields(m_tree, m_fields);
}

void TFieldTreeView::refresh()
{
    m_updating = true;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        if (const TFieldNode *node = nodeOf(item))
            item->setCheckState(0, checkState(node->State));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    m_updating = false;
}

void TFieldTreeView::Toggle(QTreeWidgetItem *item)
{
    TFieldNode *node = nodeOf(item);
    if (!node)
        return;
    // After a mouse click Qt has already flipped the box, but the node's state decides: a group in
    // state 3 goes to 1, one in 1 or 2 goes to 3.
    if (!node->Children.empty()) {
        const int state = node->State == 3 ? 1 : 3;
        node->State = state;
        SetChildStates(node, state);
    } else {
        node->State = node->State == 1 ? 3 : 1;
    }
    UpdateNodeState(RootNodeOf(node));
    refresh();
    CollectCheckedFields(m_tree, m_fields);
    if (OnChange)
        OnChange();
}

QTreeWidgetItem *TFieldTreeView::ItemOfField(int number) const
{
    QTreeWidgetItem *found = nullptr;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        if (found)
            return;
        if (const TFieldNode *node = nodeOf(item); node && node->Number == number)
            found = item;
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    return found;
}
