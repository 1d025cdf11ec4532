/*
 * Holds one lookup table, or one group of its rows, in memory as entries that sit in four sorted
 * lists at once: by number, rank, use count and name. Reading calls go through EnsureLoaded, which
 * fills the lists on first use and leaves them alone afterwards. Add, Rename and ApplyOrder write
 * the table first and change memory after that, so a failed write leaves the entries as they were.
 * Table work runs under an Operation, which opens the table when it is closed and closes it again.
 * Only the number list is given a delete function, so it must be emptied last.
 */
#include "TLookupClass.h"

#include "CatalogueSchema.h"
#include "Collation.h"
#include "Database.h"
#include "EngineError.h"
#include "PendingMessages.h"
#include "StringHelpers.h"
#include "TMyTable.h"
#include "TableWrites.h"

#include <QCoreApplication>

#include <map>

namespace {

const TLookupInfo *Info(const void *item)
{
    return static_cast<const TLookupInfo *>(item);
}

// Both sides of a name comparison go through here, so in one-line mode names that differ only in
// what ToSingleLine changes count as equal.
QString ComparedName(const TLookupInfo *entry, bool oneLine)
{
    return oneLine ? ToSingleLine(entry->Name) : entry->Name;
}

// Entries that share a rank fall back to their number, which gives them a fixed order.
int CompareRanks(const void *a, const void *b, intptr_t)
{
    const int byRank = CompareThreeWay(Info(a)->Rang, Info(b)->Rang);
    return byRank != 0 ? byRank : CompareByLfdNr<TLookupInfo>(a, b, 0);
}

// Most used first; equal counts keep the rank order, so that charts and
// lists built from it do not shuffle between runs.
int CompareUse(const void *a, const void *b, intptr_t)
{
    // The operands are swapped to sort downwards: a count of 5 comes before a count of 2.
    const int byUse = CompareThreeWay(Info(b)->Anzahl, Info(a)->Anzahl);
    return byUse != 0 ? byUse : CompareRanks(a, b, 0);
}

// userValue: the one-line flag.
int CompareNames(const void *a, const void *b, intptr_t oneLine)
{
    const int byName
        = engine::compareGerman(ComparedName(Info(a), oneLine != 0), ComparedName(Info(b), oneLine != 0));
    return byName != 0 ? byName : CompareByLfdNr<TLookupInfo>(a, b, 0);
}

void DisplayName(const void *item, QString &text)
{
    text = Info(item)->Name;
}

void DisplayOneLineName(const void *item, QString &text)
{
    text = ToSingleLine(Info(item)->Name);
}

// Like the trimming of the original dialogs: every control character and
// blank at either end goes, a no-break space stays.
QString TrimBlanks(const QString &text)
{
    // Both scans stop where begin meets end. A text of three blanks moves begin to 3, ends the
    // second loop at once and gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

// Opens the cache's table for one operation and closes it again, also when
// the operation fails. Nested operations share the opening.
class TLookupClass::Operation
{
public:
    // An Operation inside another one finds the table active, keeps m_opened false and so leaves
    // the closing to the outer one.
    explicit Operation(TMyTable &table)
        : m_table(table)
    {
        if (!m_table.active()) {
            m_table.setIndexName(QString());
            m_table.open();
            m_opened = true;
        }
    }
    ~Operation()
    {
        if (!m_opened)
            return;
        CloseOperationTable(m_table);
    }
    // A copy would close the same table a second time from its own destructor.
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

private:
    TMyTable &m_table;
    bool m_opened = false;
};

std::unique_ptr<TLookupClass> TLookupClass::Create(
    const QString &tableName, const QString &caption, int defaultData)
{
    return std::make_unique<TLookupClass>(tableName, -1, caption, defaultData, false);
}

std::unique_ptr<TLookupClass> TLookupClass::CreateGrouped(
    const QString &tableName, int group, const QString &caption, int defaultData)
{
    return std::make_unique<TLookupClass>(tableName, group, caption, defaultData, false);
}

std::unique_ptr<TLookupClass> TLookupClass::CreateMultiLine(
    const QString &tableName, const QString &caption, int defaultData)
{
    return std::make_unique<TLookupClass>(tableName, -1, caption, defaultData, true);
}

// Looks up the field positions once, so that later reads go by position, and prepares the none
// entry and the lists. No entries are read here; that waits for the first EnsureLoaded.
TLookupClass::TLookupClass(
    const QString &tableName, int group, const QString &caption, int defaultData, bool oneLine)
    : m_tableName(tableName)
    , m_group(group < 0 ? -1 : group)
    , m_oneLine(oneLine)
    , m_byNumber(CompareByLfdNr<TLookupInfo>, true, DeleteRecord<TLookupInfo>)
    , m_byRank(CompareRanks)
    , m_byUse(CompareUse)
    , m_byName(CompareNames)
{
    // The cache keeps its own, unregistered table: closing all tables of the
    // register must not leave it pointing at a freed one.
    m_table.reset(OpenDBTable(tableName, QString(), false, false, true));
    {
        Operation operation(*m_table);
        // The second argument makes a field required. ID matters only with a group, and Data may
        // be absent, which leaves m_dataField negative.
        m_idField = m_table->FieldIndex(QStringLiteral("ID"), m_group >= 0);
        m_numberField = m_table->FieldIndex(QStringLiteral("LfdNr"), true);
        m_rankField = m_table->FieldIndex(QStringLiteral("Rang"), true);
        m_nameField = m_table->FieldIndex(QStringLiteral("Name"), true);
        m_dataField = m_table->FieldIndex(QStringLiteral("Data"), false);
    }
    // With defaultData -1 and a Data field, entries take the value of their row and the none entry
    // gets 0. Without that field the -1 itself stays as the data of new entries.
    if (defaultData < 0 && m_dataField >= 0) {
        m_dataFromTable = true;
        m_defaultData = 0;
    } else {
        m_defaultData = defaultData;
    }

    m_none = std::make_unique<TLookupInfo>();
    m_none->Name = caption.isEmpty() ? QStringLiteral(" ") : caption;
    m_none->Data = m_defaultData;

    const TSortDisplayName display = m_oneLine ? DisplayOneLineName : DisplayName;
    // The lists borrow the none entry as their default item, so it must exist before this loop.
    // ByNumber counts uses on what the list returns without testing for null.
    for (TSortList *list : { &m_byNumber, &m_byRank, &m_byUse, &m_byName }) {
        list->SetDisplayNameFunc(display);
        list->SetDefaultItem(m_none.get());
    }
    // CompareNames receives this value as its oneLine argument.
    m_byName.SetUserValue(m_oneLine ? 1 : 0);
}

// The three lists that merely refer to entries are emptied before m_byNumber frees them; the other
// way round they would hold dangling pointers.
TLookupClass::~TLookupClass()
{
    m_byName.Clear();
    m_byUse.Clear();
    m_byRank.Clear();
    m_byNumber.Clear();
}

// A Load that throws leaves m_loaded false, so the next call tries again.
void TLookupClass::EnsureLoaded()
{
    if (!m_loaded)
        Load();
}

void TLookupClass::Load()
{
    // With sorting off the lists take the rows as they come, and Rebuild sorts them once at the
    // end.
    for (TSortList *list : { &m_byNumber, &m_byRank, &m_byUse, &m_byName })
        list->SetSorted(false);
    try {
        Operation operation(*m_table);
        // The group stands at both ends of the range, so the loop meets no rows of other groups.
        if (m_group >= 0)
            m_table->setRange({ m_group }, { m_group });
        for (m_table->first(); !m_table->eof(); m_table->next())
            Insert(EntryFromRow());
        if (QCoreApplication::instance())
            ProcessPendingMessages();
    } catch (...) {
        // A half-read list would be read again on top of itself next time.
        m_byName.Clear();
        m_byUse.Clear();
        m_byRank.Clear();
        m_byNumber.Clear();
        // Switches sorting back on, so that the emptied lists are ready for the next attempt.
        Rebuild();
        throw;
    }
    Rebuild();
    // Set last, so that only a complete read counts as loaded.
    m_loaded = true;
}

// Hands the entry over to the cache. Its number, rank, count and name must be set before, because
// the lists sort by them.
void TLookupClass::Insert(TLookupInfo *entry)
{
    m_byNumber.Add(entry);
    m_byRank.Add(entry);
    m_byUse.Add(entry);
    m_byName.Add(entry);
}

// Works from either state: after Load the lists are unsorted and get sorting switched on, after
// StoreEntry they are sorted already and need Resort because a key has changed under them.
void TLookupClass::Rebuild()
{
    for (TSortList *list : { &m_byNumber, &m_byRank, &m_byUse, &m_byName }) {
        if (list->Sorted())
            list->Resort();
        else
            list->SetSorted(true);
    }
}

// Looks at every entry instead of taking the last of m_byRank, so the result does not depend on
// that list being in order.
int TLookupClass::HighestRank() const
{
    int highest = 0;
    bool any = false;
    for (int i = 0; i < m_byRank.Count(); ++i) {
        const int rank = m_byRank.Item<TLookupInfo>(i)->Rang;
        // The flag lets negative ranks count: -5 and -3 give -3, while an empty list gives 0.
        if (!any || rank > highest)
            highest = rank;
        any = true;
    }
    return any ? highest : 0;
}

// Numbers run separately in each group. The range shows the group's rows, and the last one carries
// the highest number: a group ending at 7 gives 8, an empty one gives 1. The table must be open,
// and its cursor moves.
int TLookupClass::NextGroupNumber()
{
    m_table->setRange({ m_group }, { m_group });
    int next = 1;
    if (!m_table->isEmpty()) {
        m_table->last();
        next = static_cast<int>(m_table->asInteger(m_numberField)) + 1;
    }
    m_table->cancelRange();
    return next;
}

// Puts the cursor on the entry's row, so the table must be open. Grouped tables are keyed by group
// and number together; a negative number belongs to an entry without a row and is refused
// unsearched.
bool TLookupClass::FindRow(int number)
{
    if (number < 0)
        return false;
    if (m_group >= 0)
        return m_table->findKey({ m_group, number });
    return m_table->findKey({ number });
}

// The caller must pass the new entry on to Insert, which gives it an owner.
TLookupInfo *TLookupClass::EntryFromRow()
{
    auto entry = new TLookupInfo;
    entry->LfdNr = static_cast<int>(m_table->asInteger(m_numberField));
    entry->Rang = static_cast<int>(m_table->asInteger(m_rankField));
    entry->Name = m_table->asString(m_nameField);
    entry->Anzahl = 0;
    entry->Data = m_dataFromTable ? static_cast<int>(m_table->asInteger(m_dataField)) : m_defaultData;
    return entry;
}

// The none entry is refused although callers can get hold of it, since it must be neither deleted
// nor moved.
bool TLookupClass::Owns(const TLookupInfo *entry) const
{
    return entry && entry != m_none.get() && m_byNumber.IndexOf(entry) >= 0;
}

int TLookupClass::Count()
{
    EnsureLoaded();
    return m_byNumber.Count();
}

TLookupInfo *TLookupClass::Items(int position)
{
    EnsureLoaded();
    if (position < 0 || position >= m_byNumber.Count())
        return m_none.get();
    return m_byNumber.Item<TLookupInfo>(position);
}

TLookupInfo *TLookupClass::ByNumber(int number, bool countUse)
{
    EnsureLoaded();
    TLookupInfo *entry = m_none.get();
    // Entries made by NewEntry sit in the list under -1, so a search for a negative number could
    // hit one of them.
    if (number >= 0) {
        TLookupInfo key;
        key.LfdNr = number;
        entry = static_cast<TLookupInfo *>(m_byNumber.ItemByKey(&key));
    }
    // A miss counts as well, on the none entry. The use order is not touched here; UseList sorts
    // it when asked.
    if (countUse)
        ++entry->Anzahl;
    return entry;
}

TLookupInfo *TLookupClass::ByName(const QString &name)
{
    EnsureLoaded();
    if (name.isEmpty())
        return m_none.get();
    // The wanted name needs the same form as the entries get from ComparedName, or a name of
    // several lines could miss its own entry.
    const QString wanted = m_oneLine ? ToSingleLine(name) : name;
    for (int i = 0; i < m_byName.Count(); ++i) {
        auto entry = m_byName.Item<TLookupInfo>(i);
        if (engine::compareGerman(ComparedName(entry, m_oneLine), wanted) == 0)
            return entry;
    }
    return m_none.get();
}

// An unknown number gives an empty text, not the caption of the none entry, and the look-up is not
// counted.
QString TLookupClass::NameOf(int number)
{
    TLookupInfo *entry = ByNumber(number, false);
    return entry == m_none.get() ? QString() : entry->Name;
}

TLookupInfo *TLookupClass::FindOrAdd(const QString &name)
{
    // Trimming serves this test alone: a name of blanks adds no row, but any other name is
    // searched and stored exactly as given.
    if (TrimBlanks(name).isEmpty())
        return m_none.get();
    TLookupInfo *entry = ByName(name);
    if (entry != m_none.get())
        return entry;
    return Add(name, -1);
}

int TLookupClass::CompareEntries(const TLookupInfo *a, const TLookupInfo *b, bool byName) const
{
    if (a == b)
        return 0;
    // Ranks 2 and 5 give -3. The none entry starts with rank -1 and so comes before ranks from 0
    // up.
    if (!byName)
        return a->Rang - b->Rang;
    if (a == m_none.get())
        return -1;
    if (b == m_none.get())
        return 1;
    return engine::compareGerman(ComparedName(a, m_oneLine), ComparedName(b, m_oneLine));
}

void TLookupClass::FillStrings(ObjectStrings &strings, bool byName, bool clear)
{
    EnsureLoaded();
    Order(byName).FillStrings(strings, m_none.get(), clear);
}

void TLookupClass::FillStringsExcept(
    ObjectStrings &strings, const TLookupInfo *excluded, bool byName, bool clear)
{
    EnsureLoaded();
    Order(byName).FillStringsExcept(strings, const_cast<TLookupInfo *>(excluded), clear);
}

void TLookupClass::FillStringsWithNone(ObjectStrings &strings, const QString &caption, bool byName)
{
    EnsureLoaded();
    Order(byName).FillStringsWithText(strings, caption, m_none.get(), true);
}

void TLookupClass::FillListItems(ObjectStrings &items)
{
    EnsureLoaded();
    m_byRank.FillListItems(items, nullptr);
}

const TSortList &TLookupClass::NumberList()
{
    EnsureLoaded();
    return m_byNumber;
}

const TSortList &TLookupClass::RankList()
{
    EnsureLoaded();
    return m_byRank;
}

const TSortList &TLookupClass::NameList()
{
    EnsureLoaded();
    return m_byName;
}

const TSortList &TLookupClass::UseList()
{
    EnsureLoaded();
    m_byUse.Resort();
    return m_byUse;
}

int TLookupClass::NameSize() const
{
    return CatalogueFieldSize(m_tableName, QStringLiteral("Name"));
}

// Posts the row, then builds the entry from it, so that a number assigned by the table itself
// reaches memory.
TLookupInfo *TLookupClass::Add(const QString &name, int rank)
{
    EnsureLoaded();
    Operation operation(*m_table);
    // A highest rank of 4 gives 5, an empty list gives 1. Rank 0 is a real rank and is taken as
    // given.
    const int newRank = rank >= 0 ? rank : (m_byNumber.Count() == 0 ? 1 : HighestRank() + 1);
    const int number = m_group >= 0 ? NextGroupNumber() : -1;
    PostRow(*m_table, [&] {
        m_table->append();
        if (m_group >= 0) {
            m_table->setValue(m_idField, m_group);
            m_table->setValue(m_numberField, number);
        }
        m_table->setValue(m_nameField, name);
        m_table->setValue(m_rankField, newRank);
    });
    TLookupInfo *entry = EntryFromRow();
    Insert(entry);
    return entry;
}

// The entry belongs to the cache and hangs in all four lists at once, though it has no row.
// Several such entries may share number -1.
TLookupInfo *TLookupClass::NewEntry(const QString &name, int data)
{
    auto entry = new TLookupInfo;
    entry->LfdNr = -1;
    entry->Rang = m_byNumber.Count() == 0 ? 1 : HighestRank() + 1;
    entry->Name = name;
    entry->Anzahl = 0;
    // The data argument counts only when data come from the table; otherwise the list's default
    // wins.
    entry->Data = m_dataFromTable ? data : m_defaultData;
    Insert(entry);
    return entry;
}

// Numbers the row as Add does but keeps the existing object, so pointers that callers hold stay
// valid.
void TLookupClass::StoreEntry(TLookupInfo *entry)
{
    if (!entry || entry == m_none.get())
        return;
    // Loading after the row exists would list the entry twice.
    EnsureLoaded();
    Operation operation(*m_table);
    const int number = m_group >= 0 ? NextGroupNumber() : -1;
    PostRow(*m_table, [&] {
        m_table->append();
        if (m_group >= 0) {
            m_table->setValue(m_idField, m_group);
            m_table->setValue(m_numberField, number);
        }
        m_table->setValue(m_nameField, entry->Name);
        m_table->setValue(m_rankField, entry->Rang);
        if (m_dataFromTable)
            m_table->setValue(m_dataField, entry->Data);
    });
    entry->LfdNr = static_cast<int>(m_table->asInteger(m_numberField));
    // The number order is searched by halving: it must see the new number.
    Rebuild();
}

void TLookupClass::Rename(TLookupInfo *entry, const QString &name)
{
    if (!entry)
        return;
    EnsureLoaded();
    if (entry->LfdNr >= 0) {
        Operation operation(*m_table);
        if (!FindRow(entry->LfdNr))
            throw EDBEngineError(engine::ErrorCode::RecordDeleted,
                QStringLiteral("Eintrag \"%1\" nicht in Tabelle \"%2.DB\" gefunden!")
                    .arg(entry->Name, m_tableName));
        PostRow(*m_table, [&] {
            m_table->edit();
            m_table->setValue(m_nameField, name);
        });
    }
    // Reached only once the row is written or when there is none, so a failed post leaves the old
    // name standing.
    entry->Name = name;
    m_byName.Resort();
}

// The row goes first: if removing it throws, the entry is still listed. Afterwards the caller's
// pointer is dead.
void TLookupClass::Delete(TLookupInfo *entry)
{
    EnsureLoaded();
    if (!Owns(entry))
        return;
    DeleteRow(entry);
    Forget(entry);
}

void TLookupClass::DeleteRow(const TLookupInfo *entry)
{
    EnsureLoaded();
    if (!Owns(entry))
        return;
    Operation operation(*m_table);
    // A row that is gone already is no error, and neither is an entry that was never stored, for
    // which FindRow answers false.
    if (FindRow(entry->LfdNr))
        m_table->remove();
}

void TLookupClass::Forget(TLookupInfo *entry)
{
    EnsureLoaded();
    if (!Owns(entry))
        return;
    // m_byNumber comes last because its Remove frees the entry, which the other lists must let go
    // of before.
    m_byName.Remove(entry);
    m_byUse.Remove(entry);
    m_byRank.Remove(entry);
    m_byNumber.Remove(entry);
}

// Writes the Data that the caller has already set in the entry. Nothing happens when data do not
// come from the table or the entry has no row.
void TLookupClass::SetData(TLookupInfo *entry)
{
    if (!entry || !m_dataFromTable)
        return;
    Operation operation(*m_table);
    if (FindRow(entry->LfdNr)) {
        PostRow(*m_table, [&] {
            m_table->edit();
            m_table->setValue(m_dataField, entry->Data);
        });
    }
}

// Writes every rank change as one step, then applies it to memory: a
// failure leaves both the table and the entries as they were.
void TLookupClass::WriteRanks(const QList<std::pair<TLookupInfo *, int>> &changes)
{
    if (changes.isEmpty())
        return;
    Operation operation(*m_table);
    // Declared after the operation and so destroyed before it: the transaction ends while the
    // table is still open.
    engine::Transaction transaction(*m_table->database());
    for (const auto &change : changes) {
        // A named local, not a structured binding: clang 14 cannot capture those.
        const TLookupInfo *entry = change.first;
        const int rank = change.second;
        // An entry without a row is passed over here, yet the callers still give it its rank in
        // memory, where StoreEntry picks it up.
        if (!FindRow(entry->LfdNr))
            continue;
        PostRow(*m_table, [&] {
            m_table->edit();
            m_table->setValue(m_rankField, rank);
        });
    }
    transaction.commit();
}

void TLookupClass::ApplyOrder(const QList<TLookupInfo *> &items)
{
    EnsureLoaded();
    QList<std::pair<TLookupInfo *, int>> changes;
    for (int position = 0; position < items.size(); ++position) {
        TLookupInfo *entry = items.at(position);
        // Entries already in place cost no write. With ranks A 0, B 1, C 2 and the order A, C, B,
        // only C (to 1) and B (to 2) are written.
        if (Owns(entry) && entry->Rang != position)
            changes.append({ entry, position });
    }
    WriteRanks(changes);
    for (const auto &[entry, rank] : changes)
        entry->Rang = rank;
    m_byRank.Resort();
}

// Shifts the entries between the old and the new rank by one to close the gap. Moving rank 2 to 4
// turns 3 and 4 into 2 and 3; moving 4 to 2 turns 2 and 3 into 3 and 4.
void TLookupClass::MoveRank(TLookupInfo *entry, int newRank, bool write)
{
    EnsureLoaded();
    if (!Owns(entry))
        return;
    const int oldRank = entry->Rang;
    // Changes are collected first, since m_byRank is being walked in rank order and a failed write
    // must find the old ranks.
    QList<std::pair<TLookupInfo *, int>> changes;
    for (int i = 0; i < m_byRank.Count(); ++i) {
        auto other = m_byRank.Item<TLookupInfo>(i);
        if (other == entry)
            continue;
        if (newRank > oldRank) {
            if (other->Rang > oldRank && other->Rang <= newRank)
                changes.append({ other, other->Rang - 1 });
        } else if (other->Rang >= newRank && other->Rang < oldRank) {
            changes.append({ other, other->Rang + 1 });
        }
    }
    changes.append({ entry, newRank });
    if (write)
        WriteRanks(changes);
    for (const auto &[changed, rank] : changes)
        changed->Rang = rank;
    m_byRank.Resort();
}

// Does not load, and leaves m_byUse unsorted until the next UseList.
void TLookupClass::ResetUseCounts()
{
    m_none->Anzahl = 0;
    for (int i = 0; i < m_byNumber.Count(); ++i)
        m_byNumber.Item<TLookupInfo>(i)->Anzahl = 0;
}

// Frees every entry, so pointers fetched earlier become invalid and entries not yet stored are
// lost. The none entry survives with its use count.
void TLookupClass::Reload()
{
    m_byName.Clear();
    m_byUse.Clear();
    m_byRank.Clear();
    m_byNumber.Clear();
    // Cleared before Load, so that a failed read leaves the cache marked as not loaded.
    m_loaded = false;
    Load();
}
