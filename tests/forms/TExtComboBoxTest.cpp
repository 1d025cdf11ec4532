// The captioned combo box over a lookup list.
#include "TExtComboBox.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "QStringPrinter.h"
#include "TDataComboBox.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TInfoLabel.h"
#include "TLookupClass.h"
#include "TMyImageList.h"
#include "TMyTable.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The classes list ("TVX2-Klassen") with three entries, shown in a
// captioned combo box "ECBKlasse" of a form.
class ExtComboBoxTest : public testing::Test
{
protected:
    // The table is created on disk and its folder set before the lookup class is created by table
    // name. The two handlers are assigned after LoadLookup, so nothing fired by this first filling
    // lands in the event log.
    void SetUp() override
    {
        const QString folder = temp.path() + "/DB";
        auto db = engine::Database::open(folder, engine::Database::Mode::Create);
        db->createTable(CatalogueTable("TVX2-Klassen"));
        SetTablesFolder(folder);
        lookup = TLookupClass::Create("TVX2-Klassen", QString::fromUtf8("(ohne Klasse)"));
        // The entries go in out of alphabetical order on purpose: sorted they read Action, Drama,
        // Western, unsorted Western, Drama, Action, so a test can tell the two orders apart.
        western = lookup->Add("Western");
        drama = lookup->Add("Drama");
        action = lookup->Add("Action");

        form.setObjectName("FrmMedium");
        box = new TExtComboBox(&form);
        box->setObjectName("ECBKlasse");
        box->SetCaption("Klasse:");
        box->setGeometry(8, 8, 300, 36);
        box->LoadLookup(*lookup, true);
        // Both handlers write to one log, so a test can check the order of the two events as well
        // as their number.
        box->OnChange = [this](QObject *) { events.push_back("change"); };
        box->OnChanged = [this](QObject *) { events.push_back("changed"); };
        form.resize(316, 52);
    }
    void TearDown() override
    {
        // The lookup goes before the tables are closed; the form and its box live on until the
        // fixture itself is destroyed.
        lookup.reset();
        CloseAllTables();
    }

    // Each step is one Down key, which moves the selection one entry down and has no effect on the
    // last entry.
    void chooseWithKeys(int steps)
    {
        box->ComboBox()->setFocus();
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(box->ComboBox(), Qt::Key_Down);
    }

    // Declared first and so destroyed last: the folder outlives the lookup and the form.
    testsupport::TempFolder temp;
    std::unique_ptr<TLookupClass> lookup;
    TLookupInfo *western = nullptr;
    TLookupInfo *drama = nullptr;
    TLookupInfo *action = nullptr;
    QWidget form;
    // A child of the form, which deletes it; it must not be deleted here.
    TExtComboBox *box = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(ExtComboBoxTest, ListsTheNoneEntryFirstThenTheEntries)
{
    EXPECT_EQ(box->Items().Texts(), QStringList({ "(ohne Klasse)", "Action", "Drama", "Western" }));
    EXPECT_EQ(box->Items().GetObject(0), lookup->NoneEntry());
    // With false the entries keep the order in which they were added, behind the none entry.
    // Loading again replaces the old list instead of adding to it.
    box->LoadLookup(*lookup, false);
    EXPECT_EQ(box->Items().Texts(), QStringList({ "(ohne Klasse)", "Western", "Drama", "Action" }));
    EXPECT_EQ(box->ComboBox()->NoneObject, lookup->NoneEntry());
    // Even with no row selected in the combo box, the box answers with the none entry and not with
    // a null pointer.
    box->ComboBox()->setCurrentIndex(-1);
    EXPECT_EQ(box->SelectedData(), lookup->NoneEntry());
}

TEST_F(ExtComboBoxTest, OnChangedFiresForTheFirstUserChangeAfterSelectData)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A selection made by code fires OnChange but not OnChanged; it also arms OnChanged for the
    // next change by the user.
    box->SelectData(drama);
    EXPECT_EQ(box->GetText(), "Drama");
    EXPECT_EQ(events, Events({ "change" }));
    box->SelectData(drama);
    EXPECT_EQ(events, Events({ "change" })) << "the selected entry again fires nothing";

    events.clear();
    // In the sorted list Drama is row 2 and Western row 3, so one Down key reaches Western, the
    // last row.
    chooseWithKeys(1);
    EXPECT_EQ(box->SelectedData(), western);
    chooseWithKeys(1);
    EXPECT_EQ(events, Events({ "changed", "change" })) << "the last entry: a key further changes nothing";
    // No SelectData came in between, so this second user change logs "change" alone.
    QTest::keyClick(box->ComboBox(), Qt::Key_Up);
    EXPECT_EQ(box->SelectedData(), drama);
    EXPECT_EQ(events, Events({ "changed", "change", "change" }));

    events.clear();
    // SelectData logs the first "change" and arms OnChanged again; the key to Drama then logs
    // "changed" before "change".
    box->SelectData(action);
    QTest::keyClick(box->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(events, Events({ "change", "changed", "change" }));

    // An unknown entry shows the none entry.
    TLookupInfo stranger;
    box->SelectData(&stranger);
    EXPECT_EQ(box->SelectedData(), lookup->NoneEntry());
}

TEST_F(ExtComboBoxTest, NewEntriesComeFromTheForm)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    box->SelectData(drama);
    events.clear();
    TLookupInfo *answer = nullptr;
    // The handler gets item as null and puts its answer there; leaving it null means no new entry.
    // It reads answer by reference, so assigning answer later steers the next click. An entry not
    // yet listed has to be added by the handler before it is returned.
    box->OnNewItem = [&](TExtComboBox *sender, void *&item) {
        EXPECT_EQ(item, nullptr);
        if (answer == nullptr)
            return;
        if (sender->Items().IndexOfObject(answer) < 0)
            sender->Items().AddObject(answer->Name, answer);
        item = answer;
    };
    // Two clicks are covered by the one check below: the first answers null, the second the entry
    // that is already selected.
    QTest::mouseClick(box->NewButton(), Qt::LeftButton);
    answer = drama;
    QTest::mouseClick(box->NewButton(), Qt::LeftButton);
    EXPECT_TRUE(events.empty()) << "nil or the selected entry changes nothing";

    answer = lookup->Add("Komödie");
    QTest::mouseClick(box->NewButton(), Qt::LeftButton);
    EXPECT_EQ(box->SelectedData(), answer);
    EXPECT_EQ(box->GetText(), QString::fromUtf8("Komödie"));
    // "changed" comes first because SelectData(drama) armed it and the two clicks without effect
    // did not use it up. The next new entry therefore logs only "change".
    EXPECT_EQ(events, Events({ "changed", "change" }));

    // The Insert key released in the combo box does the same.
    answer = lookup->Add("Thriller");
    box->ComboBox()->setFocus();
    QTest::keyClick(box->ComboBox(), Qt::Key_Insert);
    EXPECT_EQ(box->SelectedData(), answer);
    EXPECT_EQ(events, Events({ "changed", "change", "change" }));
}

TEST_F(ExtComboBoxTest, ReadOnlyShowsTheValueAsALabel)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    box->SelectData(western);
    box->SetReadOnly(true);
    EXPECT_TRUE(box->ReadOnlyLabel()->isVisible());
    EXPECT_FALSE(box->ComboBox()->isVisible());
    EXPECT_FALSE(box->NewButton()->isVisible());
    EXPECT_EQ(box->ReadOnlyLabel()->text(), "Western");
    box->SelectData(action);
    EXPECT_EQ(box->ReadOnlyLabel()->text(), "Action");

    // Enabling the box again must not enable the button while the box is read-only; leaving
    // read-only mode does that.
    box->setEnabled(false);
    box->setEnabled(true);
    EXPECT_FALSE(box->NewButton()->isEnabled());
    box->SetReadOnly(false);
    EXPECT_TRUE(box->NewButton()->isEnabled());
    EXPECT_TRUE(box->NewButton()->isVisible());
    EXPECT_FALSE(box->ReadOnlyLabel()->isVisible());
}

TEST_F(ExtComboBoxTest, Layout)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The combo box starts at the indent of 100 and is 160 wide, so it ends at 260. The button
    // starts at 264 and ends at 294, 6 short of the box's width of 300.
    const QRect combo = box->ComboBox()->geometry();
    EXPECT_EQ(combo.left(), 100);
    EXPECT_EQ(combo.width(), 300 - 100 - 30 - 10);
    EXPECT_EQ(box->NewButton()->geometry(), QRect(300 - 30 - 6, 3, 30, 30));
    EXPECT_EQ(box->CaptionLabel()->geometry(), QRect(4, 3, 92, 30));
    box->SetShowButton(false);
    // Without the button the combo box reaches to 6 pixels before the edge. QRect::right() is left
    // + width - 1, hence the extra 1.
    EXPECT_EQ(box->ComboBox()->geometry().right(), 300 - 6 - 1);
    box->SetNewStyle(false);
    EXPECT_EQ(box->NewButton()->size(), QSize(25, 25));
    EXPECT_EQ(box->ComboBox()->ItemHeight(), 19);
    box->SetIndent(60);
    EXPECT_EQ(box->ComboBox()->x(), 60);
    // The caption is 8 narrower than the indent: 100 gives 92, 60 gives 52.
    EXPECT_EQ(box->CaptionLabel()->width(), 52);
}

TEST_F(ExtComboBoxTest, Renders)
{
    auto *second = new TExtComboBox(&form);
    second->SetCaption("Sprache:");
    second->setGeometry(8, 48, 300, 36);
    // Here the list objects are plain numbers wrapped as pointers, so SelectData finds the entry
    // by the same wrapped value, without a lookup class.
    second->Items().AddObject("Deutsch", IntToObject(1));
    second->SelectData(IntToObject(1));
    second->SetReadOnly(true);
    box->SelectData(drama);
    form.resize(316, 92);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // QPixmap::save does not create folders, so the folder is made first. The test checks that the
    // picture was written, not how it looks.
    QDir().mkpath(TVX_SHOTS_DIR);
    EXPECT_TRUE(form.grab().save(QString(TVX_SHOTS_DIR) + "/extcombobox.png"));
}

} // namespace
