/*
 * Checks the project model against a Projekte table created for each test. Rows are normally put
 * into the table first, then OpenProjekte reads them into four global lists ordered by number,
 * name, rank and use. The calls under test change records, rows and lists, and the tests compare
 * the lists with the rows read back as text joined by "|". An extra entry, "(Ohne Projekt)",
 * stands in the lists without a row and answers lookups that find nothing. Because the lists are
 * global, they have to be freed after each test.
 */
#include "TProjektInfo.h"

#include "PlacesFixture.h"
#include "Sqlite.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using places_test::FakeMedium;

// Turns a list into its project names in list order, so one comparison checks both content and
// sorting.
QStringList names(const TSortList &list)
{
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result << list.Item<TProjektInfo>(i)->Bezeichnung;
    return result;
}

class ProjektTest : public places_test::PlacesFixture
{
protected:
    void SetUp() override { createTables({ "Projekte" }); }

    // The projects are freed before the base class takes down what the fixture set up, so nothing
    // is carried over into the next test.
    void TearDown() override
    {
        FreeProjekte();
        PlacesFixture::TearDown();
    }

    // LfdNr, Rang, Bezeichnung, Kuerzel, Beginn, Ende, Kommentar.
    void addDefaultRows()
    {
        // The empty first value leaves the number to the table, so the rows become 1, 2 and 3.
        // Number, name and rank order all differ, and "ab" and "AB" clash on purpose for the short
        // name lookup.
        addRow("Projekte",
            { {}, 2, QStringLiteral("Urlaub"), QStringLiteral("URL"), MakePartialDate(1998, 7, 0),
                MakePartialDate(1998, 8, 15), QStringLiteral("Italien") });
        addRow("Projekte", { {}, 0, QStringLiteral("archiv"), QStringLiteral("ab"), 0, 0, {} });
        addRow("Projekte", { {}, 1, QStringLiteral("Ärzte"), QStringLiteral("AB"), 0, 0, {} });
    }
};

TEST_F(ProjektTest, LoadingListsEveryProjectAndTheNoProjectEntry)
{
    addDefaultRows();
    OpenProjekte();

    TProjektInfo *ohne = OhneProjekt();
    ASSERT_NE(ohne, nullptr);
    EXPECT_EQ(ohne->LfdNr, 0);
    EXPECT_EQ(ohne->Rang, -1);
    EXPECT_EQ(ohne->Bezeichnung, "(Ohne Projekt)");

    EXPECT_EQ(names(ProjekteByNr), QStringList({ "(Ohne Projekt)", "Urlaub", "archiv", "Ärzte" }));
    // Case is ignored and "Ä" sorts among the A names, not after Z.
    EXPECT_EQ(names(ProjekteByName), QStringList({ "(Ohne Projekt)", "archiv", "Ärzte", "Urlaub" }));
    EXPECT_EQ(names(ProjekteByRang), QStringList({ "(Ohne Projekt)", "archiv", "Ärzte", "Urlaub" }));
    EXPECT_EQ(ProjekteByAnzahl.Count(), 4);

    const TProjektInfo *urlaub = ProjektByLfdNr(1);
    EXPECT_EQ(urlaub->Rang, 2);
    EXPECT_EQ(urlaub->Kuerzel, "URL");
    EXPECT_EQ(urlaub->Beginn, MakePartialDate(1998, 7, 0));
    EXPECT_EQ(urlaub->Ende, MakePartialDate(1998, 8, 15));
    EXPECT_EQ(urlaub->Kommentar, "Italien");
    EXPECT_EQ(urlaub->Medien.Count(), 0);

    // Changing Anzahl does not move a record; Resort does. The order is 6, 4, 0, 0, and the tie
    // leaves "Urlaub" before "Ärzte", in line with their numbers 1 and 3 and not with name or
    // rank.
    ProjektByLfdNr(2)->Anzahl = 4;
    ohne->Anzahl = 6;
    ProjekteByAnzahl.Resort();
    EXPECT_EQ(names(ProjekteByAnzahl), QStringList({ "(Ohne Projekt)", "archiv", "Urlaub", "Ärzte" }));
    ResetProjektCounts();
    EXPECT_EQ(ohne->Anzahl, 0);
}

TEST_F(ProjektTest, LookupsFallBackToTheNoProjectEntry)
{
    addDefaultRows();
    OpenProjekte();
    TProjektInfo *ohne = OhneProjekt();

    // Zero, negative and unknown numbers all give the no-project entry, so after OpenProjekte a
    // caller gets a usable project instead of null.
    EXPECT_EQ(ProjektByLfdNr(0), ohne);
    EXPECT_EQ(ProjektByLfdNr(-3), ohne);
    EXPECT_EQ(ProjektByLfdNr(42), ohne);
    EXPECT_EQ(ProjektByLfdNr(3)->Bezeichnung, "Ärzte");

    EXPECT_EQ(FindProjektByName(QStringLiteral("URLAUB")), ProjektByLfdNr(1));
    EXPECT_EQ(FindProjektByName(QStringLiteral("ärzte")), ProjektByLfdNr(3));
    // A name must match as a whole, apart from case; a beginning is not enough.
    EXPECT_EQ(FindProjektByName(QStringLiteral("Urlau")), ohne);

    // Two projects share a short name: the lower number wins.
    EXPECT_EQ(ProjektByKuerzel(QStringLiteral("Ab")), ProjektByLfdNr(2));
    EXPECT_EQ(ProjektByKuerzel(QStringLiteral("url")), ProjektByLfdNr(1));
    EXPECT_EQ(ProjektByKuerzel(QStringLiteral("XY")), ohne);
}

TEST_F(ProjektTest, ByNameOrNewAddsUnknownNamesAfterTheHighestRank)
{
    addDefaultRows();
    OpenProjekte();

    // A name of blanks and tabs counts as no name, so no project is created for it. The row count
    // below confirms this.
    EXPECT_EQ(ProjektByNameOrNew(QStringLiteral(" \t")), OhneProjekt());
    EXPECT_EQ(ProjektByNameOrNew(QStringLiteral("Urlaub")), ProjektByLfdNr(1));
    EXPECT_EQ(rows("Projekte").size(), 3);

    TProjektInfo *neu = ProjektByNameOrNew(QStringLiteral("Hochzeit"));
    EXPECT_EQ(neu->LfdNr, 4);
    EXPECT_EQ(neu->Rang, 3);
    // Adding fills number, rank and name; the other four fields stay empty. The rank is the
    // highest present, 2, plus one.
    EXPECT_EQ(rows("Projekte").last(), "4|3|Hochzeit||||");
    EXPECT_EQ(ProjektByLfdNr(4), neu);
    EXPECT_EQ(ProjekteByRang.Last(), neu);
    // The order is now "(Ohne Projekt)", "archiv", "Ärzte", "Hochzeit", "Urlaub", which makes
    // index 3.
    EXPECT_EQ(ProjekteByName.IndexOf(neu), 3);
}

TEST_F(ProjektTest, TheFirstProjectGetsRankZeroNotTheNoProjectRankPlusOne)
{
    OpenProjekte();
    EXPECT_EQ(ProjekteByNr.Count(), 1);
    EXPECT_EQ(AddProjekt(QStringLiteral("Erstes"))->Rang, 0);
}

TEST_F(ProjektTest, SaveWritesTheSixFieldsAndSortsTheNameList)
{
    addDefaultRows();
    OpenProjekte();
    TProjektInfo *urlaub = ProjektByLfdNr(1);
    urlaub->Bezeichnung = QStringLiteral("Ferien");
    urlaub->Kuerzel = QStringLiteral("FER");
    urlaub->Rang = 7;
    urlaub->Beginn = MakePartialDate(2001, 0, 0);
    urlaub->Ende = 0;
    urlaub->Kommentar = QStringLiteral("zwei Wochen");
    // The fields were assigned directly, so the name list is out of order until SaveProjekt has
    // written the row and sorted it.
    SaveProjekt(urlaub);

    EXPECT_EQ(rows("Projekte").first(),
        QStringLiteral("1|7|Ferien|FER|%1|0|zwei Wochen").arg(MakePartialDate(2001, 0, 0)));
    EXPECT_EQ(names(ProjekteByName), QStringList({ "(Ohne Projekt)", "archiv", "Ärzte", "Ferien" }));

    // A project whose row is gone is only sorted again.
    TProjektInfo *ghost = AddProjekt(QStringLiteral("Geist"));
    database->dropTable(QStringLiteral("TVX2-Projekte"));
    database->createTable(CatalogueTable(QStringLiteral("TVX2-Projekte")));
    ghost->Bezeichnung = QStringLiteral("Alpha");
    SaveProjekt(ghost);
    EXPECT_TRUE(rows("Projekte").isEmpty());
    EXPECT_EQ(names(ProjekteByName).at(1), "Alpha");
}

TEST_F(ProjektTest, DeleteRemovesTheRowAndTheRecord)
{
    addDefaultRows();
    OpenProjekte();
    DeleteProjekt(ProjektByLfdNr(2));

    EXPECT_EQ(rows("Projekte").size(), 2);
    EXPECT_EQ(ProjektByLfdNr(2), OhneProjekt());
    for (const TSortList *list : { &ProjekteByNr, &ProjekteByName, &ProjekteByRang, &ProjekteByAnzahl })
        EXPECT_EQ(names(*list).contains("archiv"), false);
    // Two projects and the no-project entry are left. The deleted record is gone, so a pointer to
    // it must not be used any more.
    EXPECT_EQ(ProjekteByNr.Count(), 3);
}

// "(Ohne Projekt)" has number 0 and no table row: deleting it must not free
// the project of every medium without one, and saving it writes nothing.
TEST_F(ProjektTest, TheNoProjectEntryIsNeverDeletedOrWritten)
{
    addDefaultRows();
    OpenProjekte();
    TProjektInfo *ohne = OhneProjekt();
    FakeMedium medium;
    // With a medium attached, a wrongly freed or replaced entry would show up in the checks of its
    // media list and of the medium's project.
    MoveMediumToProjekt(medium.medium(), ohne);
    const QStringList before = rows("Projekte");

    DeleteProjekt(ohne);
    EXPECT_EQ(OhneProjekt(), ohne);
    for (const TSortList *list : { &ProjekteByNr, &ProjekteByName, &ProjekteByRang, &ProjekteByAnzahl })
        EXPECT_GE(list->IndexOf(ohne), 0);
    EXPECT_EQ(ohne->Medien.Count(), 1);
    EXPECT_EQ(medium.projekt->Bezeichnung, "(Ohne Projekt)");

    SaveProjekt(ohne);
    EXPECT_EQ(rows("Projekte"), before);
}

// A row numbered 0 (from an old import, say) is still no project:
// "(Ohne Projekt)" must not be written into it.
TEST_F(ProjektTest, SavingTheNoProjectEntryLeavesARowNumberedZeroAlone)
{
    addDefaultRows();
    OpenProjekte();
    // Inserted by SQL after loading, so the table has a row 0 that the lists know nothing of. A
    // save that looked for its row by number alone would find it.
    database->connection().exec(QStringLiteral(
        "INSERT INTO \"TVX2-Projekte\" (\"LfdNr\", \"Rang\", \"Bezeichnung\") VALUES (0, 5, 'Zeile null')"));
    const QStringList before = rows("Projekte");
    // Makes sure the row really is there; without it the comparison after saving would prove
    // nothing.
    ASSERT_TRUE(before.first().startsWith(QStringLiteral("0|5|Zeile null"))) << before.first().toStdString();

    TProjektInfo *ohne = OhneProjekt();
    ohne->Rang = -1;
    SaveProjekt(ohne);
    EXPECT_EQ(rows("Projekte"), before);
    EXPECT_EQ(ProjektByLfdNr(0), ohne);
}

TEST_F(ProjektTest, MediaJoinAndLeaveProjects)
{
    addDefaultRows();
    OpenProjekte();
    FakeMedium m3 { nullptr, nullptr, 3 }, m1 { nullptr, nullptr, 1 };

    // Loading media: the medium's project by number, and it joins its list.
    m3.projekt = ProjektOfMedium(1, m3.medium());
    m1.projekt = ProjektOfMedium(1, m1.medium());
    TProjektInfo *urlaub = ProjektByLfdNr(1);
    EXPECT_EQ(m3.projekt, urlaub);
    ASSERT_EQ(urlaub->Medien.Count(), 2);
    // Medium 3 joined first, yet medium 1 comes first: the media list is kept in number order.
    EXPECT_EQ(urlaub->Medien.Items(0), m1.medium());
    EXPECT_EQ(ProjektOfMedium(77, nullptr), OhneProjekt());

    MoveMediumToProjekt(m1.medium(), ProjektByLfdNr(3));
    EXPECT_EQ(m1.projekt, ProjektByLfdNr(3));
    EXPECT_EQ(urlaub->Medien.Count(), 1);
    EXPECT_EQ(ProjektByLfdNr(3)->Medien.Count(), 1);

    RemoveMediumFromProjekt(m3.medium());
    EXPECT_EQ(m3.projekt, OhneProjekt());
    EXPECT_EQ(urlaub->Medien.Count(), 0);
}

TEST_F(ProjektTest, FreeingFreesTheNoProjectEntryToo)
{
    addDefaultRows();
    OpenProjekte();
    FreeProjekte();
    // Here the special entry is freed as well and becomes null, so pointers to it end with
    // FreeProjekte and it must be fetched again after the next OpenProjekte.
    EXPECT_EQ(OhneProjekt(), nullptr);
    for (const TSortList *list : { &ProjekteByNr, &ProjekteByName, &ProjekteByRang, &ProjekteByAnzahl })
        EXPECT_EQ(list->Count(), 0);

    // Opening again starts afresh.
    OpenProjekte();
    EXPECT_EQ(ProjekteByNr.Count(), 4);
    EXPECT_EQ(ProjekteByNr.First(), OhneProjekt());
}

TEST_F(ProjektTest, AMissingTableReachesTheCaller)
{
    database->dropTable(QStringLiteral("TVX2-Projekte"));
    EXPECT_THROW(OpenProjekte(), ETabError);
    QList<TMyTable *> open;
    // The exception must not leave a table object open behind it.
    GetActiveTables(open);
    EXPECT_TRUE(open.isEmpty());
}

} // namespace
