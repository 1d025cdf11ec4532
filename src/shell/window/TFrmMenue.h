#pragma once

#include "CommandLineDatabase.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QTabWidget;
class QLineEdit;
class QMenu;
class QSplitter;
class QStatusBar;
class QTimer;
class TZorPrinterSetup;
class QToolBar;
class QToolButton;
class TChangeShell;
class TExtDialog;
class TImgButton;
class TImgSpeedBtn;
class TInfoGrid;
class TInfoLabel;
class TPopupListBox;
class TSortList;
class TFrmWillkommen;
class TDMPiktogramme;
class TMsgMemoryError;
class TView;
struct TAufnInfo;
struct TMediumInfo;
struct TSuchInfo;

// The program's main window: menus, actions, toolbar and status line, the
// client panel that hosts one view at a time, the two deferred start-up
// steps, the idle packing timer, the application's exception handler and
// the orderly end.
class TFrmMenue : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFrmMenue(QWidget *parent = nullptr);
    ~TFrmMenue() override;

    // Where the start-up stands.
    enum class TStartState { Creating, FirstStepPending, SecondStepPending, Running };
    TStartState StartState() const { return FStartState; }
    // The second step has come to its end: the start view shows, or the
    // questions of a database that did not open have been answered. The
    // state is Running earlier, while the step still hands out messages.
    bool StartUpFinished() const { return FStartUpFinished; }

    // Posts the first start-up step (then the second) to the event loop.
    void StartUp();
    void StartUpFirstIdle();
    void StartUpSecondIdle();

    // The welcome popup while it lives.
    QPointer<TFrmWillkommen> Willkommen;

    // Components, by their names.
    QWidget *PnTop = nullptr;
    QToolBar *TBMain = nullptr;
    QWidget *PnQuickSearch = nullptr; // the quick-search bar fills it
    QLineEdit *EdtSchnellSuche = nullptr;
    QWidget *PnProgressLine = nullptr;
    QSplitter *SpLeft = nullptr;
    QWidget *PnLeft = nullptr; // the quick-info panel fills it
    QWidget *PnMain = nullptr;
    QStatusBar *SBMain = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer3 = nullptr;
    TMsgMemoryError *MsgMemoryError = nullptr;
    std::unique_ptr<TDMPiktogramme> DMPiktogramme;

    TExtDialog *DlgExitProgram = nullptr;
    TExtDialog *MsgNichtBeenden = nullptr;
    TExtDialog *MsgVorgangLaeuft = nullptr;
    TExtDialog *MsgMaskError = nullptr;
    TExtDialog *MsgException = nullptr;
    TExtDialog *MsgFileError = nullptr;
    TExtDialog *DlgTabError = nullptr;
    TExtDialog *MsgPrinterException = nullptr;
    TExtDialog *MsgPrinterError = nullptr;
    TZorPrinterSetup *ZorPrinterSetup1 = nullptr;
    TExtDialog *MsgNoNewDatabase = nullptr;
    TExtDialog *DlgOldImport = nullptr;
    TExtDialog *DlgNoDatabase = nullptr;
    TExtDialog *MsgNoAccess = nullptr;
    TExtDialog *MsgDBVersion = nullptr;
    TExtDialog *MsgTabError = nullptr;
    TExtDialog *MsgExclusive = nullptr;
    TExtDialog *MsgIndexError = nullptr;
    TExtDialog *DlgDBReadOnly = nullptr;
    TExtDialog *DlgDBError = nullptr;
    // The database commands' messages (TFrmMenueDatabase.cpp).
    TExtDialog *MsgNameError = nullptr;
    TExtDialog *MsgNameInvalid = nullptr;
    TExtDialog *MsgDBNameExists = nullptr;
    TExtDialog *DlgChangeMedOpts = nullptr;
    TExtDialog *DlgDBLoeschen = nullptr;
    TExtDialog *MsgDBTargetExists = nullptr;
    TExtDialog *MsgDBReadOnly = nullptr;
    TExtDialog *MsgDBTargetReadOnly = nullptr;
    TExtDialog *MsgDBCopyFailed = nullptr;
    TExtDialog *MsgDBMoveFailed = nullptr;
    TExtDialog *MsgDBCreateFailed = nullptr;
    TExtDialog *MsgDBFileExists = nullptr;

    QAction *Action(const QString &name) const;
    // "name=1" or "name=0" for every action and the quick-search field, in
    // the order of the names, then "view=" and the shown view's number: what
    // a user can use, for comparing one start with another.
    QStringList ActionStates() const;
    QToolButton *ToolButton(const QString &name) const;
    QMenu *Menu(const QString &name) const;
    // The text of status panel 0 to 5.
    QString StatusPanelText(int panel) const;

    quint8 OpenResult = 0;
    int StartView = 1;
    int ShownView = 0;
    QWidget *ShownViewForm = nullptr;
    // The view of that number while it exists.
    TView *View(int number) const;

    // Opening at start, without dialogs.
    void OpenStartDatabase();
    // The database commands (TFrmMenueDatabase.cpp).
    void OpenDatabase(const QString &folder, const QString &name);
    bool CheckDatabaseName(const QString &name);
    void CheckMediumNumberFormat();
    void AcDBNeueExecute();
    void AcDBSuchenExecute();
    void AcDBOeffnenExecute();
    void AcDBUmbenennenExecute();
    void AcDBKopierenExecute();
    void AcDBVerschiebenExecute();
    void AcDBKomprimierenExecute();
    void AcDBLoeschenExecute();
    void FillSwitchDatabaseMenu();
    // The scanner sources under "Scanner auswählen ...", once the scanner
    // library has answered; the start does not wait for it.
    void FillScannerMenu();
    void ReportOpenResult();
    void CloseDatabase(bool programEnd);
    void EnableDatabaseActions();
    void DisableDatabaseActions();
    void UpdateStatus(bool force);
    void UpdateToolButtons();
    void EnableActions(bool enabled);

    // Shows view n (1 to 7) on the page; nothing when that view does not exist yet.
    void ShowViewNumber(int number, int page);
    void SwitchView(QWidget *form);
    void ShowCurrentView();
    // A view that frees itself gives itself back through this.
    void FreeView(int number);
    // After the options dialog was closed with "&Übernehmen": every
    // existing view takes the changed options.
    void ApplyOptionsToViews();

    bool ConfirmExitProgram();
    void Timer1Timer();
    void Timer3Timer();

    // The application's exception handler; never raises.
    void AppException(std::exception_ptr error);
    // "Datenbank › Index überprüfen" and the table error's first button: the
    // index check, and the database opened again after it repaired it.
    void CheckIndexesAndReopen();
    // Opens the repaired database again, adding it to the known list only
    // when asked: one named on the command line stays out of it.
    void ReopenRepairedDatabase(const QString &folder, const QString &name, bool remember);
    bool IsKnownDatabaseFolder(const QString &folder, const QString &name) const;
    // The printer check (TFrmMenuePrinter.cpp): nothing while the current
    // printer can be driven; else a message, and with the set-up flag first
    // the attempt to choose a printer that is no fax.
    void ReportPrinterProblem(bool setup);
    // "&Drucken › &Drucker einrichten".
    void MIDruEinrichtenClick();
    // The memory kept back for the memory-error window.
    qsizetype MemoryReserveSize() const { return FMemoryReserveSize; }
    int SpareLabelCount() const;

    // What a second start of the program shows of this running copy.
    void ShowForAnotherStart();
    // How the program ends (tests replace it).
    static void SetTerminateHook(std::function<void()> hook);
    // The desktop asks the program to end (SIGTERM, see EndSignal.h): the
    // long work running stops as its cancel would or finishes, then the
    // database closes as by "Beenden" and the program ends, unasked.
    void EndOnRequest();

    // The quick search and the quick-info panel (TFrmMenueQuickSearch.cpp).
    TImgButton *BtnSchnellSuche = nullptr;
    TImgSpeedBtn *BtnSchnellDec = nullptr;
    TInfoLabel *TxtSchnellSuche = nullptr;
    TImgSpeedBtn *BtnSchnellInc = nullptr;
    TPopupListBox *PLBSchnellSuche = nullptr;
    QTimer *Timer2 = nullptr;
    QLabel *LbQuickInfo = nullptr;
    QTabWidget *PCQuickInfo = nullptr;
    QWidget *TSMedien = nullptr;
    QWidget *TSTitel = nullptr;
    QScrollArea *SBMedien = nullptr;
    QScrollArea *SBTitel = nullptr;
    TInfoGrid *SGMedien = nullptr;
    TInfoGrid *SGTitel = nullptr;
    int QuickSearchIndex = -1;
    // The recording of the quick-info panel's title page; the title
    // commands work on it.
    TAufnInfo *CurrentRecording = nullptr;
    void RunQuickSearch();
    void FillQuickSearchPopup();
    void ShowQuickSearchPopup();
    void UpdateQuickSearchNav();
    void ShowQuickSearchHit(int index);
    void RestartPopupTimer();
    // After the search bar was resized: the search button's picture and the
    // place of an open popup list.
    void QuickSearchBarResized();
    // Changes the popup's items or selection without its events.
    void SyncPopup(const std::function<void()> &change);
    void UpdateQuickInfoPanel();
    void FitQuickInfoPanel();
    void ShowMediumQuickInfo(TMediumInfo *medium);
    void ShowRecordingQuickInfo(TAufnInfo *recording, const TSuchInfo *search);
    void FillMediumQuickInfo(TMediumInfo *medium);
    void FillRecordingQuickInfo(TAufnInfo *recording, const TSuchInfo *search);
    void LayoutQuickInfoGrid(TInfoGrid *grid);
    // The media window with the recording (or CurrentMedium), and the
    // organizing window on the page with the medium and recording.
    void ShowMedienVerw(TAufnInfo *recording);
    void ShowOrganisieren(int page, TMediumInfo *medium, TAufnInfo *recording);

    // The media and recording commands (TFrmMenueMedia.cpp).
    TExtDialog *DlgTitelLoeschen = nullptr;
    TExtDialog *DlgLoescheLPAufn = nullptr;
    TExtDialog *DlgLoescheLPLuecke = nullptr;
    TExtDialog *DlgAlleLoeschen = nullptr;
    TExtDialog *DlgLoescheKassette = nullptr;
    TExtDialog *DlgEinEtiDruck = nullptr;
    TExtDialog *MsgKeinLayout = nullptr;
    bool NewMedium();
    void TBMediumNeuClick();
    void TBTitelNeuClick();
    void TBTitelInfoClick();
    void TBTitelAendernClick();
    void TBTitelLoeschenClick();
    bool AskDeleteRecording(TAufnInfo *recording);
    bool AskDeleteMedium(TMediumInfo *&medium);
    void DeleteMedia(const QList<TMediumInfo *> &media);
    void QueueInlayPrint(TMediumInfo *medium, bool message);
    void QueueLabelPrint(TMediumInfo *medium, bool message);
    void AcSuchFreiExecute();
    void AcSuchLeerExecute();
    // Runs the recording information embedded in the client panel.
    quint8 RunRecordingInfo(TAufnInfo *&recording);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createDialogs();
    void createPrinterDialogs();
    void reportPrinterException(const QString &message);
    void reportTableError(const QString &message, const QString &table);
    void createDatabaseDialogs();
    bool copyOrMoveTargetFree(const QString &target, const QString &name, bool move);
    // Says so and gives false when the open database's files must not be
    // changed; done: "gelöscht", "verschoben", ...
    bool databaseFilesMayChange(const QString &done);
    // Makes the target's tables and pictures folders, or says why it cannot
    // take them and gives false (leaving nothing made).
    bool makeTargetFolders(const QString &target, const QString &name, bool move);
    // Makes the new database's folders, tables and settings file; gives
    // the German cause when one of them cannot be made.
    std::optional<QString> createDatabaseFiles(const QString &folder, const QString &name);
    QAction *addAction(
        const QString &name, const QString &caption, int tag = 0, const QString &hint = QString());
    void setActionEnabled(const QString &name, bool enabled);
    bool actionAvailable(const QString &name) const;
    void runCommand(const QString &name);
    // True, after saying so, when long work lets messages run: nothing that
    // reaches the database or starts work may run inside it.
    bool refusedDuringLongWork();
    void endWhenIdle();
    // A click, key or wheel turn for the views and panels of this window,
    // which long work takes instead of them, with a word for a click or a
    // key (the menu bar and the toolbar's command buttons lead to the
    // commands, which say it themselves).
    bool inputToTheViews(QObject *watched, QEvent *event);
    void viewActionTriggered(int number, QAction *action);
    void setStatusPanel(int panel, const QString &text);
    void terminate();
    void saveSettings();
    void reserveMemory(qsizetype size);
    void createQuickSearch(QHBoxLayout *top);
    void createQuickInfoPanel();
    void clearQuickSearchAndInfo();
    void createMediaDialogs();
    void connectMediaCommands();
    // The commands of this window that need another library's part.
    bool mediaCommandAvailable(const QString &name, bool &known) const;

    TStartState FStartState = TStartState::Creating;
    bool FStartUpFinished = false;
    QHash<QString, QAction *> FActions;
    QHash<QString, QToolButton *> FButtons;
    QHash<QString, QMenu *> FMenus;
    QTimer *FScannerWait = nullptr;
    QList<QLabel *> FPanels;
    QHash<int, TView *> FViews;
    std::unique_ptr<char[]> FMemoryReserve;
    qsizetype FMemoryReserveSize = 0;
    QList<QLabel *> FSpareLabels;
    QSet<QString> FBlocked; // actions switched off by EnableActions
    bool FActionsEnabled = true;
    bool FSettingsSaved = false;
    QTimer *FEndTimer = nullptr;
    bool FEnding = false;
    bool FRunning = false;
    bool FRememberOpened = true; // OpenDatabase adds the database to the known list
    bool FOpening = false; // inside OpenDatabase
    std::unique_ptr<TChangeShell> FChangeShell;
    bool FTypedSearch = false; // the search runs for a keystroke
    QObject *FQuickSearchFilter = nullptr;
    bool FPopupSync = false; // the window moves the popup's selection itself
};

// The hits of the last quick search, in title order (not owning).
TSortList &QuickSearchHits();
// The title with its first match of the lower-cased text between
// "<B><C#$0000FF>" and "</C></B>", the rest escaped as tagged text.
QString HighlightQuickSearchMatch(const QString &title, const QString &lowerText);

// The main window while it exists.
TFrmMenue *FrmMenue();

// The main window's caption: the program's title.
QString MainWindowTitle();
