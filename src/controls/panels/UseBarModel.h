#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// One segment of a usage bar: a recording or a free area of a medium.
struct TUsedInfo
{
    int Start = 0; // seconds
    int Length = 0; // seconds
    bool LongPlay = false; // recorded in long play; for a free segment a free long-play area
    bool Erasable = false; // a recording that may be overwritten
    bool Free = false;
    quint16 Number = 0; // running number of a recording, 0 for free segments
    // Where the segment was last drawn (client coordinates); empty until then.
    QRect Rect;
    void *Data = nullptr; // the caller's object; null for segments the bar inserts
};
using PUsedInfo = TUsedInfo *;

// How a segment is drawn, as computed for one painting.
struct UseBarSegmentPaint
{
    PUsedInfo Segment = nullptr;
    QRect Rect; // as stored in the segment
    int Overlap = 0; // pixels the previous segment reaches into this one
    int FillLeft = 0; // recordings fill from the previous segment's right edge
    bool Cut = false; // a recording that runs past the end of the bar
};

// One tick of the minute scale and its label (empty: no label).
struct UseBarTick
{
    int X = 0;
    QString Label;
};

// The contents of a usage bar, apart from drawing: the medium's lengths and
// long-play factor, the segments with the closing free rest, the scale, the
// segments' places in a given area, the segment under a point, the hint
// texts and the frames of the searched free space. The bar fills it from
// plain values (lengths in seconds, segments with their kind), so it knows
// nothing of the catalogue.
//
// A scale length of 0 (a new cassette without a nominal length) has no
// scale and no segment places: such a bar draws empty.
class UseBarModel
{
public:
    UseBarModel();
    virtual ~UseBarModel();
    UseBarModel(const UseBarModel &) = delete;
    UseBarModel &operator=(const UseBarModel &) = delete;

    int Capacity() const { return FCapacity; }
    void SetCapacity(int seconds);
    int Length() const { return FLength; }
    void SetLength(int seconds);
    bool ShowCapacity() const { return FShowCapacity; }
    void SetShowCapacity(bool value);
    int FoundLength() const { return FFoundLength; }
    void SetFoundLength(int seconds);

    // Set by the filler from the cassette before adding segments.
    double LPFactor = 2.0;

    int ScaleLength() const { return FScaleLength; }
    int TickStep() const { return FTickStep; }
    int TickCount() const { return FTickCount; }
    int NextNumber() const { return FNextNumber; }

    int SegmentCount() const { return int(FSegments.size()); }
    PUsedInfo Segment(int index) const { return FSegments.at(size_t(index)).get(); }

    // A single closing rest (0, Length, free); numbering starts at 1 again.
    void Clear();
    // Adds a segment before the closing rest, with a free gap segment in
    // front of it when it starts more than 2 seconds after the previous
    // end; returns the closing rest.
    PUsedInfo AddSegment(int start, int length, bool free, bool erasable, bool longPlay, void *data);

    // The first segment whose last drawn place holds the point; null when none.
    PUsedInfo SegmentAt(QPoint point) const;
    int IndexAt(QPoint point) const;

    // Places every segment in the area (its Rect) and tells how each is
    // drawn. Nothing is placed when the scale length is 0.
    std::vector<UseBarSegmentPaint> LayoutSegments(const QRect &area);
    // The ticks of the scale under the inner bar (left to right exclusive),
    // given the width of a label text; the last one carries the scale length.
    std::vector<UseBarTick> ScaleTicks(
        int innerLeft, int innerRight, const std::function<int(const QString &)> &textWidth) const;
    // The frames around runs of free and erasable segments long enough for
    // FoundLength, in the area of LayoutSegments (after it).
    QList<QRect> FoundFrames(const QRect &area) const;

    // The hint over segment index; -1 gives the bar's own hint.
    QString HintText(int index) const;

protected:
    // The contents changed in a way that shows; the bar repaints.
    virtual void Changed() { }

private:
    void RecalcScale();
    double PixelsPerSecond(const QRect &area) const;
    // Tape seconds of a segment: long play takes its length / LPFactor.
    int TapeSeconds(const TUsedInfo &segment) const;
    double EffectiveLPFactor() const;

    int FCapacity = 14400;
    int FLength = 14400;
    int FScaleLength = 14400;
    int FTickStep = 0;
    int FTickCount = 0;
    int FNextNumber = 1;
    int FFoundLength = 0;
    bool FShowCapacity = false;
    std::vector<std::unique_ptr<TUsedInfo>> FSegments;
};

// Where a scale label's text begins: centred under its tick, moved inward
// where it would run past either edge of a bar that many pixels wide (the
// last label, the scale length, stands at the right edge).
int ScaleLabelLeft(int tickX, int textWidth, int barWidth);
