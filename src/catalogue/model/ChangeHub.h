#pragma once

struct TAufnInfo;
struct TMediumInfo;

// A window that follows the changes of media and recordings: the media
// window, the organizing window and the search window implement it when
// they exist. Every hook is optional.
class TChangeListener
{
public:
    virtual ~TChangeListener() = default;

    virtual void MediumAdded(TMediumInfo *) { }
    virtual void MediumChanged(TMediumInfo *) { }
    virtual void MediumDeleted(TMediumInfo *) { }
    virtual void RecordingAdded(TAufnInfo *) { }
    virtual void RecordingChanged(TAufnInfo *) { }
    virtual void RecordingDeleted(TAufnInfo *) { }
};

// What the main window does around the views' hooks: its status line after
// an added medium or recording, and its quick-search hits, which lose a
// deleted recording before any view hears of it.
class TChangeShell
{
public:
    virtual ~TChangeShell() = default;

    virtual void UpdateStatus() { }
    virtual void RemoveQuickSearchHit(TAufnInfo *) { }
};

// The views are told in this order; a slot without a window is skipped.
enum class ChangeListenerSlot { MediaWindow = 0, OrganizingWindow = 1, SearchWindow = 2 };

// Windows register themselves when they are made and clear their slot when
// they go; the hub owns none of them.
void SetChangeListener(ChangeListenerSlot slot, TChangeListener *listener);
TChangeListener *ChangeListener(ChangeListenerSlot slot);
void SetChangeShell(TChangeShell *shell);
// The main window's status line (TFrmMenue.UpdateStatus with false).
void UpdateShellStatus();

// Called by the editing code after every change of a medium or recording.
// Without registered windows they do nothing.
void NotifyMediumAdded(TMediumInfo *medium);
void NotifyMediumChanged(TMediumInfo *medium);
void NotifyMediumDeleted(TMediumInfo *medium);
void NotifyRecordingAdded(TAufnInfo *recording);
void NotifyRecordingChanged(TAufnInfo *recording);
void NotifyRecordingDeleted(TAufnInfo *recording);
