#pragma once

#include "TCustomZorPanel.h"

#include <QSlider>
#include <QStringList>

#include <functional>

enum class TTrackBarOrientation { trHorizontal, trVertical };
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum class TTickStyle { tsNone, tsAuto, tsManual };

class TZoomSlider;

// A track bar on a library panel with value labels along its tick marks.
// The bar sits against the side away from its tick marks; the labels go on
// the tick marks' side.
class TZoomTrackBar : public TCustomZorPanel
{
    Q_OBJECT

public:
    explicit TZoomTrackBar(QWidget *parent = nullptr);

    int Min() const;
    void SetMin(int value);
    int Max() const;
    void SetMax(int value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int value);
    int LineSize() const;
    void SetLineSize(int value);
    int PageSize() const;
    void SetPageSize(int value);
    int Position() const;
    // The bar takes the value within Min..Max, OnScroll hears it with the
    // end-of-scroll code, and the bar ends on the position the handler left.
    void SetPosition(int value);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle value);
    int ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int value);
    bool SliderVisible() const { return FSliderVisible; }
    void SetSliderVisible(bool value) { FSliderVisible = value; }
    int SelStart() const { return FSelStart; }
    void SetSelStart(int value) { FSelStart = value; }
    int SelEnd() const { return FSelEnd; }
    void SetSelEnd(int value) { FSelEnd = value; }
    QStringList Labels() const { return FLabels; }
    void SetLabels(const QStringList &value);
    bool LabelsVisible() const { return FLabelsVisible; }
    void SetLabelsVisible(bool value);

    void SetEnabled(bool value) override;

    TScrollEvent OnScroll;

    QSlider *TrackBar() const;
    // The labels as the next painting draws them, each with its rectangle.
    struct Label
    {
        QString Text;
        QRect Rect;
    };
    QList<Label> LabelPlaces() const;

protected:
    void PaintContent(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeTrackBar();
    int TickPosition(int value) const;
    void UserScrolled(int action);

    TZoomSlider *FTrackBar;
    int FFrequency = 20;
    TTrackBarOrientation FOrientation = TTrackBarOrientation::trHorizontal;
    TTickMark FTickMarks = TTickMark::tmBottomRight;
    TTickStyle FTickStyle = TTickStyle::tsAuto;
    int FThumbLength = 20;
    bool FSliderVisible = true;
    int FSelStart = 0;
    int FSelEnd = 0;
    QStringList FLabels;
    bool FLabelsVisible = true;
};
