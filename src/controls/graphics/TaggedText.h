#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;
class QPaintDevice;

// Short texts with inline tags: "<B>" "</B>", "<I>" "</I>", "<U>" "</U>",
// "<C#255>" or "<C#$FF>" and "</C>" for the colour, "<BR>", "<H12>" and
// "</H>" for the size in points. A doubled "<<" is one literal "<".

enum TaggedTextFlags : int {
    ttWrap = 1, // wrap words at the rectangle's right edge
    ttMeasure = 2, // measure only: nothing is drawn
};

// Draws (or with ttMeasure only measures) the text from the rectangle's
// top-left corner and returns the y just below the last line. The painter's
// font, pen and clipping are as they were afterwards. A tag whose number is
// none (a colour or a size that is not a number, a size below 1 or above
// 1000) is shown as the text it is.
int DrawTaggedText(QPainter &canvas, const QRect &rect, const QString &text, int flags);
// Measuring without a painter, in the font's own metrics (or the device's
// when one is given).
int MeasureTaggedText(
    const QFont &font, const QRect &rect, const QString &text, int flags, QPaintDevice *device = nullptr);

// User text (titles, names) inside a tagged text: every "<" doubled, so
// that nothing in it can start a tag.
QString TaggedEscape(const QString &plain);
// The tagged template with %1, %2, ... replaced by the plain texts, each
// escaped; a "%2" inside the first text stays as it is.
QString TaggedFormat(const QString &tagged, const QStringList &plainTexts);
