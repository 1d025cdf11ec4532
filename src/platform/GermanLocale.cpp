#include "GermanLocale.h"

#include <QByteArray>
#include <QLocale>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The variables changed by the pinning with what they held before.
std::vector<std::pair<const char *, std::optional<QByteArray>>> &saved()
{
    static std::vector<std::pair<const char *, std::optional<QByteArray>>> variables;
    return variables;
}

void set(const char *name, const char *value)
{
    const char *before = std::getenv(name);
    saved().emplace_back(name, before ? std::optional<QByteArray>(before) : std::nullopt);
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

} // namespace

void pinGermanLocale()
{
    releaseLocaleEnvironment();
    if (const char *all = std::getenv("LC_ALL"); all && *all) {
        const QByteArray value(all);
        for (const char *category : { "LC_CTYPE", "LC_COLLATE", "LC_PAPER", "LC_NAME", "LC_ADDRESS",
                 "LC_TELEPHONE", "LC_IDENTIFICATION" })
            set(category, value.constData());
        set("LC_ALL", nullptr);
    }
    // Qt's system locale takes its texts (the file dialog's "Byte" of a
    // small file's size) from LC_MESSAGES, or LANG without it; they are no
    // translation of Qt's catalogues but the locale's own words.
    for (const char *category : { "LC_TIME", "LC_NUMERIC", "LC_MONETARY", "LC_MEASUREMENT", "LC_MESSAGES" })
        set(category, "de_DE.UTF-8");
    // Only now: making a locale reads the system's, once.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void releaseLocaleEnvironment()
{
    if (saved().empty())
        return;
    // Back in reverse order, so a variable set twice gets its first value.
    for (auto it = saved().rbegin(); it != saved().rend(); ++it) {
        if (it->second)
            ::setenv(it->first, it->second->constData(), 1);
        else
            ::unsetenv(it->first);
    }
    saved().clear();
    std::setlocale(LC_ALL, "");
}

} // namespace platform
