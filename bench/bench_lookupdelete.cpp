// Deleting a lookup entry that 100,000 recordings name: every recording is
// re-pointed to the replacement and the entry's row goes, in one
// transaction. Goal: at most 1 s.
#include "BenchSupport.h"
#include "HeapTuning.h"

#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "LookupCaches.h"
#include "LookupDeletion.h"
#include "ModelTables.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "Session.h"
#include "Sqlite.h"
#include "TAufnInfo.h"
#include "TLookupClass.h"
#include "TMyTable.h"
#include "TSortList.h"
#include "TablePassword.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Every recording names a new entry, in memory and in its row.
TLookupInfo *EveryRecordingNames(const QString &name)
{
    TLookupInfo *entry = AufnGeraeteLookup->Add(name);
    // Without a WHERE clause this one statement re-points every row, and it runs on the connection
    // directly, past the loaded objects.
    ModelTable(QStringLiteral("TVX2-Aufnahmen"))
        ->database()
        ->connection()
        .exec(QStringLiteral("UPDATE \"TVX2-Aufnahmen\" SET \"AufnGeraet\" = %1").arg(entry->LfdNr));
    // The UPDATE reached only the rows, so the loaded recordings get the same entry here;
    // otherwise memory and table would name different ones.
    const TSortList &all = RecordingsByLfdNr();
    for (int i = 0; i < all.Count(); ++i)
        all.Item<TAufnInfo>(i)->AufnGeraet = entry;
    return entry;
}

// A deletion uses up its entry and leaves all recordings on the kept one, so each pass first
// rebuilds the starting state with the clock stopped.
void BM_DeleteEntryOf100000Recordings(benchmark::State &state)
{
    benchsupport::openSampleCatalogue(false);
    TLookupInfo *kept = AufnGeraeteLookup->Add(QStringLiteral("Videorekorder"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Counting up before use gives Kamera 1, Kamera 2 and Kamera 3 over the three passes, so
        // no name comes twice.
        TLookupInfo *old = EveryRecordingNames(QStringLiteral("Kamera %1").arg(++round));
        state.ResumeTiming();
        DeleteAufnGeraetEntry(old, kept);
    }
    state.counters["recordings"] = double(RecordingsByLfdNr().Count());
}

// The fixed count keeps the library from choosing its own, which would repeat the costly untimed
// setup.
BENCHMARK(BM_DeleteEntryOf100000Recordings)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    // Must be set before the application object is constructed, as Qt picks its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double time = reporter.time("BM_DeleteEntryOf100000Recordings");
    if (time > 0)
        benchsupport::printGoal(
            "a lookup entry of 100,000 recordings deleted", time, benchsupport::Bound::AtMost, 1000, "ms", 0);
    benchmark::Shutdown();
    // The benchmark leaves the catalogue open, so it is released here, while the application
    // object still exists.
    FreeCatalogue();
    CloseAllTables();
    return 0;
}
