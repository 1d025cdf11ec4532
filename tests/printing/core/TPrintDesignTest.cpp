/*
 * Covers the print designs from the bottom up: single strings in the stream, the nine layout items
 * with their positions, then whole designs read from stored files and written back. Reading fills
 * designs the caller already has, passed as pointers in the order in which the stream holds them.
 * It either succeeds for the whole list or leaves every design as it was, which is why the tests
 * start from defaults and compare whole objects.
 */
#include "TPrintDesign.h"
#include "EReadError.h"
#include "LayoutLineItems.h"
#include "ValueStream.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A missing file is reported, but the test goes on with an empty array, since EXPECT_TRUE does not
// stop it.
QByteArray dataFile(const char *name)
{
    QFile file(QStringLiteral(TVX_TEST_DATA "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The index in the result is the item's kind and the value its position on the line, so the list
// is not in the order seen on paper.
std::vector<int> positionsByKind(const TLayoutItems &items)
{
    std::vector<int> positions;
    for (const TLayoutLineItem &item : items)
        positions.push_back(item.Position);
    return positions;
}

} // namespace

TEST(ValueStreamTest, StringsTakeTheTagOfTheirForm)
{
    struct Case
    {
        QString text;
        char tag;
        int header; // tag and length bytes
    };
    const Case cases[] = {
        { "Arial", 6, 2 },
        { QString(300, QChar('x')), 12, 5 },
        { QString::fromUtf8("Schön"), 20, 5 },
    };
    // The length counts UTF-8 bytes, not characters: "Arial" takes 2 + 5 = 7 bytes, the 300
    // letters 5 + 300 = 305, and "Schön" 5 + 6 = 11, because "ö" needs two bytes.
    for (const Case &c : cases) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        WriteStreamString(buffer, c.text);
        EXPECT_EQ(buffer.data().at(0), c.tag);
        EXPECT_EQ(buffer.data().size(), c.header + c.text.toUtf8().size());
        // Writing leaves the buffer at its end, so it has to be rewound before reading.
        buffer.seek(0);
        EXPECT_EQ(ReadStreamString(buffer), c.text);
    }
    // A length beyond the stream's end is a read error, not a huge read.
    QByteArray bytes("\x14\xff\xff\xff\x7f"
                     "abc",
        8);
    // Tag 0x14 is 20, the UTF-8 form, and the next four bytes are the length, low byte first:
    // 0x7fffffff, with only three bytes behind it. The literal is split before "abc" because the
    // hex escape would otherwise swallow those letters.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadStreamString(buffer), EReadError);
}

TEST(LayoutLineItemsTest, TheDefaultLineAndMovingItems)
{
    TLayoutItems items;
    InitLayoutItems(items);
    ASSERT_EQ(items.size(), 9u);
    // Kind order: title 4, position number 2 (5 mm), time index 10, ...
    EXPECT_EQ(positionsByKind(items), (std::vector<int> { 4, 2, 10, 12, 14, 6, 8, 16, 18 }));
    EXPECT_EQ(items[1].Width, 500);
    for (const TLayoutLineItem &item : items)
        EXPECT_TRUE(item.Checked);

    struct Move
    {
        int kind, place;
        std::vector<int> positions;
    };
    // Place 1 is the position number (kind 1), place 2 the title (kind 0),
    // then length (5), picture info (6), time index (2), ...
    const Move moves[] = {
        // The title from place 2 to 5 lands behind the item that was there.
        { 0, 5, { 10, 2, 8, 12, 14, 4, 6, 16, 18 } },
        // The picture info from place 4 to 1 lands in front of the first.
        { 6, 1, { 6, 4, 10, 12, 14, 8, 2, 16, 18 } },
        { 8, 9, { 4, 2, 10, 12, 14, 6, 8, 16, 18 } },
    };
    for (const Move &m : moves) {
        // Every move starts from the default line; without this the expected positions would
        // depend on the moves before.
        InitLayoutItems(items);
        // Place p has position 2 * p. Moving the title to place 5 gives it position 10, and the
        // items from places 3, 4 and 5 each drop by 2 to close the gap: length 6 to 4, picture
        // info 8 to 6, time index 10 to 8. The last move goes to the place the item already has
        // and changes nothing.
        MoveLayoutItem(items, m.kind, m.place);
        EXPECT_EQ(positionsByKind(items), m.positions) << m.kind << " to " << m.place;
    }
}

TEST(TPrintDesignTest, TheStoredOptionsReadBackAndWriteTheSameBytes)
{
    const QByteArray stored = dataFile("options-label.bin");
    TPrintDesign back = DefaultPrintDesign(pdBackLabel);
    TPrintDesign top = DefaultPrintDesign(pdTopLabel);
    // The pointers follow the order of the stream, back label first; swapped, the two designs
    // would receive each other's values.
    ASSERT_TRUE(ReadLayoutOptions(stored, { &back, &top }));
    EXPECT_EQ(back.NumberFont.Name, "Arial");
    EXPECT_EQ(back.NumberFont.Size, 20);
    EXPECT_EQ(back.NumberFont.Style, fsBold);
    EXPECT_EQ(back.LineFont.Name, "Times New Roman");
    EXPECT_EQ(top.NumberFont.Size, 18);
    EXPECT_EQ(back.Background.BlendFill, TBlendFillType(2));
    EXPECT_EQ(back.Background.Color2, 65280);
    EXPECT_TRUE(back.Background.Enabled);
    // Stored as 200 and 150: whatever the stream held, both come back opaque.
    EXPECT_EQ(back.Background.Alpha1, 255);
    EXPECT_EQ(back.Background.Alpha2, 255);
    EXPECT_EQ(back.ItemsByKind[0].Position, 18);
    EXPECT_EQ(back.ItemsByKind[3].Width, 300);
    EXPECT_FALSE(back.ItemsByKind[1].Checked);
    EXPECT_TRUE(back.Flags[TPrintDesign::ShowNumber]);
    EXPECT_TRUE(back.Flags[TPrintDesign::LineTop]);
    EXPECT_FALSE(back.Flags[TPrintDesign::CutLines]);
    EXPECT_EQ(back.Columns, 2);
    EXPECT_TRUE(back.BlocksCentred);
    EXPECT_FALSE(back.VariableRows);

    // Written again, only the two alpha values differ.
    const QByteArray written = LayoutOptionsStream({ &back, &top });
    // Equal sizes are required before the loop, which reads both arrays with the same index.
    ASSERT_EQ(written.size(), stored.size());
    int differing = 0;
    for (int i = 0; i < stored.size(); ++i)
        differing += stored.at(i) != written.at(i);
    EXPECT_EQ(differing, 4); // two alpha values in each design
}

TEST(TPrintDesignTest, ADamagedOrForeignStreamLeavesTheDesignsWhole)
{
    for (const char *name : { "options-cut-short.bin", "options-wrong-tag.bin", "options-version-2.bin" }) {
        TPrintDesign back = DefaultPrintDesign(pdBackLabel);
        TPrintDesign top = DefaultPrintDesign(pdTopLabel);
        back.Columns = 3;
        // The copies are taken after Columns was changed, so a failed read has to keep this 3 and
        // may not fall back to a default. Both designs are checked, since a stream can break off
        // after the first was read.
        const TPrintDesign backBefore = back;
        const TPrintDesign topBefore = top;
        EXPECT_FALSE(ReadLayoutOptions(dataFile(name), { &back, &top })) << name;
        EXPECT_EQ(back, backBefore) << name << ": nothing half read";
        EXPECT_EQ(top, topBefore) << name;
    }
    // A new layout's empty field keeps what was shown before.
    TPrintDesign design = DefaultPrintDesign(pdInlayA);
    design.Columns = 1;
    EXPECT_FALSE(ReadLayoutOptions(QByteArray(), { &design }));
    EXPECT_EQ(design.Columns, 1);
}

TEST(TPrintDesignTest, DesignsOfEveryKindRoundTrip)
{
    for (int kind = 0; kind < PrintDesignCount; ++kind) {
        TPrintDesign design = DefaultPrintDesign(TPrintDesignKind(kind));
        design.InfoFont.Name = QString::fromUtf8("Schöne Schrift");
        design.Flags[TPrintDesign::Blocked] = true;
        design.Columns = 3;
        // A width of 40000 does not fit a signed 16-bit number, so the stream must carry it in a
        // wider form.
        design.ItemsByKind[4].Width = 40000;
        // The target starts as a back label whichever kind is written, so what differs between the
        // kinds has to come out of the stream for the comparison to hold.
        TPrintDesign read = DefaultPrintDesign(pdBackLabel);
        ASSERT_TRUE(ReadLayoutOptions(LayoutOptionsStream({ &design }), { &read }));
        EXPECT_EQ(read, design) << kind;
    }
    EXPECT_EQ(DefaultPrintDesign(pdTopLabel).InfoFont.Size, 10);
    EXPECT_EQ(DefaultPrintDesign(pdInlayB).InfoFont.Size, 8);
    EXPECT_EQ(DefaultPrintDesign(pdInlayC).InfoFont.Style, fsItalic);
}
