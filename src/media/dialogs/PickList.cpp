/*
 * Serves the pick dialogs with a search threshold, a separate table object and list items that
 * carry pool numbers. A dialog opens its table first, because the table's record count feeds the
 * threshold, and then fills its list. Selections are read back as pool numbers rather than row
 * positions. Two functions move the default button as the search text and the focus change.
 */
#include "PickList.h"

#include "PoolTables.h"
#include "TImgButton.h"
#include "TMyListBox.h"
#include "TMyTable.h"

#include <QEvent>

// For a negative value the pool size decides: below 100 entries 0, below 1000 1, up to 9999 2,
// above that 3; so -1 with 2500 entries gives 2.
int PickThreshold(int given, int poolSize)
{
    if (given == 0)
        return 99;
    if (given > 0)
        return given;
    if (poolSize < 100)
        return 0;
    if (poolSize < 1000)
        return 1;
    if (poolSize > 9999)
        return 3;
    return 2;
}

std::unique_ptr<TMyTable> OpenPrivatePoolTable(const TMyTable *poolTable, const QString &indexName)
{
    // The name is passed on without its extension, so "X.DB" and "x.db" lose three characters.
    QString name = poolTable->tableName();
    if (name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    std::unique_ptr<TMyTable> table(OpenDBTable(name, indexName, false, false, true));
    table->open();
    return table;
}

int ListItemNumber(const TMyListBox *list, int index)
{
    // The item's object pointer holds the number itself and must not be dereferenced.
    return DataToPoolNumber(list->Items().GetObject(index));
}

QList<int> SelectedNumbers(const TMyListBox *list)
{
    QList<int> numbers;
    for (int i = 0; i < list->count(); ++i) {
        if (list->Selected(i))
            numbers.append(ListItemNumber(list, i));
    }
    return numbers;
}

int ListIndexOfNumber(const TMyListBox *list, int number)
{
    for (int i = 0; i < list->count(); ++i) {
        if (ListItemNumber(list, i) == number)
            return i;
    }
    return -1;
}

QString WithCapital(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

void DefaultsForSearchText(const TPickDefaults &buttons, const QString &text)
{
    const bool empty = text.trimmed().isEmpty();
    buttons.Hinzufuegen->setEnabled(!empty);
    buttons.Suchen->setDefault(empty);
    buttons.Hinzufuegen->setDefault(!empty);
}

void DefaultsForSearchFocus(const TPickDefaults &buttons, const QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        buttons.Uebernehmen->setDefault(false);
    } else if (event->type() == QEvent::FocusOut) {
        buttons.Suchen->setDefault(false);
        buttons.Hinzufuegen->setDefault(false);
        buttons.Uebernehmen->setDefault(true);
    }
}
