#pragma once

struct TLookupInfo;

// Deleting an entry of a lookup list with the references to it: every
// medium, recording, category and person link that names the entry is
// re-pointed to the replacement, and the entry's row goes, as one
// transaction. A replacement of nullptr (or the entry itself) stands for the
// list's none entry; with it, person links of a deleted function go, since
// a link without function shows nowhere. When anything fails the tables and
// memory stay as they were, nobody is told, and the error reaches the
// caller; after the commit the entry is freed and the change hub hears of
// every changed medium and recording, the person hook of every moved link.
// An entry the list does not hold (or its none entry) changes nothing.
//
// One routine per list; media of other kinds keep their own lists' entries.

// "TVX2-Videonormen": `Videonorm` of every cassette.
void DeleteVideonormEntry(TLookupInfo *entry, TLookupInfo *replacement);
// "TVX2-MedLaengen" group 2: nothing refers to a standard length (a
// cassette keeps its length in minutes).
void DeleteStdLaengeEntry(TLookupInfo *entry);
// "TVX2-GenArten": `Art` of every medium of any kind.
void DeleteGenArtEntry(TLookupInfo *entry, TLookupInfo *replacement);
// Systems, makers and types of cassettes, DVDs/CDs and external carriers:
// the field of every medium of that kind.
void DeleteKassSystemEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteKassHerstellerEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteKassTypEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteDvdSystemEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteDvdHerstellerEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteDvdTypEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteExtSystemEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteExtHerstellerEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteExtTypEntry(TLookupInfo *entry, TLookupInfo *replacement);
// "TVX2-MedAnwInfos" group letter + 1 (0 = A … 5 = F): `AnwInfoA` to
// `AnwInfoF` of every medium.
void DeleteMedAnwInfoEntry(int letter, TLookupInfo *entry, TLookupInfo *replacement);
// "TVX2-Pers_Fkts": the six function slots of every category and `Fkt` of
// the links in every person link table.
void DeletePersFktEntry(TLookupInfo *entry, TLookupInfo *replacement);
// Recording lists: the field of every recording.
void DeleteBildQualitaetEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteTonQualitaetEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteAufnGeraetEntry(TLookupInfo *entry, TLookupInfo *replacement);
// "TVX2-Klassen": `Klasse` of every recording.
void DeleteKlasseEntry(TLookupInfo *entry, TLookupInfo *replacement);
// "TVX2-Sprachen": `TonKanalA` and `TonKanalB` of every recording, each by
// itself, and the four sound tracks of every cassette.
void DeleteSpracheEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteBildInfoEntry(TLookupInfo *entry, TLookupInfo *replacement);
void DeleteTonInfoEntry(TLookupInfo *entry, TLookupInfo *replacement);
