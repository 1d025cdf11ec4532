#pragma once

// A real sample database in a temporary folder, opened as the main window
// opens it, and the media window over it.

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "MediaModel.h"
#include "MediaWindowCalls.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "RecordingEntry.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "TFrmMedienVerw.h"
#include "TMediumInfo.h"
#include "TMyMemIniFile.h"

#include "testsupport.h"

#include <QFile>
#include <QTextStream>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

class MediaWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBasics(QStringList());
        InitSettings();
        SetCurrentDatabase(QString(), QString());
        CurrentMedium = nullptr;
    }

    void TearDown() override
    {
        window.reset();
        closeDatabase();
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
        SetCurrentDatabase(QString(), QString());
        ClearMediaWindowCalls();
        ClearRecordingEntryWindows();
        ClearShellCommands();
    }

    QString folder() const { return temp.file(QStringLiteral("Test")) + QLatin1Char('/'); }

    // The sample catalogue, closed; extra lines go into its settings file
    // ("[Section]" and "key=value" lines).
    void makeDatabase(int media, int perMedium, const QStringList &settings = {})
    {
        MakeSampleCatalogue(folder(), QStringLiteral("Test"), media, perMedium);
        SetCurrentDatabase(QString(), QString());
        if (!settings.isEmpty()) {
            QFile file(folder() + QStringLiteral("Test.tx2db"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
            QTextStream out(&file);
            for (const QString &line : settings)
                out << line << '\n';
        }
    }

    // Runs SQL on the closed catalogue file, as another program would.
    void sql(const char *statement)
    {
        sqlite3 *db = nullptr;
        const QByteArray path = QFile::encodeName(folder() + QStringLiteral("DB/Katalog.DB"));
        ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // The first column of the first row of a query on the closed catalogue.
    qint64 scalar(const char *query)
    {
        sqlite3 *db = nullptr;
        const QByteArray path = QFile::encodeName(folder() + QStringLiteral("DB/Katalog.DB"));
        EXPECT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, query, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        qint64 value = -1;
        if (statement && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }

    void openDatabase()
    {
        SetCurrentDatabase(folder(), QStringLiteral("Test"));
        OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
        ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    }

    void closeDatabase()
    {
        if (DatabaseIni)
            CloseDatabaseFiles();
        CurrentMedium = nullptr;
    }

    // The window as the main window shows it: sized, shown, view protocol.
    void showWindow(int width = 900, int height = 720)
    {
        window = std::make_unique<TFrmMedienVerw>();
        window->resize(width, height);
        window->show();
        window->ShowView(-1);
    }

    TMediumInfo *mediumNumber(int number) { return MediumByNumber(QString(), number); }

    testsupport::TempFolder temp;
    std::unique_ptr<TFrmMedienVerw> window;
};
