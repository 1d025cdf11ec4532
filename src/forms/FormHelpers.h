#pragma once

#include "ApplicationMainForm.h"
#include "TDlgPos.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

class QAbstractItemView;
class QDialog;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The form helpers of the program's basics: placing forms, enabling the
// controls of a container, the shift state, the window size limits, menu
// groups, finding and selecting tree nodes and list items by their data,
// and showing a window modally without disabling the others.

void CenterFormOn(QWidget *form, TDlgPos position);
// Centres the form on the main window when the screen is at least 700
// pixels wide and a main window exists; otherwise a sizeable form first
// grows to the size of the screen and is centred on the screen.
void CenterOnMainForm(QWidget *form);
// The same on a screen of the given geometry.
void CenterOnMainForm(QWidget *form, const QRect &screen);

// Enables or disables every child control; goes on into the children that
// are panels (plain frames and widgets) or group boxes.
void EnableControls(QWidget *container, bool enabled);

struct ShiftAndButtons
{
    Qt::KeyboardModifiers keys;
    Qt::MouseButtons buttons;
};
ShiftAndButtons CurrentShiftState();

// The size limits of the program's windows, from one of two size classes.
struct TMinMaxInfo
{
    QPoint maxPosition; // of the maximized window
    QSize minTrackSize;
    QSize maxTrackSize;
};
TMinMaxInfo ComputeMinMaxInfo(int sizeClass, const QSize &fullScreen, int captionHeight);
// Computes the limits once for the primary screen; the program start picks class 1.
void ComputeMinMaxInfo(int sizeClass = 1);
const TMinMaxInfo &ComputedMinMaxInfo();
// Gives the window the computed minimum and maximum size. Where a maximized
// window goes is the window manager's choice under X11 and Wayland.
void ApplyMinMaxInfo(QWidget *window);

// Over the menu's actions, or those whose "GroupIndex" property equals the
// group index when it is 0 or more: when exactly one is checked, it is
// disabled and the others enabled; otherwise all are enabled.
void UpdateMenuGroup(QMenu *menu, int groupIndex);

// Trees and lists keep each node's data pointer under this role of column 0.
inline constexpr int ItemDataRole = Qt::UserRole;
void SetItemData(QTreeWidgetItem *item, void *data);
void *ItemData(const QTreeWidgetItem *item);

// The first node holding the data: depth-first over the whole tree, or
// over the top-level nodes only; nullptr when none.
QTreeWidgetItem *FindNodeByData(const QTreeWidget *tree, const void *data, bool wholeTree);
QTreeWidgetItem *LastTopNode(const QTreeWidget *tree);
// Selects that node (no node: no selection), makes it visible, and focuses
// the tree when asked.
void SelectTreeNodeByData(QTreeWidget *tree, const void *data, bool focus);
// Selects the row whose column 0 holds the data under ItemDataRole, makes it
// visible and current, and focuses the view when asked.
void SelectListItemByData(QAbstractItemView *view, const void *data, bool focus);

// Shows the recording information window modally while the other windows
// stay usable: runs until its result is set, gives 2 (cancel) when the
// program ends meanwhile, hides the window and gives the focus back to the
// window that had it.
int ShowAufnInfoModal(QDialog *window);
