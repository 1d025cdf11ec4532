/*
 * Reads values that are kept outside their table, in a file of 4096-byte blocks. Value decodes the
 * ten-byte leader, looks at the type byte of the block it names and passes on to Single or
 * SubAllocated, which return bytes only if the length and modification number in the file equal
 * the leader's. Every read goes through Fetch, which keeps it within the size taken in Open. An
 * empty array is an empty value, nullopt one that could not be read.
 */
#include "ParadoxMemoFile.h"

#include <QBuffer>
#include <QFile>

namespace {

constexpr qint64 BlockSize = 4096;
constexpr char HeaderBlock = 0;
constexpr char SingleBlock = 2;
constexpr char SubAllocatedBlock = 3;
// type, number of blocks, length, modification number
constexpr qint64 SingleHeaderSize = 9;
constexpr qint64 SubHeaderSize = 12;
constexpr int SlotCount = 64;
constexpr qint64 SlotSize = 5;
constexpr qint64 ChunkSize = 16;
constexpr int OwnBlockSlot = 0xff;
constexpr qint64 GraphicPrefix = 8;

// The casts to quint8 stop a signed char such as 0xff from spreading its sign into the upper bits.
quint32 Little16(const char *p)
{
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8);
}

quint32 Little32(const char *p)
{
    return Little16(p) | (Little16(p + 2) << 16);
}

} // namespace

ParadoxMemoFile::ParadoxMemoFile(const QString &path)
    : m_device(std::make_unique<QFile>(path))
{
    Open();
}

ParadoxMemoFile::ParadoxMemoFile(const QByteArray &bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    m_device = std::move(buffer);
    Open();
}

ParadoxMemoFile::~ParadoxMemoFile() = default;

void ParadoxMemoFile::Open()
{
    if (!m_device->open(QIODevice::ReadOnly))
        return;
    m_size = m_device->size();
    // Needs m_size, which Fetch tests against; an empty file yields no type byte and is not valid.
    const auto type = Fetch(0, 1);
    m_valid = type && type->at(0) == HeaderBlock;
}

ParadoxMemoFile::Leader ParadoxMemoFile::ReadLeader(const char *leader)
{
    // The low byte is the slot, the rest the block's offset: 0x00003005 means offset 12288, slot
    // 5.
    const quint32 place = Little32(leader);
    Leader result;
    result.blockOffset = qint64(place & 0xffffff00u);
    result.slot = int(place & 0xffu);
    result.length = qint64(Little32(leader + 4));
    result.modification = int(Little16(leader + 8));
    return result;
}

std::optional<QByteArray> ParadoxMemoFile::Value(const char *leaderBytes, Layout layout) const
{
    const Leader leader = ReadLeader(leaderBytes);
    // Tested before m_valid, so empty values can be read even without a usable file.
    if (leader.length == 0)
        return QByteArray();
    if (!m_valid || leader.blockOffset < BlockSize || leader.blockOffset % BlockSize != 0)
        return std::nullopt;
    // The stored length includes the prefix: a graphic of length 108 returns 100 bytes.
    const qint64 prefix = layout == Layout::Graphic ? GraphicPrefix : 0;
    if (leader.length < prefix)
        return std::nullopt;
    const auto type = Fetch(leader.blockOffset, 1);
    if (!type)
        return std::nullopt;
    switch (type->at(0)) {
    case SingleBlock:
        return Single(leader, prefix);
    case SubAllocatedBlock:
        return SubAllocated(leader, prefix);
    default:
        // The header, a free block or no block of this format at all.
        return std::nullopt;
    }
}

std::optional<QByteArray> ParadoxMemoFile::Single(const Leader &leader, qint64 prefix) const
{
    if (leader.slot != OwnBlockSlot)
        return std::nullopt;
    const auto header = Fetch(leader.blockOffset, SingleHeaderSize);
    if (!header)
        return std::nullopt;
    // A length of 5000 needs 5009 bytes with the header, so the header must name at least two
    // blocks.
    const qint64 blocks = Little16(header->constData() + 1);
    if (qint64(Little32(header->constData() + 3)) != leader.length
        || int(Little16(header->constData() + 7)) != leader.modification)
        return std::nullopt;
    // The value stays within the blocks its header names.
    if (SingleHeaderSize + leader.length > blocks * BlockSize)
        return std::nullopt;
    return Fetch(leader.blockOffset + SingleHeaderSize + prefix, leader.length - prefix);
}

std::optional<QByteArray> ParadoxMemoFile::SubAllocated(const Leader &leader, qint64 prefix) const
{
    if (leader.slot >= SlotCount)
        return std::nullopt;
    // Slot 5 is read at 12 + 5 * 5 = 37 bytes into the block.
    const auto slot = Fetch(leader.blockOffset + SubHeaderSize + leader.slot * SlotSize, SlotSize);
    if (!slot)
        return std::nullopt;
    // The slot table ends at byte 332, so 21 is the lowest first chunk accepted. Three chunks with
    // 4 bytes in the last make a length of 36.
    const qint64 firstChunk = quint8(slot->at(0));
    const qint64 chunks = quint8(slot->at(1));
    const int modification = int(Little16(slot->constData() + 2));
    const qint64 lastChunkBytes = quint8(slot->at(4));
    // An empty slot has no first chunk; values start after the slot table
    // and end within the block.
    if (firstChunk * ChunkSize < SubHeaderSize + SlotCount * SlotSize || chunks < 1 || lastChunkBytes < 1
        || lastChunkBytes > ChunkSize || (firstChunk + chunks) * ChunkSize > BlockSize)
        return std::nullopt;
    if ((chunks - 1) * ChunkSize + lastChunkBytes != leader.length || modification != leader.modification)
        return std::nullopt;
    return Fetch(leader.blockOffset + firstChunk * ChunkSize + prefix, leader.length - prefix);
}

std::optional<QByteArray> ParadoxMemoFile::Fetch(qint64 pos, qint64 length) const
{
    // Subtracting instead of adding pos and length keeps a huge length from overflowing.
    if (pos < 0 || length < 0 || pos > m_size || length > m_size - pos)
        return std::nullopt;
    if (!m_device->seek(pos))
        return std::nullopt;
    QByteArray bytes = m_device->read(length);
    if (bytes.size() != length)
        return std::nullopt;
    return bytes;
}
