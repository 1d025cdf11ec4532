/*
 * Takes exceptions caught at the edge of an event and hands them to the installed handler, at once
 * or later from the event loop. runGuarded catches and calls ReportUnhandledException, which goes
 * straight to reportNow or, while the deferral depth is above zero, stores the report and queues a
 * delivery. reportNow tells the watcher, then the handler, and falls back to the last resort or
 * the error output. The handlers, the depth and the waiting list are function-local statics shared
 * by the whole process.
 */
#include "EventGuard.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

UnhandledExceptionHandler &installedHandler()
{
    static UnhandledExceptionHandler handler;
    return handler;
}

UnhandledExceptionHandler &lastResortHandler()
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

// If the last-resort handler raises too, two lines are written: its own failure first, then the
// error it was given.
void reportToLastResort(std::exception_ptr error) noexcept
{
    try {
        if (const UnhandledExceptionHandler &handler = lastResortHandler()) {
            handler(error);
            return;
        }
    } catch (...) {
        writeToErrorOutput(std::current_exception());
    }
    writeToErrorOutput(error);
}

UnhandledExceptionHandler &reportWatcher()
{
    static UnhandledExceptionHandler watcher;
    return watcher;
}

void reportNow(std::exception_ptr error) noexcept
{
    try {
        if (const UnhandledExceptionHandler &watcher = reportWatcher())
            watcher(error);
    } catch (...) {
        writeToErrorOutput(std::current_exception());
    }
    if (!installedHandler()) {
        writeToErrorOutput(error);
        return;
    }
    try {
        installedHandler()(error);
    } catch (...) {
        // A failure while a failure is reported has nobody left to tell but
        // the last resort.
        reportToLastResort(std::current_exception());
    }
}

// What tells two reports of one failure apart: a paint that fails fails
// the same way for every row and at every repaint.
std::string failureText(std::exception_ptr error) noexcept
{
    // The type name goes in front, so that two classes with the same message stay distinct. An
    // empty text means the failure cannot be compared, and it is then never taken for a duplicate.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        try {
            return std::string(typeid(e).name()) + '\n' + e.what();
        } catch (...) {
            return {};
        }
    } catch (...) {
        return {};
    }
}

struct WaitingReport
{
    std::exception_ptr error;
    std::string text;
};

// A count and not a flag, so that the end of an inner scope does not release reports while an
// outer one still lives.
int &deferralDepth()
{
    static int depth = 0;
    return depth;
}

std::vector<WaitingReport> &waitingReports()
{
    static std::vector<WaitingReport> reports;
    return reports;
}

// The text of the waiting report whose message is open now: a repaint
// under its box fails the same way again and must not stack a second box.
std::string &reportShown()
{
    static std::string text;
    return text;
}

bool &deliveryQueued()
{
    static bool queued = false;
    return queued;
}

void deliverWaitingReports() noexcept;

void queueDelivery() noexcept
{
    if (deliveryQueued())
        return;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    deliveryQueued() = true;
    // unguarded: the delivery is the guard's own and raises nothing.
    QMetaObject::invokeMethod(
        application, [] { deliverWaitingReports(); }, Qt::QueuedConnection);
}

void deliverWaitingReports() noexcept
{
    // Cleared before anything else, so that a report arriving during the delivery can queue the
    // next one.
    deliveryQueued() = false;
    // An event loop run inside a deferring scope can reach this call too early; it then goes back
    // to the queue.
    if (deferralDepth() > 0) {
        queueDelivery();
        return;
    }
    while (!waitingReports().empty()) {
        // Taken out of the list before it is shown: a handler that runs an event loop can cause
        // the same list to grow or be delivered meanwhile.
        WaitingReport report = std::move(waitingReports().front());
        waitingReports().erase(waitingReports().begin());
        reportShown() = report.text;
        reportNow(report.error);
        reportShown().clear();
    }
}

} // namespace

UnhandledExceptionHandler SetUnhandledExceptionHandler(UnhandledExceptionHandler handler)
{
    return std::exchange(installedHandler(), std::move(handler));
}

UnhandledExceptionHandler SetReportWatcher(UnhandledExceptionHandler watcher)
{
    return std::exchange(reportWatcher(), std::move(watcher));
}

UnhandledExceptionHandler SetLastResortHandler(UnhandledExceptionHandler handler)
{
    return std::exchange(lastResortHandler(), std::move(handler));
}

void ReportUnhandledException(std::exception_ptr error) noexcept
{
    if (deferralDepth() > 0 && QCoreApplication::instance()) {
        std::string text = failureText(error);
        if (!text.empty() && text == reportShown())
            return;
        // A paint that fails alike for 20 rows leaves one waiting report: the first is stored, the
        // other 19 return here.
        for (const WaitingReport &waiting : waitingReports()) {
            if (!text.empty() && waiting.text == text)
                return;
        }
        try {
            waitingReports().push_back({ error, std::move(text) });
        } catch (...) {
            reportToLastResort(error);
            return;
        }
        queueDelivery();
        return;
    }
    reportNow(error);
}

DeferredReports::DeferredReports() noexcept
{
    ++deferralDepth();
}

DeferredReports::~DeferredReports()
{
    --deferralDepth();
}

bool DeferredReports::Active() noexcept
{
    return deferralDepth() > 0;
}

bool eventguard_detail::runGuarded(void (*call)(void *), void *context) noexcept
{
    try {
        call(context);
        return true;
    } catch (...) {
        // current_exception keeps the exception alive after this block ends, which a waiting
        // report depends on.
        ReportUnhandledException(std::current_exception());
        return false;
    }
}
