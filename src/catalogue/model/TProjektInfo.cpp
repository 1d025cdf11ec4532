/*
 * Keeps the projects in memory in four parallel lists and writes changes to the project table.
 * OpenProjekte puts the placeholder "(Ohne Projekt)" into the lists before the rows are loaded,
 * and look-ups fall back to it. Media are tied to a project in two places, the project's Medien
 * list and the medium's own project pointer, which is reached through MediumPlaceAccess. The move
 * and remove functions change both together.
 */
#include "TProjektInfo.h"

#include "CatalogueSchema.h"
#include "Collation.h"
#include "MediumPlaceAccess.h"
#include "PlaceLists.h"
#include "ScopedTable.h"
#include "TableWrites.h"

namespace {

using Places = PlaceLists<TProjektInfo, &TProjektInfo::Bezeichnung>;
// The order is number, name, rank, count; all four have the same type, so the compiler would not
// notice a swap. The lists are defined further down and not yet constructed when this object is
// initialized, so its constructor may bind to them but not use them.
const Places lists { ProjekteByNr, ProjekteByName, ProjekteByRang, ProjekteByAnzahl };

QString TableName()
{
    return TableNames::Projekte;
}

TProjektInfo *g_ohneProjekt = nullptr;
// The mode that newly constructed projects take over for their media lists, so that a project
// created during loading collects unsorted like the others.
bool g_mediaSorted = true;

// Only stored projects are written or deleted. "(Ohne Projekt)" has number
// 0: a guard of "number >= 0" would let it be deleted, freeing the project
// of every medium without one.
bool isStoredProjekt(const TProjektInfo *projekt)
{
    return projekt && projekt != g_ohneProjekt && projekt->LfdNr > 0;
}

// Column indexes, looked up once per opened table instead of by name for each row. They belong to
// the table they were read from.
struct ProjektFields
{
    explicit ProjektFields(const TMyTable &table)
        : lfdNr(table.FieldIndex(QStringLiteral("LfdNr"), true))
        , rang(table.FieldIndex(QStringLiteral("Rang"), true))
        , bezeichnung(table.FieldIndex(QStringLiteral("Bezeichnung"), true))
        , kuerzel(table.FieldIndex(QStringLiteral("Kuerzel"), true))
        , beginn(table.FieldIndex(QStringLiteral("Beginn"), true))
        , ende(table.FieldIndex(QStringLiteral("Ende"), true))
        , kommentar(table.FieldIndex(QStringLiteral("Kommentar"), true))
    { }
    int lfdNr;
    int rang;
    int bezeichnung;
    int kuerzel;
    int beginn;
    int ende;
    int kommentar;
};

} // namespace

// Only this list has the owning flag and a delete function. The other three hold the same pointers
// and must not free them.
TSortList ProjekteByNr(CompareByLfdNr<TProjektInfo>, true, DeleteRecord<TProjektInfo>, Places::DisplayName);
TSortList ProjekteByName(Places::CompareByName, false, nullptr, Places::DisplayName);
TSortList ProjekteByRang(Places::CompareByRang, false, nullptr, Places::DisplayName);
TSortList ProjekteByAnzahl(Places::CompareByAnzahl, false, nullptr, Places::DisplayName);

TProjektInfo::TProjektInfo()
    : Medien(CompareMediaOfPlace)
{
    Medien.SetSorted(g_mediaSorted);
}

TProjektInfo *OhneProjekt()
{
    return g_ohneProjekt;
}

void OpenProjekte()
{
    // A repeated call must not list a second placeholder. The first one stays until FreeProjekte.
    if (!g_ohneProjekt) {
        g_ohneProjekt = NewProjektInfo();
        g_ohneProjekt->LfdNr = 0;
        g_ohneProjekt->Rang = -1;
        g_ohneProjekt->Bezeichnung = QStringLiteral("(Ohne Projekt)");
        // Being listed, the placeholder is owned by ProjekteByNr like any other record.
        lists.List(g_ohneProjekt);
    }
    LoadProjekte();
}

void LoadProjekte()
{
    // Sorting is suspended so that the records are only collected and then sorted once. The
    // handler below switches it on again before passing the error on, because look-ups rely on
    // sorted lists.
    lists.SetSorted(false);
    try {
        ScopedTable table(TableName());
        const ProjektFields fields(*table);
        for (table->first(); !table->eof(); table->next()) {
            TProjektInfo *projekt = NewProjektInfo();
            projekt->LfdNr = qint32(table->asInteger(fields.lfdNr));
            projekt->Rang = qint32(table->asInteger(fields.rang));
            projekt->Bezeichnung = table->asString(fields.bezeichnung);
            projekt->Kuerzel = table->asString(fields.kuerzel);
            projekt->Beginn = TPartialDate(table->asInteger(fields.beginn));
            projekt->Ende = TPartialDate(table->asInteger(fields.ende));
            projekt->Kommentar = table->asString(fields.kommentar);
            lists.List(projekt);
        }
    } catch (...) {
        lists.SetSorted(true);
        throw;
    }
    lists.SetSorted(true);
}

void FreeProjekte()
{
    lists.Clear();
    // The placeholder was freed with the lists, so the pointer must be cleared; otherwise
    // OpenProjekte would take it as still present and not make a new one.
    g_ohneProjekt = nullptr;
}

TProjektInfo *NewProjektInfo()
{
    return new TProjektInfo;
}

TProjektInfo *ProjektByLfdNr(qint32 number)
{
    // Numbers such as 0 or -1 skip the search. An unknown number, say 7 after its row has gone,
    // ends at the same placeholder through the fallback below.
    if (number <= 0)
        return g_ohneProjekt;
    TProjektInfo *projekt = lists.FindByNr(number);
    return projekt ? projekt : g_ohneProjekt;
}

// Changes only the project's list: the caller stores the returned pointer in the medium. A medium
// already listed in another project is not taken out there, which is why this suits loading and
// MoveMediumToProjekt suits later changes.
TProjektInfo *ProjektOfMedium(qint32 number, TMediumInfo *medium)
{
    TProjektInfo *projekt = ProjektByLfdNr(number);
    if (projekt && medium)
        projekt->Medien.Add(medium);
    return projekt;
}

TProjektInfo *FindProjektByName(const QString &name)
{
    TProjektInfo *projekt = lists.FindByName(name);
    return projekt ? projekt : g_ohneProjekt;
}

TProjektInfo *ProjektByKuerzel(const QString &kuerzel)
{
    // No list is sorted by short name, so this is a linear search.
    for (int i = 0; i < ProjekteByNr.Count(); ++i) {
        TProjektInfo *projekt = ProjekteByNr.Item<TProjektInfo>(i);
        if (engine::compareGerman(projekt->Kuerzel, kuerzel) == 0)
            return projekt;
    }
    return g_ohneProjekt;
}

TProjektInfo *ProjektByNameOrNew(const QString &name)
{
    if (name.trimmed().isEmpty())
        return g_ohneProjekt;
    // Searches the lists directly, because FindProjektByName would return the placeholder for an
    // unknown name and no project would be created.
    TProjektInfo *projekt = lists.FindByName(name);
    return projekt ? projekt : AddProjekt(name);
}

TProjektInfo *AddProjekt(const QString &name)
{
    // "(Ohne Projekt)" has rank -1: the first real project gets rank 0.
    const qint32 rank = lists.NextRank();

    ScopedTable table(TableName());
    const ProjektFields fields(*table);
    PostRow(*table, [&] {
        table->append();
        table->setValue(fields.bezeichnung, name);
        table->setValue(fields.rang, rank);
    });
    TProjektInfo *projekt = NewProjektInfo();
    // The number is not set above; it is read back from the row just posted, so the table must
    // still be open and on that row.
    projekt->LfdNr = qint32(table->asInteger(fields.lfdNr));
    projekt->Rang = qint32(table->asInteger(fields.rang));
    projekt->Bezeichnung = name;
    lists.List(projekt);
    return projekt;
}

void SaveProjekt(TProjektInfo *projekt)
{
    if (!projekt)
        return;
    if (isStoredProjekt(projekt)) {
        ScopedTable table(TableName());
        const ProjektFields fields(*table);
        // When no row has this number, nothing is written and no error is raised.
        if (table->findKey({ projekt->LfdNr })) {
            PostRow(*table, [&] {
                table->edit();
                table->setValue(fields.rang, projekt->Rang);
                table->setValue(fields.bezeichnung, projekt->Bezeichnung);
                table->setValue(fields.kuerzel, projekt->Kuerzel);
                table->setValue(fields.beginn, projekt->Beginn);
                table->setValue(fields.ende, projekt->Ende);
                table->setValue(fields.kommentar, projekt->Kommentar);
            });
        }
    }
    // The list is ordered by Bezeichnung, which the caller may have changed, and a search by name
    // needs the order to be right again.
    ProjekteByName.Resort();
}

void DeleteProjekt(TProjektInfo *projekt)
{
    if (!isStoredProjekt(projekt))
        return;
    {
        // The row goes first: if the table raises an error, the record stays listed and memory
        // still agrees with the database. The inner block closes the table before the record is
        // dropped.
        ScopedTable table(TableName());
        if (table->findKey({ projekt->LfdNr }))
            table->remove();
    }
    lists.Forget(projekt);
}

void RemoveMediumFromProjekt(TMediumInfo *medium)
{
    const MediumPlaceAccess &access = CurrentMediumPlaceAccess();
    if (!medium || !access.projektOf)
        return;
    // A reference to the medium's own pointer, so the assignment at the end changes the medium.
    // The old value is needed first to find the list to leave.
    TProjektInfo *&projekt = access.projektOf(medium);
    if (projekt)
        projekt->Medien.Extract(medium);
    // Sets the pointer only; the medium does not join the placeholder's Medien list.
    // MoveMediumToProjekt with OhneProjekt() does both.
    projekt = g_ohneProjekt;
}

void MoveMediumToProjekt(TMediumInfo *medium, TProjektInfo *projekt)
{
    // Runs before the checks on the target, so a null projekt leaves the medium without a project
    // rather than in its old one.
    RemoveMediumFromProjekt(medium);
    const MediumPlaceAccess &access = CurrentMediumPlaceAccess();
    if (!medium || !projekt || !access.projektOf)
        return;
    projekt->Medien.Add(medium);
    access.projektOf(medium) = projekt;
}

void ResetProjektCounts()
{
    lists.ResetCounts();
}

void SetProjektMediaSorted(bool sorted)
{
    // Set as well as the existing lists, for projects constructed from now on.
    g_mediaSorted = sorted;
    lists.SetMediaSorted(sorted);
}
