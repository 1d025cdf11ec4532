// The sets box over a keyword and a person category's pool and link tables.
#include "TSetsBox.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "EngineError.h"
#include "QStringPrinter.h"
#include "Sqlite.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TMyImageList.h"
#include "TMyTable.h"
#include "testsupport.h"

#include <QDir>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One keyword category (pool "TVX2-Stw_P0001", links "TVX2-Stw_L0001") and
// one person category (pool and links 0001), with the recording entry
// window's boxes bound to them.
class SetsBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are created through the database first and then opened by name alone, so
        // SetTablesFolder has to run before the first OpenDBTable.
        folder = temp.path() + "/DB";
        db = engine::Database::open(folder, engine::Database::Mode::Create);
        for (const engine::TableDef &def :
            { StwPoolTableDef(1), StwLinkTableDef(1), PersPoolTableDef(1), PersLinkTableDef(1) })
            db->createTable(def);
        SetTablesFolder(folder);
        stwPool = OpenDBTable(StwPoolTableName(1), QString(), true, false, false);
        stwLinks = OpenDBTable(StwLinkTableName(1), QString(), true, false, false);
        persPool = OpenDBTable(PersPoolTableName(1), QString(), true, false, false);
        persLinks = OpenDBTable(PersLinkTableName(1), QString(), true, false, false);
        // Column 0 is left unset here, and the tests count on numbers given in append order:
        // Abenteuer 1, Krimi 2, Western 3, Komödie 4, Drama 5. Reordering or inserting a text
        // shifts the numbers in nearly every expectation below.
        for (const char *text : { "Abenteuer", "Krimi", "Western", "Komödie", "Drama" }) {
            stwPool->append();
            stwPool->setValue(1, QString::fromUtf8(text));
            stwPool->post();
        }
        // Albers becomes person 1 and Knef person 2. Column 1 holds the last name and column 2 the
        // first name, the reverse of the order in which the persons box lists its fields.
        for (auto [last, first] : { std::pair { "Albers", "Hans" }, { "Knef", "Hildegard" } }) {
            persPool->append();
            persPool->setValue(1, QString::fromUtf8(last));
            persPool->setValue(2, QString::fromUtf8(first));
            persPool->post();
        }
        // Stored out of order, and another recording's links beside them.
        for (auto [recording, position, keyword] :
            { std::tuple { 10, 2, 5 }, { 10, 0, 2 }, { 10, 1, 4 }, { 11, 0, 1 } })
            addStwLink(recording, 0, position, keyword);

        // The form is the parent and deletes both boxes. Each box works on the same TMyTable
        // objects the fixture holds, so a range or cursor moved on one side is seen by the other.
        keywords = new TSetsBox(&form);
        keywords->setObjectName("SBStichworte1");
        keywords->setTitle("Genres: ");
        keywords->FieldNames = "Text";
        keywords->SetDetailTable(stwPool);
        keywords->SetLinkTable(stwLinks);
        keywords->setGeometry(8, 8, 240, 200);
        persons = new TSetsBox(&form);
        persons->setObjectName("SBPersonen1");
        persons->setTitle("Darsteller: ");
        persons->FieldNames = "Vorname;Nachname";
        persons->SetDetailTable(persPool);
        persons->SetLinkTable(persLinks);
        persons->setGeometry(256, 8, 240, 200);
        form.setObjectName("FrmEingabe");
        form.resize(504, 216);
    }

    // Runs before the fixture's members are destroyed, so the tables are closed while their
    // temporary folder still exists. The raw table pointers must not be used after this.
    void TearDown() override { CloseAllTables(); }

    // Writes a link row straight into the table, past the box, so a test can set up positions in
    // any order or a keyword number that the pool lacks.
    void addStwLink(int recording, int scene, int position, int keyword)
    {
        stwLinks->append();
        stwLinks->setValue(0, recording);
        stwLinks->setValue(1, scene);
        stwLinks->setValue(2, position);
        stwLinks->setValue(3, keyword);
        stwLinks->post();
    }

    // (position, keyword) of a recording's keyword links in key order.
    std::vector<std::pair<int, int>> stwLinksOf(int recording)
    {
        std::vector<std::pair<int, int>> links;
        // The range fixes just the first key column, so links of every scene of the recording are
        // included.
        stwLinks->setRange({ recording }, { recording });
        for (stwLinks->first(); !stwLinks->eof(); stwLinks->next())
            links.emplace_back(int(stwLinks->asInteger(2)), int(stwLinks->asInteger(3)));
        // The box under test uses this same table object. A range left in place would hide other
        // recordings' rows from its next load or save.
        stwLinks->cancelRange();
        return links;
    }

    testsupport::TempFolder temp;
    QString folder;
    // Kept so that a test can run SQL on the connection itself, as the failing save does.
    std::shared_ptr<engine::Database> db;
    TMyTable *stwPool = nullptr;
    TMyTable *stwLinks = nullptr;
    TMyTable *persPool = nullptr;
    TMyTable *persLinks = nullptr;
    QWidget form;
    TSetsBox *keywords = nullptr;
    TSetsBox *persons = nullptr;
};

using Links = std::vector<std::pair<int, int>>;

TEST_F(SetsBoxTest, LoadsAMastersEntriesInPositionOrderWithTheirTexts)
{
    // The key is recording and scene. The rows were stored with positions 2, 0, 1 for keywords 5,
    // 2, 4, so reading by position gives 2, 4, 5, and recording 11's link stays out.
    keywords->LoadItems({ 10, 0 }, false);
    EXPECT_EQ(keywords->ItemNumbers(), QList<int>({ 2, 4, 5 }));
    EXPECT_EQ(keywords->ItemText(0), "Krimi");
    EXPECT_EQ(keywords->ItemText(1), QString::fromUtf8("Komödie"));
    EXPECT_FALSE(keywords->Modified());
    EXPECT_EQ(keywords->MasterKey(), TDynIntArray({ 10, 0 }));

    // A link to a keyword that is gone gets the empty text.
    addStwLink(12, 0, 0, 99);
    keywords->LoadItems({ 12, 0 }, true);
    // The entry itself is kept although its pool row is missing; just its text is blank.
    ASSERT_EQ(keywords->Count(), 1);
    EXPECT_EQ(keywords->ItemText(0), "");

    // Persons: the fields in FieldNames order, joined or formatted.
    persons->AddItems({ 2, 1, 2 });
    // AddItems drops numbers that are already listed, also within one call: the second 2 is
    // skipped.
    EXPECT_EQ(persons->ItemNumbers(), QList<int>({ 2, 1 }));
    EXPECT_EQ(persons->ItemText(0), "Hildegard Knef");
    // The placeholders index FieldNames, not the table's columns: %0 is Vorname and %1 is
    // Nachname. Person 1 therefore reads "Albers, Hans", and RedrawTexts brings entries already
    // listed up to date.
    persons->FormatStr = "%1:s, %0:s";
    persons->RedrawTexts();
    EXPECT_EQ(persons->ItemText(1), "Albers, Hans");
    // Assigning an unknown field name goes through unnoticed; the error comes when the texts are
    // next built from the pool.
    persons->FieldNames = "Vorname;Geburtstag";
    EXPECT_THROW(persons->RedrawTexts(), ETabError);
}

TEST_F(SetsBoxTest, SavingRenumbersPositionsAndReportsEveryRow)
{
    keywords->LoadItems({ 10, 0 }, false);
    // The log holds "-number" for a deleted row and "+number@position" for an inserted one, so a
    // single comparison checks contents and order together.
    std::vector<std::string> events;
    keywords->OnRecordDelete = [&](TCustomSetsBox *, int nr) { events.push_back("-" + std::to_string(nr)); };
    keywords->OnRecordInsert = [&](TCustomSetsBox *, int nr, int pos) {
        events.push_back("+" + std::to_string(nr) + "@" + std::to_string(pos));
    };

    // Unmodified: nothing is touched, even under another key.
    keywords->SaveItems({ 13, 0 });
    EXPECT_TRUE(stwLinksOf(13).empty());
    EXPECT_TRUE(events.empty());

    // Row 2 is keyword 5, and moving it up gives 2, 5, 4. Of the added 1 and 4, the 4 is already
    // there, so just 1 is appended.
    keywords->ListBox()->setCurrentRow(2);
    keywords->MoveUp();
    keywords->AddItems({ 1, 4 });
    EXPECT_EQ(keywords->ItemNumbers(), QList<int>({ 2, 5, 4, 1 }));
    keywords->SaveItems({ 10, 0 });
    // Positions are counted afresh from 0 in list order, whatever the rows held before.
    EXPECT_EQ(stwLinksOf(10), Links({ { 0, 2 }, { 1, 5 }, { 2, 4 }, { 3, 1 } }));
    EXPECT_EQ(stwLinksOf(11), Links({ { 0, 1 } }));
    // Saving replaces all rows of the master instead of comparing them: first the old ones go in
    // their old order, then the whole list is written, so keyword 2 is reported twice although it
    // kept position 0.
    EXPECT_EQ(events, std::vector<std::string>({ "-2", "-4", "-5", "+2@0", "+5@1", "+4@2", "+1@3" }));
    EXPECT_TRUE(keywords->Modified()) << "saving leaves the flag set";
}

TEST_F(SetsBoxTest, LoadingAsModifiedCopiesToAnotherMaster)
{
    // Passing true marks the loaded entries as modified. Without that, SaveItems would return
    // without writing, and the copy under recording 20 would stay empty.
    keywords->LoadItems({ 10, 0 }, true);
    EXPECT_TRUE(keywords->Modified());
    keywords->SaveItems({ 20, 0 });
    EXPECT_EQ(stwLinksOf(20), Links({ { 0, 2 }, { 1, 4 }, { 2, 5 } }));
    // The rows deleted by a save are those of the key passed to it, not of the key that was
    // loaded, so the source keeps its three links.
    EXPECT_EQ(stwLinksOf(10).size(), 3u);

    int changes = 0;
    keywords->OnChanged = [&](TCustomSetsBox *) { ++changes; };
    keywords->LoadItems({ 30, 0 }, true);
    EXPECT_FALSE(keywords->Modified()) << "no rows, nothing to copy";
    keywords->AddItems({ 3 });
    keywords->AddItems({ 1 });
    // OnChanged reports the step from unmodified to modified, not each edit: the first AddItems
    // raises it and the second finds the flag already set.
    EXPECT_EQ(changes, 1);
    // Clear resets the flag and forgets the master key along with the entries.
    keywords->Clear();
    EXPECT_FALSE(keywords->Modified());
    EXPECT_TRUE(keywords->MasterKey().empty());
}

TEST_F(SetsBoxTest, AFailedSaveKeepsTheOldLinks)
{
    keywords->LoadItems({ 10, 0 }, false);
    // The list is now 2, 4, 5, 1, 3 for positions 0 to 4, so the trigger on position 2 stops the
    // save at keyword 5.
    keywords->AddItems({ 1, 3 });
    int events = 0;
    // Both handlers feed one counter. It has to stay at 0 on failure, which means the box may
    // report rows only once the whole save has succeeded.
    keywords->OnRecordDelete = [&](TCustomSetsBox *, int) { ++events; };
    keywords->OnRecordInsert = [&](TCustomSetsBox *, int, int) { ++events; };
    // The third new row fails, after the old rows are deleted and two new
    // ones are written.
    db->connection().exec(
        QStringLiteral("CREATE TEMP TRIGGER \"fail\" BEFORE INSERT ON main.\"TVX2-Stw_L0001\" "
                       "WHEN NEW.\"Position\" = 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(keywords->SaveItems({ 10, 0 }), engine::EngineError);
    // The deletes and the two finished inserts are undone together, so the master is back at its
    // old links rather than left empty or half written.
    EXPECT_EQ(stwLinksOf(10), Links({ { 0, 2 }, { 1, 4 }, { 2, 5 } }));
    EXPECT_EQ(stwLinksOf(11), Links({ { 0, 1 } }));
    EXPECT_EQ(events, 0) << "nothing was saved, so nothing is reported";
    // The entries and the flag survive the failure, which lets the same SaveItems call be repeated
    // without entering anything again.
    EXPECT_TRUE(keywords->Modified());
    EXPECT_EQ(keywords->ItemNumbers(), QList<int>({ 2, 4, 5, 1, 3 }));

    db->connection().exec(QStringLiteral("DROP TRIGGER \"fail\""));
    keywords->SaveItems({ 10, 0 });
    EXPECT_EQ(stwLinksOf(10), Links({ { 0, 2 }, { 1, 4 }, { 2, 5 }, { 3, 1 }, { 4, 3 } }));
    // Three old rows deleted and five new rows inserted; the failed attempt adds nothing to the
    // count.
    EXPECT_EQ(events, 8);
}

TEST_F(SetsBoxTest, InsertingPutsTheNewEntryBeforeTheSelectedOne)
{
    keywords->LoadItems({ 10, 0 }, false);
    // The handler hands over the number of the new entry through its reference argument. Row 1 is
    // keyword 4, so 3 lands between 2 and 4.
    keywords->OnItemNew = [](TCustomSetsBox *, TMyTable *, int &item) { item = 3; };
    keywords->ListBox()->setCurrentRow(1);
    keywords->InsertNewItem();
    EXPECT_EQ(keywords->ItemNumbers(), QList<int>({ 2, 3, 4, 5 }));
    EXPECT_EQ(keywords->ItemText(1), "Western");
    EXPECT_TRUE(keywords->Modified());

    // Sorted, the entries stand in text order, wherever they were added.
    keywords->SetSorted(true);
    keywords->AddItems({ 1 });
    EXPECT_EQ(keywords->ListBox()->item(0)->text(), "Abenteuer");
    // ItemNumbers follows the order shown: Abenteuer 1, Drama 5, Komödie 4, Krimi 2, Western 3.
    EXPECT_EQ(keywords->ItemNumbers(), QList<int>({ 1, 5, 4, 2, 3 }));
}

TEST_F(SetsBoxTest, PersonLinksCarryTheFunction)
{
    // The persons' key has a third part, the function, so one recording and scene can hold
    // separate lists. What is saved under function 3 must not show under function 4.
    persons->LoadItems({ 10, 0, 3 }, false);
    persons->AddItems({ 1, 2 });
    persons->SaveItems({ 10, 0, 3 });
    persons->LoadItems({ 10, 0, 4 }, false);
    EXPECT_EQ(persons->Count(), 0);
    persons->LoadItems({ 10, 0, 3 }, false);
    EXPECT_EQ(persons->ItemNumbers(), QList<int>({ 1, 2 }));
    persLinks->first();
    // With the function in column 2, position and person number move to columns 3 and 4, one
    // further than in the keyword links.
    EXPECT_EQ(persLinks->asInteger(2), 3);
    EXPECT_EQ(persLinks->asInteger(3), 0);
    EXPECT_EQ(persLinks->asInteger(4), 1);
}

// Tab into an empty list changes the screen: its rows area is framed while
// it has the focus, and the frame goes with the focus.
TEST_F(SetsBoxTest, AFocusedEmptyListShowsItsFocus)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    keywords->LoadItems({ 99, 0 }, false);
    QListWidget *list = keywords->ListBox();
    ASSERT_EQ(list->count(), 0);
    // Pending events are handled before the picture is taken, so a repaint caused by the focus
    // change is already in it.
    const auto shot = [list] {
        QApplication::processEvents();
        return list->grab().toImage();
    };
    // The focus starts in the other box of the same active window, so the two pictures differ by
    // the list's focus alone and not by window activation.
    persons->ListBox()->setFocus();
    const QImage unfocused = shot();
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_NE(shot(), unfocused);
    persons->ListBox()->setFocus();
    EXPECT_EQ(shot(), unfocused);
}

TEST_F(SetsBoxTest, KeysAndClicksInTheList)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    keywords->LoadItems({ 10, 0 }, false);
    QListWidget *list = keywords->ListBox();
    // OnItemNew returns this variable, so each step below can choose which number is offered next.
    int nextNew = 3;
    keywords->OnItemNew = [&](TCustomSetsBox *, TMyTable *table, int &item) {
        EXPECT_EQ(table, stwPool);
        item = nextNew;
    };
    int edits = 0;
    keywords->OnItemEdit = [&](TCustomSetsBox *, TMyTable *, int &item) {
        ++edits;
        // Keyword 2 is handed back unchanged, as for Enter further down. Any other number gets -1,
        // as for the double click on keyword 4.
        item = item == 2 ? 2 : -1;
    };
    bool allowDelete = false;
    // The handler decides through its reference argument; while allowDelete is false the entry has
    // to stay. The text check holds because the one entry removed below is keyword 2.
    keywords->OnItemDelete = [&](TCustomSetsBox *, const QString &text, bool &remove) {
        EXPECT_EQ(text, "Krimi");
        remove = allowDelete;
    };

    list->setFocus();
    list->setCurrentRow(0);
    EXPECT_FALSE(keywords->BtnUp()->isEnabled());
    EXPECT_TRUE(keywords->BtnDown()->isEnabled());
    // Shift+Up on the first entry is the list's own key.
    QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(keywords->ItemNumbers(), QList<int>({ 2, 4, 5 }));
    EXPECT_FALSE(keywords->Modified());
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down moves the entry itself, and the selection travels with it from row 0 to row 1.
    EXPECT_EQ(keywords->ItemNumbers(), QList<int>({ 4, 2, 5 }));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(keywords->Modified());

    // Enter edits only when its press went to the list.
    QTest::keyRelease(list, Qt::Key_Return);
    EXPECT_EQ(edits, 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(edits, 1);

    // Insert adds before nothing: it appends; a click below the entries too.
    QTest::keyClick(list, Qt::Key_Insert);
    // Row 1 is current, yet the new 3 goes to the end, unlike InsertNewItem, which puts it before
    // the current row.
    EXPECT_EQ(keywords->ItemNumbers(), QList<int>({ 4, 2, 5, 3 }));
    nextNew = 1;
    // Five pixels above the bottom edge lies below the four entries, so the click hits empty
    // space.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
    EXPECT_EQ(keywords->ItemNumbers(), QList<int>({ 4, 2, 5, 3, 1 }));
    // A number already listed is not added again.
    QTest::mouseClick(keywords->BtnNew(), Qt::LeftButton);
    // The handler still offers 1, which the click before has just added.
    EXPECT_EQ(keywords->Count(), 5);

    // Right button selects; the remove button asks first.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(list->currentRow(), 1);
    QTest::mouseClick(keywords->BtnDelete(), Qt::LeftButton);
    EXPECT_EQ(keywords->Count(), 5);
    allowDelete = true;
    QTest::mouseClick(keywords->BtnDelete(), Qt::LeftButton);
    EXPECT_EQ(keywords->ItemNumbers(), QList<int>({ 4, 5, 3, 1 }));
    // The row stays current after the removal, now holding keyword 5, which moved up into it.
    EXPECT_EQ(list->currentRow(), 1);

    // Double click edits; read-only boxes are never edited.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(edits, 2);
    keywords->SetReadOnly(true);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(edits, 2);
}

TEST_F(SetsBoxTest, ReadOnlyAndSortedLayouts)
{
    // isVisible is false for a child of a hidden window, so the button checks need the form on
    // screen.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto visible = [](TSetsBox *box) {
        return std::vector<bool> { box->BtnNew()->isVisible(), box->BtnDelete()->isVisible(),
            box->BtnUp()->isVisible(), box->BtnDown()->isVisible() };
    };
    EXPECT_EQ(visible(keywords), std::vector<bool>({ true, true, true, true }));
    // For the box of 240 by 200 this gives a list 200 wide and 145 high, leaving room for the move
    // buttons beside it and the other two below.
    EXPECT_EQ(keywords->ListBox()->geometry(), QRect(4, 18, 240 - 26 - 14, 200 - 55));
    keywords->SetSorted(true);
    EXPECT_EQ(visible(keywords), std::vector<bool>({ true, true, false, false }));
    // Sorted entries cannot be moved by hand, so both move buttons go and the list widens from 200
    // to 230.
    EXPECT_EQ(keywords->ListBox()->width(), 230);
    keywords->SetSorted(false);
    keywords->SetReadOnly(true);
    EXPECT_EQ(visible(keywords), std::vector<bool>({ false, false, false, false }));
    EXPECT_EQ(keywords->ListBox()->frameShape(), QFrame::NoFrame);
    // Without any buttons the list also grows downwards, from 145 to 176.
    EXPECT_EQ(keywords->ListBox()->height(), 200 - 24);

    keywords->SetReadOnly(false);
    keywords->SetHintListBox("Stichworte der Aufnahme");
    EXPECT_EQ(static_cast<TCustomSetsBox *>(keywords)->GetHintListBox(), "Stichworte der Aufnahme");
    keywords->SetButtonWidth(80);
    EXPECT_EQ(keywords->BtnNew()->width(), 80);
    // Two buttons of 80 and a gap of 4 make 164, centred in 240: the first starts at 38 and the
    // second at 122.
    EXPECT_EQ(keywords->BtnNew()->x(), (240 - 164) / 2);
    EXPECT_EQ(keywords->BtnDelete()->x(), (240 - 164) / 2 + 84);
    EXPECT_EQ(keywords->BtnNew()->geometry().bottom(), 200 - 5);
}

TEST_F(SetsBoxTest, ItsOwnEnabledFlagSwitchesListAndButtons)
{
    keywords->LoadItems({ 10, 0 }, false);
    // The middle row gives the remove and up buttons a reason to be enabled, so their state later
    // shows the effect of the switch alone.
    keywords->ListBox()->setCurrentRow(1);
    EXPECT_TRUE(keywords->BtnDelete()->isEnabled());
    // The box answers the switch with its own Enabled flag and passes it on to its list and
    // buttons, while Qt's isEnabled on the box stays true.
    SwitchChildrenEnabled(&form, false, EnablingOrder::ChildrenFirst);
    EXPECT_FALSE(keywords->Enabled());
    EXPECT_TRUE(keywords->isEnabled()) << "the box itself stays live";
    for (QWidget *control : std::initializer_list<QWidget *> { keywords->ListBox(), keywords->BtnNew(),
             keywords->BtnDelete(), keywords->BtnUp(), keywords->BtnDown() })
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    SwitchChildrenEnabled(&form, true, EnablingOrder::ChildrenFirst);
    EXPECT_TRUE(keywords->ListBox()->isEnabled());
    EXPECT_TRUE(keywords->BtnDelete()->isEnabled());
    EXPECT_TRUE(keywords->BtnUp()->isEnabled());
}

TEST_F(SetsBoxTest, ATabSplitsTheTextAtAShareOfTheWidth)
{
    // The handler replaces the pool's text. Two narrow letters around a tab leave two clear spots
    // of ink to measure.
    keywords->OnItemLoad = [](TCustomSetsBox *, int, QString &text) { text = "I\tI"; };
    keywords->AddItems({ 1 });
    // The negative value is a percentage of the width, so the second part should start at half of
    // it.
    keywords->SetTab(-50);
    // A selected or current row could be painted with a dark highlight, which the pixel search
    // would take for ink.
    keywords->ListBox()->clearSelection();
    keywords->ListBox()->setCurrentRow(-1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidget *viewport = keywords->ListBox()->viewport();
    const QImage shot = viewport->grab().toImage();
    const QRect row = keywords->ListBox()->visualItemRect(keywords->ListBox()->item(0));
    // Collects, from left to right, each pixel column that has a dark pixel within the entry's
    // row.
    QList<int> inkColumns;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (qGray(shot.pixel(x, y)) < 100) {
                inkColumns.append(x);
                break;
            }
    ASSERT_FALSE(inkColumns.isEmpty());
    EXPECT_LT(inkColumns.first(), 10);
    const int half = viewport->width() / 2;
    // The first letter has to lie within the first ten pixels, so the next ink beyond them is the
    // second letter. It may begin up to 8 pixels right of the middle.
    const auto second = std::find_if(inkColumns.begin(), inkColumns.end(), [](int x) { return x > 10; });
    ASSERT_NE(second, inkColumns.end());
    EXPECT_GE(*second, half);
    EXPECT_LE(*second, half + 8);
}

TEST_F(SetsBoxTest, Renders)
{
    keywords->LoadItems({ 10, 0 }, false);
    keywords->ListBox()->setCurrentRow(1);
    persons->AddItems({ 1, 2 });
    // Puts the read-only layout next to the editable one in the same picture.
    persons->SetReadOnly(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Saving an image does not create missing folders. The test checks just that the picture was
    // written, not how it looks.
    QDir().mkpath(TVX_SHOTS_DIR);
    EXPECT_TRUE(form.grab().save(QString(TVX_SHOTS_DIR) + "/setsbox.png"));
}

} // namespace
