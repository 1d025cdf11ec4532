#pragma once

// Installs the main window's command that takes over the data of a
// version-1 installation ("Daten-Übernahme aus Version 1").
void InstallExchangeVersionOne();

// The command itself: asks, imports into the open (empty) database and
// opens it again.
void AcDBConvertTVX1Execute();
