/*
 * Works out how a cassette's tape is used and whether a recording may go at a given place.
 * ComputeCassetteOccupancy walks the medium's list once and writes the totals into its
 * TKassettenInfo; CheckRecordingPlacement reads Spielzeit from there, so the figures must be
 * computed first. The walk measures gaps from one entry to the next and so needs the list in
 * position order, which ResortMediumRecordings restores before it recomputes. For LongPlay the
 * tape taken is the playing length divided by LPFaktor.
 */
#include "CassetteOccupancy.h"

#include "ChangeHub.h"
#include "Database.h"
#include "DeletionCounters.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMyTable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

bool CountsAsFree(const TAufnInfo *recording)
{
    return IsFreeLongPlayArea(recording) || RecordingIsErasable(recording);
}

qint64 WholeSecondsUp(double seconds)
{
    return qint64(std::ceil(seconds));
}

// The tape a recording takes, in whole seconds: its playing length, or for
// LongPlay that length divided by the factor, halves to the even second.
qint64 TapeOf(const TAufnInfo *recording, qint64 length, float factor)
{
    // A factor of 0 would divide by zero, so LongPlay then takes its full length. With factor 2, 5
    // s give 2.5 and so 2, while 7 s give 3.5 and so 4.
    if (!RecordingIsLongPlay(recording) || factor == 0)
        return length;
    return qint64(std::nearbyint(double(length) / double(factor)));
}

// Some other recording that counts as occupied holds the position strictly
// inside its tape.
bool PositionInsideOther(const TMediumInfo *medium, const TAufnInfo *recording, double position, float factor)
{
    for (const TAufnInfo *other : RecordingsOf(medium)) {
        if (other == recording || CountsAsFree(other))
            continue;
        const double start = other->TimeCode;
        const double tape
            = RecordingIsLongPlay(other) && factor != 0 ? other->Laenge / factor : other->Laenge;
        // Both ends are exclusive, so recordings may touch: with another one from 100 to 150, the
        // position 120 is inside but 100 and 150 are not.
        if (start < position && position < start + tape)
            return true;
    }
    return false;
}

// Some other occupied recording lies within [start, end]: the new one covers
// it or takes exactly its place, without either end falling inside it.
bool CoversOther(
    const TMediumInfo *medium, const TAufnInfo *recording, double start, double end, float factor)
{
    for (const TAufnInfo *other : RecordingsOf(medium)) {
        if (other == recording || CountsAsFree(other))
            continue;
        const double otherStart = other->TimeCode;
        const double tape
            = RecordingIsLongPlay(other) && factor != 0 ? other->Laenge / factor : other->Laenge;
        // An entry without tape cannot be covered. A new recording from 0 to 200 covers one from
        // 50 to 100, though neither 0 nor 200 lies inside that.
        if (tape > 0 && start < otherStart + tape && otherStart < end)
            return true;
    }
    return false;
}

} // namespace

std::vector<TAufnInfo *> RecordingsOf(const TMediumInfo *medium)
{
    std::vector<TAufnInfo *> recordings;
    recordings.reserve(size_t(medium->AufnListe.Count()));
    for (int i = 0; i < medium->AufnListe.Count(); ++i)
        recordings.push_back(medium->AufnListe.Item<TAufnInfo>(i));
    return recordings;
}

bool IsFreeLongPlayArea(const TAufnInfo *recording)
{
    return recording && recording->Kategorie && recording->Kategorie->LfdNr == 0;
}

void ComputeCassetteOccupancy(TMediumInfo *medium)
{
    if (!medium)
        return;
    TKassettenInfo *cassette = medium->Kassette();
    if (!cassette) {
        for (int i = 0; i < medium->AufnListe.Count(); ++i)
            medium->AufnListe.Item<TAufnInfo>(i)->LaufNr = i + 1;
        return;
    }

    const float factor = cassette->LPFaktor;
    qint64 bandBelegt = 0;
    qint64 zeitBelegt = 0;
    qint64 bandRest = cassette->Laenge;
    qint64 maxFrei = 0;
    qint64 spielzeit = 0;
    if (medium->AufnListe.Count() == 0) {
        maxFrei = cassette->Laenge;
        spielzeit = cassette->Laenge;
    } else {
        qint64 end = 0;
        qint64 gap = 0;
        int running = 1;
        // Example without LongPlay: 10800 s of tape, recordings at 0 (3600 s) and at 5400 (1800
        // s). The gap before the second is 1800, bandRest ends at 5400 and spielzeit at 10800; the
        // tail from 7200 on is 3600 and becomes maxFrei.
        for (TAufnInfo *recording : RecordingsOf(medium)) {
            const qint64 length = WholeSecondsUp(recording->Laenge);
            const qint64 start = WholeSecondsUp(recording->TimeCode);
            const qint64 tape = TapeOf(recording, length, factor);
            bandRest -= tape;
            if (end < start)
                gap += start - end;
            // A free entry adds its tape to the running gap, so the space before, in and after it
            // counts as one piece; an occupied entry closes the gap.
            if (CountsAsFree(recording)) {
                gap += tape;
            } else {
                maxFrei = std::max(maxFrei, gap);
                gap = 0;
                bandBelegt += tape;
                zeitBelegt += length;
            }
            end = start + length;
            // Free LongPlay areas get no number and leave no hole in the sequence; erasable
            // recordings are numbered like the others.
            if (!IsFreeLongPlayArea(recording))
                recording->LaufNr = running++;
        }
        spielzeit = zeitBelegt + bandRest;
        if (spielzeit > end) {
            gap += spielzeit - end;
            maxFrei = std::max(maxFrei, gap);
        }
    }
    // Keeps the largest gap within the tape that is left, and at 0 when the recordings take more
    // tape than the cassette has.
    maxFrei = std::max<qint64>(std::min(maxFrei, bandRest), 0);

    cassette->BandBelegt = qint32(bandBelegt);
    cassette->ZeitBelegt = qint32(zeitBelegt);
    cassette->BandRest = qint32(bandRest);
    cassette->Spielzeit = qint32(spielzeit);
    cassette->MaxFrei = qint32(maxFrei);
}

void UpdateCassetteOccupancy(TMediumInfo *medium)
{
    if (!medium)
        return;
    ComputeCassetteOccupancy(medium);
    NotifyMediumChanged(medium);
}

void ResortMediumRecordings(TMediumInfo *medium)
{
    if (!medium)
        return;
    medium->AufnListe.Resort();
    UpdateCassetteOccupancy(medium);
}

double MediumEndPosition(const TMediumInfo *medium)
{
    if (!medium || medium->AufnListe.Count() == 0)
        return 0;
    const auto *last = static_cast<const TAufnInfo *>(medium->AufnListe.Last());
    return last->TimeCode + last->Laenge;
}

int CheckRecordingPlacement(
    TAufnInfo *recording, bool newLongPlay, bool oldLongPlay, double start, double length)
{
    const TMediumInfo *medium = recording ? recording->Medium : nullptr;
    const TKassettenInfo *cassette = medium ? medium->Kassette() : nullptr;
    if (!cassette)
        return 0;
    const float factor = cassette->LPFaktor;
    // The length is converted only when the mode changes: with factor 2, 3600 becomes 1800 on
    // switching to LongPlay, and 1800 becomes 3600 on switching back.
    if (newLongPlay != oldLongPlay && factor != 0) {
        if (newLongPlay)
            length /= factor;
        if (oldLongPlay)
            length *= factor;
    }
    const double end = start + length;
    if (!(cassette->Spielzeit > start))
        return 1;
    if (end > cassette->Spielzeit)
        return 2;
    if (PositionInsideOther(medium, recording, start, factor))
        return 3;
    if (PositionInsideOther(medium, recording, end, factor))
        return 4;
    if (CoversOther(medium, recording, start, end, factor))
        return 4;
    return 0;
}
