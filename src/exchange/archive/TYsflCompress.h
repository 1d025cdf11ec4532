#pragma once

#include "ArchiveFormat.h"
#include "TCompressionStream.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

enum TOverwriteType { owAlways, owNever, owDate };

class TYsflCompress;
using TlzhFileStatsEvent = std::function<void(TYsflCompress &sender, const TlzhFileStats &stats)>;
using TlzhNewDiskEvent = std::function<void(TYsflCompress &sender, int disk, QString &folder, bool again)>;
using TArchiveNotifyEvent = std::function<void(TYsflCompress &sender)>;
using TEntryDataEvent = std::function<void(const TFileHeader &header, const char *data, qint64 size)>;

// The archive component: builds an archive from a list of files, copies a
// finished chained archive onto volumes (the directory-first layout),
// lists and extracts entries. Runs in the GUI thread and processes pending
// events at every progress step, so that a window stays alive and can set
// Abort. Not re-entrant.
//
// Beyond the format's own rules, reading never trusts the archive: the
// directory is checked as it is read (TFileHeaders::ReadHeaders), a stream
// may not give more bytes than its header says nor end early, and an
// extracted file is written under a temporary name beside its target and
// put in place only once it is complete and of the right size, so a failed
// or aborted extraction leaves an existing target as it was. A name is
// reduced to its last FolderLevels + 1 parts; a part that is ".." or ".",
// empty or holds control characters, and a target or folder that is a
// symbolic link, are refused, so nothing is written outside
// ExtractDirectory.
class TYsflCompress
{
public:
    TYsflCompress();
    ~TYsflCompress();

    bool Abort = false;
    TCompressionLevel CompressionLevel = colMax;
    QString ExtractDirectory;
    QString FileSuffix = QStringLiteral("QDL");
    qint32 Offset = 0;
    TOverwriteType Overwrite = owAlways;
    int FolderLevels = 0;
    // Ours. With a folder set, a file inside it is stored under its path
    // relative to the folder ("DB/Katalog.DB"), any other file under its
    // bare name; without one, under the path as listed (the old form,
    // full paths). Either way a name that does not fit is refused before
    // anything is written.
    QString StoredNameBase;
    // Ours: the size of one volume when splitting (0: until the disk is
    // full), for volumes smaller than the medium.
    qint64 VolumeSize = 0;
    // Ours: the largest entry Extract writes (0: only the free space of the
    // target bounds it); a larger one is refused before its first byte.
    qint64 MaxEntrySize = 0;

    QString CompressedFile() const { return FCompressedFile; }
    void SetCompressedFile(const QString &fileName);
    QStringList FilesToProcess() const { return FFilesToProcess; }
    // Blank lines are dropped from the given list itself, then copied.
    void SetFilesToProcess(QStringList &files);
    void SetFilesToProcess(const QStringList &files);

    TlzhFileStatsEvent OnStatus, OnBeforeAdding, OnAfterAdding, OnBeforeExtracting, OnReplace;
    TlzhNewDiskEvent OnNewDisk;
    TArchiveNotifyEvent OnFullDisk, OnAborted;
    // Ours: each block of an entry's bytes while it is extracted, once it
    // is written, for a reader that wants them without reading the file
    // again.
    TEntryDataEvent OnEntryData;

    void Compress(bool append);
    void Extract(int index, int count);
    void SplitToDisks(const QString &folder, const QString &fileName);
    int FileCount();
    TlzhFileStats GetFileStats(int index);
    // The directory (read when needed).
    const TFileHeaders &Headers();
    // The target path an entry would be extracted to; raises
    // EYCDamagedArchive for a name that would leave ExtractDirectory.
    QString TargetPath(const TFileHeader &header) const;

    virtual void DoDiskFull();

private:
    void ReadDirectory();
    void AddFiles(bool keep);
    void DeflateEntry(TFileHeader &header, QFile &source, QFile &archive);
    void DoStatus();
    void ExtractEntry(TFileHeader &header);
    qint64 InflateEntry(TFileHeader &header, QIODevice &target);
    std::unique_ptr<QFile> OpenVolume(int number, QIODevice::OpenMode mode, const QString &path);
    QString VolumePath(int number, const QString &path) const;
    qint64 CopyToVolumes(QFile &source, TFileHeader &header, std::unique_ptr<QFile> &volume, QString &folder,
        const QString &fileName);
    void ProcessEvents();
    template<typename F> void Run(F &&work);

    QString FCompressedFile;
    QStringList FFilesToProcess;
    TFileHeaders FHeaders;
    bool FLoaded = false;
    bool FCompressing = false;
    int FCurrentVolume = 0;
    qint64 FVolumePosition = 0;
    TlzhFileStats FStats;
    QString FTargetName;
    // While compressing: the entry being added.
    QFile *FSource = nullptr;
    qint64 FEntryDataPosition = 0;
    QFile *FArchive = nullptr;
    qint64 FFileDoneBefore = 0;
    qint64 FTotalDone = 0;
};
