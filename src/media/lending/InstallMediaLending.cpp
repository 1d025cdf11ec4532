/*
 * Registers a factory; window and view are built when it runs.
 */
#include "InstallMediaLending.h"

#include "TFormView.h"
#include "TFrmVerleihVerw.h"

void InstallMediaLending()
{
    RegisterView(ViewVerleihVerw, [] { return new TFormView<TFrmVerleihVerw>(new TFrmVerleihVerw); });
}
