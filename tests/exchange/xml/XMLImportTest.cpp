/*
 * Runs the XML import of a catalogue, of media and of recordings against real databases and checks
 * both the tables and the catalogue in memory. A test writes a file or takes a golden one, imports
 * it into the database opened by SetUp or by itself, and compares counts, fields or the bytes of a
 * second export. The import functions return true on failure and put the reason into their error
 * argument, which is why success is asserted with ASSERT_FALSE. Import options, number question
 * and reload callbacks are global state, so tests that change them set them back. Pointers to
 * media, recordings and categories are looked up afresh once the catalogue has been freed or
 * another database opened.
 */
#include "XmlTestFixture.h"

#include "ChangeHub.h"
#include "Database.h"
#include "Sqlite.h"
#include "TableWrites.h"

#include <QLocale>

namespace {

QString Golden(const char *name)
{
    // TVX_XML_DATA has to be a string literal, because the compiler joins it with the "/" beside
    // it.
    return QStringLiteral(TVX_XML_DATA "/") + QLatin1String(name);
}

const char *const Header = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n";

class XMLImportTest : public XmlTestFixture
{
protected:
    // Each test starts in a new database without the sample catalogue, so the counts it expects
    // come from what it adds itself.
    void SetUp() override { OpenNewDatabase(QStringLiteral("Ziel")); }

    // Everything the import may write, counted in the tables.
    static QList<qint64> TableCounts()
    {
        // One row count per table, in the order of the names below. Two results can be compared as
        // lists only because that order is fixed. A value changed inside an existing row does not
        // show here, as only rows are counted.
        QList<qint64> counts;
        for (const char *name : { "TVX2-Medien", "TVX2-Aufnahmen", "TVX2-Kassetten", "TVX2-ExtMedien",
                 "TVX2-IntMedien", "TVX2-Kategorien", "TVX2-Klassen", "TVX2-Standorte", "TVX2-Projekte",
                 "TVX2-Szenen", "TVX2-Musik", "TVX2-Stw_Infos" })
            counts << Rows(QString::fromLatin1(name));
        return counts;
    }

    // Puts Header before the body and returns the path for the import call. With the default name
    // a second call in the same test overwrites the first file, so import one before writing the
    // next.
    QString FileWith(const QByteArray &body, const char *name = "eingabe.xml")
    {
        const QString path = File(QString::fromLatin1(name));
        Write(path, QByteArray(Header) + body);
        return path;
    }

    // Makes a later write to the table fail inside SQLite. The condition is checked before each
    // row: with INSERT and 3 on an empty table, three rows go in and the fourth is aborted. The
    // trigger's name is fixed, so it has to be dropped before this can be called again in the same
    // database.
    void FailOn(const char *table, const char *operation, int afterRows)
    {
        auto db = ModelTable(QString::fromLatin1(table))->database();
        // The two-argument arg() fills %1, at both places, and %2 in one pass; the arg() after it
        // then finds %3 as the lowest marker left.
        db->connection().exec(
            QStringLiteral("CREATE TRIGGER \"fail_it\" BEFORE %2 ON \"%1\" WHEN (SELECT "
                           "count(*) FROM \"%1\") >= %3 BEGIN SELECT RAISE(ABORT, 'injected "
                           "failure'); END")
                .arg(QLatin1String(table), QLatin1String(operation))
                .arg(afterRows));
    }

    // Prefix and number are set before InsertMedium, so the medium is stored with them and
    // MediumByNumber can find it under them.
    TMediumInfo *AddCassette(const QString &prefix, int number)
    {
        TMediumInfo *medium = NewMediumInfo(MediumKindCassette);
        medium->Praefix = prefix;
        medium->Nummer = number;
        InsertMedium(medium);
        return medium;
    }
};

// Written, read into an empty database and written again: the same bytes.
TEST_F(XMLImportTest, EachGoldenFileReadsBackToItself)
{
    QString error;
    // A display option of the database, not a value of the file.
    DatabaseSettings.ExtraInUse[0] = true;
    ASSERT_FALSE(ImportDatenbankXML(Golden("datenbank.xml"), error)) << error.toStdString();
    ExportDatenbankXML(File(QStringLiteral("d.xml")));
    EXPECT_TRUE(SameBytes(Read(File(QStringLiteral("d.xml"))), Read(Golden("datenbank.xml"))));

    OpenNewDatabase(QStringLiteral("Ziel2"));
    ConfigureDatabase();
    // The target database is new, so the projects and locations named in the file have to be
    // created. Without them the second export would lack their elements and differ from the golden
    // file.
    MediaImportOptions.ProjectMode = TImportPlaceMode::KeepOrCreate;
    MediaImportOptions.LocationMode = TImportPlaceMode::KeepOrCreate;
    ASSERT_FALSE(ImportMedienXML(Golden("medien.xml"), error)) << error.toStdString();
    ExportMedienXML({ MediumByNumber(QStringLiteral("AB"), 12), MediumByNumber(QStringLiteral("DV"), 3) },
        File(QStringLiteral("m.xml")));
    EXPECT_TRUE(SameBytes(Read(File(QStringLiteral("m.xml"))), Read(Golden("medien.xml"))));

    OpenNewDatabase(QStringLiteral("Ziel3"));
    ConfigureDatabase();
    // A recordings file is read into a medium that exists already. The export test writes
    // aufnahme.xml from the first recording of cassette AB 12, so the same kind of medium is set
    // up here.
    TMediumInfo *cassette = AddCassette(QStringLiteral("AB"), 12);
    TAufnInfo *recording = nullptr;
    ASSERT_FALSE(ImportAufnahmenXML(Golden("aufnahme.xml"), cassette, recording, error))
        << error.toStdString();
    // The import hands the recording back through this argument. The export below needs it, so the
    // test stops here if it is still null.
    ASSERT_NE(recording, nullptr);
    ExportAufnahmeXML(recording, File(QStringLiteral("a.xml")));
    EXPECT_TRUE(SameBytes(Read(File(QStringLiteral("a.xml"))), Read(Golden("aufnahme.xml"))));
}

TEST_F(XMLImportTest, TheSampleCatalogueRoundTrips)
{
    // 120 media with 10 recordings each, which gives the 1200 recordings expected below.
    OpenNewDatabase(QStringLiteral("Probe"), 120, 10);
    // The plain sample keeps its folders at the default location; an import
    // puts them where every folder stands.
    QList<TMediumInfo *> folders;
    // The folders are collected before any is moved, so the list being walked does not change
    // under the loop.
    for (int i = 0; i < MediaByLfdNr().Count(); ++i)
        if (MediaByLfdNr().Item<TMediumInfo>(i)->MedienArt == MediumKindInternal)
            folders.append(MediaByLfdNr().Item<TMediumInfo>(i));
    MoveMediaToStandort(folders, StandortInternesMedium());
    ExportDatenbankXML(File(QStringLiteral("probe.xml")));
    // A second, empty database: whatever the export below writes can only have come from
    // probe.xml.
    OpenNewDatabase(QStringLiteral("Leer"));
    QString error;
    ASSERT_FALSE(ImportDatenbankXML(File(QStringLiteral("probe.xml")), error)) << error.toStdString();
    EXPECT_EQ(MediaByLfdNr().Count(), 120);
    EXPECT_EQ(RecordingsByLfdNr().Count(), 1200);
    ExportDatenbankXML(File(QStringLiteral("zurueck.xml")));
    EXPECT_TRUE(
        SameBytes(Read(File(QStringLiteral("zurueck.xml"))), Read(File(QStringLiteral("probe.xml")))));
    // What was imported is in the tables, not only in memory.
    EXPECT_EQ(Rows(QStringLiteral("TVX2-Aufnahmen")), 1200);
}

// Memory and tables, as far as an import could change them.
struct Snapshot
{
    QList<qint64> rows;
    int media = 0;
    int recordings = 0;
    int categories = 0;
    // Compares all fields in turn. A field added later is compared without further work, but
    // Take() has to fill it too.
    bool operator==(const Snapshot &) const = default;
};

class XMLImportCheckTest : public XMLImportTest
{
protected:
    Snapshot Take()
    {
        // The values are matched to the fields of Snapshot by position. Three of them are plain
        // ints, so swapping two would compile and only confuse the comparison.
        return { TableCounts(), MediaByLfdNr().Count(), RecordingsByLfdNr().Count(),
            CategoriesByNumber().Count() };
    }
};

const QByteArray ValidMedium
    = "  <medium>\r\n    <nummer>1</nummer>\r\n    <kassette>\r\n      <system>VHS</system>\r\n"
      "    </kassette>\r\n    <aufnahmen>\r\n      <aufnahme>\r\n        <titel>Gut</titel>\r\n"
      "      </aufnahme>\r\n    </aufnahmen>\r\n  </medium>\r\n";

// A misplaced element is found in the check pass, with its line and
// position, after valid media that are then not stored either.
TEST_F(XMLImportCheckTest, MisplacedElementsAreFoundAndNothingIsStored)
{
    struct Case
    {
        int kind; // 0 catalogue, 1 media, 2 one recording
        QByteArray body;
        const char *error;
    };
    const Case cases[] = {
        { 1, "<tvx2-medien>\r\n" + ValidMedium + "  <medium>\r\n    <aufnahme>\r\n",
            "Fehler in Zeile 15 an Position 15\rGrund: Tag <aufnahme> an dieser Stelle nicht erlaubt." },
        { 1, "<tvx2-medien>\r\n" + ValidMedium + "  <medium>\r\n    <kategorie>",
            "Fehler in Zeile 15 an Position 16\rGrund: Es wurde der Tag </medium> erwartet, es wurde aber "
            "der Tag "
            "</kategorie> gefunden." },
        { 1, "<tvx2-medien>\r\n" + ValidMedium + "<medium><kassette><kassette>",
            "Fehler in Zeile 14 an Position 29\rGrund: Tag <kassette> an dieser Stelle nicht erlaubt." },
        { 2, "<tvx2-aufnahmen>\r\n  <medium>",
            "Fehler in Zeile 3 an Position 11\rGrund: Tag <medium> an dieser Stelle nicht erlaubt." },
        { 2, "<tvx2-aufnahmen>\r\n  <aufnahme><person>",
            "Fehler in Zeile 3 an Position 21\rGrund: Tag <person> an dieser Stelle nicht erlaubt." },
        { 0, "<tvx2-datenbank>\r\n" + ValidMedium + "<kategorien><medium>",
            "Fehler in Zeile 14 an Position 21\rGrund: Tag <medium> an dieser Stelle nicht erlaubt." },
        { 0, "<tvx2-medien>\r\n" + ValidMedium + "</tvx2-medien>\r\n",
            "Fehler in Zeile 2 an Position 14\rGrund: Es wurde der Identifikations-Tag <tvx2-datenbank> "
            "erwartet,\res "
            "wurde aber der Tag <tvx2-medien> gefunden." },
        { 1, "<tvx2-medien>\r\n" + ValidMedium + "<aufnahme>",
            "Fehler in Zeile 14 an Position 11\rGrund: Tag <aufnahme> an dieser Stelle nicht erlaubt." },
    };
    // Added before the snapshot is taken, so its own rows belong to the state that must not
    // change. Only the cases of kind 2 read into it.
    TMediumInfo *cassette = AddCassette(QStringLiteral("AB"), 1);
    const Snapshot before = Take();
    for (const Case &c : cases) {
        const QString path = FileWith(c.body);
        QString error;
        TAufnInfo *recording = nullptr;
        // The kind picks the import function, and with it the root element that is expected. That
        // is how the seventh case fails: a media file is given to the catalogue import.
        const bool failed = c.kind == 0 ? ImportDatenbankXML(path, error)
            : c.kind == 1               ? ImportMedienXML(path, error)
                                        : ImportAufnahmenXML(path, cassette, recording, error);
        EXPECT_TRUE(failed) << c.body.toStdString();
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.body.toStdString();
        EXPECT_TRUE(Take() == before) << c.body.toStdString();
        // The snapshot counts recordings of the whole catalogue, not the list of a single medium,
        // so the cassette's own list is checked as well.
        EXPECT_EQ(cassette->AufnListe.Count(), 0);
    }
}

// Files from elsewhere: each fails with a clear reason and changes nothing.
TEST_F(XMLImportCheckTest, HostileFilesChangeNothing)
{
    // Not const, because the fourth case below changes it in place with replace(). The elements of
    // a braced list are evaluated from left to right, so the first case has already copied its
    // half of the unchanged file by then. Reordering the cases would alter what they test.
    QByteArray golden = Read(Golden("datenbank.xml"));
    QByteArray binary;
    // A fixed start value gives the same 100000 bytes in each run, so a failure can be repeated.
    // The unsigned multiplication wraps at 32 bits, and the top byte is taken because the low bits
    // of such a generator repeat after short periods.
    quint32 seed = 12345;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1103515245u + 12345u;
        binary += char(seed >> 24);
    }
    QByteArray deep = "<tvx2-datenbank>";
    // 1000 open elements below the root, far beyond the limit of 64 levels named in the expected
    // reason.
    for (int i = 0; i < 1000; ++i)
        deep += "<titel>";
    QByteArray huge = "<tvx2-datenbank><medium><infos>";
    // 17 << 20 is 17825792 bytes, just over the 16777216 of the 16 MB limit. The text is never
    // closed, so the limit has to be noticed while reading.
    huge += QByteArray(17 << 20, 'x');
    struct Case
    {
        QByteArray bytes;
        const char *reason;
    };
    // Each reason is only a part of the message that has to occur in it. For the random bytes just
    // "Grund: " is asked for, as no particular reason is expected there.
    const Case cases[] = {
        { golden.left(golden.size() / 2), "Grund: Unerwartetes Datei-Ende\rUnerwartetes Ende der Datei!" },
        { deep, "Grund: Die Elemente sind tiefer als 64 Ebenen verschachtelt!" },
        { huge, "Grund: Ein Text ist länger als 16 MB!" },
        { golden.replace("<titel>Metropolis", "<titel>&bogus;Metropolis"),
            "Grund: Unbekannte Zeichen-Referenz \"&bogus;\"!" },
        { binary, "Grund: " },
        { QByteArray(), "Grund: Es wurde der Identifikations-Tag <tvx2-datenbank> erwartet," },
        { "<?xml version=\"1.0\"?>\r\n<html><body>nichts</body></html>\r\n",
            "Grund: Es wurde der Identifikations-Tag <tvx2-datenbank> erwartet," },
    };
    const Snapshot before = Take();
    for (const Case &c : cases) {
        const QString path = File(QStringLiteral("fremd.xml"));
        Write(path, c.bytes);
        QString error;
        EXPECT_TRUE(ImportDatenbankXML(path, error)) << c.reason;
        // Even an empty file is reported with a line, since it can be opened and fails in reading.
        // Only the missing file below gets a message without one.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Fehler in Zeile "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_TRUE(Take() == before) << c.reason;
    }
    QString error;
    EXPECT_TRUE(ImportDatenbankXML(File(QStringLiteral("gibt-es-nicht.xml")), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Die Datei kann nicht geöffnet werden")));
}

// A file that cannot be opened says why in German, whatever the system's
// language.
TEST_F(XMLImportCheckTest, AFileThatCannotBeOpenedSaysWhyInGerman)
{
    QString error;
    EXPECT_TRUE(ImportDatenbankXML(File(QStringLiteral("gibt-es-nicht.xml")), error));
    EXPECT_EQ(error,
        QStringLiteral("Die Datei kann nicht geöffnet werden: das Verzeichnis oder die Datei gibt es "
                       "nicht."));
}

// A failure of the tables in the import pass takes back every row, and the
// catalogue in memory is what the tables hold.
TEST_F(XMLImportCheckTest, AFailureInTheImportPassLeavesNothing)
{
    // The first callback adds 1 and the second 10, so the sum tells them apart: 11 is one call of
    // each, 1 would mean the second never ran and 21 that it ran twice.
    int reloads = 0;
    SetXMLImportReload({ [&] { ++reloads; }, [&] { reloads += 10; } });
    const Snapshot before = Take();
    // The golden file holds four recordings. Three are accepted and the fourth fails, so there are
    // rows to take back by then.
    FailOn("TVX2-Aufnahmen", "INSERT", 3);
    QString error;
    EXPECT_TRUE(ImportDatenbankXML(Golden("datenbank.xml"), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Fehler beim Importieren der Daten:\r")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("TVX2-Aufnahmen"))) << error.toStdString();
    EXPECT_EQ(reloads, 11);
    EXPECT_TRUE(Take() == before);
    // Looking up a name that does not exist gives UnknownCategory(), so this shows that the
    // category is not left behind in memory either.
    EXPECT_EQ(CategoryByName(QStringLiteral("Hörspiel")), UnknownCategory());
    // The callbacks refer to the local counter, so they are taken out before it goes out of scope.
    // The two imports below run without them.
    SetXMLImportReload({});

    auto db = ModelTable(QStringLiteral("TVX2-Aufnahmen"))->database();
    // Without this the next FailOn could not create its trigger of the same name, and the
    // recordings would go on failing before the media get their turn.
    db->connection().exec(QStringLiteral("DROP TRIGGER \"fail_it\""));

    // A medium that fails when it is stored at its end, with its recordings
    // already listed.
    FailOn("TVX2-Medien", "INSERT", 2);
    EXPECT_TRUE(ImportDatenbankXML(Golden("datenbank.xml"), error));
    EXPECT_TRUE(Take() == before);
    ModelTable(QStringLiteral("TVX2-Medien"))
        ->database()
        ->connection()
        .exec(QStringLiteral("DROP TRIGGER \"fail_it\""));

    // Nothing of the failed runs is left to get in the way.
    EXPECT_FALSE(ImportDatenbankXML(Golden("datenbank.xml"), error)) << error.toStdString();
    // All four recordings of the golden file, now that both triggers are gone.
    EXPECT_EQ(RecordingsByLfdNr().Count(), 4);
}

TEST_F(XMLImportTest, ARecordingKeepsItsLengthAndFollowsTheMediumsEnd)
{
    // The same one-recording file is read twice into one cassette. The first recording starts at 0
    // and lasts 7800 seconds, so the second has to start at 7800 and gets the running number 2.
    TMediumInfo *cassette = AddCassette(QStringLiteral("AB"), 12);
    QString error;
    TAufnInfo *first = nullptr;
    ASSERT_FALSE(ImportAufnahmenXML(Golden("aufnahme.xml"), cassette, first, error)) << error.toStdString();
    TAufnInfo *second = nullptr;
    ASSERT_FALSE(ImportAufnahmenXML(Golden("aufnahme.xml"), cassette, second, error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(first->Laenge, 7800);
    EXPECT_DOUBLE_EQ(second->Laenge, 7800);
    EXPECT_DOUBLE_EQ(first->TimeCode, 0);
    EXPECT_DOUBLE_EQ(second->TimeCode, 7800);
    EXPECT_EQ(second->LaufNr, 2);
    EXPECT_EQ(cassette->AufnListe.Count(), 2);
    EXPECT_EQ(Rows(QStringLiteral("TVX2-Aufnahmen")), 2);
    EXPECT_EQ(first->Artikel, QStringLiteral("Der"));
    EXPECT_EQ(first->Titel, QStringLiteral("Name der Rose"));
}

TEST_F(XMLImportTest, AnUnknownCategoryIsStoredAsAUserCategory)
{
    TMediumInfo *dvd = NewMediumInfo(MediumKindDvd);
    dvd->Nummer = 4;
    InsertMedium(dvd);
    // The second recording spells the category in lower case. It has to find the one made for the
    // first, which is why just one category more is expected below.
    const QString path
        = FileWith("<tvx2-aufnahmen>\r\n  <aufnahme>\r\n    <aufnkategorie>Neuland</aufnkategorie>\r\n"
                   "    <titel>Erster</titel>\r\n    <unbekannt><titel>X</titel></unbekannt>\r\n"
                   "  </aufnahme>\r\n  <aufnahme>\r\n    <aufnkategorie>neuland</aufnkategorie>\r\n"
                   "  </aufnahme>\r\n</tvx2-aufnahmen>\r\n");
    const int categories = CategoriesByNumber().Count();
    QString error;
    TAufnInfo *recording = nullptr;
    ASSERT_FALSE(ImportAufnahmenXML(path, dvd, recording, error)) << error.toStdString();
    TKategorie *made = CategoryByName(QStringLiteral("Neuland"));
    ASSERT_NE(made, UnknownCategory());
    // User categories are numbered from 100 upwards, which keeps them apart from the built-in
    // ones.
    EXPECT_GE(made->LfdNr, 100);
    EXPECT_EQ(CategoriesByNumber().Count(), categories + 1);
    EXPECT_EQ(recording->Kategorie, made);
    EXPECT_EQ(dvd->AufnListe.Item<TAufnInfo>(0)->Kategorie, made);
    // The unknown element and its content are skipped.
    EXPECT_EQ(dvd->AufnListe.Item<TAufnInfo>(0)->Titel, QStringLiteral("Erster"));
    // Stored with that number, as a reload shows.
    FreeCatalogue();
    // From here on the pointers taken above are stale, so the recording is fetched again from the
    // new lists.
    LoadCatalogue(true);
    EXPECT_EQ(RecordingsByLfdNr().Item<TAufnInfo>(0)->Kategorie->Name, QStringLiteral("Neuland"));
}

TEST_F(XMLImportTest, SizesAndTheLongPlayFactorReadWhateverTheLocale)
{
    // In the C locale the comma is not a decimal point, so reading "2,500" by the default locale
    // would not give 2.5. The file mixes both spellings: "2,500" with a comma and "3.25" with a
    // point.
    QLocale::setDefault(QLocale::c());
    const QString path = FileWith(
        "<tvx2-medien>\r\n"
        "<medium><nummer>1</nummer><extmedium><kapazitaet>4,38 GB</kapazitaet><verfuegbar>512 KB</verfuegbar>"
        "</extmedium></medium>\r\n"
        "<medium><nummer>2</nummer><extmedium><kapazitaet>1,50 MB</kapazitaet><verfuegbar>2048</verfuegbar>"
        "</extmedium></medium>\r\n"
        "<medium><nummer>3</nummer><kassette><lpfaktor>2,500</lpfaktor></kassette></medium>\r\n"
        "<medium><nummer>4</nummer><kassette><lpfaktor>3.25</lpfaktor></kassette></medium>\r\n"
        "<medium><nummer>5</nummer><extmedium><kapazitaet>viel</kapazitaet></extmedium></medium>\r\n"
        "</tvx2-medien>\r\n");
    QString error;
    // The result is kept until the German locale is set again. An ASSERT directly on the call
    // would leave the test on failure, and later tests would run in the C locale.
    const bool failed = ImportMedienXML(path, error);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_FALSE(failed) << error.toStdString();
    auto medium = [](int number) { return MediumByNumber(QString(), number); };
    // Sizes are held in KB: 4.38 * 1024 * 1024 = 4592762.88, rounded to 4592763. In the same way
    // 1.50 MB becomes 1536, and 2048 without a unit is taken as KB already. A text that is no
    // number, like "viel", gives 0 and does not fail the import.
    EXPECT_EQ(medium(1)->ExtMed()->Kapazitaet, 4592763);
    EXPECT_EQ(medium(1)->ExtMed()->Verfuegbar, 512);
    EXPECT_EQ(medium(2)->ExtMed()->Kapazitaet, 1536);
    EXPECT_EQ(medium(2)->ExtMed()->Verfuegbar, 2048);
    EXPECT_FLOAT_EQ(medium(3)->Kassette()->LPFaktor, 2.5f);
    EXPECT_FLOAT_EQ(medium(4)->Kassette()->LPFaktor, 3.25f);
    EXPECT_EQ(medium(5)->ExtMed()->Kapazitaet, 0);
}

TEST_F(XMLImportTest, ACatalogueNeverMakesTwoMediaOfOneNumber)
{
    // The numbers 5, 5 and 6 become 5, 6 and 7. The second medium finds 5 taken and moves to 6, so
    // the third finds its own 6 taken and moves to 7.
    const QString path
        = FileWith("<tvx2-datenbank>\r\n<medium><praefix>AB</praefix><nummer>5</nummer></medium>\r\n"
                   "<medium><praefix>AB</praefix><nummer>5</nummer></medium>\r\n"
                   "<medium><praefix>AB</praefix><nummer>6</nummer></medium>\r\n"
                   "</tvx2-datenbank>\r\n");
    QString error;
    ASSERT_FALSE(ImportDatenbankXML(path, error)) << error.toStdString();
    QList<int> numbers;
    for (int i = 0; i < MediaInNumberOrder().Count(); ++i)
        numbers << MediaInNumberOrder().Item<TMediumInfo>(i)->Nummer;
    EXPECT_EQ(numbers, QList<int>({ 5, 6, 7 }));
    // A medium without a kind block is a cassette.
    EXPECT_EQ(MediaInNumberOrder().Item<TMediumInfo>(0)->MedienArt, MediumKindCassette);
}

TEST_F(XMLImportTest, TheNumberRulesOfAMediaImport)
{
    MediaImportOptions.ProjectMode = TImportPlaceMode::KeepOrCreate;
    MediaImportOptions.LocationMode = TImportPlaceMode::KeepOrCreate;
    QString error;
    // The first import keeps AB 12 and DV 3, as both are free. In the second both are taken, so
    // the copies get the next numbers over all prefixes, AB 13 and then DV 14.
    MediaImportOptions.NumberMode = TImportNumberMode::ImportedPrefix;
    ASSERT_FALSE(ImportMedienXML(Golden("medien.xml"), error)) << error.toStdString();
    ASSERT_FALSE(ImportMedienXML(Golden("medien.xml"), error)) << error.toStdString();
    // Numbers count over all prefixes here: the copies come after 12.
    EXPECT_NE(MediumByNumber(QStringLiteral("AB"), 13), nullptr);
    EXPECT_NE(MediumByNumber(QStringLiteral("DV"), 14), nullptr);
    EXPECT_EQ(MediaByLfdNr().Count(), 4);

    // Replacing: the medium of that number goes with its recordings.
    MediaImportOptions.NumberMode = TImportNumberMode::Replace;
    ASSERT_FALSE(ImportMedienXML(Golden("medien.xml"), error)) << error.toStdString();
    EXPECT_EQ(MediaByLfdNr().Count(), 4);
    EXPECT_EQ(RecordingsByLfdNr().Count(), 6);
    EXPECT_EQ(Rows(QStringLiteral("TVX2-Aufnahmen")), 6);

    // Both media get the prefix ZZ, whatever the file says, and the numbers after the highest one
    // in use, which is 14.
    MediaImportOptions.NumberMode = TImportNumberMode::ChosenPrefix;
    MediaImportOptions.Prefix = QStringLiteral("ZZ");
    ASSERT_FALSE(ImportMedienXML(Golden("medien.xml"), error)) << error.toStdString();
    EXPECT_NE(MediumByNumber(QStringLiteral("ZZ"), 15), nullptr);
    EXPECT_NE(MediumByNumber(QStringLiteral("ZZ"), 16), nullptr);

    MediaImportOptions.NumberMode = TImportNumberMode::Ask;
    // The answer goes back through the two references. It is the same for each question, so the
    // second medium meets a number that is already taken.
    SetImportMediumNumberQuestion([](TMediumInfo *, QString &prefix, int &number) {
        prefix = QStringLiteral("QQ");
        number = 99;
    });
    ASSERT_FALSE(ImportMedienXML(Golden("medien.xml"), error)) << error.toStdString();
    SetImportMediumNumberQuestion({});
    EXPECT_NE(MediumByNumber(QStringLiteral("QQ"), 99), nullptr);
    // The answer was taken, so the second medium takes the next free one.
    EXPECT_NE(MediumByNumber(QStringLiteral("QQ"), 100), nullptr);
    // The options are global and outlive this test, so the modes are set back at its end.
    MediaImportOptions.NumberMode = TImportNumberMode::ImportedPrefix;
    MediaImportOptions.ProjectMode = TImportPlaceMode::KeepUnlessMissing;
    MediaImportOptions.LocationMode = TImportPlaceMode::KeepUnlessMissing;
}

// A hand-made file that names a real location for a folder: the folder
// still stands at "(internes Medium)", in a catalogue and in a media import
// with a chosen location alike, wherever "standort" stands in the medium.
TEST_F(XMLImportTest, InternalMediaStandAtTheirPseudoLocationWhateverTheFileSays)
{
    // Medium 1 names its location before the <intmedium> block, when its kind is not yet known,
    // and medium 2 after it. The cassette is the counter-check: its location has to be kept.
    const QByteArray media
        = "<medium><nummer>1</nummer><standort>Wohnzimmer, Regal 1</standort>"
          "<intmedium><verzeichnis>/srv/video/</verzeichnis></intmedium></medium>\r\n"
          "<medium><nummer>2</nummer><intmedium><verzeichnis>/srv/alt/</verzeichnis></intmedium>"
          "<standort>Keller</standort></medium>\r\n"
          "<medium><nummer>3</nummer><standort>Wohnzimmer, Regal 1</standort>"
          "<kassette><laenge>240</laenge></kassette></medium>\r\n";
    struct Case
    {
        const char *name;
        bool catalogue;
        TImportPlaceMode locationMode;
    };
    const Case cases[] = {
        { "catalogue", true, TImportPlaceMode::KeepOrCreate },
        { "media, every one to the chosen location", false, TImportPlaceMode::Chosen },
        { "media, the named location when it exists", false, TImportPlaceMode::KeepUnlessMissing },
    };
    // A copy of all options, as the loop changes several of them.
    const TMediaImportOptions kept = MediaImportOptions;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array is the index of the case, so each case gets a
        // database of its own: Ordner0, Ordner1, Ordner2.
        const QString name = QStringLiteral("Ordner%1").arg(&c - cases);
        OpenNewDatabase(name);
        // Made anew for each case, because its number belongs to the database just opened. It
        // exists before the import, so both the chosen location and the one looked up by name can
        // be found.
        TStandortInfo *chosen = StandortByNameOrNew(QStringLiteral("Wohnzimmer, Regal 1"));
        MediaImportOptions.NumberMode = TImportNumberMode::ImportedPrefix;
        MediaImportOptions.LocationMode = c.locationMode;
        MediaImportOptions.LocationNr = chosen->LfdNr;
        QString error;
        const QString path = c.catalogue ? FileWith("<tvx2-datenbank>\r\n" + media + "</tvx2-datenbank>\r\n")
                                         : FileWith("<tvx2-medien>\r\n" + media + "</tvx2-medien>\r\n");
        ASSERT_FALSE(c.catalogue ? ImportDatenbankXML(path, error) : ImportMedienXML(path, error))
            << error.toStdString();
        // The checks look at what was stored, not at what the import left in memory. The pointer
        // to the chosen location is not used after this.
        ReopenDatabase(name);
        ASSERT_EQ(MediaByLfdNr().Count(), 3);
        for (int number : { 1, 2 }) {
            const TMediumInfo *folder = MediumByNumber(QString(), number);
            ASSERT_NE(folder, nullptr);
            EXPECT_EQ(folder->MedienArt, MediumKindInternal);
            EXPECT_EQ(folder->Standort, StandortInternesMedium()) << number;
        }
        const TMediumInfo *cassette = MediumByNumber(QString(), 3);
        ASSERT_NE(cassette, nullptr);
        EXPECT_EQ(cassette->Standort->Name, "Wohnzimmer, Regal 1");
        // Only the cassette may be in this location's list. A folder added there before its kind
        // was known, and not taken out again, would raise the count.
        EXPECT_EQ(StandortByName(QStringLiteral("Wohnzimmer, Regal 1"))->Medien.Count(), 1);
    }
    MediaImportOptions = kept;
}

// Two media of one number in one file: the second replaces the first,
// recordings and all.
TEST_F(XMLImportTest, ReplacingAMediumOfTheSameFile)
{
    const QByteArray medium = "<medium><nummer>8</nummer><aufnahmen><aufnahme><titel>A</titel></aufnahme>"
                              "<aufnahme><titel>B</titel></aufnahme></aufnahmen></medium>\r\n";
    const QString path = FileWith("<tvx2-medien>\r\n" + medium + medium + "</tvx2-medien>\r\n");
    MediaImportOptions.NumberMode = TImportNumberMode::Replace;
    QString error;
    // Kept first, so that the number mode is set back before the ASSERT can leave the test.
    const bool failed = ImportMedienXML(path, error);
    MediaImportOptions.NumberMode = TImportNumberMode::ImportedPrefix;
    ASSERT_FALSE(failed) << error.toStdString();
    EXPECT_EQ(MediaByLfdNr().Count(), 1);
    // Two, not four: the recordings of the first medium went with it. The lists by number and by
    // title and both tables are checked separately, as a leftover could sit in just one of them.
    EXPECT_EQ(RecordingsByLfdNr().Count(), 2);
    EXPECT_EQ(RecordingsByTitle().Count(), 2);
    EXPECT_EQ(MediumByNumber(QString(), 8)->AufnListe.Count(), 2);
    EXPECT_EQ(Rows(QStringLiteral("TVX2-Aufnahmen")), 2);
    EXPECT_EQ(Rows(QStringLiteral("TVX2-Medien")), 1);
}

TEST_F(XMLImportTest, KnownCategoriesAreUpdatedAndKeywordsLinkedOnce)
{
    // "Serie" exists in a new database and is changed by the file, while "Anime" is new and built
    // on it. The keywords hold a second spelling of Berlin, an empty line and an empty second
    // group, none of which may become a keyword.
    const QString path
        = FileWith("<tvx2-datenbank>\r\n<kategorien>\r\n"
                   "<kategorie><kat_name>Serie</kat_name><kat_kurz>S</kat_kurz><kat_stwgrp1>Orte</"
                   "kat_stwgrp1></kategorie>\r\n"
                   "<kategorie><kat_basis>Serie</kat_basis><kat_name>Anime</kat_name></kategorie>\r\n"
                   "</kategorien>\r\n"
                   "<medium><nummer>1</nummer><aufnahmen><aufnahme><aufnkategorie>Serie</aufnkategorie>"
                   "<stichworte1>\r\n  Berlin\r\n  berlin\r\n\r\n  "
                   "Hamburg\r\n</stichworte1><stichworte2>\r\n</stichworte2>"
                   "</aufnahme></aufnahmen></medium>\r\n"
                   "</tvx2-datenbank>\r\n");
    TKategorie *serie = CategoryByName(QStringLiteral("Serie"));
    const int number = serie->LfdNr;
    QString error;
    ASSERT_FALSE(ImportDatenbankXML(path, error)) << error.toStdString();
    // The pointer was taken before the import. That it is still the same shows that the category
    // was updated in place, so recordings and other categories that point to it stay valid.
    EXPECT_EQ(CategoryByName(QStringLiteral("Serie")), serie);
    EXPECT_EQ(serie->LfdNr, number);
    EXPECT_EQ(serie->Kurz, QStringLiteral("S"));
    TKategorie *anime = CategoryByName(QStringLiteral("Anime"));
    EXPECT_GE(anime->LfdNr, 100);
    EXPECT_EQ(anime->Basis, serie);
    // Group 0 is the one the file calls kat_stwgrp1: the elements count from 1, the code from 0.
    TStwInfo *places = serie->StwGrp(0);
    ASSERT_EQ(places->name, QStringLiteral("Orte"));
    const TAufnInfo *recording = RecordingsByLfdNr().Item<TAufnInfo>(0);
    // Four lines in the file leave two keywords: the lower-case "berlin" matches the first one,
    // and the empty line is dropped.
    EXPECT_EQ(StwTextsOfRecording(places, recording->LfdNr), QStringLiteral("Berlin; Hamburg"));
}

} // namespace

// Files as a text editor leaves them, or as another program writes them:
// each title is stored as written, as a fresh load of the catalogue shows.
TEST_F(XMLImportTest, HandEditedFilesStoreTheirTextsAsWritten)
{
    TMediumInfo *dvd = NewMediumInfo(MediumKindDvd);
    dvd->Nummer = 4;
    InsertMedium(dvd);
    auto file = [](const QByteArray &declaration, const QByteArray &title) {
        return declaration + "<tvx2-aufnahmen>\r\n  <aufnahme>\r\n    <titel>" + title
            + "</titel>\r\n  </aufnahme>\r\n</tvx2-aufnahmen>\r\n";
    };
    const QByteArray writers = Header;
    // Raw bytes and the title they have to give. The byte order mark outranks the declaration, so
    // the second case is read as UTF-8 although it declares windows-1252. In ISO-8859-15 the bytes
    // A4 and BD are the euro sign and œ. The reference &#128; is taken as the windows-1252 byte
    // and gives the euro sign, just like &#8364; and &#x20AC;.
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *title;
    } cases[] = {
        { "UTF-8 with mark",
            file("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", "Probem\xC3\xBCller"),
            "Probemüller" },
        { "saved again as UTF-8", file("\xEF\xBB\xBF" + writers, "Probem\xC3\xBCller &#252;"),
            "Probemüller ü" },
        { "ISO-8859-15", file("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n", "Preis \xA4 \xBD"),
            "Preis € œ" },
        { "CDATA", file(writers, "<![CDATA[Tom & Jerry <1>]]>"), "Tom & Jerry <1>" },
        { "comments", file(writers, "Probefilm<!-- 2 > 1 -- oder nicht -->"), "Probefilm" },
        { "comments around", file(writers, "<!-- a > b -->Vor<!---->her"), "Vorher" },
        { "references", file(writers, "M&#xFC;ller &#8364; &#128; &#x20AC; &#x65E5;"), "Müller € € € 日" },
    };
    // Filled in the order of the imports. All of them go into the same DVD, so this is also the
    // order of the recordings by number after loading.
    QStringList expected;
    for (const auto &c : cases) {
        const QString path = File(QStringLiteral("hand.xml"));
        Write(path, c.bytes);
        QString error;
        TAufnInfo *recording = nullptr;
        EXPECT_FALSE(ImportAufnahmenXML(path, dvd, recording, error))
            << c.what << ": " << error.toStdString();
        expected << QString::fromUtf8(c.title);
    }
    // An encoding the parser cannot read is refused and stores nothing.
    const QString unknown = File(QStringLiteral("unbekannt.xml"));
    Write(unknown, file("<?xml version=\"1.0\" encoding=\"EBCDIC-DE\"?>\r\n", "X"));
    QString error;
    TAufnInfo *recording = nullptr;
    EXPECT_TRUE(ImportAufnahmenXML(unknown, dvd, recording, error));
    EXPECT_TRUE(error.contains(QStringLiteral("Unbekannte Kodierung \"EBCDIC-DE\"!"))) << error.toStdString();

    FreeCatalogue();
    LoadCatalogue(true);
    QStringList titles;
    for (int i = 0; i < RecordingsByLfdNr().Count(); ++i)
        titles << RecordingsByLfdNr().Item<TAufnInfo>(i)->Titel;
    // Comparing the whole lists also shows that the refused file stored nothing, as its title
    // would make the loaded list longer.
    EXPECT_EQ(titles, expected);
}

namespace {

// The entry window takes titles of 90 characters: exported and imported
// into another catalogue they come back whole after a fresh open, and a
// longer one fails the import with the reason instead of being cut.
TEST_F(XMLImportTest, TitlesAsLongAsTheEntryWindowTakesComeBackWhole)
{
    // 89 times "t" and a final "Z", 90 characters in all. The different last character makes a
    // title that was cut or shifted easy to see.
    const QString title90 = QString(89, QLatin1Char('t')) + QLatin1Char('Z');
    TMediumInfo *dvd = NewMediumInfo(MediumKindDvd);
    dvd->Nummer = 4;
    InsertMedium(dvd);
    AddRecording(dvd, CategoryByNumber(1), title90, 0, 600);
    const QString file = File(QStringLiteral("lang.xml"));
    ExportDatenbankXML(file);

    OpenNewDatabase(QStringLiteral("Neuer"));
    QString error;
    ASSERT_FALSE(ImportDatenbankXML(file, error)) << error.toStdString();
    // Opened again so that the title is read from the table. The one in memory could be whole even
    // if the stored one were cut.
    ReopenDatabase(QStringLiteral("Neuer"));
    ASSERT_EQ(RecordingsByLfdNr().Count(), 1);
    EXPECT_EQ(RecordingsByLfdNr().Item<TAufnInfo>(0)->Titel, title90);

    OpenNewDatabase(QStringLiteral("Zulang"));
    QByteArray body = Read(file);
    // One character more makes 91. The export is changed rather than written by hand, so the
    // length of the title is the only thing that can make this import fail.
    body.replace(title90.toLatin1(), (title90 + QLatin1Char('!')).toLatin1());
    Write(File(QStringLiteral("zulang.xml")), body);
    EXPECT_TRUE(ImportDatenbankXML(File(QStringLiteral("zulang.xml")), error));
    // This start of the message belongs to the import pass: the file itself is well formed, and
    // the length is noticed only when the title is stored.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Fehler beim Importieren der Daten:\r")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Der Text für das Feld \"Titel\" ist länger als 90 Zeichen.")))
        << error.toStdString();
    EXPECT_EQ(RecordingsByLfdNr().Count(), 0);
    EXPECT_EQ(Rows(QStringLiteral("TVX2-Aufnahmen")), 0);
}

} // namespace

namespace {

// Every stored value of a table with its storage class, row by row.
QStringList StoredRows(const QString &table)
{
    auto db = ModelTable(table)->database();
    // Ordered by rowid, so that two calls list the rows alike and their results can be compared
    // directly.
    engine::sqlite::Statement rows(
        db->connection(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    QStringList out;
    while (rows.step()) {
        QStringList cells;
        for (int i = 0; i < rows.columnCount(); ++i) {
            const std::string_view bytes = rows.columnBytes(i);
            // Type and content are both needed: NULL and an empty text have no bytes to show and
            // differ only in their type. Hex keeps the separators ":" and "|" apart from the
            // content, and the bytes are copied out here, before the next step of the statement.
            cells << QStringLiteral("%1:%2")
                         .arg(rows.columnType(i))
                         .arg(QString::fromUtf8(QByteArray(bytes.data(), qsizetype(bytes.size())).toHex()));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// The import stores its new recordings in bulk: each row and file row is
// the one saving the recording stores (a second save changes nothing),
// empty texts, numbers and the file rows of data carriers included, and a
// file row left over under the number a new recording gets goes, as
// saving it removes it.
TEST_F(XMLImportTest, ImportedRecordingsAreStoredAsSavingThemStoresThem)
{
    BuildCatalogue();
    TMediumInfo *carrier = NewMediumInfo(MediumKindExternal);
    carrier->Nummer = 8;
    InsertMedium(carrier);
    // A title at the limit of 90 characters, on a data carrier, so that the bulk path also has a
    // file row to write.
    TAufnInfo *onDisk = AddRecording(carrier, CategoryByNumber(1), QString(90, QLatin1Char('x')), 0, 60);
    onDisk->Dateiname = QStringLiteral("Filme/Alt/film.mkv");
    onDisk->Groesse = 4096;
    // AddRecording stored the recording before the file name and size were set, so it is saved
    // once more for the export to rest on complete rows.
    Resave(onDisk);
    const QString file = File(QStringLiteral("quelle.xml"));
    ExportDatenbankXML(file);

    OpenNewDatabase(QStringLiteral("Kopie"));
    const QString recordings = QStringLiteral("TVX2-Aufnahmen");
    const QString files = QStringLiteral("TVX2-AufnDateien");
    // The database is new and the import brings five recordings, so one of them gets the number 2
    // and meets this leftover row.
    ModelTable(files)->database()->connection().exec("INSERT INTO \"TVX2-AufnDateien\" (\"AufnNr\", "
                                                     "\"Dateiname\", \"Groesse\") VALUES (2, 'verwaist', 1)");
    QString error;
    ASSERT_FALSE(ImportDatenbankXML(file, error)) << error.toStdString();
    const QStringList imported = StoredRows(recordings);
    const QStringList importedFiles = StoredRows(files);
    ASSERT_EQ(imported.size(), RecordingsByLfdNr().Count());
    EXPECT_EQ(imported.size(), 5);
    // StoredRows gives its cells as hex, so the text has to be searched for in hex too. Searching
    // for the plain word would find nothing and prove nothing.
    EXPECT_FALSE(importedFiles.join(QLatin1Char('\n')).contains(QByteArray("verwaist").toHex()));

    // Saves each recording singly, over what the bulk import wrote. Any value or storage class
    // that the two ways write differently shows in the comparison below.
    for (int i = 0; i < RecordingsByLfdNr().Count(); ++i)
        SaveRecording(RecordingsByLfdNr().Item<TAufnInfo>(i), false);
    EXPECT_EQ(StoredRows(recordings), imported);
    EXPECT_EQ(StoredRows(files), importedFiles);
}

// The import stores its new media in bulk: each media row and details row
// is the one saving the medium stores (a second save changes nothing), for
// every kind, and a details row left over under the number a new medium
// gets is taken as its row, as saving it takes it (here those of the DVD
// and the external medium, whatever numbers they get).
TEST_F(XMLImportTest, ImportedMediaAreStoredAsSavingThemStoresThem)
{
    BuildCatalogue();
    const QString file = File(QStringLiteral("quelle.xml"));
    ExportDatenbankXML(file);

    OpenNewDatabase(QStringLiteral("Kopie"));
    // The import brings four media, so leftover rows for 1 to 4 are met whatever order they are
    // numbered in.
    ModelTable(QStringLiteral("TVX2-ExtMedien"))
        ->database()
        ->connection()
        .exec("INSERT INTO \"TVX2-ExtMedien\" (\"MediumNr\", \"Bezeichnung\") VALUES (1, 'verwaist'), "
              "(2, 'verwaist'), (3, 'verwaist'), (4, 'verwaist')");
    QString error;
    ASSERT_FALSE(ImportDatenbankXML(file, error)) << error.toStdString();
    const QStringList tables { QStringLiteral("TVX2-Medien"), QStringLiteral("TVX2-Kassetten"),
        QStringLiteral("TVX2-ExtMedien"), QStringLiteral("TVX2-IntMedien") };
    std::vector<QStringList> imported;
    for (const QString &table : tables)
        imported.push_back(StoredRows(table));
    EXPECT_EQ(imported[0].size(), 4);
    EXPECT_EQ(imported[1].size(), 1);
    // The DVD and the external medium take over two of the four leftover rows and the other two
    // stay. Adding rows of their own instead would make six.
    EXPECT_EQ(imported[2].size(), 4);
    EXPECT_EQ(imported[3].size(), 1);
    ASSERT_EQ(MediaByLfdNr().Count(), 4);

    for (int i = 0; i < MediaByLfdNr().Count(); ++i)
        SaveMedium(MediaByLfdNr().Item<TMediumInfo>(i));
    // The tables are compared after all media have been saved, so a row that one medium's save
    // changes for another would be noticed as well.
    for (qsizetype i = 0; i < tables.size(); ++i)
        EXPECT_EQ(StoredRows(tables[i]), imported[std::size_t(i)]) << tables[i].toStdString();

    // And in memory: each medium in its place's list once.
    const TMediumInfo *cassette = MediumByNumber(QStringLiteral("AB"), 12);
    ASSERT_NE(cassette->Standort, nullptr);
    ASSERT_NE(cassette->Projekt, nullptr);
    // Two saves lie behind this medium, the import and the loop above, and neither may have
    // entered it a second time.
    EXPECT_EQ(cassette->Standort->Medien.Count(), 1);
    EXPECT_EQ(cassette->Projekt->Medien.Count(), 1);
}

// Titles that differ only in case, umlauts or blanks stand in the title list
// of the import as they stand after opening the catalogue again.
TEST_F(XMLImportTest, ImportedTitlesStandAsAfterOpeningAgain)
{
    TMediumInfo *dvd = NewMediumInfo(MediumKindDvd);
    dvd->Nummer = 4;
    InsertMedium(dvd);
    // The first and the last title are the same, so their order depends on something other than
    // the text, and that too has to be the same after opening again.
    for (const char *title : { "Ärger im Revier", "aerger im Revier", "Arger im Revier", "ärger im revier",
             "Ärger  im Revier", "Zebra", "Der Ärger", "Ärger im Revier" })
        AddRecording(dvd, CategoryByNumber(1), QString::fromUtf8(title), 0, 60);
    const QString file = File(QStringLiteral("titel.xml"));
    ExportDatenbankXML(file);

    OpenNewDatabase(QStringLiteral("Titel"));
    QString error;
    ASSERT_FALSE(ImportDatenbankXML(file, error)) << error.toStdString();
    // Reads the title list at the time of the call and copies it into strings, as the recordings
    // themselves do not survive opening again. The number in front tells apart recordings whose
    // titles are equal.
    const auto order = [] {
        QStringList titles;
        for (int i = 0; i < RecordingsByTitle().Count(); ++i) {
            const TAufnInfo *r = RecordingsByTitle().Item<TAufnInfo>(i);
            titles << QStringLiteral("%1 %2 %3").arg(r->LfdNr).arg(r->Artikel, r->Titel);
        }
        return titles;
    };
    const QStringList imported = order();
    ASSERT_EQ(imported.size(), 8);
    ReopenDatabase(QStringLiteral("Titel"));
    EXPECT_EQ(order(), imported);
}
