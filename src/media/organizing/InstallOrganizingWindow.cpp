#include "InstallOrganizingWindow.h"

#include "TFrmOrganisieren.h"
#include "TView.h"

void InstallOrganizingWindow()
{
    // Made on first use and kept until the program ends.
    RegisterView(ViewOrganisieren, [] { return static_cast<TView *>(new TFrmOrganisieren); });
}
