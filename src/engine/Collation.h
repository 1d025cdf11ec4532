#pragma once

#include <QStringView>

#include <string>
#include <string_view>

namespace engine {

// The catalogue's one case-insensitive order, used by every case-insensitive
// index and every in-memory list that must agree with one.
//
// Letters compare without case (a = A, ä = Ä); an accented letter sorts
// right after its base letter (a < ä < b), ß after s but never equal to
// "ss". "~" sorts above every other character, so the range "text" ..
// "text~" holds exactly the entries that begin with "text".
int compareGerman(std::string_view utf8a, std::string_view utf8b);
int compareGerman(QStringView a, QStringView b);

// Appends the text's key in that order: two keys compared byte by byte
// (memcmp, the shorter first where one begins the other) order as
// compareGerman orders their texts, and equal texts give equal keys. A key
// ends itself, so whatever follows it in a longer key counts only between
// equal texts. Sorting many texts by keys made once each costs what memcmp
// costs instead of folding both texts at every comparison.
void appendGermanSortKey(QStringView text, std::string &key);
// Appends a number's key: eight bytes whose memcmp order is the numbers'
// order, negative ones first (numbers and dates of a sort key).
void appendSortNumber(qint64 value, std::string &key);

// Name under which the order is registered on every connection.
inline constexpr const char *germanCollationName = "TVX_DE";

} // namespace engine
