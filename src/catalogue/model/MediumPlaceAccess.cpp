/*
 * Holds one process-wide set of hooks in a function-local static, built on first use; the comparer
 * fetches its hook at every call, so lists made before installation follow the installed order in
 * later comparisons.
 */
#include "MediumPlaceAccess.h"

namespace {

MediumPlaceAccess &access()
{
    static MediumPlaceAccess current;
    return current;
}

} // namespace

void SetMediumPlaceAccess(const MediumPlaceAccess &newAccess)
{
    access() = newAccess;
}

const MediumPlaceAccess &CurrentMediumPlaceAccess()
{
    return access();
}

int CompareMediaOfPlace(const void *a, const void *b, intptr_t userValue)
{
    const TSortCompare compare = access().compareNumbers;
    return compare ? compare(a, b, userValue) : 0;
}
