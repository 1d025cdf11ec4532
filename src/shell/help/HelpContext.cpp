/*
 * Keeps a widget's help number in a dynamic property and finds the nearest one by climbing the
 * parents; an unset property reads as 0, so 0 means none.
 */
#include "HelpContext.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr char kHelpContextProperty[] = "tvxHelpContext";
}

void SetHelpContext(QWidget *widget, int context)
{
    if (widget)
        widget->setProperty(kHelpContextProperty, context);
}

int OwnHelpContext(const QWidget *widget)
{
    return widget ? widget->property(kHelpContextProperty).toInt() : 0;
}

int HelpContextOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const int context = OwnHelpContext(w))
            return context;
    }
    return 0;
}
