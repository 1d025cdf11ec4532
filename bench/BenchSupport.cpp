/*
 * Gives the benchmarks what they share: clocks and medians, verdict lines on standard output, a
 * reader that walks a statement, and a catalogue opened for the whole process. A comparison runs
 * through timeInTurn, which fills the caller's TimesInTurn; its ratio then goes to printGoal,
 * which decides between met and missed. The scratch folder and the flag for the opened catalogue
 * are function-local statics, so benchmarks in one process work on the same database.
 */
#include "BenchSupport.h"

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "Session.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"
#include "TablePassword.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace benchsupport {

RatioReporter::RatioReporter()
    : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
{ }

// The verdict compares the unrounded figure, so 1.204 against at most 1.2 prints as 1.20 (at most
// 1.20) missed. Under is strict: a figure equal to the goal misses it, where AtMost would accept
// it.
void printGoal(
    const std::string &what, double figure, Bound bound, double goal, const char *unit, int decimals)
{
    const bool met = bound == Bound::AtMost ? figure <= goal
        : bound == Bound::AtLeast           ? figure >= goal
                                            : figure < goal;
    const char *relation = bound == Bound::AtMost ? "at most"
        : bound == Bound::AtLeast                 ? "at least"
                                                  : "under";
    // A plain ratio has an empty unit; the space goes with it, so that no gap stands before the
    // bracket.
    const char *space = *unit ? " " : "";
    std::printf("goal: %s: %.*f%s%s (%s %.*f%s%s) %s\n", what.c_str(), decimals, figure, space, unit,
        relation, decimals, goal, space, unit, met ? "met" : "missed");
    std::fflush(stdout);
}

void printCheck(const std::string &what, bool holds)
{
    std::printf("goal: %s: %s (goal yes) %s\n", what.c_str(), holds ? "yes" : "no", holds ? "met" : "missed");
    std::fflush(stdout);
}

// The figure is a high-water mark that never falls: a later reading still includes the peak of
// earlier work in the same process.
long peakRssKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Takes a copy because sorting would otherwise reorder the caller's timings, whose positions pair
// measured with reference. An even count averages the middle two: 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double secondsOf(const std::function<void()> &work)
{
    const auto begin = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double TimesInTurn::ratio() const
{
    const double below = median(reference);
    return below > 0 ? median(measured) / below : 0;
}

// Both times of a pair are stored together or not at all, so the two vectors grow equally and a
// refused pair leaves no trace in the medians.
void timeInTurn(benchmark::State &state, const std::function<double()> &measured,
    const std::function<double()> &reference, TimesInTurn &times, const char *refusal)
{
    bool measuredFirst = true;
    for (auto _ : state) {
        double measuredTime = 0;
        double referenceTime = 0;
        if (measuredFirst) {
            measuredTime = measured();
            referenceTime = reference();
        } else {
            referenceTime = reference();
            measuredTime = measured();
        }
        measuredFirst = !measuredFirst;
        if (measuredTime < 0 || referenceTime < 0) {
            state.SkipWithError(refusal);
            break;
        }
        times.measured.push_back(measuredTime);
        times.reference.push_back(referenceTime);
        state.SetIterationTime(measuredTime);
    }
}

const QStringList &sampleTitles()
{
    return SampleTitles();
}

int sampleMediumKind(int i)
{
    return SampleMediumKind(i);
}

qint64 readEveryValue(sqlite3_stmt *statement)
{
    qint64 checksum = 0;
    const int columns = sqlite3_column_count(statement);
    // Any result but a row ends the loop, an error as well as the end. The statement is neither
    // reset nor finalised here; that stays with the caller.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // SQLite types each value, not the column, so the type is asked anew in every row.
            // NULL adds nothing.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                checksum += sqlite3_column_int64(statement, c);
                break;
            case SQLITE_FLOAT:
                checksum += qint64(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                checksum
                    += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                        sqlite3_column_bytes(statement, c))
                           .size();
                break;
            case SQLITE_BLOB:
                checksum += QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, c)),
                    sqlite3_column_bytes(statement, c))
                                .size();
                break;
            default:
                break;
            }
        }
    }
    return checksum;
}

QTemporaryDir &scratchFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// The first call decides about the settings: later calls return before withSettings is looked at.
void openSampleCatalogue(bool withSettings)
{
    static bool open = false;
    if (open)
        return;
    open = true;
    const QString folder = scratchFolder().filePath(QStringLiteral("Bench")) + QLatin1Char('/');
    MakeSampleCatalogue(folder, QStringLiteral("Bench"), mediaCount, recordingsPerMedium);
    // The password must be in the session before the tables are opened.
    engine::Session::instance().addPassword(CatalogueTablePassword());
    SetTablesFolder(CurrentDBTablesFolder);
    OpenDatabaseTables();
    LoadCatalogue(false);
    if (withSettings)
        DatabaseIni
            = std::make_unique<TMyMemIniFile>(scratchFolder().filePath(QStringLiteral("Bench.tx2db")));
}

} // namespace benchsupport
