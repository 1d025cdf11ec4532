#pragma once

#include <QList>
#include <QString>
#include <QTableWidget>

class UseBarModel;
class TUseBar;
struct TAufnInfo;
struct TMediumInfo;
struct TSuchInfo;
struct TTextSuche;

// The quick-info grids: a medium or a recording shown as captions and
// values, the words a search found set in bold red. A highlighted value is
// tagged text with the user's text escaped, so a "<" in a title stays a
// "<"; a value without a highlight stays plain text and is drawn as such.

// One row as the grid shows it: the caption with its ":", the value, and
// the search record when the value carries highlight tags.
struct QuickInfoRow
{
    QString Caption;
    QString Value;
    const TSuchInfo *Object = nullptr;
    bool operator==(const QuickInfoRow &) const = default;
};

// The piece of the text the term finds (SearchTermPosition, so case and
// whole words count as in the search), 0-based; false when it finds none.
bool SearchTermHit(const TTextSuche &term, const QString &text, qsizetype &start, qsizetype &length);
// The text as tagged text with the piece that term finds between
// "<B><C#$0000FF>" and "</B></C>"; without a hit the plain text unchanged
// and highlighted false.
QString HighlightSearchTerm(const TTextSuche &term, const QString &text, bool &highlighted);
// Both terms of the record, each only where its field set holds the
// column; the hits are found in the plain text (the second term never
// looks into the first one's tags) and overlapping hits become one.
QString HighlightSearchTerms(const TSuchInfo &search, int column, const QString &text, bool &highlighted);

QList<QuickInfoRow> MediumQuickInfoRows(const TMediumInfo *medium);
QList<QuickInfoRow> RecordingQuickInfoRows(const TAufnInfo *recording, const TSuchInfo *search);

// The two-column grid: captions 100 pixels wide, values wrapped in the
// rest, each row as high as its value; the grid as high as its rows. The
// first row stays empty, as a margin above the captions.
class TInfoGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit TInfoGrid(QWidget *parent = nullptr);

    // Back to the single empty row.
    void ClearRows();
    // The rows after the empty first one.
    QList<QuickInfoRow> Rows() const;
    const TSuchInfo *RowObject(int row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend void AddGridRow(TInfoGrid *, const QString &, const QString &, const TSuchInfo *);
    friend void LayoutInfoGrid(TInfoGrid *);
    bool m_layingOut = false;
};

// Appends a row when the trimmed value is not empty.
void AddGridRow(TInfoGrid *grid, const QString &caption, const QString &value, const TSuchInfo *object);
void LayoutInfoGrid(TInfoGrid *grid);
// No medium: the grid is hidden; otherwise filled, laid out and shown.
void FillMediumInfoGrid(TInfoGrid *grid, const TMediumInfo *medium);
// No recording, or one without a grid (RecordingHasInfoGrid): hidden.
void FillRecordingInfoGrid(TInfoGrid *grid, const TAufnInfo *recording, const TSuchInfo *search);

// The usage bar of a medium: cleared, and for a cassette its lengths,
// long-play factor and a segment per recording (start and length rounded
// up to whole seconds, free LongPlay areas free, erasable and LongPlay
// from the options, the recording as data). Other media leave it empty.
void FillUseBar(UseBarModel &bar, const TMediumInfo *medium);
void FillUseBar(TUseBar *bar, const TMediumInfo *medium);
// The seven colours of the bar from the program options, "clNone" as the
// built-in colour of each.
void ApplyUseBarColors(TUseBar *bar);
