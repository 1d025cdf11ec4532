// The index check and repair over a real catalogue whose indexes were
// dropped or damaged behind the engine's back.
#include "TFrmDBIdxCheck.h"

#include "Collation.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "ExchangeMaintenance.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "Session.h"
#include "ShellCommands.h"
#include "TImgButton.h"
#include "TablePassword.h"

#include "FocusShown.h"
#include "PageDamage.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextEdit>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

void sqliteRun(const QString &catalogue, const QString &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(catalogue).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives each test a sample catalogue in a temporary folder and makes it the current database.
// Folder and catalogue are plain members, so a test can point them at another catalogue and go on
// using the helpers. The temporary folder is a member too and outlives TearDown, which closes the
// database files first.
class IndexCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBasics(QStringList());
        // The slash belongs to the value: paths are made by appending "DB" or "DB/Katalog.DB"
        // directly.
        folder = temp.file("Filme") + "/";
        MakeSampleCatalogue(folder, "Filme", 5, 3);
        SetCurrentDatabase(folder, "Filme");
        catalogue = folder + "DB/Katalog.DB";
        engine::Session::instance().addPassword(CatalogueTablePassword());
        // The counts are read through a free function and do not belong to a window, so they start
        // afresh here. Otherwise the expectation of zero errors found could meet the count of an
        // earlier test.
        ResetIndexCheckCounts();
    }
    void TearDown() override
    {
        // The runners the tests install capture local variables by reference. An empty one
        // replaces them here, before a later test could call into variables that are gone.
        TFrmDBIdxCheck::SetModalRunner({});
        CloseDatabaseFiles();
        engine::Session::instance().removeAllPasswords();
        SetCurrentDatabase(QString(), QString());
        ClearShellCommands();
    }
    std::shared_ptr<engine::Database> database() { return engine::Database::open(folder + "DB"); }
    QStringList tables() { return database()->tableNames(); }
    // Counts whole lines equal to the text, not lines containing it.
    static int count(const QStringList &lines, const QString &line) { return int(lines.count(line)); }

    testsupport::TempFolder temp;
    QString folder;
    QString catalogue;
};

} // namespace

TEST_F(IndexCheckTest, TheExpectedListTakesTheGroupTablesThatExist)
{
    // Only two names go in, yet the list begins with TVX2-Artikel: the fixed tables are expected
    // whether or not they are named. This list therefore serves below as the part that does not
    // depend on the groups.
    const QList<TExpectedIndex> none = ExpectedIndexes({ "TVX2-Medien", "TVX2-Musik" });
    // TVX2-Stw_Infos carries the prefix of the group tables but is one of the fixed ones, hence
    // the exception.
    for (const TExpectedIndex &e : none)
        EXPECT_FALSE(e.Table.startsWith("TVX2-Stw_") && e.Table != "TVX2-Stw_Infos") << e.Table.toStdString();
    EXPECT_EQ(none.first(), (TExpectedIndex { "TVX2-Artikel", "Primary", "LfdNr" }));
    EXPECT_TRUE(none.contains(TExpectedIndex { "TVX2-Musik", "IdxAufnTime", "AufnNr;TimeCode" }));

    const QList<TExpectedIndex> with
        = ExpectedIndexes({ "TVX2-Stw_P3", "tvx2-stw_l3", "TVX2-Pers_L1", "TVX2-Pers_P1" });
    // The entries for the groups follow the fixed ones, so cutting off as many as the first list
    // holds leaves the four tables with two indexes each. The names were passed unsorted and in
    // mixed case. They come back spelled as given, and tvx2-stw_l3 stands before TVX2-Stw_P3,
    // where an order by character code would put the small letters last.
    const QList<TExpectedIndex> groups = with.mid(none.size());
    EXPECT_EQ(groups,
        (QList<TExpectedIndex> { { "TVX2-Pers_L1", "Primary", "AufnNr;Szene;Fkt;Position" },
            { "TVX2-Pers_L1", "IdxIDFkt", "ID;Fkt" }, { "TVX2-Pers_P1", "Primary", "LfdNr" },
            { "TVX2-Pers_P1", "IdxName", "Nachname;Vorname" },
            { "tvx2-stw_l3", "Primary", "AufnNr;Szene;Position" },
            { "tvx2-stw_l3", "IdxIDPos", "ID;Position" }, { "TVX2-Stw_P3", "Primary", "LfdNr" },
            { "TVX2-Stw_P3", "IdxText", "Text" } }));
}

TEST_F(IndexCheckTest, AHealthyDatabaseIsOKIndexByIndex)
{
    TFrmDBIdxCheck window;
    window.CheckAll();
    const QStringList lines = window.LogLines();
    // The expectation is built from the tables in the file, so the number of OK lines has to match
    // whatever group tables the sample has. A line too few means an index was passed over, one too
    // many that it was told twice.
    const QList<TExpectedIndex> expected = ExpectedIndexes(tables());
    int ok = 0;
    for (const QString &line : lines)
        ok += line.endsWith("ist vermutlich OK!");
    EXPECT_EQ(ok, expected.size());
    EXPECT_EQ(count(lines, "Tabelle \"TVX2-Szenen\", Index \"IdxAufnTime\" ist vermutlich OK!"), 1);
    EXPECT_EQ(lines.mid(lines.size() - 2),
        (QStringList { "Es wurden keine Fehler entdeckt.", "Überprüfung beendet!" }));
    // Ran tells a check that found nothing from one that did not take place; Found is 0 in both.
    EXPECT_TRUE(IndexCheckCounts().Ran);
    EXPECT_EQ(IndexCheckCounts().Found, 0);
    const QString html = window.Protokoll->toHtml();
    EXPECT_TRUE(html.contains("color:#008000")) << "the OK lines are green";
    EXPECT_TRUE(html.contains("color:#0000ff")) << "the last line is blue";
    EXPECT_TRUE(html.contains("font-style:italic"));
}

TEST_F(IndexCheckTest, DroppedIndexesAreReportedAndEachIsBuiltAgain)
{
    // In the file an index is called table, dot, index name, and the primary index has PX for its
    // name. The engine is asked for the primary index with an empty name, while the log calls it
    // "Primary".
    sqliteRun(catalogue, "DROP INDEX \"TVX2-Medien.PX\"; DROP INDEX \"TVX2-Szenen.IdxAufnTime\"");
    ASSERT_FALSE(database()->hasIndex("TVX2-Medien", QString()));
    bool result = false;
    QStringList lines;
    // The runner takes the place of the modal loop: it presses the button and copies the log while
    // it has the window at hand. It returns mrCancel, and RunIndexCheck still gives true, so the
    // result comes from the check and not from how the window was closed.
    TFrmDBIdxCheck::SetModalRunner([&](TFrmDBIdxCheck &window) {
        window.BtnExecute->click();
        EXPECT_TRUE(window.BtnClose->isEnabled());
        lines = window.LogLines();
        return int(mrCancel);
    });
    result = RunIndexCheck(nullptr);
    EXPECT_TRUE(result);
    EXPECT_EQ(lines[1], "Datenbank-Name: Filme");
    EXPECT_EQ(lines[2], "Datenbank-Verzeichnis: " + folder + "DB");
    const qsizetype missing = lines.indexOf("Tabelle \"TVX2-Medien\", PrimaryIndex fehlt!");
    ASSERT_GE(missing, 0);
    // The OK line stands before the success message: the rebuilt index is checked again before it
    // is called restored.
    EXPECT_EQ(lines.mid(missing + 1, 4),
        (QStringList { "---", "Tabelle \"TVX2-Medien\", Index \"Primary\" ist vermutlich OK!",
            "Index \"Primary\" wiederhergestellt!", "===================" }));
    // A missing secondary index is told as damaged with a reason, whereas a missing primary index
    // has a message of its own without the word "beschädigt".
    const qsizetype damaged = lines.indexOf("Tabelle \"TVX2-Szenen\", Index \"IdxAufnTime\" ist beschädigt!");
    ASSERT_GE(damaged, 0);
    EXPECT_TRUE(lines[damaged + 1].startsWith("Grund: Index \"IdxAufnTime\""))
        << lines[damaged + 1].toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 3),
        (QStringList { "Es wurden 2 Fehler entdeckt!", "Davon wurden 2 Fehler automatisch korrigiert!",
            "Überprüfung beendet!" }));
    EXPECT_TRUE(database()->hasIndex("TVX2-Medien", QString()));
    EXPECT_TRUE(database()->hasIndex("TVX2-Szenen", "IdxAufnTime"));
    // The database opens again.
    EXPECT_EQ(engine::Database::open(folder + "DB")->hasTable("TVX2-Medien"), true);
}

TEST_F(IndexCheckTest, ADamagedIndexIsFoundByTheIntegrityCheckAndRebuilt)
{
    // Changes the stored definition and leaves the index's pages alone. The entries are still
    // ordered by LfdNr while the definition now speaks of Standort, so SQLite's integrity check
    // finds entries that do not fit the rows.
    sqliteRun(catalogue,
        "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE INDEX \"TVX2-Medien.PX\" ON "
        "\"TVX2-Medien\" (\"Standort\")' WHERE name = 'TVX2-Medien.PX'");
    TFrmDBIdxCheck window;
    ASSERT_FALSE(window.CheckIndex("TVX2-Medien", "Primary"));
    const QStringList lines = window.LogLines();
    // A failed check ends with three lines: the damaged index, the reason and "---". Counted from
    // the end, they stand at size - 3, size - 2 and size - 1.
    EXPECT_EQ(lines[lines.size() - 3], "Tabelle \"TVX2-Medien\", Index \"Primary\" ist beschädigt!");
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("Grund: Der Index stimmt nicht mit der Tabelle überein"))
        << lines[lines.size() - 2].toStdString();
    // The field comes from the caller, as in the list of expected indexes. The definition in the
    // file names Standort at this point and could not supply it.
    EXPECT_TRUE(window.RepairIndex("TVX2-Medien", "Primary", "LfdNr"));
    EXPECT_EQ(window.LogLines().mid(window.LogLines().size() - 2),
        (QStringList { "Index \"Primary\" wiederhergestellt!", "===================" }));
    EXPECT_TRUE(window.CheckIndex("TVX2-Medien", "Primary"));
}

// Whatever SQLite's integrity check says in English stays out of the log:
// the reason is the German sentence, for an index that lost one row's
// entry and for one built over the wrong field alike.
TEST_F(IndexCheckTest, TheReasonForADamagedIndexIsGivenInGermanOnly)
{
    const QString full = "CREATE UNIQUE INDEX \"TVX2-Medien.PX\" ON \"TVX2-Medien\" (\"LfdNr\")";
    const struct
    {
        const char *damage;
        QStringList statements;
    } cases[] = {
        { "the entry of row 4 lost",
            { "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = '" + full
                    + " WHERE \"LfdNr\" <> 4' WHERE name = 'TVX2-Medien.PX'",
                "REINDEX \"TVX2-Medien.PX\"",
                "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = '" + full
                    + "' WHERE name = 'TVX2-Medien.PX'" } },
        { "built over another field",
            { "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE INDEX \"TVX2-Medien.PX\" ON "
              "\"TVX2-Medien\" (\"Standort\")' WHERE name = 'TVX2-Medien.PX'" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.damage);
        for (const QString &statement : c.statements)
            sqliteRun(catalogue, statement);
        TFrmDBIdxCheck window;
        ASSERT_FALSE(window.CheckIndex("TVX2-Medien", "Primary"));
        const QStringList lines = window.LogLines();
        EXPECT_EQ(lines.mid(lines.size() - 3),
            (QStringList { "Tabelle \"TVX2-Medien\", Index \"Primary\" ist beschädigt!",
                "Grund: Der Index stimmt nicht mit der Tabelle überein.", "---" }));
        // Looks through the whole log, not just the reason. The words are pieces of SQLite's own
        // messages, such as "row 4 missing from index", and the last is the index's name in the
        // file, which the log gives as table and "Primary" instead.
        for (const QString &line : lines) {
            for (const char *english : { "row ", "missing", "wrong", "entries", "TVX2-Medien.PX" })
                EXPECT_FALSE(line.contains(QLatin1String(english))) << line.toStdString();
        }
        // Both cases work on the same catalogue, so this repair also gives the second case a sound
        // index to start from.
        EXPECT_TRUE(window.RepairIndex("TVX2-Medien", "Primary", "LfdNr"));
    }
}

TEST_F(IndexCheckTest, AFailingRepairIsReportedAndLeavesTheOtherIndexesAlone)
{
    // Two links with one key: the unique primary index cannot come back.
    sqliteRun(catalogue,
        "DROP INDEX \"TVX2-Pers_L0001.PX\"; INSERT INTO \"TVX2-Pers_L0001\" (\"AufnNr\", \"Szene\", \"Fkt\", "
        "\"Position\", \"ID\") VALUES (900, 0, 1, 1, 5), (900, 0, 1, 1, 6)");
    bool result = true;
    QStringList lines;
    TFrmDBIdxCheck::SetModalRunner([&](TFrmDBIdxCheck &window) {
        window.BtnExecute->click();
        lines = window.LogLines();
        return int(mrCancel);
    });
    result = RunIndexCheck(nullptr);
    EXPECT_FALSE(result);
    // The inserted rows agree in all four key fields (900, 0, 1, 1) and differ only in ID, 5 and
    // 6. A unique index over the key cannot take both.
    EXPECT_EQ(count(lines, "Index \"Primary\" konnte NICHT wiederhergestellt werden!"), 1);
    EXPECT_FALSE(lines.filter("Doppelter").isEmpty()) << "the reason is logged";
    // Without its primary index the table's other index cannot open either.
    EXPECT_EQ(count(lines, "Index \"IdxIDFkt\" konnte NICHT wiederhergestellt werden!"), 1);
    // Two errors from one dropped index: the missing primary index, and IdxIDFkt, which cannot be
    // opened without it. Neither is repaired, so the second number is 0.
    EXPECT_EQ(lines.mid(lines.size() - 3),
        (QStringList { "Es wurden 2 Fehler entdeckt!", "Davon wurden 0 Fehler automatisch korrigiert!",
            "Überprüfung beendet!" }));
    // The log said this index could not be restored, yet it is still in the file: a failed repair
    // must not cost an index that was there before.
    EXPECT_TRUE(database()->hasIndex("TVX2-Pers_L0001", "IdxIDFkt")) << "the other index stays";
    EXPECT_TRUE(database()->hasIndex("TVX2-Pers_L0002", QString())) << "and so do the other tables' indexes";
    EXPECT_FALSE(database()->hasIndex("TVX2-Pers_L0001", QString()));
}

TEST_F(IndexCheckTest, AWindowClosedWithoutACheckRepairedNothing)
{
    // This runner returns without pressing the button. The result must be false although no error
    // was found, because no check took place.
    TFrmDBIdxCheck::SetModalRunner([](TFrmDBIdxCheck &) { return int(mrCancel); });
    EXPECT_FALSE(RunIndexCheck(nullptr));
    // From here on the call goes without a parent argument, through what
    // InstallExchangeMaintenance sets up. The calls with nullptr reach the window directly.
    InstallExchangeMaintenance();
    EXPECT_FALSE(RunIndexCheck()) << "through the main window's seam";
    TFrmDBIdxCheck::SetModalRunner([](TFrmDBIdxCheck &window) {
        window.BtnExecute->click();
        return int(mrCancel);
    });
    EXPECT_TRUE(RunIndexCheck()) << "a check that found nothing";
}

namespace {

// The SQL names of every index in the catalogue file, read past the engine.
QStringList sqlIndexes(const QString &catalogue)
{
    // Stays empty if the file cannot be opened. Two empty lists would compare equal, so a test
    // that compares before and after should first make sure that the list holds something, as the
    // one below does with the primary index.
    QStringList names;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(catalogue).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *query = nullptr;
        // Names beginning with sqlite_ are the indexes SQLite makes for itself. The fixed order
        // lets two lists be compared directly.
        sqlite3_prepare_v2(db,
            "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name",
            -1, &query, nullptr);
        // A statement that could not be prepared leaves the query null, and the loop is skipped.
        while (query && sqlite3_step(query) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)));
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return names;
}

} // namespace

// A page of a table overwritten on the disk: the check tells the table's
// damage with the table's name, and its repair, which cannot build the
// primary index over the damaged rows, leaves every index as it found it.
TEST_F(IndexCheckTest, ADamagedTablePageIsToldAsTheTablesAndNoIndexIsLost)
{
    for (const QString table : { "TVX2-Aufnahmen", "TVX2-Szenen" }) {
        SCOPED_TRACE(table.toStdString());
        // A catalogue of its own for each table, with scenes.
        folder = temp.file(table) + "/";
        // The fixture's catalogue is left aside: folder, catalogue and the current database move
        // together, or the check would run on another file than the one damaged.
        MakeSampleCatalogue(folder, "Filme", 10, 3, SampleContent::Full);
        SetCurrentDatabase(folder, "Filme");
        catalogue = folder + "DB/Katalog.DB";
        damageLeafPage(catalogue, table);
        // Taken after the damage. The names come from SQLite's schema table, so they can be read
        // without touching the damaged page.
        const QStringList before = sqlIndexes(catalogue);
        ASSERT_TRUE(before.contains(table + ".PX"));
        QStringList lines;
        TFrmDBIdxCheck::SetModalRunner([&](TFrmDBIdxCheck &window) {
            window.BtnExecute->click();
            lines = window.LogLines();
            return int(mrCancel);
        });
        EXPECT_FALSE(RunIndexCheck(nullptr));
        EXPECT_EQ(sqlIndexes(catalogue).join(' ').toStdString(), before.join(' ').toStdString())
            << "no index is lost";
        const QString log = lines.join('\n');
        // The damage is told at the table's primary index, but the line after it must blame the
        // table and not the index.
        const qsizetype damaged
            = lines.indexOf("Tabelle \"" + table + "\", Index \"Primary\" ist beschädigt!");
        ASSERT_GE(damaged, 0) << log.toStdString();
        EXPECT_EQ(lines.value(damaged + 1).toStdString(),
            ("Grund: Die Tabelle \"" + table + ".DB\" ist beschädigt.").toStdString());
        EXPECT_FALSE(log.contains("Der Index stimmt nicht")) << log.toStdString();
        EXPECT_EQ(count(lines, "Index \"Primary\" konnte NICHT wiederhergestellt werden!"), 1);
        // A line saying that the primary index is missing would mean that the repair had dropped
        // it before it failed to build the new one.
        EXPECT_FALSE(log.contains("PrimaryIndex fehlt!")) << log.toStdString();
        // Exactly one error, although TVX2-Szenen has a further index, IdxAufnTime: the table's
        // damage is not counted again for its other indexes. The wording follows the number,
        // "wurde 1" but "wurden 0".
        EXPECT_EQ(lines.mid(lines.size() - 3).join('\n').toStdString(),
            "Es wurde 1 Fehler entdeckt!\nDavon wurden 0 Fehler automatisch korrigiert!\nÜberprüfung "
            "beendet!");
    }
}

// The log is read-only and shows no caret: reached by Tab, it frames
// itself, and the frame goes with the focus, as the user tabs on.
TEST_F(IndexCheckTest, TheFocusedLogShowsItsFocus)
{
    TFrmDBIdxCheck window;
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window; without the wait the log might not get the focus at
    // all.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Puts the focus on another control first, so that the look taken before is that of the log
    // without focus.
    window.BtnClose->setFocus(Qt::TabFocusReason);
    const focusshown::Look look = focusshown::tabThrough(window.Protokoll);
    ASSERT_TRUE(look.reached);
    EXPECT_NE(look.focused, look.before);
    EXPECT_EQ(look.after, look.before);
}

namespace {

// The first column of every row a query gives, read past the engine (with
// the order of its case-insensitive indexes, which SQLite alone lacks).
QStringList sqliteRows(const QString &catalogue, const QString &sql)
{
    QStringList result;
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(catalogue).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    // The collation has to be known before a statement that uses it is prepared; SQLite otherwise
    // refuses with an error. The callback gets lengths because the texts it is handed are not
    // zero-terminated.
    sqlite3_create_collation(db, engine::germanCollationName, SQLITE_UTF8, nullptr,
        [](void *, int na, const void *a, int nb, const void *b) {
            return engine::compareGerman(std::string_view(static_cast<const char *>(a), std::size_t(na)),
                std::string_view(static_cast<const char *>(b), std::size_t(nb)));
        });
    sqlite3_stmt *query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &query, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db) << " in " << sql.toStdString();
    // Starts as SQLITE_ROW so that a statement that could not be prepared fails the expectation
    // below as well. A read that breaks off, for instance on a damaged page, ends the loop with an
    // error code and fails it too, so a shortened result does not go unnoticed.
    int rc = SQLITE_ROW;
    while (query && (rc = sqlite3_step(query)) == SQLITE_ROW)
        result << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)));
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db) << " in " << sql.toStdString();
    sqlite3_finalize(query);
    sqlite3_close(db);
    return result;
}

QString quotedName(const QString &name)
{
    // Doubles quotes inside the name, as SQL asks: a"b becomes "a""b". The copy is needed because
    // replace changes the string it is called on.
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

// What the file holds, counted by SQLite itself: the rows of every table,
// the entries of every index (read through that index alone), the stored
// definitions and the auto-increment counters.
QStringList census(const QString &catalogue)
{
    QStringList lines;
    for (const QString &table :
        sqliteRows(catalogue,
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))
        lines << table + ": " + sqliteRows(catalogue, "SELECT count(*) FROM " + quotedName(table)).value(0);
    // sqliteRows gives just the first column, so table and index travel in one text, parted by a
    // bar, and are split again below.
    const QStringList indexes = sqliteRows(catalogue,
        "SELECT tbl_name || '|' || name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name");
    for (const QString &entry : indexes) {
        const QString table = entry.section('|', 0, 0);
        const QString index = entry.section('|', 1);
        // A condition on its first field makes SQLite read the index itself.
        const QString first = sqliteRows(catalogue,
            "SELECT name FROM pragma_index_info(" + quotedName(index).replace('"', '\'') + ") ORDER BY seqno")
                                  .value(0);
        // INDEXED BY makes SQLite use this index or fail, so the count comes from its entries and
        // not from the table. Rows whose first field is null are left out, which does no harm as
        // both counts being compared leave them out.
        lines << index + ": "
                + sqliteRows(catalogue,
                    "SELECT count(*) FROM " + quotedName(table) + " INDEXED BY " + quotedName(index)
                        + " WHERE " + quotedName(first) + " IS NOT NULL")
                      .value(0);
    }
    // Definitions and counters show what row counts cannot: a table rebuilt with the right rows
    // but with a changed definition or a counter set back.
    lines << sqliteRows(catalogue, "SELECT name || ' ' || definition FROM tvx_tables ORDER BY name");
    lines << sqliteRows(catalogue, "SELECT name || ' ' || seq FROM sqlite_sequence ORDER BY name");
    return lines;
}

} // namespace

// A page of an index overwritten on the disk: the check names that index
// with the real reason and builds it again from the table's rows, every row
// and every other index kept, until SQLite finds nothing amiss in the file.
// A page of the table itself stays the table's damage, which no index
// repair can mend.
TEST_F(IndexCheckTest, ADamagedIndexPageIsNamedAndTheIndexBuiltAgainFromTheTable)
{
    // The recordings of 200 media: the indexes of the recordings and of the
    // scenes span pages, that of the media is one page.
    const QString master = temp.file("Muster") + "/";
    // Built once; each case works on its own copy, so damage from one does not reach the next.
    MakeSampleCatalogue(master, "Filme", 200, 3, SampleContent::Full);
    struct Damage
    {
        // The tree is the name in the file whose page gets damaged, an index or the table itself.
        // Table and index are the names the log must give.
        const char *tree;
        const char *table;
        const char *index;
        const char *reason;
    };
    const Damage aufnahmen { "TVX2-Aufnahmen.PX", "TVX2-Aufnahmen", "Primary",
        "Grund: Eine Seite des Index ist beschädigt." };
    const Damage medien { "TVX2-Medien.PX", "TVX2-Medien", "Primary",
        "Grund: Eine Seite des Index ist beschädigt." };
    const Damage szenen { "TVX2-Szenen.IdxAufnTime", "TVX2-Szenen", "IdxAufnTime",
        "Grund: Eine Seite des Index ist beschädigt." };
    const Damage table { "TVX2-Szenen", "TVX2-Szenen", "Primary",
        "Grund: Die Tabelle \"TVX2-Szenen.DB\" ist beschädigt." };
    // Two at once: the first repair cannot write the file again while the
    // second index is still damaged, and says nothing of it.
    const QList<Damage> cases[] = { { aufnahmen }, { medien }, { szenen }, { table }, { aufnahmen, szenen } };
    int run = 0;
    for (const QList<Damage> &damages : cases) {
        SCOPED_TRACE(damages.size() == 1 ? damages[0].tree : "two indexes");
        folder = temp.file(QString::number(++run)) + "/";
        ASSERT_TRUE(QDir().mkpath(folder + "DB"));
        catalogue = folder + "DB/Katalog.DB";
        ASSERT_TRUE(QFile::copy(master + "DB/Katalog.DB", catalogue));
        SetCurrentDatabase(folder, "Filme");
        // The census reads all tables and indexes and would fail on a damaged page, so it has to
        // come before the damage.
        const QStringList before = census(catalogue);
        const QStringList indexesBefore = sqlIndexes(catalogue);
        // The tree is the table itself when both names agree. The QString makes this a comparison
        // of texts and not of pointers.
        const bool ofTable = QString(damages[0].tree) == damages[0].table;
        for (const Damage &damage : damages)
            damageTreePage(catalogue, damage.tree);

        QStringList lines;
        TFrmDBIdxCheck::SetModalRunner([&](TFrmDBIdxCheck &window) {
            window.show();
            QTest::mouseClick(window.BtnExecute, Qt::LeftButton);
            lines = window.LogLines();
            return int(mrCancel);
        });
        // A damaged index is mended and gives true; damage in the table's own page stays and gives
        // false.
        EXPECT_EQ(RunIndexCheck(nullptr), !ofTable);
        // From here on the file is read past the engine, so the engine has to let go of it first.
        CloseDatabaseFiles();
        const QString log = lines.join('\n');
        QStringList blamed;
        QStringList reasons;
        for (const Damage &damage : damages) {
            const QString damaged = QStringLiteral("Tabelle \"%1\", Index \"%2\" ist beschädigt!")
                                        .arg(damage.table, damage.index);
            ASSERT_GE(count(lines, damaged), 1) << log.toStdString();
            EXPECT_EQ(lines.value(lines.indexOf(damaged) + 1).toStdString(), damage.reason);
            // An index may be told as damaged more than once, so its line is added as often as it
            // occurs. If the first index is named twice and the second once, three lines are
            // expected, in that order. The comparison below thus fails on a line for another
            // index, but not on a repetition.
            for (int i = count(lines, damaged); i > 0; --i)
                blamed << damaged;
            reasons << damage.reason;
        }
        EXPECT_EQ(lines.filter("ist beschädigt!").join('\n').toStdString(), blamed.join('\n').toStdString())
            << "no other index is blamed\n"
            << log.toStdString();
        for (const QString &line : lines.filter("Grund: "))
            EXPECT_TRUE(reasons.contains(line)) << "no other reason is given\n" << log.toStdString();
        // The table is still damaged here, so the integrity check and the census further down
        // cannot succeed. What remains to be shown is that the failed repair kept the indexes.
        if (ofTable) {
            EXPECT_EQ(count(lines, "Index \"Primary\" konnte NICHT wiederhergestellt werden!"), 1);
            EXPECT_EQ(lines.mid(lines.size() - 3, 2).join('\n').toStdString(),
                "Es wurde 1 Fehler entdeckt!\nDavon wurden 0 Fehler automatisch korrigiert!");
            EXPECT_EQ(sqlIndexes(catalogue), indexesBefore) << "no index is lost";
            continue;
        }
        for (const Damage &damage : damages) {
            // Once for each index, even where the damage was told several times.
            EXPECT_EQ(count(lines, QStringLiteral("Index \"%1\" wiederhergestellt!").arg(damage.index)), 1)
                << log.toStdString();
        }
        EXPECT_EQ(lines.mid(lines.size() - 3, 2).join('\n').toStdString(),
            damages.size() == 1
                ? "Es wurde 1 Fehler entdeckt!\nDavon wurde 1 Fehler automatisch korrigiert!"
                : "Es wurden 2 Fehler entdeckt!\nDavon wurden 2 Fehler automatisch korrigiert!");
        EXPECT_EQ(sqliteRows(catalogue, "PRAGMA integrity_check"), QStringList { "ok" });
        // A sound file is not enough: rows lost evenly from a table and its indexes would pass the
        // integrity check, but change the counts taken before the damage.
        EXPECT_EQ(census(catalogue).join('\n').toStdString(), before.join('\n').toStdString());
    }
}

// What the check cannot repair on a read-only catalogue is said in German
// as the engine says it, umlauts and all; the file stays as it was.
TEST_F(IndexCheckTest, ARepairRefusedByAReadOnlyCatalogueIsSaid)
{
    sqliteRun(catalogue, "DROP INDEX \"TVX2-Szenen.IdxAufnTime\"");
    // Read after the index was dropped, as this is the state the refused repair must leave byte
    // for byte.
    const QByteArray before = testsupport::readBytes(catalogue);
    const QFile::Permissions writable = QFile::permissions(catalogue);
    ASSERT_TRUE(QFile::setPermissions(catalogue, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QStringList lines;
    TFrmDBIdxCheck::SetModalRunner([&](TFrmDBIdxCheck &window) {
        QTest::mouseClick(window.BtnExecute, Qt::LeftButton);
        lines = window.LogLines();
        return int(mrCancel);
    });
    EXPECT_FALSE(RunIndexCheck(nullptr));
    CloseDatabaseFiles();
    // Done before the remaining expectations, so that the file can be written again whatever they
    // find.
    ASSERT_TRUE(QFile::setPermissions(catalogue, writable));
    EXPECT_EQ(count(lines,
                  "Grund: Tabelle \"TVX2-Szenen\" kann nicht geändert werden: die Datei ist "
                  "schreibgeschützt."),
        1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(count(lines, "Index \"IdxAufnTime\" konnte NICHT wiederhergestellt werden!"), 1);
    EXPECT_EQ(testsupport::readBytes(catalogue), before);
}

// An index in the file that the table's definition does not know, however
// damaged, is none of the check's: neither its own error nor the table's.
TEST_F(IndexCheckTest, AnIndexOutsideTheDefinitionIsNoDamageOfItsTable)
{
    // Standort is a real field of the table, so the index is valid for SQLite; the table's stored
    // definition just does not list it.
    const QString standort = "CREATE INDEX \"TVX2-Medien.Fremd\" ON \"TVX2-Medien\" (\"Standort\")";
    const struct
    {
        const char *damage;
        QStringList statements;
    } cases[] = {
        // SQLite names the index: "wrong # of entries in index TVX2-Medien.Fremd".
        { "its entries",
            { standort + " WHERE \"LfdNr\" <> 2",
                "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = '"
                    + QString(standort).replace('\'', "''") + "' WHERE name = 'TVX2-Medien.Fremd'" } },
        // SQLite names only the page of the index.
        { "its page", { standort } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.damage);
        for (const QString &statement : c.statements)
            sqliteRun(catalogue, statement);
        // Both cases share the loop; the label picks the one whose damage is an overwritten page,
        // which can be done only once the index exists.
        if (QLatin1String(c.damage) == QLatin1String("its page"))
            damageTreePage(catalogue, "TVX2-Medien.Fremd");
        {
            // The block ends the window's life before the file is changed again below.
            TFrmDBIdxCheck window;
            window.CheckAll();
            const QStringList lines = window.LogLines();
            EXPECT_EQ(lines.mid(lines.size() - 2).join('\n').toStdString(),
                "Es wurden keine Fehler entdeckt.\nÜberprüfung beendet!")
                << lines.join('\n').toStdString();
        }
        // Takes the index out of the schema without reading its damaged pages. The next case can
        // then create an index of the same name.
        sqliteRun(catalogue,
            "PRAGMA writable_schema=ON; DELETE FROM sqlite_master WHERE name = 'TVX2-Medien.Fremd'");
    }
}
