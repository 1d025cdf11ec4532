#pragma once

// Installs the index check and repair for the main window.
void InstallExchangeMaintenance();
