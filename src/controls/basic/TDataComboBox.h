#pragma once

#include "EventGuard.h"
#include "TMyComboBox.h"

#include <functional>

// Reads the value that an item's data object stands for.
using TDCBGetValue = std::function<void(QWidget *control, void *data, int &value)>;
// Tells whether an item's data object stands for a value.
using TDCBSetValue = std::function<void(QWidget *control, void *data, int value, bool &match)>;

// A combo box whose items carry data objects (lookup entries, categories,
// locations, small numbers): the selection is read and set by its object,
// and through OnGetValue and OnSetValue by the value an object stands for.
// NoneObject stands for "no selection"; the items never own their objects.
class TDataComboBox : public TMyComboBox
{
    Q_OBJECT

public:
    explicit TDataComboBox(QWidget *parent = nullptr);

    void *NoneObject = nullptr;
    TDCBGetValue OnGetValue;
    TDCBSetValue OnSetValue;

    // The selected item's object; NoneObject when no item is selected.
    void *GetSelectedData() const;
    // Selects the first item carrying the object; failing that the item of
    // NoneObject when it is set; failing that none.
    void SetSelectedData(void *data);

    int GetValue() const;
    // Without OnSetValue, the value is taken as the object to select. With
    // it, the first item whose object matches is selected; when none
    // matches the selection stays as it was.
    void SetValue(int value);
};
