#pragma once

#include "Collation.h"
#include "TSortList.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>

// What the location and the project lists share: four sorted lists of one
// kind of place (by number, which owns them; by name, case ignored; by
// rank; by count of media, most first), their orders and look-ups. Name is
// the member holding the place's name.
template<class T, QString T::*Name> struct PlaceLists
{
    static const T *As(const void *item) { return static_cast<const T *>(item); }

    static int CompareByName(const void *a, const void *b, intptr_t)
    {
        return engine::compareGerman(As(a)->*Name, As(b)->*Name);
    }
    // Equal ranks or counts keep the number order, so that every list has
    // one defined order.
    static int CompareByRang(const void *a, const void *b, intptr_t)
    {
        const int result = CompareThreeWay(As(a)->Rang, As(b)->Rang);
        return result != 0 ? result : CompareByLfdNr<T>(a, b, 0);
    }
    static int CompareByAnzahl(const void *a, const void *b, intptr_t)
    {
        const int result = CompareThreeWay(As(b)->Anzahl, As(a)->Anzahl);
        return result != 0 ? result : CompareByLfdNr<T>(a, b, 0);
    }
    static void DisplayName(const void *item, QString &text) { text = As(item)->*Name; }

    TSortList &byNr;
    TSortList &byName;
    TSortList &byRang;
    TSortList &byAnzahl;

    std::array<TSortList *, 4> All() const { return { &byNr, &byName, &byRang, &byAnzahl }; }

    void SetSorted(bool sorted) const
    {
        for (TSortList *list : All())
            list->SetSorted(sorted);
    }
    void List(T *place) const
    {
        for (TSortList *list : All())
            list->Add(place);
    }
    T *FindByNr(qint32 number) const
    {
        T probe;
        probe.LfdNr = number;
        const int index = byNr.IndexOfKey(&probe);
        return index >= 0 ? byNr.Item<T>(index) : nullptr;
    }
    T *FindByName(const QString &name) const
    {
        T probe;
        probe.*Name = name;
        const int index = byName.IndexOfKey(&probe);
        return index >= 0 ? byName.Item<T>(index) : nullptr;
    }
    // The rank after every listed one; at least 0.
    qint32 NextRank() const
    {
        qint32 rank = 0;
        for (int i = 0; i < byRang.Count(); ++i)
            rank = std::max(rank, byRang.Item<T>(i)->Rang + 1);
        return rank;
    }
    // Empties the lists; the list by number frees the places.
    void Clear() const
    {
        for (TSortList *list : All()) {
            if (list != &byNr)
                list->Clear();
        }
        byNr.Clear();
    }
    // Takes the place out of the lists and frees it.
    void Forget(T *place) const
    {
        for (TSortList *list : All()) {
            if (list != &byNr)
                list->Extract(place);
        }
        byNr.Remove(place);
    }
    void ResetCounts() const
    {
        for (int i = 0; i < byNr.Count(); ++i)
            byNr.Item<T>(i)->Anzahl = 0;
    }
    void SetMediaSorted(bool sorted) const
    {
        for (int i = 0; i < byNr.Count(); ++i)
            byNr.Item<T>(i)->Medien.SetSorted(sorted);
    }
};
