/*
 * Prints the lending window's list for one borrower to a PDF and checks page numbering, page
 * selection, cancelling and the question about orientation. Lent fills the window, Click sends its
 * list to a fresh file and hands back the path, and the tests read that file or check that it is
 * absent. Lent has to run first, since Click expects the print button to be enabled already.
 */
#include "LendingFixture.h"

#include "FakePrinters.h"
#include "InstallListPrints.h"
#include "PageSelection.h"
#include "PdfReader.h"
#include "PrintRunWatcher.h"
#include "TDataComboBox.h"
#include "TImgButton.h"
#include "TSLVHeader.h"
#include "TSortListView.h"

#include <QFile>
#include <QTest>

namespace {

class LendingListPrintTest : public LendingFixture
{
protected:
    void SetUp() override
    {
        LendingFixture::SetUp();
        InstallListPrints();
        ProgramOptions.PrintDialog = false;
        // SeveralPagesCountedExactly leaves the range at page 2, so each test starts by opening it
        // again.
        FromPage = ToPage = 0;
        OddPages = EvenPages = true;
        // The clock stands one day after the later date that Lent gives its lendings, so the
        // results do not depend on the day the tests run.
        now = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    }
    void TearDown() override
    {
        SetLendingListPrint({});
        ProgramOptions.PrintDialog = true;
        LendingFixture::TearDown();
    }
    // A borrower with the lendings of the media 1 to count, the window
    // showing them.
    TFrmVerleihVerw &Lent(int count)
    {
        TVerlPerson *anna = Borrower(QStringLiteral("Adler"), QStringLiteral("Anna"));
        for (int i = 1; i <= count; ++i)
            Lending(Medium(i, QStringLiteral("Film %1").arg(i)), anna, QDate(2026, 2, 1), QDate(2026, 3, 1));
        TFrmVerleihVerw &w = Window();
        w.CBAusleiher->SetSelectedData(anna);
        // Called directly once the borrower is selected, so the list shows the lendings before a
        // test counts or prints them.
        w.CBAusleiherChange();
        return w;
    }
    QString Click(TFrmVerleihVerw &w, const QString &name)
    {
        const QString file = home.file(name + QStringLiteral(".pdf"));
        ZorPrinter().SetPdfOutput(file, 600);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method
        // returns a QString.
        EXPECT_TRUE(w.BtnInfoDrucken->isEnabled());
        QTest::mouseClick(w.BtnInfoDrucken, Qt::LeftButton);
        return file;
    }
    PrinterScope printers;
};

TEST_F(LendingListPrintTest, OnePageHasNoPageNumber)
{
    TFrmVerleihVerw &w = Lent(3);
    const QString file = Click(w, QStringLiteral("one"));
    EXPECT_EQ(testsupport::pdfPageCount(file), 1);
    const QString text = testsupport::pdfText(file);
    EXPECT_TRUE(text.contains("Liste der ausgeliehenen Medien")) << text.toStdString();
    EXPECT_FALSE(text.contains("Seite"));
    for (const char *number : { "001", "002", "003" })
        EXPECT_TRUE(text.contains(number)) << number;
}

TEST_F(LendingListPrintTest, SeveralPagesCountedExactly)
{
    TFrmVerleihVerw &w = Lent(140);
    const QString file = Click(w, QStringLiteral("many"));
    const int pages = testsupport::pdfPageCount(file);
    ASSERT_GE(pages, 2);
    // The text has a form feed between pages. Below, value() gives an empty string for a sheet
    // that is missing, so the check fails instead of reading past the list.
    const QStringList sheets = testsupport::pdfText(file).split(QChar('\f'), Qt::SkipEmptyParts);
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(sheets.value(p - 1).contains(QStringLiteral("Seite %1/%2").arg(p).arg(pages))) << p;
    // Only page 2: one sheet, numbered as in the whole list.
    FromPage = ToPage = 2;
    // The total still has to come from the whole list: with three pages in all, the single sheet
    // reads "Seite 2/3", not "Seite 1/1".
    const QString second = Click(w, QStringLiteral("second"));
    EXPECT_EQ(testsupport::pdfPageCount(second), 1);
    EXPECT_TRUE(testsupport::pdfText(second).contains(QStringLiteral("Seite 2/%1").arg(pages)));
}

// The lending window has no print panel: the run shows its own box, its bar
// rises with the rows, and "Druck abbrechen" there ends the print before the
// next row and leaves no document.
TEST_F(LendingListPrintTest, CancelInTheRunsBoxAbortsTheList)
{
    TFrmVerleihVerw &w = Lent(140);
    const int rows = w.LVVerlInfos->GetItemCount();
    // Keeps the list's end far from bar value 40, where cancel is pressed, so an early stop can be
    // told from a finished run.
    ASSERT_GT(rows, 100);
    PrintRunWatcher user(40, PrintRunWatcher::PressCancel);
    const QString file = Click(w, QStringLiteral("abbruch"));
    user.ExpectStoppedEarly(rows);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(ZorPrinter().Printing());
}

TEST_F(LendingListPrintTest, AWideListAsksForLandscape)
{
    TFrmVerleihVerw &w = Lent(2);
    // One column this wide no longer fits across a portrait page, which is what brings up the
    // question.
    w.LVVerlInfos->Columns()[0]->SetWidth(3000);
    ZorPrinter().SetPdfOutput(home.file("first.pdf"), 600);
    ZorPrinter().SetOrientation(poPortrait);
    DialogAnswers answers;
    // Answers count the buttons from 1 in the order checked below: 3 is "Abbrechen", and 1 further
    // down is "Querformat".
    answers.Answer(3);
    const QString cancelled = Click(w, QStringLiteral("cancelled"));
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "DlgOrientierung");
    EXPECT_EQ(answers.Last().title, "Drucken der Ergebnisliste ...");
    EXPECT_EQ(answers.Last().buttons, QStringList({ "&Querformat", "&Hochformat", "&Abbrechen" }));
    EXPECT_TRUE(
        answers.Last().text.startsWith("Die Seite(n) soll(en) im \"Hochformat\" ausgedruckt werden,\n"));
    EXPECT_FALSE(QFile::exists(cancelled));

    answers.Answer(1);
    const QString landscape = Click(w, QStringLiteral("landscape"));
    const QImage page = testsupport::pdfPageImage(landscape, 1, 20);
    EXPECT_GT(page.width(), page.height());
    // The printer outlives the test, so the orientation chosen by the answer is taken back.
    ZorPrinter().SetOrientation(poPortrait);
}

} // namespace
