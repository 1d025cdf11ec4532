#pragma once

#include <QString>

// The database password. The row of category 0 says whether one is set (its
// ZeigeKlasse flag) and holds its stored form (LbKlasse). The stored form is
// now the marker "*" with a salted, slow hash kept by the engine in the
// catalogue file; a database of an older version still holds the old,
// reversible encoding, which is accepted once and then replaced by the hash.

// The old encoding: each byte becomes two characters, (byte and 15) or 32,
// then ((byte shr 4) and 15) or 32. Kept to read older databases.
QString EncodePassword(const QString &text);

// The stored form that says the hash holds the password (odd in length, so
// no old encoding can be mistaken for it).
inline constexpr char HashedPasswordMarker[] = "*";

// True when the open database asks for a password: its category-0 record
// exists, its flag is on and its stored form is not empty.
bool DatabasePasswordRequired();

// True when the typed text is the password (case and every character
// count). A match against the old encoding replaces it by the hash.
bool PasswordMatches(const QString &typed);

// Sets the password of the open database; an empty text removes it.
void SetDatabasePassword(const QString &text);
