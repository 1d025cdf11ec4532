/*
 * Counts recordings and media in one pass each and turns the counts into chart data.
 * CountRecordings and CountMedia first reset the use counters, which live partly in this object
 * and partly in the shared categories, lookup entries, locations and projects, and then raise
 * them. The chart methods count nothing themselves, so the matching count has to run before them.
 * Shares below Threshold percent are gathered into one "Weitere" point in the charts that support
 * it.
 */
#include "StatisticsCounts.h"

#include "LookupCaches.h"
#include "MediaModel.h"
#include "ProgressIndicator.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TDynSet.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"

namespace {

const QString Weitere = QStringLiteral("Weitere");

// The destructor ends the progress display however the counting is left, by an exception too.
// ProgressLine must exist before a count starts.
struct ProgressGuard
{
    explicit ProgressGuard(int count) { ProgressLine->Start(count); }
    ~ProgressGuard() { ProgressLine->Finish(); }
};

// A null entry means the value was not given. Skipping it here is what lets LookupChart find the
// unspecified ones as the difference to the total.
void Bump(TLookupInfo *entry)
{
    if (entry)
        ++entry->Anzahl;
}

void Reset(TLookupClass *cache)
{
    if (cache)
        cache->ResetUseCounts();
}

// The array is refilled on each call, so it follows lookup pointers that were replaced since. It
// is static: the result stays valid after the return, but the next call overwrites it.
TLookupClass *const *RecordingCaches(int &count)
{
    static TLookupClass *caches[6];
    caches[0] = KlassenLookup;
    caches[1] = AufnGeraeteLookup;
    caches[2] = BildInfosLookup;
    caches[3] = TonInfosLookup;
    caches[4] = QualitaetBildLookup;
    caches[5] = QualitaetTonLookup;
    count = 6;
    return caches;
}

} // namespace

// Sorts a tape length into one of twelve classes: 0 below 15 minutes, 11 from 315 minutes, and
// between them bands of 30 minutes centred on the multiples of 30. LengthChart derives its labels
// from the same numbers.
int CassetteLengthClass(int seconds)
{
    // Whole minutes, rounded down: 899 seconds are 14 minutes and still class 0, 900 seconds are
    // class 1.
    const int m = seconds / 60;
    if (m <= 14)
        return 0;
    if (m >= 315)
        return 11;
    for (int i = 1; i <= 10; ++i) {
        // The bands join without gaps from 15 to 314. A tape of 5400 seconds is 90 minutes and
        // gets class 3, which covers 75 to 104.
        if (i * 30 - 15 <= m && m < i * 30 + 15)
            return i;
    }
    return 11;
}

bool StatisticsCounts::Gathered(int count, int base) const
{
    // The percentage is cut to a whole number before comparing: with a Threshold of 5, 49 of 1000
    // gives 4 and is gathered, 50 gives 5 and stays. The 64-bit product keeps large counts from
    // overflowing, and a base of 0 gathers nothing.
    return base != 0 && int(qint64(count) * 100 / base) < Threshold;
}

// Counts the recordings whose category is in the given set; a null set admits every category
// numbered above 0. The category use counts ignore that set.
void StatisticsCounts::CountRecordings(const TDynSet *categories)
{
    // The counters sit in shared objects and still hold the last run, so they are zeroed before
    // counting.
    const TSortList &byNumber = CategoriesByNumber();
    for (int i = 0; i < byNumber.Count(); ++i)
        byNumber.Item<TKategorie>(i)->UseCount = 0;
    int n = 0;
    TLookupClass *const *caches = RecordingCaches(n);
    for (int i = 0; i < n; ++i)
        Reset(caches[i]);
    LongPlay = 0;
    Options.fill(0);
    RecordingsCounted = 0;
    const TSortList &recordings = RecordingsByLfdNr();
    ProgressGuard progress(recordings.Count());
    for (int i = 0; i < recordings.Count(); ++i) {
        ProgressLine->Step();
        PrefetchAhead<TAufnInfo>(recordings, i);
        TAufnInfo *r = recordings.Item<TAufnInfo>(i);
        TKategorie *category = r->Kategorie;
        if (!category)
            continue;
        // Raised before the filter below, so CategoryChart also shows categories left out of the
        // selection, and its sum can exceed RecordingsCounted.
        ++category->UseCount;
        // Free LongPlay areas (category 0) are room on a tape, not recordings.
        if (category->LfdNr <= 0 || (categories && !categories->Contains(category->LfdNr)))
            continue;
        // From here on just the selected recordings count; this number is the total for the
        // lookup, option and LongPlay charts.
        ++RecordingsCounted;
        if (IsLongPlay(r->AufnOpts))
            ++LongPlay;
        Bump(r->Klasse);
        Bump(r->AufnGeraet);
        Bump(r->BildInfo);
        Bump(r->TonInfo);
        Bump(r->BildQualitaet);
        Bump(r->TonQualitaet);
        // Options is indexed by the option number itself, and OptionChart walks the same range, so
        // both loops must change together.
        for (int option = 2; option <= 25; ++option) {
            if (OptionSetHas(r->AufnOpts, option))
                ++Options[size_t(option)];
        }
    }
    CategoriesCounted = true;
}

// Counts media by kind, cassette length, lookup values, location and project, over all media and
// without a filter.
void StatisticsCounts::CountMedia()
{
    for (int i = 0; i < StandorteByNr.Count(); ++i)
        StandorteByNr.Item<TStandortInfo>(i)->Anzahl = 0;
    for (int i = 0; i < ProjekteByNr.Count(); ++i)
        ProjekteByNr.Item<TProjektInfo>(i)->Anzahl = 0;
    for (TLookupClass *cache : { GenArtenLookup, KassSystemeLookup, KassHerstellerLookup, KassTypenLookup,
             VideonormenLookup, ExtSystemeLookup, ExtHerstellerLookup, ExtTypenLookup, DvdSystemeLookup,
             DvdHerstellerLookup, DvdTypenLookup })
        Reset(cache);
    Media = Cassettes = Dvds = External = Internal = 0;
    Lengths.fill(0);
    const TSortList &media = MediaInNumberOrder();
    ProgressGuard progress(media.Count());
    for (int i = 0; i < media.Count(); ++i) {
        ProgressLine->Step();
        TMediumInfo *m = media.Item<TMediumInfo>(i);
        ++Media;
        switch (m->MedienArt) {
        case MediumKindInternal:
            ++Internal;
            break;
        case MediumKindCassette:
            ++Cassettes;
            // A cassette without its detail record still counts as a cassette. It has no length
            // class, and the cassette charts show it as unspecified.
            if (TKassettenInfo *k = m->Kassette()) {
                ++Lengths[size_t(CassetteLengthClass(k->Laenge))];
                Bump(k->Videonorm);
                Bump(k->System);
                Bump(k->Hersteller);
                Bump(k->Typ);
            }
            break;
        case MediumKindDvd:
        case MediumKindExternal:
            // Both kinds keep their details in the same record type, so just the kind counter
            // differs; their entries are raised alike.
            if (m->MedienArt == MediumKindDvd)
                ++Dvds;
            else
                ++External;
            if (TExtMedInfo *e = m->ExtMed()) {
                Bump(e->System);
                Bump(e->Hersteller);
                Bump(e->Typ);
            }
            break;
        // Any other kind is in Media but in no kind counter, so the kinds can add up to less than
        // Media.
        default:
            break;
        }
        if (m->Projekt)
            ++m->Projekt->Anzahl;
        // Raised for every kind of medium, which is why the chart of these entries uses Media as
        // its total.
        Bump(m->Art);
        if (m->Standort)
            ++m->Standort->Anzahl;
    }
    // The counts changed while the objects were in these lists. PlaceChart takes its points in
    // list order, so the lists are sorted again before any chart is drawn.
    StandorteByAnzahl.Resort();
    ProjekteByAnzahl.Resort();
    MediaCounted = true;
}

// Needs two passes, because the share of a category is known only once the base is summed up.
TChartData StatisticsCounts::CategoryChart() const
{
    TChartData chart;
    chart.Title = QStringLiteral("Kategorien");
    const TSortList &byUse = CategoriesByUse();
    int base = 0;
    for (int i = 0; i < byUse.Count(); ++i) {
        const TKategorie *c = byUse.Item<TKategorie>(i);
        // Categories with a negative Rang are left out of the base and the points alike, so the
        // shares relate to what the chart shows.
        if (c->Rang >= 0)
            base += c->UseCount;
    }
    int weitere = 0;
    for (int i = 0; i < byUse.Count(); ++i) {
        const TKategorie *c = byUse.Item<TKategorie>(i);
        if (c->Rang < 0)
            continue;
        if (Gathered(c->UseCount, base))
            weitere += c->UseCount;
        else
            chart.Points.append({ c->Name, double(c->UseCount) });
    }
    if (weitere > 0)
        chart.Points.append({ Weitere, double(weitere) });
    return chart;
}

TChartData StatisticsCounts::ClassChart() const
{
    return LookupChart(KlassenLookup, RecordingsCounted, QStringLiteral("Klassifizierungen"));
}

// Makes the chart of one lookup list. The total is the number of recordings or media that could
// have a value, not the sum of the entries. A missing cache gives a chart with a title and no
// points.
TChartData StatisticsCounts::LookupChart(TLookupClass *cache, int total, const QString &title) const
{
    TChartData chart;
    chart.Title = title;
    if (!cache)
        return chart;
    const TSortList &byUse = cache->UseList();
    int sum = 0;
    for (int i = 0; i < byUse.Count(); ++i)
        sum += byUse.Item<TLookupInfo>(i)->Anzahl;
    // What no entry accounts for: of 200 recordings with 185 entries counted, 15 are unspecified.
    // At 7 % they get a point of their own under a Threshold of 5 and go into "Weitere" under one
    // of 10.
    const int without = total - sum;
    int weitere = 0;
    if (without > 0) {
        // This remainder is placed before the entries, so when it is large enough it is the
        // chart's first point.
        if (total != 0 && Gathered(without, total))
            weitere = without;
        else
            chart.Points.append({ QStringLiteral("<ohne Angabe>"), double(without) });
    }
    for (int i = 0; i < byUse.Count(); ++i) {
        const TLookupInfo *entry = byUse.Item<TLookupInfo>(i);
        if (entry->Anzahl < 1)
            continue;
        if (total != 0 && Gathered(entry->Anzahl, total))
            weitere += entry->Anzahl;
        else
            chart.Points.append({ entry->Name, double(entry->Anzahl) });
    }
    // Added last, and just when something was gathered, so the collective point follows the named
    // ones.
    if (weitere > 0)
        chart.Points.append({ Weitere, double(weitere) });
    return chart;
}

TChartData StatisticsCounts::OptionChart() const
{
    TChartData chart;
    chart.Title = QStringLiteral("Aufnahme-Optionen (in % der gesamten Aufnahmen-Menge [=%1])")
                      .arg(RecordingsCounted);
    chart.BarsOnly = true;
    // One recording can have several options, so the points can add up to more than 100 %. The
    // number of recordings is the base, not the sum of the points.
    chart.PercentBase = RecordingsCounted;
    for (int option = 2; option <= 25; ++option) {
        const TAufnOpt &o = AufnOptList[size_t(option)];
        // An option needs the in-use flag as well as a count; recordings may still carry options
        // that are no longer in use.
        if ((o.System & AufnOptInUse) && Options[size_t(option)] > 0)
            chart.Points.append({ o.Text, double(Options[size_t(option)]) });
    }
    return chart;
}

TChartData StatisticsCounts::LongPlayChart() const
{
    TChartData chart;
    chart.Title = QStringLiteral("normal / LongPlay (Aufnahmen)");
    chart.GatherEnabled = false;
    // LongPlay is raised only for recordings already in RecordingsCounted, so the difference
    // cannot be negative. Both points are added even at 0.
    chart.Points.append({ QStringLiteral("normal"), double(RecordingsCounted - LongPlay) });
    chart.Points.append({ QStringLiteral("LongPlay"), double(LongPlay) });
    return chart;
}

TChartData StatisticsCounts::MediaKindChart() const
{
    TChartData chart;
    chart.Title = QStringLiteral("Medienarten");
    chart.GatherEnabled = false;
    const std::pair<const char16_t *, int> kinds[] = { { u"Kassetten", Cassettes },
        { u"Externe Medien", External }, { u"DVDs / CDs", Dvds }, { u"Interne Medien", Internal } };
    for (const auto &[label, count] : kinds) {
        if (count > 0)
            chart.Points.append({ QString::fromUtf16(label), double(count) });
    }
    return chart;
}

TChartData StatisticsCounts::LengthChart() const
{
    TChartData chart;
    chart.Title = QStringLiteral("Kassetten - Längen(gruppen)");
    chart.GatherEnabled = false;
    // Runs over the twelve classes of CassetteLengthClass, so the points come out by length and
    // not by count.
    for (int i = 0; i < 12; ++i) {
        if (Lengths[size_t(i)] <= 0)
            continue;
        QString label;
        if (i == 0)
            label = QStringLiteral("< 15 Min.");
        else if (i == 11)
            label = QStringLiteral("> 315 Min.");
        else
            label = QStringLiteral("%1 Min.").arg(i * 30);
        // The label names the middle of the band: class 4 reads "120 Min." and holds tapes of 105
        // to 134 minutes.
        chart.Points.append({ label, double(Lengths[size_t(i)]) });
    }
    return chart;
}

namespace {

// Shared by locations and projects, which are not lookup entries and differ in the field that
// holds their name; the caller passes a function that reads it.
template<class T, class Name>
TChartData PlaceChart(const QString &title, const TSortList &byUse, Name name, int threshold)
{
    TChartData chart;
    chart.Title = title;
    int base = 0;
    // The base is the sum of the items' own counts. Media without a location or project are
    // therefore missing from the shares, and there is no point for unspecified ones as in
    // LookupChart.
    for (int i = 0; i < byUse.Count(); ++i)
        base += byUse.Item<T>(i)->Anzahl;
    int weitere = 0;
    for (int i = 0; i < byUse.Count(); ++i) {
        const T *item = byUse.Item<T>(i);
        if (item->Anzahl <= 0)
            continue;
        // The same rule as Gathered, which a free function cannot call, so a change to one has to
        // be made in the other. With counts of 90, 6 and 4 and a threshold of 5, just the 4 is
        // gathered.
        if (base != 0 && int(qint64(item->Anzahl) * 100 / base) < threshold)
            weitere += item->Anzahl;
        else
            chart.Points.append({ name(item), double(item->Anzahl) });
    }
    if (weitere > 0)
        chart.Points.append({ QStringLiteral("Weitere"), double(weitere) });
    return chart;
}

} // namespace

TChartData StatisticsCounts::LocationChart() const
{
    return PlaceChart<TStandortInfo>(
        QStringLiteral("Standorte"), StandorteByAnzahl, [](const TStandortInfo *s) { return s->Name; },
        Threshold);
}

TChartData StatisticsCounts::ProjectChart() const
{
    return PlaceChart<TProjektInfo>(
        QStringLiteral("Projekte"), ProjekteByAnzahl, [](const TProjektInfo *p) { return p->Bezeichnung; },
        Threshold);
}

// Maps a menu position to its chart, with the recordings counted as total. Position 1 and unknown
// numbers fall to the recorder chart in the default branch.
TChartData StatisticsCounts::RecordingInfoChart(int item) const
{
    switch (item) {
    case 2:
        return LookupChart(BildInfosLookup, RecordingsCounted, QStringLiteral("Bild-Infos"));
    case 3:
        return LookupChart(QualitaetBildLookup, RecordingsCounted, QStringLiteral("Bild-Qualitäten"));
    case 4:
        return LookupChart(TonInfosLookup, RecordingsCounted, QStringLiteral("Ton-Infos"));
    case 5:
        return LookupChart(QualitaetTonLookup, RecordingsCounted, QStringLiteral("Ton-Qualitäten"));
    case 6:
        return OptionChart();
    case 7:
        return LongPlayChart();
    default:
        return LookupChart(AufnGeraeteLookup, RecordingsCounted, QStringLiteral("Aufnahme-Geräte"));
    }
}

// Each lookup chart gets the total of its own kind of medium, so the unspecified share is not
// inflated by other kinds: with 40 cassettes, 30 of them with a maker, 10 are unspecified however
// many DVDs there are. Position 1 and unknown numbers give the chart of media kinds.
TChartData StatisticsCounts::MediaInfoChart(int item) const
{
    switch (item) {
    case 2:
        return LookupChart(GenArtenLookup, Media, QStringLiteral("Arten"));
    case 3:
        return LocationChart();
    case 4:
        return ProjectChart();
    case 5:
        return LengthChart();
    case 6:
        return LookupChart(KassSystemeLookup, Cassettes, QStringLiteral("Kassetten-Systeme"));
    case 7:
        return LookupChart(KassHerstellerLookup, Cassettes, QStringLiteral("Kassetten-Hersteller"));
    case 8:
        return LookupChart(KassTypenLookup, Cassettes, QStringLiteral("Kassetten-Typen"));
    case 9:
        return LookupChart(VideonormenLookup, Cassettes, QStringLiteral("Videonormen"));
    case 10:
        return LookupChart(ExtSystemeLookup, External, QStringLiteral("Externe Medien-Systeme"));
    case 11:
        return LookupChart(ExtHerstellerLookup, External, QStringLiteral("Externe Medien-Hersteller"));
    case 12:
        return LookupChart(ExtTypenLookup, External, QStringLiteral("Externe Medien-Typen"));
    case 13:
        return LookupChart(DvdSystemeLookup, Dvds, QStringLiteral("DVD/CD-Systeme"));
    case 14:
        return LookupChart(DvdHerstellerLookup, Dvds, QStringLiteral("DVD/CD-Hersteller"));
    case 15:
        return LookupChart(DvdTypenLookup, Dvds, QStringLiteral("DVD/CD-Typen"));
    default:
        return MediaKindChart();
    }
}
