#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class BulkInsert;
}

struct TAufnInfo;

// Stores recordings that have no row yet, as SaveRecording stores a new
// one, for an import of many: each Save stores its recordings all or
// none, and each gets its number only once all are stored; one statement,
// prepared once, serves the writer's life, which ends before the database
// closes. Defined beside SaveRecording, whose row it writes.
class TNewRecordings
{
public:
    TNewRecordings();
    ~TNewRecordings();
    TNewRecordings(const TNewRecordings &) = delete;
    TNewRecordings &operator=(const TNewRecordings &) = delete;
    void Save(const std::vector<TAufnInfo *> &recordings);

private:
    std::unique_ptr<engine::BulkInsert> m_rows;
    std::unique_ptr<engine::BulkInsert> m_fileRows;
    std::uint64_t m_serial = 0;
    std::uint64_t m_fileSerial = 0;
    bool m_fileRowsKnown = false;
    std::int64_t m_highestFileRow = -1;
};
