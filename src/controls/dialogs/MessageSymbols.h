#pragma once

#include <QImage>

class TMyImageList;

// The kinds of message box; each but the last has a symbol of its own.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The 43 message symbols (32 x 32, "EXTDLGICON00" to "EXTDLGICON42"), made
// on first use.
const TMyImageList &MessageSymbols();

// The symbol of a dialog type (TMsgDlgType), 32 x 32: the desktop theme's
// "dialog-warning", "dialog-error", "dialog-information" or
// "dialog-question", else our own. A null image for mtCustom.
QImage SystemSymbol(int dialogType);
