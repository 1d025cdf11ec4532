/*
 * Looks up a table definition's fields and indexes by linear search, ignoring case; the index
 * pointers returned point into the definition's own list and must not outlive a change to it.
 */
#include "TableDefinition.h"

namespace engine {

int TableDef::fieldIndex(const QString &fieldName) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const IndexDef *TableDef::primaryIndex() const
{
    for (const IndexDef &index : indexes) {
        if (index.primary)
            return &index;
    }
    return nullptr;
}

const IndexDef *TableDef::index(const QString &indexName) const
{
    if (indexName.isEmpty())
        return primaryIndex();
    for (const IndexDef &index : indexes) {
        // A primary index answers to the empty name only, so it is skipped here whatever it is
        // called.
        if (!index.primary && index.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &index;
    }
    return nullptr;
}

} // namespace engine
