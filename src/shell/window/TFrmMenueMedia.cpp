// The main window's media and recording commands and the embedded
// recording information.

#include "EventGuard.h"
#include "TFrmMenue.h"

#include "CassetteOccupancy.h"
#include "ChangeHub.h"
#include "DatabaseSettings.h"
#include "LongPlayAreas.h"
#include "MediaModel.h"
#include "MediumDeletion.h"
#include "MessageParts.h"
#include "RecordingEntry.h"
#include "RecordingInfoHost.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TExtDialog.h"
#include "TFrmFreieKapazitaet.h"
#include "TFrmLuecken.h"
#include "TLayoutInfo.h"
#include "TMediumInfo.h"
#include "TStandortInfo.h"
#include "TView.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>

#include <cmath>

namespace {

// A title with its "|" line breaks as the message box shows them.
QString withLineBreaks(QString text)
{
    // The text comes in by value, so the replacement works on a copy and the caller's title keeps
    // its "|" marks.
    return text.replace(QLatin1Char('|'), QLatin1Char('\n'));
}

// Half the length of a free area in whole seconds, halves to the even one.
int HalfLength(const TAufnInfo *recording)
{
    // With the default rounding mode, a length of 3601 gives 1800.5 and becomes 1800, while 3603
    // gives 1801.5 and becomes 1802.
    return int(std::nearbyint(recording->Laenge / 2.0));
}

// The commands this window answers for. The names have to match the handler table in
// connectMediaCommands, because mediaCommandAvailable treats a name outside this list as unknown.
const QStringList &OwnMediaCommands()
{
    static const QStringList names = { QStringLiteral("TBMediumNeu"), QStringLiteral("TBTitelNeu"),
        QStringLiteral("TBTitelInfo"), QStringLiteral("TBTitelAendern"), QStringLiteral("TBTitelLoeschen"),
        QStringLiteral("AcSuchLeer"), QStringLiteral("AcSuchFrei") };
    return names;
}

} // namespace

// Builds the messages once for later use. Their %s places are filled in order by ExecuteFmt, so a
// changed text has to keep the number and order of its placeholders in step with the calls below.
void TFrmMenue::createMediaDialogs()
{
    DlgTitelLoeschen
        = MakeMessage(this, "DlgTitelLoeschen", QStringLiteral("Aufnahme löschen?"), mtConfirmation,
            { QStringLiteral("Möchten Sie den Titel bzw. die  Aufnahme"), QStringLiteral("\"%s\""),
                QStringLiteral("wirklich entfernen?") },
            { mbYes, mbNo });
    // Titles are put into this text, and an "&" in one, as in "A & B", is to appear as it is
    // instead of marking a shortcut key.
    DlgTitelLoeschen->ShowAccelChar = false;
    DlgLoescheLPAufn = MakeMessage(this, "DlgLoescheLPAufn", QStringLiteral("Löschen einer Aufnahme"),
        mtConfirmation,
        { QStringLiteral("Sie möchten die Aufnahme \"%s\" löschen."), QString(),
            QStringLiteral(
                "Da sich um eine LongPlay-Aufnahme handelt, könnte dies Auswirkungen auf die am "
                "Video-Rekorder angezeigten \"Zählerstände/Time-Codes\" der nachfolgenden Aufnahmen "
                "auf der Kassette haben."),
            QString(),
            QStringLiteral("Es empfiehlt sich die Stelle der \"gelöschten\" Aufnahme auf der Kassette als "
                           "\"freien LongPlay-Bereich\" zu markieren."),
            QStringLiteral("Sie können aber auch die \"Zählerstände/Time-Codes\" der nachfolgenden Aufnahmen "
                           "entsprechend korrigieren.") },
        TBtnSystemSet());
    // The order of the buttons is part of the logic: AskDeleteRecording switches on their
    // position, 1 to mark, 2 to correct, 3 to delete without correcting. The fourth falls into its
    // default branch and cancels.
    SetOwnButtons(DlgLoescheLPAufn,
        { QStringLiteral("&Markieren"), QStringLiteral("&Korrigieren"), QStringLiteral("Nur &Löschen"),
            QStringLiteral("&Nicht löschen") });
    DlgLoescheLPLuecke = MakeMessage(this, "DlgLoescheLPLuecke",
        QStringLiteral("Löschen eines \"freien\" LongPlay-Breiches"), mtWarning,
        { QStringLiteral("Sie möchten einen \"freien LP-Bereich\" löschen,"),
            QStringLiteral("d.h. ihn zu einer \"normalen\" Lücke ändern."), QString(),
            QStringLiteral("Dies könnte zur Folge haben, dass die \"Zählerstände/Time-Codes\""),
            QStringLiteral("der nachfolgenden Aufnahmen auf der Kassette im Programm einen"),
            QStringLiteral("anderen Wert besitzen als dies am Video-Rekorder angezeigt wird."), QString(),
            QStringLiteral("Sie können aber auch die \"Zählerstände/Time-Codes\" der"),
            QStringLiteral("nachfolgenden Aufnahmen entsprechend korrigieren.") },
        TBtnSystemSet());
    // One button fewer than in the message above, so the numbers shift: here 1 corrects, 2 just
    // deletes, and the third cancels through the default branch of AskDeleteRecording.
    SetOwnButtons(DlgLoescheLPLuecke,
        { QStringLiteral("&Korrigieren"), QStringLiteral("Nur &löschen"), QStringLiteral("&Nicht löschen") });
    DlgAlleLoeschen
        = MakeMessage(this, "DlgAlleLoeschen", QStringLiteral("Löschen einer Kasetten"), mtConfirmation,
            { QStringLiteral("Wollen Sie wirklich ALLE Titel bzw. Aufnahmen auf "),
                QStringLiteral("dem Medium \"%s\" löschen?") },
            { mbYes, mbNo });
    // Makes the second button, No, the default, because a Yes here removes all recordings of a
    // medium at once.
    DlgAlleLoeschen->SetBtnDefault(2);
    // The first %s is the beginning of the sentence, not a name. AskDeleteMedium passes either a
    // plain "Sollen" or a longer text saying that the recordings are already gone.
    DlgLoescheKassette
        = MakeMessage(this, "DlgLoescheKassette", QStringLiteral("Löschen einer Kasetten"), mtConfirmation,
            { QStringLiteral("%s alle Informationen (Hersteller, Länge, Standort etc.), "),
                QStringLiteral("die das Medium \"%s\" betreffen, gelöscht werden?") },
            { mbYes, mbNo });
    // Shared by the inlay and the label command, hence the empty title, which each of them sets
    // before showing it. The placeholders are medium number, kind of layout and layout name.
    DlgEinEtiDruck = MakeMessage(this, "DlgEinEtiDruck", QString(), mtInformation,
        { QStringLiteral("Die Video-Kassette %s "), QStringLiteral("wurde für das %s-Layout"),
            QStringLiteral("\"%s\""), QStringLiteral("zum Drucken vorgemerkt.") });
    DlgEinEtiDruck->ModulSound = false;
    DlgEinEtiDruck->Sound = false;
    // Here the kind of layout comes first and the medium number second, the reverse of the message
    // above.
    MsgKeinLayout = MakeMessage(this, "MsgKeinLayout", QStringLiteral("Kein Layout!"), mtWarning,
        { QStringLiteral("Es gibt noch kein %s-Layout."),
            QStringLiteral("Die Video-Kassette %s wurde nicht zum Drucken vorgemerkt.") });
}

void TFrmMenue::connectMediaCommands()
{
    // Pairs each command name with its method, so that one loop can connect them all. The lambda
    // copies name and handler, since this list is gone by the time an action is triggered.
    const QList<std::pair<QString, void (TFrmMenue::*)()>> handlers
        = { { QStringLiteral("TBMediumNeu"), &TFrmMenue::TBMediumNeuClick },
              { QStringLiteral("TBTitelNeu"), &TFrmMenue::TBTitelNeuClick },
              { QStringLiteral("TBTitelInfo"), &TFrmMenue::TBTitelInfoClick },
              { QStringLiteral("TBTitelAendern"), &TFrmMenue::TBTitelAendernClick },
              { QStringLiteral("TBTitelLoeschen"), &TFrmMenue::TBTitelLoeschenClick },
              { QStringLiteral("AcSuchLeer"), &TFrmMenue::AcSuchLeerExecute },
              { QStringLiteral("AcSuchFrei"), &TFrmMenue::AcSuchFreiExecute } };
    for (const auto &[name, handler] : handlers) {
        // A library may still install a command of its own under the name.
        Connect(Action(name), &QAction::triggered, this, [this, name, handler] {
            // Asked at each trigger and not once while connecting, so a command installed later
            // still takes precedence. The window's own handler runs just when no long work refuses
            // it.
            if (CommandInstalled(name))
                runCommand(name);
            else if (!refusedDuringLongWork())
                (this->*handler)();
        });
    }
    TRecordingEntryWindows windows;
    // Both callbacks look the main window up when they are called instead of capturing this.
    // Without a main window the information returns 0 and the quick info does nothing.
    windows.runRecordingInfo = [](TAufnInfo *&recording) -> quint8 {
        TFrmMenue *form = FrmMenue();
        return form ? form->RunRecordingInfo(recording) : 0;
    };
    windows.showRecordingQuickInfo = [](TAufnInfo *recording) {
        if (TFrmMenue *form = FrmMenue())
            form->ShowRecordingQuickInfo(recording, nullptr);
    };
    SetRecordingEntryWindows(windows);
}

// Sets known to tell a command that is unavailable from one this method has no say in. With known
// false, the returned false carries no answer about the command.
bool TFrmMenue::mediaCommandAvailable(const QString &name, bool &known) const
{
    known = OwnMediaCommands().contains(name);
    if (!known)
        return false;
    // Checked first, in line with connectMediaCommands, where an installed command replaces the
    // window's own handler and therefore does not need the dialogs tested below.
    if (CommandInstalled(name))
        return true;
    if (name == QLatin1String("TBMediumNeu"))
        return MediumDialogInstalled();
    if (name == QLatin1String("TBTitelNeu"))
        return bool(RecordingEntryWindows().addRecording);
    if (name == QLatin1String("TBTitelAendern"))
        return bool(RecordingEntryWindows().changeRecording);
    if (name == QLatin1String("TBTitelInfo"))
        return RecordingInfoViewRegistered();
    // Left over are deleting a title and the two searches, which depend on no registered dialog.
    // Whether a recording is selected is not considered here; the handlers test that themselves.
    return true;
}

// Returns true once a medium was created and made the current one. On cancel CurrentMedium stays
// as it was.
bool TFrmMenue::NewMedium()
{
    QString prefix;
    int number = 1;
    // The current medium's prefix and number are handed to the dialog as its starting values.
    // Without a current medium it starts with an empty prefix and number 1.
    if (CurrentMedium) {
        prefix = CurrentMedium->Praefix;
        number = CurrentMedium->Nummer;
    }
    TMediumInfo *medium = nullptr;
    if (!RunMediumDialog(medium, prefix, number, 0) || !medium)
        return false;
    // Set before the notification, so that whoever reacts to it already finds the new medium as
    // the current one.
    CurrentMedium = medium;
    NotifyMediumAdded(medium);
    return true;
}

void TFrmMenue::TBMediumNeuClick()
{
    if (!NewMedium())
        return;
    // The organising view is given the medium directly. The media view gets no medium as an
    // argument, so CurrentMedium has to be set before this point, which NewMedium has done.
    if (ShownView == ViewOrganisieren)
        ShowOrganisieren(-1, CurrentMedium, nullptr);
    else
        ShowMedienVerw(nullptr);
}

void TFrmMenue::TBTitelNeuClick()
{
    if (CurrentMedium)
        NewRecording(CurrentMedium, -1, -1, false);
}

void TFrmMenue::TBTitelInfoClick()
{
    // A local pointer is passed on because the call may clear it. That is why it is tested again
    // afterwards, before the code is acted on.
    TAufnInfo *recording = CurrentRecording;
    if (!recording)
        return;
    const quint8 code = ShowRecordingInfo(recording);
    if (!recording)
        return;
    // Code 1 recalculates the occupancy of the recording's medium and code 3 goes on to editing;
    // other codes need nothing further.
    if (code == 1)
        UpdateCassetteOccupancy(recording->Medium);
    else if (code == 3)
        EditRecording(recording, true);
}

void TFrmMenue::TBTitelAendernClick()
{
    if (CurrentRecording)
        EditRecording(CurrentRecording, false);
}

void TFrmMenue::TBTitelLoeschenClick()
{
    AskDeleteRecording(CurrentRecording);
}

// Returns true when the recording was deleted or turned into a free area, and false when there was
// none or the user declined. The question depends on the kind of recording; a free area that does
// not meet the long-play condition below is deleted without one.
bool TFrmMenue::AskDeleteRecording(TAufnInfo *recording)
{
    if (!recording)
        return false;
    // The pseudo medium counts as no medium, so its recordings skip the long-play questions, which
    // deal with positions on a real tape.
    TMediumInfo *medium = recording->Medium == PseudoMedium() ? nullptr : recording->Medium;
    const bool freeArea = IsFreeLongPlayArea(recording);
    if (RecordingIsLongPlay(recording) && medium && recording->Index < medium->AufnListe.Count()) {
        if (freeArea) {
            switch (DlgLoescheLPLuecke->Execute()) {
            case 1:
                // Has to run before the deletion at the end, since both the shift and the half
                // length are taken from the recording. A free area of 1800 seconds gives a shift
                // value of 900.
                ShiftFollowingRecordings(medium, recording, HalfLength(recording), false);
                break;
            case 2:
                break;
            default:
                return false;
            }
        } else {
            const QString title = withLineBreaks(JoinTitle(recording->Artikel, recording->Titel, false));
            switch (DlgLoescheLPAufn->ExecuteFmt({ title })) {
            case 1:
                // The place stays on the tape as a free area; its links,
                // scenes and music go with the recording it was.
                KeepPlaceAsFreeArea(recording);
                // Leaves before DeleteRecordingOnMedium, because the entry itself must survive as
                // the free area.
                return true;
            case 2:
                ShiftFollowingRecordings(medium, recording, HalfLength(recording), false);
                break;
            case 3:
                break;
            default:
                return false;
            }
        }
    } else if (!freeArea) {
        const QString title = withLineBreaks(RecordingTitleText(recording, DatabaseSettings.TitleSort));
        if (DlgTitelLoeschen->ExecuteFmt({ title }) != mrYes)
            return false;
    }
    // Reached by each branch that neither cancelled nor kept the place, after any shift of the
    // following recordings.
    DeleteRecordingOnMedium(recording);
    return true;
}

// Asks in two steps, first for the recordings, then for the medium. The result says whether
// anything was deleted: Yes to the first and No to the second leaves an empty medium and still
// returns true.
bool TFrmMenue::AskDeleteMedium(TMediumInfo *&medium)
{
    if (!medium)
        return false;
    QString prefixText = QStringLiteral("Sollen");
    bool result = false;
    if (medium->AufnListe.Count() > 0) {
        if (DlgAlleLoeschen->ExecuteFmt({ MediumNumberText(medium) }) != mrYes)
            return false;
        DeleteRecordingsOfMedium(medium);
        prefixText = QStringLiteral("Es wurden alle Aufnahmen dieses Mediums entfernt!\n\nSollen auch");
        result = true;
    }
    if (DlgLoescheKassette->ExecuteFmt({ prefixText, MediumNumberText(medium) }) != mrYes)
        return result;
    // Announced while the medium still exists, so that receivers can still read it and let go of
    // it.
    NotifyMediumDeleted(medium);
    // DeleteMedium takes the medium out of its location once the file has
    // let it go; taken out before, a refused deletion left it nowhere.
    DeleteMedium(medium);
    UpdateStatus(false);
    return true;
}

// Deletes without asking, unlike AskDeleteMedium, and updates the status once after the loop. A
// medium must be in the list just once, as a second entry would be used again after its deletion.
void TFrmMenue::DeleteMedia(const QList<TMediumInfo *> &media)
{
    for (TMediumInfo *medium : media) {
        DeleteRecordingsOfMedium(medium);
        NotifyMediumDeleted(medium);
        DeleteMedium(medium);
    }
    UpdateStatus(false);
}

void TFrmMenue::QueueInlayPrint(TMediumInfo *medium, bool message)
{
    const TKassettenInfo *cassette = medium ? medium->Kassette() : nullptr;
    // Inlays exist for cassettes alone, so both the cassette data and the kind of medium have to
    // fit. Otherwise the call ends silently, even when a message was requested.
    if (!cassette || medium->MedienArt != MediumKindCassette)
        return;
    // The result has three cases: NoLayout means nothing was queued, a layout supplies its name
    // for the message, and a null pointer still counts as queued but is reported with an empty
    // name.
    const TLayoutInfo *layout = QueueMediumForInlay(cassette->EinlegerNr, medium->LfdNr);
    if (layout == NoLayout) {
        // Nothing was queued: without a layout of the kind it would never print.
        if (message)
            MsgKeinLayout->ExecuteFmt({ QStringLiteral("Einleger"), MediumNumberText(medium) });
        return;
    }
    if (!message)
        return;
    // Set on every call because QueueLabelPrint uses the same message with its own title.
    DlgEinEtiDruck->Title = QStringLiteral("Einleger \"drucken\"");
    DlgEinEtiDruck->ExecuteFmt(
        { MediumNumberText(medium), QStringLiteral("Einleger"), layout ? layout->Name : QString() });
}

void TFrmMenue::QueueLabelPrint(TMediumInfo *medium, bool message)
{
    const TKassettenInfo *cassette = medium ? medium->Kassette() : nullptr;
    if (!cassette || medium->MedienArt != MediumKindCassette)
        return;
    // Follows the same steps as QueueInlayPrint, but with the cassette's label number and the
    // label queue. A change to the handling of NoLayout or of a null layout belongs in both
    // methods.
    const TLayoutInfo *layout = QueueMediumForLabel(cassette->EtikettNr, medium->LfdNr);
    if (layout == NoLayout) {
        // Nothing was queued: without a layout of the kind it would never print.
        if (message)
            MsgKeinLayout->ExecuteFmt({ QStringLiteral("Etiketten"), MediumNumberText(medium) });
        return;
    }
    if (!message)
        return;
    DlgEinEtiDruck->Title = QStringLiteral("Etiketten \"drucken\"");
    DlgEinEtiDruck->ExecuteFmt(
        { MediumNumberText(medium), QStringLiteral("Etiketten"), layout ? layout->Name : QString() });
}

void TFrmMenue::AcSuchFreiExecute()
{
    TMediumInfo *medium = NummernLueckenSuchen(this);
    if (!medium)
        return;
    CurrentMedium = medium;
    // The medium found through the number gaps is announced like one from NewMedium, and again
    // after CurrentMedium has been set.
    NotifyMediumAdded(medium);
    if (ShownView == ViewOrganisieren)
        ShowOrganisieren(-1, medium, nullptr);
    else
        ShowMedienVerw(nullptr);
}

void TFrmMenue::AcSuchLeerExecute()
{
    TMediumInfo *medium = nullptr;
    TAufnInfo *recording = nullptr;
    // Both pointers are filled by the search. The medium is required, while the recording may stay
    // null and is then passed on to the view as such. No medium is announced as added here.
    if (!LeerstellenSuchen(this, medium, recording) || !medium)
        return;
    CurrentMedium = medium;
    if (ShownView == ViewOrganisieren)
        ShowOrganisieren(-1, medium, recording);
    else
        ShowMedienVerw(recording);
}

// Shows the recording information in place of the current view and returns its code, or 0 when no
// such view is registered. The recording is passed by reference, so a change made by the view
// reaches the caller.
quint8 TFrmMenue::RunRecordingInfo(TAufnInfo *&recording)
{
    TRecordingInfoView *info = RecordingInfoView();
    if (!info)
        return 0;
    // Kept before the title is replaced, so that restore can put back exactly what was there.
    const QString caption = windowTitle();
    QWidget *infoForm = info->Form();
    setWindowTitle(MainWindowTitle() + QStringLiteral(" - ") + info->Caption());
    info->StopReleaseTimer();
    // The shown view steps aside (without its hide hook, so that no view
    // frees itself meanwhile) and comes back afterwards.
    QWidget *shown = ShownViewForm;
    if (shown) {
        shown->hide();
        PnMain->layout()->removeWidget(shown);
        // Without a parent the widget belongs to nobody in Qt's object tree, so restore has to
        // give it back to PnMain.
        shown->setParent(nullptr);
    }
    infoForm->setParent(PnMain);
    PnMain->layout()->addWidget(infoForm);
    // Qt hides a widget when its parent changes, so it needs an explicit show; the same holds for
    // the returning view in restore.
    infoForm->show();
    PnTop->hide();
    menuBar()->hide();
    // Undoes the steps above and is called once on either way out. It captures by reference, which
    // is fine because it does not outlive this method.
    const auto restore = [&] {
        infoForm->hide();
        PnMain->layout()->removeWidget(infoForm);
        infoForm->setParent(nullptr);
        if (shown) {
            shown->setParent(PnMain);
            PnMain->layout()->addWidget(shown);
            if (ShownView == ViewSuchen) {
                if (TView *search = View(ViewSuchen))
                    search->ShowView(-1);
            }
            shown->show();
        }
        menuBar()->show();
        PnTop->show();
        setWindowTitle(caption);
    };
    quint8 code = 0;
    // An exception must not leave the window with its menu bar and top panel hidden and the old
    // view detached. The layout is put back first, then the exception goes on to the caller.
    try {
        code = info->ShowRecording(recording);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return code;
}
