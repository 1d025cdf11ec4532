// The end of the program and the program's commands asked for while long
// work lets messages run, and the end the desktop asks for (SIGTERM).
#include "BackupSeams.h"
#include "DatabaseFolderDialogs.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "EndSignal.h"
#include "ExchangeFolders.h"
#include "ExchangeMaintenance.h"
#include "ExchangeVersionOne.h"
#include "ImageButtonKinds.h"
#include "InstallExchangeBackup.h"
#include "InstallListPrints.h"
#include "InstallMediaLending.h"
#include "InstallMediaMedium.h"
#include "InstallMediaPresets.h"
#include "InstallMediaWindow.h"
#include "InstallOrganizingWindow.h"
#include "InstallPrinting.h"
#include "InstallSearchWindow.h"
#include "InstallStatisticsWindow.h"
#include "MediaEntry.h"
#include "PendingMessages.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "TDlgBackup.h"
#include "TFrmActionStatus.h"
#include "TFrmDBIdxCheck.h"
#include "TFrmDBKopieren.h"
#include "TFrmMenue.h"
#include "TFrmOptionen.h"
#include "TFrmStatus.h"
#include "TPrintProgress.h"
#include "TPrinter.h"
#include "TProgressLine.h"
#include "TView.h"
#include "WholeProgram.h"
#include "XMLExport.h"
#include "XMLImport.h"
#include "XmlCommands.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The main window over an open sample database "Filme", with the status
// popup and the progress line of the program; ending the program is only
// recorded.
class LongWorkTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        InitBasics(QStringList());
        InitSettings();
        KnownDatabases.clear();
        ProgramOptions.ConfirmExit = true;
        folder = temp.file("Filme") + "/";
        MakeSampleCatalogue(folder, "Filme", 40, 4);
        openDatabase(folder, "Filme");
        InstallProgressLine();
        SetFrmStatus(&status);
        TFrmMenue::SetTerminateHook([this] { terminated = true; });
        form = std::make_unique<TFrmMenue>();
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        TFrmMenue::SetTerminateHook({});
        SetFrmStatus(nullptr);
        SetProgressLine(nullptr);
        TFrmDBIdxCheck::SetModalRunner({});
        SetBackupFileQuestion({});
        CloseDatabaseFiles();
        SetCurrentDatabase(QString(), QString());
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
    }
    static void openDatabase(const QString &at, const QString &name)
    {
        CloseDatabaseFiles();
        SetCurrentDatabase(at, name);
        OpenDatabaseIni(at, name);
        ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    }

    testsupport::TempFolder temp;
    QString folder;
    TFrmStatus status;
    std::unique_ptr<TFrmMenue> form;
    bool terminated = false;
};

struct LongWork
{
    const char *name;
    // The windows the work shows besides the main window and the progress
    // window (whose close is the work's cancel).
    int ownWindows;
    std::function<void(LongWorkTest &, const QString &folder, testsupport::TempFolder &temp)> run;
};

} // namespace

// Each kind of long work, with the main window's close button, "Programm ›
// Beenden" and the close of each window the work shows pressed at its first
// progress step: each is refused with a word, every window stays, and the
// work ends as it would have.
TEST_F(LongWorkTest, EndingTheProgramDuringLongWorkIsRefusedAndTheWorkFinishes)
{
    const LongWork works[] = {
        { "XML-Export", 0,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &temp) {
                ExportDatenbankXML(temp.file("alles.xml"));
                EXPECT_GT(QFile(temp.file("alles.xml")).size(), 0);
            } },
        { "XML-Import", 0,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &temp) {
                const QString empty = temp.file("Leer") + "/";
                MakeSampleCatalogue(empty, "Leer", 0, 0);
                LongWorkTest::openDatabase(empty, "Leer");
                QString error;
                EXPECT_FALSE(ImportDatenbankXML(temp.file("alles.xml"), error)) << error.toStdString();
            } },
        { "Sicherung", 1,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &temp) {
                TDlgBackup dialog;
                dialog.show();
                dialog.FrmDBKopieren->HideDelayMs = 0;
                EXPECT_TRUE(dialog.WriteBackup(temp.file("Leer.tx2bk"), "Leer", colDefault, 0, false));
            } },
        { "Wiederherstellung", 1,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &temp) {
                TDlgBackup dialog;
                dialog.show();
                dialog.FrmDBKopieren->HideDelayMs = 0;
                dialog.Prepare(2);
                const QString archive = temp.file("Leer.tx2bk");
                SetBackupFileQuestion([archive](QWidget *, const TBackupFileQuestion &) { return archive; });
                dialog.ChooseSource();
                dialog.StartRestore();
                EXPECT_FALSE(dialog.Refused);
                EXPECT_EQ(dialog.result(), QDialog::Accepted);
            } },
        { "Index-Prüfung", 1,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &) {
                InstallExchangeMaintenance();
                CloseDatabaseFiles();
                TFrmDBIdxCheck::SetModalRunner([](TFrmDBIdxCheck &window) {
                    window.show();
                    window.BtnExecuteClick();
                    return 1;
                });
                EXPECT_TRUE(RunIndexCheck());
            } },
        // Copies, moves and packing show their steps in the status popup.
        { "Statusanzeige", 1,
            [](LongWorkTest &test, const QString &, testsupport::TempFolder &) {
                test.status.ShowStatus(QStringLiteral("Bilder-Dateien werden kopiert ..."));
                test.status.ShowStatus(QStringLiteral("Datenbank-Tabellen werden kopiert ..."));
                test.status.HideStatus();
            } },
        // The takeover of version-1 data shows its steps in the action
        // status window.
        { "Aktionsstatus", 1,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &) {
                TFrmActionStatus::Start(QStringLiteral("Daten-Übernahme"), 3, 1);
                for (int step = 0; step < 3; ++step)
                    TFrmActionStatus::StepIt();
                TFrmActionStatus::Finish();
                TFrmActionStatus::Release();
            } },
        // A list print steps after each row; its input guard takes the
        // closes.
        { "Listendruck", 1,
            [](LongWorkTest &test, const QString &, testsupport::TempFolder &) {
                TPrintProgress progress(test.form.get(), 3);
                for (int row = 0; row < 3; ++row)
                    ZorPrinter().Step();
            } },
    };
    for (const LongWork &work : works) {
        SCOPED_TRACE(work.name);
        DialogAnswers answers;
        answers.SetAnswerer([](const AskedDialog &asked) {
            return DialogAnswer::Result(asked.name.startsWith(QLatin1String("Dlg")) ? mrYes : mrOk);
        });
        bool attempted = false;
        bool runningThen = false;
        bool closeAccepted = true;
        QStringList ownWindows;
        const auto shownByTheWork = [this] {
            QList<QWidget *> windows;
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window != form.get() && window->isVisible()
                    && window->objectName() != QLatin1String("FrmDBKopieren"))
                    windows << window;
            }
            return windows;
        };
        // At the first progress step that shows the work's windows.
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, form.get(), [&] {
            if (attempted || !LongWorkRunning() || shownByTheWork().size() < work.ownWindows)
                return;
            attempted = true;
            runningThen = LongWorkRunning();
            closeAccepted = form->close();
            form->Action(QStringLiteral("AcProgExit"))->trigger();
            for (QWidget *window : shownByTheWork()) {
                ownWindows << window->objectName();
                EXPECT_FALSE(window->close()) << window->objectName().toStdString();
                EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
            }
        });
        watcher.start();
        work.run(*this, folder, temp);
        watcher.stop();
        EXPECT_TRUE(attempted) << "the work let no messages run";
        EXPECT_TRUE(runningThen);
        EXPECT_FALSE(closeAccepted);
        EXPECT_FALSE(terminated);
        EXPECT_TRUE(form->isVisible());
        int refusals = 0;
        for (const AskedDialog &asked : answers.Asked()) {
            EXPECT_NE(asked.name, "DlgExitProgram");
            refusals += asked.name == QLatin1String("MsgNichtBeenden");
        }
        QStringList names;
        for (const AskedDialog &asked : answers.Asked())
            names << asked.name + ": " + asked.text;
        EXPECT_EQ(ownWindows.size(), work.ownWindows) << ownWindows.join(", ").toStdString();
        EXPECT_EQ(refusals, attempted ? 2 + int(ownWindows.size()) : 0) << names.join(" | ").toStdString();
        QApplication::processEvents();
        EXPECT_FALSE(LongWorkRunning());
    }
}

namespace {

// The program's windows and commands put together as the program puts
// them, started over the database in `folder` as the program starts; the
// folder dialog answers with `Target`.
class ProgramWindows
{
public:
    ProgramWindows(const QString &folder, const QString &name)
    {
        InstallProgressLine();
        form = MakeProgramWindows(&status);
        SetCatalogueImportedHook(PresetsCatalogueImported);
        SetDatabaseFolderDialog(
            [this](QWidget *, TDatabaseFolderMode, QString &to, QString &as, bool &create) {
                to = Target;
                as = QFileInfo(QDir(Target).absolutePath()).fileName();
                create = true;
                return true;
            });
        SetCurrentDatabase(folder, name);
        form->StartUpFirstIdle();
        form->StartUpSecondIdle();
        form->show();
        QApplication::processEvents();
    }
    ~ProgramWindows()
    {
        form.reset();
        TFrmDBIdxCheck::SetModalRunner({});
        SetBackupFileQuestion({});
        SetFrmStatus(nullptr);
        SetProgressLine(nullptr);
        ClearShellCommands();
        ClearDatabaseFolderDialogs();
        for (int n = 1; n <= ViewCount; ++n)
            RegisterView(n, {});
        CloseDatabaseFiles();
    }
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    TFrmStatus status;
    std::unique_ptr<TFrmMenue> form;
    QString Target;
};

// Every command a user can reach in the main menu, its submenus and the
// toolbar, but the end of the program and help.
QList<QAction *> MainMenuCommands(TFrmMenue &form)
{
    QList<QAction *> commands;
    std::function<void(const QList<QAction *> &)> collect = [&](const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (action->menu()) {
                collect(action->menu()->actions());
                continue;
            }
            const QString name = action->objectName();
            if (action->isSeparator() || !action->isEnabled() || commands.contains(action)
                || name == QLatin1String("AcProgExit") || name.startsWith(QLatin1String("MIHilfe")))
                continue;
            commands.append(action);
        }
    };
    collect(form.menuBar()->actions());
    for (QToolButton *button : form.TBMain->findChildren<QToolButton *>()) {
        if (button->defaultAction())
            collect({ button->defaultAction() });
    }
    return commands;
}

// The kinds of long work of the program, each as the user starts it where
// a test can (the folder dialog and the file questions answered).
struct ProgramWork
{
    const char *name;
    // The words for a key and a click on the main window: a print's input
    // guard takes every input but on its cancel button without one.
    int inputWords;
    std::function<void(ProgramWindows &, testsupport::TempFolder &)> run;
};

QList<ProgramWork> ProgramWorks()
{
    return {
        { "XML-Export", 2,
            [](ProgramWindows &, testsupport::TempFolder &temp) {
                ExportDatenbankXML(temp.file("alles.xml"));
                EXPECT_GT(QFile(temp.file("alles.xml")).size(), 0);
            } },
        { "XML-Import", 2,
            [](ProgramWindows &program, testsupport::TempFolder &temp) {
                const QString empty = temp.file("Leer") + "/";
                MakeSampleCatalogue(empty, "Leer", 0, 0);
                program.form->OpenDatabase(empty, "Leer");
                QString error;
                EXPECT_FALSE(ImportDatenbankXML(temp.file("alles.xml"), error)) << error.toStdString();
            } },
        { "Sicherung", 2,
            [](ProgramWindows &, testsupport::TempFolder &temp) {
                TDlgBackup dialog;
                dialog.FrmDBKopieren->HideDelayMs = 0;
                EXPECT_TRUE(dialog.WriteBackup(temp.file("Leer.tx2bk"), "Leer", colDefault, 0, false));
            } },
        { "Wiederherstellung", 2,
            [](ProgramWindows &, testsupport::TempFolder &temp) {
                TDlgBackup dialog;
                dialog.FrmDBKopieren->HideDelayMs = 0;
                dialog.Prepare(2);
                const QString archive = temp.file("Leer.tx2bk");
                SetBackupFileQuestion([archive](QWidget *, const TBackupFileQuestion &) { return archive; });
                dialog.ChooseSource();
                dialog.StartRestore();
                EXPECT_EQ(dialog.result(), QDialog::Accepted);
            } },
        { "Index-Prüfung", 2,
            [](ProgramWindows &program, testsupport::TempFolder &) {
                TFrmDBIdxCheck::SetModalRunner([](TFrmDBIdxCheck &window) {
                    window.BtnExecuteClick();
                    return 1;
                });
                program.form->Action(QStringLiteral("AcDBIndexCheck"))->trigger();
                EXPECT_FALSE(DatabaseOpenFailed());
            } },
        { "Daten-Übernahme", 2,
            [](ProgramWindows &, testsupport::TempFolder &) {
                TFrmActionStatus::Start(QStringLiteral("Daten-Übernahme"), 3, 1);
                for (int step = 0; step < 3; ++step)
                    TFrmActionStatus::StepIt();
                TFrmActionStatus::Finish();
                TFrmActionStatus::Release();
            } },
        { "Listendruck", 0,
            [](ProgramWindows &program, testsupport::TempFolder &) {
                TPrintProgress progress(program.form.get(), 3);
                for (int row = 0; row < 3; ++row)
                    ZorPrinter().Step();
            } },
        { "Kopieren", 2,
            [](ProgramWindows &program, testsupport::TempFolder &temp) {
                program.Target = temp.file("Kopie") + "/";
                program.form->Action(QStringLiteral("AcDBKopieren"))->trigger();
                EXPECT_EQ(CurrentDBFolder, temp.file("Kopie") + "/");
                EXPECT_FALSE(DatabaseOpenFailed());
            } },
        { "Verschieben", 2,
            [](ProgramWindows &program, testsupport::TempFolder &temp) {
                program.Target = temp.file("Verschoben") + "/";
                program.form->Action(QStringLiteral("AcDBVerschieben"))->trigger();
                EXPECT_EQ(CurrentDBFolder, temp.file("Verschoben") + "/");
                EXPECT_FALSE(DatabaseOpenFailed());
            } },
    };
}

} // namespace

// Each kind of long work, every message it lets run inside the one pump
// that refuses, with every command of the main menu and the toolbar chosen
// at its first progress step, a key in the quick search and
// a click on the quick-info button: each is refused with a word and none
// runs (the menu's "Löschen", "Öffnen", "Index überprüfen", a second
// export or a switch to another database would work on the tables under
// the work); the work ends as it would have.
TEST(LongWorkInTheProgram, NoCommandOfTheMainWindowRunsInsideLongWork)
{
    InitBasics(QStringList());
    InitSettings();
    KnownDatabases.clear();
    ProgramOptions.ConfirmExit = true;
    testsupport::TempFolder temp;
    const QString folder = temp.file("Filme") + "/";
    MakeSampleCatalogue(folder, "Filme", 40, 4);
    const QString other = temp.file("Andere") + "/";
    MakeSampleCatalogue(other, "Andere", 2, 1);
    RememberDatabase("Andere", other);
    RememberDatabase("Filme", folder);
    DialogAnswers answers;
    answers.SetAnswerer([](const AskedDialog &asked) {
        return DialogAnswer::Result(asked.name.startsWith(QLatin1String("Dlg")) ? mrYes : mrOk);
    });
    TFrmMenue::SetTerminateHook([] { ADD_FAILURE() << "the program ended"; });
    {
        ProgramWindows program(folder, "Filme");
        program.Target = temp.file("Ziel") + "/";
        ASSERT_FALSE(DatabaseOpenFailed());
        for (const ProgramWork &work : ProgramWorks()) {
            SCOPED_TRACE(work.name);
            answers.ClearAsked();
            bool attempted = false;
            qsizetype commands = 0;
            QStringList said;
            QStringList commandNames;
            QString typed;
            bool quickInfo = false;
            bool packingWaits = false;
            QTimer::singleShot(0, program.form.get(), [&] {
                attempted = LongWorkRunning();
                const qsizetype before = answers.Asked().size();
                for (QAction *command : MainMenuCommands(*program.form)) {
                    commandNames << command->objectName() + " " + command->text();
                    ++commands;
                    command->trigger();
                }
                QTest::keyClick(program.form->EdtSchnellSuche, Qt::Key_F);
                typed = program.form->EdtSchnellSuche->text();
                auto *info = program.form->findChild<QToolButton *>(QStringLiteral("TBQuickInfo"));
                const bool shown = info->isChecked();
                QTest::mouseClick(info, Qt::LeftButton);
                quickInfo = info->isChecked() != shown;
                // Five minutes without input pack the tables, but not
                // inside the work: the next pause brings it.
                program.form->Timer1Timer();
                packingWaits = program.form->Timer1->isActive();
                for (qsizetype i = before; i < answers.Asked().size(); ++i)
                    said << answers.Asked()[i].name;
            });
            // A window that a command would open inside the work is a
            // failure, and goes (the progress window is the work's own).
            QTimer windows;
            windows.setInterval(50);
            QObject::connect(&windows, &QTimer::timeout, [&] {
                auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (modal && modal->objectName() != QLatin1String("FrmDBKopieren")) {
                    ADD_FAILURE() << "opened inside the work: " << modal->objectName().toStdString();
                    modal->done(QDialog::Rejected);
                }
            });
            windows.start();
            // Every message that runs during the work runs inside the pump
            // that refuses (the work is started outside any message loop).
            int uncounted = 0;
            QTimer everyPass;
            everyPass.setInterval(0);
            QObject::connect(&everyPass, &QTimer::timeout, [&] { uncounted += !LongWorkRunning(); });
            everyPass.start();
            work.run(program, temp);
            everyPass.stop();
            EXPECT_EQ(uncounted, 0);
            EXPECT_TRUE(attempted) << "the work let no messages run";
            // The database commands, the views, the searches, prints and
            // the exchange: the main window's whole menu.
            EXPECT_GT(commands, 40) << commandNames.join(", ").toStdString();
            EXPECT_EQ(said.join(", ").toStdString(),
                QStringList(commands + work.inputWords, QStringLiteral("MsgVorgangLaeuft"))
                    .join(", ")
                    .toStdString())
                << commandNames.join(", ").toStdString();
            EXPECT_TRUE(typed.isEmpty()) << typed.toStdString();
            EXPECT_FALSE(quickInfo);
            EXPECT_TRUE(packingWaits);
            QApplication::processEvents();
            EXPECT_FALSE(LongWorkRunning());
        }
    }
    TFrmMenue::SetTerminateHook({});
    DoneSettings();
}

namespace {

// The program over the database "Filme" in args[1] with one kind of long
// work (args[0]) started from its message loop; at the work's first
// progress step the process gets SIGTERM, as at a logout, and the work
// then goes slowly. It writes "requested" when the request reached the
// work while it ran, and "ended" once the program's message loop ended.
TVX_CHILD_ROUTINE(longWorkUntilTheEnd)
{
    const QString kind = args.value(0);
    const QString folder = args.value(1);
    const QString base = args.value(2);
    InitBasics(QStringList());
    InitSettings();
    KnownDatabases.clear();
    ProgramOptions.ConfirmExit = true;
    RememberDatabase("Filme", folder);
    DialogAnswers answers;
    answers.SetAnswerer([](const AskedDialog &asked) {
        return DialogAnswer::Result(asked.name.startsWith(QLatin1String("Dlg")) ? mrYes : mrOk);
    });
    int result = 0;
    {
        ProgramWindows program(folder, "Filme");
        if (DatabaseOpenFailed())
            return 2;
        InstallEndSignal([&program] { program.form->EndOnRequest(); });
        std::unique_ptr<TDlgBackup> dialog;
        bool started = false;
        bool raised = false;
        bool told = false;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!started || !LongWorkRunning())
                return;
            if (!raised) {
                raised = true;
                ::raise(SIGTERM);
            }
            if (EndRequested() && !told) {
                told = true;
                std::fputs("requested\n", stdout);
                std::fflush(stdout);
            }
            QThread::msleep(5);
        });
        watcher.start();
        QTimer::singleShot(0, program.form.get(), [&] {
            started = true;
            if (kind == "Sicherung") {
                dialog = std::make_unique<TDlgBackup>();
                dialog->FrmDBKopieren->HideDelayMs = 0;
                dialog->WriteBackup(folder + "Filme.tx2bk", "Filme", colDefault, 0, false);
            } else if (kind == "Wiederherstellung") {
                dialog = std::make_unique<TDlgBackup>();
                dialog->FrmDBKopieren->HideDelayMs = 0;
                dialog->Prepare(2);
                const QString archive = base + "/Filme.tx2bk";
                SetBackupFileQuestion([archive](QWidget *, const TBackupFileQuestion &) { return archive; });
                dialog->ChooseSource();
                dialog->StartRestore();
            } else if (kind == "Fragen") {
                // A window that asks, and asks once more when it is
                // answered by its cancel.
                QDialog inner(program.form.get());
                inner.setObjectName(QStringLiteral("Nachfrage"));
                QDialog outer(program.form.get());
                QObject::connect(&outer, &QDialog::rejected, [&inner] { inner.exec(); });
                started = false;
                QTimer::singleShot(0, [] { ::raise(SIGTERM); });
                outer.exec();
                std::fputs("requested\n", stdout);
                std::fflush(stdout);
            } else if (kind == "XML-Import") {
                QString error;
                ImportDatenbankXML(base + "/alles.xml", error);
            } else if (kind == "Kopieren") {
                program.Target = base + "/Kopie/";
                program.form->Action(QStringLiteral("AcDBKopieren"))->trigger();
            } else if (kind == "Verschieben") {
                program.Target = base + "/Verschoben/";
                program.form->Action(QStringLiteral("AcDBVerschieben"))->trigger();
            }
            started = false;
        });
        result = QApplication::exec();
    }
    std::fputs("ended\n", stdout);
    std::fflush(stdout);
    DoneSettings();
    return result;
}

void sqlExec(const QString &catalogue, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(catalogue).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The recordings of the database "Filme" in the folder, once it opened as
// at a start; -1 when it does not open.
int RecordingCount(const QString &folder)
{
    CloseDatabaseFiles();
    SetCurrentDatabase(folder, "Filme");
    OpenDatabaseIni(folder, "Filme");
    const bool opens = OpenDatabaseFiles(CurrentDBTablesFolder) == OpenResultOK;
    CloseDatabaseFiles();
    SetCurrentDatabase(QString(), QString());
    if (!opens)
        return -1;
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(
            QFile::encodeName(folder + "DB/Katalog.DB").constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM \"TVX2-Aufnahmen\"", -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// Every file below the folder, by its path inside it.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

// SIGTERM, as the desktop sends it at a logout, in the middle of each kind
// of long work that changes files: the work stops as its cancel would, or
// runs to its end where it has none (an import), and the program ends of
// itself;
// nothing half stays (no part-written archive, no staging folder of a
// restore, no half copy, no pictures split between two folders), and the
// catalogue opens at the next start.
TEST(LongWorkInTheProgram, ALogoutDuringLongWorkLeavesNothingHalf)
{
    struct Case
    {
        const char *kind;
        // Where the catalogue is afterwards, below the temporary folder,
        // with the recordings it held before (a restore stopped before it
        // moved its parts in), or all those of the file an import reads.
        const char *at;
    };
    const Case cases[] = {
        { "Sicherung", "Filme" },
        { "Wiederherstellung", "Filme" },
        { "XML-Import", "Filme" },
        { "Kopieren", "Kopie" },
        { "Verschieben", "Verschoben" },
    };
    InitBasics(QStringList());
    InitSettings();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        testsupport::TempFolder temp;
        const QString folder = temp.file("Filme") + "/";
        const QLatin1String kind(c.kind);
        int expected = -1;
        if (kind == QLatin1String("XML-Import")) {
            // The file of a whole catalogue, read into an empty one.
            const QString source = temp.file("Quelle") + "/";
            MakeSampleCatalogue(source, "Filme", 300, 6);
            expected = RecordingCount(source);
            SetCurrentDatabase(source, "Filme");
            OpenDatabaseIni(source, "Filme");
            ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
            ExportDatenbankXML(temp.file("alles.xml"));
            CloseDatabaseFiles();
            MakeSampleCatalogue(folder, "Filme", 0, 0);
        } else {
            MakeSampleCatalogue(folder, "Filme", 300, 6);
        }
        QDir().mkpath(folder + "Bilder/Serie");
        for (int n = 0; n < 40; ++n) {
            QFile picture(folder + QStringLiteral("Bilder/Serie/bild%1.jpg").arg(n));
            ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
            picture.write(QByteArray(64 * 1024, char(n)));
        }
        const QStringList pictures = FilesBelow(folder + "Bilder");
        if (QLatin1String(c.kind) == QLatin1String("Wiederherstellung")) {
            // An archive of the whole catalogue, then fewer recordings.
            SetCurrentDatabase(folder, "Filme");
            OpenDatabaseIni(folder, "Filme");
            ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
            TDlgBackup dialog;
            dialog.FrmDBKopieren->HideDelayMs = 0;
            ASSERT_TRUE(dialog.WriteBackup(temp.file("Filme.tx2bk"), "Filme", colDefault, 1, false));
            CloseDatabaseFiles();
            sqlExec(folder + "DB/Katalog.DB", "DELETE FROM \"TVX2-Aufnahmen\" WHERE rowid % 2 = 0");
        }
        const int before = RecordingCount(folder);
        if (expected < 0)
            expected = before;
        ASSERT_GT(expected, 0);
        const testsupport::ChildResult child
            = testsupport::runChild("longWorkUntilTheEnd", { c.kind, folder, temp.path() });
        EXPECT_EQ(child.signal, 0) << child.output.toStdString();
        EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
        EXPECT_TRUE(child.output.contains("requested")) << child.output.toStdString();
        EXPECT_TRUE(child.output.contains("ended")) << child.output.toStdString();
        const QString at = temp.file(c.at) + "/";
        // Nothing half below the temporary folder: no part of an archive,
        // no staging folder; a copy or move whole in its target.
        for (const QString &file : FilesBelow(temp.path())) {
            EXPECT_FALSE(file.endsWith(".~tx")) << file.toStdString();
            EXPECT_FALSE(file.contains(".tvx2-restore-")) << file.toStdString();
        }
        if (kind == QLatin1String("Sicherung")) {
            EXPECT_FALSE(QFileInfo::exists(folder + "Filme.tx2bk"));
        }
        EXPECT_EQ(FilesBelow(at + "Bilder"), pictures);
        if (kind == QLatin1String("Kopieren")) {
            EXPECT_EQ(FilesBelow(folder + "Bilder"), pictures);
        }
        if (kind == QLatin1String("Verschieben")) {
            EXPECT_FALSE(QFileInfo::exists(folder)) << FilesBelow(folder).join(", ").toStdString();
        }
        EXPECT_EQ(RecordingCount(at), expected);
    }
    DoneSettings();
}

// SIGTERM outside long work, while a window asks: it is answered as by its
// cancel, and so is the question it asks then; the program ends as by
// "Beenden", without its question, the database closed.
TEST(LongWorkInTheProgram, ALogoutWhileAWindowAsksAnswersEveryQuestionAndEnds)
{
    InitBasics(QStringList());
    InitSettings();
    testsupport::TempFolder temp;
    const QString folder = temp.file("Filme") + "/";
    MakeSampleCatalogue(folder, "Filme", 3, 2);
    const testsupport::ChildResult child
        = testsupport::runChild("longWorkUntilTheEnd", { "Fragen", folder, temp.path() }, 20000);
    EXPECT_EQ(child.signal, 0) << child.output.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains("ended")) << child.output.toStdString();
    EXPECT_EQ(RecordingCount(folder), 6);
    DoneSettings();
}
