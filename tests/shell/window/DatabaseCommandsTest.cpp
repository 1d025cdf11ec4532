// The database commands of the main window, each with a real database in a
// temporary folder and the folder dialog answered through its seam.
#include "TFrmMenue.h"

#include "CreateDatabase.h"
#include "DatabaseFolderDialogs.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "ImageButtonKinds.h"
#include "MediaModel.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "TFrmStatus.h"
#include "TInfoLabel.h"
#include "TMyMemIniFile.h"
#include "TView.h"
#include "Table.h"

#include "FullDisk.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Holds a database open in another process until it is killed.
TVX_CHILD_ROUTINE(holdDatabase)
{
    // Runs in the child process that the in-use test starts. Its first argument is the catalogue
    // folder, the "DB" folder below the database folder, and the table object lives as long as the
    // process, so the lock ends when the parent kills the child.
    auto table = std::make_unique<engine::Table>();
    table->setDatabaseName(args.value(0));
    // The lock holds the whole database, whichever table takes it.
    table->setTableName(QStringLiteral("TVX2-Standorte"));
    // Exclusive use is set before the open, so that the open itself takes the lock and there is no
    // moment in which the table is open but shared.
    table->setExclusive(true);
    table->open();
    // This line is the handshake: the parent waits for "holding" before it starts its window, so
    // it cannot get to the database before the lock is taken. The flush is needed because output
    // to a pipe is buffered and this process does not end by itself to empty the buffer.
    std::printf("holding\n");
    std::fflush(stdout);
    // A handled signal makes pause() return, so the loop puts the process back to sleep and the
    // lock stays until the kill.
    for (;;)
        ::pause();
}

// One scripted reply of the folder dialog. The tests fill it by position, as in { true, target,
// "Sammlung", true }, so the order of the fields is part of its use. With ok false the dialog
// counts as cancelled and the other fields are not looked at.
struct FolderAnswer
{
    bool ok = true;
    QString folder;
    QString name;
    bool create = true;
};

// What a command handed to the folder dialog, recorded before the reply overwrites folder and
// name. It shows the mode and the proposal a user would have seen, for cancelled dialogs too.
struct FolderAsked
{
    TDatabaseFolderMode mode;
    QString folder;
    QString name;
};

// Walks the folder depth first and gives paths relative to it, such as "Bilder/Serie/folge.png",
// sorted by name within each directory, so that two lists compare directly. Directories themselves
// are not listed: an empty folder, or one that does not exist, gives an empty list. Tests that
// care about leftover folders therefore check those separately.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    const QDir base(folder);
    // The lambda calls itself, which a variable declared with auto could not do from its own
    // initialiser, hence the std::function captured by reference.
    std::function<void(const QString &)> walk = [&](const QString &path) {
        const QDir dir(path);
        for (const QFileInfo &info :
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            if (info.isDir())
                walk(info.filePath());
            else
                files.append(base.relativeFilePath(info.filePath()));
        }
    };
    walk(folder);
    return files;
}

// Reads the first column of the first row past the program's own table layer. It gives -1 when the
// file does not open, the statement does not compile or no row comes back. Since the open mode
// does not include creation, a missing catalogue ends in -1 and not in a new empty file.
int sqliteNumber(const QString &catalogue, const char *sql)
{
    sqlite3 *db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(QFile::encodeName(catalogue).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        // Finalising comes before closing, because sqlite3_close refuses a connection that still
        // has a statement. A null statement is allowed here, and the handle is closed after a
        // failed open as well, since SQLite usually hands one out even then.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// Changes a catalogue behind the program's back, so it belongs before start(), while no window has
// the file open. It returns nothing because the ASSERT macros need a void function; a failed
// ASSERT leaves this helper but not the test that called it.
void sqliteRun(const QString &catalogue, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(catalogue).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives each test a main window over databases in its own temporary folder. The program keeps its
// state in globals (the known list, the current database, the program settings, the status window,
// the dialog seams), so SetUp and TearDown have to put these back or one test would leak into the
// next. A test usually builds databases, calls start(), queues answers and triggers an action.
class DatabaseCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBasics(QStringList());
        InitSettings();
#ifdef TVX_BITMAPS_DIR
        SetBitmapFolder(QStringLiteral(TVX_BITMAPS_DIR));
#endif
        // The known databases exist twice, as the list in memory and as the section "Datenbanken"
        // of the program settings. Both are emptied, so that a test starts with just the databases
        // it makes known itself.
        KnownDatabases.clear();
        ProgramIni->EraseSection(QStringLiteral("Datenbanken"));
        SetCurrentDatabase(QString(), QString());
        CommandLineDatabaseFile.clear();
        ProgramIni->WriteBoolValue(QStringLiteral("Optionen"), QStringLiteral("DlgProgEnde"), false);
        TFrmMenue::SetTerminateHook([] {});
        status = std::make_unique<TFrmStatus>();
        SetFrmStatus(status.get());
        SetDatabaseFolderDialog(
            [this](QWidget *, TDatabaseFolderMode mode, QString &folder, QString &name, bool &create) {
                // The question is recorded first, so that even an unanswered or cancelled dialog
                // leaves a trace in folderAsked.
                folderAsked.append({ mode, folder, name });
                // With no answer queued the dialog counts as cancelled. A command that asks
                // unexpectedly thus comes back at once and does not wait for a user.
                if (folderAnswers.isEmpty())
                    return false;
                const FolderAnswer answer = folderAnswers.takeFirst();
                if (!answer.ok)
                    return false;
                folder = answer.folder;
                name = answer.name;
                create = answer.create;
                return true;
            });
        // Stands in for the file dialog of the open command. An empty string in the queue means
        // cancel, just like an empty queue, so { QString(), path } cancels the first question and
        // answers the second with the path.
        SetDatabaseFileQuestion([this](QWidget *, const QString &start) -> std::optional<QString> {
            fileStarts.append(start);
            if (fileAnswers.isEmpty())
                return std::nullopt;
            const QString answer = fileAnswers.takeFirst();
            if (answer.isEmpty())
                return std::nullopt;
            return answer;
        });
        InstallDatabaseCommands();
    }
    void TearDown() override
    {
        // The window goes first, while the program settings, the status window and the database
        // files it works with still exist. The steps below then take these away in turn.
        form.reset();
        CloseDatabaseFiles();
        // The global pointer is cleared before the status window is destroyed, so that nothing can
        // reach it through a dangling pointer in between.
        SetFrmStatus(nullptr);
        status.reset();
        // The name is fetched while ProgramIni still exists, and the file is removed after
        // DoneSettings, so that a write during the shutdown of the settings would not leave it
        // behind for the next test.
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
        KnownDatabases.clear();
        SetCurrentDatabase(QString(), QString());
        ClearShellCommands();
        ClearDatabaseFolderDialogs();
        SetBitmapFolder(QString());
        // View numbers run from 1 to ViewCount inclusive, and each is registered again with an
        // empty value.
        for (int n = 1; n <= ViewCount; ++n)
            RegisterView(n, {});
        TFrmMenue::SetTerminateHook({});
    }

    QString folderOf(const QString &name) const
    {
        // The closing slash is part of the form used throughout: the tests append "DB/Katalog.DB"
        // or "Filme.tx2db" directly and compare the result with CurrentDBFolder as a plain string.
        return temp.file(name) + "/";
    }
    // A sample database known to the program (last in the known list).
    QString makeDatabase(const QString &name, int media = 3, int perMedium = 2, bool known = true)
    {
        const QString folder = folderOf(name);
        // One name serves for both the folder and the database, so makeDatabase("Filme") gives
        // Filme/Filme.tx2db with the catalogue in Filme/DB. Tests that need the two to differ
        // build the sample by hand.
        MakeSampleCatalogue(folder, name, media, perMedium);
        // Building the sample may leave it set as the current database. It is cleared here so that
        // start() decides what opens; the first-start test, which has no known database, depends
        // on none being set.
        SetCurrentDatabase(QString(), QString());
        if (known) {
            // A known database has to be entered in both places, the list and the program
            // settings, because the tests check them separately. With known set to false it exists
            // on disk alone, as a database the program has yet to meet.
            KnownDatabases.append({ name, folder });
            ProgramIni->WriteString(QStringLiteral("Datenbanken"), name, folder);
        }
        return folder;
    }
    void addPictures(const QString &folder)
    {
        // The pictures lie on two levels, so that a copy or move which takes just the top level of
        // "Bilder" is noticed. Each file holds its own path as content, so mixed-up files would
        // differ in their bytes.
        QDir().mkpath(folder + "Bilder/Serie");
        for (const char *file : { "Bilder/titel.jpg", "Bilder/Serie/folge.png" }) {
            QFile out(folder + file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray("Bild ") + file);
        }
    }
    // The main window after its start-up, with the first known database open.
    void start()
    {
        // The first known database plays the part of the one used last. With an empty list nothing
        // is set, and the start-up then runs the command for a new database. A file named on the
        // command line takes precedence over what is set here.
        if (!KnownDatabases.isEmpty())
            SetCurrentDatabase(KnownDatabases[0].Folder, KnownDatabases[0].Name);
        form = std::make_unique<TFrmMenue>();
        // SetUp has installed the commands already, but a test may have cleared them since, as the
        // one about missing dialogs does.
        InstallDatabaseCommands();
        // The two idle steps of the start-up are called directly and in their order, so no event
        // loop has to run. Once both are done the tests expect the database to be open, so any
        // answers the start-up needs must be queued before start().
        form->StartUpFirstIdle();
        form->StartUpSecondIdle();
    }
    void trigger(const char *action)
    {
        QAction *item = form->Action(QString::fromLatin1(action));
        ASSERT_NE(item, nullptr);
        // QAction::trigger does nothing on a disabled action. Without this check a test that
        // expects "nothing changed" would pass although the command never ran.
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
    }
    QStringList knownNames() const
    {
        QStringList names;
        for (const TKnownDatabase &db : KnownDatabases)
            names.append(db.Name);
        return names;
    }
    QStringList storedKnown() const
    {
        // The keys are sorted because the order of the entries in the settings file is not what
        // these tests check. The order that counts, most recent first, is read from knownNames().
        QStringList keys = ProgramIni->ReadSection(QStringLiteral("Datenbanken"));
        keys.sort();
        return keys;
    }
    QStringList switchEntries() const
    {
        QStringList names;
        // Texts come in menu order, so an index into this list is also the index for actions()[n]
        // when a test triggers an entry.
        for (QAction *item : form->Menu("MIDBWechseln")->actions())
            names.append(item->text());
        return names;
    }
    bool databaseOpen() const
    {
        // Both parts are needed: a settings object must exist, and the last opening must not have
        // failed.
        return DatabaseIni && !DatabaseOpenFailed();
    }

    // Declared first and so destroyed last: the folder with the databases outlives the windows
    // that work in it, even if TearDown did not get to release them.
    testsupport::TempFolder temp;
    std::unique_ptr<TFrmStatus> status;
    std::unique_ptr<TFrmMenue> form;
    // Replies are taken from the front, one for each dialog, so they must be queued in the order
    // in which the commands will ask.
    QList<FolderAnswer> folderAnswers;
    QList<FolderAsked> folderAsked;
    QStringList fileAnswers;
    QStringList fileStarts;
};

} // namespace

TEST_F(DatabaseCommandsTest, ANewNameNeedsFiveCharactersNoFileNameCharacterAndNoKnownName)
{
    makeDatabase("Filme");
    start();
    struct Case
    {
        const char *name;
        const char *dialog; // nullptr: accepted
        // A null text means that just the name of the dialog is checked; the empty name uses this,
        // since it gets the same message as the short one.
        const char *text;
    };
    // The cases sit at the limits of the rule. "Vier" has four characters and is refused, "Fünfe"
    // has exactly five and passes. "FILME" differs from the known "Filme" in case alone and still
    // counts as the same name.
    const Case cases[] = {
        { "Vier", "MsgNameError",
            "Der Datenbank-Name darf nicht leer sein und muss\nmindestens 5 Zeichen haben." },
        { "", "MsgNameError", nullptr },
        { "Fünfe", nullptr, nullptr },
        { "Ab/cde", "MsgNameInvalid", "Im Datenbank-Namen ist das Zeichen \"/\" nicht erlaubt!" },
        { "Ab\"cde", "MsgNameInvalid", "Im Datenbank-Namen ist das Zeichen \"\"\" nicht erlaubt!" },
        { "FILME", "MsgDBNameExists",
            "Eine Datenbank mit dem Namen \"FILME\"\nist dem Programm bereits bekannt.\n\n"
            "Die Datenbank-Namen müssen eindeutig sein!\n\nGeben Sie bitte einen anderen Datenbank-Namen "
            "an." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswers answers;
        // The answer is queued for accepted names as well, where it stays unused; that no dialog
        // came up is what the check for an empty list proves.
        answers.Answer(mrOk);
        EXPECT_EQ(form->CheckDatabaseName(QString::fromUtf8(c.name)), c.dialog == nullptr);
        if (!c.dialog) {
            EXPECT_TRUE(answers.Asked().isEmpty());
            continue;
        }
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, c.dialog);
        if (c.text) {
            EXPECT_EQ(answers.Last().text, QString::fromUtf8(c.text));
        }
    }
}

TEST_F(DatabaseCommandsTest, ANewDatabaseIsCreatedInTheChosenFolderOpenedAndKnownFirst)
{
    makeDatabase("Filme");
    start();
    ASSERT_TRUE(databaseOpen());
    // The value is changed in memory after the opening, so it stands for the options in use and
    // not for anything stored. Below it is read from the new file with 0 as the default, so a 4
    // there can come only from this setting.
    DatabaseSettings.Digits = 4;
    // Neither "Neu" nor "Ort" exists yet, so the command has to make the whole path and not just
    // the last folder.
    const QString target = temp.file("Neu/Ort") + "/";
    folderAnswers.append({ true, target, "Sammlung", true });
    DialogAnswers answers;
    trigger("AcDBNeue");

    ASSERT_EQ(folderAsked.size(), 1);
    EXPECT_EQ(folderAsked[0].mode, dfmNewDatabase);
    EXPECT_EQ(folderAsked[0].folder, QString()) << "with a database set, the dialog starts empty";
    EXPECT_EQ(folderAsked[0].name, QString());
    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(target + "DB/Katalog.DB"));
    EXPECT_TRUE(QFileInfo(target + "Bilder").isDir());
    // A separate object reads the file from disk. Asking DatabaseIni would show what is in memory,
    // even if nothing had been written.
    TMyMemIniFile settings(target + "Sammlung.tx2db");
    EXPECT_EQ(settings.ReadInteger("Medien-Nummern", "Ziffern", 0), 4)
        << "the new database starts with the medium-number options in use";
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(CurrentDBName, "Sammlung");
    EXPECT_EQ(CurrentDBFolder, target);
    EXPECT_EQ(MediaByLfdNr().Count(), 0);
    // The new database goes to the front of the list and "Filme" moves back one place. The stored
    // names below appear in the other order because storedKnown() sorts them.
    EXPECT_EQ(knownNames(), (QStringList { "Sammlung", "Filme" }));
    EXPECT_EQ(storedKnown(), (QStringList { "Filme", "Sammlung" }));
    EXPECT_EQ(switchEntries(), QStringList { "Filme" });
    EXPECT_FALSE(status->isVisible());
}

// A new database where nothing can be written: a folder that cannot take
// files is said before anything is made or closed (its owner's write bit
// decides, for root too); a disk that fills or a settings file that cannot
// be made is said with its cause, naming the place, and what was made goes
// again. Each time the database open before stays open, its catalogue
// byte for byte as it was.
TEST_F(DatabaseCommandsTest, ANewDatabaseThatCannotBeWrittenLeavesNothingAndTheOpenOneOpen)
{
    const QString open = makeDatabase("Filme", 4, 2);
    start();
    ASSERT_TRUE(databaseOpen());
    // Taken while the database is open and compared at the end, after the window has closed, so
    // the closing must not change the catalogue either.
    const QByteArray catalogue = testsupport::readBytes(open + "DB/Katalog.DB");
    const QStringList known = knownNames();
    const QStringList stored = storedKnown();

    // base is what gets listed before and after, folder is what the user picks. They differ when
    // the command has to make folders itself: with base as the temporary folder and "Voll/Neu"
    // chosen, a forgotten "Voll" shows up in the listing.
    struct Case
    {
        const char *what;
        QString base; // the folder that was there before
        QString folder; // the folder chosen
        QStringList held; // folders it held before
        bool readOnly;
        rlim_t limit; // 0: no limit
        QString cause; // how the reason begins
    };
    const QString locked = temp.file("Gesperrt");
    const QString taken = temp.file("Belegt");
    // The cases fail at different points: at the check of the folder before anything is made,
    // while the catalogue is written under a limit of 64 * 1024 = 65536 bytes, and at the settings
    // file, whose name is already taken by a directory.
    const Case cases[] = {
        { "a folder that may not be written", locked, locked + "/", {}, true, 0,
            "In das Verzeichnis \"" + locked
                + "\" kann nicht geschrieben werden: das Verzeichnis ist schreibgeschützt." },
        { "a full disk", temp.path(), temp.file("Voll/Neu") + "/", {}, false, 64 * 1024,
            "Die Datenbank kann nicht geschrieben werden: " },
        { "a folder where the settings file would be", taken, taken + "/", { "Sammlung.tx2db" }, false, 0,
            "Die Einstellungsdatei \"" + taken + "/Sammlung.tx2db\" kann nicht geschrieben werden: " },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(c.base);
        for (const QString &held : c.held)
            QDir().mkpath(c.folder + held);
        const QStringList before
            = QDir(c.base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        folderAnswers.append({ true, c.folder, "Sammlung", true });
        DialogAnswers answers;
        answers.Answer(mrOk);
        {
            // Both hindrances are optional and end with this block. The checks that follow, and
            // the removal of the temporary folder, then run with normal permissions and without
            // the limit.
            std::optional<testsupport::ReadOnlyFolder> readOnly;
            if (c.readOnly)
                readOnly.emplace(c.folder);
            std::optional<testsupport::ScopedFullDisk> full;
            if (c.limit != 0)
                full.emplace(c.limit);
            trigger("AcDBNeue");
        }
        ASSERT_EQ(answers.Asked().size(), 1) << answers.Last().name.toStdString();
        EXPECT_EQ(answers.Last().name, "MsgDBCreateFailed");
        EXPECT_EQ(answers.Last().title, "Fehler!");
        const QString text = answers.Last().text;
        // The message is compared at its beginning and its end. What follows the beginning of the
        // cause comes from the failed operation itself and is not spelled out here.
        EXPECT_TRUE(text.startsWith("Die Datenbank \"Sammlung\" konnte im Verzeichnis\n\"" + c.folder
            + "\"\nnicht angelegt werden.\n\nGrund: " + c.cause))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(".\n\nVon der neuen Datenbank ist dort nichts zurückgeblieben."))
            << text.toStdString();
        EXPECT_EQ(QDir(c.base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        // What the folder held before is a directory with the name of the settings file.
        // filesBelow() lists files alone, so an empty list means that no file was left, while the
        // comparison of the listing above shows that the directory is still there.
        for (const QString &held : c.held)
            EXPECT_EQ(filesBelow(c.folder), QStringList()) << "only " << held.toStdString() << " stays";
        EXPECT_TRUE(databaseOpen());
        EXPECT_EQ(CurrentDBName, "Filme");
        EXPECT_EQ(CurrentDBFolder, open);
        EXPECT_EQ(MediaByLfdNr().Count(), 4);
        EXPECT_EQ(knownNames(), known);
        EXPECT_EQ(storedKnown(), stored);
        EXPECT_FALSE(status->isVisible());
    }
    // The window is closed before the comparison, so that anything written on closing would be
    // noticed as well.
    form.reset();
    EXPECT_EQ(testsupport::readBytes(open + "DB/Katalog.DB"), catalogue);
}

TEST_F(
    DatabaseCommandsTest, WithoutACurrentDatabaseTheFirstStartModeProposesAFolderAndTakesAnExistingDatabase)
{
    // The database lies on disk but is not known, so start() sets no current database and the
    // program behaves as on its first run.
    const QString existing = makeDatabase("Vorhanden", 4, 1, false);
    const qint64 before = QFileInfo(existing + "DB/Katalog.DB").size();
    // With create set to false the answer asks for the database that is already in the folder to
    // be used, not for a new one.
    folderAnswers.append({ true, existing, "Vorhanden", false });
    DialogAnswers answers;
    start(); // no known database: the start-up runs the new-database command

    ASSERT_EQ(folderAsked.size(), 1);
    EXPECT_EQ(folderAsked[0].mode, dfmFirstStart);
    EXPECT_EQ(folderAsked[0].folder,
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Tramvex2-Daten/");
    EXPECT_EQ(folderAsked[0].name, "Standard");
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(CurrentDBName, "Vorhanden");
    EXPECT_EQ(MediaByLfdNr().Count(), 4) << "the existing catalogue opens, no new one over it";
    // An unchanged size, together with the four media, shows that the catalogue was taken over and
    // not made anew.
    EXPECT_EQ(QFileInfo(existing + "DB/Katalog.DB").size(), before);
    EXPECT_EQ(knownNames(), QStringList { "Vorhanden" });
    EXPECT_TRUE(answers.Asked().isEmpty());
}

TEST_F(DatabaseCommandsTest, OpenTakesTheChosenSettingsFileAndCancelChangesNothing)
{
    makeDatabase("Filme");
    const QString other = makeDatabase("Andere", 5, 1, false);
    start();
    // The empty string cancels the first open command, the path answers the second.
    fileAnswers = { QString(), other + "Andere.tx2db" };
    trigger("AcDBOeffnen");
    EXPECT_EQ(fileStarts, QStringList { folderOf("Filme") }) << "the dialog starts in the current folder";
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(CurrentDBName, "Filme") << "cancelled";

    trigger("AcDBOeffnen");
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(CurrentDBName, "Andere");
    EXPECT_EQ(CurrentDBFolder, other);
    EXPECT_EQ(MediaByLfdNr().Count(), 5);
    // The opened database was not known before. Opening it enters it at the front, ahead of the
    // one that was open until then.
    EXPECT_EQ(knownNames(), (QStringList { "Andere", "Filme" }));
    EXPECT_EQ(form->StatusPanelText(5), "Andere (" + other + ")");
}

TEST_F(DatabaseCommandsTest, TheSwitchSubmenuFollowsTheKnownListMostRecentFirst)
{
    makeDatabase("Erste", 1, 1);
    makeDatabase("Zweite", 2, 1);
    makeDatabase("Dritte", 3, 1);
    start();
    // The list starts as Erste, Zweite, Dritte with Erste open. Entry 1 is therefore Dritte, and
    // opening it gives Dritte, Erste, Zweite. Entry 1 is now Zweite, and opening that gives
    // Zweite, Dritte, Erste. The submenu is each time this list without its first name.
    EXPECT_EQ(switchEntries(), (QStringList { "Zweite", "Dritte" }));
    form->Menu("MIDBWechseln")->actions()[1]->trigger();
    EXPECT_EQ(CurrentDBName, "Dritte");
    EXPECT_EQ(MediaByLfdNr().Count(), 3);
    EXPECT_EQ(switchEntries(), (QStringList { "Erste", "Zweite" }));
    form->Menu("MIDBWechseln")->actions()[1]->trigger();
    EXPECT_EQ(CurrentDBName, "Zweite");
    EXPECT_EQ(knownNames(), (QStringList { "Zweite", "Dritte", "Erste" }));
    EXPECT_EQ(switchEntries(), (QStringList { "Dritte", "Erste" }));
    EXPECT_TRUE(form->Action("AcDBWechseln")->isEnabled());
}

// Named on the command line, the open database may stand anywhere in the
// known list (it is not remembered): the submenu leaves out that one and no
// other.
TEST_F(DatabaseCommandsTest, TheSwitchSubmenuLeavesOutTheDatabaseNamedOnTheCommandLineWhereverItIsKnown)
{
    // The three differ in their number of media (1, 2 and 3), so a count tells which catalogue is
    // really open, whatever the name says.
    makeDatabase("Alpha", 1, 1);
    makeDatabase("Gamma", 2, 1);
    makeDatabase("Epsilon", 3, 1);
    struct Case
    {
        const char *opened;
        QStringList listed;
    };
    const Case cases[] = {
        { "Alpha", { "Gamma", "Epsilon" } },
        { "Gamma", { "Alpha", "Epsilon" } },
        { "Epsilon", { "Alpha", "Gamma" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opened);
        // The window and files of the previous round must be closed before start() builds the next
        // window over the same globals.
        form.reset();
        CloseDatabaseFiles();
        const QString name = QString::fromLatin1(c.opened);
        // start() still sets the first known database, here Alpha, as the current one. The command
        // line has to win over that, which is why Gamma and Epsilon are tried as well.
        CommandLineDatabaseFile = folderOf(name) + name + ".tx2db";
        start();
        ASSERT_TRUE(databaseOpen());
        EXPECT_EQ(CurrentDBName, name);
        EXPECT_EQ(switchEntries(), c.listed);
        EXPECT_TRUE(form->Action("AcDBWechseln")->isEnabled());
        // The order is the same after every round: a database named on the command line is not
        // moved to the front.
        EXPECT_EQ(knownNames(), (QStringList { "Alpha", "Gamma", "Epsilon" }));
    }

    // A click on the first entry opens it, and the submenu follows.
    QMenu *menu = form->Menu("MIDBWechseln");
    // The menu is shown first because the positions of its entries are worked out for a visible
    // menu, and the click needs a point inside the entry. This takes the way of a real mouse
    // click, where the other tests call trigger() directly.
    menu->popup(QPoint(0, 0));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
    // Lets anything the click has queued run before the result is looked at. The loop ended with
    // Epsilon open, so the first entry was Alpha with its single medium.
    QApplication::processEvents();
    EXPECT_EQ(CurrentDBName, "Alpha");
    EXPECT_EQ(MediaByLfdNr().Count(), 1);
    EXPECT_EQ(switchEntries(), (QStringList { "Gamma", "Epsilon" }));
    CommandLineDatabaseFile.clear();
}

// A database of the same name as a known one, in another folder, named on
// the command line: the known one is another database, and the submenu
// keeps it (a click opens it); only the one open is left out.
TEST_F(DatabaseCommandsTest, TheSwitchSubmenuKeepsAKnownDatabaseOfTheSameNameInAnotherFolder)
{
    makeDatabase("Alpha", 1, 1);
    // Built by hand and not with makeDatabase(), since two databases called "Filme" need folders
    // with other names. The one in "Y" has two media and is known, the one in "X" has four and is
    // not.
    const QString known = temp.file("Y") + "/";
    MakeSampleCatalogue(known, "Filme", 2, 1);
    KnownDatabases.append({ "Filme", known });
    ProgramIni->WriteString(QStringLiteral("Datenbanken"), "Filme", known);
    const QString other = temp.file("X") + "/";
    MakeSampleCatalogue(other, "Filme", 4, 1);
    SetCurrentDatabase(QString(), QString());

    CommandLineDatabaseFile = other + "Filme.tx2db";
    start();
    ASSERT_TRUE(databaseOpen());
    // The paths are compared in cleaned form, so that a closing slash makes no difference between
    // a folder taken from the command line and one taken from the known list.
    ASSERT_EQ(QDir::cleanPath(CurrentDBFolder), QDir::cleanPath(other));
    ASSERT_EQ(MediaByLfdNr().Count(), 4);
    ASSERT_EQ(switchEntries(), (QStringList { "Alpha", "Filme" }));
    EXPECT_TRUE(form->Action("AcDBWechseln")->isEnabled());

    QMenu *menu = form->Menu("MIDBWechseln");
    menu->popup(QPoint(0, 0));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
    QApplication::processEvents();
    EXPECT_EQ(CurrentDBName, "Filme");
    EXPECT_EQ(QDir::cleanPath(CurrentDBFolder), QDir::cleanPath(known));
    EXPECT_EQ(MediaByLfdNr().Count(), 2);
    // Now the known "Filme" is the open one and is left out. The other one in "X" does not appear,
    // because opening it from the command line did not enter it in the list.
    EXPECT_EQ(switchEntries(), (QStringList { "Alpha" }));
    CommandLineDatabaseFile.clear();
}

TEST_F(DatabaseCommandsTest, RenameWritesTheSettingsFirstAndKeepsTheKnownListInStep)
{
    const QString folder = makeDatabase("Filme");
    makeDatabase("Serien");
    start();
    // Set in memory after the opening. To be found in the renamed file it has to be written by the
    // rename, which shows that the settings in use go along and not just an older state of the
    // file.
    DatabaseIni->WriteString("Test", "Merker", "bleibt");
    {
        // The same name, a known name in other case, then cancel: nothing happens.
        DialogAnswers answers;
        answers.AnswerInput("Filme");
        trigger("AcDBUmbenennen");
        answers.AnswerInput("SERIEN").Answer(mrOk);
        trigger("AcDBUmbenennen");
        answers.CancelInput();
        trigger("AcDBUmbenennen");
        // Three input dialogs and one message make four: the input answered with the same name,
        // the input answered with "SERIEN", the message that this name exists, and the cancelled
        // input. The message therefore has index 2.
        ASSERT_EQ(answers.Asked().size(), 4);
        EXPECT_EQ(answers.Asked()[0].title, "Neuen Datenbank-Namen festlegen ...");
        EXPECT_EQ(answers.Asked()[0].text, "Geben Sie für die aktuelle Datenbank einen neuen Namen ein:");
        // The input field starts empty and does not propose the present name.
        EXPECT_EQ(answers.Asked()[0].inputText, "");
        EXPECT_EQ(answers.Asked()[2].name, "MsgDBNameExists");
        EXPECT_EQ(CurrentDBName, "Filme");
        EXPECT_EQ(knownNames(), (QStringList { "Filme", "Serien" }));
    }
    DialogAnswers answers;
    answers.AnswerInput("Spielfilme");
    trigger("AcDBUmbenennen");
    EXPECT_EQ(CurrentDBName, "Spielfilme");
    EXPECT_FALSE(QFileInfo::exists(folder + "Filme.tx2db"));
    ASSERT_TRUE(QFileInfo::exists(folder + "Spielfilme.tx2db"));
    EXPECT_EQ(TMyMemIniFile(folder + "Spielfilme.tx2db").ReadString("Test", "Merker", ""), "bleibt");
    EXPECT_EQ(knownNames(), (QStringList { "Spielfilme", "Serien" }));
    EXPECT_EQ(storedKnown(), (QStringList { "Serien", "Spielfilme" }));
    // The status line names the folder as well, as after every opening.
    EXPECT_EQ(form->StatusPanelText(5), "Spielfilme (" + folder + ")");
    ASSERT_NE(DatabaseIni, nullptr);
    // The open settings object must point to the new file as well. If it kept the old name, the
    // next write would bring "Filme.tx2db" back beside the renamed one.
    EXPECT_EQ(DatabaseIni->FileName(), folder + "Spielfilme.tx2db");

    // The renamed database opens under its new name.
    form->Menu("MIDBWechseln")->actions()[0]->trigger();
    // The first trigger went to Serien, which closed the renamed database and made it entry 0 of
    // the submenu. This second one opens it again from disk under its new name.
    form->Menu("MIDBWechseln")->actions()[0]->trigger();
    EXPECT_EQ(CurrentDBName, "Spielfilme");
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(DatabaseIni->ReadString("Test", "Merker", ""), "bleibt");
}

TEST_F(DatabaseCommandsTest, RenamingOntoAForeignSettingsFileLeavesBothAsTheyWere)
{
    const QString folder = makeDatabase("Filme");
    start();
    {
        // The inner block ends the life of the file object, which closes the file and writes its
        // content out before the rename looks at the folder.
        QFile foreign(folder + "Fremdes.tx2db");
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.write("[Fremd]\nWert=1\n");
    }
    DialogAnswers answers;
    answers.AnswerInput("Fremdes");
    answers.Answer(mrOk); // the message that says why
    trigger("AcDBUmbenennen");
    EXPECT_EQ(CurrentDBName, "Filme");
    EXPECT_TRUE(QFileInfo::exists(folder + "Filme.tx2db"));
    EXPECT_EQ(TMyMemIniFile(folder + "Fremdes.tx2db").ReadString("Fremd", "Wert", ""), "1");
    EXPECT_EQ(knownNames(), QStringList { "Filme" });
    ASSERT_NE(DatabaseIni, nullptr);
    // After the refused rename the settings object still belongs to the old file, so later
    // settings do not go into the foreign one.
    EXPECT_EQ(DatabaseIni->FileName(), folder + "Filme.tx2db");
}

TEST_F(DatabaseCommandsTest, CopyTakesTablesPicturesAndSettingsAndOpensTheCopy)
{
    const QString source = makeDatabase("Filme", 4, 2);
    addPictures(source);
    start();
    // Written to memory just before the copy. It reaches the copy only if the open settings are
    // stored before the files are copied or are handed on otherwise.
    DatabaseIni->WriteString("Test", "Merker", "kopiert");
    const QStringList sourceFiles = filesBelow(source);

    // A cancelled dialog comes first, to show that the database is not closed or changed before a
    // target is chosen.
    folderAnswers.append({ false, {}, {}, true });
    trigger("AcDBKopieren");
    EXPECT_EQ(folderAsked.last().mode, dfmCopy);
    EXPECT_EQ(CurrentDBName, "Filme") << "cancelled";
    EXPECT_TRUE(databaseOpen());

    const QString target = temp.file("Kopie") + "/";
    folderAnswers.append({ true, target, "Filmkopie", true });
    trigger("AcDBKopieren");
    EXPECT_EQ(folderAsked.last().folder, QString());
    EXPECT_EQ(folderAsked.last().name, QString());
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(CurrentDBName, "Filmkopie");
    EXPECT_EQ(CurrentDBFolder, target);
    EXPECT_EQ(MediaByLfdNr().Count(), 4);
    // Four media with two recordings each make eight, so the copy carries both tables in full.
    EXPECT_EQ(RecordingsByLfdNr().Count(), 8);
    EXPECT_EQ(DatabaseIni->ReadString("Test", "Merker", ""), "kopiert");
    const QStringList copied = filesBelow(target);
    EXPECT_TRUE(copied.contains("Bilder/titel.jpg"));
    EXPECT_TRUE(copied.contains("Bilder/Serie/folge.png"));
    EXPECT_TRUE(copied.contains("DB/Katalog.DB"));
    EXPECT_TRUE(copied.contains("Filmkopie.tx2db"));
    for (const QString &file : sourceFiles)
        EXPECT_TRUE(QFileInfo::exists(source + file)) << "the original keeps " << file.toStdString();
    EXPECT_EQ(knownNames(), (QStringList { "Filmkopie", "Filme" }));
    EXPECT_EQ(storedKnown(), (QStringList { "Filme", "Filmkopie" }));
    EXPECT_FALSE(status->isVisible());
    // The status window is hidden again but keeps its last text. That text names the copy, so
    // opening it was the last step reported.
    EXPECT_EQ(status->TxtMsg->Caption(), "Datenbank \"Filmkopie\" wird geöffnet ...");
}

// Renaming onto a settings file that lies in the folder says why nothing
// happened, in German, naming folder and file; both files stay.
TEST_F(DatabaseCommandsTest, RenamingOntoASettingsFileInTheFolderSaysSo)
{
    const QString folder = makeDatabase("Filme");
    start();
    testsupport::writeBytes(folder + "Fremdes.tx2db", "[Fremd]\nWert=1\n");
    DialogAnswers answers;
    answers.AnswerInput("Fremdes");
    answers.Answer(mrOk);
    trigger("AcDBUmbenennen");
    ASSERT_FALSE(answers.Asked().isEmpty());
    EXPECT_EQ(answers.Last().name, "MsgDBFileExists");
    EXPECT_EQ(answers.Last().title, "Fehler!");
    EXPECT_EQ(answers.Last().text,
        "Im Verzeichnis \"" + folder
            + "\"\ngibt es bereits die Datei \"Fremdes.tx2db\".\n\nDie Datenbank \"Filme\" wurde daher nicht "
              "umbenannt.");
    EXPECT_EQ(CurrentDBName, "Filme");
    EXPECT_TRUE(databaseOpen());
    // Compared byte for byte, since a file that was read and written again could keep its values
    // and still have changed.
    EXPECT_EQ(testsupport::readBytes(folder + "Fremdes.tx2db"), QByteArray("[Fremd]\nWert=1\n"));
}

// A copy that the target's disk cannot take is said as such, naming the
// database and the target; what it made there goes again (no settings
// file, no empty "DB" or "Bilder"), and the database it was taken from is
// the open one, known as before.
TEST_F(DatabaseCommandsTest, ACopyOntoAFullDiskIsSaidAndLeavesNoHalfCopy)
{
    const QString source = makeDatabase("Filme", 4, 2);
    addPictures(source);
    start();
    const QStringList known = knownNames();
    const QStringList stored = storedKnown();
    const QString target = temp.file("Voll") + "/";
    // The target is made beforehand here, so it must stay, and just what the copy put into it has
    // to go. The next test covers targets that do not exist yet.
    QDir().mkpath(target);
    folderAnswers.append({ true, target, "KopieVoll", true });
    DialogAnswers answers;
    answers.Answer(mrOk);
    {
        // Room for the pictures, not for the catalogue.
        testsupport::ScopedFullDisk full(rlim_t(QFileInfo(source + "DB/Katalog.DB").size() - 1));
        trigger("AcDBKopieren");
    }
    ASSERT_FALSE(answers.Asked().isEmpty());
    EXPECT_EQ(answers.Asked().first().name, "MsgDBCopyFailed");
    EXPECT_EQ(answers.Asked().first().title, "Fehler!");
    EXPECT_EQ(answers.Asked().first().text,
        "Die Datenbank \"Filme\" konnte nicht in das Verzeichnis\n\"" + target
            + "\"\nkopiert werden: der Datenträger ist voll.\n\nDie unvollständige Kopie wurde wieder "
              "entfernt.");
    EXPECT_EQ(answers.Asked().size(), 1) << answers.Last().name.toStdString();
    // The directory itself is asked, with hidden entries included, because filesBelow() would not
    // show an empty "DB" or "Bilder" left behind.
    EXPECT_TRUE(QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << filesBelow(target).join(", ").toStdString();
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(CurrentDBName, "Filme");
    EXPECT_EQ(CurrentDBFolder, source);
    EXPECT_EQ(MediaByLfdNr().Count(), 4);
    EXPECT_EQ(knownNames(), known);
    EXPECT_EQ(storedKnown(), stored);
    EXPECT_FALSE(status->isVisible());

    // Once there is room, the same copy is made.
    folderAnswers.append({ true, target, "KopieVoll", true });
    // Repeating the copy into the same folder also shows that the failed attempt left nothing
    // there that stands in its way.
    trigger("AcDBKopieren");
    EXPECT_EQ(CurrentDBName, "KopieVoll");
    EXPECT_EQ(MediaByLfdNr().Count(), 4);
}

// A copy that does not complete also takes away the folders it made for
// its target, up to the one that was there before.
TEST_F(DatabaseCommandsTest, ACopyOntoAFullDiskTakesAwayTheFoldersItMadeForTheTarget)
{
    const QString source = makeDatabase("Filme", 4, 2);
    start();
    for (const char *below : { "Voll", "Neu/Voll" }) {
        SCOPED_TRACE(below);
        const QString target = temp.file(below) + "/";
        folderAnswers.append({ true, target, "KopieVoll", true });
        DialogAnswers answers;
        answers.Answer(mrOk);
        {
            // One byte less than the size of the catalogue is the largest limit at which its copy
            // still cannot be completed.
            testsupport::ScopedFullDisk full(rlim_t(QFileInfo(source + "DB/Katalog.DB").size() - 1));
            trigger("AcDBKopieren");
        }
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "MsgDBCopyFailed");
        // Takes the topmost folder the copy had to make: "Voll" gives "Voll", "Neu/Voll" gives
        // "Neu". If that one is gone, everything below it is gone too.
        const QString first = QString::fromLatin1(below).section('/', 0, 0);
        EXPECT_FALSE(QFileInfo::exists(temp.file(first)))
            << filesBelow(temp.file(first)).join(", ").toStdString();
        EXPECT_TRUE(databaseOpen());
        EXPECT_EQ(CurrentDBFolder, source);
    }
}

// A move that cannot finish leaves the database whole where it was (every
// file with its bytes), takes away what it made at the target, says why,
// naming the target, and the database stays open there, known as before.
// Onto another file system the database is copied before anything of it
// goes, so a disk that fills midway cannot split it; on one file system
// every renamed file goes back.
TEST_F(DatabaseCommandsTest, AMoveThatCannotFinishLeavesTheDatabaseWholeAndOpenWhereItWas)
{
    const QString source = makeDatabase("Filme", 4, 2);
    addPictures(source);
    makeDatabase("Serien", 1, 1);
    start();
    ASSERT_TRUE(databaseOpen());
    // Closing writes the settings file: once so before it is taken in.
    form->OpenDatabase(source, "Filme");
    ASSERT_TRUE(databaseOpen());
    const QStringList known = knownNames();
    const QStringList stored = storedKnown();
    // Gives one line per file, made of its relative path and the MD5 of its bytes. As the paths do
    // not contain the folder, the lists of the old and the new place can be compared with each
    // other.
    const auto contents = [](const QString &folder) {
        QStringList lines;
        for (const QString &file : filesBelow(folder))
            lines.append(file + " "
                + QCryptographicHash::hash(testsupport::readBytes(folder + file), QCryptographicHash::Md5)
                      .toHex());
        return lines;
    };
    const QStringList sourceBefore = contents(source);
    // Guards the comparison itself: if the catalogue were missing from the list, equal lists would
    // prove little.
    ASSERT_TRUE(sourceBefore.filter("DB/Katalog.DB").size() == 1);

    QTemporaryDir otherDisk(QStringLiteral("/dev/shm/tvx-move-XXXXXX"));
    // Whether /dev/shm is a file system of its own depends on the machine. On the same device a
    // move would be a plain renaming, and the way by copying would not be tested at all.
    const bool twoDisks
        = otherDisk.isValid() && QStorageInfo(otherDisk.path()).device() != QStorageInfo(source).device();
    struct Case
    {
        const char *what;
        QString base; // the folder that was there before the move
        QString target;
        QStringList held; // what the target held before
        rlim_t limit; // 0: no limit
        const char *cause;
    };
    // This folder lies beside the source in the temporary folder, so a move to it can rename the
    // files.
    const QString sameDisk = temp.file("Ziel");
    // The first case runs out of room at the catalogue, by one byte. In the other two a foreign
    // "Bilder/titel.jpg" already lies at the target, where it must neither be overwritten nor be
    // removed in the cleaning up.
    const Case cases[] = {
        { "a full disk of another file system", otherDisk.path(), otherDisk.filePath("Neu/Filme") + "/", {},
            rlim_t(QFileInfo(source + "DB/Katalog.DB").size() - 1), "der Datenträger ist voll" },
        { "a picture in the way, one file system", sameDisk, sameDisk + "/", { "Bilder/titel.jpg" }, 0,
            "eine Datei dieses Namens gibt es bereits" },
        { "a picture in the way, another file system", otherDisk.path(), otherDisk.filePath("Bild") + "/",
            { "Bilder/titel.jpg" }, 0, "eine Datei dieses Namens gibt es bereits" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.base.startsWith("/dev/shm") && !twoDisks)
            continue;
        for (const QString &file : c.held) {
            QDir().mkpath(QFileInfo(c.target + file).absolutePath());
            testsupport::writeBytes(c.target + file, "fremd");
        }
        // Listed after the foreign files were put there, so the comparison afterwards expects them
        // to be still present.
        const QStringList baseBefore = filesBelow(c.base);
        // Recorded anew in each round, so that it is compared with what this round's move did and
        // not with the effects of an earlier one.
        const QString picturesBefore = testsupport::folderState(source + "Bilder");
        folderAnswers.append({ true, c.target, "Filme", true });
        DialogAnswers answers;
        answers.Answer(mrOk);
        {
            std::optional<testsupport::ScopedFullDisk> full;
            if (c.limit != 0)
                full.emplace(c.limit);
            trigger("AcDBVerschieben");
        }
        ASSERT_EQ(answers.Asked().size(), 1) << answers.Last().name.toStdString();
        EXPECT_EQ(answers.Last().name, "MsgDBMoveFailed");
        EXPECT_EQ(answers.Last().title, "Fehler!");
        EXPECT_EQ(answers.Last().text,
            "Die Datenbank \"Filme\" konnte nicht in das Verzeichnis\n\"" + c.target
                + "\"\nverschoben werden: " + QString::fromUtf8(c.cause)
                + ".\n\nDie Datenbank ist vollständig an ihrem bisherigen Ort geblieben;\nwas im "
                  "Ziel-Verzeichnis angelegt wurde, wurde wieder entfernt.");
        EXPECT_EQ(contents(source), sourceBefore);
        // Onto another file system nothing of the database is moved before
        // the copy is complete: its pictures are the very files they were.
        if (c.base != sameDisk) {
            EXPECT_EQ(testsupport::folderState(source + "Bilder"), picturesBefore);
        }
        // This comparison sees files alone. The check that follows, for a target that held
        // nothing, is the one that finds empty folders.
        EXPECT_EQ(filesBelow(c.base), baseBefore);
        if (c.held.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.target)) << "no folder made for the target stays";
        }
        for (const QString &file : c.held)
            EXPECT_EQ(testsupport::readBytes(c.target + file), QByteArray("fremd"));
        EXPECT_TRUE(databaseOpen());
        EXPECT_EQ(CurrentDBName, "Filme");
        EXPECT_EQ(CurrentDBFolder, source);
        EXPECT_EQ(MediaByLfdNr().Count(), 4);
        EXPECT_EQ(knownNames(), known);
        EXPECT_EQ(storedKnown(), stored);
        EXPECT_FALSE(status->isVisible());
    }
    // Leaves the test here, so just the successful move below is skipped; the checks in the loop
    // have been made by then.
    if (!twoDisks)
        GTEST_SKIP() << "no second file system to move to";

    // With room on the other disk the move is made, and nothing of the
    // database stays at its old place.
    const QString target = otherDisk.filePath("Neu/Filme") + "/";
    // The same target as in the case with the full disk, so it also shows that the failed move
    // left that place usable.
    folderAnswers.append({ true, target, "Filme", true });
    DialogAnswers answers;
    trigger("AcDBVerschieben");
    EXPECT_TRUE(answers.Asked().isEmpty()) << answers.Last().name.toStdString();
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(CurrentDBFolder, target);
    EXPECT_EQ(MediaByLfdNr().Count(), 4);
    EXPECT_FALSE(QFileInfo::exists(source)) << filesBelow(source).join(", ").toStdString();
    QStringList moved = contents(target);
    // The lock file belongs to the use of the catalogue and not to its content, so it is taken out
    // of both lists before they are compared.
    moved.removeIf([](const QString &line) { return line.startsWith("DB/Katalog.lck"); });
    QStringList expected = sourceBefore;
    expected.removeIf([](const QString &line) { return line.startsWith("DB/Katalog.lck"); });
    EXPECT_EQ(moved.filter("Bilder/"), expected.filter("Bilder/")) << "every picture with its bytes";
    // For the files other than the pictures the number alone is compared, since opening the
    // database at its new place may change the bytes of its catalogue and settings.
    EXPECT_EQ(moved.size(), expected.size());
    EXPECT_EQ(ProgramIni->ReadString("Datenbanken", "Filme", ""), target);
    // Closed while the other disk's folder is still there: closing writes
    // its settings file.
    form->CloseDatabase(true);
}

// The copy of a catalogue that may not be written is the user's to
// change: every file of it has its owner's write bit, and its settings
// file takes a changed setting, read back from a fresh open of the file.
TEST_F(DatabaseCommandsTest, TheCopyOfAReadOnlyCatalogueStoresItsSettings)
{
    const QString source = makeDatabase("Filme", 2, 1);
    start();
    DatabaseIni->WriteString("Test", "Quelle", "geschützt");
    // Stored before the folder is made read-only. Afterwards the source can no longer take its
    // settings, and the value would be missing from the file that gets copied.
    DatabaseIni->UpdateFile();
    const QString target = temp.file("Kopie") + "/";
    {
        testsupport::ReadOnlyFolder readOnly(source);
        folderAnswers.append({ true, target, "Filmkopie", true });
        DialogAnswers answers;
        answers.Answer(mrOk);
        trigger("AcDBKopieren");
        // The source, closed for the copy, could not keep its settings.
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().text,
            "Die Einstellungsdatei \"" + source
                + "Filme.tx2db\" kann nicht geschrieben werden: sie ist schreibgeschützt.");
        ASSERT_EQ(CurrentDBName, "Filmkopie");
        // Copying a file usually carries its permissions along, and the source's files have no
        // write bit here. The copy must have it set again on every file, or the user could not
        // change it.
        for (const QString &file : filesBelow(target))
            EXPECT_TRUE(QFileInfo(target + file).permissions() & QFile::WriteOwner) << file.toStdString();
        EXPECT_TRUE(DatabaseFilesWritable());
        DatabaseIni->WriteString("Test", "Merker", "in der Kopie");
        EXPECT_NO_THROW(DatabaseIni->UpdateFile());
    }
    const TMyMemIniFile copied(target + "Filmkopie.tx2db");
    EXPECT_EQ(copied.ReadString("Test", "Quelle", ""), "geschützt");
    EXPECT_EQ(copied.ReadString("Test", "Merker", ""), "in der Kopie");
}

TEST_F(DatabaseCommandsTest, CopyingOrMovingOntoAFolderThatHoldsADatabaseChangesNothing)
{
    const QString source = makeDatabase("Filme", 4, 2);
    addPictures(source);
    const QString occupied = makeDatabase("Belegt", 2, 1);
    start();
    const QStringList sourceFiles = filesBelow(source);
    const QStringList occupiedFiles = filesBelow(occupied);
    const qint64 occupiedSize = QFileInfo(occupied + "DB/Katalog.DB").size();
    const QStringList known = knownNames();
    const QStringList stored = storedKnown();

    for (const char *action : { "AcDBKopieren", "AcDBVerschieben" }) {
        SCOPED_TRACE(action);
        // A move keeps the name of the database, while a copy needs one that is not yet known,
        // hence the different answers.
        const bool move = QByteArray(action) == "AcDBVerschieben";
        folderAnswers.append({ true, occupied, move ? "Filme" : "Filmkopie", true });
        DialogAnswers answers;
        answers.Answer(mrOk);
        trigger(action);
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "MsgDBTargetExists");
        EXPECT_EQ(answers.Last().text,
            "In dem Verzeichnis\n\"" + occupied
                + "\"\nbefindet sich bereits eine Datenbank!\n\nDie Datenbank \""
                + "Filme\" wurde daher nicht " + (move ? "verschoben" : "kopiert")
                + ".\n\nBitte wählen Sie ein anderes Verzeichnis aus.");
        EXPECT_TRUE(databaseOpen()) << "the database stays open";
        EXPECT_EQ(CurrentDBName, "Filme");
        EXPECT_EQ(CurrentDBFolder, source);
        EXPECT_EQ(filesBelow(source), sourceFiles);
        // The list of names and the size of the catalogue together show that nothing was added to
        // the occupied folder and its catalogue was not replaced.
        EXPECT_EQ(filesBelow(occupied), occupiedFiles);
        EXPECT_EQ(QFileInfo(occupied + "DB/Katalog.DB").size(), occupiedSize);
        EXPECT_EQ(knownNames(), known);
        EXPECT_EQ(storedKnown(), stored);
        EXPECT_EQ(ProgramIni->ReadString("Datenbanken", "Filme", ""), source);
    }
    // Both databases still open with their own catalogue.
    form->Menu("MIDBWechseln")->actions()[0]->trigger();
    EXPECT_EQ(CurrentDBName, "Belegt");
    EXPECT_EQ(MediaByLfdNr().Count(), 2);
}

TEST_F(DatabaseCommandsTest, MoveTakesEverythingLeavesNoEmptyFoldersAndRepointsTheKnownList)
{
    const QString source = makeDatabase("Filme", 4, 2);
    addPictures(source);
    makeDatabase("Serien", 1, 1);
    start();

    folderAnswers.append({ false, {}, {}, true });
    trigger("AcDBVerschieben");
    EXPECT_EQ(folderAsked.last().mode, dfmMove);
    EXPECT_EQ(folderAsked.last().name, "Filme") << "the dialog shows the name it keeps";
    EXPECT_TRUE(QFileInfo::exists(source + "DB/Katalog.DB")) << "cancelled";

    // The target is two levels deep, does not exist yet and has a space in its name.
    const QString target = temp.file("Neuer Ort/Filme") + "/";
    folderAnswers.append({ true, target, "Filme", true });
    trigger("AcDBVerschieben");
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(CurrentDBName, "Filme");
    EXPECT_EQ(CurrentDBFolder, target);
    EXPECT_EQ(MediaByLfdNr().Count(), 4);
    EXPECT_FALSE(QFileInfo::exists(source)) << "no empty folders are left at the old place";
    const QStringList moved = filesBelow(target);
    EXPECT_TRUE(moved.contains("Bilder/titel.jpg"));
    EXPECT_TRUE(moved.contains("Bilder/Serie/folge.png"));
    EXPECT_TRUE(moved.contains("DB/Katalog.DB"));
    EXPECT_TRUE(moved.contains("Filme.tx2db"));
    EXPECT_EQ(knownNames(), (QStringList { "Filme", "Serien" }));
    // The entry keeps its name and place in the list, but its folder changes in memory as well as
    // in the program settings. Otherwise the next start would look at the old place.
    EXPECT_EQ(KnownDatabases[0].Folder, target);
    EXPECT_EQ(ProgramIni->ReadString("Datenbanken", "Filme", ""), target);
    EXPECT_FALSE(status->isVisible());
}

// A database whose files lose their write permission while it is open
// (root included) is not renamed, moved, packed or deleted: each command
// says so in German before it changes anything, the known list keeps
// naming its folder, and every file and folder of it stays as stat and
// md5sum saw them. A copy only reads it and gives a copy that can be
// changed; a folder that cannot take a copy or a move is said as such
// before anything is made in it.
TEST_F(DatabaseCommandsTest, ADatabaseMadeReadOnlyWhileOpenIsOnlyCopied)
{
    const QString source = makeDatabase("Filme", 4, 2);
    addPictures(source);
    makeDatabase("Serien", 1, 1);
    start();
    ASSERT_TRUE(databaseOpen());
    const QStringList known = knownNames();
    const QStringList stored = storedKnown();
    const QString target = temp.file("Ziel") + "/";
    // Lasts until the end of the test. The state is recorded after this line, because taking the
    // write bits away is itself a change that must not count as one made by a command.
    testsupport::ReadOnlyFolder readOnly(source);
    const QString before = testsupport::folderState(source);
    auto readOnlyText = [&](const char *done) {
        return "Die Datenbank \"Filme\"\nim Verzeichnis \"" + source
            + "\"\nist schreibgeschützt und kann daher nicht " + QString::fromUtf8(done)
            + " werden.\n\nAn der Datenbank wurde nichts verändert.";
    };
    struct Case
    {
        const char *action;
        const char *done;
    };
    for (const Case &c : { Case { "AcDBUmbenennen", "umbenannt" }, Case { "AcDBVerschieben", "verschoben" },
             Case { "AcDBKomprimieren", "komprimiert" }, Case { "AcDBLoeschen", "gelöscht" } }) {
        SCOPED_TRACE(c.action);
        DialogAnswers answers;
        // Renaming is the one command here that asks for a name first, so its input has to come
        // before the other answers.
        if (QByteArray(c.action) == "AcDBUmbenennen")
            answers.AnswerInput("Spielfilme");
        const qsizetype folderQuestions = folderAsked.size();
        // Two answers are queued because the number of dialogs is left open here; the checks look
        // at the last one, which must be the message about the read-only database.
        answers.Answer(mrOk);
        answers.Answer(mrYes);
        trigger(c.action);
        ASSERT_FALSE(answers.Asked().isEmpty());
        EXPECT_EQ(answers.Asked().last().name, "MsgDBReadOnly");
        EXPECT_EQ(answers.Asked().last().title, "Fehler!");
        EXPECT_EQ(answers.Asked().last().text, readOnlyText(c.done));
        EXPECT_TRUE(databaseOpen());
        EXPECT_EQ(CurrentDBName, "Filme");
        EXPECT_EQ(knownNames(), known);
        EXPECT_EQ(storedKnown(), stored);
        EXPECT_EQ(ProgramIni->ReadString("Datenbanken", "Filme", ""), source);
        EXPECT_EQ(folderAsked.size(), folderQuestions) << "no target is asked for a move that cannot be done";
        EXPECT_EQ(testsupport::folderState(source), before);
    }

    const QString locked = temp.file("Gesperrt") + "/";
    QDir().mkpath(locked);
    {
        testsupport::ReadOnlyFolder lockedTarget(locked);
        for (const char *action : { "AcDBKopieren", "AcDBVerschieben" }) {
            SCOPED_TRACE(action);
            const bool move = QByteArray(action) == "AcDBVerschieben";
            folderAnswers.append({ true, locked, move ? "Filme" : "Filmkopie", true });
            // A writable source, so that the target is what stops the move.
            testsupport::setWriteBits(source, true);
            DialogAnswers answers;
            answers.Answer(mrOk);
            trigger(action);
            // The write bits are taken away again right after the command and before the first
            // ASSERT, so that a failed check does not leave the source writable and the comparison
            // at the end finds the state it started from.
            testsupport::setWriteBits(source, false);
            ASSERT_EQ(answers.Asked().size(), 1);
            EXPECT_EQ(answers.Last().name, "MsgDBTargetReadOnly");
            EXPECT_EQ(answers.Last().text,
                "In das Verzeichnis\n\"" + locked
                    + "\"\nkann nicht geschrieben werden (keine Schreibrechte).\n\nDie Datenbank \""
                    + "Filme\" wurde daher nicht " + (move ? "verschoben" : "kopiert")
                    + ".\n\nBitte wählen Sie ein anderes Verzeichnis aus.");
            EXPECT_TRUE(databaseOpen());
            EXPECT_EQ(CurrentDBFolder, source);
            EXPECT_EQ(knownNames(), known);
            EXPECT_TRUE(
                QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        }
    }

    folderAnswers.append({ true, target, "Filmkopie", true });
    DialogAnswers answers;
    answers.Answer(mrOk);
    trigger("AcDBKopieren");
    // The source, closed for the copy, could not keep its settings.
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgFileError");
    EXPECT_EQ(answers.Last().text,
        "Die Einstellungsdatei \"" + source
            + "Filme.tx2db\" kann nicht geschrieben werden: sie ist schreibgeschützt.");
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(CurrentDBName, "Filmkopie");
    EXPECT_EQ(CurrentDBFolder, target);
    EXPECT_EQ(MediaByLfdNr().Count(), 4);
    EXPECT_TRUE(DatabaseFilesWritable()) << "the copy can be changed";
    EXPECT_EQ(knownNames(), (QStringList { "Filmkopie", "Filme", "Serien" }));
    EXPECT_EQ(ProgramIni->ReadString("Datenbanken", "Filme", ""), source);
    // Closing the window comes before the last comparison, so that the state is checked over the
    // whole life of the window.
    form.reset();
    EXPECT_EQ(testsupport::folderState(source), before);
}

TEST_F(DatabaseCommandsTest, PackReclaimsTheSpaceOfDeletedRows)
{
    const QString folder = makeDatabase("Filme", 20, 10);
    const QString catalogue = folder + "DB/Katalog.DB";
    // The sample has 20 * 10 = 200 recordings, and the statement removes those with a "LfdNr"
    // above 20. It runs before start(), while the program does not have the file open.
    sqliteRun(catalogue, "DELETE FROM \"TVX2-Aufnahmen\" WHERE \"LfdNr\" > 20");
    // SQLite keeps the pages of deleted rows in the file as free pages. Without any of them the
    // check for 0 after packing would pass even if nothing had been packed.
    ASSERT_GT(sqliteNumber(catalogue, "PRAGMA freelist_count"), 0);
    start();
    ASSERT_TRUE(databaseOpen());
    trigger("AcDBKomprimieren");
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(status->TxtMsg->Caption(), "Datenbank wird komprimiert ...");
    EXPECT_TRUE(databaseOpen());
    // Counted through the open model before the database is closed, to be compared below with the
    // rows SQLite itself finds.
    const int recordings = RecordingsByLfdNr().Count();
    // Closed so that SQLite can read the finished file by itself, without the program still
    // holding it.
    form->CloseDatabase(false);
    EXPECT_EQ(sqliteNumber(catalogue, "PRAGMA freelist_count"), 0);
    EXPECT_EQ(sqliteNumber(catalogue, "SELECT COUNT(*) FROM \"TVX2-Aufnahmen\""), recordings);
}

// The windows that hold a database's records go with it, while its records
// still exist, once for every close.
TEST_F(DatabaseCommandsTest, ClosingADatabaseRunsTheClosedHandlersWhileItsRecordsExist)
{
    makeDatabase("Filme", 5, 2);
    int runs = 0;
    // No count can be -1, so the value also shows whether the handler ran at all.
    int recordingsSeen = -1;
    AddDatabaseClosedHandler([&] {
        ++runs;
        recordingsSeen = RecordingsByLfdNr().Count();
    });
    start();
    ASSERT_TRUE(databaseOpen());
    // Counted before the closing, 5 * 2 = 10 by the way the sample is built. A handler that ran
    // after the records were gone would not see the same number.
    const int recordings = RecordingsByLfdNr().Count();
    form->CloseDatabase(false);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(recordingsSeen, recordings);
}

TEST_F(DatabaseCommandsTest, DeleteAsksFirstAndThenRemovesTheWholeDatabase)
{
    const QString folder = makeDatabase("Filme");
    makeDatabase("Serien");
    makeDatabase("Dokus");
    start();
    {
        DialogAnswers answers;
        answers.Answer(mrNo);
        trigger("AcDBLoeschen");
        const AskedDialog &asked = answers.Last();
        EXPECT_EQ(asked.name, "DlgDBLoeschen");
        EXPECT_EQ(asked.title, "Datenbank löschen?");
        EXPECT_EQ(asked.text,
            "Wollen Sie die aktuelle Datenbank (\"Filme\")\nim Verzeichnis \"" + folder
                + "\" wirklich komplett löschen?\n\nDieser Vorgang lässt sich nicht mehr rückgängig machen,\n"
                  "alle Ihre Daten sind unwiederbringlich verloren!");
        EXPECT_EQ(asked.buttons.mid(0, 2), (QStringList { "&Ja", "&Nein" }));
        EXPECT_EQ(asked.defaultButton, 2);
        EXPECT_TRUE(databaseOpen());
        EXPECT_TRUE(QFileInfo::exists(folder + "DB/Katalog.DB"));
    }
    DialogAnswers answers;
    answers.Answer(mrYes);
    trigger("AcDBLoeschen");
    EXPECT_FALSE(databaseOpen());
    EXPECT_FALSE(QFileInfo::exists(folder)) << "settings file, catalogue and the empty folders are gone";
    EXPECT_EQ(knownNames(), (QStringList { "Serien", "Dokus" }));
    EXPECT_EQ(storedKnown(), (QStringList { "Dokus", "Serien" }));
    // Read from disk by an object of its own, with "weg" as the default: getting the default back
    // proves that the entry is gone from the file, not just from memory.
    TMyMemIniFile written(ProgramIni->FileName());
    EXPECT_EQ(written.ReadString("Datenbanken", "Filme", "weg"), "weg") << "written to disk";
    // None is open now: every known one is offered.
    EXPECT_EQ(switchEntries(), (QStringList { "Serien", "Dokus" }))
        << "no entry points to a database that moved up";
    // With no database open there is nothing to rename, so the action has to be disabled after the
    // deletion.
    EXPECT_FALSE(form->Action("AcDBUmbenennen")->isEnabled());
    EXPECT_FALSE(status->isVisible());
    // The switch entry opens the database it names.
    form->Menu("MIDBWechseln")->actions()[1]->trigger();
    EXPECT_EQ(CurrentDBName, "Dokus");
}

TEST_F(DatabaseCommandsTest, ADatabaseOpenInAnotherProcessIsReportedInUseAndChangesNothing)
{
    makeDatabase("Filme");
    const QString held = makeDatabase("Fremd", 2, 1, false);
    const auto child = testsupport::startChild("holdDatabase", { held + "DB" });
    // Waits until the child has the lock. Without this the window could open the database first
    // and the test would depend on timing.
    ASSERT_EQ(testsupport::readChildLine(child), "holding");
    start();
    // Listed while the lock is held, so that files the child made for it belong to the expected
    // state.
    const QStringList heldFiles = filesBelow(held);
    fileAnswers = { held + "Fremd.tx2db" };
    DialogAnswers answers;
    answers.Answer(mrOk);
    trigger("AcDBOeffnen");
    // Killed before the first check after the command, because a failed ASSERT would leave the
    // test and the child would go on holding the database.
    testsupport::killChild(child);

    EXPECT_EQ(form->OpenResult, OpenResultLocked);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgExclusive");
    EXPECT_EQ(answers.Last().title, "Datenbank gesperrt!");
    // The refused opening leaves no database open at all: "Filme", open until then, is not opened
    // again.
    EXPECT_FALSE(databaseOpen());
    EXPECT_EQ(knownNames(), QStringList { "Filme" }) << "a database in use is not remembered";
    EXPECT_EQ(storedKnown(), QStringList { "Filme" });
    EXPECT_EQ(filesBelow(held), heldFiles) << "its settings file is not written either";
    EXPECT_FALSE(form->Action("AcDBLoeschen")->isEnabled());
}

TEST_F(DatabaseCommandsTest, ThreeDigitNumbersWithTwoDigitsSetAskOnceToWidenTheOptions)
{
    // With 101 media the numbers reach three digits, while the settings written below allow for
    // two. That mismatch is what raises the question on opening.
    const QString folder = makeDatabase("Filme", 101, 1);
    {
        // The block ends before the program opens the database, so this separate settings object
        // is gone by then and cannot write over what the program stores.
        TMyMemIniFile settings(folder + "Filme.tx2db");
        settings.WriteInteger("Medien-Nummern", "Ziffern", 2);
        settings.UpdateFile();
    }
    makeDatabase("Serien", 1, 1);
    DialogAnswers answers;
    // Queued before start(), since the question already comes up while the start-up opens the
    // database.
    answers.Answer(mrYes);
    start();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "DlgChangeMedOpts");
    EXPECT_EQ(answers.Last().title, "Hinweis ...");
    EXPECT_TRUE(answers.Last().text.startsWith("Beim Laden der Medien wurde entdeckt, dass bei den\n"));
    EXPECT_EQ(DatabaseSettings.Digits, 3);
    answers.ClearAsked();
    // This goes to Serien and the next line back to Filme, so the database is really closed and
    // opened again. A Yes kept in memory alone would be lost on the way and the question would
    // return.
    form->Menu("MIDBWechseln")->actions()[0]->trigger();
    form->Menu("MIDBWechseln")->actions()[0]->trigger();
    EXPECT_EQ(CurrentDBName, "Filme");
    EXPECT_TRUE(answers.Asked().isEmpty()) << "after Yes the next opening does not ask again";
    EXPECT_EQ(TMyMemIniFile(folder + "Filme.tx2db").ReadInteger("Medien-Nummern", "Ziffern", 0), 3);
}

TEST_F(DatabaseCommandsTest, CommandsWithoutTheirDialogStayDisabled)
{
    makeDatabase("Filme");
    // SetUp has installed the commands together with their dialogs, so both are cleared before
    // start() installs the commands alone.
    ClearDatabaseFolderDialogs();
    ClearShellCommands();
    start(); // installs the commands again, without the dialogs
    EXPECT_FALSE(form->Action("AcDBNeue")->isEnabled());
    EXPECT_FALSE(form->Action("AcDBSuchen")->isEnabled());
    EXPECT_FALSE(form->Action("AcDBKopieren")->isEnabled());
    EXPECT_FALSE(form->Action("AcDBVerschieben")->isEnabled());
    // These four do not depend on the folder dialog and are enabled as soon as a database is open.
    for (const char *name : { "AcDBOeffnen", "AcDBUmbenennen", "AcDBKomprimieren", "AcDBLoeschen" })
        EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
    // Setting the dialog is enough to enable its commands in a window that is already running,
    // with no new installation. "AcDBSuchen" stays disabled, so this dialog is not the one it
    // waits for.
    SetDatabaseFolderDialog(
        [](QWidget *, TDatabaseFolderMode, QString &, QString &, bool &) { return false; });
    EXPECT_TRUE(form->Action("AcDBNeue")->isEnabled());
    EXPECT_TRUE(form->Action("AcDBKopieren")->isEnabled());
    EXPECT_FALSE(form->Action("AcDBSuchen")->isEnabled());
}
