/*
 * Counts the recordings and media of a small catalogue and compares the charts made from the
 * counts. CountRecordings() or CountMedia() has to run before the charts that use its figures.
 * Threshold is different: it is applied when a chart is built, so it can be changed without
 * counting again.
 */
#include "SearchCatalogueFixture.h"

#include "StatisticsCounts.h"
#include "TDynSet.h"

#include <cmath>

namespace {

// Turns a chart into "label=value" texts, so that one comparison covers labels, values and order.
QStringList Labels(const TChartData &chart)
{
    QStringList labels;
    for (const TChartPoint &p : chart.Points)
        labels.append(p.Label + QLatin1Char('=') + QString::number(p.Value));
    return labels;
}

TEST(CassetteLengthClass, BoundariesOfTheGroups)
{
    // Each pair is minutes and group. Groups are 30 minutes wide and centred on multiples of 30:
    // 44 gives (44 + 15) / 30 = 1 and 45 gives 60 / 30 = 2.
    const std::pair<int, int> cases[] = { { 14, 0 }, { 15, 1 }, { 44, 1 }, { 45, 2 }, { 284, 9 }, { 285, 10 },
        { 314, 10 }, { 315, 11 }, { 0, 0 } };
    for (const auto &[minutes, group] : cases) {
        SCOPED_TRACE(minutes);
        EXPECT_EQ(CassetteLengthClass(minutes * 60), group);
    }
}

class StatisticsCountsTest : public SearchCatalogueFixture
{
};

TEST_F(StatisticsCountsTest, FreeLongPlayAreasAreNeverCountedRecordings)
{
    StatisticsCounts counts;
    // A null filter means every category.
    counts.CountRecordings(nullptr);
    EXPECT_EQ(counts.RecordingsCounted, 4);
    EXPECT_EQ(counts.LongPlay, 1);
    // Naming all the categories must give the same 4 as no filter, so the free area does not slip
    // in by either way.
    TDynSet all;
    for (int c : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 })
        all.Include(c);
    counts.CountRecordings(&all);
    EXPECT_EQ(counts.RecordingsCounted, 4);
    TDynSet one;
    one.Include(1);
    counts.CountRecordings(&one);
    EXPECT_EQ(counts.RecordingsCounted, 2);
    // The category chart counts every recording whatever the filter says.
    const TChartData categories = counts.CategoryChart();
    double sum = 0;
    for (const TChartPoint &p : categories.Points)
        sum += p.Value;
    // The last count was filtered to 2 recordings, yet the chart still adds up to all 4.
    EXPECT_EQ(sum, 4);
}

TEST_F(StatisticsCountsTest, ClassesWithoutEntryAndGathering)
{
    StatisticsCounts counts;
    counts.CountRecordings(nullptr);
    counts.Threshold = 30;
    // Two of four without a class (50 %), Krimi 25 % and Doku 25 % gathered.
    EXPECT_EQ(Labels(counts.ClassChart()), QStringList({ "<ohne Angabe>=2", "Weitere=2" }));
    // No share is below 0 %, so nothing is gathered and each class keeps its point.
    counts.Threshold = 0;
    EXPECT_EQ(Labels(counts.ClassChart()), QStringList({ "<ohne Angabe>=2", "Krimi=1", "Doku=1" }));
    // Now even the 50 % without a class are below the limit, so 2 + 1 + 1 = 4 fall into one slice.
    counts.Threshold = 60;
    // The recordings without entry open the "Weitere" slice.
    EXPECT_EQ(Labels(counts.ClassChart()), QStringList({ "Weitere=4" }));
}

TEST_F(StatisticsCountsTest, MediaKindsLengthsAndPlaces)
{
    StatisticsCounts counts;
    counts.CountMedia();
    EXPECT_EQ(counts.Media, 4);
    EXPECT_EQ(Labels(counts.MediaKindChart()),
        QStringList({ "Kassetten=1", "Externe Medien=1", "DVDs / CDs=1", "Interne Medien=1" }));
    // Only the cassette counts here: 240 minutes fall into group (240 + 15) / 30 = 8, labelled 8 *
    // 30.
    EXPECT_EQ(Labels(counts.LengthChart()), QStringList({ "240 Min.=1" }));
    EXPECT_EQ(Labels(counts.MediaInfoChart(6)), QStringList({ "VHS=1" }));
    EXPECT_TRUE(Labels(counts.LocationChart()).contains(QStringLiteral("Keller=1")));
}

TEST_F(StatisticsCountsTest, OptionChartOffersOnlyBarsWithTheRecordingsAsBase)
{
    StatisticsCounts counts;
    counts.CountRecordings(nullptr);
    const TChartData chart = counts.OptionChart();
    EXPECT_TRUE(chart.BarsOnly);
    // Percentages refer to the number of recordings, not to the sum of the bars, because one
    // recording can have several options.
    EXPECT_EQ(chart.PercentBase, 4);
    EXPECT_EQ(chart.Title, QStringLiteral("Aufnahme-Optionen (in % der gesamten Aufnahmen-Menge [=4])"));
    EXPECT_EQ(Labels(counts.LongPlayChart()), QStringList({ "normal=3", "LongPlay=1" }));
}

// Threshold 3 over 200 recordings: 5 (2.5 %) goes into "Weitere", 6 (3 %) has its own point.
class StatisticsThresholdTest : public OpenCatalogueFixture
{
};

TEST_F(StatisticsThresholdTest, FiveOfTwoHundredGatherSixDoNot)
{
    TMediumInfo *m = Medium(MediumKindDvd, 1);
    TLookupInfo *five = KlassenLookup->Add(QStringLiteral("Fünf"));
    TLookupInfo *six = KlassenLookup->Add(QStringLiteral("Sechs"));
    TLookupInfo *many = KlassenLookup->Add(QStringLiteral("Viele"));
    for (int i = 0; i < 200; ++i) {
        TAufnInfo *r = NewAufnInfo(CategoryByNumber(1));
        r->Medium = m;
        // These recordings are entered in memory without being saved, so each gets a distinct
        // number by hand.
        r->LfdNr = 1000 + i;
        r->Titel = QStringLiteral("T%1").arg(i);
        // Indexes 0 to 4 make five, 5 to 10 make six, and the remaining 189 go to the third class.
        r->Klasse = i < 5 ? five : i < 11 ? six : many;
        EnterRecording(r);
    }
    StatisticsCounts counts;
    counts.CountRecordings(nullptr);
    // The threshold is left at its default here. Exactly 3 % is not gathered, so only a share
    // below the limit is. "Weitere" stands last.
    EXPECT_EQ(Labels(counts.ClassChart()), QStringList({ "Viele=189", "Sechs=6", "Weitere=5" }));
    counts.Threshold = 0;
    EXPECT_EQ(Labels(counts.ClassChart()), QStringList({ "Viele=189", "Sechs=6", "Fünf=5" }));
    // One cassette each for groups 0, 1, 2 and 11, which covers the open groups at both ends. The
    // DVD adds no length.
    TMediumInfo *lengths[] = { Cassette(2, 14), Cassette(3, 44), Cassette(4, 45), Cassette(5, 315) };
    (void)lengths;
    counts.CountMedia();
    EXPECT_EQ(Labels(counts.LengthChart()),
        QStringList({ "< 15 Min.=1", "30 Min.=1", "60 Min.=1", "> 315 Min.=1" }));
}

TEST_F(StatisticsThresholdTest, AnEmptyCatalogueGivesEmptyCharts)
{
    StatisticsCounts counts;
    counts.CountRecordings(nullptr);
    counts.CountMedia();
    for (int item = 1; item <= 7; ++item) {
        for (const TChartPoint &p : counts.RecordingInfoChart(item).Points) {
            // A share of an empty total would be 0 / 0, which is NaN, so this is checked apart
            // from the value.
            EXPECT_FALSE(std::isnan(p.Value));
            EXPECT_EQ(p.Value, 0) << item;
        }
    }
    // Media charts have no points at all when empty, while the recording charts above may keep
    // points with the value 0.
    for (int item = 1; item <= 15; ++item)
        EXPECT_TRUE(counts.MediaInfoChart(item).Points.isEmpty()) << item;
    for (const TChartPoint &p : counts.CategoryChart().Points)
        EXPECT_EQ(p.Value, 0);
}

} // namespace
