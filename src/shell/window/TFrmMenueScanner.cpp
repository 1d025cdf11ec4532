// The main window's choice of the scanner source.
#include "EventGuard.h"
#include "TFrmMenue.h"

#include "MainUnit.h"
#include "TwainStuff.h"

#include <QActionGroup>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

#include <memory>

// Rebuilds the scanner submenu from the library's list of sources, with the current one checked.
// While the list is unanswered, a 100 ms timer polls for it and calls this method again when it
// has arrived, so the method has to stand being run repeatedly. A missing library, menu or action
// ends it before anything is touched.
void TFrmMenue::FillScannerMenu()
{
    TTwain32 *twain = ProgramTwain();
    QMenu *menu = FMenus.value(QStringLiteral("MIExScanner"));
    QAction *action = FActions.value(QStringLiteral("AcExScanner"));
    if (!twain || !menu || !action)
        return;
    // The library is asked on a thread of its own; a network backend can
    // take seconds, and the window shows meanwhile.
    if (!twain->ListAnswered()) {
        // One timer serves repeated calls, so its timeout is connected once and a tick cannot
        // rebuild the menu twice.
        if (!FScannerWait) {
            FScannerWait = new QTimer(this);
            FScannerWait->setInterval(100);
            auto started = std::make_shared<QElapsedTimer>();
            started->start();
            Connect(FScannerWait, &QTimer::timeout, this, [this, twain, started] {
                if (!twain->ListAnswered() && started->elapsed() < TTwain32::DefaultTimeLimitMs)
                    return;
                // Stopped on both outcomes: with an answer the menu is filled, and past the time
                // limit it stays as it was.
                FScannerWait->stop();
                if (twain->ListAnswered())
                    FillScannerMenu();
            });
        }
        FScannerWait->start();
        return;
    }
    menu->clear();
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    const QStringList &sources = twain->GetSources();
    const int current = twain->GetSourceIndex();
    for (int i = 0; i < sources.size(); ++i) {
        QAction *item = menu->addAction(sources.at(i));
        item->setObjectName(QStringLiteral("MIExScanner%1").arg(i));
        item->setCheckable(true);
        item->setChecked(i == current);
        // The tag is the position in the source list, which the click hands back to
        // SetSourceIndex: the third source carries 2.
        item->setProperty("Tag", i);
        group->addAction(item);
        Connect(item, &QAction::triggered, this, [twain, item] {
            twain->SetSourceIndex(item->property("Tag").toInt());
            item->setChecked(true);
        });
    }
    // A negative index means no source is chosen, and then both the action and the submenu are
    // disabled.
    const bool usable = twain->IsAvailable() && current >= 0;
    action->setEnabled(usable);
    menu->menuAction()->setEnabled(usable);
}
