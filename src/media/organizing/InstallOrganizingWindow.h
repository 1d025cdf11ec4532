#pragma once

// Registers the organizing window as view 2 of the main window. Called once
// from the program's start, before the main window is made.
void InstallOrganizingWindow();
