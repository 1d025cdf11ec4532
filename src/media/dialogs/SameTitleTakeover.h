#pragma once

struct TAufnInfo;

// Taking over the values of a recording with the same title: the scene and
// music lists are filled with copies of the source's rows that belong to
// the target (new records, numbered when saved), so saving the target
// writes new rows and never edits or deletes a row of the source.
void LoadCopiedScenesAndMusic(const TAufnInfo *source, TAufnInfo *target);
