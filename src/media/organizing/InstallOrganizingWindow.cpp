#include "InstallOrganizingWindow.h"

#include "TFrmOrganisieren.h"
#include "TView.h"
#include "XmlCommands.h"

void InstallOrganizingWindow()
{
    // Made on first use and kept until the program ends.
    RegisterView(ViewOrganisieren, [] { return static_cast<TView *>(new TFrmOrganisieren); });
    // An imported catalogue replaces every record the window shows.
    SetCatalogueImportedHook(CatalogueImportedSlot::OrganizingWindow, [] {
        if (TFrmOrganisieren *window = FrmOrganisieren())
            window->CatalogueReloaded();
    });
}
