#include "TDlgMedien.h"

#include "CassetteOccupancy.h"
#include "ComboObjectStrings.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "ExtInputQuery.h"
#include "FormHelpers.h"
#include "HtmlHelp.h"
#include "ItemStrings.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "MediumDefaults.h"
#include "MediumDrives.h"
#include "MediumNumbers.h"
#include "NumEdit.h"
#include "TAufnInfo.h"
#include "TDMPiktogramme.h"
#include "TDataComboBox.h"
#include "TExtComboBox.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TLayoutInfo.h"
#include "TLookupClass.h"
#include "TPicChoiseBox.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace {

QPointer<TDlgMedien> &globalDialog()
{
    static QPointer<TDlgMedien> dialog;
    return dialog;
}

TExtDialog *makeDialog(QWidget *owner, const char *name, const QString &title, TMsgDlgType type,
    const QStringList &lines, TBtnSystemSet buttons)
{
    auto *dialog = new TExtDialog(owner);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->Title = title;
    dialog->DialogType = type;
    dialog->Info = lines;
    dialog->SetBtnSystem(buttons);
    return dialog;
}

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(160);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

qint32 clampKB(qint64 kb)
{
    return kb > INT_MAX ? INT_MAX : qint32(kb < 0 ? 0 : kb);
}

// The medium number text the list of the "Zuletzt gefunden als" label shows:
// a mount point stands for itself.
QString driveText(const QString &drive)
{
    return drive;
}

} // namespace

TDlgMedien *DlgMedien()
{
    return globalDialog().data();
}

bool MediumAendern(TMediumInfo *&medium, const QString &prefix, int number, quint8 kind)
{
    if (!globalDialog())
        globalDialog() = new TDlgMedien(ApplicationMainForm());
    return globalDialog()->MediumAendern(medium, prefix, number, kind);
}

void FreeDlgMedien()
{
    delete globalDialog().data();
    globalDialog() = nullptr;
}

TDlgMedien::TDlgMedien(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgMedien"));
    setWindowTitle(QStringLiteral("Informationen zum Medium:"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *layout = new QVBoxLayout(this);
    buildTop();
    layout->addWidget(PnNummer);

    PCMedienInfos = new QTabWidget(this);
    PCMedienInfos->setObjectName(QStringLiteral("PCMedienInfos"));
    PCMedienInfos->addTab(buildGeneralPage(), QStringLiteral("Allgemeine Informationen"));
    PCMedienInfos->addTab(buildInfosPage(), QStringLiteral("Weitere Infos zum Medium"));
    PCMedienInfos->addTab(buildExtraPage(), QStringLiteral("Zusätzliche Informationen"));
    layout->addWidget(PCMedienInfos);

    buildKindPages();
    layout->addWidget(PCArtInfos);

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&Übernehmen"));
    BtnOK->SetDefault(true);
    // The number is checked before the dialog closes.
    BtnOK->SetModalResult(0);
    connect(BtnOK, &QPushButton::clicked, this, &TDlgMedien::BtnOKClick);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetCaption(QStringLiteral("&Verwerfen"));
    BtnHilfe = new TImgButton(bkHelp, this);
    BtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));
    BtnHilfe->SetModalResult(0);
    connect(BtnHilfe, &QPushButton::clicked, this, [] { HtmlHelpContents(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHilfe);
    layout->addLayout(buttons);

    makeDialogs();

    // FormCreate: the title label shares the place of the title edit.
    PCMedienInfos->setCurrentIndex(0);
}

TDlgMedien::~TDlgMedien()
{
    SaveDefaults();
    if (globalDialog() == this)
        globalDialog() = nullptr;
}

void TDlgMedien::SaveDefaults()
{
    SaveMediumDefaults();
}

void TDlgMedien::makeDialogs()
{
    DlgDoppelteBezNeu
        = makeDialog(this, "DlgDoppelteBezNeu", QStringLiteral("Doppelte Bezeichnung!"), mtConfirmation,
            { QStringLiteral("Bei %s gibt es die Bezeichnung"), QStringLiteral("\"%s\" bereits!"), QString(),
                QStringLiteral("Die Bezeichnungen müssen sich unterscheiden."), QString(),
                QStringLiteral("Wollen Sie eine andere (neue) Bezeichnung"),
                QStringLiteral("eingeben oder wollen Sie die vorhandenen"),
                QStringLiteral("Bezeichnung verwenden?") },
            {});
    for (const QString &caption :
        { QStringLiteral("&Neu"), QStringLiteral("&Vorhanden"), QStringLiteral("&Abbruch") })
        DlgDoppelteBezNeu->AddButton(caption, true, -1, -1);
    DlgDoppelteBezNeu->SetBtnSystem({});
    DlgMedienArt = makeDialog(this, "DlgMedienArt", QStringLiteral("Hinweis!"), mtConfirmation,
        { QStringLiteral("Das nachträgliche Ändern der Medien-Art ist nicht zu empfehlen,"),
            QStringLiteral("da bei \"Übernehmen\" die ursprünglichen, artspezifischen"),
            QStringLiteral("Informationen verloren gehen."), QString(),
            QStringLiteral("Soll die Medien-Art dennoch geändert werden?") },
        { mbYes, mbNo });
    DlgMedienArt->SetBtnDefault(2);
    MsgDoppelteNummer
        = makeDialog(this, "MsgDoppelteNummer", QStringLiteral("Doppelte Kassetten-Nummer!"), mtWarning,
            { QStringLiteral("%s"), QString(), QStringLiteral("Bitte geben Sie eine andere Nummer an.") },
            { mbOK });
    MsgFalscheEingabe
        = makeDialog(this, "MsgFalscheEingabe", QStringLiteral("Falsche Eingabe!"), mtInformation,
            { QStringLiteral("Bei der Eingabe ist folgender Fehler aufgetreten:"), QStringLiteral("%s") },
            { mbOK });
    MsgNichtNull = makeDialog(this, "MsgNichtNull", QStringLiteral("Falsche Kassetten-Nummer!"),
        mtInformation, { QStringLiteral("Die Medien-Nummer darf nicht \"0\" sein!") }, { mbOK });
}

// ---- building ------------------------------------------------------------

void TDlgMedien::buildTop()
{
    PnNummer = new QWidget(this);
    PnNummer->setObjectName(QStringLiteral("PnNummer"));
    auto *grid = new QGridLayout(PnNummer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Medien-Art:"), PnNummer), 0, 0);
    auto *kinds = new QHBoxLayout;
    auto radio = [&](QRadioButton *&button, const char *name, const QString &caption) {
        button = new QRadioButton(caption, PnNummer);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGBArtClick();
        });
        kinds->addWidget(button);
    };
    radio(RBIntern, "RBIntern", QStringLiteral("Internes Medium"));
    radio(RBKassette, "RBKassette", QStringLiteral("Kassette"));
    radio(RBDVD, "RBDVD", QStringLiteral("DVD / CD"));
    radio(RBExtern, "RBExtern", QStringLiteral("Externes Medium"));
    kinds->addStretch(1);
    CBMedienArtVorgabe = checkBox(PnNummer, QStringLiteral("CBMedienArtVorgabe"), QStringLiteral("Vorgabe"));
    connect(CBMedienArtVorgabe, &QCheckBox::clicked, this, &TDlgMedien::CBMedienArtVorgabeClick);
    kinds->addWidget(CBMedienArtVorgabe);
    grid->addLayout(kinds, 0, 1);

    grid->addWidget(new QLabel(QStringLiteral("Medium-Nummer:"), PnNummer), 1, 0);
    auto *number = new QHBoxLayout;
    CBPraefix = new QComboBox(PnNummer);
    CBPraefix->setObjectName(QStringLiteral("CBPraefix"));
    CBPraefix->setEditable(true);
    CBPraefix->setInsertPolicy(QComboBox::NoInsert);
    CBPraefix->setMinimumContentsLength(4);
    connect(CBPraefix, &QComboBox::currentTextChanged, this, [this] {
        if (!FLoading)
            updateFreeButton();
    });
    connect(CBPraefix->lineEdit(), &QLineEdit::editingFinished, this, &TDlgMedien::CBPraefixExit);
    number->addWidget(CBPraefix);
    TxtTrenner = new QLabel(PnNummer);
    TxtTrenner->setObjectName(QStringLiteral("TxtTrenner"));
    number->addWidget(TxtTrenner);
    NENummer = new TNumEdit(PnNummer);
    NENummer->setObjectName(QStringLiteral("NENummer"));
    NENummer->SetBlankAllowed(false);
    NENummer->SetMinValue(0);
    NENummer->setMaximumWidth(70);
    NENummer->OnExit = [this](QObject *) { NENummerExit(); };
    number->addWidget(NENummer);
    BtnFreieMedNummer = new TImgButton(bkArrowRight, PnNummer);
    BtnFreieMedNummer->setObjectName(QStringLiteral("BtnFreieMedNummer"));
    BtnFreieMedNummer->SetCaption(QString());
    BtnFreieMedNummer->setToolTip(QStringLiteral("Nächste freie Nummer ermitteln"));
    BtnFreieMedNummer->SetModalResult(0);
    connect(BtnFreieMedNummer, &QPushButton::clicked, this, &TDlgMedien::BtnFreieMedNummerClick);
    number->addWidget(BtnFreieMedNummer);
    number->addStretch(1);
    grid->addLayout(number, 1, 1);
}

QWidget *TDlgMedien::fieldRow(TLookupField &field, const QString &name, const QString &caption,
    const QString &azName, const QString &vorgabeName)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    field.box = new TExtComboBox(row);
    field.box->setObjectName(name);
    field.box->SetCaption(caption);
    field.box->SetIndent(110);
    field.box->setMinimumWidth(300);
    field.box->OnChange = [this, &field](QObject *) { fieldChange(field); };
    field.box->OnNewItem = [this, &field](TExtComboBox *, void *&item) { newEntry(field, item); };
    layout->addWidget(field.box, 1);
    field.az = checkBox(row, azName, QStringLiteral("A-Z"));
    connect(field.az, &QCheckBox::clicked, this, [this, &field] { azClick(field); });
    layout->addWidget(field.az);
    field.vorgabe = checkBox(row, vorgabeName, QStringLiteral("Vorgabe"));
    connect(field.vorgabe, &QCheckBox::clicked, this, [this, &field] { vorgabeClick(field); });
    layout->addWidget(field.vorgabe);
    return row;
}

namespace {

struct FieldSpec
{
    int which;
    int sortFlag;
    TDlgMedien::TSource source;
    const char *box;
    const char *caption;
    const char *az;
    const char *vorgabe;
    const char *adjective;
    const char *noun;
};

// The 23 lookup fields in the order of TDlgMedien::FFields.
const FieldSpec Specs[23] = {
    { mdProjekt, lsMedProjekte, TDlgMedien::TSource::Project, "ECBProjekt", "Projekt:", "CBProjekteAZ",
        "CBProjektVorgabe", "Neues Projekt", "Projekt" },
    { mdGenArt, lsMedGenArten, TDlgMedien::TSource::Lookup, "ECBGenArt", "Art:", "CBGenArtenAZ",
        "CBGenArtVorgabe", "Neue", "Art" },
    { mdStandort, lsMedStandorte, TDlgMedien::TSource::Location, "ECBStandort", "Standort:", "CBStandorteAZ",
        "CBStandortVorgabe", "Neuer Standort", "Standort" },
    { mdAnwInfoA, lsMedAnwInfosA, TDlgMedien::TSource::Lookup, "ECBAnwInfoA", "", "CBAnwInfosAAZ",
        "CBAnwInfoAVorgabe", "Neuer", "Eintrag" },
    { mdAnwInfoB, lsMedAnwInfosB, TDlgMedien::TSource::Lookup, "ECBAnwInfoB", "", "CBAnwInfosBAZ",
        "CBAnwInfoBVorgabe", "Neuer", "Eintrag" },
    { mdAnwInfoC, lsMedAnwInfosC, TDlgMedien::TSource::Lookup, "ECBAnwInfoC", "", "CBAnwInfosCAZ",
        "CBAnwInfoCVorgabe", "Neuer", "Eintrag" },
    { mdAnwInfoD, lsMedAnwInfosD, TDlgMedien::TSource::Lookup, "ECBAnwInfoD", "", "CBAnwInfosDAZ",
        "CBAnwInfoDVorgabe", "Neuer", "Eintrag" },
    { mdAnwInfoE, lsMedAnwInfosE, TDlgMedien::TSource::Lookup, "ECBAnwInfoE", "", "CBAnwInfosEAZ",
        "CBAnwInfoEVorgabe", "Neuer", "Eintrag" },
    { mdAnwInfoF, lsMedAnwInfosF, TDlgMedien::TSource::Lookup, "ECBAnwInfoF", "", "CBAnwInfosFAZ",
        "CBAnwInfoFVorgabe", "Neuer", "Eintrag" },
    { mdVideonorm, lsMedVideonormen, TDlgMedien::TSource::Lookup, "ECBVideonorm",
        "Videonorm:", "CBVideonormenAZ", "CBVideonormVorgabe", "Neue", "Videonorm" },
    { mdKassSystem, lsMedKassSysteme, TDlgMedien::TSource::Lookup, "ECBKassSystem",
        "System:", "CBKassSystemeAZ", "CBKassSystemVorgabe", "Neues", "System" },
    { mdKassHerst, lsMedKassHerst, TDlgMedien::TSource::Lookup, "ECBKassHerst",
        "Hersteller:", "CBKassHerstAZ", "CBKassHerstVorgabe", "Neuer", "Hersteller" },
    { mdKassTyp, lsMedKassTypen, TDlgMedien::TSource::Lookup, "ECBKassTyp", "Typ:", "CBKassTypenAZ",
        "CBKassTypVorgabe", "Neuer", "Kassetten-Typ" },
    { mdTonSpur1, lsMedTonSpur1, TDlgMedien::TSource::Lookup, "ECBTonSpur1", "Ton-Spur 1:", "CBTonSpur1AZ",
        "CBTonSpur1Vorgabe", "Neue", "Ton-Spur-Angabe" },
    { mdTonSpur2, lsMedTonSpur2, TDlgMedien::TSource::Lookup, "ECBTonSpur2", "Ton-Spur 2:", "CBTonSpur2AZ",
        "CBTonSpur2Vorgabe", "Neue", "Ton-Spur-Angabe" },
    { mdTonSpur3, lsMedTonSpur3, TDlgMedien::TSource::Lookup, "ECBTonSpur3", "Ton-Spur 3:", "CBTonSpur3AZ",
        "CBTonSpur3Vorgabe", "Neue", "Ton-Spur-Angabe" },
    { mdTonSpur4, lsMedTonSpur4, TDlgMedien::TSource::Lookup, "ECBTonSpur4", "Ton-Spur 4:", "CBTonSpur4AZ",
        "CBTonSpur4Vorgabe", "Neue", "Ton-Spur-Angabe" },
    { mdDvdSystem, lsMedDvdSysteme, TDlgMedien::TSource::Lookup, "ECBDvdSystem", "System:", "CBDvdSystemeAZ",
        "CBDvdSystemVorgabe", "Neues", "System" },
    { mdDvdHerst, lsMedDvdHerst, TDlgMedien::TSource::Lookup, "ECBDvdHerst", "Hersteller:", "CBDvdHerstAZ",
        "CBDvdHerstVorgabe", "Neuer", "Hersteller" },
    { mdDvdTyp, lsMedDvdTypen, TDlgMedien::TSource::Lookup, "ECBDvdTyp", "Typ:", "CBDvdTypenAz",
        "CBDvdTypVorgabe", "Neuer", "Typ" },
    { mdExtSystem, lsMedExtSysteme, TDlgMedien::TSource::Lookup, "ECBExtSystem", "System:", "CBExtSystemeAZ",
        "CBExtSystemVorgabe", "Neues", "System" },
    { mdExtHerst, lsMedExtHerst, TDlgMedien::TSource::Lookup, "ECBExtHerst", "Hersteller:", "CBExtHerstAZ",
        "CBExtHerstVorgabe", "Neuer", "Hersteller" },
    { mdExtTyp, lsMedExtTypen, TDlgMedien::TSource::Lookup, "ECBExtTyp", "Typ:", "CBExtTypenAZ",
        "CBExtTypVorgabe", "Neuer", "Typ" },
};

int specIndex(int which)
{
    for (int i = 0; i < 23; ++i) {
        if (Specs[i].which == which)
            return i;
    }
    return -1;
}

} // namespace

TDlgMedien::TLookupField *TDlgMedien::Field(int which)
{
    const int index = specIndex(which);
    return index < 0 ? nullptr : &FFields[std::size_t(index)];
}

QWidget *TDlgMedien::buildGeneralPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSAllgemein"));
    auto *layout = new QVBoxLayout(page);
    for (int i = 0; i < 23; ++i) {
        FFields[std::size_t(i)].which = Specs[i].which;
        FFields[std::size_t(i)].sortFlag = Specs[i].sortFlag;
        FFields[std::size_t(i)].source = Specs[i].source;
        FFields[std::size_t(i)].adjective = QString::fromUtf8(Specs[i].adjective);
        FFields[std::size_t(i)].noun = QString::fromUtf8(Specs[i].noun);
    }
    auto row = [this](int which) {
        const FieldSpec &s = Specs[specIndex(which)];
        return fieldRow(*Field(which), QString::fromLatin1(s.box), QString::fromUtf8(s.caption),
            QString::fromLatin1(s.az), QString::fromLatin1(s.vorgabe));
    };

    auto *title = new QHBoxLayout;
    auto *titleCaption = new QLabel(QStringLiteral("Titel:"), page);
    titleCaption->setMinimumWidth(110);
    title->addWidget(titleCaption);
    EdtTitel = new QLineEdit(page);
    EdtTitel->setObjectName(QStringLiteral("EdtTitel"));
    EdtTitel->setMaxLength(50);
    title->addWidget(EdtTitel, 1);
    TxtTitel = valueLabel(page, "TxtTitel");
    TxtTitel->hide();
    title->addWidget(TxtTitel, 1);
    layout->addLayout(title);
    auto *titleBoxes = new QHBoxLayout;
    titleBoxes->addSpacing(110);
    CBKlasse = checkBox(page, QStringLiteral("CBKlasse"), QStringLiteral("wie 1. Klassifizierung"));
    CBAufnTitel = checkBox(page, QStringLiteral("CBAufnTitel"), QStringLiteral("wie 1. Aufnahme"));
    connect(CBKlasse, &QCheckBox::clicked, this, &TDlgMedien::UpdateTitleDisplay);
    connect(CBAufnTitel, &QCheckBox::clicked, this, &TDlgMedien::UpdateTitleDisplay);
    titleBoxes->addWidget(CBKlasse);
    titleBoxes->addWidget(CBAufnTitel);
    titleBoxes->addStretch(1);
    layout->addLayout(titleBoxes);

    layout->addWidget(row(mdProjekt));
    layout->addWidget(row(mdGenArt));
    PnStandort = row(mdStandort);
    PnStandort->setObjectName(QStringLiteral("PnStandort"));
    layout->addWidget(PnStandort);
    CBGeschuetzt
        = checkBox(page, QStringLiteral("CBGeschuetzt"), QStringLiteral("Medium ist schreibgeschützt"));
    layout->addWidget(CBGeschuetzt);
    layout->addStretch(1);
    return page;
}

QWidget *TDlgMedien::buildInfosPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSWeitere"));
    auto *layout = new QVBoxLayout(page);
    static const char *const panels[]
        = { "PnAnwInfoA", "PnAnwInfoB", "PnAnwInfoC", "PnAnwInfoD", "PnAnwInfoE", "PnAnwInfoF" };
    for (int i = 0; i < 6; ++i) {
        const FieldSpec &s = Specs[specIndex(mdAnwInfoA + i)];
        QWidget *panel = fieldRow(*Field(mdAnwInfoA + i), QString::fromLatin1(s.box), QString(),
            QString::fromLatin1(s.az), QString::fromLatin1(s.vorgabe));
        panel->setObjectName(QString::fromLatin1(panels[i]));
        PnAnwInfo[std::size_t(i)] = panel;
        layout->addWidget(panel);
    }
    layout->addStretch(1);
    return page;
}

QWidget *TDlgMedien::buildExtraPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSZusaetzlich"));
    auto *layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Infos/Kommentare:"), page), 0, 0, Qt::AlignTop);
    MmInfos = new QPlainTextEdit(page);
    MmInfos->setObjectName(QStringLiteral("MmInfos"));
    layout->addWidget(MmInfos, 0, 1, 1, 2);
    RBPicEigenes = new QRadioButton(QStringLiteral("Eigenes Piktogramm:"), page);
    RBPicEigenes->setObjectName(QStringLiteral("RBPicEigenes"));
    RBPicKat = new QRadioButton(QStringLiteral("Kategorie-Piktogramm der 1. Aufnahme"), page);
    RBPicKat->setObjectName(QStringLiteral("RBPicKat"));
    auto picClick = [this] {
        const bool own = RBPicEigenes->isChecked();
        CBKassPic->SetEnabled(own);
    };
    connect(RBPicEigenes, &QRadioButton::toggled, this, picClick);
    CBKassPic = new TPicChoiseBox(page);
    CBKassPic->setObjectName(QStringLiteral("CBKassPic"));
    CBKassPic->NewButton()->setObjectName(QStringLiteral("BtnNeuesKassPic"));
    CBKassPic->EditButton()->setObjectName(QStringLiteral("BtnAendereKassPic"));
    CBKassPic->setMinimumWidth(110);
    CBKassPic->OnNewPic = [](TPicChoiseBox *, int &picNr, bool &changed) {
        picNr = DMPiktogramme ? DMPiktogramme->NewPictogram() : -1;
        changed = picNr >= 0;
    };
    CBKassPic->OnEditPic = [](TPicChoiseBox *, int &imageIndex, bool &changed) {
        changed = DMPiktogramme && DMPiktogramme->EditPictogram(imageIndex);
    };
    layout->addWidget(RBPicEigenes, 1, 0);
    layout->addWidget(CBKassPic, 1, 1, Qt::AlignLeft);
    layout->addWidget(RBPicKat, 2, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    return page;
}

void TDlgMedien::buildKindPages()
{
    PCArtInfos = new QStackedWidget(this);
    PCArtInfos->setObjectName(QStringLiteral("PCArtInfos"));
    auto field = [this](int which) {
        const FieldSpec &s = Specs[specIndex(which)];
        return fieldRow(*Field(which), QString::fromLatin1(s.box), QString::fromUtf8(s.caption),
            QString::fromLatin1(s.az), QString::fromLatin1(s.vorgabe));
    };

    // Internal medium: the folder.
    TSIntern = new QGroupBox(QStringLiteral("Internes Medium"), PCArtInfos);
    TSIntern->setObjectName(QStringLiteral("TSIntern"));
    {
        auto *l = new QHBoxLayout(TSIntern);
        l->addWidget(new QLabel(QStringLiteral("Verzeichnis:"), TSIntern));
        EdtIntVerzeichnis = new QLineEdit(TSIntern);
        EdtIntVerzeichnis->setObjectName(QStringLiteral("EdtIntVerzeichnis"));
        EdtIntVerzeichnis->setMaxLength(240);
        l->addWidget(EdtIntVerzeichnis, 1);
        BtnIntVerzeichnis = new TImgButton(bkFileOpen, TSIntern);
        BtnIntVerzeichnis->setObjectName(QStringLiteral("BtnIntVerzeichnis"));
        BtnIntVerzeichnis->SetCaption(QString());
        BtnIntVerzeichnis->setToolTip(QStringLiteral("Verzeichnis auswählen ..."));
        BtnIntVerzeichnis->SetModalResult(0);
        connect(BtnIntVerzeichnis, &QPushButton::clicked, this, &TDlgMedien::BtnIntVerzeichnisClick);
        l->addWidget(BtnIntVerzeichnis);
    }

    // Cassette.
    TSKassette = new QGroupBox(QStringLiteral("Kassette"), PCArtInfos);
    TSKassette->setObjectName(QStringLiteral("TSKassette"));
    {
        auto *g = new QGridLayout(TSKassette);
        auto *lengthRow = new QHBoxLayout;
        auto *lengthCaption = new QLabel(QStringLiteral("Länge (in Min.):"), TSKassette);
        lengthCaption->setMinimumWidth(110);
        lengthRow->addWidget(lengthCaption);
        CBLaenge = new QComboBox(TSKassette);
        CBLaenge->setObjectName(QStringLiteral("CBLaenge"));
        CBLaenge->setEditable(true);
        CBLaenge->setInsertPolicy(QComboBox::NoInsert);
        connect(CBLaenge, &QComboBox::currentTextChanged, this, &TDlgMedien::CBLaengeChange);
        lengthRow->addWidget(CBLaenge, 1);
        CBLaengenVorgabe
            = checkBox(TSKassette, QStringLiteral("CBLaengenVorgabe"), QStringLiteral("Vorgabe"));
        connect(CBLaengenVorgabe, &QCheckBox::clicked, this, &TDlgMedien::CBLaengenVorgabeClick);
        lengthRow->addWidget(CBLaengenVorgabe);
        g->addLayout(lengthRow, 0, 0);
        auto *factorRow = new QHBoxLayout;
        auto *factorCaption = new QLabel(QStringLiteral("LongPlay-Faktor:"), TSKassette);
        factorCaption->setMinimumWidth(110);
        factorRow->addWidget(factorCaption);
        FILPFaktor = new QDoubleSpinBox(TSKassette);
        FILPFaktor->setObjectName(QStringLiteral("FILPFaktor"));
        FILPFaktor->setLocale(QLocale(QLocale::German, QLocale::Germany));
        FILPFaktor->setRange(1.0, 5.0);
        FILPFaktor->setSingleStep(0.25);
        FILPFaktor->setDecimals(2);
        connect(FILPFaktor, &QDoubleSpinBox::valueChanged, this, [this](double value) {
            CBLPFaktorVorgabe->setChecked(value == MediumDialogDefaults().LPFactor);
        });
        factorRow->addWidget(FILPFaktor, 1);
        CBLPFaktorVorgabe
            = checkBox(TSKassette, QStringLiteral("CBLPFaktorVorgabe"), QStringLiteral("Vorgabe"));
        connect(CBLPFaktorVorgabe, &QCheckBox::clicked, this, &TDlgMedien::CBLPFaktorVorgabeClick);
        factorRow->addWidget(CBLPFaktorVorgabe);
        g->addLayout(factorRow, 1, 0);
        g->addWidget(field(mdVideonorm), 2, 0);
        g->addWidget(field(mdKassSystem), 3, 0);
        g->addWidget(field(mdKassHerst), 4, 0);
        g->addWidget(field(mdKassTyp), 5, 0);
        for (int i = 0; i < 4; ++i)
            g->addWidget(field(mdTonSpur1 + i), i, 1);
        auto layoutRow = [&](TDataComboBox *&box, const char *name, const QString &caption, int row) {
            auto *l = new QHBoxLayout;
            auto *c = new QLabel(caption, TSKassette);
            c->setMinimumWidth(110);
            l->addWidget(c);
            box = new TDataComboBox(TSKassette);
            box->setObjectName(QString::fromLatin1(name));
            box->SetStyle(csDropDownList);
            l->addWidget(box, 1);
            l->addSpacing(130);
            g->addLayout(l, row, 1);
        };
        layoutRow(CBEtiketten, "CBEtiketten", QStringLiteral("Etiketten-Layout:"), 4);
        layoutRow(CBEinleger, "CBEinleger", QStringLiteral("Einleger-Layout:"), 5);
    }

    // DVD/CD.
    TSDVD = new QGroupBox(QStringLiteral("DVD / CD"), PCArtInfos);
    TSDVD->setObjectName(QStringLiteral("TSDVD"));
    {
        auto *g = new QGridLayout(TSDVD);
        g->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), TSDVD), 0, 0);
        TxtDvdBezeichnung = valueLabel(TSDVD, "TxtDvdBezeichnung");
        g->addWidget(TxtDvdBezeichnung, 0, 1);
        BtnDvdBezeichnung = new TImgButton(bkFileOpen, TSDVD);
        BtnDvdBezeichnung->setObjectName(QStringLiteral("BtnDvdBezeichnung"));
        BtnDvdBezeichnung->SetCaption(QString());
        BtnDvdBezeichnung->setToolTip(QStringLiteral("DVD oder CD auswählen ..."));
        BtnDvdBezeichnung->SetModalResult(0);
        connect(BtnDvdBezeichnung, &QPushButton::clicked, this, &TDlgMedien::BtnDvdBezeichnungClick);
        g->addWidget(BtnDvdBezeichnung, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Zuletzt gefunden als:"), TSDVD), 1, 0);
        TxtDvdLastDrive = valueLabel(TSDVD, "TxtDvdLastDrive");
        g->addWidget(TxtDvdLastDrive, 1, 1);
        g->addWidget(field(mdDvdSystem), 0, 3);
        g->addWidget(field(mdDvdHerst), 1, 3);
        g->addWidget(field(mdDvdTyp), 2, 3);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 2);
        g->setRowStretch(3, 1);
    }

    // External medium.
    TSExtern = new QGroupBox(QStringLiteral("Externes Medium"), PCArtInfos);
    TSExtern->setObjectName(QStringLiteral("TSExtern"));
    {
        auto *g = new QGridLayout(TSExtern);
        auto row = [&](const QString &caption, QLabel *&label, const char *name, int r) {
            g->addWidget(new QLabel(caption, TSExtern), r, 0);
            label = valueLabel(TSExtern, name);
            g->addWidget(label, r, 1);
        };
        row(QStringLiteral("Bezeichnung:"), TxtExtBezeichnung, "TxtExtBezeichnung", 0);
        row(QStringLiteral("Verzeichnis:"), TxtExtSubDirPath, "TxtExtSubDirPath", 1);
        row(QStringLiteral("Zuletzt gefunden als:"), TxtExtLastDrive, "TxtExtLastDrive", 2);
        row(QStringLiteral("Kapazität:"), TxtExtKapazitaet, "TxtExtKapazitaet", 3);
        row(QStringLiteral("Frei:"), TxtExtVerfuegbar, "TxtExtVerfuegbar", 4);
        BtnExtBezeichnung = new TImgButton(bkFileOpen, TSExtern);
        BtnExtBezeichnung->setObjectName(QStringLiteral("BtnExtBezeichnung"));
        BtnExtBezeichnung->SetCaption(QStringLiteral("Infos übernehmen ..."));
        BtnExtBezeichnung->SetModalResult(0);
        connect(BtnExtBezeichnung, &QPushButton::clicked, this, &TDlgMedien::BtnExtBezeichnungClick);
        g->addWidget(BtnExtBezeichnung, 5, 1, Qt::AlignLeft);
        g->addWidget(field(mdExtSystem), 0, 2);
        g->addWidget(field(mdExtHerst), 1, 2);
        g->addWidget(field(mdExtTyp), 2, 2);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(2, 2);
    }

    PCArtInfos->addWidget(TSIntern);
    PCArtInfos->addWidget(TSKassette);
    PCArtInfos->addWidget(TSDVD);
    PCArtInfos->addWidget(TSExtern);
}

// ---- lists ---------------------------------------------------------------

TLookupClass *TDlgMedien::lookupOf(const TLookupField &field) const
{
    return field.source == TSource::Lookup ? MediumDefaultLookup(field.which) : nullptr;
}

void TDlgMedien::fillField(TLookupField &field)
{
    const bool byName = field.az->isChecked();
    TDataComboBox *combo = field.box->ComboBox();
    switch (field.source) {
    case TSource::Lookup:
        if (TLookupClass *lookup = lookupOf(field))
            field.box->LoadLookup(*lookup, byName);
        break;
    case TSource::Project: {
        combo->NoneObject = nullptr;
        combo->Items().Clear();
        const TSortList &list = byName ? ProjekteByName : ProjekteByRang;
        for (int i = 0; i < list.Count(); ++i) {
            auto *p = list.Item<TProjektInfo>(i);
            combo->Items().AddObject(p->Bezeichnung, p);
        }
        break;
    }
    case TSource::Location: {
        combo->NoneObject = nullptr;
        combo->Items().Clear();
        const TSortList &list = byName ? StandorteByName : StandorteByRang;
        for (int i = 0; i < list.Count(); ++i) {
            auto *s = list.Item<TStandortInfo>(i);
            combo->Items().AddObject(s->Name, s);
        }
        break;
    }
    }
}

void TDlgMedien::fillLayouts()
{
    auto fill = [](TDataComboBox *box, TSortList &list) {
        box->Items().Clear();
        box->NoneObject = NoLayout;
        box->Items().AddObject(NoLayout->Name, NoLayout);
        for (int i = 0; i < list.Count(); ++i) {
            auto *layout = list.Item<TLayoutInfo>(i);
            box->Items().AddObject(layout->Name, layout);
        }
        box->SetItemIndex(0);
    };
    fill(CBEtiketten, LabelLayoutsByName());
    fill(CBEinleger, InlayLayoutsByName());
}

void TDlgMedien::fillLists()
{
    FLoading = true;
    CBKassPic->Items().Clear();
    if (DMPiktogramme) {
        CBKassPic->ImageList = &DMPiktogramme->ILPiktogramme;
        CBKassPic->PicSystem = PicBase;
        ComboObjectStrings numbers(CBKassPic->Items());
        DMPiktogramme->FillNumbers(numbers);
    }
    for (TLookupField &field : FFields) {
        field.az->setChecked(DatabaseSettings.SortByName[std::size_t(field.sortFlag)]);
        fillField(field);
    }
    for (int i = 0; i < 6; ++i) {
        TLookupField &field = *Field(mdAnwInfoA + i);
        field.box->SetCaption(DatabaseSettings.MediumInfoName[std::size_t(i)] + QLatin1Char(':'));
        PnAnwInfo[std::size_t(i)]->setEnabled(DatabaseSettings.MediumInfoInUse[std::size_t(i)]);
    }
    CBLaenge->clear();
    CBLaenge->addItem(QStringLiteral(" "));
    if (KassLaengenLookup) {
        const TSortList &ranks = KassLaengenLookup->RankList();
        for (int i = 0; i < ranks.Count(); ++i)
            CBLaenge->addItem(ranks.Item<TLookupInfo>(i)->Name);
    }
    fillLayouts();

    // The prefixes of the media, as they stand now (new media included).
    QStringList prefixes;
    const TSortList &media = MediaInNumberOrder();
    for (int i = 0; i < media.Count(); ++i) {
        const QString prefix = media.Item<TMediumInfo>(i)->Praefix;
        if (!prefix.trimmed().isEmpty() && !prefixes.contains(prefix))
            prefixes.append(prefix);
    }
    prefixes.sort();
    CBPraefix->clear();
    CBPraefix->addItems(prefixes);
    CBPraefix->setVisible(DatabaseSettings.Prefix);
    CBPraefix->lineEdit()->setMaxLength(qMax(1, DatabaseSettings.PrefixLength));
    TxtTrenner->setVisible(DatabaseSettings.Prefix);
    TxtTrenner->setText(DatabaseSettings.Separator);
    NENummer->SetMaxValue(MaxMediumNumber());
    NENummer->SetMaxLength(QString::number(MaxMediumNumber()).size());
    FLoading = false;
}

// ---- defaults of the lookup fields ------------------------------------------

int TDlgMedien::numberOf(const TLookupField &field, const void *data) const
{
    if (!data)
        return field.source == TSource::Location ? 0 : -1;
    switch (field.source) {
    case TSource::Lookup:
        return static_cast<const TLookupInfo *>(data)->LfdNr;
    case TSource::Project:
        return static_cast<const TProjektInfo *>(data)->LfdNr;
    case TSource::Location:
        return static_cast<const TStandortInfo *>(data)->LfdNr;
    }
    return -1;
}

int TDlgMedien::defaultNumber(const TLookupField &field) const
{
    const int number = MediumDialogDefaults().Number[std::size_t(field.which)];
    // "(Ohne Projekt)" is number 0; the absent default -1 means it too.
    if (field.source == TSource::Project && number < 0)
        return 0;
    return number;
}

void *TDlgMedien::resolveDefault(const TLookupField &field, bool &exists) const
{
    const int number = defaultNumber(field);
    void *data = nullptr;
    switch (field.source) {
    case TSource::Lookup: {
        TLookupClass *lookup = lookupOf(field);
        if (!lookup)
            break;
        TLookupInfo *entry = lookup->ByNumber(number);
        data = entry;
        break;
    }
    case TSource::Project:
        data = ProjektByLfdNr(number);
        break;
    case TSource::Location:
        data = StandortByLfdNr(number);
        break;
    }
    exists = data && numberOf(field, data) == number;
    return data;
}

void TDlgMedien::fieldChange(TLookupField &field)
{
    field.vorgabe->setChecked(field.box->ComboBox()->currentIndex() >= 0
        && numberOf(field, field.box->SelectedData()) == defaultNumber(field));
}

void TDlgMedien::vorgabeClick(TLookupField &field)
{
    // Unchecking changes nothing: the default stays.
    if (!field.vorgabe->isChecked())
        return;
    SetMediumDefaultNumber(field.which, numberOf(field, field.box->SelectedData()));
}

void TDlgMedien::selectFieldData(TLookupField &field, void *data)
{
    field.box->SelectData(data);
    fieldChange(field);
}

void TDlgMedien::applyDefault(TLookupField &field)
{
    bool exists = false;
    void *data = resolveDefault(field, exists);
    selectFieldData(field, data);
    if (exists && field.box->ComboBox()->currentIndex() >= 0 && field.box->SelectedData() == data)
        return;
    void *fallback = nullptr;
    switch (field.source) {
    case TSource::Lookup:
        fallback = lookupOf(field) ? lookupOf(field)->NoneEntry() : nullptr;
        break;
    case TSource::Project:
        fallback = OhneProjekt();
        break;
    case TSource::Location:
        fallback = DefaultStandort();
        break;
    }
    selectFieldData(field, fallback);
    field.vorgabe->setChecked(true);
    vorgabeClick(field);
}

void TDlgMedien::azClick(TLookupField &field)
{
    void *selected = field.box->ComboBox()->currentIndex() >= 0 ? field.box->SelectedData() : nullptr;
    fillField(field);
    field.box->ComboBox()->SetSelectedData(selected);
    fieldChange(field);
}

void TDlgMedien::newEntry(TLookupField &field, void *&item)
{
    QString text;
    const QString caption
        = field.source == TSource::Lookup ? field.adjective + QLatin1Char(' ') + field.noun : field.adjective;
    while (true) {
        if (!ExtInputQuery(caption, QStringLiteral("Geben Sie bitte eine Bezeichnung ein"), text))
            return;
        if (text.trimmed().isEmpty())
            return;
        void *found = nullptr;
        switch (field.source) {
        case TSource::Lookup: {
            TLookupInfo *entry = lookupOf(field)->ByName(text);
            if (entry != lookupOf(field)->NoneEntry())
                found = entry;
            break;
        }
        case TSource::Project: {
            TProjektInfo *p = FindProjektByName(text);
            if (p && p != OhneProjekt() && p->Bezeichnung.compare(text, Qt::CaseInsensitive) == 0)
                found = p;
            break;
        }
        case TSource::Location:
            for (int i = 0; i < StandorteByNr.Count(); ++i) {
                auto *s = StandorteByNr.Item<TStandortInfo>(i);
                if (s->Name.compare(text, Qt::CaseInsensitive) == 0) {
                    found = s;
                    break;
                }
            }
            break;
        }
        if (!found) {
            switch (field.source) {
            case TSource::Lookup:
                item = lookupOf(field)->Add(text, -1);
                break;
            case TSource::Project:
                item = AddProjekt(text);
                break;
            case TSource::Location:
                item = AddStandort(text);
                break;
            }
            fillField(field);
            // The four sound tracks share one list: the others are refilled
            // in their own orders, keeping their selections.
            if (field.which >= mdTonSpur1 && field.which <= mdTonSpur4) {
                for (int t = mdTonSpur1; t <= mdTonSpur4; ++t) {
                    if (t != field.which)
                        azClick(*Field(t));
                }
            }
            return;
        }
        const int answer = DlgDoppelteBezNeu->ExecuteFmt({ field.noun, text });
        if (answer == 2) {
            item = found;
            return;
        }
        if (answer == 3)
            return;
    }
}

// ---- loading -------------------------------------------------------------

void TDlgMedien::loadInternal(const TMediumInfo *medium)
{
    const TIntMedInfo *details = medium ? medium->IntMed() : nullptr;
    EdtIntVerzeichnis->setText(details ? details->Verzeichnis : QString());
}

void TDlgMedien::loadCassette(const TMediumInfo *medium)
{
    const TKassettenInfo *k = medium ? medium->Kassette() : nullptr;
    const TMediumDialogDefaults &d = MediumDialogDefaults();
    static const int lookups[] = { mdVideonorm, mdKassSystem, mdKassHerst, mdKassTyp, mdTonSpur1, mdTonSpur2,
        mdTonSpur3, mdTonSpur4 };
    if (k) {
        CBLaenge->setCurrentText(QString::number(k->Laenge / 60));
        FILPFaktor->setValue(k->LPFaktor);
        CBLPFaktorVorgabe->setChecked(double(k->LPFaktor) == d.LPFactor);
        TLookupInfo *values[] = { k->Videonorm, k->System, k->Hersteller, k->Typ, k->TonSpur1, k->TonSpur2,
            k->TonSpur3, k->TonSpur4 };
        for (int i = 0; i < 8; ++i)
            selectFieldData(*Field(lookups[i]), values[i]);
        CBEtiketten->SetSelectedData(LabelLayoutByNumber(k->EtikettNr));
        if (CBEtiketten->currentIndex() < 0)
            CBEtiketten->SetItemIndex(0);
        CBEinleger->SetSelectedData(InlayLayoutByNumber(k->EinlegerNr));
        if (CBEinleger->currentIndex() < 0)
            CBEinleger->SetItemIndex(0);
    } else {
        CBLaenge->setCurrentText(QString::number(d.Length));
        FILPFaktor->setValue(d.LPFactor);
        CBLPFaktorVorgabe->setChecked(true);
        for (int which : lookups)
            applyDefault(*Field(which));
        CBEtiketten->SetItemIndex(0);
        CBEinleger->SetItemIndex(0);
    }
    CBLaengeChange();
}

void TDlgMedien::loadDvd(const TMediumInfo *medium)
{
    const TExtMedInfo *e = medium && medium->MedienArt == MediumKindDvd ? medium->ExtMed() : nullptr;
    if (e) {
        DvdLastDrive = e->LastDrive;
        TxtDvdBezeichnung->setText(e->Bezeichnung);
        TxtDvdLastDrive->setText(driveText(e->LastDrive));
        selectFieldData(*Field(mdDvdSystem), e->System);
        selectFieldData(*Field(mdDvdHerst), e->Hersteller);
        selectFieldData(*Field(mdDvdTyp), e->Typ);
    } else {
        DvdLastDrive.clear();
        TxtDvdBezeichnung->clear();
        TxtDvdLastDrive->clear();
        for (int which : { mdDvdSystem, mdDvdHerst, mdDvdTyp })
            applyDefault(*Field(which));
    }
}

void TDlgMedien::loadExternal(const TMediumInfo *medium)
{
    const TExtMedInfo *e = medium && medium->MedienArt == MediumKindExternal ? medium->ExtMed() : nullptr;
    if (e) {
        ExtLastDrive = e->LastDrive;
        ExtSubDirPath = e->SubDirPath;
        ExtCapacityKB = e->Kapazitaet;
        ExtFreeKB = e->Verfuegbar;
        TxtExtBezeichnung->setText(e->Bezeichnung);
        TxtExtSubDirPath->setText(e->SubDirPath);
        TxtExtLastDrive->setText(driveText(e->LastDrive));
        TxtExtKapazitaet->setText(FormatSizeKB(ExtCapacityKB));
        TxtExtVerfuegbar->setText(FormatSizeKB(ExtFreeKB));
        selectFieldData(*Field(mdExtSystem), e->System);
        selectFieldData(*Field(mdExtHerst), e->Hersteller);
        selectFieldData(*Field(mdExtTyp), e->Typ);
    } else {
        ExtLastDrive.clear();
        ExtSubDirPath.clear();
        ExtCapacityKB = 0;
        ExtFreeKB = 0;
        for (QLabel *label :
            { TxtExtBezeichnung, TxtExtSubDirPath, TxtExtLastDrive, TxtExtKapazitaet, TxtExtVerfuegbar })
            label->clear();
        for (int which : { mdExtSystem, mdExtHerst, mdExtTyp })
            applyDefault(*Field(which));
    }
}

void TDlgMedien::loadFields(TMediumInfo *medium, const QString &prefix, int number, int kind)
{
    FLoading = true;
    const TMediumDialogDefaults &d = MediumDialogDefaults();
    QRadioButton *const radios[] = { RBIntern, RBKassette, RBDVD, RBExtern };
    if (medium) {
        IsNewMedium = false;
        InitialKind = medium->MedienArt >= 1 && medium->MedienArt <= 4 ? medium->MedienArt : 1;
        NENummer->SetValue(medium->Nummer);
        CBPraefix->setCurrentText(medium->Praefix);
        EdtTitel->setText(medium->Titel);
        selectFieldData(*Field(mdProjekt), medium->Projekt);
        selectFieldData(*Field(mdGenArt), medium->Art);
        TLookupField &location = *Field(mdStandort);
        selectFieldData(location, medium->Standort);
        if (location.box->ComboBox()->currentIndex() < 0)
            applyDefault(location);
        for (int i = 0; i < 6; ++i)
            selectFieldData(*Field(mdAnwInfoA + i), medium->AnwInfo(i));
        CBKlasse->setChecked(medium->KlassenTitel);
        CBAufnTitel->setChecked(medium->ErsterTitel);
        MmInfos->setPlainText(medium->Infos);
        CBKassPic->SetPicNr(medium->SymbolNr);
        if (CBKassPic->GetPicNr() < 0 && CBKassPic->Items().Count() > 0)
            CBKassPic->ComboBox()->SetItemIndex(0);
        (medium->SymbolQu == 1 ? RBPicKat : RBPicEigenes)->setChecked(true);
        CBGeschuetzt->setChecked(medium->Geschuetzt);
        radios[InitialKind - 1]->setChecked(true);
        loadInternal(InitialKind == MediumKindInternal ? medium : nullptr);
        loadCassette(InitialKind == MediumKindCassette ? medium : nullptr);
        loadDvd(InitialKind == MediumKindDvd ? medium : nullptr);
        loadExternal(InitialKind == MediumKindExternal ? medium : nullptr);
        CBMedienArtVorgabe->setChecked(InitialKind == d.Kind);
    } else {
        IsNewMedium = true;
        InitialKind = kind >= 1 && kind <= 4 ? kind : d.Kind;
        NENummer->SetValue(ProposeMediumNumber(prefix, number));
        CBPraefix->setCurrentText(prefix);
        EdtTitel->clear();
        CBKlasse->setChecked(false);
        CBAufnTitel->setChecked(false);
        applyDefault(*Field(mdProjekt));
        applyDefault(*Field(mdGenArt));
        applyDefault(*Field(mdStandort));
        for (int i = 0; i < 6; ++i)
            applyDefault(*Field(mdAnwInfoA + i));
        MmInfos->clear();
        RBPicEigenes->setChecked(true);
        if (CBKassPic->Items().Count() > 0)
            CBKassPic->ComboBox()->SetItemIndex(0);
        CBGeschuetzt->setChecked(false);
        loadInternal(nullptr);
        loadCassette(nullptr);
        loadDvd(nullptr);
        loadExternal(nullptr);
        radios[InitialKind - 1]->setChecked(true);
        CBMedienArtVorgabe->setChecked(true);
    }
    CBKassPic->SetEnabled(RBPicEigenes->isChecked());
    CurrentKind = InitialKind;
    FLoading = false;
    RGBArtClick();
    UpdateTitleDisplay();
    updateFreeButton();
}

// ---- handlers ------------------------------------------------------------

int TDlgMedien::ChosenKind() const
{
    if (RBKassette->isChecked())
        return MediumKindCassette;
    if (RBDVD->isChecked())
        return MediumKindDvd;
    if (RBExtern->isChecked())
        return MediumKindExternal;
    return MediumKindInternal;
}

void TDlgMedien::RGBArtClick()
{
    if (FLoading)
        return;
    const int chosen = ChosenKind();
    const bool accepted
        = IsNewMedium || chosen == InitialKind || chosen == CurrentKind || DlgMedienArt->Execute() == mrYes;
    if (!accepted) {
        QRadioButton *const radios[] = { RBIntern, RBKassette, RBDVD, RBExtern };
        radios[CurrentKind - 1]->setChecked(true);
        return;
    }
    CurrentKind = chosen;
    CBMedienArtVorgabe->setChecked(CurrentKind == MediumDialogDefaults().Kind);
    PnStandort->setVisible(CurrentKind != MediumKindInternal);
    PCArtInfos->setCurrentIndex(CurrentKind - 1);
}

void TDlgMedien::CBMedienArtVorgabeClick()
{
    if (CBMedienArtVorgabe->isChecked())
        SetMediumDefaultKind(ChosenKind());
}

void TDlgMedien::updateFreeButton()
{
    BtnFreieMedNummer->setEnabled(
        MediumByNumber(NormalizeMediumPrefix(CBPraefix->currentText()), NENummer->Value()));
}

void TDlgMedien::NENummerExit()
{
    if (NENummer->Value() > 0) {
        updateFreeButton();
        return;
    }
    MsgNichtNull->Execute();
    NENummer->setFocus();
}

void TDlgMedien::CBPraefixExit()
{
    const QString normalized = NormalizeMediumPrefix(CBPraefix->currentText());
    if (normalized != CBPraefix->currentText())
        CBPraefix->setCurrentText(normalized);
    updateFreeButton();
}

void TDlgMedien::BtnFreieMedNummerClick()
{
    NENummer->SetValue(
        ProposeMediumNumber(NormalizeMediumPrefix(CBPraefix->currentText()), NENummer->Value()));
    BtnFreieMedNummer->setEnabled(false);
}

bool TDlgMedien::LengthValid() const
{
    bool ok = false;
    const int minutes = CBLaenge->currentText().trimmed().toInt(&ok);
    return ok && minutes > 4;
}

void TDlgMedien::CBLaengeChange()
{
    BtnOK->setEnabled(LengthValid());
    bool ok = false;
    int minutes = CBLaenge->currentText().trimmed().toInt(&ok);
    if (!ok)
        minutes = -1;
    CBLaengenVorgabe->setChecked(minutes == MediumDialogDefaults().Length);
}

void TDlgMedien::CBLaengenVorgabeClick()
{
    if (!CBLaengenVorgabe->isChecked())
        return;
    bool ok = false;
    const QString text = CBLaenge->currentText().trimmed();
    const int minutes = text.toInt(&ok);
    if (!ok) {
        // The conversion error as the application's handler shows it; it is
        // reported here, since an exception must not unwind through the
        // button's signal.
        CBLaengenVorgabe->setChecked(false);
        MsgFalscheEingabe->ExecuteFmt(
            { QStringLiteral("'%1' ist kein gültiger Integerwert").arg(CBLaenge->currentText()) });
        return;
    }
    SetMediumDefaultLength(minutes);
}

void TDlgMedien::CBLPFaktorVorgabeClick()
{
    if (CBLPFaktorVorgabe->isChecked())
        SetMediumDefaultLPFactor(FILPFaktor->value());
}

void TDlgMedien::UpdateTitleDisplay()
{
    const bool derived = CBKlasse->isChecked() || CBAufnTitel->isChecked();
    EdtTitel->setVisible(!derived);
    TxtTitel->setVisible(derived);
    QString text;
    if (derived && EditedMedium && EditedMedium->AufnListe.Count() > 0) {
        const auto *first = EditedMedium->AufnListe.Item<TAufnInfo>(0);
        if (CBKlasse->isChecked() && first->Klasse && KlassenLookup
            && first->Klasse != KlassenLookup->NoneEntry())
            text = first->Klasse->Name;
        else if (CBAufnTitel->isChecked())
            text = JoinTitle(first->Artikel, first->Titel, false);
    }
    TxtTitel->setText(text);
}

void TDlgMedien::BtnIntVerzeichnisClick()
{
    TFolderRequest request { QStringLiteral("Verzeichnis auswählen:"), EdtIntVerzeichnis->text(),
        DriveKindBit(TDriveKind::Fixed) | DriveKindBit(TDriveKind::Network), true };
    QString folder;
    if (ChooseMediumFolder(this, request, folder))
        EdtIntVerzeichnis->setText(folder);
}

void TDlgMedien::BtnDvdBezeichnungClick()
{
    TFolderRequest request { QStringLiteral("DVD bzw. CD auswählen:"), QString(),
        DriveKindBit(TDriveKind::CdRom), false };
    QString folder;
    if (!ChooseMediumFolder(this, request, folder))
        return;
    const TDriveInfo drive = DriveOfFolder(folder);
    DvdLastDrive = drive.root;
    TxtDvdBezeichnung->setText(drive.label);
    TxtDvdLastDrive->setText(driveText(DvdLastDrive));
}

void TDlgMedien::BtnExtBezeichnungClick()
{
    TFolderRequest request { QStringLiteral("Externes Medium auswählen:"), QString(),
        DriveKindBit(TDriveKind::Removable) | DriveKindBit(TDriveKind::CdRom), false };
    QString folder;
    if (!ChooseMediumFolder(this, request, folder))
        return;
    const TDriveInfo drive = DriveOfFolder(folder);
    ExtLastDrive = drive.root;
    ExtCapacityKB = drive.totalBytes / 1024;
    ExtFreeKB = drive.freeBytes / 1024;
    ExtSubDirPath = FolderBelowDrive(folder, drive.root);
    TxtExtBezeichnung->setText(drive.label);
    TxtExtSubDirPath->setText(ExtSubDirPath);
    TxtExtLastDrive->setText(driveText(ExtLastDrive));
    TxtExtKapazitaet->setText(FormatSizeKB(ExtCapacityKB));
    TxtExtVerfuegbar->setText(FormatSizeKB(ExtFreeKB));
}

void TDlgMedien::BtnOKClick()
{
    CBPraefixExit();
    if (NENummer->Value() <= 0) {
        MsgNichtNull->Execute();
        NENummer->setFocus();
        return;
    }
    const QString prefix = DatabaseSettings.Prefix ? CBPraefix->currentText() : QString();
    const QString taken = TakenMediumNumberText(prefix, NENummer->Value(), EditedMedium);
    if (!taken.isEmpty()) {
        MsgDoppelteNummer->ExecuteFmt({ taken });
        NENummer->setFocus();
        return;
    }
    done(mrOk);
}

// ---- the run -------------------------------------------------------------

bool TDlgMedien::storeFields(TMediumInfo *medium)
{
    const QString prefix = DatabaseSettings.Prefix ? CBPraefix->currentText() : QString();
    bool sortKeyChanged = NENummer->Value() != medium->Nummer;
    if (!sortKeyChanged && !DatabaseSettings.NumbersUniqueOverPrefixes)
        sortKeyChanged = prefix != medium->Praefix;

    medium->MedienArt = quint8(CurrentKind);
    medium->Nummer = NENummer->Value();
    medium->Praefix = prefix;
    medium->Titel = EdtTitel->text();
    medium->KlassenTitel = CBKlasse->isChecked();
    medium->ErsterTitel = CBAufnTitel->isChecked();
    auto *project = static_cast<TProjektInfo *>(Field(mdProjekt)->box->SelectedData());
    if (!project)
        project = OhneProjekt();
    if (!IsNewMedium && project != medium->Projekt)
        MoveMediumToProjekt(medium, project);
    medium->Projekt = project;
    medium->Art = static_cast<TLookupInfo *>(Field(mdGenArt)->box->SelectedData());
    for (int i = 0; i < 6; ++i)
        medium->AnwInfo(i) = static_cast<TLookupInfo *>(Field(mdAnwInfoA + i)->box->SelectedData());
    medium->Infos = MmInfos->toPlainText();
    medium->SymbolQu = RBPicKat->isChecked() ? 1 : 0;
    medium->SymbolNr = qMax(0, CBKassPic->GetPicNr());
    medium->Geschuetzt = CBGeschuetzt->isChecked();

    TStandortInfo *location = StandortInternesMedium();
    if (CurrentKind != MediumKindInternal) {
        location = static_cast<TStandortInfo *>(Field(mdStandort)->box->SelectedData());
        if (!location)
            location = StandortKeineZuordnung();
    }
    if (!IsNewMedium && location != medium->Standort)
        MoveMediumToStandort(medium, location);
    medium->Standort = location;

    auto lookup = [this](int which) { return static_cast<TLookupInfo *>(Field(which)->box->SelectedData()); };
    if (TIntMedInfo *i = medium->IntMed()) {
        i->Verzeichnis = EdtIntVerzeichnis->text();
    } else if (TKassettenInfo *k = medium->Kassette()) {
        bool ok = false;
        const int minutes = CBLaenge->currentText().trimmed().toInt(&ok);
        k->Laenge = ok ? minutes * 60 : 0;
        k->LPFaktor = float(FILPFaktor->value());
        k->Videonorm = lookup(mdVideonorm);
        k->System = lookup(mdKassSystem);
        k->Hersteller = lookup(mdKassHerst);
        k->Typ = lookup(mdKassTyp);
        k->TonSpur1 = lookup(mdTonSpur1);
        k->TonSpur2 = lookup(mdTonSpur2);
        k->TonSpur3 = lookup(mdTonSpur3);
        k->TonSpur4 = lookup(mdTonSpur4);
        k->EtikettNr = static_cast<TLayoutInfo *>(CBEtiketten->GetSelectedData())->LfdNr;
        k->EinlegerNr = static_cast<TLayoutInfo *>(CBEinleger->GetSelectedData())->LfdNr;
    } else if (TExtMedInfo *e = medium->ExtMed()) {
        if (CurrentKind == MediumKindDvd) {
            e->Bezeichnung = TxtDvdBezeichnung->text();
            e->LastDrive = DvdLastDrive;
            e->System = lookup(mdDvdSystem);
            e->Hersteller = lookup(mdDvdHerst);
            e->Typ = lookup(mdDvdTyp);
        } else {
            e->Bezeichnung = TxtExtBezeichnung->text();
            e->SubDirPath = ExtSubDirPath;
            e->LastDrive = ExtLastDrive;
            e->Kapazitaet = clampKB(ExtCapacityKB);
            e->Verfuegbar = clampKB(ExtFreeKB);
            e->System = lookup(mdExtSystem);
            e->Hersteller = lookup(mdExtHerst);
            e->Typ = lookup(mdExtTyp);
        }
    }
    UpdateCassetteOccupancy(medium);

    bool sortFlagsChanged = false;
    for (const TLookupField &field : FFields) {
        bool &flag = DatabaseSettings.SortByName[std::size_t(field.sortFlag)];
        if (flag != field.az->isChecked()) {
            flag = field.az->isChecked();
            sortFlagsChanged = true;
        }
    }
    if (sortFlagsChanged)
        SaveLookupSortFlags();
    return sortKeyChanged;
}

bool TDlgMedien::MediumAendern(TMediumInfo *&medium, const QString &prefix, int number, quint8 kind)
{
    // The defaults always come from the open database, and each run writes
    // its changed defaults back into that database's settings before it
    // returns: nothing of one database reaches another.
    SaveMediumDefaults();
    LoadMediumDefaults();
    struct SaveAtEnd
    {
        ~SaveAtEnd() { SaveMediumDefaults(); }
    } saveAtEnd;
    PCMedienInfos->setCurrentIndex(0);
    fillLists();
    EditedMedium = medium;
    loadFields(medium, prefix, number, kind);
    CenterOnMainForm(this);
    const int result = exec();
    if (result != mrOk) {
        EditedMedium = nullptr;
        return false;
    }
    TMediumInfo *target = medium;
    if (target) {
        if (CurrentKind != target->MedienArt)
            SetMediumKind(target, CurrentKind);
    } else {
        target = NewMediumInfo(CurrentKind);
    }
    const bool sortKeyChanged = storeFields(target);
    if (!medium) {
        try {
            InsertMedium(target);
        } catch (...) {
            FreeMediumInfo(target);
            EditedMedium = nullptr;
            throw;
        }
    } else {
        SaveMedium(target);
        if (sortKeyChanged)
            MediaInNumberOrder().Resort();
    }
    medium = target;
    // The record may be freed by others later: the dialog keeps no hold on it.
    EditedMedium = nullptr;
    return true;
}
