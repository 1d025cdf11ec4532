#pragma once

#include <QString>
#include <QVariantList>

// The runtime's Format over a list of values, as message texts use it:
// "%" [index ":"] ["-"] [width] ["." precision] type, with the types d
// (integer; precision = least digits), u, x (hexadecimal, upper case), s
// (text; precision = most characters), f, n (with thousands separators),
// e, g (numbers), and "%%". Width and precision may be "*" (taken from the
// values). Numbers are written the German way (decimal comma, "." between
// thousands). A pattern that needs a value the list does not hold, or a
// value of another kind, raises EConvertError.
QString FormatValues(const QString &pattern, const QVariantList &values);
