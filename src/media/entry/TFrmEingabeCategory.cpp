// The category of the entry window: its layout, the change of category, the
// keyword and person boxes, new lookup entries typed in the window, the
// "A-Z" boxes and the same-title lookup.

#include "TFrmEingabe.h"

#include "ComboObjectStrings.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "ExtInputQuery.h"
#include "LiteralAmpersands.h"
#include "LookupCaches.h"
#include "PresetsInvalidation.h"
#include "RecordingsModel.h"
#include "SameTitleTakeover.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TDMPiktogramme.h"
#include "TDataComboBox.h"
#include "TDlgGleicheTitel.h"
#include "TDlgPersonen.h"
#include "TDlgPersonenAendern.h"
#include "TDlgStichworte.h"
#include "TExtComboBox.h"
#include "TExtDialog.h"
#include "TFrmKategorieNeu.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyCheckBox.h"
#include "TMyEdit.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TSetsBox.h"
#include "TSortList.h"
#include "TStwPool.h"
#include "TTimeIndexFormat.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>

namespace {

// The new-entry questions of the lookups, by the "which" of NewLookupEntry:
// 0 class, 1 device, 2 picture info, 3 picture quality, 4 sound info,
// 5 sound quality, 6 and 7 the languages of channels A and B.
struct NewEntryQuestion
{
    // Title of the input dialog. Caption, prompt and kind hold German text with umlauts and are
    // decoded with fromUtf8 before use.
    const char *caption;
    const char *prompt;
    // Fills the first %s of the message NewLookupEntry shows for a name that exists already; the
    // name typed fills the second.
    const char *kind;
    // Address of the global list variable, not of the list: the table is built once at start-up,
    // while NewLookupEntry reads the variable at each call, so a list created or exchanged later
    // is still found.
    TLookupClass **lookup;
    // Whether adding an entry also calls InvalidatePresets. The class list in row 0 is the one
    // list that leaves the presets alone.
    bool tellPresets;
};
// A row's position is its "which", so rows must not be moved. Rows 6 and 7 share a list and a text
// but stay separate, because the number later decides which channel's box selects the new entry.
const NewEntryQuestion newEntryQuestions[8] = {
    { "Neue Klassifizierung", "Geben Sie bitte eine neu Klassifizierung ein", "Klassifizierung",
        &KlassenLookup, false },
    { "Neues Aufnahmegerät", "Geben Sie bitte eine Bezeichnung ein", "Aufnahme-Gerät", &AufnGeraeteLookup,
        true },
    { "Neuer Bild-Info-Eintrag", "Geben Sie bitte eine Bezeichnung ein", "Bild-Info", &BildInfosLookup,
        true },
    { "Neue Bild-Qualitätsstufe", "Geben Sie bitte eine Bezeichnung ein", "Bild-Qualität",
        &QualitaetBildLookup, true },
    { "Neuer Ton-Info-Eintrag", "Geben Sie bitte eine Bezeichnung ein", "Ton-Info", &TonInfosLookup, true },
    { "Neue Ton-Qualitätsstufe", "Geben Sie bitte eine Bezeichnung ein", "Ton-Qualität", &QualitaetTonLookup,
        true },
    { "Neue Sprache", "Geben Sie bitte eine Bezeichnung ein", "Sprache", &SprachenLookup, true },
    { "Neue Sprache", "Geben Sie bitte eine Bezeichnung ein", "Sprache", &SprachenLookup, true },
};

// A group's caption: its name and ": ", cut to 22 characters; a name of 22
// characters or more stays whole, without ": ".
QString groupCaption(const QString &name)
{
    if (name.size() >= 22)
        return name;
    // A name of 20 characters just fits with both added characters. One of 21 would make 23, so
    // the cut takes the trailing space and the caption ends in the colon.
    return (name + QStringLiteral(": ")).left(22);
}

// Tells whether a keyword or person box in use holds at least one entry. Hidden boxes are skipped
// because SetupStwBox and SetupPersBox hide those the category has no group for. The test is
// isHidden and not isVisible: a box on a tab page that is not in front is invisible without being
// hidden, and its entries must count.
bool linksEntered(const std::array<TSetsBox *, 4> &stw, const std::array<TSetsBox *, 6> &pers)
{
    for (TSetsBox *box : stw)
        if (!box->isHidden() && box->Count() > 0)
            return true;
    for (TSetsBox *box : pers)
        if (!box->isHidden() && box->Count() > 0)
            return true;
    return false;
}

} // namespace

// Rebuilds the category list and selects the given category; with null no selection is made here.
// FKategorie and the layout stay as they are, so a caller that wants the window to follow must
// call ApplyCategory afterwards, as NewCategoryClicked does.
void TFrmEingabe::FillCategories(TKategorie *select)
{
    CBKategorie->clear();
    ComboObjectStrings items(CBKategorie->Items());
    FillCategoryStrings(items, nullptr);
    // A recording of a category that is not offered (a free LongPlay area,
    // an inactive category) keeps it in the list.
    if (select && CBKategorie->Items().IndexOfObject(select) < 0)
        items.AddObject(select->Name, select);
    if (select)
        CBKategorie->SetSelectedData(select);
}

// Paints one row of the category box in three steps: background, pictogram, then the name 26
// pixels from the left, which leaves the pictogram its column even when none is drawn.
void TFrmEingabe::DrawCategoryItem(int index, const QRect &rect)
{
    QPainter *canvas = CBKategorie->Canvas();
    canvas->fillRect(rect, canvas->brush());
    // An index below 0 has neither object nor text to look up, so such a call ends with the
    // background filled.
    if (index < 0)
        return;
    const auto *category = static_cast<const TKategorie *>(CBKategorie->Items().GetObject(index));
    const bool enabled = CBKategorie->isEnabled();
    if (DMPiktogramme && category) {
        // Centres the pictogram in the row: in a row 4 pixels higher than the pictogram it starts
        // 2 pixels below the top.
        const int y = rect.top() + (rect.height() - PictogramSize) / 2;
        // The opacity for a disabled box must not outlast the pictogram. Without this save and the
        // restore below, the name would be drawn faded on top of its disabled colour.
        canvas->save();
        if (!enabled)
            canvas->setOpacity(0.4);
        DMPiktogramme->ILPiktogramme.Draw(
            *canvas, rect.left() + 2, y, TDMPiktogramme::ImageIndexOf(category->PicNr));
        canvas->restore();
    }
    if (!enabled)
        canvas->setPen(CBKategorie->palette().color(QPalette::Disabled, QPalette::Text));
    // No mnemonic processing: a name's ampersand is drawn as it stands.
    canvas->drawText(rect.adjusted(26, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        CBKategorie->Items().Get(index));
}

// The user's own choice passes true, which lets ApplyCategory ask before it changes anything.
// TitleExit and NewCategoryClicked pass false and are not held up by a question.
void TFrmEingabe::CategoryPicked()
{
    ApplyCategory(FRecording, true);
}

// Makes the category selected in the combo box the current one. It reads the box rather than
// taking the category as a parameter, so callers select first. After a possible question it stores
// the choice in FKategorie, shows or hides pages and fields, and sets up the keyword and person
// boxes for the recording passed in.
void TFrmEingabe::ApplyCategory(TAufnInfo *recording, bool picked)
{
    auto *chosen = static_cast<TKategorie *>(CBKategorie->GetSelectedData());
    // With nothing selected, the former category and its layout stay in force.
    if (!chosen)
        return;
    // FKategorie still holds the former category at this point, so picking the current one again
    // raises no question.
    if (picked && recording && chosen != FKategorie) {
        TExtDialog dialog(this);
        dialog.Title = QStringLiteral("Bestätigung?");
        dialog.DialogType = mtConfirmation;
        dialog.SetBtnSystem({ mbYes, mbNo });
        dialog.SetBtnDefault(2);
        bool ask = true;
        if (FNew) {
            // A new recording is asked about only when a keyword or person box was changed and a
            // box still shows an entry. Keywords added and then all removed again leave nothing to
            // lose. For an existing recording ask stays true.
            ask = (FStwChanged || FPersChanged) && linksEntered(SBStichworte, SBPersonen);
            dialog.setObjectName(QStringLiteral("DlgChangeNewKat"));
            dialog.Info = { QStringLiteral("Sie haben bereits Informationen bei den "),
                QStringLiteral("Stichworten und/oder Personen eingetragen,"), QString(),
                QStringLiteral("Das nachträgliche Ändern der Kategorie könnte"),
                QStringLiteral("dazu führen, dass die Eingaben bei den  "),
                QStringLiteral("Stichworten und/oder Personen wiederhalt werden müssen."), QString(),
                QStringLiteral("Wollen Sie die Kategorie wirklich ändern?") };
        } else {
            dialog.setObjectName(QStringLiteral("DlgChangeExistsKat"));
            dialog.Info = { QStringLiteral("Das nachträgliche Ändern der Kategorie bei "),
                QStringLiteral("einer bestehenden Aufnahmen könnte"),
                QStringLiteral("zu Informationsverlusten bei den "),
                QStringLiteral("Stichworten und/oder Personen führen."), QString(),
                QStringLiteral("Wollen Sie die Kategorie wirklich ändern?") };
        }
        // Any answer but Yes puts the former category back into the box. FKategorie has not been
        // touched yet, so box and field agree again and the layout needs no repair.
        if (ask && dialog.Execute() != mrYes) {
            CBKategorie->SetSelectedData(FKategorie);
            return;
        }
    }
    FKategorie = chosen;
    LbLaenge->setText(QStringLiteral("Länge") + TimeFormatSuffix(DatabaseSettings.RecordingLengthFormat)
        + QLatin1Char(':'));

    // A base category numbered 0 marks a free area. It has no title, content, keywords, persons or
    // music, so those pages and fields disappear. A category without a base counts as an ordinary
    // one.
    const bool freeArea = chosen->Basis && chosen->Basis->LfdNr == 0;
    const int kind = FMedium ? FMedium->MedienArt : 0;
    PageControl1->setTabVisible(PageControl1->indexOf(TSInhalt), !freeArea);
    PageControl1->setTabVisible(PageControl1->indexOf(TSStwPers), !freeArea);
    PageControl1->setTabVisible(PageControl1->indexOf(TSMusik), !freeArea);
    for (QWidget *w : std::initializer_list<QWidget *> {
             LbTitel, EdtTitel, LbPosition, TxtPosition, PnAufnInfos, GBBildInfos, GBTonInfos, GBExtraInfos })
        w->setVisible(!freeArea);
    const bool showClass = !freeArea && chosen->ZeigeKlasse;
    for (QWidget *w : std::initializer_list<QWidget *> { LbKlasse, CBKlasse, BtnKlasse, CBKlasseAZ })
        w->setVisible(showClass);
    if (freeArea) {
        // The page in front may be one of those just hidden; the recording page is not among them
        // and can take its place.
        OpenPage(TSAufnahme);
        LbKeineStwGrp->hide();
        LbKeinePersGrp->hide();
        // A free area is LongPlay, so the box is ticked and locked, and the erase box is locked
        // with it. The other branch has to enable both again, because one window can move from one
        // kind of category to the other.
        CBLongPlay->setChecked(true);
        CBLongPlay->setEnabled(false);
        CBLoeschen->setEnabled(false);
        CBLongPlay->setVisible(kind == MediumKindCassette);
    } else {
        // The captions the user gave the category mark no accelerator.
        LbTitel->setText(LiteralAmpersands(chosen->LbTitel) + QLatin1Char(':'));
        LbKlasse->setText(LiteralAmpersands(chosen->LbKlasse) + QLatin1Char(':'));
        CBLongPlay->setEnabled(true);
        CBLongPlay->setVisible(kind == MediumKindCassette);
        CBLoeschen->setEnabled(true);
        // Indexes count from 0: 2 and 3 are the fields LoadFields fills with ExtraTextC and
        // ExtraTextD. The category decides whether each is in use and what it is called.
        ExtraTextState(2, chosen->ZeigeExtraC, chosen->LbExtraC);
        ExtraTextState(3, chosen->ZeigeExtraD, chosen->LbExtraD);
        // SetupStwBox reports nothing back; whether a slot is in use is read from the box it has
        // shown or hidden. The label for a category without groups appears when all slots ended up
        // hidden. The person boxes work the same way.
        bool anyStw = false;
        for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot) {
            SetupStwBox(SBStichworte[size_t(slot)], chosen->StwGrp(slot), recording);
            anyStw = anyStw || !SBStichworte[size_t(slot)]->isHidden();
        }
        bool anyPers = false;
        for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
            SetupPersBox(SBPersonen[size_t(slot)], chosen->PersGrp(slot), recording, chosen->PersFkt(slot));
            anyPers = anyPers || !SBPersonen[size_t(slot)]->isHidden();
        }
        LbKeineStwGrp->setVisible(!anyStw);
        LbKeinePersGrp->setVisible(!anyPers);
    }
    FChanged = true;
}

// Binds a keyword box to one group of the category, or empties and hides it when the group, its
// pool or its links are missing. Handlers and tables are replaced at each call, so the box no
// longer refers to the former category's group. Both tables are set before entries are loaded.
void TFrmEingabe::SetupStwBox(TSetsBox *box, TStwInfo *group, TAufnInfo *recording)
{
    if (!group || group->number <= 0 || !group->pool || !group->links) {
        box->Clear();
        box->hide();
        return;
    }
    box->setTitle(LiteralAmpersands(groupCaption(group->name)));
    box->FieldNames = QStringLiteral("Text");
    // The handler runs long after this method has returned and holds the group as a plain pointer,
    // so the group must live for as long as the box is bound to it.
    box->OnItemNew = [this, box, group](TCustomSetsBox *, TMyTable *, int &item) {
        TDlgStichworte *dialog = StichworteDialog();
        item = dialog->Execute(group, -1);
        // With a result of 0 the choice lies in the dialog's Selection and is added here in one
        // go. The item then becomes -1, the value the edit handler below also reports when nothing
        // was edited, so that 0 is not handed on as a keyword number.
        if (item == 0) {
            box->AddItems(dialog->Selection);
            item = -1;
        }
        // Checked whatever was chosen: a keyword already in the box may have been renamed in the
        // dialog even if none was picked.
        if (dialog->Renamed)
            box->RedrawTexts();
    };
    box->OnItemEdit = [group](TCustomSetsBox *, TMyTable *, int &item) {
        if (!StichworteDialog()->EditKeyword(group, item))
            item = -1;
    };
    box->SetDetailTable(group->pool->Table());
    box->SetLinkTable(group->links->Table());
    // Links are stored under the recording's number. A new recording without a number above 0, or
    // no recording at all, has none to read and starts with an empty box.
    if (recording && recording->LfdNr > 0)
        box->LoadItems({ recording->LfdNr, 0 }, false);
    else
        box->Clear();
    box->show();
}

// Works like SetupStwBox, but the function is as necessary as the group: it gives the box its
// title and is the third part of the key for the links, so the box loads the persons linked in
// that function. Without a function numbered above 0 the box is emptied and hidden.
void TFrmEingabe::SetupPersBox(TSetsBox *box, TPersInfo *group, TAufnInfo *recording, TLookupInfo *function)
{
    if (!group || group->number <= 0 || !group->pool || !group->links || !function || function->LfdNr <= 0) {
        box->Clear();
        box->hide();
        return;
    }
    box->setTitle(LiteralAmpersands(function->Name) + QStringLiteral(": "));
    box->FieldNames = QStringLiteral("Vorname;Nachname");
    // The caption is copied into the handler, so it does not depend on the function object still
    // existing when the dialog opens. It goes to the dialog without LiteralAmpersands, unlike the
    // title of the box.
    box->OnItemNew = [box, group, caption = function->Name + QStringLiteral(": ")](
                         TCustomSetsBox *, TMyTable *, int &item) {
        TDlgPersonen *dialog = PersonenDialog();
        item = dialog->Execute(group, caption, true, DatabaseSettings.PersonAutoSearch);
        if (item == 0) {
            box->AddItems(dialog->Selection);
            item = -1;
        }
        if (dialog->Renamed)
            box->RedrawTexts();
    };
    box->OnItemEdit = [group](TCustomSetsBox *, TMyTable *, int &item) {
        if (!TDlgPersonenAendern::EditPerson(group, item))
            item = -1;
    };
    box->SetDetailTable(group->pool->Table());
    box->SetLinkTable(group->links->Table());
    if (recording && recording->LfdNr > 0)
        box->LoadItems({ recording->LfdNr, 0, function->LfdNr }, false);
    else
        box->Clear();
    box->show();
}

// Asks for a name, adds it to one of the lists and selects it in its box. The argument must be 0
// to 7, as it indexes the table unchecked. The loop starts over just when the user wants to type
// another name after a duplicate; all other paths return.
void TFrmEingabe::NewLookupEntry(int which)
{
    const NewEntryQuestion &question = newEntryQuestions[which];
    TLookupClass *lookup = *question.lookup;
    if (!lookup)
        return;
    // Declared outside the loop, so a refused name is passed into the next question and can be
    // amended instead of typed again.
    QString text;
    for (;;) {
        if (!ExtInputQuery(QString::fromUtf8(question.caption), QString::fromUtf8(question.prompt), text, 0,
                lookup->NameSize()))
            return;
        const QString name = text.trimmed();
        // The name is trimmed first, so an entry of nothing but spaces ends the question like a
        // cancelled one and adds nothing.
        if (name.isEmpty())
            return;
        TLookupInfo *entry = lookup->ByName(name);
        // A result counts as a duplicate when it is a real entry; null and the list's none entry
        // both lead to adding the name.
        if (!entry || entry == lookup->NoneEntry()) {
            entry = lookup->Add(name);
            if (question.tellPresets)
                InvalidatePresets();
        } else {
            TExtDialog dialog(this);
            dialog.setObjectName(QStringLiteral("DlgDoppelteBezNeu"));
            dialog.Title = QStringLiteral("Doppelte Bezeichnung!");
            dialog.DialogType = mtConfirmation;
            dialog.AddButton(QStringLiteral("&Neu"), true, -1, -1);
            dialog.AddButton(QStringLiteral("&Vorhanden"), true, -1, -1);
            dialog.AddButton(QStringLiteral("&Abbruch"), true, -1, -1);
            dialog.SetBtnSystem({});
            dialog.Info
                = { QStringLiteral("Bei %s gibt es die Bezeichnung"), QStringLiteral("\"%s\" bereits!"),
                      QString(), QStringLiteral("Die Bezeichnungen müssen sich unterscheiden."), QString(),
                      QStringLiteral("Wollen Sie eine andere (neue) Bezeichnung"),
                      QStringLiteral("eingeben oder wollen Sie die vorhandenen"),
                      QStringLiteral("Bezeichnung verwenden?") };
            const int answer = dialog.ExecuteFmt({ QString::fromUtf8(question.kind), name });
            // The answers follow the order in which the buttons were added: 1 asks again, 2 goes
            // on with the entry found, and anything else leaves list and fields unchanged.
            if (answer == 1)
                continue;
            if (answer != 2)
                return;
        }
        // Refill the list as its "A-Z" box says and select the entry.
        FillLookupBoxesKeepingSelection(which, entry);
        FChanged = true;
        // The field now holds another entry, which may or may not be the stored default, so the
        // default boxes are compared afresh.
        UpdateDefaultBoxes();
        return;
    }
}

// Null keeps the present selection, since a change of order must not change a value. The number 6
// covers both language boxes here, which share one "A-Z" box.
void TFrmEingabe::SortBoxClicked(int which)
{
    FillLookupBoxesKeepingSelection(which, nullptr);
}

// Refills a list in the order its "A-Z" box asks for. The selection is kept as a pointer to the
// entry and not as a position, so it survives the new order; an entry given in the last argument
// is selected instead.
void TFrmEingabe::FillLookupBoxesKeepingSelection(int which, TLookupInfo *select)
{
    auto refill = [](TDataComboBox *box, TLookupClass *lookup, bool byName, TLookupInfo *entry) {
        // Must be read before the box is cleared, as clearing drops the selection.
        void *selected = entry ? entry : box->GetSelectedData();
        box->clear();
        if (!lookup)
            return;
        box->NoneObject = lookup->NoneEntry();
        ComboObjectStrings items(box->Items());
        lookup->FillStrings(items, byName, true);
        box->SetSelectedData(selected);
    };
    // The counterpart for boxes that load themselves from a list. If the list is missing these
    // keep their content, whereas a plain box is left empty.
    auto refillExt = [](TExtComboBox *box, TLookupClass *lookup, bool byName, TLookupInfo *entry) {
        void *selected = entry ? entry : box->SelectedData();
        if (!lookup)
            return;
        box->LoadLookup(*lookup, byName);
        box->ComboBox()->SetSelectedData(selected);
    };
    // "which" as in NewLookupEntry; the sort boxes give 0 class, 1 device,
    // 2 picture info, 3 picture quality, 4 sound info, 5 sound quality,
    // 6 languages.
    switch (which) {
    case 0:
        refill(CBKlasse, KlassenLookup, CBKlasseAZ->isChecked(), select);
        break;
    case 1:
        refillExt(ECBAufnGeraet, AufnGeraeteLookup, CBAufnGeraetAZ->isChecked(), select);
        break;
    case 2:
        refillExt(ECBBildInfo, BildInfosLookup, CBBildInfoAZ->isChecked(), select);
        break;
    case 3:
        refillExt(ECBBildQ, QualitaetBildLookup, CBBildQAZ->isChecked(), select);
        break;
    case 4:
        refillExt(ECBTonInfo, TonInfosLookup, CBTonInfoAZ->isChecked(), select);
        break;
    case 5:
        refillExt(ECBTonQ, QualitaetTonLookup, CBTonQAZ->isChecked(), select);
        break;
    default:
        // Both channels offer the same languages, so both boxes are refilled for 6 and for 7. The
        // new entry is selected in the channel it was typed for, and the other keeps its own
        // selection.
        refill(CBTonKanalA, SprachenLookup, CBSprachenAZ->isChecked(), which == 6 ? select : nullptr);
        refill(CBTonKanalB, SprachenLookup, CBSprachenAZ->isChecked(), which == 7 ? select : nullptr);
        // While the panel of channel B is locked, the user cannot set its language, so it follows
        // the one just created for channel A.
        if (which == 6 && select && !PnTonKanalB->isEnabled())
            CBTonKanalB->SetSelectedData(select);
    }
}

// Offers recordings with the same title when the title field is left, and copies the chosen one
// into the window. This is limited to new recordings with TitleCheck switched on, so the fields of
// an existing recording are not overwritten from here.
void TFrmEingabe::TitleExit()
{
    if (!FNew || !DatabaseSettings.TitleCheck)
        return;
    const QString title = EdtTitel->text().trimmed();
    if (title.isEmpty())
        return;
    TSortList found(nullptr, false, nullptr, nullptr);
    if (!FindRecordingsByTitle(title, found))
        return;
    TAufnInfo *source = nullptr;
    // A function set in EntryDialogs takes the place of the dialog and returns the choice
    // directly. Otherwise ShowSameTitles delivers it through its last parameter, and a false
    // result counts as no choice.
    if (EntryDialogs().sameTitle) {
        QList<TAufnInfo *> matches;
        for (int i = 0; i < found.Count(); ++i)
            matches.append(found.Item<TAufnInfo>(i));
        source = EntryDialogs().sameTitle(this, matches);
    } else if (!ShowSameTitles(title, found, source)) {
        source = nullptr;
    }
    if (!source)
        return;
    FChanged = true;
    FStwChanged = false;
    FPersChanged = false;
    CBKategorie->SetSelectedData(source->Kategorie);
    // The box must show the source's category before this call, which reads it from there. Passing
    // FRecording and not the source keeps the source's keyword and person links out of the boxes.
    ApplyCategory(FRecording, false);
    // LoadFields puts the flag back to the value it found. Set here, it therefore stays on while
    // the scenes and music titles are replaced by copies.
    FLoading = true;
    LoadFields(source);
    // The scenes and music titles shown are copies that belong to the new
    // recording: saving writes new rows and the source's stay as they are.
    LoadCopiedScenesAndMusic(source, FRecording);
    FillSceneList();
    FillMusicList();
    FLoading = false;
    OpenPage(TSAufnahme);
    MELaenge->setFocus();
}

// Creates a category through the function set in EntryDialogs or, without one, through the dialog.
// Null means none was created and leaves the window alone. The list is refilled with the new
// category selected before ApplyCategory reads the selection.
void TFrmEingabe::NewCategoryClicked()
{
    TKategorie *category
        = EntryDialogs().newCategory ? EntryDialogs().newCategory(this) : TFrmKategorieNeu::Execute(this);
    if (!category)
        return;
    FillCategories(category);
    ApplyCategory(FRecording, false);
    InvalidatePresets();
}

namespace {

// If set, this function answers the question for a file and no dialog opens. It is one variable
// for the whole program, so it applies to all entry windows.
TRecordingFileQuestion fileQuestion;

// Returns the full path of one existing file, or an empty string if the dialog was cancelled,
// which FileButtonClicked takes as leaving the recording unchanged.
QString askRecordingFile(QWidget *owner, const QString &folder)
{
    if (fileQuestion)
        return fileQuestion(owner, folder);
    QFileDialog dialog(
        owner, QStringLiteral("Datei auswählen ..."), folder, QStringLiteral("Alle Dateien (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("A&uswählen"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("&Abbrechen"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The folder a medium's files are in: an internal medium's folder, or an
// external medium's sub-folder below the place it was last seen.
QString mediumFolder(const TMediumInfo *medium)
{
    // A null medium falls through both tests and gives an empty folder.
    if (const TIntMedInfo *internal = medium ? medium->IntMed() : nullptr)
        return WithTrailingSlash(internal->Verzeichnis);
    if (const TExtMedInfo *external = medium ? medium->ExtMed() : nullptr) {
        QString sub = external->SubDirPath;
        // A folder stored with a drive letter keeps only its path.
        if (sub.size() >= 2 && sub.at(0).isLetter() && sub.at(1) == QLatin1Char(':'))
            sub = sub.mid(2);
        // A stored "C:/Filme" has become "/Filme" here, so joining it to the drive doubles the
        // slash. FileButtonClicked compares folders through QDir::cleanPath, which removes it.
        return WithTrailingSlash(WithTrailingSlash(external->LastDrive) + sub);
    }
    return QString();
}

} // namespace

// An empty function brings the file dialog back.
void SetRecordingFileQuestion(TRecordingFileQuestion question)
{
    fileQuestion = std::move(question);
}

// Takes over the name and size of a chosen file. The recording keeps the bare name without a
// folder, which is why a file outside the medium's folder has to be confirmed first.
void TFrmEingabe::FileButtonClicked()
{
    const QString folder = mediumFolder(FMedium);
    const QString file = askRecordingFile(this, folder);
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    const QString chosenFolder = WithTrailingSlash(info.absolutePath());
    // Cleaned and compared without regard to case, "D:/Filme" and "d:/filme/" are the same folder.
    // Without a medium the expected folder is empty, so the question comes for whatever file was
    // chosen.
    if (QString::compare(QDir::cleanPath(chosenFolder), QDir::cleanPath(folder), Qt::CaseInsensitive) != 0) {
        TExtDialog dialog(this);
        dialog.setObjectName(QStringLiteral("DlgDirChanged"));
        dialog.Title = QStringLiteral("Bestätigung");
        dialog.DialogType = mtConfirmation;
        dialog.SetBtnSystem({ mbYes, mbNo });
        dialog.Info = { QStringLiteral("Die Datei befindet sich in einem anderen Verzeichnis (%s)"),
            QStringLiteral("als beim Medium anngegen (= %s)."), QString(),
            QStringLiteral("Sollen die Angaben dennoch übernommen werden?") };
        if (dialog.ExecuteFmt({ chosenFolder, folder }) != mrYes)
            return;
    }
    FFileName = info.fileName();
    // A size that cannot be read counts as 0 KB.
    FFileSize = info.exists() ? (info.size() + 1023) / 1024 : 0;
    TxtDateiname->setText(FFileName);
    TxtDateiGroesse->setText(FormatSizeKB(FFileSize));
    FChanged = true;
}
