// The fields of the entry window: loading a recording into them, the time
// and date fields, the option locks and the recording defaults.

#include "EventGuard.h"
#include "TFrmEingabe.h"

#include "ComboObjectStrings.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "EntryHelpers.h"
#include "LiteralAmpersands.h"
#include "LookupCaches.h"
#include "ProgramSettings.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TDataComboBox.h"
#include "TExtComboBox.h"
#include "TExtDialog.h"
#include "TIntInput.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMusikInfo.h"
#include "TMyEdit.h"
#include "TPartialDate.h"
#include "TSzeneInfo.h"

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The seven defaults: key and lookup list.
struct DefaultKey
{
    // Key in section "Vorgaben" of the database settings, stored as UTF-8 because of the umlaut in
    // one of them.
    const char *key;
    // Address of the list variable, so LoadRecordingDefaults uses whichever list is in place when
    // it runs.
    TLookupClass **lookup;
};
// The order is shared with FDefaults, DefaultFieldValue and the box arrays in UpdateDefaultBoxes
// and DefaultBoxClicked. A row moved here alone would store one field's default under another
// field's key.
const DefaultKey defaultKeys[TRecordingDefaults::Count] = {
    { "AufnGerät", &AufnGeraeteLookup },
    { "AufnBildInfo", &BildInfosLookup },
    { "AufnBildQ", &QualitaetBildLookup },
    { "AufnTonInfo", &TonInfosLookup },
    { "AufnTonQ", &QualitaetTonLookup },
    { "AufnKanalA", &SprachenLookup },
    { "AufnKanalB", &SprachenLookup },
};

// The seven "A-Z" keys of section "Anzeige", in the order of the boxes:
// class, device, picture info, picture quality, sound info, sound quality,
// languages.
const char *const sortKeys[7]
    = { "KlasseAZ", "AufnGerätAZ", "BildInfoAZ", "BildQAZ", "TonInfoAZ", "TonQAZ", "SprachenAZ" };

// Reads the in-use bit of an option. The number is a position in AufnOptList and is not checked.
bool optionInUse(int number)
{
    return AufnOptList[size_t(number)].System & AufnOptInUse;
}

// Brings a typed date into the form LoadFields also shows, so dates can be compared as text. The
// parser makes some date of any input, so DateRefused has to come first.
QString normalisedDate(const QString &text)
{
    QString result;
    FormatPartialDate(ParsePartialDate(text), true, result);
    return result;
}

// Keeps the selected entry across the refill by its pointer, which has to be read before the box
// is cleared. A missing list leaves the box empty.
void fillCombo(TDataComboBox *box, TLookupClass *lookup, bool byName)
{
    void *selected = box->GetSelectedData();
    box->clear();
    if (!lookup)
        return;
    box->NoneObject = lookup->NoneEntry();
    ComboObjectStrings items(box->Items());
    lookup->FillStrings(items, byName, true);
    box->SetSelectedData(selected);
}

// Whether a typed date names a day that can be. The parser keeps what it
// can of any text: "31.02.2020" is no date, so it reads its "31" as a month
// no year has and keeps only 2020. Numbers that are no date are one only as
// a month and year ("5.1987") or with an unknown day ("00.05.1998").
bool PartialDateTextPossible(const QString &text)
{
    // With a month name in the text, the day is all that can be impossible: a day of 31 in April
    // exceeds its 30 days and fails. Day 0 means the day is unknown and passes.
    if (MonthFromText(text) != 0) {
        const TPartialDate date = ParsePartialDate(text);
        const int day = PartialDateDay(date);
        return day == 0 || day <= QDate(PartialDateYear(date), PartialDateMonth(date), 1).daysInMonth();
    }
    // A run of blanks, dots, slashes or hyphens counts as one separator, so "31. 02. 2020" splits
    // into the same three numbers as "31.02.2020".
    static const QRegularExpression separators(QStringLiteral("[ ./-]+"));
    const QStringList numbers = text.split(separators, Qt::SkipEmptyParts);
    const bool onlyDigits = std::all_of(numbers.begin(), numbers.end(), [](const QString &number) {
        return std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
    });
    QDate date;
    // Passes text with other characters, a lone number such as "1987", and numbers that form a
    // real date. They are joined with dots again, so "1/5/1998" is tested as "1.5.1998".
    if (!onlyDigits || numbers.size() < 2 || TryStrToDate(numbers.join(QLatin1Char('.')), date))
        return true;
    const int first = numbers[0].toInt();
    // Two numbers have to be a month and a year: "5.1987" passes, while "31.2020" fails because of
    // its 31.
    if (numbers.size() == 2)
        return first <= 12;
    // A real date has already been accepted above, so what remains needs the unknown day 0 and a
    // possible month: "00.05.1998" passes, "31.02.2020" fails on its 31.
    return first == 0 && numbers[1].toInt() <= 12;
}

} // namespace

// Takes 0 to 6 in the order of the table above; the index is not checked.
QString EntrySortKey(int index)
{
    return QString::fromUtf8(sortKeys[index]);
}

// The flags of the database settings that the "A-Z" boxes share with other
// windows; the picture and sound infos have none there (-1).
int EntrySortFlag(int index)
{
    // Same order as the sort keys. A caller has to test for -1 before using the result as a flag
    // number.
    constexpr int flags[7] = { lsKlasse, lsAufnGeraet, -1, lsBildQ, -1, lsTonQ, lsSprachen };
    return flags[index];
}

// Reads each default as an entry number and turns it into the entry of its list. The number is -1
// when the settings or the key are missing. Values just read count as unchanged, so saving leaves
// their keys alone.
void TFrmEingabe::LoadRecordingDefaults()
{
    for (int i = 0; i < TRecordingDefaults::Count; ++i) {
        const int number = DatabaseIni
            ? DatabaseIni->ReadInteger(QStringLiteral("Vorgaben"), QString::fromUtf8(defaultKeys[i].key), -1)
            : -1;
        FDefaults.entries[size_t(i)] = LookupByNumber(*defaultKeys[i].lookup, number);
        FDefaults.changed[size_t(i)] = false;
    }
}

void TFrmEingabe::SaveRecordingDefaults()
{
    if (!DatabaseIni)
        return;
    for (int i = 0; i < TRecordingDefaults::Count; ++i) {
        // Defaults the user did not set keep whatever is stored under their key.
        if (!FDefaults.changed[size_t(i)])
            continue;
        const TLookupInfo *entry = FDefaults.entries[size_t(i)];
        // A default without an entry is written as -1, the same number LoadRecordingDefaults uses
        // for a missing key.
        DatabaseIni->WriteInteger(
            QStringLiteral("Vorgaben"), QString::fromUtf8(defaultKeys[i].key), entry ? entry->LfdNr : -1);
        // Once written, the default counts as unchanged, so a second save does not write it again.
        FDefaults.changed[size_t(i)] = false;
    }
}

// Gives the entry now selected in a field that can have a default, in the order of the key table.
// An index outside 0 to 5 reads channel B.
TLookupInfo *TFrmEingabe::DefaultFieldValue(int index) const
{
    switch (index) {
    case 0:
        return static_cast<TLookupInfo *>(ECBAufnGeraet->SelectedData());
    case 1:
        return static_cast<TLookupInfo *>(ECBBildInfo->SelectedData());
    case 2:
        return static_cast<TLookupInfo *>(ECBBildQ->SelectedData());
    case 3:
        return static_cast<TLookupInfo *>(ECBTonInfo->SelectedData());
    case 4:
        return static_cast<TLookupInfo *>(ECBTonQ->SelectedData());
    case 5:
        return static_cast<TLookupInfo *>(CBTonKanalA->GetSelectedData());
    default:
        return static_cast<TLookupInfo *>(CBTonKanalB->GetSelectedData());
    }
}

// Ticks a box when its field holds the default entry. Entries are compared as pointers, so a field
// and a default that are both null count as equal. It has to run again after fields are filled or
// entries selected by the program, as LoadFields and NewLookupEntry do.
void TFrmEingabe::UpdateDefaultBoxes()
{
    QCheckBox *boxes[7] = { CBAufnGeraetVorgabe, CBBildInfoVorgabe, CBBildQVorgabe, CBTonInfoVorgabe,
        CBTonQVorgabe, CBTonKanalAVorgabe, CBTonKanalBVorgabe };
    for (int i = 0; i < 7; ++i)
        boxes[i]->setChecked(DefaultFieldValue(i) == FDefaults.entries[size_t(i)]);
}

void TFrmEingabe::DefaultBoxClicked(int index)
{
    QCheckBox *boxes[7] = { CBAufnGeraetVorgabe, CBBildInfoVorgabe, CBBildQVorgabe, CBTonInfoVorgabe,
        CBTonQVorgabe, CBTonKanalAVorgabe, CBTonKanalBVorgabe };
    if (boxes[index]->isChecked()) {
        // Ticking makes the field's present entry the new default. It stays in memory, marked as
        // changed, until SaveRecordingDefaults writes it.
        FDefaults.entries[size_t(index)] = DefaultFieldValue(index);
        FDefaults.changed[size_t(index)] = true;
    } else {
        // Unchecking does nothing: the box shows whether the field holds the
        // default.
        UpdateDefaultBoxes();
    }
}

// Sets the "A-Z" boxes from the settings first, because each list is then loaded in the order its
// box shows. Without database settings all boxes are unticked.
void TFrmEingabe::FillLookupBoxes()
{
    QCheckBox *sortBoxes[7]
        = { CBKlasseAZ, CBAufnGeraetAZ, CBBildInfoAZ, CBBildQAZ, CBTonInfoAZ, CBTonQAZ, CBSprachenAZ };
    for (int i = 0; i < 7; ++i) {
        // The state as read is kept beside the box, so it remains known after the user clicks the
        // box.
        FSortFlags[size_t(i)]
            = DatabaseIni && DatabaseIni->ReadBool(QStringLiteral("Anzeige"), EntrySortKey(i), false);
        sortBoxes[i]->setChecked(FSortFlags[size_t(i)]);
    }
    fillCombo(CBKlasse, KlassenLookup, CBKlasseAZ->isChecked());
    if (AufnGeraeteLookup)
        ECBAufnGeraet->LoadLookup(*AufnGeraeteLookup, CBAufnGeraetAZ->isChecked());
    if (BildInfosLookup)
        ECBBildInfo->LoadLookup(*BildInfosLookup, CBBildInfoAZ->isChecked());
    if (QualitaetBildLookup)
        ECBBildQ->LoadLookup(*QualitaetBildLookup, CBBildQAZ->isChecked());
    if (TonInfosLookup)
        ECBTonInfo->LoadLookup(*TonInfosLookup, CBTonInfoAZ->isChecked());
    if (QualitaetTonLookup)
        ECBTonQ->LoadLookup(*QualitaetTonLookup, CBTonQAZ->isChecked());
    fillCombo(CBTonKanalA, SprachenLookup, CBSprachenAZ->isChecked());
    fillCombo(CBTonKanalB, SprachenLookup, CBSprachenAZ->isChecked());
}

// Labels and unlocks one of the four extra text fields, or locks it and marks it as unused. The
// text in a locked field is not removed.
void TFrmEingabe::ExtraTextState(int index, bool used, const QString &caption)
{
    QLabel *lb = LbExtra[size_t(index)];
    TMyEdit *ed = EdtExtra[size_t(index)];
    if (used) {
        lb->setText(LiteralAmpersands(caption) + QLatin1Char(':'));
        ed->setEnabled(true);
    } else {
        lb->setText(QStringLiteral("<nicht verwendet> "));
        ed->setEnabled(false);
    }
    // QLabel guesses the format by default and could take "<nicht verwendet>" for a tag and hide
    // it. Plain text shows the angle brackets as written.
    lb->setTextFormat(Qt::PlainText);
}

// Keeps two pairs of options apart: while one of a pair is ticked, the other is locked, and an
// option not in use stays locked in any case. Ticks are read but not changed, so this must run
// again whenever one of the four boxes changes.
void TFrmEingabe::ApplyOptionLocks()
{
    CBSW->setEnabled(optionInUse(2) && !CBTeilwSW->isChecked());
    CBTeilwSW->setEnabled(optionInUse(3) && !CBSW->isChecked());
    CBStereo->setEnabled(optionInUse(10) && !CBZweikanal->isChecked());
    CBZweikanal->setEnabled(optionInUse(11) && !CBStereo->isChecked());
    PnTonKanalB->setEnabled(CBZweikanal->isChecked());
}

void TFrmEingabe::ApplyEraseColour()
{
    QPalette palette = CBLoeschen->palette();
    // When the box is not ticked the colour comes from the application's palette, as the box's own
    // palette may still hold the red of an earlier call.
    palette.setColor(QPalette::WindowText,
        CBLoeschen->isChecked() ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
    CBLoeschen->setPalette(palette);
}

// Shows a recording in the fields, either the window's own or one to copy from, as TitleExit does.
// Category and title are not set here. FLoading is on meanwhile and then returns to its former
// value, so a caller that has already set it keeps it set.
void TFrmEingabe::LoadFields(TAufnInfo *recording)
{
    const bool wasLoading = FLoading;
    FLoading = true;
    CBLongPlay->setChecked(IsLongPlay(recording->AufnOpts));
    CBLoeschen->setChecked(IsErasable(recording->AufnOpts));
    for (TMyCheckBox *box : OptionBoxes)
        box->setChecked(OptionSetHas(recording->AufnOpts, ControlTag(box)));
    // Runs after all option boxes are set, since the locks are worked out from their ticks.
    ApplyOptionLocks();

    CBKlasse->SetSelectedData(recording->Klasse);
    QString text;
    FormatPartialDate(recording->VonDatum, true, text);
    EdtVonDatum->setText(text);
    FormatPartialDate(recording->BisDatum, true, text);
    EdtBisDatum->setText(text);

    // A stored format outside 0 to 3 is moved to the nearest limit: 7 becomes 3.
    FFrameMode = qBound(0, recording->TimeFormat, 3);
    FStart = recording->TimeCode;
    FLength = recording->Laenge;
    // The end is derived from start and length: a start of 10 and a length of 90 give 100.
    FEnd = FStart + FLength;
    // The time fields come before the format box. Should setting that box run TimeFormatChanged,
    // StartExit reads the times back from these fields, which must then already show this
    // recording.
    ShowTimes();
    CBTimeFormat->setCurrentIndex(FFrameMode);
    UpdateDateCaption();

    ECBAufnGeraet->SelectData(recording->AufnGeraet);
    ECBBildInfo->SelectData(recording->BildInfo);
    ECBBildQ->SelectData(recording->BildQualitaet);
    ECBTonInfo->SelectData(recording->TonInfo);
    ECBTonQ->SelectData(recording->TonQualitaet);
    EdtExtra[0]->setText(recording->ExtraTextA);
    EdtExtra[1]->setText(recording->ExtraTextB);
    EdtExtra[2]->setText(recording->ExtraTextC);
    EdtExtra[3]->setText(recording->ExtraTextD);
    CBTonKanalA->SetSelectedData(recording->TonKanalA);
    CBTonKanalB->SetSelectedData(recording->TonKanalB);
    IIGeneration->SetValue(recording->Generation);
    MmTechInfos->setPlainText(recording->TechInfos);
    MmInhalt->setPlainText(recording->Inhalt);
    MmKommentar->setPlainText(recording->Kommentar);
    FFileName = recording->Dateiname;
    FFileSize = recording->Groesse;
    TxtDateiname->setText(FFileName);
    TxtDateiGroesse->setText(FormatSizeKB(FFileSize));
    // Compares the fields with the defaults, so it follows the selections above.
    UpdateDefaultBoxes();

    LoadSzenenList(recording);
    LoadMusikList(recording);
    FillSceneList();
    FillMusicList();
    FLoading = wasLoading;
}

// Writes the three kept values into their fields without reading anything back. Start and end are
// positions and share one format, while the length has its own.
void TFrmEingabe::ShowTimes()
{
    const TTimeIndexFormat positions = DatabaseSettings.RecordingPositionFormat;
    const TTimeIndexFormat lengths = DatabaseSettings.RecordingLengthFormat;
    const TFrameRateMode mode = TFrameRateMode(FFrameMode);
    MEVonTimeCode->setText(FormatTimeIndex(mode, positions, 0, FStart, true));
    MEBisTimeCode->setText(FormatTimeIndex(mode, positions, 0, FEnd, true));
    MELaenge->setText(FormatTimeIndex(mode, lengths, 0, FLength, true));
}

// A mask fills from the left as the user types ("94 :30" for 94:30):
// leaving a time field shows its value as it is kept.
void TFrmEingabe::StartExit()
{
    // Text is read with the same frame mode and format it is written with, otherwise a value would
    // change by merely leaving the field.
    FStart = ParseTimeIndex(
        MEVonTimeCode->text(), TFrameRateMode(FFrameMode), DatabaseSettings.RecordingPositionFormat);
    MEVonTimeCode->setText(FormatTimeIndex(
        TFrameRateMode(FFrameMode), DatabaseSettings.RecordingPositionFormat, 0, FStart, true));
    // A moved start keeps the length and shifts the end: with a length of 90, changing the start
    // from 10 to 20 moves the end from 100 to 110.
    LengthExit();
}

// Reads the length and derives the end from it, leaving the start alone. StartExit also ends here,
// so the end is recalculated for either change.
void TFrmEingabe::LengthExit()
{
    FLength = ParseTimeIndex(
        MELaenge->text(), TFrameRateMode(FFrameMode), DatabaseSettings.RecordingLengthFormat);
    MELaenge->setText(FormatTimeIndex(
        TFrameRateMode(FFrameMode), DatabaseSettings.RecordingLengthFormat, 0, FLength, true));
    FEnd = FStart + FLength;
    MEBisTimeCode->setText(
        FormatTimeIndex(TFrameRateMode(FFrameMode), DatabaseSettings.RecordingPositionFormat, 0, FEnd, true));
}

void TFrmEingabe::EndExit()
{
    const double end = ParseTimeIndex(
        MEBisTimeCode->text(), TFrameRateMode(FFrameMode), DatabaseSettings.RecordingPositionFormat);
    FEnd = end;
    // An end at or after the start determines the length: start 10 and end 70 give 60.
    if (end >= FStart) {
        FLength = end - FStart;
        MELaenge->setText(FormatTimeIndex(
            TFrameRateMode(FFrameMode), DatabaseSettings.RecordingLengthFormat, 0, FLength, true));
    }
}

// The new mode is stored first because StartExit reads and writes with it. StartExit continues
// into LengthExit, so all three time fields are rewritten in the new mode.
void TFrmEingabe::TimeFormatChanged(int index)
{
    FFrameMode = index;
    FChanged = true;
    StartExit();
}

// Runs the handlers for entering the start date and for leaving the time fields, then passes the
// event on to QDialog so that focus handling continues as usual.
bool TFrmEingabe::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&] {
        if (watched == EdtVonDatum && event->type() == QEvent::FocusIn)
            VonDatumEnter();
        // Qt also sends FocusOut when another window becomes active, so the handlers below can run
        // while the user has not finished with the field.
        if (event->type() == QEvent::FocusOut) {
            if (watched == MEVonTimeCode)
                StartExit();
            else if (watched == MELaenge)
                LengthExit();
            else if (watched == MEBisTimeCode)
                EndExit();
        }
        return QDialog::eventFilter(watched, event);
    });
}

// Remembers the start date before editing. VonDatumExit needs it to see whether the end date was
// the same.
void TFrmEingabe::VonDatumEnter()
{
    FDateAtEntry = EdtVonDatum->text();
}

// Returns true if the text cannot be taken as a date, after showing an error and putting the user
// back into the field. Empty text is allowed. Callers must stop on true, since normalising would
// replace the text the user is to correct.
bool TFrmEingabe::DateRefused(TMyEdit *field)
{
    // The date parser reads every text as some date (a text without digits
    // as the year 2000); a text with neither a digit nor a month name is no
    // date the user meant.
    // A date that cannot be (31.02.2020) would be read as another one (its
    // "31" as a month beyond the year's, leaving only 2020): refused too.
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return false;
    const bool hasDigit = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    if ((hasDigit || MonthFromText(text) != 0) && PartialDateTextPossible(text))
        return false;
    // Set before the dialog opens, so it already holds while the dialog handles events. It is not
    // reset in this method.
    FFieldRefused = true;
    TExtDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DlgDatumFehler"));
    dialog.Title = QStringLiteral("Fehler");
    dialog.DialogType = mtError;
    dialog.Info = { QStringLiteral("\"%s\" ist kein gültiges Datum!") };
    dialog.ExecuteFmt({ field->text() });
    // The page must be in front before its field can take the focus.
    OpenPage(TSAufnahme);
    field->setFocus();
    return true;
}

void TFrmEingabe::VonDatumExit()
{
    if (DateRefused(EdtVonDatum))
        return;
    const QString text = normalisedDate(EdtVonDatum->text());
    EdtVonDatum->setText(text);
    // The end date follows as long as it equalled the old start: with "1998" in both, changing the
    // start to "1999" changes both. An end date of its own stays as it is.
    if (text != FDateAtEntry && EdtBisDatum->text() == FDateAtEntry)
        EdtBisDatum->setText(text);
    // The normalised text becomes the new reference, so leaving the field again without an edit
    // changes nothing.
    FDateAtEntry = text;
    UpdateDateCaption();
}

void TFrmEingabe::BisDatumExit()
{
    if (DateRefused(EdtBisDatum))
        return;
    // Emptying the end date empties the start date too. A filled end date is normalised and leaves
    // the start date alone.
    if (EdtBisDatum->text().isEmpty())
        EdtVonDatum->clear();
    else
        EdtBisDatum->setText(normalisedDate(EdtBisDatum->text()));
    UpdateDateCaption();
}

// Chooses between the caption for a single date and the one for a period. The texts are compared,
// so both have to be in normalised form; two empty fields count as a single date.
void TFrmEingabe::UpdateDateCaption()
{
    LbVonDatum->setText(EdtVonDatum->text() == EdtBisDatum->text() ? QStringLiteral("Aufnahme-Datum:")
                                                                   : QStringLiteral("Aufnahme-Zeitraum:"));
}
