/*
 * Builds backup archives from a list of files, unpacks them into a folder and spreads a finished
 * archive over several volumes. Compressing writes a chain of headers, each followed by its
 * deflate stream; splitting copies those streams unchanged behind a directory placed at the front
 * of volume one; extracting reads either layout. The three operations share the header list, the
 * progress record and the Abort flag, and run inside Run, which turns a stop into an event. The
 * directory is read on demand and kept until the archive name changes or a writing operation ends.
 */
#include "TYsflCompress.h"

#include "ArchiveErrors.h"
#include "PendingMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>

#include <zlib.h>

#include <vector>

namespace {

constexpr qint64 ReadBlock = 65536;
// Output is inflated in steps of this size, and between two steps Abort is polled and the promised
// entry size is checked.
constexpr qint64 InflateStep = 4096;
constexpr qint64 SplitBlock = 8192;

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The parts of a stored name: the format's archives use "\", ours "/".
QStringList nameParts(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading or doubled separator leaves an empty part: "\a.txt" gives "" and "a.txt". Callers
    // rely on this to recognise a name that starts at a root.
    return n.split(QLatin1Char('/'));
}

bool validPart(const QString &part)
{
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
        return false;
    // A colon would let a part name a drive, or a stream of another file on Windows; control
    // characters are refused with it.
    for (const QChar c : part) {
        if (c.unicode() < 32 || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

[[noreturn]] void refuseName(const QString &name)
{
    throw EYCDamagedArchive(QStringLiteral("Der Eintrag \"%1\" der Sicherungs-Datei würde außerhalb des "
                                           "Ziel-Verzeichnisses geschrieben und wird nicht entpackt.")
                                .arg(name));
}

[[noreturn]] void damagedEntry(const QString &name, const QString &what)
{
    throw EYCDamagedArchive(
        QStringLiteral("Der Eintrag \"%1\" der Sicherungs-Datei ist beschädigt: %2").arg(name, what));
}

} // namespace

TYsflCompress::TYsflCompress() = default;
TYsflCompress::~TYsflCompress() = default;

void TYsflCompress::SetCompressedFile(const QString &fileName)
{
    // A loaded directory stays valid when the name moves within one directory-first set: "Set.1"
    // and "Set.3" in the same folder both reduce to "Set.1". For any other change the headers are
    // dropped, and the next access reads them from the new file.
    if (fileName.compare(FCompressedFile, Qt::CaseInsensitive) != 0) {
        // Two volumes of one set share the loaded directory.
        auto one = [](const QString &n) {
            const QFileInfo info(n);
            return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".1");
        };
        if (!(FLoaded && FHeaders.DirectoryFlag == 1
                && one(fileName).compare(one(FCompressedFile), Qt::CaseInsensitive) == 0)) {
            FHeaders.Clear();
            FLoaded = false;
        }
    }
    FCompressedFile = fileName;
}

void TYsflCompress::SetFilesToProcess(QStringList &files)
{
    // Blank lines are removed from the caller's own list as well; the const overload works on a
    // copy to avoid that.
    files.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    FFilesToProcess = files;
}

void TYsflCompress::SetFilesToProcess(const QStringList &files)
{
    QStringList copy = files;
    SetFilesToProcess(copy);
}

void TYsflCompress::ProcessEvents()
{
    if (QCoreApplication::instance())
        ProcessPendingMessages();
}

template<typename F> void TYsflCompress::Run(F &&work)
{
    // A stop ends the operation like a normal return, with OnAborted as the sign that it was cut
    // short. Other exceptions reach the caller, with Abort left set until the next operation
    // clears it.
    try {
        work();
    } catch (const EYCStop &) {
        if (OnAborted)
            OnAborted(*this);
    } catch (...) {
        Abort = true;
        throw;
    }
}

void TYsflCompress::DoDiskFull()
{
    // With a handler set, the handler decides: it throws to end the operation, or returns and the
    // caller goes on after the failed write.
    if (OnFullDisk)
        OnFullDisk(*this);
    else
        throw EYCDiskFull();
}

void TYsflCompress::AddFiles(bool keep)
{
    // Headers kept from an existing archive take part in the check for duplicate names below, so
    // an appended file cannot repeat a stored name. Names are compared in lower case, as two that
    // differ in case would meet in one file on a case-insensitive file system.
    if (!keep)
        FHeaders.Clear();
    // The closing slash keeps a base of "/data" from matching "/database/a.txt".
    const QString base = StoredNameBase.isEmpty() ? QString() : withSlash(QDir::cleanPath(StoredNameBase));
    QSet<QString> stored;
    for (int i = 0; i < FHeaders.Count(); ++i)
        stored.insert(FHeaders.Items(i).FileName().toLower());
    for (int i = 0; i < FFilesToProcess.size(); ++i) {
        // Text after the first ";" of a line is not part of the path.
        const QString path = FFilesToProcess[i].section(QLatin1Char(';'), 0, 0);
        QString name = path;
        if (!base.isEmpty()) {
            const QString clean = QDir::cleanPath(path);
            // With the base "/data/", "/data/sub/a.txt" is stored as "sub/a.txt"; a file outside
            // the base is stored under its bare name.
            name = clean.startsWith(base) ? clean.mid(base.size()) : QFileInfo(clean).fileName();
        }
        const auto bytes = EncodeEntryName(name);
        // The limit counts encoded bytes, as the name has to fit the fixed field of the header.
        if (!bytes || bytes->size() > FileNameFieldLength || name.trimmed().isEmpty())
            throw EYCNameNotStorable(name);
        if (stored.contains(name.toLower()))
            throw EYC(QStringLiteral("Der Name \"%1\" kommt in der Sicherung zweimal vor.").arg(name));
        stored.insert(name.toLower());
        QFile file(path);
        // Opening the file here proves it readable before the archive is created or changed; the
        // handle is closed again at the end of the loop body.
        if (!file.open(QIODevice::ReadOnly))
            throw EYCCouldNotOpenFile(path);
        if (file.size() > INT32_MAX)
            throw EYC(QStringLiteral("Die Datei \"%1\" ist für eine Sicherungs-Datei zu groß.").arg(path));
        auto header = std::make_unique<TFileHeader>();
        header->Block.EntryNumber = i + 1;
        header->Block.FileDate = DateTimeToArchiveDate(QFileInfo(path).lastModified());
        // This size is a promise: DeflateEntry compares it with the file again once the data is
        // read, and extraction refuses a stream that yields a different length.
        header->Block.UncompressedSize = qint32(file.size());
        header->Block.FileName = *bytes;
        header->SourcePath = path;
        FHeaders.Add(std::move(header));
    }
}

void TYsflCompress::Compress(bool append)
{
    Abort = false;
    FCompressing = true;
    FHeaders.DirectoryFlag = 0;
    Offset = 0;
    // Runs on every way out, exceptions included. The file list is used up by one run and must be
    // set again for the next; the directory counts as unloaded, so later reads take it from the
    // disk.
    struct Done
    {
        TYsflCompress &c;
        ~Done()
        {
            c.FCompressing = false;
            c.FLoaded = false;
            c.FFilesToProcess.clear();
            c.FArchive = nullptr;
            c.FSource = nullptr;
        }
    } done { *this };
    Run([&] {
        const bool existed = append && QFile::exists(FCompressedFile);
        QFile archive(FCompressedFile);
        // The list is checked (names, sizes, readable files) before the
        // archive is touched, so a refused list leaves no file behind.
        if (existed) {
            if (!archive.open(QIODevice::ReadWrite))
                throw EYCCouldNotCreateFile(FCompressedFile);
            FHeaders.ReadHeaders(archive, 0);
            AddFiles(true);
        } else {
            FHeaders.Clear();
            AddFiles(false);
            QDir().mkpath(QFileInfo(FCompressedFile).absolutePath());
            if (!archive.open(QIODevice::ReadWrite | QIODevice::Truncate))
                throw EYCCouldNotCreateFile(FCompressedFile);
        }
        FArchive = &archive;
        // In the chained layout this writes just the 5-byte start. On appending it replaces the
        // old entry count in place, and the new entries then go to the end of the file.
        FHeaders.WriteHeaders(archive);
        archive.seek(archive.size());
        FHeaders.ComputeTotals(FStats);
        // Starts at zero and grows in DeflateEntry, since the compressed sizes of new entries are
        // not known beforehand.
        FStats.TotalCompressedSize = 0;
        FTotalDone = 0;
        for (int i = 0; i < FHeaders.Count(); ++i) {
            TFileHeader &header = FHeaders.Items(i);
            // Entries already in the archive keep their bytes and positions; new ones alone are
            // deflated.
            if (header.ReadFromArchive)
                continue;
            QFile source(header.SourcePath);
            if (!source.open(QIODevice::ReadOnly))
                throw EYCCouldNotOpenFile(header.SourcePath);
            DeflateEntry(header, source, archive);
            if (OnAfterAdding)
                OnAfterAdding(*this, FStats);
        }
        if (!archive.flush())
            DoDiskFull();
        archive.close();
    });
}

void TYsflCompress::DeflateEntry(TFileHeader &header, QFile &source, QFile &archive)
{
    // The header goes first with zero positions, the stream straight after
    // it, then the header again with the positions: the bytes of the
    // format, without a temporary copy of every stream.
    const qint64 headerPosition = archive.pos();
    header.WriteTo(archive);
    // The data begins right behind the 168-byte header; DoStatus measures the compressed size so
    // far from this position.
    FEntryDataPosition = archive.pos();
    FSource = &source;
    FFileDoneBefore = 0;
    FStats.FileName = header.FileName();
    FStats.UncompressedSize = header.Block.UncompressedSize;
    FStats.CompressedSize = 0;
    FStats.Header = header.Block;
    FStats.FileFinished = 0;
    if (OnBeforeAdding)
        OnBeforeAdding(*this, FStats);
    {
        TCompressionStream stream(CompressionLevel, archive);
        stream.OnProgress = [this] { DoStatus(); };
        stream.OnShortWrite = [this] { DoDiskFull(); };
        std::vector<char> buffer(ReadBlock);
        for (;;) {
            const qint64 n = source.read(buffer.data(), ReadBlock);
            if (n < 0)
                throw EYCCouldNotOpenFile(header.SourcePath);
            if (n == 0)
                break;
            stream.Write(buffer.data(), n);
        }
        // Deflate's tail reaches the archive here. The end position taken below would be too small
        // without it.
        stream.Finish();
    }
    const qint64 end = archive.pos();
    // Tested before the casts below, as the header stores positions in 32 bits.
    if (end > INT32_MAX)
        throw EYC(QStringLiteral("Die Sicherungs-Datei würde größer als 2 GB."));
    // A file that grew or shrank since AddFiles noted its size would leave a header that
    // contradicts its stream.
    if (source.size() != header.Block.UncompressedSize)
        throw EYCWrongDecompressedSize(header.SourcePath);
    FStats.FileFinished = 1;
    DoStatus();
    FStats.FileFinished = 0;
    // For a first entry with 100 compressed bytes, the header lies at 5 and the data at 173, so
    // the end is 273: the last byte is 272, the next header 273 and the compressed size 100. The
    // last byte position is inclusive, which the readers allow for by adding 1.
    header.Block.DataPosition = qint32(FEntryDataPosition);
    header.Block.LastBytePosition = qint32(end - 1);
    header.Block.NextHeaderPosition = qint32(end);
    header.Block.CompressedSize = qint32(end - FEntryDataPosition);
    FStats.TotalCompressedSize += header.Block.CompressedSize;
    FStats.CompressedSize = header.Block.CompressedSize;
    FStats.Ratio = Percent(header.Block.CompressedSize, header.Block.UncompressedSize);
    FStats.Header = header.Block;
    archive.seek(headerPosition);
    header.WriteTo(archive);
    // Back to the end, where the next entry's header is to be written.
    archive.seek(end);
    FSource = nullptr;
}

void TYsflCompress::DoStatus()
{
    // The exception travels out through the compression stream's Write or Finish and is caught in
    // Run. An Abort set while events are processed below takes effect at the next call.
    if (Abort)
        throw EYCStop();
    ProcessEvents();
    if (!FSource || !FArchive)
        throw std::runtime_error("AddStatus has Nil DestFile");
    const qint64 done = FSource->pos();
    // The source position is absolute within one file, so just the growth is added to the total:
    // after 65536, a position of 196608 adds 131072. DeflateEntry resets the mark for each file.
    FTotalDone += done - FFileDoneBefore;
    FFileDoneBefore = done;
    FStats.FileBytesDone = qint32(done);
    FStats.CompressedSize = qint32(FArchive->pos() - FEntryDataPosition);
    FStats.FilePercent = Percent(done, FStats.UncompressedSize);
    // The running total is 64 bits wide and the record's field 32, so the value stops at the
    // maximum instead of wrapping; the percentage uses the full total.
    FStats.TotalBytesDone = qint32(qMin<qint64>(FTotalDone, INT32_MAX));
    FStats.TotalPercent = Percent(FTotalDone, FStats.TotalUncompressedSize);
    if (OnStatus)
        OnStatus(*this, FStats);
}

void TYsflCompress::ReadDirectory()
{
    // While no directory is loaded, VolumePath returns the name unchanged, so the file opened is
    // the one that was set.
    QFile file(VolumePath(1, FCompressedFile));
    if (!file.open(QIODevice::ReadOnly))
        throw EYCCouldNotOpenCompressedFile(FCompressedFile);
    try {
        FHeaders.ReadHeaders(file, Offset);
    } catch (const EYCDamagedArchive &) {
        // A directory read halfway must not stay behind. Damage keeps its own message for the
        // caller, while other failures become a general header error.
        FHeaders.Clear();
        throw;
    } catch (...) {
        FHeaders.Clear();
        throw EYCFHCannotReadHeaders();
    }
    FLoaded = true;
}

const TFileHeaders &TYsflCompress::Headers()
{
    // An event handler may ask for the headers during compression. It then gets the list being
    // built; reading from the disk would overwrite that list.
    if (!FLoaded && !FCompressing)
        ReadDirectory();
    return FHeaders;
}

int TYsflCompress::FileCount()
{
    return Headers().Count();
}

TlzhFileStats TYsflCompress::GetFileStats(int index)
{
    const TFileHeaders &headers = Headers();
    if (index < 0 || index >= headers.Count())
        throw std::runtime_error(QStringLiteral("Tried to access the %1th file. This file is not defined")
                                     .arg(index)
                                     .toStdString());
    TlzhFileStats stats;
    headers.ComputeTotals(stats);
    const TFileHeader &h = headers.Items(index);
    stats.FileName = h.FileName();
    stats.CompressedSize = h.Block.CompressedSize;
    stats.UncompressedSize = h.Block.UncompressedSize;
    stats.Ratio = Percent(h.Block.CompressedSize, h.Block.UncompressedSize);
    stats.Header = h.Block;
    return stats;
}

QString TYsflCompress::TargetPath(const TFileHeader &header) const
{
    const QString stored = header.FileName();
    QStringList parts = nameParts(stored);
    // A drive or root at the front is never a part of the target.
    const int wanted = qMax(0, FolderLevels) + 1;
    // Keeps the file name and the last FolderLevels folders. With a level of 1,
    // "C:\data\sub\a.txt" becomes "sub/a.txt"; with 0 it becomes "a.txt". A rooted name short
    // enough to be kept whole is refused when folders are wanted.
    if (parts.size() > wanted)
        parts = parts.mid(parts.size() - wanted);
    else if (!parts.isEmpty() && parts.first().isEmpty() && FolderLevels > 0)
        refuseName(stored);
    // Just the parts that are kept are tested: with level 0, "..\a.txt" loses its ".." above and
    // yields "a.txt", while with level 1 it is refused.
    for (const QString &part : parts) {
        if (!validPart(part))
            refuseName(stored);
    }
    return withSlash(ExtractDirectory) + parts.join(QLatin1Char('/'));
}

void TYsflCompress::Extract(int index, int count)
{
    Abort = false;
    FCompressing = false;
    FCurrentVolume = 0;
    // The directory stays loaded, so further extractions from the same archive need not read it
    // again.
    struct Done
    {
        TYsflCompress &c;
        ~Done()
        {
            c.FFilesToProcess.clear();
            c.FTargetName.clear();
        }
    } done { *this };
    Run([&] {
        if (!FLoaded)
            ReadDirectory();
        FHeaders.ComputeTotals(FStats);
        FTotalDone = 0;
        const int first = qMax(0, index);
        // A negative count means everything from the index on. Index 2 with count 3 gives entries
        // 2 to 4, cut at the last header; a count of 0 gives an empty range.
        int last = count < 0 ? FHeaders.Count() - 1 : first + count - 1;
        last = qMin(last, FHeaders.Count() - 1);
        // Names that differ in their folders can still meet in one target;
        // the later entry would replace the earlier one unseen.
        QSet<QString> targets;
        // The whole range is checked before the first entry is written, so a bad or doubled name
        // leaves the target folder untouched.
        for (int i = first; i <= last; ++i) {
            const QString target = TargetPath(FHeaders.Items(i)).toLower();
            if (targets.contains(target))
                throw EYCDamagedArchive(QStringLiteral("Die Einträge der Sicherungs-Datei ergeben die Datei "
                                                       "\"%1\" zweimal.")
                                            .arg(QFileInfo(TargetPath(FHeaders.Items(i))).fileName()));
            targets.insert(target);
        }
        for (int i = first; i <= last; ++i)
            ExtractEntry(FHeaders.Items(i));
    });
}

namespace {

bool IsOlderThanEntry(const QString &path, const TFileHeader &header)
{
    const QDateTime existing = QFileInfo(path).lastModified();
    const QDateTime entry = ArchiveDateToDateTime(header.Block.FileDate);
    // Both times are compared in whole seconds, the precision of the archive. Equal times do not
    // count as older, so owDate keeps the existing file.
    return existing.toSecsSinceEpoch() < entry.toSecsSinceEpoch();
}

// Every folder from the target folder down to the file must be a real
// folder inside it, never a link to somewhere else.
void checkInside(const QString &root, const QString &path, const QString &stored)
{
    // Canonical paths are empty for folders that do not exist, so the caller has to create the
    // root and the entry's folder first.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        throw EYCCouldNotCreateFile(path);
    QString folder = QFileInfo(path).absolutePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // The added slash stops "/output" from passing as a folder inside "/out".
    if (canonicalFolder != canonicalRoot && !canonicalFolder.startsWith(withSlash(canonicalRoot)))
        refuseName(stored);
    // The comparison above covers the folders; a link in place of the file itself has to be tested
    // on its own.
    if (QFileInfo(path).isSymLink())
        refuseName(stored);
}

} // namespace

void TYsflCompress::ExtractEntry(TFileHeader &header)
{
    const QString stored = header.FileName();
    FStats.FileName = stored;
    FStats.CompressedSize = header.Block.CompressedSize;
    FStats.UncompressedSize = header.Block.UncompressedSize;
    FStats.Ratio = Percent(header.Block.CompressedSize, header.Block.UncompressedSize);
    FStats.Header = header.Block;
    FStats.FileBytesDone = 0;
    FStats.FilePercent = 0;
    FStats.FileFinished = 0;
    const QString target = TargetPath(header);
    FTargetName = QFileInfo(target).fileName();
    if (OnBeforeExtracting)
        OnBeforeExtracting(*this, FStats);
    const QFileInfo existing(target);
    // A link whose target is gone does not count as existing, so links are asked for separately
    // and fall under the overwrite rule too.
    if (existing.exists() || existing.isSymLink()) {
        switch (Overwrite) {
        case owAlways:
            break;
        case owNever:
            return;
        case owDate:
            if (!IsOlderThanEntry(target, header))
                return;
            break;
        default:
            throw std::runtime_error(
                "Overwrite flag is not in [owNever,owAlways,owVersion,owDate,owVersionDate]");
        }
        if (OnReplace)
            OnReplace(*this, FStats);
    }
    QDir().mkpath(ExtractDirectory);
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw EYCCouldNotCreateFile(target);
    checkInside(ExtractDirectory, target, stored);
    // An entry larger than its kind may be, or than the free space, is
    // refused before the first byte. The manifest has its bound whoever
    // extracts it.
    qint64 limit = MaxEntrySize;
    // A MaxEntrySize of 0 sets no bound, yet the manifest still gets 1048576 bytes. A smaller
    // bound set by the caller, such as 1000, stays in force. The last name part is compared, so a
    // manifest stored under a folder is covered as well.
    if (nameParts(stored).last().compare(ManifestEntryName, Qt::CaseInsensitive) == 0
        && (limit <= 0 || limit > MaxManifestEntrySize))
        limit = MaxManifestEntrySize;
    if (limit > 0 && qint64(header.Block.UncompressedSize) > limit)
        damagedEntry(stored,
            QStringLiteral("er soll %1 Bytes groß sein, höchstens %2 sind möglich.")
                .arg(header.Block.UncompressedSize)
                .arg(limit));
    const QStorageInfo storage(folder);
    // Where the system cannot tell the free space, the check is passed over and a full disk shows
    // up while writing.
    if (storage.isValid() && storage.bytesAvailable() >= 0
        && storage.bytesAvailable() < qint64(header.Block.UncompressedSize))
        throw EYCNotEnoughSpace();
    // The data goes to a temporary file that takes the target's name at commit. An exception
    // before that leaves an existing file as it was; without the fallback, open fails rather than
    // writing straight into the target.
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw EYCCouldNotCreateFile(target);
    const qint64 written = InflateEntry(header, file);
    FStats.FileFinished = 1;
    if (OnStatus)
        OnStatus(*this, FStats);
    FStats.FileFinished = 0;
    // InflateEntry has already refused output beyond the stated size, so this catches a stream
    // that ended properly but too early.
    if (written != header.Block.UncompressedSize)
        throw EYCWrongDecompressedSize(stored);
    if (!file.commit())
        DoDiskFull();
    // The date is set after the commit and on a reopened file, because writing the data would
    // stamp it with the current time.
    QFile done(target);
    if (!done.open(QIODevice::ReadWrite)
        || !done.setFileTime(ArchiveDateToDateTime(header.Block.FileDate), QFileDevice::FileModificationTime))
        throw std::runtime_error("Cannot set the date of the file just extracted.");
}

QString TYsflCompress::VolumePath(int number, const QString &path) const
{
    // The chained layout is a single file and keeps its name whatever number is asked for. In a
    // directory-first set, volume 3 of "Set.1" is "Set.3", and volume 1 carries FileSuffix.
    if (FHeaders.DirectoryFlag != 1 || !FLoaded)
        return path;
    const QFileInfo info(path);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    if (number <= 1)
        return stem + QLatin1Char('.') + FileSuffix;
    return stem + QLatin1Char('.') + QString::number(number);
}

std::unique_ptr<QFile> TYsflCompress::OpenVolume(int number, QIODevice::OpenMode mode, const QString &path)
{
    // Number 0 also means volume 1, but sets the last argument of the first OnNewDisk call.
    // SplitToDisks uses it to return to the first volume.
    const int volume = number == 0 ? 1 : number;
    QString candidate = VolumePath(volume, path);
    const QString name = QFileInfo(candidate).fileName();
    QString folder = QFileInfo(candidate).absolutePath();
    for (int attempt = 0;; ++attempt) {
        if (QFile::exists(candidate)) {
            auto file = std::make_unique<QFile>(candidate);
            if (!file->open(mode))
                throw EYCCouldNotOpenCompressedFile(candidate);
            return file;
        }
        // The handler is asked up to four times, and a fifth failed look raises the error. Without
        // a handler the first miss does.
        if (!OnNewDisk || attempt >= 4)
            throw EYCVolumeMissing(volume);
        OnNewDisk(*this, volume, folder, number == 0 && attempt == 0);
        if (Abort)
            throw EYCStop();
        // The file name stays fixed; the search continues in whatever folder the handler left in
        // the variable.
        candidate = withSlash(folder) + name;
    }
}

qint64 TYsflCompress::InflateEntry(TFileHeader &header, QIODevice &target)
{
    const TFileHeaderBlock &b = header.Block;
    const QString stored = header.FileName();
    // Volume 0 is the archive itself (the chained layout).
    const int firstVolume = qMax(1, b.FirstVolume);
    const int lastVolume = qMax(1, b.LastVolume);
    // The volume is owned here, so moving on to the next one closes the one before.
    std::unique_ptr<QFile> volume = OpenVolume(firstVolume, QIODevice::ReadOnly, FCompressedFile);
    FCurrentVolume = firstVolume;
    if (!volume->seek(Offset + qint64(b.DataPosition)))
        damagedEntry(stored, QStringLiteral("die Daten fehlen."));
    z_stream z {};
    CheckInflateResult(inflateInit(&z));
    struct End
    {
        z_stream &z;
        ~End() { inflateEnd(&z); }
    } end { z };
    std::vector<unsigned char> input(ReadBlock);
    std::vector<unsigned char> output(InflateStep);
    qint64 consumed = 0;
    qint64 produced = 0;
    bool streamEnded = false;
    while (!streamEnded) {
        z.next_out = output.data();
        z.avail_out = uInt(InflateStep);
        // Fills one output step, taking more input when zlib has used up the last block. Input
        // left over when the step is full stays in the stream state for the next round.
        while (z.avail_out > 0 && !streamEnded) {
            if (z.avail_in == 0) {
                qint64 want = ReadBlock;
                // In the last volume, reading stops at the entry's last byte: at position 173 with
                // the last byte at 272, 100 bytes remain. Earlier volumes are read to the end of
                // the file.
                if (FCurrentVolume == lastVolume)
                    want = qMin(want, Offset + qint64(b.LastBytePosition) + 1 - volume->pos());
                const qint64 n = want > 0 ? volume->read(reinterpret_cast<char *>(input.data()), want) : 0;
                if (n <= 0)
                    break;
                consumed += n;
                if (consumed > b.CompressedSize)
                    damagedEntry(stored, QStringLiteral("mehr Daten als angegeben."));
                z.next_in = input.data();
                z.avail_in = uInt(n);
            }
            const int result = inflate(&z, Z_NO_FLUSH);
            if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_STREAM_ERROR)
                damagedEntry(stored, QStringLiteral("der Datenstrom ist fehlerhaft."));
            // No progress for lack of input is not damage; the loop goes round to read more, or to
            // find that this volume has none.
            if (result == Z_BUF_ERROR && z.avail_in == 0)
                continue;
            CheckInflateResult(result);
            if (result == Z_STREAM_END)
                streamEnded = true;
        }
        const qint64 step = InflateStep - qint64(z.avail_out);
        if (Abort)
            throw EYCStop();
        ProcessEvents();
        if (step > 0) {
            // Never more than the header promised: a bomb stops here,
            // before the first byte over is written.
            if (produced + step > b.UncompressedSize)
                damagedEntry(stored,
                    QStringLiteral("er ergibt mehr als die angegebenen %1 Bytes.").arg(b.UncompressedSize));
            if (target.write(reinterpret_cast<const char *>(output.data()), step) != step)
                DoDiskFull();
            // The handler sees the same bytes as the target, in the same order, and after they
            // have been written.
            if (OnEntryData)
                OnEntryData(header, reinterpret_cast<const char *>(output.data()), step);
            produced += step;
            FTotalDone += step;
            FStats.FileBytesDone = qint32(produced);
            FStats.FilePercent = Percent(produced, b.UncompressedSize);
            FStats.TotalBytesDone = qint32(qMin<qint64>(FTotalDone, INT32_MAX));
            FStats.TotalPercent = Percent(FTotalDone, FStats.TotalUncompressedSize);
            if (OnStatus)
                OnStatus(*this, FStats);
        } else if (!streamEnded) {
            // No output and no input left means this volume is used up. Output gained before the
            // end of a volume is written first, and the following round arrives here. The next
            // volume is read from byte 0; after the last one the stream is incomplete.
            if (FCurrentVolume >= lastVolume)
                break;
            ++FCurrentVolume;
            volume = OpenVolume(FCurrentVolume, QIODevice::ReadOnly, FCompressedFile);
        }
    }
    if (!streamEnded)
        damagedEntry(stored, QStringLiteral("der Datenstrom endet vorzeitig."));
    return produced;
}

// Copies at most one block of an entry and returns its length; 0 tells the caller that the entry
// is done. The header passed in holds positions in the source, while FVolumePosition and
// FCurrentVolume follow the output.
qint64 TYsflCompress::CopyToVolumes(QFile &source, TFileHeader &header, std::unique_ptr<QFile> &volume,
    QString &folder, const QString &fileName)
{
    if (Abort)
        throw EYCStop();
    const qint64 end = Offset + qint64(header.Block.LastBytePosition);
    if (source.pos() > end)
        return 0;
    std::vector<char> buffer(SplitBlock);
    // With a set volume size no read takes more than fits into the current
    // volume, or into a whole next one when the current one is full.
    qint64 want = qMin<qint64>(SplitBlock, end + 1 - source.pos());
    qint64 room = want;
    if (VolumeSize > 0) {
        // With a volume size of 10000 and 9000 bytes used, the read is cut to 1000. At 10000 the
        // room is 0, so up to 8192 bytes are read, none is written here, and all of them go to the
        // next volume.
        room = qMax<qint64>(0, VolumeSize - FVolumePosition);
        want = qMin(want, room > 0 ? room : VolumeSize);
    }
    const qint64 n = source.read(buffer.data(), want);
    if (n <= 0)
        return 0;
    ProcessEvents();
    room = qMin(room, n);
    qint64 written = room > 0 ? volume->write(buffer.data(), room) : 0;
    if (written < 0)
        written = 0;
    FVolumePosition += written;
    // Reached when the volume has its set size, and also when the disk took less than it was
    // given, which is how a volume ends if no size is set.
    if (written < n) {
        if (!volume->flush())
            throw EYCDiskFull();
        volume->close();
        ++FCurrentVolume;
        if (!OnNewDisk)
            throw EYCNewDiskEventNotAssigned();
        OnNewDisk(*this, FCurrentVolume, folder, false);
        if (Abort)
            throw EYCStop();
        const QFileInfo info(fileName);
        // The same naming as in VolumePath, so that extraction finds the volume again: "Set.1" is
        // followed by "Set.2".
        const QString path = withSlash(folder) + info.completeBaseName() + QLatin1Char('.')
            + QString::number(FCurrentVolume);
        QDir().mkpath(withSlash(folder));
        volume = std::make_unique<QFile>(path);
        if (!volume->open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw EYCCouldNotCreateFile(path);
        FVolumePosition = 0;
        // The part the old volume did not take opens the new one. If even a fresh volume cannot
        // hold it, there is no further change of disk.
        const qint64 rest = n - written;
        qint64 again = VolumeSize > 0 ? qMin(rest, VolumeSize) : rest;
        again = volume->write(buffer.data() + written, again);
        if (again < 0)
            again = 0;
        FVolumePosition += again;
        if (!Abort && again < rest)
            throw EYCNotEnoughSpace();
    }
    // Counts compressed bytes, as the streams are copied without inflating them; the percentages
    // below are therefore taken of the compressed sizes.
    FFileDoneBefore += n;
    FTotalDone += n;
    FStats.FileBytesDone = qint32(FFileDoneBefore);
    FStats.FilePercent = Percent(FFileDoneBefore, header.Block.CompressedSize);
    FStats.TotalBytesDone = qint32(qMin<qint64>(FTotalDone, INT32_MAX));
    FStats.TotalPercent = Percent(FTotalDone, FStats.TotalCompressedSize);
    if (OnStatus)
        OnStatus(*this, FStats);
    return n;
}

void TYsflCompress::SplitToDisks(const QString &folder, const QString &fileName)
{
    Abort = false;
    // The directory in memory becomes the volumes' one; the chained source
    // is read again by whatever comes next.
    struct Done
    {
        TYsflCompress &c;
        ~Done() { c.FLoaded = false; }
    } done { *this };
    Run([&] {
        if (!FLoaded)
            ReadDirectory();
        // The copy relies on positions within a single file, which a set already split does not
        // have.
        if (FHeaders.DirectoryFlag != 0)
            throw EYCDamagedArchive(
                QStringLiteral("Nur eine verkettete Sicherungs-Datei kann auf Datenträger "
                               "verteilt werden."));
        FCurrentVolume = 1;
        QFile source(FCompressedFile);
        if (!source.open(QIODevice::ReadOnly))
            throw EYCCouldNotOpenCompressedFile(FCompressedFile);
        // From here on VolumePath gives the names of volumes, so the source above is opened under
        // its plain name.
        FHeaders.DirectoryFlag = 1;
        QString currentFolder = folder;
        QString volumeOne = withSlash(folder) + QFileInfo(fileName).fileName();
        if (OnNewDisk) {
            OnNewDisk(*this, 1, currentFolder, false);
            if (Abort)
                throw EYCStop();
        }
        QDir().mkpath(QFileInfo(volumeOne).absolutePath());
        auto volume = std::make_unique<QFile>(volumeOne);
        if (!volume->open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw EYCCouldNotCreateFile(volumeOne);
        // The headers keep the source positions until their own entry is
        // copied; the source is read through a copy of them.
        std::vector<TFileHeaderBlock> sourceBlocks;
        for (int i = 0; i < FHeaders.Count(); ++i)
            sourceBlocks.push_back(FHeaders.Items(i).Block);
        // Reserves room for the directory, as the final positions are not known yet. Three entries
        // take 5 + 3 * 168 = 509 bytes, so the first stream starts at 509. The same block is
        // overwritten at the end.
        FHeaders.WriteHeaders(*volume);
        FVolumePosition = volume->pos();
        FHeaders.ComputeTotals(FStats);
        FTotalDone = 0;
        for (int i = 0; i < FHeaders.Count(); ++i) {
            TFileHeader &header = FHeaders.Items(i);
            TFileHeader from;
            from.Block = sourceBlocks[size_t(i)];
            source.seek(Offset + qint64(from.Block.DataPosition));
            FStats.FileName = header.FileName();
            FStats.CompressedSize = header.Block.CompressedSize;
            FFileDoneBefore = 0;
            // An entry that starts exactly at the end of a full volume
            // starts at byte 0 of the next one; either reads back.
            header.Block.DataPosition = qint32(FVolumePosition);
            // Start and end are taken from the running volume state, so an entry may begin in
            // volume 1 and end in volume 3; each position counts within its own volume.
            header.Block.FirstVolume = FCurrentVolume;
            while (CopyToVolumes(source, from, volume, currentFolder, fileName) > 0) { }
            header.Block.LastBytePosition = qint32(FVolumePosition - 1);
            header.Block.LastVolume = FCurrentVolume;
        }
        if (!volume->flush())
            throw EYCDiskFull();
        volume->close();
        // The first volume may no longer be in the drive, so it is requested through OpenVolume.
        // It is opened without Truncate, since the streams behind the directory must survive the
        // rewrite.
        auto first = OpenVolume(0, QIODevice::ReadWrite, volumeOne);
        FHeaders.WriteHeaders(*first);
        if (!first->flush())
            throw EYCDiskFull();
    });
}
