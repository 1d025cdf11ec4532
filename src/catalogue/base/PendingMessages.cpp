#include "PendingMessages.h"

#include <QCoreApplication>

namespace {

int pumping = 0;

} // namespace

void ProcessPendingMessages(QEventLoop::ProcessEventsFlags flags, int maxTime)
{
    ++pumping;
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
