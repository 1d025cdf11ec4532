/*
 * Takes the database path from the first parameter if ".tx2db" occurs anywhere in it; the file
 * need not exist.
 */
#include "CommandLineDatabase.h"

#include "ProgramFolders.h"

#include <QFileInfo>

QString CommandLineDatabaseFile;

QString CommandLineDatabase(const QStringList &parameters)
{
    if (parameters.isEmpty() || !parameters.first().contains(QLatin1String(".tx2db"), Qt::CaseInsensitive))
        return {};
    return QFileInfo(parameters.first()).absoluteFilePath();
}

QString CommandLineDatabase()
{
    return CommandLineDatabase(ProgramParameters());
}
