#pragma once

#include "ObjectStrings.h"
#include "TMyComboBoxStrings.h"

// The catalogue's fill operations (lookup lists, pictogram numbers) write
// into a combo box's items through this.
class ComboObjectStrings : public ObjectStrings
{
public:
    explicit ComboObjectStrings(TMyComboBoxStrings &items)
        : m_items(items)
    { }
    void Clear() override { m_items.Clear(); }
    void AddObject(const QString &text, void *object) override { m_items.AddObject(text, object); }

private:
    TMyComboBoxStrings &m_items;
};
