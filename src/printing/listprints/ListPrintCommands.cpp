/*
 * Takes the three list prints from the first question to the finished job on the shared printer.
 * The two recording lists ask for the print options, check the filters, collect their rows and
 * test the page for room, and only then print; the contents print counts its media before it asks
 * anything. Each check that fails returns false before a job is begun. The rows collected here are
 * the ones printed, while the contents print is handed the range itself.
 */
#include "ListPrintCommands.h"

#include "MediumContents.h"
#include "MessageParts.h"
#include "MultiLineList.h"
#include "SingleLineList.h"
#include "TFrmDrucken.h"
#include "TFrmPrintOptions.h"
#include "TPrintProgress.h"
#include "TPrinter.h"

#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace {

// The values fill the placeholders of the lines in order, counted across all lines, so their
// number and order must follow the text.
int ask(QWidget *owner, const char *name, const QString &title, TMsgDlgType type, const QStringList &lines,
    std::initializer_list<QVariant> values, TBtnSystemSet buttons = { mbOK })
{
    std::unique_ptr<TExtDialog> dialog(MakeMessage(owner, name, title, type, lines, buttons));
    return dialog->ExecuteFmt(values);
}

void emptyList(QWidget *owner, const TMediumInfo *from, const TMediumInfo *to)
{
    ask(owner, "MsgLeereListe", QStringLiteral("Leere Liste!"), mtWarning,
        { QStringLiteral("Die Einstellungen bei den Filtern erzeugt beim Druck"),
            QStringLiteral("der Kassetten %s bis %s eine leere Liste."), QString(),
            QStringLiteral("Druckvorgang wird abgebrochen!") },
        { MediumNumberText(from), MediumNumberText(to) });
}

// The filters checked, the rows collected; an empty list is reported.
bool collect(QWidget *owner, const TMediumInfo *from, const TMediumInfo *to, const TListFilters &filters,
    TListKind kind, std::vector<TListRow> &rows)
{
    // Checked before collecting, so that a filter box without a choice is named to the user
    // instead of showing up as an empty list.
    if (!CheckListFilters(owner, filters))
        return false;
    rows = CollectListRecordings(from, to, filters, kind);
    if (rows.empty())
        emptyList(owner, from, to);
    return !rows.empty();
}

// Margins or fonts that leave no line or column on the page stop the print
// before a job is begun.
bool hasRoom(QWidget *owner, const TListPage &page)
{
    if (ListPageHasRoom(page))
        return true;
    ask(owner, "MsgKeinPlatz", QStringLiteral("Drucken"), mtWarning,
        { QStringLiteral("Mit diesen Rändern und Schriften bleibt auf der Seite"),
            QStringLiteral("kein Platz für die Liste."), QString(),
            QStringLiteral("Druckvorgang wird abgebrochen!") },
        {});
    return false;
}

// The page frame as the job will have it: in 0.01 mm on the printer's page.
TListPage framePage(double right, double left, const TFont &label, const TFont &value)
{
    // The unit stays set on the shared printer after this returns. Right comes before left among
    // the margins, here and in SetupListPage; both are doubles, so exchanging them would still
    // compile.
    TPrinter &printer = ZorPrinter();
    printer.SetUnits(3);
    return SetupListPage(printer, right, left, label.ToQFont(), value.ToQFont());
}

// The print window's panel follows the run of its tabs (count rows or
// media); any other owner gets the run's own box.
struct ListRunProgress : TPrintProgress
{
    // The lookups are static because they run before the base class is built, when no member of
    // this object may be used yet.
    ListRunProgress(QWidget *owner, int count)
        : TPrintProgress(owner, count, panelBar(owner), panelButton(owner))
    { }
    static TFrmDrucken *window(QWidget *owner)
    {
        TFrmDrucken *w = FrmDrucken();
        // isAncestorOf is false for the window itself, so only a widget inside the print window
        // gets its panel.
        return w && owner && w->isAncestorOf(owner) ? w : nullptr;
    }
    static QProgressBar *panelBar(QWidget *owner)
    {
        TFrmDrucken *w = window(owner);
        return w ? w->ExtProgressBar1 : nullptr;
    }
    static QAbstractButton *panelButton(QWidget *owner)
    {
        TFrmDrucken *w = window(owner);
        return w ? w->BtnDruckAbbruch : nullptr;
    }
};

} // namespace

bool CheckListFilters(QWidget *owner, const TListFilters &filters)
{
    // Only the first empty box is reported; another one shows up at the next attempt.
    const TListFilterBox empty = FirstEmptyFilter(filters);
    if (empty == lfNone)
        return true;
    QString name, plural, article;
    FilterWarningParts(empty, name, plural, article);
    // The first line takes name and plural, the last one article and name, which is why name is
    // passed twice.
    ask(owner, "MsgFilter", QStringLiteral("Warnung"), mtWarning,
        { QStringLiteral("Es werden alle %s%s ausgefilter!"),
            QStringLiteral("Somit würde eine leere Liste erzeugt."), QString(),
            QStringLiteral("Nehmen Sie bitte mindestens "),
            QStringLiteral("ein%s %s aus dem Filter heraus.") },
        { name, plural, article, name });
    return false;
}

bool RunSingleLineList(QWidget *owner, const TMediumInfo *from, const TMediumInfo *to,
    const TListFilters &filters, const TSingleLineListOptions &options)
{
    // The page range comes first, and what follows asks about the list.
    if (!AskPrintOptions())
        return false;
    std::vector<TListRow> rows;
    if (!collect(owner, from, to, filters, options.Kind, rows))
        return false;
    const TListPage page
        = framePage(options.MarginRight, options.MarginLeft, options.LabelFont, options.ValueFont);
    // Room is checked before the pages are counted, as the count depends on how many rows fit on
    // one page.
    if (!hasRoom(owner, page))
        return false;
    // Ten pages print without a question, eleven ask. The count covers all the rows collected,
    // even if a smaller page range was chosen, and any answer but Yes stops the print.
    const int pages = SingleLinePageCount(int(rows.size()), SingleLineRowsPerPage(page, options.Heads));
    if (pages > 10
        && ask(owner, "DlgGrosserDruck", QStringLiteral("Drucken?"), mtConfirmation,
               { QStringLiteral("Die gewünschte Liste hat"), QStringLiteral("eine Länge von %d Seiten!"),
                   QString(), QStringLiteral("Soll der Druck fortgesetzt werden?") },
               { pages }, { mbYes, mbNo })
            != mrYes)
        return false;
    {
        // The block ends the progress display before the user is asked to confirm the job.
        ListRunProgress progress(owner, int(rows.size()));
        PrintSingleLineList(ZorPrinter(), rows, options);
    }
    return ConfirmJobPrinted(owner);
}

bool RunMultiLineList(QWidget *owner, const TMediumInfo *from, const TMediumInfo *to,
    const TListFilters &filters, const TMultiLineListOptions &options)
{
    if (!AskPrintOptions())
        return false;
    std::vector<TListRow> rows;
    // This list has no choice of kind and collects the normal rows; it also has no question about
    // long prints.
    if (!collect(owner, from, to, filters, lkNormal, rows))
        return false;
    if (!hasRoom(
            owner, framePage(options.MarginRight, options.MarginLeft, options.LabelFont, options.ValueFont)))
        return false;
    {
        ListRunProgress progress(owner, int(rows.size()));
        PrintMultiLineList(ZorPrinter(), rows, options);
    }
    return ConfirmJobPrinted(owner);
}

bool RunContents(
    QWidget *owner, const TMediumInfo *from, const TMediumInfo *to, const TContentsOptions &options)
{
    // An empty range ends here without a message and before the options dialog. The number is also
    // the total for the progress display.
    const int media = int(ContentsMedia(from, to, options.Kinds).size());
    if (media == 0)
        return false;
    if (!AskPrintOptions())
        return false;
    if (!hasRoom(
            owner, framePage(options.MarginRight, options.MarginLeft, options.LabelFont, options.ValueFont)))
        return false;
    bool printed = false;
    {
        ListRunProgress progress(owner, media);
        printed = PrintContents(ZorPrinter(), from, to, options);
    }
    // ConfirmJobPrinted stands first so that it runs even when PrintContents returned false; the
    // other way round, && would skip it.
    return ConfirmJobPrinted(owner) && printed;
}
