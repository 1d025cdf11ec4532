/*
 * Checks the drawing of text with embedded tags by comparing images pixel by pixel. Draw runs
 * DrawTaggedText on a white image, and Reference builds the expected image from pieces with plain
 * drawText calls. Both use the same base font and rectangle, without which the images could not
 * match. The returned bottom edge is checked against font heights, for drawing and for measuring
 * alike. The last test covers escaping, which keeps user text from being read as tags.
 */
#include "TaggedText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

QFont BaseFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

QImage Blank()
{
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Does not start at the origin, so a result that ignores the rectangle's offset shows up.
const QRect area(10, 5, 380, 110);

struct Drawn
{
    QImage image;
    // The y coordinate DrawTaggedText returns: the top of the rectangle plus the height of the
    // lines.
    int bottom;
};

Drawn Draw(const QString &text, int flags = 0, QRect rect = area)
{
    Drawn drawn { Blank(), 0 };
    QPainter painter(&drawn.image);
    painter.setFont(BaseFont());
    painter.setPen(Qt::black);
    drawn.bottom = DrawTaggedText(painter, rect, text, flags);
    return drawn;
}

struct Piece
{
    QString text;
    bool bold = false;
    QColor colour = Qt::black;
};

// The pieces drawn one after the other on one line, as a reference.
QImage Reference(const std::vector<Piece> &pieces)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setClipRect(area);
    int x = area.left();
    for (const Piece &piece : pieces) {
        QFont font = BaseFont();
        font.setBold(piece.bold);
        painter.setFont(font);
        painter.setPen(piece.colour);
        // Measured for the image, so the advances fit its resolution.
        const QFontMetrics fm(font, &image);
        // drawText with a point expects the baseline, hence the ascent added to the top.
        painter.drawText(QPoint(x, area.top() + fm.ascent()), piece.text);
        // Advances are whole pixels, so the cut into pieces affects the positions. Words and
        // spaces must be listed separately, just as they are drawn.
        x += fm.horizontalAdvance(piece.text);
    }
    return image;
}

int LineHeight(int pointSize = 10)
{
    QFont font = BaseFont();
    font.setPointSize(pointSize);
    // The height depends on the device's resolution; one pixel is enough to supply it.
    QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetrics(font, &device).height();
}

// Text is drawn anti-aliased: a colour shows at least in the strokes' cores.
bool HasColour(const QImage &image, QRgb wanted)
{
    // Each channel may be off by less than 60. The white paper cannot pass for red or black, as
    // its green is 255 away.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(wanted)) < 60 && std::abs(qGreen(p) - qGreen(wanted)) < 60
                && std::abs(qBlue(p) - qBlue(wanted)) < 60)
                return true;
        }
    return false;
}

TEST(TaggedText, TagsDrawAsTheirPieces)
{
    struct Case
    {
        const char *text;
        std::vector<Piece> pieces;
    };
    const QColor red(255, 0, 0);
    const QColor green(0, 128, 0);
    // A doubled < stands for a literal one, a < without a closing > stays text, and an unknown tag
    // such as <X> vanishes. In colour numbers red is the low byte: 255 is red and $8000 is green
    // 128. A closing C returns to the colour around it, so the last g is green again, not black.
    const std::vector<Case> cases = {
        { "one <B>two</B> three", { { "one" }, { " " }, { "two", true }, { " " }, { "three" } } },
        { "a<<b", { { "a<b" } } },
        { "<<B>x", { { "<B>x" } } },
        { "a<b c", { { "a<b" }, { " " }, { "c" } } },
        { "a<X>b", { { "a" }, { "b" } } },
        { "<C#255>red</C>black", { { "red", false, red }, { "black" } } },
        { "<C#$8000>g<C#255>r</C>g", { { "g", false, green }, { "r", false, red }, { "g", false, green } } },
        { "<b>lower</b>", { { "lower", true } } },
        { "<\tB\t>spaced", { { "spaced", true } } },
        { "a  b", { { "a" }, { " " }, { " " }, { "b" } } },
    };
    for (const Case &c : cases) {
        const Drawn drawn = Draw(QString::fromUtf8(c.text));
        EXPECT_TRUE(drawn.image == Reference(c.pieces)) << c.text;
        EXPECT_EQ(drawn.bottom, area.top() + LineHeight()) << c.text;
    }
}

// A colour or size tag with an unusable number is drawn as typed, unlike the unknown <X>, which is
// dropped. The closing C without an open colour leaves no trace.
TEST(TaggedText, MalformedTagsShowAsText)
{
    const char *const cases[] = { "<C#abc>", "<C#>", "<Hx>", "<HELLO>", "<H0>", "<H99999>", "<C#12abc>" };
    for (const char *tag : cases) {
        const QString text = QString::fromUtf8(tag) + QStringLiteral("x</C>");
        // Declared outside because the statement in EXPECT_NO_THROW has a scope of its own.
        Drawn drawn { Blank(), 0 };
        EXPECT_NO_THROW(drawn = Draw(text)) << tag;
        EXPECT_TRUE(drawn.image == Reference({ { QString::fromUtf8(tag) }, { "x" } })) << tag;
        EXPECT_EQ(drawn.bottom, area.top() + LineHeight()) << tag;
    }
}

TEST(TaggedText, PainterStateIsRestored)
{
    QImage image = Blank();
    QPainter painter(&image);
    QFont font = BaseFont();
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 255));
    painter.setClipRect(QRect(0, 0, 200, 120));
    // The tags are left open on purpose, so the state must come back at the end of the text and
    // not through closing tags.
    DrawTaggedText(painter, area, QStringLiteral("<B><I><U><C#255><H20>x"), 0);
    EXPECT_EQ(painter.font(), font);
    EXPECT_EQ(painter.pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(painter.clipBoundingRect().toRect(), QRect(0, 0, 200, 120));
}

TEST(TaggedText, ColourTagsReturnToTheCanvasColour)
{
    const Drawn drawn = Draw(QStringLiteral("<C#255>r</C>k"));
    EXPECT_TRUE(HasColour(drawn.image, qRgb(255, 0, 0)));
    EXPECT_TRUE(HasColour(drawn.image, qRgb(0, 0, 0)));
}

TEST(TaggedText, LinesAndSizes)
{
    const int h = LineHeight();
    struct Case
    {
        const char *text;
        int bottom;
    };
    // A break at the very end adds no line. A size tag starts a new line even when nothing
    // precedes it, so the big text lies below one line of normal height, and text after the
    // closing H begins another line.
    const Case cases[] = {
        { "", area.top() },
        { "one line", area.top() + h },
        { "one\rtwo", area.top() + 2 * h },
        { "one<BR>two", area.top() + 2 * h },
        { "ends with a break<BR>", area.top() + h },
        { "ends\r", area.top() + h },
        { "  \t padded \t ", area.top() + h },
        { "<H20>big</H>", area.top() + h + LineHeight(20) },
        { "<H20>big</H>small", area.top() + h + LineHeight(20) + h },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Draw(QString::fromUtf8(c.text)).bottom, c.bottom) << c.text;
        // Measuring without a painter must agree with drawing for every case.
        EXPECT_EQ(MeasureTaggedText(BaseFont(), area, QString::fromUtf8(c.text), ttMeasure), c.bottom)
            << c.text;
    }
}

TEST(TaggedText, WrappingAndMeasuring)
{
    const QString text = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta");
    const QRect narrow(10, 5, 80, 110);
    const int h = LineHeight();
    const Drawn unwrapped = Draw(text, 0, narrow);
    // Without ttWrap the text stays on one line, however far it runs past the 80 pixels.
    EXPECT_EQ(unwrapped.bottom, narrow.top() + h);
    const Drawn wrapped = Draw(text, ttWrap, narrow);
    EXPECT_GT(wrapped.bottom, narrow.top() + 2 * h);
    // Measuring gives what drawing gives and draws nothing.
    const Drawn measured = Draw(text, ttWrap | ttMeasure, narrow);
    EXPECT_EQ(measured.bottom, wrapped.bottom);
    EXPECT_TRUE(measured.image == Blank());
    QImage device(1, 1, QImage::Format_RGB32);
    // The one-pixel image only supplies the resolution, so the sum matches the one on the canvas.
    EXPECT_EQ(MeasureTaggedText(BaseFont(), narrow, text, ttWrap, &device), wrapped.bottom);
    // Nothing is drawn outside the rectangle.
    for (int y = 0; y < wrapped.image.height(); ++y)
        for (int x = narrow.right() + 1; x < wrapped.image.width(); ++x)
            ASSERT_EQ(wrapped.image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    // A word longer than the line stays on its own line.
    const QString longWord = QStringLiteral("a verylongwordthatdoesnotfit b");
    // Three lines: the a, the long word, which sticks out and is clipped, and the b.
    EXPECT_EQ(Draw(longWord, ttWrap, narrow).bottom, narrow.top() + 3 * h);
}

TEST(TaggedText, UserTextIsEscaped)
{
    EXPECT_EQ(TaggedEscape(QStringLiteral("a<B>b<<")), QStringLiteral("a<<B>b<<<<"));
    const Drawn drawn = Draw(TaggedEscape(QStringLiteral("<B>Titel</B>")));
    EXPECT_TRUE(drawn.image == Reference({ { "<B>Titel</B>" } }));
    // Joined, the text is x<<<B>y. Read from the left, the first two < make one literal and the
    // third opens the tag, so escaped text may stand directly before a tag.
    const Drawn trailing = Draw(TaggedEscape(QStringLiteral("x<")) + QStringLiteral("<B>y"));
    EXPECT_TRUE(trailing.image == Reference({ { "x<" }, { "y", true } }));

    // Only the arguments are escaped; the tags in the pattern keep working. The %2 inside the
    // first argument must survive, so the placeholders have to be replaced in one pass and not one
    // after the other.
    const QString formatted = TaggedFormat(
        QStringLiteral("<B>%1</B>: %2"), { QStringLiteral("<I>Film %2"), QStringLiteral("a<b") });
    EXPECT_EQ(formatted, QStringLiteral("<B><<I>Film %2</B>: a<<b"));
    // A placeholder without an argument and a lone percent sign stay as they are.
    EXPECT_EQ(
        TaggedFormat(QStringLiteral("%1 %3 100%"), { QStringLiteral("x") }), QStringLiteral("x %3 100%"));
}

} // namespace
