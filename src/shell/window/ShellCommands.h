#pragma once

#include <QSet>
#include <QString>

#include <functional>

class QWidget;
struct TMediumInfo;

// The main window's commands whose work lives in later libraries (database
// commands, media and recording commands, backup, exchange, printing, the
// options dialog, the search windows). Each library installs its handler
// under the action's name when it starts; until then the action stays
// disabled, so no menu entry pretends to work.
using TCommandHandler = std::function<void()>;
void SetCommand(const QString &actionName, TCommandHandler handler);
// An empty function when nothing is installed.
TCommandHandler Command(const QString &actionName);
bool CommandInstalled(const QString &actionName);

// Opening a database with its dialogs (the database commands). Without a
// handler the main window opens it itself, without the extra checks.
using TOpenDatabaseHandler = std::function<void(const QString &folder, const QString &name)>;
void SetOpenDatabaseHandler(TOpenDatabaseHandler handler);
TOpenDatabaseHandler OpenDatabaseHandler();

// The automatic-backup check with the moments that apply (1 start or
// opening, 2 end or closing, 3 after new recordings). Nothing without one.
using TBackupCheck = std::function<void(QWidget *owner, const QSet<int> &moments)>;
void SetBackupCheck(TBackupCheck check);
void CheckAutomaticBackup(QWidget *owner, const QSet<int> &moments);

// The index check and repair of the current database; true when it
// repaired something. Without one, nothing is repaired.
using TIndexCheck = std::function<bool()>;
void SetIndexCheck(TIndexCheck check);
bool RunIndexCheck();
bool IndexCheckInstalled();

// The medium dialog (TDlgMedien.MediumAendern): nullptr in the variable asks
// for a new medium proposed with prefix, number and kind (0 the default
// kind); otherwise that medium is changed and the other arguments are
// ignored. True when confirmed; the variable then holds the saved medium.
// Without a dialog nothing happens and the result is false.
using TMediumDialog
    = std::function<bool(TMediumInfo *&medium, const QString &prefix, int number, quint8 kind)>;
void SetMediumDialog(TMediumDialog dialog);
bool MediumDialogInstalled();
bool RunMediumDialog(TMediumInfo *&medium, const QString &prefix, int number, quint8 kind);

// What later libraries free when a database closes (the entry window and
// the pick dialogs hold its records), run in the order added, after the
// views heard of it and before the tables close.
void AddDatabaseClosedHandler(std::function<void()> handler);
void RunDatabaseClosedHandlers();

// A page of a view that a later library brings (the print window's list
// tabs): its action stays disabled while the page is unavailable.
void SetViewPageAvailable(const QString &actionName, bool available);
bool ViewPageAvailable(const QString &actionName);
// Removes every handler (tests).
void ClearShellCommands();
