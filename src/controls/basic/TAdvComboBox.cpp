/*
 * Switches a drop-down list into an edit field and back. BeginNew and BeginRename both go through
 * beginEdit, which notes the mode and the selected index; EndEdit and CancelEdit read these and
 * leave through endEditing. A refused text keeps the field open, so EndEdit may be called again.
 */
#include "TAdvComboBox.h"

#include <QLineEdit>

TAdvComboBox::TAdvComboBox(QWidget *parent)
    : QComboBox(parent)
    , FItems(this)
{
    setEditable(false);
}

void TAdvComboBox::SetItemIndex(int value)
{
    // An index out of range clears the selection: with 3 items, 3 becomes -1.
    if (value < -1 || value >= count())
        value = -1;
    setCurrentIndex(value);
}

QString TAdvComboBox::Text() const
{
    if (FEditing && lineEdit())
        return lineEdit()->text();
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void TAdvComboBox::BeginNew(const QString &text)
{
    beginEdit(true, text);
}

void TAdvComboBox::BeginRename()
{
    if (currentIndex() < 0)
        return;
    beginEdit(false, itemText(currentIndex()));
}

void TAdvComboBox::beginEdit(bool newEntry, const QString &text)
{
    FEditing = true;
    FNewEntry = newEntry;
    // Noted before the box changes: a rename writes to this entry, and a cancel selects it again.
    FEditIndex = currentIndex();
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The edit field must not pick an item while the user types a name.
    setCompleter(nullptr);
    lineEdit()->setText(text);
    lineEdit()->selectAll();
}

bool TAdvComboBox::EndEdit()
{
    if (!FEditing)
        return true;
    const QString text = lineEdit()->text();
    if (text.isEmpty()) {
        if (OnEmpty)
            OnEmpty(this);
        setFocus();
        return false;
    }
    const int found = FItems.IndexOf(text);
    // A rename that finds the text at its own index is no duplicate, so an unchanged name is
    // accepted; a new entry may match no item at all.
    if (found >= 0 && (FNewEntry || found != FEditIndex)) {
        if (OnDoubleItems)
            OnDoubleItems(this);
        setFocus();
        return false;
    }
    if (FNewEntry)
        FItems.Add(text);
    else
        FItems.Put(FEditIndex, text);
    endEditing();
    setCurrentIndex(FItems.IndexOf(text));
    return true;
}

void TAdvComboBox::CancelEdit()
{
    if (!FEditing)
        return;
    if (FNewEntry)
        lineEdit()->clear();
    endEditing();
    setCurrentIndex(FEditIndex);
}

void TAdvComboBox::endEditing()
{
    setEditable(false);
    FEditing = false;
}
