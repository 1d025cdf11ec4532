/*
 * Expands a format pattern in one pass from left to right. Plain characters are copied; at a "%"
 * the parts of the placeholder are read in their fixed order, then a value is taken, checked
 * against the type letter, turned into text and padded. Two positions carry the state: one in the
 * pattern and one in the value list, which moves on with each value taken and can be set by an
 * index. A mismatch throws EConvertError, so the caller gets no partial result.
 */
#include "FormatValues.h"

#include "EConvertError.h"

#include <QLocale>

#include <cmath>

namespace {

// Booleans and numeric strings do not count as integers, although QVariant could convert them.
bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant &value)
{
    return isInteger(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QChar;
}

QString germanNumber(double value, char format, int precision, bool groups)
{
    // With groups 1234567.5 becomes "1.234.567,50" at two decimals, without them "1234567,50".
    QLocale german(QLocale::German, QLocale::Germany);
    german.setNumberOptions(groups ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return german.toString(value, format, precision);
}

// Delphi's %e: one digit, the fraction, "E", a sign and at least three
// exponent digits; precision counts all digits (default 15).
QString scientific(double value, int precision)
{
    if (precision < 1 || precision > 18)
        precision = 15;
    // The 'E' format counts the digits after the comma, while precision here counts the one before
    // it too, hence one less.
    QString text = germanNumber(value, 'E', precision - 1, false);
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    // Infinity and NaN are written without an exponent and go back unchanged.
    if (e < 0)
        return text;
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    QChar sign = QLatin1Char('+');
    if (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+'))) {
        sign = exponent[0];
        exponent.remove(0, 1);
    }
    // 1234.5 with precision 5 arrives as "1,2345E+03" and leaves as "1,2345E+003".
    while (exponent.size() < 3)
        exponent.prepend(QLatin1Char('0'));
    return mantissa + QLatin1Char('E') + sign + exponent;
}

} // namespace

QString FormatValues(const QString &pattern, const QVariantList &values)
{
    // Only makes the exception; the places that call it throw it.
    auto invalid = [&] {
        return EConvertError(
            QStringLiteral("Format '%1' ungültig oder nicht kompatibel mit Argument").arg(pattern));
    };
    QString result;
    qsizetype next = 0;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (pattern[i] != QLatin1Char('%')) {
            result += pattern[i];
            continue;
        }
        // A single "%" at the end of the pattern is an error, not text.
        if (++i >= n)
            throw invalid();
        if (pattern[i] == QLatin1Char('%')) {
            result += QLatin1Char('%');
            continue;
        }
        auto takeValue = [&]() -> const QVariant & {
            // An index in the pattern can put the position far beyond the list, so the range is
            // checked at each access and not where the index is read.
            if (next < 0 || next >= values.size())
                throw invalid();
            return values[next++];
        };
        // A number, "*" (from the values) or nothing (-1).
        auto readNumber = [&]() -> int {
            if (i < n && pattern[i] == QLatin1Char('*')) {
                ++i;
                const QVariant &value = takeValue();
                if (!isInteger(value))
                    throw invalid();
                // A negative "*" becomes 0; it does not switch to left alignment.
                return qBound(0, value.toInt(), 1000000);
            }
            int number = -1;
            // isDigit also accepts digits of other scripts, for which the subtraction of '0' would
            // give nonsense; hence the limit to ASCII.
            while (i < n && pattern[i].isDigit() && pattern[i].unicode() < 128) {
                number = qMax(number, 0) * 10 + (pattern[i].unicode() - '0');
                // Checked after each digit, so the number cannot overflow an int however many
                // digits follow.
                if (number > 1000000)
                    throw invalid();
                ++i;
            }
            return number;
        };
        // This number may be an index or already the width; the ":" after it decides. In "%1:8s"
        // the 1 is an index and 8 is read later as the width, in "%8s" the 8 is the width itself.
        int number = readNumber();
        if (i < n && pattern[i] == QLatin1Char(':')) {
            if (number < 0)
                throw invalid();
            // Indexes count from 0, and later placeholders go on from here: "%1:s %s" takes the
            // values 1 and 2.
            next = number;
            ++i;
            number = -1;
        }
        bool left = false;
        if (i < n && pattern[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        // A number read above without a ":" is the width and must not be read again.
        const int width = number >= 0 ? number : readNumber();
        int precision = -1;
        if (i < n && pattern[i] == QLatin1Char('.')) {
            ++i;
            // A "." without digits means precision 0, not the type's default.
            precision = qMax(readNumber(), 0);
        }
        if (i >= n)
            throw invalid();
        const QChar type = pattern[i].toLower();
        // Taken after the "*" values, which therefore stand before it in the list: "%*.*f" with 8,
        // 2 and 3.5 gives "3,50" behind four blanks.
        const QVariant &value = takeValue();
        QString piece;
        switch (type.unicode()) {
        case 'd':
        case 'u': {
            if (!isInteger(value))
                throw invalid();
            qlonglong v = value.toLongLong();
            // A negative value is shown as its low 32 bits: -1 becomes 4294967295.
            if (type == QLatin1Char('u') && v < 0)
                v = qlonglong(quint32(v));
            piece = QString::number(v < 0 ? -v : v);
            // The zeros are added before the sign, so precision counts digits alone: "%.5d" with
            // -42 gives "-00042".
            while (precision > 0 && piece.size() < precision)
                piece.prepend(QLatin1Char('0'));
            if (v < 0)
                piece.prepend(QLatin1Char('-'));
            break;
        }
        case 'x': {
            if (!isInteger(value))
                throw invalid();
            const qlonglong v = value.toLongLong();
            // Negative values show their low 32 bits here too: -1 becomes "FFFFFFFF".
            piece = QString::number(v < 0 ? qulonglong(quint32(v)) : qulonglong(v), 16).toUpper();
            while (precision > 0 && piece.size() < precision)
                piece.prepend(QLatin1Char('0'));
            break;
        }
        case 's':
            if (!isText(value))
                throw invalid();
            piece = value.toString();
            // Precision 0 is a real limit and gives an empty text; only -1 means none was given.
            if (precision >= 0)
                piece.truncate(precision);
            break;
        case 'f':
        case 'n':
            if (!isNumber(value))
                throw invalid();
            // Two decimals unless the pattern says otherwise, and at most 18.
            piece = germanNumber(
                value.toDouble(), 'f', precision < 0 ? 2 : qMin(precision, 18), type == QLatin1Char('n'));
            break;
        case 'e':
            if (!isNumber(value))
                throw invalid();
            piece = scientific(value.toDouble(), precision);
            break;
        case 'g':
            if (!isNumber(value))
                throw invalid();
            piece = germanNumber(
                value.toDouble(), 'g', precision < 1 || precision > 18 ? 15 : precision, false);
            break;
        default:
            throw invalid();
        }
        // Width is a minimum: 42 in "%5d" gets three blanks in front, while a longer text is never
        // cut.
        if (width > piece.size())
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        result += piece;
    }
    return result;
}
