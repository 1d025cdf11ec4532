/*
 * Prints the result list of the active search tab under header lines that say what was searched
 * for. PrintResults takes the filters and dates from the form, then hands the list to
 * PrintSortListView together with a callback that draws the header. That callback asks
 * SearchDescription for the tab's terms, checked fields or sets in words, and adds the period and
 * the active filters. PrinterSetup runs the printer dialog and shows the printer's name in the
 * status bar.
 */
#include "TFrmSuchen.h"

#include "DatabaseSettings.h"
#include "FontStuff.h"
#include "OutStuff.h"
#include "SearchDescription.h"
#include "SortListViewPrint.h"
#include "TPrinter.h"
#include "TZorPrinterSetup.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString describeTerms(const TTextTabControls &tab)
{
    const TextSearchTerm first = tab.Term1.Read();
    const TextSearchTerm second = tab.Term2.Read();
    return JoinDescriptions(DescribeTerm(first.Text, first.Mode, first.Negated),
        DescribeTerm(second.Text, second.Mode, second.Negated), !tab.Oder->isChecked());
}

QStringList entriesOf(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

} // namespace

// The width callback and maxWidth are passed on to DescribeSetList for the two set pages; the
// other pages ignore them. A page without a case gives an empty text.
QString TFrmSuchen::SearchDescription(
    int page, const std::function<int(const QString &)> &width, int maxWidth) const
{
    QString text;
    // Appends straight to text, so the words follow the order of the calls: with CBInhalt and
    // CBTechInfos checked, the text ends in " in Inhalt Techn. Infos".
    auto tick = [&text](const QCheckBox *box, const QString &word) {
        if (box->isChecked())
            text += word;
    };
    switch (page) {
    case PageTitel:
        return describeTerms(Titel);
    case PageSzenen:
        return describeTerms(Szenen);
    case PageInhalt:
        text = describeTerms(Inhalt) + QStringLiteral(" in");
        tick(CBInhalt, QStringLiteral(" Inhalt"));
        tick(CBKommentar, QStringLiteral(" Kommentar"));
        tick(CBTechInfos, QStringLiteral(" Techn. Infos"));
        return text;
    case PageExtra:
        text = describeTerms(Extra) + QStringLiteral(" in");
        tick(CBExtra[0], QLatin1Char(' ') + DatabaseSettings.ExtraCaption[0]);
        tick(CBExtra[1], QLatin1Char(' ') + DatabaseSettings.ExtraCaption[1]);
        tick(CBExtra[2], QStringLiteral(" Extra-Text C"));
        tick(CBExtra[3], QStringLiteral(" Extra-Text D"));
        return text;
    case PageMusik:
        text = describeTerms(Musik) + QStringLiteral(" in ");
        tick(CBMuTitel, QStringLiteral(" Musik-Titel"));
        tick(CBMuInterpret, QStringLiteral(" Interpret"));
        tick(CBMuQuelle, QStringLiteral(" Quelle"));
        // With neither of these two buttons checked, no limit is written.
        if (RBGema[0]->isChecked())
            text += QStringLiteral(" begrenzt auf: \"GEMA-freie\" Titel");
        else if (RBGema[1]->isChecked())
            text += QStringLiteral(" begrenzt auf: \"GEMA\"-Titel");
        // The trailing separator is for the period, which PrintResults puts behind this text on
        // the same line.
        return text + QStringLiteral(" /  ");
    case PageStichworte:
    case PagePersonen: {
        const TSetControls &first = page == PagePersonen ? Pers1 : Stw1;
        const TSetControls &second = page == PagePersonen ? Pers2 : Stw2;
        text = DescribeSetList(entriesOf(first.List), first.Nicht->isChecked(), width, maxWidth);
        // The sets are always joined by "UND"; an empty second set still
        // shows the joining word.
        return text + QStringLiteral(" UND ")
            + DescribeSetList(entriesOf(second.List), second.Nicht->isChecked(), width, maxWidth);
    }
    default:
        return {};
    }
}

void TFrmSuchen::PrinterSetup()
{
    TZorPrinterSetup setup;
    setup.Execute(this);
    // Read back from the printer after the dialog, whatever Execute returned.
    SBStatus[5]->setText(ZorPrinter().PrinterName());
}

void TFrmSuchen::PrintResults()
{
    const int page = ActivePage();
    TSortListView *list = ListOf(page);
    if (!list || !BtnDrucken->isEnabled())
        return;
    SearchFilterPass pass;
    const_cast<TFrmSuchen *>(this)->prepareSearch(page, pass);
    const TSet40 active = pass.ActiveFilters();
    const TDateFilter dates = readDates();

    TSortListViewPrint how;
    how.Title = QStringLiteral("Suchergebnis");
    how.TooWideLine
        = QStringLiteral("die Ergebnisliste passt aber von der Breite nicht vollständig auf eine Seite.");
    how.CancelCaption = QStringLiteral("&Abbruch");
    // The music tab writes its period on the line of the search.
    const bool music = page == PageMusik;
    how.CaptionLine = music ? 1 : 2;
    // Captures the locals above by reference, so it must not be called once PrintResults has
    // returned.
    how.DrawHeaderLines = [&](TPrinter &printer, int top, int lineHeight) {
        QPainter &painter = printer.GetCanvas().Painter();
        // Multiplied before dividing, since 4 / 10 alone is 0 in whole numbers: a print width of
        // 2000 gives each of the two set lists a limit of 800.
        const int maxWidth = printer.GetPrintWidth() * 4 / 10;
        // The font has to be set before SearchDescription runs, because its width callback
        // measures with this painter.
        printer.GetCanvas().SetFont(NewFont(QStringLiteral("Arial"), 9, fsItalic));
        printer.SetFontSize(9);
        printer.RefreshFont();
        const QString search = QStringLiteral("Suche nach: ")
            + SearchDescription(
                page, [&painter](const QString &t) { return TextWidth(painter, t); }, maxWidth);
        const QString period = DescribePeriod(active.Contains(FltAufnDatum), dates);
        // A line longer than the page is wide (many filters, a long term)
        // ends with an ellipsis at the right margin.
        const auto line = [&](int y, const QString &text) {
            TextOutInColumn(painter, printer.GetPrintLeft(), printer.GetPrintRight(), y, text, 0, true);
        };
        // Starts one line above top: with top 100 and lineHeight 12 the lines lie at 88, 100 and
        // 112, on the music tab at 88 and 100.
        int y = top - lineHeight;
        if (music) {
            line(y, search + period);
        } else {
            line(y, search);
            y += lineHeight;
            line(y, period);
        }
        y += lineHeight;
        line(y, DescribeActiveFilters(active));
    };
    PrintSortListView(this, *list, how);
}
