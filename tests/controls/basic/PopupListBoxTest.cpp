// The owner-drawn list box and the popup list under a control.
#include "InputEvents.h"
#include "TMyListBox.h"
#include "TPopupListBox.h"
#include "TPopupListBoxWindow.h"

#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

using namespace inputevents;

namespace {

// Drives a list box, and a popup that shows such a list in a window of its own, with simulated
// mouse and key input. Input goes to the list's viewport, at points taken from ItemRect, so the
// form has to be shown first. The tests then compare the order of events, the selection, the
// placing on the screen or painted pixels. A popup hands its handlers to its list when that list
// is made, so they must be assigned before the first GetListHandle.
QStringList numbered(int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << QStringLiteral("Titel %1").arg(i);
    return items;
}

// A shown list of five items.
struct ShownList
{
    // The list is filled and put into the layout before the form is shown, so its rows have their
    // places when a test asks for them.
    ShownList()
    {
        form.resize(200, 200);
        new QVBoxLayout(&form);
        list = new TMyListBox(&form);
        form.layout()->addWidget(list);
        list->Items().AddStrings(numbered(5));
        form.show();
    }
    // In viewport coordinates, so the point goes with events sent to list->viewport().
    QPoint itemCentre(int index) const { return list->ItemRect(index).center(); }
    QWidget form;
    // Owned by the form, which deletes it as its child.
    TMyListBox *list;
};

// Refuses hot-tracking and auto-select for one item.
class PickyList : public TMyListBox
{
public:
    // Item indices start at 0, so -1 refuses none of them.
    int refused = -1;
    bool CanSelectItem(int index) override { return index != refused; }
};

} // namespace

TEST(MyListBox, ClickComesFromTheMouseOnly)
{
    ShownList f;
    // One record for all three events, so that their order is checked along with their number.
    std::vector<std::string> events;
    f.list->OnClick = [&](QObject *) { events.push_back("click"); };
    f.list->OnChanged = [&](QObject *) { events.push_back("changed"); };
    f.list->OnSelected = [&](QObject *) { events.push_back("selected"); };

    // The second call sets the same index and must stay silent. A change from code gives "changed"
    // without "selected", which is kept for the user's input.
    f.list->SetItemIndex(2);
    f.list->SetItemIndex(2);
    EXPECT_EQ(events, (std::vector<std::string> { "changed" })) << "only a real change is reported";

    events.clear();
    typeKey(f.list->viewport(), Qt::Key_Down);
    EXPECT_EQ(f.list->ItemIndex(), 3);
    EXPECT_EQ(events, (std::vector<std::string> { "changed", "selected" }))
        << "a key moves the selection without a click";

    events.clear();
    click(f.list->viewport(), f.itemCentre(0));
    EXPECT_EQ(f.list->ItemIndex(), 0);
    EXPECT_EQ(events, (std::vector<std::string> { "changed", "selected", "click" }));

    events.clear();
    // Return confirms the item already chosen: nothing changes, so "selected" comes alone.
    typeKey(f.list->viewport(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(events, (std::vector<std::string> { "selected" }));
}

TEST(MyListBox, KeyHandlersCanSwallowKeys)
{
    ShownList f;
    f.list->SetItemIndex(0);
    // The key is passed by reference, and setting it to 0 stops the list from acting on it. Row 0
    // would otherwise give way to row 1.
    f.list->OnKeyDown = [](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Down)
            key = 0;
    };
    keyPress(f.list->viewport(), Qt::Key_Down);
    EXPECT_EQ(f.list->ItemIndex(), 0);
    bool selected = false;
    f.list->OnSelected = [&](QObject *) { selected = true; };
    // The character has a handler of its own, and here a null QChar swallows it. Return has to be
    // stopped before the list reports a selection.
    f.list->OnKeyPress = [](QObject *, QChar &key) {
        if (key == QChar(u'\r'))
            key = QChar();
    };
    keyPress(f.list->viewport(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(selected);
}

TEST(MyListBox, HotLightAndAutoSelectExcludeEachOther)
{
    TMyListBox list;
    list.SetHotLight(true);
    // Turning one mode on turns the other off, in both orders. AutoSelect also brings MultiSelect
    // with it, since it marks a whole run of items.
    list.SetAutoSelect(true);
    EXPECT_FALSE(list.HotLight());
    EXPECT_TRUE(list.MultiSelect());
    list.SetHotLight(true);
    EXPECT_FALSE(list.AutoSelect());
    EXPECT_EQ(list.DividerIndex(), -1);
    EXPECT_EQ(list.HotItem(), -1);
    EXPECT_EQ(list.AutoSelectCount(), -1);
}

TEST(MyListBox, HotLightFollowsTheMouse)
{
    ShownList f;
    f.list->SetHotLight(true);
    mouseMove(f.list->viewport(), f.itemCentre(3));
    EXPECT_EQ(f.list->HotItem(), 3);
    // Sent to the list itself, while the moves go to its viewport.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.list, &leave);
    EXPECT_EQ(f.list->HotItem(), -1);
}

TEST(MyListBox, AutoSelectSelectsUpToTheMouse)
{
    QWidget form;
    new QVBoxLayout(&form);
    auto *list = new PickyList;
    form.layout()->addWidget(list);
    list->Items().AddStrings(numbered(5));
    form.resize(200, 200);
    form.show();
    list->SetAutoSelect(true);
    list->refused = 4;
    int autoSelects = 0;
    list->OnAutoSelect = [&](QObject *) { ++autoSelects; };

    mouseMove(list->viewport(), list->ItemRect(2).center());
    // AutoSelectCount holds the index of the last item marked and not a number of items: 2 stands
    // for items 0 to 2, so SelCount is 3.
    EXPECT_EQ(list->AutoSelectCount(), 2);
    EXPECT_EQ(list->SelCount(), 3);
    EXPECT_TRUE(list->Selected(0) && list->Selected(1) && list->Selected(2));
    EXPECT_EQ(list->ItemIndex(), -1);
    // A few pixels further on but still over item 2, so no second event.
    mouseMove(list->viewport(), list->ItemRect(2).center() + QPoint(3, 1));
    EXPECT_EQ(autoSelects, 1) << "the same item again changes nothing";
    mouseMove(list->viewport(), list->ItemRect(4).center());
    EXPECT_EQ(list->AutoSelectCount(), 2) << "an item the list refuses is passed over";
    // Moving up shrinks the run to item 0 alone. This is the second event; the refused item 4
    // caused none.
    mouseMove(list->viewport(), list->ItemRect(0).center());
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(autoSelects, 2);
}

TEST(MyListBox, RightClickSelectsOnlyWhenAsked)
{
    ShownList f;
    int clicks = 0;
    f.list->OnClick = [&](QObject *) { ++clicks; };
    // RightClickSelect is still off, so the press neither selects nor clicks. The same press after
    // switching it on does both.
    mousePress(f.list->viewport(), f.itemCentre(3), Qt::RightButton);
    EXPECT_EQ(f.list->ItemIndex(), -1);
    EXPECT_EQ(clicks, 0);
    f.list->SetRightClickSelect(true);
    mousePress(f.list->viewport(), f.itemCentre(3), Qt::RightButton);
    EXPECT_EQ(f.list->ItemIndex(), 3);
    EXPECT_EQ(clicks, 1);
}

TEST(MyListBox, DeletingTheCurrentItemChoosesNoOther)
{
    ShownList f;
    f.list->SetItemIndex(2);
    // "Titel 4" moves up to index 2 but must not take over the selection of the deleted "Titel 3".
    f.list->Items().Delete(2);
    EXPECT_EQ(f.list->ItemIndex(), -1);
    EXPECT_EQ(f.list->Items().Count(), 4);
}

TEST(MyListBox, DividerLineBelowItsItem)
{
    ShownList f;
    f.list->SetDividerIndex(1);
    // The viewport is grabbed and not the whole list, so the image has the same origin as
    // ItemRect.
    const QImage image = f.list->viewport()->grab().toImage();
    const QRect below = f.list->ItemRect(1);
    EXPECT_EQ(image.pixelColor(below.center().x(), below.bottom()), QColor(128, 128, 128));
    // Three pixels higher the grey is gone: the divider is a line at the lower edge, not a filled
    // row.
    EXPECT_NE(image.pixelColor(below.center().x(), below.bottom() - 3), QColor(128, 128, 128));
}

TEST(PopupWindow, KeepOnDesktop)
{
    const QRect desktop(0, 0, 800, 600);
    struct Case
    {
        const char *what;
        QRect wanted;
        QRect placed;
    };
    // A rectangle that sticks out is moved, never resized: 800 - 121 gives x = 679 and 600 - 132
    // gives y = 468. The left and top edges take precedence: for a height of 900, 600 - 900 would
    // be -300, so y stays at 0 and the lower part hangs out.
    const Case cases[] = {
        { "fits", QRect(100, 100, 121, 132), QRect(100, 100, 121, 132) },
        { "near the bottom", QRect(100, 550, 121, 132), QRect(100, 468, 121, 132) },
        { "near the right", QRect(750, 100, 121, 132), QRect(679, 100, 121, 132) },
        { "both", QRect(750, 550, 121, 132), QRect(679, 468, 121, 132) },
        { "above and left", QRect(-50, -20, 121, 132), QRect(0, 0, 121, 132) },
        { "taller than the desktop", QRect(10, 10, 121, 900), QRect(10, 0, 121, 900) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TPopupWindow::KeepOnDesktop(c.wanted, desktop), c.placed);
    }
}

TEST(PopupListBox, HeightFollowsTheItems)
{
    QWidget form;
    form.setGeometry(50, 50, 300, 200);
    form.show();
    TPopupListBox popup(&form);
    // One popup serves all three counts, so its window has to shrink as well as grow.
    for (int count : { 20, 3, 0 }) {
        SCOPED_TRACE(count);
        popup.GetItems().Clear();
        popup.GetItems().AddStrings(numbered(count));
        popup.PopupAt(&form, 10, 30);
        const int rows = qMin(count, 8);
        const int itemHeight = popup.GetListHandle()->ItemHeight();
        // Twenty items stop at eight rows, three give three rows, and an empty list leaves just
        // the 4 extra pixels.
        EXPECT_EQ(popup.Window()->height(), rows * itemHeight + 4);
        EXPECT_EQ(popup.Window()->width(), 121);
        EXPECT_EQ(popup.Window()->pos(), form.mapToGlobal(QPoint(10, 30)));
        EXPECT_TRUE(popup.Window()->isVisible());
    }
    popup.SetShowItemsCount(2);
    popup.SetWidth(200);
    // The last pass of the loop left the list empty, so it now holds five items, of which two rows
    // are shown.
    popup.GetItems().AddStrings(numbered(5));
    popup.PopupUnder(&form);
    EXPECT_EQ(popup.Window()->height(), 2 * popup.GetListHandle()->ItemHeight() + 4);
    EXPECT_EQ(popup.Window()->width(), 200);
}

TEST(PopupListBox, WithoutWindowNothingIsMade)
{
    QWidget owner;
    TPopupListBox popup(&owner);
    EXPECT_EQ(popup.GetItemIndex(), -1);
    // Each of these calls has to put up with a list that does not exist, and must not create it.
    // The null Window() below confirms that.
    popup.SetItemIndex(2);
    popup.Clear();
    popup.FocusList();
    EXPECT_EQ(popup.GetCanvas(), nullptr);
    EXPECT_TRUE(popup.GetListClientRect().isEmpty());
    popup.CloseUp();
    EXPECT_FALSE(popup.Visible());
    EXPECT_EQ(popup.Window(), nullptr);
    EXPECT_EQ(popup.ShowItemsCount(), 8);
    EXPECT_EQ(popup.Width(), 121);
}

TEST(PopupListBox, EventsReachTheListWhenItIsMade)
{
    QWidget owner;
    QFont font = owner.font();
    font.setPointSize(17);
    owner.setFont(font);
    TPopupListBox popup(&owner);
    int early = 0;
    int late = 0;
    // Set before GetListHandle makes the list, so it is handed over; OnChanged below comes too
    // late.
    popup.OnSelected = [&](QObject *) { ++early; };
    TMyListBox *list = popup.GetListHandle();
    popup.OnChanged = [&](QObject *) { ++late; };
    EXPECT_EQ(list->font().pointSize(), 17) << "the owner's font";
    list->Items().AddStrings(numbered(3));
    typeKey(list->viewport(), Qt::Key_Return, QStringLiteral("\r"));
    // Changes the index, so the list has something to report, and late staying at 0 is down to the
    // missing handler.
    list->SetItemIndex(1);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0) << "a handler assigned after the window was made does not reach it";
    font.setPointSize(9);
    popup.SetFont(font);
    EXPECT_EQ(list->font().pointSize(), 9) << "font changes reach an existing window";
}

TEST(PopupListBox, CloseUpGivesTheFocusBack)
{
    QWidget form;
    new QVBoxLayout(&form);
    auto *edit = new QLineEdit(&form);
    form.layout()->addWidget(edit);
    form.show();
    // Keyboard focus needs an active window. Without it focusWidget() would not name the edit
    // field, and there would be no focus to give back.
    form.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    TPopupListBox popup(&form);
    popup.GetItems().AddStrings(numbered(4));
    popup.PopupAt(&form, 0, edit->height());
    popup.FocusList();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), popup.GetListHandle());
    popup.CloseUp();
    // Activation reaches the window through the event loop.
    QApplication::processEvents();
    EXPECT_FALSE(popup.Visible());
    EXPECT_FALSE(popup.Window()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // No point is passed here, so the popup has to remember the one from PopupAt.
    popup.SetVisible(true);
    EXPECT_TRUE(popup.Visible());
    EXPECT_EQ(popup.Window()->pos(), form.mapToGlobal(QPoint(0, edit->height())))
        << "pops up again at the last point";
    popup.SetVisible(false);
    EXPECT_FALSE(popup.Window()->isVisible());
}

// The popup hands its events to its list when the list is made: an event
// that was not set stays empty there (drawing the rows would otherwise
// call an empty handler for every row), and one that was set reaches it.
TEST(PopupListBox, EmptyEventsStayEmptyOnTheListAndItsRowsPaint)
{
    QWidget form;
    form.setGeometry(50, 50, 300, 200);
    form.show();
    TPopupListBox popup(&form);
    int drawn = 0;
    // Counts the rows drawn. It is set before the next line makes the list, or it would not reach
    // it.
    popup.OnBeforeDrawItem = [&](QWidget *, int) { ++drawn; };
    TMyListBox *list = popup.GetListHandle();
    EXPECT_TRUE(list->OnBeforeDrawItem);
    // A std::function is false in a condition as long as it holds no target.
    EXPECT_FALSE(list->OnDrawItem);
    EXPECT_FALSE(list->OnClick);
    EXPECT_FALSE(list->OnKeyDown);
    EXPECT_FALSE(list->OnMouseMove);

    popup.GetItems().AddStrings(numbered(5));
    popup.PopupAt(&form, 10, 30);
    // The test's own watcher fails it on any failure a paint reports.
    const QImage rows = popup.Window()->grab().toImage();
    EXPECT_FALSE(rows.isNull());
    // Five rows stay below the default limit of eight, so none is left outside the window and
    // undrawn.
    EXPECT_EQ(drawn, 5) << "every row drew through the handler that was set";
}
