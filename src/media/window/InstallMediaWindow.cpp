#include "InstallMediaWindow.h"

#include "TFrmMedienVerw.h"
#include "TView.h"

void InstallMediaWindow()
{
    // The window is made on first use and kept until the program ends: the
    // main window owns it from then on and never frees it before.
    RegisterView(ViewMedienVerw, [] { return static_cast<TView *>(new TFrmMedienVerw); });
}
