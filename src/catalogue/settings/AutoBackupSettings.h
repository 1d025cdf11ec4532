#pragma once

#include "TMemIniFile.h"

class TMyMemIniFile;

#include <QString>

// When the automatic backup is due; the numbers are those stored as
// "Aktiviert".
enum TBackupMoment : int {
    BackupMomentNever = 0,
    BackupMomentOpening = 1, // at program start or when a database is opened
    BackupMomentClosing = 2, // at program end or when a database is closed
    BackupMomentNewRecordings = 3, // after a number of new recordings
};

// The automatic-backup settings of the open database (section
// "Auto-Sicherung" of DatabaseIni), read whenever its settings file is
// opened; the backup dialog and the backup check work on them in memory.
struct TAutoBackupSettings
{
    // "Pfad", or the folder of the command-line switch "/SAVE=". Without
    // either, the database's tables folder.
    QString Folder;
    // "Aktiviert", a TBackupMoment.
    int Moment = BackupMomentNever;
    int Generations = 3; // "Generationen"
    int IntervalDays = 1; // "Intervall"
    int NewRecordings = 0; // "Neue": new recordings since the last automatic backup
    int RecordingsDue = 10; // "Aufnahmen": BackupMomentNewRecordings is due after this many
    TDateTime LastBackup = 0; // "Datum"; 0: none yet (also for an unreadable date)
    bool Pictures = true; // "Bilder"
};
extern TAutoBackupSettings AutoBackupSettings;

// Reads them from a database's settings file; without one, the defaults.
// The folder defaults to the database's tables folder.
void LoadAutoBackupSettings(const TMyMemIniFile *ini, const QString &tablesFolder);
// Counts one new recording; the counter stops at the largest integer.
void CountNewRecording();
