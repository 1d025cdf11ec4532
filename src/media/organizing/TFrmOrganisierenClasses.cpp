// The classification page: the classes in the user's order with the
// recordings of each, and adding, renaming, reordering and deleting them.
#include "EventGuard.h"
#include "TFrmOrganisieren.h"

#include "ExtInputQuery.h"
#include "ImageButtonKinds.h"
#include "LookupCaches.h"
#include "LookupDeletion.h"
#include "NodePictures.h"
#include "OrganizingMenus.h"
#include "OrganizingQuestion.h"
#include "RecordingsModel.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TClassTreeView.h"
#include "TDlgLookupDelete.h"
#include "TImgButton.h"
#include "TLookupClass.h"
#include "TSortList.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// MakeNode stores these values in the item. A recording sits directly under its class yet carries
// 2, so code must compare the stored level with these names and not count the depth in the tree.
constexpr int ClassLevel = 0;
constexpr int RecordingLevel = 2;

const QString &ClassKind()
{
    static const QString kind = QStringLiteral("Klassifizierung");
    return kind;
}

// The class itself, or nullptr for the none entry and a class that went.
TLookupInfo *ClassByNumber(qint32 number)
{
    // The lookup may not exist, and -1 is the number this page uses for "no class", so both end
    // here before the search.
    if (!KlassenLookup || number < 0)
        return nullptr;
    TLookupInfo *entry = KlassenLookup->ByNumber(number);
    // The found entry must also carry the number asked for. Should ByNumber answer with a
    // different entry, callers get nullptr and leave that other class alone.
    return entry && entry != KlassenLookup->NoneEntry() && entry->LfdNr == number ? entry : nullptr;
}

// The node keeps the record's number and no pointer. Handlers look the record up again when they
// run, so a node whose class or recording has gone leads to nullptr and not to a dangling pointer.
QTreeWidgetItem *MakeNode(int level, qint32 number, const QString &text)
{
    auto *item = new QTreeWidgetItem(QStringList { text });
    item->setIcon(0, NodePictures::Icon(NodePictures::ClassNodeImage(level, number)));
    item->setData(0, Qt::UserRole, number);
    item->setData(0, Qt::UserRole + 1, level);
    return item;
}

} // namespace

// Creates the controls and their connections but no content; fillClassPage supplies that. The
// layout stretch goes to the combo box in the top row and to the tree below it.
void TFrmOrganisieren::buildClassPage()
{
    QWidget *page = Pages[PageKlasse];
    auto *label = new QLabel(QStringLiteral("Gehe zu Klassifizierung:"), page);
    CBKlasse = new QComboBox(page);
    CBKlasse->setObjectName(QStringLiteral("CBKlasse"));
    label->setBuddy(CBKlasse);
    BtnKlasseNeu = new TImgButton(bkNew, page);
    BtnKlasseNeu->setObjectName(QStringLiteral("BtnKlasseNeu"));
    BtnKlasseNeu->SetCaption(QStringLiteral("&Neue Klassifizierung"));
    TVKlasse = new TClassTreeView(page);
    TVKlasse->setObjectName(QStringLiteral("TVKlasse"));
    TVKlasse->setContextMenuPolicy(Qt::CustomContextMenu);
    PMKlasse = new QMenu(this);
    PMKlasse->setObjectName(QStringLiteral("PMKlasse"));

    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(CBKlasse, 1);
    top->addWidget(BtnKlasseNeu);
    auto *column = new QVBoxLayout(page);
    column->addLayout(top);
    column->addWidget(TVKlasse, 1);

    // QComboBox sends activated for a choice by the user, not for setCurrentIndex. So
    // classNodeClicked can set the box to follow the tree without this handler expanding the node
    // in return.
    Connect(CBKlasse, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        // The first entry is the none entry, which has no node.
        if (index <= 0)
            return;
        if (QTreeWidgetItem *item = TVKlasse->ClassNode(CBKlasse->itemData(index).toInt())) {
            // Expanding a node that was not open yet runs expandClassNode, which fetches the
            // recordings of the class, hence the wait cursor around it.
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            TVKlasse->setCurrentItem(item);
            item->setExpanded(true);
            TVKlasse->scrollToItem(item);
            QGuiApplication::restoreOverrideCursor();
        }
    });
    Connect(TVKlasse, &QTreeWidget::itemSelectionChanged, this, &TFrmOrganisieren::classNodeClicked);
    Connect(TVKlasse, &QTreeWidget::itemExpanded, this, &TFrmOrganisieren::expandClassNode);
    Connect(TVKlasse, &QTreeWidget::itemDoubleClicked, this, &TFrmOrganisieren::classDoubleClicked);
    Connect(TVKlasse, &QWidget::customContextMenuRequested, this, &TFrmOrganisieren::classContextMenu);
    Connect(BtnKlasseNeu, &QAbstractButton::clicked, this, &TFrmOrganisieren::MIKlasseNeuClick);
    // The dragged class takes the rank of the class it is dropped on: dropped on one with rank 2,
    // it is moved to rank 2. A target that cannot be found any more ends the drop without a
    // change.
    TVKlasse->OnDrop = [this](qint32 dragged, qint32 onto) {
        if (const TLookupInfo *target = ClassByNumber(onto))
            MoveClassTo(dragged, target->Rang);
    };
}

// Rebuilds the combo box and the tree from the lookup. The commands that add, rename, move or
// delete a class call it afterwards, so all nodes are new then: collapsed and without their
// recordings.
void TFrmOrganisieren::fillClassPage()
{
    const TLookupInfo *remembered = selectedClass();
    // The selection is kept as a number, because clear() destroys the items. After a deletion the
    // old node is still current here, but its class is no longer found and the number becomes -1.
    const qint32 rememberedNumber = remembered ? remembered->LfdNr : -1;
    CBKlasse->clear();
    TVKlasse->clear();
    if (!KlassenLookup)
        return;
    // The none entry must stay at index 0, since the combo box handler ignores that index. The
    // tree gets no node for it.
    CBKlasse->addItem(ToSingleLine(KlassenLookup->NoneEntry()->Name), -1);
    const TSortList &byName = KlassenLookup->NameList();
    for (int i = 0; i < byName.Count(); ++i) {
        const TLookupInfo *entry = byName.Item<TLookupInfo>(i);
        CBKlasse->addItem(ToSingleLine(entry->Name), entry->LfdNr);
    }
    // The tree follows the ranks while the combo box follows the names, so a row in one says
    // nothing about the row in the other. The two are matched by class number.
    const TSortList &byRank = KlassenLookup->RankList();
    for (int i = 0; i < byRank.Count(); ++i) {
        const TLookupInfo *entry = byRank.Item<TLookupInfo>(i);
        QTreeWidgetItem *item = MakeNode(ClassLevel, entry->LfdNr, ToSingleLine(entry->Name));
        // The node has no children yet. The forced indicator lets the user open a class in use,
        // and expandClassNode adds the recordings at that moment.
        item->setChildIndicatorPolicy(
            KlasseIsUsed(entry) ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
        TVKlasse->addTopLevelItem(item);
    }
    // This is nullptr when there are no classes, and then nothing is selected. Otherwise the first
    // class is the fallback if the remembered one has no node.
    QTreeWidgetItem *select = TVKlasse->topLevelItem(0);
    if (QTreeWidgetItem *again = TVKlasse->ClassNode(rememberedNumber))
        select = again;
    if (select) {
        // The new selection also brings the combo box into line, by way of itemSelectionChanged
        // and classNodeClicked.
        TVKlasse->setCurrentItem(select);
        TVKlasse->scrollToItem(select);
    }
}

void TFrmOrganisieren::expandClassNode(QTreeWidgetItem *item)
{
    // A class that already has children is not read again, so closing and reopening it is cheap.
    // Changed recordings show after the node has been rebuilt by fillClassPage.
    if (TClassTreeView::LevelOf(item) != ClassLevel || item->childCount() > 0)
        return;
    for (TAufnInfo *recording : RecordingsOfKlasse(ClassByNumber(TClassTreeView::NumberOf(item))))
        item->addChild(MakeNode(RecordingLevel, recording->LfdNr, KlasseRecordingText(recording)));
    // The class was marked as used when the page was filled, but has no recordings now. Without
    // this the node would keep an indicator with nothing behind it.
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

// For a recording node the answer is the class above it, so commands and the combo box work from
// either kind of node. The result is nullptr if the page is not built, nothing is current or the
// class has gone.
TLookupInfo *TFrmOrganisieren::selectedClass() const
{
    QTreeWidgetItem *item = TVKlasse ? TVKlasse->currentItem() : nullptr;
    if (item && TClassTreeView::LevelOf(item) == RecordingLevel)
        item = item->parent();
    return item ? ClassByNumber(TClassTreeView::NumberOf(item)) : nullptr;
}

void TFrmOrganisieren::classNodeClicked()
{
    const TLookupInfo *entry = selectedClass();
    const int index = entry ? CBKlasse->findData(entry->LfdNr) : -1;
    if (index >= 0)
        CBKlasse->setCurrentIndex(index);
}

void TFrmOrganisieren::classDoubleClicked(QTreeWidgetItem *item)
{
    // Renaming takes no argument and works on selectedClass, which is the double-clicked class
    // because the mouse press has made it current.
    if (TClassTreeView::LevelOf(item) == ClassLevel)
        MIKlasseUmbenennenClick();
    else if (TAufnInfo *recording = NodeRecording({ RecordingLevel, TClassTreeView::NumberOf(item) }))
        RecordingInfos(recording);
}

void TFrmOrganisieren::classContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = TVKlasse->itemAt(pos);
    if (!item)
        return;
    // The clicked node becomes current first, because renaming and deleting act on selectedClass
    // and not on the item under the mouse.
    TVKlasse->setCurrentItem(item);
    const QPoint global = TVKlasse->viewport()->mapToGlobal(pos);
    if (TClassTreeView::LevelOf(item) == RecordingLevel) {
        if (TAufnInfo *recording = NodeRecording({ RecordingLevel, TClassTreeView::NumberOf(item) }))
            recordingMenu(PMAufn, recording, false, global);
        return;
    }
    const TLookupInfo *entry = selectedClass();
    if (!entry)
        return;
    // The move commands capture the number and ranks by value. popup() returns at once, so they
    // run after this method has ended, and MoveClassTo then looks the class up again.
    const qint32 number = entry->LfdNr;
    const int index = TVKlasse->indexOfTopLevelItem(item);
    const bool first = index == 0;
    const bool last = index == TVKlasse->topLevelItemCount() - 1;
    // clear() keeps the submenus, which are children of the menu.
    PMKlasse->clear();
    qDeleteAll(PMKlasse->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    const auto add = [this](QMenu *menu, const char *name, const QString &caption, bool enabled,
                         std::function<void()> run) {
        AddMenuCommand(menu, this, name, caption, enabled, std::move(run));
    };
    add(PMKlasse, "MIKlasseNeu", QStringLiteral("&Neu"), true, [this] { MIKlasseNeuClick(); });
    add(PMKlasse, "MIKlasseUmbenennen", QStringLiteral("&Umbennen"), true,
        [this] { MIKlasseUmbenennenClick(); });
    QMenu *move = PMKlasse->addMenu(QStringLiteral("&Verschieben"));
    move->setObjectName(QStringLiteral("MIKlasseVerschieben"));
    // The neighbouring places are the rank plus or minus one: from rank 3, up asks for 2 and down
    // for 4.
    const int rank = entry->Rang;
    // The end is the rank of the last node in the tree. If its class is not found, the class's own
    // rank remains, and MoveClassTo treats that as no move.
    int lastRank = rank;
    if (const TLookupInfo *lastEntry
        = ClassByNumber(TClassTreeView::NumberOf(TVKlasse->topLevelItem(TVKlasse->topLevelItemCount() - 1))))
        lastRank = lastEntry->Rang;
    add(move, "MIKlasseOben", QStringLiteral("Nach &Oben"), !first,
        [this, number, rank] { MoveClassTo(number, rank - 1); });
    add(move, "MIKlasseUnten", QStringLiteral("Nach &Unten"), !last,
        [this, number, rank] { MoveClassTo(number, rank + 1); });
    add(move, "MIKlasseAnfang", QStringLiteral("Zum &Anfang"), !first,
        [this, number] { MoveClassTo(number, 0); });
    add(move, "MIKlasseEnde", QStringLiteral("Zum &Ende"), !last,
        [this, number, lastRank] { MoveClassTo(number, lastRank); });
    add(PMKlasse, "MIKlasseLoeschen", QStringLiteral("&Löschen"), true, [this] { MIKlasseLoeschenClick(); });
    PMKlasse->popup(global);
}

bool TFrmOrganisieren::AskNewLookupName(const QString &prefix, const QString &kind, TLookupInfo *&entry)
{
    // The caller's pointer is reset first, so it is nullptr on every path that returns false.
    // prefix and kind go into the texts; names are checked against and added to KlassenLookup.
    entry = nullptr;
    if (!KlassenLookup)
        return false;
    for (;;) {
        // Each round starts with the last input, so a refused name can be corrected without typing
        // it again. The text is also kept after success and offered at the next call.
        QString text = m_lastNewLookupName;
        if (!ExtInputQuery(prefix + QLatin1Char(' ') + kind,
                QStringLiteral("Geben Sie eine neue Bezeichnung an:"), text, 0, KlassenLookup->NameSize()))
            return false;
        m_lastNewLookupName = text;
        // The trimmed name is the one tested and stored: " Jazz " becomes "Jazz", and blanks alone
        // count as empty.
        const QString name = text.trimmed();
        if (name.isEmpty()) {
            if (Ask(this, "DlgLeereEingabe", QStringLiteral("Leere Eingabe!"), mtInformation,
                    { QStringLiteral("Ein Eintrag ohne Bezeichnung ist nicht zulässig!"), QString(),
                        QStringLiteral("Bitte geben Sie eine Bezeichnung ein.") },
                    { mbOK, mbCancel }, {})
                == mrOk)
                continue;
            return false;
        }
        const TLookupInfo *found = KlassenLookup->ByName(name);
        // The none entry's name does not count as taken. For a real duplicate, OK reopens the
        // input and any other answer gives up.
        if (found && found != KlassenLookup->NoneEntry()) {
            if (Ask(this, "DlgDoppelteBezNeu", QStringLiteral("Doppelte Bezeichnung!"), mtInformation,
                    { QStringLiteral("Bei %s gibt es die Bezeichnung"), QStringLiteral("\"%s\" bereits!"),
                        QString(), QStringLiteral("Die Bezeichnungen müssen sich unterscheiden."),
                        QStringLiteral("Bitte ändern Sie die Eingabe.") },
                    { mbOK, mbCancel }, { kind, name })
                == mrOk)
                continue;
            return false;
        }
        entry = KlassenLookup->Add(name, -1);
        return true;
    }
}

void TFrmOrganisieren::MIKlasseNeuClick()
{
    TLookupInfo *entry = nullptr;
    if (!AskNewLookupName(QStringLiteral("Neue"), ClassKind(), entry) || !entry)
        return;
    // The refill restores the previous selection, so the new class has to be found by number and
    // selected after it.
    const qint32 number = entry->LfdNr;
    fillClassPage();
    if (QTreeWidgetItem *item = TVKlasse->ClassNode(number)) {
        TVKlasse->setCurrentItem(item);
        TVKlasse->scrollToItem(item);
    }
}

void TFrmOrganisieren::MIKlasseUmbenennenClick()
{
    TLookupInfo *entry = selectedClass();
    if (!entry)
        return;
    QString text = entry->Name;
    if (!ExtInputQuery(ClassKind(), QStringLiteral("Bitte ändern Sie die Bezeichnung"), text, 0,
            KlassenLookup->NameSize()))
        return;
    const QString name = text.trimmed();
    // Unlike for a new class, an empty name ends the renaming without a message, and the old name
    // stays.
    if (name.isEmpty())
        return;
    const TLookupInfo *found = KlassenLookup->ByName(name);
    // The name still leads to this class itself, so nothing is renamed and no duplicate is
    // reported.
    if (found == entry)
        return;
    if (found && found != KlassenLookup->NoneEntry()) {
        Ask(this, "DlgDoppelteBezAlt", QStringLiteral("Doppelte Bezeichnung!"), mtInformation,
            { QStringLiteral("Bei %s gibt es die Bezeichnung"), QStringLiteral("\"%s\" bereits!"), QString(),
                QStringLiteral("Die Bezeichnungen müssen sich unterscheiden."), QString(),
                QStringLiteral("Die Änderung wird nicht akzeptiert.") },
            { mbOK }, { ClassKind(), name });
        return;
    }
    KlassenLookup->Rename(entry, name);
    fillClassPage();
}

void TFrmOrganisieren::MoveClassTo(qint32 classNumber, int rank)
{
    TLookupInfo *entry = ClassByNumber(classNumber);
    // Moving up from rank 0 would ask for -1 and is refused here. Asking for the present rank ends
    // here too, which spares the rebuild of the tree.
    if (!entry || rank < 0 || rank == entry->Rang)
        return;
    KlassenLookup->MoveRank(entry, rank);
    fillClassPage();
}

void TFrmOrganisieren::MIKlasseLoeschenClick()
{
    TLookupInfo *entry = selectedClass();
    // The dialog's choice is read from DlgLookupDelete after Execute has returned true. From the
    // deletion on, entry must not be used; the refill finds its selection by number.
    if (!entry || !TDlgLookupDelete::Execute(QStringLiteral("einer Klassifizierung"), KlassenLookup, entry))
        return;
    // The replacement chosen there (nullptr: the none entry) for every
    // recording of that class, and the class goes, in one transaction.
    DeleteKlasseEntry(entry, DlgLookupDelete ? DlgLookupDelete->Replacement() : nullptr);
    fillClassPage();
}
