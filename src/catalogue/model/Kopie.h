#pragma once

struct TAufnInfo;
struct TMediumInfo;

// Copies of recordings on other media: a new row with the same values and
// the same keyword and person links (scenes and music titles stay behind),
// with its file row where the target keeps files. Each operation is one
// transaction: on failure nothing of it remains, in the tables or in
// memory, and the error reaches the caller.

// The copy with its links, at the source's position; nullptr when the
// source's row does not exist.
TAufnInfo *CopyRecordingWithLinks(TAufnInfo *recording, TMediumInfo *target);
// The copy appended after the target's last recording; nullptr when the
// source's row does not exist (the target's occupancy is recomputed all the
// same). With replaced (a recording on the target), that one is deleted in
// the same transaction, and only when the copy was made; the copy then
// starts where the last recording before it ends.
TAufnInfo *KopiereAufnahme(TAufnInfo *recording, TMediumInfo *target, TAufnInfo *replaced = nullptr);
// Moves the recording after the target's last one: medium, position and
// file row in one transaction, replaced deleted in it as above. Both media
// and the recording reach the views.
void VerschiebeAufnahme(TAufnInfo *recording, TMediumInfo *target, TAufnInfo *replaced = nullptr);
// Every recording of the source onto the target, positions kept. Every
// copy is announced to the views, as is the target medium.
void CopyAllRecordings(TMediumInfo *source, TMediumInfo *target);
// Gives the recording the target as its medium, in the table (with its file
// row) and in memory: off its old medium's list, onto the target's. A
// recording not yet stored changes in memory only.
void AssignRecordingToMedium(TAufnInfo *recording, TMediumInfo *target);
