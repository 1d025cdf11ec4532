/*
 * Creates the set of lookup caches for an open database and releases it again. Ownership lies in
 * one private list, while the global variables are plain pointers into it that callers use but
 * must not delete. CreateLookupCaches fills both through small helpers, and FreeLookupCaches
 * empties both. Pointers taken from the variables are invalid after either call.
 */
#include "LookupCaches.h"

#include "CatalogueSchema.h"
#include "TLookupClass.h"

#include <memory>
#include <vector>

TLookupClass *ArtikelLookup = nullptr;
TLookupClass *AufnGeraeteLookup = nullptr;
TLookupClass *BildInfosLookup = nullptr;
TLookupClass *ExtHerstellerLookup = nullptr;
TLookupClass *ExtTypenLookup = nullptr;
TLookupClass *ExtSystemeLookup = nullptr;
TLookupClass *DvdHerstellerLookup = nullptr;
TLookupClass *DvdTypenLookup = nullptr;
TLookupClass *DvdSystemeLookup = nullptr;
TLookupClass *GenArtenLookup = nullptr;
std::array<TLookupClass *, 6> MedAnwInfoLookups {};
TLookupClass *KassHerstellerLookup = nullptr;
TLookupClass *KassLaengenLookup = nullptr;
TLookupClass *KassTypenLookup = nullptr;
TLookupClass *KassSystemeLookup = nullptr;
TLookupClass *KlassenLookup = nullptr;
TLookupClass *PersFktsLookup = nullptr;
TLookupClass *QualitaetBildLookup = nullptr;
TLookupClass *QualitaetTonLookup = nullptr;
TLookupClass *SprachenLookup = nullptr;
TLookupClass *TonInfosLookup = nullptr;
TLookupClass *VideonormenLookup = nullptr;

namespace {

// Tables with a Data field give it to their entries.
constexpr int DataFromTable = -1;

std::vector<std::unique_ptr<TLookupClass>> &ownedCaches()
{
    // Left to the process at exit: a cache closes its table when freed, and
    // that must not run after the engine's own statics are gone.
    static auto *caches = new std::vector<std::unique_ptr<TLookupClass>>;
    return *caches;
}

QString Table(const char *ownName)
{
    return CatalogueTableName(QString::fromLatin1(ownName));
}

// The pointer is taken before the move, which leaves the parameter empty. If creating the cache
// raises an error, this function is not reached and the variable stays nullptr.
void Make(TLookupClass *&variable, std::unique_ptr<TLookupClass> cache)
{
    variable = cache.get();
    ownedCaches().push_back(std::move(cache));
}

void Plain(TLookupClass *&variable, const char *table, int defaultData = 0)
{
    Make(variable, TLookupClass::Create(Table(table), QString(), defaultData));
}

// One table serves several caches, each limited to its group: "MedTypen" is used with groups 2, 3
// and 4.
void Grouped(TLookupClass *&variable, const char *table, int group, int defaultData = 0)
{
    Make(variable, TLookupClass::CreateGrouped(Table(table), group, QString(), defaultData));
}

} // namespace

void CreateLookupCaches()
{
    // Releases the previous set first, including a partial one left by a failed call, so that
    // caches do not pile up in the list.
    FreeLookupCaches();
    Plain(ArtikelLookup, "Artikel");
    Plain(AufnGeraeteLookup, "AufnGeraete");
    Plain(BildInfosLookup, "BildInfos");
    Grouped(ExtHerstellerLookup, "MedHersteller", 4);
    Grouped(ExtTypenLookup, "MedTypen", 4);
    Grouped(ExtSystemeLookup, "MedSysteme", 4);
    Grouped(DvdHerstellerLookup, "MedHersteller", 3);
    Grouped(DvdTypenLookup, "MedTypen", 3);
    Grouped(DvdSystemeLookup, "MedSysteme", 3);
    Plain(GenArtenLookup, "GenArten");
    // Groups count from 1 and the array from 0, so group 6 lands in element 5.
    for (int group = 1; group <= 6; ++group)
        Grouped(MedAnwInfoLookups[group - 1], "MedAnwInfos", group, DataFromTable);
    Grouped(KassHerstellerLookup, "MedHersteller", 2);
    Grouped(KassLaengenLookup, "MedLaengen", 2, DataFromTable);
    Grouped(KassTypenLookup, "MedTypen", 2);
    Grouped(KassSystemeLookup, "MedSysteme", 2);
    Make(KlassenLookup, TLookupClass::CreateMultiLine(Table("Klassen")));
    Plain(PersFktsLookup, "Pers_Fkts", DataFromTable);
    Plain(QualitaetBildLookup, "QualitaetBild");
    Plain(QualitaetTonLookup, "QualitaetTon");
    Plain(SprachenLookup, "Sprachen");
    Plain(TonInfosLookup, "TonInfos");
    Plain(VideonormenLookup, "Videonormen");
}

void FreeLookupCaches()
{
    // The variables are cleared before the caches are freed, so that none points to a freed cache
    // in between. A new cache variable must be added to this list too, or it would keep its old
    // pointer.
    for (TLookupClass **variable : { &ArtikelLookup, &AufnGeraeteLookup, &BildInfosLookup,
             &ExtHerstellerLookup, &ExtTypenLookup, &ExtSystemeLookup, &DvdHerstellerLookup, &DvdTypenLookup,
             &DvdSystemeLookup, &GenArtenLookup, &KassHerstellerLookup, &KassLaengenLookup, &KassTypenLookup,
             &KassSystemeLookup, &KlassenLookup, &PersFktsLookup, &QualitaetBildLookup, &QualitaetTonLookup,
             &SprachenLookup, &TonInfosLookup, &VideonormenLookup })
        *variable = nullptr;
    MedAnwInfoLookups.fill(nullptr);
    auto &caches = ownedCaches();
    // Frees in reverse order of creation, which clear() would not guarantee.
    while (!caches.empty())
        caches.pop_back();
}

// Lets callers ask without first checking whether a database is open, as does LookupByNumber.
TLookupInfo *NoneEntryOf(const TLookupClass *cache)
{
    return cache ? cache->NoneEntry() : nullptr;
}

TLookupInfo *LookupByNumber(TLookupClass *cache, int number)
{
    return cache ? cache->ByNumber(number) : nullptr;
}
