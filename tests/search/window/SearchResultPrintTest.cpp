#include "ShellFixture.h"

#include "DialogSeam.h"
#include "FakePrinters.h"
#include "InstallSearchWindow.h"
#include "PageSelection.h"
#include "PdfReader.h"
#include "PrintRunWatcher.h"
#include "ProgramSettings.h"
#include "TFrmSuchen.h"
#include "TPrinter.h"
#include "TSLVHeader.h"
#include "TSortListView.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

using testsupport::pdfPageCount;
using testsupport::pdfText;

class SearchResultPrintTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallSearchWindow();
    }
    void TearDown() override
    {
        FromPage = ToPage = 0;
        OddPages = EvenPages = true;
        ProgramOptions.PrintDialog = true;
        ShellFixture::TearDown();
    }

    // A cassette of `count` recordings "Film 001" ... and the title tab
    // searched for "film".
    TFrmSuchen *searchFilms(int count)
    {
        start();
        // The page-range dialog has its own tests.
        ProgramOptions.PrintDialog = false;
        TMediumInfo *m = Cassette(1, 100000);
        for (int i = 1; i <= count; ++i)
            Recording(m, QStringLiteral("Film %1").arg(i, 3, 10, QLatin1Char('0')), i * 60, 60);
        return search(QStringLiteral("film"));
    }

    TFrmSuchen *search(const QString &term)
    {
        form->ShowViewNumber(ViewSuchen, PageTitel);
        TFrmSuchen *w = FrmSuchen();
        w->Titel.Term1.Edit->clear();
        QTest::keyClicks(w->Titel.Term1.Edit, term);
        QTest::keyClick(w->Titel.Term1.Edit, Qt::Key_Return);
        return w;
    }

    // How many rows a printed page of the title list holds: the first page
    // of a longer list, counted in the PDF.
    int rowsPerPage()
    {
        TFrmSuchen *w = searchFilms(120);
        FromPage = ToPage = 1;
        const QString pdf = printToPdf(w, QStringLiteral("probe.pdf"));
        FromPage = ToPage = 0;
        // Each row begins with its title, "Film" and a number.
        const auto words = testsupport::pdfWords(pdf);
        static const QRegularExpression number(QStringLiteral("^\\d{3}$"));
        int rows = 0;
        for (size_t i = 0; i + 1 < words.size(); ++i)
            rows += words[i].text == QStringLiteral("Film") && number.match(words[i + 1].text).hasMatch();
        return rows;
    }

    // Landscape holds the title list without the orientation question.
    QString printToPdf(TFrmSuchen *w, const QString &name, TPrinterOrientation orientation = poLandscape)
    {
        const QString file = temp.file(name);
        ZorPrinter().SetPdfOutput(file, 300);
        ZorPrinter().SetOrientation(orientation);
        QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
        return file;
    }

    PrinterScope printers;
    // A question no test expects fails the test instead of waiting.
    DialogAnswers unexpected;
};

// The search window has no print panel: the run shows its own box, its bar
// rises with the rows, and "Druck abbrechen" there ends the print before the
// next row and leaves no document.
TEST_F(SearchResultPrintTest, CancelInTheRunsBoxAbortsTheResultList)
{
    TFrmSuchen *w = searchFilms(300);
    ASSERT_EQ(w->LVTitel->GetItemCount(), 300);
    PrintRunWatcher user(60, PrintRunWatcher::PressCancel);
    const QString pdf = printToPdf(w, QStringLiteral("abbruch.pdf"));
    user.ExpectStoppedEarly(300);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(ZorPrinter().Printing());
    EXPECT_TRUE(unexpected.Asked().empty());
    // Nothing of the run is left: the next print is whole.
    const QString again = printToPdf(w, QStringLiteral("wieder.pdf"));
    EXPECT_GE(pdfPageCount(again), 2);
}

TEST_F(SearchResultPrintTest, TheHeaderNamesTheSearchThePeriodAndTheActiveFilters)
{
    TFrmSuchen *w = searchFilms(3);
    ASSERT_EQ(w->LVTitel->GetItemCount(), 3);
    w->Titel.Term1.Modes[SuchModusAnfang - 1]->setChecked(true);
    w->Titel.Term2.Edit->setText(QStringLiteral("Krimi"));
    w->Titel.Term2.Nicht->setChecked(true);
    w->Titel.Oder->setChecked(true);
    const QString pdf = printToPdf(w, QStringLiteral("kopf.pdf"));
    const QString text = pdfText(pdf).simplified();
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Suchergebnis"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Suche nach: \"film...\" ODER NICHT \"...Krimi...\"")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Aufnahme-Zeitraum: < beliebig >"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Aktive Filter:"))) << qPrintable(text);
    for (const char *title : { "Film 001", "Film 002", "Film 003" })
        EXPECT_TRUE(text.contains(QString::fromLatin1(title))) << title;
    // A list that fits on one page prints no page number.
    EXPECT_FALSE(text.contains(QStringLiteral("Seite 1/"))) << qPrintable(text);
}

TEST_F(SearchResultPrintTest, APageRangePrintsOnlyItsPagesWithAnExactPageCount)
{
    TFrmSuchen *w = searchFilms(200);
    ASSERT_EQ(w->LVTitel->GetItemCount(), 200);
    const QString all = printToPdf(w, QStringLiteral("alle.pdf"));
    const int pages = pdfPageCount(all);
    ASSERT_GE(pages, 3);
    const QString allText = pdfText(all);
    // The last page is the count's last: never "Seite 4/3".
    EXPECT_TRUE(allText.contains(QStringLiteral("Seite %1/%1").arg(pages))) << qPrintable(allText);
    EXPECT_FALSE(allText.contains(QStringLiteral("Seite %1/").arg(pages + 1)));
    EXPECT_TRUE(allText.contains(QStringLiteral("Film 200")));

    FromPage = ToPage = 2;
    const QString second = printToPdf(w, QStringLiteral("zwei.pdf"));
    EXPECT_EQ(pdfPageCount(second), 1);
    const QString text = pdfText(second);
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2/%1").arg(pages))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Film 001")));
    EXPECT_FALSE(text.contains(QStringLiteral("Film 200")));
}

// A list just past a page boundary: its last page holds one row, and every
// page counts the pages printed.
TEST_F(SearchResultPrintTest, AListOneRowPastTwoPagesPrintsThreeAndSaysSo)
{
    const int perPage = rowsPerPage();
    ASSERT_GT(perPage, 10);
    TMediumInfo *m = Cassette(2, 100000);
    const int count = 2 * perPage + 1;
    for (int i = 1; i <= count; ++i)
        Recording(m, QStringLiteral("Krimi %1").arg(i, 3, 10, QLatin1Char('0')), i * 60, 60);
    TFrmSuchen *w = search(QStringLiteral("krimi"));
    ASSERT_EQ(w->LVTitel->GetItemCount(), count);
    const QString pdf = printToPdf(w, QStringLiteral("drei.pdf"));
    ASSERT_EQ(pdfPageCount(pdf), 3);
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(pages.value(page - 1).contains(QStringLiteral("Seite %1/3").arg(page)))
            << qPrintable(pages.value(page - 1));
    const QString last = QStringLiteral("Krimi %1").arg(count, 3, 10, QLatin1Char('0'));
    EXPECT_TRUE(pages.value(2).contains(last));
    EXPECT_FALSE(pages.value(1).contains(last));
}

// Every page of a result is printed in the same ink: the share of dark
// pixels among the inked ones is the same on the first page as on the
// others, also when the range leaves the first page out.
TEST_F(SearchResultPrintTest, EveryPageOfAResultIsPrintedInTheSameInk)
{
    const int perPage = rowsPerPage();
    ASSERT_GT(perPage, 10);
    TMediumInfo *m = Cassette(2, 100000);
    const int count = 3 * perPage;
    for (int i = 1; i <= count; ++i)
        Recording(m, QStringLiteral("Krimi %1").arg(i, 3, 10, QLatin1Char('0')), i * 60, 60);
    TFrmSuchen *w = search(QStringLiteral("krimi"));
    ASSERT_EQ(w->LVTitel->GetItemCount(), count);
    auto darkShare = [](const QImage &page) {
        const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
        int inked = 0, dark = 0;
        for (int y = 0; y < grey.height(); ++y) {
            const uchar *line = grey.constScanLine(y);
            for (int x = 0; x < grey.width(); ++x) {
                inked += line[x] < 224;
                dark += line[x] < 96;
            }
        }
        return inked > 0 ? double(dark) / inked : 0.0;
    };
    const struct
    {
        int from, to;
    } ranges[] = { { 0, 0 }, { 2, 3 } };
    for (const auto &range : ranges) {
        SCOPED_TRACE(range.from);
        FromPage = range.from;
        ToPage = range.to;
        const QString pdf = printToPdf(w, QStringLiteral("tinte-%1.pdf").arg(range.from));
        const int pages = pdfPageCount(pdf);
        ASSERT_EQ(pages, range.from == 0 ? 3 : 2);
        std::vector<double> shares;
        for (int page = 1; page <= pages; ++page)
            shares.push_back(darkShare(testsupport::pdfPageImage(pdf, page, 150)));
        const auto [least, most] = std::minmax_element(shares.begin(), shares.end());
        EXPECT_LE(*most - *least, 0.1) << ::testing::PrintToString(shares);
        EXPECT_GT(*least, 0.2) << ::testing::PrintToString(shares);
    }
}

TEST_F(SearchResultPrintTest, AListWiderThanAPortraitPageAsksForTheOrientation)
{
    TFrmSuchen *w = searchFilms(2);
    w->LVTitel->Columns()[0]->SetWidth(2500);
    struct Case
    {
        int answer;
        bool printed;
        TPrinterOrientation orientation;
    };
    for (const Case &c :
        { Case { 3, false, poPortrait }, Case { 2, true, poPortrait }, Case { 1, true, poLandscape } }) {
        DialogAnswers answers;
        answers.Answer(c.answer);
        const QString pdf = printToPdf(w, QStringLiteral("breit-%1.pdf").arg(c.answer), poPortrait);
        ASSERT_EQ(answers.Asked().size(), 1) << c.answer;
        const AskedDialog &asked = answers.Asked().first();
        EXPECT_EQ(asked.name, QStringLiteral("DlgOrientierung"));
        EXPECT_EQ(asked.title, QStringLiteral("Drucken der Ergebnisliste ..."));
        EXPECT_EQ(asked.buttons, QStringList({ "&Querformat", "&Hochformat", "&Abbruch" }));
        EXPECT_EQ(asked.text,
            QStringLiteral("Die Seite(n) soll(en) im \"Hochformat\" ausgedruckt werden,\n"
                           "die Ergebnisliste passt aber von der Breite nicht vollständig auf eine Seite.\n\n"
                           "Soll(en) die Seite(n) im \"Querformat\" ausgedruckt werden\n"
                           "oder soll die Ausrichtung beibehalten werden, auch wenn\n"
                           "dann die Zeilen ggf. rechts abgeschnitten werden?\n\n"
                           "Sie können den Druck auch abbrechen und Spalten\n"
                           "der Ergebnisliste ausblenden bzw. deren Breite verringern."));
        EXPECT_EQ(QFile::exists(pdf), c.printed) << c.answer;
        EXPECT_EQ(ZorPrinter().GetOrientation(), c.orientation) << c.answer;
    }
}

// Nothing of the result list runs off the paper: the column that reaches
// past the right margin (15 mm) is cut there and the ones after it are left
// out, upright (the orientation kept) and across; every word printed ends
// inside the margin, the header's too.
TEST_F(SearchResultPrintTest, NothingIsPrintedPastTheRightMargin)
{
    TFrmSuchen *w = searchFilms(90);
    ASSERT_EQ(w->LVTitel->GetItemCount(), 90);
    TSLVHeaderSections &columns = w->LVTitel->Columns();
    // Wider than a page across: the second column alone nearly fills it.
    columns[1]->SetWidth(900);
    // Every filter activated and chosen: the header's line naming them is
    // longer than a page is wide.
    for (int n = 0; n < 40; ++n)
        w->ActivationSet.Include(n);
    for (QCheckBox *box : w->GBFilter->findChildren<QCheckBox *>())
        box->setChecked(true);
    for (TPrinterOrientation orientation : { poPortrait, poLandscape }) {
        SCOPED_TRACE(orientation == poPortrait ? "portrait" : "landscape");
        DialogAnswers answers;
        if (orientation == poPortrait)
            answers.Answer(2); // "&Hochformat": the rows are cut at the right
        const QString pdf = printToPdf(w, QStringLiteral("rand-%1.pdf").arg(int(orientation)), orientation);
        ASSERT_EQ(ZorPrinter().GetOrientation(), orientation);
        const double right = ZorPrinter().GetPrintRight() * 72.0 / ZorPrinter().PixelsPerInchX();
        const auto words = testsupport::pdfWords(pdf);
        ASSERT_GT(words.size(), 90u);
        ASSERT_NE(testsupport::findWord(words, QStringLiteral("Film")), nullptr);
        for (const testsupport::PdfWord &word : words)
            EXPECT_LE(word.xMax, right + 0.5) << word.text.toStdString() << " on page " << word.page;
        // The columns after the one cut are left out.
        EXPECT_EQ(testsupport::findWord(words, columns[2]->Caption()), nullptr);
        EXPECT_TRUE(testsupport::pdfText(pdf).contains(QStringLiteral("Aktive Filter: Kategorie")));
    }
}

TEST_F(SearchResultPrintTest, TheSearchDescriptionOfEachTab)
{
    TFrmSuchen *w = searchFilms(1);
    const auto width = [](const QString &t) { return int(t.size()); };
    w->Inhalt.Term1.Edit->setText(QStringLiteral("Mord"));
    w->CBKommentar->setChecked(true);
    EXPECT_EQ(
        w->SearchDescription(PageInhalt, width, 100), QStringLiteral("\"...Mord...\" in Inhalt Kommentar"));
    w->Musik.Term1.Edit->setText(QStringLiteral("Bach"));
    w->CBMuInterpret->setChecked(true);
    w->RBGema[0]->setChecked(true);
    EXPECT_EQ(w->SearchDescription(PageMusik, width, 100),
        QStringLiteral("\"...Bach...\" in  Musik-Titel Interpret begrenzt auf: \"GEMA-freie\" Titel /  "));
    EXPECT_EQ(w->SearchDescription(PageStichworte, width, 100), QStringLiteral(" UND "));
}

TEST_F(SearchResultPrintTest, TheStatusBarNamesThePrinterTheResultGoesTo)
{
    // The desktop's default is a queue named "PDF"; the program prints to a
    // PDF file of its own.
    PrinterScope queues({ "PDF", "Laser" }, "PDF", {}, temp.path());
    start();
    const QString file = temp.file("ergebnis.pdf");
    ZorPrinter().SetPdfOutput(file, 300);
    form->ShowViewNumber(ViewSuchen, PageTitel);
    TFrmSuchen *w = FrmSuchen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SBStatus[5]->text(), "PDF an " + file);
}

} // namespace
