/*
 * Packs the open database and its settings into one archive, and restores such an archive by way
 * of a staging folder inside the target database folder. The two directions are tied together by
 * entry order: the manifest first, program settings second, database settings third, table files
 * after that. A restore reads the manifest, checks it against the archive directory, stages the
 * parts it wants, verifies the staged catalogue and only then installs, which moves files into
 * place by rename. Errors travel as exceptions, and separate functions turn them into German
 * sentences for the user. The remaining code checks targets before work starts, and numbers and
 * records successive backups.
 */
#include "BackupCore.h"

#include "ArchiveErrors.h"
#include "BackupSeams.h"
#include "CatalogueCheck.h"
#include "CatalogueHeader.h"
#include "CatalogueSchema.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "EngineError.h"
#include "FileErrors.h"
#include "FormatValues.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "StreamedCatalogueCheck.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entry names may use either separator, so both count: "DB\Katalog.DB" and "DB/Katalog.DB" both
// give "Katalog.DB". A name without a separator comes back unchanged, and one ending in a
// separator gives an empty string, which isTableName refuses.
QString lastPart(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n.section(QLatin1Char('/'), -1);
}

// The backup picks its files by these masks and ManifestProblem judges archive entries by the same
// list, so a change here moves both sides together. A mask removed here also makes existing
// backups holding such files unacceptable.
const QStringList &tableMasks()
{
    static const QStringList masks { QStringLiteral("*.DB"), QStringLiteral("*.PX"), QStringLiteral("*.X*"),
        QStringLiteral("*.Y*"), QStringLiteral("*.MB") };
    return masks;
}

// QDir::match ignores case, so "katalog.db" passes the mask "*.DB". The argument must be a bare
// name, as lastPart delivers it.
bool isTableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QString &mask : tableMasks()) {
        if (QDir::match(mask, name))
            return true;
    }
    return false;
}

// A manifest is a dozen short lines; a settings file a few KB, held whole
// in memory several times over while it is read.
constexpr qint64 MaxManifestSize = MaxManifestEntrySize;
// 4 << 20 is 4,194,304 bytes. It is passed to extract as the entry limit for both settings files,
// so a larger entry is refused before it is written.
constexpr qint64 MaxSettingsSize = 4 << 20;

// Removes the tree of a folder entry below an open folder without ever
// following a link: each entry is looked at itself (fstatat without
// following), a folder is entered only through openat with O_NOFOLLOW, and
// anything else, a link included, is unlinked as it is.
void removeTreeAt(int parent, const char *name, int depth)
{
    // Each level of recursion keeps one descriptor open, so the depth is bounded. A tree nested
    // deeper stays, together with the folders above it, because a folder that is not empty cannot
    // be removed.
    if (depth > 256)
        return;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // On success the stream owns fd and closedir closes it; only the failure branch has to close
    // it by hand.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        // Following ".." would lead the deletion out of the folder and into its parent.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat st
        {
        };
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Children go first because AT_REMOVEDIR works only on an empty folder.
        if (S_ISDIR(st.st_mode))
            removeTreeAt(fd, entry->d_name, depth + 1);
        else
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Staging folders of restores whose process is gone: only real folders
// (never a link, whatever it points at) with this program's name pattern
// that belong to this user.
void removeAbandonedStages(const QString &databaseFolder)
{
    // Must match the name that the TRestoreStage constructor builds: the process id, then the six
    // characters QTemporaryDir puts in place of XXXXXX, as in ".tvx2-restore-4711-aBcDeF". The
    // captured group is the process id.
    static const QRegularExpression pattern(QStringLiteral("^\\.tvx2-restore-(\\d+)-[A-Za-z0-9]{6}$"));
    // Every later look and deletion is made relative to this descriptor, so they all concern the
    // same folder even if its path is renamed meanwhile.
    const int folder
        = ::open(QFile::encodeName(databaseFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    QStringList candidates;
    // closedir closes the descriptor it was given, so the stream gets a duplicate and "folder"
    // stays usable for the loop below. Names are collected first so that nothing is deleted while
    // the folder is being read.
    if (DIR *dir = ::fdopendir(::dup(folder))) {
        while (const dirent *entry = ::readdir(dir)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (pattern.match(name).hasMatch())
                candidates << name;
        }
        ::closedir(dir);
    }
    for (const QString &name : candidates) {
        const QByteArray bytes = QFile::encodeName(name);
        struct stat st
        {
        };
        if (::fstatat(folder, bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        bool ok = false;
        const long long pid = pattern.match(name).captured(1).toLongLong(&ok);
        // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH proves
        // that it is gone; EPERM means it runs under another user, and its stage stays. The pid
        // must be positive because kill treats zero and negative numbers as process groups.
        if (ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            removeTreeAt(folder, bytes.constData(), 0);
    }
    ::close(folder);
}

// rename(2) replaces the target in one step: the old file stays whole until
// the new one has taken its name. Qt's rename refuses an existing target.
void replaceFile(const QString &from, const QString &to)
{
    // rename works only within one file system. Callers therefore prepare the new file beside its
    // target or in a stage inside the database folder.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw EYCCouldNotCreateFile(to);
}

} // namespace

QString FolderWithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Writes one "key=value" line per field, such as "DB-Start=3", with a CRLF ending that
// ParseManifest trims away again. No picture range is written, so reading this text back leaves
// both picture fields at -1, meaning none.
QByteArray ManifestText(const TBackupManifest &m)
{
    QString text;
    auto line = [&text](const char *key, const QString &value) {
        text += QLatin1String(key) + QLatin1Char('=') + value + QStringLiteral("\r\n");
    };
    line("Programm", QString::number(m.Program));
    line("Major", QString::number(m.Major));
    line("Minor", QString::number(m.Minor));
    line("Ident", QString::number(BackupIdent));
    line("BasisPfad", m.BasisPfad);
    line("DB-Name", m.DBName);
    line("DB-Start", QString::number(m.DBStart));
    line("DB-Ende", QString::number(m.DBEnde));
    return text.toUtf8();
}

// Reads the manifest leniently: key case, blanks around keys and values, unknown lines and line
// order do not matter, and a missing number gets a default. Nothing is judged here;
// ManifestProblem has to be asked before the values are used.
TBackupManifest ParseManifest(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are decoded again from the start in the way the archive's
    // entry names are.
    if (utf8.hasError())
        text = DecodeEntryName(bytes);
    QHash<QString, QString> values;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first of two equal keys wins, and a line without a key before "=" is skipped. Only
        // the first "=" separates, so "BasisPfad=/a=b" gives the value "/a=b".
        if (eq > 0 && !values.contains(line.left(eq).trimmed().toLower()))
            values.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    // Missing, non-numeric and overflowing values all end in the fallback. For the ranges that is
    // -1, which stands for "not in this archive", since 0 is a real entry index.
    auto number = [&values](const char *key, int fallback) {
        bool ok = false;
        const int v = values.value(QString::fromLatin1(key).toLower()).toInt(&ok);
        return ok ? v : fallback;
    };
    TBackupManifest m;
    m.Program = number("Programm", 0);
    m.Major = number("Major", 0);
    m.Minor = number("Minor", 0);
    m.BasisPfad = values.value(QStringLiteral("basispfad"));
    m.DBName = values.value(QStringLiteral("db-name"));
    m.DBStart = number("DB-Start", -1);
    m.DBEnde = number("DB-Ende", -1);
    m.BilderStart = number("Bilder-Start", -1);
    m.BilderEnde = number("Bilder-Ende", -1);
    return m;
}

// Returns an empty string when the manifest can be used, otherwise the German sentence for the
// first problem found. The name is checked strictly because it becomes part of file names, for
// instance in RestoreTargetProblem.
QString ManifestProblem(const TBackupManifest &m, const TFileHeaders &headers)
{
    const QString &name = m.DBName;
    bool nameOk
        = !name.isEmpty() && name.size() <= 200 && name != QLatin1String(".") && name != QLatin1String("..");
    for (const QChar c : name) {
        if (c.unicode() < 32 || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            nameOk = false;
    }
    if (!nameOk)
        return QStringLiteral("Der Datenbank-Name \"%1\" der Sicherung ist kein gültiger Name.").arg(name);
    // An empty folder is accepted; one that is given must be absolute.
    if (!m.BasisPfad.isEmpty()) {
        const QString path = m.BasisPfad;
        // Accepts the drive form, such as "C:\Daten"; the size test comes first so that the
        // indexing stays within the string.
        const bool windows = path.size() >= 3 && path[1] == QLatin1Char(':') && path[2] == QLatin1Char('\\');
        bool pathOk = windows || path.startsWith(QLatin1Char('/'));
        // Splitting at both separators finds a ".." in either style: "C:\Daten\..\x" gives "C:",
        // "Daten", ".." and "x", and is refused. The test is on whole parts, so a name like "a..b"
        // is allowed.
        for (const QString &part :
            QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'))) {
            if (part == QLatin1String("..") || part == QLatin1String("."))
                pathOk = false;
        }
        for (const QChar c : path) {
            if (c.unicode() < 32)
                pathOk = false;
        }
        if (!pathOk)
            return QStringLiteral(
                "Das Datenbank-Verzeichnis \"%1\" der Sicherung ist kein gültiges Verzeichnis.")
                .arg(path);
    }
    const int count = headers.Count();
    // Both ends at -1 mean the part is absent, which is no problem. Otherwise the range must begin
    // behind the three fixed entries 0 to 2 and end inside the directory: with 8 entries, 3 to 7
    // passes and 3 to 8 does not. A single -1 is refused too, as it fails first < 3 or last <
    // first.
    auto range = [&](int first, int last, const QString &what) -> QString {
        if (first == -1 && last == -1)
            return QString();
        if (first < 3 || last < first || last >= count)
            return QStringLiteral("Die Einträge %1 bis %2 (%3) gibt es in der Sicherung nicht.")
                .arg(first)
                .arg(last)
                .arg(what);
        return QString();
    };
    QString problem = range(m.DBStart, m.DBEnde, QStringLiteral("Datenbank"));
    if (problem.isEmpty() && m.BilderStart > 0)
        problem = range(m.BilderStart, m.BilderEnde, QStringLiteral("Bilder"));
    if (!problem.isEmpty())
        return problem;
    // Runs only after the range check, so each index is valid here. With DBStart at -1 the
    // condition fails at once and no entry is looked at.
    for (int i = qMax(0, m.DBStart); m.DBStart >= 0 && i <= m.DBEnde; ++i) {
        const QString entry = lastPart(headers.Items(i).FileName());
        if (!isTableName(entry))
            return QStringLiteral("Der Eintrag \"%1\" der Sicherung ist keine Tabellen-Datei.")
                .arg(headers.Items(i).FileName());
    }
    return QString();
}

// Lists full paths, mask by mask and by name within a mask, so the order in the archive is
// predictable. A file matching two masks, such as "A.X1.DB" with "*.DB" and "*.X*", is taken once;
// a second copy would meet the first in one file on extraction.
QStringList TableFilesOf(const QString &tablesFolder)
{
    QStringList files;
    QDir dir(tablesFolder);
    for (const QString &mask : tableMasks()) {
        const QStringList names
            = dir.entryList({ mask }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &n : names) {
            const QString path = dir.filePath(n);
            if (!files.contains(path))
                files << path;
        }
    }
    return files;
}

QString KnownBackupsSection(const QString &databaseName)
{
    return QStringLiteral("Backups-") + databaseName;
}

// Puts the kind directly before the date with no separator. The kind must therefore stay a single
// digit, because ParseKnownBackupValue takes exactly one character for it.
QString KnownBackupValue(int kind, TDateTime when)
{
    return FormatValues(QStringLiteral("%d%.8f"), { kind, when });
}

// Splits a stored record again: "145000,5" gives automatic = true and the date 45000.5. When it
// returns false for an unreadable date, automatic has already been set, so callers must look at
// the result first.
bool ParseKnownBackupValue(const QString &value, bool &automatic, TDateTime &when)
{
    if (value.isEmpty())
        return false;
    automatic = value.at(0) == QLatin1Char('1');
    bool ok = false;
    // The German reading with a decimal comma is tried first, then the one with a decimal point,
    // so records in either notation are understood.
    when = QLocale(QLocale::German, QLocale::Germany).toDouble(value.mid(1), &ok);
    if (!ok)
        when = QLocale::c().toDouble(value.mid(1), &ok);
    return ok;
}

// Returns true when the target holds the new backup and false when the user aborted; failures are
// thrown. The archive is built under a temporary name, so an earlier backup on a fixed drive stays
// whole until the new one is complete.
bool WriteBackupArchive(const QString &target, TCompressionLevel level, const TBackupProgress &progress,
    const TDiskRequest &disks, qint64 volumeSize)
{
    QList<TMyTable *> active;
    GetActiveTables(active);
    for (TMyTable *table : active)
        table->close();
    // Reopens the tables on every way out, exceptions included. An error from open is swallowed
    // because an exception leaving a destructor would end the program, and because the other
    // tables should still be opened.
    struct Reopen
    {
        QList<TMyTable *> &tables;
        ~Reopen()
        {
            for (TMyTable *table : tables) {
                try {
                    table->open();
                } catch (...) { }
            }
        }
    } reopen { active };
    // A backup only reads a catalogue that may not be written: its settings
    // go into the archive as its file holds them.
    if (DatabaseIni && DatabaseFilesWritable())
        DatabaseIni->UpdateFile();
    // Settings changed in memory must reach the file first, since the archive takes the file and
    // not the object.
    if (ProgramIni)
        ProgramIni->UpdateFile();

    // The folder is deleted when this object goes, so it has to live until Compress has read the
    // manifest from it.
    QTemporaryDir manifestFolder(FolderWithSlash(TempFolder) + QStringLiteral("tvx2-backup-XXXXXX"));
    if (!manifestFolder.isValid())
        throw EYCCannotCreateTemp();
    const QString manifestPath = manifestFolder.filePath(ManifestName);
    // The order of this list is the order of the entries. HasManifest and the staging methods
    // fetch the manifest and the two settings files by the fixed indexes 0, 1 and 2, so nothing
    // may be inserted before the tables.
    QStringList files { manifestPath };
    if (ProgramIni)
        files << ProgramIni->FileName();
    files << DatabaseIniFileName(CurrentDBName);
    TBackupManifest manifest;
    manifest.Program = BackupProgramKind;
    manifest.Major = BackupMajor;
    manifest.Minor = BackupMinor;
    manifest.BasisPfad = CurrentDBFolder;
    manifest.DBName = CurrentDBName;
    // Taken before the tables are appended, so it is the index of the first one. With three files
    // in front and five table files, DBStart is 3 and DBEnde is 7, both inclusive.
    manifest.DBStart = int(files.size());
    files << TableFilesOf(CurrentDBTablesFolder);
    manifest.DBEnde = int(files.size()) - 1;
    {
        // The inner block closes the file before the archive opens it for reading.
        QFile file(manifestPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(ManifestText(manifest)) < 0 || !file.flush())
            throw EYCCouldNotCreateFile(manifestPath);
    }

    const bool removable = IsRemovableDrive(target);
    const QFileInfo targetInfo(target);
    // For a removable target the whole archive is first built in the temp folder and then copied
    // to the volumes. Otherwise it grows beside the target, "Daten_0.abc" as "Daten_0.~tx", so
    // that the final rename stays in one file system.
    const QString temporary = removable
        ? FolderWithSlash(TempFolder) + QStringLiteral("~bkup.~tx")
        : targetInfo.path() + QLatin1Char('/') + targetInfo.completeBaseName() + QStringLiteral(".~tx");
    TYsflCompress archive;
    archive.FileSuffix = BackupExtension;
    archive.CompressionLevel = level;
    archive.OnNewDisk = disks;
    archive.OnStatus = progress;
    // Table files are thus stored relative to the database folder, while files outside it, such as
    // the manifest, keep only their bare names.
    archive.StoredNameBase = CurrentDBFolder;
    archive.VolumeSize = volumeSize;
    archive.SetCompressedFile(temporary);
    archive.SetFilesToProcess(files);
    try {
        archive.Compress(false);
        if (removable && !archive.Abort)
            archive.SplitToDisks(targetInfo.absolutePath(), target);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // Read after both steps, because splitting can be aborted as well as compressing.
    const bool refused = archive.Abort;
    // On a removable drive the volumes already hold the copy, and after an abort the partial
    // archive is worthless; in both cases only the temporary file goes.
    if (removable || refused)
        QFile::remove(temporary);
    else
        replaceFile(temporary, target);
    return !refused;
}

// 256 << 20 is 268,435,456 bytes. A catalogue of exactly this size is still checked in memory; a
// larger one is read from its staged file by VerifyDatabase.
qint64 TRestoreStage::StreamedCheckLimit = qint64(256) << 20;

// The stage lies inside the database folder so that installing is a rename within one file system.
// The archive is kept for the later staging calls and must outlive this object.
TRestoreStage::TRestoreStage(TYsflCompress &archive, const QString &databaseFolder)
    : FArchive(archive)
{
    // Comes first because neither the search for old stages nor QTemporaryDir creates a missing
    // parent folder.
    QDir().mkpath(databaseFolder);
    removeAbandonedStages(databaseFolder);
    FDir = std::make_unique<QTemporaryDir>(FolderWithSlash(databaseFolder)
        + QStringLiteral(".tvx2-restore-%1-XXXXXX").arg(QCoreApplication::applicationPid()));
    if (!FDir->isValid())
        throw EYCCannotCreateTemp();
}

// Destroying FDir deletes the staging folder with everything that was not installed.
TRestoreStage::~TRestoreStage() = default;

QString TRestoreStage::Folder() const
{
    return FDir->path();
}

QString TRestoreStage::catalogueFile() const
{
    return engine::Database::catalogueFile(FDir->filePath(QStringLiteral("DB")));
}

// An empty archive has no manifest. Only entry 0 is looked at, by its last name part and without
// regard to case, so a manifest stored with a path is recognised too.
bool TRestoreStage::HasManifest()
{
    const TFileHeaders &headers = FArchive.Headers();
    return headers.Count() > 0
        && lastPart(headers.Items(0).FileName()).compare(ManifestName, Qt::CaseInsensitive) == 0;
}

// Shared path of all staging methods: extracts entries first to last, both inclusive, into an
// emptied subfolder of the stage. A limit of 0 sets no size bound. Returns false when the user
// aborted, in which case the subfolder may be incomplete.
bool TRestoreStage::extract(
    int first, int last, const QString &subFolder, qint64 limit, const TEntryDataEvent &onData)
{
    const QString folder = FDir->filePath(subFolder);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    FArchive.ExtractDirectory = folder;
    // Level 0 keeps only the last part of each name, so files land directly in the subfolder,
    // where the install methods list them without descending.
    FArchive.FolderLevels = 0;
    FArchive.Overwrite = owAlways;
    FArchive.MaxEntrySize = limit;
    FArchive.OnEntryData = onData;
    // The archive belongs to the caller and outlives this call. The callback refers to local
    // variables of StageDatabase, so it has to be removed even when Extract throws.
    struct Unlimit
    {
        TYsflCompress &archive;
        ~Unlimit()
        {
            archive.MaxEntrySize = 0;
            archive.OnEntryData = nullptr;
        }
    } unlimit { FArchive };
    // Extract wants a count, not a last index: 3 to 7 is five entries.
    FArchive.Extract(first, last - first + 1);
    return !FArchive.Abort;
}

// Needs an archive for which HasManifest is true, as it takes entry 0 unseen. After an abort it
// returns a default manifest, so the archive's Abort flag tells the two cases apart.
TBackupManifest TRestoreStage::ReadManifest()
{
    if (!extract(0, 0, QStringLiteral("manifest"), MaxManifestSize))
        return TBackupManifest();
    QFile file(
        FDir->filePath(QStringLiteral("manifest/")) + lastPart(FArchive.Headers().Items(0).FileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw EYCCouldNotOpenFile(file.fileName());
    return ParseManifest(file.read(MaxManifestSize));
}

bool TRestoreStage::StageProgramOptions()
{
    return extract(1, 1, QStringLiteral("program"), MaxSettingsSize);
}

bool TRestoreStage::StageDatabaseOptions()
{
    return extract(2, 2, QStringLiteral("options"), MaxSettingsSize);
}

// Stages the table files and checks the catalogue's first bytes as they pass. False means aborted.
// A manifest without a database range arrives here as -1 and is refused.
bool TRestoreStage::StageDatabase(int first, int last)
{
    if (first < 0 || last < first)
        throw EYCDamagedArchive(QStringLiteral("Die Sicherungs-Datei enthält keine Datenbank."));
    // The catalogue's bytes are kept as they are extracted and checked in
    // memory, on a thread of its own, from the last byte on: while the
    // file is made durable and the later parts are staged. A catalogue too
    // large to hold meanwhile is read again from its file when verified.
    const QString fileName = QFileInfo(catalogueFile()).fileName();
    const TFileHeaders &headers = FArchive.Headers();
    // Extraction refuses entries that meet in one file, so one entry at
    // most is the catalogue.
    const TFileHeader *catalogueEntry = nullptr;
    for (int i = first; i <= last && i < headers.Count(); ++i) {
        if (lastPart(headers.Items(i).FileName()) == fileName)
            catalogueEntry = &headers.Items(i);
    }
    // Drops the check of an earlier staging, whose result would belong to other bytes.
    FCatalogueCheck.reset();
    TEntryDataEvent keep;
    if (catalogueEntry && catalogueEntry->Block.UncompressedSize <= StreamedCheckLimit) {
        try {
            FCatalogueCheck = std::make_unique<engine::StreamedCatalogueCheck>(
                catalogueEntry->Block.UncompressedSize, catalogueFile());
        } catch (const std::bad_alloc &) {
            // Without the memory the file is checked once it is written.
        }
    }
    // The first page says what the file is and how large it must be: a
    // file that is no catalogue of this program, or not of the size its
    // entry declares, is refused there, before a hostile size fills the
    // disk. What was written goes with the entry's unfinished file.
    QByteArray head;
    // Tells whether the header was judged during extraction; if not, that is made up for after it.
    bool headChecked = false;
    // Usually runs inside the extraction callback, so its exception breaks off Extract in the
    // middle of the entry.
    const auto checkHead = [&] {
        headChecked = true;
        const QString problem = engine::CatalogueHeaderProblem(
            head.constData(), head.size(), catalogueEntry->Block.UncompressedSize);
        if (!problem.isEmpty())
            throw EYCDamagedArchive(
                QStringLiteral("Die Sicherungs-Datei enthält keinen gültigen Katalog (\"Katalog.DB\"): %1")
                    .arg(problem));
    };
    keep = [&, catalogueEntry](const TFileHeader &header, const char *data, qint64 size) {
        // The catalogue is recognised by the address of its header, which relies on the callback
        // receiving the very objects that Headers() holds.
        if (&header != catalogueEntry)
            return;
        if (!headChecked) {
            // Blocks may be smaller than the header, so only the missing bytes are taken. If it
            // were 100 bytes long and blocks of 60 came, the first would add 60 and the second 40.
            head.append(data, qsizetype(qMin<qint64>(size, engine::CatalogueHeaderSize - head.size())));
            if (head.size() >= engine::CatalogueHeaderSize)
                checkHead();
        }
        if (FCatalogueCheck)
            FCatalogueCheck->append(data, size);
    };
    if (!extract(first, last, QStringLiteral("DB"), 0, catalogueEntry ? keep : TEntryDataEvent()))
        return false;
    // A catalogue shorter than the header never filled head, so it is judged here by the bytes it
    // had.
    if (catalogueEntry && !headChecked)
        checkHead();
    if (FCatalogueCheck)
        FCatalogueCheck->finish();
    FDatabaseStaged = true;
    return true;
}

// Call it after StageDatabase and before InstallDatabase, which checks nothing itself. Returning
// normally means the catalogue is sound or that no database was staged; every engine error becomes
// EYCDamagedArchive.
void TRestoreStage::VerifyDatabase()
{
    if (!FDatabaseStaged)
        return;
    // The catalogue is checked as the program will use it: read-only
    // through the engine, page by page, and with every table the program
    // opens. Only then may it replace the live one.
    const auto refuse = [](const QString &why) {
        throw EYCDamagedArchive(
            QStringLiteral("Die Sicherungs-Datei enthält keinen gültigen Katalog (\"Katalog.DB\"): %1")
                .arg(why));
    };
    QSet<QString> present;
    try {
        // Both ways deliver the names of the tables found. They are compared in lower case, so the
        // spelling in the file does not matter.
        const QStringList names
            = FCatalogueCheck ? FCatalogueCheck->result() : engine::VerifyCatalogue(catalogueFile());
        for (const QString &name : names)
            present.insert(name.toLower());
    } catch (const engine::EngineError &error) {
        refuse(error.message());
    }
    for (const engine::TableDef &table : CatalogueTables()) {
        if (!present.contains(table.name.toLower()))
            refuse(QStringLiteral("die Tabelle \"%1\" fehlt.").arg(table.name));
    }
}

// Pictures have no size limit of their own; as MaxEntrySize is 0, only the free space bounds an
// entry.
bool TRestoreStage::StagePictures(int first, int last)
{
    return extract(first, last, QStringLiteral("Bilder"), 0);
}

// Replaces the live settings with the staged ones, except for the list of known databases. Does
// nothing when there are no live settings or none were staged.
void TRestoreStage::InstallProgramOptions()
{
    if (!ProgramIni)
        return;
    const QDir dir(FDir->filePath(QStringLiteral("program")));
    const QStringList names = dir.entryList(QDir::Files);
    if (names.isEmpty())
        return;
    TMyMemIniFile restored(dir.filePath(names.first()));
    // The databases this installation knows stay as they are: the archive's
    // list names folders of another time, or of another computer.
    const QString known = QStringLiteral("Datenbanken");
    // Erasing comes before copying, otherwise databases known only to the archive would remain.
    // With A and B in the archive and B and C here, the result is B and C with the values from
    // here.
    restored.EraseSection(known);
    for (const QString &key : ProgramIni->ReadSection(known))
        restored.WriteString(known, key, ProgramIni->ReadString(known, key, QString()));
    ProgramIni->SetText(restored.GetText());
    ProgramIni->UpdateFile();
    // The running program takes over the restored values only through this call.
    ReadProgramOptions();
}

// The staged file takes the name given by targetFile, whatever it was called in the archive, so a
// database can be restored under another name.
void TRestoreStage::InstallDatabaseOptions(const QString &targetFile)
{
    const QDir dir(FDir->filePath(QStringLiteral("options")));
    const QStringList names = dir.entryList(QDir::Files);
    if (names.isEmpty())
        return;
    QDir().mkpath(QFileInfo(targetFile).absolutePath());
    replaceFile(dir.filePath(names.first()), targetFile);
}

// Moves the staged files one by one, each replacing its namesake; other files in the folder stay.
// The stage is empty of them afterwards, so this works once per staging.
void TRestoreStage::InstallDatabase(const QString &tablesFolder)
{
    QDir().mkpath(tablesFolder);
    const QDir dir(FDir->filePath(QStringLiteral("DB")));
    // Without the Hidden flag, names beginning with a dot would be left behind.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        replaceFile(dir.filePath(name), FolderWithSlash(tablesFolder) + name);
}

void TRestoreStage::InstallPictures(const QString &picturesFolder)
{
    QDir().mkpath(picturesFolder);
    const QDir dir(FDir->filePath(QStringLiteral("Bilder")));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        replaceFile(dir.filePath(name), FolderWithSlash(picturesFolder) + name);
}

// Asks before a restore whether everything it would replace can be written, and returns an empty
// string if so. Only the parts chosen by the flags are looked at; the database folder itself
// always is.
QString RestoreTargetProblem(
    const QString &databaseFolder, const QString &name, bool database, bool pictures, bool databaseOptions)
{
    const QString folder = FolderWithSlash(databaseFolder);
    QStringList replaced { folder };
    if (database) {
        replaced << folder + QStringLiteral("DB");
        replaced << engine::Database::catalogueFile(folder + QStringLiteral("DB"));
    }
    if (pictures)
        replaced << folder + QStringLiteral("Bilder");
    if (databaseOptions)
        replaced << folder + name + QStringLiteral(".tx2db");
    for (const QString &path : std::as_const(replaced)) {
        // What is not there yet is made; the folder above it must take it.
        if (QFileInfo::exists(path) && !MayWrite(path))
            return QStringLiteral("Die Datenbank \"%1\" im Verzeichnis \"%2\" ist schreibgeschützt und kann "
                                  "daher nicht wiederhergestellt werden.")
                .arg(name, folder);
    }
    return QString();
}

// The order decides the message: a folder also exists, so it is tested first. The last step really
// opens the file, which answers for permissions and device errors alike; the probe closes it on
// return.
QString ArchiveFileProblem(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("\"%1\" ist ein Verzeichnis und keine Sicherungs-Datei.").arg(path);
    if (!info.exists())
        return QStringLiteral("Die Sicherungs-Datei \"%1\" gibt es nicht.").arg(path);
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Sicherungs-Datei \"%1\" kann nicht geöffnet werden.").arg(path);
    return QString();
}

// Handlers are tried from top to bottom, so specific types must stay above EYC, Exception and the
// catch-all; one placed below its base class would not be reached. The pointer must hold an
// exception, as rethrowing a null one is undefined.
QString RestoreFailureText(const std::exception_ptr &error, const QString &databaseFolder)
{
    // Without a database folder the general sentence is used, since there is no path to name.
    const auto noRoom = [&databaseFolder] {
        if (databaseFolder.isEmpty())
            return FileCauseSentence(FileCause::DiskFull);
        return QStringLiteral("In das Verzeichnis \"%1\" kann nicht wiederhergestellt werden: %2.")
            .arg(QDir::toNativeSeparators(databaseFolder), FileCauseText(FileCause::DiskFull));
    };
    try {
        std::rethrow_exception(error);
    } catch (const EYCVolumeMissing &e) {
        return QStringLiteral("Der Datenträger #%1 der Sicherung wurde nicht gefunden.").arg(e.Volume);
    } catch (const EYCWrongDecompressedSize &e) {
        return QStringLiteral("Der Eintrag \"%1\" der Sicherungs-Datei ist beschädigt: er hat nicht die "
                              "angegebene Größe.")
            .arg(e.FileName);
    } catch (const EYCCouldNotOpenCompressedFile &e) {
        return QStringLiteral("Die Sicherungs-Datei \"%1\" kann nicht geöffnet werden.").arg(e.FileName);
    } catch (const EYCCouldNotOpenFile &e) {
        return QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden.").arg(e.FileName);
    } catch (const EYCCouldNotCreateFile &e) {
        return QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(e.FileName);
    } catch (const EYCNotEnoughSpace &) {
        return noRoom();
    } catch (const EYCDiskFull &) {
        return noRoom();
    } catch (const EYCCannotCreateTemp &) {
        return QStringLiteral("Es kann kein Verzeichnis für die Wiederherstellung angelegt werden.");
    } catch (const EYCFH &) {
        return QStringLiteral("Das Inhaltsverzeichnis der Sicherungs-Datei kann nicht gelesen werden: die "
                              "Datei ist vermutlich beschädigt.");
    } catch (const EYCDamagedArchive &e) {
        return e.message();
    } catch (const EYCNameNotStorable &e) {
        return e.message();
    } catch (const EYC &) {
        // The format's remaining texts are English; the user reads German.
        return QStringLiteral("Die Sicherungs-Datei kann nicht gelesen werden.");
    } catch (const Exception &e) {
        return e.message();
    } catch (const engine::DatabaseError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Für die Wiederherstellung reicht der Arbeitsspeicher nicht.");
    } catch (...) {
        return QStringLiteral("Bei der Wiederherstellung trat ein unerwarteter Fehler auf.");
    }
}

// An empty result means the error is not one of those known here, so the caller has to supply a
// text of its own.
QString BackupWriteFailureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EYCDiskFull &) {
        return FileCauseSentence(FileCause::DiskFull);
    } catch (const EYCNotEnoughSpace &) {
        return FileCauseSentence(FileCause::DiskFull);
    } catch (const EYCCouldNotCreateFile &e) {
        return QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.")
            .arg(QDir::toNativeSeparators(e.FileName));
    } catch (const EYCFHCannotWriteHeaders &) {
        return QStringLiteral("Das Inhaltsverzeichnis der Sicherungs-Datei kann nicht geschrieben werden.");
    } catch (const EYCCannotCreateTemp &) {
        return QStringLiteral("Es kann kein temporäres Verzeichnis für die Sicherung angelegt werden.");
    } catch (const EFileError &e) {
        return e.message();
    } catch (...) {
        return QString();
    }
}

// Returns an empty string when the folder can take a backup. Existence and kind are tested before
// write permission, so the user hears the most basic cause.
QString BackupTargetProblem(const QString &folder)
{
    // The backup makes no folder: one that is not there is said as such.
    const QFileInfo info(QDir::cleanPath(folder));
    if (!info.exists())
        return FileCauseText(FileCause::MissingFolder);
    if (!info.isDir())
        return FileCauseText(FileCause::NotAFolder);
    const FileCause cause = WriteRefusal(info.absoluteFilePath());
    return cause == FileCause::None ? QString() : FileCauseText(cause);
}

// Folder "/b", database "Daten" and number 0 give "/b/Daten_0." followed by the extension. Number
// 0 is the newest generation, and higher numbers are older.
QString GenerationFile(const QString &folder, const QString &databaseName, int number)
{
    return FormatValues(QStringLiteral("%s%s_%d."), { FolderWithSlash(folder), databaseName, number })
        + BackupExtension;
}

// Makes room for a new automatic backup: number 0 becomes free, each older file moves up one
// number, and the records in the settings are rebuilt to match. With generations at 0 only the old
// records are removed.
void RotateBackupGenerations(const QString &folder, const QString &databaseName, int generations)
{
    const QString section = KnownBackupsSection(databaseName);
    if (ProgramIni) {
        // Goes over a copy of the section's lines, so keys can be deleted meanwhile. A value
        // beginning with 1 marks an automatic backup; records of manual ones stay.
        for (const QString &line : ProgramIni->ReadSectionValues(section)) {
            if (line.contains(QLatin1String("=1")))
                ProgramIni->DeleteKey(section, line.section(QLatin1Char('='), 0, 0));
        }
    }
    // Must count down. With 3 generations, 2 replaces 3, then 1 replaces 2, then 0 replaces 1;
    // counting up would carry file 0 through every number and lose the others.
    for (int n = generations; n >= 1; --n) {
        const QString older = GenerationFile(folder, databaseName, n);
        const QString newer = GenerationFile(folder, databaseName, n - 1);
        // A gap in the numbers is no error; the older file then simply stays where it is.
        if (QFile::exists(newer)) {
            try {
                replaceFile(newer, older);
            } catch (const EYC &) {
                // The files keep their names; each record below names what exists.
            }
        }
        if (QFile::exists(older) && ProgramIni) {
            // Renaming keeps the modification time, so this is still the time the backup was
            // written and not that of the rotation.
            const QDateTime written = QFileInfo(older).lastModified();
            // Same layout as KnownBackupValue, the digit 1 and then the date, so
            // ParseKnownBackupValue reads it back as automatic.
            ProgramIni->WriteString(section, older,
                QStringLiteral("1")
                    + FormatValues(QStringLiteral("%.8f"), { DateTimeToArchiveDate(written) }));
        }
    }
}
