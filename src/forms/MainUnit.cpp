/*
 * Sets the program's identity values and owns its scanner object. The texts must be filled first,
 * because the single-instance guard is given a title built from the version text. The scanner
 * object comes last, so an instance that is about to exit does not create one.
 */
#include "MainUnit.h"

#include "CommandLineDatabase.h"
#include "FormHelpers.h"
#include "ProgramFolders.h"
#include "ProgramIdentity.h"
#include "TwainStuff.h"

#include <memory>

QString ProgramVersionTitle;
std::array<int, 3> ProgramVersionNumbers {};

namespace {
std::unique_ptr<TTwain32> twain;
} // namespace

QString ApplicationTitle()
{
    return QString::fromUtf8(ProductTitle) + QLatin1Char(' ') + ProgramVersionText;
}

void SetUpProgramIdentity()
{
    // The minor number is padded to two digits: 2 and 5 give "2.05", 2 and 15 give "2.15".
    ProgramVersionText = QString::number(ProgramVersionMajor) + QLatin1Char('.')
        + QStringLiteral("%1").arg(ProgramVersionMinor, 2, 10, QLatin1Char('0'));
    ProgramVersionTitle = QStringLiteral("Version ") + ProgramVersionText;
    ProgramVersionNumbers = { ProgramVersionMajor, ProgramVersionMinor, 1 };
    ProgramTitle = QString::fromUtf8(ProductTitle);
    CommandLineDatabaseFile = CommandLineDatabase();
    ComputeMinMaxInfo(1);
}

void ProgramIdentity()
{
    SetUpProgramIdentity();
    // The title is not the display name: Qt would append it to every window
    // title, and the windows carry their own.
    EnsureSingleInstance(ApplicationTitle());
    if (SingleInstanceExiting)
        return;
    try {
        twain = std::make_unique<TTwain32>(QString::fromUtf8(ProductTitle));
    } catch (const ETwainError &) {
        twain.reset();
    }
}

void DoneProgramIdentity()
{
    twain.reset();
}

TTwain32 *ProgramTwain()
{
    return twain.get();
}
