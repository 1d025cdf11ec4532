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
    PrintFrameLeft = page.Left;
    PrintFrameTop = page.Top;
    PrintFrameRight = page.Right;
    PrintFrameBottom = page.Bottom;
    return page;
}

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
    return frame(pageUnits.top() + 1500, pageUnits.top() + pageUnits.height() - 1000,
        pageUnits.left() + hundredths(leftMM), pageUnits.left() + pageUnits.width() - hundredths(rightMM),
        label, value);
}

bool ListPageHasRoom(const TListPage &page)
{
    return page.L > 0 && page.Bottom - page.Top >= 2 * page.L && page.InnerRight > page.InnerLeft;
}

void PrintListHeader(QPainter &painter, const TListPage &page, const TListHeader &header, const QFont &label)
{
    const int L = page.L;
    const int a = page.Top - L * 15 / 10;
    painter.setPen(Qt::black);
    DrawRule(painter, page.Left, page.Right, header.Heads.empty() ? page.Top : page.Top + L, 50);
    painter.setFont(ListFont(label));
    CanvasTextOutAligned(painter, page.Left, a - L,
        QStringLiteral("Medien: ") + header.FromNumber + QStringLiteral(" bis ") + header.ToNumber, 0);
    CanvasTextOutAligned(painter, page.Right, a - L, QStringLiteral("Seite %1").arg(header.Page), 1);
    QString title = header.Title;
    if (header.LetterRange)
        title += QStringLiteral(" [%1 - %2]").arg(header.FirstLetter, header.LastLetter);
    painter.setFont(ListFontStyled(label, true, 12));
    const int x = ListTextHeight(painter.font());
    CanvasTextOutAligned(painter, (page.InnerLeft + page.InnerRight) / 2, a - x, title, 2);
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
        if (head.Width < 0) {
            hx += header.Gap - 1;
            continue;
        }
        if (head.Width > 0)
            TextOutInColumn(painter, hx, hx + head.Width, page.Top - L / 5, head.Caption, head.Align, true);
        hx += head.Width + header.Gap;
    }
}

std::vector<std::pair<QString, QString>> LegendEntries(TVarSet fields)
{
    std::vector<std::pair<QString, QString>> entries;
    auto chosen = [&](int n) { return VarSetContains(quint16(n), fields); };
    if (chosen(102)) {
        const TTimeIndexFormat format = DatabaseSettings.RecordingPositionFormat;
        entries.push_back({ QStringLiteral("TC"),
            (format == 0 ? QStringLiteral("Zählerstand") : QStringLiteral("Zeitindex"))
                + TimeFormatSuffix(format) + QStringLiteral("; ") });
    }
    if (chosen(103))
        entries.push_back({ QStringLiteral("L"),
            QStringLiteral("Länge") + TimeFormatSuffix(DatabaseSettings.RecordingLengthFormat)
                + QStringLiteral("; ") });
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

void PrintListPageHeader(QPainter &painter, const TListPage &page, bool legend, TVarSet fields,
    const QFont &label, const QFont &value)
{
    PrintFrameLeft = page.Left;
    PrintFrameTop = page.Top;
    PrintFrameRight = page.Right;
    PrintFrameBottom = page.Bottom;
    if (!legend) {
        PrintPageFooter(painter, 0, 3);
        return;
    }
    const QFont bold = ListFontStyled(label, true);
    const QFont regular = ListFont(value);
    // The legend takes the footer's place under the rule; the footer moves
    // down by the legend's height.
    const int y = PrintPageFooter(painter, std::max(ListTextHeight(bold), ListTextHeight(regular)), 3);
    painter.setPen(Qt::black);
    int x = page.Left;
    for (const auto &[abbreviation, text] : LegendEntries(fields)) {
        painter.setFont(bold);
        x = CanvasTextOutAligned(painter, x, y, abbreviation, 0);
        painter.setFont(regular);
        x = CanvasTextOutAligned(painter, x, y, QStringLiteral(" = ") + text, 0);
    }
}

void DrawTitleFrame(QPainter &painter, int left, int top, int right, int bottom, int radius)
{
    QPen pen(Qt::black);
    pen.setWidth(20);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(left, bottom);
    path.lineTo(left, top + radius);
    path.arcTo(QRectF(left, top, 2 * radius, 2 * radius), 180, -90);
    path.lineTo(right - radius, top);
    path.arcTo(QRectF(right - 2 * radius, top, 2 * radius, 2 * radius), 90, -90);
    path.lineTo(right, bottom);
    path.closeSubpath();
    painter.drawPath(path);
}
