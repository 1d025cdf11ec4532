// The medium dialog's lists, lookup fields with their defaults and new
// entries, and the loading of the fields from a medium.
#include "TDlgMedien.h"

#include "CassetteOccupancy.h"
#include "CatalogueSchema.h"
#include "ComboObjectStrings.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "ExtInputQuery.h"
#include "FormHelpers.h"
#include "HtmlHelp.h"
#include "ItemStrings.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "MediumDefaults.h"
#include "MediumDrives.h"
#include "MediumNumbers.h"
#include "NumEdit.h"
#include "PresetsInvalidation.h"
#include "TAufnInfo.h"
#include "TDMPiktogramme.h"
#include "TDataComboBox.h"
#include "TExtComboBox.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TLayoutInfo.h"
#include "TLookupClass.h"
#include "TPicChoiseBox.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

// ---- lists ---------------------------------------------------------------

TLookupClass *TDlgMedien::lookupOf(const TLookupField &field) const
{
    // Projects and locations have no lookup class, so this returns null for them, and it also
    // passes on a null from MediumDefaultLookup. Code that fills or resolves a field therefore
    // branches on source first or tests the pointer.
    return field.source == TSource::Lookup ? MediumDefaultLookup(field.which) : nullptr;
}

void TDlgMedien::fillField(TLookupField &field)
{
    // The az box picks the order: checked sorts by name, unchecked by rank. The selection isn't
    // carried across a refill here; azClick saves and restores it around the call, and loadFields
    // selects afresh after fillLists.
    const bool byName = field.az->isChecked();
    TDataComboBox *combo = field.box->ComboBox();
    switch (field.source) {
    case TSource::Lookup:
        // Without a lookup the box keeps whatever it held before.
        if (TLookupClass *lookup = lookupOf(field))
            field.box->LoadLookup(*lookup, byName);
        break;
    case TSource::Project: {
        combo->NoneObject = nullptr;
        combo->Items().Clear();
        const TSortList &list = byName ? ProjekteByName : ProjekteByRang;
        for (int i = 0; i < list.Count(); ++i) {
            auto *p = list.Item<TProjektInfo>(i);
            // The combo stores the pointer to the model's own object, not a number. numberOf later
            // casts it back according to field.source, so a box may hold only objects of the type
            // its source names.
            combo->Items().AddObject(p->Bezeichnung, p);
        }
        break;
    }
    case TSource::Location: {
        combo->NoneObject = nullptr;
        combo->Items().Clear();
        const TSortList &list = byName ? StandorteByName : StandorteByRang;
        for (int i = 0; i < list.Count(); ++i) {
            auto *s = list.Item<TStandortInfo>(i);
            combo->Items().AddObject(s->Name, s);
        }
        break;
    }
    }
    // Only these four cassette fields are sized to their contents. It happens on every refill, so
    // a long name just added through newEntry widens its box at once.
    if (field.which == mdVideonorm || field.which == mdKassSystem || field.which == mdKassHerst
        || field.which == mdKassTyp)
        fitToEntries(field);
}

void TDlgMedien::fitToEntries(TLookupField &field)
{
    // The cassette's lookups hold short names: the box shows every one it
    // holds whole, and has room for a name of the length the list takes.
    TDataComboBox *combo = field.box->ComboBox();
    const QFontMetrics metrics(combo->font());
    const TLookupClass *lookup = lookupOf(field);
    // The floor is an estimate for a name of full length: with an x of 7 pixels and a NameSize of
    // 20 it is 140. The loop below raises it when an entry already in the box measures wider.
    // Without a lookup the entries alone decide.
    int text = lookup ? metrics.horizontalAdvance(QLatin1Char('x')) * lookup->NameSize() : 0;
    for (int i = 0; i < combo->count(); ++i)
        text = std::max(text, metrics.horizontalAdvance(combo->itemText(i)));
    // The style adds its own frame and arrow to the bare text size, so the result follows the
    // platform's look rather than a fixed allowance.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const int comboWidth
        = combo->style()
              ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, metrics.height()), combo)
              .width();
    // The caption's indent, the box, the new-entry button and their gaps.
    const int least = field.box->Indent() + comboWidth + field.box->NewButton()->width() + 10;
    field.box->setMinimumWidth(std::max(least, MinimumFieldWidth));
    // The dialog never grows past the room of the smallest screen the
    // program supports: a longer name is cut in its box rather than pushing
    // the dialog's buttons and its frame past the screen's edge. The boxes
    // are filled before the dialog is shown, when a changed least width
    // reaches neither the layouts above nor their cached sizes of the
    // pages: each level is made to count again, or the cap would measure
    // the dialog as it was and let a wider entry through.
    for (QWidget *w = field.box->parentWidget(); w; w = w->parentWidget()) {
        w->updateGeometry();
        if (QLayout *layout = w->layout())
            layout->invalidate();
    }
    // The hint covers the whole dialog with the other boxes at their present least widths, so the
    // box being filled gives up the excess. With the dialog 30 pixels over, a box of 250 goes down
    // to 220, but not below MinimumFieldWidth.
    const int over = minimumSizeHint().width() - LeastScreenRoom;
    if (over > 0)
        field.box->setMinimumWidth(std::max(MinimumFieldWidth, field.box->minimumWidth() - over));
}

void TDlgMedien::fillLayouts()
{
    // NoLayout is put in first so that it sits at index 0 whatever the list holds. loadCassette
    // relies on this: it selects index 0 when a medium's layout number finds nothing in the box.
    auto fill = [](TDataComboBox *box, TSortList &list) {
        box->Items().Clear();
        box->NoneObject = NoLayout;
        box->Items().AddObject(NoLayout->Name, NoLayout);
        for (int i = 0; i < list.Count(); ++i) {
            auto *layout = list.Item<TLayoutInfo>(i);
            box->Items().AddObject(layout->Name, layout);
        }
        box->SetItemIndex(0);
    };
    fill(CBEtiketten, LabelLayoutsByName());
    fill(CBEinleger, InlayLayoutsByName());
}

void TDlgMedien::fillLists()
{
    // FLoading stays set until the last line of this method. There is no return in between; an
    // early one added here would leave the dialog marked as loading.
    FLoading = true;
    CBKassPic->Items().Clear();
    // Without the pictogram module the box stays empty, which is why loadFields checks the item
    // count before it selects the first picture.
    if (DMPiktogramme) {
        CBKassPic->ImageList = &DMPiktogramme->ILPiktogramme;
        CBKassPic->PicSystem = PicBase;
        ComboObjectStrings numbers(CBKassPic->Items());
        DMPiktogramme->FillNumbers(numbers);
    }
    // A user info's name takes up to 20 characters, more than the caption
    // before a box has room for: the six boxes begin together after the
    // longest caption, so each shows whole. Set before the boxes are
    // filled, whose least widths count from where they begin.
    int indent = CaptionIndent;
    for (int i = 0; i < 6; ++i) {
        // The six user infos are addressed by adding 0 to 5 to mdAnwInfoA, so their constants must
        // stay consecutive and in the order of the MediumInfoName and MediumInfoInUse arrays.
        TLookupField &field = *Field(mdAnwInfoA + i);
        const QString caption = DatabaseSettings.MediumInfoName[std::size_t(i)] + QLatin1Char(':');
        field.box->SetCaption(caption);
        indent = std::max(indent, field.box->CaptionLabel()->fontMetrics().horizontalAdvance(caption) + 8);
        PnAnwInfo[std::size_t(i)]->setEnabled(DatabaseSettings.MediumInfoInUse[std::size_t(i)]);
    }
    for (int i = 0; i < 6; ++i)
        Field(mdAnwInfoA + i)->box->SetIndent(indent);
    for (TLookupField &field : FFields) {
        // The sort order has to be set before the call below, since fillField reads it from the
        // check box. Several fields may name the same sortFlag and then start in the same order.
        field.az->setChecked(DatabaseSettings.SortByName[std::size_t(field.sortFlag)]);
        fillField(field);
    }
    CBLaenge->clear();
    // The blank entry comes first and is there even when the length lookup is missing. The lengths
    // follow in rank order; there is no sorting by name for them.
    CBLaenge->addItem(QStringLiteral(" "));
    if (KassLaengenLookup) {
        const TSortList &ranks = KassLaengenLookup->RankList();
        for (int i = 0; i < ranks.Count(); ++i)
            CBLaenge->addItem(ranks.Item<TLookupInfo>(i)->Name);
    }
    fillLayouts();

    // The prefixes of the media, as they stand now (new media included).
    QStringList prefixes;
    const TSortList &media = MediaInNumberOrder();
    for (int i = 0; i < media.Count(); ++i) {
        const QString prefix = media.Item<TMediumInfo>(i)->Praefix;
        // Blank prefixes are left out and repeated ones are listed once. The comparison is exact
        // and works on the untrimmed text, so "A" and "a" are two entries.
        if (!prefix.trimmed().isEmpty() && !prefixes.contains(prefix))
            prefixes.append(prefix);
    }
    prefixes.sort();
    CBPraefix->clear();
    CBPraefix->addItems(prefixes);
    CBPraefix->setVisible(DatabaseSettings.Prefix);
    // A limit of 0 would let nothing be typed into the line edit, hence at least 1.
    CBPraefix->lineEdit()->setMaxLength(qMax(1, DatabaseSettings.PrefixLength));
    TxtTrenner->setVisible(DatabaseSettings.Prefix);
    TxtTrenner->setText(DatabaseSettings.Separator);
    NENummer->SetMaxValue(MaxMediumNumber());
    // The digits of the largest number set the length: a maximum of 9999 allows four characters.
    NENummer->SetMaxLength(QString::number(MaxMediumNumber()).size());
    FLoading = false;
}

// ---- defaults of the lookup fields ------------------------------------------

int TDlgMedien::numberOf(const TLookupField &field, const void *data) const
{
    // An absent object still needs a number to compare with a default: 0 for a location, -1 for a
    // lookup entry or a project. fieldChange must therefore test for an empty selection itself.
    if (!data)
        return field.source == TSource::Location ? 0 : -1;
    switch (field.source) {
    case TSource::Lookup:
        // The pointer carries no type of its own. The cast is right only because fillField and
        // resolveDefault put objects matching field.source into the box.
        return static_cast<const TLookupInfo *>(data)->LfdNr;
    case TSource::Project:
        return static_cast<const TProjektInfo *>(data)->LfdNr;
    case TSource::Location:
        return static_cast<const TStandortInfo *>(data)->LfdNr;
    }
    return -1;
}

int TDlgMedien::defaultNumber(const TLookupField &field) const
{
    // The field's which value is the index into the stored defaults, the same key that
    // SetMediumDefaultNumber takes in vorgabeClick.
    const int number = MediumDialogDefaults().Number[std::size_t(field.which)];
    // "(Ohne Projekt)" is number 0; the absent default -1 means it too.
    if (field.source == TSource::Project && number < 0)
        return 0;
    return number;
}

void *TDlgMedien::resolveDefault(const TLookupField &field, bool &exists) const
{
    // Returns the object for the stored default and reports through exists whether it is really
    // the one asked for. Callers should not take a non-null result as proof of that.
    const int number = defaultNumber(field);
    void *data = nullptr;
    switch (field.source) {
    case TSource::Lookup: {
        TLookupClass *lookup = lookupOf(field);
        if (!lookup)
            break;
        TLookupInfo *entry = lookup->ByNumber(number);
        data = entry;
        break;
    }
    case TSource::Project:
        data = ProjektByLfdNr(number);
        break;
    case TSource::Location:
        data = StandortByLfdNr(number);
        break;
    }
    exists = data && numberOf(field, data) == number;
    return data;
}

void TDlgMedien::fieldChange(TLookupField &field)
{
    // The check box shows whether the selected entry is the stored default. The index test matters
    // for locations: with nothing selected numberOf gives 0, which would match a default of 0 and
    // tick the box for an empty field.
    field.vorgabe->setChecked(field.box->ComboBox()->currentIndex() >= 0
        && numberOf(field, field.box->SelectedData()) == defaultNumber(field));
}

void TDlgMedien::vorgabeClick(TLookupField &field)
{
    // Unchecking changes nothing: the default stays.
    if (!field.vorgabe->isChecked())
        return;
    // The number is stored, not the pointer, so the default can be looked up again later through
    // resolveDefault.
    SetMediumDefaultNumber(field.which, numberOf(field, field.box->SelectedData()));
}

void TDlgMedien::selectFieldData(TLookupField &field, void *data)
{
    // Selecting from code goes through here so that the default check box is brought up to date
    // with the new selection.
    field.box->SelectData(data);
    fieldChange(field);
}

void TDlgMedien::applyDefault(TLookupField &field)
{
    // Tries the stored default first and falls back to the source's neutral entry. Loading a new
    // medium can thus change a stored default, not just the display.
    bool exists = false;
    void *data = resolveDefault(field, exists);
    selectFieldData(field, data);
    // Finding the default is not enough: the box must also have an entry selected, and it must be
    // this very object. A default that exists in the model but isn't in the box goes on to the
    // fallback.
    if (exists && field.box->ComboBox()->currentIndex() >= 0 && field.box->SelectedData() == data)
        return;
    void *fallback = nullptr;
    switch (field.source) {
    case TSource::Lookup:
        fallback = lookupOf(field) ? lookupOf(field)->NoneEntry() : nullptr;
        break;
    case TSource::Project:
        fallback = OhneProjekt();
        break;
    case TSource::Location:
        fallback = DefaultStandort();
        break;
    }
    selectFieldData(field, fallback);
    // The fallback becomes the new default. If default 7 no longer exists and the fallback has
    // number 0, then 0 is stored and the next call finds it directly. The box must be ticked
    // first, because vorgabeClick does nothing while it is unticked.
    field.vorgabe->setChecked(true);
    vorgabeClick(field);
}

void TDlgMedien::azClick(TLookupField &field)
{
    // The selection must be read before fillField empties the box. Both orders hold the same
    // objects, so the saved pointer finds its entry at its new position.
    void *selected = field.box->ComboBox()->currentIndex() >= 0 ? field.box->SelectedData() : nullptr;
    fillField(field);
    field.box->ComboBox()->SetSelectedData(selected);
    fieldChange(field);
}

void TDlgMedien::newEntry(TLookupField &field, void *&item)
{
    // Asks for a name until it is new, an existing entry is accepted, or the user gives up. item
    // is written only in the first two cases, so a caller can tell a cancelled entry by setting
    // item beforehand. Selecting the result in the box is left to the caller.
    QString text;
    const QString caption
        = field.source == TSource::Lookup ? field.adjective + QLatin1Char(' ') + field.noun : field.adjective;
    // The name is stored whole: the box takes no more than its column holds.
    int maxLength = 0;
    switch (field.source) {
    case TSource::Lookup:
        maxLength = lookupOf(field)->NameSize();
        break;
    case TSource::Project:
        maxLength = CatalogueFieldSize(TableNames::Projekte, QStringLiteral("Bezeichnung"));
        break;
    case TSource::Location:
        maxLength = CatalogueFieldSize(TableNames::Standorte, QStringLiteral("Name"));
        break;
    }
    while (true) {
        // text lives outside the loop, so after a duplicate the query opens again with the name
        // last typed.
        if (!ExtInputQuery(
                caption, QStringLiteral("Geben Sie bitte eine Bezeichnung ein"), text, 0, maxLength))
            return;
        if (text.trimmed().isEmpty())
            return;
        void *found = nullptr;
        switch (field.source) {
        case TSource::Lookup: {
            TLookupInfo *entry = lookupOf(field)->ByName(text);
            // ByName answers an unknown name with the none entry, so getting that entry back
            // counts as not found.
            if (entry != lookupOf(field)->NoneEntry())
                found = entry;
            break;
        }
        case TSource::Project: {
            TProjektInfo *p = FindProjektByName(text);
            // The name is compared once more in full, so a project that doesn't carry exactly this
            // name is not taken as a duplicate. Case is ignored: "urlaub" collides with "Urlaub".
            if (p && p != OhneProjekt() && p->Bezeichnung.compare(text, Qt::CaseInsensitive) == 0)
                found = p;
            break;
        }
        case TSource::Location:
            for (int i = 0; i < StandorteByNr.Count(); ++i) {
                auto *s = StandorteByNr.Item<TStandortInfo>(i);
                if (s->Name.compare(text, Qt::CaseInsensitive) == 0) {
                    found = s;
                    break;
                }
            }
            break;
        }
        if (!found) {
            switch (field.source) {
            case TSource::Lookup:
                item = lookupOf(field)->Add(text, -1);
                InvalidatePresets();
                break;
            case TSource::Project:
                item = AddProjekt(text);
                break;
            case TSource::Location:
                item = AddStandort(text);
                break;
            }
            // The new entry reaches the box through a complete refill, which also puts it in its
            // place in the current order.
            fillField(field);
            // The four sound tracks share one list: the others are refilled
            // in their own orders, keeping their selections.
            if (field.which >= mdTonSpur1 && field.which <= mdTonSpur4) {
                for (int t = mdTonSpur1; t <= mdTonSpur4; ++t) {
                    // The field itself is skipped, as it was refilled just above and its selection
                    // is about to be replaced by the new entry.
                    if (t != field.which)
                        azClick(*Field(t));
                }
            }
            return;
        }
        const int answer = DlgDoppelteBezNeu->ExecuteFmt({ field.noun, text });
        // Answer 2 takes the existing entry in place of a new one, 3 leaves without a result, and
        // anything else goes round the loop to ask again.
        if (answer == 2) {
            item = found;
            return;
        }
        if (answer == 3)
            return;
    }
}

// ---- loading -------------------------------------------------------------

void TDlgMedien::loadInternal(const TMediumInfo *medium)
{
    const TIntMedInfo *details = medium ? medium->IntMed() : nullptr;
    EdtIntVerzeichnis->setText(details ? details->Verzeichnis : QString());
}

void TDlgMedien::loadCassette(const TMediumInfo *medium)
{
    // A null medium, or one without cassette data, fills the page from the defaults. loadFields
    // uses this for media of another kind too, so the page is already filled if the user switches
    // the kind.
    const TKassettenInfo *k = medium ? medium->Kassette() : nullptr;
    const TMediumDialogDefaults &d = MediumDialogDefaults();
    static const int lookups[] = { mdVideonorm, mdKassSystem, mdKassHerst, mdKassTyp, mdTonSpur1, mdTonSpur2,
        mdTonSpur3, mdTonSpur4 };
    if (k) {
        // The medium's length is divided by 60 for display, while the default length is shown as
        // it is: a Laenge of 5400 appears as 90, and so does a default of 90.
        CBLaenge->setCurrentText(QString::number(k->Laenge / 60));
        FILPFaktor->setValue(k->LPFaktor);
        CBLPFaktorVorgabe->setChecked(double(k->LPFaktor) == d.LPFactor);
        // The values must stand in the same order as the constants in lookups, since the loop
        // pairs them by index.
        TLookupInfo *values[] = { k->Videonorm, k->System, k->Hersteller, k->Typ, k->TonSpur1, k->TonSpur2,
            k->TonSpur3, k->TonSpur4 };
        for (int i = 0; i < 8; ++i)
            selectFieldData(*Field(lookups[i]), values[i]);
        CBEtiketten->SetSelectedData(LabelLayoutByNumber(k->EtikettNr));
        // A layout number that matches nothing in the box leaves it without a selection; index 0,
        // the entry for no layout, takes its place.
        if (CBEtiketten->currentIndex() < 0)
            CBEtiketten->SetItemIndex(0);
        CBEinleger->SetSelectedData(InlayLayoutByNumber(k->EinlegerNr));
        if (CBEinleger->currentIndex() < 0)
            CBEinleger->SetItemIndex(0);
    } else {
        CBLaenge->setCurrentText(QString::number(d.Length));
        FILPFaktor->setValue(d.LPFactor);
        CBLPFaktorVorgabe->setChecked(true);
        for (int which : lookups)
            applyDefault(*Field(which));
        CBEtiketten->SetItemIndex(0);
        CBEinleger->SetItemIndex(0);
    }
    // Called once for both branches, after the length has been set.
    CBLaengeChange();
}

void TDlgMedien::loadDvd(const TMediumInfo *medium)
{
    // DVDs and external media both keep their data in ExtMed, so the kind has to be checked as
    // well. Otherwise the data of one could land on the other's page.
    const TExtMedInfo *e = medium && medium->MedienArt == MediumKindDvd ? medium->ExtMed() : nullptr;
    if (e) {
        DvdLastDrive = e->LastDrive;
        TxtDvdBezeichnung->setText(e->Bezeichnung);
        TxtDvdLastDrive->setText(e->LastDrive);
        selectFieldData(*Field(mdDvdSystem), e->System);
        selectFieldData(*Field(mdDvdHerst), e->Hersteller);
        selectFieldData(*Field(mdDvdTyp), e->Typ);
    } else {
        DvdLastDrive.clear();
        TxtDvdBezeichnung->clear();
        TxtDvdLastDrive->clear();
        for (int which : { mdDvdSystem, mdDvdHerst, mdDvdTyp })
            applyDefault(*Field(which));
    }
}

void TDlgMedien::loadExternal(const TMediumInfo *medium)
{
    const TExtMedInfo *e = medium && medium->MedienArt == MediumKindExternal ? medium->ExtMed() : nullptr;
    if (e) {
        ExtLastDrive = e->LastDrive;
        ExtSubDirPath = e->SubDirPath;
        // The members keep the plain figures in KB, as the labels hold just the formatted text.
        ExtCapacityKB = e->Kapazitaet;
        ExtFreeKB = e->Verfuegbar;
        TxtExtBezeichnung->setText(e->Bezeichnung);
        TxtExtSubDirPath->setText(e->SubDirPath);
        TxtExtLastDrive->setText(e->LastDrive);
        TxtExtKapazitaet->setText(FormatSizeKB(ExtCapacityKB));
        TxtExtVerfuegbar->setText(FormatSizeKB(ExtFreeKB));
        selectFieldData(*Field(mdExtSystem), e->System);
        selectFieldData(*Field(mdExtHerst), e->Hersteller);
        selectFieldData(*Field(mdExtTyp), e->Typ);
    } else {
        // The members are reset along with the labels, so nothing from a medium loaded earlier
        // remains.
        ExtLastDrive.clear();
        ExtSubDirPath.clear();
        ExtCapacityKB = 0;
        ExtFreeKB = 0;
        for (QLabel *label :
            { TxtExtBezeichnung, TxtExtSubDirPath, TxtExtLastDrive, TxtExtKapazitaet, TxtExtVerfuegbar })
            label->clear();
        for (int which : { mdExtSystem, mdExtHerst, mdExtTyp })
            applyDefault(*Field(which));
    }
}

void TDlgMedien::loadFields(TMediumInfo *medium, const QString &prefix, int number, int kind)
{
    // Fills the whole dialog, from the medium if there is one and otherwise from prefix, number,
    // kind and the defaults. The boxes must have been filled by fillLists before, since entries
    // are selected by looking for their objects.
    FLoading = true;
    const TMediumDialogDefaults &d = MediumDialogDefaults();
    QRadioButton *const radios[] = { RBIntern, RBKassette, RBDVD, RBExtern };
    if (medium) {
        IsNewMedium = false;
        // Kinds run from 1 to 4 and index radios as kind - 1, so 3 picks RBDVD. Anything outside
        // that range, such as 0, is treated as 1 to keep the index valid.
        InitialKind = medium->MedienArt >= 1 && medium->MedienArt <= 4 ? medium->MedienArt : 1;
        NENummer->SetValue(medium->Nummer);
        CBPraefix->setCurrentText(medium->Praefix);
        EdtTitel->setText(medium->Titel);
        selectFieldData(*Field(mdProjekt), medium->Projekt);
        selectFieldData(*Field(mdGenArt), medium->Art);
        TLookupField &location = *Field(mdStandort);
        selectFieldData(location, medium->Standort);
        // The location alone gets its default when the medium's own can't be selected; the other
        // fields keep the result of their selection as it is.
        if (location.box->ComboBox()->currentIndex() < 0)
            applyDefault(location);
        for (int i = 0; i < 6; ++i)
            selectFieldData(*Field(mdAnwInfoA + i), medium->AnwInfo(i));
        CBKlasse->setChecked(medium->KlassenTitel);
        CBAufnTitel->setChecked(medium->ErsterTitel);
        MmInfos->setPlainText(medium->Infos);
        CBKassPic->SetPicNr(medium->SymbolNr);
        // A picture number the box doesn't know falls back to the first picture, provided there is
        // one.
        if (CBKassPic->GetPicNr() < 0 && CBKassPic->Items().Count() > 0)
            CBKassPic->ComboBox()->SetItemIndex(0);
        (medium->SymbolQu == 1 ? RBPicKat : RBPicEigenes)->setChecked(true);
        CBGeschuetzt->setChecked(medium->Geschuetzt);
        radios[InitialKind - 1]->setChecked(true);
        // All four pages are loaded, with the medium passed to the page of its kind and null to
        // the others, which then show defaults or are emptied.
        loadInternal(InitialKind == MediumKindInternal ? medium : nullptr);
        loadCassette(InitialKind == MediumKindCassette ? medium : nullptr);
        loadDvd(InitialKind == MediumKindDvd ? medium : nullptr);
        loadExternal(InitialKind == MediumKindExternal ? medium : nullptr);
        CBMedienArtVorgabe->setChecked(InitialKind == d.Kind);
    } else {
        IsNewMedium = true;
        // A caller without a wish for a kind can pass any value outside 1 to 4, for example 0, and
        // gets the default kind.
        InitialKind = kind >= 1 && kind <= 4 ? kind : d.Kind;
        NENummer->SetValue(ProposeMediumNumber(prefix, number));
        CBPraefix->setCurrentText(prefix);
        EdtTitel->clear();
        CBKlasse->setChecked(false);
        CBAufnTitel->setChecked(false);
        applyDefault(*Field(mdProjekt));
        applyDefault(*Field(mdGenArt));
        applyDefault(*Field(mdStandort));
        for (int i = 0; i < 6; ++i)
            applyDefault(*Field(mdAnwInfoA + i));
        MmInfos->clear();
        RBPicEigenes->setChecked(true);
        if (CBKassPic->Items().Count() > 0)
            CBKassPic->ComboBox()->SetItemIndex(0);
        CBGeschuetzt->setChecked(false);
        loadInternal(nullptr);
        loadCassette(nullptr);
        loadDvd(nullptr);
        loadExternal(nullptr);
        radios[InitialKind - 1]->setChecked(true);
        CBMedienArtVorgabe->setChecked(true);
    }
    // Has to follow both branches, as it reads the radio button they set.
    CBKassPic->SetEnabled(RBPicEigenes->isChecked());
    // The order counts: CurrentKind is set and FLoading cleared before the three updates below, so
    // they run on completely loaded fields.
    CurrentKind = InitialKind;
    FLoading = false;
    RGBArtClick();
    UpdateTitleDisplay();
    updateFreeButton();
}
