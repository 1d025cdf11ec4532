/*
 * Builds the page frame shared by the lists and contents sheets and draws what surrounds the rows:
 * header, column heads, legend, footer and title frame. Lengths are in 0.01 mm, and fonts pass
 * through ListFont before they are measured or drawn, so that measured widths match the page. A
 * caller sets up a frame, reserves room for a long legend, lays out its rows down to Bottom and
 * then has the header and footer drawn. The footer takes its place from the shared PrintFrame
 * values, which are therefore set along with the frame and again before drawing.
 */
#include "ListPage.h"

#include "DatabaseSettings.h"
#include "FontStuff.h"
#include "FontSubstitution.h"
#include "OutStuff.h"
#include "TPrinter.h"
#include "TTimeIndexFormat.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

TListPage frame(int top, int bottom, int left, int right, const QFont &label, const QFont &value)
{
    TListPage page;
    page.Top = top;
    page.Bottom = bottom;
    page.Left = left;
    page.Right = right;
    page.InnerLeft = left + 200;
    page.InnerRight = right - 200;
    page.Centre = (left + right) / 2;
    page.L = std::min(ListTextHeight(ListFont(label)), ListTextHeight(ListFont(value)));
    // Building a frame also replaces the shared print frame, so the frame made last is the one in
    // force until PrintListPageHeader sets it again.
    PrintFrameLeft = page.Left;
    PrintFrameTop = page.Top;
    PrintFrameRight = page.Right;
    PrintFrameBottom = page.Bottom;
    return page;
}

// Rounded, not cut: 0.29 * 100 is slightly below 29 in floating point and would become 28.
int hundredths(double mm)
{
    return int(std::lround(mm * 100));
}

} // namespace

QFont ListFont(const QFont &font)
{
    QFont copy = font;
    copy.setFamily(SubstituteFontFamily(font.family()));
    SetMetricFontHeight(copy, 3);
    return copy;
}

// Weight and point size are changed on the original font, before ListFont turns the size into page
// units. Setting the points afterwards would overwrite that height. With points at 0 the size
// stays as it is.
QFont ListFontStyled(const QFont &font, bool bold, int points)
{
    QFont copy = font;
    if (bold)
        copy.setBold(true);
    if (points > 0)
        copy.setPointSize(points);
    return ListFont(copy);
}

int ListTextWidth(const QFont &listFont, const QString &text)
{
    // Rounded up: a column as wide as its widest text must not cut it.
    return int(std::ceil(QFontMetricsF(listFont).horizontalAdvance(text)));
}

int ListTextHeight(const QFont &listFont)
{
    return int(std::lround(QFontMetricsF(listFont).height()));
}

TListPage SetupListPage(
    TPrinter &printer, double rightMM, double leftMM, const QFont &label, const QFont &value)
{
    const int top = printer.GetMinMarginTop() + 1500;
    const int bottom
        = printer.GetPageHeight() - printer.GetMinMarginTop() - printer.GetMinMarginBottom() - 1000;
    const int left = printer.GetMinMarginLeft() + hundredths(leftMM);
    const int right = printer.GetPageWidth() - printer.GetMinMarginLeft() - printer.GetMinMarginRight()
        - hundredths(rightMM);
    return frame(top, bottom, left, right, label, value);
}

TListPage SetupPreviewListPage(
    const QRect &pageUnits, double rightMM, double leftMM, const QFont &label, const QFont &value)
{
    // Adds the height and width to the top left corner, because QRect's bottom() and right() lie
    // one unit short of that. A page of 21000 by 29700 at the origin with 10 mm side margins gives
    // Top 1500, Bottom 28700, Left 1000 and Right 20000.
    return frame(pageUnits.top() + 1500, pageUnits.top() + pageUnits.height() - 1000,
        pageUnits.left() + hundredths(leftMM), pageUnits.left() + pageUnits.width() - hundredths(rightMM),
        label, value);
}

bool ListPageHasRoom(const TListPage &page)
{
    // The test on L comes first because a height of 0 would let a page of no height pass the
    // second condition.
    return page.L > 0 && page.Bottom - page.Top >= 2 * page.L && page.InnerRight > page.InnerLeft;
}

// Works upward from page.Top: the date stands 1.5 lines above it, the media range and page number
// one line higher still. In the calls here alignment 1 puts the text's right end at x and 2
// centres it.
void PrintListHeader(QPainter &painter, const TListPage &page, const TListHeader &header, const QFont &label)
{
    const int L = page.L;
    const int a = page.Top - L * 15 / 10;
    painter.setPen(Qt::black);
    DrawRule(painter, page.Left, page.Right, header.Heads.empty() ? page.Top : page.Top + L, 50);
    painter.setFont(ListFont(label));
    const int media = CanvasTextOutAligned(painter, page.Left, a - L,
        QStringLiteral("Medien: ") + header.FromNumber + QStringLiteral(" bis ") + header.ToNumber, 0);
    const QString pageText = QStringLiteral("Seite %1").arg(header.Page);
    CanvasTextOutAligned(painter, page.Right, a - L, pageText, 1);
    // Must be measured while the label font is set; the larger title font chosen below would give
    // a wrong start.
    const int pageStart = page.Right - TextWidth(painter, pageText);
    QString title = header.Title;
    if (header.LetterRange)
        title += QStringLiteral(" [%1 - %2]").arg(header.FirstLetter, header.LastLetter);
    painter.setFont(ListFontStyled(label, true, 12));
    const int x = ListTextHeight(painter.font());
    // Centred, unless wide list margins leave it no room beside the media
    // and the page number on its line: then it keeps clear of both, cut
    // with an ellipsis when even that room is too narrow.
    const int gap = page.InnerLeft - page.Left;
    const int lo = media + gap;
    const int hi = pageStart - gap;
    // Example with room from 6000 to 17000 and the centre at 10000: a title 5000 wide starts at
    // 7500 and stays centred. One 9000 wide would start at 5500, so it is moved to 6000. One 12000
    // wide exceeds the 11000 available and is cut. If the media text and page number leave no gap
    // at all, no title is drawn.
    const int width = TextWidth(painter, title);
    const int start = (page.InnerLeft + page.InnerRight) / 2 - width / 2;
    if (start >= lo && start + width <= hi)
        CanvasTextOutAligned(painter, (page.InnerLeft + page.InnerRight) / 2, a - x, title, 2);
    else if (width <= hi - lo)
        CanvasTextOutAligned(painter, std::clamp(start, lo, hi - width), a - x, title, 0);
    else if (hi > lo)
        TextOutInColumn(painter, lo, hi, a - x, title, 0, true);
    painter.setFont(ListFont(label));
    CanvasTextOutAligned(painter, page.Right, a,
        QLocale(QLocale::German, QLocale::Germany)
            .toString(QDate::currentDate(), QStringLiteral("dd.MM.yyyy")),
        1);
    if (header.Heads.empty())
        return;
    painter.setFont(ListFontStyled(label, true, 8));
    int hx = page.Left;
    for (const TListHeader::Head &head : header.Heads) {
        // A width of -1 has no caption, but x still moves by width plus gap, which is Gap - 1.
        if (head.Width < 0) {
            hx += header.Gap - 1;
            continue;
        }
        // A column that passes the right edge is cut there, as its rows
        // are, and is the last.
        const int end = hx + head.Width;
        if (head.Width > 0 && hx < page.Right)
            TextOutInColumn(
                painter, hx, std::min(end, page.Right), page.Top - L / 5, head.Caption, head.Align, true);
        if (end > page.Right)
            break;
        hx = end + header.Gap;
    }
}

// Collects the entries in print order: time code, length, then the order of the table below. Each
// text brings its own "; ", so the drawing code adds no separators.
std::vector<std::pair<QString, QString>> LegendEntries(TVarSet fields)
{
    std::vector<std::pair<QString, QString>> entries;
    auto chosen = [&](int n) { return VarSetContains(quint16(n), fields); };
    if (chosen(102)) {
        // Format 0 is labelled as a counter reading, any other format as a time index.
        const TTimeIndexFormat format = DatabaseSettings.RecordingPositionFormat;
        entries.push_back({ QStringLiteral("TC"),
            (format == 0 ? QStringLiteral("Zählerstand") : QStringLiteral("Zeitindex"))
                + TimeFormatSuffix(format) + QStringLiteral("; ") });
    }
    if (chosen(103))
        entries.push_back({ QStringLiteral("L"),
            QStringLiteral("Länge") + TimeFormatSuffix(DatabaseSettings.RecordingLengthFormat)
                + QStringLiteral("; ") });
    // Each string holds abbreviation and text, split at the bar; an entry without a bar would make
    // parts.at(1) fail.
    const std::pair<int, const char *> rest[]
        = { { 130, "LP|LongPlay; " }, { 110, "AG|Aufn.-Gerät; " }, { 114, "TQ|Ton-Qual.; " },
              { 111, "TI|Ton-Info; " }, { 113, "BQ|Bild-Qual.; " }, { 112, "BI|Bild-Info; " } };
    for (const auto &[field, text] : rest) {
        if (!chosen(field))
            continue;
        const QStringList parts = QString::fromUtf8(text).split(QLatin1Char('|'));
        entries.push_back({ parts.at(0), parts.at(1) });
    }
    return entries;
}

// Fills lines greedily. With a width of 10000, entries 4000 wide and a blank of 100, the second
// ends at 7900 and fits; the third would end at 11900 and opens a new line.
std::vector<std::vector<std::pair<QString, QString>>> LegendLines(
    TVarSet fields, int width, const QFont &bold, const QFont &regular)
{
    std::vector<std::vector<std::pair<QString, QString>>> lines;
    int x = 0;
    for (auto &entry : LegendEntries(fields)) {
        const int advance
            = ListTextWidth(bold, entry.first) + ListTextWidth(regular, QStringLiteral(" = ") + entry.second);
        // The blank after an entry's ";" may stand past the edge.
        const int inked = advance - ListTextWidth(regular, QStringLiteral(" "));
        // The test for x > 0 keeps an entry wider than the whole line from leaving an empty line
        // before it; it gets a line to itself and runs over.
        if (lines.empty() || (x > 0 && x + inked > width)) {
            lines.emplace_back();
            x = 0;
        }
        lines.back().push_back(std::move(entry));
        x += advance;
    }
    return lines;
}

namespace {

// Computes the fonts, line height and line breaks once, so that reserving room and drawing the
// legend use the same result.
struct LegendLook
{
    LegendLook(const TListPage &page, TVarSet fields, const QFont &label, const QFont &value)
        : Bold(ListFontStyled(label, true))
        , Regular(ListFont(value))
        , Height(std::max(ListTextHeight(Bold), ListTextHeight(Regular)))
        , Lines(LegendLines(fields, page.Right - page.Left, Bold, Regular))
    { }
    // Members are initialised in the order declared here. Height and Lines are computed from Bold
    // and Regular, so the two fonts must stay in front.
    QFont Bold;
    QFont Regular;
    int Height;
    std::vector<std::vector<std::pair<QString, QString>>> Lines;
};

} // namespace

// Call it once per frame, before the rows are laid out, because each call lowers Bottom again.
// Three lines of height 400 take 800 off; a legend of one line or none takes nothing. The line
// breaks depend on Left and Right alone, so the drawing later finds the same number of lines.
void ReserveLegendLines(TListPage &page, TVarSet fields, const QFont &label, const QFont &value)
{
    const LegendLook legend(page, fields, label, value);
    if (legend.Lines.size() < 2)
        return;
    page.Bottom -= int(legend.Lines.size() - 1) * legend.Height;
    PrintFrameBottom = page.Bottom;
}

void PrintListPageHeader(QPainter &painter, const TListPage &page, bool legend, TVarSet fields,
    const QFont &label, const QFont &value)
{
    // Set again because another frame may have been set up since this one.
    PrintFrameLeft = page.Left;
    PrintFrameTop = page.Top;
    PrintFrameRight = page.Right;
    PrintFrameBottom = page.Bottom;
    if (!legend) {
        PrintPageFooter(painter, 0, 3);
        return;
    }
    const LegendLook look(page, fields, label, value);
    // The legend takes the footer's place under the rule; the footer moves
    // down by the legend's height.
    int y = PrintPageFooter(painter, int(std::max<size_t>(1, look.Lines.size())) * look.Height, 3);
    painter.setPen(Qt::black);
    for (const auto &line : look.Lines) {
        int x = page.Left;
        for (const auto &[abbreviation, text] : line) {
            painter.setFont(look.Bold);
            x = CanvasTextOutAligned(painter, x, y, abbreviation, 0);
            painter.setFont(look.Regular);
            x = CanvasTextOutAligned(painter, x, y, QStringLiteral(" = ") + text, 0);
        }
        y += look.Height;
    }
}

void DrawTitleFrame(QPainter &painter, int left, int top, int right, int bottom, int radius)
{
    QPen pen(Qt::black);
    pen.setWidth(20);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    // Without this a brush left in the painter would fill the frame and cover what is already
    // drawn inside.
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    // Runs clockwise from the bottom left corner. Qt counts angles anticlockwise from three
    // o'clock, so the left arc starts at 180 and turns by -90 to the top, and the right one starts
    // at 90 and ends at the right side. Closing the path draws the bottom edge.
    path.moveTo(left, bottom);
    path.lineTo(left, top + radius);
    path.arcTo(QRectF(left, top, 2 * radius, 2 * radius), 180, -90);
    path.lineTo(right - radius, top);
    path.arcTo(QRectF(right - 2 * radius, top, 2 * radius, 2 * radius), 90, -90);
    path.lineTo(right, bottom);
    path.closeSubpath();
    painter.drawPath(path);
}
