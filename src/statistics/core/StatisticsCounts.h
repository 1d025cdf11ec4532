#pragma once

#include <QList>
#include <QString>

#include <array>

class TDynSet;
class TLookupClass;

// One point of a chart: its label and value.
struct TChartPoint
{
    QString Label;
    double Value = 0;
    bool operator==(const TChartPoint &) const = default;
};

// What one chart shows. The bar series of the option chart count their
// percentages from a base of their own (the recordings counted); every
// other chart's percentages are shares of its points' sum.
struct TChartData
{
    QString Title;
    QList<TChartPoint> Points;
    double PercentBase = 0; // 0: the sum of the points
    bool BarsOnly = false; // the pie is not offered (the option chart)
    bool GatherEnabled = true; // "Unter ... % zusammenfassen" applies
};

// The counts of the statistics window over the loaded catalogue, and the
// chart of each choice. Use counts live on the catalogue's records
// (categories, lookup entries, locations, projects), as the lists by use
// order sort them.
class StatisticsCounts
{
public:
    // Below this percentage (whole part of count x 100 / base) an entry
    // goes into "Weitere".
    int Threshold = 3;

    int RecordingsCounted = 0;
    int LongPlay = 0;
    std::array<int, 32> Options {};
    int Media = 0;
    int Cassettes = 0;
    int Dvds = 0;
    int External = 0;
    int Internal = 0;
    std::array<int, 12> Lengths {};
    bool CategoriesCounted = false;
    bool MediaCounted = false;

    // Counts every recording into its category; with a filter only the
    // recordings of the selected categories count further (classes,
    // lookups, options). Free LongPlay areas are never counted recordings.
    void CountRecordings(const TDynSet *categories);
    void CountMedia();

    TChartData CategoryChart() const;
    TChartData ClassChart() const;
    TChartData LookupChart(TLookupClass *cache, int total, const QString &title) const;
    TChartData OptionChart() const;
    TChartData LongPlayChart() const;
    TChartData MediaKindChart() const;
    TChartData LengthChart() const;
    TChartData LocationChart() const;
    TChartData ProjectChart() const;
    // The charts of the radio groups "RGBAufnInfos" (1 to 7) and
    // "RGBMedienInfos" (1 to 15).
    TChartData RecordingInfoChart(int item) const;
    TChartData MediaInfoChart(int item) const;

private:
    bool Gathered(int count, int base) const;
};

// The length class of a cassette of that nominal length: 0 below 15
// minutes, 11 from 315 minutes, else i with i x 30 - 15 <= minutes < i x 30 + 15.
int CassetteLengthClass(int seconds);
