#pragma once

#include "TDynSet.h"
#include "TPartialDate.h"
#include "TSet40.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct TAufnInfo;
struct TMediumInfo;

// The filter numbers of the search window. 1 to 21 test one value of a
// recording or its medium against the selection of their filter box; 22 the
// medium's kind, 23 the recording's dates, 24 the LongPlay option.
enum TSearchFilter : int {
    FltKategorien = 1,
    FltKlassen = 2,
    FltStandorte = 3,
    FltProjekte = 4,
    FltAufnGeraete = 5,
    FltKasSysteme = 6,
    FltKasHersteller = 7,
    FltKasTypen = 8,
    FltVideonormen = 9,
    FltExtSysteme = 10,
    FltExtHersteller = 11,
    FltExtTypen = 12,
    FltGenArten = 13,
    FltDvdSysteme = 14,
    FltDvdHersteller = 15,
    FltDvdTypen = 16,
    FltSprachen = 17,
    FltBildInfos = 18,
    FltBildQ = 19,
    FltTonInfos = 20,
    FltTonQ = 21,
    FltMedienArt = 22,
    FltAufnDatum = 23,
    FltLongPlay = 24,
};
inline constexpr int BoxFilterCount = 21;
inline constexpr int FilterCount = 24;

// The defaults of the window's filter sets.
TSet40 DefaultActivationSet(); // {1, 3, 4, 22, 23, 24}
TSet40 DefaultTitleChoice(); // {1, 3}

// The date filter's input: the two entered dates and the radio groups
// "Aufnahme-Datum: " (M: 1 exact, 2 up to, 3 from, 4 range) and
// "... berücksichtigen: " (R: 1 Von-Datum, 2 Bis-Datum, 3 partly, 4 wholly).
struct TDateFilter
{
    TPartialDate D1 = 0;
    TPartialDate D2 = 0;
    int M = 1;
    int R = 1;
};

// The date test of filter 23 on a recording's Von-Datum V and Bis-Datum B.
// Without a Bis-Datum the recording is judged by its Von-Datum alone.
bool DatumPasst(TPartialDate V, TPartialDate B, const TDateFilter &filter);

// The entry number that filter 1 to 21 tests (filter 17: channel A); the
// none entries and a recording without medium give -1, location and
// project of a medium without one their pseudo entries' numbers.
qint32 FilterValue(int filter, const TAufnInfo *recording);

// The set-up and the pass of the filters. The set-up takes what the window's
// controls hold at the start of a search; the pass then visits every
// recording in title order and hands those that pass to the tab's test.
class SearchFilterPass
{
public:
    // The selection of filter box n (1 to 21) as entry numbers.
    using SelectionSource = std::function<void(int filter, TDynSet &selection)>;

    // The active filters are the tab's choice within the activation set;
    // the date filter drops out when D1 is no date.
    void FilterEinrichten(const TSet40 &choice, const TSet40 &activation, const SelectionSource &selections,
        const TSet40 &mediaKinds, const TDateFilter &dates);

    const TSet40 &ActiveFilters() const { return m_active; }
    bool Passes(const TAufnInfo *recording) const;

    // Hands each passing recording to the test, stepping the progress
    // indicator once per recording; false when none passed.
    bool FilterDurchlauf(const std::function<void(TAufnInfo *)> &test) const;
    // How often the last pass tested a medium's values: once for each
    // medium whose recordings reached that test.
    int MediumTests() const { return m_mediumTests; }

private:
    bool InSelection(int filter, qint32 value) const;
    // The tests of the recording's own values, and those of its medium's
    // (filters 3, 4, 6 to 16 and 22): a pass judges each medium once for
    // all its recordings.
    bool RecordingPasses(const TAufnInfo *recording) const;
    bool MediumPasses(const TMediumInfo *medium) const;

    TSet40 m_active;
    TSet40 m_mediaKinds;
    TDateFilter m_dates;
    // The selections of filters 1 to 21 as one bit per entry number from
    // the smallest chosen one: a hundred thousand recordings meet twenty
    // boxes in a few milliseconds. Numbers spread too far for that are
    // sorted for halving instead.
    struct Selection
    {
        qint32 base = 0;
        std::vector<std::uint64_t> bits;
        std::vector<qint32> sorted;
    };
    std::array<Selection, BoxFilterCount + 1> m_selections;
    // Filters 2 to 21 that are active, in the order they are tested: those
    // of the recording's values and those of its medium's.
    std::vector<int> m_boxFilters;
    std::vector<int> m_mediumFilters;
    mutable int m_mediumTests = 0;
};
