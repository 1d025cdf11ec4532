#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QIODevice;

// The memo file (".mb") of a Paradox table: the values of memo, binary and
// graphic fields that do not fit in their record. A record keeps a leader
// of ten bytes at the end of such a field, which names the value's block,
// its slot in that block, its length and its modification number; this
// class reads the value it names, checking every offset and length against
// the block the leader names and the size of the file.
//
// The layout, in blocks of 4096 bytes: block 0 is the file's header (type
// 0). A value of its own (type 2) starts a run of blocks with a header of
// nine bytes (type, number of blocks, length, modification number) and
// follows it. A sub-allocated block (type 3) holds up to 64 small values: a
// header of twelve bytes, then 64 slots of five bytes (first chunk, number
// of chunks, modification number, bytes used in the last chunk), the values
// in chunks of 16 bytes after them. Free blocks are type 4.
class ParadoxMemoFile
{
public:
    static constexpr int LeaderSize = 10;

    // A graphic field's value starts with eight bytes of its own that its
    // length counts and that are not part of the picture.
    enum class Layout { Plain, Graphic };

    struct Leader
    {
        qint64 blockOffset = 0; // the first block, a multiple of 4096
        int slot = 0; // 0xff for a value of its own
        qint64 length = 0;
        int modification = 0;
    };

    // A file that cannot be opened, or does not begin with a header block,
    // gives no value.
    explicit ParadoxMemoFile(const QString &path);
    explicit ParadoxMemoFile(const QByteArray &bytes);
    ~ParadoxMemoFile();
    ParadoxMemoFile(const ParadoxMemoFile &) = delete;
    ParadoxMemoFile &operator=(const ParadoxMemoFile &) = delete;

    bool IsValid() const { return m_valid; }

    static Leader ReadLeader(const char *leader);

    // The value a leader (LeaderSize bytes) names; empty for a length of 0;
    // none when the leader points outside its block or the file, or the
    // block disagrees with it (another length or modification number, a
    // free or empty slot): the memo file is damaged there.
    std::optional<QByteArray> Value(const char *leader, Layout layout) const;

private:
    std::optional<QByteArray> Single(const Leader &leader, qint64 prefix) const;
    std::optional<QByteArray> SubAllocated(const Leader &leader, qint64 prefix) const;
    // Exactly length bytes from pos, or none when they are not all in the file.
    std::optional<QByteArray> Fetch(qint64 pos, qint64 length) const;
    void Open();

    std::unique_ptr<QIODevice> m_device;
    qint64 m_size = 0;
    bool m_valid = false;
};
