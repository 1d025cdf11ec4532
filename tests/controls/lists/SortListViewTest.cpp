/*
 * Feeds a TSortListView with synthetic mouse, key, wheel and context menu events, or calls its
 * methods directly, and checks the state and pictures that result. The fixture supplies the form,
 * the view and the records. The list holds pointers into those records, so a title changed after
 * fill() is the one the list works with. The usual order is fill(), Loaded(), show() and then the
 * input. While the list is sorted by number, row i holds the record numbered i + 1, which is how
 * expected numbers follow from clicked rows.
 */
#include "ListViewFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

using namespace listfixture;

namespace {

class SortListViewTest : public ListViewFixture
{
};

// Clicks go to the viewport, not to the view itself, because row positions are viewport
// coordinates and the viewport is what receives the mouse in a scroll area.
void clickRow(TSortListView *view, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier,
    Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(view->viewport(), button, mods, pos);
}

// Returns record numbers, not row indexes, so the result still names the same records after rows
// have moved. Sorting them makes the comparison independent of the order in which GetSelItem hands
// out the selection.
std::vector<int> selectedNumbers(const TSortListView *view)
{
    std::vector<int> numbers;
    for (int i = 0; i < view->GetSelCount(); ++i)
        numbers.push_back(static_cast<const Rec *>(view->GetSelItem(i))->number);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

// Each column passes through two states. The click before the inner loop starts columns 1 and 2
// ascending, and the click at the end of the ascending pass turns the same column to descending.
TEST_F(SortListViewTest, HeaderClicksSortEveryColumnBothWaysThroughOnCompare)
{
    fill(12);
    view->Loaded();
    show();
    for (int col = 0; col < 3; ++col) {
        // Column 0 is sorted ascending from the start (DefaultSort).
        if (col != 0)
            QTest::mouseClick(view->Header(), Qt::LeftButton, Qt::NoModifier, headerPoint(col));
        for (bool descending : { false, true }) {
            SCOPED_TRACE(testing::Message() << "column " << col << " descending " << descending);
            ASSERT_EQ(view->SortColumn, col);
            ASSERT_EQ(view->SortDescending, descending);
            // The arrow is an image index on the column: 0 for ascending, 1 for descending and -1
            // for a column that is not sorted.
            EXPECT_EQ(view->Columns()[col]->ImageIndex(), descending ? 1 : 0);
            for (int other = 0; other < 3; ++other) {
                if (other != col) {
                    EXPECT_EQ(view->Columns()[other]->ImageIndex(), -1);
                }
            }
            std::vector<Rec> expected = records;
            // Rebuilds the expected order without the list. Equal titles or places fall back to
            // the number, and the direction is applied after that, so descending reverses ties
            // too: two equal titles numbered 2 and 5 are expected as 5, 2.
            std::sort(expected.begin(), expected.end(), [&](const Rec &a, const Rec &b) {
                int c = 0;
                if (col == 1)
                    c = QString::compare(a.title, b.title);
                if (col == 2)
                    c = QString::compare(a.place, b.place);
                if (c == 0)
                    c = threeWay(a.number, b.number);
                return descending ? c > 0 : c < 0;
            });
            std::vector<int> numbers;
            for (const Rec &rec : expected)
                numbers.push_back(rec.number);
            EXPECT_EQ(order(), numbers);
            // Only the ascending pass clicks again. After the descending pass the next column's
            // own first click takes over.
            if (!descending)
                QTest::mouseClick(view->Header(), Qt::LeftButton, Qt::NoModifier, headerPoint(col));
        }
    }
}

TEST_F(SortListViewTest, ColumnClickOffOrAllowClickOffDoesNotSort)
{
    fill(5);
    view->Loaded();
    show();
    view->Columns()[1]->AllowClick = false;
    QTest::mouseClick(view->Header(), Qt::LeftButton, Qt::NoModifier, headerPoint(1));
    EXPECT_EQ(view->SortColumn, 0);
    // Column 2 still has its own AllowClick untouched, so this second click can only be stopped by
    // the switch for the whole list.
    view->SetColumnClick(false);
    QTest::mouseClick(view->Header(), Qt::LeftButton, Qt::NoModifier, headerPoint(2));
    EXPECT_EQ(view->SortColumn, 0);
}

TEST_F(SortListViewTest, SortByColumnWithNegativeIndexKeepsOrTakesDefault)
{
    fill(5);
    // Nothing has been sorted by a column yet, so -1 falls back to DefaultSort, here column 1.
    view->DefaultSort = 1;
    view->SortByColumn(-1);
    EXPECT_EQ(view->SortColumn, 1);
    view->SortByColumn(2);
    // Once a column has been chosen, -1 keeps it instead of returning to DefaultSort, and it sorts
    // again without flipping the direction.
    view->SortByColumn(-1);
    EXPECT_EQ(view->SortColumn, 2);
    EXPECT_FALSE(view->SortDescending);
    view->SortByColumn(3); // beyond the columns: ignored
    EXPECT_EQ(view->SortColumn, 2);
}

TEST_F(SortListViewTest, CurrentItemStaysCurrentAcrossSorting)
{
    fill(10);
    view->Loaded();
    view->SetSelectedIndex(3);
    // ItemIndex is a row position and changes meaning when the rows are reordered, so the record's
    // number is noted before the sort and looked up again afterwards.
    const int number = numberAt(3);
    view->SortByColumn(1);
    EXPECT_EQ(numberAt(view->ItemIndex), number);
    EXPECT_TRUE(view->IsSelected(view->GetItem(view->ItemIndex)));
}

TEST_F(SortListViewTest, DraggingAColumnReordersAndTheSortColumnFollowsItsArrow)
{
    fill(5);
    view->Loaded();
    show();
    view->SortByColumn(1);
    // Drag "Nr." past the last column.
    QWidget *header = view->Header();
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, headerPoint(0));
    QTest::mouseMove(header, headerPoint(1));
    QTest::mouseMove(header, QPoint(380, 5));
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(380, 5));
    ASSERT_EQ(view->Columns()[0]->Caption(), "Titel");
    EXPECT_EQ(view->Columns()[1]->Caption(), "Ort");
    EXPECT_EQ(view->Columns()[2]->Caption(), "Nr.");
    // NewIndex is the column's present position, while OrgIndex keeps the one it had before the
    // drag: "Nr." now stands at 2 with OrgIndex 0, and "Titel" stands at 0 with OrgIndex 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view->Columns()[i]->NewIndex, i);
    EXPECT_EQ(view->Columns()[2]->OrgIndex, 0);
    EXPECT_EQ(view->Columns()[0]->OrgIndex, 1);
    // The list is still sorted by title, but that column has moved from position 1 to 0, so
    // SortColumn has to change with it.
    EXPECT_EQ(view->SortColumn, 0);
    // Cells follow the columns: the first column now shows titles.
    EXPECT_EQ(view->GetCellText(0, 0, false), "Alpha");
}

TEST_F(SortListViewTest, DividerDragSizesWithinLimitsAndCanHideAColumn)
{
    fill(3);
    view->Loaded();
    show();
    QWidget *header = view->Header();
    TSLVHeaderSection *title = view->Columns()[1];
    title->SetMinWidth(40);
    title->SetMaxWidth(180);
    const int divider = title->Right();
    // Widths during the drag count from the press point, not from the previous move. The column
    // starts at 150, so +20 gives 170, +100 would give 250 and stops at the maximum of 180, and
    // -200 would give -50 and stops at the minimum of 40.
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, QPoint(divider, 5));
    QTest::mouseMove(header, QPoint(divider + 20, 5));
    EXPECT_EQ(title->Width(), 170);
    QTest::mouseMove(header, QPoint(divider + 100, 5));
    EXPECT_EQ(title->Width(), 180);
    QTest::mouseMove(header, QPoint(divider - 200, 5));
    EXPECT_EQ(title->Width(), 40);
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(divider - 200, 5));

    // Without a minimum the column can be dragged to nothing: hidden.
    TSLVHeaderSection *place = view->Columns()[2];
    // Read only now, because shrinking the title column has shifted this divider to the left.
    const int placeDivider = place->Right();
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, QPoint(placeDivider, 5));
    QTest::mouseMove(header, QPoint(placeDivider - 150, 5));
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(placeDivider - 150, 5));
    EXPECT_EQ(place->Width(), 0);

    // Hiding sets the width to 0 and keeps the former 50 in OldWidth, from which showing the
    // column restores it.
    view->SetColumnShown(0, false);
    EXPECT_EQ(view->Columns()[0]->Width(), 0);
    EXPECT_EQ(view->Columns()[0]->OldWidth, 50);
    view->SetColumnShown(0, true);
    EXPECT_EQ(view->Columns()[0]->Width(), 50);
}

TEST_F(SortListViewTest, DoubleClickOnDividerFitsTheColumnToItsWidestText)
{
    fill(5);
    records[2].title = "Ein sehr viel längerer Titel als die anderen";
    view->Loaded();
    show();
    const int divider = view->Columns()[1]->Right();
    QTest::mouseDClick(view->Header(), Qt::LeftButton, Qt::NoModifier, QPoint(divider, 5));
    // The fitted width is the widest text measured in the view's font plus 8 pixels of margin.
    EXPECT_EQ(view->Columns()[1]->Width(), view->fontMetrics().horizontalAdvance(records[2].title) + 8);
}

TEST(SLVHeaderSectionTest, WidthLimits)
{
    TSLVHeaderSection section;
    // The steps build on one another, since each limit stays in force for the calls after it. The
    // first shows that a maximum above 10000 is cut to 10000.
    section.SetMaxWidth(20000);
    EXPECT_EQ(section.MaxWidth(), 10000);
    section.SetMaxWidth(200);
    // A minimum cannot exceed the maximum: 300 is lowered to 200, which leaves 200 as the one
    // width both limits allow.
    section.SetMinWidth(300);
    EXPECT_EQ(section.MinWidth(), 200);
    section.SetWidth(500);
    EXPECT_EQ(section.Width(), 200);
    // A negative minimum counts as none and becomes 0.
    section.SetMinWidth(-5);
    EXPECT_EQ(section.MinWidth(), 0);
    section.SetMaxWidth(0); // no maximum
    section.SetWidth(5000);
    EXPECT_EQ(section.Width(), 5000);
    // A new collection holds no sections, so index 0 is already out of range and must throw
    // instead of returning something.
    TSLVHeaderSections sections;
    EXPECT_THROW(sections.GetItem(0), std::out_of_range);
}

TEST_F(SortListViewTest, ShiftAndCtrlSelection)
{
    fill(20);
    view->MultiSelect = true;
    view->Loaded();
    show();
    int changes = 0;
    view->OnChangeSelection = [&](TSortListView *) { ++changes; };
    view->SetSelectedIndex(5);
    // Row 5 is the fixed end of the range. Shift-clicking row 2 selects rows 2 to 5, numbers 3 to
    // 6, and leaves row 5 current so that the next range starts there again.
    clickRow(view, rowPoint(2), Qt::ShiftModifier);
    EXPECT_EQ(selectedNumbers(view), (std::vector<int> { 3, 4, 5, 6 }));
    EXPECT_EQ(view->ItemIndex, 5);
    // With Ctrl held as well, the range from row 5 to row 8 is added to the selection, where Shift
    // alone would have replaced it.
    clickRow(view, rowPoint(8), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(selectedNumbers(view), (std::vector<int> { 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_GT(changes, 0);

    // A right click on a selected row keeps the whole multi-selection for
    // the menu (the row that was current left it) and makes the clicked
    // row the current one.
    clickRow(view, rowPoint(4), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(selectedNumbers(view), (std::vector<int> { 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ(view->ItemIndex, 4);

    // Ctrl toggles a row; removing a selected row that is not current
    // leaves no current row.
    clickRow(view, rowPoint(7), Qt::ControlModifier);
    EXPECT_EQ(selectedNumbers(view), (std::vector<int> { 3, 4, 5, 6, 7, 9 }));
    EXPECT_EQ(view->ItemIndex, -1);
    // There is no current row at this point, and Ctrl must still be able to add the clicked row.
    clickRow(view, rowPoint(12), Qt::ControlModifier);
    EXPECT_TRUE(view->IsSelected(view->GetItem(12)));

    // A plain click selects only that row.
    clickRow(view, rowPoint(1));
    EXPECT_EQ(selectedNumbers(view), (std::vector<int> { 2 }));
    EXPECT_EQ(view->ItemIndex, 1);
}

TEST_F(SortListViewTest, ClickWithoutMultiSelectMakesTheRowCurrentAndReportsIt)
{
    fill(10);
    view->Loaded();
    show();
    // -2 marks a callback that has not run, because -1 is a real answer meaning no row.
    int selectedIndex = -2;
    void *selectedItem = nullptr;
    int clickedRow = -2;
    view->OnItemSelected = [&](TSortListView *, int index, void *item) {
        selectedIndex = index;
        selectedItem = item;
    };
    view->OnClickRow = [&](TSortListView *, int row, void *) { clickedRow = row; };
    // Without MultiSelect the Shift key makes no difference: row 3 becomes current and is the only
    // selected row.
    clickRow(view, rowPoint(3), Qt::ShiftModifier);
    EXPECT_EQ(view->ItemIndex, 3);
    EXPECT_EQ(selectedIndex, 3);
    EXPECT_EQ(selectedItem, view->GetItem(3));
    EXPECT_EQ(clickedRow, 3);
    EXPECT_EQ(view->GetSelCount(), 1);
    // A click in the empty space below the last row reports row -1 but leaves the current row
    // alone. This relies on ten rows not filling the viewport.
    clickRow(view, QPoint(20, view->viewport()->height() - 2));
    EXPECT_EQ(clickedRow, -1);
    EXPECT_EQ(view->ItemIndex, 3);
}

TEST_F(SortListViewTest, KeyboardNavigation)
{
    fill(100);
    view->MultiSelect = true;
    view->Loaded();
    show();
    view->setFocus();
    view->SetSelectedIndex(0);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->ItemIndex, 2);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->ItemIndex, 1);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(view->ItemIndex, 99);
    // The visible rows form a half-open range: GetTopIndex() is the first one and GetVisibleEnd()
    // is one past the last.
    EXPECT_GE(99, view->GetTopIndex());
    EXPECT_LT(99, view->GetVisibleEnd());
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->ItemIndex, 99);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->ItemIndex, 0);
    EXPECT_EQ(view->GetTopIndex(), 0);
    // Integer division drops a partly visible row, so a page is the number of whole rows, and Page
    // Down from row 0 lands on exactly that index.
    const int page = view->viewport()->height() / view->RowHeightInUse();
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(view->ItemIndex, page);
    // Shift with an arrow key extends the selection and moves the current row along, unlike a
    // Shift-click, which leaves the current row in place. Two steps from row page select three
    // rows.
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view->ItemIndex, page + 2);
    EXPECT_EQ(view->GetSelCount(), 3);
    // An arrow key without Shift drops the extended selection and leaves just the new current row.
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->GetSelCount(), 1);
    EXPECT_EQ(view->ItemIndex, page + 1);
}

// Tab from a button into the list: what Tab reached shows on screen, around
// the current row and, with no row current, around the rows area; Tab on
// takes the mark away again.
TEST_F(SortListViewTest, FocusReachedByTabShowsOnTheCurrentRowOrTheRowsArea)
{
    struct Case
    {
        const char *name;
        int current;
    };
    for (const Case &c : { Case { "current row", 2 }, Case { "no current row", -1 } }) {
        SCOPED_TRACE(c.name);
        // Running SetUp again gives each case a fresh form and view, so no selection or focus
        // carries over from the case before.
        SetUp();
        form->resize(400, 330);
        auto *button = new QPushButton(QStringLiteral("Vorher"), form.get());
        button->setGeometry(0, 300, 100, 30);
        fill(10);
        view->Loaded();
        show();
        view->SetSelectedIndex(c.current);
        // The button has to hold the focus first, so that the list gets it through the Tab key and
        // not through a call to setFocus.
        button->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // The area to compare is the current row's rectangle, counted from the top row on screen,
        // or the whole viewport when no row is current. Cutting the pictures to it proves that the
        // mark appears on that row and not just somewhere.
        const QRect area = c.current >= 0
            ? QRect(0, (c.current - view->GetTopIndex()) * view->RowHeightInUse(), view->viewport()->width(),
                view->RowHeightInUse())
            : view->viewport()->rect();
        const QImage unfocused = view->viewport()->grab().toImage();
        QTest::keyClick(button, Qt::Key_Tab);
        ASSERT_TRUE(view->hasFocus());
        QApplication::processEvents();
        const QImage focused = view->viewport()->grab().toImage();
        EXPECT_NE(unfocused.copy(area), focused.copy(area));
        QTest::keyClick(view, Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());
        QApplication::processEvents();
        EXPECT_EQ(view->viewport()->grab().toImage(), unfocused);
    }
}

// The windows read the row of a list's menu from the position it asks at, as
// for a right click (viewport coordinates). The menu key asks over the
// current row, scrolled into view; Qt itself would ask at the list's middle,
// whatever row is current there.
TEST_F(SortListViewTest, MenuKeyAsksForTheMenuOverTheCurrentRow)
{
    fill(100);
    view->Loaded();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    show();
    // Collects the row under each requested position, the same lookup a handler would do, so the
    // test does not depend on exact pixels.
    std::vector<int> asked;
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
        [&](const QPoint &pos) { asked.push_back(view->ItemAtPos(pos.x(), pos.y())); });
    // Mimics Qt's keyboard event, which carries the middle of the widget. The view has to replace
    // that position with one over the current row.
    auto menuKey = [&] {
        const QPoint middle = view->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, middle, view->mapToGlobal(middle));
        QApplication::sendEvent(view, &event);
    };
    auto rightClick = [&](int row) {
        const QPoint at = rowPoint(row);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
    };
    view->setFocus();
    view->SetSelectedIndex(1);
    menuKey();
    rightClick(3);
    // Selecting row 60 and then scrolling back to row 0 puts the current row out of sight. The
    // menu key must scroll it into view before it asks, or the position could not lead to row 60.
    view->SetSelectedIndex(60);
    view->ScrollIntoView(0);
    menuKey();
    EXPECT_EQ(asked, (std::vector<int> { 1, 3, 60 }));
    EXPECT_GE(60, view->GetTopIndex());
    EXPECT_LT(60, view->GetVisibleEnd());
    // With no row current the menu is asked for no row.
    view->SetSelectedIndex(-1);
    asked.clear();
    menuKey();
    EXPECT_EQ(asked, std::vector<int> { -1 });
}

TEST_F(SortListViewTest, DeleteItemKeepsCurrentRowAndSelectionOnTheirItems)
{
    struct Case
    {
        const char *name;
        int current;
        std::vector<int> multi; // rows Ctrl-added to the selection
        int deleted;
        int expectedCurrentNumber; // -1: no current row
        std::vector<int> expectedSelection;
    };
    // Rows count from 0 and numbers from 1. In the multi-selected case row 1 is current (number 2)
    // and Ctrl adds rows 4 and 7 (numbers 5 and 8); deleting row 4 removes number 5 and leaves 2
    // and 8. In the last case number 9 slides from row 8 to row 7 and must stay selected.
    const Case cases[] = {
        { "row above the current one", 5, {}, 2, 6, { 6 } },
        { "current row", 5, {}, 5, -1, {} },
        { "last row, current above", 3, {}, 9, 4, { 4 } },
        { "last row while current", 9, {}, 9, -1, {} },
        { "multi-selected row", 1, { 4, 7 }, 4, 2, { 2, 8 } },
        { "row below the current one", 2, { 8 }, 6, 3, { 3, 9 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fill(10);
        view->MultiSelect = true;
        view->Loaded();
        view->SetSelectedIndex(c.current);
        for (int row : c.multi)
            clickRow(view, rowPoint(row), Qt::ControlModifier);
        view->DeleteItem(c.deleted);
        EXPECT_EQ(view->GetItemCount(), 9);
        // Compared by number because the index may shift: deleting row 2 while row 5 is current
        // moves the current row to 4, which still holds number 6.
        EXPECT_EQ(c.expectedCurrentNumber < 0 ? -1 : numberAt(view->ItemIndex), c.expectedCurrentNumber);
        EXPECT_EQ(selectedNumbers(view), c.expectedSelection);
        // Shift-click after the deletion still ranges from the current item.
        if (c.expectedCurrentNumber > 0 && c.multi.empty()) {
            clickRow(view, rowPoint(view->ItemIndex + 1), Qt::ShiftModifier);
            EXPECT_EQ(selectedNumbers(view),
                (std::vector<int> { numberAt(view->ItemIndex), numberAt(view->ItemIndex + 1) }));
        }
    }
    // The last case left nine rows, 0 to 8, so 9 is the first index past the end.
    EXPECT_THROW(view->DeleteItem(9), std::out_of_range);
}

TEST_F(SortListViewTest, RemoveItemKeepsTheSameItemCurrent)
{
    fill(10);
    view->Loaded();
    view->SetSelectedIndex(6);
    // Removing row 1 moves the current record from row 6 to row 5, and ItemIndex must follow it.
    // Removing the current record itself then leaves no current row.
    view->RemoveItem(view->GetItem(1));
    EXPECT_EQ(numberAt(view->ItemIndex), 7);
    view->RemoveItem(view->GetItem(view->ItemIndex));
    EXPECT_EQ(view->ItemIndex, -1);
    EXPECT_EQ(view->GetItemCount(), 8);
}

TEST_F(SortListViewTest, AddItemsAddsOnlyNewPointersAndSorts)
{
    fill(4);
    view->SortByColumn(1);
    // Duplicates are recognised by address. Both pointers here are already in the list, so only
    // extra raises the count from 4 to 5, and its title "Aaa" puts it on row 0 under the title
    // sort.
    std::vector<void *> more { &records[0], &records[3] };
    Rec extra { 99, "Aaa", "Berlin" };
    more.push_back(&extra);
    view->AddItems(more);
    EXPECT_EQ(view->GetItemCount(), 5);
    EXPECT_EQ(numberAt(0), 99);
    // The list holds the address of extra, a local of this test, until it is cleared here.
    view->Clear();
    EXPECT_EQ(view->GetItemCount(), 0);
    EXPECT_EQ(view->ItemIndex, -1);
}

TEST_F(SortListViewTest, CellHintForCutTextOnly)
{
    fill(3);
    records[0].title = "Ein Titel, der in die schmale Spalte nicht passt";
    view->Loaded();
    show();
    // Row 0 is record 1 (sorted by number).
    const int titleX = view->Columns()[1]->Left() + 10;
    // The hint needs two things: the mouse over a cell whose text is cut, and the timer running
    // out. The first move checks that a fitting text does not even start the timer.
    QTest::mouseMove(view->viewport(), rowPoint(1, titleX));
    EXPECT_FALSE(view->HintTimer().isActive()); // "Alpha" fits
    QTest::mouseMove(view->viewport(), rowPoint(0, titleX));
    EXPECT_TRUE(view->HintTimer().isActive());
    EXPECT_FALSE(view->HintShown());
    // Keeps the event loop running until the timer has fired, for two seconds at the longest.
    QTRY_VERIFY_WITH_TIMEOUT(view->HintShown(), 2000);
    EXPECT_EQ(view->HintRect().width(), view->fontMetrics().horizontalAdvance(records[0].title) + 10);
    QTest::mouseMove(view->viewport(), rowPoint(2, titleX));
    EXPECT_FALSE(view->HintShown());
}

TEST_F(SortListViewTest, ScrollBarsAndThePartlyVisibleRow)
{
    view->Loaded();
    show();
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    view->SetRowHeight(17);
    fill(100);
    QApplication::processEvents();
    const int height = view->viewport()->height();
    const int full = height / 17;
    // A partly visible last row counts towards the page. A viewport 200 pixels high would hold 11
    // whole rows of 17 and 13 pixels of another, which makes 12.
    EXPECT_EQ(view->RowsPerPage(), full + (height % 17 ? 1 : 0));
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(view->GetVisibleEnd(), view->RowsPerPage());
    view->SetSelectedIndex(60);
    // The bound uses the whole rows only, so the selected row must be fully visible and not just
    // the cut one at the bottom.
    EXPECT_LE(view->GetTopIndex(), 60);
    EXPECT_GT(view->GetTopIndex() + full, 60);
    view->Columns()[1]->SetWidth(600);
    QApplication::processEvents();
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
    view->horizontalScrollBar()->setValue(30);
    // The header has to shift by the same pixels as the cells, or the headings would stand over
    // the wrong columns.
    EXPECT_EQ(view->Header()->Offset(), 30);
    EXPECT_EQ(view->ItemAtPos(5, 5), view->GetTopIndex());
}

TEST_F(SortListViewTest, WheelScrollsOrMovesTheCurrentRowWithCtrl)
{
    fill(100);
    view->Loaded();
    show();
    EXPECT_TRUE(view->MouseWheelDown(Qt::NoModifier));
    // A wheel step scrolls by the number of lines set in the system, so the test asks Qt for it
    // instead of fixing a number.
    EXPECT_EQ(view->GetTopIndex(), QApplication::wheelScrollLines());
    view->SetSelectedIndex(4);
    // With Ctrl the wheel moves the current row by one, whatever that setting is.
    view->MouseWheelDown(Qt::ControlModifier);
    EXPECT_EQ(view->ItemIndex, 5);
    view->MouseWheelUp(Qt::ControlModifier);
    EXPECT_EQ(view->ItemIndex, 4);
}

TEST_F(SortListViewTest, PaintsOnlyTheVisibleRows)
{
    fill(5000);
    view->Loaded();
    show();
    std::vector<int> asked;
    // The fixture's handler is saved and called from the new one, so cells keep their text while
    // the rows asked for are recorded.
    auto text = view->OnGetCellText;
    view->OnGetCellText = [&](TSortListView *sender, int col, int row, bool selected, QString &cell) {
        asked.push_back(row);
        text(sender, col, row, selected, cell);
    };
    // The vertical bar counts rows, not pixels, so 1000 makes row 1000 the top row.
    view->verticalScrollBar()->setValue(1000);
    QImage image(view->viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    view->PaintRows(painter);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(*std::min_element(asked.begin(), asked.end()), 1000);
    EXPECT_LT(*std::max_element(asked.begin(), asked.end()), view->GetVisibleEnd());
}

TEST_F(SortListViewTest, RendersHeaderSortArrowAndSelection)
{
    fill(30);
    records[3].title = "Überlange Titel werden mit Auslassungspunkten gekürzt";
    view->Loaded();
    view->SortByColumn(1);
    view->SortByColumn(1);
    show();
    view->SetSelectedIndex(2);
    const QImage image = form->grab().toImage();
    // Set TVX_SCREENSHOT_DIR to look at the picture.
    if (qEnvironmentVariableIsSet("TVX_SCREENSHOT_DIR"))
        image.save(qEnvironmentVariable("TVX_SCREENSHOT_DIR") + "/listview.png");
    // The selected row is drawn in the highlight colour.
    const QPoint selected = view->viewport()->mapTo(form.get(), rowPoint(2, 2));
    // The form was grabbed, so the point is mapped from viewport to form coordinates. It lies 2
    // pixels from the left edge to meet the row's background and not a letter.
    EXPECT_EQ(image.pixelColor(selected), view->palette().color(QPalette::Highlight));
    EXPECT_NE(image.pixelColor(view->viewport()->mapTo(form.get(), rowPoint(3, 2))),
        view->palette().color(QPalette::Highlight));
}

TEST(SortListViewSorting, EveryShapeOfInputComesOutInOrder)
{
    struct Shape
    {
        const char *name;
        std::function<int(int i, int n)> key;
        int count;
    };
    // Small and awkward inputs for the sort. "two" yields 2, 1 and "three" yields 0, 2, 1; "few
    // distinct keys" repeats 0, 4, 3, 2, 1; "organ pipe" rises to 2500 in the middle and falls
    // again to 1.
    const Shape shapes[] = {
        { "two", [](int i, int) { return 2 - i; }, 2 },
        { "three", [](int i, int) { return (i * 2) % 3; }, 3 },
        { "ascending", [](int i, int) { return i; }, 5000 },
        { "descending", [](int i, int n) { return n - i; }, 5000 },
        { "all equal", [](int, int) { return 7; }, 5000 },
        { "few distinct keys", [](int i, int) { return (i * 7919) % 5; }, 5000 },
        { "scattered", [](int i, int) { return (i * 7919) % 4999; }, 5000 },
        { "organ pipe", [](int i, int n) { return i < n / 2 ? i : n - i; }, 5000 },
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        std::vector<int> keys;
        // The vector is filled completely before the list gets any address, because growing it
        // later would move the keys and leave the list with dangling pointers.
        for (int i = 0; i < shape.count; ++i)
            keys.push_back(shape.key(i, shape.count));
        TSortListView view;
        view.AddColumn("Wert", 50);
        // Counts comparisons during both adding and sorting. For 5000 items the limit is 200,010,
        // well above the roughly 61,000 of n log n but far below the millions a quadratic sort
        // needs.
        int comparisons = 0;
        view.OnCompare = [&](TSortListView *, void *a, void *b, int &compare) {
            ++comparisons;
            compare = threeWay(*static_cast<int *>(a), *static_cast<int *>(b));
        };
        view.BeginUpdate();
        for (int &key : keys)
            view.AddItem(&key);
        view.EndUpdate();
        view.SortByColumn(0);
        ASSERT_EQ(view.GetItemCount(), shape.count);
        std::vector<int> sorted;
        for (int i = 0; i < view.GetItemCount(); ++i)
            sorted.push_back(*static_cast<int *>(view.GetItem(i)));
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
        // Quadratic behaviour would show as millions of comparisons.
        EXPECT_LT(comparisons, 40 * shape.count + 10);
    }
}

TEST_F(SortListViewTest, HeaderMenuOpensOnTheHeaderAndItsFiller)
{
    fill(3);
    view->Loaded();
    show();
    QMenu menu;
    menu.addAction("&Standard-Ansicht");
    view->HeaderMenu = &menu;
    const QPoint filler(view->Header()->width() - 5, 5);
    // Makes sure the point really lies to the right of the last section, so that the filler and
    // not a column is tested.
    ASSERT_GT(filler.x(), view->Header()->SectionsWidth());
    QContextMenuEvent event(QContextMenuEvent::Mouse, filler, view->Header()->mapToGlobal(filler));
    // sendEvent returns while the menu is still open, so the menu must be shown without blocking;
    // a menu run in its own loop would hold up the test here.
    QApplication::sendEvent(view->Header(), &event);
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}

TEST_F(SortListViewTest, ScrollEventsReportTheBarThatMoved)
{
    fill(200);
    view->Columns()[1]->SetWidth(800);
    view->Loaded();
    show();
    // Lets the layout settle before the bars are moved, since a scroll bar clamps setValue to its
    // current range.
    QApplication::processEvents();
    int vertical = -1, horizontal = -1;
    view->OnVertScroll = [&](TSortListView *, int position) { vertical = position; };
    view->OnHorzScroll = [&](TSortListView *, int position) { horizontal = position; };
    view->verticalScrollBar()->setValue(20);
    EXPECT_EQ(vertical, 20);
    // Still the starting value, which shows that the vertical bar did not trigger the horizontal
    // event.
    EXPECT_EQ(horizontal, -1);
    EXPECT_EQ(view->GetTopIndex(), 20);
    view->horizontalScrollBar()->setValue(40);
    EXPECT_EQ(horizontal, 40);
    EXPECT_EQ(view->Header()->Offset(), 40);
}
