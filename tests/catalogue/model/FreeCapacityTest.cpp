/*
 * The tests build small catalogues of cassettes, DVDs and external media and check two searches
 * over them: which media still have room for a recording, and which medium numbers are unused.
 * Room on a cassette is counted in seconds of tape or playing time, room on an external medium in
 * KB, and the two must never be compared with each other. Results are mostly turned into short
 * texts and compared as whole lists, so a wrong order fails as surely as a wrong value. Media have
 * to be in the catalogue before a search runs.
 */
#include "OpenCatalogueFixture.h"

#include "FreeCapacity.h"
#include "LookupCaches.h"
#include "MediumNumberGaps.h"
#include "TLookupClass.h"

#include <QStringList>

namespace {

class FreeCapacityTest : public OpenCatalogueFixture
{
protected:
    // Makes an external medium that is half full. The capacity is twice the free room, so a search
    // that reported the capacity by mistake would show a doubled number: 500 KB free gives 1000 KB
    // of capacity.
    TMediumInfo *External(int number, int availableKB)
    {
        TMediumInfo *m = Medium(MediumKindExternal, number);
        m->ExtMed()->Kapazitaet = availableKB * 2;
        m->ExtMed()->Verfuegbar = availableKB;
        return m;
    }

    // "number: value" for each listed medium, in list order.
    static QStringList Listed(const TFreeCapacityQuery &query)
    {
        // The rows keep the order of the hits, so comparing the list also checks the sorting. Only
        // sizes get the " KB" ending; a bare number is seconds.
        QStringList rows;
        for (const TFreeCapacityHit &hit : FindFreeCapacities(query))
            rows.append(QStringLiteral("%1: %2%3")
                            .arg(hit.medium->Nummer)
                            .arg(hit.value)
                            .arg(hit.isSize ? QStringLiteral(" KB") : QString()));
        return rows;
    }
};

TEST_F(FreeCapacityTest, KleinsteLeerstelleFindsTheSmallestStretchThatHolds)
{
    TMediumInfo *empty = Cassette(1, 240);
    TMediumInfo *twoGaps = Cassette(2, 60);
    Recording(twoGaps, QStringLiteral("A"), 0, 600);
    Recording(twoGaps, QStringLiteral("B"), 1800, 600); // 20 min gap, then 20 min at the end
    TMediumInfo *merged = Cassette(3, 120);
    Recording(merged, QStringLiteral("A"), 0, 600);
    Area(merged, 1200, 1200); // 10 min gap + 20 min of LongPlay area (10 min of tape) + 10 min gap
    Recording(merged, QStringLiteral("B"), 3000, 600);
    // The erasable recording fills 600 to 2400 between two recordings that must stay, so the
    // expected 1800 seconds come from it alone.
    TMediumInfo *erasable = Cassette(4, 90);
    Recording(erasable, QStringLiteral("A"), 0, 600);
    Recording(erasable, QStringLiteral("Löschbar"), 600, 1800, Erasable);
    Recording(erasable, QStringLiteral("C"), 2400, 600);
    // A free area straight after the first recording and an erasable one
    // straight after the area: one stretch up to the tape's playable total
    // (4750 recorded + 4850 of tape left = 9600), 1800 + 1200 + 50 seconds.
    TMediumInfo *areaThenErasable = Cassette(5, 210);
    Recording(areaThenErasable, QStringLiteral("A"), 0, 4750);
    Area(areaThenErasable, 4750, 3600);
    Recording(areaThenErasable, QStringLiteral("Löschbar"), 8350, 1200, Erasable);

    struct Case
    {
        const char *what;
        TMediumInfo *medium;
        // Wanted room in seconds, while Cassette takes its length in minutes.
        qint64 needed;
        // Length of the stretch found, which may be longer than the wanted one. It is nullopt when
        // no single stretch is long enough, even if several together would be: two gaps of 1200
        // seconds do not hold 1800.
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        { "empty, 240 wanted", empty, 240 * 60, 240 * 60 },
        { "empty, 5 wanted", empty, 300, 240 * 60 },
        { "empty, more than it holds", empty, 241 * 60, std::nullopt },
        { "two gaps of 20, 30 wanted", twoGaps, 1800, std::nullopt },
        { "two gaps of 20, 20 wanted", twoGaps, 1200, 1200 },
        { "an area between gaps is one stretch", merged, 1800, 1800 },
        { "an erasable recording counts as room", erasable, 1800, 1800 },
        { "area then erasable, 50 wanted", areaThenErasable, 50 * 60, 3050 },
        { "area then erasable, 60 wanted", areaThenErasable, 60 * 60, std::nullopt },
        { "a DVD has no tape", Medium(MediumKindDvd, 9), 60, std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(KleinsteLeerstelle(c.medium, c.needed), c.expected) << c.what;
}

TEST_F(FreeCapacityTest, TheSearchListsBestFitFirstWithTheFactorOfEachTape)
{
    // No factor is given here, yet the LongPlay case expects 28800 seconds from 14400 seconds of
    // tape, so an unspecified factor counts as 2.
    TMediumInfo *big = Cassette(1, 240);
    TMediumInfo *small = Cassette(2, 60);
    Recording(small, QStringLiteral("A"), 0, 1800); // 30 min left
    TMediumInfo *lp = Cassette(3, 120, 2.0f);
    Recording(lp, QStringLiteral("A"), 0, 3000); // 70 min of tape left
    TMediumInfo *slow = Cassette(4, 120, 3.0f);
    Recording(slow, QStringLiteral("A"), 0, 4200); // 50 min of tape left
    // Rooms smaller than the cassettes' seconds: one sort over both units
    // would put them first.
    External(5, 2000);
    External(6, 500);
    (void)big;

    struct Case
    {
        const char *what;
        // The query holds the wanted minutes, the LongPlay flag, the flag that adds external
        // media, and the cassette conditions.
        TFreeCapacityQuery query;
        QStringList expected;
    };
    // LongPlay hits are sorted by playing time, not by tape. Cassette 3 has 4200 seconds of tape
    // at factor 2, which makes 8400; cassette 4 has only 3000 but at factor 3, which makes 9000,
    // so it comes second. Cassette 2 drops out because 1800 seconds at factor 2 give 3600, below
    // the 7200 wanted.
    const Case cases[] = {
        { "30 minutes", { 30, false, false, {} }, { "2: 1800", "4: 3000", "3: 4200", "1: 14400" } },
        { "60 minutes", { 60, false, false, {} }, { "3: 4200", "1: 14400" } },
        // 120 minutes of LongPlay: 60 min of tape at factor 2, 40 min at factor 3.
        { "LongPlay", { 120, true, false, {} }, { "3: 8400", "4: 9000", "1: 28800" } },
        // Sizes after times, compared as numbers (as texts "2000" would come before "500").
        { "with external media", { 60, false, true, {} },
            { "3: 4200", "1: 14400", "6: 500 KB", "5: 2000 KB" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Listed(c.query), c.expected) << c.what;
}

TEST_F(FreeCapacityTest, TheConditionsSortOutCassettesButNotExternalMedia)
{
    TLookupInfo *pal = VideonormenLookup->Add(QStringLiteral("PAL"));
    TLookupInfo *ntsc = VideonormenLookup->Add(QStringLiteral("NTSC"));
    TMediumInfo *short60 = Cassette(1, 60);
    short60->Kassette()->Videonorm = pal;
    TMediumInfo *long240 = Cassette(2, 240);
    long240->Kassette()->Videonorm = ntsc;
    TMediumInfo *none = Cassette(3, 180);
    // The external medium has neither a tape length nor a norm that could match, yet it is
    // expected in each case below.
    External(4, 1000);
    (void)none;

    TCassetteConditions lengths;
    lengths.enabled = true;
    lengths.lengthCondition = true;
    lengths.minLength = 90 * 60;
    // The limits are in seconds and the upper one is inclusive: cassette 2 has exactly 240 minutes
    // and still passes.
    lengths.maxLength = 240 * 60;
    TCassetteConditions norms;
    norms.enabled = true;
    // The entry -1 stands for cassettes without a norm. It lets cassette 3 through, while the NTSC
    // cassette 2 is left out.
    norms.videonormen = QSet<int> { pal->LfdNr, -1 };
    // Keeps the filled set of norms and clears only the switch, to show that a disabled condition
    // is ignored even when it has values.
    TCassetteConditions switchedOff = norms;
    switchedOff.enabled = false;

    struct Case
    {
        const char *what;
        TCassetteConditions conditions;
        QStringList expected;
    };
    const Case cases[] = {
        { "length 90 to 240", lengths, { "3: 10800", "2: 14400", "4: 1000 KB" } },
        { "PAL or no norm", norms, { "1: 3600", "3: 10800", "4: 1000 KB" } },
        { "conditions off", switchedOff, { "1: 3600", "3: 10800", "2: 14400", "4: 1000 KB" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Listed({ 30, false, true, c.conditions }), c.expected) << c.what;
}

TEST_F(FreeCapacityTest, PrintedStretchesAreSortedByLengthThenStart)
{
    TMediumInfo *a = Cassette(1, 120);
    Recording(a, QStringLiteral("A"), 1200, 600); // 20 min before, 80 after
    TMediumInfo *b = Cassette(2, 60);
    Recording(b, QStringLiteral("B"), 600, 1200); // 10 min before, 30 after
    // The search picks the cassettes, and CollectFreeStretches then lists each long enough stretch
    // on them, so one cassette can appear more than once. The 600 seconds before B are below the
    // 1200 wanted and are dropped. The longer stretch of cassette 1 lands behind that of cassette
    // 2, so stretches are not grouped by medium.
    const std::vector<TFreeCapacityHit> hits = FindFreeCapacities({ 20, false, false, {} });
    QStringList stretches;
    for (const TFreeStretch &s : CollectFreeStretches(hits, 20, false))
        stretches.append(QStringLiteral("%1@%2:%3").arg(s.medium->Nummer).arg(s.start).arg(s.length));
    EXPECT_EQ(stretches, QStringList({ "1@0:1200", "2@1800:1800", "1@1800:5400" }));
}

using MediumNumberGapsTest = OpenCatalogueFixture;

TEST_F(MediumNumberGapsTest, GapsFollowThePrefixRules)
{
    struct Case
    {
        const char *what;
        bool prefixes;
        bool uniqueOverPrefixes;
        QList<std::pair<const char *, int>> media;
        QString first, last;
        QStringList gaps;
    };
    // A run starts at the lowest number in use, not at 1: B-2 and B-3 do not make B-1 a gap, and a
    // lone 7 has no gaps at all. When numbers count over all prefixes, a gap is written without a
    // prefix, since it belongs to none of them.
    const Case cases[] = {
        { "no prefixes", false, true, { { "", 1 }, { "", 2 }, { "", 5 }, { "", 9 } }, "1", "9",
            { "3", "4", "6", "7", "8" } },
        { "a run per prefix", true, false, { { "A", 1 }, { "A", 4 }, { "B", 2 }, { "B", 3 } }, "A-1", "B-3",
            { "A-2", "A-3" } },
        { "numbers over all prefixes", true, true, { { "A", 1 }, { "B", 3 } }, "A-1", "B-3", { "2" } },
        { "a number twice", true, true, { { "A", 1 }, { "B", 2 }, { "A", 2 }, { "A", 5 } }, "A-1", "A-5",
            { "3", "4" } },
        { "one medium", false, true, { { "", 7 } }, "7", "7", {} },
        { "none", false, true, {}, "", "", {} },
    };
    for (const Case &c : cases) {
        // The numbering rules are set before the catalogue is reopened and filled, so the whole
        // case runs under one set of rules. UpdateDerived has to follow the assignments.
        DatabaseSettings.Prefix = c.prefixes;
        DatabaseSettings.PrefixNotUnique = c.uniqueOverPrefixes;
        DatabaseSettings.LeadingZeros = false;
        DatabaseSettings.UpdateDerived();
        Reopen();
        for (const auto &[prefix, number] : c.media)
            Medium(MediumKindCassette, number, QString::fromLatin1(prefix));
        const TMediumNumberGaps gaps = FindMediumNumberGaps();
        EXPECT_EQ(gaps.first, c.first) << c.what;
        EXPECT_EQ(gaps.last, c.last) << c.what;
        EXPECT_EQ(gaps.gaps, c.gaps) << c.what;
        // Start the next case from an empty catalogue.
        while (MediaByLfdNr().Count() > 0) {
            // Index 0 is taken on each pass because the list shrinks as media are forgotten. The
            // rows are deleted first, while m is still known to the catalogue.
            auto *m = MediaByLfdNr().Item<TMediumInfo>(0);
            DeleteMediumRows(m);
            ForgetMedium(m);
        }
    }
}

} // namespace
