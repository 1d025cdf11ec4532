/*
 * Builds small memo files in memory and checks that ParadoxMemoFile returns each value whole, or
 * none where the file or the leader pointing into it is damaged. MemoFileBuilder appends blocks
 * and hands back the leaders that name them; Sample uses it to lay out five values in three data
 * blocks. The tests pass a leader's raw bytes to the reader and compare the result with the value
 * Sample kept. The damage test spoils a fresh copy per case and also expects the values outside
 * the damage to stay readable.
 */
#include "ParadoxMemoFile.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Packs little-endian fields: place at byte 0, length at 4, modification number at 8. Blocks start
// at multiples of 4096, so the low byte of place is free for the slot, and 0xff there marks a
// value with blocks of its own.
QByteArray Leader(quint32 place, quint32 length, quint16 modification)
{
    QByteArray leader(ParadoxMemoFile::LeaderSize, '\0');
    qToLittleEndian(place, leader.data());
    qToLittleEndian(length, leader.data() + 4);
    qToLittleEndian(modification, leader.data() + 8);
    return leader;
}

// Neighbouring bytes differ by 13 modulo 256, so a value read from a shifted position or cut short
// does not compare equal.
QByteArray Value(int length, char seed)
{
    QByteArray value;
    for (int i = 0; i < length; ++i)
        value.append(char(seed + i * 13));
    return value;
}

// A memo file written from the layout, block by block.
class MemoFileBuilder
{
public:
    // The first 4096 bytes are the header block, left zero; data blocks therefore start at offset
    // 4096.
    MemoFileBuilder()
        : bytes(4096, '\0')
    { }

    // A value in blocks of its own; gives its leader.
    QByteArray Own(const QByteArray &value, quint16 modification)
    {
        const qint64 start = bytes.size();
        // Rounds up with the 9 header bytes counted in: 3000 bytes give 3008 / 4096 + 1 = 1 block,
        // 6000 bytes give 6008 / 4096 + 1 = 2.
        const qint64 blocks = (9 + value.size() - 1) / 4096 + 1;
        QByteArray block(blocks * 4096, '\0');
        // Header of an own block: type 2, block count at 1, value length at 3, modification number
        // at 7, then the value from byte 9. Length and modification number are repeated in the
        // leader, and the two copies must agree for the value to be read.
        block[0] = 2;
        qToLittleEndian(quint16(blocks), block.data() + 1);
        qToLittleEndian(quint32(value.size()), block.data() + 3);
        qToLittleEndian(modification, block.data() + 7);
        block.replace(9, value.size(), value);
        bytes += block;
        return Leader(quint32(start) | 0xffu, quint32(value.size()), modification);
    }

    // Values sharing one sub-allocated block, in slots 0, 1, ...; gives
    // their leaders.
    QList<QByteArray> Shared(const QList<QByteArray> &values, quint16 modification)
    {
        const qint64 start = bytes.size();
        QByteArray block(4096, '\0');
        block[0] = 3;
        qToLittleEndian(quint16(1), block.data() + 1);
        // Data is placed in chunks of 16 bytes. The table of 64 slots, 5 bytes each from byte 12,
        // ends at 332, so chunk 21 at byte 336 is the first one clear of it. Values must not be
        // empty and must together fit in chunks 21 to 255, as nothing here checks it.
        int chunk = 21;
        QList<QByteArray> leaders;
        for (int slot = 0; slot < values.size(); ++slot) {
            const QByteArray &value = values[slot];
            // Rounds up to whole chunks: 300 bytes take 299 / 16 + 1 = 19.
            const int chunks = (int(value.size()) - 1) / 16 + 1;
            char *entry = block.data() + 12 + slot * 5;
            entry[0] = char(chunk);
            entry[1] = char(chunks);
            // Each slot gets its own modification number, counted up from the one passed in, so a
            // mix-up of slots shows.
            qToLittleEndian(quint16(modification + slot), entry + 2);
            // Bytes used in the last chunk, from 1 to 16: 300 bytes leave 12, while an exact
            // multiple of 16 is stored as 16 and not 0.
            entry[4] = char(value.size() % 16 == 0 ? 16 : value.size() % 16);
            block.replace(chunk * 16, value.size(), value);
            chunk += chunks;
            leaders.append(
                Leader(quint32(start) | quint32(slot), quint32(value.size()), modification + slot));
        }
        bytes += block;
        return leaders;
    }

    // Only grows by whole blocks, so its size is the offset of the next block.
    QByteArray bytes;
};

// The fuzz target's input: the number of leaders, each with its layout
// (1 graphic), then the memo file.
void WriteFuzzSeed(const QString &name, const QByteArray &file, const QList<QByteArray> &leaders)
{
    // Without the environment variable nothing is written, so ordinary test runs leave no seeds
    // behind.
    const QString folder = qEnvironmentVariable("TVX_FUZZ_SEEDS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QByteArray input(1, char(leaders.size()));
    for (const QByteArray &leader : leaders)
        input += char(0) + leader;
    input += file;
    QFile out(QDir(folder).filePath(name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(input);
}

// A file with a value in a block of its own (A), a sub-allocated block with
// three values (B, C, E), and a value in two blocks of its own (D).
struct Sample
{
    Sample()
    {
        values = { { 'A', Value(3000, 'a') }, { 'B', Value(10, 'b') }, { 'C', Value(300, 'c') },
            { 'E', Value(5, 'e') }, { 'D', Value(6000, 'd') } };
        // The order of the calls fixes the layout: A at 4096, the shared block at 8192, D from
        // 12288 to 20480. D has to stay last, since the cases that cut the file expect to lose D
        // alone.
        leaders['A'] = builder.Own(values['A'], 1);
        const QList<QByteArray> shared = builder.Shared({ values['B'], values['C'], values['E'] }, 2);
        leaders['B'] = shared[0];
        leaders['C'] = shared[1];
        leaders['E'] = shared[2];
        leaders['D'] = builder.Own(values['D'], 5);
    }
    static qint64 BlockOf(const QByteArray &leader)
    {
        return ParadoxMemoFile::ReadLeader(leader.constData()).blockOffset;
    }
    // Points at the slot's 5 bytes inside the given file, so writes change that copy. The leader
    // must be one from Shared, and the pointer must not be kept across a resize of the file.
    static char *Slot(QByteArray &file, const QByteArray &leader)
    {
        const auto l = ParadoxMemoFile::ReadLeader(leader.constData());
        return file.data() + l.blockOffset + 12 + l.slot * 5;
    }

    MemoFileBuilder builder;
    QMap<char, QByteArray> values;
    QMap<char, QByteArray> leaders;
};

} // namespace

TEST(ParadoxMemoFileTest, ValuesOfEveryBlockKindAreReadWhole)
{
    Sample sample;
    testsupport::TempFolder temp;
    const QString path = temp.file("TVX_Aufnahme.mb");
    {
        // The inner scope closes the file, so its bytes are on disk before the reader opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sample.builder.bytes);
    }
    WriteFuzzSeed("sample", sample.builder.bytes, sample.leaders.values());
    const ParadoxMemoFile fromFile(path);
    const ParadoxMemoFile fromBytes(sample.builder.bytes);
    for (const ParadoxMemoFile *memo : { &fromFile, &fromBytes }) {
        ASSERT_TRUE(memo->IsValid());
        for (auto it = sample.leaders.cbegin(); it != sample.leaders.cend(); ++it) {
            SCOPED_TRACE(it.key());
            const auto value = memo->Value(it.value().constData(), ParadoxMemoFile::Layout::Plain);
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, sample.values[it.key()]);
            // A graphic value's first eight bytes are not the picture's.
            if (sample.values[it.key()].size() >= 8) {
                EXPECT_EQ(memo->Value(it.value().constData(), ParadoxMemoFile::Layout::Graphic),
                    sample.values[it.key()].mid(8));
            }
        }
        // A length of zero is a present but empty value, distinct from no value, which would fail
        // this comparison.
        EXPECT_EQ(memo->Value(Leader(0, 0, 0).constData(), ParadoxMemoFile::Layout::Plain), QByteArray())
            << "a value of no bytes";
    }
    const auto leader = ParadoxMemoFile::ReadLeader(sample.leaders['C'].constData());
    EXPECT_EQ(leader.blockOffset, 2 * 4096);
    EXPECT_EQ(leader.slot, 1);
    EXPECT_EQ(leader.length, 300);
    EXPECT_EQ(leader.modification, 3);
}

// Every offset and length is checked against the block it names and the
// file's size; only the values a fault touches are lost.
TEST(ParadoxMemoFileTest, ADamagedValueIsNoneAndTheOthersAreRead)
{
    using Leaders = QMap<char, QByteArray>;
    struct Case
    {
        const char *name;
        std::function<void(QByteArray &file, Leaders &leaders)> spoil;
        // The keys of the values expected to be lost; the layout below applies to these alone, the
        // rest are read as Plain.
        QByteArray damaged;
        ParadoxMemoFile::Layout layout = ParadoxMemoFile::Layout::Plain;
    };
    const auto setPlace = [](QByteArray &leader, quint32 place) { qToLittleEndian(place, leader.data()); };
    const auto addLength = [](QByteArray &leader, int by) {
        // A negative step works through unsigned wrap-around: 300 with -1 becomes 299.
        qToLittleEndian(qFromLittleEndian<quint32>(leader.constData() + 4) + by, leader.data() + 4);
    };
    // Each case breaks one rule and names who suffers: a bad type in the shared block takes B, C
    // and E together, a bad slot just one. C moved to chunk 240 would end at 240 + 19 = 259, past
    // the block's 256 chunks; moved to chunk 5 it would start at byte 80, inside the slot table.
    const QList<Case> cases = {
        { "offset past the end of the file",
            [&](QByteArray &, Leaders &l) { setPlace(l['A'], 0x400000u | 0xffu); }, "A" },
        { "huge length",
            [&](QByteArray &, Leaders &l) { qToLittleEndian(quint32(0xfffffff0u), l['A'].data() + 4); },
            "A" },
        { "offset not at a block's start",
            [&](QByteArray &, Leaders &l) { setPlace(l['A'], (4096 + 256) | 0xffu); }, "A" },
        { "offset in the header block", [&](QByteArray &, Leaders &l) { setPlace(l['A'], 0xffu); }, "A" },
        { "free block", [&](QByteArray &f, Leaders &l) { f[Sample::BlockOf(l['A'])] = 4; }, "A" },
        { "unknown block type", [&](QByteArray &f, Leaders &l) { f[Sample::BlockOf(l['B'])] = 9; }, "BCE" },
        { "own block named with a slot",
            [&](QByteArray &, Leaders &l) { setPlace(l['A'], quint32(Sample::BlockOf(l['A'])) | 3u); }, "A" },
        { "own block of another length", [&](QByteArray &, Leaders &l) { addLength(l['A'], 1); }, "A" },
        { "own block of another modification number",
            [&](QByteArray &, Leaders &l) { qToLittleEndian(quint16(9), l['D'].data() + 8); }, "D" },
        { "own block shorter than its value",
            [&](QByteArray &f, Leaders &l) {
                qToLittleEndian(quint16(1), f.data() + Sample::BlockOf(l['D']) + 1);
            },
            "D" },
        { "file cut inside a value",
            [&](QByteArray &f, Leaders &l) { f.truncate(Sample::BlockOf(l['D']) + 5000); }, "D" },
        { "file cut inside a block header",
            [&](QByteArray &f, Leaders &l) { f.truncate(Sample::BlockOf(l['D']) + 5); }, "D" },
        { "file cut before a block", [&](QByteArray &f, Leaders &l) { f.truncate(Sample::BlockOf(l['D'])); },
            "D" },
        { "slot beyond the slot table",
            [&](QByteArray &, Leaders &l) { setPlace(l['B'], quint32(Sample::BlockOf(l['B'])) | 64u); },
            "B" },
        { "own slot number in a sub-allocated block",
            [&](QByteArray &, Leaders &l) { setPlace(l['B'], quint32(Sample::BlockOf(l['B'])) | 0xffu); },
            "B" },
        { "empty slot",
            [&](QByteArray &, Leaders &l) { setPlace(l['B'], quint32(Sample::BlockOf(l['B'])) | 7u); }, "B" },
        { "slot of another length", [&](QByteArray &, Leaders &l) { addLength(l['C'], -1); }, "C" },
        { "slot of another modification number",
            [&](QByteArray &f, Leaders &l) { Sample::Slot(f, l['C'])[2] = 40; }, "C" },
        { "slot running past the block's end",
            [&](QByteArray &f, Leaders &l) { Sample::Slot(f, l['C'])[0] = char(240); }, "C" },
        { "slot starting inside the slot table",
            [&](QByteArray &f, Leaders &l) { Sample::Slot(f, l['C'])[0] = 5; }, "C" },
        { "slot whose last chunk is empty",
            [&](QByteArray &f, Leaders &l) {
                Sample::Slot(f, l['C'])[4] = 0;
                // Keeps the leader in step with the slot, 18 * 16 + 0 = 288 = 300 - 12, so the
                // lengths agree and only the empty last chunk is left to reject.
                addLength(l['C'], -12);
            },
            "C" },
        { "slot whose last chunk is over full",
            [&](QByteArray &f, Leaders &l) {
                Sample::Slot(f, l['B'])[4] = 17;
                // Again the lengths agree, 10 + 7 = 17, leaving the count above 16 as the sole
                // fault.
                addLength(l['B'], 7);
            },
            "B" },
        { "graphic shorter than its own eight bytes", [](QByteArray &, Leaders &) {}, "E",
            ParadoxMemoFile::Layout::Graphic },
        { "no header block", [](QByteArray &f, Leaders &) { f[0] = 2; }, "ABCDE" },
        { "empty file", [](QByteArray &f, Leaders &) { f.clear(); }, "ABCDE" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no damage carries over to the next.
        Sample sample;
        QByteArray file = sample.builder.bytes;
        Leaders leaders = sample.leaders;
        c.spoil(file, leaders);
        WriteFuzzSeed(QString::fromLatin1(c.name).replace(' ', '-'), file, leaders.values());
        const ParadoxMemoFile memo(file);
        for (auto it = leaders.cbegin(); it != leaders.cend(); ++it) {
            SCOPED_TRACE(it.key());
            const ParadoxMemoFile::Layout layout
                = c.damaged.contains(it.key()) ? c.layout : ParadoxMemoFile::Layout::Plain;
            const auto value = memo.Value(it.value().constData(), layout);
            if (c.damaged.contains(it.key())) {
                EXPECT_FALSE(value.has_value());
            } else {
                // Compares the optional itself, so a missing value fails here too.
                EXPECT_EQ(value, sample.values[it.key()]);
            }
        }
    }
}

TEST(ParadoxMemoFileTest, AMissingFileGivesNoValue)
{
    testsupport::TempFolder temp;
    const ParadoxMemoFile memo(temp.file("fehlt.mb"));
    EXPECT_FALSE(memo.IsValid());
    EXPECT_FALSE(memo.Value(Leader(4096 | 0xff, 100, 1).constData(), ParadoxMemoFile::Layout::Plain));
    // A value of no bytes needs nothing from the file, so it is given even when the file is not
    // there.
    EXPECT_EQ(memo.Value(Leader(0, 0, 0).constData(), ParadoxMemoFile::Layout::Plain), QByteArray());
}
