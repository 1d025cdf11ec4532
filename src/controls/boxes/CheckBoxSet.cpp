/*
 * Translates between the state of a container's check boxes and a set of their Tags, in both
 * directions. The collecting functions build a fresh set from the checked boxes and hand it to
 * store(), which compares it with the caller's set and reports a change; the keep-one variants
 * also adjust the enabled state on the way. The opposite functions check or enable children by
 * their membership in the set. Nested containers are reached only by the recursive forms.
 */
#include "CheckBoxSet.h"

#include "OwnEnabled.h"
#include "TMyCheckBox.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVariant>

namespace {

QList<QWidget *> directChildren(const QWidget *container)
{
    return container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

bool takesPart(const QWidget *control)
{
    const int tag = ControlTag(control);
    return tag >= 1 && tag <= 32;
}

QCheckBox *asCheckBox(QWidget *control)
{
    return qobject_cast<QCheckBox *>(control);
}

// Adds to the set without clearing it; PanelCheckBoxesToSetKeepOne relies on this to merge nested
// boxes with the direct ones.
void collect(const QWidget *container, TCheckBoxTagSet &set, bool recursive)
{
    for (QWidget *child : directChildren(container)) {
        if (QCheckBox *box = asCheckBox(child)) {
            if (takesPart(box) && box->isChecked())
                set.Include(ControlTag(box));
        } else if (recursive) {
            collect(child, set, true);
        }
    }
}

// With boxes 1 and 3 checked, a caller's set of {1, 3} gives false, while {1} becomes {1, 3} and
// gives true.
bool store(const TCheckBoxTagSet &collected, TCheckBoxTagSet &tags)
{
    if (collected == tags)
        return false;
    tags = collected;
    return true;
}

// The enabled state a container passes on: its own flag, not whether its
// parents are enabled.
bool ownEnabled(const QWidget *container)
{
    // isEnabled() would also be false under a disabled parent; boxes disabled for that reason
    // would stay disabled after the parent is enabled again.
    return !container->testAttribute(Qt::WA_ForceDisabled);
}

// The lock is decided after the loop, when the number of checked boxes is known. When a second box
// gets checked, the one locked earlier takes the container's state again. Unchecked boxes keep
// their enabled state.
void keepOne(const QWidget *container, TCheckBoxTagSet &collected)
{
    QList<QCheckBox *> checked;
    for (QWidget *child : directChildren(container)) {
        QCheckBox *box = asCheckBox(child);
        if (box && takesPart(box) && box->isChecked()) {
            collected.Include(ControlTag(box));
            box->setEnabled(ownEnabled(container));
            checked.append(box);
        }
    }
    if (checked.size() == 1)
        checked.first()->setEnabled(false);
}

void setChecked(QCheckBox *box, bool value)
{
    // Neither Qt's signals nor the program's OnClick may run.
    const QSignalBlocker blocker(box);
    TMyCheckBox *myBox = qobject_cast<TMyCheckBox *>(box);
    // The swap leaves OnClick empty while setChecked runs, and the second swap puts the same
    // handler back.
    TNotifyEvent onClick;
    if (myBox)
        std::swap(onClick, myBox->OnClick);
    box->setChecked(value);
    if (myBox)
        std::swap(onClick, myBox->OnClick);
}

} // namespace

bool CheckBoxesToSet(const QWidget *box, TCheckBoxTagSet &tags)
{
    return CheckBoxesToSetRecursive(box, tags, false);
}

bool CheckBoxesToSetRecursive(const QWidget *container, TCheckBoxTagSet &tags, bool recursive)
{
    TCheckBoxTagSet collected;
    collect(container, collected, recursive);
    return store(collected, tags);
}

bool CheckBoxesToSetKeepOne(const QWidget *container, TCheckBoxTagSet &tags)
{
    TCheckBoxTagSet collected;
    keepOne(container, collected);
    return store(collected, tags);
}

bool PanelCheckBoxesToSetKeepOne(const QWidget *panel, TCheckBoxTagSet &tags, bool recursive)
{
    TCheckBoxTagSet collected;
    keepOne(panel, collected);
    // Runs after keepOne, so a single checked direct box is locked even if nested boxes are
    // checked too.
    if (recursive)
        for (QWidget *child : directChildren(panel))
            if (!asCheckBox(child))
                collect(child, collected, true);
    return store(collected, tags);
}

void SetToCheckBoxes(QWidget *container, const TCheckBoxTagSet &tags)
{
    SetToCheckBoxesRecursive(container, tags, false);
}

void SetToCheckBoxesRecursive(QWidget *container, const TCheckBoxTagSet &tags, bool recursive)
{
    for (QWidget *child : directChildren(container)) {
        if (QCheckBox *box = asCheckBox(child))
            setChecked(box, tags.Contains(ControlTag(box)));
        else if (recursive)
            SetToCheckBoxesRecursive(child, tags, true);
    }
}

void EnableCheckBoxesBySet(QWidget *box, const TCheckBoxTagSet &tags)
{
    for (QWidget *child : directChildren(box)) {
        QCheckBox *checkBox = asCheckBox(child);
        if (checkBox && takesPart(checkBox))
            checkBox->setEnabled(tags.Contains(ControlTag(checkBox)));
    }
}

void EnableControlsBySet(QWidget *container, const TCheckBoxTagSet &tags, bool recursive)
{
    for (QWidget *child : directChildren(container)) {
        if (!asCheckBox(child) && takesPart(child))
            child->setEnabled(tags.Contains(ControlTag(child)));
        // Goes into children that take no part as well, since controls with a Tag may sit inside
        // them.
        if (recursive)
            EnableControlsBySet(child, tags, true);
    }
}

bool AnyCheckBoxChecked(const QWidget *box)
{
    for (QWidget *child : directChildren(box))
        if (QCheckBox *checkBox = asCheckBox(child); checkBox && checkBox->isChecked())
            return true;
    return false;
}
