/*
 * Asks for the folder and name of a database to be created, moved, copied or used on the first
 * start, and checks the choice. Execute builds the dialog, makes the caller's folder if it is
 * missing, picks the texts with setMode and runs it. The caption of TxtDBPfad is the chosen
 * folder: the tree and ChooseFolder set it, while UpdateOKButton, ChosenFolder and BtnOKClick read
 * it. BtnOKClick runs its checks in turn and leaves the dialog open when one fails. MakeFolders
 * notes the folders it makes in FCreatedFolders, from which Execute finally removes those not
 * needed.
 */
#include "TDlgDBVerzeichnis.h"

#include "DatabaseSession.h"
#include "EventGuard.h"
#include "ExtInputQuery.h"
#include "FileErrors.h"
#include "FileRoutines.h"
#include "FontSubstitution.h"
#include "LayoutTabOrder.h"
#include "MessageParts.h"
#include "StringHelpers.h"
#include "TDirTreeView.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TInfoLabel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <sys/stat.h>

namespace {

// When set, Execute calls it instead of exec() and takes its return value as the result.
TDlgDBVerzeichnis::TModalRunner verzeichnisRunner;

// The database's folders allow at most this many characters.
constexpr int MaxFolderLength = 100;

// Cuts slashes at the end but keeps the root: "/data//" becomes "/data", "/" stays "/", and an
// empty string stays empty.
QString withoutSlash(const QString &folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Compares the paths as text, minding case, and counts a folder as inside itself. The slash added
// to the parent keeps apart names that merely begin alike: "/usr/local" is inside "/usr",
// "/usrdata" is not. Links and ".." are not resolved, so the caller has to clean the path first.
bool isInside(const QString &folder, const QString &parent)
{
    const QString p = withoutSlash(parent);
    const QString f = withoutSlash(folder);
    // Without this, an empty parent would give the prefix "/" and take in every absolute path.
    if (p.isEmpty())
        return false;
    // For the root the prefix below would be "//", which a clean path does not begin with.
    if (p == QLatin1String("/"))
        return true;
    return f == p || f.startsWith(p + QLatin1Char('/'));
}

// Builds one page of hints with a wrapped label per paragraph. The name becomes the object name by
// which setMode finds the page. The widget is made without a parent and belongs to Hinweis once it
// is added there.
QWidget *page(const char *name, const QStringList &paragraphs)
{
    auto *widget = new QWidget;
    widget->setObjectName(QString::fromLatin1(name));
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(4, 4, 4, 4);
    for (const QString &text : paragraphs) {
        // The "&" of a caption quoted in the text is no accelerator here.
        auto *label
            = new QLabel(QString(text).replace(QStringLiteral("\"&N"), QStringLiteral("\"N")), widget);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        column->addWidget(label);
    }
    column->addStretch(1);
    return widget;
}

} // namespace

// Judges by the path alone, so the folder need not exist. The home folder is tested first and
// wins: a program installed below it does not turn the user's own folders into program folders.
bool IsProgramFolder(const QString &folder)
{
    // Resolves ".." in the text first: "/home/a/../../usr/x" becomes "/usr/x" and does not pass as
    // a part of "/home/a".
    const QString path = QDir::cleanPath(folder);
    if (isInside(path, QDir::homePath()))
        return false;
    // Example: a program in "/srv/tx/bin" makes "/srv/tx" its folder. One in "/bin" gives "/",
    // which the test below leaves out, because every absolute path lies inside the root and would
    // count as a program folder.
    QString program = QCoreApplication::applicationDirPath();
    // An installed program lies in "<prefix>/bin": the prefix is its folder.
    if (QFileInfo(program).fileName() == QLatin1String("bin"))
        program = QFileInfo(program).path();
    if (!program.isEmpty() && program != QLatin1String("/") && isInside(path, program))
        return true;
    static const char *const system[]
        = { "/bin", "/boot", "/etc", "/lib", "/lib32", "/lib64", "/libx32", "/opt", "/sbin", "/usr" };
    for (const char *name : system) {
        if (isInside(path, QString::fromLatin1(name)))
            return true;
    }
    return false;
}

void TDlgDBVerzeichnis::SetModalRunner(TModalRunner runner)
{
    verzeichnisRunner = std::move(runner);
}

// Builds the widgets and messages that the modes share. The page of hints, the name field's state
// and FFirstStart depend on the mode, so setMode has to run before the dialog is shown.
TDlgDBVerzeichnis::TDlgDBVerzeichnis(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgDBVerzeichnis"));
    setWindowTitle(QStringLiteral("Datenbank-Verzeichnis auswählen ..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(ProgramFont(QStringLiteral("MS Sans Serif"), 9));

    Hinweis = new QStackedWidget(this);
    Hinweis->setObjectName(QStringLiteral("Hinweis"));
    Hinweis->addWidget(page("First",
        { QStringLiteral(
              "Das Programm  konnte keine Hinweise auf eine vorhandene\nVideo-Datenbank der Version 2 "
              "finden.\nEventuell liegt dies daran, dass das Programm neu installiert wurde."),
            QStringLiteral(
                "Sie können nun das Datei-Verzeichnis angeben, in dem die Standard-Datenbank angelegt "
                "werden soll oder sich bereits eine Video-Datenbank der Version 2 befindet."),
            QStringLiteral(
                "Mit \"&Neues Verzeichnis anlegen ...\" kann ein neues Datei-Verzeichnis\nerzeugt werden."),
            QStringLiteral("Bei \"Datenbank-Name\" können Sie auch einen anderen Namen angeben. ") }));
    Hinweis->addWidget(page("Move",
        { QStringLiteral(
              "Sie möchten die Datenbank in ein anderes Verzeichnis verschieben. Wählen Sie dazu bitte "
              "unten das Zielverzeichnis aus. Sie können auch ein neues Zielverzeichnis anlegen."),
            QStringLiteral("Bei \"OK\" werden alle Dateien der Datenbank in das gewünschte Zielverzeichnis "
                           "verschoben, d.h. die Dateien im alten Datenbank-Verzeichnis werden gelöscht."),
            QStringLiteral("Ebenfalls werden alle programminternen Verweise auf das Datenbank-Verzeichnis "
                           "entsprechend geändert.") }));
    Hinweis->addWidget(page("Create",
        { QStringLiteral(
              "Mit dieser Funktion wird eine neue, leere Datenbank in dem unten ausgewählten (und "
              "leeren) Dateiverzeichnis erzeugt!\n\nDie aktuelle Datenbank wird dabei geschlossen, "
              "bleibt aber\nweiterhin bestehen und kann weiterverwendet werden."),
            QStringLiteral(
                "Sie können Sie nun das Datei-Verzeichnis angeben, in dem die neue (leere) Datenbank "
                "angelegt werden soll.  Mit \"&Neues Verzeichnis anlegen ...\" kann ein neues "
                "Datei-Verzeichnis erzeugt werden.") }));
    Hinweis->addWidget(page("Copy",
        { QStringLiteral(
              "Sie möchten die Datenbank in ein anderes Verzeichnis kopieren. Wählen Sie dazu bitte "
              "unten das Zielverzeichnis aus. Sie können auch ein neues Zielverzeichnis anlegen."),
            QStringLiteral("Bei \"OK\" werden alle Dateien der Datenbank in das gewünschte Zielverzeichnis "
                           "kopiert, d.h. die Dateien im alten Datenbank-Verzeichnis bleiben bestehen."),
            QStringLiteral(
                "Nach dem Kopieren der Datenbank wird die kopierte Datenbank automatisch geöffnet.") }));

    auto *pathCaption = new QLabel(QStringLiteral("Datenbank-Verzeichnis:"), this);
    TxtDBPfad = new TInfoLabel(this);
    TxtDBPfad->setObjectName(QStringLiteral("TxtDBPfad"));
    TxtDBPfad->SetCaption(QString());
    // The label shortens a long path to its width; sized by the whole path
    // it widened the dialog past a small screen, buttons and all.
    TxtDBPfad->setSizePolicy(QSizePolicy::Ignored, TxtDBPfad->sizePolicy().verticalPolicy());
    TxtDBPfad->setMinimumWidth(0);
    DirTreeView1 = new TDirTreeView(this);
    DirTreeView1->setObjectName(QStringLiteral("DirTreeView1"));
    DirTreeView1->SetDriveTypes(TDriveType::dtFixed | TDriveType::dtNetwork);
    DirTreeView1->SetDirLabel(TxtDBPfad);
    // A new selection in the tree changes the path that the OK button depends on.
    DirTreeView1->OnChange = [this](TDirTreeView *) { UpdateOKButton(); };
    DirTreeView1->setMinimumHeight(200);

    LbDBName = new QLabel(QStringLiteral("Datenbank-Name:"), this);
    LbDBName->setObjectName(QStringLiteral("LbDBName"));
    EdtDBName = new QLineEdit(this);
    EdtDBName->setObjectName(QStringLiteral("EdtDBName"));
    EdtDBName->setMaxLength(32);
    LbDBName->setBuddy(EdtDBName);
    Connect(EdtDBName, &QLineEdit::textChanged, this, &TDlgDBVerzeichnis::UpdateOKButton);
    Connect(EdtDBName, &QLineEdit::editingFinished, this,
        [this] { EdtDBName->setText(EdtDBName->text().trimmed()); });

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&OK"));
    // The checks decide whether the dialog closes.
    BtnOK->SetModalResult(0);
    BtnOK->setEnabled(false);
    Connect(BtnOK, &QPushButton::clicked, this, &TDlgDBVerzeichnis::BtnOKClick);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnNewDir = new TImgButton(bkFolderNew, this);
    BtnNewDir->setObjectName(QStringLiteral("BtnNewDir"));
    BtnNewDir->SetCaption(QStringLiteral("&Neues Verzeichnis anlegen ..."));
    BtnNewDir->SetModalResult(0);
    Connect(BtnNewDir, &QPushButton::clicked, this, &TDlgDBVerzeichnis::BtnNewDirClick);

    // ExecuteFmt gets the values for the placeholders in the order of the text: here the folder,
    // then the name of the database found.
    DlgOldDBExists = MakeMessage(this, "DlgOldDBExists", QStringLiteral("Verzeichnis nicht leer!"),
        mtConfirmation,
        { QStringLiteral("In dem von Ihnen ausgewählten Dateiverzeichnis"), QStringLiteral("\"%s\""),
            QStringLiteral("befindet sich bereits eine Datenbank mit dem Namen"), QStringLiteral("\"%s\"."),
            QString(), QStringLiteral("Soll diese Datenbank nun verwendet werden?") },
        { mbYes, mbNo });
    DlgProgDir = MakeMessage(this, "DlgProgDir", QStringLiteral("Warnung!"), mtWarning,
        { QStringLiteral("Die Datenbank soll in einem nur für Programme vorgesehenen"),
            QStringLiteral("Dateiverzeichnis-Abschnitt erzeugt werden."), QString(),
            QStringLiteral("Es wäre sinnvoller die Datenbank nicht in einem Unterverzeichnis"),
            QStringLiteral("von \"..\\Programme\\..\" zu erzeugen."), QString(),
            QStringLiteral("Soll die Datenbank dennoch in "), QStringLiteral("\"%s\""),
            QStringLiteral("erzeugt werden?") },
        { mbYes, mbNo });
    DlgProgDir->SetBtnDefault(2);
    MsgDirNotEmpty = MakeMessage(this, "MsgDirNotEmpty", QStringLiteral("Verzeichnis nicht leer!"), mtWarning,
        { QStringLiteral("Das von Ihnen ausgewählte Dateiverzeichnis"), QStringLiteral("\"%s\""),
            QStringLiteral("ist nicht leer!"), QString(),
            QStringLiteral("Das \"Vermischen\" der Datenbank-Dateien mit"),
            QStringLiteral("anderen Dateien ist nicht zu empfehlen."), QString(),
            QStringLiteral("Bitte wählen Sie ein anderes Dateiverzeichnis aus.") });
    MsgPathToLong = MakeMessage(this, "MsgPathToLong", QStringLiteral("Warnung!"), mtWarning,
        { QStringLiteral("Der Pfadnamen zu dem ausgewählten Dateiverzeichnis"), QStringLiteral("\"%s\" "),
            QStringLiteral("ist um %d Zeichen zu lang!"), QString(),
            QStringLiteral("Die von diesem Programm verwendete Datenbank"),
            QStringLiteral("unterstützt nur bis zu 127 Zeichen lange Verzeichnisnamen."), QString(),
            QStringLiteral("Bitte wählen Sie ein anderes Verzeichnis aus!") });
    // Ours: a new folder that cannot be made.
    MsgNewDirFailed = MakeMessage(this, "MsgNewDirFailed", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("Das Dateiverzeichnis"), QStringLiteral("\"%s\""),
            QStringLiteral("kann nicht angelegt werden: %s.") });

    auto *layout = new QGridLayout(this);
    layout->addWidget(Hinweis, 0, 0, 1, 2);
    layout->addWidget(pathCaption, 1, 0);
    layout->addWidget(TxtDBPfad, 1, 1);
    layout->addWidget(DirTreeView1, 2, 0, 1, 2);
    layout->addWidget(LbDBName, 3, 0);
    layout->addWidget(EdtDBName, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnNewDir);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    resize(520, 520);
    // "Neues Verzeichnis anlegen" stands left of "OK" but was made after it.
    SetTabOrderByLayout(this);
}

void TDlgDBVerzeichnis::setMode(TDatabaseFolderMode mode)
{
    FMode = mode;
    static const char *const pages[] = { "Create", "First", "Move", "Copy" };
    static const int contexts[] = { 550, 550, 27, 33 };
    // The mode's number is the index into both arrays, so their order has to follow the
    // enumeration. A value outside 0 to 3 is taken as 0, the "Create" page with help context 550.
    const int index = int(mode) >= 0 && int(mode) <= 3 ? int(mode) : 0;
    for (int i = 0; i < Hinweis->count(); ++i) {
        if (Hinweis->widget(i)->objectName() == QLatin1String(pages[index]))
            Hinweis->setCurrentIndex(i);
    }
    setProperty("HelpContext", contexts[index]);
    // For a move the name cannot be changed. BtnOKClick later takes the disabled field as the sign
    // to skip the name check.
    const bool named = mode != dfmMove;
    LbDBName->setEnabled(named);
    EdtDBName->setEnabled(named);
    EdtDBName->setBackgroundRole(named ? QPalette::Base : QPalette::Button);
    // Makes BtnOKClick look for a database that already lies in the chosen folder.
    FFirstStart = mode == dfmFirstStart;
}

// Gives the folder with a slash at its end, the form in which Execute returns it. An empty caption
// stays empty, which BtnNewDirClick takes as "nothing chosen".
QString TDlgDBVerzeichnis::ChosenFolder() const
{
    const QString text = TxtDBPfad->text();
    return text.isEmpty() ? QString() : WithTrailingSlash(text);
}

// Takes the folder with or without a slash at its end. The caption is set after the tree, so that
// the wanted folder has the last word, and the button is updated last because its state depends on
// the caption.
void TDlgDBVerzeichnis::ChooseFolder(const QString &folder)
{
    DirTreeView1->SetDirectory(WithTrailingSlash(folder));
    // A folder on a drive the tree does not list still counts as chosen.
    TxtDBPfad->SetCaption(withoutSlash(folder));
    UpdateOKButton();
}

// The path needs at least six characters: "/data" (5) leaves OK disabled, "/data1" (6) allows it.
// These are the quick tests for each change; those that read the disk or show a message wait for
// BtnOKClick.
void TDlgDBVerzeichnis::UpdateOKButton()
{
    BtnOK->setEnabled(!EdtDBName->text().trimmed().isEmpty() && TxtDBPfad->text().size() > 5);
}

// Makes a folder after its missing parents: with "/srv" present, "/srv/a/b" first calls itself for
// "/srv/a", makes that and then "/srv/a/b". FCreatedFolders gets them in this order, and Execute
// relies on it when it removes them from the end. Failures show no message; BtnNewDirClick looks
// afterwards whether the folder is there and reads FMakeError.
void TDlgDBVerzeichnis::MakeFolders(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString path = withoutSlash(folder);
    // Ends the recursion at the first folder that exists, and at the latest at a path of one or
    // two characters such as "/".
    if (path.size() <= 2 || QFileInfo(path).isDir())
        return;
    MakeFolders(QFileInfo(path).path());
    // The umask narrows the mode 0777. Of several failures the first errno is kept: when a parent
    // cannot be made, the folders below it fail too, and their errors would hide the real cause.
    // The caller therefore has to reset FMakeError before a new attempt.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        FCreatedFolders.append(path);
    else if (FMakeError == 0)
        FMakeError = errno;
}

// The question starts with the chosen folder, so the user can add a name to it. A relative entry
// counts from the chosen folder, or from the home folder when none is chosen: "neu" with
// "/srv/db/" chosen gives "/srv/db/neu". Cancelling changes nothing.
void TDlgDBVerzeichnis::BtnNewDirClick()
{
    QString folder = ChosenFolder();
    if (!ExtInputQuery(QStringLiteral("Neues Dateiverzeichnis"),
            QStringLiteral("Bitte geben Sie ein neues Dateiverzeichnis an:"), folder))
        return;
    folder = folder.trimmed();
    if (QDir::isRelativePath(folder))
        folder = QDir(ChosenFolder().isEmpty() ? QDir::homePath() : ChosenFolder()).absoluteFilePath(folder);
    folder = QDir::cleanPath(folder);
    // A folder that cannot take a new one is said as such, judged as the
    // database commands judge their targets (the owner's write bit, root too).
    FMakeError = 0;
    // Asked just for a folder that does not exist yet. An existing one passes through MakeFolders
    // without effect and is simply chosen.
    if (!QFileInfo(folder).isDir() && !FolderTakesFiles(folder))
        FMakeError = WriteRefusalError(folder);
    else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        MakeFolders(folder);
        QApplication::restoreOverrideCursor();
    }
    // What counts is whether the folder is there now, not whether mkdir reported an error, so one
    // made by another program in the meantime is accepted. EIO is the cause shown when none was
    // noted.
    if (!QFileInfo(folder).isDir()) {
        MsgNewDirFailed->ExecuteFmt(
            { QDir::toNativeSeparators(folder), FileErrorCause(FMakeError != 0 ? FMakeError : EIO) });
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The tree was read before the folder existed, so it is loaded again before ChooseFolder
    // selects the folder in it.
    DirTreeView1->Reload();
    ChooseFolder(folder);
    QApplication::restoreOverrideCursor();
    DirTreeView1->setFocus();
    UpdateOKButton();
}

// The order of the checks is: existing database (on the first start), name, length, program
// folder, files in the folder. The questions that can end the matter early come before the
// refusals further down, and nothing on the disk is changed here.
void TDlgDBVerzeichnis::BtnOKClick()
{
    const QString folder = TxtDBPfad->text();
    if (FFirstStart) {
        const QStringList found = QDir(folder).entryList(
            { QStringLiteral("*.tx2db") }, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        // The first file by name counts, ignoring case: of "b.tx2db" and "A.tx2db" the question
        // offers "A". Yes closes the dialog with FCreate false, which tells the caller to create
        // nothing, and skips the checks below, since a folder that holds a database is not free of
        // files. Another answer goes on with them.
        if (!found.isEmpty()) {
            const QString name = ExtractFileBaseName(found.first());
            if (DlgOldDBExists->ExecuteFmt({ folder, name }) == mrYes) {
                EdtDBName->setText(name);
                FCreate = false;
                done(mrOk);
                return;
            }
        }
    }
    if (EdtDBName->isEnabled()) {
        EdtDBName->setText(EdtDBName->text().trimmed());
        TFrmMenue *menu = FrmMenue();
        // Without a main window the name is taken as entered. A refused name puts the cursor back
        // into its field.
        if (menu && !menu->CheckDatabaseName(EdtDBName->text())) {
            EdtDBName->setFocus();
            return;
        }
    }
    // A path of exactly 100 characters passes; one of 112 is reported as 12 characters too long.
    if (folder.size() > MaxFolderLength) {
        MsgPathToLong->ExecuteFmt({ folder, int(folder.size()) - MaxFolderLength });
        return;
    }
    // A warning that the user may override: mrYes goes on to the last check, another answer
    // returns to the dialog.
    if (IsProgramFolder(folder) && DlgProgDir->ExecuteFmt({ folder }) != mrYes)
        return;
    // Applies in all modes, so a move or copy also needs a target without files.
    if (!FolderHasNoFiles(withoutSlash(folder))) {
        MsgDirNotEmpty->ExecuteFmt({ folder });
        return;
    }
    done(mrOk);
}

// The strings are input and output: name and folder fill the dialog at the start and, like create,
// are written back only on mrOk.
bool TDlgDBVerzeichnis::Execute(
    QWidget *owner, TDatabaseFolderMode mode, QString &folder, QString &name, bool &create)
{
    TDlgDBVerzeichnis dialog(owner);
    dialog.FCreate = true;
    dialog.EdtDBName->setText(name);
    // Runs before ChooseFolder, so that the caller's folder exists when the tree is to select it.
    dialog.MakeFolders(folder);
    dialog.setMode(mode);
    if (!folder.isEmpty())
        dialog.ChooseFolder(folder);
    dialog.UpdateOKButton();
    const int result = verzeichnisRunner ? verzeichnisRunner(dialog) : dialog.exec();
    const bool ok = result == mrOk;
    if (ok) {
        name = dialog.EdtDBName->text();
        folder = dialog.ChosenFolder();
        create = dialog.FCreate;
    }
    // Folders this run made and that were not chosen go again when empty.
    const QString kept = withoutSlash(folder);
    // Goes backwards, so that folders go before the parents that hold them. rmdir removes just
    // empty folders: with "/srv/a" and "/srv/a/b" made and the second chosen, the loop skips
    // "/srv/a/b", and rmdir fails on "/srv/a" because it is not empty. After a cancel, folder
    // still holds the caller's value, so that one is kept.
    for (qsizetype i = dialog.FCreatedFolders.size() - 1; i >= 0; --i) {
        const QString &made = dialog.FCreatedFolders[i];
        if (made.compare(kept, Qt::CaseInsensitive) != 0)
            QDir().rmdir(made);
    }
    return ok;
}
