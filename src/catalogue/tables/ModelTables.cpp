/*
 * Looks a table up among the registered ones and opens it only when the lookup fails, so that
 * repeated requests share one cursor.
 */
#include "ModelTables.h"

#include "TMyTable.h"

namespace {

QString BareName(QString name)
{
    if (name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

QStringView BareView(QStringView name)
{
    if (name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

} // namespace

// Every save asks for its tables: compared in place, without copies.
TMyTable *RegisteredTable(const QString &tableName)
{
    const QStringView wanted = BareView(tableName);
    const QString folder = TablesFolder();
    return FindActiveTable([&](const TMyTable &table) {
        const QString name = table.tableName();
        // A view into name, which must therefore live until the comparison ends.
        const QStringView bare = BareView(name);
        // Folding case keeps the length: most names differ in it already.
        return bare.size() == wanted.size() && bare.compare(wanted, Qt::CaseInsensitive) == 0
            && table.databaseName() == folder;
    });
}

TMyTable *ModelTable(const QString &tableName)
{
    if (TMyTable *table = RegisteredTable(tableName))
        return table;
    // The ending is cut because opening adds its own: "X.DB" would become "X.DB.DB".
    return OpenTable(BareName(tableName));
}

TMyTable *ModelTableByKey(const QString &tableName)
{
    TMyTable *table = ModelTable(tableName);
    // Acts on the shared cursor, so whoever else holds this table loses its range and index too.
    table->cancelRange();
    table->setIndexName(QString());
    return table;
}

TMyTable *SharedModelTable(const QString &tableName)
{
    // A table already registered comes back in the mode it was opened with, shared or not.
    if (TMyTable *table = RegisteredTable(tableName))
        return table;
    return OpenDBTable(BareName(tableName), QString(), true, false, false);
}
