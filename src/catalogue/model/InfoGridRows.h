#pragma once

#include <QList>
#include <QString>

struct TAufnInfo;
struct TMediumInfo;

// The rows of the quick-info grids, apart from the grid: a caption (without
// its ":"), the value, and the display column the value comes from, which
// the search highlighting compares with the columns a term was searched in.
// Rows whose value is blank are left out here already.
struct InfoGridRow
{
    QString Caption;
    QString Value;
    int Column = -1;
    bool operator==(const InfoGridRow &) const = default;
};

// Person rows carry the column of their group (171 to 176), keyword rows
// that of theirs (181 to 184), as the lists and the search know them.
QList<InfoGridRow> MediumInfoRows(const TMediumInfo *medium);
QList<InfoGridRow> RecordingInfoRows(const TAufnInfo *recording);

// False for no recording and for a recording whose category's base has no
// number above 0 (free LongPlay areas, the unknown category): the grid then
// shows nothing.
bool RecordingHasInfoGrid(const TAufnInfo *recording);
