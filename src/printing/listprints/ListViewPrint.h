#pragma once

#include <QString>

class QWidget;
class TSortListView;

// Prints a list view as shown (rows in their order, visible columns at
// their screen widths scaled to the printer) on the printer object, after
// "Druckoptionen"; a list wider than a portrait page asks for landscape.
// Each page has the title, "Seite n/m" when there are several, the date
// and the column captions, and the list footer.
void PrintListView(QWidget *owner, const QString &title, TSortListView *list);
