/*
 * Presents a combo box's rows as an indexed list of texts and objects, storing nothing itself: the
 * box holds the data and these methods read and change it. InsertObject, Put and Delete also look
 * after the box's current index, which Qt may move when rows come or go.
 */
#include "TMyComboBoxStrings.h"

#include "EListError.h"
#include "EOutOfResources.h"

#include <QComboBox>

TMyComboBoxStrings::TMyComboBoxStrings(QComboBox *comboBox)
    : FComboBox(comboBox)
{ }

int TMyComboBoxStrings::Count() const
{
    return FComboBox->count();
}

QString TMyComboBoxStrings::Get(int index) const
{
    return FComboBox->itemText(index);
}

void *TMyComboBoxStrings::GetObject(int index) const
{
    if (index < 0 || index >= Count())
        throw ListIndexError(index);
    return ItemObjectOf(FComboBox->itemData(index, ItemObjectRole));
}

void TMyComboBoxStrings::Put(int index, const QString &text)
{
    if (index < 0 || index >= Count())
        throw ListIndexError(index);
    const int selected = FComboBox->currentIndex();
    FComboBox->setItemText(index, text);
    FComboBox->setCurrentIndex(selected);
}

void TMyComboBoxStrings::PutObject(int index, void *object)
{
    if (index < 0 || index >= Count())
        throw ListIndexError(index);
    FComboBox->setItemData(index, ItemObjectData(object), ItemObjectRole);
}

void TMyComboBoxStrings::InsertObject(int index, const QString &text, void *object)
{
    // With 3 items, -1 becomes 3 and appends, while 4 is refused; a box already at maxCount()
    // refuses even a valid index.
    const int count = Count();
    if (index == -1)
        index = count;
    if (index < 0 || index > count || count >= FComboBox->maxCount())
        throw EOutOfResources(QStringLiteral("Zeile kann nicht eingefügt werden"));
    // Only the step from no selection to one is undone. With row 1 chosen, an insert at 0 leaves
    // Qt's shift to row 2 alone, as it is still the same item.
    const int selected = FComboBox->currentIndex();
    FComboBox->insertItem(index, text, ItemObjectData(object));
    // Qt chooses the first item of a list that was empty; the forms expect
    // a new item never to become chosen by itself.
    if (selected < 0 && FComboBox->currentIndex() >= 0) {
        const QSignalBlocker blocker(FComboBox);
        FComboBox->setCurrentIndex(-1);
    }
}

void TMyComboBoxStrings::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw ListIndexError(index);
    // Asked before the removal, since afterwards currentIndex() may already name another row.
    const bool wasSelected = index == FComboBox->currentIndex();
    FComboBox->removeItem(index);
    // Qt would choose a neighbour; no other item is chosen by itself.
    if (wasSelected)
        FComboBox->setCurrentIndex(-1);
}

void TMyComboBoxStrings::Clear()
{
    FComboBox->clear();
}
