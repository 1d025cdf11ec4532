// Behaviour across processes: what another program sees while we hold a
// database, and what survives a process that is killed mid-work.
#include "EngineFixture.h"

#include "Sqlite.h"

#include <cstdio>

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
        EXPECT_EQ(result.output.trimmed().toInt(), c.expected)
            << "we exclusive " << c.weExclusive << ", they exclusive " << c.theyExclusive;
    }
    // Nobody holds it any more: the other process gets in.
    const auto result = testsupport::runChild("openAndReport", { folder, "Links", "exclusive" });
    EXPECT_EQ(result.output.trimmed(), QStringLiteral("0"));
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
