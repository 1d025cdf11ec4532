#include "CommandLineDatabase.h"

#include "ProgramFolders.h"

QString CommandLineDatabaseFile;

QString CommandLineDatabase(const QStringList &parameters)
{
    if (parameters.isEmpty() || !parameters.first().contains(QLatin1String(".tx2db"), Qt::CaseSensitive))
        return {};
    return parameters.first();
}

QString CommandLineDatabase()
{
    return CommandLineDatabase(ProgramParameters());
}
