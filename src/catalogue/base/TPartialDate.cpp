/*
 * Converts packed dates with a possibly unknown month or day to and from text, and compares them.
 * Text comes in through ParsePartialDate, which tries a month name, then a complete numeric date
 * by way of TryStrToDate, then a year alone or a month and year. Text goes out through
 * FormatPartialDate, which uses PartialDateDisplayFormat for a valid day and falls back to the
 * month name or the year. The year from CurrentYear feeds both the century window and dates typed
 * without a year, so parsing depends on the clock unless a source is set.
 */
#include "TPartialDate.h"

#include "EConvertError.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <limits>

QString PartialDateDisplayFormat = QStringLiteral("dd.MM.yyyy");

namespace {

// The pinned German locale's date conventions as the date conversions of
// the catalogue have always read and written them.
const QChar DateSeparator = QLatin1Char('.');
// Reached through ddddd in FormatDateWith, which calls itself with this text. Neither this nor the
// long format may contain a run of five or more d, or the recursion would not end.
const QString ShortDateFormat = QStringLiteral("dd.MM.yyyy");
const QString LongDateFormat = QStringLiteral("dddd, d. MMMM yyyy");

// One function object shared by SetCurrentYearSource, which replaces it through the returned
// reference, and CurrentYear, which falls back to the clock while it is empty.
std::function<quint16()> &YearSource()
{
    static std::function<quint16()> source;
    return source;
}

const QLocale &German()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

QString LongMonthName(int month)
{
    return German().monthName(month, QLocale::LongFormat);
}

// The catalogue's short month name: the first three letters of the long one
// ("Mär", not the locale's own "März" or "Mrz").
QString ShortMonthName(int month)
{
    return LongMonthName(month).left(3);
}

QString MonthName(int month, bool shortMonth)
{
    return shortMonth ? ShortMonthName(month) : LongMonthName(month);
}

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool IsValidMonth(int month)
{
    return month >= 1 && month <= 12;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // A length of 0 lets callers that compare a day of at least 1 with the result reject a bad
    // month without a separate test.
    if (!IsValidMonth(month))
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// A known day within its month's length.
bool HasValidDay(TPartialDate date)
{
    // A true result also guarantees a month of 1 to 12, which the weekday and month name lookups
    // need.
    const int day = PartialDateDay(date);
    return day != 0 && day <= DaysInMonth(PartialDateYear(date), PartialDateMonth(date));
}

// 1 = Monday .. 7 = Sunday, proleptic Gregorian, also for years QDate lacks.
int DayOfWeek(int year, int month, int day)
{
    // January and February count with the previous year, so that a leap day shifts the dates after
    // it and not those before. 12 March 1987 gives 1987 + 496 - 19 + 4 + 2 + 12 = 2482, remainder
    // 4, a Thursday.
    static const int offsets[12] = { 0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4 };
    if (month < 3)
        --year;
    const int sundayBased = (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
    return sundayBased == 0 ? 7 : sundayBased;
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The number at the start of the text (leading blanks skipped, digits up to
// the first other character; 0 without digits). `end` is where it stopped.
int LeadingNumber(const QString &text, int *end = nullptr)
{
    int pos = 0;
    while (pos < text.size() && text.at(pos) == QLatin1Char(' '))
        ++pos;
    qint64 value = 0;
    while (pos < text.size() && IsDigit(text.at(pos))) {
        // Held at the largest int, so a long run of digits cannot overflow and the scan still
        // reaches the end of the run.
        value = std::min<qint64>(value * 10 + text.at(pos).digitValue(), std::numeric_limits<int>::max());
        ++pos;
    }
    if (end)
        *end = pos;
    return int(value);
}

// The number formed by the digits at the end of the text; 0 when there are
// none or when they do not fit an integer.
int TrailingDigits(const QString &text)
{
    int start = int(text.size());
    while (start > 0 && IsDigit(text.at(start - 1)))
        --start;
    bool ok = false;
    // The conversion also fails on an empty string, which covers a text that does not end in a
    // digit.
    const int value = text.mid(start).toInt(&ok);
    return ok ? value : 0;
}

int CenturyBase()
{
    return CurrentYear() - TwoDigitYearCenturyWindow;
}

// Places a year below 100 within the century window before the current year.
int ExpandTwoDigitYear(int year)
{
    // With 2025 as the current year the base is 1975: 87 becomes 1987, while 30 becomes 1930, lies
    // below the base and moves on to 2030. The results span 1975 to 2074.
    const int base = CenturyBase();
    year += base / 100 * 100;
    if (year < base)
        year += 100;
    return year;
}

// Reads a date text from left to right for TryStrToDate. It holds a reference to the text, which
// must outlive the scanner.
class DateScanner
{
public:
    explicit DateScanner(const QString &text)
        : m_text(text)
    { }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(' '))
            ++m_pos;
    }
    // Like the runtime: blanks first, then digits while the value is below
    // 1000 (so at most four of them).
    bool Number(int &value, int &length)
    {
        SkipBlanks();
        const qsizetype start = m_pos;
        value = 0;
        // Further digits stay unread: in 12.03.19875 the final 5 remains, and TryStrToDate rejects
        // the text at its end test.
        while (m_pos < m_text.size() && IsDigit(m_text.at(m_pos)) && value < 1000) {
            value = value * 10 + m_text.at(m_pos).digitValue();
            ++m_pos;
        }
        length = int(m_pos - start);
        return length > 0;
    }
    // Blanks stay consumed even when the character is not found.
    bool Char(QChar c)
    {
        SkipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool AtEnd() const { return m_pos >= m_text.size(); }

private:
    const QString &m_text;
    qsizetype m_pos = 0;
};

} // namespace

quint16 CurrentYear()
{
    if (YearSource())
        return YearSource()();
    return quint16(QDate::currentDate().year());
}

void SetCurrentYearSource(std::function<quint16()> source)
{
    YearSource() = std::move(source);
}

int MonthFromText(const QString &text)
{
    // The pinned locale's names never change: made once, not for every
    // date an import reads.
    static const std::array<QString, 12> names = [] {
        std::array<QString, 12> lower;
        for (int month = 1; month <= 12; ++month)
            lower[std::size_t(month - 1)] = ShortMonthName(month).toLower();
        return lower;
    }();
    // Every name is letters: a date of digits names no month.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        return 0;
    const QString lower = text.toLower();
    for (int month = 1; month <= 12; ++month) {
        // A substring test accepts full names and abbreviations alike: "märz" and "mär." both
        // contain "mär".
        if (lower.contains(names[std::size_t(month - 1)]))
            return month;
    }
    return 0;
}

TPartialDate DateToPartialDate(const QDate &date)
{
    // Years before 1 have no place in the unsigned 16-bit year part.
    if (!date.isValid() || date.year() < 1)
        return 0;
    return MakePartialDate(date.year(), date.month(), date.day());
}

QDate PartialDateToDate(TPartialDate date)
{
    if (date == 0)
        return QDate();
    const int year = PartialDateYear(date);
    const int month = std::max(PartialDateMonth(date), 1);
    const int day = std::max(PartialDateDay(date), 1);
    // The day is at least 1 here, so an impossible month fails too, its length being 0. A stored
    // 1987 without month and day passes as 1 January 1987.
    if (year < 1 || year > 9999 || day > DaysInMonth(year, month))
        throw EConvertError(QStringLiteral("Ungültiges Argument für Datumskodierung"));
    return QDate(year, month, day);
}

// Copies the format from left to right, replacing specifiers on the way. Weekday names index a
// table by month, so with ddd, dddd or dddddd the month must be 1 to 12; FormatPartialDate makes
// sure of that through HasValidDay.
QString FormatDateWith(const QString &format, int year, int month, int day)
{
    QString text;
    const qsizetype length = format.size();
    qsizetype pos = 0;
    while (pos < length) {
        const QChar c = format.at(pos);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Without a closing quote the rest of the format is taken literally.
            const qsizetype close = format.indexOf(c, pos + 1);
            const qsizetype stop = close < 0 ? length : close;
            text += format.mid(pos + 1, stop - pos - 1);
            pos = stop + 1;
            continue;
        }
        if (c == QLatin1Char('/')) {
            text += DateSeparator;
            ++pos;
            continue;
        }
        const QChar token = c.toLower();
        if (token != QLatin1Char('d') && token != QLatin1Char('m') && token != QLatin1Char('y')) {
            text += c;
            ++pos;
            continue;
        }
        // A run of the same character is one specifier.
        int count = 0;
        while (pos < length && format.at(pos) == c) {
            ++count;
            ++pos;
        }
        if (token == QLatin1Char('y')) {
            text += count <= 2 ? TwoDigits(year % 100)
                               : QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
        } else if (token == QLatin1Char('m')) {
            // For March, m gives 3, mm 03, mmm Mär and longer runs März; a month outside 1 to 12
            // adds no name.
            if (count == 1)
                text += QString::number(month);
            else if (count == 2)
                text += TwoDigits(month);
            else if (IsValidMonth(month))
                text += MonthName(month, count == 3);
        } else {
            // For 12 March 1987, ddd gives Do, dddd Donnerstag, ddddd 12.03.1987 and longer runs
            // Donnerstag, 12. März 1987.
            switch (count) {
            case 1:
                text += QString::number(day);
                break;
            case 2:
                text += TwoDigits(day);
                break;
            case 3:
            case 4: {
                const QString name = German().dayName(DayOfWeek(year, month, day), QLocale::LongFormat);
                text += count == 3 ? name.left(2) : name;
                break;
            }
            case 5:
                text += FormatDateWith(ShortDateFormat, year, month, day);
                break;
            default:
                text += FormatDateWith(LongDateFormat, year, month, day);
                break;
            }
        }
    }
    return text;
}

void FormatPartialDate(TPartialDate date, bool shortMonth, QString &text)
{
    text.clear();
    if (date == 0)
        return;
    const int year = PartialDateYear(date);
    const int month = PartialDateMonth(date);
    // A day beyond its month's length, such as 31 February, is left out and the date shown as
    // month and year.
    if (HasValidDay(date)) {
        text = FormatDateWith(PartialDateDisplayFormat, year, month, PartialDateDay(date));
        return;
    }
    // A stored month outside 1..12 has no name; such a date shows its year.
    if (!IsValidMonth(month)) {
        text = QString::number(year);
        return;
    }
    text = MonthName(month, shortMonth) + QLatin1Char(' ') + QString::number(year);
}

void FormatPartialDateRange(TPartialDate from, TPartialDate to, bool shortMonth, QString &text)
{
    if (from == to) {
        FormatPartialDate(from, shortMonth, text);
        return;
    }
    QString fromText;
    QString toText;
    FormatPartialDate(from, shortMonth, fromText);
    FormatPartialDate(to, shortMonth, toText);
    const int year = PartialDateYear(from);
    const int fromMonth = PartialDateMonth(from);
    const int toMonth = PartialDateMonth(to);
    const QString joined = fromText + QLatin1Char('-') + toText;

    // A side of 0 has year 0 and an empty text, so a range from no date to March 1987 ends here as
    // "-März 1987".
    if (year != PartialDateYear(to)) {
        text = joined;
        return;
    }
    if (fromMonth == toMonth) {
        // With the start value of the display format, 5 to 12 March 1987 gives 05.-12.03.1987. If
        // one day is unknown, both sides are written out.
        if (PartialDateDay(from) == 0 || PartialDateDay(to) == 0)
            text = joined;
        else
            text = TwoDigits(PartialDateDay(from)) + QStringLiteral(".-") + toText;
        return;
    }
    // Within one year a side without a month (a year alone) cannot share the
    // year with the other side, so both are written out.
    if (!IsValidMonth(fromMonth) || !IsValidMonth(toMonth)) {
        text = joined;
        return;
    }
    // Each side takes its own form and the year is added once at the end: 5 March to April 1987
    // gives 05.03.-April 1987, and March to April 1987 gives März-April 1987.
    QString toPart = HasValidDay(to)
        ? TwoDigits(PartialDateDay(to)) + QLatin1Char('.') + TwoDigits(toMonth) + QLatin1Char('.')
        : MonthName(toMonth, shortMonth) + QLatin1Char(' ');
    QString fromPart = HasValidDay(from)
        ? TwoDigits(PartialDateDay(from)) + QLatin1Char('.') + TwoDigits(fromMonth) + QStringLiteral(".-")
        : MonthName(fromMonth, shortMonth) + QLatin1Char('-');
    text = fromPart + toPart + QString::number(year);
}

// The date argument is written only on success.
bool TryStrToDate(const QString &text, QDate &date)
{
    DateScanner scan(text);
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!(scan.Number(n1, l1) && scan.Char(DateSeparator) && scan.Number(n2, l2)))
        return false;
    int year = 0;
    if (scan.Char(DateSeparator)) {
        if (!scan.Number(n3, l3))
            return false;
        // The number of digits decides, not the value: 87 is expanded, while 0087 stays the year
        // 87.
        year = l3 <= 2 ? ExpandTwoDigitYear(n3) : n3;
    } else {
        year = CurrentYear();
    }
    // Lets one separator follow the year, as in "12.03.1987."; after the month a separator demands
    // a year, so "12.03." has already failed.
    scan.Char(DateSeparator);
    scan.SkipBlanks();
    if (!scan.AtEnd())
        return false;
    if (year < 1 || year > 9999 || n1 < 1 || n1 > DaysInMonth(year, n2))
        return false;
    date = QDate(year, n2, n1);
    return true;
}

// The order of the readings settles ambiguous text. 3/12 is a complete date, 3 December of the
// current year, whereas 3/1987 fails as a date because 1987 is no month, and is then read as March
// 1987.
TPartialDate ParsePartialDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    int year = 0;
    int month = MonthFromText(trimmed);
    int day = 0;
    if (month != 0) {
        // In "12. März 1987" the leading 12 is the day. "März 87" starts without digits, so its
        // day stays 0, unknown.
        day = LeadingNumber(trimmed) & 0xFF;
        year = TrailingDigits(trimmed);
    } else {
        // Blanks after a separator ("12. 3. 1987") belong to it: one run of
        // separators is one separator, or the date would not convert and the
        // day would be taken for the month.
        QString separated;
        for (const QChar c : trimmed) {
            const bool isSeparator = c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.')
                || c == QLatin1Char('/');
            if (!isSeparator)
                separated += c;
            else if (!separated.endsWith(DateSeparator))
                separated += DateSeparator;
        }
        QDate date;
        if (TryStrToDate(separated, date)) {
            year = date.year();
            month = date.month();
            day = date.day();
        } else {
            int end = 0;
            const int number = LeadingNumber(trimmed, &end);
            // Digits up to the very end mean a year alone, such as 1987.
            if (end == trimmed.size()) {
                year = number;
            } else {
                // A number that cannot be a month (31.02.1987) leaves the month
                // unknown instead of storing an impossible one.
                month = number & 0xFF;
                if (month > 12)
                    month = 0;
                year = TrailingDigits(trimmed);
            }
        }
    }
    // Needed for years that did not come from TryStrToDate, such as the 87 of "März 87".
    if (year < 100)
        year = ExpandTwoDigitYear(year);
    return MakePartialDate(year, month, day);
}

int ComparePartialDates(TPartialDate a, TPartialDate b)
{
    // The packed parts sort by year, then month, then day, and an unknown part counts as 0: 1987
    // alone comes before March 1987, with a difference of -768. The subtraction is done in 64 bits
    // and clamped because years from 32768 on make the packed value negative, and the difference
    // could then exceed an int.
    const qint64 first = a == 0 ? std::numeric_limits<qint32>::max() : a;
    const qint64 second = b == 0 ? std::numeric_limits<qint32>::max() : b;
    return int(
        std::clamp<qint64>(first - second, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool PartialDatesMatch(TPartialDate a, TPartialDate b)
{
    if (a == b)
        return true;
    // The year is not treated as unknown when it is 0, so no date does not match March 1987.
    if (PartialDateYear(a) != PartialDateYear(b))
        return false;
    const int monthA = PartialDateMonth(a);
    const int monthB = PartialDateMonth(b);
    // With one month unknown the days are not compared: 1987 matches 12 March 1987.
    if (monthA == 0 || monthB == 0)
        return true;
    if (monthA != monthB)
        return false;
    const int dayA = PartialDateDay(a);
    const int dayB = PartialDateDay(b);
    return dayA == 0 || dayB == 0 || dayA == dayB;
}

// Holds unless the known parts prove that a is later. 1987 is therefore not after March 1987, and
// PartialDateNotBefore holds for the same pair.
bool PartialDateNotAfter(TPartialDate a, TPartialDate b)
{
    if (PartialDateYear(a) != PartialDateYear(b))
        return PartialDateYear(a) < PartialDateYear(b);
    const int monthA = PartialDateMonth(a);
    const int monthB = PartialDateMonth(b);
    if (monthA == 0 || monthB == 0 || monthA < monthB)
        return true;
    if (monthA == monthB) {
        const int dayA = PartialDateDay(a);
        const int dayB = PartialDateDay(b);
        return !(dayA != 0 && dayB != 0 && dayB < dayA);
    }
    return false;
}

// Mirror of PartialDateNotAfter: an unknown month or day on one side decides in favour of true, so
// changes to the rule belong in both.
bool PartialDateNotBefore(TPartialDate a, TPartialDate b)
{
    if (PartialDateYear(a) != PartialDateYear(b))
        return PartialDateYear(a) > PartialDateYear(b);
    const int monthA = PartialDateMonth(a);
    const int monthB = PartialDateMonth(b);
    if (monthA == 0 || monthB == 0 || monthA > monthB)
        return true;
    if (monthA == monthB) {
        const int dayA = PartialDateDay(a);
        const int dayB = PartialDateDay(b);
        return !(dayA != 0 && dayB != 0 && dayA < dayB);
    }
    return false;
}

bool PartialDateAfter(TPartialDate a, TPartialDate b)
{
    // Compares the packed values, so unknown parts count as 0. 1 March 1987 is after March 1987
    // here, although PartialDateNotAfter also holds for that pair; the two are not opposites.
    return a > b;
}

bool PartialDateInRange(TPartialDate date, TPartialDate from, TPartialDate to)
{
    // The year 1987 alone lies in a range from March to April 1987, since its unknown month passes
    // both tests. A from of 0 admits dates of any year, while a to of 0 has year 0 and rejects
    // dates with a later year.
    return PartialDateNotBefore(date, from) && PartialDateNotAfter(date, to);
}
