#pragma once

#include "ControlEvents.h"
#include "DrawColors.h"
#include "OwnEnabled.h"
#include "PanelTypes.h"

#include <QWidget>

class QPainter;

// The library's panel: bevels on chosen edges with a border colour between
// them, an inner indent for the controls laid out inside, a transparent and
// a flat look, mouse enter and leave events, and an Enabled of its own that
// switches everything inside while the panel stays live and embosses its
// caption. Base of the colour, blend and zoom controls.
//
// The area for the laid-out children is the widget's contents rectangle:
// the bevels and border, then ClientIndent on every side.
class TCustomZorPanel : public QWidget, public TOwnEnabled
{
    Q_OBJECT

public:
    explicit TCustomZorPanel(QWidget *parent = nullptr);

    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool value) override;

    TBevelEdges BevelEdges() const { return FBevelEdges; }
    void SetBevelEdges(TBevelEdges value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    int ClientIndent() const { return FClientIndent; }
    void SetClientIndent(int value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool value);
    bool CtlThreeD() const { return FCtl3D; }
    void SetCtlThreeD(bool value);

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    TBevelKind BevelKind() const { return FBevelKind; }
    void SetBevelKind(TBevelKind value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // With themes, the panel shows its parent's background instead of Color.
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool value);

    TNotifyEvent OnChange;
    TNotifyEvent OnPaint;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    virtual QRect GetPaintRect() const;
    virtual QRect GetInnerRect() const;

protected:
    virtual void PaintBorder(QPainter &painter);
    virtual void PaintContent(QPainter &painter);
    virtual void DoMouseEnter() { }
    virtual void DoMouseLeave() { }
    virtual void DrawCaption(QPainter &painter, const QRect &rect, int flags);

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    // Recomputes the contents margins from the border and ClientIndent.
    void AdjustClientRect();

private:
    bool FEnabled = true;
    TBevelEdges FBevelEdges = AllBevelEdges;
    TColor FBorderColor = clBtnFace;
    int FClientIndent = 0;
    bool FTransparent = false;
    bool FFlat = false;
    bool FCtl3D = true;
    TBevelCut FBevelInner = TBevelCut::bvNone;
    TBevelCut FBevelOuter = TBevelCut::bvRaised;
    TBevelKind FBevelKind = TBevelKind::bkNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TBorderStyle FBorderStyle = TBorderStyle::bsNone;
    TAlignment FAlignment = TAlignment::taCenter;
    QString FCaption;
    TColor FColor = clBtnFace;
    bool FParentBackground = false;
};

// The panel the forms place.
class TZorPanel : public TCustomZorPanel
{
    Q_OBJECT

public:
    explicit TZorPanel(QWidget *parent = nullptr);
};

// Draws a frame of the given width, top-left in one colour and bottom-right
// in the other, and shrinks the rectangle by it.
void Frame3D(QPainter &painter, QRect &rect, const QColor &topLeft, const QColor &bottomRight, int width);
