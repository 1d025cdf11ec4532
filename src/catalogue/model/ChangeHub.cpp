/*
 * Passes each change of a medium or recording on to the registered windows in slot order, and some
 * changes also to the main window's shell. All state is the three listener slots and the shell
 * pointer below; they are not owned, so a window must clear its entry before it is destroyed.
 */
#include "ChangeHub.h"

#include <array>

namespace {

// Indexed by ChangeListenerSlot, so the size must match the number of its values.
std::array<TChangeListener *, 3> listeners {};
TChangeShell *shell = nullptr;

template<class Hook> void tellViews(Hook hook)
{
    // A hook may clear a slot (a window closing itself); read each slot when
    // its turn comes.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        if (TChangeListener *listener = listeners[i])
            hook(*listener);
    }
}

} // namespace

// A nullptr clears the slot; a second listener for the same slot replaces the first.
void SetChangeListener(ChangeListenerSlot slot, TChangeListener *listener)
{
    listeners[static_cast<std::size_t>(slot)] = listener;
}

TChangeListener *ChangeListener(ChangeListenerSlot slot)
{
    return listeners[static_cast<std::size_t>(slot)];
}

void SetChangeShell(TChangeShell *newShell)
{
    shell = newShell;
}

void UpdateShellStatus()
{
    if (shell)
        shell->UpdateStatus();
}

void NotifyMediumAdded(TMediumInfo *medium)
{
    tellViews([medium](TChangeListener &l) { l.MediumAdded(medium); });
    if (shell)
        shell->UpdateStatus();
}

void NotifyMediumChanged(TMediumInfo *medium)
{
    tellViews([medium](TChangeListener &l) { l.MediumChanged(medium); });
}

void NotifyMediumDeleted(TMediumInfo *medium)
{
    tellViews([medium](TChangeListener &l) { l.MediumDeleted(medium); });
}

void NotifyRecordingAdded(TAufnInfo *recording)
{
    tellViews([recording](TChangeListener &l) { l.RecordingAdded(recording); });
    if (shell)
        shell->UpdateStatus();
}

void NotifyRecordingChanged(TAufnInfo *recording)
{
    tellViews([recording](TChangeListener &l) { l.RecordingChanged(recording); });
}

void NotifyRecordingDeleted(TAufnInfo *recording)
{
    if (shell)
        shell->RemoveQuickSearchHit(recording);
    tellViews([recording](TChangeListener &l) { l.RecordingDeleted(recording); });
}
