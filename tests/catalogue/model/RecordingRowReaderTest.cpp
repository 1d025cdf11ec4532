/*
 * Reads the recordings of a generated catalogue through RecordingRowReader and checks that
 * splitting the work into parts does not change the result. The catalogue is built once for the
 * suite, while the database is opened anew for each test. A test forces the number of parts before
 * it constructs a reader, then takes rows in batches until none are left. Recordings handed out by
 * take belong to the caller.
 */
#include "RecordingRowReader.h"

#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TAufnInfo.h"
#include "TablePassword.h"

#include "Database.h"
#include "Session.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <numeric>

namespace {

// The recordings of the benchmarks' sample catalogue, read straight from
// its database by readers of one to three parts.
class RecordingRowReaderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        const QString databaseFolder = folder->filePath(QStringLiteral("Probe")) + QLatin1Char('/');
        MakeSampleCatalogue(databaseFolder, QStringLiteral("Probe"), 120, 10);
        // Keeps a copy of the tables folder for the database that SetUp opens.
        tables = new QString(CurrentDBTablesFolder);
    }
    static void TearDownTestSuite()
    {
        delete tables;
        delete folder;
    }
    void SetUp() override
    {
        engine::Session::instance().addPassword(CatalogueTablePassword());
        database = engine::Database::open(*tables);
    }
    void TearDown() override
    {
        // The forced number outlives the reader, so it is reset here to keep it from reaching the
        // next test.
        RecordingRowReader::ForceParts(0);
        database.reset();
        engine::Session::instance().removeAllPasswords();
    }

    // Every row the reader hands out, taken over; their numbers in order.
    static std::vector<qint32> TakeAll(
        RecordingRowReader &reader, std::vector<std::unique_ptr<TAufnInfo>> &records)
    {
        std::vector<qint32> numbers;
        std::vector<LoadedRecording> rows;
        // Relies on take replacing the previous batch: a row left in the vector would end up owned
        // by two unique_ptrs.
        while (reader.take(rows)) {
            for (LoadedRecording &row : rows) {
                records.emplace_back(row.recording);
                numbers.push_back(row.recording->LfdNr);
            }
        }
        return numbers;
    }

    static inline QTemporaryDir *folder = nullptr;
    static inline QString *tables = nullptr;
    std::shared_ptr<engine::Database> database;
};

TEST_F(RecordingRowReaderTest, EveryPartingGivesEveryRowOnceInNumberOrderAndOneTitleOrder)
{
    std::vector<std::uint32_t> singleOrder;
    // One part has to come first, because its title order is the reference for two and three.
    for (const int parts : { 1, 2, 3 }) {
        SCOPED_TRACE(testing::Message() << parts << " parts");
        RecordingRowReader::ForceParts(parts);
        RecordingRowReader reader(*database, { QStringLiteral("der "), QStringLiteral("die ") }, false);
        std::vector<std::unique_ptr<TAufnInfo>> records;
        const std::vector<qint32> numbers = TakeAll(reader, records);
        // The sample was made with 120 and 10, which gives 1200 recordings.
        ASSERT_EQ(numbers.size(), 1200u);
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        // Comparing neighbours is enough to find duplicates because the numbers are sorted.
        EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << "no row twice";
        const std::vector<std::uint32_t> order = reader.titleOrder();
        std::vector<std::uint32_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // The title order holds row indexes, so once sorted it must equal 0, 1, 2 and so on up to
        // the last row.
        std::vector<std::uint32_t> every(records.size());
        std::iota(every.begin(), every.end(), 0u);
        EXPECT_EQ(sorted, every) << "the title order names each row once";
        if (parts == 1)
            singleOrder = order;
        else
            EXPECT_EQ(order, singleOrder) << "equal titles keep their order of numbers across parts";
    }
}

// A reader given up before it has the articles, or before its rows are
// taken, stops every thread and frees what it read.
TEST_F(RecordingRowReaderTest, AReaderGivenUpEarlyStopsEveryPart)
{
    RecordingRowReader::ForceParts(3);
    {
        // Built without articles, and destroyed at the end of the block while still lacking them.
        RecordingRowReader waiting(*database, false);
        EXPECT_FALSE(waiting.HasArticles());
    }
    {
        RecordingRowReader untaken(*database, { QStringLiteral("der ") }, true);
        std::vector<LoadedRecording> rows;
        ASSERT_TRUE(untaken.take(rows));
        // Only this first batch is the test's to free; the rows not taken stay with the reader.
        for (const LoadedRecording &row : rows)
            delete row.recording;
    }
}

} // namespace
