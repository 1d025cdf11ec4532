#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Which printers the desktop offers. The printer object asks this instead
// of the print system directly, so that tests can stand in printers (a fax,
// none at all) that this machine does not have.
class PrinterDirectory
{
public:
    virtual ~PrinterDirectory() = default;
    // The printers' names in the print system's order.
    virtual QStringList PrinterNames() = 0;
    // Empty when no default printer is set.
    virtual QString DefaultPrinterName() = 0;
    // Whether the print system can still drive the printer (its "device
    // mode" can be had).
    virtual bool IsUsable(const QString &name) = 0;
    // Where a job for the printer goes instead of to its queue: nowhere else
    // for the print system's printers, a file for the tests' stand-ins.
    virtual QString JobFile(const QString &name)
    {
        Q_UNUSED(name);
        return {};
    }
    // Whether the printer's jobs are spooled: written into a file of the
    // temporary folder that the print system takes over when the job ends
    // (as CUPS takes Qt's), rather than into a file that is the job itself.
    virtual bool Spools(const QString &name) { return JobFile(name).isEmpty(); }
};

// The print system's printers, through QPrinterInfo.
std::unique_ptr<PrinterDirectory> NewSystemPrinterDirectory();

// The directory in use; the system's one until another is installed.
PrinterDirectory &CurrentPrinterDirectory();
void SetPrinterDirectory(std::unique_ptr<PrinterDirectory> directory);
