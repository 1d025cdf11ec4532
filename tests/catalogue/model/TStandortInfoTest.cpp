/*
 * Checks the location model against a Standorte table created for each test. OpenStandorte reads
 * the rows into four global lists, and adding, renaming and deleting then change the row, the
 * record and the lists, with global hooks telling listeners about it. Two pseudo entries, for no
 * location and for the internal medium, have no row and stand outside the lists. Lookups that find
 * nothing end at the default location, which is row 1 or else the no-location entry. Lists and
 * hooks outlive a test and are reset after it.
 */
#include "TStandortInfo.h"

#include "PlacesFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using places_test::FakeMedium;

QStringList names(const TSortList &list)
{
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result << list.Item<TStandortInfo>(i)->Name;
    return result;
}

// Media numbers in list order. The stored pointers are cast back without a check, so this is valid
// just for lists filled from FakeMedium::medium().
QList<int> numbers(const TSortList &list)
{
    QList<int> result;
    for (int i = 0; i < list.Count(); ++i)
        result << static_cast<const FakeMedium *>(list.Items(i))->nummer;
    return result;
}

class StandortTest : public places_test::PlacesFixture
{
protected:
    void SetUp() override { createTables({ "Standorte" }); }

    // The hooks hold lambdas that capture local variables of a test by reference. Left in place,
    // they would refer to variables that no longer exist.
    void TearDown() override
    {
        FreeStandorte();
        OnStandortAdded = nullptr;
        OnStandortRenamed = nullptr;
        OnStandortDeleted = nullptr;
        PlacesFixture::TearDown();
    }

    // Rows 1 to 4: the new database's default location and three more, in
    // an order that differs by number, name and rank.
    void addDefaultRows()
    {
        // The table numbers these rows 1 to 4, while their ranks are 0, 3, 1 and 2.
        addRow("Standorte", { {}, 0, QStringLiteral("<keine Zuordnung>"), 0 });
        addRow("Standorte", { {}, 3, QStringLiteral("Keller"), 0 });
        addRow("Standorte", { {}, 1, QStringLiteral("dachboden"), 0 });
        addRow("Standorte", { {}, 2, QStringLiteral("Büro"), 0 });
    }
};

TEST_F(StandortTest, LoadingSortsTheFourListsAndChoosesLocationOneAsDefault)
{
    addDefaultRows();
    OpenStandorte();

    EXPECT_EQ(names(StandorteByNr), QStringList({ "<keine Zuordnung>", "Keller", "dachboden", "Büro" }));
    // "<" sorts before letters, which puts the default first here, and case is ignored, so
    // "dachboden" stands between "Büro" and "Keller".
    EXPECT_EQ(names(StandorteByName), QStringList({ "<keine Zuordnung>", "Büro", "dachboden", "Keller" }));
    EXPECT_EQ(names(StandorteByRang), QStringList({ "<keine Zuordnung>", "dachboden", "Büro", "Keller" }));
    EXPECT_EQ(StandorteByAnzahl.Count(), 4);
    EXPECT_EQ(DefaultStandort(), StandortByLfdNr(1));
    EXPECT_EQ(DefaultStandort()->Name, "<keine Zuordnung>");
    EXPECT_EQ(StandortByLfdNr(2)->Rang, 3);

    // The statistics count, then sort the by-use list again: most used first.
    StandortByLfdNr(3)->Anzahl = 7;
    StandortByLfdNr(4)->Anzahl = 9;
    StandorteByAnzahl.Resort();
    EXPECT_EQ(names(StandorteByAnzahl), QStringList({ "Büro", "dachboden", "<keine Zuordnung>", "Keller" }));
    ResetStandortCounts();
    EXPECT_EQ(StandortByLfdNr(4)->Anzahl, 0);

    // The strings filled from the list must come in the list's own order.
    ObjectStringList strings;
    StandorteByName.FillStrings(strings, nullptr, true);
    EXPECT_EQ(strings.Texts(), names(StandorteByName));
}

TEST_F(StandortTest, LookupsNeverFail)
{
    addDefaultRows();
    OpenStandorte();
    TStandortInfo *keller = StandortByLfdNr(2);

    struct Case
    {
        qint32 number;
        TStandortInfo *expected;
    };
    // A medium stored with location 0 or a location that is gone stands at
    // the default location; -1 is always the internal medium's entry.
    const Case cases[] = {
        { -1, StandortInternesMedium() },
        { 0, DefaultStandort() },
        { -7, DefaultStandort() },
        { 2, keller },
        { 99, DefaultStandort() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(StandortByLfdNr(c.number), c.expected) << c.number;

    EXPECT_EQ(StandortInternesMedium()->Name, "(internes Medium)");
    // This is the largest 32-bit integer, so by rank the internal medium comes after the loaded
    // locations.
    EXPECT_EQ(StandortInternesMedium()->Rang, 2147483647);
    // Neither pseudo entry is listed, so code that walks the lists does not meet them; they are
    // reached through their own functions or by number.
    EXPECT_EQ(StandorteByNr.IndexOf(StandortInternesMedium()), -1);
    EXPECT_EQ(StandorteByNr.IndexOf(StandortKeineZuordnung()), -1);

    EXPECT_EQ(StandortByName(QStringLiteral("KELLER")), keller);
    EXPECT_EQ(StandortByName(QStringLiteral("büro")), StandortByLfdNr(4));
    EXPECT_EQ(StandortByName(QStringLiteral("Kell")), DefaultStandort());
    EXPECT_EQ(StandortByName(QStringLiteral("Buro")), DefaultStandort())
        << "an umlaut is a letter of its own";
}

TEST_F(StandortTest, WithoutLocationOneTheDefaultIsTheNoLocationEntry)
{
    // The row gets number 5 explicitly, so that the table has rows but no location 1.
    addRow("Standorte", { 5, 0, QStringLiteral("Regal"), 0 });
    OpenStandorte();

    EXPECT_EQ(DefaultStandort(), StandortKeineZuordnung());
    // The capital K tells the built-in entry from the stored row "<keine Zuordnung>" that the
    // other tests load as number 1.
    EXPECT_EQ(DefaultStandort()->Name, "<Keine Zuordnung>");
    EXPECT_EQ(DefaultStandort()->LfdNr, 0);
    EXPECT_EQ(StandortByLfdNr(3), StandortKeineZuordnung());
    // The default sorts first by name, whatever its name.
    EXPECT_LT(CompareStandortRecords(DefaultStandort(), StandortByLfdNr(5), true), 0);
}

TEST_F(StandortTest, ByNameOrNewAddsOnlyUnknownNames)
{
    addDefaultRows();
    OpenStandorte();
    QList<TStandortInfo *> added;
    OnStandortAdded = [&](TStandortInfo *standort) {
        // The hook comes after the row and the lists.
        EXPECT_GE(StandorteByName.IndexOf(standort), 0);
        added << standort;
    };

    // Blank and null names give the default location and add nothing; the name is trimmed for this
    // test but not for storing.
    EXPECT_EQ(StandortByNameOrNew(QStringLiteral("  ")), DefaultStandort());
    EXPECT_EQ(StandortByNameOrNew(QString()), DefaultStandort());
    EXPECT_EQ(StandortByNameOrNew(QStringLiteral("keller")), StandortByLfdNr(2));
    EXPECT_TRUE(added.isEmpty());
    EXPECT_EQ(rows("Standorte").size(), 4);

    TStandortInfo *garage = StandortByNameOrNew(QStringLiteral(" Garage"));
    ASSERT_EQ(added, QList<TStandortInfo *>({ garage }));
    EXPECT_EQ(garage->LfdNr, 5);
    EXPECT_EQ(garage->Rang, 4) << "after the highest rank";
    EXPECT_EQ(garage->Name, " Garage") << "stored untrimmed";
    EXPECT_EQ(rows("Standorte").last(), "5|4| Garage|");
    EXPECT_EQ(StandortByLfdNr(5), garage);
    // The name list makes no exception for the default location: a space sorts before "<", so "
    // Garage" comes first. CompareStandortRecords is different and puts the default ahead by name.
    EXPECT_EQ(names(StandorteByName).first(), " Garage");
    EXPECT_EQ(StandorteByRang.Last(), garage);
    EXPECT_EQ(StandorteByAnzahl.Count(), 5);
}

TEST_F(StandortTest, TheFirstLocationOfAnEmptyTableGetsRankZero)
{
    OpenStandorte();
    TStandortInfo *first = AddStandort(QStringLiteral("Wohnzimmer"));
    // The pseudo entries must not count towards the highest rank. The internal medium's rank is
    // already the largest integer, and adding one to it would overflow.
    EXPECT_EQ(first->Rang, 0);
    EXPECT_EQ(AddStandort(QStringLiteral("Flur"))->Rang, 1);
}

TEST_F(StandortTest, RenameAndDeleteWriteRowByRow)
{
    addDefaultRows();
    OpenStandorte();
    TStandortInfo *keller = StandortByLfdNr(2);
    QStringList calls;
    // The hook reads the name from the record, so the expected "renamed Archiv" shows that it runs
    // after the new name is set.
    OnStandortRenamed = [&](TStandortInfo *standort) { calls << "renamed " + standort->Name; };
    OnStandortDeleted = [&](TStandortInfo *standort) {
        // Called while the record still exists and is listed.
        calls << "deleted " + standort->Name;
        EXPECT_GE(StandorteByNr.IndexOf(standort), 0);
    };

    RenameStandort(keller, QStringLiteral("Archiv"));
    EXPECT_EQ(keller->Name, "Archiv");
    // Just the name in row 2 has changed; its rank 3 and the other rows are as before.
    EXPECT_EQ(rows("Standorte"),
        QStringList({ "1|0|<keine Zuordnung>|0", "2|3|Archiv|0", "3|1|dachboden|0", "4|2|Büro|0" }));
    EXPECT_EQ(names(StandorteByName), QStringList({ "<keine Zuordnung>", "Archiv", "Büro", "dachboden" }));

    DeleteStandort(StandortByLfdNr(3));
    EXPECT_EQ(calls, QStringList({ "renamed Archiv", "deleted dachboden" }));
    EXPECT_EQ(rows("Standorte"), QStringList({ "1|0|<keine Zuordnung>|0", "2|3|Archiv|0", "4|2|Büro|0" }));
    for (const TSortList *list : { &StandorteByNr, &StandorteByName, &StandorteByRang, &StandorteByAnzahl })
        EXPECT_EQ(list->Count(), 3);
    // Media still stored with number 3 will now be placed at the default location.
    EXPECT_EQ(StandortByLfdNr(3), DefaultStandort());
}

TEST_F(StandortTest, DeletingTheDefaultLocationFallsBackToTheNoLocationEntry)
{
    addDefaultRows();
    OpenStandorte();
    DeleteStandort(DefaultStandort());
    // The default must not go on pointing to the freed record. Number 1 then resolves like any
    // unknown number.
    EXPECT_EQ(DefaultStandort(), StandortKeineZuordnung());
    EXPECT_EQ(StandortByLfdNr(1), StandortKeineZuordnung());
}

// The pseudo entries have numbers 0 and -1 and belong to no table row:
// renaming or deleting them must change nothing, and above all must not
// free "<Keine Zuordnung>", which every medium without a location uses.
TEST_F(StandortTest, PseudoEntriesAreNeverRenamedOrDeleted)
{
    addDefaultRows();
    OpenStandorte();
    int hookCalls = 0;
    OnStandortRenamed = [&](TStandortInfo *) { ++hookCalls; };
    OnStandortDeleted = [&](TStandortInfo *) { ++hookCalls; };
    const QStringList before = rows("Standorte");

    for (TStandortInfo *pseudo : { StandortKeineZuordnung(), StandortInternesMedium() }) {
        // A copy, so that the comparison below does not read the very string that a rename would
        // change.
        const QString name = pseudo->Name;
        RenameStandort(pseudo, QStringLiteral("Neu"));
        DeleteStandort(pseudo);
        EXPECT_EQ(pseudo->Name, name);
    }
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(rows("Standorte"), before);
    EXPECT_EQ(StandorteByNr.Count(), 4);

    FakeMedium medium;
    MoveMediumToStandort(medium.medium(), StandortKeineZuordnung());
    EXPECT_EQ(StandortKeineZuordnung()->Medien.Count(), 1) << "the entry is alive and usable";
}

TEST_F(StandortTest, MediaMoveBetweenLocationsInNumberOrder)
{
    addDefaultRows();
    OpenStandorte();
    TStandortInfo *keller = StandortByLfdNr(2);
    TStandortInfo *buero = StandortByLfdNr(4);
    FakeMedium m5 { nullptr, nullptr, 5 }, m2 { nullptr, nullptr, 2 }, m9 { nullptr, nullptr, 9 };

    // The media arrive as 5, 9, 2 and are listed as 2, 5, 9. A move also takes the medium out of
    // its former location's list and sets its standort.
    MoveMediumToStandort(m5.medium(), keller);
    MoveMediumToStandort(m9.medium(), keller);
    MoveMediumToStandort(m2.medium(), keller);
    EXPECT_EQ(numbers(keller->Medien), QList<int>({ 2, 5, 9 }));
    EXPECT_EQ(m2.standort, keller);

    MoveMediumToStandort(m5.medium(), buero);
    EXPECT_EQ(numbers(keller->Medien), QList<int>({ 2, 9 }));
    EXPECT_EQ(numbers(buero->Medien), QList<int>({ 5 }));
    EXPECT_EQ(m5.standort, buero);

    // Removing differs from moving to the no-location entry: the medium points to that entry
    // afterwards but does not join its media list.
    RemoveMediumFromStandort(m9.medium());
    EXPECT_EQ(numbers(keller->Medien), QList<int>({ 2 }));
    EXPECT_EQ(m9.standort, StandortKeineZuordnung());
    EXPECT_EQ(StandortKeineZuordnung()->Medien.Count(), 0) << "removing lists the medium nowhere";

    // While the media model loads, the lists only collect; then sort once.
    SetStandortMediaSorted(false);
    // Adds to the list directly, so the medium's own standort is not touched. With sorting off the
    // list keeps the order of arrival, 5, 9, 2, and switching it on again sorts what was
    // collected.
    buero->Medien.Add(m9.medium());
    buero->Medien.Add(m2.medium());
    EXPECT_EQ(numbers(buero->Medien), QList<int>({ 5, 9, 2 }));
    SetStandortMediaSorted(true);
    EXPECT_EQ(numbers(buero->Medien), QList<int>({ 2, 5, 9 }));
}

TEST_F(StandortTest, CompareStandortRecords)
{
    addDefaultRows();
    OpenStandorte();
    TStandortInfo *standard = StandortByLfdNr(1); // rank 0, "<keine Zuordnung>"
    TStandortInfo *keller = StandortByLfdNr(2); // rank 3
    TStandortInfo *dachboden = StandortByLfdNr(3); // rank 1
    TStandortInfo *buero = StandortByLfdNr(4); // rank 2

    struct Case
    {
        TStandortInfo *a;
        TStandortInfo *b;
        bool byName;
        int sign;
    };
    // By rank, 3 against 1 gives a positive result for "Keller" and "dachboden"; by name the same
    // pair turns round, as case is ignored. The default location is tested on both sides and comes
    // first by name each time.
    const Case cases[] = {
        { keller, keller, false, 0 },
        { keller, keller, true, 0 },
        { keller, dachboden, false, 1 },
        { dachboden, keller, true, -1 },
        { buero, dachboden, true, -1 },
        { keller, standard, true, 1 },
        { standard, buero, true, -1 },
        { StandortInternesMedium(), keller, false, 1 },
    };
    for (const Case &c : cases) {
        const int result = CompareStandortRecords(c.a, c.b, c.byName);
        EXPECT_EQ((result > 0) - (result < 0), c.sign)
            << c.a->Name.toStdString() << " " << c.b->Name.toStdString();
    }
}

TEST_F(StandortTest, FreeingEmptiesTheListsAndThePseudoEntriesMediaLists)
{
    addDefaultRows();
    OpenStandorte();
    FakeMedium medium;
    MoveMediumToStandort(medium.medium(), StandortInternesMedium());
    // Unlike the no-project entry, the pseudo locations survive freeing. Their media lists are
    // emptied, since the media may be gone by the next use, and the default returns to the
    // no-location entry.
    FreeStandorte();

    for (const TSortList *list : { &StandorteByNr, &StandorteByName, &StandorteByRang, &StandorteByAnzahl })
        EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(StandortInternesMedium()->Medien.Count(), 0);
    EXPECT_EQ(DefaultStandort(), StandortKeineZuordnung());
}

TEST_F(StandortTest, TableErrorsReachTheCaller)
{
    // A table without the field Rang: opening fails as a missing field and
    // leaves no table open.
    engine::TableDef definition = CatalogueTable(QStringLiteral("TVX2-Standorte"));
    database->dropTable(definition.name);
    // Index 1 is Rang, as the field name in the caught error confirms.
    definition.fields.removeAt(1);
    database->createTable(definition);
    // A catch block is used because the error's fields are checked, not just its type.
    try {
        OpenStandorte();
        FAIL() << "no error";
    } catch (const ETabError &error) {
        EXPECT_EQ(error.Kind, 3);
        EXPECT_EQ(error.FieldName, "Rang");
    }
    QList<TMyTable *> open;
    GetActiveTables(open);
    EXPECT_TRUE(open.isEmpty());

    // Writing to a table that is gone: the error comes through, memory is
    // unchanged.
    database->dropTable(definition.name);
    // The count of 0 afterwards shows that a failed write leaves no record behind in the lists.
    EXPECT_THROW(AddStandort(QStringLiteral("Garage")), ETabError);
    EXPECT_EQ(StandorteByNr.Count(), 0);
    GetActiveTables(open);
    EXPECT_TRUE(open.isEmpty());
}

} // namespace
