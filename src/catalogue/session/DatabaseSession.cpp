#include "DatabaseSession.h"

#include "CatalogueSchema.h"
#include "DatabaseSettings.h"
#include "DeletionCounters.h"
#include "FileRoutines.h"
#include "LendingData.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "ProgramSettings.h"
#include "ProgressIndicator.h"
#include "RecordingsModel.h"
#include "StringHelpers.h"
#include "TAufnOpt.h"
#include "TDMPiktogramme.h"
#include "TKategorie.h"
#include "TLayoutInfo.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TablePassword.h"

#include "Database.h"
#include "EngineError.h"
#include "Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <memory>
#include <new>

QString OpenErrorTableName;
QString OpenErrorMessage;
QString DatabaseVersionText;

namespace {

// The major version this program writes; a database of a later one may
// hold what this version cannot keep.
constexpr int CurrentMajorVersion = 2;

// Packing is worth its rewrite of the file only after a few deletions.
constexpr int RecordingsPackThreshold = 6;
constexpr int MediaPackThreshold = 10;

// OpenDatabaseTables steps the indicator once per table; the rest of the
// 59 steps belong to the loaders that follow.
constexpr int OpenProgressSteps = 59;

bool openFailed = false;
// Set while the last opening has not succeeded: the settings file then
// belongs to whoever holds the database, not to this program.
bool settingsNotOurs = false;
CatalogueLoadObserver loadObserver;

void reportStep(const char *step)
{
    if (loadObserver)
        loadObserver(QString::fromLatin1(step));
}

QString messageOf(const std::exception &error)
{
    if (const auto *ownError = dynamic_cast<const Exception *>(&error))
        return ownError->message();
    if (const auto *dbError = dynamic_cast<const engine::DatabaseError *>(&error))
        return dbError->message();
    return QString::fromLocal8Bit(error.what());
}

// A table error of a kind without its own code (the table layer raises no
// kind 4) is still a table error: it must never read as success.
quint8 resultOfKind(quint8 kind)
{
    switch (kind) {
    case TabErrorKind::Locked:
        return OpenResultLocked;
    case TabErrorKind::Damaged:
        return OpenResultDamaged;
    case TabErrorKind::FieldMissing:
        return OpenResultFieldMissing;
    case TabErrorKind::Version:
        return OpenResultVersionError;
    default:
        return OpenResultTableError;
    }
}

// Engine errors that escape a loader are classified as the table layer
// classifies them when it opens a table.
quint8 resultOfEngineCode(int code)
{
    return resultOfKind(TabErrorKindOfEngineCode(code));
}

// The tables layer and the settings each keep the current tables folder;
// copying, moving and deleting a database act on the settings' one, so a
// database opened from another folder is refused rather than left to them.
void CheckTablesFolderAgrees(const QString &tablesFolder)
{
    if (CurrentDBFolder.isEmpty())
        return;
    if (QDir::cleanPath(tablesFolder) != QDir::cleanPath(CurrentDBTablesFolder))
        throw ETabError(TabErrorKind::Other, QString(), QString(),
            QStringLiteral("Der Tabellenordner \"%1\" gehört nicht zur aktuellen Datenbank (\"%2\").")
                .arg(tablesFolder, CurrentDBTablesFolder));
}

// The model's tables whose columns ReadFieldIndexes proves: media with their
// kind details, recordings with their files, projects, music and scenes.
const QStringList &FieldCheckedTables()
{
    static const QStringList tables {
        TableNames::Medien,
        TableNames::Kassetten,
        TableNames::ExtMedien,
        TableNames::IntMedien,
        TableNames::Aufnahmen,
        TableNames::AufnDateien,
        TableNames::Projekte,
        TableNames::Musik,
        TableNames::Szenen,
    };
    return tables;
}

// A catalogue written before a column was widened (the recordings' title
// once held 80 characters) keeps its values; its stored sizes grow to the
// schema's, so that it takes whatever the windows accept.
void WidenCatalogueFields(engine::Database &database)
{
    for (const engine::TableDef &table : CatalogueTables())
        database.widenAlphaFields(table);
}

// A folder of the current database, with "/"; empty without a current
// database, whose folders would be relative to wherever the program runs.
QString currentFolder(const QString &folder)
{
    if (CurrentDBFolder.isEmpty() || QDir::isRelativePath(folder))
        return QString();
    return WithTrailingSlash(folder);
}

// The files of a tables folder: those of the table format the catalogue
// once had, then the catalogue file itself ("*.db" meets "Katalog.DB").
const QStringList &TableFileMasks()
{
    static const QStringList masks {
        QStringLiteral("*.mb"),
        QStringLiteral("*.px"),
        QStringLiteral("*.xg0"),
        QStringLiteral("*.xg1"),
        QStringLiteral("*.yg0"),
        QStringLiteral("*.yg1"),
        QStringLiteral("*.db"),
    };
    return masks;
}

// The catalogue's lock file stays beside it after closing; a folder that
// gives its files away gives that away too, so it can be removed.
QString LockFileMask()
{
    return QString::fromLatin1(engine::Database::lockFileName);
}

int countMatches(const QString &folder, const QStringList &masks)
{
    int count = 0;
    for (const QString &mask : masks)
        CountFiles(folder, mask, count);
    return count;
}

enum class Transfer { Copy, Move };

bool transferFiles(Transfer transfer, const QString &from, const QString &to, const QStringList &masks)
{
    bool complete = true;
    for (const QString &mask : masks) {
        const bool done = transfer == Transfer::Copy ? CopyFiles(from, to, mask) : MoveFiles(from, to, mask);
        complete = complete && done;
    }
    return complete;
}

bool transferDatabaseFiles(Transfer transfer, const QString &targetFolder)
{
    QStringList masks = TableFileMasks();
    if (transfer == Transfer::Move)
        masks << LockFileMask();
    const QString from = currentFolder(CurrentDBTablesFolder);
    if (from.isEmpty())
        return false;
    const QString to = WithTrailingSlash(WithTrailingSlash(targetFolder) + QStringLiteral("DB"));
    if (!QDir().mkpath(to))
        return false;
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    ProgressLine->Start(countMatches(from, masks));
    const bool complete = transferFiles(transfer, from, to, masks);
    ProgressLine->Finish();
    return complete;
}

QStringList subFolders(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
}

int countTree(const QString &folder)
{
    int count = 0;
    CountFiles(folder, QStringLiteral("*.*"), count);
    for (const QString &sub : subFolders(folder))
        count += countTree(folder + sub + QLatin1Char('/'));
    return count;
}

bool transferTree(Transfer transfer, const QString &from, const QString &to)
{
    bool complete = transferFiles(transfer, from, to, { QStringLiteral("*.*") });
    for (const QString &sub : subFolders(from)) {
        const QString subFrom = from + sub + QLatin1Char('/');
        const QString subTo = to + sub + QLatin1Char('/');
        if (!QDir().mkpath(subTo)) {
            complete = false;
            continue;
        }
        complete = transferTree(transfer, subFrom, subTo) && complete;
        // Only an emptied folder goes; what could not be moved stays put.
        if (transfer == Transfer::Move)
            QDir().rmdir(subFrom);
    }
    return complete;
}

bool transferPictures(Transfer transfer, const QString &targetFolder)
{
    const QString from = currentFolder(CurrentDBPicturesFolder);
    if (from.isEmpty())
        return false;
    const QString to = WithTrailingSlash(WithTrailingSlash(targetFolder) + QStringLiteral("Bilder"));
    if (!QFileInfo(from).isDir())
        return true;
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    if (!QDir().mkpath(to))
        return false;
    ProgressLine->Start(countTree(from));
    const bool complete = transferTree(transfer, from, to);
    ProgressLine->Finish();
    return complete;
}

void closeAtExit()
{
    try {
        CloseDatabaseFiles();
    } catch (...) { }
}

void registerCloseAtExit()
{
    static bool registered = false;
    if (!registered && QCoreApplication::instance()) {
        qAddPostRoutine(closeAtExit);
        registered = true;
    }
}

} // namespace

bool DatabaseOpenFailed()
{
    return openFailed;
}

void SetCatalogueLoadObserver(CatalogueLoadObserver observer)
{
    loadObserver = std::move(observer);
}

quint8 OpenDatabaseFiles(const QString &tablesFolder)
{
    registerCloseAtExit();
    settingsNotOurs = true;
    quint8 result = OpenResultOK;
    OpenErrorTableName.clear();
    OpenErrorMessage.clear();
    SetTablesFolder(tablesFolder);
    engine::Session::instance().addPassword(CatalogueTablePassword());

    const auto fail = [&](quint8 code, const QString &tableName, const QString &message) {
        openFailed = true;
        OpenErrorTableName = tableName;
        OpenErrorMessage = message;
        result = code;
    };

    // The database is held for this program before anything is read: two
    // programs that both read first and then wanted it for themselves would
    // each refuse the other, and neither would open it.
    std::shared_ptr<engine::Database> held;
    try {
        // Opened once and kept: a database opened only to ask for a table
        // would be closed again and its schema read twice.
        if (!tablesFolder.isEmpty() && QFileInfo(tablesFolder).isDir()
            && QFileInfo::exists(engine::Database::catalogueFile(tablesFolder))) {
            try {
                held = engine::Database::open(tablesFolder);
                if (held->hasTable(TableNames::Kategorien))
                    held->hold(true);
                else
                    held.reset();
            } catch (const engine::EngineError &error) {
                held.reset();
                // Anything but the lock is for the version check to report.
                if (resultOfEngineCode(error.code()) == OpenResultLocked)
                    throw ETabError(TabErrorKind::Locked, TableNames::Kategorien, QString(), error.message());
            }
        }
        int major = CurrentMajorVersion;
        switch (CheckDatabaseVersion(TableNames::Kategorien, major)) {
        case VersionTableNotFound:
            return OpenResultNotFound;
        case VersionNewer:
            return OpenResultNewerVersion;
        case VersionReadOnly:
            // Nothing of a read-only database is written, its settings file
            // included: the main window leaves a failed database's file alone.
            openFailed = true;
            return OpenResultReadOnly;
        default:
            break;
        }
        openFailed = false;
        CheckTablesFolderAgrees(tablesFolder);
        if (held)
            WidenCatalogueFields(*held);
        if (held)
            StartReadingRecordingsEarly(*held);
        OpenDatabaseTables();
        LoadCatalogue(false);
    } catch (const ETabError &error) {
        fail(resultOfKind(error.Kind), error.TableName, error.message());
    } catch (const engine::EngineError &error) {
        fail(resultOfEngineCode(error.code()), error.table(), error.message());
    } catch (const std::bad_alloc &) {
        // Running out of memory has its own window, above this layer.
        throw;
    } catch (const std::exception &error) {
        // Whatever else ends the loading, the catalogue is not there: the
        // caller must not take the database for open.
        fail(OpenResultTableError, QString(), messageOf(error));
    }
    if (result != OpenResultOK)
        StopReadingRecordings();
    settingsNotOurs = result != OpenResultOK;
    return result;
}

void CloseDatabaseFiles()
{
    // A database that failed to open (another program holding it, for one)
    // keeps the settings file as it is: what this program read may be stale.
    const bool keepSettingsFile = settingsNotOurs;
    settingsNotOurs = false;
    if (DatabaseIni && !keepSettingsFile)
        DatabaseIni->WriteInteger(
            QStringLiteral("Status"), QStringLiteral("Kassette"), CurrentMedium ? CurrentMedium->LfdNr : -1);

    // Closing always runs to its end; a failure while freeing the catalogue
    // reaches the caller only once every table is closed.
    std::exception_ptr failure;
    try {
        FreeCatalogue();
    } catch (...) {
        failure = std::current_exception();
    }
    CloseAllTables();
    try {
        engine::Session &session = engine::Session::instance();
        session.removeAllPasswords();
        session.clearPrivateDir();
    } catch (...) { }
    if (keepSettingsFile) {
        DiscardDatabaseIni();
    } else {
        try {
            CloseDatabaseIni();
        } catch (const EIniFileError &) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void PackTablesIfNeeded(bool force)
{
    // A catalogue that lost its write permission while open keeps its
    // counts: the idle pack would only be refused, and it packs once the
    // files may be written again.
    if (!DatabaseFilesWritable())
        return;
    const auto due = [force](int count, int threshold) { return count > threshold || (force && count > 0); };

    if (due(DeletedRecordingCount(), RecordingsPackThreshold)) {
        if (TMyTable *table = RegisteredTable(TableNames::Aufnahmen)) {
            PackTable(table, QString());
            ResetDeletedRecordingCount();
        }
    }
    if (due(DeletedMediaCount(), MediaPackThreshold)) {
        if (TMyTable *table = RegisteredTable(TableNames::Medien)) {
            PackTable(table, QString());
            ResetDeletedMediaCount();
        }
    }
}

quint8 CheckDatabaseVersion(const QString &tableName, int &expectedMajor)
{
    const QString folder = TablesFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !engine::Database::tableMayExist(folder, tableName))
        return VersionTableNotFound;

    try {
        // Made with mkdtemp, private to this user; nothing shared in /tmp.
        engine::Session::instance().privateDir();

        TMyTable table;
        table.setDatabaseName(folder);
        table.setTableName(tableName + QStringLiteral(".DB"));
        table.setExclusive(false);
        table.open();
        if (!table.canModify())
            return VersionReadOnly;

        table.first();
        const int major
            = static_cast<int>(table.asInteger(table.FieldIndex(QStringLiteral("StwGrp1"), true)));
        const int minor
            = static_cast<int>(table.asInteger(table.FieldIndex(QStringLiteral("StwGrp2"), true)));
        // The stored major version shows as it is: a later program's
        // database must not pass for a 2.x one in the dialog.
        DatabaseVersionText = QStringLiteral("%1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
        const quint8 answer = expectedMajor < major ? VersionNewer : VersionOK;
        expectedMajor = major;
        table.close();
        return answer;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const ETabError &error) {
        // A database another program holds is locked, whichever table
        // meets the lock first; only other failures are version errors.
        if (error.Kind == TabErrorKind::Locked)
            throw;
        throw ETabError(TabErrorKind::Version, QString(), QString(), error.message());
    } catch (const engine::EngineError &error) {
        const quint8 kind = TabErrorKindOfEngineCode(error.code());
        throw ETabError(kind == TabErrorKind::Locked ? kind : TabErrorKind::Version, QString(), QString(),
            error.message());
    } catch (const std::exception &error) {
        throw ETabError(TabErrorKind::Version, QString(), QString(), messageOf(error));
    }
}

const QStringList &KeptDatabaseTables()
{
    static const QStringList tables {
        TableNames::Aufnahmen,
        TableNames::AufnDateien,
        TableNames::Bilder,
        TableNames::ExtMedien,
        TableNames::IntMedien,
        TableNames::Kassetten,
        TableNames::Medien,
        TableNames::Musik,
        TableNames::MVInfoDesign,
        TableNames::Projekte,
        TableNames::Szenen,
        TableNames::VerlInfos,
        TableNames::VerlPersonen,
    };
    return tables;
}

const QStringList &CheckedDatabaseTables()
{
    static const QStringList tables {
        TableNames::Artikel,
        TableNames::AufnGeraete,
        TableNames::AufnOpts,
        TableNames::BildInfos,
        TableNames::GenArten,
        TableNames::Kategorien,
        TableNames::Klassen,
        TableNames::MedAnwInfos,
        TableNames::MedHersteller,
        TableNames::MedLaengen,
        TableNames::MedTypen,
        TableNames::MedSysteme,
        TableNames::Pers_Fkts,
        TableNames::Pers_Infos,
        TableNames::Piktogramme,
        TableNames::QualitaetBild,
        TableNames::QualitaetTon,
        TableNames::Sprachen,
        TableNames::Standorte,
        TableNames::Stw_Infos,
        TableNames::TonInfos,
        TableNames::Videonormen,
    };
    return tables;
}

void OpenDatabaseTables()
{
    if (openFailed)
        return;
    ProgressLine->Start(OpenProgressSteps);
    for (const QString &name : KeptDatabaseTables())
        OpenTable(name);
    for (const QString &name : CheckedDatabaseTables())
        OpenDBTable(name, QString(), false, true, false);
    OpenLayoutTables(QString(CatalogueTablePrefix));
}

void LoadCatalogue(bool reload)
{
    const QString prefix(CatalogueTablePrefix);

    CurrentMedium = nullptr;
    reportStep("CurrentMedium");
    ReadFieldIndexes();
    reportStep("ReadFieldIndexes");
    CreateLookupCaches();
    reportStep("CreateLookupCaches");
    PadArticles();
    // The recordings are read on a thread of their own from here on, while
    // the rest of the catalogue loads; LoadRecordings takes them over.
    StartReadingRecordings();
    reportStep("PadArticles");
    LoadAufnOpts();
    reportStep("LoadAufnOpts");
    OpenStwCategories(reload, prefix);
    reportStep("OpenStwCategories");
    OpenPersCategories(reload, prefix);
    reportStep("OpenPersCategories");
    OpenCategories(PersFktsLookup);
    reportStep("OpenCategories");
    OpenStandorte();
    reportStep("OpenStandorte");
    OpenProjekte();
    reportStep("OpenProjekte");
    CreatePseudoMedium();
    LoadMedia();
    reportStep("LoadMedia");
    LoadLendingData();
    reportStep("LoadLendingData");
    LoadLayoutLists(reload);
    reportStep("LoadLayoutLists");
    if (DMPiktogramme) {
        DMPiktogramme->LoadPictograms(TablesFolder(), prefix);
        reportStep("LoadPictograms");
    }
    ProgressLine->Finish();
    reportStep("ProgressFinish");
    CreateRecordingLists();
    reportStep("CreateRecordingLists");
    LoadRecordings();
    reportStep("LoadRecordings");
}

void FreeCatalogue()
{
    FreeRecordingLists();
    FreeAufnOpts();
    FreeMedia();
    ClearLendingLists();
    CloseCategories();
    FreeStandorte();
    FreeProjekte();
    FreeLookupCaches();
    ClearStwCategories();
    ClearPersCategories();
    FreeLayoutLists();
}

void ReadFieldIndexes()
{
    for (const QString &name : FieldCheckedTables()) {
        const TMyTable *table = ModelTable(name);
        for (const engine::FieldDef &field : CatalogueTable(name).fields)
            table->FieldIndex(field.name, true);
    }
}

bool DatabaseFilesWritable()
{
    if (!engine::isWritablePath(CurrentDBFolder))
        return false;
    // What is not there has nothing to keep.
    const QStringList present { CurrentDBTablesFolder, engine::Database::catalogueFile(CurrentDBTablesFolder),
        DatabaseIniFileName(CurrentDBName), CurrentDBPicturesFolder };
    for (const QString &path : present) {
        if (QFileInfo::exists(path) && !engine::isWritablePath(path))
            return false;
    }
    return true;
}

bool FolderTakesFiles(const QString &folder)
{
    QFileInfo info(QDir::cleanPath(folder));
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    return info.isDir() && engine::isWritablePath(info.absoluteFilePath());
}

bool CopyDatabaseFiles(const QString &targetFolder)
{
    return transferDatabaseFiles(Transfer::Copy, targetFolder);
}

bool MoveDatabaseFiles(const QString &targetFolder)
{
    return transferDatabaseFiles(Transfer::Move, targetFolder);
}

bool DeleteDatabaseFiles()
{
    QStringList masks { QStringLiteral("*.net") };
    masks << TableFileMasks() << LockFileMask();
    const QString folder = currentFolder(CurrentDBTablesFolder);
    if (folder.isEmpty())
        return false;
    ProgressLine->Start(countMatches(folder, masks));
    bool complete = true;
    for (const QString &mask : masks)
        complete = DeleteFiles(folder, mask) && complete;
    ProgressLine->Finish();
    return complete;
}

bool CopyPictureFiles(const QString &targetFolder)
{
    return transferPictures(Transfer::Copy, targetFolder);
}

bool MovePictureFiles(const QString &targetFolder)
{
    return transferPictures(Transfer::Move, targetFolder);
}
