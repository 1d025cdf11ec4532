#pragma once

#include <array>

class TLookupClass;

// The lookup caches of the open database, one per lookup list (or per
// group of a grouped list), made when a database is opened and freed when
// it is closed. nullptr while no database is open.
extern TLookupClass *ArtikelLookup; // "TVX2-Artikel"
extern TLookupClass *AufnGeraeteLookup; // "TVX2-AufnGeraete"
extern TLookupClass *BildInfosLookup; // "TVX2-BildInfos"
extern TLookupClass *ExtHerstellerLookup; // "TVX2-MedHersteller" group 4
extern TLookupClass *ExtTypenLookup; // "TVX2-MedTypen" group 4
extern TLookupClass *ExtSystemeLookup; // "TVX2-MedSysteme" group 4
extern TLookupClass *DvdHerstellerLookup; // group 3
extern TLookupClass *DvdTypenLookup; // group 3
extern TLookupClass *DvdSystemeLookup; // group 3
extern TLookupClass *GenArtenLookup; // "TVX2-GenArten"
extern std::array<TLookupClass *, 6> MedAnwInfoLookups; // "TVX2-MedAnwInfos" groups 1 to 6
extern TLookupClass *KassHerstellerLookup; // group 2
extern TLookupClass *KassLaengenLookup; // "TVX2-MedLaengen" group 2
extern TLookupClass *KassTypenLookup; // group 2
extern TLookupClass *KassSystemeLookup; // group 2
extern TLookupClass *KlassenLookup; // "TVX2-Klassen", entries of several lines
extern TLookupClass *PersFktsLookup; // "TVX2-Pers_Fkts"
extern TLookupClass *QualitaetBildLookup;
extern TLookupClass *QualitaetTonLookup;
extern TLookupClass *SprachenLookup;
extern TLookupClass *TonInfosLookup;
extern TLookupClass *VideonormenLookup;

// Makes the 27 caches over the tables folder's tables, in the order the
// database opening has always used; a table error (ETabError) leaves the
// caches made so far in place for FreeLookupCaches.
void CreateLookupCaches();
// Frees every cache and clears its variable; safe when none exist.
void FreeLookupCaches();

// The none entry of a cache; nullptr without the cache.
struct TLookupInfo;
TLookupInfo *NoneEntryOf(const TLookupClass *cache);
// cache->ByNumber(number), or nullptr without the cache.
TLookupInfo *LookupByNumber(TLookupClass *cache, int number);
