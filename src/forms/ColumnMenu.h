#pragma once

#include <QString>

#include <functional>

class QMenu;
class QWidget;
class TSortListView;

// A list's header menu: one check item per column (the column's caption,
// checked while it is shown), then "&Standard-Ansicht". Showing a column
// gives it its remembered width (30 when none); hiding remembers it; the
// last shown column cannot be hidden. Columns whose kind `usable` refuses
// stay disabled. The menu becomes the list's HeaderMenu.
QMenu *MakeColumnMenu(QWidget *owner, TSortListView *list, const QString &name,
    const std::function<bool(int kind)> &usable = {});
