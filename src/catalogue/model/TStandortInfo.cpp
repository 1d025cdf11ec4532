/*
 * Keeps the locations in four parallel lists, writes changes to the location table and tells the
 * organizing window through hooks. Two pseudo entries live outside the lists and are never freed,
 * so whatever clears, resets or sorts all locations has to treat them separately. Look-ups that
 * find nothing end at DefaultStandort, which is location 1 or, without it, "<Keine Zuordnung>". As
 * with projects, a medium is tied to its location by the location's Medien list and the medium's
 * own pointer.
 */
#include "TStandortInfo.h"

#include "CatalogueSchema.h"
#include "Collation.h"
#include "MediumPlaceAccess.h"
#include "PlaceLists.h"
#include "ProgressIndicator.h"
#include "ScopedTable.h"
#include "TableWrites.h"

#include <limits>

namespace {

using Places = PlaceLists<TStandortInfo, &TStandortInfo::Name>;
// The order is number, name, rank, count, and a swap would compile. The four lists are constructed
// later than this object, so its constructor may only bind to them.
const Places lists { StandorteByNr, StandorteByName, StandorteByRang, StandorteByAnzahl };

QString TableName()
{
    return TableNames::Standorte;
}

TStandortInfo *makePseudo(qint32 number, qint32 rank, const char *name)
{
    auto *entry = new TStandortInfo;
    entry->LfdNr = number;
    entry->Rang = rank;
    entry->Name = QString::fromUtf8(name);
    return entry;
}

// Made on first use, so that they exist whichever start-up code asks first.
TStandortInfo *keineZuordnung()
{
    static TStandortInfo *const entry = makePseudo(0, 0, "<Keine Zuordnung>");
    return entry;
}

TStandortInfo *internesMedium()
{
    // The highest possible rank puts this entry behind every location when records are compared by
    // rank.
    static TStandortInfo *const entry
        = makePseudo(-1, std::numeric_limits<qint32>::max(), "(internes Medium)");
    return entry;
}

// nullptr stands for "<Keine Zuordnung>".
TStandortInfo *g_default = nullptr;
// Carries the open table from OpenStandorte to LoadStandorte, which closes it. Later writes open
// their own ScopedTable.
TMyTable *g_table = nullptr;
// Initialized with a constant and therefore valid before any constructor runs, even if other
// start-up code makes a pseudo entry first.
bool g_mediaSorted = true;

bool isPseudo(const TStandortInfo *standort)
{
    return standort == keineZuordnung() || standort == internesMedium();
}

// Only stored locations are renamed or deleted. The pseudo entry
// "<Keine Zuordnung>" has number 0: a guard of "number >= 0" would let it
// be renamed, and deleting it would free a record that every medium without
// a location points to.
bool isStoredStandort(const TStandortInfo *standort)
{
    return standort && !isPseudo(standort) && standort->LfdNr > 0;
}

void chooseDefault()
{
    // Gives nullptr when location 1 does not exist, and DefaultStandort then falls back to the
    // pseudo entry.
    TStandortInfo *first = lists.FindByNr(1);
    g_default = first;
}

// Column indexes for one opened table; all three fields are looked up as required.
struct StandortFields
{
    explicit StandortFields(const TMyTable &table)
        : lfdNr(table.FieldIndex(QStringLiteral("LfdNr"), true))
        , rang(table.FieldIndex(QStringLiteral("Rang"), true))
        , name(table.FieldIndex(QStringLiteral("Name"), true))
    { }
    int lfdNr;
    int rang;
    int name;
};

} // namespace

TSortList StandorteByNr(
    CompareByLfdNr<TStandortInfo>, true, DeleteRecord<TStandortInfo>, Places::DisplayName);
TSortList StandorteByName(Places::CompareByName, false, nullptr, Places::DisplayName);
TSortList StandorteByRang(Places::CompareByRang, false, nullptr, Places::DisplayName);
TSortList StandorteByAnzahl(Places::CompareByAnzahl, false, nullptr, Places::DisplayName);

std::function<void(TStandortInfo *)> OnStandortAdded;
std::function<void(TStandortInfo *)> OnStandortRenamed;
std::function<void(TStandortInfo *)> OnStandortDeleted;

TStandortInfo::TStandortInfo()
    : Medien(CompareMediaOfPlace)
{
    Medien.SetSorted(g_mediaSorted);
}

TStandortInfo *StandortKeineZuordnung()
{
    return keineZuordnung();
}

TStandortInfo *StandortInternesMedium()
{
    return internesMedium();
}

TStandortInfo *DefaultStandort()
{
    return g_default ? g_default : keineZuordnung();
}

TStandortInfo *StandortStandingForKeineZuordnung()
{
    const QString &name = keineZuordnung()->Name;
    for (int i = 0; i < StandorteByName.Count(); ++i) {
        // The pseudo entry is in no list, so a hit is a listed location: "<keine Zuordnung>"
        // matches "<Keine Zuordnung>" because case is ignored.
        TStandortInfo *location = StandorteByName.Item<TStandortInfo>(i);
        if (location->Name.compare(name, Qt::CaseInsensitive) == 0)
            return location;
    }
    return nullptr;
}

void IncludeKeineZuordnung(TDynSet &numbers)
{
    const TStandortInfo *standing = StandortStandingForKeineZuordnung();
    // If location 1 stands for the pseudo entry, a choice of 1 and 4 becomes 0, 1 and 4, so media
    // without a location are included too. Without such a location the set stays as it is.
    if (standing && numbers.Contains(standing->LfdNr))
        numbers.Include(keineZuordnung()->LfdNr);
}

void OpenStandorte()
{
    g_table = OpenTable(TableName());
    try {
        // Built only to check that the required fields exist, before LoadStandorte touches the
        // lists.
        const StandortFields required(*g_table);
        (void)required;
    } catch (...) {
        CloseTable(g_table);
        throw;
    }
    LoadStandorte();
}

void LoadStandorte()
{
    // Lets LoadStandorte be called without OpenStandorte before it.
    if (!g_table)
        g_table = OpenTable(TableName());
    // Records are collected unsorted and sorted once at the end. The handler restores sorting too,
    // since look-ups by number and name depend on it.
    lists.SetSorted(false);
    try {
        const StandortFields fields(*g_table);
        for (g_table->first(); !g_table->eof(); g_table->next())
            lists.List(NewStandortInfo(qint32(g_table->asInteger(fields.lfdNr)),
                qint32(g_table->asInteger(fields.rang)), g_table->asString(fields.name)));
    } catch (...) {
        CloseTable(g_table);
        lists.SetSorted(true);
        throw;
    }
    CloseTable(g_table);
    lists.SetSorted(true);
    ProgressLine->Step();
    // Needs the finished, sorted number list, so it comes last.
    chooseDefault();
}

void FreeStandorte()
{
    lists.Clear();
    // The pseudo entries outlive the database, so their media lists must be emptied by hand or
    // they would keep pointers to media of the closed catalogue.
    keineZuordnung()->Medien.Clear();
    internesMedium()->Medien.Clear();
    // The default was one of the records just freed; DefaultStandort must not return it any more.
    g_default = nullptr;
    CloseTable(g_table);
}

TStandortInfo *NewStandortInfo(qint32 number, qint32 rank, const QString &name)
{
    auto *standort = new TStandortInfo;
    standort->LfdNr = number;
    standort->Rang = rank;
    standort->Name = name;
    return standort;
}

TStandortInfo *StandortByLfdNr(qint32 number)
{
    if (number == -1)
        return internesMedium();
    // -5 is searched as 0. No pseudo entry is listed, so unless a record has number 0 the result
    // is the default location, which is not necessarily "<Keine Zuordnung>".
    TStandortInfo *standort = lists.FindByNr(number < 0 ? 0 : number);
    return standort ? standort : DefaultStandort();
}

TStandortInfo *StandortByName(const QString &name)
{
    TStandortInfo *standort = lists.FindByName(name);
    return standort ? standort : DefaultStandort();
}

TStandortInfo *StandortByNameOrNew(const QString &name)
{
    if (name.trimmed().isEmpty())
        return DefaultStandort();
    // Searches the lists directly, because StandortByName would hide an unknown name behind the
    // default location.
    TStandortInfo *standort = lists.FindByName(name);
    return standort ? standort : AddStandort(name);
}

TStandortInfo *AddStandort(const QString &name)
{
    // A catalogue whose every location was deleted starts again at rank 0,
    // the rank of a new database's only location.
    const qint32 rank = lists.NextRank();

    ScopedTable table(TableName());
    const StandortFields fields(*table);
    PostRow(*table, [&] {
        table->append();
        table->setValue(fields.name, name);
        table->setValue(fields.rang, rank);
    });
    // Number and rank are read back from the posted row, so this has to happen before the table is
    // closed.
    TStandortInfo *standort = NewStandortInfo(
        qint32(table->asInteger(fields.lfdNr)), qint32(table->asInteger(fields.rang)), name);
    lists.List(standort);
    // Closed explicitly, as the ScopedTable would otherwise stay open until the function returns
    // and the hook would run with it open.
    table.close();
    if (OnStandortAdded)
        OnStandortAdded(standort);
    return standort;
}

void RenameStandort(TStandortInfo *standort, const QString &name)
{
    if (!isStoredStandort(standort))
        return;
    {
        ScopedTable table(TableName());
        const StandortFields fields(*table);
        if (table->findKey({ standort->LfdNr })) {
            PostRow(*table, [&] {
                table->edit();
                table->setValue(fields.name, name);
            });
        }
    }
    // Changed only after the table write, so an error there leaves the old name in memory. The
    // name list must then be sorted again before the hook runs, or a search by name from there
    // could miss the record.
    standort->Name = name;
    StandorteByName.Resort();
    if (OnStandortRenamed)
        OnStandortRenamed(standort);
}

void DeleteStandort(TStandortInfo *standort)
{
    if (!isStoredStandort(standort))
        return;
    {
        ScopedTable table(TableName());
        if (table->findKey({ standort->LfdNr }))
            table->remove();
    }
    // The order matters from here on: the hook still gets a live record, then the default stops
    // pointing to it, and only then is it dropped from the lists.
    if (OnStandortDeleted)
        OnStandortDeleted(standort);
    if (g_default == standort)
        g_default = nullptr;
    lists.Forget(standort);
}

void RemoveMediumFromStandort(TMediumInfo *medium)
{
    const MediumPlaceAccess &access = CurrentMediumPlaceAccess();
    if (!medium || !access.standortOf)
        return;
    // A reference to the medium's own pointer: it first names the list to leave and is then
    // overwritten in place.
    TStandortInfo *&standort = access.standortOf(medium);
    if (standort)
        standort->Medien.Extract(medium);
    // Only the pointer is set; the medium is not entered in the pseudo entry's Medien list.
    standort = keineZuordnung();
}

void MoveMediumToStandort(TMediumInfo *medium, TStandortInfo *standort)
{
    // Done before the target is checked, so a null standort leaves the medium at "<Keine
    // Zuordnung>".
    RemoveMediumFromStandort(medium);
    const MediumPlaceAccess &access = CurrentMediumPlaceAccess();
    if (!medium || !standort || !access.standortOf)
        return;
    standort->Medien.Add(medium);
    access.standortOf(medium) = standort;
}

void ResetStandortCounts()
{
    lists.ResetCounts();
    // The lists do not reach the pseudo entries, so their counters are reset here.
    keineZuordnung()->Anzahl = 0;
    internesMedium()->Anzahl = 0;
}

int CompareStandortRecords(const TStandortInfo *a, const TStandortInfo *b, bool byName)
{
    if (a == b)
        return 0;
    if (!byName)
        return CompareThreeWay(a->Rang, b->Rang);
    // Both cannot be the default here, since equal pointers have already returned 0; the order of
    // these two checks therefore does not matter.
    if (a == DefaultStandort())
        return -1;
    if (b == DefaultStandort())
        return 1;
    return engine::compareGerman(a->Name, b->Name);
}

void SetStandortMediaSorted(bool sorted)
{
    // Locations constructed from now on take this mode over; the existing ones and the two pseudo
    // entries are switched below.
    g_mediaSorted = sorted;
    lists.SetMediaSorted(sorted);
    keineZuordnung()->Medien.SetSorted(sorted);
    internesMedium()->Medien.SetSorted(sorted);
}
