#pragma once

// A new database opened as the program opens one, with helpers that store
// media and recordings through the model routines.

#include "CassetteOccupancy.h"
#include "CreateDatabase.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "MediaModel.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMyTable.h"

#include "SampleDatabaseFixture.h"
#include "testsupport.h"

#include <QDir>

#include <gtest/gtest.h>

// A new, empty database in place of the sample; neither the program's
// basics nor its settings are made.
class NewDatabaseFixture : public SampleDatabaseFixture
{
protected:
    void SetUp() override
    {
        databaseFolder = temp.file("Filme") + "/";
        SetCurrentDatabase(databaseFolder, "Filme");
        QDir().mkpath(CurrentDBTablesFolder);
        CreateDatabaseTables(CurrentDBTablesFolder);
        CloseAllTables();
        Open();
    }
    void TearDown() override
    {
        CloseDatabaseFiles();
        SetCurrentDatabase(QString(), QString());
    }

    static TMediumInfo *Medium(int kind, int number, const QString &title = QString())
    {
        TMediumInfo *m = NewMediumInfo(kind);
        m->Praefix = QString();
        m->Nummer = number;
        m->Titel = title;
        if (TKassettenInfo *k = m->Kassette())
            k->Laenge = 240 * 60;
        InsertMedium(m);
        return m;
    }

    // A recording of the category (1 "Spielfilm" unless given), stored and listed.
    static TAufnInfo *Recording(TMediumInfo *m, const QString &title, double start, double length,
        int category = 1, quint32 options = 0)
    {
        TAufnInfo *r = NewAufnInfo(CategoryByNumber(category));
        r->Medium = m;
        SplitArticle(title, r->Artikel, r->Titel);
        r->TimeCode = start;
        r->Laenge = length;
        r->AufnOpts = options;
        SaveRecording(r, true);
        EnterRecording(r);
        AddRecordingToMediumList(r);
        UpdateCassetteOccupancy(m);
        return r;
    }
};
