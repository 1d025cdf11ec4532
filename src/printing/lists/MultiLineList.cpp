/*
 * Prints a list in which each recording takes a block: a header line and then as many item lines
 * as the chosen fields fill. PrintMultiLineList turns the options into sort keys, sorts the rows
 * and passes each recording through body twice, first with a painterless BlockWriter to find the
 * block's height, then to draw it. Both passes must advance y alike, or the page breaks no longer
 * fit what is drawn. The layout also runs on over pages that are not printed, with PageSelected
 * deciding whether a painter is used. A page's header is printed when the page is finished, not
 * when it is begun.
 */
#include "MultiLineList.h"

#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "FreeCapacity.h"
#include "ListPage.h"
#include "MediaModel.h"
#include "OutStuff.h"
#include "PageSelection.h"
#include "PrintSymbols.h"
#include "RecordingTitles.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TPersPool.h"
#include "TPrinter.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "WingdingsSymbols.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <climits>
#include <cmath>
#include <functional>

namespace {

// The secondary key each item of an order's own page names.
int secondaryKeyOf(TMultiLineOrder primary, int item)
{
    // The rows follow the numeric values of TMultiLineOrder, as does the primaries table in
    // MultiLineSortKeys, so a new order needs an entry at the same place in both. A 0 marks an
    // item the order's page does not have.
    static const std::array<std::array<int, 6>, 8> keys { {
        { 15, 17, 0, 0, 0, 0 }, // numbers: "nach Positionen", "nach Titeln"
        { 12, 12, 12, 12, 12, 12 }, // titles: by medium number
        { 12, 17, 19, 33, 21, 0 }, // categories
        { 12, 17, 18, 33, 21, 0 }, // classes
        { 12, 17, 18, 19, 21, 0 }, // projects
        { 12, 17, 18, 19, 33, 0 }, // recording dates
        { 12, 17, 18, 19, 33, 21 }, // video norms
        { 12, 17, 18, 19, 33, 21 }, // medium kinds
    } };
    const auto &row = keys[size_t(primary)];
    // An item outside 0 to 5 or a 0 cell falls back to the row's first key: for categories, item 3
    // gives 33, while items 5 and 9 both give 12. The order itself is not range-checked and must
    // be 0 to 7.
    const int key = item >= 0 && item < 6 ? row[size_t(item)] : 0;
    return key != 0 ? key : row[0];
}

bool isNone(const TLookupInfo *entry)
{
    // A lookup entry numbered -1 stands for "no choice" and is treated like a missing one, so its
    // name is not printed.
    return !entry || entry->LfdNr == -1;
}

// Writes the items of a block's lines one after the other, or only
// measures them when there is no painter (a page that is not printed, or
// the measuring pass before the block is placed).
class BlockWriter
{
public:
    // The page is kept by reference and must outlive the writer. y starts at 0, so the caller sets
    // it before the first line is written.
    BlockWriter(QPainter *painter, const TListPage &page, const QFont &label, const QFont &value)
        : P(painter)
        , Page(page)
        , Label(label)
        , Value(value)
        , x(page.Left)
        , start(page.Left)
    { }

    int width(const QFont &font, const QString &text) const { return ListTextWidth(font, text); }
    // Moves x on with or without a painter, which keeps the line breaks of the measuring pass
    // equal to those of the drawing pass. It neither wraps nor sets any; callers that need the
    // line to count set any themselves.
    void text(const QFont &font, const QString &text)
    {
        if (P) {
            P->setFont(font);
            CanvasTextOutAligned(*P, x, y, text, 0);
        }
        x += width(font, text);
    }
    // Where the items of the current line begin (after its caption); a line
    // that is continued goes on from there.
    void beginItems(int at)
    {
        x = at;
        start = at;
    }
    // Text printed past the paper's edge is lost: an item (or a value
    // written alone) that no longer fits the line continues on the next
    // one, from where the line's items begin.
    void makeRoom(int needed)
    {
        // The first item of a line stays where it is however long it is, since a new line would
        // give it no more room. With start 3000, Right 19000 and x 18000, an item 2000 wide would
        // end at 20000 and so moves down one L, back to x 3000.
        if (x > start && x + needed > Page.Right) {
            y += Page.L;
            x = start;
        }
    }
    // Leaves any unchanged: a caller whose line depends on it sets it after the call.
    void value(const QString &text)
    {
        makeRoom(width(Value, text));
        this->text(Value, text);
    }
    void item(const QString &caption, const QString &value, const QString &separator = QStringLiteral(" "))
    {
        // A blank value drops its caption too and leaves any alone, so a line of blank items takes
        // no height.
        if (value.trimmed().isEmpty())
            return;
        const QString label = caption + QStringLiteral(": ");
        const QString shown = value + separator;
        // Caption and value are measured together so that a line break cannot fall between them.
        makeRoom(width(Label, label) + width(Value, shown));
        text(Label, label);
        if (x + width(Value, shown) > Page.Right) {
            // Longer than a whole line: wrapped at its blanks up to the
            // right edge, the next item on a line of its own.
            const QRectF box(x, y, std::max(1, Page.Right - x), 1e7);
            // The height comes from font metrics and not from the painter, so both passes get the
            // same value. The box height of 1e7 merely keeps the measurement from being limited.
            const int height = std::max(Page.L,
                int(std::ceil(QFontMetricsF(Value).boundingRect(box, Qt::TextWordWrap, shown).height())));
            if (P) {
                P->setFont(Value);
                P->drawText(QRectF(x, y, std::max(1, Page.Right - x), height), Qt::TextWordWrap, shown);
            }
            // y stops at the last wrapped line, because the next makeRoom or endLine adds the
            // final L. With L 400 and a height of 1200, y moves by 800 here and by 400 later.
            y += height - Page.L;
            // With x at the right edge, makeRoom sends whatever follows to a new line.
            x = Page.Right;
        } else {
            text(Value, shown);
        }
        any = true;
    }
    void endLine(bool always = false)
    {
        // A line that received nothing is reused by the next one instead of leaving a gap. Use
        // always where a caption has already been drawn, or the next line would be printed over
        // it.
        if (any || always)
            y += Page.L;
        x = Page.Left;
        start = Page.Left;
        any = false;
    }
    // A caption with a text from its end to the right edge: wrapped over
    // several lines, or one line cut with an ellipsis.
    void group(const QString &caption, const QString &value, bool wrap)
    {
        // Unlike item, a group closes its own line: y moves by the full height and x returns to
        // the left margin, so no endLine follows it.
        if (value.trimmed().isEmpty())
            return;
        text(Label, caption + QStringLiteral(": "));
        const int right = Page.Right;
        int height = Page.L;
        if (wrap) {
            // At least one unit of width remains, even when the caption reaches the right edge.
            const QRectF box(x, y, std::max(1, right - x), 1e7);
            height = std::max(Page.L,
                int(std::ceil(QFontMetricsF(Value).boundingRect(box, Qt::TextWordWrap, value).height())));
            if (P) {
                P->setFont(Value);
                P->drawText(QRectF(x, y, std::max(1, right - x), height), Qt::TextWordWrap, value);
            }
        } else if (P) {
            P->setFont(Value);
            TextOutInColumn(*P, x, right, y, value, 0, true);
        }
        y += height;
        x = Page.Left;
        start = Page.Left;
        any = false;
    }

    // Null while measuring and on pages that are not printed; each drawing call has to test it.
    QPainter *P;
    const TListPage &Page;
    QFont Label;
    QFont Value;
    int x;
    int start;
    int y = 0;
    // Whether the current line holds anything; endLine and mediumLine decide by it whether the
    // line takes up height.
    bool any = false;
};

// The numbers are the same ones that RecordingColumnText and MediumColumnText take, so the test
// for a field and the fetching of its text must use the same number.
bool chosen(TVarSet fields, int number)
{
    return VarSetContains(quint16(number), fields);
}

bool anyChosen(TVarSet fields, std::initializer_list<int> numbers)
{
    for (int n : numbers)
        if (chosen(fields, n))
            return true;
    return false;
}

QString kindCaption(const TMediumInfo *medium)
{
    // The trailing blank belongs to the caption, as its width sets where the items begin. Any
    // other kind counts as external, matching the default branch at the end of body.
    switch (medium->MedienArt) {
    case MediumKindInternal:
        return QStringLiteral("Int. Medium: ");
    case MediumKindCassette:
        return QStringLiteral("Kassette: ");
    case MediumKindDvd:
        return QStringLiteral("DVD: ");
    default:
        return QStringLiteral("Ext. Medium: ");
    }
}

// Holds the options by reference for the length of one print run. body reads just the options; the
// two keys serve headerLine.
struct BlockContext
{
    const TMultiLineListOptions &options;
    int primary;
    int secondary;
};

// The line of medium items that follow a kind caption: the caption is
// written at left only when at least one item was written.
void mediumLine(BlockWriter &w, const TMediumInfo *medium, const QString &caption,
    const std::function<void(BlockWriter &)> &items)
{
    QPainter *painter = w.P;
    const int startX = w.Page.Left + w.width(w.Label, caption);
    // The items are written first, to the right of the space kept for the caption. They may wrap
    // and move w.y, so the caption's own y is remembered here.
    const int y = w.y;
    w.beginItems(startX);
    w.any = false;
    items(w);
    if (w.any) {
        if (painter) {
            painter->setFont(w.Label);
            CanvasTextOutAligned(*painter, w.Page.Left, y, caption, 0);
        }
        w.endLine();
    } else {
        // Nothing was written, so y is still unchanged; going back to the left margin lets the
        // next line use this one.
        w.beginItems(w.Page.Left);
    }
    (void)medium;
}

// Writes everything below the header line, starting at w.y, and leaves w.y at the first free line
// after the block. It runs once to measure and once to draw, so nothing here may make the advance
// of y depend on whether there is a painter.
void body(BlockWriter &w, const TAufnInfo *r, const BlockContext &context)
{
    const TMultiLineListOptions &o = context.options;
    const TVarSet f = o.Fields;
    const TKategorie *category = r->Kategorie;
    const TMediumInfo *medium = r->Medium;

    if (chosen(f, 109) && r->Klasse && !r->Klasse->Name.trimmed().isEmpty()) {
        w.text(w.Value, r->Klasse->Name + QStringLiteral("; "));
        // text does not mark the line as used; without this the endLine below would let the next
        // item overwrite the class name.
        w.any = true;
    }
    w.endLine();
    for (int i = 0; i < 2; ++i)
        if (chosen(f, 118 + i) && DatabaseSettings.ExtraInUse[size_t(i)]) {
            w.item(DatabaseSettings.ExtraCaption[size_t(i)], RecordingColumnText(118 + i, r, false, false));
            w.endLine();
        }
    // The captions of these extra texts and the person and keyword groups belong to the category,
    // so a recording without one skips them all.
    if (category) {
        if (chosen(f, 120) && category->ZeigeExtraC) {
            w.item(category->LbExtraC, r->ExtraTextC);
            w.endLine();
        }
        if (chosen(f, 121) && category->ZeigeExtraD) {
            w.item(category->LbExtraD, r->ExtraTextD);
            w.endLine();
        }
        // A limit of 0 or less means no limit and is passed on as the largest int.
        const int personLimit = o.PersonLimit > 0 ? o.PersonLimit : INT_MAX;
        // Slot i of the person groups is field 171 + i, and slot i of the keyword groups below is
        // field 181 + i. Slots the category leaves unused are skipped.
        for (int i = 0; i < TKategorie::PersGrpSlots; ++i)
            if (chosen(f, 171 + i) && category->PersGrp(i)) {
                const TLookupInfo *function = category->PersFkt(i);
                w.group(function ? function->Name : QString(),
                    PersTextsLimited(category->PersGrp(i), r->LfdNr, function, personLimit), o.PersonWrap);
            }
        const int keywordLimit = o.KeywordLimit > 0 ? o.KeywordLimit : INT_MAX;
        for (int i = 0; i < TKategorie::StwGrpSlots; ++i)
            if (chosen(f, 181 + i) && category->StwGrp(i))
                w.group(category->StwGrp(i)->name,
                    StwTextsLimited(category->StwGrp(i), r->LfdNr, keywordLimit), o.KeywordWrap);
    }

    if (anyChosen(f, { 102, 103, 106, 130 })) {
        w.text(w.Label, QStringLiteral("Aufn.-Daten: "));
        // Continued lines begin after the caption, not at the left margin.
        w.beginItems(w.x);
        if (chosen(f, 106)) {
            const QString period = RecordingColumnText(106, r, false, false);
            if (!period.trimmed().isEmpty())
                w.value(period + QStringLiteral("; "));
        }
        w.item(QStringLiteral("TC"), RecordingColumnText(102, r, false, false));
        if (chosen(f, 103)) {
            QString length = RecordingColumnText(103, r, false, false).trimmed();
            // The LP mark is added to the length text, so it shows where the length field is
            // chosen as well: "90" becomes "90 [LP]".
            if (chosen(f, 130) && IsLongPlay(r->AufnOpts))
                length += QStringLiteral(" [LP]");
            w.item(QStringLiteral("L"), length);
        }
        // The caption is already on the page, so the line takes its height even if all the values
        // were blank.
        w.endLine(true);
    }

    if (anyChosen(f, { 110, 111, 112, 113, 114, 115, 116, 117, 131 })) {
        // Same method as mediumLine: items first, then the caption at the remembered y if any item
        // was written.
        const int y = w.y;
        w.beginItems(w.Page.Left + w.width(w.Label, QStringLiteral("Techn.-Daten: ")));
        w.any = false;
        const std::pair<int, const TLookupInfo *> lookups[] = { { 110, r->AufnGeraet },
            { 114, r->TonQualitaet }, { 113, r->BildQualitaet }, { 112, r->BildInfo }, { 111, r->TonInfo } };
        // Paired by index with lookups above; both must keep the same order and length.
        const char *abbreviations[] = { "AG", "TQ", "BQ", "BI", "TI" };
        for (size_t i = 0; i < 5; ++i)
            if (chosen(f, lookups[i].first) && !isNone(lookups[i].second))
                w.item(QString::fromLatin1(abbreviations[i]), lookups[i].second->Name);
        if (chosen(f, 115))
            w.item(QStringLiteral("Ton A"), RecordingColumnText(115, r, false, false), QStringLiteral("; "));
        if (chosen(f, 116))
            w.item(QStringLiteral("Ton B"), RecordingColumnText(116, r, false, false), QStringLiteral("; "));
        // The generation can be chosen, so it is printed too.
        if (chosen(f, 117))
            w.item(QStringLiteral("Generation"), RecordingColumnText(117, r, false, false),
                QStringLiteral("; "));
        if (chosen(f, 131) && IsErasable(r->AufnOpts)) {
            w.value(QStringLiteral("Löschen!; "));
            w.any = true;
        }
        if (w.any) {
            if (w.P) {
                w.P->setFont(w.Label);
                CanvasTextOutAligned(*w.P, w.Page.Left, y, QStringLiteral("Techn.-Daten: "), 0);
            }
            w.endLine();
        } else {
            w.beginItems(w.Page.Left);
        }
    }

    if (anyChosen(f, { 127, 128, 129 })) {
        // DrawOptionSymbol needs a painter even when only measuring, so a one-pixel image provides
        // one. The image is declared before the painter because a QPainter must be gone before the
        // device it paints on.
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter measuring;
        QPainter *painter = w.P;
        if (!painter) {
            measuring.begin(&scratch);
            painter = &measuring;
        }
        const int size = ListTextHeight(w.Value);
        const int blank = w.width(w.Value, QStringLiteral(" "));
        int x = w.Page.Left + w.width(w.Label, QStringLiteral("Aufn.-Opts.: "));
        bool any = false;
        // Each field covers eight consecutive options: 127 covers 2 to 9, 128 covers 10 to 17 and
        // 129 covers 18 to 25.
        const std::pair<int, std::pair<int, int>> groups[]
            = { { 127, { 2, 9 } }, { 128, { 10, 17 } }, { 129, { 18, 25 } } };
        for (const auto &[field, options] : groups) {
            if (!chosen(f, field))
                continue;
            for (int option = options.first; option <= options.second; ++option) {
                bool drawn = false;
                x = DrawOptionSymbol(*painter, x, w.y, r, option, w.P != nullptr, drawn, size, blank);
                any = any || drawn;
            }
        }
        // The symbols move a local x and not the writer's, so without any symbol the writer is
        // untouched and no line is used. There is no wrapping here: the row counts as one line.
        if (any) {
            if (w.P) {
                w.P->setFont(w.Label);
                CanvasTextOutAligned(*w.P, w.Page.Left, w.y, QStringLiteral("Aufn.-Opts.: "), 0);
            }
            w.endLine(true);
        }
    }

    // The rest describes the medium; a recording without one ends its block here.
    if (!medium)
        return;
    const QString caption = kindCaption(medium);
    if (anyChosen(f, { 18, 5, 7, 3, 6, 10, 11, 12, 13, 14, 15 })) {
        mediumLine(w, medium, caption, [&](BlockWriter &line) {
            if (chosen(f, 18))
                line.item(QStringLiteral("Anz. Titel"), QString::number(RealRecordingCount(medium)));
            if (chosen(f, 5) && medium->Projekt && medium->Projekt->LfdNr > 0)
                line.item(QStringLiteral("Projekt"), medium->Projekt->Bezeichnung);
            // The entry for "no assignment" is an object of its own, so a test for null alone
            // would print it as a location.
            if (chosen(f, 7) && medium->Standort && medium->Standort != StandortKeineZuordnung()) {
                line.value(WingdingsSymbol(232) + medium->Standort->Name + QStringLiteral(" "));
                line.any = true;
            }
            if (chosen(f, 3))
                line.item(QStringLiteral(" Titel"), MediumTitleText(medium));
            if (chosen(f, 6) && !isNone(medium->Art))
                line.item(QStringLiteral(" Art"), medium->Art->Name);
        });
        mediumLine(w, medium, caption, [&](BlockWriter &line) {
            // Fields 10 to 15 are the medium's info slots 0 to 5; slots not in use in the database
            // are left out even when chosen.
            for (int i = 0; i < 6; ++i)
                if (chosen(f, 10 + i) && DatabaseSettings.MediumInfoInUse[size_t(i)])
                    line.item(DatabaseSettings.MediumInfoName[size_t(i)], MediumColumnText(10 + i, medium),
                        QStringLiteral("; "));
        });
    }
    struct Item
    {
        int field;
        const char *caption;
    };
    auto detailLine = [&](std::initializer_list<Item> items) {
        bool considered = false;
        for (const Item &item : items)
            considered = considered || chosen(f, item.field);
        if (!considered)
            return;
        mediumLine(w, medium, caption, [&](BlockWriter &line) {
            // The captions contain umlauts and are stored as UTF-8, hence fromUtf8 here and not
            // fromLatin1 as for the abbreviations above.
            for (const Item &item : items)
                if (chosen(f, item.field))
                    line.item(QString::fromUtf8(item.caption), MediumColumnText(item.field, medium),
                        QStringLiteral("; "));
        });
    };
    switch (medium->MedienArt) {
    case MediumKindInternal:
        if (chosen(f, 30)) {
            w.item(QStringLiteral("Verzeichnis"), MediumColumnText(30, medium));
            // Takes a line even when the directory text is blank, unlike the detail lines of the
            // other kinds.
            w.endLine(true);
        }
        break;
    case MediumKindCassette:
        detailLine({ { 60, "Länge" }, { 71, "Kap." }, { 72, "Frei" }, { 73, "Max. frei" }, { 64, "V-Norm" },
            { 69, "LP-Fak." }, { 61, "System" }, { 70, "Herst./Typ" } });
        detailLine({ { 65, "Tonsp.1" }, { 66, "Tonsp.2" }, { 67, "Tonsp.3" }, { 68, "Tonsp.4" } });
        break;
    case MediumKindDvd:
        detailLine({ { 50, "Bez." }, { 51, "System" }, { 57, "Herst./Typ" } });
        break;
    default:
        detailLine({ { 40, "Bez." }, { 41, "System" }, { 47, "Herst./Typ" } });
        detailLine({ { 44, "Kapazität" }, { 45, "Frei" }, { 46, "Verzeichnis" } });
        break;
    }
}

// Draws exactly one line and does not wrap. The caller adds the L for it, both when measuring and
// when drawing, and calls this for printed pages only.
void headerLine(QPainter &painter, const TListPage &page, int y, const TAufnInfo *r, const BlockContext &c,
    const QFont &label, const QFont &value)
{
    const QFont bold = [&] {
        QFont font = value;
        font.setBold(true);
        return font;
    }();
    const TListRow row { r, nullptr, nullptr };
    QString key = ListCellText(c.primary, row);
    // Key 12 is completed by the recording's running number and key 17 stands alone; the other
    // keys are followed by the secondary one. Primary 18 with secondary 12 thus gives the
    // category, a slash and the medium number.
    if (c.primary == 12)
        key += QStringLiteral(" / ") + QString::number(r->LaufNr);
    else if (c.primary != 17)
        key += QStringLiteral(" / ") + ListCellText(c.secondary, row);
    // The title and the category are left out only where the key text
    // already shows them: a list by numbers and titles still names its
    // titles.
    const bool secondaryInKey = c.primary != 12 && c.primary != 17;
    // With primary 19 and secondary 17 the title is already in the key and is left out, while the
    // category is still printed. With primary 12 the secondary key is not in the key text, so it
    // does not count here.
    const bool titleInKey = c.primary == 17 || (secondaryInKey && c.secondary == 17);
    const bool categoryInKey = c.primary == 18 || (secondaryInKey && c.secondary == 18);
    painter.setFont(bold);
    int x = CanvasTextOutAligned(painter, page.Left, y, key, 0) + 500;
    if (!titleInKey) {
        x = CanvasTextOutAligned(
            painter, x, y, ToSingleLine(JoinTitle(r->Artikel, r->Titel, DatabaseSettings.TitleSort)), 0);
        x += 500;
    }
    if (!categoryInKey && r->Kategorie) {
        painter.setFont(value);
        CanvasTextOutAligned(painter, x, y, r->Kategorie->Name, 0);
    }
    if (c.primary != 12) {
        const QString mediumCaption = QStringLiteral("Medium: ");
        // The width of a sample number, not of the actual one, fixes the start, so the medium
        // references line up from block to block.
        const int start = page.Right - ListTextWidth(label, mediumCaption)
            - ListTextWidth(value, QStringLiteral("XXX-9999/99"));
        painter.setFont(label);
        const int vx = CanvasTextOutAligned(painter, start, y, mediumCaption, 0);
        painter.setFont(value);
        CanvasTextOutAligned(painter, vx, y,
            MediumNumberText(r->Medium) + QStringLiteral("/") + QString::number(r->LaufNr), 0);
    }
}

} // namespace

void MultiLineSortKeys(const TMultiLineListOptions &options, int &primary, int &secondary, int &letterMode)
{
    static const int primaries[] = { 12, 17, 18, 19, 33, 21, 31, 34 };
    primary = primaries[size_t(options.Primary)];
    letterMode = -1;
    // For titles the page's item selects how a change of letter is shown, not a secondary key,
    // which is fixed at 12. Values are clamped: -1 becomes 0 and 7 becomes 3. For the other orders
    // letterMode stays -1, which callers take as "not by title".
    if (options.Primary == moTitles) {
        secondary = 12;
        letterMode = std::clamp(options.PageItem[moTitles], 0, 3);
        return;
    }
    secondary = secondaryKeyOf(options.Primary, options.PageItem[size_t(options.Primary)]);
}

QString MultiLineListTitle(const TMultiLineListOptions &options)
{
    int primary = 0, secondary = 0, letterMode = 0;
    MultiLineSortKeys(options, primary, secondary, letterMode);
    QStringList names;
    for (int key : { primary, secondary })
        names << ListKeyCaption(key);
    return QStringLiteral("Liste ") + names.join(QStringLiteral(" / "));
}

QString TitleLetter(const TAufnInfo *recording)
{
    const QString title = RecordingTitleText(recording, DatabaseSettings.TitleSort);
    // Upper case puts "apfel" and "Apfel" in the same letter group; an empty title gives an empty
    // letter, which forms a group of its own.
    return title.isEmpty() ? QString() : title.left(1).toUpper();
}

void PrintMultiLineList(TPrinter &printer, std::vector<TListRow> &rows, const TMultiLineListOptions &options)
{
    int primary = 0, secondary = 0, letterMode = -1;
    MultiLineSortKeys(options, primary, secondary, letterMode);
    TListSortState state;
    state.PrimaryKey = primary;
    state.SecondaryKey = secondary;
    state.AlphaSort = options.AlphaSort;
    // Sorts the caller's vector in place. The letter groups below rely on this order, as they
    // compare each row only with the one before.
    SortListRows(rows, state);
    const BlockContext context { options, primary, secondary };
    const bool byTitle = letterMode >= 0;

    const QFont labelFont = options.LabelFont.ToQFont();
    const QFont valueFont = options.ValueFont.ToQFont();
    // The fonts from ListFont are for measuring and drawing the blocks; the page setup and the
    // page headers take the plain ones.
    const QFont label = ListFont(labelFont);
    const QFont value = ListFont(valueFont);
    printer.Title = MultiLineListTitle(options);
    printer.SetUnits(3);
    printer.BeginDoc();
    TListPage page = SetupListPage(printer, options.MarginRight, options.MarginLeft, labelFont, valueFont);
    ReserveLegendLines(page, options.Fields, labelFont, valueFont);
    const int L = page.L;

    QString currentLetter;
    QString pageFirstLetter;
    // The letter of the last block laid out. When newPage runs, currentLetter may already be that
    // of the next block, so the header of the page being left needs this one.
    QString lastPrinted;
    auto painter = [&]() -> QPainter & { return printer.GetCanvas().Painter(); };
    // Runs at the end of a page because the header names the page's last letter, which is not
    // known earlier.
    auto finishPage = [&](const QString &last) {
        TListHeader header;
        header.Title = printer.Title;
        header.FromNumber = options.FromNumber;
        header.ToNumber = options.ToNumber;
        header.Page = PageCounter;
        header.LetterRange = byTitle;
        header.FirstLetter = pageFirstLetter;
        header.LastLetter = last;
        PrintListHeader(painter(), page, header, labelFont);
        PrintListPageHeader(painter(), page, true, options.Fields, labelFont, valueFont);
    };
    int y = page.Top + 500;
    // A block at the top of a page is not moved on, however tall it is; otherwise a block taller
    // than the page would leave an empty page before it.
    bool firstOfPage = true;
    // The thin rule is drawn before the following block, not after its own, so a page break can
    // drop it.
    bool separatorPending = false;
    auto newPage = [&] {
        // The old page is finished before PageIsSelected goes on to the next one, since the header
        // reads PageCounter. The rest also runs for pages that are not printed, which keeps the
        // page breaks the same whatever is selected.
        if (PageSelected && !printer.PageEmpty()) {
            finishPage(lastPrinted);
            printer.NewPage(false);
        }
        PageIsSelected(false);
        y = page.Top + 500;
        separatorPending = false;
        firstOfPage = true;
        // Callers must set currentLetter before calling newPage, or the new page's range would
        // start with the previous letter.
        pageFirstLetter = currentLetter;
    };
    auto rule = [&](int at, int width) {
        if (PageSelected)
            DrawRule(painter(), page.Left, page.Right, at, width);
    };
    auto letterHeading = [&] {
        if (PageSelected) {
            QPainter &p = painter();
            DrawRule(p, page.Left, page.Right, y, 40);
            QFont bold = label;
            bold.setBold(true);
            p.setFont(bold);
            const QString text = QStringLiteral(" ") + currentLetter + QStringLiteral(" ");
            const int w = ListTextWidth(bold, text);
            const int h = ListTextHeight(bold);
            // Centred on the rule in both directions and filled with white, so the letter
            // interrupts the line. With Left 1000, Right 19000 and a width of 600 the box starts
            // at 9700.
            const QRect box((page.Left + page.Right - w) / 2, y - h / 2, w, h);
            p.fillRect(box, Qt::white);
            p.setPen(Qt::black);
            CanvasTextOutAligned(p, box.left(), box.top(), text, 0);
        }
        y += L;
        separatorPending = false;
    };

    // Has to come before the first drawing, because PageSelected is tested for the very first page
    // too.
    PageIsSelected(true);
    if (byTitle && !rows.empty()) {
        // Taking the first row's letter beforehand keeps that row from counting as a change of
        // letter, which would draw a rule above it.
        currentLetter = pageFirstLetter = TitleLetter(rows.front().Recording);
        if (letterMode == 1)
            letterHeading();
    }
    for (const TListRow &row : rows) {
        if (printer.Aborted() || PagesPastRange())
            break;
        const TAufnInfo *r = row.Recording;
        if (!r) {
            printer.Step();
            continue;
        }
        BlockWriter measure(nullptr, page, label, value);
        measure.y = y + L;
        body(measure, r, context);
        // The start at y + L allows for the header line; the two further lines leave room for the
        // separator and the closing rule. With y 5000, L 400 and 1200 for the items, end is 7400.
        const int end = measure.y + 2 * L;
        const QString letter = byTitle ? TitleLetter(r) : QString();
        if (byTitle && letter != currentLetter) {
            currentLetter = letter;
            // Drawn before any page break, so it closes the old group on the old page. In mode 1
            // the heading brings its own rule.
            if (letterMode != 1)
                rule(y + L / 2, 20);
            // Mode 0 lets the next letter follow directly, 1 prints a letter heading, 2 leaves
            // three lines free and 3 starts a new page.
            switch (letterMode) {
            case 0:
                if (end > page.Bottom && !firstOfPage)
                    newPage();
                break;
            case 1:
                // Two more lines than usual: one is the gap before the heading, the other the
                // heading itself, so that it is not parted from its first block.
                if (end + 2 * L > page.Bottom && !firstOfPage)
                    newPage();
                else
                    y += L;
                letterHeading();
                break;
            case 2:
                if (end > page.Bottom && !firstOfPage)
                    newPage();
                else
                    y += 3 * L;
                break;
            default:
                if (!firstOfPage)
                    newPage();
                break;
            }
        } else if (end > page.Bottom && !firstOfPage) {
            newPage();
            // A letter group that runs over to another page gets its heading again there.
            if (letterMode == 1)
                letterHeading();
        }
        // newPage may just have passed the last page wanted, so this is tested again before the
        // block is drawn.
        if (PagesPastRange())
            break;
        if (separatorPending) {
            rule(y + L / 2, 10);
            y += L;
        }
        if (PageSelected)
            headerLine(painter(), page, y, r, context, label, value);
        y += L;
        // Without a painter the block is still run through, because y must move on for later page
        // breaks.
        BlockWriter draw(PageSelected ? &painter() : nullptr, page, label, value);
        draw.y = y;
        body(draw, r, context);
        y = draw.y;
        lastPrinted = letter;
        separatorPending = true;
        firstOfPage = false;
        printer.Step();
    }
    // After an abort neither the last page's header nor EndDoc follows.
    if (printer.Aborted())
        return;
    // newPage finishes only the pages it leaves, so the last one is finished here. If the range
    // has been passed, its last page was already finished in newPage.
    if (PageSelected && !PagesPastRange()) {
        rule(y + L / 2, 20);
        finishPage(currentLetter);
    }
    printer.EndDoc();
}
