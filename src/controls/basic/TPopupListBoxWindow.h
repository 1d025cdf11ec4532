#pragma once

#include "TPopupWindow.h"

class TMyListBox;

// A popup window that holds one list box filling it. It shows as many rows
// as it has items, at most RowCount.
class TPopupListBoxWindow : public TPopupWindow
{
    Q_OBJECT

public:
    explicit TPopupListBoxWindow(QWidget *owner);

    TMyListBox *ListBox() const { return FListBox; }

    int RowCount() const { return FRowCount; }
    void SetRowCount(int value) { FRowCount = value; }
    int ListWidth() const { return FWidth; }
    void SetListWidth(int value) { FWidth = value; }

    // Shows the list with its top left at a point of the control.
    void ShowAt(QWidget *control, const QPoint &point);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TMyListBox *FListBox;
    int FRowCount = 8;
    int FWidth = 121;
};
