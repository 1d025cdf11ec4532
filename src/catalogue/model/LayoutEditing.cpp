/*
 * Saves, renames and deletes inlay and label layouts by way of the shared loaded values, with the
 * flag inlays choosing the kind throughout. StoreLayout takes a snapshot, puts the dialog's values
 * into the shared ones and calls the save function, which reads them from there; if that fails,
 * the snapshot goes back. The layout lists and the current layout change only after a successful
 * save.
 */
#include "LayoutEditing.h"

#include "TSortList.h"

namespace {

// The shared loaded values of both kinds, to put back when a save fails.
struct LoadedState
{
    // The initialisers copy the shared values at construction, so the object has to exist before
    // Take overwrites them.
    int inlayNr = LoadedInlayLayoutNr;
    int labelNr = LoadedLabelLayoutNr;
    QString inlayName = InlayLayoutName;
    QString labelName = LabelLayoutName;
    TPageFormat page = PageFormat;
    TInlayFormat inlay = InlayFormat;
    TLabelFormat back = BackLabelFormat;
    TLabelFormat top = TopLabelFormat;

    void restore() const
    {
        LoadedInlayLayoutNr = inlayNr;
        LoadedLabelLayoutNr = labelNr;
        InlayLayoutName = inlayName;
        LabelLayoutName = labelName;
        PageFormat = page;
        InlayFormat = inlay;
        BackLabelFormat = back;
        TopLabelFormat = top;
    }
};

TSortList &ByName(bool inlays)
{
    return inlays ? InlayLayoutsByName() : LabelLayoutsByName();
}

// Returns a reference to the pointer itself, so that callers can also assign the current layout
// through it.
TLayoutInfo *&Current(bool inlays)
{
    return inlays ? CurrentInlayLayout : CurrentLabelLayout;
}

void Take(bool inlays, const TLayoutValues &values)
{
    // PageFormat serves both kinds at once. If the loaded label layout has Typ 2 and an inlay
    // layout arrives with Typ 0, the 2 stays.
    const int typ = PageFormat.Typ;
    PageFormat = values.Page;
    if (inlays) {
        // The label kind belongs to the label layout loaded beside it.
        PageFormat.Typ = typ;
        InlayLayoutName = values.Name;
        InlayFormat = values.Inlay;
    } else {
        LabelLayoutName = values.Name;
        BackLabelFormat = values.Back;
        TopLabelFormat = values.Top;
    }
}

} // namespace

// Fills in the formats of both kinds whatever the flag says; only the name depends on it.
TLayoutValues LoadedLayoutValues(bool inlays)
{
    TLayoutValues values;
    values.Name = inlays ? InlayLayoutName : LabelLayoutName;
    values.Page = PageFormat;
    values.Inlay = InlayFormat;
    values.Back = BackLabelFormat;
    values.Top = TopLabelFormat;
    return values;
}

TLayoutInfo *StoreLayout(bool inlays, const TLayoutValues &values, bool asNew)
{
    const LoadedState before;
    int number = -1;
    try {
        // One post: a new row is appended, so it starts without a design.
        Take(inlays, values);
        // The save functions get only the flag asNew; the values reach them through what Take has
        // just set.
        number = inlays ? SaveInlayLayout(asNew) : SaveLabelLayout(asNew);
    } catch (...) {
        before.restore();
        throw;
    }
    if (number < 0) {
        before.restore();
        return nullptr;
    }
    TLayoutInfo *info = nullptr;
    if (asNew) {
        info = inlays ? AddInlayLayoutInfo(number, values.Name) : AddLabelLayoutInfo(number, values.Name);
    } else {
        // A stored layout may have no entry in the list, in which case one is added.
        info = inlays ? InlayLayoutByNumber(number) : LabelLayoutByNumber(number);
        if (info == NoLayout)
            info = inlays ? AddInlayLayoutInfo(number, values.Name) : AddLabelLayoutInfo(number, values.Name);
        // Out and in again, so the name list stays in order.
        ByName(inlays).Remove(info);
        info->Name = values.Name;
        ByName(inlays).Add(info);
    }
    Current(inlays) = info;
    return info;
}

TLayoutInfo *RemoveCurrentLayout(bool inlays)
{
    TLayoutInfo *shown = Current(inlays);
    if (shown == NoLayout)
        return NoLayout;
    if (inlays)
        DeleteInlayLayout(shown);
    else
        DeleteLabelLayout(shown);
    TSortList &byName = ByName(inlays);
    // Relies on the delete having taken the old entry off the name list, as entry 0 becomes the
    // successor.
    TLayoutInfo *next = byName.Count() > 0 ? byName.Item<TLayoutInfo>(0) : NoLayout;
    Current(inlays) = next;
    // With no layout left there is nothing to load, and the current layout is NoLayout.
    if (next != NoLayout) {
        if (inlays)
            LoadInlayLayout(next->LfdNr);
        else
            LoadLabelLayout(next->LfdNr);
    }
    return next;
}
