#pragma once

#include <QtGlobal>

// A colour as the program stores it: $00BBGGRR, a system colour $FF0000nn,
// or one of the special values of the colour controls. Converted to a
// QColor only where it is drawn.
using TColor = qint32;
