// A write the file refuses: the table object is left as it was before the
// edit or append began, so that nothing pending reaches the file later,
// and the cause is told in its own German words, never in SQLite's.
#include "EngineFixture.h"

#include "FullDisk.h"
#include "Sqlite.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace enginetest;
using engine::EngineError;

namespace {

class FailedWriteTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        titles = openTable("Titel");
        appendTitle(*titles, "alt", 1);
        appendTitle(*titles, "zwei", 2);
        titles->first();
    }

    // Makes every write of the kind on the table fail in the file.
    void refuse(const char *operation)
    {
        titles->database()->connection().exec(
            QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE %1 ON main.\"Titel\" BEGIN "
                           "SELECT RAISE(ABORT, 'refused'); END")
                .arg(QLatin1String(operation)));
    }
    void stopRefusing() { titles->database()->connection().exec("DROP TRIGGER IF EXISTS temp.refuse"); }

    // The rows as the file holds them, read through a cursor of its own.
    QStringList stored()
    {
        auto other = openTable("Titel", false);
        return column(*other, 1);
    }

    std::unique_ptr<engine::Table> titles;
};

struct WriteCase
{
    const char *name;
    const char *refused; // the statement the file refuses
    std::function<void(engine::Table &)> write;
};

const WriteCase writeCases[] = {
    { "edit", "UPDATE",
        [](engine::Table &t) {
            t.edit();
            t.setValue(1, QStringLiteral("neu"));
            t.post();
        } },
    { "append", "INSERT",
        [](engine::Table &t) {
            t.append();
            t.setValue(1, QStringLiteral("neu"));
            t.post();
        } },
    { "delete", "DELETE", [](engine::Table &t) { t.remove(); } },
};

} // namespace

// Inside a transaction that is rolled back, as the model's operations run:
// neither moving the cursor afterwards nor closing it writes anything.
TEST_F(FailedWriteTest, AFailedWriteLeavesTheTableAsBefore)
{
    for (const WriteCase &c : writeCases) {
        SCOPED_TRACE(c.name);
        titles->first();
        refuse(c.refused);
        try {
            engine::Transaction transaction(*titles->database());
            c.write(*titles);
            ADD_FAILURE() << "the refused write passed";
        } catch (const EngineError &error) {
            EXPECT_EQ(error.code(), engine::ErrorCode::Refused);
            EXPECT_EQ(error.message(),
                QStringLiteral("Tabelle \"Titel.DB\" kann nicht geändert werden: die Datenbank hat die "
                               "Änderung abgewiesen."));
        }
        stopRefusing();
        EXPECT_EQ(titles->state(), engine::Table::State::Browse);
        EXPECT_FALSE(titles->modified());
        EXPECT_EQ(titles->asString(1), QStringLiteral("alt")) << "the record buffer holds the row as it was";
        titles->next();
        titles->first();
        EXPECT_EQ(stored(), QStringList({ "alt", "zwei" }));
    }
    titles->first();
    refuse("UPDATE");
    titles->edit();
    titles->setValue(1, QStringLiteral("neu"));
    EXPECT_THROW(titles->post(), EngineError);
    stopRefusing();
    titles->close();
    EXPECT_EQ(stored(), QStringList({ "alt", "zwei" })) << "closing writes nothing that was refused";
}

// A held database and a read-only file each say so (a duplicate key and a
// refusal for other reasons: the tests above).
TEST_F(FailedWriteTest, EachCauseHasItsOwnMessage)
{
    // Another program holds the database for writing.
    {
        engine::sqlite::Connection other(engine::Database::catalogueFile(folder), false, false);
        other.exec("BEGIN IMMEDIATE");
        titles->first();
        titles->edit();
        titles->setValue(1, QStringLiteral("neu"));
        try {
            titles->post();
            ADD_FAILURE() << "a held database was written";
        } catch (const EngineError &error) {
            EXPECT_EQ(error.code(), engine::ErrorCode::FileLocked);
            EXPECT_EQ(error.message(),
                QStringLiteral(
                    "Tabelle \"Titel.DB\" ist gesperrt: ein anderes Programm hält die Datenbank."));
        }
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(stored(), QStringList({ "alt", "zwei" }));

    titles->close();
    QFile::setPermissions(engine::Database::catalogueFile(folder), QFile::ReadOwner);
    auto readOnly = openTable("Titel");
    try {
        readOnly->edit();
        FAIL() << "a read-only catalogue took an edit";
    } catch (const EngineError &error) {
        EXPECT_EQ(error.code(), engine::ErrorCode::ReadOnly);
        EXPECT_EQ(error.message(),
            QStringLiteral(
                "Tabelle \"Titel.DB\" kann nicht geändert werden: die Datei ist schreibgeschützt."));
    }
}

// Each way a catalogue cannot be written is told as what it is: a file or
// a folder without its write bit is write-protected, a catalogue deleted
// while open is gone.
TEST_F(FailedWriteTest, ARefusedWriteSaysWhyTheCatalogueCannotBeWritten)
{
    const QString file = engine::Database::catalogueFile(folder);
    const auto editTitle = [](engine::Table &t, const char *text) {
        t.edit();
        t.setValue(1, QString::fromLatin1(text));
        t.post();
    };
    struct Case
    {
        const char *what;
        std::function<void()> refuse;
        const char *cause;
    };
    const Case cases[] = {
        { "file without write bit", [&] { QFile::setPermissions(file, QFile::ReadOwner); },
            "die Datei ist schreibgeschützt" },
        { "folder without write bit",
            [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner); },
            "das Verzeichnis ist schreibgeschützt" },
        { "deleted while open", [&] { QFile::remove(file); },
            "das Verzeichnis oder die Datei gibt es nicht" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        titles.reset();
        QDir(folder).removeRecursively();
        SetUp();
        std::string said = "written";
        try {
            c.refuse();
            editTitle(*titles, "neu");
        } catch (const EngineError &error) {
            said = error.message().toStdString();
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(said, "Tabelle \"Titel.DB\" kann nicht geändert werden: " + std::string(c.cause) + ".");
    }
}

// A disk with no room left (here: a file-size limit) fails the post with
// its own message and leaves nothing pending; closing afterwards, with room
// again, writes nothing.
TEST_F(FailedWriteTest, AFullDiskIsSaidInGermanAndWritesNothingLater)
{
    for (const WriteCase &c : writeCases) {
        SCOPED_TRACE(c.name);
        titles->first();
        // No lock of ours on the file, for the child to wait for.
        titles->suspend();
        const testsupport::FullDiskRun run = testsupport::RunOnFullDisk(
            0,
            [&]() -> std::string {
                try {
                    engine::Transaction transaction(*titles->database());
                    c.write(*titles);
                    transaction.commit();
                    return "written";
                } catch (const EngineError &error) {
                    std::string report = std::to_string(error.code()) + " " + error.message().toStdString();
                    if (titles->state() != engine::Table::State::Browse)
                        report += " (still editing)";
                    return report;
                }
            },
            [&] {
                titles->first();
                titles->close();
                return std::string();
            });
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.report,
            std::to_string(engine::ErrorCode::DiskFull)
                + " Tabelle \"Titel.DB\" kann nicht geschrieben werden: der Datenträger ist voll.");
        EXPECT_EQ(stored(), QStringList({ "alt", "zwei" }));
    }
}
