#pragma once

#include <QSet>
#include <QtGlobal>

#include <optional>
#include <vector>

struct TAufnInfo;
struct TMediumInfo;

// Where a cassette still has room: the stretches of tape not taken by
// recordings (free LongPlay areas and erasable recordings count as room),
// the smallest stretch that holds a wanted length, and the search over the
// catalogue that lists the media best fit first. Lengths are seconds; the
// room of an external medium is a size in KB and is never mixed with them.

// The stretch after the recording at the position of the medium's list
// (its own free length, the gap behind it and, while the next recording is
// free too, what follows that); the position moves past what was counted.
double FreieStrecke(const TMediumInfo *medium, const std::vector<TAufnInfo *> &recordings, size_t &position);

// The smallest stretch of at least the needed seconds on a cassette, whole
// seconds; nothing when none is that long or the medium is no cassette.
std::optional<qint64> KleinsteLeerstelle(const TMediumInfo *medium, qint64 needed);

// The room of an external medium in KB (its available value); nothing for
// other kinds or when nothing is available.
std::optional<qint64> ExternalMediumRoomKB(const TMediumInfo *medium);

// The conditions a cassette must meet when they are switched on. The
// entry sets hold the numbers of the lookup entries ticked (-1 the none
// entry); an unset set does not count.
struct TCassetteConditions
{
    bool enabled = false;
    qint64 minLength = 0; // seconds
    qint64 maxLength = 999999;
    bool lengthCondition = false;
    std::optional<QSet<int>> videonormen;
    std::optional<QSet<int>> systeme;
    std::optional<QSet<int>> hersteller;
    std::optional<QSet<int>> typen;
};

struct TFreeCapacityQuery
{
    int wantedMinutes = 0;
    bool longPlay = false; // the wanted length is played in LongPlay
    bool externalMedia = false;
    TCassetteConditions conditions;
};

// One listed medium.
struct TFreeCapacityHit
{
    TMediumInfo *medium = nullptr;
    // Cassettes: the fitting stretch in playing seconds (for LongPlay the
    // tape times the cassette's factor). External media: their room in KB.
    qint64 value = 0;
    bool isSize = false;
    int titles = 0; // recordings less free LongPlay areas
};

// The tape the wanted playing seconds take on the cassette: for LongPlay
// divided by its factor (a factor of 0 counts as 1), rounded.
qint64 NeededTape(const TMediumInfo *cassette, qint64 playingSeconds, bool longPlay);
// Whether the cassette meets the conditions (always true when they are off).
bool CassetteMeetsConditions(const TMediumInfo *medium, const TCassetteConditions &conditions);
// The media in number order with a fitting stretch, one progress step per
// medium; sorted with the cassettes first by their value, then the external
// media by their room, each ascending (best fit first), ties in number order.
std::vector<TFreeCapacityHit> FindFreeCapacities(const TFreeCapacityQuery &query);
// The recordings of the medium less its free LongPlay areas.
int RealRecordingCount(const TMediumInfo *medium);

// One stretch of tape for the printed list.
struct TFreeStretch
{
    TMediumInfo *medium = nullptr;
    double start = 0; // seconds
    qint64 length = 0; // seconds of tape
    int timeFormat = 0; // of the recording before it (the first one for a leading stretch)
};

// The stretches of at least the needed seconds of one cassette.
std::vector<TFreeStretch> LeerstellenListe(TMediumInfo *medium, qint64 needed);
// The stretches of the listed cassettes whose room holds the needed tape,
// sorted by length, equal lengths by start.
std::vector<TFreeStretch> CollectFreeStretches(
    const std::vector<TFreeCapacityHit> &hits, int wantedMinutes, bool longPlay);
