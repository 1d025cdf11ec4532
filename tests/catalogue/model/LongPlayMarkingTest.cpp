/*
 * Tests the quick search over titles and the handling of free LongPlay areas: marking a recording
 * as one, merging neighbours and splitting them under a new recording. The tests build a small
 * catalogue through the fixture, change it with the model's functions and then check the objects
 * in memory, the table rows or the notices sent out. Some reopen the catalogue to see what was
 * really written; pointers from before are then replaced by a lookup by number. Listeners and
 * shells are local objects, so each test takes them out again before they go out of scope.
 */
#include "OpenCatalogueFixture.h"

#include "ChangeHub.h"
#include "EngineError.h"
#include "LongPlayAreas.h"
#include "TMusikInfo.h"
#include "TPersPool.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <QStringList>

#include <functional>

namespace {

// Keeps the order of the hit list, so comparing the result checks the sorting too. The article is
// stored apart from the title and is put back in front here.
QStringList TitlesOf(const TSortList &hits)
{
    QStringList titles;
    for (int i = 0; i < hits.Count(); ++i) {
        const auto *r = hits.Item<TAufnInfo>(i);
        titles.append(JoinTitle(r->Artikel, r->Titel, false));
    }
    return titles;
}

using QuickSearchTest = OpenCatalogueFixture;

TEST_F(QuickSearchTest, FindsTitlesAsTypedInTitleOrderButNoFreeArea)
{
    TMediumInfo *tape = Cassette(1, 240);
    Recording(tape, QStringLiteral("Der Pate"), 0, 600);
    Recording(tape, QStringLiteral("Der Pate|Teil 2"), 600, 600);
    Recording(tape, QStringLiteral("Patente"), 1200, 600);
    Recording(tape, QStringLiteral("Ärger im Paradies"), 1800, 600);
    Recording(tape, QStringLiteral("STRASSE der Träume"), 2400, 600);
    Area(tape, 3000, 600);

    struct Case
    {
        // UTF-8 bytes, turned into a QString by the loop; umlauts and ß depend on that.
        const char *typed;
        QStringList expected;
    };
    // Each further letter narrows the hits: "pa" still finds Paradies, "pat" no longer does. With
    // a blank in front, " pate" needs a word before it, which the article supplies in "Der Pate"
    // but nothing does in "Patente".
    const Case cases[] = {
        { "p", { "Ärger im Paradies", "Der Pate", "Der Pate|Teil 2", "Patente" } },
        { "pa", { "Ärger im Paradies", "Der Pate", "Der Pate|Teil 2", "Patente" } },
        { "pat", { "Der Pate", "Der Pate|Teil 2", "Patente" } },
        { "PATE", { "Der Pate", "Der Pate|Teil 2", "Patente" } },
        { "der pa", { "Der Pate", "Der Pate|Teil 2" } }, // across the article
        { " pate", { "Der Pate", "Der Pate|Teil 2" } }, // blanks count
        { "pate|teil", { "Der Pate|Teil 2" } },
        { "ÄRGER", { "Ärger im Paradies" } },
        { "im para", { "Ärger im Paradies" } },
        { "träume", { "STRASSE der Träume" } },
        { "straße", {} }, // ß is no ss
        { "freier", {} }, // the free LongPlay area is no hit
        { "longplay", {} },
        { "xyz", {} },
    };
    // One list for all cases: each search has to replace the earlier hits, or the next comparison
    // would fail.
    TSortList hits;
    for (const Case &c : cases) {
        QuickSearchTitles(QString::fromUtf8(c.typed), hits);
        EXPECT_EQ(TitlesOf(hits), c.expected) << c.typed;
    }
}

TEST_F(QuickSearchTest, FollowsEveryChangeOfTheTitles)
{
    TMediumInfo *dvd = Medium(MediumKindDvd, 1);
    TAufnInfo *alpha = Recording(dvd, QStringLiteral("Alpha"));
    TSortList hits;
    // Searching before the first change matters: anything the search keeps from this call must be
    // renewed by the changes that follow.
    QuickSearchTitles(QStringLiteral("alpha"), hits);
    EXPECT_EQ(hits.Count(), 1);

    // Renamed and saved.
    alpha->Titel = QStringLiteral("Beta");
    SaveRecording(alpha, false);
    QuickSearchTitles(QStringLiteral("alpha"), hits);
    EXPECT_EQ(hits.Count(), 0);
    QuickSearchTitles(QStringLiteral("beta"), hits);
    EXPECT_EQ(hits.Count(), 1);

    // A new one and a deleted one.
    TAufnInfo *gamma = Recording(dvd, QStringLiteral("Beta Gamma"));
    QuickSearchTitles(QStringLiteral("beta"), hits);
    EXPECT_EQ(hits.Count(), 2);
    // After this call gamma is not used again; the rest of the test goes on with alpha alone.
    DeleteRecordingRow(gamma);
    QuickSearchTitles(QStringLiteral("beta"), hits);
    EXPECT_EQ(TitlesOf(hits), QStringList({ "Beta" }));

    // Turned into a free area.
    MarkAsFreeLongPlayArea(alpha);
    QuickSearchTitles(QStringLiteral("beta"), hits);
    EXPECT_EQ(hits.Count(), 0);

    // Another database.
    Reopen();
    // Gamma is deleted and alpha is a free area, so no title is left to be found.
    QuickSearchTitles(QString(), hits);
    EXPECT_EQ(hits.Count(), 0);
}

// "İzmir" has five characters, its lowered form six. Places counted on the titles as written would
// be off by one for everything sorted behind it.
TEST_F(QuickSearchTest, ATitleThatLowersToMoreCharactersMovesNoOtherHit)
{
    // "İ" lowers to two characters; the titles behind it keep their hits.
    TMediumInfo *dvd = Medium(MediumKindDvd, 1);
    Recording(dvd, QStringLiteral("Ankara"));
    Recording(dvd, QStringLiteral("İzmir"));
    Recording(dvd, QStringLiteral("Zebra"));
    Recording(dvd, QStringLiteral("Zypern"));
    TSortList hits;
    QuickSearchTitles(QStringLiteral("zebra"), hits);
    EXPECT_EQ(TitlesOf(hits), QStringList({ "Zebra" }));
    // Looks for the end of the last title, where a shift by one would run past the text or into a
    // neighbour.
    QuickSearchTitles(QStringLiteral("ern"), hits);
    EXPECT_EQ(TitlesOf(hits), QStringList({ "Zypern" }));
    QuickSearchTitles(QStringLiteral("mir"), hits);
    EXPECT_EQ(TitlesOf(hits), QStringList({ "İzmir" }));
}

using LongPlayMarkingTest = OpenCatalogueFixture;

// Marking turns a recording into a free area: content and links go, while start, length and
// LongPlay mark stay. The second recording gets the same links, scene and music, so a deletion
// that reaches too far would show.
TEST_F(LongPlayMarkingTest, MarkingTakesLinksScenesAndMusicAlongAndKeepsThePlace)
{
    TMediumInfo *tape = Cassette(1, 240);
    TAufnInfo *film = Recording(tape, QStringLiteral("Der Film"), 600, 1200, LongPlay);
    TAufnInfo *other = Recording(tape, QStringLiteral("Anderer"), 1800, 600, LongPlay);
    // Values other than the empty ones, so that the checks can see marking reset them.
    film->Inhalt = QStringLiteral("Inhalt");
    film->Generation = 3;
    SaveRecording(film, false);
    // Kept because the recording is looked up by number after the reopen.
    const int number = film->LfdNr;
    TKategorie *category = film->Kategorie;
    // A keyword category with its tables (the built-in one has none yet).
    category->StwGrp1 = AddStwCategory(QStringLiteral("Stichworte"));
    ASSERT_NE(category->PersGrp1, nullptr);
    // Loading names the recording, saving does not: music and scenes are each edited in one
    // current list. Load, add and save therefore stay together for one recording before the next
    // begins.
    for (TAufnInfo *r : { film, other }) {
        AddStwToRecording(category->StwGrp1, 1, r->LfdNr);
        AddPersToRecording(category->PersGrp1, 1, r->LfdNr, 1);
        LoadMusikList(r);
        AddMusikInfo(NewMusikInfo(r));
        SaveMusikList();
        LoadSzenenList(r);
        AddSzeneInfo(NewSzeneInfo(r));
        SaveSzenenList();
    }
    // Empties both working lists, so marking does not start with the neighbour's entries still
    // loaded.
    ClearMusikList();
    ClearSzenenList();

    MarkAsFreeLongPlayArea(film);

    EXPECT_TRUE(IsFreeLongPlayArea(film));
    EXPECT_EQ(film->Titel, FreeLongPlayAreaTitle());
    EXPECT_EQ(film->Inhalt, QString());
    EXPECT_EQ(film->Generation, 0);
    EXPECT_EQ(film->TimeCode, 600);
    EXPECT_EQ(film->Laenge, 1200);
    EXPECT_TRUE(RecordingIsLongPlay(film));
    EXPECT_FALSE(RecordingHasStw(number));
    EXPECT_FALSE(RecordingHasPers(number));
    // Counts rows in the table itself, so leftovers that no object in memory refers to would be
    // noticed as well.
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Musik"), number), 0);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Szenen"), number), 0);
    // The neighbour keeps everything.
    EXPECT_TRUE(RecordingHasStw(other->LfdNr));
    EXPECT_TRUE(RecordingHasPers(other->LfdNr));
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Musik"), other->LfdNr), 1);
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Szenen"), other->LfdNr), 1);

    // What a fresh open reads.
    Reopen();
    // The pointer film dates from before the reopen; the check needs the object read from the
    // file.
    const TAufnInfo *loaded = RecordingByLfdNr(number);
    EXPECT_TRUE(IsFreeLongPlayArea(loaded));
    EXPECT_EQ(loaded->Titel, FreeLongPlayAreaTitle());
    EXPECT_EQ(loaded->TimeCode, 600);
}

// Marking takes several writes. If the one to the recording's own row fails, links and music
// removed along the way must be back, and the object in memory must be unchanged too.
TEST_F(LongPlayMarkingTest, AFailedMarkingLeavesRowsAndRecordingAsTheyWere)
{
    TMediumInfo *tape = Cassette(1, 240);
    TAufnInfo *film = Recording(tape, QStringLiteral("Der Film"), 600, 1200, LongPlay);
    const int number = film->LfdNr;
    film->Kategorie->StwGrp1 = AddStwCategory(QStringLiteral("Stichworte"));
    AddStwToRecording(film->Kategorie->StwGrp1, 1, number);
    LoadMusikList(film);
    AddMusikInfo(NewMusikInfo(film));
    SaveMusikList();
    ClearMusikList();
    // Set up last, so that the preparations above can still write.
    FailOn(QStringLiteral("TVX2-Aufnahmen"), "UPDATE");

    EXPECT_THROW(MarkAsFreeLongPlayArea(film), EDBEngineError);
    EXPECT_FALSE(IsFreeLongPlayArea(film));
    EXPECT_EQ(JoinTitle(film->Artikel, film->Titel, false), QStringLiteral("Der Film"));
    EXPECT_TRUE(RecordingHasStw(number));
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Musik"), number), 1);
    TSortList hits;
    // The search must still know the old title, which it would not if it had been told of the
    // marking too early.
    QuickSearchTitles(QStringLiteral("film"), hits);
    EXPECT_EQ(hits.Count(), 1);
}

// Hears what the hub says, in order.
class HubLog : public TChangeListener, public TChangeShell
{
public:
    // A recording is identified by its start time, so "deleted 600" means the area that began at
    // 600.
    void RecordingDeleted(TAufnInfo *r) override { log.append(QStringLiteral("deleted ") + Describe(r)); }
    void RecordingChanged(TAufnInfo *r) override { log.append(QStringLiteral("changed ") + Describe(r)); }
    void RemoveQuickSearchHit(TAufnInfo *r) override { log.append(QStringLiteral("hit ") + Describe(r)); }
    // Read while the record still lives: a freed one would trip the sanitizer.
    static QString Describe(const TAufnInfo *r) { return QString::number(r->TimeCode); }
    QStringList log;
};

// The areas 0 to 600, 600 to 1200 and 1200 to 1500 touch each other and become one; the film at
// 1800 stays. Each area that goes is first taken from the search hits and then reported as
// deleted, and the first one, now longer, is reported last.
TEST_F(LongPlayMarkingTest, MergingTellsTheHubOfEveryAreaItFreesOrLengthens)
{
    TMediumInfo *tape = Cassette(1, 240);
    Area(tape, 0, 600);
    Area(tape, 600, 600);
    Area(tape, 1200, 300);
    Recording(tape, QStringLiteral("Film"), 1800, 600);
    HubLog hub;
    // The same object is listener and shell, so both kinds of notice land in one log and their
    // order can be checked.
    SetChangeListener(ChangeListenerSlot::MediaWindow, &hub);
    SetChangeShell(&hub);
    MergeFreeLongPlayAreas(tape);
    SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);
    SetChangeShell(nullptr);
    EXPECT_EQ(hub.log, QStringList({ "hit 600", "deleted 600", "hit 1200", "deleted 1200", "changed 0" }));
    // One merged area and the film. The area's length is 600 + 600 + 300 = 1500.
    EXPECT_EQ(tape->AufnListe.Count(), 2);
    EXPECT_EQ(tape->AufnListe.Item<TAufnInfo>(0)->Laenge, 1500);
}

TEST_F(LongPlayMarkingTest, SplittingTellsTheHubOfTheAreasItRemovesAndShortens)
{
    TMediumInfo *tape = Cassette(1, 240);
    Area(tape, 0, 600);
    Area(tape, 900, 300);
    HubLog hub;
    SetChangeListener(ChangeListenerSlot::MediaWindow, &hub);
    SetChangeShell(&hub);
    // The new recording covers the second area and the end of the first.
    TAufnInfo *film = Recording(tape, QStringLiteral("Film"), 300, 1000);
    // The film runs from 300 to 1300. The area from 900 to 1200 lies wholly inside it and goes;
    // the one from 0 to 600 loses its end and is only reported as changed.
    SplitLongPlayFreeArea(film);
    SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);
    SetChangeShell(nullptr);
    EXPECT_EQ(hub.log, QStringList({ "hit 900", "deleted 900", "changed 0" }));
}

// What the status line would show: the number of titles whenever the main
// window is told to refresh it.
class StatusLog : public TChangeShell
{
public:
    // Takes the count at the moment of the call. A refresh sent before the recordings are gone
    // would record too high a number.
    void UpdateStatus() override { counts.append(RecordingsByLfdNr().Count()); }
    QList<int> counts;
};

// Splitting and merging free areas may take recordings away; the status
// line hears of it at once, with the count of titles left.
TEST_F(LongPlayMarkingTest, AreasThatGoAreCountedOffTheStatusLineAtOnce)
{
    struct Case
    {
        const char *what;
        // A std::function because one case needs the fixture and captures this, while the other
        // captures nothing.
        std::function<void(TMediumInfo *)> change;
    };
    const Case cases[] = {
        { "a new recording over both areas",
            [this](TMediumInfo *tape) {
                TAufnInfo *film = Recording(tape, QStringLiteral("Film"), 600, 1200);
                SplitLongPlayFreeArea(film);
            } },
        { "the areas merged", [](TMediumInfo *tape) { MergeFreeLongPlayAreas(tape); } },
    };
    for (const Case &c : cases) {
        // The cassette of the first case stays in the catalogue, so the next one takes a number
        // one above the count of media.
        TMediumInfo *tape = Cassette(int(MediaByLfdNr().Count()) + 1, 240);
        Recording(tape, QStringLiteral("Davor"), 0, 600);
        // The two areas touch, so the merge has something to join; the new recording from 600 to
        // 1800 covers exactly both.
        Area(tape, 600, 600);
        Area(tape, 1200, 600);
        StatusLog status;
        SetChangeShell(&status);
        c.change(tape);
        SetChangeShell(nullptr);
        // Stops here if no refresh came, as last() must not be called on an empty list.
        ASSERT_FALSE(status.counts.isEmpty()) << c.what;
        // Only the last refresh has to show the final count; earlier ones may come while areas are
        // still being removed.
        EXPECT_EQ(status.counts.last(), RecordingsByLfdNr().Count()) << c.what;
    }
}

} // namespace
