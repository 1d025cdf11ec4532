/*
 * Keeps two independent counts in memory, which start at 0 with each program run; resetting one
 * leaves the other as it is.
 */
#include "DeletionCounters.h"

namespace {

int deletedRecordings = 0;
int deletedMedia = 0;

} // namespace

void CountDeletedRecording()
{
    ++deletedRecordings;
}

void CountDeletedMedium()
{
    ++deletedMedia;
}

int DeletedRecordingCount()
{
    return deletedRecordings;
}

int DeletedMediaCount()
{
    return deletedMedia;
}

void ResetDeletedRecordingCount()
{
    deletedRecordings = 0;
}

void ResetDeletedMediaCount()
{
    deletedMedia = 0;
}
