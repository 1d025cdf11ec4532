#pragma once

#include "TDynSet.h"
#include "TSortList.h"

#include <QString>
#include <QtGlobal>

#include <functional>

struct TMediumInfo;

// A location where media stand ("TVX2-Standorte"), with the media standing
// there. All locations are held in memory while a database is open.
struct TStandortInfo
{
    TStandortInfo();
    TStandortInfo(const TStandortInfo &) = delete;
    TStandortInfo &operator=(const TStandortInfo &) = delete;

    qint32 LfdNr = 0;
    qint32 Rang = 0; // position in the user's order
    QString Name;
    qint32 Anzahl = 0; // use counter of the statistics; never stored
    // TMediumInfo *, by CompareMediumNumbers (see MediumPlaceAccess.h); the
    // media are not owned.
    TSortList Medien;
};

// The four location lists, all sorted. StandorteByNr (by LfdNr) owns the
// records; StandorteByName (by name, case ignored), StandorteByRang (by
// Rang) and StandorteByAnzahl (by use counter, descending) only list them.
// The pseudo entries are in none of them.
extern TSortList StandorteByNr;
extern TSortList StandorteByName;
extern TSortList StandorteByRang;
extern TSortList StandorteByAnzahl;

// The pseudo entries, made at program start and never freed: "<Keine
// Zuordnung>" (number 0, rank 0), the location of a medium without one, and
// "(internes Medium)" (number -1, rank 2147483647).
TStandortInfo *StandortKeineZuordnung();
TStandortInfo *StandortInternesMedium();
// Location 1 after loading, else "<Keine Zuordnung>". New media get it.
TStandortInfo *DefaultStandort();
// A new database's first location is "<keine Zuordnung>", which a user
// cannot tell from the pseudo entry "<Keine Zuordnung>" of media without a
// location: a list of locations to choose from shows one entry for both.
// The listed location of the pseudo entry's name (case ignored), or nullptr.
TStandortInfo *StandortStandingForKeineZuordnung();
// Location numbers chosen from such a list: the pseudo entry's number is
// added when the location standing for it is among them.
void IncludeKeineZuordnung(TDynSet &numbers);

// Hooks of the organizing window, empty until it installs them; each is
// called after the table write. The deleted hook runs while the record
// still exists.
extern std::function<void(TStandortInfo *)> OnStandortAdded;
extern std::function<void(TStandortInfo *)> OnStandortRenamed;
extern std::function<void(TStandortInfo *)> OnStandortDeleted;

// Opens "TVX2-Standorte", requires LfdNr, Name and Rang, and loads it.
void OpenStandorte();
void LoadStandorte();
// Empties the four lists (freeing the records) and the pseudo entries'
// media lists, and closes the table.
void FreeStandorte();
TStandortInfo *NewStandortInfo(qint32 number, qint32 rank, const QString &name);

// Look-ups never fail: -1 gives "(internes Medium)", any other number
// (negative ones count as 0) the listed location or the default location.
TStandortInfo *StandortByLfdNr(qint32 number);
// Exact name (case ignored), else the default location.
TStandortInfo *StandortByName(const QString &name);
// A blank name gives the default location, an unknown one a new location.
TStandortInfo *StandortByNameOrNew(const QString &name);

// Writes a new row (rank after the highest) and lists the new location.
TStandortInfo *AddStandort(const QString &name);
// Neither touches a pseudo entry.
void RenameStandort(TStandortInfo *standort, const QString &name);
// The caller moves the location's media elsewhere first.
void DeleteStandort(TStandortInfo *standort);

// Takes the medium out of its location's list and sets its location to
// "<Keine Zuordnung>"; nothing is written.
void RemoveMediumFromStandort(TMediumInfo *medium);
// RemoveMediumFromStandort, then lists the medium at the new location and
// points the medium there (in memory only; SetMediumStandort writes it).
void MoveMediumToStandort(TMediumInfo *medium, TStandortInfo *standort);
void ResetStandortCounts();

// 0 for the same record; else by Rang, or with byName the default location
// first and then by name without regard to case.
int CompareStandortRecords(const TStandortInfo *a, const TStandortInfo *b, bool byName);

// While the media model loads, the locations' media lists only collect
// (false); true sorts each of them once.
void SetStandortMediaSorted(bool sorted);
