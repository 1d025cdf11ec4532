#pragma once

class QWidget;

// The form that owns a control, whose name is the section under which the
// control's state is stored: the nearest enclosing widget that is a window
// or that was marked as a form (a view hosted inside the main window is a
// form of its own). Null for a control without a parent.
QWidget *OwnerForm(const QWidget *control);

// Marks a widget that is not a window as a form of its own.
void MarkAsForm(QWidget *form);
