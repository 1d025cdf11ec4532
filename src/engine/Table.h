#pragma once

#include "Database.h"
#include "EngineError.h"
#include "TableDefinition.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace sqlite {
class Statement;
}

// A cursor over one table of a catalogue, in the order of its active index.
// Set the folder, the table name and the share mode, then open it; it
// stands on one row at a time and moves, finds, edits, appends and deletes
// as the callers of a desktop table component expect:
//  - after open, first, or a failed move backwards: bof(); after last or a
//    failed move forwards: eof(); both on an empty range;
//  - after post the cursor stands on the posted row, after remove on the
//    row that followed it (or, when none, on the new last row with eof());
//  - moving while editing posts the changes first.
// Several cursors over one table work side by side; each sees the others'
// changes when it next moves.
class Table : public AttachedTable
{
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Table();
    virtual ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    void setDatabaseName(const QString &folder);
    QString databaseName() const { return m_folder; }
    // The table's name; a trailing ".DB" is accepted and ignored.
    void setTableName(const QString &name);
    QString tableName() const { return m_tableName; }
    void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    bool exclusive() const { return m_exclusive; }
    // "" selects the primary index. Changing it keeps the current row.
    void setIndexName(const QString &indexName);
    QString indexName() const { return m_indexName; }

    void open();
    void close();
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool canModify() const;
    const TableDef &definition() const;
    std::shared_ptr<Database> database() const { return m_database; }

    int fieldCount() const;
    int findField(const QString &name) const; // -1 when absent, case-insensitive
    const FieldDef &field(int i) const;
    // Distinct for every open of every table object (0 while closed): whoever
    // keeps field positions resolves them again when it changes.
    std::uint64_t openSerial() const { return m_openSerial; }

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    std::int64_t recordCount();

    // Finds the first row whose leading index fields equal the key; stays
    // put and returns false when there is none.
    bool findKey(const QVariantList &key);
    // Moves to the first row at or after the key, or to the end.
    void findNearest(const QVariantList &key);
    // Restricts the cursor to rows whose leading index fields lie between
    // the two keys (inclusive; fewer values than fields compare a prefix).
    void setRange(const QVariantList &low, const QVariantList &high);
    void cancelRange();

    void edit();
    void append();
    void post();
    void cancel();
    void remove();
    bool modified() const;

    bool isNull(int i) const;
    std::int64_t asInteger(int i) const;
    double asFloat(int i) const;
    bool asBoolean(int i) const;
    QString asString(int i) const;
    QByteArray asBytes(int i) const;
    QDateTime asDateTime(int i) const;
    QVariant value(int i) const;

    void setValue(int i, const QVariant &value);
    void setNull(int i) { setValue(i, QVariant()); }

    // The row's engine identity, for tables without an auto field.
    std::int64_t rowId() const;

    // Lets schema changes and packing run: resets every open statement.
    void suspend() override;

    static double toDays(const QDateTime &dateTime);
    static QDateTime fromDays(double days);

protected:
    // Called before every access that needs an open table.
    virtual void checkActive() const;
    virtual void doAfterPost() { }

private:
    struct Cell
    {
        int type = 0; // SQLITE_* type code, 5 = NULL
        std::int64_t integer = 0;
        double number = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Row
    {
        std::uint64_t stamp = 0; // the database's change stamp when it was read
        std::int64_t rowid = 0;
        std::vector<Cell> cells;
        std::string bytes;
    };
    enum class Direction { None, Forward, Backward };

    void checkBrowseMode();
    void checkWritable() const;
    void checkEditing(int i) const;
    void configureOrder();
    sqlite::Statement &statement(const QString &sql);
    // The statement for a query shape, built once per shape: posts and
    // moves then cost no SQL text.
    template<typename Build> sqlite::Statement &shaped(std::uint64_t shape, Build build);
    QString selectList() const;
    QString rangeCondition() const;
    QString orderColumn(int orderIndex) const;
    int bindRange(sqlite::Statement &statement, int first) const;
    void bindValue(sqlite::Statement &statement, int parameter, int field, const QVariant &value) const;
    // The same for a value normalised already (a pending one).
    // With written, the value is also kept there as the file stores it.
    void bindNormalised(sqlite::Statement &statement, int parameter, int field, const QVariant &value,
        Row *written = nullptr) const;
    int bindCurrentKey(sqlite::Statement &statement, int first) const;
    void readRow(sqlite::Statement &statement);
    bool seek(Direction direction, bool fromCurrent);
    // Moves to the first row whose leading key fields equal the key (exact)
    // or come at or after it; false and no move when there is none.
    bool seekKey(const QVariantList &key, bool exact);
    bool stepStream();
    bool reloadCurrent();
    void setEmpty();
    QVariant cellValue(int i) const;
    QVariant normalised(int i, const QVariant &value) const;
    QVariant storedValue(int i, const QVariant &value) const;
    const QVariant *pending(int i) const;
    // Writes the pending row; rowKept tells whether the row as stored is
    // the current row already, so that it need not be read.
    std::int64_t writeRow(bool &rowKept);
    // A failure of the store while writing this table, said of the table.
    EngineError failureOfTable(const EngineError &error) const;
    // Steps a statement of this table; a failure names the table.
    bool stepNamed(sqlite::Statement &statement) const;

    QString m_folder;
    QString m_tableName;
    QString m_indexName;
    bool m_exclusive = true;
    State m_state = State::Inactive;
    std::uint64_t m_openSerial = 0;
    std::shared_ptr<Database> m_database;
    TableDef m_def;
    QString m_quotedName;
    int m_autoField = -1;
    std::vector<bool> m_indexed;

    // The active order: field positions of the index, each compared with the
    // German order when the index ignores case; the row id breaks ties.
    std::vector<int> m_orderFields;
    std::vector<bool> m_orderFolded;

    std::optional<QVariantList> m_rangeLow;
    std::optional<QVariantList> m_rangeHigh;

    Row m_row;
    Row m_written; // the row being appended, its buffers kept between posts
    bool m_hasRow = false;
    bool m_bof = true;
    bool m_eof = true;

    std::vector<QVariant> m_pending;
    std::vector<bool> m_assigned;
    std::vector<int> m_writeFields; // the fields of the post under way

    std::map<QString, std::unique_ptr<sqlite::Statement>> m_statements;
    std::unordered_map<std::uint64_t, sqlite::Statement *> m_shapes;
    QString m_selectList;
    sqlite::Statement *m_stream = nullptr;
    Direction m_streamDirection = Direction::None;
    std::uint64_t m_streamStamp = 0;

    std::int64_t m_countCache = -1;
    std::uint64_t m_countStamp = 0;
};

// A value as asString gives it: numbers as German text, null as empty.
QString textOfValue(const QVariant &value);

} // namespace engine
