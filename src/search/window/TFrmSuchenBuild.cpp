// The search window's components, laid out as the form was designed.

#include "EventGuard.h"
#include "TFrmSuchen.h"

#include "CheckBoxSet.h"
#include "ColumnMenu.h"
#include "ControlTag.h"
#include "FocusFrame.h"
#include "FormHelpers.h"
#include "MessageParts.h"
#include "TFilterBox.h"
#include "TSortListView.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Hands back the same pointer with its own type, so a widget can be created, named and assigned to
// its member in one expression. The name is read as Latin-1, which suits the plain ASCII names
// used here.
template<class T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Joins two name parts. buildTextPage puts "Edt" before the page's prefix with it and then adds
// "Such1" or "Such2" for the term.
QString Name(const char *prefix, const char *rest)
{
    return QString::fromLatin1(prefix) + QString::fromLatin1(rest);
}

// One column of a result list. The number in field goes to AddColumn and also decides the width
// and, in makeList, whether the caption is replaced.
struct ColumnDef
{
    // A UTF-16 literal, so the tables can be constexpr and still hold umlauts. AddColumns turns it
    // into a QString.
    const char16_t *caption;
    int field;
    // A column that is not shown is still created, with width 0, so column positions do not depend
    // on this flag.
    bool shown;
};

// The recording columns of every result list, in design order.
constexpr ColumnDef RecordingColumns[] = { { u"Titel", 107, true }, { u"Kategorie", 108, true },
    { u"M-Nr/Pos.", 100, true }, { u"TimeCode", 102, true }, { u"Länge", 103, true }, { u"LP", 130, true },
    { u"M-Art", 2, true }, { u"Standort", 7, true }, { u"Projekt", 5, true },
    { u"Klassifizierung", 109, true }, { u"Datum", 106, false }, { u"Aufn.-Gerät", 110, false },
    { u"Bild-Info", 112, true }, { u"Bild-Q.", 113, true }, { u"Ton-Info", 111, true },
    { u"Ton-Q.", 114, false }, { u"Kanal A", 115, true }, { u"Kanal B", 116, true }, { u"Gen.", 117, true },
    { u"Art", 6, true }, { u"System", 91, false }, { u"Hersteller", 92, false }, { u"Med.-Typ", 93, false },
    { u"Videonorm", 64, false },
    // The recording's own extra texts are the display fields 118 to 121.
    { u"Extra-Text A", 118, false }, { u"Extra-Text B", 119, false }, { u"Extra-Text C", 120, false },
    { u"Extra-Text D", 121, false }, { u"Ausgl. an", 20, false }, { u"Ausgl. seit", 21, false } };

// makeList puts these before the recording columns, so a scene list has 4 + 30 = 34 columns and
// the recording's title stands at index 4.
constexpr ColumnDef SceneColumns[] = { { u"Szene/Motiv", 190, true }, { u"Abs. Start", 191, true },
    { u"Rel. Start", 192, true }, { u"Sz.-Länge", 193, true } };
// These come first in a music list: 7 + 30 = 37 columns, with the recording's title at index 7.
constexpr ColumnDef MusicColumns[] = { { u"Musiktitel", 200, true }, { u"Interpret", 204, true },
    { u"Quelle", 205, true }, { u"GEMA", 206, true }, { u"Abs. Start", 201, true },
    { u"Rel. Start", 202, true }, { u"Mu.-Länge", 203, true } };

// A keyword or person chooser: its list is as wide as its longest entry,
// within the screen, however narrow the box is; a person chooser is filled
// only when opened (OnDropDown), with the group's persons whose last name
// starts with what is typed.
class TSetChooser : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Set by buildSetGroup for person choosers and left empty for keyword choosers, which is why
    // showPopup tests it before the call.
    std::function<void()> OnDropDown;
    void showPopup() override
    {
        RunGuarded([&] {
            // Filling must come before measuring, because the width below is taken from the rows
            // the list holds at that moment.
            if (OnDropDown)
                OnDropDown();
            // The widest entry plus the frame on both sides plus a vertical scroll bar. With an
            // entry of 200, a frame of 1 and a scroll bar of 16 pixels this gives 218. The scroll
            // bar's room is added even when the list is short enough to do without one.
            int width = view()->sizeHintForColumn(0) + 2 * view()->frameWidth()
                + view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view());
            // Without a known screen the width stays as measured. Otherwise a very long entry is
            // cut at the width of the usable screen area.
            if (const QScreen *shown = screen())
                width = std::min(width, shown->availableGeometry().width());
            // This is a lower limit, so a chooser wider than its entries does not get a narrower
            // list. It is set anew at each opening, since the entries may have changed in between.
            view()->setMinimumWidth(width);
            QComboBox::showPopup();
        });
    }
};

// Appends to the columns already there, so makeList can call it once for the scene or music
// columns and then again for each recording column.
void AddColumns(TSortListView *list, const ColumnDef *defs, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const ColumnDef &def = defs[i];
        // The three title fields, 107 for recordings, 190 for scenes and 200 for music, get 180
        // pixels and the other columns 70. The test is on the field number, so a changed caption
        // does not alter the width.
        const int width = def.field == 107 || def.field == 190 || def.field == 200 ? 180 : 70;
        TSLVHeaderSection *section = list->AddColumn(
            QString::fromUtf16(def.caption), def.shown ? width : 0, Qt::AlignLeft, def.field);
        if (!def.shown)
            section->OldWidth = 0;
    }
}

} // namespace

// Builds a result list with its columns and column menu. Tag 1 stands for scenes and 2 for music;
// another tag gives the recording columns alone. The name must begin with a two-letter prefix,
// because makeColumnMenu cuts two characters off it.
TSortListView *TFrmSuchen::makeList(QWidget *parent, const char *name, int tag)
{
    auto *list = Named(new TSortListView(parent), name);
    SetControlTag(list, tag);
    // The list's own columns have to be added before the recording columns, since AddColumns
    // appends.
    if (tag == 1)
        AddColumns(list, SceneColumns, std::size(SceneColumns));
    else if (tag == 2)
        AddColumns(list, MusicColumns, std::size(MusicColumns));
    for (const ColumnDef &def : RecordingColumns) {
        // A copy, because the table is constant and shared by the lists. Only the caption is
        // changed in it, while the field number, and with it the width, stays.
        ColumnDef own = def;
        // A scene list shows a scene and its recording in one row, so the recording's title and
        // length get captions that tell them from those of the scene.
        if (tag == 1 && def.field == 107)
            own.caption = u"Aufn.-Titel";
        if (tag == 1 && def.field == 103)
            own.caption = u"Aufn.-Länge";
        // The same for music, where "Mu.-Länge" stands beside the recording's length.
        if (tag == 2 && def.field == 107)
            own.caption = u"Aufn.-Titel";
        if (tag == 2 && def.field == 103)
            own.caption = u"Aufn.-Länge";
        AddColumns(list, &own, 1);
    }
    list->DefaultSort = 0;
    // Comes after the last column and the default sort, so the list is complete when Loaded runs.
    // The column menu is made after that from the finished list.
    list->Loaded();
    makeColumnMenu(list, name);
    return list;
}

// Derives the menu's name from the list's by replacing the two-letter prefix: "LVPers" becomes
// "PMPersCols". A name shorter than two characters would move the pointer past its end.
void TFrmSuchen::makeColumnMenu(TSortListView *list, const char *name)
{
    MakeColumnMenu(this, list, QStringLiteral("PM") + QString::fromLatin1(name + 2) + QStringLiteral("Cols"));
}

// Adds the button row to the caller's layout, so the place of this call among the other additions
// decides where the row stands in the window.
void TFrmSuchen::buildTopPanel(QVBoxLayout *layout)
{
    auto *top = Named(new QWidget(this), "PnTop");
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(4, 4, 4, 4);
    BtnSuchen = Named(new QPushButton(QStringLiteral("&Suche starten"), top), "BtnSuchen");
    BtnSuchen->setToolTip(QStringLiteral("Startet die Suche"));
    BtnSuchen->setDefault(true);
    BtnReset = Named(new QPushButton(QStringLiteral("&Zurücksetzen"), top), "BtnReset");
    BtnDrucken = Named(new QPushButton(QStringLiteral("Suchergebnis &drucken"), top), "BtnDrucken");
    BtnDrucken->setToolTip(QStringLiteral("Druckt das Suchergebnis auf den Standard-Drucker"));
    BtnEinrichten = Named(new QPushButton(QStringLiteral("Drucker &einrichten"), top), "BtnEinrichten");
    BtnEinrichten->setToolTip(QStringLiteral("Einrichten oder Auswahl des Standard-Druckers"));
    CBAlphaSort = Named(new QCheckBox(QStringLiteral("Alphabetische Sortierung"), top), "CBAlphaSort");
    for (QWidget *w : { static_cast<QWidget *>(BtnSuchen), static_cast<QWidget *>(BtnReset),
             static_cast<QWidget *>(BtnDrucken), static_cast<QWidget *>(BtnEinrichten) })
        row->addWidget(w);
    // The stretch takes the free room and so pushes the sort box to the right edge.
    row->addStretch(1);
    row->addWidget(CBAlphaSort);
    layout->addWidget(top);
    Connect(BtnSuchen, &QPushButton::clicked, this, &TFrmSuchen::SearchStart);
    Connect(BtnReset, &QPushButton::clicked, this, &TFrmSuchen::ResetPage);
    Connect(BtnDrucken, &QPushButton::clicked, this, &TFrmSuchen::PrintResults);
    Connect(BtnEinrichten, &QPushButton::clicked, this, &TFrmSuchen::PrinterSetup);
    // Lists the seven pages that have a result list; the tab "Filter" has none and ListOf would
    // give nullptr for it. The lists are looked up at the click, so they need not exist yet when
    // this is connected. The clicked signal does not come from setChecked, so code that sets the
    // box has to sort the lists itself.
    Connect(CBAlphaSort, &QCheckBox::clicked, this, [this] {
        for (int page :
            { PageTitel, PageStichworte, PagePersonen, PageInhalt, PageExtra, PageSzenen, PageMusik })
            ListOf(page)->Resort();
    });
}

// Builds the one panel that the search tabs share: the filters to use, the media kinds and the
// recording date. It belongs to the window at first and is meant for the slot that each search
// page keeps in its property "FilterSlot".
void TFrmSuchen::buildFilterChoice()
{
    // The number is the key throughout: it indexes names and FilterChoice, becomes the control tag
    // and gives the place in the grid. Numbers 1 to 21 have a box of the same number on the tab
    // "Filter"; 22 to 24 have none there.
    static constexpr std::pair<int, const char16_t *> choices[] = { { 1, u"Kategorien" },
        { 2, u"Klassifizierungen" }, { 3, u"Standorte" }, { 4, u"Projekte" }, { 5, u"Aufn.-Geräte" },
        { 6, u"Kas.-Systeme" }, { 7, u"Kas.-Herst." }, { 8, u"Kas.-Typen" }, { 9, u"Videonormen" },
        { 10, u"Ext.-Systeme" }, { 11, u"Ext.-Herst." }, { 12, u"Ext.-Typen" }, { 13, u"Arten" },
        { 14, u"DVD-Systeme" }, { 15, u"DVD-Herst." }, { 16, u"DVD-Typen" }, { 17, u"Sprachen" },
        { 18, u"Bild-Infos" }, { 19, u"Bild-Qualitäten" }, { 20, u"Ton-Infos" }, { 21, u"Ton-Qualitäten" },
        { 22, u"Medien-Art" }, { 23, u"Aufn.-Datum" }, { 24, u"Kein LongPlay" } };
    // Indexed by the filter number, so the empty entry 0 must stay and the order must follow the
    // numbers in choices.
    static const char *const names[] = { nullptr, "CBKategorien", "CBKlassen", "CBStandorte", "CBProjekte",
        "CBAufnGeraete", "CBKasSysteme", "CBKasHersteller", "CBKasTypen", "CBVideonormen", "CBExtSysteme",
        "CBExtHersteller", "CBExtTypen", "CBGenArten", "CBDvdSysteme", "CBDvdHersteller", "CBDvdTypen",
        "CBSprachen", "CBBildInfos", "CBBildQ", "CBTonInfos", "CBTonQ", "CBMedienArt", "CBAufnDatum",
        "CBLongPlay" };
    PnFilter = Named(new QWidget(this), "PnFilter");
    // Shown on the first search tab it moves onto: a window opened on the
    // tab "Filter" would show it over its buttons.
    PnFilter->hide();
    auto *row = new QHBoxLayout(PnFilter);
    row->setContentsMargins(0, 0, 0, 0);
    GBFilter = Named(new QGroupBox(QStringLiteral("Folgende Filter verwenden: "), PnFilter), "GBFilter");
    // The filter row needs nearly all of a small main window: narrow
    // margins leave the captions their room.
    const QMargins narrow(3, 2, 3, 2);
    row->setSpacing(2);
    auto *grid = new QGridLayout(GBFilter);
    grid->setSpacing(2);
    grid->setContentsMargins(narrow);
    for (const auto &[n, caption] : choices) {
        auto *box = Named(new QCheckBox(QString::fromUtf16(caption), GBFilter), names[n]);
        SetControlTag(box, n);
        FilterChoice[size_t(n)] = box;
        // Fills the grid downwards, six to a column. Number 8 gives row 7 % 6 = 1 and column 7 / 6
        // = 1; number 24 ends in row 5 of column 3.
        grid->addWidget(box, (n - 1) % 6, (n - 1) / 6);
        // A setChecked from code does not send clicked, so whoever loads a stored choice into
        // these boxes has to call EnableFilterGroups afterwards.
        Connect(box, &QCheckBox::clicked, this, &TFrmSuchen::EnableFilterGroups);
    }
    // Each group gets the room its captions need; what is left over goes
    // to the filter choice.
    row->addWidget(GBFilter, 1);

    GBFltMedienArt = Named(new QGroupBox(QStringLiteral("Medien-Art:"), PnFilter), "GBFltMedienArt");
    auto *kinds = new QVBoxLayout(GBFltMedienArt);
    kinds->setSpacing(2);
    kinds->setContentsMargins(narrow);
    CBKassette = Named(new QCheckBox(QStringLiteral("Kassette"), GBFltMedienArt), "CBKassette");
    CBDVD = Named(new QCheckBox(QStringLiteral("DVD/CD"), GBFltMedienArt), "CBDVD");
    CBExtMedium = Named(new QCheckBox(QStringLiteral("Ext.Medium"), GBFltMedienArt), "CBExtMedium");
    CBIntMedium = Named(new QCheckBox(QStringLiteral("Int.Medium"), GBFltMedienArt), "CBIntMedium");
    // The tags do not follow the order on screen: "Int.Medium" stands last but has tag 1. Code
    // must go by the tag and not by the position.
    const std::pair<QCheckBox *, int> kindTags[]
        = { { CBKassette, 2 }, { CBDVD, 3 }, { CBExtMedium, 4 }, { CBIntMedium, 1 } };
    for (const auto &[box, tag] : kindTags) {
        SetControlTag(box, tag);
        kinds->addWidget(box);
        // A click passes the whole group and the kept MediaKindSet, so the result does not depend
        // on which of the four boxes was clicked.
        Connect(
            box, &QCheckBox::clicked, this, [this] { CheckBoxesToSetKeepOne(GBFltMedienArt, MediaKindSet); });
    }
    row->addWidget(GBFltMedienArt);

    GBAufnDatum = Named(new QGroupBox(QStringLiteral("Aufnahme-Datum: "), PnFilter), "GBAufnDatum");
    auto *dates = new QGridLayout(GBAufnDatum);
    dates->setSpacing(2);
    dates->setContentsMargins(narrow);
    static constexpr const char16_t *modes[]
        = { u"genaues Datum", u"bis zum Datum ", u"ab dem Datum", u"im Zeitraum (bis:)" };
    static constexpr const char16_t *considers[]
        = { u"nur \"Von-Datum\"", u"nur \"Bis-Datum\"", u"Zeitraum - teilweise", u"Zeitraum - komplett" };
    auto *modeGroup = new QButtonGroup(GBAufnDatum);
    for (int i = 0; i < 4; ++i) {
        RBDatumModus[size_t(i)] = new QRadioButton(QString::fromUtf16(modes[i]), GBAufnDatum);
        // Tags run from 1 to 4 while the array runs from 0 to 3, so the range mode is index 3 and
        // tag 4.
        SetControlTag(RBDatumModus[size_t(i)], i + 1);
        modeGroup->addButton(RBDatumModus[size_t(i)]);
        dates->addWidget(RBDatumModus[size_t(i)], i, 0);
        // The toggled signal also comes when code sets a button, and twice per change, for the
        // button left and the one chosen. The handler therefore reads the range button instead of
        // the signal's argument, and both runs give the same state.
        Connect(RBDatumModus[size_t(i)], &QRadioButton::toggled, this, [this] {
            // The first button is checked below before the label and the edits exist, and that
            // already runs this handler. EdtBisDatum is created after LbVon, so once it is set
            // both can be used.
            if (!EdtBisDatum)
                return;
            // Only the range needs a second date, so the other three modes disable that edit and
            // hide "(von:)".
            const bool range = RBDatumModus[3]->isChecked();
            EdtBisDatum->setEnabled(range);
            LbVon->setVisible(range);
        });
    }
    // The handler returns early here, so the label and the second edit are put into the matching
    // state by hand when they are created.
    RBDatumModus[0]->setChecked(true);
    LbVon = new QLabel(QStringLiteral("(von:)"), GBAufnDatum);
    // Its room stays when it is hidden: showing it must not push the groups
    // beside it and squeeze the filter choice.
    QSizePolicy vonPolicy = LbVon->sizePolicy();
    vonPolicy.setRetainSizeWhenHidden(true);
    LbVon->setSizePolicy(vonPolicy);
    LbVon->setVisible(false);
    EdtVonDatum = Named(new QLineEdit(GBAufnDatum), "EdtVonDatum");
    // Must stay behind the creation of LbVon, because the handler of the mode buttons takes this
    // pointer as the sign that both are there.
    EdtBisDatum = Named(new QLineEdit(GBAufnDatum), "EdtBisDatum");
    EdtBisDatum->setEnabled(false);
    for (QLineEdit *edit : { EdtVonDatum, EdtBisDatum }) {
        // The filter row is narrow in a small main window; a date is
        // still read whole.
        QStyleOptionFrame frame;
        // The style needs the edit's own state to add its frame and padding to the bare text size.
        // The sample "00.00.0000" has the length of a full date in the edit's font.
        frame.initFrom(edit);
        const QSize text(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")),
            edit->fontMetrics().height());
        edit->setMinimumWidth(
            edit->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, edit).width());
        // Rewrites the typed date in the common form when the user presses Return or leaves the
        // edit. setText does not send editingFinished, so the handler does not call itself. The
        // pointer is captured by value because the loop variable changes.
        Connect(edit, &QLineEdit::editingFinished, this, [edit] {
            QString text;
            FormatPartialDate(ParsePartialDate(edit->text()), false, text);
            edit->setText(text);
        });
    }
    // "(von:)" stands before the first date, which a range begins with. The
    // dates stand below the modes, in the room of the modes' longest
    // caption: the filter row of a main window 900 pixels wide has none to
    // spare beside them.
    auto *fields = new QGridLayout;
    fields->setSpacing(2);
    fields->addWidget(LbVon, 0, 0);
    fields->addWidget(EdtVonDatum, 0, 1);
    // Directly below the first date. The cell to its left stays empty, since "(von:)" belongs to
    // the first date alone.
    fields->addWidget(EdtBisDatum, 1, 1);
    fields->setColumnStretch(1, 1);
    // Row 4, below the modes in rows 0 to 3.
    dates->addLayout(fields, 4, 0);
    auto *consider = new QGroupBox(QStringLiteral("... berücksichtigen: "), GBAufnDatum);
    auto *considerLayout = new QVBoxLayout(consider);
    considerLayout->setSpacing(1);
    considerLayout->setContentsMargins(narrow);
    for (int i = 0; i < 4; ++i) {
        // These buttons have the inner group box as parent and so exclude one another without a
        // QButtonGroup. The choice stays independent of the date mode, whose buttons have another
        // parent.
        RBDatumBeruecks[size_t(i)] = new QRadioButton(QString::fromUtf16(considers[i]), consider);
        SetControlTag(RBDatumBeruecks[size_t(i)], i + 1);
        considerLayout->addWidget(RBDatumBeruecks[size_t(i)]);
    }
    RBDatumBeruecks[0]->setChecked(true);
    // Spans five rows: the four modes and the row with the dates.
    dates->addWidget(consider, 0, 1, 5, 1);
    row->addWidget(GBAufnDatum);
}

// Fills TSFilter, which must exist and have no layout yet. Each of the 21 groups holds a box that
// activates the filter and the list of its values, both stored under the filter's number.
void TFrmSuchen::buildFilterPage()
{
    struct BoxDef
    {
        // The filter number, counted from 1. Since the table is read as boxes[n - 1], its entries
        // must stay in order and without gaps.
        int n;
        // Must begin with the five characters "FBFlt", which are cut off to name the activation
        // box.
        const char *name;
        const char16_t *caption;
    };
    static constexpr BoxDef boxes[] = { { 1, "FBFltKategorien", u"Kategorien: " },
        { 2, "FBFltKlassen", u"Klassifizierungen: " }, { 3, "FBFltStandorte", u"Standorte: " },
        { 4, "FBFltProjekte", u"Projekte: " }, { 5, "FBFltAufnGeraete", u"Aufnahme-Geräte: " },
        { 6, "FBFltKasSysteme", u"Kassetten-Systeme: " },
        { 7, "FBFltKasHersteller", u"Kassetten-Hersteller: " }, { 8, "FBFltKasTypen", u"Kassetten-Typen: " },
        { 9, "FBFltVideonormen", u"Videonormen: " }, { 10, "FBFltExtSysteme", u"Ext.Medien-Systeme: " },
        { 11, "FBFltExtHersteller", u"Ext.Medien-Hersteller:" },
        { 12, "FBFltExtTypen", u"Ext.Medien-Typen:" }, { 13, "FBFltGenArten", u"Arten:" },
        { 14, "FBFltDvdSysteme", u"DVD/CD-Systeme: " }, { 15, "FBFltDvdHersteller", u"DVD/CD-Hersteller: " },
        { 16, "FBFltDvdTypen", u"DVD/CD-Typen: " }, { 17, "FBFltSprachen", u"Sprachen (Ton-Kanäle)" },
        { 18, "FBFltBildInfos", u"Bild-Infos: " }, { 19, "FBFltBildQ", u"Bild-Qualitäten: " },
        { 20, "FBFltTonInfos", u"Ton-Infos: " }, { 21, "FBFltTonQ", u"Ton-Qualitäten: " } };
    // The six columns of groups and their widths in per cent.
    static constexpr std::pair<int, std::array<int, 4>> columns[]
        = { { 5, { 1, 2, 0, 0 } }, { 10, { 3, 4, 5, 0 } }, { 7, { 6, 7, 8, 9 } }, { 7, { 10, 11, 12, 13 } },
              { 7, { 14, 15, 16, 17 } }, { 7, { 18, 19, 20, 21 } } };
    // One menu serves the 21 boxes. The handler below knows its box from the capture and compares
    // the chosen action with these three.
    PMFilterBoxen = Named(new QMenu(this), "PMFilterBoxen");
    QAction *all = PMFilterBoxen->addAction(QStringLiteral("&Alle auswählen"));
    QAction *none = PMFilterBoxen->addAction(QStringLiteral("&Keine auswählen"));
    QAction *invert = PMFilterBoxen->addAction(QStringLiteral("Auswahl &umkehren"));
    auto *row = new QHBoxLayout(TSFilter);
    row->setContentsMargins(2, 2, 2, 2);
    // The shares act as stretch factors, so only their ratio counts. They add up to 43, and the
    // second column gets 10 of 43 parts, about 23 per cent of the width.
    for (const auto &[share, numbers] : columns) {
        auto *column = new QVBoxLayout;
        for (int n : numbers) {
            // Zeros fill up the fixed arrays of four where a column has fewer groups.
            if (n == 0)
                continue;
            const BoxDef &def = boxes[n - 1];
            auto *group = new QGroupBox(QString::fromUtf16(def.caption), TSFilter);
            auto *inner = new QVBoxLayout(group);
            inner->setContentsMargins(2, 2, 2, 2);
            inner->setSpacing(1);
            auto *activate = new QCheckBox(QStringLiteral("Filter aktivieren:"), group);
            // "FBFltKategorien" without its first five characters gives "CBFltKategorien".
            activate->setObjectName(QStringLiteral("CBFlt") + QString::fromLatin1(def.name + 5));
            SetControlTag(activate, n);
            auto *box = Named(new TFilterBox(group), def.name);
            SetControlTag(box, n);
            // Without this policy the list does not send customContextMenuRequested and the menu
            // would not open.
            box->setContextMenuPolicy(Qt::CustomContextMenu);
            Connect(
                box, &QWidget::customContextMenuRequested, this, [this, box, all, none, invert](QPoint at) {
                    // Waits until the menu closes and gives nullptr if nothing was chosen. That
                    // matches none of the three actions, so the box stays as it was.
                    QAction *chosen = PMFilterBoxen->exec(box->mapToGlobal(at));
                    if (chosen == all || chosen == none)
                        box->SelectAll(chosen == all);
                    else if (chosen == invert)
                        for (int i = 0; i < box->count(); ++i)
                            box->SetSelected(i, !box->IsSelected(i));
                });
            Connect(activate, &QCheckBox::clicked, this, &TFrmSuchen::ApplyActivation);
            FilterActivation[size_t(n)] = activate;
            FilterBoxes[size_t(n)] = box;
            inner->addWidget(activate);
            inner->addWidget(box, 1);
            // Groups in a column share its height equally, so boxes in a column of two are taller
            // than those in a column of four.
            column->addWidget(group, 1);
        }
        row->addLayout(column, share);
    }
}

// Builds a page with two terms, their join, optional extra controls, the filter slot and the
// result list. It fills the controls in tab and the list pointer, both passed by reference. The
// returned page has no parent, so the caller must give it one. Without positions the Modes stay
// nullptr and code that reads them has to test for that.
QWidget *TFrmSuchen::buildTextPage(TTextTabControls &tab, const char *prefix, bool positions,
    QWidget *options, TSortListView *&list, const char *listName, int listTag)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *terms = new QWidget(page);
    auto *grid = new QGridLayout(terms);
    grid->setContentsMargins(0, 0, 0, 0);
    // Run for both terms right below, each in grid row n - 1. A prefix "Titel" would name the
    // edits "EdtTitelSuch1" and "EdtTitelSuch2".
    auto makeTerm = [&](TSuchTermControls &term, int n) {
        grid->addWidget(new QLabel(QStringLiteral("Suchbegriff %1:").arg(n), terms), n - 1, 0);
        term.Edit = Named(new QLineEdit(terms), "");
        term.Edit->setObjectName(Name("Edt", prefix) + QStringLiteral("Such%1").arg(n));
        grid->addWidget(term.Edit, n - 1, 1);
        term.Nicht = new QCheckBox(QStringLiteral("NICHT"), terms);
        term.Ganz = new QCheckBox(QStringLiteral("Ganzes Wort"), terms);
        term.Klein = new QCheckBox(QStringLiteral("A = a"), terms);
        term.Klein->setChecked(true);
        grid->addWidget(term.Nicht, n - 1, 2);
        grid->addWidget(term.Ganz, n - 1, 3);
        grid->addWidget(term.Klein, n - 1, 4);
        if (positions) {
            // All radio buttons of the page's terms share one parent, and Qt would treat them as a
            // single choice. A button group for each term keeps its position apart from that of
            // the other term and from UND/ODER.
            auto *group = new QButtonGroup(terms);
            static constexpr const char16_t *captions[] = { u"Exakt", u"Anfang", u"Ende", u"Beliebig" };
            for (int i = 0; i < 4; ++i) {
                term.Modes[size_t(i)] = new QRadioButton(QString::fromUtf16(captions[i]), terms);
                SetControlTag(term.Modes[size_t(i)], i + 1);
                group->addButton(term.Modes[size_t(i)]);
                grid->addWidget(term.Modes[size_t(i)], n - 1, 5 + i);
            }
            // "Beliebig" is the start value, so a new page does not tie the term to a place in the
            // text.
            term.Modes[3]->setChecked(true);
        }
        Connect(term.Edit, &QLineEdit::returnPressed, this, &TFrmSuchen::SearchStart);
    };
    makeTerm(tab.Term1, 1);
    makeTerm(tab.Term2, 2);
    // Needs its own group for the same reason as the positions: otherwise choosing ODER would
    // uncheck a term's position.
    auto *join = new QButtonGroup(terms);
    tab.Und = new QRadioButton(QStringLiteral("UND"), terms);
    tab.Oder = new QRadioButton(QStringLiteral("ODER"), terms);
    tab.Und->setChecked(true);
    join->addButton(tab.Und);
    join->addButton(tab.Oder);
    // Column 9 lies behind the position buttons in columns 5 to 8 and is used even when there are
    // none.
    grid->addWidget(tab.Und, 0, 9);
    grid->addWidget(tab.Oder, 1, 9);
    grid->setColumnStretch(1, 1);
    layout->addWidget(terms);
    // May be nullptr for a page without extra controls. Adding it to the layout makes the page its
    // parent.
    if (options)
        layout->addWidget(options);
    // An empty layout between the terms and the list, which holds the place for the shared filter
    // panel.
    auto *slot = new QVBoxLayout;
    layout->addLayout(slot);
    list = makeList(page, listName, listTag);
    layout->addWidget(list, 1);
    // Stored as a void pointer, so a reader must cast it back to QVBoxLayout exactly. The page's
    // layout owns the slot, and the pointer is valid as long as the page lives.
    page->setProperty("FilterSlot", QVariant::fromValue(static_cast<void *>(slot)));
    return page;
}

// Builds one set and adds it to the parent's layout, which must therefore be installed before the
// call. The handlers hold set by reference, so it has to outlive the widgets; the callers pass
// members of the window.
void TFrmSuchen::buildSetGroup(TSetControls &set, QWidget *parent, const QString &title, bool persons, int n)
{
    auto *group = new QGroupBox(title, parent);
    auto *layout = new QGridLayout(group);
    layout->setContentsMargins(2, 2, 2, 2);
    if (persons) {
        auto *chooser = new TSetChooser(group);
        chooser->setEditable(true);
        // Otherwise Return in the edit would add the typed text to the list as if it were a
        // person.
        chooser->setInsertPolicy(QComboBox::NoInsert);
        // A typed prefix is the user's: the chooser lists, it does not
        // complete.
        chooser->setCompleter(nullptr);
        chooser->OnDropDown = [this, &set] { FillPersonChooser(set); };
        // Wide enough for a name, whatever room the set list leaves.
        chooser->setMinimumContentsLength(22);
        // The width now depends on the 22 characters alone and does not change when the list is
        // filled anew at each opening.
        chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        set.Chooser = chooser;
    } else {
        set.Chooser = new TSetChooser(group);
    }
    // The kind and the number make the name unique: "CBPerson1", "CBStichwort2".
    set.Chooser->setObjectName(QString::fromLatin1(persons ? "CBPerson%1" : "CBStichwort%1").arg(n));
    set.List = new QListWidget(group);
    set.List->setObjectName(QString::fromLatin1(persons ? "LVPersMenge%1" : "LVStwMenge%1").arg(n));
    set.List->setViewMode(QListView::ListMode);
    // An empty set is a stop with no row to frame.
    ShowFocusFrame(set.List);
    set.Plus = new QToolButton(group);
    set.Plus->setText(QStringLiteral("+"));
    set.Minus = new QToolButton(group);
    set.Minus->setText(QStringLiteral("-"));
    set.Clear = new QToolButton(group);
    set.Clear->setText(QStringLiteral("C"));
    set.Nicht = new QCheckBox(QStringLiteral("NICHT"), group);
    set.Plus->setToolTip(QStringLiteral("#SuchStwPlus"));
    set.Minus->setToolTip(QStringLiteral("#SuchStwMinus"));
    set.Clear->setToolTip(QStringLiteral("#SuchStwClear"));
    layout->addWidget(set.Chooser, 0, 0, 1, 4);
    layout->addWidget(set.Plus, 1, 0);
    layout->addWidget(set.Minus, 1, 1);
    layout->addWidget(set.Clear, 1, 2);
    // For persons Extended stays nullptr, so code that handles both kinds of set must test it
    // before use.
    if (!persons) {
        set.Extended = new QToolButton(group);
        set.Extended->setText(QStringLiteral("..."));
        set.Extended->setToolTip(QStringLiteral("#SuchStwErw"));
        layout->addWidget(set.Extended, 1, 3);
        Connect(set.Extended, &QToolButton::clicked, this, [this, &set] { SetExtended(set); });
    }
    layout->addWidget(set.Nicht, 1, 4);
    // Column 5, behind "NICHT", over both rows. It is the column that stretches, so the set's list
    // gets the spare width.
    layout->addWidget(set.List, 0, 4 + 1, 2, 1);
    layout->setColumnStretch(5, 1);
    // The same handlers serve keywords and persons, and the captured flag tells them which kind
    // the set holds.
    Connect(set.Plus, &QToolButton::clicked, this, [this, &set, persons] { SetPlus(set, persons); });
    Connect(set.Minus, &QToolButton::clicked, this, [this, &set, persons] { SetMinus(set, persons); });
    Connect(set.Clear, &QToolButton::clicked, this, [this, &set, persons] { SetClear(set, persons); });
    Connect(set.Chooser, &QComboBox::currentIndexChanged, this, &TFrmSuchen::UpdateButtons);
    // Typing in a person chooser changes its text but not necessarily its index, so the signal
    // above alone would leave the buttons out of date.
    Connect(set.Chooser, &QComboBox::editTextChanged, this, &TFrmSuchen::UpdateButtons);
    Connect(set.List, &QListWidget::itemSelectionChanged, this, &TFrmSuchen::UpdateButtons);
    parent->layout()->addWidget(group);
}

// The keyword and the person page: the choice of groups, two sets beside
// it, the filter slot and the hit list.
QWidget *TFrmSuchen::buildSetsPage(bool persons)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *sets = new QWidget(page);
    auto *row = new QHBoxLayout(sets);
    row->setContentsMargins(0, 0, 0, 0);
    auto *groups = new QWidget(sets);
    auto *groupsLayout = new QVBoxLayout(groups);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    // One call builds either the person or the keyword controls, so it takes a call with each
    // value to set the members of both pages.
    if (persons) {
        groupsLayout->addWidget(new QLabel(QStringLiteral("Auswahl aus Personen-Gruppe:"), groups));
        CBPersGruppen = Named(new QComboBox(groups), "CBPersGruppen");
        groupsLayout->addWidget(CBPersGruppen);
        groupsLayout->addWidget(new QLabel(QStringLiteral("Suche nur in den Funktionen:"), groups));
        FBPersFkts = Named(new TFilterBox(groups), "FBPersFkts");
        FBPersFkts->setMaximumHeight(70);
        groupsLayout->addWidget(FBPersFkts);
        // The activated signal comes from the user's choice and not when code fills the box or
        // sets its index, so such code has to call PersGroupChanged itself if it needs it.
        Connect(CBPersGruppen, &QComboBox::activated, this, &TFrmSuchen::PersGroupChanged);
    } else {
        groupsLayout->addWidget(new QLabel(QStringLiteral("Auswahl aus Stichwort-Gruppen:"), groups));
        FBStwGruppen = Named(new TFilterBox(groups), "FBStwGruppen");
        FBStwGruppen->setMaximumHeight(90);
        groupsLayout->addWidget(FBStwGruppen);
        Connect(FBStwGruppen, &QListWidget::itemClicked, this, &TFrmSuchen::StwGroupsChanged);
    }
    row->addWidget(groups, 1);
    if (persons) {
        // buildSetGroup adds each group to the row itself, so the order of these calls is the
        // order from left to right.
        buildSetGroup(Pers1, sets, QStringLiteral("Personen-Menge 1:"), true, 1);
        buildSetGroup(Pers2, sets, QStringLiteral("UND Personen-Menge 2:"), true, 2);
    } else {
        buildSetGroup(Stw1, sets, QStringLiteral("Stichwort-Menge 1:"), false, 1);
        buildSetGroup(Stw2, sets, QStringLiteral("UND Stichwort-Menge 2:"), false, 2);
    }
    layout->addWidget(sets);
    auto *slot = new QVBoxLayout;
    layout->addLayout(slot);
    // The same property as on the text pages, so the filter panel can be moved onto either kind of
    // page in one way.
    page->setProperty("FilterSlot", QVariant::fromValue(static_cast<void *>(slot)));
    // A reference to the member itself, so the assignment below sets LVPers or LVStw directly.
    TSortListView *&list = persons ? LVPers : LVStw;
    list = makeList(page, persons ? "LVPers" : "LVStw", 0);
    layout->addWidget(list, 1);
    return page;
}

// Creates the messages once as children of the window; the %s in their texts are placeholders for
// the values of the case at hand.
void TFrmSuchen::makeDialogs()
{
    // Asks a question and so has the buttons yes and no, unlike the two notes below. The searched
    // text has a line of its own.
    DlgOderNicht = MakeMessage(this, "DlgOderNicht", QStringLiteral("Achtung!"), mtWarning,
        { QStringLiteral("Die Suche nach "), QStringLiteral("%s"),
            QStringLiteral("wird in den meisten Fällen fast alle Aufnahmen finden!"), QString(),
            QStringLiteral("Bei Verwendung von \"NICHT\" sollten"),
            QStringLiteral("die Begriffe mit \"UND\" verknüpft werden."), QString(),
            QStringLiteral("Soll die Suche dennoch durchgeführt werden?") },
        { mbYes, mbNo });
    // The order of the two placeholders matters: first the end date, then the start date.
    MsgDatumBereich = MakeMessage(this, "MsgDatumBereich", QStringLiteral("Hinweis!"), mtWarning,
        { QStringLiteral("Der Zeitraum des Aufnahme-Datums endet vor seinem Beginn:"),
            QStringLiteral("das Bis-Datum %s liegt vor dem Von-Datum %s."), QString(),
            QStringLiteral("Geben Sie ein Bis-Datum an, das nicht vor dem Von-Datum liegt.") });
    MsgAllFiltered = MakeMessage(this, "MsgAllFiltered", QStringLiteral("Hinweis!"), mtWarning,
        { QStringLiteral("Die aktuelle Auswahl und die Einstellungen bei den"),
            QStringLiteral("Filtern ist so, dass bereits alle in Frage kommenden"),
            QStringLiteral("Titel ausgefiltert werden, bevor diese nach den "),
            QStringLiteral("gesuchten Informationen überprüft werden können."), QString(),
            QStringLiteral("Ändern Sie die Auswahl bei den Filtern oder"),
            QStringLiteral("daktivieren Sie die zu verwendenen Filter.") });
}
