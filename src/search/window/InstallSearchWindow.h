#pragma once

// Registers the search window as view 3 of the main window.
void InstallSearchWindow();
