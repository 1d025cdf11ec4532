#pragma once

#include <functional>

class TStwInfo;

// Told of each keyword group just added (`AddStwCategory` and its kin); the
// categories install it as they open, so that those whose rows already
// name the group's number take it up.
extern std::function<void(TStwInfo *group)> StwGroupAddedHook;
