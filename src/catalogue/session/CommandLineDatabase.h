#pragma once

#include <QString>
#include <QStringList>

// The database named on the command line: the first parameter when it
// contains ".tx2db" in any case, as an absolute path (a relative one is
// taken from the folder the program was started in); empty otherwise. The
// other switches ("/DATE=", "/SAVE=", "-Debug") are recognised in any
// parameter by their prefix in any case (HasParam), so they may stand before
// or after it.
QString CommandLineDatabase();
QString CommandLineDatabase(const QStringList &parameters);

// Set by the program start (ProgramIdentity) from the command line.
extern QString CommandLineDatabaseFile;
