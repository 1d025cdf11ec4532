#pragma once

#include "TMyTable.h"

#include <QString>

// What every routine that writes a catalogue table needs, written once: a
// prepared row is posted or, on any failure, cancelled, so that no
// half-written row stays pending on a cursor other routines share.

// Cancels an edited or appended row; a table in any other state is left
// alone. Raises nothing: it runs while a failure is on its way out.
void CancelPendingRow(TMyTable &table) noexcept;
inline void CancelPendingRow(TMyTable *table) noexcept
{
    if (table)
        CancelPendingRow(*table);
}

// Runs write (which puts the table into edit or insert mode and sets the
// values, or only sets them) and posts the row. On failure the pending row
// is cancelled and the failure passed on.
template<class Write> void PostRow(TMyTable &table, Write write)
{
    try {
        write();
        table.post();
    } catch (...) {
        CancelPendingRow(table);
        throw;
    }
}
template<class Write> void PostRow(TMyTable *table, Write write)
{
    PostRow(*table, write);
}

// The position of a field that must exist (ETabError kind 3 otherwise).
int RequiredField(const TMyTable *table, const char *name);
int RequiredField(const TMyTable &table, const char *name);

// Drops any range and selects the primary index, for a look-up by key.
void UsePrimaryIndex(TMyTable *table);

// Ends a table opened for one operation: a pending row is cancelled, the
// range dropped and the table closed. Raises nothing, as it runs on the way
// out of a failure too.
void CloseOperationTable(engine::Table &table) noexcept;
