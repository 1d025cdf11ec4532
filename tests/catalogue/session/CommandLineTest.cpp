/*
 * Runs the program's start-up over a table of command lines and compares what each one yields: the
 * database, the date format, the backup folder and the debug log. Each round passes its parameters
 * to InitBasics, queries the results and ends with DoneBasics, so no switch reaches the next row.
 */
#include "CommandLineDatabase.h"

#include "AutoBackupSettings.h"
#include "ProgramFolders.h"
#include "TMyMemIniFile.h"

#include "testsupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The switches as the program start reads them, from one command line each.
struct CommandLineCase
{
    QStringList parameters;
    const char *database; // CommandLineDatabase; a relative one lies in the current folder
    const char *date; // GetParamValue("/DATE="); null: HasParam is false
    const char *save; // the automatic-backup folder; null: the database's own
    bool debug;
};

// The database counts only as the first parameter: after "-Debug" or "/Save=..." it stays empty.
// "-DEBUGGING" switches the log on, so the beginning is enough, while "Debug" without the dash
// does not. Blanks around a date are cut, and "/SAVE" without "=" has no effect.
const CommandLineCase cases[] = {
    { {}, "", nullptr, nullptr, false },
    { { "/home/u/Filme/Filme.tx2db" }, "/home/u/Filme/Filme.tx2db", nullptr, nullptr, false },
    { { "/home/u/Filme/FILME.TX2DB" }, "/home/u/Filme/FILME.TX2DB", nullptr, nullptr, false },
    { { "Filme.tx2db" }, "Filme.tx2db", nullptr, nullptr, false },
    { { "../Filme.Tx2Db" }, "../Filme.Tx2Db", nullptr, nullptr, false },
    { { "Filme.tx2db.alt" }, "Filme.tx2db.alt", nullptr, nullptr, false },
    { { "-Debug", "/home/u/Filme.tx2db" }, "", nullptr, nullptr, true },
    { { "/home/u/Filme.tx2db", "-debug" }, "/home/u/Filme.tx2db", nullptr, nullptr, true },
    { { "-DEBUGGING" }, "", nullptr, nullptr, true },
    { { "Debug" }, "", nullptr, nullptr, false },
    { { "/date=dd.mm.yyyy" }, "", "dd.mm.yyyy", nullptr, false },
    { { "x.tx2db", "/DATE= d. mmmm yyyy " }, "x.tx2db", "d. mmmm yyyy", nullptr, false },
    { { "/Save=/media/sicherung", "x.tx2db" }, "", nullptr, "/media/sicherung", false },
    { { "x.tx2db", "-Debug", "/SAVE=/tmp/b", "/Date=yy" }, "x.tx2db", "yy", "/tmp/b", true },
    { { "/SAVE" }, "", nullptr, nullptr, false },
};

} // namespace

TEST(CommandLine, TheDatabaseAndTheSwitchesInAnyCaseAndPosition)
{
    testsupport::TempFolder folder;
    TMyMemIniFile ini(folder.file("Filme.tx2db"));
    // A stored folder makes the two sources distinguishable: rows without the switch must show
    // this one, rows with it the switch's own.
    ini.WriteString("Auto-Sicherung", "Pfad", "/gespeichert");
    for (const CommandLineCase &c : cases) {
        const std::string line = c.parameters.join(' ').toStdString();
        InitBasics(c.parameters);
        QString database = QString::fromUtf8(c.database);
        // An empty entry means no database and must not be turned into a path; relative ones are
        // resolved against the current folder.
        if (!database.isEmpty())
            database = QFileInfo(database).absoluteFilePath();
        EXPECT_EQ(CommandLineDatabase(), database) << line;
        EXPECT_EQ(CommandLineDatabase(c.parameters), database) << line;
        EXPECT_EQ(HasParam("/DATE="), c.date != nullptr) << line;
        EXPECT_EQ(GetParamValue("/DATE="), QString::fromUtf8(c.date ? c.date : "")) << line;
        LoadAutoBackupSettings(&ini, "/tabellen/");
        EXPECT_EQ(AutoBackupSettings.Folder, QString::fromUtf8(c.save ? c.save : "/gespeichert")) << line;
        EXPECT_EQ(DebugLogEnabled, c.debug) << line;
        EXPECT_EQ(DebugLogOpen(), c.debug) << line;
        if (c.debug) {
            EXPECT_TRUE(QFile::exists(DebugLogFileName())) << line;
        }
        DoneBasics();
    }
    // The loop leaves the basics shut down, so they are set up once more, without switches.
    InitBasics(QStringList());
}
