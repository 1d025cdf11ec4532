#pragma once

#include "TPrintDesign.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TColorBlend;
class TExtDialog;
class TMyTable;
class TPreview;
class TQDLKassVonBis;
class TQDLLayoutItem;
class TZorPrinterSetup;
struct TAufnInfo;
struct TKategorie;
struct TLookupInfo;
struct TMediumInfo;

// A tab of the print window that another library brings (the contents and
// list tabs): the window shows it under its tab number and asks it when
// the tab becomes active, before it is left and to print.
struct TPrintTabPage
{
    int Number = -1; // 2 contents, 3 multi-line lists, 4 single-line lists
    QString Caption;
    int HelpContext = 0;
    QWidget *Page = nullptr; // the window takes it over
    std::function<void()> Activated;
    std::function<void()> Leaving;
    std::function<void()> Print;
};

class TFrmDrucken;
// Makes a library's tab pages when the window is made; register it in the
// library's Install…() before the main window is made.
using TPrintTabFactory = std::function<void(TFrmDrucken &window)>;
void AddPrintTabFactory(int number, TPrintTabFactory factory);
bool PrintTabRegistered(int number);
void ClearPrintTabFactories();

// The print window (view 4): labels and inlays of cassettes on its own two
// tabs, the list tabs of other libraries beside them. Spread over files by
// concern: the frame here, the label and inlay tabs with their printing in
// TFrmDruckenLabels.cpp, the design pages in TFrmDruckenDesign.cpp.
class TFrmDrucken : public QWidget
{
    Q_OBJECT

public:
    enum TTab { TabEtiketten = 0, TabEinleger = 1, TabInhalt = 2, TabMListen = 3, TabEListen = 4 };

    explicit TFrmDrucken(QWidget *parent = nullptr);
    ~TFrmDrucken() override;

    // The contents and list tabs' range (KassVonBis2) counted in the status
    // bar with the chosen kinds; "&Drucken" only while it holds a medium.
    void ListRangeChanged();

    // The view hooks.
    void LoadSettings();
    void PrepareShow();
    void ShowTab(int number);
    void SaveSettings();
    void SaveTabSettings();
    void CloseWindow();

    // A tab page in the place of its number.
    void AddTabPage(const TPrintTabPage &page);
    // The tab number shown (-1 none).
    int ActiveTab() const;

    void PrintLabels(int start);
    void PrintInlays();
    std::vector<TMediumInfo *> LoadQueueMedia(bool inlays);
    void ShowLabelQueueCount();
    void ShowInlayQueueCount();
    void RefreshPreview();
    void SetDemoRecordingCount(int count);

    // Whether the previews and prints of this run show colour (tests stand
    // in a two-colour printer).
    static void SetColourCheck(std::function<bool()> check);

    // Frame.
    QTabWidget *Register = nullptr;
    QStackedWidget *Buttons = nullptr;
    QPushButton *BtnDrucken = nullptr;
    QPushButton *BtnDrucker = nullptr;
    QWidget *PrintPanel = nullptr;
    QPushButton *BtnDruckAbbruch = nullptr;
    QProgressBar *ExtProgressBar1 = nullptr;
    QStackedWidget *NBZusatz = nullptr;
    QLabel *TxtAnzahl = nullptr;
    QLabel *TxtBlaetter = nullptr;
    QCheckBox *CBIntern = nullptr;
    QCheckBox *CBKassetten = nullptr;
    QCheckBox *CBDVD = nullptr;
    QCheckBox *CBExtern = nullptr;
    std::vector<QLabel *> SBStatus; // the eight panels
    TZorPrinterSetup *ZorPrinterSetup1 = nullptr;

    // The label and inlay tabs.
    QWidget *TSEtiketten = nullptr;
    QWidget *TSEinleger = nullptr;
    QComboBox *CBEtikettName = nullptr;
    QComboBox *CBEinlegerName = nullptr;
    QPushButton *BtnEtiDefinieren = nullptr;
    QPushButton *BtnEinDefinieren = nullptr;
    QCheckBox *CBTeilNutzen = nullptr;
    QWidget *PnVormerken = nullptr; // moves between the two tabs
    TQDLKassVonBis *KassVonBis1 = nullptr;
    QPushButton *BtnEtiVormerken = nullptr;
    QPushButton *BtnEtiListeSehen = nullptr;
    QCheckBox *CBEtiNurKass = nullptr;
    QTabWidget *PCEtiketten = nullptr;
    QTabWidget *PCEinleger = nullptr;
    QWidget *TSEtiRuecken = nullptr;
    QWidget *TSEtiOberseite = nullptr;
    QWidget *TSEinBereichA = nullptr;
    QWidget *TSEinBereichB = nullptr;
    QWidget *TSEinBereichC = nullptr;
    // Per design page: preview, "Entwurfsansicht", title count (in kind order).
    TPreview *Previews[PrintDesignCount] = {};
    QCheckBox *Entwurf[PrintDesignCount] = {};
    QSpinBox *Zeilen[PrintDesignCount] = {};

    // The design controls (TFrmDruckenDesign.cpp).
    QWidget *GBRKassInfos = nullptr;
    QCheckBox *CBRKassNr = nullptr, *CBRKassPraefix = nullptr, *CBRKassNorm = nullptr,
              *CBRKassLaenge = nullptr, *CBRKassTitel = nullptr, *CBRKassPic = nullptr;
    QPushButton *BtnRKassNrU = nullptr, *BtnRKassNrO = nullptr, *BtnRKassPraefixU = nullptr,
                *BtnRKassPraefixO = nullptr, *BtnRKassLaengeU = nullptr, *BtnRKassLaengeO = nullptr,
                *BtnRKassPicU = nullptr, *BtnRKassPicO = nullptr, *BtnRKassTitelU = nullptr,
                *BtnRKassTitelO = nullptr, *BtnRKassTitelM = nullptr;
    QCheckBox *CBRRahmen = nullptr, *CBRLinieOben = nullptr, *CBRLinieUnten = nullptr;
    QWidget *GBRLayout = nullptr;
    QRadioButton *RBRHorzFest = nullptr, *RBRHorzVariabel = nullptr, *RBRVertFest = nullptr,
                 *RBRVertVariabel = nullptr;
    QSpinBox *NUDRHorzSpalten = nullptr;
    QWidget *GBOKassInfos = nullptr;
    QPushButton *BtnOKassInfosL = nullptr, *BtnOKassInfosM = nullptr;
    QCheckBox *CBOKassNr = nullptr, *CBOKassNorm = nullptr, *CBOKassLaenge = nullptr, *CBOKassTitel = nullptr;
    QCheckBox *CBORahmen = nullptr, *CBOLinieOben = nullptr, *CBOLinieBlock = nullptr;
    QWidget *GBOLayout = nullptr;
    QRadioButton *RBOHorzFest = nullptr, *RBOHorzVariabel = nullptr, *RBOHorzBlock = nullptr;
    QPushButton *BtnOHorzVerteilungL = nullptr, *BtnOHorzVerteilungM = nullptr;
    QWidget *GBGemeinsam = nullptr;
    QWidget *GBAussehen = nullptr;
    QCheckBox *CBFarbe = nullptr;
    TColorBlend *ColFarbe = nullptr;
    TQDLLayoutItem *LIItems[LayoutItemCount] = {};
    QPushButton *BtnEtiRNummer = nullptr, *BtnEtiRInfos = nullptr, *BtnEtiRTexte = nullptr;

    // Message boxes.
    TExtDialog *MsgVorgemerkt = nullptr;
    TExtDialog *DlgLetztesBlatt = nullptr;
    TExtDialog *DlgDruckOK = nullptr;
    TExtDialog *MsgLayout = nullptr;
    TExtDialog *MsgKeinLayout = nullptr;
    TExtDialog *DlgDateiErsetzen = nullptr;

    bool PrintAborted = false;
    int LabelsPerSheet = 99;
    int InlaysPerPage = 0;
    TMediumInfo *DemoMedium = nullptr;
    TPrintDesign *CurrentDesign = nullptr;
    int ChangeLock = 0;

    // The design page shown on the active label or inlay tab (kind), -1.
    int ShownDesign() const;
    void SelectDesign(TPrintDesignKind kind);

    // Called after each label or inlay of a print, after the window's
    // messages ran (tests act there as a user would during the job).
    static void SetPrintStepHook(std::function<void(TFrmDrucken &)> hook);

private:
    void buildFrame();
    void buildLabelTabs();
    void buildDesignControls();
    void registerChange();
    void showTab();
    void registerChanging(int oldNumber);
    void rangeChange();
    void wireRange(TQDLKassVonBis *range);
    void mediumKindsClick();
    void btnDruckenClick();
    // Before a job writes over an existing PDF file: the user's yes.
    bool pdfFileMayBeReplaced();
    void btnDruckerClick();
    void showPrinterStatus();
    void fillLayoutCombos();
    void defineLayouts(bool labels);
    void labelLayoutChange();
    void inlayLayoutChange();
    void labelPageChange();
    void inlayPageChange();
    void btnVormerkenClick();
    void btnListeSehenClick();
    void showDesign(TPrintDesignKind kind);
    void showDesignPage(QWidget *page, TPrintDesignKind kind);
    void designChanged();
    void paintPreview(TPrintDesignKind kind);
    static QSize designArea(TPrintDesignKind kind);
    void fitPreview(TPrintDesignKind kind);
    void createDemoMedium();
    void freeDemoMedium();
    bool printStep();
    bool colour() const;
    void saveDesigns(int tab);

    std::vector<TPrintTabPage> m_pages; // the tab numbers shown, in order
    int m_shownTab = -1;
    int m_mediumKinds = 0xF;
    TAufnInfo *m_demoRecording = nullptr;
    std::unique_ptr<TKategorie> m_demoCategory;
    std::vector<std::unique_ptr<TLookupInfo>> m_demoLookups;
};

// The window made by the view, or nullptr.
TFrmDrucken *FrmDrucken();
