/*
 * Gives the media, recording, music and scene lists their cell texts, row comparisons and sort
 * keys, all looked up by column number. Each list has a table with one row per column, in
 * ascending order so that ColumnOf can use a binary search. A music or scene column that its own
 * table lacks is passed to the item's recording, and a recording column below 100 to the
 * recording's medium. The sort keys have tables of their own and must order rows as the
 * comparisons do; a key function that returns false leaves the row to the comparison.
 */
#include "DisplayTexts.h"

#include "Collation.h"
#include "DatabaseSettings.h"
#include "LendingData.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "RecordingsModel.h"
#include "StringHelpers.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TPartialDate.h"
#include "TPersPool.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"
#include "TTimeIndexFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

namespace {

// Shown where the record itself is missing or a recording has no category. A record that merely
// has nothing to show in a column gives an empty text instead.
const QString Unknown = QStringLiteral("???");

// The sign of a difference of seconds rounded to whole seconds, ties to
// even: positions less than half a second apart count as equal.
int CompareSeconds(double a, double b)
{
    // The difference is rounded, not the two values: 10.4 against 10.0 gives 0.4, which rounds to
    // 0 and counts as equal; a difference of 0.5 is a tie and also gives 0, while 1.5 gives 2.
    // SecondsKey depends on this distinction.
    const double difference = std::nearbyint(a - b);
    return CompareThreeWay(difference, 0.0);
}

int CompareTexts(const QString &a, const QString &b)
{
    return engine::compareGerman(a, b);
}

// Media (or recordings) that lack what a column shows go after all that
// have it, whatever the values; among themselves they are equal. Compare
// is only asked when both have it. (A stand-in value that merely sorts
// high, such as the text "ÿ", does not do: the German order folds it to
// "y".)
template<class Compare> int OthersLast(bool aHas, bool bHas, Compare &&compare)
{
    if (aHas && bHas)
        return compare();
    if (aHas != bHas)
        return aHas ? -1 : 1;
    return 0;
}

// A missing record sorts after every present one.
template<class Record, class Compare> int PresentFirst(const Record *a, const Record *b, Compare &&compare)
{
    return OthersLast(a != nullptr, b != nullptr, std::forward<Compare>(compare));
}

QString NameOf(const TLookupInfo *entry)
{
    return entry ? entry->Name : QString();
}

bool IsNoneEntry(const TLookupInfo *entry, const TLookupClass *cache)
{
    // Three things count as none: no entry at all, the none entry of the given cache, and, when no
    // cache is given, an entry with a negative number.
    return entry == nullptr || entry == NoneEntryOf(cache) || (cache == nullptr && entry->LfdNr < 0);
}

// A lookup entry together with the cache it comes from, so that entries of
// different caches (a cassette system and a DVD system) can be ordered with
// each cache's none entry in its place.
struct CachedEntry
{
    const TLookupInfo *entry = nullptr;
    const TLookupClass *cache = nullptr;
};

// By rank, or by name with the none entry first, as the lookup lists order
// their own entries.
int CompareEntries(const CachedEntry &a, const CachedEntry &b, bool byName)
{
    // This also settles two missing entries, so from here on at most one of the two is nullptr.
    if (a.entry == b.entry)
        return 0;
    // Two entries of one cache are left to that cache's own order. The rules below serve entries
    // of different caches, such as a cassette's and a DVD's manufacturer, and pairs where one
    // entry or the cache is missing.
    if (a.cache && a.cache == b.cache && a.entry && b.entry)
        return a.cache->CompareEntries(a.entry, b.entry, byName);
    if (!byName)
        return CompareThreeWay(a.entry ? a.entry->Rang : -1, b.entry ? b.entry->Rang : -1);
    const bool aNone = IsNoneEntry(a.entry, a.cache);
    const bool bNone = IsNoneEntry(b.entry, b.cache);
    // The flags are passed in reverse: when only a is a none entry, 0 is compared with 1 and a
    // comes first. Two none entries of different caches are equal. Past this line both entries
    // exist, so their names can be read.
    if (aNone || bNone)
        return CompareThreeWay(int(bNone), int(aNone));
    return CompareTexts(a.entry->Name, b.entry->Name);
}

int CompareInCache(const TLookupClass *cache, const TLookupInfo *a, const TLookupInfo *b, bool byName)
{
    return CompareEntries({ a, cache }, { b, cache }, byName);
}

QString FormatGerman(double value, int decimals)
{
    // The format is fixed to German whatever the system's locale is. With grouping switched off,
    // 1234.5 with two decimals becomes "1234,50" and not "1.234,50".
    QLocale german(QLocale::German, QLocale::Germany);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return german.toString(value, 'f', decimals);
}

QString MinutesText(qint32 seconds)
{
    // Integer division drops the remaining seconds, so 5399 s show as 89 minutes.
    return QString::number(seconds / 60) + QStringLiteral(" Min.");
}

QString YesNo(bool flag)
{
    return flag ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

// Manufacturer, " / " and type. The none entries of the lookup lists are
// named by a single blank; a blank manufacturer is left out with its
// separator, so that the type does not start with stray blanks.
QString MakerAndType(const TLookupInfo *maker, const TLookupInfo *type)
{
    const QString makerName = NameOf(maker);
    if (makerName.trimmed().isEmpty())
        return NameOf(type);
    return makerName + QStringLiteral(" / ") + NameOf(type);
}

// "1:2", "1:2,5", "1:1,33". The factor is a single-precision value, so the
// test for decimals is made in single precision too: 1.1 stays "1:1,1".
QString LongPlayFactorText(float factor)
{
    // Tries no decimals, then one, then two. 2.5 times 10 is the whole number 25, so one decimal
    // is enough; 1.33 times 10 is 13.3, so two are shown. The single-precision product of 1.1 and
    // 10 rounds to exactly 11; in double precision the stored value would leave a small remainder
    // and the text would become "1:1,10".
    if (factor == std::trunc(factor))
        return QStringLiteral("1:") + FormatGerman(factor, 0);
    const float tenfold = factor * 10.0f;
    if (tenfold == std::trunc(tenfold))
        return QStringLiteral("1:") + FormatGerman(factor, 1);
    return QStringLiteral("1:") + FormatGerman(factor, 2);
}

// The language of each sound track that is set: "(1) Deutsch (2) Englisch".
QString SoundTracksText(const TKassettenInfo &cassette)
{
    const TLookupInfo *tracks[]
        = { cassette.TonSpur1, cassette.TonSpur2, cassette.TonSpur3, cassette.TonSpur4 };
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        // The test also rejects nullptr, which makes reading Name safe below. The number printed
        // is the track's own, so with track 2 unset the text goes from "(1)" straight to "(3)".
        if (!IsNoneEntry(tracks[i], SprachenLookup))
            parts << QStringLiteral("(%1) %2").arg(i + 1).arg(tracks[i]->Name);
    }
    return parts.join(QLatin1Char(' '));
}

// Capacity and available space of a DVD/CD or external medium: sizes in
// KB, so they are shown as sizes (a zero as "0 KB", to keep the pair
// readable).
QString CapacityPairText(const TExtMedInfo &external)
{
    auto size
        = [](qint32 kilobytes) { return kilobytes == 0 ? QStringLiteral("0 KB") : FormatSizeKB(kilobytes); };
    return size(external.Kapazitaet) + QLatin1Char('/') + size(external.Verfuegbar);
}

// The three lookup aspects that cassettes, DVDs/CDs and external media
// share, each from the caches of the medium's own kind.
enum class Aspect { System, Hersteller, Typ };

// Pairs the entry with the cache of the medium's own kind. DVDs/CDs and external media share
// TExtMedInfo but not their lookup lists, so MedienArt picks the cache; with the wrong one the
// none entry would not be recognised. A medium without either kind of details gives an empty pair,
// which CompareAspect keeps out by asking HasAspects first.
CachedEntry AspectOf(const TMediumInfo *medium, Aspect aspect)
{
    if (const TKassettenInfo *cassette = medium->Kassette()) {
        switch (aspect) {
        case Aspect::System:
            return { cassette->System, KassSystemeLookup };
        case Aspect::Hersteller:
            return { cassette->Hersteller, KassHerstellerLookup };
        case Aspect::Typ:
            return { cassette->Typ, KassTypenLookup };
        }
    }
    if (const TExtMedInfo *external = medium->ExtMed()) {
        const bool dvd = medium->MedienArt == MediumKindDvd;
        switch (aspect) {
        case Aspect::System:
            return { external->System, dvd ? DvdSystemeLookup : ExtSystemeLookup };
        case Aspect::Hersteller:
            return { external->Hersteller, dvd ? DvdHerstellerLookup : ExtHerstellerLookup };
        case Aspect::Typ:
            return { external->Typ, dvd ? DvdTypenLookup : ExtTypenLookup };
        }
    }
    return {};
}

bool HasAspects(const TMediumInfo *medium)
{
    return medium->Kassette() || medium->ExtMed();
}

// Media of different kinds can be ordered together here: a cassette and a DVD bring entries of
// different caches, which CompareEntries then orders by rank or by name. Internal media have no
// such aspects and go to the end.
int CompareAspect(const TMediumInfo *a, const TMediumInfo *b, Aspect aspect, bool byName)
{
    return OthersLast(HasAspects(a), HasAspects(b),
        [&] { return CompareEntries(AspectOf(a, aspect), AspectOf(b, aspect), byName); });
}

// The details of one kind, or nullptr.
const TExtMedInfo *ExtOfKind(const TMediumInfo *medium, int kind)
{
    return medium->MedienArt == kind ? medium->ExtMed() : nullptr;
}

template<class Details, class Compare>
int CompareDetails(const Details *a, const Details *b, Compare &&compare)
{
    return OthersLast(a != nullptr, b != nullptr, [&] { return compare(*a, *b); });
}

// The index must be 0 to 5, for AnwInfoA to AnwInfoF. The callers get it as column minus 10 from
// the table rows 10 to 15; a further row with this function would need a further entry here.
const TLookupInfo *UserInfoOf(const TMediumInfo *medium, int info)
{
    const TLookupInfo *const infos[] = { medium->AnwInfoA, medium->AnwInfoB, medium->AnwInfoC,
        medium->AnwInfoD, medium->AnwInfoE, medium->AnwInfoF };
    return infos[info];
}

// The lending columns read through Ausleihe only after this has returned true, so the test for
// nullptr must stay in front of the test of the status.
bool IsLent(const TMediumInfo *medium)
{
    return medium->Ausleihe && medium->Ausleihe->Status == LendingLent;
}

// A recording without a category counts as one of the unknown category.
const TKategorie *CategoryOf(const TAufnInfo *recording)
{
    // The callers still test the result for nullptr before they use it.
    return recording->Kategorie ? recording->Kategorie : UnknownCategory();
}

int MediumKindOf(const TAufnInfo *recording)
{
    return recording->Medium ? int(recording->Medium->MedienArt) : int(MediumKindUnknown);
}

// Columns 185 and 186, file name and file size, stay empty for recordings on other kinds of media,
// even if the recording holds values for them. A recording without a medium counts as being on one
// of unknown kind.
bool KeepsFiles(const TAufnInfo *recording)
{
    const int kind = MediumKindOf(recording);
    return kind == MediumKindInternal || kind == MediumKindExternal;
}

// A cassette, or any medium holding more than one recording, shows the
// running number beside the medium number.
bool ShowsRunningNumber(const TAufnInfo *recording)
{
    // Pseudo media are turned away before the count is looked at, so their recordings show no
    // running number however many the medium holds.
    const TMediumInfo *medium = recording->Medium;
    if (!medium || medium->MedienArt == MediumKindPseudo)
        return false;
    return medium->MedienArt == MediumKindCassette || medium->AufnListe.Count() > 1;
}

QString PositionText(const TAufnInfo *recording)
{
    return FormatTimeIndex(TFrameRateMode(recording->TimeFormat), DatabaseSettings.RecordingPositionFormat, 4,
        recording->TimeCode, false);
}

QString LengthText(const TAufnInfo *recording)
{
    return FormatTimeIndex(TFrameRateMode(recording->TimeFormat), DatabaseSettings.RecordingLengthFormat, 0,
        recording->Laenge, false);
}

// Field 0 stands for ExtraTextC and field 1 for ExtraTextD, as columns 120 and 121 pass them. Use
// is decided by the recording's category, so two rows of one list can differ; A and B depend on a
// database-wide setting instead.
bool UsesExtra(const TAufnInfo *recording, int field)
{
    const TKategorie *category = CategoryOf(recording);
    if (!category)
        return false;
    return field == 0 ? category->ZeigeExtraC : category->ZeigeExtraD;
}

QString PersonsOfGroup(const TAufnInfo *recording, int group)
{
    const TKategorie *category = CategoryOf(recording);
    if (!category)
        return QString();
    // The category decides which person category stands in each group. A group that is not set, or
    // set to the none category, gives an empty cell before the recording's persons are looked up.
    TPersInfo *persons = category->PersGrp(group);
    if (!persons || persons == PersNoneCategory())
        return QString();
    return PersTextsOfRecording(persons, recording->LfdNr, category->PersFkt(group), false, false);
}

QString KeywordsOfGroup(const TAufnInfo *recording, int group)
{
    const TKategorie *category = CategoryOf(recording);
    if (!category)
        return QString();
    TStwInfo *keywords = category->StwGrp(group);
    if (!keywords || keywords == StwNoneCategory())
        return QString();
    return StwTextsOfRecording(keywords, recording->LfdNr);
}

// Scene and music positions: relative to the recording, or absolute on the
// medium, in the recording's frame mode.
QString ScenePositionText(const TAufnInfo *recording, double position, bool absolute)
{
    // A scene at 90 s in a recording that starts at 3600 s is shown at 3690 s when absolute and at
    // 90 s otherwise. Without a recording there is no start to add and no frame mode to take, so
    // the position stays relative and mode 0 is used.
    const double seconds = absolute && recording ? position + recording->TimeCode : position;
    const TFrameRateMode mode = recording ? TFrameRateMode(recording->TimeFormat) : TFrameRateMode(0);
    return FormatTimeIndex(mode, DatabaseSettings.ScenePositionFormat, 4, seconds, false);
}

QString SceneLengthText(const TAufnInfo *recording, double length)
{
    const TFrameRateMode mode = recording ? TFrameRateMode(recording->TimeFormat) : TFrameRateMode(0);
    return FormatTimeIndex(mode, DatabaseSettings.SceneLengthFormat, 0, length, false);
}

} // namespace

QString FormatSizeKB(qint64 kilobytes)
{
    // Zero gives an empty cell, not "0 KB"; CapacityPairText adds that text itself where it needs
    // one.
    if (kilobytes == 0)
        return QString();
    if (kilobytes < 1024)
        return QStringLiteral("%1 KB").arg(kilobytes);
    // The unit is chosen before the number is rounded for display: 1536 KB become "1,50 MB" and
    // 1048576 KB become "1,00 GB", but 1048575 KB are still below 1024 MB and show as "1024,00
    // MB".
    const float megabytes = float(double(kilobytes) / 1024.0);
    if (megabytes < 1024.0f)
        return FormatGerman(megabytes, 2) + QStringLiteral(" MB");
    return FormatGerman(double(megabytes) / 1024.0, 2) + QStringLiteral(" GB");
}

int BeforeViewChange()
{
    return 0;
}

namespace {

// A table of columns sorted by number, each row beginning with its number.
template<class Column, std::size_t N> constexpr bool SortedByNumber(const Column (&table)[N])
{
    // Runs at compile time in the static_asserts after the tables, because the binary search in
    // ColumnOf needs ascending numbers. Two rows with the same number pass this check; ColumnOf
    // would then find the first and the second would never be used.
    return std::is_sorted(std::begin(table), std::end(table),
        [](const Column &a, const Column &b) { return a.column < b.column; });
}

template<class Column, std::size_t N> const Column *ColumnOf(const Column (&table)[N], int column)
{
    const Column *end = std::end(table);
    // lower_bound stops at the first number that is not smaller, which need not be the wanted one:
    // in the media table column 9 stops at row 10, and column 98 runs to the end. The test below
    // turns both into nullptr.
    const Column *found = std::lower_bound(std::begin(table), end, column,
        [](const Column &entry, int wanted) { return entry.column < wanted; });
    return found != end && found->column == column ? found : nullptr;
}

using Med = const TMediumInfo *;

// One column of the media lists: its text and its order, side by side so
// that a column is written once. A column shows either a text of every
// medium, or (with no text of its own) the text of the details of the
// medium's kind; a kind without a text for it shows nothing. The external
// text serves DVDs/CDs and external media alike unless externalKind names
// one of them. No comparison: every two media compare equal in it.
struct MediumColumn
{
    int column;
    // The column number is passed along so that one function can serve several rows, as
    // UserInfoText does for 10 to 15.
    QString (*text)(int column, Med m) = nullptr;
    QString (*cassette)(const TKassettenInfo &k) = nullptr;
    QString (*internal)(const TIntMedInfo &i) = nullptr;
    QString (*external)(const TExtMedInfo &e) = nullptr;
    int externalKind = MediumKindUnknown;
    int (*compare)(int column, Med a, Med b, bool byName) = nullptr;
};

// The field is a template argument, so each use is a plain function whose address fits the table's
// function pointers. A lambda that captured the field could not be stored there.
template<TLookupInfo *TKassettenInfo::*Field> QString CassetteName(const TKassettenInfo &k)
{
    return NameOf(k.*Field);
}

template<qint32 TKassettenInfo::*Field> QString CassetteMinutes(const TKassettenInfo &k)
{
    return MinutesText(k.*Field);
}

// Cassettes by a number of their details, other media after them.
template<qint32 TKassettenInfo::*Field> int CassetteOrder(int, Med a, Med b, bool)
{
    // Compares the stored seconds, not the minutes shown: 5340 and 5399 both read 89 minutes, yet
    // the first sorts before the second. Media that are no cassettes are equal among themselves.
    return CompareDetails(a->Kassette(), b->Kassette(),
        [](const TKassettenInfo &x, const TKassettenInfo &y) { return CompareThreeWay(x.*Field, y.*Field); });
}

QString CassetteMakerAndType(const TKassettenInfo &k)
{
    return MakerAndType(k.Hersteller, k.Typ);
}

template<TLookupInfo *TExtMedInfo::*Field> QString ExternalName(const TExtMedInfo &e)
{
    return NameOf(e.*Field);
}

template<qint32 TExtMedInfo::*Field> QString ExternalSize(const TExtMedInfo &e)
{
    return FormatSizeKB(e.*Field);
}

QString ExternalTitle(const TExtMedInfo &e)
{
    return e.Bezeichnung;
}

QString ExternalSubDir(const TExtMedInfo &e)
{
    return e.SubDirPath;
}

QString ExternalMakerAndType(const TExtMedInfo &e)
{
    return MakerAndType(e.Hersteller, e.Typ);
}

// Media of one external kind by their sub-folder, others after them.
template<int Kind> int SubDirOrder(int, Med a, Med b, bool)
{
    // ExtOfKind gives nullptr for a medium of another kind, so column 46 puts DVDs/CDs at the end
    // and column 56 external media, although both kinds have a sub-folder.
    return CompareDetails(ExtOfKind(a, Kind), ExtOfKind(b, Kind),
        [](const TExtMedInfo &x, const TExtMedInfo &y) { return CompareTexts(x.SubDirPath, y.SubDirPath); });
}

template<Aspect A> int AspectOrder(int, Med a, Med b, bool byName)
{
    return CompareAspect(a, b, A, byName);
}

// Column 12, for example, gives index 2 and so AnwInfoC.
QString UserInfoText(int column, Med m)
{
    return NameOf(UserInfoOf(m, column - 10));
}

int UserInfoOrder(int column, Med a, Med b, bool byName)
{
    // The same index picks the medium's entry and the lookup list it belongs to, so
    // MedAnwInfoLookups must keep the order of UserInfoOf.
    const int info = column - 10;
    return CompareInCache(MedAnwInfoLookups[info], UserInfoOf(a, info), UserInfoOf(b, info), byName);
}

// Also used by the comparison of column 5, where a medium without a project takes part as an empty
// text and is not moved to the end as in the columns that use OthersLast.
QString ProjectText(int, Med m)
{
    return m->Projekt ? m->Projekt->Bezeichnung : QString();
}

// New rows go in by ascending number, or the static_assert below stops the build. Gaps such as 9,
// 19 or 27 to 29 are fine and act as unknown columns with an empty text. The lambdas must not
// capture anything, since they are stored as plain function pointers.
constexpr MediumColumn MediumColumns[] {
    { .column = 1,
        .text = [](int, Med m) { return MediumNumberText(m); },
        .compare = [](int, Med a, Med b, bool) { return CompareMediumNumbers(a, b); } },
    { .column = 2,
        .text = [](int, Med m) { return MediumKindShortText(m->MedienArt); },
        .compare = [](int, Med a, Med b, bool) { return CompareThreeWay(a->MedienArt, b->MedienArt); } },
    { .column = 3,
        .text = [](int, Med m) { return MediumTitleText(m); },
        .compare
        = [](int, Med a, Med b, bool) { return CompareTexts(MediumTitleText(a), MediumTitleText(b)); } },
    { .column = 4,
        .text = [](int, Med m) { return YesNo(m->Geschuetzt); },
        .compare = [](int, Med a, Med b, bool) { return CompareThreeWay(a->Geschuetzt, b->Geschuetzt); } },
    { .column = 5,
        .text = ProjectText,
        .compare
        = [](int, Med a, Med b, bool) { return CompareTexts(ProjectText(5, a), ProjectText(5, b)); } },
    { .column = 6,
        .text = [](int, Med m) { return NameOf(m->Art); },
        .compare = [](int, Med a, Med b,
                       bool byName) { return CompareInCache(GenArtenLookup, a->Art, b->Art, byName); } },
    { .column = 7,
        .text = [](int, Med m) { return m->Standort ? m->Standort->Name : QString(); },
        .compare =
            [](int, Med a, Med b, bool byName) {
                // Media without a location go last; CompareStandortRecords sees only two present
                // ones.
                return PresentFirst(a->Standort, b->Standort,
                    [&] { return CompareStandortRecords(a->Standort, b->Standort, byName); });
            } },
    { .column = 8, .text = [](int, Med m) { return m->Infos; } },
    { .column = 10, .text = UserInfoText, .compare = UserInfoOrder },
    { .column = 11, .text = UserInfoText, .compare = UserInfoOrder },
    { .column = 12, .text = UserInfoText, .compare = UserInfoOrder },
    { .column = 13, .text = UserInfoText, .compare = UserInfoOrder },
    { .column = 14, .text = UserInfoText, .compare = UserInfoOrder },
    { .column = 15, .text = UserInfoText, .compare = UserInfoOrder },
    { .column = 16, .text = [](int, Med m) { return MediumKindLongText(m->MedienArt); } },
    { .column = 17, .text = [](int, Med m) { return MediumContentsText(m); } },
    { .column = 18,
        .text = [](int, Med m) { return QString::number(m->AufnListe.Count()); },
        .compare = [](int, Med a, Med b,
                       bool) { return CompareThreeWay(a->AufnListe.Count(), b->AufnListe.Count()); } },
    { .column = 20,
        .text = [](int, Med m) { return MediumBorrowerText(m, true); },
        .compare =
            [](int, Med a, Med b, bool) {
                // Gives three groups: lent media with a borrower, in the borrowers' order, then
                // lent media without one, then media that are not lent. Ausleihe may be read here
                // because OthersLast calls this only when both media are lent.
                return OthersLast(IsLent(a), IsLent(b), [&] {
                    const TVerlPerson *first = a->Ausleihe->Ausleiher;
                    const TVerlPerson *second = b->Ausleihe->Ausleiher;
                    return PresentFirst(first, second, [&] { return CompareBorrowers(first, second); });
                });
            } },
    // The most recent lending first.
    { .column = 21,
        .text = [](int, Med m) { return MediumLentFromText(m); },
        .compare =
            [](int, Med a, Med b, bool) {
                // Only the dates are swapped to turn the order round. Swapping a and b as a whole
                // would also bring the media that are not lent to the front.
                return OthersLast(IsLent(a), IsLent(b),
                    [&] { return CompareThreeWay(b->Ausleihe->Von, a->Ausleihe->Von); });
            } },
    { .column = 22, .text = [](int, Med m) { return MediumLentUntilText(m); } },
    { .column = 23, .text = [](int, Med m) { return MediumReminder1Text(m); } },
    { .column = 24, .text = [](int, Med m) { return MediumExtended1Text(m); } },
    { .column = 25, .text = [](int, Med m) { return MediumReminder2Text(m); } },
    { .column = 26, .text = [](int, Med m) { return MediumExtended2Text(m); } },
    { .column = 30,
        .internal = [](const TIntMedInfo &i) { return i.Verzeichnis; },
        .compare =
            [](int, Med a, Med b, bool) {
                return CompareDetails(
                    a->IntMed(), b->IntMed(), [](const TIntMedInfo &x, const TIntMedInfo &y) {
                        return CompareTexts(x.Verzeichnis, y.Verzeichnis);
                    });
            } },
    // 40 to 47 belong to external media, 50 to 57 are their twins for DVDs/CDs.
    { .column = 40, .external = ExternalTitle, .externalKind = MediumKindExternal },
    { .column = 41, .external = ExternalName<&TExtMedInfo::System>, .externalKind = MediumKindExternal },
    { .column = 42, .external = ExternalName<&TExtMedInfo::Hersteller>, .externalKind = MediumKindExternal },
    { .column = 43, .external = ExternalName<&TExtMedInfo::Typ>, .externalKind = MediumKindExternal },
    { .column = 44, .external = ExternalSize<&TExtMedInfo::Kapazitaet>, .externalKind = MediumKindExternal },
    { .column = 45, .external = ExternalSize<&TExtMedInfo::Verfuegbar>, .externalKind = MediumKindExternal },
    { .column = 46,
        .external = ExternalSubDir,
        .externalKind = MediumKindExternal,
        .compare = SubDirOrder<MediumKindExternal> },
    { .column = 47, .external = ExternalMakerAndType, .externalKind = MediumKindExternal },
    { .column = 50, .external = ExternalTitle, .externalKind = MediumKindDvd },
    { .column = 51, .external = ExternalName<&TExtMedInfo::System>, .externalKind = MediumKindDvd },
    { .column = 52, .external = ExternalName<&TExtMedInfo::Hersteller>, .externalKind = MediumKindDvd },
    { .column = 53, .external = ExternalName<&TExtMedInfo::Typ>, .externalKind = MediumKindDvd },
    { .column = 54, .external = ExternalSize<&TExtMedInfo::Kapazitaet>, .externalKind = MediumKindDvd },
    { .column = 55, .external = ExternalSize<&TExtMedInfo::Verfuegbar>, .externalKind = MediumKindDvd },
    { .column = 56,
        .external = ExternalSubDir,
        .externalKind = MediumKindDvd,
        .compare = SubDirOrder<MediumKindDvd> },
    { .column = 57, .external = ExternalMakerAndType, .externalKind = MediumKindDvd },
    { .column = 60,
        .cassette = CassetteMinutes<&TKassettenInfo::Laenge>,
        .compare = CassetteOrder<&TKassettenInfo::Laenge> },
    { .column = 61, .cassette = CassetteName<&TKassettenInfo::System> },
    { .column = 62, .cassette = CassetteName<&TKassettenInfo::Hersteller> },
    { .column = 63, .cassette = CassetteName<&TKassettenInfo::Typ> },
    { .column = 64,
        .cassette = CassetteName<&TKassettenInfo::Videonorm>,
        .compare =
            [](int, Med a, Med b, bool byName) {
                return CompareDetails(
                    a->Kassette(), b->Kassette(), [&](const TKassettenInfo &x, const TKassettenInfo &y) {
                        return CompareInCache(VideonormenLookup, x.Videonorm, y.Videonorm, byName);
                    });
            } },
    { .column = 65, .cassette = CassetteName<&TKassettenInfo::TonSpur1> },
    { .column = 66, .cassette = CassetteName<&TKassettenInfo::TonSpur2> },
    { .column = 67, .cassette = CassetteName<&TKassettenInfo::TonSpur3> },
    { .column = 68, .cassette = CassetteName<&TKassettenInfo::TonSpur4> },
    { .column = 69, .cassette = [](const TKassettenInfo &k) { return LongPlayFactorText(k.LPFaktor); } },
    { .column = 70, .cassette = CassetteMakerAndType },
    { .column = 71, .cassette = CassetteMinutes<&TKassettenInfo::Spielzeit> },
    { .column = 72, .cassette = CassetteMinutes<&TKassettenInfo::BandRest> },
    { .column = 73,
        .cassette = CassetteMinutes<&TKassettenInfo::MaxFrei>,
        .compare = CassetteOrder<&TKassettenInfo::MaxFrei> },
    { .column = 74, .cassette = SoundTracksText },
    // 90 to 97 show each kind's counterpart of the same thing.
    { .column = 90,
        .external = ExternalTitle,
        .compare =
            [](int, Med a, Med b, bool) {
                return CompareDetails(
                    a->ExtMed(), b->ExtMed(), [](const TExtMedInfo &x, const TExtMedInfo &y) {
                        return CompareTexts(x.Bezeichnung, y.Bezeichnung);
                    });
            } },
    { .column = 91,
        .cassette = CassetteName<&TKassettenInfo::System>,
        .external = ExternalName<&TExtMedInfo::System>,
        .compare = AspectOrder<Aspect::System> },
    { .column = 92,
        .cassette = CassetteName<&TKassettenInfo::Hersteller>,
        .external = ExternalName<&TExtMedInfo::Hersteller>,
        .compare = AspectOrder<Aspect::Hersteller> },
    { .column = 93,
        .cassette = CassetteName<&TKassettenInfo::Typ>,
        .external = ExternalName<&TExtMedInfo::Typ>,
        .compare = AspectOrder<Aspect::Typ> },
    { .column = 94,
        .cassette = CassetteMinutes<&TKassettenInfo::Spielzeit>,
        .external = ExternalSize<&TExtMedInfo::Kapazitaet>,
        .compare = CassetteOrder<&TKassettenInfo::Spielzeit> },
    { .column = 95,
        .cassette = CassetteMinutes<&TKassettenInfo::BandRest>,
        .external = ExternalSize<&TExtMedInfo::Verfuegbar>,
        .compare = CassetteOrder<&TKassettenInfo::BandRest> },
    { .column = 96,
        .cassette = CassetteMakerAndType,
        .external = ExternalMakerAndType,
        .compare =
            [](int, Med a, Med b, bool byName) {
                // The type decides only between equal manufacturers. Where just one of the two
                // media has these details, the first comparison already settles the order.
                if (int c = CompareAspect(a, b, Aspect::Hersteller, byName))
                    return c;
                return CompareAspect(a, b, Aspect::Typ, byName);
            } },
    { .column = 97,
        .cassette =
            [](const TKassettenInfo &k) {
                // Both figures are cut to whole minutes: a playing time of 10800 s with 5399 s of
                // tape left gives "180/89 Min.".
                return QStringLiteral("%1/%2 Min.").arg(k.Spielzeit / 60).arg(k.BandRest / 60);
            },
        .external = CapacityPairText },
};
static_assert(SortedByNumber(MediumColumns));

} // namespace

// The three overloads need only the details and no medium. They give an empty text for an unknown
// column, for one that another kind fills, and for one that has a text of every medium, such as
// the number or the title.
QString MediumDetailText(int column, const TKassettenInfo &cassette)
{
    const MediumColumn *entry = ColumnOf(MediumColumns, column);
    return entry && entry->cassette ? entry->cassette(cassette) : QString();
}

QString MediumDetailText(int column, const TIntMedInfo &internal)
{
    const MediumColumn *entry = ColumnOf(MediumColumns, column);
    return entry && entry->internal ? entry->internal(internal) : QString();
}

// The kind must be passed because the same details type serves DVDs/CDs and external media. Column
// 41 with the details of a DVD gives an empty text, while column 91 names no kind and accepts
// both.
QString MediumDetailText(int column, const TExtMedInfo &external, int kind)
{
    const MediumColumn *entry = ColumnOf(MediumColumns, column);
    if (!entry || !entry->external)
        return QString();
    if (entry->externalKind != MediumKindUnknown && entry->externalKind != kind)
        return QString();
    return entry->external(external);
}

QString MediumColumnText(int column, const TMediumInfo *medium)
{
    if (!medium)
        return Unknown;
    const MediumColumn *entry = ColumnOf(MediumColumns, column);
    if (!entry)
        return QString();
    // A row's general text comes before the details. Column 60 has none, so a cassette shows its
    // length there, while a DVD reaches the last branch and gets an empty text because that row
    // has no external function.
    if (entry->text)
        return entry->text(column, medium);
    if (const TKassettenInfo *cassette = medium->Kassette())
        return MediumDetailText(column, *cassette);
    if (const TIntMedInfo *internal = medium->IntMed())
        return MediumDetailText(column, *internal);
    if (const TExtMedInfo *external = medium->ExtMed())
        return MediumDetailText(column, *external, medium->MedienArt);
    return QString();
}

// Media that are missing go last, which CompareRecordings relies on for recordings without a
// medium. An unknown column and one without a comparison give 0 for two present media, so such a
// column leaves the order to the sorting code.
int CompareMedia(int column, const TMediumInfo *a, const TMediumInfo *b, bool byName)
{
    if (a == b)
        return 0;
    if (!a || !b)
        return PresentFirst(a, b, [] { return 0; });
    const MediumColumn *entry = ColumnOf(MediumColumns, column);
    return entry && entry->compare ? entry->compare(column, a, b, byName) : 0;
}

namespace {

// One column of the recording lists: its caption, its cell text and its
// order, side by side so that a column is written once. A caption of
// nullptr: the column has none of its own; no comparison: every two
// recordings compare equal in it.
struct RecordingColumn
{
    int column;
    // Stays a plain character pointer so that the table can be constexpr; RecordingColumnTitle
    // turns it into a QString.
    const char *title; // UTF-8
    // The two flags reach every row, but few use them: articleLast matters to the title in column
    // 107, and detail to columns 108 and 127 to 131.
    QString (*text)(int column, const TAufnInfo *r, bool articleLast, bool detail);
    int (*compare)(int column, const TAufnInfo *a, const TAufnInfo *b, bool byName);
};

using Rec = const TAufnInfo *;

QString OptionTexts(int column, Rec r, bool, bool detail)
{
    // The detail form puts a carriage return between the options, one per line, while a list cell
    // has them on one line with blanks between them.
    const QChar separator = detail ? QLatin1Char('\r') : QLatin1Char(' ');
    if (column == 127)
        return AufnOptTextsA(r->AufnOpts, separator);
    if (column == 128)
        return AufnOptTextsB(r->AufnOpts, separator);
    return AufnOptTextsC(r->AufnOpts, separator);
}

QString LongPlayMark(int column, Rec r, bool, bool detail)
{
    // Erasable recordings carry the same marks in the lists as LongPlay ones.
    const bool on = column == 130 ? RecordingIsLongPlay(r) : RecordingIsErasable(r);
    // In the detail form a mark that is not set gives an empty text, whereas a list cell always
    // holds something, "LP" or "--".
    if (detail)
        return on ? QStringLiteral("Ja") : QString();
    return on ? QStringLiteral("LP") : QStringLiteral("--");
}

// Columns 171 to 176 are the person groups 0 to 5 of the recording's category, so the same column
// can show different person categories in two rows. The columns have no comparison.
QString Persons(int column, Rec r, bool, bool)
{
    return PersonsOfGroup(r, column - 171);
}

// Columns 181 to 184 are the keyword groups 0 to 3 of the recording's category.
QString Keywords(int column, Rec r, bool, bool)
{
    return KeywordsOfGroup(r, column - 181);
}

// Holds the columns from 100 on; lower numbers belong to the media table and never reach this one.
// A row that gets a comparison should also get a row in RecordingKeys, or its column is sorted
// without keys.
constexpr RecordingColumn RecordingColumns[] {
    { 100, "Medium/Pos",
        [](int, Rec r, bool, bool) -> QString {
            if (!r->Medium || r->Medium->MedienArt == MediumKindPseudo)
                return QString();
            // Running number 3 is padded to "03". A medium that is no cassette and holds a single
            // recording shows just its own number.
            if (ShowsRunningNumber(r))
                return MediumNumberText(r->Medium) + QStringLiteral(" / ") + ZeroPad(r->LaufNr, 2);
            return MediumNumberText(r->Medium);
        },
        [](int, Rec a, Rec b, bool) {
            // The medium number decides first, and a recording without a medium goes last. The
            // running number orders recordings whose media compare equal, and also those that have
            // no medium.
            if (int c = PresentFirst(
                    a->Medium, b->Medium, [&] { return CompareMediumNumbers(a->Medium, b->Medium); }))
                return c;
            return CompareThreeWay(a->LaufNr, b->LaufNr);
        } },
    { 101, "Pos.",
        [](int, Rec r, bool, bool) { return ShowsRunningNumber(r) ? ZeroPad(r->LaufNr, 2) : QString(); },
        [](int, Rec a, Rec b, bool) { return CompareThreeWay(a->LaufNr, b->LaufNr); } },
    { 102, "Zeitindex", [](int, Rec r, bool, bool) { return PositionText(r); },
        [](int, Rec a, Rec b, bool) { return CompareSeconds(a->TimeCode, b->TimeCode); } },
    { 103, "Aufn.-Länge", [](int, Rec r, bool, bool) { return LengthText(r); },
        [](int, Rec a, Rec b, bool) { return CompareSeconds(a->Laenge, b->Laenge); } },
    { 104, "Von",
        [](int, Rec r, bool, bool) {
            QString text;
            FormatPartialDate(r->VonDatum, true, text);
            return text;
        },
        [](int, Rec a, Rec b, bool) {
            // Only the sign of the date comparison is passed on, so the column gives -1, 0 or 1
            // like the others.
            return CompareThreeWay(ComparePartialDates(a->VonDatum, b->VonDatum), 0);
        } },
    { 105, "Bis",
        [](int, Rec r, bool, bool) {
            QString text;
            FormatPartialDate(r->BisDatum, true, text);
            return text;
        },
        [](int, Rec a, Rec b, bool) {
            return CompareThreeWay(ComparePartialDates(a->BisDatum, b->BisDatum), 0);
        } },
    { 106, "Datum",
        [](int, Rec r, bool, bool) {
            QString text;
            FormatPartialDateRange(r->VonDatum, r->BisDatum, true, text);
            return text;
        },
        [](int, Rec a, Rec b, bool) {
            // The end date is looked at only when the start dates are equal. The key for column
            // 106 writes both dates in the same order.
            if (int c = ComparePartialDates(a->VonDatum, b->VonDatum))
                return CompareThreeWay(c, 0);
            return CompareThreeWay(ComparePartialDates(a->BisDatum, b->BisDatum), 0);
        } },
    { 107, "Titel",
        [](int, Rec r, bool articleLast, bool) {
            // Placing the article changes the cell text only. The comparison below goes by
            // RecordingListText and is not told about articleLast, so switching it does not
            // reorder the list.
            return ToSingleLine(JoinTitle(r->Artikel, r->Titel, articleLast));
        },
        [](int, Rec a, Rec b, bool) { return CompareTexts(RecordingListText(a), RecordingListText(b)); } },
    // Spelled so in every stored column layout and print.
    { 108, "Kategroie",
        [](int, Rec r, bool, bool detail) -> QString {
            const TKategorie *category = CategoryOf(r);
            if (!category)
                return Unknown;
            return detail ? category->Name : category->Kurz;
        },
        [](int, Rec a, Rec b, bool byName) {
            return PresentFirst(CategoryOf(a), CategoryOf(b),
                [&] { return CompareCategories(CategoryOf(a), CategoryOf(b), byName); });
        } },
    { 109, "Klasse", [](int, Rec r, bool, bool) { return ToSingleLine(NameOf(r->Klasse)); },
        [](int, Rec a, Rec b, bool byName) {
            return CompareInCache(KlassenLookup, a->Klasse, b->Klasse, byName);
        } },
    { 110, "Aufn.-Gerät", [](int, Rec r, bool, bool) { return NameOf(r->AufnGeraet); },
        [](int, Rec a, Rec b, bool byName) {
            return CompareInCache(AufnGeraeteLookup, a->AufnGeraet, b->AufnGeraet, byName);
        } },
    { 111, "Ton-Info", [](int, Rec r, bool, bool) { return NameOf(r->TonInfo); },
        [](int, Rec a, Rec b, bool byName) {
            return CompareInCache(TonInfosLookup, a->TonInfo, b->TonInfo, byName);
        } },
    { 112, "Bild-Info", [](int, Rec r, bool, bool) { return NameOf(r->BildInfo); },
        [](int, Rec a, Rec b, bool byName) {
            return CompareInCache(BildInfosLookup, a->BildInfo, b->BildInfo, byName);
        } },
    { 113, "Bild-Qualität", [](int, Rec r, bool, bool) { return NameOf(r->BildQualitaet); },
        [](int, Rec a, Rec b, bool byName) {
            return CompareInCache(QualitaetBildLookup, a->BildQualitaet, b->BildQualitaet, byName);
        } },
    { 114, "Ton-Qualität", [](int, Rec r, bool, bool) { return NameOf(r->TonQualitaet); },
        [](int, Rec a, Rec b, bool byName) {
            return CompareInCache(QualitaetTonLookup, a->TonQualitaet, b->TonQualitaet, byName);
        } },
    { 115, "Ton-Kanal A", [](int, Rec r, bool, bool) { return NameOf(r->TonKanalA); },
        [](int, Rec a, Rec b, bool byName) {
            return CompareInCache(SprachenLookup, a->TonKanalA, b->TonKanalA, byName);
        } },
    { 116, "Ton-Kanal B", [](int, Rec r, bool, bool) { return NameOf(r->TonKanalB); },
        [](int, Rec a, Rec b, bool byName) {
            return CompareInCache(SprachenLookup, a->TonKanalB, b->TonKanalB, byName);
        } },
    { 117, "Generation", [](int, Rec r, bool, bool) { return QString::number(r->Generation); },
        [](int, Rec a, Rec b, bool) { return CompareThreeWay(a->Generation, b->Generation); } },
    { 118, nullptr,
        [](int, Rec r, bool, bool) { return DatabaseSettings.ExtraInUse[0] ? r->ExtraTextA : QString(); },
        [](int, Rec a, Rec b, bool) {
            // When the field is switched off, every two recordings are equal, so texts that are
            // still stored but not shown cannot affect the order. ExtraKey adds nothing to the key
            // in the same case.
            return DatabaseSettings.ExtraInUse[0] ? CompareTexts(a->ExtraTextA, b->ExtraTextA) : 0;
        } },
    { 119, nullptr,
        [](int, Rec r, bool, bool) { return DatabaseSettings.ExtraInUse[1] ? r->ExtraTextB : QString(); },
        [](int, Rec a, Rec b, bool) {
            return DatabaseSettings.ExtraInUse[1] ? CompareTexts(a->ExtraTextB, b->ExtraTextB) : 0;
        } },
    { 120, nullptr, [](int, Rec r, bool, bool) { return UsesExtra(r, 0) ? r->ExtraTextC : QString(); },
        [](int, Rec a, Rec b, bool) {
            // Recordings whose category does not use the field go last, and a text they may still
            // hold is ignored. CategoryExtraKey builds the same order from a flag followed by the
            // text.
            return OthersLast(
                UsesExtra(a, 0), UsesExtra(b, 0), [&] { return CompareTexts(a->ExtraTextC, b->ExtraTextC); });
        } },
    { 121, nullptr, [](int, Rec r, bool, bool) { return UsesExtra(r, 1) ? r->ExtraTextD : QString(); },
        [](int, Rec a, Rec b, bool) {
            return OthersLast(
                UsesExtra(a, 1), UsesExtra(b, 1), [&] { return CompareTexts(a->ExtraTextD, b->ExtraTextD); });
        } },
    { 122, nullptr, [](int, Rec r, bool, bool) { return ReadTechInfos(r->LfdNr); }, nullptr },
    { 123, nullptr, [](int, Rec r, bool, bool) { return ReadInhalt(r->LfdNr); }, nullptr },
    { 124, nullptr, [](int, Rec r, bool, bool) { return ReadKommentar(r->LfdNr); }, nullptr },
    { 125, "Zeitindex/Länge",
        [](int, Rec r, bool, bool) { return PositionText(r) + QStringLiteral(" / ") + LengthText(r); },
        nullptr },
    { 126, nullptr, [](int, Rec r, bool, bool) { return MediumKindShortText(MediumKindOf(r)); }, nullptr },
    { 127, nullptr, OptionTexts, nullptr },
    { 128, nullptr, OptionTexts, nullptr },
    { 129, nullptr, OptionTexts, nullptr },
    { 130, nullptr, LongPlayMark,
        [](int, Rec a, Rec b, bool) {
            // False comes before true, so recordings that are not LongPlay are listed first.
            return CompareThreeWay(RecordingIsLongPlay(a), RecordingIsLongPlay(b));
        } },
    { 131, nullptr, LongPlayMark,
        [](int, Rec a, Rec b, bool) {
            // With the arguments swapped erasable recordings come first, the reverse of column
            // 130. The keys for both columns have to keep these directions.
            return CompareThreeWay(RecordingIsErasable(b), RecordingIsErasable(a));
        } },
    { 171, nullptr, Persons, nullptr },
    { 172, nullptr, Persons, nullptr },
    { 173, nullptr, Persons, nullptr },
    { 174, nullptr, Persons, nullptr },
    { 175, nullptr, Persons, nullptr },
    { 176, nullptr, Persons, nullptr },
    { 181, nullptr, Keywords, nullptr },
    { 182, nullptr, Keywords, nullptr },
    { 183, nullptr, Keywords, nullptr },
    { 184, nullptr, Keywords, nullptr },
    { 185, nullptr, [](int, Rec r, bool, bool) { return KeepsFiles(r) ? r->Dateiname : QString(); },
        nullptr },
    { 186, nullptr,
        [](int, Rec r, bool, bool) { return KeepsFiles(r) ? FormatSizeKB(r->Groesse) : QString(); },
        nullptr },
};

static_assert(SortedByNumber(RecordingColumns));

// The sort keys of the recording columns (see AppendRecordingSortKey). Each
// orders as the column's comparison orders; a column left out here that has
// a comparison is sorted by that comparison.
struct RecordingKey
{
    int column;
    // Returns false when the row cannot have a key that orders as the comparison does. Bytes may
    // have been appended by then, so the key is not usable after false.
    bool (*append)(int column, Rec r, bool byName, std::string &key);
};

void TextKey(const QString &text, std::string &key)
{
    // Has to be the counterpart of engine::compareGerman, which CompareTexts uses; with another
    // text order the keyed sort and the comparison would disagree.
    engine::appendGermanSortKey(text, key);
}

// Whole seconds order as CompareSeconds orders them; a fraction rounds
// against its neighbours (CompareSeconds rounds the difference), which no
// key of one row can give, so such a row has none.
bool SecondsKey(double seconds, std::string &key)
{
    // Example: 10.4 and 10.8 compare as equal because their difference of 0.4 rounds to 0, yet
    // rounded one by one they would give 10 and 11. NaN is unequal to itself and fails the first
    // test, and infinity fails the limit. Below 1e15 a whole double converts to qint64 exactly.
    if (seconds != std::nearbyint(seconds) || std::abs(seconds) > 1e15)
        return false;
    engine::appendSortNumber(qint64(seconds), key);
    return true;
}

void PartialDateKey(TPartialDate date, std::string &key)
{
    // A date of 0 is replaced by the largest qint32 value and so sorts behind the smaller ones,
    // where the plain 0 would have come before every positive date.
    engine::appendSortNumber(date == 0 ? std::numeric_limits<qint32>::max() : qint64(date), key);
}

// By rank only: by name the none entry and the cache's own name rule come
// in, which the comparison asks of the cache.
bool LookupKey(const TLookupInfo *entry, bool byName, std::string &key)
{
    // Nothing is written before the refusal, but AppendRecordingSortKey has already added its flag
    // by then.
    if (byName)
        return false;
    engine::appendSortNumber(entry ? entry->Rang : -1, key);
    return true;
}

// The parameter says whether the row belongs to the front group: byte 0 sorts before byte 1 when
// keys are compared byte by byte. Written ahead of an optional part, the flag decides between rows
// with and without that part before their further bytes are compared.
void FlagKey(bool first, std::string &key)
{
    key.push_back(first ? '\0' : '\1');
}

// Serves the eight lookup columns 109 to 116. It gives keys only for sorting by rank; by name the
// caller is told to use the comparison.
template<TLookupInfo *TAufnInfo::*Field> bool RecordingLookupKey(int, Rec r, bool byName, std::string &key)
{
    return LookupKey(r->*Field, byName, key);
}

template<int Field> bool ExtraKey(int, Rec r, bool, std::string &key)
{
    // The setting is the same for all rows, so they either all add a text or all add nothing, and
    // no flag is needed to tell them apart. Returning true with nothing added means that the rows
    // are equal in this column.
    if (DatabaseSettings.ExtraInUse[Field])
        TextKey(Field == 0 ? r->ExtraTextA : r->ExtraTextB, key);
    return true;
}

template<int Field> bool CategoryExtraKey(int, Rec r, bool, std::string &key)
{
    // Here the choice depends on each recording's category, so a flag has to come before the text.
    // Without it, a row that adds nothing would sort in front of the rows with a text, while the
    // comparison puts it last.
    const bool uses = UsesExtra(r, Field);
    FlagKey(uses, key);
    if (uses)
        TextKey(Field == 0 ? r->ExtraTextC : r->ExtraTextD, key);
    return true;
}

constexpr RecordingKey RecordingKeys[] {
    { 100,
        [](int, Rec r, bool, std::string &key) {
            // A recording without a medium gets byte 1 and then only its running number, which
            // puts it behind the others as in the comparison of column 100.
            FlagKey(r->Medium != nullptr, key);
            if (r->Medium) {
                // Prefixes order by a collator whose keys are not ours to
                // compare; without them the number decides.
                if (!DatabaseSettings.NumbersUniqueOverPrefixes && !r->Medium->Praefix.isEmpty())
                    return false;
                engine::appendSortNumber(r->Medium->Nummer, key);
            }
            // The running number comes last in the key and so decides only between recordings
            // whose parts for the medium are equal.
            engine::appendSortNumber(r->LaufNr, key);
            return true;
        } },
    { 101,
        [](int, Rec r, bool, std::string &key) {
            engine::appendSortNumber(r->LaufNr, key);
            return true;
        } },
    { 102, [](int, Rec r, bool, std::string &key) { return SecondsKey(r->TimeCode, key); } },
    { 103, [](int, Rec r, bool, std::string &key) { return SecondsKey(r->Laenge, key); } },
    { 104,
        [](int, Rec r, bool, std::string &key) {
            PartialDateKey(r->VonDatum, key);
            return true;
        } },
    { 105,
        [](int, Rec r, bool, std::string &key) {
            PartialDateKey(r->BisDatum, key);
            return true;
        } },
    { 106,
        [](int, Rec r, bool, std::string &key) {
            PartialDateKey(r->VonDatum, key);
            PartialDateKey(r->BisDatum, key);
            return true;
        } },
    { 107,
        [](int, Rec r, bool, std::string &key) {
            // Uses the same text as the comparison of column 107, not the one in the cell, which
            // depends on articleLast.
            TextKey(RecordingListText(r), key);
            return true;
        } },
    { 108,
        [](int, Rec r, bool byName, std::string &key) {
            const TKategorie *category = CategoryOf(r);
            // A row without any category ends after this flag. It sorts last, as PresentFirst
            // places it in the comparison.
            FlagKey(category != nullptr, key);
            if (!category)
                return true;
            if (!byName) {
                engine::appendSortNumber(category->Rang, key);
            } else {
                const bool unknown = category == UnknownCategory();
                // By name the unknown category goes to the front and needs nothing more, since the
                // flag alone sets it apart. The others follow by their short name in Kurz, not by
                // Name.
                FlagKey(unknown, key);
                if (!unknown)
                    TextKey(category->Kurz, key);
            }
            return true;
        } },
    { 109, RecordingLookupKey<&TAufnInfo::Klasse> },
    { 110, RecordingLookupKey<&TAufnInfo::AufnGeraet> },
    { 111, RecordingLookupKey<&TAufnInfo::TonInfo> },
    { 112, RecordingLookupKey<&TAufnInfo::BildInfo> },
    { 113, RecordingLookupKey<&TAufnInfo::BildQualitaet> },
    { 114, RecordingLookupKey<&TAufnInfo::TonQualitaet> },
    { 115, RecordingLookupKey<&TAufnInfo::TonKanalA> },
    { 116, RecordingLookupKey<&TAufnInfo::TonKanalB> },
    { 117,
        [](int, Rec r, bool, std::string &key) {
            engine::appendSortNumber(r->Generation, key);
            return true;
        } },
    { 118, ExtraKey<0> },
    { 119, ExtraKey<1> },
    { 120, CategoryExtraKey<0> },
    { 121, CategoryExtraKey<1> },
    { 130,
        [](int, Rec r, bool, std::string &key) {
            // The flag is negated because the comparison puts recordings that are not LongPlay
            // first. Column 131 below passes its flag as it is, since erasable recordings come
            // first there.
            FlagKey(!RecordingIsLongPlay(r), key);
            return true;
        } },
    { 131,
        [](int, Rec r, bool, std::string &key) {
            FlagKey(RecordingIsErasable(r), key);
            return true;
        } },
};
static_assert(SortedByNumber(RecordingKeys));

} // namespace

QString RecordingColumnTitle(int column)
{
    // The title is empty for an unknown number, for media columns below 100, and for rows with
    // nullptr, such as the extra fields.
    const RecordingColumn *entry = ColumnOf(RecordingColumns, column);
    return entry && entry->title ? QString::fromUtf8(entry->title) : QString();
}

QString RecordingColumnText(int column, const TAufnInfo *recording, bool articleLast, bool detail)
{
    if (!recording)
        return Unknown;
    if (column < 100)
        return MediumColumnText(column, recording->Medium);
    const RecordingColumn *entry = ColumnOf(RecordingColumns, column);
    return entry ? entry->text(column, recording, articleLast, detail) : QString();
}

int CompareRecordings(int column, const TAufnInfo *a, const TAufnInfo *b, bool byName)
{
    if (a == b)
        return 0;
    if (!a || !b)
        return PresentFirst(a, b, [] { return 0; });
    // Media columns are compared by name here whatever the caller asked for; byName has an effect
    // only from column 100 on.
    if (column < 100)
        return CompareMedia(column, a->Medium, b->Medium, true);
    const RecordingColumn *entry = ColumnOf(RecordingColumns, column);
    return entry && entry->compare ? entry->compare(column, a, b, byName) : 0;
}

bool AppendRecordingSortKey(int column, const TAufnInfo *recording, bool byName, std::string &key)
{
    // The flag puts missing recordings last, as CompareRecordings does, and their key ends there.
    FlagKey(recording != nullptr, key);
    if (!recording)
        return true;
    // There are no keys for media columns, so sorting recordings by one always uses CompareMedia.
    if (column < 100)
        return false;
    const RecordingColumn *entry = ColumnOf(RecordingColumns, column);
    // Without a comparison all present recordings are equal, and the flag alone already says so:
    // column 122 gives the single byte 0 for each of them. Returning false here would send the
    // caller to a comparison that gives 0 anyway.
    if (!entry || !entry->compare)
        return true;
    const RecordingKey *maker = ColumnOf(RecordingKeys, column);
    return maker && maker->append(column, recording, byName, key);
}

namespace {

// One column of the scene or music lists, as the recording columns are
// written. A column not in the item's table is the recording column of the
// item's recording.
template<class Item> struct ItemColumn
{
    int column;
    QString (*text)(int column, const Item *item);
    int (*compare)(int column, const Item *a, const Item *b, bool byName);
};

template<class Item, std::size_t N>
QString ItemColumnText(const ItemColumn<Item> (&table)[N], int column, const Item *item)
{
    if (!item)
        return Unknown;
    if (const ItemColumn<Item> *entry = ColumnOf(table, column))
        return entry->text(column, item);
    return RecordingColumnText(column, item->Aufnahme, false, false);
}

template<class Item, std::size_t N>
int CompareItems(const ItemColumn<Item> (&table)[N], int column, const Item *a, const Item *b, bool byName)
{
    if (a == b)
        return 0;
    if (!a || !b)
        return PresentFirst(a, b, [] { return 0; });
    // A row without a comparison ends here with 0 and does not fall through to the recording. The
    // position columns depend on this to leave the items in the order they have.
    if (const ItemColumn<Item> *entry = ColumnOf(table, column))
        return entry->compare ? entry->compare(column, a, b, byName) : 0;
    return CompareRecordings(column, a->Aufnahme, b->Aufnahme, byName);
}

// The first of the two position columns is absolute on the medium, the
// second relative to the recording; neither orders, the items keep the
// order they have.
template<class Item> QString ItemPosition(int column, const Item *item, int absoluteColumn)
{
    // For music 201 is the absolute column and 202 the relative one; for scenes these are 191 and
    // 192. Both share this function, and each table names its own absolute column.
    return ScenePositionText(item->Aufnahme, item->TimeCode, column == absoluteColumn);
}

using Mus = const TMusikInfo *;

constexpr ItemColumn<TMusikInfo> MusikColumns[] {
    { 200, [](int, Mus m) { return m->Titel; },
        [](int, Mus a, Mus b, bool) { return CompareTexts(a->Titel, b->Titel); } },
    { 201, [](int column, Mus m) { return ItemPosition(column, m, 201); }, nullptr },
    { 202, [](int column, Mus m) { return ItemPosition(column, m, 201); }, nullptr },
    { 203, [](int, Mus m) { return SceneLengthText(m->Aufnahme, m->Laenge); },
        [](int, Mus a, Mus b, bool) { return CompareSeconds(a->Laenge, b->Laenge); } },
    { 204, [](int, Mus m) { return m->Interpret; },
        [](int, Mus a, Mus b, bool) { return CompareTexts(a->Interpret, b->Interpret); } },
    { 205, [](int, Mus m) { return m->Quelle; },
        [](int, Mus a, Mus b, bool) { return CompareTexts(a->Quelle, b->Quelle); } },
    { 206, [](int, Mus m) { return YesNo(m->Gema); },
        [](int, Mus a, Mus b, bool) { return CompareThreeWay(a->Gema, b->Gema); } },
};
static_assert(SortedByNumber(MusikColumns));

using Sz = const TSzeneInfo *;

constexpr ItemColumn<TSzeneInfo> SzeneColumns[] {
    { 190, [](int, Sz s) { return s->Beschreibung; },
        [](int, Sz a, Sz b, bool) { return CompareTexts(a->Beschreibung, b->Beschreibung); } },
    { 191, [](int column, Sz s) { return ItemPosition(column, s, 191); }, nullptr },
    { 192, [](int column, Sz s) { return ItemPosition(column, s, 191); }, nullptr },
    { 193, [](int, Sz s) { return SceneLengthText(s->Aufnahme, s->Laenge); },
        [](int, Sz a, Sz b, bool) { return CompareSeconds(a->Laenge, b->Laenge); } },
};
static_assert(SortedByNumber(SzeneColumns));

// The sort keys of the scene and music columns, as the recording columns
// have theirs.
template<class Item> struct ItemKey
{
    int column;
    // Has no byName, unlike the recording keys, because no comparison in these two tables depends
    // on it.
    bool (*append)(int column, const Item *item, std::string &key);
};

constexpr ItemKey<TMusikInfo> MusikKeys[] {
    { 200,
        [](int, Mus m, std::string &key) {
            TextKey(m->Titel, key);
            return true;
        } },
    { 203, [](int, Mus m, std::string &key) { return SecondsKey(m->Laenge, key); } },
    { 204,
        [](int, Mus m, std::string &key) {
            TextKey(m->Interpret, key);
            return true;
        } },
    { 205,
        [](int, Mus m, std::string &key) {
            TextKey(m->Quelle, key);
            return true;
        } },
    { 206,
        [](int, Mus m, std::string &key) {
            // Negated because the comparison of column 206 puts items without the mark first,
            // false before true.
            FlagKey(!m->Gema, key);
            return true;
        } },
};
static_assert(SortedByNumber(MusikKeys));

constexpr ItemKey<TSzeneInfo> SzeneKeys[] {
    { 190,
        [](int, Sz s, std::string &key) {
            TextKey(s->Beschreibung, key);
            return true;
        } },
    { 193, [](int, Sz s, std::string &key) { return SecondsKey(s->Laenge, key); } },
};
static_assert(SortedByNumber(SzeneKeys));

template<class Item, std::size_t N, std::size_t K>
bool AppendItemKey(const ItemColumn<Item> (&table)[N], const ItemKey<Item> (&keys)[K], int column,
    const Item *item, bool byName, std::string &key)
{
    // Missing items sort last. For a column passed on to the recording a second flag follows from
    // AppendRecordingSortKey, so an item without a recording gets the bytes 0 and 1 and lands
    // behind items that have one but before missing items.
    FlagKey(item != nullptr, key);
    if (!item)
        return true;
    if (const ItemColumn<Item> *entry = ColumnOf(table, column)) {
        // As with the recordings, true with only the flag means equal rows. This applies to the
        // position columns 201, 202, 191 and 192.
        if (!entry->compare)
            return true;
        const ItemKey<Item> *maker = ColumnOf(keys, column);
        // A column that has a comparison but no row in the key table gives false here, and the
        // rows are then ordered by CompareItems.
        return maker && maker->append(column, item, key);
    }
    return AppendRecordingSortKey(column, item->Aufnahme, byName, key);
}

} // namespace

// This and the functions below only bind the shared templates to the music or the scene tables.
// Scenes use 190 to 193 and music 200 to 206, so neither overlaps the recording columns.
QString MusikColumnText(int column, const TMusikInfo *music)
{
    return ItemColumnText(MusikColumns, column, music);
}

QString SzeneColumnText(int column, const TSzeneInfo *scene)
{
    return ItemColumnText(SzeneColumns, column, scene);
}

int CompareMusikItems(int column, const TMusikInfo *a, const TMusikInfo *b, bool byName)
{
    return CompareItems(MusikColumns, column, a, b, byName);
}

int CompareSzeneItems(int column, const TSzeneInfo *a, const TSzeneInfo *b, bool byName)
{
    return CompareItems(SzeneColumns, column, a, b, byName);
}

// The column table and the key table passed here must belong together: the first tells whether the
// column has an order at all, the second how to write it as bytes. False asks the caller to use
// CompareMusikItems instead.
bool AppendMusikSortKey(int column, const TMusikInfo *music, bool byName, std::string &key)
{
    return AppendItemKey(MusikColumns, MusikKeys, column, music, byName, key);
}

bool AppendSzeneSortKey(int column, const TSzeneInfo *scene, bool byName, std::string &key)
{
    return AppendItemKey(SzeneColumns, SzeneKeys, column, scene, byName, key);
}
