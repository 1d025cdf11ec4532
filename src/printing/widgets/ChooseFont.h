#pragma once

#include "TFont.h"

#include <QWidget>

#include <functional>

class QFontDialog;
class QLabel;
class QPainter;

// The font choice of the print window: the desktop's font dialog with a copy
// of the font, sizes held within the limits (the dialog itself cannot limit
// them: a size outside is brought to the nearest limit, before the dialog
// and after it). A chosen font that runs wider than Courier New at that size
// is confirmed, but a note advises a smaller one. True on OK.
bool ChooseFont(QWidget *owner, TFont &font, int minSize, int maxSize);

// Where the dialog is shown; tests answer it instead (they may change the
// dialog's font before they answer 1 for OK).
using FontDialogRunner = std::function<int(QFontDialog &dialog)>;
void SetFontDialogRunner(FontDialogRunner runner);

// Whether "Klassifizierung" in the font runs wider than in Courier New at
// the same size, both measured at the 0.01 mm pages' height.
bool FontLooksTooWide(const TFont &font);

// The label takes the font and shows "Name (Size Pt)".
void SetFontCaption(QLabel *label, const TFont &font);
