#pragma once

// A fresh catalogue for the tests of the media model, the lending data and
// the print queues: every table of a new database, the lookup caches,
// locations and projects opened, default settings and a settings file of
// its own.

#include "CatalogueSchema.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "LendingData.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "MediumDeletion.h"
#include "Sqlite.h"
#include "TLayoutInfo.h"
#include "TLookupClass.h"
#include "TMyTable.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

class MediaTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = engine::Database::open(folder.path(), engine::Database::Mode::Create);
        engine::Transaction transaction(*db);
        for (const engine::TableDef &table : CatalogueTables())
            db->createTable(table);
        transaction.commit();
        SetTablesFolder(folder.path());
        DatabaseSettings = TDatabaseSettings {};
        DatabaseSettings.UpdateDerived();
        DatabaseIni = std::make_unique<TMyMemIniFile>(folder.file(QStringLiteral("Test.tx2db")));
    }

    void TearDown() override
    {
        FreeCatalogue();
        CloseAllTables();
        DatabaseIni.reset();
        db.reset();
    }

    // Caches, locations and projects, as opening a database makes them.
    void OpenModel()
    {
        CreateLookupCaches();
        OpenStandorte();
        OpenProjekte();
    }

    // Numbers unique over prefixes or not (with prefixes on).
    static void UsePrefixes(bool on, bool unique)
    {
        DatabaseSettings.Prefix = on;
        DatabaseSettings.PrefixNotUnique = unique;
        DatabaseSettings.UpdateDerived();
    }

    // A table of its own, beside the model's cursors.
    std::unique_ptr<TMyTable> RawTable(const QString &name)
    {
        std::unique_ptr<TMyTable> table(OpenDBTable(name, QString(), false, false, true));
        table->open();
        return table;
    }

    int AppendRow(const QString &tableName, std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        auto table = RawTable(tableName);
        table->append();
        for (const auto &[field, value] : values)
            table->setValue(table->FieldIndex(QString::fromLatin1(field), true), value);
        table->post();
        return int(table->asInteger(0));
    }

    std::int64_t RowCount(const QString &tableName) { return RawTable(tableName)->recordCount(); }

    // A stored medium, entered into the lists.
    TMediumInfo *AddMedium(const QString &prefix, int number, int kind = MediumKindCassette)
    {
        TMediumInfo *medium = NewMediumInfo(kind);
        medium->Praefix = prefix;
        medium->Nummer = number;
        InsertMedium(medium);
        return medium;
    }

    // Makes every later write of the kind ("INSERT", "UPDATE", "DELETE") on
    // the table fail inside the engine, as a full disk or a broken file
    // would.
    void FailOn(const QString &tableName, const char *operation)
    {
        db->connection().exec(QStringLiteral("CREATE TRIGGER \"fail_%1_%2\" BEFORE %2 ON \"%1\" BEGIN SELECT "
                                             "RAISE(ABORT, 'injected failure'); END")
                                  .arg(tableName, QLatin1String(operation)));
    }

    testsupport::TempFolder folder;
    std::shared_ptr<engine::Database> db;
};
