#pragma once

#include <QFont>
#include <QString>

// The program's forms and layouts name the classic Windows faces; this desktop
// draws them with metric-compatible free fonts: "Arial" as Liberation Sans,
// "Times New Roman" as Liberation Serif, "Courier New" as Liberation Mono, and
// "MS Sans Serif", "Tahoma" and "Verdana" as DejaVu Sans. Other names stay.
QString SubstituteFontFamily(const QString &family);

// A font of a form: the substituted face at a height in pixels.
QFont ProgramFont(const QString &family, int pixelSize);
