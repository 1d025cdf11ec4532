/*
 * Holds the settings, event handlers and popup position of a drop-down list and applies them to a
 * window that is built on first need. Filling the list and popping it up go through window(),
 * which creates the window once and copies font, sizes and handlers into it. The other methods
 * work on an existing window or just store the value for later. PopupAt remembers the widget that
 * had the focus, and CloseUp hands the focus back to it.
 */
#include "TPopupListBox.h"

#include "TPopupListBoxWindow.h"

#include <QApplication>

TPopupListBox::TPopupListBox(QWidget *owner)
    : QObject(owner)
    , FControl(owner)
{
    if (owner)
        FFont = owner->font();
}

TPopupListBox::~TPopupListBox() = default;

TPopupListBoxWindow *TPopupListBox::window()
{
    // FWindow is a QPointer: when the control that owns the window is destroyed, the pointer turns
    // null and the next call builds a new window from the stored settings. The items lived in the
    // old list box and must be filled in again.
    if (FWindow)
        return FWindow;
    // The window belongs to the control it first pops up under.
    FWindow = new TPopupListBoxWindow(FControl);
    FWindow->SetRowCount(FShowItemsCount);
    FWindow->SetListWidth(FWidth);
    TMyListBox *list = FWindow->ListBox();
    list->setFont(FFont);
    list->OnBeforeDrawItem = OnBeforeDrawItem;
    list->OnClick = OnClick;
    list->OnChanged = OnChanged;
    list->OnDblClick = OnDblClick;
    list->OnDrawItem = OnDrawItem;
    list->OnEnter = OnEnter;
    list->OnExit = OnExit;
    list->OnKeyDown = OnKeyDown;
    list->OnKeyPress = OnKeyPress;
    list->OnKeyUp = OnKeyUp;
    list->OnMouseDown = OnMouseDown;
    list->OnMouseMove = OnMouseMove;
    list->OnMouseUp = OnMouseUp;
    list->OnSelected = OnSelected;
    return FWindow;
}

ItemStrings &TPopupListBox::GetItems()
{
    return window()->ListBox()->Items();
}

TMyListBox *TPopupListBox::GetListHandle()
{
    return window()->ListBox();
}

int TPopupListBox::GetItemIndex() const
{
    return FWindow ? FWindow->ListBox()->ItemIndex() : -1;
}

void TPopupListBox::SetItemIndex(int index)
{
    if (FWindow)
        FWindow->ListBox()->SetItemIndex(index);
}

void TPopupListBox::Clear()
{
    if (FWindow)
        FWindow->ListBox()->Items().Clear();
}

QPainter *TPopupListBox::GetCanvas() const
{
    return FWindow ? FWindow->ListBox()->Canvas() : nullptr;
}

QRect TPopupListBox::GetListClientRect() const
{
    return FWindow ? FWindow->ListBox()->viewport()->rect() : QRect();
}

void TPopupListBox::PopupAt(QWidget *control, int x, int y)
{
    FControl = control;
    FPoint = QPoint(x, y);
    TPopupListBoxWindow *popup = window();
    QWidget *focus = QApplication::focusWidget();
    // Focus inside the popup is not recorded. Otherwise popping up again while the list has the
    // focus would make CloseUp give the focus to the window it is about to hide.
    if (focus && !popup->isAncestorOf(focus))
        FFocusBefore = focus;
    if (control)
        popup->ShowAt(control, FPoint);
    FShown = true;
}

void TPopupListBox::PopupUnder(QWidget *control)
{
    PopupAt(control, FPoint.x(), FPoint.y());
}

void TPopupListBox::CloseUp()
{
    if (FWindow) {
        // The widget may have been destroyed since the popup; the QPointer is then null and the
        // window is just hidden.
        if (FFocusBefore) {
            FFocusBefore->activateWindow();
            FFocusBefore->setFocus();
        }
        FWindow->HidePopup();
    }
    FShown = false;
}

void TPopupListBox::FocusList()
{
    if (!FWindow)
        return;
    FWindow->activateWindow();
    FWindow->ListBox()->setFocus();
}

void TPopupListBox::SetVisible(bool value)
{
    if (value == FShown)
        return;
    if (value)
        PopupUnder(FControl);
    else
        CloseUp();
}

void TPopupListBox::SetFont(const QFont &font)
{
    FFont = font;
    if (FWindow)
        FWindow->ListBox()->setFont(font);
}

void TPopupListBox::SetShowItemsCount(int value)
{
    FShowItemsCount = value;
    if (FWindow)
        FWindow->SetRowCount(value);
}

void TPopupListBox::SetWidth(int value)
{
    FWidth = value;
    if (FWindow)
        FWindow->SetListWidth(value);
}
