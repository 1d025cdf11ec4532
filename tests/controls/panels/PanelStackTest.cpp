/*
 * Tests a scrolling stack of equally high panels with the labels drawn into it, and then a scroll
 * bar and a tabbed label on their own. The panel count governs the rest of the stack: changing it
 * adds or drops the data pointers and label records kept per panel, and pulls the selection and
 * top index back into range. Indexes beyond the end are mostly limited to the last entry, and an
 * empty stack answers with null or -1. Mouse tests press at stack coordinates, which lead to a
 * panel through the slot under the pointer plus the top index.
 */
#include "RenderSupport.h"
#include "TPanels.h"
#include "TScrollBar95.h"
#include "TTabbedLabel.h"

#include "InputEvents.h"

#include <gtest/gtest.h>

namespace {

// A stack of 10 panels of 50 pixels in a 180-pixel client area.
struct Stack
{
    TPanels stack;
    Stack(int count = 10)
    {
        stack.resize(200, 180);
        stack.SetCount(count);
    }
};

TEST(Panels, TenPanelsInA180PixelAreaShowThreeAndScrollToTheLast)
{
    Stack s;
    // 180 / 50 gives 3 whole panels; the strip of 30 pixels below them does not count as a visible
    // one.
    EXPECT_EQ(s.stack.VisibleCount(), 3);
    EXPECT_TRUE(s.stack.ScrollBar()->isVisibleTo(&s.stack));
    // Max is the last panel's index, not the count. With a page of 3 the highest position is 9 - 3
    // + 1 = 7, which is the limit the top index meets below.
    EXPECT_EQ(s.stack.ScrollBar()->Max(), 9);
    EXPECT_EQ(s.stack.ScrollBar()->PageSize(), 3);
    s.stack.SetTopIndex(20);
    EXPECT_EQ(s.stack.TopIndex(), 7); // panels 7 to 9
    s.stack.ScrollDown();
    EXPECT_EQ(s.stack.TopIndex(), 7);
    s.stack.ScrollUp();
    EXPECT_EQ(s.stack.TopIndex(), 6);
    // 6 - 10 would be -4, which is limited to 0.
    s.stack.ScrollBy(-10);
    EXPECT_EQ(s.stack.TopIndex(), 0);
    EXPECT_EQ(s.stack.PanelRect(1), QRect(0, 50, 200 - s.stack.ScrollBar()->width(), 50));
}

TEST(Panels, ShrinkingMovesTheSelectionToTheLastPanelAndToNone)
{
    Stack s(5);
    s.stack.SetSelected(4);
    s.stack.SetTopIndex(2);
    // Selection 4 no longer exists and moves to the last panel, 1. Both panels now fit, so the top
    // index falls from 2 to 0.
    s.stack.SetCount(2);
    EXPECT_EQ(s.stack.Selected(), 1);
    EXPECT_EQ(s.stack.TopIndex(), 0);
    s.stack.SetCount(0);
    EXPECT_EQ(s.stack.Selected(), -1);
    EXPECT_FALSE(s.stack.ScrollBar()->isVisibleTo(&s.stack));
    // A negative count is taken as 0.
    s.stack.SetCount(-3);
    EXPECT_EQ(s.stack.Count(), 0);
}

TEST(Panels, DataPointersPerPanel)
{
    Stack s(0);
    EXPECT_EQ(s.stack.GetData(0), nullptr);
    int x = 0;
    s.stack.SetData(0, &x); // no panels: nothing
    s.stack.SetCount(4);
    int values[4] = {};
    for (int i = 0; i < 4; ++i)
        s.stack.SetData(i, &values[i]);
    EXPECT_EQ(s.stack.GetData(9), &values[3]); // limited to the last
    EXPECT_EQ(s.stack.IndexOfData(&values[2]), 2);
    // Also shows that the SetData call on the empty stack stored nothing.
    EXPECT_EQ(s.stack.IndexOfData(&x), -1);
    // Growing keeps the pointers already set and gives the new panels null.
    s.stack.SetCount(6);
    EXPECT_EQ(s.stack.GetData(5), nullptr);
    EXPECT_EQ(s.stack.GetData(1), &values[1]);
    s.stack.ScrollToData(&values[3]);
    // With 6 panels and 3 visible the highest top index is 3, so panel 3 can just be brought to
    // the top.
    EXPECT_EQ(s.stack.TopIndex(), 3);

    TPanels blocks;
    // With a block size set, the stack provides each panel's memory itself, with no SetData call.
    // Byte 15 written below is the last of the 16.
    blocks.SetAutoAllocSize(16);
    blocks.SetCount(3);
    EXPECT_NE(blocks.GetData(0), nullptr);
    EXPECT_NE(blocks.GetData(0), blocks.GetData(2));
    static_cast<char *>(blocks.GetData(2))[15] = 'x'; // the whole block is there
}

TEST(Panels, MultiLabelKeepsOneRecordPerPanel)
{
    Stack s(3);
    auto *label = new TMultiLabel(&s.stack);
    EXPECT_EQ(label->RecordCount(), 3);
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(label->GetInfo(0)->Visible); // until the form sets Visible
    label->SetCaption(QStringLiteral("Titel"));
    label->SetVisible(true);
    label->GetInfo(1)->Caption = QStringLiteral("Eigener Titel");
    // New records copy the label's own settings, so panel 4 gets "Titel" and not the caption given
    // to panel 1 alone.
    s.stack.SetCount(5);
    EXPECT_EQ(label->RecordCount(), 5);
    EXPECT_EQ(label->GetInfo(4)->Caption, QStringLiteral("Titel"));
    EXPECT_TRUE(label->GetInfo(4)->Visible);
    // A new caption reaches record 0, which still had the label's former one, but leaves the
    // caption set on record 1 by itself.
    label->SetCaption(QStringLiteral("Neu"));
    EXPECT_EQ(label->GetInfo(0)->Caption, QStringLiteral("Neu"));
    EXPECT_EQ(label->GetInfo(1)->Caption, QStringLiteral("Eigener Titel"));
    s.stack.SetCount(2);
    EXPECT_EQ(label->RecordCount(), 2);
    // Index 7 is limited to the last record, so both calls give the same pointer. With no records
    // left there is nothing to limit to, and the result is null.
    EXPECT_EQ(label->GetInfo(7), label->GetInfo(1));
    s.stack.SetCount(0);
    EXPECT_EQ(label->GetInfo(0), nullptr);

    auto *image = new TMultiImage(&s.stack);
    s.stack.SetCount(2);
    EXPECT_FALSE(image->GetInfo(0)->Visible); // records start hidden
}

TEST(Panels, LabelsAreDrawnIntoEveryPanelAndDisabledRecordsEmbossed)
{
    Stack s(4);
    auto *label = new TMultiLabel(&s.stack);
    label->setGeometry(10, 10, 150, 20);
    label->SetCaption(QStringLiteral("Aufnahme"));
    label->SetVisible(true);
    for (int i = 0; i < 4; ++i)
        label->GetInfo(i)->Caption = QStringLiteral("Aufnahme Nr. %1").arg(i + 1);
    label->GetInfo(1)->Enabled = false;
    const QImage image = Render(s.stack, QStringLiteral("panels-stack"));
    EXPECT_EQ(label->GetInfo(0)->Rect, QRect(10, 10, 150, 20));
    // The label's geometry is relative to its panel: panel 2 starts at 100, so the label's top of
    // 10 becomes 110.
    EXPECT_EQ(label->GetInfo(2)->Rect, QRect(10, 110, 150, 20));
    EXPECT_TRUE(label->GetInfo(3)->Rect.isEmpty()); // not visible: not drawn
    // Finds the lowest grey value in a rectangle. The bounds are inclusive because QRect's right()
    // and bottom() name the last pixel inside; an empty rectangle would give 255.
    auto darkest = [&](const QRect &r) {
        int value = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                value = qMin(value, qGray(image.pixel(x, y)));
        return value;
    };
    EXPECT_LT(darkest(label->GetInfo(0)->Rect), 80);
    EXPECT_GT(darkest(label->GetInfo(1)->Rect), 120); // embossed, even with no panel selected
}

TEST(Panels, ClickingALabelReportsItsPanelAndPressesChangeTheSelection)
{
    Stack s(10);
    auto *label = new TMultiLabel(&s.stack);
    label->setGeometry(10, 10, 150, 20);
    label->SetCaption(QStringLiteral("Titel"));
    label->SetVisible(true);
    label->GetInfo(3)->Hint = QStringLiteral("Hinweis zu Panel 3");
    std::vector<int> clicked;
    label->OnClick = [&](QObject *, int index) { clicked.push_back(index); };
    s.stack.SetTopIndex(2);
    Render(s.stack, QStringLiteral("panels-scrolled"));
    // 65 / 50 is slot 1, and top index 2 makes it panel 3. Inside that panel the point is (20,
    // 15), which lies within the label.
    inputevents::mousePress(&s.stack, { 20, 65 }); // slot 1 = panel 3
    EXPECT_EQ(clicked, std::vector<int>({ 3 }));
    inputevents::mouseMove(&s.stack, { 20, 65 });
    EXPECT_EQ(s.stack.toolTip(), QStringLiteral("Hinweis zu Panel 3"));

    // While a panel is selected, a press on another asks the form first.
    s.stack.SetSelected(2);
    std::vector<int> asked;
    bool allow = false;
    // The last argument is a reference through which the handler gives its answer; the selection
    // moves only if it is left true.
    s.stack.OnChangeIndex = [&](TPanels *, int index, bool byClick, bool &allowed) {
        EXPECT_TRUE(byClick);
        asked.push_back(index);
        allowed = allow;
    };
    // 115 / 50 is slot 2, so with top index 2 this is panel 4. The handler refuses, and panel 2
    // stays selected.
    inputevents::mousePress(&s.stack, { 20, 115 }); // panel 4
    EXPECT_EQ(asked, std::vector<int>({ 4 }));
    EXPECT_EQ(s.stack.Selected(), 2);
    allow = true;
    inputevents::mousePress(&s.stack, { 20, 115 });
    EXPECT_EQ(s.stack.Selected(), 4);
    EXPECT_EQ(clicked.size(), 1u); // the selection press ends there
}

TEST(Panels, RightClickSelectFiresTheClick)
{
    Stack s(3);
    int clicks = 0;
    s.stack.OnClick = [&](QObject *) { ++clicks; };
    inputevents::mousePress(&s.stack, { 20, 20 }, Qt::RightButton);
    EXPECT_EQ(clicks, 0);
    s.stack.SetRightClickSelect(true);
    inputevents::mousePress(&s.stack, { 20, 20 }, Qt::RightButton);
    EXPECT_EQ(clicks, 1);
}

TEST(ScrollBar95, PositionStaysWithinTheLastPage)
{
    TScrollBar95 bar(Qt::Vertical);
    bar.SetMax(9);
    bar.SetPageSize(3);
    std::vector<int> heard;
    // The handler hears the position after limiting: 20 arrives as 9 - 3 + 1 = 7, and -4 as 0.
    bar.OnScroll = [&](QObject *, TScrollCode code, int &pos) {
        EXPECT_EQ(code, TScrollCode::scPosition);
        heard.push_back(pos);
    };
    bar.SetPosition(20);
    EXPECT_EQ(bar.Position(), 7);
    bar.SetPosition(-4);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(heard, std::vector<int>({ 7, 0 }));
    bar.SetPosition(7);
    bar.SetMax(5); // the position follows the shorter range
    // 5 - 3 + 1 = 3, so the former position 7 is pulled back.
    EXPECT_EQ(bar.Position(), 3);
    bar.SetPageSize(10); // Max below the page: the position is 0
    bar.SetPosition(2);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
    // Makes the bar able to take the focus by changing its focus policy.
    bar.SetFocus(true);
    EXPECT_NE(bar.focusPolicy(), Qt::NoFocus);
}

TEST(TabbedLabel, TabStopsKeepGrowingMagnitudesOnly)
{
    TTabbedLabel label;
    // A stop is kept if its size without the sign exceeds that of the last one kept: 40 stays, 20
    // is smaller, -80 counts as 80 and stays with its sign, 0 is dropped and 100 stays.
    label.SetTabStops(QStringLiteral("40;20;-80;0;100"));
    EXPECT_EQ(label.TabStops(), QStringLiteral("40;-80;100;"));
    EXPECT_EQ(label.TabPositions(), QList<int>({ 40, -80, 100 }));
    EXPECT_FALSE(label.AutoSize());
    // Parts that are not numbers, and empty ones, are skipped. The new list starts afresh, so 15
    // is not measured against the former 100.
    label.SetTabStops(QStringLiteral("x;15;;abc"));
    EXPECT_EQ(label.TabStops(), QStringLiteral("15;"));
    // Automatic size and tab stops exclude each other: switching it on clears the stops.
    label.SetAutoSize(true);
    EXPECT_TRUE(label.TabStops().isEmpty());
    EXPECT_TRUE(label.TabPositions().isEmpty());
}

} // namespace
