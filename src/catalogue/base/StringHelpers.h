#pragma once

#include "TColor.h"

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>

// The small routines every part of the program uses: packed pool
// references, numbers, characters, text fields, line breaks, rectangles and
// a few shared tables. Free functions without state. Text positions are
// 1-based, as the callers count them.

// A keyword or person reference: category in the high 16 bits, the pool
// entry number (LfdNr) in the low 16 bits.
using TPoolRef = qint32;

TPoolRef MakeRef(int category, int number);
int HiWordOf(qint32 value); // the high 16 bits, unsigned
int LoWordOf(qint32 value); // the low 16 bits as a signed 16-bit number
// Quotient and remainder in 16 bits; raises std::overflow_error for a zero
// divisor, a negative value or a quotient that does not fit.
void DivMod(int value, quint16 divisor, quint16 &quotient, quint16 &remainder);
// Counts down; true when the counter is then 0 or less.
bool DecAndTest(int &counter);
int MaxOf(int a, int b);
int MinOf(int a, int b);
QString IfThenStr(bool flag, const QString &whenTrue, const QString &whenFalse);
int IfThenInt(bool flag, int whenTrue, int whenFalse);
double IfThenFloat(bool flag, double whenTrue, double whenFalse);

// The folder with one "/" at its end. An empty folder stays empty: it names
// no folder, and "/" would be the root.
QString WithTrailingSlash(const QString &folder);

// At least `digits` digits with leading zeros ("%.*d"); "-" before the zeros.
QString ZeroPad(qint64 value, int digits);
// Digits grouped by threes with the German thousands separator, "-" in front.
QString FormatThousands(qint64 value);
// The number formed by the digits at the end of the text; 0 when none.
int TrailingNumber(const QString &text);
// The number formed by the digits and "-" at the start of the text, German
// thousands separators skipped; the default when that is no valid integer.
int LeadingInt(const QString &text, int defaultValue);
int TimeOfDayToSeconds(const QTime &time);
int TimeOfDayToSeconds(const QDateTime &dateTime);
// A time of day in days (the stored time-stamp form): -1 for a negative
// value, else the time of day of (seconds mod 86400).
double SecondsToTime(int seconds);

bool IsDigitChar(QChar c);
// Everything but ASCII letters and digits and the Latin-1 letters; above
// Latin-1 everything but letters and digits.
bool IsWordDelimiter(QChar c);
// The character at a 1-based position; QChar(0) outside the text.
QChar CharAt(const QString &text, int position);
QString AddTrailing(const QString &text, const QString &suffix);
QString RemoveTrailing(const QString &text, QChar c);
// From the 1-based position up to the next ";" (or the end): the piece,
// trimmed; the position moves past the ";".
QString NextField(const QString &text, int &position);
// NextField until a field converts to an integer other than the default.
int NextIntField(const QString &text, int &position, int defaultValue);
// The n-th piece (1-based) split at the separator; empty when there are fewer.
QString NthField(const QString &text, int n, QChar separator);
// Format with the list's strings as the arguments ("%s" with index, width
// and precision as in Delphi's Format); raises EConvertError for a pattern
// that needs an argument the list does not hold or another kind of argument.
QString FormatWithList(const QString &pattern, const QStringList &arguments);
// The text in the OEM code page (CP850), one byte per character; "?" for a
// character that page cannot hold.
QByteArray ToOem(const QString &text);
// One character per number, the number truncated to a character code.
QString CodesToString(const QList<float> &codes);

// Every "|" becomes LF CR (in this order).
QString PipesToLineBreaks(const QString &text);
// With CR LF in the text: CR becomes a blank and LF is dropped; otherwise
// every "|" becomes a blank.
QString ToSingleLine(const QString &text);

int RectHeight(const QRect &rect);
int RectWidth(const QRect &rect);
// A rectangle of the first one's size placed in the bounds: horizontal 0
// left, 1 right, 2 centred; vertical 0 top, 1 centred, 2 bottom.
QRect AlignRectIn(const QRect &size, const QRect &bounds, int horizontal, int vertical);
// The largest square in the bounds, placed by AlignRectIn.
QRect FitSquareInRect(const QRect &bounds, int horizontal, int vertical);

// "Nein" (false) and "Ja" (true), for Boolean columns of lists and prints.
extern const std::array<QString, 2> NoYesTexts;

struct TColorChoice
{
    TColor Color;
    QString Name;
};
// Entry 0 is empty and never listed; the options list entries 1 to 17.
extern const std::array<TColorChoice, 19> ColorChoices;
