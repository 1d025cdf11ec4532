/*
 * Holds one callback for the whole program; installing another replaces it, and an empty one makes
 * invalidating do nothing.
 */
#include "PresetsInvalidation.h"

#include <utility>

namespace {
std::function<void()> &Invalidation()
{
    static std::function<void()> invalidate;
    return invalidate;
}
} // namespace

void SetPresetsInvalidation(std::function<void()> invalidate)
{
    Invalidation() = std::move(invalidate);
}

void InvalidatePresets()
{
    if (Invalidation())
        Invalidation()();
}
