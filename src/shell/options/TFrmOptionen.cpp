/*
 * Builds the options dialog, fills it from the global settings and takes the user's choices over
 * when they are accepted. The constructor creates seven pages and ends with load(); after that
 * most choices live only in the widgets until Accept(). Accept() checks the password, copies the
 * old state, changes the globals and ini texts, writes both files and, only if that worked, stores
 * articles and password. Article edits are the exception: they change the shared lookup entries at
 * once, so Discard() reloads them. FChanging mutes handlers while code, not the user, changes a
 * widget.
 */
#include "TFrmOptionen.h"

#include "ColorText.h"
#include "Colors.h"
#include "DatabasePassword.h"
#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "ExtInputQuery.h"
#include "FormHelpers.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "MessageParts.h"
#include "ProgramSettings.h"
#include "QuickInfoGrids.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "ShellCommands.h"
#include "StringHelpers.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TLookupClass.h"
#include "TTimeIndexFormat.h"
#include "TUseBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// When set, ExecuteOptions calls this with the finished dialog in place of exec(), and its return
// value counts as the dialog's result.
std::function<int(TFrmOptionen &)> runner;

// Section names in the ini files as well as words: a changed spelling would no longer find the
// settings already stored.
const QString Anzeige = QStringLiteral("Anzeige");
const QString Optionen = QStringLiteral("Optionen");

// The built-in colour of each colour box by Tag (4 to 10), used for "Vorgabe".
TColor BuiltIn(int tag)
{
    // The tag must lie in 4 to 10, as nothing checks it; tag 6 reads colours[2], clSilver.
    static const TColor colours[] = { clRed, clFuchsia, clSilver, clAqua, clGreen, clWhite, clBlack };
    return colours[tag - 4];
}

// The help context of each page, in page order.
int pageHelpContext(int page)
{
    // The bound also covers -1, which a tab widget without a current page reports: it gives the
    // context of page 0.
    static const int contexts[] = { 387, 1400, 160, 391, 90, 19, 544 };
    return contexts[qBound(0, page, 6)];
}

// Returns the address of the setting, so that load reads and Accept writes through one table. Its
// order must match BuiltIn, ColourKeys and the colour boxes: tag 8 is FillFound in this table and
// "FuellSuch" in the keys.
TColor *ProgramColour(int tag)
{
    TColor *colours[] = { &ProgramOptions.FillUsed, &ProgramOptions.FillUsedLongPlay,
        &ProgramOptions.FillFree, &ProgramOptions.FillFreeLongPlay, &ProgramOptions.FillFound,
        &ProgramOptions.TextUsed, &ProgramOptions.TextFree };
    return colours[tag - 4];
}

// Keys in the section "Farben", indexed by tag - 4. They are not the object names of the boxes:
// tag 6 is stored as "FuellFrei" while its box is called "FuellFreiStd", so neither list can
// replace the other.
const char *const ColourKeys[]
    = { "FuellNormal", "FuellLongPlay", "FuellFrei", "FuellFreiLP", "FuellSuch", "TextBespielt", "TextFrei" };

// The order of the calls fixes the page numbers. Other code relies on them: 5 is the protection
// page, and pageHelpContext lists its contexts in the same order. The tab widget takes ownership
// of the page.
QWidget *Page(QTabWidget *tabs, const char *name, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    tabs->addTab(page, caption);
    return page;
}

QComboBox *FormatBox(QWidget *parent, const char *name, const QList<TimeFormatCaption> &texts, int current)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const TimeFormatCaption &caption : texts)
        box->addItem(caption.text, int(caption.code));
    // The format code is kept as item data, so the order of the texts does not matter. A code that
    // is not offered gives -1 and an empty box, which Accept then leaves alone.
    box->setCurrentIndex(box->findData(current));
    return box;
}

int FormatOf(const QComboBox *box)
{
    // An empty box yields 0 here, which cannot be told from a real code 0, so the caller has to
    // look at currentIndex as well.
    return box->currentData().toInt();
}

QLabel *WrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Page 4, "Medien-Nummer", opens first. Being static, the value outlives the dialog, and both
// Accept and Discard update it.
int TFrmOptionen::RememberedPage = 4;

void SetOptionsRunner(std::function<int(TFrmOptionen &)> run)
{
    runner = std::move(run);
}

TFrmOptionen::TFrmOptionen(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmOptionen"));
    setWindowTitle(
        QStringLiteral("Optionen") + QStringLiteral("  [Datenbank: ") + CurrentDBName + QLatin1Char(']'));
    // Only the button in the title bar goes. Esc still rejects the dialog and so reaches Discard.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Every page's tab in view: the dialog is as wide as its tabs need.
    PageControl1->setUsesScrollButtons(false);
    layout->addWidget(PageControl1, 1);

    // Anzeige
    QWidget *anzeige = Page(PageControl1, "TSAnzeige", QStringLiteral("Anzeige"));
    auto *anzeigeLayout = new QVBoxLayout(anzeige);
    auto *aufnahmen = new QGroupBox(QStringLiteral("Aufnahmen: "), anzeige);
    auto *aufnGrid = new QGridLayout(aufnahmen);
    CBAufnTimeCode = FormatBox(
        aufnahmen, "CBAufnTimeCode", TimeIndexFormatTexts, DatabaseSettings.RecordingPositionFormat);
    CBAufnLaenge
        = FormatBox(aufnahmen, "CBAufnLaenge", TimeLengthFormatTexts, DatabaseSettings.RecordingLengthFormat);
    aufnGrid->addWidget(new QLabel(QStringLiteral("Positionsangabe:"), aufnahmen), 0, 0);
    aufnGrid->addWidget(CBAufnTimeCode, 0, 1);
    aufnGrid->addWidget(new QLabel(QStringLiteral("Längenangabe:"), aufnahmen), 1, 0);
    aufnGrid->addWidget(CBAufnLaenge, 1, 1);
    anzeigeLayout->addWidget(aufnahmen);
    auto *motive = new QGroupBox(QStringLiteral("Bei Szenen (Motiven) / Musikstücken: "), anzeige);
    auto *motivGrid = new QGridLayout(motive);
    CBMotivTimeCode
        = FormatBox(motive, "CBMotivTimeCode", TimeIndexFormatTexts, DatabaseSettings.ScenePositionFormat);
    CBMotivLaenge
        = FormatBox(motive, "CBMotivLaenge", TimeLengthFormatTexts, DatabaseSettings.SceneLengthFormat);
    motivGrid->addWidget(new QLabel(QStringLiteral("Positionsangabe*:"), motive), 0, 0);
    motivGrid->addWidget(CBMotivTimeCode, 0, 1);
    motivGrid->addWidget(new QLabel(QStringLiteral("Längenangabe:"), motive), 1, 0);
    motivGrid->addWidget(CBMotivLaenge, 1, 1);
    motivGrid->addWidget(new QLabel(QStringLiteral("* (relativ ab Aufnahmeanfang)"), motive), 2, 0, 1, 2);
    anzeigeLayout->addWidget(motive);
    auto *extra = new QGroupBox(QStringLiteral("Benutzer-definierte Extra-Textfelder: "), anzeige);
    auto *extraGrid = new QGridLayout(extra);
    CBExtraA = new QCheckBox(QStringLiteral("Textfeld \"Extra A\" verwenden:"), extra);
    CBExtraA->setObjectName(QStringLiteral("CBExtraA"));
    CBExtraB = new QCheckBox(QStringLiteral("Textfeld \"Extra B\" verwenden:"), extra);
    CBExtraB->setObjectName(QStringLiteral("CBExtraB"));
    EdtExtraA = new QLineEdit(extra);
    EdtExtraA->setObjectName(QStringLiteral("EdtExtraA"));
    EdtExtraB = new QLineEdit(extra);
    EdtExtraB->setObjectName(QStringLiteral("EdtExtraB"));
    auto *lbA = new QLabel(QStringLiteral("Beschriftung des Feldes:"), extra);
    lbA->setObjectName(QStringLiteral("LbExtraA"));
    auto *lbB = new QLabel(QStringLiteral("Beschriftung des Feldes:"), extra);
    lbB->setObjectName(QStringLiteral("LbExtraB"));
    for (QLineEdit *e : { EdtExtraA, EdtExtraB })
        e->setMaxLength(20);
    extraGrid->addWidget(CBExtraA, 0, 0);
    extraGrid->addWidget(lbA, 0, 1);
    extraGrid->addWidget(EdtExtraA, 0, 2);
    extraGrid->addWidget(CBExtraB, 1, 0);
    extraGrid->addWidget(lbB, 1, 1);
    extraGrid->addWidget(EdtExtraB, 1, 2);
    // The label is captured by pointer because it has no member of its own; it belongs to the
    // group box and lives as long as the check box.
    Connect(CBExtraA, &QCheckBox::toggled, this, [lbA, this](bool on) {
        lbA->setEnabled(on);
        EdtExtraA->setEnabled(on);
    });
    Connect(CBExtraB, &QCheckBox::toggled, this, [lbB, this](bool on) {
        lbB->setEnabled(on);
        EdtExtraB->setEnabled(on);
    });
    anzeigeLayout->addWidget(extra);
    anzeigeLayout->addStretch(1);

    // Automatische Suche
    QWidget *auto_ = Page(PageControl1, "TSAutoSuch", QStringLiteral("Automatische Suche"));
    auto *autoLayout = new QVBoxLayout(auto_);
    autoLayout->addWidget(WrappedLabel(
        QStringLiteral(
            "Bei der Eingabe von Personen oder Stichworten können die bereits vorhandenen Personen bzw. "
            "Stichworte, mit mit den bereits eingegebenen Zeichen anfangen, automatisch zur Auswahl "
            "angeboten werden.\nLegen Sie hier die Anzahl der Zeichen fest, ab der die automatische "
            "Suche starten soll."),
        auto_));
    auto *autoGroup = new QGroupBox(QStringLiteral("Die automatische Suche startet ..."), auto_);
    autoGroup->setObjectName(QStringLiteral("RG_AutoSuch"));
    auto *autoGrid = new QGridLayout(autoGroup);
    static constexpr const char16_t *autoItems[]
        = { u"automatisch", u"nicht", u"ab 1 Zeichen", u"ab 2 Zeichen", u"ab 3 Zeichen", u"ab 4 Zeichen" };
    auto *autoButtons = new QButtonGroup(autoGroup);
    // The button at index i stands for the setting i - 1: "automatisch" is -1, "nicht" is 0 and
    // "ab 4 Zeichen" is 4. load and Accept both rely on this order.
    for (int i = 0; i < 6; ++i) {
        RG_AutoSuch[size_t(i)] = new QRadioButton(QString::fromUtf16(autoItems[i]), autoGroup);
        autoButtons->addButton(RG_AutoSuch[size_t(i)], i);
        // Fills the grid column by column: index 4 lands in row 1, column 1.
        autoGrid->addWidget(RG_AutoSuch[size_t(i)], i % 3, i / 3);
    }
    autoLayout->addWidget(autoGroup);
    autoLayout->addWidget(
        WrappedLabel(QStringLiteral("Bei \"automatisch\" hängt die Anzahl der einzugebenden "
                                    "Zeichen von der Menge der vorhandenen Personen / Stichworten "
                                    "der jeweiligen Gruppe ab."),
            auto_));
    CBTitelCheck = new QCheckBox(
        QStringLiteral(
            "Bei der Eingabe eines neuen Titels wird automatisch überprüft, ob dieser bereits in der "
            "Datenbank vorhanden ist.\nEventuell gefundene Tiitel werden dann in einer Auswahlliste "
            "angezeigt."),
        auto_);
    CBTitelCheck->setObjectName(QStringLiteral("CBTitelCheck"));
    autoLayout->addWidget(CBTitelCheck);
    autoLayout->addStretch(1);

    // Sortierung von Titeln
    QWidget *sort = Page(PageControl1, "TSTitelSort", QStringLiteral("Sortierung von Titeln"));
    auto *sortLayout = new QVBoxLayout(sort);
    CBTitelSort = new QCheckBox(
        QStringLiteral("Bei Sortierung / Anzeige von Titeln anführende Artikel automatisch ans Ende setzen."),
        sort);
    CBTitelSort->setObjectName(QStringLiteral("CBTitelSort"));
    sortLayout->addWidget(CBTitelSort);
    PnTitelSort = new QWidget(sort);
    PnTitelSort->setObjectName(QStringLiteral("PnTitelSort"));
    auto *pnSort = new QHBoxLayout(PnTitelSort);
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("\"Artikel\":"), PnTitelSort));
    ELVArtikel = new QListWidget(PnTitelSort);
    ELVArtikel->setObjectName(QStringLiteral("ELVArtikel"));
    listColumn->addWidget(ELVArtikel, 1);
    auto *articleButtons = new QHBoxLayout;
    BtnArtikelNeu = new QPushButton(QStringLiteral("&Neu"), PnTitelSort);
    BtnArtikelLoeschen = new QPushButton(QStringLiteral("&Löschen"), PnTitelSort);
    articleButtons->addWidget(BtnArtikelNeu);
    articleButtons->addWidget(BtnArtikelLoeschen);
    listColumn->addLayout(articleButtons);
    pnSort->addLayout(listColumn);
    auto *lbSort = WrappedLabel(
        QStringLiteral(
            "Steht am Anfang eines Titels einer der links aufgeführten \"Artikel\", so wird dieser bei "
            "der Sortierung und Anzeige ans Ende gesetzt: aus \"Der Name der Rose\" wird \"Name der "
            "Rose, Der\"."),
        PnTitelSort);
    lbSort->setObjectName(QStringLiteral("LbTitelSort"));
    pnSort->addWidget(lbSort, 1);
    sortLayout->addWidget(PnTitelSort, 1);
    // Disabling the panel disables the list, the buttons and the explanation in it together.
    Connect(CBTitelSort, &QCheckBox::toggled, PnTitelSort, &QWidget::setEnabled);
    Connect(BtnArtikelNeu, &QPushButton::clicked, this, &TFrmOptionen::NewArticle);
    Connect(BtnArtikelLoeschen, &QPushButton::clicked, this, &TFrmOptionen::DeleteArticle);
    // itemChanged also fires when code sets text, flags or data of an item, so only changes made
    // outside an FChanging section count as edits.
    Connect(ELVArtikel, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!FChanging)
            ArticleEdited(ELVArtikel->row(item));
    });

    // Belegungsanzeige
    QWidget *beleg = Page(PageControl1, "TSBelegung", QStringLiteral("Belegungsanzeige"));
    auto *belegLayout = new QVBoxLayout(beleg);
    auto *colours = new QGridLayout;
    colours->addWidget(new QLabel(QStringLiteral("Füllfarbe:"), beleg), 0, 1);
    colours->addWidget(new QLabel(QStringLiteral("Textfarbe:"), beleg), 0, 2);
    static const char *const colourNames[] = { "FuellNormal", "FuellLongPlay", "FuellFreiStd", "FuellFreiLP",
        "FuellSuch", "TextBespielt", "TextFrei" };
    static constexpr const char16_t *rowCaptions[] = { u"Bespielt (Standard):", u"Bespielt (LongPlay):",
        u"Unbespielt (\"normal\"):", u"Unbespielt (LongPlay):", u"Gesuchte Kapazität:" };
    for (int row = 0; row < 5; ++row)
        colours->addWidget(new QLabel(QString::fromUtf16(rowCaptions[row]), beleg), row + 1, 0);
    // A tag is both the box's place in ColorBoxes (tag - 4) and the key to BuiltIn, ProgramColour
    // and ColourKeys.
    for (int tag = 4; tag <= 10; ++tag) {
        auto *box = new QComboBox(beleg);
        box->setObjectName(QString::fromLatin1(colourNames[tag - 4]));
        box->setProperty("Tag", tag);
        // Entry 0 of ColorChoices is left out, so a box index is always the entry less one: entry
        // 17 sits at index 16.
        for (int entry = 1; entry <= 17; ++entry) {
            // Entry 17 stands for the built-in colour, which differs from box to box, so its
            // swatch comes from BuiltIn.
            const TColor colour = entry == 17 ? BuiltIn(tag) : ColorChoices[size_t(entry)].Color;
            QPixmap swatch(18, 12);
            swatch.fill(ColorToQColor(colour));
            box->addItem(QIcon(swatch), ColorChoices[size_t(entry)].Name);
        }
        ColorBoxes[size_t(tag - 4)] = box;
        // Tags 4 to 8 fill rows 1 to 5 of the fill column. The two text colours stand beside the
        // rows they belong to: tag 9 in row 1 for used tape, tag 10 in row 3 for free tape.
        if (tag <= 8)
            colours->addWidget(box, tag - 3, 1);
        else
            colours->addWidget(box, tag == 9 ? 1 : 3, 2);
        // Connected after the items are in: the first addItem moves the index from -1 to 0, which
        // would call ColourChosen while Belegung does not exist yet.
        Connect(box, &QComboBox::currentIndexChanged, this, [this, tag] { ColourChosen(tag); });
    }
    belegLayout->addLayout(colours);
    BtnVorgabe = new QPushButton(QStringLiteral("&Vorgabewerte"), beleg);
    BtnVorgabe->setObjectName(QStringLiteral("BtnVorgabe"));
    Connect(BtnVorgabe, &QPushButton::clicked, this, [this] {
        // Index 16 is entry 17, the built-in colour. This changes the boxes and, through their
        // signals, the sample bar; the settings follow only in Accept.
        for (QComboBox *box : ColorBoxes)
            box->setCurrentIndex(16);
    });
    belegLayout->addWidget(BtnVorgabe, 0, Qt::AlignLeft);
    Belegung = new TUseBar(beleg);
    Belegung->setObjectName(QStringLiteral("Belegung"));
    Belegung->setFixedHeight(40);
    belegLayout->addWidget(Belegung);
    CBKapazitaet = new QCheckBox(QStringLiteral("Zeige Kapazität"), beleg);
    CBKapazitaet->setObjectName(QStringLiteral("CBKapazitaet"));
    belegLayout->addWidget(CBKapazitaet);
    Connect(CBKapazitaet, &QCheckBox::toggled, this, [this](bool on) { Belegung->SetShowCapacity(on); });
    // A click on the bar goes through the check box, whose toggled signal then sets the bar, so
    // the two cannot drift apart.
    Belegung->OnClick
        = [this](TUseBar *, PUsedInfo) { CBKapazitaet->setChecked(!CBKapazitaet->isChecked()); };
    auto *show = new QGroupBox(QStringLiteral("Anzeigen:"), beleg);
    auto *showLayout = new QHBoxLayout(show);
    RBBelegAnzImmer = new QRadioButton(QStringLiteral("immer"), show);
    RBBelegAnzImmer->setObjectName(QStringLiteral("RBBelegAnzImmer"));
    RBBelegAnzZeitIndex = new QRadioButton(QStringLiteral("nur bei \"Zeitindex\""), show);
    RBBelegAnzZeitIndex->setObjectName(QStringLiteral("RBBelegAnzZeitIndex"));
    RBBelegAnzNie = new QRadioButton(QStringLiteral("nie"), show);
    RBBelegAnzNie->setObjectName(QStringLiteral("RBBelegAnzNie"));
    for (QRadioButton *b : { RBBelegAnzImmer, RBBelegAnzZeitIndex, RBBelegAnzNie })
        showLayout->addWidget(b);
    belegLayout->addWidget(show);
    belegLayout->addStretch(1);

    // Medien-Nummer
    QWidget *nummer = Page(PageControl1, "TSMedienNr", QStringLiteral("Medien-Nummer"));
    auto *nummerLayout = new QGridLayout(nummer);
    nummerLayout->addWidget(new QLabel(QStringLiteral("Maximale Ziffernanzahl:"), nummer), 0, 0);
    CBZiffernAnzahl = new QComboBox(nummer);
    CBZiffernAnzahl->setObjectName(QStringLiteral("CBZiffernAnzahl"));
    // load looks the stored value up among these texts. A value that is not offered leaves the box
    // empty, and both the preview and Accept then use a fallback.
    CBZiffernAnzahl->addItems({ QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") });
    nummerLayout->addWidget(CBZiffernAnzahl, 0, 1);
    CBKassVornullen = new QCheckBox(QStringLiteral("Vornullen anzeigen/ausdrucken"), nummer);
    CBKassVornullen->setObjectName(QStringLiteral("CBKassVornullen"));
    nummerLayout->addWidget(CBKassVornullen, 1, 0, 1, 2);
    CBKassPraefix = new QCheckBox(QStringLiteral("Zusätzlicher Präfix (z.B. \"ABC\"-4711)"), nummer);
    CBKassPraefix->setObjectName(QStringLiteral("CBKassPraefix"));
    nummerLayout->addWidget(CBKassPraefix, 2, 0, 1, 2);
    PnKasPraefix = new QWidget(nummer);
    PnKasPraefix->setObjectName(QStringLiteral("PnKasPraefix"));
    auto *prefixGrid = new QGridLayout(PnKasPraefix);
    prefixGrid->addWidget(new QLabel(QStringLiteral("Maximale Länge des Präfix:"), PnKasPraefix), 0, 0);
    CBPraefixLaenge = new QComboBox(PnKasPraefix);
    CBPraefixLaenge->setObjectName(QStringLiteral("CBPraefixLaenge"));
    CBPraefixLaenge->addItems({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
    prefixGrid->addWidget(CBPraefixLaenge, 0, 1);
    prefixGrid->addWidget(
        new QLabel(QStringLiteral("Trennzeichen zwischen Präfix und Ziffern: "), PnKasPraefix), 1, 0);
    EdtPraefixTrenner = new QLineEdit(PnKasPraefix);
    EdtPraefixTrenner->setObjectName(QStringLiteral("EdtPraefixTrenner"));
    EdtPraefixTrenner->setMaxLength(1);
    EdtPraefixTrenner->setFixedWidth(30);
    prefixGrid->addWidget(EdtPraefixTrenner, 1, 1);
    nummerLayout->addWidget(PnKasPraefix, 3, 0, 1, 2);
    PnEindeutig = new QWidget(nummer);
    PnEindeutig->setObjectName(QStringLiteral("PnEindeutig"));
    auto *uniqueLayout = new QVBoxLayout(PnEindeutig);
    RBKassNrEindeutig = new QRadioButton(
        QStringLiteral("Der Präfix hat keinen Einfluss auf die Eindeutigkeit der Medien-Nummern."),
        PnEindeutig);
    RBKassNrEindeutig->setObjectName(QStringLiteral("RBKassNrEindeutig"));
    RBKassNrNurPraefix = new QRadioButton(
        QStringLiteral("Die Medien-Nummern unterscheiden sich auch durch den Präfix."), PnEindeutig);
    RBKassNrNurPraefix->setObjectName(QStringLiteral("RBKassNrNurPraefix"));
    uniqueLayout->addWidget(RBKassNrEindeutig);
    uniqueLayout->addWidget(RBKassNrNurPraefix);
    nummerLayout->addWidget(PnEindeutig, 4, 0, 1, 2);
    TxtKassVorschau = new QLabel(nummer);
    TxtKassVorschau->setObjectName(QStringLiteral("TxtKassVorschau"));
    QFont preview = TxtKassVorschau->font();
    preview.setPointSize(preview.pointSize() + 6);
    preview.setBold(true);
    TxtKassVorschau->setFont(preview);
    nummerLayout->addWidget(TxtKassVorschau, 5, 0, 1, 2);
    nummerLayout->setRowStretch(6, 1);
    // activated is sent only for a choice by the user. DigitsChanged and PrefixLengthChanged can
    // therefore set the box back without being called again; currentIndexChanged would call them a
    // second time.
    Connect(CBZiffernAnzahl, &QComboBox::activated, this, &TFrmOptionen::DigitsChanged);
    Connect(CBPraefixLaenge, &QComboBox::activated, this, &TFrmOptionen::PrefixLengthChanged);
    // textEdited, unlike textChanged, stays silent when SeparatorChanged itself sets the text,
    // which would otherwise end in recursion.
    Connect(EdtPraefixTrenner, &QLineEdit::textEdited, this, &TFrmOptionen::SeparatorChanged);
    Connect(CBKassVornullen, &QCheckBox::toggled, this, &TFrmOptionen::UpdateNumberPreview);
    Connect(CBKassPraefix, &QCheckBox::toggled, this, [this](bool on) {
        PnKasPraefix->setEnabled(on);
        PnEindeutig->setEnabled(on);
        UpdateNumberPreview();
    });

    // Schutz
    QWidget *schutz = Page(PageControl1, "TSSchutz", QStringLiteral("Schutz"));
    auto *schutzLayout = new QVBoxLayout(schutz);
    schutzLayout->addWidget(WrappedLabel(
        QStringLiteral(
            "Der Zugriff auf die Video-Datenbank kann mit einem Kennwort belegt werden. Wenn der Schutz "
            "der Datenbank aktiv ist, so kann das Programm nur mit Eingabe dieses Kennwort gestartet "
            "werden."),
        schutz));
    schutzLayout->addWidget(WrappedLabel(
        QStringLiteral(
            "Das Kennwort muss min. 4 Zeichen und kann max. 10 Zeichen lang sein.\nGroß- und "
            "Kleinbuchstaben werden unterschieden.\nDas Kennwort kann auch Ziffern und Sonderzeichen "
            "enthalten. "),
        schutz));
    LbPwdAlt
        = WrappedLabel(QStringLiteral("Für die Änderung des Kennwortes oder die Deaktivierung des Schutzes "
                                      "muss hier das aktuelle Kennwort eingegeben werden:"),
            schutz);
    LbPwdAlt->setObjectName(QStringLiteral("LbPwdAlt"));
    schutzLayout->addWidget(LbPwdAlt);
    EdtPwdAlt = new QLineEdit(schutz);
    EdtPwdAlt->setObjectName(QStringLiteral("EdtPwdAlt"));
    schutzLayout->addWidget(EdtPwdAlt);
    PnSchutz = new QWidget(schutz);
    PnSchutz->setObjectName(QStringLiteral("PnSchutz"));
    auto *pnSchutz = new QGridLayout(PnSchutz);
    pnSchutz->addWidget(new QLabel(QStringLiteral("Neues Kennwort:"), PnSchutz), 0, 0);
    EdtPwdNeu1 = new QLineEdit(PnSchutz);
    EdtPwdNeu1->setObjectName(QStringLiteral("EdtPwdNeu1"));
    pnSchutz->addWidget(EdtPwdNeu1, 0, 1);
    pnSchutz->addWidget(new QLabel(QStringLiteral("Kennwort (Kontrolle):"), PnSchutz), 1, 0);
    EdtPwdNeu2 = new QLineEdit(PnSchutz);
    EdtPwdNeu2->setObjectName(QStringLiteral("EdtPwdNeu2"));
    pnSchutz->addWidget(EdtPwdNeu2, 1, 1);
    CBPwdAktiv = new QCheckBox(QStringLiteral("Datenbank schützen / Kennwort aktiv"), PnSchutz);
    CBPwdAktiv->setObjectName(QStringLiteral("CBPwdAktiv"));
    pnSchutz->addWidget(CBPwdAktiv, 2, 0, 1, 2);
    schutzLayout->addWidget(PnSchutz);
    schutzLayout->addStretch(1);
    for (QLineEdit *e : { EdtPwdAlt, EdtPwdNeu1, EdtPwdNeu2 }) {
        e->setEchoMode(QLineEdit::Password);
        // Ten is the limit that the text on this page announces; the minimum of four is left to
        // CheckPassword.
        e->setMaxLength(10);
    }
    // Sent on Return or when the field loses focus, so the password is compared once it is
    // complete and not at each key.
    Connect(EdtPwdAlt, &QLineEdit::editingFinished, this, &TFrmOptionen::OldPasswordEntered);
    // textEdited and clicked report only what the user does. LoadProtectionPage and
    // OldPasswordEntered can fill these fields without marking the password as changed.
    Connect(EdtPwdNeu1, &QLineEdit::textEdited, this, [this] { FPwdModified = true; });
    Connect(EdtPwdNeu2, &QLineEdit::textEdited, this, [this] { FPwdModified = true; });
    Connect(CBPwdAktiv, &QCheckBox::clicked, this, [this] { FPwdModified = true; });

    // Sonstiges
    QWidget *sonst = Page(PageControl1, "TSSonstiges", QStringLiteral("Sonstiges"));
    auto *sonstLayout = new QVBoxLayout(sonst);
    CBDruckOptionen = new QCheckBox(QStringLiteral("Dialog \"Druckoptionen\" beim Drucken anzeigen"), sonst);
    CBDruckOptionen->setObjectName(QStringLiteral("CBDruckOptionen"));
    CBTeilNutzen = new QCheckBox(QStringLiteral("Blätter bei Etiketten-Druck nur teilweise nutzen"), sonst);
    CBTeilNutzen->setObjectName(QStringLiteral("CBTeilNutzen"));
    CBTeilNutzen->setToolTip(QStringLiteral("#TeilNutzen"));
    CBProgEnde = new QCheckBox(QStringLiteral("Nachfrage bei Programm-Ende"), sonst);
    CBProgEnde->setObjectName(QStringLiteral("CBProgEnde"));
    CBKlaenge = new QCheckBox(QStringLiteral("Hinweise mit Klang"), sonst);
    CBKlaenge->setObjectName(QStringLiteral("CBKlaenge"));
    for (QCheckBox *b : { CBDruckOptionen, CBTeilNutzen, CBProgEnde, CBKlaenge })
        sonstLayout->addWidget(b);
    sonstLayout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOK = new QPushButton(QStringLiteral("&Übernehmen"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setToolTip(QStringLiteral("#BtnOK"));
    BtnOK->setDefault(true);
    BtnNein = new QPushButton(QStringLiteral("&Verwerfen"), this);
    BtnNein->setObjectName(QStringLiteral("BtnNein"));
    BtnNein->setToolTip(QStringLiteral("#BtnNein"));
    BtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    BtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnNein);
    buttons->addWidget(BtnHilfe);
    layout->addLayout(buttons);
    // Accept() does the checking and writing, accept() closes the dialog. When the first returns
    // false the dialog stays open with the choices still in it.
    Connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (Accept())
            accept();
    });
    Connect(BtnNein, &QPushButton::clicked, this, &QDialog::reject);
    // Hangs on rejected and not on the button, so that Esc discards the article edits too.
    Connect(this, &QDialog::rejected, this, &TFrmOptionen::Discard);

    // Leaving the protection page checks the input; nothing is written
    // before "&Übernehmen".
    Connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (FChanging)
            return;
        // FLastPage is the page being left, as the signal names only the new one. CheckPassword
        // gives 0 when the input may stay, 1 to go back to it and 2 to drop it.
        if (FLastPage == 5 && index != 5) {
            const int check = CheckPassword();
            if (check == 1) {
                // Going back to page 5 sends currentChanged again; the flag makes that nested call
                // return at once. FLastPage still holds 5, so the next attempt to leave is checked
                // too.
                FChanging = true;
                PageControl1->setCurrentIndex(5);
                FChanging = false;
                EdtPwdNeu1->setFocus();
                return;
            }
            // Only the protection page is reset; the choices on the other pages stay, and the
            // change of page goes through.
            if (check == 2)
                LoadProtectionPage();
        }
        // Reached only when the change of page stands, so a refused one leaves both the remembered
        // page and the help context alone.
        FLastPage = index;
        setProperty("HelpContext", pageHelpContext(index));
    });
    // The form's context follows its page, also the page it opened on.
    Connect(BtnHilfe, &QPushButton::clicked, this,
        [this] { OpenHelpContext(pageHelpContext(PageControl1->currentIndex())); });

    DlgPassword = MakeMessage(this, "DlgPassword", QStringLiteral("Fehlerhafte Eingabe!"), mtError,
        { QStringLiteral("Das Kennwort muss mindestens "), QStringLiteral("vier Zeichen lang sein."),
            QString(), QStringLiteral("Die Eingabe bei \"Neues Kennwort\" und "),
            QStringLiteral("bei \"Kennwort (Kontrolle)\" müssen"), QStringLiteral("identisch sein!"),
            QString(), QStringLiteral("Bitte wiederholen Sie die Eingaben."),
            QStringLiteral("Mit \"Verwerfen\" werden Ihre Eingaben/Änderungen"),
            QStringLiteral("(nur auf dieser Registerkarte!)  verworfen."), QString() },
        QStringList { QStringLiteral("&Zurück zur Eingabe"), QStringLiteral("Eingabe &verwerfen") });
    // Both placeholders take the same limit, which is why DigitsChanged passes its number twice.
    // MsgZeichen works alike for the prefix.
    MsgZiffern = MakeMessage(this, "MsgZiffern", QStringLiteral("Hinweis"), mtInformation,
        { QStringLiteral("Es gibt noch Kassetten-Nummer mit mehr als %d Ziffern!"), QString(),
            QStringLiteral("Bitte ändern Sie bei diesen Kassetten die Nummern so,"),
            QStringLiteral("dass diese höchstens %d Ziffern lang ist.") });
    MsgZeichen = MakeMessage(this, "MsgZeichen", QStringLiteral("Hinweis"), mtInformation,
        { QStringLiteral("Es gibt noch Kassetten mit einem Präfix von mehr als %d Zeichen."), QString(),
            QStringLiteral("Bitte ändern Sie bei diesen Kassetten den Präfix so,"),
            QStringLiteral("dass dieser höchstens %d Zeichen lang ist.") });
    DlgDoppelteBezNeu
        = MakeMessage(this, "DlgDoppelteBezNeu", QStringLiteral("Doppelte Bezeichnung!"), mtInformation,
            { QStringLiteral("Das Wort \"%s\" gibt es bereits in der \"Artikel\"-Liste!"), QString(),
                QStringLiteral("Bitte ändern Sie die Eingabe.") },
            { mbOK, mbCancel });
    DlgDoppelteBezAlt
        = MakeMessage(this, "DlgDoppelteBezAlt", QStringLiteral("Doppelte Bezeichnung!"), mtInformation,
            { QStringLiteral("Das Wort \"%s\" gibt es bereits in der \"Artikel\"-Liste!"), QString(),
                QStringLiteral("Die Änderung wird nicht akzeptiert.") });
    DlgLeereEingabe = MakeMessage(this, "DlgLeereEingabe", QStringLiteral("Leere Eingabe!"), mtInformation,
        { QStringLiteral("Sie müssen mind. ein Zeichen eingeben!"), QString(),
            QStringLiteral("Bitte geben Sie ein Wort ein oder"),
            QStringLiteral("beenden Sie die Eingabe mit \"Abbruch\".") },
        { mbOK, mbCancel });
    DlgArtikelLoeschen
        = MakeMessage(this, "DlgArtikelLoeschen", QStringLiteral("Bestätigung?"), mtConfirmation,
            { QStringLiteral("Soll das Wort \"%s\" wirklich aus"),
                QStringLiteral("der \"Artikel\"-Liste gelöscht werden?") },
            { mbYes, mbNo });
    // The placeholder is filled with the message of the EIniFileError that stopped the writing.
    MsgNichtGespeichert = MakeMessage(this, "MsgNichtGespeichert", QStringLiteral("Fehler!"), mtError,
        { QStringLiteral("%s"), QString(), QStringLiteral("Die Änderungen wurden nicht übernommen.") });
    // Comes last because it fills widgets of every page and relies on the connections made above,
    // for instance to colour the sample bar.
    load();
}

TFrmOptionen::~TFrmOptionen() = default;

void TFrmOptionen::load()
{
    // Filling the article list sends itemChanged for items whose entry pointer is not set yet; the
    // flag keeps ArticleEdited away from them.
    FChanging = true;
    // The bar is coloured here because a box that already shows the right index sends no signal
    // and so never reaches ColourChosen.
    ApplyUseBarColors(Belegung);
    CBExtraA->setChecked(DatabaseSettings.ExtraInUse[0]);
    CBExtraB->setChecked(DatabaseSettings.ExtraInUse[1]);
    EdtExtraA->setText(DatabaseSettings.ExtraCaption[0]);
    EdtExtraB->setText(DatabaseSettings.ExtraCaption[1]);
    // Set directly, since setChecked sends no toggled when the state stays the same: a new box is
    // unchecked, and setting it to false would leave its field enabled.
    EdtExtraA->setEnabled(CBExtraA->isChecked());
    EdtExtraB->setEnabled(CBExtraB->isChecked());
    // The setting runs from -1 to 4 and the buttons from 0 to 5: a stored 3 selects index 4, "ab 3
    // Zeichen". The bound turns a stray value into the nearest button instead of an index outside
    // the array.
    const int autoIndex = qBound(0, DatabaseSettings.PersonAutoSearch + 1, 5);
    RG_AutoSuch[size_t(autoIndex)]->setChecked(true);
    CBKlaenge->setChecked(ExtDlgSound);
    CBProgEnde->setChecked(ProgramOptions.ConfirmExit);
    (DatabaseSettings.OccupancyMode == 0          ? RBBelegAnzImmer
            : DatabaseSettings.OccupancyMode == 2 ? RBBelegAnzNie
                                                  : RBBelegAnzZeitIndex)
        ->setChecked(true);
    for (int tag = 4; tag <= 10; ++tag) {
        const TColor colour = *ProgramColour(tag);
        // Stays -1 when the stored colour is none of the choices. The box is then empty, and
        // chosenColour hands the stored colour back, so accepting the dialog does not lose it.
        int index = -1;
        for (int entry = 1; entry <= 17; ++entry) {
            if (ColorChoices[size_t(entry)].Color == colour) {
                index = entry - 1;
                break;
            }
        }
        ColorBoxes[size_t(tag - 4)]->setCurrentIndex(index);
    }
    CBKapazitaet->setChecked(DatabaseSettings.ShowCapacity);
    Belegung->SetShowCapacity(DatabaseSettings.ShowCapacity);
    // A fixed sample, not a real medium: segments from 0 to 3600, 3600 to 6300 and 7200 to 12600
    // leave a gap of 900 free, and the last one ends exactly at the capacity.
    Belegung->SetFoundLength(3600);
    Belegung->SetLength(12600);
    Belegung->SetCapacity(12600);
    Belegung->Clear();
    Belegung->AddSegment(0, 3600, false, false, false, nullptr);
    Belegung->AddSegment(3600, 2700, true, false, true, nullptr);
    Belegung->AddSegment(7200, 5400, false, false, true, nullptr);
    // This option has no global setting; it is read straight from the catalogue's ini file and is
    // off when there is none.
    CBTeilNutzen->setChecked(DatabaseIni
        && DatabaseIni->ReadBoolValue(
            QStringLiteral("Drucken\\Etiketten"), QStringLiteral("Teilnutzen"), false));
    CBDruckOptionen->setChecked(ProgramOptions.PrintDialog);
    CBTitelCheck->setChecked(DatabaseSettings.TitleCheck);
    CBTitelSort->setChecked(DatabaseSettings.TitleSort);
    PnTitelSort->setEnabled(DatabaseSettings.TitleSort);
    // The last accepted values, to which DigitsChanged and PrefixLengthChanged return when they
    // refuse a choice.
    FDigits = DatabaseSettings.Digits;
    FPrefixLength = DatabaseSettings.PrefixLength;
    CBZiffernAnzahl->setCurrentIndex(CBZiffernAnzahl->findText(QString::number(FDigits)));
    CBPraefixLaenge->setCurrentIndex(CBPraefixLaenge->findText(QString::number(FPrefixLength)));
    CBKassVornullen->setChecked(DatabaseSettings.LeadingZeros);
    CBKassPraefix->setChecked(DatabaseSettings.Prefix);
    EdtPraefixTrenner->setText(DatabaseSettings.Separator);
    (DatabaseSettings.PrefixNotUnique ? RBKassNrEindeutig : RBKassNrNurPraefix)->setChecked(true);
    PnKasPraefix->setEnabled(DatabaseSettings.Prefix);
    PnEindeutig->setEnabled(DatabaseSettings.Prefix);
    ELVArtikel->clear();
    FStoredNames.clear();
    // Without a lookup the list stays empty, and NewArticle and commitArticles do nothing.
    if (ArtikelLookup) {
        const TSortList &ranks = ArtikelLookup->RankList();
        for (int i = 0; i < ranks.Count(); ++i) {
            auto *entry = ranks.Item<TLookupInfo>(i);
            auto *item = new QListWidgetItem(entry->Name, ELVArtikel);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            // A plain pointer to an entry that belongs to the lookup, not to the item. It must not
            // be used after Reload, which both ways out of the dialog call.
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(entry)));
            // The name as the table holds it. Edits overwrite entry->Name at once, so this copy is
            // the only way for commitArticles to notice a rename.
            FStoredNames.insert(entry, entry->Name);
        }
    }
    FChanging = false;
    UpdateNumberPreview();
    LoadProtectionPage();
}

// ---- medium numbers ------------------------------------------------------

void TFrmOptionen::UpdateNumberPreview()
{
    // Currently empty boxes give no number, so both conversions need a fallback for the preview to
    // remain readable.
    bool ok = false;
    int length = CBPraefixLaenge->currentText().toInt(&ok);
    if (!ok)
        length = 2;
    int digits = CBZiffernAnzahl->currentText().toInt(&ok);
    if (!ok)
        digits = 4;
    // With length 2, separator "-", four digits and leading zeros the sample reads "AB-0001";
    // without leading zeros it is "AB-1", and without the prefix "0001".
    QString text;
    if (CBKassPraefix->isChecked())
        text = QStringLiteral("ABC").left(length) + EdtPraefixTrenner->text();
    text += CBKassVornullen->isChecked() ? ZeroPad(1, digits) : QStringLiteral("1");
    TxtKassVorschau->setText(text);
}

void TFrmOptionen::DigitsChanged()
{
    const int d = CBZiffernAnzahl->currentText().toInt();
    // Four is the largest choice offered, so only smaller ones can be too short for numbers in
    // use. If one is, the user is told and the box returns to FDigits, which changes only when a
    // choice is accepted.
    if (d < 4 && MediumNumberExceeds(d)) {
        MsgZiffern->ExecuteFmt({ d, d });
        CBZiffernAnzahl->setCurrentIndex(CBZiffernAnzahl->findText(QString::number(FDigits)));
    } else {
        FDigits = d;
    }
    UpdateNumberPreview();
}

void TFrmOptionen::PrefixLengthChanged()
{
    const int l = CBPraefixLaenge->currentText().toInt();
    // The same rule as for the digits, with 3 as the largest length offered: a length shorter than
    // a prefix in use is refused and the box returns to FPrefixLength.
    if (l < 3 && MediumPrefixLongerThan(l)) {
        MsgZeichen->ExecuteFmt({ l, l });
        CBPraefixLaenge->setCurrentIndex(CBPraefixLaenge->findText(QString::number(FPrefixLength)));
    } else {
        FPrefixLength = l;
    }
    UpdateNumberPreview();
}

void TFrmOptionen::SeparatorChanged()
{
    const QString text = EdtPraefixTrenner->text();
    // Only the last character counts, and an emptied field is tested as a blank. Whatever
    // IsWordDelimiter turns down becomes "-", so after an edit the field always holds exactly one
    // character.
    QChar c = text.isEmpty() ? QLatin1Char(' ') : text.at(text.size() - 1);
    if (!IsWordDelimiter(c))
        c = QLatin1Char('-');
    EdtPraefixTrenner->setText(QString(c));
    // The field takes a single character and is full now; with the text selected, the next key
    // replaces it instead of being ignored.
    EdtPraefixTrenner->selectAll();
    UpdateNumberPreview();
}

// ---- colours -------------------------------------------------------------

TColor TFrmOptionen::chosenColour(int tag) const
{
    // The box index is the entry less one, so index 16 reads entry 17. An empty box means that the
    // stored colour is not among the choices, and that colour is returned unchanged.
    const int index = ColorBoxes[size_t(tag - 4)]->currentIndex();
    return index < 0 ? *ProgramColour(tag) : ColorChoices[size_t(index + 1)].Color;
}

void TFrmOptionen::ColourChosen(int tag)
{
    TColor colour = chosenColour(tag);
    // clNone stands for the built-in colour and is resolved here for the sample bar only; Accept
    // stores the value of chosenColour as it is.
    if (colour == clNone)
        colour = BuiltIn(tag);
    // Tags 4 to 8 are fills, 9 and 10 text colours. The default branch is tag 10, as the boxes
    // pass no tag beyond it.
    switch (tag) {
    case 4:
        Belegung->SetColorUsedStd(colour);
        break;
    case 5:
        Belegung->SetColorUsedLP(colour);
        break;
    case 6:
        Belegung->SetColorFreeStd(colour);
        break;
    case 7:
        Belegung->SetColorFreeLP(colour);
        break;
    case 8:
        Belegung->SetColorFound(colour);
        break;
    case 9:
        Belegung->SetFontColorUsed(colour);
        break;
    default:
        Belegung->SetFontColorFree(colour);
        break;
    }
}

// ---- articles ------------------------------------------------------------

void TFrmOptionen::NewArticle()
{
    if (!ArtikelLookup)
        return;
    QString word;
    // Asks again until the word is usable or the user gives up. Each round starts with an empty
    // field, because typed is declared inside the loop.
    for (;;) {
        QString typed;
        if (!ExtInputQuery(QStringLiteral("Neues Wort:"),
                QStringLiteral("Geben Sie einen weiteren \"Artikel\" an:"), typed))
            return;
        typed = typed.trimmed();
        if (typed.isEmpty()) {
            // OK returns to the input; any other answer ends without a new word.
            if (DlgLeereEingabe->Execute() != mrOk)
                return;
            continue;
        }
        // Articles carry one trailing blank, here as in ArticleEdited, so the comparison needs it
        // as well: "Ein" is compared as "Ein " and kept as "ein ".
        typed += QLatin1Char(' ');
        bool duplicate = false;
        for (int i = 0; i < ELVArtikel->count(); ++i)
            duplicate |= ELVArtikel->item(i)->text().compare(typed, Qt::CaseInsensitive) == 0;
        if (!duplicate) {
            word = typed.toLower();
            break;
        }
        if (DlgDoppelteBezNeu->ExecuteFmt({ typed }) != mrOk)
            return;
    }
    // The entry now exists in the lookup's memory; commitArticles stores it on accepting, and the
    // Reload in Discard gives it up.
    TLookupInfo *entry = ArtikelLookup->NewEntry(word);
    // Setting the flags already sends itemChanged, before the item has its entry pointer; without
    // the flag ArticleEdited would run with a null entry.
    FChanging = true;
    auto *item = new QListWidgetItem(word, ELVArtikel);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(entry)));
    FChanging = false;
}

void TFrmOptionen::DeleteArticle()
{
    QListWidgetItem *item = ELVArtikel->currentItem();
    if (!item)
        return;
    auto *entry = static_cast<TLookupInfo *>(item->data(Qt::UserRole).value<void *>());
    if (DlgArtikelLoeschen->ExecuteFmt({ entry->Name }) != mrYes)
        return;
    // Only a mark: the entry has to stay in the lookup so that commitArticles can find it and
    // delete it from the table.
    entry->Anzahl = -1;
    // takeItem hands the item over to the caller, who must delete it. The word is gone from the
    // list now, so it no longer counts as a duplicate.
    delete ELVArtikel->takeItem(ELVArtikel->row(item));
}

// Called when the user has changed the text of a row. The result goes into the lookup entry at
// once, not on accepting; Discard takes it back by reloading.
void TFrmOptionen::ArticleEdited(int row)
{
    QListWidgetItem *item = ELVArtikel->item(row);
    if (!item)
        return;
    auto *entry = static_cast<TLookupInfo *>(item->data(Qt::UserRole).value<void *>());
    const QString caption = item->text().trimmed() + QLatin1Char(' ');
    bool duplicate = false;
    for (int i = 0; i < ELVArtikel->count(); ++i) {
        // The edited row already shows the new text and would match itself, so it is left out. A
        // change of case alone is therefore no duplicate.
        if (i != row)
            duplicate |= ELVArtikel->item(i)->text().compare(caption, Qt::CaseInsensitive) == 0;
    }
    // Both branches set the item's text, which sends itemChanged; the flag stops this method from
    // being entered again.
    FChanging = true;
    if (duplicate) {
        DlgDoppelteBezAlt->ExecuteFmt({ caption });
        // entry->Name still holds the last accepted name, as it is changed only in the other
        // branch.
        item->setText(entry->Name);
    } else {
        entry->Name = caption.toLower();
        item->setText(entry->Name);
    }
    FChanging = false;
}

void TFrmOptionen::commitArticles()
{
    if (!ArtikelLookup)
        return;
    // The pointers are copied first because storing and deleting may change the lookup's own lists
    // while the loop runs.
    QList<TLookupInfo *> entries;
    const TSortList &numbers = ArtikelLookup->NumberList();
    for (int i = 0; i < numbers.Count(); ++i)
        entries.append(numbers.Item<TLookupInfo>(i));
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        TLookupInfo *entry = entries.at(i);
        // A negative LfdNr marks an entry the table does not have yet: it is stored, or skipped
        // when it was deleted again.
        if (entry->LfdNr < 0) {
            // Added and deleted again before "&Übernehmen": nothing to write.
            if (entry->Anzahl >= 0)
                ArtikelLookup->StoreEntry(entry);
        } else if (entry->Anzahl < 0) {
            // Already in the table and marked by DeleteArticle. This case comes before the test
            // for a new name, so a renamed and then deleted word is simply deleted.
            ArtikelLookup->Delete(entry);
        } else if (FStoredNames.value(entry) != entry->Name) {
            // The entry carries the edited name already. It gets its stored name back first, so
            // that Rename is called with the old name in the entry and the new one as its
            // argument.
            const QString name = entry->Name;
            entry->Name = FStoredNames.value(entry);
            ArtikelLookup->Rename(entry, name);
        }
    }
    // Memory follows the table: entries given up in the dialog go.
    ArtikelLookup->Reload();
    // Has to follow Reload, since it must work on the entries that are in memory afterwards;
    // Discard keeps the same order.
    PadArticles();
}

// ---- protection ----------------------------------------------------------

void TFrmOptionen::LoadProtectionPage()
{
    // With protection on, the field for the current password is shown and the panel stays locked
    // until OldPasswordEntered finds a match. With protection off there is nothing to prove, and
    // the panel is open at once.
    const bool on = DatabasePasswordRequired();
    CBPwdAktiv->setChecked(on);
    LbPwdAlt->setVisible(on);
    EdtPwdAlt->setVisible(on);
    EdtPwdAlt->clear();
    EdtPwdNeu1->clear();
    EdtPwdNeu2->clear();
    PnSchutz->setEnabled(!on);
    // The fields now show no input of the user, so accepting the dialog must not store a password.
    FPwdModified = false;
}

void TFrmOptionen::OldPasswordEntered()
{
    if (!DatabasePasswordRequired())
        return;
    const QString typed = EdtPwdAlt->text();
    // An empty input never counts as a match, whatever PasswordMatches would say to it.
    const bool match = !typed.isEmpty() && PasswordMatches(typed);
    PnSchutz->setEnabled(match);
    // On a match both new fields take the current password, so that they pass CheckPassword and
    // the user can just clear the check box. On a mismatch they are emptied and the panel is
    // locked again.
    EdtPwdNeu1->setText(match ? typed : QString());
    EdtPwdNeu2->setText(match ? typed : QString());
    // The filled-in password is not a change: accepting it untouched stores nothing.
    FPwdModified = false;
}

int TFrmOptionen::CheckPassword()
{
    // Nothing to check while the panel is locked or protection is to be off; the two fields may
    // then hold anything.
    if (!PnSchutz->isEnabled() || !CBPwdAktiv->isChecked())
        return 0;
    // The length is taken without outer blanks, but the two inputs are compared with them: "abc "
    // has only 3 characters and is refused, and "abcd" does not equal "abcd ".
    if (EdtPwdNeu1->text().trimmed().size() >= 4 && EdtPwdNeu1->text() == EdtPwdNeu2->text())
        return 0;
    // The answer is passed on: 1 returns to the input, 2 drops it.
    return DlgPassword->Execute();
}

// ---- writing -------------------------------------------------------------

TFrmOptionen::StoredSettings::StoredSettings()
    : Database(DatabaseSettings)
    , Program(ProgramOptions)
    , Sound(ExtDlgSound)
    , DatabaseText(DatabaseIni ? DatabaseIni->GetText() : QString())
    , ProgramText(ProgramIni ? ProgramIni->GetText() : QString())
{ }

// Puts the globals and the texts of both ini objects back in memory. It writes no file; resetting
// the catalogue's file is the part of writeSettingsFiles.
void TFrmOptionen::StoredSettings::Restore() const
{
    DatabaseSettings = Database;
    ProgramOptions = Program;
    ExtDlgSound = Sound;
    if (DatabaseIni)
        DatabaseIni->SetText(DatabaseText);
    if (ProgramIni)
        ProgramIni->SetText(ProgramText);
}

bool TFrmOptionen::writeSettingsFiles(const StoredSettings &before)
{
    // The catalogue's file goes first. If it fails, the program's file has not been touched yet,
    // and no file needs resetting.
    try {
        if (DatabaseIni)
            DatabaseIni->UpdateFile();
    } catch (const EIniFileError &e) {
        MsgNichtGespeichert->ExecuteFmt({ e.message() });
        return false;
    }
    try {
        if (ProgramIni)
            ProgramIni->UpdateFile();
    } catch (const EIniFileError &e) {
        // The catalogue's file holds the new settings already: it gets back
        // what it held, so that nothing of them is taken over.
        if (DatabaseIni) {
            DatabaseIni->SetText(before.DatabaseText);
            try {
                DatabaseIni->UpdateFile();
            } catch (const EIniFileError &) {
                // Written with its old settings when the database closes.
            }
        }
        // The user sees the error of the program's file, which caused the failure, even if
        // resetting the catalogue's file failed as well.
        MsgNichtGespeichert->ExecuteFmt({ e.message() });
        return false;
    }
    return true;
}

// Returns true only when everything was taken over; on false the dialog stays open. The order
// matters: up to the writing of the files every change can be undone by Restore, while articles
// and password cannot and so come after it.
bool TFrmOptionen::Accept()
{
    // Decided here but used at the end, since the password is not part of the state that Restore
    // puts back.
    bool savePassword = false;
    const int check = CheckPassword();
    if (check == 1) {
        PageControl1->setCurrentIndex(5);
        EdtPwdNeu1->setFocus();
        return false;
    }
    // Dropping the password input does not stop the rest: the other pages are still taken over.
    if (check == 2)
        LoadProtectionPage();
    else
        savePassword = FPwdModified && PnSchutz->isEnabled();

    // The settings files are written before anything else is taken over: a
    // file that cannot be written leaves memory, the screen and both files
    // as they were, and the dialog open with the user's choices.
    const StoredSettings before;
    // From here on the globals change; the copy in before must already have been made.
    DatabaseSettings.ExtraInUse = { CBExtraA->isChecked(), CBExtraB->isChecked() };
    DatabaseSettings.ExtraCaption = { EdtExtraA->text(), EdtExtraB->text() };
    DatabaseSettings.TitleCheck = CBTitelCheck->isChecked();
    DatabaseSettings.TitleSort = CBTitelSort->isChecked();

    ExtDlgSound = CBKlaenge->isChecked();
    // The sound option lives in two globals, which are kept equal; load reads ExtDlgSound.
    ProgramOptions.Sounds = ExtDlgSound;
    ProgramOptions.ConfirmExit = CBProgEnde->isChecked();
    ProgramOptions.PrintDialog = CBDruckOptionen->isChecked();
    // Either ini object may be missing; the settings then apply in memory only.
    if (ProgramIni) {
        ProgramIni->WriteBoolValue(Optionen, QStringLiteral("Klänge"), ExtDlgSound);
        ProgramIni->WriteBoolValue(Optionen, QStringLiteral("DlgProgEnde"), ProgramOptions.ConfirmExit);
        ProgramIni->WriteBoolValue(Optionen, QStringLiteral("DlgDruck"), ProgramOptions.PrintDialog);
    }
    TMyMemIniFile *db = DatabaseIni.get();
    if (db) {
        // The ini entry is the only place that keeps this choice, so without a catalogue file it
        // is lost. Section and key must match those read in load.
        db->WriteBoolValue(
            QStringLiteral("Drucken\\Etiketten"), QStringLiteral("Teilnutzen"), CBTeilNutzen->isChecked());
        db->WriteBoolValue(Optionen, QStringLiteral("TitelCheck"), DatabaseSettings.TitleCheck);
        db->WriteBoolValue(Optionen, QStringLiteral("TitelSort"), DatabaseSettings.TitleSort);
    }
    // Pairs each box with its setting; formatKeys below gives the ini keys in the same order, so
    // the two lists must be changed together.
    const std::pair<QComboBox *, TTimeIndexFormat *> formats[]
        = { { CBAufnTimeCode, &DatabaseSettings.RecordingPositionFormat },
              { CBAufnLaenge, &DatabaseSettings.RecordingLengthFormat },
              { CBMotivTimeCode, &DatabaseSettings.ScenePositionFormat },
              { CBMotivLaenge, &DatabaseSettings.SceneLengthFormat } };
    static const char16_t *const formatKeys[]
        = { u"Aufnahme-TimeCode", u"Aufnahme-Länge", u"Motiv-TimeCode", u"Motiv-Länge" };
    for (int i = 0; i < 4; ++i) {
        const auto &[box, global] = formats[i];
        const int code = FormatOf(box);
        // An empty box shows a stored code that is not offered, and that code is kept. Codes that
        // did not change are not written either.
        if (box->currentIndex() >= 0 && code != *global) {
            *global = TTimeIndexFormat(code);
            if (db)
                db->WriteInteger(Anzeige, QString::fromUtf16(formatKeys[i]), code);
        }
    }
    if (db) {
        db->WriteString(Anzeige, QStringLiteral("Extra-LbA"), DatabaseSettings.ExtraCaption[0]);
        db->WriteString(Anzeige, QStringLiteral("Extra-LbB"), DatabaseSettings.ExtraCaption[1]);
        db->WriteBoolValue(Anzeige, QStringLiteral("Extra-ShA"), DatabaseSettings.ExtraInUse[0]);
        db->WriteBoolValue(Anzeige, QStringLiteral("Extra-ShB"), DatabaseSettings.ExtraInUse[1]);
    }
    // The reverse of load: the button at index i stands for i - 1, so "ab 2 Zeichen" at index 3
    // stores 2.
    int autoSearch = -1;
    for (int i = 0; i < 6; ++i)
        if (RG_AutoSuch[size_t(i)]->isChecked())
            autoSearch = i - 1;
    if (autoSearch != DatabaseSettings.PersonAutoSearch) {
        DatabaseSettings.PersonAutoSearch = autoSearch;
        if (db)
            db->WriteInteger(QStringLiteral("Personen"), QStringLiteral("AutoSuch"), autoSearch);
    }
    // The value goes through ProgramColour into memory first and is then written from there as
    // text. For an empty box chosenColour returns the same setting, which therefore stays as it
    // was.
    for (int tag = 4; tag <= 10; ++tag) {
        *ProgramColour(tag) = chosenColour(tag);
        if (ProgramIni)
            ProgramIni->WriteString(QStringLiteral("Farben"), QString::fromLatin1(ColourKeys[tag - 4]),
                ColorToString(*ProgramColour(tag)));
    }
    DatabaseSettings.ShowCapacity = CBKapazitaet->isChecked();
    // 0 is "immer", 2 is "nie" and 1 is "nur bei Zeitindex", which also applies when no button is
    // checked; load reads the same numbers.
    DatabaseSettings.OccupancyMode = RBBelegAnzImmer->isChecked() ? 0 : RBBelegAnzNie->isChecked() ? 2 : 1;
    if (db) {
        db->WriteBoolValue(Anzeige, QStringLiteral("Kapazität"), DatabaseSettings.ShowCapacity);
        db->WriteInteger(Anzeige, QStringLiteral("AnzBelegung"), DatabaseSettings.OccupancyMode);
    }
    bool ok = false;
    int digits = CBZiffernAnzahl->currentText().toInt(&ok);
    // An empty box gives no number; the largest choices offered, 4 digits and a prefix of 3, take
    // its place.
    DatabaseSettings.Digits = ok ? digits : 4;
    int length = CBPraefixLaenge->currentText().toInt(&ok);
    DatabaseSettings.PrefixLength = ok ? length : 3;
    DatabaseSettings.LeadingZeros = CBKassVornullen->isChecked();
    DatabaseSettings.Prefix = CBKassPraefix->isChecked();
    DatabaseSettings.Separator = EdtPraefixTrenner->text();
    DatabaseSettings.PrefixNotUnique = RBKassNrEindeutig->isChecked();
    // Comes after the number settings are assigned, because it works from them.
    // NumbersUniqueOverPrefixes, compared further down, is not assigned in this method itself.
    DatabaseSettings.UpdateDerived();
    // Must precede writeSettingsFiles, so that the number format goes out with the same writing
    // and the same way back.
    SaveMediumNumberFormat();
    if (!writeSettingsFiles(before)) {
        // The files are dealt with already; this resets memory, while the widgets keep the user's
        // choices for another try.
        before.Restore();
        return false;
    }
    // From here on nothing is undone. The articles have to be final before titles are split by
    // them again.
    commitArticles();
    ResplitArticles();
    // The media are sorted again only when the rule for unique numbers has changed; other options
    // leave their order alone.
    if (before.Database.NumbersUniqueOverPrefixes != DatabaseSettings.NumbersUniqueOverPrefixes)
        MediaInNumberOrder().Resort();
    // True only when the user edited the unlocked panel, so a password that was merely filled in
    // is not stored again.
    if (savePassword) {
        // The salted hash replaces what was stored; switching the protection
        // off removes it.
        SetDatabasePassword(CBPwdAktiv->isChecked() ? EdtPwdNeu1->text() : QString());
    }
    RememberedPage = PageControl1->currentIndex();
    return true;
}

void TFrmOptionen::Discard()
{
    RememberedPage = PageControl1->currentIndex();
    // New, renamed and deleted articles changed the shared entries while the dialog was open;
    // reloading drops those edits. The other choices were only in widgets and need no undoing.
    if (ArtikelLookup) {
        ArtikelLookup->Reload();
        PadArticles();
    }
}

bool ExecuteOptions()
{
    TFrmOptionen dialog(FrmMenue());
    // Done after construction, when the handler for page changes is connected, so a switch to
    // another page also sets FLastPage and the help context.
    dialog.PageControl1->setCurrentIndex(TFrmOptionen::RememberedPage);
    CenterOnMainForm(&dialog);
    const int result = runner ? runner(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

void InstallOptionsDialog()
{
    SetCommand(QStringLiteral("AcExOptionen"), [] {
        // The views are refreshed only after an accepted dialog, and only if the main form exists.
        if (ExecuteOptions()) {
            if (TFrmMenue *main = FrmMenue())
                main->ApplyOptionsToViews();
        }
    });
}
