/*
 * Checks the German display texts of numbered columns for media, recordings, music pieces and
 * scenes, the comparers that order the same columns, and the sort keys that must agree with those
 * comparers. A fixture writes one catalogue to a template folder; each of its tests copies the
 * table files, loads the copy and reaches the records through pointers that Find sets. Opening
 * runs in a fixed order: table password, tables folder, database, ini file, settings, then the
 * catalogue. Tests change loaded records and the global settings in memory, and TearDown frees the
 * catalogue and puts the settings back. Most tests are tables of column numbers with expected
 * texts or signs.
 */
#include "DisplayTexts.h"

#include "Collation.h"
#include "CreateDatabase.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "LendingData.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "QStringPrinter.h"
#include "RecordingsModel.h"
#include "Session.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TMyTable.h"
#include "TPartialDate.h"
#include "TPersPool.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"
#include "TablePassword.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives a date as the number of days since 30 December 1899, the day count that the lending fields
// hold as a double. Days(1899, 12, 31) is 1 and Days(2024, 3, 1) is 45352.
double Days(int year, int month, int day)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

// A small catalogue: a lent cassette with two titles and a free LongPlay
// area, a DVD with one title, an external medium with two files, an
// internal medium with one file, and a second cassette. Everything is
// written through the model and read back the way opening a database
// reads it; the cassette's occupancy figures are then pinned, so that the
// texts do not depend on the occupancy rules.
class DisplayTextsTest : public ::testing::Test
{
public:
    // The catalogue is written once; every test opens its own copy of it.
    static void SetUpTestSuite()
    {
        // Lives on the heap behind a static pointer because it must outlast the single fixture
        // objects; TearDownTestSuite deletes it.
        templateFolder = new testsupport::TempFolder;
        const QString tables = TablesIn(*templateFolder);
        QDir().mkpath(tables);
        CreateDatabaseTables(tables);
        // Creating leaves the session without passwords; opening gives it the table password.
        engine::Session::instance().addPassword(CatalogueTablePassword());
        SetTablesFolder(tables);
        // Held open, so that the model's tables share one connection.
        auto database = engine::Database::open(tables);
        DatabaseIni = std::make_unique<TMyMemIniFile>(templateFolder->file(QStringLiteral("Test.tx2db")));
        // The settings are a global object, so they are set back to their defaults before loading.
        // UpdateDerived follows each assignment so that the values computed from the settings
        // match them.
        DatabaseSettings = TDatabaseSettings {};
        DatabaseSettings.UpdateDerived();
        OpenCatalogue();
        Fill();
        // The catalogue and its tables are closed while the local database handle still exists;
        // the handle goes only when this function returns. After that the files in the template
        // folder are complete and can be copied.
        CloseCatalogue();
        DatabaseIni.reset();
        // Leaves the session without passwords, so SetUp has to add the table password again for
        // each test.
        engine::Session::instance().removeAllPasswords();
    }

    // Clearing the pointer after the delete lets the check at the top of SetUp notice a missing
    // template instead of reading a deleted folder.
    static void TearDownTestSuite()
    {
        delete templateFolder;
        templateFolder = nullptr;
    }

    // Repeats the opening steps of SetUpTestSuite on a private copy of the tables, but loads
    // records where the suite setup fills them in. A fatal failure in here makes GoogleTest skip
    // the test body, while TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(templateFolder);
        const QString tables = TablesIn(temp);
        QDir().mkpath(tables);
        const QDir source(TablesIn(*templateFolder));
        // Copies plain files only, without descending into subfolders. QFile::copy never
        // overwrites and returns false if the target exists, so a target folder that is not fresh
        // fails the test here.
        for (const QString &name : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), tables + QLatin1Char('/') + name));
        engine::Session::instance().addPassword(CatalogueTablePassword());
        SetTablesFolder(tables);
        database = engine::Database::open(tables);
        DatabaseIni = std::make_unique<TMyMemIniFile>(temp.file(QStringLiteral("Test.tx2db")));
        DatabaseSettings = TDatabaseSettings {};
        DatabaseSettings.UpdateDerived();
        OpenCatalogue();
        // Comes last because it looks up records of the loaded catalogue. A fatal failure inside
        // Find returns only from Find, which is enough here since no step follows it.
        Find();
    }

    // Undoes SetUp from the inside out: records and tables go first, then the database handle,
    // then the passwords. Resetting the settings keeps changes such as ExtraInUse[0] = true from
    // leaking into the next test.
    void TearDown() override
    {
        CloseCatalogue();
        database.reset();
        engine::Session::instance().removeAllPasswords();
        DatabaseIni.reset();
        DatabaseSettings = TDatabaseSettings {};
        DatabaseSettings.UpdateDerived();
    }

    // The tables go into a subfolder DB, while the ini file lies directly in the folder above.
    // Both setups use this function, so template and copy have the same layout.
    static QString TablesIn(const testsupport::TempFolder &folder)
    {
        return folder.path() + QStringLiteral("/DB");
    }

    // The catalogue as the session loads and frees it.
    static void OpenCatalogue() { LoadCatalogue(false); }

    // Frees the records in memory first and closes the tables afterwards. Pointers such as K or
    // Pate must not be used after this call.
    static void CloseCatalogue()
    {
        FreeCatalogue();
        CloseAllTables();
    }

    // Builds a recording without storing it, so that the caller can fill in more fields before
    // Store. The title is split into article and rest: "Der Pate" becomes Artikel "Der" and Titel
    // "Pate", which is why Titled later searches for "Pate". Start and length are seconds.
    static TAufnInfo *Record(
        TMediumInfo *medium, int category, const QString &title, double start, double length)
    {
        TAufnInfo *r = NewAufnInfo(CategoryByNumber(category));
        r->Medium = medium;
        SplitArticle(title, r->Artikel, r->Titel);
        r->TimeCode = start;
        r->Laenge = length;
        return r;
    }

    // Takes a finished recording through three steps: saving it, entering it in the catalogue and
    // adding it to the list of its medium. Fields set after this call are not part of what was
    // saved.
    static void Store(TAufnInfo *r)
    {
        SaveRecording(r, true);
        EnterRecording(r);
        AddRecordingToMediumList(r);
    }

    // Writes records in the order of their references: locations and projects before media, media
    // before recordings, recordings before their persons and keywords, and the borrower before the
    // lending. Many expected texts below depend on these exact values, so a change here has to be
    // carried into the case tables.
    static void Fill()
    {
        // The order of adding matters: MediumComparerSigns expects "Archivraum" to rank after
        // "Zimmer" although it comes earlier in the alphabet, which tells sorting by rank from
        // sorting by name.
        TStandortInfo *keller = AddStandort(QStringLiteral("Keller"));
        AddStandort(QStringLiteral("Zimmer"));
        AddStandort(QStringLiteral("Archivraum"));
        TProjektInfo *urlaub = AddProjekt(QStringLiteral("Urlaub"));
        // Keyword category 1, which the standard category "Spielfilm" names.
        TStwInfo *genre = AddStwCategory(QStringLiteral("Genre"));

        TMediumInfo *k = NewMediumInfo(MediumKindCassette);
        k->Nummer = 7;
        // The bar separates parts of a title and is shown as a blank, so column 3 gives "Urlaub
        // Teil 1". The class "Krimi|Drama" further down is treated the same way in column 109.
        k->Titel = QStringLiteral("Urlaub|Teil 1");
        k->Geschuetzt = true;
        k->Projekt = urlaub;
        k->Standort = keller;
        k->Art = GenArtenLookup->Add(QStringLiteral("Original"));
        // Only the first of the six user infos is set. Column 10 therefore shows "blau", while
        // columns 11 and 15 show the single blank of an unset entry.
        k->AnwInfoA = MedAnwInfoLookups[0]->Add(QStringLiteral("blau"));
        k->Infos = QStringLiteral("Regal 2");
        TKassettenInfo *kd = k->Kassette();
        // Tape lengths are held in seconds: 240 * 60 is 14400, shown as "240 Min." in column 60.
        kd->Laenge = 240 * 60;
        kd->System = KassSystemeLookup->Add(QStringLiteral("VHS"));
        kd->Hersteller = KassHerstellerLookup->Add(QStringLiteral("Sony"));
        kd->Typ = KassTypenLookup->Add(QStringLiteral("E-240"));
        kd->Videonorm = VideonormenLookup->Add(QStringLiteral("PAL"));
        // Tracks 1 and 3 are set and 2 and 4 are left out, so column 74 has to skip the gap and
        // keep the numbers: "(1) Deutsch (3) Englisch". The lookup entry "Englisch" is added here
        // and found by name for the second sound channel of "Der Pate".
        kd->TonSpur1 = SprachenLookup->ByName(QStringLiteral("Deutsch"));
        kd->TonSpur3 = SprachenLookup->Add(QStringLiteral("Englisch"));
        kd->LPFaktor = 2.5f;
        InsertMedium(k);

        // Differs from the first cassette where the comparers need it: a shorter tape, a
        // manufacturer that sorts before "Sony", and no type, title or system.
        TMediumInfo *k2 = NewMediumInfo(MediumKindCassette);
        k2->Nummer = 8;
        k2->Kassette()->Laenge = 180 * 60;
        k2->Kassette()->Hersteller = KassHerstellerLookup->Add(QStringLiteral("Agfa"));
        InsertMedium(k2);

        TMediumInfo *d = NewMediumInfo(MediumKindDvd);
        d->Nummer = 12;
        d->Standort = keller;
        TExtMedInfo *dd = d->ExtMed();
        dd->Bezeichnung = QStringLiteral("Filmabend");
        dd->System = DvdSystemeLookup->Add(QStringLiteral("DVD-R"));
        dd->Hersteller = DvdHerstellerLookup->Add(QStringLiteral("Verbatim"));
        dd->Typ = DvdTypenLookup->Add(QStringLiteral("Single Layer"));
        dd->SubDirPath = QStringLiteral("/filme/");
        // Capacities of DVDs and external media are kilobytes. 4590000 / 1048576 is about 4.377,
        // shown as "4,38 GB", and the free 1536 KB are shown as "1,50 MB".
        dd->Kapazitaet = 4590000;
        dd->Verfuegbar = 1536;
        InsertMedium(d);

        TMediumInfo *e = NewMediumInfo(MediumKindExternal);
        e->Nummer = 3;
        e->Standort = keller;
        TExtMedInfo *ed = e->ExtMed();
        // This medium gets no manufacturer. Column 42 then shows a single blank, and column 47,
        // which joins manufacturer and type, shows "Festplatte" without a separator.
        ed->Bezeichnung = QStringLiteral("Archiv");
        ed->System = ExtSystemeLookup->Add(QStringLiteral("USB"));
        ed->Typ = ExtTypenLookup->Add(QStringLiteral("Festplatte"));
        ed->SubDirPath = QStringLiteral("/videos/");
        ed->Kapazitaet = 1048576;
        // A free space of zero is shown in two ways: column 45 stays empty, while column 97 writes
        // "1,00 GB/0 KB" so that the text after the slash is not missing.
        ed->Verfuegbar = 0;
        InsertMedium(e);

        TMediumInfo *i = NewMediumInfo(MediumKindInternal);
        i->Nummer = 1;
        i->Standort = keller;
        i->IntMed()->Verzeichnis = QStringLiteral("/home/kino/");
        InsertMedium(i);

        // Starts at 30 seconds and lasts 6330, shown as "0:00:30" and "105:30". The start is not
        // zero, so that times counted from the medium's beginning differ from times within the
        // recording in the music and scene columns.
        TAufnInfo *pate = Record(k, 1, QStringLiteral("Der Pate"), 30, 6330);
        // Both dates lie in 1987, so column 106 names the year once: "05.03.-12.04.1987".
        pate->VonDatum = MakePartialDate(1987, 3, 5);
        pate->BisDatum = MakePartialDate(1987, 4, 12);
        pate->Klasse = KlassenLookup->Add(QStringLiteral("Krimi|Drama"));
        pate->AufnGeraet = AufnGeraeteLookup->Add(QStringLiteral("Recorder"));
        pate->TonInfo = TonInfosLookup->Add(QStringLiteral("Stereo"));
        pate->BildInfo = BildInfosLookup->Add(QStringLiteral("16:9"));
        pate->BildQualitaet = QualitaetBildLookup->Add(QStringLiteral("gut"));
        pate->TonQualitaet = QualitaetTonLookup->Add(QStringLiteral("sehr gut"));
        pate->TonKanalA = SprachenLookup->ByName(QStringLiteral("Deutsch"));
        pate->TonKanalB = SprachenLookup->ByName(QStringLiteral("Englisch"));
        pate->Generation = 2;
        pate->ExtraTextA = QStringLiteral("Kinofassung");
        // This text and the next one are stored but must stay hidden: RecordingColumnTexts
        // switches on the first extra text only, and the third depends on the category, which for
        // this recording never shows it.
        pate->ExtraTextB = QStringLiteral("verborgen");
        pate->ExtraTextC = QStringLiteral("nicht gezeigt");
        pate->TechInfos = QStringLiteral("PAL");
        pate->Inhalt = QStringLiteral("Mafia");
        pate->Kommentar = QStringLiteral("Klassiker");
        SetOptionBit(pate->AufnOpts, AufnOptLongPlay, true);
        Store(pate);

        TAufnInfo *news = Record(k, 3, QStringLiteral("Nachrichten"), 6400, 1800);
        // Shown only after a test sets ZeigeExtraC on category 3, the category of this recording.
        news->ExtraTextC = QStringLiteral("Abendausgabe");
        SetOptionBit(news->AufnOpts, AufnOptErasable, true);
        Store(news);
        // Stored in the medium's list like a title but in category 0. Column 17 leaves it out and
        // lists two titles, while column 18 counts it and gives "3".
        Store(Record(k, 0, FreeLongPlayAreaText, 8400, 600));

        // The only title on its medium. Column 100 then gives just "012" and column 101 nothing,
        // where a medium with several titles shows positions such as "007 / 01".
        Store(Record(d, 7, QStringLiteral("Casablanca"), 0, 6120));

        TAufnInfo *metropolis = Record(e, 1, QStringLiteral("Metropolis"), 0, 9000);
        metropolis->Dateiname = QStringLiteral("metropolis.mkv");
        metropolis->Groesse = 2097152;
        Store(metropolis);
        // Starts at 9000, where "Metropolis" ends, and so takes position 2 on the external medium.
        // File sizes are kilobytes too: 2097152 gives "2,00 GB" and 700 gives "700 KB".
        TAufnInfo *nosferatu = Record(e, 1, QStringLiteral("Nosferatu"), 9000, 5000);
        nosferatu->Dateiname = QStringLiteral("nosferatu.avi");
        nosferatu->Groesse = 700;
        Store(nosferatu);

        TAufnInfo *heim = Record(i, 8, QStringLiteral("Heimkino"), 0, 60);
        heim->Dateiname = QStringLiteral("heim.mp4");
        heim->Groesse = 512;
        Store(heim);

        // The last argument of AddPersToRecording is the function within the recording's category.
        // Director and actors share one person category and differ only in this number, 1 or 2,
        // which decides whether they appear in column 171 or 172.
        TPersInfo *cast = PersCategoryByNumber(1);
        AddPersToRecording(cast,
            cast->pool->FindOrAdd(QStringLiteral("Francis Ford"), QStringLiteral("Coppola")), pate->LfdNr, 1);
        // Brando is added before Pacino, and column 172 expects them in that order and not in that
        // of the alphabet. The keywords "Mafia" and "Familie" below keep their order in the same
        // way.
        AddPersToRecording(
            cast, cast->pool->FindOrAdd(QStringLiteral("Marlon"), QStringLiteral("Brando")), pate->LfdNr, 2);
        AddPersToRecording(
            cast, cast->pool->FindOrAdd(QStringLiteral("Al"), QStringLiteral("Pacino")), pate->LfdNr, 2);
        TPersInfo *musicians = PersCategoryByNumber(2);
        AddPersToRecording(musicians,
            musicians->pool->FindOrAdd(QStringLiteral("Nino"), QStringLiteral("Rota")), pate->LfdNr, 3);
        // The links refer to the recording by pate->LfdNr and are added after Store(pate) has run.
        AddStwToRecording(genre, genre->pool->FindOrAdd(QStringLiteral("Mafia")), pate->LfdNr);
        AddStwToRecording(genre, genre->pool->FindOrAdd(QStringLiteral("Familie")), pate->LfdNr);

        TVerlPerson *borrower = NewBorrower();
        borrower->Nachname = QStringLiteral("Müller");
        borrower->Vorname = QStringLiteral("Hans");
        borrower->Ort = QStringLiteral("Köln");
        SaveBorrower(borrower);
        // Only the start, the end and the first reminder are dated. Columns 24 and 26 therefore
        // stay empty until a test sets the extension dates itself.
        TVerlInfo *lending = NewLending();
        lending->Medium = k;
        lending->Ausleiher = borrower;
        lending->Status = LendingLent;
        lending->Von = Days(2024, 3, 1);
        lending->Bis = Days(2024, 3, 15);
        lending->Mahn1 = Days(2024, 3, 20);
        SaveLending(lending);
    }

    // Finds a recording by its exact title without the article, so "Pate" matches and "Der Pate"
    // does not. A missing title is reported as a non-fatal failure and gives null, which lets Find
    // go on with the other titles.
    static TAufnInfo *Titled(TMediumInfo *medium, const QString &title)
    {
        for (int n = 0; n < medium->AufnListe.Count(); ++n) {
            auto *r = medium->AufnListe.Item<TAufnInfo>(n);
            if (r->Titel == title)
                return r;
        }
        ADD_FAILURE() << qPrintable(title);
        return nullptr;
    }

    void Find()
    {
        K = MediumByNumber(QString(), 7);
        K2 = MediumByNumber(QString(), 8);
        D = MediumByNumber(QString(), 12);
        E = MediumByNumber(QString(), 3);
        I = MediumByNumber(QString(), 1);
        // Checked before the titles are searched, because Titled reads the list of the medium it
        // is given without testing for null.
        ASSERT_TRUE(K && K2 && D && E && I);
        Pate = Titled(K, QStringLiteral("Pate"));
        News = Titled(K, QStringLiteral("Nachrichten"));
        Free = Titled(K, FreeLongPlayAreaText);
        Casablanca = Titled(D, QStringLiteral("Casablanca"));
        Metropolis = Titled(E, QStringLiteral("Metropolis"));
        Nosferatu = Titled(E, QStringLiteral("Nosferatu"));
        Heim = Titled(I, QStringLiteral("Heimkino"));
        TKassettenInfo *kd = K->Kassette();
        // Fixed values in seconds replace the loaded figures, in memory only. The rest of 90 * 60
        // + 59 seconds is expected as "90 Min.", which shows that minutes are cut off and not
        // rounded; rounding would give 91.
        kd->Spielzeit = 360 * 60;
        kd->BandRest = 90 * 60 + 59;
        kd->MaxFrei = 50 * 60;
    }

    // One constant for writing the area in Fill and finding it again in Find, so the two cannot
    // drift apart.
    static inline const QString FreeLongPlayAreaText = QStringLiteral("frei");

    // Shared by the whole suite and only read by the single tests, which write to their own folder
    // in temp.
    static inline testsupport::TempFolder *templateFolder = nullptr;
    // Declared before database and so destroyed after it, because C++ destroys members in reverse
    // order. The folder object thus outlives the handle to the tables inside it.
    testsupport::TempFolder temp;
    std::shared_ptr<engine::Database> database;
    TMediumInfo *K = nullptr, *K2 = nullptr, *D = nullptr, *E = nullptr, *I = nullptr;
    TAufnInfo *Pate = nullptr, *News = nullptr, *Free = nullptr, *Casablanca = nullptr, *Metropolis = nullptr,
              *Nosferatu = nullptr, *Heim = nullptr;
};

// One column number with the text expected for each kind of medium. The texts are UTF-8 literals
// and are converted with fromUtf8 before they are compared.
struct TextCase
{
    int column;
    const char *cassette, *dvd, *external, *internal;
};

// The table separates two kinds of nothing: a lookup without an entry gives a single blank, while
// a column that does not belong to the kind gives an empty text. Columns 30, 40 to 48, 50 to 57
// and 60 to 75 each have texts for one kind only. Columns 90 to 97 pick the matching detail of
// whichever kind is given, so column 91 is "VHS", "DVD-R" or "USB". Column 94 gives the cassette's
// playing time of 360 minutes, not its tape length of 240.
TEST_F(DisplayTextsTest, MediumColumnTexts)
{
    // Every numbered medium column for one medium of each kind.
    const TextCase cases[] = {
        { 0, "", "", "", "" },
        { 1, "007", "012", "003", "001" },
        { 2, "Kass.", "DVD", "ext.DT", "int.DT" },
        { 3, "Urlaub Teil 1", "", "", "" },
        { 4, "Ja", "Nein", "Nein", "Nein" },
        { 5, "Urlaub", "(Ohne Projekt)", "(Ohne Projekt)", "(Ohne Projekt)" },
        { 6, "Original", " ", " ", " " },
        { 7, "Keller", "Keller", "Keller", "Keller" },
        { 8, "Regal 2", "", "", "" },
        { 9, "", "", "", "" },
        { 10, "blau", " ", " ", " " },
        { 11, " ", " ", " ", " " },
        { 15, " ", " ", " ", " " },
        { 16, "Kassette", "DVD/CD", "externer DT", "interner DT" },
        { 17, "1: Der Pate\r2: Nachrichten", "1: Casablanca", "1: Metropolis\r2: Nosferatu", "1: Heimkino" },
        { 18, "3", "1", "2", "1" },
        { 19, "", "", "", "" },
        { 20, "Müller, Hans (Köln)", "", "", "" },
        { 21, "01.03.2024", "", "", "" },
        { 22, "15.03.2024", "", "", "" },
        { 23, "20.03.2024", "", "", "" },
        { 24, "", "", "", "" },
        { 26, "", "", "", "" },
        { 27, "", "", "", "" },
        { 30, "", "", "", "/home/kino/" },
        { 40, "", "", "Archiv", "" },
        { 41, "", "", "USB", "" },
        { 42, "", "", " ", "" },
        { 43, "", "", "Festplatte", "" },
        { 44, "", "", "1,00 GB", "" },
        { 45, "", "", "", "" },
        { 46, "", "", "/videos/", "" },
        { 47, "", "", "Festplatte", "" },
        { 48, "", "", "", "" },
        { 50, "", "Filmabend", "", "" },
        { 51, "", "DVD-R", "", "" },
        { 52, "", "Verbatim", "", "" },
        { 53, "", "Single Layer", "", "" },
        { 54, "", "4,38 GB", "", "" },
        { 55, "", "1,50 MB", "", "" },
        { 56, "", "/filme/", "", "" },
        { 57, "", "Verbatim / Single Layer", "", "" },
        { 60, "240 Min.", "", "", "" },
        { 61, "VHS", "", "", "" },
        { 62, "Sony", "", "", "" },
        { 63, "E-240", "", "", "" },
        { 64, "PAL", "", "", "" },
        { 65, "Deutsch", "", "", "" },
        { 66, " ", "", "", "" },
        { 67, "Englisch", "", "", "" },
        { 68, " ", "", "", "" },
        { 69, "1:2,5", "", "", "" },
        { 70, "Sony / E-240", "", "", "" },
        { 71, "360 Min.", "", "", "" },
        { 72, "90 Min.", "", "", "" },
        { 73, "50 Min.", "", "", "" },
        { 74, "(1) Deutsch (3) Englisch", "", "", "" },
        { 75, "", "", "", "" },
        { 90, "", "Filmabend", "Archiv", "" },
        { 91, "VHS", "DVD-R", "USB", "" },
        { 92, "Sony", "Verbatim", " ", "" },
        { 93, "E-240", "Single Layer", "Festplatte", "" },
        { 94, "360 Min.", "4,38 GB", "1,00 GB", "" },
        { 95, "90 Min.", "1,50 MB", "", "" },
        { 96, "Sony / E-240", "Verbatim / Single Layer", "Festplatte", "" },
        // Capacities of DVDs and external media are kilobytes: shown as sizes.
        { 97, "360/90 Min.", "4,38 GB/1,50 MB", "1,00 GB/0 KB", "" },
        { 98, "", "", "", "" },
        { 99, "", "", "", "" },
    };
    // Uses EXPECT and not ASSERT, so one run reports all wrong columns; the streamed number tells
    // which row failed.
    for (const TextCase &c : cases) {
        EXPECT_EQ(MediumColumnText(c.column, K), QString::fromUtf8(c.cassette)) << c.column;
        EXPECT_EQ(MediumColumnText(c.column, D), QString::fromUtf8(c.dvd)) << c.column;
        EXPECT_EQ(MediumColumnText(c.column, E), QString::fromUtf8(c.external)) << c.column;
        EXPECT_EQ(MediumColumnText(c.column, I), QString::fromUtf8(c.internal)) << c.column;
    }
    // A null medium gives question marks, while the pseudo medium is a real record whose kind text
    // in column 2 is empty.
    EXPECT_EQ(MediumColumnText(1, nullptr), QStringLiteral("???"));
    EXPECT_EQ(MediumColumnText(2, PseudoMedium()), QString());
}

TEST_F(DisplayTextsTest, EachUserInfoAndLendingColumnReadsItsOwnField)
{
    // Every user info holds a value of its own on both media, the
    // cassette's ranking first and the DVD's sorting first by name, so a
    // column that reads a neighbouring info shows the wrong name.
    for (int info = 0; info < 6; ++info) {
        // For each info "Zeder" is added before "Ahorn", so it ranks first although it comes last
        // in the alphabet. For the first info this replaces the "blau" written by Fill.
        K->AnwInfo(info) = MedAnwInfoLookups[info]->Add(QStringLiteral("Zeder %1").arg(info + 1));
        D->AnwInfo(info) = MedAnwInfoLookups[info]->Add(QStringLiteral("Ahorn %1").arg(info + 1));
    }
    for (int column = 10; column <= 15; ++column) {
        // Columns 10 to 15 map to the infos 1 to 6: column 12 gives 3 and must show "Zeder 3" for
        // the cassette and "Ahorn 3" for the DVD.
        const int info = column - 9;
        EXPECT_EQ(MediumColumnText(column, K), QStringLiteral("Zeder %1").arg(info)) << column;
        EXPECT_EQ(MediumColumnText(column, D), QStringLiteral("Ahorn %1").arg(info)) << column;
        // The same pair is compared under both rules. By rank the cassette comes first, by name
        // the DVD does, so a comparer that ignores the flag fails one of the two lines.
        EXPECT_LT(CompareMedia(column, K, D, false), 0) << column;
        EXPECT_GT(CompareMedia(column, K, D, true), 0) << column;
    }

    TVerlInfo *lending = K->Ausleihe;
    ASSERT_TRUE(lending);
    // Fills the three dates that Fill left open. All six dates now differ, so a column that reads
    // a neighbouring date shows a wrong text.
    lending->Verl1 = Days(2024, 4, 1);
    lending->Mahn2 = Days(2024, 4, 10);
    lending->Verl2 = Days(2024, 4, 20);
    const std::pair<int, const char *> dates[] = { { 21, "01.03.2024" }, { 22, "15.03.2024" },
        { 23, "20.03.2024" }, { 24, "01.04.2024" }, { 25, "10.04.2024" }, { 26, "20.04.2024" } };
    for (const auto &[column, text] : dates)
        EXPECT_EQ(MediumColumnText(column, K), QString::fromUtf8(text)) << column;
}

// Calls the detail functions directly, without the medium around the detail. A cassette detail
// answers column 62 and gives an empty text for column 40, which belongs to external media.
TEST_F(DisplayTextsTest, DetailTextsOfEachKind)
{
    EXPECT_EQ(MediumDetailText(62, *K->Kassette()), QStringLiteral("Sony"));
    EXPECT_EQ(MediumDetailText(40, *K->Kassette()), QString());
    EXPECT_EQ(MediumDetailText(30, *I->IntMed()), QStringLiteral("/home/kino/"));
    EXPECT_EQ(MediumDetailText(31, *I->IntMed()), QString());
    // One detail record answers the columns of the kind it is given for.
    EXPECT_EQ(MediumDetailText(50, *D->ExtMed(), MediumKindDvd), QStringLiteral("Filmabend"));
    EXPECT_EQ(MediumDetailText(40, *D->ExtMed(), MediumKindDvd), QString());
    // The same DVD record passed as an external medium now answers column 40 instead of 50. Column
    // 90 is common to both kinds and gives the name either way.
    EXPECT_EQ(MediumDetailText(40, *D->ExtMed(), MediumKindExternal), QStringLiteral("Filmabend"));
    EXPECT_EQ(MediumDetailText(90, *D->ExtMed(), MediumKindExternal), QStringLiteral("Filmabend"));
}

TEST_F(DisplayTextsTest, RecordingColumnTexts)
{
    // Column 118 is empty unless the first extra text is in use; only this one is switched on, so
    // column 119 must remain empty.
    DatabaseSettings.ExtraInUse[0] = true;
    struct Case
    {
        int column;
        // A pointer to a member and not the record itself; the check loop resolves it with this->*
        // on the running fixture.
        TAufnInfo *DisplayTextsTest::*recording;
        // articleLast turns "Der Pate" into "Pate, Der". detail asks for the longer form, such as
        // "Spielfilm" instead of "Film", or "Ja" instead of "LP".
        bool articleLast, detail;
        const char *text;
    };
    using T = DisplayTextsTest;
    const Case cases[] = {
        { 1, &T::Pate, false, false, "007" },
        { 20, &T::Pate, false, false, "Müller, Hans (Köln)" },
        { 100, &T::Pate, false, false, "007 / 01" },
        { 100, &T::News, false, false, "007 / 02" },
        { 100, &T::Casablanca, false, false, "012" },
        { 100, &T::Nosferatu, false, false, "003 / 02" },
        { 101, &T::Pate, false, false, "01" },
        { 101, &T::Casablanca, false, false, "" },
        { 102, &T::Pate, false, false, "0:00:30" },
        { 103, &T::Pate, false, false, "105:30" },
        { 104, &T::Pate, false, false, "05.03.1987" },
        { 105, &T::Pate, false, false, "12.04.1987" },
        { 106, &T::Pate, false, false, "05.03.-12.04.1987" },
        { 106, &T::News, false, false, "" },
        { 107, &T::Pate, false, false, "Der Pate" },
        { 107, &T::Pate, true, false, "Pate, Der" },
        { 108, &T::Pate, false, false, "Film" },
        { 108, &T::Pate, false, true, "Spielfilm" },
        { 108, &T::News, false, false, "Rep." },
        { 109, &T::Pate, false, false, "Krimi Drama" },
        { 110, &T::Pate, false, false, "Recorder" },
        { 111, &T::Pate, false, false, "Stereo" },
        { 112, &T::Pate, false, false, "16:9" },
        { 113, &T::Pate, false, false, "gut" },
        { 114, &T::Pate, false, false, "sehr gut" },
        { 115, &T::Pate, false, false, "Deutsch" },
        { 116, &T::Pate, false, false, "Englisch" },
        { 116, &T::News, false, false, " " },
        { 117, &T::Pate, false, false, "2" },
        { 118, &T::Pate, false, false, "Kinofassung" },
        { 119, &T::Pate, false, false, "" },
        { 120, &T::Pate, false, false, "" },
        { 121, &T::Pate, false, false, "" },
        { 122, &T::Pate, false, false, "PAL" },
        { 123, &T::Pate, false, false, "Mafia" },
        { 124, &T::Pate, false, false, "Klassiker" },
        { 125, &T::Pate, false, false, "0:00:30 / 105:30" },
        { 126, &T::Pate, false, false, "Kass." },
        { 126, &T::Heim, false, false, "int.DT" },
        { 127, &T::Pate, false, false, "" },
        { 130, &T::Pate, false, false, "LP" },
        { 130, &T::News, false, false, "--" },
        { 130, &T::Pate, false, true, "Ja" },
        { 130, &T::News, false, true, "" },
        { 131, &T::News, false, false, "LP" },
        { 131, &T::Pate, false, false, "--" },
        { 131, &T::News, false, true, "Ja" },
        { 132, &T::Pate, false, false, "" },
        // "Spielfilm": group 1 directs, group 2 acts (the same person
        // category, another function), group 3 the music.
        { 171, &T::Pate, false, false, "Francis Ford\u00A0Coppola" },
        { 172, &T::Pate, false, false, "Marlon\u00A0Brando; Al\u00A0Pacino" },
        { 173, &T::Pate, false, false, "Nino\u00A0Rota" },
        { 174, &T::Pate, false, false, "" },
        { 176, &T::Pate, false, false, "" },
        { 171, &T::News, false, false, "" },
        { 181, &T::Pate, false, false, "Mafia; Familie" },
        { 182, &T::Pate, false, false, "" },
        { 184, &T::Pate, false, false, "" },
        { 185, &T::Metropolis, false, false, "metropolis.mkv" },
        { 185, &T::Heim, false, false, "heim.mp4" },
        { 185, &T::Casablanca, false, false, "" },
        { 186, &T::Metropolis, false, false, "2,00 GB" },
        { 186, &T::Nosferatu, false, false, "700 KB" },
        { 186, &T::Heim, false, false, "512 KB" },
        { 186, &T::Pate, false, false, "" },
        { 190, &T::Pate, false, false, "" },
        { 200, &T::Pate, false, false, "" },
    };
    for (const Case &c : cases) {
        // The title is added to the message because the column number alone does not tell which
        // recording failed.
        EXPECT_EQ(RecordingColumnText(c.column, this->*c.recording, c.articleLast, c.detail),
            QString::fromUtf8(c.text))
            << c.column << " " << qPrintable((this->*c.recording)->Titel);
    }
    EXPECT_EQ(RecordingColumnText(107, nullptr, false, false), QStringLiteral("???"));
    // A record without medium or category, as a half-made one may be.
    TAufnInfo bare;
    EXPECT_EQ(RecordingColumnText(1, &bare, false, false), QStringLiteral("???"));
    EXPECT_EQ(RecordingColumnText(100, &bare, false, false), QString());
    EXPECT_EQ(RecordingColumnText(108, &bare, false, false), QStringLiteral("???"));
    // The unknown category has two forms as well: question marks in the short text and a written
    // placeholder in the detailed one.
    EXPECT_EQ(RecordingColumnText(108, &bare, false, true), QStringLiteral("<unbekannt>"));
    EXPECT_EQ(RecordingColumnText(171, &bare, false, false), QString());
    EXPECT_EQ(RecordingColumnText(185, &bare, false, false), QString());
}

TEST_F(DisplayTextsTest, RecordingTextsFollowTheSettings)
{
    // The least four digits apply to the plain-number forms.
    DatabaseSettings.RecordingPositionFormat = 1;
    // Length format 2 gives whole minutes: 6330 / 60 is 105.5 and is rounded up to "106". The
    // start of 30 seconds becomes "0030" under position format 1.
    DatabaseSettings.RecordingLengthFormat = 2;
    EXPECT_EQ(RecordingColumnText(102, Pate, false, false), QStringLiteral("0030"));
    EXPECT_EQ(RecordingColumnText(103, Pate, false, false), QStringLiteral("106"));

    // Extra texts C and D follow the recording's category.
    TKategorie *report = CategoryByNumber(3);
    // Category 3 is that of the news, not that of "Der Pate". The news now shows its text in
    // column 120, and the film, which has a text in the same field, still shows none.
    report->ZeigeExtraC = true;
    EXPECT_EQ(RecordingColumnText(120, News, false, false), QStringLiteral("Abendausgabe"));
    EXPECT_EQ(RecordingColumnText(120, Pate, false, false), QString());

    // Option texts: a blank between them, or a line each.
    for (int option : { 2, 3 })
        AufnOptList[option].System |= AufnOptInUse;
    AufnOptList[2].Text = QStringLiteral("Breitbild");
    AufnOptList[3].Text = QStringLiteral("Untertitel");
    // Column 127 needs both parts: the option marked as in use in the list and its bit set on the
    // recording. The LongPlay bit, also set on this recording, has its own column 130 and does not
    // appear here.
    SetOptionBit(Pate->AufnOpts, 2, true);
    SetOptionBit(Pate->AufnOpts, 3, true);
    EXPECT_EQ(RecordingColumnText(127, Pate, false, false), QStringLiteral("Breitbild Untertitel"));
    EXPECT_EQ(RecordingColumnText(127, Pate, false, true), QStringLiteral("Breitbild\rUntertitel"));
}

// Needs no catalogue and so is a plain TEST without the fixture. Columns without a title of their
// own, such as 99 or 118, must give an empty text.
TEST(DisplayFormats, RecordingColumnTitles)
{
    struct Case
    {
        int column;
        const char *title;
    };
    const Case cases[] = {
        { 99, "" },
        { 100, "Medium/Pos" },
        { 101, "Pos." },
        { 102, "Zeitindex" },
        { 103, "Aufn.-Länge" },
        { 104, "Von" },
        { 105, "Bis" },
        { 106, "Datum" },
        { 107, "Titel" },
        { 108, "Kategroie" },
        { 109, "Klasse" },
        { 110, "Aufn.-Gerät" },
        { 111, "Ton-Info" },
        { 112, "Bild-Info" },
        { 113, "Bild-Qualität" },
        { 114, "Ton-Qualität" },
        { 115, "Ton-Kanal A" },
        { 116, "Ton-Kanal B" },
        { 117, "Generation" },
        { 118, "" },
        { 124, "" },
        { 125, "Zeitindex/Länge" },
        { 126, "" },
        { 171, "" },
        { 186, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(RecordingColumnTitle(c.column), QString::fromUtf8(c.title)) << c.column;
}

TEST_F(DisplayTextsTest, MusicAndSceneTexts)
{
    // The items live on the stack and point to a loaded recording, but are not entered in the
    // catalogue, so nothing has to be removed at the end.
    TMusikInfo music;
    music.Aufnahme = Pate;
    // Counted from the start of the recording. Column 202 shows it as "01:05"; column 201 adds the
    // recording's own start of 30 seconds and shows "01:35".
    music.TimeCode = 65;
    // The fraction is dropped from the text: 125.4 seconds appear as "02:05".
    music.Laenge = 125.4;
    music.Titel = QStringLiteral("Speak Softly Love");
    music.Interpret = QStringLiteral("Nino Rota");
    music.Quelle = QStringLiteral("Soundtrack");
    music.Gema = true;
    TSzeneInfo scene;
    scene.Aufnahme = Pate;
    // Behaves like the start of the music piece: "10:00" within the recording in column 192,
    // "10:30" from the beginning of the medium in column 191.
    scene.TimeCode = 600;
    scene.Laenge = 90;
    scene.Beschreibung = QStringLiteral("Hochzeit");

    struct Case
    {
        int column;
        const char *music, *scene;
    };
    // Each kind of item answers only its own block, 190 to 193 for scenes and 200 to 206 for
    // music, and leaves the other block empty. Column 107 must give the title of the recording and
    // not that of the piece.
    const Case cases[] = {
        { 190, "", "Hochzeit" },
        { 191, "", "10:30" },
        { 192, "", "10:00" },
        { 193, "", "01:30" },
        { 200, "Speak Softly Love", "" },
        { 201, "01:35", "" },
        { 202, "01:05", "" },
        { 203, "02:05", "" },
        { 204, "Nino Rota", "" },
        { 205, "Soundtrack", "" },
        { 206, "Ja", "" },
        // Any other column is the recording's.
        { 107, "Der Pate", "Der Pate" },
        { 1, "007", "007" },
        { 207, "", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MusikColumnText(c.column, &music), QString::fromUtf8(c.music)) << c.column;
        EXPECT_EQ(SzeneColumnText(c.column, &scene), QString::fromUtf8(c.scene)) << c.column;
    }
    music.Gema = false;
    EXPECT_EQ(MusikColumnText(206, &music), QStringLiteral("Nein"));
    EXPECT_EQ(MusikColumnText(200, nullptr), QStringLiteral("???"));
    EXPECT_EQ(SzeneColumnText(190, nullptr), QStringLiteral("???"));
}

TEST(DisplayFormats, FormatSizeKB)
{
    struct Case
    {
        // 64 bits wide because the last case, 3221225472, is beyond the range of a signed 32-bit
        // integer.
        qint64 kilobytes;
        const char *text;
    };
    // The unit changes at 1024 and at 1048576 and is chosen before rounding, so 1048575 KB remain
    // megabytes and read "1024,00 MB". Gigabytes are the largest unit: the last value gives 3072
    // of them. Zero gives an empty text, not "0 KB".
    const Case cases[] = {
        { 0, "" },
        { 1, "1 KB" },
        { 1023, "1023 KB" },
        { 1024, "1,00 MB" },
        { 1536, "1,50 MB" },
        { 1048575, "1024,00 MB" },
        { 1048576, "1,00 GB" },
        { 4590000, "4,38 GB" },
        { Q_INT64_C(3221225472), "3072,00 GB" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatSizeKB(c.kilobytes), QString::fromUtf8(c.text)) << c.kilobytes;
}

TEST_F(DisplayTextsTest, LongPlayFactor)
{
    struct Case
    {
        float factor;
        const char *text;
    };
    // Most of these factors have no exact float form, yet the text shows at most two decimals,
    // with a comma and without trailing zeros: 1.33f gives "1:1,33" and 2.0f gives "1:2".
    const Case cases[]
        = { { 2.0f, "1:2" }, { 2.5f, "1:2,5" }, { 1.33f, "1:1,33" }, { 1.1f, "1:1,1" }, { 3.0f, "1:3" } };
    for (const Case &c : cases) {
        K->Kassette()->LPFaktor = c.factor;
        EXPECT_EQ(MediumColumnText(69, K), QString::fromUtf8(c.text)) << c.factor;
    }
}

int SignOf(int value)
{
    // Reduces a comparison result to -1, 0 or 1, because only its sign carries meaning: 7 becomes
    // 1 and -3 becomes -1.
    return (value > 0) - (value < 0);
}

TEST_F(DisplayTextsTest, MediumComparerSigns)
{
    // "Archivraum" ranks after "Zimmer" but sorts before it by name; by name
    // the default location "Keller" comes first.
    D->Standort = StandortByName(QStringLiteral("Archivraum"));
    // The DVD now lies in "Archivraum" and the external medium in "Zimmer", so column 7 orders
    // this pair one way by rank and the other way by name.
    E->Standort = StandortByName(QStringLiteral("Zimmer"));
    // The second cassette is lent too, later and to a borrower sorting first.
    TVerlPerson adam;
    adam.Nachname = QStringLiteral("Adam");
    TVerlInfo later;
    later.Medium = K2;
    later.Ausleiher = &adam;
    later.Status = LendingLent;
    later.Von = Days(2024, 5, 1);
    // The catalogue's record now points to a lending on this function's stack. The link must be
    // taken off again before the test ends, because the catalogue is freed only later, in
    // TearDown.
    K2->Ausleihe = &later;
    // These values lie on opposite sides of the first cassette's: more free space in one piece (90
    // against 50 minutes), but a shorter playing time (180 against 360) and a smaller rest.
    K2->Kassette()->MaxFrei = 90 * 60;
    K2->Kassette()->Spielzeit = 180 * 60;
    K2->Kassette()->BandRest = -10 * 60; // recorded beyond the tape's end
    K2->Titel = QStringLiteral("aber");
    // Added after "PAL", so it ranks behind it, while by name it comes before it.
    TLookupInfo *ntsc = VideonormenLookup->Add(QStringLiteral("NTSC"));
    K2->Kassette()->Videonorm = ntsc;

    struct Case
    {
        int column;
        // Each name needs its own class prefix and star; the star of a pointer to member does not
        // carry over to the next declarator.
        TMediumInfo *DisplayTextsTest::*a, *DisplayTextsTest::*b;
        bool byName;
        int sign;
    };
    using T = DisplayTextsTest;
    // Where a column belongs to one kind, media of that kind come before the others: column 60
    // puts both cassettes before the DVD. Lending columns put lent media first, and column 21 puts
    // the latest lending on top, so 1 May comes before 1 March.
    const Case cases[] = {
        { 1, &T::I, &T::E, false, -1 },
        { 1, &T::D, &T::K, false, 1 },
        { 2, &T::I, &T::K, false, -1 },
        { 2, &T::E, &T::D, false, 1 },
        { 3, &T::K2, &T::K, false, -1 }, // "aber" before "Urlaub Teil 1" without regard to case
        { 3, &T::D, &T::K, false, -1 },
        { 4, &T::K, &T::D, false, 1 },
        { 5, &T::K, &T::D, false, 1 }, // "Urlaub" after "(Ohne Projekt)"
        { 6, &T::K, &T::D, false, 1 }, // an entry ranks after the none entry
        { 6, &T::K, &T::D, true, 1 },
        { 7, &T::D, &T::E, false, 1 }, // by rank
        { 7, &T::D, &T::E, true, -1 }, // by name
        { 7, &T::E, &T::K, true, 1 },
        { 10, &T::K, &T::D, true, 1 },
        { 18, &T::K, &T::D, false, 1 },
        { 18, &T::E, &T::I, false, 1 },
        { 20, &T::K2, &T::K, false, -1 }, // Adam before Müller
        { 20, &T::K, &T::D, false, -1 }, // lent media first
        { 20, &T::D, &T::K, false, 1 },
        { 21, &T::K2, &T::K, false, -1 }, // the most recent lending first
        { 21, &T::D, &T::K, false, 1 }, // media that are not lent last
        { 30, &T::I, &T::E, false, -1 },
        { 30, &T::E, &T::I, false, 1 },
        { 46, &T::E, &T::I, false, -1 },
        { 46, &T::K, &T::E, false, 1 },
        { 56, &T::D, &T::E, false, -1 },
        { 60, &T::K2, &T::K, false, -1 },
        { 60, &T::D, &T::K, false, 1 },
        { 64, &T::K, &T::K2, false, -1 }, // PAL ranks before NTSC
        { 64, &T::K, &T::K2, true, 1 }, // NTSC before PAL by name
        { 64, &T::I, &T::K2, false, 1 },
        { 73, &T::K, &T::K2, false, -1 },
        { 73, &T::E, &T::K2, false, 1 },
        { 90, &T::E, &T::D, false, -1 },
        { 90, &T::D, &T::K, false, -1 },
        { 91, &T::K, &T::D, true, 1 }, // "VHS" after "DVD-R"
        { 91, &T::D, &T::E, true, -1 },
        { 91, &T::E, &T::I, true, -1 },
        { 92, &T::E, &T::D, true, -1 }, // the none entry first
        { 92, &T::K2, &T::K, true, -1 }, // "Agfa" before "Sony"
        { 93, &T::K2, &T::K, true, -1 }, // no type before "E-240"
        { 94, &T::K2, &T::K, false, -1 },
        { 94, &T::D, &T::K, false, 1 },
        { 95, &T::K2, &T::K, false, -1 }, // a negative rest is no overflow
        { 95, &T::K2, &T::E, false, -1 },
        { 96, &T::K2, &T::K, true, -1 },
        { 96, &T::E, &T::K, true, -1 },
        { 96, &T::I, &T::K, true, 1 },
    };
    for (const Case &c : cases) {
        const int forward = CompareMedia(c.column, this->*c.a, this->*c.b, c.byName);
        EXPECT_EQ(SignOf(forward), c.sign) << c.column << (c.byName ? " by name" : "");
        // The swapped pair must give the opposite sign. A comparer that fails this is no valid
        // ordering for the standard sort functions.
        EXPECT_EQ(SignOf(CompareMedia(c.column, this->*c.b, this->*c.a, c.byName)), -c.sign) << c.column;
    }

    // Columns that do not order: every pair is equal.
    const int unordered[] = { 0, 8, 9, 16, 17, 19, 22, 23, 24, 25, 26, 27, 28, 29, 40, 41, 42, 43, 44, 45, 47,
        50, 51, 52, 53, 54, 55, 57, 61, 62, 63, 65, 66, 67, 68, 69, 70, 71, 72, 74, 97, 98, 99 };
    // All five media are paired with one another and with themselves, 25 pairs for each column.
    TMediumInfo *media[] = { K, K2, D, E, I };
    for (int column : unordered) {
        for (TMediumInfo *a : media)
            for (TMediumInfo *b : media)
                EXPECT_EQ(CompareMedia(column, a, b, false), 0) << column;
    }
    EXPECT_EQ(CompareMedia(1, K, K, false), 0);
    // A missing medium sorts behind a present one.
    EXPECT_LT(CompareMedia(1, K, nullptr, false), 0);
    // Takes the local lending off the cassette before it goes out of scope.
    K2->Ausleihe = nullptr;
}

TEST_F(DisplayTextsTest, OthersSortLastUnderTheGermanOrder)
{
    // A stand-in text "ÿ" for media without the detail folds to "y" in the
    // German order, so a DVD named "Zeitreise" would sort after them.
    EXPECT_LT(engine::compareGerman(QStringLiteral("ÿ"), QStringLiteral("Zeitreise")), 0);
    // Both new values come late in the alphabet, so a comparer that placed media without the
    // detail by some replacement text would put them in front of these.
    D->ExtMed()->Bezeichnung = QStringLiteral("Zeitreise");
    E->ExtMed()->SubDirPath = QStringLiteral("/zz/");

    const struct
    {
        int column;
        // The whole expected order, starting from I, E, K, K2, D. For column 60 the cassettes come
        // first by length, 180 before 240 minutes, and I, E, D follow in their starting order.
        QList<TMediumInfo *> order;
    } cases[] = {
        // Media without the detail keep their order among themselves.
        { 90, { E, D, I, K, K2 } },
        { 46, { E, I, K, K2, D } },
        { 56, { D, I, E, K, K2 } },
        { 30, { I, E, K, K2, D } },
        { 60, { K2, K, I, E, D } },
    };
    for (const auto &c : cases) {
        QList<TMediumInfo *> sorted { I, E, K, K2, D };
        // Has to be a stable sort: media without the detail compare as equal, and std::sort would
        // be free to reorder them.
        std::stable_sort(sorted.begin(), sorted.end(),
            [&](TMediumInfo *a, TMediumInfo *b) { return CompareMedia(c.column, a, b, true) < 0; });
        EXPECT_EQ(sorted, c.order) << c.column;
    }
}

TEST_F(DisplayTextsTest, RecordingComparerSigns)
{
    DatabaseSettings.ExtraInUse[0] = true;
    TKategorie *report = CategoryByNumber(3);
    report->ZeigeExtraC = true;
    // A near twin of "Der Pate" that differs only in letter case, by 0.4 seconds in its start and
    // by one second in its length. It shows which differences count: title and start compare as
    // equal, the length does not.
    TAufnInfo probe;
    probe.Medium = K;
    probe.LaufNr = 1;
    probe.TimeCode = 30.4; // less than half a second after "Der Pate"
    probe.Laenge = 6331;
    probe.Kategorie = CategoryByNumber(1);
    probe.Titel = QStringLiteral("pate");
    probe.Artikel = QStringLiteral("der");

    struct Case
    {
        int column;
        TAufnInfo *a, *b;
        bool byName;
        int sign;
    };
    // Media are compared first for the position column: "Nosferatu" is second on medium 3 and
    // still comes before "Der Pate", the first on medium 7. Column 7 gives 0 for the DVD and the
    // cassette because both lie in "Keller".
    const Case cases[] = {
        { 1, Casablanca, Pate, false, 1 }, // medium columns compare the media
        { 7, Casablanca, Pate, false, 0 }, { 100, Pate, News, false, -1 },
        { 100, Nosferatu, Pate, false, -1 }, // 003 before 007
        { 100, Metropolis, Nosferatu, false, -1 }, { 101, News, Pate, false, 1 },
        { 102, Pate, News, false, -1 }, { 102, Pate, &probe, false, 0 }, { 103, News, Pate, false, -1 },
        { 103, Pate, &probe, false, -1 }, { 104, Pate, News, false, -1 }, // no date last
        { 105, Pate, News, false, -1 }, { 106, Pate, News, false, -1 }, { 107, Casablanca, Pate, false, -1 },
        { 107, Pate, &probe, false, 0 }, // without regard to case
        { 108, Pate, Heim, false, -1 }, // "Spielfilm" ranks 1, "Familie" 2
        { 108, Pate, Heim, true, 1 }, // "Film" after "Familie" by short name
        { 109, Pate, News, false, 1 }, { 110, Pate, News, false, 1 }, { 111, News, Pate, false, -1 },
        { 112, Pate, News, false, 1 }, // by picture info
        { 112, Pate, News, true, 1 }, { 113, Pate, News, false, 1 }, { 114, Pate, News, false, 1 },
        { 115, Pate, News, false, 1 }, { 116, Pate, News, false, 1 }, { 117, News, Pate, false, -1 },
        { 118, Pate, News, false, 1 },
        { 120, News, Pate, false, -1 }, // the category that shows the field first
        { 130, Pate, News, false, 1 }, // LongPlay after the others
        { 131, News, Pate, false, -1 }, // erasable before the others
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SignOf(CompareRecordings(c.column, c.a, c.b, c.byName)), c.sign)
            << c.column << (c.byName ? " by name" : "");
        EXPECT_EQ(SignOf(CompareRecordings(c.column, c.b, c.a, c.byName)), -c.sign) << c.column;
    }
    // With the extra text out of use, column 118 no longer orders anything, although the two
    // recordings still hold different texts.
    DatabaseSettings.ExtraInUse[0] = false;
    EXPECT_EQ(CompareRecordings(118, Pate, News, false), 0);

    // These columns can be shown but not sorted by. The comparer must give 0 for each pair, so
    // that a stable sort leaves the list as it was.
    const int unordered[]
        = { 119, 121, 122, 123, 124, 125, 126, 127, 128, 129, 171, 176, 181, 184, 185, 186, 187 };
    TAufnInfo *recordings[] = { Pate, News, Casablanca, Metropolis, Heim };
    for (int column : unordered) {
        for (TAufnInfo *a : recordings)
            for (TAufnInfo *b : recordings)
                EXPECT_EQ(CompareRecordings(column, a, b, false), 0) << column;
    }
}

TEST_F(DisplayTextsTest, MusicAndSceneComparerSigns)
{
    // The two pieces differ in letter case and in a fraction of a second, so an equal result shows
    // that both are ignored: "LP" equals "lp" in column 205, and 100.4 equals 100 in column 203.
    TMusikInfo first, second;
    first.Aufnahme = Pate;
    first.Titel = QStringLiteral("abend");
    first.Interpret = QStringLiteral("Zappa");
    first.Quelle = QStringLiteral("LP");
    first.TimeCode = 10;
    first.Laenge = 100.4;
    second.Aufnahme = Casablanca;
    second.Titel = QStringLiteral("Morgen");
    second.Interpret = QStringLiteral("abba");
    second.Quelle = QStringLiteral("lp");
    second.TimeCode = 5;
    second.Laenge = 100;
    second.Gema = true;

    struct Case
    {
        int column;
        int sign;
    };
    // The start times differ, 10 against 5, and columns 201 and 202 still give 0, so music is not
    // ordered by time. Column 206 puts pieces without the mark first, and column 107 compares the
    // titles of the recordings, "Pate" after "Casablanca".
    for (const Case &c : { Case { 200, -1 }, Case { 201, 0 }, Case { 202, 0 }, Case { 203, 0 },
             Case { 204, 1 }, Case { 205, 0 }, Case { 206, -1 }, Case { 107, 1 }, Case { 1, -1 } }) {
        EXPECT_EQ(SignOf(CompareMusikItems(c.column, &first, &second, false)), c.sign) << c.column;
        EXPECT_EQ(SignOf(CompareMusikItems(c.column, &second, &first, false)), -c.sign) << c.column;
    }
    // A full second of difference counts: 100.4 against 99 is greater, where 100.4 against 100 was
    // equal.
    second.Laenge = 99;
    EXPECT_GT(CompareMusikItems(203, &first, &second, false), 0);

    TSzeneInfo early, late;
    early.Aufnahme = Pate;
    early.Beschreibung = QStringLiteral("Hochzeit");
    early.Laenge = 200;
    late.Aufnahme = News;
    late.Beschreibung = QStringLiteral("anfang");
    late.Laenge = 60;
    // "Hochzeit" comes after "anfang" without regard to case, and 200 seconds after 60. Column 101
    // falls through to the recordings, which are at positions 1 and 2 of the same cassette.
    for (const Case &c :
        { Case { 190, 1 }, Case { 191, 0 }, Case { 192, 0 }, Case { 193, 1 }, Case { 101, -1 } }) {
        EXPECT_EQ(SignOf(CompareSzeneItems(c.column, &early, &late, false)), c.sign) << c.column;
        EXPECT_EQ(SignOf(CompareSzeneItems(c.column, &late, &early, false)), -c.sign) << c.column;
    }
}

// Sorting by keys must give the comparers' order: every pair of records
// whose keys both exist compares by its keys as the comparer compares it,
// for every column and both rules, over umlauts, "ß", articles, case,
// digits, empty texts and missing values. A record without a key (medium
// columns, fractions of a second, lookups by name) says so.
TEST_F(DisplayTextsTest, SortKeysOrderAsTheComparers)
{
    DatabaseSettings.ExtraInUse[0] = true;
    CategoryByNumber(3)->ZeigeExtraC = true;
    // Owns the copies, while records holds plain pointers to them. Keeping each copy in a
    // unique_ptr means that its address stays valid when the vector grows.
    std::vector<std::unique_ptr<TAufnInfo>> extra;
    // Copies only the medium, category, position and times and sets a new title. All other fields
    // keep their defaults, which supplies the missing values for the remaining columns.
    auto copyOf = [&](const TAufnInfo *model, const QString &article, const QString &title) {
        auto r = std::make_unique<TAufnInfo>();
        r->Medium = model->Medium;
        r->Kategorie = model->Kategorie;
        r->Artikel = article;
        r->Titel = title;
        r->LaufNr = model->LaufNr;
        r->TimeCode = model->TimeCode;
        r->Laenge = model->Laenge;
        extra.push_back(std::move(r));
        return extra.back().get();
    };
    // The null at the end is deliberate input: the key function and the comparer must agree on it
    // as well.
    std::vector<const TAufnInfo *> records = { Pate, News, Casablanca, Metropolis, Heim, Nosferatu, nullptr };
    records.push_back(copyOf(Pate, QStringLiteral("der"), QStringLiteral("pate")));
    // Three spellings of one word test how "ß", "ss" and capitals relate. The pair with and
    // without umlaut and the titles "Folge 12" and "Folge 2" do the same for accents and digits.
    // The test fixes no order of its own; it asks only that keys and comparer agree.
    records.push_back(copyOf(News, QString(), QStringLiteral("Straße")));
    records.push_back(copyOf(News, QString(), QStringLiteral("Strasse")));
    records.push_back(copyOf(News, QString(), QStringLiteral("STRASSE")));
    records.push_back(copyOf(Heim, QString(), QStringLiteral("Ärzte")));
    records.push_back(copyOf(Heim, QString(), QStringLiteral("Arzte")));
    records.push_back(copyOf(Heim, QStringLiteral("Die"), QStringLiteral("Ärzte")));
    records.push_back(copyOf(Casablanca, QString(), QStringLiteral("Folge 12")));
    records.push_back(copyOf(Casablanca, QString(), QStringLiteral("Folge 2")));
    records.push_back(copyOf(Casablanca, QString(), QString()));
    TAufnInfo *fraction = copyOf(Pate, QString(), QStringLiteral("Halbe"));
    // In RecordingComparerSigns 30.4 compares as equal to 30. Column 102 therefore gives no key
    // for this record, and its pairs are skipped for that column.
    fraction->TimeCode = 30.4;
    records.push_back(fraction);
    TAufnInfo *noMedium = copyOf(Pate, QString(), QStringLiteral("Ohne"));
    noMedium->Medium = nullptr;
    records.push_back(noMedium);

    // Counts the pairs really compared. Without the check after the loops, a key function that
    // always returned false would pass.
    int keyed = 0;
    for (const bool byName : { false, true }) {
        for (int column = 100; column <= 187; ++column) {
            std::vector<std::optional<std::string>> keys;
            for (const TAufnInfo *r : records) {
                // Starts empty for each record because the function appends to the string it is
                // given.
                std::string key;
                // An optional keeps "no key" apart from an empty key, which is a valid key and has
                // to be compared.
                keys.push_back(
                    AppendRecordingSortKey(column, r, byName, key) ? std::optional(key) : std::nullopt);
            }
            for (std::size_t i = 0; i < records.size(); ++i) {
                for (std::size_t j = 0; j < records.size(); ++j) {
                    if (!keys[i] || !keys[j])
                        continue;
                    ++keyed;
                    // The keys are compared byte by byte, without any language rule, so the German
                    // order must already be contained in their bytes.
                    EXPECT_EQ(SignOf(keys[i]->compare(*keys[j])),
                        SignOf(CompareRecordings(column, records[i], records[j], byName)))
                        << column << (byName ? " by name " : " ") << i << " " << j;
                }
            }
        }
    }
    // 19 records give 361 pairs, and 88 columns under two rules make 63536 at most. The bound
    // leaves room for the records and columns that have no key.
    EXPECT_GT(keyed, 10000);

    std::string key;
    EXPECT_FALSE(AppendRecordingSortKey(1, Pate, false, key)) << "medium columns have no key";
    EXPECT_FALSE(AppendRecordingSortKey(102, fraction, false, key)) << "a fraction of a second has none";
    EXPECT_FALSE(AppendRecordingSortKey(109, Pate, true, key)) << "nor a lookup entry by name";
    EXPECT_TRUE(AppendRecordingSortKey(107, Pate, false, key));

    TMusikInfo music[3];
    const QString musicTitles[] = { QStringLiteral("Über"), QStringLiteral("uber"), QStringLiteral("Abend") };
    const QString performers[] = { QStringLiteral("Zappa"), QStringLiteral("abba"), QString() };
    // The three pieces vary an umlaut, letter case and an empty performer. The lengths are whole
    // seconds, 100 to 102, and the last piece belongs to another recording.
    for (int n = 0; n < 3; ++n) {
        music[n].Aufnahme = n == 2 ? Casablanca : Pate;
        music[n].Titel = musicTitles[n];
        music[n].Interpret = performers[n];
        music[n].Quelle = n == 1 ? QStringLiteral("lp") : QStringLiteral("LP");
        music[n].Laenge = 100 + n;
        music[n].Gema = n == 1;
    }
    TSzeneInfo scenes[2];
    scenes[0].Aufnahme = Pate;
    scenes[0].Beschreibung = QStringLiteral("Hochzeit");
    scenes[0].Laenge = 200;
    scenes[1].Aufnahme = News;
    scenes[1].Beschreibung = QStringLiteral("anfang");
    scenes[1].Laenge = 60;
    // Every pair of items whose keys both exist orders as the comparer does.
    const auto expectOneOrder = [](int column, const auto &items, auto appendKey, auto compare) {
        for (const auto &a : items) {
            for (const auto &b : items) {
                std::string ka, kb;
                if (appendKey(column, &a, false, ka) && appendKey(column, &b, false, kb)) {
                    EXPECT_EQ(SignOf(ka.compare(kb)), SignOf(compare(column, &a, &b, false))) << column;
                }
            }
        }
    };
    // One list serves both kinds of item. It mixes the columns of music and scenes with those of
    // the recording and, with column 1, of the medium; pairs without keys are passed over.
    for (const int column : { 1, 100, 107, 117, 190, 191, 193, 200, 201, 203, 204, 205, 206 }) {
        expectOneOrder(column, music, AppendMusikSortKey, CompareMusikItems);
        expectOneOrder(column, scenes, AppendSzeneSortKey, CompareSzeneItems);
    }
}

TEST(DisplayTexts, BeforeViewChangeAnswersZero)
{
    EXPECT_EQ(BeforeViewChange(), 0);
}

} // namespace
