/*
 * Stores keywords in categories, each with a pool table of texts and a link table that ties
 * recordings to those texts by scene and position. A TPoolRef combines a category number with an
 * entry number; CategoryOf turns it back into a category with open tables, whose pool and links
 * then do the work. The category list is one shared static, and its table prefix names the tables
 * that Create and CreateNew open, so the categories have to be opened first. Pool and link methods
 * move the current row, index or range of their table, so no cursor position may be relied on
 * across calls. Adding or removing one link through the reference functions calls StwLinkHook.
 */
#include "TStwPool.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "StwGroupAdded.h"
#include "TableWrites.h"

#include <algorithm>
#include <set>

// Called through CallHook after AddStwToRecording or RemoveStwFromRecording has changed a link; it
// may stay unset.
TPoolLinkHook StwLinkHook;
// Receives a category just after it joined the list. Unlike the link hook it is called directly,
// so each call site tests it for being set.
std::function<void(TStwInfo *group)> StwGroupAddedHook;

namespace {

// Built on first use, so it does not depend on the order in which static objects of other units
// are set up. The factory creates TStwInfo objects, which is what makes the cast in AsStw valid.
PoolCategoryList &Categories()
{
    static PoolCategoryList list(QStringLiteral("Stw"), 20, [] { return std::make_unique<TStwInfo>(); });
    return list;
}

// An unchecked downcast that holds because the list's factory makes nothing but TStwInfo; a null
// pointer stays null.
TStwInfo *AsStw(TPoolInfo *info)
{
    return static_cast<TStwInfo *>(info);
}

// The category of a reference, or nullptr for the none category.
TStwInfo *CategoryOf(TPoolRef ref)
{
    // Testing both tables is what tells a usable category from one without tables: OpenTables
    // leaves them null for numbers of 0 or less.
    TStwInfo *category = AsStw(Categories().ByNumber(PoolRefCategory(ref)));
    return category->pool && category->links ? category : nullptr;
}

// For categories handed in by callers, which may be null or have no tables; CategoryOf covers the
// ones found through a reference.
bool HasTables(const TStwInfo *category)
{
    return category && category->pool && category->links;
}

// A keyword's text; a number that names no row gives no text, never the
// pool's current row.
QString TextOfEntry(TStwPool &pool, int keyword)
{
    return keyword > 0 ? pool.TextOf(keyword) : QString();
}

void CallHook(TPoolRef ref)
{
    if (StwLinkHook)
        StwLinkHook(ref);
}

// Compares whole texts without regard to case, so "jazz" counts as present when the list holds
// "Jazz".
bool ContainsText(const QStringList &texts, const QString &text)
{
    return std::any_of(texts.begin(), texts.end(),
        [&](const QString &candidate) { return candidate.compare(text, Qt::CaseInsensitive) == 0; });
}

} // namespace

// ---------------------------------------------------------------------------
// TStwPool

TStwPool::TStwPool(int category, TMyTable *table)
    : TPoolTable(category, table)
    , m_fieldText(table->FieldIndex(QStringLiteral("Text"), true))
{ }

// Opens the table by name alone. OpenTables uses this when missing tables are not to be created.
std::unique_ptr<TStwPool> TStwPool::Create(int category)
{
    TMyTable *table
        = OpenDBTable(StwPoolTableName(category, Categories().TablePrefix()), QString(), true, false, false);
    return AdoptCategoryTable<TStwPool>(table, [category](TMyTable *t) { return new TStwPool(category, t); });
}

// Opens from the table definition instead of the bare name, for the case where OpenTables was
// asked to create what is missing.
std::unique_ptr<TStwPool> TStwPool::CreateNew(int category)
{
    TMyTable *table = OpenCategoryTable(StwPoolTableDef(category, Categories().TablePrefix()));
    return AdoptCategoryTable<TStwPool>(table, [category](TMyTable *t) { return new TStwPool(category, t); });
}

// A negative number reads the current row, or gives an empty text when the table is empty. Any
// other number moves the table to its row first. TextOfEntry keeps numbers of 0 or less away from
// here.
QString TStwPool::TextOf(int number)
{
    if (number < 0)
        return m_table->isEmpty() ? QString() : m_table->asString(m_fieldText);
    return Locate(number) ? m_table->asString(m_fieldText) : QString();
}

// Answers the number of the keyword with this text, or -1. The number is read while the found row
// is still current, before the primary index is restored.
int TStwPool::FindText(const QString &text)
{
    m_table->setIndexName(QStringLiteral("IdxText"));
    const bool found = m_table->findKey({ text });
    const int number = found ? static_cast<int>(m_table->asInteger(m_fieldLfdNr)) : -1;
    UsePrimaryIndex();
    return number;
}

// An empty text is never stored and gives -1. A known text gives its existing number, so calling
// this twice with the same text adds one row at most.
int TStwPool::FindOrAdd(const QString &text)
{
    if (text.isEmpty())
        return -1;
    const int number = FindText(text);
    if (number >= 0)
        return number;
    return AppendEntry([&](TMyTable &table) { table.setValue(m_fieldText, text); });
}

// Merges the pool into a list that may already hold texts of other pools. The first spelling met
// stays: with "jazz" in the list, a row "Jazz" is skipped.
void TStwPool::AddTextsTo(QStringList &strings)
{
    UsePrimaryIndex();
    for (m_table->first(); !m_table->eof(); m_table->next()) {
        const QString text = m_table->asString(m_fieldText);
        if (!ContainsText(strings, text))
            strings.append(text);
    }
}

// ---------------------------------------------------------------------------
// TStwLink

TStwLink::TStwLink(int category, TMyTable *table)
    : TPoolLinkTable(category, table, QStringLiteral("IdxIDPos"))
{ }

std::unique_ptr<TStwLink> TStwLink::Create(int category)
{
    TMyTable *table
        = OpenDBTable(StwLinkTableName(category, Categories().TablePrefix()), QString(), true, false, false);
    return AdoptCategoryTable<TStwLink>(table, [category](TMyTable *t) { return new TStwLink(category, t); });
}

std::unique_ptr<TStwLink> TStwLink::CreateNew(int category)
{
    TMyTable *table = OpenCategoryTable(StwLinkTableDef(category, Categories().TablePrefix()));
    return AdoptCategoryTable<TStwLink>(table, [category](TMyTable *t) { return new TStwLink(category, t); });
}

// Links of all scenes, in the order of the index. The entries are copied out, so callers can
// change the table while going through them; the recording's range stays set afterwards.
std::vector<PoolLinkEntry> TStwLink::LinksOf(int recording)
{
    std::vector<PoolLinkEntry> links;
    SetRecordingRange(recording);
    for (m_table->first(); !m_table->eof(); m_table->next())
        links.push_back({ IdOf(), static_cast<int>(m_table->asInteger(m_fieldSzene)) });
    return links;
}

// The highest position of all scenes: the whole-recording link that
// follows must not meet a key already taken in scene 0.
int TStwLink::LastPosition(int recording)
{
    // Stays -1 for a recording without links, so that last + 1 gives position 0 in Add.
    int last = -1;
    SetRecordingRange(recording);
    for (m_table->first(); !m_table->eof(); m_table->next())
        last = std::max(last, static_cast<int>(m_table->asInteger(m_fieldPosition)));
    return last;
}

// Appends one row as given, without looking for an existing link or a free position; both are up
// to the caller.
void TStwLink::Insert(int recording, int scene, int position, int keyword)
{
    PostRow(m_table, [&] {
        m_table->append();
        m_table->setValue(m_fieldAufnNr, recording);
        m_table->setValue(m_fieldSzene, scene);
        m_table->setValue(m_fieldPosition, position);
        m_table->setValue(m_fieldID, keyword);
    });
}

// Does nothing when the keyword is linked in any scene, not just scene 0. Otherwise it adds a
// whole-recording link after the last one: positions 0, 1 and 4 give 5.
void TStwLink::Add(int recording, int keyword)
{
    const std::vector<PoolLinkEntry> links = LinksOf(recording);
    if (std::any_of(
            links.begin(), links.end(), [&](const PoolLinkEntry &link) { return link.entry == keyword; }))
        return;
    Insert(recording, 0, LastPosition(recording) + 1, keyword);
}

// Copies scene, position and keyword unchanged. Links the target already has are neither removed
// nor renumbered.
void TStwLink::CopyLinks(int fromRecording, int toRecording)
{
    struct Row
    {
        int scene;
        int position;
        int keyword;
    };
    // All rows are read before the first insert, because inserting goes through the same table and
    // would disturb the loop over the source range.
    std::vector<Row> rows;
    SetRecordingRange(fromRecording);
    for (m_table->first(); !m_table->eof(); m_table->next())
        rows.push_back({ static_cast<int>(m_table->asInteger(m_fieldSzene)),
            static_cast<int>(m_table->asInteger(m_fieldPosition)), IdOf() });
    // The range is lifted here because the rows to be inserted belong to another recording than
    // the one it covers.
    m_table->cancelRange();
    engine::Transaction transaction(*m_table->database());
    for (const Row &row : rows)
        Insert(toRecording, row.scene, row.position, row.keyword);
    transaction.commit();
    m_table->cancelRange();
}

// Only adds to the set and never clears it, so calls for several keywords build a union.
// CollectRecordingsByStwTexts depends on this.
void TStwLink::CollectRecordings(int keyword, TDynSet &recordings)
{
    SetEntryRange(keyword);
    for (m_table->first(); !m_table->eof(); m_table->next())
        recordings.Include(AufnNrOf());
    UsePrimaryIndex();
}

// Each recording once, at the place where it first appears: links to recordings 7, 9 and 7 give 7,
// 9. The set only detects repeats; the vector keeps the order.
std::vector<int> TStwLink::RecordingsOf(int keyword)
{
    std::vector<int> recordings;
    std::set<int> seen;
    SetEntryRange(keyword);
    for (m_table->first(); !m_table->eof(); m_table->next()) {
        if (const int recording = AufnNrOf(); seen.insert(recording).second)
            recordings.push_back(recording);
    }
    UsePrimaryIndex();
    return recordings;
}

// Removes a single link, whichever scene it is in, and returns at once, since the loop must not go
// on from a removed row. Further links of the same keyword stay. The result tells callers whether
// anything changed.
bool TStwLink::RemoveFirst(int recording, int keyword)
{
    SetRecordingRange(recording);
    for (m_table->first(); !m_table->eof(); m_table->next()) {
        if (IdOf() == keyword) {
            m_table->remove();
            return true;
        }
    }
    return false;
}

// Replaces all links of the recording by the given ones. Each keeps its scene, but positions are
// counted anew from 0 across all scenes, so gaps disappear: 1, 4, 7 become 0, 1, 2.
void TStwLink::Rewrite(int recording, const std::vector<PoolLinkEntry> &links)
{
    // Deleting and inserting share one transaction, and the commit comes only after the last
    // insert, so the recording is not left committed with part of its links.
    engine::Transaction transaction(*m_table->database());
    DeleteRecording(recording);
    for (size_t i = 0; i < links.size(); ++i)
        Insert(recording, links[i].scene, static_cast<int>(i), links[i].entry);
    transaction.commit();
    SetRecordingRange(recording);
}

// ---------------------------------------------------------------------------
// TStwInfo

void TStwInfo::OpenTables(bool createMissing)
{
    // Without a positive number both pointers stay null, and HasTables and CategoryOf then treat
    // the category as having no keywords.
    if (number <= 0)
        return;
    pool = createMissing ? TStwPool::CreateNew(number) : TStwPool::Create(number);
    links = createMissing ? TStwLink::CreateNew(number) : TStwLink::Create(number);
}

void TStwInfo::CloseTables()
{
    // Closed in the reverse order of opening.
    links.reset();
    pool.reset();
}

TMyTable *OpenStwPoolTable(const QString &tableName)
{
    return OpenCategoryTableNamed(tableName);
}

TMyTable *OpenStwLinkTable(const QString &tableName)
{
    return OpenCategoryTableNamed(tableName);
}

// ---------------------------------------------------------------------------
// Categories

void OpenStwCategories(bool reopen, const QString &tablePrefix)
{
    Categories().Open(reopen, tablePrefix);
}

void LoadStwCategories()
{
    Categories().Load();
}

void ClearStwCategories()
{
    Categories().Clear();
}

TStwInfo *AddStwCategory(const QString &name)
{
    TStwInfo *added = AsStw(Categories().Add(name));
    if (StwGroupAddedHook)
        StwGroupAddedHook(added);
    return added;
}

TStwInfo *AddStwCategoryIfNew(const QString &name)
{
    // A null result means nothing was added, and then the hook is not called.
    TStwInfo *added = AsStw(Categories().AddIfNew(name));
    if (added && StwGroupAddedHook)
        StwGroupAddedHook(added);
    return added;
}

TStwInfo *FindOrAddStwCategory(const QString &name)
{
    // FindOrAdd does not say whether it found or created the category, so a changed count is taken
    // as the sign that the hook is due.
    const int before = StwCategoryCount();
    TStwInfo *group = AsStw(Categories().FindOrAdd(name));
    if (StwCategoryCount() != before && StwGroupAddedHook)
        StwGroupAddedHook(group);
    return group;
}

void RenameStwCategory(TStwInfo *category, const QString &name)
{
    Categories().Rename(category, name);
}

void DeleteStwCategory(TStwInfo *category)
{
    Categories().Delete(category);
}

TStwInfo *StwNoneCategory()
{
    return AsStw(Categories().None());
}

TStwInfo *StwCategoryByNumber(int number)
{
    return AsStw(Categories().ByNumber(number));
}

TStwInfo *StwCategoryByNumberCounted(int number, int &counter)
{
    return AsStw(Categories().ByNumberCounted(number, counter));
}

TStwInfo *StwCategoryByName(const QString &name)
{
    return AsStw(Categories().ByName(name));
}

void FillStwCategoryStrings(ObjectStrings &strings, const TStwInfo *excluded)
{
    Categories().FillStrings(strings, excluded);
}

int StwTotalCount()
{
    return Categories().TotalCount();
}

int StwCategoryCount()
{
    return Categories().Count();
}

TStwInfo *StwCategoryAt(int index)
{
    return AsStw(Categories().At(index));
}

// ---------------------------------------------------------------------------
// References and recordings

QString StwRefText(TPoolRef ref, bool withCategory)
{
    TStwInfo *category = CategoryOf(ref);
    if (!category)
        return QStringLiteral("???");
    QString text = TextOfEntry(*category->pool, PoolRefEntry(ref));
    if (withCategory)
        text += QStringLiteral(" [aus ") + category->name + QLatin1Char(']');
    return text;
}

int StwRefUseCount(TPoolRef ref)
{
    TStwInfo *category = CategoryOf(ref);
    return category ? category->links->UseCount(PoolRefEntry(ref)) : 0;
}

void DeleteStwRef(TPoolRef ref)
{
    TStwInfo *category = CategoryOf(ref);
    const int keyword = PoolRefEntry(ref);
    // Entry 0 names no keyword; deleting it must not take the current row.
    if (!category || keyword <= 0)
        return;
    // Links and keyword go in one transaction, links first, so that no link is left naming a
    // keyword the pool no longer has.
    engine::Transaction transaction(*category->pool->Table()->database());
    category->links->DeleteEntry(keyword);
    category->pool->Delete(keyword);
    transaction.commit();
}

// Looks at links of all scenes, so a keyword linked to just one scene also counts.
bool RecordingHasStwRef(int recording, TPoolRef ref)
{
    TStwInfo *category = CategoryOf(ref);
    if (!category)
        return false;
    const int keyword = PoolRefEntry(ref);
    const std::vector<PoolLinkEntry> links = category->links->LinksOf(recording);
    return std::any_of(
        links.begin(), links.end(), [&](const PoolLinkEntry &link) { return link.entry == keyword; });
}

// Stops at the first category with a link; categories without tables are passed over.
bool RecordingHasStw(int recording)
{
    for (int i = 0; i < StwCategoryCount(); ++i) {
        TStwInfo *category = StwCategoryAt(i);
        if (HasTables(category) && category->links->CountOfRecording(recording) > 0)
            return true;
    }
    return false;
}

void AddStwToRecording(TStwInfo *category, int keyword, int recording)
{
    if (!HasTables(category))
        return;
    // The reference is made before the insert, so a number that no reference can hold is noticed
    // before anything is written.
    const TPoolRef ref = MakePoolRef(category->number, keyword);
    const int last = category->links->LastPosition(recording);
    // The first link gets position 1 here, while TStwLink::Add starts at 0; after that both
    // continue from the highest position, so 3 is followed by 4. No check is made for an existing
    // link of the same keyword.
    category->links->Insert(recording, 0, last < 0 ? 1 : last + 1, keyword);
    CallHook(ref);
}

void RemoveStwFromRecording(TPoolRef ref, int recording)
{
    TStwInfo *category = CategoryOf(ref);
    // The hook is called only when a link was really removed.
    if (category && category->links->RemoveFirst(recording, PoolRefEntry(ref)))
        CallHook(ref);
}

void MoveStwInRecording(TPoolRef ref, int recording, int target, bool isNew)
{
    TStwInfo *category = CategoryOf(ref);
    const int keyword = PoolRefEntry(ref);
    // Moving a keyword onto itself would leave the order as it is, so the links are not rewritten.
    if (!category || target == keyword)
        return;
    // LinksOf hands over a copy, so the new order is complete before Rewrite deletes the old rows.
    category->links->Rewrite(
        recording, MovedLinkOrder(category->links->LinksOf(recording), keyword, target, isNew));
}

void DeleteStwLinksOfRecording(TStwInfo *category, int recording)
{
    if (HasTables(category))
        category->links->DeleteRecording(recording);
}

void DeleteStwLinksOfRecordingEverywhere(int recording)
{
    // A category's groups can be changed while its recordings keep their
    // links in the groups it named before.
    for (int i = 0; i < StwCategoryCount(); ++i)
        DeleteStwLinksOfRecording(StwCategoryAt(i), recording);
}

// Texts of whole-recording links only (scene 0), joined by "; ". StwTextsLimited differs in that
// it takes the links of all scenes.
QString StwTextsOfRecording(TStwInfo *category, int recording)
{
    if (!HasTables(category))
        return {};
    QStringList texts;
    for (const PoolLinkEntry &link : category->links->LinksOf(recording)) {
        if (link.scene == 0)
            texts.append(TextOfEntry(*category->pool, link.entry));
    }
    return texts.join(QStringLiteral("; "));
}

QString StwTextsLimited(TStwInfo *category, int recording, int maximum)
{
    if (!HasTables(category))
        return {};
    QStringList texts;
    for (const PoolLinkEntry &link : category->links->LinksOf(recording))
        texts.append(TextOfEntry(*category->pool, link.entry));
    return JoinTextsLimited(texts, maximum);
}

// The category node appears only when the recording has links in it. That node carries the
// category pointer itself, so the category must outlive it; the keyword nodes carry a packed
// reference instead.
void AddRecordingStwNodes(
    TStwInfo *category, int recording, TreeNode *parent, int categoryImage, int keywordImage)
{
    if (!HasTables(category) || !parent)
        return;
    const std::vector<PoolLinkEntry> links = category->links->LinksOf(recording);
    if (links.empty())
        return;
    TreeNode *node = parent->AddChild(category->name, category, categoryImage, categoryImage);
    for (const PoolLinkEntry &link : links)
        node->AddChild(TextOfEntry(*category->pool, link.entry),
            PoolNumberToData(MakePoolRef(category->number, link.entry)), keywordImage, keywordImage);
}

// Splits the texts of the chosen categories between the list view and the choice list. With "Jazz"
// and "Live" in the pools and "jazz" and "Rock" in the view, "Rock" leaves the view, "jazz" stays
// there, and the choice list gets the blank entry and "Live".
void FillStwChoice(ObjectStrings &strings, const TDynSet &categories, ListViewItems *listView)
{
    QStringList texts { QStringLiteral(" ") };
    for (int i = 0; i < categories.Count(); ++i) {
        TStwInfo *category = StwCategoryByNumber(categories.Items(i));
        if (HasTables(category))
            category->pool->AddTextsTo(texts);
    }
    if (listView) {
        // Runs backwards because deleting an item shifts those after it.
        for (int i = listView->Count() - 1; i >= 0; --i) {
            const QString caption = listView->Caption(i);
            const auto shown = std::find_if(texts.begin(), texts.end(),
                [&](const QString &text) { return text.compare(caption, Qt::CaseInsensitive) == 0; });
            if (shown == texts.end())
                listView->Delete(i);
            else
                texts.erase(shown);
        }
    }
    strings.Clear();
    for (const QString &text : texts)
        strings.AddObject(text, nullptr);
}

// Collects the recordings linked to at least one of the captions in at least one of the
// categories. Earlier contents of the result are dropped.
void CollectRecordingsByStwTexts(const ListViewItems &listView, const TDynSet &categories, TDynSet &result)
{
    result.Clear();
    std::vector<int> numbers;
    for (int i = 0; i < categories.Count(); ++i)
        numbers.push_back(categories.Items(i));
    // Categories are visited in ascending number for every caption, whatever order the set gives
    // them in.
    std::sort(numbers.begin(), numbers.end());
    for (int item = 0; item < listView.Count(); ++item) {
        const QString caption = listView.Caption(item);
        for (const int number : numbers) {
            TStwInfo *category = StwCategoryByNumber(number);
            if (!HasTables(category))
                continue;
            const int keyword = category->pool->FindText(caption);
            // Numbers below 0 mean that this category lacks the text; another one may still have
            // it, so the search goes on.
            if (keyword >= 0)
                category->links->CollectRecordings(keyword, result);
        }
    }
}
