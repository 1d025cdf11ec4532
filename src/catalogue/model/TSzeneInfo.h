#pragma once

#include <QString>
#include <QtGlobal>

class TSortList;
struct TAufnInfo;

// One scene of a recording ("TVX2-Szenen"), handled exactly as the music
// titles are: loaded per recording, changed in memory, saved as a batch.
struct TSzeneInfo
{
    qint32 LfdNr = -1; // -1 until stored
    TAufnInfo *Aufnahme = nullptr;
    double TimeCode = 0; // position, seconds
    double Laenge = 0; // length, seconds
    QString Beschreibung;
    bool Geaendert = false; // must be written
    bool Geloescht = false; // must be deleted
};

TSzeneInfo *NewSzeneInfo(TAufnInfo *recording);
void AddSzeneInfo(TSzeneInfo *scene);
void ClearSzenenList();
void LoadSzenenList(TAufnInfo *recording);
// As SaveMusikList.
void SaveSzenenList();
void LoadAllSzenen();
TSzeneInfo *SzeneInfoByLfdNr(int number);

// By number (owning), by position and by description.
TSortList &SzenenByNumber();
TSortList &SzenenByPosition();
TSortList &SzenenByDescription();
TSortList *AllSzenen();
