// Combo boxes with data per item: TMyComboBox, TDataComboBox, TAdvComboBox.
#include "EListError.h"
#include "EOutOfResources.h"
#include "InputEvents.h"
#include "QStringPrinter.h"
#include "TAdvComboBox.h"
#include "TDataComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks combo boxes through their item list, selection index, text and the object attached to
// each item. DataBox supplies a TDataComboBox whose items point at its own Entry members. The
// tests built on it go from pointer to index with SetSelectedData, and between number and
// selection with GetValue and SetValue, where the event handlers translate an object into its
// number. The other tests make a box of their own and drive its text, in-place editing or popup.
// Lists are filled before an index is chosen, because the expected indices count on the order of
// adding.
struct Entry
{
    int number;
};

// A box over three lookup-like entries plus their "none" entry.
struct DataBox
{
    // The tests rely on this order: 0 none, 1 crime, 2 comedy, 3 an item with a null object, 4
    // drama. An item inserted in between shifts the expected indices. The stranger is never added,
    // so it serves as the object no item carries.
    DataBox()
    {
        box.Items().AddObject(QStringLiteral(" "), &none);
        box.Items().AddObject(QStringLiteral("Krimi"), &crime);
        box.Items().AddObject(QStringLiteral("Komödie"), &comedy);
        box.Items().AddObject(QStringLiteral("(ohne Objekt)"), nullptr);
        box.Items().AddObject(QStringLiteral("Drama"), &drama);
    }
    // The items hold the raw addresses of these entries. Declared before the box, they are
    // initialised first and destroyed after it, so the box never outlives what its items point to.
    Entry none { -1 }, crime { 10 }, comedy { 20 }, drama { 30 }, stranger { 99 };
    TDataComboBox box;
};

} // namespace

TEST(DataComboBox, StartsOwnerDrawnWithoutSelection)
{
    DataBox f;
    EXPECT_EQ(f.box.Style(), csOwnerDrawFixed);
    EXPECT_EQ(f.box.ItemIndex(), -1);
    EXPECT_EQ(f.box.GetSelectedData(), nullptr);
    // Nothing but this assignment lies between the two queries, so the change from nullptr to
    // &none cannot come from a selection.
    f.box.NoneObject = &f.none;
    EXPECT_EQ(f.box.GetSelectedData(), &f.none) << "no selection gives the none object";
}

TEST(DataComboBox, SetSelectedDataFallsBackToTheNoneItem)
{
    struct Case
    {
        const char *what;
        bool withNone;
        bool noneItemListed;
        int data; // index into the entries below, -1 for the stranger
        // Counted in the full list of five items, even for the row whose none item is deleted.
        int expectedIndex;
    };
    const Case cases[] = {
        { "an object that an item carries", true, true, 2, 2 },
        { "an unknown object, none item listed", true, true, -1, 0 },
        { "an unknown object, no none object", false, true, -1, -1 },
        { "an unknown object, none object set but not listed", true, false, -1, -1 },
        { "null finds the item without object", false, true, 3, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DataBox f;
        if (!c.noneItemListed)
            f.box.Items().Delete(0);
        f.box.NoneObject = c.withNone ? &f.none : nullptr;
        // Starts from a real selection, so that -1 means the box dropped it. No row expects index
        // 1, so a call that did nothing would fail in each of them.
        f.box.SetItemIndex(1);
        // Same order as the items in DataBox, so a position here is also the item's index.
        // Position 3 is the null pointer, which has to match the item without object instead of
        // counting as unknown.
        void *objects[] = { &f.none, &f.crime, &f.comedy, nullptr, &f.drama };
        f.box.SetSelectedData(c.data < 0 ? &f.stranger : objects[c.data]);
        // Deleting item 0 moves the items behind it up by one, so an expected 2 would become 1.
        // The -1 for no selection must not be shifted.
        const int expected
            = c.expectedIndex >= 0 && !c.noneItemListed ? c.expectedIndex - 1 : c.expectedIndex;
        EXPECT_EQ(f.box.ItemIndex(), expected);
    }
}

TEST(DataComboBox, GetValueThroughTheEvent)
{
    DataBox f;
    std::vector<void *> asked;
    // The answer goes back through the value reference. The handler dereferences data without a
    // check, which works because the box does not call it when there is no object.
    f.box.OnGetValue = [&](QWidget *control, void *data, int &value) {
        EXPECT_EQ(control, &f.box);
        EXPECT_EQ(value, 0) << "preset to 0";
        asked.push_back(data);
        value = static_cast<Entry *>(data)->number;
    };
    EXPECT_EQ(f.box.GetValue(), 0) << "no selection and no none object";
    EXPECT_TRUE(asked.empty()) << "the event must not run without data";

    f.box.NoneObject = &f.none;
    EXPECT_EQ(f.box.GetValue(), -1);
    // Item 3 carries a null object, so GetValue passes on the none object and the handler sees
    // &none a second time.
    f.box.SetItemIndex(3);
    EXPECT_EQ(f.box.GetValue(), -1) << "an item without object stands for the none object";
    f.box.SetItemIndex(2);
    EXPECT_EQ(f.box.GetValue(), 20);
    // Four calls of GetValue but three entries: the first call had no object to ask about.
    EXPECT_EQ(asked, (std::vector<void *> { &f.none, &f.none, &f.comedy }));
}

TEST(DataComboBox, SetValueThroughTheEvent)
{
    DataBox f;
    std::vector<void *> offered;
    // The box offers one object after another, and the handler reports a hit through match.
    f.box.OnSetValue = [&](QWidget *, void *data, int value, bool &match) {
        EXPECT_FALSE(match) << "preset to false";
        offered.push_back(data);
        match = static_cast<Entry *>(data)->number == value;
    };
    // The search runs from the top of the list and not from the selection: with crime chosen, none
    // is still offered first. Drama is the fourth object offered but sits at index 4, because the
    // null item is skipped and still counted.
    f.box.SetItemIndex(1);
    f.box.SetValue(30);
    EXPECT_EQ(f.box.ItemIndex(), 4);
    EXPECT_EQ(offered, (std::vector<void *> { &f.none, &f.crime, &f.comedy, &f.drama }))
        << "items without object are never offered";

    offered.clear();
    // Visits none (-1), crime (10) and comedy (20), then stops before drama. The selection is now
    // 2, which the failed search for 12345 must leave alone.
    f.box.SetValue(20);
    EXPECT_EQ(offered.size(), 3u) << "the visit ends at the first match";
    f.box.SetValue(12345);
    EXPECT_EQ(f.box.ItemIndex(), 2) << "no match keeps the selection";
}

TEST(DataComboBox, PlainNumbersAsObjects)
{
    // No handler is assigned here, so the box compares and returns the number stored in the object
    // slot itself. The values -1 and 2147483647, the largest 32-bit int, have to survive the way
    // there and back.
    TDataComboBox box;
    box.Items().AddObject(QStringLiteral("Standard"), IntToObject(0));
    box.Items().AddObject(QStringLiteral("Fehlt"), IntToObject(-1));
    box.Items().AddObject(QStringLiteral("Groß"), IntToObject(2147483647));
    box.SetValue(-1);
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(ObjectToInt(box.Items().GetObject(1)), -1) << "-1 is an object like any other";
    EXPECT_EQ(box.GetValue(), -1);
    box.SetValue(2147483647);
    EXPECT_EQ(box.GetValue(), 2147483647);
}

TEST(MyComboBoxStrings, ErrorsAndKeptSelection)
{
    TMyComboBox box;
    box.Items().AddStrings({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    box.SetItemIndex(1);
    // Replaces first the chosen text, then another one. Neither may move the selection, and Text
    // must follow the new wording of the chosen item.
    box.Items().Put(1, QStringLiteral("B neu"));
    box.Items().Put(0, QStringLiteral("A neu"));
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(box.Text(), QStringLiteral("B neu"));
    EXPECT_EQ(box.Items().Get(7), QString()) << "the text of a missing item is empty";

    try {
        // Get answers a missing index with an empty string, while GetObject throws. The try block
        // is there to check the message, which names the index asked for.
        box.Items().GetObject(5);
        ADD_FAILURE() << "no error";
    } catch (const EListError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Listenindex überschreitet das Maximum (5)"));
    }
    EXPECT_THROW(box.Items().GetObject(-1), EListError);

    // The limit equals the present count of three, so the next Add is the first one refused. It
    // must leave the list as it was.
    box.setMaxCount(3);
    try {
        box.Items().Add(QStringLiteral("d"));
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Zeile kann nicht eingefügt werden"));
    }
    EXPECT_EQ(box.Items().Count(), 3);
    EXPECT_THROW(box.Items().Insert(9, QStringLiteral("x")), EOutOfResources);
}

TEST(MyComboBox, TextByStyle)
{
    struct Case
    {
        TComboBoxStyle style;
        const char *written;
        int index;
        const char *read;
    };
    // The lookup ignores case, and reading gives the item's own spelling: "kassette" comes back as
    // "Kassette". A text without an item is lost in the two fixed styles but kept in the two with
    // an edit field, with index -1 in both.
    const Case cases[] = {
        { csDropDownList, "kassette", 1, "Kassette" },
        { csDropDownList, "Schallplatte", -1, "" },
        { csOwnerDrawFixed, "Schallplatte", -1, "" },
        { csDropDown, "dvd", 0, "DVD" },
        { csDropDown, "Schallplatte", -1, "Schallplatte" },
        { csSimple, "Schallplatte", -1, "Schallplatte" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        // "Schallplatte" occurs with four styles, so the text alone would not tell which row
        // failed.
        SCOPED_TRACE(int(c.style));
        TMyComboBox box;
        box.SetStyle(c.style);
        box.Items().AddStrings({ QStringLiteral("DVD"), QStringLiteral("Kassette") });
        box.SetItemIndex(0);
        box.SetText(QString::fromUtf8(c.written));
        EXPECT_EQ(box.ItemIndex(), c.index);
        EXPECT_EQ(box.Text(), QString::fromUtf8(c.read));
    }
}

TEST(MyComboBox, TypingLeavesTheChosenItem)
{
    TMyComboBox box;
    box.Items().AddStrings({ QStringLiteral("DVD"), QStringLiteral("Kassette") });
    box.SetItemIndex(1);
    int changes = 0;
    // Assigned after the item was chosen, so the count covers the typed key alone.
    box.OnChange = [&](QObject *) { ++changes; };
    box.lineEdit()->setFocus();
    // Puts the cursor behind the text without marking it, so the key appends to "Kassette" instead
    // of replacing it.
    box.lineEdit()->end(false);
    inputevents::typeKey(box.lineEdit(), Qt::Key_N, QStringLiteral("n"));
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.Text(), QStringLiteral("Kassetten"));
    EXPECT_EQ(changes, 1);
}

// One box goes through the whole editing cycle, and each step builds on the list and selection
// left by the one before. The event counts are checked near the end, so an added step can change
// them.
TEST(AdvComboBox, EditingEntries)
{
    TAdvComboBox box;
    box.Items().AddStrings({ QStringLiteral("Standard"), QStringLiteral("Breit"), QStringLiteral("Schmal") });
    int empties = 0;
    int doubles = 0;
    box.OnEmpty = [&](QObject *) { ++empties; };
    box.OnDoubleItems = [&](QObject *) { ++doubles; };
    EXPECT_FALSE(box.isEditable());
    EXPECT_TRUE(box.EndEdit()) << "not editing";

    // Renaming with the unchanged text keeps the entry.
    box.SetItemIndex(1);
    box.BeginRename();
    EXPECT_TRUE(box.isEditable());
    EXPECT_EQ(box.Text(), QStringLiteral("Breit"));
    EXPECT_TRUE(box.EndEdit());
    EXPECT_FALSE(box.isEditable());
    EXPECT_EQ(box.Items().Texts(), (QStringList { "Standard", "Breit", "Schmal" }));
    EXPECT_EQ(box.ItemIndex(), 1);

    // Renaming to another entry's name is refused; a change of case is not.
    box.BeginRename();
    // Equals "Schmal" apart from case, so it counts as a duplicate. The failed EndEdit keeps the
    // editor open for another try. "BREIT" below matches just the entry being renamed, which is no
    // conflict.
    box.lineEdit()->setText(QStringLiteral("schmal"));
    EXPECT_FALSE(box.EndEdit());
    EXPECT_TRUE(box.Editing());
    box.lineEdit()->setText(QStringLiteral("BREIT"));
    EXPECT_TRUE(box.EndEdit());
    EXPECT_EQ(box.Items().Get(1), QStringLiteral("BREIT"));

    // A new entry with an existing name, then empty, then a fresh one.
    box.BeginNew(QStringLiteral("standard"));
    EXPECT_TRUE(box.NewEntry());
    EXPECT_FALSE(box.EndEdit());
    EXPECT_TRUE(box.Editing()) << "still editing after OnDoubleItems";
    box.lineEdit()->clear();
    EXPECT_FALSE(box.EndEdit());
    box.lineEdit()->setText(QStringLiteral("Quer"));
    EXPECT_TRUE(box.EndEdit());
    EXPECT_EQ(box.Items().Count(), 4);
    EXPECT_EQ(box.Text(), QStringLiteral("Quer"));
    EXPECT_EQ(box.ItemIndex(), 3);
    // The two duplicates were "schmal" in the rename and "standard" in the new entry; the empty
    // one was the cleared field.
    EXPECT_EQ(doubles, 2);
    EXPECT_EQ(empties, 1);

    // Cancelling goes back to the entry chosen before.
    box.SetItemIndex(0);
    box.BeginNew(QStringLiteral("Hoch"));
    box.CancelEdit();
    EXPECT_FALSE(box.isEditable());
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(box.Items().Count(), 4);

    // Nothing to rename without a chosen entry.
    box.SetItemIndex(-1);
    box.BeginRename();
    EXPECT_FALSE(box.Editing());
}

TEST(MyComboBox, DropDownWidth)
{
    TMyComboBox box;
    box.resize(80, 24);
    box.Items().AddStrings({ QStringLiteral("Eine recht lange Zeile der Liste"), QStringLiteral("kurz") });
    box.show();
    box.SetDropDownWidth(300);
    box.showPopup();
    EXPECT_GE(box.view()->width(), 300);
    box.hidePopup();
    // The same box pops up twice, so a minimum width left on the view by the 300 would show here.
    box.SetDropDownWidth(0);
    box.showPopup();
    EXPECT_EQ(box.view()->minimumWidth(), 0) << "0: as wide as the box";
    box.hidePopup();
}
