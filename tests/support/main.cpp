// Shared main of every test executable: a private home for settings and
// data, the German locale pinned, an offscreen QApplication, and the child
// routines that multi-process tests start, and every report of the event
// guard that a test did not ask for failing that test.
#include "GermanLocale.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    // Never touch the user's folders: every XDG location lives in one
    // temporary home per process tree (children inherit the parent's).
    bool ownsHome = false;
    if (!std::getenv("TVX_TEST_HOME")) {
        ownsHome = true;
        static QByteArray home = QDir::tempPath().toLocal8Bit() + "/tvx-home-XXXXXX";
        if (!::mkdtemp(home.data()))
            return 98;
        ::setenv("TVX_TEST_HOME", home.constData(), 1);
        // Qt's test mode ignores XDG_* and writes below $HOME/.qttest, so HOME
        // moves into the private home as well.
        ::setenv("HOME", home.constData(), 1);
        // Temporary files too: tests that look into the temporary folder
        // must not see what tests running beside them leave there.
        const QByteArray tmp = home + "/tmp";
        QDir().mkpath(QString::fromLocal8Bit(tmp));
        ::setenv("TMPDIR", tmp.constData(), 1);
        for (const char *var : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" }) {
            const QByteArray dir = home + "/" + var;
            QDir().mkpath(QString::fromLocal8Bit(dir));
            ::setenv(var, dir.constData(), 1);
        }
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QStandardPaths::setTestModeEnabled(true);
    // German as the program has it, whatever LANG says.
    platform::pinGermanLocale();
    QApplication app(argc, argv);
    platform::releaseLocaleEnvironment();
    QCoreApplication::setApplicationName(QStringLiteral("Tramvex"));

    int exitCode = 0;
    if (testsupport::dispatchChild(argc, argv, exitCode))
        return exitCode;

    ::testing::InitGoogleTest(&argc, argv);
    // A failure that the guard caught and no test asked for is a fault,
    // even where a handler showed it and the test went on.
    testsupport::failOnUnexpectedReports();
    const int result = RUN_ALL_TESTS();
    if (ownsHome && !std::getenv("TVX_TEST_KEEP_HOME"))
        QDir(QString::fromLocal8Bit(std::getenv("TVX_TEST_HOME"))).removeRecursively();
    return result;
}
