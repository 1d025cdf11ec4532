#pragma once

#include <QString>
#include <QtGlobal>

class TSortList;
struct TAufnInfo;

// One music title played in a recording ("TVX2-Musik"). The titles of one
// recording are loaded when it is edited, changed in memory and written
// back as a batch; the editing window marks a record changed or deleted.
struct TMusikInfo
{
    qint32 LfdNr = -1; // -1 until stored
    TAufnInfo *Aufnahme = nullptr;
    double TimeCode = 0; // position, seconds
    double Laenge = 0; // length, seconds
    QString Titel;
    QString Interpret;
    QString Quelle;
    bool Gema = false; // subject to the collecting society's fees
    bool Geaendert = false; // must be written
    bool Geloescht = false; // must be deleted
};

// A new record of the recording, not in any list.
TMusikInfo *NewMusikInfo(TAufnInfo *recording);
// Enters the record into the three lists, which then own it, marked changed.
void AddMusikInfo(TMusikInfo *music);
// Empties the three lists (freeing the records) and drops the all-rows cache.
void ClearMusikList();
// The music titles of the recording, replacing those in the lists.
void LoadMusikList(TAufnInfo *recording);
// Writes the changed and deleted records as one transaction and drops the
// all-rows cache. The recording must have been stored: changed records of
// a recording without a number raise EDatabaseError and nothing is written.
void SaveMusikList();
// Builds the all-rows cache, when it does not exist, from every row.
void LoadAllMusik();
// From the all-rows cache; nullptr when absent or the cache is not loaded.
TMusikInfo *MusikInfoByLfdNr(int number);

// The lists of the loaded recording: by number (owning), by position
// (positions less than half a second apart are equal) and by title.
TSortList &MusikByNumber();
TSortList &MusikByPosition();
TSortList &MusikByTitle();
// The all-rows cache in number order; nullptr while it is not loaded.
TSortList *AllMusik();
