#pragma once

#include "ControlEvents.h"
#include "TMyComboBoxStrings.h"

#include <QComboBox>

// A drop-down list in which the user adds an entry or renames one in place:
// BeginNew or BeginRename turn the box into an edit field, EndEdit takes
// the text when it is valid (not empty, no other entry of that name) and
// CancelEdit goes back to the list as it was.
class TAdvComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TAdvComboBox(QWidget *parent = nullptr);

    TMyComboBoxStrings &Items() { return FItems; }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int value);
    // The edit text while editing, else the selected item's text.
    QString Text() const;

    bool Editing() const { return FEditing; }
    bool NewEntry() const { return FNewEntry; }

    void BeginNew(const QString &text);
    // Does nothing when no entry is selected: there is nothing to rename.
    void BeginRename();
    // True when editing has ended (or was not on); false when the text was
    // refused, with OnEmpty or OnDoubleItems told and editing still on.
    bool EndEdit();
    void CancelEdit();

    // The edit text was empty when editing was to end.
    TNotifyEvent OnEmpty;
    // The edit text names another entry.
    TNotifyEvent OnDoubleItems;

private:
    void beginEdit(bool newEntry, const QString &text);
    void endEditing();

    TMyComboBoxStrings FItems;
    bool FEditing = false;
    bool FNewEntry = false;
    int FEditIndex = -1;
};
