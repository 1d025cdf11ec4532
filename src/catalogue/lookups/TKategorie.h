#pragma once

#include "ObjectStrings.h"
#include "StringHelpers.h"
#include "TSortList.h"

#include <QString>

class TLookupClass;
struct TLookupInfo;
struct TPersInfo;
struct TStwInfo;

// One category of recordings ("Spielfilm", "Serie" ...): the captions of a
// recording's title, classification and extra fields, its pictogram, and
// the keyword and person categories (each person category with its
// function) a recording of the category uses. Category 0 stands for free
// LongPlay areas and its row carries the database version (in StwGrp1 and
// StwGrp2) and password; 1 to 14 are the standard categories, user
// categories are numbered from 100; -1 is the unknown category and records
// not yet stored. Group and function references never dangle: an empty
// slot holds the none category or the none entry.
struct TKategorie
{
    int LfdNr = -1;
    int Rang = -1;
    // A standard category is its own base.
    TKategorie *Basis = nullptr;
    bool Normal = true;
    bool Standard = false;
    bool Aktiv = true;
    // In category 0: a database password is set.
    bool ZeigeKlasse = false;
    bool ZeigeExtraC = false;
    bool ZeigeExtraD = false;
    int PicNr = 1;
    QString Name;
    QString Kurz;
    QString LbTitel;
    // In category 0: the database password in its stored form.
    QString LbKlasse;
    QString LbExtraC;
    QString LbExtraD;
    TStwInfo *StwGrp1 = nullptr;
    TStwInfo *StwGrp2 = nullptr;
    TStwInfo *StwGrp3 = nullptr;
    TStwInfo *StwGrp4 = nullptr;
    TPersInfo *PersGrp1 = nullptr;
    TPersInfo *PersGrp2 = nullptr;
    TPersInfo *PersGrp3 = nullptr;
    TPersInfo *PersGrp4 = nullptr;
    TPersInfo *PersGrp5 = nullptr;
    TPersInfo *PersGrp6 = nullptr;
    TLookupInfo *PersFkt1 = nullptr;
    TLookupInfo *PersFkt2 = nullptr;
    TLookupInfo *PersFkt3 = nullptr;
    TLookupInfo *PersFkt4 = nullptr;
    TLookupInfo *PersFkt5 = nullptr;
    TLookupInfo *PersFkt6 = nullptr;
    int StwGrpCount = 0;
    int PersGrpCount = 0;
    // Recordings of the category, as the statistics window counts them.
    int UseCount = 0;
    bool Exportiert = false;

    static constexpr int StwGrpSlots = 4;
    static constexpr int PersGrpSlots = 6;
    // The slots by index: 0 is StwGrp1, PersGrp1, PersFkt1.
    TStwInfo *&StwGrp(int slot);
    TPersInfo *&PersGrp(int slot);
    TLookupInfo *&PersFkt(int slot);
    TStwInfo *StwGrp(int slot) const;
    TPersInfo *PersGrp(int slot) const;
    TLookupInfo *PersFkt(int slot) const;
};

// The flags as the `System` field stores them: Aktiv 1, Standard 2,
// Normal 8, ZeigeKlasse 16, ZeigeExtraC 64, ZeigeExtraD 128. Bits 2 and 5
// are neither read nor written.
int CategorySystemBits(const TKategorie &category);
void SetCategoryFlags(TKategorie &category, int systemBits);

// Loads the categories of the open database. The keyword and person
// categories must be loaded; the functions come from the person-function
// list "TVX2-Pers_Fkts" (nullptr: every function slot stays empty).
void OpenCategories(TLookupClass *persFkts);
void LoadCategories();
void CloseCategories();

// Made once and kept until the program ends; in no list.
TKategorie *UnknownCategory();
// Category 0 (free LongPlay areas) and category 7 (the default base), when loaded.
TKategorie *FreeLongPlayCategory();
TKategorie *DefaultBaseCategory();

TKategorie *CategoryByNumber(int number);
TKategorie *CategoryByName(const QString &name);
// A record that no list holds (from NewCategory) belongs to the caller
// until SaveCategory puts it into the lists.
TKategorie *CategoryByNameOrNew(const QString &name);
TKategorie *NewCategory(const QString &name);
void CopyCategory(const TKategorie &source, TKategorie &target);
void SaveCategory(TKategorie *category);
void DeleteCategory(TKategorie *category);
// Writes the ranks MoveCategoryRank gave in memory; refused, it puts back
// the ranks the table holds.
void SaveCategoryRanks();
void MoveCategoryRank(TKategorie *category, int newRank);
int CompareCategories(const TKategorie *a, const TKategorie *b, bool byName);

// The three orders. The use order is sorted again on each call, since the
// statistics window changes the counts.
const TSortList &CategoriesByNumber();
const TSortList &CategoriesByRank();
const TSortList &CategoriesByUse();

void FillCategoryStrings(ObjectStrings &strings, const TKategorie *excluded);
void FillBaseCategoryStrings(ObjectStrings &strings);
void FillPersFktStrings(ObjectStrings &strings, const TPersInfo *persCategory);
bool CategoryHasStwGroup(const TKategorie *category, TPoolRef ref);
bool CategoryHasPersGroup(const TKategorie *category, TPoolRef ref);
void ReplacePersFktInCategories(const TLookupInfo *oldFkt, TLookupInfo *newFkt);
void ClearPersGroupInCategories(const TPersInfo *persCategory);
void ClearStwGroupInCategories(const TStwInfo *stwCategory);
// A keyword group just added is taken up by every category whose row
// already names its number: a new database's categories name groups 1 to 3
// before they exist.
void AdoptStwGroupInCategories(TStwInfo *stwCategory);
void ClearCategoryExportMarks();
