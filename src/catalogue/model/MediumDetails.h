#pragma once

#include "TMediumInfo.h"

#include <memory>

struct TLookupInfo;

// A medium's kind details and their rows: a cassette's in "TVX2-Kassetten",
// a DVD's or an external medium's in "TVX2-ExtMedien", a folder's in
// "TVX2-IntMedien", each keyed by the medium's LfdNr. The media model
// (MediaModel.h) reads and writes the media rows and calls on these.

// Default details of the kind (its caches' none entries); nullptr for a
// kind without details.
std::unique_ptr<TMediumDetails> NewMediumDetails(int kind);
// Writes the medium's details row, editing its row or appending one; a
// failed write leaves no row pending.
void SaveMediumDetails(const TMediumInfo *medium);
// Writes the details rows of media that have just got their number, as
// SaveMediumDetails appends them, for an import of many: one statement,
// prepared once, for each kind table. A number at or below the highest a
// table held when its statement was made may have a row left over: that
// one is written by SaveMediumDetails, which edits it.
class TNewMediumDetails
{
public:
    TNewMediumDetails();
    ~TNewMediumDetails();
    TNewMediumDetails(const TNewMediumDetails &) = delete;
    TNewMediumDetails &operator=(const TNewMediumDetails &) = delete;
    void Save(const TMediumInfo *medium);

private:
    struct Writers;
    std::unique_ptr<Writers> m_writers;
};

// Deletes the details row of a medium of the kind, if there is one.
void DeleteMediumDetailsRow(int kind, int mediumNr);

// Reads the details of media given in ascending LfdNr order, walking each
// kind table once beside them. A medium without its row gets the values of
// a missing row.
class MediumDetailsReader
{
public:
    MediumDetailsReader();
    ~MediumDetailsReader();
    MediumDetailsReader(const MediumDetailsReader &) = delete;
    MediumDetailsReader &operator=(const MediumDetailsReader &) = delete;
    void Read(TMediumInfo *medium);

private:
    struct Rows;
    std::unique_ptr<Rows> m_rows;
};

// The lookup entries of a medium's details when it has the getter's kind,
// else the none entry of the getter's cache.
TLookupInfo *KassSystemOf(const TMediumInfo *medium);
TLookupInfo *KassHerstellerOf(const TMediumInfo *medium);
TLookupInfo *KassTypOf(const TMediumInfo *medium);
TLookupInfo *KassVideonormOf(const TMediumInfo *medium);
TLookupInfo *DvdSystemOf(const TMediumInfo *medium);
TLookupInfo *DvdHerstellerOf(const TMediumInfo *medium);
TLookupInfo *DvdTypOf(const TMediumInfo *medium);
TLookupInfo *ExtSystemOf(const TMediumInfo *medium);
TLookupInfo *ExtHerstellerOf(const TMediumInfo *medium);
TLookupInfo *ExtTypOf(const TMediumInfo *medium);
