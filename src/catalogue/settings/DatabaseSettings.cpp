/*
 * Holds the open database's settings twice: as the settings file object in DatabaseIni and as
 * typed values in DatabaseSettings. OpenDatabaseIni creates the object, fills the typed values
 * from it and then loads the backup settings. The saving functions put values back into the
 * object, and CloseDatabaseIni brings them to disk. While no file is open, saving does nothing and
 * reading reports absence, returns 0 or leaves the caller's value alone.
 */
#include "DatabaseSettings.h"

#include "AutoBackupSettings.h"
#include "ProgramSettings.h"
#include "SettingsTextLimits.h"

#include <QBuffer>
#include <QFile>

#include <cstring>
#include <exception>
#include <limits>

std::unique_ptr<TMyMemIniFile> DatabaseIni;
TDatabaseSettings DatabaseSettings;

namespace {

const QString SectionDisplay = QStringLiteral("Anzeige");
const QString SectionPersons = QStringLiteral("Personen");
const QString SectionOptions = QStringLiteral("Optionen");
const QString SectionNumbers = QStringLiteral("Medien-Nummern");
const QString SectionInfos = QStringLiteral("Medien-Infos");
const QString SectionPrint = QStringLiteral("Drucken");

// The position in this table is the flag number, also used as the index of SortByName, so moving
// an entry would tie a stored key to another flag. The keys contain umlauts and therefore go
// through fromUtf8.
const char *const SortKeys[LookupSortFlagCount] = {
    "KlasseAZ",
    "AufnGerätAZ",
    "BildQAZ",
    "TonQAZ",
    "SprachenAZ",
    "MedProjekteAZ",
    "MedStandorteAZ",
    "MedGenArtenAZ",
    "MedAnwInfosAAZ",
    "MedAnwInfosBAZ",
    "MedAnwInfosCAZ",
    "MedAnwInfosDAZ",
    "MedAnwInfosEAZ",
    "MedAnwInfosFAZ",
    "MedVideonormenAZ",
    "MedKassSystemeAZ",
    "MedKassHerstAZ",
    "MedKassTypenAZ",
    "MedTonSpur1AZ",
    "MedTonSpur2AZ",
    "MedTonSpur3AZ",
    "MedTonSpur4AZ",
    "MedDvdSystemeAZ",
    "MedDvdHerstAZ",
    "MedDvdTypenAZ",
    "MedExtSystemeAZ",
    "MedExtHerstAZ",
    "MedExtTypenAZ",
};

const char ExtraSuffix[2] = { 'A', 'B' };

QString Letter(int i)
{
    return QString(QChar(u'A' + i));
}

// Builds the key of one of the two extra fields: "Lb" with 0 gives "Extra-LbA", "Sh" with 1 gives
// "Extra-ShB". The index must be 0 or 1.
QString ExtraKey(const char *kind, int i)
{
    return QStringLiteral("Extra-%1%2").arg(QLatin1String(kind)).arg(QLatin1Char(ExtraSuffix[i]));
}

QString PrintFontSection(const QString &name)
{
    return QStringLiteral("Drucken\\Inhalt\\") + name;
}

TTimeIndexFormat ReadFormat(const TMyMemIniFile &ini, const char *key, int defaultValue)
{
    // A stored 256 or -1 gives the default; a number from 0 to 255 is taken over unchanged.
    const int value = ini.ReadInteger(SectionDisplay, QString::fromUtf8(key), defaultValue);
    // A number that is no format code at all reads as absent.
    return TTimeIndexFormat(value >= 0 && value <= 255 ? value : defaultValue);
}

} // namespace

// A flag outside the table gives an empty key instead of reading past its end.
QString LookupSortKey(int flag)
{
    return flag >= 0 && flag < LookupSortFlagCount ? QString::fromUtf8(SortKeys[flag]) : QString();
}

void TDatabaseSettings::UpdateDerived()
{
    // Mode 0 shows the occupancy regardless of the format, mode 1 only with a position format
    // above 2, mode 2 not at all. With the defaults, mode 1 and format 4, it is shown.
    ShowOccupancy = OccupancyMode == 0 || (OccupancyMode == 1 && RecordingPositionFormat > 2);
    // False in one case only: a prefix is in use and PrefixNotUnique is off.
    NumbersUniqueOverPrefixes = !Prefix || PrefixNotUnique;
}

QString DatabaseIniFileName(const QString &name)
{
    return CurrentDBFolder + name + QStringLiteral(".tx2db");
}

void OpenDatabaseIni(const QString &, const QString &name)
{
    // The path is built from CurrentDBFolder, which must already name this database. A file object
    // still held is dropped here without UpdateFile, so a previous database has to be closed
    // first.
    DatabaseIni = std::make_unique<TMyMemIniFile>(DatabaseIniFileName(name));
    const TMyMemIniFile &ini = *DatabaseIni;
    // Collected in a local copy, so that an exception during reading leaves DatabaseSettings as it
    // was.
    TDatabaseSettings s;
    s.RecordingPositionFormat = ReadFormat(ini, "Aufnahme-TimeCode", 4);
    s.RecordingLengthFormat = ReadFormat(ini, "Aufnahme-Länge", 3);
    s.ScenePositionFormat = ReadFormat(ini, "Motiv-TimeCode", 3);
    s.SceneLengthFormat = ReadFormat(ini, "Motiv-Länge", 3);
    s.ShowCapacity = ini.ReadBool(SectionDisplay, QStringLiteral("Kapazität"), false);
    s.OccupancyMode = ini.ReadInteger(SectionDisplay, QStringLiteral("AnzBelegung"), 1, 0, 2);
    for (int i = 0; i < 2; ++i) {
        // The caption set by the structure's own initialisation serves as the default.
        s.ExtraCaption[i] = ReadBoundedString(
            ini, SectionDisplay, ExtraKey("Lb", i), s.ExtraCaption[i], settingslimits::FieldCaption);
        s.ExtraInUse[i] = ini.ReadBool(SectionDisplay, ExtraKey("Sh", i), false);
    }
    for (int i = 0; i < LookupSortFlagCount; ++i)
        s.SortByName[i] = ini.ReadBool(SectionDisplay, LookupSortKey(i), false);
    s.PersonAutoSearch = ini.ReadInteger(SectionPersons, QStringLiteral("AutoSuch"), -1, -1, 4);
    s.TitleCheck = ini.ReadBool(SectionOptions, QStringLiteral("TitelCheck"), true);
    s.TitleSort = ini.ReadBool(SectionOptions, QStringLiteral("TitelSort"), false);
    // Medium numbers have at most four digits; a few more only pad.
    s.Digits = ini.ReadInteger(SectionNumbers, QStringLiteral("Ziffern"), 3, 0, 9);
    s.LeadingZeros = ini.ReadBool(SectionNumbers, QStringLiteral("Vornullen"), true);
    s.Prefix = ini.ReadBool(SectionNumbers, QStringLiteral("Präfix"), true);
    s.Separator = ReadBoundedString(
        ini, SectionNumbers, QStringLiteral("Trenner"), QStringLiteral("-"), settingslimits::Separator);
    s.PrefixLength = ini.ReadInteger(SectionNumbers, QStringLiteral("Länge"), 2, 1, 3);
    s.PrefixNotUnique = ini.ReadBool(SectionNumbers, QStringLiteral("Eindeutig"), true);
    for (int i = 0; i < 6; ++i) {
        s.MediumInfoInUse[i] = ini.ReadBool(SectionInfos, QStringLiteral("MedAnwInfos") + Letter(i), false);
        s.MediumInfoName[i] = ReadBoundedString(ini, SectionInfos, QStringLiteral("Name") + Letter(i),
            s.MediumInfoName[i], settingslimits::FieldCaption);
    }
    // The derived switches depend on values read above, so they are computed after the last read
    // and before the copy is published.
    s.UpdateDerived();
    DatabaseSettings = s;
    LoadAutoBackupSettings();
}

void LoadAutoBackupSettings()
{
    LoadAutoBackupSettings(DatabaseIni.get(), CurrentDBTablesFolder);
}

// Ownership moves to a local pointer before anything is written. DatabaseIni is therefore already
// null if UpdateFile throws, and the object is freed all the same.
void CloseDatabaseIni()
{
    if (!DatabaseIni)
        return;
    // The database closes all the same; the user learns what was not kept.
    // A file that holds what memory holds has nothing to lose: it is not
    // written again, so a read-only catalogue that kept its settings closes
    // without a word.
    const std::unique_ptr<TMyMemIniFile> ini = std::move(DatabaseIni);
    QFile stored(ini->FileName());
    // The comparison is byte for byte, so a file differing only in its line ends counts as
    // changed. A file that cannot be opened for reading goes on to UpdateFile too.
    if (stored.open(QIODevice::ReadOnly) && stored.readAll() == ini->GetText().toUtf8())
        return;
    ini->UpdateFile();
}

// Drops the file object without calling UpdateFile, unlike CloseDatabaseIni.
void DiscardDatabaseIni()
{
    DatabaseIni.reset();
}

// Uses the same keys as OpenDatabaseIni. The derived switches are neither stored nor recomputed
// here.
void SaveMediumNumberFormat()
{
    if (!DatabaseIni)
        return;
    const TDatabaseSettings &s = DatabaseSettings;
    DatabaseIni->WriteInteger(SectionNumbers, QStringLiteral("Ziffern"), s.Digits);
    DatabaseIni->WriteBool(SectionNumbers, QStringLiteral("Vornullen"), s.LeadingZeros);
    DatabaseIni->WriteBool(SectionNumbers, QStringLiteral("Präfix"), s.Prefix);
    DatabaseIni->WriteString(SectionNumbers, QStringLiteral("Trenner"), s.Separator);
    DatabaseIni->WriteInteger(SectionNumbers, QStringLiteral("Länge"), s.PrefixLength);
    DatabaseIni->WriteBool(SectionNumbers, QStringLiteral("Eindeutig"), s.PrefixNotUnique);
}

void SaveMedienInfos()
{
    if (!DatabaseIni)
        return;
    for (int i = 0; i < 6; ++i)
        DatabaseIni->WriteBool(
            SectionInfos, QStringLiteral("MedAnwInfos") + Letter(i), DatabaseSettings.MediumInfoInUse[i]);
    for (int i = 0; i < 6; ++i)
        DatabaseIni->WriteString(
            SectionInfos, QStringLiteral("Name") + Letter(i), DatabaseSettings.MediumInfoName[i]);
}

void SaveLookupSortFlags()
{
    if (!DatabaseIni)
        return;
    // Flags before lsMedProjekte are loaded by OpenDatabaseIni but not written here.
    for (int i = lsMedProjekte; i < LookupSortFlagCount; ++i)
        DatabaseIni->WriteBool(SectionDisplay, LookupSortKey(i), DatabaseSettings.SortByName[i]);
}

int MaxMediumNumber()
{
    switch (DatabaseSettings.Digits) {
    case 1:
        return 9;
    case 2:
        return 99;
    case 3:
        return 999;
    // Takes 0 and everything from 4 up: with 6 digits the number is padded wider, but the limit
    // stays 9999.
    default:
        return 9999;
    }
}

// On false the caller's set is unchanged, so it can be filled with defaults beforehand.
bool ReadPrintSet(const QString &key, TVarSet set)
{
    if (!DatabaseIni || !set)
        return false;
    QByteArray data;
    if (DatabaseIni->ReadBinaryStream(SectionPrint, key, data) < 1)
        return false;
    // Loaded into a copy first: a stored element beyond the set's capacity
    // must not leave the set half read.
    TVarSet loaded = VarSetCreate(VarSetHigh(set));
    try {
        QBuffer stream(&data);
        stream.open(QIODevice::ReadOnly);
        VarSetLoadFromStream(loaded, stream);
    } catch (const std::exception &) {
        VarSetFree(loaded);
        return false;
    }
    // The first byte of a set gives the number of bytes that follow it. The copy was created with
    // the same highest element, so only those bytes are taken over and the caller's set keeps its
    // own header.
    std::memcpy(set + 1, loaded + 1, size_t(set[0]));
    VarSetFree(loaded);
    // Element 0 is removed after every successful load, even if it was stored.
    VarSetExclude(set, 0);
    return true;
}

void SavePrintSet(const QString &key, TVarSet set)
{
    if (!DatabaseIni || !set)
        return;
    QByteArray data;
    QBuffer stream(&data);
    stream.open(QIODevice::WriteOnly);
    VarSetSaveToStream(set, stream);
    DatabaseIni->WriteBinaryStream(SectionPrint, key, data);
}

// Without an open database the font keeps what the caller put into it.
void ReadPrintFont(const QString &name, TFont &font, int defaultSize)
{
    if (DatabaseIni)
        DatabaseIni->LoadFont(PrintFontSection(name), font, defaultSize);
}

bool PrintFontStored(const QString &name)
{
    return DatabaseIni && DatabaseIni->SectionExists(PrintFontSection(name));
}

void SavePrintFont(const QString &name, const TFont &font)
{
    if (DatabaseIni)
        DatabaseIni->SaveFont(PrintFontSection(name), font);
}

// 0 stands for no stored layout as well as for no open database.
int ReadLayoutNumber(const QString &section)
{
    return DatabaseIni
        ? DatabaseIni->ReadInteger(section, QStringLiteral("Layout"), 0, 0, std::numeric_limits<int>::max())
        : 0;
}

void SaveLayoutNumber(const QString &section, int number)
{
    if (DatabaseIni)
        DatabaseIni->WriteInteger(section, QStringLiteral("Layout"), number);
}
