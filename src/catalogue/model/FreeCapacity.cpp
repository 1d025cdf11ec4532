/*
 * Measures the unrecorded room of cassettes and ranks media by it. Two measures of time run
 * through the code: playing seconds, in which a length is asked for, and tape seconds, in which
 * stretches are found; NeededTape turns the first into the second by the cassette's LongPlay
 * factor. LeadingStretch and FreieStrecke walk a medium's recordings through one shared position,
 * so that free neighbours merge into a single stretch. The walk relies on the recordings being in
 * tape order. FindFreeCapacities keeps the smallest fit per cassette, and CollectFreeStretches
 * goes over such hits again to list their fitting stretches one by one.
 */
#include "FreeCapacity.h"

#include "CassetteOccupancy.h"
#include "MediaModel.h"
#include "ProgressIndicator.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TSortList.h"

#include <algorithm>
#include <cmath>

namespace {

// A missing cassette or a factor that is not positive counts as 1, so a division by this value
// never meets 0 and leaves the length as it is.
double FactorOf(const TKassettenInfo *cassette)
{
    return cassette && cassette->LPFaktor > 0 ? double(cassette->LPFaktor) : 1.0;
}

bool CountsAsRoom(const TAufnInfo *recording)
{
    return IsFreeLongPlayArea(recording) || RecordingIsErasable(recording);
}

// The tape a free recording leaves; 0 for one that is not free.
double FreeLengthOf(const TMediumInfo *medium, const TAufnInfo *recording)
{
    if (!CountsAsRoom(recording))
        return 0;
    const TKassettenInfo *cassette = medium->Kassette();
    // The Laenge of a LongPlay recording is playing time: at a factor of 2, 3600 seconds take up
    // 1800 seconds of tape.
    if (cassette && RecordingIsLongPlay(recording))
        return recording->Laenge / FactorOf(cassette);
    return recording->Laenge;
}

double MediumEnd(const TMediumInfo *medium)
{
    if (const TKassettenInfo *cassette = medium->Kassette())
        return cassette->Spielzeit;
    return 0;
}

// An unset set lets every entry pass, while a set that is present but empty lets none pass. A
// missing entry is looked up as -1.
bool EntryTicked(const std::optional<QSet<int>> &ticked, const TLookupInfo *entry)
{
    if (!ticked)
        return true;
    return ticked->contains(entry ? entry->LfdNr : -1);
}

// The leading stretch before the first recording and the position after
// it; nothing when the first recording starts at 0.
std::optional<double> LeadingStretch(
    const TMediumInfo *medium, const std::vector<TAufnInfo *> &recordings, size_t &position)
{
    // front() needs at least one recording, so both callers deal with an empty list first.
    const TAufnInfo *first = recordings.front();
    if (first->TimeCode <= 0)
        return std::nullopt;
    // A free first recording is merged with the stretch before it and position moves on. Otherwise
    // position stays where it is, so the caller's loop next measures what follows that recording:
    // a kept recording at 300 gives 300 here and the gap behind it there.
    if (CountsAsRoom(first))
        return first->TimeCode + FreieStrecke(medium, recordings, position);
    return first->TimeCode;
}

} // namespace

// On entry, position must be below the size of the list. The recursion carries it over the whole
// run of free recordings, so a caller's loop moves on each round and counts no merged recording
// twice. Example without LongPlay and with a Spielzeit of 1800: a kept recording from 0 to 600 and
// a free one from 700 to 1000 give 0 + 100, then 300 + 800 from the recursion, together 1200.
double FreieStrecke(const TMediumInfo *medium, const std::vector<TAufnInfo *> &recordings, size_t &position)
{
    const TAufnInfo *r = recordings[position];
    const double end = r->TimeCode + r->Laenge;
    double stretch = FreeLengthOf(medium, r);
    ++position;
    if (position < recordings.size()) {
        const TAufnInfo *next = recordings[position];
        stretch += next->TimeCode - end;
        // The recursive call adds the next recording's own length, so just the gap before it is
        // added above.
        if (CountsAsRoom(next))
            stretch += FreieStrecke(medium, recordings, position);
    } else {
        stretch += MediumEnd(medium) - end;
    }
    return stretch;
}

std::optional<qint64> KleinsteLeerstelle(const TMediumInfo *medium, qint64 needed)
{
    const TKassettenInfo *cassette = medium ? medium->Kassette() : nullptr;
    // When Laenge less BandBelegt is below the need, the walk is not made at all.
    if (!cassette || cassette->Laenge - cassette->BandBelegt < needed)
        return std::nullopt;
    const std::vector<TAufnInfo *> recordings = RecordingsOf(medium);
    if (recordings.empty())
        return cassette->Laenge >= needed ? std::optional<qint64>(cassette->Laenge) : std::nullopt;
    std::optional<qint64> best;
    const auto consider = [&](double stretch) {
        // Rounding comes before the test, so a stretch of 3599.6 seconds meets a need of 3600. Of
        // the stretches 1200, 5400 and 3700, that need gives 3700.
        const qint64 whole = qint64(std::nearbyint(stretch));
        if (whole >= needed && (!best || whole < *best))
            best = whole;
    };
    // The leading stretch has to come first, as it may move position past free recordings; the
    // loop starts where it stopped.
    size_t position = 0;
    if (const std::optional<double> leading = LeadingStretch(medium, recordings, position))
        consider(*leading);
    while (position < recordings.size())
        consider(FreieStrecke(medium, recordings, position));
    return best;
}

std::optional<qint64> ExternalMediumRoomKB(const TMediumInfo *medium)
{
    const TExtMedInfo *external
        = medium && medium->MedienArt == MediumKindExternal ? medium->ExtMed() : nullptr;
    if (!external || external->Verfuegbar <= 0)
        return std::nullopt;
    return qint64(external->Verfuegbar);
}

qint64 NeededTape(const TMediumInfo *cassette, qint64 playingSeconds, bool longPlay)
{
    if (!longPlay)
        return playingSeconds;
    // At a factor of 2, 5400 playing seconds need 2700 seconds of tape.
    return qint64(
        std::nearbyint(double(playingSeconds) / FactorOf(cassette ? cassette->Kassette() : nullptr)));
}

bool CassetteMeetsConditions(const TMediumInfo *medium, const TCassetteConditions &conditions)
{
    // The medium must not be null. One that is no cassette passes, so the caller has to check the
    // kind itself.
    const TKassettenInfo *cassette = medium->Kassette();
    if (!conditions.enabled || !cassette)
        return true;
    // Both bounds belong to the permitted range.
    if (conditions.lengthCondition
        && (cassette->Laenge < conditions.minLength || cassette->Laenge > conditions.maxLength))
        return false;
    return EntryTicked(conditions.videonormen, cassette->Videonorm)
        && EntryTicked(conditions.systeme, cassette->System)
        && EntryTicked(conditions.hersteller, cassette->Hersteller)
        && EntryTicked(conditions.typen, cassette->Typ);
}

// An erasable recording still counts as a title here, although its tape counts as room, unless it
// is a free LongPlay area.
int RealRecordingCount(const TMediumInfo *medium)
{
    int count = 0;
    for (const TAufnInfo *r : RecordingsOf(medium)) {
        if (!IsFreeLongPlayArea(r))
            ++count;
    }
    return count;
}

std::vector<TFreeCapacityHit> FindFreeCapacities(const TFreeCapacityQuery &query)
{
    std::vector<TFreeCapacityHit> hits;
    const TSortList &media = MediaInNumberOrder();
    const qint64 wanted = qint64(query.wantedMinutes) * 60;
    ProgressLine->Start(media.Count());
    try {
        for (int i = 0; i < media.Count(); ++i) {
            // Stepping comes before any continue, so media that are passed over count too and the
            // steps add up to the total given to Start.
            ProgressLine->Step();
            auto *medium = media.Item<TMediumInfo>(i);
            if (medium->MedienArt == MediumKindCassette) {
                if (!CassetteMeetsConditions(medium, query.conditions))
                    continue;
                // The factor differs between cassettes, so the same wish can need a different
                // length of tape on each.
                const qint64 needed = NeededTape(medium, wanted, query.longPlay);
                const std::optional<qint64> stretch = KleinsteLeerstelle(medium, needed);
                if (!stretch)
                    continue;
                // Back from tape to playing time: a stretch of 3000 seconds at a factor of 2 is
                // listed as 6000.
                const qint64 value = query.longPlay
                    ? qint64(std::nearbyint(double(*stretch) * FactorOf(medium->Kassette())))
                    : *stretch;
                hits.push_back({ medium, value, false, RealRecordingCount(medium) });
            } else if (medium->MedienArt == MediumKindExternal && query.externalMedia) {
                if (const std::optional<qint64> room = ExternalMediumRoomKB(medium))
                    hits.push_back({ medium, *room, true, RealRecordingCount(medium) });
            }
        }
    } catch (...) {
        // Finish also runs before the rethrow, so an exception does not leave the progress line
        // started.
        ProgressLine->Finish();
        throw;
    }
    ProgressLine->Finish();
    // Numbers as numbers; the stable sort keeps number order among equals.
    std::stable_sort(hits.begin(), hits.end(), [](const TFreeCapacityHit &a, const TFreeCapacityHit &b) {
        // Seconds and KB cannot be compared, so the unit decides before the value does.
        if (a.isSize != b.isSize)
            return !a.isSize;
        return a.value < b.value;
    });
    return hits;
}

std::vector<TFreeStretch> LeerstellenListe(TMediumInfo *medium, qint64 needed)
{
    std::vector<TFreeStretch> stretches;
    const TKassettenInfo *cassette = medium ? medium->Kassette() : nullptr;
    if (!cassette)
        return stretches;
    const std::vector<TAufnInfo *> recordings = RecordingsOf(medium);
    const auto collect = [&](double start, double length, int timeFormat) {
        const qint64 whole = qint64(std::nearbyint(length));
        if (whole >= needed)
            stretches.push_back({ medium, start, whole, timeFormat });
    };
    if (recordings.empty()) {
        collect(0, cassette->Laenge, 0);
        return stretches;
    }
    size_t position = 0;
    if (const std::optional<double> leading = LeadingStretch(medium, recordings, position))
        collect(0, *leading, recordings.front()->TimeFormat);
    while (position < recordings.size()) {
        // The recording is fetched before FreieStrecke moves position, because the start and the
        // time format come from the one where the run begins.
        const TAufnInfo *r = recordings[position];
        const double length = FreieStrecke(medium, recordings, position);
        collect(r->TimeCode + r->Laenge, length, r->TimeFormat);
    }
    return stretches;
}

std::vector<TFreeStretch> CollectFreeStretches(
    const std::vector<TFreeCapacityHit> &hits, int wantedMinutes, bool longPlay)
{
    std::vector<TFreeStretch> all;
    for (const TFreeCapacityHit &hit : hits) {
        const TKassettenInfo *cassette = hit.medium->Kassette();
        if (!cassette)
            continue;
        // Worked out again from the minutes, since the value of a LongPlay hit is playing time and
        // not tape.
        const qint64 needed = NeededTape(hit.medium, qint64(wantedMinutes) * 60, longPlay);
        if (cassette->Laenge - cassette->BandBelegt < needed)
            continue;
        const std::vector<TFreeStretch> own = LeerstellenListe(hit.medium, needed);
        all.insert(all.end(), own.begin(), own.end());
    }
    // Stretches equal in length and start stay in the order of the hits, as the sort is stable.
    std::stable_sort(all.begin(), all.end(), [](const TFreeStretch &a, const TFreeStretch &b) {
        if (a.length != b.length)
            return a.length < b.length;
        return a.start < b.start;
    });
    return all;
}
