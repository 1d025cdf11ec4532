/*
 * Helpers for tests: file and folder checks, child processes, and a watch on reported failures. A
 * child is this same executable started again with a flag and a routine's name; startChild forks
 * and execs it, the shared main passes argv to dispatchChild before any test runs, and the
 * routine's return value comes back as exit status through waitChild. Routines register during
 * static initialisation, so parent and child know the same names. A stack of ExpectedReports
 * objects decides whether a report is recorded or fails the running test.
 */
#include "testsupport.h"

#include "EventGuard.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

// Static initialisers in other source files call this before main, in no fixed order, so the map
// is built on first use instead of being a global that might not exist yet.
std::map<std::string, ChildRoutine> &routines()
{
    static std::map<std::string, ChildRoutine> all;
    return all;
}

constexpr const char *childFlag = "--tvx-child";

// Empty when the link cannot be read; execv then fails and the child ends with 127.
std::string selfExecutable()
{
    char buffer[4096];
    // readlink writes no terminating zero, so one byte of the buffer is kept back for it.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    buffer[n] = '\0';
    return buffer;
}

} // namespace

namespace {

// The list is complete before a caller changes anything on disk. Links to folders are listed but
// not entered.
QStringList pathsBelow(const QString &folder)
{
    QStringList paths { folder };
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return paths;
}

} // namespace

QString folderState(const QString &folder)
{
    QStringList lines;
    for (const QString &path : pathsBelow(folder)) {
        struct stat status = {};
        // lstat describes a link itself, not its target.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
            lines << path + QStringLiteral(" <gone>");
            continue;
        }
        QByteArray hash;
        // Only regular files are opened, as opening a pipe could block. A file that cannot be read
        // keeps an empty hash.
        if (QFile file(path); S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
        // The mode is printed in octal: a regular file with rights 644 shows as 100644.
        lines << QStringLiteral("%1 ino %2 mode %3 size %4 mtime %5.%6 %7")
                     .arg(QDir(folder).relativeFilePath(path))
                     .arg(status.st_ino)
                     .arg(status.st_mode, 0, 8)
                     .arg(status.st_size)
                     .arg(status.st_mtim.tv_sec)
                     .arg(status.st_mtim.tv_nsec)
                     .arg(QString::fromLatin1(hash));
    }
    // The iterator promises no order; sorted lines let two states be compared as plain strings.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

void setWriteBits(const QString &folder, bool writable)
{
    for (const QString &path : pathsBelow(folder)) {
        QFile::Permissions permissions = QFile::permissions(path);
        if (writable)
            permissions |= QFile::WriteOwner | QFile::WriteUser;
        else
            permissions &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
        QFile::setPermissions(path, permissions);
    }
}

// Declare it after the TempFolder it guards, so that the write bits return before the folder is
// removed.
ReadOnlyFolder::ReadOnlyFolder(const QString &folder)
    : m_folder(folder)
{
    setWriteBits(folder, false);
}

// Only the owner's write bit returns; write bits of group and others stay cleared.
ReadOnlyFolder::~ReadOnlyFolder()
{
    setWriteBits(m_folder, true);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<DamagedCopy> damagedCopies(const QByteArray &catalogue)
{
    // The page size is read big-endian from bytes 16 and 17: 0x10 0x00 gives 4096. The input needs
    // at least 18 bytes and a page size other than zero. The quint8 casts stop a byte above 127
    // from turning negative.
    const int page = (quint8(catalogue[16]) << 8) | quint8(catalogue[17]);
    // Rounds down to whole pages: 28672 bytes are 7 pages of 4096, so half is 3 pages, 12288
    // bytes.
    const qsizetype half = catalogue.size() / page / 2 * page;
    QByteArray garbage = catalogue.left(100);
    // A fixed formula gives the same garbage in each run, and the length stays that of the
    // original. For i = 100, 791900 >> 3 is 98987, whose low byte is 0xAB.
    for (qsizetype i = 100; i < catalogue.size(); ++i)
        garbage += char((i * 7919) >> 3);
    return { { "header and garbage", garbage }, { "first half", catalogue.left(half) },
        { "first page", catalogue.left(page) },
        { "second half zeroed", catalogue.left(half) + QByteArray(catalogue.size() - half, '\0') } };
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_TRUE leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

TempFolder::TempFolder()
    : m_dir(QDir::tempPath() + QStringLiteral("/tvx-test-XXXXXX"))
{ }

// The result exists so that the macro can initialise a static with it. A second routine of the
// same name replaces the first.
bool registerChildRoutine(const char *name, ChildRoutine routine)
{
    routines()[name] = std::move(routine);
    return true;
}

bool dispatchChild(int argc, char **argv, int &exitCode)
{
    // Expected layout: flag, routine name, then the routine's own arguments from index 3.
    if (argc < 3 || std::string(argv[1]) != childFlag)
        return false;
    QStringList args;
    for (int i = 3; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const auto it = routines().find(argv[2]);
    if (it == routines().end()) {
        std::fprintf(stderr, "unknown child routine %s\n", argv[2]);
        exitCode = 99;
        return true;
    }
    exitCode = it->second(args);
    std::fflush(stdout);
    return true;
}

RunningChild startChild(const QString &routine, const QStringList &args)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const std::string exe = selfExecutable();
    std::vector<std::string> argvStore { exe, childFlag, routine.toStdString() };
    for (const QString &arg : args)
        argvStore.push_back(arg.toStdString());
    // Each side closes the pipe end it does not use. If the parent kept the write end, reading
    // would never reach end of file.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char *> argv;
        for (auto &s : argvStore)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    return { pid, fds[0] };
}

// Reads single bytes so that nothing after the newline is lost to the next call. The timeout
// applies to each byte; when it strikes, a partial line is dropped, while end of file returns it.
QString readChildLine(const RunningChild &child, int timeoutMs)
{
    QByteArray line;
    for (;;) {
        pollfd pfd { child.stdoutFd, POLLIN, 0 };
        if (::poll(&pfd, 1, timeoutMs) <= 0)
            return {};
        char c;
        if (::read(child.stdoutFd, &c, 1) != 1)
            return QString::fromUtf8(line);
        if (c == '\n')
            return QString::fromUtf8(line);
        line.append(c);
    }
}

// Polls every 10 ms and kills the child once the time is up, which then gives -9. It also closes
// the pipe, so call it once per child.
int waitChild(const RunningChild &child, int timeoutMs)
{
    int status = 0;
    for (int waited = 0;; waited += 10) {
        const pid_t r = ::waitpid(static_cast<pid_t>(child.pid), &status, WNOHANG);
        if (r == static_cast<pid_t>(child.pid))
            break;
        if (waited >= timeoutMs) {
            ::kill(static_cast<pid_t>(child.pid), SIGKILL);
            ::waitpid(static_cast<pid_t>(child.pid), &status, 0);
            break;
        }
        ::usleep(10000);
    }
    if (child.stdoutFd >= 0)
        ::close(child.stdoutFd);
    if (WIFSIGNALED(status))
        return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

void killChild(const RunningChild &child)
{
    ::kill(static_cast<pid_t>(child.pid), SIGKILL);
    waitChild(child);
}

ChildResult runChild(const QString &routine, const QStringList &args, int timeoutMs)
{
    const RunningChild child = startChild(routine, args);
    ChildResult result;
    QByteArray out;
    // The pipe is drained before waiting, since a child with much output would block on a full
    // pipe and never exit. The timeout bounds each silence, and waitChild then starts its own.
    for (;;) {
        pollfd pfd { child.stdoutFd, POLLIN, 0 };
        if (::poll(&pfd, 1, timeoutMs) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(child.stdoutFd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, n);
    }
    const int code = waitChild(child, timeoutMs);
    result.output = QString::fromUtf8(out);
    if (code < 0)
        result.signal = -code;
    else
        result.exitCode = code;
    return result;
}

ChildResult runChildOnScreen(
    int width, int height, const QString &routine, const QStringList &args, int timeoutMs)
{
    TempFolder folder;
    QFile config(folder.file(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return {};
    config.write(QStringLiteral("{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"Screen\", "
                                "\"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                                "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                     .arg(width)
                     .arg(height)
                     .toUtf8());
    config.close();
    // The child inherits the environment at fork, so the variable is changed here only while
    // runChild runs.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    ChildResult result = runChild(routine, args, timeoutMs);
    qputenv("QT_QPA_PLATFORM", platform);
    return result;
}

void showFor(const QString &name, int ms)
{
    if (!name.isEmpty()) {
        std::printf("SHOW %s\n", name.toUtf8().constData());
        std::fflush(stdout);
    }
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace testsupport

namespace testsupport {

namespace {

// Returns a reference to the pointer, so that constructor and destructor can move the top of the
// stack.
ExpectedReports *&innermostExpected()
{
    static ExpectedReports *innermost = nullptr;
    return innermost;
}

QString reportText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("(unknown failure)");
    }
}

} // namespace

ExpectedReports::ExpectedReports()
    : m_outer(innermostExpected())
{
    innermostExpected() = this;
}

ExpectedReports::~ExpectedReports()
{
    innermostExpected() = m_outer;
}

// Only the innermost object records; outer ones do not see the report. False tells the watcher
// that nobody expected it.
bool ExpectedReports::Record(const QString &message)
{
    ExpectedReports *expected = innermostExpected();
    if (!expected)
        return false;
    expected->m_messages.append(message);
    return true;
}

void failOnUnexpectedReports()
{
    SetReportWatcher([](std::exception_ptr error) {
        const QString text = reportText(error);
        if (!ExpectedReports::Record(text))
            ADD_FAILURE() << "the event guard reported a failure the test did not ask for: "
                          << text.toStdString();
    });
    // This one does not ask ExpectedReports, so a failing handler fails the test even while
    // reports are expected.
    SetLastResortHandler([](std::exception_ptr error) {
        ADD_FAILURE() << "a report's handler failed itself: " << reportText(error).toStdString();
    });
}

} // namespace testsupport
