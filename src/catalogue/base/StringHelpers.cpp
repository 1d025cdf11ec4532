/*
 * Converts, splits and formats the numbers, texts, times and rectangles that callers pass in. The
 * field readers work as a chain: NextIntField calls NextField, which moves the caller's position
 * on, so one variable must be kept from call to call. ZeroPad and FormatThousands build on the
 * same unsigned digit text and add the sign last. FormatWithList reports a bad pattern by
 * exception, while the parsing functions fall back to 0, a default or an empty text. ToOem builds
 * its character table at the first call and keeps it.
 */
#include "StringHelpers.h"

#include "EConvertError.h"

#include <QHash>
#include <QLocale>

#include <cerrno>
#include <iconv.h>
#include <limits>
#include <stdexcept>

const std::array<QString, 2> NoYesTexts = { QStringLiteral("Nein"), QStringLiteral("Ja") };

// Red is in the low byte and blue in the third: 0x0000FF is "Rot", 0xFF0000 is "Blau". The last
// entry has the value of clWindowText, SystemColor(8).
const std::array<TColorChoice, 19> ColorChoices = { {
    { 0, QString() },
    { 0x000000, QStringLiteral("Schwarz") },
    { 0x000080, QStringLiteral("Dunkelrot") },
    { 0x008000, QStringLiteral("Dunkelgrün") },
    { 0x008080, QStringLiteral("Ocker") },
    { 0x800000, QStringLiteral("Dunkelblau") },
    { 0x800080, QStringLiteral("Purpurrot") },
    { 0x808000, QStringLiteral("Blaugrün") },
    { 0x808080, QStringLiteral("Grau") },
    { 0xC0C0C0, QStringLiteral("Hellgrau") },
    { 0x0000FF, QStringLiteral("Rot") },
    { 0x00FF00, QStringLiteral("Grün") },
    { 0x00FFFF, QStringLiteral("Gelb") },
    { 0xFF0000, QStringLiteral("Blau") },
    { 0xFF00FF, QStringLiteral("Lila") },
    { 0xFFFF00, QStringLiteral("Aquamarin") },
    { 0xFFFFFF, QStringLiteral("Weiß") },
    { 0x1FFFFFFF, QStringLiteral("Vorgabe") },
    { static_cast<TColor>(0xFF000008u), QStringLiteral("Windows") },
} };

TPoolRef MakeRef(int category, int number)
{
    // The mask keeps a negative number out of the category: MakeRef(2, -1) is 0x0002FFFF, and
    // LoWordOf gives -1 back. Shifting as unsigned drops category bits above the sixteenth.
    return static_cast<TPoolRef>(
        (static_cast<quint32>(category) << 16) | (static_cast<quint32>(number) & 0xFFFFu));
}

int HiWordOf(qint32 value)
{
    // The unsigned shift fills with zeros, so 0xFFFF0001 gives 65535 and not -1.
    return static_cast<int>(static_cast<quint32>(value) >> 16);
}

int LoWordOf(qint32 value)
{
    return static_cast<qint16>(static_cast<quint32>(value) & 0xFFFFu);
}

void DivMod(int value, quint16 divisor, quint16 &quotient, quint16 &remainder)
{
    if (divisor == 0)
        throw std::overflow_error("Division durch Null");
    // With divisor 1, 65535 still passes and 65536 throws. Both outputs are written after the
    // checks, so they keep their old values when an exception leaves the function.
    if (value < 0 || value / divisor > std::numeric_limits<quint16>::max())
        throw std::overflow_error("Überlauf bei Integer-Operation");
    quotient = static_cast<quint16>(value / divisor);
    remainder = static_cast<quint16>(value % divisor);
}

bool DecAndTest(int &counter)
{
    // A counter of 1 gives true at the first call, as does one that starts at 0 or below.
    return --counter <= 0;
}

int MaxOf(int a, int b)
{
    return a > b ? a : b;
}

int MinOf(int a, int b)
{
    return a < b ? a : b;
}

QString IfThenStr(bool flag, const QString &whenTrue, const QString &whenFalse)
{
    return flag ? whenTrue : whenFalse;
}

int IfThenInt(bool flag, int whenTrue, int whenFalse)
{
    return flag ? whenTrue : whenFalse;
}

double IfThenFloat(bool flag, double whenTrue, double whenFalse)
{
    return flag ? whenTrue : whenFalse;
}

namespace {

QString absoluteDigits(qint64 value)
{
    // Through the unsigned type, so that the smallest number has its digits too.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    return QString::number(magnitude);
}

QString germanGroupSeparator()
{
    // The German locale is named outright, so neither the output of FormatThousands nor the
    // parsing in LeadingInt changes with the user's language.
    return QLocale(QLocale::German, QLocale::Germany).groupSeparator();
}

} // namespace

QString WithTrailingSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString ZeroPad(qint64 value, int digits)
{
    QString text = absoluteDigits(value);
    // The sign is not counted in the digits: ZeroPad(-7, 3) gives "-007". A number that is already
    // longer stays whole.
    if (text.size() < digits)
        text.prepend(QString(digits - text.size(), QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString FormatThousands(qint64 value)
{
    const QString digits = absoluteDigits(value);
    const QString separator = germanGroupSeparator();
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one at i
        // = 1 (six left) and at i = 4 (three left). The test i > 0 keeps 123456 from starting with
        // one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits[i];
    }
    return value < 0 ? QLatin1Char('-') + text : text;
}

int TrailingNumber(const QString &text)
{
    qsizetype start = text.size();
    // The scan stops at the first character from the end that is no digit, so a minus is not taken
    // in: "A-5" gives 5.
    while (start > 0 && IsDigitChar(text[start - 1]))
        --start;
    bool ok = false;
    const int number = text.mid(start).toInt(&ok);
    // Digits too large for an int also end here as 0.
    return ok ? number : 0;
}

int LeadingInt(const QString &text, int defaultValue)
{
    const QString separator = germanGroupSeparator();
    QString collected;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A minus is collected at any place and judged later by toInt: "12-3" is collected whole,
        // fails to convert and gives the default, while "1.234 Stück" gives 1234.
        if (IsDigitChar(c) || c == QLatin1Char('-'))
            collected += c;
        else if (!separator.isEmpty() && QStringView(text).mid(i).startsWith(separator))
            i += separator.size() - 1;
        else
            break;
    }
    bool ok = false;
    const int number = collected.toInt(&ok);
    return ok ? number : defaultValue;
}

int TimeOfDayToSeconds(const QTime &time)
{
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

int TimeOfDayToSeconds(const QDateTime &dateTime)
{
    return TimeOfDayToSeconds(dateTime.time());
}

double SecondsToTime(int seconds)
{
    if (seconds < 0)
        return -1.0;
    // Noon, 43200, gives 0.5; a full day, 86400, wraps to 0.
    return (seconds % 86400) / 86400.0;
}

bool IsDigitChar(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts, but FormatWithList subtracts '0'
    // from what passes here.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsWordDelimiter(QChar c)
{
    const char16_t code = c.unicode();
    if (code > 255)
        return !c.isLetterOrNumber();
    // 215 and 247 are the multiplication and division signs, which lie among the Latin-1 letters
    // from 192 on.
    return code <= 47 || (code >= 58 && code <= 64) || (code >= 91 && code <= 96)
        || (code >= 123 && code <= 191) || code == 215 || code == 247;
}

QChar CharAt(const QString &text, int position)
{
    if (position < 1 || position > text.size())
        return QChar(0);
    return text[position - 1];
}

QString AddTrailing(const QString &text, const QString &suffix)
{
    // The comparison covers just the last character of the suffix: with ", " a text that ends in a
    // blank comes back unchanged. An empty text does get the suffix.
    if (!suffix.isEmpty() && !text.isEmpty() && text.endsWith(suffix.back()))
        return text;
    return text + suffix;
}

QString RemoveTrailing(const QString &text, QChar c)
{
    // One character is removed at most: "a//" becomes "a/".
    return text.endsWith(c) ? text.left(text.size() - 1) : text;
}

QString NextField(const QString &text, int &position)
{
    if (position < 1)
        position = 1;
    if (position > text.size())
        return {};
    const qsizetype start = position - 1;
    qsizetype end = text.indexOf(QLatin1Char(';'), start);
    if (end < 0)
        end = text.size();
    // One step passes the ";" and one turns the 0-based index into a 1-based position: in "ab;c"
    // end is 2 and the position becomes 4, the "c". After the last field it lies beyond the text,
    // which ends the loop in NextIntField.
    position = static_cast<int>(end) + 2;
    return text.mid(start, end - start).trimmed();
}

int NextIntField(const QString &text, int &position, int defaultValue)
{
    // Each pass moves the position forward, so the loop ends. Fields that are empty, not numeric
    // or equal to the default are passed over: "x;0;7" with default 0 gives 7. Getting the default
    // back therefore means the text is used up.
    while (position <= text.size()) {
        bool ok = false;
        const int number = NextField(text, position).toInt(&ok);
        if (ok && number != defaultValue)
            return number;
    }
    return defaultValue;
}

QString NthField(const QString &text, int n, QChar separator)
{
    if (n < 1)
        return {};
    qsizetype start = 0;
    // Each round moves start past one separator: for the third piece of "a;b;c" it goes 0, 2, 4.
    // Unlike NextField, the piece is not trimmed.
    for (int piece = 1; piece < n; ++piece) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString FormatWithList(const QString &pattern, const QStringList &arguments)
{
    QString result;
    qsizetype next = 0; // the argument that an unindexed "%s" takes
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%')) {
            result += pattern[i];
            continue;
        }
        // From here i runs through the specifier and must stop on its last character, since the
        // outer loop's ++i steps past it. start keeps the "%" for the error text.
        const qsizetype start = i++;
        auto invalid = [&] {
            return EConvertError(
                QStringLiteral("Format '%1' ungültig oder nicht kompatibel mit Argument").arg(pattern));
        };
        if (i < pattern.size() && pattern[i] == QLatin1Char('%')) {
            result += QLatin1Char('%');
            continue;
        }
        auto readNumber = [&](bool &found) {
            qint64 number = 0;
            found = false;
            while (i < pattern.size() && IsDigitChar(pattern[i])) {
                number = number * 10 + (pattern[i].unicode() - '0');
                // Checked after each digit, so the number cannot overflow and fits the int
                // returned.
                if (number > 1000000)
                    throw invalid();
                found = true;
                ++i;
            }
            return static_cast<int>(number);
        };
        bool found = false;
        int number = readNumber(found);
        // The first number may be an index or a width, and the ":" decides. "%1:5s" takes argument
        // 1 (0-based) with width 5, and a plain "%s" after it goes on with argument 2.
        if (found && i < pattern.size() && pattern[i] == QLatin1Char(':')) {
            next = number;
            ++i;
            number = readNumber(found);
        }
        bool leftAligned = false;
        if (!found && i < pattern.size() && pattern[i] == QLatin1Char('-')) {
            leftAligned = true;
            ++i;
            number = readNumber(found);
        }
        const int width = found ? number : 0;
        int precision = -1;
        if (i < pattern.size() && pattern[i] == QLatin1Char('.')) {
            ++i;
            // A dot without digits reads as precision 0, so "%.s" gives an empty text; -1 stands
            // for no precision.
            precision = readNumber(found);
        }
        // A pattern that ends inside a specifier, such as a lone "%", is rejected here too.
        if (i >= pattern.size() || pattern[i].toLower() != QLatin1Char('s'))
            throw invalid();
        if (next >= arguments.size())
            throw EConvertError(
                QStringLiteral("Kein Argument für Format '%1'").arg(pattern.mid(start, i - start + 1)));
        QString value = arguments[next++];
        // Cut before padding: "%5.2s" with "abc" gives three blanks and "ab". The width pads but
        // does not shorten.
        if (precision >= 0)
            value.truncate(precision);
        result += leftAligned ? value.leftJustified(width) : value.rightJustified(width);
    }
    return result;
}

QByteArray ToOem(const QString &text)
{
    // The upper half of CP850 read once through iconv: character -> byte.
    static const QHash<char16_t, char> upperHalf = [] {
        QHash<char16_t, char> table;
        iconv_t cd = ::iconv_open("UTF-16LE", "CP850");
        // Without a CP850 converter the table stays empty, and characters from 0x80 on become "?".
        if (cd == reinterpret_cast<iconv_t>(-1))
            return table;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            char in = static_cast<char>(byte);
            char16_t out = 0;
            char *inPtr = &in;
            char *outPtr = reinterpret_cast<char *>(&out);
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            // outLeft of 0 means that the byte filled exactly one UTF-16 unit, the form of the
            // table's keys.
            if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && outLeft == 0)
                table.insert(out, static_cast<char>(byte));
        }
        ::iconv_close(cd);
        return table;
    }();
    QByteArray oem;
    oem.reserve(text.size());
    // The loop sees UTF-16 units, so a character stored as a surrogate pair gives two "?".
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            oem += static_cast<char>(c.unicode());
        else
            oem += upperHalf.value(c.unicode(), '?');
    }
    return oem;
}

QString CodesToString(const QList<float> &codes)
{
    QString text;
    for (const float code : codes) {
        // Out-of-range numbers give no defined character; they become "?".
        const bool valid = code >= 0.0f && code < 65536.0f;
        // The range test must come before the casts, which are undefined for a float out of range;
        // NaN fails it as well. 65.9 gives "A".
        text += valid ? QChar(static_cast<char16_t>(static_cast<int>(code))) : QLatin1Char('?');
    }
    return text;
}

QString PipesToLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('|'))
            result += QLatin1String("\n\r");
        else
            result += c;
    }
    return result;
}

QString ToSingleLine(const QString &text)
{
    QString result = text;
    // One CR LF anywhere selects this branch for the whole text, and pipes then stay: "a|b", CR
    // LF, "c" becomes "a|b c".
    if (text.contains(QLatin1String("\r\n"))) {
        result.replace(QLatin1Char('\r'), QLatin1Char(' '));
        result.remove(QLatin1Char('\n'));
    } else {
        result.replace(QLatin1Char('|'), QLatin1Char(' '));
    }
    return result;
}

int RectHeight(const QRect &rect)
{
    return rect.height();
}

int RectWidth(const QRect &rect)
{
    return rect.width();
}

QRect AlignRectIn(const QRect &size, const QRect &bounds, int horizontal, int vertical)
{
    const int w = size.width();
    const int h = size.height();
    // Edges are computed from left plus width because QRect::right() is one less than that sum. In
    // bounds 100 wide from 10, a width of 30 lands at 80 on the right and at 45 centred. A size
    // larger than the bounds sticks out of them.
    int left = bounds.left();
    if (horizontal == 1)
        left = bounds.left() + bounds.width() - w;
    else if (horizontal == 2)
        left = bounds.left() + (bounds.width() - w) / 2;
    // Code 1 means centred here but right-aligned above, so the two arguments cannot be swapped or
    // shared.
    int top = bounds.top();
    if (vertical == 1)
        top = bounds.top() + (bounds.height() - h) / 2;
    else if (vertical == 2)
        top = bounds.top() + bounds.height() - h;
    return QRect(left, top, w, h);
}

QRect FitSquareInRect(const QRect &bounds, int horizontal, int vertical)
{
    const int side = qMin(bounds.width(), bounds.height());
    // AlignRectIn reads just the size of its first rectangle, so the 0, 0 origin has no effect.
    return AlignRectIn(QRect(0, 0, side, side), bounds, horizontal, vertical);
}
