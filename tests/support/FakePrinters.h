#pragma once

// Header only: suites that link the printer object include it.

#include "PrinterDirectory.h"
#include "TPrinter.h"

#include <QSet>

// Printers this machine does not have, for the printer object's tests. With
// a job folder, a job for printer X lands in "<folder>/X.job" instead of in
// the print system (a PDF, whatever the name says).
class FakePrinters : public PrinterDirectory
{
public:
    FakePrinters(QStringList names, QString defaultName, QSet<QString> unusable = {}, QString jobFolder = {})
        : m_names(std::move(names))
        , m_default(std::move(defaultName))
        , m_unusable(std::move(unusable))
        , m_jobFolder(std::move(jobFolder))
    { }
    QStringList PrinterNames() override { return m_names; }
    QString DefaultPrinterName() override { return m_default; }
    bool IsUsable(const QString &name) override
    {
        return m_names.contains(name) && !m_unusable.contains(name);
    }
    QString JobFile(const QString &name) override
    {
        return m_jobFolder.isEmpty() ? QString()
                                     : m_jobFolder + QLatin1Char('/') + name + QStringLiteral(".job");
    }

private:
    QStringList m_names;
    QString m_default;
    QSet<QString> m_unusable;
    QString m_jobFolder;
};

// A fresh printer object over the given printers, freed at the end.
struct PrinterScope
{
    explicit PrinterScope(
        QStringList names = {}, QString defaultName = {}, QSet<QString> unusable = {}, QString jobFolder = {})
    {
        FreeZorPrinter();
        SetPrinterDirectory(std::make_unique<FakePrinters>(names, defaultName, unusable, jobFolder));
    }
    ~PrinterScope()
    {
        FreeZorPrinter();
        SetPrinterDirectory(nullptr);
    }
};
