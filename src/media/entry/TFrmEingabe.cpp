/*
 * Builds the modal window in which one recording is added or changed, and runs it. AddRecording
 * and ChangeRecording both set the recording, medium and category, put the title into its field,
 * call InitControls to load the rest, and then call ShowModalRun, which clears the change flags
 * and blocks until the window closes. The controls' handlers report input through FChanged, which
 * done() reads to decide whether to ask before closing; FLoading tells several of them that a
 * value is being loaded, not typed. A recording whose LfdNr is -1 is not stored yet and belongs to
 * the window, which frees it when it is dropped. FrmEingabe keeps one window and reuses it as long
 * as the database it was made for stays open.
 */
#include "TFrmEingabe.h"

#include "CassetteOccupancy.h"
#include "CatalogueSchema.h"
#include "ControlTag.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "EditMask.h"
#include "EntryHelpers.h"
#include "EventGuard.h"
#include "FocusFrame.h"
#include "FontSubstitution.h"
#include "LongPlayAreas.h"
#include "LookupCaches.h"
#include "MainUnit.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "MusicColumns.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TDataComboBox.h"
#include "TExtComboBox.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TIntInput.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TMyCheckBox.h"
#include "TMyEdit.h"
#include "TMyMemIniFileControls.h"
#include "TMyTable.h"
#include "TSetsBox.h"
#include "TSzeneInfo.h"
#include "TwainStuff.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Set by FrmEingabe and set back to null by the destructor, so deleting the window by another
// route leaves no dangling pointer here.
TFrmEingabe *theWindow = nullptr;
// Holds whatever SetEntryDialogs was given so far; a member nobody has set is an empty function.
TEntryDialogs entryDialogs;

// Help numbers of the four pages. BuildForm stores each on its page, and the window takes over the
// number of the page that is open, which is what the help button reads.
constexpr int HelpAufnahme = 67;
constexpr int HelpInhalt = 66;
constexpr int HelpStwPers = 134;
constexpr int HelpMusik = 26;

// Makes a label as a child of the given parent, which owns and frees it. The object name goes
// through Latin-1, so it has to stay plain ASCII like the names used here; the caption is already
// a QString and may hold umlauts.
QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A maxLength of 0 sets no limit. The three time fields use that, because InitControls gives them
// an input mask and in Qt the mask then fixes the length.
TMyEdit *edit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new TMyEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

TImgButton *button(QWidget *parent, const char *name, const QString &caption, TImgButtonKind kind = bkCustom)
{
    auto *b = new TImgButton(kind, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Cleared for each kind, so that closing the window is left to the connected handlers.
    b->SetModalResult(mrNone);
    b->SetCaption(caption);
    // In a dialog, an auto-default button takes over the Enter key while it has the focus.
    // Switched off, Enter stays with BtnOK, which BuildForm makes the default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Finds the open database by way of its recordings table. The result is null while no database
// settings are loaded or the table has no model, so callers have to test it before use.
std::shared_ptr<engine::Database> OpenCatalogueDatabase()
{
    if (!DatabaseIni)
        return nullptr;
    TMyTable *table = ModelTable(TableNames::Aufnahmen);
    return table ? table->database() : nullptr;
}

// The window is made without a parent and lives until FreeFrmEingabe. A call after a change of
// database may delete the old window and return a new one, so fetch the pointer afresh instead of
// keeping it.
TFrmEingabe *FrmEingabe()
{
    // A window left from a database closed without CloseMediaEntryWindows
    // holds none of the open one's records: it goes (its defaults belonged
    // to the other opening) and a new one comes.
    if (theWindow && !theWindow->BelongsToOpenDatabase())
        FreeFrmEingabe();
    if (!theWindow)
        theWindow = new TFrmEingabe;
    return theWindow;
}

// May be called with no window there, since deleting null does nothing.
void FreeFrmEingabe()
{
    delete theWindow;
    theWindow = nullptr;
}

// Takes over the members that are set and leaves the others as they were. A test can thus replace
// sameTitle alone without losing newCategory; the other side of this is that passing an empty
// member does not remove an earlier one.
void SetEntryDialogs(const TEntryDialogs &dialogs)
{
    if (dialogs.sameTitle)
        entryDialogs.sameTitle = dialogs.sameTitle;
    if (dialogs.newCategory)
        entryDialogs.newCategory = dialogs.newCategory;
}

const TEntryDialogs &EntryDialogs()
{
    return entryDialogs;
}

TFrmEingabe::TFrmEingabe(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEingabe"));
    setWindowTitle(QStringLiteral("Eingabe"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetHelpContext(this, 1120);
    // Noted down at once, since BelongsToOpenDatabase compares against it later. The reference is
    // weak, so a window that is still around does not keep a closed database alive.
    FDatabase = OpenCatalogueDatabase();
    // Has to come before the steps below: they work on PageControl1 and TSAufnahme, which are made
    // here.
    BuildForm();
    LoadRecordingDefaults();
    OpenPage(TSAufnahme);
    if (DatabaseIni)
        LoadPageControl(*DatabaseIni, PageControl1, PageControl1->indexOf(TSAufnahme));
}

// The defaults and the open page are written back just when the window's own database is still the
// open one; otherwise they would end up in the settings of another catalogue. The test also covers
// DatabaseIni, because OpenCatalogueDatabase returns null without it.
TFrmEingabe::~TFrmEingabe()
{
    if (BelongsToOpenDatabase()) {
        SaveRecordingDefaults();
        SavePageControl(*DatabaseIni, PageControl1);
    }
    // A recording not yet stored has no other owner. One with a real LfdNr is left alone, as it
    // belongs to the catalogue's model.
    if (FRecording && FRecording->LfdNr == -1)
        FreeRecordingInfo(FRecording);
    // The comparison lets a window made directly, not through FrmEingabe, go without touching the
    // shared one.
    if (theWindow == this)
        theWindow = nullptr;
}

// Compares the database objects themselves. A window whose database has been freed gets null from
// lock(), and so does one made while none was open; both count as not belonging.
bool TFrmEingabe::BelongsToOpenDatabase() const
{
    const std::shared_ptr<engine::Database> made = FDatabase.lock();
    return made && made == OpenCatalogueDatabase();
}

void TFrmEingabe::BuildForm()
{
    auto *top = new QGridLayout;
    LbMediumNummer = label(this, "LbMediumNummer", QStringLiteral("Medium:"));
    TxtMediumNummer = label(this, "TxtMediumNummer", QString());
    LbPosition = label(this, "LbPosition", QStringLiteral("Position:"));
    TxtPosition = label(this, "TxtPosition", QString());
    QFont bold = TxtMediumNummer->font();
    bold.setBold(true);
    TxtMediumNummer->setFont(bold);
    TxtPosition->setFont(bold);
    auto *lbKategorie = label(this, "LbKategorie", QStringLiteral("Kategorie:"));
    CBKategorie = new TDataComboBox(this);
    CBKategorie->setObjectName(QStringLiteral("CBKategorie"));
    CBKategorie->SetStyle(csOwnerDrawFixed);
    CBKategorie->SetItemHeight(22);
    CBKategorie->setMinimumContentsLength(22);
    // The combo box is owner-drawn, so the text and look of its rows come from DrawCategoryItem;
    // the widget and state arguments are not needed there.
    CBKategorie->OnDrawItem
        = [this](QWidget *, int index, const QRect &rect, TOwnerDrawState) { DrawCategoryItem(index, rect); };
    lbKategorie->setBuddy(CBKategorie);
    BtnKategorieNeu = button(this, "BtnKategorieNeu", QString(), bkNew);
    BtnKategorieNeu->setToolTip(QStringLiteral("Legt eine neue Kategorie an"));
    top->addWidget(LbMediumNummer, 0, 0);
    top->addWidget(TxtMediumNummer, 0, 1);
    top->addWidget(LbPosition, 0, 2);
    top->addWidget(TxtPosition, 0, 3);
    top->addWidget(lbKategorie, 0, 4);
    top->addWidget(CBKategorie, 0, 5);
    top->addWidget(BtnKategorieNeu, 0, 6);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(5, 2);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TSAufnahme = BuildRecordingPage();
    TSInhalt = BuildContentPage();
    TSStwPers = BuildLinksPage();
    TSMusik = BuildMusicPage();
    // The Build methods return pages without a parent. addTab hands them to the tab widget, which
    // owns them from then on.
    PageControl1->addTab(TSAufnahme, QStringLiteral("&Aufnahme-Informationen"));
    PageControl1->addTab(TSInhalt, QStringLiteral("&Inhalt / Szenen / Techn. Infos / Kommentar"));
    PageControl1->addTab(TSStwPers, QStringLiteral("&Stichworte / Personen"));
    PageControl1->addTab(TSMusik, QStringLiteral("Musik"));
    // The picture page exists but is never shown: pictures of recordings
    // are not kept.
    TSBilder = new QWidget(this);
    TSBilder->setObjectName(QStringLiteral("TSBilder"));
    TSBilder->hide();
    SetHelpContext(TSAufnahme, HelpAufnahme);
    SetHelpContext(TSInhalt, HelpInhalt);
    SetHelpContext(TSStwPers, HelpStwPers);
    SetHelpContext(TSMusik, HelpMusik);
    // Connected after the tabs were added, because adding the first tab already emits
    // currentChanged. The index is -1 when no page is left; widget() then gives null and the help
    // number stays as it was.
    Connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (QWidget *page = PageControl1->widget(index))
            SetHelpContext(this, HelpContextOf(page));
    });

    // Without a letter of its own: "H" belongs to the pages' "&Hinzufügen".
    BtnHelp = button(this, "BtnHelp", QStringLiteral("Hilfe"), bkHelp);
    // The number is read at the click, not when connecting, so the help follows the page that is
    // open at that moment.
    Connect(BtnHelp, &QPushButton::clicked, this, [this] { OpenHelpContext(HelpContextOf(this)); });
    BtnOK = button(this, "BtnOK", QStringLiteral("&Übernehmen"), bkOK);
    BtnOK->SetModalResult(mrNone);
    BtnOK->setDefault(true);
    Connect(BtnOK, &QPushButton::clicked, this, &TFrmEingabe::BtnOKClick);
    BtnNein = button(this, "BtnNein", QStringLiteral("&Verwerfen"), bkCancel);
    BtnNein->SetModalResult(mrNone);
    // QDialog sends Escape and the title bar's close button through reject() as well, so all three
    // ways reach done() and its question.
    Connect(BtnNein, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnHelp);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnNein);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);

    // activated comes from a choice by the user and not from setCurrentIndex, so AddRecording can
    // preselect a category without running CategoryPicked.
    Connect(CBKategorie, qOverload<int>(&QComboBox::activated), this, [this] { CategoryPicked(); });
    Connect(BtnKategorieNeu, &QPushButton::clicked, this, &TFrmEingabe::NewCategoryClicked);
}

// Builds the first page and wires its fields. The page is returned without a parent, but its
// controls are already stored in the window's members, which the connections at the end rely on.
QWidget *TFrmEingabe::BuildRecordingPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSAufnahme"));
    auto *grid = new QGridLayout;

    LbTitel = label(page, "LbTitel", QStringLiteral("Titel:"));
    EdtTitel = edit(page, "EdtTitel", 90);
    LbTitel->setBuddy(EdtTitel);
    grid->addWidget(LbTitel, 0, 0);
    grid->addWidget(EdtTitel, 0, 1, 1, 5);

    LbKlasse = label(page, "LbKlasse", QStringLiteral("Klasse:"));
    CBKlasse = new TDataComboBox(page);
    CBKlasse->setObjectName(QStringLiteral("CBKlasse"));
    CBKlasseAZ = checkBox(page, "CBKlasseAZ", QStringLiteral("A-Z"));
    BtnKlasse = button(page, "BtnKlasse", QString(), bkNew);
    LbKlasse->setBuddy(CBKlasse);
    grid->addWidget(LbKlasse, 1, 0);
    grid->addWidget(CBKlasse, 1, 1, 1, 3);
    grid->addWidget(CBKlasseAZ, 1, 4);
    grid->addWidget(BtnKlasse, 1, 5);

    LbVonDatum = label(page, "LbVonDatum", QStringLiteral("Aufnahme-Datum:"));
    EdtVonDatum = edit(page, "EdtVonDatum", 30);
    LbBisDatum = label(page, "LbBisDatum", QStringLiteral("bis:"));
    EdtBisDatum = edit(page, "EdtBisDatum", 30);
    LbVonDatum->setBuddy(EdtVonDatum);
    CBLoeschen = new TMyCheckBox(QStringLiteral("Zum Löschen vorgesehen:"), page);
    CBLoeschen->setObjectName(QStringLiteral("CBLoeschen"));
    CBLoeschen->setLayoutDirection(Qt::RightToLeft);
    // The tag is an option number: 0 is CBLongPlay, 1 this box, and 2 to 25 the boxes of the three
    // groups below. The numbers must not overlap.
    SetControlTag(CBLoeschen, 1);
    grid->addWidget(LbVonDatum, 2, 0);
    grid->addWidget(EdtVonDatum, 2, 1);
    grid->addWidget(LbBisDatum, 2, 2);
    grid->addWidget(EdtBisDatum, 2, 3);
    grid->addWidget(CBLoeschen, 2, 4, 1, 2);

    LbTimeCode = label(page, "LbTimeCode", QStringLiteral("Zeitindex:"));
    MEVonTimeCode = edit(page, "MEVonTimeCode", 0);
    LbTCBis = label(page, "LbTCBis", QStringLiteral("bis:"));
    MEBisTimeCode = edit(page, "MEBisTimeCode", 0);
    LbTimeCode->setBuddy(MEVonTimeCode);
    CBTimeFormat = new QComboBox(page);
    CBTimeFormat->setObjectName(QStringLiteral("CBTimeFormat"));
    CBTimeFormat->addItems({ QStringLiteral("nur Sekunden"), QStringLiteral("24 Frames/s"),
        QStringLiteral("25 Frames/s"), QStringLiteral("30 Frames/s") });
    grid->addWidget(LbTimeCode, 3, 0);
    grid->addWidget(MEVonTimeCode, 3, 1);
    grid->addWidget(LbTCBis, 3, 2);
    grid->addWidget(MEBisTimeCode, 3, 3);
    grid->addWidget(CBTimeFormat, 3, 4, 1, 2);

    LbLaenge = label(page, "LbLaenge", QStringLiteral("Länge:"));
    MELaenge = edit(page, "MELaenge", 0);
    LbLaenge->setBuddy(MELaenge);
    CBLongPlay = new TMyCheckBox(QStringLiteral("LongPlay"), page);
    CBLongPlay->setObjectName(QStringLiteral("CBLongPlay"));
    SetControlTag(CBLongPlay, 0);
    LbGeneration = label(page, "LbGeneration", QStringLiteral("Generation:"));
    IIGeneration = new TIntInput(page);
    IIGeneration->setObjectName(QStringLiteral("IIGeneration"));
    IIGeneration->SetMin(0);
    IIGeneration->SetMax(99);
    LbGeneration->setBuddy(IIGeneration);
    grid->addWidget(LbLaenge, 4, 0);
    grid->addWidget(MELaenge, 4, 1);
    grid->addWidget(CBLongPlay, 4, 2, 1, 2);
    grid->addWidget(LbGeneration, 4, 4);
    grid->addWidget(IIGeneration, 4, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The recording infos: five lookups and the two sound channels.
    PnAufnInfos = new QFrame(page);
    PnAufnInfos->setObjectName(QStringLiteral("PnAufnInfos"));
    auto *infos = new QGridLayout(PnAufnInfos);
    infos->setContentsMargins(0, 0, 0, 0);
    // Box, az and vorgabe are references to the window's member pointers, so assigning through a
    // row fills the member itself.
    struct LookupRow
    {
        TExtComboBox *&box;
        QCheckBox *&az;
        QCheckBox *&vorgabe;
        const char *name;
        const char *azName;
        const char *vorgabeName;
        const char *caption;
    };
    // The members bound here point to nothing usable until the second loop below has made the
    // widgets; up to then just the names and captions of a row may be read. The order of the rows
    // is the order on the page.
    const LookupRow rows[] = {
        { ECBAufnGeraet, CBAufnGeraetAZ, CBAufnGeraetVorgabe, "ECBAufnGeraet", "CBAufnGeraetAZ",
            "CBAufnGeraetVorgabe", "Aufnahme-Gerät:" },
        { ECBBildInfo, CBBildInfoAZ, CBBildInfoVorgabe, "ECBBildInfo", "CBBildInfoAZ", "CBBildInfoVorgabe",
            "Bild-Info:" },
        { ECBBildQ, CBBildQAZ, CBBildQVorgabe, "ECBBildQ", "CBBildQAZ", "CBBildQVorgabe", "Bild-Qualität:" },
        { ECBTonInfo, CBTonInfoAZ, CBTonInfoVorgabe, "ECBTonInfo", "CBTonInfoAZ", "CBTonInfoVorgabe",
            "Ton-Info:" },
        { ECBTonQ, CBTonQAZ, CBTonQVorgabe, "ECBTonQ", "CBTonQAZ", "CBTonQVorgabe", "Ton-Qualität:" },
    };
    // One caption column for the lookups and the channels, as wide as the
    // longest caption.
    int captionWidth = 0;
    // The captions are decoded as UTF-8 since some hold umlauts, and are measured in the frame's
    // font, because the widgets themselves do not exist yet.
    for (const LookupRow &r : rows)
        captionWidth = std::max(
            captionWidth, PnAufnInfos->fontMetrics().horizontalAdvance(QString::fromUtf8(r.caption)));
    captionWidth = std::max(
        captionWidth, PnAufnInfos->fontMetrics().horizontalAdvance(QStringLiteral("Ton-Kanal A:")));
    // One indent serves both kinds of row. With a longest caption of 100 pixels the lookup boxes
    // get an indent of 116 and the labels of the two channels a fixed width of 110; the layout's
    // spacing then follows the label.
    const int indent = captionWidth + 16;
    int row = 0;
    for (const LookupRow &r : rows) {
        r.box = new TExtComboBox(PnAufnInfos);
        r.box->setObjectName(QString::fromLatin1(r.name));
        r.box->SetNewStyle(false); // a field of the form: the form's 9 points
        r.box->SetCaption(QString::fromUtf8(r.caption));
        r.box->SetIndent(indent);
        r.az = checkBox(PnAufnInfos, r.azName, QStringLiteral("A-Z"));
        r.vorgabe = checkBox(PnAufnInfos, r.vorgabeName, QStringLiteral("Vorgabe"));
        // The lookup box draws its own caption, so it spans the three columns that a channel row
        // uses for label, box and button. That puts the A-Z and Vorgabe boxes of all rows under
        // each other.
        infos->addWidget(r.box, row, 0, 1, 3);
        infos->addWidget(r.az, row, 3);
        infos->addWidget(r.vorgabe, row, 4);
        ++row;
    }
    // The five lookups took rows 0 to 4, so channel A stands in row 5 and the frame of channel B
    // in row 6.
    LbTonKanalA = label(PnAufnInfos, "LbTonKanalA", QStringLiteral("Ton-Kanal A:"));
    CBTonKanalA = new TDataComboBox(PnAufnInfos);
    CBTonKanalA->setObjectName(QStringLiteral("CBTonKanalA"));
    BtnTonKanalA = button(PnAufnInfos, "BtnTonKanalA", QString(), bkNew);
    // Made in the order they stand, which is the Tab order.
    CBSprachenAZ = checkBox(PnAufnInfos, "CBSprachenAZ", QStringLiteral("A-Z"));
    CBTonKanalAVorgabe = checkBox(PnAufnInfos, "CBTonKanalAVorgabe", QStringLiteral("Vorgabe"));
    LbTonKanalA->setBuddy(CBTonKanalA);
    LbTonKanalA->setFixedWidth(indent - 6);
    infos->addWidget(LbTonKanalA, row, 0);
    infos->addWidget(CBTonKanalA, row, 1);
    infos->addWidget(BtnTonKanalA, row, 2);
    infos->addWidget(CBSprachenAZ, row, 3);
    infos->addWidget(CBTonKanalAVorgabe, row, 4);
    ++row;
    // Channel B has a frame of its own so that it can be disabled as a whole; the handler of
    // CBTonKanalA asks this frame whether B is in use.
    PnTonKanalB = new QFrame(PnAufnInfos);
    PnTonKanalB->setObjectName(QStringLiteral("PnTonKanalB"));
    auto *kanalB = new QHBoxLayout(PnTonKanalB);
    kanalB->setContentsMargins(0, 0, 0, 0);
    LbTonKanalB = label(PnTonKanalB, "LbTonKanalB", QStringLiteral("Ton-Kanal B:"));
    LbTonKanalB->setFixedWidth(indent - 6);
    CBTonKanalB = new TDataComboBox(PnTonKanalB);
    CBTonKanalB->setObjectName(QStringLiteral("CBTonKanalB"));
    BtnTonKanalB = button(PnTonKanalB, "BtnTonKanalB", QString(), bkNew);
    CBTonKanalBVorgabe = checkBox(PnTonKanalB, "CBTonKanalBVorgabe", QStringLiteral("Vorgabe"));
    LbTonKanalB->setBuddy(CBTonKanalB);
    kanalB->addWidget(LbTonKanalB);
    kanalB->addWidget(CBTonKanalB, 1);
    kanalB->addWidget(BtnTonKanalB);
    // Channel B has no A-Z box. The gap is as wide as that box plus the grid's spacing, which
    // keeps the Vorgabe box in line with those above.
    kanalB->addSpacing(CBSprachenAZ->sizeHint().width() + infos->horizontalSpacing());
    kanalB->addWidget(CBTonKanalBVorgabe);
    infos->addWidget(PnTonKanalB, row, 0, 1, 5);
    infos->setColumnStretch(1, 1);

    // The option groups: options 2 to 9, 10 to 17 and 18 to 25.
    auto makeGroup = [page](const char *name, const QString &caption) {
        auto *group = new QGroupBox(caption, page);
        group->setObjectName(QString::fromLatin1(name));
        // Constructing the layout with the group installs it there, and the loop below gets it
        // back through group->layout().
        new QGridLayout(group);
        return group;
    };
    GBBildInfos = makeGroup("GBBildInfos", QStringLiteral("Bild-Infos: "));
    GBTonInfos = makeGroup("GBTonInfos", QStringLiteral("Ton-Infos: "));
    GBExtraInfos = makeGroup("GBExtraInfos", QStringLiteral("Extra-Infos: "));
    // The position decides the option: name i belongs to option i + 2. Moving a name would attach
    // it to another option.
    const char *names[24] = { "CBSW", "CBTeilwSW", "CBBreitbild", "CBBildInfoD", "CBBildInfoE", "CBBildInfoF",
        "CBBildInfoG", "CBBildInfoH", "CBStereo", "CBZweikanal", "CBTonInfoC", "CBTonInfoD", "CBTonInfoE",
        "CBTonInfoF", "CBTonInfoG", "CBTonInfoH", "CBExtraInfoA", "CBExtraInfoB", "CBExtraInfoC",
        "CBExtraInfoD", "CBExtraInfoE", "CBExtraInfoF", "CBExtraInfoG", "CBExtraInfoH" };
    // Eight boxes go into each group, two to a row. For i = 11 the group is GBTonInfos, the tag
    // 13, and the place row (11 % 8) / 2 = 1, column 11 % 2 = 1.
    for (int i = 0; i < 24; ++i) {
        QGroupBox *group = i < 8 ? GBBildInfos : i < 16 ? GBTonInfos : GBExtraInfos;
        auto *box = new TMyCheckBox(group);
        box->setObjectName(QString::fromLatin1(names[i]));
        SetControlTag(box, i + 2);
        static_cast<QGridLayout *>(group->layout())->addWidget(box, (i % 8) / 2, i % 2);
        OptionBoxes[size_t(i)] = box;
        // clicked is emitted for the user's clicks and not by setChecked, so loading a recording
        // does not mark it changed. For the same reason unchecking box 8 from here does not start
        // its handler in turn. The locks are worked out last, from the final state of both boxes.
        Connect(box, &QCheckBox::clicked, this, [this, i] {
            // Checking "Zweikanal" unchecks "Stereo".
            if (i == 9 && OptionBoxes[9]->isChecked())
                OptionBoxes[8]->setChecked(false);
            ApplyOptionLocks();
            FChanged = true;
        });
    }
    // Second names for five of the boxes, so the indexes have to agree with the list of names
    // above.
    CBSW = OptionBoxes[0];
    CBTeilwSW = OptionBoxes[1];
    CBBreitbild = OptionBoxes[2];
    CBStereo = OptionBoxes[8];
    CBZweikanal = OptionBoxes[9];
    auto *groups = new QHBoxLayout;
    groups->addWidget(GBBildInfos);
    groups->addWidget(GBTonInfos);
    groups->addWidget(GBExtraInfos);

    auto *extras = new QGridLayout;
    const char *labelNames[4] = { "LbExtraA", "LbExtraB", "LbExtraC", "LbExtraD" };
    const char *editNames[4] = { "EdtExtraA", "EdtExtraB", "EdtExtraC", "EdtExtraD" };
    // Two pairs of label and field to a row: i = 3 puts the label in row 1, column 2 and the field
    // in column 3. The captions are empty here; InitControls hands those of the first two to
    // ExtraTextState.
    for (int i = 0; i < 4; ++i) {
        LbExtra[size_t(i)] = label(page, labelNames[i], QString());
        EdtExtra[size_t(i)] = edit(page, editNames[i], 60);
        LbExtra[size_t(i)]->setBuddy(EdtExtra[size_t(i)]);
        extras->addWidget(LbExtra[size_t(i)], i / 2, (i % 2) * 2);
        extras->addWidget(EdtExtra[size_t(i)], i / 2, (i % 2) * 2 + 1);
        Connect(EdtExtra[size_t(i)], &QLineEdit::textEdited, this, [this] { FChanged = true; });
    }
    extras->setColumnStretch(1, 1);
    extras->setColumnStretch(3, 1);

    PnDatei = new QFrame(page);
    PnDatei->setObjectName(QStringLiteral("PnDatei"));
    auto *datei = new QHBoxLayout(PnDatei);
    datei->setContentsMargins(0, 0, 0, 0);
    datei->addWidget(label(PnDatei, "LbDatei", QStringLiteral("Datei:")));
    TxtDateiname = label(PnDatei, "TxtDateiname", QString());
    TxtDateiGroesse = label(PnDatei, "TxtDateiGroesse", QString());
    BtnDatei = button(PnDatei, "BtnDatei", QStringLiteral("Auswahl der betreffenden Datei ..."));
    datei->addWidget(TxtDateiname, 1);
    datei->addWidget(TxtDateiGroesse);
    datei->addWidget(BtnDatei);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(PnAufnInfos);
    layout->addLayout(groups);
    layout->addLayout(extras);
    layout->addWidget(PnDatei);
    layout->addStretch(1);

    // textEdited reports typing but not setText, so the title put in by AddRecording or
    // ChangeRecording does not count as a change. The other text fields of this page use it for
    // the same reason.
    Connect(EdtTitel, &QLineEdit::textEdited, this, [this] { FChanged = true; });
    Connect(EdtTitel, &QLineEdit::editingFinished, this, &TFrmEingabe::TitleExit);
    Connect(MEVonTimeCode, &QLineEdit::textEdited, this, [this] { FChanged = true; });
    // A masked field that is not filled up gives no editingFinished: its exit
    // is the loss of the focus (eventFilter).
    for (QWidget *field : { static_cast<QWidget *>(MEVonTimeCode), static_cast<QWidget *>(MELaenge),
             static_cast<QWidget *>(MEBisTimeCode) })
        field->installEventFilter(this);
    Connect(MELaenge, &QLineEdit::textEdited, this, [this] { FChanged = true; });
    Connect(MEBisTimeCode, &QLineEdit::textEdited, this, [this] { FChanged = true; });
    Connect(CBTimeFormat, qOverload<int>(&QComboBox::activated), this, &TFrmEingabe::TimeFormatChanged);
    Connect(EdtVonDatum, &QLineEdit::textEdited, this, [this] { FChanged = true; });
    Connect(EdtBisDatum, &QLineEdit::textEdited, this, [this] { FChanged = true; });
    Connect(EdtVonDatum, &QLineEdit::editingFinished, this, &TFrmEingabe::VonDatumExit);
    Connect(EdtBisDatum, &QLineEdit::editingFinished, this, &TFrmEingabe::BisDatumExit);
    EdtVonDatum->installEventFilter(this);
    // The colour depends on the check mark. setChecked does not come through here, so InitControls
    // calls ApplyEraseColour itself after loading.
    Connect(CBLoeschen, &QCheckBox::clicked, this, [this] {
        ApplyEraseColour();
        FChanged = true;
    });
    Connect(CBLongPlay, &QCheckBox::clicked, this, [this] { FChanged = true; });
    // Values set while InitControls runs are not input, hence the test of FLoading.
    IIGeneration->OnChangeValue = [this](QObject *) {
        if (!FLoading)
            FChanged = true;
    };
    Connect(CBKlasse, qOverload<int>(&QComboBox::activated), this, [this] { FChanged = true; });
    // NewLookupEntry and SortBoxClicked count from the class: 0 is the class and 1 to 5 the
    // lookups. For new entries 6 and 7 are channels A and B, while the sort box 6 stands for the
    // languages. DefaultBoxClicked leaves out the class and starts with the lookups at 0. ECBBildQ
    // is therefore 3 in the first two and 2 in the last.
    Connect(BtnKlasse, &QPushButton::clicked, this, [this] { NewLookupEntry(0); });
    TExtComboBox *lookupBoxes[5] = { ECBAufnGeraet, ECBBildInfo, ECBBildQ, ECBTonInfo, ECBTonQ };
    for (int i = 0; i < 5; ++i) {
        // FLoading holds back FChanged but not UpdateDefaultBoxes, so the Vorgabe boxes follow a
        // loaded value as well as a chosen one.
        lookupBoxes[i]->OnChange = [this](QObject *) {
            if (!FLoading)
                FChanged = true;
            UpdateDefaultBoxes();
        };
        lookupBoxes[i]->OnNewItem = [this, i](TExtComboBox *, void *&) { NewLookupEntry(i + 1); };
    }
    Connect(CBTonKanalA, qOverload<int>(&QComboBox::activated), this, [this] {
        FChanged = true;
        // While channel B is disabled it takes the language of A, so it does not keep a value the
        // user can no longer reach.
        if (!PnTonKanalB->isEnabled())
            CBTonKanalB->SetSelectedData(CBTonKanalA->GetSelectedData());
        UpdateDefaultBoxes();
    });
    Connect(CBTonKanalB, qOverload<int>(&QComboBox::activated), this, [this] {
        FChanged = true;
        UpdateDefaultBoxes();
    });
    Connect(BtnTonKanalA, &QPushButton::clicked, this, [this] { NewLookupEntry(6); });
    Connect(BtnTonKanalB, &QPushButton::clicked, this, [this] { NewLookupEntry(7); });
    // The order is that of FDefaults.entries, from which AddRecording fills a new recording: 0 is
    // the device, 5 and 6 are the channels.
    QCheckBox *vorgaben[7] = { CBAufnGeraetVorgabe, CBBildInfoVorgabe, CBBildQVorgabe, CBTonInfoVorgabe,
        CBTonQVorgabe, CBTonKanalAVorgabe, CBTonKanalBVorgabe };
    for (int i = 0; i < 7; ++i)
        Connect(vorgaben[i], &QCheckBox::clicked, this, [this, i] { DefaultBoxClicked(i); });
    // Position 0 is the class, unlike in the Vorgabe list above, so the two arrays cannot share an
    // index.
    QCheckBox *sortBoxes[7]
        = { CBKlasseAZ, CBAufnGeraetAZ, CBBildInfoAZ, CBBildQAZ, CBTonInfoAZ, CBTonQAZ, CBSprachenAZ };
    for (int i = 0; i < 7; ++i)
        Connect(sortBoxes[i], &QCheckBox::clicked, this, [this, i] { SortBoxClicked(i); });
    Connect(BtnDatei, &QPushButton::clicked, this, &TFrmEingabe::FileButtonClicked);
    return page;
}

// Builds the page with the three texts and the scene list, and returns it without a parent, like
// the other pages.
QWidget *TFrmEingabe::BuildContentPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSInhalt"));
    auto memo = [page](const char *name) {
        auto *m = new QPlainTextEdit(page);
        m->setObjectName(QString::fromLatin1(name));
        // Tab moves on to the next control instead of being typed into the text.
        m->setTabChangesFocus(true);
        return m;
    };
    MmInhalt = memo("MmInhalt");
    MmKommentar = memo("MmKommentar");
    MmTechInfos = memo("MmTechInfos");
    for (QPlainTextEdit *m : { MmInhalt, MmKommentar, MmTechInfos })
        Connect(m, &QPlainTextEdit::textChanged, this, [this] {
            // QPlainTextEdit has no signal for typing alone: textChanged also comes when the
            // program sets the text, so loading has to be told apart by FLoading.
            if (!FLoading)
                FChanged = true;
        });

    LVSzenen = new QTreeWidget(page);
    LVSzenen->setObjectName(QStringLiteral("LVSzenen"));
    // Empty, it shows the focus Tab brings it.
    ShowFocusFrame(LVSzenen);
    LVSzenen->setRootIsDecorated(false);
    LVSzenen->setHeaderLabels({ QStringLiteral("Start"), QStringLiteral("Ende"), QStringLiteral("Länge"),
        QStringLiteral("Szene / Motiv") });
    LVSzenen->header()->setSectionsClickable(true);
    BtnSzeneNeu = button(page, "BtnSzeneNeu", QStringLiteral("&Hinzufügen"));
    BtnSzeneAendern = button(page, "BtnSzeneAendern", QStringLiteral("&Ändern"));
    BtnSzeneLoeschen = button(page, "BtnSzeneLoeschen", QStringLiteral("&Löschen"));
    Connect(BtnSzeneNeu, &QPushButton::clicked, this, &TFrmEingabe::SceneNew);
    Connect(BtnSzeneAendern, &QPushButton::clicked, this, &TFrmEingabe::SceneEdit);
    Connect(BtnSzeneLoeschen, &QPushButton::clicked, this, &TFrmEingabe::SceneDelete);
    Connect(LVSzenen, &QTreeWidget::itemDoubleClicked, this, [this] { SceneEdit(); });
    Connect(LVSzenen, &QTreeWidget::itemSelectionChanged, this, &TFrmEingabe::UpdateListButtons);
    // Column 3 switches to the order by text, columns 0 and 1 switch back. A click on the length,
    // column 2, keeps the order that was set; the list is filled again in each case.
    Connect(LVSzenen->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == 3)
            FSceneByText = true;
        else if (column == 0 || column == 1)
            FSceneByText = false;
        FillSceneList();
    });

    auto *grid = new QGridLayout(page);
    grid->addWidget(label(page, "LbInhalt", QStringLiteral("Inhaltsangabe:")), 0, 0);
    grid->addWidget(MmInhalt, 1, 0);
    grid->addWidget(label(page, "LbKommentar", QStringLiteral("Kommentar / Infos:")), 0, 1);
    grid->addWidget(MmKommentar, 1, 1);
    grid->addWidget(label(page, "LbSzenen", QStringLiteral("Szenen / Motive:")), 2, 0);
    grid->addWidget(LVSzenen, 3, 0);
    auto *sceneButtons = new QHBoxLayout;
    sceneButtons->addWidget(BtnSzeneNeu);
    sceneButtons->addWidget(BtnSzeneAendern);
    sceneButtons->addWidget(BtnSzeneLoeschen);
    sceneButtons->addStretch(1);
    grid->addLayout(sceneButtons, 4, 0);
    grid->addWidget(label(page, "LbTechInfos", QStringLiteral("Technische Informationen:")), 2, 1);
    // Spans two rows, beside the scene list and the row of its buttons.
    grid->addWidget(MmTechInfos, 3, 1, 2, 1);
    // The technical infos stand right of the scenes and their buttons:
    // Tab reaches them after those.
    QWidget::setTabOrder(BtnSzeneLoeschen, MmTechInfos);
    return page;
}

// Builds the page of keywords and persons: four boxes on the left and six on the right, inside an
// area that scrolls when they do not fit.
QWidget *TFrmEingabe::BuildLinksPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSStwPers"));
    auto *area = new QScrollArea(page);
    area->setObjectName(QStringLiteral("SBStwPersArea"));
    // The inner widget follows the size of the area, so the two columns share the full width.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // It holds the whole page: Tab goes to the boxes in it, and the area
    // scrolls to the one reached. A stop of its own would show no focus,
    // and a category without groups would leave it the page's only stop.
    area->setFocusPolicy(Qt::NoFocus);
    auto *inner = new QWidget;
    auto *columns = new QHBoxLayout(inner);
    auto *stw = new QVBoxLayout;
    auto *pers = new QVBoxLayout;
    columns->addLayout(stw, 1);
    columns->addLayout(pers, 1);
    // Tag 0 marks a keyword box, tag 1 a person box. OnChanged uses it to set FStwChanged or
    // FPersChanged next to FChanged, so the two kinds of links can be told apart later. It does
    // not look at FLoading; ShowModalRun clears all three flags before the window opens.
    auto makeBox = [this, inner](const QString &name, int tag) {
        auto *box = new TSetsBox(inner);
        box->setObjectName(name);
        SetControlTag(box, tag);
        box->setMinimumHeight(110);
        box->OnChanged = [this, tag](TCustomSetsBox *) {
            FChanged = true;
            (tag == 0 ? FStwChanged : FPersChanged) = true;
        };
        AddSetsBoxMenu(box);
        return box;
    };
    for (int i = 0; i < 4; ++i) {
        SBStichworte[size_t(i)] = makeBox(QStringLiteral("SBStichworte%1").arg(i + 1), 0);
        stw->addWidget(SBStichworte[size_t(i)]);
    }
    for (int i = 0; i < 6; ++i) {
        SBPersonen[size_t(i)] = makeBox(QStringLiteral("SBPersonen%1").arg(i + 1), 1);
        pers->addWidget(SBPersonen[size_t(i)]);
    }
    LbKeineStwGrp = label(inner, "LbKeineStwGrp",
        QStringLiteral("Für diese Kategorie sind keine Stichwort-Gruppen festgelegt."));
    LbKeinePersGrp = label(inner, "LbKeinePersGrp",
        QStringLiteral("Für diese Kategorie sind keine Personen-Gruppen festgelegt."));
    LbKeineStwGrp->setWordWrap(true);
    LbKeinePersGrp->setWordWrap(true);
    stw->addWidget(LbKeineStwGrp);
    pers->addWidget(LbKeinePersGrp);
    stw->addStretch(1);
    pers->addStretch(1);
    // Done after the inner widget has its layout and boxes, as QScrollArea expects; the area takes
    // ownership of it.
    area->setWidget(inner);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return page;
}

QWidget *TFrmEingabe::BuildMusicPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSMusik"));
    LVMusik = new QTreeWidget(page);
    LVMusik->setObjectName(QStringLiteral("LVMusik"));
    // Empty, it shows the focus Tab brings it.
    ShowFocusFrame(LVMusik);
    LVMusik->setRootIsDecorated(false);
    LVMusik->setHeaderLabels({ QStringLiteral("Start"), QStringLiteral("Länge"), QStringLiteral("Titel"),
        QStringLiteral("Interpret"), QStringLiteral("Quelle"), QStringLiteral("GEMA") });
    // Follows setHeaderLabels, since the six columns exist from then on.
    LayOutMusicColumns(LVMusik);
    LVMusik->header()->setSectionsClickable(true);
    // Each column can be clicked here, unlike in the scene list, and its number is kept in
    // FMusicColumn before the list is filled again.
    Connect(LVMusik->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        FMusicColumn = column;
        FillMusicList();
    });
    BtnMusikNeu = button(page, "BtnMusikNeu", QStringLiteral("&Hinzufügen"));
    BtnMusikAendern = button(page, "BtnMusikAendern", QStringLiteral("&Ändern"));
    BtnMusikLoeschen = button(page, "BtnMusikLoeschen", QStringLiteral("&Löschen"));
    Connect(BtnMusikNeu, &QPushButton::clicked, this, &TFrmEingabe::MusicNew);
    Connect(BtnMusikAendern, &QPushButton::clicked, this, &TFrmEingabe::MusicEdit);
    Connect(BtnMusikLoeschen, &QPushButton::clicked, this, &TFrmEingabe::MusicDelete);
    Connect(LVMusik, &QTreeWidget::itemDoubleClicked, this, [this] { MusicEdit(); });
    Connect(LVMusik, &QTreeWidget::itemSelectionChanged, this, &TFrmEingabe::UpdateListButtons);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnMusikNeu);
    buttons->addWidget(BtnMusikAendern);
    buttons->addWidget(BtnMusikLoeschen);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(LVMusik, 1);
    layout->addLayout(buttons);
    return page;
}

// Gives a box's list two shortcuts and a context menu. The actions that carry the shortcuts stay
// with the list, while the menu is built anew for each request.
void TFrmEingabe::AddSetsBoxMenu(TSetsBox *box)
{
    // Insert alone is the box's own key (a new entry at the end); the other
    // two keys are the menu's.
    QListWidget *list = box->ListBox();
    auto *insert = new QAction(list);
    insert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    // The ten boxes of the page all have these two keys. Limited to the list that has the focus,
    // they do not collide; with a wider context Qt would find them ambiguous and trigger none.
    insert->setShortcutContext(Qt::WidgetShortcut);
    Connect(insert, &QAction::triggered, box, [box] { box->InsertNewItem(); });
    auto *remove = new QAction(list);
    remove->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    // The key also works with no row selected, so the row is tested here. The menu disables its
    // entry for that case instead.
    Connect(remove, &QAction::triggered, box, [box] {
        if (box->ListBox()->currentRow() >= 0)
            box->DeleteItem();
    });
    list->addAction(insert);
    list->addAction(remove);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is a local object and goes at the end of the handler together with its actions, so
    // their shortcuts do not stay behind beside the ones of the list.
    Connect(list, &QWidget::customContextMenuRequested, box, [box, list](const QPoint &pos) {
        QMenu menu(list);
        menu.setObjectName(QStringLiteral("PMSetsBox"));
        const bool selected = list->currentRow() >= 0;
        // addAction makes the connection itself and does not pass through Connect, so each of the
        // four handlers is wrapped in Guarded by hand.
        QAction *edit
            = menu.addAction(QStringLiteral("&Ändern ..."), box, Guarded([box] { box->EditItem(); }));
        QAction *insertItem
            = menu.addAction(QStringLiteral("&Einfügen ..."), box, Guarded([box] { box->InsertNewItem(); }));
        insertItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
        QAction *append
            = menu.addAction(QStringLiteral("&Hinzufügen ..."), box, Guarded([box] { box->NewItem(); }));
        append->setShortcut(QKeySequence(Qt::Key_Insert));
        QAction *removeItem
            = menu.addAction(QStringLiteral("&Entfernen"), box, Guarded([box] { box->DeleteItem(); }));
        removeItem->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
        edit->setEnabled(selected);
        removeItem->setEnabled(selected);
        menu.exec(list->viewport()->mapToGlobal(pos));
    });
}

// Sets the help number itself, because setCurrentWidget emits nothing when the page is already the
// current one.
void TFrmEingabe::OpenPage(QWidget *page)
{
    PageControl1->setCurrentWidget(page);
    SetHelpContext(this, HelpContextOf(page));
}

// Runs the window for a new recording at the end of the medium and returns the recording, which
// the caller then holds. A negative start means the end position of the medium, a negative length
// means 0. The fields of the recording must be complete before InitControls, which loads the
// controls from it; the medium must not be null.
TAufnInfo *TFrmEingabe::AddRecording(TMediumInfo *medium, bool longPlay, double start, double length)
{
    Q_UNUSED(longPlay);
    // A recording left unstored by an earlier run is still owned by the window and has to go
    // before its pointer is replaced.
    if (FRecording && FRecording->LfdNr == -1)
        FreeRecordingInfo(FRecording);
    FRecording = nullptr;
    FMedium = medium;
    FNew = true;
    // Fills the gap in the question of done(): "Wollen Sie Ihre Eingaben wirklich verwerfen?"
    FCancelWord = QStringLiteral("Eingaben");
    setWindowTitle(QStringLiteral("Hinzufügen eines Titels / einer Aufnahme"));
    FillCategories(nullptr);
    // Takes the second entry when there is one; with a single category the choice stays as
    // FillCategories left it.
    if (CBKategorie->count() > 1)
        CBKategorie->setCurrentIndex(1);
    FRecording = NewAufnInfo(FKategorie);
    ApplyCategory(FRecording, false);
    OpenPage(TSAufnahme);

    // Index and running number count from 1: on a medium with four recordings both become 5.
    const int count = medium->AufnListe.Count();
    FRecording->Medium = medium;
    FRecording->Index = count + 1;
    FRecording->LaufNr = count + 1;
    FRecording->TimeCode = start >= 0 ? start : MediumEndPosition(medium);
    FRecording->Laenge = length >= 0 ? length : 0;
    FRecording->Klasse = NoneEntryOf(KlassenLookup);
    FRecording->VonDatum = 0;
    FRecording->BisDatum = 0;
    // The entries have the order of the Vorgabe boxes, the two channels last.
    FRecording->AufnGeraet = FDefaults.entries[0];
    FRecording->BildInfo = FDefaults.entries[1];
    FRecording->BildQualitaet = FDefaults.entries[2];
    FRecording->TonInfo = FDefaults.entries[3];
    FRecording->TonQualitaet = FDefaults.entries[4];
    FRecording->TonKanalA = FDefaults.entries[5];
    FRecording->TonKanalB = FDefaults.entries[6];
    // The category with LfdNr 0 is the free LongPlay area. Its title is set for the user, while
    // other categories start with an empty one.
    EdtTitel->setText(FKategorie && FKategorie->LfdNr == 0 ? FreeLongPlayAreaTitle() : QString());
    InitControls();
    ShowModalRun();
    // A recording never stored is no result, however the window closed.
    if (FRecording && FRecording->LfdNr == -1)
        FreeRecordingInfo(FRecording);
    // The window keeps no reference to a recording it has handed over.
    TAufnInfo *result = FRecording;
    FRecording = nullptr;
    return result;
}

// Runs the window for an existing recording and returns whether it was accepted. The recording
// stays the caller's; its Kategorie and Medium decide what the window offers.
bool TFrmEingabe::ChangeRecording(TAufnInfo *recording, bool copy)
{
    FNew = false;
    FRecording = recording;
    FCancelWord = QStringLiteral("Änderungen");
    // A copy starts on the first page. A plain change leaves the page that was open last, unless
    // the recording is a free LongPlay area.
    if (copy) {
        setWindowTitle(QStringLiteral("Ändern der Kopie"));
        OpenPage(TSAufnahme);
    } else {
        setWindowTitle(QStringLiteral("Ändern eines Titels / einer Aufnahme"));
    }
    FillCategories(recording->Kategorie);
    FMedium = recording->Medium;
    ApplyCategory(recording, false);
    // InitControls puts the focus into the length field for a free area, and that field is on this
    // page.
    if (FKategorie && FKategorie->LfdNr == 0)
        OpenPage(TSAufnahme);
    // Article and title are kept apart in the recording but edited as one text.
    EdtTitel->setText(JoinTitle(recording->Artikel, recording->Titel, false));
    InitControls();
    ShowModalRun();
    // Without this, the destructor or the next AddRecording would look at a recording that the
    // caller may have freed by then.
    FRecording = nullptr;
    return result() == QDialog::Accepted;
}

// Has to run after the controls are filled: clearing the flags here discards whatever the filling
// set, so a window closed without input asks nothing.
void TFrmEingabe::ShowModalRun()
{
    FChanged = false;
    FStwChanged = false;
    FPersChanged = false;
    // The clipboard and the scanner only enable the actions of the hidden
    // picture page.
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    PicturePasteEnabled = clip && clip->hasImage();
    // Keeps the flag up to date while the window is open, as the clipboard can change at any time.
    auto clipConnection = Connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        PicturePasteEnabled = data && data->hasImage();
    });
    TTwain32 *scanner = ProgramTwain();
    PictureScanEnabled = scanner && scanner->IsAvailable() && scanner->GetSourceIndex() >= 0;
    if (ProgramIni)
        LoadFormPlacement(*ProgramIni, this);
    // Its destructor does the tidying up when exec() returns and also when an exception leaves it.
    // The window is reused, so a clipboard connection that was not undone would be joined by
    // another one on each run.
    struct After
    {
        TFrmEingabe *form;
        QMetaObject::Connection connection;
        ~After()
        {
            QObject::disconnect(connection);
            if (ProgramIni)
                SaveFormPlacement(*ProgramIni, form);
        }
    } after { this, clipConnection };
    exec();
}

// Loads the controls from FRecording, which must be set; FMedium may be null and then gives the
// general caption. FLoading is on for the whole run, so that handlers which also react to the
// program do not take the values for input.
void TFrmEingabe::InitControls()
{
    FLoading = true;
    const int kind = FMedium ? FMedium->MedienArt : 0;
    switch (kind) {
    case MediumKindInternal:
        LbMediumNummer->setText(QStringLiteral("Internes Medium:"));
        break;
    case MediumKindCassette:
        LbMediumNummer->setText(QStringLiteral("Video-Kassette:"));
        break;
    case MediumKindDvd:
        LbMediumNummer->setText(QStringLiteral("DVD/CD:"));
        break;
    case MediumKindExternal:
        LbMediumNummer->setText(QStringLiteral("Externes Medium:"));
        break;
    default:
        LbMediumNummer->setText(QStringLiteral("Medium:"));
    }
    for (int i = 0; i < 2; ++i)
        ExtraTextState(i, DatabaseSettings.ExtraInUse[size_t(i)], DatabaseSettings.ExtraCaption[size_t(i)]);

    // Positions and lengths have separate formats in the database settings, hence two masks; start
    // and end of the recording share the first.
    const TTimeIndexFormat positions = DatabaseSettings.RecordingPositionFormat;
    const TTimeIndexFormat lengths = DatabaseSettings.RecordingLengthFormat;
    MEVonTimeCode->setInputMask(TranslateEditMask(TimeFormatEditMask(positions, 0)).InputMask);
    MEBisTimeCode->setInputMask(MEVonTimeCode->inputMask());
    MELaenge->setInputMask(TranslateEditMask(TimeFormatEditMask(lengths, 0)).InputMask);
    // Format 0 is a plain counter reading, with no end position to enter. With a time index, both
    // the label and the end field appear.
    LbTCBis->setVisible(positions != 0);
    MEBisTimeCode->setVisible(positions != 0);

    // The adapter lets SetAufnOptCheckBox work on the box for this one call; the tag tells it
    // which option from 2 to 25 the box stands for.
    for (TMyCheckBox *box : OptionBoxes) {
        TOptionBoxAdapter adapter(box);
        SetAufnOptCheckBox(adapter, ControlTag(box));
    }
    FillLookupBoxes();
    TxtMediumNummer->setText(MediumNumberText(FMedium));
    TxtPosition->setText(QString::number(FRecording->LaufNr));
    LoadFields(FRecording);
    ApplyEraseColour();
    // A free area is LongPlay by definition and cannot be marked for deletion, so both boxes are
    // locked. The check mark is set after LoadFields, so that it wins over the value loaded from
    // the recording.
    const bool freeArea = FKategorie && FKategorie->LfdNr == 0;
    CBLongPlay->setEnabled(!freeArea);
    CBLoeschen->setEnabled(!freeArea);
    if (freeArea)
        CBLongPlay->setChecked(true);
    // No row is selected at the start. UpdateListButtons takes over when the selection changes.
    BtnSzeneAendern->setEnabled(false);
    BtnSzeneLoeschen->setEnabled(false);
    BtnMusikAendern->setEnabled(false);
    BtnMusikLoeschen->setEnabled(false);
    // Just internal and external media have a file to choose; on cassettes and discs the row is
    // hidden.
    PnDatei->setVisible(kind == MediumKindInternal || kind == MediumKindExternal);
    // The title of a free area is given, so typing starts at the length.
    if (freeArea)
        MELaenge->setFocus();
    else
        EdtTitel->setFocus();
    LbTimeCode->setText((positions == 0 ? QStringLiteral("Zählerstand") : QStringLiteral("Zeitindex"))
        + TimeFormatSuffix(positions) + QLatin1Char(':'));
    FLoading = false;
}

// Each way of closing ends here. The question depends on FChanged and not on the result, so code
// that has stored the input must clear FChanged before it accepts, or the user is asked as well.
void TFrmEingabe::done(int result)
{
    RunGuarded([&] {
        if (FChanged) {
            TExtDialog dialog(this);
            dialog.setObjectName(QStringLiteral("DlgNein"));
            dialog.Title = windowTitle();
            dialog.DialogType = mtConfirmation;
            dialog.SetBtnSystem({ mbYes, mbNo });
            dialog.SetBtnDefault(2);
            dialog.Info = { QStringLiteral("Wollen Sie Ihre %s wirklich verwerfen?") };
            // Answering no leaves the lambda before QDialog::done, so the window stays open and
            // exec() goes on. FCancelWord replaces the %s, for example with "Änderungen".
            if (dialog.ExecuteFmt({ FCancelWord }) == mrNo)
                return;
            FChanged = false;
        }
        // Frees a new recording that was given up. AddRecording repeats the test after the run,
        // which covers a window accepted without anything having been stored.
        if (result != QDialog::Accepted && FRecording && FRecording->LfdNr == -1)
            FreeRecordingInfo(FRecording);
        QDialog::done(result);
    });
}
