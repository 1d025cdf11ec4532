#pragma once

#include <QString>

#include <vector>

struct TAufnInfo;
struct TMediumInfo;

// How much tape a cassette's recordings take and how much is left, the
// running numbers of a medium's recordings, where a recording may be
// placed, and which recordings are free LongPlay areas (LongPlayAreas.h).

// The figures of a cassette (BandBelegt, ZeitBelegt, BandRest, Spielzeit,
// MaxFrei) and the running numbers of its recordings; other kinds get only
// running numbers. The views are told afterwards.
void UpdateCassetteOccupancy(TMediumInfo *medium);
// The same without telling the views, for loading.
void ComputeCassetteOccupancy(TMediumInfo *medium);
// Sorts the medium's recording list again, then UpdateCassetteOccupancy.
void ResortMediumRecordings(TMediumInfo *medium);
// Position plus length of the last recording in position order; 0 without
// recordings.
double MediumEndPosition(const TMediumInfo *medium);

// 0 the recording fits (or the medium is no cassette); 1 its start is not
// before the playable end; 2 its end is beyond it; 3 its start lies inside
// another recording; 4 its end lies inside another recording, or it covers
// or equals another recording. Free LongPlay areas and erasable recordings
// do not count as occupied.
int CheckRecordingPlacement(
    TAufnInfo *recording, bool newLongPlay, bool oldLongPlay, double start, double length);

// The medium's recordings in the order of its list.
std::vector<TAufnInfo *> RecordingsOf(const TMediumInfo *medium);

// True for a free LongPlay area (category 0).
bool IsFreeLongPlayArea(const TAufnInfo *recording);
