/*
 * Forwards the shell's request for the medium dialog to MediumAendern through a lambda.
 */
#include "InstallMediaMedium.h"

#include "ShellCommands.h"
#include "TDlgMedien.h"

void InstallMediaMedium()
{
    SetMediumDialog([](TMediumInfo *&medium, const QString &prefix, int number, quint8 kind) {
        return MediumAendern(medium, prefix, number, kind);
    });
}
