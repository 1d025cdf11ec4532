/*
 * Gives each test a catalogue of its own on disk: tables created in a temporary folder, opened
 * through the engine, then loaded into the global model. The helpers build on each other, Cassette
 * on Medium and Area on Recording, and leave objects that are both stored and listed, so a test
 * can check memory at once and the stored state after Reopen. Settings and session passwords
 * outlive a fixture object, so TearDown resets them. A derived fixture that overrides SetUp has to
 * call this one first.
 */
#pragma once

// A new database opened the way the session opens one, for the tests of
// the routines that work on the whole loaded catalogue (quick search, free
// LongPlay areas, free capacity, number gaps).

#include "CassetteOccupancy.h"
#include "CreateDatabase.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "LongPlayAreas.h"
#include "MediaModel.h"
#include "QStringPrinter.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "Session.h"
#include "Sqlite.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "TablePassword.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>
#include <ostream>

class OpenCatalogueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateAndOpen(temp.path() + QStringLiteral("/DB"));
        LoadCatalogue(false);
    }

    // Makes a new catalogue in the folder and opens it with default
    // settings, nothing loaded yet.
    void CreateAndOpen(const QString &newFolder)
    {
        folder = newFolder;
        QDir().mkpath(folder);
        CreateDatabaseTables(folder);
        engine::Session::instance().addPassword(CatalogueTablePassword());
        SetTablesFolder(folder);
        db = engine::Database::open(folder);
        DatabaseSettings = TDatabaseSettings {};
        DatabaseSettings.UpdateDerived();
    }

    void TearDown() override
    {
        FreeCatalogue();
        CloseAllTables();
        DatabaseSettings = TDatabaseSettings {};
        DatabaseSettings.UpdateDerived();
        engine::Session::instance().removeAllPasswords();
    }

    // Drops the loaded model and reads it again from the tables, keeping database, settings and
    // password. Object pointers taken earlier are stale afterwards; look the objects up again by
    // name or number.
    void Reopen()
    {
        FreeCatalogue();
        CloseAllTables();
        LoadCatalogue(false);
    }

    TMediumInfo *Medium(int kind, int number, const QString &prefix = QString())
    {
        TMediumInfo *m = NewMediumInfo(kind);
        m->Praefix = prefix;
        m->Nummer = number;
        if (TKassettenInfo *k = m->Kassette())
            k->Laenge = 180 * 60;
        InsertMedium(m);
        return m;
    }

    TMediumInfo *Cassette(int number, int minutes, float factor = 2.0f)
    {
        TMediumInfo *m = Medium(MediumKindCassette, number);
        m->Kassette()->Laenge = minutes * 60;
        m->Kassette()->LPFaktor = factor;
        // Medium has already stored the cassette with 180 minutes, so the new length and factor
        // need a second save before the occupancy is worked out.
        SaveMedium(m);
        UpdateCassetteOccupancy(m);
        return m;
    }

    // A stored recording, listed as the entry window lists it.
    TAufnInfo *Recording(TMediumInfo *m, const QString &title, double start = 0, double length = 600,
        quint32 options = 0, int category = 1)
    {
        TAufnInfo *r = NewAufnInfo(CategoryByNumber(category));
        r->Medium = m;
        SplitArticle(title, r->Artikel, r->Titel);
        r->TimeCode = start;
        r->Laenge = length;
        r->AufnOpts = options;
        // The fields are filled before this save; only then is the recording entered in the model
        // and its medium's list, and the occupancy comes last so that it counts the new recording.
        SaveRecording(r, true);
        EnterRecording(r);
        AddRecordingToMediumList(r);
        UpdateCassetteOccupancy(m);
        return r;
    }

    TAufnInfo *Area(TMediumInfo *m, double start, double length)
    {
        return Recording(
            m, FreeLongPlayAreaTitle(), start, length, (1u << AufnOptLongPlay) | (1u << AufnOptErasable), 0);
    }

    // Counts the stored rows, not the loaded objects. A negative recording number counts the whole
    // table, any other only the rows whose AufnNr equals it.
    int RowCount(const QString &table, int recording = -1)
    {
        std::unique_ptr<TMyTable> t(OpenDBTable(table, QString(), true, false, true));
        t->open();
        if (recording < 0)
            return int(t->recordCount());
        const int field = t->FieldIndex(QStringLiteral("AufnNr"), true);
        int count = 0;
        for (t->first(); !t->eof(); t->next()) {
            if (t->asInteger(field) == recording)
                ++count;
        }
        return count;
    }

    // Makes every later write of the kind on the table fail in the engine.
    void FailOn(const QString &tableName, const char *operation)
    {
        // The counter keeps trigger names distinct when a test calls this more than once. A TEMP
        // trigger belongs to the connection and is not written into the database file.
        db->connection().exec(QStringLiteral("CREATE TEMP TRIGGER \"fail_%1\" BEFORE %2 ON main.\"%3\" BEGIN "
                                             "SELECT RAISE(ABORT, 'injected failure'); END")
                                  .arg(QString::number(++triggers), QLatin1String(operation), tableName));
    }

    static constexpr quint32 LongPlay = 1u << AufnOptLongPlay;
    static constexpr quint32 Erasable = 1u << AufnOptErasable;

    // Declared before db, so it is destroyed after it: the fixture lets go of the database before
    // the folder goes.
    testsupport::TempFolder temp;
    QString folder;
    std::shared_ptr<engine::Database> db;
    int triggers = 0;
};
