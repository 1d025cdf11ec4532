// The end of the program asked for while long work lets messages run.
#include "BackupSeams.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "ExchangeMaintenance.h"
#include "ImageButtonKinds.h"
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
#include "TFrmStatus.h"
#include "TPrintProgress.h"
#include "TPrinter.h"
#include "TProgressLine.h"
#include "XMLExport.h"
#include "XMLImport.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>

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
    // The words that refuse: a print takes no close at all while it runs,
    // as it takes no click but on its cancel button.
    int refusals;
    std::function<void(LongWorkTest &, const QString &folder, testsupport::TempFolder &temp)> run;
};

} // namespace

// Each kind of long work, with the main window's close button and
// "Programm › Beenden" pressed at its first progress step: both are
// refused with a word, the main window stays, and the work ends as it
// would have.
TEST_F(LongWorkTest, EndingTheProgramDuringLongWorkIsRefusedAndTheWorkFinishes)
{
    const LongWork works[] = {
        { "XML-Export", 2,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &temp) {
                ExportDatenbankXML(temp.file("alles.xml"));
                EXPECT_GT(QFile(temp.file("alles.xml")).size(), 0);
            } },
        { "XML-Import", 2,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &temp) {
                const QString empty = temp.file("Leer") + "/";
                MakeSampleCatalogue(empty, "Leer", 0, 0);
                LongWorkTest::openDatabase(empty, "Leer");
                QString error;
                EXPECT_FALSE(ImportDatenbankXML(temp.file("alles.xml"), error)) << error.toStdString();
            } },
        { "Sicherung", 2,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &temp) {
                TDlgBackup dialog;
                dialog.FrmDBKopieren->HideDelayMs = 0;
                EXPECT_TRUE(dialog.WriteBackup(temp.file("Leer.tx2bk"), "Leer", colDefault, 0, false));
            } },
        { "Wiederherstellung", 2,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &temp) {
                TDlgBackup dialog;
                dialog.FrmDBKopieren->HideDelayMs = 0;
                dialog.Prepare(2);
                const QString archive = temp.file("Leer.tx2bk");
                SetBackupFileQuestion([archive](QWidget *, const TBackupFileQuestion &) { return archive; });
                dialog.ChooseSource();
                dialog.StartRestore();
                EXPECT_FALSE(dialog.Refused);
                EXPECT_EQ(dialog.result(), QDialog::Accepted);
            } },
        { "Index-Prüfung", 2,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &) {
                InstallExchangeMaintenance();
                CloseDatabaseFiles();
                TFrmDBIdxCheck::SetModalRunner([](TFrmDBIdxCheck &window) {
                    window.BtnExecuteClick();
                    return 1;
                });
                EXPECT_TRUE(RunIndexCheck());
            } },
        // Copies, moves and packing show their steps in the status popup.
        { "Statusanzeige", 2,
            [](LongWorkTest &test, const QString &, testsupport::TempFolder &) {
                test.status.ShowStatus(QStringLiteral("Datenbank-Tabellen werden kopiert ..."));
                test.status.HideStatus();
            } },
        // The takeover of version-1 data shows its steps in the action
        // status window.
        { "Aktionsstatus", 2,
            [](LongWorkTest &, const QString &, testsupport::TempFolder &) {
                TFrmActionStatus::Start(QStringLiteral("Daten-Übernahme"), 3, 1);
                for (int step = 0; step < 3; ++step)
                    TFrmActionStatus::StepIt();
                TFrmActionStatus::Finish();
                TFrmActionStatus::Release();
            } },
        // A list print steps after each row.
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
        QTimer::singleShot(0, form.get(), [&] {
            attempted = true;
            runningThen = LongWorkRunning();
            closeAccepted = form->close();
            form->Action(QStringLiteral("AcProgExit"))->trigger();
        });
        work.run(*this, folder, temp);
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
        EXPECT_EQ(refusals, attempted ? work.refusals : 0) << names.join(" | ").toStdString();
        QApplication::processEvents();
        EXPECT_FALSE(LongWorkRunning());
    }
}
