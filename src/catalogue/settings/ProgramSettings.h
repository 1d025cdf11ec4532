#pragma once

#include "ColorText.h"
#include "TMyMemIniFile.h"

#include <QList>
#include <QString>

#include <memory>

// The program-wide settings: the program data folder, the settings file
// "TVX2_Main.inf" in it (ProgramIni) with the known databases and the
// program options, the current database, and the registry values of the
// program. Folder texts end with "/".

// The program-wide settings file; exists from InitSettings to DoneSettings.
extern std::unique_ptr<TMyMemIniFile> ProgramIni;

// The current database: its name and folder, its tables folder (the folder
// followed by "DB", without a trailing "/") and its pictures folder (the
// folder followed by "Bilder/"). Empty while there is none.
extern QString CurrentDBName;
extern QString CurrentDBFolder;
extern QString CurrentDBTablesFolder;
extern QString CurrentDBPicturesFolder;
// Sets all four.
void SetCurrentDatabase(const QString &folder, const QString &name);

// A database the program knows: its name and folder.
struct TKnownDatabase
{
    QString Name;
    QString Folder;
    bool operator==(const TKnownDatabase &) const = default;
};
// Most recently opened first; mirrored in section "Datenbanken" of
// ProgramIni, one key per database (key = name, value = folder).
extern QList<TKnownDatabase> KnownDatabases;

// The folder of a version-1 installation's catalogue ("Datenbank" under the
// version-1 registry key); empty when that key does not exist.
extern QString Version1Folder;
// No version-1 installation writes that value here: the user names the
// folder once, and it is kept where an installation would have put it.
void RememberVersion1Folder(const QString &folder);

// The program options of ProgramIni, as ReadProgramOptions reads them. The
// seven colours are those of the occupancy bars; clNone means "the
// built-in colour".
struct TProgramOptions
{
    TColor FillUsed = clNone; // "Farben"/"FuellNormal"
    TColor FillUsedLongPlay = clNone; // "FuellLongPlay"
    TColor FillFree = clNone; // "FuellFrei"
    TColor FillFreeLongPlay = clNone; // "FuellFreiLP"
    TColor FillFound = clNone; // "FuellSuch"
    TColor TextUsed = clNone; // "TextBespielt"
    TColor TextFree = clNone; // "TextFrei"
    int StartView = 1; // "Optionen"/"Ansicht"
    bool Sounds = true; // "Klänge": message boxes play their sound
    bool PrintDialog = true; // "DlgDruck": the print-options dialog before printing
    bool ConfirmExit = true; // "DlgProgEnde": ending the program asks first
    // "Infos"/"AktVersion" was missing: this version runs for the first time.
    bool FirstStart = false;
};
extern TProgramOptions ProgramOptions;

// Program start, once: the data folder, the known databases, ProgramIni and
// the registry values ("Version" and "Path" under the program's key; the
// version-1 folder read).
void InitSettings();
// Program end: writes ProgramIni back (a failure is only logged) and frees it.
void DoneSettings();

// Determines the program data folder, creates it with its parents and makes
// it the engine session's network control folder.
void SetUpDataFolder();
// Opens ProgramIni over "TVX2_Main.inf" in the data folder (moving a file of
// that name from the program folder when the data folder has none), reads
// the known databases and makes the first of them the current database.
void OpenProgramIni();
// Reads the options (and notes a first start), and records this version as
// the one that ran last. False when there is no ProgramIni.
bool ReadProgramOptions();

// Name compared without regard to case.
bool IsKnownDatabase(const QString &name);
// Makes the database the first known one (an entry of that name already
// first is replaced in place), rewrites section "Datenbanken" in list order
// and writes ProgramIni to disk; raises EIniFileError when that fails.
// A folder holding a line break cannot be stored and is not remembered.
void RememberDatabase(const QString &name, const QString &folder);
// Removes the database from the list and its key from "Datenbanken" (the
// file is written with the next UpdateFile).
void ForgetDatabase(const QString &name);

// A database name as a key of "Datenbanken". Names are file names and may
// hold what a key line cannot ("=", a leading ";" or "[", blanks at either
// end, line breaks); such characters are written as "/" and four
// hexadecimal digits (a name never holds "/"), so that every name comes
// back as it was and ordinary names keep their plain form.
QString DatabaseNameToKey(const QString &name);
QString KeyToDatabaseName(const QString &key);
