#include "PickList.h"

#include "PoolTables.h"
#include "TMyListBox.h"
#include "TMyTable.h"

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
    QString name = poolTable->tableName();
    if (name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    std::unique_ptr<TMyTable> table(OpenDBTable(name, indexName, false, false, true));
    table->open();
    return table;
}

int ListItemNumber(const TMyListBox *list, int index)
{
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
