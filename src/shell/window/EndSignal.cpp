/*
 * Turns SIGTERM into a call of the stored routine from the Qt event loop: the handler writes to a
 * pipe whose read end a notifier watches.
 */
#include "EndSignal.h"

#include "EventGuard.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int endPipe[2] = { -1, -1 };
std::function<void()> requestRoutine;

void onSignal(int)
{
    // Only async-signal-safe calls here: no Qt, no allocation.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(endPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void InstallEndSignal(std::function<void()> onRequest)
{
    requestRoutine = std::move(onRequest);
    if (endPipe[0] >= 0)
        return;
    // Non-blocking on both ends: a full pipe cannot stall the handler, and the draining loop ends
    // once the pipe is empty instead of waiting.
    if (::pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        endPipe[0] = endPipe[1] = -1;
        return;
    }
    auto *notifier = new QSocketNotifier(endPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    Connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        // Several signals may have left several bytes; draining them together yields one call.
        while (::read(endPipe[0], bytes, sizeof bytes) > 0) { }
        if (requestRoutine)
            requestRoutine();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}
