#pragma once

#include "CatalogueSchema.h"
#include "Database.h"
#include "MediumPlaceAccess.h"
#include "TMyTable.h"
#include "testsupport.h"

#include <QString>
#include <QVariantList>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

struct TStandortInfo;
struct TProjektInfo;

namespace places_test {

// A stand-in medium for the location and project lists, which only reach a
// medium through the access the media model installs.
struct FakeMedium
{
    TStandortInfo *standort = nullptr;
    TProjektInfo *projekt = nullptr;
    int nummer = 0;

    TMediumInfo *medium() { return reinterpret_cast<TMediumInfo *>(this); }
};

inline FakeMedium *fake(TMediumInfo *medium)
{
    return reinterpret_cast<FakeMedium *>(medium);
}

inline int nummerOf(const void *item)
{
    return static_cast<const FakeMedium *>(item)->nummer;
}

// A catalogue with the given tables in a temporary folder, and the fake
// media installed as the media model would install its own.
class PlacesFixture : public ::testing::Test
{
protected:
    void createTables(std::initializer_list<const char *> ownNames)
    {
        folder = temp.path() + QStringLiteral("/DB");
        database = engine::Database::open(folder, engine::Database::Mode::Create);
        for (const char *ownName : ownNames)
            database->createTable(CatalogueTable(CatalogueTableName(QString::fromLatin1(ownName))));
        SetTablesFolder(folder);
        previousAccess = CurrentMediumPlaceAccess();
        MediumPlaceAccess access;
        access.standortOf = [](TMediumInfo *m) -> TStandortInfo *& { return fake(m)->standort; };
        access.projektOf = [](TMediumInfo *m) -> TProjektInfo *& { return fake(m)->projekt; };
        access.compareNumbers
            = [](const void *a, const void *b, intptr_t) { return nummerOf(a) - nummerOf(b); };
        SetMediumPlaceAccess(access);
    }

    void TearDown() override
    {
        CloseAllTables();
        SetMediumPlaceAccess(previousAccess);
        database.reset();
    }

    // Appends a row with the values in field order (nullptr-free).
    void addRow(const char *ownName, const QVariantList &values)
    {
        TMyTable table;
        table.setDatabaseName(folder);
        table.setTableName(CatalogueTableName(QString::fromLatin1(ownName)));
        table.open();
        table.append();
        for (int i = 0; i < values.size(); ++i) {
            if (values[i].isValid())
                table.setValue(i, values[i]);
        }
        table.post();
    }

    // The rows of a table as texts "field=value|..." in key order.
    QStringList rows(const char *ownName)
    {
        TMyTable table;
        table.setDatabaseName(folder);
        table.setTableName(CatalogueTableName(QString::fromLatin1(ownName)));
        table.open();
        QStringList result;
        for (table.first(); !table.eof(); table.next()) {
            QStringList cells;
            for (int i = 0; i < table.fieldCount(); ++i)
                cells << table.asString(i);
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }

    testsupport::TempFolder temp;
    QString folder;
    std::shared_ptr<engine::Database> database;
    MediumPlaceAccess previousAccess;
};

} // namespace places_test
