/*
 * Stores the number as a dynamic property on the widget itself; a null control reads as 0.
 */
#include "ControlTag.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr char tagProperty[] = "Tag";
}

int ControlTag(const QWidget *control)
{
    return control ? control->property(tagProperty).toInt() : 0;
}

void SetControlTag(QWidget *control, int tag)
{
    if (control)
        control->setProperty(tagProperty, tag);
}
