#pragma once

// Registers the presets window as view 7 and installs its invalidation for
// the windows that add lookup entries.
void InstallMediaPresets();
// After an XML import of a whole database: the presets window, when it
// exists, reloads its shown page at once.
void PresetsCatalogueImported();
