#include "AutoBackupSettings.h"

#include "ProgramFolders.h"
#include "TMyMemIniFile.h"

TAutoBackupSettings AutoBackupSettings;

namespace {
const QString Section = QStringLiteral("Auto-Sicherung");
const QString SaveSwitch = QStringLiteral("/SAVE=");
} // namespace

void LoadAutoBackupSettings(const TMyMemIniFile *file, const QString &tablesFolder)
{
    TAutoBackupSettings s;
    if (!file) {
        AutoBackupSettings = s;
        return;
    }
    const TMyMemIniFile &ini = *file;
    if (HasParam(SaveSwitch))
        s.Folder = GetParamValue(SaveSwitch);
    else
        s.Folder = ini.ReadString(Section, QStringLiteral("Pfad"), tablesFolder);
    s.Moment = ini.ReadInteger(Section, QStringLiteral("Aktiviert"), 0);
    s.Generations = ini.ReadInteger(Section, QStringLiteral("Generationen"), 3);
    s.IntervalDays = ini.ReadInteger(Section, QStringLiteral("Intervall"), 1);
    s.NewRecordings = ini.ReadInteger(Section, QStringLiteral("Neue"), 0);
    s.RecordingsDue = ini.ReadInteger(Section, QStringLiteral("Aufnahmen"), 10);
    s.LastBackup = ini.ReadDateTime(Section, QStringLiteral("Datum"), 0);
    s.Pictures = ini.ReadBool(Section, QStringLiteral("Bilder"), true);
    AutoBackupSettings = s;
}
