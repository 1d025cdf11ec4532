#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QWidget;
class TDataComboBox;
class TExtComboBox;
class TExtDialog;
class TImgButton;
class TLookupClass;
class TNumEdit;
class TPicChoiseBox;
struct TMediumInfo;

// The medium dialog: the one place where a medium is created with all its
// details or an existing medium's details are changed. It shows the fields
// every medium has and one page of details for the kind chosen with the
// four radio buttons, checks the number on "&Übernehmen" and saves the
// medium through the model. It owns the defaults of new media ("Vorgabe"
// boxes, MediumDefaults.h). Its callers tell the views about the change.
class TDlgMedien : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgMedien(QWidget *parent = nullptr);
    ~TDlgMedien() override;

    // nullptr in `medium` asks for a new medium proposed with prefix,
    // number and kind (0 the default kind); otherwise that medium is
    // changed. True when confirmed; `medium` then holds the saved record.
    bool MediumAendern(TMediumInfo *&medium, const QString &prefix, int number, quint8 kind);

    // Writes the changed defaults to the open database's settings.
    static void SaveDefaults();

    // The least width of a lookup field: two side by side still fit a
    // screen 1024 pixels wide.
    static constexpr int MinimumFieldWidth = 240;
    // Where a lookup field's box begins: its caption stands before it.
    static constexpr int CaptionIndent = 110;
    // The dialog's widest least width: a screen of 1024 pixels less the
    // window's frame and the desktop's edges.
    static constexpr int LeastScreenRoom = 1000;

    // One lookup field with its order and default switches.
    enum class TSource { Lookup, Project, Location };
    struct TLookupField
    {
        int which = 0; // TMediumDefault
        int sortFlag = 0; // TLookupSortFlag
        TSource source = TSource::Lookup;
        QString adjective;
        QString noun;
        TExtComboBox *box = nullptr;
        QCheckBox *az = nullptr;
        QCheckBox *vorgabe = nullptr;
    };
    // By TMediumDefault of the field; nullptr for the three plain defaults.
    TLookupField *Field(int which);

    // Components, by their names.
    QWidget *PnNummer = nullptr;
    QRadioButton *RBIntern = nullptr;
    QRadioButton *RBKassette = nullptr;
    QRadioButton *RBDVD = nullptr;
    QRadioButton *RBExtern = nullptr;
    QCheckBox *CBMedienArtVorgabe = nullptr;
    QComboBox *CBPraefix = nullptr;
    QLabel *TxtTrenner = nullptr;
    TNumEdit *NENummer = nullptr;
    TImgButton *BtnFreieMedNummer = nullptr;
    QTabWidget *PCMedienInfos = nullptr;
    QLineEdit *EdtTitel = nullptr;
    QLabel *TxtTitel = nullptr;
    QCheckBox *CBKlasse = nullptr;
    QCheckBox *CBAufnTitel = nullptr;
    QWidget *PnStandort = nullptr;
    QCheckBox *CBGeschuetzt = nullptr;
    std::array<QWidget *, 6> PnAnwInfo {};
    QPlainTextEdit *MmInfos = nullptr;
    QRadioButton *RBPicEigenes = nullptr;
    QRadioButton *RBPicKat = nullptr;
    TPicChoiseBox *CBKassPic = nullptr;
    QStackedWidget *PCArtInfos = nullptr;
    QWidget *TSIntern = nullptr;
    QWidget *TSKassette = nullptr;
    QWidget *TSDVD = nullptr;
    QWidget *TSExtern = nullptr;
    QLineEdit *EdtIntVerzeichnis = nullptr;
    TImgButton *BtnIntVerzeichnis = nullptr;
    QComboBox *CBLaenge = nullptr;
    QCheckBox *CBLaengenVorgabe = nullptr;
    QDoubleSpinBox *FILPFaktor = nullptr;
    QCheckBox *CBLPFaktorVorgabe = nullptr;
    TDataComboBox *CBEtiketten = nullptr;
    TDataComboBox *CBEinleger = nullptr;
    QLabel *TxtDvdBezeichnung = nullptr;
    QLabel *TxtDvdLastDrive = nullptr;
    TImgButton *BtnDvdBezeichnung = nullptr;
    QLabel *TxtExtBezeichnung = nullptr;
    QLabel *TxtExtSubDirPath = nullptr;
    QLabel *TxtExtLastDrive = nullptr;
    QLabel *TxtExtKapazitaet = nullptr;
    QLabel *TxtExtVerfuegbar = nullptr;
    TImgButton *BtnExtBezeichnung = nullptr;
    TImgButton *BtnOK = nullptr;
    TImgButton *BtnCancel = nullptr;
    TImgButton *BtnHilfe = nullptr;

    TExtDialog *DlgDoppelteBezNeu = nullptr;
    TExtDialog *DlgMedienArt = nullptr;
    TExtDialog *MsgDoppelteNummer = nullptr;
    TExtDialog *MsgNichtNull = nullptr;
    TExtDialog *MsgFalscheEingabe = nullptr;

    // State of one run.
    TMediumInfo *EditedMedium = nullptr;
    // The medium "Übernehmen" stored, new or changed; nullptr until then.
    TMediumInfo *StoredMedium = nullptr;
    bool IsNewMedium = false;
    int InitialKind = 1;
    int CurrentKind = 1;
    QString DvdLastDrive;
    QString ExtLastDrive;
    QString ExtSubDirPath;
    qint64 ExtCapacityKB = 0;
    qint64 ExtFreeKB = 0;

    // Handlers, public for the tests that drive the dialog as a user would.
    void RGBArtClick();
    void NENummerExit();
    void CBPraefixExit();
    void BtnFreieMedNummerClick();
    void BtnOKClick();
    void BtnIntVerzeichnisClick();
    void BtnDvdBezeichnungClick();
    void BtnExtBezeichnungClick();
    void CBLaengeChange();
    void CBLaengenVorgabeClick();
    void CBLPFaktorVorgabeClick();
    void CBMedienArtVorgabeClick();
    void UpdateTitleDisplay();
    bool LengthValid() const;
    int ChosenKind() const;

protected:
    // A shown dialog that grows with a long entry grows at its left edge
    // fixed: it is moved back onto the screen.
    bool event(QEvent *event) override;

private:
    void buildTop();
    QWidget *buildGeneralPage();
    QWidget *buildInfosPage();
    QWidget *buildExtraPage();
    void buildKindPages();
    QWidget *fieldRow(TLookupField &field, const QString &name, const QString &caption, const QString &azName,
        const QString &vorgabeName);
    void makeDialogs();

    void fillLists();
    void fillField(TLookupField &field);
    void fitToEntries(TLookupField &field);
    void fillLayouts();
    void loadFields(TMediumInfo *medium, const QString &prefix, int number, int kind);
    void loadInternal(const TMediumInfo *medium);
    void loadCassette(const TMediumInfo *medium);
    void loadDvd(const TMediumInfo *medium);
    void loadExternal(const TMediumInfo *medium);
    bool storeFields(TMediumInfo *medium);
    // The typed values stored through the model; raises the engine's error
    // and changes nothing when the rows cannot be written.
    void storeMedium();
    void updateFreeButton();

    // The entry a field's default stands for, and whether that entry exists.
    void *resolveDefault(const TLookupField &field, bool &exists) const;
    int numberOf(const TLookupField &field, const void *data) const;
    int defaultNumber(const TLookupField &field) const;
    void fieldChange(TLookupField &field);
    void vorgabeClick(TLookupField &field);
    void applyDefault(TLookupField &field);
    void selectFieldData(TLookupField &field, void *data);
    void azClick(TLookupField &field);
    void newEntry(TLookupField &field, void *&item);
    TLookupClass *lookupOf(const TLookupField &field) const;

    std::array<TLookupField, 23> FFields;
    int FLabelCount = 0;
    bool FLoading = false;
    QList<QWidget *> FAnwInfoBoxes;
};

// The dialog while it exists (it lives from its first use to the end).
TDlgMedien *DlgMedien();
// TDlgMedien.MediumAendern on the global dialog, made on first use.
bool MediumAendern(TMediumInfo *&medium, const QString &prefix, int number, quint8 kind);
// Frees the global dialog (program end and tests); it saves its defaults.
void FreeDlgMedien();
