#pragma once

// A full disk for one piece of work: the work runs in a forked child whose
// files cannot grow past a limit (RLIMIT_FSIZE), with SIGXFSZ ignored so
// that a write past it fails as on a full disk instead of ending the
// process. The child has the parent's memory, so the work may use what the
// test prepared; it reports in text, since a failed check in the child
// would not reach the test.

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct FullDiskRun
{
    bool ended = false; // the child ended normally
    std::string report; // what the work returned
};

// Runs limited under the limit (bytes any file may grow to), then, with
// the limit lifted, after (closing what the work opened, so that whatever
// closing writes reaches the file). Each returns a part of the report.
inline FullDiskRun RunOnFullDisk(
    rlim_t limit, const std::function<std::string()> &limited,
    const std::function<std::string()> &after = [] { return std::string(); })
{
    std::fflush(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous {};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit full = previous;
        full.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &full);
        std::string report;
        try {
            report = limited();
            ::setrlimit(RLIMIT_FSIZE, &previous);
            report += after();
        } catch (...) {
            report += "\nunexpected exception in the child";
        }
        std::size_t written = 0;
        while (written < report.size()) {
            const ssize_t n = ::write(pipeFds[1], report.data() + written, report.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        ::close(pipeFds[1]);
        // No destructors, no exit handlers: the parent owns everything the
        // child inherited.
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    FullDiskRun run;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        run.report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The same limit for a stretch of the test's own process, until the object
// goes: for work whose second try must run where the first one ran (a
// dialog that stays open between them). In a child, the parent's reading
// of the catalogue would hold off the child's second write; here, no
// other file is written meanwhile.
class ScopedFullDisk
{
public:
    explicit ScopedFullDisk(rlim_t limit)
    {
        std::fflush(nullptr);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit full = m_previous;
        full.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~ScopedFullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    ScopedFullDisk(const ScopedFullDisk &) = delete;
    ScopedFullDisk &operator=(const ScopedFullDisk &) = delete;

private:
    rlimit m_previous {};
    void (*m_handler)(int) = SIG_DFL;
};

} // namespace testsupport
