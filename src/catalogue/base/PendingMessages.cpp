/*
 * Runs the event loop under a nesting count and holds the end request and the refusal callback as
 * plain file-level state, without locks.
 */
#include "PendingMessages.h"

#include <QCoreApplication>

namespace {

int pumping = 0;
bool endRequested = false;
std::function<void()> endRefusal;

} // namespace

void ProcessPendingMessages(QEventLoop::ProcessEventsFlags flags, int maxTime)
{
    ++pumping;
    // The destructor lowers the count on an exception too; a nested call would clear a plain flag
    // too early.
    struct Leave
    {
        ~Leave() { --pumping; }
    } leave;
    if (maxTime > 0)
        QCoreApplication::processEvents(flags, maxTime);
    else
        QCoreApplication::processEvents(flags);
}

bool LongWorkRunning()
{
    return pumping > 0;
}

void SetEndRefusal(std::function<void()> refusal)
{
    endRefusal = std::move(refusal);
}

void RefuseEndDuringLongWork()
{
    if (endRefusal)
        endRefusal();
}

void RequestEnd()
{
    endRequested = true;
}

bool EndRequested()
{
    return endRequested;
}

void ClearEndRequest()
{
    endRequested = false;
}
