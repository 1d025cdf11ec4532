#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace engine {

// The field types a catalogue table can hold. Text is cut to `size`
// characters on write; Short and Long are range-checked; Auto is the
// table's row number, given by the engine on append.
enum class FieldType {
    Alpha,
    Short,
    Long,
    Auto,
    Number,
    Logical,
    Timestamp, // days since 1899-12-30, as a double
    Memo,
    FormattedMemo,
    Binary,
    Graphic,
};

// Fields stored as SQLite text, compared case-folded where an index asks.
inline bool isTextType(FieldType type)
{
    return type == FieldType::Alpha || type == FieldType::Memo || type == FieldType::FormattedMemo;
}

// Fields stored as SQLite reals.
inline bool isRealType(FieldType type)
{
    return type == FieldType::Number || type == FieldType::Timestamp;
}

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Long;
    int size = 0; // characters, for Alpha only

    bool operator==(const FieldDef &) const = default;
};

// A named index over one or more fields. The primary index has an empty
// name, is unique and is always made of the table's leading fields.
struct IndexDef
{
    QString name;
    QStringList fields;
    bool caseInsensitive = false;
    bool unique = false;
    bool primary = false;

    bool operator==(const IndexDef &) const = default;
};

struct TableDef
{
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes; // the primary index first

    int fieldIndex(const QString &fieldName) const; // -1 when absent, case-insensitive
    const IndexDef *primaryIndex() const;
    const IndexDef *index(const QString &indexName) const; // "" gives the primary index

    bool operator==(const TableDef &) const = default;
};

} // namespace engine
