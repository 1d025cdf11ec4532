/*
 * A line edit that tells its owner about text changes, cuts and pastes, and changes its background
 * when disabled. Keys and context menu are both routed to CutToClipboard and PasteFromClipboard,
 * so each way in calls the same handlers after the edit has acted.
 */
#include "TMyEdit.h"

#include "EventGuard.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

TMyEdit::TMyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Also fires when code sets a different text, not just on typing.
    Connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    applyEnabledColor();
}

void TMyEdit::CutToClipboard()
{
    cut();
    if (OnCut)
        OnCut(this);
}

void TMyEdit::PasteFromClipboard()
{
    paste();
    if (OnPaste)
        OnPaste(this);
}

void TMyEdit::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        // Caught before QLineEdit sees the key, as it would cut by itself and OnCut would not run.
        if (event->matches(QKeySequence::Cut)) {
            CutToClipboard();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            PasteFromClipboard();
            return;
        }
        QLineEdit::keyPressEvent(event);
    });
}

void TMyEdit::contextMenuEvent(QContextMenuEvent *event)
{
    RunGuarded([&] {
        // The menu's cut and paste report like the keys do.
        QMenu *menu = createStandardContextMenu();
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-cut")) {
                // Drops Qt's own connection first; otherwise one click would cut twice.
                action->disconnect();
                Connect(action, &QAction::triggered, this, &TMyEdit::CutToClipboard);
            } else if (action->objectName() == QLatin1String("edit-paste")) {
                action->disconnect();
                Connect(action, &QAction::triggered, this, &TMyEdit::PasteFromClipboard);
            }
        }
        // popup() returns at once, so the menu has to delete itself on closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    });
}

void TMyEdit::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QLineEdit::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            applyEnabledColor();
    });
}

void TMyEdit::applyEnabledColor()
{
    // Window colour while enabled, button face while disabled.
    QPalette pal = palette();
    // Read from the default palette, because this widget's own Base is overwritten below and could
    // not give the enabled colour back.
    const QColor base = isEnabled() ? QPalette().color(QPalette::Active, QPalette::Base)
                                    : QPalette().color(QPalette::Active, QPalette::Button);
    pal.setColor(QPalette::Base, base);
    pal.setColor(QPalette::Disabled, QPalette::Base, base);
    setPalette(pal);
}
