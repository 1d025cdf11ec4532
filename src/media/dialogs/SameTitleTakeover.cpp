/*
 * Copies the music and then the scenes of one recording into new entries made for another. Both
 * lists are shared, so each is loaded from the source, copied out by value, cleared and refilled;
 * afterwards they hold the target's entries.
 */
#include "SameTitleTakeover.h"

#include "TMusikInfo.h"
#include "TSortList.h"
#include "TSzeneInfo.h"

#include <vector>

namespace {

// The lists load only from a stored recording, so the source's rows are
// read through it and then replaced by detached copies.
template<class T> std::vector<T> valuesOf(TSortList &list)
{
    std::vector<T> values;
    values.reserve(size_t(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        values.push_back(*list.Item<T>(i));
    return values;
}

} // namespace

void LoadCopiedScenesAndMusic(const TAufnInfo *source, TAufnInfo *target)
{
    LoadMusikList(const_cast<TAufnInfo *>(source));
    // The copy must come before the clearing, since the loop below reads the values after the list
    // has been emptied.
    const std::vector<TMusikInfo> music = valuesOf<TMusikInfo>(MusikByPosition());
    ClearMusikList();
    for (const TMusikInfo &value : music) {
        // Only the content fields are carried over; the rest stays as NewMusikInfo set it for the
        // target.
        TMusikInfo *copy = NewMusikInfo(target);
        copy->TimeCode = value.TimeCode;
        copy->Laenge = value.Laenge;
        copy->Titel = value.Titel;
        copy->Interpret = value.Interpret;
        copy->Quelle = value.Quelle;
        copy->Gema = value.Gema;
        AddMusikInfo(copy);
    }

    LoadSzenenList(const_cast<TAufnInfo *>(source));
    const std::vector<TSzeneInfo> scenes = valuesOf<TSzeneInfo>(SzenenByPosition());
    ClearSzenenList();
    for (const TSzeneInfo &value : scenes) {
        TSzeneInfo *copy = NewSzeneInfo(target);
        copy->TimeCode = value.TimeCode;
        copy->Laenge = value.Laenge;
        copy->Beschreibung = value.Beschreibung;
        AddSzeneInfo(copy);
    }
}
