#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The dialogs the database commands open, which live in the exchange
// library above the shell: the database folder dialog and the database
// search. That library installs them (InstallExchangeFolders); until then
// the commands that need them stay disabled.

// Why the folder dialog is asked.
enum TDatabaseFolderMode : int {
    dfmNewDatabase = 0,
    dfmFirstStart = 1,
    dfmMove = 2,
    dfmCopy = 3,
};

// Asks for a database folder and name (both in and out). True on OK; the
// create flag is then false when the user chose to use a database already
// present in the folder (only on a first start).
using TDatabaseFolderDialog = std::function<bool(
    QWidget *owner, TDatabaseFolderMode mode, QString &folder, QString &name, bool &create)>;
void SetDatabaseFolderDialog(TDatabaseFolderDialog dialog);
bool DatabaseFolderDialogInstalled();
// False without a dialog.
bool RunDatabaseFolderDialog(
    QWidget *owner, TDatabaseFolderMode mode, QString &folder, QString &name, bool &create);

// Searches the drives for databases; true when the user chose one (name
// and folder, the folder ending with "/").
using TDatabaseSearchDialog = std::function<bool(QWidget *owner, QString &name, QString &folder)>;
void SetDatabaseSearchDialog(TDatabaseSearchDialog dialog);
bool DatabaseSearchDialogInstalled();
bool RunDatabaseSearchDialog(QWidget *owner, QString &name, QString &folder);

// The open dialog of "Öffnen ...": the chosen settings file, or nothing on
// Cancel. The shell's own file dialog unless a test puts another here
// (nullptr restores it).
using TDatabaseFileQuestion
    = std::function<std::optional<QString>(QWidget *owner, const QString &startFolder)>;
void SetDatabaseFileQuestion(TDatabaseFileQuestion question);
std::optional<QString> AskDatabaseFile(QWidget *owner, const QString &startFolder);

// Installs the main window's database commands (new, search, open, rename,
// copy, move, pack, delete) and its opening with dialogs as the open
// handler. Commands whose dialog is not installed yet stay out; call it
// again after a dialog was installed. The main window's actions follow at
// once when it exists.
void InstallDatabaseCommands();

// Removes the dialogs, the file question and the installed state (tests).
void ClearDatabaseFolderDialogs();
