#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct sqlite3_stmt;

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

enum class Bound { AtMost, AtLeast, Under };

// One goal's verdict, in the one form scripts/bench gathers into its
// summary: "goal: WHAT: FIGURE UNIT (at most GOAL UNIT) met" or "missed".
void printGoal(
    const std::string &what, double figure, Bound bound, double goal, const char *unit, int decimals = 2);
// A goal that holds or not (a result checked once): "goal: WHAT: yes (goal
// yes) met".
void printCheck(const std::string &what, bool holds);

// A console reporter that also remembers each run's real time per
// iteration, so that a benchmark's main can print ratios of two runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal: a reporter made by hand takes none of the
    // library's own choice, and its colour codes would stand in the output
    // that scripts/bench reads through a pipe, before the goal lines.
    RatioReporter();

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // The run's time; of repeated runs the median (their other aggregates,
    // the spread among them, would sort first by name).
    double time(const std::string &prefix) const
    {
        if (const auto exact = times.find(prefix); exact != times.end())
            return exact->second;
        double first = 0;
        for (const auto &[name, value] : times) {
            // "BM_Paint/1000" names neither "BM_Paint/100000" nor its median.
            if (name.rfind(prefix, 0) != 0
                || (name.size() > prefix.size() && name[prefix.size()] != '/' && name[prefix.size()] != '_'))
                continue;
            if (name.size() >= 7 && name.compare(name.size() - 7, 7, "_median") == 0)
                return value;
            if (first == 0 && !isAggregate(name))
                first = value;
        }
        return first;
    }

    static bool isAggregate(const std::string &name)
    {
        for (const char *suffix : { "_mean", "_median", "_stddev", "_cv", "_min", "_max" }) {
            const std::string s(suffix);
            if (name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
                return true;
        }
        return false;
    }

    void printRatio(const char *label, const std::string &a, const std::string &b, double goal) const
    {
        const double ta = time(a);
        const double tb = time(b);
        if (ta > 0 && tb > 0)
            printGoal(label, ta / tb, Bound::AtMost, goal, "");
    }

    std::map<std::string, double> times;
};

// Peak resident memory of this process in kilobytes.
long peakRssKb();

// The median of the values (0 of none): of timings taken in turn, the middle
// of what the machine's load did meanwhile.
double median(std::vector<double> values);

// Seconds the work took.
double secondsOf(const std::function<void()> &work);

// The seconds of two kinds of work timed in turn, one of each per
// iteration.
struct TimesInTurn
{
    std::vector<double> measured;
    std::vector<double> reference;

    // The measured work's median against the reference's (0 of none).
    double ratio() const;
};

// Runs the measured work and the work it is compared with in turn, one of
// each per iteration, the first of each pair taking turns too: a ratio of
// two runs seconds apart on a shared machine measures its load as much as
// the code. Each returns the seconds it took (so that its setting up need
// not count), or a negative figure when it was refused, which ends the
// benchmark with the refusal as its error. The benchmark's time (manual)
// is the measured work's.
void timeInTurn(benchmark::State &state, const std::function<double()> &measured,
    const std::function<double()> &reference, TimesInTurn &times, const char *refusal);

// The shape of the sample catalogue the catalogue benchmarks build.
constexpr int mediaCount = 10000;
constexpr int recordingsPerMedium = 10;
constexpr int recordingCount = mediaCount * recordingsPerMedium;
// Ten title stems that share beginnings, as real catalogues do.
const QStringList &sampleTitles();
// Mostly cassettes, some DVDs, a few data carriers: the kind of medium i.
int sampleMediumKind(int i);

// A folder of the run's own, removed at its end.
QTemporaryDir &scratchFolder();
// The sample catalogue of that shape made in the scratch folder, its tables
// opened and the catalogue loaded, once per run; with settings, an empty
// settings file of the database too.
void openSampleCatalogue(bool withSettings);

// Steps a prepared statement to its end, turning every value into what the
// program keeps (integers, doubles, QStrings, QByteArrays); returns a
// checksum so the reads cannot be optimised away.
qint64 readEveryValue(sqlite3_stmt *statement);

} // namespace benchsupport
