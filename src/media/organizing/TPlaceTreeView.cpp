/*
 * Shows places, their media and the recordings on them as a three-level tree whose items hold only
 * a level and a number, looked up in the model when needed. Fill builds the top nodes;
 * listChildren adds the next level when a node is expanded or FindNode passes through it. Until
 * then the expand arrow set by setHasChildren stands in for the children. After model changes the
 * refresh methods drop or relist the affected nodes. Mouse events reach m_drag through
 * eventFilter, and its callbacks find the target with treeAt and hand the drop to OnDrop.
 */
#include "TPlaceTreeView.h"

#include "Collation.h"
#include "EventGuard.h"
#include "NodePictures.h"
#include "TAufnInfo.h"
#include "TDMPiktogramme.h"
#include "TMediumInfo.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"

#include <QApplication>
#include <QHeaderView>

#include <algorithm>
#include <vector>

namespace {

// Level 0 is a place, 1 a medium, 2 a recording; the number is the object's LfdNr.
constexpr int LevelRole = Qt::UserRole;
constexpr int NumberRole = Qt::UserRole + 1;

// A place that no longer resolves gives the shared empty list, so callers can count without a null
// check.
const TSortList &MediaOf(TPlaceTree kind, const TOrgNode &place)
{
    static const TSortList none;
    if (kind == TPlaceTree::Locations) {
        const TStandortInfo *location = NodeStandort(place);
        return location ? location->Medien : none;
    }
    const TProjektInfo *project = NodeProjekt(place);
    return project ? project->Medien : none;
}

} // namespace

TPlaceTreeView::TPlaceTreeView(TPlaceTree kind, QWidget *parent)
    : QTreeWidget(parent)
    , m_kind(kind)
    , m_drag(this)
{
    setIconSize(QSize(PictogramSize, PictogramSize));
    DropTrees.append(this);
    m_drag.CanStart = [this](QTreeWidgetItem *pressed) {
        // The dragged node is the selected one, as a press selected it.
        m_dragged = NodeOf(pressed);
        // A press that did not leave this node selected starts no drag.
        return SelectedNode() == m_dragged && m_dragged.level >= 0;
    };
    m_drag.Accepts = [this](const QPoint &pos) { return DropAcceptedAt(pos); };
    m_drag.Drop = [this](const QPoint &pos) {
        TOrgNode onto;
        TPlaceTreeView *target = treeAt(pos, onto);
        if (target && OnDrop)
            OnDrop(this, m_dragged, target, onto);
    };
    // Only a childless node is listed, so collapsing and expanding again keeps the existing
    // children instead of doubling them.
    Connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (item->childCount() == 0)
            listChildren(item);
    });
}

TOrgNode TPlaceTreeView::NodeOf(const QTreeWidgetItem *item)
{
    // treeAt relies on this for positions where no item lies.
    if (!item)
        return {};
    return { item->data(0, LevelRole).toInt(), item->data(0, NumberRole).toInt() };
}

TOrgNode TPlaceTreeView::SelectedNode() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? TOrgNode() : NodeOf(selected.first());
}

QTreeWidgetItem *TPlaceTreeView::makeNode(const TOrgNode &node, const QString &text)
{
    auto *item = new QTreeWidgetItem(QStringList(text));
    item->setIcon(0, NodePictures::Icon(NodePictures::PlaceNodeImage(m_kind, node)));
    item->setData(0, LevelRole, node.level);
    item->setData(0, NumberRole, node.number);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Among locations, number 1 stays fixed and 2 upwards can be renamed in place; projects, media
    // and recordings never can.
    if (node.level == 0 && m_kind == TPlaceTree::Locations && node.number > 1)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (node.level < 2)
        setHasChildren(item, hasChildren(node));
    return item;
}

bool TPlaceTreeView::hasChildren(const TOrgNode &node) const
{
    if (node.level == 0)
        return PlaceHasMedia(m_kind, node);
    if (node.level == 1)
        return MediumHasListedRecordings(NodeMedium(node));
    return false;
}

void TPlaceTreeView::setHasChildren(QTreeWidgetItem *item, bool has)
{
    // ShowIndicator draws the arrow even without children, which lets the user expand a node that
    // is not listed yet. The other policy hides it only while the node is childless.
    item->setChildIndicatorPolicy(
        has ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TPlaceTreeView::Fill()
{
    // Every item is deleted here, so item pointers taken before a Fill are invalid afterwards; a
    // TOrgNode can be looked up again.
    clear();
    QList<QTreeWidgetItem *> items;
    if (m_kind == TPlaceTree::Locations) {
        for (int i = 0; i < StandorteByName.Count(); ++i) {
            const TStandortInfo *location = StandorteByName.Item<TStandortInfo>(i);
            items.append(makeNode({ 0, location->LfdNr }, location->Name));
        }
    } else {
        for (int i = 0; i < ProjekteByRang.Count(); ++i) {
            const TProjektInfo *project = ProjekteByRang.Item<TProjektInfo>(i);
            items.append(makeNode({ 0, project->LfdNr }, project->Bezeichnung));
        }
    }
    addTopLevelItems(items);
}

// Appends without clearing, so the item must be childless on entry; each caller checks that or
// removes the children first.
void TPlaceTreeView::listChildren(QTreeWidgetItem *item)
{
    const TOrgNode node = NodeOf(item);
    QList<QTreeWidgetItem *> children;
    if (node.level == 0) {
        const TSortList &media = MediaOf(m_kind, node);
        std::vector<const TMediumInfo *> list;
        for (int i = 0; i < media.Count(); ++i)
            list.push_back(media.Item<TMediumInfo>(i));
        // Locations list their media in number order (their list's order),
        // projects by the node text.
        if (m_kind == TPlaceTree::Projects) {
            // Each text is built once and kept beside its medium, not rebuilt for every
            // comparison; media with equal texts stay in list order.
            std::vector<std::pair<QString, const TMediumInfo *>> byText;
            for (const TMediumInfo *medium : list)
                byText.emplace_back(MediumNodeText(medium), medium);
            std::stable_sort(byText.begin(), byText.end(),
                [](const auto &a, const auto &b) { return engine::compareGerman(a.first, b.first) < 0; });
            for (const auto &[text, medium] : byText)
                children.append(makeNode({ 1, medium->LfdNr }, text));
        } else {
            for (const TMediumInfo *medium : list)
                children.append(makeNode({ 1, medium->LfdNr }, MediumNodeText(medium)));
        }
    } else if (node.level == 1) {
        const TMediumInfo *medium = NodeMedium(node);
        for (int i = 0; medium && i < medium->AufnListe.Count(); ++i) {
            const TAufnInfo *recording = medium->AufnListe.Item<TAufnInfo>(i);
            if (ListedInTrees(recording))
                children.append(makeNode({ 2, recording->LfdNr }, RecordingNodeText(recording)));
        }
    }
    // The arrow promised children but none qualified, for example when ListedInTrees rejects every
    // recording. Collapsing matters because itemExpanded is only emitted on a change from
    // collapsed to expanded.
    if (children.isEmpty()) {
        setHasChildren(item, false);
        item->setExpanded(false);
        return;
    }
    item->addChildren(children);
}

void TPlaceTreeView::RelistPlace(QTreeWidgetItem *place, bool always)
{
    if (!place)
        return;
    // Both states are read before the children go. A listed but collapsed place ends up childless
    // with a fresh flag and is listed at its next expansion; an expanded one is refilled at once.
    // The new child nodes start collapsed, even if the old ones were open.
    const bool wasListed = place->childCount() > 0 || always;
    const bool expanded = place->isExpanded();
    qDeleteAll(place->takeChildren());
    setHasChildren(place, hasChildren(NodeOf(place)));
    if (wasListed && (expanded || always)) {
        // Listing comes first so that the itemExpanded handler finds children and does not list
        // them a second time.
        listChildren(place);
        place->setExpanded(expanded || always);
    }
}

void TPlaceTreeView::RelistMedium(QTreeWidgetItem *medium, bool always)
{
    if (!medium)
        return;
    medium->setText(0, MediumNodeText(NodeMedium(NodeOf(medium))));
    // RelistPlace works on the level stored in the item, so it serves medium nodes as well.
    RelistPlace(medium, always);
}

void TPlaceTreeView::RefreshMedium(const TMediumInfo *medium, bool going)
{
    if (!medium)
        return;
    const TOrgNode mediumNode { 1, medium->LfdNr };
    // The holders are collected before anything is relisted, since relisting deletes the very
    // children this loop walks over.
    QList<QTreeWidgetItem *> places;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *place = topLevelItem(i);
        for (int j = 0; j < place->childCount(); ++j)
            if (NodeOf(place->child(j)) == mediumNode)
                places.append(place);
    }
    for (QTreeWidgetItem *place : places) {
        if (going) {
            // Counting down keeps the indexes still to be visited valid after a takeChild.
            for (int j = place->childCount() - 1; j >= 0; --j)
                if (NodeOf(place->child(j)) == mediumNode)
                    delete place->takeChild(j);
            // The medium is still in its place's list while the views hear
            // of its deletion.
            const int left = MediaOf(m_kind, NodeOf(place)).Count() - 1;
            setHasChildren(place, left > 0);
        } else {
            RelistPlace(place);
        }
    }
    if (going) {
        // A place never expanded learns from its list that it lost one.
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem *place = topLevelItem(i);
            // The list still counts the departing medium: with a count of 1 the arrow goes, with 2
            // it stays.
            if (place->childCount() == 0 && NodeOf(place).number == PlaceNumberOf(m_kind, medium))
                setHasChildren(place, MediaOf(m_kind, NodeOf(place)).Count() > 1);
        }
        return;
    }
    // Catches the place the medium belongs to now but whose node did not show it. If a medium
    // moved from location 2 to 5, the loop above relists 2 and this one 5, so the model must be
    // updated before the call.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *place = topLevelItem(i);
        if (NodeOf(place).number == PlaceNumberOf(m_kind, medium) && !places.contains(place))
            RelistPlace(place);
    }
}

void TPlaceTreeView::RefreshRecordingsOf(const TMediumInfo *medium)
{
    if (!medium)
        return;
    const TOrgNode mediumNode { 1, medium->LfdNr };
    // Places not listed yet need nothing, as they read the model when expanded. Relisting a medium
    // replaces only its own children, so the indexes of this loop stay valid.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *place = topLevelItem(i);
        for (int j = 0; j < place->childCount(); ++j)
            if (NodeOf(place->child(j)) == mediumNode)
                RelistMedium(place->child(j));
    }
}

void TPlaceTreeView::RemoveNodes(const TOrgNode &node)
{
    // Matches are collected first because deleting during the walk would shift the child indexes.
    // The walk does not descend below a match, so no item is deleted both with its parent and by
    // itself.
    QList<QTreeWidgetItem *> found;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        if (NodeOf(item) == node) {
            found.append(item);
            return;
        }
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    for (QTreeWidgetItem *item : found) {
        // Must be read before the delete; it is null for a top node.
        QTreeWidgetItem *parent = item->parent();
        delete item;
        if (parent && parent->childCount() == 0)
            setHasChildren(parent, false);
    }
}

void TPlaceTreeView::RecheckFlags()
{
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        // Nodes with children are left alone and only searched for unlisted ones further down.
        if (item->childCount() == 0) {
            if (NodeOf(item).level < 2)
                setHasChildren(item, hasChildren(NodeOf(item)));
            return;
        }
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
}

QTreeWidgetItem *TPlaceTreeView::InsertPlace(const TOrgNode &node)
{
    const QString text = PlaceNodeText(m_kind, node);
    int at = 0;
    // Stops at the first text not smaller than the new one: with Archiv, Keller, Studio, a new
    // Lager goes to index 2. This needs top nodes already sorted by compareGerman.
    while (at < topLevelItemCount() && engine::compareGerman(topLevelItem(at)->text(0), text) < 0)
        ++at;
    QTreeWidgetItem *item = makeNode(node, text);
    insertTopLevelItem(at, item);
    return item;
}

void TPlaceTreeView::SetNodeText(const TOrgNode &node, const QString &text)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (NodeOf(topLevelItem(i)) == node)
            topLevelItem(i)->setText(0, text);
}

QTreeWidgetItem *TPlaceTreeView::FindNode(const TOrgNode &node)
{
    const auto childOf = [](QTreeWidgetItem *parent, const TOrgNode &wanted) -> QTreeWidgetItem * {
        for (int i = 0; i < parent->childCount(); ++i)
            if (NodeOf(parent->child(i)) == wanted)
                return parent->child(i);
        return nullptr;
    };
    const auto place = [&](qint32 number) -> QTreeWidgetItem * {
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (NodeOf(topLevelItem(i)) == TOrgNode { 0, number })
                return topLevelItem(i);
        return nullptr;
    };
    // Lists a node without expanding it, so a search alone does not open the tree.
    const auto listed = [&](QTreeWidgetItem *item) {
        if (item->childCount() == 0)
            listChildren(item);
    };
    switch (node.level) {
    case 0:
        return place(node.number);
    case 1: {
        // The parent place comes from the model, so a medium is found even below a place never
        // expanded.
        QTreeWidgetItem *top = place(PlaceNumberOf(m_kind, NodeMedium(node)));
        if (!top)
            return nullptr;
        listed(top);
        return childOf(top, node);
    }
    case 2: {
        const TAufnInfo *recording = NodeRecording(node);
        if (!recording || !recording->Medium)
            return nullptr;
        // The recursive call finds the place, lists it and returns the medium node, which is then
        // listed in turn. The result is null if the recording is not one the tree lists.
        QTreeWidgetItem *medium = FindNode({ 1, recording->Medium->LfdNr });
        if (!medium)
            return nullptr;
        listed(medium);
        return childOf(medium, node);
    }
    default:
        return nullptr;
    }
}

QTreeWidgetItem *TPlaceTreeView::SelectNode(const TOrgNode &node, bool expand)
{
    QTreeWidgetItem *item = FindNode(node);
    if (!item)
        return nullptr;
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    // A node not listed yet gets its children here through the itemExpanded handler.
    if (expand)
        item->setExpanded(true);
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
    setFocus();
    return item;
}

TPlaceTreeView *TPlaceTreeView::treeAt(const QPoint &viewportPos, TOrgNode &onto) const
{
    QTreeWidgetItem *item = nullptr;
    TPlaceTreeView *tree = TreeUnder(DropTrees, viewport(), viewportPos, item);
    // Blank space in a tree gives that tree with a default node; outside all trees the result is
    // null.
    onto = NodeOf(item);
    return tree;
}

bool TPlaceTreeView::DropAcceptedAt(const QPoint &viewportPos) const
{
    TOrgNode onto;
    const TPlaceTreeView *tree = treeAt(viewportPos, onto);
    // Judged by this source tree's kind and the node remembered in CanStart, so the answer is only
    // meaningful during a drag.
    return tree && AcceptsPlaceDrop(m_kind, m_dragged, onto);
}

bool TPlaceTreeView::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        // The drag sees viewport events first; those it consumes never reach the tree, which keeps
        // Qt from changing the selection meanwhile.
        if (watched == viewport() && m_drag.Filter(event))
            return true;
        return QTreeWidget::eventFilter(watched, event);
    });
}
