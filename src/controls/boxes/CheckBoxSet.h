#pragma once

#include "ControlTag.h"
#include "TSet40.h"

class QWidget;

// Groups of option check boxes stored and passed on as one set: each check
// box that takes part carries its number (1 to 32) in its Tag and is a
// direct child of the container (or of a nested container for the recursive
// variants). Other controls take part in EnableControlsBySet under the same
// Tag rule.
using TCheckBoxTagSet = TSet40;

// The collecting routines answer true when the collected set differs from
// the one passed in, and then store it there; false leaves it unchanged.
bool CheckBoxesToSet(const QWidget *box, TCheckBoxTagSet &tags);
bool CheckBoxesToSetRecursive(const QWidget *container, TCheckBoxTagSet &tags, bool recursive);
// In the same pass every checked box takes the container's Enabled state,
// and a single checked box is disabled so that the user cannot uncheck the
// last one.
bool CheckBoxesToSetKeepOne(const QWidget *container, TCheckBoxTagSet &tags);
// The keep-one rule for the panel's direct boxes; with recursion the checked
// boxes of nested containers are added without enabling or the rule.
bool PanelCheckBoxesToSetKeepOne(const QWidget *panel, TCheckBoxTagSet &tags, bool recursive);

// Checks every direct check box whose Tag is in the set and unchecks the
// others (Tag 0 included), without running any click handler.
void SetToCheckBoxes(QWidget *container, const TCheckBoxTagSet &tags);
void SetToCheckBoxesRecursive(QWidget *container, const TCheckBoxTagSet &tags, bool recursive);
void EnableCheckBoxesBySet(QWidget *box, const TCheckBoxTagSet &tags);
// Enables the children that are not check boxes and have a Tag of 1 to 32
// by membership; check boxes are left alone.
void EnableControlsBySet(QWidget *container, const TCheckBoxTagSet &tags, bool recursive);
// Any direct check box checked, whatever its Tag.
bool AnyCheckBoxChecked(const QWidget *box);
