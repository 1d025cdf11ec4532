#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The start-up side of the program's basics: the folders it works in, its
// command-line switches, the optional debug log and the guard that keeps one
// copy of the program running per user. Folder texts end with "/".
//
// InitBasics runs first at program start (before the settings are opened)
// and DoneBasics at its end; the folder and switch routines start the
// basics on their own (from the application's command line) when nobody has
// yet, so an early caller never sees empty folders or misses a switch.

extern QString ProgramFolder; // folder of the program file (read-only at run time)
extern QString ProgramBaseName; // program file name without folder and extension
extern QString TempFolder;
extern bool DebugLogEnabled; // a parameter begins with "-Debug" (any case)
extern QString ProgramDataFolder; // set by SetProgramDataFolder
extern QString SingleInstanceTitle;
extern bool SingleInstanceExiting; // this copy found another running copy and ends

// Fills the globals from the application's command line (or the given
// parameters, without the program name) and creates the debug log when asked.
void InitBasics();
void InitBasics(const QStringList &parameters);
// Closes the debug log and gives up the single-instance guard.
void DoneBasics();

// The command-line parameters the switches are read from (program name excluded).
QStringList ProgramParameters();

// The program's own data folder (QStandardPaths::AppDataLocation); when the
// desktop names none, "Data/" under the program folder. Created when missing.
QString GetAppDataFolder();
// The per-user data root of applications (~/.local/share/); when unknown,
// ".local/share/" in the home folder. Created when missing.
QString GetLocalAppDataRoot();
// GetLocalAppDataRoot + "Zorva/", created; computed once.
QString GetLocalDataDir();
// The documents folder; when unknown, the home folder. Created when missing.
QString GetDocumentsFolder();
// The login name of the user; empty when unknown.
QString GetWindowsUserName();

// ProgramDataFolder = GetAppDataFolder, plus the sub-folder and "/" when one is given.
void SetProgramDataFolder(const QString &subFolder = QString());

bool HasParam(const QString &prefix);
QString GetParamValue(const QString &prefix);

// Path of the debug log ("@DebugProt-" + user name + ".txt" in the data
// folder); the file exists only when DebugLogEnabled.
QString DebugLogFileName();
bool DebugLogOpen();

// When another copy with the same title runs for this user: hands it this
// copy's command line, sets SingleInstanceExiting and ends the program at
// once. Otherwise this copy becomes the one that later starts reach.
void EnsureSingleInstance(const QString &title);

// What the running copy does with the command line of a later start, after
// its window was brought to the front (the shell opens a database named in
// it). Runs in the GUI thread; an empty handler does nothing more.
using SecondStartHandler = std::function<void(const QStringList &parameters)>;
void SetSecondStartHandler(SecondStartHandler handler);
