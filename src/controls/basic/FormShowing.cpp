#include "FormShowing.h"
#include "EventGuard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

const char showingProperty[] = "tvxFormShowing";

// Qt sends a window first QEvent::Show (its showEvent, the form's show
// handler, runs then) and after it QEvent::ShowToParent; the span between
// the two is the time the form is being shown. A spontaneous Show (the
// window manager restoring a minimized window) is no showing of the form.
class FormShowingTracker final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return RunGuarded(true, [&]() -> bool {
            const QEvent::Type type = event->type();
            if (type != QEvent::Show && type != QEvent::ShowToParent && type != QEvent::Hide)
                return false;
            if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
                return false;
            if (type == QEvent::Show && !event->spontaneous())
                watched->setProperty(showingProperty, true);
            else if (type != QEvent::Show)
                watched->setProperty(showingProperty, QVariant());
            return false;
        });
    }
};

} // namespace

bool IsFormShowing(const QWidget *form)
{
    return form && form->property(showingProperty).toBool();
}

void TrackFormShowing()
{
    static FormShowingTracker *tracker = nullptr;
    if (tracker || !qApp)
        return;
    tracker = new FormShowingTracker;
    tracker->setParent(qApp);
    qApp->installEventFilter(tracker);
}
