#pragma once

// Installs the entry window (TFrmEingabe) into the model's entry points
// and registers the recording information view (TFrmAufnInfo) with the
// main window; called by the program once the main window exists.
void InstallMediaEntry();
// The database closes: the entry window is freed (writing its recording
// defaults) and the information view goes.
void CloseMediaEntryWindows();
