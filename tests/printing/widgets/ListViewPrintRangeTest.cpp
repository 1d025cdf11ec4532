// A list view printed with pages chosen past its end: no file, and the
// user is told.

#include "DialogSeam.h"
#include "FakePrinters.h"
#include "ImageButtonKinds.h"
#include "PageSelection.h"
#include "ProgramSettings.h"
#include "SortListViewPrint.h"
#include "TPrinter.h"
#include "TSortListView.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(ListViewPrintRangeTest, PagesPastTheEndOfAListViewPrintNothingAndTheUserIsTold)
{
    testsupport::TempFolder temp;
    PrinterScope printers;
    ProgramOptions.PrintDialog = false;
    TSortListView view;
    view.AddColumn("Titel", 200, Qt::AlignLeft, 0, true);
    view.OnGetCellText = [](TSortListView *, int, int row, bool, QString &text) {
        text = QStringLiteral("Titel%1").arg(row + 1);
    };
    int rows[2] = {};
    view.AddItems({ &rows[0], &rows[1] });
    const QString pdf = temp.file("liste.pdf");
    ZorPrinter().SetPdfOutput(pdf, 300);
    TSortListViewPrint how;
    how.Title = QStringLiteral("Ergebnisliste");
    FromPage = 3;
    ToPage = 5;
    {
        DialogAnswers answers;
        answers.Answer(mrOk);
        EXPECT_FALSE(PrintSortListView(nullptr, view, how));
        EXPECT_FALSE(QFile::exists(pdf));
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, QStringLiteral("MsgNichtsGedruckt"));
    }
    FromPage = ToPage = 1;
    {
        DialogAnswers answers;
        EXPECT_TRUE(PrintSortListView(nullptr, view, how));
        EXPECT_TRUE(testsupport::pdfText(pdf).contains(QStringLiteral("Titel2")));
        EXPECT_TRUE(answers.Asked().empty());
    }
    FromPage = ToPage = 0;
    ProgramOptions.PrintDialog = true;
}
