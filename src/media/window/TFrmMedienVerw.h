#pragma once

#include "ChangeHub.h"
#include "TView.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QStackedWidget;
class TDataComboBox;
class TDynObjects;
class TExtDialog;
class TImgButton;
class TImgSpeedBtn;
class TMultiImage;
class TMultiLabel;
class TMultiSpeedBtn;
class TNumEdit;
class TPanels;
class TUseBar;
class TZorGroupBox;
struct TAufnInfo;
struct TMediumInfo;
struct TUsedInfo;

// The media window, view 1 of the main window: one medium, always the main
// window's current medium, with its general information, its kind details,
// its recordings as a stack of panels and, for cassettes, the occupancy
// bar. From here the user moves through the media by number and prefix,
// changes, adds, deletes and lends media, queues cassettes for printing and
// works on the medium's recordings. It lives until the program ends.
class TFrmMedienVerw : public QWidget, public TView, public TChangeListener
{
    Q_OBJECT

public:
    explicit TFrmMedienVerw(QWidget *parent = nullptr);
    ~TFrmMedienVerw() override;

    // TView
    QWidget *Form() override { return this; }
    void ShowView(int page) override;
    void SelectPage(int page) override;
    void SelectItem(int page, TMediumInfo *medium, TAufnInfo *recording) override;
    void DatabaseClosed() override;
    // The occupancy bar takes the colours of the options, the shown medium
    // its number options.
    void OptionsApplied() override;

    // The view protocol with its arguments: the recording to show, and one
    // to open for editing as a copy.
    void ShowViewWith(TAufnInfo *recording, TAufnInfo *recordingToEdit);
    void ShowMedium(TMediumInfo *medium, TAufnInfo *recording = nullptr, bool setNumber = true);
    void UpdateMediumControls(TMediumInfo *medium);
    void FillMediumInfo(TAufnInfo *recording);
    void FillRecordings(TMediumInfo *medium, TAufnInfo *recording);
    void FillPanel(int panel, TAufnInfo *recording);
    void ShowInfo(TAufnInfo *recording);
    // Start and length in seconds, -1 each to let the entry window propose.
    void NewRecordingAt(QWidget *caller, TMediumInfo *medium, int start, int length, bool longPlay);
    void ImportRecording();
    // Reloads the prefix box from the known prefixes.
    void LoadPrefixes();

    // TChangeListener
    void MediumAdded(TMediumInfo *medium) override;
    void MediumChanged(TMediumInfo *medium) override;
    void RecordingChanged(TAufnInfo *recording) override;

    TAufnInfo *SelectedRecording = nullptr;
    int RecordingCount = 0;
    std::unique_ptr<TDynObjects> LayoutManager;

    // Components, by their names.
    QScrollArea *SCMain = nullptr;
    QWidget *PnClient = nullptr;
    QWidget *PnAllgInfos = nullptr;
    QLabel *TxtMediumTitel = nullptr;
    QLabel *TxtMediumProjekt = nullptr;
    QLabel *TxtMediumStandort = nullptr;
    QLabel *TxtVerliehenAn = nullptr;
    QLabel *TxtVerliehenAb = nullptr;
    QWidget *PnMediumNummer = nullptr;
    TDataComboBox *CBMediumPraefix = nullptr;
    QLabel *LbMediumTrenner = nullptr;
    TNumEdit *NEMediumNr = nullptr;
    TImgSpeedBtn *BtnMediumNrFirst = nullptr;
    TImgSpeedBtn *BtnMediumPraeFirst = nullptr;
    TImgSpeedBtn *BtnMediumNrPrior = nullptr;
    TImgSpeedBtn *BtnMediumNrNext = nullptr;
    TImgSpeedBtn *BtnMediumPraeLast = nullptr;
    TImgSpeedBtn *BtnMediumNrLast = nullptr;
    TImgButton *BtnMediumAendern = nullptr;
    TImgButton *BtnMediumNeu = nullptr;
    TImgButton *BtnMediumLoeschen = nullptr;
    TImgButton *BtnMediumVerleihen = nullptr;

    QStackedWidget *NBSpezInfo = nullptr;
    TZorGroupBox *GBKassette = nullptr;
    QLabel *TxtKassLaenge = nullptr;
    QLabel *TxtKassBespielt = nullptr;
    QLabel *TxtKassUnbespielt = nullptr;
    QLabel *TxtKassKapazitaet = nullptr;
    QLabel *TxtKassBelegt = nullptr;
    QLabel *TxtKassVerfuegbar = nullptr;
    QLabel *TxtKassSystem = nullptr;
    QLabel *TxtKassVideonorm = nullptr;
    QLabel *TxtKassHerstTyp = nullptr;
    TImgButton *BtnKassEtikett = nullptr;
    TImgButton *BtnKassEinleger = nullptr;
    TZorGroupBox *GBDVD = nullptr;
    QLabel *TxtDvdBezeichnung = nullptr;
    QLabel *TxtDvdLastDrive = nullptr;
    QLabel *TxtDvdSystem = nullptr;
    QLabel *TxtDvdHersteller = nullptr;
    QLabel *TxtDvdTyp = nullptr;
    TZorGroupBox *GBIntMedium = nullptr;
    QLabel *TxtIntVerzeichnis = nullptr;
    TZorGroupBox *GBExtMedium = nullptr;
    QLabel *TxtExtBezeichnung = nullptr;
    QLabel *TxtExtSubDirPath = nullptr;
    QLabel *TxtExtKapazitaet = nullptr;
    QLabel *TxtExtVerfuegbar = nullptr;
    QLabel *TxtExtLastDrive = nullptr;
    QLabel *TxtExtSystem = nullptr;
    QLabel *TxtExtHersteller = nullptr;
    QLabel *TxtExtTyp = nullptr;

    QWidget *PnTitel = nullptr;
    QLabel *TxtAnzahlAufn = nullptr;
    TImgButton *BtnAufnahmeNeu = nullptr;
    TImgButton *BtnImportieren = nullptr;
    TImgButton *BtnAlleKopieren = nullptr;
    TImgButton *BtnAlleLoeschen = nullptr;
    TPanels *Panels1 = nullptr;
    TMultiSpeedBtn *BtnInfo = nullptr;
    TMultiSpeedBtn *BtnAendern = nullptr;
    TMultiSpeedBtn *BtnLoeschAufn = nullptr;
    TMultiSpeedBtn *BtnKopieren = nullptr;
    TMultiImage *ImgGeloescht = nullptr;
    TMultiLabel *Nummer = nullptr;

    QWidget *PnBelegung = nullptr;
    TUseBar *Belegung = nullptr;

    QMenu *PMAufn = nullptr;
    QAction *MI_AufnInfos = nullptr;
    QAction *MI_AufnAendern = nullptr;
    QAction *MI_AufnKopieren = nullptr;
    QAction *MI_AufnLoeschen = nullptr;
    QAction *MI_AufnExportieren = nullptr;

    TExtDialog *DlgAlleLoeschen = nullptr;
    TExtDialog *MsgImportError = nullptr;

    // The handlers, as the user reaches them.
    void BtnMediumAendernClick();
    void BtnMediumNeuClick();
    void BtnMediumLoeschenClick();
    void BtnMediumVerleihenClick();
    void BtnKassEtikettClick();
    void BtnKassEinlegerClick();
    void BtnMediumNrFirstClick();
    void BtnMediumNrLastClick();
    void BtnMediumNrPriorClick();
    void BtnMediumNrNextClick();
    void BtnMediumPraeFirstClick();
    void BtnMediumPraeLastClick();
    // CBMediumPraefixClick, NEMediumNrExit and Enter in the number field.
    void ShowTypedNumber();
    void NEMediumNrKeyUp(int key, Qt::KeyboardModifiers shift);
    void BtnAufnahmeNeuClick();
    void BtnAlleKopierenClick();
    void BtnAlleLoeschenClick();
    void BtnInfoClick(int panel);
    void BtnAendernClick(int panel);
    void BtnLoeschAufnClick(int panel);
    void BtnKopierenClick(int panel);
    // A press on the stack; -1 for none under the mouse. Sets the popup
    // items, and with popup shows the menu there.
    void Panels1MouseDown(int panel, QPoint at, bool popup);
    void Panels1DblClick(int panel);
    void MI_AufnInfosClick();
    void MI_AufnAendernClick();
    void MI_AufnKopierenClick();
    void MI_AufnLoeschenClick();
    void MI_AufnExportierenClick();
    void BelegungClick(TUsedInfo *segment);
    void BelegungDblClick(TUsedInfo *segment);
    void PnClientResize();

    // The recording of a panel; nullptr when there is none.
    TAufnInfo *PanelRecording(int panel) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createTop();
    void createKindPages();
    void createRecordings();
    void createDialogs();
    void registerShares();
    void layoutClient();
    // The prefix box, separator and number field as the number options say.
    void applyNumberOptions();
    void showQuickInfo(TMediumInfo *medium);
    void showRecordingQuickInfo(TAufnInfo *recording);
    void setPopupItems(TAufnInfo *recording);
    void updateCommandStates();
    void toggleCapacity();

    TAufnInfo *FRecordingToEdit = nullptr;
    TMediumInfo *FPanelsMedium = nullptr; // whose recordings the panels show
    bool FFillingNumber = false;
    bool FSkipBarClick = false;
    QPoint FPanelsPress;
    int FSuspendFills = 0;
};

// The media window while it exists.
TFrmMedienVerw *FrmMedienVerw();
