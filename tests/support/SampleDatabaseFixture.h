#pragma once

// A database in a temporary folder, opened as the program opens one: the
// program's basics and settings as at a start, the sample catalogue made,
// the database's settings file and tables opened. Reopen reads everything
// back from a fresh open. The base of the fixtures of the forms, dialogs
// and windows; each links the libraries these headers come from.

#include "DatabaseSession.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TMyMemIniFile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

class SampleDatabaseFixture : public ::testing::Test
{
protected:
    // The sample's size: media (every kind among the first four) and
    // recordings per medium.
    virtual int SampleMedia() const { return 6; }
    virtual int SampleRecordings() const { return 2; }

    void SetUp() override
    {
        StartProgram();
        databaseFolder = temp.file(QStringLiteral("Filme")) + QStringLiteral("/");
        MakeSampleCatalogue(databaseFolder, QStringLiteral("Filme"), SampleMedia(), SampleRecordings());
        Open();
    }

    void TearDown() override
    {
        CloseDatabaseFiles();
        EndProgram();
    }

    // The program's basics and settings, as a start makes them and an end
    // leaves them (its settings file removed, no database current).
    static void StartProgram()
    {
        InitBasics(QStringList());
        InitSettings();
    }
    static void EndProgram()
    {
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
        SetCurrentDatabase(QString(), QString());
    }

    void Open()
    {
        SetCurrentDatabase(databaseFolder, QStringLiteral("Filme"));
        OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
        ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    }

    // Closes the database and opens it again: memory then holds what the
    // tables hold.
    void Reopen()
    {
        CloseDatabaseFiles();
        Open();
    }

    testsupport::TempFolder temp;
    QString databaseFolder;
};
