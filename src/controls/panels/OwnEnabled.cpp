/*
 * Passes an enabled state down a widget tree and reads it back, with a dynamic_cast to TOwnEnabled
 * deciding whose flag counts.
 */
#include "OwnEnabled.h"

#include <QWidget>

void SwitchChildrenEnabled(QWidget *container, bool value, EnablingOrder order)
{
    const auto children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // Dialogs and other top-level windows parented to the container keep their state, even
        // those with a flag of their own.
        if (child->isWindow())
            continue;
        if (auto *own = dynamic_cast<TOwnEnabled *>(child)) {
            own->SetEnabled(value);
            continue;
        }
        if (order == EnablingOrder::ChildrenFirst) {
            SwitchChildrenEnabled(child, value, order);
            child->setEnabled(value);
        } else {
            child->setEnabled(value);
            SwitchChildrenEnabled(child, value, order);
        }
    }
}

bool ControlEnabled(const QWidget *control)
{
    if (const auto *own = dynamic_cast<const TOwnEnabled *>(control))
        return own->Enabled();
    return control->isEnabled();
}
