/*
 * Turns numeric error codes into file causes and German messages, and builds the exceptions that
 * carry them. EngineError does not compose its own text; the caller passes it in, for instance
 * from causeMessage. Both fall back to fileCauseOfCode when no cause is given, so the exception
 * and its text agree when they receive the same code and cause.
 */
#include "EngineError.h"

namespace engine {

// what() carries a UTF-8 copy for handlers that know only std::exception; message() returns the
// QString itself.
DatabaseError::DatabaseError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{ }

// An explicit cause wins over the code's own: DiskFull without one stores FileCause::DiskFull,
// while KeyViolation without one stays None.
EngineError::EngineError(
    int code, const QString &message, const QString &detail, const QString &table, FileCause cause)
    : DatabaseError(message)
    , m_code(code)
    , m_detail(detail)
    , m_table(table)
    , m_cause(cause == FileCause::None ? fileCauseOfCode(code) : cause)
{ }

FileCause fileCauseOfCode(int code)
{
    switch (code) {
    case ErrorCode::ReadOnly:
        return FileCause::ReadOnlyFile;
    case ErrorCode::DiskFull:
        return FileCause::DiskFull;
    case ErrorCode::WriteFailed:
        return FileCause::InputOutput;
    default:
        return FileCause::None;
    }
}

QString causeMessage(int code, const QString &table, FileCause cause)
{
    // Resolved before the switch, because the ReadOnly, DiskFull and WriteFailed branches put the
    // cause into their sentence.
    if (cause == FileCause::None)
        cause = fileCauseOfCode(code);
    const bool named = !table.isEmpty();
    const QString subject
        = named ? QStringLiteral("Tabelle \"%1.DB\"").arg(table) : QStringLiteral("Die Datenbank");
    switch (code) {
    case ErrorCode::KeyViolation:
        return named
            ? QStringLiteral("Schlüsselverletzung: Doppelter Schlüssel in Tabelle \"%1.DB\".").arg(table)
            : QStringLiteral("Schlüsselverletzung: Doppelter Schlüssel.");
    case ErrorCode::Refused:
        return subject
            + QStringLiteral(" kann nicht geändert werden: die Datenbank hat die Änderung abgewiesen.");
    case ErrorCode::ReadOnly:
        return subject + QStringLiteral(" kann nicht geändert werden: ") + FileCauseText(cause)
            + QLatin1Char('.');
    case ErrorCode::DiskFull:
    case ErrorCode::WriteFailed:
        return subject + QStringLiteral(" kann nicht geschrieben werden: ") + FileCauseText(cause)
            + QLatin1Char('.');
    case ErrorCode::FileLocked:
    case ErrorCode::TableBusy:
        return subject + QStringLiteral(" ist gesperrt: ein anderes Programm hält die Datenbank.");
    case ErrorCode::Damaged:
        return named ? QStringLiteral("Beschädigte Datei - anderer Typ als Tabelle: \"%1.DB\".").arg(table)
                     : QStringLiteral("Beschädigte Datei - anderer Typ als Tabelle.");
    case ErrorCode::IndexOutOfDate:
        return named ? QStringLiteral("Ein Index der Tabelle \"%1.DB\" ist beschädigt.").arg(table)
                     : QStringLiteral("Ein Index der Datenbank ist beschädigt.");
    // Codes without wording of their own, such as TableMissing or OutOfRange, end here, so only
    // the numeric code tells them apart.
    default:
        return named ? QStringLiteral("Datenbankfehler in Tabelle \"%1.DB\".").arg(table)
                     : QStringLiteral("Datenbankfehler.");
    }
}

} // namespace engine
