/*
 * Tests the takeover of a version-1 catalogue into a new SQLite database, and the reading of
 * single Paradox tables through TVersion1Table. An import test writes Paradox files into
 * Version1Folder, may damage them, runs ImportVersion1Data and compares the tables after the
 * database was closed and opened again. The target must hold no media or recordings, so a test
 * that imports repeatedly either makes a new database or relies on a failed import having left the
 * old one untouched. Open database, version-1 folder and status window are process-wide, so the
 * fixture resets them after each test. The tests at the end read tables directly, without a
 * target.
 */
#include "CatalogueSchema.h"
#include "DatenTVX1.h"
#include "Version1Fixtures.h"
#include "Version1Table.h"

#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "Sqlite.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TExtProgressBar.h"
#include "TFrmActionStatus.h"
#include "TInfoLabel.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMyTable.h"

#include "testsupport.h"

#include <sqlite3.h>

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTimer>
#include <QtEndian>

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

namespace {

// Gives each test an open, empty target database and a folder name for the version-1 files, both
// below temp. The test body writes the files itself, since their content and their damage differ
// from test to test.
class Version1ImportTest : public ::testing::Test
{
protected:
    // The folder name ends in a slash because the tests put a file name straight behind it, as in
    // Version1Folder + "TVX_Musik.db".
    void SetUp() override
    {
        NewDatabase("Ziel");
        Version1Folder = temp.file("alt") + "/";
    }
    // A new database of that name (with sample media when asked), opened.
    void NewDatabase(const QString &name, int media = 0)
    {
        // Tests call this again while the database of SetUp, or of the previous pass of a loop, is
        // still open; that one has to be closed before the next is made and the members below
        // point elsewhere.
        CloseDatabaseFiles();
        databaseName = name;
        databaseFolder = temp.file(name) + "/";
        MakeSampleCatalogue(databaseFolder, name, media, 0);
        // Taken from the global after the sample catalogue was made, so that Open and Dump can
        // find the tables again after the files were closed.
        tablesFolder = CurrentDBTablesFolder;
        Open();
    }
    // What is reset here outlives the fixture object and would reach the next test. The files are
    // closed before the current database is unset. The status window needs releasing as well,
    // because the import hides it at its end but leaves it in existence.
    void TearDown() override
    {
        CloseDatabaseFiles();
        SetCurrentDatabase(QString(), QString());
        Version1Folder.clear();
        TFrmActionStatus::Release();
    }

    // ASSERT_EQ leaves this function, not the test that called it: after a failed open the failure
    // is recorded and the caller still runs on. The error message goes into the test's output.
    void Open()
    {
        OpenDatabaseIni(databaseFolder, databaseName);
        ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
    }
    // What the tables hold is read after a fresh open of the database.
    void Reopen()
    {
        CloseDatabaseFiles();
        Open();
    }

    // The rows of a table as "field=value" lines, in primary-key order.
    static QStringList Rows(const QString &table, const QStringList &fields)
    {
        // A line holds just the values, in the order of the fields asked for and joined by bars:
        // number 1 with the text Natur gives "1|Natur". An empty field leaves an empty part, as in
        // "9|0||", so the number of bars stays the same for every row.
        QStringList rows;
        TMyTable *t = OpenTable(table);
        for (t->first(); !t->eof(); t->next()) {
            QStringList values;
            for (const QString &field : fields)
                values << t->value(t->FieldIndex(field, true)).toString();
            rows << values.join("|");
        }
        CloseTable(t);
        return rows;
    }
    static qint64 Count(const QString &table)
    {
        TMyTable *t = OpenTable(table);
        const qint64 n = t->recordCount();
        CloseTable(t);
        return n;
    }

    // Makes an insert into the table fail once it holds afterRows rows, to break the import at a
    // chosen point. With 1 the first insert finds 0 rows and passes, the second finds 1 and is
    // aborted; with 0 the very first fails. The trigger is stored in the database file, so it
    // survives Reopen and must be dropped before FailOn is called again, as its name is fixed.
    void FailOn(const char *table, int afterRows)
    {
        auto db = ModelTable("TVX2-Medien")->database();
        db->connection().exec(
            QStringLiteral("CREATE TRIGGER \"fail_it\" BEFORE INSERT ON \"%1\" WHEN (SELECT "
                           "count(*) FROM \"%1\") >= %2 BEGIN SELECT RAISE(ABORT, 'injected "
                           "failure'); END")
                .arg(QLatin1String(table))
                .arg(afterRows));
    }

    // Every row of every table of the catalogue, read from its file with
    // the database closed: what a failed import must leave as it was.
    QStringList Dump()
    {
        // Reads through SQLite itself instead of the program's tables, so that nothing held in
        // memory can hide a change in the file. Two dumps are equal when the same tables hold the
        // same rows in the same order; the sort by table name and by rowid makes that order
        // repeatable.
        CloseDatabaseFiles();
        QStringList rows;
        sqlite3 *db = nullptr;
        const QByteArray path = QFile::encodeName(engine::Database::catalogueFile(tablesFolder));
        EXPECT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QStringList tables;
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &statement, nullptr);
        // When preparing fails, SQLite sets the statement to null: the loop is then skipped, and
        // finalizing null does nothing.
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        for (const QString &table : tables) {
            // A table made without a rowid would fail to prepare here and be reported by name,
            // rather than be left out of the comparison unnoticed.
            const QByteArray query = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
            statement = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(db, query.constData(), -1, &statement, nullptr), SQLITE_OK)
                << table.toStdString();
            while (statement && sqlite3_step(statement) == SQLITE_ROW) {
                QStringList values;
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    // The value is fetched before its length, so that the length belongs to the
                    // bytes just fetched. SQLite turns numbers into text for this: the integer 5
                    // comes as the character "5" and is listed as 35. Hex keeps commas and line
                    // breaks inside a value from being taken for the separators of the list.
                    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, i));
                    values << QString::fromLatin1(
                        QByteArray(bytes, sqlite3_column_bytes(statement, i)).toHex());
                }
                rows << table + ": " + values.join(',');
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        // Hands the database back open, as the callers go on to import into it.
        Open();
        return rows;
    }

    // The text the import stores in place of a memo or picture it can't read. The comparison is
    // exact, including the carriage return and line feed between the two sentences, so a change of
    // wording in the import has to be made here too.
    static QString DamagedNote()
    {
        return "<Fehler bei der Daten-Übernahme!>\r\n(Diese Information ist vermutlich auch in der "
               "Quell-Datenbank beschädigt.)";
    }

    testsupport::TempFolder temp;
    QString databaseName;
    QString databaseFolder;
    QString tablesFolder;
};

// Cassette 1 follows cassette 2 and recording 5 follows recording 9 in the
// fixture: numbers below the automatic number reached are stored as well.
TEST_F(Version1ImportTest, EveryTableIsTakenOverWithItsNumbers)
{
    WriteVersion1Catalogue(Version1Folder);
    {
        // The categories table is encrypted, as in version 1; pxlib reads it
        // without its password.
        pxdoc_t *doc = PX_new();
        // PX_open_file returns 0 on success. The encryption value must not be zero: with a plain
        // table, the category checks further down would say nothing about reading a protected one.
        ASSERT_EQ(PX_open_file(doc, QFile::encodeName(Version1Folder + "TVX_Kategorien.db").constData()), 0);
        EXPECT_NE(doc->px_head->px_encryption, 0u);
        PX_close(doc);
        PX_delete(doc);
    }
    // The status window's progress, seen while the import lets events through.
    QStringList messages;
    QList<int> totals;
    QTimer probe;
    // A timer with interval 0 fires whenever the import processes events. Just the changes are
    // noted, so a message seen many times appears once, while a phase that lets no events through
    // would be missing. The timer is declared after both lists and is therefore destroyed before
    // them, also when the import throws.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (TFrmActionStatus *status = TFrmActionStatus::Instance()) {
            const QString message = status->TxtMessage->Caption();
            if (messages.isEmpty() || messages.last() != message)
                messages << message;
            if (totals.isEmpty() || totals.last() != status->PBTotal->Position())
                totals << status->PBTotal->Position();
        }
    });
    probe.start(0);
    ImportVersion1Data();
    probe.stop();
    // After the opening message come nine phases in a fixed order. The total bar has to match
    // them: it starts at 0, takes each step once and ends at its maximum of 9.
    EXPECT_EQ(messages,
        (QStringList { "Übernahme der Daten aus Version 1 ...", "Piktogramme werden übernommen ...",
            "Layouts werden übernommen ...", "Stichworte werden übernommen ...",
            "Personen werden übernommen ...", "Vorgaben werden übernommen ...",
            "Kassetten werden übernommen ...", "Aufnahmen werden übernommen ...",
            "Szenen werden übernommen ...", "Musikstücke werden übernommen ..." }));
    EXPECT_EQ(totals, (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    ASSERT_NE(TFrmActionStatus::Instance(), nullptr);
    EXPECT_EQ(TFrmActionStatus::Instance()->PBTotal->Max(), 9);
    EXPECT_FALSE(TFrmActionStatus::Instance()->isVisible()) << "hidden at the end";

    Reopen();
    // The filter keeps the pictograms whose bytes come from the fixture; others that the new
    // database brings along don't disturb the comparison.
    EXPECT_EQ(Rows("TVX2-Piktogramme", { "LfdNr", "Bitmap" }).filter("BM-"),
        (QStringList { "1|BM-eins", "3|BM-drei" }));
    // Layouts of the new database that version 1 lacks stay.
    EXPECT_EQ(Rows("TVX2-EinLayouts", { "LfdNr", "Name", "SeitenFormat" }).first(), "1|Standard-Einleger|9");
    EXPECT_TRUE(Rows("TVX2-EtiLayouts", { "LfdNr", "Name" }).contains("2|Rückenetikett"));

    EXPECT_EQ(Rows("TVX2-Stw_Infos", { "LfdNr", "Bez" }), (QStringList { "1|Themen", "2|Orte" }));
    EXPECT_EQ(Rows("TVX2-Stw_P0001", { "LfdNr", "Text" }), (QStringList { "1|Natur", "2|Städte" }));
    EXPECT_EQ(Rows("TVX2-Stw_L0001", { "AufnNr", "Szene", "Position", "ID" }),
        (QStringList { "5|0|1|2", "9|0|1|1" }));
    // The second group has no tables in version 1 and stays empty.
    EXPECT_EQ(Count(StwPoolTableName(2)), 0);
    EXPECT_EQ(Count(StwLinkTableName(2)), 0);
    EXPECT_EQ(Rows("TVX2-Pers_Infos", { "LfdNr", "Bez" }).first(), "1|Darsteller");
    EXPECT_EQ(
        Rows("TVX2-Pers_P0001", { "LfdNr", "Nachname", "Vorname" }), QStringList { "1|Bogart|Humphrey" });
    EXPECT_EQ(
        Rows("TVX2-Pers_L0001", { "AufnNr", "Szene", "Fkt", "Position", "ID" }), QStringList { "5|0|3|1|1" });
    EXPECT_EQ(Rows("TVX2-Pers_Fkts", { "LfdNr", "Rang", "Name", "Data" }),
        (QStringList { "1|1|Regie|0", "3|3|Kamera|1" }))
        << "functions version 1 lacks are deleted";

    EXPECT_EQ(Rows("TVX2-AufnGeraete", { "LfdNr", "Name" }).first(), "1|Videorekorder");
    // Makers and types are keyed by two fields. The leading 2 is the same number the cassettes
    // below have as MedienArt, and the second is the number from version 1, so maker 4 becomes
    // "2|4".
    EXPECT_TRUE(Rows("TVX2-MedHersteller", { "ID", "LfdNr", "Rang", "Name" }).contains("2|4|1|BASF"));
    EXPECT_TRUE(Rows("TVX2-MedTypen", { "ID", "LfdNr", "Name" }).contains("2|2|E-240"));
    EXPECT_EQ(Rows("TVX2-Klassen", { "LfdNr", "Name" }).first(), "1|Spielfilm");
    EXPECT_EQ(Rows("TVX2-QualitaetBild", { "LfdNr", "Name" }).first(), "1|Gut");
    EXPECT_EQ(Rows("TVX2-QualitaetTon", { "LfdNr", "Name" }).first(), "1|Rauschfrei");
    EXPECT_EQ(Rows("TVX2-Standorte", { "LfdNr", "Name" }).first(), "1|Wohnzimmer");
    EXPECT_EQ(Rows("TVX2-Videonormen", { "LfdNr", "Name" }).first(), "1|PAL");

    // The protected categories table of version 1 was read; 17 became 102.
    const QStringList categories = Rows("TVX2-Kategorien",
        { "LfdNr", "Rang", "Basis", "System", "Name", "Kurz", "LbTitel", "LbKlasse", "PicNr", "StwGrp1",
            "PersGrp1", "PersFkt1", "LbExtraC" });
    // Category 1 keeps its number, while user category 17 moves to 102. Whatever refers to a
    // category has to follow: recording 5 is checked for 102 further down. The groups and
    // functions a category names keep their numbers.
    EXPECT_TRUE(categories.contains("1|1|1|11|Film|F|Titel|Genre|2|1|1|3|"))
        << categories.join("\n").toStdString();
    EXPECT_TRUE(categories.contains("102|17|7|0|Konzerte|K|Werk|Stil|1|2|1|1|"))
        << categories.join("\n").toStdString();

    EXPECT_EQ(Rows("TVX2-Medien", { "LfdNr", "MedienArt", "Praefix", "Nummer", "Titel", "Art", "Standort" }),
        (QStringList { "1|2|K|1|Filme|-1|1", "2|2|K|2|Musik|-1|1", "3|2|K|3|Ärger|-1|1" }));
    EXPECT_EQ(Rows("TVX2-Kassetten",
                  { "MediumNr", "Laenge", "System", "Hersteller", "Typ", "Videonorm", "TonSpur1", "TonSpur4",
                      "LPFaktor", "EtikettNr", "EinlegerNr" }),
        (QStringList {
            "1|240|1|4|2|1|-1|-1|2|2|1", "2|180|1|4|2|1|-1|-1|2|2|1", "3|240|1|4|2|1|-1|-1|2|0|0" }));
    // One borrower for both cassettes, split at the last blank.
    EXPECT_EQ(Rows("TVX2-VerlPersonen", { "Nachname", "Vorname" }), QStringList { "Müller|Hans Peter" });
    const QStringList lendings = Rows("TVX2-VerlInfos", { "MediumNr", "Ausleiher", "Status", "Von" });
    ASSERT_EQ(lendings.size(), 2);
    TMyTable *verl = OpenTable("TVX2-VerlInfos");
    verl->first();
    EXPECT_EQ(verl->asInteger(1), 2);
    EXPECT_EQ(verl->asDateTime(verl->FieldIndex("Von", true)).date(), QDate(2001, 5, 1))
        << "unknown day is 1";
    verl->next();
    EXPECT_EQ(verl->asDateTime(verl->FieldIndex("Von", true)).date(), QDate(1999, 3, 14));
    CloseTable(verl);

    // In memory after the fresh open: the recordings with their categories.
    ASSERT_EQ(RecordingsByLfdNr().Count(), 2);
    TAufnInfo *bolero = nullptr;
    TAufnInfo *casablanca = nullptr;
    // Every recording not numbered 5 is taken for the other one. That is enough because the count
    // was just asserted to be 2, and the check for number 9 below catches a wrong one.
    for (int i = 0; i < RecordingsByLfdNr().Count(); ++i) {
        auto *r = static_cast<TAufnInfo *>(RecordingsByLfdNr().Items(i));
        (r->LfdNr == 5 ? bolero : casablanca) = r;
    }
    ASSERT_NE(bolero, nullptr);
    ASSERT_NE(casablanca, nullptr);
    EXPECT_EQ(casablanca->LfdNr, 9);
    ASSERT_NE(bolero->Kategorie, nullptr);
    EXPECT_EQ(bolero->Kategorie->LfdNr, 102);
    EXPECT_EQ(bolero->Medium->Nummer, 2);
    EXPECT_TRUE(IsLongPlay(bolero->AufnOpts));
    EXPECT_TRUE(IsErasable(bolero->AufnOpts));
    EXPECT_FALSE(IsLongPlay(casablanca->AufnOpts));
    EXPECT_EQ(bolero->Laenge, 3600);
    const QStringList recordings = Rows("TVX2-Aufnahmen",
        { "LfdNr", "MediumNr", "Index", "TimeCode", "Laenge", "Kategorie", "BildInfo", "TonKanalA",
            "TonKanalB", "Generation", "TechInfos", "Kommentar" });
    EXPECT_EQ(recordings,
        (QStringList { "5|2|1|0|3600|102|-1|-1|-1|2|Stereo|Grüße", "9|1|1|0|5400|1|-1|-1|-1|1||" }));
    // The long text has 8 times 38 characters and 18 more, so 322 bytes in windows-1252 against
    // the 110 the record keeps. It can arrive whole only if the memo file was read. The second
    // text is short enough to stay in the record.
    const QStringList content = Rows("TVX2-Aufnahmen", { "Inhalt" });
    EXPECT_EQ(
        content[0], QString("Ein langer Inhalt über Ravels Boléro, ").repeated(8) + "mit Umlauten: äöüß")
        << "a memo from the memo file";
    EXPECT_EQ(content[1], "Rick's Café in Marokko");

    EXPECT_EQ(Rows("TVX2-Szenen", { "AufnNr", "TimeCode", "Laenge", "Beschreibung" }),
        (QStringList { "5|10|20|Anfang", "5|40|5|Schluss" }));
    EXPECT_EQ(Rows("TVX2-Musik", { "AufnNr", "TimeCode", "Laenge", "Titel", "Interpret", "Quelle", "Gema" }),
        QStringList { "5|100|180|Boléro|Ravel|LP|true" });
}

// Rows the user made are never replaced by rows of version 1.
TEST_F(Version1ImportTest, ATargetWithMediaOrRecordingsIsRefusedAndKeptAsItWas)
{
    WriteVersion1Catalogue(Version1Folder);
    NewDatabase("Voll", 1);
    const QStringList before = Rows("TVX2-Medien", { "LfdNr", "Titel" });
    ASSERT_EQ(before.size(), 1);
    EXPECT_THROW(ImportVersion1Data(), EVersion1TargetNotEmpty);
    Reopen();
    EXPECT_EQ(Rows("TVX2-Medien", { "LfdNr", "Titel" }), before);
    // The fixture's category 17 would arrive as 102. Its absence shows that the import refused
    // before the categories were written, not merely before the cassettes.
    EXPECT_TRUE(Rows("TVX2-Kategorien", { "LfdNr" }).filter("102").isEmpty());
}

// A failure anywhere takes the whole import back; no phase stays half done.
TEST_F(Version1ImportTest, AFailureInTheMiddleLeavesTheTargetAsItWas)
{
    WriteVersion1Catalogue(Version1Folder);
    // Categories and functions are filled in a new database too, so they are compared with their
    // earlier content instead of with zero rows. The pool table may or may not exist beforehand;
    // what counts is that the answer stays the same.
    const QStringList categories = Rows("TVX2-Kategorien", { "LfdNr", "Name" });
    const QStringList functions = Rows("TVX2-Pers_Fkts", { "LfdNr", "Name" });
    const bool keywordPool = ModelTable("TVX2-Medien")->database()->hasTable(StwPoolTableName(1));
    struct Case
    {
        const char *table;
        int afterRows;
    };
    // The fixture has two recordings, two scenes and one music title. The limits therefore break
    // the import at the second recording, at the second scene and at the only title, which belongs
    // to the last phase, when all the others have already written their rows.
    for (const Case &c :
        { Case { "TVX2-Aufnahmen", 1 }, Case { "TVX2-Szenen", 1 }, Case { "TVX2-Musik", 0 } }) {
        SCOPED_TRACE(c.table);
        FailOn(c.table, c.afterRows);
        EXPECT_THROW(ImportVersion1Data(), std::exception);
        Reopen();
        for (const char *table : { "TVX2-Medien", "TVX2-Kassetten", "TVX2-Aufnahmen", "TVX2-VerlPersonen",
                 "TVX2-VerlInfos", "TVX2-Szenen", "TVX2-Musik" })
            EXPECT_EQ(Count(table), 0) << table;
        EXPECT_EQ(Rows("TVX2-Kategorien", { "LfdNr", "Name" }), categories);
        EXPECT_EQ(Rows("TVX2-Pers_Fkts", { "LfdNr", "Name" }), functions);
        EXPECT_EQ(ModelTable("TVX2-Medien")->database()->hasTable(StwPoolTableName(1)), keywordPool)
            << "pool tables made by the import are gone too";
        // Without this the next FailOn could not create its trigger under the same name, and the
        // import after the loop, which is to succeed, would run into the fault again.
        ModelTable("TVX2-Medien")->database()->connection().exec("DROP TRIGGER \"fail_it\"");
    }
    // And the import runs once the fault is gone.
    ImportVersion1Data();
    Reopen();
    EXPECT_EQ(Count("TVX2-Aufnahmen"), 2);
}

TEST_F(Version1ImportTest, MissingOrDamagedVersion1TablesStopTheImportWithATableError)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> spoil;
        quint8 kind;
        const char *message;
    };
    // Each case damages one file of an otherwise complete catalogue. A null message means that the
    // kind of the error is checked but not its wording.
    const QList<Case> cases = {
        { "missing table", [](const QString &f) { QFile::remove(f + "TVX_Musik.db"); }, TabErrorKind::Other,
            "Tabelle \"TVX_Musik.DB\" nicht gefunden!" },
        { "keyed table without its primary index",
            [](const QString &f) {
                // Replaces the fixture's scenes table by an empty one whose header announces a
                // primary key. The writer makes no .PX file, so the index is missing although the
                // .db file itself can be read.
                WriteVersion1Table(
                    f, { "Motive", { { "AufnNr", pxfLong }, { "TimeCode", pxfLong } }, {}, {}, true });
            },
            TabErrorKind::Damaged, "Primary-Index nicht gefunden!" },
        { "not a Paradox file",
            [](const QString &f) {
                QFile file(f + "TVX_Kassetten.db");
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("kein Paradox");
            },
            TabErrorKind::Damaged, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole catalogue is written anew for each case, so that the damage of one case
        // doesn't carry over into the next.
        WriteVersion1Catalogue(Version1Folder);
        c.spoil(Version1Folder);
        try {
            ImportVersion1Data();
            // Reached when the import returns without an error. ADD_FAILURE records this and
            // throws nothing, so the handler below isn't entered.
            ADD_FAILURE() << "no error";
        } catch (const ETabError &error) {
            EXPECT_EQ(error.Kind, c.kind);
            if (c.message) {
                EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
            }
        }
        EXPECT_FALSE(TFrmActionStatus::Instance()->isVisible());
        Reopen();
        // All cases share one target. Media left behind by a failed import would fail this check
        // and also make the next import refuse the target, with a different error from the one
        // expected.
        EXPECT_EQ(Count("TVX2-Medien"), 0);
    }
}

// A memo kept in a memo file that is missing is replaced by a note; the
// import goes on.
TEST_F(Version1ImportTest, AMemoWhoseMemoFileIsMissingBecomesANote)
{
    WriteVersion1Catalogue(Version1Folder);
    // Of the two recordings' memos, just the "Inhalt" of recording 5 is too long for the record.
    // The other memos lie in the .db file and have to arrive without the memo file.
    ASSERT_TRUE(QFile::remove(Version1Folder + "TVX_Aufnahme.mb"));
    ImportVersion1Data();
    Reopen();
    const QStringList content = Rows("TVX2-Aufnahmen", { "LfdNr", "Inhalt", "TechInfos" });
    EXPECT_EQ(content[0], "5|" + DamagedNote() + "|Stereo") << "memos kept in the record are read";
    EXPECT_EQ(content[1], "9|Rick's Café in Marokko|");
}

namespace {

// Memos of every length: kept in the record, in sub-allocated blocks of the
// memo file (several blocks' worth) and in blocks of their own.
struct MemoCase
{
    int number;
    QString techInfos;
    QString content;
    QString comment;
};

QList<MemoCase> MemoCases()
{
    // 22 characters, each of them one byte in windows-1252, so the lengths below can be worked out
    // in bytes: 300 repeats are 6600 bytes, more than one block of 4096; 30 repeats are 660, below
    // the limit of 2048 for sub-allocated values. The 40 small memos of 229 or 230 bytes come to
    // 9190 together, too much for two blocks.
    const QString umlauts = QStringLiteral("Größe, Übermaß, Café; ");
    QList<MemoCase> cases = {
        { 10, QString(110, 'r'), umlauts.repeated(300), QString() }, // in the record; two blocks of its own
        { 11, QString(111, 's'), umlauts.repeated(30), "kurz" }, // one byte over the record; sub-allocated
        { 12, QString(), QString(2048, 'y'), QString(2049, 'x') }, // the largest sub-allocated; own block
    };
    // Enough small memos to fill several sub-allocated blocks.
    for (int i = 0; i < 40; ++i)
        cases.append({ 100 + i, QString(), QString("Folge %1: ").arg(i) + umlauts.repeated(10), QString() });
    return cases;
}

// Puts these recordings in place of the catalogue's own "Aufnahme" table, so it has to be called
// after WriteVersion1Catalogue. The row number handed to spoil is the position in cases, not the
// number of the recording.
void WriteMemoRecordings(const QString &folder, const QList<MemoCase> &cases, const V1Spoil &spoil = {})
{
    QList<QVariantList> rows;
    for (const MemoCase &c : cases)
        rows.append(Version1Recording(
            c.number, QString("Titel %1").arg(c.number), c.techInfos, c.content, c.comment));
    WriteVersion1Table(folder, { "Aufnahme", Version1RecordingFields(), rows, {}, false, 1252 }, spoil);
}

// Pictures and binary values: one of its own blocks, one sub-allocated,
// one empty.
QByteArray Picture()
{
    // Fills the image with repeatable noise: a PNG compresses it badly and so stays larger than
    // two blocks, which an even picture of 64 by 64 pixels would not. The unsigned multiplication
    // wraps around by definition, and the fixed start value gives the same bytes on every call, so
    // the tests can call Picture() again for the expected value.
    QImage image(64, 64, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, seed >> 8);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Steps of 7 modulo 256 reach every byte value: 0, 7 and so on up to 252, then 3, 10 and onwards.
// The very first byte is zero, so a copy that treats the value as text would lose it. At 700 bytes
// it goes into a sub-allocated block.
QByteArray Binary()
{
    QByteArray bytes;
    for (int i = 0; i < 700; ++i)
        bytes.append(char(i * 7 % 256));
    return bytes;
}

// A field length of 10 has room for the leader alone, so every value that isn't empty goes to the
// memo file. The order of the rows matters: the binary value is written first and the picture
// behind it, which the test that cuts the memo file relies on. The type chooses between a graphic
// and a plain binary field.
void WritePictograms(const QString &folder, char type)
{
    WriteVersion1Table(folder,
        { "Piktogramme", { { "LfdNr", pxfAutoInc }, { "Bitmap", type, 10 } },
            { { 2, Binary() }, { 1, Picture() }, { 3, QByteArray() } }, {}, false, 1252 });
}

} // namespace

// Every memo, picture and binary value arrives whole, read back from a
// fresh open of the new catalogue.
TEST_F(Version1ImportTest, EveryMemoPictureAndBinaryValueOfTheMemoFileArrivesWhole)
{
    const QList<MemoCase> cases = MemoCases();
    ASSERT_GT(Picture().size(), 8192) << "the picture spans blocks";
    for (char type : { char(pxfGraphic), char(pxfBLOb) }) {
        SCOPED_TRACE(type == pxfGraphic ? "graphic field" : "binary field");
        // The first pass leaves media in its target, and the import refuses such a target, so each
        // field type gets a database of its own.
        NewDatabase(type == pxfGraphic ? "Bilder" : "Binaer");
        WriteVersion1Catalogue(Version1Folder);
        WriteMemoRecordings(Version1Folder, cases);
        WritePictograms(Version1Folder, type);
        ImportVersion1Data();
        Reopen();

        QMap<qint64, QStringList> memos;
        TMyTable *recordings = OpenTable("TVX2-Aufnahmen");
        for (recordings->first(); !recordings->eof(); recordings->next()) {
            memos[recordings->asInteger(0)]
                = { recordings->asString(recordings->FieldIndex("TechInfos", true)),
                      recordings->asString(recordings->FieldIndex("Inhalt", true)),
                      recordings->asString(recordings->FieldIndex("Kommentar", true)) };
        }
        CloseTable(recordings);
        // 3 special cases and 40 small ones make 43. The equal count also shows that the fixture's
        // own recordings 5 and 9 were replaced and didn't arrive as well.
        ASSERT_EQ(memos.size(), cases.size());
        for (const MemoCase &c : cases) {
            SCOPED_TRACE(c.number);
            EXPECT_EQ(memos.value(c.number), (QStringList { c.techInfos, c.content, c.comment }));
        }

        QMap<qint64, QByteArray> pictures;
        TMyTable *pictograms = OpenTable("TVX2-Piktogramme");
        for (pictograms->first(); !pictograms->eof(); pictograms->next())
            pictures[pictograms->asInteger(0)] = pictograms->value(1).toByteArray();
        CloseTable(pictograms);
        // Passing for both field types means that the eight bytes standing before a graphic value
        // were taken off, and that nothing was cut from a binary value, which has no such bytes.
        EXPECT_EQ(pictures.value(1), Picture()) << "byte for byte";
        EXPECT_EQ(pictures.value(2), Binary());
        EXPECT_TRUE(pictures.value(3).isEmpty());
        if (type == pxfGraphic) {
            EXPECT_FALSE(QImage::fromData(pictures.value(1)).isNull());
        }
    }
}

// A damaged memo file costs only the values it damages: those memos and
// pictures get the note, and everything else arrives.
TEST_F(Version1ImportTest, ADamagedMemoFileGivesTheNoteOnlyForTheValuesItDamages)
{
    // With 22 bytes a repeat, the "Inhalt" memos take 220, 3300 and 5500 bytes: sub-allocated, one
    // block of its own, two blocks of its own. The 150 bytes of "TechInfos" are over the 110 of
    // the record and share the sub-allocated block, while "Grüße" and "noch da" stay in the
    // record.
    const QString umlauts = QStringLiteral("Größe, Übermaß, Café; ");
    // Written in this order: a sub-allocated block (1) with slots 63 and 62,
    // a block of its own (2), two blocks of their own (3 and 4).
    const QList<MemoCase> cases = {
        { 20, QString(150, 't'), umlauts.repeated(10), "Grüße" },
        { 21, QString(), umlauts.repeated(150), QString() },
        { 22, QString(), umlauts.repeated(250), "noch da" },
    };
    struct Case
    {
        const char *name;
        const char *database;
        std::function<void(const QString &folder)> write;
        // The values expected to come as the note, for example "22|Inhalt". Everything not named
        // here must arrive unchanged, which is how the test notices damage that spreads.
        QStringList damaged; // "number|field"
    };
    const auto cut = [](const QString &file, qint64 size) {
        QFile f(file);
        ASSERT_TRUE(f.resize(size));
    };
    const QList<Case> damage = {
        { "memo file cut short", "Kurz",
            [&](const QString &folder) {
                WriteMemoRecordings(folder, cases);
                WritePictograms(folder, pxfGraphic);
                // Block 0 is the file's header, so the cut at 12388 bytes leaves blocks 1 and 2
                // whole and 100 bytes of block 3, where the long memo of recording 22 begins. In
                // the picture file the cut at 10192 bytes keeps the binary value's block 1 and
                // leaves 2000 bytes of the picture.
                cut(folder + "TVX_Aufnahme.mb", 3 * 4096 + 100);
                // The picture's blocks follow the binary value's block.
                cut(folder + "TVX_Piktogramme.mb", 2 * 4096 + 2000);
            },
            { "22|Inhalt", "1|Bitmap" } },
        { "leader pointing past the end of the memo file", "Dahinter",
            [&](const QString &folder) {
                WriteMemoRecordings(folder, cases, [](int row, int field, char *data, int len) {
                    // Row 1 is recording 21 and field 18 its "Inhalt". The leader is the field's
                    // last ten bytes: place at len - 10, length at len - 6, modification number at
                    // len - 2. Just the place is changed, to an offset of 1 MiB, far behind a file
                    // of a few blocks; the low byte 0xff stands for a block of its own.
                    if (row == 1 && field == 18)
                        PutLeader(data, len, 0x00100000u | 0xffu, qFromLittleEndian<quint32>(data + len - 6),
                            qFromLittleEndian<quint16>(data + len - 2));
                });
                WritePictograms(folder, pxfGraphic);
            },
            { "21|Inhalt" } },
        { "leader naming a slot that holds another value", "Andere",
            [&](const QString &folder) {
                WriteMemoRecordings(folder, cases, [](int row, int field, char *data, int len) {
                    // The low byte of the place is the slot. Adding 1 turns slot 62, the 220-byte
                    // "Inhalt" of recording 20, into slot 63, which holds its 150-byte
                    // "TechInfos". Length and modification number stay as they were, so the reader
                    // can notice that they don't fit the slot, and must not hand out the other
                    // memo's text.
                    if (row == 0 && field == 18)
                        PutLeader(data, len, qFromLittleEndian<quint32>(data + len - 10) + 1,
                            qFromLittleEndian<quint32>(data + len - 6),
                            qFromLittleEndian<quint16>(data + len - 2));
                });
                WritePictograms(folder, pxfGraphic);
            },
            { "20|Inhalt" } },
    };
    for (const Case &c : damage) {
        SCOPED_TRACE(c.name);
        NewDatabase(QString::fromLatin1(c.database));
        WriteVersion1Catalogue(Version1Folder);
        c.write(Version1Folder);
        ImportVersion1Data();
        Reopen();
        const QStringList fields = { "TechInfos", "Inhalt", "Kommentar" };
        TMyTable *recordings = OpenTable("TVX2-Aufnahmen");
        // Counts the recordings found again. Without it a recording that didn't arrive at all
        // would leave its comparisons undone and the test would still pass.
        int seen = 0;
        for (recordings->first(); !recordings->eof(); recordings->next()) {
            const qint64 number = recordings->asInteger(0);
            for (const MemoCase &m : cases) {
                if (m.number != number)
                    continue;
                ++seen;
                const QStringList expected = { m.techInfos, m.content, m.comment };
                for (int f = 0; f < fields.size(); ++f) {
                    const bool damaged = c.damaged.contains(QString("%1|%2").arg(number).arg(fields[f]));
                    EXPECT_EQ(recordings->asString(recordings->FieldIndex(fields[f], true)),
                        damaged ? DamagedNote() : expected[f])
                        << number << " " << fields[f].toStdString();
                }
                // The title lies in the record itself, so it has to arrive even where a memo of
                // the same recording was lost.
                EXPECT_EQ(recordings->asString(recordings->FieldIndex("Titel", true)),
                    QString("Titel %1").arg(number));
            }
        }
        CloseTable(recordings);
        EXPECT_EQ(seen, cases.size());
        QMap<qint64, QByteArray> pictures;
        TMyTable *pictograms = OpenTable("TVX2-Piktogramme");
        for (pictograms->first(); !pictograms->eof(); pictograms->next())
            pictures[pictograms->asInteger(0)] = pictograms->value(1).toByteArray();
        CloseTable(pictograms);
        EXPECT_EQ(pictures.value(1), c.damaged.contains("1|Bitmap") ? DamagedNote().toUtf8() : Picture())
            << "a damaged picture gets the note as its bytes";
        EXPECT_EQ(pictures.value(2), Binary());
    }
}

// Fields version 1 left empty arrive empty, whatever their type, in each
// kind of copy: never as a number nobody typed. Each row stands among rows
// with values, so the bytes after an empty field are not empty.
TEST_F(Version1ImportTest, FieldsLeftEmptyInVersion1ArriveEmpty)
{
    // An invalid QVariant is written as an empty field. The recording has 20 fields, of which the
    // number 7 alone is given.
    const QVariant empty;
    const QVariantList recording = { 7, empty, empty, empty, empty, empty, empty, empty, empty, empty, empty,
        empty, empty, empty, empty, empty, empty, empty, empty, empty };
    // Creates 24 invalid values, one for each field of the table, and then sets the number. As a
    // user category, 18 arrives as 103, which is the key looked up below.
    QVariantList category(24);
    category[0] = 18;
    WriteVersion1Catalogue(Version1Folder, 0,
        { { "Piktogramme", { { 4, empty } } }, { "EinLayouts", { { 3, empty, empty } } },
            { "Stw_P0001", { { 3, empty } } }, { "Pers_Fkts", { { 4, empty, empty } } },
            { "Hersteller", { { 5, empty, empty } } }, { "Standorte", { { 3, empty, empty, empty } } },
            { "Kategorien", { category } },
            { "Kassetten",
                { { 4, empty, empty, empty, empty, empty, empty, empty, empty, empty, empty, empty,
                    empty } } },
            { "Aufnahme", { recording } }, { "Motive", { { 9, empty, empty, empty } } },
            { "Musik", { { 9, empty, empty, empty, empty, empty, empty } } } });
    ImportVersion1Data();
    Reopen();

    // The fields of the row whose leading fields hold the key that are not
    // empty, with their values.
    const auto filled = [](const QString &table, const QVariantList &key, const QStringList &fields) {
        TMyTable *t = OpenTable(table);
        QStringList values;
        bool found = false;
        for (t->first(); !t->eof() && !found; t->next()) {
            // Starts as true and stays so while each leading field equals its part of the key: {
            // 2, 5 } needs 2 in field 0 and 5 in field 1. The loop ends after the first row that
            // matches.
            found = true;
            for (int k = 0; k < key.size(); ++k)
                found = found && t->value(k) == key[k];
            if (!found)
                continue;
            for (const QString &field : fields) {
                const int i = t->FieldIndex(field, true);
                // A text field may keep an empty text for an empty value.
                if (!t->isNull(i) && !t->value(i).toString().isEmpty())
                    values << field + "=" + t->value(i).toString();
            }
        }
        CloseTable(t);
        // A missing row would give the same empty list as a row whose fields are all empty, so it
        // has to be reported separately.
        EXPECT_TRUE(found) << table.toStdString();
        return values;
    };
    struct Case
    {
        const char *table;
        QVariantList key;
        QStringList empty;
        // Written as "field=value" in the form that filled returns, for fields that get a value
        // although version 1 had none.
        QStringList set; // what the import sets itself
    };
    const QList<Case> cases = {
        { "TVX2-Piktogramme", { 4 }, { "Bitmap" }, {} },
        { "TVX2-EinLayouts", { 3 }, { "Name", "SeitenFormat" }, {} },
        { "TVX2-Stw_P0001", { 3 }, { "Text" }, {} },
        { "TVX2-Pers_Fkts", { 4 }, { "Name", "Data" }, { "Rang=4" } },
        { "TVX2-MedHersteller", { 2, 5 }, { "Rang", "Name" }, {} },
        { "TVX2-Standorte", { 3 }, { "Rang", "Name", "Data" }, {} },
        { "TVX2-Kategorien", { 103 },
            { "Rang", "System", "Name", "Kurz", "LbTitel", "LbKlasse", "PicNr", "StwGrp1", "StwGrp4",
                "PersGrp1", "PersGrp6", "PersFkt1", "PersFkt6" },
            { "Basis=7" } },
        { "TVX2-Medien", { 4 }, { "Nummer", "Praefix", "Titel", "Standort" }, { "MedienArt=2", "Art=-1" } },
        { "TVX2-Kassetten", { 4 }, { "Laenge", "Hersteller", "Typ", "Videonorm", "EtikettNr", "EinlegerNr" },
            { "System=1", "LPFaktor=2" } },
        { "TVX2-Aufnahmen", { 7 },
            { "MediumNr", "Index", "TimeCode", "Laenge", "VonDatum", "BisDatum", "Titel", "Kategorie",
                "Klasse", "AufnGeraet", "TonInfo", "BildQualitaet", "TonQualitaet", "Generation", "TechInfos",
                "Inhalt", "Kommentar" },
            { "AufnOpts=0" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        QStringList fields = c.empty;
        for (const QString &set : c.set)
            fields << set.section('=', 0, 0);
        // The fields expected to be empty are asked for first and must add nothing to the result,
        // so what remains has to equal the set list exactly. For "TVX2-Pers_Fkts" the fields Name,
        // Data and Rang are asked for, and just "Rang=4" may come back.
        EXPECT_EQ(filled(c.table, c.key, fields), c.set);
    }
    EXPECT_FALSE(Rows("TVX2-VerlInfos", { "MediumNr" }).contains("4")) << "lent to nobody";
    // An index field is never blank in the new tables: its zero value is
    // their empty value.
    const QStringList scenes = Rows("TVX2-Szenen", { "AufnNr", "TimeCode", "Laenge", "Beschreibung" });
    EXPECT_TRUE(scenes.contains("9|0||")) << scenes.join("\n").toStdString();
    const QStringList music
        = Rows("TVX2-Musik", { "AufnNr", "TimeCode", "Laenge", "Titel", "Interpret", "Quelle", "Gema" });
    EXPECT_TRUE(music.contains("9|0|||||")) << music.join("\n").toStdString();
}

namespace {

// What the header of a Paradox table says of its layout.
struct ParadoxHeader
{
    int recordSize;
    int headerSize;
    int blockSize;
};

// Reads three little-endian values from the start of the file: the record size at 0, the header
// size at 2 and, at 5, the block size in units of 1024 bytes, so a 2 there means 2048. The file
// must hold at least these six bytes, so it is read before it is cut.
ParadoxHeader ReadParadoxHeader(const QString &path)
{
    const QByteArray bytes = testsupport::readBytes(path);
    return { qFromLittleEndian<quint16>(bytes.constData()), qFromLittleEndian<quint16>(bytes.constData() + 2),
        quint8(bytes[5]) * 1024 };
}

// Keeps the first size bytes of the file. The function returns nothing because ASSERT_TRUE can be
// used in void functions only.
void CutFile(const QString &path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.resize(size));
}

} // namespace

// A table a failing disk cut short is damaged, however much of it can still
// be read: the import stops with the table error naming it and the
// catalogue stays as it was; no record is skipped or made up of what lies
// behind the end of the file.
TEST_F(Version1ImportTest, ATableCutShortStopsTheImportWithTheTableErrorNamingIt)
{
    // Enough scenes to fill more than three data blocks, which the cases below need when they cut
    // the table after two and a half or three blocks.
    QList<QVariantList> scenes;
    for (int i = 0; i < 320; ++i)
        scenes.append({ 5, i * 10, 5, QString("Szene %1").arg(i) });
    struct Case
    {
        const char *name;
        const char *table;
        std::function<void(const QString &path)> spoil;
    };
    const QList<Case> cases = {
        { "record count above what the file holds", "TVX_Motive",
            [](const QString &path) {
                QByteArray bytes = testsupport::readBytes(path);
                // The number of records is a 32-bit value at offset 6. Raised by one, it announces
                // a record that no block holds, while all the blocks themselves are intact.
                qToLittleEndian(qFromLittleEndian<quint32>(bytes.constData() + 6) + 1, bytes.data() + 6);
                testsupport::writeBytes(path, bytes);
            } },
        { "a block cut in half", "TVX_Motive",
            [](const QString &path) {
                const ParadoxHeader header = ReadParadoxHeader(path);
                // Header and two whole blocks remain, and half of the third. Records from the
                // first half of that block could still be read, but the table counts as damaged
                // all the same.
                CutFile(path, header.headerSize + 2 * header.blockSize + header.blockSize / 2);
            } },
        { "the last block cut after its first record", "TVX_Motive",
            [](const QString &path) {
                const ParadoxHeader header = ReadParadoxHeader(path);
                // The 6 bytes are the head of a data block, which comes before its records. The
                // last block thus keeps its head and one complete record, and still announces
                // those that were cut off.
                CutFile(path, QFileInfo(path).size() - header.blockSize + 6 + header.recordSize);
            } },
        { "the last blocks missing", "TVX_Motive",
            [](const QString &path) {
                const ParadoxHeader header = ReadParadoxHeader(path);
                // This cut falls exactly between two blocks. No block is left in part, so the loss
                // shows only in the blocks that the header counts and the file no longer has.
                CutFile(path, header.headerSize + 3 * header.blockSize);
            } },
        { "the recordings cut in the middle", "TVX_Aufnahme",
            [](const QString &path) { CutFile(path, QFileInfo(path).size() / 2); } },
        { "the protected categories cut in their only block", "TVX_Kategorien",
            [](const QString &path) {
                const ParadoxHeader header = ReadParadoxHeader(path);
                // Leaves two whole records of the encrypted table and 10 bytes of the third, so
                // the damage lies inside a block that has to be decrypted before its records can
                // be read.
                CutFile(path, header.headerSize + 6 + header.recordSize * 2 + 10);
            } },
    };
    // Taken once before the loop. Each failed import is compared with this same state, so changes
    // can't build up from case to case without being seen.
    const QStringList before = Dump();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteVersion1Catalogue(Version1Folder, 100, { { "Motive", scenes } });
        c.spoil(Version1Folder + c.table + ".db");
        try {
            ImportVersion1Data();
            ADD_FAILURE() << "taken over as a success";
        } catch (const ETabError &error) {
            EXPECT_EQ(error.Kind, TabErrorKind::Damaged);
            // The error names the table without its extension, whereas the message adds ".DB" to
            // it.
            EXPECT_EQ(error.TableName, c.table);
            EXPECT_EQ(error.message(), QString("Tabelle \"%1.DB\" ist beschädigt!").arg(c.table));
        }
        EXPECT_FALSE(TFrmActionStatus::Instance()->isVisible());
        EXPECT_EQ(Dump(), before);
    }
}

// A damaged block chain: the first data block names as its successor a
// block behind the end of the file, which pxlib "reads" without a word and
// whose records it makes up of what its buffer last held. The records of
// the first block still read; the first one behind it makes the table
// damaged, and no record is handed out.
TEST(Version1TableTest, ABlockChainNamingABlockBehindTheEndOfTheFileIsDamaged)
{
    testsupport::TempFolder temp;
    const QString folder = temp.file("Kette");
    QList<QVariantList> rows;
    // Each record takes 4 bytes for the number and 100 for the name, so 400 of them come to 41600
    // bytes. The numbers run from 1, which makes the record at index i the one numbered i + 1.
    for (int i = 0; i < 400; ++i)
        rows.append({ i + 1, QString("Eintrag %1").arg(i + 1) });
    WriteVersion1Table(
        folder, { "Kette", { { "LfdNr", pxfLong }, { "Name", pxfAlpha, 100 } }, rows, {}, false, 1252 });
    const QString path = folder + "/TVX_Kette.db";
    QByteArray bytes = testsupport::readBytes(path);
    const ParadoxHeader header = ReadParadoxHeader(path);
    // Both are 16-bit values of the table's header: the count of blocks in use and the number of
    // the block the chain starts with. Blocks are counted from 1, hence the firstBlock - 1 when
    // the position in the file is worked out.
    const int blocks = qFromLittleEndian<quint16>(bytes.constData() + 0x0C);
    const int firstBlock = qFromLittleEndian<quint16>(bytes.constData() + 0x0E);
    ASSERT_GE(blocks, 2) << "the records fill more than one block";
    char *block = bytes.data() + header.headerSize + (firstBlock - 1) * header.blockSize;
    // A block's head holds at offset 4 where its last record starts, counted from the first one.
    // With records of 104 bytes, a value of 1872 means 1872 / 104 + 1 = 19 records.
    const int inFirstBlock = qFromLittleEndian<qint16>(block + 4) / header.recordSize + 1;
    ASSERT_LT(inFirstBlock, rows.size());
    // The first two bytes of a block name its successor. 40 more than the blocks in use lies
    // behind the end of the file, and the record count in the header stays as it was, so the table
    // can still be opened and reports all its records.
    qToLittleEndian(quint16(blocks + 40), block);
    testsupport::writeBytes(path, bytes);

    TVersion1Table table(folder, "TVX_Kette");
    ASSERT_EQ(table.RecordCount(), rows.size());
    // Records are read by an index from 0, so this is the last one of the first block and its
    // number equals inFirstBlock. The next index is the first that needs the broken link.
    table.Read(inFirstBlock - 1);
    EXPECT_EQ(table.Integer("LfdNr"), inFirstBlock);
    try {
        table.Read(inFirstBlock);
        ADD_FAILURE() << "read as record " << table.Integer("LfdNr");
    } catch (const ETabError &error) {
        EXPECT_EQ(error.Kind, TabErrorKind::Damaged);
        EXPECT_EQ(error.message(), "Tabelle \"TVX_Kette.DB\" ist beschädigt!");
    }
    // The read before this one succeeded. Its values must be gone too, or a caller could take the
    // previous record for the one that failed.
    EXPECT_FALSE(table.Value(0).isValid()) << "nothing of the record is handed out";
}

// Texts are read in the code page the table names.
TEST(Version1TableTest, TextsAreDecodedFromTheTablesCodePage)
{
    testsupport::TempFolder temp;
    // The same letters have different bytes in these pages: "ö" is F6 in windows-1252 but 94 in
    // 850 and 437. Reading with a fixed code page would therefore spoil at least one of the
    // passes.
    for (int codePage : { 1252, 850, 437 }) {
        SCOPED_TRACE(codePage);
        const QString folder = temp.file(QString::number(codePage));
        // With 60 bytes for the memo field, the short note stays in the record. Alpha and memo
        // texts are thus both checked for the table's code page, without a memo file taking part.
        WriteVersion1Table(folder,
            { "Namen", { { "LfdNr", pxfLong }, { "Name", pxfAlpha, 30 }, { "Notiz", pxfMemoBLOb, 60 } },
                { { 1, "Größe Übermaß", "Schöne Grüße" } }, {}, false, codePage });
        TVersion1Table table(folder, "TVX_Namen");
        ASSERT_EQ(table.RecordCount(), 1);
        table.Read(0);
        EXPECT_EQ(table.Text("Name"), "Größe Übermaß");
        EXPECT_EQ(table.Text("notiz"), "Schöne Grüße") << "field names without case";
        EXPECT_EQ(table.Integer("LfdNr"), 1);
        EXPECT_EQ(table.FieldIndex("Fehlt", false), -1);
        EXPECT_THROW(table.FieldIndex("Fehlt"), ETabError);
    }
}

// A field left empty reads as empty whatever its type, also where the
// bytes after it are not empty; a zero and a false are values.
TEST(Version1TableTest, AnEmptyFieldOfEveryTypeReadsAsEmpty)
{
    testsupport::TempFolder temp;
    // Each type is put into a table of its own between a number and a text. Types without a length
    // take their own size, and the memo and binary types get 20 bytes, including the leader.
    const QList<V1Field> types
        = { { "Alpha", pxfAlpha, 10 }, { "Short", pxfShort }, { "Long", pxfLong }, { "AutoInc", pxfAutoInc },
              { "Number", pxfNumber }, { "Currency", pxfCurrency, 8 }, { "Logical", pxfLogical },
              { "Date", pxfDate }, { "Memo", pxfMemoBLOb, 20 }, { "FmtMemo", pxfFmtMemoBLOb, 20 },
              { "Blob", pxfBLOb, 20 }, { "Graphic", pxfGraphic, 20 }, { "Bytes", pxfBytes, 8 } };
    for (const V1Field &type : types) {
        SCOPED_TRACE(type.name);
        const QString folder = temp.file(type.name);
        // The first record has "folgt" right behind the empty field, so a read that runs over the
        // field's end would find bytes there. In the second record the last field is empty as
        // well.
        WriteVersion1Table(folder,
            { "Leer", { { "Nr", pxfLong }, type, { "Danach", pxfAlpha, 8 } },
                { { 1, {}, "folgt" }, { 2, {}, {} } }, {}, false, 1252 });
        TVersion1Table table(folder, "TVX_Leer");
        ASSERT_EQ(table.RecordCount(), 2);
        table.Read(0);
        EXPECT_FALSE(table.Value(1).isValid()) << table.Value(1).toString().toStdString();
        EXPECT_TRUE(table.IsNull(1));
        EXPECT_EQ(table.Text("Danach"), "folgt");
        table.Read(1);
        EXPECT_FALSE(table.Value(1).isValid()) << "as the last field's neighbour";
        EXPECT_FALSE(table.Value(2).isValid()) << "the last field";
    }
    // Paradox marks an empty number by zero bytes throughout and stores real values with the sign
    // bit flipped, so a short 0 is 80 00 and differs from an empty one. A reader that mixes up the
    // two would return no value for this row.
    const QString folder = temp.file("Null");
    WriteVersion1Table(folder,
        { "Null",
            { { "Short", pxfShort }, { "Long", pxfLong }, { "Number", pxfNumber },
                { "Logical", pxfLogical } },
            { { 0, 0, 0.0, false }, { -1, -1, -0.5, true } }, {}, false, 1252 });
    TVersion1Table table(folder, "TVX_Null");
    table.Read(0);
    EXPECT_EQ(table.Value(0), QVariant(qint64(0)));
    EXPECT_EQ(table.Value(1), QVariant(qint64(0)));
    EXPECT_EQ(table.Value(2), QVariant(0.0));
    EXPECT_EQ(table.Value(3), QVariant(false));
    // Negative values are the other half of that encoding: their top bit is clear, as in an empty
    // field, and for a floating-point number such as -0.5 all the bits are inverted, not just the
    // sign.
    table.Read(1);
    EXPECT_EQ(table.Value(0), QVariant(qint64(-1)));
    EXPECT_EQ(table.Value(1), QVariant(qint64(-1)));
    EXPECT_EQ(table.Value(2), QVariant(-0.5));
    EXPECT_EQ(table.Value(3), QVariant(true));
}

} // namespace
