/*
 * Registers a factory, not a form: each call makes a new TFrmStatistik in its view wrapper.
 */
#include "InstallStatisticsWindow.h"

#include "TFormView.h"
#include "TFrmStatistik.h"

void InstallStatisticsWindow()
{
    RegisterView(ViewStatistik, [] { return new TFormView<TFrmStatistik>(new TFrmStatistik); });
}
