/*
 * Checks which recordings pass the search filters, how often a pass tests a medium, and how
 * DatumPasst compares dates. A pass first needs FilterEinrichten, which takes the chosen and the
 * activated filters, a callback that fills in the selected values, the media kinds and the dates;
 * FilterDurchlauf then hands the passing recordings to a callback. The first helper, Hits, runs a
 * single filter, and a later lambda combines several. The date cases at the end call DatumPasst
 * directly and need no catalogue.
 */
#include "SearchCatalogueFixture.h"

#include "SearchFilterPass.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <map>

namespace {

class SearchFilterPassTest : public SearchCatalogueFixture
{
protected:
    // The titles that pass with only this filter chosen and activated.
    QStringList Hits(int filter, const QList<qint32> &selection, const TSet40 &kinds = TSet40 {},
        const TDateFilter &dates = TDateFilter {})
    {
        SearchFilterPass pass;
        const TSet40 chosen { filter };
        // The same set goes in as chosen and as activated, since a filter must be in both to run.
        pass.FilterEinrichten(
            chosen, chosen,
            [&](int n, TDynSet &set) {
                // The callback is given a filter number and fills that filter's set; a call for
                // another filter leaves its set empty.
                if (n == filter)
                    for (qint32 v : selection)
                        set.Include(v);
            },
            kinds, dates);
        QStringList titles;
        pass.FilterDurchlauf([&](TAufnInfo *r) { titles.append(r->Titel); });
        // Sorting frees the expected lists from the order of the pass.
        titles.sort();
        return titles;
    }
};

TEST_F(SearchFilterPassTest, EachFilterKeepsTheRecordingsWithASelectedValue)
{
    // The value of the "none" entry, which selects recordings that have no value for the filter.
    const qint32 none = -1;
    struct Case
    {
        int filter;
        std::function<QList<qint32>()> selection;
        QStringList hits;
    };
    // Each row runs alone against the whole fixture. Gamma and delta have no class, so the none
    // entry of FltKlassen finds just these two. FltProjekte marks "no project" with 0 instead of
    // -1. An empty selection lets nothing through for FltTonQ, but FltLongPlay is a plain switch
    // without values and works with an empty one.
    const QList<Case> cases = {
        { FltKategorien, [] { return QList<qint32> { 1 }; }, { "Alpha", "Gamma" } },
        { FltKategorien,
            [] {
                return QList<qint32> { 2, 3 };
            },
            { "Beta", "Delta" } },
        { FltKlassen, [&] { return QList<qint32> { krimi->LfdNr }; }, { "Alpha" } },
        { FltKlassen, [&] { return QList<qint32> { none }; }, { "Delta", "Gamma" } },
        { FltStandorte, [&] { return QList<qint32> { keller->LfdNr }; }, { "Alpha" } },
        { FltStandorte, [&] { return QList<qint32> { regal->LfdNr }; }, { "Beta" } },
        { FltProjekte, [&] { return QList<qint32> { projekt->LfdNr }; }, { "Alpha" } },
        { FltProjekte, [&] { return QList<qint32> { 0 }; }, { "Beta", "Delta", "Gamma" } },
        { FltAufnGeraete, [&] { return QList<qint32> { recorder->LfdNr }; }, { "Alpha" } },
        { FltKasSysteme, [&] { return QList<qint32> { vhs->LfdNr }; }, { "Alpha" } },
        // The none entry lets recordings on media of other kinds pass.
        { FltKasSysteme, [&] { return QList<qint32> { none }; }, { "Beta", "Delta", "Gamma" } },
        { FltKasHersteller, [&] { return QList<qint32> { basf->LfdNr }; }, { "Alpha" } },
        { FltKasTypen, [&] { return QList<qint32> { e180->LfdNr }; }, { "Alpha" } },
        { FltVideonormen, [&] { return QList<qint32> { pal->LfdNr }; }, { "Alpha" } },
        { FltExtSysteme, [&] { return QList<qint32> { usb->LfdNr }; }, { "Gamma" } },
        { FltExtHersteller, [&] { return QList<qint32> { wd->LfdNr }; }, { "Gamma" } },
        { FltExtTypen, [&] { return QList<qint32> { hdd->LfdNr }; }, { "Gamma" } },
        { FltGenArten, [&] { return QList<qint32> { original->LfdNr }; }, { "Alpha" } },
        { FltDvdSysteme, [&] { return QList<qint32> { dvdr->LfdNr }; }, { "Beta" } },
        { FltDvdHersteller, [&] { return QList<qint32> { sony->LfdNr }; }, { "Beta" } },
        { FltDvdTypen, [&] { return QList<qint32> { gb47->LfdNr }; }, { "Beta" } },
        // Channel A or channel B.
        { FltSprachen, [&] { return QList<qint32> { englisch->LfdNr }; }, { "Alpha", "Beta" } },
        { FltSprachen, [&] { return QList<qint32> { deutsch->LfdNr }; }, { "Alpha" } },
        { FltBildInfos, [&] { return QList<qint32> { breit->LfdNr }; }, { "Alpha" } },
        { FltBildQ, [&] { return QList<qint32> { bildGut->LfdNr }; }, { "Alpha" } },
        { FltTonInfos, [&] { return QList<qint32> { stereo->LfdNr }; }, { "Alpha" } },
        { FltTonQ, [&] { return QList<qint32> { tonGut->LfdNr }; }, { "Alpha" } },
        { FltTonQ, [&] { return QList<qint32> {}; }, {} },
        // The LongPlay option leaves Beta out; the free area is never a hit.
        { FltLongPlay, [] { return QList<qint32> {}; }, { "Alpha", "Delta", "Gamma" } },
    };
    for (const Case &c : cases) {
        // The trace shows the filter's number, so rows with the same filter share a trace and
        // differ by their expected titles.
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(Hits(c.filter, c.selection()), c.hits);
    }
}

TEST_F(SearchFilterPassTest, MediaKindsAndDatesFilterAsTheirGroupsSay)
{
    // Media kinds do not go through the selection callback but through a set of their own, so the
    // selection stays empty.
    EXPECT_EQ(Hits(FltMedienArt, {}, TSet40 { MediumKindDvd }), QStringList({ "Beta" }));
    EXPECT_EQ(Hits(FltMedienArt, {}, TSet40 { MediumKindCassette, MediumKindInternal }),
        QStringList({ "Alpha", "Delta" }));
    // With no kind ticked, no medium qualifies; an empty set does not mean "no restriction".
    EXPECT_EQ(Hits(FltMedienArt, {}, TSet40 {}), QStringList());
    TDateFilter dates;
    // Month and day 0 match any, so the year alone finds alpha's May 1990. Beta, from 2001, fails
    // under the default mode.
    dates.D1 = MakePartialDate(1990, 0, 0);
    EXPECT_EQ(Hits(FltAufnDatum, {}, {}, dates), QStringList({ "Alpha" }));
    // Beta ends in April 2001 with an open day, which meets 1 April; by its Von-Datum, 15 March,
    // it would fail. Alpha has no Bis-Datum, is judged by its Von-Datum of 1990 and stays out.
    dates.D1 = MakePartialDate(2001, 4, 1);
    dates.M = 3; // from
    dates.R = 2; // Bis-Datum
    EXPECT_EQ(Hits(FltAufnDatum, {}, {}, dates), QStringList({ "Beta" }));
    // Without D1 the date filter drops out: everything but the free area.
    EXPECT_EQ(Hits(FltAufnDatum, {}, {}, TDateFilter {}), QStringList({ "Alpha", "Beta", "Delta", "Gamma" }));
}

// A pass judges a medium once for all its recordings: the verdict on the
// medium's values holds for each of them, while each still meets the tests
// of its own values.
TEST_F(SearchFilterPassTest, RecordingsOfOneMediumShareItsVerdictAndNothingElse)
{
    // Zeta shares the cassette with alpha but not the class, so a verdict on the medium and one on
    // the recording can be told apart. It starts at 7200, behind the free area, which ends at 3600
    // + 1800 = 5400.
    TAufnInfo *zeta = Recording(kassette, QStringLiteral("Zeta"), 7200, 600, 0, 1);
    zeta->Klasse = doku;
    SaveRecording(zeta, false);
    const qint32 none = -1;
    const auto hits = [&](const std::map<int, QList<qint32>> &selections) {
        TSet40 chosen;
        for (const auto &[filter, values] : selections)
            chosen.Include(filter);
        SearchFilterPass pass;
        pass.FilterEinrichten(chosen, chosen,
            [&](int n, TDynSet &set) {
                // at() throws for a filter that is not in the map, so this callback relies on
                // being asked for chosen filters alone.
                for (const qint32 v : selections.at(n))
                    set.Include(v);
            },
            {}, {});
        QStringList titles;
        pass.FilterDurchlauf([&](TAufnInfo *r) { titles.append(r->Titel); });
        // Unlike in Hits, the titles are not sorted here, so the expected lists also fix the order
        // of the pass.
        return titles;
    };
    EXPECT_EQ(hits({ { FltKasSysteme, { vhs->LfdNr } } }), QStringList({ "Alpha", "Zeta" }));
    EXPECT_EQ(hits({ { FltKasSysteme, { vhs->LfdNr } }, { FltKlassen, { krimi->LfdNr } } }),
        QStringList({ "Alpha" }));
    // Alpha fails by its class, but that must not count against the cassette, or zeta would be
    // lost with it.
    EXPECT_EQ(hits({ { FltKasSysteme, { vhs->LfdNr } }, { FltKlassen, { doku->LfdNr } } }),
        QStringList({ "Zeta" }));
    // Beta and zeta are both doku. Zeta drops out because its cassette has a system, while the DVD
    // has no cassette system and passes as "none".
    EXPECT_EQ(
        hits({ { FltKasSysteme, { none } }, { FltKlassen, { doku->LfdNr } } }), QStringList({ "Beta" }));
    // Two media pass here, and each contributes its one doku recording.
    EXPECT_EQ(hits({ { FltStandorte, { keller->LfdNr, regal->LfdNr } }, { FltKlassen, { doku->LfdNr } } }),
        QStringList({ "Beta", "Zeta" }));
}

// Ten recordings on one cassette, and the others of the catalogue on
// their media: a pass with a filter of the media's values tests each
// medium once, not once for each of its recordings.
TEST_F(SearchFilterPassTest, APassTestsEachMediumOnce)
{
    // The ten recordings lie end to end: the starts run from 7200 in steps of 600 up to 7200 + 9 *
    // 600 = 12600.
    for (int i = 0; i < 10; ++i)
        Recording(kassette, QStringLiteral("Folge %1").arg(i), 7200 + i * 600.0, 600, 0, 1);
    // The expected count is taken from the catalogue's own title list: a set keeps a medium once,
    // however many recordings point to it.
    QSet<const TMediumInfo *> media;
    for (int i = 0; i < RecordingsByTitle().Count(); ++i)
        media.insert(RecordingsByTitle().Item<TAufnInfo>(i)->Medium);
    const TSet40 chosen { FltStandorte };
    SearchFilterPass pass;
    // The callback can ignore the filter number, as the location filter is the only one chosen.
    pass.FilterEinrichten(chosen, chosen, [&](int, TDynSet &set) { set.Include(keller->LfdNr); }, {}, {});
    int passed = 0;
    EXPECT_TRUE(pass.FilterDurchlauf([&](TAufnInfo *) { ++passed; }));
    // The ten new recordings and alpha are on the cassette in Keller, which makes 11.
    EXPECT_GE(passed, 11);
    // A pass that tested the medium again for each recording would count at least 14 tests for the
    // four media.
    EXPECT_EQ(pass.MediumTests(), media.size());
}

TEST_F(SearchFilterPassTest, OnlyFiltersChosenAndActivatedRun)
{
    SearchFilterPass pass;
    // Projects chosen on the tab but not activated on the tab "Filter".
    pass.FilterEinrichten(TSet40 { FltProjekte }, TSet40 { FltKategorien }, [](int, TDynSet &) {}, {}, {});
    EXPECT_FALSE(pass.ActiveFilters().Contains(FltProjekte));
    int count = 0;
    EXPECT_TRUE(pass.FilterDurchlauf([&](TAufnInfo *) { ++count; }));
    // Alpha, beta, gamma and delta pass; the free area is left out even when no filter runs.
    EXPECT_EQ(count, 4);
}

TEST_F(SearchFilterPassTest, AnEmptySelectionLetsNothingPass)
{
    SearchFilterPass pass;
    // This time the filter is in both sets and therefore runs, but the callback selects no value.
    pass.FilterEinrichten(TSet40 { FltKategorien }, TSet40 { FltKategorien }, [](int, TDynSet &) {}, {}, {});
    int count = 0;
    // The return value tells the two cases apart: false when an active filter has nothing
    // selected, true when no filter is active.
    EXPECT_FALSE(pass.FilterDurchlauf([&](TAufnInfo *) { ++count; }));
    EXPECT_EQ(count, 0);
}

TEST_F(SearchFilterPassTest, DefaultSetsAreThoseOfANewWindow)
{
    // The plain numbers also guard the filter constants: renumbering one of these filters makes
    // the test fail.
    EXPECT_EQ(DefaultActivationSet().Elements(), QList<int>({ 1, 3, 4, 22, 23, 24 }));
    EXPECT_EQ(DefaultTitleChoice().Elements(), QList<int>({ 1, 3 }));
}

// DatumPasst over every date mode M and consideration R.
TEST(DatumPasst, ModesAndConsiderations)
{
    // Zeros leave parts of a date open: may90 has no day and y90 has neither month nor day, while
    // the other two are complete.
    const TPartialDate may90 = MakePartialDate(1990, 5, 0);
    const TPartialDate jun90 = MakePartialDate(1990, 6, 10);
    const TPartialDate y90 = MakePartialDate(1990, 0, 0);
    const TPartialDate jan91 = MakePartialDate(1991, 1, 1);
    struct Case
    {
        TPartialDate V, B;
        TDateFilter f;
        bool passes;
    };
    auto F = [](TPartialDate d1, TPartialDate d2, int m, int r) { return TDateFilter { d1, d2, m, r }; };
    // In the rows, mode 1 asks for D1 itself, 2 for up to D1, 3 for D1 onwards and 4 for D1 to D2;
    // a plain 0 is an absent date. Take the period May 1990 to January 1991 against "up to 10 June
    // 1990": partly within (R 3) passes, because it begins in time, but wholly within (R 4) fails,
    // because it ends later. In mode 1, R 4 passes when D1 lies inside the period.
    const Case cases[] = {
        // R 1: the Von-Datum; a month or day of 0 matches any.
        { may90, 0, F(MakePartialDate(1990, 5, 17), 0, 1, 1), true },
        { may90, 0, F(jun90, 0, 1, 1), false },
        { may90, 0, F(y90, 0, 1, 1), true },
        { may90, 0, F(jun90, 0, 2, 1), true },
        { jun90, 0, F(may90, 0, 2, 1), false },
        { jun90, 0, F(may90, 0, 3, 1), true },
        { may90, 0, F(jun90, 0, 3, 1), false },
        { jun90, 0, F(may90, jan91, 4, 1), true },
        { jan91, 0, F(may90, jun90, 4, 1), false },
        // R 2: the Bis-Datum.
        { may90, jan91, F(jan91, 0, 1, 2), true },
        { may90, jan91, F(may90, 0, 1, 2), false },
        { may90, jan91, F(jun90, 0, 3, 2), true },
        // R 2 to 4 without Bis-Datum: judged by the Von-Datum.
        { may90, 0, F(may90, 0, 1, 2), true },
        { may90, 0, F(may90, jun90, 4, 4), true },
        { jan91, 0, F(may90, jun90, 4, 4), false },
        // R 3: partly within.
        { may90, jan91, F(jun90, 0, 1, 3), true },
        { jun90, jan91, F(may90, 0, 1, 3), false },
        { jun90, jan91, F(may90, 0, 2, 3), false },
        { may90, jan91, F(jun90, 0, 2, 3), true },
        { may90, jun90, F(jan91, 0, 3, 3), false },
        { may90, jan91, F(jun90, 0, 3, 3), true },
        { may90, jan91, F(jun90, MakePartialDate(1991, 6, 0), 4, 3), true },
        { may90, jun90, F(jan91, MakePartialDate(1992, 0, 0), 4, 3), false },
        // R 4: wholly within.
        { may90, jan91, F(jun90, 0, 1, 4), true },
        { may90, jan91, F(jun90, 0, 2, 4), false },
        { may90, jun90, F(jan91, 0, 2, 4), true },
        { may90, jan91, F(jun90, 0, 3, 4), false },
        { jun90, jan91, F(may90, 0, 3, 4), true },
        { jun90, jan91, F(may90, MakePartialDate(1991, 0, 0), 4, 4), true },
        { may90, jan91, F(jun90, MakePartialDate(1991, 0, 0), 4, 4), false },
        // Unknown modes pass.
        { may90, 0, F(jan91, 0, 9, 1), true },
        { may90, jan91, F(jan91, 0, 1, 9), true },
    };
    int row = 0;
    for (const Case &c : cases) {
        // The rows have no names, so a failure is found by its row number, counted from 0.
        SCOPED_TRACE(row++);
        EXPECT_EQ(DatumPasst(c.V, c.B, c.f), c.passes);
    }
}

} // namespace
