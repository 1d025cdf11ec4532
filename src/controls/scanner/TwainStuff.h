#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// An error of the scanner layer.
class ETwainError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One scanner source: the name the user sees and the SANE device name that
// identifies it ("test:0", "genesys:libusb:001:004").
struct ScannerSource
{
    QString productName;
    QString deviceName;
    bool operator==(const ScannerSource &) const = default;
};

// Lists the sources; nothing when the scanner library cannot be used.
using SourceQuery = std::function<std::optional<QList<ScannerSource>>()>;

// The devices SANE knows (network backends included), each session opened
// and closed within the call.
std::optional<QList<ScannerSource>> SaneSources();

// Whether a query of the scanner sources is still inside the scanner
// library (one that ran past its time limit, or the program ends early).
bool ScannerQueryRunning();

// The end of the process, once the program's own work is done and saved.
// A query still inside the scanner library would meet the exit handlers of
// the libraries it uses (OpenSSL's cleanup, under net-snmp's network
// discovery), which free what it holds: the process then ends here at once
// with the result, without any exit handler. Otherwise it returns, and the
// caller returns from main.
void EndProcessBesideScannerQuery(int result);

// The program's access to its scanner sources, over SANE: whether scanning
// is available, the list of sources, and the chosen source. No image is
// ever transferred and no device is opened. The list is asked for once, off
// the GUI thread, as soon as the object is made; asking for it waits at
// most the time limit, after which there are simply no sources. Sources
// plugged in later appear after a restart.
class TTwain32
{
public:
    static constexpr int DefaultTimeLimitMs = 8000;

    explicit TTwain32(const QString &productName, int timeLimitMs = DefaultTimeLimitMs);
    TTwain32(const QString &productName, SourceQuery query, int timeLimitMs = DefaultTimeLimitMs);
    ~TTwain32();
    TTwain32(const TTwain32 &) = delete;
    TTwain32 &operator=(const TTwain32 &) = delete;

    QString ProductName() const { return m_productName; }

    // Whether the scanner library answered (in time).
    bool IsAvailable();
    // Whether the list has come, so that asking for it no longer waits.
    bool ListAnswered() const;
    // The sources' names, in the library's order.
    const QStringList &GetSources();
    // The current source's position in the list; -1 when there is none or
    // scanning is not available.
    int GetSourceIndex();
    // An index below -1 or past the end counts as -1; -1 finds the current
    // source's position again (the source stays).
    void SetSourceIndex(int index);
    // The device of the current source: SANE_DEFAULT_DEVICE, or the first
    // source, until another is chosen; empty when none.
    QString SourceDeviceName();

private:
    struct Query;
    void waitForList();

    QString m_productName;
    int m_timeLimitMs;
    std::shared_ptr<Query> m_query;
    bool m_listRead = false;
    bool m_available = false;
    QList<ScannerSource> m_sources;
    QStringList m_sourceNames;
    QString m_sourceDevice; // the current source's id
    int m_sourceIndex = -1; // -1 = not known yet
};
