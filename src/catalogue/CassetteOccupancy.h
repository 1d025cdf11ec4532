#pragma once

#include <QString>

struct TAufnInfo;
struct TMediumInfo;

// How much tape a cassette's recordings take and how much is left, the
// running numbers of a medium's recordings, where a recording may be
// placed, and the free LongPlay areas: stretches of a LongPlay tape kept
// as recordings of category 0, which recordings placed on them shorten,
// split or remove, and which merge when they touch.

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

// Shortens, splits or removes every free LongPlay area that the recording
// (just saved and listed on its cassette) reaches, as one transaction.
void SplitLongPlayFreeArea(TAufnInfo *recording);
// Joins neighbouring free LongPlay areas that touch or overlap into one,
// covering their union; a cassette left with a free area alone loses it.
// One transaction; then UpdateCassetteOccupancy.
void MergeFreeLongPlayAreas(TMediumInfo *medium);
// Moves every stored recording after the given one (past one free area
// that directly follows it) up or down by whole seconds, as one transaction.
void ShiftFollowingRecordings(TMediumInfo *medium, TAufnInfo *recording, int amount, bool up);

// The title of a free LongPlay area made by a split.
QString FreeLongPlayAreaTitle();
