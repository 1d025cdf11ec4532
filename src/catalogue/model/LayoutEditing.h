#pragma once

#include "TLayoutInfo.h"

// The user actions of the layout definition dialog on the layouts of one
// kind: each is one transaction, and what it changes in memory (the loaded
// values, the lists, the current layout) follows only once it committed.

// One layout's values as the dialog edits them.
struct TLayoutValues
{
    QString Name;
    TPageFormat Page; // Typ only for label layouts
    TInlayFormat Inlay; // inlay layouts
    TLabelFormat Back; // label layouts
    TLabelFormat Top;
};

// The values of the loaded layout of the kind.
TLayoutValues LoadedLayoutValues(bool inlays);

// Saves the values as a new layout of the kind or into the loaded one; the
// entry becomes the current layout of its kind (a renamed entry takes its
// new place in the name order). A new layout starts without a design.
// nullptr when the loaded layout's row is gone; nothing is written then.
// On failure everything stays as it was and the error passes on.
TLayoutInfo *StoreLayout(bool inlays, const TLayoutValues &values, bool asNew);

// Deletes the current layout of the kind with its queue rows; the first
// layout by name becomes current and is loaded. The new current layout,
// NoLayout when none is left.
TLayoutInfo *RemoveCurrentLayout(bool inlays);
