#pragma once

#include "TMemIniFile.h"
#include "TYsflCompress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <exception>
#include <functional>
#include <memory>

namespace engine {
class StreamedCatalogueCheck;
}

// The backup's work without windows: the manifest, the file list, writing
// the archive, the staged restore and the known-backups records. The
// dialog (TDlgBackup) adds the questions and the progress window.

inline const QString BackupExtension = QStringLiteral("tx2bk");
inline const QString ManifestName = ManifestEntryName;
constexpr int BackupProgramKind = 6;
constexpr int BackupMajor = 2;
constexpr int BackupMinor = 15;
constexpr int BackupIdent = 1;

// "TVX2-Backup.txt": key=value lines.
struct TBackupManifest
{
    int Program = 0;
    int Major = 0;
    int Minor = 0;
    QString BasisPfad;
    QString DBName;
    int DBStart = -1;
    int DBEnde = -1;
    int BilderStart = -1;
    int BilderEnde = -1;
};

// A folder's path with the one slash at its end that file names are added to.
QString FolderWithSlash(const QString &folder);

QByteArray ManifestText(const TBackupManifest &manifest);
// Missing numbers read as 0 (the versions) or -1 (the indexes). UTF-8, or
// windows-1252 where the bytes are no UTF-8; CR LF or LF.
TBackupManifest ParseManifest(const QByteArray &text);
// Whether the manifest's values fit the archive and point nowhere else: a
// database name that is a plain file name, a base folder that is an
// absolute path without "..", and index ranges that name table entries of
// the archive behind the settings. Empty when they do; else the reason.
QString ManifestProblem(const TBackupManifest &manifest, const TFileHeaders &headers);

// The table files of the tables folder in the order of the masks "*.DB",
// "*.PX", "*.X*", "*.Y*", "*.MB" (each file once).
QStringList TableFilesOf(const QString &tablesFolder);

// Known backups: section "Backups-" + database name of ProgramIni.
QString KnownBackupsSection(const QString &databaseName);
// "%d%.8f" with the locale's decimal separator.
QString KnownBackupValue(int kind, TDateTime when);
bool ParseKnownBackupValue(const QString &value, bool &automatic, TDateTime &when);

// Progress of a backup or restore: the stored name of the entry at work
// and the percentage of all files.
using TBackupProgress = std::function<void(TYsflCompress &archive, const TlzhFileStats &stats)>;
using TDiskRequest = std::function<void(TYsflCompress &archive, int disk, QString &folder, bool again)>;

// Writes a backup of the current database to the target: the manifest, the
// program-wide settings file, the database's settings file and the table
// files, into a temporary archive that replaces the target only when it is
// complete (beside the target on a fixed drive; in the temporary folder,
// then spread over volumes, on a removable one). The database's active
// tables are closed meanwhile and opened again in every case; both
// settings files are written first. False when aborted.
bool WriteBackupArchive(const QString &target, TCompressionLevel level, const TBackupProgress &progress,
    const TDiskRequest &disks, qint64 volumeSize = 0);

// A restore in a staging folder beside the database (same file system):
// entries are extracted and verified there, and moved into place only
// afterwards, each file by one rename, so the live files are replaced
// whole or not at all. The folder goes with the object; folders left by a
// killed restore are removed when the next one starts.
class TRestoreStage
{
public:
    TRestoreStage(TYsflCompress &archive, const QString &databaseFolder);
    ~TRestoreStage();

    QString Folder() const;
    // False when the archive's first entry is not the manifest.
    bool HasManifest();
    // Extracts and reads the manifest.
    TBackupManifest ReadManifest();
    // Each false when aborted; a damaged entry, or one larger than a
    // settings file may be, raises.
    bool StageProgramOptions();
    bool StageDatabaseOptions();
    // The table entries; the check of the catalogue file among them starts
    // and goes on meanwhile.
    bool StageDatabase(int first, int last);
    // After the staged database: waits for the check that the catalogue is
    // whole and one of this program with every table it opens
    // (EYCDamagedArchive otherwise, saying what was found).
    void VerifyDatabase();
    // The largest catalogue checked while it is extracted (its bytes held
    // in memory meanwhile); a larger one is checked from its file after.
    static qint64 StreamedCheckLimit;
    bool StagePictures(int first, int last);

    // The program-wide settings of the archive, keeping the known-database
    // list of this installation; ProgramIni is reloaded and the program
    // options are read again.
    void InstallProgramOptions();
    // The database's settings file under the current name.
    void InstallDatabaseOptions(const QString &targetFile);
    void InstallDatabase(const QString &tablesFolder);
    void InstallPictures(const QString &picturesFolder);

private:
    // limit: the largest entry of the kind (0: the free space bounds it);
    // onData: sees the bytes of every entry as they are extracted.
    bool extract(
        int first, int last, const QString &subFolder, qint64 limit, const TEntryDataEvent &onData = {});
    // The staged catalogue file.
    QString catalogueFile() const;
    TYsflCompress &FArchive;
    std::unique_ptr<QTemporaryDir> FDir;
    bool FDatabaseStaged = false;
    // Declared after the folder, so that the check ends before it goes.
    std::unique_ptr<engine::StreamedCatalogueCheck> FCatalogueCheck;
};

// Why the chosen parts cannot be restored into the database folder, in
// German; empty when they can. The folder and the files a part replaces
// must be writable as the table engine judges it (the owner's write
// permission, for root too), so that a read-only catalogue is refused
// before anything is staged beside it.
QString RestoreTargetProblem(
    const QString &databaseFolder, const QString &name, bool database, bool pictures, bool databaseOptions);

// Why the file cannot be restored from before it is even read (it does
// not exist, is a folder, or cannot be opened), in German; empty when it
// can be read.
QString ArchiveFileProblem(const QString &path);

// What a user reads when a restore fails: the German text of the error,
// never the English one of the archive format or of the C++ library. A
// disk without room names the database folder the data was to go to.
QString RestoreFailureText(const std::exception_ptr &error, const QString &databaseFolder = {});
// What a backup that failed while writing says in German: a full disk, a
// file that cannot be made, a settings file that cannot be written first.
// Empty for any other failure, which is no matter of the disk.
QString BackupWriteFailureText(const std::exception_ptr &error);

// Why a backup cannot be written into the folder, as the file errors say
// it ("das Verzeichnis gibt es nicht", "der Datenträger ist
// schreibgeschützt", ...); empty when it can.
QString BackupTargetProblem(const QString &folder);

// Rotates the automatic backups "<name>_<n>.tx2bk" of the folder: file
// n - 1 becomes n for n = generations down to 1 (a rename over the older
// file, which therefore goes only once its replacement is whole), and the
// records of automatic backups in the known-backups section are rewritten.
void RotateBackupGenerations(const QString &folder, const QString &databaseName, int generations);
QString GenerationFile(const QString &folder, const QString &databaseName, int number);
