#pragma once

class QWidget;

// The program's main window, which Qt does not know of; set by the program
// start. Forms are centred on it, and a window without an owner of its own
// lies on the screen that shows it.
QWidget *ApplicationMainForm();
void SetApplicationMainForm(QWidget *form);
