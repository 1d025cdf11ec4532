#pragma once

// Registers the media window as view 1 of the main window and installs the
// main window's routines it calls, as far as the main window offers them.
// Called once from the program's start, after the main window exists.
void InstallMediaWindow();
