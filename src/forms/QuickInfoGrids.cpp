/*
 * Fills the quick info grids of media and recordings and the bar that shows how a cassette is
 * used. Info rows become caption and value pairs, in which the hits of a search are wrapped in
 * highlight tags, and AddGridRow stores them as table items. A search pointer kept with a value
 * marks it as tagged text, and both the painting and the height measurement go by that mark.
 * LayoutInfoGrid then gives the grid exactly the height of its rows, so it must run after the rows
 * are filled and again when the width changes.
 */
#include "QuickInfoGrids.h"
#include "EventGuard.h"

#include "CassetteOccupancy.h"
#include "ColorText.h"
#include "FontSubstitution.h"
#include "InfoGridRows.h"
#include "ProgramSettings.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TMediumInfo.h"
#include "TTextSuche.h"
#include "TUseBar.h"
#include "TaggedText.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int CaptionWidth = 100;
constexpr int MinValueWidth = 110;
constexpr int TextMargin = 4; // on each side of a value; the row adds 4 pixels too
const QString HighlightOn = QStringLiteral("<B><C#$0000FF>");
const QString HighlightOff = QStringLiteral("</B></C>");
constexpr int ObjectRole = Qt::UserRole;

using Hit = std::pair<qsizetype, qsizetype>; // start, end (exclusive)

// Wraps the hits in highlight tags and escapes everything else, so that characters of the text
// cannot act as tags. Overlapping or touching hits are merged first: in "Tramway", (0, 4) and (2,
// 6) become (0, 6), which highlights "Tramwa" and leaves "y" plain.
QString TaggedWithHits(const QString &text, QList<Hit> hits)
{
    std::sort(hits.begin(), hits.end());
    QString result;
    qsizetype done = 0;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        Hit hit = hits.at(i);
        while (i + 1 < hits.size() && hits.at(i + 1).first <= hit.second)
            hit.second = std::max(hit.second, hits.at(++i).second);
        result += TaggedEscape(text.mid(done, hit.first - done)) + HighlightOn
            + TaggedEscape(text.mid(hit.first, hit.second - hit.first)) + HighlightOff;
        done = hit.second;
    }
    return result + TaggedEscape(text.mid(done));
}

bool TermApplies(const TTextSuche &term, int column)
{
    // The range is checked before the cast, since -1 would otherwise turn into column 65535.
    return column >= 0 && column <= 0xFFFF && VarSetContains(quint16(column), term.Felder);
}

const TSuchInfo *ObjectOf(const QTableWidgetItem *item)
{
    return item ? static_cast<const TSuchInfo *>(item->data(ObjectRole).value<const void *>()) : nullptr;
}

// Person rows hold one person a line, separated by carriage returns.
QString PlainLines(const QString &text)
{
    QString lines = text;
    // The pairs go first; replacing single carriage returns before them would make two line breaks
    // out of each pair.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

QRect ValueTextRect(const QRect &cell)
{
    return cell.adjusted(TextMargin, 2, -TextMargin, -2);
}

// Values with a highlight are drawn as tagged text, the others as they are.
class InfoGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->fillRect(option.rect, option.palette.base());
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect rect = ValueTextRect(option.rect);
        // Only values with a highlight were escaped. Drawing the others as tagged text could take
        // characters of theirs for tags.
        if (index.data(ObjectRole).value<const void *>())
            DrawTaggedText(*painter, rect, text, ttWrap);
        else if (index.column() == 0)
            painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
        else
            painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, PlainLines(text));
        painter->restore();
    }
};

// Must measure with the same wrapping and line breaks that InfoGridDelegate::paint draws with, or
// rows would cut off text or leave gaps.
int ValueHeight(const QFont &font, int width, const QString &text, bool tagged)
{
    const QRect rect(0, 0, width, 100000);
    if (tagged)
        return MeasureTaggedText(font, rect, text, ttWrap | ttMeasure) - rect.top();
    // An empty value still takes one line; this gives the blank first row its height.
    if (text.isEmpty())
        return QFontMetrics(font).height();
    return QFontMetrics(font).boundingRect(rect, Qt::AlignLeft | Qt::TextWordWrap, PlainLines(text)).height();
}

// clNone in the settings stands for a colour that was not chosen.
TColor OrBuiltIn(TColor setting, TColor builtIn)
{
    return setting == clNone ? builtIn : setting;
}

} // namespace

bool SearchTermHit(const TTextSuche &term, const QString &text, qsizetype &start, qsizetype &length)
{
    if (term.Begriff.isEmpty())
        return false;
    const int position = SearchTermPosition(term, text, LowerCaseForSearch(text));
    if (position <= 0)
        return false;
    // The position counts from 1, the result from 0: position 5 gives start 4. The length is cut
    // at the end of the text, so a term of 6 characters in a text of 8 then yields 4.
    start = position - 1;
    length = std::min(term.Begriff.size(), text.size() - start);
    return length > 0;
}

QString HighlightSearchTerm(const TTextSuche &term, const QString &text, bool &highlighted)
{
    qsizetype start = 0;
    qsizetype length = 0;
    highlighted = SearchTermHit(term, text, start, length);
    if (!highlighted)
        return text;
    return TaggedWithHits(text, { { start, start + length } });
}

QString HighlightSearchTerms(const TSuchInfo &search, int column, const QString &text, bool &highlighted)
{
    QList<Hit> hits;
    for (const TTextSuche *term : { &search.Suche1, &search.Suche2 }) {
        qsizetype start = 0;
        qsizetype length = 0;
        if (TermApplies(*term, column) && SearchTermHit(*term, text, start, length))
            hits.append({ start, start + length });
    }
    // Without a hit the text goes back unescaped, so the caller must not treat it as tagged text
    // unless `highlighted` is set.
    highlighted = !hits.isEmpty();
    return highlighted ? TaggedWithHits(text, hits) : text;
}

QList<QuickInfoRow> MediumQuickInfoRows(const TMediumInfo *medium)
{
    QList<QuickInfoRow> rows;
    for (const InfoGridRow &row : MediumInfoRows(medium))
        rows.append({ row.Caption + QLatin1Char(':'), row.Value, nullptr });
    return rows;
}

QList<QuickInfoRow> RecordingQuickInfoRows(const TAufnInfo *recording, const TSuchInfo *search)
{
    QList<QuickInfoRow> rows;
    for (const InfoGridRow &row : RecordingInfoRows(recording)) {
        bool highlighted = false;
        QString value = row.Value;
        if (search)
            value = HighlightSearchTerms(*search, row.Column, row.Value, highlighted);
        // The search is passed on only with a highlighted value, because its pointer is what
        // switches the row to tagged drawing.
        rows.append({ row.Caption + QLatin1Char(':'), value, highlighted ? search : nullptr });
    }
    return rows;
}

TInfoGrid::TInfoGrid(QWidget *parent)
    : QTableWidget(1, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setItemDelegate(new InfoGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(true);
    setShowGrid(false);
    setFont(ProgramFont(QStringLiteral("Arial"), font().pixelSize()));
}

void TInfoGrid::ClearRows()
{
    // Row 0 outlives the change of the row count, so its items have to be removed separately. It
    // stays as a blank row at the top, and AddGridRow appends below it.
    clearContents();
    setRowCount(1);
}

const TSuchInfo *TInfoGrid::RowObject(int row) const
{
    return ObjectOf(item(row, 1));
}

QList<QuickInfoRow> TInfoGrid::Rows() const
{
    QList<QuickInfoRow> rows;
    // Starts at 1 to leave out the blank first row.
    for (int row = 1; row < rowCount(); ++row) {
        const QTableWidgetItem *caption = item(row, 0);
        const QTableWidgetItem *value = item(row, 1);
        rows.append(
            { caption ? caption->text() : QString(), value ? value->text() : QString(), RowObject(row) });
    }
    return rows;
}

void TInfoGrid::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QTableWidget::resizeEvent(event);
        // LayoutInfoGrid changes the grid's height itself; the flag keeps the resize events this
        // causes from starting another layout.
        if (!m_layingOut)
            LayoutInfoGrid(this);
    });
}

void AddGridRow(TInfoGrid *grid, const QString &caption, const QString &value, const TSuchInfo *object)
{
    // Values that are empty or only white space get no row at all.
    if (value.trimmed().isEmpty())
        return;
    const int row = grid->rowCount();
    grid->setRowCount(row + 1);
    grid->setItem(row, 0, new QTableWidgetItem(caption));
    auto *item = new QTableWidgetItem(value);
    // Only the address is stored, and RowObject hands it out again, so the search has to live as
    // long as the rows that refer to it.
    item->setData(ObjectRole, QVariant::fromValue<const void *>(object));
    grid->setItem(row, 1, item);
}

void LayoutInfoGrid(TInfoGrid *grid)
{
    if (grid->m_layingOut)
        return;
    grid->m_layingOut = true;
    const int frame = 2 * grid->frameWidth();
    int laidOutWidth = -1;
    // Setting the height can make the surrounding layout change the width, which alters the
    // wrapping. A second pass then measures with the new width; the limit of two stops a width
    // that keeps changing.
    for (int pass = 0; pass < 2 && grid->width() != laidOutWidth; ++pass) {
        laidOutWidth = grid->width();
        // With a width of 300 and a frame of 1 the value column gets 300 - 2 - 100 = 198, of which
        // 190 remain for text. At a width of 180 the remainder would be 78, so the minimum of 110
        // applies.
        const int valueWidth = std::max(laidOutWidth - frame - CaptionWidth, MinValueWidth);
        int total = 0;
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QTableWidgetItem *value = grid->item(row, 1);
            const QString text = value ? value->text() : QString();
            // The 4 added here are the 2 pixels above and below the text that ValueTextRect takes
            // off when painting. Captions are not measured.
            const int height
                = ValueHeight(grid->font(), valueWidth - 2 * TextMargin, text, ObjectOf(value)) + 4;
            grid->setRowHeight(row, height);
            total += height;
        }
        grid->setColumnWidth(0, CaptionWidth);
        grid->setColumnWidth(1, valueWidth);
        grid->setFixedHeight(total + frame);
    }
    grid->viewport()->update();
    grid->m_layingOut = false;
}

void FillMediumInfoGrid(TInfoGrid *grid, const TMediumInfo *medium)
{
    grid->ClearRows();
    if (!medium) {
        grid->hide();
        return;
    }
    for (const QuickInfoRow &row : MediumQuickInfoRows(medium))
        AddGridRow(grid, row.Caption, row.Value, row.Object);
    LayoutInfoGrid(grid);
    grid->show();
}

void FillRecordingInfoGrid(TInfoGrid *grid, const TAufnInfo *recording, const TSuchInfo *search)
{
    grid->ClearRows();
    if (!RecordingHasInfoGrid(recording)) {
        grid->hide();
        return;
    }
    for (const QuickInfoRow &row : RecordingQuickInfoRows(recording, search))
        AddGridRow(grid, row.Caption, row.Value, row.Object);
    LayoutInfoGrid(grid);
    grid->show();
}

void FillUseBar(UseBarModel &bar, const TMediumInfo *medium)
{
    // Cleared before the checks, so a medium without a cassette leaves an empty bar instead of the
    // previous contents.
    bar.Clear();
    const TKassettenInfo *cassette = medium ? medium->Kassette() : nullptr;
    if (!cassette)
        return;
    bar.LPFactor = cassette->LPFaktor;
    bar.SetLength(cassette->Laenge);
    bar.SetCapacity(cassette->Spielzeit);
    for (int i = 0; i < medium->AufnListe.Count(); ++i) {
        auto *recording = medium->AufnListe.Item<TAufnInfo>(i);
        // Start and length are each rounded up to whole units: 12.2 becomes 13. The recording
        // itself goes along as the segment's object.
        bar.AddSegment(int(std::ceil(recording->TimeCode)), int(std::ceil(recording->Laenge)),
            IsFreeLongPlayArea(recording), RecordingIsErasable(recording), RecordingIsLongPlay(recording),
            recording);
    }
}

void FillUseBar(TUseBar *bar, const TMediumInfo *medium)
{
    bar->Medium = medium;
    bar->show();
    // The cast selects the overload for the model; without it this function would call itself
    // without end.
    FillUseBar(static_cast<UseBarModel &>(*bar), medium);
    bar->update();
}

void ApplyUseBarColors(TUseBar *bar)
{
    bar->SetColorUsedStd(OrBuiltIn(ProgramOptions.FillUsed, clRed));
    bar->SetColorUsedLP(OrBuiltIn(ProgramOptions.FillUsedLongPlay, clFuchsia));
    bar->SetColorFreeStd(OrBuiltIn(ProgramOptions.FillFree, clSilver));
    bar->SetColorFreeLP(OrBuiltIn(ProgramOptions.FillFreeLongPlay, clAqua));
    bar->SetColorFound(OrBuiltIn(ProgramOptions.FillFound, clGreen));
    bar->SetFontColorUsed(OrBuiltIn(ProgramOptions.TextUsed, clWhite));
    bar->SetFontColorFree(OrBuiltIn(ProgramOptions.TextFree, clBlack));
}
