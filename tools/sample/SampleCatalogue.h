#pragma once

#include <QString>
#include <QStringList>

// The sample catalogue of the benchmarks, of "scripts/run --sample" and of
// the shell's tests: media of every kind with recordings, written straight
// into the tables of a new database in one transaction.

// Ten title stems that share beginnings, as real catalogues do.
const QStringList &SampleTitles();
// Mostly cassettes, some DVDs, a few data carriers: the kind of medium i.
int SampleMediumKind(int i);

// Creates the database "name" in the folder (which ends with "/"): its
// tables with their default rows, the media and recordings, and leaves it
// closed and the current database set to it.
void MakeSampleCatalogue(const QString &folder, const QString &name, int media, int recordingsPerMedium);
