/*
 * Gives the exchange tests a temporary folder, databases inside it, and helpers to write, read and
 * compare files there. OpenNewDatabase makes and opens a database, BuildCatalogue or AddRecording
 * fills the open one, and ReopenDatabase closes it and loads it again, so that a test sees stored
 * data and not what is still in memory. The current database and its tables folder are globals
 * shared by these steps, so opening a database first closes the one before. BuildCatalogue needs
 * an open database that has a category 1, because ConfigureDatabase sets its groups there and the
 * recordings are then linked through them.
 */
#pragma once

// A catalogue of every kind of medium and recording the exchange files
// carry, built through the model routines in a fresh database, and a second,
// empty database to read files back into.

#include "CassetteOccupancy.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "ProgramSettings.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"
#include "XMLExport.h"
#include "XMLImport.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

class XmlTestFixture : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the database files are closed by the
    // time QTemporaryDir removes the folder that holds them.
    void TearDown() override
    {
        CloseDatabaseFiles();
        SetCurrentDatabase(QString(), QString());
    }

    // A new database of that name, opened (with sample media when asked).
    void OpenNewDatabase(const QString &name, int media = 0, int recordingsPerMedium = 0)
    {
        CloseDatabaseFiles();
        const QString databaseFolder = folder.filePath(name) + QLatin1Char('/');
        MakeSampleCatalogue(databaseFolder, name, media, recordingsPerMedium);
        // Copied before OpenDatabaseIni, so that OpenDatabaseFiles gets the folder as
        // MakeSampleCatalogue left it, whatever the ini call does to the global.
        const QString tables = CurrentDBTablesFolder;
        OpenDatabaseIni(databaseFolder, name);
        // A failed ASSERT leaves just this helper, not the test that called it. A test that must
        // stop there has to check HasFatalFailure itself.
        ASSERT_EQ(OpenDatabaseFiles(tables), OpenResultOK) << OpenErrorMessage.toStdString();
    }

    QString File(const QString &name) const { return folder.filePath(name); }

    // Closes the open database of that name and opens it again: what is read
    // back then is what the files hold.
    static void ReopenDatabase(const QString &name)
    {
        // Both folders are copied while the database is still open, so the reopening does not
        // depend on what closing leaves in the globals. The folder comes from the open database
        // and only the name from the caller, so the two have to match.
        const QString databaseFolder = CurrentDBFolder;
        const QString tables = CurrentDBTablesFolder;
        CloseDatabaseFiles();
        OpenDatabaseIni(databaseFolder, name);
        ASSERT_EQ(OpenDatabaseFiles(tables), OpenResultOK) << OpenErrorMessage.toStdString();
    }

    // A file that cannot be opened gives an empty array, just as an empty file does. A test for
    // which that matters has to check that the file exists.
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    // Equal bytes; otherwise the first line that differs.
    static ::testing::AssertionResult SameBytes(const QByteArray &actual, const QByteArray &expected)
    {
        if (actual == expected)
            return ::testing::AssertionSuccess();
        // Splitting at the line feed keeps a carriage return at the end of the line, so a file
        // with other line ends is reported as different.
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> e = expected.split('\n');
        for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
            const QByteArray left = i < a.size() ? a[i] : QByteArray("<end>");
            const QByteArray right = i < e.size() ? e[i] : QByteArray("<end>");
            if (left != right)
                return ::testing::AssertionFailure() << "line " << i + 1 << ": got \"" << left.toStdString()
                                                     << "\", expected \"" << right.toStdString() << "\"";
        }
        // Reached when the marker hides the difference, as with "a" against "a\n<end>": the bytes
        // differ, but line by line both sides look the same.
        return ::testing::AssertionFailure() << "differs";
    }

    static void Write(const QString &path, const QByteArray &bytes)
    {
        // The file object closes at the end of the function, which flushes the bytes before the
        // caller reads the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Rows of a table as stored.
    static qint64 Rows(const QString &table)
    {
        TMyTable *t = ModelTable(table);
        // -1 tells an unknown table from an empty one, which gives 0.
        return t ? t->recordCount() : -1;
    }

    // Takes a recording through the whole path of a new one: saved, entered, attached to its
    // medium, and the medium's occupancy worked out last, when the recording already hangs on it.
    // The medium should have been inserted before, as BuildCatalogue does for each of its media.
    // The title is passed whole, and SplitArticle fills both Artikel and Titel from it.
    static TAufnInfo *AddRecording(
        TMediumInfo *medium, TKategorie *category, const QString &title, double start, double length)
    {
        TAufnInfo *r = NewAufnInfo(category);
        r->Medium = medium;
        r->TimeCode = start;
        r->Laenge = length;
        SplitArticle(title, r->Artikel, r->Titel);
        SaveRecording(r, true);
        EnterRecording(r);
        AttachRecordingToMedium(r, false);
        UpdateCassetteOccupancy(medium);
        return r;
    }

    // AddRecording has already stored the recording, so fields set on the pointer it returns need
    // this second save to reach the table. The false marks a recording that is not new, where
    // AddRecording passes true.
    static void Resave(TAufnInfo *r) { SaveRecording(r, false); }

    // Category 1 with a keyword group and a person group, and extra text A
    // in use: what a file of media or recordings takes for granted.
    static void ConfigureDatabase()
    {
        TKategorie *film = CategoryByNumber(1);
        ASSERT_NE(film, nullptr);
        film->StwGrp(0) = FindOrAddStwCategory(QStringLiteral("Themen"));
        film->PersGrp(0) = DefaultPersCategory();
        film->PersFkt(0) = PersFktsLookup->FindOrAdd(QStringLiteral("Regie"));
        film->ZeigeKlasse = true;
        SaveCategory(film);
        DatabaseSettings.ExtraInUse[0] = true;
    }

    // The catalogue of the golden files.
    void BuildCatalogue()
    {
        // Has to come first: the keyword group, person group and function read from category 1
        // below are the ones set here, and they are dereferenced further down.
        ConfigureDatabase();
        TKategorie *film = CategoryByNumber(1);
        TStwInfo *themes = film->StwGrp(0);
        TPersInfo *people = film->PersGrp(0);
        TLookupInfo *director = film->PersFkt(0);

        TKategorie *radio = NewCategory(QStringLiteral("Hörspiel"));
        radio->Kurz = QStringLiteral("HSP");
        radio->Basis = film;
        radio->ZeigeExtraC = true;
        radio->LbExtraC = QStringLiteral("Sprecher");
        SaveCategory(radio);

        TMediumInfo *cassette = NewMediumInfo(MediumKindCassette);
        cassette->Praefix = QStringLiteral("AB");
        cassette->Nummer = 12;
        // Mixes characters that XML has to escape with umlauts, and with the euro and per mille
        // signs, which lie outside Latin-1.
        cassette->Titel = QStringLiteral("Müller & Söhne <1> \"zitiert\" 's | Teil 2 € ‰");
        cassette->Geschuetzt = true;
        // Holds a CR LF pair, a tab, and the control character 1, which XML 1.0 does not allow in
        // a document, so the export cannot simply copy the text.
        cassette->Infos = QStringLiteral("Erste Zeile\r\nZweite Zeile mit \x01 und \t");
        cassette->Art = GenArtenLookup->FindOrAdd(QStringLiteral("Original"));
        cassette->Standort = StandortByNameOrNew(QStringLiteral("Regal oben"));
        cassette->Projekt = ProjektByNameOrNew(QStringLiteral("Urlaub 1987"));
        cassette->AnwInfo(0) = MedAnwInfoLookups[0]->FindOrAdd(QStringLiteral("Info A1"));
        TKassettenInfo *k = cassette->Kassette();
        // 14400 in all. The two recordings below run from 0 to 7800 and from 8000 to 10700, which
        // leaves a gap of 200 between them and room at the end.
        k->Laenge = 240 * 60;
        k->System = KassSystemeLookup->FindOrAdd(QStringLiteral("VHS"));
        k->Hersteller = KassHerstellerLookup->FindOrAdd(QStringLiteral("BASF"));
        k->Videonorm = VideonormenLookup->FindOrAdd(QStringLiteral("PAL"));
        k->TonSpur1 = SprachenLookup->FindOrAdd(QStringLiteral("Deutsch"));
        k->LPFaktor = 2.5f;
        InsertMedium(cassette);

        TAufnInfo *rose = AddRecording(cassette, film, QStringLiteral("Der Name der Rose"), 0, 7800);
        rose->Klasse = KlassenLookup->FindOrAdd(QStringLiteral("Krimi"));
        rose->VonDatum = MakePartialDate(1986, 10, 16);
        // The day is 0, so the catalogue holds an incomplete date beside the full one above.
        rose->BisDatum = MakePartialDate(1987, 3, 0);
        rose->Inhalt = QStringLiteral("Mönche & Bücher\r\n<geheim> ß");
        // The blank after \x07 matters: E is a hexadecimal digit, so "\x07Ende" would be read as
        // the one character 0x7E followed by "nde".
        rose->Kommentar = QStringLiteral("Steuerzeichen \x02\x07 Ende");
        rose->TechInfos = QStringLiteral("Stereo");
        rose->AufnGeraet = AufnGeraeteLookup->FindOrAdd(QStringLiteral("Recorder 1"));
        rose->TonKanalA = SprachenLookup->FindOrAdd(QStringLiteral("Deutsch"));
        rose->Generation = 2;
        rose->ExtraTextA = QStringLiteral("Extra A Text");
        SetRecordingOption(rose, AufnOptLongPlay, true);
        Resave(rose);
        // Keywords and persons are linked by the recording's number and not by its pointer, so the
        // recording must have its number by now.
        AddStwToRecording(themes, themes->pool->FindOrAdd(QStringLiteral("Kloster")), rose->LfdNr);
        AddStwToRecording(themes, themes->pool->FindOrAdd(QStringLiteral("Mittelalter & Mord")), rose->LfdNr);
        AddPersToRecording(people,
            people->pool->FindOrAdd(QStringLiteral("Jean-Jacques"), QStringLiteral("Annaud")), rose->LfdNr,
            director->LfdNr);
        // The scenes go through one shared list: it is emptied, given this recording's scene and
        // then saved, so nothing left from earlier is saved with it. The music list below follows
        // the same three steps.
        ClearSzenenList();
        TSzeneInfo *scene = NewSzeneInfo(rose);
        scene->TimeCode = 600;
        scene->Laenge = 125;
        scene->Beschreibung = QStringLiteral("Die Bibliothek brennt");
        AddSzeneInfo(scene);
        SaveSzenenList();
        ClearMusikList();
        TMusikInfo *music = NewMusikInfo(rose);
        music->TimeCode = 30;
        music->Laenge = 200;
        music->Titel = QStringLiteral("Titelmusik");
        music->Interpret = QStringLiteral("James Horner");
        music->Gema = true;
        AddMusikInfo(music);
        SaveMusikList();

        TAufnInfo *play = AddRecording(cassette, radio, QStringLiteral("Die drei ???"), 8000, 2700);
        play->ExtraTextC = QStringLiteral("Oliver Rohrbeck");
        Resave(play);

        TMediumInfo *dvd = NewMediumInfo(MediumKindDvd);
        dvd->Praefix = QStringLiteral("DV");
        dvd->Nummer = 3;
        dvd->Titel = QStringLiteral("Hörspiele");
        dvd->ExtMed()->Bezeichnung = QStringLiteral("DVD-R 4,7");
        dvd->ExtMed()->System = DvdSystemeLookup->FindOrAdd(QStringLiteral("DVD-Video"));
        InsertMedium(dvd);
        TAufnInfo *second
            = AddRecording(dvd, radio, QStringLiteral("Die drei ??? und der Karpatenhund"), 0, 3000);
        second->ExtraTextC = QStringLiteral("Jens Wawrczeck");
        Resave(second);

        TMediumInfo *external = NewMediumInfo(MediumKindExternal);
        external->Nummer = 7;
        external->Titel = QStringLiteral("Archivplatte");
        external->ExtMed()->SubDirPath = QStringLiteral("Filme/Alt");
        external->ExtMed()->Kapazitaet = 4592763;
        external->ExtMed()->Verfuegbar = 512;
        InsertMedium(external);

        TMediumInfo *internal = NewMediumInfo(MediumKindInternal);
        internal->Nummer = 1;
        internal->KlassenTitel = true;
        internal->IntMed()->Verzeichnis = QStringLiteral("/srv/video/");
        internal->Standort = StandortInternesMedium();
        InsertMedium(internal);
        AddRecording(internal, film, QStringLiteral("Metropolis"), 0, 9000)->Klasse
            = KlassenLookup->FindOrAdd(QStringLiteral("Stummfilm"));
        // The class was set after AddRecording had saved, so the recording is saved once more. It
        // is item 0 because it is the one recording on this new medium.
        Resave(internal->AufnListe.Item<TAufnInfo>(0));
    }

    // GoogleTest builds a new fixture object for each test, so no test finds files of another one
    // here.
    QTemporaryDir folder;
};
