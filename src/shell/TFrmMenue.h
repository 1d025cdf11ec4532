#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <exception>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class TExtDialog;
class TFrmWillkommen;
class TDMPiktogramme;
class TMsgMemoryError;
class TView;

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
    TExtDialog *MsgMaskError = nullptr;
    TExtDialog *MsgException = nullptr;
    TExtDialog *DlgTabError = nullptr;
    TExtDialog *MsgNoNewDatabase = nullptr;
    TExtDialog *DlgOldImport = nullptr;
    TExtDialog *DlgNoDatabase = nullptr;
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

    QAction *Action(const QString &name) const;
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

    bool ConfirmExitProgram();
    void Timer1Timer();
    void Timer3Timer();

    // The application's exception handler; never raises.
    void AppException(std::exception_ptr error);
    // The memory kept back for the memory-error window.
    qsizetype MemoryReserveSize() const { return FMemoryReserveSize; }
    int SpareLabelCount() const;

    // How the program ends (tests replace it).
    static void SetTerminateHook(std::function<void()> hook);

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
    void createDatabaseDialogs();
    bool copyOrMoveTargetFree(const QString &target, const QString &name, bool move);
    QAction *addAction(
        const QString &name, const QString &caption, int tag = 0, const QString &hint = QString());
    void setActionEnabled(const QString &name, bool enabled);
    bool actionAvailable(const QString &name) const;
    void runCommand(const QString &name);
    void viewActionTriggered(int number, QAction *action);
    void setStatusPanel(int panel, const QString &text);
    void terminate();
    void saveSettings();
    void reserveMemory(qsizetype size);

    TStartState FStartState = TStartState::Creating;
    QHash<QString, QAction *> FActions;
    QHash<QString, QToolButton *> FButtons;
    QHash<QString, QMenu *> FMenus;
    QList<QLabel *> FPanels;
    QHash<int, TView *> FViews;
    std::unique_ptr<char[]> FMemoryReserve;
    qsizetype FMemoryReserveSize = 0;
    QList<QLabel *> FSpareLabels;
    QSet<QString> FBlocked; // actions switched off by EnableActions
    bool FActionsEnabled = true;
    bool FSettingsSaved = false;
    bool FRunning = false;
};

// The main window while it exists.
TFrmMenue *FrmMenue();

// The main window's caption: the program's title.
QString MainWindowTitle();

// The database named on the command line: the first parameter, when it
// contains ".tx2db" (any case); empty when none.
QString StartDatabaseFromParameters(const QStringList &parameters);
extern QString CommandLineDatabaseFile;
