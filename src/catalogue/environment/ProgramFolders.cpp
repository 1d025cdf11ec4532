/*
 * Sets up the start-up state of the program in file-level variables: parameters, folders, the
 * debug log and the channel between copies. InitBasics fills them in, and the folder and switch
 * lookups trigger it through ensureBasics when it has not yet run. EnsureSingleInstance either
 * hands the parameters to a running copy and exits, or keeps its channel so that later starts
 * arrive in bringToFront. DoneBasics closes the log and, unless this copy is exiting as a second
 * start, drops the channel.
 */
#include "ProgramFolders.h"

#include "EventGuard.h"
#include "SingleInstanceChannel.h"
#include "SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

QString ProgramFolder;
QString ProgramBaseName;
QString TempFolder;
bool DebugLogEnabled = false;
QString ProgramDataFolder;
QString SingleInstanceTitle;
bool SingleInstanceExiting = false;

namespace {

bool basicsStarted = false;
QStringList parameters;
std::unique_ptr<QFile> debugLog;
std::unique_ptr<SingleInstanceChannel> instanceChannel;
SecondStartHandler secondStartHandler;

QString createdFolder(const QString &folder)
{
    // Creation errors are not reported: the folder text is what callers need.
    QDir().mkpath(folder);
    return folder;
}

void ensureBasics()
{
    if (!basicsStarted)
        InitBasics();
}

// The window of a running copy that a second start brings to the front: the
// one captioned with the guard's title, else the first visible top-level window.
QWindow *windowToRaise()
{
    // Top-level windows exist only under a QGuiApplication; with a plain QCoreApplication, or no
    // application object, there is nothing to raise.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    QWindow *fallback = nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->type() != Qt::Window && window->type() != Qt::Dialog)
            continue;
        // A title match wins at once, even for a hidden window; the first visible window is only
        // remembered, because a later one may still carry the title.
        if (window->title() == SingleInstanceTitle)
            return window;
        if (!fallback && window->isVisible())
            fallback = window;
    }
    return fallback;
}

void bringToFront(const QStringList &arguments)
{
    if (QWindow *window = windowToRaise()) {
        // Only the minimized bit is cleared, so a window that was also maximized comes back
        // maximized.
        if (window->windowStates() & Qt::WindowMinimized)
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        else
            window->raise();
        window->requestActivate();
    }
    // Runs even when no window was found, so the parameters of the second start still reach the
    // handler.
    if (secondStartHandler)
        secondStartHandler(arguments);
}

} // namespace

void InitBasics()
{
    QStringList arguments = QCoreApplication::arguments();
    // Without an application object the list is empty, and removeFirst needs at least one entry.
    if (!arguments.isEmpty())
        arguments.removeFirst();
    InitBasics(arguments);
}

void InitBasics(const QStringList &programParameters)
{
    // Must be set before anything else: HasParam and DebugLogFileName below call ensureBasics,
    // which would otherwise start InitBasics again without end. The parameters must likewise be
    // stored before HasParam searches them.
    basicsStarted = true;
    parameters = programParameters;
    DebugLogEnabled = HasParam(QStringLiteral("-Debug"));
    TempFolder = SpecialFolders::location(SpecialFolders::Temp);
    const QString programFile = QCoreApplication::applicationFilePath();
    // An empty program path gives an empty folder rather than a text holding at least the "/".
    // This has to be set before DebugLogFileName, since GetAppDataFolder may fall back to it.
    ProgramFolder
        = programFile.isEmpty() ? QString() : QFileInfo(programFile).absolutePath() + QLatin1Char('/');
    ProgramBaseName = QFileInfo(programFile).fileName();
    // Only the last extension goes: "tool.v2.bin" becomes "tool.v2".
    if (const qsizetype dot = ProgramBaseName.lastIndexOf(QLatin1Char('.')); dot >= 0)
        ProgramBaseName.truncate(dot);
    // A repeated InitBasics closes the earlier log here, before the same file may be opened and
    // truncated again.
    debugLog.reset();
    if (DebugLogEnabled) {
        // The program folder is read-only here, so the log lives in the data folder.
        auto log = std::make_unique<QFile>(DebugLogFileName());
        if (log->open(QIODevice::WriteOnly | QIODevice::Truncate))
            debugLog = std::move(log);
    }
}

// basicsStarted stays true, so folder and switch lookups made afterwards keep using the values
// already filled in and do not reopen the log.
void DoneBasics()
{
    if (debugLog) {
        debugLog->close();
        debugLog.reset();
    }
    if (!SingleInstanceExiting)
        instanceChannel.reset();
}

QStringList ProgramParameters()
{
    ensureBasics();
    return parameters;
}

QString GetAppDataFolder()
{
    ensureBasics();
    const QString folder = SpecialFolders::location(SpecialFolders::AppData);
    return createdFolder(folder.isEmpty() ? ProgramFolder + QStringLiteral("Data/") : folder);
}

QString GetLocalAppDataRoot()
{
    const QString folder = SpecialFolders::location(SpecialFolders::LocalData);
    if (!folder.isEmpty())
        return folder;
    return createdFolder(SpecialFolders::location(SpecialFolders::Home) + QStringLiteral(".local/share/"));
}

QString GetLocalDataDir()
{
    // The static is initialised on the first call only; a folder deleted later is not created
    // again by further calls.
    static const QString folder = createdFolder(GetLocalAppDataRoot() + QStringLiteral("Zorva/"));
    return folder;
}

QString GetDocumentsFolder()
{
    const QString folder = SpecialFolders::location(SpecialFolders::Documents);
    return createdFolder(folder.isEmpty() ? SpecialFolders::location(SpecialFolders::Home) : folder);
}

QString GetWindowsUserName()
{
    return currentUserName();
}

// The sub-folder is only appended to the text, not created: "Lists" gives the data folder followed
// by "Lists/".
void SetProgramDataFolder(const QString &subFolder)
{
    ProgramDataFolder = GetAppDataFolder();
    if (!subFolder.isEmpty())
        ProgramDataFolder += subFolder + QLatin1Char('/');
}

// Matches by prefix, so "-Debug" is also found in "-debugging".
bool HasParam(const QString &prefix)
{
    ensureBasics();
    for (const QString &parameter : parameters) {
        if (parameter.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString GetParamValue(const QString &prefix)
{
    ensureBasics();
    for (const QString &parameter : parameters) {
        // The first matching parameter decides. With the prefix "-f:", "-F: a.db " gives "a.db";
        // at most 255 characters after the prefix are taken. An empty result can mean a missing
        // switch or one without a value.
        if (parameter.startsWith(prefix, Qt::CaseInsensitive))
            return parameter.mid(prefix.size(), 255).trimmed();
    }
    return {};
}

QString DebugLogFileName()
{
    return GetAppDataFolder() + QStringLiteral("@DebugProt-") + GetWindowsUserName() + QStringLiteral(".txt");
}

// Can be false while DebugLogEnabled is true, namely when the file could not be opened.
bool DebugLogOpen()
{
    return debugLog != nullptr;
}

void EnsureSingleInstance(const QString &title)
{
    // Stored first because windowToRaise compares window captions with it when a later start
    // reports in.
    SingleInstanceTitle = title;
    auto channel = std::make_unique<SingleInstanceChannel>(title);
    if (channel->handOverOrListen(ProgramParameters()) == SingleInstanceChannel::Outcome::HandedOver) {
        // This copy shows no window of its own: the user learns where it is.
        std::fprintf(stderr,
            "%s läuft bereits; das laufende Programm wurde benachrichtigt und zeigt sein "
            "Fenster. Diese Kopie endet.\n",
            qPrintable(title));
        SingleInstanceExiting = true;
        // std::exit does not unwind the stack, so the log is closed explicitly before it.
        DoneBasics();
        std::exit(0);
    }
    Connect(channel.get(), &SingleInstanceChannel::commandLineReceived, bringToFront);
    // Moving the pointer leaves the channel object where it is, so the connection made above stays
    // valid.
    instanceChannel = std::move(channel);
    SingleInstanceExiting = false;
}

void SetSecondStartHandler(SecondStartHandler handler)
{
    secondStartHandler = std::move(handler);
}
