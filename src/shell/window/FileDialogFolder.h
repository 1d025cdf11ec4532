#pragma once

#include <QString>

// Where the main window's open and save dialogs of exchange files start:
// the folder of the last file chosen in one of them during this run, at
// first the user's documents folder (never the folder the program happened
// to be started from). Ends with "/".
QString FileDialogFolder();
// Takes the folder of a chosen file as the next start; an empty name (a
// cancelled dialog) changes nothing.
void RememberFileDialogFolder(const QString &file);
