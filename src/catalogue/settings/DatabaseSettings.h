#pragma once

#include "TFont.h"
#include "TMyMemIniFile.h"
#include "TTimeIndexFormat.h"
#include "TVarSet.h"

#include <QString>

#include <array>
#include <memory>

// The settings of the open database: its settings file "<name>.tx2db" in
// the database folder (DatabaseIni) and the settings read from it when it
// is opened, with the readers and writers that the catalogue model and the
// print subsystem share.

// Exists only while a database is open (from OpenDatabaseIni to CloseDatabaseIni).
extern std::unique_ptr<TMyMemIniFile> DatabaseIni;

// The 28 lookup lists that may be shown sorted by name (A to Z) instead of
// by their rank; their flags are the keys "<name>AZ" of section "Anzeige".
enum TLookupSortFlag {
    lsKlasse,
    lsAufnGeraet,
    lsBildQ,
    lsTonQ,
    lsSprachen,
    // From here on the media lookups, written together by SaveLookupSortFlags.
    lsMedProjekte,
    lsMedStandorte,
    lsMedGenArten,
    lsMedAnwInfosA,
    lsMedAnwInfosB,
    lsMedAnwInfosC,
    lsMedAnwInfosD,
    lsMedAnwInfosE,
    lsMedAnwInfosF,
    lsMedVideonormen,
    lsMedKassSysteme,
    lsMedKassHerst,
    lsMedKassTypen,
    lsMedTonSpur1,
    lsMedTonSpur2,
    lsMedTonSpur3,
    lsMedTonSpur4,
    lsMedDvdSysteme,
    lsMedDvdHerst,
    lsMedDvdTypen,
    lsMedExtSysteme,
    lsMedExtHerst,
    lsMedExtTypen,
};
inline constexpr int LookupSortFlagCount = 28;
// "KlasseAZ", "AufnGerätAZ", ... "MedExtTypenAZ".
QString LookupSortKey(int flag);

// The settings OpenDatabaseIni reads, with their defaults (those of a
// database without settings file).
struct TDatabaseSettings
{
    // "Anzeige"
    TTimeIndexFormat RecordingPositionFormat = 4; // "Aufnahme-TimeCode"
    TTimeIndexFormat RecordingLengthFormat = 3; // "Aufnahme-Länge"
    TTimeIndexFormat ScenePositionFormat = 3; // "Motiv-TimeCode": scenes and music titles
    TTimeIndexFormat SceneLengthFormat = 3; // "Motiv-Länge"
    bool ShowCapacity = false; // "Kapazität"
    // "AnzBelegung": occupancy shown 0 always, 1 only with a clock-time
    // position format (above 2), 2 never.
    int OccupancyMode = 1;
    std::array<QString, 2> ExtraCaption { QStringLiteral("Extra A"),
        QStringLiteral("Extra B") }; // "Extra-LbA/B"
    std::array<bool, 2> ExtraInUse { false, false }; // "Extra-ShA/B"
    std::array<bool, LookupSortFlagCount> SortByName {}; // "<lookup>AZ"
    // "Personen"/"AutoSuch": the person pick lists search -1 at once, 0
    // never, 1 to 4 after that many typed characters.
    int PersonAutoSearch = -1;
    // "Optionen"
    bool TitleCheck = true; // "TitelCheck": new titles are checked against the known ones
    bool TitleSort = false; // "TitelSort": leading articles go to the end of titles
    // "Medien-Nummern"
    int Digits = 3; // "Ziffern"
    bool LeadingZeros = true; // "Vornullen"
    bool Prefix = true; // "Präfix"
    QString Separator = QStringLiteral("-"); // "Trenner"
    int PrefixLength = 2; // "Länge"
    bool PrefixNotUnique = true; // "Eindeutig": the prefix does not count for uniqueness
    // "Medien-Infos"
    std::array<bool, 6> MediumInfoInUse {}; // "MedAnwInfosA" ... "MedAnwInfosF"
    std::array<QString, 6> MediumInfoName { QStringLiteral("Zus. Info A"), QStringLiteral("Zus. Info B"),
        QStringLiteral("Zus. Info C"), QStringLiteral("Zus. Info D"), QStringLiteral("Zus. Info E"),
        QStringLiteral("Zus. Info F") }; // "NameA" ... "NameF"

    // Derived; UpdateDerived recomputes them after a change of the options.
    bool ShowOccupancy = true;
    // Media are ordered and compared by number alone.
    bool NumbersUniqueOverPrefixes = true;
    void UpdateDerived();
};
extern TDatabaseSettings DatabaseSettings;

// The database's settings file: the current folder, the name and ".tx2db".
QString DatabaseIniFileName(const QString &name);
// Makes DatabaseIni over DatabaseIniFileName(name) (the current folder must
// be set already; the folder argument is not used), reads the settings
// (a missing file gives every default) and the automatic-backup settings.
void OpenDatabaseIni(const QString &folder, const QString &name);
// Writes DatabaseIni back and frees it; a failed write raises EIniFileError
// once it is freed.
void CloseDatabaseIni();
// Frees DatabaseIni without writing it (a database that failed to open).
void DiscardDatabaseIni();
// Reads the automatic-backup settings again from the open database's
// settings file (OpenDatabaseIni does it too).
void LoadAutoBackupSettings();

// The writers of groups of settings into DatabaseIni (nothing without one).
void SaveMediumNumberFormat();
void SaveMedienInfos();
// The 23 media lookup flags "MedProjekteAZ" ... "MedExtTypenAZ".
void SaveLookupSortFlags();

// 9, 99 or 999 for 1, 2 or 3 digits, else 9999.
int MaxMediumNumber();

// A TVarSet stored as a binary value of section "Drucken". True when the
// value holds at least one byte and is a valid set; element 0 is then
// removed. Otherwise the set is left as it was.
bool ReadPrintSet(const QString &key, TVarSet set);
void SavePrintSet(const QString &key, TVarSet set);
// A font of the section "Drucken\Inhalt\<name>".
void ReadPrintFont(const QString &name, TFont &font, int defaultSize);
// Whether the open database holds a font of that name.
bool PrintFontStored(const QString &name);
void SavePrintFont(const QString &name, const TFont &font);
// Key "Layout" of a section (default 0).
int ReadLayoutNumber(const QString &section);
void SaveLayoutNumber(const QString &section, int number);
