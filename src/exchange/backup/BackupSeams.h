#pragma once

#include "TMemIniFile.h"

#include <QString>

#include <functional>

class QWidget;

// What the backup windows ask of the world, each replaceable by tests.

// The current time (days since 30.12.1899, local).
using TBackupClock = std::function<TDateTime()>;
void SetBackupClock(TBackupClock clock);
TDateTime BackupNow();

// Whether a path lies on a removable drive (a mount point whose block
// device says so in /sys/block/*/removable).
using TRemovableCheck = std::function<bool(const QString &path)>;
void SetRemovableCheck(TRemovableCheck check);
bool IsRemovableDrive(const QString &path);

// The two file dialogs of the backup window (the message-box seam has no
// file dialogs): the chosen file, empty for Cancel.
struct TBackupFileQuestion
{
    QString name; // "DlgZieldatei" or "DlgQuelldatei"
    QString title;
    QString filter;
    QString defaultSuffix;
    QString acceptCaption;
    QString start; // folder or file to start in
};
using TBackupFileAnswer = std::function<QString(QWidget *parent, const TBackupFileQuestion &question)>;
void SetBackupFileQuestion(TBackupFileAnswer answer);
QString AskBackupFile(QWidget *parent, const TBackupFileQuestion &question);

// Closing and opening the current database for a restore. The program
// installs the main window's routines (with all their closing and opening
// steps); the defaults work on the catalogue alone.
using TDatabaseCloser = std::function<void()>;
using TDatabaseOpener = std::function<void(const QString &folder, const QString &name)>;
void SetRestoreDatabaseHandlers(TDatabaseCloser closer, TDatabaseOpener opener);
void CloseDatabaseForRestore();
void OpenDatabaseAfterRestore(const QString &folder, const QString &name);
