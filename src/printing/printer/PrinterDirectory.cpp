/*
 * Holds the one directory the process shares, creating a QPrinterInfo-backed one when a caller
 * asks and none is installed.
 */
#include "PrinterDirectory.h"

#include <QPrinterInfo>

namespace {

class SystemPrinterDirectory : public PrinterDirectory
{
public:
    QStringList PrinterNames() override { return QPrinterInfo::availablePrinterNames(); }
    QString DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }
    // Looked up afresh on each call; an unknown name gives a null info, hence false.
    bool IsUsable(const QString &name) override { return !QPrinterInfo::printerInfo(name).isNull(); }
};

std::unique_ptr<PrinterDirectory> &installed()
{
    static std::unique_ptr<PrinterDirectory> directory;
    return directory;
}

} // namespace

std::unique_ptr<PrinterDirectory> NewSystemPrinterDirectory()
{
    return std::make_unique<SystemPrinterDirectory>();
}

PrinterDirectory &CurrentPrinterDirectory()
{
    if (!installed())
        installed() = NewSystemPrinterDirectory();
    return *installed();
}

// Destroys the previous directory, so references to it dangle; null makes the next request create
// the system one.
void SetPrinterDirectory(std::unique_ptr<PrinterDirectory> directory)
{
    installed() = std::move(directory);
}
