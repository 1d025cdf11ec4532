/*
 * Answers the backup windows' questions about the time, the drive, the file dialog and the closing
 * and opening of the database, through five function objects that can be replaced. An empty one
 * means the built-in behaviour, so setting an empty function brings that back. They are file-wide
 * and have no lock.
 */
#include "BackupSeams.h"

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "ProgramSettings.h"
#include "TDirTreeView.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>

namespace {

TBackupClock clockHook;
TRemovableCheck removableHook;
TBackupFileAnswer fileHook;
TDatabaseCloser closerHook;
TDatabaseOpener openerHook;

TDateTime systemNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The local clock reading is labelled UTC, like the origin, so that no time zone or
    // daylight-saving offset enters the difference. Noon on 1.1.1900 gives 2.5.
    const QDateTime plain(now.date(), now.time(), Qt::UTC);
    const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return double(origin.msecsTo(plain)) / 86400000.0;
}

bool systemRemovable(const QString &path)
{
    // The deepest mount point that holds the path decides.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath()) + QLatin1Char('/');
    QString best;
    bool removable = false;
    for (const TDriveInfo &drive : MountedDrives()) {
        // The longest matching root wins: for "/media/stick/a" a drive at "/media/stick" beats
        // "/", in whatever order the drives come. Without a match the answer stays false.
        if (clean.startsWith(drive.rootPath) && drive.rootPath.size() > best.size()) {
            best = drive.rootPath;
            removable = drive.type == TDriveType::dtFloppy;
        }
    }
    return removable;
}

QString systemFileDialog(QWidget *parent, const TBackupFileQuestion &q)
{
    QFileDialog dialog(parent, q.title, q.start, q.filter);
    dialog.setObjectName(q.name);
    dialog.setDefaultSuffix(q.defaultSuffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    // The question's name alone decides between a save dialog, which accepts a new name, and an
    // open dialog, which wants an existing file.
    if (q.name == QLatin1String("DlgZieldatei")) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.setLabelText(QFileDialog::Accept, q.acceptCaption);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("&Abbrechen"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

void SetBackupClock(TBackupClock clock)
{
    clockHook = std::move(clock);
}

TDateTime BackupNow()
{
    return clockHook ? clockHook() : systemNow();
}

void SetRemovableCheck(TRemovableCheck check)
{
    removableHook = std::move(check);
}

bool IsRemovableDrive(const QString &path)
{
    return removableHook ? removableHook(path) : systemRemovable(path);
}

void SetBackupFileQuestion(TBackupFileAnswer answer)
{
    fileHook = std::move(answer);
}

QString AskBackupFile(QWidget *parent, const TBackupFileQuestion &question)
{
    return fileHook ? fileHook(parent, question) : systemFileDialog(parent, question);
}

void SetRestoreDatabaseHandlers(TDatabaseCloser closer, TDatabaseOpener opener)
{
    closerHook = std::move(closer);
    openerHook = std::move(opener);
}

void CloseDatabaseForRestore()
{
    if (closerHook)
        closerHook();
    else
        CloseDatabaseFiles();
}

void OpenDatabaseAfterRestore(const QString &folder, const QString &name)
{
    if (openerHook) {
        openerHook(folder, name);
        return;
    }
    // CurrentDBTablesFolder is read only after the database is set and its settings are opened. If
    // the tables fail to open, they are closed again.
    SetCurrentDatabase(folder, name);
    OpenDatabaseIni(folder, name);
    if (OpenDatabaseFiles(CurrentDBTablesFolder) != 0)
        CloseDatabaseFiles();
}
