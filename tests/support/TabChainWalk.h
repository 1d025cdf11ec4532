#pragma once

// Walks a window's Tab chain as a keyboard user does and holds it against
// the window's screen order: every enabled, visible control that takes the
// focus by Tab reached once, in reading order.
//
// Screen order, as docs/design.md defines it: a container's controls are
// read top to bottom, left to right, and a container (a group box, a panel,
// a column of controls) is read whole before whatever stands after it.
// Among the children of one container, those whose rows do not overlap are
// read row by row; within a row, those whose columns do not overlap are read
// column by column, and each row or column is read by the same rule again
// (a recursive cut along the gaps). Controls side by side in two columns
// are thus read column by column when the columns are containers or lie
// apart with no control straddling them, and row by row when they stand in
// one grid whose rows line up. Children that overlap both ways fall back to
// top, then left.
//
// Usage:
//   const auto expected = tabchain::screenOrder(page);
//   const auto reached = tabchain::walk(expected.front(), page);
//   EXPECT_EQ(tabchain::names(reached), tabchain::names(expected));
// or, both ways at once:
//   const tabchain::Walks walks = tabchain::checkBothWays(page);

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tabchain {

namespace detail {

// The buttons of an exclusive group that a button belongs to (itself
// alone when it belongs to none).
inline QList<QAbstractButton *> exclusiveGroup(QAbstractButton *button)
{
    if (QButtonGroup *group = button->group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton *> { button };
    if (!button->autoExclusive() || !button->parentWidget())
        return { button };
    QList<QAbstractButton *> list;
    for (QAbstractButton *b :
        button->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        if (b->autoExclusive() && !b->group())
            list << b;
    return list;
}

} // namespace detail

// A control that Tab stops at: it takes the focus by Tab itself (not
// through a proxy), and is visible and enabled within the scope. Of an
// exclusive group of radio buttons only the checked one is a stop (Tab
// enters the group there and the arrow keys move within it), or the first
// enabled one when none is checked or the checked one is disabled.
inline bool isTabStop(QWidget *w, const QWidget *scope)
{
    if (!w || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisibleTo(scope)
        || !w->isEnabled() || w->isWindow())
        return false;
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button || !button->isCheckable())
        return true;
    const QList<QAbstractButton *> group = detail::exclusiveGroup(button);
    if (group.size() <= 1)
        return true;
    for (QAbstractButton *b : group)
        if (b->isChecked() && b->isEnabled())
            return b == button;
    for (QAbstractButton *b : group)
        if (b->isVisibleTo(scope) && b->isEnabled())
            return b == button;
    return false;
}

namespace detail {

struct Unit
{
    QWidget *widget;
    QRect rect; // in the scope's coordinates
};

inline bool holdsTabStop(QWidget *w, QWidget *scope)
{
    if (isTabStop(w, scope))
        return true;
    for (QObject *child : w->children()) {
        auto *c = qobject_cast<QWidget *>(child);
        if (c && !c->isWindow() && c->isVisibleTo(scope) && holdsTabStop(c, scope))
            return true;
    }
    return false;
}

// Splits the units where a gap runs across all of them: along y when
// `vertical`, else along x. Bands come out in order.
inline std::vector<std::vector<Unit>> cut(std::vector<Unit> units, bool vertical)
{
    auto lo = [vertical](const Unit &u) { return vertical ? u.rect.top() : u.rect.left(); };
    auto hi = [vertical](const Unit &u) { return vertical ? u.rect.bottom() : u.rect.right(); };
    std::stable_sort(units.begin(), units.end(), [&](const Unit &a, const Unit &b) { return lo(a) < lo(b); });
    std::vector<std::vector<Unit>> bands;
    int reach = 0;
    for (const Unit &u : units) {
        // Two pixels of overlap are a frame shared, not a row shared.
        if (bands.empty() || lo(u) > reach - 2)
            bands.emplace_back();
        bands.back().push_back(u);
        reach = bands.back().size() == 1 ? hi(u) : std::max(reach, hi(u));
    }
    return bands;
}

inline void order(std::vector<Unit> units, bool vertical, bool cutOther, std::vector<Unit> &out)
{
    if (units.size() <= 1) {
        out.insert(out.end(), units.begin(), units.end());
        return;
    }
    auto bands = cut(units, vertical);
    if (bands.size() > 1) {
        for (auto &band : bands)
            order(std::move(band), !vertical, true, out);
        return;
    }
    if (cutOther) {
        order(std::move(units), !vertical, false, out);
        return;
    }
    std::stable_sort(units.begin(), units.end(), [](const Unit &a, const Unit &b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    out.insert(out.end(), units.begin(), units.end());
}

inline void collect(QWidget *container, QWidget *scope, std::vector<QWidget *> &out)
{
    std::vector<Unit> units;
    for (QObject *child : container->children()) {
        auto *c = qobject_cast<QWidget *>(child);
        if (!c || c->isWindow() || !c->isVisibleTo(scope) || !holdsTabStop(c, scope))
            continue;
        units.push_back({ c, QRect(c->mapTo(scope, QPoint(0, 0)), c->size()) });
    }
    std::vector<Unit> ordered;
    order(std::move(units), true, true, ordered);
    for (const Unit &u : ordered) {
        if (isTabStop(u.widget, scope))
            out.push_back(u.widget);
        collect(u.widget, scope, out);
    }
}

} // namespace detail

// The tab stops of the scope in screen order (see above).
inline std::vector<QWidget *> screenOrder(QWidget *scope)
{
    std::vector<QWidget *> out;
    detail::collect(scope, scope, out);
    return out;
}

// What Tab (Shift+Tab when `back`) reaches from `first`, which gets the
// focus as Tab gives it: `first` and every control after it while the
// focus stays inside the scope, until it leaves the scope or comes back to
// `first`. A chain that loops back to another control it reached ends
// there with that control a second time.
inline std::vector<QWidget *> walk(QWidget *first, QWidget *scope, bool back = false, int limit = 400)
{
    std::vector<QWidget *> reached;
    if (!first)
        return reached;
    first->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    QApplication::processEvents();
    for (int i = 0; i < limit; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || (focus != scope && !scope->isAncestorOf(focus)))
            break;
        if (std::find(reached.begin(), reached.end(), focus) != reached.end()) {
            // Back at the start the chain has closed; anywhere else it
            // loops short of the start, and the control shows twice.
            if (focus != reached.front())
                reached.push_back(focus);
            break;
        }
        reached.push_back(focus);
        QTest::keyClick(focus, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
    }
    return reached;
}

// A control as a reader of a failure finds it: its object name, else its
// class with its text or the label that names it.
inline QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        return w->objectName();
    QString text;
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    else if (auto *box = qobject_cast<const QGroupBox *>(w))
        text = box->title();
    else if (auto *bar = qobject_cast<const QTabBar *>(w))
        text = bar->count() > 0 ? bar->tabText(0) : QString();
    if (text.isEmpty() && w->parentWidget()) {
        for (QLabel *label : w->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == w)
                text = label->text();
    }
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + QString(text).remove(QLatin1Char('&')) + QLatin1Char('"');
    // A control without a name of its own is told by its named container.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            name += QStringLiteral(" in ") + p->objectName();
            break;
        }
    return name;
}

inline QStringList names(const std::vector<QWidget *> &widgets)
{
    QStringList list;
    for (const QWidget *w : widgets)
        list << describe(w);
    return list;
}

// The stops in screen order and what Tab from the first and Shift+Tab from
// the last reached.
struct Walks
{
    std::vector<QWidget *> expected;
    std::vector<QWidget *> forward;
    std::vector<QWidget *> backward; // in the order Shift+Tab reached them
};

inline std::string joined(const std::vector<QWidget *> &widgets)
{
    return names(widgets).join(QStringLiteral(" | ")).toStdString();
}

// Walks the scope's chain with Tab from its first stop and with Shift+Tab
// from its last, and expects each walk to reach every stop once, in screen
// order (a scope without a stop fails).
inline Walks checkBothWays(QWidget *scope)
{
    QApplication::processEvents();
    Walks walks;
    walks.expected = screenOrder(scope);
    if (walks.expected.empty()) {
        ADD_FAILURE() << describe(scope).toStdString() << " has no stop";
        return walks;
    }
    walks.forward = walk(walks.expected.front(), scope);
    EXPECT_EQ(joined(walks.forward), joined(walks.expected)) << "Tab";
    walks.backward = walk(walks.expected.back(), scope, true);
    std::vector<QWidget *> backwards(walks.expected.rbegin(), walks.expected.rend());
    EXPECT_EQ(joined(walks.backward), joined(backwards)) << "Shift+Tab";
    return walks;
}

// Tabs onto each stop of `chain` from the one before it (onto the first
// from the last) and lists the stops that Tab did not reach and those that
// looked the same with the focus as without it.
inline QStringList stopsShowingNoFocus(const std::vector<QWidget *> &chain)
{
    QStringList faults;
    for (size_t i = 0; i < chain.size(); ++i) {
        QWidget *stop = chain[i];
        QWidget *before = chain[(i + chain.size() - 1) % chain.size()];
        before->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage unfocused = stop->grab().toImage();
        QTest::keyClick(before, Qt::Key_Tab);
        QApplication::processEvents();
        if (QApplication::focusWidget() != stop)
            faults << describe(stop) + QStringLiteral(" not reached");
        else if (stop->grab().toImage() == unfocused)
            faults << describe(stop) + QStringLiteral(" shows no focus");
    }
    return faults;
}

} // namespace tabchain
