#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TMemIniFile.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <utility>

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
    program.setProcessEnvironment(env);
    program.start(TVX_PROGRAM_PATH, { folder + "Filme.tx2db" });
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end after the close request";
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(
        output.contains("scanner: Noname frontend-tester (test:0)|Noname frontend-tester (test:1) [0]\n"))
        << output.toStdString();
}
