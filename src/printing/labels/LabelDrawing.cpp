/*
 * Draws the top label and the back label of a medium, and builds the texts that go on them. Both
 * drawings fill the background, lay out their contents and draw the cut lines last. The layout is
 * done in a turned frame where the text reads from left to right; toDevice and pointToDevice bring
 * the results back to the painter's coordinates just before drawing. A working rectangle shrinks
 * as parts are placed, so the order of the steps decides where things stand. Recordings pass
 * through DrawRecordingLine to DrawSymbolText, which mixes text with symbols.
 */
#include "LabelDrawing.h"

#include "CassetteOccupancy.h"
#include "Colors.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "FontStuff.h"
#include "MediaModel.h"
#include "OutStuff.h"
#include "SymbolText.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TDMPiktogramme.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TPrintDesign.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

using F = TPrintDesign;

// The turned frame of quarter turn q: a device point (x, y) lies at (x, y),
// (y, -x), (-x, -y) or (-y, x). Rectangles are taken with exclusive right
// and bottom edges, so a rectangle and its turned twin have the same area.
QRect toTurned(const QRect &r, int q)
{
    // Negating a coordinate makes the far edge the near one, so x1 or y1 supplies the new top or
    // left. A rectangle at (100, 200), 300 wide and 50 high, lies for q 1 at (200, -400), 50 wide
    // and 300 high.
    const int x0 = r.left(), y0 = r.top(), x1 = r.left() + r.width(), y1 = r.top() + r.height();
    switch (q & 3) {
    case 1:
        return QRect(y0, -x1, y1 - y0, x1 - x0);
    case 2:
        return QRect(-x1, -y1, x1 - x0, y1 - y0);
    case 3:
        return QRect(-y1, x0, y1 - y0, x1 - x0);
    default:
        return r;
    }
}

// The remaining quarter turns undo toTurned: q 1 is reversed by 3, and for q 0 the mask brings 4
// back to 0.
QRect toDevice(const QRect &r, int q)
{
    return toTurned(r, (4 - (q & 3)) & 3);
}

// The same way back for a single point: for q 1, (200, -100) returns to (100, 200).
QPoint pointToDevice(QPoint p, int q)
{
    switch (q & 3) {
    case 1:
        return QPoint(-p.y(), p.x());
    case 2:
        return QPoint(-p.x(), -p.y());
    case 3:
        return QPoint(p.y(), -p.x());
    default:
        return p;
    }
}

int rightOf(const QRect &r)
{
    return r.left() + r.width();
}

int bottomOf(const QRect &r)
{
    return r.top() + r.height();
}

// The pen is set with the font because text takes its colour from the pen. Heights must be
// measured after this call, as TextHeight uses the painter's font.
void useFont(QPainter &painter, const TFont &font)
{
    AssignPrintFont(painter, font.ToQFont());
    painter.setPen(QPen(ColorToQColor(font.Color), 1));
}

// Restoring the painter brings back the pen set by useFont; without that, text drawn after a
// separator would be black.
void drawTurnedLine(QPainter &painter, int q, QPoint a, QPoint b)
{
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawLine(pointToDevice(a, q), pointToDevice(b, q));
    painter.restore();
}

// The pictures' magenta is their background.
QImage clearMagenta(const QImage &picture)
{
    // ARGB32 supplies the alpha channel and a pixel layout that can be read as QRgb. The
    // comparison ignores alpha and is exact, so a colour one step away from magenta is left as it
    // is.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = qRgba(255, 255, 255, 0);
    }
    return image;
}

// The pointers lead into design.ItemsByKind, so the design must outlive the list. Unchecked items
// are included here and left out by DrawRecordingLine. Items with the same Position are ordered by
// Kind.
std::vector<const TLayoutLineItem *> itemsInLine(const TPrintDesign &design)
{
    std::vector<const TLayoutLineItem *> items;
    for (const TLayoutLineItem &item : design.ItemsByKind)
        items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [](const TLayoutLineItem *a, const TLayoutLineItem *b) {
        return a->Position != b->Position ? a->Position < b->Position : a->Kind < b->Kind;
    });
    return items;
}

bool titleItemChecked(const TPrintDesign &design)
{
    for (const TLayoutLineItem &item : design.ItemsByKind)
        if (item.Kind == 0)
            return item.Checked;
    return false;
}

// Steps 1 to 3 shared by both drawings; gives the content rectangle.
QRect commonStart(QPainter &painter, bool useColour, int q, const QRect &background, const QRect &label,
    const TPrintDesign &design)
{
    // The fill reaches 300 beyond the label on each side, so a blend spreads over that larger
    // area, while the background rectangle is passed as the clip.
    if (useColour && design.Background.Enabled)
        FillLabelBackground(painter, background, label.adjusted(-300, -300, 300, 300), q,
            design.Background.BlendFill, design.Background.Color1, design.Background.Color2);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // The content keeps 100 away from each edge: a label of 5000 by 2000 leaves 4800 by 1800.
    return label.adjusted(100, 100, -100, -100);
}

void drawCutLines(QPainter &painter, bool roundCorners, const QRect &label, const TPrintDesign &design)
{
    if (!design.Flags[F::CutLines])
        return;
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // The outline is drawn over the finished label, so a brush left in the painter would cover the
    // contents.
    painter.setBrush(Qt::NoBrush);
    const QRectF outline(label.left(), label.top(), label.width(), label.height());
    if (roundCorners)
        painter.drawRoundedRect(outline, 150, 150);
    else
        painter.drawRect(outline);
}

// The texts of the checked items, an item of width 0 joined with those that
// follow up to the next with a width; `next` moves behind them.
QString joinedItems(
    const std::vector<const TLayoutLineItem *> &checked, size_t &next, const TAufnInfo *recording, int &width)
{
    // On entry next must be a valid index. It moves by at least one, which ends the callers'
    // loops. With widths 0, 0, 800 and 500, the first call joins three texts, gives width 800 and
    // sets next to 3. If the last item also has width 0, width is 0 and the column layout gives
    // the text the rest of the row.
    QString text;
    size_t j = next;
    AppendItemText(text, RecordingItemText(checked[j]->Kind, recording));
    while (checked[j]->Width == 0 && j + 1 < checked.size()) {
        ++j;
        AppendItemText(text, RecordingItemText(checked[j]->Kind, recording));
    }
    width = checked[j]->Width;
    next = j + 1;
    return text;
}

} // namespace

// A null recording, a null BildInfo or TonInfo and an unknown kind give an empty text, which
// AppendItemText then leaves out.
QString RecordingItemText(int kind, const TAufnInfo *r)
{
    if (!r)
        return QString();
    switch (kind) {
    case 0:
        return RecordingColumnText(107, r, DatabaseSettings.TitleSort, false);
    case 1:
        // The full stop makes AppendItemText go on with a space instead of a comma.
        return QString::number(r->LaufNr) + QLatin1Char('.');
    case 2:
        return RecordingColumnText(102, r, false, false);
    case 3:
        return RecordingColumnText(108, r, false, false);
    case 4:
        return RecordingColumnText(106, r, false, false);
    case 5:
        return RecordingColumnText(103, r, false, false)
            + (IsLongPlay(r->AufnOpts) ? QStringLiteral(" [LP]") : QString());
    case 6:
        return r->BildInfo ? r->BildInfo->Name : QString();
    case 7:
        return r->TonInfo ? r->TonInfo->Name : QString();
    case 8:
        return QStringLiteral("G: ") + QString::number(r->Generation);
    default:
        return QString();
    }
}

// The items "3.", "Film" and "90" give "3. Film, 90". A blank item adds no separator.
void AppendItemText(QString &text, const QString &item)
{
    const QString trimmed = item.trimmed();
    if (trimmed.isEmpty())
        return;
    if (text.isEmpty())
        text = trimmed;
    else
        text += (text.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(", ")) + trimmed;
}

QString CassetteNormLengthText(const TMediumInfo *medium, bool norm, bool length)
{
    // A null medium gives a null cassette, and the condition below then stops before it reads
    // MedienArt.
    const TKassettenInfo *cassette = medium ? medium->Kassette() : nullptr;
    if (!cassette || medium->MedienArt != MediumKindCassette)
        return QString();
    // The integer division drops the remainder: 5399 gives 89. If norm and length are both wanted
    // but the norm has no name, the number stands alone without the dash.
    const QString minutes = QString::number(cassette->Laenge / 60);
    const QString name = cassette->Videonorm ? cassette->Videonorm->Name : QString();
    if (norm && length)
        return name.isEmpty() ? minutes : name + QStringLiteral(" - ") + minutes;
    if (norm)
        return name;
    return length ? minutes : QString();
}

// A quarter turn exchanges the two linear directions; other fill types go through unchanged. Here
// q is compared without the mask used in toTurned, so it has to be 0 to 3.
void FillLabelBackground(QPainter &painter, const QRect &clip, const QRect &fill, int q, TBlendFillType type,
    TColor color1, TColor color2)
{
    if (type == bfVert || type == bfHorz) {
        if (q == 1 || q == 3)
            type = type == bfVert ? bfHorz : bfVert;
        if (q == 2 || q == 3)
            std::swap(color1, color2);
    }
    BlendFillRect(painter, clip, fill, color1, color2, type, 128, 2);
}

// Places the pieces side by side in the turned frame. Alignment is done once, by narrowing t to
// the total extent, and the pieces are then drawn from its left: in a box 1000 wide, pieces of 400
// in all start at 600 when right-aligned and at 300 when centred.
void DrawSymbolText(
    QPainter &painter, const QRect &rect, const QString &text, bool ellipsis, int align, int q)
{
    QRect t = toTurned(rect, q);
    const std::vector<TSymbolPiece> pieces = SplitSymbolText(text);
    const int height = TextHeight(painter);
    // Rounded up: a right-aligned or centred text is drawn in a box as wide
    // as its own extent, and a box a fraction narrower would cut it to an
    // ellipsis, or to nothing at all.
    auto textWidth = [&](const QString &text) {
        return int(std::ceil(QFontMetricsF(painter.font()).horizontalAdvance(text)));
    };
    auto widthOf = [&](const TSymbolPiece &piece) {
        switch (piece.kind) {
        case TSymbolPiece::Text:
            return textWidth(piece.text);
        case TSymbolPiece::Wingdings: {
            // The width is taken in the family that the drawing below uses, otherwise the next
            // piece would start at the wrong place.
            painter.save();
            QFont font = painter.font();
            font.setFamily(QStringLiteral("DejaVu Sans"));
            painter.setFont(font);
            const int w = textWidth(piece.text);
            painter.restore();
            return w;
        }
        default:
            return height;
        }
    };
    if (align == 1 || align == 2) {
        int extent = 0;
        for (const TSymbolPiece &piece : pieces)
            extent += widthOf(piece);
        // Pieces wider than the box start at its left edge, so that the end is cut and not the
        // beginning.
        extent = std::min(extent, t.width());
        const int left = align == 2 ? t.left() + (t.width() - extent) / 2 : rightOf(t) - extent;
        t = QRect(left, t.top(), extent, t.height());
    }
    int x = t.left();
    const int right = rightOf(t);
    for (const TSymbolPiece &piece : pieces) {
        if (x >= right || t.height() <= 0)
            break;
        const QRect rest(x, t.top(), right - x, t.height());
        switch (piece.kind) {
        case TSymbolPiece::Text:
            DrawTextInRect(painter, toDevice(rest, q), piece.text, q, 0, ellipsis);
            break;
        case TSymbolPiece::Wingdings: {
            painter.save();
            QFont font = painter.font();
            font.setFamily(QStringLiteral("DejaVu Sans"));
            painter.setFont(font);
            // A symbol gets no ellipsis; what does not fit is cut by the clip in DrawTextInRect.
            DrawTextInRect(painter, toDevice(rest, q), piece.text, q, 0, false);
            painter.restore();
            break;
        }
        case TSymbolPiece::Option: {
            // An option's picture is drawn whole or not at all, and the first one without room
            // ends the text.
            if (rest.width() < height || rest.height() < height)
                return;
            const QImage &symbol = AufnOptList[size_t(piece.option)].Symbol;
            if (!symbol.isNull()) {
                // The square is as high as a text line and centred in the row. The painter is not
                // rotated here, so the picture itself has to be turned.
                const QRect square(x, t.top() + (t.height() - height) / 2, height, height);
                painter.drawImage(toDevice(square, q), RotateBitmap(clearMagenta(symbol), q));
            }
            break;
        }
        }
        x += widthOf(piece);
    }
}

// Draws one recording and moves the top of line below it, so the caller can pass the same
// rectangle on for the next one. With blocked, each group of joined items gets a row of its own;
// with variable, one row holds the joined texts; otherwise the items stand in columns. Only the
// blocked form tests the height itself.
void DrawRecordingLine(QPainter &painter, const std::vector<const TLayoutLineItem *> &items,
    const TAufnInfo *recording, int q, bool variable, bool blocked, bool centred, int lineHeight, QRect &line)
{
    std::vector<const TLayoutLineItem *> checked;
    for (const TLayoutLineItem *item : items)
        if (item->Checked)
            checked.push_back(item);
    // Kept to undo the strike-out at the end, because the callers set the line font once for the
    // whole list.
    const QFont plain = painter.font();
    if (RecordingIsErasable(recording)) {
        QFont struck = plain;
        struck.setStrikeOut(true);
        painter.setFont(struck);
    }
    auto draw = [&](const QRect &turned, const QString &text, int align) {
        DrawSymbolText(painter, toDevice(turned, q), text, true, align, q);
    };
    const int bottom = bottomOf(line);
    if (blocked) {
        int y = line.top();
        for (size_t i = 0; i < checked.size();) {
            if (y + lineHeight > bottom)
                break;
            int width = 0;
            const QString text = joinedItems(checked, i, recording, width);
            draw(QRect(line.left(), y, line.width(), lineHeight), text, centred ? 2 : 0);
            y += lineHeight;
        }
        // setTop leaves the bottom edge in place, so the rectangle shrinks to the room that
        // remains.
        line.setTop(y);
    } else {
        const QRect row(line.left(), line.top(), line.width(), lineHeight);
        if (variable) {
            QString text;
            for (const TLayoutLineItem *item : checked)
                AppendItemText(text, RecordingItemText(item->Kind, recording));
            draw(row, text, centred ? 2 : 0);
        } else {
            const int right = rightOf(row);
            // Columns start 100 inside the row and stand 100 apart. In a row from 0 to 3000,
            // widths of 500 and 0 give columns from 100 to 600 and from 700 to 3000.
            int x = row.left() + 100;
            for (size_t i = 0; i < checked.size();) {
                if (x >= right)
                    break;
                const int kind = checked[i]->Kind;
                int width = 0;
                const QString text = joinedItems(checked, i, recording, width);
                const int end = width > 0 ? std::min(right, x + width) : right;
                draw(QRect(x, row.top(), end - x, lineHeight), text, kind == 1 || kind == 5 ? 1 : 0);
                x = end + 100;
            }
        }
        line.setTop(line.top() + lineHeight);
    }
    painter.setFont(plain);
}

// Without a medium the background and the cut lines are still drawn. Header lines take their
// heights off the top of c, and the recordings fill the rest.
void DrawTopLabel(QPainter &painter, const TMediumInfo *medium, bool roundCorners, bool useColour, int q,
    const QRect &background, const QRect &label, const TPrintDesign &d)
{
    painter.save();
    const QRect content = commonStart(painter, useColour, q, background, label, d);
    if (medium) {
        QRect c = toTurned(content, q);
        const int align = d.Flags[F::InfosCentred] ? 2 : 0;
        bool header = false;
        auto headerLine = [&](const TFont &font, const QString &text) {
            useFont(painter, font);
            const int h = TextHeight(painter);
            DrawTextInRect(
                painter, toDevice(QRect(c.left(), c.top(), c.width(), h), q), text, q, align, true);
            c.setTop(c.top() + h);
            header = true;
        };
        if (d.Flags[F::ShowNumber])
            headerLine(d.NumberFont, MediumNumberText(medium));
        if (medium->MedienArt == MediumKindCassette && (d.Flags[F::ShowNorm] || d.Flags[F::ShowLength]))
            headerLine(
                d.InfoFont, CassetteNormLengthText(medium, d.Flags[F::ShowNorm], d.Flags[F::ShowLength]));
        if (d.Flags[F::ShowTitle])
            headerLine(d.InfoFont, MediumTitleText(medium));
        if (header) {
            // The gap exists only under a header, and the separator runs through its middle.
            c.setTop(c.top() + 100);
            if (d.Flags[F::LineTop])
                drawTurnedLine(painter, q, QPoint(c.left(), c.top() - 50), QPoint(rightOf(c), c.top() - 50));
        }
        useFont(painter, d.LineFont);
        const int lineHeight = std::max(1, TextHeight(painter));
        const auto items = itemsInLine(d);
        std::vector<TAufnInfo *> recordings;
        for (TAufnInfo *r : RecordingsOf(medium))
            if (!IsFreeLongPlayArea(r))
                recordings.push_back(r);
        QRect line = c;
        for (size_t i = 0; i < recordings.size(); ++i) {
            // With 1000 high and lineHeight 300, three single rows fit; a fourth would end at
            // 1200.
            if (bottomOf(c) < line.top() + lineHeight)
                break;
            DrawRecordingLine(painter, items, recordings[i], q, d.Flags[F::VariableWidths],
                d.Flags[F::Blocked], d.BlocksCentred, lineHeight, line);
            if (d.Flags[F::Blocked]) {
                line.setTop(line.top() + 100);
                // The separator lies in the gap just added, and is drawn only if another recording
                // follows and room is left.
                if (d.Flags[F::LineBottom] && i + 1 < recordings.size() && line.top() < bottomOf(c))
                    drawTurnedLine(
                        painter, q, QPoint(c.left(), line.top() - 50), QPoint(rightOf(c), line.top() - 50));
            }
        }
    }
    drawCutLines(painter, roundCorners, label, d);
    painter.restore();
}

// Strips are cut off the ends of c from the outside inwards: number and prefix, norm and length,
// pictogram, title. What remains between them takes the recordings or the title, so moving a step
// also moves its strip on the label.
void DrawBackLabel(QPainter &painter, const TMediumInfo *medium, bool roundCorners, bool useColour, int q,
    const QRect &background, const QRect &label, const TPrintDesign &d)
{
    painter.save();
    const QRect content = commonStart(painter, useColour, q, background, label, d);
    if (medium) {
        // In the turned frame end U is the reading start (left), end O the
        // far end (right); the end items read across the label.
        QRect c = toTurned(content, q);
        bool drawnAtU = false;
        bool drawnAtO = false;
        auto strip = [&](bool atU, int thickness) {
            QRect s;
            if (atU) {
                s = QRect(c.left(), c.top(), thickness, c.height());
                c.setLeft(c.left() + thickness);
                drawnAtU = true;
            } else {
                s = QRect(rightOf(c) - thickness, c.top(), thickness, c.height());
                c.setWidth(c.width() - thickness);
                drawnAtO = true;
            }
            return s;
        };
        // The strip is as thick as the current font is high, so useFont has to come first. One
        // quarter turn more than the label makes the text read across it; q + 1 can be 4, which
        // DrawTextInRect takes as 0.
        auto endText = [&](bool atU, const QString &text) {
            const QRect s = strip(atU, TextHeight(painter));
            DrawTextInRect(painter, toDevice(s, q), text, q + 1, 2, true);
        };
        if (d.Flags[F::ShowNumber]) {
            useFont(painter, d.NumberFont);
            const QString number = FormatMediumNumber(QString(), medium->Nummer, false);
            if (d.Flags[F::SeparatePrefix] && DatabaseSettings.Prefix) {
                // Across the label, the upper side of a text faces end O. At end U the outermost
                // strip is therefore the lowest line, and the number goes first to stand below the
                // prefix. At end O the outermost strip is the top line, so the prefix goes first.
                if (d.Flags[F::NumberAtU] && d.Flags[F::PrefixAtU]) {
                    endText(true, number);
                    endText(true, medium->Praefix);
                } else {
                    endText(d.Flags[F::PrefixAtU], medium->Praefix);
                    endText(d.Flags[F::NumberAtU], number);
                }
            } else {
                endText(d.Flags[F::NumberAtU], MediumNumberText(medium));
            }
        }
        useFont(painter, d.InfoFont);
        const QString normLength
            = CassetteNormLengthText(medium, d.Flags[F::ShowNorm], d.Flags[F::ShowLength]);
        if (!normLength.isEmpty())
            endText(d.Flags[F::LengthAtU], normLength);
        if (d.Flags[F::ShowPictogram]) {
            const int h = TextHeight(painter);
            // The strip is taken even when no picture is found, so the rest of the layout does not
            // depend on it.
            const QRect s = strip(d.Flags[F::PictogramAtU], 2 * h);
            const int number = MediumSymbolNr(medium);
            const QImage picture = number > 0 && DMPiktogramme ? DMPiktogramme->Pictogram(number) : QImage();
            if (!picture.isNull()) {
                const QRect square(s.left(), s.top() + (s.height() - 2 * h) / 2, 2 * h, 2 * h);
                painter.drawImage(toDevice(square, q), RotateBitmap(clearMagenta(picture), q + 1));
            }
        }
        const bool titleAtEnd = d.Flags[F::TitleAtU] || d.Flags[F::TitleAtO];
        if (d.Flags[F::ShowTitle] && titleAtEnd)
            endText(d.Flags[F::TitleAtU], MediumTitleText(medium));
        // The lines are placed before c is narrowed on their side: with c from 0 to 5000 they
        // stand at 4950 and 50, and the content then runs from 100 to 4900. Both gaps are taken
        // even without a line.
        if (drawnAtO && d.Flags[F::LineTop])
            drawTurnedLine(
                painter, q, QPoint(rightOf(c) - 50, c.top()), QPoint(rightOf(c) - 50, bottomOf(c)));
        c.setWidth(c.width() - 100);
        if (drawnAtU && d.Flags[F::LineBottom])
            drawTurnedLine(painter, q, QPoint(c.left() + 50, c.top()), QPoint(c.left() + 50, bottomOf(c)));
        c.setLeft(c.left() + 100);

        // If the title item is checked, the middle lists the recordings, under the medium's title
        // where that is shown there. Otherwise that title gets the whole of c and no recordings
        // are listed.
        const bool titleItem = titleItemChecked(d);
        if (d.Flags[F::ShowTitle] && !titleAtEnd) {
            if (titleItem) {
                useFont(painter, d.InfoFont);
                const int h = TextHeight(painter);
                DrawTextInRect(painter, toDevice(QRect(c.left(), c.top(), c.width(), h), q),
                    MediumTitleText(medium), q, 0, true);
                c.setTop(c.top() + h);
            } else {
                useFont(painter, d.LineFont);
                DrawTextInRect(painter, toDevice(c, q), MediumTitleText(medium), q, 0, true);
            }
        }
        if (titleItem && c.width() > 0 && c.height() > 0) {
            useFont(painter, d.LineFont);
            int lineHeight = TextHeight(painter);
            // Keeps the division by lineHeight below from dividing by zero.
            if (lineHeight <= 0)
                lineHeight = 10;
            std::vector<TAufnInfo *> recordings;
            for (TAufnInfo *r : RecordingsOf(medium))
                if (!IsFreeLongPlayArea(r))
                    recordings.push_back(r);
            const int n = int(recordings.size());
            // Fewer recordings than rows are spread over the height: 1000 high with lineHeight 100
            // holds 10 rows, so 4 recordings get 250 each. Rounding down keeps their sum within c.
            if (d.VariableRows && n > 0 && n < c.height() / lineHeight)
                lineHeight = c.height() / n;
            const int columns = d.Columns;
            // Three columns in a width of 6600 give up two gaps of 300 and are 2000 wide, starting
            // at 0, 2300 and 4600.
            const int columnWidth = columns < 2 ? c.width() : (c.width() - (columns - 1) * 300) / columns;
            QRect line(c.left(), c.top(), columnWidth, c.height());
            const auto items = itemsInLine(d);
            for (TAufnInfo *r : recordings) {
                // A full column is followed by the next at full height. A start beyond the right
                // edge, 6900 in the example above, ends the list, and the remaining recordings are
                // not drawn.
                if (bottomOf(c) < line.top() + lineHeight) {
                    line = QRect(line.left() + columnWidth + 300, c.top(), columnWidth, c.height());
                    if (line.left() > rightOf(c))
                        break;
                }
                // Blocked and centred are fixed to false, so on this label a recording keeps to
                // one row whatever the design's Blocked flag says.
                DrawRecordingLine(
                    painter, items, r, q, d.Flags[F::VariableWidths], false, false, lineHeight, line);
            }
        }
    }
    drawCutLines(painter, roundCorners, label, d);
    painter.restore();
}
