/*
 * Answers where the user's folders are and what the user is called. A folder lookup tries a
 * process-wide map of overrides first and asks Qt only when the kind has no entry there. Nothing
 * is cached, so a changed override shows at the next call.
 */
#include "SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>

#include <map>
#include <pwd.h>
#include <unistd.h>

namespace {

std::map<SpecialFolders::Kind, QString> &overrides()
{
    // Built on first use. No lock guards it, so threads must not change and read overrides at
    // once.
    static std::map<SpecialFolders::Kind, QString> all;
    return all;
}

QString withSlash(const QString &folder)
{
    // Empty stays empty: a lone slash would turn "unknown" into the root folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

QString SpecialFolders::location(Kind kind)
{
    // An override with an empty text is still found here, so it hides the system's answer.
    if (const auto it = overrides().find(kind); it != overrides().end())
        return withSlash(it->second);
    switch (kind) {
    case AppData:
        return withSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    case LocalData:
        return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    case Documents:
        return withSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    case Temp:
        return withSlash(QDir::tempPath());
    case Home:
        return withSlash(QDir::homePath());
    }
    return {};
}

void SpecialFolders::overrideLocation(Kind kind, std::optional<QString> folder)
{
    if (folder)
        overrides()[kind] = *folder;
    else
        overrides().erase(kind);
}

QString currentUserName()
{
    // The account database first: $USER may be missing (services, cron) or
    // stale after su.
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    for (const char *var : { "USER", "LOGNAME" }) {
        const QString name = qEnvironmentVariable(var);
        if (!name.isEmpty())
            return name;
    }
    return {};
}
