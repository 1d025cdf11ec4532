/*
 * Keeps the main window in one guarded pointer, which reads null once that window is destroyed.
 */
#include "ApplicationMainForm.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget> mainForm;

} // namespace

QWidget *ApplicationMainForm()
{
    return mainForm;
}

void SetApplicationMainForm(QWidget *form)
{
    mainForm = form;
}
