/*
 * Formats and parses numbers with one fixed German locale, so the machine's settings play no part.
 * BuildFloatPattern writes a display pattern, from which FormatFloatPattern reads back just two
 * facts: whether it holds a comma and how many zeros follow the point. TryParseInputFloat goes the
 * other way.
 */
#include "FloatPattern.h"

#include <QLocale>

namespace {
// Shared and constant; callers copy it before they set number options.
const QLocale &german()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}
} // namespace

QChar InputDecimalSeparator()
{
    return QLatin1Char(',');
}

QChar InputThousandSeparator()
{
    return QLatin1Char('.');
}

QString BuildFloatPattern(int precision, bool thousands)
{
    // The pattern uses "." for decimals and "," for grouping, the reverse of the text it produces:
    // precision 2 with thousands gives ",#0.00".
    QString pattern = QStringLiteral("#0");
    if (precision > 0)
        pattern += QLatin1Char('.') + QString(precision, QLatin1Char('0'));
    if (thousands)
        pattern.prepend(QLatin1Char(','));
    return pattern;
}

QString FormatFloatPattern(const QString &pattern, double value)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < pattern.size() && pattern[i] == QLatin1Char('0'); ++i)
            ++decimals;
    QLocale locale = german();
    if (!pattern.contains(QLatin1Char(',')))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // With ",#0.00", 1234.5 becomes "1.234,50"; without the comma in the pattern, "1234,50".
    QString text = locale.toString(value, 'f', decimals);
    // A negative number that rounds to zero is shown as zero, as FormatFloat does.
    if (text.startsWith(QLatin1Char('-'))) {
        // At two decimals -0.004 comes out as "-0,00" and loses its sign; "-0,01" keeps it.
        bool onlyZeros = true;
        for (qsizetype i = 1; i < text.size(); ++i)
            if (text[i].isDigit() && text[i] != QLatin1Char('0'))
                onlyZeros = false;
        if (onlyZeros)
            text.remove(0, 1);
    }
    return text;
}

bool TryParseInputFloat(const QString &text, double &value)
{
    // Only the German form: a "." would be taken for a thousands separator
    // anywhere, so it is no decimal point here.
    for (const QChar c : text)
        if (!(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == InputDecimalSeparator()))
            return false;
    QLocale locale = german();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = locale.toDouble(text, &ok);
    // On failure `value` is left untouched, so a caller's default survives.
    if (ok)
        value = number;
    return ok;
}
