#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace testsupport {

// A fresh folder for one test, removed afterwards.
class TempFolder
{
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    // Path of `name` inside the folder.
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// A file's bytes (empty when it cannot be read), and a file made of bytes
// (a failure to open it fails the test).
QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);

// Every file and folder below a folder and the folder itself, one line
// each by relative path, as `stat` and `md5sum` see it: inode, mode, size,
// modification time, and a file's bytes hashed.
QString folderState(const QString &folder);
// Takes the write bits from the folder and everything in it, as
// "chmod -R a-w" does, or gives the owner's back.
void setWriteBits(const QString &folder, bool writable);
// A folder made read-only while it lives, given back after.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    QString m_folder;
};

// Copies of a catalogue file's bytes as a bad disk or a cut copy leaves
// them: its header with garbage behind, its first half, its first page,
// its second half zeroed. Each names what it is.
struct DamagedCopy
{
    const char *what;
    QByteArray bytes;
};
QList<DamagedCopy> damagedCopies(const QByteArray &catalogue);

// Routines a test can run in a child process of the same executable, for
// crash, lock and single-instance tests. Register with TVX_CHILD_ROUTINE.
using ChildRoutine = std::function<int(const QStringList &args)>;
bool registerChildRoutine(const char *name, ChildRoutine routine);

struct ChildResult
{
    int exitCode = -1;
    int signal = 0; // set when the child was killed
    QString output; // what the child wrote to stdout
};

// Runs the routine in a child process and waits for it (at most timeoutMs).
ChildResult runChild(const QString &routine, const QStringList &args = {}, int timeoutMs = 30000);

// Runs the routine in a child whose offscreen platform has one screen of
// the given size (the tests' own screen is Qt's 800 x 600), with window
// frames as a window manager gives them.
ChildResult runChildOnScreen(
    int width, int height, const QString &routine, const QStringList &args = {}, int timeoutMs = 30000);

// Starts the routine in a child and returns its pid at once; the child's
// stdout is readable through readChildLine.
struct RunningChild
{
    long long pid = 0;
    int stdoutFd = -1;
};
RunningChild startChild(const QString &routine, const QStringList &args = {});
// Reads one line of the child's output; empty on end of file or timeout.
QString readChildLine(const RunningChild &child, int timeoutMs = 30000);
// Sends SIGKILL and reaps the child.
void killChild(const RunningChild &child);
// Waits for the child to end and returns its exit code (or -signal).
int waitChild(const RunningChild &child, int timeoutMs = 30000);

// For the tests that show windows on a real display to be looked at: says
// which state is shown ("SHOW name" on the standard output, empty: nothing
// said) and keeps it shown for ms. No event loop runs in a test, so what
// the windows leave to delete later is deleted here.
void showFor(const QString &name, int ms);

// Entry point used by the shared main: runs a child routine when asked to.
// Returns true and sets exitCode when argv asked for one.
bool dispatchChild(int argc, char **argv, int &exitCode);

} // namespace testsupport

#define TVX_CHILD_ROUTINE(name)                                                                              \
    static int name(const QStringList &args);                                                                \
    static const bool name##_registered = testsupport::registerChildRoutine(#name, name);                    \
    static int name([[maybe_unused]] const QStringList &args)

namespace testsupport {

// While one lives, the failures that the event guard reports (a refused
// write, a damaged table) are the test's to check: they are recorded, and
// shown by whichever handler is installed, instead of failing the test as
// every report a test did not ask for does.
class ExpectedReports
{
public:
    ExpectedReports();
    ~ExpectedReports();
    ExpectedReports(const ExpectedReports &) = delete;
    ExpectedReports &operator=(const ExpectedReports &) = delete;

    // The reports' texts in order (an exception's what()).
    const QStringList &messages() const { return m_messages; }
    int count() const { return int(m_messages.size()); }

    // Called by the test main's watcher.
    static bool Record(const QString &message);

private:
    QStringList m_messages;
    ExpectedReports *m_outer;
};

// Installs the watcher that fails the running test on any report it did
// not ask for, and the last resort that fails it when a report's handler
// itself failed (a message box that the test did not answer).
void failOnUnexpectedReports();

} // namespace testsupport
