#pragma once

class QWidget;

// Every form and control may carry a help context number; F1 and "Direkte
// &Hilfe" ask the one of the focused control, else of its nearest parent
// that has one.
void SetHelpContext(QWidget *widget, int context);
// The widget's own context, 0 when it has none.
int OwnHelpContext(const QWidget *widget);
// The context of the widget or of its nearest parent with one; 0 for none.
int HelpContextOf(const QWidget *widget);
