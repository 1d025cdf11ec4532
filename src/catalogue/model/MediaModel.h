#pragma once

#include "MediumDetails.h"
#include "TMediumInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

namespace engine {
class BulkInsert;
}

class TSortList;
struct TAufnInfo;
struct TLookupInfo;
struct TProjektInfo;
struct TStandortInfo;

// The media of the open database, held in memory: loaded whole when the
// database opens, written back row by row when a window changes a medium.
// Two lists hold them: by record number (owning) and in number order
// (prefix and number, or number alone when numbers are unique over all
// prefixes). Look-ups by record number never fail: they give the pseudo
// medium.

// The media by LfdNr; owns them.
TSortList &MediaByLfdNr();
// The same media in number order (CompareMediumNumbers); owns nothing.
TSortList &MediaInNumberOrder();
// The prefixes in use, sorted, each once; filled when the media are loaded.
const QStringList &MediumPrefixes();
// Adds a prefix to that list (an import's chosen one), in its order.
void AddMediumPrefix(const QString &prefix);
// True when a loaded medium has a prefix that is not blank.
bool MediumPrefixesExist();
// The digit count the largest loaded number needs (4 above 999, 3 above 99,
// 2 above 9; else unchanged, 0 at program start).
int MediumDigitsRequired();
// The medium of kind 5 that stands for no medium; nullptr before
// CreatePseudoMedium.
TMediumInfo *PseudoMedium();
void CreatePseudoMedium();

// The medium the main window and the views work on; nullptr when none.
extern TMediumInfo *CurrentMedium;

// A set of medium kinds, bit k for kind k.
using TMediumKinds = quint8;
constexpr TMediumKinds MediumKindBit(int kind)
{
    return TMediumKinds(1u << kind);
}
TMediumKinds MediumKindSet(std::initializer_list<int> kinds);
// The kinds 1 to 4: every real medium.
constexpr TMediumKinds AllMediumKinds
    = MediumKindBit(1) | MediumKindBit(2) | MediumKindBit(3) | MediumKindBit(4);

// A new medium with the defaults of a new record: number -1, project
// "(Ohne Projekt)", the default location, none entries, default details
// for kinds 1 to 4. Not stored, in no list.
TMediumInfo *NewMediumInfo(int kind);
// Frees the record, its recording list (not the recordings) and its
// details; nothing for nullptr.
void FreeMediumInfo(TMediumInfo *medium);

// Reads every row of "TVX2-Medien" with its kind details.
void LoadMedia();
// Remembers the current medium in "Status"/"Kassette", empties both lists
// (freeing the media) and frees the pseudo medium.
void FreeMedia();

// Writes the medium's row of "TVX2-Medien"; true when a row was appended
// (its new number is then in LfdNr).
bool SaveMediumRow(TMediumInfo *medium);
// SaveMediumRow and the kind details as one transaction: when anything
// fails, the tables and the medium are left as they were.
bool SaveMedium(TMediumInfo *medium);
// SaveMedium, then enters the medium into both lists, its prefix into the
// known prefixes, and the medium into its project's and its location's
// media lists.
void InsertMedium(TMediumInfo *medium);

// Inserts media as InsertMedium does, for an import of many: a medium
// without a row is stored through statements prepared once for the
// writer's life, which ends before the database closes; its rows are
// stored all or none, and a refusal leaves it without a number, out of
// every list. A medium with a row is saved by InsertMedium.
class TNewMedia
{
public:
    TNewMedia();
    ~TNewMedia();
    TNewMedia(const TNewMedia &) = delete;
    TNewMedia &operator=(const TNewMedia &) = delete;
    void Insert(TMediumInfo *medium);

private:
    std::unique_ptr<engine::BulkInsert> m_rows;
    std::uint64_t m_serial = 0;
    std::unique_ptr<TNewMediumDetails> m_details;
};
// The medium's own rows (details and its "TVX2-Medien" row) go, as one
// transaction (nested in the caller's, if any); true when the media row was
// there. Deleting a medium with its queue and lending rows is DeleteMedium
// (MediumDeletion.h).
bool DeleteMediumRows(TMediumInfo *medium);
// Takes the medium out of its places, both lists and CurrentMedium, frees it
// and sets the variable to nullptr; no row is touched.
void ForgetMedium(TMediumInfo *&medium);
// Changes the kind: the old details go (also their row, for a stored
// medium), default details of the new kind come. "TVX2-Medien" is not
// written.
void SetMediumKind(TMediumInfo *medium, int kind);
// The change of a stored medium as a user makes it in the medium dialog,
// as one transaction: the kind first (SetMediumKind), then `apply` puts the
// new values into the record (places included), then SaveMedium. When
// anything fails, the tables and the record (its values, details and
// places) are as they were, and the error reaches the caller; `apply` tells
// no view (the views hear of the medium after the commit).
void ChangeMedium(TMediumInfo *medium, int kind, const std::function<void(TMediumInfo *)> &apply);
// Moves the medium to another project or location, writes only that column
// and tells the views.
void SetMediumProjekt(TMediumInfo *medium, TProjektInfo *project);
void SetMediumStandort(TMediumInfo *medium, TStandortInfo *location);
// The same for many media as one transaction (merging, "Anderer Standort"):
// a failure moves none. Internal media go to "(internes Medium)" whatever
// the location.
void MoveMediaToProjekt(const QList<TMediumInfo *> &media, TProjektInfo *project);
void MoveMediaToStandort(const QList<TMediumInfo *> &media, TStandortInfo *location);
// Deletes a location that holds no media but internal ones (a catalogue
// made while they could stand at a real location): they go to
// "(internes Medium)" first, then the location goes (DeleteStandort).
void DeleteStandortWithInternalMedia(TStandortInfo *location);

TMediumInfo *MediumByLfdNr(int lfdNr);
// nullptr when no medium has that number (and prefix, when it counts).
TMediumInfo *MediumByNumber(const QString &prefix, int number);
// Where that number stands or would stand in number order; -1 without media.
int MediumPositionOf(const QString &prefix, int number);
TMediumInfo *NearestMedium(const QString &prefix, int number);
TMediumInfo *FirstMedium();
TMediumInfo *LastMedium();
// The neighbour in number order; the medium itself at the end (start).
TMediumInfo *NextMedium(TMediumInfo *medium);
TMediumInfo *PreviousMedium(TMediumInfo *medium);
// The position of the medium in number order; -1 when it is not listed.
int MediumNumberOrderIndex(const TMediumInfo *medium);

int CompareMediumNumbers(const TMediumInfo *a, const TMediumInfo *b);
// CompareMediumNumbers for TSortList.
int CompareMediumNumberItems(const void *a, const void *b, intptr_t);

QString FormatMediumNumber(const QString &prefix, int number, bool withSeparator);
QString MediumNumberText(const TMediumInfo *medium);
QString PrefixFromNumberText(const QString &text);
int NextFreeMediumNumber(const TMediumInfo *medium);
bool MediumNumberExceeds(int digits);
bool MediumPrefixLongerThan(int length);
bool MediumKindUsed(int kind);

QString MediumTitleText(const TMediumInfo *medium);
int MediumSymbolNr(const TMediumInfo *medium);
QString MediumSummaryText(const TMediumInfo *medium);
QString MediumContentsText(const TMediumInfo *medium);
// The first recording that is not a free LongPlay area; nullptr when none.
TAufnInfo *FirstRealRecording(const TMediumInfo *medium);
// Inserts the recording into its medium's recording list at its place.
void AddRecordingToMediumList(TAufnInfo *recording);

int CountMediaInRange(const TMediumInfo *from, const TMediumInfo *to, TMediumKinds kinds);
int CountTitlesInRange(const TMediumInfo *from, const TMediumInfo *to, TMediumKinds kinds);

// The two callbacks of the label list of the print window.
int MediumKeyOf(const TMediumInfo *medium);
QString MediumNumberTextByLfdNr(int lfdNr, TMediumInfo **medium = nullptr);
