// The schema as the engine stores it: every table created from the one
// definition reads back the same after the catalogue is reopened.
#include "CatalogueSchema.h"
#include "Database.h"
#include "TMyTable.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// Compares the stored definition with the one in code, so a type, size or index flag that the
// engine did not keep shows up as a difference. Database and transaction live in an inner block,
// and the second open has to take the schema from disk.
TEST(CatalogueSchemaInEngine, EveryTableReopensWithItsFieldsTypesSizesAndIndexes)
{
    testsupport::TempFolder temp;
    const QString folder = temp.path() + QStringLiteral("/DB");
    {
        auto db = engine::Database::open(folder, engine::Database::Mode::Create);
        engine::Transaction transaction(*db);
        for (const engine::TableDef &def : CatalogueTables())
            db->createTable(def);
        transaction.commit();
    }
    auto db = engine::Database::open(folder);
    // Equal counts rule out additional tables, while the loop below finds each expected one by
    // name.
    EXPECT_EQ(db->tableNames().size(), CatalogueTables().size());
    for (const engine::TableDef &def : CatalogueTables()) {
        SCOPED_TRACE(def.name.toStdString());
        const engine::TableDef *stored = db->tableDef(def.name);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(*stored, def);
        for (const engine::IndexDef &index : def.indexes)
            EXPECT_TRUE(db->hasIndex(def.name, index.name)) << index.name.toStdString();
    }
}

TEST(CatalogueSchemaInEngine, LinkRowsAreFoundFromThePoolSide)
{
    testsupport::TempFolder temp;
    const QString folder = temp.path() + QStringLiteral("/DB");
    {
        auto db = engine::Database::open(folder, engine::Database::Mode::Create);
        db->createTable(PersLinkTableDef(3));
        db->createTable(StwLinkTableDef(12));
    }
    TMyTable *persons = OpenTableAt(folder, PersLinkTableName(3), QString(), false, false, false);
    const int aufnNr = persons->FieldIndex("AufnNr", true);
    const int fkt = persons->FieldIndex("Fkt", true);
    const int position = persons->FieldIndex("Position", true);
    const int id = persons->FieldIndex("ID", true);
    // Two recordings refer to the same person, 40, in the same function, 2. They differ only in
    // AufnNr, the value that the lookup has to return.
    for (int recording : { 5, 7 }) {
        persons->append();
        persons->setValue(aufnNr, recording);
        persons->setValue(fkt, 2);
        persons->setValue(position, 1);
        persons->setValue(id, 40);
        persons->post();
    }
    persons->setIndexName("IdxIDFkt");
    // Both ends of the range are equal, which limits the walk to rows with ID 40 and Fkt 2.
    persons->setRange({ 40, 2 }, { 40, 2 });
    QList<qint64> recordings;
    for (persons->first(); !persons->eof(); persons->next())
        recordings << persons->asInteger(aufnNr);
    EXPECT_EQ(recordings, QList<qint64>({ 5, 7 }));

    TMyTable *keywords = OpenTableAt(folder, StwLinkTableName(12), "IdxIDPos", false, false, false);
    keywords->append();
    keywords->setValue(keywords->FieldIndex("AufnNr", true), 9);
    keywords->setValue(keywords->FieldIndex("ID", true), 3);
    keywords->post();
    // The search gives only the ID, and the row is then read back through the cursor that findKey
    // has placed.
    EXPECT_TRUE(keywords->findKey({ 3 }));
    EXPECT_EQ(keywords->asInteger(keywords->FieldIndex("AufnNr", true)), 9);
    // The tables are closed before temp goes out of scope, because their files lie in that folder.
    CloseAllTables();
}

} // namespace
