#pragma once

// Where a window's own control and its menu bar share an accelerator
// (Alt+H for a "&hinzufügen" button of the shown view and the "&Hilfe"
// menu), Qt sees an ambiguous shortcut and only moves the focus between
// them. Here the menu bar wins: the menu opens, whichever of the two Qt
// hands the key to. Two controls of one window with the same letter keep
// Qt's turn-taking.
void InstallMnemonicPrecedence();
