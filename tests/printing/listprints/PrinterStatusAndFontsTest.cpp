// What the print window shows of the printer and the list fonts: the
// printer a job goes to, whichever dialog chose it, and the list tabs'
// default label font.
#include "ListPrintWindowFixture.h"

#include "TFrmPrintOptions.h"
#include "TImgButton.h"
#include "TListFontPanel.h"
#include "TSEListen.h"
#include "TSInhalt.h"
#include "TSMListen.h"
#include "TZorPrinterSetup.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

#include <algorithm>

namespace {

class PrinterStatusAndFontsTest : public ListPrintWindowFixture
{
protected:
    void TearDown() override
    {
        FrmPrintOptions()->SetExecHook({});
        TZorPrinterSetup::SetRunner({});
        ListPrintWindowFixture::TearDown();
    }
};

// "Einrichten..." of "Druckoptionen" switches to a PDF file: the job goes
// there, and the status bar says so at once.
TEST_F(PrinterStatusAndFontsTest, ThePrinterChosenInThePrintOptionsShowsInTheStatusBar)
{
    start();
    PrinterScope queues({ "PDF", "Laser" }, "PDF", {}, temp.path());
    Cassettes(1);
    form->show();
    TFrmDrucken *w = Open(TFrmDrucken::TabInhalt);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SBStatus[5]->text(), QStringLiteral("PDF"));
    const QString pdf = temp.file(QStringLiteral("inhalt.pdf"));
    TZorPrinterSetup::SetRunner([&](QPrintDialog &dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    ProgramOptions.PrintDialog = true;
    FrmPrintOptions()->SetExecHook([](TFrmPrintOptions &options) {
        QTest::mouseClick(options.BtnEinrichten, Qt::LeftButton);
        return int(mrOk);
    });
    DialogAnswers answers;
    QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(ZorPrinter().IsPdfOutput());
    const QString shown = ZorPrinter().GetPrinters().at(ZorPrinter().GetPrinterIndex());
    EXPECT_NE(shown, QStringLiteral("PDF"));
    EXPECT_EQ(w->SBStatus[5]->text(), shown);
}

// "Querformat" chosen in the set-up: the single-line and the multi-line
// list come out across (842 x 595 pt), laid out to that width and inside
// their margins, and the status bar goes on saying "Querformat". A table of
// contents prints upright, and the status bar says so once it has.
TEST_F(PrinterStatusAndFontsTest, ListsPrintInTheOrientationTheStatusBarShows)
{
    start();
    PrinterScope queues({ "PDF" }, "PDF", {}, temp.path());
    ProgramOptions.PrintDialog = false;
    const std::vector<TMediumInfo *> tapes = Cassettes(2);
    Recording(tapes[1],
        QStringLiteral("Ein Titel, so lang wie eine Aufnahme ihn haben darf, und noch länger"), 3600, 600);
    form->show();
    TFrmDrucken *w = Open(TFrmDrucken::TabEListen);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(RangeUpTo(w, 2));
    PdfTarget(QStringLiteral("vorher"));
    ASSERT_EQ(ZorPrinter().GetOrientation(), poPortrait);
    TZorPrinterSetup::SetRunner([](QPrintDialog &dialog) {
        dialog.printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(w->BtnDrucker, Qt::LeftButton);
    ASSERT_EQ(w->SBStatus[7]->text(), QStringLiteral("Querformat"));

    struct Case
    {
        const char *name;
        int tab;
        QDoubleSpinBox *left;
        QDoubleSpinBox *right;
    };
    const Case cases[] = {
        { "einzeilig", TFrmDrucken::TabEListen, w->findChild<TSEListen *>()->FIEListLinks,
            w->findChild<TSEListen *>()->FIEListRechts },
        { "mehrzeilig", TFrmDrucken::TabMListen, w->findChild<TSMListen *>()->FIMListLinks,
            w->findChild<TSMListen *>()->FIMListRechts },
    };
    DialogAnswers answers;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.tab);
        ASSERT_EQ(w->ActiveTab(), c.tab);
        const QString pdf = PdfTarget(QString::fromLatin1(c.name));
        QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(pdf));
        const QImage page = testsupport::pdfPageImage(pdf, 1, 72);
        EXPECT_EQ(page.size(), QSize(842, 595));
        const double mm = 72 / 25.4;
        const auto words = testsupport::pdfWords(pdf);
        ASSERT_NE(testsupport::findWord(words, QStringLiteral("Film")), nullptr);
        double widest = 0;
        for (const testsupport::PdfWord &word : words) {
            EXPECT_GE(word.xMin, c.left->value() * mm - 0.5) << word.text.toStdString();
            EXPECT_LE(word.xMax, 842 - c.right->value() * mm + 0.5) << word.text.toStdString();
            widest = std::max(widest, word.xMax);
        }
        // The page number and the date stand at the right margin across.
        EXPECT_GT(widest, 842 - c.right->value() * mm - 20);
        EXPECT_EQ(w->SBStatus[7]->text(), QStringLiteral("Querformat"));
    }
    EXPECT_TRUE(answers.Asked().empty());

    Open(TFrmDrucken::TabInhalt);
    const QString contents = PdfTarget(QStringLiteral("inhalt"));
    QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
    EXPECT_EQ(testsupport::pdfPageImage(contents, 1, 72).size(), QSize(595, 842));
    EXPECT_EQ(ZorPrinter().GetOrientation(), poPortrait);
    EXPECT_EQ(w->SBStatus[7]->text(), QStringLiteral("Hochformat"));
}

// Never chosen, the labels of the list tabs print in Times New Roman 10,
// the texts in Arial 10.
TEST_F(PrinterStatusAndFontsTest, TheListLabelFontStartsAsTimesNewRoman)
{
    start();
    Cassettes(1);
    TFrmDrucken *w = Open(TFrmDrucken::TabMListen);
    ASSERT_NE(w, nullptr);
    TListFontPanel *fonts = w->findChild<TSMListen *>()->PnFonts;
    EXPECT_EQ(fonts->LabelFont, (TFont { QStringLiteral("Times New Roman"), 10, 0, 0 }));
    EXPECT_EQ(fonts->ValueFont, (TFont { QStringLiteral("Arial"), 10, 0, 0 }));
    EXPECT_TRUE(fonts->TxtLstLabel->text().startsWith(QStringLiteral("Times New Roman")))
        << fonts->TxtLstLabel->text().toStdString();
}

} // namespace
