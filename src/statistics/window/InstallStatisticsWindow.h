#pragma once

// Registers the statistics window as view 5 of the main window.
void InstallStatisticsWindow();
