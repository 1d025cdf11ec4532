// Draws the default pictures of a new catalogue: the symbols of the
// recording options and the pictograms of categories and person functions,
// each 20 x 20 pixels in the 16 standard colours, magenta standing for
// transparent, written as 4-bit Windows bitmaps into the folder given on the
// command line.
//
// Only rectangles, lines, ellipses and polygons without antialiasing: the
// pictures come out the same on every machine, whatever fonts it has, and
// every pixel is one of the 16 colours.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPolygon>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <initializer_list>

namespace {

// The 16 colours of the pictogram editor's palette.
const QColor Black(0x00, 0x00, 0x00);
const QColor Maroon(0x80, 0x00, 0x00);
const QColor Green(0x00, 0x80, 0x00);
const QColor Olive(0x80, 0x80, 0x00);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Purple(0x80, 0x00, 0x80);
const QColor Teal(0x00, 0x80, 0x80);
const QColor Gray(0x80, 0x80, 0x80);
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Lime(0x00, 0xFF, 0x00);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Transparent(0xFF, 0x00, 0xFF);
const QColor Aqua(0x00, 0xFF, 0xFF);
const QColor White(0xFF, 0xFF, 0xFF);

QList<QRgb> Palette()
{
    QList<QRgb> colours;
    for (const QColor &colour : { Black, Maroon, Green, Olive, Navy, Purple, Teal, Gray, Silver, Red, Lime,
             Yellow, Blue, Transparent, Aqua, White })
        colours.append(colour.rgb());
    return colours;
}

// A painter on one 20 x 20 picture with a few shorthands; coordinates are
// pixels, sizes count pixels, outlines lie inside the given rectangle.
class Canvas
{
public:
    explicit Canvas(QImage &image)
        : p(&image)
    {
        p.setRenderHint(QPainter::Antialiasing, false);
    }

    void fill(int x, int y, int w, int h, const QColor &colour) { p.fillRect(x, y, w, h, colour); }
    void fills(std::initializer_list<QRect> rects, const QColor &colour)
    {
        for (const QRect &rect : rects)
            p.fillRect(rect, colour);
    }
    void dot(int x, int y, const QColor &colour) { fill(x, y, 1, 1, colour); }
    void frame(int x, int y, int w, int h, const QColor &colour)
    {
        p.setPen(colour);
        p.setBrush(Qt::NoBrush);
        p.drawRect(x, y, w - 1, h - 1);
    }
    void box(int x, int y, int w, int h, const QColor &inside, const QColor &outline)
    {
        fill(x, y, w, h, inside);
        frame(x, y, w, h, outline);
    }
    void line(int x1, int y1, int x2, int y2, const QColor &colour, int width = 1)
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(x1, y1, x2, y2);
    }
    void lines(std::initializer_list<QLine> lines, const QColor &colour, int width = 1)
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
        for (const QLine &each : lines)
            p.drawLine(each);
    }
    void ellipse(int x, int y, int w, int h, const QColor &inside, const QColor &outline)
    {
        p.setPen(outline);
        p.setBrush(inside);
        p.drawEllipse(x, y, w - 1, h - 1);
    }
    void polygon(const QPolygon &points, const QColor &inside, const QColor &outline)
    {
        p.setPen(outline);
        p.setBrush(inside);
        p.drawPolygon(points);
    }
    void polyline(const QPolygon &points, const QColor &colour)
    {
        p.setPen(colour);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(points);
    }
    void pie(int x, int y, int w, int h, int startDegrees, int spanDegrees, const QColor &inside)
    {
        p.setPen(inside);
        p.setBrush(inside);
        p.drawPie(x, y, w - 1, h - 1, startDegrees * 16, spanDegrees * 16);
    }
    void arc(
        int x, int y, int w, int h, int startDegrees, int spanDegrees, const QColor &colour, int width = 1)
    {
        p.setPen(QPen(colour, width));
        p.setBrush(Qt::NoBrush);
        p.drawArc(x, y, w - 1, h - 1, startDegrees * 16, spanDegrees * 16);
    }
    QPainter &painter() { return p; }

private:
    QPainter p;
};

QPolygon Points(std::initializer_list<QPoint> points)
{
    return QPolygon(QList<QPoint>(points));
}

// A small figure: head and shoulders.
void Person(Canvas &c, int x, int y, const QColor &body)
{
    c.ellipse(x + 2, y, 5, 5, Silver, Black);
    c.polygon(Points({ { x, y + 11 }, { x + 1, y + 6 }, { x + 7, y + 6 }, { x + 8, y + 11 } }), body, Black);
}

// --- categories -----------------------------------------------------------

void KatUnbekannt(Canvas &c)
{
    // A question mark on a blue disc.
    c.ellipse(1, 1, 18, 18, Blue, Navy);
    c.fills(
        { { 7, 4, 6, 2 }, { 12, 5, 2, 4 }, { 6, 5, 2, 2 }, { 10, 8, 3, 2 }, { 9, 9, 2, 3 }, { 9, 14, 2, 2 } },
        White);
}

void KatLuecke(Canvas &c)
{
    // Two recordings on a tape with an empty stretch between them.
    c.box(0, 8, 7, 6, Navy, Black);
    c.box(13, 8, 7, 6, Navy, Black);
    for (int x = 7; x < 13; x += 2) {
        c.dot(x, 8, Black);
        c.dot(x, 13, Black);
    }
    c.fill(7, 9, 6, 4, White);
    c.polygon(Points({ { 7, 2 }, { 12, 2 }, { 10, 6 }, { 9, 6 } }), Red, Red);
}

void KatSpielfilm(Canvas &c)
{
    // A strip of film with two frames.
    c.fill(4, 0, 12, 20, Black);
    for (int y = 1; y < 20; y += 3) {
        c.fill(5, y, 1, 2, White);
        c.fill(14, y, 1, 2, White);
    }
    c.fills({ { 7, 2, 6, 7 }, { 7, 11, 6, 7 } }, Aqua);
    c.fills({ { 8, 5, 4, 3 }, { 8, 14, 4, 3 } }, Green);
    c.fills({ { 10, 3, 2, 2 }, { 10, 12, 2, 2 } }, Yellow);
}

void KatSerie(Canvas &c)
{
    // Three screens one behind the other: episode after episode.
    c.box(0, 0, 11, 9, Teal, Black);
    c.box(4, 5, 11, 9, Blue, Black);
    c.box(8, 10, 12, 10, Aqua, Black);
    c.fill(10, 17, 8, 1, Navy);
}

void KatReportage(Canvas &c)
{
    // A reporter's hand microphone with its cable.
    c.ellipse(6, 1, 8, 8, Silver, Black);
    c.lines({ { 7, 4, 12, 4 }, { 7, 6, 12, 6 }, { 9, 2, 9, 7 }, { 11, 2, 11, 7 } }, Gray);
    c.fill(8, 9, 4, 7, Black);
    c.fill(8, 10, 4, 1, Red);
    c.polyline(Points({ { 10, 16 }, { 10, 18 }, { 5, 18 }, { 3, 16 } }), Maroon);
}

void KatSport(Canvas &c)
{
    // A football.
    c.ellipse(1, 1, 18, 18, White, Black);
    c.polygon(Points({ { 10, 6 }, { 13, 8 }, { 12, 12 }, { 8, 12 }, { 7, 8 } }), Black, Black);
    c.lines(
        { { 10, 2, 10, 5 }, { 13, 8, 17, 6 }, { 12, 12, 15, 16 }, { 8, 12, 5, 16 }, { 7, 8, 3, 6 } }, Black);
    c.fills({ { 9, 2, 3, 1 }, { 16, 6, 2, 3 }, { 2, 6, 2, 3 }, { 14, 15, 2, 2 }, { 4, 15, 2, 2 } }, Black);
}

void KatUnterhaltung(Canvas &c)
{
    // A laughing face.
    c.ellipse(1, 1, 18, 18, Yellow, Black);
    c.fills({ { 6, 6, 2, 3 }, { 12, 6, 2, 3 } }, Black);
    c.pie(5, 7, 10, 9, 180, 180, Black);
    c.fill(7, 13, 6, 1, Red);
}

void KatKinder(Canvas &c)
{
    // Two balloons on their strings.
    c.ellipse(9, 1, 9, 11, Blue, Navy);
    c.ellipse(2, 0, 9, 11, Red, Maroon);
    c.fill(4, 2, 2, 2, White);
    c.fill(11, 3, 2, 2, Aqua);
    c.polygon(Points({ { 6, 10 }, { 5, 12 }, { 7, 12 } }), Maroon, Maroon);
    c.polygon(Points({ { 13, 11 }, { 12, 13 }, { 14, 13 } }), Navy, Navy);
    c.polyline(Points({ { 6, 12 }, { 7, 15 }, { 9, 19 } }), Black);
    c.polyline(Points({ { 13, 13 }, { 11, 16 }, { 9, 19 } }), Black);
}

void KatSonstiges(Canvas &c)
{
    // "And so on": three dots in a box.
    c.box(1, 5, 18, 10, Silver, Gray);
    c.fills({ { 4, 9, 3, 3 }, { 9, 9, 3, 3 }, { 14, 9, 3, 3 } }, Black);
}

void KatFamilie(Canvas &c)
{
    // Father, mother and their child in front.
    c.ellipse(1, 1, 6, 6, Silver, Black);
    c.box(0, 7, 8, 13, Navy, Black);
    c.ellipse(13, 1, 6, 6, Silver, Black);
    c.polygon(Points({ { 12, 7 }, { 18, 7 }, { 19, 19 }, { 11, 19 } }), Maroon, Black);
    c.ellipse(7, 8, 6, 6, Silver, Black);
    c.box(6, 14, 8, 6, Green, Black);
}

void KatReise(Canvas &c)
{
    // A suitcase.
    c.frame(7, 2, 6, 5, Black);
    c.box(1, 6, 18, 12, Maroon, Black);
    c.fills({ { 5, 7, 2, 10 }, { 13, 7, 2, 10 } }, Olive);
    c.fill(9, 7, 2, 2, Yellow);
    c.fills({ { 2, 17, 2, 2 }, { 16, 17, 2, 2 } }, Black);
}

void KatDokumentation(Canvas &c)
{
    // An open book.
    c.polygon(Points({ { 1, 4 }, { 9, 5 }, { 9, 17 }, { 1, 16 } }), White, Black);
    c.polygon(Points({ { 10, 5 }, { 18, 4 }, { 18, 16 }, { 10, 17 } }), White, Black);
    for (int y = 7; y <= 14; y += 2) {
        c.line(3, y, 7, y, Gray);
        c.line(12, y, 16, y, Gray);
    }
    c.lines({ { 1, 17, 9, 18 }, { 10, 18, 18, 17 } }, Blue);
}

void KatAuftragsfilm(Canvas &c)
{
    // A clipboard with the order ticked off, and a piece of film.
    c.box(2, 2, 13, 17, Maroon, Black);
    c.fill(4, 4, 9, 13, White);
    c.box(6, 1, 5, 3, Silver, Black);
    c.lines({ { 5, 9, 7, 11 }, { 7, 11, 11, 6 } }, Green, 2);
    c.line(5, 14, 11, 14, Gray);
    c.fill(12, 12, 8, 8, Black);
    for (int x = 13; x < 20; x += 2) {
        c.dot(x, 13, White);
        c.dot(x, 18, White);
    }
    c.fill(14, 15, 4, 2, Aqua);
}

void KatIndustrie(Canvas &c)
{
    // A factory with a smoking chimney.
    c.fill(14, 3, 3, 9, Black);
    c.ellipse(15, 0, 5, 3, Silver, Gray);
    c.ellipse(11, 0, 4, 3, Silver, Gray);
    c.polygon(Points({ { 0, 19 }, { 0, 9 }, { 5, 6 }, { 5, 9 }, { 10, 6 }, { 10, 9 }, { 15, 6 }, { 19, 9 },
                  { 19, 19 } }),
        Gray, Black);
    for (int x = 2; x < 18; x += 4)
        c.fill(x, 12, 2, 3, Yellow);
    c.fill(8, 16, 4, 3, Black);
}

void KatTrickfilm(Canvas &c)
{
    // A cartoon star whizzing along.
    c.polygon(Points({ { 13, 1 }, { 15, 7 }, { 19, 7 }, { 16, 11 }, { 17, 17 }, { 13, 13 }, { 9, 17 },
                  { 10, 11 }, { 7, 7 }, { 11, 7 } }),
        Yellow, Black);
    c.fills({ { 12, 8, 1, 2 }, { 14, 8, 1, 2 } }, Black);
    c.lines({ { 0, 6, 5, 6 }, { 1, 10, 7, 10 }, { 0, 14, 5, 14 } }, Red);
}

void KatSchule(Canvas &c)
{
    // A blackboard on its easel.
    c.lines({ { 3, 13, 1, 19 }, { 16, 13, 18, 19 } }, Maroon, 2);
    c.box(1, 1, 18, 13, Green, Maroon);
    c.frame(2, 2, 16, 11, Olive);
    // "1+1" in chalk
    c.lines({ { 5, 4, 5, 10 }, { 4, 5, 5, 4 }, { 8, 7, 11, 7 }, { 9, 6, 9, 8 }, { 14, 4, 14, 10 },
                { 13, 5, 14, 4 } },
        White);
    c.fill(12, 15, 4, 1, White);
}

void KatLeer(Canvas &)
{
    // No picture at all: free options and options without a symbol.
}

// --- person functions -----------------------------------------------------

void PersRegie(Canvas &c)
{
    // The director's clapperboard, its clapper lifted.
    c.box(1, 9, 18, 10, Black, Black);
    c.lines({ { 3, 12, 16, 12 }, { 3, 15, 12, 15 } }, White);
    QPainter &p = c.painter();
    p.save();
    p.translate(2, 8);
    p.rotate(-15);
    p.fillRect(0, -4, 17, 4, White);
    for (int x = 1; x < 17; x += 5)
        p.fillRect(x, -4, 2, 4, Black);
    p.setPen(Black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, -4, 16, 3);
    p.restore();
    c.fill(1, 6, 2, 4, Gray);
}

void PersDarsteller(Canvas &c)
{
    // The two masks of the theatre.
    c.ellipse(8, 1, 11, 13, Yellow, Black);
    c.fills({ { 10, 5, 2, 2 }, { 15, 5, 2, 2 } }, Black);
    c.arc(10, 6, 7, 5, 180, 180, Black);
    c.ellipse(1, 6, 11, 13, White, Black);
    c.fills({ { 3, 10, 2, 2 }, { 8, 10, 2, 2 } }, Black);
    c.arc(3, 14, 7, 5, 0, 180, Black);
}

void PersMusik(Canvas &c)
{
    // Two beamed quavers.
    c.ellipse(2, 14, 6, 5, Black, Black);
    c.ellipse(11, 12, 6, 5, Black, Black);
    c.fills({ { 6, 4, 2, 12 }, { 15, 2, 2, 12 } }, Black);
    c.polygon(Points({ { 6, 3 }, { 16, 1 }, { 16, 4 }, { 6, 6 } }), Black, Black);
}

void PersModeration(Canvas &c)
{
    // A host behind a microphone on its stand.
    Person(c, 1, 1, Teal);
    c.fill(1, 12, 9, 7, Teal);
    c.ellipse(13, 3, 5, 6, Silver, Black);
    c.fills({ { 15, 9, 1, 8 }, { 12, 17, 7, 2 } }, Black);
    c.line(11, 4, 11, 7, Gray);
}

void PersBuch(Canvas &c)
{
    // The author's book and pen.
    c.box(1, 4, 12, 15, Blue, Navy);
    c.fill(12, 5, 2, 14, White);
    c.frame(3, 7, 8, 4, Yellow);
    c.line(18, 1, 10, 12, Yellow, 2);
    c.line(19, 1, 17, 4, Black);
    c.polygon(Points({ { 9, 11 }, { 11, 13 }, { 8, 15 } }), Black, Black);
}

void PersKamera(Canvas &c)
{
    // A film camera with its two reels and the lens.
    c.ellipse(1, 0, 7, 7, Silver, Black);
    c.ellipse(8, 0, 7, 7, Silver, Black);
    c.fills({ { 4, 3, 1, 1 }, { 11, 3, 1, 1 } }, Black);
    c.box(1, 7, 13, 9, Black, Black);
    c.fill(3, 9, 3, 2, Red);
    c.polygon(Points({ { 14, 9 }, { 19, 6 }, { 19, 17 }, { 14, 14 } }), Gray, Black);
    c.fill(5, 16, 4, 3, Black);
}

void PersSprecher(Canvas &c)
{
    // A speech bubble: the voice that speaks the text.
    c.ellipse(0, 1, 20, 14, White, Black);
    c.polygon(Points({ { 4, 12 }, { 3, 19 }, { 9, 13 } }), White, Black);
    c.fill(4, 12, 5, 2, White);
    c.lines({ { 4, 5, 15, 5 }, { 4, 8, 15, 8 }, { 4, 11, 11, 11 } }, Gray);
}

void PersTechnik(Canvas &c)
{
    // A cog wheel.
    QPainter &p = c.painter();
    p.save();
    p.translate(10, 10);
    for (int i = 0; i < 8; ++i) {
        p.fillRect(-2, -10, 4, 5, Gray);
        p.rotate(45);
    }
    p.restore();
    c.ellipse(3, 3, 14, 14, Gray, Black);
    c.ellipse(7, 7, 6, 6, White, Black);
}

void PersTricks(Canvas &c)
{
    // A magic wand and its sparkles.
    c.line(2, 18, 12, 8, Black, 2);
    c.line(11, 8, 12, 9, White, 2);
    const auto sparkle = [&](int x, int y, const QColor &colour) {
        c.line(x - 2, y, x + 2, y, colour);
        c.line(x, y - 2, x, y + 2, colour);
    };
    sparkle(15, 4, Yellow);
    sparkle(8, 3, Red);
    sparkle(17, 12, Blue);
    c.dot(12, 1, Yellow);
    c.dot(18, 8, Red);
}

// --- recording options ----------------------------------------------------

void OptLongPlay(Canvas &c)
{
    // A video cassette with "LP" on its label: LongPlay recordings.
    c.box(0, 2, 20, 16, Black, Black);
    c.fill(2, 3, 16, 6, White);
    c.lines({ { 6, 4, 6, 7 }, { 7, 7, 8, 7 }, { 11, 4, 11, 7 }, { 12, 4, 13, 4 }, { 13, 5, 13, 5 },
                { 12, 6, 13, 6 } },
        Red);
    c.fill(3, 10, 14, 6, Silver);
    c.ellipse(3, 10, 6, 6, White, Gray);
    c.ellipse(11, 10, 6, 6, White, Gray);
    c.fills({ { 5, 12, 2, 2 }, { 13, 12, 2, 2 }, { 8, 14, 4, 2 } }, Black);
}

void OptSW(Canvas &c)
{
    // Black and white: a disc half black, half white.
    c.ellipse(2, 2, 16, 16, White, Black);
    c.pie(2, 2, 16, 16, 90, 180, Black);
}

void OptTeilweiseSW(Canvas &c)
{
    // Partly black and white: a picture, grey on the left, coloured on the right.
    c.fill(1, 3, 6, 14, Black);
    c.fill(4, 3, 3, 14, Gray);
    c.fill(7, 3, 3, 14, Silver);
    c.fill(10, 3, 3, 14, Red);
    c.fill(13, 3, 3, 14, Lime);
    c.fill(16, 3, 3, 14, Blue);
    c.frame(0, 2, 20, 16, Black);
}

void OptBreitbild(Canvas &c)
{
    // Widescreen: a wide picture between black bars on a screen.
    c.box(0, 2, 20, 16, Black, Gray);
    c.fill(1, 6, 18, 8, Aqua);
    c.fill(1, 11, 18, 3, Green);
    c.fill(14, 7, 3, 3, Yellow);
    c.line(0, 18, 19, 18, Gray);
}

void OptStereo(Canvas &c)
{
    // Two loudspeakers, left and right.
    for (const int x : { 0, 12 }) {
        c.box(x, 3, 8, 14, Silver, Black);
        c.ellipse(x + 2, 4, 4, 4, Gray, Black);
        c.ellipse(x + 1, 9, 6, 6, Gray, Black);
        c.fill(x + 3, 11, 2, 2, Black);
    }
}

void OptZweikanal(Canvas &c)
{
    // Two channels: two separate sound tracks.
    c.box(0, 1, 20, 8, White, Black);
    c.box(0, 11, 20, 8, White, Black);
    c.polyline(Points({ { 1, 5 }, { 3, 2 }, { 5, 7 }, { 7, 3 }, { 9, 6 }, { 11, 2 }, { 13, 7 }, { 15, 3 },
                   { 17, 6 }, { 18, 4 } }),
        Red);
    c.polyline(Points({ { 1, 15 }, { 3, 13 }, { 5, 17 }, { 7, 12 }, { 9, 16 }, { 11, 14 }, { 13, 17 },
                   { 15, 13 }, { 17, 16 }, { 18, 15 } }),
        Blue);
}

struct Picture
{
    const char *name;
    std::function<void(Canvas &)> draw;
};

const QList<Picture> &Pictures()
{
    static const QList<Picture> pictures {
        { "KatUnbekannt", KatUnbekannt },
        { "KatLücke", KatLuecke },
        { "KatSpielfilm", KatSpielfilm },
        { "KatSerie", KatSerie },
        { "KatReportage", KatReportage },
        { "KatSport", KatSport },
        { "KatUnterhaltung", KatUnterhaltung },
        { "KatKinder", KatKinder },
        { "KatSonstiges", KatSonstiges },
        { "KatFamilie", KatFamilie },
        { "KatReise", KatReise },
        { "KatDokumentation", KatDokumentation },
        { "KatAuftragsfilm", KatAuftragsfilm },
        { "KatIndustrie", KatIndustrie },
        { "KatTrickfilm", KatTrickfilm },
        { "KatSchule", KatSchule },
        { "KatLeer", KatLeer },
        { "PersRegie", PersRegie },
        { "PersDarsteller", PersDarsteller },
        { "PersMusik", PersMusik },
        { "PersModeration", PersModeration },
        { "PersBuch", PersBuch },
        { "PersKamera", PersKamera },
        { "PersSprecher", PersSprecher },
        { "PersTechnik", PersTechnik },
        { "PersTricks", PersTricks },
        { "OptLongPlay", OptLongPlay },
        { "OptSW", OptSW },
        { "OptTeilweiseSW", OptTeilweiseSW },
        { "OptBreitbild", OptBreitbild },
        { "OptStereo", OptStereo },
        { "OptZweikanal", OptZweikanal },
    };
    return pictures;
}

QImage Render(const Picture &picture)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Transparent);
    {
        Canvas canvas(image);
        picture.draw(canvas);
    }
    // Every pixel is a palette colour already, so the conversion only maps
    // them; the writer stores an image of at most 16 colours with 4 bits.
    return image.convertToFormat(QImage::Format_Indexed8, Palette(), Qt::ThresholdDither | Qt::AvoidDither);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <folder> [contact sheet .png]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // An optional enlarged sheet of all pictures, to look at them.
    QImage sheet;
    if (argc == 3) {
        sheet = QImage(8 * 22 * 8, 4 * 22 * 8, QImage::Format_RGB32);
        sheet.fill(Qt::white);
    }
    int n = 0;
    for (const Picture &picture : Pictures()) {
        const QImage image = Render(picture);
        const QString file = QDir(folder).filePath(QString::fromUtf8(picture.name) + QStringLiteral(".bmp"));
        if (!image.save(file, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", QFile::encodeName(file).constData());
            return 1;
        }
        if (!sheet.isNull()) {
            QPainter p(&sheet);
            p.drawImage(QRect((n % 8) * 176 + 8, (n / 8) * 176 + 8, 160, 160), image);
        }
        ++n;
    }
    if (!sheet.isNull() && !sheet.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
