/*
 * Drives the search window: search pages with their own input controls and hit lists, plus a page
 * that sets up the filters. SearchStart checks the input and empties the page's list, runSearch
 * turns the controls into a test for a recording, and searchRecordings lets the filter pass offer
 * recordings to that test. One filter row moves from page to page, so its ticks belong to
 * FShownPage and are kept per page in ChoiceSets. Filter state, page choice and list layouts are
 * read from DatabaseIni when a database opens and written back on hiding or closing. Scene and
 * music lists point into FSceneItems and FMusicItems, which therefore have to outlive their rows.
 */
#include "TFrmSuchen.h"

#include "LayoutTabOrder.h"

#include "CheckBoxSet.h"
#include "Collation.h"
#include "ControlTag.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "EventGuard.h"
#include "ImageButtonKinds.h"
#include "KeywordTextSearch.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "OwnerForm.h"
#include "PoolTables.h"
#include "RecordingEntry.h"
#include "TAufnInfo.h"
#include "TDlgSucheStw.h"
#include "TExtDialog.h"
#include "TFilterBox.h"
#include "TFrmKopierZiel.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TPersPool.h"
#include "TPrinter.h"
#include "TProjektInfo.h"
#include "TSortListView.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"
#include "TView.h"
#include "Typen.h"
#include "XMLExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <string>

namespace {

// Set by the constructor and reset by the destructor when it still names the window being
// destroyed; FrmSuchen() hands it out and so can return null.
TFrmSuchen *globalWindow = nullptr;
// When set, it answers the export's file question in place of QFileDialog; popupCommand tests it
// before each use.
std::function<QString(const QString &, const QString &)> saveFileQuestion;

// The settings section that readSettings, storeSettings, storeChoice and fillPersGroups share; a
// different name in one of them would part what is written from what is read.
const QString Section = QStringLiteral("FrmSuchen");

// The settings key of each page's filter choice.
QString ChoiceKey(int page)
{
    // Page numbers without a case of their own share the key "MeFilter". readSettings runs through
    // the numbers from 0 up to PageFilter, so it also asks for numbers that have no tab.
    switch (page) {
    case PageTitel:
        return QStringLiteral("TiFilter");
    case PageStichworte:
        return QStringLiteral("StFilter");
    case PagePersonen:
        return QStringLiteral("PeFilter");
    case PageInhalt:
        return QStringLiteral("InFilter");
    case PageExtra:
        return QStringLiteral("ExFilter");
    case PageSzenen:
        return QStringLiteral("SzFilter");
    case PageMusik:
        return QStringLiteral("MuFilter");
    default:
        return QStringLiteral("MeFilter");
    }
}

// The kinds of the "Medien-Art:" boxes.
constexpr int MediaKinds[] = { MediumKindInternal, MediumKindCassette, MediumKindDvd, MediumKindExternal };

// The pages that own a hit list. ListOf has a case for each of them, and the loops over this array
// use its result without a null test, so a page added here needs its case there too.
constexpr int SearchPages[]
    = { PageTitel, PageStichworte, PagePersonen, PageInhalt, PageExtra, PageSzenen, PageMusik };

// A list widget as the catalogue's set routines see it; items carry their
// data in the user role.
class ListWidgetItems : public ListViewItems
{
public:
    // The widget stays owned by the window; the adapter is made on the stack for one call and must
    // not outlive it.
    explicit ListWidgetItems(QListWidget *list)
        : m_list(list)
    { }
    int Count() const override { return m_list->count(); }
    QString Caption(int index) const override { return m_list->item(index)->text(); }
    void *Data(int index) const override
    {
        // The user role holds the pool number as an int, which is packed into the pointer the
        // interface asks for. Items added as bare text, as the keyword lists do, have no such data
        // and give number 0.
        return PoolNumberToData(m_list->item(index)->data(Qt::UserRole).toInt());
    }
    // takeItem hands the item over to the caller, so without the delete it would leak. The items
    // behind it move up by one, which matters to a caller that deletes while counting.
    void Delete(int index) override { delete m_list->takeItem(index); }

private:
    QListWidget *m_list;
};

// Lets catalogue routines that know only ObjectStrings fill a combo box.
class ComboItems : public ObjectStrings
{
public:
    explicit ComboItems(QComboBox *box)
        : m_box(box)
    { }
    void Clear() override { m_box->clear(); }
    void AddObject(const QString &text, void *object) override
    {
        // The object is stored as a void pointer, and it must be read back with value<void *>():
        // asking the variant for another pointer type would give null.
        m_box->addItem(text, QVariant::fromValue(object));
    }

private:
    QComboBox *m_box;
};

// The same bridge for a TFilterBox. The objects put in have to be of the type that ConnectNumbers
// was told for this box.
class FilterBoxItems : public ObjectStrings
{
public:
    explicit FilterBoxItems(TFilterBox *box)
        : m_box(box)
    { }
    void Clear() override { m_box->clear(); }
    void AddObject(const QString &text, void *object) override { m_box->AddItem(text, object); }

private:
    TFilterBox *m_box;
};

// What a filter box lists, and how an item maps to the number it stores.
enum class BoxSource { Category, Lookup, Location, Project, StwGroup, PersFkt };

// Gives a filter box the two translations between its items and the numbers it stores. The item
// pointers carry no type, and the casts below are unchecked, so the source must agree with what
// fillFilterBoxes, fillStwGroups or PersGroupChanged puts into the box.
void ConnectNumbers(TFilterBox *box, BoxSource source)
{
    box->OnGetSelItem = [source](TFilterBox *, void *ptr, int &nr) {
        switch (source) {
        case BoxSource::Category:
            nr = static_cast<TKategorie *>(ptr)->LfdNr;
            break;
        case BoxSource::Lookup:
        case BoxSource::PersFkt:
            nr = static_cast<TLookupInfo *>(ptr)->LfdNr;
            break;
        case BoxSource::Location:
            nr = static_cast<TStandortInfo *>(ptr)->LfdNr;
            break;
        case BoxSource::Project:
            nr = static_cast<TProjektInfo *>(ptr)->LfdNr;
            break;
        case BoxSource::StwGroup:
            nr = static_cast<TStwInfo *>(ptr)->number;
            break;
        }
    };
    // Finds an item by number with a walk through the box, using OnGetSelItem by way of
    // ItemNumber. The pointer stays null when the number is not listed, for instance when a stored
    // entry has since been deleted; with equal numbers the first one is taken.
    box->OnSetSelItem = [](TFilterBox *sender, int nr, void *&ptr) {
        ptr = nullptr;
        for (int i = 0; i < sender->count(); ++i) {
            if (sender->ItemNumber(i) == nr) {
                ptr = sender->ItemObject(i);
                return;
            }
        }
    };
}

// Lists the cache's "none" entry first and the others by rank. The box is emptied before the null
// test, so a missing cache leaves it empty instead of showing old entries.
void FillLookupBox(TFilterBox *box, TLookupClass *cache)
{
    box->clear();
    if (!cache)
        return;
    box->AddItem(cache->NoneEntry()->Name, cache->NoneEntry());
    const TSortList &ranks = cache->RankList();
    for (int i = 0; i < ranks.Count(); ++i)
        box->AddItem(ranks.Item<TLookupInfo>(i)->Name, ranks.Items(i));
}

// Reads the global cache pointers at the time of the call, so a refill sees the caches that are
// current then. Categories, locations and projects are not lookups and are handled by
// fillFilterBoxes before it comes here; they would get null.
TLookupClass *CacheOf(int filter)
{
    switch (filter) {
    case FltKlassen:
        return KlassenLookup;
    case FltAufnGeraete:
        return AufnGeraeteLookup;
    case FltKasSysteme:
        return KassSystemeLookup;
    case FltKasHersteller:
        return KassHerstellerLookup;
    case FltKasTypen:
        return KassTypenLookup;
    case FltVideonormen:
        return VideonormenLookup;
    case FltExtSysteme:
        return ExtSystemeLookup;
    case FltExtHersteller:
        return ExtHerstellerLookup;
    case FltExtTypen:
        return ExtTypenLookup;
    case FltGenArten:
        return GenArtenLookup;
    case FltDvdSysteme:
        return DvdSystemeLookup;
    case FltDvdHersteller:
        return DvdHerstellerLookup;
    case FltDvdTypen:
        return DvdTypenLookup;
    case FltSprachen:
        return SprachenLookup;
    case FltBildInfos:
        return BildInfosLookup;
    case FltBildQ:
        return QualitaetBildLookup;
    case FltTonInfos:
        return TonInfosLookup;
    case FltTonQ:
        return QualitaetTonLookup;
    default:
        return nullptr;
    }
}

// Qt keeps override cursors on a stack, so each set needs its restore. Tying the pair to a scope
// keeps it balanced when a search ends early or throws.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// OnCompare and AppendFoldedTitleKey both take the title from here, so the comparison and the sort
// keys break ties by the same text.
QString DisplayTitle(const TAufnInfo *r)
{
    return JoinTitle(r->Artikel, r->Titel, DatabaseSettings.TitleSort);
}

// The hit lists hold recordings, scenes (tag 1) or music titles (tag 2).
const TAufnInfo *RecordingOfHit(int kind, void *item)
{
    // The kind must be the tag of the list the item came from, since the casts are unchecked. The
    // result can be null for a scene or music title without a recording, and the callers test for
    // that.
    if (kind == 1)
        return static_cast<TSzeneInfo *>(item)->Aufnahme;
    if (kind == 2)
        return static_cast<TMusikInfo *>(item)->Aufnahme;
    return static_cast<TAufnInfo *>(item);
}

// Gives the field number of the sorted column, not its position, because the user can move
// columns. An index outside the columns, such as -1 for no sorting, falls back to field 107.
int HitSortColumn(const TSortListView *lv)
{
    return lv->SortColumn >= 0 && lv->SortColumn < lv->Columns().Count() ? lv->Columns()[lv->SortColumn]->Tag
                                                                         : 107;
}

// Orders as QString::compare without case: each code unit folded, high
// byte first.
void AppendFoldedTitleKey(const TAufnInfo *r, std::string &key)
{
    const QString folded = DisplayTitle(r).toCaseFolded();
    // Grown once: a byte appended at a time cost as much as the folding.
    std::size_t at = key.size();
    // Two bytes per code unit: the title "Ab" folds to "ab" and adds 00 61 00 62. The bytes
    // already in the key stay in front, so the column's part is compared before the title.
    key.resize(at + 2 * std::size_t(folded.size()));
    for (const QChar c : folded) {
        key[at++] = char(c.unicode() >> 8);
        key[at++] = char(c.unicode() & 0xff);
    }
}

// The keyword choosers are sorted drop-down lists: the blank entry first,
// then the keywords in the catalogue's German order.
bool KeywordBefore(const QString &a, const QString &b)
{
    return engine::compareGerman(a, b) < 0;
}

// Sorts the entries from index 1 on and leaves index 0, the blank one, in place. The texts are
// rewritten within the existing items, so in these choosers a keyword is identified by its text.
void SortKeywordChooser(QComboBox *chooser)
{
    QStringList keywords;
    for (int i = 1; i < chooser->count(); ++i)
        keywords.append(chooser->itemText(i));
    std::stable_sort(keywords.begin(), keywords.end(), KeywordBefore);
    // Remembered before the texts change, because the current index may stand for another keyword
    // afterwards. The blocker keeps the rewriting and the new index from reaching the window as if
    // the user had chosen something.
    const QString chosen = chooser->currentText();
    const QSignalBlocker blocker(chooser);
    for (int i = 0; i < keywords.size(); ++i)
        chooser->setItemText(i + 1, keywords[i]);
    // findText gives -1 for a text that is not there; the maximum turns that into 0, the blank
    // entry.
    chooser->setCurrentIndex(std::max(0, chooser->findText(chosen)));
}

// Expects a chooser that is already sorted. With the entries blank, "Berg", "Wald", the keyword
// "See" passes "Berg", stops at "Wald" and goes in at index 2. It is placed behind entries that
// compare equal.
void InsertKeywordSorted(QComboBox *chooser, const QString &keyword)
{
    int at = 1;
    while (at < chooser->count() && !KeywordBefore(keyword, chooser->itemText(at)))
        ++at;
    chooser->insertItem(at, keyword);
}

// Scenes and music titles come out by their own column, ascending, at every
// search, wherever the user has moved that column.
void SortAscendingByField(TSortListView *list, int field)
{
    for (int i = 0; i < list->Columns().Count(); ++i) {
        if (list->Columns()[i]->Tag != field)
            continue;
        // Choosing the sorted column again reverses it, as a header click
        // does.
        if (list->SortColumn == i)
            list->SortDescending = true;
        // With SortDescending set just before, the reversal ends in ascending order, so repeated
        // searches do not alternate between the two directions.
        list->SetSortColumn(i);
        return;
    }
    // Reached when no column has the field; the list then keeps the sorting it had.
    list->Resort();
}

} // namespace

TFrmSuchen *FrmSuchen()
{
    return globalWindow;
}

// The function gets the dialog title and the suggested file name and returns the path; an empty
// path means that nothing is exported. Passing an empty function brings the file dialog back.
void TFrmSuchen::SetSaveFileQuestion(std::function<QString(const QString &, const QString &)> ask)
{
    saveFileQuestion = std::move(ask);
}

// ---- term controls -------------------------------------------------------

TextSearchTerm TSuchTermControls::Read() const
{
    // Collects the state of one term's controls into a value, so a search keeps working on what
    // was entered even if the controls change later.
    TextSearchTerm term;
    term.Text = Edit->text();
    term.Negated = Nicht->isChecked();
    term.WholeWord = Ganz->isChecked();
    term.IgnoreCase = Klein->isChecked();
    // The mode that holds when no button is checked. A checked button replaces it with its own
    // tag, and null places in Modes are skipped.
    term.Mode = SuchModusBeliebig;
    for (QRadioButton *mode : Modes) {
        if (mode && mode->isChecked())
            term.Mode = quint8(ControlTag(mode));
    }
    return term;
}

// The starting state of a term: no text, case ignored, and the fourth mode button if this term has
// one.
void TSuchTermControls::Reset()
{
    Edit->clear();
    Nicht->setChecked(false);
    Ganz->setChecked(false);
    Klein->setChecked(true);
    if (Modes[3])
        Modes[3]->setChecked(true);
}

// Built anew at each call. SearchStart asks for it to confirm the terms and runSearch asks again
// to search, so the controls must not be changed between the two.
TextSearch TTextTabControls::Search() const
{
    return TextSearch(Term1.Read(), Und->isChecked(), Term2.Read());
}

// ---- creation ------------------------------------------------------------

TFrmSuchen::TFrmSuchen(QWidget *parent)
    : QWidget(parent)
{
    // Set first, so that code reached from the rest of the constructor already finds this window
    // through FrmSuchen().
    globalWindow = this;
    setObjectName(QStringLiteral("FrmSuchen"));
    setWindowTitle(QStringLiteral("Suchen"));
    MarkAsForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    buildTopPanel(layout);
    buildFilterChoice();

    Register = new QTabWidget(this);
    Register->setObjectName(QStringLiteral("Register"));
    auto *titleOptions = static_cast<QWidget *>(nullptr);
    FPages[PageTitel] = buildTextPage(Titel, "Ti", true, titleOptions, LVTitel, "LVTitel", 0);
    FPages[PageStichworte] = buildSetsPage(false);
    FPages[PagePersonen] = buildSetsPage(true);

    auto *contentOptions = new QGroupBox(QStringLiteral("Suche in: "));
    auto *contentRow = new QHBoxLayout(contentOptions);
    CBInhalt = new QCheckBox(QStringLiteral("Inhalt"), contentOptions);
    CBInhalt->setObjectName(QStringLiteral("CBInhalt"));
    // Ticked from the start because UpdateButtons enables the search on this page only while one
    // of the three boxes is ticked. The extra text boxes further down start unticked, so that page
    // cannot search until the user picks one.
    CBInhalt->setChecked(true);
    CBKommentar = new QCheckBox(QStringLiteral("Kommentar"), contentOptions);
    CBKommentar->setObjectName(QStringLiteral("CBKommentar"));
    CBTechInfos = new QCheckBox(QStringLiteral("Technische Infos"), contentOptions);
    CBTechInfos->setObjectName(QStringLiteral("CBTechInfos"));
    // clicked is sent for the user's clicks but not for setChecked from code, which is why
    // ResetPage calls UpdateButtons itself after changing these boxes.
    for (QCheckBox *box : { CBInhalt, CBKommentar, CBTechInfos }) {
        contentRow->addWidget(box);
        Connect(box, &QCheckBox::clicked, this, &TFrmSuchen::UpdateButtons);
    }
    contentRow->addStretch(1);
    FPages[PageInhalt] = buildTextPage(Inhalt, "In", false, contentOptions, LVInhalt, "LVInhalt", 0);

    auto *extraOptions = new QGroupBox(QStringLiteral("Suche in: "));
    auto *extraRow = new QHBoxLayout(extraOptions);
    static const char *const extraNames[] = { "CBExtraA", "CBExtraB", "CBExtraC", "CBExtraD" };
    static constexpr const char16_t *extraCaptions[]
        = { u"Extra-Text A", u"Extra-Text B", u"Extra-Text C", u"Extra-Text D" };
    for (size_t i = 0; i < 4; ++i) {
        CBExtra[i] = new QCheckBox(QString::fromUtf16(extraCaptions[i]), extraOptions);
        CBExtra[i]->setObjectName(QString::fromLatin1(extraNames[i]));
        extraRow->addWidget(CBExtra[i]);
        Connect(CBExtra[i], &QCheckBox::clicked, this, &TFrmSuchen::UpdateButtons);
    }
    extraRow->addStretch(1);
    FPages[PageExtra] = buildTextPage(Extra, "Ex", false, extraOptions, LVExtra, "LVExtra", 0);
    FPages[PageSzenen] = buildTextPage(Szenen, "Sz", true, nullptr, LVSzenen, "LVSzenen", 1);

    auto *musicOptions = new QWidget;
    auto *musicRow = new QHBoxLayout(musicOptions);
    musicRow->setContentsMargins(0, 0, 0, 0);
    auto *musicIn = new QGroupBox(QStringLiteral("Suche in: "), musicOptions);
    auto *musicInRow = new QHBoxLayout(musicIn);
    CBMuTitel = new QCheckBox(QStringLiteral("Musik-Titel"), musicIn);
    CBMuTitel->setChecked(true);
    CBMuInterpret = new QCheckBox(QStringLiteral("Interpret"), musicIn);
    CBMuQuelle = new QCheckBox(QStringLiteral("Quelle"), musicIn);
    for (QCheckBox *box : { CBMuTitel, CBMuInterpret, CBMuQuelle }) {
        musicInRow->addWidget(box);
        Connect(box, &QCheckBox::clicked, this, &TFrmSuchen::UpdateButtons);
    }
    auto *gema = new QGroupBox(QStringLiteral("GEMA:"), musicOptions);
    gema->setObjectName(QStringLiteral("RGGema"));
    auto *gemaRow = new QHBoxLayout(gema);
    static constexpr const char16_t *gemaCaptions[]
        = { u"Nur \"Gema-freie\" Titel", u"Nur \"Gema-Titel\"", u"Keine Unterscheidung" };
    for (size_t i = 0; i < 3; ++i) {
        RBGema[i] = new QRadioButton(QString::fromUtf16(gemaCaptions[i]), gema);
        // The buttons get the tags 1 to 3 from left to right; runSearch passes the checked one's
        // tag to the music test as choice.Gema.
        SetControlTag(RBGema[i], int(i) + 1);
        gemaRow->addWidget(RBGema[i]);
    }
    RBGema[2]->setChecked(true);
    musicRow->addWidget(musicIn);
    musicRow->addWidget(gema);
    musicRow->addStretch(1);
    FPages[PageMusik] = buildTextPage(Musik, "Mu", true, musicOptions, LVMusik, "LVMusik", 2);

    TSFilter = new QWidget;
    TSFilter->setObjectName(QStringLiteral("TSFilter"));
    buildFilterPage();
    FPages[PageFilter] = TSFilter;

    // The order here is the order of the tabs. It need not follow the page numbers, as page and
    // tab index are linked through the property set below.
    static const std::pair<int, const char16_t *> tabs[]
        = { { PageTitel, u"Titel" }, { PageStichworte, u"Stichworte" }, { PagePersonen, u"Personen" },
              { PageInhalt, u"Inhalt/Kommentar" }, { PageExtra, u"Extra-Texte" },
              { PageSzenen, u"Szenen/Motive" }, { PageMusik, u"Musik" }, { PageFilter, u"Filter" } };
    // Indexed by page number. The null places belong to numbers that have no tab, and the table of
    // tabs must not use them.
    static const char *const pageNames[] = { nullptr, "TSTitel", nullptr, "TSStichworte", "TSPersonen",
        "TSInhalt", "TSExtra", "TSSzenen", "TSMusik", "TSFilter" };
    for (const auto &[page, caption] : tabs) {
        FPages[size_t(page)]->setObjectName(QString::fromLatin1(pageNames[page]));
        // ActivePage reads this property. Without it the tab index would be taken for the page
        // number, and the two differ because the numbering has gaps.
        FPages[size_t(page)]->setProperty("Page", page);
        Register->addTab(FPages[size_t(page)], QString::fromUtf16(caption));
    }
    layout->addWidget(Register, 1);

    SBStatusBar = new QWidget(this);
    SBStatusBar->setObjectName(QStringLiteral("SBStatus"));
    auto *status = new QHBoxLayout(SBStatusBar);
    status->setContentsMargins(4, 0, 4, 0);
    // Labels 0, 2 and 4 hold captions; 1 shows the number of hits, 3 the rows in view and 5 the
    // printer, which takes the remaining width.
    for (size_t i = 0; i < SBStatus.size(); ++i) {
        SBStatus[i] = new QLabel(SBStatusBar);
        SBStatus[i]->setFrameShape(QFrame::StyledPanel);
        status->addWidget(SBStatus[i], i == 5 ? 1 : 0);
    }
    SBStatus[0]->setText(QStringLiteral("Gefunden:"));
    SBStatus[1]->setText(QStringLiteral("0"));
    SBStatus[2]->setText(QStringLiteral("Anzeige:"));
    SBStatus[4]->setText(QStringLiteral("Aktueller Drucker:"));
    layout->addWidget(SBStatusBar);

    PMAufnahme = new QMenu(this);
    PMAufnahme->setObjectName(QStringLiteral("PMAufnahme"));
    MIInfo = PMAufnahme->addAction(QStringLiteral("&Info ..."));
    MIAendern = PMAufnahme->addAction(QStringLiteral("&Ändern ..."));
    MILoeschen = PMAufnahme->addAction(QStringLiteral("&Löschen"));
    MIExportieren = PMAufnahme->addAction(QStringLiteral("E&xportieren ..."));
    PMAufnahme->addSeparator();
    MIMedienVerw = PMAufnahme->addAction(QStringLiteral("&Medien-Verwaltung ..."));
    PMAufnahme->addSeparator();
    MIZuordnen = PMAufnahme->addAction(QStringLiteral("&Zuordnen ..."));
    Connect(PMAufnahme, &QMenu::triggered, this, &TFrmSuchen::popupCommand);

    // The lists share the handlers below. What differs between them is the tag, which tells
    // whether the items are recordings, scenes or music titles.
    for (int page : SearchPages) {
        TSortListView *list = ListOf(page);
        list->OnGetCellText = [this](TSortListView *lv, int col, int row, bool, QString &text) {
            const int field = lv->Columns()[col]->Tag;
            void *item = lv->GetItem(row);
            // The tag decides how the item pointer is cast, so it has to agree with what runSearch
            // adds: TSzeneInfo to LVSzenen, TMusikInfo to LVMusik and TAufnInfo to the other
            // lists.
            switch (ControlTag(lv)) {
            case 1:
                text = SzeneColumnText(field, static_cast<TSzeneInfo *>(item));
                break;
            case 2:
                text = MusikColumnText(field, static_cast<TMusikInfo *>(item));
                break;
            default:
                text = RecordingColumnText(
                    field, static_cast<TAufnInfo *>(item), DatabaseSettings.TitleSort, false);
                break;
            }
        };
        list->OnCompare = [](TSortListView *lv, void *a, void *b, int &compare) {
            const int column = HitSortColumn(lv);
            const int kind = ControlTag(lv);
            if (kind == 1)
                compare = CompareSzeneItems(
                    column, static_cast<TSzeneInfo *>(a), static_cast<TSzeneInfo *>(b), false);
            else if (kind == 2)
                compare = CompareMusikItems(
                    column, static_cast<TMusikInfo *>(a), static_cast<TMusikInfo *>(b), false);
            else
                compare = CompareRecordings(
                    column, static_cast<TAufnInfo *>(a), static_cast<TAufnInfo *>(b), false);
            // Hits equal in the sorted column are ordered by title, so that equal years, for
            // instance, do not come out in a random order. Hits without a recording stay equal.
            if (compare == 0) {
                const TAufnInfo *ra = RecordingOfHit(kind, a);
                const TAufnInfo *rb = RecordingOfHit(kind, b);
                if (ra && rb)
                    compare = QString::compare(DisplayTitle(ra), DisplayTitle(rb), Qt::CaseInsensitive);
            }
            // Turned round after the tie-break, so a descending list also has its titles
            // descending within equal column values.
            if (lv->SortDescending)
                compare = -compare;
        };
        // A click on a column of a hundred thousand hits sorts by keys made
        // once per hit, in the order OnCompare gives. The list's kind is
        // read once: a property lookup per hit was a fifth of the sort.
        list->OnGetSortKey = [kind = ControlTag(list)](TSortListView *lv, void *item, std::string &key) {
            const int column = HitSortColumn(lv);
            const TAufnInfo *recording = RecordingOfHit(kind, item);
            // Without a recording there is no title to complete the key, so none is given. The
            // same answer follows below when the column itself cannot be put into a key.
            if (!recording)
                return false;
            const bool made = kind == 1
                ? AppendSzeneSortKey(column, static_cast<TSzeneInfo *>(item), false, key)
                : kind == 2 ? AppendMusikSortKey(column, static_cast<TMusikInfo *>(item), false, key)
                            : AppendRecordingSortKey(column, recording, false, key);
            if (!made)
                return false;
            AppendFoldedTitleKey(recording, key);
            return true;
        };
        list->OnItemSelected = [this](TSortListView *lv, int index, void *) { recordingSelected(lv, index); };
        list->OnVertScroll = [this](TSortListView *, int) { UpdateCounters(); };
        // Double clicks and resizes arrive at the viewport, not at the list, so that is where
        // eventFilter has to listen.
        list->viewport()->installEventFilter(this);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The list asks in viewport coordinates, for a right click and the
        // menu key alike.
        Connect(list, &QWidget::customContextMenuRequested, this, [this, list](QPoint at) {
            const int row = list->ItemAtPos(at.x(), at.y());
            if (row >= 0)
                ShowPopupFor(list, row, list->viewport()->mapToGlobal(at));
        });
    }

    // Filter numbers start at 1, so place 0 of FilterBoxes is left out. The sources chosen here
    // must match the branches in fillFilterBoxes, which decide the type of the items.
    for (int n = 1; n <= BoxFilterCount; ++n) {
        BoxSource source = BoxSource::Lookup;
        if (n == FltKategorien)
            source = BoxSource::Category;
        else if (n == FltStandorte)
            source = BoxSource::Location;
        else if (n == FltProjekte)
            source = BoxSource::Project;
        ConnectNumbers(FilterBoxes[size_t(n)], source);
    }
    ConnectNumbers(FBStwGruppen, BoxSource::StwGroup);
    ConnectNumbers(FBPersFkts, BoxSource::PersFkt);
    makeDialogs();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 60000 milliseconds, one minute. HideView(true) starts the countdown and ShowView stops it,
    // so a window shown again in time is not given up by the main window.
    Timer1->setInterval(60000);
    Timer1->setSingleShot(true);
    Connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        if (TFrmMenue *main = FrmMenue())
            main->FreeView(ViewSuchen);
    });

    for (TSuchInfo &info : SuchInfos)
        CreateFieldSetPair(info);
    // Places 2 and 3 belong to the keyword and person pages and hold two sets of recording numbers
    // each. runSearch uses these sets without a null test, so they must exist before the first
    // search; recordingSelected picks the entries by the same places.
    SuchInfos[2].Art = 1;
    SuchInfos[3].Art = 2;
    for (size_t i : { size_t(2), size_t(3) }) {
        SuchInfos[i].Menge1 = std::make_unique<TDynSet>();
        SuchInfos[i].Menge2 = std::make_unique<TDynSet>();
    }
    ActivationSet = DefaultActivationSet();
    ChoiceSets[PageTitel] = DefaultTitleChoice();
    // While DatabaseOpened loads its settings, FLoading holds back the reaction to tab changes; it
    // runs once at the end, when everything is filled.
    Connect(Register, &QTabWidget::currentChanged, this, [this] {
        if (!FLoading)
            PageChanged();
    });
    SetChangeListener(ChangeListenerSlot::SearchWindow, this);
    DatabaseOpened();
    PageChanged();
}

TFrmSuchen::~TFrmSuchen()
{
    // Another window may have taken the slot in the meantime, and its registration must stay.
    if (ChangeListener(ChangeListenerSlot::SearchWindow) == this)
        SetChangeListener(ChangeListenerSlot::SearchWindow, nullptr);
    // The lists are child widgets and are destroyed by the QWidget destructor, after this class's
    // members. Emptying them here keeps them from pointing at scene and music copies that are
    // already gone.
    for (int page : SearchPages)
        ListOf(page)->Clear();
    if (globalWindow == this)
        globalWindow = nullptr;
}

TSortListView *TFrmSuchen::ListOf(int page) const
{
    switch (page) {
    case PageTitel:
        return LVTitel;
    case PageStichworte:
        return LVStw;
    case PagePersonen:
        return LVPers;
    case PageInhalt:
        return LVInhalt;
    case PageExtra:
        return LVExtra;
    case PageSzenen:
        return LVSzenen;
    case PageMusik:
        return LVMusik;
    default:
        return nullptr;
    }
}

int TFrmSuchen::ActivePage() const
{
    QWidget *page = Register->currentWidget();
    // A page without the property would give 0, which SelectPageIndex and UpdateButtons treat as
    // no search page.
    return page ? page->property("Page").toInt() : PageTitel;
}

// A negative number asks for the page last used. The second test then also covers a LastPage that
// is not usable: a number out of range or without a widget leads to PageTitel.
void TFrmSuchen::SelectPageIndex(int page)
{
    if (page < 0)
        page = LastPage;
    if (page <= 0 || page > PageFilter || !FPages[size_t(page)])
        page = PageTitel;
    // QTabWidget sends currentChanged only when the current page really changes. For the page
    // already in front PageChanged is therefore called directly, so its state is refreshed either
    // way.
    if (Register->currentWidget() == FPages[size_t(page)])
        PageChanged();
    else
        Register->setCurrentWidget(FPages[size_t(page)]);
}

// Null for a row without an item and for a scene or music title without a recording, so callers
// have to test the result.
TAufnInfo *TFrmSuchen::RecordingOfItem(const TSortListView *list, int row) const
{
    void *item = list->GetItem(row);
    if (!item)
        return nullptr;
    switch (ControlTag(list)) {
    case 1:
        return static_cast<TSzeneInfo *>(item)->Aufnahme;
    case 2:
        return static_cast<TMusikInfo *>(item)->Aufnahme;
    default:
        return static_cast<TAufnInfo *>(item);
    }
}

// ---- view hooks ----------------------------------------------------------

void TFrmSuchen::ShowView(int page)
{
    // Stopped first: a countdown left from the last hiding would otherwise free the window while
    // it is in use.
    Timer1->stop();
    // The printer the prints go to: the program's choice, a PDF file too,
    // not the desktop's default queue.
    SBStatus[5]->setText(ZorPrinter().PrinterName());
    fillFilterBoxes();
    SetToCheckBoxesRecursive(TSFilter, ActivationSet, true);
    EnableControlsBySet(TSFilter, ActivationSet, true);
    // At least one kind stays ticked: with none (a new database, or a set
    // stored empty) the filter would hide every recording, so all count.
    if (!std::any_of(std::begin(MediaKinds), std::end(MediaKinds),
            [this](int kind) { return MediaKindSet.Contains(kind); })) {
        for (int kind : MediaKinds)
            MediaKindSet.Include(kind);
    }
    // Written to the boxes and read back at once, so that the set the filter pass works with
    // agrees with what the boxes show.
    SetToCheckBoxes(GBFltMedienArt, MediaKindSet);
    CheckBoxesToSetKeepOne(GBFltMedienArt, MediaKindSet);
    fillStwGroups();
    fillPersGroups();
    // Comes last because PageChanged builds on the steps before: it enables the filter row by
    // ActivationSet and picks the focus on the person page by the group that fillPersGroups has
    // selected.
    SelectPage(page);
}

void TFrmSuchen::SelectPage(int page)
{
    SelectPageIndex(page);
}

void TFrmSuchen::HideView(bool startTimer)
{
    // Taken before storeSettings, which writes LastPage as the page to open next time.
    LastPage = ActivePage();
    storeChoice(LastPage);
    // Filter box selections and the activation set are written only if the window is still visible
    // at this point, so the caller should hide it afterwards if they are to be kept.
    storeSettings(isVisible());
    if (startTimer)
        Timer1->start();
    else
        Timer1->stop();
}

void TFrmSuchen::DatabaseOpened()
{
    FLoading = true;
    readSettings();
    fillFilterBoxes();
    if (DatabaseIni) {
        for (int page : SearchPages)
            ListOf(page)->LoadLayout(DatabaseIni.get());
    }
    // Lifted before the page is selected: otherwise the tab change would be ignored, and the page
    // would miss its filter row and button states.
    FLoading = false;
    SelectPageIndex(LastPage);
}

// Settings are written first, while DatabaseIni still belongs to this database. Then the pointers
// to its recordings are dropped, in the lists as well as in CurrentRecording.
void TFrmSuchen::DatabaseClosed()
{
    storeChoice(ActivePage());
    storeSettings(true);
    for (int page : SearchPages)
        clearList(ListOf(page));
    CurrentRecording = nullptr;
}

bool TFrmSuchen::CanPrint() const
{
    // Follows the button, so it is as current as the last UpdateButtons call: the page must be
    // able to search and its list must have hits.
    return BtnDrucken->isEnabled();
}

void TFrmSuchen::SetExtraCaptions()
{
    for (int page : SearchPages) {
        TSortListView *list = ListOf(page);
        for (int i = 0; i < list->Columns().Count(); ++i) {
            TSLVHeaderSection *section = list->Columns()[i];
            // Fields 118 and 119 carry the two captions the user can set; 119 - 118 = 1 picks the
            // second. The columns are found by tag because their order can change.
            if (section->Tag == 118 || section->Tag == 119)
                section->SetCaption(DatabaseSettings.ExtraCaption[size_t(section->Tag - 118)]);
        }
        list->Header()->update();
    }
    // If the extra text page is in front, its check boxes take the new captions here too.
    PageChanged();
}

// ---- settings ------------------------------------------------------------

void TFrmSuchen::readSettings()
{
    if (!DatabaseIni)
        return;
    const TMyMemIniFile &ini = *DatabaseIni;
    CBAlphaSort->setChecked(
        ini.ReadBoolValue(Section, QStringLiteral("CBAlphaSort"), CBAlphaSort->isChecked()));
    TSet40 set = DefaultActivationSet();
    ini.ReadSet(Section, QStringLiteral("TSFilter"), set);
    ActivationSet = set;
    // Preset for each page before reading: the title page starts with its own default choice, the
    // others with an empty set.
    for (int page = 0; page < PageFilter; ++page) {
        TSet40 choice = page == PageTitel ? DefaultTitleChoice() : TSet40 {};
        ini.ReadSet(Section, ChoiceKey(page), choice);
        ChoiceSets[size_t(page)] = choice;
    }
    // Starts empty; if nothing is stored, ShowView sees that no kind is included and ticks them
    // all.
    MediaKindSet = TSet40 {};
    ini.ReadSet(Section, QStringLiteral("GBFltMedienArt"), MediaKindSet);
    SetToCheckBoxes(GBFltMedienArt, MediaKindSet);
    LastPage = ini.ReadInteger(Section, QStringLiteral("Register"), PageTitel);
    // Number 2 has no tab, and other values can come from a damaged or foreign settings file; such
    // numbers lead to the title page.
    if (LastPage <= 0 || LastPage > PageFilter || LastPage == 2)
        LastPage = PageTitel;
}

// With visible false the filter box selections and the activation set keep their stored values,
// while sorting, person group, media kinds, page and list layouts are written in both cases.
void TFrmSuchen::storeSettings(bool visible)
{
    if (!DatabaseIni)
        return;
    TMyMemIniFile &ini = *DatabaseIni;
    if (visible) {
        for (int n = 1; n <= BoxFilterCount; ++n)
            FilterBoxes[size_t(n)]->SaveSelection(ini, QString());
        FBPersFkts->SaveSelection(ini, QString());
        FBStwGruppen->SaveSelection(ini, QString());
        ini.WriteSet(Section, QStringLiteral("TSFilter"), ActivationSet);
    }
    ini.WriteBoolValue(Section, QStringLiteral("CBAlphaSort"), CBAlphaSort->isChecked());
    // Stored by name, and fillPersGroups looks it up by name again; a group renamed in between is
    // no longer found.
    ini.WriteString(Section, QStringLiteral("CBPersGruppen"), CBPersGruppen->currentText());
    ini.WriteSet(Section, QStringLiteral("GBFltMedienArt"), MediaKindSet);
    ini.WriteInteger(Section, QStringLiteral("Register"), LastPage);
    for (int page : SearchPages)
        ListOf(page)->SaveLayout(&ini);
}

void TFrmSuchen::storeChoice(int page)
{
    // The boxes of GBFilter show the choice of FShownPage alone. Storing them under another number
    // would give that page the ticks of this one. The filter page has no choice and is turned away
    // as well.
    if (page < 0 || page >= PageFilter || FShownPage != page)
        return;
    TSet40 choice = ChoiceSets[size_t(page)];
    CheckBoxesToSet(GBFilter, choice);
    // Boxes that are disabled because their filter is not activated keep
    // their state in the set.
    ChoiceSets[size_t(page)] = choice;
    if (DatabaseIni)
        DatabaseIni->WriteSet(Section, ChoiceKey(page), choice);
}

// The steps build on each other: ticks first, then which boxes are usable, then the groups, which
// depend on both.
void TFrmSuchen::loadChoiceToBoxes(int page)
{
    SetToCheckBoxes(GBFilter, ChoiceSets[size_t(page)]);
    EnableCheckBoxesBySet(GBFilter, ActivationSet);
    EnableFilterGroups();
}

void TFrmSuchen::EnableFilterGroups()
{
    // The media kinds and the date can be edited only if their filter is ticked on this page and
    // activated on the filter page.
    GBFltMedienArt->setEnabled(
        FilterChoice[FltMedienArt]->isChecked() && FilterChoice[FltMedienArt]->isEnabled());
    GBAufnDatum->setEnabled(
        FilterChoice[FltAufnDatum]->isChecked() && FilterChoice[FltAufnDatum]->isEnabled());
    // The kind boxes took the group's state when the set was last read: read
    // while the group was off (a start on a tab without the filter), they
    // would stay off in the group switched on.
    CheckBoxesToSetKeepOne(GBFltMedienArt, MediaKindSet);
}

// ---- filling -------------------------------------------------------------

void TFrmSuchen::fillFilterBoxes()
{
    // Before a database is open there are neither lookups to list nor stored selections to apply.
    if (!DatabaseIni || !KlassenLookup)
        return;
    for (int n = 1; n <= BoxFilterCount; ++n) {
        TFilterBox *box = FilterBoxes[size_t(n)];
        box->clear();
        if (n == FltKategorien) {
            FilterBoxItems items(box);
            FillCategoryStrings(items, FreeLongPlayCategory());
        } else if (n == FltStandorte) {
            // Media without a location, and internal media, have the pseudo
            // locations: without them those media could never pass. The
            // listed location of the first pseudo entry's name stands for
            // both.
            if (!StandortStandingForKeineZuordnung())
                box->AddItem(StandortKeineZuordnung()->Name, StandortKeineZuordnung());
            // Listed in the user's rank order, between the two pseudo locations when both are
            // shown.
            for (int i = 0; i < StandorteByRang.Count(); ++i)
                box->AddItem(StandorteByRang.Item<TStandortInfo>(i)->Name, StandorteByRang.Items(i));
            box->AddItem(StandortInternesMedium()->Name, StandortInternesMedium());
        } else if (n == FltProjekte) {
            for (int i = 0; i < ProjekteByRang.Count(); ++i)
                box->AddItem(ProjekteByRang.Item<TProjektInfo>(i)->Bezeichnung, ProjekteByRang.Items(i));
        } else {
            FillLookupBox(box, CacheOf(n));
        }
        // Has to follow the filling: the stored numbers are matched to items by OnSetSelItem,
        // which finds only what the box already lists.
        box->LoadSelection(*DatabaseIni, QString());
    }
}

void TFrmSuchen::fillStwGroups()
{
    FBStwGruppen->clear();
    // Starts at 1 and so leaves out category 0; fillPersGroups does the same for the person
    // categories.
    for (int i = 1; i < StwCategoryCount(); ++i) {
        TStwInfo *group = StwCategoryAt(i);
        FBStwGruppen->AddItem(group->name, group);
    }
    if (DatabaseIni)
        FBStwGruppen->LoadSelection(*DatabaseIni, QString());
    // Read before the choosers are refilled, because FillStwChoice goes by StwGroupSet.
    FBStwGruppen->GetSelection(StwGroupSet);
    refillStwChoosers();
}

void TFrmSuchen::refillStwChoosers()
{
    // Each term is filled against its own list, so what is chosen in one term does not narrow the
    // other. Sorting comes after the filling and relies on the blank entry at index 0.
    for (TSetControls *set : { &Stw1, &Stw2 }) {
        ComboItems items(set->Chooser);
        ListWidgetItems list(set->List);
        FillStwChoice(items, StwGroupSet, &list);
        SortKeywordChooser(set->Chooser);
    }
    UpdateButtons();
}

// The set has to be read again before the refill, or the choosers would still offer the keywords
// of the former groups.
void TFrmSuchen::StwGroupsChanged()
{
    FBStwGruppen->GetSelection(StwGroupSet);
    refillStwChoosers();
}

void TFrmSuchen::fillPersGroups()
{
    // Fetched before the box is emptied, since clear() would also take the current text, which
    // serves as fallback when nothing is stored.
    const QString stored = DatabaseIni
        ? DatabaseIni->ReadString(Section, QStringLiteral("CBPersGruppen"), CBPersGruppen->currentText())
        : CBPersGruppen->currentText();
    CBPersGruppen->clear();
    for (int i = 1; i < PersCategoryCount(); ++i) {
        TPersInfo *group = PersCategoryAt(i);
        CBPersGruppen->addItem(group->name, QVariant::fromValue(static_cast<void *>(group)));
    }
    // findText gives -1 when the group no longer exists. No group is selected then, and
    // PersGroupChanged disables the term panels.
    CBPersGruppen->setCurrentIndex(CBPersGruppen->findText(stored));
    PersGroupChanged();
    // After PersGroupChanged, which rebuilds the function list and selects everything in it; the
    // other way round the stored selection would be lost.
    if (DatabaseIni)
        FBPersFkts->LoadSelection(*DatabaseIni, QString());
}

// Without a selected group currentData is invalid and the pointer comes out null. That empties the
// functions and disables both terms.
void TFrmSuchen::PersGroupChanged()
{
    auto *group = static_cast<TPersInfo *>(CBPersGruppen->currentData().value<void *>());
    FBPersFkts->clear();
    if (group) {
        FilterBoxItems items(FBPersFkts);
        FillPersFktStrings(items, group);
        FBPersFkts->SelectAll(true);
    }
    const bool chosen = group != nullptr;
    FBPersFkts->setEnabled(chosen);
    for (TSetControls *set : { &Pers1, &Pers2 }) {
        // The listed persons are numbers in the former group's pool. Kept across the change, they
        // would be looked up in the wrong group.
        set->List->clear();
        set->Chooser->clear();
        set->Chooser->parentWidget()->setEnabled(chosen);
    }
    UpdateButtons();
}

// ---- the tab change and the buttons --------------------------------------

void TFrmSuchen::PageChanged()
{
    const int page = ActivePage();
    // The boxes still show the page being left, and storeChoice accepts only FShownPage, so this
    // has to happen before FShownPage is changed.
    if (FShownPage >= 0 && FShownPage != page)
        storeChoice(FShownPage);
    FShownPage = page;
    // The page's context is the window's, for F1 and "Direkte Hilfe": that
    // of the menu entry that opens the page.
    static const std::map<int, int> helpContexts
        = { { PageTitel, 143 }, { PageStichworte, 120 }, { PagePersonen, 144 }, { PageInhalt, 588 },
              { PageExtra, 408 }, { PageSzenen, 404 }, { PageMusik, 79 }, { PageFilter, 133 } };
    if (const auto context = helpContexts.find(page); context != helpContexts.end())
        SetHelpContext(this, context->second);
    const bool filterPage = page == PageFilter;
    SBStatusBar->setVisible(!filterPage);
    BtnReset->setEnabled(!filterPage);
    if (!filterPage) {
        // The layout that takes the filter row is kept as a void pointer in a property of the
        // page. The row is moved only if it is not already there, so a refresh of the same page
        // leaves it alone.
        auto *slot = static_cast<QVBoxLayout *>(FPages[size_t(page)]->property("FilterSlot").value<void *>());
        if (slot && PnFilter->parentWidget() != FPages[size_t(page)]) {
            PnFilter->setParent(FPages[size_t(page)]);
            slot->addWidget(PnFilter);
        }
        // Qt hides a widget that gets a new parent, so the row has to be shown again after the
        // move.
        PnFilter->show();
        loadChoiceToBoxes(page);
    }
    // Qt keeps the filter row, which moves from page to page, where it
    // first joined the chain, before the page; and the top row, the pages
    // and the filter row were made in another order than they show.
    SetTabOrderByLayout(this);
    if (page == PageExtra) {
        // Only texts A and B have captions in the database settings; C and D keep the ones from
        // the constructor. An empty caption for the first one falls back to "Extra-Text A".
        for (size_t i = 0; i < 2; ++i) {
            const QString label = DatabaseSettings.ExtraCaption[i];
            CBExtra[i]->setText(label.isEmpty()
                    ? (i == 0 ? QStringLiteral("Extra-Text A") : QStringLiteral("Extra-Text B"))
                    : label);
            CBExtra[i]->setEnabled(DatabaseSettings.ExtraInUse[i]);
        }
    }
    UpdateButtons();
    UpdateCounters();
    QWidget *first = nullptr;
    switch (page) {
    case PageTitel:
        first = Titel.Term1.Edit;
        break;
    case PageStichworte:
        first = Stw1.Chooser;
        break;
    case PagePersonen:
        // Without a group the person choosers are disabled and could not take the focus, so the
        // group box gets it first.
        first = CBPersGruppen->currentIndex() < 0 ? static_cast<QWidget *>(CBPersGruppen) : Pers1.Chooser;
        break;
    case PageInhalt:
        first = Inhalt.Term1.Edit;
        break;
    case PageExtra:
        first = Extra.Term1.Edit;
        break;
    case PageSzenen:
        first = Szenen.Term1.Edit;
        break;
    case PageMusik:
        first = Musik.Term1.Edit;
        break;
    default:
        break;
    }
    if (first && first->isEnabled())
        first->setFocus();
    if (TFrmMenue *main = FrmMenue()) {
        // The window can also be updated while another view is in front, as on opening a database;
        // the main window's buttons then belong to that view.
        if (main->ShownViewForm == this) {
            main->UpdateToolButtons();
            main->UpdateQuickInfoPanel();
        }
    }
}

void TFrmSuchen::UpdateButtons()
{
    const int page = ActivePage();
    // Pages without a rule of their own can search at once, even with empty terms. The content and
    // extra pages need a field to search in, and the person page needs a group.
    bool search = page != PageFilter && page > 0;
    if (page == PageInhalt)
        search = CBInhalt->isChecked() || CBKommentar->isChecked() || CBTechInfos->isChecked();
    else if (page == PageExtra)
        search = std::any_of(CBExtra.begin(), CBExtra.end(), [](QCheckBox *b) { return b->isChecked(); });
    else if (page == PagePersonen)
        search = CBPersGruppen->currentIndex() >= 0;
    BtnSuchen->setEnabled(search);
    TSortListView *list = ListOf(page);
    BtnDrucken->setEnabled(search && list && list->GetItemCount() > 0);
    for (TSetControls *set : { &Stw1, &Stw2 }) {
        // Index 0 is the blank entry, so a keyword starts at 1. The person choosers below accept
        // typed text as well, which is why the text is tested there and not the index.
        set->Plus->setEnabled(set->Chooser->currentIndex() > 0);
        set->Minus->setEnabled(set->List->currentRow() >= 0);
        set->Clear->setEnabled(set->List->count() > 0);
    }
    for (TSetControls *set : { &Pers1, &Pers2 }) {
        set->Plus->setEnabled(!set->Chooser->currentText().trimmed().isEmpty());
        set->Minus->setEnabled(set->List->currentRow() >= 0);
        set->Clear->setEnabled(set->List->count() > 0);
    }
    if (TFrmMenue *main = FrmMenue()) {
        if (main->ShownViewForm == this)
            main->UpdateToolButtons();
    }
}

void TFrmSuchen::UpdateCounters()
{
    TSortListView *list = ActiveList();
    const int count = list ? list->GetItemCount() : 0;
    SBStatus[1]->setText(QString::number(count));
    // GetTopIndex counts from 0 and is raised by one for display: top index 0 with a visible end
    // of 25 shows "1 - 25". An empty list shows nothing.
    SBStatus[3]->setText(count > 0
            ? QStringLiteral("%1 - %2").arg(list->GetTopIndex() + 1).arg(list->GetVisibleEnd())
            : QString());
}

void TFrmSuchen::ApplyActivation()
{
    CheckBoxesToSetRecursive(TSFilter, ActivationSet, true);
    EnableControlsBySet(TSFilter, ActivationSet, true);
    // Media kind, recording date and long play have to stay activated whatever the boxes say, so
    // that their ticks in the filter row remain usable.
    ActivationSet.Include(FltMedienArt);
    ActivationSet.Include(FltAufnDatum);
    ActivationSet.Include(FltLongPlay);
}

void TFrmSuchen::ResetPage()
{
    const int page = ActivePage();
    auto resetText = [](TTextTabControls &tab) {
        tab.Term1.Reset();
        tab.Term2.Reset();
        tab.Und->setChecked(true);
    };
    switch (page) {
    case PageTitel:
        resetText(Titel);
        break;
    case PageInhalt:
        resetText(Inhalt);
        CBInhalt->setChecked(true);
        CBKommentar->setChecked(false);
        CBTechInfos->setChecked(false);
        break;
    case PageExtra:
        resetText(Extra);
        for (QCheckBox *box : CBExtra)
            box->setChecked(false);
        break;
    case PageSzenen:
        resetText(Szenen);
        break;
    case PageMusik:
        resetText(Musik);
        CBMuTitel->setChecked(true);
        CBMuInterpret->setChecked(false);
        CBMuQuelle->setChecked(false);
        RBGema[2]->setChecked(true);
        break;
    case PageStichworte:
        // Groups and lists are reset before StwGroupsChanged, which then fills both choosers with
        // no keyword taken out and with all groups selected.
        FBStwGruppen->SelectAll(true);
        Stw1.List->clear();
        Stw2.List->clear();
        Stw1.Nicht->setChecked(false);
        Stw2.Nicht->setChecked(false);
        StwGroupsChanged();
        break;
    case PagePersonen:
        FBPersFkts->SelectAll(true);
        Pers1.List->clear();
        Pers2.List->clear();
        Pers1.Nicht->setChecked(false);
        Pers2.Nicht->setChecked(false);
        break;
    default:
        // The filter page has no search to reset and no list to clear.
        return;
    }
    if (TSortListView *list = ListOf(page))
        clearList(list);
    UpdateButtons();
    UpdateCounters();
}

void TFrmSuchen::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        // Return is the key on the main block and Enter the one on the keypad. A control that
        // accepts the key itself gets it first, and it does not arrive here.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && BtnSuchen->isEnabled()) {
            SearchStart();
            return;
        }
        QWidget::keyPressEvent(event);
    });
}

// ---- sets ----------------------------------------------------------------

void TFrmSuchen::SetPlus(TSetControls &set, bool persons)
{
    // A keyword moves from the chooser to the list, so it cannot be taken twice into one term.
    // Persons stay in the chooser; for them addPerson below prevents duplicates.
    if (!persons) {
        const int index = set.Chooser->currentIndex();
        if (index <= 0)
            return;
        set.List->addItem(set.Chooser->itemText(index));
        set.Chooser->removeItem(index);
        set.Chooser->setCurrentIndex(0);
        UpdateButtons();
        return;
    }
    auto *group = static_cast<TPersInfo *>(CBPersGruppen->currentData().value<void *>());
    if (!group || !group->pool)
        return;
    auto addPerson = [&set](const QString &text, int number) {
        // Duplicates are told by number, not by name, so two different persons with the same name
        // can both be listed.
        for (int i = 0; i < set.List->count(); ++i) {
            if (set.List->item(i)->data(Qt::UserRole).toInt() == number)
                return;
        }
        auto *item = new QListWidgetItem(text, set.List);
        item->setData(Qt::UserRole, number);
    };
    const QString typed = set.Chooser->currentText();
    const int chosen = set.Chooser->findText(typed);
    // A text that matches a listed person adds that one. Other text is taken as a beginning, and
    // every person the pool gives for it is added, so "Mei" can add several at once. An entry
    // without data has no person number and is treated as typed text too.
    if (chosen >= 0 && set.Chooser->itemData(chosen).isValid()) {
        addPerson(typed, DataToPoolNumber(set.Chooser->itemData(chosen).value<void *>()));
    } else {
        ObjectStringList persons;
        group->pool->FillByPrefix(persons, typed);
        for (const ObjectStringList::Entry &entry : persons.Entries())
            addPerson(entry.text, DataToPoolNumber(entry.object));
    }
    set.Chooser->setCurrentText(QString());
    UpdateButtons();
}

void TFrmSuchen::FillPersonChooser(TSetControls &set)
{
    auto *group = static_cast<TPersInfo *>(CBPersGruppen->currentData().value<void *>());
    // Kept here because clear() empties the edit field; it is put back at the end so that the user
    // can go on typing.
    const QString typed = set.Chooser->currentText();
    ObjectStringList persons;
    if (group && group->pool)
        group->pool->FillByPrefix(persons, typed);
    const QSignalBlocker blocker(set.Chooser);
    set.Chooser->clear();
    for (const ObjectStringList::Entry &entry : persons.Entries())
        set.Chooser->addItem(entry.text, QVariant::fromValue(entry.object));
    // Adding items to an empty combo box selects the first one. Without this reset the chooser
    // would stand on a person the user has not picked.
    set.Chooser->setCurrentIndex(-1);
    set.Chooser->setEditText(typed);
}

void TFrmSuchen::SetMinus(TSetControls &set, bool persons)
{
    const int row = set.List->currentRow();
    if (row < 0)
        return;
    // Copied before the item is deleted. A keyword goes back into the chooser unless it is already
    // there; a person needs no return, as the chooser is refilled from the pool.
    const QString text = set.List->item(row)->text();
    if (!persons && set.Chooser->findText(text) < 0)
        InsertKeywordSorted(set.Chooser, text);
    delete set.List->takeItem(row);
    UpdateButtons();
}

void TFrmSuchen::SetClear(TSetControls &set, bool persons)
{
    // The list is emptied first, so that the refill finds no keyword in it and offers them all
    // again.
    set.List->clear();
    if (!persons)
        refillStwChoosers();
    UpdateButtons();
}

void TFrmSuchen::SetExtended(TSetControls &set)
{
    QStringList chooser;
    for (int i = 0; i < set.Chooser->count(); ++i)
        chooser.append(set.Chooser->itemText(i));
    QStringList list;
    for (int i = 0; i < set.List->count(); ++i)
        list.append(set.List->item(i)->text());
    // The dialog works on copies of both lists, so cancelling leaves the controls as they were.
    // The chooser's texts include the blank entry, which SortKeywordChooser expects to find at
    // index 0 afterwards.
    if (!ErweiterteStichwortSuche(this, StwGroupSet, list, chooser))
        return;
    set.List->clear();
    set.List->addItems(list);
    set.Chooser->clear();
    set.Chooser->addItems(chooser);
    SortKeywordChooser(set.Chooser);
    UpdateButtons();
}

// ---- searching -----------------------------------------------------------

TDateFilter TFrmSuchen::readDates() const
{
    TDateFilter dates;
    dates.D1 = ParsePartialDate(EdtVonDatum->text());
    dates.D2 = ParsePartialDate(EdtBisDatum->text());
    // The tags of the checked buttons are taken over; if none is checked, the defaults of
    // TDateFilter remain.
    for (QRadioButton *b : RBDatumModus)
        if (b->isChecked())
            dates.M = ControlTag(b);
    for (QRadioButton *b : RBDatumBeruecks)
        if (b->isChecked())
            dates.R = ControlTag(b);
    return dates;
}

// A range that ends before it begins would filter out every recording
// and leave the user to guess why: it is named before anything is searched.
bool TFrmSuchen::datesInOrder()
{
    QCheckBox *choice = FilterChoice[FltAufnDatum];
    // The order matters only if the date filter takes part in the search and the range mode is
    // chosen; other modes need no order between the two dates.
    if (!choice->isChecked() || !choice->isEnabled() || !RBDatumModus[3]->isChecked())
        return true;
    const TDateFilter dates = readDates();
    // A date of 0 means that this end is open, and an open end cannot be in the wrong order.
    if (dates.D1 == 0 || dates.D2 == 0 || PartialDateNotBefore(dates.D2, dates.D1))
        return true;
    QString from;
    QString to;
    FormatPartialDate(dates.D1, false, from);
    FormatPartialDate(dates.D2, false, to);
    // The message takes the end date first and the start date second.
    MsgDatumBereich->ExecuteFmt({ to, from });
    EdtBisDatum->setFocus();
    return false;
}

bool TFrmSuchen::prepareSearch(int page, SearchFilterPass &pass)
{
    // Brings ChoiceSets up to date with the boxes, since the user may have ticked something after
    // the page was shown; the pass below reads the set, not the boxes.
    storeChoice(page);
    CheckBoxesToSetKeepOne(GBFltMedienArt, MediaKindSet);
    pass.FilterEinrichten(
        ChoiceSets[size_t(page)], ActivationSet,
        [this](int n, TDynSet &set) {
            // Called by the pass for a filter number when it needs the selection of that box. For
            // locations, the media without an assignment are then taken into account through
            // IncludeKeineZuordnung.
            FilterBoxes[size_t(n)]->GetSelection(set);
            if (n == FltStandorte)
                IncludeKeineZuordnung(set);
        },
        MediaKindSet, readDates());
    return true;
}

void TFrmSuchen::clearList(TSortListView *list)
{
    // The rows go first, then the copies they point to. The other lists hold recordings of the
    // catalogue, which are not freed here.
    list->Clear();
    if (list == LVSzenen)
        FSceneItems.clear();
    else if (list == LVMusik)
        FMusicItems.clear();
}

void TFrmSuchen::finishSearch(TSortListView *list)
{
    // Takes back the "Suche läuft ..." text; UpdateButtons then enables the search button that
    // SearchStart has disabled.
    SBStatus[0]->setText(QStringLiteral("Gefunden:"));
    UpdateCounters();
    UpdateButtons();
    (void)list;
}

// Runs the filter pass and adds the recordings that the test accepts. A test may also add its own
// items to the list and return false, as the scene and music search does.
void TFrmSuchen::searchRecordings(int page, TSortListView *list, const std::function<bool(TAufnInfo *)> &test)
{
    SearchFilterPass pass;
    prepareSearch(page, pass);
    list->BeginUpdate();
    // Ends the update when the function is left, also by an exception; the list would otherwise
    // stay frozen.
    struct EndUpdate
    {
        TSortListView *list;
        ~EndUpdate() { list->EndUpdate(); }
    } end { list };
    const bool passed = pass.FilterDurchlauf([&](TAufnInfo *r) {
        if (test(r))
            list->AddItem(r);
    });
    // The pass reports false when the filters let nothing through, and the user is told so, as an
    // empty list alone would look like a failed search.
    if (!passed)
        MsgAllFiltered->Execute();
}

void TFrmSuchen::SearchStart()
{
    const int page = ActivePage();
    // Also stops a second start, for instance by the Return key, while the button is disabled by a
    // running search.
    if (!BtnSuchen->isEnabled() || page == PageFilter)
        return;
    TTextTabControls *text = nullptr;
    switch (page) {
    case PageTitel:
        text = &Titel;
        break;
    case PageInhalt:
        text = &Inhalt;
        break;
    case PageExtra:
        text = &Extra;
        break;
    case PageSzenen:
        text = &Szenen;
        break;
    case PageMusik:
        text = &Musik;
        break;
    default:
        break;
    }
    if (text) {
        // The user may have joined terms with "oder" and "nicht" in a way that needs confirming.
        // This and the date check come before clearList, so a refused search leaves the former
        // hits in place.
        const TextSearch search = text->Search();
        if (!search.ConfirmOrNot(
                [this](const QStringList &lines) { return DlgOderNicht->ExecuteFmt({ lines.value(1) }); }))
            return;
    }
    if (!datesInOrder())
        return;
    WaitCursor wait;
    SBStatus[0]->setText(QStringLiteral("Suche läuft ..."));
    TSortListView *list = ListOf(page);
    clearList(list);
    BtnSuchen->setEnabled(false);
    // Declared after the wait cursor and therefore destroyed before it: counters and buttons are
    // brought up to date while the cursor still shows work, also if the search throws.
    struct Restore
    {
        TFrmSuchen *window;
        TSortListView *list;
        ~Restore() { window->finishSearch(list); }
    } restore { this, list };
    // The list sorted its hits by its sort column as the search's update
    // ended; sorting a hundred thousand again cost nearly half the listing.
    runSearch(page);
    if (page == PageSzenen || page == PageMusik)
        SortAscendingByField(list, page == PageSzenen ? 190 : 200);
}

void TFrmSuchen::runSearch(int page)
{
    TSortListView *list = ListOf(page);
    switch (page) {
    case PageTitel: {
        const TextSearch search = Titel.Search();
        // Keeps the terms with the numbers of the searched fields; recordingSelected later hands
        // them to the quick info together with the chosen hit.
        search.Keep(SuchInfos[0], { 107 });
        searchRecordings(page, list, [&](TAufnInfo *r) { return TitleMatches(search, r); });
        break;
    }
    case PageInhalt: {
        const TextSearch search = Inhalt.Search();
        const TContentChoice choice { CBInhalt->isChecked(), CBKommentar->isChecked(),
            CBTechInfos->isChecked() };
        QList<quint16> fields;
        if (choice.Inhalt)
            fields.append(123);
        if (choice.Kommentar)
            fields.append(124);
        if (choice.TechInfos)
            fields.append(122);
        search.Keep(SuchInfos[4], fields);
        searchRecordings(page, list, [&](TAufnInfo *r) { return ContentMatches(search, r, choice); });
        break;
    }
    case PageExtra: {
        const TextSearch search = Extra.Search();
        TExtraChoice choice;
        QList<quint16> fields;
        // Texts A to D have the field numbers 118 to 121; with B and D ticked, fields holds 119
        // and 121.
        for (size_t i = 0; i < 4; ++i) {
            choice[i] = CBExtra[i]->isChecked();
            if (choice[i])
                fields.append(quint16(118 + i));
        }
        search.Keep(SuchInfos[5], fields);
        searchRecordings(page, list, [&](TAufnInfo *r) { return ExtraMatches(search, r, choice); });
        break;
    }
    case PageStichworte:
    case PagePersonen: {
        const bool persons = page == PagePersonen;
        TSetControls &s1 = persons ? Pers1 : Stw1;
        TSetControls &s2 = persons ? Pers2 : Stw2;
        // A keyword or name that is chosen or typed but not yet added is taken over as if the plus
        // button had been pressed, so the search does not pass over what the user sees in the
        // chooser.
        if (!persons) {
            for (TSetControls *set : { &s1, &s2 })
                if (set->Chooser->currentIndex() > 0)
                    SetPlus(*set, false);
        } else {
            for (TSetControls *set : { &s1, &s2 })
                if (!set->Chooser->currentText().trimmed().isEmpty())
                    SetPlus(*set, true);
        }
        TSuchInfo &info = SuchInfos[persons ? 3 : 2];
        // Activity goes by the entries listed, not by the recordings found: a term whose persons
        // occur in no recording stays active and has an empty set. The sets are reused from the
        // last search and so are cleared first.
        info.Menge1Aktiv = s1.List->count() > 0;
        info.Menge2Aktiv = s2.List->count() > 0;
        info.Menge1->Clear();
        info.Menge2->Clear();
        auto *group = static_cast<TPersInfo *>(CBPersGruppen->currentData().value<void *>());
        if (persons)
            FBPersFkts->GetSelection(PersFktSet);
        auto collect = [&](TSetControls &set, TDynSet &result) {
            ListWidgetItems items(set.List);
            if (persons)
                CollectRecordingsByPersons(items, group, PersFktSet, result);
            else
                CollectRecordingsByStwTexts(items, StwGroupSet, result);
        };
        collect(s1, *info.Menge1);
        collect(s2, *info.Menge2);
        std::vector<int> linked;
        // With nothing listed in either term, the search finds the recordings linked to the chosen
        // person group or to one of the selected keyword groups. The "Nicht" boxes have no effect
        // in this case.
        const bool empty = !info.Menge1Aktiv && !info.Menge2Aktiv;
        if (empty) {
            if (persons) {
                linked = LinkedRecordings(group ? group->links.get() : nullptr);
            } else {
                for (int i = 0; i < StwGroupSet.Count(); ++i) {
                    TStwInfo *g = StwCategoryByNumber(StwGroupSet.Items(i));
                    if (g && g->links) {
                        const std::vector<int> more = LinkedRecordings(g->links.get());
                        linked.insert(linked.end(), more.begin(), more.end());
                    }
                }
                // binary_search below needs ascending numbers, and joined groups are not: 2, 7
                // followed by 1, 7 becomes 1, 2, 7, 7. The double number does no harm. The single
                // list of a person group is used as LinkedRecordings returns it.
                std::sort(linked.begin(), linked.end());
            }
        }
        // The terms borrow the sets from SuchInfos, which have to stay unchanged until the pass is
        // through.
        const TSetTerm t1 { info.Menge1.get(), bool(info.Menge1Aktiv), s1.Nicht->isChecked() };
        const TSetTerm t2 { info.Menge2.get(), bool(info.Menge2Aktiv), s2.Nicht->isChecked() };
        searchRecordings(page, list, [&](TAufnInfo *r) {
            if (empty)
                return std::binary_search(linked.begin(), linked.end(), r->LfdNr);
            return SetSearchMatches(r->LfdNr, t1, t2);
        });
        break;
    }
    case PageSzenen:
    case PageMusik: {
        const bool music = page == PageMusik;
        const TextSearch search = (music ? Musik : Szenen).Search();
        TMusicChoice choice;
        choice.Titel = CBMuTitel->isChecked();
        choice.Interpret = CBMuInterpret->isChecked();
        choice.Quelle = CBMuQuelle->isChecked();
        for (QRadioButton *b : RBGema)
            if (b->isChecked())
                choice.Gema = ControlTag(b);
        // The scenes and music titles by recording, from the all-rows cache.
        std::map<const TAufnInfo *, std::vector<const void *>> byRecording;
        if (music) {
            // The cache is loaded before it is asked for. Sorting the rows by recording once
            // spares a walk through the whole cache for each recording the pass offers.
            LoadAllMusik();
            if (TSortList *all = AllMusik())
                for (int i = 0; i < all->Count(); ++i)
                    byRecording[all->Item<TMusikInfo>(i)->Aufnahme].push_back(all->Items(i));
        } else {
            LoadAllSzenen();
            if (TSortList *all = AllSzenen())
                for (int i = 0; i < all->Count(); ++i)
                    byRecording[all->Item<TSzeneInfo>(i)->Aufnahme].push_back(all->Items(i));
        }
        searchRecordings(page, list, [&](TAufnInfo *r) {
            const auto found = byRecording.find(r);
            if (found == byRecording.end())
                return false;
            for (const void *item : found->second) {
                if (music) {
                    const auto *m = static_cast<const TMusikInfo *>(item);
                    if (MusicMatches(search, m, choice)) {
                        // The list gets a copy owned by FMusicItems, so the hits do not depend on
                        // how long the cache keeps its rows; clearList frees the copies.
                        FMusicItems.push_back(std::make_unique<TMusikInfo>(*m));
                        list->AddItem(FMusicItems.back().get());
                    }
                } else {
                    const auto *s = static_cast<const TSzeneInfo *>(item);
                    if (SceneMatches(search, s)) {
                        FSceneItems.push_back(std::make_unique<TSzeneInfo>(*s));
                        list->AddItem(FSceneItems.back().get());
                    }
                }
            }
            // The hits were added above, several per recording if need be. Returning true would
            // add the recording itself to a list whose items are cast to scenes or music titles.
            return false;
        });
        break;
    }
    default:
        break;
    }
}

// ---- results -------------------------------------------------------------

void TFrmSuchen::recordingSelected(TSortListView *list, int row)
{
    TFrmMenue *main = FrmMenue();
    if (!main)
        return;
    TAufnInfo *r = RecordingOfItem(list, row);
    // Stays null for the scene and music lists, whose searches keep no terms; the quick info then
    // gets the recording alone.
    const TSuchInfo *info = nullptr;
    if (list == LVTitel)
        info = &SuchInfos[0];
    else if (list == LVStw)
        info = &SuchInfos[2];
    else if (list == LVPers)
        info = &SuchInfos[3];
    else if (list == LVInhalt)
        info = &SuchInfos[4];
    else if (list == LVExtra)
        info = &SuchInfos[5];
    main->ShowRecordingQuickInfo(r, info);
}

void TFrmSuchen::ShowPopupFor(TSortListView *list, int row, const QPoint &globalPos)
{
    // Set before the menu opens: popup() returns at once, and popupCommand reads the recording
    // only when an entry is chosen.
    CurrentRecording = RecordingOfItem(list, row);
    if (!CurrentRecording)
        return;
    // The pseudo medium stands for no medium. Such recordings can be exported and assigned but not
    // edited or deleted from here, and "Zuordnen" is shown for them alone.
    const bool onMedium = CurrentRecording->Medium && CurrentRecording->Medium != PseudoMedium();
    MIInfo->setEnabled(onMedium && bool(RecordingEntryWindows().runRecordingInfo));
    MIMedienVerw->setEnabled(onMedium && ViewRegistered(ViewMedienVerw));
    MIAendern->setEnabled(onMedium && bool(RecordingEntryWindows().changeRecording));
    MILoeschen->setEnabled(onMedium);
    MIExportieren->setEnabled(true);
    MIZuordnen->setVisible(!onMedium);
    PMAufnahme->popup(globalPos);
}

void TFrmSuchen::popupCommand(QAction *action)
{
    // A local copy, because a deletion reached from here resets CurrentRecording through
    // removeRecording.
    TAufnInfo *r = CurrentRecording;
    if (!r)
        return;
    if (action == MIInfo) {
        const quint8 result = ShowRecordingInfo(r);
        // Result 3 of the info window goes straight on to editing the same recording.
        if (result == 3 && r)
            EditRecording(r, false);
    } else if (action == MIAendern) {
        EditRecording(r, false);
    } else if (action == MILoeschen) {
        if (TFrmMenue *main = FrmMenue())
            main->AskDeleteRecording(r);
    } else if (action == MIExportieren) {
        // Prefix "V", medium number 12 and recording number 3 suggest "Aufn-V12-3.xml"; without a
        // medium the middle part is empty.
        QString number = r->Medium ? r->Medium->Praefix + QString::number(r->Medium->Nummer) : QString();
        const QString name = QStringLiteral("Aufn-%1-%2.xml").arg(number).arg(r->LaufNr);
        const QString title = QStringLiteral("Daten der ausgewählten Aufnahme exportieren ...");
        const QString file = saveFileQuestion
            ? saveFileQuestion(title, name)
            : QFileDialog::getSaveFileName(this, title, name, QStringLiteral("XML-Dateien (*.xml)"));
        if (!file.isEmpty())
            ExportAufnahmeXML(r, file);
    } else if (action == MIMedienVerw) {
        if (TFrmMenue *main = FrmMenue())
            main->ShowMedienVerw(r);
    } else if (action == MIZuordnen) {
        TFrmKopierZiel target(this);
        TAufnInfo *assigned = r;
        // Editing opens only if the assignment was carried out and left a recording to edit.
        if (target.AufnahmeKopieren(assigned, false) && assigned)
            EditRecording(assigned, false);
    }
}

bool TFrmSuchen::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        // A list grown or shrunk shows other rows without scrolling; the list
        // counts its rows only after its viewport has taken the new size.
        if (event->type() == QEvent::Resize) {
            if (TSortListView *list = ActiveList(); list && watched == list->viewport())
                QTimer::singleShot(0, this, Guarded([this] { UpdateCounters(); }));
            return QWidget::eventFilter(watched, event);
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            for (int page : SearchPages) {
                TSortListView *list = ListOf(page);
                // The event names the viewport it came from; comparing it with each list's
                // viewport finds the list, whose rows ItemAtPos then counts in the same
                // coordinates.
                if (watched != list->viewport())
                    continue;
                const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
                const int row = list->ItemAtPos(at.x(), at.y());
                TAufnInfo *r = row >= 0 ? RecordingOfItem(list, row) : nullptr;
                // The double click follows the rule of the menu entry: information only for
                // recordings on a real medium. For others the event goes on to the list as usual.
                if (r && r->Medium && r->Medium != PseudoMedium()) {
                    CurrentRecording = r;
                    popupCommand(MIInfo);
                    return true;
                }
            }
        }
        return QWidget::eventFilter(watched, event);
    });
}

void TFrmSuchen::removeRecording(TAufnInfo *recording)
{
    // These lists hold the recording itself. The scene and music lists hold copies that refer to
    // it, so they are searched through Aufnahme below.
    for (int page : { PageTitel, PageStichworte, PagePersonen, PageInhalt, PageExtra })
        ListOf(page)->RemoveItem(recording);
    // Runs from the end because DeleteItem moves the following rows up; counting forwards would
    // skip the row after each deleted one. The copies stay in FSceneItems until the list is next
    // cleared.
    for (int i = LVSzenen->GetItemCount() - 1; i >= 0; --i) {
        if (static_cast<TSzeneInfo *>(LVSzenen->GetItem(i))->Aufnahme == recording)
            LVSzenen->DeleteItem(i);
    }
    for (int i = LVMusik->GetItemCount() - 1; i >= 0; --i) {
        if (static_cast<TMusikInfo *>(LVMusik->GetItem(i))->Aufnahme == recording)
            LVMusik->DeleteItem(i);
    }
    // popupCommand would otherwise work on a recording that no longer exists.
    if (CurrentRecording == recording)
        CurrentRecording = nullptr;
    UpdateCounters();
    UpdateButtons();
}

// The lists fetch their texts from the items when painting, so a change needs no new search, but
// it can alter the order by a medium column.
void TFrmSuchen::MediumChanged(TMediumInfo *)
{
    for (int page : SearchPages)
        ListOf(page)->Resort();
}

// The same for a recording: a changed title moves the hit, also through the tie-break. Whether it
// still matches the search is not tested again, so it stays listed.
void TFrmSuchen::RecordingChanged(TAufnInfo *)
{
    for (int page : SearchPages)
        ListOf(page)->Resort();
}

void TFrmSuchen::RecordingDeleted(TAufnInfo *recording)
{
    removeRecording(recording);
}
