/*
 * Printer set-up, font choice and row printing are tested here without a user at the screen. A
 * runner installed beforehand receives the Qt dialog, changes it and returns its result code,
 * which Execute or ChooseFont then turns into a changed printer or font, or into a cancel. The
 * runners and the printer object are shared by the whole process, so tests open a PrinterScope for
 * the printer and remove their runner at the end.
 */
#include "ChooseFont.h"
#include "DialogSeam.h"
#include "FakePrinters.h"
#include "ImageButtonKinds.h"
#include "PdfReader.h"
#include "TPrinter.h"
#include "TSortListView.h"
#include "TZorPrinterSetup.h"
#include "ZorRowPrinter.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(TZorPrinterSetupTest, APdfFileChosenInTheDialogBecomesThePrinter)
{
    PrinterScope scope;
    testsupport::TempFolder temp;
    EXPECT_FALSE(PrinterAvailable());
    TZorPrinterSetup setup;
    // The runner stands in for the user: it writes the choices straight into the dialog's printer,
    // and its return value decides between mrOk and mrCancel.
    TZorPrinterSetup::SetRunner([&](QPrintDialog &dialog) {
        EXPECT_EQ(dialog.printer(), &ZorPrinter().GetHandle()) << "the object's own printer";
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(temp.file("liste.pdf"));
        dialog.printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(setup.Execute(), mrOk);
    EXPECT_TRUE(PrinterAvailable());
    EXPECT_EQ(ZorPrinter().PrinterName(), "PDF an " + temp.file("liste.pdf"));
    EXPECT_EQ(ZorPrinter().GetOrientation(), poLandscape);
    // Landscape was set only inside the dialog, so a width above the height shows that the page
    // measures were refreshed after it closed.
    EXPECT_GT(ZorPrinter().PhysicalWidth(), ZorPrinter().PhysicalHeight()) << "the page was read again";

    TZorPrinterSetup::SetRunner([](QPrintDialog &) { return int(QDialog::Rejected); });
    EXPECT_EQ(setup.Execute(), mrCancel);
    TZorPrinterSetup::SetRunner(nullptr);
}

namespace {

// What the set-up dialog showed when it opened.
struct SetupSeen
{
    QString okCaption;
    QString printer;
    QString fileName;
};

// Answers the set-up dialog as a user does: it is shown, `act` changes what
// the user changes, and a click on the confirming button closes it.
void AnswerSetupAsUser(SetupSeen &seen, std::function<void(QPrintDialog &)> act = {})
{
    // `seen` is captured by reference and must outlive the runner; `act` is copied, so a temporary
    // lambda may be passed.
    TZorPrinterSetup::SetRunner([&seen, act](QPrintDialog &dialog) {
        dialog.show();
        QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        const auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        const auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        // Filled before `act` runs, so it holds what the dialog proposed on opening and not what
        // the user made of it.
        seen = { ok->text(), printers ? printers->currentText() : QString(),
            fileName ? fileName->text() : QString() };
        if (act)
            act(dialog);
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    });
}

QString fileOutputItem()
{
    // The entry is looked up in Qt's own translation context, so it matches the combo box whatever
    // language is installed.
    return QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
}

} // namespace

TEST(TZorPrinterSetupTest, BesideAQueueNamedPdfTheSetUpChoosesAndKeepsThePdfFile)
{
    testsupport::TempFolder temp;
    PrinterScope scope({ "Laser", "PDF" }, "PDF", {}, temp.path());
    TZorPrinterSetup setup;
    SetupSeen seen;

    // Confirmed as it opened, the queue stays the queue.
    AnswerSetupAsUser(seen);
    EXPECT_EQ(setup.Execute(), mrOk);
    EXPECT_EQ(seen.okCaption, "OK");
    // The bare "PDF" is the queue's name; file output would read "PDF an " followed by the path.
    EXPECT_EQ(ZorPrinter().PrinterName(), "PDF");
    EXPECT_FALSE(ZorPrinter().IsPdfOutput());

    const QString file = temp.file("etiketten.pdf");
    AnswerSetupAsUser(seen, [&](QPrintDialog &dialog) {
        auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->findText(fileOutputItem()));
        auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        // Selecting everything first makes the typed path replace the proposed name instead of
        // being added to it.
        fileName->selectAll();
        QTest::keyClicks(fileName, file);
    });
    ASSERT_EQ(setup.Execute(), mrOk);
    EXPECT_EQ(ZorPrinter().PrinterName(), "PDF an " + file);
    EXPECT_TRUE(ZorPrinter().IsPdfOutput());
    EXPECT_TRUE(PrinterAvailable());

    // The next set-up opens on the file, and its OK keeps it.
    AnswerSetupAsUser(seen);
    ASSERT_EQ(setup.Execute(), mrOk);
    EXPECT_EQ(seen.printer, fileOutputItem());
    EXPECT_EQ(seen.fileName, file);
    EXPECT_EQ(ZorPrinter().PrinterName(), "PDF an " + file);

    TPrinter &printer = ZorPrinter();
    printer.BeginDoc();
    printer.TextOutAligned(500, 500, QStringLiteral("Etikett"), 0);
    printer.EndDoc();
    EXPECT_TRUE(testsupport::pdfText(file).contains("Etikett"));
    EXPECT_FALSE(QFile::exists(temp.file("PDF.job"))) << "nothing went to the queue";
    // The runner still refers to `seen`, a local of this test, so it is removed before that goes
    // out of scope.
    TZorPrinterSetup::SetRunner(nullptr);
}

// A file in a folder that does not exist is refused in the program's own
// words, before Qt calls it write-protected: the dialog stays open on the
// file's name, and the printer stays what it was.
TEST(TZorPrinterSetupTest, AFileInAMissingFolderIsRefusedSayingSo)
{
    testsupport::TempFolder temp;
    PrinterScope scope({ "Laser" }, "Laser", {}, temp.path());
    TZorPrinterSetup setup;
    const QString folder = temp.file("fehlt");
    const QString file = folder + "/liste.pdf";
    DialogAnswers answers;
    // Queued before the dialog runs, because the program's message appears during the click on OK
    // and needs its answer there.
    answers.Answer(mrOk);
    bool stayed = false;
    TZorPrinterSetup::SetRunner([&](QPrintDialog &dialog) {
        dialog.show();
        auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->findText(fileOutputItem()));
        auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        fileName->selectAll();
        QTest::keyClicks(fileName, file);
        // Qt's own refusal would wait for an answer no seam gives.
        QTimer::singleShot(1000, &dialog, [] {
            if (auto *own = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "Qt's message: " << own->text().toStdString();
                own->reject();
            }
        });
        QTest::mouseClick(
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // Read before Escape is sent, since that key closes the dialog and the state would be
        // lost.
        stayed = dialog.isVisible() && dialog.focusWidget() == fileName;
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    });
    EXPECT_EQ(setup.Execute(), mrCancel);
    TZorPrinterSetup::SetRunner(nullptr);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Last().name, QStringLiteral("MsgVerzeichnisFehlt"));
    EXPECT_EQ(answers.Last().text,
        QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden:\n"
                       "das Verzeichnis \"%2\" gibt es nicht.")
            .arg(file, folder));
    EXPECT_EQ(ZorPrinter().PrinterName(), "Laser");
    // The refusal must not create the missing folder either.
    EXPECT_FALSE(QFile::exists(folder));
}

TEST(ChooseFontTest, SizesOutsideTheLimitsComeToTheNearestLimit)
{
    TFont font;
    font.Name = "Arial";
    font.Size = 40;
    int offered = 0;
    // With limits 6 and 20, the stored size 40 is offered as 20, and the chosen size 3 comes back
    // as 6. The clamping thus works both on the way into the dialog and on the way out.
    SetFontDialogRunner([&](QFontDialog &dialog) {
        offered = dialog.currentFont().pointSize();
        QFont chosen("Liberation Serif");
        chosen.setPointSize(3);
        chosen.setBold(true);
        dialog.setCurrentFont(chosen);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(ChooseFont(nullptr, font, 6, 20));
    EXPECT_EQ(offered, 20) << "a stored font above the limit is offered at the limit";
    EXPECT_EQ(font.Size, 6);
    EXPECT_EQ(font.Style, fsBold);
    SetFontDialogRunner([](QFontDialog &) { return int(QDialog::Rejected); });
    // A copy to compare with: after a rejected dialog the font has to be unchanged in all that its
    // comparison covers.
    const TFont before = font;
    EXPECT_FALSE(ChooseFont(nullptr, font, 6, 20));
    EXPECT_EQ(font, before);
    SetFontDialogRunner(nullptr);

    QLabel label;
    SetFontCaption(&label, before);
    EXPECT_EQ(label.text(), "Liberation Serif (6 Pt)");
}

TEST(ChooseFontTest, AWideFontIsTold)
{
    TFont narrow;
    narrow.Name = "Arial";
    narrow.Size = 10;
    EXPECT_FALSE(FontLooksTooWide(narrow));
    // Copied from the narrow font and kept at the same size, so only the font's name can make the
    // answer differ.
    TFont wide = narrow;
    wide.Name = "DejaVu Sans Mono";
    wide.Size = 10;
    EXPECT_TRUE(FontLooksTooWide(wide));
}

TEST(ZorRowPrinterTest, ListRowsPrintThroughThePrinterObject)
{
    PrinterScope scope;
    testsupport::TempFolder temp;
    TSortListView view;
    view.AddColumn("Nr.", 40, Qt::AlignRight, 0, true);
    view.AddColumn("Titel", 200, Qt::AlignLeft, 1, true);
    view.OnGetCellText = [](TSortListView *, int column, int row, bool, QString &text) {
        text = column == 0 ? QString::number(row + 1) : QStringLiteral("Titel%1").arg(row + 1);
    };
    int data[3] = {};
    view.AddItems({ &data[0], &data[1], &data[2] });
    TPrinter &printer = ZorPrinter();
    const QString file = temp.file("rows.pdf");
    printer.SetPdfOutput(file, 600);
    ZorRowPrinter rows(printer);
    // The row printer has a canvas only while a document is open, so it is null before BeginDoc.
    EXPECT_EQ(rows.GetCanvas(), nullptr) << "no document";
    printer.BeginDoc();
    printer.SetFontSize(10);
    for (int r = 0; r < 3; ++r) {
        // The break asked for before the third row is only noted; printing that row carries it
        // out, which puts "Titel3" on page 2.
        if (r == 2)
            printer.NewPage(false);
        // The rows start at 500, 700 and 500 again: the third returns to the top because it opens
        // the new page.
        view.PrintRow(rows, 500, 500 + (r % 2) * 200, { -300, 2000 }, r);
    }
    printer.EndDoc();
    EXPECT_EQ(testsupport::pdfPageCount(file), 2) << "the deferred break was carried out by the row";
    const auto words = testsupport::pdfWords(file);
    const testsupport::PdfWord *third = testsupport::findWord(words, "Titel3");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->page, 2);
}
