/*
 * Holds the identity texts, which are emptied together, and maps product numbers to registry keys:
 * 6 gives "\Software\Zorva\Zorva's Tramvex\2.xx", an unknown number the bare root.
 */
#include "ProgramIdentity.h"

QString ProgramTitle;
QString ProgramVersionText;
QString ProgramCopyright;

void ClearProgramIdentity()
{
    ProgramTitle.clear();
    ProgramVersionText.clear();
    ProgramCopyright.clear();
}

QString ProductKeyByNumber(int productNumber)
{
    const QString root = QStringLiteral("\\Software\\Zorva");
    switch (productNumber) {
    case ProductTramvexVersion1:
        return root + QStringLiteral("\\Zorva's Tramvex\\1.xx");
    case ProductTramvexVersion2:
        return root + QStringLiteral("\\Zorva's Tramvex\\2.xx");
    default:
        return root;
    }
}
