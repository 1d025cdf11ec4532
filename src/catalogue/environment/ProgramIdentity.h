#pragma once

#include <QString>

// The program's identity: its version as built and the texts that printed
// lists show in their footer ("%s [%s] - %s": title, version, copyright),
// and the registry keys of the maker's products.

// The version and build of this program, fixed when it is compiled (in place
// of the Windows version resource).
inline constexpr int ProgramVersionMajor = 2;
inline constexpr int ProgramVersionMinor = 15;
inline constexpr int ProgramVersionRelease = 0;
inline constexpr int ProgramVersionBuild = 212;
inline constexpr const char *ProgramVersion = "2.15";
inline constexpr const char *ProgramBuild = "2.15.0.212";
// The notice line (UTF-8): the version block's copyright and the list footer.
inline constexpr const char *ProgramNoticeLine = "Freie Software, GNU GPL Version 3 oder sp\u00e4ter";

// Filled by the program identity step at start, cleared by ClearProgramIdentity.
extern QString ProgramTitle;
extern QString ProgramVersionText;
extern QString ProgramCopyright;
void ClearProgramIdentity();

// Product numbers of the registry keys this program uses.
inline constexpr int ProductTramvexVersion1 = 5;
inline constexpr int ProductTramvexVersion2 = 6;

// "\Software\Zorva\Zorva's " followed by the product's sub path; the maker's
// key "\Software\Zorva" alone for a number that names no product of ours.
QString ProductKeyByNumber(int productNumber);
