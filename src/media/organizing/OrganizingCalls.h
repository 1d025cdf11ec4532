#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
struct TAufnInfo;
struct TMediumInfo;

// What the organizing window asks of the XML exchange, which sits above it
// and installs its parts here (InstallExchangeXml); a command whose part is
// empty does nothing. The file dialogs are a seam of their own, which tests
// answer.
struct TOrganizingCalls
{
    // ExportMediumXML, ExportMedienXML, ExportAufnahmeXML (…, file).
    std::function<void(TMediumInfo *medium, const QString &file)> exportMediumXml;
    std::function<void(const QList<TMediumInfo *> &media, const QString &file)> exportMediaXml;
    std::function<void(TAufnInfo *recording, const QString &file)> exportRecordingXml;
    // ImportMedienXML with the import options: false with the error text
    // when it failed.
    std::function<bool(const QString &file, QString &error)> importMediaXml;
    // ImportAufnahmenXML into the medium: the imported recording, or
    // nullptr with the error text set.
    std::function<TAufnInfo *(const QString &file, TMediumInfo *medium, QString &error)> importRecordingXml;
};

// Installs the members that are set; the empty ones keep what is installed.
void SetOrganizingCalls(const TOrganizingCalls &calls);
// Removes every part (tests).
void ClearOrganizingCalls();
const TOrganizingCalls &OrganizingCalls();

// The window's save and open dialogs: title, proposed file (with its folder)
// and filter ("Textdateien (*.txt)"); the chosen file, or empty when
// cancelled. A save dialog asks before a file is replaced.
using TOrganizingFileQuestion
    = std::function<QString(bool save, const QString &title, const QString &proposed, const QString &filter)>;
void SetOrganizingFileQuestion(TOrganizingFileQuestion question);
QString AskOrganizingFile(
    QWidget *owner, bool save, const QString &title, const QString &proposed, const QString &filter);
