#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TMemIniFile.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The program in a home of its own: no settings, no known databases.
QProcessEnvironment privateEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("XDG_RUNTIME_DIR", home);
    env.insert("LANG", "C");
    env.insert("TVX_CLOSE_AFTER_START_MS", "100");
    // No scanner backends of the machine: a folder without SANE's dll.conf.
    env.insert("SANE_CONFIG_DIR", home);
    return env;
}

// Starts the program on the database in that environment and waits until
// the close request has ended it.
void RunUntilClosed(QProcess &program, const QProcessEnvironment &env, const QString &database)
{
    program.setProcessEnvironment(env);
    program.start(TVX_PROGRAM_PATH, { database });
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end after the close request";
}

} // namespace

TEST(ProgramStart, ADatabaseOnTheCommandLineOpensAndTheCloseRequestEndsTheProgramWithItsSettings)
{
    testsupport::TempFolder temp;
    const QString folder = temp.file("Filme") + "/";
    MakeSampleCatalogue(folder, "Filme", 20, 3);
    SetCurrentDatabase(QString(), QString());
    const QString home = temp.file("home");
    // Ending asks no question, so that the close request of the test (as a
    // click on the window's close button) ends the program.
    QDir().mkpath(home + "/data/Tramvex");
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        QFile options(home + "/data/Tramvex/TVX2_Main.inf");
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
        options.write("[Optionen]\nDlgProgEnde=0\n");
    }

    QProcess program;
    program.setProcessEnvironment(privateEnvironment(home));
    program.start(TVX_PROGRAM_PATH, { folder + "Filme.tx2db" });
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end after the close request";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Dialog")) << "no dialog was asked: " << errors.toStdString();

    TMemIniFile settings(home + "/data/Tramvex/TVX2_Main.inf");
    EXPECT_EQ(settings.ReadString("Infos", "AktVersion", ""), "Version 2.15");
    EXPECT_FALSE(settings.ReadBool("Optionen", "DlgProgEnde", true));
    EXPECT_EQ(settings.ReadInteger("Optionen", "Ansicht", -1), 1) << "the media window is the start view";
    EXPECT_GE(settings.ReadInteger("FrmMenue", "WinWidth", 0), 760);
    EXPECT_GE(settings.ReadInteger("FrmMenue", "WinHeight", 0), 570);
    EXPECT_EQ(settings.ReadInteger("Status", "PnLeft", 0), 260);
    EXPECT_FALSE(settings.ReadBool("Status", "QuickInfo", true));
    EXPECT_TRUE(settings.ReadString("Datenbanken", "Filme", "").isEmpty())
        << "a database named on the command line is not remembered";
    EXPECT_TRUE(QFile::exists(folder + "Filme.tx2db")) << "the database's settings were written on closing";
}

namespace {

// What the program reports with TVX_REPORT_ACTIONS: its lines of one moment
// ("start" or "hand"), without the prefix.
QStringList reported(const QString &output, const QString &when)
{
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(when + QLatin1Char(' ')))
            lines << line.mid(when.size() + 1);
    }
    return lines;
}

struct StartWay
{
    const char *name;
    // The catalogue as it was made, or the sample of scripts/run --sample.
    int media;
    // Named on the command line; else the first known database opens.
    bool onCommandLine;
    // Another database is known besides the one that opens.
    bool otherKnown;
    // The view shown when the program ended last.
    int storedView;
    // The sample with every detail, persons and lendings.
    bool full = false;
};

} // namespace

// Whichever way the database came at start (the last one used, a file on
// the command line, the sample catalogue of scripts/run --sample), every
// command is usable as after opening the same database by hand, and the
// view shown when the program ended comes back.
TEST(ProgramStart, EveryActionAfterAStartIsAsAfterOpeningTheDatabaseByHand)
{
    const StartWay ways[] = {
        { "last database", 20, false, true, 6 },
        { "file on the command line", 20, true, false, 1 },
        { "sample catalogue", 300, true, true, 1, true },
    };
    for (const StartWay &way : ways) {
        SCOPED_TRACE(way.name);
        testsupport::TempFolder temp;
        const QString home = temp.file("home");
        const QString folder = temp.file("Filme") + "/";
        MakeSampleCatalogue(
            folder, "Filme", way.media, 3, way.full ? SampleContent::Full : SampleContent::Plain);
        SetCurrentDatabase(QString(), QString());
        const QString other = temp.file("Andere") + "/";
        if (way.otherKnown)
            MakeSampleCatalogue(other, "Andere", 2, 1);
        SetCurrentDatabase(QString(), QString());
        QDir().mkpath(home + "/data/Tramvex");
        {
            QFile options(home + "/data/Tramvex/TVX2_Main.inf");
            ASSERT_TRUE(options.open(QIODevice::WriteOnly));
            QByteArray text = "[Optionen]\nDlgProgEnde=0\nAnsicht=" + QByteArray::number(way.storedView)
                + "\n[Datenbanken]\n";
            if (!way.onCommandLine)
                text += "Filme=" + folder.toUtf8() + "\n";
            if (way.otherKnown)
                text += "Andere=" + other.toUtf8() + "\n";
            options.write(text);
        }

        QProcess program;
        QProcessEnvironment env = privateEnvironment(home);
        env.insert("TVX_REPORT_ACTIONS", "1");
        program.setProcessEnvironment(env);
        program.start(
            TVX_PROGRAM_PATH, way.onCommandLine ? QStringList { folder + "Filme.tx2db" } : QStringList {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(program.waitForFinished(120000)) << "the program did not end after the close request";
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        ASSERT_EQ(program.exitCode(), 0) << errors.toStdString();

        QStringList atStart = reported(output, "start");
        QStringList byHand = reported(output, "hand");
        ASSERT_FALSE(atStart.isEmpty()) << output.toStdString() << errors.toStdString();
        ASSERT_EQ(atStart.size(), byHand.size());
        EXPECT_EQ(atStart.takeLast(), QStringLiteral("view=%1").arg(way.storedView))
            << "the view shown at the last end comes back";
        byHand.removeLast();
        // Opening by hand shows the media window; the title buttons follow
        // the view that is shown.
        if (way.storedView != 1) {
            for (QStringList *states : { &atStart, &byHand })
                states->removeIf([](const QString &state) {
                    return state.startsWith(QLatin1String("TBTitel")) || state.startsWith("AcDruStarten=");
                });
        }
        for (qsizetype i = 0; i < atStart.size(); ++i)
            EXPECT_EQ(atStart[i].toStdString(), byHand[i].toStdString())
                << "after the start, and after opening by hand";
        for (const char *name : { "AcExVerleihVerw=1", "AcDBBackup=1", "AcDBAutoBackup=1", "AcDBRestore=1",
                 "AcMedienVerw=1", "EdtSchnellSuche=1" })
            EXPECT_TRUE(atStart.contains(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(atStart.contains(way.otherKnown ? "AcDBWechseln=1" : "AcDBWechseln=0"))
            << "another known database can be switched to";
    }
}

// The build lays the default pictures of a new catalogue out beside the
// program, where it looks for them: a first database gets its category and
// option pictures without the warning about missing pictograms.
TEST(ProgramStart, TheDefaultPicturesLieBesideTheProgram)
{
    const QDir bitmaps(
        QFileInfo(QStringLiteral(TVX_PROGRAM_PATH)).absolutePath() + QStringLiteral("/Bitmaps"));
    for (const char *name : { "KatUnbekannt.bmp", "KatSpielfilm.bmp", "PersRegie.bmp", "OptLongPlay.bmp" })
        EXPECT_TRUE(QFileInfo(bitmaps.filePath(QString::fromLatin1(name))).isFile()) << name;
}

TEST(ProgramStart, TheScannerSourcesOfTheSystemAreOfferedOnceTheProgramRuns)
{
    testsupport::TempFolder temp;
    const QString folder = temp.file("Filme") + "/";
    MakeSampleCatalogue(folder, "Filme", 5, 2);
    SetCurrentDatabase(QString(), QString());
    const QString home = temp.file("home");
    QDir().mkpath(home + "/data/Tramvex");
    {
        QFile options(home + "/data/Tramvex/TVX2_Main.inf");
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
        options.write("[Optionen]\nDlgProgEnde=0\n");
    }
    // SANE's own test backend with two devices, and nothing else.
    const QString sane = temp.file("sane");
    QDir().mkpath(sane);
    for (const auto &[name, text] :
        { std::pair { "dll.conf", "test\n" }, { "test.conf", "number_of_devices 2\n" } }) {
        QFile file(sane + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QProcessEnvironment env = privateEnvironment(home);
    env.insert("SANE_CONFIG_DIR", sane);
    env.remove("SANE_DEFAULT_DEVICE");
    env.insert("TVX_REPORT_SCANNER", "1");
    env.insert("TVX_CLOSE_AFTER_START_MS", "3000");
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(RunUntilClosed(program, env, folder + "Filme.tx2db"));
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(
        output.contains("scanner: Noname frontend-tester (test:0)|Noname frontend-tester (test:1) [0]\n"))
        << output.toStdString();
}

// The program speaks German whatever the machine's locale says: its own
// dates and numbers, the dates of Qt's dialogs, a calendar's month and a
// message box's buttons. The tests' own main pins German too, so only the
// program started as a user starts it shows that its start does.
TEST(ProgramStart, DatesNumbersAndQtsDialogTextsAreGermanUnderAnyMachineLocale)
{
    testsupport::TempFolder temp;
    const QString folder = temp.file("Filme") + "/";
    MakeSampleCatalogue(folder, "Filme", 2, 1);
    SetCurrentDatabase(QString(), QString());
    const struct
    {
        const char *name;
        std::vector<std::pair<const char *, const char *>> variables;
    } machines[] = {
        { "LANG=C", { { "LANG", "C" } } },
        { "LC_ALL=C", { { "LANG", "C" }, { "LC_ALL", "C" } } },
        { "English",
            { { "LANG", "en_US.UTF-8" }, { "LC_TIME", "en_GB.UTF-8" }, { "LC_NUMERIC", "en_US.UTF-8" } } },
    };
    for (const auto &machine : machines) {
        SCOPED_TRACE(machine.name);
        const QString home = temp.file(QStringLiteral("home-%1").arg(machine.name));
        QDir().mkpath(home + "/data/Tramvex");
        {
            QFile options(home + "/data/Tramvex/TVX2_Main.inf");
            ASSERT_TRUE(options.open(QIODevice::WriteOnly));
            options.write("[Optionen]\nDlgProgEnde=0\n");
        }
        QProcessEnvironment env = privateEnvironment(home);
        for (const char *name : { "LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE" })
            env.remove(name);
        for (const auto &[name, value] : machine.variables)
            env.insert(name, value);
        env.insert("TVX_REPORT_LOCALE", "1");
        QProcess program;
        ASSERT_NO_FATAL_FAILURE(RunUntilClosed(program, env, folder + "Filme.tx2db"));
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QStringList lines = reported(output, "locale");
        const QStringList expected { "date Donnerstag, 17. Dezember 2026", "number 1.234,5",
            "system 17.12.26 14:30", "calendar Dezember", "button Abbrechen" };
        EXPECT_EQ(lines.join('\n').toStdString(), expected.join('\n').toStdString());
    }
}

// The program's windows show the focus on every button: the program itself
// puts its focus style over the desktop's at start, not each window.
TEST(ProgramStart, TheProgramRunsWithItsFocusStyle)
{
    testsupport::TempFolder temp;
    const QString folder = temp.file("Filme") + "/";
    MakeSampleCatalogue(folder, "Filme", 2, 1);
    SetCurrentDatabase(QString(), QString());
    const QString home = temp.file("home");
    QDir().mkpath(home + "/data/Tramvex");
    {
        QFile options(home + "/data/Tramvex/TVX2_Main.inf");
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
        options.write("[Optionen]\nDlgProgEnde=0\n");
    }
    QProcessEnvironment env = privateEnvironment(home);
    env.insert("TVX_REPORT_STYLE", "1");
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(RunUntilClosed(program, env, folder + "Filme.tx2db"));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(reported(output, "style").join(QLatin1Char(',')).toStdString(), "FocusFrameStyle");
}

namespace {

// Whether the system backs memory with huge pages where a process asks.
bool HugePagesOnRequest()
{
    QFile modes("/sys/kernel/mm/transparent_hugepage/enabled");
    if (!modes.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = modes.readAll();
    return text.contains("[always]") || text.contains("[madvise]");
}

} // namespace

// The catalogue's records fault in far fewer pages on huge pages; glibc
// gives its heaps those only when told at a process's start, so the program
// starts itself once more with its tunable, keeping the user's own ones.
TEST(ProgramStart, TheHeapAsksForHugePagesAndKeepsTheUsersTunables)
{
    if (!HugePagesOnRequest())
        GTEST_SKIP() << "this system grants no huge pages on request";
    const struct
    {
        const char *given; // nullptr: not set
        const char *seen;
    } cases[] = {
        { nullptr, "glibc.malloc.hugetlb=1" },
        { "", "glibc.malloc.hugetlb=1" },
        { "glibc.malloc.arena_max=4", "glibc.malloc.arena_max=4:glibc.malloc.hugetlb=1" },
        { "glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0" },
        { "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0",
            "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0" },
    };
    testsupport::TempFolder temp;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given ? c.given : "(not set)");
        QProcessEnvironment env = privateEnvironment(temp.file("home"));
        env.remove("GLIBC_TUNABLES");
        if (c.given)
            env.insert("GLIBC_TUNABLES", c.given);
        env.insert("TVX_REPORT_HEAP", "1");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(TVX_PROGRAM_PATH, {});
        ASSERT_TRUE(program.waitForFinished(60000));
        ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_EQ(reported(output, "heap").join('\n').toStdString(), c.seen);
        // Started again, it is still found by its own name.
        EXPECT_EQ(reported(output, "name").join('\n').toStdString(), "tramvex");
    }
}
