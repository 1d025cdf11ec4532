// The medium dialog's controls and their layout.
#include "EventGuard.h"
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
#include "ValueLabel.h"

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

// Makes a read-only field for a value the dialog shows. The object name lets the widget be found
// by name from outside; the caller keeps the returned pointer and places the label in a layout,
// while `parent` owns it.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    // A long value ends in "…" within the field's width.
    auto *label = new ValueLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // A thin sunken bevel on the window's colour: a shown value, not the
    // style's edit-field frame, which would invite typing.
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(3);
    // The least width keeps the frame visible as a field even while its text is still empty.
    label->setMinimumWidth(160);
    // The user can mark the text with the mouse and copy it, yet cannot change it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Makes a check box with its object name set. Callers connect its `clicked` signal, which Qt sends
// for a user's click but not for setChecked(), so code may set a box without starting its handler.
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// ---- building ------------------------------------------------------------

void TDlgMedien::buildTop()
{
    // All controls of the top part are children of this panel. The four radio buttons rely on
    // that: Qt makes radio buttons with the same parent exclude each other, so no button group is
    // needed.
    PnNummer = new QWidget(this);
    PnNummer->setObjectName(QStringLiteral("PnNummer"));
    auto *grid = new QGridLayout(PnNummer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Medien-Art:"), PnNummer), 0, 0);
    auto *kinds = new QHBoxLayout;
    // Creates one kind button, stores it in the member passed by reference and adds it to the row.
    // The handler inside captures just `this`, since the locals captured here are gone once
    // buildTop() returns.
    auto radio = [&](QRadioButton *&button, const char *name, const QString &caption) {
        button = new QRadioButton(caption, PnNummer);
        button->setObjectName(QString::fromLatin1(name));
        // A change of kind sends two signals: going from Kassette to DVD, RBKassette reports false
        // and RBDVD reports true. Acting on true alone runs RGBArtClick() once per change, when
        // the new button is already checked.
        Connect(button, &QRadioButton::toggled, this, [this](bool on) {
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
    Connect(CBMedienArtVorgabe, &QCheckBox::clicked, this, &TDlgMedien::CBMedienArtVorgabeClick);
    kinds->addWidget(CBMedienArtVorgabe);
    grid->addLayout(kinds, 0, 1);

    grid->addWidget(new QLabel(QStringLiteral("Medium-Nummer:"), PnNummer), 1, 0);
    auto *number = new QHBoxLayout;
    CBPraefix = new QComboBox(PnNummer);
    CBPraefix->setObjectName(QStringLiteral("CBPraefix"));
    // A prefix that is not in the list may be typed. NoInsert keeps Enter from adding the typed
    // text to the list, so the list holds just what the code filled in.
    CBPraefix->setEditable(true);
    CBPraefix->setInsertPolicy(QComboBox::NoInsert);
    CBPraefix->setMinimumContentsLength(4);
    // This signal comes for typing and picking, but also when code fills the list or sets the
    // text. FLoading holds back the update during loading, when the other fields may not have
    // their values yet.
    Connect(CBPraefix, &QComboBox::currentTextChanged, this, [this] {
        if (!FLoading)
            updateFreeButton();
    });
    // The inner line edit exists only once the box is editable, so this connection has to follow
    // setEditable(true). It runs the check when the user leaves the field or presses Enter, not
    // after each letter.
    Connect(CBPraefix->lineEdit(), &QLineEdit::editingFinished, this, &TDlgMedien::CBPraefixExit);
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
    // The button has no text, so the tool tip below is what tells the user its purpose.
    BtnFreieMedNummer->SetCaption(QString());
    BtnFreieMedNummer->setToolTip(QStringLiteral("Nächste freie Nummer ermitteln"));
    BtnFreieMedNummer->SetModalResult(0);
    Connect(BtnFreieMedNummer, &QPushButton::clicked, this, &TDlgMedien::BtnFreieMedNummerClick);
    number->addWidget(BtnFreieMedNummer);
    number->addStretch(1);
    grid->addLayout(number, 1, 1);
}

// Builds one row of lookup box, "A-Z" switch and "Vorgabe" switch, and stores the three pointers
// in `field`. The handlers keep a reference to `field`, so it must be an element of FFields, whose
// address stays the same as long as the dialog lives; a local copy would leave them dangling. A
// second call for the same field would replace the pointers to the first row.
QWidget *TDlgMedien::fieldRow(TLookupField &field, const QString &name, const QString &caption,
    const QString &azName, const QString &vorgabeName)
{
    // The dialog is the parent just for the start: adding the row to a page's layout makes that
    // page its parent, so the row is shown and hidden with the page.
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    field.box = new TExtComboBox(row);
    field.box->setObjectName(name);
    // A field of a form has the old style: the dialog's 9-point font, not
    // the 12 points of a box made on its own.
    field.box->SetNewStyle(false);
    field.box->SetCaption(caption);
    // The caption takes 110 pixels of the field, so at the least width of 240 about 130 remain for
    // the box itself.
    field.box->SetIndent(CaptionIndent);
    // The cassette page sets two of these rows side by side: at this
    // minimum the dialog still fits a screen 1024 pixels wide.
    field.box->setMinimumWidth(MinimumFieldWidth);
    field.box->OnChange = [this, &field](QObject *) { fieldChange(field); };
    // `item` is passed on by reference, so what newEntry() puts there reaches the box that asked
    // for the new entry.
    field.box->OnNewItem = [this, &field](TExtComboBox *, void *&item) { newEntry(field, item); };
    // The stretch of 1 gives spare width to the lookup box; the two switches beside it keep their
    // natural size.
    layout->addWidget(field.box, 1);
    field.az = checkBox(row, azName, QStringLiteral("A-Z"));
    // `clicked` rather than `toggled`: when code sets the switch to match a loaded state,
    // azClick() must not run as if the user had chosen a new order.
    Connect(field.az, &QCheckBox::clicked, this, [this, &field] { azClick(field); });
    layout->addWidget(field.az);
    field.vorgabe = checkBox(row, vorgabeName, QStringLiteral("Vorgabe"));
    Connect(field.vorgabe, &QCheckBox::clicked, this, [this, &field] { vorgabeClick(field); });
    layout->addWidget(field.vorgabe);
    return row;
}

namespace {

// The fixed description of one lookup field: which value it stands for, where its entries come
// from, and the names and texts of its controls. The texts are plain string literals;
// buildGeneralPage() copies the two nouns and adjectives into FFields, the other texts are read
// from here when a row is built.
struct FieldSpec
{
    // The key by which specIndex() finds the row. It has to be unique in the table, as the search
    // stops at the first match.
    int which;
    int sortFlag;
    TDlgMedien::TSource source;
    const char *box;
    // Empty for the six AnwInfo fields, whose rows are built without a caption.
    const char *caption;
    const char *az;
    const char *vorgabe;
    // For Lookup fields this is the adjective alone, such as "Neue" with the noun "Art". For the
    // Project and Location fields it is the whole phrase, such as "Neues Projekt", so code joining
    // it with the noun has to tell the sources apart.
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

// Turns a TMediumDefault into its position in Specs, which is also its position in FFields:
// mdProjekt gives 0, mdGenArt 1, mdStandort 2. A value without a lookup field gives -1.
int specIndex(int which)
{
    // The 23 here, the size of Specs and the size of FFields in the header belong together; a new
    // lookup field changes all three and the fill loop in buildGeneralPage().
    for (int i = 0; i < 23; ++i) {
        if (Specs[i].which == which)
            return i;
    }
    return -1;
}

} // namespace

// Searches the constant table and not the `which` members of FFields, so it also works before
// those are filled. Callers passing a value that may be one of the plain defaults have to test for
// nullptr.
TDlgMedien::TLookupField *TDlgMedien::Field(int which)
{
    const int index = specIndex(which);
    return index < 0 ? nullptr : &FFields[std::size_t(index)];
}

// Builds the first tab and, before that, fills the fixed members of all 23 fields, including those
// whose rows stand on other pages. Without this step the handlers of those rows would work with a
// default `which` and source.
QWidget *TDlgMedien::buildGeneralPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSAllgemein"));
    auto *layout = new QVBoxLayout(page);
    // Both arrays are walked with the same index; Field() depends on this equal order. The box
    // pointers are left alone here, as fieldRow() sets them.
    for (int i = 0; i < 23; ++i) {
        FFields[std::size_t(i)].which = Specs[i].which;
        FFields[std::size_t(i)].sortFlag = Specs[i].sortFlag;
        FFields[std::size_t(i)].source = Specs[i].source;
        FFields[std::size_t(i)].adjective = QString::fromUtf8(Specs[i].adjective);
        FFields[std::size_t(i)].noun = QString::fromUtf8(Specs[i].noun);
    }
    // Expects a value that is in Specs: neither the -1 of specIndex() nor the nullptr of Field()
    // is caught here. Object names are plain ASCII and read as Latin-1, while captions are read as
    // UTF-8 because they may hold umlauts.
    auto row = [this](int which) {
        const FieldSpec &s = Specs[specIndex(which)];
        return fieldRow(*Field(which), QString::fromLatin1(s.box), QString::fromUtf8(s.caption),
            QString::fromLatin1(s.az), QString::fromLatin1(s.vorgabe));
    };

    auto *title = new QHBoxLayout;
    auto *titleCaption = new QLabel(QStringLiteral("Titel:"), page);
    // The same 110 pixels as CaptionIndent, so the title edit begins in line with the lookup boxes
    // below it.
    titleCaption->setMinimumWidth(110);
    title->addWidget(titleCaption);
    EdtTitel = new QLineEdit(page);
    EdtTitel->setObjectName(QStringLiteral("EdtTitel"));
    // The line edit takes no more than 50 characters, and a longer text set by code is cut to that
    // length as well.
    EdtTitel->setMaxLength(50);
    title->addWidget(EdtTitel, 1);
    // Stands in the same row as EdtTitel with the same stretch. A hidden widget takes no room in a
    // layout, so whichever of the two is visible fills the row; at the start that is the edit
    // field.
    TxtTitel = valueLabel(page, "TxtTitel");
    TxtTitel->hide();
    title->addWidget(TxtTitel, 1);
    layout->addLayout(title);
    auto *titleBoxes = new QHBoxLayout;
    // Moves the two boxes to the right by the caption's width, so they stand under the title they
    // affect.
    titleBoxes->addSpacing(110);
    CBKlasse = checkBox(page, QStringLiteral("CBKlasse"), QStringLiteral("wie 1. Klassifizierung"));
    CBAufnTitel = checkBox(page, QStringLiteral("CBAufnTitel"), QStringLiteral("wie 1. Aufnahme"));
    // Both boxes call the same method, which takes no argument and thus has to read their states
    // itself. They are independent check boxes, so Qt does not clear one when the other is ticked.
    Connect(CBKlasse, &QCheckBox::clicked, this, &TDlgMedien::UpdateTitleDisplay);
    Connect(CBAufnTitel, &QCheckBox::clicked, this, &TDlgMedien::UpdateTitleDisplay);
    titleBoxes->addWidget(CBKlasse);
    titleBoxes->addWidget(CBAufnTitel);
    titleBoxes->addStretch(1);
    layout->addLayout(titleBoxes);

    layout->addWidget(row(mdProjekt));
    layout->addWidget(row(mdGenArt));
    // The row is kept in a member and named, so the box and its two switches can be reached as one
    // unit.
    PnStandort = row(mdStandort);
    PnStandort->setObjectName(QStringLiteral("PnStandort"));
    layout->addWidget(PnStandort);
    CBGeschuetzt
        = checkBox(page, QStringLiteral("CBGeschuetzt"), QStringLiteral("Medium ist schreibgeschützt"));
    layout->addWidget(CBGeschuetzt);
    layout->addStretch(1);
    return page;
}

// Builds the tab with the six AnwInfo rows. Each row is also kept in PnAnwInfo, at index 0 for A
// up to 5 for F, so a whole row can be reached with its switches.
QWidget *TDlgMedien::buildInfosPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("TSWeitere"));
    auto *layout = new QVBoxLayout(page);
    static const char *const panels[]
        = { "PnAnwInfoA", "PnAnwInfoB", "PnAnwInfoC", "PnAnwInfoD", "PnAnwInfoE", "PnAnwInfoF" };
    for (int i = 0; i < 6; ++i) {
        // Counts on from mdAnwInfoA, so the enumerators A to F must follow each other without a
        // gap: i = 2 has to be mdAnwInfoC. The names in `panels` follow the same order.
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
    // Tab goes on to the next field, as in the entry window's memos: a tab
    // typed here would be stored as text the user never meant.
    MmInfos->setTabChangesFocus(true);
    // The memo spans columns 1 and 2, so it grows with the stretching column 2 while the picture
    // box in column 1 stays small.
    layout->addWidget(MmInfos, 0, 1, 1, 2);
    RBPicEigenes = new QRadioButton(QStringLiteral("Eigenes Piktogramm:"), page);
    RBPicEigenes->setObjectName(QStringLiteral("RBPicEigenes"));
    RBPicKat = new QRadioButton(QStringLiteral("Kategorie-Piktogramm der 1. Aufnahme"), page);
    RBPicKat->setObjectName(QStringLiteral("RBPicKat"));
    // Lets the user choose a picture only while the own pictogram is selected. It reads the button
    // instead of the signal's argument, and needs CBKassPic, which is made a few lines below;
    // neither radio button may therefore be checked before that.
    auto picClick = [this] {
        const bool own = RBPicEigenes->isChecked();
        CBKassPic->SetEnabled(own);
    };
    // One connection is enough: the two buttons share a parent and exclude each other, so checking
    // RBPicKat unchecks RBPicEigenes, which sends this signal too.
    Connect(RBPicEigenes, &QRadioButton::toggled, this, picClick);
    CBKassPic = new TPicChoiseBox(page);
    CBKassPic->setObjectName(QStringLiteral("CBKassPic"));
    CBKassPic->NewButton()->setObjectName(QStringLiteral("BtnNeuesKassPic"));
    CBKassPic->EditButton()->setObjectName(QStringLiteral("BtnAendereKassPic"));
    CBKassPic->setMinimumWidth(110);
    // Reports through its two references. A number from 0 upwards counts as a new picture; a
    // negative one, also used when there is no DMPiktogramme, leaves `changed` false.
    CBKassPic->OnNewPic = [](TPicChoiseBox *, int &picNr, bool &changed) {
        picNr = DMPiktogramme ? DMPiktogramme->NewPictogram() : -1;
        changed = picNr >= 0;
    };
    // The && tests the pointer first: without DMPiktogramme nothing is called, `imageIndex` keeps
    // its value and `changed` becomes false.
    CBKassPic->OnEditPic = [](TPicChoiseBox *, int &imageIndex, bool &changed) {
        changed = DMPiktogramme && DMPiktogramme->EditPictogram(imageIndex);
    };
    layout->addWidget(RBPicEigenes, 1, 0);
    layout->addWidget(CBKassPic, 1, 1, Qt::AlignLeft);
    layout->addWidget(RBPicKat, 2, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    return page;
}

// Builds one page per kind in a stack, so that one page is visible at a time. The lookup rows on
// them need the fixed members of FFields when their handlers run, but not yet while they are
// built.
void TDlgMedien::buildKindPages()
{
    PCArtInfos = new QStackedWidget(this);
    PCArtInfos->setObjectName(QStringLiteral("PCArtInfos"));
    // Does for these pages what `row` does on the general page, with the same condition that the
    // value is in Specs.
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
        // Limits typed and set folder paths alike to 240 characters.
        EdtIntVerzeichnis->setMaxLength(240);
        l->addWidget(EdtIntVerzeichnis, 1);
        BtnIntVerzeichnis = new TImgButton(bkFileOpen, TSIntern);
        BtnIntVerzeichnis->setObjectName(QStringLiteral("BtnIntVerzeichnis"));
        BtnIntVerzeichnis->SetCaption(QString());
        BtnIntVerzeichnis->setToolTip(QStringLiteral("Verzeichnis auswählen ..."));
        BtnIntVerzeichnis->SetModalResult(0);
        Connect(BtnIntVerzeichnis, &QPushButton::clicked, this, &TDlgMedien::BtnIntVerzeichnisClick);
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
        // Comes for a picked length, for each typed letter and for changes made by code, so
        // CBLaengeChange() also meets half-typed text. Unlike the prefix, there is no test of
        // FLoading at this connection.
        Connect(CBLaenge, &QComboBox::currentTextChanged, this, &TDlgMedien::CBLaengeChange);
        lengthRow->addWidget(CBLaenge, 1);
        CBLaengenVorgabe
            = checkBox(TSKassette, QStringLiteral("CBLaengenVorgabe"), QStringLiteral("Vorgabe"));
        Connect(CBLaengenVorgabe, &QCheckBox::clicked, this, &TDlgMedien::CBLaengenVorgabeClick);
        lengthRow->addWidget(CBLaengenVorgabe);
        g->addLayout(lengthRow, 0, 0);
        auto *factorRow = new QHBoxLayout;
        auto *factorCaption = new QLabel(QStringLiteral("LongPlay-Faktor:"), TSKassette);
        factorCaption->setMinimumWidth(110);
        factorRow->addWidget(factorCaption);
        FILPFaktor = new QDoubleSpinBox(TSKassette);
        FILPFaktor->setObjectName(QStringLiteral("FILPFaktor"));
        // Fixed to German, so the factor is shown and typed with a comma, as in 1,25, whatever the
        // system's language is.
        FILPFaktor->setLocale(QLocale(QLocale::German, QLocale::Germany));
        // Must come before the valueChanged connection: raising the minimum lifts the start value
        // from 0 to 1, which sends that signal, and the handler uses CBLPFaktorVorgabe, which does
        // not exist yet at this point.
        FILPFaktor->setRange(1.0, 5.0);
        FILPFaktor->setSingleStep(0.25);
        FILPFaktor->setDecimals(2);
        Connect(FILPFaktor, &QDoubleSpinBox::valueChanged, this, [this](double value) {
            // Ticks "Vorgabe" whenever the factor equals the stored default. Quarter steps such as
            // 1.25 are exact in a double, so == is reliable for them. setChecked() sends no
            // `clicked`, so the default itself is not changed by this.
            CBLPFaktorVorgabe->setChecked(value == MediumDialogDefaults().LPFactor);
        });
        // Typed values snap to the quarter steps the factor takes.
        Connect(FILPFaktor, &QDoubleSpinBox::editingFinished, this, [this] {
            // Examples: 1.30 times 4 is 5.2, rounds to 5 and gives 1.25; 1.40 gives 5.6, then 6
            // and 1.50. The limits 1 and 5 are quarter steps themselves, so the result cannot
            // leave the range.
            const double snapped = std::round(FILPFaktor->value() * 4.0) / 4.0;
            // Setting the snapped value sends valueChanged again, which brings the "Vorgabe" tick
            // up to date with the final factor.
            if (snapped != FILPFaktor->value())
                FILPFaktor->setValue(snapped);
        });
        factorRow->addWidget(FILPFaktor, 1);
        CBLPFaktorVorgabe
            = checkBox(TSKassette, QStringLiteral("CBLPFaktorVorgabe"), QStringLiteral("Vorgabe"));
        Connect(CBLPFaktorVorgabe, &QCheckBox::clicked, this, &TDlgMedien::CBLPFaktorVorgabeClick);
        factorRow->addWidget(CBLPFaktorVorgabe);
        g->addLayout(factorRow, 1, 0);
        // The left column fills grid rows 0 to 5: length, factor and these four fields. The right
        // column matches it with four sound tracks and two layouts.
        g->addWidget(field(mdVideonorm), 2, 0);
        g->addWidget(field(mdKassSystem), 3, 0);
        g->addWidget(field(mdKassHerst), 4, 0);
        g->addWidget(field(mdKassTyp), 5, 0);
        // Needs the four mdTonSpur enumerators to follow each other; i is both the offset of the
        // track and its grid row, so Ton-Spur 3 stands in row 2.
        for (int i = 0; i < 4; ++i)
            g->addWidget(field(mdTonSpur1 + i), i, 1);
        // Adds a caption and a box in the right column and stores the box in the member passed by
        // reference. These boxes are not lookup fields: they have no entry in FFields and no "A-Z"
        // or "Vorgabe" switch.
        auto layoutRow = [&](TDataComboBox *&box, const char *name, const QString &caption, int row) {
            auto *l = new QHBoxLayout;
            auto *c = new QLabel(caption, TSKassette);
            c->setMinimumWidth(110);
            l->addWidget(c);
            box = new TDataComboBox(TSKassette);
            box->setObjectName(QString::fromLatin1(name));
            box->SetStyle(csDropDownList);
            // The layout names are long: the box takes the room of the sound
            // tracks' switches too, so the cassette's boxes keep theirs.
            l->addWidget(box, 1);
            g->addLayout(l, row, 1);
        };
        layoutRow(CBEtiketten, "CBEtiketten", QStringLiteral("Etiketten-Layout:"), 4);
        layoutRow(CBEinleger, "CBEinleger", QStringLiteral("Einleger-Layout:"), 5);
        // Both halves grow alike, so the cassette's boxes widen with the dialog.
        g->setColumnStretch(0, 1);
        g->setColumnStretch(1, 1);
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
        Connect(BtnDvdBezeichnung, &QPushButton::clicked, this, &TDlgMedien::BtnDvdBezeichnungClick);
        g->addWidget(BtnDvdBezeichnung, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Zuletzt gefunden als:"), TSDVD), 1, 0);
        TxtDvdLastDrive = valueLabel(TSDVD, "TxtDvdLastDrive");
        g->addWidget(TxtDvdLastDrive, 1, 1);
        g->addWidget(field(mdDvdSystem), 0, 3);
        g->addWidget(field(mdDvdHerst), 1, 3);
        g->addWidget(field(mdDvdTyp), 2, 3);
        g->setColumnStretch(1, 1);
        // The lookup fields get two parts of the spare width and the shown values one, as the
        // fields carry a caption and two switches each.
        g->setColumnStretch(3, 2);
        // The empty row 3 takes the spare height, so the three used rows stay together at the top
        // when a taller page sets the height of the stack.
        g->setRowStretch(3, 1);
    }

    // External medium.
    TSExtern = new QGroupBox(QStringLiteral("Externes Medium"), PCArtInfos);
    TSExtern->setObjectName(QStringLiteral("TSExtern"));
    {
        auto *g = new QGridLayout(TSExtern);
        // Adds a caption and a value label in grid row `r` and stores the label in the member
        // passed by reference. The values can be changed just by code, here through the button
        // below them.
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
        Connect(BtnExtBezeichnung, &QPushButton::clicked, this, &TDlgMedien::BtnExtBezeichnungClick);
        // Left alignment keeps the button at its own width; without it the button would be
        // stretched over the whole value column.
        g->addWidget(BtnExtBezeichnung, 5, 1, Qt::AlignLeft);
        g->addWidget(field(mdExtSystem), 0, 2);
        g->addWidget(field(mdExtHerst), 1, 2);
        g->addWidget(field(mdExtTyp), 2, 2);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(2, 2);
    }

    // Having the stack as parent does not make a group box a page; addWidget() does. The order
    // gives the page indexes 0 to 3, the same order as the radio buttons in buildTop(), and the
    // first page added is the current one until another is chosen.
    PCArtInfos->addWidget(TSIntern);
    PCArtInfos->addWidget(TSKassette);
    PCArtInfos->addWidget(TSDVD);
    PCArtInfos->addWidget(TSExtern);
}
