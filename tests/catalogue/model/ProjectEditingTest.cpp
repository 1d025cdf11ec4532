/*
 * Checks how project fields are validated and stored, and what remains after a refused or failed
 * store. SetUp stores two projects for each test, beside the pseudo project the catalogue holds.
 * The first test runs a list of inputs through CheckProjektFields and expects StoreProjektFields
 * to return nullptr for the faulty ones. The second makes the database reject updates, expects
 * exceptions instead, and reloads the catalogue to see what the tables kept.
 */
#include "ProjectEditing.h"

#include "OpenCatalogueFixture.h"
#include "TProjektInfo.h"

namespace {

class ProjectEditingTest : public OpenCatalogueFixture
{
protected:
    void SetUp() override
    {
        OpenCatalogueFixture::SetUp();
        urlaub = StoreProjektFields(nullptr, { QStringLiteral("Urlaub"), QStringLiteral("Url"), 0, 0, {} });
        // Passing nullptr creates a project. This one has no short name, so a second blank one can
        // be tried against it.
        archiv = StoreProjektFields(nullptr, { QStringLiteral("Archiv"), QString(), 0, 0, {} });
    }

    TProjektInfo *urlaub = nullptr;
    TProjektInfo *archiv = nullptr;
};

TEST_F(ProjectEditingTest, FieldsAreCheckedAgainstTheOtherProjectsOnly)
{
    const TPartialDate y1998 = MakePartialDate(1998, 0, 0);
    const TPartialDate y2001 = MakePartialDate(2001, 0, 0);
    struct Case
    {
        const char *title;
        bool own; // checked for "Urlaub" itself, else for a new project
        TProjektFields fields;
        TProjektFieldsFault fault;
    };
    // Names are compared without outer blanks or case: " uRLAUB " meets "Urlaub" and is taken,
    // unless Urlaub itself is being edited. A date of 0 leaves that end of the period open, so
    // 2001 to 0 passes while 2001 to 1998 is reversed.
    const Case cases[] = {
        { "blank name", false, { QStringLiteral(" \t"), {}, 0, 0, {} }, TProjektFieldsFault::EmptyName },
        { "name in other letters", false, { QStringLiteral(" uRLAUB "), {}, 0, 0, {} },
            TProjektFieldsFault::NameTaken },
        { "its own name", true, { QStringLiteral("URLAUB"), QStringLiteral("url"), 0, 0, {} },
            TProjektFieldsFault::None },
        { "short name of another", false, { QStringLiteral("Neu"), QStringLiteral(" URL"), 0, 0, {} },
            TProjektFieldsFault::KuerzelTaken },
        { "no short name twice", false, { QStringLiteral("Neu"), QStringLiteral(" "), 0, 0, {} },
            TProjektFieldsFault::None },
        { "the pseudo project's name", false, { QStringLiteral("(Ohne Projekt)"), {}, 0, 0, {} },
            TProjektFieldsFault::None },
        { "begin after end", true, { QStringLiteral("Urlaub"), {}, y2001, y1998, {} },
            TProjektFieldsFault::PeriodReversed },
        { "begin without end", true, { QStringLiteral("Urlaub"), {}, y2001, 0, {} },
            TProjektFieldsFault::None },
        { "end on begin", true, { QStringLiteral("Urlaub"), {}, y1998, y1998, {} },
            TProjektFieldsFault::None },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CheckProjektFields(c.own ? urlaub : nullptr, c.fields), c.fault) << c.title;
        if (c.fault != TProjektFieldsFault::None) {
            EXPECT_EQ(StoreProjektFields(c.own ? urlaub : nullptr, c.fields), nullptr) << c.title;
        }
    }
    EXPECT_EQ(urlaub->Kuerzel, "Url");
    // Urlaub, Archiv and the pseudo project; a refused store adds nothing.
    EXPECT_EQ(ProjekteByNr.Count(), 3);
}

TEST_F(ProjectEditingTest, AFailedStoreLeavesTablesAndMemoryAsTheyWere)
{
    // Creating a project runs into this failure too, so both kinds of store are covered by the one
    // trigger.
    FailOn(QStringLiteral("TVX2-Projekte"), "UPDATE");
    const int count = ProjekteByNr.Count();
    EXPECT_ANY_THROW(StoreProjektFields(nullptr, { QStringLiteral("Neu"), {}, 0, 0, {} }));
    EXPECT_EQ(ProjekteByNr.Count(), count);
    EXPECT_EQ(FindProjektByName(QStringLiteral("Neu")), OhneProjekt());
    EXPECT_ANY_THROW(StoreProjektFields(urlaub, { QStringLiteral("Ferien"), QStringLiteral("F"), 5, 0, {} }));
    EXPECT_EQ(urlaub->Bezeichnung, "Urlaub");
    EXPECT_EQ(urlaub->Kuerzel, "Url");
    EXPECT_EQ(FindProjektByName(QStringLiteral("Urlaub")), urlaub);
    EXPECT_EQ(FindProjektByName(QStringLiteral("Ferien")), OhneProjekt());
    db->connection().exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.\"fail_1\""));

    // Reloading rebuilds the lists from the tables, so a leftover "Neu" row or a renamed Urlaub
    // would show up here.
    FreeCatalogue();
    LoadCatalogue(false);
    QStringList names;
    for (int i = 0; i < ProjekteByRang.Count(); ++i)
        names << ProjekteByRang.Item<TProjektInfo>(i)->Bezeichnung;
    EXPECT_EQ(names, QStringList({ "(Ohne Projekt)", "Urlaub", "Archiv" }));
}

} // namespace
