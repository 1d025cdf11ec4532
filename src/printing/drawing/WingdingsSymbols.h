#pragma once

#include <QString>

// Texts drawn in the symbol font "Wingdings" name their symbols by its
// character codes; this desktop has no such font, so the codes become the
// matching Unicode symbols, drawn in an ordinary font (DejaVu Sans has
// them). A code without a known symbol gives an empty text.
QString WingdingsSymbol(int code);
