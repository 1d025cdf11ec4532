#pragma once

#include <QEventLoop>

// Long work runs in the GUI thread (imports and exports, backups and
// restores, the index check, copies and moves, the takeover of version-1
// data, prints) and keeps the windows alive by letting their pending
// messages run through this one function. Whatever those messages start
// runs in the middle of the work: the end of the program is refused there
// (LongWorkRunning), since the work would go on with no window left to
// show it, holding the catalogue. With maxTime above 0, messages run for
// up to that many milliseconds, as QCoreApplication::processEvents does.
void ProcessPendingMessages(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents, int maxTime = 0);

// True while long work lets pending messages run.
bool LongWorkRunning();
