#pragma once

class QMenu;

// Help on a menu entry: F1 while a menu is open asks for the help context of
// its highlighted entry (the action's "HelpContext" property), else that of
// the menu itself (the menu's own property or its action's). 0 for none.
int MenuHelpContext(const QMenu *menu);

// Help in a modal window: the help context of the focused control or of its
// nearest parent with one, else that of the window itself. 0 for none.
int ModalWindowHelpContext();

// From then on F1 on an open menu with a help context opens that context
// through OpenHelpContext instead of reaching the windows' own F1; a menu
// without one leaves F1 to them. F1 in a modal window opens its context the
// same way: the main window's own F1 never reaches a window that keeps it
// from every other one. Installs once for the whole application.
void InstallMenuHelp();
