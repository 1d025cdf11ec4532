#include "ModelTables.h"

#include "TMyTable.h"

namespace {

QString BareName(QString name)
{
    if (name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

} // namespace

TMyTable *RegisteredTable(const QString &tableName)
{
    const QString wanted = BareName(tableName);
    QList<TMyTable *> tables;
    GetActiveTables(tables);
    for (TMyTable *table : tables) {
        if (BareName(table->tableName()).compare(wanted, Qt::CaseInsensitive) == 0
            && table->databaseName() == TablesFolder())
            return table;
    }
    return nullptr;
}

TMyTable *ModelTable(const QString &tableName)
{
    if (TMyTable *table = RegisteredTable(tableName))
        return table;
    return OpenTable(BareName(tableName));
}

TMyTable *ModelTableByKey(const QString &tableName)
{
    TMyTable *table = ModelTable(tableName);
    table->cancelRange();
    table->setIndexName(QString());
    return table;
}

TMyTable *SharedModelTable(const QString &tableName)
{
    if (TMyTable *table = RegisteredTable(tableName))
        return table;
    return OpenDBTable(BareName(tableName), QString(), true, false, false);
}
