// The media window: showing a medium, its kind page and its recordings.
#include "TFrmMedienVerw.h"

#include "CassetteOccupancy.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "DrawColors.h"
#include "LendingData.h"
#include "MediaModel.h"
#include "MediaWindowCalls.h"
#include "MedienVerwInfos.h"
#include "NumEdit.h"
#include "QuickInfoGrids.h"
#include "RecordingEntry.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TDataComboBox.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMultiSpeedBtn.h"
#include "TPanels.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"
#include "TUseBar.h"
#include "TZorGroupBox.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>

namespace {

// The catalogue's limits for new media and recordings.
constexpr int MaxMedia = 15000;
// The limit counts per medium and is checked in FillRecordings: 998 recordings still leave room
// for one more, 999 turn off the buttons for adding and importing.
constexpr int MaxRecordings = 999;

// A missing lookup entry gives an empty text, so the label is cleared instead of keeping the name
// of the medium shown before.
QString NameOf(const TLookupInfo *entry)
{
    return entry ? entry->Name : QString();
}

// A used/free pair of minutes: the used seconds rounded up to minutes, and
// what is left of the whole, in red when it is overrun.
void SetMinutePair(QLabel *used, QLabel *rest, qint64 usedSeconds, qint64 totalSeconds)
{
    // Adding 59 before the whole-number division rounds up: 3600 seconds give 60 minutes, 3601
    // give 61.
    const qint64 usedMinutes = (usedSeconds + 59) / 60;
    // The total is rounded down while the used part is rounded up, so the rest is not overstated:
    // 5430 seconds in all and 3601 used give 90 - 61 = 29.
    const qint64 restMinutes = totalSeconds / 60 - usedMinutes;
    used->setText(QString::number(usedMinutes));
    rest->setText(QString::number(restMinutes));
    QPalette pal = rest->palette();
    // The normal colour comes from the application's palette, not from the label's own, which may
    // still hold the red of an earlier medium.
    pal.setColor(QPalette::WindowText,
        restMinutes < 0 ? ToQColor(clRed, pal) : QApplication::palette(rest).color(QPalette::WindowText));
    rest->setPalette(pal);
}

// A drive letter as "E:"; the mount points of this platform as they are.
QString DriveText(const QString &drive)
{
    // An empty drive stays empty, so the label does not show a lone colon.
    if (drive.isEmpty() || drive.startsWith(QLatin1Char('/')))
        return drive;
    return drive + QLatin1Char(':');
}

} // namespace

// The selection is remembered as text because its index can move when the list is rebuilt. A
// prefix that is gone is not found, and the index -1 then leaves the box without a selection.
void TFrmMedienVerw::LoadPrefixes()
{
    const QString selected = CBMediumPraefix->currentText();
    CBMediumPraefix->Items().Clear();
    for (const QString &prefix : MediumPrefixes())
        CBMediumPraefix->Items().AddObject(prefix, nullptr);
    CBMediumPraefix->setCurrentIndex(
        CBMediumPraefix->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// ShowViewWith runs this before ShowMedium, because ShowMedium picks its prefix from the list
// loaded here and writes the number into the field set up here.
void TFrmMedienVerw::applyNumberOptions()
{
    LoadPrefixes();
    CBMediumPraefix->setEnabled(DatabaseSettings.Prefix);
    LbMediumTrenner->setText(DatabaseSettings.Separator);
    LbMediumTrenner->setEnabled(DatabaseSettings.Prefix);
    NEMediumNr->SetLeadingZeros(DatabaseSettings.LeadingZeros);
    NEMediumNr->SetMaxValue(MaxMediumNumber());
    // Both start disabled, since ShowMedium sets them only while numbers may repeat under
    // different prefixes; with numbers unique over prefixes this is what keeps them off.
    BtnMediumPraeFirst->setEnabled(false);
    BtnMediumPraeLast->setEnabled(false);
}

// A recording to edit takes precedence over one to show. With neither, the window keeps its
// current medium, or takes the first one if it has none yet.
void TFrmMedienVerw::ShowViewWith(TAufnInfo *recording, TAufnInfo *recordingToEdit)
{
    applyNumberOptions();

    SelectedRecording = recording;
    FRecordingToEdit = recordingToEdit;
    ApplyUseBarColors(Belegung);
    Belegung->SetShowCapacity(DatabaseSettings.ShowCapacity);
    if (recordingToEdit) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct CursorBack
        {
            // The destructor gives the cursor back when the branch is left, also by an exception
            // out of the editing or the filling.
            ~CursorBack() { QApplication::restoreOverrideCursor(); }
        } back;
        CurrentMedium = recordingToEdit->Medium;
        // Editing comes before ShowMedium, so the panels are filled from the recordings as they
        // stand once EditRecording has returned.
        EditRecording(recordingToEdit, true);
        ShowMedium(CurrentMedium, recordingToEdit, true);
    } else if (recording) {
        CurrentMedium = recording->Medium;
        ShowMedium(CurrentMedium, recording, true);
    } else {
        // FirstMedium may give null too; ShowMedium then clears the number and hides the medium's
        // details.
        if (!CurrentMedium)
            CurrentMedium = FirstMedium();
        ShowMedium(CurrentMedium, nullptr, true);
    }
    PnClientResize();
}

// Makes the medium current and brings the whole window in line with it: number, details and
// recordings, visibility, quick info, then the navigation buttons. The recording, if given, is
// scrolled into view and gets the quick info instead of the medium.
void TFrmMedienVerw::ShowMedium(TMediumInfo *medium, TAufnInfo *recording, bool setNumber)
{
    CurrentMedium = medium;
    // The flag is up only while the code itself writes prefix and number, so whoever reads it can
    // tell these changes from the user's typing.
    FFillingNumber = true;
    if (medium) {
        // With setNumber false the fields keep what they hold; a null medium clears them in either
        // case.
        if (setNumber) {
            if (DatabaseSettings.Prefix)
                CBMediumPraefix->setCurrentIndex(
                    CBMediumPraefix->findText(medium->Praefix, Qt::MatchExactly | Qt::MatchCaseSensitive));
            NEMediumNr->FormatValue(medium->Nummer, false);
        }
        PnMediumNummer->setEnabled(true);
    } else {
        CBMediumPraefix->setCurrentIndex(-1);
        NEMediumNr->setText(QString());
        PnMediumNummer->setEnabled(false);
    }
    FFillingNumber = false;

    // For a null medium this returns without touching the labels, so the old texts disappear only
    // because UpdateMediumControls hides them next.
    FillMediumInfo(recording);
    UpdateMediumControls(medium);

    if (recording)
        showRecordingQuickInfo(recording);
    else
        showQuickInfo(CurrentMedium);

    const int count = MediaInNumberOrder().Count();
    if (count < 2 || !medium) {
        BtnMediumNrFirst->setEnabled(false);
        BtnMediumNrLast->setEnabled(false);
    } else {
        BtnMediumNrFirst->setEnabled(medium != FirstMedium());
        BtnMediumNrLast->setEnabled(medium != LastMedium());
    }
    // Going back is possible exactly when the first medium is not shown yet, and going on when the
    // last is not, so each pair shares one state.
    BtnMediumNrPrior->setEnabled(BtnMediumNrFirst->isEnabled());
    BtnMediumNrNext->setEnabled(BtnMediumNrLast->isEnabled());
    if (!DatabaseSettings.NumbersUniqueOverPrefixes) {
        const int index = medium ? MediumNumberOrderIndex(medium) : -1;
        // The neighbour in number order tells whether the prefix goes on in that direction. With
        // the order A 1, A 2, B 1 and A 2 shown, the entry before has the same prefix and enables
        // the first button, while B 1 disables the last.
        auto samePrefixAt = [medium](int i) {
            const TSortList &list = MediaInNumberOrder();
            return i >= 0 && i < list.Count() && list.Item<TMediumInfo>(i)->Praefix == medium->Praefix;
        };
        // An index of 0 or more implies a medium, and this is tested before samePrefixAt runs,
        // which reads the medium's prefix without a null check.
        const bool usable = DatabaseSettings.Prefix && count >= 2 && index >= 0;
        BtnMediumPraeFirst->setEnabled(usable && samePrefixAt(index - 1));
        BtnMediumPraeLast->setEnabled(usable && samePrefixAt(index + 1));
    }

    // Three conditions must hold: a handler for new media is installed, there are fewer than 15000
    // media, and the next free number lies below the highest one.
    BtnMediumNeu->setEnabled(MediaWindowCalls().newMedium && MediaByLfdNr().Count() < MaxMedia
        && NextFreeMediumNumber(medium) < MaxMediumNumber());
}

// Visibility and buttons follow from the medium and the installed handlers alone. Each test of the
// medium's kind stands behind the test for null, and that order must stay.
void TFrmMedienVerw::UpdateMediumControls(TMediumInfo *medium)
{
    const bool shown = medium != nullptr;
    PnBelegung->setVisible(
        shown && medium->MedienArt == MediumKindCassette && DatabaseSettings.ShowOccupancy);
    Panels1->setVisible(shown);
    for (QLabel *label :
        { TxtMediumTitel, TxtMediumProjekt, TxtMediumStandort, TxtVerliehenAn, TxtVerliehenAb })
        label->setVisible(shown);
    // These captions are looked up by object name, and a name that is not found is skipped
    // silently, so renaming one in the form takes it out of this hiding without an error.
    for (const char *name :
        { "LbMediumTitel", "LbMediumProjekt", "LbMediumStandort", "LbVerliehenAn", "LbVerliehenAb" }) {
        if (auto *label = PnAllgInfos->findChild<QLabel *>(QString::fromLatin1(name)))
            label->setVisible(shown);
    }
    NBSpezInfo->setVisible(shown);
    TxtAnzahlAufn->setVisible(shown);
    if (auto *label = PnTitel->findChild<QLabel *>(QStringLiteral("LbAnzahlAufn")))
        label->setVisible(shown);
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget *button : { static_cast<QWidget *>(BtnKassEtikett), static_cast<QWidget *>(BtnKassEinleger),
             static_cast<QWidget *>(BtnAufnahmeNeu), static_cast<QWidget *>(BtnImportieren),
             static_cast<QWidget *>(BtnAlleKopieren), static_cast<QWidget *>(BtnAlleLoeschen) })
        button->setVisible(shown);
    BtnMediumAendern->setEnabled(shown && MediumDialogInstalled());
    BtnMediumLoeschen->setEnabled(shown && MediaWindowCalls().askDeleteMedium);
    // Internal media cannot be lent, so the button stays off for them even with a handler
    // installed.
    BtnMediumVerleihen->setEnabled(
        shown && medium->MedienArt != MediumKindInternal && MediaWindowCalls().lendMedium);
    layoutClient();
}

// Works on CurrentMedium, so callers set that first. The recording is only handed on as the one to
// scroll to; null leaves the scroll position to FillRecordings.
void TFrmMedienVerw::FillMediumInfo(TAufnInfo *recording)
{
    TMediumInfo *medium = CurrentMedium;
    if (!medium)
        return;
    TxtMediumTitel->setText(MediumTitleText(medium));
    TxtMediumProjekt->setText(medium->Projekt ? medium->Projekt->Bezeichnung : QString());
    TxtMediumStandort->setText(medium->Standort ? medium->Standort->Name : QString());
    TxtVerliehenAn->setText(MediumBorrowerText(medium, false));
    TxtVerliehenAb->setText(MediumLentFromText(medium));

    TZorGroupBox *group = nullptr;
    // The page indexes (cassette 0, DVD 1, internal 2, external 3) must match the order of the
    // pages in NBSpezInfo. The group is remembered to size the page afterwards; an unknown kind
    // leaves it null and the page as it is.
    switch (medium->MedienArt) {
    case MediumKindInternal:
        NBSpezInfo->setCurrentIndex(2);
        group = GBIntMedium;
        if (const TIntMedInfo *internal = medium->IntMed())
            TxtIntVerzeichnis->setText(internal->Verzeichnis);
        break;
    case MediumKindCassette:
        NBSpezInfo->setCurrentIndex(0);
        group = GBKassette;
        if (const TKassettenInfo *cassette = medium->Kassette()) {
            TxtKassSystem->setText(NameOf(cassette->System));
            TxtKassVideonorm->setText(NameOf(cassette->Videonorm));
            TxtKassHerstTyp->setText(MediumDetailText(70, *cassette));
            TxtKassLaenge->setText(QString::number(cassette->Laenge / 60));
            TxtKassKapazitaet->setText(QString::number(cassette->Spielzeit / 60));
            // Each used value has its own whole: BandBelegt is set against the length, ZeitBelegt
            // against the playing time.
            SetMinutePair(TxtKassBespielt, TxtKassUnbespielt, cassette->BandBelegt, cassette->Laenge);
            SetMinutePair(TxtKassBelegt, TxtKassVerfuegbar, cassette->ZeitBelegt, cassette->Spielzeit);
        }
        BtnKassEtikett->setEnabled(medium->AufnListe.Count() > 0 && MediaWindowCalls().queueLabelPrint);
        BtnKassEinleger->setEnabled(medium->AufnListe.Count() > 0 && MediaWindowCalls().queueInlayPrint);
        break;
    case MediumKindDvd:
    case MediumKindExternal: {
        const bool dvd = medium->MedienArt == MediumKindDvd;
        NBSpezInfo->setCurrentIndex(dvd ? 1 : 3);
        group = dvd ? GBDVD : GBExtMedium;
        const TExtMedInfo *details = medium->ExtMed();
        if (!details)
            break;
        if (dvd) {
            TxtDvdBezeichnung->setText(details->Bezeichnung);
            TxtDvdLastDrive->setText(DriveText(details->LastDrive));
            TxtDvdSystem->setText(NameOf(details->System));
            TxtDvdHersteller->setText(NameOf(details->Hersteller));
            TxtDvdTyp->setText(NameOf(details->Typ));
        } else {
            TxtExtBezeichnung->setText(details->Bezeichnung);
            TxtExtSubDirPath->setText(details->SubDirPath);
            TxtExtKapazitaet->setText(FormatSizeKB(details->Kapazitaet));
            TxtExtVerfuegbar->setText(FormatSizeKB(details->Verfuegbar));
            TxtExtLastDrive->setText(DriveText(details->LastDrive));
            TxtExtSystem->setText(NameOf(details->System));
            TxtExtHersteller->setText(NameOf(details->Hersteller));
            TxtExtTyp->setText(NameOf(details->Typ));
        }
        break;
    }
    default:
        break;
    }
    // The page is resized and laid out again only when the height differs, so stepping through
    // media of one kind skips this layout.
    if (group && NBSpezInfo->height() != group->height() + 6) {
        NBSpezInfo->setFixedHeight(group->height() + 6);
        layoutClient();
    }
    FillRecordings(medium, recording);
}

// Gives each recording one panel: panel i holds entry i of RecordingsOf, which PanelRecording
// later reads back. A null medium empties the stack and turns off the buttons that work on
// recordings.
void TFrmMedienVerw::FillRecordings(TMediumInfo *medium, TAufnInfo *recording)
{
    if (!medium) {
        RecordingCount = 0;
        TxtAnzahlAufn->setText(QString());
        for (TImgButton *button : { BtnAufnahmeNeu, BtnImportieren, BtnAlleKopieren, BtnAlleLoeschen })
            button->setEnabled(false);
        Panels1->hide();
        Panels1->SetCount(0);
        // Forgetting the medium makes the next one count as new, so its list starts at the top.
        FPanelsMedium = nullptr;
        if (DatabaseSettings.ShowOccupancy)
            FillUseBar(Belegung, nullptr);
        return;
    }
    const std::vector<TAufnInfo *> recordings = RecordingsOf(medium);
    RecordingCount = int(recordings.size());
    TxtAnzahlAufn->setText(QString::number(RecordingCount));
    const bool room = RecordingCount < MaxRecordings;
    BtnAufnahmeNeu->setEnabled(room && bool(RecordingEntryWindows().addRecording));
    BtnImportieren->setEnabled(room && bool(MediaWindowCalls().importRecordingsXml));
    BtnAlleKopieren->setEnabled(RecordingCount > 0 && bool(MediaWindowCalls().copyMedium));
    BtnAlleLoeschen->setEnabled(RecordingCount > 0);

    // A stack the keyboard works in stays shown: hidden, it would hand the
    // focus on to the next control, whose leaving acts on its own.
    const QWidget *focus = QApplication::focusWidget();
    const bool keyboardInStack = focus && (focus == Panels1 || Panels1->isAncestorOf(focus));
    if (!keyboardInStack)
        Panels1->hide();
    Panels1->SetCount(RecordingCount);
    // Only a change of medium scrolls to the top; refilling the same medium, as after a changed
    // recording, keeps the user's place.
    if (medium != FPanelsMedium) {
        FPanelsMedium = medium;
        Panels1->SetTopIndex(0);
    }
    int scrollTo = -1;
    for (int i = 0; i < RecordingCount; ++i) {
        TAufnInfo *entry = recordings[size_t(i)];
        FillPanel(i, entry);
        // The panel stores a plain pointer, so the stack must be refilled when a recording is
        // removed, or PanelRecording would return a dangling one.
        Panels1->SetData(i, entry);
        SelectedRecording = entry;
        if (entry == recording)
            scrollTo = i;
    }
    // Done after the loop, when all panels are filled. A recording that is not in this medium
    // leaves the position unchanged.
    if (scrollTo >= 0)
        Panels1->SetTopIndex(scrollTo);
    Panels1->show();
    BtnInfo->UpdateButtons();
    BtnKopieren->UpdateButtons();
    BtnAendern->UpdateButtons();
    BtnLoeschAufn->UpdateButtons();
    Panels1->update();
    if (DatabaseSettings.ShowOccupancy)
        FillUseBar(Belegung, medium);
}

// A free long play area takes a panel like a recording, but without number, info or copying;
// changing and deleting stay available for it.
void TFrmMedienVerw::FillPanel(int panel, TAufnInfo *recording)
{
    const bool freeArea = IsFreeLongPlayArea(recording);
    TMultiLabelInfo *number = Nummer->GetInfo(panel);
    if (freeArea) {
        number->Caption.clear();
    } else {
        number->Caption = QString::number(recording->LaufNr);
        // Three digits need a smaller font: number 100 is set in 14 points and centred, number 99
        // in at least 20 points at the top.
        if (recording->LaufNr > 99) {
            number->Font.setPointSize(14);
            number->Layout = TTextLayout::tlCenter;
        } else {
            // Panels are reused, so one that last showed a three-digit number must grow back here.
            if (number->Font.pointSize() < 20)
                number->Font.setPointSize(20);
            number->Layout = TTextLayout::tlTop;
        }
        number->Visible = true;
    }
    MedienVerwInfosFuellen(panel, recording);
    ImgGeloescht->GetInfo(panel)->Visible = !freeArea && RecordingIsErasable(recording);
    SetInfoFieldsEnabled(panel, !freeArea);
    BtnInfo->GetInfo(panel)->Enabled = !freeArea && bool(RecordingEntryWindows().runRecordingInfo);
    BtnKopieren->GetInfo(panel)->Enabled = !freeArea && bool(MediaWindowCalls().copyRecording);
    BtnAendern->GetInfo(panel)->Enabled = bool(RecordingEntryWindows().changeRecording);
    BtnLoeschAufn->GetInfo(panel)->Enabled = bool(MediaWindowCalls().askDeleteRecording);
}

// An index outside the stack, such as -1 for no panel, gives null, so callers must check the
// result.
TAufnInfo *TFrmMedienVerw::PanelRecording(int panel) const
{
    if (panel < 0 || panel >= Panels1->Count())
        return nullptr;
    return static_cast<TAufnInfo *>(Panels1->GetData(panel));
}

// The quick info is an optional handler; without one nothing happens. ShowMedium passes null on
// when no medium is shown.
void TFrmMedienVerw::showQuickInfo(TMediumInfo *medium)
{
    if (MediaWindowCalls().showMediumQuickInfo)
        MediaWindowCalls().showMediumQuickInfo(medium);
}

void TFrmMedienVerw::showRecordingQuickInfo(TAufnInfo *recording)
{
    if (MediaWindowCalls().showRecordingQuickInfo)
        MediaWindowCalls().showRecordingQuickInfo(recording);
}

// A new medium may bring a prefix not listed yet, so the list is rebuilt; LoadPrefixes keeps the
// selection.
void TFrmMedienVerw::MediumAdded(TMediumInfo *)
{
    LoadPrefixes();
}

// Whichever medium changed, the shown one is filled again. While FSuspendFills is not zero the
// refresh is dropped, not queued, so whoever suspends fills has to refresh afterwards.
void TFrmMedienVerw::MediumChanged(TMediumInfo *)
{
    if (FSuspendFills == 0)
        FillMediumInfo(nullptr);
}

void TFrmMedienVerw::RecordingChanged(TAufnInfo *recording)
{
    if (FSuspendFills == 0)
        FillMediumInfo(recording);
}
