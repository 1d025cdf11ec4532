/*
 * Keeps the segments of a medium in order of their adding, with a free rest as the last one, and
 * turns their seconds into pixels. The scale stands on the nominal length or, with ShowCapacity,
 * on the capacity, and everything drawn is measured against it. A filler calls Clear, sets the
 * lengths and then adds the segments from front to back. LayoutSegments stores a rectangle in each
 * segment it places; hit tests and the frames of found space read those rectangles, so they depend
 * on the last layout.
 */
#include "UseBarModel.h"

#include "StringHelpers.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

int Round(double value)
{
    // Delphi's Round: halves to even.
    return int(std::nearbyint(value));
}

QString TimeText(int seconds)
{
    const double days = SecondsToTime(seconds);
    if (days < 0)
        return QStringLiteral("00:00:00");
    // Only the part within a day is shown: 1.25 days come out as 06:00:00.
    return QTime::fromMSecsSinceStartOfDay(int(std::llround(days * 86400000.0)) % 86400000)
        .toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

UseBarModel::UseBarModel()
{
    auto rest = std::make_unique<TUsedInfo>();
    rest->Length = FLength;
    rest->Free = true;
    FSegments.push_back(std::move(rest));
    // Sets the tick fields for the starting length: 14400 seconds give a step of 1800 and 8 steps.
    // Changed runs in its base version here, because a derived class is not constructed yet.
    RecalcScale();
}

UseBarModel::~UseBarModel() = default;

void UseBarModel::RecalcScale()
{
    if (FScaleLength <= 0) {
        FTickStep = 0;
        FTickCount = 0;
    } else {
        if (FScaleLength <= 3000)
            FTickStep = 300;
        else if (FScaleLength <= 5400)
            FTickStep = 600;
        else if (FScaleLength <= 9600)
            FTickStep = 1200;
        else if (FScaleLength <= 14400)
            FTickStep = 1800;
        else
            FTickStep = 3600;
        // Counts whole steps only: 10000 seconds with a step of 1800 give 5.
        FTickCount = FScaleLength / FTickStep;
    }
    Changed();
}

void UseBarModel::SetCapacity(int seconds)
{
    // The closing rest is not resized here; AddSegment computes it from the capacity, so the
    // capacity has to be set before the segments are added.
    FCapacity = seconds;
    if (FShowCapacity) {
        FScaleLength = FCapacity;
        RecalcScale();
    }
}

void UseBarModel::SetLength(int seconds)
{
    if (seconds == FLength)
        return;
    // Rest, scale and capacity all move by the same amount, so a capacity above the length keeps
    // its lead: going from 14400 to 10800 takes a capacity of 16200 to 12600.
    const int difference = seconds - FLength;
    FSegments.back()->Length += difference;
    FScaleLength += difference;
    FCapacity += difference;
    FLength = seconds;
    RecalcScale();
}

void UseBarModel::SetShowCapacity(bool value)
{
    if (value == FShowCapacity)
        return;
    FShowCapacity = value;
    FScaleLength = value ? FCapacity : FLength;
    RecalcScale();
}

void UseBarModel::SetFoundLength(int seconds)
{
    if (seconds == FFoundLength)
        return;
    FFoundLength = seconds;
    Changed();
}

void UseBarModel::Clear()
{
    // Destroys the segments, so pointers handed out earlier are no longer valid. The objects
    // behind Data are not deleted.
    FSegments.clear();
    auto rest = std::make_unique<TUsedInfo>();
    rest->Length = FLength;
    rest->Free = true;
    FSegments.push_back(std::move(rest));
    FNextNumber = 1;
    // A capacity set earlier is lost here, so SetCapacity belongs after Clear.
    FCapacity = FLength;
    FScaleLength = FLength;
    // Without ShowCapacity the scale already stands on the length.
    if (FShowCapacity)
        RecalcScale();
}

PUsedInfo UseBarModel::AddSegment(int start, int length, bool free, bool erasable, bool longPlay, void *data)
{
    // The rest has to stay the last element: SetLength and the end of this method reach it through
    // back().
    auto insertBeforeRest = [this](std::unique_ptr<TUsedInfo> segment) {
        FSegments.insert(FSegments.end() - 1, std::move(segment));
    };
    auto freeGap = [](int gapStart, int gapLength) {
        auto gap = std::make_unique<TUsedInfo>();
        gap->Start = gapStart;
        gap->Length = gapLength;
        gap->Free = true;
        return gap;
    };
    // Only the rest is there yet. The first segment gets a gap for any start above 0, without the
    // tolerance of 2 seconds used between segments.
    if (FSegments.size() == 1) {
        if (start > 0)
            insertBeforeRest(freeGap(0, start));
    } else {
        const TUsedInfo &last = *FSegments[FSegments.size() - 2];
        const int lastEnd = last.Start + last.Length;
        // After an end at 3600, a start at 3602 adds no gap, while 3603 adds one of 3 seconds.
        if (start - lastEnd > 2)
            insertBeforeRest(freeGap(lastEnd, start - lastEnd));
    }
    auto segment = std::make_unique<TUsedInfo>();
    segment->Start = start;
    segment->Length = length;
    segment->Free = free;
    segment->Erasable = erasable;
    segment->LongPlay = longPlay;
    segment->Data = data;
    if (!free) {
        segment->Number = quint16(FNextNumber & 0xFFFF);
        ++FNextNumber;
    }
    insertBeforeRest(std::move(segment));
    TUsedInfo &rest = *FSegments.back();
    // The rest runs from the new end to the capacity, also when the scale shows the length. It
    // becomes negative when the segments exceed the capacity; LayoutSegments then gives it no
    // width.
    rest.Start = start + length;
    rest.Length = FCapacity - rest.Start;
    return &rest;
}

PUsedInfo UseBarModel::SegmentAt(QPoint point) const
{
    const int index = IndexAt(point);
    return index < 0 ? nullptr : FSegments[size_t(index)].get();
}

int UseBarModel::IndexAt(QPoint point) const
{
    // An empty rectangle holds no point, so segments never laid out are not hit. Where two
    // overlap, the earlier one answers.
    for (size_t i = 0; i < FSegments.size(); ++i) {
        if (FSegments[i]->Rect.contains(point))
            return int(i);
    }
    return -1;
}

double UseBarModel::EffectiveLPFactor() const
{
    // A factor of 0 would make long play infinitely short.
    return LPFactor > 0 ? LPFactor : 1.0;
}

int UseBarModel::TapeSeconds(const TUsedInfo &segment) const
{
    // With a factor of 2, a long-play segment of 3600 seconds takes 1800 seconds of tape.
    return segment.LongPlay ? Round(segment.Length / EffectiveLPFactor()) : segment.Length;
}

double UseBarModel::PixelsPerSecond(const QRect &area) const
{
    return FScaleLength > 0 ? double(area.width()) / FScaleLength : 0.0;
}

std::vector<UseBarSegmentPaint> UseBarModel::LayoutSegments(const QRect &area)
{
    std::vector<UseBarSegmentPaint> result;
    if (FScaleLength <= 0)
        return result;
    const double pps = PixelsPerSecond(area);
    const double factor = EffectiveLPFactor();
    const int areaRight = area.left() + area.width(); // exclusive
    // Pixels saved so far by long play. On the length scale a long-play segment is drawn at its
    // tape length and all later ones move left. At 0.1 pixels per second and factor 2, a segment
    // of 3600 seconds is 180 wide instead of 360, and the next one, starting at 3600, lies at 360
    // - 180 = 180.
    int shift = 0;
    const TUsedInfo *previous = nullptr;
    for (const auto &owned : FSegments) {
        TUsedInfo &segment = *owned;
        const int left = area.left() + Round(segment.Start * pps) - shift;
        if (left >= areaRight)
            continue;
        int width = 0;
        if (segment.LongPlay && !FShowCapacity) {
            width = Round(segment.Length * pps / factor);
            shift += Round((segment.Length - segment.Length / factor) * pps);
        } else {
            width = Round(segment.Length * pps);
        }
        const int right = std::max(left, left + width);
        segment.Rect = QRect(left, area.top(), right - left, area.height());
        UseBarSegmentPaint paint;
        paint.Segment = &segment;
        paint.Rect = segment.Rect;
        const int previousRight = previous ? previous->Rect.left() + previous->Rect.width() : left;
        // Negative when a small gap was left between the two. FillLeft is the previous right edge
        // in both cases, so no slit shows and no overlap is painted twice.
        paint.Overlap = previous ? previousRight - left : 0;
        paint.FillLeft = previous ? previousRight : left;
        // Two pixels of excess are tolerated for rounding. The rectangle itself is not clipped to
        // the area.
        paint.Cut = !segment.Free && right > areaRight + 2;
        result.push_back(paint);
        previous = &segment;
    }
    return result;
}

std::vector<UseBarTick> UseBarModel::ScaleTicks(
    int innerLeft, int innerRight, const std::function<int(const QString &)> &textWidth) const
{
    std::vector<UseBarTick> ticks;
    if (FScaleLength <= 0)
        return ticks;
    const int innerWidth = innerRight - innerLeft;
    double spacing = 10.0;
    if (FTickCount > 0) {
        spacing = FScaleLength % FTickStep == 0 ? double(innerWidth) / FTickCount
                                                : double(FTickStep) * innerWidth / FScaleLength;
    }
    int every = 1;
    // When labels would touch, only some ticks get one: with 8 steps of 30 minutes the labels are
    // 0, 60, 120 and 180, with 9 steps of 10 minutes 0, 30 and 60.
    if (Round(spacing) < textWidth(QString::number(FLength)) + 4)
        every = FTickCount % 2 == 0 ? 2 : 3;
    double x = innerLeft;
    int value = 0;
    int n = 0;
    // Stops half a step before the edge, leaving that place to the closing tick. With 800 pixels
    // and 8 steps the loop sets 0 to 700 and the closing tick falls on 800.
    while (Round(x) <= innerRight - Round(spacing / 2)) {
        UseBarTick tick;
        tick.X = Round(x);
        if (n % every == 0)
            tick.Label = QString::number(value / 60);
        ticks.push_back(tick);
        x += spacing;
        value += FTickStep;
        ++n;
    }
    // The closing tick, and the scale length at the right edge.
    ticks.push_back({ Round(x), QString() });
    // Rounded to the nearest minute: 5429 seconds give 90, 5430 give 91.
    ticks.push_back({ innerRight, QString::number((FScaleLength + 30) / 60) });
    return ticks;
}

QList<QRect> UseBarModel::FoundFrames(const QRect &area) const
{
    QList<QRect> frames;
    if (FFoundLength < 1 || FScaleLength <= 0)
        return frames;
    const double pps = PixelsPerSecond(area);
    const int areaRight = area.left() + area.width();
    const TUsedInfo *first = nullptr;
    int total = 0;
    int longPlayTape = 0;
    // Ends a run and frames it if its tape seconds suffice. The frame starts at the run's first
    // segment and covers the searched length, not the whole run. With ShowCapacity long play is
    // drawn at full length, so its tape is added: 1800 searched in a free long-play segment of
    // 3600 at factor 2 frames 1800 + 1800 seconds.
    auto closeRun = [&] {
        if (first && total >= FFoundLength) {
            const int seconds = FFoundLength + (FShowCapacity ? longPlayTape : 0);
            const int left = first->Rect.left();
            const int right = std::min(areaRight, left + Round(seconds * pps));
            if (right > left)
                frames.append(QRect(left, area.top(), right - left, area.height()));
        }
        first = nullptr;
        total = 0;
        longPlayTape = 0;
    };
    for (const auto &segment : FSegments) {
        if (!segment->Free && !segment->Erasable) {
            closeRun();
            continue;
        }
        if (!first)
            first = segment.get();
        const int tape = TapeSeconds(*segment);
        total += tape;
        if (segment->LongPlay)
            longPlayTape += tape;
    }
    // The closing rest is free, so the last run is still open after the loop.
    closeRun();
    return frames;
}

QString UseBarModel::HintText(int index) const
{
    if (index < 0 || index >= SegmentCount()) {
        return FShowCapacity ? QStringLiteral("Ausnutzung der Kassette bezogen auf die Kapazität")
                             : QStringLiteral("Ausnutzung der Kassette bezogen auf die nominale Länge");
    }
    const TUsedInfo &segment = *FSegments[size_t(index)];
    QString text = segment.LongPlay ? QStringLiteral("LP: ") : QString();
    // These are the segment's own times, not shortened to tape seconds for long play.
    text += TimeText(segment.Start) + QStringLiteral(" - ") + TimeText(segment.Start + segment.Length);
    return text;
}

int ScaleLabelLeft(int tickX, int textWidth, int barWidth)
{
    const int centred = tickX - textWidth / 2;
    // In a bar of 400 pixels, a text of 20 under a tick at 400 would start at 390 and is moved to
    // 379. A text wider than the bar starts at 0.
    return std::max(0, std::min(centred, barWidth - textWidth - 1));
}
