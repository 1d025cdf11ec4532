#pragma once

// Installs the main window's backup commands ("AcDBBackup", "AcDBRestore",
// "AcDBAutoBackup"), the automatic-backup check and the database closing
// and opening of the restore. Called once the main window exists.
void InstallExchangeBackup();
