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

// What the sample holds. Every sample's cassettes have the LongPlay factor
// 2.0 a new cassette gets. The plain one is the fixture of the tests and the
// benchmarks, kept as they were measured and written against: generic
// media, recordings dated by their year alone, categories 1 to 14 in turn,
// numbers 1 to the count. The full one is what a new user is shown, a
// catalogue a user keeps: recordings with whole dates and only active
// categories, medium numbers its settings can show and a user can type
// (prefixes past 9999), every detail of every kind of medium filled in
// somewhere with the lookup lists they come from, keywords of the groups its
// categories offer, persons, scenes and music titles on some recordings,
// pictograms on some media, internal media at "(internes Medium)", borrowers
// and lendings.
enum class SampleContent { Plain, Full };

// Creates the database "name" in the folder (which ends with "/"): its
// tables with their default rows, the media and recordings, and leaves it
// closed and the current database set to it. In a full sample more media
// than four digits can number are numbered in blocks of their own prefix
// ("A", "B", ...).
void MakeSampleCatalogue(const QString &folder, const QString &name, int media, int recordingsPerMedium,
    SampleContent content = SampleContent::Plain);
