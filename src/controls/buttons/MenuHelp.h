#pragma once

class QMenu;

// Help on a menu entry: F1 while a menu is open asks for the help context of
// its highlighted entry (the action's "HelpContext" property), else that of
// the menu itself (the menu's own property or its action's). 0 for none.
int MenuHelpContext(const QMenu *menu);

// From then on F1 on an open menu with a help context opens that context
// through OpenHelpContext instead of reaching the windows' own F1; a menu
// without one leaves F1 to them. Installs once for the whole application.
void InstallMenuHelp();
