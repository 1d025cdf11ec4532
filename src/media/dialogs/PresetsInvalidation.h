#pragma once

#include <functional>

// TFrmVorgaben.InvalidatePages without immediate reload, installed by the
// presets window while it exists: the windows that add a lookup entry or a
// category (the entry window, the medium dialog) call InvalidatePresets, so
// the presets window rebuilds its lists on their next showing.
void SetPresetsInvalidation(std::function<void()> invalidate);
void InvalidatePresets();
