#pragma once

#include <QDate>
#include <QString>

#include <functional>

// A date whose month or day may be unknown, packed into one 32-bit integer as
// stored in the tables: year shl 16 or month shl 8 or day, an unknown part
// being 0 and the value 0 meaning "no date".
using TPartialDate = qint32;

// The format of a complete date, in the classic date-format notation that the
// "/DATE=" switch has always taken: d, dd, ddd, dddd, ddddd, dddddd; m, mm,
// mmm, mmmm; yy, yyyy; "/" for the date separator; text in '...' or "..."
// literally; letters are not case-sensitive and everything else is copied.
// The start value is the pinned German short date format.
extern QString PartialDateDisplayFormat;

// Two-digit years are read within this many years back from the current year.
constexpr int TwoDigitYearCenturyWindow = 50;

// The year of the local date. Tests pin it with SetCurrentYearSource; an
// empty function restores the clock.
quint16 CurrentYear();
void SetCurrentYearSource(std::function<quint16()> source);

inline TPartialDate MakePartialDate(int year, int month, int day)
{
    return TPartialDate((quint32(year) << 16) | ((quint32(month) & 0xFF) << 8) | (quint32(day) & 0xFF));
}
inline int PartialDateYear(TPartialDate date)
{
    return int(quint32(date) >> 16);
}
inline int PartialDateMonth(TPartialDate date)
{
    return int((quint32(date) >> 8) & 0xFF);
}
inline int PartialDateDay(TPartialDate date)
{
    return int(quint32(date) & 0xFF);
}

// 1..12 for the first month whose three-letter name occurs anywhere in the
// text (any case); 0 when none does.
int MonthFromText(const QString &text);
// A null date gives 0.
TPartialDate DateToPartialDate(const QDate &date);
// 0 gives a null date; an unknown day or month is taken as 1; an impossible
// date raises EConvertError.
QDate PartialDateToDate(TPartialDate date);
void FormatPartialDate(TPartialDate date, bool shortMonth, QString &text);
void FormatPartialDateRange(TPartialDate from, TPartialDate to, bool shortMonth, QString &text);
// Free user text: "1987", "März 87", "12. März 1987", "12.03.1987", "3/1987" ...
TPartialDate ParsePartialDate(const QString &text);
// Sort order with "no date" last.
int ComparePartialDates(TPartialDate a, TPartialDate b);
// Unknown parts match anything.
bool PartialDatesMatch(TPartialDate a, TPartialDate b);
bool PartialDateNotAfter(TPartialDate a, TPartialDate b);
bool PartialDateNotBefore(TPartialDate a, TPartialDate b);
bool PartialDateAfter(TPartialDate a, TPartialDate b);
bool PartialDateInRange(TPartialDate date, TPartialDate from, TPartialDate to);

// The runtime's reading of a date in the pinned locale: day, month and
// optionally year (a missing year is the current year, two-digit years go
// through the century window), separated by the date separator ".", blanks
// allowed before each number. False for anything else or an impossible date.
bool TryStrToDate(const QString &text, QDate &date);
// A complete date in the notation of PartialDateDisplayFormat.
QString FormatDateWith(const QString &format, int year, int month, int day);
