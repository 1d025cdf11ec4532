#pragma once

#include <QString>
#include <QtGlobal>

#include <string>

struct TAufnInfo;
struct TExtMedInfo;
struct TIntMedInfo;
struct TKassettenInfo;
struct TMediumInfo;
struct TMusikInfo;
struct TSzeneInfo;

// The numbered display columns through which every list view, print, export
// and the quick-info panel show media, recordings, scenes and music titles.
// A column number gives a record's cell text and the sort order of two
// records. List views keep these numbers in their column layouts and the
// settings files keep them too, so a number never changes its meaning.
//
// Media have the columns 0 to 99, recordings 100 to 186, scenes 190 to 193
// and music titles 200 to 206. A recording column below 100 stands for the
// medium column of the recording's medium; a scene or music column outside
// its own range stands for the recording column of its recording. Unknown
// numbers give an empty text and compare as equal.
//
// A comparison below 0 puts the first record first (ascending); the list
// views reverse it for descending order. Detail columns of one medium kind
// put media of other kinds after all media of that kind, whichever way the
// other values lie.

// The text of a medium column; "???" for a missing medium.
QString MediumColumnText(int column, const TMediumInfo *medium);
// The detail columns of one kind's details: 60 to 74 and the cassette side
// of 91 to 97 for a cassette; 30 for an internal medium; 40 to 47 (kind 4)
// or 50 to 57 (kind 3) and the DVD side of 90 to 97 for the details of a
// DVD/CD or an external medium, told apart by the kind. Columns of other
// kinds give an empty text.
QString MediumDetailText(int column, const TKassettenInfo &cassette);
QString MediumDetailText(int column, const TIntMedInfo &internal);
QString MediumDetailText(int column, const TExtMedInfo &external, int kind);

// The text of a recording column; "???" for a missing recording. The
// article-last flag moves the article behind the title in column 107; the
// detail flag gives the long forms of the columns 108 and 127 to 131.
QString RecordingColumnText(int column, const TAufnInfo *recording, bool articleLast, bool detail);
// The caption of the recording columns that have one; empty for the others.
QString RecordingColumnTitle(int column);
QString MusikColumnText(int column, const TMusikInfo *music);
QString SzeneColumnText(int column, const TSzeneInfo *scene);

// byName compares lookup entries, locations and categories by name instead
// of by their rank. A missing record sorts after every present one.
int CompareMedia(int column, const TMediumInfo *a, const TMediumInfo *b, bool byName);
// Columns below 100 compare the recordings' media, always by name.
int CompareRecordings(int column, const TAufnInfo *a, const TAufnInfo *b, bool byName);
int CompareMusikItems(int column, const TMusikInfo *a, const TMusikInfo *b, bool byName);
int CompareSzeneItems(int column, const TSzeneInfo *a, const TSzeneInfo *b, bool byName);

// Append a record's sort key for a column: keys compared byte by byte order
// the records as the Compare functions above do, equal records giving equal
// keys (engine::appendGermanSortKey's rules). False where the column or this
// record has no key that could: the medium columns, lookup entries by name,
// positions and lengths with fractions of a second; sort those by the
// Compare functions.
bool AppendRecordingSortKey(int column, const TAufnInfo *recording, bool byName, std::string &key);
bool AppendMusikSortKey(int column, const TMusikInfo *music, bool byName, std::string &key);
bool AppendSzeneSortKey(int column, const TSzeneInfo *scene, bool byName, std::string &key);

// A size in KB: empty for 0, "%d KB" below 1024, else MB or GB with two
// decimals in the German form ("1,50 MB").
QString FormatSizeKB(qint64 kilobytes);

// Called first by every view switch of the main window; it does nothing and
// answers 0.
int BeforeViewChange();
