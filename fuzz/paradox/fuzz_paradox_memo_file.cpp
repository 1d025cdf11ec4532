// Feeds any bytes to the memo-file reader. The input holds a count of
// leaders (first byte, up to 15), each as a layout byte (bit 0: graphic) and
// the ten bytes a record keeps, then the memo file itself. Besides those
// leaders, every block of the file is read through the leaders that its
// own header or slots suggest, so that mutations of a block reach the
// checks of a value behind it. A value may be missing; a crash, a sanitizer
// report, a value longer than the file or a hang is a fault.
#include "ParadoxMemoFile.h"

#include <QList>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(
    const ParadoxMemoFile &memo, const char *leader, ParadoxMemoFile::Layout layout, qsizetype fileSize)
{
    const auto value = memo.Value(leader, layout);
    if (value && value->size() > fileSize)
        std::abort();
}

QByteArray MakeLeader(quint32 place, quint32 length, quint16 modification)
{
    QByteArray leader(ParadoxMemoFile::LeaderSize, '\0');
    qToLittleEndian(place, leader.data());
    qToLittleEndian(length, leader.data() + 4);
    qToLittleEndian(modification, leader.data() + 8);
    return leader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (input.isEmpty())
        return 0;
    const int count = quint8(input[0]) % 16;
    const qsizetype entry = 1 + ParadoxMemoFile::LeaderSize;
    if (input.size() < 1 + count * entry)
        return 0;
    const QByteArray file = input.mid(1 + count * entry);
    const ParadoxMemoFile memo(file);
    for (int i = 0; i < count; ++i) {
        const char *at = input.constData() + 1 + i * entry;
        Check(memo, at + 1, (at[0] & 1) ? ParadoxMemoFile::Layout::Graphic : ParadoxMemoFile::Layout::Plain,
            file.size());
    }
    for (qsizetype block = 4096; block + 12 <= file.size() && block < 64 * 4096; block += 4096) {
        const char *head = file.constData() + block;
        QList<QByteArray> leaders;
        leaders.append(MakeLeader(quint32(block) | 0xffu, qFromLittleEndian<quint32>(head + 3),
            qFromLittleEndian<quint16>(head + 7)));
        for (int slot = 0; slot < 64 && block + 12 + (slot + 1) * 5 <= file.size(); ++slot) {
            const char *s = head + 12 + slot * 5;
            const quint32 length = (quint32(quint8(s[1])) - 1) * 16 + quint8(s[4]);
            leaders.append(
                MakeLeader(quint32(block) | quint32(slot), length, qFromLittleEndian<quint16>(s + 2)));
        }
        for (const QByteArray &leader : leaders) {
            Check(memo, leader.constData(), ParadoxMemoFile::Layout::Plain, file.size());
            Check(memo, leader.constData(), ParadoxMemoFile::Layout::Graphic, file.size());
        }
    }
    return 0;
}
