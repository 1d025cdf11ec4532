#include "BackupFixture.h"
#include "ImageButtonKinds.h"

#include <QThread>

#include <cstdio>

// The restore in a child process: the database of args[0] ("<folder>|<name>")
// restored from args[1]. It reports "extracting" once the catalogue is
// being extracted and then goes slowly, so that the parent can kill it
// there; left alone it ends with "done".
TVX_CHILD_ROUTINE(restoreSlowly)
{
    const QString folder = args.value(0);
    const QString archivePath = args.value(1);
    InitBasics(QStringList());
    InitSettings();
    SetCurrentDatabase(folder, "Filme");
    OpenDatabaseIni(folder, "Filme");
    if (OpenDatabaseFiles(CurrentDBTablesFolder) != OpenResultOK)
        return 2;
    DialogAnswers answers;
    answers.SetAnswerer(
        [](const AskedDialog &a) { return DialogAnswer::Result(a.name == "DlgRestore" ? mrYes : mrOk); });
    SetBackupFileQuestion([archivePath](QWidget *, const TBackupFileQuestion &) { return archivePath; });
    TDlgBackup dialog;
    dialog.FrmDBKopieren->HideDelayMs = 0;
    dialog.Prepare(2);
    dialog.ChooseSource();
    QTimer watcher;
    watcher.setInterval(0);
    bool told = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (dialog.FrmDBKopieren->LbZiel->text() == "DB/Katalog.DB") {
            if (!told) {
                std::fputs("extracting\n", stdout);
                std::fflush(stdout);
                told = true;
            }
            QThread::msleep(5);
        }
    });
    watcher.start();
    dialog.StartRestore();
    std::fputs("done\n", stdout);
    std::fflush(stdout);
    CloseDatabaseFiles();
    return 0;
}

TEST_F(BackupTest, AKillDuringTheRestoreLeavesTheLiveDatabaseIntactAndOpenable)
{
    CloseDatabaseFiles();
    folder = temp.file("Filme2") + "/";
    MakeSampleCatalogue(folder, "Filme", 120, 20);
    openDatabase();
    const QString archive = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(archive));
    modify("DELETE FROM \"TVX2-Aufnahmen\" WHERE rowid % 2 = 0");
    CloseDatabaseFiles();
    const QByteArray live = fileHash(catalogue());
    const QByteArray rows = catalogueRows(catalogue());

    const testsupport::RunningChild child = testsupport::startChild("restoreSlowly", { folder, archive });
    ASSERT_EQ(testsupport::readChildLine(child), "extracting");
    testsupport::killChild(child);

    EXPECT_EQ(fileHash(catalogue()), live);
    EXPECT_EQ(catalogueRows(catalogue()), rows);
    openDatabase();
    EXPECT_FALSE(DatabaseOpenFailed());
    // The killed restore's staging folder goes with the next restore.
    EXPECT_EQ(QDir(folder).entryList({ ".tvx2-restore-*" }, QDir::Dirs | QDir::Hidden).size(), 1);
    TYsflCompress reader;
    reader.SetCompressedFile(archive);
    {
        TRestoreStage next(reader, folder);
    }
    EXPECT_TRUE(QDir(folder).entryList({ ".tvx2-restore-*" }, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(BackupTest, ARestoreInAChildLeftAloneFinishes)
{
    // The same child, not killed, restores the whole database: so the kill
    // above really came in the middle of a restore that would have changed it.
    const QString archive = temp.file("Filme.tx2bk");
    ASSERT_TRUE(backupTo(archive));
    const QByteArray rows = catalogueRows(catalogue());
    modify("DELETE FROM \"TVX2-Aufnahmen\"");
    CloseDatabaseFiles();
    const testsupport::ChildResult result = testsupport::runChild("restoreSlowly", { folder, archive });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.output.contains("done"));
    EXPECT_EQ(catalogueRows(catalogue()), rows);
    openDatabase();
}
