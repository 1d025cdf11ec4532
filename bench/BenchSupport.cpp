#include "BenchSupport.h"

#include <QByteArray>

#include <sqlite3.h>
#include <sys/resource.h>

namespace benchsupport {

long peakRssKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

const QStringList &sampleTitles()
{
    static const QStringList titles { QStringLiteral("Der Name der Rose"),
        QStringLiteral("Tatort: Reifezeugnis"), QStringLiteral("Die Blechtrommel"),
        QStringLiteral("Das Boot"), QStringLiteral("Lola rennt"),
        QStringLiteral("Heimat – Eine deutsche Chronik"), QStringLiteral("Sportschau"),
        QStringLiteral("Ein Käfig voller Narren"), QStringLiteral("Tagesschau"),
        QStringLiteral("Metropolis") };
    return titles;
}

int sampleMediumKind(int i)
{
    switch (i % 10) {
    case 0:
        return 1; // internal data carrier
    case 1:
        return 4; // external data carrier
    case 2:
    case 3:
        return 3; // DVD
    default:
        return 2; // cassette
    }
}

qint64 readEveryValue(sqlite3_stmt *statement)
{
    qint64 checksum = 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                checksum += sqlite3_column_int64(statement, c);
                break;
            case SQLITE_FLOAT:
                checksum += qint64(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                checksum
                    += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                        sqlite3_column_bytes(statement, c))
                           .size();
                break;
            case SQLITE_BLOB:
                checksum += QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, c)),
                    sqlite3_column_bytes(statement, c))
                                .size();
                break;
            default:
                break;
            }
        }
    }
    return checksum;
}

} // namespace benchsupport
