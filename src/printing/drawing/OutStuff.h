#pragma once

#include "TColor.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QFont;
class QPainter;

// Drawing routines every print and preview shares. Coordinates are logical
// units of the painter (on printed pages and previews usually 0.01 mm).
// Turns are quarter turns: 0 upright, 1 turned 90 degrees clockwise (text
// runs downwards), 2 upside down, 3 turned 90 degrees counter-clockwise.
// Horizontal alignment here: 0 left, 1 right, 2 centred.

// The frame of the page being printed, set by the callers before a page;
// PrintPageFooter uses left, right and bottom.
extern int PrintFrameLeft;
extern int PrintFrameTop;
extern int PrintFrameRight;
extern int PrintFrameBottom;

// Font colour substitution; nothing switches it on yet.
extern bool FontColorSubstitution;
extern TColor SubstituteBlue;
extern TColor SubstituteMaroon;
extern TColor SubstituteRed;

// The escapement of a number of turns, in tenths of a degree.
int TurnsToEscapement(int turns);

// Draws a text turned and aligned into the rectangle, centred across it;
// text with line breaks is a block of lines. Returns the number of lines
// drawn. The pen gives the text's colour.
int DrawTextInRect(
    QPainter &painter, const QRect &rect, const QString &text, int turns, int hAlign, bool ellipsis);
// 0: the text starts at x, the result is x + its width; 1: it ends at x;
// 2: centred on x; 1 and 2 return x. y is the top of the text.
int CanvasTextOutAligned(QPainter &painter, int x, int y, const QString &text, int align);
// One line at the top of the rectangle, clipped to it.
void DrawTextLine(QPainter &painter, const QRect &rect, const QString &text, int align, bool ellipsis);
void TextOutInColumn(QPainter &painter, int x1, int x2, int y, const QString &text, int align, bool ellipsis);
// Width and height of a text in the painter's font, in logical units.
int TextWidth(const QPainter &painter, const QString &text);
int TextHeight(const QPainter &painter);

// Lines with the painter's pen, the end point excluded.
void DrawHorzLine(QPainter &painter, int x, int y, int length);
void DrawVertLine(QPainter &painter, int x, int y, int length);
void DrawHorzLineAt(QPainter &painter, int length, double x, double y);
void DrawVertLineAt(QPainter &painter, int length, double x, double y);
void DrawHorzLineF(QPainter &painter, double x1, double x2, double y);
void DrawVertLineF(QPainter &painter, double x, double y1, double y2);
// The pen becomes solid and width wide (and stays so).
void DrawRule(QPainter &painter, int x1, int x2, int y, int width);
// A filled triangle with its apex at the point and a base 400 units long
// 400 units away: direction 0 base right, 1 left, 2 below, 3 above.
void DrawFoldTriangle(QPainter &painter, QPoint point, int direction);

// Corners turned about the origin on a y-down page, turns taken modulo 4.
QRect RotateRectCCW(const QRect &src, int turns);
QRect RotateRectCW(const QRect &src, int turns);
// The picture turned pixel by pixel (1: 90 degrees clockwise).
QImage RotateBitmap(const QImage &src, int turns);

// The footer of a printed list page under PrintFrameBottom: a rule and the
// program's title, version and copyright in grey italics, half a line under
// the rule. A page that prints a line of its own there (the print window's
// legend) passes that line's height: the footer moves down by it, so that
// the two never touch. Returns the top of the room left under the rule (0
// high without such a line). Units as the printer's (0 device pixels, 2
// 0.1 mm, 3 0.01 mm).
int PrintPageFooter(QPainter &painter, int lineHeight, int units);
// The text of the footer.
QString PageFooterText();

TColor SubstituteFontColor(TColor color);
TColor ReplaceFontColor(TColor color);
