/*
 * Finds a control's form by climbing its parents to the first window or marked widget; the mark is
 * a dynamic property on the widget itself.
 */
#include "OwnerForm.h"

#include <QVariant>
#include <QWidget>

namespace {
const char formProperty[] = "tvxForm";
}

QWidget *OwnerForm(const QWidget *control)
{
    if (!control)
        return nullptr;
    // The climb starts at the parent, so a control's own mark is not considered.
    QWidget *widget = control->parentWidget();
    while (widget && !widget->isWindow() && !widget->property(formProperty).toBool())
        widget = widget->parentWidget();
    return widget;
}

void MarkAsForm(QWidget *form)
{
    if (form)
        form->setProperty(formProperty, true);
}
