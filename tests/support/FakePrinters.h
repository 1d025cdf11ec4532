#pragma once

// Header only: suites that link the printer object include it.

#include "PrinterDirectory.h"
#include "TPrinter.h"

#include <QDir>
#include <QSet>

// Printers this machine does not have, for the printer object's tests. With
// a job folder, a job for printer X lands in "<folder>/X.job" instead of in
// the print system (a PDF, whatever the name says). Spooled, the jobs stand
// for the print system's spool: "X.job" in the temporary folder, opened when
// the job begins and taken as the print system's own file.
class FakePrinters : public PrinterDirectory
{
public:
    FakePrinters(QStringList names, QString defaultName, QSet<QString> unusable = {}, QString jobFolder = {},
        bool spooled = false)
        : m_names(std::move(names))
        , m_default(std::move(defaultName))
        , m_unusable(std::move(unusable))
        , m_jobFolder(spooled ? QDir::tempPath() : std::move(jobFolder))
        , m_spooled(spooled)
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
    bool Spools(const QString &) override { return m_spooled; }

private:
    QStringList m_names;
    QString m_default;
    QSet<QString> m_unusable;
    QString m_jobFolder;
    bool m_spooled;
};

// A fresh printer object over the given printers, freed at the end.
struct PrinterScope
{
    explicit PrinterScope(QStringList names = {}, QString defaultName = {}, QSet<QString> unusable = {},
        QString jobFolder = {}, bool spooled = false)
    {
        FreeZorPrinter();
        SetPrinterDirectory(std::make_unique<FakePrinters>(names, defaultName, unusable, jobFolder, spooled));
    }
    ~PrinterScope()
    {
        FreeZorPrinter();
        SetPrinterDirectory(nullptr);
    }
};
