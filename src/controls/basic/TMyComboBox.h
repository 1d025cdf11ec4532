#pragma once

#include "ControlEvents.h"
#include "TMyComboBoxStrings.h"

#include <QComboBox>

class QPainter;

// The styles of a combo box: with an edit field (csDropDown, csSimple) or a
// pure list (the others); the owner-drawn styles draw through OnDrawItem.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// The program's combo box: items that carry any 32-bit value as their
// object, a drop-down list that may be wider than the box, and a Text that
// names the selected item (or, with no selection, the edit text).
class TMyComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TMyComboBox(QWidget *parent = nullptr);

    TMyComboBoxStrings &Items() { return FItems; }
    const TMyComboBoxStrings &Items() const { return FItems; }

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int value);

    // The selected item's text; with no selection the edit text of the
    // styles with an edit field, else empty.
    QString Text() const;
    // Selects the item of that text (compared without case); for the list
    // styles a text that is no item leaves no selection, the styles with an
    // edit field then show the text in the edit field.
    void SetText(const QString &value);

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    bool HasEditField() const { return FStyle == csDropDown || FStyle == csSimple; }

    // Width of the dropped list; 0 or less: as wide as the box.
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int value) { FDropDownWidth = value; }

    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);

    // Valid only while an item is drawn.
    QPainter *Canvas() const { return FCanvas; }

    // The user changed the text or chose an item.
    TNotifyEvent OnChange;
    // The user chose an item from the list.
    TNotifyEvent OnSelect;
    TDrawItemEvent OnDrawItem;

    void showPopup() override;

    // Draws one item (index -1: the empty edit field) as the box would.
    void DrawItem(QPainter &painter, int index, const QRect &rect, TOwnerDrawState state);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void connectEditField();
    void DefaultDrawItem(QPainter &painter, int index, const QRect &rect, TOwnerDrawState state);

    TMyComboBoxStrings FItems;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownWidth = 0;
    int FItemHeight = 16;
    QPainter *FCanvas = nullptr;
};
