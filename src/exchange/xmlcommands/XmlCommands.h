#pragma once

#include <QString>

#include <functional>

// Installs the main window's "&Exportieren ..." and "&Importieren ..."
// commands of the database menu, the status popup of the exchange library
// and what the windows do when a failed import loads the catalogue again.
void InstallExchangeXml();

// The file dialogs of the commands: save (export) or open (import) with the
// title and the proposed file name; the chosen file, or empty when
// cancelled. Tests answer it; the program asks the desktop's file dialog.
using TXmlFileQuestion = std::function<QString(bool save, const QString &title, const QString &fileName)>;
void SetXmlFileQuestion(TXmlFileQuestion question);

// After a catalogue import: the organizing window and the presets window
// reload their pages. Each installs its own slot when it comes (empty until
// then); the slots run in this order.
using TCatalogueImported = std::function<void()>;
enum class CatalogueImportedSlot { OrganizingWindow = 0, PresetsWindow = 1 };
void SetCatalogueImportedHook(CatalogueImportedSlot slot, TCatalogueImported hook);
// The presets window's slot.
void SetCatalogueImportedHook(TCatalogueImported hook);

// The two commands, as the actions run them.
void AcDBExportierenExecute();
void AcDBImportierenExecute();
