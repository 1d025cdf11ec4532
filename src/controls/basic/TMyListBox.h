#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"
#include "ItemStrings.h"

#include <QListWidget>

#include <functional>
#include <memory>

class QPainter;
class QStyleOptionViewItem;
class TMyListBox;

// The owner-draw state of an item as its style option shows it: the list
// box and the combo box's dropped list draw their items with it.
TOwnerDrawState OwnerDrawStateOf(const QStyleOptionViewItem &option);

using TBeforeDrawItem = std::function<void(QWidget *control, int index)>;
using TPrepareDrawItem = std::function<void(TMyListBox *control, int index)>;
using TMeasureItemEvent = std::function<void(QWidget *control, int index, int &height)>;

// The program's owner-drawn list box: hot-tracking of the item under the
// mouse (HotLight), selection of all items up to the one under the mouse
// (AutoSelect), a divider line below one item, and a "selected" event for
// the moment the user has chosen an item (a click, Enter, or the release of
// a navigation key). OnClick comes from the mouse only, not from a change
// of the selection.
class TMyListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TMyListBox(QWidget *parent = nullptr);
    ~TMyListBox() override;

    ItemStrings &Items() { return *FItems; }
    const ItemStrings &Items() const { return *FItems; }

    // The current item (in a multi-select list, the one with the caret).
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int value);

    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int SelCount() const;

    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool value);
    // Switching it on switches HotLight off and MultiSelect on.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value);
    // Switching it on switches AutoSelect off.
    bool HotLight() const { return FHotLight; }
    void SetHotLight(bool value);
    int DividerIndex() const { return FDividerIndex; }
    void SetDividerIndex(int value);
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool value) { FRightClickSelect = value; }
    // Items of their own heights (asked through OnMeasureItem).
    bool VariableHeights() const { return FVariableHeights; }
    void SetVariableHeights(bool value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);

    int HotItem() const { return FHotItem; }
    int AutoSelectCount() const { return FAutoSelectCount; }
    // The item under a point of the list (-1 for none).
    int ItemAtPos(const QPoint &pos) const;
    QRect ItemRect(int index) const;

    // Valid only while an item is drawn.
    QPainter *Canvas() const { return FCanvas; }

    // Hot-tracking, auto-select and RightClickSelect act only on items for
    // which this answers true.
    virtual bool CanSelectItem(int index);

    TNotifyEvent OnAutoSelect;
    TBeforeDrawItem OnBeforeDrawItem;
    TPrepareDrawItem OnPrepareDrawItem;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    TNotifyEvent OnChanged;
    TNotifyEvent OnSelected;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Draws one item as the list does.
    void DrawItem(QPainter &painter, int index, const QRect &rect, TOwnerDrawState state);
    int MeasureItem(int index);

protected:
    void Click();
    void Selected();

    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setHotItem(int index);
    void autoSelectUpTo(int index);
    void DefaultDrawItem(QPainter &painter, int index, const QRect &rect);

    std::unique_ptr<ItemStrings> FItems;
    bool FAutoSelect = false;
    bool FHotLight = false;
    bool FRightClickSelect = false;
    bool FVariableHeights = false;
    bool FLeftPressed = false;
    int FDividerIndex = -1;
    int FHotItem = -1;
    int FAutoSelectCount = -1;
    int FItemHeight = 16;
    QPainter *FCanvas = nullptr;
};
