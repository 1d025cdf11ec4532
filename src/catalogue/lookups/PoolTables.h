#pragma once

#include "Exception.h"
#include "ObjectStrings.h"
#include "StringHelpers.h"
#include "TMyTable.h"
#include "TSortList.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What keyword and person pools have in common: packed references, the
// per-category pool and link tables, and the list of categories with its
// none category. TStwPool.h and TPersPool.h build on it.

// ---------------------------------------------------------------------------
// Packed references

// The largest category or entry number a reference can carry: both halves
// are read back unsigned, so entries 32768 to 65535 name exactly their row.
inline constexpr int MaxPoolRefNumber = 0xFFFF;

// Raised when a category or entry number does not fit into a reference.
class EPoolRefError : public Exception
{
public:
    using Exception::Exception;
};

// The reference of entry `entry` of category `category` in the stored
// layout (category in the high, entry in the low 16 bits). Raises
// EPoolRefError for a number outside 0 .. MaxPoolRefNumber.
TPoolRef MakePoolRef(int category, int entry);
// Whether MakePoolRef accepts the pair.
bool IsPoolRefRepresentable(int category, int entry);
int PoolRefCategory(TPoolRef ref);
int PoolRefEntry(TPoolRef ref);

// References and small numbers travel as the data pointer of tree nodes
// and list items.
inline void *PoolNumberToData(qint32 value)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(static_cast<quint32>(value)));
}
inline qint32 DataToPoolNumber(const void *data)
{
    return static_cast<qint32>(static_cast<quint32>(reinterpret_cast<uintptr_t>(data)));
}

// Called after a link of a recording was added or removed; the organizing
// window installs one for keywords and one for persons.
using TPoolLinkHook = std::function<void(TPoolRef ref)>;

// ---------------------------------------------------------------------------
// Tables of a category

// Opens a category's table shared and registered; when the catalogue does
// not hold it yet, it is created from the definition first.
TMyTable *OpenCategoryTable(const engine::TableDef &definition);
// The same for a table named as the catalogue schema names the category
// tables ("TVX2-Stw_P0003"); any other name fails with ETabError kind 0.
TMyTable *OpenCategoryTableNamed(const QString &tableName);

// Hands a freshly opened table to the object `make` builds from it; the
// table is closed when that fails.
template<class T, class Make> std::unique_ptr<T> AdoptCategoryTable(TMyTable *table, Make make)
{
    try {
        return std::unique_ptr<T>(make(table));
    } catch (...) {
        CloseTable(table);
        throw;
    }
}

// The pool table of one category: numbered rows (`LfdNr`) of keywords or
// persons. The object owns the registered table and closes it when freed.
class TPoolTable
{
public:
    virtual ~TPoolTable();
    TPoolTable(const TPoolTable &) = delete;
    TPoolTable &operator=(const TPoolTable &) = delete;

    int Category() const { return m_category; }
    TMyTable *Table() const { return m_table; }
    int Count();
    // Every entry's number, in number order.
    std::vector<int> Numbers();
    // Deletes the row with that number (nothing when there is none); a
    // number of 0 or less deletes the current row.
    void Delete(int number);
    // Moves to the row with exactly that number on the primary index.
    bool Locate(int number);
    // Closes the table and removes it from the catalogue.
    void DropTable();

protected:
    TPoolTable(int category, TMyTable *table);
    void UsePrimaryIndex();
    // Appends a row filled by `fill` and answers its number. A number that
    // no reference could carry is refused and the row is not kept.
    int AppendEntry(const std::function<void(TMyTable &)> &fill);

    int m_category;
    TMyTable *m_table;
    int m_fieldLfdNr;
};

// The link table of one category: rows (`AufnNr`, `Szene`, ..., `Position`,
// `ID`) that tie pool entries to recordings. Searches by recording set a
// range on the primary index, searches by entry use the entry index and
// return to the primary index; a range stays set until the next operation.
class TPoolLinkTable
{
public:
    virtual ~TPoolLinkTable();
    TPoolLinkTable(const TPoolLinkTable &) = delete;
    TPoolLinkTable &operator=(const TPoolLinkTable &) = delete;

    int Category() const { return m_category; }
    TMyTable *Table() const { return m_table; }
    // Deletes every link of the recording (all scenes, all functions).
    void DeleteRecording(int recording);
    // Deletes every link of the entry.
    void DeleteEntry(int entry);
    int UseCount(int entry);
    int CountOfRecording(int recording);
    void DropTable();

protected:
    TPoolLinkTable(int category, TMyTable *table, const QString &entryIndex);
    void UsePrimaryIndex();
    void SetRecordingRange(int recording);
    // On the entry index: the links of the entry.
    void SetEntryRange(int entry);
    // The primary index's range over the leading key values.
    void SetKeyRange(const QVariantList &key);
    int AufnNrOf() const;
    int IdOf() const;

    int m_category;
    TMyTable *m_table;
    QString m_entryIndex;
    int m_fieldAufnNr;
    int m_fieldSzene;
    int m_fieldPosition;
    int m_fieldID;
};

// One link of a recording as a move sees it.
struct PoolLinkEntry
{
    int entry = 0;
    int scene = 0;
    bool operator==(const PoolLinkEntry &) const = default;
};

// The new order of a recording's links after moving entry `moved` behind
// the link of entry `target` (first when the target is negative). Every
// link of the moved entry goes along with its scene; when it has none and
// is new, one whole-recording link (scene 0) is added. Nothing is lost: a
// target the list does not hold puts the moved links at the end.
std::vector<PoolLinkEntry> MovedLinkOrder(
    const std::vector<PoolLinkEntry> &links, int moved, int target, bool isNew);

// The texts joined by ", "; after the maximum-th ", ..." follows and the
// list ends there, whether more texts follow or not.
QString JoinTextsLimited(const QStringList &texts, int maximum);

// ---------------------------------------------------------------------------
// Categories

// One keyword or person category in memory; TStwInfo and TPersInfo add
// their typed pool and link tables.
struct TPoolInfo
{
    virtual ~TPoolInfo() = default;

    int number = -1;
    QString name;
    bool system = false;

    virtual TPoolTable *PoolTable() const { return nullptr; }
    virtual TPoolLinkTable *LinkTable() const { return nullptr; }
    // Opens the existing tables, or with createMissing makes missing ones.
    virtual void OpenTables(bool createMissing) { Q_UNUSED(createMissing) }
    virtual void CloseTables() { }
};

// The categories of one kind ("Stw" or "Pers") with their info table
// ("TVX2-Stw_Infos"): by number (owning) and by name, the none category
// "<nicht verwendet>" that every failed look-up returns, and the changes
// that make and remove a category's tables with its row.
class PoolCategoryList
{
public:
    using MakeInfo = std::function<std::unique_ptr<TPoolInfo>()>;

    // nameLimit 0 keeps names whole.
    PoolCategoryList(const QString &kind, int nameLimit, MakeInfo makeInfo);
    ~PoolCategoryList();
    PoolCategoryList(const PoolCategoryList &) = delete;
    PoolCategoryList &operator=(const PoolCategoryList &) = delete;

    // The database's table prefix ("TVX2") and this kind's table name prefix ("TVX2-Stw_").
    QString TablePrefix() const { return m_tablePrefix; }
    QString NamePrefix() const;
    QString InfoTableName() const;

    void Open(bool reopen, const QString &tablePrefix);
    void Load();
    void Clear();
    bool Loaded() const { return m_loaded; }

    TPoolInfo *Add(const QString &name);
    TPoolInfo *AddIfNew(const QString &name);
    TPoolInfo *FindOrAdd(const QString &name);
    void Rename(TPoolInfo *info, const QString &name);
    void Delete(TPoolInfo *info);

    TPoolInfo *None() const { return m_none.get(); }
    TPoolInfo *ByNumber(int number) const;
    TPoolInfo *ByNumberCounted(int number, int &counter) const;
    TPoolInfo *ByName(const QString &name) const;
    void FillStrings(ObjectStrings &strings, const TPoolInfo *excluded) const;
    int TotalCount() const;

    // In number order, the none category first.
    int Count() const { return m_byNumber.Count(); }
    TPoolInfo *At(int index) const { return m_byNumber.Item<TPoolInfo>(index); }

private:
    class InfoTable;

    void LoadFrom(TMyTable &table);
    QString Cut(const QString &name) const;
    QString StoredName(const QString &name, const TMyTable &table) const;
    std::unique_ptr<TPoolInfo> NewInfo(int number, const QString &name, bool system) const;
    void MakeNone();
    bool Owns(const TPoolInfo *info) const;

    QString m_kind;
    int m_nameLimit;
    MakeInfo m_makeInfo;
    QString m_tablePrefix;
    int m_fieldLfdNr = 0;
    int m_fieldBez = 1;
    int m_fieldSystem = 2;
    bool m_loaded = false;
    std::unique_ptr<TPoolInfo> m_none;
    TSortList m_byNumber;
    TSortList m_byName;
};
