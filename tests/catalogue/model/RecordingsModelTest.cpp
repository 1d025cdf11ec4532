/*
 * Exercises the recordings model against a real database built anew for each test in a temporary
 * folder. The fixture opens the catalogue, and its helpers create media and recordings through the
 * model's own functions. Checks then look at three places: the objects in memory, the rows read
 * back from the tables, and the catalogue after it has been freed and loaded again. Freeing ends
 * the life of the objects, so tests copy the numbers they need before a reload and look the
 * objects up again after it. Failures are provoked with temporary SQLite triggers, and
 * ExpectListsInStep ties the number, title and medium lists together.
 */
#include "RecordingsModel.h"

#include "AutoBackupSettings.h"
#include "CassetteOccupancy.h"
#include "ChangeHub.h"
#include "Collation.h"
#include "CreateDatabase.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DeletionCounters.h"
#include "EConvertError.h"
#include "EngineError.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "Session.h"
#include "Sqlite.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"
#include "TablePassword.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Counts notifications and ignores which medium they concern. The change hub is given a plain
// pointer to it, so a test that registers one as a local must clear the slot before the object
// goes out of scope.
class MediumChanges : public TChangeListener
{
public:
    void MediumChanged(TMediumInfo *) override { ++changed; }
    int changed = 0;
};

// A new database opened the way the session opens one, as far as the
// recordings need it.
class RecordingsTest : public ::testing::Test
{
protected:
    // The order matters: the tables must exist in the folder, and the password must be registered
    // with the session, before anything opens them. LoadCatalogue comes last because it reads from
    // the folder set here.
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        QDir().mkpath(folder);
        CreateDatabaseTables(folder);
        engine::Session::instance().addPassword(CatalogueTablePassword());
        SetTablesFolder(folder);
        db = engine::Database::open(folder);
        // The setting is global and outlives a single test, so it is fixed before loading. The
        // load sorts the title list by it.
        DatabaseSettings.TitleSort = false;
        OpenCatalogue();
    }

    // Clears the listener slot first so that freeing the catalogue cannot call into an object of a
    // test body that has already ended. The global title setting and the session passwords are
    // reset as well, because the next test runs in the same process.
    void TearDown() override
    {
        SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);
        CloseCatalogue();
        DatabaseSettings.TitleSort = false;
        engine::Session::instance().removeAllPasswords();
    }

    // The catalogue as the session loads and frees it.
    void OpenCatalogue() { LoadCatalogue(false); }

    // Frees the objects first and closes the tables second, the reverse of the order in which they
    // came into use.
    void CloseCatalogue()
    {
        FreeCatalogue();
        CloseAllTables();
    }

    // Replaces every medium and recording object by one read from the tables. Pointers taken
    // earlier must not be used afterwards; keep LfdNr and look the object up again. Unsaved
    // changes in memory are lost, which is how tests tell a stored value from one that was only
    // set.
    void Reopen()
    {
        CloseCatalogue();
        OpenCatalogue();
    }

    // Makes a medium and lists it, so recordings can be put on it at once. The number is set
    // before InsertMedium so that it is part of what gets inserted.
    TMediumInfo *Medium(int kind, int number)
    {
        TMediumInfo *m = NewMediumInfo(kind);
        m->Nummer = number;
        // Kassette() yields null for kinds that are not cassettes, so one helper serves all kinds.
        // The length of 180 * 60 = 10800 leaves ample room: the furthest any test here records is
        // 2000 + 600 = 2600.
        if (TKassettenInfo *k = m->Kassette())
            k->Laenge = 180 * 60;
        InsertMedium(m);
        return m;
    }

    // A stored recording, listed as the entry window lists it.
    TAufnInfo *Recording(TMediumInfo *m, const QString &title, double start = 0, double length = 600)
    {
        // Category 1 is one of those a new database already holds, so no test has to create it.
        TAufnInfo *r = NewAufnInfo(CategoryByNumber(1));
        r->Medium = m;
        SplitArticle(title, r->Artikel, r->Titel);
        r->TimeCode = start;
        r->Laenge = length;
        // Saving as new has to come before entering: it replaces the initial LfdNr of -1 by the
        // stored number, and the list by number is ordered by that value. The medium's occupancy
        // is worked out last, when its list already contains the recording.
        SaveRecording(r, true);
        EnterRecording(r);
        AddRecordingToMediumList(r);
        UpdateCassetteOccupancy(m);
        return r;
    }

    // Opens a table object of its own rather than using the one the model works with, so the count
    // comes from the stored rows and the model's current row is not moved. The pointer returned by
    // OpenDBTable is owned here and released on return.
    int RowCount(const QString &table)
    {
        std::unique_ptr<TMyTable> t(OpenDBTable(table, QString(), true, false, true));
        t->open();
        return int(t->recordCount());
    }

    // The stored file row of a recording: name and the raw column value.
    std::optional<std::pair<QString, qint64>> FileRow(int number)
    {
        // No value means there is no row. That differs from a row with an empty name, which a
        // recording without a file gets on an external medium, so callers check has_value() before
        // reading the name.
        std::unique_ptr<TMyTable> t(
            OpenDBTable(QStringLiteral("TVX2-AufnDateien"), QString(), true, false, true));
        t->open();
        if (!t->findKey({ number }))
            return std::nullopt;
        return std::pair { t->asString(1), t->asInteger(2) };
    }

    // Reads a column of the recordings table as text, whatever its type: a Generation of 7 comes
    // back as "7". A number without a row gives an empty string, so an empty result alone does not
    // prove that the row exists.
    QString StoredText(const char *field, int number)
    {
        return ReadRecordingText(RecordingFieldIndex(QString::fromLatin1(field)), number);
    }

    // Every recording of the list by number is once in the title list and
    // once in its medium's list, and the media hold nothing else.
    void ExpectListsInStep()
    {
        // Equal counts plus a successful search for each recording show that the lists hold the
        // same set, because the strictly rising numbers checked below rule out duplicates. An
        // ASSERT in here leaves only this helper; the calling test goes on, with the failure
        // recorded.
        const TSortList &all = RecordingsByLfdNr();
        const TSortList &titles = RecordingsByTitle();
        ASSERT_EQ(all.Count(), titles.Count());
        int onMedia = 0;
        for (int i = 0; i < MediaByLfdNr().Count(); ++i)
            onMedia += MediaByLfdNr().Item<TMediumInfo>(i)->AufnListe.Count();
        EXPECT_EQ(onMedia, all.Count());
        for (int i = 0; i < all.Count(); ++i) {
            auto *r = all.Item<TAufnInfo>(i);
            EXPECT_GE(titles.IndexOf(r), 0) << r->LfdNr;
            ASSERT_NE(r->Medium, nullptr);
            EXPECT_GE(r->Medium->AufnListe.IndexOf(r), 0) << r->LfdNr;
            EXPECT_EQ(OrphanRecordings().IndexOf(r), -1);
        }
        // Numbers must rise strictly, since they identify a recording, while neighbours in the
        // title list may compare equal because two recordings can share a title.
        for (int i = 1; i < all.Count(); ++i)
            EXPECT_LT(all.Item<TAufnInfo>(i - 1)->LfdNr, all.Item<TAufnInfo>(i)->LfdNr);
        for (int i = 1; i < titles.Count(); ++i)
            EXPECT_LE(CompareRecordingTitles(titles.Items(i - 1), titles.Items(i), 0), 0);
    }

    // Any write of the file name "Fehler" fails inside the engine.
    void InjectFileRowFailure()
    {
        // Both events are covered because a save may insert the file row or update an existing
        // one. The arg call replaces each %1, in the trigger's name and in its event. TEMP
        // triggers belong to this connection alone and vanish with it, so nothing is left in the
        // database file. Other file names pass, which lets a test go on saving afterwards.
        for (const char *event : { "INSERT", "UPDATE" })
            db->connection().exec(
                QStringLiteral("CREATE TEMP TRIGGER \"fail_%1\" BEFORE %1 ON main.\"TVX2-AufnDateien\" "
                               "WHEN NEW.\"Dateiname\" = 'Fehler' BEGIN SELECT RAISE(ABORT, "
                               "'injected failure'); END")
                    .arg(QLatin1String(event)));
    }

    // Declared first and therefore destroyed last: the database handle below is given up before
    // the folder object goes away.
    testsupport::TempFolder temp;
    QString folder;
    std::shared_ptr<engine::Database> db;
};

// An article counts only as a whole word with something after it. "Derrick" is not split after
// "Der", and "Die" alone stays a title, as otherwise the title would be empty. "Dies", "Diese" and
// "Dieser" all begin with "Die", so a match on the shortest beginning would cut them wrongly.
TEST_F(RecordingsTest, SplitArticleAndJoinTitle)
{
    struct Case
    {
        const char *text, *article, *title;
    };
    const Case cases[] = {
        { "Der Pate", "Der", "Pate" },
        { "Dies ist ein Test", "Dies", "ist ein Test" },
        { "Diese Nacht", "Diese", "Nacht" },
        { "Dieser Weg", "Dieser", "Weg" },
        { "THE END", "THE", "END" },
        { "Im Westen nichts Neues", "Im", "Westen nichts Neues" },
        { "Derrick", "", "Derrick" },
        { "Die", "", "Die" },
        { "", "", "" },
    };
    for (const Case &c : cases) {
        QString article, title;
        SplitArticle(QString::fromUtf8(c.text), article, title);
        EXPECT_EQ(article, QString::fromUtf8(c.article)) << c.text;
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.text;
        // Splitting must lose nothing: joining with the article in front gives back the exact
        // input, including its capitals, as in "THE END".
        EXPECT_EQ(JoinTitle(article, title, false), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(JoinTitle(QStringLiteral("Der"), QStringLiteral("Pate"), true), QStringLiteral("Pate, Der"));
    EXPECT_EQ(JoinTitle(QString(), QStringLiteral("Pate"), true), QStringLiteral("Pate"));
}

// The load's matcher must split every title exactly where the general
// routine does, whatever the articles and the letters.
TEST_F(RecordingsTest, TitleArticlesSplitWhereArticleLengthDoes)
{
    // 41 characters with the space, far longer than a usual article, so that a matcher with a
    // limit on article length would show it.
    const QString overlong = QString(40, QLatin1Char('x')) + QLatin1Char(' ');
    // The lists cover the catalogue's own articles, mixed case and accented letters, an article
    // that ends in an apostrophe instead of a space, an empty entry, and no articles at all.
    const QList<QStringList> articleLists = {
        PaddedArticles(),
        { QStringLiteral("der "), QStringLiteral("Die "), QStringLiteral("één "), QStringLiteral("ära "),
            QStringLiteral("l'"), QString(), QStringLiteral("the ") },
        { QStringLiteral("a "), overlong },
        {},
    };
    // Besides ordinary titles, these include an article with nothing after it, one preceded by a
    // space, and letters where case conversion is awkward: "İ" becomes two code units in lower
    // case, and the emoji takes two code units from the start.
    const QStringList texts = { QStringLiteral("Der Pate"), QStringLiteral("DER PATE"), QStringLiteral("der"),
        QStringLiteral("der "), QStringLiteral("Die Hard"), QStringLiteral("die hard"),
        QStringLiteral("Één dag"), QStringLiteral("ÄRA des Lichts"), QStringLiteral("L'Atalante"),
        QStringLiteral("The|End"), QStringLiteral("Theodor"), QStringLiteral("A B"), QStringLiteral("Zorro"),
        QStringLiteral("1984"), QStringLiteral(" der Pate"), QString(), QStringLiteral("İstanbul"),
        QStringLiteral("\U0001F600 Lachen"), overlong + QStringLiteral("Titel"),
        overlong.toUpper() + QStringLiteral("Titel") };
    for (const QStringList &articles : articleLists) {
        // One matcher is built per list and reused for all the texts, so a state left over from
        // one text would show in the next. No lengths are written down here, as ArticleLength is
        // the reference.
        const TitleArticles matcher(articles);
        for (const QString &text : texts)
            EXPECT_EQ(matcher.Length(text), ArticleLength(articles, text))
                << qPrintable(text) << " with " << qPrintable(articles.join(u'/'));
    }
}

TEST_F(RecordingsTest, TitleSortShowsAndSortsArticlesLastAndStoresThemInFront)
{
    TMediumInfo *dvd = Medium(MediumKindDvd, 1);
    TAufnInfo *pate = Recording(dvd, QStringLiteral("Der Pate"));
    TAufnInfo *nacht = Recording(dvd, QStringLiteral("Nacht|und Nebel"));
    TAufnInfo *ende = Recording(dvd, QStringLiteral("Ende"));
    EXPECT_EQ(pate->Artikel, QStringLiteral("Der"));
    EXPECT_EQ(RecordingListText(pate), QStringLiteral("Der Pate"));
    EXPECT_EQ(RecordingListText(nacht), QStringLiteral("Nacht und Nebel"));
    // With articles in front the order is "Der Pate", "Ende", "Nacht und Nebel".
    EXPECT_EQ(RecordingsByTitle().First(), pate);

    DatabaseSettings.TitleSort = true;
    // Changing the setting does not reorder a list that is already sorted. ResplitArticles brings
    // the recordings and the title list in line, and "Der Pate" moves from first to last because
    // it is now compared as "Pate, Der".
    ResplitArticles();
    EXPECT_EQ(RecordingListText(pate), QStringLiteral("Pate, Der"));
    EXPECT_EQ(RecordingsByTitle().Items(0), ende);
    EXPECT_EQ(RecordingsByTitle().Items(1), nacht);
    EXPECT_EQ(RecordingsByTitle().Items(2), pate);

    // Saved while the article is shown last, yet the column must hold "Der Pate". Were the shown
    // form stored, the next load would find no article at the front of "Pate, Der".
    SaveRecording(pate, false);
    EXPECT_EQ(StoredText("Titel", pate->LfdNr), QStringLiteral("Der Pate"));
    const int pateNumber = pate->LfdNr;
    Reopen();
    TAufnInfo *loaded = RecordingByLfdNr(pateNumber);
    EXPECT_EQ(loaded->Artikel, QStringLiteral("Der"));
    EXPECT_EQ(loaded->Titel, QStringLiteral("Pate"));
    // The setting is still on during the reload, so the load itself has to sort by the
    // article-last form.
    EXPECT_EQ(RecordingsByTitle().Last(), loaded);
}

// The model's comparison must agree with the engine's German comparison of the texts as listed.
// The titles differ in case, umlaut, ß against ss, an article, a line break written as "|", and a
// prefix of another title. The two emoji share their first code unit and differ only in the
// second.
TEST_F(RecordingsTest, TheTitleOrderIsTheGermanOrderOfTheShownTitles)
{
    const QStringList titles { QStringLiteral("Tatort: Abend"), QStringLiteral("Tatort: abend"),
        QStringLiteral("Tatort: Äbend"), QStringLiteral("Tatort: Abendrot"), QStringLiteral("Tatort"),
        QStringLiteral("Der Tatort"), QStringLiteral("X\U0001F600a"), QStringLiteral("X\U0001F601a"),
        QStringLiteral("Xa"), QStringLiteral("Straße"), QStringLiteral("Strasse"),
        QStringLiteral("Zwei|Zeilen"), QStringLiteral("Zwei Zeilen") };
    TMediumInfo *dvd = Medium(MediumKindDvd, 1);
    QList<TAufnInfo *> recordings;
    for (const QString &title : titles)
        recordings << Recording(dvd, title);
    // Reduces a result to -1, 0 or 1, since the two comparisons need to agree on the order and not
    // on the size of the number they return.
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (bool articleLast : { false, true }) {
        DatabaseSettings.TitleSort = articleLast;
        // Runs over all ordered pairs, 13 * 13 = 169 for each setting, so each pair is compared
        // both ways round and each title with itself.
        for (TAufnInfo *a : recordings) {
            for (TAufnInfo *b : recordings) {
                EXPECT_EQ(sign(CompareRecordingTitles(a, b, 0)),
                    sign(engine::compareGerman(RecordingListText(a), RecordingListText(b))))
                    << qPrintable(RecordingListText(a)) << " / " << qPrintable(RecordingListText(b));
            }
        }
    }
    // The loop flipped the setting without re-sorting the lists. It is set back before the reload
    // so that the lists are built and then checked under the same order.
    DatabaseSettings.TitleSort = false;
    Reopen();
    ExpectListsInStep();
}

TEST_F(RecordingsTest, EveryFieldSurvivesSavingAndLoading)
{
    // An external medium is used because file name and size are kept there; on a cassette or DVD
    // the save would clear both.
    TMediumInfo *ext = Medium(MediumKindExternal, 4);
    TAufnInfo *r = NewAufnInfo(CategoryByNumber(2));
    r->Medium = ext;
    r->Index = 3;
    r->TimeFormat = 2;
    // 12.5 and, below, 5400.25 have exact binary forms, so plain equality is a fair check after
    // the round trip.
    r->TimeCode = 12.5;
    r->Laenge = 5400.25;
    // A zero marks the part of the date that is left open: the day here, month and day in the next
    // line.
    r->VonDatum = MakePartialDate(1987, 3, 0);
    r->BisDatum = MakePartialDate(1988, 0, 0);
    r->Artikel = QStringLiteral("Das");
    r->Titel = QStringLiteral("Boot");
    r->Klasse = KlassenLookup->Add(QStringLiteral("Kriegsfilm"));
    r->AufnGeraet = AufnGeraeteLookup->Add(QStringLiteral("Festplatte"));
    // Bits 4 and 10, 16 + 1024 = 1040, so the check covers more than one low bit.
    r->AufnOpts = (1u << 4) | (1u << 10);
    r->TonInfo = TonInfosLookup->Add(QStringLiteral("Dolby"));
    r->BildInfo = BildInfosLookup->Add(QStringLiteral("Farbe"));
    r->BildQualitaet = QualitaetBildLookup->Add(QStringLiteral("gut"));
    r->TonQualitaet = QualitaetTonLookup->Add(QStringLiteral("sehr gut"));
    r->TonKanalA = SprachenLookup->Add(QStringLiteral("Deutsch"));
    r->TonKanalB = SprachenLookup->Add(QStringLiteral("Englisch"));
    r->Generation = 2;
    r->ExtraTextA = QStringLiteral("A");
    r->ExtraTextB = QStringLiteral("B");
    r->ExtraTextC = QStringLiteral("C");
    r->ExtraTextD = QStringLiteral("D");
    r->TechInfos = QStringLiteral("{\\rtf1 technisch}");
    r->Inhalt = QStringLiteral("U-Boot\r\nim Atlantik");
    r->Kommentar = QStringLiteral("Kommentar");
    r->Dateiname = QStringLiteral("boot.mkv");
    r->Groesse = 5 * 1024 * 1024; // 5 GiB in KB
    SaveRecording(r, true);
    ASSERT_GT(r->LfdNr, 0);
    // A copy by value, taken after the save so that it carries the new number. Its text and
    // numbers stay good after the reload, but its pointers lead to objects of the old catalogue,
    // so below lookups are compared by name.
    const TAufnInfo saved = *r;
    EnterRecording(r);
    AddRecordingToMediumList(r);
    const int extNumber = ext->LfdNr;

    Reopen();
    // FindRecordingByLfdNr returns null for an unknown number, whereas RecordingByLfdNr would
    // return the unknown recording and hide a failed load behind wrong field values.
    const TAufnInfo *l = FindRecordingByLfdNr(saved.LfdNr);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Medium->LfdNr, extNumber);
    EXPECT_EQ(l->Medium->Nummer, 4);
    EXPECT_EQ(l->Index, 3);
    EXPECT_EQ(l->TimeFormat, 2);
    EXPECT_EQ(l->TimeCode, 12.5);
    EXPECT_EQ(l->Laenge, 5400.25);
    EXPECT_EQ(l->VonDatum, saved.VonDatum);
    EXPECT_EQ(l->BisDatum, saved.BisDatum);
    EXPECT_EQ(l->Artikel, QStringLiteral("Das"));
    EXPECT_EQ(l->Titel, QStringLiteral("Boot"));
    EXPECT_EQ(l->Kategorie->LfdNr, 2);
    EXPECT_EQ(l->Klasse->Name, QStringLiteral("Kriegsfilm"));
    EXPECT_EQ(l->AufnGeraet->Name, QStringLiteral("Festplatte"));
    EXPECT_EQ(l->AufnOpts, saved.AufnOpts);
    EXPECT_EQ(l->TonInfo->Name, QStringLiteral("Dolby"));
    EXPECT_EQ(l->BildInfo->Name, QStringLiteral("Farbe"));
    EXPECT_EQ(l->BildQualitaet->Name, QStringLiteral("gut"));
    EXPECT_EQ(l->TonQualitaet->Name, QStringLiteral("sehr gut"));
    EXPECT_EQ(l->TonKanalA->Name, QStringLiteral("Deutsch"));
    EXPECT_EQ(l->TonKanalB->Name, QStringLiteral("Englisch"));
    EXPECT_EQ(l->Generation, 2);
    EXPECT_EQ(QStringList({ l->ExtraTextA, l->ExtraTextB, l->ExtraTextC, l->ExtraTextD }),
        QStringList({ "A", "B", "C", "D" }));
    EXPECT_EQ(l->TechInfos, saved.TechInfos);
    EXPECT_EQ(l->Inhalt, saved.Inhalt);
    EXPECT_EQ(l->Kommentar, saved.Kommentar);
    EXPECT_EQ(l->Dateiname, QStringLiteral("boot.mkv"));
    EXPECT_EQ(l->Groesse, saved.Groesse);
    EXPECT_EQ(ReadInhalt(l->LfdNr), saved.Inhalt);
    EXPECT_EQ(ReadKommentar(l->LfdNr), saved.Kommentar);
    EXPECT_EQ(ReadTechInfos(l->LfdNr), saved.TechInfos);
    // A number without a row reads as empty text and raises no error.
    EXPECT_EQ(ReadInhalt(l->LfdNr + 100), QString());
}

TEST_F(RecordingsTest, FileSizesKeepEveryKilobyteTheColumnCanHold)
{
    TMediumInfo *internal = Medium(MediumKindInternal, 1);
    // The sizes sit around the limits of 32 bits: 2147483647 is the largest signed value,
    // 2147483648 would turn negative if read as signed, and 4294967295 is the largest the column
    // can hold.
    const qint64 sizes[]
        = { 0, 1536, 2LL * 1024 * 1024, 2147483647LL, 2147483648LL, 3LL * 1024 * 1024 * 1024, 4294967295LL };
    for (const qint64 size : sizes) {
        TAufnInfo *r = Recording(internal, QStringLiteral("Datei %1").arg(size));
        r->Dateiname = QStringLiteral("f.ts");
        r->Groesse = size;
        // The row was already added by Recording with size 0, so this save updates it.
        SaveRecording(r, false);
    }
    const int internalNumber = internal->LfdNr;
    Reopen();
    TMediumInfo *m = MediumByLfdNr(internalNumber);
    QList<qint64> loaded;
    for (int i = 0; i < m->AufnListe.Count(); ++i)
        loaded.append(m->AufnListe.Item<TAufnInfo>(i)->Groesse);
    // Sorted because the medium's list need not follow the order of the sizes, while the array
    // above is already ascending.
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, QList<qint64>(std::begin(sizes), std::end(sizes)));

    // Beyond the column nothing is cut: the save is refused whole.
    TAufnInfo *big = m->AufnListe.Item<TAufnInfo>(0);
    const QString title = StoredText("Titel", big->LfdNr);
    big->Titel = QStringLiteral("Geändert");
    big->Artikel.clear();
    // 2^32, one more than fits; cut to 32 bits it would be stored as 0. The title is changed along
    // with it so that the unchanged column afterwards shows that no part of the recording was
    // written.
    big->Groesse = 4294967296LL;
    EXPECT_THROW(SaveRecording(big, false), EConvertError);
    EXPECT_EQ(StoredText("Titel", big->LfdNr), title);
}

TEST_F(RecordingsTest, TheFileRowIsKeptOnlyOnMediaWithFiles)
{
    struct Case
    {
        int kind;
        bool keeps;
    };
    const Case cases[] = { { MediumKindInternal, true }, { MediumKindCassette, false },
        { MediumKindDvd, false }, { MediumKindExternal, true } };
    int number = 10;
    for (const Case &c : cases) {
        // The counter goes up for both media of a round, so the four rounds use the numbers 11 to
        // 18 and none occurs twice.
        TMediumInfo *m = Medium(c.kind, ++number);
        TAufnInfo *r = Recording(m, QStringLiteral("Film"));
        // An old file row, as a recording moved off a data carrier leaves it.
        r->Dateiname = QStringLiteral("film.avi");
        r->Groesse = 700000;
        TMediumInfo *carrier = Medium(MediumKindInternal, ++number);
        // Only the pointer is changed, not the media's lists, because the save decides by
        // r->Medium alone whether a file row is kept. The pointer is back on the listed medium
        // before the final save.
        r->Medium = carrier;
        SaveRecording(r, false);
        ASSERT_TRUE(FileRow(r->LfdNr).has_value());
        r->Medium = m;

        SaveRecording(r, false);
        EXPECT_EQ(FileRow(r->LfdNr).has_value(), c.keeps) << c.kind;
        // The save also clears name and size in the object where the medium keeps no files, so
        // memory and tables agree without a reload.
        EXPECT_EQ(r->Dateiname.isEmpty(), !c.keeps) << c.kind;
        EXPECT_EQ(r->Groesse == 0, !c.keeps) << c.kind;
    }
}

// A save writes two rows, the recording's and the file's. The trigger breaks the second one, which
// shows whether the first is taken back, once for a new recording and once for an existing one.
TEST_F(RecordingsTest, AFailedSaveLeavesTheRowsAndTheRecordingAsTheyWere)
{
    TMediumInfo *ext = Medium(MediumKindExternal, 1);
    InjectFileRowFailure();
    const int before = RowCount(QStringLiteral("TVX2-Aufnahmen"));

    // A new recording: its row goes again with the failed file row.
    TAufnInfo *fresh = NewAufnInfo(CategoryByNumber(1));
    fresh->Medium = ext;
    fresh->Titel = QStringLiteral("Neu");
    fresh->Dateiname = QStringLiteral("Fehler");
    EXPECT_THROW(SaveRecording(fresh, true), EDBEngineError);
    // The number must go back to -1 too; otherwise the object would claim a row that does not
    // exist.
    EXPECT_EQ(fresh->LfdNr, -1);
    EXPECT_EQ(fresh->Dateiname, QStringLiteral("Fehler"));
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Aufnahmen")), before);
    // The recording was never entered in a list, so freeing the catalogue would not reach it.
    // FreeRecordingInfo takes the pointer by reference and sets it to null.
    FreeRecordingInfo(fresh);
    EXPECT_EQ(fresh, nullptr);

    // A stored one: its row keeps the old values.
    TAufnInfo *stored = Recording(ext, QStringLiteral("Alt"));
    stored->Titel = QStringLiteral("Neu");
    stored->Dateiname = QStringLiteral("Fehler");
    EXPECT_THROW(SaveRecording(stored, false), EDBEngineError);
    EXPECT_EQ(StoredText("Titel", stored->LfdNr), QStringLiteral("Alt"));
    ASSERT_TRUE(FileRow(stored->LfdNr).has_value());
    // The row exists with an empty name from the first save, so this is an update that was taken
    // back.
    EXPECT_EQ(FileRow(stored->LfdNr)->first, QString());

    // The tables work on afterwards.
    stored->Dateiname = QStringLiteral("gut.mkv");
    // The object still carries the title "Neu" from the failed attempt, so once the file name is
    // acceptable the same object can simply be saved again.
    SaveRecording(stored, false);
    EXPECT_EQ(StoredText("Titel", stored->LfdNr), QStringLiteral("Neu"));
}

// Inside a caller's transaction (an import) a failed save still takes
// back its own rows only: what the caller wrote before stays and commits.
TEST_F(RecordingsTest, AFailedSaveInsideATransactionTakesBackOnlyItsOwnRows)
{
    TMediumInfo *ext = Medium(MediumKindExternal, 1);
    TAufnInfo *stored = Recording(ext, QStringLiteral("Alt"));
    stored->Dateiname = QStringLiteral("alt.mkv");
    SaveRecording(stored, false);
    InjectFileRowFailure();
    const int before = RowCount(QStringLiteral("TVX2-Aufnahmen"));
    TAufnInfo *first = NewAufnInfo(CategoryByNumber(1));
    first->Medium = ext;
    first->Titel = QStringLiteral("Erste");
    TAufnInfo *fresh = NewAufnInfo(CategoryByNumber(1));
    fresh->Medium = ext;
    fresh->Titel = QStringLiteral("Neu");
    fresh->Dateiname = QStringLiteral("Fehler");
    TAufnInfo *huge = NewAufnInfo(CategoryByNumber(1));
    huge->Medium = ext;
    huge->Titel = QStringLiteral("Zu groß");
    // 2^42 is far beyond the 32-bit size column. This save fails on conversion, while "Fehler"
    // fails in the engine, so both kinds of error are tried inside the transaction.
    huge->Groesse = qint64(1) << 42;
    {
        // The block makes the transaction end before the rows are counted. Three saves fail
        // between one good save and the commit, two of new recordings and one of a stored one.
        engine::Transaction transaction(*db);
        SaveRecording(first, true);
        EXPECT_THROW(SaveRecording(fresh, true), EDBEngineError);
        EXPECT_EQ(fresh->LfdNr, -1);
        EXPECT_THROW(SaveRecording(huge, true), EConvertError);
        EXPECT_EQ(huge->LfdNr, -1);
        stored->Titel = QStringLiteral("Neu");
        stored->Dateiname = QStringLiteral("Fehler");
        EXPECT_THROW(SaveRecording(stored, false), EDBEngineError);
        transaction.commit();
    }
    // Only "Erste" was added: neither failed new recording left a row, and the good one was not
    // lost with them.
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Aufnahmen")), before + 1);
    EXPECT_EQ(StoredText("Titel", first->LfdNr), QStringLiteral("Erste"));
    EXPECT_EQ(StoredText("Titel", stored->LfdNr), QStringLiteral("Alt"));
    ASSERT_TRUE(FileRow(stored->LfdNr).has_value());
    EXPECT_EQ(FileRow(stored->LfdNr)->first, QStringLiteral("alt.mkv"));
    // None of these was entered in the lists, not even the one that was stored, so they have to be
    // freed here.
    FreeRecordingInfo(first);
    FreeRecordingInfo(fresh);
    FreeRecordingInfo(huge);
}

// Entering many at once gives the lists EnterRecording gives one by one:
// numbers out of order, equal titles, and recordings that go between
// those listed already.
TEST_F(RecordingsTest, EnteringManyAtOnceListsThemAsOneByOne)
{
    TMediumInfo *dvd = Medium(MediumKindDvd, 1);
    Recording(dvd, QStringLiteral("Mitte"));
    Recording(dvd, QStringLiteral("Anfang"));
    struct Entry
    {
        int number;
        const char *title;
    };
    // The first group goes behind everything listed. The second has three equal titles with
    // numbers out of order, and they land between "Anfang" and "Mitte". The third repeats listed
    // titles, once with a different capital, and holds the number 990 twice.
    const std::vector<std::vector<Entry>> cases = {
        { { 900, "Zebra" }, { 901, "Zoo" }, { 902, "Zug" } },
        { { 950, "Ende" }, { 940, "Ende" }, { 960, "Ende" }, { 930, "Beginn" } },
        { { 700, "anfang" }, { 990, "Mitte" }, { 800, "Ärger" }, { 990, "Mitte" } },
    };
    // Takes both orders as text instead of pointers, because the two rounds use different objects.
    // The number beside each title shows the order among equal titles.
    const auto snapshot = [] {
        QStringList numbers;
        QStringList titles;
        const TSortList &byNumber = RecordingsByLfdNr();
        for (int i = 0; i < byNumber.Count(); ++i)
            numbers << QString::number(byNumber.Item<TAufnInfo>(i)->LfdNr);
        const TSortList &byTitle = RecordingsByTitle();
        for (int i = 0; i < byTitle.Count(); ++i) {
            const auto *r = byTitle.Item<TAufnInfo>(i);
            titles << QStringLiteral("%1 %2").arg(r->Titel).arg(r->LfdNr);
        }
        return std::make_pair(numbers, titles);
    };
    for (const auto &entries : cases) {
        // Builds a fresh set of objects for each round. The numbers are set by hand and nothing is
        // saved, so only the lists are involved.
        const auto make = [&] {
            std::vector<TAufnInfo *> made;
            for (const Entry &e : entries) {
                TAufnInfo *r = NewAufnInfo(CategoryByNumber(1));
                r->LfdNr = e.number;
                r->Titel = QString::fromUtf8(e.title);
                made.push_back(r);
            }
            return made;
        };
        const std::vector<TAufnInfo *> single = make();
        for (TAufnInfo *r : single)
            EnterRecording(r);
        const auto expected = snapshot();
        // Brings the lists back to the two recordings from the start, so that the second round
        // enters into the same state as the first.
        for (TAufnInfo *r : single)
            ForgetRecording(r);
        const std::vector<TAufnInfo *> many = make();
        EnterRecordings(many);
        EXPECT_EQ(snapshot(), expected) << entries.front().title;
        for (TAufnInfo *r : many)
            ForgetRecording(r);
    }
}

// The result is the number of the updated row, or -1 if there is none, and then nothing is
// written. Fields and values are parallel lists: the first value goes to the first field.
TEST_F(RecordingsTest, UpdateRecordingFieldsNeverAppends)
{
    TMediumInfo *dvd = Medium(MediumKindDvd, 1);
    TAufnInfo *r = Recording(dvd, QStringLiteral("Alt"));
    const int titel = RecordingFieldIndex(QStringLiteral("Titel"));
    const int generation = RecordingFieldIndex(QStringLiteral("Generation"));
    const int rows = RowCount(QStringLiteral("TVX2-Aufnahmen"));
    EXPECT_EQ(UpdateRecordingFields(-1, { titel }, { QStringLiteral("X") }), -1);
    // The only recording has the highest number in use, so the next one is certain to have no row.
    EXPECT_EQ(UpdateRecordingFields(r->LfdNr + 1, { titel }, { QStringLiteral("X") }), -1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Aufnahmen")), rows);
    EXPECT_EQ(UpdateRecordingFields(r->LfdNr, { titel, generation }, { QStringLiteral("Neu"), 7 }), r->LfdNr);
    EXPECT_EQ(StoredText("Titel", r->LfdNr), QStringLiteral("Neu"));
    EXPECT_EQ(StoredText("Generation", r->LfdNr), QStringLiteral("7"));
}

TEST_F(RecordingsTest, LoadingKeepsTheListsInStepAndSetsOrphansApart)
{
    TMediumInfo *cassette = Medium(MediumKindCassette, 1);
    TMediumInfo *dvd = Medium(MediumKindDvd, 2);
    // Stored in the reverse of their position on the tape, 600 before 0, so the order after
    // loading cannot come from the row order.
    Recording(cassette, QStringLiteral("Zweiter"), 600);
    Recording(cassette, QStringLiteral("Erster"), 0);
    Recording(dvd, QStringLiteral("Die Mitte"));
    TAufnInfo *orphan = Recording(dvd, QStringLiteral("Verwaist"));
    const int orphanNumber = orphan->LfdNr;
    // Changes the row only; in memory the recording still sits on the DVD. It turns into an orphan
    // when the load finds no medium with the number 999.
    UpdateRecordingFields(orphanNumber, { RecordingFieldIndex(QStringLiteral("MediumNr")) }, { 999 });
    const int cassetteNumber = cassette->LfdNr;

    MediumChanges changes;
    SetChangeListener(ChangeListenerSlot::MediaWindow, &changes);
    CloseCatalogue();
    OpenCatalogue();
    // The count is copied and the listener removed before any check runs, because a failing ASSERT
    // would return at once and leave the hub with a pointer to a dead local.
    const int notifiedWhileLoading = changes.changed;
    SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);

    // Four rows exist, but the orphan is left out of the ordinary lists and is found only among
    // OrphanRecordings.
    EXPECT_EQ(RecordingsByLfdNr().Count(), 3);
    ExpectListsInStep();
    EXPECT_EQ(OrphanRecordings().Count(), 1);
    EXPECT_EQ(FindRecordingByLfdNr(orphanNumber), nullptr);
    EXPECT_EQ(RecordingByLfdNr(orphanNumber), UnknownRecording());
    EXPECT_EQ(UnknownRecording()->Titel, QStringLiteral("?? Aufnahme unbekannt!"));
    EXPECT_EQ(UnknownRecording()->Kategorie->Name, QStringLiteral("<unbekannt>"));

    // The cassette's list is in position order and its figures computed
    // once, without telling any view about the recordings.
    TMediumInfo *loaded = MediumByLfdNr(cassetteNumber);
    ASSERT_EQ(loaded->AufnListe.Count(), 2);
    EXPECT_EQ(loaded->AufnListe.Item<TAufnInfo>(0)->Titel, QStringLiteral("Erster"));
    // Running numbers start at 1, so the second on the tape has 2. The occupied time is 600 + 600
    // = 1200.
    EXPECT_EQ(loaded->AufnListe.Item<TAufnInfo>(1)->LaufNr, 2);
    EXPECT_EQ(loaded->Kassette()->ZeitBelegt, 1200);
    EXPECT_EQ(notifiedWhileLoading, 0);
}

TEST_F(RecordingsTest, DeletingTakesTheRowsAndTheRecordingAway)
{
    TMediumInfo *cassette = Medium(MediumKindCassette, 1);
    TAufnInfo *keep = Recording(cassette, QStringLiteral("Bleibt"), 0);
    TAufnInfo *gone = Recording(cassette, QStringLiteral("Geht"), 600);
    TMediumInfo *ext = Medium(MediumKindExternal, 2);
    TAufnInfo *withFile = Recording(ext, QStringLiteral("Datei"));
    withFile->Dateiname = QStringLiteral("d.mkv");
    SaveRecording(withFile, false);
    // The numbers are copied because the objects must not be touched once they are deleted, while
    // the checks below still have to ask for their rows.
    const int goneNumber = gone->LfdNr;
    const int fileNumber = withFile->LfdNr;
    const int deletions = DeletedRecordingCount();

    // A scene and a music title of the recording go with it.
    for (const char *name : { "TVX2-Szenen", "TVX2-Musik" }) {
        // Unlike the tables from OpenDBTable, this one belongs to the model and is not released
        // here.
        TMyTable *rows = ModelTable(QString::fromLatin1(name));
        rows->append();
        rows->setValue(rows->FieldIndex(QStringLiteral("AufnNr"), true), goneNumber);
        rows->setValue(rows->FieldIndex(QStringLiteral("TimeCode"), true), 60.0);
        rows->post();
    }
    const auto rowsOf = [](const char *name, int number) {
        TMyTable *rows = ModelTable(QString::fromLatin1(name));
        int count = 0;
        // Walks the whole table and adds 1 for each row whose AufnNr matches.
        for (rows->first(); !rows->eof(); rows->next())
            count += rows->asInteger(rows->FieldIndex(QStringLiteral("AufnNr"), true)) == number;
        return count;
    };
    ASSERT_EQ(rowsOf("TVX2-Szenen", goneNumber), 1);

    DeleteRecordingRow(gone);
    DeleteRecordingRow(withFile);
    EXPECT_EQ(rowsOf("TVX2-Szenen", goneNumber), 0);
    EXPECT_EQ(rowsOf("TVX2-Musik", goneNumber), 0);
    EXPECT_EQ(DeletedRecordingCount(), deletions + 2);
    EXPECT_EQ(FindRecordingByLfdNr(goneNumber), nullptr);
    EXPECT_EQ(StoredText("Titel", goneNumber), QString());
    EXPECT_FALSE(FileRow(fileNumber).has_value());
    EXPECT_EQ(cassette->AufnListe.Count(), 1);
    // Only "Bleibt" is left on the tape: 600 of the former 1200, with running number 1.
    EXPECT_EQ(cassette->Kassette()->ZeitBelegt, 600);
    EXPECT_EQ(keep->LaufNr, 1);
    ExpectListsInStep();

    // A recording never stored only leaves memory.
    TAufnInfo *unsaved = NewAufnInfo(CategoryByNumber(1));
    unsaved->Medium = ext;
    EnterRecording(unsaved);
    AddRecordingToMediumList(unsaved);
    DeleteRecordingRow(unsaved);
    // The counter stays at the two deletions from above, as no row was removed this time.
    EXPECT_EQ(DeletedRecordingCount(), deletions + 2);
    ExpectListsInStep();
}

TEST_F(RecordingsTest, MovingWritesTheMediumAndKeepsBothMediaInStep)
{
    TMediumInfo *from = Medium(MediumKindCassette, 1);
    TMediumInfo *to = Medium(MediumKindCassette, 2);
    Recording(from, QStringLiteral("Eins"), 0);
    TAufnInfo *moved = Recording(from, QStringLiteral("Zwei"), 600, 1200);
    Recording(to, QStringLiteral("Drei"), 2000);

    // The move writes the new medium to the row and then rearranges both lists and both occupancy
    // figures. "Zwei" starts at 600 and so comes before "Drei" at 2000, which makes it first with
    // running number 1.
    MoveRecordingToMedium(from, to, moved);
    EXPECT_EQ(moved->Medium, to);
    EXPECT_EQ(StoredText("MediumNr", moved->LfdNr), QString::number(to->LfdNr));
    EXPECT_EQ(from->AufnListe.Count(), 1);
    EXPECT_EQ(to->AufnListe.First(), moved);
    EXPECT_EQ(moved->LaufNr, 1);
    EXPECT_EQ(from->Kassette()->ZeitBelegt, 600);
    // The occupied time is the sum of the lengths, 1200 + 600 = 1800, and not the end of the last
    // recording, which would be 2600.
    EXPECT_EQ(to->Kassette()->ZeitBelegt, 1800);
    ExpectListsInStep();

    // A failed write leaves the recording where it was.
    db->connection().exec("CREATE TEMP TRIGGER \"fail\" BEFORE UPDATE ON main.\"TVX2-Aufnahmen\" "
                          "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    EXPECT_THROW(MoveRecordingToMedium(to, from, moved), EDBEngineError);
    EXPECT_EQ(moved->Medium, to);
    EXPECT_EQ(to->AufnListe.First(), moved);
    ExpectListsInStep();
}

TEST_F(RecordingsTest, CopyingStoresTheFileOnlyWhereTheMediumKeepsFiles)
{
    TMediumInfo *internal = Medium(MediumKindInternal, 1);
    TMediumInfo *ext = Medium(MediumKindExternal, 2);
    TMediumInfo *cassette = Medium(MediumKindCassette, 3);
    TAufnInfo *original = Recording(internal, QStringLiteral("Das Original"), 0, 900);
    original->Dateiname = QStringLiteral("original.mkv");
    // Above the signed 32-bit limit, so the copy too has to carry the full size through the table
    // and the reload.
    original->Groesse = 3LL * 1024 * 1024 * 1024;
    original->Inhalt = QStringLiteral("Inhalt");
    SaveRecording(original, false);
    // Read after the original has been saved, so the difference below counts only the two copies.
    const int backups = AutoBackupSettings.NewRecordings;

    TAufnInfo *onExt = CopyRecordingToMedium(original, ext);
    ASSERT_NE(onExt, nullptr);
    EXPECT_NE(onExt->LfdNr, original->LfdNr);
    EXPECT_EQ(onExt->Medium, ext);
    EXPECT_EQ(onExt->Artikel, QStringLiteral("Das"));
    EXPECT_EQ(onExt->Titel, QStringLiteral("Original"));
    EXPECT_EQ(onExt->Dateiname, QStringLiteral("original.mkv"));
    EXPECT_EQ(StoredText("MediumNr", onExt->LfdNr), QString::number(ext->LfdNr));
    EXPECT_EQ(StoredText("Inhalt", onExt->LfdNr), QStringLiteral("Inhalt"));
    ASSERT_TRUE(FileRow(onExt->LfdNr).has_value());
    EXPECT_EQ(FileRow(onExt->LfdNr)->first, QStringLiteral("original.mkv"));

    TAufnInfo *onTape = CopyRecordingToMedium(original, cassette);
    ASSERT_NE(onTape, nullptr);
    EXPECT_TRUE(onTape->Dateiname.isEmpty());
    EXPECT_EQ(onTape->Groesse, 0);
    EXPECT_FALSE(FileRow(onTape->LfdNr).has_value());
    EXPECT_EQ(cassette->Kassette()->ZeitBelegt, 900);
    // Leaving out the file on the cassette must affect the copy only, not the recording it was
    // made from.
    EXPECT_EQ(original->Dateiname, QStringLiteral("original.mkv"));
    EXPECT_EQ(AutoBackupSettings.NewRecordings, backups + 2);
    ExpectListsInStep();

    const int extNumber = ext->LfdNr;
    const int copyNumber = onExt->LfdNr;
    Reopen();
    const TAufnInfo *reloaded = FindRecordingByLfdNr(copyNumber);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->Medium->LfdNr, extNumber);
    EXPECT_EQ(reloaded->Dateiname, QStringLiteral("original.mkv"));
    EXPECT_EQ(reloaded->Groesse, 3LL * 1024 * 1024 * 1024);

    // No row, no copy.
    TAufnInfo unsaved;
    // The medium is looked up again because the reload has ended the life of the object behind
    // ext.
    EXPECT_EQ(CopyRecordingToMedium(&unsaved, MediumByLfdNr(extNumber)), nullptr);
}

TEST_F(RecordingsTest, TitleSearchesAndClassReplacement)
{
    TMediumInfo *dvd = Medium(MediumKindDvd, 1);
    TAufnInfo *pate = Recording(dvd, QStringLiteral("Der Pate"));
    TAufnInfo *pate2 = Recording(dvd, QStringLiteral("Der Pate|Teil 2"));
    Recording(dvd, QStringLiteral("Patente"));
    Recording(dvd, QStringLiteral("Ende"));

    TSortList hits;
    QuickSearchTitles(QStringLiteral("PATE"), hits);
    // Case is ignored and a part of the title is enough: both "Der Pate" titles and "Patente"
    // match, "Ende" does not.
    EXPECT_EQ(hits.Count(), 3);
    QuickSearchTitles(QStringLiteral("der pa"), hits);
    // The same list is reused without being emptied. A count of 2 and not 5 shows that each search
    // replaces the earlier hits.
    EXPECT_EQ(hits.Count(), 2);
    EXPECT_TRUE(FindRecordingsByTitle(QStringLiteral("der pate"), hits));
    // This search wants the whole title as shown, article included and case ignored. "Der
    // Pate|Teil 2" is therefore no hit for "der pate", is found with a space in place of the "|",
    // and "Pate" alone finds nothing.
    EXPECT_EQ(hits.Count(), 1);
    EXPECT_EQ(hits.First(), pate);
    EXPECT_TRUE(FindRecordingsByTitle(QStringLiteral("Der Pate Teil 2"), hits));
    EXPECT_EQ(hits.First(), pate2);
    EXPECT_FALSE(FindRecordingsByTitle(QStringLiteral("Pate"), hits));

    TLookupInfo *oldClass = KlassenLookup->Add(QStringLiteral("Alt"));
    TLookupInfo *newClass = KlassenLookup->Add(QStringLiteral("Neu"));
    pate->Klasse = oldClass;
    SaveRecording(pate, false);
    EXPECT_TRUE(KlasseIsUsed(oldClass));
    EXPECT_FALSE(KlasseIsUsed(newClass));
    // Replaces the class in memory and in the stored rows. The column holds the LfdNr of the class
    // and not its name, which is why the text read back is a number.
    ReplaceKlasseInRecordings(oldClass, newClass);
    EXPECT_EQ(pate->Klasse, newClass);
    EXPECT_FALSE(KlasseIsUsed(oldClass));
    EXPECT_EQ(StoredText("Klasse", pate->LfdNr), QString::number(newClass->LfdNr));
}

} // namespace
