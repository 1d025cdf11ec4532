/*
 * Carries the kind-dependent part of a medium between its record and one of three tables:
 * cassettes, external media (shared by two kinds) and internal media. Which of Kassette(),
 * ExtMed() and IntMed() gives a pointer decides the table. The field structs hold resolved column
 * positions and serve loading, single saves and bulk saves alike. Loading fills details that
 * already exist and must meet the media in ascending LfdNr; saving needs an LfdNr that is already
 * assigned, because it is the key of the details row. The bulk path falls back to the single save
 * whenever a row might already exist.
 */
#include "MediumDetails.h"

#include "BulkInsert.h"
#include "CatalogueSchema.h"
#include "LookupCaches.h"
#include "ModelTables.h"
#include "TLookupClass.h"
#include "TMyTable.h"
#include "TableWrites.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

// An unset entry is stored as -1.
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
    // The three stay nullptr for a kind that has no such entries.
    TLookupClass *systeme = nullptr;
    TLookupClass *hersteller = nullptr;
    TLookupClass *typen = nullptr;
};

// The two kinds that share the external table differ here, so the same stored number means another
// entry for each of them. Internal and unknown kinds give three null caches.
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

struct CassetteFields
{
    // Resolves the column names once, so that reading or writing many rows works with positions
    // only. The positions belong to the table as it is open now.
    explicit CassetteFields(const TMyTable *t)
        : mediumNr(RequiredField(t, "MediumNr"))
        , laenge(RequiredField(t, "Laenge"))
        , system(RequiredField(t, "System"))
        , hersteller(RequiredField(t, "Hersteller"))
        , typ(RequiredField(t, "Typ"))
        , videonorm(RequiredField(t, "Videonorm"))
        , tonSpur { RequiredField(t, "TonSpur1"), RequiredField(t, "TonSpur2"), RequiredField(t, "TonSpur3"),
            RequiredField(t, "TonSpur4") }
        , lpFaktor(RequiredField(t, "LPFaktor"))
        , etikettNr(RequiredField(t, "EtikettNr"))
        , einlegerNr(RequiredField(t, "EinlegerNr"))
    { }
    int mediumNr, laenge, system, hersteller, typ, videonorm;
    // Index 0 to 3 stands for TonSpur1 to TonSpur4.
    std::array<int, 4> tonSpur;
    int lpFaktor, etikettNr, einlegerNr;

    void Read(const TMyTable *t, TKassettenInfo *k) const
    {
        const KindCaches caches = CachesOfKind(MediumKindCassette);
        // The record holds sixty times the stored value: 90 in the row becomes 5400 here. Write
        // divides by the same factor, so the two must change together.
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
    // For the table object and for the bulk writer of an import alike.
    template<class Row> void Write(Row &t, const TKassettenInfo *k) const
    {
        // Integer division drops the remainder: 5430 is stored as 90 and comes back as 5400.
        t.setValue(laenge, k->Laenge / 60);
        t.setValue(system, Number(k->System));
        t.setValue(hersteller, Number(k->Hersteller));
        t.setValue(typ, Number(k->Typ));
        t.setValue(videonorm, Number(k->Videonorm));
        t.setValue(tonSpur[0], Number(k->TonSpur1));
        t.setValue(tonSpur[1], Number(k->TonSpur2));
        t.setValue(tonSpur[2], Number(k->TonSpur3));
        t.setValue(tonSpur[3], Number(k->TonSpur4));
        t.setValue(lpFaktor, double(k->LPFaktor));
        t.setValue(etikettNr, k->EtikettNr);
        t.setValue(einlegerNr, k->EinlegerNr);
    }
};

struct ExtMedFields
{
    explicit ExtMedFields(const TMyTable *t)
        : mediumNr(RequiredField(t, "MediumNr"))
        , bezeichnung(RequiredField(t, "Bezeichnung"))
        , system(RequiredField(t, "System"))
        , hersteller(RequiredField(t, "Hersteller"))
        , typ(RequiredField(t, "Typ"))
        , lastDrive(RequiredField(t, "LastDrive"))
        , subDirPath(RequiredField(t, "SubDirPath"))
        , kapazitaet(RequiredField(t, "Kapazitaet"))
        , verfuegbar(RequiredField(t, "Verfuegbar"))
    { }
    int mediumNr, bezeichnung, system, hersteller, typ, lastDrive, subDirPath, kapazitaet, verfuegbar;

    // The kind has to come from the medium, since the row's entry numbers don't tell which caches
    // they belong to.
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
    // Leaves MediumNr alone: the key is set by whoever opens the row, EditOrAppendFor for a single
    // save and Kind::For for a bulk one.
    template<class Row> void Write(Row &t, const TExtMedInfo *e) const
    {
        t.setValue(bezeichnung, e->Bezeichnung);
        t.setValue(system, Number(e->System));
        t.setValue(hersteller, Number(e->Hersteller));
        t.setValue(typ, Number(e->Typ));
        t.setValue(lastDrive, e->LastDrive);
        t.setValue(subDirPath, e->SubDirPath);
        t.setValue(kapazitaet, e->Kapazitaet);
        t.setValue(verfuegbar, e->Verfuegbar);
    }
};

// With a single value besides the key, this has no Read or Write; the reader and both ways of
// saving use the position directly.
struct IntMedFields
{
    explicit IntMedFields(const TMyTable *t)
        : mediumNr(RequiredField(t, "MediumNr"))
        , verzeichnis(RequiredField(t, "Verzeichnis"))
    { }
    int mediumNr, verzeichnis;
};

// The values of details whose row is missing.
void SetMissingRowValues(TMediumInfo *medium)
{
    // Only these values are replaced; everything else stays as the details were created. Internal
    // media are left untouched.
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
    // The index is chosen before first(), so that the walk starts at the lowest MediumNr. The
    // cursor uses the table's own position: nothing else may move that table while a load is
    // running.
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
        // Goes forward only. With rows 2, 5 and 9, Seek(3) stops on 5 and gives false, and a
        // following Seek(5) gives true without moving. A Seek(2) after that would give false
        // although the row exists, hence the ascending order of the media. Rows whose number no
        // medium asks for are passed over.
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
    // The key search needs the primary index, which stays selected afterwards. A negative number,
    // as a medium not yet stored has, finds nothing.
    UsePrimaryIndex(table);
    return mediumNr >= 0 && table->findKey({ mediumNr });
}

// Edits the row of the medium in a kind table, or appends one for it.
void EditOrAppendFor(TMyTable *table, int keyField, int mediumNr)
{
    // Leaves the table in edit or append state; the caller sets the values and PostRow encloses
    // both steps. An existing row keeps its key, so only a new one gets it set.
    if (FindRowOf(table, mediumNr)) {
        table->edit();
    } else {
        table->append();
        table->setValue(keyField, mediumNr);
    }
}

QString DetailsTableOfKind(int kind)
{
    switch (kind) {
    case MediumKindCassette:
        return TableNames::Kassetten;
    case MediumKindInternal:
        return TableNames::IntMedien;
    // Takes in both external kinds, but also every unknown one, so callers should pass only kinds
    // that have details.
    default:
        return TableNames::ExtMedien;
    }
}

} // namespace

// The entries start at the none entries of their caches rather than at nullptr, so the lookups
// must be loaded first. A kind without details, such as that of the pseudo medium, gives nullptr.
std::unique_ptr<TMediumDetails> NewMediumDetails(int kind)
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
        // One entry is fetched and shared by all four tracks.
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

// Opens no transaction of its own; a caller that needs the media row and the details stored
// together has to provide one. A medium without details writes nothing.
void SaveMediumDetails(const TMediumInfo *medium)
{
    if (const TKassettenInfo *k = medium->Kassette()) {
        TMyTable *table = ModelTable(TableNames::Kassetten);
        const CassetteFields fields(table);
        PostRow(table, [&] {
            EditOrAppendFor(table, fields.mediumNr, medium->LfdNr);
            fields.Write(*table, k);
        });
    } else if (const TExtMedInfo *e = medium->ExtMed()) {
        TMyTable *table = ModelTable(TableNames::ExtMedien);
        const ExtMedFields fields(table);
        PostRow(table, [&] {
            EditOrAppendFor(table, fields.mediumNr, medium->LfdNr);
            fields.Write(*table, e);
        });
    } else if (const TIntMedInfo *i = medium->IntMed()) {
        TMyTable *table = ModelTable(TableNames::IntMedien);
        const IntMedFields fields(table);
        PostRow(table, [&] {
            EditOrAppendFor(table, fields.mediumNr, medium->LfdNr);
            table->setValue(fields.verzeichnis, i->Verzeichnis);
        });
    }
}

struct TNewMediumDetails::Writers
{
    // A kind table's writer and field positions, made again after the table
    // was opened anew: resolving the fields by name for every medium would
    // cost more than writing its row.
    template<class Fields> struct Kind
    {
        std::unique_ptr<engine::BulkInsert> rows;
        const TMyTable *table = nullptr;
        // The table's openSerial() when the writer was made; a different value means that the
        // table has been opened anew and the positions must be resolved again.
        std::uint64_t serial = 0;
        // The largest MediumNr found when the writer was made. Rows added through the writer don't
        // raise it, so a new medium may be passed only once.
        std::int64_t highest = -1;
        std::optional<Fields> fields;

        // The writer for a new row of the medium; nullptr when the table may
        // hold a row of its number already.
        engine::BulkInsert *For(TMyTable *t, int mediumNr)
        {
            if (!rows || table != t || serial != t->openSerial()) {
                // The old writer goes before the table is read and its successor is made.
                rows.reset();
                fields.emplace(t);
                // Stays -1 for an empty table, so that every number from 0 up counts as new.
                highest = -1;
                if (!t->isEmpty()) {
                    // In primary index order the last row carries the highest MediumNr, which
                    // saves a search for each medium.
                    UsePrimaryIndex(t);
                    t->last();
                    highest = t->asInteger(fields->mediumNr);
                }
                rows = std::make_unique<engine::BulkInsert>(*t);
                table = t;
                serial = t->openSerial();
            }
            // With 120 as the highest, medium 121 gets the writer, while 120 and 57 get nullptr,
            // even if 57 is a gap. The caller then takes the slower way, which looks for the row.
            if (mediumNr <= highest)
                return nullptr;
            rows->setValue(fields->mediumNr, mediumNr);
            return rows.get();
        }
    };
    // Each writer is made when the first medium of its kind arrives, so an import of cassettes
    // alone never prepares the other two.
    Kind<CassetteFields> cassettes;
    Kind<ExtMedFields> extMedia;
    Kind<IntMedFields> intMedia;
};

TNewMediumDetails::TNewMediumDetails()
    : m_writers(std::make_unique<Writers>())
{ }

// Defined here because destroying the unique_ptr needs the complete Writers type.
TNewMediumDetails::~TNewMediumDetails() = default;

void TNewMediumDetails::Save(const TMediumInfo *medium)
{
    Writers &w = *m_writers;
    engine::BulkInsert *rows = nullptr;
    if (const TKassettenInfo *k = medium->Kassette()) {
        // For comes first: it fills `fields`, which is empty until then, and puts the key into the
        // new row. Write adds the remaining values.
        if ((rows = w.cassettes.For(ModelTable(TableNames::Kassetten), medium->LfdNr)))
            w.cassettes.fields->Write(*rows, k);
    } else if (const TExtMedInfo *e = medium->ExtMed()) {
        if ((rows = w.extMedia.For(ModelTable(TableNames::ExtMedien), medium->LfdNr)))
            w.extMedia.fields->Write(*rows, e);
    } else if (const TIntMedInfo *i = medium->IntMed()) {
        if ((rows = w.intMedia.For(ModelTable(TableNames::IntMedien), medium->LfdNr)))
            rows->setValue(w.intMedia.fields->verzeichnis, i->Verzeichnis);
    } else {
        return;
    }
    // The row collected above is stored only now. Without a writer, the single save edits the
    // existing row or appends one.
    if (rows)
        rows->insert();
    else
        SaveMediumDetails(medium);
}

// Takes kind and number instead of the medium, so a row can be removed independently of the
// details the record holds at that moment. A missing row or a negative number is no error.
void DeleteMediumDetailsRow(int kind, int mediumNr)
{
    TMyTable *table = ModelTable(DetailsTableOfKind(kind));
    if (FindRowOf(table, mediumNr))
        table->remove();
}

struct MediumDetailsReader::Rows
{
    Rows()
        : cassettes(ModelTable(TableNames::Kassetten))
        , extMedia(ModelTable(TableNames::ExtMedien))
        , intMedia(ModelTable(TableNames::IntMedien))
        , cassetteFields(cassettes)
        , extFields(extMedia)
        , intFields(intMedia)
        , cassetteRows(cassettes, cassetteFields.mediumNr)
        , extRows(extMedia, extFields.mediumNr)
        , intRows(intMedia, intFields.mediumNr)
    { }
    // The order of these members matters: they are initialised as declared, the fields from the
    // tables and the cursors from both.
    TMyTable *cassettes;
    TMyTable *extMedia;
    TMyTable *intMedia;
    const CassetteFields cassetteFields;
    const ExtMedFields extFields;
    const IntMedFields intFields;
    DetailsCursor cassetteRows;
    DetailsCursor extRows;
    DetailsCursor intRows;
};

// Places all three tables on their first row. A second pass over the media needs a new reader,
// because the cursors don't go back.
MediumDetailsReader::MediumDetailsReader()
    : m_rows(std::make_unique<Rows>())
{ }

MediumDetailsReader::~MediumDetailsReader() = default;

// The details must already be there in the medium's kind, since they select the table and are
// filled in place. Each kind has its own cursor, so media of different kinds may alternate as long
// as LfdNr rises.
void MediumDetailsReader::Read(TMediumInfo *medium)
{
    Rows &r = *m_rows;
    if (TKassettenInfo *k = medium->Kassette()) {
        if (r.cassetteRows.Seek(medium->LfdNr))
            r.cassetteFields.Read(r.cassetteRows.Table(), k);
        else
            SetMissingRowValues(medium);
    } else if (TExtMedInfo *e = medium->ExtMed()) {
        if (r.extRows.Seek(medium->LfdNr))
            r.extFields.Read(r.extRows.Table(), e, medium->MedienArt);
        else
            SetMissingRowValues(medium);
    } else if (TIntMedInfo *i = medium->IntMed()) {
        // Without a row, Verzeichnis keeps the value it had.
        if (r.intRows.Seek(medium->LfdNr))
            i->Verzeichnis = r.intRows.Table()->asString(r.intFields.verzeichnis);
    }
}

namespace {

// Falls back to the cache's none entry for a null medium, a medium of another kind and an unset
// field alike, so callers needn't tell these cases apart.
TLookupInfo *KassEntry(const TMediumInfo *medium, TLookupInfo *TKassettenInfo::*field, TLookupClass *cache)
{
    const TKassettenInfo *k = medium ? medium->Kassette() : nullptr;
    return k && k->*field ? k->*field : NoneEntryOf(cache);
}

TLookupInfo *ExtEntry(
    const TMediumInfo *medium, int kind, TLookupInfo *TExtMedInfo::*field, TLookupClass *cache)
{
    // The kind is compared as well, because both external kinds have TExtMedInfo details: without
    // this test a DVD's entry would pass for one of the external lookups.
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

// The DVD and Ext functions read the same members; only the kind asked for and the cache of the
// none entry differ, and these two must match.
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
