// Pages of a catalogue overwritten on the disk: the integrity check tells
// each finding to the b-tree it concerns, and rebuilding a damaged index
// makes it again from the table's rows.
#include "EngineFixture.h"
#include "PageDamage.h"

#include "Sqlite.h"

#include <sqlite3.h>

using namespace enginetest;
using Concerns = engine::IntegrityFinding::Concerns;

namespace {

class DamagedIndexTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto titles = openTable("Titel");
        auto links = openTable("Links");
        engine::Transaction transaction(*titles->database());
        // Enough rows that every index's page holds 200 bytes of cells.
        for (int i = 0; i < 300; ++i) {
            appendTitle(*titles, QStringLiteral("Titel %1").arg(i), i % 7);
            appendLink(*links, i, 1, 1000 - i);
        }
        transaction.commit();
        // Deleted last rows: the auto counter stands above the highest row.
        titles->last();
        titles->remove();
    }

    QString catalogue() const { return engine::Database::catalogueFile(folder); }

    // The first column of a query's rows on the engine's connection.
    static QStringList rows(engine::Database &db, const QString &sql)
    {
        engine::sqlite::Statement query(db.connection(), sql);
        QStringList result;
        while (query.step()) {
            const std::string_view text = query.columnBytes(0);
            result << QString::fromUtf8(text.data(), qsizetype(text.size()));
        }
        return result;
    }
    // What must outlive a repair: the rows, the entries of each index read
    // through it alone, the stored definitions and the auto counter.
    static QStringList census(engine::Database &db)
    {
        return rows(db, "SELECT count(*) FROM Titel") + rows(db, "SELECT count(*) FROM Links")
            + rows(db, "SELECT count(*) FROM Titel INDEXED BY \"Titel.PX\" WHERE LfdNr IS NOT NULL")
            + rows(db, "SELECT count(*) FROM Titel INDEXED BY \"Titel.IdxText\" WHERE Text IS NOT NULL")
            + rows(db, "SELECT count(*) FROM Links INDEXED BY \"Links.PX\" WHERE AufnNr IS NOT NULL")
            + rows(db, "SELECT count(*) FROM Links INDEXED BY \"Links.IdxID\" WHERE ID IS NOT NULL")
            + rows(db, "SELECT name || ' ' || definition FROM tvx_tables ORDER BY name")
            + rows(db, "SELECT name || ' ' || seq FROM sqlite_sequence");
    }
};

} // namespace

// Each damaged b-tree is told as its own, with the index's name as the
// definition gives it ("" the primary one), and rebuilding that index gives
// it back whole from the table's rows, nothing else lost; a damaged table
// page stays the table's, no index built over it.
TEST_F(DamagedIndexTest, ADamagedIndexPageIsToldAsThatIndexAndRebuiltFromTheRows)
{
    const struct
    {
        const char *tree;
        const char *pageType;
        const char *table;
        Concerns concerns;
        const char *index;
    } cases[] = {
        { "Titel.PX", "leaf", "Titel", Concerns::Index, "" },
        { "Titel.IdxText", "leaf", "Titel", Concerns::Index, "IdxText" },
        // The page that leads to the others.
        { "Titel.IdxText", "internal", "Titel", Concerns::Index, "IdxText" },
        { "Links.PX", "leaf", "Links", Concerns::Index, "" },
        { "Links.IdxID", "leaf", "Links", Concerns::Index, "IdxID" },
        // Its rows then differ from every index's entries: the table's
        // damage too.
        { "Titel", "leaf", "Titel", Concerns::Table, "" },
    };
    const QByteArray healthy = testsupport::readBytes(catalogue());
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tree << " " << c.pageType);
        testsupport::writeBytes(catalogue(), healthy);
        const QStringList before = census(*engine::Database::open(folder));
        damageTreePage(catalogue(), c.tree, c.pageType);

        auto db = engine::Database::open(folder);
        const QList<engine::IntegrityFinding> findings = db->checkIntegrity(c.table);
        ASSERT_FALSE(findings.isEmpty());
        for (const engine::IntegrityFinding &finding : findings) {
            EXPECT_EQ(finding.concerns, c.concerns) << finding.text.toStdString();
            EXPECT_EQ(finding.index.toStdString(), c.index) << finding.text.toStdString();
        }
        EXPECT_TRUE(findings.first().page);
        const QString other = QString(c.table) == "Titel" ? "Links" : "Titel";
        EXPECT_TRUE(db->checkIntegrity(other).isEmpty()) << "the other table is whole";

        if (c.concerns == Concerns::Table) {
            try {
                db->rebuildIndex(c.table, QString());
                ADD_FAILURE() << "an index built over a damaged table";
            } catch (const EngineError &error) {
                EXPECT_EQ(error.code(), engine::ErrorCode::Damaged);
                EXPECT_EQ(error.message().toStdString(), "Die Tabelle \"Titel.DB\" ist beschädigt.");
            }
            EXPECT_TRUE(db->hasIndex(c.table, QString())) << "the old index stays";
            continue;
        }
        db->rebuildIndex(c.table, c.index);
        EXPECT_TRUE(db->checkIntegrity(c.table).isEmpty());
        EXPECT_EQ(rows(*db, "PRAGMA integrity_check"), QStringList { "ok" }) << "no page left behind";
        EXPECT_EQ(census(*db), before);
        // The table objects read through the new index.
        auto t = openTable(c.table, true, c.index);
        EXPECT_EQ(t->recordCount(), 299 + (QString(c.table) == "Links"));
    }
}

// An index in the file that the table's definition does not know is no
// damage of the table: its findings are its own.
TEST_F(DamagedIndexTest, AFindingOfAnIndexOutsideTheDefinitionIsThatIndexs)
{
    {
        auto db = engine::Database::open(folder);
        db->connection().exec("CREATE INDEX \"Titel.Fremd\" ON Titel (Klein)");
    }
    damageTreePage(catalogue(), "Titel.Fremd");
    const QList<engine::IntegrityFinding> findings = engine::Database::open(folder)->checkIntegrity("Titel");
    ASSERT_FALSE(findings.isEmpty());
    for (const engine::IntegrityFinding &finding : findings)
        EXPECT_EQ(finding.concerns, Concerns::OtherIndex) << finding.text.toStdString();
}

// Inside a transaction the file cannot be written again without the damaged
// tree: the rebuild fails, and the old index stays as it was.
TEST_F(DamagedIndexTest, ADamagedIndexIsNotReplacedInsideATransaction)
{
    damageTreePage(catalogue(), "Titel.IdxText");
    auto db = engine::Database::open(folder);
    engine::Transaction transaction(*db);
    EXPECT_THROW(db->rebuildIndex("Titel", "IdxText"), EngineError);
    EXPECT_TRUE(db->hasIndex("Titel", "IdxText"));
    EXPECT_EQ(db->transactionDepth(), 1);
}
