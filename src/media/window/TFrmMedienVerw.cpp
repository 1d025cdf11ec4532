// The media window: its controls, their places and shares of the window's
// growth, and the view protocol. The fills are in TFrmMedienVerwFill.cpp,
// the commands in TFrmMedienVerwCommands.cpp.
#include "TFrmMedienVerw.h"

#include "ControlTag.h"
#include "EventGuard.h"
#include "MediaModel.h"
#include "MedienVerwInfos.h"
#include "NumEdit.h"
#include "QuickInfoGrids.h"
#include "TAufnInfo.h"
#include "TDataComboBox.h"
#include "TDynObjects.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TMultiSpeedBtn.h"
#include "TPanels.h"
#include "TUseBar.h"
#include "TZorGroupBox.h"
#include "ValueLabel.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QWheelEvent>

namespace {

// The one media window, or nullptr. It is set late in the constructor and cleared in the
// destructor.
TFrmMedienVerw *frmMedienVerw = nullptr;

// The width PnClient is designed for; the shares spread what it grows
// beyond this.
constexpr int DesignWidth = 748;
// Heights of the fixed bands that layoutClient stacks: the medium's data on top, the header above
// the recording panels, and the use bar at the bottom. What the window gains in height goes to the
// panels.
constexpr int AllgInfosHeight = 128;
constexpr int TitelHeaderHeight = 54;
constexpr int BelegungHeight = 58;
constexpr int MediaWindowHelpContext = 1100;

// The object name is more than a label for debugging: registerShares finds captions by it, so a
// renamed caption must be renamed there too.
QLabel *Caption(QWidget *parent, const char *name, const QString &text, int x, int y, int w)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(x, y, w, 18);
    return label;
}

// Plain text format shows a title that contains markup characters as typed; QLabel would otherwise
// guess the format from the content.
QLabel *Value(QWidget *parent, const char *name, int x, int y, int w)
{
    auto *label = new ValueLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(x, y, w, 19);
    return label;
}

TImgButton *Button(QWidget *parent, const char *name, TImgButtonKind kind, const QString &caption, int x,
    int y, int w, int h = 25)
{
    auto *button = new TImgButton(kind, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    button->setGeometry(x, y, w, h);
    return button;
}

// The buttons are 28 pixels wide and are placed 34 apart, which leaves gaps of 6: one at 206 ends
// at 234 and the next starts at 240.
TImgSpeedBtn *NavButton(QWidget *parent, const char *name, TImgButtonKind kind, const char *hint, int x)
{
    auto *button = new TImgSpeedBtn(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetKind(kind);
    button->SetDefaultSize(dsImages22);
    button->SetDefaultImages(true);
    button->setToolTip(QString::fromLatin1(hint));
    button->setGeometry(x, 2, 28, 28);
    return button;
}

// The heights passed in leave 9 pixels below the last row of values: in the cassette group that
// row ends at 64 + 19 = 83 of 92, in the DVD group at 42 + 19 = 61 of 70. A further row needs a
// greater height.
TZorGroupBox *Group(QWidget *page, const char *name, const QString &title, int height)
{
    auto *box = new TZorGroupBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setTitle(title);
    box->setGeometry(4, 0, DesignWidth - 8, height);
    return box;
}

// The page is made without a parent because addWidget hands it to the stack, which then owns it.
// The order of the calls fixes the page index: Kassette 0, DVD 1, IntMedium 2, ExtMedium 3.
QWidget *Page(QStackedWidget *book, const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    book->addWidget(page);
    return page;
}

// Makes one control that stands for the button on all the panels; its place is relative to a
// single panel.
TMultiSpeedBtn *PanelButton(
    TPanels *panels, const char *name, TImgButtonKind kind, const QString &hint, int x, int y)
{
    auto *button = new TMultiSpeedBtn(panels);
    button->setObjectName(QString::fromLatin1(name));
    // The instances take their picture by index from the standard lists
    // (an index makes a button custom, so the kind alone would not carry).
    button->SetDefaultSize(dsImages18);
    button->SetDefaultImages(true);
    button->SetEnabledIndex(KindImageIndex(kind));
    button->SetDisabledIndex(KindImageIndex(kind));
    button->setToolTip(hint);
    button->setGeometry(x, y, 24, 24);
    return button;
}

} // namespace

// Gives nullptr before the window is made and after it is gone, so callers have to expect that.
TFrmMedienVerw *FrmMedienVerw()
{
    return frmMedienVerw;
}

TFrmMedienVerw::TFrmMedienVerw(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMedienVerw"));
    setWindowTitle(QStringLiteral("Verwaltung der Video-Medien"));
    // F1 and "Direkte Hilfe" open the help of the media while it is shown.
    SetHelpContext(this, MediaWindowHelpContext);
    SCMain = new QScrollArea(this);
    SCMain->setObjectName(QStringLiteral("SCMain"));
    SCMain->setFrameShape(QFrame::NoFrame);
    // The box scrolls to the control that Tab reaches; as a stop of its own
    // it took the focus after the main toolbar's last button and showed none.
    SCMain->setFocusPolicy(Qt::NoFocus);
    // SCMainResize: the client panel always fills the scroll box, which
    // scrolls only below the panel's minimum size.
    SCMain->setWidgetResizable(true);
    // Made without a parent, since setWidget hands it to the scroll box. It has the design width
    // while the controls are placed and their shares registered; the fixed coordinates below count
    // on that.
    PnClient = new QWidget;
    PnClient->setObjectName(QStringLiteral("PnClient"));
    PnClient->resize(DesignWidth, 560);
    PnClient->setMinimumSize(DesignWidth, 420);
    SCMain->setWidget(PnClient);

    // The first three calls create what layoutClient places, so it has to come after them.
    createTop();
    createKindPages();
    createRecordings();
    createDialogs();
    layoutClient();
    // From here on a resize of the client panel runs PnClientResize, which uses the panel buttons
    // without a test, so the filter must not be installed before they exist. The layout manager is
    // still missing at this point, which is why PnClientResize tests for it.
    PnClient->installEventFilter(this);
    SCMain->viewport()->installEventFilter(this);
    Panels1->installEventFilter(this);

    LayoutManager = std::make_unique<TDynObjects>(PnClient);
    // Registers the field labels as it builds them, so the manager has to exist already. A missing
    // column raises an error here and ends the construction.
    MedienVerwInfosAufbauen(Panels1, LayoutManager.get());
    registerShares();

    // Set only after the field layout has been read, so that an error there leaves no pointer to a
    // window that was not finished.
    frmMedienVerw = this;
    SetChangeListener(ChangeListenerSlot::MediaWindow, this);
    UpdateMediumControls(nullptr);
    PnMediumNummer->setEnabled(false);
}

TFrmMedienVerw::~TFrmMedienVerw()
{
    // The slot is emptied only if it still holds this window; a listener that has taken it over
    // since then stays.
    if (ChangeListener(ChangeListenerSlot::MediaWindow) == this)
        SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);
    // Without the filters, events raised during the teardown no longer reach the layout code,
    // which works on the manager and the panel labels released next.
    PnClient->removeEventFilter(this);
    SCMain->viewport()->removeEventFilter(this);
    Panels1->removeEventFilter(this);
    // The field records take their labels out of the layout manager as they go, so they must be
    // released before the manager is.
    ReleaseInfoFields();
    LayoutManager.reset();
    if (frmMedienVerw == this)
        frmMedienVerw = nullptr;
}

// The rows of values start at 41, 62 and 83, which is 21 pixels apart, and the captions sit one
// pixel lower. The coordinates hold for the design width; registerShares says how each control
// follows a wider window.
void TFrmMedienVerw::createTop()
{
    PnAllgInfos = new QWidget(PnClient);
    PnAllgInfos->setObjectName(QStringLiteral("PnAllgInfos"));
    PnAllgInfos->setGeometry(0, 0, DesignWidth, AllgInfosHeight);

    PnMediumNummer = new QWidget(PnAllgInfos);
    PnMediumNummer->setObjectName(QStringLiteral("PnMediumNummer"));
    PnMediumNummer->setGeometry(4, 4, 420, 32);
    Caption(PnMediumNummer, "LbMedium", QStringLiteral("Medium:"), 4, 7, 56);
    CBMediumPraefix = new TDataComboBox(PnMediumNummer);
    CBMediumPraefix->setObjectName(QStringLiteral("CBMediumPraefix"));
    CBMediumPraefix->SetStyle(csDropDownList);
    CBMediumPraefix->setGeometry(62, 4, 64, 24);
    LbMediumTrenner = new QLabel(PnMediumNummer);
    LbMediumTrenner->setObjectName(QStringLiteral("LbMediumTrenner"));
    LbMediumTrenner->setAlignment(Qt::AlignCenter);
    LbMediumTrenner->setGeometry(128, 7, 12, 18);
    NEMediumNr = new TNumEdit(PnMediumNummer);
    NEMediumNr->setObjectName(QStringLiteral("NEMediumNr"));
    NEMediumNr->SetMinValue(0);
    NEMediumNr->setGeometry(142, 4, 56, 24);
    BtnMediumNrFirst = NavButton(PnMediumNummer, "BtnMediumNrFirst", bkArrowStart, "#NavKasNrFirst", 206);
    BtnMediumPraeFirst
        = NavButton(PnMediumNummer, "BtnMediumPraeFirst", bkDblArrowLeft, "#NavKasPraeFirst", 240);
    BtnMediumNrPrior = NavButton(PnMediumNummer, "BtnMediumNrPrior", bkArrowLeft, "#NavKasNrPrior", 274);
    BtnMediumNrNext = NavButton(PnMediumNummer, "BtnMediumNrNext", bkArrowRight, "#NavKasNrNext", 308);
    BtnMediumPraeLast
        = NavButton(PnMediumNummer, "BtnMediumPraeLast", bkDblArrowRight, "#NavKasPraeLast", 342);
    BtnMediumNrLast = NavButton(PnMediumNummer, "BtnMediumNrLast", bkArrowEnd, "#NavKasNrLast", 376);
    // Of the six buttons these four repeat while held down, so that the user can run through
    // numbers and prefixes.
    for (TImgSpeedBtn *held : { BtnMediumPraeFirst, BtnMediumNrPrior, BtnMediumNrNext, BtnMediumPraeLast })
        held->SetAutoRepeat(true);

    Caption(PnAllgInfos, "LbMediumTitel", QStringLiteral("Medien-Titel:"), 8, 42, 90);
    TxtMediumTitel = Value(PnAllgInfos, "TxtMediumTitel", 100, 41, 640);
    Caption(PnAllgInfos, "LbMediumProjekt", QStringLiteral("Projekt:"), 8, 63, 90);
    TxtMediumProjekt = Value(PnAllgInfos, "TxtMediumProjekt", 100, 62, 270);
    Caption(PnAllgInfos, "LbMediumStandort", QStringLiteral("Standort:"), 386, 63, 70);
    TxtMediumStandort = Value(PnAllgInfos, "TxtMediumStandort", 460, 62, 280);
    Caption(PnAllgInfos, "LbVerliehenAn", QStringLiteral("Verliehen an:"), 8, 84, 90);
    TxtVerliehenAn = Value(PnAllgInfos, "TxtVerliehenAn", 100, 83, 470);
    Caption(PnAllgInfos, "LbVerliehenAb", QStringLiteral("seit:"), 586, 84, 40);
    TxtVerliehenAb = Value(PnAllgInfos, "TxtVerliehenAb", 630, 83, 110);

    BtnMediumAendern
        = Button(PnAllgInfos, "BtnMediumAendern", bkEdit, QStringLiteral("Infos &ändern"), 37, 104, 140);
    BtnMediumNeu = Button(PnAllgInfos, "BtnMediumNeu", bkNew, QStringLiteral("&hinzufügen"), 224, 104, 140);
    BtnMediumNeu->setToolTip(QStringLiteral("#KasNeu"));
    BtnMediumLoeschen
        = Button(PnAllgInfos, "BtnMediumLoeschen", bkDelete, QStringLiteral("&löschen"), 411, 104, 140);
    BtnMediumVerleihen
        = Button(PnAllgInfos, "BtnMediumVerleihen", bkGoBack, QStringLiteral("&verleihen"), 598, 104, 140);

    Connect(BtnMediumAendern, &QPushButton::clicked, this, [this] { BtnMediumAendernClick(); });
    Connect(BtnMediumNeu, &QPushButton::clicked, this, [this] { BtnMediumNeuClick(); });
    Connect(BtnMediumLoeschen, &QPushButton::clicked, this, [this] { BtnMediumLoeschenClick(); });
    Connect(BtnMediumVerleihen, &QPushButton::clicked, this, [this] { BtnMediumVerleihenClick(); });
    BtnMediumNrFirst->OnClick = [this](QObject *) { BtnMediumNrFirstClick(); };
    BtnMediumNrLast->OnClick = [this](QObject *) { BtnMediumNrLastClick(); };
    BtnMediumNrPrior->OnClick = [this](QObject *) { BtnMediumNrPriorClick(); };
    BtnMediumNrNext->OnClick = [this](QObject *) { BtnMediumNrNextClick(); };
    BtnMediumPraeFirst->OnClick = [this](QObject *) { BtnMediumPraeFirstClick(); };
    BtnMediumPraeLast->OnClick = [this](QObject *) { BtnMediumPraeLastClick(); };
    // A chosen prefix, leaving the number field and the Return key all end in ShowTypedNumber, so
    // the three ways of entering a number act alike.
    CBMediumPraefix->OnSelect = [this](QObject *) { ShowTypedNumber(); };
    // While FFillingNumber is set, leaving the field must not count as the user's input, or it
    // would start a lookup of its own.
    NEMediumNr->OnExit = [this](QObject *) {
        if (!FFillingNumber)
            ShowTypedNumber();
    };
    NEMediumNr->OnKeyPress = [this](QObject *, QChar &key) {
        if (key == QLatin1Char('\r')) {
            ShowTypedNumber();
            // The key is passed by reference; setting it to the null character means that it does
            // not go on as a Return.
            key = QChar();
        }
    };
    NEMediumNr->OnKeyUp
        = [this](QObject *, int &key, Qt::KeyboardModifiers shift) { NEMediumNrKeyUp(key, shift); };
}

// Builds one stack page for each kind of medium. Captions start at 21, 43 and 65 and their values
// one pixel higher. Fields with the same purpose on different pages have names of their own, since
// registerShares looks up captions by name across the whole client panel.
void TFrmMedienVerw::createKindPages()
{
    NBSpezInfo = new QStackedWidget(PnClient);
    NBSpezInfo->setObjectName(QStringLiteral("NBSpezInfo"));

    QWidget *cassette = Page(NBSpezInfo, "Kassette");
    GBKassette = Group(cassette, "GBKassette", QStringLiteral("Kassette:"), 92);
    Caption(GBKassette, "LbKassLaenge", QStringLiteral("Länge:"), 8, 21, 70);
    TxtKassLaenge = Value(GBKassette, "TxtKassLaenge", 80, 20, 50);
    Caption(GBKassette, "LbKassBespielt", QStringLiteral("bespielt:"), 8, 43, 70);
    TxtKassBespielt = Value(GBKassette, "TxtKassBespielt", 80, 42, 50);
    Caption(GBKassette, "LbKassUnbespielt", QStringLiteral("unbespielt:"), 8, 65, 70);
    TxtKassUnbespielt = Value(GBKassette, "TxtKassUnbespielt", 80, 64, 50);
    Caption(GBKassette, "LbKassKapazitaet", QStringLiteral("Kapazität:"), 140, 21, 66);
    Caption(GBKassette, "LbKassBelegt", QStringLiteral("belegt:"), 140, 43, 66);
    Caption(GBKassette, "LbKassVerfuegbar", QStringLiteral("verfügbar:"), 140, 65, 66);
    TxtKassKapazitaet = Value(GBKassette, "TxtKassKapazitaet", 208, 20, 50);
    TxtKassBelegt = Value(GBKassette, "TxtKassBelegt", 208, 42, 50);
    TxtKassVerfuegbar = Value(GBKassette, "TxtKassVerfuegbar", 208, 64, 50);
    Caption(GBKassette, "LbKassSystem", QStringLiteral("System:"), 268, 21, 80);
    Caption(GBKassette, "LbKassVideonorm", QStringLiteral("Videonorm:"), 268, 43, 80);
    Caption(GBKassette, "LbKassTyp", QStringLiteral("Hersteller/Typ:"), 268, 65, 92);
    TxtKassSystem = Value(GBKassette, "TxtKassSystem", 362, 20, 196);
    TxtKassVideonorm = Value(GBKassette, "TxtKassVideonorm", 362, 42, 196);
    // Maker and type together are up to 43 characters: their field runs on
    // under the two buttons, which share the rows of system and norm.
    TxtKassHerstTyp = Value(GBKassette, "TxtKassHerstTyp", 362, 64, 374);
    // The two buttons are 22 high instead of the usual 25 so that both fit above the maker's row:
    // they cover 18 to 40 and 41 to 63, and the value below starts at 64. Both end at 564 + 172 =
    // 736, as that value does.
    BtnKassEtikett = Button(GBKassette, "BtnKassEtikett", bkPrinter,
        QStringLiteral("Für Etiketten-Druck merken"), 564, 18, 172, 22);
    BtnKassEinleger = Button(GBKassette, "BtnKassEinleger", bkPrinter,
        QStringLiteral("Für Einleger-Druck merken"), 564, 41, 172, 22);
    Connect(BtnKassEtikett, &QPushButton::clicked, this, [this] { BtnKassEtikettClick(); });
    Connect(BtnKassEinleger, &QPushButton::clicked, this, [this] { BtnKassEinlegerClick(); });

    QWidget *dvd = Page(NBSpezInfo, "DVD");
    GBDVD = Group(dvd, "GBDVD", QStringLiteral("DVD/CD:"), 70);
    Caption(GBDVD, "LbDvdBezeichnung", QStringLiteral("Bezeichnung:"), 8, 21, 84);
    TxtDvdBezeichnung = Value(GBDVD, "TxtDvdBezeichnung", 94, 20, 428);
    Caption(GBDVD, "LbDvdLastDrive", QStringLiteral("Laufwerk:"), 530, 21, 62);
    TxtDvdLastDrive = Value(GBDVD, "TxtDvdLastDrive", 594, 20, 140);
    Caption(GBDVD, "LbDvdSystem", QStringLiteral("System:"), 8, 43, 84);
    TxtDvdSystem = Value(GBDVD, "TxtDvdSystem", 94, 42, 150);
    Caption(GBDVD, "LbDvdHersteller", QStringLiteral("Hersteller:"), 252, 43, 70);
    TxtDvdHersteller = Value(GBDVD, "TxtDvdHersteller", 324, 42, 150);
    Caption(GBDVD, "LbDvdTyp", QStringLiteral("Typ:"), 486, 43, 36);
    TxtDvdTyp = Value(GBDVD, "TxtDvdTyp", 524, 42, 210);

    QWidget *internal = Page(NBSpezInfo, "IntMedium");
    GBIntMedium = Group(internal, "GBIntMedium", QStringLiteral("Internes Medium:"), 48);
    Caption(GBIntMedium, "LbIntVerzeichnis", QStringLiteral("Verzeichnis:"), 8, 21, 84);
    TxtIntVerzeichnis = Value(GBIntMedium, "TxtIntVerzeichnis", 94, 20, 640);

    QWidget *external = Page(NBSpezInfo, "ExtMedium");
    GBExtMedium = Group(external, "GBExtMedium", QStringLiteral("Externes Medium:"), 92);
    Caption(GBExtMedium, "LbExtBezeichnung", QStringLiteral("Bezeichnung:"), 8, 21, 84);
    TxtExtBezeichnung = Value(GBExtMedium, "TxtExtBezeichnung", 94, 20, 150);
    Caption(GBExtMedium, "LbExtHersteller", QStringLiteral("Hersteller:"), 252, 21, 70);
    TxtExtHersteller = Value(GBExtMedium, "TxtExtHersteller", 324, 20, 150);
    Caption(GBExtMedium, "LbExtTyp", QStringLiteral("Typ:"), 486, 21, 36);
    TxtExtTyp = Value(GBExtMedium, "TxtExtTyp", 524, 20, 210);
    Caption(GBExtMedium, "LbExtSystem", QStringLiteral("System:"), 8, 43, 84);
    TxtExtSystem = Value(GBExtMedium, "TxtExtSystem", 94, 42, 150);
    Caption(GBExtMedium, "LbExtKapazitaet", QStringLiteral("Kapazität:"), 252, 43, 70);
    TxtExtKapazitaet = Value(GBExtMedium, "TxtExtKapazitaet", 324, 42, 80);
    Caption(GBExtMedium, "LbExtVerfuegbar", QStringLiteral("verfügbar:"), 410, 43, 68);
    TxtExtVerfuegbar = Value(GBExtMedium, "TxtExtVerfuegbar", 480, 42, 80);
    Caption(GBExtMedium, "LbExtLastDrive", QStringLiteral("Laufwerk:"), 568, 43, 62);
    TxtExtLastDrive = Value(GBExtMedium, "TxtExtLastDrive", 630, 42, 104);
    Caption(GBExtMedium, "LbExtSubDirPath", QStringLiteral("Pfad:"), 8, 65, 84);
    TxtExtSubDirPath = Value(GBExtMedium, "TxtExtSubDirPath", 94, 64, 470);
}

// The count and the four buttons fill the header, whose last row ends at 24 + 25 = 49 of its 54
// pixels; the panel stack starts right below the header.
void TFrmMedienVerw::createRecordings()
{
    PnTitel = new QWidget(PnClient);
    PnTitel->setObjectName(QStringLiteral("PnTitel"));
    PnTitel->setGeometry(0, 0, DesignWidth, 300);
    Caption(PnTitel, "LbAnzahlAufn", QStringLiteral("Anzahl der Titel:"), 8, 3, 110);
    TxtAnzahlAufn = Value(PnTitel, "TxtAnzahlAufn", 120, 2, 50);
    BtnAufnahmeNeu = Button(PnTitel, "BtnAufnahmeNeu", bkNew, QStringLiteral("&Neuer Titel"), 4, 24, 179);
    BtnImportieren
        = Button(PnTitel, "BtnImportieren", bkFileOpen, QStringLiteral("&Importieren"), 191, 24, 179);
    BtnAlleKopieren
        = Button(PnTitel, "BtnAlleKopieren", bkCopy, QStringLiteral("Alle Titel &kopieren"), 378, 24, 179);
    BtnAlleLoeschen
        = Button(PnTitel, "BtnAlleLoeschen", bkErase, QStringLiteral("&Alle Titel löschen"), 565, 24, 179);
    Connect(BtnAufnahmeNeu, &QPushButton::clicked, this, [this] { BtnAufnahmeNeuClick(); });
    Connect(BtnImportieren, &QPushButton::clicked, this, [this] { ImportRecording(); });
    Connect(BtnAlleKopieren, &QPushButton::clicked, this, [this] { BtnAlleKopierenClick(); });
    Connect(BtnAlleLoeschen, &QPushButton::clicked, this, [this] { BtnAlleLoeschenClick(); });

    Panels1 = new TPanels(PnTitel);
    Panels1->setObjectName(QStringLiteral("Panels1"));
    Panels1->setGeometry(0, TitelHeaderHeight, DesignWidth, 240);
    // Room for four rows of fields: the last, row 3, covers 3 * 16 + 2 = 50 to 66. layoutClient
    // uses the same 68 for its smallest panel area, so the two have to change together.
    Panels1->SetPanelsHeight(68);

    Nummer = new TMultiLabel(Panels1);
    Nummer->setObjectName(QStringLiteral("Nummer"));
    Nummer->SetAutoSize(false);
    Nummer->SetTransparent(true);
    Nummer->SetAlignment(TAlignment::taCenter);
    // The number ends at 46 and so stays within the 48 pixels that the information fields leave
    // free on the left; the deletion mark below it does too.
    Nummer->setGeometry(2, 4, 44, 34);
    QFont numberFont = Nummer->font();
    numberFont.setPointSize(20);
    Nummer->SetFont(numberFont);
    ImgGeloescht = new TMultiImage(Panels1);
    ImgGeloescht->setObjectName(QStringLiteral("ImgGeloescht"));
    ImgGeloescht->setToolTip(QStringLiteral("Aufnahme ist zum Löschen vorgesehen!"));
    ImgGeloescht->setGeometry(14, 42, 20, 20);
    ImgGeloescht->SetPicture(QIcon::fromTheme(QStringLiteral("edit-delete")).pixmap(20, 20));
    // An icon theme without this icon gives an empty picture; a red cross is drawn instead, so
    // that the mark can still be seen.
    if (ImgGeloescht->Picture().isNull()) {
        QPixmap cross(20, 20);
        cross.fill(Qt::transparent);
        QPainter painter(&cross);
        painter.setPen(QPen(Qt::red, 3));
        painter.drawLine(4, 4, 16, 16);
        painter.drawLine(16, 4, 4, 16);
        ImgGeloescht->SetPicture(cross);
    }

    // On the design width this is 728: the left column of buttons covers 676 to 700 and the right
    // one 702 to 726. The rows, at 8 and 36, end at 32 and 60 within the 68 pixels of a panel.
    const int right = DesignWidth - 20;
    BtnInfo = PanelButton(Panels1, "BtnInfo", bkInfo, QStringLiteral("#106"), right - 52, 8);
    BtnKopieren = PanelButton(Panels1, "BtnKopieren", bkCopy,
        QStringLiteral("Kopiert die Informationen dieser\nAufnahme auf ein anderes Medium"), right - 26, 8);
    BtnAendern = PanelButton(Panels1, "BtnAendern", bkEdit, QStringLiteral("#Ändern"), right - 52, 36);
    BtnLoeschAufn
        = PanelButton(Panels1, "BtnLoeschAufn", bkDelete, QStringLiteral("#Löschen"), right - 26, 36);
    // One handler serves the button on all the panels; the tag of the sender tells the click
    // routine which of them was meant.
    BtnInfo->OnClick = [this](QObject *sender) { BtnInfoClick(ControlTag(qobject_cast<QWidget *>(sender))); };
    BtnAendern->OnClick
        = [this](QObject *sender) { BtnAendernClick(ControlTag(qobject_cast<QWidget *>(sender))); };
    BtnLoeschAufn->OnClick
        = [this](QObject *sender) { BtnLoeschAufnClick(ControlTag(qobject_cast<QWidget *>(sender))); };
    BtnKopieren->OnClick
        = [this](QObject *sender) { BtnKopierenClick(ControlTag(qobject_cast<QWidget *>(sender))); };

    Panels1->OnMouseDown = [this](QObject *, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        FPanelsPress = QPoint(x, y);
        // SlotAt counts from the topmost visible panel, so the scroll position is added: with
        // TopIndex 5, slot 2 is recording 7. A press beside the panels gives a negative slot and
        // is passed on as -1, not as an index near the top.
        const int slot = Panels1->SlotAt(FPanelsPress);
        Panels1MouseDown(slot < 0 ? -1 : Panels1->TopIndex() + slot, FPanelsPress, button == Qt::RightButton);
    };
    // A double click always follows a press, which said where it was.
    Panels1->OnDblClick = [this](QObject *) {
        const int slot = Panels1->SlotAt(FPanelsPress);
        Panels1DblClick(slot < 0 ? -1 : Panels1->TopIndex() + slot);
    };

    PMAufn = new QMenu(this);
    PMAufn->setObjectName(QStringLiteral("PMAufn"));
    // The inner lambda takes the handler by value because it is called long after this function
    // has returned.
    auto item = [this](const char *name, const QString &caption, void (TFrmMedienVerw::*handler)()) {
        QAction *action = PMAufn->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        Connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    MI_AufnInfos = item("MI_AufnInfos", QStringLiteral("&Infos"), &TFrmMedienVerw::MI_AufnInfosClick);
    MI_AufnAendern = item("MI_AufnAendern", QStringLiteral("&Ändern"), &TFrmMedienVerw::MI_AufnAendernClick);
    MI_AufnKopieren
        = item("MI_AufnKopieren", QStringLiteral("&Kopieren"), &TFrmMedienVerw::MI_AufnKopierenClick);
    MI_AufnLoeschen
        = item("MI_AufnLoeschen", QStringLiteral("&Löschen"), &TFrmMedienVerw::MI_AufnLoeschenClick);
    MI_AufnExportieren = item(
        "MI_AufnExportieren", QStringLiteral("E&xportieren"), &TFrmMedienVerw::MI_AufnExportierenClick);

    // The bar can be hidden; layoutClient then gives its height to the panels. The margins of 4
    // and 2 pixels are set again there and must agree with those here.
    PnBelegung = new QWidget(PnClient);
    PnBelegung->setObjectName(QStringLiteral("PnBelegung"));
    PnBelegung->setGeometry(0, 0, DesignWidth, BelegungHeight);
    Belegung = new TUseBar(PnBelegung);
    Belegung->setObjectName(QStringLiteral("Belegung"));
    Belegung->setGeometry(4, 2, DesignWidth - 8, BelegungHeight - 4);
    Belegung->OnClick = [this](TUseBar *, PUsedInfo segment) { BelegungClick(segment); };
    Belegung->OnDblClick = [this](TUseBar *, PUsedInfo segment) { BelegungDblClick(segment); };
}

// Both dialogs are made once and kept as children of the window. Their texts are templates whose
// %s must be matched in number and order: the deletion question takes the medium, the import
// message first the file and then the error.
void TFrmMedienVerw::createDialogs()
{
    DlgAlleLoeschen = new TExtDialog(this);
    DlgAlleLoeschen->setObjectName(QStringLiteral("DlgAlleLoeschen"));
    DlgAlleLoeschen->Title = QStringLiteral("Löschen einer Kasetten");
    DlgAlleLoeschen->DialogType = mtConfirmation;
    DlgAlleLoeschen->Info = { QStringLiteral("Wollen Sie wirklich ALLE Titel bzw. Aufnahmen auf "),
        QStringLiteral("dem Medium \"%s\" löschen?") };
    DlgAlleLoeschen->SetBtnSystem({ mbYes, mbNo });
    DlgAlleLoeschen->SetBtnDefault(2);

    MsgImportError = new TExtDialog(this);
    MsgImportError->setObjectName(QStringLiteral("MsgImportError"));
    MsgImportError->Title = QStringLiteral("Fehler!");
    MsgImportError->DialogType = mtError;
    MsgImportError->Info = { QStringLiteral("Beim Überprüfen der Datei \"%s\" trat folgender Fehler auf:"),
        QString(), QStringLiteral("%s"), QString(), QStringLiteral("Es wurden keine Daten importiert!") };
    MsgImportError->SetBtnSystem({ mbOK });
}

void TFrmMedienVerw::registerShares()
{
    // Shares in percent of the width the window gains: left is how far the control moves, width
    // how much it widens. With 200 pixels gained, BtnMediumNeu with 30 and 20 moves by 60 and
    // grows by 40.
    struct Share
    {
        QWidget *control;
        int left, width;
    };
    QWidget *client = PnClient;
    auto find
        = [client](const char *name) { return client->findChild<QWidget *>(QString::fromLatin1(name)); };
    // Along a row, left plus width of one control must not exceed the left share of the next, or
    // the two run into each other as the window grows: BtnMediumAendern reaches 5 + 20 = 25, and
    // BtnMediumNeu moves by 30. TxtKassHerstTyp reaches 33 + 57 = 90, the same as the two buttons
    // above it with 80 + 10, so their right edges stay in line.
    const Share shares[] = {
        { BtnMediumAendern, 5, 20 },
        { BtnMediumNeu, 30, 20 },
        { BtnMediumLoeschen, 55, 20 },
        { BtnMediumVerleihen, 80, 20 },
        { BtnInfo, 100, 0 },
        { BtnKopieren, 100, 0 },
        { BtnAendern, 100, 0 },
        { BtnLoeschAufn, 100, 0 },
        { TxtKassLaenge, 3, 10 },
        { TxtKassBespielt, 3, 10 },
        { TxtKassUnbespielt, 3, 10 },
        { find("LbKassKapazitaet"), 16, 0 },
        { find("LbKassBelegt"), 16, 0 },
        { find("LbKassVerfuegbar"), 16, 0 },
        { TxtKassKapazitaet, 19, 10 },
        { TxtKassBelegt, 19, 10 },
        { TxtKassVerfuegbar, 19, 10 },
        { find("LbKassSystem"), 30, 0 },
        { find("LbKassVideonorm"), 30, 0 },
        { find("LbKassTyp"), 30, 0 },
        { TxtKassSystem, 33, 30 },
        { TxtKassVideonorm, 33, 30 },
        { TxtKassHerstTyp, 33, 57 },
        { BtnKassEtikett, 80, 10 },
        { BtnKassEinleger, 80, 10 },
        { GBDVD, 0, 99 },
        { GBIntMedium, 0, 99 },
        { TxtIntVerzeichnis, 0, 99 },
        { GBExtMedium, 0, 99 },
        { TxtDvdBezeichnung, 0, 96 },
        { find("LbDvdLastDrive"), 96, 0 },
        { TxtDvdLastDrive, 96, 0 },
        { find("LbExtLastDrive"), 96, 0 },
        { TxtExtLastDrive, 96, 0 },
        { TxtDvdSystem, 0, 30 },
        { TxtExtBezeichnung, 0, 30 },
        { TxtExtSystem, 0, 30 },
        { find("LbDvdHersteller"), 33, 0 },
        { find("LbExtHersteller"), 33, 0 },
        { find("LbExtKapazitaet"), 33, 0 },
        { TxtDvdHersteller, 33, 30 },
        { TxtExtHersteller, 33, 30 },
        { TxtExtKapazitaet, 33, 15 },
        { find("LbExtVerfuegbar"), 48, 0 },
        { TxtExtVerfuegbar, 48, 15 },
        { find("LbDvdTyp"), 66, 0 },
        { find("LbExtTyp"), 66, 0 },
        { TxtDvdTyp, 66, 30 },
        { TxtExtTyp, 66, 30 },
        { TxtExtSubDirPath, 0, 63 },
        { BtnAufnahmeNeu, 0, 25 },
        { BtnImportieren, 25, 25 },
        { BtnAlleKopieren, 50, 25 },
        { BtnAlleLoeschen, 75, 25 },
        // Not in the designed table, but they must follow the width as the
        // table's neighbours do: the cassette's group, and the top panel's
        // long values.
        { GBKassette, 0, 99 },
        { TxtMediumTitel, 0, 100 },
        { TxtMediumProjekt, 0, 50 },
        { find("LbMediumStandort"), 50, 0 },
        { TxtMediumStandort, 50, 50 },
        { TxtVerliehenAn, 0, 100 },
        { find("LbVerliehenAb"), 100, 0 },
        { TxtVerliehenAb, 100, 0 },
    };
    for (const Share &share : shares) {
        // A name that findChild does not know gives nullptr. Such an entry is passed over without
        // a message, and its control simply stays where it was designed.
        if (share.control)
            LayoutManager->Add(share.control, share.left, 0, share.width, 0);
    }
}

// Stacks the four bands and gives the recordings what is left. With a height of 560, a DVD page of
// 76 and the bar shown, they start at 128 + 76 = 204 and get 560 - 204 - 58 = 298, of which 244 go
// to the panels. They keep at least the header and one panel, 54 + 68 = 122.
void TFrmMedienVerw::layoutClient()
{
    const int width = PnClient->width();
    PnAllgInfos->setGeometry(0, 0, width, AllgInfosHeight);
    int top = AllgInfosHeight;
    NBSpezInfo->setGeometry(0, top, width, NBSpezInfo->height());
    top += NBSpezInfo->height();
    // Asks whether the bar is hidden relative to the client panel. A plain isVisible would be
    // false as long as the window itself is not shown, as in the constructor, and the bar would
    // lose its place.
    const int belegung = PnBelegung->isVisibleTo(PnClient) ? BelegungHeight : 0;
    const int titel = std::max(TitelHeaderHeight + 68, PnClient->height() - top - belegung);
    PnTitel->setGeometry(0, top, width, titel);
    Panels1->setGeometry(0, TitelHeaderHeight, width, titel - TitelHeaderHeight);
    PnBelegung->setGeometry(0, top + titel, width, BelegungHeight);
    Belegung->setGeometry(4, 2, width - 8, BelegungHeight - 4);
}

// Runs for each resize of the client panel, whether the window or the scroll box caused it.
// Painting is held back until the controls have moved, so that the half-finished steps are not
// seen.
void TFrmMedienVerw::PnClientResize()
{
    PnClient->setUpdatesEnabled(false);
    // The shares are applied first; layoutClient then sets the bands, the stack and the use bar
    // from the panel's actual size.
    if (LayoutManager)
        LayoutManager->Resize(PnClient);
    layoutClient();
    // The DVD page takes its height from its group box: 70 as designed plus 6 gives 76.
    if (CurrentMedium && CurrentMedium->MedienArt == MediumKindDvd)
        NBSpezInfo->setFixedHeight(GBDVD->height() + 6);
    BtnInfo->UpdateButtons();
    BtnKopieren->UpdateButtons();
    BtnAendern->UpdateButtons();
    BtnLoeschAufn->UpdateButtons();
    PnClient->setUpdatesEnabled(true);
    FillMediumInfo(nullptr);
}

void TFrmMedienVerw::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QWidget::resizeEvent(event);
        // SCMainResize: the client panel takes the scroll box's whole area.
        SCMain->setGeometry(rect());
        // The size the viewport would have without scroll bars, so the result does not depend on
        // whether one is showing at the moment.
        const QSize area = SCMain->maximumViewportSize();
        // In a window narrower than the design width a horizontal bar appears and takes height.
        // The panel is made lower by that much, or the bar alone would call up a vertical one: an
        // area of 700 by 600 with a bar of 16 gives a panel of 748 by 584.
        const int bar = area.width() < DesignWidth ? SCMain->horizontalScrollBar()->sizeHint().height() : 0;
        PnClient->resize(
            std::max(DesignWidth, area.width()), std::max(PnClient->minimumHeight(), area.height() - bar));
    });
}

bool TFrmMedienVerw::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        // The resize is acted on but not consumed: it goes on to the base class below, so that the
        // panel still handles it itself.
        if (watched == PnClient && event->type() == QEvent::Resize) {
            PnClientResize();
        } else if ((watched == SCMain->viewport() || watched == Panels1) && event->type() == QEvent::Wheel) {
            // FormMouseWheelDown and FormMouseWheelUp: one panel per notch,
            // wherever the mouse is over the window; the event counts as handled.
            const int steps = static_cast<QWheelEvent *>(event)->angleDelta().y() / 120;
            // Turning the wheel up gives a positive count and has to lead to lower indexes, hence
            // the minus. A delta of 240 scrolls two panels; one of 60, as fine wheels send it,
            // divides to 0 and moves nothing.
            if (steps != 0)
                Panels1->ScrollBy(-steps);
            // Consumed even when nothing moved; otherwise the scroll box would take the wheel and
            // shift the whole client panel.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    });
}

void TFrmMedienVerw::ShowView(int page)
{
    (void)page;
    // The page number plays no part here: showing the view and selecting a page both come down to
    // the same call without a recording.
    ShowViewWith(nullptr, nullptr);
}

void TFrmMedienVerw::SelectPage(int page)
{
    (void)page;
    ShowViewWith(nullptr, nullptr);
}

void TFrmMedienVerw::SelectItem(int page, TMediumInfo *medium, TAufnInfo *recording)
{
    (void)page;
    // A recording takes precedence, and the medium passed with it is not looked at. If both are
    // nullptr the window stays as it is.
    if (recording)
        ShowViewWith(recording, nullptr);
    else if (medium)
        ShowMedium(medium);
}

void TFrmMedienVerw::OptionsApplied()
{
    // The bar gets its new colours even while the window is hidden, unlike the number options
    // below.
    ApplyUseBarColors(Belegung);
    Belegung->update();
    // The shown medium takes the new number options at once; a hidden
    // window takes them when it is shown.
    if (isVisible()) {
        applyNumberOptions();
        // The selected recording is handed on only if it lies on the medium shown; one from
        // another medium is replaced by nullptr, so that the panels are not asked for a recording
        // they do not hold.
        ShowMedium(CurrentMedium,
            SelectedRecording && SelectedRecording->Medium == CurrentMedium ? SelectedRecording : nullptr,
            true);
    }
}

void TFrmMedienVerw::DatabaseClosed()
{
    // The recordings the panels point to go with the catalogue.
    SelectedRecording = nullptr;
    // The pointers are cleared before the panels are emptied, so that whatever SetCount sets off
    // finds nullptr and not a recording that is about to go.
    FRecordingToEdit = nullptr;
    FPanelsMedium = nullptr;
    Panels1->SetCount(0);
    FillUseBar(Belegung, nullptr);
}
