/*
 * Turns a numbered list key into its caption, alignment, cell text and sort order. Keys from 12 on
 * are translated by recordingColumn and passed to the recording functions, while scene and music
 * keys read their entries directly. SortListRows first tries one byte string per row, built from
 * the primary and then the secondary key, and falls back to CompareListRows when some row has no
 * such string. Both ways must order rows alike, so a change to a key's comparison has to be
 * matched in AppendListRowKey.
 */
#include "ListKeys.h"

#include "Collation.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "TAufnInfo.h"
#include "TMusikInfo.h"
#include "TSzeneInfo.h"
#include "TTimeIndexFormat.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Indexed by key, so the order here must follow the key numbers. Keys 2 and 8, 3 and 9 share
// captions because scenes and music titles have separate keys for their starts.
const char *const captions[ListKeyCount] = { "(leer)", "Szenentitel", "Start[rel]", "Start[abs]", "S-Länge",
    "Musiktitel", "Interpret", "Quelle", "Start[rel]", "Start[abs]", "M-Länge", "Gema", "Medien-Nr.",
    "Medien-Nr./Pos.", "Medien-Nr./Zeitindex", "Position", "Zeitindex", "Aufn.-Titel", "Kategorie",
    "Klassifizierung", "Zeitraum", "Datum", "Datum[bis]", "Aufn.-Länge", "LongPlay", "Ton-Info",
    "Ton-Qualität", "Aufn.-Gerät", "Bild-Qualität", "Generation", "Standort", "Videonorm", "Bild-Info",
    "Projekt", "Medienart" };

// Keys whose entries sort by rank, or by name when the list sorts lookup
// entries alphabetically.
bool LookupKey(int key)
{
    return key == 18 || key == 19 || key == 25 || key == 26 || key == 27 || key == 28 || key == 32;
}

// The recording column of keys 12 to 34.
int recordingColumn(int key)
{
    // Entry 0 belongs to key 12, so key 15 reads entry 3, column 101. Keys 13 and 14 both give
    // column 100 and therefore sort alike; only their cell texts differ.
    static const int columns[] = { 1, 100, 100, 101, 102, 107, 108, 109, 106, 104, 105, 103, 130, 111, 114,
        110, 113, 117, 7, 64, 112, 5, 2 };
    return key >= 12 && key <= 34 ? columns[key - 12] : -1;
}

TFrameRateMode modeOf(const TListRow &row)
{
    // Without a recording the times are formatted in mode 0.
    return row.Recording ? TFrameRateMode(row.Recording->TimeFormat) : TFrameRateMode(0);
}

QString position(const TListRow &row, double seconds)
{
    return FormatTimeIndex(modeOf(row), DatabaseSettings.ScenePositionFormat, 4, seconds, false);
}

QString length(const TListRow &row, double seconds)
{
    return FormatTimeIndex(modeOf(row), DatabaseSettings.SceneLengthFormat, 0, seconds, false);
}

double recordingStart(const TListRow &row)
{
    return row.Recording ? row.Recording->TimeCode : 0;
}

int sign(double value)
{
    // The difference is rounded before its sign is taken: 0.4 gives 0 and -0.6 gives -1.
    const double rounded = std::nearbyint(value);
    return rounded < 0 ? -1 : rounded > 0 ? 1 : 0;
}

int compareTexts(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

} // namespace

QString ListKeyCaption(int key)
{
    return key >= 0 && key < ListKeyCount ? QString::fromUtf8(captions[key]) : QString();
}

QList<int> ListKeysOfKind(TListKind kind)
{
    // Key 0 leads every list; a normal list ends up with 24 keys, a scene list with 28 and a music
    // list with 31.
    QList<int> keys { 0 };
    if (kind == lkScenes)
        keys << 1 << 2 << 3 << 4;
    else if (kind == lkMusic)
        keys << 5 << 6 << 7 << 8 << 9 << 10 << 11;
    for (int key = 12; key <= 34; ++key)
        keys << key;
    return keys;
}

QStringList FillListKeys(const QList<int> &keys)
{
    QStringList texts;
    for (int key : keys)
        texts << QString::number(key);
    return texts;
}

int ColumnAlignment(int key)
{
    switch (key) {
    case 8:
    case 9:
    case 10:
    case 13:
    case 14:
    case 15:
    case 23:
        return 1;
    case 24:
        return 2;
    default:
        return 0;
    }
}

QString ListCellText(int key, const TListRow &row)
{
    const TSzeneInfo *scene = row.Scene;
    const TMusikInfo *music = row.Music;
    switch (key) {
    case 1:
        return scene ? scene->Beschreibung : QString();
    case 2:
        return scene ? position(row, scene->TimeCode) : QString();
    case 3:
        // The absolute start adds the recording's own start: 600 and a scene time of 90 give 690.
        // Without a recording the start counts as 0, so the text equals that of key 2.
        return scene ? position(row, scene->TimeCode + recordingStart(row)) : QString();
    case 4:
        return scene ? length(row, scene->Laenge) : QString();
    case 5:
        return music ? music->Titel : QString();
    case 6:
        return music ? music->Interpret : QString();
    case 7:
        return music ? music->Quelle : QString();
    case 8:
        return music ? position(row, music->TimeCode) : QString();
    case 9:
        return music ? position(row, music->TimeCode + recordingStart(row)) : QString();
    case 10:
        return music ? length(row, music->Laenge) : QString();
    case 11:
        return music ? (music->Gema ? QStringLiteral("Gema") : QStringLiteral("-")) : QString();
    case 14:
        // Joined here from columns 1 and 102, because recordingColumn would give key 14 the same
        // column as key 13.
        return RecordingColumnText(1, row.Recording, false, false) + QStringLiteral(" / ")
            + RecordingColumnText(102, row.Recording, false, false);
    case 17:
        return RecordingColumnText(107, row.Recording, DatabaseSettings.TitleSort, false);
    default:
        if (key >= 12 && key <= 34)
            return RecordingColumnText(recordingColumn(key), row.Recording, false, false);
        return QString();
    }
}

int CompareListRowsByKey(int key, const TListRow &a, const TListRow &b, const TListSortState &state)
{
    // Both rows must have the entry that the key reads, otherwise they tie. The cases below rely
    // on this and dereference without further checks.
    const bool ownSceneKey = key >= 1 && key <= 4;
    const bool ownMusicKey = key >= 5 && key <= 11;
    if (ownSceneKey || ownMusicKey) {
        if (ownSceneKey && (!a.Scene || !b.Scene))
            return 0;
        if (ownMusicKey && (!a.Music || !b.Music))
            return 0;
    } else if (!a.Recording || !b.Recording) {
        return 0;
    }
    switch (key) {
    case 1:
        return compareTexts(a.Scene->Beschreibung, b.Scene->Beschreibung);
    case 5:
        return compareTexts(a.Music->Titel, b.Music->Titel);
    case 6:
        return compareTexts(a.Music->Interpret, b.Music->Interpret);
    case 7:
        return compareTexts(a.Music->Quelle, b.Music->Quelle);
    case 2:
        return sign(a.Scene->TimeCode - b.Scene->TimeCode);
    case 8:
        return sign(a.Music->TimeCode - b.Music->TimeCode);
    case 11:
        // True before false in ascending order.
        return int(b.Music->Gema) - int(a.Music->Gema);
    // These keys have a cell text but no order of their own; the rows tie, and the other sort key
    // or the given order decides.
    case 3:
    case 4:
    case 9:
    case 10:
        return 0;
    case 15:
        return a.Recording->LaufNr - b.Recording->LaufNr;
    case 16:
        return sign(a.Recording->TimeCode - b.Recording->TimeCode);
    default:
        break;
    }
    if (key < 12 || key > 34)
        return 0;
    // AlphaSort reaches the lookup keys only; the other columns get true whatever the state says.
    return CompareRecordings(
        recordingColumn(key), a.Recording, b.Recording, LookupKey(key) ? state.AlphaSort : true);
}

int CompareListRows(const TListRow &a, const TListRow &b, const TListSortState &state)
{
    // The secondary key is asked only when the primary one ties, and each direction turns round
    // its own key's result alone. Rows equal on both give 0 in either direction, so descending
    // lists keep ties in their given order too.
    int result = CompareListRowsByKey(state.PrimaryKey, a, b, state);
    if (result != 0)
        return state.PrimaryDescending ? -result : result;
    result = CompareListRowsByKey(state.SecondaryKey, a, b, state);
    return state.SecondaryDescending ? -result : result;
}

namespace {

// A row's key for one sort key, ordering as CompareListRowsByKey; false
// where there is none that could (scene and music keys, the medium keys,
// positions): the rows are then sorted by comparing.
bool AppendListRowKey(int key, const TListRow &row, const TListSortState &state, std::string &out)
{
    // Key 0 ties all rows when comparing as well, so adding no bytes is a complete key here, not a
    // failure.
    if (key == 0)
        return true;
    if (key < 12 || key > 34 || key == 16 || !row.Recording)
        return false;
    if (key == 15) {
        engine::appendSortNumber(row.Recording->LaufNr, out);
        return true;
    }
    return AppendRecordingSortKey(
        recordingColumn(key), row.Recording, LookupKey(key) ? state.AlphaSort : true, out);
}

// Keys end themselves, so the complement of each byte orders the other way
// round whatever follows.
bool AppendDirectedKey(
    int key, bool descending, const TListRow &row, const TListSortState &state, std::string &out)
{
    // Remembers where this key begins, so that the complement leaves a primary key already in the
    // string alone. 0x41 becomes 0xBE and 0x42 becomes 0xBD, which reverses their order.
    const std::size_t start = out.size();
    if (!AppendListRowKey(key, row, state, out))
        return false;
    if (descending) {
        for (std::size_t i = start; i < out.size(); ++i)
            out[i] = char(~static_cast<unsigned char>(out[i]));
    }
    return true;
}

// A hundred thousand rows sort by keys made once per row in a small part of
// the time that comparing them field by field takes.
bool SortListRowsByKeys(std::vector<TListRow> &rows, const TListSortState &state)
{
    std::vector<std::pair<std::string, std::size_t>> keys(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string &key = keys[i].first;
        // Primary bytes come first, so the secondary ones count only when those are equal. A
        // single row without a key ends the attempt, and rows has only been read up to this point.
        if (!AppendDirectedKey(state.PrimaryKey, state.PrimaryDescending, rows[i], state, key)
            || !AppendDirectedKey(state.SecondaryKey, state.SecondaryDescending, rows[i], state, key))
            return false;
        keys[i].second = i;
    }
    // std::string compares its bytes as unsigned values, which the complemented keys need. The
    // stable sort keeps rows with equal keys in their given order.
    std::stable_sort(
        keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // The index beside each key fetches the row from its old place. A row is just three pointers,
    // so the entries they point to are neither copied nor moved.
    std::vector<TListRow> sorted;
    sorted.reserve(rows.size());
    for (const auto &entry : keys)
        sorted.push_back(rows[entry.second]);
    rows.swap(sorted);
    return true;
}

} // namespace

void SortListRows(std::vector<TListRow> &rows, const TListSortState &state)
{
    // Zero or one row needs no keys. When the attempt fails, rows is unchanged and the comparing
    // sort starts from the same order.
    if (rows.size() > 1 && SortListRowsByKeys(rows, state))
        return;
    std::stable_sort(rows.begin(), rows.end(),
        [&](const TListRow &a, const TListRow &b) { return CompareListRows(a, b, state) < 0; });
}
