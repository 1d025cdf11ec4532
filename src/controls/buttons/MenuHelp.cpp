#include "MenuHelp.h"
#include "EventGuard.h"

#include "TImgButton.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

int MenuHelpContext(const QMenu *menu)
{
    if (!menu)
        return 0;
    if (const QAction *active = menu->activeAction()) {
        if (const int context = active->property("HelpContext").toInt(); context > 0)
            return context;
    }
    if (const int context = HelpContextOf(menu); context > 0)
        return context;
    return menu->menuAction() ? menu->menuAction()->property("HelpContext").toInt() : 0;
}

int ModalWindowHelpContext()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return 0;
    QWidget *window = modal->window();
    // The focus may stand in another window, the help window above the
    // modal one: the modal window's own context answers then.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        focus = window;
    for (const QWidget *w = focus; w; w = w->parentWidget()) {
        if (const int context = HelpContextOf(w); context > 0)
            return context;
    }
    return 0;
}

namespace {

class MenuHelpFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return RunGuarded(true, [&]() -> bool {
            const QEvent::Type type = event->type();
            if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
                return false;
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
                return false;
            // An open popup takes every key, but the shortcut check asks the
            // window's focus object first, which need not be the menu.
            const auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                menu = qobject_cast<QMenu *>(watched);
            int context = MenuHelpContext(menu);
            // A modal window blocks the main window's F1 shortcut, so the
            // window's own context is answered here; an open popup that is no
            // menu keeps its keys.
            if (context <= 0 && !QApplication::activePopupWidget())
                context = ModalWindowHelpContext();
            if (context <= 0)
                return false;
            // Taking the override keeps the application's own F1 shortcut from
            // firing, so the key press reaches the menu and is answered here.
            event->accept();
            if (type == QEvent::KeyPress) {
                // The help window must not open under an open popup: the menus
                // close first, as after choosing an entry.
                while (QWidget *popup = QApplication::activePopupWidget()) {
                    popup->close();
                    if (QApplication::activePopupWidget() == popup)
                        break; // one that stays open must not hold up the help
                }
                OpenHelpContext(context);
            }
            return true;
        });
    }
};

} // namespace

void InstallMenuHelp()
{
    static MenuHelpFilter *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new MenuHelpFilter(qApp);
    qApp->installEventFilter(filter);
}
