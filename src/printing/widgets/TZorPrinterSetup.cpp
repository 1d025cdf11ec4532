#include "TZorPrinterSetup.h"

#include "ImageButtonKinds.h"
#include "TPrinter.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

TZorPrinterSetup::Runner &runner()
{
    static TZorPrinterSetup::Runner hook;
    return hook;
}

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
    QPrintDialog dialog(&printer.GetHandle(), owner);
    dialog.setObjectName(QStringLiteral("ZorPrinterSetup1"));
    dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    // Setting up a printer chooses no pages.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    const int result = runner() ? runner()(dialog) : dialog.exec();
    if (result == QDialog::Accepted || result == mrOk) {
        TakePrinterFromDialog();
        return mrOk;
    }
    return mrCancel;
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
