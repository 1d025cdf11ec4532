#pragma once

#include <QString>

// File-name masks with the rules of Windows, without regard to case, as the
// program's masks ("*.db", "*.*", "TVX2-Stw_P*") were written for them:
// - "*" matches any run of characters; before a "." it stops short of the
//   name's last dot, so "*.db" does not match "a.db.bak";
// - "?" matches one character other than ".", and nothing at a "." or at the
//   end of the name, so "a?.txt" matches "a.txt";
// - a "." before "*" or "?" or at the end of the mask also matches the end of
//   the name, so "*.*" matches names without a dot and "*." only those.
// The short 8.3 names of Windows, through which "*.htm" also finds
// "x.html", do not exist here.
bool matchesWildcard(const QString &fileName, const QString &mask);
