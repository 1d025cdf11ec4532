#pragma once

#include <QEventLoop>

#include <functional>

// Long work runs in the GUI thread (imports and exports, backups and
// restores, the index check, copies and moves, the takeover of version-1
// data, prints) and keeps the windows alive by letting their pending
// messages run through this one function. Whatever those messages start
// runs in the middle of the work: commands and the end of the program are
// refused there (LongWorkRunning), since they would work on tables the
// work holds half written, or leave the work going on with no window left
// to show it. With maxTime above 0, messages run for up to that many
// milliseconds, as QCoreApplication::processEvents does.
void ProcessPendingMessages(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents, int maxTime = 0);

// True while long work lets pending messages run.
bool LongWorkRunning();

// The word that refuses the end of the program, or the close of a window
// of the long work, while long work lets messages run. The main window
// installs it; without it the refusal is silent.
void SetEndRefusal(std::function<void()> refusal);
void RefuseEndDuringLongWork();

// The desktop asked the program to end (a logout). Long work with a cancel
// stops as its cancel would; the program ends once no long work runs.
void RequestEnd();
bool EndRequested();
// For tests that ask for the end more than once in one process.
void ClearEndRequest();
