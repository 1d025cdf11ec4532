#include "TableWrites.h"

namespace {

bool RowPending(const engine::Table &table)
{
    return table.state() == engine::Table::State::Edit || table.state() == engine::Table::State::Insert;
}

} // namespace

void CancelPendingRow(TMyTable &table) noexcept
{
    try {
        if (RowPending(table))
            table.cancel();
    } catch (...) {
        // The failure that led here is the one to report.
    }
}

int RequiredField(const TMyTable *table, const char *name)
{
    return table->FieldIndex(QString::fromLatin1(name), true);
}

int RequiredField(const TMyTable &table, const char *name)
{
    return RequiredField(&table, name);
}

void UsePrimaryIndex(TMyTable *table)
{
    table->cancelRange();
    if (!table->indexName().isEmpty())
        table->setIndexName(QString());
}

void CloseOperationTable(engine::Table &table) noexcept
{
    try {
        if (!table.active())
            return;
        if (RowPending(table))
            table.cancel();
        table.cancelRange();
        table.close();
    } catch (...) {
        // Closing must not hide the failure that ends the operation.
    }
}
