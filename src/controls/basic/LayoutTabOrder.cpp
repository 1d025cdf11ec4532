#include "LayoutTabOrder.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QSet>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// What takes a place in the chain: every widget of the window but one that
// hands the focus to a widget outside itself (a spin box's edit to its
// box), which Qt keeps beside that widget. Hidden, disabled and unfocusable
// ones keep their place for when they show or take a stop.
bool takesPlace(const QWidget *w)
{
    return !w->focusProxy();
}

// The buttons of the exclusive group a button belongs to.
QList<QAbstractButton *> exclusiveGroup(QAbstractButton *button)
{
    if (QButtonGroup *group = button->group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton *> { button };
    if (!button->autoExclusive() || !button->parentWidget())
        return { button };
    QList<QAbstractButton *> list;
    for (QAbstractButton *b :
        button->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        if (b->autoExclusive() && !b->group() && b->isCheckable())
            list << b;
    return list;
}

} // namespace

// Before a button of a group had the focus every button of it was a stop of
// its own, and Tab entered at the first and left past the checked one.
void EnterGroupsAtChecked(QWidget *root)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (!button->isCheckable() || !button->isChecked())
            continue;
        const QList<QAbstractButton *> group = exclusiveGroup(button);
        if (group.size() < 2)
            continue;
        for (QAbstractButton *b : group)
            if (b->isCheckable())
                b->setFocusPolicy(Qt::FocusPolicy(
                    b == button ? b->focusPolicy() | Qt::TabFocus : b->focusPolicy() & ~Qt::TabFocus));
    }
}

namespace {

// The whole window is laid in the order of its layouts, not only its
// stops, for two of Qt's rules:
// - A compound that hands the focus to a control inside it (a tab widget to
//   its bar, a number input to its edit) has a place in the chain of its
//   own, and Tab stops there whenever its proxy takes the focus by Tab,
//   whatever its own policy says, handing the focus on to the proxy. As a
//   proxy is linked Qt moves the compound before the first of its children
//   in the chain, so all of them follow it in layout order; a compound left
//   where it first joined drew Tab there from the window's last control,
//   and its policy taken away took its proxy's with it.
// - setTabOrder moves a compound together with the controls that follow it
//   inside it and passes over a widget that takes no focus: while the chain
//   is laid, compounds are plain widgets and every widget takes the focus.
class ChainLaying
{
public:
    explicit ChainLaying(QWidget *root)
    {
        QList<QWidget *> widgets = root->findChildren<QWidget *>();
        widgets.prepend(root);
        for (QWidget *w : widgets) {
            if (w->window() != root->window())
                continue;
            if (QWidget *proxy = w->focusProxy(); proxy && w->isAncestorOf(proxy)) {
                m_links.emplace_back(w, proxy);
                w->setFocusProxy(nullptr);
            }
        }
        for (QWidget *w : widgets)
            if (w->window() == root->window() && !w->focusProxy() && w->focusPolicy() == Qt::NoFocus) {
                m_unfocusable.push_back(w);
                w->setFocusPolicy(Qt::TabFocus);
            }
    }
    ~ChainLaying()
    {
        for (QWidget *w : m_unfocusable)
            w->setFocusPolicy(Qt::NoFocus);
        for (const auto &[compound, proxy] : m_links)
            compound->setFocusProxy(proxy);
    }
    ChainLaying(const ChainLaying &) = delete;
    ChainLaying &operator=(const ChainLaying &) = delete;

private:
    std::vector<std::pair<QWidget *, QWidget *>> m_links;
    std::vector<QWidget *> m_unfocusable;
};

class Collector
{
public:
    // The root may be a window of its own, a dialog; windows inside it
    // keep their own chains.
    explicit Collector(QWidget *root)
        : m_root(root)
    { }

    std::vector<QWidget *> places;

    void widget(QWidget *w)
    {
        if ((w->isWindow() && w != m_root) || m_seen.contains(w))
            return;
        m_seen.insert(w);
        if (takesPlace(w))
            places.push_back(w);
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            widget(tabs->tabBar());
        if (QLayout *own = w->layout())
            layout(own);
        std::vector<QWidget *> rest;
        for (QObject *child : w->children())
            if (auto *c = qobject_cast<QWidget *>(child); c && !c->isWindow() && !m_seen.contains(c))
                rest.push_back(c);
        for (QWidget *c : byRows(std::move(rest)))
            widget(c);
    }

private:
    void layout(QLayout *layout)
    {
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            std::vector<Cell> cells;
            for (int i = 0; i < grid->count(); ++i) {
                Cell cell { i, 0, 0, 1, 1 };
                grid->getItemPosition(i, &cell.row, &cell.column, &cell.rows, &cell.columns);
                cells.push_back(cell);
            }
            std::vector<int> order;
            cutCells(std::move(cells), true, true, order);
            for (int i : order)
                item(grid->itemAt(i));
            return;
        }
        std::vector<std::tuple<int, int, int>> cells; // row, column, item
        for (int i = 0; i < layout->count(); ++i) {
            int row = i, column = 0;
            if (auto *form = qobject_cast<QFormLayout *>(layout)) {
                QFormLayout::ItemRole role;
                form->getItemPosition(i, &row, &role);
                column = role == QFormLayout::LabelRole ? 0 : 1;
            } else if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
                if (box->direction() == QBoxLayout::RightToLeft
                    || box->direction() == QBoxLayout::BottomToTop)
                    row = layout->count() - 1 - i;
            }
            cells.emplace_back(row, column, i);
        }
        std::stable_sort(cells.begin(), cells.end());
        for (const auto &[row, column, i] : cells)
            item(layout->itemAt(i));
    }

    void item(QLayoutItem *item)
    {
        if (QWidget *w = item->widget())
            widget(w);
        else if (QLayout *inner = item->layout())
            layout(inner);
    }

    struct Cell
    {
        int item, row, column, rows, columns;
    };

    // A grid is read by its free lines: rows that no item spans across are
    // read top to bottom, columns within them left to right, each again by
    // the same rule; so a column of boxes beside an item spanning their rows
    // is read down before the item.
    static void cutCells(std::vector<Cell> cells, bool byRow, bool tryOther, std::vector<int> &out)
    {
        if (cells.size() <= 1) {
            for (const Cell &c : cells)
                out.push_back(c.item);
            return;
        }
        auto first = [byRow](const Cell &c) { return byRow ? c.row : c.column; };
        auto last = [byRow](const Cell &c) { return byRow ? c.row + c.rows - 1 : c.column + c.columns - 1; };
        std::stable_sort(
            cells.begin(), cells.end(), [&](const Cell &a, const Cell &b) { return first(a) < first(b); });
        std::vector<std::vector<Cell>> bands;
        int reach = -1;
        for (const Cell &c : cells) {
            if (bands.empty() || first(c) > reach)
                bands.emplace_back();
            bands.back().push_back(c);
            reach = std::max(reach, last(c));
        }
        if (bands.size() > 1) {
            for (auto &band : bands)
                cutCells(std::move(band), !byRow, true, out);
        } else if (tryOther) {
            cutCells(std::move(cells), !byRow, false, out);
        } else {
            std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
                return std::tie(a.row, a.column) < std::tie(b.row, b.column);
            });
            for (const Cell &c : cells)
                out.push_back(c.item);
        }
    }

    // Hand-placed children: rows of overlapping heights top to bottom,
    // each row left to right.
    static std::vector<QWidget *> byRows(std::vector<QWidget *> widgets)
    {
        std::stable_sort(widgets.begin(), widgets.end(),
            [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
        std::vector<QWidget *> ordered;
        auto begin = widgets.begin();
        while (begin != widgets.end()) {
            int bottom = (*begin)->geometry().bottom();
            auto end = begin + 1;
            while (end != widgets.end() && (*end)->y() <= bottom) {
                bottom = std::max(bottom, (*end)->geometry().bottom());
                ++end;
            }
            std::stable_sort(begin, end, [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
            ordered.insert(ordered.end(), begin, end);
            begin = end;
        }
        return ordered;
    }

    QWidget *m_root;
    QSet<QWidget *> m_seen;
};

} // namespace

void SetTabOrderByLayout(QWidget *root, QWidget *boxWithField)
{
    if (!root)
        return;
    {
        const ChainLaying laying(root);
        Collector collector(root);
        collector.widget(root);
        const std::vector<QWidget *> &places = collector.places;
        for (size_t i = 1; i < places.size(); ++i)
            QWidget::setTabOrder(places[i - 1], places[i]);
        // A field whose focus goes to the box around it (the edit of an
        // editable combo box) joins Qt's chain at its end as the box becomes
        // editable, where Shift+Tab from the first stop reached the box. The
        // places after the box follow the field instead, so the field lies
        // behind the box; the field itself is never the one moved. Inside
        // the laying, so that the places that take no focus are still
        // linked.
        const auto at = std::find(places.begin(), places.end(), boxWithField);
        if (at != places.end() && at + 1 != places.end()) {
            QWidget *field = nullptr;
            for (QWidget *child : boxWithField->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (child->focusProxy() == boxWithField)
                    field = child;
            if (field)
                for (auto place = at + 1; place != places.end(); ++place)
                    QWidget::setTabOrder(place == at + 1 ? field : *(place - 1), *place);
        }
    }
    EnterGroupsAtChecked(root);
}
