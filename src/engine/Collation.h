#pragma once

#include <QStringView>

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

// Name under which the order is registered on every connection.
inline constexpr const char *germanCollationName = "TVX_DE";

} // namespace engine
