/*
 * Checks how a list of recordings on a tape becomes a bar with a scale, segments, hints and search
 * frames, first in UseBarModel without a widget, then in TUseBar through painting and mouse
 * events. AddSegment extends the list and keeps a closing free rest behind it. LayoutSegments
 * turns seconds into pixels and also stores the places in the segments, where point lookups find
 * them. Starts, lengths and steps are seconds, scale labels are minutes, and many expected places
 * come from 1440 pixels for 14400 seconds.
 */
#include "DrawColors.h"
#include "RenderSupport.h"
#include "TUseBar.h"
#include "UseBarModel.h"

#include "InputEvents.h"

#include <gtest/gtest.h>

namespace {

// Right edge, exclusive, as the segments' places are compared.
int Right(const QRect &r)
{
    return r.left() + r.width();
}

// A fixed label width stands in for measured text, so the ticks do not depend on a font.
std::vector<UseBarTick> Ticks(const UseBarModel &model, int left, int right, int labelWidth = 10)
{
    return model.ScaleTicks(left, right, [=](const QString &) { return labelWidth; });
}

TEST(UseBarModel, NewBarIsOneFreeSegmentWithTicksEvery1800Seconds)
{
    UseBarModel bar;
    ASSERT_EQ(bar.SegmentCount(), 1);
    const TUsedInfo &rest = *bar.Segment(0);
    EXPECT_TRUE(rest.Free);
    EXPECT_EQ(rest.Start, 0);
    EXPECT_EQ(rest.Length, 14400);
    EXPECT_EQ(bar.ScaleLength(), 14400);
    EXPECT_EQ(bar.TickStep(), 1800);
    EXPECT_EQ(bar.TickCount(), 8);

    // 800 pixels for 14400 seconds put 1800 seconds at 100 pixels. Eight ticks run from 0 to 700,
    // the closing tick falls on 8 * 1800 seconds and a last entry marks the end of the scale; here
    // both lie at 800.
    const auto ticks = Ticks(bar, 0, 800);
    ASSERT_EQ(ticks.size(), 10u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ticks[size_t(i)].X, i * 100);
        EXPECT_EQ(ticks[size_t(i)].Label, QString::number(i * 30));
    }
    EXPECT_EQ(ticks[8].X, 800); // the closing tick
    EXPECT_EQ(ticks[9].X, 800);
    EXPECT_EQ(ticks[9].Label, QStringLiteral("240"));
}

TEST(UseBarModel, TickStepFollowsTheScaleLength)
{
    struct Case
    {
        int length, step, count;
    };
    // The count is the length divided by the step, rounded down: 5000 / 600 gives 8 and 200 / 300
    // gives 0. A limit belongs to the smaller step, so 3000 still has 300 and 3001 has 600. Length
    // 0 gives step 0 and no ticks.
    const Case cases[] = { { 3000, 300, 10 }, { 3001, 600, 5 }, { 5000, 600, 8 }, { 5400, 600, 9 },
        { 9600, 1200, 8 }, { 14400, 1800, 8 }, { 14401, 3600, 4 }, { 200, 300, 0 }, { 0, 0, 0 } };
    for (const Case &c : cases) {
        UseBarModel bar;
        bar.SetLength(c.length);
        EXPECT_EQ(bar.TickStep(), c.step) << c.length;
        EXPECT_EQ(bar.TickCount(), c.count) << c.length;
    }
}

TEST(UseBarModel, ScaleOf5000SecondsEndsWithLabel83AtTheRightEdge)
{
    UseBarModel bar;
    bar.SetLength(5000);
    const auto ticks = Ticks(bar, 0, 1000);
    // Ticks 600/5000 of the width apart for 0 to 4200 seconds, then 4800.
    ASSERT_EQ(ticks.size(), 10u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ticks[size_t(i)].X, i * 120);
    EXPECT_EQ(ticks[7].Label, QStringLiteral("70"));
    EXPECT_EQ(ticks[8].X, 960);
    EXPECT_EQ(ticks[9].X, 1000);
    EXPECT_EQ(ticks[9].Label, QStringLiteral("83"));
}

// Labels stand centred under their ticks but never run past the bar: "210"
// at the right edge of the options page was cut to "21".
TEST(UseBarModel, ScaleLabelsStayInsideTheBar)
{
    struct Case
    {
        int tickX, textWidth, barWidth, left;
    };
    // Centred means tick minus half the width: 100 - 10 = 90. On the right the limit is bar - text
    // - 1, so a tick at 398 gives 379 instead of 388. A text of 30 in a bar of 20 fits nowhere,
    // and there the left limit of 0 wins.
    for (const Case &c : { Case { 100, 20, 400, 90 }, Case { 2, 20, 400, 0 }, Case { 398, 20, 400, 379 },
             Case { 390, 21, 400, 378 }, Case { 380, 20, 400, 370 }, Case { 5, 30, 20, 0 } }) {
        EXPECT_EQ(ScaleLabelLeft(c.tickX, c.textWidth, c.barWidth), c.left) << c.tickX << " " << c.textWidth;
    }
}

// Both bars put their ticks 20 pixels apart, too close for labels 30 pixels wide. Labelling every
// second of eight ticks gives 40 pixels, every third of nine gives 60; the ticks between stay in
// the list with an empty label.
TEST(UseBarModel, NarrowTicksAreLabelledEverySecondOrThirdTick)
{
    UseBarModel bar; // 8 ticks: every second one
    const auto even = Ticks(bar, 0, 160, 30);
    EXPECT_EQ(even[0].Label, QStringLiteral("0"));
    EXPECT_TRUE(even[1].Label.isEmpty());
    EXPECT_EQ(even[2].Label, QStringLiteral("60"));
    bar.SetLength(5400); // 9 ticks: every third one
    const auto odd = Ticks(bar, 0, 180, 30);
    EXPECT_EQ(odd[0].Label, QStringLiteral("0"));
    EXPECT_TRUE(odd[1].Label.isEmpty());
    EXPECT_TRUE(odd[2].Label.isEmpty());
    EXPECT_EQ(odd[3].Label, QStringLiteral("30"));
}

TEST(UseBarModel, GapsOfMoreThanTwoSecondsBecomeFreeSegments)
{
    UseBarModel bar;
    int recording = 0;
    bar.AddSegment(600, 1000, false, false, false, &recording);
    ASSERT_EQ(bar.SegmentCount(), 3);
    EXPECT_TRUE(bar.Segment(0)->Free);
    EXPECT_EQ(bar.Segment(0)->Length, 600);
    EXPECT_EQ(bar.Segment(0)->Data, nullptr);
    EXPECT_EQ(bar.Segment(1)->Data, &recording);

    bar.AddSegment(1602, 100, false, false, false, nullptr); // 2 s after the end: no gap
    EXPECT_EQ(bar.SegmentCount(), 4);
    // AddSegment returns the closing rest, not the segment just added. The previous recording ends
    // at 1702, so the free gap reaches from there to 1705.
    const PUsedInfo rest = bar.AddSegment(1705, 100, false, false, false, nullptr); // 3 s: a gap
    ASSERT_EQ(bar.SegmentCount(), 6);
    EXPECT_TRUE(bar.Segment(3)->Free);
    EXPECT_EQ(bar.Segment(3)->Start, 1702);
    EXPECT_EQ(bar.Segment(3)->Length, 3);
    EXPECT_EQ(rest, bar.Segment(5));
    EXPECT_EQ(rest->Start, 1805);
    EXPECT_EQ(rest->Length, 14400 - 1805);
}

TEST(UseBarModel, RecordingsAreNumberedInTheOrderAddedAndFreeSegmentsAreNot)
{
    UseBarModel bar;
    bar.AddSegment(0, 100, false, false, false, nullptr);
    bar.AddSegment(100, 100, true, false, true, nullptr); // a free long-play area
    bar.AddSegment(200, 100, false, true, false, nullptr);
    bar.AddSegment(300, 100, false, false, true, nullptr);
    // The free area at index 1 and the rest at index 4 have number 0 and use up no number, so the
    // recording after the free area is 2.
    const int numbers[] = { 1, 0, 2, 3, 0 };
    ASSERT_EQ(bar.SegmentCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar.Segment(i)->Number, numbers[i]) << i;
    bar.Clear();
    EXPECT_EQ(bar.SegmentCount(), 1);
    bar.AddSegment(0, 100, false, false, false, nullptr);
    EXPECT_EQ(bar.Segment(0)->Number, 1);
}

TEST(UseBarModel, SetLengthMovesTheRestTheCapacityAndTheScale)
{
    UseBarModel bar;
    bar.AddSegment(0, 3600, false, false, false, nullptr);
    bar.SetLength(10800);
    // The rest was 14400 - 3600 and now loses the 3600 seconds by which the tape got shorter.
    EXPECT_EQ(bar.Segment(1)->Length, 14400 - 3600 - 3600);
    EXPECT_EQ(bar.Capacity(), 10800);
    EXPECT_EQ(bar.ScaleLength(), 10800);
    EXPECT_EQ(bar.TickStep(), 1800);
    EXPECT_EQ(bar.TickCount(), 6);
}

TEST(UseBarModel, ShowCapacityScalesByTheMeasuredCapacity)
{
    UseBarModel bar;
    // The measured capacity alone leaves the scale at 14400. Once it is shown, 15000 exceeds the
    // limit for 1800 second steps, so the step becomes 3600.
    bar.SetCapacity(15000);
    EXPECT_EQ(bar.ScaleLength(), 14400);
    bar.SetShowCapacity(true);
    EXPECT_EQ(bar.ScaleLength(), 15000);
    EXPECT_EQ(bar.TickStep(), 3600);
    bar.Clear();
    EXPECT_EQ(bar.Capacity(), 14400);
    EXPECT_EQ(bar.ScaleLength(), 14400);
    EXPECT_EQ(bar.TickStep(), 1800);
}

// A 240-minute cassette drawn at 0.1 pixels per second: a recording, a
// long-play recording, an erasable one that the next overlaps, a small
// gap and a recording that runs far past the end of the tape.
struct Cassette
{
    UseBarModel bar;
    const QRect area { 9, 2, 1440, 13 };
    std::vector<UseBarSegmentPaint> paints;

    Cassette()
    {
        bar.AddSegment(0, 3600, false, false, false, nullptr); // 1
        bar.AddSegment(3600, 3600, false, false, true, nullptr); // 2, long play
        bar.AddSegment(7200, 1800, false, true, false, nullptr); // 3, erasable
        bar.AddSegment(8900, 1900, false, false, false, nullptr); // 4, overlaps 3
        bar.AddSegment(11000, 7000, false, false, false, nullptr); // 5, overrun
        paints = bar.LayoutSegments(area);
    }
};

TEST(UseBarModel, SegmentsOfACassetteTakeTheirPlaces)
{
    Cassette c;
    ASSERT_EQ(c.bar.SegmentCount(), 7); // five recordings, the gap, the rest
    struct Expected
    {
        int left, right, overlap;
        bool cut;
        int number;
    };
    // From left 9, 3600 seconds take 360 pixels, the long-play 3600 only 180, and the next 1800
    // end at 729. Recording 4 starts 100 seconds before that one's end, so its left moves back 10
    // to 719. Recording 5 reaches 1629 although the area ends at 1449: Cut marks this, and the
    // rectangle keeps its full width.
    const Expected expected[] = {
        { 9, 369, 0, false, 1 }, { 369, 549, 0, false, 2 }, // long play: half as wide, the rest moves left
        { 549, 729, 0, false, 3 }, { 719, 909, 10, false, 4 }, // 100 s overlap
        { 909, 929, 0, false, 0 }, // the free gap 10800..11000
        { 929, 1629, 0, true, 5 }, // runs past the end: cut and hatched
    };
    ASSERT_EQ(c.paints.size(), 6u); // the rest starts beyond the end and is not drawn
    for (size_t i = 0; i < 6; ++i) {
        const Expected &e = expected[i];
        const UseBarSegmentPaint &p = c.paints[i];
        EXPECT_EQ(p.Rect.left(), e.left) << i;
        EXPECT_EQ(Right(p.Rect), e.right) << i;
        EXPECT_EQ(p.Rect.top(), 2);
        EXPECT_EQ(p.Rect.height(), 13);
        EXPECT_EQ(p.Overlap, e.overlap) << i;
        EXPECT_EQ(p.Cut, e.cut) << i;
        EXPECT_EQ(p.Segment->Number, e.number) << i;
        EXPECT_EQ(p.Segment->Rect, p.Rect);
    }
    EXPECT_EQ(c.paints[3].FillLeft, 729); // the overlapping recording fills after its overlap
    EXPECT_TRUE(c.bar.Segment(6)->Rect.isEmpty());
    // The last recording ends at 18000 seconds, so the rest is 14400 - 18000; it stays in the list
    // with a negative length and an empty place.
    EXPECT_EQ(c.bar.Segment(6)->Length, -3600);
}

TEST(UseBarModel, LongPlayIsDrawnAtFullLengthWhenScaledByCapacity)
{
    Cassette c;
    // The capacity is still 14400, so the scale stays at 0.1 and only the halving of long play
    // goes away: 9 + 360 + 360 = 729.
    c.bar.SetShowCapacity(true);
    const auto paints = c.bar.LayoutSegments(c.area);
    EXPECT_EQ(paints[1].Rect.width(), 360);
    EXPECT_EQ(paints[2].Rect.left(), 729);
}

TEST(UseBarModel, SegmentUnderAPoint)
{
    Cassette c;
    struct Case
    {
        QPoint point;
        int index;
    };
    // Left and top edges belong to a segment, the exclusive right and bottom ones do not: 368 is
    // still segment 0, 369 is segment 1, and row 14 is inside while 15 is out. At 720 segments 2
    // and 3 overlap and the earlier one is found.
    const Case cases[] = { { { 9, 5 }, 0 }, { { 368, 5 }, 0 }, { { 369, 5 }, 1 }, { { 720, 5 }, 2 },
        { { 730, 5 }, 3 }, { { 915, 14 }, 4 }, { { 1400, 5 }, 5 }, { { 5, 5 }, -1 }, { { 400, 15 }, -1 },
        { { 400, 30 }, -1 } };
    for (const Case &k : cases) {
        EXPECT_EQ(c.bar.IndexAt(k.point), k.index) << k.point.x() << "," << k.point.y();
        EXPECT_EQ(c.bar.SegmentAt(k.point), k.index < 0 ? nullptr : c.bar.Segment(k.index));
    }
}

TEST(UseBarModel, HintTextsShowStartAndEndOrTheUtilisation)
{
    Cassette c;
    EXPECT_EQ(c.bar.HintText(0), QStringLiteral("00:00:00 - 01:00:00"));
    EXPECT_EQ(c.bar.HintText(1), QStringLiteral("LP: 01:00:00 - 02:00:00"));
    EXPECT_EQ(c.bar.HintText(4), QStringLiteral("03:00:00 - 03:03:20"));
    EXPECT_EQ(c.bar.HintText(-1), QStringLiteral("Ausnutzung der Kassette bezogen auf die nominale Länge"));
    c.bar.SetShowCapacity(true);
    EXPECT_EQ(c.bar.HintText(-1), QStringLiteral("Ausnutzung der Kassette bezogen auf die Kapazität"));
}

TEST(UseBarModel, SearchFrameMarksRunsOfFreeAndErasableSpaceLongEnough)
{
    Cassette c;
    EXPECT_TRUE(c.bar.FoundFrames(c.area).isEmpty()); // no search
    c.bar.SetFoundLength(1000);
    // Only the erasable recording (1800 s) holds 1000 s; the gap of 200 s does not.
    EXPECT_EQ(c.bar.FoundFrames(c.area), QList<QRect>({ QRect(549, 2, 100, 13) }));
    // The frame above is as wide as the searched length, 100 pixels, not as the 180 pixel
    // recording. For 2000 seconds the erasable 1800 are too short.
    c.bar.SetFoundLength(2000);
    EXPECT_TRUE(c.bar.FoundFrames(c.area).isEmpty());

    // A free long-play area counts by its tape seconds; scaled by capacity
    // the frame widens by them, as the area is drawn at full length.
    UseBarModel free;
    free.AddSegment(0, 3600, true, false, true, nullptr); // 1800 tape seconds
    free.AddSegment(3600, 3600, false, false, false, nullptr);
    // 1500 seconds fit into the 1800 of the long-play area and give 150 pixels from 0. The area is
    // drawn 180 wide and the recording 360, so the frame in the rest starts at 540.
    free.SetFoundLength(1500);
    const QRect area(0, 0, 1440, 10);
    free.LayoutSegments(area);
    // The closing rest of 7200 s is a run of its own.
    EXPECT_EQ(free.FoundFrames(area), QList<QRect>({ QRect(0, 0, 150, 10), QRect(540, 0, 150, 10) }));
    // Now the area is drawn 360 wide: its frame grows by the 1800 tape seconds to 150 + 180 = 330,
    // and the rest moves to 720 with its frame width unchanged.
    free.SetShowCapacity(true);
    free.LayoutSegments(area);
    EXPECT_EQ(free.FoundFrames(area), QList<QRect>({ QRect(0, 0, 330, 10), QRect(720, 0, 150, 10) }));

    UseBarModel tail;
    tail.SetLength(30000);
    tail.SetFoundLength(31000);
    tail.LayoutSegments(area);
    EXPECT_TRUE(tail.FoundFrames(area).isEmpty());
    // 29000 of 30000 seconds over 1440 pixels are 1392.
    tail.SetFoundLength(29000);
    tail.LayoutSegments(area);
    EXPECT_EQ(tail.FoundFrames(area), QList<QRect>({ QRect(0, 0, 1392, 10) }));
}

TEST(UseBarModel, NewCassetteWithoutLengthHasNoScaleAndNoPlaces)
{
    // The scale length is 0: nothing is divided by it.
    UseBarModel bar;
    bar.SetLength(0);
    EXPECT_EQ(bar.ScaleLength(), 0);
    bar.AddSegment(0, 1200, false, false, false, nullptr);
    bar.SetFoundLength(100);
    const QRect area(0, 0, 500, 10);
    EXPECT_TRUE(bar.LayoutSegments(area).empty());
    EXPECT_TRUE(bar.Segment(0)->Rect.isEmpty());
    EXPECT_TRUE(Ticks(bar, 0, 500).empty());
    EXPECT_TRUE(bar.FoundFrames(area).isEmpty());
    EXPECT_EQ(bar.SegmentAt({ 10, 5 }), nullptr);
}

TEST(UseBarModel, LongPlayFactorZeroCountsLongPlayAtFullLength)
{
    UseBarModel bar;
    // Zero switches the factor off rather than shrinking the recording to nothing: 3600 seconds
    // keep 360 pixels.
    bar.LPFactor = 0.0;
    bar.AddSegment(0, 3600, false, false, true, nullptr);
    const auto paints = bar.LayoutSegments(QRect(0, 0, 1440, 10));
    EXPECT_EQ(paints[0].Rect.width(), 360);
}

TEST(UseBar, NewCassetteWithoutLengthDrawsAnEmptyBar)
{
    TUseBar bar;
    bar.resize(300, 34);
    bar.SetLength(0);
    bar.AddSegment(0, 1200, false, false, false, nullptr);
    bar.SetFoundLength(100);
    const QImage image = Render(bar, QStringLiteral("usebar-empty"));
    // The recording gets no place on a scale of 0, so the middle row must show the free colour,
    // sampled at every fifth pixel.
    const QRgb free = ToQColor(bar.ColorFreeStd(), bar.palette()).rgb();
    const QRect area = bar.SegmentArea();
    for (int x = area.left(); x <= area.right(); x += 5)
        EXPECT_EQ(image.pixel(x, area.center().y()), free) << x;
}

TEST(UseBar, PaintsTheCassetteAndAnswersTheMouse)
{
    TUseBar bar;
    // 9 pixels on each side leave the 1440 wide area of the Cassette tests, so the same places
    // apply.
    bar.resize(1458, 34);
    bar.AddSegment(0, 3600, false, false, false, nullptr);
    bar.AddSegment(3600, 3600, false, false, true, nullptr);
    bar.AddSegment(7200, 1800, false, true, false, nullptr);
    bar.AddSegment(8900, 1900, false, false, false, nullptr);
    bar.AddSegment(11000, 7000, false, false, false, nullptr);
    bar.SetFoundLength(1000);
    EXPECT_EQ(bar.SegmentArea(), QRect(9, 2, 1440, 13));
    const QImage image = Render(bar, QStringLiteral("usebar-cassette"));
    const QPalette &pal = bar.palette();
    EXPECT_EQ(image.pixel(100, 8), ToQColor(clRed, pal).rgb());
    EXPECT_EQ(image.pixel(400, 8), ToQColor(clFuchsia, pal).rgb());
    EXPECT_EQ(image.pixel(368, 8), ToQColor(clWhite, pal).rgb()); // separator at the recording's end

    PUsedInfo clicked = nullptr;
    int clicks = 0;
    bar.OnClick = [&](TUseBar *, PUsedInfo info) {
        clicked = info;
        ++clicks;
    };
    inputevents::click(&bar, { 400, 8 });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, bar.Segment(1));
    // A click below the segments still calls OnClick, with a null segment.
    inputevents::click(&bar, { 400, 30 });
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(clicked, nullptr);

    // -2 is the state before any mouse move and differs from -1, the value outside the segments;
    // the clicks above leave it alone.
    EXPECT_EQ(bar.HintIndex(), -2);
    inputevents::mouseMove(&bar, { 400, 8 });
    EXPECT_EQ(bar.HintIndex(), 1);
    EXPECT_EQ(bar.toolTip(), QStringLiteral("LP: 01:00:00 - 02:00:00"));
    // A text of our own in the tooltip shows whether the next move writes a new one.
    bar.setToolTip(QStringLiteral("unverändert"));
    inputevents::mouseMove(&bar, { 420, 9 }); // the same segment: the hint stays
    EXPECT_EQ(bar.toolTip(), QStringLiteral("unverändert"));
    inputevents::mouseMove(&bar, { 400, 30 });
    EXPECT_EQ(bar.HintIndex(), -1);
    EXPECT_EQ(bar.toolTip(), QStringLiteral("Ausnutzung der Kassette bezogen auf die nominale Länge"));
}

TEST(UseBar, RendersASmallBarForLooking)
{
    TUseBar bar;
    bar.resize(420, 40);
    bar.SetLength(10800);
    bar.AddSegment(0, 2400, false, false, false, nullptr);
    bar.AddSegment(2400, 3600, false, false, true, nullptr);
    bar.AddSegment(6000, 1200, true, false, true, nullptr);
    bar.AddSegment(7200, 1500, false, true, false, nullptr);
    // Starts at 8600, 100 seconds before the erasable recording ends, so the picture includes an
    // overlap.
    bar.AddSegment(8600, 900, false, false, false, nullptr);
    bar.SetFoundLength(1200);
    EXPECT_FALSE(Render(bar, QStringLiteral("usebar-small")).isNull());
}

} // namespace
