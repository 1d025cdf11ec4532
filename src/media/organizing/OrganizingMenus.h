#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QObject;

// A command of one of the window's popup menus, named for the tests, run
// while the context object lives.
QAction *AddMenuCommand(QMenu *menu, QObject *context, const char *name, const QString &caption, bool enabled,
    std::function<void()> run);
