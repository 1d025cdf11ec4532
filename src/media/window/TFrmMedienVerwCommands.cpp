// The media window's commands: moving through the media, the medium's and
// the recordings' buttons, the popup menu and the occupancy bar.
#include "TFrmMedienVerw.h"

#include "CassetteOccupancy.h"
#include "DatabaseSettings.h"
#include "FileDialogFolder.h"
#include "LendingData.h"
#include "MediaModel.h"
#include "MediaWindowCalls.h"
#include "NumEdit.h"
#include "RecordingEntry.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TDataComboBox.h"
#include "TExtDialog.h"
#include "TFrmMenue.h"
#include "TImgButton.h"
#include "TMediumInfo.h"
#include "TPanels.h"
#include "TUseBar.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>

namespace {

// Qt separates the filters with two semicolons and the dialogs start with the first, so XML is
// preselected. Only the Qt dialogs get this list; an installed file name call receives no filter.
const QString FileFilter = QStringLiteral("XML-Dateien (*.xml);;Text-Dateien (*.txt);;Alle Dateien (*.*)");

// The main window's dialogs: they start where the last exchange file was
// chosen, at first in the documents folder.
QString AskSaveFile(QWidget *owner, const QString &title, const QString &proposed)
{
    // The two parts are joined as they stand, so the folder has to end in a separator: "docs" and
    // "a.xml" would otherwise become "docsa.xml".
    const QString start = FileDialogFolder() + proposed;
    const QString file = MediaWindowCalls().saveFileName
        ? MediaWindowCalls().saveFileName(title, start)
        : QFileDialog::getSaveFileName(owner, title, start, FileFilter);
    // A cancelled Qt dialog returns an empty string, and that is passed on here as well. Callers
    // test the result for empty before they use it.
    RememberFileDialogFolder(file);
    return file;
}

QString AskOpenFile(QWidget *owner, const QString &title)
{
    const QString file = MediaWindowCalls().openFileName
        ? MediaWindowCalls().openFileName(title)
        : QFileDialog::getOpenFileName(owner, title, FileDialogFolder(), FileFilter);
    RememberFileDialogFolder(file);
    return file;
}

} // namespace

void TFrmMedienVerw::BtnMediumAendernClick()
{
    TMediumInfo *medium = CurrentMedium;
    if (!medium || !RunMediumDialog(medium, QString(), 0, 0))
        return;
    CurrentMedium = medium;
    // The prefixes are reloaded before the medium is shown, so that the box already lists a prefix
    // that was first entered in the dialog.
    LoadPrefixes();
    ShowMedium(CurrentMedium);
    NotifyMediumChanged(CurrentMedium);
}

void TFrmMedienVerw::BtnMediumNeuClick()
{
    // The call only reports success; the medium shown next is CurrentMedium, so the call is relied
    // on to have made the new medium current.
    if (!MediaWindowCalls().newMedium || !MediaWindowCalls().newMedium())
        return;
    LoadPrefixes();
    ShowMedium(CurrentMedium);
}

void TFrmMedienVerw::BtnMediumLoeschenClick()
{
    TMediumInfo *medium = CurrentMedium;
    if (!medium || !MediaWindowCalls().askDeleteMedium)
        return;
    TMediumInfo *after = nullptr;
    // The neighbour is looked up before the question, while the medium still has its place in the
    // order. The first medium takes its successor, every other one its predecessor; a single
    // medium has no neighbour and leaves this null.
    if (MediaByLfdNr().Count() >= 2)
        after = medium == FirstMedium() ? NextMedium(medium) : PreviousMedium(medium);
    if (!MediaWindowCalls().askDeleteMedium(medium))
        return;
    // Only its recordings went: the medium stays and stays shown, rather
    // than a neighbour or, for the only medium, nothing at all.
    ShowMedium(medium ? medium : after);
}

void TFrmMedienVerw::BtnMediumVerleihenClick()
{
    if (!CurrentMedium || !MediaWindowCalls().lendMedium || !MediaWindowCalls().lendMedium(CurrentMedium))
        return;
    // Lending touches just the two lending labels and the quick info, so the recordings and their
    // panels are not filled again.
    TxtVerliehenAn->setText(MediumBorrowerText(CurrentMedium, false));
    TxtVerliehenAb->setText(MediumLentFromText(CurrentMedium));
    if (MediaWindowCalls().fillMediumQuickInfo)
        MediaWindowCalls().fillMediumQuickInfo(CurrentMedium);
}

void TFrmMedienVerw::BtnKassEtikettClick()
{
    if (CurrentMedium && MediaWindowCalls().queueLabelPrint)
        MediaWindowCalls().queueLabelPrint(CurrentMedium, true);
}

void TFrmMedienVerw::BtnKassEinlegerClick()
{
    if (CurrentMedium && MediaWindowCalls().queueInlayPrint)
        MediaWindowCalls().queueInlayPrint(CurrentMedium, true);
}

void TFrmMedienVerw::BtnMediumNrFirstClick()
{
    ShowMedium(FirstMedium());
}

void TFrmMedienVerw::BtnMediumNrLastClick()
{
    ShowMedium(LastMedium());
}

void TFrmMedienVerw::BtnMediumNrPriorClick()
{
    if (CurrentMedium)
        ShowMedium(PreviousMedium(CurrentMedium));
}

void TFrmMedienVerw::BtnMediumNrNextClick()
{
    if (CurrentMedium)
        ShowMedium(NextMedium(CurrentMedium));
}

void TFrmMedienVerw::BtnMediumPraeFirstClick()
{
    // The lowest and highest media of a prefix are found by asking for the medium nearest to
    // number 1 or, in the handler for the last one, 9999. The prefix is the one now in the box,
    // which need not be that of the current medium.
    ShowMedium(NearestMedium(CBMediumPraefix->currentText(), 1));
}

void TFrmMedienVerw::BtnMediumPraeLastClick()
{
    ShowMedium(NearestMedium(CBMediumPraefix->currentText(), 9999));
}

void TFrmMedienVerw::ShowTypedNumber()
{
    // With no media there is nothing near the typed number, so the shown state stays as it is.
    if (MediaInNumberOrder().Count() == 0)
        return;
    ShowMedium(NearestMedium(CBMediumPraefix->currentText(), NEMediumNr->Value()));
}

void TFrmMedienVerw::NEMediumNrKeyUp(int key, Qt::KeyboardModifiers shift)
{
    // Up moves towards higher numbers and Down towards lower ones, so Up runs the button for the
    // next medium. Shift is tested before Ctrl: Shift+Ctrl+Up therefore goes to the last medium of
    // all, not to the last of the prefix.
    const bool up = key == Qt::Key_PageUp || key == Qt::Key_Up;
    const bool down = key == Qt::Key_PageDown || key == Qt::Key_Down;
    if (!up && !down)
        return;
    // The key runs the button's click whether the button is enabled or not.
    if (shift & Qt::ShiftModifier) {
        if (up)
            BtnMediumNrLastClick();
        else
            BtnMediumNrFirstClick();
    } else if (shift & Qt::ControlModifier) {
        if (up)
            BtnMediumPraeLastClick();
        else
            BtnMediumPraeFirstClick();
    } else if (up) {
        BtnMediumNrNextClick();
    } else {
        BtnMediumNrPriorClick();
    }
}

void TFrmMedienVerw::NewRecordingAt(
    QWidget *caller, TMediumInfo *medium, int start, int length, bool longPlay)
{
    if (!medium)
        return;
    TAufnInfo *recording = NewRecording(medium, start, length, longPlay);
    // A null result means that no recording came about. The scrolling and the quick info belong to
    // this window, so they are left out when another window asked for the recording.
    if (!recording || caller != this)
        return;
    Panels1->ScrollToData(recording);
    if (!IsFreeLongPlayArea(recording))
        showRecordingQuickInfo(recording);
}

void TFrmMedienVerw::BtnAufnahmeNeuClick()
{
    BtnAufnahmeNeu->setFocus();
    NewRecordingAt(this, CurrentMedium, -1, -1, false);
}

void TFrmMedienVerw::ImportRecording()
{
    if (!CurrentMedium || !MediaWindowCalls().importRecordingsXml)
        return;
    const QString file = AskOpenFile(this, QStringLiteral("Einzelnen Titel importieren ..."));
    if (file.isEmpty())
        return;
    QString error;
    TAufnInfo *recording = MediaWindowCalls().importRecordingsXml(file, CurrentMedium, error);
    // An error text counts as a failure even if a recording came back with it; such a recording is
    // neither shown nor opened for editing.
    if (!recording || !error.isEmpty()) {
        MsgImportError->ExecuteFmt({ file, error });
        return;
    }
    // Quick info and status are brought up to date before the entry window opens, so they already
    // reflect the import while the user edits.
    showRecordingQuickInfo(recording);
    if (TFrmMenue *menue = FrmMenue())
        menue->UpdateStatus(false);
    EditRecording(recording, false);
}

void TFrmMedienVerw::BtnAlleKopierenClick()
{
    TMediumInfo *medium = CurrentMedium;
    if (!medium || !MediaWindowCalls().copyMedium || !MediaWindowCalls().copyMedium(medium))
        return;
    ShowMedium(medium);
    NotifyMediumChanged(medium);
}

void TFrmMedienVerw::BtnAlleLoeschenClick()
{
    TMediumInfo *medium = CurrentMedium;
    if (!medium || DlgAlleLoeschen->ExecuteFmt({ MediumNumberText(medium) }) != mrYes)
        return;
    // Every deletion tells the views that the medium changed; the panels
    // are filled once at the end, not once per recording.
    ++FSuspendFills;
    // The selection and the panels refer to recordings that are about to be deleted, so both are
    // emptied first and nothing is left pointing at them.
    SelectedRecording = nullptr;
    Panels1->SetCount(0);
    try {
        DeleteRecordingsOfMedium(medium);
    } catch (...) {
        // After a failed deletion the counter must still come down, or the panels would stay
        // unfilled from then on. The refill then shows what is left, and the caller gets the
        // exception.
        --FSuspendFills;
        FillMediumInfo(nullptr);
        throw;
    }
    // The counter has to be back down before the notification, because that is what leads to the
    // single fill at the end.
    --FSuspendFills;
    NotifyMediumChanged(medium);
}

void TFrmMedienVerw::BtnInfoClick(int panel)
{
    if (TAufnInfo *recording = PanelRecording(panel))
        ShowInfo(recording);
}

void TFrmMedienVerw::BtnAendernClick(int panel)
{
    if (TAufnInfo *recording = PanelRecording(panel))
        EditRecording(recording, false);
}

void TFrmMedienVerw::BtnLoeschAufnClick(int panel)
{
    TAufnInfo *recording = PanelRecording(panel);
    if (recording && MediaWindowCalls().askDeleteRecording)
        MediaWindowCalls().askDeleteRecording(recording);
}

void TFrmMedienVerw::BtnKopierenClick(int panel)
{
    TAufnInfo *recording = PanelRecording(panel);
    if (!recording)
        return;
    // The menu handler called below works on SelectedRecording, not on a panel, so the selection
    // has to be set first.
    SelectedRecording = recording;
    if (!IsFreeLongPlayArea(recording))
        showRecordingQuickInfo(recording);
    setPopupItems(recording);
    MI_AufnKopierenClick();
}

void TFrmMedienVerw::setPopupItems(TAufnInfo *recording)
{
    // A free long play area also arrives as a recording, but it has no info to show and nothing to
    // copy. Changing, deleting and exporting stay open to it. Each item also needs its call to be
    // installed, and a null recording disables all five.
    const bool real = recording && !IsFreeLongPlayArea(recording);
    const TMediaWindowCalls &calls = MediaWindowCalls();
    MI_AufnInfos->setEnabled(real && bool(RecordingEntryWindows().runRecordingInfo));
    MI_AufnKopieren->setEnabled(real && bool(calls.copyRecording));
    MI_AufnAendern->setEnabled(recording && bool(RecordingEntryWindows().changeRecording));
    MI_AufnLoeschen->setEnabled(recording && bool(calls.askDeleteRecording));
    MI_AufnExportieren->setEnabled(recording && bool(calls.exportRecordingXml));
}

void TFrmMedienVerw::Panels1MouseDown(int panel, QPoint at, bool popup)
{
    TAufnInfo *recording = PanelRecording(panel);
    if (!recording) {
        // A press beside the recordings clears the selection and brings back the quick info of the
        // medium; no menu appears, even if one was asked for.
        SelectedRecording = nullptr;
        showQuickInfo(CurrentMedium);
        return;
    }
    SelectedRecording = recording;
    if (!IsFreeLongPlayArea(recording))
        showRecordingQuickInfo(recording);
    setPopupItems(recording);
    if (popup)
        PMAufn->popup(Panels1->mapToGlobal(at));
}

void TFrmMedienVerw::Panels1DblClick(int panel)
{
    TAufnInfo *recording = PanelRecording(panel);
    // A double click on no recording starts a new one with proposed times, on a free long play
    // area it opens that area for editing, and on a real recording it shows the info.
    if (!recording)
        NewRecordingAt(this, CurrentMedium, -1, -1, false);
    else if (IsFreeLongPlayArea(recording))
        EditRecording(recording, false);
    else
        ShowInfo(recording);
}

void TFrmMedienVerw::ShowInfo(TAufnInfo *recording)
{
    if (!recording)
        return;
    TAufnInfo *shown = recording;
    // Result 1 just shows the medium again with the recording. Result 3 opens the recording for
    // editing as a copy, after its medium has become the current one. Any other result changes
    // nothing here.
    switch (ShowRecordingInfo(shown)) {
    case 1:
        ShowMedium(CurrentMedium, shown, true);
        break;
    case 3:
        CurrentMedium = shown->Medium;
        EditRecording(shown, true);
        ShowMedium(CurrentMedium, shown, true);
        break;
    default:
        break;
    }
}

void TFrmMedienVerw::MI_AufnInfosClick()
{
    ShowInfo(SelectedRecording);
}

void TFrmMedienVerw::MI_AufnAendernClick()
{
    if (SelectedRecording)
        EditRecording(SelectedRecording, false);
}

void TFrmMedienVerw::MI_AufnKopierenClick()
{
    TAufnInfo *recording = SelectedRecording;
    if (!recording || !MediaWindowCalls().copyRecording || !MediaWindowCalls().copyRecording(recording))
        return;
    // The recording's medium becomes current first, so that the display after the editing shows
    // the medium the recording belongs to.
    CurrentMedium = recording->Medium;
    EditRecording(recording, true);
    ShowMedium(CurrentMedium, recording, true);
}

void TFrmMedienVerw::MI_AufnLoeschenClick()
{
    TAufnInfo *recording = SelectedRecording;
    if (!recording || !MediaWindowCalls().askDeleteRecording)
        return;
    if (MediaWindowCalls().askDeleteRecording(recording)) {
        // The pointer is dropped before the refill, so that nothing filled afterwards can still
        // refer to the deleted recording.
        SelectedRecording = nullptr;
        FillMediumInfo(nullptr);
    }
}

void TFrmMedienVerw::MI_AufnExportierenClick()
{
    TAufnInfo *recording = SelectedRecording;
    if (!recording || !recording->Medium || !MediaWindowCalls().exportRecordingXml)
        return;
    const TMediumInfo *medium = recording->Medium;
    // The proposed name is built from the medium's number and the recording's running number: a
    // medium number formatted as K12 and a LaufNr of 3 give "Aufn-K12-3.xml".
    const QString proposed = QStringLiteral("Aufn-")
        + FormatMediumNumber(medium->Praefix, medium->Nummer, false) + QLatin1Char('-')
        + QString::number(recording->LaufNr) + QStringLiteral(".xml");
    const QString file
        = AskSaveFile(this, QStringLiteral("Daten der ausgewählten Aufnahme exportieren ..."), proposed);
    if (!file.isEmpty())
        MediaWindowCalls().exportRecordingXml(recording, file);
}

void TFrmMedienVerw::toggleCapacity()
{
    const bool show = !Belegung->ShowCapacity();
    Belegung->SetShowCapacity(show);
    // The bar, the settings in memory and the database's ini file are kept in step; without an
    // open ini file the choice is not written down.
    DatabaseSettings.ShowCapacity = show;
    if (DatabaseIni)
        DatabaseIni->WriteBool(QStringLiteral("Anzeige"), QStringLiteral("Kapazität"), show);
}

void TFrmMedienVerw::BelegungClick(TUsedInfo *segment)
{
    // Qt reports the release after a double click as a click of its own.
    if (FSkipBarClick) {
        FSkipBarClick = false;
        return;
    }
    if (!segment)
        toggleCapacity();
    else if (!segment->Free && segment->Data)
        ShowInfo(static_cast<TAufnInfo *>(segment->Data));
}

void TFrmMedienVerw::BelegungDblClick(TUsedInfo *segment)
{
    // A double click arrives as click, double click, click, and this flag swallows the last one.
    // Beside the segments, a capacity display that was off goes on with the first click and off
    // again here. An occupied segment needs nothing more, as its first click has already opened
    // the info.
    FSkipBarClick = true;
    if (!segment)
        toggleCapacity();
    else if (segment->Free)
        NewRecordingAt(this, CurrentMedium, segment->Start, segment->Length, segment->LongPlay);
}
