// Saving in the entry window: the checks of the fields, then the values
// handed to the model, which saves the recording with its scenes, music
// titles and links.

#include "TFrmEingabe.h"

#include "AutoBackupSettings.h"
#include "CassetteOccupancy.h"
#include "DatabaseSettings.h"
#include "DatabaseSettingsControls.h"
#include "EntryHelpers.h"
#include "LongPlayAreas.h"
#include "RecordingEntry.h"
#include "RecordingSave.h"
#include "RecordingsModel.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TDataComboBox.h"
#include "TExtComboBox.h"
#include "TExtDialog.h"
#include "TIntInput.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyEdit.h"
#include "TPartialDate.h"
#include "TPersPool.h"
#include "TSetsBox.h"
#include "TStwPool.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <vector>

// Both take the index of a sort box as it stands in the array in BtnOKClick.
QString EntrySortKey(int index);
int EntrySortFlag(int index);

namespace {

// Ordered by the result of CheckRecordingPlacement: code 1 is the first text, code 4 the last,
// hence the index code - 1 in CheckFields.
const QStringList placementReasons = {
    QStringLiteral("Der Anfang der Aufnahme liegt hinter dem Ende der Kassette."),
    QStringLiteral("Das Ende der Aufnahme liegt hinter dem Ende der Kassette."),
    QStringLiteral("Der Anfang der Aufnahme liegt innerhalb einer anderen Aufnahme."),
    QStringLiteral("Das Ende der Aufnahme liegt innerhalb einer anderen Aufnahme."),
};

// Shows the wait cursor for the lifetime of the object, so that an early return or an exception
// also takes it back. Qt stacks override cursors and each set needs exactly one restore; a copy
// would restore twice, so copying is ruled out.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

std::vector<int> EntriesOf(const TSetsBox *box)
{
    // Kept in a local so that begin and end come from the same list.
    const QList<int> numbers = box->ItemNumbers();
    return { numbers.begin(), numbers.end() };
}

} // namespace

bool TFrmEingabe::CheckFields()
{
    // Category number 0 needs no typed title, because FillRecording makes one up for it. The
    // checks run in the order title, length, dates, placement, and the first refusal ends them
    // with the focus moved to the field concerned.
    const bool freeArea = FKategorie && FKategorie->LfdNr == 0;
    if (!freeArea && EdtTitel->text().trimmed().isEmpty()) {
        TExtDialog dialog(this);
        dialog.setObjectName(QStringLiteral("DlgLeeresFeld"));
        dialog.Title = QStringLiteral("Fehler");
        dialog.DialogType = mtError;
        dialog.Info = { QStringLiteral("Das Feld \"%s\" muß einen Wert haben!") };
        dialog.ExecuteFmt({ FKategorie ? FKategorie->LbTitel : QStringLiteral("Titel") });
        OpenPage(TSAufnahme);
        EdtTitel->setFocus();
        return false;
    }

    // A bare whole number other than 0 passes as it is; anything else must
    // read as a length above 0 in the length format.
    const QString lengthText = MELaenge->text().trimmed();
    // "90" passes without being parsed, while "0" and "1:30" go on to ParseTimeIndex. Digits too
    // many for a qlonglong leave isNumber false and are parsed as well.
    bool isNumber = false;
    const qlonglong bare = lengthText.toLongLong(&isNumber);
    if (!(isNumber && bare != 0)) {
        const double parsed = ParseTimeIndex(
            MELaenge->text(), TFrameRateMode(FFrameMode), DatabaseSettings.RecordingLengthFormat);
        if (parsed <= 0) {
            TExtDialog dialog(this);
            dialog.setObjectName(QStringLiteral("MsgFeldIstNull"));
            dialog.Title = QStringLiteral("Fehler");
            dialog.DialogType = mtError;
            dialog.Info = { QStringLiteral("Das Feld "), QStringLiteral("\"%s\" "),
                QStringLiteral("muss einen Wert größer 0 haben!") };
            // The message quotes the field's label, without its closing colon.
            QString caption = LbLaenge->text();
            if (caption.endsWith(QLatin1Char(':')))
                caption.chop(1);
            dialog.ExecuteFmt({ caption });
            OpenPage(TSAufnahme);
            MELaenge->setFocus();
            return false;
        }
    }

    // Stops at the first refused date, so the user gets no second message for the other one.
    for (TMyEdit *date : { EdtVonDatum, EdtBisDatum }) {
        if (DateRefused(date))
            return false;
    }

    // With position format 0 the placement is not checked at all.
    if (DatabaseSettings.RecordingPositionFormat != 0) {
        // Takes FStart and FLength, not the text of the fields, so the exit handlers must have run
        // before. The long-play state is passed both as ticked now and as the recording has it.
        const int code = CheckRecordingPlacement(
            FRecording, CBLongPlay->isChecked(), RecordingIsLongPlay(FRecording), FStart, FLength);
        if (code >= 1 && code <= 4) {
            TExtDialog dialog(this);
            dialog.setObjectName(QStringLiteral("DlgAufnFehler"));
            dialog.Title = QStringLiteral("Warnung!");
            dialog.DialogType = mtWarning;
            dialog.AddButton(QStringLiteral("Werte &ändern"), true, -1, -1);
            dialog.AddButton(QStringLiteral("Werte &beibehalten"), true, -1, -1);
            // No system buttons, so the two added above are the only choices offered.
            dialog.SetBtnSystem({});
            dialog.Info
                = { QStringLiteral("Die Aufnahme passt nicht (vollständig) auf die aktuelle Kassette!"),
                      QString(), QStringLiteral("Grund: %s"), QString(),
                      QStringLiteral("Vermutlich handet es sich um fehlerhafte Eingaben,"),
                      QStringLiteral("die zwar das Programm verarbeiten kann,"),
                      QStringLiteral("die Sie aber dennoch korrigieren sollten. "), QString() };
            // Only 2, the button that keeps the values, lets the saving go on. Other results,
            // closing the dialog included, lead back to the start field.
            if (dialog.ExecuteFmt({ placementReasons[code - 1] }) != 2) {
                OpenPage(TSAufnahme);
                MEVonTimeCode->setFocus();
                return false;
            }
        }
    }
    return true;
}

void TFrmEingabe::BtnOKClick()
{
    // Leaving the focused field runs its exit handler first; a value it
    // refuses ends here.
    FFieldRefused = false;
    // Remembered before the focus moves to the button, since afterwards the field the user was in
    // can no longer be told.
    QWidget *focused = focusWidget();
    BtnOK->setFocus();
    if (FFieldRefused)
        return;
    // The checks and FillRecording work with FStart and FLength, so the handler of the time field
    // just left is called directly here, before either reads them.
    if (focused == MEVonTimeCode)
        StartExit();
    else if (focused == MELaenge)
        LengthExit();
    else if (focused == MEBisTimeCode)
        EndExit();
    // Checked before the other fields, and without a message: the focus just returns to the
    // number.
    if (!IIGeneration->IsValueValid()) {
        IIGeneration->setFocus();
        return;
    }
    if (!CheckFields())
        return;

    // Set only after the checks, so their messages do not appear under the wait cursor. It lasts
    // to the end of this method.
    WaitCursor wait;
    // The position in this array is the index for EntrySortKey, EntrySortFlag and FSortFlags
    // alike; a box moved here would save its state under another's key.
    QCheckBox *sortBoxes[7]
        = { CBKlasseAZ, CBAufnGeraetAZ, CBBildInfoAZ, CBBildQAZ, CBTonInfoAZ, CBTonQAZ, CBSprachenAZ };
    for (int i = 0; i < 7; ++i) {
        SaveDisplayCheckBox(sortBoxes[i], EntrySortKey(i), FSortFlags[size_t(i)]);
        // A negative flag means that this box has no counterpart in SortByName, and only its own
        // setting is saved.
        if (EntrySortFlag(i) >= 0)
            DatabaseSettings.SortByName[size_t(EntrySortFlag(i))] = FSortFlags[size_t(i)];
    }

    // WriteRecording clears FNew, so the state is kept for the backup check below.
    const bool wasNew = FNew;
    WriteRecording();

    // Reached only when the save did not throw. After an exception FChanged keeps its value and
    // the window stays open with the input.
    SetCatalogueChanged(true);
    FChanged = false;
    // The qualified call goes straight to QDialog's version, past an override of done.
    QDialog::done(QDialog::Accepted);
    if (wasNew)
        CheckAutomaticBackup(this, { BackupMomentNewRecordings });
}

// Writes the window's input into the recording it is given, which for WriteRecording is a copy,
// not FRecording itself.
void TFrmEingabe::FillRecording(TAufnInfo *recording)
{
    if (FKategorie && FKategorie->LfdNr == 0) {
        // Category number 0 gets a generated title and no article; whatever stands in the title
        // field is ignored.
        recording->Titel = FreeLongPlayAreaTitle();
        recording->Artikel.clear();
    } else {
        SplitArticle(EdtTitel->text(), recording->Artikel, recording->Titel);
    }
    recording->Kategorie = FKategorie;
    // Start and length come from the values kept by the window, not from parsing the fields again.
    recording->TimeCode = FStart;
    recording->Klasse = static_cast<TLookupInfo *>(CBKlasse->GetSelectedData());
    recording->Laenge = FLength;
    recording->TimeFormat = FFrameMode;
    recording->VonDatum = ParsePartialDate(EdtVonDatum->text());
    recording->BisDatum = ParsePartialDate(EdtBisDatum->text());
    recording->ExtraTextA = EdtExtra[0]->text();
    recording->ExtraTextB = EdtExtra[1]->text();
    recording->ExtraTextC = EdtExtra[2]->text();
    recording->ExtraTextD = EdtExtra[3]->text();
    recording->AufnGeraet = static_cast<TLookupInfo *>(ECBAufnGeraet->SelectedData());
    recording->BildQualitaet = static_cast<TLookupInfo *>(ECBBildQ->SelectedData());
    recording->TonQualitaet = static_cast<TLookupInfo *>(ECBTonQ->SelectedData());
    recording->BildInfo = static_cast<TLookupInfo *>(ECBBildInfo->SelectedData());
    recording->TonInfo = static_cast<TLookupInfo *>(ECBTonInfo->SelectedData());
    recording->TonKanalA = static_cast<TLookupInfo *>(CBTonKanalA->GetSelectedData());
    recording->TonKanalB = static_cast<TLookupInfo *>(CBTonKanalB->GetSelectedData());
    recording->TechInfos = MmTechInfos->toPlainText();
    recording->Inhalt = MmInhalt->toPlainText();
    recording->Kommentar = MmKommentar->toPlainText();
    recording->Generation = IIGeneration->Value();
    recording->Dateiname = FFileName;
    recording->Groesse = FFileSize;
    // The adapters live in this vector and OptionsFromCheckBoxes gets pointers into it. Those
    // pointers are taken only after the last adapter is added, because a growing vector would move
    // its elements.
    std::vector<TOptionBoxAdapter> adapters;
    adapters.reserve(26);
    // The order of the adapters is the order in which the boxes are handed over: long play,
    // delete, then OptionBoxes. It has to match what OptionsFromCheckBoxes expects.
    adapters.emplace_back(CBLongPlay);
    adapters.emplace_back(CBLoeschen);
    for (TMyCheckBox *box : OptionBoxes)
        adapters.emplace_back(box);
    QList<OptionCheckBox *> boxes;
    for (TOptionBoxAdapter &adapter : adapters)
        boxes.append(&adapter);
    OptionsFromCheckBoxes(recording->AufnOpts, boxes);
}

void TFrmEingabe::WriteRecording()
{
    TRecordingSave save;
    save.recording = FRecording;
    // Starts from a full copy, so values this window does not show keep what they had. FRecording
    // stays untouched while the input is gathered.
    save.values = *FRecording;
    FillRecording(&save.values);
    save.isNew = FNew;
    save.medium = FMedium;
    // Only the boxes the user changed: the others' links stay as stored.
    for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
        TStwInfo *group = FKategorie->StwGrp(slot);
        // The boxes match the category's slots by index. A slot without a group, or a box that is
        // hidden, adds no link even if it was modified earlier.
        TSetsBox *box = SBStichworte[size_t(slot)];
        if (group && !box->isHidden() && box->Modified())
            save.links.push_back({ group, nullptr, 0, EntriesOf(box) });
    }
    // Persons also need a function: its number goes into the link, so one group can serve several
    // slots and still be told apart.
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        TPersInfo *group = FKategorie->PersGrp(slot);
        TLookupInfo *function = FKategorie->PersFkt(slot);
        TSetsBox *box = SBPersonen[size_t(slot)];
        if (group && function && !box->isHidden() && box->Modified())
            save.links.push_back({ nullptr, group, function->LfdNr, EntriesOf(box) });
    }
    SaveRecordingWithLists(save);
    // Cleared after the save, so a save that throws leaves the recording new for the next try.
    FNew = false;
}
