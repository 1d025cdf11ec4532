/*
 * Paints a panel with bevels, border and caption, and keeps its contents margins in step with
 * them. Setters store a value and request a repaint; those that change the space taken by the
 * frame also call AdjustClientRect, which derives the margins from GetInnerRect. Painting runs
 * from outside to inside: PaintBorder draws the frame, then PaintContent fills GetInnerRect and
 * draws the caption in it. The panel's enabled flag is its own and is handed to the child
 * controls.
 */
#include "TCustomZorPanel.h"
#include "EventGuard.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {

// One edge drawing of one bevel (inner or outer) on the chosen edges,
// shrinking the rectangle on those edges.
void DrawEdgeOnce(
    QPainter &painter, QRect &rect, TBevelEdges edges, const QColor &topLeft, const QColor &bottomRight)
{
    if (edges & TBevelEdge::beLeft)
        painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
    if (edges & TBevelEdge::beTop)
        painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
    // Right and bottom come after left and top, so their colour wins in the corners they share.
    // QRect's right() and bottom() are the last pixels inside the rectangle, so the lines stay
    // within it.
    if (edges & TBevelEdge::beRight)
        painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
    if (edges & TBevelEdge::beBottom)
        painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
    // Only edges that were drawn move inwards, so a second call places its bevel directly inside
    // the first.
    rect.adjust(edges & TBevelEdge::beLeft ? 1 : 0, edges & TBevelEdge::beTop ? 1 : 0,
        edges & TBevelEdge::beRight ? -1 : 0, edges & TBevelEdge::beBottom ? -1 : 0);
}

int AlignmentFlags(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::taLeftJustify:
        return Qt::AlignLeft;
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        break;
    }
    return Qt::AlignHCenter;
}

} // namespace

// Draws one-pixel rings inwards and leaves rect as the area inside them, so consecutive calls
// nest. Two rings on 185 x 41 leave 181 x 37. The loop ends early once the rectangle is used up,
// and a width of 0 draws nothing.
void Frame3D(QPainter &painter, QRect &rect, const QColor &topLeft, const QColor &bottomRight, int width)
{
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
        painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
        painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
        painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

TCustomZorPanel::TCustomZorPanel(QWidget *parent)
    : QWidget(parent)
{
    resize(185, 41);
    // The setters skip unchanged values, so the margins for the initial settings have to be set
    // here.
    AdjustClientRect();
}

void TCustomZorPanel::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    // The children are switched before OnChange runs, so a handler already finds them in the new
    // state. The panel passes the value on without calling setEnabled on itself.
    SwitchChildrenEnabled(this, value, EnablingOrder::ChildrenFirst);
    update();
    if (OnChange)
        OnChange(this);
}

void TCustomZorPanel::SetBevelEdges(TBevelEdges value)
{
    if (value == FBevelEdges)
        return;
    FBevelEdges = value;
    AdjustClientRect();
    update();
}

void TCustomZorPanel::SetBorderColor(TColor value)
{
    if (value == FBorderColor)
        return;
    FBorderColor = value;
    update();
}

// Moves the children's area only. GetInnerRect does not use the indent, so the painted picture
// stays the same and no update is asked for.
void TCustomZorPanel::SetClientIndent(int value)
{
    if (value == FClientIndent)
        return;
    FClientIndent = value;
    AdjustClientRect();
}

void TCustomZorPanel::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_NoSystemBackground, value);
    // The parent has to redraw the area beneath, since a transparent panel no longer fills its own
    // background.
    if (value && parentWidget())
        parentWidget()->update(geometry());
    update();
}

void TCustomZorPanel::SetFlat(bool value)
{
    if (value == FFlat)
        return;
    FFlat = value;
    AdjustClientRect();
    // Paints at once, where the other setters queue an update.
    repaint();
}

// Matters for layout too: with a single border style, switching the 3-D look off adds one pixel to
// the margin on every side.
void TCustomZorPanel::SetCtlThreeD(bool value)
{
    if (value == FCtl3D)
        return;
    FCtl3D = value;
    AdjustClientRect();
    update();
}

void TCustomZorPanel::SetBevelInner(TBevelCut value)
{
    if (value == FBevelInner)
        return;
    FBevelInner = value;
    AdjustClientRect();
    update();
}

void TCustomZorPanel::SetBevelOuter(TBevelCut value)
{
    if (value == FBevelOuter)
        return;
    FBevelOuter = value;
    AdjustClientRect();
    update();
}

// The kind only selects colours in PaintBorder and takes no part in GetInnerRect, so the margins
// need no new calculation.
void TCustomZorPanel::SetBevelKind(TBevelKind value)
{
    FBevelKind = value;
    update();
}

void TCustomZorPanel::SetBevelWidth(int value)
{
    // Widths below 1 are ignored and the old one stays; a bevel is removed through its cut, not
    // through width 0.
    if (value < 1 || value == FBevelWidth)
        return;
    FBevelWidth = value;
    AdjustClientRect();
    update();
}

void TCustomZorPanel::SetBorderWidth(int value)
{
    if (value < 0 || value == FBorderWidth)
        return;
    FBorderWidth = value;
    AdjustClientRect();
    update();
}

void TCustomZorPanel::SetBorderStyle(TBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    AdjustClientRect();
    update();
}

void TCustomZorPanel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    update();
}

void TCustomZorPanel::SetCaption(const QString &value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    update();
}

void TCustomZorPanel::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    update();
}

// Takes effect in PaintContent only under a themed style; with the classic style an opaque panel
// is filled with its own colour either way.
void TCustomZorPanel::SetParentBackground(bool value)
{
    FParentBackground = value;
    update();
}

QRect TCustomZorPanel::GetPaintRect() const
{
    // Without 3-D look a single border style is a plain window border
    // around the client area.
    if (!FCtl3D && FBorderStyle == TBorderStyle::bsSingle)
        return rect().adjusted(1, 1, -1, -1);
    return rect();
}

// The area left inside the frame, on which both the margins and the content painting rest. Its
// insets must match what PaintBorder draws with all edges on, or the fill would cover the frame or
// leave a gap.
QRect TCustomZorPanel::GetInnerRect() const
{
    QRect r = GetPaintRect();
    if (FBevelEdges == AllBevelEdges) {
        int inset = 0;
        if (FFlat) {
            inset = FBevelWidth;
        } else {
            if (FBevelOuter != TBevelCut::bvNone)
                inset += FBevelWidth;
            // The border lies between the two bevels: with both bevels present, bevel width 1 and
            // border width 2, the inset is 1 + 2 + 1 = 4 on each side. A flat panel counts neither
            // border nor second bevel.
            inset += FBorderWidth;
            if (FBevelInner != TBevelCut::bvNone)
                inset += FBevelWidth;
        }
        return r.adjusted(inset, inset, -inset, -inset);
    }
    // With only some edges chosen the border width does not count, and edges that are not chosen
    // keep an inset of 0.
    int perEdge = 0;
    if (FFlat) {
        perEdge = FBevelWidth;
    } else {
        if (FBevelOuter != TBevelCut::bvNone)
            perEdge += FBevelWidth;
        if (FBevelInner != TBevelCut::bvNone)
            perEdge += FBevelWidth;
    }
    r.adjust(FBevelEdges & TBevelEdge::beLeft ? perEdge : 0, FBevelEdges & TBevelEdge::beTop ? perEdge : 0,
        FBevelEdges & TBevelEdge::beRight ? -perEdge : 0, FBevelEdges & TBevelEdge::beBottom ? -perEdge : 0);
    return r;
}

void TCustomZorPanel::AdjustClientRect()
{
    const QRect inner = GetInnerRect();
    const QRect whole = rect();
    // A negative indent counts as 0. With an inset of 4 and an indent of 3 each margin becomes 7.
    // The margins are distances from the edges, so they stay valid when the panel is resized.
    const int indent = FClientIndent > 0 ? FClientIndent : 0;
    setContentsMargins(inner.left() - whole.left() + indent, inner.top() - whole.top() + indent,
        whole.right() - inner.right() + indent, whole.bottom() - inner.bottom() + indent);
}

void TCustomZorPanel::PaintBorder(QPainter &painter)
{
    const QPalette &pal = palette();
    const QColor highlight = ToQColor(clBtnHighlight, pal);
    const QColor shadow = ToQColor(clBtnShadow, pal);
    QRect r = GetPaintRect();
    // The two differ only when GetPaintRect has set aside the plain one-pixel window border, which
    // is drawn here around the outside; r already lies within it.
    if (r != rect()) {
        QRect whole = rect();
        const QColor frame = ToQColor(clWindowFrame, pal);
        Frame3D(painter, whole, frame, frame, 1);
    }

    if (FBevelEdges == AllBevelEdges) {
        if (FFlat) {
            Frame3D(painter, r, highlight, highlight, FBevelWidth);
            return;
        }
        // Each Frame3D call shrinks r, so the order of outer bevel, border and inner bevel is what
        // nests them. Lowered swaps the two colours, putting the shadow at the top left.
        if (FBevelOuter != TBevelCut::bvNone) {
            const bool lowered = FBevelOuter == TBevelCut::bvLowered;
            Frame3D(painter, r, lowered ? shadow : highlight, lowered ? highlight : shadow, FBevelWidth);
        }
        const QColor border = ToQColor(FBorderColor, pal);
        Frame3D(painter, r, border, border, FBorderWidth);
        if (FBevelInner != TBevelCut::bvNone) {
            const bool lowered = FBevelInner == TBevelCut::bvLowered;
            Frame3D(painter, r, lowered ? shadow : highlight, lowered ? highlight : shadow, FBevelWidth);
        }
        return;
    }

    if (FFlat) {
        // One-pixel lines along the chosen edges only.
        if (FBevelEdges & TBevelEdge::beLeft)
            painter.fillRect(r.left(), r.top(), 1, r.height(), highlight);
        if (FBevelEdges & TBevelEdge::beTop)
            painter.fillRect(r.left(), r.top(), r.width(), 1, highlight);
        if (FBevelEdges & TBevelEdge::beRight)
            painter.fillRect(r.right(), r.top(), 1, r.height(), highlight);
        if (FBevelEdges & TBevelEdge::beBottom)
            painter.fillRect(r.left(), r.bottom(), r.width(), 1, highlight);
        return;
    }

    // The system's edge drawing: outer bevel, then inner bevel.
    const QColor light = pal.color(QPalette::Midlight);
    const QColor darkShadow = pal.color(QPalette::Shadow);
    const QColor frame = ToQColor(clWindowFrame, pal);
    // Chooses the colours by precedence: without the 3-D look the window frame colour is used
    // whatever the kind or cut; then the flat kind gives one colour per bevel; only after that
    // does raised or lowered matter.
    auto edgeColors = [&](TBevelCut cut, bool outer, QColor &topLeft, QColor &bottomRight) {
        if (!FCtl3D) {
            topLeft = bottomRight = frame;
        } else if (FBevelKind == TBevelKind::bkFlat) {
            topLeft = bottomRight = outer ? shadow : ToQColor(clBtnFace, pal);
        } else if (cut == TBevelCut::bvRaised) {
            topLeft = outer ? light : highlight;
            bottomRight = outer ? darkShadow : shadow;
        } else {
            topLeft = outer ? shadow : darkShadow;
            bottomRight = outer ? highlight : light;
        }
    };
    QColor topLeft;
    QColor bottomRight;
    // Tests for the two drawable cuts by name, so another cut draws no line and leaves r as it is
    // for the inner bevel.
    if (FBevelOuter == TBevelCut::bvRaised || FBevelOuter == TBevelCut::bvLowered) {
        edgeColors(FBevelOuter, true, topLeft, bottomRight);
        DrawEdgeOnce(painter, r, FBevelEdges, topLeft, bottomRight);
    }
    if (FBevelInner == TBevelCut::bvRaised || FBevelInner == TBevelCut::bvLowered) {
        edgeColors(FBevelInner, false, topLeft, bottomRight);
        DrawEdgeOnce(painter, r, FBevelEdges, topLeft, bottomRight);
    }
}

void TCustomZorPanel::PaintContent(QPainter &painter)
{
    const QRect inner = GetInnerRect();
    // The fill is left out when the panel is transparent, or when a themed style is active and the
    // parent's background is to show.
    if (!FTransparent && !(ThemesActive(this) && FParentBackground))
        painter.fillRect(inner, ToQColor(FColor, palette()));
    if (FCaption.isEmpty())
        return;
    painter.setFont(font());
    const int textHeight = QFontMetrics(font()).height();
    QRect textRect = inner;
    // Centres a strip one text line high: an inner height of 37 and a text height of 13 put it 12
    // pixels below the inner top.
    textRect.setTop(inner.top() + (inner.height() - textHeight) / 2);
    textRect.setHeight(textHeight);
    int flags = AlignmentFlags(FAlignment) | Qt::AlignVCenter | Qt::TextExpandTabs;
    // Swaps left and right for right-to-left layouts; centred text stays centred.
    if (layoutDirection() == Qt::RightToLeft)
        flags = QStyle::visualAlignment(Qt::RightToLeft, Qt::Alignment(flags));
    if (FEnabled) {
        painter.setPen(palette().color(QPalette::WindowText));
        DrawCaption(painter, textRect, flags);
        return;
    }
    // A disabled caption is drawn twice, the highlight one pixel down and right and the shadow
    // over it. Both passes go through DrawCaption, so they differ only in pen and position.
    painter.setPen(ToQColor(clBtnHighlight, palette()));
    DrawCaption(painter, textRect.translated(1, 1), flags);
    painter.setPen(ToQColor(clBtnShadow, palette()));
    DrawCaption(painter, textRect, flags);
}

// Relies on the font and pen PaintContent has just set, and runs twice per paint while the panel
// is disabled.
void TCustomZorPanel::DrawCaption(QPainter &painter, const QRect &rect, int flags)
{
    painter.drawText(rect, flags, FCaption);
}

void TCustomZorPanel::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        PaintBorder(painter);
        PaintContent(painter);
        // Qt allows one active painter per widget, so this one must end before OnPaint, whose
        // handler can then open its own on the panel and draw over the finished content.
        painter.end();
        if (OnPaint)
            OnPaint(this);
    });
}

void TCustomZorPanel::enterEvent(QEnterEvent *event)
{
    RunGuarded([&] {
        QWidget::enterEvent(event);
        // The panel's own reaction runs before the owner's handler, which therefore sees its
        // result; leaveEvent keeps the same order.
        DoMouseEnter();
        if (OnMouseEnter)
            OnMouseEnter(this);
    });
}

void TCustomZorPanel::leaveEvent(QEvent *event)
{
    RunGuarded([&] {
        QWidget::leaveEvent(event);
        DoMouseLeave();
        if (OnMouseLeave)
            OnMouseLeave(this);
    });
}

TZorPanel::TZorPanel(QWidget *parent)
    : TCustomZorPanel(parent)
{ }
