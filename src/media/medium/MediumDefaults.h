#pragma once

#include <QString>

#include <array>

class TLookupClass;

// The defaults of new media, one set for the open database, kept in
// section "Vorgaben" of its settings file. Lookup defaults are held as
// entry numbers and resolved against the open database's lists whenever
// they are used, so nothing here points into lists that a closing database
// frees, and a set read from one database is never applied to another.
enum TMediumDefault : int {
    mdMedienArt,
    mdLaengen,
    mdLPFaktor,
    mdProjekt,
    mdGenArt,
    mdStandort,
    mdAnwInfoA,
    mdAnwInfoB,
    mdAnwInfoC,
    mdAnwInfoD,
    mdAnwInfoE,
    mdAnwInfoF,
    mdVideonorm,
    mdKassSystem,
    mdKassHerst,
    mdKassTyp,
    mdTonSpur1,
    mdTonSpur2,
    mdTonSpur3,
    mdTonSpur4,
    mdDvdSystem,
    mdDvdHerst,
    mdDvdTyp,
    mdExtSystem,
    mdExtHerst,
    mdExtTyp,
};
inline constexpr int MediumDefaultCount = 26;

// "MedMedienArt", "MedLaengen", ... "MedExtTyp".
QString MediumDefaultKey(int which);
// The value of a key missing from the settings: kind 1, 240 minutes, the
// kind of copy numbered 1, -1 for the others (the factor is apart).
int MediumDefaultAbsent(int which);

struct TMediumDialogDefaults
{
    int Kind = 1;
    int Length = 240; // minutes
    double LPFactor = 2.0;
    // By TMediumDefault; kind, length and factor use the fields above.
    std::array<int, MediumDefaultCount> Number {};
    std::array<bool, MediumDefaultCount> Changed {};
    // The settings file the set was read from; empty when none was open.
    QString SourceFile;
};

// The defaults of the open database (module-wide, as the dialog and the
// main window's database close share them).
TMediumDialogDefaults &MediumDialogDefaults();

// Reads the 26 keys of the open database (every default without one) and
// clears the changed flags.
void LoadMediumDefaults();
// Writes exactly the changed keys into the open database's settings, then
// clears their flags. Nothing when no database is open, or when the set
// was read from another database's settings.
void SaveMediumDefaults();

// Setting a default marks it changed.
void SetMediumDefaultNumber(int which, int number);
void SetMediumDefaultKind(int kind);
void SetMediumDefaultLength(int minutes);
void SetMediumDefaultLPFactor(double factor);

// The lookup cache behind a lookup default (kind of copy, user infos, video
// norm, systems, makers, types, sound tracks); nullptr for the others and
// while no database is open.
TLookupClass *MediumDefaultLookup(int which);
