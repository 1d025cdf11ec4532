#pragma once

class QWidget;

// Puts the Tab chain of a widget's controls into the order in which its
// layouts show them: a box layout in its direction, a grid and a form row
// by row, a stacked layout page by page, each nested layout and container
// read whole where it stands. Children that no layout places are read row
// by row (those whose heights overlap form a row), left to right; a tab
// widget's bar comes before its pages. The root may be a dialog; windows
// inside it are left alone.
//
// Qt keeps a control where it joined the chain when it moves to another
// parent of the same window, so a form that moves shared controls between
// its pages calls this after each move.
//
// A box that makes its edit field after the chain was laid (an editable
// combo box) passes itself as `boxWithField`: its field joins the chain
// right behind it, where the field's stop is the box's own. Qt puts a new
// field at the window's end, where Shift+Tab from the first control went to
// the box. (Qt's setTabOrder cannot take such a field as the second, nor
// the box before it: it links the field to itself, and the window's
// deletion then writes through that link into the field deleted before.)
void SetTabOrderByLayout(QWidget *root, QWidget *boxWithField = nullptr);

// Tab enters each exclusive group of buttons under the root at its checked
// button, from where the arrow keys choose another. Qt does so only once a
// button of the group has had the focus; before that Tab entered at the
// first or the last button, unchecked, and the arrows moved the focus
// alone. SetTabOrderByLayout does this too; a form that keeps its own order
// calls it after it checks a button itself.
void EnterGroupsAtChecked(QWidget *root);
