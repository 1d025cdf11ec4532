// Behaviour across processes: what another program sees while we hold a
// database, and what survives a process that is killed mid-work.
#include "EngineFixture.h"

#include "Sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <random>
#include <signal.h>
#include <unistd.h>

using namespace enginetest;

namespace {

std::unique_ptr<engine::Table> childOpen(const QString &folder, const QString &name, bool exclusive = true)
{
    auto t = std::make_unique<engine::Table>();
    t->setDatabaseName(folder);
    t->setTableName(name);
    t->setExclusive(exclusive);
    t->open();
    return t;
}

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Opens a table and reports the engine code it got (0 for success).
TVX_CHILD_ROUTINE(openAndReport)
{
    try {
        auto t = childOpen(args.value(0), args.value(1), args.value(2) == QLatin1String("exclusive"));
        say("0");
    } catch (const engine::EngineError &error) {
        std::printf("%d\n", error.code());
    }
    return 0;
}

// What a child that ended normally reported; a crashed child reports
// nothing, so it can never pass for a success.
QString reported(const testsupport::ChildResult &result)
{
    if (result.signal != 0 || result.exitCode != 0)
        return QStringLiteral("child ended with code %1, signal %2").arg(result.exitCode).arg(result.signal);
    return result.output.trimmed();
}

// Creates catalogues with two tables in the folders <base>/0, <base>/1, ...
// until it is killed.
TVX_CHILD_ROUTINE(createCataloguesForever)
{
    say("ready");
    for (int n = 0;; ++n) {
        const QString folder = args.value(0) + QLatin1Char('/') + QString::number(n);
        std::printf("%d\n", n);
        std::fflush(stdout);
        auto db = engine::Database::open(folder, engine::Database::Mode::Create);
        db->createTable(titlesDef());
        db->createTable(linksDef());
    }
}

// Makes the session's private folder, reports it and waits to be killed.
TVX_CHILD_ROUTINE(makePrivateDirAndWait)
{
    std::printf("%s\n", qPrintable(engine::Session::instance().privateDir()));
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// Posts one row, reports it, then waits to be killed.
TVX_CHILD_ROUTINE(postAndWait)
{
    auto t = childOpen(args.value(0), "Titel");
    t->append();
    t->setValue(1, QStringLiteral("überlebt"));
    t->post();
    say("posted");
    for (;;)
        ::pause();
}

// Writes to two tables inside one transaction and waits there to be killed.
TVX_CHILD_ROUTINE(halfTransactionAndWait)
{
    auto titles = childOpen(args.value(0), "Titel");
    auto links = childOpen(args.value(0), "Links");
    engine::Transaction transaction(*titles->database());
    for (int i = 0; i < 100; ++i) {
        titles->append();
        titles->setValue(1, QStringLiteral("halb"));
        titles->post();
        links->append();
        links->setValue(0, i);
        links->setValue(1, 1);
        links->post();
    }
    say("inside");
    for (;;)
        ::pause();
}

// Holds a table open until its input closes.
TVX_CHILD_ROUTINE(holdTable)
{
    auto t = childOpen(args.value(0), args.value(1), args.value(2) == QLatin1String("exclusive"));
    say("holding");
    for (;;)
        ::pause();
}

TEST_F(EngineTest, AnotherProcessCannotOpenAHeldDatabase)
{
    struct Case
    {
        bool weExclusive;
        bool theyExclusive;
        int expected;
    };
    for (const Case c : { Case { true, true, engine::ErrorCode::TableBusy },
             Case { true, false, engine::ErrorCode::TableBusy },
             Case { false, true, engine::ErrorCode::TableBusy }, Case { false, false, 0 } }) {
        auto held = openTable("Titel", c.weExclusive);
        const auto result = testsupport::runChild(
            "openAndReport", { folder, "Links", c.theyExclusive ? "exclusive" : "shared" });
        EXPECT_EQ(reported(result), QString::number(c.expected))
            << "we exclusive " << c.weExclusive << ", they exclusive " << c.theyExclusive;
    }
    // Nobody holds it any more: the other process gets in.
    const auto result = testsupport::runChild("openAndReport", { folder, "Links", "exclusive" });
    EXPECT_EQ(reported(result), QStringLiteral("0"));
}

TEST_F(EngineTest, RefusedUpgradeKeepsTheSharedHold)
{
    // Another program reads the database, and so do we.
    const auto reader = testsupport::startChild("holdTable", { folder, "Titel", "shared" });
    ASSERT_EQ(testsupport::readChildLine(reader), QStringLiteral("holding"));
    auto shared = openTable("Titel", false);
    try {
        openTable("Links", true);
        ADD_FAILURE() << "an exclusive hold beside another reader";
    } catch (const engine::EngineError &error) {
        EXPECT_EQ(error.code(), engine::ErrorCode::TableBusy);
    }
    // The other reader goes; we still read, so a third program must not
    // get the database for itself.
    testsupport::killChild(reader);
    const auto third = testsupport::runChild("openAndReport", { folder, "Links", "exclusive" });
    EXPECT_EQ(reported(third), QString::number(engine::ErrorCode::TableBusy));
    // Once the reader is alone, upgrading works.
    EXPECT_NO_THROW(openTable("Links", true));
}

TEST_F(EngineTest, KilledCreationLeavesNoCatalogueOrAWholeOne)
{
    const QString base = temp.path() + QStringLiteral("/neu");
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> delayMs(0, 40);
    for (int kill = 0; kill < 25; ++kill) {
        const QString round = base + QString::number(kill);
        const auto child = testsupport::startChild("createCataloguesForever", { round });
        ASSERT_EQ(testsupport::readChildLine(child), QStringLiteral("ready"));
        QThread::msleep(static_cast<unsigned long>(delayMs(random)));
        testsupport::killChild(child);
        const QStringList folders = QDir(round).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &name : folders) {
            const QString dbFolder = round + QLatin1Char('/') + name;
            SCOPED_TRACE(qPrintable(dbFolder));
            if (!QFileInfo::exists(engine::Database::catalogueFile(dbFolder))) {
                // No catalogue: creating works.
                EXPECT_NO_THROW(engine::Database::open(dbFolder, engine::Database::Mode::Create)
                                    ->createTable(titlesDef()));
                continue;
            }
            // A catalogue: it opens, and creating over it works too.
            try {
                auto db = engine::Database::open(dbFolder);
                if (!db->hasTable(QStringLiteral("Titel")))
                    db->createTable(titlesDef());
                EXPECT_TRUE(db->hasTable(QStringLiteral("Titel")));
            } catch (const engine::EngineError &error) {
                ADD_FAILURE() << "unusable catalogue after a kill: " << qPrintable(error.message());
            }
        }
        // A killed build leaves no file of its own behind once another
        // creation has run.
        for (const QString &name : folders) {
            const QDir dbFolder(round + QLatin1Char('/') + name);
            engine::Database::open(dbFolder.path(), engine::Database::Mode::Create);
            EXPECT_TRUE(dbFolder.entryList({ "*.tmp", "*.tmp-journal" }, QDir::Files).isEmpty());
        }
    }
}

TEST_F(EngineTest, CreatingOverAnEmptyLeftoverStartsAfresh)
{
    const QString leftover = temp.path() + QStringLiteral("/leer");
    QDir().mkpath(leftover);
    QFile file(engine::Database::catalogueFile(leftover));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto db = engine::Database::open(leftover, engine::Database::Mode::Create);
    db->createTable(titlesDef());
    EXPECT_EQ(db->tableNames(), QStringList({ "Titel" }));
}

TEST_F(EngineTest, PrivateFoldersOfEndedProcessesAreRemoved)
{
    const QString tempFolder = QDir::tempPath();
    // The folder of a program still running, and a killed program's one.
    const auto running = testsupport::startChild("makePrivateDirAndWait");
    struct Reaper
    {
        testsupport::RunningChild child;
        ~Reaper() { testsupport::killChild(child); }
    } reaper { running };
    const QString runningDir = testsupport::readChildLine(running).trimmed();
    const auto killed = testsupport::startChild("makePrivateDirAndWait");
    const QString killedDir = testsupport::readChildLine(killed).trimmed();
    testsupport::killChild(killed);
    // A folder whose owner cannot be told, and one that is not a session's.
    const QString unnamed = tempFolder + QStringLiteral("/tvx2-session-abc");
    const QString foreign = tempFolder + QStringLiteral("/anderes-1");
    QDir().mkpath(unnamed);
    QDir().mkpath(foreign);
    ASSERT_TRUE(QFileInfo(killedDir).isDir());
    ASSERT_TRUE(QFileInfo(runningDir).isDir());

    engine::Session::instance().clearPrivateDir();
    const QString ours = engine::Session::instance().privateDir();
    EXPECT_FALSE(QFileInfo::exists(killedDir));
    EXPECT_TRUE(QFileInfo(runningDir).isDir());
    EXPECT_TRUE(QFileInfo(unnamed).isDir());
    EXPECT_TRUE(QFileInfo(foreign).isDir());
    EXPECT_TRUE(QFileInfo(ours).isDir());
    EXPECT_TRUE(QDir(ours).dirName().startsWith(QStringLiteral("tvx2-session-%1-").arg(::getpid())));
    engine::Session::instance().clearPrivateDir();
}

TEST_F(EngineTest, WeCannotOpenWhatAnotherProcessHolds)
{
    const auto child = testsupport::startChild("holdTable", { folder, "Titel", "exclusive" });
    ASSERT_EQ(testsupport::readChildLine(child), QStringLiteral("holding"));
    try {
        openTable("Links");
        ADD_FAILURE() << "opened a held database";
    } catch (const engine::EngineError &error) {
        EXPECT_EQ(error.code(), engine::ErrorCode::TableBusy);
    }
    testsupport::killChild(child);
    EXPECT_NO_THROW(openTable("Links")) << "a killed holder releases the database";
}

TEST_F(EngineTest, PostedRowSurvivesAKilledProcess)
{
    const auto child = testsupport::startChild("postAndWait", { folder });
    ASSERT_EQ(testsupport::readChildLine(child), QStringLiteral("posted"));
    testsupport::killChild(child);

    auto t = openTable("Titel");
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->asString(1), QStringLiteral("überlebt"));
    engine::sqlite::Statement check(t->database()->connection(), QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.columnBytes(0), std::string_view("ok"));
}

TEST_F(EngineTest, KilledTransactionLeavesEveryTableAsItWas)
{
    {
        auto t = openTable("Titel");
        appendTitle(*t, "vorher");
    }
    const auto child = testsupport::startChild("halfTransactionAndWait", { folder });
    ASSERT_EQ(testsupport::readChildLine(child), QStringLiteral("inside"));
    testsupport::killChild(child);

    auto titles = openTable("Titel");
    auto links = openTable("Links");
    EXPECT_EQ(column(*titles, 1), QStringList({ "vorher" }));
    EXPECT_EQ(links->recordCount(), 0);
    appendTitle(*titles, "danach");
    EXPECT_EQ(titles->asInteger(0), 2);
}

} // namespace
