#include "EventGuard.h"

#include <cstdio>

namespace {

UnhandledExceptionHandler &installedHandler()
{
    static UnhandledExceptionHandler handler;
    return handler;
}

void writeToErrorOutput(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tramvex: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tramvex: unknown failure\n");
    }
}

} // namespace

UnhandledExceptionHandler SetUnhandledExceptionHandler(UnhandledExceptionHandler handler)
{
    return std::exchange(installedHandler(), std::move(handler));
}

void ReportUnhandledException(std::exception_ptr error) noexcept
{
    try {
        if (const UnhandledExceptionHandler &handler = installedHandler()) {
            handler(error);
            return;
        }
    } catch (...) {
        // A failure while a failure is reported has nobody left to tell.
        writeToErrorOutput(std::current_exception());
    }
    writeToErrorOutput(error);
}

bool eventguard_detail::runGuarded(void (*call)(void *), void *context) noexcept
{
    try {
        call(context);
        return true;
    } catch (...) {
        ReportUnhandledException(std::current_exception());
        return false;
    }
}
