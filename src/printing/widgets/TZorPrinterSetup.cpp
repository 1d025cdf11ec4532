#include "TZorPrinterSetup.h"

#include "ImageButtonKinds.h"
#include "TPrinter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

TZorPrinterSetup::Runner &runner()
{
    static TZorPrinterSetup::Runner hook;
    return hook;
}

// What of the printer object's QPrinter says where a job goes.
struct OutputChoice
{
    QPrinter::OutputFormat format;
    QString fileName;
    QString printerName;
    bool operator==(const OutputChoice &) const = default;
};

OutputChoice choiceOf(const QPrinter &device)
{
    return { device.outputFormat(), device.outputFileName(), device.printerName() };
}

// Qt's print dialog fills its printer list only when it is shown, and then
// offers the print system's default queue even for a printer that writes a
// PDF file; the set-up shows the program's file output as the current
// choice. Its confirming button sets a printer up, so it reads "OK", not
// Qt's "Drucken".
class SetupLook : public QObject
{
public:
    SetupLook(QPrintDialog &dialog, bool pdfFile)
        : m_pdfFile(pdfFile)
    {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *box = watched->findChild<QDialogButtonBox *>()) {
            if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        }
        if (m_pdfFile && !m_shown) {
            if (auto *printers = watched->findChild<QComboBox *>(QStringLiteral("printers"))) {
                int file
                    = printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"));
                if (file < 0)
                    file = printers->count() - 1;
                printers->setCurrentIndex(file);
            }
        }
        m_shown = true;
        return false;
    }

private:
    bool m_pdfFile;
    bool m_shown = false;
};

} // namespace

TZorPrinterSetup::TZorPrinterSetup(QObject *parent)
    : QObject(parent)
{ }

void TZorPrinterSetup::SetRunner(Runner hook)
{
    runner() = std::move(hook);
}

int TZorPrinterSetup::Execute(QWidget *owner)
{
    TPrinter &printer = ZorPrinter();
    printer.GetPrinterIndex();
    QPrinter &device = printer.GetHandle();
    const OutputChoice before = choiceOf(device);
    QPrintDialog dialog(&device, owner);
    dialog.setObjectName(QStringLiteral("ZorPrinterSetup1"));
    dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    // Setting up a printer chooses no pages.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    const SetupLook look(dialog, printer.IsPdfOutput());
    const int result = runner() ? runner()(dialog) : dialog.exec();
    if (result == QDialog::Accepted || result == mrOk) {
        // Where the dialog left the output as it found it, the object keeps
        // its choice: a queue stays the queue even where its jobs go to a
        // file, and only the page set-up is read again.
        if (choiceOf(device) == before)
            printer.ReadCapabilities();
        else
            TakePrinterFromDialog();
        emit TPrinterChoice::Instance().Changed();
        return mrOk;
    }
    return mrCancel;
}

TPrinterChoice &TPrinterChoice::Instance()
{
    static TPrinterChoice instance;
    return instance;
}

void TakePrinterFromDialog()
{
    TPrinter &printer = ZorPrinter();
    QPrinter &device = printer.GetHandle();
    if (device.outputFormat() == QPrinter::PdfFormat)
        printer.SetPdfOutput(device.outputFileName(), device.resolution());
    else
        printer.SetPrinter(device.printerName(), QString(), QString());
}
