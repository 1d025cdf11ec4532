/*
 * Lists the SANE scanner sources on a detached thread and hands the outcome to the object that
 * asked. The constructor starts the query, and the first accessor that needs the list waits for it
 * in waitForList, which copies the outcome into plain members that later calls read without a
 * lock. Thread and object share only the Query block, so either may end first. A process-wide
 * count of running queries tells the end of the program whether to skip the normal exit.
 */
#include "TwainStuff.h"

#include <QHash>
#include <QLoggingCategory>

#include <sane/sane.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(lcScanner, "tvx.scanner")

namespace {

// SANE is not re-entrant: one session at a time in the process. Never
// freed, since a query that ran late may still hold it at exit.
std::mutex &saneSession()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

std::atomic<int> runningQueries { 0 };

QString fromSane(const char *text)
{
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

} // namespace

std::optional<QList<ScannerSource>> SaneSources()
{
    std::lock_guard lock(saneSession());
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    QList<ScannerSource> sources;
    const SANE_Device **devices = nullptr;
    // A failed listing still answers with an empty list; only a failed sane_init answers nullopt.
    // The device array belongs to SANE and ends with a null pointer, so its strings are copied
    // before sane_exit.
    if (sane_get_devices(&devices, SANE_FALSE) == SANE_STATUS_GOOD && devices) {
        for (int i = 0; devices[i]; ++i) {
            const SANE_Device *device = devices[i];
            QString name = fromSane(device->vendor);
            const QString model = fromSane(device->model);
            if (!model.isEmpty())
                name = name.isEmpty() ? model : name + QLatin1Char(' ') + model;
            const QString deviceName = fromSane(device->name);
            sources.append({ name.isEmpty() ? deviceName : name, deviceName });
        }
    }
    sane_exit();
    // Two devices of the same make would look alike in a menu.
    QHash<QString, int> counts;
    // Counted in full before any name changes, so that every twin gets its suffix: two sources "A
    // B" become "A B (test:0)" and "A B (test:1)".
    for (const ScannerSource &source : std::as_const(sources))
        ++counts[source.productName];
    for (ScannerSource &source : sources) {
        if (counts.value(source.productName) > 1)
            source.productName += QStringLiteral(" (%1)").arg(source.deviceName);
    }
    return sources;
}

struct TTwain32::Query
{
    // Guards finished and result, which the thread sets together.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<QList<ScannerSource>> result;
};

TTwain32::TTwain32(const QString &productName, int timeLimitMs)
    : TTwain32(productName, SaneSources, timeLimitMs)
{ }

TTwain32::TTwain32(const QString &productName, SourceQuery query, int timeLimitMs)
    : m_productName(productName)
    , m_timeLimitMs(timeLimitMs)
    , m_query(std::make_shared<Query>())
{
    m_sourceDevice = qEnvironmentVariable("SANE_DEFAULT_DEVICE");
    // The thread keeps the query alive on its own: a library that answers
    // after the time limit finishes into a result nobody reads. Counted
    // before the thread exists, so that no end of the process can miss it.
    ++runningQueries;
    try {
        std::thread([state = m_query, query = std::move(query)] {
            std::optional<QList<ScannerSource>> result;
            try {
                result = query();
            } catch (...) {
                // An exception leaving the thread would terminate the process; it counts as no
                // answer instead.
                result.reset();
            }
            // Lowered before finished is set, so whoever sees the answer no longer finds this
            // query counted.
            --runningQueries;
            std::lock_guard lock(state->mutex);
            state->result = std::move(result);
            state->finished = true;
            state->done.notify_all();
        }).detach();
    } catch (...) {
        // No thread was started that could lower the count.
        --runningQueries;
        throw;
    }
}

TTwain32::~TTwain32() = default;

bool ScannerQueryRunning()
{
    return runningQueries.load() > 0;
}

void EndProcessBesideScannerQuery(int result)
{
    if (!ScannerQueryRunning())
        return;
    // _Exit need not flush the stdio buffers.
    std::fflush(nullptr);
    std::_Exit(result);
}

void TTwain32::waitForList()
{
    if (m_listRead)
        return;
    // Set before the wait, so a timeout is paid once and a later answer is ignored.
    m_listRead = true;
    std::unique_lock lock(m_query->mutex);
    // The limit runs from this call, not from construction: with 8000 ms, a first call after 3 s
    // may wait until 11 s. The predicate covers an answer that came before the wait.
    if (!m_query->done.wait_for(
            lock, std::chrono::milliseconds(m_timeLimitMs), [&] { return m_query->finished; })) {
        qCWarning(lcScanner) << "the scanner library did not answer within" << m_timeLimitMs
                             << "ms; no sources";
        return;
    }
    if (!m_query->result) {
        qCInfo(lcScanner) << "no scanner library; no sources";
        return;
    }
    m_available = true;
    m_sources = *m_query->result;
    for (const ScannerSource &source : std::as_const(m_sources))
        m_sourceNames.append(source.productName);
    if (m_sourceDevice.isEmpty() && !m_sources.isEmpty())
        m_sourceDevice = m_sources.first().deviceName;
}

bool TTwain32::ListAnswered() const
{
    // Also true after a timeout, since no further call waits.
    if (m_listRead)
        return true;
    std::lock_guard lock(m_query->mutex);
    return m_query->finished;
}

bool TTwain32::IsAvailable()
{
    waitForList();
    return m_available;
}

const QStringList &TTwain32::GetSources()
{
    waitForList();
    return m_sourceNames;
}

int TTwain32::GetSourceIndex()
{
    if (!IsAvailable())
        return -1;
    // A device missing from the list leaves -1, and the next call searches again.
    if (m_sourceIndex < 0) {
        for (qsizetype i = 0; i < m_sources.size(); ++i) {
            if (m_sources[i].deviceName == m_sourceDevice) {
                m_sourceIndex = int(i);
                break;
            }
        }
    }
    return m_sourceIndex;
}

void TTwain32::SetSourceIndex(int index)
{
    if (!IsAvailable() || index == GetSourceIndex())
        return;
    if (index < -1 || index >= m_sources.size())
        index = -1;
    if (index == -1) {
        // The device name is kept, so the search restores its position: with three sources, index
        // 3 becomes -1 and then the old position.
        m_sourceIndex = -1;
        GetSourceIndex();
        return;
    }
    m_sourceIndex = index;
    m_sourceDevice = m_sources[index].deviceName;
}

QString TTwain32::SourceDeviceName()
{
    waitForList();
    return m_sourceDevice;
}
