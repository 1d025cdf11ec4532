// The location and project pages: drops, merges, the location commands and
// the medium commands of their trees, and "Anderer Standort ..." of the
// media list.
#include "EventGuard.h"
#include "TFrmOrganisieren.h"

#include "CassetteOccupancy.h"
#include "ChangeHub.h"
#include "Collation.h"
#include "ImageButtonKinds.h"
#include "Kopie.h"
#include "MediaModel.h"
#include "OrganizingQuestion.h"
#include "RecordingEntry.h"
#include "RecordingTitles.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TDlgStandort.h"
#include "TDlgVerleih.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"
#include "TMediumInfo.h"
#include "TPlaceTreeView.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TSortListView.h"
#include "TStandortInfo.h"

#include <QGuiApplication>
#include <QMenu>
#include <QTreeWidgetItem>

namespace {

// RenameLocation trims a typed name and cuts it to this many characters before its checks, so the
// comparison with the other locations sees the shortened name.
constexpr int LocationNameLength = 20;

// The display title, its "|" made line breaks.
QString QuestionTitle(const TAufnInfo *recording)
{
    return RecordingTitleText(recording, false).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

// Copies the pointers and not the media, so the result keeps its order and length while moves or
// deletions change the TSortList it came from. It does not keep the media alive.
QList<TMediumInfo *> MediaList(const TSortList &list)
{
    QList<TMediumInfo *> media;
    for (int i = 0; i < list.Count(); ++i)
        media.append(list.Item<TMediumInfo>(i));
    return media;
}

// A node that resolves to no location or project gives an empty list, which callers treat like a
// place without media.
QList<TMediumInfo *> MediaOfPlace(TPlaceTree kind, const TOrgNode &place)
{
    if (kind == TPlaceTree::Locations) {
        const TStandortInfo *location = NodeStandort(place);
        return location ? MediaList(location->Medien) : QList<TMediumInfo *>();
    }
    const TProjektInfo *project = NodeProjekt(place);
    return project ? MediaList(project->Medien) : QList<TMediumInfo *>();
}

// Every place but one, in name order.
template<typename Place> QList<Place *> OtherPlaces(const TSortList &byName, qint32 except)
{
    QList<Place *> places;
    for (int i = 0; i < byName.Count(); ++i) {
        Place *place = byName.Item<Place>(i);
        // Places are told apart by number, not by pointer. With places 1, 4 and 7 in the list and
        // except = 4, the result holds 1 and 7, still in the order of byName.
        if (place->LfdNr != except)
            places.append(place);
    }
    return places;
}

} // namespace

// On any page but the projects page this is the location tree used last, so a caller must be ready
// for a null pointer, as mediumContextMenu is when it tests m_lastLocationTree.
TPlaceTreeView *TFrmOrganisieren::activePlaceTree() const
{
    if (ActivePage() == PageProjekte)
        return TVProjekte;
    return m_lastLocationTree;
}

// The level of the dragged node picks the action: 0 is a place and merges, 1 is a medium and
// changes its place, 2 is a recording and is copied or moved. AcceptsPlaceDrop has to come first,
// since the handlers below don't check again whether the pair of nodes fits.
void TFrmOrganisieren::PlaceDrop(
    TPlaceTreeView *source, const TOrgNode &dragged, TPlaceTreeView *target, const TOrgNode &onto)
{
    (void)source;
    const TPlaceTree kind = target->Kind();
    if (!AcceptsPlaceDrop(kind, dragged, onto))
        return;
    switch (dragged.level) {
    case 0:
        MergePlaces(target, dragged, onto);
        break;
    case 1:
        // onto.number is read as a place number here, which relies on AcceptsPlaceDrop letting a
        // medium through only onto a place node.
        MoveMediumToPlace(target, dragged, onto.number);
        break;
    case 2:
        recordingDrop(target, dragged, onto);
        // Leaves at once instead of breaking out: recordingDrop selects its own result, which for
        // a copy is a different recording from the dragged one.
        return;
    default:
        return;
    }
    // MoveMediumToPlace selects the medium itself in the project tree but not in a location tree,
    // so the selection for locations is made here.
    if (kind == TPlaceTree::Locations)
        target->SelectNode(dragged, false);
}

// Asks up to two questions before it changes anything. The first comes up only for a drop onto
// another recording and settles whether that one is replaced; the second settles copy or move.
// Cancelling either leaves both media as they were.
void TFrmOrganisieren::recordingDrop(TPlaceTreeView *target, const TOrgNode &dragged, const TOrgNode &onto)
{
    TAufnInfo *recording = NodeRecording(dragged);
    TAufnInfo *replaced = nullptr;
    TMediumInfo *medium = nullptr;
    // Level 2 is a drop onto a recording, so the target medium is the one that recording belongs
    // to. Otherwise the node itself must name a medium.
    if (onto.level == 2) {
        TAufnInfo *targetRecording = NodeRecording(onto);
        // With captions of its own, Ask answers by button position counted from 1: 1 replaces, 2
        // keeps the target recording. "Kopieren" means here just that the target stays; the second
        // question still offers a move.
        const int answer
            = Ask(this, "DlgAufnErsetzen", QStringLiteral("Aufnahme verschieben"), mtConfirmation,
                { QStringLiteral("Soll die \"Ziel\"-Aufnahme"), QStringLiteral("\"%s\""),
                    QStringLiteral("durch die Aufnahme"), QStringLiteral("\"%s\""),
                    QStringLiteral("ersetzt werden?"), QString(),
                    QStringLiteral("(Bei \"Ersetzen\" wird die \"Ziel\"-Aufnahme gelöscht,"),
                    QStringLiteral("bei \"Kopieren\" bleibt die \"Ziel\"-Aufnahme erhalten.)") },
                {}, { QuestionTitle(targetRecording), QuestionTitle(recording) },
                { QStringLiteral("&Ersetzen"), QStringLiteral("&Kopieren"), QStringLiteral("&Abbrechen") });
        if (answer != 1 && answer != 2)
            return;
        // The target is deleted only once the copy or move succeeded, in its
        // transaction.
        if (answer == 1)
            replaced = targetRecording;
        // Taken for both answers, as the new recording goes to this medium whether or not the old
        // one is replaced.
        medium = targetRecording->Medium;
    } else {
        medium = NodeMedium(onto);
    }
    TMediumInfo *sourceMedium = recording->Medium;
    const QString title
        = JoinTitle(recording->Artikel, recording->Titel, false).replace(QLatin1Char('|'), QLatin1Char('\n'));
    // The four values fill the four %s in order: the title, the target medium, then the source
    // medium twice, because the copy line and the move line both name it.
    const int answer = Ask(this, "DlgAufnKopieren", QStringLiteral("Aufnahme kopieren"), mtConfirmation,
        { QStringLiteral("Soll die Aufnahme "), QStringLiteral("\"%s\""),
            QStringLiteral("zur Kassette \"%s\" "),
            QStringLiteral("kopiert (die Aufnahme auf \"%s\" bleibt erhalten) oder"),
            QStringLiteral("verschoben (die Aufnahme auf \"%s\" wird gelöscht) werden?") },
        {},
        { title, MediumNumberText(medium), MediumNumberText(sourceMedium), MediumNumberText(sourceMedium) },
        { QStringLiteral("&Kopieren"), QStringLiteral("&Verschieben"), QStringLiteral("&Abbrechen") });
    // The recording to select at the end: for a move it stays the dragged one, for a copy it
    // becomes the new one.
    TAufnInfo *shown = recording;
    if (answer == 1) {
        shown = KopiereAufnahme(recording, medium, replaced);
        // No copy came about, so there is nothing to select and the tree keeps its selection.
        if (!shown)
            return;
    } else if (answer == 2) {
        // replaced is null unless the user chose to replace, so a drop onto a medium never deletes
        // a recording. The occupancy update afterwards depends on EditRecording returning true,
        // and reads the medium from the recording itself.
        VerschiebeAufnahme(recording, medium, replaced);
        // Its place on the new medium is the user's to set.
        if (EditRecording(recording, false))
            UpdateCassetteOccupancy(recording->Medium);
    } else {
        return;
    }
    // The node is addressed by the recording's own number, so it can be found under its new medium
    // without knowing the parent.
    target->SelectNode({ 2, shown->LfdNr }, false);
}

// Moves the media of one place to another, relists both places in every tree of that kind and then
// offers to delete the emptied place. Declining that last question does not undo the moves.
void TFrmOrganisieren::MergePlaces(TPlaceTreeView *tree, const TOrgNode &from, const TOrgNode &to)
{
    const TPlaceTree kind = tree->Kind();
    const bool locations = kind == TPlaceTree::Locations;
    const int answer = locations
        ? Ask(this, "DlgStandortZusammenlegen", QStringLiteral("Standorte zusammenlegen?"), mtConfirmation,
            { QStringLiteral("Es werden alle Medien des Standortes \"%s\""),
                QStringLiteral("zum Standort \"%s\" verschoben.") },
            { mbOK, mbCancel }, { PlaceNodeText(kind, from), PlaceNodeText(kind, to) })
        : Ask(this, "DlgProjekteZusammenlegen", QStringLiteral("Projekte zusammenlegen?"), mtConfirmation,
            { QStringLiteral("Es werden alle Medien des Projektes \"%s\""),
                QStringLiteral("zum Projekt \"%s\" verschoben.") },
            { mbOK, mbCancel }, { PlaceNodeText(kind, from), PlaceNodeText(kind, to) });
    // The standard buttons answer with modal results such as mrOk, unlike the captions in
    // recordingDrop, which are counted by position.
    if (answer != mrOk)
        return;
    // A copy: the moves change the place's own list while they run.
    const QList<TMediumInfo *> media = MediaOfPlace(kind, from);
    if (locations)
        MoveMediaToStandort(media, NodeStandort(to));
    else
        MoveMediaToProjekt(media, NodeProjekt(to));
    // More than one tree can show the same kind of place, so each of them is searched for both
    // nodes. Relisting just the tree in which the merge began would leave the others with the old
    // distribution.
    for (TPlaceTreeView *each : placeTrees())
        if (each->Kind() == kind)
            for (const TOrgNode &node : { from, to })
                for (int i = 0; i < each->topLevelItemCount(); ++i)
                    if (TPlaceTreeView::NodeOf(each->topLevelItem(i)) == node)
                        each->RelistPlace(each->topLevelItem(i));
    if (QTreeWidgetItem *target = tree->FindNode(to))
        tree->RelistPlace(target, true);
    // The default location and "(Ohne Projekt)" stay.
    if (from.number > (locations ? 1 : 0))
        AskDeletePlace(tree, from, true);
}

// Reached from the menu and after a merge. A place that still keeps media is refused with a
// warning; an empty one is deleted after a confirmation.
void TFrmOrganisieren::AskDeletePlace(TPlaceTreeView *tree, const TOrgNode &place, bool afterMerge)
{
    const TPlaceTree kind = tree->Kind();
    const bool locations = kind == TPlaceTree::Locations;
    // The lowest deletable number is 2 for a location and 1 for a project. Location 1 and project
    // 0 end here without a message, as does a node that is a medium or a recording.
    if (place.level != 0 || place.number <= (locations ? 1 : 0))
        return;
    const QString name = PlaceNodeText(kind, place);
    // Empty by the model's list, whatever the tree shows of it.
    const int count = MediaKeepingPlace(kind, place);
    // The location and project texts differ in their noun and article only.
    const QString noun = locations ? QStringLiteral("Standort") : QStringLiteral("Projekt");
    const QString title
        = locations ? QStringLiteral("Löschen eines Standortes") : QStringLiteral("Löschen eines Projektes");
    const QString article = locations ? QStringLiteral("der") : QStringLiteral("das");
    const QString accusative = locations ? QStringLiteral("den") : QStringLiteral("das");
    if (count > 0) {
        // Opens the node so that the media standing in the way can be seen behind the warning.
        if (QTreeWidgetItem *item = tree->FindNode(place))
            item->setExpanded(true);
        // Verb and noun change with the count: 1 gives "ist aber ein Medium", 3 gives "sind aber 3
        // Medien".
        const QString what = count == 1 ? QStringLiteral("ist aber ein Medium")
                                        : QStringLiteral("sind aber %1 Medien").arg(count);
        // The text is filled in two steps: arg() puts in article and noun at once, while each %s
        // is left for Ask, which takes name and what in that order. For a location with 3 media
        // the third line reads "Diesem Standort sind aber 3 Medien zugeordnet."
        Ask(this, locations ? "MsgStandortNichtLeer" : "MsgProjektNichtLeer", title, mtWarning,
            { QStringLiteral("Sie möchten %1 %2 \"%s\" löschen.").arg(accusative, noun), QString(),
                QStringLiteral("Diesem %1 %s zugeordnet.").arg(noun),
                QStringLiteral("Ein Löschen ist daher nicht möglich!"),
                QStringLiteral("Verschieben Sie zunächst die diesem %1").arg(noun),
                QStringLiteral("zugeordneten Medien zu einem anderen %1.").arg(noun) },
            { mbOK }, { name, what });
        return;
    }
    // After a merge the question continues the step before: "Soll der Standort "Keller" auch
    // gelöscht werden?" From the menu it says "wirklich" instead.
    const QString how = afterMerge ? QStringLiteral("auch") : QStringLiteral("wirklich");
    const int answer = Ask(this, locations ? "DlgStandortLoeschen" : "DlgProjektLoeschen", title,
        mtConfirmation, { QStringLiteral("Soll %1 %2 \"%s\" %s gelöscht werden?").arg(article, noun) },
        { mbYes, mbNo }, { name, how });
    if (answer != mrYes)
        return;
    if (locations) {
        // Its hook takes the node out of both trees.
        DeleteStandortWithInternalMedia(NodeStandort(place));
    } else {
        // Projects have their nodes removed by hand, and before the deletion, so that the tree no
        // longer holds a node for a project that is gone.
        TVProjekte->RemoveNodes(place);
        DeleteProjekt(NodeProjekt(place));
    }
}

// Creates the location under a provisional name and opens the tree's editor on it. The location
// exists before the editor opens, so abandoning the edit does not take it back here.
void TFrmOrganisieren::NewLocation(TPlaceTreeView *tree)
{
    TStandortInfo *location = AddStandort(QStringLiteral("Neuer Standort"));
    if (QTreeWidgetItem *item = tree->SelectNode({ 0, location->LfdNr }, false))
        tree->editItem(item);
}

// Takes the text typed into the tree. When a name is refused or the renaming fails,
// StandortRenamed is called with location->Name unchanged, so that the trees show the stored name
// again in place of the typed one.
void TFrmOrganisieren::RenameLocation(TPlaceTreeView *tree, const TOrgNode &place, const QString &text)
{
    TStandortInfo *location = NodeStandort(place);
    // Location 1 keeps its name, matching the menu, which disables "Umbenennen" for it.
    if (!location || place.number <= 1)
        return;
    // Trimming comes before cutting, so leading blanks don't use up the permitted length: "
    // Keller " becomes "Keller".
    const QString name = text.trimmed().left(LocationNameLength);
    if (name == location->Name) {
        // Nothing to store, but the typed text may still differ by blanks or by an overlong tail,
        // and then the display has to be set back.
        if (text != name)
            StandortRenamed(location);
        return;
    }
    // Resets the display before the message box opens, so the refused name is not left in the tree
    // behind it. The name is passed for the %s of the duplicate message; the empty-name message
    // has no place for it.
    const auto refuse = [&](const QString &line) {
        StandortRenamed(location);
        Ask(this, "MsgStandortName", QStringLiteral("Standort umbenennen"), mtWarning, { line }, { mbOK },
            { name });
    };
    if (name.isEmpty()) {
        refuse(QStringLiteral("Ein Standort braucht einen Namen!"));
        return;
    }
    for (int i = 0; i < StandorteByNr.Count(); ++i) {
        const TStandortInfo *other = StandorteByNr.Item<TStandortInfo>(i);
        // Compared by German collation rather than character by character. The location itself is
        // skipped, so a new spelling that the collation counts as equal to its own old name is
        // still accepted.
        if (other != location && engine::compareGerman(other->Name, name) == 0) {
            refuse(QStringLiteral("Den Standort \"%s\" gibt es bereits!"));
            return;
        }
    }
    // Qt stacks override cursors, so this call needs exactly one restore on each way out, the
    // exception path included.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    try {
        RenameStandort(location, name);
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        // Puts the stored name back in the display before the exception goes on to the caller.
        StandortRenamed(location);
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    (void)tree;
}

// Asks once for the whole place and hands its media to the main window for deletion. The place
// itself stays.
void TFrmOrganisieren::RemoveAllMedia(TPlaceTreeView *tree, const TOrgNode &place)
{
    const bool locations = tree->Kind() == TPlaceTree::Locations;
    // A copy of the list, since deleting media changes the place's own list.
    const QList<TMediumInfo *> media = MediaOfPlace(tree->Kind(), place);
    if (media.isEmpty() || !FrmMenue())
        return;
    const QString what
        = (locations ? QStringLiteral("Medien des Standorts ") : QStringLiteral("Medien des Projektes "))
        + QLatin1Char('"') + PlaceNodeText(tree->Kind(), place) + QLatin1Char('"') + QLatin1Char('\r');
    TExtDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DlgMultiAction"));
    dialog.Title = QStringLiteral("Entfernen?");
    dialog.DialogType = mtConfirmation;
    dialog.Info = { QStringLiteral("Sollen die %d ausgewählten %s wirklich %s werden?") };
    dialog.SetBtnSystem({ mbYes, mbNo });
    // The values fill %d, %s and %s in order: the number of media, the description with the place
    // name, and the verb phrase.
    if (dialog.ExecuteFmt({ int(media.count()), what, QStringLiteral("entfernt bzw. gelöscht") }) == mrYes)
        FrmMenue()->DeleteMedia(media);
}

// place is a location number or a project number, depending on the kind of the tree. A number that
// resolves to no place moves nothing.
void TFrmOrganisieren::MoveMediumToPlace(TPlaceTreeView *tree, const TOrgNode &node, qint32 place)
{
    TMediumInfo *medium = NodeMedium(node);
    if (!medium)
        return;
    if (tree->Kind() == TPlaceTree::Locations) {
        TStandortInfo *location = NodeStandort({ 0, place });
        if (location)
            MoveMediaToStandort({ medium }, location);
    } else {
        TProjektInfo *project = NodeProjekt({ 0, place });
        if (project)
            MoveMediaToProjekt({ medium }, project);
        // node names the medium by its own number, so it stays valid after the move and finds the
        // medium under its new project.
        tree->SelectNode(node, false);
    }
}

// Builds the menu for the node under the pointer: media and recordings go to menus of their own,
// the rest gets the place menu.
void TFrmOrganisieren::placeContextMenu(TPlaceTreeView *tree, const QPoint &pos)
{
    // itemAt decides just whether the pointer is over an item; the node is taken from the
    // selection. This relies on the click having selected that item before the menu is asked for.
    const TOrgNode node = tree->itemAt(pos) ? tree->SelectedNode() : TOrgNode();
    if (node.level == 1) {
        mediumContextMenu(tree, pos);
        return;
    }
    if (node.level == 2) {
        if (TAufnInfo *recording = NodeRecording(node))
            recordingMenu(PMAufn, recording, false, tree->viewport()->mapToGlobal(pos));
        return;
    }
    const bool locations = tree->Kind() == TPlaceTree::Locations;
    QMenu *menu = locations ? PMStandorte : PMProjekte;
    // The same menu object serves each call, so the entries of the previous node must go first.
    menu->clear();
    if (locations) {
        QAction *add = menu->addAction(QStringLiteral("Neuer Standort"));
        add->setObjectName(QStringLiteral("MI_NeuerStandort"));
        Connect(add, &QAction::triggered, this, [this, tree] { NewLocation(tree); });
    } else {
        addProjectMenuItems(menu);
    }
    QAction *remove = menu->addAction(QStringLiteral("Löschen"));
    remove->setObjectName(
        locations ? QStringLiteral("MI_Standort_Loeschen") : QStringLiteral("MI_Projekt_Loeschen"));
    // The same limits as in AskDeletePlace, so the entry is not offered where the call would
    // return without doing anything.
    remove->setEnabled(node.level == 0 && node.number > (locations ? 1 : 0));
    // The node is captured by value: the action works on the place the menu was opened for, even
    // if the selection changes meanwhile.
    Connect(remove, &QAction::triggered, this, [this, tree, node] { AskDeletePlace(tree, node, false); });
    if (locations) {
        QAction *rename = menu->addAction(QStringLiteral("&Umbenennen"));
        rename->setObjectName(QStringLiteral("MI_Standort_Umbenennen"));
        rename->setEnabled(node.level == 0 && node.number > 1);
        // Opens the tree's editor and nothing more; checking and storing the text is the work of
        // RenameLocation.
        Connect(rename, &QAction::triggered, this, [tree, node] {
            if (QTreeWidgetItem *item = tree->FindNode(node))
                tree->editItem(item);
        });
    }
    QMenu *merge = menu->addMenu(QStringLiteral("&Zusammenlegen mit"));
    merge->setObjectName(QStringLiteral("MI_Zusammenlegen"));
    // Location 1 can be merged into another although it can't be deleted: its media move and it
    // stays behind empty. Project 0 is not offered as a source.
    merge->setEnabled(node.level == 0 && (locations || node.number > 0));
    // Without a place node there is no number to leave out of the targets, so the submenu stays
    // empty and disabled.
    if (node.level == 0) {
        const auto addTarget = [&](qint32 number, const QString &name) {
            QAction *item = merge->addAction(name);
            Connect(item, &QAction::triggered, this, [this, tree, node, number] {
                MergePlaces(tree, node, { 0, number });
            });
        };
        if (locations)
            for (TStandortInfo *other : OtherPlaces<TStandortInfo>(StandorteByName, node.number))
                addTarget(other->LfdNr, other->Name);
        else
            for (TProjektInfo *other : OtherPlaces<TProjektInfo>(ProjekteByName, node.number))
                addTarget(other->LfdNr, other->Bezeichnung);
    }
    QAction *removeAll = menu->addAction(QStringLiteral("Alle Medien entfernen ..."));
    removeAll->setObjectName(
        locations ? QStringLiteral("MI_Standort_Entfernen") : QStringLiteral("MI_Projekte_Entfernen"));
    // Hidden rather than disabled when the place has no media. Without the main window it is
    // disabled, because RemoveAllMedia needs that window to delete.
    removeAll->setVisible(node.level == 0 && PlaceHasMedia(tree->Kind(), node));
    removeAll->setEnabled(FrmMenue() != nullptr);
    Connect(removeAll, &QAction::triggered, this, [this, tree, node] { RemoveAllMedia(tree, node); });
    addPlaceExchangeItems(menu, tree, node);
    menu->popup(tree->viewport()->mapToGlobal(pos));
}

// Each action captures the node and looks the medium up again when it runs, because a medium
// pointer held from the time of opening might no longer be valid. A lookup that finds nothing
// skips the work on the medium.
void TFrmOrganisieren::mediumContextMenu(TPlaceTreeView *tree, const QPoint &pos)
{
    const TOrgNode node = tree->SelectedNode();
    TMediumInfo *medium = NodeMedium(node);
    if (!medium)
        return;
    QMenu *menu = PMKassetten;
    menu->clear();
    // Shared by the plain entries below; run is moved into the connection, which then owns the
    // closure.
    const auto add = [&](const char *name, const QString &caption, bool enabled, std::function<void()> run) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        Connect(action, &QAction::triggered, this, std::move(run));
    };
    // Entries that need the main window are disabled without it, and their handlers still ask for
    // it again when triggered.
    const bool shell = FrmMenue() != nullptr;
    const bool cassette = medium->MedienArt == MediumKindCassette;
    add("MI_StdKassVerw", QStringLiteral("&Medien-Verwaltung"), shell, [node] {
        if (TMediumInfo *m = NodeMedium(node)) {
            // Set before the view changes, so that the management view finds the chosen medium as
            // the current one.
            CurrentMedium = m;
            if (TFrmMenue *menu = FrmMenue())
                menu->ShowViewNumber(ViewMedienVerw, -1);
        }
    });
    add("MI_StdKassLoeschen", QStringLiteral("Medium &entfernen"), shell, [this, tree, node] {
        TMediumInfo *m = NodeMedium(node);
        // Also ends here when AskDeleteMedium returns false, so the selection moves on only after
        // a deletion.
        if (!m || !FrmMenue() || !FrmMenue()->AskDeleteMedium(m))
            return;
        // The deletion can leave no current medium. FirstMedium then supplies one, and if that
        // gives null too, nothing is selected.
        if (!CurrentMedium)
            CurrentMedium = FirstMedium();
        if (CurrentMedium)
            tree->SelectNode({ 1, CurrentMedium->LfdNr }, true);
    });
    add("MI_StdKassAendern", QStringLiteral("Medium &ändern ..."), MediumDialogInstalled(), [tree, node] {
        TMediumInfo *m = NodeMedium(node);
        // The change is announced only when the dialog returns true; the node is selected again in
        // either case.
        if (m && RunMediumDialog(m, QString(), 0, 0))
            NotifyMediumChanged(m);
        tree->SelectNode(node, false);
    });
    add("MI_StdKassVerleihen", QStringLiteral("Medium &verleihen ..."), true, [node] {
        if (TMediumInfo *m = NodeMedium(node))
            LendMedium(m);
    });
    add("MI_StdEtikettDrucken", QStringLiteral("&Etikett \"drucken\""), shell && cassette, [node] {
        if (TMediumInfo *m = NodeMedium(node); m && FrmMenue())
            FrmMenue()->QueueLabelPrint(m, true);
    });
    add("MI_StdEinlegerDrucken", QStringLiteral("E&inleger \"drucken\""), shell && cassette, [node] {
        if (TMediumInfo *m = NodeMedium(node); m && FrmMenue())
            FrmMenue()->QueueInlayPrint(m, true);
    });
    // Enabled only if an addRecording function has been installed.
    add("MI_StdNeueAufnahme", QStringLiteral("&Neuen Titel hinzufügen..."),
        bool(RecordingEntryWindows().addRecording), [this, node] {
            if (TMediumInfo *m = NodeMedium(node))
                NewRecording(m, -1, -1, false);
            // Refreshes the location tree used last, even when this menu was opened in the project
            // tree.
            if (m_lastLocationTree)
                placeNodeChosen(m_lastLocationTree);
        });
    QMenu *moveTo = menu->addMenu(QStringLiteral("Verschiebe &nach"));
    moveTo->setObjectName(QStringLiteral("MI_VerschiebeNach"));
    // Internal media never get a real location.
    moveTo->setEnabled(tree->Kind() == TPlaceTree::Projects || medium->MedienArt != MediumKindInternal);
    const auto addTarget = [&](qint32 number, const QString &name) {
        QAction *item = moveTo->addAction(name);
        Connect(item, &QAction::triggered, this,
            [this, tree, node, number] { MoveMediumToPlace(tree, node, number); });
    };
    // The place left out of the targets comes from the medium's own data through PlaceNumberOf,
    // not from the parent node in the tree.
    if (tree->Kind() == TPlaceTree::Locations) {
        for (TStandortInfo *other :
            OtherPlaces<TStandortInfo>(StandorteByName, PlaceNumberOf(tree->Kind(), medium)))
            addTarget(other->LfdNr, other->Name);
    } else {
        for (TProjektInfo *other :
            OtherPlaces<TProjektInfo>(ProjekteByName, PlaceNumberOf(tree->Kind(), medium)))
            addTarget(other->LfdNr, other->Bezeichnung);
    }
    addMediumExchangeItems(menu, node);
    menu->popup(tree->viewport()->mapToGlobal(pos));
}

// Moves the media selected in the list to a location the user picks, then refreshes the quick
// info.
void TFrmOrganisieren::MI_KLAndererStandortClick()
{
    // Internal media stand where their computer stands: they are neither
    // moved nor counted.
    QList<TMediumInfo *> media;
    // The selection is copied into a list of its own before anything moves, as the moves may
    // rearrange the list view.
    for (int i = 0; i < LVKassetten->GetSelCount(); ++i) {
        auto *medium = static_cast<TMediumInfo *>(LVKassetten->GetSelItem(i));
        if (medium->MedienArt != MediumKindInternal)
            media.append(medium);
    }
    // With nothing but internal media selected the user is not asked at all.
    if (media.isEmpty())
        return;
    // The number shown is that of the media to be moved: with 5 selected, 2 of them internal, the
    // dialog speaks of 3. A null result means no location was chosen.
    TStandortInfo *location = AskMoveToLocation(this, int(media.count()));
    if (!location)
        return;
    MoveMediaToStandort(media, location);
    // The selected item is read again after the move, so the quick info shows its new location.
    if (TFrmMenue *menu = FrmMenue())
        menu->ShowMediumQuickInfo(static_cast<TMediumInfo *>(LVKassetten->GetSelectedItem()));
}

// A single medium goes through AskDeleteMedium, which handles its own question; several are
// confirmed together with one question and deleted as a batch.
void TFrmOrganisieren::MI_KLEntfernenClick()
{
    TFrmMenue *menu = FrmMenue();
    const int count = LVKassetten->GetSelCount();
    if (!menu || count == 0)
        return;
    if (count == 1) {
        auto *medium = static_cast<TMediumInfo *>(LVKassetten->GetSelItem(0));
        menu->AskDeleteMedium(medium);
        return;
    }
    // Collected completely before DeleteMedia runs, because deleting while reading would shift the
    // selection indexes.
    QList<TMediumInfo *> media;
    for (int i = 0; i < count; ++i)
        media.append(static_cast<TMediumInfo *>(LVKassetten->GetSelItem(i)));
    TExtDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DlgMultiAction"));
    dialog.Title = QStringLiteral("Entfernen?");
    dialog.DialogType = mtConfirmation;
    dialog.Info = { QStringLiteral("Sollen die %d ausgewählten %s wirklich %s werden?") };
    dialog.SetBtnSystem({ mbYes, mbNo });
    if (dialog.ExecuteFmt({ count, QStringLiteral("Medien"), QStringLiteral("entfernt") }) == mrYes)
        menu->DeleteMedia(media);
}
