/*
 * Runs the main window: a table of named actions feeds menus, toolbar and status line, and an
 * action leads to a view, to an installed command or to code of the window itself. The constructor
 * builds widgets and actions; StartUp then opens the start database in one idle step and reports
 * the result in a second, once the window is visible. Views are made on first use, kept in FViews
 * and swapped into PnMain by ShowViewNumber and SwitchView. Enabling goes through
 * setActionEnabled, which checks what is installed and, while EnableActions(false) is in force,
 * records the wish in FBlocked. Closing a database, ending the program and reporting caught
 * failures also happen here, with commands held back while LongWorkRunning.
 */
#include "TFrmMenue.h"

#include "DialogSeam.h"

#include "AutoBackupSettings.h"
#include "ChangeHub.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DropDownFonts.h"
#include "EConvertError.h"
#include "EOutOfResources.h"
#include "EPrinter.h"
#include "EventGuard.h"
#include "FileErrors.h"
#include "FileRoutines.h"
#include "FontSubstitution.h"
#include "FormHelpers.h"
#include "HtmlHelp.h"
#include "MediaModel.h"
#include "MenuHelp.h"
#include "MessageParts.h"
#include "MnemonicPrecedence.h"
#include "PendingMessages.h"
#include "ProgramFolders.h"
#include "ProgramIdentity.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "ScreenFit.h"
#include "ShellCommands.h"
#include "StandardButtonImages.h"
#include "TDMPiktogramme.h"
#include "TDlgPassword.h"
#include "TDlgPicEditor.h"
#include "TDlgProgInfos.h"
#include "TExtDialog.h"
#include "TFrmWillkommen.h"
#include "TMsgMemoryError.h"
#include "TMyImageList.h"
#include "TMyMemIniFile.h"
#include "TMyMemIniFileControls.h"
#include "TMyTable.h"
#include "TPartialDate.h"
#include "TPopupListBox.h"
#include "TPopupListBoxWindow.h"
#include "TPrintProgress.h"
#include "TSortList.h"
#include "TView.h"
#include "VersionInfos.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// A known entry stands for the database of that name in that folder: two
// databases of one name may be known from different folders.
bool KnownEntryIs(const TKnownDatabase &known, const QString &folder, const QString &name)
{
    // Names are compared without case, folders after cleaning, so "D:/Video/" and "D:/Video" are
    // the same folder. Folders that differ in case count as different ones.
    return known.Name.compare(name, Qt::CaseInsensitive) == 0
        && QDir::cleanPath(known.Folder) == QDir::cleanPath(folder);
}

// Set at the start of the constructor and cleared by the destructor, so FrmMenue() gives nullptr
// before and after the window's life.
TFrmMenue *mainForm = nullptr;
// Takes the place of QCoreApplication::exit in terminate() when it is set.
std::function<void()> terminateHook;

// The checkable main entry of view n (1 to 7), nullptr for none.
const char *MainViewAction(int number)
{
    // The view number is the index, with slot 0 unused: 4 gives "AcDrucken". The order has to
    // follow the View constants.
    static const char *const mainActions[] = { nullptr, "AcMedienVerw", "AcOrganisieren", "AcSuchen",
        "AcDrucken", "AcStatistik", "AcExVerleihVerw", "AcVorgaben" };
    // The range check matters because ShownView is 0 while no view is shown; 0 and 8 both give
    // nullptr.
    return number > 0 && number < int(std::size(mainActions)) ? mainActions[number] : nullptr;
}
// The handler of failures caught at the boundary to Qt before this window
// took them (the tests' own, or none).
UnhandledExceptionHandler handlerBeforeMainWindow;

// StartUpSecondIdle reads the panel settings from this section and saveSettings writes them there,
// so both must use the same name.
const QString MenuSectionStatus = QStringLiteral("Status");

// The view actions and the view each belongs to.
struct ViewActionDef
{
    const char *name;
    int view;
};
// Decides which actions createActions connects to viewActionTriggered and which view
// actionAvailable asks for. The page within the view is not kept here but in the action's Tag. A
// name that is neither here nor in isOwnAction is treated as an installed command.
constexpr ViewActionDef ViewActions[] = {
    { "AcMedienVerw", ViewMedienVerw },
    { "MnMedienVerw", ViewMedienVerw },
    { "AcOrganisieren", ViewOrganisieren },
    { "MnOrganisieren", ViewOrganisieren },
    { "AcOrgaMedien", ViewOrganisieren },
    { "AcOrgaAufnahmen", ViewOrganisieren },
    { "AcOrgaProjekte", ViewOrganisieren },
    { "AcOrgaStandorte", ViewOrganisieren },
    { "AcOrgaStichworte", ViewOrganisieren },
    { "AcOrgaPersonen", ViewOrganisieren },
    { "AcOrgaKlasse", ViewOrganisieren },
    { "AcSuchen", ViewSuchen },
    { "MnSuchen", ViewSuchen },
    { "AcSuchTitel", ViewSuchen },
    { "AcSuchStichworte", ViewSuchen },
    { "AcSuchPersonen", ViewSuchen },
    { "AcSuchInhalt", ViewSuchen },
    { "AcSuchExtra", ViewSuchen },
    { "AcSuchSzenen", ViewSuchen },
    { "AcSuchMusik", ViewSuchen },
    { "AcSuchFilter", ViewSuchen },
    { "AcDrucken", ViewDrucken },
    { "AcDruEtiketten", ViewDrucken },
    { "AcDruEinleger", ViewDrucken },
    { "AcDruInhalt", ViewDrucken },
    { "AcDruMZListen", ViewDrucken },
    { "AcDruEZListen", ViewDrucken },
    { "AcStatistik", ViewStatistik },
    { "MnStatistik", ViewStatistik },
    { "AcStatKategorien", ViewStatistik },
    { "AcStatKlassen", ViewStatistik },
    { "AcStatAufnInfos", ViewStatistik },
    { "AcStatMedien", ViewStatistik },
    { "AcExVerleihVerw", ViewVerleihVerw },
    { "AcVorgaben", ViewVorgaben },
    { "MnVorgaben", ViewVorgaben },
    { "AcVorgKategorien", ViewVorgaben },
    { "AcVorgMedienInfos", ViewVorgaben },
    { "AcVorgAnwInfos", ViewVorgaben },
    { "AcVorgPersStwInfos", ViewVorgaben },
    { "AcVorgAufnInfos", ViewVorgaben },
    { "AcVorgAufnOpts", ViewVorgaben },
};

// Gives 0 for a name outside the table, and callers test for more than 0. "AcSuchLeer" gives 0
// although it stands in the search menu: it is a command, not a page of the search view.
int viewOfAction(const QString &name)
{
    for (const ViewActionDef &def : ViewActions) {
        if (name == QLatin1String(def.name))
            return def.view;
    }
    return 0;
}

// Actions the main window carries out itself; every other action that is
// no view action needs a command installed by its library.
bool isOwnAction(const QString &name)
{
    // createActions connects these names to no generic command, and actionAvailable takes them as
    // present without asking CommandInstalled. AcDBIndexCheck is an exception there: its own
    // question comes before this list is consulted.
    static const QSet<QString> own = { QStringLiteral("AcProgExit"), QStringLiteral("AcDBWechseln"),
        QStringLiteral("MnProgramm"), QStringLiteral("MnDatenbank"), QStringLiteral("MnExtras"),
        QStringLiteral("MnHilfe"), QStringLiteral("MIExDatensicherung"), QStringLiteral("MIHilfeDirekt"),
        QStringLiteral("MIHilfeInhalt"), QStringLiteral("MIHilfeSchritte"), QStringLiteral("MIHilfeNeuVers2"),
        QStringLiteral("MIHilfeInfo"), QStringLiteral("TBQuickInfo"), QStringLiteral("EdtSchnellSuche"),
        QStringLiteral("TBMediumNeu"), QStringLiteral("TBTitelNeu"), QStringLiteral("TBTitelInfo"),
        QStringLiteral("TBTitelAendern"), QStringLiteral("TBTitelLoeschen"), QStringLiteral("AcSuchLeer"),
        QStringLiteral("AcSuchFrei"), QStringLiteral("MnDrucken"), QStringLiteral("MIDruEinrichten"),
        QStringLiteral("AcDBIndexCheck") };
    return own.contains(name);
}

// Actions that make sense only with recordings, such as AcSuchen or AcStatistik, are left out:
// UpdateStatus switches those by the number of titles.
const QStringList &enabledAfterOpening()
{
    static const QStringList names = { QStringLiteral("AcMedienVerw"), QStringLiteral("MnMedienVerw"),
        QStringLiteral("AcOrganisieren"), QStringLiteral("MnOrganisieren"), QStringLiteral("AcVorgaben"),
        QStringLiteral("MnVorgaben"), QStringLiteral("AcExOptionen"), QStringLiteral("AcExVerleihVerw"),
        QStringLiteral("AcDBRestore"), QStringLiteral("AcDBAutoBackup"), QStringLiteral("AcDBBackup"),
        QStringLiteral("TBMediumNeu"), QStringLiteral("EdtSchnellSuche"), QStringLiteral("AcDBUmbenennen"),
        QStringLiteral("AcDBKopieren"), QStringLiteral("AcDBVerschieben"), QStringLiteral("AcDBKomprimieren"),
        QStringLiteral("AcDBIndexCheck"), QStringLiteral("AcDBLoeschen") };
    return names;
}

// AcDBRestore is left out because it can be useful with a closed database; DisableDatabaseActions
// decides on it separately. Creating, searching and opening a database are not listed either and
// so stay usable.
const QStringList &disabledWithoutDatabase()
{
    static const QStringList names = { QStringLiteral("AcDrucken"), QStringLiteral("MnDrucken"),
        QStringLiteral("AcSuchen"), QStringLiteral("MnSuchen"), QStringLiteral("AcSuchFrei"),
        QStringLiteral("AcSuchLeer"), QStringLiteral("AcMedienVerw"), QStringLiteral("MnMedienVerw"),
        QStringLiteral("AcOrganisieren"), QStringLiteral("MnOrganisieren"), QStringLiteral("AcStatistik"),
        QStringLiteral("MnStatistik"), QStringLiteral("AcVorgaben"), QStringLiteral("MnVorgaben"),
        QStringLiteral("AcExOptionen"), QStringLiteral("AcExVerleihVerw"), QStringLiteral("AcDBAutoBackup"),
        QStringLiteral("AcDBBackup"), QStringLiteral("AcDBUmbenennen"), QStringLiteral("AcDBKopieren"),
        QStringLiteral("AcDBVerschieben"), QStringLiteral("AcDBKomprimieren"),
        QStringLiteral("AcDBIndexCheck"), QStringLiteral("AcDBLoeschen"), QStringLiteral("AcDBExportieren"),
        QStringLiteral("AcDBImportieren"), QStringLiteral("AcDBConvertTVX1"), QStringLiteral("TBMediumNeu"),
        QStringLiteral("TBTitelNeu"), QStringLiteral("TBTitelInfo"), QStringLiteral("TBTitelAendern"),
        QStringLiteral("TBTitelLoeschen"), QStringLiteral("TBDruckStarten"),
        QStringLiteral("EdtSchnellSuche") };
    return names;
}

// Switched together by UpdateStatus as soon as the first title exists or the last one is gone. The
// two import commands get the opposite value there.
const QStringList &withTitles()
{
    static const QStringList names = { QStringLiteral("AcSuchen"), QStringLiteral("MnSuchen"),
        QStringLiteral("AcDrucken"), QStringLiteral("MnDrucken"), QStringLiteral("AcStatistik"),
        QStringLiteral("MnStatistik"), QStringLiteral("AcOrgaMedien"), QStringLiteral("AcOrgaAufnahmen"),
        QStringLiteral("AcOrgaProjekte"), QStringLiteral("AcOrgaStandorte"), QStringLiteral("AcSuchFrei"),
        QStringLiteral("AcSuchLeer"), QStringLiteral("AcDBExportieren") };
    return names;
}

// The toolbar's picture of a button kind: the desktop theme's icon where it
// has one, else our own (the standard button pictures at 22 pixels).
QIcon toolIcon(TImgButtonKind kind)
{
    // Pictures are counted from 0, so the kind with the value 3 takes picture 2.
    return QIcon(QPixmap::fromImage(StandardButtonImages(dsImages22).Image(int(kind) - 1)));
}

const QString SevereAdvice = QStringLiteral("Es wird empfohlen, das Programm zu beenden!");

} // namespace

TFrmMenue *FrmMenue()
{
    return mainForm;
}

QString MainWindowTitle()
{
    return ProgramTitle.isEmpty() ? QStringLiteral("Zorva's Tramvex") : ProgramTitle;
}

void TFrmMenue::ShowForAnotherStart()
{
    // The window comes back as the user left it: only a minimised one
    // changes, to the state it had before (a maximised one stays so).
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    // Raising and activating have an effect on a visible window, so they come after show().
    raise();
    activateWindow();
}

void TFrmMenue::SetTerminateHook(std::function<void()> hook)
{
    terminateHook = std::move(hook);
}

// The order of the create calls matters: createActions fills FActions, createMenus and
// createToolBar look their entries up in it by name, and createStatusBar connects to the actions
// registered by then. Called earlier, the lookups would yield null pointers.
TFrmMenue::TFrmMenue(QWidget *parent)
    : QMainWindow(parent)
{
    mainForm = this;
    // The handler that was in force is kept and put back by the destructor, since this one
    // captures the window.
    handlerBeforeMainWindow
        = SetUnhandledExceptionHandler([this](std::exception_ptr error) { AppException(std::move(error)); });
    setObjectName(QStringLiteral("FrmMenue"));
    setWindowTitle(MainWindowTitle());
    setFont(ProgramFont(QStringLiteral("Arial"), 12));
    setMinimumSize(760, 570);
    resize(900, 640);
    setProperty("HelpContext", 1000);
    // The windows' help buttons and F1 on a menu reach the help from the
    // start, not only once a help menu entry has been used.
    SetHelpContextHandler([](int context) { HelpSystem().HelpContext(context); });
    InstallMenuHelp();

    // The reserve and the ten hidden labels below are ballast. AppException frees them when memory
    // or window resources run out, which leaves room for showing the message.
    reserveMemory(10240);
    for (int i = 0; i < 10; ++i) {
        auto *label = new QLabel(this);
        label->hide();
        FSpareLabels.append(label);
    }
    // Made ahead of need: when memory is exhausted there may not be enough left to build a
    // message.
    MsgMemoryError = new TMsgMemoryError(this);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("PnClient"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PnTop = new QWidget(central);
    PnTop->setObjectName(QStringLiteral("PnTop"));
    PnTop->setFixedHeight(32);
    auto *top = new QHBoxLayout(PnTop);
    top->setContentsMargins(0, 0, 0, 0);
    TBMain = new QToolBar(PnTop);
    TBMain->setObjectName(QStringLiteral("TBMain"));
    TBMain->setIconSize(QSize(22, 22));
    top->addWidget(TBMain);
    createQuickSearch(top);
    column->addWidget(PnTop);

    PnProgressLine = new QWidget(central);
    PnProgressLine->setObjectName(QStringLiteral("PnProgressLine"));
    PnProgressLine->setFixedHeight(2);
    column->addWidget(PnProgressLine);

    SpLeft = new QSplitter(Qt::Horizontal, central);
    SpLeft->setObjectName(QStringLiteral("SpLeft"));
    SpLeft->setChildrenCollapsible(false);
    PnLeft = new QWidget(SpLeft);
    PnLeft->setObjectName(QStringLiteral("PnLeft"));
    PnLeft->setMinimumWidth(120);
    PnLeft->resize(260, PnLeft->height());
    PnLeft->hide();
    PnMain = new QWidget(SpLeft);
    PnMain->setObjectName(QStringLiteral("PnMain"));
    new QVBoxLayout(PnMain);
    PnMain->layout()->setContentsMargins(0, 0, 0, 0);
    SpLeft->addWidget(PnLeft);
    SpLeft->addWidget(PnMain);
    // Index 1 is PnMain, which takes the extra width when the window grows.
    SpLeft->setStretchFactor(1, 1);
    column->addWidget(SpLeft, 1);
    setCentralWidget(central);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    createDialogs();
    createDatabaseDialogs();
    createQuickInfoPanel();
    createMediaDialogs();
    connectMediaCommands();
    // Placeholders until UpdateStatus has counts to show; DisableDatabaseActions puts the same
    // text back.
    setStatusPanel(1, QStringLiteral("???"));
    setStatusPanel(3, QStringLiteral("???"));

    // Fires once after 300000 ms, that is five minutes. The event filter restarts it on input, so
    // its handler runs after five minutes without any.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(300000);
    Connect(Timer1, &QTimer::timeout, this, &TFrmMenue::Timer1Timer);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setSingleShot(true);
    Timer3->setInterval(3000);
    Connect(Timer3, &QTimer::timeout, this, &TFrmMenue::Timer3Timer);

    // Without a database the actions start as the form was designed: the
    // start-up steps switch them as the database demands.
    for (auto it = FActions.cbegin(); it != FActions.cend(); ++it)
        it.value()->setEnabled(actionAvailable(it.key()));
    EdtSchnellSuche->setEnabled(true);
    SetApplicationMainForm(this);
    // Program-wide rules of its windows: each lies wholly on its owner's
    // screen, a drop-down list has its box's font, and the menu wins an
    // accelerator from a control of the shown view.
    KeepWindowsOnScreen();
    InstallDropDownFonts();
    InstallMnemonicPrecedence();
    // The build number and the notice line come from the version block.
    ReadVersionInfo();
    // Stays in force beyond the constructor: StartUpSecondIdle removes it, or the destructor when
    // the start-up never got that far.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    DMPiktogramme = std::make_unique<TDMPiktogramme>();
    // New and changed pictograms are drawn in the pictogram editor.
    TDlgPicEditor::Install();
    // This handler and the next one capture the window, so the destructor has to take both back.
    // The second also needs MsgNichtBeenden, which createDialogs has made above.
    SetSecondStartHandler([this](const QStringList &) { ShowForAnotherStart(); });
    SetEndRefusal([this] { MsgNichtBeenden->Execute(); });
}

// Goes from outside to inside: first the handlers that point to this window, so that none is
// called on a half-destroyed one, then the settings while the buttons and panels they are read
// from still exist, then the views.
TFrmMenue::~TFrmMenue()
{
    // The exchange hands back the earlier handler and leaves the variable empty for a later
    // window.
    SetUnhandledExceptionHandler(std::exchange(handlerBeforeMainWindow, {}));
    SetSecondStartHandler({});
    SetEndRefusal({});
    SetPictogramEditor({});
    // Does nothing when ConfirmExitProgram has already saved; it covers the ends that do not go
    // through it.
    saveSettings();
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
    SetChangeShell(nullptr);
    // Its filter and the popup list's events read the window's members,
    // which go before the widgets: the list closes (and loses the focus)
    // while they are still there.
    delete FQuickSearchFilter;
    FQuickSearchFilter = nullptr;
    if (QWidget *popup = PLBSchnellSuche->Window()) {
        PLBSchnellSuche->CloseUp();
        delete popup;
    }
    // Takes the shown form out of PnMain first, so that it is no longer a child of this window
    // when its view is deleted below.
    SwitchView(nullptr);
    for (TView *view : std::as_const(FViews))
        delete view;
    FViews.clear();
    // The labels are children of the window. Deleting them here also removes them from its list of
    // children, so they are not deleted a second time.
    qDeleteAll(FSpareLabels);
    FSpareLabels.clear();
    FMemoryReserve.reset();
    // Cleared only while it still names this window, so that another window registered since then
    // keeps its place; the same holds for mainForm below.
    if (ApplicationMainForm() == this)
        SetApplicationMainForm(nullptr);
    if (mainForm == this)
        mainForm = nullptr;
}

void TFrmMenue::reserveMemory(qsizetype size)
{
    // The new block is allocated before the old one is released, so a failed allocation leaves the
    // earlier reserve in place.
    FMemoryReserve.reset(new char[size_t(size)]);
    // Touched, so that the pages are really the program's.
    std::memset(FMemoryReserve.get(), 0, size_t(size));
    FMemoryReserveSize = size;
}

int TFrmMenue::SpareLabelCount() const
{
    return int(FSpareLabels.size());
}

// Makes an action and registers it in FActions under its name, by which menus, toolbar and
// enabling code find it later. A name has to be unique: a second action of the same name would
// take the first one's place in the table.
QAction *TFrmMenue::addAction(const QString &name, const QString &caption, int tag, const QString &hint)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    action->setProperty("Tag", tag);
    // Without a hint the status tip stays empty and Qt derives the tooltip from the caption.
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        // The status bar has one line: each line break of the hint is one
        // blank there, the pair CR LF too.
        QString line = hint;
        // Has to come before the single characters are replaced: a hint "A", CR, LF, "B" becomes
        // "A B", while the other order would leave two blanks.
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        action->setStatusTip(line);
    }
    FActions.insert(name, action);
    return action;
}

void TFrmMenue::createActions()
{
    struct Def
    {
        const char *name;
        const char *caption;
        // For a view action the page to select. -1 marks a main entry, which names no particular
        // page.
        int tag;
        const char *hint;
    };
    static const Def defs[] = {
        { "AcProgExit", "&Beenden", 0, "Programm beenden" },
        { "AcMedienVerw", "&Medien-Verwaltung", -1, "Medien-Verwaltung anzeigen" },
        { "AcOrganisieren", "&Organisieren", -1, "Organisieren" },
        { "AcOrgaMedien", "&Medien-Liste", 0, "" },
        { "AcOrgaAufnahmen", "&Titel-/Aufnahmen-Liste", 1, "" },
        { "AcOrgaProjekte", "&Projekte", 2, "" },
        { "AcOrgaStandorte", "Stand&orte", 3, "" },
        { "AcOrgaStichworte", "Stich&worte", 4, "" },
        { "AcOrgaPersonen", "&Personen", 5, "" },
        { "AcOrgaKlasse", "&Klassifizierungen", 6, "" },
        { "AcSuchen", "&Suchen", -1, "Suchen" },
        { "AcSuchTitel", "&Titel", 1, "" },
        { "AcSuchStichworte", "&Sichworte", 3, "" },
        { "AcSuchPersonen", "&Personen", 4, "" },
        { "AcSuchInhalt", "&Inhalt/Kommentar", 5, "" },
        { "AcSuchExtra", "&Extra-Texte", 6, "" },
        { "AcSuchSzenen", "S&zenen/Motive", 7, "" },
        { "AcSuchMusik", "&Musik", 8, "" },
        { "AcSuchFilter", "&Filter", 9, "" },
        { "AcSuchLeer", "Leerstellen auf Kassetten ...", 0,
            "Sucht freien Platz (\"Leerstellen\") einer\r\ngewünschten Länge auf den Leer-Kassetten." },
        { "AcSuchFrei", "Freie Nummern", 0,
            "Sucht freien Nummern innerhalb\r\nder verwendeten Medien-Nummern." },
        { "AcDrucken", "&Drucken", 0, "Drucken" },
        { "AcDruEtiketten", "&Etiketten", 0, "" },
        { "AcDruEinleger", "Ein&leger", 1, "" },
        { "AcDruInhalt", "&Inhaltsverzeichnis", 2, "" },
        { "AcDruMZListen", "&Mehrzeilige Listen", 3, "" },
        { "AcDruEZListen", "&Einzeilige Listen", 4, "" },
        { "AcDruStarten", "Druck &starten", 0, "Startet den Druck der angezeigten Liste" },
        { "MIDruEinrichten", "&Drucker einrichten", 0, "" },
        { "AcStatistik", "St&atistik", -1, "Statistik" },
        { "AcStatKategorien", "&Kategorien", 0, "" },
        { "AcStatKlassen", "K&lassifizierungen", 1, "" },
        { "AcStatAufnInfos", "&Aufnahme-Infos", 2, "" },
        { "AcStatMedien", "&Medien", 3, "" },
        { "AcVorgaben", "&Vorgaben", -1, "Vorgaben" },
        { "AcVorgKategorien", "&Kategorien", 0, "" },
        { "AcVorgMedienInfos", "&Medien-Infos", 1, "" },
        { "AcVorgAnwInfos", "&Anwender-Infos", 2, "" },
        { "AcVorgPersStwInfos", "&Personen/Stichworte", 3, "" },
        { "AcVorgAufnInfos", "&Aufnahme-Infos", 4, "" },
        { "AcVorgAufnOpts", "&Bild- + Ton-Infos", 5, "" },
        { "AcDBWechseln", "&Wechseln zu", 0, "" },
        { "AcDBNeue", "&Neue anlegen ..", 0, "" },
        { "AcDBSuchen", "&Suchen ...", 0, "" },
        { "AcDBOeffnen", "&Öffnen ...", 0, "" },
        { "AcDBUmbenennen", "&Umbenennen ...", 0, "" },
        { "AcDBKopieren", "&Kopieren ...", 0,
            "Kopiert die aktuelle Datenbank\r\nin ein neues (leeres) Verzeichnis" },
        { "AcDBVerschieben", "&Verschieben ...", 0, "" },
        { "AcDBKomprimieren", "K&omprimieren", 0,
            "Entfernt gelöschte Datensätze\r\nendgültig aus der Datenbank" },
        { "AcDBIndexCheck", "In&dex überprüfen ...", 0, "" },
        { "AcDBLoeschen", "&Löschen", 0, "" },
        { "AcDBExportieren", "&Exportieren ...", 0, "Komplette Datenbank exportieren" },
        { "AcDBImportieren", "&Importieren ...", 0,
            "Komplette Datenbank importieren\r\n(nur wenn aktuelle Datenbank noch leer ist)" },
        { "AcDBConvertTVX1", "Daten-Übernahme aus Version 1", 0,
            "Übernimmt die Daten aus\r\nZorva's Tramvex Version 1" },
        { "MIDBSchliessen", "Schließen", 0, "" },
        { "AcExOptionen", "&Optionen", 0, "" },
        { "AcExVerleihVerw", "&Verleihverwaltung", -1, "Verleihverwaltung anzeigen" },
        { "AcExScanner", "Scanner auswählen ...", 0, "" },
        { "AcDBAutoBackup", "&Automatische Sicherung ...", 0,
            "Einstellungen für die automatische Datensicherung" },
        { "AcDBBackup", "Daten &sichern ...", 0, "" },
        { "AcDBRestore", "Daten &wiederherstellen ...", 0, "" },
        { "MIHilfeDirekt", "Direkte &Hilfe", 0, "" },
        { "MIHilfeInhalt", "&Inhalt der Hilfe", 0, "" },
        { "MIHilfeSchritte", "Erste Schritte", 0, "" },
        { "MIHilfeNeuVers2", "Neu in Version 2", 0, "" },
        { "MIHilfeInfo", "&Info über ...", 0, "" },
        { "TBMediumNeu", "Neues Medium", 0, "Legt ein neues Medium an." },
        { "TBTitelNeu", "Neuer Titel", 0, "Neuer Titel auf dem aktuellen Medium." },
        { "TBTitelInfo", "Titel-Info", 0, "Informationen zum\r\nangezeigten/markierten Titel." },
        { "TBTitelAendern", "Titel ändern", 0, "Angezeigter/markierter Titel ändern" },
        { "TBTitelLoeschen", "Titel entfernen", 0, "Angezeigter/markierter Titel entfernen" },
    };
    auto *views = new QActionGroup(this);
    // At most one main entry is checked, and none may be, as when no view is shown. The price is
    // that a click on the checked entry unchecks it, which viewActionTriggered has to undo.
    views->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const Def &def : defs) {
        QAction *action = addAction(QString::fromLatin1(def.name), QString::fromUtf8(def.caption), def.tag,
            QString::fromUtf8(def.hint));
        // Three cases follow: an action of a view leads to viewActionTriggered, one of the
        // window's own is connected by hand further down or elsewhere, and any other runs the
        // command installed under its name.
        const QString name = action->objectName();
        const int view = viewOfAction(name);
        if (view > 0) {
            // AcDrucken is a main entry with tag 0, so the tag alone does not identify it.
            const bool main = action->property("Tag").toInt() == -1 || name == QLatin1String("AcDrucken");
            if (main) {
                action->setCheckable(true);
                // SwitchView finds the main entries by this mark when it unchecks them.
                action->setProperty("GroupIndex", 1);
                views->addAction(action);
            }
            // View number and action are captured by value, since the connection outlives the loop
            // variables.
            Connect(action, &QAction::triggered, this,
                [this, view, action] { viewActionTriggered(view, action); });
        } else if (!isOwnAction(name)) {
            Connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
        }
    }
    FActions.value(QStringLiteral("MIHilfeDirekt"))->setShortcut(Qt::Key_F1);
    // With this context F1 also works while another window of the program is active, which the
    // handler below relies on.
    FActions.value(QStringLiteral("MIHilfeDirekt"))->setShortcutContext(Qt::ApplicationShortcut);
    Connect(FActions.value(QStringLiteral("MIDruEinrichten")), &QAction::triggered, this, [this] {
        // refusedDuringLongWork shows its message itself, so a caller merely has to stop.
        if (!refusedDuringLongWork())
            MIDruEinrichtenClick();
    });
    // No check for long work here: ConfirmExitProgram makes its own and answers with a different
    // message.
    Connect(FActions.value(QStringLiteral("AcProgExit")), &QAction::triggered, this,
        [this] { ConfirmExitProgram(); });
    Connect(FActions.value(QStringLiteral("AcDBIndexCheck")), &QAction::triggered, this, [this] {
        if (!refusedDuringLongWork())
            CheckIndexesAndReopen();
    });
    Connect(FActions.value(QStringLiteral("MIHilfeDirekt")), &QAction::triggered, this, [this] {
        // A window of its own above the main window (the recording info)
        // answers with its own context; the main window with its view's.
        int context = 0;
        if (const QWidget *focus = QApplication::focusWidget(); focus && focus->window() != window())
            context = NearestHelpContext(focus);
        // Reached with 0 when the focus lies in the main window, or when nothing around the
        // focused widget names a context. Without a shown view no help opens at all.
        if (context <= 0 && ShownViewForm)
            context = ShownViewForm->property("HelpContext").toInt();
        if (context > 0)
            HelpSystem().HelpContext(context);
    });
    Connect(FActions.value(QStringLiteral("MIHilfeInhalt")), &QAction::triggered, this,
        [] { HelpSystem().ShowTableOfContents(); });
    Connect(FActions.value(QStringLiteral("MIHilfeSchritte")), &QAction::triggered, this,
        [] { HelpSystem().HelpContext(118); });
    Connect(FActions.value(QStringLiteral("MIHilfeNeuVers2")), &QAction::triggered, this,
        [] { HelpSystem().HelpContext(119); });
    Connect(FActions.value(QStringLiteral("MIHilfeInfo")), &QAction::triggered, this,
        [this] { ShowProgramInfo(MainWindowTitle(), QString::fromLatin1(ProgramVersion), this); });
    // The action itself is invisible: only its submenu shows.
    FActions.value(QStringLiteral("AcExScanner"))->setVisible(false);
    FActions.value(QStringLiteral("MIDBSchliessen"))->setVisible(false);
    Connect(FActions.value(QStringLiteral("MIDBSchliessen")), &QAction::triggered, this, [this] {
        if (refusedDuringLongWork())
            return;
        // The loop above has also connected this entry to runCommand, which runs an installed
        // command. Closing here is the fallback for the case that there is none, so that the
        // database is not closed twice.
        if (!CommandInstalled(QStringLiteral("MIDBSchliessen")))
            CloseDatabase(false);
    });
}

// Puts the actions from createActions into menus and adds the names that come into being here.
// Names beginning with "Mn" are the menu bar entries; EnableActions treats them apart from the
// others.
void TFrmMenue::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Registers the menu in FMenus and its action in FActions under the same name, so that
    // setActionEnabled can switch a whole menu like a single entry.
    auto menu = [&](const char *name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        FMenus.insert(m->objectName(), m);
        FActions.insert(m->objectName(), m->menuAction());
        return m;
    };
    auto add = [&](QMenu *m, const char *name) { m->addAction(FActions.value(QString::fromLatin1(name))); };

    QMenu *programm = menu("MnProgramm", QStringLiteral("&Programm"));
    add(programm, "AcProgExit");

    // A plain entry in the menu bar without a submenu: a click passes on to AcMedienVerw.
    QAction *medien = bar->addAction(QStringLiteral("&Medien-Verwaltung"));
    medien->setObjectName(QStringLiteral("MnMedienVerw"));
    FActions.insert(medien->objectName(), medien);
    Connect(medien, &QAction::triggered, this, [this] {
        if (refusedDuringLongWork())
            return;
        QAction *main = FActions.value(QStringLiteral("AcMedienVerw"));
        // Triggering a checked entry would uncheck it, and its view is shown already.
        if (main->isEnabled() && !main->isChecked())
            main->trigger();
    });

    QMenu *orga = menu("MnOrganisieren", QStringLiteral("&Organisieren"));
    for (const char *name : { "AcOrgaMedien", "AcOrgaAufnahmen", "AcOrgaProjekte", "AcOrgaStandorte",
             "AcOrgaStichworte", "AcOrgaPersonen", "AcOrgaKlasse" })
        add(orga, name);

    QMenu *suchen = menu("MnSuchen", QStringLiteral("&Suchen"));
    for (const char *name : { "AcSuchTitel", "AcSuchStichworte", "AcSuchPersonen", "AcSuchInhalt",
             "AcSuchExtra", "AcSuchSzenen", "AcSuchMusik", "AcSuchFilter" })
        add(suchen, name);
    suchen->addSeparator();
    add(suchen, "AcSuchLeer");
    add(suchen, "AcSuchFrei");

    QMenu *drucken = menu("MnDrucken", QStringLiteral("&Drucken"));
    for (const char *name :
        { "AcDruEtiketten", "AcDruEinleger", "AcDruInhalt", "AcDruMZListen", "AcDruEZListen" })
        add(drucken, name);
    drucken->addSeparator();
    add(drucken, "AcDruStarten");
    add(drucken, "MIDruEinrichten");

    QMenu *statistik = menu("MnStatistik", QStringLiteral("St&atistik"));
    for (const char *name : { "AcStatKategorien", "AcStatKlassen", "AcStatAufnInfos", "AcStatMedien" })
        add(statistik, name);

    QMenu *vorgaben = menu("MnVorgaben", QStringLiteral("&Vorgaben"));
    for (const char *name : { "AcVorgKategorien", "AcVorgMedienInfos", "AcVorgAnwInfos", "AcVorgPersStwInfos",
             "AcVorgAufnInfos", "AcVorgAufnOpts" })
        add(vorgaben, name);

    QMenu *datenbank = menu("MnDatenbank", QStringLiteral("Daten&bank"));
    auto *wechseln = new QMenu(QStringLiteral("&Wechseln zu"), datenbank);
    wechseln->setObjectName(QStringLiteral("MIDBWechseln"));
    FMenus.insert(wechseln->objectName(), wechseln);
    QAction *switchAction = FActions.value(QStringLiteral("AcDBWechseln"));
    // The submenu hangs on the action itself, so FillSwitchDatabaseMenu can disable the entry as a
    // whole when there is nothing to switch to.
    switchAction->setMenu(wechseln);
    datenbank->addAction(switchAction);
    for (const char *name : { "AcDBNeue", "AcDBSuchen", "AcDBOeffnen", "AcDBUmbenennen", "AcDBKopieren",
             "AcDBVerschieben", "AcDBKomprimieren", "AcDBIndexCheck", "AcDBLoeschen" })
        add(datenbank, name);
    datenbank->addSeparator();
    add(datenbank, "AcDBExportieren");
    add(datenbank, "AcDBImportieren");
    datenbank->addSeparator();
    add(datenbank, "AcDBConvertTVX1");
    FActions.value(QStringLiteral("AcDBConvertTVX1"))
        ->setProperty("MenuItem", QStringLiteral("MIDBConvertTVX1"));
    add(datenbank, "MIDBSchliessen");

    QMenu *extras = menu("MnExtras", QStringLiteral("&Extras"));
    add(extras, "AcExOptionen");
    add(extras, "AcExVerleihVerw");
    auto *scanner = new QMenu(QStringLiteral("Scanner auswählen ..."), extras);
    scanner->setObjectName(QStringLiteral("MIExScanner"));
    FMenus.insert(scanner->objectName(), scanner);
    extras->addMenu(scanner);
    scanner->menuAction()->setEnabled(false);
    extras->addSeparator();
    auto *sicherung = new QMenu(QStringLiteral("&Datensicherung"), extras);
    sicherung->setObjectName(QStringLiteral("MIExDatensicherung"));
    FMenus.insert(sicherung->objectName(), sicherung);
    extras->addMenu(sicherung);
    add(sicherung, "AcDBAutoBackup");
    add(sicherung, "AcDBBackup");
    add(sicherung, "AcDBRestore");

    QMenu *hilfe = menu("MnHilfe", QStringLiteral("&Hilfe"));
    add(hilfe, "MIHilfeDirekt");
    add(hilfe, "MIHilfeInhalt");
    add(hilfe, "MIHilfeSchritte");
    add(hilfe, "MIHilfeNeuVers2");
    hilfe->addSeparator();
    add(hilfe, "MIHilfeInfo");

    // The help contexts of the entries, for help on a selected entry.
    static const QList<std::pair<const char *, int>> contexts = { { "AcOrgaMedien", 140 },
        { "AcOrgaAufnahmen", 432 }, { "AcOrgaProjekte", 461 }, { "AcOrgaStandorte", 379 },
        { "AcOrgaStichworte", 6 }, { "AcOrgaPersonen", 362 }, { "AcOrgaKlasse", 9 }, { "AcSuchTitel", 143 },
        { "AcSuchStichworte", 120 }, { "AcSuchPersonen", 144 }, { "AcSuchInhalt", 588 },
        { "AcSuchExtra", 408 }, { "AcSuchSzenen", 404 }, { "AcSuchMusik", 79 }, { "AcSuchFilter", 133 },
        { "AcSuchLeer", 1160 }, { "AcSuchFrei", 1150 }, { "AcDruEtiketten", 43 }, { "AcDruEinleger", 43 },
        { "AcDruInhalt", 183 }, { "AcDruMZListen", 41 }, { "AcDruEZListen", 356 },
        { "AcStatKategorien", 484 }, { "AcStatKlassen", 407 }, { "AcStatAufnInfos", 157 },
        { "AcStatMedien", 481 }, { "AcVorgKategorien", 126 }, { "AcVorgMedienInfos", 68 },
        { "AcVorgPersStwInfos", 136 }, { "AcVorgAufnInfos", 148 }, { "AcVorgAufnOpts", 523 },
        { "AcDBWechseln", 474 }, { "AcDBNeue", 550 }, { "AcDBSuchen", 413 }, { "AcDBOeffnen", 412 },
        { "AcDBUmbenennen", 469 }, { "AcDBKopieren", 33 }, { "AcDBVerschieben", 27 },
        { "AcDBKomprimieren", 427 }, { "AcDBLoeschen", 423 }, { "AcDBExportieren", 509 },
        { "AcDBImportieren", 424 }, { "AcDBConvertTVX1", 414 }, { "AcExOptionen", 97 },
        { "AcExVerleihVerw", 534 }, { "AcDBAutoBackup", 549 }, { "AcDBBackup", 329 },
        { "AcDBRestore", 330 } };
    // The lookup is used without a null check, so a name added to this table must exist in
    // FActions.
    for (const auto &[name, context] : contexts)
        FActions.value(QString::fromLatin1(name))->setProperty("HelpContext", context);
    sicherung->menuAction()->setProperty("HelpContext", 317);
}

// Builds the buttons on top of existing actions. A button with an action takes over its behaviour
// and state; the one without, TBQuickInfo, is a plain switch for the left panel.
void TFrmMenue::createToolBar()
{
    struct Def
    {
        const char *button;
        const char *action;
        TImgButtonKind kind;
        bool separatorAfter;
    };
    static const Def defs[] = {
        { "TBProgExit", "AcProgExit", bkExit, true },
        { "TBQuickInfo", nullptr, bkDblArrowRight, true },
        { "TBMedienVerw", "AcMedienVerw", bkFileOpen, false },
        { "TBOrganisieren", "AcOrganisieren", bkAlphaSort, false },
        { "TBSuchen", "AcSuchen", bkFolderFind, false },
        { "TBDrucken", "AcDrucken", bkPrinter, false },
        { "TBStatistik", "AcStatistik", bkAction, false },
        { "TBVerleihVerw", "AcExVerleihVerw", bkReplace, false },
        { "TBVorgaben", "AcVorgaben", bkOptions, true },
        { "TBSuchFrei", "AcSuchFrei", bkZoomIn, false },
        { "TBSuchLeer", "AcSuchLeer", bkZoomOut, true },
        { "TBMediumNeu", "TBMediumNeu", bkFileNew, true },
        { "TBTitelNeu", "TBTitelNeu", bkNew, false },
        { "TBTitelInfo", "TBTitelInfo", bkInfo, false },
        { "TBTitelAendern", "TBTitelAendern", bkEdit, true },
        { "TBTitelLoeschen", "TBTitelLoeschen", bkDelete, true },
        { "TBDruckStarten", "AcDruStarten", bkStartPrint, false },
    };
    for (const Def &def : defs) {
        auto *button = new QToolButton(TBMain);
        button->setObjectName(QString::fromLatin1(def.button));
        button->setFixedSize(27, 26);
        button->setAutoRaise(true);
        if (def.action) {
            QAction *action = FActions.value(QString::fromLatin1(def.action));
            // The icon is set on the action, not on the button, so the menu entry of the same
            // action has it too.
            action->setIcon(toolIcon(def.kind));
            // From here the button follows the action: text, icon, enabled and checked state.
            // ShowCurrentView can therefore ask the buttons which view is chosen.
            button->setDefaultAction(action);
        } else {
            button->setCheckable(true);
            button->setIcon(toolIcon(def.kind));
            button->setToolTip(QStringLiteral("Quick-Info anzeigen/verbergen"));
            Connect(button, &QToolButton::toggled, this, [this] { UpdateQuickInfoPanel(); });
        }
        // Without a picture the button shows the first two letters of its caption, with the
        // accelerator mark removed: "&Suchen" gives "Su".
        if (button->icon().isNull())
            button->setText(button->defaultAction()
                    ? button->defaultAction()->text().remove(QLatin1Char('&')).left(2)
                    : QStringLiteral("QI"));
        TBMain->addWidget(button);
        // Lets eventFilter hold back the status hint of a disabled button.
        button->installEventFilter(this);
        FButtons.insert(button->objectName(), button);
        if (def.separatorAfter)
            TBMain->addSeparator();
    }
    // The toolbar shows the button's own hint, which differs from the menu
    // entry's for some views.
    FButtons.value(QStringLiteral("TBMedienVerw"))->setToolTip(QStringLiteral("Medien-Verwaltung anzeigen"));
}

void TFrmMenue::createStatusBar()
{
    SBMain = statusBar();
    SBMain->setObjectName(QStringLiteral("SBMain"));
    SBMain->setSizeGripEnabled(true);
    struct Def
    {
        const char *text;
        int width;
        Qt::Alignment align;
    };
    // Captions stand at the even indices, values at the odd ones: 1 is the number of media, 3 the
    // number of titles, 5 the database. setStatusPanel is called with these numbers, so a new
    // panel in between would shift them.
    static const Def defs[] = {
        { "Medien:", 60, Qt::AlignRight },
        { "", 50, Qt::AlignHCenter },
        { "Titel:", 40, Qt::AlignRight },
        { "", 50, Qt::AlignHCenter },
        { "Datenbank:", 80, Qt::AlignRight },
        { "", 50, Qt::AlignLeft },
    };
    for (const Def &def : defs) {
        auto *label = new QLabel(QString::fromUtf8(def.text), SBMain);
        label->setAlignment(def.align | Qt::AlignVCenter);
        label->setMinimumWidth(def.width);
        // The loop has no index, so the last panel is recognised by its address. It takes the
        // remaining width because it shows name and folder of the database; the others have a
        // fixed width.
        if (&def == &defs[5])
            SBMain->addWidget(label, 1);
        else {
            label->setFixedWidth(def.width);
            SBMain->addWidget(label);
        }
        FPanels.append(label);
    }
    // A button that a command disables under the pointer gets no leave, so
    // its hint would stay in place of the counts until another button is
    // hovered: the hint of a command goes as the command is disabled.
    for (QAction *action : std::as_const(FActions)) {
        Connect(action, &QAction::enabledChanged, SBMain, [this, action](bool enabled) {
            // The text is compared first, so that the disabling of one command does not wipe a
            // hint that belongs to another or a message of different origin.
            if (!enabled && !action->statusTip().isEmpty() && SBMain->currentMessage() == action->statusTip())
                SBMain->clearMessage();
        });
    }
}

// Makes the messages once, to be reused whenever they are needed. Each "%s" is filled in order
// from the list given to ExecuteFmt, so the lines here and the lists at the calls have to agree in
// number and order.
void TFrmMenue::createDialogs()
{
    createPrinterDialogs();
    DlgExitProgram = MakeMessage(this, "DlgExitProgram", QStringLiteral("Programm beenden"), mtConfirmation,
        { QStringLiteral("Wollen Sie die Anwendung wirklich beenden?") }, { mbYes, mbNo });
    // The second button is "No", so Enter alone does not end the program.
    DlgExitProgram->SetBtnDefault(2);
    // Ours: the end asked for in the middle of long work.
    MsgNichtBeenden = MakeMessage(this, "MsgNichtBeenden", QStringLiteral("Programm beenden"), mtInformation,
        { QStringLiteral("Das Programm kann erst beendet werden,"),
            QStringLiteral("wenn der laufende Vorgang abgeschlossen ist.") });
    // Ours: a command asked for in the middle of long work.
    MsgVorgangLaeuft
        = MakeMessage(this, "MsgVorgangLaeuft", QStringLiteral("Bitte warten ..."), mtInformation,
            { QStringLiteral("Dieser Befehl ist erst möglich,"),
                QStringLiteral("wenn der laufende Vorgang abgeschlossen ist.") });
    MsgMaskError = MakeMessage(this, "MsgMaskError", QStringLiteral("Falsche Eingabe!"), mtInformation,
        { QStringLiteral("Bei der Eingabe ist folgender Fehler aufgetreten:"), QStringLiteral("%s") });
    MsgException = MakeMessage(this, "MsgException", QStringLiteral("Schwerer Programm-Fehler"), mtError,
        { QStringLiteral("Im Programm trat folgender Fehler auf:"), QStringLiteral("%s"), QString(),
            QStringLiteral("%s") });
    // Ours: a file or folder that cannot be made or written (a full disk,
    // a missing folder or right) is no fault of the program.
    MsgFileError
        = MakeMessage(this, "MsgFileError", QStringLiteral("Fehler!"), mtError, { QStringLiteral("%s") });
    DlgTabError = MakeMessage(this, "DlgTabError", QStringLiteral("Datenbank-Fehler!"), mtError,
        { QStringLiteral("Im Programm trat folgender Fehler auf:"), QStringLiteral("%s"), QString(),
            QStringLiteral("Tabelle:  %s"), QString(),
            QStringLiteral(
                "Eventuell liegt dies an einem beschädigten Index, den Sie mit \"Index überprüfen\""),
            QStringLiteral("ggf. korrigieren  können."), QString(),
            QStringLiteral("Sollte der gleiche Fehler bei einem Neustart des Programms wieder auftreten, "),
            QStringLiteral("könnte dies darauf hinweisen, dass die Datenbank schwerer beschädigt ist."),
            QString(),
            QStringLiteral(
                "Stellen Sie in diesem Falle die Datenbank mit \"Wiederherstellen\" wieder her.") });
    // The answer of Execute counts the buttons from 1: reportTableError takes 1 as the index check
    // and 2 as the restore, and does nothing for 3. The order here must therefore not change
    // alone.
    SetOwnButtons(DlgTabError,
        { QStringLiteral("&Index überprüfen"), QStringLiteral("&Wiederherstellen"),
            QStringLiteral("&Schließen") });
    MsgNoNewDatabase = MakeMessage(this, "MsgNoNewDatabase", QStringLiteral("Keine Datenbank!"), mtError,
        { QStringLiteral("Es wurde KEINE neue Datenbank angelegt!"), QString(),
            QStringLiteral("Ohne eine Datenbank kann das Programm"), QStringLiteral("keine Daten verwalten."),
            QString(), QStringLiteral("Beenden Sie das Programm oder legen"),
            QStringLiteral("Sie mit \"Datenbank/Neue anlegen ...\""),
            QStringLiteral("eine neue, leere Datenbank an!") });
    DlgOldImport = MakeMessage(this, "DlgOldImport", QStringLiteral("Datenübernahme?"), mtConfirmation,
        { QStringLiteral("Das Programm hat eine Datenbank einer früheren Version"),
            QStringLiteral("dieses Programmes auf Ihrem Rechner gefunden."), QString(),
            QStringLiteral("Damit Sie diese Daten auch mit der aktuellen Version nutzen"),
            QStringLiteral("können, müssen diese in das neue Datenformat übertragen und"),
            QStringLiteral("in die aktuelle Datenbank der Version 5 übernommen werden."),
            QStringLiteral("Die Daten der alten Datenbank bleiben dabei weiterhin bestehen."), QString(),
            QStringLiteral("Die Möglichkeit der Datenübernahme aus einer früheren Version"),
            QStringLiteral("besteht nur solange, wie in der aktuellen Datenbank noch kein"),
            QStringLiteral("Medium angelegt wurde. "), QString(),
            QStringLiteral("Soll die Datenübernahme in die Version 5 nun beginnen?"),
            QStringLiteral("(Je nach Menge der Daten kann dies einige Minuten dauern!)") },
        { mbYes, mbNo });
    DlgNoDatabase = MakeMessage(this, "DlgNoDatabase", QStringLiteral("Datenbank nicht gefunden!"), mtError,
        { QStringLiteral("Die Datenbank \"%s\" kann in dem erwarteten Verzeichnis "),
            QStringLiteral("\"%s\" "), QStringLiteral("nicht gefunden werden!") });
    // ReportOpenResult maps 1 to 3 to a command in this order. For 4 it runs none: it leaves the
    // current folder empty, and StartUpSecondIdle then offers a new database.
    SetOwnButtons(DlgNoDatabase,
        { QStringLiteral("&suchen"), QStringLiteral("&wiederherstellen"), QStringLiteral("&Andere Datenbank"),
            QStringLiteral("&Neue Datenbank") });
    // Escape and the close box take the choice that does nothing more.
    DlgNoDatabase->DlgButtons.last().Cancel = true;
    DlgNoDatabase->CheckBoxCaption
        = QStringLiteral("Hinweise auf diese Datenbank aus dem Programm entfernen.");
    MsgNoAccess = MakeMessage(this, "MsgNoAccess", QStringLiteral("Keine Zugriffsrechte!"), mtError,
        { QStringLiteral("Die Datenbank \"%s\" im Verzeichnis"), QStringLiteral("\"%s\""),
            QStringLiteral("kann nicht geöffnet werden: für das Verzeichnis bestehen keine Zugriffsrechte."),
            QString(), QStringLiteral("Öffnen Sie mit \"Datenbank/Wechseln zu\" oder \"Datenbank/Öffnen\""),
            QStringLiteral(
                "eine andere Datenbank, oder lassen Sie sich die Rechte für das Verzeichnis geben.") });
    // The three places are filled with the program's version and twice with that of the database.
    MsgDBVersion = MakeMessage(this, "MsgDBVersion", QStringLiteral("Datenbank-Fehler!"), mtError,
        { QStringLiteral("Es wurde eine Datenbank gefunden, die vermutlich von einer"),
            QStringLiteral("HÖHEREN Version dieses Programms erzeugt wurde."), QString(),
            QStringLiteral("Dieses Programm hat die Version %s, die gefundene Datenbank wurde mit"),
            QStringLiteral("einer Programm-Version %s (oder höher) erzeugt. "), QString(),
            QStringLiteral(
                "Um Datenverluste zu vermeiden, sollten Sie die Version %s (oder höher) installieren."),
            QString(),
            QStringLiteral("Das vorliegenden Programm kann mit dieser Datenbank nicht arbeiten!") });
    // Shared by MsgTabError and MsgExclusive, which are therefore both filled with the table first
    // and the reason second.
    const QStringList tableLines = { QStringLiteral("Die Tabelle \"%s\" konnte nicht geöffnet werden!"),
        QString(), QStringLiteral("Grund: %s"), QString() };
    MsgTabError = MakeMessage(this, "MsgTabError", QStringLiteral("Fehler in der Datenbank!"), mtError,
        tableLines
            + QStringList {
                QStringLiteral("Mit \"Wiederherstellen\" können Sie die Datenbank mit Hilfe einer"),
                QStringLiteral("(hoffentlich) vorhandenen Sicherungsdatei wiederherstellen.") });
    SetOwnButtons(MsgTabError, { QStringLiteral("&Wiederherstellen"), QStringLiteral("&Schließen") });
    MsgExclusive = MakeMessage(this, "MsgExclusive", QStringLiteral("Datenbank gesperrt!"), mtError,
        tableLines
            + QStringList { QStringLiteral("Öffnen Sie mit \"Datenbank/Wechseln\" oder \"Datenbank/Öffnen\""),
                QStringLiteral("eine andere Datenbank oder starten Sie das Programm erst wieder, "),
                QStringLiteral("wenn das andere Programm, das derzeit (ggf. von einem anderen PC aus)"),
                QStringLiteral("auf die Datenbank zugreift, beendet wurde.") });
    MsgIndexError = MakeMessage(this, "MsgIndexError", QStringLiteral("Fehler in Datenbank!"), mtError,
        { QStringLiteral("Bei Tabelle \"%s\" ist vermutlich eine Index-Datei beschädigt!"), QString(),
            QStringLiteral("Grund: %s"), QString(),
            QStringLiteral("Sie sollten zunächst mit \"Reparieren\" die Index-Dateien überprüfen"),
            QStringLiteral("und ggf. reparieren lassen."), QString(),
            QStringLiteral("Sollte dies nicht möglich sein, bzw. der Fehler erneut auftreten, "),
            QStringLiteral("so sollten Sie mit \"Wiederherstellen\" die Datenbank mit Hilfe einer "),
            QStringLiteral("(hoffentlich) vorhandenen Sicherungsdatei wiederherstellen.") });
    SetOwnButtons(MsgIndexError,
        { QStringLiteral("&Index reparieren"), QStringLiteral("&Wiederherstellen"),
            QStringLiteral("&Schließen") });
    // Shared by DlgDBReadOnly and DlgDBError, filled with name and folder; DlgDBError takes the
    // cause as a third text.
    const QStringList openLines = { QStringLiteral("Beim Öffnen der Datenbank \"%s\" "),
        QStringLiteral("im Verzeichnis \"%s\" trat folgenden Fehler auf:"), QString() };
    DlgDBReadOnly = MakeMessage(this, "DlgDBReadOnly", QStringLiteral("Fehler beim Öffnen der Datenbank!"),
        mtError,
        openLines
            + QStringList { QStringLiteral("Die Datenbank ist schreibgeschützt."), QString(),
                QStringLiteral("Damit das Programm die angegebene Datenbank verwenden kann, muss"),
                QStringLiteral("diese auch änderbar sein und darf daher nicht schreibgeschützt sein."),
                QString(),
                QStringLiteral("Vermutlich liegt die Datenbank auf einem nicht beschreibbaren Medium, wie"),
                QStringLiteral(
                    "z.B. einer CD-R, oder Sie besitzen nicht die notwendigen Schreibrechte für das"),
                QStringLiteral("angegebene Datenbank-Verzeichnis. Es könnte auch sein, dass bei einigen"),
                QStringLiteral("oder allen Datenbank-Dateien das \"Schreibgeschützt\"-Attribut gesetzt"),
                QStringLiteral("ist. Dies kann vorkommen, wenn diese Dateien z.B. von einer CD-R kopiert"),
                QStringLiteral("wurden. Das \"Schreibgeschützt\"-Attribut kann im Windows-Explorer geändert"),
                QStringLiteral("werden. Nähere Informationen entnehmen Sie der Windows-Hilfe unter "),
                QStringLiteral("\"Datei-Eigenschaften\"."), QString(), QString() });
    DlgDBError = MakeMessage(this, "DlgDBError", QStringLiteral("Fehler beim Öffnen der Datenbank!"), mtError,
        openLines + QStringList { QStringLiteral("%s"), QString() });
}

QAction *TFrmMenue::Action(const QString &name) const
{
    // Gives nullptr for an unknown name, as ToolButton and Menu do.
    return FActions.value(name);
}

QStringList TFrmMenue::ActionStates() const
{
    QStringList states;
    for (auto it = FActions.cbegin(); it != FActions.cend(); ++it)
        states << it.key() + (it.value()->isEnabled() ? QStringLiteral("=1") : QStringLiteral("=0"));
    states << QStringLiteral("EdtSchnellSuche=") + (EdtSchnellSuche->isEnabled() ? u'1' : u'0');
    // Sorting makes the result independent of the table's order. The view number is added
    // afterwards and so stays the last entry.
    states.sort();
    states << QStringLiteral("view=%1").arg(ShownView);
    return states;
}

QToolButton *TFrmMenue::ToolButton(const QString &name) const
{
    return FButtons.value(name);
}

QMenu *TFrmMenue::Menu(const QString &name) const
{
    return FMenus.value(name);
}

QString TFrmMenue::StatusPanelText(int panel) const
{
    return panel >= 0 && panel < FPanels.size() ? FPanels[panel]->text() : QString();
}

void TFrmMenue::setStatusPanel(int panel, const QString &text)
{
    if (panel >= 0 && panel < FPanels.size())
        FPanels[panel]->setText(text);
}

TView *TFrmMenue::View(int number) const
{
    // Gives nullptr for a view that has not been shown yet, since views are made by ShowViewNumber
    // on first use.
    return FViews.value(number);
}

// Tells whether an action can do anything with what is installed now, whatever the state of the
// database. The questions go from special to general, and the first that applies decides.
bool TFrmMenue::actionAvailable(const QString &name) const
{
    bool known = false;
    // The media commands answer first; known tells whether the name was one of theirs, and if so
    // that answer is final.
    const bool media = mediaCommandAvailable(name, known);
    if (known)
        return media;
    // Has to stand before the question for own actions, since this name is in that list too and
    // would count as available without an installed check.
    if (name == QLatin1String("AcDBIndexCheck"))
        return IndexCheckInstalled();
    if (name == QLatin1String("EdtSchnellSuche") || isOwnAction(name))
        return true;
    // Belongs to no single view: it can work as soon as one of the three views named here is
    // registered, because runCommand lets the shown view print.
    if (name == QLatin1String("AcDruStarten"))
        return ViewRegistered(ViewOrganisieren) || ViewRegistered(ViewSuchen) || ViewRegistered(ViewDrucken);
    const int view = viewOfAction(name);
    if (view > 0)
        return ViewRegistered(view) && ViewPageAvailable(name);
    return CommandInstalled(name);
}

void TFrmMenue::setActionEnabled(const QString &name, bool enabled)
{
    // A wish to enable counts only for an available action, while switching off works in any case.
    const bool on = enabled && actionAvailable(name);
    if (name == QLatin1String("EdtSchnellSuche")) {
        EdtSchnellSuche->setEnabled(on);
        return;
    }
    if (QAction *action = FActions.value(name)) {
        // Names beginning with "Mn" are switched at once, since EnableActions leaves them alone.
        // For the others, during a block, only the state to be restored afterwards is noted:
        // despite its name FBlocked holds the actions that will be on again.
        if (FActionsEnabled || name.startsWith(QLatin1String("Mn")))
            action->setEnabled(on);
        else if (on)
            FBlocked.insert(name);
        else
            FBlocked.remove(name);
    }
}

// Runs the command installed under the name. An installed handler has priority over the built-in
// printing, and a name that has neither does nothing.
void TFrmMenue::runCommand(const QString &name)
{
    if (refusedDuringLongWork())
        return;
    if (TCommandHandler handler = Command(name)) {
        handler();
        return;
    }
    if (name == QLatin1String("AcDruStarten")) {
        TView *view = FViews.value(ShownView);
        // Asked again here, since the command can be run while no view is shown or while the shown
        // one has nothing to print.
        if (view && view->CanPrint())
            view->PrintView();
    }
}

void TFrmMenue::ApplyOptionsToViews()
{
    for (TView *view : std::as_const(FViews))
        view->OptionsApplied();
}

void TFrmMenue::viewActionTriggered(int number, QAction *action)
{
    if (refusedDuringLongWork()) {
        // The group checked the entry as it was triggered: the view shown
        // stays the checked one.
        if (action->isCheckable()) {
            action->setChecked(false);
            // Without a shown view the name is empty and the lookup gives nullptr, so no entry
            // gets checked.
            if (QAction *shown = FActions.value(QString::fromLatin1(MainViewAction(ShownView))))
                shown->setChecked(true);
        }
        return;
    }
    // The main entries of the media and lending windows only act when the
    // view is not shown yet; every other entry selects its page.
    const QString name = action->objectName();
    if ((name == QLatin1String("AcMedienVerw") || name == QLatin1String("AcExVerleihVerw"))
        && ShownView == number) {
        // The click has just unchecked the entry, as the group allows none to be checked, so it is
        // checked again.
        action->setChecked(true);
        return;
    }
    ShowViewNumber(number, action->property("Tag").toInt());
}

// Brings a view to the front. If it is already shown, only the page changes; otherwise it is made
// if necessary, placed in PnMain, filled and exchanged for the old one. An unregistered number
// changes nothing.
void TFrmMenue::ShowViewNumber(int number, int page)
{
    if (!ViewRegistered(number))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on each way out, the early returns and exceptions included.
    struct CursorBack
    {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } back;
    TView *view = FViews.value(number);
    // The number alone is not enough: SwitchView(nullptr) removes the form but leaves ShownView as
    // it was, and then the view has to be placed again.
    if (view && ShownView == number && ShownViewForm == view->Form()) {
        view->SelectPage(page);
        UpdateToolButtons();
        return;
    }
    if (!view) {
        view = MakeView(number);
        // Nothing has been changed yet, so the old view stays in place.
        if (!view)
            return;
        FViews.insert(number, view);
    }
    QWidget *form = view->Form();
    // Changing the parent hides the form. It becomes visible in SwitchView, after ShowView has
    // prepared the page, so the user does not see it half filled.
    form->setParent(PnMain);
    PnMain->layout()->addWidget(form);
    view->ShowView(page);
    SwitchView(form);
    ShownView = number;
    // Checking this entry unchecks the previous main entry through the action group. It is needed
    // for calls that do not come from the entry itself, such as ShowCurrentView.
    FActions.value(QString::fromLatin1(MainViewAction(number)))->setChecked(true);
    UpdateQuickInfoPanel();
    UpdateToolButtons();
}

// Replaces the form in PnMain; nullptr leaves the window without a view. Neither ShownView nor the
// check mark of a new view is set here: ShowViewNumber does that afterwards.
void TFrmMenue::SwitchView(QWidget *form)
{
    if (ShownViewForm && ShownViewForm != form) {
        for (auto it = FViews.cbegin(); it != FViews.cend(); ++it) {
            // The old view is looked up by its form, which is what really stands in the window.
            if (it.value()->Form() == ShownViewForm) {
                it.value()->HideView();
                break;
            }
        }
        ShownViewForm->hide();
        PnMain->layout()->removeWidget(ShownViewForm);
        // Without a parent the form survives outside the window and waits in its view until it is
        // shown again.
        ShownViewForm->setParent(nullptr);
    }
    // A database that failed to open belongs to whoever holds it: its
    // settings file is never written.
    if (DatabaseIni && !DatabaseOpenFailed()) {
        try {
            DatabaseIni->UpdateFile();
        } catch (...) {
            // A settings file that cannot be written now is written at the end.
        }
    }
    ShownViewForm = form;
    if (form) {
        setWindowTitle(MainWindowTitle() + QStringLiteral(" - ") + form->windowTitle());
        form->show();
    } else {
        setWindowTitle(MainWindowTitle());
        // Clears the mark of the view that was shown; with a new form this is left to the action
        // group.
        for (QAction *action : FActions) {
            if (action->property("GroupIndex").toInt() == 1)
                action->setChecked(false);
        }
    }
}

// Reads the wanted view from the toolbar, whose buttons follow the checked main entries. Search,
// print and statistics must also be enabled, because UpdateStatus switches them off without
// titles: if the last title goes while the search button is down, the media view appears instead.
void TFrmMenue::ShowCurrentView()
{
    auto down = [this](const char *name) { return FButtons.value(QString::fromLatin1(name))->isChecked(); };
    auto usable = [this](const char *name) { return FButtons.value(QString::fromLatin1(name))->isEnabled(); };
    if (down("TBOrganisieren"))
        ShowViewNumber(ViewOrganisieren, -1);
    else if (down("TBVorgaben"))
        ShowViewNumber(ViewVorgaben, -1);
    else if (usable("TBSuchen") && down("TBSuchen"))
        ShowViewNumber(ViewSuchen, -1);
    else if (usable("TBDrucken") && down("TBDrucken"))
        ShowViewNumber(ViewDrucken, -1);
    else if (usable("TBStatistik") && down("TBStatistik"))
        ShowViewNumber(ViewStatistik, -1);
    else
        ShowViewNumber(ViewMedienVerw, -1);
}

// Deletes a view so that the next use makes it anew. The shown view is put back untouched, since
// its form still stands in the window; an unmade view is ignored.
void TFrmMenue::FreeView(int number)
{
    TView *view = FViews.take(number);
    if (!view)
        return;
    if (view->Form() == ShownViewForm) {
        FViews.insert(number, view);
        return;
    }
    delete view;
}

// Enables what needs no more than an open database and informs the views that exist. What depends
// on titles or on the current medium is decided by UpdateStatus and UpdateToolButtons.
void TFrmMenue::EnableDatabaseActions()
{
    for (const QString &name : enabledAfterOpening())
        setActionEnabled(name, true);
    for (int number : { ViewDrucken, ViewOrganisieren, ViewSuchen, ViewVerleihVerw, ViewVorgaben }) {
        if (TView *view = FViews.value(number))
            view->DatabaseOpened();
    }
}

void TFrmMenue::DisableDatabaseActions()
{
    for (const QString &name : disabledWithoutDatabase())
        setActionEnabled(name, false);
    // With a known table folder there is something to restore into, even if the database could not
    // be opened.
    setActionEnabled(QStringLiteral("AcDBRestore"), !CurrentDBTablesFolder.isEmpty());
    FActions.value(QStringLiteral("MnMedienVerw"))->setIcon(QIcon());
    setStatusPanel(1, QStringLiteral("???"));
    setStatusPanel(3, QStringLiteral("???"));
    setStatusPanel(5, QString());
}

// Shows the counts and switches the title-dependent actions when the first title appears or the
// last one goes. force switches them in any case, as after opening, when their present state says
// nothing.
void TFrmMenue::UpdateStatus(bool force)
{
    setStatusPanel(5, CurrentDBName + QStringLiteral(" (") + CurrentDBFolder + QLatin1Char(')'));
    setStatusPanel(1, QString::number(MediaByLfdNr().Count()));
    const int titles = RecordingsByLfdNr().Count();
    setStatusPanel(3, QString::number(titles));
    const bool hasTitles = titles > 0;
    QAction *search = FActions.value(QStringLiteral("AcSuchen"));
    // During a block the action itself is off, so its true state is read from FBlocked.
    const bool searchOn = FActionsEnabled ? search->isEnabled() : FBlocked.contains(search->objectName());
    // The search action stands for its whole group. Going from 1 to 2 titles returns here, going
    // from 0 to 1 does not. If the search is unavailable it is off at all times and proves nothing
    // about the others, so they are switched again.
    if (!force && hasTitles == searchOn && actionAvailable(search->objectName()))
        return;
    for (const QString &name : withTitles())
        setActionEnabled(name, hasTitles);
    // Both imports are offered only while the database has no titles.
    setActionEnabled(QStringLiteral("AcDBImportieren"), !hasTitles);
    setActionEnabled(QStringLiteral("AcDBConvertTVX1"), !hasTitles);
}

// Derives the title and print buttons from the shown view, its page and the current medium and
// recording. It starts from all off, so a view not named in the switch offers none of them.
void TFrmMenue::UpdateToolButtons()
{
    const bool medium = CurrentMedium != nullptr;
    // The quick-info panel's title page tells whether a recording is shown.
    const bool title = CurrentRecording != nullptr;
    bool newTitle = false;
    bool titles = false;
    bool print = false;
    TView *view = FViews.value(ShownView);
    switch (ShownView) {
    case ViewMedienVerw:
        newTitle = medium;
        titles = title;
        break;
    case ViewOrganisieren: {
        // A missing view gives page -1, which matches none of the branches; in the branch for
        // pages 0 and 1 view is therefore not null.
        const int page = view ? view->ActivePage() : -1;
        if (page == 0 || page == 1) {
            newTitle = medium;
            titles = title;
            // The list prints, once the window has them.
            print = view->CanPrint();
        } else if (page == 3) {
            // This page allows a new title like the two above but does not touch printing.
            newTitle = medium;
            titles = title;
        } else if (page >= 2) {
            // Pages 2 and 4 and up: an existing title can be handled, but no new one made.
            titles = title;
        }
        break;
    }
    case ViewSuchen:
        titles = title;
        print = view && view->CanPrint();
        break;
    case ViewDrucken:
        // Does not ask CanPrint, unlike the two list views above.
        print = true;
        break;
    default:
        break;
    }
    setActionEnabled(QStringLiteral("TBTitelNeu"), newTitle);
    for (const char *name : { "TBTitelInfo", "TBTitelAendern", "TBTitelLoeschen" })
        setActionEnabled(QString::fromLatin1(name), titles);
    setActionEnabled(QStringLiteral("AcDruStarten"), print);
}

// Blocks all actions but the menu bar entries, and restores them. Blocks do not nest: a second
// call with the same value does nothing, and the first call with true ends the block.
void TFrmMenue::EnableActions(bool enabled)
{
    if (enabled == FActionsEnabled)
        return;
    if (!enabled) {
        FBlocked.clear();
        for (auto it = FActions.cbegin(); it != FActions.cend(); ++it) {
            if (!it.key().startsWith(QLatin1String("Mn")) && it.value()->isEnabled())
                FBlocked.insert(it.key());
        }
        // Set after the present states are collected and before the actions go off, so that a
        // setActionEnabled from now on lands in FBlocked and is not lost.
        FActionsEnabled = false;
        for (auto it = FActions.cbegin(); it != FActions.cend(); ++it) {
            if (!it.key().startsWith(QLatin1String("Mn")))
                it.value()->setEnabled(false);
        }
        PnTop->setEnabled(false);
    } else {
        FActionsEnabled = true;
        for (auto it = FActions.cbegin(); it != FActions.cend(); ++it) {
            // An action comes back on if it was on before the block and not switched off since, or
            // if it was switched on during the block.
            if (!it.key().startsWith(QLatin1String("Mn")))
                it.value()->setEnabled(FBlocked.contains(it.key()));
        }
        FBlocked.clear();
        PnTop->setEnabled(true);
        // Medium, recording or page may have changed during the block.
        UpdateToolButtons();
    }
}

void TFrmMenue::FillSwitchDatabaseMenu()
{
    QMenu *menu = FMenus.value(QStringLiteral("MIDBWechseln"));
    menu->clear();
    QAction *action = FActions.value(QStringLiteral("AcDBWechseln"));
    // Every known database but the current one, wherever it stands in the
    // list: a database named on the command line is not remembered, so it
    // may be any entry, or none.
    const auto current = [](const TKnownDatabase &known) {
        return !CurrentDBName.isEmpty() && KnownEntryIs(known, CurrentDBFolder, CurrentDBName);
    };
    bool any = false;
    for (qsizetype i = 0; i < KnownDatabases.size(); ++i) {
        if (current(KnownDatabases[i]))
            continue;
        any = true;
        QAction *item = menu->addAction(KnownDatabases[i].Name);
        // The tag is the place in KnownDatabases, which differs from the place in the menu once
        // the current database has been skipped.
        item->setProperty("Tag", int(i));
        Connect(item, &QAction::triggered, this, [this, i] {
            // The handler holds an index, not the entry, so it first makes sure that the list
            // still reaches that far.
            if (i >= KnownDatabases.size() || refusedDuringLongWork())
                return;
            // Copied before closing, so that name and folder remain valid whatever happens to the
            // list meanwhile.
            const TKnownDatabase target = KnownDatabases[i];
            CloseDatabase(false);
            if (TOpenDatabaseHandler open = OpenDatabaseHandler())
                open(target.Folder, target.Name);
        });
    }
    // Off when no other database is known, so that no empty submenu opens.
    action->setEnabled(any);
}

// Opens the database without reporting anything: the window is not visible yet. The outcome waits
// in OpenResult until ReportOpenResult shows it in the second step.
void TFrmMenue::OpenStartDatabase()
{
    OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
    FillSwitchDatabaseMenu();
    OpenResult = OpenDatabaseFiles(CurrentDBTablesFolder);
    // 0 stands for no view, so a failed opening keeps the start-up from showing one.
    if (OpenResult != OpenResultOK)
        StartView = 0;
    else {
        // Forced, since the actions have not yet been switched for this database.
        UpdateStatus(true);
        CheckMediumNumberFormat();
    }
}

void TFrmMenue::StartUp()
{
    FStartState = TStartState::FirstStepPending;
    // A delay of 0 runs the step as soon as the event loop is reached. The second is queued from
    // inside the first, so it follows only when the first has finished without an exception, and
    // events can be handled between them.
    QTimer::singleShot(0, this, Guarded([this] {
        StartUpFirstIdle();
        QTimer::singleShot(0, this, Guarded([this] { StartUpSecondIdle(); }));
    }));
}

// Everything that can be done before the window is visible: options, start database, placement.
// Messages to the user are left to the second step.
void TFrmMenue::StartUpFirstIdle()
{
    // The libraries of the views and commands register after the window is
    // made: the actions start as designed for what is installed now, as
    // they are when a database is opened by hand.
    for (auto it = FActions.cbegin(); it != FActions.cend(); ++it)
        it.value()->setEnabled(actionAvailable(it.key()));
    if (HasParam(QStringLiteral("/DATE=")))
        PartialDateDisplayFormat = GetParamValue(QStringLiteral("/DATE="));
    ReadProgramOptions();
    StartView = ProgramOptions.StartView;
    ExtDlgSound = ProgramOptions.Sounds;
    // A file named on the command line takes the place of the database from the settings.
    // "D:/Video/Archiv.DB" gives the folder "D:/Video/" with its closing slash and the name
    // "Archiv"; only the last extension is cut off.
    if (!CommandLineDatabaseFile.isEmpty()) {
        const QFileInfo file(CommandLineDatabaseFile);
        SetCurrentDatabase(file.absolutePath() + QLatin1Char('/'), file.completeBaseName());
    }
    if (!CurrentDBFolder.isEmpty())
        OpenStartDatabase();
    else
        FillSwitchDatabaseMenu();
    // Before show(), so that the window appears in its place and does not jump there.
    if (ProgramIni)
        LoadFormPlacement(*ProgramIni, this);
    show();
    FStartState = TStartState::SecondStepPending;
    // The takeover stays in reach without an installation of version 1,
    // which here never names its folder: the command asks for it.
    FActions.value(QStringLiteral("MIHilfeNeuVers2"))->setVisible(!Version1Folder.isEmpty());
    FillScannerMenu();
}

namespace {

// The pending messages of the start-up: the window manager's answer to the
// main window just shown and its first paint, so that the welcome popup
// never stands before an undrawn frame. The user's input waits.
void processPendingMessages(QWidget *form)
{
    QElapsedTimer waited;
    waited.start();
    // Waits in slices of at most 20 ms until the window is exposed, but for no more than about a
    // second: a window that is covered or never exposed must not stop the start. The round after
    // the loop lets the first paint through.
    while (form->isVisible() && form->windowHandle() && !form->windowHandle()->isExposed()
        && waited.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// Goes on with the visible window: restores the left panel, starts the timers and the event
// filter, then reports how the opening went. After that it offers a new database, or does the
// backup check and the password question and shows the start view.
void TFrmMenue::StartUpSecondIdle()
{
    // Set on every way out, since several branches below return early.
    const auto finished = qScopeGuard([this] { FStartUpFinished = true; });
    // Removes all override cursors, not just the one from the constructor, so that the dialogs
    // below do not appear under a busy pointer.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    processPendingMessages(this);
    const int leftWidth
        = ProgramIni ? ProgramIni->ReadInteger(MenuSectionStatus, QStringLiteral("PnLeft"), 260) : 260;
    // Keeps the user's width apart from the present one, which a view may change; saveSettings
    // stores this property.
    PnLeft->setProperty("StoredWidth", leftWidth);
    PnLeft->resize(leftWidth, PnLeft->height());
    // Leaves the main part at least 100: with a window width of 300 and a panel of 260 it is given
    // 100, not 40.
    SpLeft->setSizes({ leftWidth, qMax(100, width() - leftWidth) });
    QToolButton *quickInfo = FButtons.value(QStringLiteral("TBQuickInfo"));
    quickInfo->setChecked(
        ProgramIni && ProgramIni->ReadBoolValue(MenuSectionStatus, QStringLiteral("QuickInfo"), false));
    // Called explicitly because setChecked emits no signal when the button already has the stored
    // state.
    UpdateQuickInfoPanel();
    Connect(SpLeft, &QSplitter::splitterMoved, this,
        [this] { PnLeft->setProperty("StoredWidth", SpLeft->sizes().value(0)); });

    FRunning = true;
    FStartState = TStartState::Running;
    // On the application object the filter sees the events of all windows, which both the idle
    // timer and the blocking of input need.
    qApp->installEventFilter(this);
    Timer1->start();
    processPendingMessages(this);
    // Calls the handler directly, so the welcome window goes before a message can appear.
    Timer3Timer();

    // May run commands that open another database or empty the current folder, so the conditions
    // below have to be checked after it.
    ReportOpenResult();
    if (CurrentDBFolder.isEmpty()) {
        runCommand(QStringLiteral("AcDBNeue"));
        // Still empty means that no database was made: the window goes on without one and says how
        // to get one later.
        if (CurrentDBFolder.isEmpty()) {
            UpdateToolButtons();
            CloseDatabaseFiles();
            ShownView = 0;
            CurrentMedium = nullptr;
            DisableDatabaseActions();
            MsgNoNewDatabase->Execute();
            return;
        }
        if (ProgramOptions.FirstStart && !Version1Folder.isEmpty() && DlgOldImport->Execute() == mrYes
            && !Version1Folder.isEmpty()) {
            QAction *convert = FActions.value(QStringLiteral("AcDBConvertTVX1"));
            if (convert->isEnabled())
                convert->trigger();
        }
        return;
    }
    // A start database that failed to open stays the current one (for the
    // restore command) but is closed: nothing may work on it.
    if (OpenResult != OpenResultOK || !DatabaseIni) {
        DisableDatabaseActions();
        return;
    }
    CheckAutomaticBackup(this, { BackupMomentOpening, BackupMomentNewRecordings });
    // Asked before the actions are enabled; without the right answer the database is closed again,
    // which also switches its actions off.
    if (!AskDatabasePassword(this))
        CloseDatabase(false);
    else
        EnableDatabaseActions();
    UpdateToolButtons();
    // Indexed by the start view, with slot 0 unused, in the same order as the names in
    // MainViewAction.
    static const char *const buttons[] = { nullptr, "TBMedienVerw", "TBOrganisieren", "TBSuchen", "TBDrucken",
        "TBStatistik", "TBVerleihVerw", "TBVorgaben" };
    if (StartView == 0)
        DisableDatabaseActions();
    else if (StartView >= 1 && StartView <= 7) {
        QToolButton *button = FButtons.value(QString::fromLatin1(buttons[StartView]));
        // Triggering the action takes the same way as a click. A disabled one, as after a refused
        // password or for a search without titles, is passed over and no view opens.
        if (button->defaultAction() && button->defaultAction()->isEnabled())
            button->defaultAction()->trigger();
    }
}

void TFrmMenue::ReportOpenResult()
{
    // Copies for the messages, since closing and forgetFolder change the current values before or
    // between them.
    const QString name = CurrentDBName;
    const QString folder = CurrentDBFolder;
    auto forgetFolder = [] {
        CurrentDBFolder.clear();
        CurrentDBTablesFolder.clear();
        CurrentDBPicturesFolder.clear();
    };
    switch (OpenResult) {
    case OpenResultOK:
        // A database that opened well gets a view in any case: 0 becomes 1, the media view.
        if (StartView == 0)
            StartView = 1;
        return;
    case OpenResultNotFound: {
        // Ours: a folder this user may not enter may well hold the database;
        // it stays known, and the folder stays the current one, so that no
        // first start is offered in its place.
        if (FolderDeniesAccess(folder, { QStringLiteral("DB"), QStringLiteral("DB/Katalog.DB") })) {
            // Dropped before the close, so that CloseDatabase sees no open database: no backup
            // check, and no settings written for a folder that cannot be entered.
            DatabaseIni.reset();
            CloseDatabase(false);
            MsgNoAccess->ExecuteFmt({ name, folder });
            return;
        }
        const int answer = DlgNoDatabase->ExecuteFmt({ name, folder });
        // The settings file is deleted as well, and DatabaseIni is dropped so that it cannot write
        // the file again.
        if (DlgNoDatabase->CheckBoxChecked) {
            ForgetDatabase(name);
            QFile::remove(DatabaseIniFileName(name));
            DatabaseIni.reset();
        }
        DatabaseIni.reset();
        CloseDatabase(false);
        // An empty current folder tells StartUpSecondIdle that there is no database. A command run
        // below may set a new one.
        forgetFolder();
        if (answer == 1)
            runCommand(QStringLiteral("AcDBSuchen"));
        else if (answer == 2)
            runCommand(QStringLiteral("AcDBRestore"));
        else if (answer == 3)
            runCommand(QStringLiteral("AcDBOeffnen"));
        return;
    }
    case OpenResultNewerVersion:
        // Closed before the message, so that nothing works on the newer data while it is shown.
        CloseDatabase(false);
        MsgDBVersion->ExecuteFmt(
            { QString::fromLatin1(ProgramVersion), DatabaseVersionText, DatabaseVersionText });
        forgetFolder();
        return;
    default:
        break;
    }
    // Closed for all remaining failures before anything is asked. The folder is kept here, since
    // restore and index check need to know which database is meant.
    CloseDatabase(false);
    switch (OpenResult) {
    case OpenResultTableError:
    case OpenResultFieldMissing:
        if (MsgTabError->ExecuteFmt({ OpenErrorTableName, OpenErrorMessage }) == 1)
            runCommand(QStringLiteral("AcDBRestore"));
        break;
    case OpenResultLocked:
        MsgExclusive->ExecuteFmt({ OpenErrorTableName, OpenErrorMessage });
        break;
    case OpenResultDamaged: {
        const int answer = MsgIndexError->ExecuteFmt({ OpenErrorTableName, OpenErrorMessage });
        if (answer == 1) {
            // Known as an opening by command would have made it; a start
            // database from the command line stays unknown.
            if (RunIndexCheck())
                ReopenRepairedDatabase(CurrentDBFolder, CurrentDBName,
                    (FOpening && FRememberOpened) || IsKnownDatabaseFolder(CurrentDBFolder, CurrentDBName));
        } else if (answer == 2) {
            runCommand(QStringLiteral("AcDBRestore"));
        }
        break;
    }
    case OpenResultReadOnly:
        // Offers another database right after the message, as this one cannot be used while it is
        // read-only.
        DlgDBReadOnly->ExecuteFmt({ name, folder });
        runCommand(QStringLiteral("AcDBOeffnen"));
        break;
    case OpenResultConversionFailed:
        DlgDBError->ExecuteFmt({ name, folder,
            QStringLiteral(
                "Die Anpassung auf die aktuelle Datenbank-Version konnte nicht korrekt erfolgen!") });
        break;
    default:
        DlgDBError->ExecuteFmt({ name, folder, OpenErrorMessage });
        break;
    }
}

// Works from the outside in: the views hear of the close and leave the window while the data is
// still there, then come the handlers, the backup check and finally the files. programEnd leaves
// ShownView and the actions alone, so that saveSettings can still store the last view.
void TFrmMenue::CloseDatabase(bool programEnd)
{
    // A database that never opened (not found, or failed) has nothing to
    // back up: only an open one gets the closing backup check.
    const bool wasOpen = DatabaseIni && !DatabaseOpenFailed();
    clearQuickSearchAndInfo();
    for (int number : { ViewDrucken, ViewOrganisieren, ViewSuchen, ViewVerleihVerw, ViewVorgaben }) {
        if (TView *view = FViews.value(number))
            view->DatabaseClosed();
    }
    SwitchView(nullptr);
    RunDatabaseClosedHandlers();
    if (wasOpen)
        CheckAutomaticBackup(this, { BackupMomentClosing, BackupMomentNewRecordings });
    UpdateToolButtons();
    // A settings file that could not be written is told once the database
    // is closed: the close itself goes on.
    QString notWritten;
    try {
        CloseDatabaseFiles();
    } catch (const EIniFileError &e) {
        notWritten = e.message();
    }
    // The medium belongs to the catalogue just closed and must not be used any longer.
    CurrentMedium = nullptr;
    if (!programEnd) {
        ShownView = 0;
        DisableDatabaseActions();
    }
    if (!notWritten.isEmpty())
        MsgFileError->ExecuteFmt({ notWritten });
}

// Ends the program after the question, if the option asks for one. The result is false when long
// work is running or the user declines, and closeEvent then keeps the window open.
bool TFrmMenue::ConfirmExitProgram()
{
    // Long work that lets messages run goes on when they are done: ended
    // here, it would go on without the main window and keep the catalogue.
    if (LongWorkRunning()) {
        RefuseEndDuringLongWork();
        return false;
    }
    bool result = true;
    if (ProgramOptions.ConfirmExit)
        result = DlgExitProgram->Execute() == mrYes;
    if (result) {
        try {
            // Before saveSettings, and with true, so that the view number survives until it is
            // stored.
            CloseDatabase(true);
        } catch (...) {
            // The program ends all the same.
        }
        // Written now, while a message can still say that it failed.
        saveSettings();
        if (ProgramIni) {
            try {
                ProgramIni->UpdateFile();
            } catch (const EIniFileError &e) {
                MsgFileError->ExecuteFmt({ e.message() });
            }
        }
        terminate();
    }
    return result;
}

// True means refused, and the user has been told. Handlers call it first and return on true,
// before they have changed anything.
bool TFrmMenue::refusedDuringLongWork()
{
    if (!LongWorkRunning())
        return false;
    MsgVorgangLaeuft->Execute();
    return true;
}

// Ends without the exit question. The request is noted, and a timer tries every 10 ms until long
// work and open dialogs are gone; a repeated call uses the same timer.
void TFrmMenue::EndOnRequest()
{
    RequestEnd();
    if (!FEndTimer) {
        FEndTimer = new QTimer(this);
        FEndTimer->setInterval(10);
        Connect(FEndTimer, &QTimer::timeout, this, [this] { endWhenIdle(); });
    }
    FEndTimer->start();
}

void TFrmMenue::endWhenIdle()
{
    // The work running now ends first: its cancel reads the request, or it
    // runs to its end.
    if (LongWorkRunning()) {
        // Our own word inside the work would hold it up.
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()); modal
            && (modal->objectName() == MsgNichtBeenden->objectName()
                || modal->objectName() == MsgVorgangLaeuft->objectName()))
            QMetaObject::invokeMethod(modal, Guarded([modal] { modal->reject(); }), Qt::QueuedConnection);
        return;
    }
    // Every window that asks is answered as by its cancel, the questions of
    // the closing too. The answer goes from the message loop, not from this
    // timer: a question its window asks then runs a loop of its own, in
    // which this timer must come again.
    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        QMetaObject::invokeMethod(modal, Guarded([modal] { modal->reject(); }), Qt::QueuedConnection);
        return;
    }
    if (FEnding)
        return;
    // The timer keeps firing while the closing below asks its own questions, whose dialogs it has
    // to reject. The flag prevents it from starting a second close.
    FEnding = true;
    // Leaves the timer's handler first, so that the timer can come again during the close. It is
    // stopped only when the close is through.
    QTimer::singleShot(0, this, Guarded([this] {
        try {
            CloseDatabase(true);
        } catch (...) {
            // The program ends all the same.
        }
        FEndTimer->stop();
        terminate();
    }));
}

void TFrmMenue::terminate()
{
    // From now on the event filter no longer restarts the idle timer.
    FRunning = false;
    if (terminateHook)
        terminateHook();
    else
        QCoreApplication::exit(0);
}

void TFrmMenue::closeEvent(QCloseEvent *event)
{
    RunGuarded([&] {
        // Refused unless confirmed, also when the question itself fails.
        event->ignore();
        QAction *exit = FActions.value(QStringLiteral("AcProgExit"));
        // With the exit action disabled, as during EnableActions(false), the window stays open
        // without a question.
        if (exit->isEnabled() && ConfirmExitProgram())
            event->accept();
    });
}

void TFrmMenue::saveSettings()
{
    // The first call wins: after ConfirmExitProgram has saved, the destructor finds the flag set.
    // Without program settings nothing is stored.
    if (FSettingsSaved || !ProgramIni)
        return;
    FSettingsSaved = true;
    ProgramIni->WriteInteger(QStringLiteral("Optionen"), QStringLiteral("Ansicht"), ShownView);
    SaveFormPlacement(*ProgramIni, this);
    // The user's width: a view that needed room narrowed the panel only
    // while it was shown.
    const int leftWidth = PnLeft->property("StoredWidth").toInt();
    // The property is 0 if the start-up ended before its second step; the default width is stored
    // then.
    ProgramIni->WriteInteger(MenuSectionStatus, QStringLiteral("PnLeft"), leftWidth > 0 ? leftWidth : 260);
    ProgramIni->WriteBoolValue(MenuSectionStatus, QStringLiteral("QuickInfo"),
        FButtons.value(QStringLiteral("TBQuickInfo"))->isChecked());
}

// Keeps user input from the views during long work; true means the event is swallowed. said marks
// input that gets an explanation: a press shows the message, while its release, the wheel and a
// drop vanish silently, so that one click brings one message.
bool TFrmMenue::inputToTheViews(QObject *watched, QEvent *event)
{
    bool said = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        said = true;
        break;
    case QEvent::KeyPress:
        // A modifier alone is swallowed without a message; otherwise Shift would bring it up
        // before the actual key is pressed.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Control:
        case Qt::Key_Shift:
        case Qt::Key_Meta:
            break;
        default:
            said = true;
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
        break;
    default:
        // Painting, timers and mouse moves have to go on during the work.
        return false;
    }
    // A print takes the input itself, and lets its abort button have it.
    if (PrintInputGuard::Active())
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Dialogs are windows of their own and keep their input, so a cancel button of the running
    // work still answers.
    if (!widget || widget->window() != this)
        return false;
    // The menu bar and the toolbar's command buttons lead to the commands,
    // which say why they are refused.
    if (widget == menuBar() || menuBar()->isAncestorOf(widget))
        return false;
    // The quick-info button has no default action, so it is held back like the views.
    if (auto *button = qobject_cast<QToolButton *>(widget); button && button->defaultAction())
        return false;
    if (said)
        MsgVorgangLaeuft->Execute();
    return true;
}

bool TFrmMenue::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        // A disabled button shows no hint in the status line: the pointer that
        // stays on a button a command has just disabled brings it no hint, and
        // it gets no leave that would take the hint away again.
        if (event->type() == QEvent::StatusTip && watched->parent() == TBMain) {
            const auto *button = qobject_cast<QWidget *>(watched);
            // An empty tip is let through, since it is what clears the line.
            if (button && !button->isEnabled() && !static_cast<QStatusTipEvent *>(event)->tip().isEmpty())
                return true;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            // Starts the five minutes again, so the tables are packed only in a pause. Before the
            // start-up is done and after terminate() nothing is restarted.
            if (FRunning)
                Timer1->start();
            break;
        default:
            break;
        }
        // Placed after the timer, so that swallowed input also counts as activity.
        if (LongWorkRunning() && inputToTheViews(watched, event))
            return true;
        return QMainWindow::eventFilter(watched, event);
    });
}

void TFrmMenue::keyReleaseEvent(QKeyEvent *event)
{
    RunGuarded([&] { QMainWindow::keyReleaseEvent(event); });
}

void TFrmMenue::Timer1Timer()
{
    // No packing inside long work: the next pause brings it.
    if (LongWorkRunning())
        return;
    Timer1->stop();
    PackTablesIfNeeded(false);
}

void TFrmMenue::Timer3Timer()
{
    Timer3->stop();
    // Can run both from the timer and directly from StartUpSecondIdle; a later call finds nothing
    // left to delete.
    if (Willkommen) {
        Willkommen->hide();
        delete Willkommen.data();
        Willkommen = nullptr;
    }
}

// Offers the two remedies for a table error. Closing the message leaves everything as it is.
void TFrmMenue::reportTableError(const QString &message, const QString &table)
{
    const int answer = DlgTabError->ExecuteFmt({ message, table });
    if (answer == 1)
        CheckIndexesAndReopen();
    else if (answer == 2)
        runCommand(QStringLiteral("AcDBRestore"));
}

void TFrmMenue::CheckIndexesAndReopen()
{
    if (!RunIndexCheck())
        return;
    // The tables are closed before the repaired database is opened again,
    // so that none stays registered twice.
    const QString folder = CurrentDBFolder;
    const QString name = CurrentDBName;
    // Asked before the close, so that the reopened database is remembered exactly if it was known
    // before.
    const bool known = IsKnownDatabaseFolder(folder, name);
    CloseDatabase(false);
    ReopenRepairedDatabase(folder, name, known);
}

bool TFrmMenue::IsKnownDatabaseFolder(const QString &folder, const QString &name) const
{
    return std::any_of(KnownDatabases.cbegin(), KnownDatabases.cend(),
        [&](const TKnownDatabase &known) { return KnownEntryIs(known, folder, name); });
}

void TFrmMenue::ReopenRepairedDatabase(const QString &folder, const QString &name, bool remember)
{
    // Holds for this opening only; the earlier value returns on leaving, also after an exception.
    const QScopedValueRollback<bool> remembering(FRememberOpened, remember);
    if (TOpenDatabaseHandler open = OpenDatabaseHandler())
        open(folder, name);
}

// Turns a failure caught at the boundary to Qt into a message. The exception is thrown again in
// the inner try so that the catches can sort it by type; the outer ones take what goes wrong while
// the message is shown.
void TFrmMenue::AppException(std::exception_ptr error)
{
    try {
        try {
            // The catches run from special to general: a type placed behind its base class would
            // never be reached.
            std::rethrow_exception(error);
        } catch (const EDialogSeamError &) {
            // A box that a test did not answer is the test's fault, not the
            // program's: it goes on to the last resort, which fails the test.
            throw;
        } catch (const EConvertError &e) {
            // A wrong entry is an ordinary event, so this message does not advise ending the
            // program.
            MsgMaskError->ExecuteFmt({ e.message() });
        } catch (const std::bad_alloc &) {
            // Freed first, because the message itself needs memory. Reserve and labels then serve
            // once more to show it.
            FMemoryReserve.reset();
            FMemoryReserveSize = 0;
            qDeleteAll(FSpareLabels);
            FSpareLabels.clear();
            ShowMemoryError(MsgMemoryError, QStringLiteral("Zu wenig Arbeitsspeicher"),
                QStringLiteral(" oder erweitern Sie Ihren Arbeitsspeicher"));
            // Asks for a tenth of the first size, as little may be left. The program ends right
            // after it.
            reserveMemory(1024);
            terminate();
        } catch (const EOutOfResources &e) {
            // Same course as above, except that the message names the resource failure and gives
            // no advice about memory.
            FMemoryReserve.reset();
            FMemoryReserveSize = 0;
            qDeleteAll(FSpareLabels);
            FSpareLabels.clear();
            ShowMemoryError(MsgMemoryError, QString::fromUtf8(e.what()), QString());
            reserveMemory(1024);
            terminate();
        } catch (const EDBEngineError &e) {
            // A damaged file or index met while a table is read or written
            // is a table error: the index check may mend it.
            if (TabErrorKindOfEngineCode(e.code()) == TabErrorKind::Damaged)
                reportTableError(e.message(), e.table());
            else if (e.code() == engine::ErrorCode::ReadOnly || e.code() == engine::ErrorCode::DiskFull)
                // A catalogue that may not be written or a full disk is no
                // fault of the program: its message names the table and the
                // cause, and the write changed nothing.
                MsgFileError->ExecuteFmt({ e.message() });
            else
                MsgException->ExecuteFmt({ e.message(), SevereAdvice });
        } catch (const EDatabaseError &e) {
            MsgException->ExecuteFmt({ e.message(), SevereAdvice });
        } catch (const EPrinter &e) {
            reportPrinterException(e.message());
        } catch (const ETabError &e) {
            // Like a damaged file above, this leads to the message that offers index check and
            // restore.
            reportTableError(e.message(), e.TableName);
        } catch (const EFileError &e) {
            MsgFileError->ExecuteFmt({ e.message() });
        } catch (const Exception &e) {
            MsgException->ExecuteFmt({ e.message(), SevereAdvice });
        } catch (const std::exception &e) {
            MsgException->ExecuteFmt({ QString::fromUtf8(e.what()), SevereAdvice });
        } catch (...) {
            // Something thrown that is no known exception type carries no text, so a fixed one
            // stands in.
            MsgException->ExecuteFmt({ QStringLiteral("Unbekannter Fehler"), SevereAdvice });
        }
    } catch (const EDialogSeamError &) {
        // Passes on what the inner catch threw again; the handlers below would otherwise reduce it
        // to a line on the error output.
        throw;
    } catch (const std::exception &e) {
        // A failure while reporting a failure only goes to the error output.
        std::fprintf(stderr, "tramvex: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tramvex: unknown failure while reporting a failure\n");
    }
}
