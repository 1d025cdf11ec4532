/*
 * Searches folder trees for databases and reports them through callbacks. Run takes each root in
 * turn, resolves a folder to its real path, drops system folders and those already seen, and then
 * either reports its databases or queues its sub-folders. Folders are recognised by device and
 * inode, so links cannot lead the search in circles. Abort is checked between folders and can be
 * set from a callback; Run does not reset it.
 */
#include "DatabaseWalk.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

using FolderId = std::pair<dev_t, ino_t>;

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Resolves symbolic links and dot parts. An empty result means that the path does not exist or
// cannot be reached, and Run then passes over it.
QString canonical(const QString &folder)
{
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(folder).constData(), resolved))
        return QString();
    return QFile::decodeName(resolved);
}

// The sub-folders of a folder (symbolic links to folders included),
// sorted by name; nothing when it cannot be read.
std::vector<QString> subFolders(const QString &folder)
{
    std::vector<QString> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // Some file systems do not report a type, and a link may point to a file. Both are let
        // through here and sorted out by the stat call in Run.
        const bool maybeFolder
            = entry->d_type == DT_DIR || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        if (maybeFolder)
            names.push_back(QFile::decodeName(name));
    }
    ::closedir(dir);
    // Names that differ only in case are ordered by the exact comparison, so "Bilder" comes before
    // "bilder" and the order does not depend on the file system.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace

// Expects a resolved path, as a link into one of these folders would otherwise go unnoticed. The
// added slash makes /dev/shm match but not /developer.
bool TDatabaseWalk::IsLeftOut(const QString &canonicalFolder)
{
    for (const char *name : { "/proc", "/sys", "/dev", "/run" }) {
        const QString top = QString::fromLatin1(name);
        if (canonicalFolder == top || canonicalFolder.startsWith(top + QLatin1Char('/')))
            return true;
    }
    return false;
}

// Looks for DB/Katalog.DB directly below the folder, in upper or lower case. Where several
// spellings of the sub-folder exist, each is tried until one holds the file.
bool TDatabaseWalk::IsDatabaseFolder(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (sub.compare(QLatin1String("DB"), Qt::CaseInsensitive) != 0)
            continue;
        const QStringList files = QDir(dir.filePath(sub)).entryList(QDir::Files | QDir::Hidden);
        for (const QString &file : files) {
            if (file.compare(QLatin1String("Katalog.DB"), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

QList<TFoundDatabase> TDatabaseWalk::DatabasesOf(const QString &folder)
{
    QList<TFoundDatabase> found;
    const QString path = withSlash(folder);
    QStringList files = QDir(path).entryList(QDir::Files | QDir::Hidden);
    std::sort(files.begin(), files.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &file : std::as_const(files)) {
        // The name needs at least one character before the six of the ending: "Archiv.tx2db" gives
        // "Archiv", while a file called just ".tx2db" is passed over.
        if (file.size() > 6 && file.endsWith(QLatin1String(".tx2db"), Qt::CaseInsensitive))
            found.append({ file.left(file.size() - 6), path });
    }
    // The result is never empty, so a database folder without a settings file is still reported
    // once.
    if (found.isEmpty())
        found.append({ QStringLiteral("???"), path });
    return found;
}

bool TDatabaseWalk::Run(const QStringList &roots)
{
    // Shared by all roots, so overlapping roots do not report a database twice.
    std::set<FolderId> visited;
    // Depth first, in name order: a stack of folders still to search.
    std::vector<QString> stack;
    for (const QString &root : roots) {
        if (Abort)
            break;
        stack.push_back(root);
        while (!stack.empty() && !Abort) {
            const QString given = stack.back();
            stack.pop_back();
            // The resolved path serves the checks only. Callbacks and sub-folders keep the path by
            // which the folder was reached, link names included.
            const QString real = canonical(given);
            if (real.isEmpty() || IsLeftOut(real))
                continue;
            struct stat info
            {
            };
            if (::stat(QFile::encodeName(real).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
                continue;
            if (!visited.insert({ info.st_dev, info.st_ino }).second)
                continue;
            const QString folder = withSlash(given);
            if (IsDatabaseFolder(folder)) {
                for (const TFoundDatabase &found : DatabasesOf(folder)) {
                    if (OnFound)
                        OnFound(found);
                }
                // A database folder is not searched any deeper, and OnFolder is not called for it.
                continue;
            }
            if (OnFolder)
                OnFolder(folder);
            const std::vector<QString> names = subFolders(folder);
            // Pushed in reverse because the stack gives back the last entry first: of A, B and C,
            // A is searched first, with everything below it, before B.
            for (auto it = names.rbegin(); it != names.rend(); ++it)
                stack.push_back(folder + *it);
        }
        stack.clear();
    }
    return !Abort;
}
