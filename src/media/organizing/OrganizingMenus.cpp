/*
 * Adds one command to a popup menu with its caption, object name, enabled state and the callback
 * that triggering it runs.
 */
#include "OrganizingMenus.h"

#include "EventGuard.h"

#include <QAction>
#include <QMenu>

QAction *AddMenuCommand(QMenu *menu, QObject *context, const char *name, const QString &caption, bool enabled,
    std::function<void()> run)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    Connect(action, &QAction::triggered, context, std::move(run));
    return action;
}
