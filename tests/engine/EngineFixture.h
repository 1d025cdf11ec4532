/*
 * Gives engine tests a catalogue in a temporary folder with two empty tables, Titel and Links, and
 * helpers to open, fill and read them. SetUp creates the catalogue and sets folder, which
 * openTable then uses, so a derived fixture with its own SetUp must call EngineTest::SetUp first.
 * The append helpers and column address fields by position, so the order of fields in the two
 * definitions is part of what tests rely on.
 */
#pragma once

#include "Database.h"
#include "EngineError.h"
#include "Session.h"
#include "Table.h"
#include "TableDefinition.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace enginetest {

using engine::FieldType;

// A catalogue in a fresh folder with one recording-like table, "Titel",
// keyed by an auto number, with a case-insensitive index on its text.
inline engine::TableDef titlesDef()
{
    engine::TableDef def;
    def.name = QStringLiteral("Titel");
    // Text takes ten characters; tests use an eleven-character value to provoke a refusal.
    def.fields = { { QStringLiteral("LfdNr"), FieldType::Auto, 0 },
        { QStringLiteral("Text"), FieldType::Alpha, 10 }, { QStringLiteral("Klein"), FieldType::Short, 0 },
        { QStringLiteral("Gross"), FieldType::Long, 0 }, { QStringLiteral("Wert"), FieldType::Number, 0 },
        { QStringLiteral("Ja"), FieldType::Logical, 0 }, { QStringLiteral("Wann"), FieldType::Timestamp, 0 },
        { QStringLiteral("Notiz"), FieldType::Memo, 0 }, { QStringLiteral("Bild"), FieldType::Graphic, 0 } };
    // The index with the empty name is the primary one.
    def.indexes = { { QString(), { QStringLiteral("LfdNr") }, false, true, true },
        { QStringLiteral("IdxText"), { QStringLiteral("Text") }, true, false, false } };
    return def;
}

// A table with a two-field primary key and no auto field.
inline engine::TableDef linksDef()
{
    engine::TableDef def;
    def.name = QStringLiteral("Links");
    def.fields = { { QStringLiteral("AufnNr"), FieldType::Long, 0 },
        { QStringLiteral("Position"), FieldType::Short, 0 }, { QStringLiteral("ID"), FieldType::Long, 0 } };
    def.indexes
        = { { QString(), { QStringLiteral("AufnNr"), QStringLiteral("Position") }, false, true, true },
              { QStringLiteral("IdxID"), { QStringLiteral("ID") }, false, false, false } };
    return def;
}

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        auto db = engine::Database::open(folder, engine::Database::Mode::Create);
        db->createTable(titlesDef());
        db->createTable(linksDef());
    }

    std::unique_ptr<engine::Table> openTable(
        const QString &name, bool exclusive = true, const QString &index = QString())
    {
        // Each call makes a separate table object with its own cursor, owned by the caller;
        // everything is set before open.
        auto table = std::make_unique<engine::Table>();
        table->setDatabaseName(folder);
        table->setTableName(name);
        table->setExclusive(exclusive);
        table->setIndexName(index);
        table->open();
        return table;
    }

    static void appendTitle(engine::Table &t, const QString &text, int small = 0)
    {
        // Field 0, the auto number, is left unset for the engine to fill.
        t.append();
        t.setValue(1, text);
        t.setValue(2, small);
        t.post();
    }

    static void appendLink(engine::Table &t, int recording, int position, int id)
    {
        // Recording and position form the primary key, so a pair can be used once.
        t.append();
        t.setValue(0, recording);
        t.setValue(1, position);
        t.setValue(2, id);
        t.post();
    }

    // The values of one field over the whole cursor, in cursor order.
    static QStringList column(engine::Table &t, int field)
    {
        // Moves the caller's cursor and leaves it at the end.
        QStringList values;
        for (t.first(); !t.eof(); t.next())
            values << t.asString(field);
        return values;
    }

    // Base members outlive those of a derived fixture, so a table held there is destroyed before
    // temp.
    testsupport::TempFolder temp;
    QString folder;
};

} // namespace enginetest
