// Saving in the entry window: the checks of the fields, then the recording,
// its scenes, music titles and links as one transaction.

#include "TFrmEingabe.h"

#include "AutoBackupSettings.h"
#include "CassetteOccupancy.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "DatabaseSettingsControls.h"
#include "EntryHelpers.h"
#include "LongPlayAreas.h"
#include "ModelTables.h"
#include "RecordingEntry.h"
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
#include "TMusikInfo.h"
#include "TMyEdit.h"
#include "TMyTable.h"
#include "TPartialDate.h"
#include "TPersPool.h"
#include "TSetsBox.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <vector>

QString EntrySortKey(int index);
int EntrySortFlag(int index);

namespace {

const QStringList placementReasons = {
    QStringLiteral("Der Anfang der Aufnahme liegt hinter dem Ende der Kassette."),
    QStringLiteral("Das Ende der Aufnahme liegt hinter dem Ende der Kassette."),
    QStringLiteral("Der Anfang der Aufnahme liegt innerhalb einer anderen Aufnahme."),
    QStringLiteral("Das Ende der Aufnahme liegt innerhalb einer anderen Aufnahme."),
};

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// What a batch save of scenes or music titles changes in memory, to put
// back when the transaction around it fails later on.
template<class T> struct ItemSnapshot
{
    std::vector<std::tuple<T *, qint32, bool>> items;
    TSortList *byNumber = nullptr;

    explicit ItemSnapshot(TSortList &list)
        : byNumber(&list)
    {
        for (int i = 0; i < list.Count(); ++i) {
            T *item = list.Item<T>(i);
            items.emplace_back(item, item->LfdNr, item->Geaendert);
        }
    }
    void Restore()
    {
        for (auto &[item, number, changed] : items) {
            item->LfdNr = number;
            item->Geaendert = changed;
        }
        byNumber->Resort();
    }
};

bool sameGroupAndFunction(const TKategorie *category, const TPersInfo *group, const TLookupInfo *function)
{
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        if (category->PersGrp(slot) == group && category->PersFkt(slot) == function)
            return true;
    }
    return false;
}

bool usesPersGroup(const TKategorie *category, const TPersInfo *group)
{
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        if (category->PersGrp(slot) == group)
            return true;
    }
    return false;
}

bool usesStwGroup(const TKategorie *category, const TStwInfo *group)
{
    for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
        if (category->StwGrp(slot) == group)
            return true;
    }
    return false;
}

// The links a category change leaves behind: those of the old category's
// groups that the new category does not have. A person group that the new
// category uses with another function loses only the old function's links.
void DeleteLinksOfOldCategory(const TKategorie *oldCategory, const TKategorie *newCategory, int recording)
{
    for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
        TStwInfo *group = oldCategory->StwGrp(slot);
        if (group && group->number > 0 && !usesStwGroup(newCategory, group))
            DeleteStwLinksOfRecording(group, recording);
    }
    for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
        TPersInfo *group = oldCategory->PersGrp(slot);
        TLookupInfo *function = oldCategory->PersFkt(slot);
        if (!group || group->number <= 0)
            continue;
        if (!usesPersGroup(newCategory, group))
            DeletePersLinksOfRecording(group, recording);
        else if (function && function->LfdNr > 0 && !sameGroupAndFunction(newCategory, group, function)
            && group->links)
            group->links->Rewrite(recording, function->LfdNr, {});
    }
}

} // namespace

bool TFrmEingabe::CheckFields()
{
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
            QString caption = LbLaenge->text();
            if (caption.endsWith(QLatin1Char(':')))
                caption.chop(1);
            dialog.ExecuteFmt({ caption });
            OpenPage(TSAufnahme);
            MELaenge->setFocus();
            return false;
        }
    }

    for (TMyEdit *date : { EdtVonDatum, EdtBisDatum }) {
        if (DateRefused(date))
            return false;
    }

    if (DatabaseSettings.RecordingPositionFormat != 0) {
        const int code = CheckRecordingPlacement(
            FRecording, CBLongPlay->isChecked(), RecordingIsLongPlay(FRecording), FStart, FLength);
        if (code >= 1 && code <= 4) {
            TExtDialog dialog(this);
            dialog.setObjectName(QStringLiteral("DlgAufnFehler"));
            dialog.Title = QStringLiteral("Warnung!");
            dialog.DialogType = mtWarning;
            dialog.AddButton(QStringLiteral("Werte &ändern"), true, -1, -1);
            dialog.AddButton(QStringLiteral("Werte &beibehalten"), true, -1, -1);
            dialog.SetBtnSystem({});
            dialog.Info
                = { QStringLiteral("Die Aufnahme passt nicht (vollständig) auf die aktuelle Kassette!"),
                      QString(), QStringLiteral("Grund: %s"), QString(),
                      QStringLiteral("Vermutlich handet es sich um fehlerhafte Eingaben,"),
                      QStringLiteral("die zwar das Programm verarbeiten kann,"),
                      QStringLiteral("die Sie aber dennoch korrigieren sollten. "), QString() };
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
    QWidget *focused = focusWidget();
    BtnOK->setFocus();
    if (FFieldRefused)
        return;
    if (focused == MEVonTimeCode)
        StartExit();
    else if (focused == MELaenge)
        LengthExit();
    else if (focused == MEBisTimeCode)
        EndExit();
    if (!IIGeneration->IsValueValid()) {
        IIGeneration->setFocus();
        return;
    }
    if (!CheckFields())
        return;

    WaitCursor wait;
    QCheckBox *sortBoxes[7]
        = { CBKlasseAZ, CBAufnGeraetAZ, CBBildInfoAZ, CBBildQAZ, CBTonInfoAZ, CBTonQAZ, CBSprachenAZ };
    for (int i = 0; i < 7; ++i) {
        SaveDisplayCheckBox(sortBoxes[i], EntrySortKey(i), FSortFlags[size_t(i)]);
        if (EntrySortFlag(i) >= 0)
            DatabaseSettings.SortByName[size_t(EntrySortFlag(i))] = FSortFlags[size_t(i)];
    }

    const bool wasNew = FNew;
    WriteRecording();

    SetCatalogueChanged(true);
    FChanged = false;
    QDialog::done(QDialog::Accepted);
    if (wasNew)
        CheckAutomaticBackup(this, { 3 });
}

void TFrmEingabe::FillRecording(TAufnInfo *recording)
{
    if (FKategorie && FKategorie->LfdNr == 0) {
        recording->Titel = FreeLongPlayAreaTitle();
        recording->Artikel.clear();
    } else {
        SplitArticle(EdtTitel->text(), recording->Artikel, recording->Titel);
    }
    recording->Kategorie = FKategorie;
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
    std::vector<TOptionBoxAdapter> adapters;
    adapters.reserve(26);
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
    TAufnInfo *recording = FRecording;
    const TAufnInfo before = *recording;
    const QString oldTitle = JoinTitle(before.Artikel, before.Titel, false);
    const bool categoryChanged
        = !FNew && before.LfdNr > 0 && before.Kategorie && before.Kategorie != FKategorie;

    ItemSnapshot<TSzeneInfo> scenes(SzenenByNumber());
    ItemSnapshot<TMusikInfo> music(MusikByNumber());
    // The organizing window hears of changed links once they are committed.
    std::vector<std::pair<bool, TPoolRef>> changedLinks;

    FillRecording(recording);
    try {
        engine::Transaction transaction(*ModelTable(TableNames::Aufnahmen)->database());
        if (categoryChanged)
            DeleteLinksOfOldCategory(before.Kategorie, FKategorie, before.LfdNr);
        SaveRecording(recording, FNew);
        SaveSzenenList();
        SaveMusikList();
        auto saveBox = [&](TSetsBox *box, int groupNumber, bool keyword, const TDynIntArray &key) {
            if (box->isHidden())
                return;
            box->OnRecordDelete = [&changedLinks, groupNumber, keyword](TCustomSetsBox *, int number) {
                changedLinks.emplace_back(keyword, MakeRef(groupNumber, number));
            };
            box->OnRecordInsert = [&changedLinks, groupNumber, keyword](TCustomSetsBox *, int number, int) {
                changedLinks.emplace_back(keyword, MakeRef(groupNumber, number));
            };
            box->SaveItems(key);
            box->OnRecordDelete = nullptr;
            box->OnRecordInsert = nullptr;
        };
        for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
            TStwInfo *group = FKategorie->StwGrp(slot);
            if (group)
                saveBox(SBStichworte[size_t(slot)], group->number, true, { recording->LfdNr, 0 });
        }
        for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
            TPersInfo *group = FKategorie->PersGrp(slot);
            TLookupInfo *function = FKategorie->PersFkt(slot);
            if (group && function)
                saveBox(
                    SBPersonen[size_t(slot)], group->number, false, { recording->LfdNr, 0, function->LfdNr });
        }
        transaction.commit();
    } catch (...) {
        for (TSetsBox *box : SBStichworte) {
            box->OnRecordDelete = nullptr;
            box->OnRecordInsert = nullptr;
        }
        for (TSetsBox *box : SBPersonen) {
            box->OnRecordDelete = nullptr;
            box->OnRecordInsert = nullptr;
        }
        *recording = before;
        scenes.Restore();
        music.Restore();
        throw;
    }

    for (const auto &[keyword, ref] : changedLinks) {
        const TPoolLinkHook &hook = keyword ? StwLinkHook : PersLinkHook;
        if (hook)
            hook(ref);
    }
    if (FNew) {
        EnterRecording(recording);
        AttachRecordingToMedium(recording, false);
        CountNewRecording();
        FNew = false;
    } else {
        if (JoinTitle(recording->Artikel, recording->Titel, false) != oldTitle)
            RecordingsByTitle().Resort();
        if (recording->TimeCode != before.TimeCode && recording->Medium)
            recording->Medium->AufnListe.Resort();
    }
    UpdateCassetteOccupancy(FMedium);
}
