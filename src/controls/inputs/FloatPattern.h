#pragma once

#include <QChar>
#include <QString>

// Number texts of the inputs, always in the pinned German form (decimal
// comma, "." between thousands) whatever the machine's locale says.

QChar InputDecimalSeparator();
QChar InputThousandSeparator();

// The display pattern of a float field in the runtime's FormatFloat notation:
// "#0", then "." and `precision` zeros when precision > 0, with "," in front
// when thousands are grouped (",#0.00").
QString BuildFloatPattern(int precision, bool thousands);

// FormatFloat for the patterns BuildFloatPattern makes: as many decimals as
// the pattern has zeros after ".", grouped when it holds ",".
QString FormatFloatPattern(const QString &pattern, double value);

// The number in the text in German form (thousands separators must already
// be gone); false for anything that is not one whole number.
bool TryParseInputFloat(const QString &text, double &value);
