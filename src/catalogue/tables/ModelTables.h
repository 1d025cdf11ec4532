#pragma once

#include <QString>

class TMyTable;

// The tables the in-memory model writes through. The database session opens
// them once and registers them (OpenTable); the model takes the registered
// table, or opens and registers it itself when the session has not, so that
// every write goes through one cursor per table and closing the database
// (CloseAllTables) frees them all.
TMyTable *ModelTable(const QString &tableName);
// The model table without a range, on its primary index: where rows are
// looked up or read by their number.
TMyTable *ModelTableByKey(const QString &tableName);
// The same for tables opened shared (the print queues and layouts).
TMyTable *SharedModelTable(const QString &tableName);
// The registered, open table of that name, nullptr when there is none.
TMyTable *RegisteredTable(const QString &tableName);
