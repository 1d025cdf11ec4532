/*
 * Checks the archive format from both ends: small tests pin header bytes, entry names, dates and
 * error texts, and the hostile ones run whole archives through TYsflCompress. Damaged archives
 * come either from prepared files, one per parameter, or from the builder in memory, which extract
 * first writes to a temporary folder. Both ways the test collects the error message and then looks
 * at the files left on disk, because a refusal counts only when nothing wrong was written before
 * it.
 */
#include "ArchiveBuilder.h"
#include "ArchiveErrors.h"
#include "ArchiveFixture.h"
#include "TYsflCompress.h"

TEST(ArchiveFormat, HeaderBlockRoundTripsEveryField)
{
    // Each field gets its own value, so two swapped fields cannot cancel out in the round trip.
    TFileHeaderBlock b;
    b.EntryNumber = 7;
    b.FileDate = 45123.25;
    b.LastVolume = 3;
    b.LastBytePosition = 0x01020304;
    b.FileName = QByteArray("DB/Katalog.DB");
    b.NextHeaderPosition = 99;
    b.UncompressedSize = 1000;
    b.DataPosition = 173;
    b.CompressedSize = 12;
    b.FirstVolume = 2;
    const auto bytes = b.Encode();
    // Byte 20 holds the name's length, and DB/Katalog.DB has 13 characters.
    EXPECT_EQ(quint8(bytes[20]), 13);
    // 45123.25 lies between 2^15 and 2^16, so its biased exponent is 1023 + 15 = 0x40E and the top
    // byte, at offset 4 + 7, is 0x40.
    EXPECT_EQ(bytes[4 + 7] & 0xff, 0x40); // the double's high byte, little-endian
    EXPECT_EQ(quint8(bytes[16]), 0x04);
    // The last 24 bytes carry none of the values set above and must be zeros, so equal headers
    // encode to equal bytes.
    for (int i = 144; i < 168; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    const TFileHeaderBlock back = TFileHeaderBlock::Decode(bytes.data());
    EXPECT_EQ(back.EntryNumber, 7);
    EXPECT_EQ(back.FileDate, 45123.25);
    EXPECT_EQ(back.LastVolume, 3);
    EXPECT_EQ(back.LastBytePosition, 0x01020304);
    EXPECT_EQ(back.FileName, QByteArray("DB/Katalog.DB"));
    EXPECT_EQ(back.NextHeaderPosition, 99);
    EXPECT_EQ(back.UncompressedSize, 1000);
    EXPECT_EQ(back.DataPosition, 173);
    EXPECT_EQ(back.CompressedSize, 12);
    EXPECT_EQ(back.FirstVolume, 2);
}

TEST(ArchiveFormat, NamesAreWindows1252)
{
    // The literal is split after \xfc because a hex escape takes in all hex digits that follow,
    // and the c of cher is one.
    EXPECT_EQ(*EncodeEntryName(QString::fromUtf8("Bücher €.txt")),
        QByteArray("B\xfc"
                   "cher \x80.txt"));
    EXPECT_EQ(DecodeEntryName(QByteArray("B\xfc"
                                         "cher \x80.txt")),
        QString::fromUtf8("Bücher €.txt"));
    // A character outside the code page gives no name at all, not one with a substitute in it.
    EXPECT_FALSE(EncodeEntryName(QString::fromUtf8("日本.txt")).has_value());
}

TEST(ArchiveFormat, DatesAreLocalDaysInWholeSeconds)
{
    // Day 46000 counted from 30 December 1899 is 9 December 2025, and the fraction .5 is noon.
    const QDateTime when(QDate(2025, 12, 9), QTime(12, 0, 0));
    EXPECT_DOUBLE_EQ(DateTimeToArchiveDate(when), GoldenDate);
    EXPECT_EQ(ArchiveDateToDateTime(GoldenDate), when);
    EXPECT_EQ(ArchiveDateToDateTime(GoldenDate + 1.0 / 86400 * 0.4), when);
    EXPECT_FALSE(ArchiveDateToDateTime(1e300).isValid());
}

TEST(ArchiveFormat, PercentRoundsAndSurvivesZero)
{
    // 33.3 goes down and 66.7 goes up. A total of 0 gives 0, where the division would have no
    // result.
    EXPECT_EQ(Percent(1, 3), 33);
    EXPECT_EQ(Percent(2, 3), 67);
    EXPECT_EQ(Percent(5, 0), 0);
}

TEST(ArchiveFormat, AddRefusesAHeaderWithoutName)
{
    TFileHeaders headers;
    auto header = std::make_unique<TFileHeader>();
    // A name of blanks counts as none. The refused header is not kept either, so the list is still
    // empty and Items(0) throws.
    header->Block.FileName = "   ";
    EXPECT_THROW(headers.Add(std::move(header)), EYCFHInvalidNewFileHeader);
    EXPECT_THROW(headers.Items(0), std::runtime_error);
}

TEST(ArchiveFormat, ZlibResultsBecomeOurErrors)
{
    // A positive zlib code such as 1, the end of the stream, is handed back; the negative ones
    // below throw and carry the code in their text.
    EXPECT_EQ(CheckDeflateResult(1), 1);
    try {
        CheckInflateResult(-3);
        FAIL();
    } catch (const EDecompressionError &e) {
        EXPECT_EQ(e.message(), "Fehler beim Entpacken [Error-Code: -3]");
    }
    try {
        CheckDeflateResult(-2);
        FAIL();
    } catch (const ECompressionError &e) {
        EXPECT_EQ(e.message(), "Fehler beim Packen [Error-Code: -2]");
    }
}

// Each damaged archive of tests/data with the error reading it gives. The
// directory is refused when it is read; a lie inside a stream when that
// entry is extracted. Nothing may appear outside the target folder.
struct HostileCase
{
    const char *file;
    const char *error; // the class, by name
    const char *messagePart;
};

class HostileArchive : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileArchive, IsRefusedWithAClearMessageAndWritesNothingOutside)
{
    const HostileCase c = GetParam();
    testsupport::TempFolder temp;
    // The target lies two folders deep, so a name that climbs one or two folders with .. still
    // lands inside the temporary folder, where the listing below finds it.
    const QString target = temp.file("ziel/unten");
    QDir().mkpath(target);
    TYsflCompress archive;
    archive.SetCompressedFile(archiveData(QString::fromLatin1(c.file)));
    archive.ExtractDirectory = target;
    archive.FolderLevels = 1;
    QString error;
    QString message;
    try {
        archive.Extract(0, -1);
    } catch (const EYCDamagedArchive &e) {
        error = "EYCDamagedArchive";
        message = e.message();
    } catch (const EYCWrongDecompressedSize &e) {
        error = "EYCWrongDecompressedSize";
        message = e.message();
    } catch (const EYCFHCannotReadHeaderCount &e) {
        error = "EYCFHCannotReadHeaderCount";
        message = e.message();
    } catch (const EYCFHCannotReadHeaders &e) {
        error = "EYCFHCannotReadHeaders";
        message = e.message();
    }
    EXPECT_EQ(error, QString::fromLatin1(c.error));
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.messagePart))) << message.toStdString();
    EXPECT_TRUE(archive.Abort);
    // Only whole, verified entries stand in the target; nothing above it.
    EXPECT_EQ(filesBelow(temp.path()).filter(QStringLiteral("ziel/unten/"), Qt::CaseSensitive).size(),
        filesBelow(temp.path()).size());
    // Entries unpacked before the damaged one may stay, so the check looks for the damaged ones by
    // parts of their names.
    for (const QString &f : filesBelow(target))
        EXPECT_FALSE(f.contains(QStringLiteral("boese")) || f.contains(QStringLiteral("bombe"))
            || f.contains(QStringLiteral("kurz")) || f.contains(QStringLiteral("pruef")))
            << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Archives, HostileArchive,
    ::testing::Values(HostileCase { "bad-loop.tx2bk", "EYCDamagedArchive", "Positionen" },
        HostileCase { "bad-count.tx2bk", "EYCDamagedArchive", "Einträge passen nicht" },
        HostileCase { "bad-negative-count.tx2bk", "EYCDamagedArchive", "Einträge passen nicht" },
        HostileCase { "bad-claimed-size.tx2bk", "EYCDamagedArchive", "Bytes ergeben" },
        HostileCase { "bad-bomb.tx2bk", "EYCDamagedArchive",
            "\"bombe.bin\" der Sicherungs-Datei ist beschädigt: er ergibt mehr" },
        HostileCase { "bad-truncated-stream.tx2bk", "EYCDamagedArchive", "endet vorzeitig" },
        HostileCase { "bad-checksum.tx2bk", "EYCDamagedArchive", "fehlerhaft" },
        HostileCase { "bad-short-header.tx2bk", "EYCDamagedArchive", "Einträge passen nicht" },
        HostileCase { "bad-short-start.tx2bk", "EYCFHCannotReadHeaders", "file headers" },
        HostileCase { "bad-dotdot.tx2bk", "EYCDamagedArchive", "außerhalb des Ziel-Verzeichnisses" },
        HostileCase { "bad-flag.tx2bk", "EYCDamagedArchive",
            "dieses Programms: die Datei beginnt nicht wie eine Sicherung." },
        HostileCase { "bad-interrupted.tx2bk", "EYCDamagedArchive", "unmögliche Größe" }),
    [](const auto &info) {
        // gtest takes letters, digits and underscores in test names, so bad-negative-count.tx2bk
        // becomes badnegativecount.
        QString n = QString::fromLatin1(info.param.file).section(QLatin1Char('.'), 0, 0);
        n.remove(QLatin1Char('-'));
        return n.toStdString();
    });

TEST(HostileArchive, ALinkInTheTargetIsNeverWrittenThrough)
{
    testsupport::TempFolder temp;
    const QString outside = temp.file("draussen.txt");
    writeFile(outside, "bleibt");
    const QString target = temp.file("ziel");
    QDir().mkpath(target);
    ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("/TVX2-Backup.txt")));
    // A folder that is a link out of the target, too.
    QDir().mkpath(temp.file("anderswo"));
    ASSERT_TRUE(QFile::link(temp.file("anderswo"), target + QStringLiteral("/DB")));
    // Entry 0 meets the linked file; entry 3, DB/Katalog.DB, meets the linked folder. The latter
    // needs FolderLevels = 1, as otherwise the folder DB would be dropped and its link not met.
    for (int index : { 0, 3 }) {
        TYsflCompress archive;
        archive.SetCompressedFile(archiveData("chained.tx2bk"));
        archive.ExtractDirectory = target;
        archive.FolderLevels = 1;
        EXPECT_THROW(archive.Extract(index, 1), EYCDamagedArchive) << index;
    }
    EXPECT_EQ(readAll(outside), "bleibt");
    EXPECT_TRUE(filesBelow(temp.file("anderswo")).isEmpty());
}

// Archives made here, with headers that lie in the ways a bomb needs:
// each is refused with a German message naming the entry, after writing at
// most what its header (or its kind's limit) allows, and leaves no file.
namespace {

struct Extraction
{
    QString error;
    qint64 mostBytes = 0; // the largest count of bytes written for an entry
    QStringList files; // what stands in the target afterwards
};

// Runs one archive through a full extraction. An empty error means success; exceptions other than
// EYCDamagedArchive pass on to the test. FolderLevels keeps its default, which drops stored
// folders, and that is how A/Katalog.DB and B/katalog.db come to meet.
Extraction extract(const QByteArray &bytes, qint64 limit = 0)
{
    testsupport::TempFolder temp;
    writeFile(temp.file("a.tx2bk"), bytes);
    TYsflCompress archive;
    archive.SetCompressedFile(temp.file("a.tx2bk"));
    archive.ExtractDirectory = temp.file("ziel");
    archive.MaxEntrySize = limit;
    Extraction result;
    archive.OnStatus = [&result](TYsflCompress &, const TlzhFileStats &s) {
        result.mostBytes = qMax<qint64>(result.mostBytes, s.FileBytesDone);
    };
    try {
        archive.Extract(0, -1);
    } catch (const EYCDamagedArchive &e) {
        result.error = e.message();
    }
    result.files = filesBelow(temp.file("ziel"));
    return result;
}

} // namespace

TEST(HostileArchive, BombsAreStoppedAtTheirBound)
{
    using namespace archivebuilder;
    // 2047 * MB = 2146435072 is the largest whole number of megabytes that fits the header's
    // signed 32-bit size.
    constexpr qint64 MB = 1 << 20;
    struct Case
    {
        const char *what;
        QByteArray archive;
        // 0 sets no limit of the caller's. The manifest still has its own of 1048576 bytes, while
        // 4 * MB = 4194304 turns away the 33554432 of TVX2_Main.inf.
        qint64 limit;
        // For the overlapping case this names teil1.bin: teil0.bin has no predecessor, so the
        // second entry is the first whose data can collide.
        const char *message;
        // 0 where the headers alone give the lie away before unpacking starts. The longer stream
        // has a plausible header, so up to its 5000 bytes may be written before the excess shows.
        qint64 mostBytes;
    };
    // A stream that unpacks past its header's size; an entry larger than
    // its kind may be, or than a manifest may be; forty entries over the same 50 MB of data; one name
    // twice; two names that meet in one target file.
    const Case cases[] = {
        { "longer stream", chained({ { "DB/Katalog.DB", zeroStream(8 * MB), 5000 } }), 0,
            "Der Eintrag \"DB/Katalog.DB\" der Sicherungs-Datei ist beschädigt: er ergibt mehr als die "
            "angegebenen 5000 Bytes.",
            5000 },
        { "over the limit", chained({ { "TVX2_Main.inf", zeroStream(32 * MB), 32 * MB } }), 4 * MB,
            "Der Eintrag \"TVX2_Main.inf\" der Sicherungs-Datei ist beschädigt: er soll 33554432 Bytes groß "
            "sein, höchstens 4194304 sind möglich.",
            0 },
        // A manifest has its bound whoever extracts it, without a limit set.
        { "a huge manifest", chained({ { "TVX2-Backup.txt", paddedZeroStream({}, 2047 * MB), 2047 * MB } }),
            0,
            "Der Eintrag \"TVX2-Backup.txt\" der Sicherungs-Datei ist beschädigt: er soll 2146435072 Bytes "
            "groß sein, höchstens 1048576 sind möglich.",
            0 },
        { "overlapping", overlapping(40, zeroStream(50 * MB), 50 * MB), 0,
            "die Daten des Eintrags \"teil1.bin\" überschneiden sich mit denen des vorigen.", 0 },
        { "repeated name", chained({ entry("DB/Katalog.DB", "eins"), entry("DB/Katalog.DB", "zwei") }), 0,
            "der Eintrag \"DB/Katalog.DB\" kommt zweimal vor.", 0 },
        { "one target", chained({ entry("A/Katalog.DB", "eins"), entry("B/katalog.db", "zwei") }), 0,
            "Die Einträge der Sicherungs-Datei ergeben die Datei \"katalog.db\" zweimal.", 0 },
    };
    for (const Case &c : cases) {
        const Extraction result = extract(c.archive, c.limit);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << result.error.toStdString();
        EXPECT_LE(result.mostBytes, c.mostBytes) << c.what;
        EXPECT_TRUE(result.files.isEmpty()) << c.what << ": " << result.files.join(' ').toStdString();
    }
    // The same entries within their bounds unpack.
    EXPECT_TRUE(extract(chained({ { "TVX2_Main.inf", zeroStream(MB), MB } }), 4 * MB).error.isEmpty());
    // Exactly 1048576 bytes is still allowed: the bound itself belongs to the permitted range.
    EXPECT_TRUE(extract(chained({ { "TVX2-Backup.txt", zeroStream(MB), MB } })).error.isEmpty());
}
