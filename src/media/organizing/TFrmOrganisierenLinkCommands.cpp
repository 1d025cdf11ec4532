// The commands of the keyword and person pages: their menus, questions,
// drops, linking and unlinking, deleting, merging and searching persons.
#include "EventGuard.h"
#include "TFrmOrganisieren.h"

#include "DatabaseSettings.h"
#include "LinkEditing.h"
#include "MessageParts.h"
#include "NodePictures.h"
#include "OrganizingQuestion.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TDlgPersonen.h"
#include "TDlgPersonenAendern.h"
#include "TDlgStichworte.h"
#include "TExtDialog.h"
#include "TFrmPersonenSuchen.h"
#include "TKategorie.h"
#include "TLinkTreeView.h"
#include "TLookupClass.h"
#include "TPersPool.h"
#include "TStwPool.h"

#include <QMenu>

namespace {

// A longer group name is cut to its first 23 characters. With "in " before it, an item of the
// keyword submenu is at most 26 characters long.
constexpr int GroupItemLength = 23;

// The pages' questions: confirmations with Yes and No, or with buttons of
// their own.
int AskLinks(QWidget *owner, const char *name, const QString &title, const QStringList &lines,
    const QVariantList &values, const QStringList &ownButtons = {}, const QList<int> &buttonImages = {})
{
    // Without buttons of their own the callers compare the answer with mrYes. With buttons of
    // their own they read it as the button's position, counted from 1, as AskFunction does.
    return Ask(owner, name, title, mtConfirmation, lines, { mbYes, mbNo }, values, ownButtons, buttonImages);
}

// "Achtung! ... Mal verwendet! Dennoch löschen?", or empty when unused.
QString UseWarning(const char *lead, int count)
{
    // An unused entry gives an empty text, which leaves the question's last "%s" line blank. With
    // 3 uses and the lead "Der Name wird " the line reads "Der Name wird 3 Mal verwendet!" between
    // the heading and the second question.
    if (count <= 0)
        return {};
    return QStringLiteral("\nAchtung!\n") + QString::fromUtf8(lead) + QString::number(count)
        + QStringLiteral(" Mal verwendet!\nDennoch löschen?");
}

QString RecordingText(int number)
{
    // A number without a recording gives an empty text, so a question can still be put together
    // when the lookup fails.
    const TAufnInfo *recording = FindRecordingByLfdNr(number);
    return recording ? RecordingListText(recording) : QString();
}

QList<TPoolRef> RefsOf(int category, const QList<int> &entries)
{
    // Turns entry numbers of one category into pool references and keeps their order. A number
    // that cannot be expressed as a reference is left out without a message, so the result can be
    // shorter than the input or empty.
    QList<TPoolRef> refs;
    for (const int entry : entries)
        if (IsPoolRefRepresentable(category, entry))
            refs.append(MakePoolRef(category, entry));
    return refs;
}

// The help pages of the link menus, the same on both pages: the menu of the
// left tree explains the entries' view, that of the right tree the
// recordings' view.
constexpr int HelpEntryLeft = 472;
constexpr int HelpEntryRight = 485;
constexpr int HelpRecordingLeft = 478;
constexpr int HelpRecordingRight = 486;

} // namespace

// Deleting and merging -------------------------------------------------------

void TFrmOrganisieren::AskDeleteKeyword(TPoolRef ref)
{
    const int count = StwRefUseCount(ref);
    if (AskLinks(this, "DlgLoescheStichwort", QStringLiteral("Löschen bestätigen!"),
            { QStringLiteral("Soll das Stichwort \"%s\""), QStringLiteral("wirklich gelöscht werden?"),
                QStringLiteral("%s") },
            { StwRefText(ref, false), UseWarning("Das Stichwort wird ", count) })
        != mrYes)
        return;
    // The node goes first, so that a link hook running during the deletion finds no top node to
    // relist. If a filter hides the keyword, the lookup gives null and the delete does nothing.
    delete Stw.left->TopOfEntry(ref);
    // The recordings that showed it hear of it from the change hub.
    DeleteKeyword(ref);
}

// Returns true just when the user confirmed and the person was deleted; the person search, which
// gets this method as its callback, receives that answer. The name is text for the question, while
// ref alone decides who is deleted.
bool TFrmOrganisieren::AskDeletePerson(TPoolRef ref, const QString &name)
{
    const int count = PersRefUseCount(ref);
    if (AskLinks(this, "DlgLoeschePerson", QStringLiteral("Löschen bestätigen!"),
            { QStringLiteral("Soll die Person mit dem Namen"), QStringLiteral("%s"),
                QStringLiteral("wirklich gelöscht werden?"), QStringLiteral("%s") },
            { name, UseWarning("Der Name wird ", count) })
        != mrYes)
        return false;
    // As with keywords, the node is removed before the person itself, and a person without a node
    // is no special case.
    delete Pers.left->TopOfEntry(ref);
    DeletePerson(ref);
    return true;
}

void TFrmOrganisieren::MergePerson(TPoolRef from, TPoolRef to)
{
    // The node of the person that disappears is removed while its reference still stands for it.
    // The leading "::" on the next call picks the pool's function; without it the method would
    // call itself without end.
    delete Pers.left->TopOfEntry(from);
    ::MergePerson(from, to);
    // Looked up after the merge, because the person that stays may have no node, for instance when
    // a filter hid it. It is then inserted whatever the filters say, so that the user sees the
    // result, but not on a page that is still to be built.
    QTreeWidgetItem *kept = Pers.left->TopOfEntry(to);
    if (!kept && m_pageState[PagePersonen] != MustBuild)
        kept = Pers.left->InsertTop({ TLinkKind::Entry, 0, to, PoolRefCategory(to), 0 });
    if (kept) {
        // The children are listed anew before they are expanded, since the person's links may have
        // grown through the merge.
        Pers.left->Relist(kept);
        Pers.left->ExpandAll(kept);
        Pers.left->Select(kept);
    }
}

// Opens the person search and then shows its result in the left tree. The search button passes
// reference 0 and mode 0; the context menu passes the clicked person with mode 1 for equal
// surnames, 2 for equal first names, 3 for similar names and 4 for merging.
void TFrmOrganisieren::SearchPersons(TPoolRef ref, int mode)
{
    TFrmPersonenSuchen search(this);
    // The dialog works on a copy that starts as the given person and afterwards names the one to
    // go to.
    TPoolRef chosen = ref;
    if (!search.Execute(chosen, mode))
        return;
    // A person without a top node, such as one hidden by a filter, leaves the tree and its
    // selection as they are.
    if (QTreeWidgetItem *item = Pers.left->TopOfEntry(chosen)) {
        Pers.left->ExpandAll(item);
        Pers.left->Select(item);
    }
}

// Linking and unlinking ----------------------------------------------------

void TFrmOrganisieren::AskUnlink(LinkPageControls &page, TLinkTreeView *tree, const TLinkNode &node)
{
    // Page and side together choose one of four questions. The right tree hangs entries below
    // recordings, so it asks about the entry; the left tree hangs recordings below entries, so it
    // asks about the recording. The link that is removed is the same either way.
    const bool keywords = page.page == TLinkPage::Keywords;
    const bool left = tree == page.left;
    const QString recording = RecordingText(node.recording);
    int answer = mrNo;
    if (keywords && !left) {
        // The group serves the question's wording alone; if it is not found, its name stays empty
        // and the question is still asked.
        const TStwInfo *group = StwCategoryByNumber(node.category);
        answer = AskLinks(this, "DlgEntferneStichwort", QStringLiteral("Entfernen bestätigen!"),
            { QStringLiteral("Soll das Stichwort \"%s\""), QStringLiteral("aus der Gruppe \"%s\" "),
                QStringLiteral("bei der Aufnahme \"%s\""), QStringLiteral("wirklich entfernt werden?") },
            { StwRefText(node.ref, false), group ? group->name : QString(), recording });
    } else if (keywords) {
        answer = AskLinks(this, "DlgEntferneStwAufn", QStringLiteral("Entfernen bestätigen!"),
            { QStringLiteral("Soll die Aufnahme \"%s\""), QStringLiteral("beim Stichwort \"%s\""),
                QStringLiteral("wirklich entfernt werden?") },
            { recording, StwRefText(node.ref, false) });
    } else if (!left) {
        answer = AskLinks(this, "DlgEntfernePerson", QStringLiteral("Entfernen bestätigen!"),
            { QStringLiteral("Soll die Person \"%s\""), QStringLiteral("bei der Aufnahme \"%s\""),
                QStringLiteral("in der Funktion \"%s\" "), QStringLiteral("wirklich entfernt werden?") },
            { PersRefText(node.ref, false), recording, PersonFunctionName(node.fkt) });
    } else {
        answer = AskLinks(this, "DlgEntfernePersAufn", QStringLiteral("Entfernen bestätigen!"),
            { QStringLiteral("Soll die Aufnahme \"%s\""), QStringLiteral("bei der Person \"%s\""),
                QStringLiteral("(in der Funktion \"%s\" )"), QStringLiteral("wirklich entfernt werden?") },
            { recording, PersRefText(node.ref, false), PersonFunctionName(node.fkt) });
    }
    if (answer != mrYes)
        return;
    // A person can be linked to one recording in several functions, so the function is needed to
    // say which link goes. A keyword link is fully named by keyword and recording.
    if (keywords)
        UnlinkKeyword(node.ref, node.recording);
    else
        UnlinkPerson(node.ref, node.recording, node.fkt);
    // The recording in the right tree is brought up to date for both sides, but opened just when
    // the command came from there. It can also vanish, if it has lost its last link and the filter
    // shows linked recordings only.
    refreshLinkRecording(page, node.recording, !left);
    // Unlinking can relist the entry's node through the link hook, so the node is looked up again
    // and opened to keep the user's place.
    if (left)
        if (QTreeWidgetItem *entry = page.left->TopOfEntry(node.ref))
            page.left->ExpandAll(entry);
}

// Lets the user pick entries of one group and links them to the recording. It serves the recording
// menu, the group menu and the Insert key. For keywords fkt is ignored; for persons it must be
// above 0.
void TFrmOrganisieren::NewLinks(LinkPageControls &page, int recording, int category, int fkt)
{
    QList<int> chosen;
    if (page.page == TLinkPage::Keywords) {
        TStwInfo *group = StwCategoryByNumber(category);
        // An unknown group, or one whose number is not above 0, ends the command before any dialog
        // opens.
        if (!group || group->number <= 0)
            return;
        TDlgStichworte *dialog = StichworteDialog();
        // A negative result means that the dialog was cancelled, 0 that several entries were
        // picked and lie in Selection, and a positive result is the single entry's number. A
        // result of 7 thus becomes the list { 7 }.
        const int number = dialog->Execute(group, -1);
        if (number < 0)
            return;
        chosen = number == 0 ? dialog->Selection : QList<int> { number };
        LinkKeywords(RefsOf(group->number, chosen), recording);
    } else {
        TPersInfo *group = PersCategoryByNumber(category);
        if (!group || group->number <= 0 || fkt <= 0)
            return;
        TDlgPersonen *dialog = PersonenDialog();
        // The function's name with a colon goes to the dialog as text, so that the user sees in
        // which function the persons will be linked.
        const int number = dialog->Execute(
            group, PersonFunctionName(fkt) + QStringLiteral(": "), true, DatabaseSettings.PersonAutoSearch);
        if (number < 0)
            return;
        chosen = number == 0 ? dialog->Selection : QList<int> { number };
        LinkPersons(RefsOf(group->number, chosen), recording, fkt);
    }
    // The right tree is refreshed once after the whole selection is linked, and the recording is
    // opened to show the new entries.
    refreshLinkRecording(page, recording, true);
}

void TFrmOrganisieren::EditEntry(LinkPageControls &page, TPoolRef ref)
{
    // The dialogs' hooks bring the new text into the trees.
    if (page.page == TLinkPage::Keywords)
        StichworteDialog()->EditKeywordRef(ref);
    else
        TDlgPersonenAendern::EditPersonRef(ref);
}

void TFrmOrganisieren::ChangeFunction(const TLinkNode &person, int fkt, bool keepOld)
{
    // Keeping the old function adds a second link for the same person and recording. Otherwise the
    // existing link changes from person.fkt to fkt and their number stays the same.
    if (keepOld)
        LinkPerson(person.ref, person.recording, fkt, -2);
    else
        ChangePersonFunction(person.ref, person.recording, person.fkt, fkt);
    refreshLinkRecording(Pers, person.recording, true);
}

// Returns the function chosen for a new person link, or 0 when there is nothing to choose or the
// user declines. LinkDrop takes 0 as the sign to link nothing. The flag changes the wording of the
// question, not the choice.
int TFrmOrganisieren::AskFunction(
    bool personOntoRecording, TPoolRef ref, int recording, const QList<int> &functions)
{
    if (functions.isEmpty())
        return 0;
    // Buttons and pictures are filled in the same order as functions, because the answer is turned
    // back into a function by its position. The cancel button comes last and has no picture.
    QStringList buttons;
    QList<int> pictures;
    for (const int fkt : functions) {
        buttons.append(PersonFunctionName(fkt));
        pictures.append(NodePictures::FunctionImage(fkt));
    }
    buttons.append(QStringLiteral("&Abbruch"));
    const int answer = personOntoRecording
        ? AskLinks(this, "DlgPersonEinfuegen", QStringLiteral("Person hinzufügen"),
            { QStringLiteral("In welcher Funktion soll "),
                QStringLiteral("die Person \"%s\" bei der Aufnahme "), QStringLiteral("\"%s\""),
                QStringLiteral("hinzugefügt werden?") },
            { PersRefText(ref, false), RecordingText(recording) }, buttons, pictures)
        : AskLinks(this, "DlgAufnEinfuegen", QStringLiteral("Aufnahme hinzufügen"),
            { QStringLiteral("In welcher Funktion soll die Aufnahme"), QStringLiteral("\"%s\""),
                QStringLiteral("bei Person \"%s\" hinzugefügt werden?") },
            { RecordingText(recording), PersRefText(ref, false) }, buttons, pictures);
    // With the functions { 3, 8 } answer 1 gives 3 and answer 2 gives 8. Answer 3 is the cancel
    // button and gives 0, as does every other value outside the range.
    return answer >= 1 && answer <= functions.size() ? functions.at(answer - 1) : 0;
}

void TFrmOrganisieren::LinkDrop(
    TLinkTreeView *source, const TLinkNode &dragged, TLinkTreeView *target, const TLinkNode &onto)
{
    LinkPageControls *page = linkPageOf(source);
    // Both trees must belong to the same page, as a keyword cannot be dropped among persons or the
    // other way round.
    if (!page || linkPageOf(target) != page)
        return;
    // PlanLinkDrop judges the drop and changes nothing here; the branches below carry out its
    // plan. The plan names entry, recording and position whichever of the two was dragged.
    const TLinkDrop drop = PlanLinkDrop(page->page, source->Side(), dragged, target->Side(), onto);
    const bool keywords = page->page == TLinkPage::Keywords;
    if (drop.action == TLinkDrop::Link) {
        // A planned function of 0 means that the drop target did not settle it, so the user is
        // asked to choose among the functions in the plan. Keywords have no function and skip
        // this.
        int fkt = drop.fkt;
        if (!keywords && fkt == 0)
            fkt = AskFunction(source->Side() == TLinkSide::Left || target->Side() == TLinkSide::Right,
                drop.ref, drop.recording, drop.functions);
        // Still 0 after the question: the user cancelled or no function was on offer, so nothing
        // is linked.
        if (!keywords && fkt == 0)
            return;
        if (keywords)
            LinkKeyword(drop.ref, drop.recording, drop.position);
        else
            LinkPerson(drop.ref, drop.recording, fkt, drop.position);
    } else if (drop.action == TLinkDrop::Move) {
        // A move asks nothing, since the plan already holds the function.
        if (keywords)
            MoveKeyword(drop.ref, drop.recording, drop.position);
        else
            MovePerson(drop.ref, drop.recording, drop.fkt, drop.position);
    } else if (drop.action == TLinkDrop::Refused) {
        return;
    }
    refreshLinkRecording(*page, drop.recording, true);
}

// Menus ----------------------------------------------------------------------

void TFrmOrganisieren::linkContextMenu(LinkPageControls &page, TLinkTreeView *tree, const QPoint &pos)
{
    QTreeWidgetItem *item = tree->itemAt(pos);
    if (!item)
        return;
    const bool keywords = page.page == TLinkPage::Keywords;
    // On the left the recordings hang below the entries, on the right the entries hang below the
    // recordings. This decides further down which commands a node gets.
    const bool left = tree == page.left;
    // A function node of the left person tree stands for its person.
    if (!keywords && left && TLinkTreeView::NodeOf(item).kind == TLinkKind::Group && item->parent())
        item = item->parent();
    // The clicked node becomes the selected one because syncLink, called from the menu, reads the
    // tree's selection and not the node kept here.
    tree->setCurrentItem(item);
    item->setSelected(true);
    const TLinkNode node = TLinkTreeView::NodeOf(item);
    // Selecting a keyword does not switch the go-to button off by itself, as linkSelectionChanged
    // reacts on the left to recordings alone. It is therefore set here to match the clicked node.
    if (keywords && left)
        page.syncRight->setEnabled(node.kind == TLinkKind::Recording);

    // Both pages and all kinds of nodes share this one menu, so it is emptied and given a new name
    // and help page each time.
    QMenu *menu = PMLinks;
    menu->clear();
    // The commands run after this method has returned, so they hold copies of nodes and numbers.
    // The page is held by reference and must outlive the menu. The action is returned so that the
    // caller can give it an icon.
    const auto add = [&](QMenu *into, const QString &caption, std::function<void()> run) {
        QAction *action = into->addAction(caption);
        Connect(action, &QAction::triggered, this, std::move(run));
        return action;
    };
    const TAufnInfo *recording = FindRecordingByLfdNr(node.recording);
    // Stays null for a node without a recording or a recording without a category; the submenus
    // for new links are then left out.
    const TKategorie *category = recording ? recording->Kategorie : nullptr;
    const int number = node.recording;
    // The recording is looked up again when a command is chosen, since it could have been deleted
    // while the menu was open and a kept pointer would then dangle.
    const auto findRecording = [number] { return FindRecordingByLfdNr(number); };
    switch (node.kind) {
    case TLinkKind::Recording: {
        menu->setObjectName(keywords ? QStringLiteral("PMStwAufnahmen") : QStringLiteral("PMPersAufnahmen"));
        menu->setProperty("HelpContext", left ? HelpRecordingLeft : HelpRecordingRight);
        add(menu, QStringLiteral("&Infos zum Titel"),
            [this, findRecording] { RecordingInfos(findRecording()); });
        add(menu, QStringLiteral("&Ändern des Titels"),
            [this, findRecording] { RecordingChange(findRecording(), false); });
        add(menu, QStringLiteral("&Löschen des Titels"),
            [this, findRecording] { RecordingDelete(findRecording()); });
        addRecordingExchangeItems(menu, number, QStringLiteral("E&xportieren des Titels"));
        menu->addSeparator();
        if (left) {
            add(menu,
                keywords ? QStringLiteral("&Titel bei diesem Stichwort entfernen")
                         : QStringLiteral("&Titel bei dieser Funktion entfernen"),
                [this, &page, tree, node] { AskUnlink(page, tree, node); });
            add(menu, QStringLiteral("&Gehe zu Titel in rechter Liste"),
                [this, &page] { syncLink(page, false); });
        } else if (category && keywords) {
            QMenu *groups = menu->addMenu(QStringLiteral("&Neues Stichwort einfügen ..."));
            // A category offers its keyword groups in fixed slots, some of which may be empty.
            // Those and groups without a positive number get no item, and a submenu left without
            // items is hidden.
            for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
                const TStwInfo *group = category->StwGrp(slot);
                if (group && group->number > 0)
                    add(groups, QStringLiteral("in ") + group->name.left(GroupItemLength),
                        [this, &page, number, g = group->number] { NewLinks(page, number, g, 0); });
            }
            groups->menuAction()->setVisible(!groups->isEmpty());
        } else if (category) {
            QMenu *functions = menu->addMenu(QStringLiteral("&Neue Person einfügen ..."));
            // Group and function with the same slot number belong together: the group supplies the
            // persons, the function says what they are linked as. A slot counts when both are set,
            // so one half alone gives no item.
            for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
                const TPersInfo *group = category->PersGrp(slot);
                const TLookupInfo *fkt = category->PersFkt(slot);
                if (group && group->number > 0 && fkt && fkt->LfdNr > 0)
                    add(functions, QStringLiteral("als ") + fkt->Name,
                        [this, &page, number, g = group->number, f = fkt->LfdNr] {
                            NewLinks(page, number, g, f);
                        })
                        ->setIcon(NodePictures::Icon(NodePictures::FunctionImage(fkt->LfdNr)));
            }
            functions->menuAction()->setVisible(!functions->isEmpty());
        }
        break;
    }
    case TLinkKind::Group:
        menu->setObjectName(keywords ? QStringLiteral("PMStwGruppe") : QStringLiteral("PMPersFunktion"));
        // The group menus have no help page of their own.
        menu->setProperty("HelpContext", QVariant());
        // A group node carries recording, category and function, which is all NewLinks needs. On
        // the left person tree a function node was replaced by its person above and so does not
        // arrive here.
        add(menu,
            keywords ? QStringLiteral("&Neues Stichwort in dieser Gruppe")
                     : QStringLiteral("&Neue Person in dieser Funktion"),
            [this, &page, node] { NewLinks(page, node.recording, node.category, node.fkt); });
        break;
    case TLinkKind::Entry: {
        menu->setObjectName(keywords ? QStringLiteral("PMStwStichworte") : QStringLiteral("PMPersPersonen"));
        menu->setProperty("HelpContext", left ? HelpEntryLeft : HelpEntryRight);
        const TPoolRef ref = node.ref;
        add(menu, keywords ? QStringLiteral("&Ändern des Stichwortes") : QStringLiteral("&Ändern der Person"),
            [this, &page, ref] { EditEntry(page, ref); });
        // This deletes the entry itself with all its uses, whereas the removal item further down
        // takes away one link. That is why it is offered in both trees and the other in the right
        // one alone.
        if (keywords)
            add(menu, QStringLiteral("&Löschen des Stichwortes"), [this, ref] { AskDeleteKeyword(ref); });
        else
            add(menu, QStringLiteral("&Löschen der Person"),
                [this, ref] { AskDeletePerson(ref, PersRefText(ref, true)); });
        if (!left) {
            menu->addSeparator();
            add(menu,
                keywords ? QStringLiteral("Stichwort &entfernen")
                         : QStringLiteral("Person bei dieser Funktion &entfernen"),
                [this, &page, tree, node] { AskUnlink(page, tree, node); });
            if (!keywords) {
                QMenu *change = menu->addMenu(QStringLiteral("&Funktion der Person ändern"));
                QMenu *also = menu->addMenu(QStringLiteral("Person &auch in Funktion"));
                // Each function open to the person in this category appears in two submenus: once
                // to replace the present function, once to add to it. The present function is
                // skipped, so both can end up empty and are then hidden.
                for (const int fkt : PersonFunctionsAt(category, ref)) {
                    if (fkt == node.fkt)
                        continue;
                    add(change, QStringLiteral("zu ") + PersonFunctionName(fkt),
                        [this, node, fkt] { ChangeFunction(node, fkt, false); });
                    add(also, QStringLiteral("als ") + PersonFunctionName(fkt),
                        [this, node, fkt] { ChangeFunction(node, fkt, true); });
                }
                change->menuAction()->setVisible(!change->isEmpty());
                also->menuAction()->setVisible(!also->isEmpty());
            }
            menu->addSeparator();
            add(menu,
                keywords ? QStringLiteral("&Gehe zu Stichwort in linker Liste")
                         : QStringLiteral("&Gehe zu Person in linker Liste"),
                [this, &page] { syncLink(page, true); });
        }
        if (!keywords) {
            menu->addSeparator();
            add(menu, QStringLiteral("Suche gleiche &Nachnamen"), [this, ref] { SearchPersons(ref, 1); });
            add(menu, QStringLiteral("Suche gleiche &Vornamen"), [this, ref] { SearchPersons(ref, 2); });
            add(menu, QStringLiteral("&Suche ähnliche Namen"), [this, ref] { SearchPersons(ref, 3); });
            add(menu, QStringLiteral("Person wird &zusammengeführt ..."),
                [this, ref] { SearchPersons(ref, 4); });
        }
        break;
    }
    case TLinkKind::None:
        // Nothing can be done with such a node, so the emptied menu is not shown.
        return;
    }
    // The position is relative to the viewport, not to the tree's frame, and is converted from
    // there. popup returns at once, before the user has chosen.
    menu->popup(tree->viewport()->mapToGlobal(pos));
}
