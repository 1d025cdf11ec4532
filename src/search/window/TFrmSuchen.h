#pragma once

#include "ChangeHub.h"
#include "SearchFilterPass.h"
#include "SearchTabTests.h"
#include "TDynSet.h"
#include "TTextSuche.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TDateEdit;
class TExtDialog;
class TFilterBox;
class TSortListView;
struct TMusikInfo;
struct TSzeneInfo;

// The page numbers of the search window, as the main window's search
// actions pass them: 0 and 2 are pages that are never shown.
enum TSuchenPage : int {
    PageNie = 0,
    PageTitel = 1,
    PageStichworte = 3,
    PagePersonen = 4,
    PageInhalt = 5,
    PageExtra = 6,
    PageSzenen = 7,
    PageMusik = 8,
    PageFilter = 9,
};

// One term of a text tab: its edit, "NICHT", "Ganzes Wort", "A = a" and the
// position buttons (none on the content and extra tabs).
struct TSuchTermControls
{
    QLineEdit *Edit = nullptr;
    QCheckBox *Nicht = nullptr;
    QCheckBox *Ganz = nullptr;
    QCheckBox *Klein = nullptr;
    std::array<QRadioButton *, 4> Modes {};
    TextSearchTerm Read() const;
    void Reset();
};

struct TTextTabControls
{
    TSuchTermControls Term1;
    TSuchTermControls Term2;
    QRadioButton *Und = nullptr;
    QRadioButton *Oder = nullptr;
    TextSearch Search() const;
};

// A keyword or person set of its tab.
struct TSetControls
{
    QComboBox *Chooser = nullptr;
    QListWidget *List = nullptr;
    QToolButton *Plus = nullptr;
    QToolButton *Minus = nullptr;
    QToolButton *Clear = nullptr;
    QToolButton *Extended = nullptr; // keywords only
    QCheckBox *Nicht = nullptr;
};

// The search window, view 3 of the main window: one tab per kind of search
// (title, keywords, persons, content, extra texts, scenes, music) with its
// terms or sets, its choice of filters and its result list, and the tab
// "Filter" with the filter boxes.
class TFrmSuchen : public QWidget, public TChangeListener
{
    Q_OBJECT

public:
    explicit TFrmSuchen(QWidget *parent = nullptr);
    ~TFrmSuchen() override;

    // View hooks.
    void ShowView(int page);
    void SelectPage(int page);
    void HideView(bool startTimer);
    void DatabaseOpened();
    void DatabaseClosed();
    bool CanPrint() const;
    int ActivePage() const;
    // After the options dialog: the user's labels of extra texts A and B.
    void SetExtraCaptions();

    // Change hooks.
    void MediumChanged(TMediumInfo *medium) override;
    void RecordingChanged(TAufnInfo *recording) override;
    void RecordingDeleted(TAufnInfo *recording) override;

    // Components, by their names.
    QTabWidget *Register = nullptr;
    QPushButton *BtnSuchen = nullptr;
    QPushButton *BtnReset = nullptr;
    QPushButton *BtnDrucken = nullptr;
    QPushButton *BtnEinrichten = nullptr;
    QCheckBox *CBAlphaSort = nullptr;
    std::array<QLabel *, 6> SBStatus {};
    QWidget *SBStatusBar = nullptr;
    TSortListView *LVTitel = nullptr;
    TSortListView *LVStw = nullptr;
    TSortListView *LVPers = nullptr;
    TSortListView *LVInhalt = nullptr;
    TSortListView *LVExtra = nullptr;
    TSortListView *LVSzenen = nullptr;
    TSortListView *LVMusik = nullptr;
    QMenu *PMAufnahme = nullptr;
    QAction *MIInfo = nullptr;
    QAction *MIAendern = nullptr;
    QAction *MILoeschen = nullptr;
    QAction *MIExportieren = nullptr;
    QAction *MIMedienVerw = nullptr;
    QAction *MIZuordnen = nullptr;
    QTimer *Timer1 = nullptr;

    // The filter choice that moves onto each search tab.
    QWidget *PnFilter = nullptr;
    QGroupBox *GBFilter = nullptr;
    std::array<QCheckBox *, FilterCount + 1> FilterChoice {};
    QGroupBox *GBFltMedienArt = nullptr;
    QCheckBox *CBKassette = nullptr;
    QCheckBox *CBDVD = nullptr;
    QCheckBox *CBExtMedium = nullptr;
    QCheckBox *CBIntMedium = nullptr;
    QGroupBox *GBAufnDatum = nullptr;
    std::array<QRadioButton *, 4> RBDatumModus {};
    std::array<QRadioButton *, 4> RBDatumBeruecks {};
    QLineEdit *EdtVonDatum = nullptr;
    QLineEdit *EdtBisDatum = nullptr;
    QLabel *LbVon = nullptr;

    // The tab "Filter".
    QWidget *TSFilter = nullptr;
    std::array<QCheckBox *, BoxFilterCount + 1> FilterActivation {};
    std::array<TFilterBox *, BoxFilterCount + 1> FilterBoxes {};
    QMenu *PMFilterBoxen = nullptr;

    // The text tabs.
    TTextTabControls Titel;
    TTextTabControls Inhalt;
    TTextTabControls Extra;
    TTextTabControls Szenen;
    TTextTabControls Musik;
    QCheckBox *CBInhalt = nullptr;
    QCheckBox *CBKommentar = nullptr;
    QCheckBox *CBTechInfos = nullptr;
    std::array<QCheckBox *, 4> CBExtra {}; // CBExtraA, CBExtraB, "Extra-Text C", "Extra-Text D"
    QCheckBox *CBMuTitel = nullptr;
    QCheckBox *CBMuInterpret = nullptr;
    QCheckBox *CBMuQuelle = nullptr;
    std::array<QRadioButton *, 3> RBGema {};

    // The keyword and person tabs.
    TFilterBox *FBStwGruppen = nullptr;
    TSetControls Stw1;
    TSetControls Stw2;
    QComboBox *CBPersGruppen = nullptr;
    TFilterBox *FBPersFkts = nullptr;
    TSetControls Pers1;
    TSetControls Pers2;

    TExtDialog *DlgOderNicht = nullptr;
    TExtDialog *MsgAllFiltered = nullptr;
    TExtDialog *MsgDatumBereich = nullptr;

    // State.
    TAufnInfo *CurrentRecording = nullptr; // of the popup menu
    int LastPage = PageTitel;
    std::array<TSet40, PageFilter> ChoiceSets {}; // by page
    TSet40 ActivationSet;
    TSet40 MediaKindSet;
    TDynSet StwGroupSet;
    TDynSet PersFktSet;
    // The kept searches: title, an unused one, keywords, persons, content,
    // extra texts.
    std::array<TSuchInfo, 6> SuchInfos;

    // Handlers, public for the tests that drive the window as a user would.
    void SearchStart();
    void ResetPage();
    void PageChanged();
    void UpdateButtons();
    void UpdateCounters();
    void ApplyActivation();
    // The media-kind and date groups as their filter boxes say.
    void EnableFilterGroups();
    void StwGroupsChanged();
    void PersGroupChanged();
    void SetPlus(TSetControls &set, bool persons);
    // Lists in a person chooser the group's persons whose last name starts
    // with the chooser's text; the text stays as typed.
    void FillPersonChooser(TSetControls &set);
    void SetMinus(TSetControls &set, bool persons);
    void SetClear(TSetControls &set, bool persons);
    void SetExtended(TSetControls &set);
    void ShowPopupFor(TSortListView *list, int row, const QPoint &globalPos);
    void PrinterSetup();
    void PrintResults();
    // The list of a page; nullptr on the tab "Filter".
    TSortListView *ListOf(int page) const;
    TSortListView *ActiveList() const { return ListOf(ActivePage()); }
    TAufnInfo *RecordingOfItem(const TSortListView *list, int row) const;
    void SelectPageIndex(int page);

    // "Suche nach: " of the printed result: the page's terms or sets as its
    // controls hold them; a set list is cut before it reaches maxWidth as
    // measured by width.
    QString SearchDescription(int page, const std::function<int(const QString &)> &width, int maxWidth) const;
    // The file dialog of the export (tests replace it).
    static void SetSaveFileQuestion(std::function<QString(const QString &title, const QString &name)> ask);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopPanel(QVBoxLayout *layout);
    void buildFilterChoice();
    void buildFilterPage();
    QWidget *buildTextPage(TTextTabControls &tab, const char *prefix, bool positions, QWidget *options,
        TSortListView *&list, const char *listName, int listTag);
    QWidget *buildSetsPage(bool persons);
    void buildSetGroup(TSetControls &set, QWidget *parent, const QString &title, bool persons, int n);
    TSortListView *makeList(QWidget *parent, const char *name, int tag);
    void makeColumnMenu(TSortListView *list, const char *name);
    void makeDialogs();
    void fillFilterBoxes();
    void fillStwGroups();
    void fillPersGroups();
    void refillStwChoosers();
    void readSettings();
    void storeSettings(bool visible);
    void storeChoice(int page);
    void loadChoiceToBoxes(int page);
    TDateFilter readDates() const;
    bool datesInOrder();
    bool prepareSearch(int page, SearchFilterPass &pass);
    void finishSearch(TSortListView *list);
    void runSearch(int page);
    void searchRecordings(int page, TSortListView *list, const std::function<bool(TAufnInfo *)> &test);
    void removeRecording(TAufnInfo *recording);
    void clearList(TSortListView *list);
    void popupCommand(QAction *action);
    void recordingSelected(TSortListView *list, int row);

    std::vector<std::unique_ptr<TSzeneInfo>> FSceneItems;
    std::vector<std::unique_ptr<TMusikInfo>> FMusicItems;
    std::array<QWidget *, PageFilter + 1> FPages {};
    int FShownPage = -1;
    bool FLoading = false;
};

// The search window while it exists.
TFrmSuchen *FrmSuchen();
