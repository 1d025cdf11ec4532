/*
 * Runs the real main window TFrmMenue against sample databases in a temporary folder and checks
 * what a user would see, from start-up through view changes and error dialogs to the program's
 * end. Its partners are replaced by recorders: fake views, shell commands and the backup check
 * append lines to one shared log, so a test compares the order of calls as a list of strings.
 * Dialogs are answered by a DialogAnswers object, which also keeps what was asked. A typical test
 * first prepares database, known list, settings and views, then creates the DialogAnswers and
 * calls start(), because the start-up steps read that state. Much of it is program-wide, so the
 * fixture resets it around the tests.
 */
#include "TFrmMenue.h"

#include "DatabasePassword.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "EConvertError.h"
#include "EOutOfResources.h"
#include "EPrinter.h"
#include "FakePrinters.h"
#include "FileErrors.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "ImageButtonKinds.h"
#include "InputEvents.h"
#include "MediaModel.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TDlgPassword.h"
#include "TDlgProgInfos.h"
#include "TExtDialog.h"
#include "TExtDlgForm.h"
#include "TFrmWillkommen.h"
#include "TImgButton.h"
#include "TMsgMemoryError.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"
#include "TPartialDate.h"
#include "TView.h"
#include "TZorPrinterSetup.h"
#include "TramvexApplication.h"
#include "VersionInfos.h"

#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QUuid>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A view that only records what the main window asks of it.
class FakeView : public TView
{
public:
    // The log is borrowed from the fixture and written through the pointer, so it has to outlive
    // the view.
    explicit FakeView(int number, QStringList *log)
        : number(number)
        , log(log)
    {
        // The main window appends this title to its own, so a test can tell from "... - Ansicht 1"
        // which view is shown.
        form.setWindowTitle(QStringLiteral("Ansicht %1").arg(number));
    }
    QWidget *Form() override { return &form; }
    // The page is logged exactly as it arrives. A start without a particular page gives "1 show
    // -1", while a menu entry for page 2 gives "2 show 2".
    void ShowView(int page) override { log->append(QStringLiteral("%1 show %2").arg(number).arg(page)); }
    void SelectPage(int page) override { log->append(QStringLiteral("%1 select %2").arg(number).arg(page)); }
    void HideView() override { log->append(QStringLiteral("%1 hide").arg(number)); }
    void DatabaseOpened() override { log->append(QStringLiteral("%1 opened").arg(number)); }
    void DatabaseClosed() override { log->append(QStringLiteral("%1 closed").arg(number)); }
    // Returns the field as the test set it. Neither ShowView nor SelectPage changes it, so a test
    // that depends on the active page must assign page itself and then have the tool buttons
    // updated.
    int ActivePage() const override { return page; }
    bool CanPrint() const override { return printable; }

    int number;
    int page = 0;
    bool printable = false;
    QStringList *log;
    // A member and not a heap object: the main window may take it as a child, but must release it
    // before destroying the parent, since Qt deletes the children of a widget that goes.
    QWidget form;
};

// Names of commands that a test has to install before they can run. installCommands() gives each a
// recorder, and without that the matching actions are expected to be disabled.
const QStringList LaterCommands = { "AcDBNeue", "AcDBSuchen", "AcDBOeffnen", "AcDBUmbenennen", "AcDBKopieren",
    "AcDBVerschieben", "AcDBKomprimieren", "AcDBLoeschen", "AcDBExportieren", "AcDBImportieren",
    "AcDBConvertTVX1", "AcExOptionen", "AcDBAutoBackup", "AcDBBackup", "AcDBRestore", "TBMediumNeu",
    "TBTitelNeu", "TBTitelInfo", "TBTitelAendern" };

// Gives a test a fresh settings file, an empty known list and no current database, and holds the
// window, the shared log and the created fake views. A test starts the window itself, because most
// of the preparation has to be in place before that.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBasics(QStringList());
        InitSettings();
        KnownDatabases.clear();
        // The list in memory and the section in the settings file describe the same databases, so
        // both are emptied. Otherwise a start could find entries a test did not make.
        ProgramIni->EraseSection(QStringLiteral("Datenbanken"));
        SetCurrentDatabase(QString(), QString());
        CommandLineDatabaseFile.clear();
        // Counts the requests to end the program instead of carrying them out, so a test can go on
        // after an exit and check how often one was asked for.
        TFrmMenue::SetTerminateHook([this] { ++terminated; });
        // The moments come as a QSet, whose order is not defined. They are sorted first, so that
        // {3, 1} and {1, 3} both give "backup 1,3" and the log can be compared as text.
        SetBackupCheck([this](QWidget *, const QSet<int> &moments) {
            QList<int> sorted(moments.begin(), moments.end());
            std::sort(sorted.begin(), sorted.end());
            QStringList texts;
            for (int m : sorted)
                texts.append(QString::number(m));
            log.append(QStringLiteral("backup ") + texts.join(QLatin1Char(',')));
        });
    }
    void TearDown() override
    {
        // The window goes first: destroying it writes placement and view to the settings, so
        // ProgramIni must still exist at this point.
        form.reset();
        CloseDatabaseFiles();
        // The file name has to be fetched before DoneSettings(), as ProgramIni is not to be used
        // after it. The file itself is removed afterwards, so that nothing is carried into the
        // next test.
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
        KnownDatabases.clear();
        SetCurrentDatabase(QString(), QString());
        CommandLineDatabaseFile.clear();
        ClearShellCommands();
        // The registered factories capture this fixture. Empty ones take their place, so that no
        // later test can call into a destroyed object.
        for (int n = 1; n <= ViewCount; ++n)
            RegisterView(n, {});
        TFrmMenue::SetTerminateHook({});
        SetPasswordWait({});
    }

    // A sample database in the temporary folder; its settings file path.
    QString makeDatabase(const QString &name, int media = 3, int perMedium = 2)
    {
        // The database gets a folder of its own name, with the settings file directly in it. For
        // "Filme" the result ends in "Filme/Filme.tx2db".
        const QString folder = temp.file(name) + "/";
        MakeSampleCatalogue(folder, name, media, perMedium);
        // Leaves no database current, so making several in a row selects none of them. A test must
        // call SetCurrentDatabase() after its last makeDatabase().
        SetCurrentDatabase(QString(), QString());
        return folder + name + ".tx2db";
    }
    // Enters the database both in the list in memory and in the settings file, so the two agree
    // whichever one the program reads. It does not create the database, which lets a test register
    // one that is missing.
    void knowDatabase(const QString &name)
    {
        KnownDatabases.append({ name, temp.file(name) + "/" });
        ProgramIni->WriteString(QStringLiteral("Datenbanken"), name, temp.file(name) + "/");
    }
    // A known sample database, current as after opening it, and the views
    // registered: what a start finds.
    void openSampleDatabase(const QString &name)
    {
        makeDatabase(name);
        knowDatabase(name);
        // Has to follow makeDatabase(), which clears the current database again.
        SetCurrentDatabase(temp.file(name) + "/", name);
        registerViews();
    }
    // Registers factories only; a view comes into being when the main window asks for it. The
    // newest view of a number replaces the older one in views, so after a second start the entries
    // belong to the new window.
    void registerViews()
    {
        for (int n = 1; n <= ViewCount; ++n)
            RegisterView(n, [this, n] {
                auto *view = new FakeView(n, &log);
                views[n] = view;
                return view;
            });
    }
    // Each recorder keeps its own copy of the name, so the log shows which command ran. A test
    // that needs a command to do more replaces it after this call.
    void installCommands()
    {
        for (const QString &name : LaterCommands)
            SetCommand(name, [this, name] { log.append(name); });
    }
    // Runs both start-up steps directly, without waiting for the event loop to become idle. A test
    // that starts twice resets form first: make_unique builds the new window before the assignment
    // would destroy the old one.
    void start()
    {
        form = std::make_unique<TFrmMenue>();
        form->StartUpFirstIdle();
        form->StartUpSecondIdle();
    }
    // Started, shown and the active window, as keys and the pointer need.
    void startActive()
    {
        start();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    // Started and active on the media window at its first title, the
    // pointer resting on the button that changes it, its hint shown.
    void restOnTheChangeTitleButton(QToolButton *&button, QStatusBar *&status)
    {
        // The method returns nothing and hands its results back by reference because the ASSERT
        // macros leave the function they stand in. That leaves only this method, so callers wrap
        // it in ASSERT_NO_FATAL_FAILURE to stop as well.
        startActive();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // A medium and one of its recordings are chosen before the view is shown, since the button
        // is checked for being enabled right afterwards.
        CurrentMedium = MediaInNumberOrder().Item<TMediumInfo>(0);
        form->CurrentRecording = CurrentMedium->AufnListe.Item<TAufnInfo>(0);
        form->ShowViewNumber(1, 0);
        button = form->findChild<QToolButton *>("TBTitelAendern");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        status = form->findChild<QStatusBar *>("SBMain");
        ASSERT_NE(status, nullptr);
        // The hint comes through events that follow the pointer, so they are processed before the
        // status line is read. Seeing the hint here proves that its later absence means something.
        QTest::mouseMove(button, button->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(status->currentMessage(), "Angezeigter/markierter Titel ändern");
    }
    bool enabled(const QString &name) const
    {
        // The quick search is an input field and not an action, so Action() is not asked for it.
        if (name == "EdtSchnellSuche")
            return form->EdtSchnellSuche->isEnabled();
        QAction *action = form->Action(name);
        // An unknown name is reported as a failure here. Without that, a misspelt name would
        // return false and quietly satisfy a check that something is disabled.
        EXPECT_NE(action, nullptr) << name.toStdString();
        return action && action->isEnabled();
    }

    testsupport::TempFolder temp;
    std::unique_ptr<TFrmMenue> form;
    QStringList log;
    // Filled as the factories are called, so contains() tells whether a view has been created.
    // Reading views[n] for a view that does not exist would insert a null pointer.
    QHash<int, FakeView *> views;
    int terminated = 0;
};

// Damages a catalogue by removing one table through SQLite directly, so the database is still
// found but cannot be opened properly. It must run while the program does not have the database
// open. The assertion in it ends only this function, not the calling test.
void dropTable(const QString &databaseFile, const char *table)
{
    const QString catalogue = QFileInfo(databaseFile).absolutePath() + "/DB/Katalog.DB";
    sqlite3 *db = nullptr;
    // SQLite would create a missing file rather than fail here. A wrong path then shows up in the
    // DROP below, which finds no such table.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(catalogue).constData(), &db), SQLITE_OK);
    // The table name stands in double quotes because it contains a hyphen, as in "TVX2-Medien",
    // and would not be read as one name otherwise.
    const QByteArray sql = QByteArray("DROP TABLE \"") + table + "\"";
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A second start of the program: it finds the running copy by its title,
// hands its command line over and ends.
TVX_CHILD_ROUTINE(secondStart)
{
    // Both copies must use the same title to find each other. The test expects exit code 0, so the
    // 3 below reveals a second start that did not find the running copy.
    EnsureSingleInstance(args.value(0));
    return 3; // never reached: a copy that found another ends at once
}

// The second start's exit code, the events of this copy running meanwhile
// (it answers the hand-over from its event loop, as the program does).
int secondStartEnded(const testsupport::RunningChild &child)
{
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    // Polls without blocking, because the child waits for an answer that this process gives from
    // its event loop. A blocking wait could leave both waiting for each other. If waitpid itself
    // fails, its -1 is not the child's number either, and the time limit ends the loop.
    while (::waitpid(static_cast<pid_t>(child.pid), &status, WNOHANG) != static_cast<pid_t>(child.pid)) {
        // After 20 seconds the child is killed and -1 returned, a value no normal exit code can
        // have, so a hanging hand-over fails the test instead of stopping the run.
        if (waited.elapsed() > 20000) {
            testsupport::killChild(child);
            return -1;
        }
        // Handles pending events for at most 20 milliseconds, then looks at the child again.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ::close(child.stdoutFd);
    // The child may end before its last message has been handled here, so the events are processed
    // once more before the window is examined.
    QApplication::processEvents();
    // An exit code exists only after a normal end. A child ended by a signal gives -1, just like
    // the time limit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// The running copy shows its window again as the user left it: a maximised
// one stays maximised, a minimised one comes back maximised.
TEST_F(MainWindowTest, ASecondStartShowsTheRunningWindowInTheStateTheUserLeftIt)
{
    openSampleDatabase("Filme");
    DialogAnswers answers;
    start();
    // The random part keeps the title unique, so neither a running program nor another test run is
    // taken for the first copy.
    const QString title = "Zweiter Start " + QUuid::createUuid().toString();
    EnsureSingleInstance(title);
    // This process must count as the first copy; had it found another one, the second start below
    // would prove nothing.
    ASSERT_FALSE(SingleInstanceExiting);
    form->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(form->isMaximized());
    const QSize maximised = form->size();
    for (const bool minimised : { false, true }) {
        SCOPED_TRACE(minimised ? "minimised first" : "maximised");
        // Adds the minimised flag to the present state instead of replacing it, so the maximised
        // flag stays set and the window can come back maximised.
        if (minimised)
            form->setWindowState(form->windowState() | Qt::WindowMinimized);
        QApplication::processEvents();
        // Exit code 0 means that the second start found this copy and ended. The window state
        // checked next is therefore the result of the hand-over.
        EXPECT_EQ(secondStartEnded(testsupport::startChild("secondStart", { title })), 0);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->isMinimized());
        EXPECT_TRUE(form->isMaximized());
        EXPECT_EQ(form->size(), maximised);
    }
    DoneBasics();
    InitBasics(QStringList());
}

TEST_F(MainWindowTest, ACommandLineDatabaseOutsideTheKnownListOpensWithoutBeingAdded)
{
    makeDatabase("Erste");
    makeDatabase("Zweite");
    // makeDatabase() returns the path of the settings file, which serves as the command-line
    // argument. This database is deliberately left out of knowDatabase(), while "Erste" is current
    // and would open otherwise.
    CommandLineDatabaseFile = makeDatabase("Fremde");
    knowDatabase("Erste");
    knowDatabase("Zweite");
    SetCurrentDatabase(temp.file("Erste") + "/", "Erste");
    registerViews();
    DialogAnswers answers;
    start();

    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_EQ(form->OpenResult, OpenResultOK);
    EXPECT_EQ(CurrentDBName, "Fremde");
    EXPECT_NE(DatabaseIni, nullptr);
    ASSERT_EQ(KnownDatabases.size(), 2);
    EXPECT_EQ(KnownDatabases[0].Name, "Erste") << "the known list is left as it was";
    QMenu *switchMenu = form->Menu("MIDBWechseln");
    // The menu lists the known databases other than the open one. As "Fremde" is not among the
    // known ones, nothing is left out and both entries appear.
    ASSERT_EQ(switchMenu->actions().size(), 2) << "every known database is another one";
    EXPECT_EQ(switchMenu->actions()[0]->text(), "Erste");
    EXPECT_EQ(switchMenu->actions()[1]->text(), "Zweite");
    EXPECT_TRUE(form->Action("AcDBWechseln")->isEnabled());
    // The backup check for opening comes before the first view is shown. Page -1 stands in the log
    // because the start asks for no particular page.
    EXPECT_EQ(log, (QStringList { "backup 1,3", "1 show -1" }));
    EXPECT_EQ(form->ShownView, 1);
    EXPECT_EQ(form->windowTitle(), MainWindowTitle() + " - Ansicht 1");
    EXPECT_EQ(form->StatusPanelText(5), "Fremde (" + temp.file("Fremde") + "/)");
    EXPECT_EQ(form->StartState(), TFrmMenue::TStartState::Running);
}

TEST_F(MainWindowTest, AnEmptyKnownListRunsTheNewDatabaseCommandAndSaysSoWhenNoneWasMade)
{
    const char *const noNewDatabase
        = "Es wurde KEINE neue Datenbank angelegt!\n\nOhne eine Datenbank kann das Programm\n"
          "keine Daten verwalten.\n\nBeenden Sie das Programm oder legen\n"
          "Sie mit \"Datenbank/Neue anlegen ...\"\neine neue, leere Datenbank an!";
    // Whether the command is missing or runs without making a database, the outcome must be the
    // same message and an empty window.
    for (bool installed : { false, true }) {
        SCOPED_TRACE(installed ? "a new-database command that is cancelled" : "no new-database command yet");
        log.clear();
        registerViews();
        if (installed)
            SetCommand("AcDBNeue", [this] { log.append("AcDBNeue"); });
        DialogAnswers answers;
        answers.Answer(mrOk);
        start();
        // The message depends on no database being current after the command. The recorder only
        // logs its name, which looks to the program like a user who cancelled.
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "MsgNoNewDatabase");
        EXPECT_EQ(answers.Last().title, "Keine Datenbank!");
        EXPECT_EQ(answers.Last().text, noNewDatabase);
        EXPECT_EQ(log, installed ? QStringList { "AcDBNeue" } : QStringList {}) << "no backup check, no view";
        EXPECT_EQ(form->ShownView, 0);
        EXPECT_FALSE(enabled("AcMedienVerw"));
        EXPECT_FALSE(enabled("EdtSchnellSuche"));
        for (const char *button : { "TBTitelNeu", "TBTitelInfo", "TBTitelAendern", "TBTitelLoeschen" })
            EXPECT_FALSE(enabled(button)) << button << ": no view, no title";
        EXPECT_EQ(form->StatusPanelText(1), "???");
        EXPECT_TRUE(enabled("AcProgExit"));
        // The window goes and the commands are cleared, so the second pass begins like a new
        // program start and not with the state of the first.
        form.reset();
        ClearShellCommands();
    }
}

TEST_F(MainWindowTest, AFirstStartWithAVersionOneInstallationOffersItsDataForTheNewDatabase)
{
    // A non-empty folder here is what makes the start offer the takeover. The variable is
    // program-wide and TearDown() does not touch it, so the test clears it at its end.
    Version1Folder = temp.file("alt") + "/";
    registerViews();
    installCommands();
    // Replaces the recorder that installCommands() has just set, so it must come second. Making a
    // database current is how the command reports success, and the takeover question follows only
    // then.
    SetCommand("AcDBNeue", [this] {
        log.append("AcDBNeue");
        SetCurrentDatabase(temp.file("Neu") + "/", "Neu");
    });
    DialogAnswers answers;
    answers.Answer(mrYes);
    start();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "DlgOldImport");
    EXPECT_EQ(answers.Last().title, "Datenübernahme?");
    EXPECT_TRUE(answers.Last().text.startsWith("Das Programm hat eine Datenbank einer früheren Version\n"));
    EXPECT_TRUE(answers.Last().text.endsWith("(Je nach Menge der Daten kann dies einige Minuten dauern!)"));
    // The order matters: the takeover needs a new database to write into, so it runs after the
    // command that makes one.
    EXPECT_EQ(log, (QStringList { "AcDBNeue", "AcDBConvertTVX1" }));
    EXPECT_TRUE(form->Action("AcDBConvertTVX1")->isVisible());
    Version1Folder.clear();
}

TEST_F(MainWindowTest, AStartDatabaseThatFailsIsReportedClosedAndNeitherBackedUpNorAskedForItsPassword)
{
    const QString file = makeDatabase("Kaputt");
    // Without its media table the catalogue is found but fails to open, which leads to the
    // table-error dialog and not to the one for a missing database.
    dropTable(file, "TVX2-Medien");
    knowDatabase("Kaputt");
    SetCurrentDatabase(temp.file("Kaputt") + "/", "Kaputt");
    registerViews();
    installCommands();
    DialogAnswers answers;
    answers.Answer(2); // "&Schließen"
    start();

    EXPECT_GE(form->OpenResult, 3);
    ASSERT_EQ(answers.Asked().size(), 1) << "only the open-result dialog, no password prompt";
    EXPECT_EQ(answers.Last().name, "MsgTabError");
    EXPECT_EQ(answers.Last().buttons, (QStringList { "&Wiederherstellen", "&Schließen" }));
    EXPECT_TRUE(answers.Last().text.startsWith("Die Tabelle \"")) << answers.Last().text.toStdString();
    EXPECT_TRUE(log.isEmpty()) << "no backup check, neither for opening nor for closing: "
                               << log.join(" | ").toStdString();
    EXPECT_EQ(DatabaseIni, nullptr) << "the failed database is closed";
    // Closing clears the open settings but keeps the folder. The restore command relies on it,
    // which is why AcDBRestore stays enabled below while the media view does not.
    EXPECT_EQ(CurrentDBFolder, temp.file("Kaputt") + "/")
        << "it stays the current one for the restore command";
    EXPECT_EQ(form->StartView, 0);
    EXPECT_EQ(form->ShownView, 0);
    EXPECT_FALSE(enabled("AcMedienVerw"));
    EXPECT_TRUE(enabled("AcDBRestore"));
}

TEST_F(MainWindowTest, AMissingStartDatabaseCanBeForgottenAndTheNewDatabaseCommandFollows)
{
    const QString folder = temp.file("Weg") + "/";
    // The folder holds a settings file but no catalogue. The database therefore counts as not
    // found, and there is still a file whose removal can be checked.
    QDir().mkpath(folder);
    {
        QFile settings(folder + "Weg.tx2db");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Medien-Nummern]\nZiffern=3\n");
    }
    makeDatabase("Andere");
    knowDatabase("Weg");
    knowDatabase("Andere");
    SetCurrentDatabase(folder, "Weg");
    registerViews();
    SetCommand("AcDBNeue", [this] { log.append("AcDBNeue"); });
    DialogAnswers answers;
    // The answers are used in the order they are queued: this one goes to the missing-database
    // question, the next to the message that no new database was made.
    answers.Answer(4, true); // "&Neue Datenbank", with "remove the hints" ticked
    answers.Answer(mrOk);
    start();

    EXPECT_EQ(form->OpenResult, OpenResultNotFound);
    ASSERT_EQ(answers.Asked().size(), 2);
    const AskedDialog &asked = answers.Asked()[0];
    EXPECT_EQ(asked.name, "DlgNoDatabase");
    EXPECT_EQ(asked.title, "Datenbank nicht gefunden!");
    // The text is compared character by character, including the spaces before the line breaks.
    EXPECT_EQ(asked.text,
        "Die Datenbank \"Weg\" kann in dem erwarteten Verzeichnis \n\"" + folder
            + "\" \nnicht gefunden werden!");
    EXPECT_EQ(asked.buttons,
        (QStringList { "&suchen", "&wiederherstellen", "&Andere Datenbank", "&Neue Datenbank" }));
    EXPECT_TRUE(asked.hasCheckBox);
    EXPECT_EQ(answers.Asked()[1].name, "MsgNoNewDatabase");
    // The ticked box removes the entry from the known list and deletes the settings file. The
    // folder is kept, since it may hold other files of the user.
    ASSERT_EQ(KnownDatabases.size(), 1);
    EXPECT_EQ(KnownDatabases[0].Name, "Andere");
    EXPECT_FALSE(QFile::exists(folder + "Weg.tx2db"));
    EXPECT_TRUE(QDir(folder).exists()) << "the folder itself stays";
    EXPECT_TRUE(CurrentDBFolder.isEmpty());
    EXPECT_EQ(log, QStringList { "AcDBNeue" });
}

// The missing-database question is cancelled by Escape and by its close
// box, both as "&Neue Datenbank", which does nothing more here: at the
// start the new-database command follows.
TEST_F(MainWindowTest, TheMissingDatabaseQuestionTakesEscapeAndItsCloseBox)
{
    const QString folder = temp.file("Weg") + "/";
    makeDatabase("Andere");
    knowDatabase("Weg");
    knowDatabase("Andere");
    SetCurrentDatabase(folder, "Weg");
    registerViews();
    SetCommand("AcDBNeue", [this] { log.append("AcDBNeue"); });
    DialogAnswers answers;
    // Escape has to choose the dialog's cancel button, here number 4. The start then goes on as if
    // "&Neue Datenbank" had been clicked, and the log shows it.
    answers.Escape();
    answers.Answer(mrOk);
    start();
    ASSERT_FALSE(answers.Asked().isEmpty());
    EXPECT_EQ(answers.Asked()[0].name, "DlgNoDatabase");
    EXPECT_EQ(answers.Asked()[0].cancelButton, 4);
    EXPECT_EQ(log, QStringList { "AcDBNeue" });

    // The same question is now built as a window of its own, so that both ways of closing it can
    // be tried without a new start for each.
    TExtDialog *question = form->DlgNoDatabase;
    for (const bool escape : { true, false }) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        auto window = question->CreateWindow(question->PreparedText());
        EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
        // open() returns at once, unlike exec(), so the test itself can send the key or close the
        // window and then read the result.
        window->open();
        if (escape)
            inputevents::keyPress(window->Buttons().first(), Qt::Key_Escape);
        else
            window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), 4);
    }
}

// A start database in a folder this user may not enter (another user's
// mode-700 folder) is said to lack access rights, not to be missing: it
// stays known with the others, its folder stays the current one, and no
// first start is offered in its place.
TEST_F(MainWindowTest, AStartDatabaseBehindAFolderWithoutAccessIsSaidSoAndStaysKnown)
{
    // The closed folder lies above the database's own one. The program can then not even look at
    // the database folder, and must tell that apart from a folder that does not exist.
    const QString outer = temp.file("Fremd");
    const QString folder = outer + "/Geheim/";
    MakeSampleCatalogue(folder, "Geheim", 3, 2);
    makeDatabase("Andere");
    makeDatabase("Dritte");
    KnownDatabases.append({ "Geheim", folder });
    ProgramIni->WriteString(QStringLiteral("Datenbanken"), "Geheim", folder);
    knowDatabase("Andere");
    knowDatabase("Dritte");
    SetCurrentDatabase(folder, "Geheim");
    registerViews();
    installCommands();
    DialogAnswers answers;
    // Answers any number of dialogs, so an unexpected extra one shows up as a wrong count below.
    answers.SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(mrOk); });
    {
        // Root may enter every folder: as root the program runs as nobody
        // meanwhile, before another user's folder of mode 700.
        const bool root = ::geteuid() == 0;
        // Without root, the folder loses its permission bits, which shuts out its own owner. As
        // root the owner's bits stay, giving mode 700, and the change of user below does the
        // shutting out.
        ASSERT_TRUE(QFile::setPermissions(
            outer, root ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner : QFile::Permissions()));
        // Undoes the change when the block is left, including an early exit through a failed
        // ASSERT. Otherwise the rest of the run would go on as another user and the temporary
        // folder could not be deleted.
        struct Identity
        {
            bool root;
            QString outer;
            ~Identity()
            {
                if (root) {
                    // The user is changed back first, because only the owner or root may change
                    // the folder's permissions.
                    EXPECT_EQ(::seteuid(0), 0);
                }
                QFile::setPermissions(outer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        } identity { root, outer };
        if (root) {
            // Changes only the effective user, which is what access checks use, so the guard can
            // still return to root.
            ASSERT_EQ(::seteuid(65534), 0);
        }
        // Only the start runs without access. The checks follow after the block, as the last of
        // them has to see the catalogue inside the folder.
        start();
    }
    EXPECT_EQ(form->OpenResult, OpenResultNotFound);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgNoAccess");
    EXPECT_EQ(answers.Last().title, "Keine Zugriffsrechte!");
    EXPECT_EQ(answers.Last().text,
        "Die Datenbank \"Geheim\" im Verzeichnis\n\"" + folder
            + "\"\nkann nicht geöffnet werden: für das Verzeichnis bestehen keine Zugriffsrechte.\n\n"
              "Öffnen Sie mit \"Datenbank/Wechseln zu\" oder \"Datenbank/Öffnen\"\neine andere Datenbank, "
              "oder "
              "lassen Sie sich die Rechte für das Verzeichnis geben.");
    // The names are compared as a list, so the check covers both that "Geheim" is still known and
    // that the order has not changed.
    QStringList known;
    for (const TKnownDatabase &db : KnownDatabases)
        known << db.Name;
    EXPECT_EQ(known, (QStringList { "Geheim", "Andere", "Dritte" }));
    EXPECT_EQ(ProgramIni->ReadString("Datenbanken", "Geheim", ""), folder);
    EXPECT_EQ(CurrentDBFolder, folder);
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    EXPECT_TRUE(QFile::exists(folder + "DB/Katalog.DB"));
}

namespace {

// Every file and folder below a folder by its relative path: its inode and
// its bytes.
QMap<QString, QPair<quint64, QByteArray>> inodesAndBytesBelow(const QString &folder)
{
    // A QMap sorts by path, so the key lists of two snapshots can be compared directly, whatever
    // order the folder was read in.
    QMap<QString, QPair<quint64, QByteArray>> files;
    // Hidden and system entries are included, so that a lock or temporary file left beside the
    // catalogue is noticed too.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat describes a link itself and not its target. The inode tells when a file was
        // replaced: writing a copy and renaming it over the old one leaves the same bytes but a
        // different inode.
        struct stat status = {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        QByteArray bytes;
        // Folders get empty bytes and are compared by inode alone. A file that cannot be opened
        // gives empty bytes as well.
        if (QFile file(path); it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        files.insert(QDir(folder).relativeFilePath(path), { quint64(status.st_ino), bytes });
    }
    return files;
}

// Takes the write bits from the folder and everything in it, as
// "chmod -R a-w" does, or gives the owner's back.
void setWriteBits(const QString &folder, bool writable)
{
    // The paths are collected before the first change, so the walk through the folder is finished
    // when permissions begin to change.
    QStringList paths { folder };
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    for (const QString &path : std::as_const(paths)) {
        QFile::Permissions permissions = QFile::permissions(path);
        // On Unix Qt sets the owner's bit when either the owner or the user flag is given, so both
        // are added or taken together. Mode 664 becomes 444 and comes back as 644, without the
        // group's write bit.
        if (writable)
            permissions |= QFile::WriteOwner | QFile::WriteUser;
        else
            permissions &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
        QFile::setPermissions(path, permissions);
    }
}

} // namespace

TEST_F(MainWindowTest, AReadOnlyStartDatabaseIsReportedAndNothingOfItIsWrittenUpToTheProgramsEnd)
{
    const QString folder = temp.file("Archiv") + "/";
    makeDatabase("Archiv");
    knowDatabase("Archiv");
    SetCurrentDatabase(folder, "Archiv");
    registerViews();
    installCommands();
    // Turns off the question at the program's end, so that close() below goes through with only
    // one answer queued.
    ProgramIni->WriteBoolValue(QStringLiteral("Optionen"), QStringLiteral("DlgProgEnde"), false);
    {
        // Written while the folder still allows it; once the write bits are gone the test could
        // not prepare the file any more.
        QFile settings(folder + "Archiv.tx2db");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Medien-Nummern]\nZiffern=3\n");
    }
    setWriteBits(folder, false);
    // Gives the write bits back when the test ends, also after a failed ASSERT. Without them the
    // files could not be removed from the temporary folder.
    struct GiveBack
    {
        QString folder;
        ~GiveBack() { setWriteBits(folder, true); }
    } giveBack { folder };
    // Taken after the write bits were removed and before the start, so a difference later can only
    // come from the program.
    const auto before = inodesAndBytesBelow(folder);
    // Makes sure the snapshot really covers the two important files. An empty one would equal
    // another empty one and prove nothing.
    ASSERT_TRUE(before.contains("Archiv.tx2db"));
    ASSERT_TRUE(before.contains("DB/Katalog.DB"));

    DialogAnswers answers;
    answers.Answer(mrOk);
    start();
    EXPECT_EQ(form->OpenResult, OpenResultReadOnly);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "DlgDBReadOnly");
    EXPECT_TRUE(log.contains("AcDBOeffnen")) << "another database is offered";
    EXPECT_FALSE(log.contains("backup 2,3")) << "a database that never opened is not backed up";
    form->close();
    EXPECT_EQ(terminated, 1);
    // The window is destroyed before the second snapshot because it still writes settings while it
    // goes.
    form.reset();

    const auto after = inodesAndBytesBelow(folder);
    // Equal key lists show that no file was added or removed. The loop below then finds files that
    // were replaced or rewritten.
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        EXPECT_EQ(after.value(it.key()).first, it.value().first) << "a new inode: " << it.key().toStdString();
        EXPECT_EQ(after.value(it.key()).second, it.value().second) << "new bytes: " << it.key().toStdString();
    }
}

TEST_F(MainWindowTest, StoredStartViewZeroShowsTheMediaWindowWhenTheDatabaseOpens)
{
    makeDatabase("Filme");
    knowDatabase("Filme");
    SetCurrentDatabase(temp.file("Filme") + "/", "Filme");
    // 0 is the number for no view. The start must not take it literally when a database is open,
    // but fall back to the media view 1.
    ProgramIni->WriteInteger("Optionen", "Ansicht", 0);
    registerViews();
    DialogAnswers answers;
    start();
    EXPECT_EQ(form->StartView, 1);
    EXPECT_EQ(form->ShownView, 1);
    EXPECT_TRUE(form->Action("AcMedienVerw")->isChecked());
    EXPECT_TRUE(form->ToolButton("TBMedienVerw")->isChecked());
}

// What waits for the start-up to end (a close request, the report that the
// program runs) runs from the messages the second step hands out; it must
// find the stored start view shown, not the window before it.
TEST_F(MainWindowTest, TheStartUpEndsOnlyWithItsStartViewShown)
{
    makeDatabase("Filme");
    knowDatabase("Filme");
    SetCurrentDatabase(temp.file("Filme") + "/", "Filme");
    ProgramIni->WriteInteger("Optionen", "Ansicht", 6);
    registerViews();
    DialogAnswers answers;
    // -1 means that the end of the start-up was never seen, which fails the comparison with 6 just
    // as a wrong view does.
    int viewWhenFinished = -1;
    QTimer watch;
    // An interval of 0 fires whenever the event loop runs, so the watch catches the first moment
    // within start() at which the start-up counts as finished.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // form is still null while the window is being constructed, and events may already be
        // handled then.
        if (form && form->StartUpFinished() && viewWhenFinished < 0) {
            viewWhenFinished = form->ShownView;
            watch.stop();
        }
    });
    watch.start();
    start();
    // Gives the watch a turn in case the start-up finished without another pass through the event
    // loop.
    QApplication::processEvents();
    EXPECT_EQ(viewWhenFinished, 6);
    EXPECT_EQ(form->ShownView, 6);
}

TEST_F(MainWindowTest, AStartViewWhoseWindowDoesNotExistYetShowsNoView)
{
    makeDatabase("Filme");
    knowDatabase("Filme");
    SetCurrentDatabase(temp.file("Filme") + "/", "Filme");
    // View 5 is stored as the start view, but no factory is registered for it. The database still
    // has to open, with an empty window.
    ProgramIni->WriteInteger("Optionen", "Ansicht", 5);
    DialogAnswers answers;
    start();
    EXPECT_EQ(form->ShownView, 0);
    EXPECT_FALSE(enabled("AcStatistik"));
    EXPECT_FALSE(form->ToolButton("TBStatistik")->isEnabled());
    EXPECT_NE(DatabaseIni, nullptr);
}

TEST_F(MainWindowTest, ARefusedPasswordClosesTheDatabaseAndTheProgramRunsOnWithoutIt)
{
    makeDatabase("Geheim");
    knowDatabase("Geheim");
    SetCurrentDatabase(temp.file("Geheim") + "/", "Geheim");
    // Opens the database once by hand, because a password can only be stored in an open one. It is
    // closed again so that start() meets it like any protected database.
    OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
    ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    SetDatabasePassword("Rosebud");
    CloseDatabaseFiles();
    registerViews();
    // Replaces the waiting time that goes with the password check by nothing, so the test is not
    // held up.
    SetPasswordWait([](int) {});

    DialogAnswers answers;
    answers.Answer(mrOk); // the wrong-password message
    bool prompted = false;
    // The prompt is modal and keeps start() from returning. The timer goes on firing inside the
    // prompt's own event loop and works it from there.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *prompt = qobject_cast<TDlgPassword *>(QApplication::activeModalWidget());
        if (!prompt)
            return;
        // Stopped before the clicks, as the wrong password opens a message in the meantime and the
        // timer would otherwise run this code a second time.
        poll.stop();
        prompted = true;
        prompt->EdtPassword->setText("falsch");
        // The wrong entry brings up the message answered by the queued mrOk. The prompt has to
        // survive that, so it can then be cancelled.
        QTest::mouseClick(prompt->BtnOK, Qt::LeftButton);
        EXPECT_TRUE(prompt->isVisible()) << "a wrong entry keeps the prompt";
        QTest::mouseClick(prompt->BtnCancel, Qt::LeftButton);
    });
    poll.start();
    start();
    EXPECT_TRUE(prompted);
    EXPECT_EQ(DatabaseIni, nullptr);
    EXPECT_EQ(form->ShownView, 0);
    EXPECT_FALSE(enabled("AcMedienVerw"));
    EXPECT_FALSE(enabled("EdtSchnellSuche"));
    EXPECT_EQ(form->StatusPanelText(5), "");
    EXPECT_EQ(terminated, 0);
    EXPECT_TRUE(form->isVisible());
    // The backup check for opening has already run when the password is refused, and closing runs
    // the one for the end. No view appears in between.
    EXPECT_EQ(log, (QStringList { "backup 1,3", "backup 2,3" }));
}

TEST_F(MainWindowTest, TheExceptionHandlerAnswersEachClassWithItsDialog)
{
    PrinterScope printers;
    // The window is only constructed, not started: the handler has to work without a database or a
    // view.
    form = std::make_unique<TFrmMenue>();
    const QString severe = "Es wird empfohlen, das Programm zu beenden!";
    struct Case
    {
        // A function and not a stored exception, so that each error is really thrown and reaches
        // the handler with its own type.
        std::function<void()> raise;
        const char *name;
        const char *title;
        QString text;
    };
    // The class of the error decides the dialog, and only the severe ones add the advice to quit.
    // The last two cases are both printer errors: the text about an invalid printer is followed by
    // the longer hint about network printers, the one about a missing default printer is not.
    const QList<Case> cases = {
        { [] { throw EConvertError("'12a' ist kein gültiger Integerwert"); }, "MsgMaskError",
            "Falsche Eingabe!",
            "Bei der Eingabe ist folgender Fehler aufgetreten:\n'12a' ist kein gültiger Integerwert" },
        { [] { throw EDatabaseError("Feld 'Titel' ist zu lang"); }, "MsgException",
            "Schwerer Programm-Fehler",
            "Im Programm trat folgender Fehler auf:\nFeld 'Titel' ist zu lang\n\n" + severe },
        { [] { throw std::runtime_error("Listenindex überschreitet das Maximum (3)"); }, "MsgException",
            "Schwerer Programm-Fehler",
            "Im Programm trat folgender Fehler auf:\nListenindex überschreitet das Maximum (3)\n\n"
                + severe },
        // A file that cannot be written (a full disk, a missing right) is no
        // fault of the program: no advice to quit.
        { [] {
             throw EFileError(
                 "Die Datei \"/tmp/d.xml\" kann nicht geschrieben werden: der Datenträger ist voll.");
         },
            "MsgFileError", "Fehler!",
            "Die Datei \"/tmp/d.xml\" kann nicht geschrieben werden: der Datenträger ist voll." },
        // So is a catalogue write refused for want of a right or of room.
        { [] {
             throw EDBEngineError(engine::ErrorCode::ReadOnly,
                 engine::causeMessage(engine::ErrorCode::ReadOnly, "TVX2-Aufnahmen"), {}, "TVX2-Aufnahmen");
         },
            "MsgFileError", "Fehler!", engine::causeMessage(engine::ErrorCode::ReadOnly, "TVX2-Aufnahmen") },
        { [] {
             throw EDBEngineError(engine::ErrorCode::DiskFull,
                 engine::causeMessage(engine::ErrorCode::DiskFull, "TVX2-Medien"), {}, "TVX2-Medien");
         },
            "MsgFileError", "Fehler!", engine::causeMessage(engine::ErrorCode::DiskFull, "TVX2-Medien") },
        // A printer error is no severe error; without a printer it names none.
        { [] { RaisePrinterError("Zur Zeit ist kein Standard-Drucker gewählt"); }, "MsgPrinterException",
            "Fehler bei Zugriff auf Drucker!",
            "Beim Zugriff auf den Drucker \"\"\ntrat folgender Fehler auf:\n"
            "Zur Zeit ist kein Standard-Drucker gewählt" },
        { [] { RaisePrinterError("Ausgewählter Drucker ist ungültig"); }, "MsgPrinterException",
            "Fehler bei Zugriff auf Drucker!",
            "Beim Zugriff auf den Drucker \"\"\ntrat folgender Fehler auf:\nAusgewählter Drucker ist "
            "ungültig\n\n"
            "Vermutlich ist der ausgewählte Drucker ein Netzwerk-Drucker\nund derzeit wegen Netzproblemen "
            "nicht "
            "verfügbar!\n\nEventuell kann das Problem dadurch gelöst werden,\ndass über "
            "\"Systemsteuerung/Drucker\" "
            "ein anderer\n(verfügbarer) Drucker als Standard-Drucker ausgewählt\nund dieses Programm neu "
            "gestartet "
            "wird." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that the count of 1 below refers to this error alone.
        DialogAnswers answers;
        answers.Answer(mrOk);
        try {
            c.raise();
        } catch (...) {
            // Has to be called inside the catch block, because std::current_exception() gives the
            // error only while it is being handled.
            form->AppException(std::current_exception());
        }
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, c.name);
        EXPECT_EQ(answers.Last().title, c.title);
        EXPECT_EQ(answers.Last().text, c.text) << answers.Last().text.toStdString();
    }
    EXPECT_EQ(terminated, 0) << "the program goes on";
}

TEST_F(MainWindowTest, ThePrinterSetUpChecksThePrinterBeforeAndAfter)
{
    // One situation of the printer set-up: the installed printers, with the first as the default,
    // those that cannot be used, whether the user picks a PDF file, and the messages expected.
    struct Case
    {
        const char *name;
        QStringList printers;
        QSet<QString> unusable;
        bool choosePdf;
        QStringList texts; // the messages shown, in order
    };
    const QString notAvailable = "Der ausgewählte Drucker \"%1\"\nist derzeit nicht verfügbar.\n\n";
    const QString recommend
        = "Es wird empfohlen einen anderen, verfügbaren Drucker auszuwählen!\n(Einige Funktionen "
          "des Programms könnten sonst fehlerhaft\noder überhaupt nicht funktionieren!)";
    // The printer is checked before and after the dialog. Without a printer, cancelling gives both
    // messages, while choosing a PDF file gives only the first, since there is then a usable
    // output. With "Fax" broken, "Laser" is chosen automatically and the second check has nothing
    // to report.
    const Case cases[] = {
        { "no printer, a PDF file chosen", {}, {}, true,
            { notAvailable.arg("")
                + "Aus diesem Grund kann das Dialog-Fenster \"Drucker einrichten\" nicht "
                  "angezeigt werden!" } },
        { "no printer, cancelled", {}, {}, false,
            { notAvailable.arg("")
                    + "Aus diesem Grund kann das Dialog-Fenster \"Drucker einrichten\" nicht "
                      "angezeigt werden!",
                notAvailable.arg("") + recommend } },
        { "a broken default printer", { "Fax", "Laser" }, { "Fax" }, false,
            { notAvailable.arg("Fax") + "Es wurde automatisch der Drucker \"Laser\" ausgewählt." } },
        { "a usable printer", { "Laser" }, {}, false, {} },
        // Debian's cups-pdf queue is called "PDF" and is the default.
        { "a queue named PDF beside another", { "PDF", "Laser" }, {}, false, {} },
        { "a queue named PDF, a PDF file chosen", { "PDF", "Laser" }, {}, true, {} },
    };
    testsupport::TempFolder pdfs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // value(0) gives an empty name for an empty list, where indexing would not be allowed.
        // That is the case without a default printer.
        PrinterScope printers(c.printers, c.printers.value(0), c.unusable);
        form = std::make_unique<TFrmMenue>();
        int setUps = 0;
        // Stands in for the user in the print dialog, either cancelling or choosing a PDF file.
        // The counter shows that the dialog was reached exactly once.
        TZorPrinterSetup::SetRunner([&](QPrintDialog &dialog) {
            ++setUps;
            if (!c.choosePdf)
                return int(QDialog::Rejected);
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(pdfs.file("liste.pdf"));
            return int(QDialog::Accepted);
        });
        DialogAnswers answers;
        answers.SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(mrOk); });
        form->Action("MIDruEinrichten")->trigger();
        EXPECT_EQ(setUps, 1);
        QStringList texts;
        for (const AskedDialog &asked : answers.Asked()) {
            EXPECT_EQ(asked.name, "MsgPrinterError");
            EXPECT_EQ(asked.title, "Hinweis!");
            texts << asked.text;
        }
        EXPECT_EQ(texts, c.texts);
        // The runner refers to variables of this pass, so it is removed before they go out of
        // scope.
        TZorPrinterSetup::SetRunner(nullptr);
        form.reset();
    }
}

TEST_F(MainWindowTest, TheHelpMenusSharedLetterReachesBothCommandsAndInfoShowsTheBuild)
{
    // As the program starts: no version block read yet.
    ClearVersionInfo();
    form = std::make_unique<TFrmMenue>();
    form->show();
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->objectName(), "MnHilfe");
    // "&Inhalt der Hilfe" and "&Info über ..." share their letter: it takes
    // turns between them, Return runs the one chosen.
    QTest::keyClick(menu, Qt::Key_I);
    // The first press selects the upper of the two entries without running it. If the letter
    // belonged to one entry alone, the menu would run it at once.
    EXPECT_EQ(menu->activeAction(), form->Action("MIHilfeInhalt"));
    QTest::keyClick(menu, Qt::Key_I);
    EXPECT_EQ(menu->activeAction(), form->Action("MIHilfeInfo"));
    QString version;
    // Set up before the key press, because Return opens a modal dialog and does not come back
    // until it is closed. The timer fires in the dialog's event loop, reads the version and closes
    // it. If the dialog never appears, version stays empty and the check fails.
    QTimer::singleShot(0, [&version] {
        auto *dialog = qobject_cast<TDlgProgInfos *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        version = dialog->LbVersion->text();
        dialog->ImgButton1->click();
    });
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(version, "Version: 2.15 (Build: 2.15.0.212)");
}

TEST_F(MainWindowTest, HelpButtonsWorkFromTheStartAndFOneOnAMenuOpensItsHighlightedEntrysHelp)
{
    // Before any help entry was used, a help button reaches the help.
    SetHelpContextHandler({});
    form = std::make_unique<TFrmMenue>();
    // With no handler set by the test, the window itself must have connected the help when it was
    // constructed.
    EXPECT_TRUE(OpenHelpContext(1000));
    EXPECT_TRUE(HtmlHelpShownPage().endsWith("::html/hauptfenster.html"))
        << HtmlHelpShownPage().toStdString();
    // Closes the help again, as the cases below only record the context number and need no help
    // window.
    UnloadHtmlHelp();

    QList<int> opened;
    SetHelpContextHandler([&opened](int context) { opened.append(context); });
    form->show();
    QApplication::setActiveWindow(form.get());

    struct Case
    {
        const char *menu;
        const char *entry;
        int context;
    };
    const Case cases[] = {
        { "MnDatenbank", "AcDBNeue", 550 },
        { "MnDatenbank", "AcDBOeffnen", 412 },
        { "MnExtras", "MIExDatensicherung", 317 },
        { "MnExtras", "AcExOptionen", 97 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        opened.clear();
        // Opened directly and the entry enabled: before the start-up steps
        // the entries are disabled, and a disabled one is never highlighted.
        QMenu *menu = form->Menu(c.menu);
        ASSERT_NE(menu, nullptr);
        menu->popup(form->mapToGlobal(QPoint(20, 20)));
        QAction *entry = form->Action(c.entry);
        // "MIExDatensicherung" is a submenu and so not found as an action. Its entry in the parent
        // menu is the submenu's menuAction().
        if (!entry && form->Menu(c.entry))
            entry = form->Menu(c.entry)->menuAction();
        ASSERT_NE(entry, nullptr);
        entry->setEnabled(true);
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_F1);
        // Exactly one context arrives, and it is that of the highlighted entry, not one belonging
        // to the menu or the window.
        EXPECT_EQ(opened, QList<int> { c.context });
        // The menu closed for the help, and nothing of the entry ran.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    // A context menu carries its context itself; one without leaves F1 alone.
    QMenu context(form.get());
    context.addAction(QStringLiteral("&Infos zum Titel"));
    // The number is attached to the menu as a property, so one context holds for the whole menu
    // whichever entry is highlighted.
    context.setProperty("HelpContext", 472);
    context.popup(form->mapToGlobal(QPoint(40, 40)));
    opened.clear();
    QTest::keyClick(&context, Qt::Key_F1);
    EXPECT_EQ(opened, QList<int> { 472 });
    QMenu plain(form.get());
    plain.addAction(QStringLiteral("&Eintrag"));
    plain.popup(form->mapToGlobal(QPoint(40, 40)));
    opened.clear();
    QTest::keyClick(&plain, Qt::Key_F1);
    EXPECT_TRUE(opened.isEmpty());
    // F1 did nothing here, so the menu is still open and has to be closed by the test.
    plain.close();
    // The recorder refers to the local list, so it is replaced by the normal way into the help
    // before that list goes away.
    SetHelpContextHandler([](int context) { HelpSystem().HelpContext(context); });
}

TEST_F(MainWindowTest, IndexCheckAfterATableErrorClosesTheDatabaseBeforeOpeningItAgain)
{
    openSampleDatabase("Filme");
    installCommands();
    DialogAnswers answers;
    start();
    ASSERT_NE(DatabaseIni, nullptr);

    QStringList steps;
    // Reports success, which is the condition for the database to be opened again.
    SetIndexCheck([&] {
        steps.append("check");
        return true;
    });
    // Runs at the very moment of reopening and writes down what is still open. "0 tables open,
    // settings closed" proves that closing came first; checking afterwards could not show the
    // order.
    SetOpenDatabaseHandler([&](const QString &folder, const QString &name) {
        QList<TMyTable *> open;
        GetActiveTables(open);
        steps.append(QStringLiteral("open %1 with %2 tables open, settings %3")
                         .arg(name)
                         .arg(open.size())
                         .arg(DatabaseIni ? "open" : "closed"));
        EXPECT_EQ(folder, temp.file("Filme") + "/");
    });
    answers.Answer(1); // "&Index überprüfen"
    form->AppException(
        std::make_exception_ptr(ETabError(2, "TVX2-Aufnahmen", QString(), "Index beschädigt")));
    ASSERT_EQ(answers.Asked().size(), 1);
    const AskedDialog &asked = answers.Last();
    EXPECT_EQ(asked.name, "DlgTabError");
    EXPECT_EQ(asked.title, "Datenbank-Fehler!");
    EXPECT_EQ(asked.buttons, (QStringList { "&Index überprüfen", "&Wiederherstellen", "&Schließen" }));
    EXPECT_TRUE(asked.text.startsWith("Im Programm trat folgender Fehler auf:\nIndex beschädigt\n\nTabelle:  "
                                      "TVX2-Aufnahmen\n\nEventuell liegt dies an einem beschädigten Index"));
    EXPECT_EQ(steps, (QStringList { "check", "open Filme with 0 tables open, settings closed" }));

    // "&Wiederherstellen" runs the restore command, "&Schließen" nothing.
    log.clear();
    // The buttons are counted from 1 in the order shown: 2 restores and 3 only closes. Two errors
    // therefore leave a single command in the log.
    answers.Answer(2);
    form->AppException(std::make_exception_ptr(ETabError(0, "TVX2-Medien", QString(), "x")));
    answers.Answer(3);
    form->AppException(std::make_exception_ptr(ETabError(0, "TVX2-Medien", QString(), "x")));
    EXPECT_EQ(log, QStringList { "AcDBRestore" });
}

TEST_F(MainWindowTest, RunningOutOfMemoryGivesBackTheReserveShowsTheMemoryWindowAndEnds)
{
    struct Case
    {
        std::exception_ptr error;
        QString advice;
    };
    const QList<Case> cases = {
        { std::make_exception_ptr(std::bad_alloc()),
            "Beenden Sie andere (laufende) Programme oder erweitern Sie "
            "Ihren Arbeitsspeicher." },
        { std::make_exception_ptr(EOutOfResources("Zu wenig Systemressourcen")),
            "Beenden Sie andere (laufende) Programme." },
    };
    for (const Case &c : cases) {
        // Each case needs a new window, because handling the error uses up the reserve: the first
        // one would start the second case with 1024 bytes and no spare labels.
        form = std::make_unique<TFrmMenue>();
        terminated = 0;
        EXPECT_EQ(form->MemoryReserveSize(), 10240);
        EXPECT_EQ(form->SpareLabelCount(), 10);
        QString shownAdvice;
        // -1 means that the window was never seen, so it cannot be confused with the expected 0.
        int reserveWhileShown = -1;
        QTimer poll;
        poll.setInterval(10);
        // Looks for the modal window from inside its event loop, reads text and reserve while it
        // is open, then closes it so that AppException() can return.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *window = qobject_cast<TMsgMemoryError *>(QApplication::activeModalWidget());
            if (!window)
                return;
            poll.stop();
            shownAdvice = window->TxtMessage2->text();
            reserveWhileShown = int(form->MemoryReserveSize());
            window->reject();
        });
        poll.start();
        form->AppException(c.error);
        EXPECT_EQ(shownAdvice, c.advice);
        EXPECT_EQ(reserveWhileShown, 0) << "the reserve is given back before the window shows";
        EXPECT_EQ(form->SpareLabelCount(), 0);
        // The reserve goes from 10240 to 0 before the window shows, and is 1024 afterwards. The
        // spare labels are not created again.
        EXPECT_EQ(form->MemoryReserveSize(), 1024);
        EXPECT_EQ(terminated, 1);
    }
}

TEST_F(MainWindowTest, ExitAsksOnlyWithTheOptionAndAClosingViewBlocksTheWindowsClose)
{
    openSampleDatabase("Filme");
    DialogAnswers answers;
    start();
    ASSERT_EQ(form->ShownView, 1);

    ProgramOptions.ConfirmExit = true;
    answers.Answer(mrNo);
    // No has to stop the exit before anything is closed: the database stays open and no end is
    // requested.
    EXPECT_FALSE(form->ConfirmExitProgram());
    EXPECT_EQ(answers.Last().name, "DlgExitProgram");
    EXPECT_EQ(answers.Last().title, "Programm beenden");
    EXPECT_EQ(answers.Last().text, "Wollen Sie die Anwendung wirklich beenden?");
    EXPECT_EQ(answers.Last().defaultButton, 2);
    EXPECT_NE(DatabaseIni, nullptr) << "No keeps the database open";
    EXPECT_EQ(terminated, 0);

    // While a view has switched the actions off, the window does not close.
    form->EnableActions(false);
    // The count is remembered so that the next check can show that the window refused to close
    // without even asking.
    const qsizetype asked = answers.Asked().size();
    // close() returns false because the window ignored the request. With the actions off it must
    // stay open whatever the option says.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(answers.Asked().size(), asked);
    form->EnableActions(true);
    EXPECT_TRUE(enabled("AcProgExit"));
    EXPECT_TRUE(enabled("AcMedienVerw"));

    ProgramOptions.ConfirmExit = false;
    log.clear();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(answers.Asked().size(), asked) << "no question without the option";
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(DatabaseIni, nullptr);
    // The number is kept although the view is already hidden, because it is stored as the start
    // view when the window is destroyed.
    EXPECT_EQ(form->ShownView, 1) << "the view number reaches the settings";
    // The view is hidden before the backup check runs, and only then does the program end.
    EXPECT_EQ(log, (QStringList { "1 hide", "backup 2,3" }));

    ProgramOptions.ConfirmExit = true;
    answers.Answer(mrYes);
    // The method can be called on a window that is already closed. It asks again, and Yes requests
    // the end a second time.
    EXPECT_TRUE(form->ConfirmExitProgram());
    EXPECT_EQ(terminated, 2);
}

// The welcome popup stands before the main window while the program
// starts: the window is drawn before the popup goes, never an empty frame.
TEST_F(MainWindowTest, TheMainWindowIsDrawnBeforeTheWelcomePopupGoes)
{
    openSampleDatabase("Filme");
    DialogAnswers answers;
    auto *welcome = new TFrmWillkommen;
    welcome->show();
    QApplication::processEvents();
    // Built by hand and not through start(), because the popup has to be handed over between
    // construction and the first start-up step.
    form = std::make_unique<TFrmMenue>();
    form->Willkommen = welcome;
    // Listens to the whole application and notes how many paint events the main window had
    // received when the popup was hidden.
    struct PaintWatch : QObject
    {
        QWidget *form = nullptr;
        QObject *welcome = nullptr;
        int paints = 0;
        int paintsWhenWelcomeWent = -1;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Paint events go to single widgets, so one for any child counts too, as long as it
            // belongs to the main window.
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && static_cast<QWidget *>(watched)->window() == form)
                ++paints;
            // Only the first hiding is recorded, so a second hide event cannot replace the number
            // with a later and higher one.
            if (event->type() == QEvent::Hide && watched == welcome && paintsWhenWelcomeWent < 0)
                paintsWhenWelcomeWent = paints;
            // Returning false lets the events go on to their receivers; the filter must not change
            // what it observes.
            return false;
        }
    } watch;
    watch.form = form.get();
    watch.welcome = welcome;
    qApp->installEventFilter(&watch);
    form->StartUpFirstIdle();
    form->StartUpSecondIdle();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(form->Willkommen, nullptr);
    // Fails with 0, when the popup went first, and with -1, when it was never hidden at all.
    EXPECT_GT(watch.paintsWhenWelcomeWent, 0)
        << "the main window was drawn while the welcome stood before it";
}

TEST_F(MainWindowTest, PlacementPanelWidthQuickInfoAndViewAreWrittenAtTheEndAndRestoredAtTheNextStart)
{
    openSampleDatabase("Filme");
    DialogAnswers answers;
    start();
    // Within the test screen: every window is kept wholly on its screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Limits the size to the screen, since the window would otherwise be shrunk and not come back
    // as stored. On an area of 800 by 600 this gives 780 by 560, on a large one 990 by 700.
    const QSize stored(std::min(990, screen.width() - 20), std::min(700, screen.height() - 40));
    form->setGeometry(screen.left() + 4, screen.top() + 20, stored.width(), stored.height());
    form->ToolButton("TBQuickInfo")->setChecked(true);
    form->UpdateQuickInfoPanel();
    QApplication::processEvents();
    // The user drags the panel's splitter 50 pixels wider: only that sets
    // the width kept in the settings.
    QWidget *handle = form->SpLeft->handle(1);
    const QPoint from = handle->rect().center();
    inputevents::mousePress(handle, from);
    // The event is built by hand so that it carries the held left button. Without it the splitter
    // would see a plain pointer movement and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(50, 0)),
        QPointF(handle->mapToGlobal(from + QPoint(50, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    inputevents::mouseRelease(handle, from + QPoint(50, 0));
    QApplication::processEvents();
    const int leftWidth = form->PnLeft->width();
    // 310 after a drag of 50 pixels, so the panel began at 260.
    EXPECT_EQ(leftWidth, 310);
    form->ShowViewNumber(ViewOrganisieren, 2);
    // Destroying the window is what writes the values; they are read from the settings only after
    // this.
    form.reset();

    EXPECT_EQ(ProgramIni->ReadInteger("Optionen", "Ansicht", -1), 2);
    EXPECT_EQ(ProgramIni->ReadInteger("Status", "PnLeft", -1), leftWidth);
    EXPECT_TRUE(ProgramIni->ReadBool("Status", "QuickInfo", false));
    EXPECT_EQ(ProgramIni->ReadInteger("FrmMenue", "WinWidth", -1), stored.width());
    EXPECT_EQ(ProgramIni->ReadInteger("FrmMenue", "WinHeight", -1), stored.height());

    // The window went without an exit, so the database is still open. It is closed and made
    // current again, as a new program start would find it.
    CloseDatabaseFiles();
    SetCurrentDatabase(temp.file("Filme") + "/", "Filme");
    log.clear();
    start();
    EXPECT_EQ(form->ShownView, 2);
    EXPECT_EQ(form->size(), stored);
    EXPECT_TRUE(form->ToolButton("TBQuickInfo")->isChecked());
    EXPECT_TRUE(form->PnLeft->isVisibleTo(form.get()));
    // The width read from the settings is kept apart from the present width, which the layout may
    // change without the user having asked for it.
    EXPECT_EQ(form->PnLeft->property("StoredWidth").toInt(), leftWidth);
}

TEST_F(MainWindowTest, ActionsFollowTheDatabaseAndItsRecordings)
{
    const QStringList titleActions = { "AcSuchen", "MnSuchen", "AcDrucken", "MnDrucken", "AcStatistik",
        "MnStatistik", "AcOrgaMedien", "AcOrgaAufnahmen", "AcOrgaProjekte", "AcOrgaStandorte", "AcSuchFrei",
        "AcSuchLeer", "AcDBExportieren" };
    const QStringList databaseActions = { "AcMedienVerw", "MnMedienVerw", "AcOrganisieren", "MnOrganisieren",
        "AcVorgaben", "MnVorgaben", "AcExOptionen", "AcExVerleihVerw", "AcDBRestore", "AcDBAutoBackup",
        "AcDBBackup", "TBMediumNeu", "EdtSchnellSuche", "AcDBUmbenennen", "AcDBKopieren", "AcDBVerschieben",
        "AcDBKomprimieren", "AcDBLoeschen" };
    // The same checks run on a database with media but no titles and on one with titles, since
    // part of the commands depends on the titles alone.
    struct Case
    {
        const char *name;
        int recordingsPerMedium;
    };
    // With a version-1 installation, so that its takeover entry is visible.
    Version1Folder = temp.file("alt") + "/";
    for (const Case &c : { Case { "Leer", 0 }, Case { "Voll", 2 } }) {
        SCOPED_TRACE(c.name);
        makeDatabase(c.name, 3, c.recordingsPerMedium);
        // Removes the database of the previous pass, so that each start knows only its own.
        KnownDatabases.clear();
        knowDatabase(c.name);
        SetCurrentDatabase(temp.file(c.name) + "/", c.name);
        registerViews();
        installCommands();
        DialogAnswers answers;
        start();
        const bool titles = c.recordingsPerMedium > 0;
        for (const QString &name : titleActions)
            EXPECT_EQ(enabled(name), titles) << name.toStdString();
        // Importing and taking over old data are offered only while the database has no titles,
        // the opposite of the actions in titleActions.
        EXPECT_EQ(enabled("AcDBImportieren"), !titles);
        EXPECT_EQ(enabled("AcDBConvertTVX1"), !titles);
        for (const QString &name : databaseActions)
            EXPECT_TRUE(enabled(name)) << name.toStdString();
        for (const char *name : { "AcOrgaStichworte", "AcOrgaPersonen", "AcOrgaKlasse" })
            EXPECT_TRUE(enabled(name)) << name << " stays with the organizing window";
        EXPECT_EQ(form->StatusPanelText(0), "Medien:");
        EXPECT_EQ(form->StatusPanelText(1), QString::number(MediaByLfdNr().Count()));
        EXPECT_EQ(form->StatusPanelText(2), "Titel:");
        EXPECT_EQ(form->StatusPanelText(3), QString::number(3 * c.recordingsPerMedium));
        EXPECT_EQ(form->StatusPanelText(4), "Datenbank:");

        form->CloseDatabase(false);
        for (const char *name :
            { "AcDrucken", "AcSuchen", "AcSuchFrei", "AcSuchLeer", "AcMedienVerw", "AcOrganisieren",
                "AcStatistik", "AcVorgaben", "AcExOptionen", "AcExVerleihVerw", "AcDBAutoBackup",
                "AcDBBackup", "AcDBUmbenennen", "AcDBKopieren", "AcDBVerschieben", "AcDBKomprimieren",
                "AcDBLoeschen", "AcDBExportieren", "AcDBImportieren", "AcDBConvertTVX1", "TBMediumNeu",
                "TBTitelNeu", "TBTitelInfo", "TBTitelAendern", "TBTitelLoeschen", "EdtSchnellSuche" })
            EXPECT_FALSE(enabled(name)) << name;
        // Restoring needs only a chosen folder and no open database, so this command survives the
        // closing.
        EXPECT_TRUE(enabled("AcDBRestore")) << "a database was chosen";
        EXPECT_EQ(form->StatusPanelText(1), "???");
        EXPECT_EQ(form->StatusPanelText(3), "???");
        EXPECT_EQ(form->StatusPanelText(5), "");
        form.reset();
        // The next pass installs its commands again. The backup check is taken out as well, as
        // this test does not look at the log.
        ClearShellCommands();
        SetBackupCheck({});
    }
    Version1Folder.clear();
}

TEST_F(MainWindowTest, CommandsAndViewsOfLaterLibrariesStayDisabledUntilTheyExist)
{
    makeDatabase("Filme");
    knowDatabase("Filme");
    // Neither views nor commands are registered, so the open database alone must not enable
    // actions that would have nothing to run.
    SetCurrentDatabase(temp.file("Filme") + "/", "Filme");
    DialogAnswers answers;
    start();
    ASSERT_NE(DatabaseIni, nullptr);
    for (const QString &name : LaterCommands)
        EXPECT_FALSE(enabled(name)) << name.toStdString();
    for (const char *name : { "AcMedienVerw", "AcOrganisieren", "AcSuchen", "AcDrucken", "AcStatistik",
             "AcExVerleihVerw", "AcVorgaben", "AcDruStarten" })
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("AcProgExit"));
    EXPECT_TRUE(enabled("MIHilfeInfo"));
    // The printer set-up needs no print window.
    EXPECT_TRUE(enabled("MIDruEinrichten"));
    // The menu stays usable because the printer set-up works without a view, while AcDrucken,
    // which would open one, is disabled.
    EXPECT_TRUE(enabled("MnDrucken"));
    EXPECT_TRUE(enabled("EdtSchnellSuche"));
}

TEST_F(MainWindowTest, ToolButtonsFollowTheShownViewAndItsPage)
{
    openSampleDatabase("Filme");
    installCommands();
    DialogAnswers answers;
    start();
    // A medium and a recording are selected, so that the title buttons depend only on the view and
    // page being tested.
    CurrentMedium = MediaInNumberOrder().Count() > 0 ? MediaInNumberOrder().Item<TMediumInfo>(0) : nullptr;
    ASSERT_NE(CurrentMedium, nullptr);
    form->CurrentRecording = CurrentMedium->AufnListe.Item<TAufnInfo>(0);
    struct Case
    {
        int view;
        int page;
        bool newTitle, titles, print;
    };
    // The organizing window prints its lists.
    form->ShowViewNumber(2, 0);
    // Can only be set after the view was shown once, as the entry in views does not exist before
    // that.
    views[2]->printable = true;
    // A title needs a medium to belong to, so page 2 of view 2 lets existing titles be changed but
    // no new one be made. View 2 prints only on some pages although it reports that it can, and
    // view 4 prints although its fake reports that it cannot.
    const Case cases[] = { { 1, 0, true, true, false }, { 2, 0, true, true, true },
        { 2, 1, true, true, true }, { 2, 2, false, true, false }, { 2, 3, true, true, false },
        { 2, 5, false, true, false }, { 2, -1, false, false, false }, { 3, 0, false, true, false },
        { 4, 0, false, false, true }, { 5, 0, false, false, false }, { 7, 0, false, false, false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("view %1 page %2").arg(c.view).arg(c.page).toStdString());
        form->ShowViewNumber(c.view, c.page);
        // The fake does not take over the page it is shown with, so the test sets it and has the
        // buttons worked out again. The check keeps a missing view from being used as a null
        // pointer.
        if (views.contains(c.view)) {
            views[c.view]->page = c.page;
            form->UpdateToolButtons();
        }
        EXPECT_EQ(enabled("TBTitelNeu"), c.newTitle);
        EXPECT_EQ(enabled("TBTitelInfo"), c.titles);
        EXPECT_EQ(enabled("TBTitelAendern"), c.titles);
        EXPECT_EQ(enabled("TBTitelLoeschen"), c.titles);
        EXPECT_EQ(enabled("AcDruStarten"), c.print);
    }
    // The organizing window's list prints start only once it can print.
    form->ShowViewNumber(2, 0);
    views[2]->printable = false;
    form->UpdateToolButtons();
    EXPECT_FALSE(enabled("AcDruStarten"));
}

TEST_F(MainWindowTest, ShowingAViewAgainSelectsItsPageAndSwitchingHidesTheOldOne)
{
    openSampleDatabase("Filme");
    DialogAnswers answers;
    start();
    log.clear();
    form->Action("AcOrgaProjekte")->trigger();
    form->Action("AcOrgaStandorte")->trigger();
    form->Action("AcMedienVerw")->trigger();
    form->Action("AcMedienVerw")->trigger();
    // The new view is shown before the old one is hidden. "2 select 3" appears because view 2 was
    // already shown and only changed its page, and the second request for view 1 leaves no line at
    // all.
    EXPECT_EQ(log, (QStringList { "2 show 2", "1 hide", "2 select 3", "1 show -1", "2 hide" }));
    // A hidden view gives its window back without a parent, so the main window cannot destroy it
    // along with its own children.
    EXPECT_EQ(views[2]->form.parent(), nullptr);
    EXPECT_EQ(views[1]->form.parentWidget(), form->PnMain);
    EXPECT_TRUE(form->Action("AcMedienVerw")->isChecked());
    EXPECT_FALSE(form->Action("AcOrganisieren")->isChecked());

    log.clear();
    form->CloseDatabase(false);
    // View 2 exists but is not shown, so it is told that the database closed. The shown view 1 is
    // hidden instead, and the backup check follows last.
    EXPECT_EQ(log, (QStringList { "2 closed", "1 hide", "backup 2,3" }));
    EXPECT_EQ(form->ShownView, 0);
    EXPECT_EQ(form->windowTitle(), MainWindowTitle());
}

TEST_F(MainWindowTest, UserInputRestartsTheInactivityTimer)
{
    makeDatabase("Filme");
    knowDatabase("Filme");
    SetCurrentDatabase(temp.file("Filme") + "/", "Filme");
    DialogAnswers answers;
    start();
    // 300000 milliseconds are five minutes without input.
    EXPECT_EQ(form->Timer1->interval(), 300000);
    EXPECT_TRUE(form->Timer1->isActive());
    // Stopped by hand, so that the running timer seen below can only have been started by the
    // input.
    form->Timer1->stop();
    QMouseEvent move(
        QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent to a child widget and not to the window, because input anywhere in the window has to
    // count.
    QApplication::sendEvent(form->PnMain, &move);
    EXPECT_TRUE(form->Timer1->isActive());
    form->Timer1Timer();
    // The timer must not fire again while the user stays away; the next input starts it anew.
    EXPECT_FALSE(form->Timer1->isActive()) << "the packing waits for the next input";
}

TEST_F(MainWindowTest, ADateParameterSetsTheDisplayFormatOfPartialDates)
{
    // The format is a program-wide variable that TearDown() does not reset, so the test keeps the
    // old value and puts it back.
    const QString before = PartialDateDisplayFormat;
    // Replaces the empty parameter list from SetUp(). It must happen before start(), which
    // evaluates the parameter.
    InitBasics({ "/date=yyyy-MM-dd" });
    DialogAnswers answers;
    answers.Answer(mrOk);
    start();
    EXPECT_EQ(PartialDateDisplayFormat, "yyyy-MM-dd");
    PartialDateDisplayFormat = before;
    InitBasics(QStringList());
}

TEST(ApplicationHints, PooledHintsAndLineBreaks)
{
    // A text beginning with "#" is a key and has to be replaced by the hint it stands for. Other
    // texts are used as they are, except that "~" becomes a line break.
    EXPECT_NE(ApplicationHintText("#BtnOK"), "#BtnOK");
    EXPECT_FALSE(ApplicationHintText("#BtnOK").isEmpty());
    EXPECT_EQ(ApplicationHintText("Erste~Zweite"), "Erste\nZweite");
    EXPECT_GT(ApplicationHintDisplayMs("kurz"), 10000);
}

// The standard dialogs speak the program's German, whatever the machine's
// language is.
TEST(ApplicationTranslations, QtsOwnTextsAreGerman)
{
    QTranslator *translator = InstallQtTranslations();
    ASSERT_NE(translator, nullptr) << "qtbase_de from qt6-translations-l10n";
    // Uses a text from Qt itself, so the test fails if only the program's own texts are German.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Suchen in:");
    // A translator acts on the whole application. It is removed and deleted, and the last check
    // confirms that later tests see the original texts again.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}

// A menu command that disables the toolbar button under the pointer takes
// the button's hint out of the status line: the counts show again, also
// after the pointer moves on (a disabled button gets no leave). The hint
// comes before the command (the pointer rests on the button, the command
// is chosen by keys) or after it (the entry chosen lies over the button).
TEST_F(MainWindowTest, AHintGoesFromTheStatusLineWhenACommandDisablesItsButtonUnderThePointer)
{
    openSampleDatabase("Filme");
    installCommands();
    DialogAnswers answers;
    QToolButton *button = nullptr;
    QStatusBar *status = nullptr;
    ASSERT_NO_FATAL_FAILURE(restOnTheChangeTitleButton(button, status));
    QMenu *menu = form->Menu("MnStatistik");
    ASSERT_NE(menu, nullptr);
    QAction *entry = form->Action("AcStatKategorien");
    // Opened in the middle of the window, so that the menu does not cover the button and the
    // pointer stays where it is.
    menu->popup(form->mapToGlobal(QPoint(form->width() / 2, form->height() / 2)));
    menu->setActiveAction(entry);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(button->isEnabled());
    EXPECT_EQ(status->currentMessage(), QString()) << "by keys";

    // Going back to the media view enables the button again for the second way of reaching the
    // command.
    form->ShowViewNumber(1, 0);
    ASSERT_TRUE(button->isEnabled());
    // The pointer leaves the button first, so the hint can only come back when it returns there
    // with the menu.
    QTest::mouseMove(form.get(), QPoint(form->width() / 2, form->height() / 2));
    QApplication::processEvents();
    // "Statistik" › "Kategorien", chosen where the entry lies over the
    // button: the statistics have no titles to change.
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    const QPoint buttonCentre = button->mapToGlobal(button->rect().center());
    // Moves the menu so that the entry's centre falls on the button's. With the button at (400,
    // 30) and the entry at (60, 50) inside the menu, the menu goes to (340, -20), and 340 + 60 and
    // -20 + 50 give the button's point again.
    menu->move(buttonCentre - menu->actionGeometry(entry).center());
    QApplication::processEvents();
    const QPoint onEntry = menu->actionGeometry(entry).center();
    // Confirms that the menu was not pushed to another place; otherwise the click would not happen
    // above the button.
    ASSERT_EQ(menu->mapToGlobal(onEntry), buttonCentre);
    QTest::mouseMove(menu, onEntry);
    QTest::mouseClick(menu, Qt::LeftButton, {}, onEntry);
    QApplication::processEvents();
    ASSERT_FALSE(button->isEnabled());
    EXPECT_EQ(status->currentMessage(), QString());
    QTest::mouseMove(form.get(), QPoint(form->width() / 2, form->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(status->currentMessage(), QString());
    EXPECT_EQ(form->StatusPanelText(0), "Medien:");
    // A status bar hides its ordinary labels while a temporary message stands, so visible labels
    // prove more than an empty message text.
    for (QLabel *label : status->findChildren<QLabel *>()) {
        if (label->text() == "Medien:" || label->text() == "Datenbank:") {
            EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
        }
    }
}

// No menu at all: the pointer rests on the toolbar button while a command
// run without a menu (the view changes to the statistics, which have no
// titles to change) disables it. No menu closing clears the status line:
// the hint goes with the command, and stays gone as the pointer moves on.
TEST_F(MainWindowTest, AHintGoesWhenACommandWithoutAMenuDisablesItsButtonUnderThePointer)
{
    openSampleDatabase("Filme");
    installCommands();
    DialogAnswers answers;
    QToolButton *button = nullptr;
    QStatusBar *status = nullptr;
    ASSERT_NO_FATAL_FAILURE(restOnTheChangeTitleButton(button, status));

    // Changes the view directly, so the hint has to go with the disabling of the button itself and
    // not with the closing of a menu.
    form->ShowViewNumber(ViewStatistik, 0);
    QApplication::processEvents();
    ASSERT_FALSE(button->isEnabled());
    EXPECT_EQ(status->currentMessage(), QString());
    // A disabled button is not told that the pointer has left it, so moving on must neither bring
    // the hint back nor be needed to clear it.
    QTest::mouseMove(form.get(), QPoint(form->width() / 2, form->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(status->currentMessage(), QString());
    EXPECT_EQ(form->StatusPanelText(1), QString::number(MediaByLfdNr().Count()));
    EXPECT_EQ(form->StatusPanelText(3), QString::number(RecordingsByLfdNr().Count()));
    // The counts must be visible again and not merely hold the right text, since the message had
    // hidden their labels.
    for (QLabel *label : status->findChildren<QLabel *>()) {
        if (label->text() == "Medien:" || label->text() == "Titel:") {
            EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
        }
    }
}

// The help page of the database commands names each command as the
// "Datenbank" menu does; F1 on the highlighted entry opens it.
TEST_F(MainWindowTest, TheDatabaseCommandsHelpPageNamesEachCommandAsTheMenuDoes)
{
    openSampleDatabase("Filme");
    installCommands();
    DialogAnswers answers;
    startActive();
    // Sends F1 to the real help system, as this test compares the page that is opened and not only
    // its number.
    SetHelpContextHandler([](int context) { HelpSystem().HelpContext(context); });
    for (const char *name : { "AcDBOeffnen", "AcDBSuchen", "AcDBUmbenennen", "AcDBKopieren",
             "AcDBVerschieben", "AcDBKomprimieren", "AcDBLoeschen" }) {
        SCOPED_TRACE(name);
        QMenu *menu = form->Menu("MnDatenbank");
        menu->popup(form->mapToGlobal(QPoint(20, 20)));
        QAction *entry = form->Action(name);
        ASSERT_NE(entry, nullptr);
        // A disabled entry could not be highlighted, and F1 would then have no entry to open the
        // help for.
        entry->setEnabled(true);
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_F1);
        ASSERT_NE(HelpWindow::existing(), nullptr);
        EXPECT_TRUE(HtmlHelpShownPage().endsWith("::html/datenbanken.html"))
            << HtmlHelpShownPage().toStdString();
        // The menu text carries a "&" for its letter and may end in dots, neither of which the
        // help page has. "&Neue anlegen ..." would become "Neue anlegen".
        QString caption = entry->text();
        caption.remove('&').remove('.');
        caption = caption.trimmed();
        EXPECT_TRUE(HelpWindow::existing()->browser()->toPlainText().contains(caption))
            << caption.toStdString();
    }
    // The help window belongs to the whole program, so it is closed here and not left open for the
    // next test.
    UnloadHtmlHelp();
}
