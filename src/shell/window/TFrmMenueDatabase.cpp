// The main window's database commands: new, search, open, switch, rename,
// copy, move, pack and delete, and opening a database with its dialogs.
#include "TFrmMenue.h"

#include "AutoBackupSettings.h"
#include "CreateDatabase.h"
#include "DatabaseFolderDialogs.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "ExtInputQuery.h"
#include "FileErrors.h"
#include "FileRoutines.h"
#include "MediaModel.h"
#include "MessageParts.h"
#include "PendingMessages.h"
#include "ProgramSettings.h"
#include "ProgressIndicator.h"
#include "ShellCommands.h"
#include "StringHelpers.h"
#include "TDlgPassword.h"
#include "TExtDialog.h"
#include "TFrmStatus.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStandardPaths>

#include <algorithm>

#include <cerrno>
#include <sys/stat.h>

namespace {

TDatabaseFolderDialog folderDialog;
TDatabaseSearchDialog searchDialog;
TDatabaseFileQuestion fileQuestion;
bool commandsInstalled = false;

// Shows the status popup while it lives; hidden on every way out.
class StatusShown
{
public:
    explicit StatusShown(const QString &text) { Show(text); }
    ~StatusShown() { Hide(); }
    StatusShown(const StatusShown &) = delete;
    StatusShown &operator=(const StatusShown &) = delete;

    void Show(const QString &text)
    {
        if (TFrmStatus *popup = FrmStatus())
            popup->ShowStatus(text);
    }
    void Hide()
    {
        if (TFrmStatus *popup = FrmStatus())
            popup->HideStatus();
    }
};

// What creating a database shows: the status popup and the main window's
// message boxes.
class CreationWindows final : public TCreateDatabaseWindows
{
public:
    void ShowStatus(const QString &text) override
    {
        if (TFrmStatus *popup = FrmStatus())
            popup->ShowStatus(text);
    }
    void HideStatus() override
    {
        if (TFrmStatus *popup = FrmStatus())
            popup->HideStatus();
    }
    void ProcessMessages() override { ProcessPendingMessages(QEventLoop::ExcludeUserInputEvents); }
    int ShowMessage(const TWindowMessage &message) override
    {
        static const TMsgDlgType types[] = { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
        TExtDialog dialog(FrmMenue());
        dialog.setObjectName(message.Name);
        dialog.Title = message.Title;
        dialog.DialogType = types[int(message.Type)];
        dialog.Info = message.Info;
        dialog.SetBtnSystem({ mbOK });
        QVariantList values;
        for (const QString &value : message.Args)
            values.append(value);
        return values.isEmpty() ? dialog.Execute() : dialog.ExecuteFmt(values);
    }
};

CreationWindows creationWindows;

// True when the folder holds a database: a settings file or a catalogue.
bool FolderHoldsDatabase(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive;
    for (const QString &name : dir.entryList(files)) {
        if (name.endsWith(QLatin1String(".tx2db"), Qt::CaseInsensitive))
            return true;
    }
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (sub.compare(QLatin1String("DB"), Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &name : QDir(dir.filePath(sub)).entryList(files)) {
            if (name.compare(QLatin1String("Katalog.DB"), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// Every file and folder below the folder, by path.
QSet<QString> EntriesBelow(const QString &folder)
{
    QSet<QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.insert(it.next());
    return entries;
}

// Removes what came below the folder since `before` was taken: files
// first, then the folders made for them, deepest first, when empty.
void RemoveEntriesAddedBelow(const QString &folder, const QSet<QString> &before)
{
    QStringList added;
    for (const QString &path : EntriesBelow(folder)) {
        if (!before.contains(path))
            added.append(path);
    }
    std::sort(
        added.begin(), added.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &path : std::as_const(added)) {
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir().rmdir(path);
        else
            QFile::remove(path);
    }
}

void RemoveFolderWhenEmpty(const QString &folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.isEmpty())
        QDir().rmdir(path);
}

// The folder, or the nearest one above it that exists.
QString ExistingFolderAbove(const QString &folder)
{
    QFileInfo info(QDir::cleanPath(folder));
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

// Removes the folder and those above it up to the one that existed before
// a command made them, each only when empty.
void RemoveFoldersMadeUpTo(const QString &folder, const QString &existed)
{
    QString path = QDir::cleanPath(folder);
    const QString kept = QDir::cleanPath(existed);
    while (path.size() > kept.size() && path.startsWith(kept) && QDir().rmdir(path))
        path = QFileInfo(path).absolutePath();
}

// The entries that came below the folder since `before` was taken, parents
// before what they hold.
QStringList EntriesAddedBelow(const QString &folder, const QSet<QString> &before)
{
    QStringList added;
    for (const QString &path : EntriesBelow(folder)) {
        if (!before.contains(path))
            added.append(path);
    }
    std::sort(added.begin(), added.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return added;
}

// Where an entry a move put below the target came from: its settings file,
// its tables folder or its pictures folder; empty for anything else.
struct MovedDatabase
{
    QString Target;
    QString TargetSettingsFile;
    QString Tables;
    QString Pictures;
    QString SettingsFile;

    QString SourceOf(const QString &targetPath) const
    {
        const QString path = QDir::cleanPath(targetPath);
        if (path == QDir::cleanPath(TargetSettingsFile))
            return SettingsFile;
        const QString relative = QDir(Target).relativeFilePath(path);
        for (const auto &[below, source] :
            { std::pair(QStringLiteral("DB"), Tables), std::pair(QStringLiteral("Bilder"), Pictures) }) {
            if (relative == below)
                return QDir::cleanPath(source);
            if (relative.startsWith(below + QLatin1Char('/')))
                return QDir::cleanPath(source) + relative.mid(below.size());
        }
        return QString();
    }
};

// After a complete copy onto another file system: the originals of what
// the copy made go, and the lock, which a copy leaves behind.
void RemoveMovedOriginals(const MovedDatabase &moved, const QStringList &added)
{
    QFile::remove(QDir(moved.Tables).filePath(QString::fromLatin1(engine::Database::lockFileName)));
    for (auto it = added.crbegin(); it != added.crend(); ++it) {
        const QString source = moved.SourceOf(*it);
        if (source.isEmpty() || source == QDir::cleanPath(moved.Tables)
            || source == QDir::cleanPath(moved.Pictures))
            continue;
        if (QFileInfo(*it).isDir())
            QDir().rmdir(source);
        else
            QFile::remove(source);
    }
}

// After a rename on one file system that did not finish: everything goes
// back where it was, and the folders made for it at the target go. A file
// that cannot go back stays at the target rather than nowhere.
void RenameBack(const MovedDatabase &moved, const QStringList &added)
{
    for (const QString &path : added) {
        const QString source = moved.SourceOf(path);
        if (source.isEmpty())
            continue;
        if (QFileInfo(path).isDir()) {
            QDir().mkpath(source);
        } else {
            QDir().mkpath(QFileInfo(source).absolutePath());
            QFile::rename(path, source);
        }
    }
    for (auto it = added.crbegin(); it != added.crend(); ++it) {
        if (QFileInfo(*it).isDir() && !QFileInfo(*it).isSymLink())
            QDir().rmdir(*it);
    }
}

// A picture of the source whose path the target's pictures folder holds
// already: a copy would replace it, a move never does.
bool PictureInTheWay(const QString &pictures, const QString &targetPictures)
{
    QDirIterator it(pictures, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo::exists(targetPictures + QDir(pictures).relativeFilePath(path)))
            return true;
    }
    return false;
}

bool OnOneFileSystem(const QString &a, const QString &b)
{
    struct stat first = {};
    struct stat second = {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev;
}

std::optional<QString> AskWithFileDialog(QWidget *owner, const QString &startFolder)
{
    QFileDialog dialog(owner, QStringLiteral("Datenbank öffnen ..."), startFolder,
        QStringLiteral("Tramvex-Datenbank (*.tx2db)"));
    dialog.setObjectName(QStringLiteral("ODDatenbank"));
    dialog.setDefaultSuffix(QStringLiteral("tx2db"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setSizeGripEnabled(true);
    dialog.setProperty("HelpContext", 412);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// Whether a database is open now (not merely chosen).
bool DatabaseIsOpen()
{
    return DatabaseIni && !DatabaseOpenFailed();
}

void installCommand(const char *name, bool available, void (TFrmMenue::*command)())
{
    const QString action = QString::fromLatin1(name);
    if (available)
        SetCommand(action, [command] {
            if (TFrmMenue *form = FrmMenue())
                (form->*command)();
        });
    else
        SetCommand(action, {});
    if (TFrmMenue *form = FrmMenue()) {
        static const QSet<QString> always
            = { QStringLiteral("AcDBNeue"), QStringLiteral("AcDBSuchen"), QStringLiteral("AcDBOeffnen") };
        // Before the start-up the actions stand as the form was designed;
        // afterwards the database ones follow the open database.
        const bool designed = form->StartState() == TFrmMenue::TStartState::Creating;
        if (QAction *item = form->Action(action))
            item->setEnabled(available && (designed || always.contains(action) || DatabaseIsOpen()));
    }
}

void refreshCommands()
{
    if (!commandsInstalled)
        return;
    const bool folders = static_cast<bool>(folderDialog);
    installCommand("AcDBNeue", folders, &TFrmMenue::AcDBNeueExecute);
    installCommand("AcDBSuchen", static_cast<bool>(searchDialog), &TFrmMenue::AcDBSuchenExecute);
    installCommand("AcDBOeffnen", true, &TFrmMenue::AcDBOeffnenExecute);
    installCommand("AcDBUmbenennen", true, &TFrmMenue::AcDBUmbenennenExecute);
    installCommand("AcDBKopieren", folders, &TFrmMenue::AcDBKopierenExecute);
    installCommand("AcDBVerschieben", folders, &TFrmMenue::AcDBVerschiebenExecute);
    installCommand("AcDBKomprimieren", true, &TFrmMenue::AcDBKomprimierenExecute);
    installCommand("AcDBLoeschen", true, &TFrmMenue::AcDBLoeschenExecute);
}

} // namespace

void SetDatabaseFolderDialog(TDatabaseFolderDialog dialog)
{
    folderDialog = std::move(dialog);
    refreshCommands();
}

bool DatabaseFolderDialogInstalled()
{
    return static_cast<bool>(folderDialog);
}

bool RunDatabaseFolderDialog(
    QWidget *owner, TDatabaseFolderMode mode, QString &folder, QString &name, bool &create)
{
    return folderDialog ? folderDialog(owner, mode, folder, name, create) : false;
}

void SetDatabaseSearchDialog(TDatabaseSearchDialog dialog)
{
    searchDialog = std::move(dialog);
    refreshCommands();
}

bool DatabaseSearchDialogInstalled()
{
    return static_cast<bool>(searchDialog);
}

bool RunDatabaseSearchDialog(QWidget *owner, QString &name, QString &folder)
{
    return searchDialog ? searchDialog(owner, name, folder) : false;
}

void SetDatabaseFileQuestion(TDatabaseFileQuestion question)
{
    fileQuestion = std::move(question);
}

std::optional<QString> AskDatabaseFile(QWidget *owner, const QString &startFolder)
{
    return fileQuestion ? fileQuestion(owner, startFolder) : AskWithFileDialog(owner, startFolder);
}

void InstallDatabaseCommands()
{
    commandsInstalled = true;
    SetCreateDatabaseWindows(&creationWindows);
    SetOpenDatabaseHandler([](const QString &folder, const QString &name) {
        if (TFrmMenue *form = FrmMenue())
            form->OpenDatabase(folder, name);
    });
    refreshCommands();
}

void ClearDatabaseFolderDialogs()
{
    commandsInstalled = false;
    folderDialog = nullptr;
    searchDialog = nullptr;
    fileQuestion = nullptr;
    SetCreateDatabaseWindows(nullptr);
}

void TFrmMenue::createDatabaseDialogs()
{
    MsgNameError = MakeMessage(this, "MsgNameError", QStringLiteral("Fehler!"), mtWarning,
        { QStringLiteral("Der Datenbank-Name darf nicht leer sein und muss"),
            QStringLiteral("mindestens 5 Zeichen haben.") });
    MsgNameInvalid = MakeMessage(this, "MsgNameInvalid", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Im Datenbank-Namen ist das Zeichen \"%s\" nicht erlaubt!") });
    MsgDBNameExists = MakeMessage(this, "MsgDBNameExists", QStringLiteral("Warnung!"), mtWarning,
        { QStringLiteral("Eine Datenbank mit dem Namen \"%s\""),
            QStringLiteral("ist dem Programm bereits bekannt."), QString(),
            QStringLiteral("Die Datenbank-Namen müssen eindeutig sein!"), QString(),
            QStringLiteral("Geben Sie bitte einen anderen Datenbank-Namen an.") });
    DlgChangeMedOpts = MakeMessage(this, "DlgChangeMedOpts", QStringLiteral("Hinweis ..."), mtInformation,
        { QStringLiteral("Beim Laden der Medien wurde entdeckt, dass bei den"),
            QStringLiteral("aktuellen Einstellungen ggf. nicht alle Medien-Nummer"),
            QStringLiteral("korrekt dargestellt werden können."), QString(),
            QStringLiteral("Sollen die Einstellungen entsprechend angepasst werden?"), QString(),
            QStringLiteral("(Unter \"Extras/Optionen\" auf der Registerkarte \"Medien-Nummer\" können"),
            QStringLiteral("die Einstellungen jeder Zeit überprüft oder geändert werden.) ") },
        { mbYes, mbNo });
    DlgDBLoeschen = MakeMessage(this, "DlgDBLoeschen", QStringLiteral("Datenbank löschen?"), mtConfirmation,
        { QStringLiteral("Wollen Sie die aktuelle Datenbank (\"%s\")"),
            QStringLiteral("im Verzeichnis \"%s\" wirklich komplett löschen?"), QString(),
            QStringLiteral("Dieser Vorgang lässt sich nicht mehr rückgängig machen,"),
            QStringLiteral("alle Ihre Daten sind unwiederbringlich verloren!") },
        { mbYes, mbNo });
    DlgDBLoeschen->SetBtnDefault(2);
    DlgDBLoeschen->HelpContext = 423;
    // Copying or moving onto a folder that holds a database would replace
    // its files (a rename on Linux replaces its target without asking).
    MsgDBTargetExists = MakeMessage(this, "MsgDBTargetExists", QStringLiteral("Warnung!"), mtWarning,
        { QStringLiteral("In dem Verzeichnis"), QStringLiteral("\"%s\""),
            QStringLiteral("befindet sich bereits eine Datenbank!"), QString(),
            QStringLiteral("Die Datenbank \"%s\" wurde daher nicht %s."), QString(),
            QStringLiteral("Bitte wählen Sie ein anderes Verzeichnis aus.") });
    // Ours: a database whose files lost their write permission is not
    // changed at all, for root too, as its tables are not.
    MsgDBReadOnly = MakeMessage(this, "MsgDBReadOnly", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Die Datenbank \"%s\""), QStringLiteral("im Verzeichnis \"%s\""),
            QStringLiteral("ist schreibgeschützt und kann daher nicht %s werden."), QString(),
            QStringLiteral("An der Datenbank wurde nichts verändert.") });
    // Ours: renaming never replaces a settings file that lies in the folder.
    MsgDBFileExists = MakeMessage(this, "MsgDBFileExists", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Im Verzeichnis \"%s\""), QStringLiteral("gibt es bereits die Datei \"%s\"."),
            QString(), QStringLiteral("Die Datenbank \"%s\" wurde daher nicht umbenannt.") });
    // Ours: a copy that the target could not take (a full disk) is
    // removed again, and the database it was taken from stays open.
    MsgDBCopyFailed = MakeMessage(this, "MsgDBCopyFailed", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Die Datenbank \"%s\" konnte nicht in das Verzeichnis"), QStringLiteral("\"%s\""),
            QStringLiteral("kopiert werden: %s."), QString(),
            QStringLiteral("Die unvollständige Kopie wurde wieder entfernt.") });
    // Ours: a move that cannot finish (a full disk) leaves the database
    // whole where it was, and open.
    MsgDBMoveFailed = MakeMessage(this, "MsgDBMoveFailed", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Die Datenbank \"%s\" konnte nicht in das Verzeichnis"), QStringLiteral("\"%s\""),
            QStringLiteral("verschoben werden: %s."), QString(),
            QStringLiteral("Die Datenbank ist vollständig an ihrem bisherigen Ort geblieben;"),
            QStringLiteral("was im Ziel-Verzeichnis angelegt wurde, wurde wieder entfernt.") });
    // Ours: a new database that cannot be made leaves nothing of it behind.
    MsgDBCreateFailed = MakeMessage(this, "MsgDBCreateFailed", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Die Datenbank \"%s\" konnte im Verzeichnis"), QStringLiteral("\"%s\""),
            QStringLiteral("nicht angelegt werden."), QString(), QStringLiteral("Grund: %s"), QString(),
            QStringLiteral("Von der neuen Datenbank ist dort nichts zurückgeblieben.") });
    MsgDBTargetReadOnly = MakeMessage(this, "MsgDBTargetReadOnly", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("In das Verzeichnis"), QStringLiteral("\"%s\""),
            QStringLiteral("kann nicht geschrieben werden (keine Schreibrechte)."), QString(),
            QStringLiteral("Die Datenbank \"%s\" wurde daher nicht %s."), QString(),
            QStringLiteral("Bitte wählen Sie ein anderes Verzeichnis aus.") });
}

void TFrmMenue::OpenDatabase(const QString &folder, const QString &name)
{
    const QScopedValueRollback<bool> opening(FOpening, true);
    // Opening over an open database would leave its tables registered.
    if (DatabaseIni)
        CloseDatabase(false);
    SetCurrentDatabase(WithTrailingSlash(folder), name);
    StatusShown status(QStringLiteral("Datenbank \"") + name + QStringLiteral("\" wird geöffnet ..."));
    OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
    OpenResult = OpenDatabaseFiles(CurrentDBTablesFolder);
    status.Hide();
    if (OpenResult == OpenResultOK) {
        if (!AskDatabasePassword(this)) {
            CloseDatabase(false);
        } else {
            if (FRememberOpened)
                RememberDatabase(CurrentDBName, CurrentDBFolder);
            UpdateStatus(true);
            CheckMediumNumberFormat();
            EnableDatabaseActions();
            ShowCurrentView();
            FillSwitchDatabaseMenu();
            CheckAutomaticBackup(this, { BackupMomentOpening, BackupMomentNewRecordings });
        }
    }
    ReportOpenResult();
}

bool TFrmMenue::CheckDatabaseName(const QString &name)
{
    if (name.size() <= 4) {
        MsgNameError->Execute();
        return false;
    }
    QChar invalid;
    if (FindInvalidFileNameChar(name, invalid)) {
        MsgNameInvalid->ExecuteFmt({ QString(invalid) });
        return false;
    }
    if (IsKnownDatabase(name)) {
        MsgDBNameExists->ExecuteFmt({ name });
        return false;
    }
    return true;
}

void TFrmMenue::CheckMediumNumberFormat()
{
    const int needed = MediumDigitsRequired();
    const bool digitsShort = DatabaseSettings.Digits < needed;
    const bool prefixes = MediumPrefixesExist();
    if (!(prefixes && !DatabaseSettings.Prefix) && !digitsShort)
        return;
    if (DlgChangeMedOpts->Execute() != mrYes)
        return;
    if (digitsShort)
        DatabaseSettings.Digits = needed;
    if (prefixes) {
        DatabaseSettings.Prefix = true;
        DatabaseSettings.PrefixNotUnique = false;
    }
    const bool unique = DatabaseSettings.NumbersUniqueOverPrefixes;
    DatabaseSettings.UpdateDerived();
    SaveMediumNumberFormat();
    if (unique != DatabaseSettings.NumbersUniqueOverPrefixes)
        MediaInNumberOrder().Resort();
}

void TFrmMenue::AcDBNeueExecute()
{
    QString folder;
    QString name;
    bool create = true;
    TDatabaseFolderMode mode = dfmNewDatabase;
    if (CurrentDBFolder.isEmpty()) {
        mode = dfmFirstStart;
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        folder = WithTrailingSlash(documents) + QStringLiteral("Tramvex2-Daten/");
        name = QStringLiteral("Standard");
    }
    if (!RunDatabaseFolderDialog(this, mode, folder, name, create))
        return;
    folder = WithTrailingSlash(folder);
    // A folder that cannot take the database is said before anything is
    // made or closed (judged as the engine judges it: root too).
    if (create) {
        for (const QString &path :
            { folder, folder + QStringLiteral("DB"), folder + QStringLiteral("Bilder") }) {
            if (FolderTakesFiles(path))
                continue;
            const QString refused = ExistingFolderAbove(path);
            FileCause cause = QFileInfo(refused).isDir() ? WriteRefusal(refused) : FileCause::NotAFolder;
            if (cause == FileCause::None)
                cause = FileCause::NoRights;
            MsgDBCreateFailed->ExecuteFmt({ name, folder,
                QStringLiteral("In das Verzeichnis \"%1\" kann nicht geschrieben werden: %2.")
                    .arg(refused, FileCauseText(cause)) });
            return;
        }
    }
    const QString previousFolder = CurrentDBFolder;
    const QString previousName = CurrentDBName;
    const bool previousOpen = DatabaseIsOpen();
    CloseDatabase(false);
    if (create) {
        const QString existed = ExistingFolderAbove(folder);
        const QSet<QString> before = EntriesBelow(folder);
        if (const std::optional<QString> cause = createDatabaseFiles(folder, name)) {
            RemoveEntriesAddedBelow(folder, before);
            RemoveFoldersMadeUpTo(folder, existed);
            // Open again before the message, so that it stands over the database.
            if (previousOpen)
                OpenDatabase(previousFolder, previousName);
            MsgDBCreateFailed->ExecuteFmt({ name, folder, *cause });
            return;
        }
    }
    OpenDatabase(folder, name);
}

std::optional<QString> TFrmMenue::createDatabaseFiles(const QString &folder, const QString &name)
{
    for (const QString &path : { folder + QStringLiteral("DB"), folder + QStringLiteral("Bilder") }) {
        errno = 0;
        if (!QDir().mkpath(path))
            return QStringLiteral("Das Verzeichnis \"%1\" kann nicht angelegt werden: %2.")
                .arg(path, FileErrorCause(errno != 0 ? errno : EIO));
    }
    std::unique_ptr<TMyMemIniFile> open = std::move(DatabaseIni);
    try {
        CreateDatabaseTables(folder + QStringLiteral("DB"));
        // The new database starts with the medium-number options in use now.
        DatabaseIni = std::make_unique<TMyMemIniFile>(folder + name + QStringLiteral(".tx2db"));
        SaveMediumNumberFormat();
        DatabaseIni->UpdateFile();
    } catch (const EDatabaseError &error) {
        DatabaseIni = std::move(open);
        return error.message();
    } catch (const Exception &error) {
        DatabaseIni = std::move(open);
        return error.message();
    }
    DatabaseIni = std::move(open);
    return std::nullopt;
}

void TFrmMenue::AcDBSuchenExecute()
{
    QString name;
    QString folder;
    if (!RunDatabaseSearchDialog(this, name, folder))
        return;
    CloseDatabase(false);
    OpenDatabase(folder, name);
    // A database that did not open shows no view.
    if (DatabaseIsOpen()) {
        UpdateStatus(false);
        ShowCurrentView();
    }
}

void TFrmMenue::AcDBOeffnenExecute()
{
    const std::optional<QString> file = AskDatabaseFile(this, CurrentDBFolder);
    if (!file)
        return;
    const QFileInfo info(*file);
    CloseDatabase(false);
    OpenDatabase(info.absolutePath() + QLatin1Char('/'), ExtractFileBaseName(*file));
}

void TFrmMenue::AcDBUmbenennenExecute()
{
    QString newName;
    if (!ExtInputQuery(QStringLiteral("Neuen Datenbank-Namen festlegen ..."),
            QStringLiteral("Geben Sie für die aktuelle Datenbank einen neuen Namen ein:"), newName))
        return;
    if (newName == CurrentDBName || !CheckDatabaseName(newName))
        return;
    if (!databaseFilesMayChange(QStringLiteral("umbenannt")))
        return;
    const QString oldName = CurrentDBName;
    const QString oldFile = DatabaseIniFileName(oldName);
    const QString newFile = DatabaseIniFileName(newName);
    if (DatabaseIni)
        DatabaseIni->UpdateFile();
    // A settings file of that name that belongs to no known database stays
    // as it is, and so does ours; the user learns why nothing happened.
    if (QFileInfo::exists(newFile)) {
        MsgDBFileExists->ExecuteFmt({ CurrentDBFolder, QFileInfo(newFile).fileName(), oldName });
        return;
    }
    DatabaseIni.reset();
    // QFile::rename never replaces a file, should one come meanwhile.
    if (!QFile::rename(oldFile, newFile)) {
        DatabaseIni = std::make_unique<TMyMemIniFile>(oldFile);
        return;
    }
    ForgetDatabase(oldName);
    SetCurrentDatabase(CurrentDBFolder, newName);
    DatabaseIni = std::make_unique<TMyMemIniFile>(newFile);
    RememberDatabase(newName, CurrentDBFolder);
    // Name and folder, as every other way to a database shows it.
    UpdateStatus(false);
    FillSwitchDatabaseMenu();
}

bool TFrmMenue::copyOrMoveTargetFree(const QString &target, const QString &name, bool move)
{
    if (!FolderHoldsDatabase(target))
        return true;
    MsgDBTargetExists->ExecuteFmt(
        { target, name, move ? QStringLiteral("verschoben") : QStringLiteral("kopiert") });
    return false;
}

bool TFrmMenue::databaseFilesMayChange(const QString &done)
{
    if (DatabaseFilesWritable())
        return true;
    MsgDBReadOnly->ExecuteFmt({ CurrentDBName, CurrentDBFolder, done });
    return false;
}

bool TFrmMenue::makeTargetFolders(const QString &target, const QString &name, bool move)
{
    const QString tables = target + QStringLiteral("DB");
    const QString pictures = target + QStringLiteral("Bilder");
    bool made = FolderTakesFiles(tables) && FolderTakesFiles(pictures);
    if (made) {
        QDir().mkpath(tables);
        QDir().mkpath(pictures);
        made = FolderTakesFiles(tables) && FolderTakesFiles(pictures) && QFileInfo(tables).isDir()
            && QFileInfo(pictures).isDir();
    }
    if (made)
        return true;
    RemoveFolderWhenEmpty(tables);
    RemoveFolderWhenEmpty(pictures);
    MsgDBTargetReadOnly->ExecuteFmt(
        { target, name, move ? QStringLiteral("verschoben") : QStringLiteral("kopiert") });
    return false;
}

void TFrmMenue::AcDBKopierenExecute()
{
    QString folder;
    QString name;
    bool create = true;
    if (!RunDatabaseFolderDialog(this, dfmCopy, folder, name, create))
        return;
    const QString target = WithTrailingSlash(folder);
    // What the target held before the copy, so that a copy that does not
    // complete takes away exactly what it made.
    const QSet<QString> before = EntriesBelow(target);
    const QString targetExisted = ExistingFolderAbove(target);
    // A refusal names the database that was not copied, not the copy's name.
    if (!copyOrMoveTargetFree(target, CurrentDBName, false)
        || !makeTargetFolders(target, CurrentDBName, false))
        return;
    const QString settingsFile = DatabaseIniFileName(CurrentDBName);
    const QString sourceFolder = CurrentDBFolder;
    const QString sourceName = CurrentDBName;
    ClearLastCopyError();
    bool complete = false;
    {
        StatusShown status(QStringLiteral("Bilder-Dateien werden kopiert ..."));
        complete = CopyPictureFiles(target);
        CloseDatabase(false);
        ProgressLine->Finish();
        if (complete) {
            status.Show(QStringLiteral("Datenbank-Tabellen werden kopiert ..."));
            complete = CopyDatabaseFiles(target);
        }
        // A database whose settings were never written has none to copy:
        // the copy makes its own when it opens.
        if (complete && QFileInfo::exists(settingsFile)) {
            const QString targetFile = target + name + QStringLiteral(".tx2db");
            QFile::remove(targetFile);
            QStringList failed;
            const QString copied = target + QFileInfo(settingsFile).fileName();
            complete = CopyFiles(QFileInfo(settingsFile).absolutePath(), target,
                           QFileInfo(settingsFile).fileName(), &failed)
                && (copied == targetFile || QFile::rename(copied, targetFile));
        }
        // The copy is the user's to change, also when its original is not.
        if (complete) {
            for (const QString &path : EntriesBelow(target)) {
                if (!before.contains(path))
                    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
            }
        }
        // A copy that did not complete goes again, and the database it was
        // taken from stays the open one.
        if (!complete) {
            RemoveEntriesAddedBelow(target, before);
            RemoveFoldersMadeUpTo(target, targetExisted);
        }
    }
    if (!complete) {
        // Open again before the message, so that it stands over the database.
        const int error = LastCopyError();
        OpenDatabase(sourceFolder, sourceName);
        MsgDBCopyFailed->ExecuteFmt({ sourceName, target,
            error != 0 ? FileErrorCause(error) : QStringLiteral("nicht jede Datei konnte kopiert werden") });
        return;
    }
    ProgramIni->WriteString(QStringLiteral("Datenbanken"), DatabaseNameToKey(name), target);
    OpenDatabase(target, name);
}

void TFrmMenue::AcDBVerschiebenExecute()
{
    // Nobody chooses a target for a database that cannot go.
    if (!databaseFilesMayChange(QStringLiteral("verschoben")))
        return;
    QString folder;
    QString name = CurrentDBName;
    bool create = true;
    if (!RunDatabaseFolderDialog(this, dfmMove, folder, name, create))
        return;
    // A moved database keeps its name, whatever the dialog gave back.
    name = CurrentDBName;
    const QString target = WithTrailingSlash(folder);
    // What the target held before, so that a move that cannot finish
    // takes away exactly what it made there.
    const QSet<QString> before = EntriesBelow(target);
    const QString targetExisted = ExistingFolderAbove(target);
    if (!copyOrMoveTargetFree(target, name, true))
        return;
    const QString oldFolder = CurrentDBFolder;
    MovedDatabase moved;
    moved.Target = target;
    moved.TargetSettingsFile = target + name + QStringLiteral(".tx2db");
    moved.Tables = CurrentDBTablesFolder;
    moved.Pictures = CurrentDBPicturesFolder;
    moved.SettingsFile = DatabaseIniFileName(name);
    // On one file system every file is renamed, which takes no room and
    // can be undone by renaming back. Onto another one the database is
    // copied first and its files go only once the copy is complete, so
    // that a disk that fills midway leaves it whole where it was.
    const bool renamed = OnOneFileSystem(moved.Tables, targetExisted);
    if (!renamed && PictureInTheWay(moved.Pictures, target + QStringLiteral("Bilder/"))) {
        MsgDBMoveFailed->ExecuteFmt({ name, target, FileCauseText(FileCause::Exists) });
        return;
    }
    if (!makeTargetFolders(target, name, true))
        return;
    ClearLastCopyError();
    bool complete = true;
    {
        StatusShown status(QStringLiteral("Bilder-Dateien werden verschoben ..."));
        complete = renamed ? MovePictureFiles(target) : CopyPictureFiles(target);
        CloseDatabase(false);
        ProgressLine->Finish();
        status.Show(QStringLiteral("Datenbank-Tabellen werden verschoben ..."));
        if (complete)
            complete = renamed ? MoveDatabaseFiles(target) : CopyDatabaseFiles(target);
        // A database whose settings were never written has none to move.
        if (complete && QFileInfo::exists(moved.SettingsFile)) {
            const QString from = QFileInfo(moved.SettingsFile).absolutePath();
            const QString file = QFileInfo(moved.SettingsFile).fileName();
            complete = renamed ? MoveFiles(from, target, file) : CopyFiles(from, target, file);
        }
        const QStringList added = EntriesAddedBelow(target, before);
        if (!complete) {
            if (renamed)
                RenameBack(moved, added);
            else
                RemoveEntriesAddedBelow(target, before);
            RemoveFoldersMadeUpTo(target, targetExisted);
        } else {
            if (!renamed)
                RemoveMovedOriginals(moved, added);
            RemoveFolderWhenEmpty(moved.Tables);
            RemoveFolderWhenEmpty(moved.Pictures);
            RemoveFolderWhenEmpty(oldFolder);
        }
    }
    if (!complete) {
        // Open again before the message, so that it stands over the database.
        const int error = LastCopyError();
        OpenDatabase(oldFolder, name);
        MsgDBMoveFailed->ExecuteFmt({ name, target,
            error != 0 ? FileErrorCause(error)
                       : QStringLiteral("nicht jede Datei konnte verschoben werden") });
        return;
    }
    ProgramIni->WriteString(QStringLiteral("Datenbanken"), DatabaseNameToKey(name), target);
    OpenDatabase(target, name);
}

void TFrmMenue::AcDBKomprimierenExecute()
{
    if (!databaseFilesMayChange(QStringLiteral("komprimiert")))
        return;
    StatusShown status(QStringLiteral("Datenbank wird komprimiert ..."));
    PackAllTables();
}

void TFrmMenue::AcDBLoeschenExecute()
{
    const QString name = CurrentDBName;
    const QString folder = CurrentDBFolder;
    if (!databaseFilesMayChange(QStringLiteral("gelöscht")))
        return;
    if (DlgDBLoeschen->ExecuteFmt({ name, folder }) != mrYes)
        return;
    const QString tables = CurrentDBTablesFolder;
    const QString pictures = CurrentDBPicturesFolder;
    StatusShown status(QStringLiteral("Löschen der kompletten Datenbank ..."));
    const QString settingsFile = DatabaseIniFileName(name);
    CloseDatabase(false);
    ForgetDatabase(name);
    QFile::remove(settingsFile);
    (void)DeleteDatabaseFiles();
    RemoveFolderWhenEmpty(tables);
    RemoveFolderWhenEmpty(pictures);
    RemoveFolderWhenEmpty(folder);
    if (ProgramIni) {
        try {
            ProgramIni->UpdateFile();
        } catch (...) {
            // Written again at the end.
        }
    }
    // The known list moved up: the submenu's entries must follow it.
    FillSwitchDatabaseMenu();
}
