#pragma once

#include <QList>
#include <QString>

// How positions and lengths (seconds, as doubles) are shown and entered:
//  0 revolutions (a counter reading held like seconds), 1 seconds, 2 minutes,
//  3 [M]MM:SS, 4 H:MM:SS, 5 HH:MM:SS, 6 H:MM, 7 HH:MM,
//  8 [S]SS.FF, 9 [M]MM:SS.FF, 10 H:MM:SS.FF, 11 HH:MM:SS.FF.
// The hour forms count hours beyond a day: a length of 25 hours reads and
// writes as 25:00:00.
using TTimeIndexFormat = quint8;

// The frames part ("FF") of the formats 8 to 11: 0 none (".00", ignored on
// input), 1 = 24, 2 = 25, 3 = 30 frames per second. Other codes act as 0.
using TFrameRateMode = quint8;

// One entry of the format choices: caption and format code.
struct TimeFormatCaption
{
    QString text;
    TTimeIndexFormat code;
};

// The choices offered for positions and for lengths, in the order shown.
extern const QList<TimeFormatCaption> TimeIndexFormatTexts;
extern const QList<TimeFormatCaption> TimeLengthFormatTexts;

// `digits` is the least number of digits of the plain-number forms (0, 1, 2
// and the seconds of 8); `fixedWidth` gives the padded form a masked edit
// shows while editing. Negative seconds format like 0.
QString FormatTimeIndex(
    TFrameRateMode mode, TTimeIndexFormat format, int digits, double seconds, bool fixedWidth);
// Never raises: a text that is not of the form gives 0 (plus the frames
// fraction of the forms 8 to 11).
double ParseTimeIndex(const QString &text, TFrameRateMode mode, TTimeIndexFormat format);
// Look at the low 7 bits of the code only. For codes 12 to 127 the suffix is
// empty and the mask a null text, meaning: keep the edit's current mask.
QString TimeFormatSuffix(TTimeIndexFormat format);
QString TimeFormatEditMask(TTimeIndexFormat format, int digits);
// The whole-seconds part of FormatTimeIndex and ParseTimeIndex.
QString FormatSecondsAsTimeIndex(qint64 seconds, TTimeIndexFormat format, int digits, bool fixedWidth);
qint64 ParseSecondsFromTimeIndex(const QString &text, TTimeIndexFormat format);
