#include "MediaModel.h"

#include "CassetteOccupancy.h"
#include "CatalogueSchema.h"
#include "ChangeHub.h"
#include "Collation.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "DeletionCounters.h"
#include "LookupCaches.h"
#include "MediumPlaceAccess.h"
#include "ModelTables.h"
#include "ProgressIndicator.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMyTable.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <limits>

TMediumInfo *CurrentMedium = nullptr;

namespace {

// The medium-number options of the open database ("Medien-Nummern").
bool PrefixesOn()
{
    return DatabaseSettings.Prefix;
}

QString Separator()
{
    return DatabaseSettings.Separator;
}

int DigitCount()
{
    return DatabaseSettings.Digits;
}

bool LeadingZeros()
{
    return DatabaseSettings.LeadingZeros;
}

bool UniqueOverPrefixes()
{
    return DatabaseSettings.NumbersUniqueOverPrefixes;
}

// Prefixes are ordered case-sensitively in the German order, whatever the
// machine's locale says.
int ComparePrefixes(const QString &a, const QString &b)
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return collator.compare(a, b);
}

int CompareNumbers(qint64 a, qint64 b)
{
    const qint64 d = a - b;
    return int(std::clamp<qint64>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int CompareMediumLfdNr(const void *a, const void *b, intptr_t)
{
    const int x = static_cast<const TMediumInfo *>(a)->LfdNr;
    const int y = static_cast<const TMediumInfo *>(b)->LfdNr;
    return x < y ? -1 : (x > y ? 1 : 0);
}

void MediumListName(const void *item, QString &text)
{
    text = MediumNumberText(static_cast<const TMediumInfo *>(item));
}

TSortList &byLfdNr()
{
    static TSortList list(CompareMediumLfdNr, true, DeleteRecord<TMediumInfo>, MediumListName);
    return list;
}

TSortList &inNumberOrder()
{
    static TSortList list(CompareMediumNumberItems, false, nullptr, MediumListName);
    return list;
}

QStringList &prefixes()
{
    static QStringList list;
    return list;
}

bool prefixesExist = false;
int digitsRequired = 0;
TMediumInfo *pseudoMedium = nullptr;

TStandortInfo *&StandortOf(TMediumInfo *medium)
{
    return medium->Standort;
}

TProjektInfo *&ProjektOf(TMediumInfo *medium)
{
    return medium->Projekt;
}

// The location and project lists keep media through these.
void EnsurePlaceAccess()
{
    if (CurrentMediumPlaceAccess().compareNumbers)
        return;
    MediumPlaceAccess access;
    access.standortOf = StandortOf;
    access.projektOf = ProjektOf;
    access.compareNumbers = CompareMediumNumberItems;
    SetMediumPlaceAccess(access);
}

const bool placeAccessInstalled = (EnsurePlaceAccess(), true);

int Number(const TLookupInfo *entry)
{
    return entry ? entry->LfdNr : -1;
}

TLookupInfo *Entry(TLookupClass *cache, qint64 number)
{
    return LookupByNumber(cache, int(number));
}

// The caches whose entries a medium of the kind refers to.
struct KindCaches
{
    TLookupClass *systeme = nullptr;
    TLookupClass *hersteller = nullptr;
    TLookupClass *typen = nullptr;
};

KindCaches CachesOfKind(int kind)
{
    switch (kind) {
    case MediumKindCassette:
        return { KassSystemeLookup, KassHerstellerLookup, KassTypenLookup };
    case MediumKindDvd:
        return { DvdSystemeLookup, DvdHerstellerLookup, DvdTypenLookup };
    case MediumKindExternal:
        return { ExtSystemeLookup, ExtHerstellerLookup, ExtTypenLookup };
    default:
        return {};
    }
}

std::unique_ptr<TMediumDetails> NewDetails(int kind)
{
    const KindCaches caches = CachesOfKind(kind);
    switch (kind) {
    case MediumKindInternal:
        return std::make_unique<TIntMedInfo>();
    case MediumKindCassette: {
        auto details = std::make_unique<TKassettenInfo>();
        details->System = NoneEntryOf(caches.systeme);
        details->Hersteller = NoneEntryOf(caches.hersteller);
        details->Typ = NoneEntryOf(caches.typen);
        details->Videonorm = NoneEntryOf(VideonormenLookup);
        details->TonSpur1 = details->TonSpur2 = details->TonSpur3 = details->TonSpur4
            = NoneEntryOf(SprachenLookup);
        return details;
    }
    case MediumKindDvd:
    case MediumKindExternal: {
        auto details = std::make_unique<TExtMedInfo>();
        details->System = NoneEntryOf(caches.systeme);
        details->Hersteller = NoneEntryOf(caches.hersteller);
        details->Typ = NoneEntryOf(caches.typen);
        return details;
    }
    default:
        return nullptr;
    }
}

void UsePrimaryIndex(TMyTable *table)
{
    table->cancelRange();
    if (!table->indexName().isEmpty())
        table->setIndexName(QString());
}

template<class Write> void WriteAndPost(TMyTable *table, Write write)
{
    try {
        write();
        table->post();
    } catch (...) {
        // Leave no half-written row pending on the shared cursor.
        try {
            table->cancel();
        } catch (...) { }
        throw;
    }
}

int Field(const TMyTable *table, const char *name)
{
    return table->FieldIndex(QString::fromLatin1(name), true);
}

struct MediaFields
{
    explicit MediaFields(const TMyTable *t)
        : lfdNr(Field(t, "LfdNr"))
        , medienArt(Field(t, "MedienArt"))
        , praefix(Field(t, "Praefix"))
        , nummer(Field(t, "Nummer"))
        , titel(Field(t, "Titel"))
        , geschuetzt(Field(t, "Geschuetzt"))
        , projekt(Field(t, "Projekt"))
        , art(Field(t, "Art"))
        , standort(Field(t, "Standort"))
        , symbolQu(Field(t, "SymbolQu"))
        , symbolNr(Field(t, "SymbolNr"))
        , klassenTitel(Field(t, "KlassenTitel"))
        , ersterTitel(Field(t, "ErsterTitel"))
        , infos(Field(t, "Infos"))
        , anwInfo { Field(t, "AnwInfoA"), Field(t, "AnwInfoB"), Field(t, "AnwInfoC"), Field(t, "AnwInfoD"),
            Field(t, "AnwInfoE"), Field(t, "AnwInfoF") }
    { }
    int lfdNr, medienArt, praefix, nummer, titel, geschuetzt, projekt, art, standort, symbolQu, symbolNr,
        klassenTitel, ersterTitel, infos;
    std::array<int, 6> anwInfo;
};

struct CassetteFields
{
    explicit CassetteFields(const TMyTable *t)
        : mediumNr(Field(t, "MediumNr"))
        , laenge(Field(t, "Laenge"))
        , system(Field(t, "System"))
        , hersteller(Field(t, "Hersteller"))
        , typ(Field(t, "Typ"))
        , videonorm(Field(t, "Videonorm"))
        , tonSpur { Field(t, "TonSpur1"), Field(t, "TonSpur2"), Field(t, "TonSpur3"), Field(t, "TonSpur4") }
        , lpFaktor(Field(t, "LPFaktor"))
        , etikettNr(Field(t, "EtikettNr"))
        , einlegerNr(Field(t, "EinlegerNr"))
    { }
    int mediumNr, laenge, system, hersteller, typ, videonorm;
    std::array<int, 4> tonSpur;
    int lpFaktor, etikettNr, einlegerNr;

    void Read(const TMyTable *t, TKassettenInfo *k) const
    {
        const KindCaches caches = CachesOfKind(MediumKindCassette);
        k->Laenge = int(t->asInteger(laenge)) * 60;
        k->System = Entry(caches.systeme, t->asInteger(system));
        k->Hersteller = Entry(caches.hersteller, t->asInteger(hersteller));
        k->Typ = Entry(caches.typen, t->asInteger(typ));
        k->Videonorm = Entry(VideonormenLookup, t->asInteger(videonorm));
        k->TonSpur1 = Entry(SprachenLookup, t->asInteger(tonSpur[0]));
        k->TonSpur2 = Entry(SprachenLookup, t->asInteger(tonSpur[1]));
        k->TonSpur3 = Entry(SprachenLookup, t->asInteger(tonSpur[2]));
        k->TonSpur4 = Entry(SprachenLookup, t->asInteger(tonSpur[3]));
        k->LPFaktor = float(t->asFloat(lpFaktor));
        k->EtikettNr = int(t->asInteger(etikettNr));
        k->EinlegerNr = int(t->asInteger(einlegerNr));
    }
    void Write(TMyTable *t, const TKassettenInfo *k) const
    {
        t->setValue(laenge, k->Laenge / 60);
        t->setValue(system, Number(k->System));
        t->setValue(hersteller, Number(k->Hersteller));
        t->setValue(typ, Number(k->Typ));
        t->setValue(videonorm, Number(k->Videonorm));
        t->setValue(tonSpur[0], Number(k->TonSpur1));
        t->setValue(tonSpur[1], Number(k->TonSpur2));
        t->setValue(tonSpur[2], Number(k->TonSpur3));
        t->setValue(tonSpur[3], Number(k->TonSpur4));
        t->setValue(lpFaktor, double(k->LPFaktor));
        t->setValue(etikettNr, k->EtikettNr);
        t->setValue(einlegerNr, k->EinlegerNr);
    }
};

struct ExtMedFields
{
    explicit ExtMedFields(const TMyTable *t)
        : mediumNr(Field(t, "MediumNr"))
        , bezeichnung(Field(t, "Bezeichnung"))
        , system(Field(t, "System"))
        , hersteller(Field(t, "Hersteller"))
        , typ(Field(t, "Typ"))
        , lastDrive(Field(t, "LastDrive"))
        , subDirPath(Field(t, "SubDirPath"))
        , kapazitaet(Field(t, "Kapazitaet"))
        , verfuegbar(Field(t, "Verfuegbar"))
    { }
    int mediumNr, bezeichnung, system, hersteller, typ, lastDrive, subDirPath, kapazitaet, verfuegbar;

    void Read(const TMyTable *t, TExtMedInfo *e, int kind) const
    {
        // Kind 3 and kind 4 share the table; the kind picks the caches.
        const KindCaches caches = CachesOfKind(kind);
        e->Bezeichnung = t->asString(bezeichnung);
        e->System = Entry(caches.systeme, t->asInteger(system));
        e->Hersteller = Entry(caches.hersteller, t->asInteger(hersteller));
        e->Typ = Entry(caches.typen, t->asInteger(typ));
        e->LastDrive = t->asString(lastDrive);
        e->SubDirPath = t->asString(subDirPath);
        e->Kapazitaet = int(t->asInteger(kapazitaet));
        e->Verfuegbar = int(t->asInteger(verfuegbar));
    }
    void Write(TMyTable *t, const TExtMedInfo *e) const
    {
        t->setValue(bezeichnung, e->Bezeichnung);
        t->setValue(system, Number(e->System));
        t->setValue(hersteller, Number(e->Hersteller));
        t->setValue(typ, Number(e->Typ));
        t->setValue(lastDrive, e->LastDrive);
        t->setValue(subDirPath, e->SubDirPath);
        t->setValue(kapazitaet, e->Kapazitaet);
        t->setValue(verfuegbar, e->Verfuegbar);
    }
};

struct IntMedFields
{
    explicit IntMedFields(const TMyTable *t)
        : mediumNr(Field(t, "MediumNr"))
        , verzeichnis(Field(t, "Verzeichnis"))
    { }
    int mediumNr, verzeichnis;
};

// The values of details whose row is missing.
void SetMissingRowValues(TMediumInfo *medium)
{
    if (TKassettenInfo *k = medium->Kassette()) {
        k->EtikettNr = -1;
        k->EinlegerNr = -1;
    } else if (TExtMedInfo *e = medium->ExtMed()) {
        e->Bezeichnung = QStringLiteral("???");
        e->SubDirPath = QStringLiteral("/"); // the medium's root folder
    }
}

// Walks a details table in MediumNr order alongside the media, which are
// read in LfdNr order, so that loading reads every table once.
class DetailsCursor
{
public:
    DetailsCursor(TMyTable *table, int keyField)
        : m_table(table)
        , m_key(keyField)
    {
        UsePrimaryIndex(m_table);
        m_table->first();
    }
    // True when the cursor stands on the row of that medium.
    bool Seek(int mediumNr)
    {
        while (!m_table->eof() && m_table->asInteger(m_key) < mediumNr)
            m_table->next();
        return !m_table->eof() && m_table->asInteger(m_key) == mediumNr;
    }
    const TMyTable *Table() const { return m_table; }

private:
    TMyTable *m_table;
    int m_key;
};

bool FindRowOf(TMyTable *table, int mediumNr)
{
    UsePrimaryIndex(table);
    return mediumNr >= 0 && table->findKey({ mediumNr });
}

// Edits the row of the medium in a kind table, or appends one for it.
void EditOrAppendFor(TMyTable *table, int keyField, int mediumNr)
{
    if (FindRowOf(table, mediumNr)) {
        table->edit();
    } else {
        table->append();
        table->setValue(keyField, mediumNr);
    }
}

void SaveDetails(const TMediumInfo *medium)
{
    if (const TKassettenInfo *k = medium->Kassette()) {
        TMyTable *table = ModelTable(TableNames::Kassetten);
        const CassetteFields fields(table);
        WriteAndPost(table, [&] {
            EditOrAppendFor(table, fields.mediumNr, medium->LfdNr);
            fields.Write(table, k);
        });
    } else if (const TExtMedInfo *e = medium->ExtMed()) {
        TMyTable *table = ModelTable(TableNames::ExtMedien);
        const ExtMedFields fields(table);
        WriteAndPost(table, [&] {
            EditOrAppendFor(table, fields.mediumNr, medium->LfdNr);
            fields.Write(table, e);
        });
    } else if (const TIntMedInfo *i = medium->IntMed()) {
        TMyTable *table = ModelTable(TableNames::IntMedien);
        const IntMedFields fields(table);
        WriteAndPost(table, [&] {
            EditOrAppendFor(table, fields.mediumNr, medium->LfdNr);
            table->setValue(fields.verzeichnis, i->Verzeichnis);
        });
    }
}

QString DetailsTableOfKind(int kind)
{
    switch (kind) {
    case MediumKindCassette:
        return TableNames::Kassetten;
    case MediumKindInternal:
        return TableNames::IntMedien;
    default:
        return TableNames::ExtMedien;
    }
}

void DeleteDetailsRow(int kind, int mediumNr)
{
    TMyTable *table = ModelTable(DetailsTableOfKind(kind));
    if (FindRowOf(table, mediumNr))
        table->remove();
}

TMediumInfo *FindByLfdNr(int lfdNr)
{
    return ::FindByLfdNr<TMediumInfo>(byLfdNr(), lfdNr);
}

// The first index whose medium sorts after the probe.
int UpperBound(const TMediumInfo &probe)
{
    const TSortList &list = inNumberOrder();
    int low = 0;
    int high = list.Count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (CompareMediumNumbers(list.Item<TMediumInfo>(mid), &probe) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

bool SamePrefix(const TMediumInfo *a, const TMediumInfo *b)
{
    return ComparePrefixes(a->Praefix, b->Praefix) == 0;
}

QString RecordingLine(const TAufnInfo *recording)
{
    return ToSingleLine(JoinTitle(recording->Artikel, recording->Titel, false));
}

void WriteMediumColumn(TMediumInfo *medium, const char *fieldName, int value)
{
    if (medium->LfdNr < 0)
        return;
    TMyTable *table = ModelTable(TableNames::Medien);
    const int field = Field(table, fieldName);
    UsePrimaryIndex(table);
    if (!table->findKey({ medium->LfdNr }))
        return;
    table->edit();
    WriteAndPost(table, [&] { table->setValue(field, value); });
}

void AddPrefix(const QString &prefix)
{
    QStringList &list = prefixes();
    const auto position
        = std::lower_bound(list.begin(), list.end(), prefix, [](const QString &a, const QString &b) {
              const int c = engine::compareGerman(a, b);
              return c != 0 ? c < 0 : a < b;
          });
    if (position == list.end() || *position != prefix)
        list.insert(position, prefix);
}

} // namespace

TSortList &MediaByLfdNr()
{
    return byLfdNr();
}

TSortList &MediaInNumberOrder()
{
    return inNumberOrder();
}

const QStringList &MediumPrefixes()
{
    return prefixes();
}

bool MediumPrefixesExist()
{
    return prefixesExist;
}

int MediumDigitsRequired()
{
    return digitsRequired;
}

TMediumInfo *PseudoMedium()
{
    if (!pseudoMedium)
        CreatePseudoMedium();
    return pseudoMedium;
}

void CreatePseudoMedium()
{
    if (pseudoMedium)
        return;
    pseudoMedium = new TMediumInfo;
    pseudoMedium->MedienArt = MediumKindPseudo;
}

TMediumKinds MediumKindSet(std::initializer_list<int> kinds)
{
    TMediumKinds set = 0;
    for (int kind : kinds) {
        if (kind >= 0 && kind < 8)
            set |= MediumKindBit(kind);
    }
    return set;
}

TMediumInfo *NewMediumInfo(int kind)
{
    EnsurePlaceAccess();
    auto *medium = new TMediumInfo;
    medium->MedienArt = quint8(kind);
    medium->Projekt = OhneProjekt();
    medium->Standort = DefaultStandort();
    medium->Art = NoneEntryOf(GenArtenLookup);
    for (int i = 0; i < 6; ++i)
        medium->AnwInfo(i) = NoneEntryOf(MedAnwInfoLookups[i]);
    medium->Details = NewDetails(kind);
    return medium;
}

void FreeMediumInfo(TMediumInfo *medium)
{
    try {
        delete medium;
    } catch (...) { }
}

void LoadMedia()
{
    EnsurePlaceAccess();
    TMyTable *table = ModelTable(TableNames::Medien);
    const MediaFields fields(table);
    TMyTable *cassettes = ModelTable(TableNames::Kassetten);
    TMyTable *extMedia = ModelTable(TableNames::ExtMedien);
    TMyTable *intMedia = ModelTable(TableNames::IntMedien);
    const CassetteFields cassetteFields(cassettes);
    const ExtMedFields extFields(extMedia);
    const IntMedFields intFields(intMedia);

    CurrentMedium = nullptr;
    TSortList &all = byLfdNr();
    TSortList &ordered = inNumberOrder();
    all.Clear();
    ordered.Clear();
    prefixesExist = false;
    prefixes().clear();
    all.SetSorted(false);
    ordered.SetSorted(false);
    SetStandortMediaSorted(false);
    SetProjektMediaSorted(false);

    DetailsCursor cassetteRows(cassettes, cassetteFields.mediumNr);
    DetailsCursor extRows(extMedia, extFields.mediumNr);
    DetailsCursor intRows(intMedia, intFields.mediumNr);
    int largest = 0;

    UsePrimaryIndex(table);
    for (table->first(); !table->eof(); table->next()) {
        TMediumInfo *medium = NewMediumInfo(int(table->asInteger(fields.medienArt)));
        medium->LfdNr = int(table->asInteger(fields.lfdNr));
        medium->Nummer = int(table->asInteger(fields.nummer));
        medium->Praefix = table->asString(fields.praefix);
        medium->Titel = table->asString(fields.titel);
        medium->Geschuetzt = table->asBoolean(fields.geschuetzt);
        medium->Projekt = ProjektOfMedium(int(table->asInteger(fields.projekt)), medium);
        medium->Art = Entry(GenArtenLookup, table->asInteger(fields.art));
        for (int i = 0; i < 6; ++i)
            medium->AnwInfo(i) = Entry(MedAnwInfoLookups[i], table->asInteger(fields.anwInfo[i]));
        medium->Standort = StandortByLfdNr(int(table->asInteger(fields.standort)));
        medium->SymbolQu = int(table->asInteger(fields.symbolQu));
        medium->SymbolNr = std::max(0, int(table->asInteger(fields.symbolNr)));
        medium->KlassenTitel = table->asBoolean(fields.klassenTitel);
        medium->ErsterTitel = table->asBoolean(fields.ersterTitel);
        medium->Infos = table->asString(fields.infos);

        if (TKassettenInfo *k = medium->Kassette()) {
            if (cassetteRows.Seek(medium->LfdNr))
                cassetteFields.Read(cassetteRows.Table(), k);
            else
                SetMissingRowValues(medium);
        } else if (TExtMedInfo *e = medium->ExtMed()) {
            if (extRows.Seek(medium->LfdNr))
                extFields.Read(extRows.Table(), e, medium->MedienArt);
            else
                SetMissingRowValues(medium);
        } else if (TIntMedInfo *i = medium->IntMed()) {
            if (intRows.Seek(medium->LfdNr))
                i->Verzeichnis = intRows.Table()->asString(intFields.verzeichnis);
        }

        if (medium->Standort)
            medium->Standort->Medien.Add(medium);
        AddPrefix(medium->Praefix);
        if (!medium->Praefix.trimmed().isEmpty())
            prefixesExist = true;
        largest = std::max(largest, medium->Nummer);
        all.Add(medium);
        ordered.Add(medium);
        // The views hear of the loaded catalogue as a whole, not per medium.
        ComputeCassetteOccupancy(medium);
    }

    all.SetSorted(true);
    ordered.SetSorted(true);
    SetStandortMediaSorted(true);
    SetProjektMediaSorted(true);

    if (ordered.Count() > 0) {
        const int stored = DatabaseIni
            ? DatabaseIni->ReadInteger(QStringLiteral("Status"), QStringLiteral("Kassette"), -1)
            : -1;
        CurrentMedium = MediumByLfdNr(stored);
        if (CurrentMedium == PseudoMedium())
            CurrentMedium = ordered.Item<TMediumInfo>(0);
    }
    if (largest > 999)
        digitsRequired = 4;
    else if (largest > 99)
        digitsRequired = 3;
    else if (largest > 9)
        digitsRequired = 2;
    ProgressLine->Step();
}

void FreeMedia()
{
    if (CurrentMedium && DatabaseIni)
        DatabaseIni->WriteInteger(QStringLiteral("Status"), QStringLiteral("Kassette"), CurrentMedium->LfdNr);
    CurrentMedium = nullptr;
    inNumberOrder().Clear();
    byLfdNr().Clear();
    delete pseudoMedium;
    pseudoMedium = nullptr;
}

bool SaveMediumRow(TMediumInfo *medium)
{
    TMyTable *table = ModelTable(TableNames::Medien);
    const MediaFields f(table);
    UsePrimaryIndex(table);
    const bool appended = !(medium->LfdNr >= 0 && table->findKey({ medium->LfdNr }));
    if (appended)
        table->append();
    else
        table->edit();
    WriteAndPost(table, [&] {
        table->setValue(f.medienArt, int(medium->MedienArt));
        table->setValue(f.praefix, medium->Praefix);
        table->setValue(f.nummer, medium->Nummer);
        table->setValue(f.titel, medium->Titel);
        table->setValue(f.geschuetzt, medium->Geschuetzt);
        table->setValue(f.projekt, medium->Projekt ? medium->Projekt->LfdNr : 0);
        table->setValue(f.art, Number(medium->Art));
        table->setValue(f.standort, medium->Standort ? medium->Standort->LfdNr : 0);
        table->setValue(f.symbolQu, medium->SymbolQu);
        table->setValue(f.symbolNr, medium->SymbolNr);
        table->setValue(f.klassenTitel, medium->KlassenTitel);
        table->setValue(f.ersterTitel, medium->ErsterTitel);
        table->setValue(f.infos, medium->Infos);
        for (int i = 0; i < 6; ++i)
            table->setValue(f.anwInfo[i], Number(medium->AnwInfo(i)));
    });
    if (appended) {
        // Also for a medium whose row had gone: its details, lendings and
        // recordings must name the row it is stored under now.
        const int old = medium->LfdNr;
        medium->LfdNr = int(table->asInteger(f.lfdNr));
        if (old >= 0 && byLfdNr().IndexOf(medium) >= 0)
            byLfdNr().Resort();
    }
    return appended;
}

bool SaveMedium(TMediumInfo *medium)
{
    const int oldLfdNr = medium->LfdNr;
    TMyTable *table = ModelTable(TableNames::Medien);
    try {
        engine::Transaction transaction(*table->database());
        const bool appended = SaveMediumRow(medium);
        SaveDetails(medium);
        transaction.commit();
        return appended;
    } catch (...) {
        // The rows are rolled back; so is the number the medium was given.
        if (medium->LfdNr != oldLfdNr) {
            medium->LfdNr = oldLfdNr;
            if (byLfdNr().IndexOf(medium) >= 0)
                byLfdNr().Resort();
        }
        throw;
    }
}

void InsertMedium(TMediumInfo *medium)
{
    EnsurePlaceAccess();
    SaveMedium(medium);
    // Binary look-ups: a bulk import inserts thousands of media.
    if (FindByLfdNr(medium->LfdNr) != medium)
        byLfdNr().Add(medium);
    if (MediumNumberOrderIndex(medium) < 0)
        inNumberOrder().Add(medium);
    if (medium->Projekt)
        medium->Projekt->Medien.AddUnique(medium);
    if (medium->Standort)
        medium->Standort->Medien.AddUnique(medium);
}

bool DeleteMediumRows(TMediumInfo *medium)
{
    if (!medium || medium->LfdNr < 0)
        return false;
    TMyTable *table = ModelTable(TableNames::Medien);
    engine::Transaction transaction(*table->database());
    DeleteDetailsRow(medium->MedienArt, medium->LfdNr);
    UsePrimaryIndex(table);
    bool rowDeleted = false;
    if (table->findKey({ medium->LfdNr })) {
        table->remove();
        rowDeleted = true;
    }
    transaction.commit();
    return rowDeleted;
}

void ForgetMedium(TMediumInfo *&medium)
{
    if (!medium)
        return;
    // The caller takes the medium out of its places first; a list that still
    // holds it must not keep a freed medium.
    if (medium->Standort)
        medium->Standort->Medien.Extract(medium);
    if (medium->Projekt)
        medium->Projekt->Medien.Extract(medium);
    if (CurrentMedium == medium)
        CurrentMedium = nullptr;
    inNumberOrder().Extract(medium);
    byLfdNr().Extract(medium);
    FreeMediumInfo(medium);
    medium = nullptr;
}

void SetMediumKind(TMediumInfo *medium, int kind)
{
    if (!medium || medium->MedienArt == kind)
        return;
    if (medium->LfdNr >= 0 && medium->Details)
        DeleteDetailsRow(medium->MedienArt, medium->LfdNr);
    medium->Details = NewDetails(kind);
    medium->MedienArt = quint8(kind);
}

void SetMediumProjekt(TMediumInfo *medium, TProjektInfo *project)
{
    if (!medium)
        return;
    EnsurePlaceAccess();
    // The row first: when it cannot be written, memory stays as it was.
    WriteMediumColumn(medium, "Projekt", project ? project->LfdNr : 0);
    MoveMediumToProjekt(medium, project);
    medium->Projekt = project;
    NotifyMediumChanged(medium);
}

void SetMediumStandort(TMediumInfo *medium, TStandortInfo *location)
{
    if (!medium)
        return;
    EnsurePlaceAccess();
    WriteMediumColumn(medium, "Standort", location ? location->LfdNr : 0);
    MoveMediumToStandort(medium, location);
    medium->Standort = location;
    NotifyMediumChanged(medium);
}

TMediumInfo *MediumByLfdNr(int lfdNr)
{
    TMediumInfo *medium = FindByLfdNr(lfdNr);
    return medium ? medium : PseudoMedium();
}

TMediumInfo *MediumByNumber(const QString &prefix, int number)
{
    TMediumInfo probe;
    probe.Praefix = PrefixesOn() ? prefix : QString();
    probe.Nummer = number;
    const TSortList &list = inNumberOrder();
    int index = 0;
    if (list.Find(&probe, index))
        return list.Item<TMediumInfo>(index);
    return nullptr;
}

int MediumPositionOf(const QString &prefix, int number)
{
    const TSortList &list = inNumberOrder();
    const int count = list.Count();
    if (count == 0)
        return -1;
    if (count == 1)
        return 0;
    TMediumInfo probe;
    probe.Praefix = prefix;
    probe.Nummer = number;
    const int after = UpperBound(probe);
    if (after == 0)
        return 0;
    if (after == count)
        return count - 1;
    const int i = after - 1;
    // A number between two prefixes belongs to the group of its own prefix.
    if (!UniqueOverPrefixes() && !SamePrefix(list.Item<TMediumInfo>(i), &probe)
        && SamePrefix(list.Item<TMediumInfo>(after), &probe))
        return after;
    return i;
}

TMediumInfo *NearestMedium(const QString &prefix, int number)
{
    const int index = MediumPositionOf(prefix, number);
    return index < 0 ? nullptr : inNumberOrder().Item<TMediumInfo>(index);
}

TMediumInfo *FirstMedium()
{
    const TSortList &list = inNumberOrder();
    return list.Count() > 0 ? list.Item<TMediumInfo>(0) : nullptr;
}

TMediumInfo *LastMedium()
{
    const TSortList &list = inNumberOrder();
    return list.Count() > 0 ? list.Item<TMediumInfo>(list.Count() - 1) : nullptr;
}

int MediumNumberOrderIndex(const TMediumInfo *medium)
{
    if (!medium)
        return -1;
    const TSortList &list = inNumberOrder();
    if (!list.Sorted())
        return list.IndexOf(medium);
    // Find stops at whichever of equal numbers it meets first; the medium is
    // somewhere among them.
    int index = 0;
    if (!list.Find(medium, index))
        return -1;
    while (index > 0 && CompareMediumNumbers(list.Item<TMediumInfo>(index - 1), medium) == 0)
        --index;
    for (int i = index; i < list.Count() && CompareMediumNumbers(list.Item<TMediumInfo>(i), medium) == 0;
         ++i) {
        if (list.Items(i) == medium)
            return i;
    }
    return -1;
}

TMediumInfo *NextMedium(TMediumInfo *medium)
{
    const int index = MediumNumberOrderIndex(medium);
    const TSortList &list = inNumberOrder();
    if (index < 0 || index + 1 >= list.Count())
        return medium;
    return list.Item<TMediumInfo>(index + 1);
}

TMediumInfo *PreviousMedium(TMediumInfo *medium)
{
    const int index = MediumNumberOrderIndex(medium);
    if (index <= 0)
        return medium;
    return inNumberOrder().Item<TMediumInfo>(index - 1);
}

int CompareMediumNumbers(const TMediumInfo *a, const TMediumInfo *b)
{
    if (!UniqueOverPrefixes()) {
        if (const int c = ComparePrefixes(a->Praefix, b->Praefix))
            return c;
    }
    return CompareNumbers(a->Nummer, b->Nummer);
}

int CompareMediumNumberItems(const void *a, const void *b, intptr_t)
{
    return CompareMediumNumbers(static_cast<const TMediumInfo *>(a), static_cast<const TMediumInfo *>(b));
}

QString FormatMediumNumber(const QString &prefix, int number, bool withSeparator)
{
    QString text;
    if (PrefixesOn() && !prefix.isEmpty()) {
        text = prefix;
        if (withSeparator)
            text += Separator();
    }
    text += LeadingZeros() ? ZeroPad(number, DigitCount()) : QString::number(number);
    return text;
}

QString MediumNumberText(const TMediumInfo *medium)
{
    return medium ? FormatMediumNumber(medium->Praefix, medium->Nummer, true) : QString();
}

QString PrefixFromNumberText(const QString &text)
{
    const QString separator = Separator();
    if (!PrefixesOn() || separator.isEmpty())
        return QString();
    const qsizetype position = text.indexOf(separator);
    return position < 0 ? QString() : text.left(position);
}

int NextFreeMediumNumber(const TMediumInfo *medium)
{
    const TSortList &list = inNumberOrder();
    if (list.Count() == 0 || !medium)
        return 1;
    const int index = MediumNumberOrderIndex(medium);
    if (index < 0)
        return medium->Nummer;
    const bool byPrefix = !UniqueOverPrefixes();
    int candidate = medium->Nummer + 1;
    for (int i = index + 1; i < list.Count(); ++i) {
        const TMediumInfo *next = list.Item<TMediumInfo>(i);
        if (byPrefix && !SamePrefix(next, medium))
            break;
        // A number held twice (prefixes that no longer count) is passed over,
        // so that the answer is never a number that exists.
        if (next->Nummer < candidate)
            continue;
        if (next->Nummer != candidate)
            break;
        ++candidate;
    }
    return candidate;
}

bool MediumNumberExceeds(int digits)
{
    int limit = 0;
    switch (digits) {
    case 1:
        limit = 9;
        break;
    case 2:
        limit = 99;
        break;
    case 3:
        limit = 999;
        break;
    default:
        return false;
    }
    const TSortList &list = byLfdNr();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Item<TMediumInfo>(i)->Nummer > limit)
            return true;
    }
    return false;
}

bool MediumPrefixLongerThan(int length)
{
    const TSortList &list = byLfdNr();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Item<TMediumInfo>(i)->Praefix.size() > length)
            return true;
    }
    return false;
}

bool MediumKindUsed(int kind)
{
    const TSortList &list = byLfdNr();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Item<TMediumInfo>(i)->MedienArt == kind)
            return true;
    }
    return false;
}

TAufnInfo *FirstRealRecording(const TMediumInfo *medium)
{
    if (!medium)
        return nullptr;
    for (int i = 0; i < medium->AufnListe.Count(); ++i) {
        auto *recording = medium->AufnListe.Item<TAufnInfo>(i);
        if (!IsFreeLongPlayArea(recording))
            return recording;
    }
    return nullptr;
}

QString MediumTitleText(const TMediumInfo *medium)
{
    if (!medium)
        return QString();
    if (medium->KlassenTitel || medium->ErsterTitel) {
        if (const TAufnInfo *first = FirstRealRecording(medium)) {
            if (medium->KlassenTitel && first->Klasse && first->Klasse != NoneEntryOf(KlassenLookup))
                return first->Klasse->Name;
            if (medium->ErsterTitel)
                return RecordingLine(first);
        }
    }
    return ToSingleLine(medium->Titel);
}

int MediumSymbolNr(const TMediumInfo *medium)
{
    if (!medium)
        return 0;
    int source = medium->SymbolQu;
    if (source > 0 && medium->AufnListe.Count() == 0)
        source = 0;
    if (source == 1) {
        const auto *first = medium->AufnListe.Item<TAufnInfo>(0);
        return first->Kategorie ? first->Kategorie->PicNr : 0;
    }
    return std::max(0, medium->SymbolNr);
}

QString MediumSummaryText(const TMediumInfo *medium)
{
    if (!medium)
        return QString();
    const QString number = MediumNumberText(medium);
    const QString title = MediumTitleText(medium);
    if (const TKassettenInfo *k = medium->Kassette()) {
        QString text = QStringLiteral("%1 [B:%2 | F:%3")
                           .arg(number, ZeroPad(k->ZeitBelegt / 60, 3),
                               ZeroPad((k->Spielzeit - k->ZeitBelegt) / 60, 3));
        if (!title.isEmpty())
            text += QStringLiteral(" | ") + title;
        return text + QLatin1Char(']');
    }
    if (title.isEmpty())
        return number;
    return number + QStringLiteral(" [") + title + QLatin1Char(']');
}

QString MediumContentsText(const TMediumInfo *medium)
{
    QStringList lines;
    if (medium) {
        for (int i = 0; i < medium->AufnListe.Count(); ++i) {
            const auto *recording = medium->AufnListe.Item<TAufnInfo>(i);
            if (!IsFreeLongPlayArea(recording))
                lines.append(QStringLiteral("%1: %2").arg(recording->LaufNr).arg(RecordingLine(recording)));
        }
    }
    return lines.isEmpty() ? QStringLiteral("(leer)") : lines.join(QLatin1Char('\r'));
}

void AddRecordingToMediumList(TAufnInfo *recording)
{
    if (recording && recording->Medium)
        recording->Medium->AufnListe.Add(recording);
}

int CountMediaInRange(const TMediumInfo *from, const TMediumInfo *to, TMediumKinds kinds)
{
    if (!from || !to)
        return 0;
    const int start = MediumNumberOrderIndex(from);
    const int end = MediumNumberOrderIndex(to);
    if (start < 0 || end < 0)
        return 0;
    if (kinds == AllMediumKinds)
        return std::abs(end - start) + 1;
    if (end < start)
        return 0;
    const TSortList &list = inNumberOrder();
    int count = 0;
    for (int i = start; i <= end; ++i) {
        if (kinds & MediumKindBit(list.Item<TMediumInfo>(i)->MedienArt))
            ++count;
    }
    return count;
}

int CountTitlesInRange(const TMediumInfo *from, const TMediumInfo *to, TMediumKinds kinds)
{
    if (!from || !to)
        return 0;
    const int start = MediumNumberOrderIndex(from);
    const int end = MediumNumberOrderIndex(to);
    if (start < 0 || end < 0 || end < start)
        return 0;
    const TSortList &list = inNumberOrder();
    int count = 0;
    for (int i = start; i <= end; ++i) {
        const auto *medium = list.Item<TMediumInfo>(i);
        if (kinds & MediumKindBit(medium->MedienArt))
            count += medium->AufnListe.Count();
    }
    return count;
}

int MediumKeyOf(const TMediumInfo *medium)
{
    return medium ? medium->LfdNr : -1;
}

QString MediumNumberTextByLfdNr(int lfdNr, TMediumInfo **medium)
{
    TMediumInfo *found = MediumByLfdNr(lfdNr);
    if (medium)
        *medium = found;
    return MediumNumberText(found);
}

namespace {

TLookupInfo *KassEntry(const TMediumInfo *medium, TLookupInfo *TKassettenInfo::*field, TLookupClass *cache)
{
    const TKassettenInfo *k = medium ? medium->Kassette() : nullptr;
    return k && k->*field ? k->*field : NoneEntryOf(cache);
}

TLookupInfo *ExtEntry(
    const TMediumInfo *medium, int kind, TLookupInfo *TExtMedInfo::*field, TLookupClass *cache)
{
    const TExtMedInfo *e = medium && medium->MedienArt == kind ? medium->ExtMed() : nullptr;
    return e && e->*field ? e->*field : NoneEntryOf(cache);
}

} // namespace

TLookupInfo *KassSystemOf(const TMediumInfo *medium)
{
    return KassEntry(medium, &TKassettenInfo::System, KassSystemeLookup);
}

TLookupInfo *KassHerstellerOf(const TMediumInfo *medium)
{
    return KassEntry(medium, &TKassettenInfo::Hersteller, KassHerstellerLookup);
}

TLookupInfo *KassTypOf(const TMediumInfo *medium)
{
    return KassEntry(medium, &TKassettenInfo::Typ, KassTypenLookup);
}

TLookupInfo *KassVideonormOf(const TMediumInfo *medium)
{
    return KassEntry(medium, &TKassettenInfo::Videonorm, VideonormenLookup);
}

TLookupInfo *DvdSystemOf(const TMediumInfo *medium)
{
    return ExtEntry(medium, MediumKindDvd, &TExtMedInfo::System, DvdSystemeLookup);
}

TLookupInfo *DvdHerstellerOf(const TMediumInfo *medium)
{
    return ExtEntry(medium, MediumKindDvd, &TExtMedInfo::Hersteller, DvdHerstellerLookup);
}

TLookupInfo *DvdTypOf(const TMediumInfo *medium)
{
    return ExtEntry(medium, MediumKindDvd, &TExtMedInfo::Typ, DvdTypenLookup);
}

TLookupInfo *ExtSystemOf(const TMediumInfo *medium)
{
    return ExtEntry(medium, MediumKindExternal, &TExtMedInfo::System, ExtSystemeLookup);
}

TLookupInfo *ExtHerstellerOf(const TMediumInfo *medium)
{
    return ExtEntry(medium, MediumKindExternal, &TExtMedInfo::Hersteller, ExtHerstellerLookup);
}

TLookupInfo *ExtTypOf(const TMediumInfo *medium)
{
    return ExtEntry(medium, MediumKindExternal, &TExtMedInfo::Typ, ExtTypenLookup);
}
