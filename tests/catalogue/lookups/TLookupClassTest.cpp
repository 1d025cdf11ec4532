/*
 * Checks the cache that keeps the rows of a small lookup table in memory and lists them by number,
 * rank, name and use. The fixture creates four empty tables; fill() writes rows past the cache,
 * and stored() reads them back past it, so the tests can tell a change in memory from one in the
 * table. A cache loads on first use, so rows must be written before that or followed by Reload.
 * Failed searches answer a none entry that belongs to the cache, never null. Groups share one
 * table but are numbered separately.
 */
#include "TLookupClass.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "TMyTable.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

// Has neither an ID nor a Data field, so it serves for the tests without groups.
const QString Artikel = QStringLiteral("TVX2-Artikel");
const QString Systeme = QStringLiteral("TVX2-MedSysteme");
// Has both an ID and a Data field, which the tests of Data need.
const QString Laengen = QStringLiteral("TVX2-MedLaengen");
const QString Klassen = QStringLiteral("TVX2-Klassen");

// A row as a test writes it with fill().
struct Row
{
    int id; // group, ignored for tables without one
    int number;
    int rank;
    QString name;
    // Written only if the table has a Data field.
    int data;
};

// A row as stored() reads it. An id of -1 means that the table has no groups. The null flag keeps
// an empty Data field apart from a stored 0, and is also true when there is no such field.
struct StoredRow
{
    int id;
    int number;
    int rank;
    QString name;
    bool dataIsNull;
    int data;
    // Lets a test compare whole rows, or lists of them, in one expectation.
    bool operator==(const StoredRow &) const = default;
};

class LookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        auto db = engine::Database::open(folder, engine::Database::Mode::Create);
        for (const QString &name : { Artikel, Systeme, Laengen, Klassen })
            db->createTable(CatalogueTable(name));
        SetTablesFolder(folder);
    }

    void TearDown() override { CloseAllTables(); }

    void fill(const QString &tableName, const QList<Row> &rows)
    {
        TMyTable *table = OpenTable(tableName);
        // Asked with false, a missing field gives a negative index instead of an error, so one
        // helper serves tables with and without ID and Data.
        const int id = table->FieldIndex(QStringLiteral("ID"), false);
        const int data = table->FieldIndex(QStringLiteral("Data"), false);
        for (const Row &row : rows) {
            // Goes straight to the table. A cache that has already loaded does not notice the new
            // row until Reload.
            table->append();
            if (id >= 0)
                table->setValue(id, row.id);
            table->setValue(table->FieldIndex(QStringLiteral("LfdNr"), true), row.number);
            table->setValue(table->FieldIndex(QStringLiteral("Rang"), true), row.rank);
            table->setValue(table->FieldIndex(QStringLiteral("Name"), true), row.name);
            if (data >= 0)
                table->setValue(data, row.data);
            table->post();
        }
        CloseTable(table);
    }

    QList<StoredRow> stored(const QString &tableName)
    {
        TMyTable *table = OpenTable(tableName);
        const int id = table->FieldIndex(QStringLiteral("ID"), false);
        const int data = table->FieldIndex(QStringLiteral("Data"), false);
        QList<StoredRow> rows;
        // The rows arrive in key order: by number, or by group and then number. Tests that pick a
        // row by its index rely on this.
        for (table->first(); !table->eof(); table->next())
            rows.append({ id >= 0 ? int(table->asInteger(id)) : -1,
                int(table->asInteger(table->FieldIndex(QStringLiteral("LfdNr"), true))),
                int(table->asInteger(table->FieldIndex(QStringLiteral("Rang"), true))),
                table->asString(table->FieldIndex(QStringLiteral("Name"), true)),
                data >= 0 ? table->isNull(data) : true, data >= 0 ? int(table->asInteger(data)) : 0 });
        CloseTable(table);
        return rows;
    }

    void clear(const QString &tableName)
    {
        TMyTable *table = OpenTable(tableName);
        table->first();
        // Removing a row makes another one current, so the loop needs no step of its own.
        while (!table->isEmpty())
            table->remove();
        CloseTable(table);
    }

    void removeRow(const QString &tableName, const QVariantList &key)
    {
        TMyTable *table = OpenTable(tableName);
        // The key is the number alone for a table without groups.
        ASSERT_TRUE(table->findKey(key));
        table->remove();
        CloseTable(table);
    }

    // Six articles with ranks 1 to 6 whose numbers run the other way round.
    std::unique_ptr<TLookupClass> sixArticles()
    {
        // Number 1 has rank 6 and name f, number 6 has rank 1 and name a. Number order is the
        // reverse of rank and name order, so sorting by the wrong field shows at once.
        fill(Artikel,
            { { 0, 1, 6, "f", 0 }, { 0, 2, 5, "e", 0 }, { 0, 3, 4, "d", 0 }, { 0, 4, 3, "c", 0 },
                { 0, 5, 2, "b", 0 }, { 0, 6, 1, "a", 0 } });
        return TLookupClass::Create(Artikel, QStringLiteral("(kein Artikel)"));
    }

    static QStringList names(const TSortList &list)
    {
        QStringList result;
        for (int i = 0; i < list.Count(); ++i)
            result.append(list.Item<TLookupInfo>(i)->Name);
        return result;
    }

    static QList<int> ranks(const TSortList &list)
    {
        QList<int> result;
        for (int i = 0; i < list.Count(); ++i)
            result.append(list.Item<TLookupInfo>(i)->Rang);
        return result;
    }

    testsupport::TempFolder temp;
    QString folder;
};

TEST_F(LookupTest, EveryFailedLookUpAnswersTheNoneEntry)
{
    fill(Artikel, { { 0, 1, 1, "der", 0 }, { 0, 2, 2, "die", 0 } });
    // Without a caption the none entry is named with a single blank, and its number and rank are
    // -1.
    auto lookup = TLookupClass::Create(Artikel);
    TLookupInfo *none = lookup->NoneEntry();
    EXPECT_EQ(none->Name, " ");
    EXPECT_EQ(none->LfdNr, -1);
    EXPECT_EQ(none->Rang, -1);

    EXPECT_EQ(lookup->ByNumber(-1), none);
    EXPECT_EQ(lookup->ByNumber(3), none);
    EXPECT_EQ(lookup->ByName(QString()), none);
    EXPECT_EQ(lookup->ByName(QStringLiteral("das")), none);
    EXPECT_EQ(lookup->Items(-1), none);
    // With two entries, index 2 is the first one past the end.
    EXPECT_EQ(lookup->Items(2), none);
    // NameOf gives an empty text for an unknown number, not the blank caption of the none entry.
    EXPECT_EQ(lookup->NameOf(3), QString());
    EXPECT_EQ(lookup->NameOf(2), QStringLiteral("die"));
    EXPECT_EQ(lookup->Count(), 2);

    // Passing true counts a use. A failed search counts on the none entry, so -1 and 7 together
    // make 2.
    lookup->ByNumber(-1, true);
    lookup->ByNumber(7, true);
    EXPECT_EQ(none->Anzahl, 2);
    lookup->ByNumber(2, true);
    // A search without the flag counts nothing, so the number stays 1.
    EXPECT_EQ(lookup->ByNumber(2)->Anzahl, 1);
    lookup->ResetUseCounts();
    EXPECT_EQ(none->Anzahl, 0);
    EXPECT_EQ(lookup->ByNumber(2)->Anzahl, 0);

    // The last argument is the Data value, which the none entry takes over.
    auto captioned = TLookupClass::Create(Artikel, QStringLiteral("(ohne)"), 5);
    EXPECT_EQ(captioned->NoneEntry()->Name, QStringLiteral("(ohne)"));
    EXPECT_EQ(captioned->NoneEntry()->Data, 5);
}

TEST_F(LookupTest, LoadsOnFirstUseInFourOrders)
{
    // Number, rank and name each give a different order, so the lists cannot be mixed up
    // unnoticed.
    fill(Artikel,
        { { 0, 1, 3, "Über", 0 }, { 0, 2, 1, "zwei", 0 }, { 0, 3, 2, "Äpfel", 0 }, { 0, 4, 4, "apfel", 0 } });
    auto lookup = TLookupClass::Create(Artikel);
    // Creating the cache reads no rows; the first access to an entry does.
    EXPECT_FALSE(lookup->Loaded());
    EXPECT_EQ(lookup->Items(0)->Name, QStringLiteral("Über"));
    EXPECT_TRUE(lookup->Loaded());

    EXPECT_EQ(names(lookup->NumberList()), QStringList({ "Über", "zwei", "Äpfel", "apfel" }));
    EXPECT_EQ(names(lookup->RankList()), QStringList({ "zwei", "Äpfel", "Über", "apfel" }));
    // The order ignores case and puts Ä beside A and Ü with U, so the accented names do not end up
    // behind zwei.
    EXPECT_EQ(names(lookup->NameList()), QStringList({ "apfel", "Äpfel", "Über", "zwei" }));

    // Case never counts, accents do.
    EXPECT_EQ(lookup->ByName(QStringLiteral("ÜBER"))->LfdNr, 1);
    EXPECT_EQ(lookup->ByName(QStringLiteral("äPFEL"))->LfdNr, 3);
    EXPECT_EQ(lookup->ByName(QStringLiteral("APFEL"))->LfdNr, 4);

    lookup->ByNumber(3, true);
    lookup->ByNumber(3, true);
    lookup->ByNumber(1, true);
    // Most used first: two uses, then one, then the entries without any.
    EXPECT_EQ(names(lookup->UseList()), QStringList({ "Äpfel", "Über", "zwei", "apfel" }));

    // Rows added behind the cache's back show only after a reload.
    fill(Artikel, { { 0, 5, 5, "neu", 0 } });
    EXPECT_EQ(lookup->Count(), 4);
    lookup->Reload();
    EXPECT_EQ(lookup->Count(), 5);
    // A reload also starts the use counts again; entry 3 had two before.
    EXPECT_EQ(lookup->ByNumber(3)->Anzahl, 0);
}

TEST_F(LookupTest, GroupedCachesNumberWithinTheirGroup)
{
    fill(Systeme, { { 2, 1, 1, "VHS", 0 }, { 2, 2, 2, "S-VHS", 0 }, { 2, 3, 3, "Video 8", 0 } });
    auto cassettes = TLookupClass::CreateGrouped(Systeme, 2);
    auto discs = TLookupClass::CreateGrouped(Systeme, 3);
    EXPECT_EQ(cassettes->Count(), 3);
    // The rows of group 2 are in the same table but must not show in group 3.
    EXPECT_EQ(discs->Count(), 0);

    // Numbers are given within the group, so the first disc gets 1 although group 2 already holds
    // 1 to 3.
    TLookupInfo *dvd = discs->Add(QStringLiteral("DVD"));
    EXPECT_EQ(dvd->LfdNr, 1);
    EXPECT_EQ(dvd->Rang, 1);
    TLookupInfo *bluray = discs->Add(QStringLiteral("Blu-ray"));
    EXPECT_EQ(bluray->LfdNr, 2);
    EXPECT_EQ(bluray->Rang, 2);
    // A rank passed in is taken as it is, 0 included. The number still continues the group: 3 + 1
    // = 4.
    TLookupInfo *hi8 = cassettes->Add(QStringLiteral("Hi8"), 0);
    EXPECT_EQ(hi8->LfdNr, 4);
    EXPECT_EQ(hi8->Rang, 0);

    EXPECT_EQ(discs->ByNumber(1), dvd);
    EXPECT_EQ(cassettes->ByNumber(1)->Name, QStringLiteral("VHS"));
    // Hi8 was added last but comes before DVD, because the rows are ordered by group first.
    EXPECT_EQ(stored(Systeme),
        QList<StoredRow>(
            { { 2, 1, 1, "VHS", true, 0 }, { 2, 2, 2, "S-VHS", true, 0 }, { 2, 3, 3, "Video 8", true, 0 },
                { 2, 4, 0, "Hi8", true, 0 }, { 3, 1, 1, "DVD", true, 0 }, { 3, 2, 2, "Blu-ray", true, 0 } }));

    discs->Reload();
    EXPECT_EQ(names(discs->RankList()), QStringList({ "DVD", "Blu-ray" }));

    // Deleting and renaming reach only the row of the cache's own group.
    discs->Rename(discs->ByNumber(1), QStringLiteral("DVD-R"));
    discs->Delete(discs->ByNumber(2));
    EXPECT_EQ(cassettes->NameOf(1), QStringLiteral("VHS"));
    EXPECT_EQ(stored(Systeme).size(), 5);
    // Five rows are left, and the renamed disc is the last of them.
    EXPECT_EQ(stored(Systeme).at(4), (StoredRow { 3, 1, 1, "DVD-R", true, 0 }));
    // Number 2 of group 2 must survive the deletion of number 2 in group 3.
    EXPECT_EQ(stored(Systeme).at(1), (StoredRow { 2, 2, 2, "S-VHS", true, 0 }));
}

TEST_F(LookupTest, AddNumbersAndRanksAnUngroupedTable)
{
    auto lookup = TLookupClass::Create(Artikel);
    TLookupInfo *first = lookup->Add(QStringLiteral("der"));
    EXPECT_EQ(first->LfdNr, 1);
    EXPECT_EQ(first->Rang, 1);
    TLookupInfo *ranked = lookup->Add(QStringLiteral("die"), 7);
    EXPECT_EQ(ranked->LfdNr, 2);
    EXPECT_EQ(ranked->Rang, 7);
    // Without a given rank the entry goes behind the highest one: 7 + 1 = 8, not the number of
    // entries plus one.
    EXPECT_EQ(lookup->Add(QStringLiteral("das"))->Rang, 8);
    EXPECT_EQ(lookup->Count(), 3);
    EXPECT_EQ(lookup->ByName(QStringLiteral("DAS"))->LfdNr, 3);
}

TEST_F(LookupTest, FindOrAddIgnoresBlankNamesAndKeepsLeadingBlanks)
{
    fill(Artikel, { { 0, 1, 1, "der", 0 } });
    auto lookup = TLookupClass::Create(Artikel);

    // Blank and null names give the none entry and add no row.
    EXPECT_EQ(lookup->FindOrAdd(QStringLiteral("  ")), lookup->NoneEntry());
    EXPECT_EQ(lookup->FindOrAdd(QString()), lookup->NoneEntry());
    EXPECT_EQ(lookup->Count(), 1);

    // A name that differs only in case finds the existing entry instead of adding a second one.
    EXPECT_EQ(lookup->FindOrAdd(QStringLiteral("DER"))->LfdNr, 1);
    EXPECT_EQ(lookup->Count(), 1);

    // The leading blank is part of the name, so this is a new entry with the next rank, and the
    // row keeps the blank too.
    TLookupInfo *added = lookup->FindOrAdd(QStringLiteral(" die"));
    EXPECT_EQ(added->Name, QStringLiteral(" die"));
    EXPECT_EQ(added->Rang, 2);
    EXPECT_EQ(stored(Artikel).last().name, QStringLiteral(" die"));
    EXPECT_EQ(lookup->FindOrAdd(QStringLiteral(" die")), added);
    EXPECT_EQ(lookup->Count(), 2);
}

TEST_F(LookupTest, MoveRankShiftsTheEntriesBetweenAndWritesThem)
{
    // old rank, new rank, ranks of the entries a to f afterwards
    const QList<std::tuple<int, int, QList<int>>> cases = {
        { 2, 5, { 1, 5, 2, 3, 4, 6 } },
        { 5, 2, { 1, 3, 4, 5, 2, 6 } },
        { 1, 6, { 6, 1, 2, 3, 4, 5 } },
        { 3, 3, { 1, 2, 3, 4, 5, 6 } },
    };
    // Moving from 2 to 5 puts b at 5 and lowers c, d and e by one; moving from 5 to 2 puts e at 2
    // and raises b, c and d. Entries outside the range keep their ranks, and 3 to 3 changes
    // nothing.
    for (const auto &[oldRank, newRank, expected] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(oldRank).arg(newRank).toStdString());
        // sixArticles writes the same numbers each time, so the rows of the previous case must go
        // first.
        clear(Artikel);
        auto lookup = sixArticles();
        // The ranks run from 1 to 6 without gaps, so rank r is at index r - 1.
        TLookupInfo *moved = lookup->RankList().Item<TLookupInfo>(oldRank - 1);
        lookup->MoveRank(moved, newRank, true);

        EXPECT_EQ(moved->Rang, newRank);
        QList<int> byName;
        for (const char *name : { "a", "b", "c", "d", "e", "f" })
            byName.append(lookup->ByName(QString::fromLatin1(name))->Rang);
        EXPECT_EQ(byName, expected);
        // The list must be in order again, with no rank missing or given twice.
        EXPECT_EQ(ranks(lookup->RankList()), QList<int>({ 1, 2, 3, 4, 5, 6 }));

        // Reading the table again proves that the shifted neighbours were written and not just the
        // moved entry.
        lookup->Reload();
        QList<int> reloaded;
        for (const char *name : { "a", "b", "c", "d", "e", "f" })
            reloaded.append(lookup->ByName(QString::fromLatin1(name))->Rang);
        EXPECT_EQ(reloaded, expected);
    }
}

TEST_F(LookupTest, MoveRankWithoutWritingChangesMemoryOnly)
{
    auto lookup = sixArticles();
    // With false nothing is written, so the reload below brings back the old order.
    lookup->MoveRank(lookup->ByName(QStringLiteral("b")), 5, false);
    EXPECT_EQ(names(lookup->RankList()), QStringList({ "a", "c", "d", "e", "b", "f" }));
    lookup->Reload();
    EXPECT_EQ(names(lookup->RankList()), QStringList({ "a", "b", "c", "d", "e", "f" }));

    // The none entry has no rank to move.
    lookup->MoveRank(lookup->NoneEntry(), 3, true);
    EXPECT_EQ(lookup->NoneEntry()->Rang, -1);
    EXPECT_EQ(ranks(lookup->RankList()), QList<int>({ 1, 2, 3, 4, 5, 6 }));
}

TEST_F(LookupTest, ApplyOrderGivesEachEntryItsPosition)
{
    auto lookup = sixArticles();
    // Just three of the six entries are passed. They get their positions 0, 1 and 2, while d, e
    // and f keep 4, 5 and 6, so rank 3 stays unused.
    QList<TLookupInfo *> items;
    for (const char *name : { "c", "a", "b" })
        items.append(lookup->ByName(QString::fromLatin1(name)));
    lookup->ApplyOrder(items);
    EXPECT_EQ(names(lookup->RankList()), QStringList({ "c", "a", "b", "d", "e", "f" }));
    EXPECT_EQ(ranks(lookup->RankList()), QList<int>({ 0, 1, 2, 4, 5, 6 }));
    // The same ranks after a reload show that ApplyOrder writes them itself.
    lookup->Reload();
    EXPECT_EQ(ranks(lookup->RankList()), QList<int>({ 0, 1, 2, 4, 5, 6 }));
}

TEST_F(LookupTest, DeleteRemovesRowAndEntry)
{
    auto lookup = sixArticles();
    TLookupInfo *c = lookup->ByName(QStringLiteral("c"));
    lookup->Delete(c);
    EXPECT_EQ(lookup->Count(), 5);
    // The deleted c had number 4. It must be gone from the searches by number and by name and from
    // each ordered list, or a later access would reach a freed entry.
    EXPECT_EQ(lookup->ByNumber(4), lookup->NoneEntry());
    EXPECT_EQ(lookup->ByName(QStringLiteral("c")), lookup->NoneEntry());
    EXPECT_EQ(names(lookup->RankList()), QStringList({ "a", "b", "d", "e", "f" }));
    EXPECT_EQ(names(lookup->UseList()).size(), 5);
    EXPECT_EQ(stored(Artikel).size(), 5);

    // Neither the none entry nor an entry of another cache is freed.
    auto other = TLookupClass::Create(Artikel);
    lookup->Delete(lookup->NoneEntry());
    // The other cache has its own object for number 1. The number matches an entry here, so Delete
    // must check that the object itself belongs to this cache.
    lookup->Delete(other->ByNumber(1));
    EXPECT_EQ(lookup->Count(), 5);
    EXPECT_EQ(other->ByNumber(1)->Name, QStringLiteral("f"));
    EXPECT_EQ(lookup->NoneEntry()->Name, QStringLiteral("(kein Artikel)"));

    // An entry whose row has gone still leaves the list.
    removeRow(Artikel, { 1 });
    // The row has been removed past the cache, and the missing row must not keep the entry in
    // memory.
    lookup->Delete(lookup->ByNumber(1));
    EXPECT_EQ(lookup->Count(), 4);
}

TEST_F(LookupTest, RenameWritesTheRowAndReordersByName)
{
    auto lookup = sixArticles();
    TLookupInfo *a = lookup->ByName(QStringLiteral("a"));
    // The entry moves from first to last place in the name list, so that list has to be sorted
    // again for the search below to find it.
    lookup->Rename(a, QStringLiteral("z"));
    EXPECT_EQ(a->Name, QStringLiteral("z"));
    EXPECT_EQ(names(lookup->NameList()), QStringList({ "b", "c", "d", "e", "f", "z" }));
    EXPECT_EQ(lookup->ByName(QStringLiteral("Z")), a);
    // The entry a has number 6 and so is the sixth row.
    EXPECT_EQ(stored(Artikel).at(5).name, QStringLiteral("z"));
}

TEST_F(LookupTest, RenameOfAnEntryWhoseRowIsGoneFailsAndKeepsTheName)
{
    auto lookup = sixArticles();
    // Number 5 is b; its row is removed while the entry stays in the cache.
    TLookupInfo *b = lookup->ByNumber(5);
    removeRow(Artikel, { 5 });
    try {
        lookup->Rename(b, QStringLiteral("x"));
        FAIL() << "the rename must report the missing row";
    } catch (const EDBEngineError &error) {
        // The error must say what went wrong and in which table.
        EXPECT_EQ(error.code(), engine::ErrorCode::RecordDeleted);
        EXPECT_TRUE(error.message().contains(QStringLiteral("TVX2-Artikel")));
    }
    // The name in memory may change only after the row is written. Otherwise the cache would show
    // a name that no row holds.
    EXPECT_EQ(b->Name, QStringLiteral("b"));
    EXPECT_EQ(lookup->ByName(QStringLiteral("b")), b);
    EXPECT_EQ(lookup->ByName(QStringLiteral("x")), lookup->NoneEntry());

    // The table is closed again after the failure: later writes work.
    lookup->Rename(lookup->ByNumber(6), QStringLiteral("ein"));
    EXPECT_EQ(stored(Artikel).last().name, QStringLiteral("ein"));

    // An entry not stored yet has no row: its name changes in memory and
    // goes into the table when it is stored.
    TLookupInfo *fresh = lookup->NewEntry(QStringLiteral("neu"));
    lookup->Rename(fresh, QStringLiteral("neuer"));
    lookup->StoreEntry(fresh);
    // The new entry gets the highest number, so its row is the last one.
    EXPECT_EQ(stored(Artikel).last().name, QStringLiteral("neuer"));
}

TEST_F(LookupTest, NewEntryLivesInMemoryUntilStored)
{
    auto lookup = TLookupClass::CreateGrouped(Systeme, 4);
    TLookupInfo *entry = lookup->NewEntry(QStringLiteral("USB"));
    // Preparing an entry must not load the table.
    EXPECT_FALSE(lookup->Loaded());
    EXPECT_EQ(entry->LfdNr, -1);
    EXPECT_EQ(entry->Rang, 1);
    // The ranks go on counting although neither entry is stored yet.
    EXPECT_EQ(lookup->NewEntry(QStringLiteral("SD"))->Rang, 2);

    // Storing gives the number and enters the same object in the cache, so the caller's pointer
    // stays valid.
    lookup->StoreEntry(entry);
    EXPECT_EQ(entry->LfdNr, 1);
    EXPECT_EQ(lookup->ByNumber(1), entry);
    // The second entry was never stored and leaves no row.
    EXPECT_EQ(stored(Systeme), QList<StoredRow>({ { 4, 1, 1, "USB", true, 0 } }));
}

TEST_F(LookupTest, DataComesFromTheTableOnlyWhenAskedFor)
{
    fill(Laengen, { { 2, 1, 1, "E-180", 180 }, { 2, 2, 2, "E-240", 240 } });

    // A default of -1 asks for the values of the table's Data field. It is then no real value, so
    // the none entry gets 0.
    auto fromTable = TLookupClass::CreateGrouped(Laengen, 2, QString(), -1);
    EXPECT_TRUE(fromTable->DataFromTable());
    EXPECT_EQ(fromTable->NoneEntry()->Data, 0);
    EXPECT_EQ(fromTable->ByNumber(2)->Data, 240);
    TLookupInfo *e300 = fromTable->NewEntry(QStringLiteral("E-300"), 300);
    fromTable->StoreEntry(e300);
    TLookupInfo *e180 = fromTable->ByNumber(1);
    e180->Data = 185;
    // SetData writes the value that the caller has put into the entry: the row goes from 180 to
    // 185.
    fromTable->SetData(e180);
    EXPECT_EQ(stored(Laengen),
        QList<StoredRow>({ { 2, 1, 1, "E-180", false, 185 }, { 2, 2, 2, "E-240", false, 240 },
            { 2, 3, 3, "E-300", false, 300 } }));

    // With a default of 0 the entries get that value, and the table's Data field is neither read
    // nor written.
    auto fixed = TLookupClass::CreateGrouped(Laengen, 2, QString(), 0);
    EXPECT_FALSE(fixed->DataFromTable());
    EXPECT_EQ(fixed->ByNumber(2)->Data, 0);
    // The 360 is ignored, and the row stored from this entry has a null Data field.
    TLookupInfo *e360 = fixed->NewEntry(QStringLiteral("E-360"), 360);
    EXPECT_EQ(e360->Data, 0);
    fixed->StoreEntry(e360);
    TLookupInfo *e240 = fixed->ByNumber(2);
    e240->Data = 999;
    // The 999 stays in memory; the row still holds 240.
    fixed->SetData(e240);
    EXPECT_EQ(stored(Laengen).at(1), (StoredRow { 2, 2, 2, "E-240", false, 240 }));
    EXPECT_EQ(stored(Laengen).at(3), (StoredRow { 2, 4, 4, "E-360", true, 0 }));

    // A table without Data keeps a negative default as it is.
    auto noData = TLookupClass::Create(Artikel, QString(), -1);
    EXPECT_FALSE(noData->DataFromTable());
    EXPECT_EQ(noData->NoneEntry()->Data, -1);
}

TEST_F(LookupTest, FillOperationsListTheEntriesInTheChosenOrder)
{
    // By rank the order is c, b, a, and by name a, b, c, so the result shows which order was used.
    fill(Artikel, { { 0, 1, 2, "b", 0 }, { 0, 2, 1, "c", 0 }, { 0, 3, 3, "a", 0 } });
    auto lookup = TLookupClass::Create(Artikel, QStringLiteral("(keiner)"));
    TLookupInfo *none = lookup->NoneEntry();
    TLookupInfo *b = lookup->ByNumber(1);

    ObjectStringList strings;
    strings.AddObject(QStringLiteral("alt"), nullptr);
    // The first flag chooses name order over rank order and the second empties the list first.
    // Here "alt" stays in front, and the none entry precedes the others.
    lookup->FillStrings(strings, true, false);
    EXPECT_EQ(strings.Texts(), QStringList({ "alt", "(keiner)", "a", "b", "c" }));
    EXPECT_EQ(strings.At(1).object, none);
    EXPECT_EQ(strings.At(3).object, b);
    lookup->FillStrings(strings, false, true);
    EXPECT_EQ(strings.Texts(), QStringList({ "(keiner)", "c", "b", "a" }));

    lookup->FillStringsExcept(strings, b, true, true);
    EXPECT_EQ(strings.Texts(), QStringList({ "a", "c" }));
    // With both flags false the entries are added behind the existing ones in rank order. This
    // variant leaves out b and has no none entry.
    lookup->FillStringsExcept(strings, b, false, false);
    EXPECT_EQ(strings.Texts(), QStringList({ "a", "c", "c", "a" }));

    // Shows another text for the none entry, but the object beside it is still the none entry.
    lookup->FillStringsWithNone(strings, QStringLiteral("<alle>"), true);
    EXPECT_EQ(strings.Texts(), QStringList({ "<alle>", "a", "b", "c" }));
    EXPECT_EQ(strings.At(0).object, none);

    // Empties the list itself and fills it in rank order without the none entry.
    lookup->FillListItems(strings);
    EXPECT_EQ(strings.Texts(), QStringList({ "c", "b", "a" }));
    EXPECT_EQ(strings.At(1).object, b);
}

TEST_F(LookupTest, CompareEntriesForListControls)
{
    fill(Artikel, { { 0, 1, 2, "b", 0 }, { 0, 2, 5, "A", 0 } });
    auto lookup = TLookupClass::Create(Artikel);
    TLookupInfo *b = lookup->ByNumber(1);
    TLookupInfo *a = lookup->ByNumber(2);
    TLookupInfo *none = lookup->NoneEntry();
    EXPECT_EQ(lookup->CompareEntries(a, a, true), 0);
    // With false the result is the difference of the ranks: 2 - 5 = -3, and for the none entry -1
    // - 2 = -3.
    EXPECT_EQ(lookup->CompareEntries(b, a, false), -3);
    EXPECT_EQ(lookup->CompareEntries(none, b, false), -3);
    EXPECT_LT(lookup->CompareEntries(a, b, true), 0);
    // The none entry comes before the others by name as well, from either side.
    EXPECT_LT(lookup->CompareEntries(none, a, true), 0);
    EXPECT_GT(lookup->CompareEntries(a, none, true), 0);
}

TEST_F(LookupTest, MultiLineNamesCompareAndListInOneLine)
{
    // One name is split by a line break and the other by a vertical bar; both separators must
    // count as a blank.
    fill(Klassen, { { 0, 1, 1, "Ab 12\r\nJahren", 0 }, { 0, 2, 2, "Ab 6|Jahren", 0 } });
    auto lookup = TLookupClass::CreateMultiLine(Klassen);
    EXPECT_EQ(lookup->ByName(QStringLiteral("ab 12 jahren"))->LfdNr, 1);
    // The search text may contain the line break too, so both sides are brought to one line before
    // they are compared.
    EXPECT_EQ(lookup->ByName(QStringLiteral("AB 12\r\nJAHREN"))->LfdNr, 1);
    EXPECT_EQ(lookup->ByName(QStringLiteral("ab 6 jahren"))->LfdNr, 2);

    ObjectStringList strings;
    lookup->FillListItems(strings);
    EXPECT_EQ(strings.Texts(), QStringList({ "Ab 12 Jahren", "Ab 6 Jahren" }));

    // Without the multi-line mode the name is compared as it is stored, so the one-line form finds
    // nothing.
    auto plain = TLookupClass::Create(Klassen);
    EXPECT_EQ(plain->ByName(QStringLiteral("ab 12 jahren")), plain->NoneEntry());
}

TEST_F(LookupTest, CreationFailsForMissingTablesAndFields)
{
    auto db = engine::Database::open(folder);
    // A table that has everything a cache needs except the rank field.
    db->createTable(engine::TableDef { QStringLiteral("TVX2-OhneRang"),
        { { QStringLiteral("LfdNr"), engine::FieldType::Auto, 0 },
            { QStringLiteral("Name"), engine::FieldType::Alpha, 20 } },
        { { QString(), { QStringLiteral("LfdNr") }, false, true, true } } });

    const QList<std::tuple<QString, int, int, QString>> cases = {
        { QStringLiteral("TVX2-Fehlt"), -1, 0, QString() },
        { QStringLiteral("TVX2-OhneRang"), -1, 3, QStringLiteral("Rang") },
        { Artikel, 1, 3, QStringLiteral("ID") },
    };
    // A missing table gives kind 0 without a field name, a missing field kind 3 with its name. ID
    // is required only when a group is given, which is why Artikel fails with group 1; -1 stands
    // for no group.
    for (const auto &[table, group, kind, field] : cases) {
        SCOPED_TRACE(table.toStdString());
        try {
            // The error must come from the constructor and not from the later first load.
            TLookupClass lookup(table, group, QString(), 0, false);
            FAIL() << "creation must fail";
        } catch (const ETabError &error) {
            EXPECT_EQ(error.Kind, kind);
            EXPECT_EQ(error.FieldName, field);
        }
    }
}

} // namespace
