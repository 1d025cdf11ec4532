/*
 * Draws the texts, lines, triangles and footer of printed pages on a QPainter, and turns
 * rectangles and images by quarter turns. Apart from the footer, which sets its own font, the text
 * routines measure and draw with the font the painter holds, so a caller sets font and pen first.
 * Turned text goes from DrawTextInRect to turnedTextOut, which rotates the painter for one line at
 * a time. The line routines end in DrawHorzLine and DrawVertLine. PrintPageFooter reads the
 * PrintFrame globals, which must be filled before it is called.
 */
#include "OutStuff.h"

#include "Colors.h"
#include "FontStuff.h"
#include "ProgramIdentity.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygon>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

int PrintFrameLeft = 0;
int PrintFrameTop = 0;
int PrintFrameRight = 0;
int PrintFrameBottom = 0;

bool FontColorSubstitution = false;
TColor SubstituteBlue = clNone;
TColor SubstituteMaroon = clNone;
TColor SubstituteRed = clNone;

namespace {

// The % operator keeps the sign of a negative number, so 4 is added before the second %: -1 stays
// -1, then becomes 3. The result can index a table of four.
int normalTurns(int turns)
{
    return ((turns % 4) + 4) % 4;
}

// A text whose top-left corner (in its own direction) is at (x, y), turned
// by the escapement, clipped to the rectangle.
void turnedTextOut(QPainter &painter, int x, int y, int escapement, const QRect &clip, const QString &text)
{
    // The clip is set before the painter is moved and rotated, because the rectangle is in the
    // caller's coordinates. save and restore keep clip and rotation from reaching the next text.
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.translate(x, y);
    // Escapements count counter-clockwise and QPainter::rotate clockwise, hence the sign: -900
    // becomes +90 degrees, and the text runs downwards.
    painter.rotate(-escapement / 10.0);
    painter.drawText(QPointF(0, QFontMetricsF(painter.font()).ascent()), text);
    painter.restore();
}

} // namespace

int TurnsToEscapement(int turns)
{
    static const int escapements[4] = { 0, -900, 1800, 900 };
    return escapements[normalTurns(turns)];
}

int TextWidth(const QPainter &painter, const QString &text)
{
    return int(std::lround(QFontMetricsF(painter.font()).horizontalAdvance(text)));
}

int TextHeight(const QPainter &painter)
{
    return int(std::lround(QFontMetricsF(painter.font()).height()));
}

// Two numbers place a line: along gives its start in reading direction, firstAcross the top edge
// of the first line at right angles to that, and place maps the pair to x and y. The ellipsis
// applies to a single line; the lines of a block are cut by the clip.
int DrawTextInRect(
    QPainter &painter, const QRect &rect, const QString &text, int turns, int hAlign, bool ellipsis)
{
    turns = normalTurns(turns);
    const bool across = turns == 1 || turns == 3;
    const int left = rect.left();
    const int top = rect.top();
    // QRect::right() and bottom() lie one unit inside the far edge, so the edges are computed from
    // the size.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    // The box along the text: x and y exchanged for the quarter turns.
    const int boxWidth = across ? bottom - top : right - left;
    const int low = across ? top : left;
    const int high = across ? bottom : right;
    const int escapement = EffectiveTextAngle(painter, TurnsToEscapement(turns));
    const QFontMetricsF metrics(painter.font());
    // After two or three turns text runs towards smaller coordinates and starts at the high end.
    // With low 0, high 1000 and w 300, right alignment starts upright text at 700 and upside-down
    // text at 300, from where it ends at 0.
    auto along = [&](int w) {
        const bool reversed = turns == 2 || turns == 3;
        switch (hAlign) {
        case 1:
            return reversed ? low + w : high - w;
        case 2:
            return reversed ? (low + high + w) / 2 : (low + high - w) / 2;
        default:
            return reversed ? high : low;
        }
    };
    auto place = [&](int alongPos, int acrossPos, const QString &line) {
        if (across)
            turnedTextOut(painter, acrossPos, alongPos, escapement, rect, line);
        else
            turnedTextOut(painter, alongPos, acrossPos, escapement, rect, line);
    };
    // Lines are stacked towards smaller x after one turn and smaller y after two, so there the
    // block starts at its high side: between left 0 and right 1000, a height of 200 starts at 600
    // for one turn and at 400 for three.
    auto firstAcross = [&](int h) {
        switch (turns) {
        case 0:
            return (top + bottom - h) / 2;
        case 1:
            return (left + right + h) / 2;
        case 2:
            return (top + bottom + h) / 2;
        default:
            return (left + right - h) / 2;
        }
    };

    // The pair of carriage return and line feed comes first in the pattern, so that it counts as
    // one break and not as two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        // Empty parts are kept, so a blank line holds its space and a break at the end adds one to
        // the returned count.
        const QStringList lines = text.split(breaks);
        const int blockHeight = int(std::lround(metrics
                                                    .boundingRect(QRectF(0, 0, std::max(1, boxWidth), 1e9),
                                                        Qt::TextWordWrap, lines.join(QLatin1Char('\n')))
                                                    .height()));
        const int pitch = int(std::lround(metrics.height()));
        int acrossPos = firstAcross(blockHeight);
        for (const QString &line : lines) {
            place(along(int(std::lround(metrics.horizontalAdvance(line)))), acrossPos, line);
            switch (turns) {
            case 0:
                acrossPos += pitch;
                break;
            case 1:
                acrossPos -= pitch;
                break;
            case 2:
                acrossPos -= pitch;
                break;
            default:
                acrossPos += pitch;
                break;
            }
        }
        return int(lines.size());
    }
    const QString line = ellipsis ? metrics.elidedText(text, Qt::ElideRight, boxWidth) : text;
    const int h = int(std::lround(metrics.height()));
    place(along(int(std::lround(metrics.horizontalAdvance(line)))), firstAcross(h), line);
    return 1;
}

// With x 1000 and a text 300 wide, the text starts at 1000, 700 or 850 for align 0, 1 and 2. The
// 1300 returned for align 0 is where a following text can start.
int CanvasTextOutAligned(QPainter &painter, int x, int y, const QString &text, int align)
{
    const int width = TextWidth(painter, text);
    const double baseline = y + QFontMetricsF(painter.font()).ascent();
    switch (align) {
    case 1:
        painter.drawText(QPointF(x - width, baseline), text);
        return x;
    case 2:
        painter.drawText(QPointF(x - width / 2, baseline), text);
        return x;
    default:
        painter.drawText(QPointF(x, baseline), text);
        return x + width;
    }
}

void DrawTextLine(QPainter &painter, const QRect &rect, const QString &text, int align, bool ellipsis)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text);
    // The height as TextHeight rounds it, which is what a caller's row
    // gives: compared unrounded, about every other font size went through
    // the text layout below for every cell (a page of a list took three
    // times as long), to clip a fraction of a pixel.
    if (width <= rect.width() && std::lround(metrics.height()) <= rect.height()) {
        // A text that fits needs neither a clip nor a text layout.
        const double left = align == 1 ? rect.left() + rect.width() - width
            : align == 2               ? rect.left() + (rect.width() - width) / 2
                                       : rect.left();
        painter.drawText(QPointF(left, rect.top() + metrics.ascent()), text);
        return;
    }
    const Qt::Alignment horizontal = align == 1 ? Qt::AlignRight
        : align == 2                            ? Qt::AlignHCenter
                                                : Qt::AlignLeft;
    // drawText clips what does not fit its rectangle.
    painter.drawText(rect, int(horizontal | Qt::AlignTop | Qt::TextSingleLine),
        ellipsis ? metrics.elidedText(text, Qt::ElideRight, rect.width()) : text);
}

// A QRect made from two points includes both corners, hence the subtractions: x1 100 and x2 400
// give a width of 300. The height equals TextHeight, so a text that is narrow enough takes the
// short way through DrawTextLine.
void TextOutInColumn(QPainter &painter, int x1, int x2, int y, const QString &text, int align, bool ellipsis)
{
    DrawTextLine(
        painter, QRect(QPoint(x1, y), QPoint(x2 - 1, y + TextHeight(painter) - 1)), text, align, ellipsis);
}

// A negative length draws to the left: from x 10, a length of 5 ends at 14 and one of -5 at 6.
// Length 0 has to be skipped, because the correction by one would give it an extent.
void DrawHorzLine(QPainter &painter, int x, int y, int length)
{
    if (length != 0)
        painter.drawLine(QLineF(x, y, x + length - (length > 0 ? 1 : -1), y));
}

void DrawVertLine(QPainter &painter, int x, int y, int length)
{
    if (length != 0)
        painter.drawLine(QLineF(x, y, x, y + length - (length > 0 ? 1 : -1)));
}

void DrawHorzLineAt(QPainter &painter, int length, double x, double y)
{
    DrawHorzLine(painter, int(std::nearbyint(x)), int(std::nearbyint(y)), length);
}

void DrawVertLineAt(QPainter &painter, int length, double x, double y)
{
    DrawVertLine(painter, int(std::nearbyint(x)), int(std::nearbyint(y)), length);
}

// Both ends are rounded and the length is their difference, so that stretches sharing an end value
// join exactly. From 10.4 to 20.6 the length is 21 - 10 = 11, where rounding the distance would
// give 10.
void DrawHorzLineF(QPainter &painter, double x1, double x2, double y)
{
    const int a = int(std::nearbyint(x1));
    DrawHorzLine(painter, a, int(std::nearbyint(y)), int(std::nearbyint(x2)) - a);
}

void DrawVertLineF(QPainter &painter, double x, double y1, double y2)
{
    const int a = int(std::nearbyint(y1));
    DrawVertLine(painter, int(std::nearbyint(x)), a, int(std::nearbyint(y2)) - a);
}

void DrawRule(QPainter &painter, int x1, int x2, int y, int width)
{
    QPen pen = painter.pen();
    pen.setWidth(width);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    DrawHorzLine(painter, x1, y, x2 - x1);
}

void DrawFoldTriangle(QPainter &painter, QPoint point, int direction)
{
    const int x = point.x();
    const int y = point.y();
    QPolygon triangle;
    switch (direction) {
    case 0:
        triangle << point << QPoint(x + 400, y - 200) << QPoint(x + 400, y + 200);
        break;
    case 1:
        triangle << point << QPoint(x - 400, y - 200) << QPoint(x - 400, y + 200);
        break;
    case 2:
        triangle << point << QPoint(x - 200, y + 400) << QPoint(x + 200, y + 400);
        break;
    default:
        triangle << point << QPoint(x - 200, y - 400) << QPoint(x + 200, y - 400);
        break;
    }
    painter.drawPolygon(triangle);
}

namespace {

// Left, top, right and bottom as the rectangle routines of the page speak
// of them: right and bottom are the far edges.
struct Edges
{
    int l, t, r, b;
};

Edges edgesOf(const QRect &rect)
{
    return { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() };
}

QRect rectOf(const Edges &e)
{
    return QRect(e.l, e.t, e.r - e.l, e.b - e.t);
}

// A point (x, y) goes to (y, -x). The negated edges change places so that top stays smaller than
// bottom: 10, 20, 30, 60 becomes 20, -30, 60, -10.
Edges ccw(const Edges &s)
{
    return { s.t, -s.r, s.b, -s.l };
}

// The inverse of ccw, taking (x, y) to (-y, x): 20, -30, 60, -10 becomes 10, 20, 30, 60 again.
Edges cw(const Edges &s)
{
    return { -s.b, s.l, -s.t, s.r };
}

} // namespace

QRect RotateRectCCW(const QRect &src, int turns)
{
    Edges e = edgesOf(src);
    for (int i = 0; i < normalTurns(turns); ++i)
        e = ccw(e);
    return rectOf(e);
}

QRect RotateRectCW(const QRect &src, int turns)
{
    Edges e = edgesOf(src);
    for (int i = 0; i < normalTurns(turns); ++i)
        e = cw(e);
    return rectOf(e);
}

QImage RotateBitmap(const QImage &src, int turns)
{
    turns = normalTurns(turns);
    if (turns == 0 || src.isNull())
        return src.copy();
    const int w = src.width();
    const int h = src.height();
    QImage dst(turns == 2 ? w : h, turns == 2 ? h : w, src.format());
    if (src.format() == QImage::Format_Indexed8 || src.format() == QImage::Format_Mono)
        dst.setColorTable(src.colorTable());
    for (int y = 0; y < dst.height(); ++y) {
        for (int x = 0; x < dst.width(); ++x) {
            int sx = 0;
            int sy = 0;
            // The loop runs over the target and looks up the source position. For one turn of a
            // picture 3 wide and 2 high, target (1, 0) reads source (0, 0), so the top left corner
            // moves to the top right.
            if (turns == 1) {
                sx = y;
                sy = h - 1 - x;
            } else if (turns == 2) {
                sx = w - 1 - x;
                sy = h - 1 - y;
            } else {
                sx = w - 1 - y;
                sy = x;
            }
            dst.setPixel(x, y, src.pixel(sx, sy));
        }
    }
    return dst;
}

QString PageFooterText()
{
    return QStringLiteral("%1 [%2] - %3").arg(ProgramTitle, ProgramVersionText, ProgramCopyright);
}

int PrintPageFooter(QPainter &painter, int lineHeight, int units)
{
    QPen pen = painter.pen();
    pen.setColor(Qt::black);
    painter.setPen(pen);
    const int ruleWidth = units == 0 ? 2 : units == 2 ? 1 : units == 3 ? 20 : 1;
    DrawRule(painter, PrintFrameLeft, PrintFrameRight, PrintFrameBottom, ruleWidth);
    QFont font = NewFont(QStringLiteral("Arial"), 8, 0);
    SetMetricFontHeight(font, units);
    painter.setFont(font);
    const int h = TextHeight(painter);
    font.setItalic(true);
    painter.setFont(font);
    // A negative lineHeight counts as 0. With the frame's bottom at 28000, h 300 and lineHeight
    // 400, the returned room starts at 28150 and the footer text at 28550.
    const int room = PrintFrameBottom + h / 2;
    const int y = room + std::max(0, lineHeight);
    // This pen is still the copy made before DrawRule, so setting it also ends the rule's width
    // and style. On return the painter holds it in black, and keeps the italic footer font.
    pen.setColor(ColorToQColor(clGray));
    painter.setPen(pen);
    CanvasTextOutAligned(painter, PrintFrameLeft, y, PageFooterText(), 0);
    pen.setColor(Qt::black);
    painter.setPen(pen);
    return room;
}

// Checks the switch and leaves the work to ReplaceFontColor, which does not look at the switch
// itself. There, a substitute of clNone leaves its colour unchanged.
TColor SubstituteFontColor(TColor color)
{
    if (!FontColorSubstitution)
        return color;
    return ReplaceFontColor(color);
}

TColor ReplaceFontColor(TColor color)
{
    if (color == clBlue && SubstituteBlue != clNone)
        return SubstituteBlue;
    if (color == clMaroon && SubstituteMaroon != clNone)
        return SubstituteMaroon;
    if (color == clRed && SubstituteRed != clNone)
        return SubstituteRed;
    return color;
}
