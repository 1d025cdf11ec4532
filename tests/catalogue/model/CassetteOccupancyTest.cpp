/*
 * Tests the bookkeeping of recordings on a medium: occupancy figures, running numbers, placement
 * checks, and the splitting, merging and shifting of free LongPlay areas. The fixture sets up a
 * new database and a change listener for each test, and its helpers build media whose recordings
 * sit in the medium's list, in the global recording indexes and, unless told otherwise, in a table
 * row. The tests that move or resize recordings compare the list in memory with the rows read
 * back, because both must agree afterwards. Times are in seconds, and with the default factor 2 a
 * LongPlay recording takes half its length in tape.
 */
#include "CassetteOccupancy.h"

#include "CatalogueSchema.h"
#include "ChangeHub.h"
#include "Database.h"
#include "DeletionCounters.h"
#include "EngineError.h"
#include "LongPlayAreas.h"
#include "RecordingsModel.h"
#include "Sqlite.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The AufnOpt constants are bit numbers, so they have to be shifted into masks before they can be
// combined or put into AufnOpts.
constexpr quint32 LongPlay = 1u << AufnOptLongPlay;
constexpr quint32 Erasable = 1u << AufnOptErasable;

// Keeps every notification in order, repeats included, so a test can check how often a medium was
// reported and not just whether it was. The pointers are not owned.
class MediumChanges : public TChangeListener
{
public:
    void MediumChanged(TMediumInfo *medium) override { changed.append(medium); }
    QList<TMediumInfo *> changed;
};

// The cassette figures compared as one value. Tests fill it by position, so the order of the
// fields must match FiguresOf and the expected values.
struct Figures
{
    // BandBelegt is tape used and ZeitBelegt the playing time on it; they differ for LongPlay.
    // Spielzeit is ZeitBelegt plus BandRest in all the expected values below.
    int BandBelegt, ZeitBelegt, BandRest, Spielzeit, MaxFrei;
    bool operator==(const Figures &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Figures; without it a failed comparison would print raw bytes.
void PrintTo(const Figures &f, std::ostream *os)
{
    *os << "{" << f.BandBelegt << ", " << f.ZeitBelegt << ", " << f.BandRest << ", " << f.Spielzeit << ", "
        << f.MaxFrei << "}";
}

// The recording's stored position and length.
struct Stored
{
    double timeCode;
    double laenge;
    // Compares doubles exactly, which works here because the positions and lengths used are whole
    // seconds.
    bool operator==(const Stored &) const = default;
};

class OccupancyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = temp.path() + QStringLiteral("/DB");
        db = engine::Database::open(folder, engine::Database::Mode::Create);
        db->createTable(CatalogueTable(QStringLiteral("TVX2-Aufnahmen")));
        db->createTable(CatalogueTable(QStringLiteral("TVX2-AufnDateien")));
        // A recording's music titles and scenes go with it.
        db->createTable(CatalogueTable(QStringLiteral("TVX2-Musik")));
        db->createTable(CatalogueTable(QStringLiteral("TVX2-Szenen")));
        SetTablesFolder(folder);
        freeArea.LfdNr = 0;
        film.LfdNr = 1;
        SetChangeListener(ChangeListenerSlot::MediaWindow, &changes);
    }

    void TearDown() override
    {
        // The listener is a member of the fixture, so it must be unhooked before the fixture is
        // destroyed.
        SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);
        // The fixture never deletes what Add allocates. The lists are emptied before the global
        // recording lists are freed, so that no medium still points to a recording after that.
        for (auto &m : media)
            m->AufnListe.Clear();
        FreeRecordingLists();
        CloseAllTables();
    }

    // Creates a cassette owned by the fixture. The returned pointer stays valid when more media
    // are added, because the vector moves only the unique_ptrs. The number is the new size of the
    // vector, which keeps the rows of different media in one test apart.
    TMediumInfo *Cassette(int minutes, float factor = 2.0f)
    {
        auto m = std::make_unique<TMediumInfo>();
        m->LfdNr = int(media.size()) + 1;
        m->MedienArt = MediumKindCassette;
        auto details = std::make_unique<TKassettenInfo>();
        details->Laenge = minutes * 60;
        details->LPFaktor = factor;
        m->Details = std::move(details);
        media.push_back(std::move(m));
        return media.back().get();
    }

    // A medium without cassette details, for the rules that apply to cassettes only. It must not
    // be passed to FiguresOf.
    TMediumInfo *Dvd()
    {
        auto m = std::make_unique<TMediumInfo>();
        m->LfdNr = int(media.size()) + 1;
        m->MedienArt = MediumKindDvd;
        m->Details = std::make_unique<TExtMedInfo>();
        media.push_back(std::move(m));
        return media.back().get();
    }

    // A recording on the medium, listed; with store also saved as a row.
    TAufnInfo *Add(TMediumInfo *m, double start, double length, quint32 options = 0,
        TKategorie *category = nullptr, bool store = true)
    {
        auto *r = new TAufnInfo;
        r->Medium = m;
        r->TimeCode = start;
        r->Laenge = length;
        r->AufnOpts = options;
        r->Kategorie = category ? category : &film;
        r->Titel = QStringLiteral("Titel %1").arg(start);
        // Without a row the recording exists in memory only, which the shift test uses to show
        // that such recordings stay where they are.
        if (store)
            SaveRecording(r, true);
        EnterRecording(r);
        m->AufnListe.Add(r);
        return r;
    }

    // Builds a free area as the tests understand it: a recording in the category with number 0
    // that is both LongPlay and erasable.
    TAufnInfo *Area(TMediumInfo *m, double start, double length, bool store = true)
    {
        TAufnInfo *r = Add(m, start, length, LongPlay | Erasable, &freeArea, store);
        r->Titel = FreeLongPlayAreaTitle();
        return r;
    }

    // Needs a cassette, since the result of Kassette() is used unchecked, and shows the state of
    // the last UpdateCassetteOccupancy call.
    static Figures FiguresOf(TMediumInfo *m)
    {
        const TKassettenInfo *k = m->Kassette();
        return { k->BandBelegt, k->ZeitBelegt, k->BandRest, k->Spielzeit, k->MaxFrei };
    }

    // Position and length of each recording on the medium, in list order.
    static QList<Stored> Layout(const TMediumInfo *m)
    {
        // Nothing is sorted here, so a comparison with the result also checks the order of the
        // list.
        QList<Stored> layout;
        for (int i = 0; i < m->AufnListe.Count(); ++i) {
            const auto *r = m->AufnListe.Item<TAufnInfo>(i);
            layout.append({ r->TimeCode, r->Laenge });
        }
        return layout;
    }

    // The stored rows of the medium in position order.
    QList<Stored> Rows(const TMediumInfo *m)
    {
        // Reads through a table of its own rather than from memory, so the result shows what was
        // really written.
        std::unique_ptr<TMyTable> table(
            OpenDBTable(QStringLiteral("TVX2-Aufnahmen"), QString(), false, false, true));
        table->open();
        QList<Stored> rows;
        const int medium = table->FieldIndex(QStringLiteral("MediumNr"), true);
        const int timeCode = table->FieldIndex(QStringLiteral("TimeCode"), true);
        const int laenge = table->FieldIndex(QStringLiteral("Laenge"), true);
        for (table->first(); !table->eof(); table->next()) {
            if (table->asInteger(medium) == m->LfdNr)
                rows.append({ table->asFloat(timeCode), table->asFloat(laenge) });
        }
        // Length breaks ties: the shift test leaves rows of 50 and 100 seconds both at position
        // 100, whose order would otherwise be undefined.
        std::sort(rows.begin(), rows.end(), [](const Stored &a, const Stored &b) {
            return a.timeCode < b.timeCode || (a.timeCode == b.timeCode && a.laenge < b.laenge);
        });
        return rows;
    }

    // Declared first so that it is destroyed last, after the database that lies inside it.
    testsupport::TempFolder temp;
    QString folder;
    std::shared_ptr<engine::Database> db;
    TKategorie freeArea;
    TKategorie film;
    MediumChanges changes;
    std::vector<std::unique_ptr<TMediumInfo>> media;
};

TEST_F(OccupancyTest, FiguresOfACassette)
{
    // An empty 180-minute cassette.
    TMediumInfo *empty = Cassette(180);
    // Each call reports the medium once, even when nothing is recorded on it.
    UpdateCassetteOccupancy(empty);
    EXPECT_EQ(FiguresOf(empty), (Figures { 0, 0, 10800, 10800, 10800 }));
    EXPECT_EQ(changes.changed, QList<TMediumInfo *>({ empty }));

    // 240 minutes with one LongPlay recording of 181 minutes at 0.
    TMediumInfo *lp = Cassette(240);
    Add(lp, 0, 181 * 60, LongPlay);
    UpdateCassetteOccupancy(lp);
    // 10860 seconds at factor 2 take 5430 of the 14400 seconds of tape and leave 8970. Spielzeit
    // is 10860 + 8970 = 19830, more than the nominal length, because the rest is counted at normal
    // speed.
    EXPECT_EQ(FiguresOf(lp), (Figures { 5430, 10860, 8970, 19830, 8970 }));

    // LongPlay tape rounds halves to the even second: 61 s take 30, 63 s 32.
    for (const auto &[length, tape] :
        { std::pair { 61.0, 30 }, std::pair { 63.0, 32 }, std::pair { 60.2, 30 } }) {
        TMediumInfo *m = Cassette(60);
        Add(m, 0, length, LongPlay);
        UpdateCassetteOccupancy(m);
        EXPECT_EQ(FiguresOf(m).BandBelegt, tape) << length;
    }

    // An erasable recording between two others counts into the free
    // stretch; as a normal recording it would not.
    TMediumInfo *erasable = Cassette(60);
    // Replaces the 3600 seconds set by the helper. The three recordings take 2400 seconds of tape,
    // which leaves a BandRest of 1600.
    erasable->Kassette()->Laenge = 4000;
    Add(erasable, 0, 600);
    Add(erasable, 600, 1200, Erasable);
    Add(erasable, 1800, 600);
    UpdateCassetteOccupancy(erasable);
    // Only the two normal recordings count as occupied, 600 + 600, yet the erasable one still
    // reduces BandRest. MaxFrei is its stretch from 600 to 1800.
    EXPECT_EQ(FiguresOf(erasable), (Figures { 1200, 1200, 1600, 2800, 1200 }));

    // A gap before the first recording and the tape of a free area count as
    // free stretches too.
    TMediumInfo *gaps = Cassette(60);
    Add(gaps, 300, 600);
    Area(gaps, 900, 1200);
    Add(gaps, 2100, 600);
    UpdateCassetteOccupancy(gaps);
    // The area's 1200 seconds take 600 of tape, so BandRest is 3600 - 3 * 600 = 1800; the gap of
    // 300 in front does not reduce it.
    EXPECT_EQ(FiguresOf(gaps), (Figures { 1200, 1200, 1800, 3000, 600 }));
}

// Being erasable alone does not cost a recording its number; on a cassette only the free area is
// passed over, while on a DVD it is numbered like the rest.
TEST_F(OccupancyTest, RunningNumbersSkipFreeAreasOnCassettesOnly)
{
    TMediumInfo *cassette = Cassette(180);
    TAufnInfo *a = Add(cassette, 0, 600);
    TAufnInfo *area = Area(cassette, 600, 600);
    // A value numbering would not produce here, so finding it unchanged proves that the area was
    // left untouched rather than set to some default.
    area->LaufNr = 99;
    TAufnInfo *b = Add(cassette, 1200, 600, Erasable);
    UpdateCassetteOccupancy(cassette);
    EXPECT_EQ(a->LaufNr, 1);
    EXPECT_EQ(area->LaufNr, 99);
    EXPECT_EQ(b->LaufNr, 2);

    TMediumInfo *dvd = Dvd();
    TAufnInfo *x = Add(dvd, 0, 600);
    TAufnInfo *y = Area(dvd, 600, 600);
    TAufnInfo *z = Add(dvd, 1200, 600);
    UpdateCassetteOccupancy(dvd);
    EXPECT_EQ(QList<int>({ x->LaufNr, y->LaufNr, z->LaufNr }), QList<int>({ 1, 2, 3 }));
    EXPECT_EQ(changes.changed.last(), dvd);
}

// The end position is that of the recording reaching furthest, 1000 + 500 = 1500, although the one
// added last ends at 300. An empty medium gives 0.
TEST_F(OccupancyTest, EndPositionAndResorting)
{
    TMediumInfo *m = Cassette(180);
    EXPECT_EQ(MediumEndPosition(m), 0);
    TAufnInfo *late = Add(m, 1000, 500);
    TAufnInfo *early = Add(m, 100, 200);
    EXPECT_EQ(MediumEndPosition(m), 1500);
    // Changing TimeCode alone does not reorder the list; the resort does, and it also renumbers,
    // so the moved recording becomes number 2 and ends at 2200.
    early->TimeCode = 2000;
    ResortMediumRecordings(m);
    EXPECT_EQ(m->AufnListe.First(), late);
    EXPECT_EQ(MediumEndPosition(m), 2200);
    EXPECT_EQ(early->LaufNr, 2);
}

// Result codes: 0 fits, 1 starts at or behind the playable end, 2 ends behind it, 3 starts inside
// an occupied stretch, 4 runs into or over one.
TEST_F(OccupancyTest, PlacementResults)
{
    TMediumInfo *m = Cassette(60);
    TAufnInfo *a = Add(m, 600, 600); // 600 .. 1200
    Add(m, 1300, 200, Erasable); // not occupied
    Add(m, 2000, 1000, LongPlay); // tape 2000 .. 2500
    Area(m, 3000, 300); // not occupied
    UpdateCassetteOccupancy(m);
    // The limits in the cases rest on this value. Tape taken is 600 + 200 + 500 + 150 = 1450,
    // which leaves 2150; with the occupied playing time of 600 + 1000 that gives 3750.
    ASSERT_EQ(m->Kassette()->Spielzeit, 3750);

    // Neither listed nor stored, so it can only collide with the others. The case using a shows
    // that a recording is not checked against itself.
    TAufnInfo fresh;
    fresh.Medium = m;
    struct Case
    {
        const char *what;
        TAufnInfo *recording;
        bool newLongPlay, oldLongPlay;
        double start, length;
        int result;
    };
    // Stretches are half open: 1200 + 800 ends at 2000, where the next one starts, and still fits.
    // The length is converted only if the LongPlay state changes: 1400 made LongPlay takes 700 and
    // ends at 1950, but unchanged it ends at 2650 and hits the tape at 2000. Going back, 400
    // becomes 800 and ends at 2050, again a hit.
    const Case cases[] = {
        { "fits", &fresh, false, false, 100, 400, 0 },
        { "starts at the playable end", &fresh, false, false, 3750, 10, 1 },
        { "starts beyond the end", &fresh, false, false, 4000, 10, 1 },
        { "ends beyond the end", &fresh, false, false, 3700, 100, 2 },
        { "starts inside", &fresh, false, false, 700, 100, 3 },
        { "ends inside", &fresh, false, false, 100, 600, 4 },
        { "covers another", &fresh, false, false, 500, 800, 4 },
        { "equals another", &fresh, false, false, 600, 600, 4 },
        { "touches another on both sides", &fresh, false, false, 1200, 800, 0 },
        { "inside a LongPlay tape", &fresh, false, false, 2400, 50, 3 },
        { "behind a LongPlay tape", &fresh, false, false, 2600, 100, 0 },
        { "on an erasable recording", &fresh, false, false, 1350, 100, 0 },
        { "on a free area", &fresh, false, false, 3050, 100, 0 },
        { "the recording at its own place", a, false, false, 600, 600, 0 },
        { "made LongPlay: half the tape", &fresh, true, false, 1250, 1400, 0 },
        { "unchanged LongPlay state", &fresh, true, true, 1250, 1400, 4 },
        { "no longer LongPlay: double the tape", &fresh, false, true, 1250, 400, 4 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            CheckRecordingPlacement(c.recording, c.newLongPlay, c.oldLongPlay, c.start, c.length), c.result)
            << c.what;

    TMediumInfo *dvd = Dvd();
    Add(dvd, 0, 100);
    TAufnInfo onDvd;
    onDvd.Medium = dvd;
    // The span 50 to 60 lies inside the existing recording, yet the result is 0, because a DVD has
    // no tape positions to collide.
    EXPECT_EQ(CheckRecordingPlacement(&onDvd, false, false, 50, 10), 0);
}

TEST_F(OccupancyTest, SplitShortensSplitsAndRemovesEveryAreaReached)
{
    struct Case
    {
        const char *what;
        QList<Stored> areas;
        Stored recording;
        QList<Stored> expected; // everything on the cassette afterwards
    };
    // Area and recording are compared by their plain lengths, without the LongPlay factor. In the
    // last case the recording spans 50 to 450: the first area shrinks to 50 seconds, the second
    // disappears, and the third starts at 450 with 150 left.
    const Case cases[] = {
        { "exactly covers", { { 1000, 600 } }, { 1000, 600 }, { { 1000, 600 } } },
        { "covers the beginning", { { 1000, 600 } }, { 900, 300 }, { { 900, 300 }, { 1200, 400 } } },
        { "covers the end", { { 1000, 600 } }, { 1400, 400 }, { { 1000, 400 }, { 1400, 400 } } },
        { "lies inside", { { 1000, 600 } }, { 1100, 200 }, { { 1000, 100 }, { 1100, 200 }, { 1300, 300 } } },
        { "misses", { { 1000, 600 } }, { 0, 1000 }, { { 0, 1000 }, { 1000, 600 } } },
        { "reaches three areas", { { 0, 100 }, { 200, 100 }, { 400, 200 } }, { 50, 400 },
            { { 0, 50 }, { 50, 400 }, { 450, 150 } } },
    };
    for (const Case &c : cases) {
        TMediumInfo *m = Cassette(180);
        for (const Stored &area : c.areas)
            Area(m, area.timeCode, area.laenge);
        TAufnInfo *r = Add(m, c.recording.timeCode, c.recording.laenge);
        ResortMediumRecordings(m);
        SplitLongPlayFreeArea(r);
        EXPECT_EQ(Layout(m), c.expected) << c.what;
        EXPECT_EQ(Rows(m), c.expected) << c.what;
        // An area removed or created by the split must be taken out of or entered into both
        // indexes, or their counts drift apart.
        EXPECT_EQ(RecordingsByLfdNr().Count(), RecordingsByTitle().Count()) << c.what;
    }
}

// The area from 1000 to 1600 is cut by a recording from 1100 to 1300, so a new one arises at index
// 2. It has to be a full recording: numbered, found through both indexes and readable from its
// row.
TEST_F(OccupancyTest, TheAreaBehindASplitIsAStoredFreeArea)
{
    TMediumInfo *m = Cassette(180);
    Area(m, 1000, 600);
    TAufnInfo *r = Add(m, 1100, 200);
    ResortMediumRecordings(m);
    SplitLongPlayFreeArea(r);
    ASSERT_EQ(m->AufnListe.Count(), 3);
    TAufnInfo *behind = m->AufnListe.Item<TAufnInfo>(2);
    EXPECT_GT(behind->LfdNr, r->LfdNr);
    EXPECT_EQ(FindRecordingByLfdNr(behind->LfdNr), behind);
    EXPECT_EQ(behind->Kategorie, &freeArea);
    EXPECT_EQ(behind->Titel, QStringLiteral("[\"freier\" LongPlay-Bereich]"));
    EXPECT_EQ(behind->AufnOpts, LongPlay | Erasable);
    EXPECT_EQ(behind->Medium, m);
    EXPECT_EQ(RecordingsByTitle().IndexOf(behind) >= 0, true);
    EXPECT_EQ(ReadRecordingText(RecordingFieldIndex(QStringLiteral("Titel")), behind->LfdNr), behind->Titel);
    EXPECT_EQ(ReadRecordingText(RecordingFieldIndex(QStringLiteral("AufnOpts")), behind->LfdNr),
        QString::number(LongPlay | Erasable));
}

// A split touching several areas is all or nothing: rows, list, indexes and deletion counter must
// look untouched if any write fails.
TEST_F(OccupancyTest, AFailedSplitLeavesRowsAndMemoryAsTheyWere)
{
    TMediumInfo *m = Cassette(180);
    Area(m, 0, 100);
    TAufnInfo *middle = Area(m, 200, 100);
    Area(m, 400, 200);
    TAufnInfo *r = Add(m, 50, 400);
    ResortMediumRecordings(m);
    const QList<Stored> before = Layout(m);
    const int listed = RecordingsByLfdNr().Count();
    const int deletions = DeletedRecordingCount();
    // The last area's new start fails after the others were written.
    db->connection().exec("CREATE TEMP TRIGGER \"fail\" BEFORE UPDATE ON main.\"TVX2-Aufnahmen\" "
                          "WHEN NEW.\"TimeCode\" = 450 BEGIN SELECT RAISE(ABORT, 'injected failure'); END");

    EXPECT_THROW(SplitLongPlayFreeArea(r), EDBEngineError);
    EXPECT_EQ(Layout(m), before);
    EXPECT_EQ(Rows(m), before);
    EXPECT_EQ(RecordingsByLfdNr().Count(), listed);
    // The middle area is the one the split would have removed, so it must still be the same object
    // in the index.
    EXPECT_EQ(FindRecordingByLfdNr(middle->LfdNr), middle);
    EXPECT_EQ(DeletedRecordingCount(), deletions);
}

TEST_F(OccupancyTest, MergeJoinsTouchingAndOverlappingAreasOnce)
{
    struct Case
    {
        const char *what;
        QList<std::pair<Stored, bool>> recordings; // position, length; free area
        QList<Stored> expected;
    };
    // The joined area reaches from the first start to the furthest end: 0 to 600 and 300 to 900
    // give 900, not 1200. A gap or a normal recording in between prevents joining. If a single
    // free area is all that remains on the cassette, it is removed as well, leaving an empty list
    // and no rows.
    const Case cases[] = {
        { "touching 10 and 20 minutes",
            { { { 0, 600 }, true }, { { 600, 1200 }, true }, { { 1800, 60 }, false } },
            { { 0, 1800 }, { 1800, 60 } } },
        { "overlapping counts once",
            { { { 0, 600 }, true }, { { 300, 600 }, true }, { { 1800, 60 }, false } },
            { { 0, 900 }, { 1800, 60 } } },
        { "one inside the other", { { { 0, 600 }, true }, { { 100, 100 }, true }, { { 1800, 60 }, false } },
            { { 0, 600 }, { 1800, 60 } } },
        { "three in a row",
            { { { 0, 100 }, true }, { { 100, 100 }, true }, { { 200, 100 }, true }, { { 1800, 60 }, false } },
            { { 0, 300 }, { 1800, 60 } } },
        { "apart", { { { 0, 100 }, true }, { { 200, 100 }, true }, { { 1800, 60 }, false } },
            { { 0, 100 }, { 200, 100 }, { 1800, 60 } } },
        { "a recording between", { { { 0, 100 }, true }, { { 100, 100 }, false }, { { 200, 100 }, true } },
            { { 0, 100 }, { 100, 100 }, { 200, 100 } } },
        { "the only recording is a free area", { { { 0, 600 }, true } }, {} },
        { "merged into the only recording", { { { 0, 600 }, true }, { { 600, 600 }, true } }, {} },
    };
    for (const Case &c : cases) {
        TMediumInfo *m = Cassette(180);
        for (const auto &[stored, free] : c.recordings) {
            if (free)
                Area(m, stored.timeCode, stored.laenge);
            else
                Add(m, stored.timeCode, stored.laenge);
        }
        // The cases share one listener, so earlier reports are dropped; the merge must then report
        // the medium exactly once, even when it joins nothing.
        changes.changed.clear();
        MergeFreeLongPlayAreas(m);
        EXPECT_EQ(Layout(m), c.expected) << c.what;
        EXPECT_EQ(Rows(m), c.expected) << c.what;
        EXPECT_EQ(changes.changed, QList<TMediumInfo *>({ m })) << c.what;
    }
}

// With false the recordings behind r move 50 seconds towards the start, with true they move back.
// The first free area behind r stays at 100, while the later one moves along from 350 to 300.
TEST_F(OccupancyTest, ShiftMovesTheStoredRecordingsBehindPastOneArea)
{
    TMediumInfo *m = Cassette(180);
    TAufnInfo *r = Add(m, 0, 100);
    Area(m, 100, 50);
    Add(m, 150, 100);
    Add(m, 250, 100, 0, nullptr, false); // never stored: left alone
    Area(m, 350, 50);
    ShiftFollowingRecordings(m, r, 50, false);
    EXPECT_EQ(Layout(m), QList<Stored>({ { 0, 100 }, { 100, 50 }, { 100, 100 }, { 250, 100 }, { 300, 50 } }));
    EXPECT_EQ(Rows(m), QList<Stored>({ { 0, 100 }, { 100, 50 }, { 100, 100 }, { 300, 50 } }));
    // The opposite call restores the rows, even though the area and the recording behind it both
    // start at 100 by now.
    ShiftFollowingRecordings(m, r, 50, true);
    EXPECT_EQ(Rows(m), QList<Stored>({ { 0, 100 }, { 100, 50 }, { 150, 100 }, { 350, 50 } }));
}

} // namespace
