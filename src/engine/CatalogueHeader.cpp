#include "CatalogueHeader.h"

#include <cstring>

namespace engine {

namespace {

std::uint32_t bigEndian(const unsigned char *p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

} // namespace

QString CatalogueHeaderProblem(const char *bytes, qint64 count, qint64 fileSize)
{
    static constexpr char magic[] = "SQLite format 3";
    if (count < CatalogueHeaderSize)
        return QStringLiteral("die Datei ist zu kurz für eine Datenbank.");
    const auto *header = reinterpret_cast<const unsigned char *>(bytes);
    if (std::memcmp(header, magic, sizeof magic) != 0)
        return QStringLiteral("die Datei ist keine SQLite-Datenbank.");
    if (bigEndian(header + 68, 4) != CatalogueApplicationId)
        return QStringLiteral("sie ist keine Datenbank dieses Programms.");
    // 1 stands for 65536, which two bytes cannot hold.
    const std::uint32_t stored = bigEndian(header + 16, 2);
    const qint64 pageSize = stored == 1 ? 65536 : qint64(stored);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("die Seitengröße %1 ist ungültig.").arg(pageSize);
    // The page count is the file's own only while the counter it was
    // written with matches the change counter; every version of SQLite
    // this program writes with keeps them equal.
    const qint64 pages = bigEndian(header + 28, 4);
    if (bigEndian(header + 92, 4) != bigEndian(header + 24, 4) || pages < 1)
        return QStringLiteral("ihr Kopf nennt keine gültige Seitenzahl.");
    if (pages * pageSize != fileSize)
        return QStringLiteral("sie soll %1 Bytes groß sein, ihr Kopf nennt aber %2 Seiten zu %3 Bytes.")
            .arg(fileSize)
            .arg(pages)
            .arg(pageSize);
    return QString();
}

} // namespace engine
