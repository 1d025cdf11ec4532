/*
 * Prints the contents of media as sheets: a header with the medium's data, then one block per
 * recording with short fields on the left and long texts shared between the columns. PrintContents
 * starts the job and calls DrawMediumContents per medium; ContentsDrawer measures a block before
 * drawing it, to decide whether it still fits. Output goes through TContentsSheet, whose Painter
 * may be null: the layout then runs without drawing, so pages outside the selection break at the
 * same places. A preview ends at the first block that no longer fits, while the printer goes on to
 * another page.
 */
#include "MediumContents.h"

#include "Colors.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "FreeCapacity.h"
#include "OutStuff.h"
#include "PageSelection.h"
#include "PrintSymbols.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TPersPool.h"
#include "TPrinter.h"
#include "TSortList.h"
#include "TStwPool.h"
#include "TTimeIndexFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace {

const QString incomplete = QStringLiteral("[Informationen nicht vollständig ausgedruckt!]");

bool chosen(TVarSet fields, int number)
{
    return VarSetContains(quint16(number), fields);
}

bool anyChosen(TVarSet fields, std::initializer_list<int> numbers)
{
    return std::any_of(numbers.begin(), numbers.end(), [&](int n) { return chosen(fields, n); });
}

// The font and pen are set together before a text, as both stay in the painter from whatever was
// drawn last.
void use(QPainter &painter, const QFont &font, TColor colour)
{
    painter.setFont(font);
    painter.setPen(ColorToQColor(colour));
}

// Returns 0 for a blank text, which block takes as "nothing to print". The box is practically
// endless in height so that the text is measured uncut; the width is kept at 1 or more for columns
// without room.
int wrappedHeight(const QFont &font, int width, const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    const QRectF box(0, 0, std::max(1, width), 1e8);
    return int(std::ceil(QFontMetricsF(font).boundingRect(box, Qt::TextWordWrap, text).height()));
}

// The text word-wrapped into the box as far as whole lines fit; when text
// is left over, the last line shown ends with an ellipsis, so a cut text
// says so and no half line is printed. The painter's font is the font.
void drawWrappedText(QPainter &painter, const QFont &font, const QRect &box, QString text)
{
    // QTextLayout breaks at line separators, not at "\n". The pairs are replaced first so that no
    // "\r" remains in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    struct Line
    {
        int start;
        int length;
        qreal y;
    };
    std::vector<Line> lines;
    bool more = false;
    qreal y = 0;
    // Lines can be created just between beginLayout and endLayout. The positions are kept, because
    // the text is drawn piece by piece afterwards and the last piece may change.
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // In a box 1000 high with lines of 400, two lines fit and end at 800. The third would end
        // at 1200, so it is left out and the rest is marked as cut.
        if (y + line.height() > box.height()) {
            more = true;
            break;
        }
        lines.push_back({ line.textStart(), line.textLength(), y });
        y += line.height();
    }
    layout.endLayout();
    const QFontMetricsF metrics(font);
    const QChar ellipsis(0x2026);
    for (size_t i = 0; i < lines.size(); ++i) {
        QString piece = text.mid(lines[i].start, lines[i].length);
        // Blanks and the break at the line's end go first, so that the ellipsis stands directly
        // after the last word.
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
            piece.chop(1);
        if (more && i + 1 == lines.size()) {
            // With no room for the ellipsis after the line, the line is cut from all the text that
            // is left. That text is wider than the box, so elidedText has to shorten it and add
            // the ellipsis itself; the breaks become blanks to keep it on one line.
            if (metrics.horizontalAdvance(piece + ellipsis) > box.width()) {
                QString rest = text.mid(lines[i].start);
                rest.replace(QChar::LineSeparator, QLatin1Char(' '));
                piece = metrics.elidedText(rest, Qt::ElideRight, box.width());
            } else
                piece += ellipsis;
        }
        // Drawing at a point places the baseline there, hence the ascent on top of the line's y.
        painter.drawText(QPointF(box.left(), box.top() + lines[i].y + metrics.ascent()), piece);
    }
}

// The fonts of a contents page, made for 0.01 mm.
struct Fonts
{
    explicit Fonts(const TContentsOptions &o)
        : Number(ListFont(o.NumberFont.ToQFont()))
        , Position(ListFont(o.PositionFont.ToQFont()))
        , Label(ListFont(o.LabelFont.ToQFont()))
        , Value(ListFont(o.ValueFont.ToQFont()))
        , Content(ListFont(o.ContentFont.ToQFont()))
        , Comment(ListFont(o.CommentFont.ToQFont()))
    { }
    QFont Number, Position, Label, Value, Content, Comment;
};

// One field of the left column of a recording block.
struct Field
{
    QString Caption;
    QString Value;
    bool Wrapped = false; // keyword and person groups
};

// Collects the chosen fields in the order they are printed. Empty values are kept here; whether
// they appear is left to ContentsDrawer::printed, which measuring and drawing both ask.
std::vector<Field> leftFields(const TAufnInfo *r, const TContentsOptions &o)
{
    std::vector<Field> fields;
    const TVarSet f = o.Fields;
    const TKategorie *category = r->Kategorie;
    auto add = [&](int number, const QString &caption, const QString &value) {
        if (chosen(f, number))
            fields.push_back({ caption, value, false });
    };
    auto column = [&](int number) { return RecordingColumnText(number, r, false, false); };
    add(109, QStringLiteral("Klassifizierung"), column(109));
    for (int i = 0; i < 2; ++i)
        if (DatabaseSettings.ExtraInUse[size_t(i)])
            add(118 + i, DatabaseSettings.ExtraCaption[size_t(i)], column(118 + i));
    // Captions C and D belong to the category, unlike the two before them from the database
    // settings, so they need a category that shows them.
    if (category && category->ZeigeExtraC)
        add(120, category->LbExtraC, r->ExtraTextC);
    if (category && category->ZeigeExtraD)
        add(121, category->LbExtraD, r->ExtraTextD);
    QString length = column(103);
    // LongPlay has no line of its own. It is added to the length, so it appears when both 130 and
    // 103 are chosen.
    if (chosen(f, 130) && IsLongPlay(r->AufnOpts))
        length += QStringLiteral(" [LP]");
    add(103, QStringLiteral("Aufn.-Länge"),
        length + TimeFormatSuffix(DatabaseSettings.RecordingLengthFormat));
    const TTimeIndexFormat position = DatabaseSettings.RecordingPositionFormat;
    add(102, position == 0 ? QStringLiteral("Zählerstand") : QStringLiteral("Zeitindex"),
        column(102) + TimeFormatSuffix(position));
    const std::pair<int, const char *> plain[] = { { 106, "Aufn.-Zeitraum" }, { 110, "Aufnahme-Gerät" },
        { 114, "Ton-Qualität" }, { 113, "Bild-Qualität" }, { 112, "Bild-Info" }, { 111, "Ton-Info" },
        { 115, "Ton-Kanal A" }, { 116, "Ton-Kanal B" }, { 117, "Generation" }, { 127, "Bild-Infos" },
        { 128, "Ton-Infos" }, { 129, "Extra Infos" } };
    for (const auto &[number, caption] : plain)
        add(number, QString::fromUtf8(caption), column(number));
    // The keyword and person groups are defined by the category; without one there are none to
    // list.
    if (!category)
        return fields;
    // A limit of 0 or less means no limit.
    const int keywords = o.KeywordLimit > 0 ? o.KeywordLimit : INT_MAX;
    // Field numbers follow the slots: keyword slot 2 is field 183, person slot 2 is field 173.
    for (int i = 0; i < TKategorie::StwGrpSlots; ++i)
        if (chosen(f, 181 + i) && category->StwGrp(i))
            fields.push_back({ category->StwGrp(i)->name,
                StwTextsLimited(category->StwGrp(i), r->LfdNr, keywords), true });
    const int persons = o.PersonLimit > 0 ? o.PersonLimit : INT_MAX;
    for (int i = 0; i < TKategorie::PersGrpSlots; ++i)
        if (chosen(f, 171 + i) && category->PersGrp(i)) {
            // A person group is captioned with its function, not with the group's name; without a
            // function the caption stays empty.
            const TLookupInfo *function = category->PersFkt(i);
            fields.push_back({ function ? function->Name : QString(),
                PersTextsLimited(category->PersGrp(i), r->LfdNr, function, persons), true });
        }
    return fields;
}

// Draws one medium on one sheet. It keeps references to the sheet, page and options, so these must
// outlive it, while the fonts are made once at construction. The painter is fetched anew for each
// step because it can become null or valid again when the page changes.
class ContentsDrawer
{
public:
    ContentsDrawer(TContentsSheet &sheet, const TListPage &page, const TMediumInfo *medium,
        const TContentsOptions &options)
        : m_sheet(sheet)
        , P(page)
        , m_medium(medium)
        , O(options)
        , F(options)
    { }

    int header();
    // True when drawing must stop (the preview is full).
    bool block(const TAufnInfo *r, int running, int titles, bool last, int &y, bool &firstOfPage);

private:
    void footer()
    {
        if (QPainter *p = m_sheet.Painter())
            PrintListPageHeader(*p, P, false, nullptr, O.LabelFont.ToQFont(), O.ValueFont.ToQFont());
    }
    // A group without text prints nothing; an empty one-line field prints
    // its caption unless empty fields are skipped.
    bool printed(const Field &field) const
    {
        const bool empty = field.Value.trimmed().isEmpty();
        return !empty || (!field.Wrapped && !O.SkipEmpty);
    }
    // Does both jobs: with a null painter it just measures, otherwise it draws as well. Sharing
    // the code keeps the measured height equal to the drawn one.
    int fieldsHeight(const std::vector<Field> &fields, int valueX, int right, QPainter *painter, int y);
    int longText(QPainter *painter, int left, int right, int y, const QString &caption, const QString &text,
        const QFont &font, TColor colour);
    void separator(QPainter *painter, int left, int right, int y)
    {
        if (painter) {
            painter->setPen(Qt::black);
            DrawRule(*painter, left + 2000, right - 2000, y + P.L / 2, 20);
        }
    }

    TContentsSheet &m_sheet;
    const TListPage &P;
    const TMediumInfo *m_medium;
    const TContentsOptions &O;
    Fonts F;
};

// Returns the y of the first block and computes it without a painter too, since the page breaks
// depend on it. The order is number and pictogram, then the cells row by row, then their drawing,
// then the rule.
int ContentsDrawer::header()
{
    QPainter *painter = m_sheet.Painter();
    const TVarSet f = O.Fields;
    const int L = P.L;
    // The rows begin 2.5 lines above the print area, in the top margin. With L 400 and Top 1500
    // they start at 500. Two rows end at 1300, which is raised to 1500, so the rule stands at 1700
    // and blocks start at 1900. Four rows end at 2100 and move the start to 2500.
    int y = P.Top - L * 25 / 10;
    int numberEnd = P.Right;
    if (chosen(f, 19)) {
        if (painter)
            DrawMediumPictogram(*painter, P.Right - 2 * L, y, 2 * L, m_medium);
        // The pictogram is a square of two lines at the right edge; the number ends 2 mm to the
        // left of it.
        numberEnd = P.Right - 2 * L - 200;
    }
    const QString number = MediumNumberText(m_medium);
    const int numberX = numberEnd - ListTextWidth(F.Number, number);
    if (painter) {
        use(*painter, F.Number, O.NumberFont.Color);
        CanvasTextOutAligned(
            *painter, numberEnd, P.Top - int(std::lround(1.4 * ListTextHeight(F.Number))), number, 1);
    }
    // One grid unit is a hundredth of the width left of the medium number. From 1000 to 15000 it
    // is 140, so at(25) is 4500. A wider number narrows the grid and can't be overprinted by it.
    const int e = (numberX - P.Left) / 100;
    auto at = [&](int units) { return P.Left + units * e; };
    // The fields are laid out first: a value starts after the widest
    // caption printed at its caption's place, and no earlier than the grid
    // says, so that no caption runs into its value.
    struct Cell
    {
        int CaptionX, ValueX, End, Y, Field;
        QString Caption;
    };
    std::vector<Cell> cells;
    // Reads the current y by reference, so the cells of a row must be added before y moves on by
    // L.
    auto cell = [&](int caption, int value, int end, int field, const QString &name) {
        if (chosen(f, field))
            cells.push_back({ caption, value, end, y, field, name + QStringLiteral(":") });
    };
    const quint8 kind = m_medium->MedienArt;
    if (anyChosen(f, { 16, 7, 96, 18 })) {
        cell(at(0), at(10), at(25), 16, QStringLiteral("Med.-Art"));
        cell(at(25), at(35), at(70), 7, QStringLiteral("Standort"));
        if (kind != MediumKindInternal)
            cell(at(70), at(80), numberX, 96, QStringLiteral("Herst./Typ"));
        y += L;
    }
    if (anyChosen(f, { 6, 3 })) {
        cell(at(0), at(10), at(25), 6, QStringLiteral("Art"));
        cell(at(25), at(35), numberX, 3, QStringLiteral("Titel"));
        y += L;
    }
    // An internal medium has no system or capacity cells, so the project stands alone and may run
    // up to the medium number.
    if (kind == MediumKindInternal) {
        if (chosen(f, 5)) {
            cell(at(25), at(35), numberX, 5, QStringLiteral("Projekt"));
            y += L;
        }
    } else if (anyChosen(f, { 91, 5, 97 })) {
        cell(at(0), at(10), at(25), 91, QStringLiteral("System"));
        cell(at(25), at(35), at(70), 5, QStringLiteral("Projekt"));
        cell(at(70), at(80), numberX, 97, QStringLiteral("Kap./Frei"));
        y += L;
    }
    // One row depends on the kind of medium; the branches exclude each other, so at most one such
    // row is added.
    if (kind == MediumKindInternal && chosen(f, 30)) {
        cell(at(0), at(10), at(25), 30, QStringLiteral("Verzeichnis"));
        y += L;
    } else if (kind == MediumKindCassette && anyChosen(f, { 64, 74 })) {
        cell(at(0), at(10), at(25), 64, QStringLiteral("V-Norm"));
        cell(at(25), at(35), numberX, 74, QStringLiteral("Tonspuren"));
        y += L;
    } else if (kind == MediumKindDvd && chosen(f, 50)) {
        cell(at(0), at(10), numberX, 50, QStringLiteral("Bezeichnung"));
        y += L;
    } else if (kind == MediumKindExternal && chosen(f, 40)) {
        cell(at(0), at(10), numberX, 40, QStringLiteral("Bezeichnung"));
        y += L;
    }
    // Pairs of caption and value positions for three cells in a row. The second cell has its
    // caption at 33 and its value at 48, and ends at 66 where the third begins.
    const int infoAt[] = { 0, 15, 33, 48, 66, 81 };
    for (int row = 0; row < 2; ++row) {
        if (!anyChosen(f, { 10 + 3 * row, 11 + 3 * row, 12 + 3 * row }))
            continue;
        for (int i = 0; i < 3; ++i) {
            // Fields 10 to 15 map to names 0 to 5: the third cell of the second row is info 5 and
            // field 15.
            const int info = 3 * row + i;
            const int end = i < 2 ? at(infoAt[2 * i + 2]) : numberX - e;
            cell(at(infoAt[2 * i]), at(infoAt[2 * i + 1]), end, 10 + info,
                DatabaseSettings.MediumInfoName[size_t(info)]);
        }
        y += L;
    }
    if (painter) {
        // The widest caption is looked up per caption position, so values below one another share
        // a column across the rows. With a caption at 1000, a grid value at 2400 and a widest
        // caption of 1500 the values move to 2700.
        std::map<int, int> widest;
        for (const Cell &c : cells)
            widest[c.CaptionX] = std::max(widest[c.CaptionX], ListTextWidth(F.Label, c.Caption));
        for (const Cell &c : cells) {
            use(*painter, F.Label, O.LabelFont.Color);
            CanvasTextOutAligned(*painter, c.CaptionX, c.Y, c.Caption, 0);
            use(*painter, F.Value, O.ValueFont.Color);
            const int valueX = std::max(c.ValueX, c.CaptionX + widest[c.CaptionX] + 200);
            TextOutInColumn(*painter, valueX, c.End - 200, c.Y, MediumColumnText(c.Field, m_medium), 0, true);
        }
    }
    // With few rows the rule would otherwise end up in the top margin.
    y = std::max(y, P.Top);
    if (painter) {
        painter->setPen(Qt::black);
        DrawRule(*painter, P.Left, P.Right, y + L / 2, 20);
    }
    return y + L;
}

int ContentsDrawer::fieldsHeight(
    const std::vector<Field> &fields, int valueX, int right, QPainter *painter, int y)
{
    const int start = y;
    const int L = P.L;
    for (const Field &field : fields) {
        if (!printed(field))
            continue;
        // A wrapped group takes the height of its text but at least one line, for its caption.
        const int height
            = field.Wrapped ? std::max(L, wrappedHeight(F.Value, right - valueX, field.Value)) : L;
        if (painter) {
            use(*painter, F.Label, O.LabelFont.Color);
            const int captionEnd
                = CanvasTextOutAligned(*painter, P.InnerLeft, y, field.Caption + QStringLiteral(":"), 0);
            // Short gaps get no dots: the caption has to end more than 1.25 mm before the value.
            if (captionEnd < valueX - 125) {
                QPen pen(ColorToQColor(O.LabelFont.Color));
                pen.setWidth(1);
                painter->setPen(pen);
                // The dots are drawn one by one, 0.2 mm long and 0.4 mm
                // apart: a dotted pen 0.01 mm wide has dots of its width,
                // which print as one solid hairline.
                for (int x = captionEnd + 100; x < valueX - 100; x += 60)
                    painter->drawLine(x, y + L / 2, std::min(x + 20, valueX - 100), y + L / 2);
            }
            use(*painter, F.Value, O.ValueFont.Color);
            if (field.Wrapped)
                painter->drawText(QRectF(valueX, y, right - valueX, height), Qt::TextWordWrap, field.Value);
            else
                TextOutInColumn(*painter, valueX, right, y, field.Value, 0, true);
        }
        y += height;
    }
    return y - start;
}

// Returns the full height of the text and its caption line even when the text was cut. Measuring
// in block assumes that full height, so what follows is placed as planned.
int ContentsDrawer::longText(QPainter *painter, int left, int right, int y, const QString &caption,
    const QString &text, const QFont &font, TColor colour)
{
    const int height = wrappedHeight(font, right - left, text);
    if (painter) {
        use(*painter, F.Label, O.LabelFont.Color);
        CanvasTextOutAligned(*painter, left, y, caption + QStringLiteral(":"), 0);
        use(*painter, font, colour);
        const int top = y + P.L;
        // The text ends one line above the print area's bottom at the latest. This matters for a
        // block taller than a whole page, which is drawn although it doesn't fit.
        const int bottom = std::min(top + height, P.Bottom - P.L);
        if (bottom > top)
            drawWrappedText(*painter, font, QRect(left, top, right - left, bottom - top), text);
    }
    return height + P.L;
}

// Measures the block, spreads the long texts over the columns, changes the page if needed and then
// draws. y and firstOfPage are updated for the next block even when nothing is drawn. On a true
// return the block was not drawn and y is not to be used further.
bool ContentsDrawer::block(const TAufnInfo *r, int running, int titles, bool last, int &y, bool &firstOfPage)
{
    const TVarSet f = O.Fields;
    const int L = P.L;
    const QString content = chosen(f, 123) ? r->Inhalt : QString();
    const QString comment = chosen(f, 124) ? r->Kommentar : QString();
    const QString technical = chosen(f, 122) ? r->TechInfos : QString();

    const std::vector<Field> fields = leftFields(r, O);
    // The values stand in one column after "Klassifizierung:" and the
    // person functions, and after every longer caption printed, so that no
    // caption runs into its value.
    int widest = ListTextWidth(F.Label, QStringLiteral("Klassifizierung:"));
    // Function names count even if their group isn't printed, so blocks of one category keep their
    // values at the same x unless another caption is longer.
    if (const TKategorie *category = r->Kategorie)
        for (int i = 0; i < TKategorie::PersGrpSlots; ++i)
            if (const TLookupInfo *function = category->PersFkt(i))
                widest = std::max(widest, ListTextWidth(F.Label, function->Name + QStringLiteral(":")));
    for (const Field &field : fields)
        if (printed(field))
            widest = std::max(widest, ListTextWidth(F.Label, field.Caption + QStringLiteral(":")));
    const int valueX = P.InnerLeft + 200 + widest;
    // The columns stay 5 mm away from the centre on each side.
    const int leftEnd = P.Centre - 500;
    const int rightStart = P.Centre + 500;

    // From here b is the height of the left column and e that of the right.
    int b = fieldsHeight(fields, valueX, leftEnd, nullptr, 0);
    auto measured = [&](const QString &text, const QFont &font) {
        return text.trimmed().isEmpty()
            ? 0
            : wrappedHeight(font, P.InnerRight - rightStart, text) + ListTextHeight(font);
    };
    int e = measured(content, F.Content);
    const int k = measured(comment, F.Comment);
    const int t = measured(technical, F.Value);
    // The technical text is placed first, on the assumption that the comment goes right; the
    // comment then goes to the shorter column. With L 400, b 3000, e 2000, k 1500 and t 1000, 3000
    // is below 3900, so the technical text goes left and b becomes 4400. That is not below 2000,
    // so the comment goes right and e becomes 3900.
    const bool technicalLeft = b < e + k + L;
    if (technicalLeft)
        b += L + t;
    else
        e += L + t;
    const bool commentLeft = b < e;
    if (commentLeft)
        b += k + L;
    else
        e += k + L;
    // Two lines belong to the title row, since the columns start at y + 2 * L. The rest is the
    // taller column plus 0.6 lines of space, at least three lines. For columns of 4400 and 3900
    // with L 400 this gives 4640 + 800 = 5440.
    const int H = std::max(std::max(b, e) + L * 6 / 10, 3 * L) + 2 * L;

    // The first block of a page stays there even if it is too tall. A new page would offer no more
    // room, and the one before would hold nothing but its header.
    if ((O.NewPagePerRecording || y + H > P.Bottom) && !firstOfPage) {
        // A preview has a single page, so it notes the missing rest and stops.
        if (m_sheet.IsPreview()) {
            if (QPainter *painter = m_sheet.Painter()) {
                use(*painter, F.Value, O.ValueFont.Color);
                CanvasTextOutAligned(*painter, P.InnerRight, y + ListTextHeight(F.Value) / 2, incomplete, 1);
            }
            return true;
        }
        // The footer belongs to the page just filled, so it has to be drawn before the sheet moves
        // on.
        footer();
        m_sheet.NextPage(P);
        if (m_sheet.Stopped())
            return true;
        // The header is laid out again on the new page, which also gives the y for this block. The
        // painter must be fetched after it, as the new page may be selected where the old one was
        // not, or the other way round.
        y = header();
        firstOfPage = true;
    }
    QPainter *painter = m_sheet.Painter();
    // Reached with a block taller than a page: the notice is printed at the title row and longText
    // cuts the long texts at the bottom.
    if (painter && y + H > P.Bottom) {
        use(*painter, F.Value, O.ValueFont.Color);
        CanvasTextOutAligned(*painter, P.InnerRight, y + ListTextHeight(F.Value) / 2, incomplete, 1);
    }
    if (painter) {
        const int ty = y + ListTextHeight(F.Value) / 2;
        QFont bold = F.Value;
        bold.setBold(true);
        use(*painter, bold, O.ValueFont.Color);
        CanvasTextOutAligned(
            *painter, P.InnerLeft, ty, RecordingColumnText(107, r, DatabaseSettings.TitleSort, false), 0);
        use(*painter, F.Position, O.PositionFont.Color);
        CanvasTextOutAligned(
            *painter, P.InnerRight - 20, ty, QStringLiteral("%1/%2").arg(running).arg(titles), 1);
        use(*painter, F.Value, O.ValueFont.Color);
        if (r->Kategorie)
            CanvasTextOutAligned(*painter, rightStart, ty, r->Kategorie->Name, 0);

        // The drawing has to follow the choices made while measuring, with a separator line and a
        // caption line per long text, or the columns would outgrow H.
        int ly = y + 2 * L;
        ly += fieldsHeight(fields, valueX, leftEnd, painter, ly);
        if (technicalLeft && t > 0) {
            separator(painter, P.InnerLeft, leftEnd, ly);
            ly += L;
            ly += longText(painter, P.InnerLeft, leftEnd, ly, QStringLiteral("Techn. Infos"), technical,
                F.Value, O.ValueFont.Color);
        }
        if (commentLeft && k > 0) {
            separator(painter, P.InnerLeft, leftEnd, ly);
            ly += L;
            ly += longText(painter, P.InnerLeft, leftEnd, ly, QStringLiteral("Kommentar"), comment, F.Comment,
                O.CommentFont.Color);
        }
        int ry = y + 2 * L;
        // The right column may begin with any of its three texts, so a separator is drawn just
        // when something stands above. The left one needs no such flag, because its long texts
        // follow the fields.
        bool any = false;
        if (!content.trimmed().isEmpty()) {
            ry += longText(painter, rightStart, P.InnerRight, ry, QStringLiteral("Inhalt"), content,
                F.Content, O.ContentFont.Color);
            any = true;
        }
        if (!commentLeft && k > 0) {
            if (any) {
                separator(painter, rightStart, P.InnerRight, ry);
                ry += L;
            }
            ry += longText(painter, rightStart, P.InnerRight, ry, QStringLiteral("Kommentar"), comment,
                F.Comment, O.CommentFont.Color);
            any = true;
        }
        if (!technicalLeft && t > 0) {
            if (any) {
                separator(painter, rightStart, P.InnerRight, ry);
                ry += L;
            }
            longText(painter, rightStart, P.InnerRight, ry, QStringLiteral("Techn. Infos"), technical,
                F.Value, O.ValueFont.Color);
        }
        // The frame uses the line height as its corner radius and takes the place of the rule. The
        // rule lies half a line below the block, in the gap that DrawMediumContents leaves, and is
        // omitted after the last block and when each recording has its own page.
        if (O.TitleFrame)
            DrawTitleFrame(*painter, P.Left, y, P.Right, y + H, L);
        else if (!O.NewPagePerRecording && !last) {
            painter->setPen(Qt::black);
            DrawRule(*painter, P.InnerLeft + 3000, P.InnerRight - 3000, y + H + L / 2, 20);
        }
    }
    // Outside the drawing branch, so that pages without a painter are filled and broken in the
    // same way.
    y += H;
    firstOfPage = false;
    return false;
}

// The printer's sheet: pages follow the page selection, each medium
// counting from 1.
class PrinterContentsSheet : public TContentsSheet
{
public:
    explicit PrinterContentsSheet(TPrinter &printer)
        : m_printer(printer)
    { }
    QPainter *Painter() override
    {
        // Null on a page outside the selection; the drawer then goes through the layout without
        // output.
        return PageSelected && m_printer.Printing() ? &m_printer.GetCanvas().Painter() : nullptr;
    }
    bool IsPreview() const override { return false; }
    void NextPage(const TListPage &) override
    {
        // Decided while PageSelected still describes the finished page. A sheet is ejected when
        // that page was selected and something was drawn, so skipped pages leave no blank sheets.
        if (PageSelected && !m_printer.PageEmpty())
            m_printer.NewPage(false);
        PageIsSelected(false);
    }
    // Also true once the pages are past the selected range, which spares the layout of the
    // remaining recordings.
    bool Stopped() const override { return m_printer.Aborted() || PagesPastRange(); }

private:
    TPrinter &m_printer;
};

} // namespace

TListPage ContentsPage(TPrinter &printer, const TContentsOptions &options)
{
    return SetupListPage(printer, options.MarginRight, options.MarginLeft, options.LabelFont.ToQFont(),
        options.ValueFont.ToQFont());
}

TListPage ContentsPreviewPage(const QRect &pageUnits, const TContentsOptions &options)
{
    return SetupPreviewListPage(pageUnits, options.MarginRight, options.MarginLeft,
        options.LabelFont.ToQFont(), options.ValueFont.ToQFont());
}

// Lays out one medium from its header to the footer of its last page. Footers of earlier pages
// come from block when it changes the page.
void DrawMediumContents(
    TContentsSheet &sheet, const TListPage &page, const TMediumInfo *medium, const TContentsOptions &options)
{
    if (!medium)
        return;
    ContentsDrawer drawer(sheet, page, medium, options);
    int y = drawer.header();
    const int titles = RealRecordingCount(medium);
    // Collected before drawing so that the last block is known and the running numbers have no
    // gaps. Entries without a category or with category number 0 are left out.
    std::vector<const TAufnInfo *> recordings;
    for (int i = 0; i < medium->AufnListe.Count(); ++i) {
        const TAufnInfo *r = medium->AufnListe.Item<TAufnInfo>(i);
        if (r->Kategorie && r->Kategorie->LfdNr != 0)
            recordings.push_back(r);
    }
    bool firstOfPage = true;
    for (size_t i = 0; i < recordings.size(); ++i) {
        if (sheet.Stopped())
            return;
        if (drawer.block(recordings[i], int(i) + 1, titles, i + 1 == recordings.size(), y, firstOfPage))
            return;
        // One line of space between blocks, which is where the dividing rule is drawn.
        y += page.L;
    }
    if (QPainter *painter = sheet.Painter())
        PrintListPageHeader(
            *painter, page, false, nullptr, options.LabelFont.ToQFont(), options.ValueFont.ToQFont());
}

std::vector<const TMediumInfo *> ContentsMedia(
    const TMediumInfo *from, const TMediumInfo *to, TMediumKinds kinds)
{
    std::vector<const TMediumInfo *> media;
    const int first = MediumNumberOrderIndex(from);
    const int last = MediumNumberOrderIndex(to);
    // Nothing is returned when the start has no place in the number order or the end comes before
    // it; PrintContents then starts no job.
    if (first < 0 || last < first)
        return media;
    TSortList &all = MediaInNumberOrder();
    for (int i = first; i <= last && i < all.Count(); ++i) {
        const TMediumInfo *medium = all.Item<TMediumInfo>(i);
        if (kinds & MediumKindBit(medium->MedienArt))
            media.push_back(medium);
    }
    return media;
}

// Returns false when no medium matches, before the printer is touched. True means that a job was
// begun, even if it was aborted later.
bool PrintContents(
    TPrinter &printer, const TMediumInfo *from, const TMediumInfo *to, const TContentsOptions &options)
{
    const std::vector<const TMediumInfo *> media = ContentsMedia(from, to, options.Kinds);
    if (media.empty())
        return false;
    printer.Title = media.size() == 1
        ? QStringLiteral("Inhalt des Mediums ") + MediumNumberText(media.front())
        : QStringLiteral("Inhalt der Medien ") + MediumNumberText(media.front()) + QStringLiteral(" bis ")
            + MediumNumberText(media.back());
    printer.SetOrientation(poPortrait);
    printer.SetUnits(3);
    printer.BeginDoc();
    // Needs the units and orientation set above, because the frame is computed in 0.01 mm from the
    // printer's page size. It is the same for all media of the job.
    const TListPage page = ContentsPage(printer, options);
    PrinterContentsSheet sheet(printer);
    for (const TMediumInfo *medium : media) {
        if (printer.Aborted())
            return true;
        // Every medium on sheets of its own, numbered from 1.
        if (!printer.PageEmpty())
            printer.NewPage(false);
        // Restarts the page count, so a selection of pages 2 to 3 applies to each medium
        // separately. It follows the page change above, which closes the sheet of the medium
        // before.
        PageIsSelected(true);
        DrawMediumContents(sheet, page, medium, options);
        printer.Step();
    }
    // The last medium may have been aborted inside the loop, so the state is asked once more
    // before the job is closed.
    if (!printer.Aborted())
        printer.EndDoc();
    return true;
}
