// The keyword and person pages: their controls, filling and filters, the
// model's keyword and person hooks, the change hooks' part for them, the
// stored settings, selection and synchronizing of the two trees.
#include "EventGuard.h"
#include "TFrmOrganisieren.h"

#include "LayoutTabOrder.h"

#include "DatabaseSettings.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "NodePictures.h"
#include "PoolHooks.h"
#include "ProgressIndicator.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TDMPiktogramme.h"
#include "TFilterBox.h"
#include "TFrmMenue.h"
#include "TFrmPersonenSuchen.h"
#include "TKategorie.h"
#include "TLinkTreeView.h"
#include "TLookupClass.h"
#include "TMyMemIniFile.h"
#include "TPersPool.h"
#include "TSortList.h"
#include "TStwPool.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands the widget back, so that it can be named where it is created. The
// names of the checkboxes also serve as keys in the stored settings; changing one loses the value
// saved under it.
template<class T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString Hint(const char *text)
{
    // A tilde marks a line break: "Geht zu dem im linken Feld~markierten Aufnahme-Titel" becomes a
    // hint of two lines.
    return QString::fromUtf8(text).replace(QLatin1Char('~'), QLatin1Char('\n'));
}

// Ties the progress display to a block, so that Finish also runs on an early exit or an exception.
// It cannot be copied, as a second copy would finish the same run twice.
struct ProgressGuard
{
    explicit ProgressGuard(int count) { ProgressLine->Start(count); }
    ~ProgressGuard() { ProgressLine->Finish(); }
    ProgressGuard(const ProgressGuard &) = delete;
    ProgressGuard &operator=(const ProgressGuard &) = delete;
};

bool Keywords(const TFrmOrganisieren::LinkPageControls &page)
{
    return page.page == TLinkPage::Keywords;
}

} // namespace

// Builds the controls of one page; page.page must be set before, as it chooses tab, captions and
// names. The handlers keep a reference to page, so it has to live as long as the widgets. The
// trees stay empty until FillLinkTrees runs.
void TFrmOrganisieren::buildLinkPage(LinkPageControls &page)
{
    const bool keywords = Keywords(page);
    QWidget *tab = Pages[keywords ? PageStichworte : PagePersonen];
    page.left = Named(
        new TLinkTreeView(page.page, TLinkSide::Left, tab), keywords ? "TVStwStichworte" : "TVPersPersonen");
    page.right = Named(
        new TLinkTreeView(page.page, TLinkSide::Right, tab), keywords ? "TVStwAufnahmen" : "TVPersAufnahmen");
    page.nurAufn = Named(new QCheckBox(keywords ? QStringLiteral("Nur Stichworte \"mit Titeln/Aufnahmen\"")
                                                : QStringLiteral("Nur Personen \"mit Titeln/Aufnahmen\" "),
                             tab),
        keywords ? "CBStwNurAufn" : "CBPersNurAufn");
    page.nurLinked = Named(new QCheckBox(keywords ? QStringLiteral("Nur Aufnahmen \"mit Stichworte\"")
                                                  : QStringLiteral("Nur Aufnahmen \"mit Personen\""),
                               tab),
        keywords ? "CBStwNurStw" : "CBPersNurPers");
    page.akt = Named(
        new QCheckBox(QStringLiteral("sofort aktualisieren"), tab), keywords ? "CBStwAkt" : "CBPersAkt");
    page.akt->setToolTip(QStringLiteral("#OrgAnzAktSofort"));
    // Ticked before the toggled handler is connected further down, so this start value triggers no
    // refill. The update button starts disabled to match.
    page.akt->setChecked(true);
    page.btnAkt
        = Named(new QPushButton(QStringLiteral("Aktualisieren"), tab), keywords ? "BtnStwAkt" : "BtnPersAkt");
    page.btnAkt->setToolTip(QStringLiteral("#OrgAnzAktJetzt"));
    page.btnAkt->setEnabled(false);
    page.kategorien = Named(new QCheckBox(QStringLiteral("Nur ausgewählte Kategorien:"), tab),
        keywords ? "CBStwKategorien" : "CBPersKategorien");
    page.fbKategorien = Named(new TFilterBox(tab), keywords ? "FBStwKategorien" : "FBPersKategorien");
    page.gruppen = Named(new QCheckBox(keywords ? QStringLiteral("Nur ausgewählte Gruppen:")
                                                : QStringLiteral("Nur ausgewählte Funktionen:"),
                             tab),
        keywords ? "CBStwGruppen" : "CBPersFkts");
    page.fbGruppen = Named(new TFilterBox(tab), keywords ? "FBStwGruppen" : "FBPersFkts");
    for (TFilterBox *box : { page.fbKategorien, page.fbGruppen }) {
        // A filter box can be used once the checkbox above it is ticked; linkFilterClicked
        // switches it.
        box->setEnabled(false);
        // Items carry their number as the object.
        box->OnGetSelItem = [](TFilterBox *, void *ptr, int &nr) { nr = DataToPoolNumber(ptr); };
        // The way back from number to item: every item is compared, and a number that is not in
        // the box gives null. This happens when a stored category or group no longer exists.
        box->OnSetSelItem = [](TFilterBox *sender, int nr, void *&ptr) {
            ptr = nullptr;
            for (int i = 0; i < sender->count(); ++i)
                if (sender->ItemNumber(i) == nr)
                    ptr = sender->ItemObject(i);
        };
    }
    page.syncLeft
        = Named(new QPushButton(keywords ? QStringLiteral("<< Stichwort") : QStringLiteral("<< Person"), tab),
            keywords ? "BtnStwSyncStw" : "BtnPersSyncPers");
    page.syncLeft->setToolTip(keywords ? Hint("Geht zu dem im rechten Feld~markiertenn Stichwort")
                                       : Hint("Geht zu der im rechten Feld~markierten Person"));
    page.syncRight = Named(
        new QPushButton(QStringLiteral("Titel >>"), tab), keywords ? "BtnStwSyncAufn" : "BtnPersSyncAufn");
    page.syncRight->setToolTip(Hint("Geht zu dem im linken Feld~markierten Aufnahme-Titel"));
    // Both go-to buttons wait for a selection they can follow; linkSelectionChanged enables them.
    page.syncLeft->setEnabled(false);
    page.syncRight->setEnabled(false);

    // Two rows above each tree: its caption (with the go-to button on the
    // right), then its filter box, so that nothing is cut at 1024 pixels.
    // The trees with their rows and the column beside them are panels of
    // their own, so that Tab reads each whole, as the screen shows them.
    auto *trees = new QWidget(tab);
    // The controls were created as children of the tab. Placing them in the layouts of these
    // panels makes them children of the panel instead, which the tab order by panel relies on.
    auto *column = new QWidget(tab);
    auto *outer = new QHBoxLayout(tab);
    outer->addWidget(trees, 1);
    outer->addWidget(column);
    auto *grid = new QGridLayout(trees);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *rightHead = new QHBoxLayout;
    rightHead->addWidget(Named(new QLabel(QStringLiteral("Nach Aufnahme-Titeln sortiert:"), tab),
        keywords ? "LbStwAufnahmen" : "LbPersAufnahmen"));
    rightHead->addStretch();
    rightHead->addWidget(page.syncLeft);
    grid->addWidget(new QLabel(keywords ? QStringLiteral("Nach Stichworten sortiert:")
                                        : QStringLiteral("Nach Personen sortiert:"),
                        tab),
        0, 0);
    grid->addLayout(rightHead, 0, 1);
    grid->addWidget(page.nurAufn, 1, 0);
    grid->addWidget(page.nurLinked, 1, 1);
    grid->addWidget(page.left, 2, 0);
    grid->addWidget(page.right, 2, 1);
    auto *side = new QVBoxLayout(column);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(page.syncRight);
    // The search button exists on the person page alone, so the member is set while that page is
    // built. Its search starts without a person and in mode 0.
    if (!keywords) {
        BtnSuchePersonen
            = Named(new QPushButton(QStringLiteral("Personen &suchen"), tab), "BtnSuchePersonen");
        side->addWidget(BtnSuchePersonen);
        Connect(BtnSuchePersonen, &QPushButton::clicked, this, [this] { SearchPersons(0, 0); });
    }
    side->addWidget(page.akt);
    side->addWidget(page.btnAkt);
    side->addWidget(page.kategorien);
    side->addWidget(page.fbKategorien, 1);
    side->addWidget(page.gruppen);
    side->addWidget(page.fbGruppen, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Reads the order from the finished layout, so it must come after the last control has been
    // placed.
    SetTabOrderByLayout(tab);
    page.fbKategorien->setFixedWidth(170);
    page.fbGruppen->setFixedWidth(170);

    for (TLinkTreeView *tree : { page.left, page.right }) {
        // The trees ask for the filters through this callback when they need them, so they see the
        // checkboxes as they are at that moment and keep no copy that could grow old.
        tree->Filters = [this, &page] { return linkFilters(page); };
        // Each tree accepts drags from itself and from its neighbour, which allows reordering as
        // well as linking.
        tree->DropTrees = { page.left, page.right };
        tree->OnDrop = [this](TLinkTreeView *source, const TLinkNode &dragged, TLinkTreeView *target,
                           const TLinkNode &onto) { LinkDrop(source, dragged, target, onto); };
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        Connect(tree, &QWidget::customContextMenuRequested, this,
            [this, &page, tree](const QPoint &pos) { linkContextMenu(page, tree, pos); });
        Connect(tree, &QTreeWidget::itemSelectionChanged, this,
            [this, &page, tree] { linkSelectionChanged(page, tree); });
        // A double click edits an entry or shows the details of a recording. On a group node no
        // command runs.
        Connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, &page, tree](QTreeWidgetItem *item) {
            const TLinkNode node = TLinkTreeView::NodeOf(item);
            if (node.kind == TLinkKind::Entry)
                EditEntry(page, node.ref);
            else if (node.kind == TLinkKind::Recording)
                RecordingInfos(FindRecordingByLfdNr(node.recording));
        });
        tree->installEventFilter(this);
    }
    // The clicked signal comes from the user alone, not from setChecked. Code that sets one of
    // these boxes must call linkFilterClicked itself, as loadLinkSettings does.
    for (QCheckBox *box : { page.nurAufn, page.nurLinked, page.kategorien, page.gruppen })
        Connect(box, &QCheckBox::clicked, this, [this, &page, box] { linkFilterClicked(page, box); });
    for (TFilterBox *box : { page.fbKategorien, page.fbGruppen })
        Connect(box, &QListWidget::itemClicked, this, [this, &page, box] {
            // A click on an item counts as a click on the checkbox the list belongs to, so both
            // take the same path to the refill.
            linkFilterClicked(page, box == page.fbKategorien ? page.kategorien : page.gruppen);
        });
    // This uses toggled, so it also reacts when the stored setting is loaded. Switching immediate
    // updating on catches up on filter changes that were put off, and does nothing if there were
    // none.
    Connect(page.akt, &QCheckBox::toggled, this, [this, &page](bool on) {
        page.btnAkt->setEnabled(!on);
        if (on && page.stale)
            FillLinkTrees(page, true, true);
    });
    Connect(page.btnAkt, &QPushButton::clicked, this, [this, &page] { FillLinkTrees(page, true, true); });
    Connect(page.syncLeft, &QPushButton::clicked, this, [this, &page] { syncLink(page, true); });
    Connect(page.syncRight, &QPushButton::clicked, this, [this, &page] { syncLink(page, false); });
}

// Gathers the page's filters from its checkboxes. A null set means that no filter applies, which
// differs from an empty set. The pointers lead into page, so the result must not outlive it and
// follows later changes to the sets.
TLinkFilters TFrmOrganisieren::linkFilters(const LinkPageControls &page) const
{
    TLinkFilters filters;
    filters.categories = page.kategorien->isChecked() ? &page.categorySet : nullptr;
    filters.groups = page.gruppen->isChecked() ? &page.groupSet : nullptr;
    filters.onlyUsedEntries = page.nurAufn->isChecked();
    filters.onlyLinkedRecordings = page.nurLinked->isChecked();
    return filters;
}

// Fills both filter lists, restores their selection and copies it into the page's sets. It must
// run again when categories, groups or functions change, since the items hold names and numbers
// taken at this time.
void TFrmOrganisieren::fillLinkBoxes(LinkPageControls &page)
{
    // Categories and functions show their pictograms; keyword groups have none.
    const MaskedImageList *pictograms = DMPiktogramme ? &DMPiktogramme->ILPiktogramme : nullptr;
    // Without the pictogram module the boxes receive no image list.
    page.fbKategorien->SetImages(pictograms);
    page.fbKategorien->OnGetImageIndex = [](TFilterBox *, void *ptr, int &imageIndex) {
        imageIndex = NodePictures::CategoryImage(CategoryByNumber(DataToPoolNumber(ptr)));
    };
    if (!Keywords(page)) {
        page.fbGruppen->SetImages(pictograms);
        page.fbGruppen->OnGetImageIndex = [](TFilterBox *, void *ptr, int &imageIndex) {
            imageIndex = NodePictures::FunctionImage(DataToPoolNumber(ptr));
        };
    }
    page.fbKategorien->clear();
    const TSortList &categories = CategoriesByRank();
    for (int i = 0; i < categories.Count(); ++i) {
        const TKategorie *category = categories.Item<TKategorie>(i);
        // Entries without a positive number are not offered as a filter; the same holds for the
        // functions below.
        if (category->LfdNr > 0)
            page.fbKategorien->AddItem(category->Name, PoolNumberToData(category->LfdNr));
    }
    page.fbGruppen->clear();
    if (Keywords(page)) {
        // Counting starts at 1, so the first keyword category is left out of the list.
        for (int i = 1; i < StwCategoryCount(); ++i)
            page.fbGruppen->AddItem(StwCategoryAt(i)->name, PoolNumberToData(StwCategoryAt(i)->number));
    } else if (PersFktsLookup) {
        const TSortList &functions = PersFktsLookup->RankList();
        for (int i = 0; i < functions.Count(); ++i) {
            const TLookupInfo *fkt = functions.Item<TLookupInfo>(i);
            if (fkt->LfdNr > 0)
                page.fbGruppen->AddItem(fkt->Name, PoolNumberToData(fkt->LfdNr));
        }
    }
    // The stored selection can be restored only after the items are in the box. With no settings
    // or no stored selection everything is selected, so that ticking the checkbox for the first
    // time hides nothing.
    for (TFilterBox *box : { page.fbKategorien, page.fbGruppen }) {
        if (!DatabaseIni || !box->LoadSelection(*DatabaseIni, QString()))
            box->SelectAll(true);
    }
    // The sets are read at once, because linkFilters hands out the sets and not the boxes.
    page.fbKategorien->GetSelection(page.categorySet);
    page.fbGruppen->GetSelection(page.groupSet);
}

// Refills one or both trees with the present filters. A caller that changed a filter for both
// sides must ask for both, as one side alone leaves the page marked as stale.
void TFrmOrganisieren::FillLinkTrees(LinkPageControls &page, bool left, bool right)
{
    // Progress over the recordings, then over the entries.
    const auto step = [] { ProgressLine->Step(); };
    if (right) {
        // The guard lives in this block, so the right tree's progress is finished before the left
        // tree's run begins with its own count.
        ProgressGuard progress(RecordingsByTitle().Count());
        page.right->Fill(step);
    }
    if (left) {
        ProgressGuard progress(Keywords(page) ? StwTotalCount() : PersTotalCount());
        page.left->Fill(step);
    }
    // Filling one tree says nothing about the other, so put-off filter changes count as done just
    // when both were filled in the same call.
    if (left && right)
        page.stale = false;
    page.btnAkt->setEnabled(!page.akt->isChecked());
    // The refill replaces the nodes and with them the selection the go-to buttons would follow.
    page.syncLeft->setEnabled(false);
    page.syncRight->setEnabled(false);
}

// Handles every filter change of a page, with box naming the checkbox concerned. It first brings
// boxes and sets in line with the controls, then decides whether trees are filled now, later or
// not at all.
void TFrmOrganisieren::linkFilterClicked(LinkPageControls &page, QCheckBox *box)
{
    page.fbKategorien->setEnabled(page.kategorien->isChecked());
    page.fbGruppen->setEnabled(page.gruppen->isChecked());
    page.fbKategorien->GetSelection(page.categorySet);
    page.fbGruppen->GetSelection(page.groupSet);
    // A page not yet built has nothing to refill; the values just read are used when it is filled
    // for the first time.
    if (m_pageState[Keywords(page) ? PageStichworte : PagePersonen] == MustBuild)
        return;
    // The keyword page's "only used" box always refills its tree at once.
    if (box == page.nurAufn && Keywords(page)) {
        // The right tree does not depend on this box. A stale mark left by other filters stays, as
        // the right tree may still be out of date.
        FillLinkTrees(page, true, false);
        return;
    }
    // With immediate updating off the change is just noted, and the update button or switching the
    // option on later refills both trees.
    if (!page.akt->isChecked()) {
        page.stale = true;
        page.btnAkt->setEnabled(true);
        return;
    }
    // Categories and groups concern both trees. The "used" box of the person page refills the left
    // tree alone, the "linked" box the right tree alone.
    const bool both = box == page.kategorien || box == page.gruppen;
    FillLinkTrees(page, both || box == page.nurAufn, both || box == page.nurLinked);
}

// Empties trees and filter lists of both pages. The checkboxes and the number sets keep their
// values; fillLinkBoxes reads the sets anew when it fills the lists again.
void TFrmOrganisieren::clearLinkPages()
{
    for (LinkPageControls *page : { &Stw, &Pers }) {
        page->left->clear();
        page->right->clear();
        page->fbKategorien->clear();
        page->fbGruppen->clear();
        page->stale = false;
    }
}

// Finds the page a tree belongs to, or null for any other object. LinkDrop uses this to compare
// the pages of source and target.
TFrmOrganisieren::LinkPageControls *TFrmOrganisieren::linkPageOf(const QObject *tree)
{
    for (LinkPageControls *page : { &Stw, &Pers })
        if (tree == page->left || tree == page->right)
            return page;
    return nullptr;
}

// Settings ----------------------------------------------------------------

void TFrmOrganisieren::loadLinkSettings()
{
    // Without open settings the controls stay as they are.
    if (!DatabaseIni)
        return;
    const QString section = objectName();
    // The keyword page's filter boxes are not stored.
    for (QCheckBox *box : { Pers.nurAufn, Pers.nurLinked, Pers.kategorien, Pers.gruppen }) {
        // setChecked does not send the clicked signal, so the filter handling is called by hand on
        // the next line. A missing value counts as not ticked.
        box->setChecked(DatabaseIni->ReadBool(section, box->objectName(), false));
        linkFilterClicked(Pers, box);
    }
    // Loaded after the filters: if they left the page stale, switching the option on here refills
    // it through the toggled handler. A missing value counts as ticked.
    for (QCheckBox *box : { Stw.akt, Pers.akt })
        box->setChecked(DatabaseIni->ReadBool(section, box->objectName(), true));
}

void TFrmOrganisieren::saveLinkSettings()
{
    if (!DatabaseIni)
        return;
    const QString section = objectName();
    // The list must match the one in loadLinkSettings, with the same section and object names as
    // keys, or a setting is written and not read again.
    for (QCheckBox *box : { Pers.nurAufn, Pers.nurLinked, Pers.kategorien, Pers.gruppen, Stw.akt, Pers.akt })
        DatabaseIni->WriteBool(section, box->objectName(), box->isChecked());
    // The selections are stored for both pages. An empty box is skipped, since after
    // clearLinkPages it would overwrite the stored selection with nothing.
    for (LinkPageControls *page : { &Stw, &Pers })
        for (TFilterBox *box : { page->fbKategorien, page->fbGruppen })
            if (box->count() > 0)
                box->SaveSelection(*DatabaseIni, QString());
}

// Hooks --------------------------------------------------------------------

// A model hook handed on to the window while it exists.
template<void (TFrmOrganisieren::*Handler)(TPoolRef)> void ToWindow(TPoolRef ref)
{
    // The hooks are plain functions without an object, so each handler gets its own instance of
    // this template, which looks the window up at every call. If there is none, the message is
    // dropped.
    if (TFrmOrganisieren *window = FrmOrganisieren())
        (window->*Handler)(ref);
}

// Connects the pool's messages and the person search with this window. The hooks are global and
// hold one receiver each, so setting them replaces an earlier one. A hook added here must be
// cleared in unhookLinks too.
void TFrmOrganisieren::hookLinks()
{
    OnStwAdded = ToWindow<&TFrmOrganisieren::StwAdded>;
    OnStwRenamed = ToWindow<&TFrmOrganisieren::StwRenamed>;
    StwLinkHook = ToWindow<&TFrmOrganisieren::StwLinksChanged>;
    OnPersAdded = ToWindow<&TFrmOrganisieren::PersAdded>;
    OnPersRenamed = ToWindow<&TFrmOrganisieren::PersRenamed>;
    PersLinkHook = ToWindow<&TFrmOrganisieren::PersLinksChanged>;
    // The search dialog thus deletes and merges through this window, which keeps the trees in
    // step. Without a window the deletion reports false, meaning that nothing was deleted.
    TFrmPersonenSuchen::SetDeletePerson([](TPoolRef ref, const QString &name) {
        return FrmOrganisieren() && FrmOrganisieren()->AskDeletePerson(ref, name);
    });
    TFrmPersonenSuchen::SetMergePerson([](TPoolRef from, TPoolRef to) {
        if (FrmOrganisieren())
            FrmOrganisieren()->MergePerson(from, to);
    });
}

// Takes back everything hookLinks set, so that later changes to the pools no longer reach this
// window.
void TFrmOrganisieren::unhookLinks()
{
    OnStwAdded = nullptr;
    OnStwRenamed = nullptr;
    StwLinkHook = nullptr;
    OnPersAdded = nullptr;
    OnPersRenamed = nullptr;
    PersLinkHook = nullptr;
    TFrmPersonenSuchen::SetDeletePerson({});
    TFrmPersonenSuchen::SetMergePerson({});
}

void TFrmOrganisieren::StwAdded(TPoolRef ref)
{
    // A page not yet built will list the new keyword when it is filled, and an entry that the
    // present filters exclude gets no node.
    if (m_pageState[PageStichworte] == MustBuild
        || !LinkEntryShown(TLinkPage::Keywords, ref, linkFilters(Stw)))
        return;
    // The check keeps a keyword from appearing twice if its node was already inserted another way.
    if (!Stw.left->TopOfEntry(ref))
        Stw.left->InsertTop({ TLinkKind::Entry, 0, ref, PoolRefCategory(ref), 0 });
}

void TFrmOrganisieren::PersAdded(TPoolRef ref)
{
    if (m_pageState[PagePersonen] == MustBuild || !LinkEntryShown(TLinkPage::Persons, ref, linkFilters(Pers)))
        return;
    // The same guard against a second node as for keywords.
    if (!Pers.left->TopOfEntry(ref))
        Pers.left->InsertTop({ TLinkKind::Entry, 0, ref, PoolRefCategory(ref), 0 });
}

void TFrmOrganisieren::StwRenamed(TPoolRef ref)
{
    LinkPageControls &page = Stw;
    // In the left tree the text decides the place, so the node is sorted in again under its new
    // name. In the right tree the keyword can stand below many recordings; those nodes keep their
    // place and get the shorter form of the text.
    page.left->Resort(page.left->TopOfEntry(ref), StwRefText(ref, true));
    for (QTreeWidgetItem *item : page.right->NodesWhere(
             [ref](const TLinkNode &node) { return node.kind == TLinkKind::Entry && node.ref == ref; }))
        item->setText(0, StwRefText(ref, false));
}

void TFrmOrganisieren::PersRenamed(TPoolRef ref)
{
    LinkPageControls &page = Pers;
    // Works as for keywords: sorted in anew on the left, rewritten in place at each occurrence on
    // the right. A person can occur several times below one recording, once per function.
    page.left->Resort(page.left->TopOfEntry(ref), PersRefText(ref, true));
    for (QTreeWidgetItem *item : page.right->NodesWhere(
             [ref](const TLinkNode &node) { return node.kind == TLinkKind::Entry && node.ref == ref; }))
        item->setText(0, PersRefText(ref, false));
}

void TFrmOrganisieren::StwLinksChanged(TPoolRef ref)
{
    // Just the left tree is handled here. The right tree is brought up to date by the command that
    // changed the link, through refreshLinkRecording. An entry without a node is ignored.
    if (QTreeWidgetItem *item = Stw.left->TopOfEntry(ref))
        Stw.left->Relist(item);
}

void TFrmOrganisieren::PersLinksChanged(TPoolRef ref)
{
    // As for keywords, a person that has no top node needs no update.
    if (QTreeWidgetItem *item = Pers.left->TopOfEntry(ref))
        Pers.left->Relist(item);
}

// Change hooks' part --------------------------------------------------------

void TFrmOrganisieren::refreshLinkRecording(LinkPageControls &page, int recording, bool expand)
{
    const TLinkFilters filters = linkFilters(page);
    QTreeWidgetItem *item = page.right->TopOfRecording(recording);
    // The change itself can push the recording out of the filter, for example when its last link
    // was removed. If it had no node, the delete does nothing.
    if (!LinkRecordingShown(page.page, recording, filters)) {
        delete item;
        return;
    }
    const TLinkNode node { TLinkKind::Recording, recording, 0, 0, 0 };
    if (!item) {
        item = page.right->InsertTop(node);
    } else {
        // Sorting in again is needed just when the title changed; otherwise the node keeps its
        // place. The links below it are listed anew in either case.
        const QString text = LinkNodeText(page.page, TLinkSide::Right, node);
        if (item->text(0) != text)
            page.right->Resort(item, text);
        page.right->Relist(item);
    }
    // Done last, so that the children just listed are opened as well.
    if (expand)
        page.right->ExpandAll(item);
}

void TFrmOrganisieren::linkRecordingAdded(TAufnInfo *recording)
{
    // Each page decides for itself: it must be built, its filters must admit the recording, and
    // the recording must not have a node yet. A new recording without links thus stays out while
    // the filter asks for linked ones.
    for (LinkPageControls *page : { &Stw, &Pers })
        if (m_pageState[Keywords(*page) ? PageStichworte : PagePersonen] != MustBuild
            && LinkRecordingShown(page->page, recording->LfdNr, linkFilters(*page))
            && !page->right->TopOfRecording(recording->LfdNr))
            page->right->InsertTop({ TLinkKind::Recording, recording->LfdNr, 0, 0, 0 });
}

void TFrmOrganisieren::linkRecordingChanged(TAufnInfo *recording)
{
    const int number = recording->LfdNr;
    for (LinkPageControls *page : { &Stw, &Pers }) {
        // An unbuilt page reads the new data when it is filled, so it needs no update.
        if (m_pageState[Keywords(*page) ? PageStichworte : PagePersonen] == MustBuild)
            continue;
        const QString text = RecordingListText(recording);
        // A recording stands in the left tree below each entry it is linked to, so the whole tree
        // is searched. The new title is written in place.
        for (QTreeWidgetItem *item : page->left->NodesWhere([number](const TLinkNode &node) {
                 return node.kind == TLinkKind::Recording && node.recording == number;
             }))
            item->setText(0, text);
        // Not opened, because the change need not have come from this page and the user's view
        // should stay as it was.
        refreshLinkRecording(*page, number, false);
    }
}

void TFrmOrganisieren::linkRecordingDeleted(TAufnInfo *recording)
{
    const int number = recording->LfdNr;
    for (LinkPageControls *page : { &Stw, &Pers }) {
        // The matching nodes are collected into a list before the first one is deleted, so the
        // search does not walk over a tree that is changing.
        qDeleteAll(page->left->NodesWhere([number](const TLinkNode &node) {
            return node.kind == TLinkKind::Recording && node.recording == number;
        }));
        // The right tree has one top node per recording; deleting it also deletes the entries
        // below it. Without a node nothing happens.
        delete page->right->TopOfRecording(number);
    }
}

// Selection and synchronizing ------------------------------------------------

void TFrmOrganisieren::linkSelectionChanged(LinkPageControls &page, TLinkTreeView *tree)
{
    const TLinkNode node = tree->SelectedNode();
    // Just the two selections that a go-to button can follow change the buttons. After any other
    // selection they stay as they were, which is why syncLink checks the node again.
    if (tree == page.left && node.kind == TLinkKind::Recording) {
        page.syncRight->setEnabled(true);
        page.syncLeft->setEnabled(false);
    } else if (tree == page.right && node.kind == TLinkKind::Entry) {
        page.syncLeft->setEnabled(true);
        page.syncRight->setEnabled(false);
    }
    // While the window is hidden, a selection changed by code must not alter the current medium or
    // the quick info elsewhere.
    if (!isVisible())
        return;
    const int number = node.recording;
    // In the right tree a group or an entry also names the recording it hangs below, so each node
    // there counts. On the left the node itself must be a recording.
    if (number != 0 && (tree == page.right || node.kind == TLinkKind::Recording))
        if (TAufnInfo *recording = FindRecordingByLfdNr(number)) {
            // A recording without a medium leaves the current medium unchanged, but its quick info
            // is still shown.
            if (recording->Medium)
                CurrentMedium = recording->Medium;
            if (TFrmMenue *menu = FrmMenue())
                menu->ShowRecordingQuickInfo(recording, nullptr);
        }
}

// Goes from the selected node of one tree to its counterpart in the other: to the left from an
// entry, to the right from a recording. Any other selection ends the call without effect.
void TFrmOrganisieren::syncLink(LinkPageControls &page, bool toLeft)
{
    if (toLeft) {
        const TLinkNode node = page.right->SelectedNode();
        if (node.kind != TLinkKind::Entry)
            return;
        // The counterpart is found by the pool reference, not by its text, so two persons of the
        // same name are not confused.
        QTreeWidgetItem *item = page.left->TopOfEntry(node.ref);
        page.left->ExpandAll(item);
        page.left->Select(item);
        return;
    }
    const TLinkNode node = page.left->SelectedNode();
    if (node.kind != TLinkKind::Recording)
        return;
    QTreeWidgetItem *item = page.right->TopOfRecording(node.recording);
    page.right->ExpandAll(item);
    page.right->Select(item);
}

void TFrmOrganisieren::linkKey(LinkPageControls &page, TLinkTreeView *tree, int key)
{
    const TLinkNode node = tree->SelectedNode();
    // What Delete means depends on the place. An entry on the left is deleted altogether; an entry
    // on the right or a recording on the left loses just the link. A recording on the right is
    // left alone. Each case asks first.
    if (key == Qt::Key_Delete) {
        if (node.kind == TLinkKind::Entry && tree == page.left) {
            if (Keywords(page))
                AskDeleteKeyword(node.ref);
            else
                AskDeletePerson(node.ref, PersRefText(node.ref, true));
        } else if ((node.kind == TLinkKind::Entry && tree == page.right)
            || (node.kind == TLinkKind::Recording && tree == page.left)) {
            AskUnlink(page, tree, node);
        }
    } else if (key == Qt::Key_Insert && tree == page.right && node.kind != TLinkKind::None
        && node.kind != TLinkKind::Recording) {
        // Reached for groups and entries of the right tree, whose nodes say where the new link
        // belongs: on an entry, Insert adds to the same group or function. A recording node is
        // excluded because it names neither.
        NewLinks(page, node.recording, node.category, node.fkt);
    }
}
