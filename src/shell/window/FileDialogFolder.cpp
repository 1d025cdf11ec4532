/*
 * Keeps the last chosen folder in a function-local static, for this run only.
 */
#include "FileDialogFolder.h"

#include "ProgramFolders.h"

#include <QFileInfo>

namespace {

QString &lastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString FileDialogFolder()
{
    // A folder deleted or unmounted since it was remembered falls back to the documents folder.
    const QString &last = lastFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return GetDocumentsFolder();
}

void RememberFileDialogFolder(const QString &file)
{
    if (file.isEmpty())
        return;
    const QString folder = QFileInfo(file).absolutePath();
    lastFolder() = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
