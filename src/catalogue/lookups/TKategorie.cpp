/*
 * Keeps the category table in memory as one set of records in three sort orders (number, rank, use
 * count) and writes changes back row by row. OpenCategories must run first: it stores the function
 * list and the column indexes that loading and saving read. Look-ups by number or name fall back
 * on a single unknown record that outlives every open and close. Each table access goes through an
 * Operation object, which opens the shared table if needed. Edits reach the table through
 * SaveCategory or SaveCategoryRanks; MoveCategoryRank changes memory only until the ranks are
 * saved.
 */
#include "TKategorie.h"

#include "CatalogueSchema.h"
#include "Collation.h"
#include "Database.h"
#include "ProgressIndicator.h"
#include "StwGroupAdded.h"
#include "TLookupClass.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TStwPool.h"
#include "TableWrites.h"

#include <array>
#include <limits>
#include <memory>

// ---------------------------------------------------------------------------
// TKategorie

namespace {

// Pointers to members let the numbered fields be walked by index: slot 0 is StwGrp1, slot 3 is
// StwGrp4. The order here must match the column names built in OpenCategories, or groups would
// load into the wrong field.
constexpr std::array<TStwInfo * TKategorie::*, TKategorie::StwGrpSlots> StwSlots { &TKategorie::StwGrp1,
    &TKategorie::StwGrp2, &TKategorie::StwGrp3, &TKategorie::StwGrp4 };
constexpr std::array<TPersInfo * TKategorie::*, TKategorie::PersGrpSlots> PersSlots { &TKategorie::PersGrp1,
    &TKategorie::PersGrp2, &TKategorie::PersGrp3, &TKategorie::PersGrp4, &TKategorie::PersGrp5,
    &TKategorie::PersGrp6 };
// Parallel to PersSlots: function i belongs to person group i, so both tables must keep the same
// order.
constexpr std::array<TLookupInfo * TKategorie::*, TKategorie::PersGrpSlots> FktSlots { &TKategorie::PersFkt1,
    &TKategorie::PersFkt2, &TKategorie::PersFkt3, &TKategorie::PersFkt4, &TKategorie::PersFkt5,
    &TKategorie::PersFkt6 };

} // namespace

// Returns a reference to the pointer itself, so callers can assign to the slot. A slot out of
// range, a negative one included (the cast makes it huge), throws std::out_of_range from at().
TStwInfo *&TKategorie::StwGrp(int slot)
{
    return this->*StwSlots.at(static_cast<size_t>(slot));
}

TPersInfo *&TKategorie::PersGrp(int slot)
{
    return this->*PersSlots.at(static_cast<size_t>(slot));
}

TLookupInfo *&TKategorie::PersFkt(int slot)
{
    return this->*FktSlots.at(static_cast<size_t>(slot));
}

// The const form gives a copy of the pointer: the group can be reached but the slot cannot be
// replaced.
TStwInfo *TKategorie::StwGrp(int slot) const
{
    return this->*StwSlots.at(static_cast<size_t>(slot));
}

TPersInfo *TKategorie::PersGrp(int slot) const
{
    return this->*PersSlots.at(static_cast<size_t>(slot));
}

TLookupInfo *TKategorie::PersFkt(int slot) const
{
    return this->*FktSlots.at(static_cast<size_t>(slot));
}

// A category fresh from NewCategory has Aktiv and Normal set and so yields 1 + 8 = 9. The whole
// field is built from the flags, so a row read as 13 (8 + 4 + 1) is saved as 9.
int CategorySystemBits(const TKategorie &category)
{
    return (category.Aktiv ? 1 : 0) | (category.Standard ? 2 : 0) | (category.Normal ? 8 : 0)
        | (category.ZeigeKlasse ? 16 : 0) | (category.ZeigeExtraC ? 64 : 0)
        | (category.ZeigeExtraD ? 128 : 0);
}

// The int converts to bool, so any nonzero masked value sets the flag: 24 (16 + 8) sets Normal and
// ZeigeKlasse and clears the other four.
void SetCategoryFlags(TKategorie &category, int systemBits)
{
    category.Aktiv = systemBits & 1;
    category.Standard = systemBits & 2;
    category.Normal = systemBits & 8;
    category.ZeigeKlasse = systemBits & 16;
    category.ZeigeExtraC = systemBits & 64;
    category.ZeigeExtraD = systemBits & 128;
}

// ---------------------------------------------------------------------------
// Module state

namespace {

// Equal ranks are kept apart by number, so that the order never depends on
// how the list was sorted.
int CompareRanks(const void *a, const void *b, intptr_t)
{
    const auto *x = static_cast<const TKategorie *>(a);
    const auto *y = static_cast<const TKategorie *>(b);
    if (x->Rang != y->Rang)
        return CompareThreeWay(x->Rang, y->Rang);
    return CompareByLfdNr<TKategorie>(a, b, 0);
}

// The operands are swapped to put the highest count first: 12 recordings come before 3. Equal
// counts fall back to the number, as with the ranks.
int CompareUse(const void *a, const void *b, intptr_t)
{
    const auto *x = static_cast<const TKategorie *>(a);
    const auto *y = static_cast<const TKategorie *>(b);
    if (x->UseCount != y->UseCount)
        return CompareThreeWay(y->UseCount, x->UseCount);
    return CompareByLfdNr<TKategorie>(a, b, 0);
}

// Column indexes of the table, looked up once in OpenCategories and used by every later read and
// write.
struct Fields
{
    int lfdNr = -1;
    int rang = -1;
    int basis = -1;
    int system = -1;
    int picNr = -1;
    int name = -1;
    int kurz = -1;
    int lbTitel = -1;
    int lbKlasse = -1;
    int lbExtraC = -1;
    int lbExtraD = -1;
    std::array<int, TKategorie::StwGrpSlots> stwGrp {};
    std::array<int, TKategorie::PersGrpSlots> persGrp {};
    std::array<int, TKategorie::PersGrpSlots> persFkt {};
};

// byNumber is the list that owns the records, being the one given DeleteRecord; byRank and byUse
// only point at them. A record therefore has to leave the other two lists before it leaves
// byNumber.
struct State
{
    TSortList byNumber { CompareByLfdNr<TKategorie>, true, DeleteRecord<TKategorie> };
    TSortList byRank { CompareRanks };
    TSortList byUse { CompareUse };
    // Our own, unregistered table object, opened for each operation:
    // closing all tables of the register must not leave it dangling.
    std::unique_ptr<TMyTable> table;
    Fields fields;
    // Borrowed from the caller of OpenCategories and may be null; CloseCategories drops the
    // pointer without freeing the list.
    TLookupClass *persFkts = nullptr;
    TKategorie *freeLongPlay = nullptr;
    TKategorie *defaultBase = nullptr;
};

State &Categories()
{
    static State state;
    return state;
}

// Held apart from State because the unknown record belongs to no list and must survive ClearLists.
std::unique_ptr<TKategorie> &UnknownSlot()
{
    static std::unique_ptr<TKategorie> unknown;
    return unknown;
}

// Opens the table for one operation and closes it again, also on failure.
class Operation
{
public:
    Operation()
    {
        TMyTable *table = Categories().table.get();
        if (!table)
            throw ETabError(
                0, TableNames::Kategorien, QString(), QStringLiteral("Die Kategorien sind nicht geöffnet."));
        m_table = table;
        // A table that is already open is used as it stands, and m_opened stays false. A nested
        // Operation thus leaves the closing to the outer one, but both share the same cursor.
        if (!m_table->active()) {
            m_table->setIndexName(QString());
            m_table->open();
            // Set only after open() has returned, so the destructor closes just what this object
            // opened.
            m_opened = true;
        }
    }
    ~Operation()
    {
        if (!m_opened)
            return;
        CloseOperationTable(*m_table);
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;
    TMyTable &operator*() const { return *m_table; }
    TMyTable *operator->() const { return m_table; }

private:
    TMyTable *m_table = nullptr;
    bool m_opened = false;
};

// Null when no function list was given, so callers test a function with IsFunction rather than
// against this entry.
TLookupInfo *NoneFunction()
{
    TLookupClass *cache = Categories().persFkts;
    return cache ? cache->NoneEntry() : nullptr;
}

// Number 0 counts as a real group; null and the negative numbers count as an empty slot.
bool IsGroup(const TPoolInfo *group)
{
    return group && group->number >= 0;
}

bool IsFunction(const TLookupInfo *fkt)
{
    return fkt && fkt->LfdNr >= 0;
}

// Counts from scratch, so it can be called after any change to the slots. Changing a slot does not
// update the counts by itself.
void CountGroups(TKategorie &category)
{
    category.StwGrpCount = 0;
    for (int i = 0; i < TKategorie::StwGrpSlots; ++i)
        category.StwGrpCount += IsGroup(category.StwGrp(i)) ? 1 : 0;
    category.PersGrpCount = 0;
    for (int i = 0; i < TKategorie::PersGrpSlots; ++i)
        category.PersGrpCount += IsGroup(category.PersGrp(i)) ? 1 : 0;
}

// Takes the none entries of the moment, so State::persFkts must be set before this runs.
void EmptyReferences(TKategorie &category)
{
    for (int i = 0; i < TKategorie::StwGrpSlots; ++i)
        category.StwGrp(i) = StwNoneCategory();
    for (int i = 0; i < TKategorie::PersGrpSlots; ++i) {
        category.PersGrp(i) = PersNoneCategory();
        category.PersFkt(i) = NoneFunction();
    }
}

bool IsListed(const TKategorie *category)
{
    return category && Categories().byNumber.IndexOf(category) >= 0;
}

// byNumber goes last because clearing it frees the records the other two lists still point at. The
// two shortcut pointers refer to the same records and are reset with them.
void ClearLists()
{
    State &state = Categories();
    state.byRank.Clear();
    state.byUse.Clear();
    state.byNumber.Clear();
    state.freeLongPlay = nullptr;
    state.defaultBase = nullptr;
}

// Every category but category 0: all in rank order after the first.
QList<TKategorie *> AllButTheFirst()
{
    // The copy matters: callers save while they walk it, and SaveCategory sorts byRank again,
    // which would shift the positions under a loop over the list itself.
    QList<TKategorie *> categories;
    const TSortList &byRank = Categories().byRank;
    for (int i = 1; i < byRank.Count(); ++i)
        categories.append(byRank.Item<TKategorie>(i));
    return categories;
}

// Runs its body once. The record is its own base, so following Basis from it never meets null, and
// it becomes the default item of all three lists.
void EnsureUnknown()
{
    std::unique_ptr<TKategorie> &unknown = UnknownSlot();
    if (unknown)
        return;
    unknown.reset(NewCategory(QStringLiteral("<unbekannt>")));
    unknown->Kurz = QStringLiteral("???");
    unknown->Basis = unknown.get();
    State &state = Categories();
    for (TSortList *list : { &state.byNumber, &state.byRank, &state.byUse })
        list->SetDefaultItem(unknown.get());
}

} // namespace

// ---------------------------------------------------------------------------
// Opening, loading, closing

void OpenCategories(TLookupClass *persFkts)
{
    EnsureUnknown();
    State &state = Categories();
    ClearLists();
    state.persFkts = persFkts;
    // The unknown record may still refer to the none entries of the database opened before. This
    // has to follow the assignment of persFkts, from which NoneFunction takes its entry.
    EmptyReferences(*UnknownSlot());

    state.table.reset(OpenDBTable(TableNames::Kategorien, QString(), false, false, true));
    // From here on a newly added keyword group is reported to AdoptStwGroupInCategories. The hook
    // stays set after CloseCategories, which is why that function checks for a table.
    StwGroupAddedHook = AdoptStwGroupInCategories;
    {
        // The inner block ends this operation before LoadCategories begins its own.
        Operation table;
        Fields &f = state.fields;
        const auto field = [&](const QString &name) { return table->FieldIndex(name, true); };
        f.lfdNr = field(QStringLiteral("LfdNr"));
        f.rang = field(QStringLiteral("Rang"));
        f.basis = field(QStringLiteral("Basis"));
        f.system = field(QStringLiteral("System"));
        f.picNr = field(QStringLiteral("PicNr"));
        f.name = field(QStringLiteral("Name"));
        f.kurz = field(QStringLiteral("Kurz"));
        f.lbTitel = field(QStringLiteral("LbTitel"));
        f.lbKlasse = field(QStringLiteral("LbKlasse"));
        f.lbExtraC = field(QStringLiteral("LbExtraC"));
        f.lbExtraD = field(QStringLiteral("LbExtraD"));
        // Slots count from 0, columns from 1: slot 0 reads StwGrp1.
        for (int i = 0; i < TKategorie::StwGrpSlots; ++i)
            f.stwGrp[static_cast<size_t>(i)] = field(QStringLiteral("StwGrp%1").arg(i + 1));
        for (int i = 0; i < TKategorie::PersGrpSlots; ++i) {
            f.persGrp[static_cast<size_t>(i)] = field(QStringLiteral("PersGrp%1").arg(i + 1));
            f.persFkt[static_cast<size_t>(i)] = field(QStringLiteral("PersFkt%1").arg(i + 1));
        }
    }
    LoadCategories();
}

// Rebuilds all records from the table, so every TKategorie pointer handed out earlier, except the
// unknown one, is invalid afterwards.
void LoadCategories()
{
    State &state = Categories();
    const Fields &f = state.fields;
    Operation table;
    ClearLists();
    for (table->first(); !table->eof(); table->next()) {
        // Owned here until the record is complete, so an exception while reading a field frees it.
        auto category = std::make_unique<TKategorie>();
        TKategorie &c = *category;
        c.LfdNr = static_cast<int>(table->asInteger(f.lfdNr));
        c.Rang = static_cast<int>(table->asInteger(f.rang));
        const int base = static_cast<int>(table->asInteger(f.basis));
        // A category that names itself is not in byNumber yet, so the look-up could not find it.
        // Any other base must have been read before the categories that refer to it, since only
        // records already added are found.
        c.Basis = base == c.LfdNr ? &c : CategoryByNumber(base);
        c.PicNr = static_cast<int>(table->asInteger(f.picNr));
        SetCategoryFlags(c, static_cast<int>(table->asInteger(f.system)));
        c.Name = table->asString(f.name);
        c.Kurz = table->asString(f.kurz);
        c.LbTitel = table->asString(f.lbTitel);
        c.LbKlasse = table->asString(f.lbKlasse);
        c.LbExtraC = table->asString(f.lbExtraC);
        c.LbExtraD = table->asString(f.lbExtraD);
        for (int i = 0; i < TKategorie::StwGrpSlots; ++i)
            c.StwGrp(i)
                = StwCategoryByNumber(static_cast<int>(table->asInteger(f.stwGrp[static_cast<size_t>(i)])));
        for (int i = 0; i < TKategorie::PersGrpSlots; ++i) {
            c.PersGrp(i)
                = PersCategoryByNumber(static_cast<int>(table->asInteger(f.persGrp[static_cast<size_t>(i)])));
            const int fkt = static_cast<int>(table->asInteger(f.persFkt[static_cast<size_t>(i)]));
            c.PersFkt(i) = state.persFkts ? state.persFkts->ByNumber(fkt, false) : nullptr;
        }
        CountGroups(c);
        c.UseCount = 0;

        // Ownership passes to byNumber with the Add below.
        TKategorie *record = category.release();
        if (record->LfdNr == 0)
            state.freeLongPlay = record;
        else if (record->LfdNr == 7)
            state.defaultBase = record;
        state.byNumber.Add(record);
        state.byRank.Add(record);
        state.byUse.Add(record);
    }
    // One step for the whole table, not one for each row.
    ProgressLine->Step();
}

// The unknown record stays; OpenCategories renews its references the next time.
void CloseCategories()
{
    State &state = Categories();
    ClearLists();
    state.table.reset();
    state.persFkts = nullptr;
}

// ---------------------------------------------------------------------------
// Look-ups

TKategorie *UnknownCategory()
{
    EnsureUnknown();
    return UnknownSlot().get();
}

TKategorie *FreeLongPlayCategory()
{
    return Categories().freeLongPlay;
}

TKategorie *DefaultBaseCategory()
{
    return Categories().defaultBase;
}

// EnsureUnknown comes first because it gives the list its default item. The key is a throwaway
// record with only LfdNr filled, which is all that CompareByLfdNr needs.
TKategorie *CategoryByNumber(int number)
{
    EnsureUnknown();
    TKategorie key;
    key.LfdNr = number;
    return static_cast<TKategorie *>(Categories().byNumber.ItemByKey(&key));
}

// Walks the list in number order, so of several categories with an equal name the lowest number
// wins. The result is never null; no match gives the unknown category.
TKategorie *CategoryByName(const QString &name)
{
    const TSortList &byNumber = Categories().byNumber;
    for (int i = 0; i < byNumber.Count(); ++i) {
        TKategorie *category = byNumber.Item<TKategorie>(i);
        if (engine::compareGerman(category->Name, name) == 0)
            return category;
    }
    return UnknownCategory();
}

TKategorie *CategoryByNameOrNew(const QString &name)
{
    // A blank name gives the unknown category, so no nameless record is created.
    if (name.trimmed().isEmpty())
        return UnknownCategory();
    TKategorie *category = CategoryByName(name);
    return category != UnknownCategory() ? category : NewCategory(name);
}

// LfdNr stays -1, which makes SaveCategory append a row and assign the number.
TKategorie *NewCategory(const QString &name)
{
    auto *category = new TKategorie;
    category->Name = name;
    category->LbTitel = QStringLiteral("Titel");
    category->LbKlasse = QStringLiteral("Klassifizierung");
    EmptyReferences(*category);
    return category;
}

// Copies captions, display flags and references. Number, rank, base, pictogram, the other flags
// and the group counts of the target stay as they are; SaveCategory brings the counts up to date.
void CopyCategory(const TKategorie &source, TKategorie &target)
{
    target.Name = source.Name;
    target.Kurz = source.Kurz;
    target.LbTitel = source.LbTitel;
    target.LbKlasse = source.LbKlasse;
    target.LbExtraC = source.LbExtraC;
    target.LbExtraD = source.LbExtraD;
    target.ZeigeKlasse = source.ZeigeKlasse;
    target.ZeigeExtraC = source.ZeigeExtraC;
    target.ZeigeExtraD = source.ZeigeExtraD;
    for (int i = 0; i < TKategorie::StwGrpSlots; ++i)
        target.StwGrp(i) = source.StwGrp(i);
    for (int i = 0; i < TKategorie::PersGrpSlots; ++i) {
        target.PersGrp(i) = source.PersGrp(i);
        target.PersFkt(i) = source.PersFkt(i);
    }
}

// ---------------------------------------------------------------------------
// Changes

void SaveCategory(TKategorie *category)
{
    if (!category || category == UnknownCategory())
        return;
    State &state = Categories();
    const Fields &f = state.fields;
    Operation table;

    // A successful findKey also leaves the cursor on the row, which edit() then changes.
    const bool stored = category->LfdNr >= 0 && table->findKey({ category->LfdNr });
    int number = category->LfdNr;
    if (stored) {
        table->edit();
    } else {
        // The last row must be read before append() moves to a new one.
        table->last();
        const int last = table->isEmpty() ? -1 : static_cast<int>(table->asInteger(f.lfdNr));
        // User numbers begin at 100: an empty table (-1) or a last number of 14 gives 100, and 104
        // gives 105. The largest int also gives 100, as adding one would overflow.
        number = last < 99 || last == std::numeric_limits<int>::max() ? 100 : last + 1;
        table->append();
    }
    PostRow(*table, [&] {
        table->setValue(f.lfdNr, number);
        table->setValue(f.rang, category->Rang);
        const TKategorie *base = category->Basis;
        // A new record that is its own base still has LfdNr -1 at this point, so the number just
        // chosen is written instead. LoadCategories turns a base equal to the row's own number
        // back into a self-reference.
        table->setValue(f.basis, base == category ? number : (base ? base->LfdNr : -1));
        table->setValue(f.name, category->Name);
        table->setValue(f.kurz, category->Kurz);
        table->setValue(f.lbTitel, category->LbTitel);
        table->setValue(f.lbKlasse, category->LbKlasse);
        table->setValue(f.lbExtraC, category->LbExtraC);
        table->setValue(f.lbExtraD, category->LbExtraD);
        table->setValue(f.picNr, category->PicNr);
        table->setValue(f.system, CategorySystemBits(*category));
        // Category 0's keyword slots hold the database version, which the
        // categories must never overwrite.
        if (number != 0) {
            for (int i = 0; i < TKategorie::StwGrpSlots; ++i) {
                const TStwInfo *group = category->StwGrp(i);
                table->setValue(f.stwGrp[static_cast<size_t>(i)], IsGroup(group) ? group->number : -1);
            }
        }
        for (int i = 0; i < TKategorie::PersGrpSlots; ++i) {
            const TPersInfo *group = category->PersGrp(i);
            table->setValue(f.persGrp[static_cast<size_t>(i)], IsGroup(group) ? group->number : -1);
            const TLookupInfo *fkt = category->PersFkt(i);
            table->setValue(f.persFkt[static_cast<size_t>(i)], IsFunction(fkt) ? fkt->LfdNr : -1);
        }
    });

    // Assigned only after the row is written, so an exception from PostRow leaves the record with
    // its old number.
    category->LfdNr = number;
    // A listed category whose row had gone comes back under a new number;
    // it must not stand in the lists twice.
    if (!IsListed(category)) {
        state.byNumber.Add(category);
        state.byRank.Add(category);
        state.byUse.Add(category);
    } else {
        // The number may have changed, and with it the place in this list.
        state.byNumber.Resort();
    }
    // The caller may have changed Rang before saving. byUse needs no sorting here because
    // CategoriesByUse sorts on each call.
    state.byRank.Resort();
    CountGroups(*category);
}

void DeleteCategory(TKategorie *category)
{
    if (!IsListed(category) || category->LfdNr < 0)
        return;
    {
        // The row goes first: if that throws, or no row is found, the lists and the record remain
        // untouched.
        Operation table;
        if (!table->findKey({ category->LfdNr }))
            return;
        table->remove();
    }
    State &state = Categories();
    // Nothing may keep pointing at the freed record.
    const TSortList &byNumber = state.byNumber;
    for (int i = 0; i < byNumber.Count(); ++i) {
        TKategorie *other = byNumber.Item<TKategorie>(i);
        // Changes memory only; the rows of these categories are not rewritten here.
        if (other != category && other->Basis == category)
            other->Basis = UnknownCategory();
    }
    if (state.freeLongPlay == category)
        state.freeLongPlay = nullptr;
    if (state.defaultBase == category)
        state.defaultBase = nullptr;
    // byNumber comes last, since removing the record there frees it.
    state.byRank.Remove(category);
    state.byUse.Remove(category);
    state.byNumber.Remove(category);
}

void SaveCategoryRanks()
{
    const Fields &f = Categories().fields;
    Operation table;
    try {
        // Declared inside the try block, so the transaction object is gone before the handler
        // reads the ranks back.
        engine::Transaction transaction(*table->database());
        for (TKategorie *category : AllButTheFirst()) {
            // Rows that are missing or already hold the right rank are skipped, so a single move
            // writes only the ranks it shifted.
            if (!table->findKey({ category->LfdNr }) || table->asInteger(f.rang) == category->Rang)
                continue;
            PostRow(*table, [&] {
                table->edit();
                table->setValue(f.rang, category->Rang);
            });
        }
        transaction.commit();
    } catch (...) {
        // The moves were made in memory only: a refused save takes back the
        // ranks the table holds.
        try {
            for (TKategorie *category : AllButTheFirst()) {
                if (table->findKey({ category->LfdNr }))
                    category->Rang = int(table->asInteger(f.rang));
            }
        } catch (...) {
            // The refusal is what the user hears of.
        }
        // Runs even when reading back failed halfway, since some ranks may have changed by then.
        // The throw after it passes on the original exception, not the one swallowed above.
        Categories().byRank.Resort();
        throw;
    }
}

// Closes the gap at the old rank and opens one at the new. With A1 B2 C3 D4, moving A to 3 gives
// B1 C2 A3 D4; moving D to 2 gives A1 D2 B3 C4. An equal rank shifts nothing.
void MoveCategoryRank(TKategorie *category, int newRank)
{
    if (!IsListed(category))
        return;
    const int oldRank = category->Rang;
    const TSortList &byRank = Categories().byRank;
    for (int i = 0; i < byRank.Count(); ++i) {
        TKategorie *other = byRank.Item<TKategorie>(i);
        if (other == category)
            continue;
        if (newRank > oldRank && other->Rang > oldRank && other->Rang <= newRank)
            --other->Rang;
        else if (newRank < oldRank && other->Rang >= newRank && other->Rang < oldRank)
            ++other->Rang;
    }
    category->Rang = newRank;
    // While the loop runs the list no longer matches the ranks, so it is walked by index and
    // sorted only once all are set.
    Categories().byRank.Resort();
}

// By name means by the short name Kurz, with the unknown category ahead of all others. By rank it
// gets no special case and sorts by its Rang, which starts as -1.
int CompareCategories(const TKategorie *a, const TKategorie *b, bool byName)
{
    if (a == b)
        return 0;
    if (!byName)
        return a->Rang - b->Rang;
    const TKategorie *unknown = UnknownCategory();
    if (a == unknown)
        return -1;
    if (b == unknown)
        return 1;
    return engine::compareGerman(a->Kurz, b->Kurz);
}

const TSortList &CategoriesByNumber()
{
    return Categories().byNumber;
}

const TSortList &CategoriesByRank()
{
    return Categories().byRank;
}

const TSortList &CategoriesByUse()
{
    Categories().byUse.Resort();
    return Categories().byUse;
}

// ---------------------------------------------------------------------------
// Pick lists and groups

void FillCategoryStrings(ObjectStrings &strings, const TKategorie *excluded)
{
    strings.Clear();
    const TSortList &byRank = Categories().byRank;
    for (int i = 0; i < byRank.Count(); ++i) {
        TKategorie *category = byRank.Item<TKategorie>(i);
        if (category->Normal && category->Aktiv && category != excluded)
            strings.AddObject(category->Name, category);
    }
}

void FillBaseCategoryStrings(ObjectStrings &strings)
{
    strings.Clear();
    const TSortList &byRank = Categories().byRank;
    for (int i = 0; i < byRank.Count(); ++i) {
        TKategorie *category = byRank.Item<TKategorie>(i);
        // Aktiv is not asked for, so an inactive standard category can still serve as a base. The
        // test on LfdNr keeps category 0 out.
        if (category->LfdNr > 0 && category->Normal && category->Standard)
            strings.AddObject(category->Name, category);
    }
}

// Collects the functions that active categories pair with this person category. A function used by
// several categories appears once, at the place of its first use in rank order.
void FillPersFktStrings(ObjectStrings &strings, const TPersInfo *persCategory)
{
    strings.Clear();
    QList<const TLookupInfo *> added;
    const TSortList &byRank = Categories().byRank;
    for (int i = 0; i < byRank.Count(); ++i) {
        const TKategorie *category = byRank.Item<TKategorie>(i);
        if (!category->Normal || !category->Aktiv)
            continue;
        for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
            TLookupInfo *fkt = category->PersFkt(slot);
            if (category->PersGrp(slot) != persCategory || !IsFunction(fkt) || added.contains(fkt))
                continue;
            added.append(fkt);
            strings.AddObject(fkt->Name, fkt);
        }
    }
}

bool CategoryHasStwGroup(const TKategorie *category, TPoolRef ref)
{
    const TStwInfo *group = StwCategoryByNumber(PoolRefCategory(ref));
    // Without the IsGroup test a reference to no group would match every empty slot, since those
    // hold the none category. Comparing pointers is enough because slots are filled with the
    // pool's own records.
    if (!category || !IsGroup(group))
        return false;
    for (int i = 0; i < TKategorie::StwGrpSlots; ++i) {
        if (category->StwGrp(i) == group)
            return true;
    }
    return false;
}

bool CategoryHasPersGroup(const TKategorie *category, TPoolRef ref)
{
    const TPersInfo *group = PersCategoryByNumber(PoolRefCategory(ref));
    if (!category || !IsGroup(group))
        return false;
    for (int i = 0; i < TKategorie::PersGrpSlots; ++i) {
        if (category->PersGrp(i) == group)
            return true;
    }
    return false;
}

// Finds the old function by pointer and saves each category that used it. Call it while the old
// entry still exists, so that no slot is left pointing at a freed one.
void ReplacePersFktInCategories(const TLookupInfo *oldFkt, TLookupInfo *newFkt)
{
    if (oldFkt == newFkt)
        return;
    for (TKategorie *category : AllButTheFirst()) {
        bool changed = false;
        for (int i = 0; i < TKategorie::PersGrpSlots; ++i) {
            if (category->PersFkt(i) == oldFkt) {
                category->PersFkt(i) = newFkt;
                changed = true;
            }
        }
        if (changed)
            SaveCategory(category);
    }
}

// Only the group is emptied; the function in the same slot stays. SaveCategory writes the slot as
// -1 and counts the groups again.
void ClearPersGroupInCategories(const TPersInfo *persCategory)
{
    if (!IsGroup(persCategory))
        return;
    for (TKategorie *category : AllButTheFirst()) {
        bool changed = false;
        for (int i = 0; i < TKategorie::PersGrpSlots; ++i) {
            if (category->PersGrp(i) == persCategory) {
                category->PersGrp(i) = PersNoneCategory();
                changed = true;
            }
        }
        if (changed)
            SaveCategory(category);
    }
}

void ClearStwGroupInCategories(const TStwInfo *stwCategory)
{
    // An empty slot already holds the none category, so a call with it would only rewrite rows
    // without changing them.
    if (!IsGroup(stwCategory))
        return;
    for (TKategorie *category : AllButTheFirst()) {
        bool changed = false;
        for (int i = 0; i < TKategorie::StwGrpSlots; ++i) {
            if (category->StwGrp(i) == stwCategory) {
                category->StwGrp(i) = StwNoneCategory();
                changed = true;
            }
        }
        if (changed)
            SaveCategory(category);
    }
}

// Reads the rows, not the records: a number unknown at loading left the slot without a group, and
// only the table still has it. If a row names group 3 in StwGrp2, adding group 3 fills slot 1 and
// raises the count by one.
void AdoptStwGroupInCategories(TStwInfo *stwCategory)
{
    State &state = Categories();
    if (!IsGroup(stwCategory) || !state.table)
        return;
    const Fields &f = state.fields;
    Operation table;
    for (table->first(); !table->eof(); table->next()) {
        const int number = static_cast<int>(table->asInteger(f.lfdNr));
        // Category 0 keeps the database version in its group fields.
        if (number == 0)
            continue;
        TKategorie key;
        key.LfdNr = number;
        // IndexOfKey tells a missing record by a negative index, where CategoryByNumber would
        // answer with the unknown category and let it adopt the group.
        const int index = state.byNumber.IndexOfKey(&key);
        if (index < 0)
            continue;
        TKategorie *category = state.byNumber.Item<TKategorie>(index);
        bool adopted = false;
        for (int i = 0; i < TKategorie::StwGrpSlots; ++i) {
            // A slot that already has a group is left alone. Nothing is written, since the row
            // holds the number already.
            if (!IsGroup(category->StwGrp(i))
                && table->asInteger(f.stwGrp[static_cast<size_t>(i)]) == stwCategory->number) {
                category->StwGrp(i) = stwCategory;
                adopted = true;
            }
        }
        if (adopted)
            CountGroups(*category);
    }
}

// The marks live in memory only; they are neither loaded nor saved. Category 0 is included here.
void ClearCategoryExportMarks()
{
    const TSortList &byNumber = Categories().byNumber;
    for (int i = 0; i < byNumber.Count(); ++i)
        byNumber.Item<TKategorie>(i)->Exportiert = false;
}
