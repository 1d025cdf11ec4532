/*
 * Checks the start-up routines: reading switches, opening the debug log, finding the folders and
 * letting only one copy run. InitBasics takes the command line and DoneBasics ends what it began;
 * the fixture wraps each of its tests in that pair, with the desktop folders pointed into a
 * temporary one. The single-instance test needs real processes, so it starts the two child
 * routines and follows them through their output and exit codes.
 */
#include "ProgramFolders.h"

#include "SpecialFolders.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Points the desktop folders into a private folder for one test.
class ProgramFoldersTest : public ::testing::Test
{
protected:
    // The folders are redirected before InitBasics runs, so that nothing it sets up from them
    // lands in the user's real folders.
    void SetUp() override
    {
        SpecialFolders::overrideLocation(SpecialFolders::AppData, home.file("data/Tramvex"));
        SpecialFolders::overrideLocation(SpecialFolders::LocalData, home.file("local"));
        SpecialFolders::overrideLocation(SpecialFolders::Documents, home.file("Dokumente"));
        SpecialFolders::overrideLocation(SpecialFolders::Home, home.path());
        InitBasics({});
    }
    void TearDown() override
    {
        // Shut down first, while the redirected folders still apply. The second InitBasics then
        // leaves the process initialized with the real locations for the tests that follow.
        DoneBasics();
        for (auto kind : { SpecialFolders::AppData, SpecialFolders::LocalData, SpecialFolders::Documents,
                 SpecialFolders::Home })
            SpecialFolders::overrideLocation(kind, std::nullopt);
        InitBasics({});
    }

    testsupport::TempFolder home;
};

TEST_F(ProgramFoldersTest, SwitchesAreFoundByPrefixInAnyCase)
{
    // A prefix matches the start of a parameter without regard to case, and the rest is returned
    // in its own case: "-Debug" finds "-DEBUGMODE" and leaves "MODE". The leading sign belongs to
    // the prefix, so "/Debug" does not find it.
    InitBasics({ "Filme.tx2db", "/date=dd.mm.yy", "-DEBUGMODE", "/SAVE=  /mnt/sicher/  " });
    struct Case
    {
        const char *prefix;
        bool found;
        const char *value;
    } cases[] = {
        { "-Debug", true, "MODE" },
        { "/DATE=", true, "dd.mm.yy" },
        { "/Save=", true, "/mnt/sicher/" },
        { "/Debug", false, "" },
        { "Filme", true, ".tx2db" },
        { "/DATUM=", false, "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HasParam(c.prefix), c.found) << c.prefix;
        EXPECT_EQ(GetParamValue(c.prefix), c.value) << c.prefix;
    }
    // The value after the prefix is cut to 255 characters before trimming.
    InitBasics({ "/SAVE=" + QString(300, 'x') });
    // The six characters of "/SAVE=" do not count towards the limit; otherwise 249 would be left.
    EXPECT_EQ(GetParamValue("/save=").size(), 255);
}

TEST_F(ProgramFoldersTest, DebugLogIsCreatedEmptyOnlyWithTheSwitch)
{
    struct Case
    {
        const char *parameter;
        bool enabled;
    } cases[] = { { "-Debug", true }, { "-debug", true }, { "-DEBUGMODE", true }, { "/Debug", false },
        { "Debug", false } };
    for (const Case &c : cases) {
        const QString log = DebugLogFileName();
        QFile::remove(log);
        {
            // The inner block closes the file, so the old text is on disk before InitBasics looks
            // at the log.
            QFile old(log);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("alte Zeilen");
        }
        InitBasics({ c.parameter });
        EXPECT_EQ(DebugLogEnabled, c.enabled) << c.parameter;
        EXPECT_EQ(DebugLogOpen(), c.enabled) << c.parameter;
        // 11 is the length of "alte Zeilen": without the switch the old log stays untouched, with
        // it the file is emptied at once.
        EXPECT_EQ(QFileInfo(log).size(), c.enabled ? 0 : 11) << c.parameter;
        // Closes the log before the next pass removes it. After the last pass TearDown calls
        // DoneBasics once more, so two calls in a row have to be allowed.
        DoneBasics();
        EXPECT_FALSE(DebugLogOpen());
    }
    EXPECT_EQ(QFileInfo(DebugLogFileName()).fileName(), "@DebugProt-" + GetWindowsUserName() + ".txt");
    EXPECT_EQ(QFileInfo(DebugLogFileName()).absolutePath() + "/", GetAppDataFolder());
}

TEST_F(ProgramFoldersTest, FoldersFallBackWhenTheDesktopNamesNone)
{
    struct Case
    {
        const char *what;
        SpecialFolders::Kind kind;
        QString (*routine)();
        QString given; // the desktop's answer
        QString expected;
        // Checked only when true; false does not claim that the folder is missing.
        bool created; // the routine makes the folder
    };
    const QString base = home.path() + "/";
    const Case cases[] = {
        { "data", SpecialFolders::AppData, GetAppDataFolder, base + "data/Tramvex", base + "data/Tramvex/",
            true },
        { "data without desktop", SpecialFolders::AppData, GetAppDataFolder, "", ProgramFolder + "Data/",
            false },
        { "local root", SpecialFolders::LocalData, GetLocalAppDataRoot, base + "local/", base + "local/",
            false },
        { "local root without desktop", SpecialFolders::LocalData, GetLocalAppDataRoot, "",
            base + ".local/share/", true },
        { "documents", SpecialFolders::Documents, GetDocumentsFolder, base + "Dokumente", base + "Dokumente/",
            true },
        { "documents without desktop", SpecialFolders::Documents, GetDocumentsFolder, "", base, true },
    };
    // This fallback folder lies beside the test program and not in home, so it does not go away
    // with the fixture. It is removed below only if it was not there before, and rmdir takes it
    // only when empty.
    const bool hadDataFolder = QFileInfo::exists(ProgramFolder + "Data");
    for (const Case &c : cases) {
        SpecialFolders::overrideLocation(c.kind, c.given);
        const QString folder = c.routine();
        EXPECT_EQ(folder, c.expected) << c.what;
        if (c.created) {
            EXPECT_TRUE(QFileInfo(folder).isDir()) << c.what;
        }
    }
    if (!hadDataFolder)
        QDir().rmdir(ProgramFolder + "Data");
}

TEST_F(ProgramFoldersTest, ProgramDataFolderTakesAnOptionalSubFolder)
{
    SetProgramDataFolder();
    // The result is left in the global ProgramDataFolder and ends with a slash, so a file name can
    // be appended directly.
    EXPECT_EQ(ProgramDataFolder, home.path() + "/data/Tramvex/");
    SetProgramDataFolder("Test");
    EXPECT_EQ(ProgramDataFolder, home.path() + "/data/Tramvex/Test/");
}

TEST_F(ProgramFoldersTest, ProgramFileNamesTheProgramFolder)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    EXPECT_EQ(ProgramFolder, program.absolutePath() + "/");
    EXPECT_EQ(ProgramBaseName, program.completeBaseName());
    EXPECT_TRUE(TempFolder.endsWith('/'));
    EXPECT_FALSE(GetWindowsUserName().isEmpty());
}

// A running copy: its window is minimized; it prints what a later start hands it.
TVX_CHILD_ROUTINE(firstCopy)
{
    InitBasics({});
    QWindow window;
    window.setTitle(args.value(0));
    window.showMinimized();
    QStringList received;
    bool handed = false;
    // Set before EnsureSingleInstance, so that a later start finds a receiver from the moment this
    // copy counts as the running one.
    SetSecondStartHandler([&](const QStringList &parameters) {
        received = parameters;
        handed = true;
    });
    EnsureSingleInstance(args.value(0));
    // Printed only once this copy is registered, because the test starts the second copy on
    // reading it. Without the flush the line could stay in the buffer while the test waits for it.
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    // Gives up after 20 seconds, so a handover that never comes fails the comparison of the output
    // instead of leaving this process behind.
    while (!handed && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("got %s\nminimized %d\n", qPrintable(received.join('|')),
        int(window.windowStates().testFlag(Qt::WindowMinimized)));
    std::fflush(stdout);
    DoneBasics();
    return 0;
}

// A later start: ends inside EnsureSingleInstance when another copy runs.
TVX_CHILD_ROUTINE(laterCopy)
{
    // The first argument is the title, which only the test needs; the rest plays the command line
    // that is handed over.
    InitBasics(args.mid(1));
    EnsureSingleInstance(args.value(0));
    std::printf("runs alone\n");
    DoneBasics();
    // Differs from the 0 of a start that ends inside EnsureSingleInstance, so the exit code alone
    // tells the two apart.
    return 3;
}

TEST(SingleInstance, SecondStartHandsOverItsCommandLineAndEnds)
{
    // The random part keeps a copy from another test run or a real program from being taken for
    // the first one.
    const QString title = "Zorva`s Tramvex 2.15 " + QUuid::createUuid().toString();
    const auto first = testsupport::startChild("firstCopy", { title });
    // Without this wait the second process could register first and run alone.
    ASSERT_EQ(testsupport::readChildLine(first), "ready");

    const auto second = testsupport::runChild("laterCopy", { title, "D:/Filme.tx2db", "/DATE=dd.mm.yy" });
    // Exit code 0 and no output show that laterCopy did not get past EnsureSingleInstance.
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output, "");

    EXPECT_EQ(testsupport::readChildLine(first), "got D:/Filme.tx2db|/DATE=dd.mm.yy");
    EXPECT_EQ(testsupport::readChildLine(first), "minimized 0"); // restored
    // The first process has to be gone before the third one starts, or that one would hand over
    // its command line too.
    EXPECT_EQ(testsupport::waitChild(first), 0);

    // The first copy ended normally and gave up the guard: the next start runs alone.
    const auto third = testsupport::runChild("laterCopy", { title });
    EXPECT_EQ(third.exitCode, 3);
    EXPECT_EQ(third.output, "runs alone\n");
}

} // namespace
