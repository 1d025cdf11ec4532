#pragma once

#include "ItemStrings.h"

class QComboBox;

// The item list of the program's combo boxes. An item's object is returned
// as stored, so an item may carry -1 or any other number; only an index
// outside the items is an error.
class TMyComboBoxStrings : public ItemStrings
{
public:
    explicit TMyComboBoxStrings(QComboBox *comboBox);

    int Count() const override;
    // An index outside the items gives the empty text.
    QString Get(int index) const override;
    // Raises EListError for an index outside the items.
    void *GetObject(int index) const override;
    // Keeps the box's selection as it was.
    void Put(int index, const QString &text) override;
    void PutObject(int index, void *object) override;
    // Index -1 appends. Raises EOutOfResources ("Zeile kann nicht eingefügt
    // werden") when the box refuses the item (it is full, or the index lies
    // beyond the end).
    void InsertObject(int index, const QString &text, void *object) override;
    void Delete(int index) override;
    void Clear() override;

private:
    QComboBox *FComboBox;
};
