#pragma once

#include "TPartialDate.h"
#include "TSortList.h"

#include <QString>
#include <QtGlobal>

struct TMediumInfo;

// A project that media belong to ("TVX2-Projekte"), with its media. All
// projects are held in memory while a database is open.
struct TProjektInfo
{
    TProjektInfo();
    TProjektInfo(const TProjektInfo &) = delete;
    TProjektInfo &operator=(const TProjektInfo &) = delete;

    qint32 LfdNr = -1; // -1 until stored
    qint32 Rang = 0; // position in the user's order
    QString Bezeichnung;
    QString Kuerzel;
    TPartialDate Beginn = 0;
    TPartialDate Ende = 0;
    QString Kommentar;
    qint32 Anzahl = 0; // use counter of the statistics; never stored
    // TMediumInfo *, by CompareMediumNumbers (see MediumPlaceAccess.h); the
    // media are not owned.
    TSortList Medien;
};

// The four project lists, all sorted, each holding "(Ohne Projekt)" too.
// ProjekteByNr (by LfdNr) owns the records; ProjekteByName (by
// Bezeichnung, case ignored), ProjekteByRang (by Rang) and ProjekteByAnzahl
// (by use counter, descending) only list them.
extern TSortList ProjekteByNr;
extern TSortList ProjekteByName;
extern TSortList ProjekteByRang;
extern TSortList ProjekteByAnzahl;

// "(Ohne Projekt)" (number 0, rank -1), the project of every medium without
// one; it exists from OpenProjekte to FreeProjekte and is nullptr outside.
TProjektInfo *OhneProjekt();

// Makes "(Ohne Projekt)", lists it and loads "TVX2-Projekte".
void OpenProjekte();
void LoadProjekte();
// Empties the four lists, freeing the records, "(Ohne Projekt)" included.
void FreeProjekte();
TProjektInfo *NewProjektInfo();

// Look-ups never fail while projects are open: numbers of 0 or less and
// unknown numbers, names or short names give "(Ohne Projekt)".
TProjektInfo *ProjektByLfdNr(qint32 number);
// ProjektByLfdNr, and the medium joins that project's media list (loading).
TProjektInfo *ProjektOfMedium(qint32 number, TMediumInfo *medium);
TProjektInfo *FindProjektByName(const QString &name);
// The first project in number order with that short name (case ignored).
TProjektInfo *ProjektByKuerzel(const QString &kuerzel);
// A blank name gives "(Ohne Projekt)", an unknown one a new project.
TProjektInfo *ProjektByNameOrNew(const QString &name);

// Writes a new row (rank after the highest, at least 0) and lists it.
TProjektInfo *AddProjekt(const QString &name);
// Writes the stored fields into the project's row when there is one, and
// sorts the name list again.
void SaveProjekt(TProjektInfo *projekt);
// Never deletes "(Ohne Projekt)". The caller moves the media elsewhere first.
void DeleteProjekt(TProjektInfo *projekt);

// Takes the medium out of its project's list and sets its project to
// "(Ohne Projekt)"; nothing is written.
void RemoveMediumFromProjekt(TMediumInfo *medium);
// RemoveMediumFromProjekt, then lists the medium in the new project and
// points the medium there (in memory only; SetMediumProjekt writes it).
void MoveMediumToProjekt(TMediumInfo *medium, TProjektInfo *projekt);
void ResetProjektCounts();

// While the media model loads, the projects' media lists only collect
// (false); true sorts each of them once.
void SetProjektMediaSorted(bool sorted);
