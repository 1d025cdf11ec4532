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
#include <utility>

namespace {

const QString Unknown = QStringLiteral("???");

// The sign of a difference of seconds rounded to whole seconds, ties to
// even: positions less than half a second apart count as equal.
int CompareSeconds(double a, double b)
{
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
    if (a.entry == b.entry)
        return 0;
    if (a.cache && a.cache == b.cache && a.entry && b.entry)
        return a.cache->CompareEntries(a.entry, b.entry, byName);
    if (!byName)
        return CompareThreeWay(a.entry ? a.entry->Rang : -1, b.entry ? b.entry->Rang : -1);
    const bool aNone = IsNoneEntry(a.entry, a.cache);
    const bool bNone = IsNoneEntry(b.entry, b.cache);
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
    QLocale german(QLocale::German, QLocale::Germany);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return german.toString(value, 'f', decimals);
}

QString MinutesText(qint32 seconds)
{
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

const TLookupInfo *UserInfoOf(const TMediumInfo *medium, int info)
{
    const TLookupInfo *const infos[] = { medium->AnwInfoA, medium->AnwInfoB, medium->AnwInfoC,
        medium->AnwInfoD, medium->AnwInfoE, medium->AnwInfoF };
    return infos[info];
}

bool IsLent(const TMediumInfo *medium)
{
    return medium->Ausleihe && medium->Ausleihe->Status == LendingLent;
}

// A recording without a category counts as one of the unknown category.
const TKategorie *CategoryOf(const TAufnInfo *recording)
{
    return recording->Kategorie ? recording->Kategorie : UnknownCategory();
}

int MediumKindOf(const TAufnInfo *recording)
{
    return recording->Medium ? int(recording->Medium->MedienArt) : int(MediumKindUnknown);
}

bool KeepsFiles(const TAufnInfo *recording)
{
    const int kind = MediumKindOf(recording);
    return kind == MediumKindInternal || kind == MediumKindExternal;
}

// A cassette, or any medium holding more than one recording, shows the
// running number beside the medium number.
bool ShowsRunningNumber(const TAufnInfo *recording)
{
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
    if (kilobytes == 0)
        return QString();
    if (kilobytes < 1024)
        return QStringLiteral("%1 KB").arg(kilobytes);
    const float megabytes = float(double(kilobytes) / 1024.0);
    if (megabytes < 1024.0f)
        return FormatGerman(megabytes, 2) + QStringLiteral(" MB");
    return FormatGerman(double(megabytes) / 1024.0, 2) + QStringLiteral(" GB");
}

int BeforeViewChange()
{
    return 0;
}

QString MediumDetailText(int column, const TKassettenInfo &cassette)
{
    switch (column) {
    case 60:
        return MinutesText(cassette.Laenge);
    case 61:
    case 91:
        return NameOf(cassette.System);
    case 62:
    case 92:
        return NameOf(cassette.Hersteller);
    case 63:
    case 93:
        return NameOf(cassette.Typ);
    case 64:
        return NameOf(cassette.Videonorm);
    case 65:
        return NameOf(cassette.TonSpur1);
    case 66:
        return NameOf(cassette.TonSpur2);
    case 67:
        return NameOf(cassette.TonSpur3);
    case 68:
        return NameOf(cassette.TonSpur4);
    case 69:
        return LongPlayFactorText(cassette.LPFaktor);
    case 70:
    case 96:
        return MakerAndType(cassette.Hersteller, cassette.Typ);
    case 71:
    case 94:
        return MinutesText(cassette.Spielzeit);
    case 72:
    case 95:
        return MinutesText(cassette.BandRest);
    case 73:
        return MinutesText(cassette.MaxFrei);
    case 74:
        return SoundTracksText(cassette);
    case 97:
        return QStringLiteral("%1/%2 Min.").arg(cassette.Spielzeit / 60).arg(cassette.BandRest / 60);
    default:
        return QString();
    }
}

QString MediumDetailText(int column, const TIntMedInfo &internal)
{
    return column == 30 ? internal.Verzeichnis : QString();
}

QString MediumDetailText(int column, const TExtMedInfo &external, int kind)
{
    switch (column) {
    case 90:
        return external.Bezeichnung;
    case 91:
        return NameOf(external.System);
    case 92:
        return NameOf(external.Hersteller);
    case 93:
        return NameOf(external.Typ);
    case 94:
        return FormatSizeKB(external.Kapazitaet);
    case 95:
        return FormatSizeKB(external.Verfuegbar);
    case 96:
        return MakerAndType(external.Hersteller, external.Typ);
    case 97:
        return CapacityPairText(external);
    default:
        break;
    }
    // 40 to 47 belong to external media, 50 to 57 are their twins for DVDs/CDs.
    int own = -1;
    if (kind == MediumKindExternal && column >= 40 && column <= 47)
        own = column;
    else if (kind == MediumKindDvd && column >= 50 && column <= 57)
        own = column - 10;
    switch (own) {
    case 40:
        return external.Bezeichnung;
    case 41:
        return NameOf(external.System);
    case 42:
        return NameOf(external.Hersteller);
    case 43:
        return NameOf(external.Typ);
    case 44:
        return FormatSizeKB(external.Kapazitaet);
    case 45:
        return FormatSizeKB(external.Verfuegbar);
    case 46:
        return external.SubDirPath;
    case 47:
        return MakerAndType(external.Hersteller, external.Typ);
    default:
        return QString();
    }
}

QString MediumColumnText(int column, const TMediumInfo *medium)
{
    if (!medium)
        return Unknown;
    switch (column) {
    case 1:
        return MediumNumberText(medium);
    case 2:
        return MediumKindShortText(medium->MedienArt);
    case 3:
        return MediumTitleText(medium);
    case 4:
        return YesNo(medium->Geschuetzt);
    case 5:
        return medium->Projekt ? medium->Projekt->Bezeichnung : QString();
    case 6:
        return NameOf(medium->Art);
    case 7:
        return medium->Standort ? medium->Standort->Name : QString();
    case 8:
        return medium->Infos;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return NameOf(UserInfoOf(medium, column - 10));
    case 16:
        return MediumKindLongText(medium->MedienArt);
    case 17:
        return MediumContentsText(medium);
    case 18:
        return QString::number(medium->AufnListe.Count());
    case 20:
        return MediumBorrowerText(medium, true);
    case 21:
        return MediumLentFromText(medium);
    case 22:
        return MediumLentUntilText(medium);
    case 23:
        return MediumReminder1Text(medium);
    case 24:
        return MediumExtended1Text(medium);
    case 25:
        return MediumReminder2Text(medium);
    case 26:
        return MediumExtended2Text(medium);
    default:
        break;
    }
    if (column < 30 || column > 97)
        return QString();
    if (const TKassettenInfo *cassette = medium->Kassette())
        return MediumDetailText(column, *cassette);
    if (const TIntMedInfo *internal = medium->IntMed())
        return MediumDetailText(column, *internal);
    if (const TExtMedInfo *external = medium->ExtMed())
        return MediumDetailText(column, *external, medium->MedienArt);
    return QString();
}

int CompareMedia(int column, const TMediumInfo *a, const TMediumInfo *b, bool byName)
{
    if (a == b)
        return 0;
    if (!a || !b)
        return PresentFirst(a, b, [] { return 0; });
    switch (column) {
    case 1:
        return CompareMediumNumbers(a, b);
    case 2:
        return CompareThreeWay(a->MedienArt, b->MedienArt);
    case 3:
        return CompareTexts(MediumTitleText(a), MediumTitleText(b));
    case 4:
        return CompareThreeWay(a->Geschuetzt, b->Geschuetzt);
    case 5:
        return CompareTexts(MediumColumnText(5, a), MediumColumnText(5, b));
    case 6:
        return CompareInCache(GenArtenLookup, a->Art, b->Art, byName);
    case 7:
        return PresentFirst(a->Standort, b->Standort,
            [&] { return CompareStandortRecords(a->Standort, b->Standort, byName); });
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: {
        const int info = column - 10;
        return CompareInCache(MedAnwInfoLookups[info], UserInfoOf(a, info), UserInfoOf(b, info), byName);
    }
    case 18:
        return CompareThreeWay(a->AufnListe.Count(), b->AufnListe.Count());
    case 20:
        return OthersLast(IsLent(a), IsLent(b), [&] {
            const TVerlPerson *first = a->Ausleihe->Ausleiher;
            const TVerlPerson *second = b->Ausleihe->Ausleiher;
            return PresentFirst(first, second, [&] { return CompareBorrowers(first, second); });
        });
    case 21:
        // The most recent lending first.
        return OthersLast(
            IsLent(a), IsLent(b), [&] { return CompareThreeWay(b->Ausleihe->Von, a->Ausleihe->Von); });
    case 30:
        return CompareDetails(a->IntMed(), b->IntMed(), [](const TIntMedInfo &x, const TIntMedInfo &y) {
            return CompareTexts(x.Verzeichnis, y.Verzeichnis);
        });
    case 46:
    case 56: {
        const int kind = column == 46 ? MediumKindExternal : MediumKindDvd;
        return CompareDetails(
            ExtOfKind(a, kind), ExtOfKind(b, kind), [](const TExtMedInfo &x, const TExtMedInfo &y) {
                return CompareTexts(x.SubDirPath, y.SubDirPath);
            });
    }
    case 60:
        return CompareDetails(
            a->Kassette(), b->Kassette(), [](const TKassettenInfo &x, const TKassettenInfo &y) {
                return CompareThreeWay(x.Laenge, y.Laenge);
            });
    case 64:
        return CompareDetails(
            a->Kassette(), b->Kassette(), [&](const TKassettenInfo &x, const TKassettenInfo &y) {
                return CompareInCache(VideonormenLookup, x.Videonorm, y.Videonorm, byName);
            });
    case 73:
        return CompareDetails(
            a->Kassette(), b->Kassette(), [](const TKassettenInfo &x, const TKassettenInfo &y) {
                return CompareThreeWay(x.MaxFrei, y.MaxFrei);
            });
    case 90:
        return CompareDetails(a->ExtMed(), b->ExtMed(), [](const TExtMedInfo &x, const TExtMedInfo &y) {
            return CompareTexts(x.Bezeichnung, y.Bezeichnung);
        });
    case 91:
        return CompareAspect(a, b, Aspect::System, byName);
    case 92:
        return CompareAspect(a, b, Aspect::Hersteller, byName);
    case 93:
        return CompareAspect(a, b, Aspect::Typ, byName);
    case 94:
        return CompareDetails(
            a->Kassette(), b->Kassette(), [](const TKassettenInfo &x, const TKassettenInfo &y) {
                return CompareThreeWay(x.Spielzeit, y.Spielzeit);
            });
    case 95:
        return CompareDetails(
            a->Kassette(), b->Kassette(), [](const TKassettenInfo &x, const TKassettenInfo &y) {
                return CompareThreeWay(x.BandRest, y.BandRest);
            });
    case 96:
        if (int c = CompareAspect(a, b, Aspect::Hersteller, byName))
            return c;
        return CompareAspect(a, b, Aspect::Typ, byName);
    default:
        return 0;
    }
}

namespace {

// One column of the recording lists: its caption, its cell text and its
// order, side by side so that a column is written once. A caption of
// nullptr: the column has none of its own; no comparison: every two
// recordings compare equal in it.
struct RecordingColumn
{
    int column;
    const char *title; // UTF-8
    QString (*text)(int column, const TAufnInfo *r, bool articleLast, bool detail);
    int (*compare)(int column, const TAufnInfo *a, const TAufnInfo *b, bool byName);
};

using Rec = const TAufnInfo *;

QString OptionTexts(int column, Rec r, bool, bool detail)
{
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
    if (detail)
        return on ? QStringLiteral("Ja") : QString();
    return on ? QStringLiteral("LP") : QStringLiteral("--");
}

QString Persons(int column, Rec r, bool, bool)
{
    return PersonsOfGroup(r, column - 171);
}

QString Keywords(int column, Rec r, bool, bool)
{
    return KeywordsOfGroup(r, column - 181);
}

const RecordingColumn RecordingColumns[] {
    { 100, "Medium/Pos",
        [](int, Rec r, bool, bool) -> QString {
            if (!r->Medium || r->Medium->MedienArt == MediumKindPseudo)
                return QString();
            if (ShowsRunningNumber(r))
                return MediumNumberText(r->Medium) + QStringLiteral(" / ") + ZeroPad(r->LaufNr, 2);
            return MediumNumberText(r->Medium);
        },
        [](int, Rec a, Rec b, bool) {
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
            if (int c = ComparePartialDates(a->VonDatum, b->VonDatum))
                return CompareThreeWay(c, 0);
            return CompareThreeWay(ComparePartialDates(a->BisDatum, b->BisDatum), 0);
        } },
    { 107, "Titel",
        [](int, Rec r, bool articleLast, bool) {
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
            return DatabaseSettings.ExtraInUse[0] ? CompareTexts(a->ExtraTextA, b->ExtraTextA) : 0;
        } },
    { 119, nullptr,
        [](int, Rec r, bool, bool) { return DatabaseSettings.ExtraInUse[1] ? r->ExtraTextB : QString(); },
        [](int, Rec a, Rec b, bool) {
            return DatabaseSettings.ExtraInUse[1] ? CompareTexts(a->ExtraTextB, b->ExtraTextB) : 0;
        } },
    { 120, nullptr, [](int, Rec r, bool, bool) { return UsesExtra(r, 0) ? r->ExtraTextC : QString(); },
        [](int, Rec a, Rec b, bool) {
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
            return CompareThreeWay(RecordingIsLongPlay(a), RecordingIsLongPlay(b));
        } },
    { 131, nullptr, LongPlayMark,
        [](int, Rec a, Rec b, bool) {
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

const RecordingColumn *RecordingColumnOf(int column)
{
    const auto *end = std::end(RecordingColumns);
    const auto *found = std::lower_bound(std::begin(RecordingColumns), end, column,
        [](const RecordingColumn &entry, int wanted) { return entry.column < wanted; });
    return found != end && found->column == column ? found : nullptr;
}

} // namespace

QString RecordingColumnTitle(int column)
{
    const RecordingColumn *entry = RecordingColumnOf(column);
    return entry && entry->title ? QString::fromUtf8(entry->title) : QString();
}

QString RecordingColumnText(int column, const TAufnInfo *recording, bool articleLast, bool detail)
{
    if (!recording)
        return Unknown;
    if (column < 100)
        return MediumColumnText(column, recording->Medium);
    const RecordingColumn *entry = RecordingColumnOf(column);
    return entry ? entry->text(column, recording, articleLast, detail) : QString();
}

int CompareRecordings(int column, const TAufnInfo *a, const TAufnInfo *b, bool byName)
{
    if (a == b)
        return 0;
    if (!a || !b)
        return PresentFirst(a, b, [] { return 0; });
    if (column < 100)
        return CompareMedia(column, a->Medium, b->Medium, true);
    const RecordingColumn *entry = RecordingColumnOf(column);
    return entry && entry->compare ? entry->compare(column, a, b, byName) : 0;
}

QString MusikColumnText(int column, const TMusikInfo *music)
{
    if (!music)
        return Unknown;
    switch (column) {
    case 200:
        return music->Titel;
    case 201:
    case 202:
        return ScenePositionText(music->Aufnahme, music->TimeCode, column == 201);
    case 203:
        return SceneLengthText(music->Aufnahme, music->Laenge);
    case 204:
        return music->Interpret;
    case 205:
        return music->Quelle;
    case 206:
        return YesNo(music->Gema);
    default:
        return RecordingColumnText(column, music->Aufnahme, false, false);
    }
}

QString SzeneColumnText(int column, const TSzeneInfo *scene)
{
    if (!scene)
        return Unknown;
    switch (column) {
    case 190:
        return scene->Beschreibung;
    case 191:
    case 192:
        return ScenePositionText(scene->Aufnahme, scene->TimeCode, column == 191);
    case 193:
        return SceneLengthText(scene->Aufnahme, scene->Laenge);
    default:
        return RecordingColumnText(column, scene->Aufnahme, false, false);
    }
}

int CompareMusikItems(int column, const TMusikInfo *a, const TMusikInfo *b, bool byName)
{
    if (a == b)
        return 0;
    if (!a || !b)
        return PresentFirst(a, b, [] { return 0; });
    switch (column) {
    case 200:
        return CompareTexts(a->Titel, b->Titel);
    case 201:
    case 202:
        return 0;
    case 203:
        return CompareSeconds(a->Laenge, b->Laenge);
    case 204:
        return CompareTexts(a->Interpret, b->Interpret);
    case 205:
        return CompareTexts(a->Quelle, b->Quelle);
    case 206:
        return CompareThreeWay(a->Gema, b->Gema);
    default:
        return CompareRecordings(column, a->Aufnahme, b->Aufnahme, byName);
    }
}

int CompareSzeneItems(int column, const TSzeneInfo *a, const TSzeneInfo *b, bool byName)
{
    if (a == b)
        return 0;
    if (!a || !b)
        return PresentFirst(a, b, [] { return 0; });
    switch (column) {
    case 190:
        return CompareTexts(a->Beschreibung, b->Beschreibung);
    case 191:
    case 192:
        return 0;
    case 193:
        return CompareSeconds(a->Laenge, b->Laenge);
    default:
        return CompareRecordings(column, a->Aufnahme, b->Aufnahme, byName);
    }
}
