// A list view printed upright where its columns are wider than the page:
// the column that reaches past the right margin is cut there, whatever its
// text and its alignment, and the columns after it are left out.

#include "DialogSeam.h"
#include "FakePrinters.h"
#include "PdfReader.h"
#include "ProgramSettings.h"
#include "SortListViewPrint.h"
#include "TPrinter.h"
#include "TSortListView.h"
#include "testsupport.h"

#include <QFile>
#include <QString>

#include <cmath>

#include <gtest/gtest.h>

namespace {

const QString longText
    = QStringLiteral("Ein langer Titel, der mit jedem Wort weiter nach rechts reicht und noch "
                     "lange kein Ende nimmt, auch dann nicht, wenn die Seite längst zu Ende "
                     "ist, bis er über den Rand des Papiers hinaus liefe");

TEST(ListViewPrintMarginTest, TheColumnReachingPastTheRightMarginEndsThere)
{
    struct Case
    {
        const char *what;
        Qt::Alignment alignment;
        QString text;
        bool cut; // the text is longer than the room left and ends with "…"
    };
    const Case cases[] = {
        { "a long text, left-aligned", Qt::AlignLeft, longText, true },
        { "a long text, right-aligned", Qt::AlignRight, longText, true },
        { "a short text, right-aligned", Qt::AlignRight, QStringLiteral("Schluss"), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder temp;
        ProgramOptions.PrintDialog = false;
        PrinterScope printers;
        const QString pdf = temp.file(QStringLiteral("liste.pdf"));
        ZorPrinter().SetPdfOutput(pdf, 300);
        ZorPrinter().SetOrientation(poPortrait);
        int rows[2] = {};
        TSortListView view;
        view.AddColumn(QStringLiteral("Nr."), 80, Qt::AlignLeft, 0, true);
        // Far wider than the room an upright page leaves after the first.
        view.AddColumn(QStringLiteral("Titel"), 1600, c.alignment, 1, true);
        view.AddColumn(QStringLiteral("Danach"), 100, Qt::AlignLeft, 2, true);
        view.OnGetCellText = [&](TSortListView *, int col, int row, bool, QString &text) {
            text = col == 0 ? QStringLiteral("Z%1").arg(row + 1)
                : col == 1  ? c.text
                            : QStringLiteral("Weggelassen");
        };
        view.AddItems({ &rows[0], &rows[1] });
        TSortListViewPrint how;
        how.Title = QStringLiteral("Ergebnisliste");
        DialogAnswers answers;
        answers.Answer(2); // "&Hochformat": the rows are cut at the right
        ASSERT_TRUE(PrintSortListView(nullptr, view, how));
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Asked().first().name, QStringLiteral("DlgOrientierung"));

        const double right = ZorPrinter().GetPrintRight() * 72.0 / ZorPrinter().PixelsPerInchX();
        const auto words = testsupport::pdfWords(pdf);
        const testsupport::PdfWord *row = testsupport::findWord(words, QStringLiteral("Z2"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(testsupport::findWord(words, QStringLiteral("Weggelassen")), nullptr);
        // The last word of the second row.
        double rowEnd = 0;
        QString last;
        for (const testsupport::PdfWord &word : words) {
            EXPECT_LE(word.xMax, right + 0.5) << word.text.toStdString();
            if (word.page == row->page && std::abs(word.yMin - row->yMin) < 1 && word.xMax > rowEnd) {
                rowEnd = word.xMax;
                last = word.text;
            }
        }
        // The cut text ends at the margin, the rest of it given as "…".
        if (c.cut) {
            EXPECT_TRUE(last.endsWith(QChar(0x2026))) << last.toStdString();
            EXPECT_GT(rowEnd, right - 20) << last.toStdString();
        } else {
            EXPECT_EQ(last, QStringLiteral("Schluss"));
            EXPECT_GT(rowEnd, right - 20);
        }
    }
    ProgramOptions.PrintDialog = true;
}

} // namespace

namespace {

// Escape at the orientation question is its cancelling button: the search
// window's "&Abbruch" and the organizing window's "&Abbrechen" alike.
TEST(ListViewPrintMarginTest, EscapeAtTheOrientationQuestionCancelsThePrint)
{
    for (const QString &caption : { QStringLiteral("&Abbruch"), QStringLiteral("&Abbrechen") }) {
        SCOPED_TRACE(caption.toStdString());
        testsupport::TempFolder temp;
        ProgramOptions.PrintDialog = false;
        PrinterScope printers;
        const QString pdf = temp.file(QStringLiteral("liste.pdf"));
        ZorPrinter().SetPdfOutput(pdf, 300);
        ZorPrinter().SetOrientation(poPortrait);
        int row = 0;
        TSortListView view;
        view.AddColumn(QStringLiteral("Titel"), 2500, Qt::AlignLeft, 0, true);
        view.OnGetCellText = [](TSortListView *, int, int, bool, QString &text) { text = longText; };
        view.AddItems({ &row });
        TSortListViewPrint how;
        how.Title = QStringLiteral("Ergebnisliste");
        how.CancelCaption = caption;
        DialogAnswers answers;
        answers.Escape();
        EXPECT_FALSE(PrintSortListView(nullptr, view, how));
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, QStringLiteral("DlgOrientierung"));
        EXPECT_EQ(answers.Last().cancelButton, 3);
        EXPECT_FALSE(QFile::exists(pdf));
        ProgramOptions.PrintDialog = true;
    }
}

} // namespace
