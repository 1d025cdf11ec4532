#include "BackupFixture.h"
#include "FocusFrameStyle.h"
#include "FocusShown.h"
#include "ImageButtonKinds.h"
#include "InstallExchangeBackup.h"
#include "TDirTreeView.h"
#include "TExtDialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <optional>

namespace {

// Where the renders go when TVX_RENDER_DIR is set (for looking at them).
void render(QWidget &w, const QString &name)
{
    w.show();
    QApplication::processEvents();
    const QImage image = w.grab().toImage();
    EXPECT_GT(image.width(), 200);
    if (qEnvironmentVariableIsSet("TVX_RENDER_DIR"))
        image.save(qEnvironmentVariable("TVX_RENDER_DIR") + "/" + name + ".png");
}

} // namespace

TEST_F(BackupTest, ThePagesShowTheirCaptionsAndRender)
{
    {
        auto d = dialog();
        d->Prepare(1);
        EXPECT_EQ(d->windowTitle(), "Daten sichern ...");
        EXPECT_EQ(d->PageControl->currentWidget(), d->TSBackup);
        EXPECT_EQ(d->TxtZiel->text(), "???");
        EXPECT_FALSE(d->BtnBackupStart->isEnabled());
        EXPECT_FALSE(d->GBBackupOpts->isVisibleTo(d.get()));
        EXPECT_EQ(d->property("HelpContext").toInt(), 329);
        render(*d, "backup");
    }
    {
        ProgramIni->WriteString("Backups-Filme", temp.file("a.tx2bk"), "045990,25000000");
        QFile(temp.file("a.tx2bk")).open(QIODevice::WriteOnly);
        auto d = dialog();
        d->Prepare(2);
        EXPECT_EQ(d->windowTitle(), "Daten wiederherstellen ...");
        EXPECT_EQ(d->LVDateien->headerItem()->text(3), "Ort");
        EXPECT_GE(d->LVDateien->columnWidth(0), 70);
        EXPECT_FALSE(d->CBBilder->isVisibleTo(d.get()));
        EXPECT_EQ(d->property("HelpContext").toInt(), 330);
        render(*d, "restore");
    }
    {
        AutoBackupSettings.Moment = 3;
        AutoBackupSettings.Folder = temp.path();
        AutoBackupSettings.NewRecordings = 7;
        AutoBackupSettings.LastBackup = 45999.75;
        auto d = dialog();
        d->Prepare(0);
        EXPECT_EQ(d->windowTitle(), "Einstellungen für die automatiche Datensicherung:");
        EXPECT_TRUE(d->ZeitpunktItems[3]->isChecked());
        EXPECT_EQ(d->NbOptionen->currentIndex(), 1);
        EXPECT_EQ(d->NbOptionen->property("HelpContext").toInt(), 549);
        EXPECT_FALSE(d->NUDIntervall->isEnabled());
        EXPECT_EQ(d->TxtNeueAufnahmen->text(), "7");
        EXPECT_EQ(d->TxtLetzteSicherung->text(), "08.12.2025 18:00");
        render(*d, "autobackup");
        d->ZeitpunktItems[0]->click();
        EXPECT_FALSE(d->NUDGenerationen->isEnabled());
    }
    TFrmDBKopieren progress;
    progress.HideDelayMs = 0;
    progress.ShowBackup(temp.file("Filme.tx2bk"));
    progress.LbQuelle->setText("DB/Katalog.DB");
    progress.ProgressBar1->setValue(40);
    EXPECT_EQ(progress.windowTitle(), "Sichern der Daten ...");
    render(progress, "progress");
    progress.HideWindow();
}

TEST_F(BackupTest, KnownBackupsNewestFirstAndSameDayInReverseOrder)
{
    const QString a = temp.file("a.tx2bk"), b = temp.file("b.tx2bk"), c = temp.file("c.tx2bk");
    for (const QString &f : { a, b, c })
        QFile(f).open(QIODevice::WriteOnly);
    ProgramIni->WriteString("Backups-Filme", a, "045990,25000000");
    ProgramIni->WriteString("Backups-Filme", b, "145990,40000000"); // the same day
    ProgramIni->WriteString("Backups-Filme", c, "046000,00000000");
    ProgramIni->WriteString("Backups-Filme", temp.file("weg.tx2bk"), "046001,00000000");
    auto d = dialog();
    d->Prepare(2);
    ASSERT_EQ(d->LVDateien->topLevelItemCount(), 3);
    QStringList rows;
    for (int i = 0; i < 3; ++i) {
        const QTreeWidgetItem *item = d->LVDateien->topLevelItem(i);
        rows << item->text(0) + " " + item->text(1) + " " + item->text(2);
    }
    EXPECT_EQ(rows, QStringList({ "09.12.2025 manuell c", "29.11.2025 autom. b", "29.11.2025 manuell a" }));
    EXPECT_FALSE(d->BtnRestoreStart->isEnabled());
    d->LVDateien->setCurrentItem(d->LVDateien->topLevelItem(0));
    EXPECT_TRUE(d->BtnRestoreStart->isEnabled());
    d->RB_Teilweise->setChecked(true);
    d->CBDatenbank->setChecked(false);
    EXPECT_FALSE(d->BtnRestoreStart->isEnabled());
    d->CBOptsDatabase->setChecked(true);
    EXPECT_TRUE(d->BtnRestoreStart->isEnabled());
}

TEST_F(BackupTest, TheBackupPageAsksBeforeReplacingAndBeforeClosingWithAPendingTarget)
{
    const QString target = temp.file("Filme.tx2bk");
    QFile(target).open(QIODevice::WriteOnly);
    SetBackupFileQuestion([&](QWidget *, const TBackupFileQuestion &q) {
        EXPECT_EQ(q.name, "DlgZieldatei");
        EXPECT_EQ(q.title, "Datei für die Datensicherung angeben ...");
        EXPECT_EQ(q.acceptCaption, "&Festlegen");
        return temp.file("Filme");
    });
    auto d = dialog();
    d->Prepare(1);
    d->ChooseTarget();
    EXPECT_EQ(d->TxtZiel->text(), target);
    EXPECT_TRUE(d->BtnBackupStart->isEnabled());
    DialogAnswers answers;
    answers.Answer(mrNo); // DlgNoBackup: close without the backup
    d->reject(); // as Escape or the window's close button
    EXPECT_TRUE(
        answers.Last().text.startsWith("Sie haben eine Zieldatei für die Datensicherung ausgewählt\n"));
    EXPECT_EQ(answers.Last().name, "DlgNoBackup");
    EXPECT_EQ(d->result(), QDialog::Rejected);

    auto e = dialog();
    e->Prepare(1);
    e->ChooseTarget();
    answers.Answer(mrYes).Answer(mrYes).Answer(mrOk); // run it; replace the file; success
    e->CloseRequested();
    ASSERT_EQ(answers.Asked().size(), 4);
    EXPECT_EQ(answers.Asked()[2].name, "DlgErsetzen");
    EXPECT_TRUE(answers.Asked()[2].text.contains("\n\"" + target + "\"\nausgewählt."));
    EXPECT_EQ(answers.Asked()[2].defaultButton, 2);
    EXPECT_EQ(answers.Last().text, "Die Sicherung der Datenbank \nwurde erfolgreich beendet!");
    EXPECT_EQ(e->result(), QDialog::Accepted);
    TYsflCompress archive;
    archive.SetCompressedFile(target);
    EXPECT_EQ(archive.FileCount(), 4);
}

TEST_F(BackupTest, TheSettingsPageSavesAndAsksForAFolder)
{
    AutoBackupSettings.Folder.clear();
    auto d = dialog();
    d->Prepare(0);
    d->ZeitpunktItems[2]->click();
    EXPECT_TRUE(d->NUDIntervall->isEnabled());
    DialogAnswers answers;
    answers.Answer(mrOk);
    d->SaveAutoSettingsAndClose();
    EXPECT_EQ(answers.Last().name, "DlgAutoPath");
    EXPECT_EQ(answers.Last().text, "Es muss noch ein Ziel-Verzeichnis angegeben werden!");
    EXPECT_NE(d->result(), QDialog::Accepted);
    d->Verzeichnis->SetDirectory(temp.path() + "/");
    QApplication::processEvents();
    if (d->Verzeichnis->Directory().isEmpty())
        GTEST_SKIP() << "the folder tree cannot reach the temporary folder here";
    d->NUDGenerationen->setValue(5);
    d->SaveAutoSettingsAndClose();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(DatabaseIni->ReadInteger("Auto-Sicherung", "Aktiviert", 0), 2);
    EXPECT_EQ(DatabaseIni->ReadInteger("Auto-Sicherung", "Generationen", 0), 5);
    TMyMemIniFile onDisk(settingsFile());
    EXPECT_EQ(onDisk.ReadInteger("Auto-Sicherung", "Generationen", 0), 5);
    EXPECT_FALSE(onDisk.ValueExists("Auto-Sicherung", "Datum"));
}

// "Neues Verzeichnis anlegen ..." makes a name typed alone inside the
// folder the tree shows (never in the program's working folder), and the
// reloaded tree selects and focuses it; a folder that cannot be made is
// said with its cause and leaves the tree as it was.
TEST_F(BackupTest, ANewBackupFolderIsMadeInTheShownFolderAndSelected)
{
    auto d = dialog();
    d->Prepare(0);
    d->ZeitpunktItems[1]->click();
    const QString shown = temp.file("Sicherungen");
    QDir().mkpath(shown);
    d->Verzeichnis->SetDirectory(shown + "/");
    QApplication::processEvents();
    if (d->Verzeichnis->Directory().isEmpty())
        GTEST_SKIP() << "the folder tree cannot reach the temporary folder here";
    const QString working = QDir::currentPath();
    QDir::setCurrent(temp.path());
    const auto restoreWorking = qScopeGuard([&] { QDir::setCurrent(working); });
    {
        DialogAnswers answers;
        answers.AnswerInput("Neu");
        QTest::mouseClick(d->BtnCreate, Qt::LeftButton);
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().title, "Neues Verzeichnis");
        EXPECT_EQ(answers.Last().inputText, shown + "/");
    }
    EXPECT_TRUE(QFileInfo(shown + "/Neu").isDir());
    EXPECT_FALSE(QFileInfo::exists(temp.file("Neu"))) << "made in the working folder";
    EXPECT_EQ(d->Verzeichnis->Directory(), shown + "/Neu/");
    EXPECT_EQ(d->focusWidget(), d->Verzeichnis);
    EXPECT_EQ(d->TxtDBPath->text(), d->Verzeichnis->Directory());

    const QString locked = temp.file("Gesperrt");
    QDir().mkpath(locked);
    testsupport::ReadOnlyFolder readOnly(locked);
    DialogAnswers answers;
    answers.AnswerInput(locked + "/Neu").Answer(mrOk);
    QTest::mouseClick(d->BtnCreate, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(locked + "/Neu"));
    EXPECT_EQ(answers.Last().name, "MsgNewDirFailed");
    EXPECT_EQ(answers.Last().text,
        "Das Verzeichnis\n\"" + locked
            + "/Neu\"\nkann nicht angelegt werden: es fehlen die notwendigen "
              "Zugriffsrechte.");
    EXPECT_EQ(d->Verzeichnis->Directory(), shown + "/Neu/");
}

TEST_F(BackupTest, InstallPutsTheCommandsAndTheCheckInPlace)
{
    InstallExchangeBackup();
    for (const char *name : { "AcDBBackup", "AcDBRestore", "AcDBAutoBackup" })
        EXPECT_TRUE(CommandInstalled(QString::fromLatin1(name))) << name;
    AutoBackupSettings.Moment = 1;
    AutoBackupSettings.LastBackup = 0;
    DialogAnswers answers;
    answers.Answer(2);
    CheckAutomaticBackup(nullptr, { 1, 3 });
    EXPECT_EQ(answers.Last().name, "DlgAutoSave");
    // The restore command runs the dialog on its restore page.
    TDlgBackup::SetDialogObserver([](TDlgBackup &d) {
        EXPECT_EQ(d.PageControl->currentWidget(), d.TSRestore);
        QTimer::singleShot(0, &d, [&d] { d.reject(); });
    });
    Command("AcDBRestore")();
}

// A backup file chosen with "Andere Sicherungs-Datei auswählen" stands in
// the list with its kind, as the known ones do: a file the list of known
// backups does not hold was made by hand.
TEST_F(BackupTest, AChosenBackupFileShowsItsKind)
{
    const QString byHand = temp.file("Hand.tx2bk");
    const QString automatic = temp.file("Auto.tx2bk");
    for (const QString &f : { byHand, automatic })
        QFile(f).open(QIODevice::WriteOnly);
    ProgramIni->WriteString("Backups-Filme", automatic, "145990,25000000");
    auto d = dialog();
    d->Prepare(2);
    d->show();
    QApplication::processEvents();
    const struct
    {
        QString file;
        const char *kind;
    } cases[] = { { byHand, "manuell" }, { automatic, "autom." } };
    for (const auto &c : cases) {
        SetBackupFileQuestion([&c](QWidget *, const TBackupFileQuestion &) { return c.file; });
        QTest::mouseClick(d->BtnQuelle, Qt::LeftButton);
        const QTreeWidgetItem *chosen = d->LVDateien->currentItem();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->text(2) + ".tx2bk", QFileInfo(c.file).fileName());
        EXPECT_EQ(chosen->text(1), c.kind) << c.file.toStdString();
    }
    SetBackupFileQuestion({});
}

// The restore question warns in red: the changes since the backup are
// lost. The file chosen with "Durchsuchen" and the restore started with
// its button, as the user does.
TEST_F(BackupTest, TheRestoreQuestionIsRed)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    auto d = dialog();
    d->Prepare(2);
    d->show();
    QApplication::processEvents();
    SetBackupFileQuestion([target](QWidget *, const TBackupFileQuestion &) { return target; });
    QTest::mouseClick(d->BtnQuelle, Qt::LeftButton);
    ASSERT_TRUE(d->BtnRestoreStart->isEnabled());
    DialogAnswers answers;
    answers.Answer(mrNo);
    QTest::mouseClick(d->BtnRestoreStart, Qt::LeftButton);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "DlgRestore");
    EXPECT_EQ(answers.Last().textColor, QColor(255, 0, 0));
    // The other questions keep the window's text colour.
    EXPECT_FALSE(d->MsgErfolg->FontColor.isValid());
}

namespace {

// The number of recordings in a catalogue, read beside the engine.
int recordingCount(const QString &catalogue)
{
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(catalogue).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM \"TVX2-Aufnahmen\"", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return count;
}

} // namespace

// The restore page as the user works it: a restore stopped during the
// extraction of the catalogue ("Abbrechen", Escape on the progress window
// or its close button) says that nothing was changed, leaves the live
// catalogue and no staging folder, and keeps the dialog open; the next
// "Einlesen der gesicherten Daten" in the same dialog restores.
TEST_F(BackupTest, ACancelledRestoreSaysSoAndTheSameDialogRestoresNext)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    const int recordings = recordingCount(catalogue());
    ASSERT_GT(recordings, 0);
    const std::pair<const char *, std::function<void(TFrmDBKopieren &)>> cancels[] = {
        { "Abbrechen", [](TFrmDBKopieren &w) { w.BtnAbbruch->click(); } },
        { "Escape", [](TFrmDBKopieren &w) { QTest::keyClick(&w, Qt::Key_Escape); } },
        { "close button", [](TFrmDBKopieren &w) { w.close(); } },
    };
    for (const auto &[how, cancel] : cancels) {
        SCOPED_TRACE(how);
        modify("DELETE FROM \"TVX2-Aufnahmen\"");
        CloseDatabaseFiles();
        const QByteArray live = fileHash(catalogue());
        openDatabase();
        SetBackupFileQuestion([target](QWidget *, const TBackupFileQuestion &) { return target; });
        DialogAnswers answers;
        agreeToEverything(answers);
        bool armed = true;
        bool cancelled = false;
        QTimer watcher;
        watcher.setInterval(0);
        TDlgBackup::SetDialogObserver([&](TDlgBackup &d) {
            d.FrmDBKopieren->HideDelayMs = 0;
            QObject::connect(&watcher, &QTimer::timeout, &d, [&] {
                if (armed && d.FrmDBKopieren->isVisible()
                    && d.FrmDBKopieren->LbZiel->text() == "DB/Katalog.DB") {
                    armed = false;
                    cancel(*d.FrmDBKopieren);
                    cancelled = true;
                }
            });
            watcher.start();
            QTimer::singleShot(0, &d, [&] {
                auto closeAtLast = qScopeGuard([&d] {
                    if (d.isVisible())
                        d.done(QDialog::Rejected);
                });
                QTest::mouseClick(d.BtnQuelle, Qt::LeftButton);
                ASSERT_TRUE(d.BtnRestoreStart->isEnabled());
                QTest::mouseClick(d.BtnRestoreStart, Qt::LeftButton);
                EXPECT_TRUE(cancelled);
                EXPECT_TRUE(d.isVisible());
                EXPECT_FALSE(d.FrmDBKopieren->isVisible());
                ASSERT_FALSE(answers.Asked().isEmpty());
                EXPECT_EQ(answers.Last().name, "MsgRestoreAbbruch");
                EXPECT_EQ(answers.Last().text,
                    "Die Wiederherstellung wurde abgebrochen.\n\nDie vorhandenen Daten wurden nicht "
                    "verändert.");
                EXPECT_TRUE(
                    QDir(folder).entryList({ ".tvx2-restore-*" }, QDir::Dirs | QDir::Hidden).isEmpty());
                answers.ClearAsked();
                // The next attempt from the dialog's own loop, as the user
                // clicks again.
                QTimer::singleShot(0, &d, [&d] {
                    QTest::mouseClick(d.BtnRestoreStart, Qt::LeftButton);
                    if (d.isVisible())
                        d.done(QDialog::Rejected);
                });
                closeAtLast.dismiss();
            });
        });
        const bool restored = TDlgBackup::Execute(2, 1);
        TDlgBackup::SetDialogObserver({});
        EXPECT_TRUE(restored);
        QStringList names;
        for (const AskedDialog &asked : answers.Asked())
            names << asked.name;
        EXPECT_EQ(names.value(0), "DlgRestore");
        EXPECT_TRUE(names.contains("MsgErfolg")) << names.join(", ").toStdString();
        EXPECT_FALSE(names.contains("MsgProgIdentError")) << names.join(", ").toStdString();
        CloseDatabaseFiles();
        EXPECT_NE(fileHash(catalogue()).toStdString(), live.toStdString());
        EXPECT_EQ(recordingCount(catalogue()), recordings);
        openDatabase();
    }
}

// A refusal of the manifest check leaves the dialog open for another
// choice, and the other file chosen in it is restored.
TEST_F(BackupTest, ARefusedBackupFileLeavesTheDialogOpenForAnother)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    const int recordings = recordingCount(catalogue());
    modify("DELETE FROM \"TVX2-Aufnahmen\"");
    DialogAnswers answers;
    agreeToEverything(answers);
    QString chosen = backupData("other-program.tx2bk");
    SetBackupFileQuestion([&chosen](QWidget *, const TBackupFileQuestion &) { return chosen; });
    TDlgBackup::SetDialogObserver([&](TDlgBackup &d) {
        d.FrmDBKopieren->HideDelayMs = 0;
        QTimer::singleShot(0, &d, [&] {
            auto closeAtLast = qScopeGuard([&d] {
                if (d.isVisible())
                    d.done(QDialog::Rejected);
            });
            QTest::mouseClick(d.BtnQuelle, Qt::LeftButton);
            QTest::mouseClick(d.BtnRestoreStart, Qt::LeftButton);
            ASSERT_FALSE(answers.Asked().isEmpty());
            EXPECT_EQ(answers.Last().name, "MsgProgIdentError");
            EXPECT_TRUE(d.isVisible());
            chosen = target;
            // The other choice from the dialog's own loop, as the user makes it.
            QTimer::singleShot(0, &d, [&d] {
                QTest::mouseClick(d.BtnQuelle, Qt::LeftButton);
                QTest::mouseClick(d.BtnRestoreStart, Qt::LeftButton);
                if (d.isVisible())
                    d.done(QDialog::Rejected);
            });
            closeAtLast.dismiss();
        });
    });
    const bool restored = TDlgBackup::Execute(2, 1);
    TDlgBackup::SetDialogObserver({});
    EXPECT_TRUE(restored);
    EXPECT_EQ(answers.Last().name, "MsgErfolg");
    CloseDatabaseFiles();
    EXPECT_EQ(recordingCount(catalogue()), recordings);
    openDatabase();
}

// Closing the dialog while its backup runs (its close button, Escape,
// "Abbruch") leaves the dialog and the backup alone: no question starts a
// second backup, and the backup finishes into its target.
TEST_F(BackupTest, ClosingTheDialogDuringItsBackupLeavesItRunning)
{
    CloseDatabaseFiles();
    folder = temp.file("Gross") + "/";
    MakeSampleCatalogue(folder, "Gross", 150, 20);
    SetCurrentDatabase(folder, "Gross");
    OpenDatabaseIni(folder, "Gross");
    ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    const QString target = temp.file("Gross.tx2bk");
    SetBackupFileQuestion([target](QWidget *, const TBackupFileQuestion &) { return target; });
    DialogAnswers answers;
    agreeToEverything(answers);
    const std::pair<const char *, std::function<void(TDlgBackup &)>> closes[] = {
        { "close button", [](TDlgBackup &d) { d.close(); } },
        { "Escape", [](TDlgBackup &d) { QTest::keyClick(&d, Qt::Key_Escape); } },
        { "Abbruch", [](TDlgBackup &d) { d.BtnBackupClose->click(); } },
    };
    for (const auto &[how, close] : closes) {
        SCOPED_TRACE(how);
        QFile::remove(target);
        answers.ClearAsked();
        bool closedDuring = false;
        bool visibleAfter = false;
        bool progressOnTop = false;
        QTimer watcher;
        watcher.setInterval(0);
        TDlgBackup::SetDialogObserver([&](TDlgBackup &d) {
            d.FrmDBKopieren->HideDelayMs = 0;
            QObject::connect(&watcher, &QTimer::timeout, &d, [&] {
                if (!closedDuring && d.FrmDBKopieren->isVisible()
                    && d.FrmDBKopieren->LbQuelle->text() == "DB/Katalog.DB") {
                    closedDuring = true;
                    // The progress window is modal to the dialog: the
                    // dialog never comes over it and hides "Abbrechen".
                    progressOnTop = QApplication::activeModalWidget() == d.FrmDBKopieren;
                    close(d);
                    visibleAfter = d.isVisible();
                }
            });
            watcher.start();
            // The target dialog opens by itself; then the backup is started.
            QTimer::singleShot(0, &d, [&d] {
                auto closeAtLast = qScopeGuard([&d] {
                    if (d.isVisible())
                        d.done(QDialog::Rejected);
                });
                QTest::mouseClick(d.BtnBackupStart, Qt::LeftButton);
            });
        });
        const bool done = TDlgBackup::Execute(1, 1);
        TDlgBackup::SetDialogObserver({});
        EXPECT_TRUE(closedDuring);
        EXPECT_TRUE(visibleAfter);
        EXPECT_TRUE(progressOnTop);
        EXPECT_TRUE(done);
        QStringList names;
        for (const AskedDialog &asked : answers.Asked())
            names << asked.name;
        EXPECT_EQ(names, QStringList({ "MsgErfolg" }));
        EXPECT_TRUE(QFile::exists(target));
        EXPECT_FALSE(QFile::exists(temp.file("Gross.~tx")));
    }
}

// A backup stopped from its progress window ("Abbrechen", Escape, the
// close button) says so and what it left: no archive of that name was
// made, an earlier one stays as it was, and the dialog stays open for
// another try; a disk request cancelled on a removable drive says that the
// disks written hold no whole backup.
TEST_F(BackupTest, ACancelledBackupSaysSoAndKeepsTheEarlierArchive)
{
    CloseDatabaseFiles();
    folder = temp.file("Gross") + "/";
    MakeSampleCatalogue(folder, "Gross", 150, 20);
    SetCurrentDatabase(folder, "Gross");
    OpenDatabaseIni(folder, "Gross");
    ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    const QString target = temp.file("Gross.tx2bk");
    const QString kept = "Es wurde keine Sicherungs-Datei angelegt; eine vorhandene Datei dieses Namens "
                         "blieb unverändert.";
    const std::pair<const char *, std::function<void(TFrmDBKopieren &)>> cancels[] = {
        { "Abbrechen", [](TFrmDBKopieren &w) { QTest::keyClick(w.BtnAbbruch, Qt::Key_Space); } },
        { "Escape", [](TFrmDBKopieren &w) { QTest::keyClick(&w, Qt::Key_Escape); } },
        { "close button", [](TFrmDBKopieren &w) { w.close(); } },
    };
    for (const auto &[how, cancel] : cancels) {
        SCOPED_TRACE(how);
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("alte Sicherung");
        }
        SetBackupFileQuestion([target](QWidget *, const TBackupFileQuestion &) { return target; });
        DialogAnswers answers;
        agreeToEverything(answers);
        bool cancelled = false;
        bool openAfter = false;
        QStringList asked;
        QTimer watcher;
        watcher.setInterval(0);
        TDlgBackup::SetDialogObserver([&](TDlgBackup &d) {
            d.FrmDBKopieren->HideDelayMs = 0;
            QObject::connect(&watcher, &QTimer::timeout, &d, [&] {
                if (!cancelled && d.FrmDBKopieren->isVisible()
                    && d.FrmDBKopieren->LbQuelle->text() == "DB/Katalog.DB") {
                    cancelled = true;
                    cancel(*d.FrmDBKopieren);
                }
            });
            watcher.start();
            QTimer::singleShot(0, &d, [&] {
                auto closeAtLast = qScopeGuard([&d] {
                    if (d.isVisible())
                        d.done(QDialog::Rejected);
                });
                d.BtnBackupStart->setFocus();
                QTest::keyClick(d.BtnBackupStart, Qt::Key_Return);
                openAfter = d.isVisible() && !d.FrmDBKopieren->isVisible();
                for (const AskedDialog &a : answers.Asked())
                    asked << a.name;
            });
        });
        const bool done = TDlgBackup::Execute(1, 1);
        TDlgBackup::SetDialogObserver({});
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(openAfter);
        EXPECT_FALSE(done);
        EXPECT_EQ(asked, QStringList({ "DlgErsetzen", "MsgSicherungAbbruch" }));
        ASSERT_FALSE(answers.Asked().isEmpty());
        EXPECT_EQ(answers.Asked().value(1).title, "Information");
        EXPECT_EQ(answers.Asked().value(1).text, "Die Datensicherung wurde abgebrochen.\n\n" + kept);
        EXPECT_EQ(
            fileHash(target), QCryptographicHash::hash("alte Sicherung", QCryptographicHash::Sha256).toHex());
        EXPECT_FALSE(QFile::exists(temp.file("Gross.~tx")));
        EXPECT_FALSE(ProgramIni->ValueExists("Backups-Gross", target));
    }

    // A disk request cancelled on a removable drive.
    SetRemovableCheck([](const QString &) { return true; });
    QDir().mkpath(temp.file("d"));
    const QString disk = temp.file("d/Gross.tx2bk");
    DialogAnswers answers;
    answers.Answer(mrOk).Answer(mrCancel).Answer(mrOk);
    auto d = dialog();
    d->FrmDBKopieren->HideDelayMs = 0;
    d->VolumeSize = 60000;
    EXPECT_FALSE(d->WriteBackup(disk, disk, colDefault, 0, false));
    ASSERT_EQ(answers.Asked().size(), 3);
    EXPECT_EQ(answers.Last().name, "MsgSicherungAbbruch");
    EXPECT_EQ(answers.Last().text,
        "Die Datensicherung wurde abgebrochen.\n\nAuf den bereits beschriebenen Datenträgern steht keine "
        "vollständige Sicherung.");
    EXPECT_FALSE(QFile::exists(TempFolder + "~bkup.~tx"));
}

// Without known backups the restore page's list is empty, and Qt frames no
// row in it: reached by Tab, the list still shows that it has the focus.
TEST_F(BackupTest, TheEmptyListOfKnownBackupsShowsItsFocus)
{
    auto d = dialog();
    d->Prepare(2);
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    ASSERT_EQ(d->LVDateien->topLevelItemCount(), 0);
    d->BtnHilfe_W->setFocus(Qt::TabFocusReason);
    const focusshown::Look look = focusshown::tabThrough(d->LVDateien);
    ASSERT_TRUE(look.reached);
    EXPECT_NE(look.focused, look.before);
    EXPECT_EQ(look.after, look.before);
}

// The style marks the default button as it marks the focused one, so Tab
// from the radio buttons onto "Einlesen der gesicherten Daten" changed
// nothing on screen: it shows its focus, and the mark goes with it. (On
// the backup page only buttons take the focus, and the focused one is
// the default.)
TEST_F(BackupTest, TheRestoreButtonShowsItsFocus)
{
    // The program's style, which shows the focus on a default button too.
    InstallFocusFrameStyle();
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    auto d = dialog();
    d->Prepare(2);
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    ASSERT_GT(d->LVDateien->topLevelItemCount(), 0);
    d->LVDateien->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d->LVDateien, Qt::Key_Space);
    ASSERT_TRUE(d->BtnRestoreStart->isEnabled());
    d->RB_Komplett->setFocus(Qt::TabFocusReason);
    const focusshown::Look look = focusshown::tabThrough(d->BtnRestoreStart);
    ASSERT_TRUE(look.reached);
    EXPECT_NE(look.focused, look.before);
    // Tab on makes "Abbruch" the default; back on the radio button the
    // start button looks as before.
    d->RB_Komplett->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(focusshown::shot(d->BtnRestoreStart), look.before);
}

// "Abbrechen" pressed as the last part is staged reaches the restore only
// while the catalogue is checked, which takes no input: it still stops
// the restore, nothing changed, and the dialog stays open.
TEST_F(BackupTest, AStopAskedWhileTheCatalogueIsCheckedChangesNothing)
{
    const QString target = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(target));
    modify("DELETE FROM \"TVX2-Aufnahmen\"");
    CloseDatabaseFiles();
    const QByteArray live = fileHash(catalogue());
    openDatabase();
    SetBackupFileQuestion([target](QWidget *, const TBackupFileQuestion &) { return target; });
    DialogAnswers answers;
    agreeToEverything(answers);
    bool pressed = false;
    QStringList asked;
    QTimer watcher;
    watcher.setInterval(0);
    TDlgBackup::SetDialogObserver([&](TDlgBackup &d) {
        d.FrmDBKopieren->HideDelayMs = 0;
        QObject::connect(&watcher, &QTimer::timeout, &d, [&] {
            // The key arrives with the next events the restore lets run.
            if (!pressed && d.FrmDBKopieren->isVisible()
                && d.FrmDBKopieren->LbZiel->text() == "Filme.tx2db") {
                pressed = true;
                QCoreApplication::postEvent(d.FrmDBKopieren->BtnAbbruch,
                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
                QCoreApplication::postEvent(d.FrmDBKopieren->BtnAbbruch,
                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
            }
        });
        watcher.start();
        QTimer::singleShot(0, &d, [&] {
            auto closeAtLast = qScopeGuard([&d] {
                if (d.isVisible())
                    d.done(QDialog::Rejected);
            });
            QTest::mouseClick(d.BtnQuelle, Qt::LeftButton);
            QTest::mouseClick(d.BtnRestoreStart, Qt::LeftButton);
            for (const AskedDialog &a : answers.Asked())
                asked << a.name;
            EXPECT_TRUE(d.isVisible());
        });
    });
    const bool restored = TDlgBackup::Execute(2, 1);
    TDlgBackup::SetDialogObserver({});
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(restored);
    EXPECT_EQ(asked, QStringList({ "DlgRestore", "MsgRestoreAbbruch" }));
    CloseDatabaseFiles();
    EXPECT_EQ(fileHash(catalogue()), live);
    openDatabase();
    EXPECT_TRUE(QDir(folder).entryList({ ".tvx2-restore-*" }, QDir::Dirs | QDir::Hidden).isEmpty());
}

// While a restore moves its parts in, "Abbrechen" can stop nothing and is
// disabled; the next backup and the next restore of the same dialog are
// stopped by it again.
TEST_F(BackupTest, AbbrechenStopsNothingWhileThePartsAreMovedInAndTheNextWorkOfTheDialogAgain)
{
    const QString archive = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(archive));
    const std::pair<const char *, std::function<bool(TDlgBackup &)>> nexts[] = {
        { "MsgSicherungAbbruch",
            [this](TDlgBackup &d) {
                return d.WriteBackup(temp.file("Neu.tx2bk"), "Neu", colDefault, 0, false);
            } },
        { "MsgRestoreAbbruch",
            [](TDlgBackup &d) {
                d.StartRestore();
                return !d.Refused;
            } },
    };
    for (const auto &[stopped, next] : nexts) {
        SCOPED_TRACE(stopped);
        DialogAnswers answers;
        agreeToEverything(answers);
        auto d = dialog();
        std::optional<bool> enabledWhileMovingIn;
        SetRestoreDatabaseHandlers(
            [&] {
                enabledWhileMovingIn = d->FrmDBKopieren->BtnAbbruch->isEnabled();
                CloseDatabaseFiles();
            },
            {});
        d->Prepare(2);
        SetBackupFileQuestion([archive](QWidget *, const TBackupFileQuestion &) { return archive; });
        d->ChooseSource();
        d->StartRestore();
        SetRestoreDatabaseHandlers({}, {});
        EXPECT_FALSE(d->Refused);
        ASSERT_TRUE(enabledWhileMovingIn.has_value());
        EXPECT_FALSE(*enabledWhileMovingIn);

        bool pressed = false;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!pressed && d->FrmDBKopieren->isVisible()) {
                pressed = true;
                QTest::mouseClick(d->FrmDBKopieren->BtnAbbruch, Qt::LeftButton);
            }
        });
        watcher.start();
        answers.ClearAsked();
        EXPECT_FALSE(next(*d));
        watcher.stop();
        EXPECT_TRUE(pressed);
        ASSERT_FALSE(answers.Asked().isEmpty());
        EXPECT_EQ(answers.Last().name, stopped);
        if (DatabaseOpenFailed() || !DatabaseIni)
            openDatabase();
    }
}
