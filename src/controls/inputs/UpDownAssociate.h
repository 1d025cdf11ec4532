#pragma once

#include "UpDownTypes.h"

#include <QAbstractItemView>
#include <QRect>
#include <QWidget>

// How an up-down of either kind finds, checks and stands beside the control
// it serves.

// Raises EUpDownAssociateError when another up-down of this kind on the
// parent (as `sameKind` tells) already serves the control.
template<typename TUpDown, typename SameKind>
void CheckNotServedYet(const TUpDown *self, const QWidget *control, SameKind sameKind)
{
    if (!control || !self->parentWidget())
        return;
    const auto siblings = self->parentWidget()->template findChildren<TUpDown *>(Qt::FindDirectChildrenOnly);
    for (const TUpDown *other : siblings)
        if (other != self && sameKind(other) && other->Associate() == control)
            throw EUpDownAssociateError(QStringLiteral("%1 ist bereits mit %2 verknüpft")
                                            .arg(control->objectName(), other->objectName()));
}

// A sibling that is neither an up-down of this kind nor a list can be served.
template<typename TUpDown> bool CanBeServed(const QWidget *self, const QWidget *control)
{
    return control && control->parentWidget() == self->parentWidget()
        && !qobject_cast<const TUpDown *>(control) && !qobject_cast<const QAbstractItemView *>(control);
}

// The top-left corner of an up-down of this width beside the associate's
// bounds, which stay as they are.
inline QPoint PlaceBeside(const QRect &bounds, TUDAlignButton align, int width)
{
    return QPoint(
        align == TUDAlignButton::udRight ? bounds.x() + bounds.width() : bounds.x() - width, bounds.y());
}

// The side for the other layout direction.
inline TUDAlignButton Mirrored(TUDAlignButton align)
{
    return align == TUDAlignButton::udRight ? TUDAlignButton::udLeft : TUDAlignButton::udRight;
}
