#pragma once

#include <QString>
#include <QStringList>

// The sample catalogue the catalogue benchmarks open, and the tests that
// prove loading it gives the same model: media of mixed kinds, ten
// recordings on each, titles that share beginnings and articles.
namespace benchsupport {

constexpr int recordingsPerMedium = 10;
// Ten title stems that share beginnings, as real catalogues do.
const QStringList &sampleTitles();
// Mostly cassettes, some DVDs, a few data carriers: the kind of medium i.
int sampleMediumKind(int i);

// Creates the database "name" in the folder (its settings file left to the
// caller) and fills it with mediaCount media and their recordings, straight
// into the tables in one transaction. Leaves the tables closed and the
// session without passwords; returns the tables folder.
QString BuildSampleCatalogue(const QString &databaseFolder, const QString &name, int mediaCount);

} // namespace benchsupport
