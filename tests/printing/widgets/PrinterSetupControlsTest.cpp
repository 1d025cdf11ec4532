// The printer set-up as a user sees it: every control it offers acts, or is
// not offered, and the PDF file it proposes can be written.

#include "FakePrinters.h"
#include "ImageButtonKinds.h"
#include "PdfReader.h"
#include "TPrinter.h"
#include "TZorPrinterSetup.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString printToFileItem()
{
    return QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
}

template<class W> W *control(QWidget &dialog, const char *name)
{
    return dialog.findChild<W *>(QLatin1String(name));
}

// Runs the set-up dialog shown, lets `act` do what the user does and
// confirms it with its button.
int runSetup(const std::function<void(QPrintDialog &)> &act)
{
    TZorPrinterSetup::SetRunner([act](QPrintDialog &dialog) {
        dialog.show();
        act(dialog);
        // A question of Qt's about the file (a folder that cannot be written)
        // fails the test instead of waiting for an answer.
        QTimer::singleShot(0, &dialog, [&dialog] {
            QWidget *question = QApplication::activeModalWidget();
            if (question && question != &dialog) {
                ADD_FAILURE() << "asked: " << question->windowTitle().toStdString() << " "
                              << (question->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))
                                         ? question->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))
                                               ->text()
                                               .toStdString()
                                         : std::string());
                question->close();
            }
        });
        QTest::mouseClick(
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog.result();
    });
    TZorPrinterSetup setup;
    const int result = setup.Execute();
    TZorPrinterSetup::SetRunner(nullptr);
    return result;
}

void chooseFileOutput(QPrintDialog &dialog)
{
    auto *printers = control<QComboBox>(dialog, "printers");
    ASSERT_NE(printers, nullptr);
    printers->setCurrentIndex(printers->findText(printToFileItem()));
}

} // namespace

// After a list whose title holds "/" went to a queue, the set-up's PDF file
// output proposes a file in an existing folder, and OK takes it.
TEST(PrinterSetupControlsTest, TheProposedPdfFileNameHoldsNoSlashOfTheTitle)
{
    PrinterScope scope({ "PDF" }, "PDF");
    TPrinter &printer = ZorPrinter();
    ASSERT_FALSE(printer.IsPdfOutput());
    // As the last job, a list, left the document name.
    printer.GetHandle().setDocName(QStringLiteral("Liste Medien-Nr./Pos. / Aufn."));
    QString proposed;
    QString atOpen;
    ASSERT_EQ(runSetup([&](QPrintDialog &dialog) {
        // Greyed while the queue is chosen, it is the same proposal.
        atOpen = control<QLineEdit>(dialog, "filename")->text();
        chooseFileOutput(dialog);
        proposed = control<QLineEdit>(dialog, "filename")->text();
    }),
        mrOk);
    const QFileInfo file(proposed);
    EXPECT_EQ(file.fileName(), QStringLiteral("Liste Medien-Nr.-Pos. - Aufn.pdf")) << proposed.toStdString();
    EXPECT_EQ(atOpen, proposed);
    EXPECT_TRUE(QFileInfo(file.absolutePath()).isDir()) << proposed.toStdString();
    EXPECT_TRUE(QFileInfo(file.absolutePath()).isWritable()) << proposed.toStdString();
    ASSERT_TRUE(printer.IsPdfOutput());
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("PDF an ") + proposed);
    QFile::remove(proposed);
    EXPECT_EQ(FileNameOfTitle(QStringLiteral("a/b\u0000c. ")), QStringLiteral("a-bc"));
    EXPECT_EQ(FileNameOfTitle(QString()), QStringLiteral("Druck"));
}

// The pages are chosen in "Druckoptionen", the margins are the prints' own,
// and a PDF file holds each page once: those controls are not offered.
TEST(PrinterSetupControlsTest, ControlsThatWouldDoNothingAreNotOffered)
{
    testsupport::TempFolder temp;
    PrinterScope scope({ "PDF" }, "PDF", {}, temp.path());
    bool queueCopies = false;
    bool queueListed = false;
    bool rangeOffered = true;
    bool fileCopies = true;
    int fileCopyValue = 0;
    bool fileOrder = true;
    bool marginsOffered = true;
    bool pageSizeOffered = false;
    bool jobOptionsOffered = false;
    const QString pdf = temp.file("zweimal.pdf");
    ASSERT_EQ(runSetup([&](QPrintDialog &dialog) {
        auto *printers = control<QComboBox>(dialog, "printers");
        auto *copies = control<QSpinBox>(dialog, "copies");
        ASSERT_TRUE(printers && copies);
        // Hidden itself; its tab shows once "Einstellungen >>" is pressed.
        rangeOffered = !control<QWidget>(dialog, "gbPrintRange")->isHidden();
        // A queue of the print system prints copies itself.
        queueListed = printers->findText(printToFileItem()) != 0;
        if (queueListed) {
            printers->setCurrentIndex(0);
            queueCopies = copies->isEnabled();
        }
        // Typed as a user types: a box that is not offered takes nothing.
        copies->setFocus();
        QTest::keyClick(copies, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(copies, QStringLiteral("2"));
        chooseFileOutput(dialog);
        fileCopies = copies->isEnabled();
        fileCopyValue = copies->value();
        fileOrder = control<QWidget>(dialog, "collate")->isEnabled()
            || control<QWidget>(dialog, "reverse")->isEnabled();
        auto *name = control<QLineEdit>(dialog, "filename");
        name->selectAll();
        QTest::keyClicks(name, pdf);
        // The page set-up of the printer's properties.
        QTimer::singleShot(0, [&] {
            QWidget *properties = QApplication::activeModalWidget();
            ASSERT_NE(properties, &dialog);
            ASSERT_NE(properties, nullptr);
            auto *top = control<QWidget>(*properties, "topMargin");
            ASSERT_NE(top, nullptr);
            marginsOffered = top->isEnabled();
            pageSizeOffered = control<QWidget>(*properties, "pageSizeCombo")->isEnabled();
            if (auto *job = control<QWidget>(*properties, "QCupsJobWidget"))
                jobOptionsOffered = job->isEnabled();
            properties->close();
        });
        control<QPushButton>(dialog, "properties")->click();
    }),
        mrOk);
    EXPECT_FALSE(rangeOffered) << "the page range of the set-up";
    if (queueListed) {
        EXPECT_TRUE(queueCopies) << "copies for a queue";
    }
    EXPECT_FALSE(fileCopies) << "copies for a PDF file";
    EXPECT_EQ(fileCopyValue, 1);
    EXPECT_FALSE(fileOrder) << "collation and reverse order for a PDF file";
    EXPECT_FALSE(marginsOffered) << "the page set-up's margins";
    EXPECT_TRUE(pageSizeOffered) << "the paper size acts";
    EXPECT_FALSE(jobOptionsOffered) << "the print system's job options for a PDF file";

    // What the dialog shows is what the file gets: one copy.
    TPrinter &printer = ZorPrinter();
    ASSERT_EQ(printer.PrinterName(), QStringLiteral("PDF an ") + pdf);
    EXPECT_EQ(printer.GetHandle().copyCount(), 1);
    printer.BeginDoc();
    printer.TextOutAligned(300, 300, QStringLiteral("Seite"), 0);
    printer.EndDoc();
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
}
