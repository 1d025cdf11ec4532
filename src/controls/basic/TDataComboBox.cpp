/*
 * Selects items by the object they carry, or by a number. With the handlers set, they translate
 * between object and number; without them the pointer itself holds the number, through IntToObject
 * and ObjectToInt.
 */
#include "TDataComboBox.h"

TDataComboBox::TDataComboBox(QWidget *parent)
    : TMyComboBox(parent)
{
    SetStyle(csOwnerDrawFixed);
}

void *TDataComboBox::GetSelectedData() const
{
    const int index = ItemIndex();
    return index >= 0 ? Items().GetObject(index) : NoneObject;
}

void TDataComboBox::SetSelectedData(void *data)
{
    int index = Items().IndexOfObject(data);
    if (index < 0 && NoneObject)
        index = Items().IndexOfObject(NoneObject);
    SetItemIndex(index);
    update();
}

int TDataComboBox::GetValue() const
{
    void *data = GetSelectedData();
    if (!OnGetValue)
        return ObjectToInt(data);
    // An item without an object counts as NoneObject; when that is null too, the handler is not
    // asked and the value is 0.
    if (!data)
        data = NoneObject;
    int value = 0;
    if (data)
        OnGetValue(const_cast<TDataComboBox *>(this), data, value);
    return value;
}

void TDataComboBox::SetValue(int value)
{
    if (!OnSetValue) {
        SetSelectedData(IntToObject(value));
        return;
    }
    const int count = Items().Count();
    for (int i = 0; i < count; ++i) {
        void *data = Items().GetObject(i);
        // Items without an object are passed over, so the handler never gets a null object.
        if (!data)
            continue;
        bool match = false;
        OnSetValue(this, data, value, match);
        if (match) {
            SetItemIndex(i);
            return;
        }
    }
}
