#include "ScreenFit.h"

#include "ApplicationMainForm.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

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
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            // Menus, drop-down lists and tooltips place themselves.
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
                FitOnScreen(widget);
        }
        return false;
    }
};

QPointer<ScreenFitter> screenFitter;

} // namespace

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
