/*
 * Decides which recordings pass the search filters. FilterEinrichten must run first: it works out
 * the active filters, sorts them into those tested on the recording and those tested on its
 * medium, and turns each selection into a form that is quick to look up. FilterDurchlauf then
 * walks the recordings in title order, tries RecordingPasses before the medium's tests and hands
 * each hit to the callback. A medium's verdict is kept for the length of one walk and shared by
 * its recordings.
 */
#include "SearchFilterPass.h"

#include "MediumDetails.h"
#include "ProgressIndicator.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"

#include <algorithm>

namespace {

// A missing entry becomes -1, so it passes a filter only if -1 itself was selected.
qint32 NumberOf(const TLookupInfo *entry)
{
    return entry ? entry->LfdNr : -1;
}

// Entry numbers are counted up from 1, so a selection's numbers lie close;
// a span this wide takes 128 KB of bits.
constexpr qint64 bitmapSpan = qint64(1) << 20;

// The box filters that test a value of the recording's medium.
bool IsMediumFilter(int filter)
{
    // Needs the numbers from FltKasSysteme to FltDvdTypen to be one block of medium filters. A
    // recording's filter numbered in between would end in MediumFilterValue and yield -1.
    return filter == FltStandorte || filter == FltProjekte
        || (filter >= FltKasSysteme && filter <= FltDvdTypen);
}

struct ProgressGuard
{
    explicit ProgressGuard(int count) { ProgressLine->Start(count); }
    ~ProgressGuard() { ProgressLine->Finish(); }
};

} // namespace

TSet40 DefaultActivationSet()
{
    return TSet40 { FltKategorien, FltStandorte, FltProjekte, FltMedienArt, FltAufnDatum, FltLongPlay };
}

TSet40 DefaultTitleChoice()
{
    return TSet40 { FltKategorien, FltStandorte };
}

// f.R says which date is tested: 1 takes V, 2 takes B, 3 is content with either and 4 wants both.
// f.M says how: matching D1, not after it, not before it, or between D1 and D2. Values outside
// these let the recording pass.
bool DatumPasst(TPartialDate V, TPartialDate B, const TDateFilter &f)
{
    int r = f.R;
    // With no second date there is only V to test, whatever f.R asks for.
    if (r > 1 && B == 0)
        r = 1;
    if (r == 1 || r == 2) {
        const TPartialDate x = r == 1 ? V : B;
        switch (f.M) {
        case 1:
            return PartialDatesMatch(x, f.D1);
        case 2:
            return PartialDateNotAfter(x, f.D1);
        case 3:
            return PartialDateNotBefore(x, f.D1);
        case 4:
            return PartialDateInRange(x, f.D1, f.D2);
        default:
            return true;
        }
    }
    if (r == 3) {
        switch (f.M) {
        case 1:
            // For a single day, 3 and 4 ask the same: D1 must lie between V and B.
            return PartialDateNotBefore(f.D1, V) && PartialDateNotAfter(f.D1, B);
        case 2:
            return PartialDateNotAfter(V, f.D1) || PartialDateNotAfter(B, f.D1);
        case 3:
            return PartialDateNotBefore(V, f.D1) || PartialDateNotBefore(B, f.D1);
        case 4:
            // With V in 2001, B in 2005 and a range from 2000 to 2003, this passes because V lies
            // inside. The stricter case 4 below fails, as B comes after D2.
            return PartialDateInRange(V, f.D1, f.D2) || PartialDateInRange(B, f.D1, f.D2);
        default:
            return true;
        }
    }
    if (r == 4) {
        switch (f.M) {
        case 1:
            return PartialDateNotBefore(f.D1, V) && PartialDateNotAfter(f.D1, B);
        case 2:
            return PartialDateNotAfter(V, f.D1) && PartialDateNotAfter(B, f.D1);
        case 3:
            return PartialDateNotBefore(V, f.D1) && PartialDateNotBefore(B, f.D1);
        case 4:
            return PartialDateNotBefore(V, f.D1) && PartialDateNotAfter(B, f.D2);
        default:
            return true;
        }
    }
    return true;
}

namespace {

// The entry number a filter of the medium's values tests.
qint32 MediumFilterValue(int filter, const TMediumInfo *m)
{
    switch (filter) {
    case FltStandorte:
        // Media without a location, and recordings without a medium, count under the "no
        // assignment" entry, so the user can select them. For projects 0 plays that part.
        return m && m->Standort ? m->Standort->LfdNr : StandortKeineZuordnung()->LfdNr;
    case FltProjekte:
        return m && m->Projekt ? m->Projekt->LfdNr : 0;
    case FltKasSysteme:
        return NumberOf(KassSystemOf(m));
    case FltKasHersteller:
        return NumberOf(KassHerstellerOf(m));
    case FltKasTypen:
        return NumberOf(KassTypOf(m));
    case FltVideonormen:
        return NumberOf(KassVideonormOf(m));
    case FltExtSysteme:
        return NumberOf(ExtSystemOf(m));
    case FltExtHersteller:
        return NumberOf(ExtHerstellerOf(m));
    case FltExtTypen:
        return NumberOf(ExtTypOf(m));
    case FltGenArten:
        return m ? NumberOf(m->Art) : -1;
    case FltDvdSysteme:
        return NumberOf(DvdSystemOf(m));
    case FltDvdHersteller:
        return NumberOf(DvdHerstellerOf(m));
    case FltDvdTypen:
        return NumberOf(DvdTypOf(m));
    default:
        return -1;
    }
}

} // namespace

qint32 FilterValue(int filter, const TAufnInfo *r)
{
    if (IsMediumFilter(filter))
        return MediumFilterValue(filter, r->Medium);
    switch (filter) {
    case FltKategorien:
        return r->Kategorie ? r->Kategorie->LfdNr : -1;
    case FltKlassen:
        return NumberOf(r->Klasse);
    case FltAufnGeraete:
        return NumberOf(r->AufnGeraet);
    case FltSprachen:
        // Gives the first sound channel only; RecordingPasses tests languages itself because it
        // must look at both.
        return NumberOf(r->TonKanalA);
    case FltBildInfos:
        return NumberOf(r->BildInfo);
    case FltBildQ:
        return NumberOf(r->BildQualitaet);
    case FltTonInfos:
        return NumberOf(r->TonInfo);
    case FltTonQ:
        return NumberOf(r->TonQualitaet);
    default:
        return -1;
    }
}

// Builds the whole state anew, so one object can serve several searches in turn.
void SearchFilterPass::FilterEinrichten(const TSet40 &choice, const TSet40 &activation,
    const SelectionSource &selections, const TSet40 &mediaKinds, const TDateFilter &dates)
{
    m_active.Clear();
    // A filter works only if it is both chosen and switched on.
    for (int n = 1; n <= FilterCount; ++n) {
        if (choice.Contains(n) && activation.Contains(n))
            m_active.Include(n);
    }
    m_boxFilters.clear();
    m_mediumFilters.clear();
    for (int n = 1; n <= BoxFilterCount; ++n) {
        Selection &chosen = m_selections[size_t(n)];
        // Cleared for inactive filters as well, so no selection of an earlier search stays behind.
        chosen = Selection {};
        if (!m_active.Contains(n))
            continue;
        // Without a source, or with nothing selected, the selection stays empty and the active
        // filter lets no recording through.
        TDynSet selection;
        if (selections)
            selections(n, selection);
        std::vector<qint32> values;
        for (int i = 0; i < selection.Count(); ++i)
            values.push_back(selection.Items(i));
        std::sort(values.begin(), values.end());
        // Subtracted in 64 bits, since the distance between two 32-bit numbers may not fit into
        // 32.
        if (!values.empty() && qint64(values.back()) - values.front() < bitmapSpan) {
            chosen.base = values.front();
            // For the numbers 3 and 70 the base is 3 and 67 / 64 + 1 gives two words; 70 is then
            // bit 3 of the second word.
            chosen.bits.assign(size_t(values.back() - chosen.base) / 64 + 1, 0);
            for (const qint32 value : values)
                chosen.bits[size_t(value - chosen.base) / 64] |= std::uint64_t(1)
                    << ((value - chosen.base) % 64);
        } else {
            chosen.sorted = std::move(values);
        }
        // Categories go into neither list because RecordingPasses tests them by itself before the
        // others.
        if (IsMediumFilter(n))
            m_mediumFilters.push_back(n);
        else if (n != FltKategorien)
            m_boxFilters.push_back(n);
    }
    m_mediaKinds = mediaKinds;
    m_dates = dates;
    // Without a first date there is nothing to compare with, so the date filter is off even if a
    // second date is given.
    if (m_dates.D1 == 0)
        m_active.Exclude(FltAufnDatum);
}

bool SearchFilterPass::InSelection(int filter, qint32 value) const
{
    const Selection &chosen = m_selections[size_t(filter)];
    // No bits means the numbers were too far apart or there were none; both cases are answered
    // from the sorted list.
    if (chosen.bits.empty())
        return std::binary_search(chosen.sorted.begin(), chosen.sorted.end(), value);
    const qint64 offset = qint64(value) - chosen.base;
    // Numbers below the base, such as -1, give a negative offset and must be turned away before
    // they index the bits.
    if (offset < 0 || offset >= qint64(chosen.bits.size()) * 64)
        return false;
    return (chosen.bits[size_t(offset / 64)] >> (offset % 64)) & 1;
}

bool SearchFilterPass::RecordingPasses(const TAufnInfo *r) const
{
    // Free LongPlay areas are never hits.
    if (!r->Kategorie || r->Kategorie->LfdNr == 0)
        return false;
    if (m_active.Contains(FltKategorien) && !InSelection(FltKategorien, r->Kategorie->LfdNr))
        return false;
    if (m_active.Contains(FltLongPlay) && IsLongPlay(r->AufnOpts))
        return false;
    if (m_active.Contains(FltAufnDatum) && !DatumPasst(r->VonDatum, r->BisDatum, m_dates))
        return false;
    for (const int n : m_boxFilters) {
        if (n == FltSprachen) {
            // One matching channel is enough; a recording fails only when neither language is
            // selected.
            if (!InSelection(n, NumberOf(r->TonKanalA)) && !InSelection(n, NumberOf(r->TonKanalB)))
                return false;
        } else if (!InSelection(n, FilterValue(n, r))) {
            return false;
        }
    }
    return true;
}

bool SearchFilterPass::MediumPasses(const TMediumInfo *m) const
{
    // Counts the tests really made, so a verdict reused in FilterDurchlauf does not add to it.
    ++m_mediumTests;
    // A recording without a medium fails whenever the media kind is filtered.
    if (m_active.Contains(FltMedienArt) && !(m && m_mediaKinds.Contains(m->MedienArt)))
        return false;
    for (const int n : m_mediumFilters) {
        if (!InSelection(n, MediumFilterValue(n, m)))
            return false;
    }
    return true;
}

// Judges a single recording without remembering the medium's verdict.
bool SearchFilterPass::Passes(const TAufnInfo *r) const
{
    return RecordingPasses(r) && MediumPasses(r->Medium);
}

// Returns whether anything passed; with an empty callback that is all it does. The count is read
// once before the loop, so the callback must not remove recordings from the list.
bool SearchFilterPass::FilterDurchlauf(const std::function<void(TAufnInfo *)> &test) const
{
    const TSortList &recordings = RecordingsByTitle();
    ProgressGuard progress(recordings.Count());
    m_mediumTests = 0;
    // Each medium's verdict by its number, judged at its first recording:
    // ten recordings a medium meet their medium's thirteen tests once, and
    // the medium's details are read once instead of all over the pass.
    struct Verdict
    {
        const TMediumInfo *medium = nullptr;
        bool passes = false;
    };
    std::vector<Verdict> verdicts;
    constexpr qint32 verdictLimit = qint32(1) << 22;
    const auto mediumPasses = [&](const TMediumInfo *m) {
        // Media that are missing or have a negative or very high number are judged afresh each
        // time, which keeps the table's size bounded.
        if (!m || m->LfdNr < 0 || m->LfdNr >= verdictLimit)
            return MediumPasses(m);
        // At least doubling the table avoids a resize for each slightly higher number.
        if (size_t(m->LfdNr) >= verdicts.size())
            verdicts.resize(std::max(size_t(m->LfdNr) + 1, verdicts.size() * 2));
        Verdict &verdict = verdicts[size_t(m->LfdNr)];
        // Numbers name one medium each; one not stored yet shares none.
        if (verdict.medium != m) {
            verdict.medium = m;
            verdict.passes = MediumPasses(m);
        }
        return verdict.passes;
    };
    // The record's fields the tests read lie before its texts (up to
    // AufnOpts); a record starts anywhere within a line.
    const TAufnInfo layout;
    // The extra 63 bytes cover a record that starts late in a line. With 100 tested bytes the
    // bound is 163 and the loop below fetches at 0, 64 and 128: three lines, as many as such a
    // record can touch.
    const std::ptrdiff_t testedBytes
        = reinterpret_cast<const char *>(&layout.AufnOpts + 1) - reinterpret_cast<const char *>(&layout) + 63;
    constexpr int prefetchDistance = 16;
    bool passed = false;
    const int count = recordings.Count();
    for (int i = 0; i < count; ++i) {
        ProgressLine->Step();
        // Title order visits the records all over memory: fetch those a few
        // steps ahead while this one is tested, and their media a little
        // later. Only the lines the tests read: fetching the whole record
        // (its texts behind) fills the processor's queue of fetches, and
        // every further fetch then waits for a line nobody reads here.
        if (i + prefetchDistance < count) {
            const char *ahead = static_cast<const char *>(recordings.Items(i + prefetchDistance));
            // A prefetch is only a hint and cannot fault, so reaching a little past the tested
            // fields does no harm.
            for (std::ptrdiff_t line = 0; line < testedBytes; line += 64)
                __builtin_prefetch(ahead + line);
        }
        if (i + 8 < count) {
            // Reading Medium here touches a record whose lines were requested eight steps ago, so
            // the read itself should seldom have to wait.
            if (const TMediumInfo *medium = recordings.Item<TAufnInfo>(i + 8)->Medium)
                __builtin_prefetch(medium);
        }
        TAufnInfo *r = recordings.Item<TAufnInfo>(i);
        // The medium is looked at only once the recording's own values have passed.
        if (!RecordingPasses(r) || !mediumPasses(r->Medium))
            continue;
        passed = true;
        if (test)
            test(r);
    }
    return passed;
}
