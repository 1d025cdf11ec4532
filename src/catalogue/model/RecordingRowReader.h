#pragma once

#include "RecordingTitles.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
class Database;
class TableReader;
}
struct TAufnInfo;

// A recording as the reader gives it: the record with its texts, numbers
// and split title, and the numbers the loader still resolves (the medium,
// the category and the lookups), which belong to the loading thread.
struct LoadedRecording
{
    TAufnInfo *recording = nullptr; // the loader's from here on
    qint32 mediumNr = 0;
    qint32 kategorie = 0;
    qint32 lookups[8]
        = {}; // Klasse, AufnGeraet, TonInfo, BildInfo, BildQualitaet, TonQualitaet, TonKanalA, TonKanalB
    // A row of "TVX2-AufnDateien" belongs to it: its file name and size (as
    // the column holds it) are in the record.
    bool hasFile = false;
};

// Reads "TVX2-Aufnahmen" with its file rows on threads of their own, each
// a range of the recording numbers on a connection of its own, while the
// loader resolves what was read so far (and, started early, while the rest
// of the catalogue loads): reading the rows is most of an open's work, and
// the processors a machine has to spare share it. It splits the titles at
// the articles it was given, then sorts every recording it read into the
// title list's order, so the sort runs after the open has returned. Rows
// come in number order; titleOrder gives sequence numbers (positions in
// that order) so the loader can leave out the orphans.
class RecordingRowReader
{
public:
    RecordingRowReader(engine::Database &database, const QStringList &paddedArticles, bool titleSort);
    // Starts before the articles are known: the reader reads on and splits
    // the titles once GiveArticles has run; it hands out nothing before.
    RecordingRowReader(engine::Database &database, bool titleSort);
    // Stops the threads; frees what was read and not yet taken.
    ~RecordingRowReader();
    RecordingRowReader(const RecordingRowReader &) = delete;
    RecordingRowReader &operator=(const RecordingRowReader &) = delete;

    // The padded articles the titles are split at (once; for a reader made
    // without them).
    void GiveArticles(const QStringList &paddedArticles);
    bool HasArticles();

    // The next rows in number order; false at the end. Waits for the
    // threads; a failure of their reading reaches the caller here.
    bool take(std::vector<LoadedRecording> &rows);
    // After the end: the sequence numbers of every row read, in title order.
    // Waits for the sort.
    std::vector<std::uint32_t> titleOrder();

    // Reads in this many parts wherever the numbers allow, whatever the
    // machine (0: as the machine allows); for tests.
    static void ForceParts(int parts);

private:
    // How many ranges a table of recordings numbered low to high is read
    // in, on this machine.
    static int PartsFor(std::int64_t low, std::int64_t high);

    // The title keys side by side in one block while they are sorted: the
    // sort compares far more often than it moves, and scattered keys would
    // cost a cache miss on nearly every comparison.
    struct Keyed
    {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t sequence; // within the part
    };
    // One range of numbers and its thread. Its chunks, done and failure are
    // guarded by m_mutex; the keys are the thread's until it has sorted them.
    struct Part
    {
        std::unique_ptr<engine::TableReader> recordings;
        std::unique_ptr<engine::TableReader> files;
        std::deque<std::vector<LoadedRecording>> chunks;
        bool done = false;
        std::exception_ptr failure;
        std::vector<Keyed> keyed;
        std::vector<char16_t> keys;
        size_t expectedRows = 0; // the numbers of its range
        bool keysReserved = false;
        std::thread thread;
    };

    void run(Part &part);
    // False when cancelled before the end.
    bool read(Part &part);
    // Cancels and waits for every thread.
    void stop();
    void splitTitle(TAufnInfo &recording) const;
    // Waits for the articles; false when cancelled meanwhile.
    bool awaitArticles();
    // The recording's title key, next in the part's order of reading: taken
    // while the record is at hand, a second pass would miss the cache on
    // nearly every one of a hundred thousand.
    static void appendKey(Part &part, const TAufnInfo &recording, bool titleSort);
    // Room for the keys of the whole range, from the length of those so far.
    static void reserveKeys(Part &part);
    void sort(Part &part);
    // Once every part is sorted: their orders merged into one, equal titles
    // in the order of reading.
    void merge();
    void publish(Part &part, std::vector<LoadedRecording> &rows, bool last);
    bool cancelled();

    std::vector<std::unique_ptr<Part>> m_parts;
    size_t m_taking = 0; // the part take() hands out from
    TitleArticles m_articles; // written once, before m_articlesGiven
    bool m_articlesGiven = false; // guarded by m_mutex
    bool m_titleSort = false;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_cancelled = false;
    int m_partsSorted = 0;
    bool m_merged = false;
    std::exception_ptr m_sortFailure;
    std::vector<std::uint32_t> m_order;
};
