#pragma once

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

// Reads "TVX2-Aufnahmen" with its file rows on a thread of its own, on a
// connection of its own, while the loader resolves what it has read so far
// (and, started early, while the rest of the catalogue loads). It splits
// the titles at the articles it was given, then sorts every recording it
// read into the title list's order, so the sort runs after the open has
// returned. Rows come in number order; titleOrder gives sequence numbers
// (positions in that order) so the loader can leave out the orphans.
class RecordingRowReader
{
public:
    RecordingRowReader(engine::Database &database, const QStringList &paddedArticles, bool titleSort);
    // Starts before the articles are known: the reader reads on and splits
    // the titles once GiveArticles has run; it hands out nothing before.
    RecordingRowReader(engine::Database &database, bool titleSort);
    // Stops the thread; frees what was read and not yet taken.
    ~RecordingRowReader();
    RecordingRowReader(const RecordingRowReader &) = delete;
    RecordingRowReader &operator=(const RecordingRowReader &) = delete;

    // The padded articles the titles are split at (once; for a reader made
    // without them).
    void GiveArticles(const QStringList &paddedArticles);
    bool HasArticles();

    // The next rows in number order; false at the end. Waits for the thread;
    // a failure of its reading reaches the caller here.
    bool take(std::vector<LoadedRecording> &rows);
    // After the end: the sequence numbers of every row read, in title order.
    // Waits for the sort.
    std::vector<std::uint32_t> titleOrder();

private:
    void run();
    void read();
    void splitTitle(TAufnInfo &recording) const;
    // Waits for the articles; false when cancelled meanwhile.
    bool awaitArticles();
    void collectKeys(const std::vector<TAufnInfo *> &all);
    void sort();
    void publish(std::vector<LoadedRecording> &rows, bool last);

    std::unique_ptr<engine::TableReader> m_recordings;
    std::unique_ptr<engine::TableReader> m_files;
    QStringList m_articles;
    bool m_articlesGiven = false; // guarded by m_mutex
    bool m_titleSort = false;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::vector<LoadedRecording>> m_chunks;
    bool m_done = false;
    bool m_cancelled = false;
    std::exception_ptr m_failure;
    // The title keys side by side in one block while they are sorted: the
    // sort compares far more often than it moves, and scattered keys would
    // cost a cache miss on nearly every comparison.
    struct Keyed
    {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t sequence;
    };
    std::vector<Keyed> m_keyed;
    std::vector<char16_t> m_keys;
    bool m_sorted = false;
    std::thread m_thread;
};
