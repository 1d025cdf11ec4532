#include "TProjektInfo.h"

#include "CatalogueSchema.h"
#include "Collation.h"
#include "MediumPlaceAccess.h"
#include "ScopedTable.h"

#include <algorithm>

namespace {

const TProjektInfo *asProjekt(const void *item)
{
    return static_cast<const TProjektInfo *>(item);
}

int CompareByName(const void *a, const void *b, intptr_t)
{
    return engine::compareGerman(asProjekt(a)->Bezeichnung, asProjekt(b)->Bezeichnung);
}

// Equal ranks or counts keep the number order, so that every list has one
// defined order.
int CompareByRang(const void *a, const void *b, intptr_t)
{
    const int result = CompareThreeWay(asProjekt(a)->Rang, asProjekt(b)->Rang);
    return result != 0 ? result : CompareByLfdNr<TProjektInfo>(a, b, 0);
}

int CompareByAnzahl(const void *a, const void *b, intptr_t)
{
    const int result = CompareThreeWay(asProjekt(b)->Anzahl, asProjekt(a)->Anzahl);
    return result != 0 ? result : CompareByLfdNr<TProjektInfo>(a, b, 0);
}

void DisplayName(const void *item, QString &text)
{
    text = asProjekt(item)->Bezeichnung;
}

QString TableName()
{
    return TableNames::Projekte;
}

TProjektInfo *g_ohneProjekt = nullptr;
bool g_mediaSorted = true;

TSortList *const g_lists[] = { &ProjekteByNr, &ProjekteByName, &ProjekteByRang, &ProjekteByAnzahl };

// Only stored projects are written or deleted. "(Ohne Projekt)" has number
// 0: a guard of "number >= 0" would let it be deleted, freeing the project
// of every medium without one.
bool isStoredProjekt(const TProjektInfo *projekt)
{
    return projekt && projekt != g_ohneProjekt && projekt->LfdNr > 0;
}

void setListsSorted(bool sorted)
{
    for (TSortList *list : g_lists)
        list->SetSorted(sorted);
}

void listProjekt(TProjektInfo *projekt)
{
    for (TSortList *list : g_lists)
        list->Add(projekt);
}

TProjektInfo *findByNr(qint32 number)
{
    TProjektInfo probe;
    probe.LfdNr = number;
    const int index = ProjekteByNr.IndexOfKey(&probe);
    return index >= 0 ? ProjekteByNr.Item<TProjektInfo>(index) : nullptr;
}

TProjektInfo *findByName(const QString &name)
{
    TProjektInfo probe;
    probe.Bezeichnung = name;
    const int index = ProjekteByName.IndexOfKey(&probe);
    return index >= 0 ? ProjekteByName.Item<TProjektInfo>(index) : nullptr;
}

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

TSortList ProjekteByNr(CompareByLfdNr<TProjektInfo>, true, DeleteRecord<TProjektInfo>, DisplayName);
TSortList ProjekteByName(CompareByName, false, nullptr, DisplayName);
TSortList ProjekteByRang(CompareByRang, false, nullptr, DisplayName);
TSortList ProjekteByAnzahl(CompareByAnzahl, false, nullptr, DisplayName);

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
    if (!g_ohneProjekt) {
        g_ohneProjekt = NewProjektInfo();
        g_ohneProjekt->LfdNr = 0;
        g_ohneProjekt->Rang = -1;
        g_ohneProjekt->Bezeichnung = QStringLiteral("(Ohne Projekt)");
        listProjekt(g_ohneProjekt);
    }
    LoadProjekte();
}

void LoadProjekte()
{
    setListsSorted(false);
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
            listProjekt(projekt);
        }
    } catch (...) {
        setListsSorted(true);
        throw;
    }
    setListsSorted(true);
}

void FreeProjekte()
{
    for (TSortList *list : g_lists) {
        if (list != &ProjekteByNr)
            list->Clear();
    }
    ProjekteByNr.Clear();
    g_ohneProjekt = nullptr;
}

TProjektInfo *NewProjektInfo()
{
    return new TProjektInfo;
}

TProjektInfo *ProjektByLfdNr(qint32 number)
{
    if (number <= 0)
        return g_ohneProjekt;
    TProjektInfo *projekt = findByNr(number);
    return projekt ? projekt : g_ohneProjekt;
}

TProjektInfo *ProjektOfMedium(qint32 number, TMediumInfo *medium)
{
    TProjektInfo *projekt = ProjektByLfdNr(number);
    if (projekt && medium)
        projekt->Medien.Add(medium);
    return projekt;
}

TProjektInfo *FindProjektByName(const QString &name)
{
    TProjektInfo *projekt = findByName(name);
    return projekt ? projekt : g_ohneProjekt;
}

TProjektInfo *ProjektByKuerzel(const QString &kuerzel)
{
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
    TProjektInfo *projekt = findByName(name);
    return projekt ? projekt : AddProjekt(name);
}

TProjektInfo *AddProjekt(const QString &name)
{
    // "(Ohne Projekt)" has rank -1: the first real project gets rank 0.
    qint32 rank = 0;
    for (int i = 0; i < ProjekteByRang.Count(); ++i)
        rank = std::max(rank, ProjekteByRang.Item<TProjektInfo>(i)->Rang + 1);

    ScopedTable table(TableName());
    const ProjektFields fields(*table);
    table->append();
    table->setValue(fields.bezeichnung, name);
    table->setValue(fields.rang, rank);
    table->post();
    TProjektInfo *projekt = NewProjektInfo();
    projekt->LfdNr = qint32(table->asInteger(fields.lfdNr));
    projekt->Rang = qint32(table->asInteger(fields.rang));
    projekt->Bezeichnung = name;
    listProjekt(projekt);
    return projekt;
}

void SaveProjekt(TProjektInfo *projekt)
{
    if (!projekt)
        return;
    if (isStoredProjekt(projekt)) {
        ScopedTable table(TableName());
        const ProjektFields fields(*table);
        if (table->findKey({ projekt->LfdNr })) {
            table->edit();
            table->setValue(fields.rang, projekt->Rang);
            table->setValue(fields.bezeichnung, projekt->Bezeichnung);
            table->setValue(fields.kuerzel, projekt->Kuerzel);
            table->setValue(fields.beginn, projekt->Beginn);
            table->setValue(fields.ende, projekt->Ende);
            table->setValue(fields.kommentar, projekt->Kommentar);
            table->post();
        }
    }
    ProjekteByName.Resort();
}

void DeleteProjekt(TProjektInfo *projekt)
{
    if (!isStoredProjekt(projekt))
        return;
    {
        ScopedTable table(TableName());
        if (table->findKey({ projekt->LfdNr }))
            table->remove();
    }
    for (TSortList *list : g_lists) {
        if (list != &ProjekteByNr)
            list->Extract(projekt);
    }
    ProjekteByNr.Remove(projekt);
}

void RemoveMediumFromProjekt(TMediumInfo *medium)
{
    const MediumPlaceAccess &access = CurrentMediumPlaceAccess();
    if (!medium || !access.projektOf)
        return;
    TProjektInfo *&projekt = access.projektOf(medium);
    if (projekt)
        projekt->Medien.Extract(medium);
    projekt = g_ohneProjekt;
}

void MoveMediumToProjekt(TMediumInfo *medium, TProjektInfo *projekt)
{
    RemoveMediumFromProjekt(medium);
    const MediumPlaceAccess &access = CurrentMediumPlaceAccess();
    if (!medium || !projekt || !access.projektOf)
        return;
    projekt->Medien.Add(medium);
    access.projektOf(medium) = projekt;
}

void ResetProjektCounts()
{
    for (int i = 0; i < ProjekteByNr.Count(); ++i)
        ProjekteByNr.Item<TProjektInfo>(i)->Anzahl = 0;
}

void SetProjektMediaSorted(bool sorted)
{
    g_mediaSorted = sorted;
    for (int i = 0; i < ProjekteByNr.Count(); ++i)
        ProjekteByNr.Item<TProjektInfo>(i)->Medien.SetSorted(sorted);
}
