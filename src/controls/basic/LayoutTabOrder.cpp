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

// What joins the chain: a control that takes the focus by Tab itself, not
// through a proxy. Hidden and disabled ones keep their place for when they
// show.
bool joinsChain(const QWidget *w)
{
    if (w->focusProxy())
        return false;
    // A button of an exclusive group joins even while Qt has taken its
    // stop away: Qt gives it back when the button is checked and focused.
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        if (button->isCheckable() && (button->group() || button->autoExclusive()))
            return true;
    return w->focusPolicy() & Qt::TabFocus;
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

// A compound that hands the focus to a control inside it (a tab widget to
// its bar, a number input to its edit) is no stop of its own: Qt's
// setTabOrder moves it with everything inside, and wherever it is left in
// the chain Tab lands on it and the focus jumps back to its proxy. Its
// proxy is the stop.
void dropCompoundStop(QWidget *w)
{
    if ((w->focusPolicy() & Qt::TabFocus) && w->focusProxy() && w->isAncestorOf(w->focusProxy()))
        w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
}

class Collector
{
public:
    // The root may be a window of its own, a dialog; windows inside it
    // keep their own chains.
    explicit Collector(QWidget *root)
        : m_root(root)
    { }

    std::vector<QWidget *> stops;

    void widget(QWidget *w)
    {
        if ((w->isWindow() && w != m_root) || m_seen.contains(w))
            return;
        m_seen.insert(w);
        dropCompoundStop(w);
        if (joinsChain(w))
            stops.push_back(w);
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
    Collector collector(root);
    collector.widget(root);
    const std::vector<QWidget *> &stops = collector.stops;
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    // A field whose focus goes to the box around it (the edit of an
    // editable combo box) joins Qt's chain at its end as the box becomes
    // editable, where Shift+Tab from the first stop reached the box. The
    // stops after the box follow the field instead, so the field lies
    // behind the box; the field itself is never the one moved.
    const auto at = std::find(stops.begin(), stops.end(), boxWithField);
    if (at != stops.end() && at + 1 != stops.end()) {
        QWidget *field = nullptr;
        for (QWidget *child : boxWithField->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->focusProxy() == boxWithField)
                field = child;
        if (field)
            for (auto stop = at + 1; stop != stops.end(); ++stop)
                QWidget::setTabOrder(stop == at + 1 ? field : *(stop - 1), *stop);
    }
    EnterGroupsAtChecked(root);
}
