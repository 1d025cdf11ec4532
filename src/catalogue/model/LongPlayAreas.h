#pragma once

#include <QString>

struct TAufnInfo;
struct TMediumInfo;

// The free LongPlay areas: stretches of a LongPlay tape kept as recordings
// of category 0, which recordings placed on them shorten, split or remove,
// and which merge when they touch. They sit above the recordings model,
// which they change, and the occupancy, which they update.

// Shortens, splits or removes every free LongPlay area that the recording
// (just saved and listed on its cassette) reaches, as one transaction.
void SplitLongPlayFreeArea(TAufnInfo *recording);
// Joins neighbouring free LongPlay areas that touch or overlap into one,
// covering their union; a cassette left with a free area alone loses it.
// One transaction; then the change hub hears of every freed area
// (NotifyRecordingDeleted, before it is freed) and every lengthened one,
// and UpdateCassetteOccupancy.
void MergeFreeLongPlayAreas(TMediumInfo *medium);
// Moves every stored recording after the given one (past one free area
// that directly follows it) up or down by whole seconds, as one transaction.
void ShiftFollowingRecordings(TMediumInfo *medium, TAufnInfo *recording, int amount, bool up);

// Turns the recording into a free LongPlay area in its place (position,
// length and options stay): category 0, the area's title, every other
// value blank. Its keyword and person links, music titles and scenes go
// with it, all in one transaction; on failure the rows and the recording
// are left as they were. The caller merges the areas afterwards.
void MarkAsFreeLongPlayArea(TAufnInfo *recording);

// The title of a free LongPlay area made by a split.
QString FreeLongPlayAreaTitle();
