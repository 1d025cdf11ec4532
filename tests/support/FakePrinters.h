#pragma once

// Header only: suites that link the printer object include it.

#include "PrinterDirectory.h"
#include "TPrinter.h"

#include <QSet>

// Printers this machine does not have, for the printer object's tests.
class FakePrinters : public PrinterDirectory
{
public:
    FakePrinters(QStringList names, QString defaultName, QSet<QString> unusable = {})
        : m_names(std::move(names))
        , m_default(std::move(defaultName))
        , m_unusable(std::move(unusable))
    { }
    QStringList PrinterNames() override { return m_names; }
    QString DefaultPrinterName() override { return m_default; }
    bool IsUsable(const QString &name) override
    {
        return m_names.contains(name) && !m_unusable.contains(name);
    }

private:
    QStringList m_names;
    QString m_default;
    QSet<QString> m_unusable;
};

// A fresh printer object over the given printers, freed at the end.
struct PrinterScope
{
    explicit PrinterScope(QStringList names = {}, QString defaultName = {}, QSet<QString> unusable = {})
    {
        FreeZorPrinter();
        SetPrinterDirectory(std::make_unique<FakePrinters>(names, defaultName, unusable));
    }
    ~PrinterScope()
    {
        FreeZorPrinter();
        SetPrinterDirectory(nullptr);
    }
};
