/*
 * Keeps persons in numbered categories, where each category with tables has a pool table of names
 * and a link table that ties a person to a recording, scene and function at a position. The free
 * functions take a category or a TPoolRef, which combines category and person, find the category
 * in one static list and pass the work to its pool and links. The methods steer a shared table
 * cursor by index and range, so they set these before reading, and those that switch to another
 * index return to the primary one. Changes that span several rows run in a transaction.
 */
#include "TPersPool.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "TLookupClass.h"
#include "TableWrites.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

// May stay empty, which CallHook tests. It is told the person whose link was added or removed, not
// the recording.
TPoolLinkHook PersLinkHook;

namespace {

// One list serves the whole program. It is built on the first call, so it exists whenever a
// function asks for it.
PoolCategoryList &Categories()
{
    static PoolCategoryList list(QStringLiteral("Pers"), 0, [] { return std::make_unique<TPersInfo>(); });
    return list;
}

// The cast holds because the factory in Categories builds TPersInfo objects.
TPersInfo *AsPers(TPoolInfo *info)
{
    return static_cast<TPersInfo *>(info);
}

// A category whose number is not positive gets no tables from OpenTables, so functions that use
// pool or links ask here first.
bool HasTables(const TPersInfo *category)
{
    return category && category->pool && category->links;
}

// A result other than null has both tables open, so callers use pool and links without another
// test.
TPersInfo *CategoryOf(TPoolRef ref)
{
    TPersInfo *category = AsPers(Categories().ByNumber(PoolRefCategory(ref)));
    return HasTables(category) ? category : nullptr;
}

// A number that names no row gives no name, never the pool's current row.
QString NameOfEntry(TPersPool &pool, int person, bool lastFirst)
{
    return person > 0 ? pool.NameOf(person, lastFirst) : QString();
}

void CallHook(TPoolRef ref)
{
    if (PersLinkHook)
        PersLinkHook(ref);
}

bool Holds(const std::vector<PoolLinkEntry> &links, int person)
{
    return std::any_of(
        links.begin(), links.end(), [&](const PoolLinkEntry &link) { return link.entry == person; });
}

// Turns away null as well as entries numbered -1, which are a lookup's none entry and entries not
// yet stored.
bool IsFunction(const TLookupInfo *fkt)
{
    return fkt && fkt->LfdNr >= 0;
}

} // namespace

// The no-break space keeps both parts on one line: "Last, First" or "First Last". Without a first
// name the last name stands alone, with no comma.
QString PersDisplayName(const QString &lastName, const QString &firstName, bool lastFirst)
{
    if (firstName.isEmpty())
        return lastName;
    const QChar noBreakSpace(0x00A0);
    return lastFirst ? lastName + QLatin1Char(',') + noBreakSpace + firstName
                     : firstName + noBreakSpace + lastName;
}

// ---------------------------------------------------------------------------
// TPersPool

TPersPool::TPersPool(int category, TMyTable *table)
    : TPoolTable(category, table)
    , m_fieldNachname(table->FieldIndex(QStringLiteral("Nachname"), true))
    , m_fieldVorname(table->FieldIndex(QStringLiteral("Vorname"), true))
{ }

std::unique_ptr<TPersPool> TPersPool::Create(int category)
{
    TMyTable *table
        = OpenDBTable(PersPoolTableName(category, Categories().TablePrefix()), QString(), true, false, false);
    return AdoptCategoryTable<TPersPool>(
        table, [category](TMyTable *t) { return new TPersPool(category, t); });
}

// Starts from the table's definition where Create needs just its name; OpenTables picks this one
// when missing tables are to be made.
std::unique_ptr<TPersPool> TPersPool::CreateNew(int category)
{
    TMyTable *table = OpenCategoryTable(PersPoolTableDef(category, Categories().TablePrefix()));
    return AdoptCategoryTable<TPersPool>(
        table, [category](TMyTable *t) { return new TPersPool(category, t); });
}

// A number of 0 or less means the row the cursor stands on, which exists unless the table is
// empty. NameOfEntry and PersRefNameParts refuse such numbers beforehand for this reason.
bool TPersPool::ReadRow(int number)
{
    if (number <= 0)
        return !m_table->isEmpty();
    return Locate(number);
}

QString TPersPool::NameOf(int number, bool lastFirst)
{
    if (!ReadRow(number))
        return {};
    return PersDisplayName(m_table->asString(m_fieldNachname), m_table->asString(m_fieldVorname), lastFirst);
}

// Both texts stay untouched when the result is false.
bool TPersPool::NameParts(int number, QString &firstName, QString &lastName)
{
    if (!ReadRow(number))
        return false;
    firstName = m_table->asString(m_fieldVorname);
    lastName = m_table->asString(m_fieldNachname);
    return true;
}

int TPersPool::FindOrAdd(const QString &firstName, const QString &lastName)
{
    m_table->setIndexName(QStringLiteral("IdxName"));
    const bool found = m_table->findKey({ lastName, firstName });
    // The number is read while the cursor stands on the found row, before the index changes. The
    // primary index comes back on both paths, found or not.
    const int number = found ? static_cast<int>(m_table->asInteger(m_fieldLfdNr)) : -1;
    UsePrimaryIndex();
    if (number >= 0)
        return number;
    return AppendEntry([&](TMyTable &table) {
        table.setValue(m_fieldNachname, lastName);
        table.setValue(m_fieldVorname, firstName);
    });
}

void TPersPool::FillByPrefix(ObjectStrings &strings, const QString &text)
{
    strings.Clear();
    m_table->setIndexName(QStringLiteral("IdxName"));
    // The range runs from the text to the text plus a tilde; where the index sorts the tilde after
    // the letters, "Me" takes in "Meier". A text with a comma sets no range, and the whole table
    // is listed.
    if (!text.contains(QLatin1Char(',')))
        m_table->setRange({ text }, { text + QLatin1Char('~') });
    // Each line carries its person number as data, which leads from a chosen text back to the row.
    for (m_table->first(); !m_table->eof(); m_table->next())
        strings.AddObject(
            m_table->asString(m_fieldNachname) + QStringLiteral(", ") + m_table->asString(m_fieldVorname),
            PoolNumberToData(static_cast<qint32>(m_table->asInteger(m_fieldLfdNr))));
    m_table->cancelRange();
    UsePrimaryIndex();
}

// ---------------------------------------------------------------------------
// TPersLink

TPersLink::TPersLink(int category, TMyTable *table)
    : TPoolLinkTable(category, table, QStringLiteral("IdxIDFkt"))
    , m_fieldFkt(table->FieldIndex(QStringLiteral("Fkt"), true))
{ }

std::unique_ptr<TPersLink> TPersLink::Create(int category)
{
    TMyTable *table
        = OpenDBTable(PersLinkTableName(category, Categories().TablePrefix()), QString(), true, false, false);
    return AdoptCategoryTable<TPersLink>(
        table, [category](TMyTable *t) { return new TPersLink(category, t); });
}

std::unique_ptr<TPersLink> TPersLink::CreateNew(int category)
{
    TMyTable *table = OpenCategoryTable(PersLinkTableDef(category, Categories().TablePrefix()));
    return AdoptCategoryTable<TPersLink>(
        table, [category](TMyTable *t) { return new TPersLink(category, t); });
}

// Scene 0 holds the links to a recording as a whole, so the narrow range starts from it; the wide
// one takes in the scenes too. The result is a copy, which stays good when the table changes.
std::vector<PoolLinkEntry> TPersLink::LinksOf(int recording, int fkt, bool wholeRecordingOnly)
{
    std::vector<PoolLinkEntry> links;
    if (wholeRecordingOnly)
        SetKeyRange({ recording, 0, fkt });
    else
        SetRecordingRange(recording);
    for (m_table->first(); !m_table->eof(); m_table->next()) {
        // Needed for the wide range, where rows of other functions lie among the wanted ones.
        if (m_table->asInteger(m_fieldFkt) == fkt)
            links.push_back({ IdOf(), static_cast<int>(m_table->asInteger(m_fieldSzene)) });
    }
    return links;
}

// Position follows function in the key, so the last row of the range has the highest one. Without
// links the answer is -1, which lets Add start at 0.
int TPersLink::LastPosition(int recording, int fkt)
{
    SetKeyRange({ recording, 0, fkt });
    if (m_table->isEmpty())
        return -1;
    m_table->last();
    return static_cast<int>(m_table->asInteger(m_fieldPosition));
}

// Posts the link as given; duplicates and a fitting position are the caller's concern.
void TPersLink::Insert(int recording, int scene, int fkt, int position, int person)
{
    PostRow(m_table, [&] {
        m_table->append();
        m_table->setValue(m_fieldAufnNr, recording);
        m_table->setValue(m_fieldSzene, scene);
        m_table->setValue(m_fieldFkt, fkt);
        m_table->setValue(m_fieldPosition, position);
        m_table->setValue(m_fieldID, person);
    });
}

// A person already found in the function is not added again. A new one goes to the end: after
// position 4 comes 5.
void TPersLink::Add(int recording, int person, int fkt)
{
    if (Holds(LinksOf(recording, fkt), person))
        return;
    Insert(recording, 0, fkt, LastPosition(recording, fkt) + 1, person);
}

void TPersLink::CopyLinks(int fromRecording, int toRecording, int fkt)
{
    struct Row
    {
        int position;
        int person;
    };
    // The rows are gathered before the first insert, because Insert works on the same table and
    // would disturb the loop's cursor.
    std::vector<Row> rows;
    SetKeyRange({ fromRecording, 0, fkt });
    for (m_table->first(); !m_table->eof(); m_table->next())
        rows.push_back({ static_cast<int>(m_table->asInteger(m_fieldPosition)), IdOf() });
    m_table->cancelRange();
    engine::Transaction transaction(*m_table->database());
    // Positions are carried over unchanged, so the copies keep the order and also the gaps of the
    // source.
    for (const Row &row : rows)
        Insert(toRecording, 0, fkt, row.position, row.person);
    transaction.commit();
    m_table->cancelRange();
}

// Adds to recordings without clearing it, which lets CollectRecordingsByPersons gather over
// several persons.
void TPersLink::CollectRecordings(int person, const TDynSet &fkts, TDynSet &recordings)
{
    // The ranges below key on person and then function, which the primary order, led by the
    // recording, cannot serve.
    if (m_table->indexName().compare(m_entryIndex, Qt::CaseInsensitive) != 0)
        m_table->setIndexName(m_entryIndex);
    for (int i = 0; i < fkts.Count(); ++i) {
        m_table->setRange({ person, fkts.Items(i) }, { person, fkts.Items(i) });
        for (m_table->first(); !m_table->eof(); m_table->next())
            recordings.Include(AufnNrOf());
    }
    UsePrimaryIndex();
}

// A person linked in scenes 0 and 3 of one recording under the same function gives a single pair.
// The set filters, while the vector keeps the order of the rows.
std::vector<std::pair<int, int>> TPersLink::FunctionLinksOf(int person)
{
    std::vector<std::pair<int, int>> links;
    std::set<std::pair<int, int>> seen;
    SetEntryRange(person);
    for (m_table->first(); !m_table->eof(); m_table->next()) {
        const std::pair<int, int> link { static_cast<int>(m_table->asInteger(m_fieldFkt)), AufnNrOf() };
        if (seen.insert(link).second)
            links.push_back(link);
    }
    UsePrimaryIndex();
    return links;
}

// Takes away at most one link, the one with the lowest position in scene 0. The positions behind
// it are not closed up, and the result tells the caller whether anything changed.
bool TPersLink::RemoveFirst(int recording, int fkt, int person)
{
    SetKeyRange({ recording, 0, fkt });
    for (m_table->first(); !m_table->eof(); m_table->next()) {
        if (IdOf() == person) {
            m_table->remove();
            return true;
        }
    }
    return false;
}

void TPersLink::Rewrite(int recording, int fkt, const std::vector<PoolLinkEntry> &links)
{
    // Deleting and inserting succeed together; without the transaction a failure halfway would
    // lose links.
    engine::Transaction transaction(*m_table->database());
    SetKeyRange({ recording, 0, fkt });
    // Each removal shrinks the range, so its first row is taken until none is left.
    while (!m_table->isEmpty()) {
        m_table->first();
        m_table->remove();
    }
    // Positions are given out afresh from 0, which closes gaps: 1, 4 and 5 become 0, 1 and 2. Only
    // the person of each link is used, not its scene.
    for (size_t i = 0; i < links.size(); ++i)
        Insert(recording, 0, fkt, static_cast<int>(i), links[i].entry);
    transaction.commit();
    SetKeyRange({ recording, 0, fkt });
}

QList<int> TPersLink::ReplaceEntry(int oldPerson, int newPerson)
{
    QList<int> recordings;
    if (oldPerson == newPerson)
        return recordings;
    engine::Transaction transaction(*m_table->database());
    // Where the recording links the new person in the same scene and
    // function already, the old person's link goes instead of doubling it.
    std::set<std::tuple<int, int, int>> held;
    SetEntryRange(newPerson);
    for (m_table->first(); !m_table->eof(); m_table->next())
        held.insert(
            { AufnNrOf(), int(m_table->asInteger(m_fieldSzene)), int(m_table->asInteger(m_fieldFkt)) });
    // Each changed link leaves the range on the old number, so the loop
    // always takes the range's first row until none is left.
    SetEntryRange(oldPerson);
    while (!m_table->isEmpty()) {
        m_table->first();
        const int recording = AufnNrOf();
        // Noted before the choice between removing and changing, since the recording is affected
        // either way. One with two links of the old person is listed twice.
        recordings.append(recording);
        const std::tuple<int, int, int> key { recording, int(m_table->asInteger(m_fieldSzene)),
            int(m_table->asInteger(m_fieldFkt)) };
        if (held.count(key) != 0) {
            m_table->remove();
            continue;
        }
        // From now on the new person holds this place, so a second link of the old person with the
        // same recording, scene and function is removed, not doubled.
        held.insert(key);
        PostRow(m_table, [&] {
            m_table->edit();
            m_table->setValue(m_fieldID, newPerson);
        });
    }
    transaction.commit();
    UsePrimaryIndex();
    return recordings;
}

QList<std::pair<int, int>> TPersLink::ReplaceFkt(int oldFkt, int newFkt)
{
    QList<std::pair<int, int>> changed;
    if (oldFkt == newFkt)
        return changed;
    struct Row
    {
        int recording;
        int scene;
        int fkt;
        int position;
        int person;
    };
    std::vector<Row> moved;
    // Per recording and scene: the persons the new function holds already
    // and its last position, so that moved links follow without doubling.
    std::map<std::pair<int, int>, std::pair<std::set<int>, int>> target;
    // The new links may belong to any recording, so one pass over the whole table copies the old
    // rows and notes what the new function holds before anything is written.
    UsePrimaryIndex();
    m_table->cancelRange();
    for (m_table->first(); !m_table->eof(); m_table->next()) {
        const Row row { AufnNrOf(), int(m_table->asInteger(m_fieldSzene)),
            int(m_table->asInteger(m_fieldFkt)), int(m_table->asInteger(m_fieldPosition)), IdOf() };
        if (row.fkt == oldFkt) {
            moved.push_back(row);
        } else if (newFkt > 0 && row.fkt == newFkt) {
            // A recording and scene not met before starts with no persons and last position -1, so
            // its first moved link gets position 0.
            auto &[persons, last]
                = target.try_emplace({ row.recording, row.scene }, std::set<int> {}, -1).first->second;
            persons.insert(row.person);
            last = std::max(last, row.position);
        }
    }
    if (moved.empty())
        return changed;
    engine::Transaction transaction(*m_table->database());
    for (const Row &row : moved) {
        // The complete key narrows the range to the one row to be removed; a row that is no longer
        // there is passed over.
        SetKeyRange({ row.recording, row.scene, row.fkt, row.position });
        if (!m_table->isEmpty()) {
            m_table->first();
            m_table->remove();
        }
    }
    m_table->cancelRange();
    // A link without function shows nowhere: with no new function it goes.
    if (newFkt > 0) {
        for (const Row &row : moved) {
            auto &[persons, last]
                = target.try_emplace({ row.recording, row.scene }, std::set<int> {}, -1).first->second;
            // If the new function holds person 7 at position 0 and the old one held 7 and 9, then
            // 7 is dropped here and 9 follows at position 1.
            if (!persons.insert(row.person).second)
                continue;
            Insert(row.recording, row.scene, newFkt, ++last, row.person);
        }
    }
    transaction.commit();
    UsePrimaryIndex();
    // Links dropped as doubles are reported too, because their recordings have changed as well.
    for (const Row &row : moved)
        changed.append({ row.recording, row.person });
    return changed;
}

// ---------------------------------------------------------------------------
// TPersInfo

void TPersInfo::OpenTables(bool createMissing)
{
    // Both pointers stay as they are here, so a new category without a positive number has no
    // tables.
    if (number <= 0)
        return;
    pool = createMissing ? TPersPool::CreateNew(number) : TPersPool::Create(number);
    links = createMissing ? TPersLink::CreateNew(number) : TPersLink::Create(number);
}

// Both pointers end up null, so HasTables turns the category away until its tables are opened
// again.
void TPersInfo::CloseTables()
{
    links.reset();
    pool.reset();
}

TMyTable *OpenPersPoolTable(const QString &tableName)
{
    return OpenCategoryTableNamed(tableName);
}

TMyTable *OpenPersLinkTable(const QString &tableName)
{
    return OpenCategoryTableNamed(tableName);
}

// ---------------------------------------------------------------------------
// Categories

void OpenPersCategories(bool reopen, const QString &tablePrefix)
{
    // The prefix goes to the list, which is where the Create functions fetch it for their table
    // names.
    Categories().Open(reopen, tablePrefix);
}

void LoadPersCategories()
{
    Categories().Load();
}

void ClearPersCategories()
{
    Categories().Clear();
}

TPersInfo *AddPersCategory(const QString &name)
{
    return AsPers(Categories().Add(name));
}

TPersInfo *AddPersCategoryIfNew(const QString &name)
{
    return AsPers(Categories().AddIfNew(name));
}

TPersInfo *FindOrAddPersCategory(const QString &name)
{
    return AsPers(Categories().FindOrAdd(name));
}

void RenamePersCategory(TPersInfo *category, const QString &name)
{
    Categories().Rename(category, name);
}

void DeletePersCategory(TPersInfo *category)
{
    Categories().Delete(category);
}

TPersInfo *PersNoneCategory()
{
    return AsPers(Categories().None());
}

TPersInfo *DefaultPersCategory()
{
    return PersCategoryByNumber(1);
}

TPersInfo *PersCategoryByNumber(int number)
{
    return AsPers(Categories().ByNumber(number));
}

TPersInfo *PersCategoryByNumberCounted(int number, int &counter)
{
    return AsPers(Categories().ByNumberCounted(number, counter));
}

TPersInfo *PersCategoryByName(const QString &name)
{
    return AsPers(Categories().ByName(name));
}

void FillPersCategoryStrings(ObjectStrings &strings, const TPersInfo *excluded)
{
    Categories().FillStrings(strings, excluded);
}

int PersTotalCount()
{
    return Categories().TotalCount();
}

int PersCategoryCount()
{
    return Categories().Count();
}

TPersInfo *PersCategoryAt(int index)
{
    return AsPers(Categories().At(index));
}

// ---------------------------------------------------------------------------
// References and recordings

QString PersRefText(TPoolRef ref, bool lastFirst)
{
    TPersInfo *category = CategoryOf(ref);
    // Question marks stand for a category without tables. In a usable category a person who is not
    // found gives an empty text, so the two cases can be told apart.
    return category ? NameOfEntry(*category->pool, PoolRefEntry(ref), lastFirst) : QStringLiteral("???");
}

bool PersRefNameParts(TPoolRef ref, QString &firstName, QString &lastName)
{
    TPersInfo *category = CategoryOf(ref);
    const int person = PoolRefEntry(ref);
    // Person 0 must stop here, as NameParts would answer with whatever row is current.
    return category && person > 0 && category->pool->NameParts(person, firstName, lastName);
}

int PersRefUseCount(TPoolRef ref)
{
    TPersInfo *category = CategoryOf(ref);
    return category ? category->links->UseCount(PoolRefEntry(ref)) : 0;
}

void DeletePersRef(TPoolRef ref)
{
    TPersInfo *category = CategoryOf(ref);
    const int person = PoolRefEntry(ref);
    // Entry 0 names no person; deleting it must not take the current row.
    if (!category || person <= 0)
        return;
    // One transaction spans both tables, and the links go before the person they point to.
    engine::Transaction transaction(*category->pool->Table()->database());
    category->links->DeleteEntry(person);
    category->pool->Delete(person);
    transaction.commit();
}

bool RecordingHasPersRef(int recording, int fkt, TPoolRef ref)
{
    TPersInfo *category = CategoryOf(ref);
    return category && Holds(category->links->LinksOf(recording, fkt), PoolRefEntry(ref));
}

// Stops at the first category that links the recording; categories without tables are skipped.
bool RecordingHasPers(int recording)
{
    for (int i = 0; i < PersCategoryCount(); ++i) {
        TPersInfo *category = PersCategoryAt(i);
        if (HasTables(category) && category->links->CountOfRecording(recording) > 0)
            return true;
    }
    return false;
}

void AddPersToRecording(TPersInfo *category, int person, int recording, int fkt)
{
    if (!HasTables(category))
        return;
    const TPoolRef ref = MakePoolRef(category->number, person);
    const int last = category->links->LastPosition(recording, fkt);
    // The first link of a function gets position 1 here; later ones follow the last, so 4 is
    // followed by 5.
    category->links->Insert(recording, 0, fkt, last < 0 ? 1 : last + 1, person);
    CallHook(ref);
}

void RemovePersFromRecording(TPoolRef ref, int recording, int fkt)
{
    TPersInfo *category = CategoryOf(ref);
    // The hook runs only when RemoveFirst reports that a link has really gone.
    if (category && category->links->RemoveFirst(recording, fkt, PoolRefEntry(ref)))
        CallHook(ref);
}

void MovePersInRecording(TPoolRef ref, int recording, int fkt, int target, bool isNew)
{
    TPersInfo *category = CategoryOf(ref);
    const int person = PoolRefEntry(ref);
    if (!category || target == person)
        return;
    // The current links are copied and reordered before Rewrite empties the range, and Rewrite
    // then numbers them from 0.
    category->links->Rewrite(
        recording, fkt, MovedLinkOrder(category->links->LinksOf(recording, fkt), person, target, isNew));
}

void ReplacePersInLinks(
    TPersInfo *category, int oldPerson, int newPerson, const TPersReplaceCallback &callback)
{
    if (!HasTables(category))
        return;
    const QList<int> recordings = category->links->ReplaceEntry(oldPerson, newPerson);
    if (!callback)
        return;
    // Runs after ReplaceEntry has committed, so a callback reads the new links. It may get the
    // same recording more than once.
    for (const int recording : recordings)
        callback(recording);
}

void MergePersons(TPersInfo *category, int oldPerson, int keptPerson, const TPersReplaceCallback &callback)
{
    // Equal numbers must stop here: ReplaceEntry would change nothing, but the Delete below would
    // still take the person who is to be kept.
    if (!HasTables(category) || oldPerson <= 0 || oldPerson == keptPerson)
        return;
    QList<int> recordings;
    {
        // The braces end the transaction before the callbacks start. Inside it the links are moved
        // off the old person first, and the pool row goes after that.
        engine::Transaction transaction(*category->pool->Table()->database());
        recordings = category->links->ReplaceEntry(oldPerson, keptPerson);
        category->pool->Delete(oldPerson);
        transaction.commit();
    }
    if (!callback)
        return;
    for (const int recording : recordings)
        callback(recording);
}

void DeletePersLinksOfRecording(TPersInfo *category, int recording)
{
    if (HasTables(category))
        category->links->DeleteRecording(recording);
}

// Each category keeps its own link table, so the links of one recording may be spread over several
// of them.
void DeletePersLinksOfRecordingEverywhere(int recording)
{
    for (int i = 0; i < PersCategoryCount(); ++i)
        DeletePersLinksOfRecording(PersCategoryAt(i), recording);
}

QString PersTextsOfRecording(
    TPersInfo *category, int recording, const TLookupInfo *fkt, bool lastFirst, bool lineBreaks)
{
    if (!HasTables(category) || !IsFunction(fkt))
        return {};
    QStringList names;
    for (const PoolLinkEntry &link : category->links->LinksOf(recording, fkt->LfdNr))
        names.append(NameOfEntry(*category->pool, link.entry, lastFirst));
    // The parts are joined by a bare carriage return, without a line feed, or by a semicolon and a
    // blank.
    return names.join(lineBreaks ? QStringLiteral("\r") : QStringLiteral("; "));
}

QString PersTextsLimited(TPersInfo *category, int recording, const TLookupInfo *fkt, int maximum)
{
    if (!HasTables(category) || !IsFunction(fkt))
        return {};
    QStringList names;
    for (const PoolLinkEntry &link : category->links->LinksOf(recording, fkt->LfdNr))
        names.append(NameOfEntry(*category->pool, link.entry, false));
    // The maximum is applied only here, after the names of all links have been fetched.
    return JoinTextsLimited(names, maximum);
}

void AddRecordingPersNodes(TPersInfo *category, int recording, const TLookupInfo *fkt, TreeNode *parent,
    int functionImageBase, int personImage, bool lastFirst)
{
    if (!HasTables(category) || !IsFunction(fkt) || !parent)
        return;
    // The false takes in links to single scenes as well as those to the whole recording.
    const std::vector<PoolLinkEntry> links = category->links->LinksOf(recording, fkt->LfdNr, false);
    if (links.empty())
        return;
    // The function's Data is an offset into the images: base 10 and Data 3 give image 13.
    const int functionImage = functionImageBase + fkt->Data;
    // The function node carries the lookup entry itself, while the person nodes below carry a
    // packed reference, so whoever reads node data must know the level. The pointer is good only
    // as long as the lookup keeps that entry.
    TreeNode *node
        = parent->AddChild(fkt->Name, const_cast<TLookupInfo *>(fkt), functionImage, functionImage);
    for (const PoolLinkEntry &link : links)
        node->AddChild(NameOfEntry(*category->pool, link.entry, lastFirst),
            PoolNumberToData(MakePoolRef(category->number, link.entry)), personImage, personImage);
}

// Starts from an empty result and unites the recordings: one listed person in one of the functions
// is enough.
void CollectRecordingsByPersons(
    const ListViewItems &listView, TPersInfo *category, const TDynSet &fkts, TDynSet &result)
{
    result.Clear();
    if (!HasTables(category))
        return;
    // The data of each row must hold a person number in the form that PoolNumberToData gives, as
    // FillByPrefix stores it.
    for (int i = 0; i < listView.Count(); ++i)
        category->links->CollectRecordings(DataToPoolNumber(listView.Data(i)), fkts, result);
}
