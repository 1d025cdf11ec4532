#pragma once

#include "TSortList.h"

#include <cstdint>

struct TMediumInfo;
struct TProjektInfo;
struct TStandortInfo;

// What the location and project lists need to know of a medium: where its
// location and project references live and the order of medium numbers
// (CompareMediumNumbers). The media model owns TMediumInfo and installs this
// once, before it loads media; until then the media lists of locations and
// projects keep their media in no particular order, and moving a medium
// between places does nothing.
struct MediumPlaceAccess
{
    TStandortInfo *&(*standortOf)(TMediumInfo *medium) = nullptr;
    TProjektInfo *&(*projektOf)(TMediumInfo *medium) = nullptr;
    TSortCompare compareNumbers = nullptr;
};

void SetMediumPlaceAccess(const MediumPlaceAccess &access);
const MediumPlaceAccess &CurrentMediumPlaceAccess();

// The comparer of every location's and project's media list: the installed
// number order, or "all equal" while none is installed.
int CompareMediaOfPlace(const void *a, const void *b, intptr_t userValue);
