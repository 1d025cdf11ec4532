// What the print window shows of the printer and the list fonts: the
// printer a job goes to, whichever dialog chose it, and the list tabs'
// default label font.
#include "ListPrintWindowFixture.h"

#include "TFrmPrintOptions.h"
#include "TImgButton.h"
#include "TListFontPanel.h"
#include "TSInhalt.h"
#include "TSMListen.h"
#include "TZorPrinterSetup.h"

#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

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
