#pragma once

// Where a window's own control and its menu bar share an accelerator
// (Alt+H for a "&hinzufügen" button and the "&Hilfe" menu), Qt sees an
// ambiguous shortcut and only moves the focus between them. Here the
// window's control wins: a button is pressed, a label's buddy gets the
// focus, as if the menu bar did not have the letter. Two controls of one
// window with the same letter keep Qt's turn-taking.
void InstallMnemonicPrecedence();
