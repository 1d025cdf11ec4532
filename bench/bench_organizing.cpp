// The organizing window over a catalogue of 10,000 media with 100,000
// recordings, the media spread over three locations, every node with its
// picture. Goals: the "Standorte" page built with every location expanded
// in both trees in at most 100 ms, and the title list of 100,000
// recordings filled in at most 300 ms.
#include "BenchSupport.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "HeapTuning.h"
#include "MediaModel.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TDMPiktogramme.h"
#include "TFrmOrganisieren.h"
#include "TPlaceTreeView.h"
#include "TSortListView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

void Exec(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
}

void OpenCatalogue()
{
    if (DatabaseIni)
        return;
    const QString name = QStringLiteral("Organisieren");
    const QString folder = scratch().filePath(name) + QLatin1Char('/');
    MakeSampleCatalogue(folder, name, benchsupport::mediaCount, benchsupport::recordingsPerMedium);
    // Two more locations beside the default one, a third of the media each.
    Exec(folder + QStringLiteral("DB/Katalog.DB"),
        "INSERT INTO \"TVX2-Standorte\"(LfdNr, Rang, Name) VALUES (2, 1, 'Keller'), (3, 2, 'Regal');"
        "UPDATE \"TVX2-Medien\" SET Standort = 1 + LfdNr % 3;");
    // The trees show their pictures as in the program, which loads the
    // pictograms with the database.
    static TDMPiktogramme pictograms;
    SetCurrentDatabase(folder, name);
    OpenDatabaseIni(folder, name);
    if (OpenDatabaseFiles(CurrentDBTablesFolder) != OpenResultOK)
        std::abort();
}

void BM_LocationsExpanded(benchmark::State &state)
{
    OpenCatalogue();
    TFrmOrganisieren window;
    window.resize(1000, 760);
    window.show();
    window.ShowView(TFrmOrganisieren::PageStandorte);
    int nodes = 0;
    for (auto _ : state) {
        window.InvalidatePages();
        nodes = 0;
        for (TPlaceTreeView *tree : { window.StandorteL, window.StandorteR })
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                tree->topLevelItem(i)->setExpanded(true);
                nodes += tree->topLevelItem(i)->childCount();
            }
    }
    state.counters["media nodes"] = nodes;
    int pictured = 0;
    for (TPlaceTreeView *tree : { window.StandorteL, window.StandorteR })
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                pictured += tree->topLevelItem(i)->child(j)->icon(0).isNull() ? 0 : 1;
    state.counters["with picture"] = pictured;
}

void BM_TitleList(benchmark::State &state)
{
    OpenCatalogue();
    TFrmOrganisieren window;
    window.resize(1000, 760);
    window.show();
    window.ShowView(TFrmOrganisieren::PageAufnahmen);
    for (auto _ : state)
        window.InvalidatePages();
    state.counters["rows"] = window.LVAufnahmen->GetItemCount();
}

} // namespace

BENCHMARK(BM_LocationsExpanded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleList)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    platform::startWithCatalogueHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double ms = reporter.time("BM_LocationsExpanded"); ms > 0)
        benchsupport::printGoal("\"Standorte\" of 10,000 media built and every location expanded", ms,
            benchsupport::Bound::AtMost, 100, "ms", 1);
    if (const double ms = reporter.time("BM_TitleList"); ms > 0)
        benchsupport::printGoal(
            "the title list of 100,000 recordings filled", ms, benchsupport::Bound::AtMost, 300, "ms", 1);
    if (DatabaseIni)
        CloseDatabaseFiles();
    benchmark::Shutdown();
    return 0;
}
