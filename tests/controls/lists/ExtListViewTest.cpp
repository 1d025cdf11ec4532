/*
 * Drives an editable, reorderable list control through its buttons, popup menu, keys and drop
 * method, and checks the entries, the enabled commands and the Modified flag after the steps. The
 * fixture builds a new form with four entries for each test. A test plays the owner by assigning
 * the view's handlers, and the bool reference a handler receives decides whether an insert, edit
 * or delete goes through. Editing, moving and deleting act on the selected entry, so a row is
 * selected before a command is pressed.
 */
#include "Exception.h"
#include "TCustomZorPanel.h"
#include "TExtListView.h"
#include "TImgSpeedBtn.h"
#include "TMyImageList.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ExtListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        form->resize(300, 240);
        // The form is the parent and deletes the view, so the raw pointer is valid only as long as
        // the form lives.
        view = new TExtListView(form.get());
        view->setGeometry(0, 0, 300, 240);
        view->SetCaption("Kassettentypen");
        // Attached before the first entry is added, so the insertions below are checked too. In
        // Warning mode a broken model is logged and does not by itself fail the test.
        tester = std::make_unique<QAbstractItemModelTester>(
            view->GetItems()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        // Gives E-60, E-120, E-180 and E-240, each tied to the address of its own data element, so
        // a test can tell whether an entry kept its data after a move.
        for (int i = 0; i < 4; ++i)
            view->AddItem(QString("E-%1").arg(i * 60 + 60), &data[i]);
        form->show();
        // A fatal failure here makes GoogleTest skip the test body, so no key or mouse event goes
        // to a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QStringList captions() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }

    QListWidget *list() const { return view->GetItems(); }
    void select(int row) { list()->setCurrentRow(row); }

    // Compares the whole text including the "&" of the shortcut, so "Löschen" would not find
    // "&Löschen". An unknown text gives nullptr, which the callers dereference unchecked.
    QAction *menuItem(const QString &text) const
    {
        for (QAction *action : view->PopupMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    QLineEdit *openEditor()
    {
        // Closed editors go with the next deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Qt item views make their editors children of the viewport, so nullptr here means that no
        // line edit is open.
        return list()->viewport()->findChild<QLineEdit *>();
    }

    std::unique_ptr<QWidget> form;
    TExtListView *view = nullptr;
    // Declared after form and therefore destroyed before it, while the model it watches still
    // exists.
    std::unique_ptr<QAbstractItemModelTester> tester;
    int data[4] = { 0, 1, 2, 3 };
};

} // namespace

TEST_F(ExtListViewTest, StartsWithOnlyNewEnabled)
{
    EXPECT_EQ(view->PopupMenu()->objectName(), "ELVPopup");
    EXPECT_TRUE(view->BtnNew()->isEnabled());
    // Nothing is selected yet, so the commands that need an entry have to be off.
    for (TImgSpeedBtn *button : { view->BtnChange(), view->BtnDelete(), view->BtnUp(), view->BtnDown() })
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(menuItem("&Neu")->isEnabled());
    for (const char *text :
        { "&Ändern", "&Löschen", "Nach &Oben", "Nach &Unten", "Zum &Anfang", "Zum &Ende" })
        EXPECT_FALSE(menuItem(text)->isEnabled()) << text;
    EXPECT_EQ(view->BtnNew()->toolTip(), "Neuen Eintrag in Liste einfügen");
    EXPECT_EQ(view->BtnUp()->toolTip(), "Markierten Eintrag um eine\nPosition nach oben verschieben.");
    EXPECT_EQ(view->RankBar()->Caption(), "Reihenfolge ändern");
    EXPECT_EQ(view->BtnNew()->EnabledIndex(), 14);
}

TEST_F(ExtListViewTest, SelectionSetsTheMoveAndEditCommands)
{
    bool canDelete = true;
    // Captures canDelete by reference, so changing the variable later changes the answer without
    // assigning a new handler.
    view->OnCanDelete = [&](TExtListView *, QListWidgetItem *, bool &can) { can = canDelete; };
    // The first row has nothing above it: both ways up are off, both ways down are on.
    select(0);
    EXPECT_FALSE(view->BtnUp()->isEnabled());
    EXPECT_FALSE(menuItem("Zum &Anfang")->isEnabled());
    EXPECT_TRUE(view->BtnDown()->isEnabled());
    EXPECT_TRUE(menuItem("Zum &Ende")->isEnabled());
    EXPECT_TRUE(view->BtnChange()->isEnabled());
    EXPECT_TRUE(view->BtnDelete()->isEnabled());
    canDelete = false;
    // The last of the four rows is the mirror case. Delete is off as well, this time because the
    // handler refuses and not for want of a selection.
    select(3);
    EXPECT_TRUE(view->BtnUp()->isEnabled());
    EXPECT_FALSE(view->BtnDown()->isEnabled());
    EXPECT_FALSE(view->BtnDelete()->isEnabled());
    EXPECT_FALSE(menuItem("&Löschen")->isEnabled());
}

TEST_F(ExtListViewTest, NewOnlyThroughTheOwnersEvent)
{
    // Without a handler neither the key nor the button may add an empty entry.
    QTest::keyClick(list(), Qt::Key_Insert);
    view->BtnNew()->Click();
    EXPECT_EQ(list()->count(), 4);
    bool accept = false;
    int extra = 9;
    // The handler fills the entry it is given, and ok then decides whether the entry stays in the
    // list.
    view->OnNewItem = [&](TExtListView *, QListWidgetItem *item, bool &ok) {
        item->setText("E-300");
        // Stored as an integer under UserRole, the form from which ItemData has to give back the
        // same pointer below.
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&extra)));
        ok = accept;
    };
    // The handler runs and sets a text, but leaves ok false, so the count stays at 4.
    view->BtnNew()->Click();
    EXPECT_EQ(list()->count(), 4);
    accept = true;
    QTest::keyClick(list(), Qt::Key_Insert);
    ASSERT_EQ(list()->count(), 5);
    EXPECT_EQ(view->GetSelected()->text(), "E-300");
    EXPECT_EQ(TExtListView::ItemData(view->GetSelected()), &extra);
    // An accepted new entry does not count as a modification, unlike a move or a delete.
    EXPECT_FALSE(view->Modified);
}

TEST_F(ExtListViewTest, MovesKeepCaptionAndDataAndSetModified)
{
    select(1);
    // E-120 changes places with E-180 and stays selected, so further clicks go on moving the same
    // entry.
    view->BtnDown()->Click();
    EXPECT_EQ(captions(), (QStringList { "E-60", "E-180", "E-120", "E-240" }));
    EXPECT_EQ(view->GetSelected()->text(), "E-120");
    EXPECT_TRUE(view->Modified);
    view->Modified = false;
    // Two clicks carry E-120 from row 2 over row 1 to row 0, where moving up is switched off.
    view->BtnUp()->Click();
    view->BtnUp()->Click();
    EXPECT_EQ(captions(), (QStringList { "E-120", "E-60", "E-180", "E-240" }));
    EXPECT_FALSE(view->BtnUp()->isEnabled());
    menuItem("Zum &Ende")->trigger();
    EXPECT_EQ(captions(), (QStringList { "E-60", "E-180", "E-240", "E-120" }));
    // E-120 was created with the second data element and must still carry it after four moves.
    EXPECT_EQ(TExtListView::ItemData(view->GetSelected()), &data[1]);
    EXPECT_FALSE(view->BtnDown()->isEnabled());
    menuItem("Zum &Anfang")->trigger();
    EXPECT_EQ(captions(), (QStringList { "E-120", "E-60", "E-180", "E-240" }));
    EXPECT_TRUE(view->Modified);
}

TEST_F(ExtListViewTest, DropsMoveTheSelectedEntry)
{
    select(0);
    // E-60 goes in front of the entry that was at row 2. Taking it out of row 0 shifts that entry
    // up, so E-60 ends at row 1.
    view->DropOn(2);
    EXPECT_EQ(captions(), (QStringList { "E-120", "E-60", "E-180", "E-240" }));
    // A negative row stands for a drop behind the last entry.
    view->DropOn(-1);
    EXPECT_EQ(captions(), (QStringList { "E-120", "E-180", "E-240", "E-60" }));
    view->Modified = false;
    view->DropOn(3); // on itself
    EXPECT_FALSE(view->Modified);
    // A disabled view ignores the drop, although the selected entry could move to row 0.
    view->SetEnabled(false);
    view->DropOn(0);
    EXPECT_FALSE(view->Modified);
}

TEST_F(ExtListViewTest, DeleteAsksTheOwner)
{
    bool accept = false;
    view->OnDeleteItem = [&](TExtListView *, QListWidgetItem *, bool &ok) { ok = accept; };
    select(1);
    // The refused delete must leave both the entry and the Modified flag as they were.
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(list()->count(), 4);
    EXPECT_FALSE(view->Modified);
    accept = true;
    // Row 1 is still selected after the refusal, so the button acts on E-120 without a new
    // selection.
    view->BtnDelete()->Click();
    EXPECT_EQ(captions(), (QStringList { "E-60", "E-180", "E-240" }));
    EXPECT_TRUE(view->Modified);
}

TEST_F(ExtListViewTest, InPlaceEditing)
{
    struct Case
    {
        const char *typed;
        bool accept;
        const char *expected;
        // How often OnEditItem must be asked: once for a real change, not at all when the text is
        // blank or unchanged.
        int editEvents;
    };
    const Case cases[] = {
        { "E-90", true, "E-90", 1 }, { "E-95", false, "E-60", 1 }, // refused: the old caption comes back
        { "   ", true, "E-60", 0 }, // blanks change nothing
        { "E-60", true, "E-60", 0 }, // unchanged
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Undoes the accepted "E-90" of the first case, so each case starts from the same caption.
        list()->item(0)->setText("E-60");
        int editEvents = 0, begins = 0, ends = 0;
        view->OnEditItem = [&](TExtListView *, QListWidgetItem *, bool &ok) {
            ++editEvents;
            ok = c.accept;
        };
        view->OnBeginEdit = [&](TExtListView *) { ++begins; };
        view->OnEndEdit = [&](TExtListView *) { ++ends; };
        select(0);
        QTest::keyClick(list(), Qt::Key_F2);
        QLineEdit *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(view->Editing());
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's own delegates commit a Return through a queued call, so pending events are run
        // before the results are read.
        QApplication::processEvents();
        EXPECT_EQ(list()->item(0)->text(), c.expected);
        EXPECT_EQ(editEvents, c.editEvents);
        // Begin and end come exactly once per edit, whether the text was accepted, refused or
        // never offered to the owner.
        EXPECT_EQ(begins, 1);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(view->Editing());
        // The handlers refer to variables of this loop pass and must not stay assigned beyond it.
        view->OnEditItem = nullptr;
        view->OnBeginEdit = nullptr;
        view->OnEndEdit = nullptr;
    }
    // Escape ends the edit without a change.
    select(1);
    view->BtnChange()->Click();
    QLineEdit *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("anders");
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(list()->item(1)->text(), "E-120");
    EXPECT_FALSE(view->Editing());
}

TEST_F(ExtListViewTest, OwnersEditReplacesInPlaceEditing)
{
    int calls = 0;
    // With this handler assigned, editing is the owner's business and the view must not open its
    // own editor.
    view->OnBtnEdit = [&](TExtListView *, QListWidgetItem *item) {
        ++calls;
        EXPECT_EQ(item->text(), "E-120");
    };
    select(1);
    QTest::keyClick(list(), Qt::Key_F2);
    EXPECT_EQ(calls, 1);
    const QRect rect = list()->visualItemRect(list()->item(1));
    // A click comes before the double click, as with a real mouse. Together they may add only one
    // call, taking the count from 1 to 2.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_FALSE(view->Editing());
}

TEST_F(ExtListViewTest, DisablingBlocksEverythingAndEnablingOffersNew)
{
    // Both handlers are assigned so that the unchanged count below cannot be put down to a missing
    // one.
    view->OnNewItem = [](TExtListView *, QListWidgetItem *item, bool &) { item->setText("neu"); };
    view->OnDeleteItem = [](TExtListView *, QListWidgetItem *, bool &) {};
    select(1);
    view->SetEnabled(false);
    EXPECT_FALSE(view->CaptionBar()->Enabled());
    EXPECT_FALSE(view->RankBar()->Enabled());
    for (TImgSpeedBtn *button :
        { view->BtnNew(), view->BtnChange(), view->BtnDelete(), view->BtnUp(), view->BtnDown() })
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    QTest::keyClick(list(), Qt::Key_Insert);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(list()->count(), 4);
    view->SetEnabled(true);
    // Enabling alone must not bring back the commands for an entry: with no selection only New is
    // on, until row 2 is selected.
    list()->clearSelection();
    EXPECT_TRUE(view->BtnNew()->isEnabled());
    EXPECT_FALSE(view->BtnChange()->isEnabled());
    EXPECT_FALSE(view->BtnUp()->isEnabled());
    select(2);
    EXPECT_TRUE(view->BtnUp()->isEnabled());
}

TEST_F(ExtListViewTest, HidingTheBarsGivesTheListTheRoom)
{
    // Measured while both bars are visible, as the reference for the gain in height.
    const int full = list()->height();
    view->SetShowRank(false);
    // Hiding the rank bar takes the move commands out of the menu too, not just the buttons.
    EXPECT_FALSE(menuItem("Zum &Ende")->isVisible());
    EXPECT_GT(list()->height(), full);
    view->SetShowCaption(false);
    EXPECT_EQ(list()->y(), 4);
    // Runs only when the variable names a folder. The bars are shown again first, so the picture
    // has the complete control.
    if (qEnvironmentVariableIsSet("TVX_SCREENSHOT_DIR")) {
        view->SetShowRank(true);
        view->SetShowCaption(true);
        select(1);
        form->grab().save(qEnvironmentVariable("TVX_SCREENSHOT_DIR") + "/extlistview.png");
    }
}

TEST_F(ExtListViewTest, CaptionFollowsTheNameWhileItIsTheName)
{
    // Makes caption and object name equal, the condition under which SetName takes the caption
    // along.
    view->SetCaption("LvTypen");
    view->setObjectName("LvTypen");
    view->SetName("LvSysteme");
    EXPECT_EQ(view->Caption(), "LvSysteme");
    // A caption that differs from the name counts as the owner's own and survives the next
    // renaming.
    view->SetCaption("Systeme");
    view->SetName("LvAndere");
    EXPECT_EQ(view->Caption(), "Systeme");
}

// An owner whose delete handler fails (the catalogue refused the write)
// keeps the entry: the list never goes on as if the handler had agreed,
// whichever way the delete came, and the failure reaches the program's
// report once each time.
TEST_F(ExtListViewTest, ADeleteWhoseHandlerFailsKeepsTheEntry)
{
    view->OnDeleteItem = [](TExtListView *, QListWidgetItem *, bool &) {
        throw Exception(QStringLiteral("Die Datenbank ist schreibgeschützt."));
    };
    const struct
    {
        const char *way;
        std::function<void()> press;
    } ways[] {
        { "the Delete key", [&] { QTest::keyClick(list(), Qt::Key_Delete); } },
        { "the delete button", [&] { QTest::mouseClick(view->BtnDelete(), Qt::LeftButton); } },
        { "the menu entry", [&] { menuItem("&Löschen")->trigger(); } },
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        select(1);
        // Created for each way of deleting, and compared with a list of one message, so a missing
        // report fails as well as a doubled one.
        const testsupport::ExpectedReports refused;
        way.press();
        EXPECT_EQ(refused.messages(), QStringList { "Die Datenbank ist schreibgeschützt." });
        EXPECT_EQ(captions(), (QStringList { "E-60", "E-120", "E-180", "E-240" }));
        EXPECT_FALSE(view->Modified);
    }
}
