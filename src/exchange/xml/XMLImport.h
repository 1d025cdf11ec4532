#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

struct TAufnInfo;
struct TMediumInfo;
struct TProjektInfo;
struct TStandortInfo;

// Reading the exchange files into the open database. Each file is parsed
// twice: a check pass that checks every element's place and stores
// nothing, and, only when it found no error, the import pass, which stores
// what it reads through the model routines as one engine transaction. A
// failure in the import pass takes every row back and loads the catalogue
// again from the tables (see SetXMLImportReload), so memory and tables
// agree and nothing is half imported.
//
// Each returns true on failure, with the reason in the error text.

// A whole catalogue ("tvx2-datenbank"). A medium whose number exists
// already gets the next free number of its prefix.
bool ImportDatenbankXML(const QString &fileName, QString &errorText);
// Media ("tvx2-medien"), with the import options below.
bool ImportMedienXML(const QString &fileName, QString &errorText);
// One recording ("tvx2-aufnahmen") into the medium; afterwards the variable
// holds the imported recording (the last, for a file of several).
bool ImportAufnahmenXML(
    const QString &fileName, TMediumInfo *medium, TAufnInfo *&recording, QString &errorText);

// The first line of the message that a failed import shows, with "%s" for
// the file: the check pass names the checking, the import pass (a full
// disk, a catalogue that refuses the rows) the importing, so that the user
// is not told the file was at fault when the disk was.
QString XMLImportFailureLine();

// What a media import does with an imported medium whose number exists.
enum class TImportNumberMode {
    Ask = 0, // the window asks for a new number (SetImportMediumNumberQuestion)
    ChosenPrefix = 1, // the options' prefix with its next free number
    ImportedPrefix = 2, // the imported prefix with its next free number
    Replace = 3, // the existing medium goes with its recordings
};

// Where a media import takes a medium's project or location from.
enum class TImportPlaceMode {
    Chosen = 0, // all to the options' one
    KeepUnlessMissing = 1, // the imported one, the options' one when it is missing or none
    KeepOrCreate = 2, // the imported one, created when missing
};

// The options of a media import, which the organizing window's import
// dialog sets before and which stay until it runs again. The chosen project
// and location are kept by number and looked up at each import, so options
// set for one database never reach into another: a number the open database
// does not have is no choice.
struct TMediaImportOptions
{
    static constexpr qint32 NotChosen = -2;
    TImportNumberMode NumberMode = TImportNumberMode::ImportedPrefix;
    TImportPlaceMode ProjectMode = TImportPlaceMode::KeepUnlessMissing;
    TImportPlaceMode LocationMode = TImportPlaceMode::KeepUnlessMissing;
    // LfdNr of the chosen project (0 "(Ohne Projekt)") and location (0
    // "<Keine Zuordnung>").
    qint32 ProjectNr = NotChosen;
    qint32 LocationNr = NotChosen;
    QString Prefix;
};
extern TMediaImportOptions MediaImportOptions;
// The chosen project and location of the options in the open database, or
// nullptr when none was chosen or the database has no such one.
TProjektInfo *ImportProject();
TStandortInfo *ImportLocation();

// Number mode 0: the window asks for prefix and number of an imported
// medium whose number exists (prefix and number come in as imported).
// Without it the medium takes the next free number of its prefix.
using TImportMediumNumberQuestion = std::function<void(TMediumInfo *medium, QString &prefix, int &number)>;
void SetImportMediumNumberQuestion(TImportMediumNumberQuestion question);
// The number after the highest one of the prefix (of all media when
// prefixes do not count for uniqueness): what an imported medium whose
// number exists is given.
int NextImportNumber(const QString &prefix);

// Around the reload after a failed import pass: the windows let go of the
// media and recordings they show before, and show the reloaded catalogue
// after.
struct TXMLImportReload
{
    std::function<void()> before;
    std::function<void()> after;
};
void SetXMLImportReload(const TXMLImportReload &hooks);
