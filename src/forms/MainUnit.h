#pragma once

#include <QString>

#include <array>

class TTwain32;

// The start of the program's main unit, once, before any form exists.

inline constexpr const char *ProductTitle = "Zorva`s Tramvex";

// "Version 2.15", and the numbers 2, 15 and 1 (major, minor, release of the
// version record).
extern QString ProgramVersionTitle;
extern std::array<int, 3> ProgramVersionNumbers;

// "Zorva`s Tramvex 2.15": the application's title, which the single-instance
// guard also goes by.
QString ApplicationTitle();

// The identity texts, the command-line database and the window size limits
// (class 1): the part of the start that nothing outside the process sees.
void SetUpProgramIdentity();
// SetUpProgramIdentity, then the single-instance guard (a second start
// hands over its command line and ends here: SingleInstanceExiting) and the
// scanner sources. Tables are always opened exclusively, so nothing is set
// for them.
void ProgramIdentity();
// Program end: frees the scanner object.
void DoneProgramIdentity();

// The scanner object made by ProgramIdentity; nullptr before, after, and
// when the scanner library could not be set up (the program then simply
// has no sources).
TTwain32 *ProgramTwain();
