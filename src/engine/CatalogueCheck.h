#pragma once

#include <QString>
#include <QStringList>

namespace engine {

class EngineError;
namespace sqlite {
class Connection;
}

// Checks a catalogue file that is not in use, as a restore must before it
// puts the file in place: opened read-only (nothing is written, no lock
// file made), of this program and format, passing SQLite's quick check,
// every stored table definition readable and its table present. Answers
// the names of its tables; throws EngineError Damaged (German, saying what
// was found) otherwise. Defined beside Database, whose format it knows.
QStringList VerifyCatalogue(const QString &file);

namespace detail {
// The check of a catalogue already opened on the connection; an error of
// the engine is not always Damaged, DamagedCatalogue makes it one.
QStringList VerifyOpenCatalogue(sqlite::Connection &connection, const QString &file);
// The error as Damaged, saying which file it is about.
EngineError DamagedCatalogue(const QString &file, const EngineError &error);
} // namespace detail

} // namespace engine
