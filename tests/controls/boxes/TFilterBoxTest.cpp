// The filter box: toggling by click and key, the selection as a set, and
// the stored form of a selection in the settings file.
#include "TFilterBox.h"
#include "MaskedImageList.h"
#include "QStringPrinter.h"
#include "TDynSet.h"
#include "TMyMemIniFile.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct Record
{
    int nr;
    QString name;
};

// A form "FrmSuche" with a filter box "FBKategorie" over records whose
// numbers are not their indexes; numbers map back through a lookup that
// answers an object no item carries for an unknown number.
struct FilterBoxForm : testing::Test
{
    // The items keep pointers into records, so the list must not grow or be reassigned once they
    // have been added.
    FilterBoxForm()
    {
        form.setObjectName("FrmSuche");
        auto *layout = new QVBoxLayout(&form);
        box = new TFilterBox;
        box->setObjectName("FBKategorie");
        layout->addWidget(box);
        // Rows 0 to 3 carry the numbers 3, 7, 200 and 41, so a mix-up of row and number shows. The
        // second name consists of spaces for the blank text test.
        records = { { 3, "Spielfilm" }, { 7, "  " }, { 200, "Dokumentation" }, { 41, "Serie" } };
        for (Record &record : records)
            box->AddItem(record.name, &record);
        box->OnGetSelItem = [](TFilterBox *, void *ptr, int &nr) { nr = static_cast<Record *>(ptr)->nr; };
        // The way back from a stored number to an item pointer; loading a selection depends on it,
        // as saving depends on OnGetSelItem.
        box->OnSetSelItem = [this](TFilterBox *, int nr, void *&ptr) {
            ptr = &unknown;
            for (Record &record : records)
                if (record.nr == nr)
                    ptr = &record;
        };
        form.resize(260, 200);
    }

    QList<int> selected() const
    {
        QList<int> rows;
        for (int i = 0; i < box->count(); ++i)
            if (box->IsSelected(i))
                rows.append(i);
        return rows;
    }

    testsupport::TempFolder folder;
    // Declared after folder because its path comes from there; it is also destroyed first.
    TMyMemIniFile ini { folder.file("Katalog.tx2db") };
    QWidget form;
    TFilterBox *box;
    QList<Record> records;
    Record unknown { -5, "unbekannt" };
};

TEST(FilterBoxStream, IntegersTakeTheShortestTag)
{
    struct Case
    {
        QList<int> numbers;
        QByteArray hex;
    };
    // The count comes first and is written like any other number. { 3, 7, 200 } becomes 02 03 for
    // the count, 02 03, 02 07 and then 03 C8 00, as 200 no longer fits a signed byte. Beyond the
    // signed 16-bit range tag 04 with four bytes is used; the low byte comes first.
    const Case cases[] = {
        { { 3, 7, 200 }, "02030203020703C800" },
        { {}, "0200" },
        { { -1 }, "020102FF" },
        { { 127, -128, 128, -129 }, "0204027F028003800003 7FFF" },
        { { 32767, 32768, -32769, 100000 }, "020403FF7F04008000000 4FF7FFFFF04A0860100" },
    };
    for (const Case &c : cases) {
        QByteArray expected = c.hex;
        // The blanks in the literals are not part of the stream, and the comparison is textual.
        expected.replace(" ", "");
        EXPECT_EQ(TFilterBox::EncodeSelection(c.numbers).toHex().toUpper(), expected);
        EXPECT_EQ(TFilterBox::DecodeSelection(QByteArray::fromHex(expected)), c.numbers);
    }
    // The count itself outgrows one byte here, so it too takes the two-byte form.
    QList<int> twoHundred(200, 1);
    EXPECT_TRUE(TFilterBox::EncodeSelection(twoHundred).startsWith(QByteArray::fromHex("03C800")));
}

// The refused streams include a count of 3 followed by one number, a tag cut off before its value,
// the unknown tag 05 and a count of -1. No partial list is returned for them.
TEST(FilterBoxStream, DamagedStreamsAreRefusedWhole)
{
    for (const char *hex : { "05", "0203020302", "02030203", "0203050102", "02FF", "03C8", "" })
        EXPECT_FALSE(TFilterBox::DecodeSelection(QByteArray::fromHex(hex)).has_value()) << hex;
    // Bytes after the last number are no terminator and do no harm.
    EXPECT_EQ(TFilterBox::DecodeSelection(QByteArray::fromHex("0201020999")), QList<int>({ 9 }));
}

TEST_F(FilterBoxForm, ClicksAndSpaceToggleOneItem)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A list view takes its mouse events on the viewport, and visualItemRect() is given in
    // viewport coordinates too.
    QWidget *viewport = box->viewport();
    const QPoint second = box->visualItemRect(box->item(1)).center();
    const QPoint fourth = box->visualItemRect(box->item(3)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, second);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, fourth);
    EXPECT_EQ(selected(), QList<int>({ 1, 3 }));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, second);
    EXPECT_EQ(selected(), QList<int>({ 3 }));

    box->setFocus();
    // NoUpdate moves the current row without touching the selection, so a change in row 0 can only
    // come from the Space key.
    box->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(selected(), QList<int>({ 0, 3 }));

    TDynSet set;
    // A leftover member shows whether GetSelection clears the set before filling it.
    set.Include(99);
    box->GetSelection(set);
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Items(0), 3);
    EXPECT_EQ(set.Items(1), 41);
}

TEST_F(FilterBoxForm, SelectionIsStoredUnderFormAndPrefixedName)
{
    box->SetSelected(0, true);
    box->SetSelected(2, true);
    box->SaveSelection(ini, "Druck1_");
    // The form's name is the section, the prefix plus the box's name is the key. The value holds a
    // count of 2 and then the record numbers 3 and 200, not the rows 0 and 2.
    EXPECT_EQ(ini.ReadString("FrmSuche", "Druck1_FBKategorie", ""), "0202020303C800");

    // Clears the rows first, so that what is selected afterwards was restored by LoadSelection.
    box->SelectAll(false);
    EXPECT_TRUE(box->LoadSelection(ini, "Druck1_"));
    EXPECT_EQ(selected(), QList<int>({ 0, 2 }));

    box->SelectAll(false);
    box->SaveSelection(ini, "");
    // An empty selection is stored as a count of 0. That keeps it apart from a missing key, which
    // loads as everything selected.
    EXPECT_EQ(ini.ReadString("FrmSuche", "FBKategorie", ""), "0200");
    box->SelectAll(true);
    EXPECT_TRUE(box->LoadSelection(ini, ""));
    EXPECT_TRUE(selected().isEmpty());
}

TEST_F(FilterBoxForm, StoredValuesRestoreTheSelection)
{
    struct Case
    {
        const char *stored; // nullptr: no key
        QList<int> rows;
        bool intact;
    };
    // In 0202022903C800 the count is 2, hex 29 is 41 and C8 00 is 200, which are rows 3 and 2. A
    // missing key selects everything and still counts as intact; a damaged value selects
    // everything too but returns false.
    const Case cases[] = {
        { nullptr, { 0, 1, 2, 3 }, true },
        { "", { 0, 1, 2, 3 }, true },
        { "0200", {}, true },
        { "02020229020", { 0, 1, 2, 3 }, false }, // odd number of digits
        { "0202022903C800", { 2, 3 }, true },
        // Numbers of records that no longer exist select nothing.
        { "0202020B0263", {}, true },
        // Damaged values fall back to "all" instead of a half-applied selection.
        { "020302030207", { 0, 1, 2, 3 }, false },
        { "02020203070203", { 0, 1, 2, 3 }, false },
        { "02FF", { 0, 1, 2, 3 }, false },
        { "zz", { 0, 1, 2, 3 }, false },
    };
    for (const Case &c : cases) {
        if (c.stored)
            ini.WriteString("FrmSuche", "FBKategorie", QString::fromLatin1(c.stored));
        else
            ini.DeleteKey("FrmSuche", "FBKategorie");
        // Row 1 on and row 2 off fits neither "all" nor "none" nor { 2, 3 }, so a load that did
        // nothing would fail in every case.
        box->SetSelected(1, true);
        box->SetSelected(2, false);
        EXPECT_EQ(box->LoadSelection(ini, ""), c.intact) << c.stored;
        EXPECT_EQ(selected(), c.rows) << (c.stored ? c.stored : "(none)");
    }
}

TEST(FilterBoxIndexes, WithoutNumberEventsTheIndexIsStored)
{
    testsupport::TempFolder folder;
    TMyMemIniFile ini(folder.file("x.ini"));
    QWidget form;
    form.setObjectName("FrmStatistik");
    auto *box = new TFilterBox(&form);
    box->setObjectName("FBSystem");
    for (int i = 0; i < 50; ++i)
        box->AddItem(QString::number(i), nullptr);
    // Three of fifty, an index beyond the items and a negative one.
    const QByteArray bytes = TFilterBox::EncodeSelection({ 5, 44, 17, 50, -1 });
    // The items run from 0 to 49, so 50 and -1 match none. They are passed over without the load
    // being reported as damaged.
    ini.WriteBinary("FrmStatistik", "FBSystem", bytes.constData(), int(bytes.size()));
    EXPECT_TRUE(box->LoadSelection(ini, ""));
    TDynSet set;
    box->GetSelection(set);
    // The set yields its members in ascending order, though 44 was stored before 17.
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(set.Items(0), 5);
    EXPECT_EQ(set.Items(1), 17);
    EXPECT_EQ(set.Items(2), 44);
}

TEST_F(FilterBoxForm, BlankTextsShowOhneAngabeUnlessTheFormGivesOne)
{
    EXPECT_EQ(box->DisplayText(0), "Spielfilm");
    EXPECT_EQ(box->DisplayText(1), "(ohne Angabe)");
    // The handler receives the text by reference and changes it for number 7 alone; row 0 keeps
    // its own name.
    box->OnGetItemText = [](TFilterBox *, void *ptr, QString &text) {
        if (static_cast<Record *>(ptr)->nr == 7)
            text = "Sonstige";
    };
    EXPECT_EQ(box->DisplayText(1), "Sonstige");
    EXPECT_EQ(box->DisplayText(0), "Spielfilm");
}

TEST_F(FilterBoxForm, ItemHeightFollowsThePictures)
{
    const int plain = box->sizeHintForRow(0);
    MaskedImageList images(32, 32);
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    images.AddMasked(picture, 0x00FF00FF);
    box->SetImages(&images);
    EXPECT_EQ(box->sizeHintForRow(0), plain) << "pictures need OnGetImageIndex too";
    box->OnGetImageIndex = [](TFilterBox *, void *, int &index) { index = 0; };
    // The pictures are handed over again because the first call came before there was a handler. A
    // picture 32 pixels high then gives a row of 36.
    box->SetImages(&images);
    EXPECT_EQ(box->sizeHintForRow(0), 36);
    // images is a local while box lives on in the fixture, so the box must let go of it before the
    // test returns.
    box->SetImages(nullptr);
}

// With 24 items in a form 150 pixels high the vertical scroll bar appears and narrows the
// viewport. Items that kept their old width would reach past its right edge and bring up a
// horizontal bar.
TEST_F(FilterBoxForm, ItemsFitBesideTheScrollBarOfALongList)
{
    for (int i = 0; i < 20; ++i)
        box->AddItem(QStringLiteral("Kategorie %1").arg(i), &unknown);
    form.resize(200, 150);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Lets layout work still in the queue finish before the geometry is measured.
    QApplication::processEvents();
    ASSERT_TRUE(box->verticalScrollBar()->isVisible());
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
    for (int row : { 0, box->count() - 1 })
        EXPECT_LE(box->visualItemRect(box->item(row)).right(), box->viewport()->rect().right()) << row;
}

TEST_F(FilterBoxForm, RendersOnAndOffItems)
{
    box->SetSelected(0, true);
    box->SetSelected(2, true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    QDir().mkpath(TVX_SHOTS_DIR);
    ASSERT_TRUE(shot.save(QString(TVX_SHOTS_DIR) + "/filterbox.png"));
    // On items write in green, off items in red.
    auto hasColour = [&](int row, auto predicate) {
        const QRect r
            = box->visualItemRect(box->item(row)).translated(box->viewport()->mapTo(&form, QPoint()));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x < r.right() - 24; ++x)
                if (predicate(QColor(shot.pixel(x, y))))
                    return true;
        return false;
    };
    // The limits leave room for softened glyph edges yet exclude both white, which is too strong
    // in red, and black, which is too weak in green.
    auto greenish = [](QColor c) { return c.green() > 90 && c.red() < 60 && c.blue() < 60; };
    auto reddish = [](QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; };
    EXPECT_TRUE(hasColour(0, greenish));
    EXPECT_FALSE(hasColour(0, reddish));
    EXPECT_TRUE(hasColour(3, reddish));
    EXPECT_FALSE(hasColour(3, greenish));
}

// Tab into the box marks the item that Space toggles, the arrow keys move
// the mark, and nothing of it stays once the focus has gone.
TEST_F(FilterBoxForm, TheFocusedBoxMarksTheItemThatSpaceToggles)
{
    auto *before = new QPushButton(QStringLiteral("Vorher"));
    static_cast<QVBoxLayout *>(form.layout())->insertWidget(0, before);
    // With everything selected the later Space on row 1 takes one row away, leaving 0, 2 and 3.
    box->SelectAll(true);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    before->setFocus(Qt::TabFocusReason);
    // Cuts one item out of a grab of the box, so that rows can be compared pixel by pixel with the
    // unfocused picture.
    auto row = [this](const QImage &shot, int index) {
        const QRect r
            = box->visualItemRect(box->item(index)).translated(box->viewport()->mapTo(box, QPoint()));
        return shot.copy(r);
    };
    const QImage unfocused = box->grab().toImage();

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    const int current = box->currentRow();
    ASSERT_EQ(current, 0);
    const QImage first = box->grab().toImage();
    // Row 0 must differ from the unfocused picture and the other rows must not: the mark belongs
    // to the current item alone.
    EXPECT_TRUE(row(first, 0) != row(unfocused, 0)) << "the focused box shows no focus";
    for (int i = 1; i < box->count(); ++i)
        EXPECT_TRUE(row(first, i) == row(unfocused, i)) << i;

    QTest::keyClick(box, Qt::Key_Down);
    const QImage second = box->grab().toImage();
    EXPECT_TRUE(row(second, 0) == row(unfocused, 0));
    EXPECT_TRUE(row(second, 1) != row(unfocused, 1)) << "the mark did not follow the arrow key";
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(selected(), QList<int>({ 0, 2, 3 }));

    QTest::keyClick(box, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(before->hasFocus());
    // Space had switched row 1 off. It has to be on again as in the unfocused picture, or the
    // comparison would fail because of its state and say nothing about the mark.
    box->SetSelected(1, true);
    EXPECT_TRUE(row(box->grab().toImage(), 1) == row(unfocused, 1)) << "the mark stayed without the focus";
}

} // namespace
