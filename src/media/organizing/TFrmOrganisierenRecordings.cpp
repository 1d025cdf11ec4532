// The recording commands of the title list and the trees, and the popup of
// the media list.
#include "EventGuard.h"
#include "TFrmOrganisieren.h"

#include "CassetteOccupancy.h"
#include "ChangeHub.h"
#include "ImageButtonKinds.h"
#include "MediaModel.h"
#include "MessageParts.h"
#include "RecordingEntry.h"
#include "RecordingsModel.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TDlgVerleih.h"
#include "TExtDialog.h"
#include "TFrmKopierZiel.h"
#include "TFrmMenue.h"
#include "TMediumInfo.h"
#include "TPlaceTreeView.h"
#include "TSortList.h"
#include "TSortListView.h"
#include "TStandortInfo.h"

#include <QGuiApplication>
#include <QMenu>

namespace {

// Tells whether a recording lies on a real medium. PseudoMedium() counts as none, just like a null
// pointer, and a null recording is allowed and gives false.
bool HasMedium(const TAufnInfo *recording)
{
    return recording && recording->Medium && recording->Medium != PseudoMedium();
}

} // namespace

// Offers the two things that are still possible for a recording without a medium. RecordingInfos
// and RecordingChange end up here instead of showing or editing it.
void TFrmOrganisieren::recordingWithoutMedium(TAufnInfo *recording)
{
    TExtDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DlgAufnahmeOhneKassette"));
    dialog.Title = QStringLiteral("Aufnahme ohne Kassette");
    dialog.DialogType = mtInformation;
    dialog.Info = { QStringLiteral("Die ausgewähte Aufnahme ist keiner Kassette zugeordnet!"),
        QStringLiteral("Daher kann diese weder angezeigt, geändert"),
        QStringLiteral("oder ergänzt werden.  "), QString(),
        QStringLiteral("Sie können die Aufnahme aber löschen "),
        QStringLiteral("oder einer (neuen) Kassette zuordnen.") };
    SetOwnButtons(
        &dialog, { QStringLiteral("&Zuordnen"), QStringLiteral("&Löschen"), QStringLiteral("&Abbrechen") });
    // The answer is the position of the button counted from 1, so it depends on the order of the
    // captions above: 1 assigns, 2 deletes, and everything else leaves the recording as it is.
    const int answer = dialog.Execute();
    if (answer == 1)
        RecordingAssign(recording);
    else if (answer == 2)
        RecordingDelete(recording);
}

void TFrmOrganisieren::RecordingInfos(TAufnInfo *recording)
{
    if (!recording)
        return;
    if (!HasMedium(recording)) {
        recordingWithoutMedium(recording);
        return;
    }
    // An answer of 3 asks for editing. CurrentMedium is set to the recording's medium before the
    // editor opens, as RecordingCopy also does.
    if (ShowRecordingInfo(recording) == 3) {
        CurrentMedium = recording->Medium;
        EditRecording(recording, true);
    }
    // Runs after each answer, and reads the medium only now, so that a recording moved during the
    // edit is shown where it lies afterwards.
    SelectPageWith(-1, recording->Medium, recording);
}

// Brings the visible lists up to date after an edit. A title list still marked MustBuild has
// nothing to refresh and is left to its first build. On the location page the node chosen last is
// evaluated again, provided a tree was used at all.
void TFrmOrganisieren::showAfterRecordingChange()
{
    if (m_pageState[PageAufnahmen] != MustBuild)
        fillTitleList();
    if (ActivePage() == PageStandorte && m_lastLocationTree)
        placeNodeChosen(m_lastLocationTree);
}

// Edits a recording and refreshes what depends on it. The flag copy goes on to EditRecording
// unchanged. The occupancy of the medium is recalculated only after a real change, whereas the
// lists are refreshed in either case.
void TFrmOrganisieren::RecordingChange(TAufnInfo *recording, bool copy)
{
    if (!recording)
        return;
    if (!HasMedium(recording)) {
        recordingWithoutMedium(recording);
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    bool changed = false;
    // Qt keeps override cursors on a stack, so the one set above needs exactly one restore on each
    // way out. Without the one in the handler, an exception would leave the wait cursor standing
    // over the application.
    try {
        changed = EditRecording(recording, copy);
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    if (changed)
        UpdateCassetteOccupancy(recording->Medium);
    showAfterRecordingChange();
}

// A recording without a medium is ignored silently here, without the dialog the other commands
// show; the menu disables the entry for it anyway.
void TFrmOrganisieren::RecordingCopy(TAufnInfo *recording)
{
    if (!HasMedium(recording))
        return;
    // The pointer goes into the dialog as the source and is used afterwards as the recording to
    // edit. The inner block closes the dialog window object before the editor opens.
    TAufnInfo *copy = recording;
    {
        TFrmKopierZiel dialog(this);
        if (!dialog.AufnahmeKopieren(copy, true) || !copy)
            return;
    }
    CurrentMedium = copy->Medium;
    EditRecording(copy, true);
    // The title list selects by object, the trees by level and number, where level 2 is a
    // recording. Outside the project page the location tree used last is taken, and if there is
    // none nothing is selected.
    if (ActivePage() == PageAufnahmen) {
        LVAufnahmen->SetSelectedItem(copy);
    } else if (TPlaceTreeView *tree = ActivePage() == PageProjekte ? TVProjekte : m_lastLocationTree) {
        tree->SelectNode({ 2, copy->LfdNr }, false);
    }
}

// The main menu window asks the user and does the deleting, so without it nothing happens. The
// pointer must not be used after that call, because the recording may no longer exist; the
// location page is refreshed without it.
void TFrmOrganisieren::RecordingDelete(TAufnInfo *recording)
{
    TFrmMenue *menu = FrmMenue();
    if (!recording || !menu)
        return;
    menu->AskDeleteRecording(recording);
    if (ActivePage() == PageStandorte && m_lastLocationTree)
        placeNodeChosen(m_lastLocationTree);
}

// Uses the same dialog as copying, with false for assigning. Cancelling it changes nothing.
// Otherwise the assigned recording goes through RecordingChange, which opens the editor and
// refreshes occupancy and lists.
void TFrmOrganisieren::RecordingAssign(TAufnInfo *recording)
{
    if (!recording)
        return;
    TAufnInfo *assigned = recording;
    {
        TFrmKopierZiel dialog(this);
        if (!dialog.AufnahmeKopieren(assigned, false))
            return;
    }
    RecordingChange(assigned, true);
}

// Fills the popup for one recording, which must not be null since its number is read. Entries that
// need a medium are disabled when there is none. In the title list such a recording gets
// "Zuordnen" in addition, so it can still be put on a medium from there.
void TFrmOrganisieren::recordingMenu(
    QMenu *menu, TAufnInfo *recording, bool titleList, const QPoint &globalPos)
{
    menu->clear();
    const bool real = HasMedium(recording);
    const bool shell = FrmMenue() != nullptr;
    // Returns the action so that the caller can also hide it, as is done for "Zuordnen".
    const auto add = [&](const char *name, const QString &caption, bool enabled, std::function<void()> run) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        Connect(action, &QAction::triggered, this, std::move(run));
        return action;
    };
    // Looked up when chosen: the menu holds the number only.
    const int number = recording->LfdNr;
    // The menu is opened with popup, which returns at once, so a command runs long after this
    // method has ended. The lookup may then find nothing; the commands called with its result
    // accept null.
    const auto find = [number] { return FindRecordingByLfdNr(number); };
    add("MI_AufnInfos", QStringLiteral("&Infos"), real, [this, find] { RecordingInfos(find()); });
    add("MI_AufnAendern", QStringLiteral("&Ändern"), real && bool(RecordingEntryWindows().changeRecording),
        [this, find] { RecordingChange(find(), false); });
    add("MI_AufnKopieren", QStringLiteral("&Kopieren"), real, [this, find] { RecordingCopy(find()); });
    add("MI_AufnLoeschen", QStringLiteral("&Löschen"), real && shell,
        [this, find] { RecordingDelete(find()); });
    if (titleList) {
        // Separator and "Zuordnen" are always added and only made visible without a medium, while
        // "Neuer Titel" needs the medium of this recording to add to.
        QAction *separator = menu->addSeparator();
        separator->setVisible(!real);
        add("MI_AufnZuordnen", QStringLiteral("&Zuordnen"), true, [this, find] {
            RecordingAssign(find());
        })->setVisible(!real);
        add("MI_AufnNeu", QStringLiteral("&Neuer Titel"), real && bool(RecordingEntryWindows().addRecording),
            [find] {
                if (TAufnInfo *r = find())
                    NewRecording(r->Medium, -1, -1, false);
            });
    }
    addRecordingExchangeItems(menu, number, QStringLiteral("E&xportieren"));
    menu->popup(globalPos);
}

// Opens only over a row, but its commands work on the selection. With one selected medium all
// single commands are possible; with three, say, changing and adding a title are disabled and the
// captions for removing and lending switch to the plural.
void TFrmOrganisieren::mediaListMenu(const QPoint &pos)
{
    const int row = LVKassetten->ItemAtPos(pos.x(), pos.y());
    if (row < 0)
        return;
    PMKassListe->clear();
    const int count = LVKassetten->GetSelCount();
    const bool several = count > 1;
    const bool shell = FrmMenue() != nullptr;
    auto *current = static_cast<TMediumInfo *>(LVKassetten->GetSelectedItem());
    const int number = current ? current->LfdNr : -1;
    // Looks the medium up by number when a command runs, and accepts it only if the number
    // matches. With no current row the number is -1 and the result normally null, which each user
    // of it tests.
    const auto find = [number]() -> TMediumInfo * {
        TMediumInfo *medium = MediumByLfdNr(number);
        return medium && medium->LfdNr == number ? medium : nullptr;
    };
    const auto add = [&](const char *name, const QString &caption, bool enabled, std::function<void()> run) {
        QAction *action = PMKassListe->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        Connect(action, &QAction::triggered, this, std::move(run));
    };
    add("MI_KLVerwaltung", QStringLiteral("&Medien-Verwaltung"), shell && current, [this, find] {
        // The main window is asked for again, as it may have gone since the menu was built. A
        // multiple selection is reduced to this medium, and CurrentMedium is set before the view
        // changes.
        if (TMediumInfo *medium = find(); medium && FrmMenue()) {
            LVKassetten->SelectOnly(medium);
            CurrentMedium = medium;
            FrmMenue()->ShowViewNumber(ViewMedienVerw, -1);
        }
    });
    add("MI_KLAendern", QStringLiteral("Medium &ändern"), count == 1 && MediumDialogInstalled(),
        [this, find] {
            // Others are notified only if the dialog reports a change, but the medium is selected
            // after a cancelled dialog too.
            TMediumInfo *medium = find();
            if (medium && RunMediumDialog(medium, QString(), 0, 0))
                NotifyMediumChanged(medium);
            if (medium)
                LVKassetten->SelectOnly(medium);
        });
    add("MI_KLEntfernen",
        several ? QStringLiteral("Ausgewählte Medien entfernen") : QStringLiteral("Medium entfernen"),
        count > 0 && shell, [this] { MI_KLEntfernenClick(); });
    add("MI_KLVerleihen",
        several ? QStringLiteral("Ausgewählte Medien verleihen") : QStringLiteral("Medium verleihen"),
        count > 0, [this] {
            // The selection is collected when the command runs, not when the menu is built. Only
            // if LendMedia reports success are the list sorted again and the quick info of the
            // current medium refilled.
            QList<TMediumInfo *> media;
            for (int i = 0; i < LVKassetten->GetSelCount(); ++i)
                media.append(static_cast<TMediumInfo *>(LVKassetten->GetSelItem(i)));
            if (LendMedia(media)) {
                LVKassetten->Resort();
                if (TFrmMenue *menu = FrmMenue())
                    menu->FillMediumQuickInfo(CurrentMedium);
            }
        });
    add("MI_KLNeuerTitel", QStringLiteral("&Neuen Titel hinzufügen..."),
        count == 1 && bool(RecordingEntryWindows().addRecording), [find] {
            if (TMediumInfo *medium = find())
                NewRecording(medium, -1, -1, false);
        });
    // Needs at least two known locations, since with a single one there is no other to move the
    // media to.
    add("MI_KLAndererStandort", QStringLiteral("Anderer &Standort ..."),
        count > 0 && StandorteByNr.Count() > 1, [this] { MI_KLAndererStandortClick(); });
    addMediaListExchangeItems(PMKassListe);
    // The position is relative to the list's viewport, which is what ItemAtPos expects, while
    // popup needs screen coordinates.
    PMKassListe->popup(LVKassetten->viewport()->mapToGlobal(pos));
}
