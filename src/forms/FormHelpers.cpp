/*
 * Places windows, limits their sizes, switches groups of controls and menu items, and finds tree
 * nodes and list rows by a data pointer. Centring requests fall back from the wanted window to the
 * main window and then to the primary screen. The size limits are computed once into a shared
 * record, which is later applied window by window. Selection in trees and lists rests on the
 * pointer kept under ItemDataRole, and the modal display runs its own event loop instead of
 * blocking the other windows.
 */
#include "FormHelpers.h"

#include "EventGuard.h"
#include "ScreenFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Until ComputeMinMaxInfo(int) has run, these values leave a window's size unrestricted.
TMinMaxInfo computedLimits { { 0, 0 }, { 0, 0 }, { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX } };

struct SizeClass
{
    int minWidth, minHeight, maxWidth, maxHeight;
};
constexpr SizeClass sizeClasses[] = { { 640, 480, 800, 600 }, { 760, 570, 1024, 738 } };

QRect screenRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void centreOn(QWidget *form, const QRect &reference)
{
    // A window never sized takes its natural size when it is first shown:
    // centred before that, it would land elsewhere than at later openings.
    if (form->isWindow() && !form->isVisible() && !form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    CentreOn(form, reference);
}

bool isPanel(const QWidget *w)
{
    if (qobject_cast<const QGroupBox *>(w))
        return true;
    // Our panels are plain frames or widgets (or classes of the control
    // library that say so); a label or a list is a frame as well, but no panel.
    const QMetaObject *meta = w->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject || w->inherits("TZorPanel")
        || w->inherits("TZorGroupBox");
}

} // namespace

void CenterFormOn(QWidget *form, TDlgPos position)
{
    if (!form)
        return;
    QWidget *owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    QWidget *active = QApplication::activeWindow();
    // A form that is already active must not serve as its own reference.
    if (active == form)
        active = nullptr;
    // The order of these three tests forms a chain: a missing owner or active window turns into
    // poAppCenter, which the last test turns into poScreenCenter when there is no main window. The
    // switch below can therefore use its pointers unchecked.
    if (position == poParentCenter && !owner)
        position = poAppCenter;
    if (position == poActiveCenter && !active)
        position = poAppCenter;
    if (position == poAppCenter && !ApplicationMainForm())
        position = poScreenCenter;
    switch (position) {
    case poDefault:
        break;
    case poScreenCenter:
        centreOn(form, screenRect());
        break;
    case poAppCenter:
        centreOn(form, ApplicationMainForm()->frameGeometry());
        break;
    case poParentCenter:
        centreOn(form, owner->frameGeometry());
        break;
    case poActiveCenter:
        centreOn(form, active->frameGeometry());
        break;
    }
}

void CenterOnMainForm(QWidget *form)
{
    CenterOnMainForm(form, screenRect());
}

void CenterOnMainForm(QWidget *form, const QRect &screen)
{
    if (!form)
        return;
    if (screen.width() >= 700 && ApplicationMainForm()) {
        centreOn(form, ApplicationMainForm()->frameGeometry());
        return;
    }
    // A form whose minimum and maximum sizes are equal is fixed and keeps its size.
    if (form->minimumSize() != form->maximumSize())
        form->resize(screen.size().boundedTo(form->maximumSize()));
    centreOn(form, screen);
}

void EnableControls(QWidget *container, bool enabled)
{
    if (!container)
        return;
    // Direct children only, because the recursion decides where to go deeper: the inner parts of a
    // list or another compound control are not set one by one.
    for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->setEnabled(enabled);
        if (isPanel(child))
            EnableControls(child, enabled);
    }
}

ShiftAndButtons CurrentShiftState()
{
    // The modifier keys are queried from the system at the time of the call, while the mouse
    // buttons are those Qt knows from the events it has processed.
    return { QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons() };
}

// Cuts the limits of the size class down to the available area and centres the maximized window in
// it. Class 1 with 1920 x 1080 and a caption of 30 gives a height of 1110, a maximum of 1024 x
// 738, a minimum of 760 x 570 and the position (448, 186). With 640 x 480 and a caption of 20,
// minimum and maximum both become 640 x 500 at (0, 0).
TMinMaxInfo ComputeMinMaxInfo(int sizeClass, const QSize &fullScreen, int captionHeight)
{
    const SizeClass &c = sizeClasses[std::clamp(sizeClass, 0, 1)];
    const int w = fullScreen.width();
    const int h = fullScreen.height() + captionHeight;
    const int maxWidth = std::min(c.maxWidth, w);
    const int maxHeight = std::min(c.maxHeight, h);
    TMinMaxInfo info;
    info.maxPosition
        = QPoint(std::max(0, (w - std::min(w, maxWidth)) / 2), std::max(0, (h - std::min(h, maxHeight)) / 2));
    info.minTrackSize = QSize(std::min(w, c.minWidth), std::min(h, c.minHeight));
    info.maxTrackSize = QSize(maxWidth, maxHeight);
    return info;
}

void ComputeMinMaxInfo(int sizeClass)
{
    const int caption
        = QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    computedLimits = ComputeMinMaxInfo(sizeClass, screenRect().size(), caption);
}

const TMinMaxInfo &ComputedMinMaxInfo()
{
    return computedLimits;
}

void ApplyMinMaxInfo(QWidget *window)
{
    if (!window)
        return;
    window->setMinimumSize(computedLimits.minTrackSize);
    window->setMaximumSize(computedLimits.maxTrackSize);
}

void UpdateMenuGroup(QMenu *menu, int groupIndex)
{
    if (!menu)
        return;
    QList<QAction *> items;
    for (QAction *action : menu->actions()) {
        // An action without the property reads as 0 and so belongs to group 0.
        if (groupIndex < 0 || action->property("GroupIndex").toInt() == groupIndex)
            items << action;
    }
    const auto checked = std::count_if(items.begin(), items.end(), [](QAction *a) { return a->isChecked(); });
    // Disabling the single checked item keeps the user from switching off the last one.
    for (QAction *action : items)
        action->setEnabled(checked != 1 || !action->isChecked());
}

void SetItemData(QTreeWidgetItem *item, void *data)
{
    item->setData(0, ItemDataRole, QVariant::fromValue(data));
}

void *ItemData(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ItemDataRole).value<void *>() : nullptr;
}

namespace {

QTreeWidgetItem *findBelow(QTreeWidgetItem *item, const void *data)
{
    // The item is tested before its children, so a parent wins over a descendant with the same
    // data. Null data matches the first node that has none stored.
    if (ItemData(item) == data)
        return item;
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem *found = findBelow(item->child(i), data))
            return found;
    }
    return nullptr;
}

} // namespace

QTreeWidgetItem *FindNodeByData(const QTreeWidget *tree, const void *data, bool wholeTree)
{
    if (!tree)
        return nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        if (QTreeWidgetItem *found
            = wholeTree ? findBelow(top, data) : (ItemData(top) == data ? top : nullptr))
            return found;
    }
    return nullptr;
}

QTreeWidgetItem *LastTopNode(const QTreeWidget *tree)
{
    if (!tree || tree->topLevelItemCount() == 0)
        return nullptr;
    return tree->topLevelItem(tree->topLevelItemCount() - 1);
}

void SelectTreeNodeByData(QTreeWidget *tree, const void *data, bool focus)
{
    if (!tree)
        return;
    QTreeWidgetItem *node = FindNodeByData(tree, data, true);
    // This leaves the current item alone, so when no node matches, the old one stays current
    // without being selected.
    tree->clearSelection();
    if (node) {
        for (QTreeWidgetItem *parent = node->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        tree->setCurrentItem(node);
        node->setSelected(true);
        tree->scrollToItem(node);
    }
    if (focus)
        tree->setFocus();
}

void SelectListItemByData(QAbstractItemView *view, const void *data, bool focus)
{
    if (!view || !view->model())
        return;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        // Without a matching row the loop ends with the selection untouched, unlike in
        // SelectTreeNodeByData.
        if (index.data(ItemDataRole).value<void *>() != data)
            continue;
        view->setCurrentIndex(index);
        view->selectionModel()->select(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(index);
        break;
    }
    if (focus)
        view->setFocus();
}

int ShowAufnInfoModal(QDialog *window)
{
    constexpr int mrNone = 0;
    constexpr int mrCancel = 2;
    if (!window)
        return mrCancel;
    // A mouse grab still held elsewhere would keep clicks from reaching the window.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // Guarded, because that window may be destroyed while the loop below runs.
    QPointer<QWidget> previous = QApplication::activeWindow();
    // Override cursors are stacked, so they are taken off until none is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();

    // A result left from an earlier showing would otherwise end the loop at the first tick of the
    // timer.
    window->setResult(mrNone);
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();

    // The window's own buttons end it through done(), which emits finished;
    // a result set in another way is seen by the timer.
    QEventLoop loop;
    Connect(window, &QDialog::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    Connect(&poll, &QTimer::timeout, &loop, [&] {
        if (window->result() != mrNone)
            loop.quit();
    });
    poll.start(20);
    Connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    loop.exec();

    int result = window->result();
    // A rejected dialog has the result 0, the same as mrNone: finished ends the loop and the
    // caller gets 2.
    if (result == mrNone || QCoreApplication::closingDown())
        result = mrCancel;
    // Has to be read before hiding, which changes the active window. If the user has meanwhile
    // moved to another window, the focus stays there.
    const bool wasActive = QApplication::activeWindow() == window;
    window->hide();
    if (wasActive && previous)
        previous->activateWindow();
    return result;
}
