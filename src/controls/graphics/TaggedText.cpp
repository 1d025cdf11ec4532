/*
 * Lays out a short tagged text from a rectangle's top-left corner, with one code path for drawing
 * and for measuring. DrawTaggedText and MeasureTaggedText each build a TaggedTextRun and call
 * run(), which splits the text at blanks; word() then cuts a word at its tags, applyTag() changes
 * the style or starts a line, and output() wraps, paints and advances. Position, font and colour
 * live in the run object and carry over from word to word, so one object serves one text.
 * TaggedEscape and TaggedFormat prepare plain text for this parser.
 */
#include "TaggedText.h"

#include "Colors.h"

#include <QFontMetrics>
#include <QPainter>

#include <optional>

namespace {

constexpr int MaxTagPointSize = 1000;

// One pass over the text, drawing or measuring. The painter is absent when
// measuring without one.
class TaggedTextRun
{
public:
    TaggedTextRun(QPainter *painter, const QFont &font, const QColor &colour, QPaintDevice *device,
        const QRect &rect, int flags)
        : m_painter(painter)
        , m_device(device)
        , m_rect(rect)
        , m_wrap(flags & ttWrap)
        , m_draw(painter && !(flags & ttMeasure))
        , m_font(font)
        , m_colour(colour)
        , m_savedColour(colour)
        , m_savedSize(font.pointSizeF())
        , m_x(rect.left())
        , m_y(rect.top())
    { }

    int run(const QString &source);

private:
    // Built anew on each call because tags change m_font between calls; a cached copy would go
    // stale.
    QFontMetrics metrics() const { return m_device ? QFontMetrics(m_font, m_device) : QFontMetrics(m_font); }
    int lineHeight() const { return metrics().height(); }
    int right() const { return m_rect.left() + m_rect.width(); }
    void lineBreak();
    void output(const QString &piece);
    bool applyTag(const QString &tag);
    void word(QString text);

    QPainter *m_painter;
    QPaintDevice *m_device;
    QRect m_rect;
    bool m_wrap;
    // True only with a painter and without ttMeasure, so output() can use m_painter without a null
    // check.
    bool m_draw;
    QFont m_font;
    QColor m_colour;
    // One slot, not a stack: each colour tag overwrites it, and "</C>" returns to the colour in
    // force before the latest one. m_savedSize works the same way for "<H..>".
    QColor m_savedColour;
    qreal m_savedSize;
    int m_x;
    int m_y;
};

void TaggedTextRun::lineBreak()
{
    m_y += lineHeight();
    m_x = m_rect.left();
}

void TaggedTextRun::output(const QString &piece)
{
    if (piece.isEmpty())
        return;
    const QFontMetrics fm = metrics();
    const int width = fm.horizontalAdvance(piece);
    // A piece moves down only when something precedes it on the line; one wider than the rectangle
    // stays at the left edge instead of leaving an empty line. With left 0, width 100 and m_x 80,
    // a piece of 30 would end at 110 and so wraps.
    if (m_wrap && m_x > m_rect.left() && m_x + width > right())
        lineBreak();
    if (m_draw) {
        m_painter->setFont(m_font);
        m_painter->setPen(m_colour);
        // drawText() takes the baseline, while m_y is the top of the line, hence the ascent.
        m_painter->drawText(QPoint(m_x, m_y + fm.ascent()), piece);
    }
    m_x += width;
}

std::optional<int> TagNumber(const QString &text)
{
    bool ok = false;
    int value = 0;
    // Hex is read as unsigned so that eight-digit values such as $FF00000F, too large for an int,
    // are still accepted. A missing number fails in both branches.
    if (text.startsWith(QLatin1Char('$')))
        value = int(text.mid(1).toUInt(&ok, 16));
    else
        value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// False when the tag's number is none: the caller shows the tag as text.
bool TaggedTextRun::applyTag(const QString &tag)
{
    if (tag == QLatin1String("B")) {
        m_font.setBold(true);
    } else if (tag == QLatin1String("/B")) {
        m_font.setBold(false);
    } else if (tag == QLatin1String("I")) {
        m_font.setItalic(true);
    } else if (tag == QLatin1String("/I")) {
        m_font.setItalic(false);
    } else if (tag == QLatin1String("U")) {
        m_font.setUnderline(true);
    } else if (tag == QLatin1String("/U")) {
        m_font.setUnderline(false);
    } else if (tag.startsWith(QLatin1String("C#"))) {
        const std::optional<int> number = TagNumber(tag.mid(2));
        if (!number)
            return false;
        m_savedColour = m_colour;
        m_colour = ColorToQColor(TColor(*number));
    } else if (tag == QLatin1String("/C")) {
        m_colour = m_savedColour;
    } else if (tag == QLatin1String("BR")) {
        lineBreak();
    } else if (tag == QLatin1String("/H")) {
        lineBreak();
        m_font.setPointSizeF(m_savedSize);
    } else if (tag.startsWith(QLatin1Char('H'))) {
        // Anything else that starts with H lands here: "<HALLO>" has no number after the H and is
        // shown as text.
        const std::optional<int> size = TagNumber(tag.mid(1));
        if (!size || *size < 1 || *size > MaxTagPointSize)
            return false;
        // The break must come before the size change, because lineBreak() advances by the current
        // font's height and the line being left was set in the old size.
        lineBreak();
        m_savedSize = m_font.pointSizeF();
        m_font.setPointSize(*size);
    }
    // An unknown tag also ends here: it changes nothing and is not shown.
    return true;
}

// Takes a copy because doubled "<" are folded in place. `start` marks the first character not yet
// put out, `pos` where the search for the next "<" goes on.
void TaggedTextRun::word(QString text)
{
    qsizetype start = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        if (open + 1 < text.size() && text.at(open + 1) == QLatin1Char('<')) {
            // Skipping past the remaining "<" keeps it from opening a tag: "a<<b>" becomes "a<b>"
            // and is shown as such.
            text.remove(open + 1, 1);
            pos = open + 1;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        // The text before the tag goes out first, still in the old style.
        output(text.mid(start, open - start));
        const QString tag = text.mid(open + 1, close - open - 1).trimmed().toUpper();
        if (!applyTag(tag))
            output(text.mid(open, close - open + 1));
        start = pos = close + 1;
    }
    output(text.mid(start));
}

int TaggedTextRun::run(const QString &source)
{
    QString text = source;
    // Done before the trimming, so that a return at the end still counts as a line break.
    text.replace(QLatin1Char('\r'), QLatin1String("<BR>"));
    // Blanks and control characters at both ends go, as the stored texts
    // were trimmed; inner line feeds stay.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= ' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= ' ')
        --last;
    // Splitting comes before tag parsing, so a tag with a blank inside falls apart and its pieces
    // are shown as text. Two blanks in a row give an empty word that still advances by one blank.
    const QStringList words = text.mid(first, last - first).split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        word(words.at(i));
        // The blank between words; none after the last, so that a text ending
        // in a line break ends on the new line.
        if (i + 1 < words.size())
            m_x += metrics().horizontalAdvance(QLatin1Char(' '));
    }
    // At the left edge m_y is already below the last line. With top 10 and line height 16, "a" and
    // "a<BR>" both return 26; an empty text returns the top itself.
    return m_x == m_rect.left() ? m_y : m_y + lineHeight();
}

} // namespace

int DrawTaggedText(QPainter &canvas, const QRect &rect, const QString &text, int flags)
{
    const bool draw = !(flags & ttMeasure);
    canvas.save();
    // Intersecting keeps a clip the caller has already set. Lines below the rectangle are cut off
    // but still count in the returned y.
    if (draw)
        canvas.setClipRect(rect, Qt::IntersectClip);
    TaggedTextRun run(&canvas, canvas.font(), canvas.pen().color(), canvas.device(), rect, flags);
    const int bottom = run.run(text);
    canvas.restore();
    return bottom;
}

int MeasureTaggedText(
    const QFont &font, const QRect &rect, const QString &text, int flags, QPaintDevice *device)
{
    TaggedTextRun run(nullptr, font, QColor(), device, rect, flags | ttMeasure);
    return run.run(text);
}

QString TaggedEscape(const QString &plain)
{
    QString escaped = plain;
    escaped.replace(QLatin1Char('<'), QLatin1String("<<"));
    return escaped;
}

QString TaggedFormat(const QString &tagged, const QStringList &plainTexts)
{
    // One pass over the template, so that a "%n" inside a user's text is
    // never replaced again.
    QString result;
    for (qsizetype i = 0; i < tagged.size(); ++i) {
        const QChar c = tagged.at(i);
        if (c == QLatin1Char('%') && i + 1 < tagged.size() && tagged.at(i + 1).isDigit()) {
            qsizetype j = i + 1;
            int number = 0;
            // The cap ends the number after at most three significant digits, so a long run of
            // digits cannot overflow.
            while (j < tagged.size() && tagged.at(j).isDigit() && number < 100)
                number = number * 10 + tagged.at(j++).digitValue();
            // A number without a matching text leaves the "%" and its digits as they are: "%3"
            // with two texts stays "%3".
            if (number >= 1 && number <= plainTexts.size()) {
                result += TaggedEscape(plainTexts.at(number - 1));
                i = j - 1;
                continue;
            }
        }
        result += c;
    }
    return result;
}
