#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

struct TAufnInfo;
struct TMusikInfo;
struct TSzeneInfo;

// The numbered contents 0 to 34 of single-line list columns and the sort
// keys of both list kinds: 1 to 4 read a scene, 5 to 11 a music title, 12 to
// 34 the recording.

inline constexpr int ListKeyCount = 35;
enum TListKind { lkNormal = 0, lkScenes = 1, lkMusic = 2 };

// "(leer)", "Szenentitel", ... "Medienart"; empty outside 0 to 34.
QString ListKeyCaption(int key);
// The keys a list kind offers: 0, its own keys, then 12 to 34.
QList<int> ListKeysOfKind(TListKind kind);
// The keys' numbers as texts, in the order given.
QStringList FillListKeys(const QList<int> &keys);
// 0 left, 1 right, 2 centred.
int ColumnAlignment(int key);

// One row of a list: a recording, or a scene or music title with its
// recording. Missing entries (a table row or a recording not found) are
// null.
struct TListRow
{
    const TAufnInfo *Recording = nullptr;
    const TSzeneInfo *Scene = nullptr;
    const TMusikInfo *Music = nullptr;
};

QString ListCellText(int key, const TListRow &row);

// How a list is sorted: two keys with their directions, the list kind and
// the alphabetic sort of lookup values ("Auch bei festgelegter Rangfolge
// alphabetisch sortieren.").
struct TListSortState
{
    int PrimaryKey = 0;
    bool PrimaryDescending = false;
    int SecondaryKey = 0;
    bool SecondaryDescending = false;
    bool SceneList = false;
    bool MusicList = false;
    bool AlphaSort = false;
};

int CompareListRowsByKey(int key, const TListRow &a, const TListRow &b, const TListSortState &state);
int CompareListRows(const TListRow &a, const TListRow &b, const TListSortState &state);
// Stable: rows equal on both keys keep their order, so a list prints the
// same every time.
void SortListRows(std::vector<TListRow> &rows, const TListSortState &state);
