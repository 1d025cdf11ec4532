#pragma once

// Installs the database folder dialog and the database search for the main
// window's database commands.
void InstallExchangeFolders();
