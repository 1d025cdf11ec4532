#pragma once

#include "ColorText.h"
#include "EventGuard.h"
#include "TColor.h"
#include "UseBarModel.h"

#include <QWidget>

#include <functional>

class TUseBar;
using TNotifyUsebar = std::function<void(TUseBar *sender, PUsedInfo usedInfo)>;

// Shows how a medium, in practice a video cassette, is used: a bar whose
// width stands for the medium's length, with a segment per recording and
// free area, long play, erasable recordings, overlaps and overruns set
// apart by colour and hatching, an optional frame for the free space a
// search looks for, and a minute scale below. Hovering shows a segment's
// times as a hint; a click reports the segment under the mouse.
class TUseBar : public QWidget, public UseBarModel
{
    Q_OBJECT

public:
    explicit TUseBar(QWidget *parent = nullptr);

    TColor ColorFreeStd() const { return FColorFreeStd; }
    void SetColorFreeStd(TColor value) { SetColor(FColorFreeStd, value); }
    TColor ColorFreeLP() const { return FColorFreeLP; }
    void SetColorFreeLP(TColor value) { SetColor(FColorFreeLP, value); }
    TColor ColorFound() const { return FColorFound; }
    void SetColorFound(TColor value) { SetColor(FColorFound, value); }
    TColor ColorUsedStd() const { return FColorUsedStd; }
    void SetColorUsedStd(TColor value) { SetColor(FColorUsedStd, value); }
    TColor ColorUsedLP() const { return FColorUsedLP; }
    void SetColorUsedLP(TColor value) { SetColor(FColorUsedLP, value); }
    TColor FontColorFree() const { return FFontColorFree; }
    void SetFontColorFree(TColor value) { SetColor(FFontColorFree, value); }
    TColor FontColorUsed() const { return FFontColorUsed; }
    void SetFontColorUsed(TColor value) { SetColor(FFontColorUsed, value); }

    // The medium shown; set by the filler, not used by the bar.
    const void *Medium = nullptr;

    // The segment whose hint is set: -1 the bar itself, -2 none yet.
    int HintIndex() const { return FHintIndex; }

    TNotifyUsebar OnClick;
    TNotifyUsebar OnDblClick;

    // The areas of one painting: the bar inside its sunken frame, and the
    // area the segments fill.
    QRect InnerRect() const;
    QRect SegmentArea() const { return InnerRect().adjusted(-1, -1, 1, 1); }
    // Places the segments as the next painting will (for hit tests before
    // the bar has been painted).
    void LayoutNow();

protected:
    void Changed() override { update(); }
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void SetColor(TColor &field, TColor value);
    void DrawSegments(QPainter &painter);

    TColor FColorFreeStd = clSilver;
    TColor FColorFreeLP = clAqua;
    TColor FColorFound = clGreen;
    TColor FColorUsedStd = clRed;
    TColor FColorUsedLP = clFuchsia;
    TColor FFontColorFree = clBlack;
    TColor FFontColorUsed = clWhite;
    int FHintIndex = -2;
};
