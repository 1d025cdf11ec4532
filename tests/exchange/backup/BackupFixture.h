/*
 * Gives the backup tests a live sample database and the means to change, save, restore and compare
 * it. SetUp builds the catalogue in a temporary folder, opens it and installs replaceable hooks
 * for the clock and the drive check; TearDown closes the database and takes the hooks out again.
 * Rows are read through SQLite directly, so the comparison does not depend on the engine under
 * test. A test steers restoreFrom through configure and finds the outcome in refused and accepted.
 */
#pragma once

#include "AutoBackupSettings.h"
#include "BackupSeams.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "ImageButtonKinds.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "TDlgBackup.h"
#include "TFrmDBKopieren.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

inline QString backupData(const QString &name)
{
    // The macro has to be a string literal, because it is joined with the slash at compile time.
    return QStringLiteral(TVX_BACKUP_DATA "/") + name;
}

inline QByteArray fileHash(const QString &path)
{
    QFile f(path);
    // The marker differs from any hash, so comparing before and after also notices a file that
    // vanished or appeared.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// Every row of every table of a catalogue file, blobs included, read
// through SQLite beside the engine.
inline QByteArray catalogueRows(const QString &catalogue)
{
    sqlite3 *db = nullptr;
    QByteArray out;
    if (sqlite3_open_v2(QFile::encodeName(catalogue).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        // SQLite may hand out a handle even when opening fails, so it is closed here too.
        sqlite3_close(db);
        return "<unreadable>";
    }
    QStringList tables;
    sqlite3_stmt *st = nullptr;
    // The fixed order of tables, and of rows by rowid below, makes two results comparable byte for
    // byte.
    sqlite3_prepare_v2(
        db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString &t : tables) {
        out += t.toUtf8() + ":";
        // Names such as TVX2-Medien contain a hyphen and are valid in SQL only in quotes.
        const QByteArray sql = "SELECT * FROM \"" + t.toUtf8() + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // The blob is fetched before its length, because the fetch may convert the value
                // and so change the byte count. NULL gives no bytes and leaves just the separator.
                const void *blob = sqlite3_column_blob(st, c);
                out += QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(st, c)) + "|";
            }
            out += "\n";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Must return void, since ASSERT_EQ leaves the function with a plain return.
inline void sqlExec(const QString &catalogue, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(catalogue).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A sample database "Filme", open, with settings in the test's private home.
class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBasics(QStringList());
        InitSettings();
        KnownDatabases.clear();
        ProgramIni->EraseSection(QStringLiteral("Datenbanken"));
        // The trailing slash is required: paths are formed by appending, as in folder +
        // "DB/Katalog.DB".
        folder = temp.file("Filme") + "/";
        MakeSampleCatalogue(folder, "Filme", 6, 4);
        RememberDatabase("Filme", folder);
        openDatabase();
        SetRemovableCheck([](const QString &) { return false; });
        // Reads the member at each call, so a test moves the time just by assigning now.
        SetBackupClock([this] { return now; });
        TDlgBackup::Postponed = false;
    }
    void TearDown() override
    {
        CloseDatabaseFiles();
        // The name is fetched before DoneSettings, while ProgramIni can still be asked for it.
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
        KnownDatabases.clear();
        SetCurrentDatabase(QString(), QString());
        SetRemovableCheck({});
        // The installed clock captured this fixture and must not outlive it.
        SetBackupClock({});
        SetBackupFileQuestion({});
        SetRestoreDatabaseHandlers({}, {});
        TDlgBackup::SetDialogObserver({});
        ClearShellCommands();
    }
    // A failed assertion ends only this helper; the calling test runs on.
    void openDatabase()
    {
        SetCurrentDatabase(folder, "Filme");
        OpenDatabaseIni(folder, "Filme");
        ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    }
    QString catalogue() const { return folder + "DB/Katalog.DB"; }
    // A change straight in the catalogue file, with the database closed
    // meanwhile (it is held exclusively while open).
    void modify(const char *sql)
    {
        CloseDatabaseFiles();
        sqlExec(catalogue(), sql);
        openDatabase();
    }
    QString settingsFile() const { return folder + "Filme.tx2db"; }
    // A dialog whose progress window does not linger.
    std::unique_ptr<TDlgBackup> dialog()
    {
        auto d = std::make_unique<TDlgBackup>();
        d->FrmDBKopieren->HideDelayMs = 0;
        return d;
    }
    bool backupTo(const QString &target)
    {
        // The dialog is gone on return, so a test that needs Refused calls WriteBackup on its own
        // dialog.
        auto d = dialog();
        return d->WriteBackup(target, target, colDefault, 0, false);
    }
    // Restores the archive through the restore page (all parts unless told).
    void restoreFrom(const QString &archive, DialogAnswers &answers, bool all = true)
    {
        auto d = dialog();
        d->Prepare(2);
        SetBackupFileQuestion([archive](QWidget *, const TBackupFileQuestion &) { return archive; });
        d->ChooseSource();
        if (!all)
            d->RB_Teilweise->setChecked(true);
        // Runs after the page and the archive are set, so its check boxes are the ones
        // StartRestore sees.
        configure(*d);
        (void)answers;
        d->StartRestore();
        // Copied before the dialog is destroyed; if StartRestore throws, both keep their former
        // values.
        refused = d->Refused;
        accepted = d->result() == QDialog::Accepted;
    }
    // Stays in force for later restores of the same test until it is assigned again.
    std::function<void(TDlgBackup &)> configure = [](TDlgBackup &) {};
    // Every question ("Dlg…") answered Yes, every message OK.
    static void agreeToEverything(DialogAnswers &answers)
    {
        answers.SetAnswerer([](const AskedDialog &asked) {
            return DialogAnswer::Result(asked.name.startsWith(QLatin1String("Dlg")) ? mrYes : mrOk);
        });
    }

    testsupport::TempFolder temp;
    QString folder;
    // Noon on 9 December 2025, counted in days with the time as fraction.
    TDateTime now = 46000.5;
    bool refused = false;
    bool accepted = false;
};
