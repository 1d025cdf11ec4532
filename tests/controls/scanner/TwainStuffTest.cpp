// Scanner sources, through SANE's own test backend and through queries of
// our own making.
#include "TwainStuff.h"
#include "QStringPrinter.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// Where Debian and a local build put SANE's backends.
bool saneTestBackendInstalled()
{
    const QStringList dirs = { QStringLiteral("/usr/lib/x86_64-linux-gnu/sane"),
        QStringLiteral("/usr/lib/aarch64-linux-gnu/sane"), QStringLiteral("/usr/lib64/sane"),
        QStringLiteral("/usr/lib/sane"), QStringLiteral("/usr/local/lib/sane") };
    for (const QString &dir : dirs) {
        if (!QDir(dir).entryList({ QStringLiteral("libsane-test.so*") }).isEmpty())
            return true;
    }
    return false;
}

// A private SANE configuration: dll.conf names only the given backends,
// test.conf sets the test backend's device count. SANE reads
// SANE_CONFIG_DIR once per process, so the folder is one for the whole test
// process and each case writes its files anew.
class SaneConfig
{
public:
    SaneConfig(const QByteArray &backends, int testDevices = 2)
    {
        static testsupport::TempFolder folder;
        static const bool pointed = [] {
            qputenv("SANE_CONFIG_DIR", folder.path().toLocal8Bit());
            return true;
        }();
        Q_UNUSED(pointed);
        write(folder.file(QStringLiteral("dll.conf")), backends);
        write(folder.file(QStringLiteral("test.conf")),
            "number_of_devices " + QByteArray::number(testDevices) + "\n");
        qunsetenv("SANE_DEFAULT_DEVICE");
    }
    ~SaneConfig() { qunsetenv("SANE_DEFAULT_DEVICE"); }

private:
    static void write(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
};

TEST(TwainSane, ListsTheTestBackendsDevices)
{
    if (!saneTestBackendInstalled())
        GTEST_SKIP() << "SANE's test backend is not installed (Debian: libsane1)";
    SaneConfig config("test\n", 2);
    TTwain32 twain(QStringLiteral("Tramvex"));
    ASSERT_TRUE(twain.IsAvailable());
    const QStringList sources = twain.GetSources();
    ASSERT_EQ(sources.size(), 2) << sources.join(QLatin1Char('|')).toStdString();
    // Both are the same make, told apart by their device.
    EXPECT_EQ(sources[0], QStringLiteral("Noname frontend-tester (test:0)"));
    EXPECT_EQ(sources[1], QStringLiteral("Noname frontend-tester (test:1)"));
    EXPECT_EQ(twain.GetSourceIndex(), 0) << "without SANE_DEFAULT_DEVICE the first source";
    EXPECT_EQ(twain.SourceDeviceName(), QStringLiteral("test:0"));

    twain.SetSourceIndex(1);
    EXPECT_EQ(twain.GetSourceIndex(), 1);
    EXPECT_EQ(twain.SourceDeviceName(), QStringLiteral("test:1"));
    twain.SetSourceIndex(-1);
    EXPECT_EQ(twain.GetSourceIndex(), 1) << "-1 keeps the chosen source";
    twain.SetSourceIndex(7);
    EXPECT_EQ(twain.GetSourceIndex(), 1);
    twain.SetSourceIndex(-5);
    EXPECT_EQ(twain.GetSourceIndex(), 1);
}

TEST(TwainSane, DefaultDeviceComesFromTheEnvironment)
{
    if (!saneTestBackendInstalled())
        GTEST_SKIP() << "SANE's test backend is not installed (Debian: libsane1)";
    SaneConfig config("test\n", 3);
    qputenv("SANE_DEFAULT_DEVICE", "test:2");
    TTwain32 twain(QStringLiteral("Tramvex"));
    ASSERT_EQ(twain.GetSources().size(), 3);
    EXPECT_EQ(twain.GetSourceIndex(), 2);
}

TEST(TwainSane, NoBackendMeansNoSources)
{
    SaneConfig config("# none\n");
    TTwain32 twain(QStringLiteral("Tramvex"));
    EXPECT_TRUE(twain.GetSources().isEmpty());
    EXPECT_EQ(twain.GetSourceIndex(), -1);
    twain.SetSourceIndex(0);
    EXPECT_EQ(twain.GetSourceIndex(), -1);
    EXPECT_TRUE(twain.SourceDeviceName().isEmpty());
}

TEST(Twain, NoLibraryMeansNotAvailable)
{
    TTwain32 twain(QStringLiteral("Tramvex"), [] { return std::optional<QList<ScannerSource>>(); });
    EXPECT_FALSE(twain.IsAvailable());
    EXPECT_TRUE(twain.GetSources().isEmpty());
    EXPECT_EQ(twain.GetSourceIndex(), -1);
    twain.SetSourceIndex(0);
    EXPECT_EQ(twain.GetSourceIndex(), -1);

    TTwain32 throwing(QStringLiteral("Tramvex"),
        []() -> std::optional<QList<ScannerSource>> { throw std::runtime_error("backend crashed"); });
    EXPECT_FALSE(throwing.IsAvailable());
}

TEST(Twain, ListIsAskedOnceAndNeverRebuilt)
{
    auto calls = std::make_shared<std::atomic<int>>(0);
    TTwain32 twain(QStringLiteral("Tramvex"), [calls] {
        ++*calls;
        return std::optional<QList<ScannerSource>>(
            QList<ScannerSource> { { QStringLiteral("Flachbett"), QStringLiteral("a:1") },
                { QStringLiteral("Dias"), QStringLiteral("b:2") } });
    });
    EXPECT_EQ(twain.GetSources(), (QStringList { QStringLiteral("Flachbett"), QStringLiteral("Dias") }));
    EXPECT_EQ(twain.GetSources().size(), 2);
    twain.SetSourceIndex(1);
    EXPECT_EQ(twain.GetSourceIndex(), 1);
    EXPECT_EQ(calls->load(), 1);
}

TEST(Twain, ASlowLibraryCostsAtMostTheTimeLimit)
{
    // The library answers long after the limit; the object, and then the
    // query's thread, end on their own.
    QElapsedTimer clock;
    clock.start();
    {
        TTwain32 twain(
            QStringLiteral("Tramvex"),
            [] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                return std::optional<QList<ScannerSource>>(
                    QList<ScannerSource> { { QStringLiteral("Spät"), QStringLiteral("late:0") } });
            },
            200);
        EXPECT_FALSE(twain.IsAvailable());
        EXPECT_TRUE(twain.GetSources().isEmpty());
        EXPECT_EQ(twain.GetSourceIndex(), -1);
    }
    EXPECT_LT(clock.elapsed(), 1400);
    // Let the late answer land before the test process goes on.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

// What a scanner library holds while its query runs; an exit handler of
// the library takes it away, as OpenSSL's cleanup does under net-snmp's
// network discovery.
std::atomic<const int *> libraryState { nullptr };

// Ends as the program ends, with the result 7: with a query that is still
// inside the library ("running") or none.
TVX_CHILD_ROUTINE(endBesideAScannerQuery)
{
    static const int state = 1;
    libraryState = &state;
    std::atexit([] {
        libraryState = nullptr;
        // The rest of the exit takes its time, as a program's does.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    std::unique_ptr<TTwain32> twain;
    if (args.value(0) == QLatin1String("running")) {
        twain = std::make_unique<TTwain32>(
            QStringLiteral("Tramvex"),
            [] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                const int held = *libraryState.load();
                return std::optional<QList<ScannerSource>>(
                    QList<ScannerSource> { { QStringLiteral("Spät"), QString::number(held) } });
            },
            50);
        EXPECT_FALSE(twain->IsAvailable());
        if (!ScannerQueryRunning())
            return 20;
    }
    twain.reset();
    EndProcessBesideScannerQuery(7);
    return 7;
}

TEST(Twain, TheProcessEndsCleanlyWhileAQueryIsStillInTheLibrary)
{
    for (const char *query : { "running", "none" }) {
        SCOPED_TRACE(query);
        const testsupport::ChildResult result
            = testsupport::runChild(QStringLiteral("endBesideAScannerQuery"), { QString::fromLatin1(query) });
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitCode, 7) << result.output.toStdString();
    }
}

} // namespace
