/*
 * Defines the shared hooks; calling an empty std::function throws, hence the test.
 */
#include "PoolHooks.h"

TPoolRefHook OnStwAdded;
TPoolRefHook OnStwRenamed;
TPoolRefHook OnPersAdded;
TPoolRefHook OnPersRenamed;

void CallPoolHook(const TPoolRefHook &hook, TPoolRef ref)
{
    if (hook)
        hook(ref);
}
