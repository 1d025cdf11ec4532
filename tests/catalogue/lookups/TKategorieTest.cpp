/*
 * Checks the category records on a database created with its default rows: loading, pick lists,
 * flags, numbering, ranks, saving, and what happens when something a category refers to is
 * replaced or deleted. LoadCatalogue reads keyword categories, person categories, functions and
 * categories into memory, where the records point to each other directly. The tests therefore
 * compare pointers, change a record, save it and read the row through stored(). After
 * LoadCategories they fetch records again by number instead of using older pointers. The last test
 * does without the fixture, because there the opening itself must fail.
 */
#include "TKategorie.h"

#include "CatalogueSchema.h"
#include "CreateDatabase.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "LookupCaches.h"
#include "Session.h"
#include "TLookupClass.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TStwPool.h"
#include "TablePassword.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

namespace {

// A new database as the program creates it, with two keyword categories
// added, opened the way the session opens one.
class KategorieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        // The folder has to exist before the tables are created in it.
        QDir().mkpath(folder);
        CreateDatabaseTables(folder);
        // Creating leaves the session without passwords; opening gives it the table password.
        engine::Session::instance().addPassword(CatalogueTablePassword());
        SetTablesFolder(folder);
        db = engine::Database::open(folder);
        DatabaseIni = std::make_unique<TMyMemIniFile>(temp.file(QStringLiteral("Test.tx2db")));
        // Start from default settings and recompute the values derived from them, so that nothing
        // is carried over from another test.
        DatabaseSettings = TDatabaseSettings {};
        DatabaseSettings.UpdateDerived();

        // Stored before the categories load, as in a database that has them.
        OpenStwCategories(false);
        AddStwCategory(QStringLiteral("Genres")); // 1, used by "Spielfilm"
        AddStwCategory(QStringLiteral("Länder")); // 2
        // Drops the records from memory but keeps the rows, so LoadCatalogue has to read both
        // keyword categories from the table.
        ClearStwCategories();

        LoadCatalogue(false);
        // These pointers can be fetched only now, because loading creates the records they point
        // to.
        genres = StwCategoryByNumber(1);
        functions = PersFktsLookup;
    }

    void TearDown() override
    {
        // Undoes SetUp roughly from the end: records first, then tables, then the database.
        // Passwords, the ini file and the settings are global and would otherwise reach the next
        // test.
        FreeCatalogue();
        CloseAllTables();
        db.reset();
        engine::Session::instance().removeAllPasswords();
        DatabaseIni.reset();
        DatabaseSettings = TDatabaseSettings {};
        DatabaseSettings.UpdateDerived();
    }

    // A field of the stored row of a category.
    QVariant stored(int number, const char *field)
    {
        TMyTable *t = OpenDBTable(QStringLiteral("TVX2-Kategorien"), QString(), true, false, false);
        // Stays invalid when the row is missing, so a deleted row can be told from a field that
        // holds -1 or 0.
        QVariant value;
        if (t->findKey({ number }))
            value = t->value(t->FieldIndex(QString::fromLatin1(field), true));
        CloseTable(t);
        return value;
    }

    testsupport::TempFolder temp;
    QString folder;
    std::shared_ptr<engine::Database> db;
    TLookupClass *functions = nullptr; // the person functions
    TStwInfo *genres = nullptr;
};

TEST_F(KategorieTest, PickListsOfANewDatabase)
{
    ObjectStringList strings;
    // Without a category to leave out, the list has twelve entries in rank order.
    FillCategoryStrings(strings, nullptr);
    EXPECT_EQ(strings.Texts(),
        QStringList({ "Spielfilm", "Familie", "Reise", "Kinder", "Reportage", "Sport", "Dokumentation",
            "Schule", "Auftragsfilm", "Industriefilm", "Trickfilm", "Sonstiges" }));
    // The object beside each text is the category record itself, not a copy.
    EXPECT_EQ(strings.At(0).object, CategoryByNumber(1));

    // Number 8 is Familie, so leaving it out gives 12 - 1 = 11 entries.
    FillCategoryStrings(strings, CategoryByNumber(8));
    EXPECT_EQ(strings.Count(), 11);
    EXPECT_FALSE(strings.Texts().contains(QStringLiteral("Familie")));

    // The list of possible bases also offers Serie and Unterhaltung, after the other twelve.
    FillBaseCategoryStrings(strings);
    EXPECT_EQ(strings.Count(), 14);
    EXPECT_EQ(strings.Texts().mid(12), QStringList({ "Serie", "Unterhaltung" }));

    FillPersFktStrings(strings, PersCategoryByNumber(1));
    EXPECT_EQ(strings.Texts(), QStringList({ "Regie", "Darsteller" }));
    FillPersFktStrings(strings, PersCategoryByNumber(6));
    EXPECT_EQ(strings.Texts(), QStringList({ "Technik", "Tricks" }));
    // The objects of this list are function records, hence the cast to another type than for the
    // category lists.
    EXPECT_EQ(static_cast<TLookupInfo *>(strings.At(1).object)->LfdNr, 8);
}

TEST_F(KategorieTest, LoadedRecords)
{
    EXPECT_EQ(CategoriesByNumber().Count(), 15);
    TKategorie *film = CategoryByNumber(1);
    EXPECT_EQ(film->Name, QStringLiteral("Spielfilm"));
    EXPECT_EQ(film->Kurz, QStringLiteral("Film"));
    EXPECT_EQ(film->LbTitel, QStringLiteral("Filmtitel"));
    // A category may be its own base.
    EXPECT_EQ(film->Basis, film);
    EXPECT_EQ(film->PicNr, 3);
    EXPECT_TRUE(film->Normal && film->Standard && film->Aktiv);
    // References are loaded as pointers. A slot without a reference points to the none entry of
    // its kind and is never null, so code can follow it without a check.
    EXPECT_EQ(film->StwGrp1, genres);
    EXPECT_EQ(film->StwGrp2, StwNoneCategory());
    // Counts the filled slots: one keyword category here, and three person categories below, where
    // slot 4 is empty.
    EXPECT_EQ(film->StwGrpCount, 1);
    EXPECT_EQ(film->PersGrp3, PersCategoryByNumber(2));
    EXPECT_EQ(film->PersFkt3->Name, QStringLiteral("Musik"));
    EXPECT_EQ(film->PersFkt4, functions->NoneEntry());
    EXPECT_EQ(film->PersGrp4, PersNoneCategory());
    EXPECT_EQ(film->PersGrpCount, 3);
    EXPECT_EQ(film->UseCount, 0);

    // The first number of the pool reference is the keyword category. Number 1 is in a slot of
    // this category, 2 exists but is not used by it, and 9 does not exist.
    EXPECT_TRUE(CategoryHasStwGroup(film, MakePoolRef(1, 5)));
    EXPECT_FALSE(CategoryHasStwGroup(film, MakePoolRef(2, 5)));
    EXPECT_FALSE(CategoryHasStwGroup(film, MakePoolRef(9, 5)));
    EXPECT_TRUE(CategoryHasPersGroup(film, MakePoolRef(2, 1)));
    EXPECT_FALSE(CategoryHasPersGroup(film, MakePoolRef(3, 1)));

    TKategorie *free = FreeLongPlayCategory();
    ASSERT_EQ(free, CategoryByNumber(0));
    EXPECT_FALSE(free->Normal);
    EXPECT_TRUE(free->Aktiv && free->Standard);
    EXPECT_EQ(DefaultBaseCategory()->Name, QStringLiteral("Sonstiges"));
    // Category 0 has rank -1 and so comes before those ranked from 1.
    EXPECT_EQ(CategoriesByRank().Item<TKategorie>(0), free);

    // A number that does not exist gives one shared record. Its base is itself and its slots hold
    // none entries, so it can be used like a real category.
    TKategorie *unknown = CategoryByNumber(55);
    EXPECT_EQ(unknown, UnknownCategory());
    EXPECT_EQ(unknown->LfdNr, -1);
    EXPECT_EQ(unknown->Kurz, QStringLiteral("???"));
    EXPECT_EQ(unknown->Name, QStringLiteral("<unbekannt>"));
    EXPECT_EQ(unknown->Basis, unknown);
    EXPECT_EQ(unknown->StwGrp4, StwNoneCategory());
    EXPECT_EQ(unknown->PersFkt6, functions->NoneEntry());

    // The search ignores case but needs the whole name.
    EXPECT_EQ(CategoryByName(QStringLiteral("dokumentation"))->LfdNr, 10);
    EXPECT_EQ(CategoryByName(QStringLiteral("Doku")), unknown);
}

TEST_F(KategorieTest, NewCategoriesAreNumberedFrom100)
{
    // A blank name creates nothing, and an existing name gives the stored record.
    EXPECT_EQ(CategoryByNameOrNew(QStringLiteral("  ")), UnknownCategory());
    EXPECT_EQ(CategoryByNameOrNew(QStringLiteral("Sport")), CategoryByNumber(4));

    // A new record has number -1 and default labels, and stays out of the number list until it is
    // saved.
    TKategorie *first = CategoryByNameOrNew(QStringLiteral("Konzerte"));
    EXPECT_EQ(first->LfdNr, -1);
    EXPECT_EQ(first->LbTitel, QStringLiteral("Titel"));
    EXPECT_EQ(first->LbKlasse, QStringLiteral("Klassifizierung"));
    EXPECT_EQ(first->PicNr, 1);
    EXPECT_EQ(CategoriesByNumber().IndexOf(first), -1);
    first->Basis = DefaultBaseCategory();
    first->Rang = 15;
    // Saving gives the first number from 100 upwards and enters the same object in the list, so
    // the pointer stays good.
    SaveCategory(first);
    EXPECT_EQ(first->LfdNr, 100);
    EXPECT_EQ(CategoryByNumber(100), first);
    EXPECT_EQ(stored(100, "StwGrp1").toInt(), -1); // an empty slot
    EXPECT_EQ(stored(100, "PersFkt1").toInt(), -1);
    EXPECT_EQ(stored(100, "Basis").toInt(), 7);

    TKategorie *second = NewCategory(QStringLiteral("Opern"));
    // The record has no number yet when it becomes its own base. The row must get 101, so the
    // number has to be settled before the base is written.
    second->Basis = second;
    SaveCategory(second);
    EXPECT_EQ(second->LfdNr, 101);
    EXPECT_EQ(stored(101, "Basis").toInt(), 101);

    // Loading turns the stored base numbers back into pointers, including the one that points to
    // its own record.
    LoadCategories();
    ASSERT_EQ(CategoryByNumber(100)->Name, QStringLiteral("Konzerte"));
    EXPECT_EQ(CategoryByNumber(100)->Basis, CategoryByNumber(7));
    EXPECT_EQ(CategoryByNumber(101)->Basis, CategoryByNumber(101));
}

TEST_F(KategorieTest, SystemBitsRoundTrip)
{
    struct Case
    {
        int bits;
        bool aktiv, standard, normal, zeigeKlasse, zeigeExtraC, zeigeExtraD;
    };
    const Case cases[] = {
        { 0, false, false, false, false, false, false },
        { 1, true, false, false, false, false, false },
        { 2, false, true, false, false, false, false },
        { 8, false, false, true, false, false, false },
        { 16, false, false, false, true, false, false },
        { 64, false, false, false, false, true, false },
        { 128, false, false, false, false, false, true },
        { 11, true, true, true, false, false, false },
        { 219, true, true, true, true, true, true },
    };
    // One category is saved for each case. The first save gives it number 100 and the later ones
    // change the same row.
    TKategorie *category = NewCategory(QStringLiteral("Bits"));
    category->Basis = category;
    for (const Case &c : cases) {
        TKategorie flags;
        // Reading the flags back must give the case's own bits, so 4 and 32 are dropped: 11 goes
        // in as 47 and comes out as 1 + 2 + 8 = 11.
        SetCategoryFlags(flags, c.bits | 4 | 32); // bits 2 and 5 mean nothing
        EXPECT_EQ(flags.Aktiv, c.aktiv) << c.bits;
        EXPECT_EQ(flags.Standard, c.standard) << c.bits;
        EXPECT_EQ(flags.Normal, c.normal) << c.bits;
        EXPECT_EQ(flags.ZeigeKlasse, c.zeigeKlasse) << c.bits;
        EXPECT_EQ(flags.ZeigeExtraC, c.zeigeExtraC) << c.bits;
        EXPECT_EQ(flags.ZeigeExtraD, c.zeigeExtraD) << c.bits;
        EXPECT_EQ(CategorySystemBits(flags), c.bits);

        SetCategoryFlags(*category, c.bits);
        SaveCategory(category);
        EXPECT_EQ(stored(category->LfdNr, "System").toInt(), c.bits);
    }
    LoadCategories();
    // The last case saved was 219 = 1 + 2 + 8 + 16 + 64 + 128, which is each known flag.
    EXPECT_EQ(CategorySystemBits(*CategoryByNumber(100)), 219);
}

TEST_F(KategorieTest, SavingCategoryZeroKeepsTheDatabaseVersion)
{
    TKategorie *free = FreeLongPlayCategory();
    free->ZeigeKlasse = true;
    free->LbKlasse = QStringLiteral("!!");
    SaveCategory(free);
    // Other categories write -1 for an empty slot. The row of category 0 keeps the database
    // version in these fields, so saving must leave 2 and 0 as they are.
    EXPECT_EQ(stored(0, "StwGrp1").toInt(), 2);
    EXPECT_EQ(stored(0, "StwGrp2").toInt(), 0);
    EXPECT_EQ(stored(0, "System").toInt(), 1 | 2 | 16); // bit 2 of the default row is written as 0
    EXPECT_EQ(stored(0, "LbKlasse").toString(), QStringLiteral("!!"));
}

TEST_F(KategorieTest, CompareCategories)
{
    TKategorie *doku = CategoryByNumber(10);
    TKategorie *film = CategoryByNumber(1);
    TKategorie *unknown = UnknownCategory();
    EXPECT_LT(CompareCategories(doku, film, true), 0);
    EXPECT_GT(CompareCategories(film, doku, true), 0);
    // The unknown category comes first, whichever side it is passed on.
    EXPECT_LT(CompareCategories(unknown, doku, true), 0);
    EXPECT_GT(CompareCategories(doku, unknown, true), 0);
    EXPECT_EQ(CompareCategories(film, film, true), 0);
    // With false the result is the difference of the ranks: Dokumentation has 7 and Spielfilm 1.
    EXPECT_EQ(CompareCategories(doku, film, false), 7 - 1);
}

TEST_F(KategorieTest, MovingARankShiftsTheOthersAndSavesChangedRows)
{
    // Ranks 1 to 6: Spielfilm, Familie, Reise, Kinder, Reportage, Sport.
    MoveCategoryRank(CategoryByNumber(8), 5);
    // Familie goes from 2 to 5. Reise, Kinder and Reportage move up from 3, 4 and 5 to 2, 3 and 4,
    // while Spielfilm and Sport lie outside the range and stay.
    const std::pair<int, int> expected[] = { { 1, 1 }, { 9, 2 }, { 6, 3 }, { 3, 4 }, { 8, 5 }, { 4, 6 } };
    for (const auto &[number, rank] : expected)
        EXPECT_EQ(CategoryByNumber(number)->Rang, rank) << number;
    // Rank 5 is also index 5, because category 0 with rank -1 takes index 0.
    EXPECT_EQ(CategoriesByRank().Item<TKategorie>(5)->LfdNr, 8);
    EXPECT_EQ(stored(8, "Rang").toInt(), 2); // not written yet

    SaveCategoryRanks();
    for (const auto &[number, rank] : expected)
        EXPECT_EQ(stored(number, "Rang").toInt(), rank) << number;
    // Category 0 takes no part in the numbering and keeps its rank.
    EXPECT_EQ(stored(0, "Rang").toInt(), -1);

    // The way back shifts the others down again: Reise returns to 3, and Sport is still untouched.
    MoveCategoryRank(CategoryByNumber(8), 2);
    EXPECT_EQ(CategoryByNumber(9)->Rang, 3);
    EXPECT_EQ(CategoryByNumber(4)->Rang, 6);
}

TEST_F(KategorieTest, ClearingAKeywordCategorySavesEveryCategoryThatUsedIt)
{
    TKategorie *own = NewCategory(QStringLiteral("Krimis"));
    own->Basis = CategoryByNumber(1);
    own->Rang = 15;
    // Slot 3 is used while 1 and 2 stay empty, so the count must go by filled slots and not by the
    // last one in use.
    own->StwGrp3 = genres;
    SaveCategory(own);
    EXPECT_EQ(own->StwGrpCount, 1);
    EXPECT_EQ(stored(100, "StwGrp3").toInt(), 1);

    // Changes records and rows in one call; the test saves nothing afterwards. It must reach both
    // the category that came with the database and the test's own.
    ClearStwGroupInCategories(genres);
    EXPECT_EQ(CategoryByNumber(1)->StwGrpCount, 0);
    EXPECT_EQ(own->StwGrpCount, 0);
    EXPECT_EQ(own->StwGrp3, StwNoneCategory());
    EXPECT_EQ(stored(1, "StwGrp1").toInt(), -1);
    EXPECT_EQ(stored(100, "StwGrp3").toInt(), -1);
    // The 2 in category 0 is no reference to a keyword category and must not be cleared.
    EXPECT_EQ(stored(0, "StwGrp1").toInt(), 2);
}

TEST_F(KategorieTest, ReplacingFunctionsAndClearingPersonCategories)
{
    TLookupInfo *regie = functions->ByNumber(1);
    TLookupInfo *kamera = functions->ByNumber(6);
    // Function 1 is replaced by 6 in categories 1 and 13 and written at once. Function 2 in the
    // next slot is not touched.
    ReplacePersFktInCategories(regie, kamera);
    EXPECT_EQ(CategoryByNumber(1)->PersFkt1, kamera);
    EXPECT_EQ(CategoryByNumber(13)->PersFkt1, kamera);
    EXPECT_EQ(stored(1, "PersFkt1").toInt(), 6);
    EXPECT_EQ(stored(13, "PersFkt1").toInt(), 6);
    EXPECT_EQ(stored(1, "PersFkt2").toInt(), 2);

    ClearPersGroupInCategories(PersCategoryByNumber(6));
    TKategorie *trick = CategoryByNumber(13);
    EXPECT_EQ(trick->PersGrp2, PersNoneCategory());
    // One filled person category is left once number 6 is taken out.
    EXPECT_EQ(trick->PersGrpCount, 1);
    EXPECT_EQ(stored(13, "PersGrp2").toInt(), -1);
    EXPECT_EQ(stored(13, "PersGrp3").toInt(), -1);
    EXPECT_EQ(stored(13, "PersFkt2").toInt(), 7); // the function stays
    EXPECT_EQ(stored(11, "PersGrp3").toInt(), -1);

    // The copy takes over names and references but not the number or the Standard flag, so it is
    // not mistaken for the stored category.
    TKategorie copy;
    CopyCategory(*trick, copy);
    EXPECT_EQ(copy.Name, QStringLiteral("Trickfilm"));
    EXPECT_EQ(copy.PersFkt1, kamera);
    EXPECT_EQ(copy.LfdNr, -1);
    EXPECT_FALSE(copy.Standard);

    CategoryByNumber(3)->Exportiert = true;
    ClearCategoryExportMarks();
    EXPECT_FALSE(CategoryByNumber(3)->Exportiert);
}

TEST_F(KategorieTest, ReferencesThatNoLongerExistLoadAsEmptySlots)
{
    TStwInfo *countries = StwCategoryByNumber(2);
    // Category 4 must load with an empty slot once this keyword category is gone. The slot is not
    // counted, and the next save writes -1.
    DeleteStwCategory(countries);
    LoadCategories();
    TKategorie *sport = CategoryByNumber(4);
    EXPECT_EQ(sport->StwGrp1, StwNoneCategory());
    EXPECT_EQ(sport->StwGrpCount, 0);
    SaveCategory(sport);
    EXPECT_EQ(stored(4, "StwGrp1").toInt(), -1);
}

TEST_F(KategorieTest, DeletingACategory)
{
    TKategorie *own = NewCategory(QStringLiteral("Krimis"));
    own->Basis = own;
    SaveCategory(own);
    TKategorie *derived = NewCategory(QStringLiteral("Alte Krimis"));
    derived->Basis = own;
    SaveCategory(derived);

    // Neither the unknown record nor an unsaved one is stored, so both calls must do nothing. The
    // unsaved record is not freed either, which is why the test deletes it.
    DeleteCategory(UnknownCategory());
    TKategorie *unsaved = NewCategory(QStringLiteral("Ungespeichert"));
    DeleteCategory(unsaved);
    delete unsaved;
    // The 15 categories of a new database plus the two saved here.
    EXPECT_EQ(CategoriesByNumber().Count(), 17);

    DeleteCategory(own);
    EXPECT_EQ(CategoriesByNumber().Count(), 16);
    EXPECT_EQ(CategoryByNumber(100), UnknownCategory());
    // An invalid value means that the row is gone, not just the record.
    EXPECT_FALSE(stored(100, "LfdNr").isValid());
    EXPECT_EQ(derived->Basis, UnknownCategory()); // never the freed record
}

TEST_F(KategorieTest, ACategoryWhoseRowHasGoneIsSavedOnceUnderANewNumber)
{
    TKategorie *own = NewCategory(QStringLiteral("Krimis"));
    own->Basis = own;
    SaveCategory(own);
    // Removes the row behind the back of the loaded record, which still has number 100.
    TMyTable *t = OpenDBTable(QStringLiteral("TVX2-Kategorien"), QString(), true, false, false);
    ASSERT_TRUE(t->findKey({ 100 }));
    t->remove();
    CloseTable(t);

    SaveCategory(own);
    // Saving writes a new row and chooses the number again; 100 is free, so it comes out the same.
    // The record is already in the three lists and must not be added a second time: 15 + 1 = 16 in
    // each.
    EXPECT_EQ(own->LfdNr, 100);
    EXPECT_EQ(CategoriesByNumber().Count(), 16);
    EXPECT_EQ(CategoriesByRank().Count(), 16);
    EXPECT_EQ(CategoriesByUse().Count(), 16);
}

// Uses no fixture, because its SetUp would load a complete catalogue, and here the table must lack
// a field.
TEST(KategorieOpenTest, AMissingFieldFailsTheOpening)
{
    testsupport::TempFolder temp;
    const QString folder = temp.path() + QStringLiteral("/DB");
    auto db = engine::Database::open(folder, engine::Database::Mode::Create);
    engine::TableDef broken = CatalogueTable(QStringLiteral("TVX2-Kategorien"));
    broken.fields.removeLast(); // PersFkt6
    db->createTable(broken);
    SetTablesFolder(folder);
    try {
        // The opening itself has to report the missing field by name, before any category is read.
        OpenCategories(nullptr);
        ADD_FAILURE() << "opened without PersFkt6";
    } catch (const ETabError &error) {
        EXPECT_EQ(error.Kind, 3);
        EXPECT_EQ(error.FieldName, QStringLiteral("PersFkt6"));
    }
    // No TearDown runs for this test, so it closes everything itself before the temporary folder
    // goes.
    CloseCategories();
    CloseAllTables();
}

} // namespace
