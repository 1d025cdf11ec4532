#pragma once

#include "ControlEvents.h"
#include "TMyListBox.h"

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>

class ItemStrings;
class QPainter;
class TPopupListBoxWindow;

// A list that pops up under a control, such as the hit list of the quick
// search: a component of its owner that makes its popup window on first
// need. The events are handed to the inner list box when the window is
// made; handlers assigned later do not reach an existing window.
class TPopupListBox : public QObject
{
    Q_OBJECT

public:
    explicit TPopupListBox(QWidget *owner);
    ~TPopupListBox() override;

    // These make the window first.
    ItemStrings &GetItems();
    TMyListBox *GetListHandle();
    void PopupAt(QWidget *control, int x, int y);
    // At the point of the last popup.
    void PopupUnder(QWidget *control);

    // These do nothing (or answer -1, null or an empty rectangle) while
    // there is no window.
    int GetItemIndex() const;
    void SetItemIndex(int index);
    void Clear();
    QPainter *GetCanvas() const;
    QRect GetListClientRect() const;
    void FocusList();

    // Gives the focus back to the control that had it and hides the window.
    void CloseUp();

    bool Visible() const { return FShown; }
    // True pops the list up again under the last control at the last point.
    void SetVisible(bool value);

    QFont Font() const { return FFont; }
    void SetFont(const QFont &font);
    int ShowItemsCount() const { return FShowItemsCount; }
    void SetShowItemsCount(int value);
    int Width() const { return FWidth; }
    void SetWidth(int value);

    TPopupListBoxWindow *Window() const { return FWindow; }

    TBeforeDrawItem OnBeforeDrawItem;
    TNotifyEvent OnClick;
    TNotifyEvent OnChanged;
    TNotifyEvent OnDblClick;
    TDrawItemEvent OnDrawItem;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnSelected;

private:
    TPopupListBoxWindow *window();

    QPointer<QWidget> FControl;
    QPointer<TPopupListBoxWindow> FWindow;
    QPointer<QWidget> FFocusBefore;
    QPoint FPoint;
    bool FShown = false;
    QFont FFont;
    int FShowItemsCount = 8;
    int FWidth = 121;
};
