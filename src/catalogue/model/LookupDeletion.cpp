/*
 * Deletes an entry of a lookup list and points everything that refers to it to a replacement, or
 * to the list's none entry. The functions at the end each describe where one list is used: slots
 * of media, fields of recordings or the person functions. DeleteLookupEntry does the work for all
 * of them: it finds the users, writes them and the deletion in one transaction, then drops the
 * entry from the cache and notifies. Media and categories are saved from memory and so change
 * before the commit, with an undo list; recordings are written field by field and change in memory
 * afterwards.
 */
#include "LookupDeletion.h"

#include "CatalogueSchema.h"
#include "ChangeHub.h"
#include "Database.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TSortList.h"

#include <QList>
#include <QVariantList>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using MediumSlots = std::function<void(TMediumInfo *, std::vector<TLookupInfo **> &)>;

// Ties a member of the recording to the column that stores it. Both must name the same value,
// since the member finds the users and the column receives the new number.
struct RecordingSlot
{
    TLookupInfo *TAufnInfo::*member;
    const char *field;
};

// What refers to the entries of one list.
struct References
{
    TLookupClass *cache = nullptr;
    // Appends the addresses of the pointers in a medium that can hold an entry of this list. Left
    // empty when no medium refers to the list.
    MediumSlots media;
    std::vector<RecordingSlot> recordings;
    // Set for the person functions, which are referred to by category slots and person links
    // instead of media or recordings.
    bool personFunctions = false;
};

// A recording that uses the entry, with just those members that held it, so that the others stay
// untouched after the commit.
struct RecordingChange
{
    TAufnInfo *recording;
    std::vector<TLookupInfo * TAufnInfo::*> members;
};

void DeleteLookupEntry(const References &refs, TLookupInfo *entry, TLookupInfo *replacement)
{
    TLookupClass *cache = refs.cache;
    // The none entry cannot be deleted, as it is what references fall back to. The entry must also
    // be the very object the cache holds under its number.
    if (!cache || !entry || entry == cache->NoneEntry() || cache->ByNumber(entry->LfdNr) != entry)
        return;
    // Without a usable replacement the references go to the none entry; replacing an entry by
    // itself counts as none given, since it is about to disappear.
    if (!replacement || replacement == entry)
        replacement = cache->NoneEntry();
    // In the tables "none" is stored as -1.
    const int replacementNumber = replacement == cache->NoneEntry() ? -1 : replacement->LfdNr;

    // Media are written whole from memory, so their places change first and
    // are put back when the transaction fails; recordings change in memory
    // only once it has committed.
    std::vector<std::pair<TLookupInfo **, TLookupInfo *>> undo;
    std::vector<TMediumInfo *> media;
    if (refs.media) {
        std::vector<TLookupInfo **> places;
        const TSortList &all = MediaByLfdNr();
        for (int i = 0; i < all.Count(); ++i) {
            auto *medium = all.Item<TMediumInfo>(i);
            places.clear();
            refs.media(medium, places);
            bool hit = false;
            for (TLookupInfo **slot : places) {
                if (*slot == entry) {
                    // Every matching place is noted, but the medium is listed once: a cassette
                    // with the same language on two sound tracks gives two undo steps and one
                    // save.
                    undo.emplace_back(slot, entry);
                    hit = true;
                }
            }
            if (hit)
                media.push_back(medium);
        }
    }
    std::vector<RecordingChange> recordings;
    QList<int> fields;
    if (!refs.recordings.empty()) {
        // This list runs parallel to refs.recordings, so index s below means the same slot in
        // both.
        for (const RecordingSlot &slot : refs.recordings)
            fields.append(RecordingFieldIndex(QLatin1String(slot.field)));
        const TSortList &all = RecordingsByLfdNr();
        for (int i = 0; i < all.Count(); ++i) {
            auto *recording = all.Item<TAufnInfo>(i);
            RecordingChange change { recording, {} };
            for (const RecordingSlot &slot : refs.recordings) {
                if (recording->*slot.member == entry)
                    change.members.push_back(slot.member);
            }
            if (!change.members.empty())
                recordings.push_back(std::move(change));
        }
    }
    std::vector<TKategorie *> categories;
    QList<std::pair<TPersInfo *, QList<std::pair<int, int>>>> links;

    // Serves only to reach the database; the one transaction covers the rows of all tables written
    // below.
    TMyTable *anchor = ModelTable(TableNames::Medien);
    try {
        engine::Transaction transaction(*anchor->database());
        // SaveMedium stores the medium as it stands in memory, so the pointers have to be changed
        // before the loop that saves.
        for (auto &[slot, old] : undo)
            *slot = replacement;
        for (TMediumInfo *medium : media)
            SaveMedium(medium);
        for (const RecordingChange &change : recordings) {
            QList<int> changedFields;
            QVariantList values;
            for (size_t s = 0; s < refs.recordings.size(); ++s) {
                // The members still hold the old entry at this point, so the same test finds them
                // again. If only TonKanalB has the deleted language, one field is written; if both
                // channels have it, both are, in a single update.
                if (change.recording->*refs.recordings[s].member == entry) {
                    changedFields.append(fields.at(qsizetype(s)));
                    values.append(replacementNumber);
                }
            }
            UpdateRecordingFields(change.recording->LfdNr, changedFields, values);
        }
        if (refs.personFunctions) {
            const TSortList &all = CategoriesByNumber();
            for (int i = 0; i < all.Count(); ++i) {
                auto *category = all.Item<TKategorie>(i);
                bool hit = false;
                for (int s = 0; s < TKategorie::PersGrpSlots; ++s) {
                    if (category->PersFkt(s) == entry) {
                        // Noted before the slot is changed, so that a failure further on also
                        // restores the categories handled so far.
                        undo.emplace_back(&category->PersFkt(s), entry);
                        category->PersFkt(s) = replacement;
                        hit = true;
                    }
                }
                if (hit) {
                    categories.push_back(category);
                    SaveCategory(category);
                }
            }
            for (int i = 0; i < PersCategoryCount(); ++i) {
                TPersInfo *category = PersCategoryAt(i);
                // Returns the links it moved as pairs of recording and person number, which are
                // needed after the commit to tell the hook and the views.
                if (category && category->links)
                    links.append({ category, category->links->ReplaceFkt(entry->LfdNr, replacementNumber) });
            }
        }
        // Last write of the transaction: by now the rows that used the number have been given the
        // replacement.
        cache->DeleteRow(entry);
        transaction.commit();
    } catch (...) {
        // Puts back the pointers in media and category slots. Recordings need no undo, because
        // their members have not been changed yet.
        for (auto it = undo.rbegin(); it != undo.rend(); ++it)
            *it->first = it->second;
        throw;
    }
    for (const RecordingChange &change : recordings) {
        for (TLookupInfo *TAufnInfo::*member : change.members)
            change.recording->*member = replacement;
    }
    // Comes after every reference in memory has been moved to the replacement; the entry is not
    // used again below.
    cache->Forget(entry);

    for (TMediumInfo *medium : media)
        NotifyMediumChanged(medium);
    // Numbers of recordings already notified, so that one with several moved person links is
    // announced once.
    std::set<int> told;
    for (const RecordingChange &change : recordings) {
        told.insert(change.recording->LfdNr);
        NotifyRecordingChanged(change.recording);
    }
    std::set<TPoolRef> refsTold;
    for (const auto &[category, moved] : links) {
        for (const auto &[recordingNumber, person] : moved) {
            // The hook wants a ref, and MakePoolRef is called only for numbers that a ref can
            // represent. Each person is reported once, however many links were moved.
            if (PersLinkHook && IsPoolRefRepresentable(category->number, person)) {
                const TPoolRef ref = MakePoolRef(category->number, person);
                if (refsTold.insert(ref).second)
                    PersLinkHook(ref);
            }
            // Skips only the notification of the recording. The hook above has had its turn, since
            // another person of the same recording may be new to it.
            if (!told.insert(recordingNumber).second)
                continue;
            if (TAufnInfo *recording = FindRecordingByLfdNr(recordingNumber))
                NotifyRecordingChanged(recording);
        }
    }
}

// The places of a medium of one kind whose details are of type D.
template<class D>
MediumSlots KindSlots(int kind, std::function<void(D &, std::vector<TLookupInfo **> &)> pick)
{
    return [kind, pick](TMediumInfo *medium, std::vector<TLookupInfo **> &places) {
        // The type of the details alone is not enough: DVDs and external media both use
        // TExtMedInfo, but their systems, makers and types are separate lists.
        if (medium->MedienArt != kind)
            return;
        if (auto *details = dynamic_cast<D *>(medium->Details.get()))
            pick(*details, places);
    };
}

MediumSlots CassetteSlot(TLookupInfo *TKassettenInfo::*member)
{
    return KindSlots<TKassettenInfo>(MediumKindCassette,
        [member](TKassettenInfo &k, std::vector<TLookupInfo **> &places) { places.push_back(&(k.*member)); });
}

MediumSlots CarrierSlot(int kind, TLookupInfo *TExtMedInfo::*member)
{
    return KindSlots<TExtMedInfo>(kind,
        [member](TExtMedInfo &e, std::vector<TLookupInfo **> &places) { places.push_back(&(e.*member)); });
}

MediumSlots EveryMediumSlot(TLookupInfo *TMediumInfo::*member)
{
    return [member](TMediumInfo *medium, std::vector<TLookupInfo **> &places) {
        places.push_back(&(medium->*member));
    };
}

void DeleteRecordingEntry(
    TLookupClass *cache, std::vector<RecordingSlot> places, TLookupInfo *entry, TLookupInfo *replacement)
{
    // Neither media nor person functions are filled in, so DeleteLookupEntry passes over those
    // steps.
    References refs;
    refs.cache = cache;
    refs.recordings = std::move(places);
    DeleteLookupEntry(refs, entry, replacement);
}

void DeleteMediumEntry(TLookupClass *cache, MediumSlots places, TLookupInfo *entry, TLookupInfo *replacement)
{
    References refs;
    refs.cache = cache;
    refs.media = std::move(places);
    DeleteLookupEntry(refs, entry, replacement);
}

} // namespace

void DeleteVideonormEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteMediumEntry(VideonormenLookup, CassetteSlot(&TKassettenInfo::Videonorm), entry, replacement);
}

void DeleteStdLaengeEntry(TLookupInfo *entry)
{
    // No places are given, so no medium or recording is rewritten; just the row and the cached
    // entry go, which is why there is no replacement to choose.
    DeleteLookupEntry({ KassLaengenLookup, {}, {}, false }, entry, nullptr);
}

void DeleteGenArtEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    // This value belongs to the medium itself and not to its details, so media of every kind are
    // searched.
    DeleteMediumEntry(GenArtenLookup, EveryMediumSlot(&TMediumInfo::Art), entry, replacement);
}

void DeleteKassSystemEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteMediumEntry(KassSystemeLookup, CassetteSlot(&TKassettenInfo::System), entry, replacement);
}

void DeleteKassHerstellerEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteMediumEntry(KassHerstellerLookup, CassetteSlot(&TKassettenInfo::Hersteller), entry, replacement);
}

void DeleteKassTypEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteMediumEntry(KassTypenLookup, CassetteSlot(&TKassettenInfo::Typ), entry, replacement);
}

void DeleteDvdSystemEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteMediumEntry(DvdSystemeLookup, CarrierSlot(MediumKindDvd, &TExtMedInfo::System), entry, replacement);
}

void DeleteDvdHerstellerEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteMediumEntry(
        DvdHerstellerLookup, CarrierSlot(MediumKindDvd, &TExtMedInfo::Hersteller), entry, replacement);
}

void DeleteDvdTypEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteMediumEntry(DvdTypenLookup, CarrierSlot(MediumKindDvd, &TExtMedInfo::Typ), entry, replacement);
}

void DeleteExtSystemEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteMediumEntry(
        ExtSystemeLookup, CarrierSlot(MediumKindExternal, &TExtMedInfo::System), entry, replacement);
}

void DeleteExtHerstellerEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteMediumEntry(
        ExtHerstellerLookup, CarrierSlot(MediumKindExternal, &TExtMedInfo::Hersteller), entry, replacement);
}

void DeleteExtTypEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteMediumEntry(ExtTypenLookup, CarrierSlot(MediumKindExternal, &TExtMedInfo::Typ), entry, replacement);
}

void DeleteMedAnwInfoEntry(int letter, TLookupInfo *entry, TLookupInfo *replacement)
{
    // The letter is an index into the user-defined lists, counted from 0. One out of range is
    // ignored, before it could index the array.
    if (letter < 0 || letter >= int(MedAnwInfoLookups.size()))
        return;
    DeleteMediumEntry(
        MedAnwInfoLookups[size_t(letter)],
        [letter](TMediumInfo *medium, std::vector<TLookupInfo **> &places) {
            places.push_back(&medium->AnwInfo(letter));
        },
        entry, replacement);
}

void DeletePersFktEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    // The last value turns on the search through category slots and person links; media and
    // recordings stay out.
    DeleteLookupEntry({ PersFktsLookup, {}, {}, true }, entry, replacement);
}

void DeleteBildQualitaetEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteRecordingEntry(
        QualitaetBildLookup, { { &TAufnInfo::BildQualitaet, "BildQualitaet" } }, entry, replacement);
}

void DeleteTonQualitaetEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteRecordingEntry(
        QualitaetTonLookup, { { &TAufnInfo::TonQualitaet, "TonQualitaet" } }, entry, replacement);
}

void DeleteAufnGeraetEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteRecordingEntry(AufnGeraeteLookup, { { &TAufnInfo::AufnGeraet, "AufnGeraet" } }, entry, replacement);
}

void DeleteKlasseEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteRecordingEntry(KlassenLookup, { { &TAufnInfo::Klasse, "Klasse" } }, entry, replacement);
}

// Languages are used in two places at once, the two sound channels of recordings and the four
// sound tracks of cassettes, so the references are put together here instead of through the
// helpers for a single place. Both kinds of change share the one transaction.
void DeleteSpracheEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    References refs;
    refs.cache = SprachenLookup;
    refs.recordings = { { &TAufnInfo::TonKanalA, "TonKanalA" }, { &TAufnInfo::TonKanalB, "TonKanalB" } };
    refs.media = KindSlots<TKassettenInfo>(
        MediumKindCassette, [](TKassettenInfo &k, std::vector<TLookupInfo **> &places) {
            places.insert(places.end(), { &k.TonSpur1, &k.TonSpur2, &k.TonSpur3, &k.TonSpur4 });
        });
    DeleteLookupEntry(refs, entry, replacement);
}

void DeleteBildInfoEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteRecordingEntry(BildInfosLookup, { { &TAufnInfo::BildInfo, "BildInfo" } }, entry, replacement);
}

void DeleteTonInfoEntry(TLookupInfo *entry, TLookupInfo *replacement)
{
    DeleteRecordingEntry(TonInfosLookup, { { &TAufnInfo::TonInfo, "TonInfo" } }, entry, replacement);
}
