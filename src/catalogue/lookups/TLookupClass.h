#pragma once

#include "ObjectStrings.h"
#include "TSortList.h"

#include <QList>
#include <QString>

#include <memory>

class TMyTable;

// One entry of a lookup list. LfdNr is -1 for an entry not yet stored and
// for the list's none entry; Anzahl counts uses and is free for callers to
// use as a mark while they edit a list.
struct TLookupInfo
{
    int LfdNr = -1;
    int Rang = -1;
    QString Name;
    int Anzahl = 0;
    int Data = 0;
};

// The in-memory cache of one lookup table (articles, devices, languages,
// systems of a medium kind ...) or of one group of a table with a group ID.
// It reads its table once, on first use, keeps the entries by number, rank,
// use count and name, and writes every change straight through. Look-ups
// never fail: they answer with the list's none entry.
//
// The cache owns its entries; pointers to them stay valid until the entry
// is deleted or the cache is reloaded or freed.
class TLookupClass
{
public:
    // A whole table without group.
    static std::unique_ptr<TLookupClass> Create(
        const QString &tableName, const QString &caption = QString(), int defaultData = 0);
    // One group (the value of the ID field) of a table with group ID.
    static std::unique_ptr<TLookupClass> CreateGrouped(
        const QString &tableName, int group, const QString &caption = QString(), int defaultData = 0);
    // Like Create, but names compare and list in their one-line form.
    static std::unique_ptr<TLookupClass> CreateMultiLine(
        const QString &tableName, const QString &caption = QString(), int defaultData = 0);

    // group -1: no group. A negative default data over a table with a Data
    // field takes each entry's data from the table. Raises ETabError when
    // the table cannot be opened (kinds 0 to 2) or lacks LfdNr, Rang or
    // Name (kind 3).
    TLookupClass(const QString &tableName, int group, const QString &caption, int defaultData, bool oneLine);
    ~TLookupClass();
    TLookupClass(const TLookupClass &) = delete;
    TLookupClass &operator=(const TLookupClass &) = delete;

    QString TableName() const { return m_tableName; }
    int Group() const { return m_group; }
    bool DataFromTable() const { return m_dataFromTable; }
    int DefaultData() const { return m_defaultData; }
    bool Loaded() const { return m_loaded; }
    bool OneLine() const { return m_oneLine; }
    TLookupInfo *NoneEntry() const { return m_none.get(); }
    // The most characters a name may have (its column's size); 0 when the
    // table is none of the catalogue's.
    int NameSize() const;

    // Reading; each loads the table first when it is not loaded yet.
    int Count();
    // In number order; the none entry outside the list.
    TLookupInfo *Items(int position);
    TLookupInfo *ByNumber(int number, bool countUse = false);
    TLookupInfo *ByName(const QString &name);
    QString NameOf(int number);
    TLookupInfo *FindOrAdd(const QString &name);
    // For list controls: by rank the difference of the ranks, by name the
    // none entry first, then the names without regard to case. Does not load.
    int CompareEntries(const TLookupInfo *a, const TLookupInfo *b, bool byName) const;
    void FillStrings(ObjectStrings &strings, bool byName, bool clear);
    void FillStringsExcept(ObjectStrings &strings, const TLookupInfo *excluded, bool byName, bool clear);
    void FillStringsWithNone(ObjectStrings &strings, const QString &caption, bool byName);
    void FillListItems(ObjectStrings &items);

    // The four orders, loaded. The use order is sorted again on each call,
    // since counting look-ups change it.
    const TSortList &NumberList();
    const TSortList &RankList();
    const TSortList &NameList();
    const TSortList &UseList();

    // Changing; each writes the table at once.
    // rank < 0: after the last.
    TLookupInfo *Add(const QString &name, int rank = -1);
    // In memory only, numbered -1 until StoreEntry. Does not load.
    TLookupInfo *NewEntry(const QString &name, int data = 0);
    void StoreEntry(TLookupInfo *entry);
    // An entry whose row has gone away is left as it is and the rename
    // raises EDBEngineError (code RecordDeleted), so that memory never
    // claims a name the table does not hold. Entries not yet stored
    // (number -1) change in memory only.
    void Rename(TLookupInfo *entry, const QString &name);
    // Deletes the row and frees the entry; the none entry and entries of
    // other caches are left alone.
    void Delete(TLookupInfo *entry);
    // The two halves of Delete, for a caller whose transaction spans more
    // tables: the row goes inside it, the entry once it has committed.
    void DeleteRow(const TLookupInfo *entry);
    void Forget(TLookupInfo *entry);
    void SetData(TLookupInfo *entry);
    // Each entry takes its position in the list as rank.
    void ApplyOrder(const QList<TLookupInfo *> &items);
    void MoveRank(TLookupInfo *entry, int newRank, bool write = true);
    void ResetUseCounts();
    void Reload();

private:
    class Operation;

    void EnsureLoaded();
    void Load();
    void Insert(TLookupInfo *entry);
    void Rebuild();
    int HighestRank() const;
    int NextGroupNumber();
    bool FindRow(int number);
    TLookupInfo *EntryFromRow();
    void WriteRanks(const QList<std::pair<TLookupInfo *, int>> &changes);
    bool Owns(const TLookupInfo *entry) const;
    const TSortList &Order(bool byName) const { return byName ? m_byName : m_byRank; }

    QString m_tableName;
    std::unique_ptr<TMyTable> m_table;
    int m_group = -1;
    int m_idField = -1;
    int m_numberField = -1;
    int m_rankField = -1;
    int m_nameField = -1;
    int m_dataField = -1;
    int m_defaultData = 0;
    bool m_dataFromTable = false;
    bool m_loaded = false;
    bool m_oneLine = false;
    std::unique_ptr<TLookupInfo> m_none;

    TSortList m_byNumber;
    TSortList m_byRank;
    TSortList m_byUse;
    TSortList m_byName;
};
