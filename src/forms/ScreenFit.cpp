#include "ScreenFit.h"

#include "ApplicationMainForm.h"
#include "EventGuard.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace {

// Before its platform window exists a window has no frame; its frame
// geometry then is no measure at all.
bool hasFrame(const QWidget *window)
{
    return window->testAttribute(Qt::WA_WState_Created)
        && window->frameGeometry().size() != window->geometry().size();
}

// Fits each window as it is shown; Qt sends the show event before the
// window is mapped, so the window manager gets the fitted place.
class ScreenFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return RunGuarded(true, [&]() -> bool {
            if (!watched->isWidgetType())
                return false;
            auto *widget = static_cast<QWidget *>(watched);
            switch (event->type()) {
            case QEvent::Show: {
                // Menus, drop-down lists and tooltips place themselves.
                const Qt::WindowType type = widget->windowType();
                if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
                    FitOnScreen(widget);
                break;
            }
            case QEvent::WindowStateChange:
                // Un-maximized, a window goes back to its normal rectangle,
                // which may come from a larger screen. The window manager
                // resizes and moves it there in steps of their own, before or
                // after this event: it is fitted once the events waiting have
                // run, and at each step that comes in the moment after.
                if (widget->isWindow()
                    && (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMaximized)
                    && !(widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
                    widget->setProperty(unmaximizedProperty, true);
                    QTimer::singleShot(0, widget, Guarded([widget] { FitOnScreen(widget); }));
                    QTimer::singleShot(unmaximizedSteps, widget,
                        Guarded([widget] { widget->setProperty(unmaximizedProperty, QVariant()); }));
                }
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (widget->isWindow() && widget->property(unmaximizedProperty).toBool())
                    FitOnScreen(widget);
                break;
            default:
                break;
            }
            return false;
        });
    }

private:
    static constexpr const char *unmaximizedProperty = "tvxUnmaximized";
    // How long after un-maximizing the window manager's steps are awaited.
    static constexpr int unmaximizedSteps = 1000;
};

QPointer<ScreenFitter> screenFitter;

void moveCentred(QWidget *form, const QRect &reference)
{
    SettleLayouts(form);
    // move() places the frame, so the frame is what is centred.
    const QSize size = ExpectedFrameSize(form);
    form->move(reference.left() + (reference.width() - size.width()) / 2,
        reference.top() + (reference.height() - size.height()) / 2);
    FitOnScreen(form);
}

// A form centred before it is shown has no frame yet, and its content may
// still grow as it is shown (pages and boxes that size themselves then):
// it is centred again as it is shown, by the size and frame it is shown
// with, before the window manager maps it.
class CentreAtShow : public QObject
{
public:
    static inline const QString Name = QStringLiteral("CentreAtShow");

    CentreAtShow(QWidget *form, const QRect &reference)
        : QObject(form)
        , reference(reference)
    {
        setObjectName(Name);
        form->installEventFilter(this);
    }

    QRect reference;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return RunGuarded(true, [&]() -> bool {
            if (event->type() == QEvent::Show) {
                auto *form = static_cast<QWidget *>(watched);
                form->removeEventFilter(this);
                moveCentred(form, reference);
                deleteLater();
            }
            return false;
        });
    }
};

} // namespace

void SettleLayouts(QWidget *form)
{
    if (!form)
        return;
    // Children first: a page that grows asks its parent to grow in turn.
    const QList<QWidget *> children = form->findChildren<QWidget *>();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        QCoreApplication::sendPostedEvents(*it, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(form, QEvent::LayoutRequest);
}

QSize ExpectedFrameSize(const QWidget *form)
{
    if (!form->isWindow() || (form->windowFlags() & Qt::FramelessWindowHint))
        return form->size();
    if (hasFrame(form))
        return form->frameGeometry().size();
    const QWidget *framed = ApplicationMainForm();
    if (!framed || framed == form || !hasFrame(framed)) {
        framed = nullptr;
        for (const QWidget *window : QApplication::topLevelWidgets()) {
            if (window != form && window->isVisible() && window->windowType() != Qt::Popup
                && !(window->windowFlags() & Qt::FramelessWindowHint) && hasFrame(window)) {
                framed = window;
                break;
            }
        }
    }
    if (!framed)
        return form->size();
    const QRect inner = framed->geometry();
    const QRect outer = framed->frameGeometry();
    return form->size() + QSize(outer.width() - inner.width(), outer.height() - inner.height());
}

QRect OwnerScreenRect(const QWidget *form)
{
    const QWidget *owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    if (!owner || owner == form)
        owner = ApplicationMainForm();
    if (owner == form || (owner && !owner->isVisible()))
        owner = nullptr;
    const QScreen *screen = owner ? owner->screen() : form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void FitOnScreen(QWidget *form, const QRect &screen)
{
    if (!form || !form->isWindow() || screen.isEmpty()
        || (form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    SettleLayouts(form);
    const QSize frame = ExpectedFrameSize(form);
    const QSize margins = frame - form->size();
    // Larger than the screen: as large as the screen, as far as the form
    // may shrink.
    const QSize room = (screen.size() - margins).expandedTo(QSize(1, 1));
    if (form->width() > room.width() || form->height() > room.height())
        form->resize(form->size().boundedTo(room).expandedTo(form->minimumSize()));
    const QSize size = form->size() + margins;
    const QPoint at = hasFrame(form) ? form->frameGeometry().topLeft() : form->pos();
    const int left = std::max(screen.left(), std::min(at.x(), screen.left() + screen.width() - size.width()));
    const int top = std::max(screen.top(), std::min(at.y(), screen.top() + screen.height() - size.height()));
    if (left != at.x() || top != at.y())
        form->move(left, top);
}

void CentreOn(QWidget *form, const QRect &reference)
{
    if (!form)
        return;
    moveCentred(form, reference);
    if (!form->isWindow() || form->isVisible())
        return;
    if (auto *pending = form->findChild<CentreAtShow *>(CentreAtShow::Name, Qt::FindDirectChildrenOnly))
        pending->reference = reference;
    else
        new CentreAtShow(form, reference);
}

void FitOnScreen(QWidget *form)
{
    if (form)
        FitOnScreen(form, OwnerScreenRect(form));
}

void KeepWindowsOnScreen()
{
    if (!screenFitter && qApp)
        qApp->installEventFilter(screenFitter = new ScreenFitter(qApp));
}
