/*
 * Exercises TYsflCompress from outside, as a program would: set the files, the level and the base
 * for stored names, name the archive, then compress, split or extract, and compare the disk with
 * the sources or with golden archives. Settings must be in place before the call that uses them,
 * and a finished Compress empties the file list, so a further run needs it filled again. Events
 * steer the work: OnStatus or OnNewDisk may set Abort, which ends the call through OnAborted
 * without an exception.
 */
#include "TYsflCompress.h"
#include "ArchiveErrors.h"
#include "ArchiveFixture.h"

#include <QCryptographicHash>

namespace {

// The golden sources copied into a folder, dated as the golden entries.
QStringList copySources(const QString &folder)
{
    QStringList files;
    for (const QString &name : goldenNames()) {
        const QString path = folder + QLatin1Char('/') + name;
        writeFile(path, readAll(archiveData(QStringLiteral("sources/") + name)));
        // The date goes into the header, so the golden bytes come out only with this exact time.
        setDate(path, ArchiveDateToDateTime(GoldenDate));
        files << path;
    }
    return files;
}

// Takes the extraction to have run with the default FolderLevels: stored folders are dropped, so
// DB/Katalog.DB is looked for as Katalog.DB. Contents and modification time must both match.
void expectGoldenContents(const QString &folder)
{
    for (const QString &name : goldenNames()) {
        const QString base = QFileInfo(name).fileName();
        EXPECT_EQ(readAll(folder + QLatin1Char('/') + base),
            readAll(archiveData(QStringLiteral("sources/") + name)))
            << name.toStdString();
        EXPECT_EQ(
            QFileInfo(folder + QLatin1Char('/') + base).lastModified(), ArchiveDateToDateTime(GoldenDate));
    }
}

} // namespace

TEST(TYsflCompress, ReadsTheGoldenArchivesOfBothLayouts)
{
    // Daten.tx2bk is the first of three volumes. With FileSuffix set, the others beside it are
    // found without a disk handler.
    for (const char *file : { "chained.tx2bk", "Daten.tx2bk" }) {
        testsupport::TempFolder temp;
        TYsflCompress archive;
        archive.FileSuffix = QStringLiteral("tx2bk");
        archive.SetCompressedFile(archiveData(QString::fromLatin1(file)));
        ASSERT_EQ(archive.FileCount(), 4) << file;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(archive.Headers().Items(i).FileName(), goldenNames()[i]);
        // A flag of 1 marks the layout with all headers ahead of the data, which the split archive
        // uses; the chained one has 0.
        EXPECT_EQ(archive.Headers().DirectoryFlag, QByteArray(file).startsWith("Daten") ? 1 : 0);
        archive.ExtractDirectory = temp.path();
        archive.Extract(0, -1);
        expectGoldenContents(temp.path());
    }
}

TEST(TYsflCompress, ReadsFullPathsOfTheOldFormAndA103CharacterName)
{
    testsupport::TempFolder temp;
    TYsflCompress archive;
    archive.SetCompressedFile(archiveData("fullpaths.tx2bk"));
    ASSERT_EQ(archive.FileCount(), 2);
    EXPECT_EQ(archive.Headers().Items(1).Block.FileName.size(), 103);
    archive.ExtractDirectory = temp.path();
    // One folder of the stored path is kept: 91 x and /lang.txt make 100 characters, so the first
    // 3 of the 103 fall away.
    archive.FolderLevels = 1;
    archive.Extract(0, -1);
    EXPECT_EQ(filesBelow(temp.path()),
        QStringList({ "TEMP/TVX2-Backup.txt", QString(91, QLatin1Char('x')) + "/lang.txt" }));
    EXPECT_EQ(readAll(temp.file("TEMP/TVX2-Backup.txt")), readAll(archiveData("sources/TVX2-Backup.txt")));
}

TEST(TYsflCompress, WritesTheGoldenBytesOfBothLayouts)
{
    testsupport::TempFolder temp;
    const QStringList files = copySources(temp.file("db"));
    TYsflCompress archive;
    archive.CompressionLevel = colDefault;
    // Makes the stored names relative; otherwise the temporary folder's path would get into the
    // headers.
    archive.StoredNameBase = temp.file("db");
    archive.SetFilesToProcess(files);
    const QString chained = temp.file("out/neu.~tx");
    archive.SetCompressedFile(chained);
    archive.Compress(false);
    EXPECT_TRUE(archive.FilesToProcess().isEmpty());
    EXPECT_EQ(readAll(chained), readAll(archiveData("chained.tx2bk")));

    // The same archive spread over volumes of 1000 bytes.
    archive.VolumeSize = 1000;
    archive.FileSuffix = QStringLiteral("tx2bk");
    // Does nothing, but must be assigned: splitting without a handler throws.
    archive.OnNewDisk = [](TYsflCompress &, int, QString &, bool) {};
    // The second argument gives just the file name; its folder x is ignored. Later volumes take
    // their number as suffix, Daten.2 and Daten.3.
    archive.SplitToDisks(temp.file("disk"), temp.file("x/Daten.tx2bk"));
    EXPECT_EQ(readAll(temp.file("disk/Daten.tx2bk")), readAll(archiveData("Daten.tx2bk")));
    EXPECT_EQ(readAll(temp.file("disk/Daten.2")), readAll(archiveData("Daten.2")));
    EXPECT_EQ(readAll(temp.file("disk/Daten.3")), readAll(archiveData("Daten.3")));
    EXPECT_FALSE(QFile::exists(temp.file("disk/Daten.4")));
}

TEST(TYsflCompress, EmptyArchiveAndEmptyFile)
{
    testsupport::TempFolder temp;
    TYsflCompress archive;
    archive.SetCompressedFile(temp.file("leer.tx2bk"));
    archive.Compress(false);
    EXPECT_EQ(readAll(temp.file("leer.tx2bk")), readAll(archiveData("empty.tx2bk")));
    EXPECT_EQ(archive.FileCount(), 0);

    writeFile(temp.file("null.bin"), QByteArray());
    archive.SetFilesToProcess(QStringList { temp.file("null.bin") });
    archive.SetCompressedFile(temp.file("eins.tx2bk"));
    archive.Compress(false);
    ASSERT_EQ(archive.FileCount(), 1);
    const TFileHeaderBlock &b = archive.Headers().Items(0).Block;
    EXPECT_EQ(b.UncompressedSize, 0);
    // No input still makes a zlib stream: 2 bytes of header, 2 for the empty block and 4 of
    // checksum give 8.
    EXPECT_GE(b.CompressedSize, 8);
    // The last entry has no successor, so its link points at the end of the file.
    EXPECT_EQ(b.NextHeaderPosition, QFileInfo(temp.file("eins.tx2bk")).size());
}

TEST(TYsflCompress, FileListDropsBlankLinesAndReadsThePathBeforeTheSemicolon)
{
    testsupport::TempFolder temp;
    writeFile(temp.file("a.txt"), "A");
    QStringList files { "", temp.file("a.txt") + ";mehr Text", "   " };
    TYsflCompress archive;
    // The call clears blank lines out of the caller's own list but leaves the text after the
    // semicolon there; that text is cut off when the path is read.
    archive.SetFilesToProcess(files);
    EXPECT_EQ(files, QStringList { temp.file("a.txt") + ";mehr Text" });
    archive.SetCompressedFile(temp.file("a.tx2bk"));
    archive.Compress(false);
    EXPECT_EQ(archive.Headers().Items(0).FileName(), temp.file("a.txt"));
}

TEST(TYsflCompress, AppendingNumbersTheNewEntriesFromOne)
{
    testsupport::TempFolder temp;
    writeFile(temp.file("a.txt"), "A");
    writeFile(temp.file("b.txt"), "BB");
    TYsflCompress archive;
    archive.StoredNameBase = temp.path();
    archive.SetCompressedFile(temp.file("x.tx2bk"));
    archive.SetFilesToProcess(QStringList { temp.file("a.txt") });
    archive.Compress(false);
    archive.SetFilesToProcess(QStringList { temp.file("b.txt") });
    archive.Compress(true);
    ASSERT_EQ(archive.FileCount(), 2);
    // The numbering starts over with the appended run, so EntryNumber does not identify an entry
    // in the archive; its index does.
    EXPECT_EQ(archive.Headers().Items(1).Block.EntryNumber, 1);
    archive.ExtractDirectory = temp.file("out");
    archive.Extract(0, -1);
    EXPECT_EQ(readAll(temp.file("out/b.txt")), "BB");
}

TEST(TYsflCompress, RefusesNamesThatCannotBeStoredBeforeWritingAnything)
{
    testsupport::TempFolder temp;
    // 80 letters and /x.txt are 86 characters, which fit the 103 of a stored name; the full path
    // with the temporary folder in front does not.
    const QString deep = temp.file(QString(80, QLatin1Char('t')) + "/x.txt");
    writeFile(deep, "x");
    writeFile(temp.file(QString::fromUtf8("日本.txt")), "j");
    writeFile(temp.file("a/same.txt"), "1");
    writeFile(temp.file("b/same.txt"), "2");
    struct Case
    {
        QString base;
        QStringList files;
    };
    const Case cases[] = {
        { QString(), { deep } }, // the old form: a full path over 103 characters
        { temp.path(), { temp.file(QString::fromUtf8("日本.txt")) } },
        { temp.file("a"), { temp.file("a/same.txt"), temp.file("b/same.txt") } }, // both "same.txt"
    };
    for (const Case &c : cases) {
        TYsflCompress archive;
        archive.StoredNameBase = c.base;
        archive.SetFilesToProcess(c.files);
        archive.SetCompressedFile(temp.file("neu.tx2bk"));
        EXPECT_THROW(archive.Compress(false), EYC);
        // The names are checked before the archive is created, so a refusal leaves no empty or
        // half-made file.
        EXPECT_FALSE(QFile::exists(temp.file("neu.tx2bk")));
    }
    // Relative to the database folder a deep folder is no problem.
    TYsflCompress archive;
    archive.StoredNameBase = temp.path();
    archive.SetFilesToProcess(QStringList { deep });
    archive.SetCompressedFile(temp.file("neu.tx2bk"));
    archive.Compress(false);
    EXPECT_EQ(archive.Headers().Items(0).FileName(), QString(80, QLatin1Char('t')) + "/x.txt");
}

TEST(TYsflCompress, ExtractRanges)
{
    struct Case
    {
        // A count of -1 runs to the end and one that is too large stops there: 2, 10 gives entries
        // 2 and 3. A negative index starts at 0 without shortening the count, so -5, 2 gives
        // entries 0 and 1.
        int index, count;
        QStringList expected;
    };
    const Case cases[] = {
        { 0, 1, { "TVX2-Backup.txt" } },
        { 3, -1, { "Katalog.DB" } },
        { 2, 10, { "Katalog.DB", "leer.bin" } },
        { -5, 2, { QString::fromUtf8("Bücher.txt"), "TVX2-Backup.txt" } },
    };
    for (const Case &c : cases) {
        testsupport::TempFolder temp;
        TYsflCompress archive;
        archive.SetCompressedFile(archiveData("chained.tx2bk"));
        archive.ExtractDirectory = temp.path();
        archive.Extract(c.index, c.count);
        EXPECT_EQ(filesBelow(temp.path()), c.expected) << c.index << "," << c.count;
    }
}

TEST(TYsflCompress, OverwriteRulesAndDates)
{
    const QDateTime entryDate = ArchiveDateToDateTime(GoldenDate);
    struct Case
    {
        TOverwriteType rule;
        QDateTime existing;
        // With owDate this is true only if the existing file is older than the entry.
        bool replaced;
    };
    const Case cases[] = {
        { owAlways, entryDate.addDays(1), true },
        { owNever, entryDate.addDays(-1), false },
        { owDate, entryDate, false }, // the same time is not older
        { owDate, entryDate.addSecs(-2), true },
        { owDate, entryDate.addDays(1), false },
    };
    for (const Case &c : cases) {
        testsupport::TempFolder temp;
        writeFile(temp.file("TVX2-Backup.txt"), "alt");
        setDate(temp.file("TVX2-Backup.txt"), c.existing);
        TYsflCompress archive;
        archive.SetCompressedFile(archiveData("chained.tx2bk"));
        archive.ExtractDirectory = temp.path();
        archive.Overwrite = c.rule;
        int replaceEvents = 0;
        archive.OnReplace = [&](TYsflCompress &, const TlzhFileStats &) { ++replaceEvents; };
        archive.Extract(0, 1);
        const QByteArray now = readAll(temp.file("TVX2-Backup.txt"));
        EXPECT_EQ(now != "alt", c.replaced) << int(c.rule);
        EXPECT_EQ(replaceEvents, c.replaced ? 1 : 0);
        EXPECT_EQ(
            QFileInfo(temp.file("TVX2-Backup.txt")).lastModified(), c.replaced ? entryDate : c.existing);
    }
}

TEST(TYsflCompress, AbortFromTheStatusEventEndsQuietlyAndLeavesTargetsAlone)
{
    testsupport::TempFolder temp;
    // Large and hard to compress, so that status events arrive while the file is still in
    // progress.
    QByteArray big(3 << 20, '\0');
    quint32 x = 7;
    for (char &c : big) {
        // Unsigned arithmetic wraps at 2^32 by rule. From x = 7 the first value is 1025555898,
        // whose top byte is 61; the top byte is taken because the low bits of such a generator
        // repeat quickly.
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    writeFile(temp.file("gross.bin"), big);

    TYsflCompress archive;
    archive.SetCompressedFile(temp.file("a.tx2bk"));
    archive.SetFilesToProcess(QStringList { temp.file("gross.bin") });
    int aborted = 0;
    archive.OnAborted = [&](TYsflCompress &) { ++aborted; };
    archive.OnStatus = [](TYsflCompress &c, const TlzhFileStats &s) {
        if (s.FilePercent > 10)
            c.Abort = true;
    };
    EXPECT_NO_THROW(archive.Compress(false));
    EXPECT_EQ(aborted, 1);
    EXPECT_TRUE(archive.Abort);

    // A whole archive, then an extraction aborted over an existing file.
    archive.OnStatus = nullptr;
    archive.SetFilesToProcess(QStringList { temp.file("gross.bin") });
    // Abort is still true from the first run; that this one finishes shows that a new run clears
    // it.
    archive.Compress(false);
    // The old file has to survive an abort at half way, so the unpacked bytes cannot go straight
    // into it, and no partial file may stay beside it.
    writeFile(temp.file("out/gross.bin"), "alt");
    archive.ExtractDirectory = temp.file("out");
    archive.OnStatus = [](TYsflCompress &c, const TlzhFileStats &s) {
        if (s.FilePercent > 50)
            c.Abort = true;
    };
    EXPECT_NO_THROW(archive.Extract(0, -1));
    EXPECT_EQ(aborted, 2);
    EXPECT_EQ(readAll(temp.file("out/gross.bin")), "alt");
    EXPECT_EQ(filesBelow(temp.file("out")), QStringList { "gross.bin" });
}

TEST(TYsflCompress, SpreadsOverVolumesAndReadsThemBack)
{
    testsupport::TempFolder temp;
    QByteArray noise(5000, '\0');
    quint32 x = 1;
    for (char &c : noise) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    writeFile(temp.file("src/a.bin"), noise.left(1800));
    writeFile(temp.file("src/b.bin"), noise.mid(1800));
    TYsflCompress archive;
    archive.StoredNameBase = temp.file("src");
    archive.FileSuffix = QStringLiteral("tx2bk");
    archive.CompressionLevel = colNone;
    archive.SetFilesToProcess(QStringList { temp.file("src/a.bin"), temp.file("src/b.bin") });
    archive.SetCompressedFile(temp.file("tmp.~tx"));
    archive.Compress(false);
    // The volume size is built on this: 5 bytes of start, two headers of 168 and a's stream fill
    // volume 1. That is a little over 2100 bytes, so b's 3200 fill volume 2 and end in volume 3.
    const qint32 firstStream = archive.Headers().Items(0).Block.CompressedSize;
    // Volume 1 ends exactly with entry a's last byte.
    archive.VolumeSize = 5 + 2 * 168 + firstStream;
    QList<int> disks;
    archive.OnNewDisk = [&](TYsflCompress &, int disk, QString &, bool again) {
        // The flag stays false on a first request for a disk, and disk 1 is asked for as well.
        EXPECT_FALSE(again);
        disks << disk;
    };
    archive.SplitToDisks(temp.file("disk"), QStringLiteral("Sich.tx2bk"));
    EXPECT_EQ(disks, QList<int>({ 1, 2, 3 }));
    TYsflCompress reader;
    reader.FileSuffix = QStringLiteral("tx2bk");
    reader.SetCompressedFile(temp.file("disk/Sich.tx2bk"));
    ASSERT_EQ(reader.FileCount(), 2);
    const TFileHeaderBlock a = reader.Headers().Items(0).Block;
    const TFileHeaderBlock b = reader.Headers().Items(1).Block;
    EXPECT_EQ(a.FirstVolume, 1);
    EXPECT_EQ(a.LastVolume, 1);
    EXPECT_EQ(a.LastBytePosition, archive.VolumeSize - 1);
    EXPECT_EQ(b.FirstVolume, 1); // starts at the end of the full volume
    // Positions count from 0, so this is one past the last byte of volume 1: b has no byte there,
    // and the reader must move to volume 2 before it gets data.
    EXPECT_EQ(b.DataPosition, archive.VolumeSize);
    EXPECT_EQ(b.LastVolume, 3);
    reader.ExtractDirectory = temp.file("back");
    reader.Extract(0, -1);
    EXPECT_EQ(readAll(temp.file("back/a.bin")), noise.left(1800));
    EXPECT_EQ(readAll(temp.file("back/b.bin")), noise.mid(1800));
}

TEST(TYsflCompress, SplittingWithoutADiskHandlerOrWithCancelledDisk)
{
    testsupport::TempFolder temp;
    writeFile(temp.file("a.bin"), QByteArray(3000, 'a'));
    TYsflCompress archive;
    archive.CompressionLevel = colNone;
    archive.SetFilesToProcess(QStringList { temp.file("a.bin") });
    archive.SetCompressedFile(temp.file("tmp.~tx"));
    archive.Compress(false);
    archive.VolumeSize = 1000;
    EXPECT_THROW(
        archive.SplitToDisks(temp.file("d1"), QStringLiteral("S.tx2bk")), EYCNewDiskEventNotAssigned);
    int aborted = 0;
    archive.OnAborted = [&](TYsflCompress &) { ++aborted; };
    archive.OnNewDisk = [](TYsflCompress &c, int disk, QString &, bool) {
        if (disk == 2)
            c.Abort = true;
    };
    // The split that threw left the compressed file in place, so the same object can try again.
    // Setting Abort for disk 2 ends it quietly.
    EXPECT_NO_THROW(archive.SplitToDisks(temp.file("d2"), QStringLiteral("S.tx2bk")));
    EXPECT_EQ(aborted, 1);
}

TEST(TYsflCompress, AMissingVolumeIsAskedForFourTimes)
{
    testsupport::TempFolder temp;
    TYsflCompress reader;
    reader.FileSuffix = QStringLiteral("tx2bk");
    reader.SetCompressedFile(archiveData("Daten.tx2bk"));
    ASSERT_EQ(reader.FileCount(), 4);
    // Volume 1 is read; the others are "on a disk not inserted".
    reader.SetCompressedFile(archiveData("Daten.tx2bk"));
    QList<int> asked;
    // The handler answers through folder, and temp holds volume 1 alone, so the search for volume
    // 2 fails each time.
    reader.OnNewDisk = [&](TYsflCompress &, int disk, QString &folder, bool) {
        asked << disk;
        folder = temp.path();
    };
    writeFile(temp.file("Daten.tx2bk"), readAll(archiveData("Daten.tx2bk")));
    reader.SetCompressedFile(temp.file("Daten.tx2bk"));
    reader.ExtractDirectory = temp.file("out");
    try {
        reader.Extract(3, 1);
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Could not open the correct disk file 2");
    }
    EXPECT_EQ(asked, QList<int>({ 2, 2, 2, 2 }));
    EXPECT_FALSE(QFile::exists(temp.file("out/Katalog.DB")));
}

TEST(TYsflCompress, GetFileStats)
{
    TYsflCompress archive;
    archive.SetCompressedFile(archiveData("chained.tx2bk"));
    const TlzhFileStats s = archive.GetFileStats(1);
    EXPECT_EQ(s.FileName, QString::fromUtf8("Bücher.txt"));
    EXPECT_EQ(s.UncompressedSize, readAll(archiveData(QString::fromUtf8("sources/Bücher.txt"))).size());
    // The ratio is the packed size as a percentage of the original, so smaller means better
    // packed.
    EXPECT_EQ(s.Ratio, Percent(s.CompressedSize, s.UncompressedSize));
    EXPECT_GT(s.TotalUncompressedSize, s.UncompressedSize);
    try {
        archive.GetFileStats(4);
        FAIL();
    } catch (const std::runtime_error &e) {
        // Indexes start at 0, so 4 is the first invalid one here, and the text quotes the index as
        // given.
        EXPECT_STREQ(e.what(), "Tried to access the 4th file. This file is not defined");
    }
}
