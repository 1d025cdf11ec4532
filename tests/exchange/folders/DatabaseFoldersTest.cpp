// The database folder dialog and the database search, alone and as the
// main window's database commands open them.
#include "CreateDatabase.h"
#include "DatabaseFolderDialogs.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DatabaseWalk.h"
#include "DialogSeam.h"
#include "ExchangeFolders.h"
#include "ImageButtonKinds.h"
#include "MediaModel.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "TDirTreeView.h"
#include "TDlgDBSearch.h"
#include "TDlgDBVerzeichnis.h"
#include "TFrmMenue.h"
#include "TFrmStatus.h"
#include "TImgButton.h"
#include "TInfoLabel.h"
#include "TMyMemIniFile.h"
#include "TView.h"

#include "FocusShown.h"
#include "MountedDisk.h"
#include "TabChainWalk.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The parent folders are made first because opening a QFile does not create them. A failed open
// returns from this function alone: gtest records the failure, but the calling test runs on. The
// file is closed when out goes out of scope, so its content is written by the time touch returns.
void touch(const QString &file, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
}

// Waits (processing events) until the search has ended.
bool waitIdle(const TDlgDBSearch &dialog, int ms = 20000)
{
    // The dialog lives in this thread, so its buttons, labels and list can change only while this
    // thread handles events; a plain sleep would hold them back. The time limit turns a search
    // that hangs into a false result instead of a test that never ends.
    QElapsedTimer clock;
    clock.start();
    while (dialog.Busy() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // Asks once more instead of remembering why the loop ended, so a search that finishes right at
    // the limit still counts as ended.
    return !dialog.Busy();
}

// Turns the list into name (column 0) and folder (column 1) pairs in the order shown, so a test
// can compare content, order and number of rows in one step.
QList<TFoundDatabase> foundRows(const TDlgDBSearch &dialog)
{
    QList<TFoundDatabase> rows;
    for (int i = 0; i < dialog.LVFound->topLevelItemCount(); ++i)
        rows.append({ dialog.LVFound->topLevelItem(i)->text(0), dialog.LVFound->topLevelItem(i)->text(1) });
    return rows;
}

// The program keeps its settings, the known databases, the current database and the dialog hooks
// in global or static places. SetUp therefore puts them into a known state and TearDown clears
// them again, so that a test does not depend on the one before it.
class FoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBasics(QStringList());
        InitSettings();
#ifdef TVX_BITMAPS_DIR
        SetBitmapFolder(QStringLiteral(TVX_BITMAPS_DIR));
#endif
        // The list in memory and the "Datenbanken" section describe the same databases, so both
        // are emptied; clearing just one would leave them contradicting each other.
        KnownDatabases.clear();
        ProgramIni->EraseSection(QStringLiteral("Datenbanken"));
        SetCurrentDatabase(QString(), QString());
        CommandLineDatabaseFile.clear();
        TFrmMenue::SetTerminateHook([] {});
        // The fixture owns the status form and the program gets the bare pointer. TearDown must
        // therefore set that pointer to null before it destroys the form.
        status = std::make_unique<TFrmStatus>();
        SetFrmStatus(status.get());
    }
    void TearDown() override
    {
        // These hooks are static and often hold references to a test's local variables, which are
        // gone by now. Clearing them first keeps a later dialog from calling into them.
        TDlgDBVerzeichnis::SetModalRunner({});
        TDlgDBSearch::SetModalRunner({});
        TDlgDBSearch::SetFolderHook({});
        // The main window is destroyed while the database files, the status form and the settings
        // still exist; it has to go before any of them.
        form.reset();
        CloseDatabaseFiles();
        SetFrmStatus(nullptr);
        status.reset();
        // The file name is read before DoneSettings and the file removed after it, so that
        // anything written while the settings are shut down does not stay behind for the next
        // test.
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
        KnownDatabases.clear();
        SetCurrentDatabase(QString(), QString());
        ClearShellCommands();
        ClearDatabaseFolderDialogs();
        SetBitmapFolder(QString());
        // View numbers run from 1 to ViewCount, both included; each one gets an empty
        // registration.
        for (int n = 1; n <= ViewCount; ++n)
            RegisterView(n, {});
        TFrmMenue::SetTerminateHook({});
    }

    // Returns the folder with a slash at its end, the form in which the tests compare folders. The
    // current database is cleared again, so that the sample just made is not taken as open. With
    // known set to false the database exists on disk, but neither in KnownDatabases nor in the
    // settings.
    QString makeDatabase(const QString &name, int media = 3, bool known = true)
    {
        const QString folder = temp.file(name) + "/";
        MakeSampleCatalogue(folder, name, media, 2);
        SetCurrentDatabase(QString(), QString());
        if (known) {
            KnownDatabases.append({ name, folder });
            ProgramIni->WriteString(QStringLiteral("Datenbanken"), name, folder);
        }
        return folder;
    }
    // The program's main window after its start-up, with the installed
    // commands and dialogs, as app/main.cpp puts them together.
    void start()
    {
        // The first known database is made current before the window exists, so that the start-up
        // steps find it set. A test therefore calls makeDatabase before start.
        if (!KnownDatabases.isEmpty())
            SetCurrentDatabase(KnownDatabases[0].Folder, KnownDatabases[0].Name);
        form = std::make_unique<TFrmMenue>();
        InstallDatabaseCommands();
        InstallExchangeFolders();
        // No event loop runs between the constructor and the test's first step, so the two idle
        // steps are called by hand, in their order and after the commands are installed.
        form->StartUpFirstIdle();
        form->StartUpSecondIdle();
    }
    // A main window for the name check only.
    void mainWindowOnly()
    {
        form = std::make_unique<TFrmMenue>();
    }

    // Runs the folder dialog with the runner; returns what Execute gave.
    struct Outcome
    {
        // ok is what Execute returned; the other three are the values its reference arguments held
        // afterwards.
        bool ok;
        QString folder;
        QString name;
        bool create;
    };
    // Execute changes folder and name through references. Taking them by value here lets a test
    // pass constants and read the changed values from the Outcome. The runner takes the place of
    // the modal loop: it gets the dialog, works it like a user and returns the modal result.
    Outcome runFolderDialog(TDatabaseFolderMode mode, QString folder, QString name,
        std::function<int(TDlgDBVerzeichnis &)> runner)
    {
        TDlgDBVerzeichnis::SetModalRunner(std::move(runner));
        // Starts as true, so that a dialog which takes over an existing database shows it by
        // changing the value to false.
        bool create = true;
        const bool ok = TDlgDBVerzeichnis::Execute(nullptr, mode, folder, name, create);
        return { ok, folder, name, create };
    }

    // Declared before the two forms and so destroyed after them: the folder outlives whatever
    // still uses files in it.
    testsupport::TempFolder temp;
    std::unique_ptr<TFrmStatus> status;
    std::unique_ptr<TFrmMenue> form;
};

// Chooses the folder, types the name and presses OK, then Cancel when the
// dialog stayed open.
std::function<int(TDlgDBVerzeichnis &)> chooseAndConfirm(
    const QString &folder, const QString &name = QString())
{
    // Captures copies, because the lambda runs after this function has returned and the caller's
    // temporary strings may be gone by then.
    return [folder, name](TDlgDBVerzeichnis &dialog) {
        dialog.ChooseFolder(folder);
        // A null string means that the name is left as it is, which the move mode needs. An empty
        // string that is not null would still be typed in.
        if (!name.isNull())
            dialog.EdtDBName->setText(name);
        EXPECT_TRUE(dialog.BtnOK->isEnabled());
        dialog.BtnOK->click();
        // A result of 0 after the click on OK means that the dialog refused and is still open.
        // Cancel then ends it, so that a refused folder reaches the test as ok == false.
        if (dialog.result() == 0)
            dialog.BtnCancel->click();
        return dialog.result();
    };
}

} // namespace

// Each row opens the dialog once with a name but no folder and reads it from inside the runner.
// New database and first start share their help number and differ in the page shown; moving is the
// one mode here that locks the name.
TEST_F(FoldersTest, TheModeChoosesTheExplanationAndWhetherTheNameCanBeChanged)
{
    struct Case
    {
        TDatabaseFolderMode mode;
        const char *page;
        int help;
        bool nameEnabled;
    };
    for (const Case c :
        { Case { dfmNewDatabase, "Create", 550, true }, Case { dfmFirstStart, "First", 550, true },
            Case { dfmMove, "Move", 27, false }, Case { dfmCopy, "Copy", 33, true } }) {
        SCOPED_TRACE(c.page);
        runFolderDialog(c.mode, QString(), "Filme", [&](TDlgDBVerzeichnis &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Datenbank-Verzeichnis auswählen ...");
            EXPECT_EQ(dialog.Hinweis->currentWidget()->objectName(), c.page);
            EXPECT_EQ(dialog.property("HelpContext").toInt(), c.help);
            EXPECT_EQ(dialog.EdtDBName->isEnabled(), c.nameEnabled);
            EXPECT_EQ(dialog.EdtDBName->text(), "Filme");
            // The name is already filled in, so the missing folder alone has to keep OK disabled.
            EXPECT_FALSE(dialog.BtnOK->isEnabled()) << "no folder chosen yet";
            EXPECT_EQ(dialog.EdtDBName->maxLength(), 32);
            return int(mrCancel);
        });
    }
}

// Tab and Shift+Tab run through the folder dialog as it shows: the tree,
// the name, then "Neues Verzeichnis anlegen ...", "OK" and "Abbrechen"
// from left to right, in every mode.
TEST_F(FoldersTest, TheFolderDialogsTabOrderFollowsTheScreen)
{
    // One mode with the name field enabled and one with it disabled, because a disabled field
    // drops out of the tab chain.
    for (const TDatabaseFolderMode mode : { dfmNewDatabase, dfmMove }) {
        SCOPED_TRACE(int(mode));
        runFolderDialog(mode, QString(), "Filme", [&](TDlgDBVerzeichnis &dialog) {
            // Together with the name "Filme" the folder enables OK; without it the button would be
            // disabled and missing from the walk.
            dialog.ChooseFolder(temp.path());
            dialog.show();
            dialog.activateWindow();
            // Keyboard focus needs an active window, so the walk must not begin before the dialog
            // is one.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // Four is the number for the move mode: the tree and three buttons. The new database
            // mode adds the name field. The lower bound keeps a walk that found nothing from
            // passing.
            EXPECT_GE(tabchain::checkBothWays(&dialog).expected.size(), size_t(4));
            return int(mrCancel);
        });
    }
}

// The list of found databases is empty until a search finds one: reached
// by Tab, it still shows that it has the focus.
TEST_F(FoldersTest, TheEmptyListOfFoundDatabasesShowsItsFocus)
{
    TDlgDBSearch dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(dialog.LVFound->topLevelItemCount(), 0);
    // The focus starts on another control, so that the first look at the list shows it without
    // focus.
    dialog.BtnCancel->setFocus(Qt::TabFocusReason);
    // Three looks are compared: before, with and after the focus. The second must differ from the
    // first, and the third must equal it, so the mark has to disappear again when the focus moves
    // on.
    const focusshown::Look look = focusshown::tabThrough(dialog.LVFound);
    ASSERT_TRUE(look.reached);
    EXPECT_NE(look.focused, look.before);
    EXPECT_EQ(look.after, look.before);
}

// A search started with Space on "Suche starten" moves the focus to
// "Suche abbrechen", which goes disabled when the search ends: the focus
// lands on the list of databases found, or on "Suche starten" when none
// was found or the user stopped the search with Space, never on nothing.
TEST_F(FoldersTest, TheFocusStaysOnAControlWhenASearchEnds)
{
    const QString root = temp.file("Laufwerk");
    touch(root + "/x/DB/Katalog.DB");
    // Holds folders but no database, so the search has something to walk through and still ends
    // with an empty list.
    const QString empty = temp.file("Leer");
    QDir().mkpath(empty + "/a/b");
    struct Case
    {
        const char *how;
        QString drive;
        bool stop;
        const char *focus;
    };
    for (const Case &c :
        { Case { "found", root, false, "LVFound" }, Case { "none found", empty, false, "BtnSearchStart" },
            Case { "stopped", empty, true, "BtnSearchStart" } }) {
        SCOPED_TRACE(c.how);
        TDlgDBSearch dialog;
        // The dialog keeps the lambda as its drive source, so the lambda holds its own copy of the
        // path.
        const QString drive = c.drive;
        dialog.LVDrives->DriveSource = [drive] {
            return std::vector<TDriveInfo> { { drive + "/", "Daten", TDriveType::dtFixed } };
        };
        dialog.LVDrives->Fill();
        QSemaphore go;
        // The hook runs in the searching thread and blocks it at the first folder. Without this
        // the small tree could be finished before Space reaches "Suche abbrechen", and nothing
        // would be left to stop.
        if (c.stop)
            TDlgDBSearch::SetFolderHook([&go](const QString &) { go.acquire(); });
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.BtnSearchStart->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.BtnSearchStart, Qt::Key_Space);
        // No waiting loop comes before this check: the focus has to move as part of starting the
        // search, not at some later time.
        EXPECT_TRUE(dialog.BtnSearchAbort->hasFocus());
        if (c.stop) {
            QTest::keyClick(dialog.BtnSearchAbort, Qt::Key_Space);
            // Each call of the hook takes one permit, so a single one could leave the search
            // blocked at a following folder. The 100 cover whatever it still visits, and they come
            // after the key press, so the stop is asked for before the walk goes on.
            go.release(100);
        }
        ASSERT_TRUE(waitIdle(dialog));
        // The hook refers to go, which ends with this round, while the hook itself is shared by
        // later dialogs.
        TDlgDBSearch::SetFolderHook({});
        // The status popup took the activation while it showed.
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName().toStdString(), c.focus);
        // The right name is not enough: a disabled control could not be worked with the keyboard.
        EXPECT_TRUE(focus->isEnabled());
    }
}

TEST_F(FoldersTest, OKNeedsANameAndAFolderOfMoreThanFiveCharacters)
{
    // The dialog stays the same throughout and one condition changes at a time, so each check
    // shows the effect of the step just before it.
    runFolderDialog(dfmNewDatabase, QString(), QString(), [&](TDlgDBVerzeichnis &dialog) {
        dialog.ChooseFolder(temp.path());
        EXPECT_FALSE(dialog.BtnOK->isEnabled());
        // Spaces alone do not count as a name.
        dialog.EdtDBName->setText("   ");
        EXPECT_FALSE(dialog.BtnOK->isEnabled());
        dialog.EdtDBName->setText("Filme");
        EXPECT_TRUE(dialog.BtnOK->isEnabled());
        // The two paths lie on either side of the limit: "/abcd" has 5 characters and is refused,
        // "/abcde" has 6 and is accepted. The test makes neither of them, so OK goes by the length
        // at this point.
        dialog.ChooseFolder("/abcd");
        EXPECT_FALSE(dialog.BtnOK->isEnabled()) << "5 characters";
        dialog.ChooseFolder("/abcde");
        EXPECT_TRUE(dialog.BtnOK->isEnabled());
        return int(mrCancel);
    });
}

TEST_F(FoldersTest, TheFolderIsCheckedForLengthProgramFoldersAndFilesBeforeItCloses)
{
    // The dialog has the main window check the name, so one must exist before OK is pressed.
    mainWindowOnly();
    // Folders of exactly 100 and 101 characters.
    QString base = temp.path() + "/";
    // Pads the path to at least 90 characters, then fills up the rest: a base of 90 gets 10 times
    // "b" for 100 characters and 11 times "c" for 101. The different letters keep the two folders
    // apart.
    while (base.size() < 90)
        base += "a";
    const QString exact = base + QString(100 - base.size(), 'b');
    const QString over = base + QString(101 - base.size(), 'c');
    QDir().mkpath(exact);
    QDir().mkpath(over);
    // If the temporary path is itself longer than 100 characters, the padding count is negative
    // and adds nothing. The test then stops here instead of checking the wrong lengths.
    ASSERT_EQ(exact.size(), 100);
    {
        // No answer is prepared, because a folder of exactly 100 characters has to pass without a
        // question.
        DialogAnswers answers;
        const Outcome outcome
            = runFolderDialog(dfmNewDatabase, QString(), QString(), chooseAndConfirm(exact, "Filme"));
        EXPECT_TRUE(outcome.ok);
        EXPECT_TRUE(answers.Asked().isEmpty());
        // The folder comes back with a slash that was not there when it was chosen. That slash
        // does not count towards the limit, or these 100 characters would have been refused.
        EXPECT_EQ(outcome.folder, exact + "/");
        EXPECT_EQ(outcome.name, "Filme");
        EXPECT_TRUE(outcome.create);
    }
    {
        DialogAnswers answers;
        answers.Answer(mrOk);
        const Outcome outcome
            = runFolderDialog(dfmNewDatabase, QString(), QString(), chooseAndConfirm(over, "Filme"));
        EXPECT_FALSE(outcome.ok);
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "MsgPathToLong");
        // The number in the text is the excess over the limit: 101 - 100 = 1.
        EXPECT_EQ(answers.Last().text,
            "Der Pfadnamen zu dem ausgewählten Dateiverzeichnis\n\"" + over
                + "\" \nist um 1 Zeichen zu lang!\n\nDie von diesem Programm verwendete Datenbank\n"
                  "unterstützt nur bis zu 127 Zeichen lange Verzeichnisnamen.\n\nBitte wählen Sie ein "
                  "anderes "
                  "Verzeichnis aus!");
    }
    {
        // Files count, sub-folders alone do not.
        const QString full = temp.file("Voll");
        touch(full + "/notiz.txt");
        const QString onlyFolders = temp.file("Ordner");
        QDir().mkpath(onlyFolders + "/leer");
        DialogAnswers answers;
        answers.Answer(mrOk);
        EXPECT_FALSE(runFolderDialog(dfmCopy, QString(), QString(), chooseAndConfirm(full, "Kopie1")).ok);
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "MsgDirNotEmpty");
        EXPECT_EQ(answers.Last().title, "Verzeichnis nicht leer!");
        EXPECT_EQ(answers.Last().text,
            "Das von Ihnen ausgewählte Dateiverzeichnis\n\"" + full
                + "\"\nist nicht leer!\n\nDas \"Vermischen\" der Datenbank-Dateien mit\nanderen Dateien ist "
                  "nicht "
                  "zu empfehlen.\n\nBitte wählen Sie ein anderes Dateiverzeichnis aus.");
        // Mode and name are the same as in the refused run, so the folder's content alone makes
        // the difference.
        EXPECT_TRUE(
            runFolderDialog(dfmCopy, QString(), QString(), chooseAndConfirm(onlyFolders, "Kopie1")).ok);
    }
    {
        // The program's own folder asks, and No keeps the dialog open.
        const QString programs = QCoreApplication::applicationDirPath() + "/Datenbank-Test";
        // The folder chosen lies below the one the test program runs from, so the question comes
        // for sub-folders too. The same choice is refused with No and accepted with Yes.
        DialogAnswers answers;
        answers.Answer(mrNo);
        EXPECT_FALSE(
            runFolderDialog(dfmNewDatabase, QString(), QString(), chooseAndConfirm(programs, "Filme")).ok);
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "DlgProgDir");
        EXPECT_EQ(answers.Last().defaultButton, 2);
        EXPECT_TRUE(answers.Last().text.endsWith(
            "Soll die Datenbank dennoch in \n\"" + programs + "\"\nerzeugt werden?"));
        answers.Answer(mrYes);
        EXPECT_TRUE(
            runFolderDialog(dfmNewDatabase, QString(), QString(), chooseAndConfirm(programs, "Filme")).ok);
    }
}

TEST_F(FoldersTest, ProgramFoldersAreTheProgramsOwnAndTheSystemsNeverTheHome)
{
    const QString program = QCoreApplication::applicationDirPath();
    struct Case
    {
        QString folder;
        bool program;
    };
    // Whole path parts are compared: "/usr" and what lies below it count, while "/usrx/daten"
    // merely begins with the same letters and does not. The root "/" contains the system's folders
    // but is not one itself.
    const Case cases[] = { { "/usr/share/tramvex", true }, { "/usr", true }, { "/opt/x", true },
        { "/etc", true }, { "/usrx/daten", false }, { "/tmp/daten", false }, { program + "/Daten", true },
        { program, true }, { QDir::homePath() + "/Videos", false }, { "/", false } };
    for (const Case &c : cases)
        EXPECT_EQ(IsProgramFolder(c.folder), c.program) << c.folder.toStdString();
}

TEST_F(FoldersTest, TheNameIsCheckedByTheMainWindowExceptWhenMoving)
{
    mainWindowOnly();
    // An empty folder passes the folder checks, so the one question asked can only be about the
    // name.
    const QString empty = temp.file("Leer");
    QDir().mkpath(empty);
    DialogAnswers answers;
    answers.Answer(mrOk);
    EXPECT_FALSE(runFolderDialog(dfmNewDatabase, QString(), QString(), chooseAndConfirm(empty, "Kurz")).ok);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgNameError");
    // The name comes in as an argument and chooseAndConfirm types nothing, since moving locks the
    // field. The same "Kurz" that was just refused now passes, and the number of questions stays
    // at one.
    const Outcome moved = runFolderDialog(dfmMove, QString(), "Kurz", chooseAndConfirm(empty));
    EXPECT_TRUE(moved.ok) << "a moved database keeps its name, unchecked";
    EXPECT_EQ(moved.name, "Kurz");
    EXPECT_EQ(answers.Asked().size(), 1);
}

TEST_F(FoldersTest, OnAFirstStartAnExistingDatabaseInTheFolderCanBeTaken)
{
    mainWindowOnly();
    const QString folder = temp.file("Alt");
    // The base name of this file supplies the database name. The second file is a foreign one, so
    // the folder is not empty whatever becomes of the offer.
    touch(folder + "/Video.tx2db");
    touch(folder + "/sonstiges.txt");
    {
        DialogAnswers answers;
        answers.Answer(mrYes);
        const Outcome outcome
            = runFolderDialog(dfmFirstStart, QString(), "Standard", chooseAndConfirm(folder));
        EXPECT_TRUE(outcome.ok);
        // "Standard" was passed in and is replaced by the name from Video.tx2db. create turns
        // false at the same time, which tells the caller to open what is there instead of making a
        // new database.
        EXPECT_EQ(outcome.name, "Video");
        EXPECT_FALSE(outcome.create);
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "DlgOldDBExists");
        EXPECT_EQ(answers.Last().text,
            "In dem von Ihnen ausgewählten Dateiverzeichnis\n\"" + folder
                + "\"\nbefindet sich bereits eine Datenbank mit dem Namen\n\"Video\".\n\nSoll diese "
                  "Datenbank "
                  "nun verwendet werden?");
    }
    {
        DialogAnswers answers;
        // Two answers for two questions: No to the database found, then OK to the message.
        // Declining the offer leads on to the ordinary check, which refuses a folder with files in
        // it.
        answers.Answer(mrNo).Answer(mrOk);
        const Outcome outcome
            = runFolderDialog(dfmFirstStart, QString(), "Standard", chooseAndConfirm(folder));
        EXPECT_FALSE(outcome.ok);
        ASSERT_EQ(answers.Asked().size(), 2);
        EXPECT_EQ(answers.Asked()[1].name, "MsgDirNotEmpty");
    }
}

TEST_F(FoldersTest, FoldersTheDialogMadeAndThatWereNotChosenAreRemovedAgain)
{
    // This path and the next each lack two levels, so cleaning up has to reach "Vorschlag" and
    // "Neu" and not just the last folder of each.
    const QString given = temp.file("Vorschlag/Daten");
    const QString made = temp.file("Neu/Tiefer");
    const QString chosen = temp.file("Gewaehlt");
    QDir().mkpath(chosen);
    {
        DialogAnswers answers;
        answers.AnswerInput(made);
        // Three folders follow one another in a single dialog: the given one, made on opening; one
        // made with the button; and an existing one that is finally chosen.
        const Outcome outcome = runFolderDialog(dfmCopy, given, "Kopie1", [&](TDlgDBVerzeichnis &dialog) {
            EXPECT_TRUE(QFileInfo(given).isDir()) << "the given folder is made";
            dialog.BtnNewDir->click();
            EXPECT_TRUE(QFileInfo(made).isDir());
            EXPECT_EQ(dialog.ChosenFolder(), made + "/");
            EXPECT_EQ(answers.Last().title, "Neues Dateiverzeichnis");
            EXPECT_EQ(answers.Last().text, "Bitte geben Sie ein neues Dateiverzeichnis an:");
            // The question starts out with the folder chosen so far, so the user can extend it
            // instead of typing a full path.
            EXPECT_EQ(answers.Last().inputText, given + "/");
            // Calls the function that chooseAndConfirm returns on the dialog already open. No name
            // is passed, so "Kopie1" stays.
            return chooseAndConfirm(chosen)(dialog);
        });
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(outcome.folder, chosen + "/");
    }
    EXPECT_FALSE(QFileInfo::exists(temp.file("Neu"))) << "made and not chosen";
    EXPECT_FALSE(QFileInfo::exists(temp.file("Vorschlag")));
    EXPECT_TRUE(QFileInfo(chosen).isDir());

    // Cancelled: the given folder itself stays.
    runFolderDialog(dfmCopy, given, "Kopie1", [](TDlgDBVerzeichnis &) { return int(mrCancel); });
    EXPECT_TRUE(QFileInfo(given).isDir());
}

// A new folder that cannot be made (inside a folder without write
// permission, root too, as the database commands judge their targets, or
// on a read-only disk) is said in German, naming it and its cause; the
// dialog stays as it was.
TEST_F(FoldersTest, ANewFolderThatCannotBeMadeIsSaidWithItsCause)
{
    // What the dialog said, when it made nothing and kept its folder.
    const auto refusal = [this](const QString &parent) -> std::string {
        // The parent already exists, so the one folder that could come into being here is "Neu".
        const QString wanted = parent + "/Neu";
        DialogAnswers answers;
        answers.AnswerInput(wanted);
        answers.Answer(mrOk);
        // This text matches no message. If the folder was made after all, or the dialog switched
        // to it, the comparison fails and prints these words as the reason.
        std::string said = "not refused";
        runFolderDialog(dfmCopy, parent, "Kopie1", [&](TDlgDBVerzeichnis &dialog) {
            dialog.BtnNewDir->click();
            if (!QFileInfo::exists(wanted) && dialog.ChosenFolder() == parent + "/")
                said = (answers.Last().name + " " + answers.Last().title + " " + answers.Last().text)
                           .toStdString();
            return int(mrCancel);
        });
        return said;
    };
    // Joins name, title and text in the same way as refusal does, so one comparison covers all
    // three. Plain strings are used because the run on the mounted disk reports its result as one.
    const auto message = [](const QString &parent, const char *cause) {
        return ("MsgNewDirFailed Fehler! Das Dateiverzeichnis\n\"" + parent
            + "/Neu\"\nkann nicht angelegt werden: " + QString::fromUtf8(cause) + ".")
            .toStdString();
    };
    const QString locked = temp.file("Gesperrt");
    QDir().mkpath(locked);
    {
        // The write protection belongs to this block and ends with it, before the temporary folder
        // has to be deleted.
        testsupport::ReadOnlyFolder readOnly(locked);
        EXPECT_EQ(refusal(locked), message(locked, "es fehlen die notwendigen Zugriffsrechte"));
    }
    const QString mounted = temp.file("Nurlesen");
    QDir().mkpath(mounted);
    const testsupport::FullDiskRun run = testsupport::RunOnMountedDisk(
        mounted, testsupport::MountedDisk::ReadOnly, [] {}, [&] { return refusal(mounted); });
    // The run must have ended before its report means anything. A machine that cannot mount the
    // disk skips just this second case; the locked folder has been checked by then.
    ASSERT_TRUE(run.ended);
    if (run.report == testsupport::NoMountReport)
        GTEST_SKIP() << "this machine mounts no read-only disk in a namespace: that case was not tried";
    EXPECT_EQ(run.report, message(mounted, "der Datenträger ist schreibgeschützt"));
}

TEST_F(FoldersTest, TheWalkFindsDatabaseFoldersOnceThroughLinkLoopsAndNotInsideOthers)
{
    const QString root = temp.file("Baum");
    touch(root + "/a/DB/Katalog.DB");
    touch(root + "/a/Eins.tx2db");
    touch(root + "/a/zwei.TX2DB");
    touch(root + "/a/innen/DB/Katalog.DB");
    touch(root + "/a/innen/Innen.tx2db");
    touch(root + "/b/c/db/katalog.db");
    QDir().mkpath(root + "/d");
    // Followed blindly, this link would lead from the top into itself without end. The next one
    // reaches b by a second path, which must not list its database twice, and the last one points
    // to nothing.
    ASSERT_TRUE(QFile::link(root, root + "/d/zurueck")); // a loop back to the top
    ASSERT_TRUE(QFile::link(root + "/b", root + "/d/b-nochmal"));
    ASSERT_TRUE(QFile::link(root + "/gibt-es-nicht", root + "/d/tot"));
    QDir().mkpath(root + "/e/DB");
    // A DB folder without the catalogue does not make "e" a database folder.
    touch(root + "/e/DB/anderes.db");

    TDatabaseWalk walk;
    QList<TFoundDatabase> found;
    QStringList searched;
    walk.OnFound = [&](const TFoundDatabase &f) { found.append(f); };
    walk.OnFolder = [&](const QString &folder) { searched.append(folder); };
    EXPECT_TRUE(walk.Run({ root + "/" }));
    EXPECT_EQ(found,
        (QList<TFoundDatabase> {
            { "Eins", root + "/a/" }, { "zwei", root + "/a/" }, { "???", root + "/b/c/" } }));
    EXPECT_EQ(searched.count(root + "/"), 1);
    EXPECT_FALSE(searched.contains(root + "/a/innen/")) << "a database folder's sub-folders are not searched";
    // Since "e" is no database folder, its DB is an ordinary folder and is searched like any
    // other.
    EXPECT_TRUE(searched.contains(root + "/e/DB/"));
    // The tree has fewer than a dozen real folders. The bound leaves the exact number open, while
    // a loop followed again and again would exceed it.
    EXPECT_LT(searched.size(), 20);

    struct Case
    {
        const char *folder;
        bool out;
    };
    // As with the program folders, whole path parts decide: "/procx" is searched although it
    // begins like "/proc". The root itself must not be left out, or a search over it would find
    // nothing.
    for (const Case c : { Case { "/proc", true }, Case { "/proc/1/cwd", true }, Case { "/sys", true },
             Case { "/dev/shm", true }, Case { "/run/user", true }, Case { "/procx", false },
             Case { "/home", false }, Case { "/", false } })
        EXPECT_EQ(TDatabaseWalk::IsLeftOut(QString::fromLatin1(c.folder)), c.out) << c.folder;
    // A link into a left-out folder is not followed.
    ASSERT_TRUE(QFile::link("/proc", root + "/d/proc"));
    // The callbacks go on appending to these lists, so the results of the first run have to be
    // removed before the second.
    searched.clear();
    found.clear();
    walk.Run({ root + "/d/" });
    // A followed link would show up under its own path, so any folder containing "/d/proc/" proves
    // that the walk went through it.
    for (const QString &folder : searched)
        EXPECT_FALSE(folder.contains("/d/proc/")) << folder.toStdString();
}

TEST_F(FoldersTest, TheSearchRunsOffTheGuiThreadOverTheTickedDrivesAndLists)
{
    const QString root = temp.file("Laufwerk");
    touch(root + "/x/DB/Katalog.DB");
    touch(root + "/x/Archiv.tx2db");
    QDir().mkpath(root + "/schleife");
    ASSERT_TRUE(QFile::link(root, root + "/schleife/oben"));
    const QString other = temp.file("Netz");
    touch(other + "/y/DB/Katalog.DB");

    TDlgDBSearch dialog;
    // One drive of each of three kinds: the fixed one is listed and ticked, the network one listed
    // but not ticked, and the CD drive not listed at all.
    dialog.LVDrives->DriveSource = [&] {
        return std::vector<TDriveInfo> { { root + "/", "Daten", TDriveType::dtFixed },
            { other + "/", "Server", TDriveType::dtNetwork }, { "/media/cd/", "CD", TDriveType::dtCDROM } };
    };
    dialog.LVDrives->Fill();
    ASSERT_EQ(dialog.LVDrives->topLevelItemCount(), 2) << "fixed and network drives only";
    EXPECT_EQ(dialog.LVDrives->topLevelItem(0)->text(1), "Lokales Laufwerk");
    EXPECT_EQ(dialog.LVDrives->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(dialog.LVDrives->topLevelItem(1)->text(1), "Netzwerkverbindung");
    EXPECT_EQ(dialog.LVDrives->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(dialog.BtnSearchAbort->isEnabled());
    EXPECT_FALSE(dialog.BtnOK->isEnabled());

    Qt::HANDLE walker = nullptr;
    // The hook records the thread it is called in. The value is read after the search has ended
    // and must differ from the id of this thread.
    TDlgDBSearch::SetFolderHook([&](const QString &) { walker = QThread::currentThreadId(); });
    dialog.BtnSearchStart->click();
    // The click returns while the search is still going on, so the state of the buttons during the
    // search can be checked here. Cancel is disabled meanwhile; stopping goes through "Suche
    // abbrechen".
    EXPECT_TRUE(dialog.Busy());
    EXPECT_TRUE(dialog.BtnSearchAbort->isEnabled());
    EXPECT_FALSE(dialog.BtnCancel->isEnabled());
    EXPECT_TRUE(status->isVisible()) << "the status popup shows while the search runs";
    ASSERT_TRUE(waitIdle(dialog));
    EXPECT_NE(walker, QThread::currentThreadId());
    // The network drive was not ticked, so its database is missing. The link back to the top
    // neither keeps the search going nor lists "Archiv" twice.
    EXPECT_EQ(foundRows(dialog), (QList<TFoundDatabase> { { "Archiv", root + "/x/" } }));
    EXPECT_EQ(dialog.TxtStatus->Caption(), "Suche wurde beendet.");
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(dialog.BtnCancel->isEnabled());

    dialog.LVDrives->topLevelItem(1)->setCheckState(0, Qt::Checked);
    dialog.BtnSearchStart->click();
    ASSERT_TRUE(waitIdle(dialog));
    // The second search finds "Archiv" again and still lists it once, so each start begins with an
    // empty list. The rows follow the order of the drives.
    EXPECT_EQ(
        foundRows(dialog), (QList<TFoundDatabase> { { "Archiv", root + "/x/" }, { "???", other + "/y/" } }));

    dialog.LVDrives->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    dialog.LVDrives->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // With nothing ticked the search still runs to its normal end and clears the rows of the
    // search before.
    dialog.BtnSearchStart->click();
    ASSERT_TRUE(waitIdle(dialog));
    EXPECT_TRUE(foundRows(dialog).isEmpty());
    EXPECT_EQ(dialog.TxtStatus->Caption(), "Suche wurde beendet.") << "no drive ticked";
}

TEST_F(FoldersTest, ACancelledSearchStopsBetweenFoldersAndKeepsWhatItFound)
{
    const QString root = temp.file("Gross");
    touch(root + "/a/DB/Katalog.DB");
    touch(root + "/a/Erste.tx2db");
    // The number is padded to two digits, giving z00 to z29. The second database lies in the last
    // of them, far behind the point where the search is stopped.
    for (int i = 0; i < 30; ++i)
        QDir().mkpath(root + QString("/z%1/unten").arg(i, 2, 10, QChar('0')));
    touch(root + "/z29/DB/Katalog.DB");
    touch(root + "/z29/Letzte.tx2db");

    TDlgDBSearch dialog;
    dialog.LVDrives->DriveSource = [&] {
        return std::vector<TDriveInfo> { { root + "/", "Daten", TDriveType::dtFixed } };
    };
    dialog.LVDrives->Fill();
    // The two semaphores hold the search at a known place: reached tells the test that the walk
    // has arrived in z00, and goOn keeps it there until the test has done its checks.
    QSemaphore reached;
    QSemaphore goOn;
    // Atomic, because the searching thread counts while this thread reads.
    std::atomic<int> folders { 0 };
    TDlgDBSearch::SetFolderHook([&](const QString &folder) {
        ++folders;
        if (folder.endsWith("/z00/")) {
            reached.release();
            goOn.acquire();
        }
    });
    dialog.BtnSearchStart->click();
    // Waits without handling events, which works because the hook is called in the searching
    // thread and not in this one.
    ASSERT_TRUE(reached.tryAcquire(1, 20000));
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible() || dialog.result() == 0) << "no closing while the search runs";
    EXPECT_EQ(dialog.result(), 0);
    // The stop is requested before the walk is let go. In the other order the search could visit
    // more folders, or even finish, before it learned of it.
    dialog.BtnSearchAbort->click();
    goOn.release();
    ASSERT_TRUE(waitIdle(dialog));
    EXPECT_EQ(dialog.TxtStatus->Caption(), "Suche wurde abgebrochen!");
    EXPECT_EQ(foundRows(dialog), (QList<TFoundDatabase> { { "Erste", root + "/a/" } }));
    // There are more than 30 folders below the root, so fewer than 5 calls show that the search
    // ended close to z00 and did not run through the rest in silence.
    EXPECT_LT(folders.load(), 5);
    EXPECT_FALSE(status->isVisible());
}

// The folder being searched shows in the status line, however long its
// path: the line ends it in "...", the dialog keeps its width.
TEST_F(FoldersTest, TheDialogKeepsItsWidthWhileItShowsALongFolderBeingSearched)
{
    const QString root = temp.file("Lang");
    // Three names of 60 characters make more than 180 in all, while each name stays within what
    // file systems usually accept.
    const QString deep = root + "/" + QString(60, 'a') + "/" + QString(60, 'b') + "/" + QString(60, 'c');
    QDir().mkpath(deep);
    TDlgDBSearch dialog;
    dialog.LVDrives->DriveSource = [&] {
        return std::vector<TDriveInfo> { { root + "/", "Daten", TDriveType::dtFixed } };
    };
    dialog.LVDrives->Fill();
    dialog.show();
    // Showing a window leaves layout work to the event loop, so the width is measured after that
    // has been done.
    QApplication::processEvents();
    const QSize before = dialog.size();
    QSemaphore reached;
    QSemaphore goOn;
    // Holds the search in the deepest folder, so that its path stays in the status line while the
    // size is compared.
    TDlgDBSearch::SetFolderHook([&](const QString &folder) {
        if (folder.endsWith(QString(60, 'c') + "/")) {
            reached.release();
            goOn.acquire();
        }
    });
    QTest::mouseClick(dialog.BtnSearchStart, Qt::LeftButton);
    ASSERT_TRUE(reached.tryAcquire(1, 20000));
    QElapsedTimer clock;
    clock.start();
    // The hook can fire before the text has reached the label, since this thread has to handle
    // events for that. The loop waits for the path to appear, for 5 seconds at most.
    while (!dialog.TxtStatus->Caption().endsWith(QString(60, 'c') + "/") && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Caption gives the path in full, so its end can be compared here; the shortening concerns
    // what the label draws.
    EXPECT_TRUE(dialog.TxtStatus->Caption().endsWith(QString(60, 'c') + "/"));
    // A label that asks for more room widens the dialog through a later event, so one more round
    // runs before the size is compared.
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), before) << "the dialog does not widen while it searches";
    EXPECT_LE(dialog.TxtStatus->geometry().right(), dialog.width());
    // Must come before waitIdle, since the search is still blocked in the hook.
    goOn.release();
    ASSERT_TRUE(waitIdle(dialog));
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), before);
}

TEST_F(FoldersTest, AFoundDatabaseWithoutSettingsFileOpensOnceItHasAValidName)
{
    mainWindowOnly();
    TDlgDBSearch dialog;
    // The row is put into the list directly, with name and folder in the columns that foundRows
    // reads. The list becomes its owner and deletes it.
    auto *row = new QTreeWidgetItem(dialog.LVFound);
    row->setText(0, "???");
    row->setText(1, "/daten/ohne/");
    row->setSelected(true);
    EXPECT_TRUE(dialog.BtnOK->isEnabled());
    {
        DialogAnswers answers;
        answers.CancelInput();
        dialog.BtnOKClick();
        EXPECT_EQ(dialog.result(), 0) << "cancelled: the dialog stays open";
        EXPECT_EQ(answers.Last().title, "Datenbank-Namen festlegen ...");
        EXPECT_EQ(answers.Last().text,
            "Damit die Datenbank geöffnet werden kann, muss ein Name festgelegt werden:");
        EXPECT_EQ(answers.Last().inputText, "???");
    }
    DialogAnswers answers;
    // Answers in the order of the questions: a name that is refused, OK to the message about it,
    // then a valid name. The dialog therefore asks again until the name is accepted, all within
    // one press of OK.
    answers.AnswerInput("Kurz").Answer(mrOk).AnswerInput("Gefunden");
    dialog.BtnOKClick();
    // Index 0 is the first question for the name, index 1 the message that refused "Kurz".
    EXPECT_EQ(answers.Asked()[1].name, "MsgNameError");
    EXPECT_EQ(dialog.result(), int(mrOk));
    EXPECT_EQ(dialog.ChosenName(), "Gefunden");
    EXPECT_EQ(dialog.ChosenFolder(), "/daten/ohne/");
}

// As a user works: the real main window, the menu entry clicked, the folder
// dialog answered, and the result read back from a fresh opening.
TEST_F(FoldersTest, AUserCreatesANewDatabaseFromTheMenuAfterTheFolderWasRefused)
{
    makeDatabase("Filme");
    start();
    ASSERT_TRUE(DatabaseIni);
    const QString full = temp.file("Belegt");
    touch(full + "/brief.txt");
    const QString target = temp.file("Neue Sammlung");
    QDir().mkpath(target);
    int rounds = 0;
    // The refused and the accepted folder are both chosen in one run of the dialog. rounds stays
    // at 1 because the refusal leaves the dialog open instead of making the command start it
    // again.
    TDlgDBVerzeichnis::SetModalRunner([&](TDlgDBVerzeichnis &dialog) {
        ++rounds;
        EXPECT_EQ(dialog.Hinweis->currentWidget()->objectName(), "Create");
        dialog.ChooseFolder(full);
        dialog.EdtDBName->setText("Sammlung");
        dialog.BtnOK->click();
        EXPECT_EQ(dialog.result(), 0) << "a folder with files is refused";
        dialog.ChooseFolder(target);
        dialog.BtnOK->click();
        return dialog.result();
    });
    DialogAnswers answers;
    answers.Answer(mrOk);
    QMenu *menu = form->Menu("MnDatenbank");
    QAction *entry = nullptr;
    // The entry is looked up among the menu's own actions, which also proves that a user can reach
    // it there.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == "AcDBNeue")
            entry = action;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "&Neue anlegen ..");
    ASSERT_TRUE(entry->isEnabled());
    // The runner replaces the modal loop, so trigger returns with the command finished and the
    // results can be checked at once.
    entry->trigger();
    EXPECT_EQ(rounds, 1);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgDirNotEmpty");
    EXPECT_EQ(CurrentDBName, "Sammlung");
    // The new database goes to the front of the list, ahead of "Filme", which was known before.
    EXPECT_EQ(KnownDatabases[0].Name, "Sammlung");
    form->CloseDatabase(false);

    // A fresh opening of what the command made.
    form.reset();
    // Window and files are closed first, so that what follows comes from the disk and not from
    // what the command left in memory.
    CloseDatabaseFiles();
    SetCurrentDatabase(target + "/", "Sammlung");
    OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
    EXPECT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    EXPECT_EQ(MediaByLfdNr().Count(), 0);
    EXPECT_TRUE(QFileInfo::exists(target + "/Sammlung.tx2db"));
    CloseDatabaseFiles();
    // A second reader on the same file shows that the entry was really written and does not exist
    // just in ProgramIni.
    TMyMemIniFile program(ProgramIni->FileName());
    EXPECT_EQ(program.ReadString("Datenbanken", "Sammlung", ""), target + "/");
}

TEST_F(FoldersTest, AUserCopiesTheDatabaseAndFindsTheCopyWithTheSearch)
{
    // Four media instead of the usual three, so that the count at the end identifies this
    // database.
    const QString source = makeDatabase("Filme", 4);
    // A file in a sub-folder beside the database files: the copy has to take sub-folders along.
    touch(source + "Bilder/plakat.jpg");
    start();
    const QString target = temp.file("Kopien/Filme2");
    TDlgDBVerzeichnis::SetModalRunner([&](TDlgDBVerzeichnis &dialog) {
        EXPECT_EQ(dialog.Hinweis->currentWidget()->objectName(), "Copy");
        dialog.BtnNewDir->click(); // answered below: makes the target folder
        dialog.EdtDBName->setText("Filmkopie");
        dialog.BtnOK->click();
        return dialog.result();
    });
    DialogAnswers answers;
    answers.AnswerInput(target);
    form->Action("AcDBKopieren")->trigger();
    EXPECT_EQ(CurrentDBName, "Filmkopie");
    EXPECT_TRUE(QFileInfo::exists(target + "/Bilder/plakat.jpg"));

    // The search finds both and opens the chosen one.
    TDlgDBSearch::SetModalRunner([&](TDlgDBSearch &dialog) {
        // The temporary folder serves as the drive, so the original and the copy both lie within
        // one search.
        dialog.LVDrives->DriveSource = [&] {
            return std::vector<TDriveInfo> { { temp.path() + "/", "Daten", TDriveType::dtFixed } };
        };
        dialog.LVDrives->Fill();
        dialog.BtnSearchStart->click();
        EXPECT_TRUE(waitIdle(dialog));
        const QList<TFoundDatabase> rows = foundRows(dialog);
        EXPECT_EQ(rows, (QList<TFoundDatabase> { { "Filme", source }, { "Filmkopie", target + "/" } }));
        // Selects the row by its name and deselects the others, so the choice does not depend on
        // the order of the rows.
        for (int i = 0; i < dialog.LVFound->topLevelItemCount(); ++i)
            dialog.LVFound->topLevelItem(i)->setSelected(dialog.LVFound->topLevelItem(i)->text(0) == "Filme");
        dialog.BtnOK->click();
        return dialog.result();
    });
    form->Action("AcDBSuchen")->trigger();
    EXPECT_EQ(CurrentDBName, "Filme");
    EXPECT_EQ(MediaByLfdNr().Count(), 4);
    // The copy was at the front after copying. Opening "Filme" through the search moves it ahead
    // again without adding a second entry.
    EXPECT_EQ(KnownDatabases[0].Name, "Filme");
    EXPECT_EQ(KnownDatabases[1].Name, "Filmkopie");
}

// The folder dialog lets a folder with only sub-folders pass; one whose
// "DB" folder holds a catalogue must still not take the moved database.
TEST_F(FoldersTest, MovingOntoAFolderWhoseDBFolderHoldsACatalogueFailsAndChangesNothing)
{
    const QString source = makeDatabase("Filme", 4);
    // Not entered among the known databases, so the list must still have a single entry at the
    // end.
    const QString other = makeDatabase("Andere", 2, false);
    // Only the catalogue is left of the other database: no settings file.
    ASSERT_TRUE(QFile::remove(other + "Andere.tx2db") || !QFileInfo::exists(other + "Andere.tx2db"));
    // The size before the attempt, compared afterwards to notice a catalogue that was overwritten.
    const qint64 otherSize = QFileInfo(other + "DB/Katalog.DB").size();
    start();
    const QStringList known = { "Filme" };
    TDlgDBVerzeichnis::SetModalRunner([&](TDlgDBVerzeichnis &dialog) {
        EXPECT_EQ(dialog.Hinweis->currentWidget()->objectName(), "Move");
        EXPECT_FALSE(dialog.EdtDBName->isEnabled());
        return chooseAndConfirm(other)(dialog);
    });
    DialogAnswers answers;
    // One answer is enough: the dialog accepts the folder without a question, and the refusal
    // comes from the move command after it.
    answers.Answer(mrOk);
    form->Action("AcDBVerschieben")->trigger();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgDBTargetExists");
    // A failed move has to leave the user with the old database open, not with none.
    EXPECT_TRUE(DatabaseIni && !DatabaseOpenFailed());
    EXPECT_EQ(CurrentDBFolder, source);
    EXPECT_TRUE(QFileInfo::exists(source + "DB/Katalog.DB"));
    EXPECT_EQ(QFileInfo(other + "DB/Katalog.DB").size(), otherSize);
    EXPECT_FALSE(QFileInfo::exists(other + "Filme.tx2db"));
    ASSERT_EQ(KnownDatabases.size(), 1);
    // List and settings file are both checked, since a move changes the folder in each of them.
    EXPECT_EQ(KnownDatabases[0].Folder, source);
    EXPECT_EQ(ProgramIni->ReadString("Datenbanken", "Filme", ""), source);

    // Both catalogues still open with their own media.
    form->CloseDatabase(false);
    SetCurrentDatabase(other, "Andere");
    OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
    EXPECT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    // Two is the number of media given to "Andere"; four would mean that the catalogue of "Filme"
    // had taken its place.
    EXPECT_EQ(MediaByLfdNr().Count(), 2);
    CloseDatabaseFiles();
}

// A folder of 232 characters, chosen in the shown dialog on a screen of
// 1024 x 768: the frame, "OK" and "Abbrechen", one line each.
TVX_CHILD_ROUTINE(folderDialogWithALongPath)
{
    // The routine runs in a process of its own, without the fixture, and so makes its own folder.
    testsupport::TempFolder temp;
    QString path = temp.path();
    // Each round spends one character on the slash and at most 50 on the name. A start of 20 grows
    // to 71, 122, 173 and 224; then room is 232 - 224 - 1 = 7, which ends at exactly 232.
    while (path.size() < 232) {
        const int room = 232 - int(path.size()) - 1;
        path += "/" + QString(std::min(room, 50), QLatin1Char('v'));
    }
    QDir().mkpath(path);
    TDlgDBVerzeichnis dialog;
    dialog.show();
    QApplication::processEvents();
    // The folder is chosen after the dialog is shown, because the question is whether a visible
    // dialog grows with the path.
    dialog.ChooseFolder(path);
    // The layouts grow one level a round.
    QTest::qWait(100);
    const auto print
        = [](const QRect &r) { std::printf("%d %d %d %d\n", r.left(), r.top(), r.width(), r.height()); };
    // The test reads these lines by position: the frame, OK, Cancel, the screen, and last the text
    // of the label.
    print(dialog.frameGeometry());
    // A button's position is relative to its parent; mapped to the screen it can be compared with
    // the screen's area.
    for (const QWidget *button :
        { static_cast<QWidget *>(dialog.BtnOK), static_cast<QWidget *>(dialog.BtnCancel) })
        print(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    print(dialog.screen()->availableGeometry());
    std::printf("%s\n", qPrintable(dialog.TxtDBPfad->DisplayText(dialog.TxtDBPfad->width())));
    // The exit code tells whether the dialog kept the full path, since shortening must affect the
    // display alone.
    return dialog.ChosenFolder() == path + "/" ? 0 : 1;
}

// The path of the folder chosen is shortened to the dialog's width: the
// label took the whole path as its width, and a long one pushed "OK" and
// "Abbrechen" off a small screen.
TEST(DatabaseFolderDialogPlacement, ALongFolderKeepsTheDialogAndItsButtonsOnA1024By768Screen)
{
    const testsupport::ChildResult child
        = testsupport::runChildOnScreen(1024, 768, "folderDialogWithALongPath");
    // The child's output is added to the message, as its failure would otherwise leave no trace
    // here.
    ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
    const QStringList lines = child.output.split('\n', Qt::SkipEmptyParts);
    // The lines are read by number, so an extra line of output would shift the rectangles; the
    // test stops before it misreads them.
    ASSERT_EQ(lines.size(), 5) << child.output.toStdString();
    QList<QRect> rects;
    for (int i = 0; i < 4; ++i) {
        const QStringList n = lines.at(i).split(' ');
        ASSERT_EQ(n.size(), 4) << lines.at(i).toStdString();
        rects << QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    }
    // The area available to windows, which can be smaller than the screen itself. Frame and
    // buttons must lie completely inside it.
    const QRect room = rects.at(3);
    EXPECT_TRUE(room.contains(rects.at(0)))
        << lines.at(0).toStdString() << " on " << lines.at(3).toStdString();
    EXPECT_TRUE(room.contains(rects.at(1))) << "OK at " << lines.at(1).toStdString();
    EXPECT_TRUE(room.contains(rects.at(2))) << "Abbrechen at " << lines.at(2).toStdString();
    EXPECT_TRUE(lines.at(4).contains("...")) << "the path is shortened: " << child.output.toStdString();
}
