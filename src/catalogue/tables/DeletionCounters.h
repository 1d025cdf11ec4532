#pragma once

// Rows deleted from "TVX2-Aufnahmen" and "TVX2-Medien" since those tables
// were last packed. The model raises them after each committed deletion;
// the database session packs a table once its count is high enough and
// then sets it back to 0.
void CountDeletedRecording();
void CountDeletedMedium();
int DeletedRecordingCount();
int DeletedMediaCount();
void ResetDeletedRecordingCount();
void ResetDeletedMediaCount();
