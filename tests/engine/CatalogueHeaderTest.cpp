// The first page of a catalogue decides whether a file that is being
// written can be the catalogue of its announced size.
#include "CatalogueHeader.h"
#include "EngineFixture.h"

#include <QtEndian>

namespace {

using testsupport::readBytes;

using namespace enginetest;

class CatalogueHeaderTest : public EngineTest
{
};

} // namespace

TEST_F(CatalogueHeaderTest, OnlyAHeaderOfThisProgramThatMakesTheAnnouncedSizePasses)
{
    // Taken from the catalogue EngineTest::SetUp made with its two tables, so the cases start from
    // a header SQLite itself wrote.
    const QByteArray real = readBytes(engine::Database::catalogueFile(folder));
    ASSERT_GE(real.size(), engine::CatalogueHeaderSize);
    // SQLite stores these big-endian: the page size in two bytes at offset 16, the page count in
    // four at offset 28.
    const int page = qFromBigEndian<quint16>(real.constData() + 16);
    const qint64 pages = qFromBigEndian<quint32>(real.constData() + 28);
    // Unless the two multiply to the file's length, the cases with another announced size prove
    // nothing.
    ASSERT_EQ(pages * page, real.size());
    // Puts in as many bytes as it takes out, so the header keeps its length and the other fields
    // their offsets.
    const auto changed = [&real](int at, QByteArray bytes) {
        QByteArray copy = real.left(engine::CatalogueHeaderSize);
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    // An empty problem means the header passes. Bytes 03 00 at offset 16 read as 768, the size the
    // message names. Offset 92 holds the change counter the page count was written for, so a
    // foreign value there makes the count stale. The smaller size is one whole page less and still
    // a multiple of the page size.
    const struct
    {
        const char *what;
        QByteArray head;
        qint64 size;
        QString problem;
    } cases[] = {
        { "the real header", real.left(engine::CatalogueHeaderSize), real.size(), QString() },
        { "the whole first page", real.left(page), real.size(), QString() },
        { "too short", real.left(99), real.size(), "die Datei ist zu kurz für eine Datenbank." },
        { "zeros", QByteArray(page, '\0'), real.size(), "die Datei ist keine SQLite-Datenbank." },
        { "another program's id", changed(68, QByteArray::fromHex("00000001")), real.size(),
            "sie ist keine Datenbank dieses Programms." },
        { "a page size that is no power of two", changed(16, QByteArray::fromHex("0300")), real.size(),
            "die Seitengröße 768 ist ungültig." },
        { "a page count SQLite no longer vouches for", changed(92, QByteArray::fromHex("7fffffff")),
            real.size(), "ihr Kopf nennt keine gültige Seitenzahl." },
        { "a larger announced size", real.left(engine::CatalogueHeaderSize), qint64(2147483647),
            QStringLiteral("sie soll 2147483647 Bytes groß sein, ihr Kopf nennt aber %1 Seiten zu %2 Bytes.")
                .arg(pages)
                .arg(page) },
        { "a smaller announced size", real.left(engine::CatalogueHeaderSize), real.size() - page,
            QStringLiteral("sie soll %1 Bytes groß sein, ihr Kopf nennt aber %2 Seiten zu %3 Bytes.")
                .arg(real.size() - page)
                .arg(pages)
                .arg(page) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::CatalogueHeaderProblem(c.head.constData(), c.head.size(), c.size), c.problem);
    }
}
