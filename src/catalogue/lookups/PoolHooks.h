#pragma once

#include "StringHelpers.h"

#include <functional>

// Hooks of the organizing window for keywords and persons that were added
// or renamed, called with the entry's packed reference after the table
// write by whoever wrote it (the pick dialogs, the entry window). Empty
// until the window installs them; an empty hook is skipped.
using TPoolRefHook = std::function<void(TPoolRef ref)>;

extern TPoolRefHook OnStwAdded;
extern TPoolRefHook OnStwRenamed;
extern TPoolRefHook OnPersAdded;
extern TPoolRefHook OnPersRenamed;

// Calls the hook when it is installed.
void CallPoolHook(const TPoolRefHook &hook, TPoolRef ref);
