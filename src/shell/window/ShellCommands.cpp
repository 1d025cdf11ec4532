/*
 * Keeps the handlers that libraries register for the main window, so the shell can call them
 * without knowing those libraries. Commands and the pages marked unavailable are looked up by
 * action name; the other handlers have one slot each, where a new one replaces the old, except the
 * database-closed handlers, which accumulate. Running an empty slot does nothing or gives false or
 * nullptr.
 */
#include "ShellCommands.h"

#include "RecordingInfoHost.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

// Holds only the names marked unavailable, so an action nobody mentioned counts as available.
QSet<QString> &unavailablePages()
{
    static QSet<QString> names;
    return names;
}

// Created on first use, so it exists even for a call made during static initialization.
QHash<QString, TCommandHandler> &commands()
{
    static QHash<QString, TCommandHandler> list;
    return list;
}

std::vector<std::function<void()>> &databaseClosedHandlers()
{
    static std::vector<std::function<void()>> handlers;
    return handlers;
}

TOpenDatabaseHandler openHandler;
TBackupCheck backupCheck;
TIndexCheck indexCheck;
TMediumDialog mediumDialog;
TRecordingInfoViewFactory recordingInfoViewFactory;

} // namespace

void SetCommand(const QString &actionName, TCommandHandler handler)
{
    // An empty handler removes the entry, so CommandInstalled can test the key alone.
    if (handler)
        commands().insert(actionName, std::move(handler));
    else
        commands().remove(actionName);
}

TCommandHandler Command(const QString &actionName)
{
    // Returns a copy: a handler may replace or remove its own entry while it runs.
    return commands().value(actionName);
}

bool CommandInstalled(const QString &actionName)
{
    return commands().contains(actionName);
}

void SetOpenDatabaseHandler(TOpenDatabaseHandler handler)
{
    openHandler = std::move(handler);
}

TOpenDatabaseHandler OpenDatabaseHandler()
{
    return openHandler;
}

void SetBackupCheck(TBackupCheck check)
{
    backupCheck = std::move(check);
}

void CheckAutomaticBackup(QWidget *owner, const QSet<int> &moments)
{
    if (backupCheck)
        backupCheck(owner, moments);
}

void SetIndexCheck(TIndexCheck check)
{
    indexCheck = std::move(check);
}

bool RunIndexCheck()
{
    return indexCheck ? indexCheck() : false;
}

bool IndexCheckInstalled()
{
    return static_cast<bool>(indexCheck);
}

void SetMediumDialog(TMediumDialog dialog)
{
    mediumDialog = std::move(dialog);
}

bool MediumDialogInstalled()
{
    return static_cast<bool>(mediumDialog);
}

bool RunMediumDialog(TMediumInfo *&medium, const QString &prefix, int number, quint8 kind)
{
    return mediumDialog ? mediumDialog(medium, prefix, number, kind) : false;
}

void AddDatabaseClosedHandler(std::function<void()> handler)
{
    databaseClosedHandlers().push_back(std::move(handler));
}

void RunDatabaseClosedHandlers()
{
    // Iterates the live vector: a handler must not add another one here, since growing the vector
    // would invalidate the loop.
    for (const auto &handler : databaseClosedHandlers())
        handler();
}

void SetViewPageAvailable(const QString &actionName, bool available)
{
    if (available)
        unavailablePages().remove(actionName);
    else
        unavailablePages().insert(actionName);
}

bool ViewPageAvailable(const QString &actionName)
{
    return !unavailablePages().contains(actionName);
}

void ClearShellCommands()
{
    unavailablePages().clear();
    databaseClosedHandlers().clear();
    mediumDialog = nullptr;
    commands().clear();
    openHandler = nullptr;
    backupCheck = nullptr;
    indexCheck = nullptr;
}

void SetRecordingInfoViewFactory(TRecordingInfoViewFactory factory)
{
    recordingInfoViewFactory = std::move(factory);
}

TRecordingInfoView *RecordingInfoView()
{
    return recordingInfoViewFactory ? recordingInfoViewFactory() : nullptr;
}

bool RecordingInfoViewRegistered()
{
    return bool(recordingInfoViewFactory);
}
