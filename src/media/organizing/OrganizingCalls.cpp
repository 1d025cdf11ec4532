/*
 * Keeps the installed exchange callbacks and the file question in function-local statics, and asks
 * for a file either through that question or through Qt's own dialogs.
 */
#include "OrganizingCalls.h"

#include "FileDialogFolder.h"
#include "MediaWindowCalls.h"

#include <QFileDialog>

namespace {

// Created on the first call, so parts can be installed in any order during start-up.
TOrganizingCalls &calls()
{
    static TOrganizingCalls installed;
    return installed;
}

TOrganizingFileQuestion &question()
{
    static TOrganizingFileQuestion installed;
    return installed;
}

} // namespace

void SetOrganizingCalls(const TOrganizingCalls &c)
{
    TOrganizingCalls &t = calls();
    TakeInstalledCall(t.exportMediumXml, c.exportMediumXml);
    TakeInstalledCall(t.exportMediaXml, c.exportMediaXml);
    TakeInstalledCall(t.exportRecordingXml, c.exportRecordingXml);
    TakeInstalledCall(t.importMediaXml, c.importMediaXml);
    TakeInstalledCall(t.importRecordingXml, c.importRecordingXml);
}

void ClearOrganizingCalls()
{
    // Assigning a default-built struct empties each callback, which the merging setter cannot do
    // because it passes over empty members.
    calls() = TOrganizingCalls {};
}

const TOrganizingCalls &OrganizingCalls()
{
    return calls();
}

void SetOrganizingFileQuestion(TOrganizingFileQuestion ask)
{
    question() = std::move(ask);
}

QString AskOrganizingFile(
    QWidget *owner, bool save, const QString &title, const QString &proposed, const QString &filter)
{
    // The dialogs start where the last exchange file was chosen.
    const QString start = FileDialogFolder() + proposed;
    QString file;
    if (question())
        file = question()(save, title, start, filter);
    else if (save)
        file = QFileDialog::getSaveFileName(owner, title, start, filter);
    else
        file = QFileDialog::getOpenFileName(owner, title, FileDialogFolder(), filter);
    // A cancelled dialog gives an empty name, which must not replace the remembered folder.
    if (!file.isEmpty())
        RememberFileDialogFolder(file);
    return file;
}
