#pragma once

#include <QString>

namespace engine {

class Database;

// Secrets of the program (the database password) kept in the catalogue file
// beside the table definitions, so they travel with the database. Only a
// salted, slow hash is stored, never the text.

// Stores the secret under the name; an empty text removes it.
void setSecret(Database &database, const QString &name, const QString &text);
bool hasSecret(Database &database, const QString &name);
// False when there is no such secret.
bool secretMatches(Database &database, const QString &name, const QString &text);

} // namespace engine
