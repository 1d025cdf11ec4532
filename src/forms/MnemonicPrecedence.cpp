#include "MnemonicPrecedence.h"
#include "EventGuard.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>

namespace {

bool insideMenuBar(const QWidget *widget)
{
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QMenuBar *>(w))
            return true;
    }
    return false;
}

// The menu of the window's menu bar that answers the key with its title.
QAction *menuWithMnemonic(QWidget *window, const QKeySequence &key, QMenuBar *&bar)
{
    for (QMenuBar *candidate : window->findChildren<QMenuBar *>()) {
        if (candidate->window() != window || !candidate->isVisibleTo(window) || !candidate->isEnabled())
            continue;
        for (QAction *action : candidate->actions()) {
            if (action->isVisible() && action->isEnabled() && QKeySequence::mnemonic(action->text()) == key) {
                bar = candidate;
                return action;
            }
        }
    }
    return nullptr;
}

class MnemonicPrecedence : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return RunGuarded(true, [&]() -> bool {
            if (event->type() != QEvent::Shortcut || !watched->isWidgetType())
                return false;
            const auto *shortcut = static_cast<QShortcutEvent *>(event);
            if (!shortcut->isAmbiguous())
                return false;
            auto *receiver = static_cast<QWidget *>(watched);
            QWidget *window = receiver->window();
            if (!window)
                return false;
            QMenuBar *bar = nullptr;
            QAction *menu = menuWithMnemonic(window, shortcut->key(), bar);
            // Qt hands an ambiguous key to its contenders in turn: on the menu
            // bar's turn it opens the menu itself, on a control's turn the menu
            // is opened here and the control never sees the key.
            if (!menu || insideMenuBar(receiver))
                return false;
            bar->setActiveAction(menu);
            return true;
        });
    }
};

QPointer<MnemonicPrecedence> installed;

} // namespace

void InstallMnemonicPrecedence()
{
    if (!installed && qApp)
        qApp->installEventFilter(installed = new MnemonicPrecedence(qApp));
}
