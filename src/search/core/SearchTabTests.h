#pragma once

#include "TextSearch.h"

#include <QString>

#include <array>
#include <vector>

class TDynSet;
class TPoolLinkTable;
struct TAufnInfo;
struct TMusikInfo;
struct TSzeneInfo;

// The tests that each search tab runs on a recording (or on a scene or
// music title of it) once the recording passed the filters.

// The title as the title tab searches it: article first, one line.
QString TitleSearchText(const TAufnInfo *recording);
bool TitleMatches(const TextSearch &search, const TAufnInfo *recording);

// "Suche in: " of the content tab, in the order the fields are tried.
struct TContentChoice
{
    bool Inhalt = true;
    bool Kommentar = false;
    bool TechInfos = false;
    bool Any() const { return Inhalt || Kommentar || TechInfos; }
};
bool ContentMatches(const TextSearch &search, const TAufnInfo *recording, const TContentChoice &choice);

// "Extra-Text A" to "Extra-Text D" as chosen.
using TExtraChoice = std::array<bool, 4>;
bool ExtraMatches(const TextSearch &search, const TAufnInfo *recording, const TExtraChoice &choice);

bool SceneMatches(const TextSearch &search, const TSzeneInfo *scene);

// The radio group "GEMA:" of the music tab.
inline constexpr int GemaNurFrei = 1; // Nur "Gema-freie" Titel
inline constexpr int GemaNurGema = 2; // Nur "Gema-Titel"
inline constexpr int GemaEgal = 3; // "Keine Unterscheidung"

struct TMusicChoice
{
    bool Titel = true;
    bool Interpret = false;
    bool Quelle = false;
    int Gema = GemaEgal;
    bool Any() const { return Titel || Interpret || Quelle; }
};
// The first two GEMA choices keep only music titles with that flag; with
// both terms empty they then keep every such title, whichever of "UND" and
// "ODER" is chosen.
bool MusicMatches(const TextSearch &search, const TMusikInfo *music, const TMusicChoice &choice);

// One set of the keyword or person tab: the recordings carrying an entry of
// its list, and whether the list held entries and "NICHT" is ticked.
struct TSetTerm
{
    const TDynSet *Recordings = nullptr;
    bool Filled = false;
    bool Negated = false;
};
// R = in set 1 (inverted by its "NICHT"; true when set 1 is empty); when R
// and set 2 is filled, R = in set 2 (inverted by its "NICHT").
bool SetSearchMatches(int recording, const TSetTerm &set1, const TSetTerm &set2);

// The numbers of the recordings that have at least one link in the table,
// ascending, for the empty keyword and person searches.
std::vector<int> LinkedRecordings(TPoolLinkTable *links);
