/*
 * Builds a list's header menu once and lets its items look their columns up again at each use. An
 * item holds only the index it passes to ColumnPosition, so captions, checks and enabled states
 * are refreshed whenever the menu is about to show, and a toggle acts on the section found at that
 * moment.
 */
#include "ColumnMenu.h"

#include "EventGuard.h"
#include "FormHelpers.h"
#include "TSLVHeader.h"
#include "TSortListView.h"

#include <QAction>
#include <QMenu>

QMenu *MakeColumnMenu(
    QWidget *owner, TSortListView *list, const QString &name, const std::function<bool(int kind)> &usable)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(name);
    const int count = list->Columns().Count();
    for (int i = 0; i < count; ++i) {
        QAction *item = menu->addAction(QString());
        item->setCheckable(true);
        item->setData(i);
        Connect(item, &QAction::triggered, menu, [list, i](bool shown) {
            TSLVHeaderSection *section = list->Columns()[list->ColumnPosition(i)];
            if (shown) {
                section->SetMaxWidth(0);
                section->SetWidth(section->OldWidth > 0 ? section->OldWidth : 30);
            } else {
                // The width must be saved before it becomes 0, or showing the column again would
                // have nothing to restore.
                section->OldWidth = section->Width();
                section->SetWidth(0);
            }
            list->viewport()->update();
        });
    }
    menu->addSeparator();
    QAction *standard = menu->addAction(QStringLiteral("&Standard-Ansicht"));
    Connect(standard, &QAction::triggered, list, &TSortListView::StandardView);
    Connect(menu, &QMenu::aboutToShow, menu, [menu, list, usable] {
        QList<QAction *> columns;
        for (QAction *item : menu->actions()) {
            if (!item->isCheckable())
                continue;
            TSLVHeaderSection *section = list->Columns()[list->ColumnPosition(item->data().toInt())];
            item->setText(section->Caption());
            item->setChecked(section->Width() > 0);
            columns.append(item);
        }
        // Runs before the `usable` pass because it also enables items; in the other order, refused
        // columns would become clickable again.
        UpdateMenuGroup(menu, -1);
        if (usable)
            for (QAction *item : columns)
                if (!usable(list->Columns()[list->ColumnPosition(item->data().toInt())]->Tag))
                    item->setEnabled(false);
    });
    list->HeaderMenu = menu;
    return menu;
}
