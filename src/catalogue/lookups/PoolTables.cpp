/*
 * Packs category and entry numbers into references, runs the tables behind them and keeps the
 * categories in memory. A PoolCategoryList reads its info table into records, which open their own
 * pool and link tables; the number list owns the records and the name list only points to them.
 * Add, Rename and Delete change the tables first and the two lists afterwards, so a failed write
 * leaves the lists as they were. Open has to run before Load, Add or Rename, since it sets the
 * table prefix and the field positions they use. The methods of a table object share one cursor
 * and one index setting, so a search picks its index first.
 */
#include "PoolTables.h"

#include "CatalogueSchema.h"
#include "Collation.h"
#include "Database.h"
#include "EngineError.h"
#include "ProgressIndicator.h"
#include "TableWrites.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Packed references

bool IsPoolRefRepresentable(int category, int entry)
{
    // 65535 still passes; 65536 would need a 17th bit and has no place in a 16-bit half.
    return category >= 0 && category <= MaxPoolRefNumber && entry >= 0 && entry <= MaxPoolRefNumber;
}

TPoolRef MakePoolRef(int category, int entry)
{
    // Checked before packing, because an oversized number would not survive the trip back.
    // Category 3 with entry 5 gives 3 * 65536 + 5 = 196613.
    if (!IsPoolRefRepresentable(category, entry))
        throw EPoolRefError(
            QStringLiteral("Eintrag %1 der Kategorie %2 kann nicht verwendet werden: Kategorien "
                           "und Einträge sind höchstens bis Nr. %3 möglich.")
                .arg(entry)
                .arg(category)
                .arg(MaxPoolRefNumber));
    return MakeRef(category, entry);
}

int PoolRefCategory(TPoolRef ref)
{
    return HiWordOf(ref);
}

int PoolRefEntry(TPoolRef ref)
{
    // The unsigned cast and the mask keep large entries positive: low bits 0x8001 give 32769, not
    // -32767.
    return static_cast<int>(static_cast<quint32>(ref) & 0xFFFFu);
}

// ---------------------------------------------------------------------------
// Tables of a category

TMyTable *OpenCategoryTable(const engine::TableDef &definition)
{
    const QString folder = TablesFolder();
    // Creation has to come before OpenDBTable, and it is left out when the table may already
    // exist.
    if (!engine::Database::tableMayExist(folder, definition.name))
        engine::Database::open(folder)->createTable(definition);
    return OpenDBTable(definition.name, QString(), true, false, false);
}

TMyTable *OpenCategoryTableNamed(const QString &tableName)
{
    const engine::TableDef *definition = FindCatalogueTable(tableName);
    if (!definition)
        throw ETabError(
            0, tableName, QString(), QStringLiteral("Tabelle \"%1.DB\" nicht gefunden!").arg(tableName));
    return OpenCategoryTable(*definition);
}

namespace {

// Takes the pointer by reference so that the owning object loses its table too. After the drop the
// owner holds null and its other methods, which use the table unchecked, must not be called.
void DropRegisteredTable(TMyTable *&table)
{
    if (!table)
        return;
    // Database and name are fetched while the table is still open; the shared pointer keeps the
    // database alive past the close.
    const std::shared_ptr<engine::Database> database = table->database();
    const QString name = table->definition().name;
    CloseTable(table);
    // Cleared before the drop, so that a failing dropTable does not leave the owner pointing at a
    // closed table.
    table = nullptr;
    if (database)
        database->dropTable(name);
}

} // namespace

// Takes over the table only once construction succeeds: if FieldIndex throws, the destructor does
// not run and AdoptCategoryTable closes the table instead.
TPoolTable::TPoolTable(int category, TMyTable *table)
    : m_category(category)
    , m_table(table)
    , m_fieldLfdNr(table->FieldIndex(QStringLiteral("LfdNr"), true))
{ }

TPoolTable::~TPoolTable()
{
    CloseTable(m_table);
}

int TPoolTable::Count()
{
    return static_cast<int>(m_table->recordCount());
}

std::vector<int> TPoolTable::Numbers()
{
    // The order of the result comes from the primary index, and a range left by an earlier search
    // would hide rows. The walk leaves the cursor at the end, so a caller that relied on the
    // current row has to locate it again.
    UsePrimaryIndex();
    m_table->cancelRange();
    std::vector<int> numbers;
    numbers.reserve(static_cast<size_t>(m_table->recordCount()));
    for (m_table->first(); !m_table->eof(); m_table->next())
        numbers.push_back(static_cast<int>(m_table->asInteger(m_fieldLfdNr)));
    return numbers;
}

void TPoolTable::UsePrimaryIndex()
{
    // An empty index name stands for the primary index; it is set only when another one is active.
    if (!m_table->indexName().isEmpty())
        m_table->setIndexName(QString());
}

bool TPoolTable::Locate(int number)
{
    UsePrimaryIndex();
    return m_table->findKey({ number });
}

void TPoolTable::Delete(int number)
{
    // This branch depends on where the cursor stands, so the caller must have positioned it, for
    // instance with Locate. On an empty table nothing happens.
    if (number <= 0) {
        if (!m_table->isEmpty())
            m_table->remove();
        return;
    }
    if (Locate(number))
        m_table->remove();
}

void TPoolTable::DropTable()
{
    DropRegisteredTable(m_table);
}

int TPoolTable::AppendEntry(const std::function<void(TMyTable &)> &fill)
{
    UsePrimaryIndex();
    // Opened before the post, so that leaving by an exception before the commit takes the new row
    // back, whether `fill`, the post or the number check below raised it.
    engine::Transaction transaction(*m_table->database());
    PostRow(m_table, [&] {
        m_table->append();
        fill(*m_table);
    });
    // The cursor still stands on the posted row, so its number can be read here; `fill` need not
    // supply it.
    const int number = static_cast<int>(m_table->asInteger(m_fieldLfdNr));
    // References carry 16 bits of the number; a row no reference can name
    // would be unreachable, so it is not kept.
    if (number > MaxPoolRefNumber)
        throw EPoolRefError(QStringLiteral("Tabelle \"%1.DB\" ist voll: Einträge über Nr. %2 können nicht "
                                           "verwendet werden.")
                                .arg(m_table->definition().name)
                                .arg(MaxPoolRefNumber));
    transaction.commit();
    return number;
}

TPoolLinkTable::TPoolLinkTable(int category, TMyTable *table, const QString &entryIndex)
    : m_category(category)
    , m_table(table)
    , m_entryIndex(entryIndex)
    , m_fieldAufnNr(table->FieldIndex(QStringLiteral("AufnNr"), true))
    , m_fieldSzene(table->FieldIndex(QStringLiteral("Szene"), true))
    , m_fieldPosition(table->FieldIndex(QStringLiteral("Position"), true))
    , m_fieldID(table->FieldIndex(QStringLiteral("ID"), true))
{ }

TPoolLinkTable::~TPoolLinkTable()
{
    CloseTable(m_table);
}

void TPoolLinkTable::UsePrimaryIndex()
{
    if (!m_table->indexName().isEmpty())
        m_table->setIndexName(QString());
}

void TPoolLinkTable::SetKeyRange(const QVariantList &key)
{
    // The range is set on the primary index, so `key` has to list its columns from the first one
    // on. Using the same values as lower and upper bound leaves just the rows that match them.
    UsePrimaryIndex();
    m_table->setRange(key, key);
}

void TPoolLinkTable::SetRecordingRange(int recording)
{
    SetKeyRange({ recording });
}

void TPoolLinkTable::SetEntryRange(int entry)
{
    // Index names are compared without regard to case, so that a different spelling does not cause
    // a needless switch.
    if (m_table->indexName().compare(m_entryIndex, Qt::CaseInsensitive) != 0)
        m_table->setIndexName(m_entryIndex);
    m_table->setRange({ entry }, { entry });
}

int TPoolLinkTable::AufnNrOf() const
{
    return static_cast<int>(m_table->asInteger(m_fieldAufnNr));
}

int TPoolLinkTable::IdOf() const
{
    return static_cast<int>(m_table->asInteger(m_fieldID));
}

void TPoolLinkTable::DeleteRecording(int recording)
{
    engine::Transaction transaction(*m_table->database());
    SetRecordingRange(recording);
    // Each removal shrinks the range, so the loop takes the first row again until none is left,
    // rather than stepping over a set that changes. The transaction makes it all or nothing. The
    // recording's now empty range stays set afterwards.
    while (!m_table->isEmpty()) {
        m_table->first();
        m_table->remove();
    }
    transaction.commit();
}

void TPoolLinkTable::DeleteEntry(int entry)
{
    engine::Transaction transaction(*m_table->database());
    SetEntryRange(entry);
    while (!m_table->isEmpty()) {
        m_table->first();
        m_table->remove();
    }
    transaction.commit();
    // The range was set on the entry index; going back to the primary index leaves the table as
    // the searches by recording expect it.
    UsePrimaryIndex();
}

int TPoolLinkTable::UseCount(int entry)
{
    SetEntryRange(entry);
    // Counts links, not recordings: an entry linked to two scenes of one recording counts twice.
    const int count = static_cast<int>(m_table->recordCount());
    UsePrimaryIndex();
    return count;
}

int TPoolLinkTable::CountOfRecording(int recording)
{
    SetRecordingRange(recording);
    return static_cast<int>(m_table->recordCount());
}

void TPoolLinkTable::DropTable()
{
    DropRegisteredTable(m_table);
}

std::vector<PoolLinkEntry> MovedLinkOrder(
    const std::vector<PoolLinkEntry> &links, int moved, int target, bool isNew)
{
    // Collected first, in their old order, because the links may stand on both sides of the
    // target. An entry with scenes 1 and 4 moves as one block of two.
    std::vector<PoolLinkEntry> movedLinks;
    for (const PoolLinkEntry &link : links) {
        if (link.entry == moved)
            movedLinks.push_back(link);
    }
    // Without links and without `isNew` the block stays empty, and the result equals the input.
    if (movedLinks.empty() && isNew)
        movedLinks.push_back({ moved, 0 });

    std::vector<PoolLinkEntry> result;
    // One more than the input, for the link that may just have been made.
    result.reserve(links.size() + 1);
    bool placed = false;
    const auto place = [&] {
        result.insert(result.end(), movedLinks.begin(), movedLinks.end());
        placed = true;
    };
    if (target < 0)
        place();
    // With entries 1, 2, 3, moving 1 behind 2 gives 2, 1, 3; moving 3 with target -1 gives 3, 1,
    // 2.
    for (const PoolLinkEntry &link : links) {
        if (link.entry == moved)
            continue;
        result.push_back(link);
        // If the target has several links, the block goes behind the first of them; `placed`
        // prevents a second copy.
        if (!placed && link.entry == target)
            place();
    }
    if (!placed)
        place();
    return result;
}

QString JoinTextsLimited(const QStringList &texts, int maximum)
{
    QString result;
    int count = 0;
    for (const QString &text : texts) {
        if (count > 0)
            result += QStringLiteral(", ");
        result += text;
        // The test follows the append, so at least one text appears even for a maximum of 0. With
        // a maximum of 2, "a", "b", "c" become "a, b, ...".
        if (++count >= maximum) {
            result += QStringLiteral(", ...");
            break;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// Categories

// The info table, opened shared and registered for one operation.
class PoolCategoryList::InfoTable
{
public:
    explicit InfoTable(const PoolCategoryList &list)
        : m_table(OpenDBTable(list.InfoTableName(), QString(), true, false, false))
    { }
    ~InfoTable() { CloseTable(m_table); }
    InfoTable(const InfoTable &) = delete;
    InfoTable &operator=(const InfoTable &) = delete;
    TMyTable *operator->() const { return m_table; }
    TMyTable &operator*() const { return *m_table; }

private:
    TMyTable *m_table;
};

namespace {

// The none category has number -1 and so sorts before the numbered ones.
int CompareByNumber(const void *a, const void *b, intptr_t)
{
    return CompareThreeWay(
        static_cast<const TPoolInfo *>(a)->number, static_cast<const TPoolInfo *>(b)->number);
}

// Uses German collation, so which names count as equal in ByName is decided by compareGerman and
// not by QString's own comparison.
int CompareByName(const void *a, const void *b, intptr_t)
{
    return engine::compareGerman(
        static_cast<const TPoolInfo *>(a)->name, static_cast<const TPoolInfo *>(b)->name);
}

// Given to the number list alone. The name list holds the same pointers, and freeing there as well
// would delete each record twice.
void FreeInfo(void *item)
{
    delete static_cast<TPoolInfo *>(item);
}

} // namespace

PoolCategoryList::PoolCategoryList(const QString &kind, int nameLimit, MakeInfo makeInfo)
    : m_kind(kind)
    , m_nameLimit(nameLimit)
    , m_makeInfo(std::move(makeInfo))
    , m_tablePrefix(CatalogueTablePrefix)
    , m_byNumber(CompareByNumber, true, FreeInfo)
    , m_byName(CompareByName, false)
{
    MakeNone();
}

PoolCategoryList::~PoolCategoryList()
{
    Clear();
}

QString PoolCategoryList::NamePrefix() const
{
    return m_tablePrefix + QLatin1Char('-') + m_kind + QLatin1Char('_');
}

QString PoolCategoryList::InfoTableName() const
{
    return NamePrefix() + QStringLiteral("Infos");
}

QString PoolCategoryList::Cut(const QString &name) const
{
    // A limit of 0 or less means no limit. Records and search keys both pass through here, so a
    // long name still finds its shortened record.
    return m_nameLimit > 0 ? name.left(m_nameLimit) : name;
}

QString PoolCategoryList::StoredName(const QString &name, const TMyTable &table) const
{
    // A list that holds its names cut shows no more than its limit, so its
    // row keeps what the column holds and nothing shown is lost. A list that
    // keeps names whole stores them whole: the table refuses a longer one
    // rather than lose its end at the next start.
    if (m_nameLimit <= 0)
        return name;
    // With a limit of 20 and a column of 30, a name of 40 characters is stored with 30 and shown
    // with 20. With a limit of 30 and a column of 20, 30 characters go to the table.
    return name.left(std::max(m_nameLimit, table.field(m_fieldBez).size));
}

std::unique_ptr<TPoolInfo> PoolCategoryList::NewInfo(int number, const QString &name, bool system) const
{
    std::unique_ptr<TPoolInfo> info = m_makeInfo();
    info->number = number;
    info->name = Cut(name);
    info->system = system;
    return info;
}

void PoolCategoryList::MakeNone()
{
    // The lists never free their default item, so the none category can
    // stand in both of them. It is made once and outlives every load, so
    // that references to it never dangle.
    m_none = m_makeInfo();
    m_none->number = -1;
    m_none->name = QStringLiteral("<nicht verwendet>");
    m_none->system = true;
    m_byNumber.SetDefaultItem(m_none.get());
    m_byName.SetDefaultItem(m_none.get());
}

bool PoolCategoryList::Owns(const TPoolInfo *info) const
{
    // The none category is in the number list as well, so it is ruled out by itself; Rename and
    // Delete thereby ignore it, like null or a foreign record.
    return info && info != m_none.get() && m_byNumber.IndexOf(info) >= 0;
}

void PoolCategoryList::Open(bool reopen, const QString &tablePrefix)
{
    Q_UNUSED(reopen) // the lists live as long as this object; both cases start empty
    m_tablePrefix = tablePrefix;
    Clear();
    InfoTable table(*this);
    // Looked up once here and kept for Load, Add and Rename, which do not look them up again.
    m_fieldLfdNr = table->FieldIndex(QStringLiteral("LfdNr"), true);
    m_fieldBez = table->FieldIndex(QStringLiteral("Bez"), true);
    m_fieldSystem = table->FieldIndex(QStringLiteral("System"), true);
    LoadFrom(*table);
}

void PoolCategoryList::Load()
{
    InfoTable table(*this);
    LoadFrom(*table);
}

void PoolCategoryList::LoadFrom(TMyTable &table)
{
    // Sorting is off while rows are added and done once at the end, instead of keeping the order
    // on every insertion.
    m_byNumber.SetSorted(false);
    m_byName.SetSorted(false);
    Clear();
    // Clear has emptied the lists, so the none category has to be added again on every load.
    m_byNumber.Add(m_none.get());
    m_byName.Add(m_none.get());
    try {
        for (table.first(); !table.eof(); table.next()) {
            std::unique_ptr<TPoolInfo> info = NewInfo(static_cast<int>(table.asInteger(m_fieldLfdNr)),
                table.asString(m_fieldBez), table.asBoolean(m_fieldSystem));
            // The record is still held by the unique_ptr here, so a table that cannot be opened
            // frees it instead of leaving a half-built category in the lists.
            if (info->number > 0)
                info->OpenTables(false);
            TPoolInfo *record = info.release();
            m_byNumber.Add(record);
            m_byName.Add(record);
        }
    } catch (...) {
        // Look-ups need sorted lists even after a failed load. The categories read so far stay,
        // while Loaded keeps answering false because Clear reset it.
        m_byNumber.SetSorted(true);
        m_byName.SetSorted(true);
        throw;
    }
    m_byNumber.SetSorted(true);
    m_byName.SetSorted(true);
    m_loaded = true;
    ProgressLine->Step();
}

void PoolCategoryList::Clear()
{
    // The name list goes first, since clearing the number list frees the records it points to.
    m_byName.Clear();
    m_byNumber.Clear();
    m_loaded = false;
}

TPoolInfo *PoolCategoryList::Add(const QString &name)
{
    InfoTable table(*this);
    engine::Transaction transaction(*table->database());
    PostRow(*table, [&] {
        table->append();
        table->setValue(m_fieldBez, StoredName(name, *table));
        table->setValue(m_fieldSystem, false);
    });
    const int number = static_cast<int>(table->asInteger(m_fieldLfdNr));
    // Only the category half is in question, so 0 stands in for the entry.
    if (!IsPoolRefRepresentable(number, 0))
        throw EPoolRefError(QStringLiteral("Tabelle \"%1.DB\" ist voll: Kategorien über Nr. %2 können nicht "
                                           "verwendet werden.")
                                .arg(InfoTableName())
                                .arg(MaxPoolRefNumber));
    // Declared after the transaction, so that a failure closes the new
    // tables before the transaction takes them back.
    std::unique_ptr<TPoolInfo> info = NewInfo(number, name, false);
    info->OpenTables(true);
    transaction.commit();

    // The record enters the lists only after the commit, so no look-up can return a category whose
    // row was taken back.
    TPoolInfo *record = info.release();
    m_byNumber.Add(record);
    m_byName.Add(record);
    return record;
}

TPoolInfo *PoolCategoryList::AddIfNew(const QString &name)
{
    // Null tells the caller that the name is taken. With a name limit, names that differ only
    // beyond it count as the same.
    if (ByName(name) != m_none.get())
        return nullptr;
    return Add(name);
}

TPoolInfo *PoolCategoryList::FindOrAdd(const QString &name)
{
    TPoolInfo *info = ByName(name);
    return info != m_none.get() ? info : Add(name);
}

void PoolCategoryList::Rename(TPoolInfo *info, const QString &name)
{
    if (!Owns(info))
        return;
    {
        InfoTable table(*this);
        if (!table->findKey({ info->number }))
            // Memory alone must not claim a name the table does not hold.
            throw EDBEngineError(engine::ErrorCode::RecordDeleted,
                QStringLiteral("Kategorie \"%1\" nicht gefunden: der Datensatz in Tabelle \"%2.DB\" wurde "
                               "gelöscht.")
                    .arg(info->name, InfoTableName()));
        PostRow(*table, [&] {
            // The row is written before the record in memory changes; if the post throws, the old
            // name stays in both lists.
            table->edit();
            table->setValue(m_fieldBez, StoredName(name, *table));
        });
    }
    info->name = Cut(name);
    // The new name may belong elsewhere in the order, and look-ups by name rely on that order.
    m_byName.Resort();
}

void PoolCategoryList::Delete(TPoolInfo *info)
{
    if (!Owns(info))
        return;
    {
        InfoTable table(*this);
        try {
            // Declared inside the try block, so that it is undone before the handler runs and the
            // handler finds the tables to open again.
            engine::Transaction transaction(*table->database());
            if (table->findKey({ info->number }))
                table->remove();
            if (TPoolTable *pool = info->PoolTable())
                pool->DropTable();
            if (TPoolLinkTable *links = info->LinkTable())
                links->DropTable();
            transaction.commit();
        } catch (...) {
            // The transaction has brought the tables back: so must memory.
            info->CloseTables();
            if (info->number > 0)
                info->OpenTables(false);
            throw;
        }
    }
    // Removed from the number list last, because that list owns the record; `info` is invalid once
    // this returns.
    m_byName.Remove(info);
    m_byNumber.Remove(info);
}

TPoolInfo *PoolCategoryList::ByNumber(int number) const
{
    TPoolInfo key;
    // Negative numbers are searched as 0, and a miss yields the list's default item, the none
    // category, not null.
    key.number = number < 0 ? 0 : number;
    return static_cast<TPoolInfo *>(m_byNumber.ItemByKey(&key));
}

TPoolInfo *PoolCategoryList::ByNumberCounted(int number, int &counter) const
{
    TPoolInfo *info = ByNumber(number);
    // Only a real category counts, so the caller can add up hits over several look-ups.
    if (info != m_none.get())
        ++counter;
    return info;
}

TPoolInfo *PoolCategoryList::ByName(const QString &name) const
{
    TPoolInfo key;
    key.name = Cut(name);
    return static_cast<TPoolInfo *>(m_byName.ItemByKey(&key));
}

void PoolCategoryList::FillStrings(ObjectStrings &strings, const TPoolInfo *excluded) const
{
    strings.Clear();
    for (int i = 0; i < m_byName.Count(); ++i) {
        TPoolInfo *info = m_byName.Item<TPoolInfo>(i);
        // The none category is listed like the others unless it is passed as `excluded`; null
        // excludes nothing. The objects remain owned by this list and end with the next Clear or
        // Load.
        if (info != excluded)
            strings.AddObject(info->name, info);
    }
}

int PoolCategoryList::TotalCount() const
{
    int total = 0;
    for (int i = 0; i < m_byNumber.Count(); ++i) {
        // Categories without a pool table add nothing.
        if (TPoolTable *pool = m_byNumber.Item<TPoolInfo>(i)->PoolTable())
            total += pool->Count();
    }
    return total;
}
