#pragma once

#include <QString>
#include <QStringList>

namespace engine {

// Checks a catalogue file that is not in use, as a restore must before it
// puts the file in place: opened read-only (nothing is written, no lock
// file made), of this program and format, passing SQLite's quick check,
// every stored table definition readable and its table present. Answers
// the names of its tables; throws EngineError Damaged (German, saying what
// was found) otherwise. Defined beside Database, whose format it knows.
QStringList VerifyCatalogue(const QString &file);

} // namespace engine
