// The program started on the catalogue of 10,000 media and 100,000
// recordings, as a user starts it with the database on the command line:
// from the start of the process until its main window shows with the
// catalogue loaded (the program reports that moment on its output), and the
// peak resident memory of the program. Goal: at most 1 s and 150 MB.
#include "BenchSupport.h"
#include "SampleCatalogue.h"

#include "HeapTuning.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

extern char **environ;

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const QString &DatabaseFile()
{
    static const QString file = [] {
        const QString folder = scratch().filePath(QStringLiteral("Bench")) + QLatin1Char('/');
        MakeSampleCatalogue(
            folder, QStringLiteral("Bench"), benchsupport::mediaCount, benchsupport::recordingsPerMedium);
        return folder + QStringLiteral("Bench.tx2db");
    }();
    return file;
}

struct StartRun
{
    double seconds = 0;
    long peakKb = 0;
    bool ok = false;
};

// One start of the program in a private home; ends it with the close request.
StartRun StartProgram()
{
    const QByteArray home = QFile::encodeName(scratch().filePath(QStringLiteral("home")));
    QDir().mkpath(QString::fromLocal8Bit(home) + QStringLiteral("/data/Tramvex"));
    QFile::setPermissions(
        QString::fromLocal8Bit(home), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        QFile options(QString::fromLocal8Bit(home) + QStringLiteral("/data/Tramvex/TVX2_Main.inf"));
        if (options.open(QIODevice::WriteOnly))
            options.write("[Optionen]\nDlgProgEnde=0\n");
    }
    std::vector<QByteArray> env;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("HOME=") && !entry.startsWith("XDG_"))
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/config");
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + home);
    env.push_back("TVX_CLOSE_AFTER_START_MS=0");
    env.push_back("TVX_REPORT_STARTED=1");
    std::vector<char *> envp;
    for (QByteArray &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray program(TVX_PROGRAM_PATH);
    QByteArray database = QFile::encodeName(DatabaseFile());
    char *argv[] = { program.data(), database.data(), nullptr };

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    StartRun run;
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return {};
    }
    QByteArray output;
    char buffer[256];
    while (!output.contains("started\n")) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, int(n));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    close(pipeFds[0]);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.peakKb = usage.ru_maxrss;
    run.ok = output.contains("started\n") && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::vector<StartRun> runs;

void BM_ProgramStartWithCatalogue(benchmark::State &state)
{
    DatabaseFile();
    for (auto _ : state) {
        const StartRun run = StartProgram();
        if (!run.ok) {
            state.SkipWithError("the program did not start and end cleanly");
            break;
        }
        state.SetIterationTime(run.seconds);
        runs.push_back(run);
    }
}
BENCHMARK(BM_ProgramStartWithCatalogue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

void PrintSummary()
{
    if (runs.empty())
        return;
    std::vector<double> times;
    std::vector<long> peaks;
    for (const StartRun &run : runs) {
        times.push_back(run.seconds * 1000);
        peaks.push_back(run.peakKb);
    }
    std::sort(times.begin(), times.end());
    std::sort(peaks.begin(), peaks.end());
    const double median = times[times.size() / 2];
    const long peakMedian = peaks[peaks.size() / 2];
    std::printf("start until the main window shows the catalogue: min %.0f ms, median %.0f ms, max %.0f ms\n",
        times.front(), median, times.back());
    std::printf("peak resident memory of the program: min %ld KB, median %ld KB, max %ld KB\n", peaks.front(),
        peakMedian, peaks.back());
    benchsupport::printGoal("start until the main window shows the catalogue (median)", median,
        benchsupport::Bound::AtMost, 1000, "ms", 0);
    benchsupport::printGoal("peak resident memory of the program (largest run)", peaks.back() / 1024.0,
        benchsupport::Bound::AtMost, 150, "MB", 1);
}

} // namespace

int main(int argc, char **argv)
{
    // Only the heap policy: the program that is timed asks for its huge
    // pages itself (by starting once more), and it inherits the
    // environment of this process, which must not have asked already.
    platform::tuneHeapForCatalogue();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
