// The restore of TDlgBackup: the manifest check, then every chosen part
// extracted and verified in a staging folder beside the database, and only
// then moved into place.
#include "TDlgBackup.h"

#include "ArchiveErrors.h"
#include "BackupSeams.h"
#include "DatabaseSettings.h"
#include "ImageButtonKinds.h"
#include "PendingMessages.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "TExtDialog.h"
#include "TFrmDBKopieren.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

bool TDlgBackup::readBackupManifest(TRestoreStage &stage, TBackupManifest &m)
{
    m = stage.ReadManifest();
    // The message stands above the dialog, which stays as it is: hiding a
    // dialog that runs modally ends it, and the user is to choose another
    // file in it.
    auto refuse = [this](TExtDialog *message, const QVariantList &values) {
        message->ExecuteFmt(values);
        Refused = true;
        return false;
    };
    if (m.Program != BackupProgramKind)
        return refuse(MsgProgIdentError, {});
    const QString minor = QStringLiteral("%1").arg(m.Minor, 2, 10, QLatin1Char('0'));
    if (m.Major < BackupMajor)
        return refuse(MsgAlteTVX, { m.Major, BackupMajor });
    if (m.Major > BackupMajor)
        return refuse(MsgMajorError, { m.Major, minor });
    if (m.Minor > BackupMinor) {
        if (DlgMinorError->ExecuteFmt({ m.Major, minor }) != mrYes) {
            Refused = true;
            return false;
        }
    }
    // Ours: values that do not fit the archive, or point somewhere else.
    const QString problem = ManifestProblem(m, FArchiveHeaders ? *FArchiveHeaders : TFileHeaders());
    if (!problem.isEmpty())
        return refuse(MsgManifestFehler, { problem });
    if (CurrentDBFolder.isEmpty()) {
        // Only a folder of this computer can take the database.
        if (!m.BasisPfad.startsWith(QLatin1Char('/')))
            return refuse(MsgManifestFehler,
                { QStringLiteral("Das Datenbank-Verzeichnis \"%1\" der Sicherung gibt es auf diesem Computer "
                                 "nicht.")
                        .arg(m.BasisPfad) });
        SetCurrentDatabase(FolderWithSlash(m.BasisPfad), CurrentDBName.isEmpty() ? m.DBName : CurrentDBName);
    }
    if (m.DBName != CurrentDBName && DlgAndererDBName->ExecuteFmt({ m.DBName, CurrentDBName }) != mrYes) {
        Refused = true;
        return false;
    }
    return true;
}

void TDlgBackup::restoreArchive(const QString &archivePath)
{
    // Whatever fails, the user reads why in German, and whether the data
    // stayed as it was: nothing live changes before everything is verified.
    bool installing = false;
    // A known backup whose file has gone since the list was read.
    if (const QString problem = ArchiveFileProblem(archivePath); !problem.isEmpty()) {
        Refused = true;
        MsgRestoreFehler->ExecuteFmt(
            { problem, QStringLiteral("Die vorhandenen Daten wurden nicht verändert.") });
        return;
    }
    try {
        runRestore(archivePath, installing);
    } catch (...) {
        Refused = true;
        const QString why = RestoreFailureText(std::current_exception(), CurrentDBFolder);
        MsgRestoreFehler->ExecuteFmt({ why,
            installing ? QStringLiteral("Die Daten wurden möglicherweise nur zum Teil wiederhergestellt.")
                       : QStringLiteral("Die vorhandenen Daten wurden nicht verändert.") });
    }
}

void TDlgBackup::runRestore(const QString &archivePath, bool &installing)
{
    // Nothing of an earlier attempt in this dialog carries over: a cancel
    // of it would stop this one at its first progress step.
    Refused = false;
    FrmDBKopieren->AbortRequested = false;
    const bool all = RB_Komplett->isChecked();
    const bool database = all || CBDatenbank->isChecked();
    const bool pictures = all || CBBilder->isChecked();
    const bool programOptions = all || CBOptsGlobal->isChecked();
    const bool databaseOptions = all || CBOptsDatabase->isChecked();
    QStringList parts;
    if (database)
        parts << QStringLiteral("Datenbank");
    if (pictures)
        parts << QStringLiteral("Bilder");
    if (programOptions)
        parts << QStringLiteral("Programm-Optionen");
    if (databaseOptions)
        parts << QStringLiteral("Datenbank-Optionen");
    QString list = parts.join(QStringLiteral(", "));
    const qsizetype comma = list.lastIndexOf(QLatin1Char(','));
    if (comma >= 0)
        list.replace(comma, 1, QStringLiteral(" und"));
    const QString stand
        = QLocale(QLocale::German, QLocale::Germany)
              .toString(QFileInfo(archivePath).lastModified(), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    // Nothing is staged beside a catalogue that must not be written.
    const bool inCatalogue = database || pictures || databaseOptions;
    auto refuseReadOnly = [&](const QString &folder, const QString &name) {
        const QString problem = inCatalogue
            ? RestoreTargetProblem(folder, name, database, pictures, databaseOptions)
            : QString();
        if (problem.isEmpty())
            return false;
        Refused = true;
        MsgRestoreFehler->ExecuteFmt(
            { problem, QStringLiteral("Die vorhandenen Daten wurden nicht verändert.") });
        return true;
    };
    if (!CurrentDBFolder.isEmpty() && refuseReadOnly(CurrentDBFolder, CurrentDBName))
        return;
    if (DlgRestore->ExecuteFmt({ list, stand }) != mrYes)
        return;

    TYsflCompress archive;
    archive.FileSuffix = BackupExtension;
    archive.OnStatus
        = [this](TYsflCompress &a, const TlzhFileStats &stats) { showArchiveProgress(a, stats); };
    archive.OnNewDisk = [this](TYsflCompress &a, int disk, QString &folder, bool again) {
        askForDisk(a, disk, folder, again);
    };
    archive.Overwrite = owAlways;
    archive.SetCompressedFile(archivePath);
    archive.FolderLevels = 0;
    archive.ExtractDirectory = TempFolder;
    FArchiveHeaders = &archive.Headers();
    struct Forget
    {
        const TFileHeaders *&headers;
        ~Forget() { headers = nullptr; }
    } forget { FArchiveHeaders };

    // The manifest is read in a staging folder of its own when no database
    // folder is known yet; the parts are staged beside the database, except
    // the program's settings alone, which leave the database untouched.
    const bool stagedInTemp = CurrentDBFolder.isEmpty() || !inCatalogue;
    auto stage = std::make_unique<TRestoreStage>(archive, stagedInTemp ? TempFolder : CurrentDBFolder);
    if (!stage->HasManifest()) {
        MsgInfoFehlt->ExecuteFmt({ archivePath, BackupExtension });
        return;
    }
    TBackupManifest manifest;
    if (!readBackupManifest(*stage, manifest))
        return;
    if (archive.Abort) {
        Refused = true;
        return;
    }
    const QString folder = CurrentDBFolder;
    const QString name = CurrentDBName;
    if (stagedInTemp && inCatalogue) {
        if (refuseReadOnly(folder, name))
            return;
        stage = std::make_unique<TRestoreStage>(archive, folder);
    }

    FrmDBKopieren->Restore = true;
    FrmDBKopieren->ShowRestore(archivePath);
    FrmDBKopieren->StartAnimation();
    struct HideProgress
    {
        TFrmDBKopieren *window;
        void now()
        {
            if (window)
                window->HideWindow();
            window = nullptr;
        }
        ~HideProgress() { now(); }
    } hideProgress { FrmDBKopieren };

    // Everything is extracted and verified before anything live changes.
    // The database comes first: its catalogue is checked while the other
    // parts are extracted.
    bool staged = true;
    if (staged && database)
        staged = stage->StageDatabase(manifest.DBStart, manifest.DBEnde);
    const bool withPictures
        = pictures && manifest.BilderStart > 0 && manifest.BilderEnde >= manifest.BilderStart;
    if (staged && withPictures)
        staged = stage->StagePictures(manifest.BilderStart, manifest.BilderEnde);
    if (staged && programOptions)
        staged = stage->StageProgramOptions();
    if (staged && databaseOptions)
        staged = stage->StageDatabaseOptions();
    const auto stopped = [&] {
        Refused = true;
        hideProgress.now();
        stage.reset(); // the staging folder goes before the user reads that nothing changed
        MsgRestoreAbbruch->Execute();
    };
    if (!staged || archive.Abort) {
        stopped();
        return;
    }
    stage->VerifyDatabase();
    // The check of the catalogue takes no input while it runs: a stop the
    // user asked for meanwhile still finds nothing changed. From here on
    // the parts are moved in, and "Abbrechen" can stop nothing.
    ProcessPendingMessages();
    if (FrmDBKopieren->StopWanted()) {
        stopped();
        return;
    }
    FrmDBKopieren->BtnAbbruch->setEnabled(false);

    // The database closes first (saving its settings as they were), so that
    // the restored settings files are the ones read when it opens again.
    const QString settingsFile = folder + name + QStringLiteral(".tx2db");
    const QString tablesFolder = folder + QStringLiteral("DB");
    const QString picturesFolder = folder + QStringLiteral("Bilder/");
    installing = true;
    if (database)
        CloseDatabaseForRestore();
    try {
        if (programOptions)
            stage->InstallProgramOptions();
        if (databaseOptions) {
            stage->InstallDatabaseOptions(settingsFile);
            if (!database && DatabaseIni) {
                DiscardDatabaseIni();
                OpenDatabaseIni(folder, name);
            }
        }
        if (database)
            stage->InstallDatabase(tablesFolder);
        if (withPictures)
            stage->InstallPictures(picturesFolder);
    } catch (...) {
        if (database)
            OpenDatabaseAfterRestore(folder, name);
        throw;
    }
    if (database)
        OpenDatabaseAfterRestore(folder, name);
    RestorePending = false;
    hideProgress.now();
    MsgErfolg->ExecuteFmt({ QStringLiteral("Wiederherstellung") });
    accept();
}
