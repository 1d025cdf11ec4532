/*
 * The tests check who has borrowed which medium: how borrowers are sorted and shown, and how
 * lendings are loaded, saved and deleted. The two text tests need no database and work on plain
 * TVerlPerson values. The others write rows, call LoadLendingData and follow the links it sets up:
 * a lending points to its medium and borrower, and a medium points back to its open lending
 * through Ausleihe. Rows must be written before loading, and saves and deletes afterwards have to
 * keep the links, the lists and the table in step.
 */
#include "MediaTestFixture.h"

#include <QDateTime>

namespace {

// Fills only the fields used for sorting and display; the person gets no row and joins no list.
TVerlPerson Person(const char *last, const char *first, const char *place = "", const char *title = "",
    const char *firm = "")
{
    TVerlPerson p;
    p.Nachname = QString::fromUtf8(last);
    p.Vorname = QString::fromUtf8(first);
    p.Ort = QString::fromUtf8(place);
    p.Titel = QString::fromUtf8(title);
    p.Firma = QString::fromUtf8(firm);
    return p;
}

class LendingDataTest : public MediaTestFixture
{
protected:
    void SetUp() override
    {
        MediaTestFixture::SetUp();
        OpenModel();
    }

    int AddBorrowerRow(const char *last, const char *first)
    {
        return AppendRow(QStringLiteral("TVX2-VerlPersonen"),
            { { "Nachname", QString::fromUtf8(last) }, { "Vorname", QString::fromUtf8(first) } });
    }

    // Writes the row without checking that the medium or borrower exists, which lets tests create
    // lendings that point nowhere. Dates are day counts as made by Days.
    int AddLendingRow(int medium, int borrower, int status, double from = 0, double until = 0)
    {
        return AppendRow(QStringLiteral("TVX2-VerlInfos"),
            { { "MediumNr", medium }, { "Ausleiher", borrower }, { "Status", status }, { "Von", from },
                { "Bis", until } });
    }

    static double Days(int year, int month, int day)
    {
        // The time of day gives the stored value a fraction, so the date texts must cope with more
        // than whole days.
        return engine::Table::toDays(QDateTime(QDate(year, month, day), QTime(14, 30)));
    }
};

// A comparison may return any positive or negative number, so only its sign is compared.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

TEST(LendingTexts, BorrowerOrder)
{
    // Case is ignored at each step. In the second row the last names are equal and Bernd comes
    // after anna; by character code the capital B would come first and the result would be -1.
    const struct
    {
        TVerlPerson a;
        TVerlPerson b;
        int order;
    } cases[] = {
        { Person("Meier", "Zoe"), Person("Müller", "Anna"), -1 },
        // last names that differ only in case: the first names decide
        { Person("müller", "Bernd"), Person("Müller", "anna"), 1 },
        // equal names: the place decides, without case
        { Person("Schulz", "Eva", "bonn"), Person("schulz", "eva", "Aachen"), 1 },
        { Person("Schulz", "Eva", "Köln"), Person("SCHULZ", "EVA", "köln"), 0 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Sign(CompareBorrowers(&c.a, &c.b)), c.order) << c.a.Nachname.toStdString();
        // Swapping the two must reverse the sign, or sorting with this comparison would be
        // unreliable.
        EXPECT_EQ(Sign(CompareBorrowers(&c.b, &c.a)), -c.order);
    }
}

TEST(LendingTexts, BorrowerDisplayName)
{
    // The title goes between the last and the first name. A firm in square brackets takes the
    // place of the town in round ones, and with both names empty the comma still remains.
    const struct
    {
        TVerlPerson person;
        const char *expected;
    } cases[] = {
        { Person("Müller", "Anna"), "Müller, Anna" },
        { Person("Müller", "Anna", "Bonn"), "Müller, Anna (Bonn)" },
        { Person("Müller", "Anna", "", "Dr."), "Müller, Dr. Anna" },
        // a firm is shown, never the place
        { Person("Müller", "Anna", "Bonn", "Prof.", "ACME"), "Müller, Prof. Anna [ACME]" },
        { Person("", ""), ", " },
    };
    for (const auto &c : cases)
        EXPECT_EQ(BorrowerDisplayName(&c.person), QString::fromUtf8(c.expected));
    // The default borrower stands for nobody, so this variant gives an empty text for it, just as
    // for a null pointer.
    EXPECT_EQ(BorrowerDisplayNameOrEmpty(DefaultBorrower()), QString());
    EXPECT_EQ(BorrowerDisplayNameOrEmpty(nullptr), QString());
}

TEST_F(LendingDataTest, LoadingDropsTheLendingsOfDeletedMedia)
{
    TMediumInfo *lent = AddMedium(QString(), 1);
    TMediumInfo *returned = AddMedium(QString(), 2);
    const int anna = AddBorrowerRow("Müller", "Anna");
    AddBorrowerRow("Meier", "Bernd");
    const int open = AddLendingRow(lent->LfdNr, anna, LendingLent, Days(2024, 3, 5), Days(2024, 4, 1));
    AddLendingRow(returned->LfdNr, anna, LendingReturned, Days(2023, 1, 2));
    AddLendingRow(4711, anna, LendingLent); // its medium no longer exists
    // No medium has the number -1, so this row goes as well, and three of the five remain.
    AddLendingRow(-1, anna, LendingReturned);
    const int unknownBorrower = AddLendingRow(returned->LfdNr, 999, LendingLent);

    LoadLendingData();

    EXPECT_EQ(RowCount(QStringLiteral("TVX2-VerlInfos")), 3);
    EXPECT_EQ(LendingsByNumber().Count(), 3);
    ASSERT_EQ(BorrowersByName().Count(), 2);
    EXPECT_EQ(BorrowersByName().Item<TVerlPerson>(0)->Nachname, QStringLiteral("Meier"));
    // The same two borrowers are in both lists in a different order: Meier is first by name, while
    // Anna was added first and has the lower number.
    EXPECT_EQ(BorrowersByNumber().Item<TVerlPerson>(0)->LfdNr, anna);
    // One open lending is that of the first medium, the other the one with the unknown borrower. A
    // missing borrower does not close a lending.
    EXPECT_EQ(OpenLendings().Count(), 2);
    ASSERT_NE(lent->Ausleihe, nullptr);
    EXPECT_EQ(lent->Ausleihe->LfdNr, open);
    EXPECT_EQ(MediumBorrowerText(lent, false), QStringLiteral("Müller, Anna"));
    EXPECT_EQ(MediumLentFromText(lent), QStringLiteral("05.03.2024"));
    EXPECT_EQ(MediumLentUntilText(lent), QStringLiteral("01.04.2024"));
    EXPECT_EQ(MediumReminder1Text(lent), QString());
    // A lending whose borrower is gone stays and shows nobody.
    ASSERT_NE(returned->Ausleihe, nullptr);
    EXPECT_EQ(returned->Ausleihe->LfdNr, unknownBorrower);
    EXPECT_EQ(returned->Ausleihe->Ausleiher, DefaultBorrower());
    EXPECT_EQ(MediumBorrowerText(returned, false), QString());
}

TEST_F(LendingDataTest, AMediumWithoutOpenLending)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    AddLendingRow(m->LfdNr, AddBorrowerRow("Müller", "Anna"), LendingReturned, Days(2023, 1, 2));
    LoadLendingData();
    EXPECT_EQ(m->Ausleihe, nullptr);
    // The flag chooses what a medium that is not lent shows: false gives the placeholder text,
    // true an empty one. A null medium counts as not lent.
    EXPECT_EQ(MediumBorrowerText(m, false), QStringLiteral("<nicht verliehen>"));
    EXPECT_EQ(MediumBorrowerText(m, true), QString());
    for (auto text : { MediumLentFromText, MediumLentUntilText, MediumReminder1Text, MediumExtended1Text,
             MediumReminder2Text, MediumExtended2Text })
        EXPECT_EQ(text(m), QString());
    EXPECT_EQ(MediumBorrowerText(nullptr, false), QStringLiteral("<nicht verliehen>"));
}

TEST_F(LendingDataTest, SavingALendingKeepsTheOpenListInStep)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    LoadLendingData();
    TVerlPerson *anna = NewBorrower();
    anna->Nachname = QStringLiteral("Müller");
    // The result is true when the borrower was added and false when an existing one was updated.
    // The first save also assigns the number.
    EXPECT_TRUE(SaveBorrower(anna));
    EXPECT_GE(anna->LfdNr, 0);
    EXPECT_FALSE(SaveBorrower(anna));
    EXPECT_EQ(BorrowersByNumber().Count(), 1);
    EXPECT_EQ(BorrowersByName().Count(), 1);

    TVerlInfo *lending = NewLending();
    // A new lending starts with the default borrower and not with a null pointer.
    EXPECT_EQ(lending->Ausleiher, DefaultBorrower());
    lending->Medium = m;
    lending->Ausleiher = anna;
    lending->Status = LendingLent;
    EXPECT_TRUE(SaveLending(lending));
    EXPECT_EQ(OpenLendings().Count(), 1);
    EXPECT_TRUE(BorrowerHasOpenLending(anna));

    lending->Status = LendingReturned;
    // The same object leaves the open list once its status is returned, but it stays among the
    // lendings and keeps its row.
    EXPECT_FALSE(SaveLending(lending));
    EXPECT_EQ(OpenLendings().Count(), 0);
    EXPECT_FALSE(BorrowerHasOpenLending(anna));
    lending->Status = LendingLent;
    SaveLending(lending);
    // Saving an open lending again must not enter it in the open list a second time.
    SaveLending(lending);
    EXPECT_EQ(OpenLendings().Count(), 1);
    EXPECT_EQ(LendingsByNumber().Count(), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-VerlInfos")), 1);
}

TEST_F(LendingDataTest, DeletingAReturnedLendingKeepsTheMediumsOpenLending)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    const int anna = AddBorrowerRow("Müller", "Anna");
    const int old = AddLendingRow(m->LfdNr, anna, LendingReturned);
    const int current = AddLendingRow(m->LfdNr, anna, LendingLent);
    LoadLendingData();
    ASSERT_EQ(m->Ausleihe->LfdNr, current);

    TVerlInfo *returned = nullptr;
    // The medium links only to its open lending, so the returned one has to be found by its
    // number.
    for (int i = 0; i < LendingsByNumber().Count(); ++i) {
        if (LendingsByNumber().Item<TVerlInfo>(i)->LfdNr == old)
            returned = LendingsByNumber().Item<TVerlInfo>(i);
    }
    ASSERT_NE(returned, nullptr);
    // Both lendings belong to the same medium. The link in Ausleihe may be cleared only when the
    // deleted lending is the one it points to.
    DeleteLending(returned);
    ASSERT_NE(m->Ausleihe, nullptr);
    EXPECT_EQ(m->Ausleihe->LfdNr, current);
    EXPECT_EQ(LendingsByNumber().Count(), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-VerlInfos")), 1);

    DeleteLending(m->Ausleihe);
    EXPECT_EQ(m->Ausleihe, nullptr);
    EXPECT_EQ(OpenLendings().Count(), 0);
}

// A lending must never point at a medium that was deleted while the
// catalogue is open, nor at a borrower deleted before its lendings.
TEST_F(LendingDataTest, DeletingAMediumOrBorrowerLeavesNoLendingPointingAtIt)
{
    TMediumInfo *m = AddMedium(QString(), 1);
    TMediumInfo *other = AddMedium(QString(), 2);
    const int anna = AddBorrowerRow("Müller", "Anna");
    AddLendingRow(m->LfdNr, anna, LendingLent);
    AddLendingRow(m->LfdNr, anna, LendingReturned);
    AddLendingRow(other->LfdNr, anna, LendingLent);
    LoadLendingData();

    // Takes the open and the returned lending of the medium out of the lists and the table,
    // leaving the one of the other medium.
    DeleteMedium(m);
    EXPECT_EQ(LendingsByNumber().Count(), 1);
    EXPECT_EQ(OpenLendings().Count(), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-VerlInfos")), 1);
    EXPECT_EQ(LendingsByNumber().Item<TVerlInfo>(0)->Medium, other);

    // Unlike a deleted medium, a deleted borrower does not take lendings along. The other medium
    // stays lent, and its lending now points to the default borrower.
    DeleteBorrower(BorrowerByNumber(anna));
    EXPECT_EQ(BorrowersByNumber().Count(), 0);
    EXPECT_EQ(other->Ausleihe->Ausleiher, DefaultBorrower());
    EXPECT_EQ(BorrowerByNumber(anna), DefaultBorrower());
}
