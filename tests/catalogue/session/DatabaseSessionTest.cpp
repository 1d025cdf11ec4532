/*
 * Exercises opening, closing, packing, copying, moving and deleting a catalogue on real files in
 * temporary folders. The fixture creates one template catalogue per suite and copies it for each
 * test; a test then alters its copy through raw tables or the engine, calls OpenDatabaseFiles and
 * compares the result code with the global state, such as registered tables, error texts and
 * loaded lists. Loops over cases call TearDown and SetUp by hand to start again from a fresh copy.
 * Closing leaves DatabaseIni null, so tests that go on with the settings call OpenDatabaseIni
 * again first. Locks, races and interrupted creation need a second process, and the child routines
 * report to the test by lines on standard output.
 */
#include "DatabaseSession.h"

#include "CatalogueSchema.h"
#include "CreateDatabase.h"
#include "DatabaseSettings.h"
#include "DeletionCounters.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "ProgramSettings.h"
#include "ProgressIndicator.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TDMPiktogramme.h"
#include "TKategorie.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TStandortInfo.h"
#include "TablePassword.h"

#include "Database.h"
#include "EngineError.h"
#include "Session.h"
#include "Sqlite.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>

#include <unistd.h>

namespace {

// Stands in for the progress display. Each run adds its announced length to starts, so the list's
// size is the number of runs, while its first and last entries belong to the first and latest run.
class RecordingProgress final : public ProgressIndicator
{
public:
    void Start(int count, bool, bool) override { starts.append(count); }
    void Step() override { ++steps; }
    void SetPosition(int) override { }
    void Finish() override { ++finishes; }

    QList<int> starts;
    int steps = 0;
    int finishes = 0;
};

QString CatalogueFileIn(const QString &tablesFolder)
{
    return engine::Database::catalogueFile(tablesFolder);
}

// The session's private folders that exist now.
QStringList SessionFolders()
{
    // The temporary folder is shared with other running programs, so callers compare with a list
    // taken earlier and do not expect an empty one.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
        .entryList({ QStringLiteral("tvx2-session-*") }, QDir::Dirs | QDir::Hidden);
}

int ActiveTableCount()
{
    QList<TMyTable *> tables;
    GetActiveTables(tables);
    return int(tables.size());
}

// A table of the catalogue opened for the test itself: closed and
// unregistered, with the password of the protected tables.
std::unique_ptr<TMyTable> RawTable(const QString &tablesFolder, const QString &name)
{
    // Added on every call, because closing the database takes the password out of the session
    // again.
    engine::Session::instance().addPassword(CatalogueTablePassword());
    std::unique_ptr<TMyTable> table(OpenTableAt(tablesFolder, name, QString(), false, false, true));
    table->open();
    return table;
}

void SetField(TMyTable &table, const char *field, const QVariant &value)
{
    // Columns are addressed by name, so the tests do not depend on the order of the fields.
    table.setValue(table.FieldIndex(QString::fromLatin1(field), true), value);
}

int FreePages(const QString &tablesFolder)
{
    const auto database = engine::Database::open(tablesFolder);
    // SQLite counts the unused pages of the whole file here, not of one table; deleted rows leave
    // such pages until the file is compacted. The -1 for a missing row can pass neither for an
    // empty list nor for a filled one.
    engine::sqlite::Statement statement(database->connection(), QStringLiteral("PRAGMA freelist_count"));
    return statement.step() ? int(statement.columnInt(0)) : -1;
}

// Holds the database in another process, as a second program would
// (shared, or exclusively with "exclusive").
TVX_CHILD_ROUTINE(holdDatabaseShared)
{
    // Anything but the word "exclusive" opens it shared. The table held here is not the one named
    // in the expected error: the opening program already fails at TVX2-Kategorien, since the lock
    // concerns the database as a whole.
    TMyTable *table = OpenTableAt(args.value(0), QStringLiteral("TVX2-Etiketten"), QString(),
        args.value(1) != QLatin1String("exclusive"), false, false);
    std::printf("held\n");
    // The test waits for this line, so it must come after the opening, and it must be flushed
    // because output into a pipe is buffered. The sleep lets a forgotten child end by itself after
    // a minute.
    std::fflush(stdout);
    ::sleep(60);
    CloseTable(table);
    return 0;
}

// Opens the database of a folder as the program does, reports the result
// code and keeps the database open until it is killed.
TVX_CHILD_ROUTINE(openDatabaseAndReport)
{
    // Has to come first: it sets CurrentDBTablesFolder, which is passed to the opening below.
    SetCurrentDatabase(args.value(0), QStringLiteral("Filme"));
    OpenDatabaseIni(args.value(0), QStringLiteral("Filme"));
    std::printf("%d\n", int(OpenDatabaseFiles(CurrentDBTablesFolder)));
    std::fflush(stdout);
    // The process must stay alive to keep its hold. If the winner of a race ended here, the other
    // program could open the database too.
    for (;;)
        ::pause();
}

// Creates the catalogue of a tables folder, says when it starts and ends.
TVX_CHILD_ROUTINE(createDatabaseTables)
{
    // Printed before the creation begins, so the delay until the kill is measured from here and
    // not from the start of the process.
    std::printf("start\n");
    std::fflush(stdout);
    CreateDatabaseTables(args.value(0));
    std::printf("made\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// Kills the child when the test ends, however it ends.
struct ChildReaper
{
    // A pid of 0 means there is nothing to kill. A test that kills the child itself must reset
    // this member, or the destructor would do it a second time.
    testsupport::RunningChild child;
    ~ChildReaper()
    {
        if (child.pid)
            testsupport::killChild(child);
    }
};

// Gives each test its own copy of a new, closed catalogue with its settings loaded. The tests open
// it themselves, so that they can spoil or fill it beforehand.
class DatabaseSessionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // One new database for the whole suite; each test works on a copy.
        templateFolder = new QTemporaryDir;
        CreateDatabaseTables(TemplateTables());
        // SetUp copies the template as a plain file, so no table may be left open on it.
        CloseAllTables();
    }

    // The derived fixture inherits both suite functions, so its suite builds a template of its own
    // after this one has been deleted.
    static void TearDownTestSuite()
    {
        delete templateFolder;
        templateFolder = nullptr;
    }

    static QString TemplateTables() { return templateFolder->filePath(QStringLiteral("DB")); }

    // Also called in the middle of tests, after TearDown. The home folder lives as long as the
    // test object, so a second call finds the folders and files of the previous case still there.
    // The deletion counters are global and would otherwise carry over from one test to the next.
    void SetUp() override
    {
        SetProgressLine(&progress);
        ResetDeletedRecordingCount();
        ResetDeletedMediaCount();
        databaseFolder = home.file(QStringLiteral("Filme")) + QLatin1Char('/');
        // CurrentDBTablesFolder and CurrentDBPicturesFolder follow from this call, so it precedes
        // their use.
        SetCurrentDatabase(databaseFolder, QStringLiteral("Filme"));
        tablesFolder = CurrentDBTablesFolder;
        QDir().mkpath(tablesFolder);
        QDir().mkpath(CurrentDBPicturesFolder);
        // QFile::copy does not replace an existing file; without the removal, a second SetUp in
        // the same test would fail at the copy.
        QFile::remove(CatalogueFileIn(tablesFolder));
        ASSERT_TRUE(QFile::copy(CatalogueFileIn(TemplateTables()), CatalogueFileIn(tablesFolder)));
        OpenDatabaseIni(databaseFolder, QStringLiteral("Filme"));
    }

    void TearDown() override
    {
        // Observers capture local variables of the tests by reference, and those may be gone by
        // now, so the observer goes before anything else can call it.
        SetCatalogueLoadObserver({});
        CloseDatabaseFiles();
        // Undoes the case that takes the write permission from the catalogue.
        QFile(CatalogueFileIn(tablesFolder)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        SetCurrentDatabase(QString(), QString());
        // The progress object is a member of the fixture and is destroyed soon after, so the
        // global pointer must not outlive it.
        SetProgressLine(nullptr);
    }

    // A cassette with one recording on it; returns the medium's number.
    int AddCassetteWithRecording(const QString &title)
    {
        // The medium comes first, because the cassette and the recording both refer to it by its
        // number.
        auto media = RawTable(tablesFolder, QStringLiteral("TVX2-Medien"));
        media->append();
        SetField(*media, "MedienArt", 2);
        SetField(*media, "Nummer", 1);
        SetField(*media, "Titel", QStringLiteral("Kassette eins"));
        SetField(*media, "Standort", 1);
        media->post();
        // Column 0 is read only after the post, when the new row has its number.
        const int medium = int(media->asInteger(0));

        auto cassettes = RawTable(tablesFolder, QStringLiteral("TVX2-Kassetten"));
        cassettes->append();
        SetField(*cassettes, "MediumNr", medium);
        SetField(*cassettes, "Laenge", 240);
        cassettes->post();

        auto recordings = RawTable(tablesFolder, QStringLiteral("TVX2-Aufnahmen"));
        recordings->append();
        SetField(*recordings, "MediumNr", medium);
        SetField(*recordings, "Titel", title);
        // A new catalogue already has a category 1; the test of the loading order relies on
        // finding it.
        SetField(*recordings, "Kategorie", 1);
        SetField(*recordings, "Laenge", 90.0);
        recordings->post();
        return medium;
    }

public:
    // Used by the fixtures of the result codes too.
    void SetVersion(int major, int minor)
    {
        // The database version is kept in two ordinary number fields of the first row of the
        // categories, major in StwGrp1 and minor in StwGrp2, so overwriting them is enough to pose
        // as another version.
        auto categories = RawTable(tablesFolder, QStringLiteral("TVX2-Kategorien"));
        categories->first();
        categories->edit();
        SetField(*categories, "StwGrp1", major);
        SetField(*categories, "StwGrp2", minor);
        categories->post();
    }

protected:
    // Leaves free pages in the file, as deleted rows do until packing.
    void LeaveDeletedRows(const QString &tableName)
    {
        auto table = RawTable(tablesFolder, tableName);
        engine::Transaction transaction(*table->database());
        // 100 rows of 2000 characters make 200,000 in all, more than fits into one page, so
        // deleting them frees whole pages and not just room inside one.
        const QString filler(2000, QLatin1Char('x'));
        for (int i = 0; i < 100; ++i) {
            table->append();
            if (tableName == QLatin1String("TVX2-Medien")) {
                // Gives each row a number of its own, 500 to 599.
                SetField(*table, "Nummer", 500 + i);
                SetField(*table, "Infos", filler);
            } else {
                SetField(*table, "Inhalt", filler);
            }
            table->post();
        }
        table->first();
        // There is no step to the next row: the loop relies on remove() moving on by itself. It
        // empties the whole table, including rows that were there before.
        while (!table->eof())
            table->remove();
        transaction.commit();
    }

    testsupport::TempFolder home;
    QString databaseFolder;
    QString tablesFolder;
    RecordingProgress progress;

    static QTemporaryDir *templateFolder;
};

QTemporaryDir *DatabaseSessionTest::templateFolder = nullptr;

// One fixture per result code: what is spoiled, the code, the table the
// dialog names and what else the code must show.
struct OpenCase
{
    const char *name;
    // Null means that nothing in the files is changed; a child process holds the database instead.
    std::function<void(DatabaseSessionTest &, const QString &tablesFolder)> spoil;
    quint8 code;
    // Compared as the beginning of the reported name; empty means that no table may be named.
    QString table;
};

TEST_F(DatabaseSessionTest, EveryResultCodeFromItsFixtureAndClosingLeavesNoTable)
{
    const auto dropTable = [](const QString &table) {
        // The name is captured by value, since the returned function runs long after the parameter
        // has gone.
        return [table](DatabaseSessionTest &, const QString &folder) {
            engine::Database::open(folder)->dropTable(table);
        };
    };
    const std::vector<OpenCase> cases {
        { "no tables folder",
            [](DatabaseSessionTest &, const QString &folder) { QDir(folder).removeRecursively(); },
            OpenResultNotFound, QString() },
        { "no categories table", dropTable(QStringLiteral("TVX2-Kategorien")), OpenResultNotFound,
            QString() },
        { "major version 3", [](DatabaseSessionTest &t, const QString &) { t.SetVersion(3, 0); },
            OpenResultNewerVersion, QString() },
        { "music table missing", dropTable(QStringLiteral("TVX2-Musik")), OpenResultTableError,
            QStringLiteral("TVX2-Musik") },
        { "another program reads the database", nullptr, OpenResultLocked,
            QStringLiteral("TVX2-Kategorien") },
        { "another program holds the database", nullptr, OpenResultLocked,
            QStringLiteral("TVX2-Kategorien") },
        { "primary index of the media missing",
            [](DatabaseSessionTest &, const QString &folder) {
                engine::Database::open(folder)->dropIndex(QStringLiteral("TVX2-Medien"), QString());
            },
            OpenResultDamaged, QStringLiteral("TVX2-Medien") },
        { "a scene field missing",
            [](DatabaseSessionTest &, const QString &folder) {
                // The table is made again from its definition without the last field, so it exists
                // and can be opened but lacks one column.
                engine::TableDef scenes = CatalogueTable(QStringLiteral("TVX2-Szenen"));
                scenes.fields.removeLast();
                const auto database = engine::Database::open(folder);
                database->dropTable(scenes.name);
                database->createTable(scenes);
            },
            OpenResultFieldMissing, QStringLiteral("TVX2-Szenen") },
        { "read-only catalogue",
            [](DatabaseSessionTest &, const QString &folder) {
                QFile(CatalogueFileIn(folder)).setPermissions(QFile::ReadOwner | QFile::ReadGroup);
            },
            OpenResultReadOnly, QString() },
        { "damaged catalogue file",
            [](DatabaseSessionTest &, const QString &folder) {
                // 4096 equal bytes cannot pass for an SQLite file, which begins with a fixed
                // header text. The expected code is that of an unreadable version, unlike the
                // missing index, which is reported as damage.
                QFile file(CatalogueFileIn(folder));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(QByteArray(4096, '\x5a'));
            },
            OpenResultVersionError, QString() },
    };

    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Closes what the previous case left and copies the template anew, so the damage of one
        // case never reaches the next.
        TearDown();
        SetUp();
        testsupport::RunningChild holder;
        if (c.spoil) {
            c.spoil(*this, tablesFolder);
        } else {
            // The kind of lock is read from the case's name: "holds" gives an exclusive one,
            // "reads" a shared one. Renaming these cases can change what they test. Both must be
            // reported as locked.
            holder = testsupport::startChild(QStringLiteral("holdDatabaseShared"),
                { tablesFolder,
                    std::string_view(c.name).find("holds") != std::string_view::npos ? "exclusive"
                                                                                     : "shared" });
            // Opening before the child has its lock could succeed, so the test waits for the
            // child's word.
            ASSERT_EQ(testsupport::readChildLine(holder), QStringLiteral("held"));
        }
        // Spoiling through RawTable has put the password into the session. Without it, the opening
        // must show that it supplies the password itself.
        engine::Session::instance().removeAllPasswords();

        EXPECT_EQ(OpenDatabaseFiles(tablesFolder), c.code);
        // A missing field is named by the table object, which may add ".DB".
        EXPECT_TRUE(c.table.isEmpty() ? OpenErrorTableName.isEmpty() : OpenErrorTableName.startsWith(c.table))
            << OpenErrorTableName.toStdString();
        // The codes are compared by their order: from OpenResultTableError upwards they come with
        // a message, read-only being the exception here.
        if (c.code >= OpenResultTableError && c.code != OpenResultReadOnly) {
            EXPECT_FALSE(OpenErrorMessage.isEmpty());
        }
        if (c.code == OpenResultReadOnly || c.code <= OpenResultNewerVersion) {
            EXPECT_EQ(ActiveTableCount(), 0) << "nothing is opened after the version check said no";
        }
        EXPECT_EQ(DatabaseOpenFailed(), c.code >= OpenResultTableError);

        // The child keeps its lock until the closing has been checked, so closing must also cope
        // with a database that could not be opened.
        CloseDatabaseFiles();
        EXPECT_EQ(ActiveTableCount(), 0);
        EXPECT_EQ(DatabaseIni, nullptr);
        if (holder.pid)
            testsupport::killChild(holder);
    }
}

TEST_F(DatabaseSessionTest, VersionTextShowsTheStoredVersion)
{
    // The minor number is filled up to two digits, so 2 and 7 give "2.07", but it is not cut, so
    // 12 and 345 give "12.345". The text must be set even when the version is refused.
    struct Case
    {
        int major, minor;
        quint8 code;
        const char *text;
    };
    // A later major version shows as itself, not as "2.xx"; an earlier one
    // opens like a current one.
    const Case cases[] {
        { 2, 0, OpenResultOK, "2.00" },
        { 2, 7, OpenResultOK, "2.07" },
        { 2, 15, OpenResultOK, "2.15" },
        { 1, 3, OpenResultOK, "1.03" },
        { 3, 0, OpenResultNewerVersion, "3.00" },
        { 3, 2, OpenResultNewerVersion, "3.02" },
        { 12, 345, OpenResultNewerVersion, "12.345" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        SetVersion(c.major, c.minor);
        // Emptied first, so a text left by the previous case cannot pass as this one's.
        DatabaseVersionText.clear();
        EXPECT_EQ(OpenDatabaseFiles(tablesFolder), c.code);
        EXPECT_EQ(DatabaseVersionText, QString::fromLatin1(c.text));
    }
}

TEST_F(DatabaseSessionTest, CheckDatabaseVersionAnswersAndRaisesKindFive)
{
    // CheckDatabaseVersion is called here without OpenDatabaseFiles, so the test sets the folder
    // and adds the password itself.
    SetTablesFolder(tablesFolder);
    engine::Session::instance().addPassword(CatalogueTablePassword());
    int major = 2;
    EXPECT_EQ(CheckDatabaseVersion(QStringLiteral("TVX2-Kategorien"), major), VersionOK);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(CheckDatabaseVersion(QStringLiteral("TVX2-Gibtsnicht"), major), VersionTableNotFound);

    // The medium table has no version fields: reading fails, without a table name.
    try {
        CheckDatabaseVersion(QStringLiteral("TVX2-Standorte"), major);
        // Reached only when the call returns, so a missing exception fails just as a wrong one
        // does.
        ADD_FAILURE() << "no error";
    } catch (const ETabError &error) {
        EXPECT_EQ(error.Kind, 5);
        EXPECT_TRUE(error.TableName.isEmpty());
        EXPECT_TRUE(error.message().contains(QLatin1String("StwGrp1"))) << error.message().toStdString();
    }
}

TEST_F(DatabaseSessionTest, TablesFolderMustBeTheCurrentDatabases)
{
    // The other folder gets a sound copy of the template, so the refusal can only come from the
    // folder not being that of the current database.
    const QString other = home.file(QStringLiteral("Andere/DB"));
    QDir().mkpath(other);
    ASSERT_TRUE(QFile::copy(CatalogueFileIn(TemplateTables()), CatalogueFileIn(other)));
    EXPECT_EQ(OpenDatabaseFiles(other), OpenResultTableError);
    EXPECT_TRUE(OpenErrorMessage.contains(QLatin1String("Andere/DB"))) << OpenErrorMessage.toStdString();
    EXPECT_TRUE(DatabaseOpenFailed());
    CloseDatabaseFiles();

    // The same folder written another way agrees.
    EXPECT_EQ(OpenDatabaseFiles(tablesFolder + QLatin1Char('/')), OpenResultOK)
        << OpenErrorMessage.toStdString();
}

TEST_F(DatabaseSessionTest, SessionPrivateFolderIsMadePerUserAndClearedOnClose)
{
    // Drops a private folder left by an earlier test; otherwise it would be in the list taken next
    // and spoil the comparison.
    engine::Session::instance().clearPrivateDir();
    const QStringList before = SessionFolders();

    // Nothing to open: the private folder is not touched.
    EXPECT_EQ(OpenDatabaseFiles(home.file(QStringLiteral("Leer/DB"))), OpenResultNotFound);
    EXPECT_EQ(SessionFolders(), before);
    CloseDatabaseFiles();

    OpenDatabaseIni(databaseFolder, QStringLiteral("Filme"));
    ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK);
    // The path is noted while the database is open, to check after closing that the folder is
    // gone.
    const QString made = engine::Session::instance().privateDir();
    EXPECT_EQ(SessionFolders().size(), before.size() + 1);
    EXPECT_FALSE(QFileInfo(made).fileName().compare(QLatin1String("TVX2"), Qt::CaseInsensitive) == 0);
    // The mask keeps only the rights of group and others. One bit left over means that someone
    // besides the owner could get at the folder.
    EXPECT_EQ(QFileInfo(made).permissions()
            & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeOther
                | QFile::ExeGroup),
        QFileDevice::Permissions {});
    EXPECT_EQ(QFileInfo(made).ownerId(), ::getuid());
    // This handle is kept across the closing so the same question can be asked twice: the session
    // may open the protected table while the database is open, and no longer afterwards.
    const auto database = engine::Database::open(tablesFolder);
    EXPECT_TRUE(database->sessionMayOpen(QStringLiteral("TVX2-Medien")));

    CloseDatabaseFiles();
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_EQ(SessionFolders(), before);
    EXPECT_FALSE(database->sessionMayOpen(QStringLiteral("TVX2-Medien")))
        << "the password stays in the session";
}

TEST_F(DatabaseSessionTest, FailuresWithoutACodeOfTheirOwnNeverReadAsSuccess)
{
    // Table errors give the general table error and keep their table name, whether their kind is
    // known (4) or not (9). Engine errors name no table; busy and control files in use become
    // "locked", damage stays damage, and the rest, including a foreign exception, falls back to
    // the table error. None may end as OpenResultOK.
    struct Case
    {
        const char *name;
        std::function<void()> raise;
        quint8 code;
        QString table;
    };
    const Case cases[] {
        { "table error of kind 4",
            [] { throw ETabError(4, QStringLiteral("TVX2-Medien"), QString(), QStringLiteral("Art 4")); },
            OpenResultTableError, QStringLiteral("TVX2-Medien") },
        { "table error of an unknown kind",
            [] { throw ETabError(9, QStringLiteral("TVX2-Musik"), QString(), QStringLiteral("Art 9")); },
            OpenResultTableError, QStringLiteral("TVX2-Musik") },
        { "engine error from a loader",
            [] { throw engine::EngineError(engine::ErrorCode::General, QStringLiteral("Lesefehler")); },
            OpenResultTableError, QString() },
        { "busy database under a loader",
            [] { throw engine::EngineError(engine::ErrorCode::TableBusy, QStringLiteral("belegt")); },
            OpenResultLocked, QString() },
        { "damaged file under a loader",
            [] { throw engine::EngineError(engine::ErrorCode::Damaged, QStringLiteral("kaputt")); },
            OpenResultDamaged, QString() },
        { "network control files in use under a loader",
            [] { throw engine::EngineError(NetControlFilesInUse, QStringLiteral("Netzsteuerdateien")); },
            OpenResultLocked, QString() },
        { "any other failure", [] { throw std::runtime_error("anderer Fehler"); }, OpenResultTableError,
            QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The observer throws when the step OpenStandorte is announced, so the exception arises in
        // the middle of loading, as one from a loader would. It refers to the current case and is
        // removed by TearDown at the start of the next round.
        SetCatalogueLoadObserver([&](const QString &step) {
            if (step == QLatin1String("OpenStandorte"))
                c.raise();
        });
        EXPECT_EQ(OpenDatabaseFiles(tablesFolder), c.code);
        EXPECT_EQ(OpenErrorTableName, c.table);
        EXPECT_FALSE(OpenErrorMessage.isEmpty());
        EXPECT_TRUE(DatabaseOpenFailed());
    }
}

TEST_F(DatabaseSessionTest, NewDatabaseOpensAndLoadsInOrder)
{
    const int medium = AddCassetteWithRecording(QStringLiteral("Der große Film"));
    TDMPiktogramme pictograms;

    QStringList steps;
    SetCatalogueLoadObserver([&](const QString &step) {
        steps << step;
        // What a step relies on is there when it runs.
        if (step == QLatin1String("OpenCategories")) {
            EXPECT_GT(PersCategoryCount(), 1);
        }
        if (step == QLatin1String("LoadMedia")) {
            EXPECT_GT(StandorteByNr.Count(), 0);
        }
        if (step == QLatin1String("LoadRecordings")) {
            // Asserted before the list is touched, since the pseudo medium would say nothing about
            // loading. The medium must already count its recording at this point, before the
            // recordings themselves are loaded.
            ASSERT_NE(MediumByLfdNr(medium), PseudoMedium());
            EXPECT_EQ(MediumByLfdNr(medium)->AufnListe.Count(), 1);
        }
    });

    ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
    EXPECT_FALSE(DatabaseOpenFailed());
    EXPECT_EQ(DatabaseVersionText, QStringLiteral("2.00"));
    EXPECT_EQ(TablesFolder(), tablesFolder);

    // The order carries the dependencies checked above: personal categories before the categories,
    // locations before the media, media before the recordings. ProgressFinish marks the end of the
    // tables' progress run; the recordings have a second one.
    const QStringList expected { "CurrentMedium", "ReadFieldIndexes", "CreateLookupCaches", "PadArticles",
        "LoadAufnOpts", "OpenStwCategories", "OpenPersCategories", "OpenCategories", "OpenStandorte",
        "OpenProjekte", "LoadMedia", "LoadLendingData", "LoadLayoutLists", "LoadPictograms", "ProgressFinish",
        "CreateRecordingLists", "LoadRecordings" };
    EXPECT_EQ(steps, expected);
    ASSERT_FALSE(progress.starts.isEmpty());
    EXPECT_EQ(progress.starts.first(), 59);
    // The tables' run and the recordings' run, each ended.
    EXPECT_EQ(progress.starts.size(), 2);
    EXPECT_EQ(progress.finishes, 2);

    // The kept tables stay open and registered; the checked ones do not.
    for (const QString &name : KeptDatabaseTables())
        EXPECT_NE(RegisteredTable(name), nullptr) << name.toStdString();
    EXPECT_EQ(RegisteredTable(QStringLiteral("TVX2-Artikel")), nullptr);
    EXPECT_NE(RegisteredTable(QStringLiteral("TVX2-Etiketten")), nullptr);
    // Without a stored one, the first medium becomes the current one.
    EXPECT_EQ(CurrentMedium, MediumByLfdNr(medium));
    EXPECT_NE(CategoryByNumber(1), UnknownCategory());
    ASSERT_EQ(RecordingsByLfdNr().Count(), 1);
    // The row was stored as "Der große Film"; the leading article is split off on loading, so
    // Titel holds only the rest.
    EXPECT_EQ(RecordingsByLfdNr().Item<TAufnInfo>(0)->Titel, QStringLiteral("große Film"));

    // Closing and opening again gives the same catalogue.
    CloseDatabaseFiles();
    EXPECT_EQ(ActiveTableCount(), 0);
    EXPECT_EQ(ArtikelLookup, nullptr);
    OpenDatabaseIni(databaseFolder, QStringLiteral("Filme"));
    // The observer stays in place across the closing, so only its list has to be emptied before
    // the second run.
    steps.clear();
    ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(RecordingsByLfdNr().Count(), 1);
    // Still 1 and not 2: a list that survived the closing would have received the recording a
    // second time.
    EXPECT_EQ(MediumByLfdNr(medium)->AufnListe.Count(), 1);
}

TEST_F(DatabaseSessionTest, ClosingWritesTheCurrentMedium)
{
    const int medium = AddCassetteWithRecording(QStringLiteral("Ein Titel"));
    const QString settingsFile = DatabaseIniFileName(QStringLiteral("Filme"));

    ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
    // No current medium is stored as -1. The default of 0 used in reading tells this apart from an
    // entry that was never written.
    CurrentMedium = nullptr;
    CloseDatabaseFiles();
    EXPECT_EQ(
        TMyMemIniFile(settingsFile).ReadInteger(QStringLiteral("Status"), QStringLiteral("Kassette"), 0), -1);

    OpenDatabaseIni(databaseFolder, QStringLiteral("Filme"));
    ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK);
    CurrentMedium = MediumByLfdNr(medium);
    CloseDatabaseFiles();
    EXPECT_EQ(
        TMyMemIniFile(settingsFile).ReadInteger(QStringLiteral("Status"), QStringLiteral("Kassette"), 0),
        medium);
    EXPECT_EQ(CurrentMedium, nullptr);

    // Closing what is closed already does nothing.
    CloseDatabaseFiles();
    EXPECT_EQ(ActiveTableCount(), 0);
}

// The entry window takes titles of 90 characters: they survive a fresh
// open, also in a catalogue written while the column held 80 (its stored
// size grows on opening, its titles stay). The table layer refuses a text
// longer than its column rather than cutting it.
TEST_F(DatabaseSessionTest, TitlesKeepEveryCharacterTheEntryWindowTakes)
{
    {
        // The size of the column stands in the stored definition as text, so replacing 90 by 80
        // there imitates an older catalogue. The block ends the direct connection before the table
        // layer opens the file.
        engine::sqlite::Connection file(CatalogueFileIn(tablesFolder), false, false);
        file.exec("UPDATE tvx_tables SET definition = replace(definition, '\"name\":\"Titel\",\"size\":90', "
                  "'\"name\":\"Titel\",\"size\":80') WHERE name = 'TVX2-Aufnahmen'");
        // Shows that the table's row was found. SQLite counts a row as changed even if the
        // replacement found nothing, so the new size is checked separately below.
        ASSERT_EQ(file.changes(), 1) << "the older catalogue's definition";
    }
    const QString old80(80, QLatin1Char('a'));
    // 90 characters with a different last one, so a title cut by even a single character is
    // noticed.
    const QString title90 = QString(89, QLatin1Char('b')) + QLatin1Char('Z');
    AddCassetteWithRecording(old80);
    {
        auto recordings = RawTable(tablesFolder, QStringLiteral("TVX2-Aufnahmen"));
        EXPECT_EQ(recordings->field(recordings->FieldIndex(QStringLiteral("Titel"), true)).size, 80);
        recordings->first();
        recordings->edit();
        try {
            // The refusal must come when the value is set, before any post.
            SetField(*recordings, "Titel", title90);
            ADD_FAILURE() << "a text longer than its column was taken";
        } catch (const EDBEngineError &error) {
            EXPECT_EQ(error.code(), 15361);
            EXPECT_EQ(error.message(),
                QStringLiteral("Der Text für das Feld \"Titel\" ist länger als 80 Zeichen."));
        }
        // Ends the edit without storing, so the row keeps its 80 characters for the check after
        // opening.
        recordings->cancel();
    }

    ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
    ASSERT_EQ(RecordingsByLfdNr().Count(), 1);
    TAufnInfo *recording = RecordingsByLfdNr().Item<TAufnInfo>(0);
    EXPECT_EQ(recording->Titel, old80) << "the older file's titles stay";
    // Fits only because opening has widened the column from 80 to 90; the raw table refused this
    // very title before.
    recording->Titel = title90;
    SaveRecording(recording, false);
    CloseDatabaseFiles();

    OpenDatabaseIni(databaseFolder, QStringLiteral("Filme"));
    ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
    ASSERT_EQ(RecordingsByLfdNr().Count(), 1);
    EXPECT_EQ(RecordingsByLfdNr().Item<TAufnInfo>(0)->Titel, title90);
    CloseDatabaseFiles();

    auto recordings = RawTable(tablesFolder, QStringLiteral("TVX2-Aufnahmen"));
    recordings->first();
    recordings->edit();
    // 91 characters, one more than the widened column takes; the stored title must come through
    // the refused edit unharmed.
    EXPECT_THROW(SetField(*recordings, "Titel", title90 + QLatin1Char('!')), EDBEngineError);
    recordings->cancel();
    EXPECT_EQ(recordings->asString(recordings->FieldIndex(QStringLiteral("Titel"), true)), title90);
}

TEST_F(DatabaseSessionTest, TwoProgramsRacingForOneDatabase)
{
    // Exactly one opens; the other is told the database is locked, never
    // that its version could not be read.
    CloseDatabaseFiles();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The reapers are made anew in each round, and their destructors kill both children at its
        // end, which frees the database for the next race.
        ChildReaper first { testsupport::startChild(
            QStringLiteral("openDatabaseAndReport"), { databaseFolder }) };
        ChildReaper second { testsupport::startChild(
            QStringLiteral("openDatabaseAndReport"), { databaseFolder }) };
        QStringList codes { testsupport::readChildLine(first.child).trimmed(),
            testsupport::readChildLine(second.child).trimmed() };
        // Either child may win, so the answers are sorted before the comparison. "0" is the
        // successful opening, "4" the locked database.
        codes.sort();
        EXPECT_EQ(codes, QStringList({ "0", "4" }));
    }
}

TEST_F(DatabaseSessionTest, FailedOpeningLeavesTheSettingsFileToItsHolder)
{
    const QString settingsFile = DatabaseIniFileName(QStringLiteral("Filme"));
    ChildReaper holder { testsupport::startChild(
        QStringLiteral("holdDatabaseShared"), { tablesFolder, "exclusive" }) };
    ASSERT_EQ(testsupport::readChildLine(holder.child), QStringLiteral("held"));
    ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultLocked);
    // Meanwhile the holding program saves its settings.
    {
        // Written while this program still has its own settings loaded from before, which are now
        // out of date.
        TMyMemIniFile theirs(settingsFile);
        theirs.WriteInteger(QStringLiteral("Status"), QStringLiteral("Kassette"), 42);
        theirs.WriteString(QStringLiteral("Medien-Nummern"), QStringLiteral("Trenner"), QStringLiteral("/"));
        theirs.UpdateFile();
    }
    // Read back from disk as the reference. Closing after the failed opening must not write the
    // older settings over it, which would lose the 42 and the separator.
    const QString saved = TMyMemIniFile(settingsFile).GetText();
    CloseDatabaseFiles();
    EXPECT_EQ(TMyMemIniFile(settingsFile).GetText(), saved);
    EXPECT_EQ(DatabaseIni, nullptr);

    // Once the other program is gone, opening and closing write as usual.
    testsupport::killChild(holder.child);
    // The child has been killed already; resetting it keeps the reaper from doing so again.
    holder.child = {};
    OpenDatabaseIni(databaseFolder, QStringLiteral("Filme"));
    ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
    // With no current medium, closing must replace the stored 42 by -1, which proves that a
    // successful opening makes the program write again.
    CurrentMedium = nullptr;
    CloseDatabaseFiles();
    EXPECT_EQ(
        TMyMemIniFile(settingsFile).ReadInteger(QStringLiteral("Status"), QStringLiteral("Kassette"), 0), -1);
}

TEST_F(DatabaseSessionTest, CreationKilledAtRandomMomentsLeavesAUsableFolder)
{
    CloseDatabaseFiles();
    // The fixed seed gives the same delays in every run; where in the creation a kill falls still
    // depends on the speed of the machine.
    std::mt19937 random(1216);
    // Child start-up comes before "start". Every other kill lands in the
    // first milliseconds, where the catalogue file comes into being; the
    // rest spread over the whole creation.
    std::uniform_int_distribution<int> earlyMs(0, 15);
    std::uniform_int_distribution<int> anyMs(0, 700);
    int completed = 0;
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE(kill);
        // Each attempt has a folder of its own, Neu0 to Neu19, so nothing left by one kill can
        // help or hinder the next.
        const QString folder = home.file(QStringLiteral("Neu%1").arg(kill)) + QLatin1Char('/');
        SetCurrentDatabase(folder, QStringLiteral("Neu"));
        const QString tables = CurrentDBTablesFolder;
        QDir().mkpath(tables);
        {
            // The block sets the moment of the kill: after the sleep the reaper goes out of scope
            // and ends the child. Even attempts wait 0 to 15 ms, odd ones up to 700 ms.
            ChildReaper creator { testsupport::startChild(
                QStringLiteral("createDatabaseTables"), { tables }) };
            ASSERT_EQ(testsupport::readChildLine(creator.child), QStringLiteral("start"));
            QThread::msleep(static_cast<unsigned long>(kill % 2 == 0 ? earlyMs(random) : anyMs(random)));
        }
        OpenDatabaseIni(folder, QStringLiteral("Neu"));
        // Two outcomes are accepted, a complete database or none at all. A half-made catalogue
        // would show as any other code and fail.
        quint8 result = OpenDatabaseFiles(tables);
        if (result == OpenResultOK) {
            ++completed;
        } else {
            // No database yet: creating it again works, and it opens.
            EXPECT_EQ(result, OpenResultNotFound) << OpenErrorMessage.toStdString();
            CloseDatabaseFiles();
            EXPECT_NO_THROW(CreateDatabaseTables(tables));
            CloseAllTables();
            OpenDatabaseIni(folder, QStringLiteral("Neu"));
            result = OpenDatabaseFiles(tables);
            EXPECT_EQ(result, OpenResultOK) << OpenErrorMessage.toStdString();
        }
        CloseDatabaseFiles();
        // A kill may leave a temporary file behind; it must be gone after the next opening or
        // creation.
        EXPECT_TRUE(QDir(tables).entryList({ "*.tmp" }, QDir::Files).isEmpty());
    }
    // Most kills land inside the creation.
    EXPECT_LT(completed, 20);
}

TEST_F(DatabaseSessionTest, PackingAfterEnoughDeletions)
{
    // Recordings are packed from 7 deletions and media from 11; at 6 and 10 nothing happens yet.
    // Each count is judged by itself, so 7 and 10 reset only the recordings. With force a single
    // deletion is enough, but with no deletions at all nothing is packed even then.
    struct Case
    {
        int recordings, media;
        bool force;
        int recordingsAfter, mediaAfter;
    };
    // A packed table's count goes back to 0; the file loses its free pages.
    const Case cases[] {
        { 6, 0, false, 6, 0 },
        { 7, 0, false, 0, 0 },
        { 0, 10, false, 0, 10 },
        { 0, 11, false, 0, 0 },
        { 7, 10, false, 0, 10 },
        { 1, 1, true, 0, 0 },
        { 0, 0, true, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.recordings << " recordings, " << c.media << " media, force " << c.force);
        TearDown();
        SetUp();
        // Only one table leaves free pages, the media if the case counts any. With 7 and 10 the
        // pages come from the media although the recordings are packed; they vanish all the same,
        // because free pages belong to the file and not to a table.
        LeaveDeletedRows(c.media > 0 ? QStringLiteral("TVX2-Medien") : QStringLiteral("TVX2-Aufnahmen"));
        ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
        // Without free pages to begin with, finding none afterwards would prove nothing.
        ASSERT_GT(FreePages(tablesFolder), 0);
        for (int i = 0; i < c.recordings; ++i)
            CountDeletedRecording();
        for (int i = 0; i < c.media; ++i)
            CountDeletedMedium();

        PackTablesIfNeeded(c.force);

        EXPECT_EQ(DeletedRecordingCount(), c.recordingsAfter);
        EXPECT_EQ(DeletedMediaCount(), c.mediaAfter);
        // A count that went down is the sign of packing: for 7 and 10 it is 0 < 7, so the file
        // must have no free pages. For 0 and 0 with force neither went down, so the pages must
        // still be there.
        const bool packed = c.recordingsAfter < c.recordings || c.mediaAfter < c.media;
        EXPECT_EQ(FreePages(tablesFolder) == 0, packed);
        // The packed tables stay open for the model.
        EXPECT_TRUE(RegisteredTable(QStringLiteral("TVX2-Aufnahmen"))->active());
        EXPECT_TRUE(RegisteredTable(QStringLiteral("TVX2-Medien"))->active());
        EXPECT_EQ(RegisteredTable(QStringLiteral("TVX2-Medien"))->recordCount(), 0);
    }
}

TEST_F(DatabaseSessionTest, NoPackingWhileTheFilesMayNotBeWrittenAndPackingOnceTheyMay)
{
    LeaveDeletedRows(QStringLiteral("TVX2-Aufnahmen"));
    ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
    // Eight deletions are above the limit of six, so only the missing write access can stop the
    // packing.
    for (int i = 0; i < 8; ++i)
        CountDeletedRecording();
    {
        const testsupport::ReadOnlyFolder readOnly(databaseFolder);
        // Taken after the folder has become read-only, so a difference can only come from the call
        // below.
        const QString before = testsupport::folderState(databaseFolder);
        EXPECT_NO_THROW(PackTablesIfNeeded(false));
        // The count must survive the refused packing; it is what makes the second call, after the
        // block, catch up on it.
        EXPECT_EQ(DeletedRecordingCount(), 8);
        EXPECT_EQ(testsupport::folderState(databaseFolder), before);
    }
    PackTablesIfNeeded(false);
    EXPECT_EQ(DeletedRecordingCount(), 0);
    EXPECT_EQ(FreePages(tablesFolder), 0);
}

TEST_F(DatabaseSessionTest, NoPackingWhileClosed)
{
    // Again enough deletions for packing, but only the settings are loaded and no table is open.
    // The count stays, so the packing is put off and not lost.
    for (int i = 0; i < 8; ++i)
        CountDeletedRecording();
    PackTablesIfNeeded(false);
    EXPECT_EQ(DeletedRecordingCount(), 8);
}

// Adds to the closed catalogue what may lie beside it: a lock file, an old index file, a foreign
// text file and two pictures, one of them in a subfolder. The tests then check file by file what
// is taken along, left or deleted.
class DatabaseFilesTest : public DatabaseSessionTest
{
protected:
    void SetUp() override
    {
        DatabaseSessionTest::SetUp();
        CloseAllTables();
        Write(tablesFolder + QStringLiteral("/Katalog.lck"), "");
        Write(tablesFolder + QStringLiteral("/ALT.PX"), "alter Index");
        Write(tablesFolder + QStringLiteral("/notiz.txt"), "bleibt");
        // The pictures folder already ends with a separator and takes the name directly, unlike
        // the tables folder above.
        Write(CurrentDBPicturesFolder + QStringLiteral("cover.jpg"), "Bild 1");
        Write(CurrentDBPicturesFolder + QStringLiteral("Szenen/s1.png"), "Bild 2");
        // The final slash is needed, as the tests append the subfolders directly to this path.
        target = home.file(QStringLiteral("Ziel")) + QLatin1Char('/');
        QDir().mkpath(target + QStringLiteral("DB"));
        QDir().mkpath(target + QStringLiteral("Bilder"));
    }

    static void Write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        // A missing file gives a text that matches none of the contents written here, so it cannot
        // be taken for an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(fehlt)");
    }

    // Names from subfolders are given with their relative path, and hidden files are included.
    // Leaving out "." and ".." keeps the recursion from running in circles. The sort puts capitals
    // first, so "Szenen/s1.png" comes before "cover.jpg".
    static QStringList Files(const QString &folder)
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString &sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &name : Files(folder + QLatin1Char('/') + sub))
                names << sub + QLatin1Char('/') + name;
        names.sort();
        return names;
    }

    QString target;
};

TEST_F(DatabaseFilesTest, CopyTakesTheCatalogueAndThePictures)
{
    EXPECT_TRUE(CopyPictureFiles(target));
    EXPECT_TRUE(CopyDatabaseFiles(target));

    // The copy takes the catalogue and the old index file, but neither the lock file nor the
    // foreign text file. The checks below make sure that the source keeps all of its files.
    EXPECT_EQ(Files(target + QStringLiteral("DB")), QStringList({ "ALT.PX", "Katalog.DB" }));
    EXPECT_EQ(Files(target + QStringLiteral("Bilder")), QStringList({ "Szenen/s1.png", "cover.jpg" }));
    EXPECT_EQ(Read(target + QStringLiteral("Bilder/Szenen/s1.png")), "Bild 2");
    EXPECT_EQ(Files(tablesFolder), QStringList({ "ALT.PX", "Katalog.DB", "Katalog.lck", "notiz.txt" }));
    EXPECT_EQ(Files(CurrentDBPicturesFolder), QStringList({ "Szenen/s1.png", "cover.jpg" }));
    // The database files were copied last, so the latest run is theirs, with one step for each of
    // the two files.
    EXPECT_EQ(progress.starts.last(), 2);

    // The copy is a database of its own.
    SetCurrentDatabase(target, QStringLiteral("Kopie"));
    OpenDatabaseIni(target, QStringLiteral("Kopie"));
    EXPECT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
}

TEST_F(DatabaseFilesTest, MoveEmptiesTheOldFoldersAndNeverReplacesAPicture)
{
    // A picture of the same name already waits in the target. It makes the move report failure,
    // yet the other picture must still be moved.
    Write(target + QStringLiteral("Bilder/cover.jpg"), "schon da");

    EXPECT_FALSE(MovePictureFiles(target)) << "one picture could not be moved";
    EXPECT_TRUE(MoveDatabaseFiles(target));

    // Unlike copying, moving takes the lock file along; only the foreign text file stays behind.
    EXPECT_EQ(Files(target + QStringLiteral("DB")), QStringList({ "ALT.PX", "Katalog.DB", "Katalog.lck" }));
    EXPECT_EQ(Files(tablesFolder), QStringList({ "notiz.txt" }));
    EXPECT_EQ(Files(target + QStringLiteral("Bilder")), QStringList({ "Szenen/s1.png", "cover.jpg" }));
    EXPECT_EQ(Read(target + QStringLiteral("Bilder/cover.jpg")), "schon da");
    EXPECT_EQ(Files(CurrentDBPicturesFolder), QStringList({ "cover.jpg" }));
    // The subfolder goes once its only picture has been moved.
    EXPECT_FALSE(QFileInfo::exists(CurrentDBPicturesFolder + QStringLiteral("Szenen")));

    SetCurrentDatabase(target, QStringLiteral("Filme"));
    OpenDatabaseIni(target, QStringLiteral("Filme"));
    EXPECT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
}

TEST_F(DatabaseFilesTest, DeleteRemovesTheCatalogueFilesOnly)
{
    EXPECT_TRUE(DeleteDatabaseFiles());
    EXPECT_EQ(Files(tablesFolder), QStringList({ "notiz.txt" }));
    EXPECT_EQ(Files(CurrentDBPicturesFolder), QStringList({ "Szenen/s1.png", "cover.jpg" }));
    // One step more than in copying, because the lock file is deleted too.
    EXPECT_EQ(progress.starts.last(), 3);

    // Without a current database there is no folder to delete in.
    SetCurrentDatabase(QString(), QString());
    EXPECT_FALSE(DeleteDatabaseFiles());
    EXPECT_FALSE(CopyDatabaseFiles(target));
    EXPECT_FALSE(CopyPictureFiles(target));
}

} // namespace
