#pragma once

class QWidget;

// The number a form gives a control to tell it apart (radio buttons of a
// group, the button instances of a panel stack); 0 until set.
int ControlTag(const QWidget *control);
void SetControlTag(QWidget *control, int tag);
