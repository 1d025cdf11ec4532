#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// A database found by the search: its name (the settings file's name
// without ".tx2db", "???" when the folder has none) and its folder, ending
// with "/".
struct TFoundDatabase
{
    QString Name;
    QString Folder;
    bool operator==(const TFoundDatabase &) const = default;
};

// The walk of the database search over folders, without widgets, for any
// thread. A database folder is one whose "DB" folder holds the catalogue
// file; its databases are listed and its sub-folders are not searched. A
// folder is entered at most once (by device and inode), so no symbolic
// link leads into a loop, and the system's pseudo folders (/proc, /sys,
// /dev, /run) are left out. Unreadable folders are skipped.
class TDatabaseWalk
{
public:
    // Called in the walking thread before a folder that is no database
    // folder is searched.
    std::function<void(const QString &folder)> OnFolder;
    // Called in the walking thread for each database found.
    std::function<void(const TFoundDatabase &found)> OnFound;
    // Set from any thread: the walk ends before the next folder.
    std::atomic<bool> Abort { false };

    // Searches each root in order (and each folder at most once over all
    // of them) until aborted; returns false when aborted.
    bool Run(const QStringList &roots);

    static bool IsDatabaseFolder(const QString &folder);
    static QList<TFoundDatabase> DatabasesOf(const QString &folder);
    static bool IsLeftOut(const QString &canonicalFolder);
};
