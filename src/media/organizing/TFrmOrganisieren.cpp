/*
 * Runs the organizing window, whose tab pages list media and recordings and sort them into
 * projects, locations, keywords, persons and classes. m_pageState says for each page whether it
 * must be built, needs only its flags rechecked or is ready; pageChanged acts on that state and
 * buildPage fills the page. The change hooks patch what is already shown and leave unbuilt lists
 * to their next filling. Choosing a single medium in the list or a node in a place tree sets the
 * shared CurrentMedium, which bars and quick info follow. The lists hold plain object pointers, so
 * clearPages must run before those objects go.
 */
#include "TFrmOrganisieren.h"

#include "ColumnMenu.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "EventGuard.h"
#include "FormHelpers.h"
#include "MediaModel.h"
#include "NodePictures.h"
#include "QuickInfoGrids.h"
#include "RecordingEntry.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TDMPiktogramme.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TLinkTreeView.h"
#include "TMediumInfo.h"
#include "TMyMemIniFile.h"
#include "TPlaceTreeView.h"
#include "TSLVHeader.h"
#include "TSortList.h"
#include "TSortListView.h"
#include "TStandortInfo.h"
#include "TUseBar.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Set by the constructor and cleared by the destructor of the same window. The location callbacks
// go through it and test it for null.
TFrmOrganisieren *g_window = nullptr;

struct ColumnDef
{
    const char *caption;
    // Becomes the column's Tag. Cell texts, comparisons, sort keys and ColumnInUse go by this
    // number and not by the column's position, so columns can be reordered without touching them.
    int kind;
    int width; // -1 the list's default width, 0 hidden
    Qt::Alignment alignment;
};

constexpr int DefaultWidth = 60;
// Room for the bar and its scale.
constexpr int UseBarHeight = 44;

// Kinds 10 to 15 get their captions from the database settings in ShowView; the texts given here
// for them stand only until then.
const ColumnDef MediaColumns[] = {
    { "Nr.", 1, -1, Qt::AlignLeft },
    { "Med.-Art", 2, -1, Qt::AlignLeft },
    { "Titel (des Mediums)", 3, 130, Qt::AlignLeft },
    { "Art", 6, -1, Qt::AlignLeft },
    { "Aufn.", 18, 39, Qt::AlignRight },
    { "Länge", 60, -1, Qt::AlignRight },
    { "Kapaz.", 94, -1, Qt::AlignRight },
    { "Verf.", 95, -1, Qt::AlignRight },
    { "Max.", 73, -1, Qt::AlignRight },
    { "Geschützt", 4, -1, Qt::AlignLeft },
    { "Projekt", 5, -1, Qt::AlignLeft },
    { "Standort", 7, 100, Qt::AlignLeft },
    { "Videonorm", 64, 65, Qt::AlignLeft },
    { "System", 91, 65, Qt::AlignLeft },
    { "Hersteller", 92, 0, Qt::AlignLeft },
    { "Typ", 93, 0, Qt::AlignLeft },
    { "Verliehen an", 20, 65, Qt::AlignLeft },
    { "Seit", 21, 80, Qt::AlignLeft },
    { "MedAnwInfosA", 10, 0, Qt::AlignLeft },
    { "MedAnwInfosB", 11, 0, Qt::AlignLeft },
    { "MedAnwInfosC", 12, 0, Qt::AlignLeft },
    { "MedAnwInfosD", 13, 0, Qt::AlignLeft },
    { "MedAnwInfosE", 14, 0, Qt::AlignLeft },
    { "MedAnwInfosF", 15, 0, Qt::AlignLeft },
};

// Kind 107, the title, has a special part: it is drawn by a branch of its own and breaks ties in
// sorting. Kinds 118 and 119 get their captions in ShowView.
const ColumnDef TitleColumns[] = {
    { "Titel", 107, 210, Qt::AlignLeft },
    { "Kat.", 108, -1, Qt::AlignLeft },
    { "Klassifizierung", 109, 130, Qt::AlignLeft },
    { "M-Art", 126, -1, Qt::AlignLeft },
    { "M-Nr/Pos", 100, 73, Qt::AlignRight },
    { "Index", 102, -1, Qt::AlignRight },
    { "Länge", 103, 48, Qt::AlignRight },
    { "LP", 130, 34, Qt::AlignHCenter },
    { "Datum", 106, 80, Qt::AlignLeft },
    { "Lö.", 131, 34, Qt::AlignHCenter },
    { "Gen.", 117, -1, Qt::AlignLeft },
    { "Aufn.-Gerät", 110, 60, Qt::AlignLeft },
    { "Bild-Qualität", 113, 60, Qt::AlignLeft },
    { "Bild-Info", 112, -1, Qt::AlignLeft },
    { "Ton-Qualität", 114, 60, Qt::AlignLeft },
    { "Ton-Info", 111, -1, Qt::AlignLeft },
    { "Kanal A", 115, -1, Qt::AlignLeft },
    { "Kanal B", 116, -1, Qt::AlignLeft },
    { "ExtraTextA", 118, -1, Qt::AlignLeft },
    { "ExtraTextB", 119, -1, Qt::AlignLeft },
    { "Extra-Text C", 120, -1, Qt::AlignLeft },
    { "Extra-Text D", 121, -1, Qt::AlignLeft },
};

// Turns the table's width into a width and a visible flag: -1 gives 60 and visible, 130 stays 130
// and visible, 0 gives a hidden column. So "Nr." starts 60 wide, while "Hersteller" starts hidden.
template<size_t N> void AddColumns(TSortListView *list, const ColumnDef (&defs)[N])
{
    for (const ColumnDef &def : defs)
        list->AddColumn(QString::fromUtf8(def.caption), def.width < 0 ? DefaultWidth : def.width,
            def.alignment, def.kind, def.width != 0);
    list->DefaultSort = 0;
    list->Loaded();
}

// Whether a column may be shown: the user-info columns of the media list
// and the extra-text columns of the title list only while the database
// uses them.
bool ColumnInUse(int kind)
{
    // The kind less the first of its range is the index into the settings: 10 to 15 give 0 to 5,
    // and 118 and 119 below give 0 and 1.
    if (kind >= 10 && kind <= 15)
        return DatabaseSettings.MediumInfoInUse[size_t(kind - 10)];
    if (kind == 118 || kind == 119)
        return DatabaseSettings.ExtraInUse[size_t(kind - 118)];
    return true;
}

// The captions, the names and the help contexts below are indexed by page number, as is the image
// table in SetPageIcons. All four must keep the same order, so a new page needs an entry in each.
const char *const PageCaptions[] = { "Medien", "Titel-/Aufnahmen-Liste", "Projekte", "Standorte",
    "Stichworte", "Personen", "Klassifizierungen" };
const char *const PageNames[]
    = { "TSMedien", "TSAufnahmen", "TSProjekte", "TSStandorte", "TSStichworte", "TSPersonen", "TSKlasse" };
// Each page has help of its own; the window's help is that of the shown page.
const int PageHelpContexts[] = { 140, 432, 28, 379, 6, 362, 9 };

// The hourglass while a page is built; restored whatever happens.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, so a copy would restore twice what was set once; hence no
    // copying.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// This helper and the two after it test FrmMenue() first, so the window also works while there is
// no main form; the quick info or button update is then left out.
void ShowMediumQuickInfo(TMediumInfo *medium)
{
    if (TFrmMenue *menu = FrmMenue())
        menu->ShowMediumQuickInfo(medium);
}

void ShowRecordingQuickInfo(TAufnInfo *recording)
{
    if (TFrmMenue *menu = FrmMenue())
        menu->ShowRecordingQuickInfo(recording, nullptr);
}

void UpdateToolButtons()
{
    if (TFrmMenue *menu = FrmMenue())
        menu->UpdateToolButtons();
}

// The tabs show the pictogram of what their page lists; the titles, which
// have no pictogram of their own, a book.
void SetPageIcons(QTabWidget *pages)
{
    const int images[TFrmOrganisieren::PageCount]
        = { PicKassette, PicThema, PicProjekt, PicStandort, PicStichwort, PicPerson, PicKlasse };
    for (int page = 0; page < TFrmOrganisieren::PageCount; ++page)
        pages->setTabIcon(page, NodePictures::Icon(images[page]));
}

} // namespace

TFrmOrganisieren *FrmOrganisieren()
{
    return g_window;
}

TFrmOrganisieren::TFrmOrganisieren(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmOrganisieren"));
    setWindowTitle(QStringLiteral("Organisieren"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    SCMain = new QScrollArea(this);
    SCMain->setObjectName(QStringLiteral("SCMain"));
    SCMain->setWidgetResizable(true);
    SCMain->setFrameShape(QFrame::NoFrame);
    // The box scrolls to the control that Tab reaches; as a stop of its own
    // it took the focus after the main toolbar's last button and showed none.
    SCMain->setFocusPolicy(Qt::NoFocus);
    // Made without a parent because setWidget below hands it to the scroll area, which owns it
    // from then on.
    PnClient = new QWidget;
    PnClient->setObjectName(QStringLiteral("PnClient"));
    PnClient->setMinimumWidth(748);
    SCMain->setWidget(PnClient);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(SCMain);

    PageControl1 = new QTabWidget(PnClient);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (int page = 0; page < PageCount; ++page) {
        Pages[page] = new QWidget;
        Pages[page]->setObjectName(QString::fromLatin1(PageNames[page]));
        SetHelpContext(Pages[page], PageHelpContexts[page]);
        PageControl1->addTab(Pages[page], QString::fromUtf8(PageCaptions[page]));
    }
    PageControl1->setIconSize(QSize(PictogramSize, PictogramSize));
    SetPageIcons(PageControl1);
    auto *client = new QVBoxLayout(PnClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(PageControl1);

    buildMediaPage();
    buildTitlePage();
    buildPlacePages();
    // Must be set before buildLinkPage, which builds the keyword page and the person page from the
    // same kind of controls struct.
    Pers.page = TLinkPage::Persons;
    buildLinkPage(Stw);
    buildLinkPage(Pers);
    PMLinks = new QMenu(this);
    buildClassPage();

    m_pageState.fill(MustBuild);
    // Creation activates "Standorte" without building it; the stored page
    // follows with the database.
    {
        const QSignalBlocker blocker(PageControl1);
        PageControl1->setCurrentIndex(PageStandorte);
    }
    SetHelpContext(this, PageHelpContexts[PageStandorte]);
    // Connected only after all pages exist. Adding the first tab already changes the current
    // index, and pageChanged would then work on lists that are not made yet.
    Connect(PageControl1, &QTabWidget::currentChanged, this, &TFrmOrganisieren::pageChanged);

    g_window = this;
    SetChangeListener(ChangeListenerSlot::OrganizingWindow, this);
    // The three callbacks capture nothing and go through g_window, so a call after the window's
    // end finds null and not a dangling pointer.
    OnStandortAdded = [](TStandortInfo *location) {
        if (g_window)
            g_window->StandortAdded(location);
    };
    OnStandortRenamed = [](TStandortInfo *location) {
        if (g_window)
            g_window->StandortRenamed(location);
    };
    OnStandortDeleted = [](TStandortInfo *location) {
        if (g_window)
            g_window->StandortDeleted(location);
    };

    hookLinks();

    // A window made while a database is open has missed the opening and catches up here. Without
    // one the pages stay unbuilt until DatabaseOpened is called.
    if (DatabaseIni)
        DatabaseOpened();
    m_showLocationBars = DatabaseSettings.ShowOccupancy;
    // The four bars share two handlers. Each passes itself along, and barMedium works out from it
    // which medium the bar shows.
    for (TUseBar *bar : { UBKassListe, UBProjekte, UBBelegungL, UBBelegungR }) {
        bar->OnClick = [this](TUseBar *sender, PUsedInfo segment) { useBarClick(sender, segment); };
        bar->OnDblClick = [this](TUseBar *sender, PUsedInfo segment) { useBarDblClick(sender, segment); };
    }
    UBProjekte->hide();
    UBBelegungL->hide();
    UBBelegungR->hide();
}

TFrmOrganisieren::~TFrmOrganisieren()
{
    // The hooks go first, so no change report reaches a window being taken down. DatabaseClosed
    // still needs the lists and trees, which Qt deletes only after this body has run.
    unhook();
    DatabaseClosed();
    // The pointer may belong to a window made later, which must keep it.
    if (g_window == this)
        g_window = nullptr;
}

void TFrmOrganisieren::unhook()
{
    // A listener that another object has put into the slot since then stays installed.
    if (ChangeListener(ChangeListenerSlot::OrganizingWindow) == this)
        SetChangeListener(ChangeListenerSlot::OrganizingWindow, nullptr);
    OnStandortAdded = nullptr;
    OnStandortRenamed = nullptr;
    OnStandortDeleted = nullptr;
    unhookLinks();
}

void TFrmOrganisieren::buildMediaPage()
{
    QWidget *page = Pages[PageMedien];
    LVKassetten = new TSortListView(page);
    LVKassetten->setObjectName(QStringLiteral("LVKassetten"));
    LVKassetten->MultiSelect = true;
    AddColumns(LVKassetten, MediaColumns);
    MakeColumnMenu(this, LVKassetten, QStringLiteral("PMKassCols"), ColumnInUse);
    // A row holds only the object's pointer; the text of a cell is made from it on request, by the
    // Tag of the column.
    LVKassetten->OnGetCellText = [](TSortListView *list, int col, int row, bool, QString &text) {
        text = MediumColumnText(
            list->Columns()[col]->Tag, static_cast<const TMediumInfo *>(list->GetItem(row)));
    };
    LVKassetten->OnCompare = [](TSortListView *list, void *a, void *b, int &result) {
        // Without a sort column the media are compared by kind 1. Equal values fall back on the
        // medium number, and the result is turned round only after that, so ties run backwards too
        // in a descending list.
        const int kind = list->SortColumn >= 0 ? list->Columns()[list->SortColumn]->Tag : 1;
        const auto *first = static_cast<const TMediumInfo *>(a);
        const auto *second = static_cast<const TMediumInfo *>(b);
        result = CompareMedia(kind, first, second, false);
        if (result == 0)
            result = CompareMediumNumbers(first, second);
        if (list->SortDescending)
            result = -result;
    };
    LVKassetten->OnChangeSelection = [this](TSortListView *) { mediaSelectionChanged(); };
    LVKassetten->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter on the list itself catches its keys and the menu key. The one set on the viewport
    // further down is needed for double clicks, which Qt delivers to the viewport.
    LVKassetten->installEventFilter(this);
    UBKassListe = new TUseBar(page);
    UBKassListe->setObjectName(QStringLiteral("UBKassListe"));
    UBKassListe->setFixedHeight(UseBarHeight);
    UBKassListe->hide();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(LVKassetten, 1);
    layout->addWidget(UBKassListe);

    PMKassListe = new QMenu(this);
    PMKassListe->setObjectName(QStringLiteral("PMKassListe"));
    Connect(LVKassetten, &QWidget::customContextMenuRequested, this, &TFrmOrganisieren::mediaListMenu);
    LVKassetten->viewport()->installEventFilter(this);
}

void TFrmOrganisieren::buildTitlePage()
{
    QWidget *page = Pages[PageAufnahmen];
    LVAufnahmen = new TSortListView(page);
    LVAufnahmen->setObjectName(QStringLiteral("LVAufnahmen"));
    AddColumns(LVAufnahmen, TitleColumns);
    QMenu *titleColumns = MakeColumnMenu(this, LVAufnahmen, QStringLiteral("PMAufnCols"), ColumnInUse);
    titleColumns->addSeparator();
    QAction *exportList = titleColumns->addAction(QStringLiteral("Liste e&xportieren ..."));
    exportList->setObjectName(QStringLiteral("MI_ListeExportieren"));
    Connect(exportList, &QAction::triggered, this, &TFrmOrganisieren::ExportTitleList);
    LVAufnahmen->OnGetCellText = [](TSortListView *list, int col, int row, bool, QString &text) {
        text = RecordingColumnText(
            list->Columns()[col]->Tag, static_cast<const TAufnInfo *>(list->GetItem(row)), false, false);
    };
    // Erasable recordings in grey; the title in the database's title order,
    // 10 pixels in, the place an erasable one marks.
    LVAufnahmen->OnDrawCell = [](TSortListView *list, QPainter &painter, int col, int row, const QRect &cell,
                                  bool selected, bool &handled) {
        const auto *recording = static_cast<const TAufnInfo *>(list->GetItem(row));
        const bool erasable = recording && RecordingIsErasable(recording);
        const bool title = list->Columns()[col]->Tag == 107;
        // Cells that are neither a title nor of an erasable recording return with handled
        // untouched and are left to the list. Only the others are drawn here, with the painter's
        // state saved and restored around it.
        if (!recording || (!erasable && !title))
            return;
        handled = true;
        painter.save();
        if (erasable)
            painter.setPen(selected ? QColor(Qt::lightGray) : QColor(Qt::gray));
        const QRect inner = cell.adjusted(4, 0, -4, 0);
        // A title starts 14 pixels from the left edge of its cell, 4 of margin and 10 of indent.
        // In a column 210 wide that leaves 210 - 4 - 4 - 10 = 192 pixels before the text is cut
        // with an ellipsis.
        QRect textRect = inner.adjusted(title ? 10 : 0, 0, 0, 0);
        QString text;
        Qt::Alignment alignment = list->Columns()[col]->ColAlignment & Qt::AlignHorizontal_Mask;
        if (title) {
            // The drawn title follows the TitleSort setting and may therefore differ from the text
            // that OnGetCellText gives for the same cell.
            text = ToSingleLine(RecordingTitleText(recording, DatabaseSettings.TitleSort));
            alignment = Qt::AlignLeft;
        } else {
            text = RecordingColumnText(list->Columns()[col]->Tag, recording, false, false);
        }
        painter.drawText(textRect,
            int(alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextHideMnemonic),
            painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
        painter.restore();
    };
    LVAufnahmen->OnCompare = [](TSortListView *list, void *a, void *b, int &result) {
        // Works like the comparison of the media list, with the title kind 107 in both roles: as
        // the order without a sort column and as the tie breaker.
        const int kind = list->SortColumn >= 0 ? list->Columns()[list->SortColumn]->Tag : 107;
        const auto *first = static_cast<const TAufnInfo *>(a);
        const auto *second = static_cast<const TAufnInfo *>(b);
        result = CompareRecordings(kind, first, second, false);
        if (result == 0)
            result = CompareRecordings(107, first, second, false);
        if (list->SortDescending)
            result = -result;
    };
    // A hundred thousand titles sort by keys made once per title.
    LVAufnahmen->OnGetSortKey = [](TSortListView *list, void *item, std::string &key) {
        // Must give the same ascending order as OnCompare: first the sort column, then the title
        // appended to break ties. The key leaves out the direction. A change to one of the two
        // callbacks has to be made in the other, or the order would depend on which one the list
        // uses. False is returned when either part cannot be made.
        const int kind = list->SortColumn >= 0 ? list->Columns()[list->SortColumn]->Tag : 107;
        const auto *recording = static_cast<const TAufnInfo *>(item);
        return AppendRecordingSortKey(kind, recording, false, key)
            && AppendRecordingSortKey(107, recording, false, key);
    };
    LVAufnahmen->OnChangeSelection = [](TSortListView *list) {
        auto *recording = static_cast<TAufnInfo *>(list->GetSelectedItem());
        // A cleared selection leaves CurrentMedium and the quick info as they were.
        if (!recording)
            return;
        // The pseudo medium must not become CurrentMedium; the recording's own quick info is shown
        // all the same.
        if (recording->Medium && recording->Medium != PseudoMedium())
            CurrentMedium = recording->Medium;
        ShowRecordingQuickInfo(recording);
        UpdateToolButtons();
    };
    LVAufnahmen->installEventFilter(this);
    LVAufnahmen->viewport()->installEventFilter(this);
    LVAufnahmen->setContextMenuPolicy(Qt::CustomContextMenu);
    PMAufnListe = new QMenu(this);
    PMAufnListe->setObjectName(QStringLiteral("PMAufnListe"));
    Connect(LVAufnahmen, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Below the last row there is no row and so no menu. Otherwise the row is selected before
        // the menu opens, so the selection and the recording handed to the menu agree.
        const int row = LVAufnahmen->ItemAtPos(pos.x(), pos.y());
        if (row < 0)
            return;
        LVAufnahmen->SetSelectedIndex(row);
        auto *recording = static_cast<TAufnInfo *>(LVAufnahmen->GetItem(row));
        recordingMenu(PMAufnListe, recording, true, LVAufnahmen->viewport()->mapToGlobal(pos));
    });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(LVAufnahmen);
}

// Wires up one place tree. The project tree and both location trees are made here, so a handler
// asks for the tree's Kind, or compares tree pointers, where they differ.
TPlaceTreeView *TFrmOrganisieren::makePlaceTree(TPlaceTree kind, QWidget *parent, const char *name)
{
    auto *tree = new TPlaceTreeView(kind, parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->OnDrop = [this](TPlaceTreeView *source, const TOrgNode &dragged, TPlaceTreeView *target,
                       const TOrgNode &onto) { PlaceDrop(source, dragged, target, onto); };
    Connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint &pos) {
        // A right click selects the node first.
        if (QTreeWidgetItem *item = tree->itemAt(pos))
            tree->setCurrentItem(item);
        placeContextMenu(tree, pos);
    });
    Connect(tree, &QTreeWidget::itemSelectionChanged, this, [this, tree] { placeNodeChosen(tree); });
    // Qt sends itemChanged for texts set by the program as well as for edited ones. Code that
    // writes the name of a location into these trees must therefore block their signals, as
    // StandortRenamed does.
    Connect(tree, &QTreeWidget::itemChanged, this, [this, tree](QTreeWidgetItem *item) {
        const TOrgNode node = TPlaceTreeView::NodeOf(item);
        if (node.level == 0 && tree->Kind() == TPlaceTree::Locations)
            RenameLocation(tree, node, item->text(0));
    });
    Connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const TOrgNode node = TPlaceTreeView::NodeOf(item);
        if (node.level == 2) {
            RecordingInfos(NodeRecording(node));
        } else if (TMediumInfo *medium = NodeMedium(node); medium && FrmMenue()) {
            // The media window on that medium.
            CurrentMedium = medium;
            FrmMenue()->ShowViewNumber(ViewMedienVerw, -1);
        }
    });
    tree->installEventFilter(this);
    return tree;
}

void TFrmOrganisieren::buildPlacePages()
{
    QWidget *projects = Pages[PageProjekte];
    TVProjekte = makePlaceTree(TPlaceTree::Projects, projects, "TVProjekte");
    UBProjekte = new TUseBar(projects);
    UBProjekte->setObjectName(QStringLiteral("UBProjekte"));
    UBProjekte->setFixedHeight(UseBarHeight);
    auto *projectRow = new QHBoxLayout(projects);
    auto *projectColumn = new QVBoxLayout;
    projectColumn->addWidget(TVProjekte, 1);
    projectColumn->addWidget(UBProjekte);
    projectRow->addLayout(projectColumn, 1);
    projectRow->addWidget(buildProjectEditor(projects));

    QWidget *locations = Pages[PageStandorte];
    // Makes one half of the location page and hands tree, combo and bar back through the reference
    // parameters, so that both halves stay alike.
    const auto side = [&](const char *treeName, const char *comboName, const char *barName,
                          TPlaceTreeView *&tree, QComboBox *&combo, TUseBar *&bar) {
        auto *column = new QVBoxLayout;
        auto *top = new QHBoxLayout;
        auto *label = new QLabel(QStringLiteral("Gehe zu Medium:"), locations);
        combo = new QComboBox(locations);
        combo->setObjectName(QString::fromLatin1(comboName));
        label->setBuddy(combo);
        top->addWidget(label);
        top->addWidget(combo, 1);
        tree = makePlaceTree(TPlaceTree::Locations, locations, treeName);
        bar = new TUseBar(locations);
        bar->setObjectName(QString::fromLatin1(barName));
        bar->setFixedHeight(UseBarHeight);
        column->addLayout(top);
        column->addWidget(tree, 1);
        column->addWidget(bar);
        return column;
    };
    auto *row = new QHBoxLayout(locations);
    row->addLayout(side("StandorteL", "CBKassettenL", "UBBelegungL", StandorteL, CBKassettenL, UBBelegungL));
    row->addLayout(side("StandorteR", "CBKassettenR", "UBBelegungR", StandorteR, CBKassettenR, UBBelegungR));
    // A drag on the location page ends on either of its trees.
    StandorteL->DropTrees = { StandorteL, StandorteR };
    StandorteR->DropTrees = { StandorteR, StandorteL };
    // Gives the member a valid tree before any node is chosen; placeNodeChosen then moves it to
    // the location tree used last.
    m_lastLocationTree = StandorteL;
    // The combos follow the tree's selection; choosing a medium there shows
    // it in its tree.
    for (auto [tree, combo] :
        { std::pair { StandorteL, CBKassettenL }, std::pair { StandorteR, CBKassettenR } }) {
        // activated is sent only for a choice the user makes, not for setCurrentIndex. So
        // showMediumInCombo can follow the tree's selection without selecting in the tree a second
        // time.
        Connect(combo, QOverload<int>::of(&QComboBox::activated), this, [tree, combo](int index) {
            if (index >= 0)
                tree->SelectNode({ 1, combo->itemData(index).toInt() }, false);
        });
    }

    PMStandorte = new QMenu(this);
    PMStandorte->setObjectName(QStringLiteral("PMStandorte"));
    PMProjekte = new QMenu(this);
    PMProjekte->setObjectName(QStringLiteral("PMProjekte"));
    PMKassetten = new QMenu(this);
    PMKassetten->setObjectName(QStringLiteral("PMKassetten"));
    PMAufn = new QMenu(this);
    PMAufn->setObjectName(QStringLiteral("PMAufn"));
}

// View protocol ------------------------------------------------------------

void TFrmOrganisieren::ShowView(int page)
{
    for (TUseBar *bar : { UBKassListe, UBProjekte, UBBelegungL, UBBelegungR })
        ApplyUseBarColors(bar);
    // The user-info and extra columns are named by the database's options.
    for (int i = 0; i < LVKassetten->Columns().Count(); ++i) {
        TSLVHeaderSection *column = LVKassetten->Columns()[i];
        // Set again on each showing, because another database may have other names. Tag 12, for
        // example, takes MediumInfoName[2].
        if (column->Tag >= 10 && column->Tag <= 15)
            column->SetCaption(DatabaseSettings.MediumInfoName[column->Tag - 10]);
    }
    for (int i = 0; i < LVAufnahmen->Columns().Count(); ++i) {
        TSLVHeaderSection *column = LVAufnahmen->Columns()[i];
        if (column->Tag == 118 || column->Tag == 119)
            column->SetCaption(DatabaseSettings.ExtraCaption[column->Tag - 118]);
    }
    // The pictograms are the open database's.
    SetPageIcons(PageControl1);
    if (CurrentMedium)
        LVKassetten->SelectOnly(CurrentMedium);
    // Starts at the project page, as pageChanged rechecks flags only from there on. A page that is
    // still to be built keeps MustBuild, since building it does more than a recheck.
    for (int p = PageProjekte; p < PageCount; ++p)
        if (m_pageState[p] == Built)
            m_pageState[p] = FlagsStale;
    SelectPageWith(page, nullptr, nullptr);
}

void TFrmOrganisieren::SelectPage(int page)
{
    SelectPageWith(page, nullptr, nullptr);
}

void TFrmOrganisieren::SelectItem(int page, TMediumInfo *medium, TAufnInfo *recording)
{
    SelectPageWith(page, medium, recording);
}

int TFrmOrganisieren::ActivePage() const
{
    return PageControl1->currentIndex();
}

void TFrmOrganisieren::OptionsApplied()
{
    for (TUseBar *bar : { UBKassListe, UBProjekte, UBBelegungL, UBBelegungR })
        ApplyUseBarColors(bar);
    // Read before the pages are rebuilt, because placeNodeChosen decides by it whether a bar is
    // shown.
    m_showLocationBars = DatabaseSettings.ShowOccupancy;
    InvalidatePages();
}

void TFrmOrganisieren::CatalogueReloaded()
{
    // All pages are emptied first. InvalidatePages refills only the page in front, and the others
    // would keep pointers to objects of the former catalogue until they are shown.
    clearPages();
    InvalidatePages();
}

void TFrmOrganisieren::InvalidatePages()
{
    m_pageState.fill(MustBuild);
    // The page in front gets no change signal, so it is rebuilt by a direct call; the others wait
    // until their tab is chosen.
    pageChanged(PageControl1->currentIndex());
}

// The common path of ShowView, SelectPage and SelectItem: it brings the page to the front, sees
// that it is filled and then selects the recording or, without one, the medium. If the page in
// front is not one for such an object, it changes to the title list or the media list. A page
// outside the range, such as -1, keeps the current one.
void TFrmOrganisieren::SelectPageWith(int page, TMediumInfo *medium, TAufnInfo *recording)
{
    if (page >= 0 && page < PageCount) {
        // Setting the index already shown sends no signal, so pageChanged is called directly; it
        // builds or rechecks the page if needed and renews the quick info.
        if (PageControl1->currentIndex() == page) {
            pageChanged(page);
        } else {
            PageControl1->setCurrentIndex(page);
        }
    }
    // Covers a page number outside the range, where nothing above has run: the page in front may
    // still be unbuilt, and selecting needs filled lists and trees.
    if (m_pageState[ActivePage()] == MustBuild)
        pageChanged(ActivePage());
    const int active = ActivePage();
    if (recording) {
        // If the project tree does not find the recording, nothing further happens: the page is
        // not left, and none of the branches below applies to it.
        if (active == PageProjekte && TVProjekte->SelectNode({ 2, recording->LfdNr }, false))
            return;
        if (active == PageStichworte || active == PagePersonen) {
            TLinkTreeView *right = active == PageStichworte ? Stw.right : Pers.right;
            // The keyword and person pages show a recording as a top node of their right tree.
            // Without such a node the title list takes over below.
            if (QTreeWidgetItem *item = right->TopOfRecording(recording->LfdNr)) {
                right->Select(item);
                return;
            }
        }
        if (active != PageAufnahmen && active != PageProjekte && active != PageStandorte)
            PageControl1->setCurrentIndex(PageAufnahmen);
        // Asked anew, because the page may just have changed while the variable active still holds
        // the former one.
        if (ActivePage() == PageAufnahmen)
            LVAufnahmen->SetSelectedItem(recording);
        else if (ActivePage() == PageStandorte)
            StandorteL->SelectNode({ 2, recording->LfdNr }, false);
    } else if (medium) {
        // A medium asked for on the keyword page, for example, leads to the media list, whereas
        // the project and location pages select it in their own tree.
        if (active != PageMedien && active != PageProjekte && active != PageStandorte)
            PageControl1->setCurrentIndex(PageMedien);
        if (ActivePage() == PageMedien)
            LVKassetten->SelectOnly(medium);
        else if (ActivePage() == PageStandorte)
            StandorteL->SelectNode({ 1, medium->LfdNr }, true);
        else if (ActivePage() == PageProjekte)
            TVProjekte->SelectNode({ 1, medium->LfdNr }, true);
    }
}

// Runs on each change of tab and by direct call for the page in front. It does the work the page's
// state asks for and then renews the quick info and the tool buttons, so calling it again for a
// ready page only repeats the latter.
void TFrmOrganisieren::pageChanged(int page)
{
    if (page < 0 || page >= PageCount)
        return;
    SetHelpContext(this, PageHelpContexts[page]);
    if (m_pageState[page] == MustBuild) {
        WaitCursor wait;
        buildPage(page);
        // Set only after buildPage has returned, so a page whose filling throws is built again on
        // the next try. The class page goes back to MustBuild and is therefore refilled each time
        // it is shown.
        m_pageState[page] = page == PageKlasse ? MustBuild : Built;
    } else if (m_pageState[page] == FlagsStale) {
        m_pageState[page] = Built;
        if (page == PageProjekte)
            TVProjekte->RecheckFlags();
        if (page == PageStandorte) {
            StandorteL->RecheckFlags();
            StandorteR->RecheckFlags();
        }
        if (page == PageStichworte || page == PagePersonen) {
            LinkPageControls &links = page == PageStichworte ? Stw : Pers;
            links.left->RecheckFlags();
            links.right->RecheckFlags();
        }
    }
    // The project, keyword, person and class pages are not named here and leave the quick info as
    // it stands when they come to the front.
    if (page == PageMedien || page == PageStandorte)
        ShowMediumQuickInfo(CurrentMedium);
    else if (page == PageAufnahmen)
        ShowRecordingQuickInfo(static_cast<TAufnInfo *>(LVAufnahmen->GetSelectedItem()));
    UpdateToolButtons();
}

// Only fills the page; keeping m_pageState in step is left to pageChanged, so other code should go
// through that and not call this directly.
void TFrmOrganisieren::buildPage(int page)
{
    switch (page) {
    case PageMedien:
        fillMediaList();
        break;
    case PageAufnahmen:
        fillTitleList();
        break;
    case PageProjekte:
        TVProjekte->Fill();
        break;
    case PageStandorte:
        StandorteL->Fill();
        StandorteR->Fill();
        fillCombos();
        break;
    case PageStichworte:
    case PagePersonen: {
        LinkPageControls &links = page == PageStichworte ? Stw : Pers;
        fillLinkBoxes(links);
        FillLinkTrees(links, true, true);
        break;
    }
    case PageKlasse:
        fillClassPage();
        break;
    default:
        break;
    }
}

void TFrmOrganisieren::fillMediaList()
{
    LVKassetten->BeginUpdate();
    LVKassetten->Clear();
    std::vector<void *> media;
    const TSortList &list = MediaInNumberOrder();
    for (int i = 0; i < list.Count(); ++i)
        media.push_back(list.Items(i));
    LVKassetten->AddItems(media);
    LVKassetten->EndUpdate();
    // Clearing the list took the selection with it, so it is restored from CurrentMedium. The call
    // after it sets bar and quick info right even when there was no medium to restore.
    if (CurrentMedium)
        LVKassetten->SelectOnly(CurrentMedium);
    mediaSelectionChanged();
}

void TFrmOrganisieren::fillTitleList()
{
    LVAufnahmen->BeginUpdate();
    LVAufnahmen->Clear();
    std::vector<void *> recordings;
    const TSortList &list = RecordingsByTitle();
    for (int i = 0; i < list.Count(); ++i) {
        auto *recording = list.Item<TAufnInfo>(i);
        // The same test decides in RecordingAdded and RecordingChanged. The three must agree, or
        // recordings would appear or vanish with the next refill.
        if (ListedInTrees(recording))
            recordings.push_back(recording);
    }
    LVAufnahmen->AddItems(recordings);
    LVAufnahmen->EndUpdate();
}

void TFrmOrganisieren::fillCombos()
{
    for (QComboBox *combo : { CBKassettenL, CBKassettenR }) {
        combo->clear();
        const TSortList &list = MediaInNumberOrder();
        for (int i = 0; i < list.Count(); ++i) {
            const TMediumInfo *medium = list.Item<TMediumInfo>(i);
            // The number kept as item data is what the hooks and the tree selection look an entry
            // up by; the text alone may change while the entry stays.
            combo->addItem(MediumNumberText(medium), medium->LfdNr);
        }
        // The first entry added to an empty combo becomes current by itself; -1 shows none until a
        // node is chosen.
        combo->setCurrentIndex(-1);
    }
}

void TFrmOrganisieren::showMediumInCombo(TPlaceTreeView *tree, const TMediumInfo *medium)
{
    // The project tree has no combo and gives nullptr here. A medium that the combo does not list
    // gives -1 and clears the choice, just as no medium does.
    QComboBox *combo = tree == StandorteL ? CBKassettenL : tree == StandorteR ? CBKassettenR : nullptr;
    if (combo)
        combo->setCurrentIndex(medium ? combo->findData(medium->LfdNr) : -1);
}

void TFrmOrganisieren::mediaSelectionChanged()
{
    // CurrentMedium changes only with exactly one selected row. With none or several it keeps its
    // value, the bar is hidden and the quick info gets nullptr.
    if (LVKassetten->GetSelCount() == 1) {
        CurrentMedium = static_cast<TMediumInfo *>(LVKassetten->GetSelItem(0));
        FillUseBar(UBKassListe, CurrentMedium);
        UBKassListe->show();
    } else {
        UBKassListe->hide();
    }
    // This also runs when the list is changed while another page is in front, and the quick info
    // then belongs to that page.
    if (ActivePage() == PageMedien && isVisible())
        ShowMediumQuickInfo(LVKassetten->GetSelCount() == 1 ? CurrentMedium : nullptr);
}

TMediumInfo *TFrmOrganisieren::barMedium(const TUseBar *bar) const
{
    // This bar shows only while one row is selected, and that selection has set CurrentMedium. The
    // other bars go by the selected node of the tree above them, where a recording node stands for
    // the medium it is on.
    if (bar == UBKassListe)
        return CurrentMedium;
    const TPlaceTreeView *tree = bar == UBBelegungL ? StandorteL
        : bar == UBBelegungR                        ? StandorteR
                                                    : TVProjekte;
    const TOrgNode node = tree->SelectedNode();
    if (node.level == 2) {
        TAufnInfo *recording = NodeRecording(node);
        return recording ? recording->Medium : nullptr;
    }
    return NodeMedium(node);
}

void TFrmOrganisieren::useBarClick(TUseBar *bar, PUsedInfo segment)
{
    // Qt reports the release after a double click as a click of its own.
    if (m_skipBarClick) {
        // The flag holds for one click only, so the next one counts again.
        m_skipBarClick = false;
        return;
    }
    if (!segment) {
        const bool show = !bar->ShowCapacity();
        bar->SetShowCapacity(show);
        // The choice goes into the settings for as long as the program runs and, with a database
        // open, into its ini file for the next time. Only the clicked bar is switched here.
        DatabaseSettings.ShowCapacity = show;
        if (DatabaseIni)
            DatabaseIni->WriteBool(QStringLiteral("Anzeige"), QStringLiteral("Kapazität"), show);
    } else if (!segment->Free && segment->Data) {
        RecordingInfos(static_cast<TAufnInfo *>(segment->Data));
    }
}

void TFrmOrganisieren::useBarDblClick(TUseBar *bar, PUsedInfo segment)
{
    m_skipBarClick = true;
    if (!segment) {
        useBarClick(bar, nullptr);
        m_skipBarClick = true;
        return;
    }
    TMediumInfo *medium = barMedium(bar);
    // Only free space takes a new recording, and only if the bar's medium can be found. Start,
    // length and long-play mark of the gap go along to NewRecording.
    if (!segment->Free || !medium)
        return;
    NewRecording(medium, int(segment->Start), int(segment->Length), segment->LongPlay);
    // The medium is asked for again and not taken from the variable, since the tree's selection
    // may be another one after NewRecording.
    if (bar != UBKassListe)
        FillUseBar(bar, barMedium(bar));
}

void TFrmOrganisieren::placeNodeChosen(TPlaceTreeView *tree)
{
    if (tree->Kind() == TPlaceTree::Locations)
        m_lastLocationTree = tree;
    const TOrgNode node = tree->SelectedNode();
    TMediumInfo *medium = nullptr;
    TAufnInfo *recording = nullptr;
    // Level 1 is a medium and level 2 a recording, which stands for its medium in combo and bar. A
    // place, level 0, leaves medium null: the combo is cleared and the bar hidden, but
    // CurrentMedium keeps its value.
    if (node.level == 1)
        medium = NodeMedium(node);
    if (node.level == 2) {
        recording = NodeRecording(node);
        medium = recording ? recording->Medium : nullptr;
    }
    if (medium)
        CurrentMedium = medium;
    showMediumInCombo(tree, medium);
    TUseBar *bar = tree == StandorteL ? UBBelegungL : tree == StandorteR ? UBBelegungR : UBProjekte;
    // The one setting governs the project page's bar as well as the two location bars. FillUseBar
    // comes before show, so the bar does not appear with its former content.
    if (m_showLocationBars && medium) {
        FillUseBar(bar, medium);
        bar->show();
    } else {
        bar->hide();
    }
    // Nodes can also be selected while the window is hidden; the quick info is then left alone.
    if (!isVisible())
        return;
    if (recording)
        ShowRecordingQuickInfo(recording);
    else
        ShowMediumQuickInfo(medium ? medium : CurrentMedium);
}

void TFrmOrganisieren::DatabaseOpened()
{
    // Comes before the test for the ini file, because the pages must show the new data even when
    // there are no stored layouts to load.
    InvalidatePages();
    if (!DatabaseIni)
        return;
    LVKassetten->LoadLayout(DatabaseIni.get());
    LVAufnahmen->LoadLayout(DatabaseIni.get());
    loadLinkSettings();
    const int page = DatabaseIni->ReadInteger(objectName(), QStringLiteral("PageControl1"), PageMedien);
    // A stored page outside the range, say 9 with 7 pages, falls back on the media page. Changing
    // the index sends the signal that builds the page; if the page is the one already in front,
    // InvalidatePages has built it.
    PageControl1->setCurrentIndex(page >= 0 && page < PageCount ? page : PageMedien);
}

void TFrmOrganisieren::DatabaseClosed()
{
    // Has to be called while DatabaseIni is still open, or page and layouts are not stored. Saving
    // comes before clearPages, so what is stored is the state the user left.
    if (DatabaseIni) {
        DatabaseIni->WriteInteger(objectName(), QStringLiteral("PageControl1"), ActivePage());
        LVKassetten->SaveLayout(DatabaseIni.get());
        LVAufnahmen->SaveLayout(DatabaseIni.get());
        saveLinkSettings();
    }
    clearPages();
}

void TFrmOrganisieren::clearPages()
{
    // Drops what the pages hold of the database, rows, nodes and combo entries alike. It must run
    // before the media and recordings are freed, because the two lists keep their bare pointers.
    LVKassetten->Clear();
    LVAufnahmen->Clear();
    for (TPlaceTreeView *tree : placeTrees())
        tree->clear();
    CBKassettenL->clear();
    CBKassettenR->clear();
    clearLinkPages();
    UBKassListe->hide();
    m_pageState.fill(MustBuild);
}

// Change hooks -------------------------------------------------------------

QList<TPlaceTreeView *> TFrmOrganisieren::placeTrees() const
{
    // The hooks that follow reach the place trees through this list; a further tree has to be
    // added here to take part in changes.
    return { StandorteL, StandorteR, TVProjekte };
}

void TFrmOrganisieren::refreshMediumNodes(const TMediumInfo *medium, bool going)
{
    for (TPlaceTreeView *tree : placeTrees())
        tree->RefreshMedium(medium, going);
}

void TFrmOrganisieren::MediumAdded(TMediumInfo *medium)
{
    // Each of the six medium and recording hooks sends the project page to a rebuild on its next
    // showing. Its tree is patched now all the same, since it may be the page in front.
    m_pageState[PageProjekte] = MustBuild;
    // An unbuilt list is passed over, as it takes the medium with its next filling; adding it now
    // would list it alone.
    if (m_pageState[PageMedien] != MustBuild)
        LVKassetten->AddItem(medium);
    refreshMediumNodes(medium);
    // Filled anew and not appended to, which keeps the entries in number order; the choice in both
    // combos is cleared by it.
    if (m_pageState[PageStandorte] != MustBuild)
        fillCombos();
}

void TFrmOrganisieren::MediumChanged(TMediumInfo *medium)
{
    m_pageState[PageProjekte] = MustBuild;
    if (m_pageState[PageMedien] != MustBuild) {
        // The change may concern the column the list is sorted by.
        LVKassetten->Resort();
        if (medium == CurrentMedium && UBKassListe->isVisible())
            FillUseBar(UBKassListe, medium);
    }
    refreshMediumNodes(medium);
    for (QComboBox *combo : { CBKassettenL, CBKassettenR }) {
        // Only the text is renewed; the entry keeps its place until the combos are filled again.
        const int index = combo->findData(medium->LfdNr);
        if (index >= 0)
            combo->setItemText(index, MediumNumberText(medium));
    }
}

void TFrmOrganisieren::MediumDeleted(TMediumInfo *medium)
{
    m_pageState[PageProjekte] = MustBuild;
    // Done without asking for the page state. A page marked MustBuild may still hold its former
    // rows, and the pointer has to leave them before the medium is freed.
    LVKassetten->RemoveItem(medium);
    // The medium is still listed while the views hear of it: its nodes go
    // now, in every tree, the project tree's too.
    refreshMediumNodes(medium, true);
    for (QComboBox *combo : { CBKassettenL, CBKassettenR }) {
        const int index = combo->findData(medium->LfdNr);
        if (index >= 0)
            combo->removeItem(index);
    }
}

void TFrmOrganisieren::RecordingAdded(TAufnInfo *recording)
{
    m_pageState[PageProjekte] = MustBuild;
    if (m_pageState[PageAufnahmen] != MustBuild && ListedInTrees(recording)) {
        LVAufnahmen->AddItem(recording);
        LVAufnahmen->Resort();
    }
    // What a medium's columns show, such as the number of its recordings, may change with a new
    // one, and the list may be sorted by just that.
    if (m_pageState[PageMedien] != MustBuild)
        LVKassetten->Resort();
    for (TPlaceTreeView *tree : placeTrees())
        tree->RefreshRecordingsOf(recording->Medium);
    linkRecordingAdded(recording);
}

void TFrmOrganisieren::RecordingChanged(TAufnInfo *recording)
{
    m_pageState[PageProjekte] = MustBuild;
    if (m_pageState[PageAufnahmen] != MustBuild) {
        const bool listed = ListedInTrees(recording);
        // Taken out in any case and added again only if it is still to be listed, since the change
        // may have moved it into or out of what ListedInTrees admits.
        LVAufnahmen->RemoveItem(recording);
        if (listed)
            LVAufnahmen->AddItem(recording);
        LVAufnahmen->Resort();
    }
    // A moved recording leaves a medium the trees show: every medium node
    // that lists it is listed again, and so is its new medium's.
    const TOrgNode node { 2, recording->LfdNr };
    for (TPlaceTreeView *tree : placeTrees()) {
        // The recording already points to its new medium here, so its old nodes can be found only
        // by its own number. They go first, then the new medium's recordings are listed again.
        tree->RemoveNodes(node);
        tree->RefreshRecordingsOf(recording->Medium);
    }
    linkRecordingChanged(recording);
}

void TFrmOrganisieren::RecordingDeleted(TAufnInfo *recording)
{
    m_pageState[PageProjekte] = MustBuild;
    // Like a deleted medium, the recording leaves the list whatever the page's state, as the rows
    // hold its pointer.
    LVAufnahmen->RemoveItem(recording);
    if (m_pageState[PageMedien] != MustBuild)
        LVKassetten->Resort();
    for (TPlaceTreeView *tree : placeTrees())
        tree->RemoveNodes({ 2, recording->LfdNr });
    linkRecordingDeleted(recording);
}

void TFrmOrganisieren::StandortAdded(TStandortInfo *location)
{
    // Trees not built yet get the location when they are filled.
    if (m_pageState[PageStandorte] == MustBuild)
        return;
    for (TPlaceTreeView *tree : { StandorteL, StandorteR })
        tree->InsertPlace({ 0, location->LfdNr });
}

void TFrmOrganisieren::StandortRenamed(TStandortInfo *location)
{
    for (TPlaceTreeView *tree : { StandorteL, StandorteR }) {
        // Setting the text sends itemChanged, which makePlaceTree ties to RenameLocation. Without
        // the blocker a rename that is already done would start another one.
        const QSignalBlocker blocker(tree);
        tree->SetNodeText({ 0, location->LfdNr }, location->Name);
    }
}

void TFrmOrganisieren::StandortDeleted(TStandortInfo *location)
{
    for (TPlaceTreeView *tree : { StandorteL, StandorteR })
        tree->RemoveNodes({ 0, location->LfdNr });
}

// Keys ---------------------------------------------------------------------

void TFrmOrganisieren::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        // The moving keys of the two lists do not get here: eventFilter handles them and ends the
        // event, so a key press does not move the row twice.
        FormKeyDown(event->key());
        QWidget::keyPressEvent(event);
    });
}

void TFrmOrganisieren::keyReleaseEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        FormKeyUp(event->key());
        QWidget::keyReleaseEvent(event);
    });
}

// Moves the current row of the media or title list; other pages and keys are ignored. An empty
// list is left alone, because clamp would get the upper bound -1 below its lower bound 0.
void TFrmOrganisieren::FormKeyDown(int key)
{
    const int page = ActivePage();
    if (page != PageMedien && page != PageAufnahmen)
        return;
    TSortListView *list = page == PageMedien ? LVKassetten : LVAufnahmen;
    // The page keys move by half a page: 21 rows on a page give steps of 10. From row 3, page up
    // leads to -7, which is held at row 0.
    const int half = list->RowsPerPage() / 2;
    int step = 0;
    switch (key) {
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_PageUp:
        step = -half;
        break;
    case Qt::Key_PageDown:
        step = half;
        break;
    default:
        return;
    }
    // Past either end the first or last row stays current.
    if (list->GetItemCount() > 0)
        list->SetSelectedIndex(std::clamp(list->ItemIndex + step, 0, list->GetItemCount() - 1));
}

// Serves the two list pages, where Delete acts on the selection. The location, keyword and person
// trees get their Delete key in eventFilter instead.
void TFrmOrganisieren::FormKeyUp(int key)
{
    if (key != Qt::Key_Delete)
        return;
    if (ActivePage() == PageMedien) {
        MI_KLEntfernenClick();
    } else if (ActivePage() == PageAufnahmen) {
        auto *recording = static_cast<TAufnInfo *>(LVAufnahmen->GetSelectedItem());
        if (recording && FrmMenue())
            FrmMenue()->AskDeleteRecording(recording);
    }
}

// One filter serves the lists, their viewports and the trees. Returning true ends the event here;
// whatever no branch claims goes on to the base class and then to the widget. The widgets take
// part only because the build methods installed the filter on them.
bool TFrmOrganisieren::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        // The form sees the lists' moving keys first.
        if ((watched == LVKassetten || watched == LVAufnahmen) && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
                || key == Qt::Key_PageDown) {
                // The event ends here, so the list does not move its row by its own rule as well.
                FormKeyDown(key);
                return true;
            }
        }
        // The menu key opens the media list's menu over its current row (Qt
        // gives the middle of the list, which may lie below the last row).
        if (watched == LVKassetten && event->type() == QEvent::ContextMenu
            && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
            const int row = LVKassetten->ItemIndex;
            if (LVKassetten->GetSelCount() > 0 && row >= 0) {
                // Has to come before the position is worked out, since scrolling changes the top
                // index. With row 12, top index 10 and rows 18 high the menu opens at 2 * 18 + 9 =
                // 45, the middle of the row.
                LVKassetten->ScrollIntoView(row);
                const int height = LVKassetten->RowHeightInUse();
                mediaListMenu(QPoint(10, (row - LVKassetten->GetTopIndex()) * height + height / 2));
            }
            // Claimed also without a selected row, so that no menu opens at the position Qt
            // proposes.
            return true;
        }
        // A double click on a row: the media window for a medium, the info for
        // a recording.
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (watched == LVAufnahmen->viewport()) {
                // A recording without a medium or on the pseudo medium opens no info here; its
                // double click takes the normal way.
                const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
                if (auto *recording = static_cast<TAufnInfo *>(
                        LVAufnahmen->GetItem(LVAufnahmen->ItemAtPos(pos.x(), pos.y())));
                    recording && recording->Medium && recording->Medium != PseudoMedium()) {
                    RecordingInfos(recording);
                    return true;
                }
            } else if (watched == LVKassetten->viewport() && FrmMenue()) {
                const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
                if (auto *medium = static_cast<TMediumInfo *>(
                        LVKassetten->GetItem(LVKassetten->ItemAtPos(pos.x(), pos.y())))) {
                    // The list allows several selected rows, so the selection is narrowed to the
                    // clicked medium before the media window opens on it.
                    LVKassetten->SelectOnly(medium);
                    CurrentMedium = medium;
                    FrmMenue()->ShowViewNumber(ViewMedienVerw, -1);
                    return true;
                }
            }
        }
        // The keyword and person trees: their keys, and a stale page refilled
        // when either tree gets the focus.
        if (LinkPageControls *links = linkPageOf(watched)) {
            // The cast rests on linkPageOf answering only for the trees of the keyword and person
            // pages; if it ever answered for another widget, this would break.
            auto *linkTree = static_cast<TLinkTreeView *>(watched);
            if (event->type() == QEvent::KeyRelease) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Delete || key == Qt::Key_Insert) {
                    linkKey(*links, linkTree, key);
                    return true;
                }
            } else if (event->type() == QEvent::FocusIn && links->stale) {
                // The event is not claimed, because the tree itself must still learn that it has
                // the focus.
                FillLinkTrees(*links, true, true);
            }
        }
        // Gives null for the other watched objects, so the keys below concern place trees only,
        // and of these only the location trees.
        auto *tree = qobject_cast<TPlaceTreeView *>(watched);
        if (tree && event->type() == QEvent::KeyRelease && tree->Kind() == TPlaceTree::Locations
            && !tree->Editing()) {
            // Reached only while no name is being edited; during editing Delete and Insert belong
            // to the text.
            const int key = static_cast<QKeyEvent *>(event)->key();
            const TOrgNode node = tree->SelectedNode();
            // Delete works on a location node only, not on a medium or recording below it, and
            // only from number 2 up, the same bound as in the list that TDlgStandort offers.
            if (key == Qt::Key_Delete && node.level == 0 && node.number > 1) {
                AskDeletePlace(tree, node, false);
                return true;
            }
            if (key == Qt::Key_Insert) {
                NewLocation(tree);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    });
}
