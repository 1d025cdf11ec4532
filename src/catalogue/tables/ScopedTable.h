#pragma once

#include "TMyTable.h"

#include <QString>

// A catalogue table opened (OpenTable) for one access and closed again when
// the scope ends, on failure too, so that no error leaves a table
// registered behind.
class ScopedTable
{
public:
    explicit ScopedTable(const QString &tableName)
        : m_table(OpenTable(tableName))
    { }
    ~ScopedTable() { CloseTable(m_table); }
    ScopedTable(const ScopedTable &) = delete;
    ScopedTable &operator=(const ScopedTable &) = delete;

    TMyTable *operator->() const { return m_table; }
    TMyTable &operator*() const { return *m_table; }
    void close() { CloseTable(m_table); }

private:
    TMyTable *m_table;
};
