#pragma once

#include <QList>
#include <QString>

#include <memory>

class QEvent;
class TImgButton;
class TMyListBox;
class TMyTable;

// What the keyword and the person pick dialog share: the threshold of the
// automatic search, the private table over the pool on which lists are
// ranged, and the list box whose items carry the pool numbers.

// The number of typed letters from which the list fills while typing: -1
// lets the pool's size decide, 0 fills only through "&Suchen" (99).
int PickThreshold(int given, int poolSize);

// A table object of its own over the pool's table, on the index, so
// ranging the list never moves the pool's own cursor.
std::unique_ptr<TMyTable> OpenPrivatePoolTable(const TMyTable *poolTable, const QString &indexName);

// The pool number an item of the list carries.
int ListItemNumber(const TMyListBox *list, int index);
// The numbers of the selected items in list order.
QList<int> SelectedNumbers(const TMyListBox *list);
// The index of the item with that number; -1 when none.
int ListIndexOfNumber(const TMyListBox *list, int number);
// The text with its first character in upper case.
QString WithCapital(const QString &text);

// The buttons of the search part whose default, the one Enter presses,
// follows the search text and the focus.
struct TPickDefaults
{
    TImgButton *Suchen;
    TImgButton *Hinzufuegen;
    TImgButton *Uebernehmen;
};
// With a search text Enter adds it, without one it searches.
void DefaultsForSearchText(const TPickDefaults &buttons, const QString &text);
// While the search field has the focus Enter does not take the chosen
// entry; once the focus leaves it, it does.
void DefaultsForSearchFocus(const TPickDefaults &buttons, const QEvent *event);
