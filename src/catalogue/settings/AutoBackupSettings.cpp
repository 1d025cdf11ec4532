/*
 * Keeps the automatic-backup settings of the open database in one global record, which is replaced
 * as a whole on each load. Between loads CountNewRecording raises its counter in memory only;
 * nothing here writes to the settings file.
 */
#include "AutoBackupSettings.h"

#include "ProgramFolders.h"
#include "SettingsTextLimits.h"
#include "TMyMemIniFile.h"

#include <limits>

TAutoBackupSettings AutoBackupSettings;

namespace {
const QString Section = QStringLiteral("Auto-Sicherung");
const QString SaveSwitch = QStringLiteral("/SAVE=");
} // namespace

void CountNewRecording()
{
    if (AutoBackupSettings.NewRecordings < std::numeric_limits<int>::max())
        ++AutoBackupSettings.NewRecordings;
}

void LoadAutoBackupSettings(const TMyMemIniFile *file, const QString &tablesFolder)
{
    // Filled locally and assigned at the end, so an exception while reading leaves the previous
    // settings complete. Without a file the defaults apply and Folder stays empty, even when the
    // switch is given.
    TAutoBackupSettings s;
    if (!file) {
        AutoBackupSettings = s;
        return;
    }
    const TMyMemIniFile &ini = *file;
    // The switch wins over a stored "Pfad", which is then not read.
    if (HasParam(SaveSwitch))
        s.Folder = GetParamValue(SaveSwitch);
    else
        s.Folder
            = ReadBoundedString(ini, Section, QStringLiteral("Pfad"), tablesFolder, settingslimits::Folder);
    // The ranges the backup dialog offers; the counter only never negative.
    s.Moment = ini.ReadInteger(Section, QStringLiteral("Aktiviert"), 0, 0, 3);
    s.Generations = ini.ReadInteger(Section, QStringLiteral("Generationen"), 3, 1, 9);
    s.IntervalDays = ini.ReadInteger(Section, QStringLiteral("Intervall"), 1, 0, 99);
    s.NewRecordings = ini.ReadInteger(Section, QStringLiteral("Neue"), 0, 0, std::numeric_limits<int>::max());
    s.RecordingsDue = ini.ReadInteger(Section, QStringLiteral("Aufnahmen"), 10, 1, 50);
    s.LastBackup = ini.ReadDateTime(Section, QStringLiteral("Datum"), 0);
    s.Pictures = ini.ReadBool(Section, QStringLiteral("Bilder"), true);
    AutoBackupSettings = s;
}
