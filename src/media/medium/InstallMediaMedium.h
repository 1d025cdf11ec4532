#pragma once

// Installs the medium dialog as the main window's and the views' medium
// dialog (ShellCommands.h).
void InstallMediaMedium();
